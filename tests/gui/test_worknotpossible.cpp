// "Work Not Possible" (alarm 31) on the whole console (console_walk.h), by
// touch on the manual clock, the core's periodic events run where its timers
// would fire them: the master switched on at the home view brings the alarm
// up there; acknowledged, and the working screen opened before it comes back,
// it never shows over the working screen while that sprays.
#include "alarm.h"
#include "alarmdefs.h"
#include "alarmpopuplistener.h"
#include "console_walk.h"
#include "processinit.h"
#include "processstate.h"
#include "screen_drive.h"
#include "standin_board.h"
#include "test_wait.h"
#include "touchgate.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <vector>

using KSMPopupListener::PopupListener;

namespace {

constexpr uint32_t kBeatMs = 100;
constexpr uint32_t kTouchMs = 40;

// The console's time: the manual clock moves on, and on every 100 ms the core
// runs its process and 100 ms ticks, every fifth its 500 ms tick and every
// tenth its 1 s tick.
class ConsoleTime {
public:
    explicit ConsoleTime(ManualClock& clock) : mClock(clock) { }

    void pass(uint32_t ms)
    {
        while (ms > 0) {
            const uint32_t step = std::min(ms, kBeatMs - mIntoBeat);
            mClock.advance(step);
            ms -= step;
            mIntoBeat += step;
            if (mIntoBeat == kBeatMs) {
                mIntoBeat = 0;
                beat();
            }
        }
    }

    // Beats until the condition holds; false when it did not within limitMs.
    bool until(const std::function<bool()>& condition, uint32_t limitMs)
    {
        for (uint32_t passed = 0; passed <= limitMs; passed += kBeatMs) {
            if (condition())
                return true;
            pass(kBeatMs);
        }
        return false;
    }

    // A finger's touch on the point, held as long as a tap takes.
    void tap(WindowFinger& finger, QPoint at)
    {
        finger.press(at);
        pass(kTouchMs);
        finger.release(at);
        pumpEvents();
    }

private:
    void beat()
    {
        ++mBeats;
        runCoreEvent(EV_PROCESS_TICK, 0);
        runCoreEvent(EV_TICK_100MS, 0);
        if (mBeats % 5 == 0)
            runCoreEvent(EV_TICK_500MS, 0);
        if (mBeats % 10 == 0)
            runCoreEvent(EV_TICK_1S, 0);
        pumpEvents();
    }

    ManualClock& mClock;
    uint32_t mIntoBeat = 0;
    uint32_t mBeats = 0;
};

// The alarm pop-up is on the screen with that alarm.
bool alarmPopupShows(uint32_t id)
{
    PopupListener* listener = PopupListener::instance();
    return currentPopup() == listener->popup() && listener->popup()->isVisible() &&
           listener->shownAlarm() == static_cast<int>(id);
}

}  // namespace

TEST_CASE("work not possible raised at home, acknowledged and the working screen opened 350 ms later: it never shows "
          "over the working screen")
{
    ConsoleWalk walk;
    WindowFinger finger(walk.window());
    ConsoleTime time(walk.clock());

    // A sound board: the bare one's low supply and unwired revision divider
    // raise alarms more urgent than the one watched. The supply reads 13.8 V;
    // the hardware-version task runs once, and once it has judged the board
    // (a revision above 3 or its alarm), its alarm is taken back.
    REQUIRE(standinSetAdc(sysrootDir(), 0, 1030));
    REQUIRE(waitFor(
        [] {
            pumpEvents();
            return processHardwareId() > 3 || alarmIsActive(WRONG_HW) != 0;
        },
        30000));
    alarmClear(WRONG_HW);
    REQUIRE(waitFor(
        [] {
            pumpEvents();
            return alarmIsActive(ALARM_SUPPLY_VOLTAGE_LOW) == 0;
        },
        30000));

    // Manual regulation sprays with the master alone, without a speed; and no
    // minimum speed, so that no other alarm of the working screen stands in
    // front of the one watched.
    walk.open(walkPage("working"));
    walk.toggleRegulation();
    walk.returnHome();
    processEvent(EV_SET_MINIMUM_SPEED, 0);
    pumpEvents();

    std::vector<int> activations;
    QObject receiver;
    QObject::connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventAlarmActivate, &receiver,
                     [&](UINT16 id) { activations.push_back(id); });

    // The master on at the home view: the alarm is raised on the next 1 s tick
    // and shown over the home view; the master is not taken there.
    ConsoleWalk::setMasterInput(true);
    REQUIRE(waitFor(
        [] {
            runCoreEvent(EV_PROCESS_TICK, 0);
            return processState().lastMasterState != 0;
        },
        30000));
    REQUIRE(time.until([] { return alarmPopupShows(WORK_MODE_NOT_POSSIBLE); }, 2000));
    CHECK(popupTexts(currentPopup()).contains("Work Not Possible"));
    CHECK(datastoreGetBool(DS_MASTER_SWITCH) == 0);

    // Seen, and acknowledged by a touch on it.
    time.pass(3 * kBeatMs);
    static_assert(3 * kBeatMs >= TouchGate::kSeenMs);
    time.tap(finger, globalCentre(currentPopup()));
    REQUIRE_FALSE(alarmPopupShows(WORK_MODE_NOT_POSSIBLE));
    REQUIRE(alarmCountUnacknowledged() == 0);

    // Before it comes back, 350 ms after the release, the working screen's key.
    time.pass(350);
    REQUIRE(pageShown("HomeViewCtrl"));
    REQUIRE(currentPopup() == nullptr);
    activations.clear();
    time.tap(finger, globalCentre(walk.shown("homeButton1")));
    REQUIRE(pageShown("WorkingViewCtrl"));
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 0);

    // Five seconds there: its 500 ms repeat ten times over, five 1 s ticks.
    for (uint32_t passed = 0; passed < 5000; passed += kBeatMs) {
        CAPTURE(passed);
        time.pass(kBeatMs);
        CHECK_FALSE(alarmPopupShows(WORK_MODE_NOT_POSSIBLE));
    }
    CHECK(std::count(activations.begin(), activations.end(), WORK_MODE_NOT_POSSIBLE) == 0);
    CHECK(alarmIsActive(WORK_MODE_NOT_POSSIBLE) == 0);
    // It sprays there, the master switch taken.
    CHECK(datastoreGetBool(DS_MASTER_SWITCH) == 1);
    CHECK(datastoreGetBool(DS_SPRAYING_ACTIVE) == 1);
    CHECK(pageShown("WorkingViewCtrl"));

    ConsoleWalk::setMasterInput(false);
    REQUIRE(waitFor(
        [] {
            runCoreEvent(EV_PROCESS_TICK, 0);
            return datastoreGetBool(DS_SPRAYING_ACTIVE) == 0;
        },
        30000));
}
