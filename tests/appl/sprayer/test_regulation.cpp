/*
 * Drives the flow regulation through its event handler and checks the resulting H-bridge calls,
 * store items, alarms and timers. Regulation configures both valve channels and the valve, then
 * passes manual and automatic regulation once to reach REG_WAIT_START, and finally clears timers,
 * recorded calls and events. takeHbridge returns the calls recorded since its last call as tuples
 * of channel, command, pulse time in ms, a fourth field that is 0 in every expectation, and duty.
 * In those tuples command 1 raises the flow, 2 lowers it, 0 stops the channel, and 968 is full
 * duty. drivingWithFloor and startRegulating set up the common case: a wanted flow of 2000 with
 * the alarm timer already handled.
 */
#include "alarm.h"
#include "alarmdefs.h"
#include "cfgdt_if.h"
#include "cycle_env.h"
#include "eventids.h"
#include "hbridge.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "pulsinput.h"
#include "regulation.h"
#include "regulmath.h"

#include <doctest/doctest.h>

namespace {

using C = cycleenv::HbridgeCall;

// Installed on both channels, it returns 1 for any configuration; the fixture's destructor removes
// it again.
uint32_t acceptConfig(uint32_t, uint32_t, uint32_t)
{
    return 1;
}

// These are the four procedure timers that the regulation arms in these tests. Stopping them at
// both ends means timerActiveInterval sees only timers started by the current case; a stopped
// timer reads -1.
void stopTimers()
{
    for (uint32_t id : {EV_REG_START_DELAY_DONE, EV_REG_STATE_TIMER, EV_REG_PULSE_DONE, EV_REG_ALARM_DELAY})
        timerStop(EV_OWNER_PROCEDURE, id);
}

// Both valve channels set up, the valve of the maths tests (span 300, dead band
// 5 %, minimum duty 484), automatic regulation waiting for spraying to start.
struct Regulation {
    Regulation()
    {
        cycleenv::workDir();
        processInitAlarms();
        hbridgeSetCallback(0, acceptConfig);
        hbridgeSetCallback(1, acceptConfig);
        // This flag is set before regulInit runs; the settings below are written only after it.
        setItem(DS_RUN_FLAG_308, 1);
        regulInit();
        // Times are in units of 100 ms: a valve time of 60 gives the 6000 ms full travel in the
        // parking test, and a start delay of 20 gives the 2000 ms start timer. The default
        // position of 40 is a percentage: 40 % of 6000 ms is the 2400 ms opening pulse.
        const std::pair<uint32_t, uint32_t> settings[] = {
            {DS_PULSE_COUNT_266, 0},     {DS_PULSE_COUNT_267, 0},
            {DS_REG_VALVE_CAPACITY, 10}, {DS_COARSE_VALVE_CAL, 10},
            {DS_REG_DEADBAND, 50},       {DS_MIN_REG_VOLTAGE, 60},
            {DS_FINE_VALVE_CAL, 5},      {DS_REG_VALVE_TIME, 60},
            {DS_REG_VALVE_TYPE, 0},      {DS_DEFAULT_VALVE_POSITION, 40},
            {DS_REG_START_DELAY, 20},    {DS_IDLE_PRESSURE, 0},
            {DS_CROP_SPRAYER_MODE, 0},   {DS_CORE_FLAG_13, 0},
            {DS_SECTION_VALVE_TYPE, 0},  {DS_SPRAYING_ACTIVE, 0},
            {DS_MASTER_VALVE_CAL, 0},    {DS_TANK_SHAPE_CAL_ACTIVE, 0},
            {DS_RUN_FLAG_327, 0},        {DS_RUN_FLAG_328, 0},
            {DS_RUN_FLAG_230, 0},        {DS_REGULATION_MODE, 1},
            {DS_FLOW_SENSOR_PRESENT, 1}, {DS_PRESSURE_SENSOR_PRESENT, 0},
            {DS_DENSITY_FACTOR, 1000},   {DS_MANUAL_PRESSURE_BITS, 0},
        };
        for (const auto& s : settings)
            setItem(s.first, s.second);
        setItem(DS_AUTOMATIC_REGULATION, 0);
        // One step with automatic regulation off and one with it on brings the state machine to
        // REG_WAIT_START, which the REQUIRE below depends on.
        regulStep(EV_REGULATION_TICK, 0);
        setItem(DS_AUTOMATIC_REGULATION, 1);
        regulStep(EV_REGULATION_TICK, 0);
        REQUIRE(regulGetState() == REG_WAIT_START);
        // The fixture leaves each case with no anticipation data, no armed timer, and empty call
        // and event records.
        regulAnticipationReset();
        stopTimers();
        takeHbridge();
        takeEvents();
    }
    ~Regulation()
    {
        stopTimers();
        hbridgeSetCallback(0, nullptr);
        hbridgeSetCallback(1, nullptr);
    }
};

// A 1 m boom at 2 km/h whose effective target is the low-flow floor of
// 20 l/min (6000 l/ha here, above any preset's target; the regulation never
// aims below the floor): wanted flow 2000.
void drivingWithFloor()
{
    setItem(DS_LIVE_SPEED, 200);
    setItem(DS_RUN_COUNT_274, 1000);
    setItem(DS_REG_RUNTIME_239, 20);
    setItem(DS_CORE_FLAG_121, 1);
    // The wanted flow is ten times the low-flow limit: 200 gives 2000. The low-flow alarm test
    // uses the same factor of ten.
    setItem(DS_LOW_FLOW_LIMIT, 200);
}

// Spraying starts and the start delay passes.
void startRegulating()
{
    setItem(DS_SPRAYING_ACTIVE, 1);
    // Spraying is marked active in the store before the change event, because the handler reads
    // that item.
    regulHandleEvent(EV_SPRAYING_CHANGED, 1);
    regulHandleEvent(EV_REG_START_DELAY_DONE, 0);
    REQUIRE(regulGetState() == REG_REGULATING);
    regulHandleEvent(EV_REG_STATE_TIMER, 0);  // the alarms come on 5 s after the start
    takeHbridge();
}

// The average-speed cases use this to set trip 14 (metres) and trip 20 (seconds).
void setTrip(uint32_t trip, int32_t value)
{
    pulsSetCounterMode(trip, value, 0);
}

}  // namespace

TEST_CASE("the start delay runs from the spraying start; the outputs stay off until it has passed")
{
    Regulation regulation;
    setItem(DS_SPRAYING_ACTIVE, 1);
    regulHandleEvent(EV_SPRAYING_CHANGED, 1);
    CHECK(timerActiveInterval(EV_REG_START_DELAY_DONE) == 2000);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(regulGetState() == REG_WAIT_START);
    const auto off = std::vector<C>{C{0, 0, 0, 0, 0}, C{1, 0, 0, 0, 0}};
    // Both channels are written off twice across the spraying change and the tick, and neither is
    // driven while the delay runs.
    CHECK(takeHbridge() == std::vector<C>{off[0], off[1], off[0], off[1]});

    regulHandleEvent(EV_REG_START_DELAY_DONE, 0);
    CHECK(regulGetState() == REG_REGULATING);
    // This 5000 ms timer is the one that startRegulating fires to turn the alarms on.
    CHECK(timerActiveInterval(EV_REG_STATE_TIMER) == 5000);

    SUBCASE("a spraying stop before the delay ends stops its timer")
    {
        setItem(DS_SPRAYING_ACTIVE, 0);
        regulHandleEvent(EV_SPRAYING_CHANGED, 0);
        CHECK(timerActiveInterval(EV_REG_START_DELAY_DONE) == -1);
    }
}

TEST_CASE("closed loop: channel 0 follows the flow error with the duty of the error")
{
    Regulation regulation;
    drivingWithFloor();
    startRegulating();
    // The rate shown through DS_LIVE_FLOW outside the dead band. Inside the band DS_LIVE_FLOW
    // shows 60000 instead.
    setItem(DS_REG_RUNTIME_240, 1111);
    struct Case {
        uint32_t flow, command, duty, shown;
    };
    // Wanted flow 2000: dead band 100, full duty from an error of 400.
    const Case cases[] = {
        {1000, 1, 968, 1111}, {1850, 1, 605, 1111}, {1950, 1, 0, 60000},
        {2000, 2, 0, 60000},  {2125, 2, 545, 1111}, {2500, 2, 968, 1111},
    };
    for (const Case& c : cases) {
        CAPTURE(c.flow);
        setItem(DS_RUN_COUNT_270, c.flow);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, c.command, 0, 0, c.duty}, C{1, 0, 0, 0, 0}});
        // Inside the dead band the working screen shows the target as the actual rate.
        CHECK(getItem(DS_LIVE_FLOW) == c.shown);
    }

    SUBCASE("a reversed valve gets the other command")
    {
        setItem(DS_REG_VALVE_TYPE, 1);
        setItem(DS_RUN_COUNT_270, 1000);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        // With valve type 1 the same flow of 1000 gives command 2 instead of 1, at the same full
        // duty.
        CHECK(takeHbridge() == std::vector<C>{C{0, 2, 0, 0, 968}, C{1, 0, 0, 0, 0}});
    }
    SUBCASE("no speed: the valve stops and the wheel alarm is raised")
    {
        setItem(DS_RUN_COUNT_270, 1000);
        setItem(DS_LIVE_SPEED, 0);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 0, 0, 0, 0}, C{1, 0, 0, 0, 0}});
        CHECK(alarmIsActive(SPRAY_NO_WHEEL_PULSES) == 1);
        setItem(DS_LIVE_SPEED, 200);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(alarmIsActive(SPRAY_NO_WHEEL_PULSES) == 0);
    }
    SUBCASE("no open nozzle: the valve stops")
    {
        setItem(DS_RUN_COUNT_270, 1000);
        setItem(DS_REG_RUNTIME_239, 0);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 0, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    }
    SUBCASE("no flow pulses: the valve opens slowly at the minimum duty")
    {
        alarmEnable(SPRAY_NO_FLOW_PULSES, 1);
        alarmRaise(SPRAY_NO_FLOW_PULSES);
        // A flow of 2500, above the wanted flow, would normally give command 2. With the
        // no-flow-pulses alarm raised the valve still opens (command 1) at the minimum duty, so
        // the measured flow is ignored.
        setItem(DS_RUN_COUNT_270, 2500);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 484}, C{1, 0, 0, 0, 0}});
        alarmClear(SPRAY_NO_FLOW_PULSES);
    }
}

TEST_CASE("near the target a step, then a wait for the measured flow, then the valve's response learnt")
{
    Regulation regulation;
    drivingWithFloor();
    // A fast valve (1 s): near the target three ticks would carry the flow past it.
    setItem(DS_REG_VALVE_TIME, 10);
    setItem(DS_RUN_COUNT_270, 2000);
    startRegulating();
    // Wanted 2000, measured 1880: the error's duty (492) moves 50 a tick, and
    // three ticks would move 150: one step of 240 ms moves the 120.
    setItem(DS_RUN_COUNT_270, 1880);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    // An error of 120 is just outside the 100 dead band. Its duty of 492 moves 121 in a 240 ms
    // step, so that step is the drive.
    const uint32_t duty = regulDutyFromError(120, 2000);
    CHECK(duty == 492);
    REQUIRE(regulStepFlow(duty, 240) == 121);
    CHECK(takeHbridge() == std::vector<C>{C{0, 1, 240, 0, duty}, C{1, 0, 0, 0, 0}});
    // Its own three ticks and two of the measurement's lag pass without a drive,
    // whatever the flow shows meanwhile; other events do not count as ticks.
    setItem(DS_RUN_COUNT_270, 1890);
    // A state-timer event is not a tick. The channel keeps command 1 at duty 0, holding the step's
    // direction without driving.
    regulHandleEvent(EV_REG_STATE_TIMER, 0);
    CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    // Four more ticks pass idle after the tick that sent the step, even though the flow now reads
    // 1890.
    for (int tick = 0; tick < 4; ++tick) {
        CAPTURE(tick);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    }

    // The fifth tick judges the step by the measured flow. A step of 121 against
    // the flow's wobble of twice the band (200) teaches 121² / (121² + 200²) =
    // 27 % of what it showed; the response is then taken in proportion to the flow.
    SUBCASE("the valve moved far less than its figures: the regulation drives on")
    {
        // Seen 10 of 121 (at most a quarter counts): the response falls to
        // 1000 x 0.25^0.27 = 690, and three ticks at that stay short of the 110.
        regulHandleEvent(EV_REGULATION_TICK, 0);
        // No pulse time in the call: the valve is driven continuously at the duty for the
        // remaining 110, because a step at the learnt response would fall short.
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, regulDutyFromError(110, 2000)}, C{1, 0, 0, 0, 0}});
    }
    SUBCASE("the valve moved further than its figures: a shorter step back")
    {
        // Seen 230 of 121: the response rises to 1000 x 1.9^0.27 = 1188 at 1880,
        // 1333 at the 2110 measured now.
        setItem(DS_RUN_COUNT_270, 2110);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        const uint32_t back = regulDutyFromError(110, 2000);
        // The drive time for the higher response of 1333 is shorter than the time for 1000, so a
        // valve that overshot gets a shorter step back, with command 2.
        const uint32_t ms = regulDriveTime(back, 110, 2000, 1333);
        CHECK(ms < regulDriveTime(back, 110, 2000, 1000));
        CHECK(takeHbridge() == std::vector<C>{C{0, 2, ms, 0, back}, C{1, 0, 0, 0, 0}});
    }
    SUBCASE("inside the dead band nothing is driven and the target is shown")
    {
        setItem(DS_RUN_COUNT_270, 1995);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    }
}

TEST_CASE("the wait for a step runs out inside the dead band: the next excursion gets its step at once")
{
    Regulation regulation;
    drivingWithFloor();
    setItem(DS_REG_VALVE_TIME, 10);
    setItem(DS_RUN_COUNT_270, 2000);
    startRegulating();
    setItem(DS_RUN_COUNT_270, 1880);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(takeHbridge() == std::vector<C>{C{0, 1, 240, 0, 492}, C{1, 0, 0, 0, 0}});
    // The step shows in full, and the flow stays inside the band for 2 s.
    setItem(DS_RUN_COUNT_270, 2000);
    // Twenty 100 ms ticks at exactly the wanted flow keep command 2 at duty 0, as the closed-loop
    // case with flow 2000 does, and outlast the step's wait.
    for (int tick = 0; tick < 20; ++tick) {
        CAPTURE(tick);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 2, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    }
    // A dip: the valve moved as its figures say, so it gets about the same step.
    setItem(DS_RUN_COUNT_270, 1880);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    const std::vector<C> calls = takeHbridge();
    REQUIRE(calls.size() == 2);
    CHECK(std::get<1>(calls[0]) == 1);
    CHECK(std::get<4>(calls[0]) == 492);
    // The step must land within 5 ms of the first 240 ms step, since the valve moved as its
    // figures predicted.
    CHECK(std::get<2>(calls[0]) >= 235);
    CHECK(std::get<2>(calls[0]) <= 245);
}

TEST_CASE("a drive near the target is let show in the measured flow before the step that follows it")
{
    Regulation regulation;
    drivingWithFloor();
    setItem(DS_REG_VALVE_TIME, 10);
    setItem(DS_RUN_COUNT_270, 2000);
    startRegulating();
    // 300 short: three ticks at the error's duty (565) move 174, so it drives on.
    setItem(DS_RUN_COUNT_270, 1700);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    // An error of 300 gets a continuous drive at duty 565, not a timed step.
    CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 565}, C{1, 0, 0, 0, 0}});
    // 130 short: a step would be due, but the drive so far has two ticks still
    // to show; the regulation stands for them.
    setItem(DS_RUN_COUNT_270, 1870);
    for (int tick = 0; tick < 2; ++tick) {
        CAPTURE(tick);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    }

    SUBCASE("the drive carried the flow into the band: nothing more")
    {
        setItem(DS_RUN_COUNT_270, 1960);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    }
    SUBCASE("what is left then gets one step")
    {
        regulHandleEvent(EV_REGULATION_TICK, 0);
        const std::vector<C> calls = takeHbridge();
        REQUIRE(calls.size() == 2);
        CHECK(std::get<1>(calls[0]) == 1);
        CHECK(std::get<2>(calls[0]) >= REG_MIN_PULSE_MS);
        // The step stays between the shortest allowed pulse and one tick plus the measurement lag
        // in ticks.
        CHECK(std::get<2>(calls[0]) <= REG_TICK_MS * (1 + REG_MEASURE_LAG_TICKS));
    }
}

TEST_CASE("pressure limits without a nozzle reference: the valve is moved at the minimum duty")
{
    Regulation regulation;
    drivingWithFloor();
    startRegulating();
    setItem(DS_CROP_SPRAYER_MODE, 1);
    setItem(DS_PRESSURE_SENSOR_PRESENT, 1);
    setItem(DS_MIN_REG_PRESSURE, 200);
    setItem(DS_MAX_REG_PRESSURE, 500);
    setItem(DS_RUN_COUNT_270, 1000);
    nozinfoInit(1);
    nozpresetInit(1);
    setItem(DS_CURRENT_TIP_PRESET, 0);
    // The unlimited expectation is built from the same maths functions as the code under test. The
    // REQUIRE that its duty differs from 484 is what lets a 484 drive below show that a pressure
    // limit took over.
    const uint32_t target = regulBoostedTarget();
    REQUIRE(target > 0);
    // Without a limit the flow error against the target's flow decides.
    const uint32_t wanted = flowFromRate(target, 200, 1000);
    const uint32_t error = wanted > 1000 ? wanted - 1000 : 1000 - wanted;
    const std::vector<C> unlimited = {C{0, wanted > 1000 ? 1u : 2u, 0, 0, regulDutyFromError(error, wanted)},
                                      C{1, 0, 0, 0, 0}};
    REQUIRE(std::get<4>(unlimited[0]) != 484);

    SUBCASE("above the maximum pressure with the rate below the target: down, and no low-rate alarm")
    {
        setItem(DS_LIVE_PRESSURE, 600);
        // A rate of 0, below the target, would ask for more flow, yet the maximum pressure drives
        // the valve down.
        setItem(DS_REG_RUNTIME_240, 0);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 2, 0, 0, 484}, C{1, 0, 0, 0, 0}});
        CHECK(alarmIsActive(SPRAY_MAX_REG_PRESS) == 1);
        CHECK(alarmIsActive(SPRAY_ACT_RATE_TOO_LOW) == 0);
        CHECK(timerActiveInterval(EV_REG_ALARM_DELAY) == 5000);
    }
    SUBCASE("below the minimum pressure with the rate above the target: up, not while the pressure reading fails")
    {
        setItem(DS_LIVE_PRESSURE, 100);
        // A rate above the target would ask for less flow, yet the minimum pressure drives the
        // valve up.
        setItem(DS_REG_RUNTIME_240, target * 2 + 10);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 484}, C{1, 0, 0, 0, 0}});
        CHECK(alarmIsActive(SPRAY_MIN_REG_PRESS) == 1);
        CHECK(alarmIsActive(SPRAY_ACT_RATE_TOO_HIGH) == 0);
        alarmEnable(SPRAY_LIQ_ADC_PRESS_LOW, 1);
        // While the pressure ADC alarm is active the channel keeps command 1 at duty 0, so the
        // valve is not driven on a failed reading.
        alarmRaise(SPRAY_LIQ_ADC_PRESS_LOW);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 0}, C{1, 0, 0, 0, 0}});
        alarmClear(SPRAY_LIQ_ADC_PRESS_LOW);
        // A liquid other than water is not limited at the minimum pressure.
        setItem(DS_DENSITY_FACTOR, 1200);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == unlimited);
        setItem(DS_DENSITY_FACTOR, 1000);
    }
    SUBCASE("inside the pressure window the flow error decides")
    {
        setItem(DS_LIVE_PRESSURE, 300);
        setItem(DS_REG_RUNTIME_240, 0);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == unlimited);
        CHECK(alarmIsActive(SPRAY_MAX_REG_PRESS) == 0);
    }
    // Called with 0 after every subcase, once the subcase's checks are done.
    regulPressureLimitAlarm(0);
}

TEST_CASE("after spraying stops: off at once, anticipation after 5 s, parking after 300 s and 600 s")
{
    Regulation regulation;
    drivingWithFloor();
    startRegulating();

    setItem(DS_SPRAYING_ACTIVE, 0);
    regulHandleEvent(EV_SPRAYING_CHANGED, 0);
    CHECK(takeHbridge() == std::vector<C>{C{0, 0, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    CHECK(regulGetState() == REG_STOP_DELAY);
    CHECK(timerActiveInterval(EV_REG_STATE_TIMER) == 5000);

    // A tick during the stop delay records no H-bridge call at all.
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(takeHbridge().empty());
    regulHandleEvent(EV_REG_STATE_TIMER, 0);
    CHECK(regulGetState() == REG_ANTICIPATE);
    CHECK(timerActiveInterval(EV_REG_STATE_TIMER) == 300000);
    regulHandleEvent(EV_REGULATION_TICK, 0);  // no average speed known: no pre-set pulse
    CHECK(takeHbridge().empty());

    regulHandleEvent(EV_REG_STATE_TIMER, 0);
    CHECK(regulGetState() == REG_PARK_CLOSE);
    CHECK(timerActiveInterval(EV_REG_STATE_TIMER) == 600000);
    CHECK(takeHbridge() == std::vector<C>{C{0, 0, 0, 0, 0}, C{1, 0, 0, 0, 0}});
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(takeHbridge().empty());

    // Closed for the full travel time (6 s), then opened to the default position (40 %).
    regulHandleEvent(EV_REG_STATE_TIMER, 0);
    // Closing runs the full valve time of 6000 ms at full duty. The state timer is armed for 10 ms
    // longer than the pulse.
    CHECK(takeHbridge() == std::vector<C>{C{0, 2, 6000, 0, 968}});
    CHECK(timerActiveInterval(EV_REG_STATE_TIMER) == 6010);
    CHECK(regulGetState() == REG_PARK_OPEN);
    regulHandleEvent(EV_REG_STATE_TIMER, 0);
    // Opening lasts 40 % of the 6000 ms travel, 2400 ms.
    CHECK(takeHbridge() == std::vector<C>{C{0, 1, 2400, 0, 968}});
    CHECK(regulGetState() == REG_PARKED);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(regulGetState() == REG_PARKED);

    setItem(DS_SPRAYING_ACTIVE, 1);
    regulHandleEvent(EV_SPRAYING_CHANGED, 1);
    CHECK(regulGetState() == REG_WAIT_START);
}

TEST_CASE("spraying again interrupts every waiting state")
{
    Regulation regulation;
    drivingWithFloor();
    startRegulating();
    setItem(DS_SPRAYING_ACTIVE, 0);
    regulHandleEvent(EV_SPRAYING_CHANGED, 0);
    // Fired state timers after the stop: 0 stays in STOP_DELAY, 1 reaches ANTICIPATE and 2 reach
    // PARK_CLOSE.
    const uint32_t timersToState[] = {0, 1, 2};  // STOP_DELAY, ANTICIPATE, PARK_CLOSE
    for (uint32_t timers : timersToState) {
        CAPTURE(timers);
        startRegulating();
        setItem(DS_SPRAYING_ACTIVE, 0);
        regulHandleEvent(EV_SPRAYING_CHANGED, 0);
        for (uint32_t i = 0; i < timers; ++i)
            regulHandleEvent(EV_REG_STATE_TIMER, 0);
        CHECK(regulGetState() != REG_WAIT_START);
        setItem(DS_SPRAYING_ACTIVE, 1);
        // Only the store item is set here and no EV_SPRAYING_CHANGED is sent, so the tick alone
        // has to notice spraying and return to REG_WAIT_START.
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(regulGetState() == REG_WAIT_START);
    }
}

TEST_CASE("idle pressure after spraying stops")
{
    Regulation regulation;
    drivingWithFloor();
    startRegulating();
    setItem(DS_IDLE_PRESSURE, 300);
    setItem(DS_SPRAYING_ACTIVE, 0);
    regulHandleEvent(EV_SPRAYING_CHANGED, 0);
    // With an idle pressure set, the stop leads to REG_IDLE_PRESSURE instead of STOP_DELAY.
    CHECK(regulGetState() == REG_IDLE_PRESSURE);
    setItem(DS_RUN_FLAG_327, 1);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(regulGetState() == REG_PARK_CLOSE);
    // The flag moves the state on to parking at once, with a 10 ms timer instead of the long
    // waits.
    CHECK(timerActiveInterval(EV_REG_STATE_TIMER) == 10);
    setItem(DS_RUN_FLAG_327, 0);
}

TEST_CASE("manual regulation follows the manual bits; clearing bit 0 returns to automatic")
{
    Regulation regulation;
    setItem(DS_MANUAL_REG_SPEED, 1000);
    // Bit 0 selects manual. Bits 2 and 4 give channel 0 commands 1 and 2, and bits 8 and 16 give
    // channel 1 commands 1 and 2. A speed of 1000 is driven at 968, full duty.
    setItem(DS_MANUAL_PRESSURE_BITS, 1 | 2 | 16);
    regulHandleEvent(EV_MANUAL_REG_CHANGED, 0);
    CHECK(getItem(DS_AUTOMATIC_REGULATION) == 0);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(regulGetState() == REG_MANUAL);
    CHECK(takeHbridge() == std::vector<C>{C{0, 1, 0, 0, 968}, C{1, 2, 0, 0, 968}});

    setItem(DS_MANUAL_REG_SPEED, 300);
    setItem(DS_MANUAL_PRESSURE_BITS, 1 | 4 | 8);
    regulHandleEvent(EV_MANUAL_REG_CHANGED, 0);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(takeHbridge() == std::vector<C>{C{0, 2, 0, 0, 300}, C{1, 1, 0, 0, 300}});

    setItem(DS_MANUAL_PRESSURE_BITS, 0);
    regulHandleEvent(EV_MANUAL_REG_CHANGED, 0);
    CHECK(getItem(DS_AUTOMATIC_REGULATION) == 1);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(regulGetState() == REG_WAIT_START);

    // Switching to automatic left the manual directions as they were: manual
    // regulation chosen without the bits drives with them.
    setItem(DS_AUTOMATIC_REGULATION, 0);
    // Drops whatever switching back to manual recorded, so the next check sees only the tick's
    // calls.
    takeHbridge();
    regulHandleEvent(EV_REGULATION_TICK, 0);
    CHECK(regulGetState() == REG_MANUAL);
    CHECK(takeHbridge() == std::vector<C>{C{0, 2, 0, 0, 300}, C{1, 1, 0, 0, 300}});

    // Manual bits without a direction bit: both channels stand still.
    setItem(DS_MANUAL_PRESSURE_BITS, 1);
    regulHandleEvent(EV_MANUAL_REG_CHANGED, 0);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    // With only bit 0 set, both channels get command 0 but still carry the manual duty of 300.
    CHECK(takeHbridge() == std::vector<C>{C{0, 0, 0, 0, 300}, C{1, 0, 0, 0, 300}});
    setItem(DS_MANUAL_PRESSURE_BITS, 0);
    regulHandleEvent(EV_MANUAL_REG_CHANGED, 0);
}

TEST_CASE("the default-position command pulses the valve open for its share of the travel time")
{
    Regulation regulation;
    regulHandleEvent(EV_REG_DEFAULT_POSITION, 0);
    CHECK(takeHbridge().front() == C{0, 1, 2400, 0, 968});
}

TEST_CASE("pressure-limit alarms hold 5 s after the last limitation")
{
    Regulation regulation;
    regulEnableAlarms(1, 1);
    regulPressureLimitAlarm(SPRAY_MIN_REG_PRESS);
    CHECK(alarmIsActive(SPRAY_MIN_REG_PRESS) == 1);
    CHECK(timerActiveInterval(EV_REG_ALARM_DELAY) == 5000);
    // Raising the maximum-pressure alarm clears the minimum one, so at most one of the two stays
    // active.
    regulPressureLimitAlarm(SPRAY_MAX_REG_PRESS);
    CHECK(alarmIsActive(SPRAY_MIN_REG_PRESS) == 0);
    CHECK(alarmIsActive(SPRAY_MAX_REG_PRESS) == 1);
    // The alarm-delay event ends the hold and clears both alarms.
    regulHandleEvent(EV_REG_ALARM_DELAY, 0);
    CHECK(alarmIsActive(SPRAY_MAX_REG_PRESS) == 0);
    CHECK(alarmIsActive(SPRAY_MIN_REG_PRESS) == 0);
}

TEST_CASE("alarm enabling: sensor alarms with on, regulating alarms only while regulating")
{
    Regulation regulation;
    // The first argument enables the sensor alarms and the second the regulating ones.
    regulEnableAlarms(1, 0);
    CHECK(alarmIsEnabled(SPRAY_NO_FLOW_PULSES) == 1);
    CHECK(alarmIsEnabled(SPRAY_TANK_ALMOST_EMPTY) == 1);
    CHECK(alarmIsEnabled(SPRAY_LOW_FLOW) == 0);
    CHECK(alarmIsEnabled(SPRAY_NO_WHEEL_PULSES) == 0);
    regulEnableAlarms(1, 1);
    // The loop walks the numeric ids from SPRAY_ACT_RATE_TOO_LOW to SPRAY_AIR_PRESS_TOO_LOW, so
    // every id between them is expected to be enabled.
    for (uint32_t id = SPRAY_ACT_RATE_TOO_LOW; id <= SPRAY_AIR_PRESS_TOO_LOW; ++id)
        CHECK(alarmIsEnabled(id) == 1);
    CHECK(alarmIsEnabled(SPRAY_LIQ_PRESS_TOO_LOW) == 1);
    CHECK(alarmIsEnabled(SPRAY_AIR_PRESS_TOO_HIGH) == 0);
    CHECK(alarmIsEnabled(SPRAY_LIQ_PRESS_TOO_HIGH) == 0);
    regulEnableAlarms(0, 1);
    CHECK(alarmIsEnabled(SPRAY_NO_FLOW_PULSES) == 0);
    CHECK(alarmIsEnabled(SPRAY_LOW_FLOW) == 0);
}

TEST_CASE("low-flow alarm keeps its state between 10 and 11 times the limit")
{
    Regulation regulation;
    drivingWithFloor();
    startRegulating();
    setItem(DS_CORE_FLAG_121, 0);
    setItem(DS_LOW_FLOW_LIMIT, 100);
    struct Case {
        uint32_t flow, active;
    };
    // With a limit of 100 the alarm is raised below 1000 and cleared above 1100. The cases 1050,
    // 1100 and 1000 show that between these bounds the previous state is kept.
    for (const Case c : {Case{999, 1}, Case{1050, 1}, Case{1100, 1}, Case{1101, 0}, Case{1000, 0}, Case{999, 1}}) {
        CAPTURE(c.flow);
        setItem(DS_RUN_COUNT_268, c.flow);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(alarmIsActive(SPRAY_LOW_FLOW) == c.active);
    }
}

TEST_CASE("air-pressure targets follow the liquid pressure along the table row")
{
    Regulation regulation;
    setItem(DS_CORE_MODE_28, 0);
    setItem(DS_CORE_MODE_29, 7);
    struct Case {
        uint32_t liquid, air;
    };
    // This row holds 100 up to a liquid pressure of 150 and 150 from 250 upward, and rises in
    // between: 175 gives 115, 200 gives 130 and 249 gives 149.
    for (const Case c : {Case{0, 100}, Case{149, 100}, Case{150, 100}, Case{175, 115}, Case{200, 130}, Case{249, 149},
                         Case{250, 150}, Case{400, 150}}) {
        CAPTURE(c.liquid);
        CHECK(regulAirTarget(c.liquid) == c.air);
    }
    setItem(DS_CORE_MODE_28, 1);
    setItem(DS_CORE_MODE_29, 4);
    CHECK(regulAirTarget(200) == 65);  // 50 + 30 x 50 / 100
}

TEST_CASE("air-pressure channel: direction, dead band, gain and its alarms")
{
    Regulation regulation;
    regulEnableAlarms(1, 1);
    setItem(DS_CORE_MODE_28, 0);
    setItem(DS_CORE_MODE_29, 7);
    setItem(DS_SENSOR2_SPAN, 1000);
    setItem(DS_REG_SETTING_64, 10);
    setItem(DS_LIVE_PRESSURE, 200);  // air target 130
    struct Case {
        uint32_t air, dir, duty;
    };
    // rel = per mille of the target; duty = rel x 968 x 10 / 10000.
    for (const Case c : {Case{100, 1, 223}, Case{128, 0, 0}, Case{160, 2, 223}, Case{0, 1, 968}}) {
        CAPTURE(c.air);
        setItem(DS_RUN_VALUE_252, c.air);
        uint32_t dir = 9, duty = 9;
        regulAirPressureControl(&dir, &duty);
        CHECK(dir == c.dir);
        CHECK(duty == c.duty);
        CHECK(alarmIsActive(SPRAY_AIR_PRESS_TOO_LOW) == (c.dir == 1 ? 1u : 0u));
    }
    SUBCASE("the sensor span caps the target")
    {
        // A span of 100 caps the target of 130 at 100, so an air reading of 100 is on target and
        // the direction is 0.
        setItem(DS_SENSOR2_SPAN, 100);
        setItem(DS_RUN_VALUE_252, 100);
        uint32_t dir = 9, duty = 9;
        regulAirPressureControl(&dir, &duty);
        CHECK(dir == 0);
    }
    SUBCASE("liquid pressure beyond the row raises the liquid alarms")
    {
        // A liquid pressure of 100 lies below the start of the row at 150.
        setItem(DS_LIVE_PRESSURE, 100);
        uint32_t dir, duty;
        regulAirPressureControl(&dir, &duty);
        CHECK(alarmIsActive(SPRAY_LIQ_PRESS_TOO_LOW) == 1);
        setItem(DS_LIVE_PRESSURE, 200);
        regulAirPressureControl(&dir, &duty);
        CHECK(alarmIsActive(SPRAY_LIQ_PRESS_TOO_LOW) == 0);
    }
    SUBCASE("an air pressure far above a small target drives down at full duty")
    {
        setItem(DS_CORE_MODE_29, 4);
        setItem(DS_LIVE_PRESSURE, 100);  // air target 30
        setItem(DS_REG_SETTING_64, 100);
        // Up to 65535, the largest value tried, the duty stays at 968 in direction 2.
        for (const uint32_t air : {1362u, 5000u, 65535u}) {
            CAPTURE(air);
            setItem(DS_RUN_VALUE_252, air);
            uint32_t dir = 9, duty = 9;
            regulAirPressureControl(&dir, &duty);
            CHECK(dir == 2);
            CHECK(duty == 968);
        }
    }
    SUBCASE("no row selected: the channel stays off and no air alarm is raised")
    {
        alarmClear(SPRAY_AIR_PRESS_TOO_LOW);
        alarmClear(SPRAY_AIR_PRESS_TOO_HIGH);
        setItem(DS_RUN_VALUE_252, 0);
        // Each of these pairs selects no row, so the channel stays off and regulAirTarget returns
        // 0.
        for (const auto& sel : {std::pair<uint32_t, uint32_t>{0, 2}, {2, 7}, {0, 8}, {0, 3}}) {
            setItem(DS_CORE_MODE_28, sel.first);
            setItem(DS_CORE_MODE_29, sel.second);
            uint32_t dir = 9, duty = 9;
            regulAirPressureControl(&dir, &duty);
            CHECK(dir == 0);
            CHECK(duty == 0);
            CHECK(regulAirTarget(150) == 0);
        }
        CHECK(alarmIsActive(SPRAY_AIR_PRESS_TOO_LOW) == 0);
        CHECK(alarmIsActive(SPRAY_AIR_PRESS_TOO_HIGH) == 0);
    }
}

TEST_CASE("average speed of the last spraying period")
{
    Regulation regulation;
    setTrip(14, 1000);
    setTrip(20, 500);
    regulSprayingChanged(1);
    setTrip(14, 1500);  // 500 m
    setTrip(20, 680);   // in 180 s
    regulSprayingChanged(0);
    // 500 m in 180 s is 2.78 m/s, which is 10 km/h and is stored as 1000.
    CHECK(regulAverageSpeed() == 1000);

    struct Case {
        int32_t metres, seconds;
        uint16_t expected;
    };
    // Too short, or no distance: unchanged; beyond 99.99 km/h: unknown.
    for (const Case c :
         {Case{500, 20, 1000}, Case{0, 100, 1000}, Case{-5, 100, 1000}, Case{100000, 30, 0}, Case{100, 36, 1000}}) {
        CAPTURE(c.metres);
        CAPTURE(c.seconds);
        // Each period starts from trips 14 and 20 at 1500 and 680 and sets them back afterwards,
        // so every case measures from the same base.
        regulSprayingChanged(1);
        setTrip(14, 1500 + c.metres);
        setTrip(20, 680 + c.seconds);
        regulSprayingChanged(0);
        CHECK(regulAverageSpeed() == c.expected);
        setTrip(14, 1500);
        setTrip(20, 680);
    }
}

TEST_CASE("anticipation: one pre-set pulse toward the flow the last speed needs")
{
    Regulation regulation;
    drivingWithFloor();
    setItem(DS_TIP_SPACING, 500);
    cfgdtSetSectionTips(1, 10);
    cfgdtSetSectionTips(2, 10);
    setItem(DS_NUMBER_OF_SECTIONS, 2);
    // Bits 1 and 2 open sections 1 and 2, the two sections given 10 tips each.
    const uint16_t open[7] = {0x06, 0, 0, 0, 0, 0, 0};
    REQUIRE(datastoreSetData(DS_SECTION_STATE_BLOCK, open) == DS_OK);
    const uint32_t boomWidth = cfgdtSumSectionWidth(open);
    REQUIRE(boomWidth != 0);
    setItem(DS_REG_SETTING_43, 50);

    // 500 m in 180 s of spraying at a measured flow of 20 l/min.
    setTrip(14, 0);
    setTrip(20, 0);
    startRegulating();
    setItem(DS_RUN_COUNT_270, 2000);
    regulHandleEvent(EV_REGULATION_TICK, 0);
    setTrip(14, 500);
    setTrip(20, 180);
    setItem(DS_SPRAYING_ACTIVE, 0);
    regulHandleEvent(EV_SPRAYING_CHANGED, 0);
    REQUIRE(regulAverageSpeed() == 1000);
    // Firing the state timer moves the stopped regulation into anticipation, now with a known
    // average speed of 1000.
    regulHandleEvent(EV_REG_STATE_TIMER, 0);
    REQUIRE(regulGetState() == REG_ANTICIPATE);
    takeHbridge();

    const uint32_t need = flowFromRate(regulBoostedTarget(), 1000, boomWidth);
    REQUIRE(need != 2000);
    const uint32_t dir = need > 2000 ? 1 : 2;
    const uint32_t diff = need > 2000 ? need - 2000 : 2000 - need;
    SUBCASE("the pulse width follows the flow change, the valve time and the gain")
    {
        // Pulse width in ms: the flow change × valve time 60 × gain 50 / (capacity 10 × 100). A
        // change of 100 gives 100 × 3000 / 1000 = 300 ms.
        const uint32_t width = diff * (60 * 50) / (10 * 100);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, dir, width, 0, 968}});
        CHECK(regulGetState() == REG_ANTICIPATE_PULSE);
        CHECK(timerActiveInterval(EV_REG_PULSE_DONE) == static_cast<int>(width + 10));
        regulHandleEvent(EV_REG_PULSE_DONE, 0);
        CHECK(regulGetState() == REG_ANTICIPATE);
        // The valve now stands where the speed needs it: no second pulse.
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge().empty());
        CHECK(regulGetState() == REG_ANTICIPATE);
    }
    SUBCASE("a change far beyond the valve's capacity gets the longest pulse, not a wrapped one")
    {
        setItem(DS_REG_VALVE_CAPACITY, 1);
        setItem(DS_REG_VALVE_TIME, 600);
        setItem(DS_REG_SETTING_43, 100);
        // The REQUIRE makes sure that the change × 600 exceeds 65535, so the pulse is expected to
        // stop at 65535 rather than wrap round.
        REQUIRE(diff * 600 > 65535);
        regulHandleEvent(EV_REGULATION_TICK, 0);
        CHECK(takeHbridge() == std::vector<C>{C{0, dir, 65535, 0, 968}});
    }
}
