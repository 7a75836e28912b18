// The job parameters and maker's service pages build what they show at their
// first show: before it there are their grids (their options named) and
// keypads only. A commit that reaches a page never shown builds it first and
// stores its setting.
#include "buttongridwidget.h"
#include "configvelmaronly.h"
#include "eventids.h"
#include "kestrompushbutton.h"
#include "nozzle_fixture.h"
#include "numerickeypadwidget.h"
#include "screen_drive.h"
#include "settingpage_drive.h"
#include "toolsviewconfigjobparam.h"

#include <QLabel>

#include <functional>
#include <vector>

using namespace ToolsViewWidgets;

namespace {

struct Settings : NozzleFixture {
    Settings()
    {
        // One application rate of 1000, circulation mode 1 with circulation off, and printout off.
        // The commits below turn these on, and their rows then read On and Yes.
        setItem(DS_APPL_RATE_NUMBER, 1);
        setItem(DS_APPL_RATE_1, 1000);
        setItem(DS_CIRCULATION_MODE, 1);
        setItem(DS_CIRCULATION_ON, 0);
        setItem(DS_FLOW_PRINTOUT_ENABLED, 0);
        // Nine switches with the 13-section flag at 1, so the six-switch case below can see both
        // change: the count to 6 and the flag to 0.
        setItem(DS_PHYS_SECTION_SWITCHES, 9);
        setItem(DS_HW_13_SECTIONS, 1);
    }
};

}  // namespace

// Each page is checked before it is placed. It should have no widgets of its own yet, but every
// named grid should already hold options with non-empty texts, and the right number of keypads
// should be there. Placing the page is its first show, which must then build the rest.
TEST_CASE("settings pages: the own widgets wait for the first show, the grids and keypads are there before")
{
    Settings f;
    struct Case {
        QWidget* page;
        std::vector<const char*> grids;
        int keypads;
    };
    // The job parameters page has three grids and two keypads; the maker's service page has no
    // grid and only one keypad.
    const std::vector<Case> cases = {
        {new ToolsViewConfigJobParam(f.page()), {"m_rateNumberGrid", "m_tipPresetGrid", "m_circulationGrid"}, 2},
        {new ConfigVelmarOnly(f.page()), {}, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.page->objectName().toStdString());
        CHECK(ownWidgets(c.page) == 0);
        for (const char* name : c.grids) {
            CAPTURE(name);
            // The grid is looked up by object name. A renamed grid stops the case here instead of
            // passing with no options to check.
            auto* grid = c.page->findChild<ButtonGridWidget*>(QString::fromLatin1(name));
            REQUIRE(grid != nullptr);
            const std::vector<int> ids = gridOptionIds(grid);
            CHECK_FALSE(ids.empty());
            for (int id : ids) {
                // A tip preset's option shows its name and picture in labels of its own.
                KestromPushButton* option = gridOption(grid, id);
                // findChild returns the first QLabel under the option. An option with labels is
                // judged by that label's text, and a plain option by its own text.
                auto* name = option->findChild<QLabel*>();
                CHECK_FALSE((name != nullptr ? name->text() : option->text()).isEmpty());
            }
        }
        CHECK(c.page->findChildren<NumericKeypadWidget*>().size() == c.keypads);
        // Placing the page gives its first show, which builds its own widgets.
        f.placePage(c.page);
        CHECK(ownWidgets(c.page) > 0);
        // Deleted here so the next case starts from the fixture's page without the previous one.
        delete c.page;
    }
}

// Each case makes a page under the fixture's page without placing it, then calls one commit on it.
// The commit must store the setting, leave the page hidden, build it and make the row show the new
// value.
TEST_CASE("settings pages: a commit reaching a page never shown builds it and stores its setting")
{
    Settings f;
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
        // The call on the hidden page; true when its setting is stored.
        std::function<bool(QWidget*)> reach;
        int row;  // the row whose value shows it afterwards, and what it shows
        std::function<QString(QWidget*)> value;
    };
    // text(shown) makes a value getter that ignores the page and returns a fixed string;
    // text("On") gives the circulation row's expected value.
    auto text = [](const char* shown) { return [shown](QWidget*) { return QString::fromLatin1(shown); }; };
    const std::vector<Case> cases = {
        {"circulation on", [](QWidget* parent) { return new ToolsViewConfigJobParam(parent); },
         [](QWidget* page) {
             static_cast<ToolsViewConfigJobParam*>(page)->commitCirculation(1);
             return datastoreGetBool(DS_CIRCULATION_ON) == 1;
         },
         3, text("On")},
        {"tip preset 2", [](QWidget* parent) { return new ToolsViewConfigJobParam(parent); },
         [](QWidget* page) {
             static_cast<ToolsViewConfigJobParam*>(page)->commitNozzleType(2);
             return datastoreGetUint16(DS_CURRENT_TIP_PRESET) == 2;
         },
         // The preset's name, as its option in the grid shows it.
         2, [](QWidget* page) { return page->findChild<QLabel*>("m_tipPresetName2")->text(); }},
        {"flow printout on", [](QWidget* parent) { return new ConfigVelmarOnly(parent); },
         [](QWidget* page) {
             static_cast<ConfigVelmarOnly*>(page)->togglePresenceState(ConfigVelmarOnly::PrintoutRow);
             return datastoreGetBool(DS_FLOW_PRINTOUT_ENABLED) == 1;
         },
         ConfigVelmarOnly::PrintoutRow, text("Yes")},
        {"six section switches", [](QWidget* parent) { return new ConfigVelmarOnly(parent); },
         [](QWidget* page) {
             static_cast<ConfigVelmarOnly*>(page)->commitNoOfPhysSectionsValue(6);
             // Six switches clear the 13-section flag the fixture set, and exactly one
             // switch-change event is posted with 0.
             return datastoreGetUint8(DS_PHYS_SECTION_SWITCHES) == 6 && datastoreGetBool(DS_HW_13_SECTIONS) == 0 &&
                    takePostedEvents() == std::vector<PostedEvent>{{EV_PHYS_SWITCHES_CHANGED, 0}};
         },
         ConfigVelmarOnly::SwitchesRow, text("6")},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        QWidget* page = c.make(f.page());
        // Drops events posted while the page was made, so reach sees only those its commit posts.
        takePostedEvents();
        REQUIRE(ownWidgets(page) == 0);
        CHECK(c.reach(page));
        // The commit builds the page but must not show it.
        CHECK_FALSE(page->isVisible());
        CHECK(ownWidgets(page) > 0);
        // REQUIRE before the next line uses the button, so a missing row stops the case instead of
        // crashing.
        REQUIRE(valueButton(page, c.row) != nullptr);
        CHECK(valueButton(page, c.row)->text() == c.value(page));
        delete page;
    }
}

TEST_CASE("settings pages: a help or bar touch reaching a page never shown builds it and works")
{
    Settings f;
    SUBCASE("job parameters")
    {
        // Row 0 with its help title and the help text the template checks for it.
        checkTouchesBeforeShow<ToolsViewConfigJobParam>(
            f.page(), {0, "Application Rate Number", "Set three Application Rates for quick recall."});
    }
    SUBCASE("maker's service")
    {
        checkTouchesBeforeShow<ConfigVelmarOnly>(f.page(), {0, "Comport printout", "regulation and flow specific"});
    }
}
