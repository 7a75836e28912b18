// The output test pages' grids make their options when first opened: pages
// shown, refreshed and retranslated hold none; an opened grid shows the
// language of that moment and the section states switched before; a section's
// option is made the first time the grid offers the section.
#include "configdiagnosticstestoutputs.h"
#include "configdiagnosticstestoutputs2.h"
#include "diagnostics_drive.h"
#include "eventids.h"
#include "test_translator.h"

#include <QApplication>

#include <iterator>
#include <string>

using namespace ToolsViewWidgets;

namespace {

struct OutputPages {
    ConfigDiagnosticsTestOutputs* one = new ConfigDiagnosticsTestOutputs;
    ConfigDiagnosticsTestOutputs2* two = new ConfigDiagnosticsTestOutputs2;
    QStackedWidget* stack;

    explicit OutputPages(ScreenFixture& f) : stack(f.placeStack({one, two})) { }
};

}  // namespace

TEST_CASE("output grids: the valve and state options made at their first opening, in the language of that moment")
{
    BoardFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    f.setItem(DS_PHYS_SECTION_SWITCHES, 9);
    OutputPages pages(f);
    TableTranslator language({{"ToolsViewWidgets::ConfigDiagnosticsTestOutputs/Open", "Auf"},
                              {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs/Close", "Zu"},
                              {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs2/On", "Ein"},
                              {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs2/Off", "Aus"}});
    for (int index : {1, 2, 1}) {
        showIndex(pages.stack, index);
        f.tick100ms(3);
    }
    QCoreApplication::installTranslator(&language);
    pumpEvents();
    f.tick100ms(3);

    struct Case {
        int index;
        QWidget* page;
        const char* value;
        std::vector<std::pair<int, const char*>> options;
        std::vector<std::pair<int, const char*>> english;
    };
    const Case cases[] = {
        {1, pages.one, "m_masterValveValue", {{1, "Auf"}, {0, "Zu"}}, {{1, "Open"}, {0, "Close"}}},
        {2, pages.two, "m_sectionStateValue", {{1, "Ein"}, {0, "Aus"}}, {{1, "On"}, {0, "Off"}}},
    };
    std::vector<ButtonGridWidget*> grids;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.value));
        showIndex(pages.stack, c.index);
        int made = 0;
        ButtonGridWidget* grid = openCounting(c.page, c.value, &made);
        grids.push_back(grid);
        CHECK(made == 2);
        for (const auto& [id, text] : c.options) {
            REQUIRE(gridOption(grid, id) != nullptr);
            CHECK(gridOption(grid, id)->text().toStdString() == text);
        }
        grid->close();
        pumpEvents();
    }

    // Made, the options follow the language.
    QCoreApplication::removeTranslator(&language);
    pumpEvents();
    for (size_t i = 0; i < std::size(cases); ++i)
        for (const auto& [id, text] : cases[i].english)
            CHECK(gridOption(grids[i], id)->text().toStdString() == text);
    showIndex(pages.stack, 0);
}

TEST_CASE("output grids: the section grid shows the states switched before its first opening")
{
    BoardFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    f.setItem(DS_PHYS_SECTION_SWITCHES, 9);
    OutputPages pages(f);
    showIndex(pages.stack, 2);
    f.tick100ms(3);
    CHECK(pages.two->sectionButtonCount() == 9);

    // Section 1 (selected at the show) switched on through the state grid.
    chooseOption(named<KestromPushButton>(pages.two, "m_sectionStateValue"), 1);
    CHECK(onlyEvents(takeProcessCalls(), {EV_DIAG_SECTION_ON}) == std::vector<PostedEvent>{{EV_DIAG_SECTION_ON, 1}});
    int made = 0;
    ButtonGridWidget* grid = openCounting(pages.two, "m_sectionNumberValue", &made);
    CHECK(made == 9);
    CHECK(gridOption(grid, 0)->text() == "#1\nON");
    CHECK(gridOption(grid, 8)->text() == "#9\nOFF");
    chooseGridOption(grid, 8);
    CHECK(buttonText(pages.two, "m_sectionNumberValue") == "9");

    // Twelve sections by the next test: only the three never offered are made.
    f.setItem(DS_NUMBER_OF_SECTIONS, 12);
    f.setItem(DS_PHYS_SECTION_SWITCHES, 12);
    showIndex(pages.stack, 0);
    showIndex(pages.stack, 2);
    CHECK(pages.two->sectionButtonCount() == 12);
    CHECK(openCounting(pages.two, "m_sectionNumberValue", &made) == grid);
    CHECK(made == 3);
    CHECK(gridOptionIds(grid).size() == 12);
    // Each test starts with every section off.
    CHECK(gridOption(grid, 0)->text() == "#1\nOFF");
    CHECK(gridOption(grid, 11)->text() == "#12\nOFF");
    chooseGridOption(grid, 11);
    chooseOption(named<KestromPushButton>(pages.two, "m_sectionStateValue"), 1);
    CHECK(onlyEvents(takeProcessCalls(), {EV_DIAG_SECTION_ON}) == std::vector<PostedEvent>{{EV_DIAG_SECTION_ON, 12}});
    showIndex(pages.stack, 0);
}
