// Automatic filling page on the real datastore: its commands at the
// dispatcher, its posted events, page modes and progress.
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "qtelidedlabel.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "settingpagekit.h"
#include "toolsviewconfigfilling2.h"

#include <doctest/doctest.h>

#include <QProgressBar>
#include <QStackedWidget>

using ToolsViewWidgets::ToolsViewButtonBar;
using ToolsViewWidgets::ToolsViewConfigFilling2;

namespace {

// The page in a stack of its own, as its owners hold it: leaving it is a
// switch to the other page.
struct Filling2Page : ScreenFixture {
    // Seeds the datastore with a fill-flow sensor, full tank 3000, desired 2500, actual 800 and
    // page mode 1, then puts the page in a stack beside one other widget at index 0. Making the
    // page current shows it, and pumpEvents runs what that triggers. The two take calls drop the
    // resulting commands and posted events, so each test starts from none.
    explicit Filling2Page(bool menuInstance = true, uint32_t system = UNIT_SYSTEM_METRIC) : ScreenFixture(system)
    {
        setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
        setItem(DS_TANK_MAX_CONTENT, 3000);
        setItem(DS_DESIRED_CONTENT, 2500);
        setItem(DS_ACTUAL_CONTENT, 800);
        setItem(DS_PAGE_MODE, 1);
        page = new ToolsViewConfigFilling2(nullptr, menuInstance);
        stack = placeStack({page});
        other = stack->widget(0);
        stack->setCurrentWidget(page);
        pumpEvents();
        takeProcessCalls();
        takePostedEvents();
    }
    QWidget* named(const char* name) const { return page->findChild<QWidget*>(QString::fromLatin1(name)); }
    KestromPushButton* fillingButton() const { return page->findChild<KestromPushButton*>("m_fillingButton"); }
    // stack and other let a test leave the page by switching the stack to the other widget.
    QStackedWidget* stack;
    QWidget* other;
    ToolsViewConfigFilling2* page;
};

}  // namespace

TEST_CASE("automatic filling: pathways, page mode 3 while shown, home only in the settings menu")
{
    for (bool menu : {true, false}) {
        CAPTURE(menu);
        Filling2Page f(menu);
        CHECK(f.page->kit()->pathwayLabel()->text() ==
              (menu ? "Settings->Machine->Filling (2)" : "Operation->Filling (2)"));
        // Showing the page has replaced the fixture's page mode 1 with 3.
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == 3);
        CHECK(buttonBarButton(f.page, ToolsViewButtonBar::Next)->isVisible());
        CHECK(buttonBarButton(f.page, ToolsViewButtonBar::Home)->isVisible() == menu);

        // Leaving ends a running filling, closes it, and hands the page mode back.
        f.stack->setCurrentWidget(f.other);
        // Then the page-mode item's own change event, from the write after them.
        const std::vector<PostedEvent> posted = takePostedEvents();
        REQUIRE(posted.size() == 3);
        CHECK(posted.at(0) == PostedEvent{EV_TANK_FILLING_STOP, 0});
        CHECK(posted.at(1) == PostedEvent{EV_TANK_FILLING_CLOSE, 0});
        // The mode handed back is 4 for the settings-menu page and 0 for the working-screen page.
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == (menu ? 4 : 0));
    }
}

TEST_CASE("automatic filling: the button starts whenever no filling runs, and stops a running one")
{
    struct Case {
        const char* name;
        bool activeBeforeSecond;
        uint32_t second;
    };
    // The first press always starts. Whether the second press stops or starts again depends only
    // on DS_FILLING_ACTIVE at that moment, not on the button's own toggle.
    const Case cases[] = {
        {"the core reports filling: the second press stops", true, EV_TANK_FILLING_STOP},
        {"the core never reports filling: the second press starts again", false, EV_TANK_FILLING_START},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Filling2Page f;
        tapButton(f.fillingButton());
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_TANK_FILLING_START, 0}});
        f.setItem(DS_FILLING_ACTIVE, c.activeBeforeSecond);
        tapButton(f.fillingButton());
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{c.second, 0}});
    }
    SUBCASE("after a filling that ended by itself the next press starts")
    {
        Filling2Page f;
        tapButton(f.fillingButton());  // start, toggle on
        f.setItem(DS_FILLING_ACTIVE, 1);
        // The tick lets the page see the running filling before it ends.
        f.tick100ms();
        f.setItem(DS_FILLING_ACTIVE, 0);  // done
        tapButton(f.fillingButton());     // toggle off, but nothing runs
        tapButton(f.fillingButton());
        // Three START calls and no STOP, since DS_FILLING_ACTIVE was 0 at each press.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_TANK_FILLING_START, 0},
                                                             {EV_TANK_FILLING_START, 0},
                                                             {EV_TANK_FILLING_START, 0}});
    }
}

TEST_CASE("automatic filling: the progress row shows only while filling and follows the core within 100 ms")
{
    Filling2Page f;
    // Looked up by object name; REQUIRE stops the case if the bar is missing.
    auto* bar = f.page->findChild<QProgressBar*>("m_fillProgress");
    REQUIRE(bar != nullptr);
    QWidget* start = f.named("m_lblFillStart");
    QWidget* full = f.named("m_lblFillFull");
    CHECK_FALSE(bar->isVisible());
    CHECK_FALSE(start->isVisible());

    // The new values show only after tick100ms, the page's refresh step: progress 40 on the bar
    // and the 1900 litres with locale grouping.
    f.setItem(DS_FILLING_ACTIVE, 1);
    f.setItem(DS_FILL_PROGRESS, 40);
    f.setItem(DS_ACTUAL_CONTENT, 1900);
    f.tick100ms();
    CHECK(bar->isVisible());
    CHECK(start->isVisible());
    CHECK(full->isVisible());
    CHECK(bar->value() == 40);
    CHECK(f.page->findChild<QLabel*>("m_lblTankContentValue")->text() == "1,900 l");
    CHECK_SCREEN(f.screen(), "filling2_filling_metric");

    f.setItem(DS_FILL_PROGRESS, 75);
    f.tick100ms();
    CHECK(bar->value() == 75);

    // With filling off again, the next tick hides the progress row.
    f.setItem(DS_FILLING_ACTIVE, 0);
    f.tick100ms();
    CHECK_FALSE(bar->isVisible());
    CHECK_FALSE(full->isVisible());
}

TEST_CASE("automatic filling: desired content up to the full tank")
{
    struct Case {
        uint32_t system;
        const char* title;
        const char* typed;
        uint32_t sent;
    };
    // 500 US gallons, about 1892.7 litres, are sent as 1893; metric values pass through as typed.
    const Case cases[] = {
        {UNIT_SYSTEM_METRIC, "Desired Content (l)", "2000", 2000},
        {UNIT_SYSTEM_US, "Desired Content (gal)", "500", 1893},
    };
    for (const Case& c : cases) {
        CAPTURE(c.title);
        Filling2Page f(true, c.system);
        tapButton(f.page->findChild<KestromPushButton*>("m_tankContentValue"));
        NumericKeypadWidget* keypad = shownKeypad();
        REQUIRE(keypad != nullptr);
        CHECK(keypad->findChild<QLabel*>()->text() == c.title);
        keypadType(keypad, c.typed);
        keypadAccept(keypad);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_DESIRED_CONTENT, c.sent}});
    }
    SUBCASE("more than the full tank is refused")
    {
        Filling2Page f;
        tapButton(f.page->findChild<KestromPushButton*>("m_tankContentValue"));
        // 3001 is one above the full tank of 3000, so the range check refuses it and nothing is
        // sent.
        CHECK(refusedRangeMessage("3001").contains("Invalid value!"));
        CHECK(takeProcessCalls().empty());
    }
}

TEST_CASE("automatic filling: help")
{
    Filling2Page f;
    // Help 1 carries the range from the full tank, while help 5 is shown empty.
    f.page->showHelp(1);
    checkShownHelp({1, "Desired Content", "Range is 0 through 3,000 liter."});
    f.page->showHelp(5);
    checkShownEmptyHelp();
}

TEST_CASE("automatic filling: screenshots")
{
    // Each subcase builds its own fixture, so neither the stack nor the unit system carries over.
    SUBCASE("menu instance, metric")
    {
        Filling2Page f(true);
        CHECK_SCREEN(f.screen(), "filling2_menu_metric");
    }
    SUBCASE("working-screen instance, US")
    {
        Filling2Page f(false, UNIT_SYSTEM_US);
        CHECK_SCREEN(f.screen(), "filling2_working_us");
    }
    SUBCASE("desired-content keypad open")
    {
        Filling2Page f(false);
        tapButton(f.page->findChild<KestromPushButton*>("m_tankContentValue"));
        CHECK_SCREEN(f.screen(), "filling2_keypad_metric");
    }
}
