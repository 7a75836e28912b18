#include "alarm.h"
#include "alarmdefs.h"
#include "alarmpopuplistener.h"
#include "beep.h"
#include "cformwidget.h"
#include "chiddenpushbutton.h"
#include "coverlaymanager.h"
#include "cpopupmessage.h"
#include "cwaitmessage.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventqueue.h"
#include "eventsignals.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "test_wait.h"
#include "unitquantities.h"
#include "units.h"

#include <doctest/doctest.h>

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <vector>

using KSMPopupListener::PopupListener;

namespace {

std::atomic<int> buzzerOnEdges{0};

void countBuzzer(uint32_t line, uint32_t level)
{
    if (line == 1 && level)
        ++buzzerOnEdges;
}

// One screen with its overlay layer for the whole program, as in the console:
// the listener and its pop-up live as long as the process.
QWidget& screen()
{
    // Immediately-invoked lambda: the static is initialised once, and the widget is never deleted,
    // so it lasts as long as the process.
    static QWidget* widget = [] {
        guiApplication();
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        auto* w = new QWidget;
        w->resize(480, 272);
        COverlayManager::createInstance(w);
        COverlayManager::instance()->setArea(480, 272);
        w->show();
        return w;
    }();
    return *widget;
}

struct Listener {
    Listener()
    {
        screen();
        REQUIRE(datastoreInit(2) == 0);
        beepSetLineWriter(countBuzzer);
        beepInit();
        listener = PopupListener::instance();
        popup = listener->popup();
        REQUIRE(popup != nullptr);
        // Reset last, so only beeps after the fixture's own setup are counted.
        buzzerOnEdges = 0;
    }
    ~Listener()
    {
        hub()->eventAlarmDeactivate(UINT16(listener->shownAlarm()));
        pumpEvents();
    }
    static EvSignal::EventSignals* hub() { return EvSignal::EventSignals::instance(); }
    void activate(int id)
    {
        hub()->eventAlarmActivate(UINT16(id));
        pumpEvents();
    }
    QString title() const
    {
        QLabel* label = popup->form()->titleLabel();
        // A form without that label yields an empty string instead of dereferencing null.
        return label != nullptr ? label->text() : QString();
    }
    QString text() const
    {
        QLabel* label = popup->form()->textLabel();
        return label != nullptr ? label->text() : QString();
    }
    // A pop-up covered by another overlay, such as a wait message, counts as not shown even if it
    // is still visible.
    bool shown() const { return COverlayManager::instance()->currentOverlay() == popup && popup->isVisible(); }
    PopupListener* listener;
    CPopupMessage* popup;
};

}  // namespace

TEST_CASE("an unsupported alarm as the first one keeps the creator's title")
{
    Listener f;
    f.activate(30);
    CHECK(f.shown());
    CHECK(f.title() == "Warning");
    CHECK(f.text() == "Alarm id: 30\nThis Alarm ID is not supported\nGo to Popuplistner and add alarm.");
}

TEST_CASE("a shown alarm: its texts in a 460 x 242 pop-up in front, one beep, closed when hidden")
{
    Listener f;
    f.activate(9);
    CHECK(f.shown());
    CHECK(f.title() == "Warning!");
    CHECK(f.text() == "Tank almost empty.");
    CHECK(f.popup->size() == QSize(460, 242));
    // The beep is polled for, up to 2000 ms, rather than checked at once after activate.
    CHECK(waitFor([] { return buzzerOnEdges == 1; }, 2000));

    // A second alarm while it is up rewrites it in place.
    f.activate(52);
    CHECK(f.shown());
    CHECK(f.title() == "Low Supply Voltage");
    CHECK(f.text().startsWith("The supply voltage is too low.\n"));
    CHECK(waitFor([] { return buzzerOnEdges == 2; }, 2000));

    f.hub()->eventAlarmDeactivate(52);
    pumpEvents();
    CHECK_FALSE(f.shown());

    // Closed, it comes back on the next activation.
    f.activate(1);
    CHECK(f.shown());
    CHECK(f.title() == "No Flow Pulses");
}

TEST_CASE("another alarm hidden or cleared in the background leaves the pop-up up")
{
    Listener f;
    f.activate(9);
    REQUIRE(f.shown());
    // Alarm 14 was never shown, so its deactivation must leave the pop-up showing alarm 9.
    f.hub()->eventAlarmDeactivate(14);
    pumpEvents();
    CHECK(f.shown());
    CHECK(f.text() == "Tank almost empty.");
    f.hub()->eventAlarmDeactivate(9);
    pumpEvents();
    CHECK_FALSE(f.shown());
}

// Ids of events delivered through the event queue callback, in delivery order.
std::vector<uint32_t> deliveredEvents;

void recordDelivered(uint32_t id, uint32_t)
{
    deliveredEvents.push_back(id);
}

TEST_CASE("the pop-up comes up without running queued events inside the event that shows the alarm")
{
    Listener f;
    deliveredEvents.clear();
    eventSetCallback(recordDelivered);
    eventPost(2, 4242, 0);
    // Emitted directly without pumping, as from inside an event handler. The listener must only
    // schedule the show, so event 4242, posted earlier, stays undelivered until the loop runs.
    emit f.hub()->eventAlarmActivate(9);  // as the signal hub does while it handles the event
    CHECK(deliveredEvents.empty());
    pumpEvents();
    CHECK(deliveredEvents == std::vector<uint32_t>{4242});
    CHECK(f.shown());
    CHECK(f.text() == "Tank almost empty.");
    // Removes the callback so later tests' events do not land in deliveredEvents.
    eventSetCallback(nullptr);
}

TEST_CASE("an alarm hidden before its pop-up came up leaves it down")
{
    Listener f;
    // Both signals are emitted before any event runs, so the queued show must find alarm 9 already
    // gone and keep the pop-up down.
    emit f.hub()->eventAlarmActivate(9);
    emit f.hub()->eventAlarmDeactivate(9);
    pumpEvents();
    CHECK_FALSE(f.shown());
}

TEST_CASE("an alarm shown while a wait message holds the screen comes up when the wait ends")
{
    Listener f;
    f.activate(9);
    REQUIRE(f.shown());
    {
        CWaitMessage wait(QString(), "Changing the colours.", false);
        // The preempting wait message takes the front of the overlay layer and covers the alarm
        // pop-up.
        REQUIRE(wait.showMessage(COverlayManager::PriorityPreempt));
        CHECK_FALSE(f.shown());
        // Activating 52 during the wait leaves the wait message in front.
        f.activate(52);
        pumpEvents();
        CHECK(COverlayManager::instance()->currentOverlay() == &wait);
    }
    // Leaving the block destroyed the wait message; once the queue runs, the pop-up returns with
    // the latest alarm, 52, not 9.
    pumpEvents();
    CHECK(f.shown());
    CHECK(f.title() == "Low Supply Voltage");
}

TEST_CASE("acknowledging the pop-up acknowledges the shown alarm only while some are unacknowledged")
{
    Listener f;
    ManualClock clock;
    alarmInit(2);
    processInitAlarms();
    alarmDefine(SPRAY_TANK_ALMOST_EMPTY, 1, 0, 0, 0, 0, 1, 0);
    alarmRaise(SPRAY_TANK_ALMOST_EMPTY);
    // Steps the manual clock 100 ms at a time, up to 100 steps (10 s), until the manager shows the
    // tank alarm; the REQUIRE fails if it never does.
    for (int i = 0; i < 100 && alarmGetShown() != SPRAY_TANK_ALMOST_EMPTY; ++i) {
        clockAdvanceMs(100);
        alarmUpdate();
    }
    REQUIRE(alarmGetShown() == SPRAY_TANK_ALMOST_EMPTY);
    REQUIRE(alarmCountUnacknowledged() == 1);
    f.activate(SPRAY_TANK_ALMOST_EMPTY);
    REQUIRE(f.shown());
    // The pop-up's acknowledge signal must reach the alarm manager: zero unacknowledged
    // afterwards, while the alarm itself stays active.
    emit f.popup->popupAcknowledge();
    CHECK(alarmCountUnacknowledged() == 0);
    CHECK(alarmIsActive(SPRAY_TANK_ALMOST_EMPTY) == 1);

    // Nothing left to acknowledge: a further touch changes nothing.
    emit f.popup->popupAcknowledge();
    CHECK(alarmCountUnacknowledged() == 0);
    // Re-initialises the alarm module so the defined and raised alarm does not leak into later
    // tests.
    alarmInit(2);
}

TEST_CASE("CAN speed lost names the speed source it shifts to")
{
    Listener f;
    // With calibration number 1, the text names the implement speed sensor; with 0 it names
    // simulated speed and its value.
    REQUIRE(datastoreSetUint32(DS_SPEED_CAL_NUMBER, 1) == 0);
    f.activate(36);
    CHECK(f.title() == "CAN Speed Missing");
    CHECK(f.text() == "The CAN speed source is not valid.\nShifting to Implement Speed Sensor.");

    REQUIRE(datastoreSetUint32(DS_SPEED_CAL_NUMBER, 0) == 0);
    // The expected text is built for unit system 0, so that system is required first.
    REQUIRE(unitGetSystem() == 0);
    f.activate(36);
    // Expected value: raw item value divided by its scale, locale-formatted with the unit's
    // decimals; for example, raw 85 with scale 10 and 1 decimal prints 8.5.
    const QString expected = QString("The CAN speed source is not valid.\nShifting to simulated speed, %L1 km/h.")
                                 .arg(double(unitGetItemValue(UQ_SIMULATED_SPEED)) / unitGetScale(UQ_SIMULATED_SPEED),
                                      0, 'f', int(unitGetDecimals(UQ_SIMULATED_SPEED)));
    CHECK(f.text() == expected);
    CHECK(f.text().endsWith(" km/h."));
}

TEST_CASE("short titles of the working screen's alarm list")
{
    struct Case {
        int id;
        const char* title;
    };
    const Case cases[] = {
        {1, "No Flow Pulses"},
        {9, "Tank almost empty."},
        {10, "Target rate impossible to reach."},
        {11, "Actual Rate Too High"},
        {12, "Minimum regulation pressure."},
        {36, "CAN Speed Missing"},
        {52, "Low Supply Voltage"},
        {53, "???"},
        {0, "???"},
        {3, "???"},
        {30, "???"},
        {54, "???"},
        {-1, "???"},
    };
    for (const Case& c : cases) {
        // CAPTURE attaches the id to any check that fails in this iteration.
        CAPTURE(c.id);
        CHECK(PopupListener::alarmTitle(c.id) == c.title);
    }
}

namespace {

void updateUntilShown(uint32_t id)
{
    // Up to 100 steps of 100 ms of simulated time for the manager to pick id as its shown alarm.
    for (int i = 0; i < 100 && alarmGetShown() != id; ++i) {
        clockAdvanceMs(100);
        alarmUpdate();
    }
    REQUIRE(alarmGetShown() == id);
}

// A finger on the pop-up, as the operator acknowledges it.
void touchPopup(CPopupMessage* popup)
{
    // The pop-up holds a hidden push button over its face; a press and release at its centre is
    // the operator's touch.
    auto* cover = popup->findChild<CHiddenPushButton*>();
    REQUIRE(cover != nullptr);
    const QPoint centre = cover->rect().center();
    QTest::mousePress(cover, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(cover, Qt::LeftButton, Qt::NoModifier, centre);
    // Lets the click's queued effects run before the caller checks the pop-up.
    pumpEvents();
}

}  // namespace

TEST_CASE("one touch on an alarm's pop-up acknowledges that alarm, also when the manager has already moved on")
{
    // The manager's show and hide reach the pop-up as events, after the
    // manager has decided: a touch in between must not leave the alarm it
    // shows unacknowledged, to come back as a second pop-up of the same alarm.
    Listener f;
    ManualClock clock;
    alarmInit(2);
    processInitAlarms();
    alarmDefine(SPRAY_TANK_ALMOST_EMPTY, 5, 0, 0, 0, 0, 1, 0);
    alarmDefine(SPRAY_NO_FLOW_PULSES, 1, 0, 0, 0, 0, 1, 0);
    alarmRaise(SPRAY_TANK_ALMOST_EMPTY);
    updateUntilShown(SPRAY_TANK_ALMOST_EMPTY);
    f.activate(SPRAY_TANK_ALMOST_EMPTY);
    REQUIRE(f.shown());

    SUBCASE("touched while a more urgent alarm takes over")
    {
        alarmRaise(SPRAY_NO_FLOW_PULSES);
        clockAdvanceMs(100);
        alarmUpdate();
        // The manager has already moved off the tank alarm (shown id 0), but its hide has not
        // reached the pop-up yet; the touch falls in this gap.
        REQUIRE(alarmGetShown() == 0);
        touchPopup(f.popup);
        CHECK_FALSE(f.shown());
        // The tank alarm's deferred deactivation now arrives, after the touch has already closed
        // the pop-up.
        f.hub()->eventAlarmDeactivate(SPRAY_TANK_ALMOST_EMPTY);
        pumpEvents();
        // The urgent one is shown, seen and touched away.
        updateUntilShown(SPRAY_NO_FLOW_PULSES);
        f.activate(SPRAY_NO_FLOW_PULSES);
        REQUIRE(f.shown());
        CHECK(f.title() == "No Flow Pulses");
        touchPopup(f.popup);
        CHECK_FALSE(f.shown());
    }
    SUBCASE("touched once, with nothing else going on")
    {
        touchPopup(f.popup);
        CHECK_FALSE(f.shown());
    }
    // Nothing is shown again: each alarm took one touch.
    uint32_t shownAgain = 0;
    // 5 s of simulated updates; any nonzero shown id at any step means an alarm came back for a
    // second touch.
    for (int i = 0; i < 50; ++i) {
        clockAdvanceMs(100);
        alarmUpdate();
        shownAgain = std::max(shownAgain, alarmGetShown());
    }
    CHECK(shownAgain == 0);
    CHECK(alarmCountUnacknowledged() == 0);
    // Acknowledged, the tank alarm is still active: acknowledging does not clear it.
    CHECK(alarmIsActive(SPRAY_TANK_ALMOST_EMPTY) == 1);
    alarmInit(2);
}
