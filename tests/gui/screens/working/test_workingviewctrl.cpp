// The working screen: its children's places and stacking, sections by touch,
// boost and manual pressure through the tool bar, the tank's long press or
// tap, the alarm button and its list, the CAN-speed question, and the screen's
// look in its main states.
#include "alarm.h"
#include "alarmpopuplistener.h"
#include "cformwidget.h"
#include "colourschemes.h"
#include "cpopupmessage.h"
#include "cpopupquery.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "nozzle_fixture.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "sysroot.h"
#include "test_capture.h"
#include "test_wait.h"
#include "timer_settle.h"
#include "workingviewctrl.h"
#include "worktoolbarwidget.h"

#include <doctest/doctest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

#include <algorithm>
#include <functional>

namespace {

// The presets hold tips of the catalogue, as on a console in use.
struct Screen : NozzleFixture {
    // Every case starts from these items unless it sets its own: touch operation on, nine
    // sections, boost at 100 (which the label treats as no boost), automatic regulation and a rate
    // step of 10.
    explicit Screen(bool touchOperation = true, uint32_t sections = 9)
    {
        setItem(DS_TOUCH_OPERATION, touchOperation ? 1 : 0);
        setItem(DS_NUMBER_OF_SECTIONS, sections);
        setItem(DS_BOOST_PERCENT, 100);
        setItem(DS_AUTOMATIC_REGULATION, 1);
        setItem(DS_APPL_RATE_STEP, 10);
        // The alarm tables are reset before the view is built and again in the destructor, so no
        // alarm raised in one case reaches the next.
        alarmInit(2);
        view = new WorkingViewCtrl(page());
        placePage(view);
        // Events and process calls made while the view was being built are dropped, so each case's
        // takeProcessCalls() sees only what that case caused.
        takePostedEvents();
        takeProcessCalls();
    }
    ~Screen() { alarmInit(2); }

    template <typename T = QWidget>
    T* child(const char* name) const
    {
        // findChild searches every descendant by object name; the REQUIRE stops the case at a
        // wrong name instead of letting it fail later on a null pointer.
        T* found = view->findChild<T*>(QString::fromLatin1(name));
        REQUIRE(found != nullptr);
        return found;
    }
    KestromPushButton* barButton(const char* name) const
    {
        // The bar has no parent (the first case checks this), so its buttons are not descendants
        // of the view and must be searched under the bar itself.
        auto* found = view->toolBar()->findChild<KestromPushButton*>(QString::fromLatin1(name));
        REQUIRE(found != nullptr);
        return found;
    }
    void openToolBar()
    {
        // The bar is only reached through the screen's own button; the REQUIRE guarantees that
        // every later tap on a bar button hits a shown bar.
        tapButton(view->showToolBarButton());
        pumpEvents();
        REQUIRE(view->toolBar()->isVisible());
    }
    // Press and release with one button, at a point of the screen.
    void touchWith(Qt::MouseButton button, QPoint pos)
    {
        QPoint local = pos;
        // The press goes to the widget touchTarget picks for the point rather than to the view, so
        // it lands where a finger would, for example on the show-filling button that covers the
        // tank.
        QWidget* target = touchTarget(view, local);
        QTest::mousePress(target, button, Qt::NoModifier, local);
        QTest::mouseRelease(target, button, Qt::NoModifier, local);
        // Whatever the release posted is handled before the case looks at process calls, output or
        // signals.
        pumpEvents();
    }
    // What the action prints on standard output.
    std::string printed(const std::function<void()>& action)
    {
        // Standard output goes to a file under the sysroot only while the action runs, so the
        // returned text holds just what the action printed.
        StdoutCapture capture(sysrootPath("/tmp/stdout.txt"));
        action();
        return capture.text();
    }
    // The buzzer's switch-ons (the line of each) after the action, its
    // pattern played out on the clock: until `expected` came, then a while
    // longer to see that no more come. Each step is over once the timers due
    // have fired and the buzzer task has taken their steps: a timer thread
    // that lags behind would leave the pattern unfinished at the end, and the
    // next pattern refused.
    std::vector<uint32_t> buzzerStartsAfter(const std::function<void()>& action, size_t expected)
    {
        // Levels left from earlier steps are discarded so only the action's own switch-ons are
        // counted.
        takeBuzzerLevels();
        action();
        std::vector<uint32_t> lines;
        int after = 0;
        // At most 200 steps of 50 ms, 10 s of clock; once `expected` switch-ons have come, 20 more
        // steps (1 s) watch for extras. With expected 0 the watch starts at the first step, so
        // only 1 s is played.
        for (int step = 0; step < 200 && after < 20; ++step) {
            clock.advance(50);
            REQUIRE(settleTimers());
            beepSync();
            // Only non-zero levels are kept; the switch-offs between beeps would otherwise double
            // the count.
            for (const BuzzerLevel& level : takeBuzzerLevels())
                if (level.level != 0)
                    lines.push_back(level.line);
            if (lines.size() >= expected)
                ++after;
        }
        return lines;
    }
    // Raises an alarm without delay.
    static void raise(uint32_t id)
    {
        alarmDefine(id, 1, 0, 0, 0, 0, 1, 0);
        alarmRaise(id);
        REQUIRE(alarmIsActive(id) == 1);
    }
    // The manager's 100 ms ticks until it shows the alarm: from then on it counts.
    void tickUntilShown(uint32_t id)
    {
        // Up to 20 ticks of 100 ms, 2 s of clock; the loop stops at the first tick on which the
        // manager shows this id, so no further time passes.
        for (int tick = 0; tick < 20 && alarmGetShown() != id; ++tick) {
            clock.advance(100);
            alarmUpdate();
        }
        REQUIRE(alarmGetShown() == id);
    }
    void raiseShown(uint32_t id)
    {
        raise(id);
        tickUntilShown(id);
    }

    // Built in the constructor with the fixture's page as its parent; every case reaches the
    // screen through it.
    WorkingViewCtrl* view = nullptr;
};

struct Placed {
    const char* name;
    QRect geometry;
};

}  // namespace

TEST_CASE("children at their places, the show-filling button over the tank, the alarm button hidden")
{
    Screen f;
    // The tank view and the show-filling button share one rectangle; the button covers the tank
    // there, as the childAt check below confirms.
    const Placed table[] = {
        {"m_topInfoView", QRect(0, 0, 480, 77)},      {"m_showToolBarButton", QRect(413, 106, 70, 60)},
        {"m_sprayTankView", QRect(160, 77, 160, 97)}, {"m_btnShowFilling", QRect(160, 77, 160, 97)},
        {"m_nozzleInfoView", QRect(0, 77, 128, 97)},  {"m_boostLabel", QRect(96, 120, 64, 32)},
        {"m_alarmButton", QRect(320, 112, 80, 48)},   {"m_dropletSizeView", QRect(0, 169, 480, 60)},
        {"m_boomView", QRect(0, 234, 480, 38)},
    };
    for (const Placed& row : table) {
        CAPTURE(row.name);
        CHECK(f.child(row.name)->geometry() == row.geometry);
    }
    // Creation order is stacking order.
    QStringList order;
    // children() keeps creation order; non-widget children are skipped because only widgets stack.
    for (QObject* object : f.view->children())
        if (object->isWidgetType())
            order.append(object->objectName());
    // m_btnShowFilling is created last, which puts it above every sibling, including the tank view
    // beneath it, and that is why childAt(240, 120) returns it.
    CHECK(order == QStringList{"m_topInfoView", "m_showToolBarButton", "m_sprayTankView", "m_nozzleInfoView",
                               "m_boostLabel", "m_alarmButton", "m_dropletSizeView", "m_boomView", "m_btnShowFilling"});
    CHECK(f.view->childAt(QPoint(240, 120)) == f.view->showFillingButton());
    CHECK(f.child("m_btnShowFilling")->property("transparent").toBool());
    CHECK(f.child("m_alarmButton")->property("transparent").toBool());
    CHECK_FALSE(f.view->alarmButton()->isVisible());
    CHECK_FALSE(f.view->boostLabel()->isVisible());
    CHECK(f.view->boostLabel()->property("fontsize").toString() == "medium");
    CHECK(f.view->boostLabel()->alignment() == Qt::AlignCenter);

    WorkToolBarWidget* bar = f.view->toolBar();
    CHECK(bar->objectName() == "m_workToolBarView");
    // Without a parent the bar is a window of its own, hidden until opened.
    CHECK(bar->parent() == nullptr);
    CHECK_FALSE(bar->isVisible());
    f.openToolBar();
    // The bar is top level, so its place is taken in global coordinates and measured from the
    // screen's origin.
    CHECK(bar->mapToGlobal(QPoint(0, 0)) - f.screen()->mapToGlobal(QPoint(0, 0)) == QPoint(161, 45));
    // Two rows of 80-unit buttons within the bar's margins need 185 pixels:
    // the buttons keep their size and the bar grows below its nominal 181.
    CHECK(bar->size() == QSize(320, std::max(181, bar->minimumSizeHint().height())));
    // Growth is bounded: with its top at 45 the bar must end within the 272 rows the children fill
    // (the boom view ends at 234 + 38), so it is at most 227 high.
    CHECK(bar->height() <= 272 - 45);
}

TEST_CASE("sections by touch: the slice under a left release in the lower third, a key click with key beep")
{
    struct Case {
        QPoint at;
        bool touchOperation;
        Qt::MouseButton button;
        std::vector<PostedEvent> calls;
        const char* printed;
    };
    // Nine slices of 480/9 ≈ 53.3 pixels put x 53 in slice 1 and x 54 in slice 2. Row 183 is
    // accepted and row 182 refused, so the band starts at 183. With touch operation off every
    // touch is refused with the trace line; a right button does nothing and prints nothing.
    const Case cases[] = {
        {{53, 200}, true, Qt::LeftButton, {{EV_SECTION_MASK_TOGGLE, 1}}, ""},
        {{54, 200}, true, Qt::LeftButton, {{EV_SECTION_MASK_TOGGLE, 2}}, ""},
        {{479, 200}, true, Qt::LeftButton, {{EV_SECTION_MASK_TOGGLE, 9}}, ""},
        {{240, 183}, true, Qt::LeftButton, {{EV_SECTION_MASK_TOGGLE, 5}}, ""},
        {{240, 182}, true, Qt::LeftButton, {}, "Did not recognise the slide command.\n"},
        {{360, 90}, true, Qt::LeftButton, {}, "Did not recognise the slide command.\n"},
        {{53, 200}, true, Qt::RightButton, {}, ""},
        {{53, 200}, false, Qt::LeftButton, {}, "Did not recognise the slide command.\n"},
        {{240, 250}, false, Qt::LeftButton, {}, "Did not recognise the slide command.\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.at.x());
        CAPTURE(c.at.y());
        CAPTURE(c.touchOperation);
        CAPTURE(int(c.button));
        // A fresh screen for each case, since touch operation is a constructor argument of the
        // fixture.
        Screen f(c.touchOperation);
        CHECK(f.printed([&] { f.touchWith(c.button, c.at); }) == c.printed);
        CHECK(takeProcessCalls() == c.calls);
    }
}

TEST_CASE("sections by touch: the key click follows an accepted touch only while key beep is on")
{
    // The key click: one switch-on of the high line.
    Screen f;
    const std::vector<uint32_t> click{1};
    f.setItem(DS_KEY_BEEP, 1);
    CHECK(f.buzzerStartsAfter([&] { f.touchWith(Qt::LeftButton, {300, 250}); }, 1) == click);
    // A refused touch at (360, 90) gives no click, even with key beep on.
    CHECK(f.buzzerStartsAfter([&] { f.touchWith(Qt::LeftButton, {360, 90}); }, 0).empty());
    f.setItem(DS_KEY_BEEP, 0);
    CHECK(f.buzzerStartsAfter([&] { f.touchWith(Qt::LeftButton, {300, 250}); }, 0).empty());
    // Both accepted touches at x 300 toggled section 6 (300 · 9 / 480 = 5.6, rounded up); key beep
    // decides only the click, not the toggle.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SECTION_MASK_TOGGLE, 6}, {EV_SECTION_MASK_TOGGLE, 6}});
}

TEST_CASE("sections by touch: the slices follow the section count at the touch")
{
    struct Case {
        uint32_t sections;
        int x;
        uint32_t section;
    };
    // The cases fit x · n / 480 rounded up, with x 0 in slice 1: with two sections x 240 is slice
    // 1 and 241 is slice 2, and with three sections 160 and 161 fall on either side of the first
    // edge.
    const Case cases[] = {{1, 0, 1}, {1, 479, 1}, {2, 240, 1}, {2, 241, 2}, {3, 160, 1}, {3, 161, 2}, {15, 479, 15}};
    Screen f;
    for (const Case& c : cases) {
        CAPTURE(c.sections);
        CAPTURE(c.x);
        // The count is changed on the running screen, so the slices are worked out again at each
        // touch rather than fixed when the screen was built.
        f.setItem(DS_NUMBER_OF_SECTIONS, c.sections);
        f.touchWith(Qt::LeftButton, {c.x, 260});
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SECTION_MASK_TOGGLE, c.section}});
    }
}

TEST_CASE("boost: steps within the limits, zero from the tool bar and the hub")
{
    struct Case {
        uint32_t boost;
        std::function<void(WorkingViewCtrl*)> action;
        std::vector<PostedEvent> calls;
    };
    // A step must leave the boost between 1 and 199: 189 + 10 = 199 is posted, but 190 + 10 = 200
    // posts nothing rather than being cut to 199; 11 − 10 = 1 is posted, 10 − 10 = 0 is not.
    // Zeroing sets 100, whether it comes from the screen or from the hub's clear signal.
    const Case cases[] = {
        {185, [](WorkingViewCtrl* v) { v->handleIncBoostPct(10); }, {{EV_SET_BOOST, 195}}},
        {189, [](WorkingViewCtrl* v) { v->handleIncBoostPct(10); }, {{EV_SET_BOOST, 199}}},
        {190, [](WorkingViewCtrl* v) { v->handleIncBoostPct(10); }, {}},
        {11, [](WorkingViewCtrl* v) { v->handleDecBoostPct(10); }, {{EV_SET_BOOST, 1}}},
        {10, [](WorkingViewCtrl* v) { v->handleDecBoostPct(10); }, {}},
        {120, [](WorkingViewCtrl* v) { v->handleDecBoostPct(5); }, {{EV_SET_BOOST, 115}}},
        {150, [](WorkingViewCtrl* v) { v->handleZeroBoostPct(); }, {{EV_SET_BOOST, 100}}},
        {150, [](WorkingViewCtrl*) { emit ScreenFixture::hub()->eventClearBoostPct(); }, {{EV_SET_BOOST, 100}}},
    };
    Screen f;
    for (const Case& c : cases) {
        CAPTURE(c.boost);
        // Only the datastore item is set; the posted values show that each step starts from it.
        f.setItem(DS_BOOST_PERCENT, c.boost);
        c.action(f.view);
        CHECK(takeProcessCalls() == c.calls);
    }
}

TEST_CASE("boost label: boost - 100 in automatic regulation, hidden at 100 and in manual regulation")
{
    struct Case {
        uint32_t boost;
        bool automatic;
        const char* text;  // null: hidden
    };
    // The text is boost − 100 with a percent sign and a minus only below 100: 90 gives -10%, 120
    // gives 20%. The label hides at exactly 100, and in manual regulation it hides whatever the
    // boost.
    const Case cases[] = {{90, true, "-10%"},   {120, true, "20%"},    {190, true, "90%"},  {10, true, "-90%"},
                          {100, true, nullptr}, {120, false, nullptr}, {90, false, nullptr}};
    Screen f;
    for (const Case& c : cases) {
        CAPTURE(c.boost);
        CAPTURE(c.automatic);
        f.setItem(DS_BOOST_PERCENT, c.boost);
        f.setItem(DS_AUTOMATIC_REGULATION, c.automatic ? 1 : 0);
        f.view->updateBoostLabel();
        CHECK(f.view->boostLabel()->isVisible() == (c.text != nullptr));
        if (c.text != nullptr)
            CHECK(f.view->boostLabel()->text() == c.text);
    }
    // A boost step from the tool bar refreshes the label at once.
    f.setItem(DS_AUTOMATIC_REGULATION, 1);
    f.setItem(DS_BOOST_PERCENT, 100);
    f.view->updateBoostLabel();
    f.openToolBar();
    // The label reads 10% right after the step from 100 to 110, without another call to
    // updateBoostLabel.
    tapButton(f.barButton("m_btnUp"));
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 110}});
    CHECK(f.view->boostLabel()->isVisible());
    CHECK(f.view->boostLabel()->text() == "10%");
}

TEST_CASE("manual pressure: bits 1 and 2 of item 259 with their trace lines, only in manual regulation")
{
    struct Case {
        bool automatic;
        uint16_t before;
        void (WorkingViewCtrl::*slot)();
        uint16_t after;
        const char* printed;
    };
    // Bit 1 (value 2) asks for a rise and bit 2 (value 4) for a fall: from 1, Inc gives 3 and Dec
    // gives 5. Stop clears both (7 → 1) and prints only when one of them was set, so 1 and 9 stay
    // silent and unchanged. Bits 0 and 3 are kept. In automatic regulation no slot changes the
    // item or prints.
    const Case cases[] = {
        {false, 1, &WorkingViewCtrl::handleIncLiqPressure, 3, "Inc. Liquid pressure\n"},
        {false, 1, &WorkingViewCtrl::handleDecLiqPressure, 5, "Dec. Liquid pressure\n"},
        {false, 3, &WorkingViewCtrl::handleStopLiqPressureChange, 1, "Stop inc/dec Liquid pressure\n"},
        {false, 5, &WorkingViewCtrl::handleStopLiqPressureChange, 1, "Stop inc/dec Liquid pressure\n"},
        {false, 7, &WorkingViewCtrl::handleStopLiqPressureChange, 1, "Stop inc/dec Liquid pressure\n"},
        {false, 1, &WorkingViewCtrl::handleStopLiqPressureChange, 1, ""},
        {false, 9, &WorkingViewCtrl::handleStopLiqPressureChange, 9, ""},
        {true, 0, &WorkingViewCtrl::handleIncLiqPressure, 0, ""},
        {true, 0, &WorkingViewCtrl::handleDecLiqPressure, 0, ""},
        {true, 6, &WorkingViewCtrl::handleStopLiqPressureChange, 6, ""},
    };
    Screen f;
    for (const Case& c : cases) {
        CAPTURE(c.automatic);
        CAPTURE(c.before);
        f.setItem(DS_AUTOMATIC_REGULATION, c.automatic ? 1 : 0);
        f.setItem(DS_MANUAL_PRESSURE_BITS, c.before);
        // The slot is called through a member pointer, so one loop covers all three handlers.
        CHECK(f.printed([&] { (f.view->*c.slot)(); }) == c.printed);
        CHECK(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) == c.after);
    }
}

TEST_CASE("tool bar: its nine signals reach the screen; home and close hide it")
{
    Screen f;
    QSignalSpy home(f.view, &WorkingViewCtrl::ShowHomeView);
    f.openToolBar();
    tapButton(f.barButton("m_btnUp"));
    tapButton(f.barButton("m_btnDown"));
    // Down after Up posts 100, the value before Up, so Down starts from the boost that Up left.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 110}, {EV_SET_BOOST, 100}});
    f.setItem(DS_BOOST_PERCENT, 130);
    tapButton(f.barButton("m_btnZeroBoost"));
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 100}});
    tapButton(f.barButton("m_btnClose"));
    CHECK_FALSE(f.view->toolBar()->isVisible());
    CHECK(home.count() == 0);

    // Manual regulation: the bar's mode toggle, then the arrows drive the pressure while held.
    f.openToolBar();
    // The toggle prints the mode it switched to, and the manual-pressure item reads 1 right after.
    CHECK(f.printed([&] { tapButton(f.barButton("m_btnAutoMan")); }) == "Manual regulation mode:1\n");
    CHECK(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) == 1);
    // With automatic regulation off, the arrows drive the pressure instead of the boost.
    f.setItem(DS_AUTOMATIC_REGULATION, 0);
    const std::string pressure = f.printed([&] {
        // The bits are checked between press and release: a held arrow keeps its bit set, and the
        // release stops the change and clears it again.
        touchPress(f.barButton("m_btnUp"));
        CHECK(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) == 3);
        touchRelease(f.barButton("m_btnUp"));
        touchPress(f.barButton("m_btnDown"));
        CHECK(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) == 5);
        touchRelease(f.barButton("m_btnDown"));
    });
    CHECK(pressure ==
          "Inc. Liquid pressure\nStop inc/dec Liquid pressure\nDec. Liquid pressure\nStop inc/dec Liquid pressure\n");
    CHECK(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) == 1);
    CHECK(f.printed([&] { tapButton(f.barButton("m_btnAutoMan")); }) == "Manual regulation mode:0\n");

    tapButton(f.barButton("m_btnHome"));
    CHECK_FALSE(f.view->toolBar()->isVisible());
    CHECK(home.count() == 1);
    // Neither the pressure arrows nor Home posted a process call; the boost calls were already
    // taken above.
    CHECK(takeProcessCalls().empty());
}

TEST_CASE("tool bar: the home button follows the spraying state the screen forwards")
{
    Screen f;
    QSignalSpy forwarded(f.view, &WorkingViewCtrl::workStatusChanged);
    f.openToolBar();
    emit f.hub()->isSpraying(true);
    CHECK_FALSE(f.barButton("m_btnHome")->isEnabled());
    emit f.hub()->isSpraying(false);
    CHECK(f.barButton("m_btnHome")->isEnabled());
    // Each hub emission is forwarded once, carrying the same state in the same order.
    REQUIRE(forwarded.count() == 2);
    CHECK(forwarded.at(0).at(0).toBool());
    CHECK_FALSE(forwarded.at(1).at(0).toBool());
}

TEST_CASE("tank with touch operation: a short press switches the master, a 2 s hold opens the filling view")
{
    struct Case {
        uint32_t holdMs;
        bool spraying;
        int fillingViews;
        uint32_t master;  // soft master switch after the release, from 0
    };
    // 2000 ms is the threshold: a 1999 ms hold still counts as a short press and toggles the
    // master from 0 to 1 on release, while 2000 ms opens the filling view during the hold and
    // leaves the master at 0. While spraying, no hold opens the view and the release toggles the
    // master like a short press.
    const Case cases[] = {{0, false, 0, 1},   {1999, false, 0, 1}, {2000, false, 1, 0}, {5000, false, 1, 0},
                          {1999, true, 0, 1}, {2000, true, 0, 1},  {5000, true, 0, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.holdMs);
        CAPTURE(c.spraying);
        Screen f(true);
        REQUIRE(f.view->usesLongPress());
        f.setItem(DS_SPRAYING_ACTIVE, c.spraying ? 1 : 0);
        f.setItem(DS_SOFT_MASTER_SWITCH, 0);
        QSignalSpy filling(f.view, &WorkingViewCtrl::ShowFillingView);
        touchPress(f.view->showFillingButton());
        // Time passes in steps so that the hold timer fires during the hold; the first check sees
        // the view opened before any release.
        f.clock.advanceInSteps(c.holdMs);
        CHECK(filling.count() == c.fillingViews);
        touchRelease(f.view->showFillingButton());
        pumpEvents();
        // After a long press, the release adds no second filling view and no toggle.
        CHECK(filling.count() == c.fillingViews);
        CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == c.master);
    }
}

TEST_CASE("tank with touch operation: presses toggle the master each time; a finger sliding off does nothing")
{
    Screen f(true);
    QSignalSpy filling(f.view, &WorkingViewCtrl::ShowFillingView);
    f.setItem(DS_SOFT_MASTER_SWITCH, 0);
    // Each tap flips the master: 0 → 1 → 0.
    tapButton(f.view->showFillingButton());
    CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 1);
    tapButton(f.view->showFillingButton());
    CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 0);

    // A long press that opened the filling view does not carry over to the next press.
    touchPress(f.view->showFillingButton());
    f.clock.advanceInSteps(2000);
    touchRelease(f.view->showFillingButton());
    REQUIRE(filling.count() == 1);
    // After the long press the next tap is a plain short press again and toggles the master to 1.
    tapButton(f.view->showFillingButton());
    CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 1);

    KestromPushButton* tank = f.view->showFillingButton();
    touchPress(tank);
    f.clock.advanceInSteps(500);
    // The finger leaves the button 200 pixels upward before the 2 s are up; after that, neither
    // the rest of the hold nor the release outside the button opens the view or toggles the
    // master.
    touchMove(tank, QPoint(tank->width() / 2, -200));
    f.clock.advanceInSteps(3000);
    touchRelease(tank, QPoint(tank->width() / 2, -200));
    pumpEvents();
    CHECK(filling.count() == 1);
    CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 1);
}

TEST_CASE("tank without touch operation at construction: a tap opens the filling view unless spraying")
{
    for (bool spraying : {false, true}) {
        CAPTURE(spraying);
        Screen f(false);
        CHECK_FALSE(f.view->usesLongPress());
        f.setItem(DS_SPRAYING_ACTIVE, spraying ? 1 : 0);
        f.setItem(DS_SOFT_MASTER_SWITCH, 0);
        QSignalSpy filling(f.view, &WorkingViewCtrl::ShowFillingView);
        // Touch operation switched on later does not change the tank's way.
        f.setItem(DS_TOUCH_OPERATION, 1);
        touchPress(f.view->showFillingButton());
        CHECK(filling.count() == 0);
        f.clock.advanceInSteps(2500);
        CHECK(filling.count() == 0);
        touchRelease(f.view->showFillingButton());
        pumpEvents();
        // The view opens on release unless spraying, and in this mode the master switch is never
        // touched.
        CHECK(filling.count() == (spraying ? 0 : 1));
        CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 0);
    }
}

TEST_CASE("alarm button: shown while an alarm counts, hiding an open tool bar; gone with the last one")
{
    Screen f;
    // An active alarm not yet shown by the manager does not count.
    alarmDefine(5, 1, 60000, 0, 0, 0, 1, 0);
    alarmRaise(5);
    emit f.hub()->eventAlarmActivate(5);
    CHECK_FALSE(f.view->alarmButton()->isVisible());

    f.openToolBar();
    // The tool bar is open when the alarm arrives, so the case can see the button take its place.
    f.raiseShown(7);
    emit f.hub()->eventAlarmActivate(7);
    CHECK(f.view->alarmButton()->isVisible());
    CHECK_FALSE(f.view->toolBar()->isVisible());
    CHECK_SCREEN(f.screen(), "working_alarm_button");

    // A second alarm counts once the manager has shown it.
    Screen::raise(9);
    emit f.hub()->eventAlarmActivate(9);
    // Alarm 7 is cleared while 9 waits to be shown; the ticks let the manager move on to 9 before
    // 7's deactivation reaches the screen, so the button stays.
    alarmClear(7);
    f.tickUntilShown(9);
    emit f.hub()->eventAlarmDeactivate(7);
    CHECK(f.view->alarmButton()->isVisible());
    // The spraying signal also makes the screen decide the button again: it stays while 9 is
    // active and hides once 9 is cleared, with no deactivation signal needed.
    emit f.hub()->isSpraying(true);
    CHECK(f.view->alarmButton()->isVisible());
    alarmClear(9);
    emit f.hub()->isSpraying(false);
    CHECK_FALSE(f.view->alarmButton()->isVisible());

    f.raiseShown(11);
    emit f.hub()->eventAlarmActivate(11);
    REQUIRE(f.view->alarmButton()->isVisible());
    alarmClear(11);
    // The deactivation of the last counting alarm hides the button.
    emit f.hub()->eventAlarmDeactivate(11);
    CHECK_FALSE(f.view->alarmButton()->isVisible());
}

TEST_CASE("alarm button: alarms that come and go while another page is shown decide the button on return")
{
    // The working screen and a settings page in one stack, as in the main window.
    Screen f;
    // The view is moved into a stack beside a plain page, so switching pages hides and shows it as
    // the main window does.
    auto* stack = new QStackedWidget;
    stack->addWidget(f.view);
    auto* settingsPage = new QWidget;
    stack->addWidget(settingsPage);
    f.placePage(stack);
    REQUIRE(f.view->isVisible());

    SUBCASE("raised and cleared while away: no triangle")
    {
        // The screen is hidden first; the alarm comes and goes entirely while it is away.
        stack->setCurrentWidget(settingsPage);
        pumpEvents();
        f.raiseShown(31);
        emit f.hub()->eventAlarmActivate(31);
        alarmClear(31);
        emit f.hub()->eventAlarmDeactivate(31);
        stack->setCurrentWidget(f.view);
        pumpEvents();
        // On return the button follows the alarms active now, not the signals that arrived while
        // the screen was hidden.
        CHECK_FALSE(f.view->alarmButton()->isVisible());
    }
    SUBCASE("raised while away and still active: the triangle")
    {
        stack->setCurrentWidget(settingsPage);
        pumpEvents();
        f.raiseShown(31);
        emit f.hub()->eventAlarmActivate(31);
        stack->setCurrentWidget(f.view);
        pumpEvents();
        CHECK(f.view->alarmButton()->isVisible());
    }
    SUBCASE("raised on the working screen, cleared while away: no triangle")
    {
        f.raiseShown(31);
        emit f.hub()->eventAlarmActivate(31);
        REQUIRE(f.view->alarmButton()->isVisible());
        stack->setCurrentWidget(settingsPage);
        pumpEvents();
        alarmClear(31);
        emit f.hub()->eventAlarmDeactivate(31);
        stack->setCurrentWidget(f.view);
        pumpEvents();
        CHECK_FALSE(f.view->alarmButton()->isVisible());
    }
}

TEST_CASE("active-alarm list: ids in ascending order, at most seven lines, unknown titles as ???")
{
    struct Case {
        std::vector<uint32_t> active;
        int lines;
        bool more;
    };
    // With more than seven ids only the seven smallest are listed, then the marker: the unordered
    // case lists 1, 2, 5, 9, 14, 22 and 30 and drops 40 and 53.
    const Case cases[] = {{{}, 0, false},
                          {{53}, 1, false},
                          {{3, 1, 2}, 3, false},
                          {{1, 2, 3, 4, 5, 6, 7}, 7, false},
                          {{1, 2, 3, 4, 5, 6, 7, 8}, 7, true},
                          {{40, 2, 53, 9, 14, 30, 22, 5, 1}, 7, true}};
    for (const Case& c : cases) {
        CAPTURE(c.active.size());
        // The flags are reset so that each case lists only its own ids.
        alarmInit(2);
        for (uint32_t id : c.active)
            alarmSetFlag(id, 1);
        std::vector<uint32_t> sorted = c.active;
        std::sort(sorted.begin(), sorted.end());
        QString expected;
        // Each line is "[#", the id right-justified to three places, "] ", the title and a
        // newline; the marker has no newline, so seven lines end in exactly seven newlines.
        for (int i = 0; i < c.lines; ++i)
            expected += QStringLiteral("[#%1] %2\n")
                            .arg(QString::number(sorted[i]).rightJustified(3, ' '))
                            .arg(KSMPopupListener::PopupListener::alarmTitle(int(sorted[i])));
        if (c.more)
            expected += QStringLiteral("   ...   ");
        CHECK(WorkingViewCtrl::activeAlarmsText().toStdString() == expected.toStdString());
    }
    alarmInit(2);
    alarmSetFlag(53, 1);
    alarmSetFlag(4, 1);
    CHECK(WorkingViewCtrl::activeAlarmsText().endsWith("[# 53] ???\n"));
    CHECK(WorkingViewCtrl::activeAlarmsText().startsWith("[#  4] "));
    CHECK_FALSE(KSMPopupListener::PopupListener::alarmTitle(4).isEmpty());
    alarmInit(2);
}

TEST_CASE("active-alarm list: the alarm button shows it left-aligned for 60 s")
{
    Screen f;
    // Nine raised alarms make the list seven lines plus the marker, as the newline count below
    // confirms.
    for (uint32_t id = 1; id <= 9; ++id)
        Screen::raise(id);
    f.tickUntilShown(1);
    emit f.hub()->eventAlarmActivate(9);
    tapButton(f.view->alarmButton());
    pumpEvents();
    auto* popup = qobject_cast<CPopupMessage*>(currentPopup());
    REQUIRE(popup != nullptr);
    CHECK(popup->kind() == CPopupMessage::KindWarning);
    const QStringList texts = popupTexts(popup);
    CHECK(texts.contains("All Active Alarms"));
    CHECK(texts.contains(WorkingViewCtrl::activeAlarmsText()));
    CHECK(popup->form()->textLabel()->alignment().testFlag(Qt::AlignLeft));
    CHECK(WorkingViewCtrl::activeAlarmsText().count('\n') == 7);
    CHECK_SCREEN(f.screen(), "working_alarm_list");
    // The popup is still shown at 59 s and gone by 61 s, so it stays for 60 s.
    f.clock.advanceInSteps(59000, 1000);
    CHECK(currentPopup() == popup);
    f.clock.advanceInSteps(2000, 1000);
    CHECK(currentPopup() != popup);
}

TEST_CASE("CAN speed back: triple beep and a question; Yes returns to the stored speed source, No does nothing")
{
    for (bool yes : {true, false}) {
        CAPTURE(yes);
        Screen f;
        // The stored speed source, 3, is the value that Yes must send back with
        // EV_USE_CAN_SPEED_AGAIN.
        f.setItem(DS_SPEED_SOURCE, 3);
        // The triple beep on the high line.
        const std::vector<uint32_t> triple{1, 1, 1};
        // The helper plays the whole three-beep pattern out, so the question is already shown when
        // it returns.
        CHECK(f.buzzerStartsAfter([] { emit ScreenFixture::hub()->eventCanSpeedBack(); }, 3) == triple);
        auto* query = qobject_cast<CPopupQuery*>(currentPopup());
        REQUIRE(query != nullptr);
        const QStringList texts = popupTexts(query);
        CHECK(texts.contains("Speed Option"));
        CHECK(texts.contains("CAN speed has become available again.\nDo you want to go back to CAN speed again?"));
        if (yes)
            CHECK_SCREEN(f.screen(), "working_can_speed_question");
        // Events posted so far are dropped, so only the answer's own event is compared.
        takePostedEvents();
        tapPopupButton(query, yes ? "Yes" : "No");
        pumpEvents();
        CHECK(takePostedEvents() ==
              (yes ? std::vector<PostedEvent>{{EV_USE_CAN_SPEED_AGAIN, 3}} : std::vector<PostedEvent>{}));
    }
}

TEST_CASE("screenshots: idle, spraying with sections open, with the tool bar")
{
    Screen f;
    // 110 makes the boost label read 10% in the shots.
    f.setItem(DS_BOOST_PERCENT, 110);
    f.view->updateBoostLabel();
    f.tick100ms(6);
    CHECK_SCREEN(f.screen(), "working_idle");

    f.setItem(DS_SPRAYING_ACTIVE, 1);
    emit f.hub()->isSpraying(true);
    emit f.hub()->activeSectionStatusChanged(0x1F3);
    f.tick100ms(6);
    CHECK_SCREEN(f.screen(), "working_spraying");

    f.openToolBar();
    CHECK_SCREEN(f.screen(), "working_tool_bar");
}

TEST_CASE("screenshots: the screen under each colour scheme keeps every text inside its widget")
{
    Screen f;
    f.setItem(DS_BOOST_PERCENT, 90);
    f.view->updateBoostLabel();
    f.raiseShown(7);
    emit f.hub()->eventAlarmActivate(7);
    f.setItem(DS_SPRAYING_ACTIVE, 1);
    emit f.hub()->isSpraying(true);
    emit f.hub()->activeSectionStatusChanged(0x0F);
    // Both overlays, the alarm button and the boost label, must be shown so every scheme's shot
    // includes their texts.
    REQUIRE(f.view->alarmButton()->isVisible());
    REQUIRE(f.view->boostLabel()->isVisible());
    for (int scheme = 0; scheme < ColourSchemes::count(); ++scheme) {
        CAPTURE(scheme);
        REQUIRE(applyStyleSheetResource(ColourSchemes::sheetPath(scheme)));
        f.tick100ms(6);
        CHECK_SCREEN(f.screen(), QStringLiteral("working_scheme_%1").arg(scheme));
    }
    // The stored style sheet is put back so that later cases draw with the stored scheme.
    CHECK(ScreenFixture::applyStoredStyleSheet());
}
