// The section switch assignment page: rows from the stored map of the section
// count, the map built from the rows and checked, stored only after Yes.
#include "configoemimplparam2.h"
#include "dsvcappl.h"
#include "installer_drive.h"
#include "screen_check.h"

#include <QSignalSpy>

#include <array>

using ToolsViewWidgets::ConfigOemImplParam2;
using ToolsViewWidgets::ToolsViewButtonBar;

namespace {

using Map = std::array<int32_t, 13>;

// Picks the datastore item of the switch map for a section count: 10, 11 and 12 each have their
// own, and every other count, below 10 or from 13 up, falls to the fourth.
uint32_t mapItemFor(uint32_t sections)
{
    return sections == 10   ? DS_SECTION_SWITCH_MAP_1
           : sections == 11 ? DS_SECTION_SWITCH_MAP_2
           : sections == 12 ? DS_SECTION_SWITCH_MAP_3
                            : DS_SECTION_SWITCH_MAP_4;
}

// Writes the four factory maps into four items taken as consecutive ids from
// DS_SECTION_SWITCH_MAP_1, each entry widened to int32_t; a refused write stops the test.
void storeFactoryMaps()
{
    for (uint32_t i = 0; i < 4; ++i) {
        Map map;
        for (int e = 0; e < 13; ++e)
            map[e] = static_cast<int32_t>(dsvcapplSectionMaps[i][e]);
        REQUIRE(datastoreSetData(DS_SECTION_SWITCH_MAP_1 + i, map.data()) == 0);
    }
}

// Reads the map that mapItemFor picks for the section count, into an array that starts
// zero-filled.
Map storedMap(uint32_t sections)
{
    Map map{};
    datastoreGetData(mapItemFor(sections), map.data());
    return map;
}

// The section count and the factory maps are stored before the first show, so the page builds its
// rows from them.
ConfigOemImplParam2* showAssignment(ScreenFixture& f, uint32_t sections)
{
    f.setItem(DS_NUMBER_OF_SECTIONS, sections);
    storeFactoryMaps();
    return showSettingPage<ConfigOemImplParam2>(f);
}

// Row buttons are named m_btnSwitchN and m_btnPairN with N counted from 1; a missing button stops
// the test.
KestromPushButton* rowButton(QWidget* page, const char* kind, int row)
{
    auto* button = page->findChild<KestromPushButton*>(QString("m_btn%1%2").arg(kind).arg(row));
    REQUIRE(button != nullptr);
    return button;
}

// Grid option ids are zero-based: switch #n is option n-1, and the pair starting at section p is
// option p-1.
void choose(QWidget* page, int row, int switchNumber, int pairLeft)
{
    chooseOption(rowButton(page, "Switch", row), switchNumber - 1);
    chooseOption(rowButton(page, "Pair", row), pairLeft - 1);
}

// Counts how many of the page's four rows are visible, judged by their switch buttons.
int shownRows(QWidget* page)
{
    int rows = 0;
    for (int row = 1; row <= 4; ++row)
        rows += rowButton(page, "Switch", row)->isVisible() ? 1 : 0;
    return rows;
}

}  // namespace

TEST_CASE("assignment: rows from the factory maps of 10 to 13 sections")
{
    // Per section count: the switch and pair text of each shown row and the number of options in
    // the pair grid.
    struct Case {
        uint32_t sections;
        std::vector<std::pair<const char*, const char*>> rows;
        int pairOptions;
    };
    const Case cases[] = {
        {10, {{"#5", "5+6"}}, 9},
        {11, {{"#4", "4+5"}, {"#6", "7+8"}}, 10},
        {12, {{"#4", "4+5"}, {"#5", "6+7"}, {"#6", "8+9"}}, 11},
        {13, {{"#3", "3+4"}, {"#4", "5+6"}, {"#6", "8+9"}, {"#7", "10+11"}}, 12},
    };
    for (const Case& c : cases) {
        CAPTURE(c.sections);
        ScreenFixture f;
        auto* page = showAssignment(f, c.sections);
        CHECK(pathwayText(page) == "Settings->OEM->Implement Parameters (2)");
        CHECK(shownRows(page) == static_cast<int>(c.rows.size()));
        for (size_t row = 0; row < c.rows.size(); ++row) {
            CHECK(rowButton(page, "Switch", row + 1)->text() == c.rows[row].first);
            CHECK(rowButton(page, "Pair", row + 1)->text() == c.rows[row].second);
        }
        // The pair grid holds pairOptions entries, ids 0 to pairOptions-1, one less than the
        // section count.
        ButtonGridWidget* grid = openGrid(rowButton(page, "Pair", 1));
        CHECK(gridOption(grid, c.pairOptions - 1) != nullptr);
        CHECK(gridOption(grid, c.pairOptions) == nullptr);
        // Screenshots are taken only for the smallest and the largest section count.
        if (c.sections == 10 || c.sections == 13)
            CHECK_SCREEN(f.screen(), c.sections == 10 ? "assignment_10_pair_grid" : "assignment_13_pair_grid");
        grid->close();
        pumpEvents();
        if (c.sections == 10 || c.sections == 13)
            CHECK_SCREEN(f.screen(), c.sections == 10 ? "assignment_10" : "assignment_13");
        // Valid and unchanged: back leaves at once.
        QSignalSpy back(page, &ConfigOemImplParam2::goBack);
        tapButtonBar(page, ToolsViewButtonBar::Back);
        CHECK(back.count() == 1);
        CHECK(currentPopup() == nullptr);
    }
}

TEST_CASE("assignment: checks of order and count, confirmation and factory restore")
{
    ScreenFixture f;
    auto* page = showAssignment(f, 10);
    QSignalSpy back(page, &ConfigOemImplParam2::goBack);
    QSignalSpy next(page, &ConfigOemImplParam2::nextPage);
    // The ten-section map as stored before any edit, used to show that refused or unanswered edits
    // store nothing.
    const Map factory = storedMap(10);

    // #4 for 5+6: 1 2 3 4 4 4 ... three sections on switch 4.
    choose(page, 1, 4, 5);
    // The invalid map keeps back from leaving and raises a query instead.
    tapButtonBar(page, ToolsViewButtonBar::Back);
    CHECK(back.count() == 0);
    const QString invalid = popupTexts(currentPopup()).join(" ");
    CHECK(invalid.contains("Invalid Configuration"));
    CHECK(invalid.contains(
        "The new configuration of physical switches to section pairs is invalid! \n\nRestore to factory settings?"));
    CHECK_SCREEN(f.screen(), "assignment_invalid_query");
    // Yes restores the factory rows, nothing is stored.
    tapPopupButton(currentPopup(), "Yes");
    CHECK(rowButton(page, "Switch", 1)->text() == "#5");
    CHECK(rowButton(page, "Pair", 1)->text() == "5+6");
    CHECK(storedMap(10) == factory);

    // #6 for 6+7: 1 2 3 4 5 6 6 7 8 9, valid; asks, Yes stores, the next touch leaves.
    choose(page, 1, 6, 6);
    // The first Next only asks for confirmation and does not leave.
    tapButtonBar(page, ToolsViewButtonBar::Next);
    CHECK(next.count() == 0);
    CHECK(popupTexts(currentPopup()).join(" ").contains("Confirm Configuration"));
    // No keeps the stored map untouched.
    tapPopupButton(currentPopup(), "No");
    CHECK(storedMap(10) == factory);
    tapButtonBar(page, ToolsViewButtonBar::Next);
    tapPopupButton(currentPopup(), "Yes");
    // Yes stores all thirteen entries, with the entries past the tenth section repeating switch 9.
    CHECK(storedMap(10) == Map{1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 9, 9, 9});
    // With the edit stored and unchanged, Next leaves without asking.
    tapButtonBar(page, ToolsViewButtonBar::Next);
    CHECK(next.count() == 1);

    // #5 for 6+7: 1 2 3 4 5 5 5 ...: invalid.
    choose(page, 1, 5, 6);
    // Home runs the same checks as back.
    tapButtonBar(page, ToolsViewButtonBar::Home);
    CHECK(popupTexts(currentPopup()).join(" ").contains("Invalid Configuration"));
    tapPopupButton(currentPopup(), "No");
    CHECK(currentPopup() == nullptr);

    // #2 for 5+6: 1 2 3 4 2 2 6 7 8 9 fails both checks: two queries queued.
    choose(page, 1, 2, 5);
    tapButtonBar(page, ToolsViewButtonBar::Back);
    // Each failed check queues its own query, and both are answered No in turn.
    for (int query = 0; query < 2; ++query) {
        CAPTURE(query);
        CHECK(popupTexts(currentPopup()).join(" ").contains("Invalid Configuration"));
        tapPopupButton(currentPopup(), "No");
    }
    CHECK(currentPopup() == nullptr);
    // Answering No never leaves the page.
    CHECK(back.count() == 0);

    // An edit not stored is dropped on the next show.
    showAgain(page);
    // The rows come back from the stored map, which holds the #6 for 6+7 edit confirmed with Yes.
    CHECK(rowButton(page, "Switch", 1)->text() == "#6");
    CHECK(rowButton(page, "Pair", 1)->text() == "6+7");
}

TEST_CASE("assignment: a section count above 13 stays within the 13 entries of a map")
{
    ScreenFixture f;
    // Twenty sections, above the thirteen a map has entries for.
    auto* page = showAssignment(f, 20);
    // Still four rows, as for thirteen sections, built from the fourth map.
    CHECK(shownRows(page) == 4);
    CHECK(rowButton(page, "Switch", 4)->text() == "#7");
    // The map that mapItemFor also picks for twenty sections.
    const Map before = storedMap(13);
    QSignalSpy back(page, &ConfigOemImplParam2::goBack);
    tapButtonBar(page, ToolsViewButtonBar::Back);
    CHECK(back.count() == 1);
    CHECK(storedMap(13) == before);
    // ValidateSettings and ChangeSettings both return true for the unchanged map.
    CHECK(page->ValidateSettings());
    CHECK(page->ChangeSettings());
}

TEST_CASE("assignment: help texts")
{
    ScreenFixture f;
    auto* page = showAssignment(f, 10);
    // Each help id with its title and a piece of its text.
    const HelpCase helps[] = {
        {0, "Physical Section Switch Number", "for controlling the paired sections."},
        {1, "Paired Sections", "in the machine's forward direction."},
    };
    for (const HelpCase& c : helps) {
        page->showHelp(c.id);
        checkShownHelp(c);
    }
    // An id past the two rows shows an empty help.
    page->showHelp(2);
    checkShownEmptyHelp();
}
