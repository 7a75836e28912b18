/*
 * Drives the sprayer's process cycle one call at a time and checks what it leaves in the data
 * store, the alarms and the events: pressure scaling, process alarms, spray state, section and
 * fill-valve outputs, tank content, the volume, distance and area counters, speed sources
 * including CAN speed, and the change callbacks. The Cycle fixture resets the cycle and alarms,
 * clears sensors and modes, enables the process alarms and drains the events, so each test starts
 * with no sensor fitted. Tests set items or pulse counters, run a pass, then check. Most switch to
 * the manual clock and advance it by hand so time-based integration is exact; Cycle's destructor
 * goes back to the real clock. meterTick feeds a flow meter in the order the platform tick uses.
 */
#include "alarm.h"
#include "alarmdefs.h"
#include "cfgdt_if.h"
#include "clock.h"
#include "cycle_env.h"
#include "eventids.h"
#include "io_if.h"
#include "nozpreset.h"
#include "processcycle.h"
#include "processsettings.h"
#include "processstate.h"
#include "pulsinput.h"
#include "pulsupdt.h"
#include "sectrix.h"
#include "filelogger.h"
#include "test_capture.h"
#include "test_wait.h"
#include "threadfunc.h"

#include <doctest/doctest.h>

#include <cstring>
#include <filesystem>

namespace {

using Events = std::vector<std::pair<uint32_t, uint32_t>>;

// The board, the alarms and a cycle as at power-up; no sensor fitted.
struct Cycle {
    // Every test builds a fresh Cycle, so store items set by an earlier test are put back to these
    // values here.
    Cycle()
    {
        cycleenv::workDir();
        // The board is started once per process, whatever io_ifInit returns.
        static const bool ioStarted = io_ifInit() != 0 || true;
        (void)ioStarted;
        processInitAlarms();
        processCycleReset();
        const std::pair<uint32_t, uint32_t> settings[] = {
            {DS_PRESSURE_SENSOR_PRESENT, 0},
            {DS_FLOW_SENSOR_PRESENT, 0},
            {DS_TANK_SENSOR_PRESENT, 0},
            {DS_FILL_FLOW_SENSOR_PRESENT, 0},
            {DS_SPRAYING_ACTIVE, 0},
            {DS_MASTER_SWITCH, 0},
            {DS_DENSITY_FACTOR, 1000},
            {DS_SPEED_SOURCE, 3},
            {DS_SPEED_CAL_NUMBER, 0},
            {DS_AUTOMATIC_REGULATION, 0},
            {DS_CORE_FLAG_18, 0},
            {DS_SECTION_VALVE_BEHAVIOR, 0},
            {DS_STATUS_BITS, 0},
            {DS_REGULATION_MODE, 0},
            {DS_AUTO_FILLING_ENABLED, 0},
            {DS_FILLING_ACTIVE, 0},
        };
        for (const auto& s : settings)
            setItem(s.first, s.second);
        // These alarms are enabled so alarmIsActive follows their conditions; a disabled alarm
        // stays inactive, as the CAN loss test with its alarm off shows.
        for (uint32_t id : {SPRAY_NO_FLOW_PULSES, SPRAY_LIQ_ADC_PRESS_LOW, SPRAY_DENSITY_NOT_1, SPRAY_BELOW_MIN_SPEED,
                            SPRAY_WORKING_PRESS_BASED, SPRAY_TANK_ALMOST_EMPTY, CAN_SPEED_LOST})
            alarmEnable(id, 1);
        // A stop-delay timer left running by an earlier test is stopped, and the queue drained, so
        // each test sees only the events it causes.
        timerStop(EV_OWNER_PROCEDURE, EV_SPRAY_STOP_DELAY);
        takeEvents();
    }
    ~Cycle()
    {
        // The timer is stopped again so it cannot fire into the next test; clockUseReal ends the
        // manual clock that many tests start.
        timerStop(EV_OWNER_PROCEDURE, EV_SPRAY_STOP_DELAY);
        clockUseReal();
    }
};

void setBlock(uint32_t id, uint16_t word0)
{
    // Section blocks are seven 16-bit words; only the first is set and the others are cleared.
    const uint16_t block[7] = {word0, 0, 0, 0, 0, 0, 0};
    REQUIRE(datastoreSetData(id, block) == DS_OK);
}

// The events of these ids among those posted since the last take (the store's
// change events and the board's inputs come along too).
Events takeOnly(std::initializer_list<uint32_t> ids)
{
    Events only;
    // Every event since the last take is drained, also those not kept, so the next take starts
    // fresh.
    for (const auto& e : takeEvents()) {
        for (uint32_t id : ids)
            if (e.first == id)
                only.push_back(e);
    }
    return only;
}

Events takeSectionValves()
{
    return takeOnly({EV_SECTION_VALVES});
}

Events takeFillValve()
{
    return takeOnly({EV_FILL_VALVE_OPEN, EV_FILL_VALVE_CLOSE});
}

void passes(int count)
{
    for (int i = 0; i < count; ++i)
        processMeasurementStep();
}

}  // namespace

TEST_CASE("pressure from the sensor: zero point, full scale and the low-reading alarm")
{
    // Zero point 100 and maximum 1000 give 923 raw steps for 1000 units above the zero point.
    Cycle cycle;
    setItem(DS_PRESSURE_SENSOR_PRESENT, 1);
    setItem(DS_PRESSURE_SENSOR_ZERO, 100);
    setItem(DS_PRESSURE_SENSOR_MAX, 1000);
    struct Case {
        uint32_t raw, pressure, lowAlarm;
    };
    // round((raw - zero) x max / (1023 - zero)); raw + 20 below the zero point is a broken sensor.
    for (const Case c : {Case{100, 0, 0}, Case{1023, 1000, 0}, Case{561, 499, 0}, Case{562, 501, 0}, Case{80, 0, 0},
                         Case{79, 0, 1}, Case{0, 0, 1}, Case{120, 22, 0}}) {
        // Traced: 561 gives 461 x 1000 / 923 = 499.46, so 499; 562 gives 500.54, so 501; 120 gives
        // 21.7, so 22; a raw value below the zero point reads 0; 80 is exactly 20 below and raises
        // no alarm, 79 does.
        CAPTURE(c.raw);
        setItem(DS_LIVE_PRESSURE_RAW, c.raw);
        passes(3);  // through the raw reading's filter
        CHECK(getItem(DS_LIVE_PRESSURE) == c.pressure);
        CHECK(alarmIsActive(SPRAY_LIQ_ADC_PRESS_LOW) == c.lowAlarm);
    }
}

TEST_CASE("process alarms follow their conditions on every pass")
{
    Cycle cycle;
    SUBCASE("density other than 1.000")
    {
        // Any factor other than 1000 raises the alarm on the very next pass, and 1000 clears it on
        // the next.
        setItem(DS_DENSITY_FACTOR, 1001);
        passes(1);
        CHECK(alarmIsActive(SPRAY_DENSITY_NOT_1) == 1);
        setItem(DS_DENSITY_FACTOR, 1000);
        passes(1);
        CHECK(alarmIsActive(SPRAY_DENSITY_NOT_1) == 0);
    }
    SUBCASE("below the minimum speed only with the master on")
    {
        // With the speed at 0 the alarm depends only on the master switch.
        setItem(DS_MIN_SPEED, 3);  // 3 km/h
        passes(1);
        CHECK(alarmIsActive(SPRAY_BELOW_MIN_SPEED) == 0);
        setItem(DS_MASTER_SWITCH, 1);
        passes(1);
        CHECK(alarmIsActive(SPRAY_BELOW_MIN_SPEED) == 1);
        setItem(DS_MASTER_SWITCH, 0);
        passes(1);
        CHECK(alarmIsActive(SPRAY_BELOW_MIN_SPEED) == 0);
    }
    SUBCASE("no flow pulses with a flow sensor regulating")
    {
        // A flow sensor with regulation mode 1 and no pulses counted raises the alarm; leaving
        // mode 1 clears it.
        setItem(DS_FLOW_SENSOR_PRESENT, 1);
        setItem(DS_REGULATION_MODE, 1);
        passes(1);
        CHECK(getItem(DS_RUN_COUNT_268) == 0);
        CHECK(alarmIsActive(SPRAY_NO_FLOW_PULSES) == 1);
        setItem(DS_REGULATION_MODE, 0);
        passes(1);
        CHECK(alarmIsActive(SPRAY_NO_FLOW_PULSES) == 0);
    }
    SUBCASE("tank almost empty")
    {
        setItem(DS_ALARM_MIN_TANK_CONTENT, 50);
        // Counter 8 holds the tank content: 49 is below the limit of 50 and raises the alarm, 50
        // is not and clears it.
        pulsSetCounterMode(8, 49, 0);
        passes(1);
        CHECK(getItem(DS_ACTUAL_CONTENT) == 49);
        CHECK(alarmIsActive(SPRAY_TANK_ALMOST_EMPTY) == 1);
        pulsSetCounterMode(8, 50, 0);
        passes(1);
        CHECK(alarmIsActive(SPRAY_TANK_ALMOST_EMPTY) == 0);
    }
}

TEST_CASE("spray state in manual regulation: the master switch alone; changes are posted once")
{
    Cycle cycle;
    // 5 s of delay becomes the 5000 ms timer interval checked below.
    setItem(DS_SPRAY_STOP_DELAY_S, 5);
    setItem(DS_MASTER_SWITCH, 1);
    processUpdateSprayState(0);
    CHECK(getItem(DS_SPRAYING_ACTIVE) == 1);
    Events events = takeEvents();
    CHECK(posted(events, EV_SPRAYING_CHANGED, 1));
    CHECK(posted(events, EV_MASTER_VALVE, 1));
    // -1 means the timer is not running: switching on starts no delay.
    CHECK(timerActiveInterval(EV_SPRAY_STOP_DELAY) == -1);

    processUpdateSprayState(0);
    events = takeEvents();
    CHECK_FALSE(postedId(events, EV_SPRAYING_CHANGED));
    // Argument 1 posts both events again though nothing changed; with 0 an unchanged state posts
    // nothing.
    processUpdateSprayState(1);
    events = takeEvents();
    CHECK(posted(events, EV_SPRAYING_CHANGED, 1));
    CHECK(posted(events, EV_MASTER_VALVE, 1));

    setItem(DS_MASTER_SWITCH, 0);
    processUpdateSprayState(0);
    CHECK(getItem(DS_SPRAYING_ACTIVE) == 0);
    events = takeEvents();
    CHECK(posted(events, EV_SPRAYING_CHANGED, 0));
    CHECK(posted(events, EV_MASTER_VALVE, 0));
    // Switching off starts the stop-delay timer with the configured delay.
    CHECK(timerActiveInterval(EV_SPRAY_STOP_DELAY) == 5000);

    SUBCASE("no stop delay while item 18 is set")
    {
        // With item 18 set, switching off starts no delay timer.
        setItem(DS_CORE_FLAG_18, 1);
        setItem(DS_MASTER_SWITCH, 1);
        processUpdateSprayState(0);
        setItem(DS_MASTER_SWITCH, 0);
        processUpdateSprayState(0);
        CHECK(timerActiveInterval(EV_SPRAY_STOP_DELAY) == -1);
        setItem(DS_CORE_FLAG_18, 0);
    }
}

TEST_CASE("section outputs follow the section block, or hold closed after the stop delay")
{
    Cycle cycle;
    // Block word 0x000E sets section bits 1 to 3.
    setBlock(DS_SECTION_BLOCK_262, 0x000E);
    SUBCASE("plain section valves: mode 3 always")
    {
        // With behaviour 0 each tick posts one event, mode 3 in the top byte and the section bits
        // below, and copies the bits into the state block.
        processUpdateSectionOutputs(EV_PROCESS_TICK);
        CHECK(takeSectionValves() == Events{{EV_SECTION_VALVES, 3u << 24 | 0x0E}});
        uint16_t state[7];
        datastoreGetData(DS_SECTION_STATE_BLOCK, state);
        CHECK(state[0] == 0x0E);
    }
    SUBCASE("section valves that close with spraying")
    {
        // With behaviour 1 and no spraying each tick posts mode 1 and then the bits in two events.
        setItem(DS_SECTION_VALVE_BEHAVIOR, 1);
        processUpdateSectionOutputs(EV_PROCESS_TICK);
        CHECK(takeSectionValves() == Events{{EV_SECTION_VALVES, 1u << 24}, {EV_SECTION_VALVES, 0x0E}});
        // The stop-delay event posts 0, and later ticks keep posting 0 until spraying starts
        // again.
        processUpdateSectionOutputs(EV_SPRAY_STOP_DELAY);
        CHECK(takeSectionValves() == Events{{EV_SECTION_VALVES, 0}});
        processUpdateSectionOutputs(EV_PROCESS_TICK);
        CHECK(takeSectionValves() == Events{{EV_SECTION_VALVES, 0}});
        setItem(DS_SPRAYING_ACTIVE, 1);
        processUpdateSectionOutputs(EV_PROCESS_TICK);
        CHECK(takeSectionValves() == Events{{EV_SECTION_VALVES, 3u << 24 | 0x0E}});
        setItem(DS_SPRAYING_ACTIVE, 0);
        processUpdateSectionOutputs(EV_PROCESS_TICK);
        // Stopping spraying again gives the two-event mode 1 sequence, not 0 at once, since no
        // stop-delay event has come yet.
        CHECK(takeSectionValves() == Events{{EV_SECTION_VALVES, 1u << 24}, {EV_SECTION_VALVES, 0x0E}});
    }
}

TEST_CASE("remote switch inputs are posted on every call with the end sections")
{
    Cycle cycle;
    // Nine sections with state bits 1 and 9 set: the first and the last section are on.
    setItem(DS_NUMBER_OF_SECTIONS, 9);
    setBlock(DS_SECTION_STATE_BLOCK, static_cast<uint16_t>(1u << 1 | 1u << 9));
    // The master argument has one byte per status bit, 0x2000 in the high and 0x4000 in the low
    // byte, each 1 when not spraying and 2 when spraying: both bits while spraying give 0x202,
    // 0x4000 alone while spraying gives 0x002.
    struct Case {
        uint32_t status, spraying, masterArgument;
    };
    for (const Case c : {Case{0x2000 | 0x4000, 0, 0x101}, Case{0x2000 | 0x4000, 1, 0x202}, Case{0x2000, 0, 0x100},
                         Case{0x4000, 1, 0x002}, Case{0, 0, 0}}) {
        CAPTURE(c.status);
        setItem(DS_STATUS_BITS, c.status);
        setItem(DS_SPRAYING_ACTIVE, c.spraying);
        takeEvents();
        processCheckSwitchInputs();
        const Events events = takeEvents();
        CHECK(posted(events, (c.status & 0x2000) ? EV_INPUT_ON : EV_INPUT_OFF, 5));
        CHECK(posted(events, (c.status & 0x4000) ? EV_INPUT_ON : EV_INPUT_OFF, 4));
        // Both inputs and the master inputs are posted on every call, also when nothing changed
        // since the last.
        CHECK(posted(events, EV_MASTER_INPUTS, c.masterArgument));
    }
}

TEST_CASE("fill valve: manual bits, filling without sensors, and the 10 s run-on")
{
    Cycle cycle;
    clockUseManual();
    SUBCASE("status bit 0x40 hands the valve to bit 0x80")
    {
        // With 0x40 set, bit 0x80 opens the valve; every event carries 11.
        setItem(DS_STATUS_BITS, 0x40 | 0x80);
        processUpdateFillValve();
        CHECK(takeFillValve() == Events{{EV_FILL_VALVE_OPEN, 11}});
        // An unchanged state posts nothing.
        processUpdateFillValve();
        CHECK(takeFillValve().empty());
        setItem(DS_STATUS_BITS, 0x40);
        processUpdateFillValve();
        CHECK(takeFillValve() == Events{{EV_FILL_VALVE_CLOSE, 11}});
    }
    SUBCASE("no tank or fill-flow sensor: the valve follows filling")
    {
        setItem(DS_FILLING_ACTIVE, 1);
        processUpdateFillValve();
        CHECK(takeFillValve() == Events{{EV_FILL_VALVE_OPEN, 11}});
        setItem(DS_FILLING_ACTIVE, 0);
        processUpdateFillValve();
        CHECK(takeFillValve() == Events{{EV_FILL_VALVE_CLOSE, 11}});
    }
    SUBCASE("with a sensor and no automatic filling the valve runs on for 10 s")
    {
        // The content sits at the desired content less the offset, and automatic filling stays
        // off.
        setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
        setItem(DS_DESIRED_CONTENT, 1000);
        setItem(DS_AUTO_FILL_OFFSET, 100);
        setItem(DS_ACTUAL_CONTENT, 900);
        setItem(DS_FILLING_ACTIVE, 1);
        processUpdateFillValve();
        CHECK(takeFillValve() == Events{{EV_FILL_VALVE_OPEN, 11}});
        setItem(DS_FILLING_ACTIVE, 0);
        // 9999 ms after filling stops the valve is still open; it closes only at the 10000th.
        clockAdvanceMs(9999);
        processUpdateFillValve();
        CHECK(takeFillValve().empty());
        clockAdvanceMs(1);
        processUpdateFillValve();
        CHECK(takeFillValve() == Events{{EV_FILL_VALVE_CLOSE, 11}});
    }
}

TEST_CASE("tank content without a level sensor, and what it still covers")
{
    Cycle cycle;
    setItem(DS_AUTOMATIC_REGULATION, 0);
    setItem(DS_REG_RUNTIME_240, 2000);  // 200 l/ha
    setItem(DS_RUN_COUNT_274, 20000);   // 20 m
    SUBCASE("counter 8 alone")
    {
        // Without a fill-flow sensor counter 9 is ignored: the content is counter 8 alone.
        pulsSetCounterMode(8, 1500, 0);
        pulsSetCounterMode(9, 300, 0);
        processUpdateTankContent();
        CHECK(getItem(DS_ACTUAL_CONTENT) == 1500);
        CHECK(getItem(DS_RUN_AREA) == 750);       // 7.50 ha
        CHECK(getItem(DS_RUN_DISTANCE) == 3750);  // 7.5 ha over 20 m
    }
    SUBCASE("with a fill-flow sensor counters 8 and 9; a negative sum reads 0 and stops them")
    {
        setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
        pulsSetCounterMode(8, 1500, 0);
        pulsSetCounterMode(9, 300, 0);
        processUpdateTankContent();
        // With a fill-flow sensor the content is counter 8 plus counter 9, 1500 + 300.
        CHECK(getItem(DS_ACTUAL_CONTENT) == 1800);
        pulsSetCounterMode(8, -500, 0);
        pulsSetCounterMode(9, 100, 0);
        processUpdateTankContent();
        // -500 + 100 gives -400, read as 0, and counter 8's trip value is cleared.
        CHECK(getItem(DS_ACTUAL_CONTENT) == 0);
        int32_t value = 1;
        pulsGetTripValueBase(8, &value);
        CHECK(value == 0);
    }
    SUBCASE("no rate or no width: nothing covered, no distance")
    {
        pulsSetCounterMode(8, 1500, 0);
        // A rate of 0 gives no area, and a width of 0 gives no distance.
        setItem(DS_REG_RUNTIME_240, 0);
        processUpdateTankContent();
        CHECK(getItem(DS_RUN_AREA) == 0);
        setItem(DS_REG_RUNTIME_240, 1);
        setItem(DS_RUN_COUNT_274, 0);
        processUpdateTankContent();
        CHECK(getItem(DS_RUN_DISTANCE) == 0);
        setItem(DS_RUN_COUNT_274, 1);
        processUpdateTankContent();
        // With a rate of 1 and a width of 1 the distance is capped at 9999.
        CHECK(getItem(DS_RUN_DISTANCE) == 9999);
    }
}

TEST_CASE("without a trusted meter the volume counter integrates the used flow, also over a long gap")
{
    Cycle cycle;
    clockUseManual();
    setItem(DS_MASTER_SWITCH, 1);
    processUpdateSprayState(0);      // manual regulation: spraying with the master
    setItem(DS_REGULATION_MODE, 0);  // pressure-based: no meter count
    setItem(DS_RUN_COUNT_270, 0);
    processUpdateTankContent();  // the pass time from which the next one counts
    uint32_t before = 0;
    // Counter 5 counts the volume.
    pulsGetCounterParam(5, &before);

    setItem(DS_RUN_COUNT_270, 10000);  // 100 l/min
    clockAdvanceMs(66);
    processUpdateTankContent();  // 660000 of 6000000 per litre: nothing whole yet
    uint32_t value = 0;
    pulsGetCounterParam(5, &value);
    // 100 l/min is 10000; over 66 ms that is 660000, under the 6000000 that make one litre.
    CHECK(value == before);

    // Ten minutes on another page: 6e9, more than 32 bits hold.
    clockAdvanceMs(600000);
    processUpdateTankContent();
    pulsGetCounterParam(5, &value);
    CHECK(value == before + 1000);  // the 0.11 l of the short pass are in the remainder
    setItem(DS_MASTER_SWITCH, 0);
    processUpdateSprayState(0);
}

namespace {
// The running flag of a trip counter.
uint32_t tripRunning(uint32_t trip)
{
    // The trip record is three words; word 2 is the running flag.
    int32_t record[3] = {};
    pulsDsGetTrip(trip, record);
    return static_cast<uint32_t>(record[2]);
}

// Sections 1 and 2 on, ten tips each 500 mm apart.
void twoSectionsOn()
{
    setItem(DS_NUMBER_OF_SECTIONS, 2);
    setItem(DS_TIP_SPACING, 500);
    cfgdtSetSectionTips(1, 10);
    cfgdtSetSectionTips(2, 10);
    // State bits 1 and 2 are sections 1 and 2.
    setBlock(DS_SECTION_STATE_BLOCK, 0x0006);
}

uint32_t counterUnits(uint32_t counter)
{
    // A counter the call cannot read gives 0.
    uint32_t units = 0;
    pulsGetCounterParam(counter, &units);
    return units;
}
}  // namespace

TEST_CASE("while tips spray the trips run and the distance and area of the speed input are folded into their counters")
{
    Cycle cycle;
    clockUseManual();
    twoSectionsOn();
    // The width is summed over the section bits of a seven-word block, here sections 1 and 2.
    const uint32_t width = cfgdtSumSectionWidth(std::vector<uint16_t>{0x0006, 0, 0, 0, 0, 0, 0}.data());
    REQUIRE(width == 10000);  // 20 tips 500 mm apart

    setItem(DS_SPRAYING_ACTIVE, 0);
    passes(1);  // the simulated source's counters taken into use
    // Trips 14 to 22 run only while spraying; here all are stopped.
    for (uint32_t trip = 14; trip <= 22; ++trip) {
        CAPTURE(trip);
        CHECK(tripRunning(trip) == 0);
    }
    CHECK(getItem(DS_REG_RUNTIME_239) == 0);
    CHECK(getItem(DS_RUN_COUNT_274) == 0);

    setItem(DS_SPRAYING_ACTIVE, 1);
    clockAdvanceMs(66);
    passes(1);
    for (uint32_t trip = 14; trip <= 22; ++trip) {
        CAPTURE(trip);
        CHECK(tripRunning(trip) == 1);
    }
    // Spraying sets the count of open tips, 20, and the open width in millimetres.
    CHECK(getItem(DS_REG_RUNTIME_239) == 20);
    CHECK(getItem(DS_RUN_COUNT_274) == width);

    // Each pass the simulated source's second counter moves 5000: d = 500000,
    // five whole units of distance; the area d / 100 x width = 5e7 folds only
    // once the accumulator passes 1e8.
    const uint32_t distance = counterUnits(19);
    const uint32_t area = counterUnits(20);
    // Cumulative area per pass 5e7, 1e8, 1.5e8, then 1e8 after the fold, 1.5e8: one unit at pass 3
    // and one at pass 5.
    const uint32_t expectedArea[] = {0, 0, 1, 1, 2};
    for (uint32_t pass = 1; pass <= 5; ++pass) {
        CAPTURE(pass);
        pulsSetCounterParam(18, counterUnits(18) + 5000);
        clockAdvanceMs(66);
        passes(1);
        CHECK(counterUnits(19) == distance + 5 * pass);
        CHECK(counterUnits(20) == area + expectedArea[pass - 1]);
    }

    // A pass at the same clock reading adds nothing; its ground counts at the next pass.
    pulsSetCounterParam(18, counterUnits(18) + 5000);
    // Without elapsed time the counts stay pending; the next pass with time adds both passes'
    // ground, 10 units.
    passes(1);
    CHECK(counterUnits(19) == distance + 25);
    clockAdvanceMs(66);
    passes(1);
    CHECK(counterUnits(19) == distance + 30);

    setItem(DS_SPRAYING_ACTIVE, 0);
    clockAdvanceMs(66);
    passes(1);
    for (uint32_t trip = 14; trip <= 22; ++trip) {
        CAPTURE(trip);
        CHECK(tripRunning(trip) == 0);
    }
}

TEST_CASE("the first volume pass after the start integrates no flow of the time before it")
{
    // The clock jumps 10 minutes before any volume pass has run.
    Cycle cycle;  // the start, long after the clock's
    clockUseManual();
    clockAdvanceMs(600000);
    setItem(DS_MASTER_SWITCH, 1);
    processUpdateSprayState(0);
    setItem(DS_REGULATION_MODE, 0);    // pressure-based: the volume follows the used flow
    setItem(DS_RUN_COUNT_270, 10000);  // 100 l/min
    pulsClearCounter(5);               // as a pass without a meter does
    const uint32_t before = counterUnits(5);
    // The first pass only sets its start time: the 10 minutes before it add nothing.
    processUpdateTankContent();
    CHECK(counterUnits(5) == before);

    clockAdvanceMs(60000);
    processUpdateTankContent();
    // 60 s at 100 l/min is 100 l.
    CHECK(counterUnits(5) == before + 100);
    setItem(DS_MASTER_SWITCH, 0);
    processUpdateSprayState(0);
}

TEST_CASE("the first pass after the start takes the speed counters as they stand: ground driven before it is not "
          "sprayed")
{
    struct Case {
        uint32_t source;
        uint32_t distanceCounter;  // the source's second counter
    };
    // The cycle starts on source 0; the others are taken into use in the first pass.
    for (const Case c : {Case{0, 14}, Case{2, 16}, Case{3, 18}}) {
        // A fresh Cycle per source, so each starts as at power-up.
        CAPTURE(c.source);
        Cycle cycle;                               // the start
        // Initialising ties the job trips to the distance and area counters.
        REQUIRE(pulsupdtInitPulsCounters() == 0);  // the job trips follow the distance and area counters
        clockUseManual();
        setItem(DS_SPEED_SOURCE, c.source);
        processState().useCanSpeedAgain = 1;
        twoSectionsOn();
        // The tractor drove on while the console started: every speed counter moved.
        for (uint32_t counter : {14u, 16u, 18u})
            pulsSetCounterParam(counter, counterUnits(counter) + 40000);
        // Trips 16 and 19 are set to 0 so their movement is measured from here.
        for (uint32_t trip : {16u, 19u})
            REQUIRE(pulsSetCounterMode(trip, 0, 0) == 0);
        const uint32_t distance = counterUnits(19);
        const uint32_t area = counterUnits(20);

        // The boom opens in the first tick.
        setItem(DS_MASTER_SWITCH, 1);
        processUpdateSprayState(0);  // manual regulation: spraying with the master
        REQUIRE(getItem(DS_SPRAYING_ACTIVE) == 1);
        clockAdvanceMs(66);
        passes(1);
        REQUIRE(tripRunning(16) == 1);
        // The job distance and area are updated from the trips.
        processUpdateCounters();
        CHECK(getItem(DS_JOB_DISTANCE) == 0);
        CHECK(getItem(DS_JOB_AREA) == 0);
        CHECK(counterUnits(19) == distance);
        CHECK(counterUnits(20) == area);

        // From there on every metre driven counts: 5000 counts are five units.
        pulsSetCounterParam(c.distanceCounter, counterUnits(c.distanceCounter) + 5000);
        clockAdvanceMs(66);
        passes(1);
        processUpdateCounters();
        CHECK(counterUnits(19) == distance + 5);
        CHECK(getItem(DS_JOB_DISTANCE) == 5);

        setItem(DS_MASTER_SWITCH, 0);
        processUpdateSprayState(0);
        clockAdvanceMs(66);
        passes(1);
        takeEvents();
    }
    // Source 3, as Cycle sets it, is put back.
    setItem(DS_SPEED_SOURCE, 3);
}
TEST_CASE("ground driven between two passes while the boom opens is not sprayed; while it closes it is")
{
    Cycle cycle;
    REQUIRE(pulsupdtInitPulsCounters() == 0);
    clockUseManual();
    processState().useCanSpeedAgain = 1;
    twoSectionsOn();
    for (uint32_t trip : {16u, 19u})
        REQUIRE(pulsSetCounterMode(trip, 0, 0) == 0);

    // The first pass finds the master on but the boom not open yet (no section feedback).
    setItem(DS_MASTER_SWITCH, 1);
    processUpdateSprayState(0);
    // No section feedback yet: the pass below finds the boom closed.
    setBlock(DS_SECTION_STATE_BLOCK, 0);
    clockAdvanceMs(66);
    passes(1);
    // Trip 16 stays stopped while the boom is not open.
    REQUIRE(tripRunning(16) == 0);
    const uint32_t distance = counterUnits(19);

    // The main thread is held up (the screens being built) while the tractor drives
    // 40 m; the next pass finds the boom open.
    pulsSetCounterParam(18, counterUnits(18) + 40000);
    twoSectionsOn();
    // A 15 s gap with 40000 counts before the pass that finds the boom open.
    clockAdvanceMs(15000);
    passes(1);
    REQUIRE(tripRunning(16) == 1);
    processUpdateCounters();
    // Counter 19 still counts the 40 units, but the job distance and area take none of them.
    CHECK(counterUnits(19) == distance + 40);
    CHECK(getItem(DS_JOB_DISTANCE) == 0);
    CHECK(getItem(DS_JOB_AREA) == 0);

    // Driven with the boom open: counted, up to the pass that finds it closed.
    pulsSetCounterParam(18, counterUnits(18) + 5000);
    clockAdvanceMs(66);
    passes(1);
    processUpdateCounters();
    CHECK(getItem(DS_JOB_DISTANCE) == 5);

    setItem(DS_MASTER_SWITCH, 0);
    processUpdateSprayState(0);
    clockAdvanceMs(66);
    passes(1);
    REQUIRE(tripRunning(16) == 0);
    processUpdateCounters();
    // The pass finding the boom closed ends the count: the job distance stays 5.
    CHECK(getItem(DS_JOB_DISTANCE) == 5);
    takeEvents();
}

namespace {
// A meter trusted to count the volume, a litre in 1000 pulses, no bypass share.
void meterCounts()
{
    REQUIRE(pulsupdtInitPulsCounters() == 0);
    // Input 1 set to mode 1 for the meter.
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    // Counter 5 counts a litre per 1000 pulses.
    pulsSetCounterUnit(5, 1000);
    pulsSetCounterFactor(5, 0);
    setItem(DS_FLOW_SENSOR_PRESENT, 1);
    setItem(DS_REGULATION_MODE, 1);
    setItem(DS_RUN_FLAG_230, 0);
}

// 100 ms on: the meter's report of that time reaches the flow input, the
// counters are updated as the platform's tick does, and the process passes.
void meterTick(uint32_t pulses)
{
    clockAdvanceMs(100);
    // The pulse count goes in the low nine bits, so one tick carries at most 511 pulses.
    io_ifFrequencyCallback(pulses | 100000u << 9, 1);
    pulsupdtUpdate();
    passes(1);
}

// The job volume in pulses of the meter.
uint32_t jobVolumePulses()
{
    // Trip 7 value 1 holds whole litres and value 0 the remainder.
    int32_t litres = 0, remainder = 0;
    pulsGetTripValue(7, 1, &litres);
    pulsGetTripValue(7, 0, &remainder);
    // E.g. 2 litres with a remainder of 300000 give 2300 pulses.
    return static_cast<uint32_t>(litres) * 1000 + static_cast<uint32_t>(remainder) / 1000;
}

void masterSwitch(uint32_t on)
{
    setItem(DS_MASTER_SWITCH, on);
    processUpdateSprayState(0);
}
}  // namespace

TEST_CASE("the liquid the meter reports after the pass that closes the boom is in the job volume, until the meter "
          "is still")
{
    Cycle cycle;
    clockUseManual();
    meterCounts();
    twoSectionsOn();
    masterSwitch(1);
    meterTick(0);
    // The zero tick sets the meter's baseline before counting.
    const uint32_t before = jobVolumePulses();
    for (int i = 0; i < 3; ++i)
        meterTick(100);
    // Three ticks of 100 pulses while spraying add 300.
    REQUIRE(jobVolumePulses() == before + 300);

    // The pass that finds the boom closed runs before the valve has closed and
    // before the meter has reported what left through it meanwhile.
    masterSwitch(0);
    // This pass finds the boom closed while the meter has not yet reported all its flow.
    passes(1);

    SUBCASE("the valve closes: counted up to the meter's first report of no flow")
    {
        meterTick(80);
        meterTick(30);
        meterTick(0);
        // 80 and 30 after closing are counted; the report of 0 ends it, 300 + 110.
        CHECK(jobVolumePulses() == before + 410);
        // With the boom closed the meter's flow is no longer the boom's.
        meterTick(50);
        CHECK(jobVolumePulses() == before + 410);
        // Opened again, the boom counts from its opening on.
        masterSwitch(1);
        meterTick(0);
        meterTick(100);
        CHECK(jobVolumePulses() == before + 510);
    }
    SUBCASE("a meter that never falls still stops counting a few seconds after the boom closed")
    {
        for (int i = 0; i < 100; ++i)
            meterTick(100);
        // With the meter never still, counting runs on for a time and then stops.
        const uint32_t runOn = jobVolumePulses();
        CHECK(runOn > before + 300);
        CHECK(runOn < before + 300 + 100 * 100);
        meterTick(100);
        // One more tick adds nothing once the run-on is over.
        CHECK(jobVolumePulses() == runOn);
    }
    masterSwitch(0);
    takeEvents();
}

TEST_CASE("without a trusted meter the flow integrated reaches the job volume to the fraction of a litre")
{
    Cycle cycle;
    clockUseManual();
    meterCounts();
    masterSwitch(1);
    meterTick(0);
    // Counter 5 still counts meter pulses, 1000 per litre.
    const uint32_t before = jobVolumePulses();

    // Low flow: the regulation works from the pressure for 2.5 s, half a litre.
    setItem(DS_REGULATION_MODE, 0);
    setItem(DS_RUN_COUNT_270, 1200);  // 12 l/min
    // The first call sets the time from which the flow is integrated.
    processUpdateTankContent();
    for (int i = 0; i < 25; ++i) {
        clockAdvanceMs(100);
        processUpdateTankContent();
    }
    // 12 l/min over 2500 ms is 0.5 l, 500 pulses.
    CHECK(jobVolumePulses() == before + 500);

    // Back on the meter, the half litre stays in the job.
    setItem(DS_REGULATION_MODE, 1);
    meterTick(0);
    meterTick(100);
    CHECK(jobVolumePulses() == before + 600);
    masterSwitch(0);
    takeEvents();
}

TEST_CASE("regulation turns pressure-based below the low-flow limit and back only 20 % above it")
{
    Cycle cycle;
    clockUseManual();
    twoSectionsOn();
    setItem(DS_SPRAYING_ACTIVE, 1);
    setItem(DS_REGULATION_MODE, 1);
    setItem(DS_PRESSURE_SENSOR_PRESENT, 1);
    setItem(DS_CROP_SPRAYER_MODE, 1);
    setItem(DS_CURRENT_TIP_PRESET, 0);
    REQUIRE(nozpresetSetNozzleType(0, 1) == 1);
    setItem(DS_LOW_FLOW_LIMIT, 100);      // 1.00 l/min x 10
    // With 600 pulses per litre the flow read is ten times the hertz: 130 Hz reads 1300.
    setItem(DS_FLOW_CAL_NUMBER, 600000);  // 600 pulses per litre: 10 x Hz in l/min x 100
    setItem(DS_RUN_FLAG_230, 0);
    struct Case {
        uint32_t hertz;
        uint32_t flag;
    };
    // Set below 1000, cleared only at 1200 or above (the first flow fills the filter from 0).
    const Case cases[] = {{130, 0}, {100, 0}, {99, 1}, {110, 1}, {119, 1}, {120, 0}, {110, 0}, {99, 1}};
    // 99 Hz reads 990, below 1000, and sets the flag; 110 and 119 keep it; 120 reads 1200 and
    // clears it; 110 then keeps it clear.
    for (const Case& c : cases) {
        CAPTURE(c.hertz);
        for (int pass = 0; pass < 3; ++pass) {  // through the meter flow's filter
            io_ifFrequencyCallback(c.hertz | (1000000u << 9), 1);
            processMeasurementStep();
        }
        // After three passes the filter holds the new reading.
        CHECK(getItem(DS_RUN_COUNT_268) == c.hertz * 10);
        // The pressure-based alarm follows the flag.
        CHECK(getItem(DS_RUN_FLAG_230) == c.flag);
        CHECK(alarmIsActive(SPRAY_WORKING_PRESS_BASED) == c.flag);
    }
    setItem(DS_SPRAYING_ACTIVE, 0);
    setItem(DS_REGULATION_MODE, 0);
    setItem(DS_PRESSURE_SENSOR_PRESENT, 0);
}

TEST_CASE("speed inputs of the sources and the accumulator fold")
{
    Cycle cycle;
    // Sources 0 to 3 read these counter pairs: first the reading, then the second counter.
    const uint32_t pairs[4][2] = {{13, 14}, {11, 12}, {15, 16}, {17, 18}};
    for (uint32_t source = 0; source < 4; ++source) {
        CAPTURE(source);
        pulsSetCounterParam(pairs[source][0], 100 + source);
        pulsSetCounterParam(pairs[source][1], 200 + source);
        uint32_t reading = 0, second = 0;
        CHECK(processGetSpeedInput(source, &reading, &second) == 1);
        CHECK(reading == 100 + source);
        CHECK(second == 200 + source);
    }
    uint32_t reading = 7, second = 8;
    // An unknown source returns 0 and leaves both outputs untouched.
    CHECK(processGetSpeedInput(5, &reading, &second) == 0);
    CHECK(reading == 7);
    CHECK(second == 8);

    pulsSetCounterParam(19, 10);
    uint32_t accumulator = 250123;
    // 250123 holds 2 whole steps of 100000: counter 19 gets 2 more, and 50123 stays in the
    // accumulator.
    processFoldAccumulator(19, &accumulator, 100000);
    uint32_t value = 0;
    pulsGetCounterParam(19, &value);
    CHECK(value == 12);
    CHECK(accumulator == 50123);
}

namespace {
void sendCanSpeed(uint16_t raw)
{
    // An extended frame with eight data bytes to the unit's id.
    CanFrame frame{};
    frame.id = SECTRIX_ID_UNIT;
    frame.extended = 1;
    frame.dlc = 8;
    frame.data[0] = 10;
    // The raw speed is little-endian in bytes 1 and 2.
    frame.data[1] = static_cast<uint8_t>(raw & 0xFF);
    frame.data[2] = static_cast<uint8_t>(raw >> 8);
    REQUIRE(sectrixOnCanFrame(&frame) == 1);
}
}  // namespace

TEST_CASE("CAN speed: used at once from the start; after a loss only after 5 s valid and the operator's yes")
{
    Cycle cycle;
    clockUseManual();
    // Flags set before the first reading, so the first valid one is used at once.
    sectrixDataLinkInit(0);
    setItem(DS_SPEED_SOURCE, 4);
    processState().useCanSpeedAgain = 1;
    processState().canSpeedBackPosted = 1;
    // The console output is captured to read the alarm messages.
    StdoutCapture out(cycleenv::workDir() + "/canspeed.txt");

    sendCanSpeed(1000);
    passes(1);
    CHECK(processSpeedSourceInUse() == 4);
    // Raw 1000 reads 360.
    CHECK(getItem(DS_LIVE_SPEED) == 360);
    CHECK(alarmIsActive(CAN_SPEED_LOST) == 0);

    sendCanSpeed(27778);  // out of range: lost
    passes(1);
    CHECK(alarmIsActive(CAN_SPEED_LOST) == 1);
    // Out of range, the alarm rises and the cycle falls back to source 3.
    CHECK(processSpeedSourceInUse() == 3);
    CHECK(out.peek().find("CAN speed lost alarm activate \n") != std::string::npos);

    sendCanSpeed(1000);
    passes(1);  // first valid reading: the clock starts
    takeEvents();
    // Ten steps of 500 ms give 5000 ms of valid readings, not enough.
    for (int step = 0; step < 10; ++step) {
        clockAdvanceMs(500);
        sendCanSpeed(1000);
        passes(1);
        CAPTURE(step);
        CHECK(processSpeedSourceInUse() == 3);
        CHECK(alarmIsActive(CAN_SPEED_LOST) == 1);  // 5000 ms are not more than 5000 ms
    }
    CHECK_FALSE(postedId(takeEvents(), EV_CAN_SPEED_BACK));
    // One more millisecond passes 5000 ms: the alarm clears and EV_CAN_SPEED_BACK is posted once.
    clockAdvanceMs(1);
    sendCanSpeed(1000);
    passes(1);
    CHECK(alarmIsActive(CAN_SPEED_LOST) == 0);
    CHECK(out.peek().find("CAN speed lost alarm deactivate \n") != std::string::npos);
    CHECK(posted(takeEvents(), EV_CAN_SPEED_BACK, 0));
    // Source 3 stays in use until the operator's yes.
    CHECK(processSpeedSourceInUse() == 3);
    passes(2);
    CHECK_FALSE(postedId(takeEvents(), EV_CAN_SPEED_BACK));
    CHECK(processSpeedSourceInUse() == 3);

    processState().useCanSpeedAgain = 1;  // the operator said yes (EV_USE_CAN_SPEED_AGAIN)
    sendCanSpeed(1000);
    // With the flag set, the next valid reading takes source 4 again.
    passes(1);
    CHECK(processSpeedSourceInUse() == 4);
    CHECK(getItem(DS_LIVE_SPEED) == 360);
    setItem(DS_SPEED_SOURCE, 3);
}

TEST_CASE("CAN speed lost is told once per loss, also while its alarm is disabled")
{
    Cycle cycle;
    clockUseManual();
    sectrixDataLinkInit(0);
    setItem(DS_SPEED_SOURCE, 4);
    processState().useCanSpeedAgain = 1;
    processState().canSpeedBackPosted = 1;
    // The alarm is disabled: it stays inactive, but the fallback and the message still happen.
    alarmEnable(CAN_SPEED_LOST, 0);
    StdoutCapture out(cycleenv::workDir() + "/canspeedonce.txt");
    // Counts the loss messages in the captured output.
    const auto told = [&] {
        size_t n = 0;
        const std::string text = out.peek();
        for (size_t at = text.find("CAN speed lost alarm activate"); at != std::string::npos;
             at = text.find("CAN speed lost alarm activate", at + 1))
            ++n;
        return n;
    };

    sendCanSpeed(1000);
    passes(1);
    sendCanSpeed(27778);
    // Six passes in the lost state still print one message.
    passes(6);
    CHECK(alarmIsActive(CAN_SPEED_LOST) == 0);
    CHECK(processSpeedSourceInUse() == 3);
    CHECK(told() == 1);

    sendCanSpeed(1000);
    passes(1);
    sendCanSpeed(27778);
    passes(3);
    // A second loss prints a second message.
    CHECK(told() == 2);

    alarmEnable(CAN_SPEED_LOST, 1);
    setItem(DS_SPEED_SOURCE, 3);
}

TEST_CASE("change callbacks set the fill-flow units and the volume counter's factor")
{
    Cycle cycle;
    uint32_t words[12];
    setItem(DS_PULSE_COUNT_266, 3000);
    setItem(DS_PULSE_COUNT_267, 1000);
    // Counts 3000 and 1000 set word 4 of counter 5's config to 250.
    processPulseRatioChanged(DS_PULSE_COUNT_266, nullptr, 4, 8);
    pulsDsGetCounterConfig(5, words);
    // With both counts 0 the factor is 0.
    CHECK(words[4] == 250);
    setItem(DS_PULSE_COUNT_266, 0);
    setItem(DS_PULSE_COUNT_267, 0);
    processPulseRatioChanged(DS_PULSE_COUNT_266, nullptr, 4, 8);
    pulsDsGetCounterConfig(5, words);
    CHECK(words[4] == 0);

    REQUIRE(datastoreSetUint32(DS_FILL_FLOW_CAL_NUMBER, 650000) == DS_OK);
    const uint32_t calibration = 650000;
    processFillFlowCalChanged(DS_FILL_FLOW_CAL_NUMBER, &calibration, 4, 8);
    pulsDsGetCounterConfig(4, words);
    // A calibration of 650000 gives 1538 in word 3 of counters 4 and 6.
    CHECK(words[3] == 1538);
    pulsDsGetCounterConfig(6, words);
    CHECK(words[3] == 1538);
    // A refused calibration leaves the item as it was, and the hook, handed the
    // violated limit, keeps the factor of what the item holds.
    CHECK(datastoreSetUint32(DS_FILL_FLOW_CAL_NUMBER, 6500000) != DS_OK);
    REQUIRE(datastoreGetUint32(DS_FILL_FLOW_CAL_NUMBER) == 650000);
    const uint32_t limit = 4900000;
    processFillFlowCalChanged(DS_FILL_FLOW_CAL_NUMBER, &limit, 4, 8);
    pulsDsGetCounterConfig(4, words);
    CHECK(words[3] == 1538);
    pulsDsGetCounterConfig(6, words);
    CHECK(words[3] == 1538);
}

namespace {
std::string loggedText(const std::string& dir)
{
    std::string all;
    // The order of the files does not matter; the checks only search the text.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        all += readTextFile(entry.path().string());
    return all;
}
}  // namespace

TEST_CASE("master switch from the touch master; the developer trace is kept only while it is on")
{
    Cycle cycle;
    const std::string dir = cycleenv::workDir() + "/vrlog";
    std::filesystem::create_directories(dir);
    // The developer trace writes to this directory.
    fileLoggerCreate(dir.c_str());
    setItem(DS_TOUCH_OPERATION, 1);
    setItem(DS_PAGE_MODE, 0);
    setItem(DS_SOFT_MASTER_SWITCH, 0);
    processUpdateSectionState();
    CHECK(getItem(DS_MASTER_SWITCH) == 0);
    // With the master off nothing may be logged.
    passes(3);
    // Something that must not happen: a record, in four of the writer's 100 ms passes.
    threadfunc::sleep(400);
    CHECK(loggedText(dir).empty());

    setItem(DS_SOFT_MASTER_SWITCH, 1);
    processUpdateSectionState();
    CHECK(getItem(DS_MASTER_SWITCH) == 1);
    passes(1);
    // The writer runs on its own thread, so this waits up to 3000 ms for a speed record.
    CHECK(waitFor([&] { return loggedText(dir).find("speed,") != std::string::npos; }, 3000));
    const std::string text = loggedText(dir);
    for (const char* line : {"flow0,", "flow,", "pressure,", "speed,"})
        CHECK(text.find(line) != std::string::npos);

    SUBCASE("on the filling page the master can be switched off but not on")
    {
        // Page mode 3 lets the master go off but not on; back on page 0 the soft switch's 1 turns
        // it on again.
        setItem(DS_PAGE_MODE, 3);
        setItem(DS_SOFT_MASTER_SWITCH, 0);
        processUpdateSectionState();
        CHECK(getItem(DS_MASTER_SWITCH) == 0);
        setItem(DS_SOFT_MASTER_SWITCH, 1);
        processUpdateSectionState();
        CHECK(getItem(DS_MASTER_SWITCH) == 0);
        setItem(DS_PAGE_MODE, 0);
        processUpdateSectionState();
        CHECK(getItem(DS_MASTER_SWITCH) == 1);
    }
    setItem(DS_SOFT_MASTER_SWITCH, 0);
    processUpdateSectionState();
    setItem(DS_TOUCH_OPERATION, 0);
}
