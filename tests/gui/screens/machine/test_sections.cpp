// The section configuration page over the real datastore, section tip table and dispatcher.
#include "cfgdt_if.h"
#include "configmachineimplparamsectwidth.h"
#include "eventids.h"
#include "guigeometry.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "units.h"

using ToolsViewWidgets::ConfigMachineImplParamSectWidth;

namespace {

// Row indexes of the four label buttons in page order, as labelButton takes them.
enum { SectionRow = 0, TipsRow = 1, CopyRow = 2, WidthRow = 3 };

// sections sections, section s with tips(s) tips, tips 50.0 cm apart.
template <class Tips>
void setSections(ScreenFixture& f, uint32_t sections, Tips tips)
{
    // A DS_TIP_SPACING of 500 puts tips 50 cm apart, so a section's width is its tip count times
    // 50 cm.
    f.setItem(DS_NUMBER_OF_SECTIONS, sections);
    f.setItem(DS_TIP_SPACING, 500);
    // Sections in the tip table are numbered from 1, and tips receives that number, not a
    // zero-based index.
    for (uint32_t s = 1; s <= sections; ++s)
        cfgdtSetSectionTips(s, tips(s));
}

void setSections(ScreenFixture& f, uint32_t sections)
{
    // Section s gets s + 1 tips, so section 1 has 2 and section 9 has 10. The grid texts below
    // rely on this, as in "#1\n2 tips".
    setSections(f, sections, [](uint32_t s) { return s + 1; });
}

KestromPushButton* copyButton(QWidget* page)
{
    // The copy button is found by its text; the result is null when no button reads "Copy".
    for (KestromPushButton* b : page->findChildren<KestromPushButton*>())
        if (b->text() == "Copy")
            return b;
    return nullptr;
}

// Returns the zero-based option ids 0 to count - 1, in the form gridOptionIds gives for sections 1
// to count.
std::vector<int> upTo(int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(i);
    return ids;
}

void chooseSection(QWidget* page, int section)
{
    // Grid options are zero-based, so section n is option n - 1.
    chooseOption(button(page, "m_btnSectionNoValue"), section - 1);
}

// The page over nine sections (section s has s + 1 tips), shown on the section.
ConfigMachineImplParamSectWidth* showOnSection(ScreenFixture& f, int section)
{
    setSections(f, 9);
    auto* page = showSettingPage<ConfigMachineImplParamSectWidth>(f);
    chooseSection(page, section);
    return page;
}

void enterTips(QWidget* page, const char* entry)
{
    enterValue(button(page, "m_btnSectionWidthValue"), entry);
}

}  // namespace

TEST_CASE("section page: rows and screenshots in metric and imperial")
{
    struct Case {
        uint32_t system;
        const char* width;
        const char* shot;
    };
    // Section 1 has 2 tips 500 mm apart: 100 cm, or 39.4 in shown whole.
    for (const Case& c :
         {Case{UNIT_SYSTEM_METRIC, "100 cm", "sections_metric"},
          Case{UNIT_SYSTEM_IMPERIAL, "39 in", "sections_imperial"}, Case{UNIT_SYSTEM_US, "39 in", nullptr}}) {
        CAPTURE(c.system);
        ScreenFixture f(c.system);
        setSections(f, 9);
        auto* page = showSettingPage<ConfigMachineImplParamSectWidth>(f);
        CHECK(pathwayText(page) == "...Implement Parameters->Section Configuration");
        CHECK(labelButton(page, SectionRow)->text() == "Section Number");
        CHECK(labelButton(page, TipsRow)->text() == "Number of Tips");
        CHECK(labelButton(page, CopyRow)->text() == "Copy Section 1");
        CHECK(labelButton(page, WidthRow)->text() == "Section Width");
        CHECK(showsIcon(labelButton(page, SectionRow), ":/images/num_sections.svg"));
        CHECK(showsIcon(labelButton(page, TipsRow), ":/images/section_width.svg"));
        CHECK(showsIcon(labelButton(page, CopyRow), ":/images/section_no1.svg"));
        // The width row is the only row without an icon.
        CHECK(labelButton(page, WidthRow)->icon().isNull());
        CHECK(button(page, "m_btnSectionNoValue")->text() == "1");
        CHECK(button(page, "m_btnSectionWidthValue")->text() == "2");
        CHECK(button(page, "m_btnSectionWidthCalValue")->text() == c.width);
        // The width value is drawn transparent, and the help test shows that a touch on it opens
        // no editor.
        CHECK(button(page, "m_btnSectionWidthCalValue")->property("transparent").toBool());
        REQUIRE(copyButton(page) != nullptr);
        CHECK_FALSE(copyButton(page)->property("hasBorder").toBool());
        // The page has no following page, so its Next button stays hidden.
        CHECK_FALSE(buttonBarButton(page, ToolsViewWidgets::ToolsViewButtonBar::Next)->isVisible());
        // Only metric and imperial have a reference screenshot; the US pass checks the texts
        // alone.
        if (c.shot != nullptr)
            CHECK_SCREEN(f.screen(), c.shot);
    }
}

TEST_CASE("section page: the section grid offers the configured sections, at most 15")
{
    struct Case {
        uint32_t sections;
        int offered;
    };
    // 20 configured sections are cut to 15 options; counts up to 15 are offered as they are.
    for (const Case& c : {Case{3, 3}, Case{9, 9}, Case{15, 15}, Case{20, 15}}) {
        CAPTURE(c.sections);
        ScreenFixture f;
        setSections(f, c.sections);
        auto* page = showSettingPage<ConfigMachineImplParamSectWidth>(f);
        ButtonGridWidget* grid = openGrid(button(page, "m_btnSectionNoValue"));
        // In section order, paged as the grid fits them, every option touchable.
        CHECK(gridOptionIds(grid) == upTo(c.offered));
        // A few sections share one page; more go on pages that each end in the arrow.
        if (c.sections == 3)
            CHECK(grid->pageCount() == 1);
        else
            CHECK(grid->pageCount() >= 2);
        // When there is more than one page, every page, the last one included, must end in the
        // next-page arrow.
        for (int p = 1; grid->pageCount() > 1 && p <= grid->pageCount(); ++p)
            CHECK(grid->pageButtons(p).last()->id() == ButtonGridWidget::NextPageId);
        for (int id = 0; id < c.offered; ++id) {
            KestromPushButton* option = gridOption(grid, id);
            CAPTURE(id);
            // Option id n is section n + 1 with n + 2 tips under the default counts, and each
            // option must be at least a menu button in size.
            CHECK(option->text() == QString("#%1\n%2 tips").arg(id + 1).arg(id + 2));
            CHECK(option->width() >= GuiGeometry::menuButtonSize().width());
            CHECK(option->height() >= GuiGeometry::menuButtonSize().height());
        }
        if (c.sections == 9) {
            REQUIRE(grid->pageCount() >= 2);
            // Page 1 holds its options plus the arrow, so the option at index size - 1 is the
            // first one on page 2. Showing it must turn the grid to page 2.
            showGridOption(grid, gridOptionIds(grid).at(grid->pageButtons(1).size() - 1));
            CHECK(grid->currentPage() == 2);
            CHECK_SCREEN(f.screen(), "sections_grid_page2");
        }
        chooseGridOption(grid, c.offered - 1);
        CHECK(shownButtonGrid() == nullptr);
        // selectedSection is zero-based: choosing the last of 15 options selects 14, shows "15"
        // and shows 16 tips.
        CHECK(page->selectedSection() == c.offered - 1);
        CHECK(button(page, "m_btnSectionNoValue")->text() == QString::number(c.offered));
        CHECK(labelButton(page, CopyRow)->text() == QString("Copy Section %1").arg(c.offered));
        CHECK(button(page, "m_btnSectionWidthValue")->text() == QString::number(c.offered + 1));
        // A section beyond what the page offers is never selected.
        page->commitSectionNumber(c.offered);
        page->commitSectionNumber(-1);
        CHECK(page->selectedSection() == c.offered - 1);
        CHECK(takeProcessCalls().empty());
    }
}

TEST_CASE("section page: the grid highlights the selected section and follows the section count")
{
    ScreenFixture f;
    auto* page = showOnSection(f, 5);
    tapButton(button(page, "m_btnSectionNoValue"));
    // Section 5 was chosen, so option 4 alone carries the highlighted border.
    for (int id : upTo(9))
        CHECK(gridOption(shownButtonGrid(), id)->property("hasHighlightedBorder").toBool() == (id == 4));
    chooseGridOption(shownButtonGrid(), 4);

    // Fewer sections than the selected one: the next show selects section 1.
    f.setItem(DS_NUMBER_OF_SECTIONS, 3);
    showAgain(page);
    CHECK(page->selectedSection() == 0);
    CHECK(button(page, "m_btnSectionNoValue")->text() == "1");
    CHECK(labelButton(page, CopyRow)->text() == "Copy Section 1");
    CHECK(button(page, "m_btnSectionWidthValue")->text() == "2");
    tapButton(button(page, "m_btnSectionNoValue"));
    // After the count falls, only the three configured sections are offered.
    CHECK(gridOptionIds(shownButtonGrid()) == upTo(3));
    chooseGridOption(shownButtonGrid(), 2);

    // A count the core changed behind the page shows on the next show.
    cfgdtSetSectionTips(3, 17);
    showAgain(page);
    CHECK(button(page, "m_btnSectionWidthValue")->text() == "17");
    // 17 tips 50 cm apart give 850 cm.
    CHECK(button(page, "m_btnSectionWidthCalValue")->text() == "850 cm");
    tapButton(button(page, "m_btnSectionNoValue"));
    CHECK(gridOption(shownButtonGrid(), 2)->text() == "#3\n17 tips");
    chooseGridOption(shownButtonGrid(), 2);
    // Neither choosing a section again nor showing the page again posts anything to the core.
    CHECK(takeProcessCalls().empty());
}

TEST_CASE("section page: the number of tips goes to the core with the section in the upper half")
{
    ScreenFixture f;
    auto* page = showOnSection(f, 2);

    struct Case {
        const char* entry;
        uint32_t argument;
        const char* tips;
        const char* width;
    };
    // The argument packs the section number into the upper 16 bits and the tip count into the
    // lower 16: 0x0002000C is section 2 with 12 tips, 600 cm at 50 cm each. 12.7 loses its
    // fraction, and 200 gives 0x000200C8 and 10,000 cm, shown with a group separator.
    const Case cases[] = {
        {"12", 0x0002000C, "12", "600 cm"},
        {"12.7", 0x0002000C, "12", "600 cm"},
        {"0", 0x00020000, "0", "0 cm"},
        {"200", 0x000200C8, "200", "10,000 cm"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.entry);
        enterTips(page, c.entry);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_SECTION_WIDTH, c.argument}});
        // Once committed, the tip table must hold for section 2 the low half of the argument.
        CHECK(cfgdtGetSectionTips(2) == (c.argument & 0xFFFF));
        CHECK(button(page, "m_btnSectionWidthValue")->text() == c.tips);
        CHECK(button(page, "m_btnSectionWidthCalValue")->text() == c.width);
    }
    // Each commit also writes one debug line with the count it sent, including the 12 taken from
    // 12.7.
    CHECK(takeDebugText() == "SetSectWidth = 12\r\nSetSectWidth = 12\r\nSetSectWidth = 0\r\nSetSectWidth = 200\r\n");
    // The other sections keep their counts; the grid shows the new one.
    CHECK(cfgdtGetSectionTips(1) == 2);
    CHECK(cfgdtGetSectionTips(3) == 4);
    tapButton(button(page, "m_btnSectionNoValue"));
    CHECK(gridOption(shownButtonGrid(), 1)->text() == "#2\n200 tips");
    chooseGridOption(shownButtonGrid(), 1);

    // The keypad opens with the section's count and refuses counts outside 0 to 200.
    tapButton(button(page, "m_btnSectionWidthValue"));
    CHECK(keypadTitled(shownKeypad(), "Number of Tips"));
    CHECK_SCREEN(f.screen(), "sections_tips_keypad");
    keypadCancel(shownKeypad());
    // Both values are above 200, and after the refusals section 2 still holds the 200 from the
    // last accepted entry.
    for (const char* refused : {"201", "1000"}) {
        CAPTURE(refused);
        tapButton(button(page, "m_btnSectionWidthValue"));
        CHECK(refusedRangeMessage(refused).contains("Invalid value! Value must be between 0 and 200 Number of Tips."));
        CHECK(takeProcessCalls().empty());
    }
    CHECK(cfgdtGetSectionTips(2) == 200);
}

TEST_CASE("section page: copying one section's count to all sections after the question")
{
    ScreenFixture f;
    auto* page = showOnSection(f, 3);

    // Section 3 holds 4 tips under the default counts.
    tapButton(copyButton(page));
    CHECK(popupTexts(currentPopup())
              .contains("Are you sure you want to copy the number of tips in section 3 to all other sections?"));
    CHECK_SCREEN(f.screen(), "sections_copy_query");
    // Answering No leaves every count as it was and posts nothing.
    tapPopupButton(currentPopup(), "No");
    CHECK(takeProcessCalls().empty());
    CHECK(cfgdtGetSectionTips(1) == 2);

    tapButton(copyButton(page));
    tapPopupButton(currentPopup(), "Yes");
    std::vector<PostedEvent> expected;
    // Yes posts one event per section, section 3 included, each with its section in the upper half
    // and the copied 4 in the lower half.
    for (uint32_t s = 1; s <= 9; ++s)
        expected.push_back({EV_SET_SECTION_WIDTH, (s << 16) | 4});
    CHECK(takeProcessCalls() == expected);
    for (uint32_t s = 1; s <= 9; ++s)
        CHECK(cfgdtGetSectionTips(s) == 4);
    tapButton(button(page, "m_btnSectionNoValue"));
    for (int id : upTo(9))
        CHECK(gridOption(shownButtonGrid(), id)->text() == QString("#%1\n4 tips").arg(id + 1));
    chooseGridOption(shownButtonGrid(), 2);
}

TEST_CASE("section page: more sections than the page offers")
{
    // Sections 16 to 20 hold counts of their own; the page never reaches them
    // but through the copy to all sections.
    ScreenFixture f;
    // Sections 1 to 15 get 3 tips and sections 16 to 20 get 66 to 70, so a copy onto the sections
    // the grid does not offer shows in the table.
    setSections(f, 20, [](uint32_t s) { return s <= 15 ? 3u : 50u + s; });
    auto* page = showSettingPage<ConfigMachineImplParamSectWidth>(f);
    chooseSection(page, 15);
    CHECK(button(page, "m_btnSectionWidthValue")->text() == "3");
    enterTips(page, "7");
    // Section 15 with 7 tips is packed as 0x000F0007.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_SECTION_WIDTH, 0x000F0007}});
    showAgain(page);
    // With 20 sections, the selection of section 15 (index 14) survives the show, since it lies
    // within the 15 offered.
    CHECK(page->selectedSection() == 14);
    tapButton(button(page, "m_btnSectionNoValue"));
    CHECK(gridOptionIds(shownButtonGrid()) == upTo(15));
    CHECK(gridOption(shownButtonGrid(), 14)->text() == "#15\n7 tips");
    chooseGridOption(shownButtonGrid(), 14);
    for (uint32_t s = 16; s <= 20; ++s)
        CHECK(cfgdtGetSectionTips(s) == 50 + s);

    tapButton(copyButton(page));
    tapPopupButton(currentPopup(), "Yes");
    // The copy posts one event for each of the 20 sections, the five not offered in the grid
    // included, and all of them then hold 7.
    CHECK(takeProcessCalls().size() == 20);
    for (uint32_t s = 1; s <= 20; ++s)
        CHECK(cfgdtGetSectionTips(s) == 7);
}

TEST_CASE("section page: help texts, the width shown only, next ignored")
{
    ScreenFixture f;
    auto* page = showOnSection(f, 4);
    // With section 4 selected, the copy row's title and help text must name section 4.
    checkHelps(
        page,
        {
            {0, "Section Number", "Sections are numbered from left to right while facing in the machine's forward"},
            {1, "Number of Tips", "The number of tips for the given section. Range is 0 through 200."},
            {2, "Copy Section 4",
             "Copy the number of tips in section 4 (the selected section number) to all the other"},
            {3, "Section Width", "The section width for the selected section number."},
        },
        4);

    // The width is shown only: a touch opens nothing.
    tap(button(page, "m_btnSectionWidthCalValue"));
    pumpEvents();
    CHECK(shownKeypad() == nullptr);
    CHECK(shownButtonGrid() == nullptr);

    // The page has no following page, so a Next press must change nothing.
    checkPressIgnored(page, ToolsViewWidgets::ToolsViewButtonBar::Next);
}
