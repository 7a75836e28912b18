/*
 * Tests the speed module. Its simulated-speed generator turns a speed in tenths of km/h into
 * pulses per second. On each step it reports input, pulses and period to a pulse sink. Without a
 * sink, the pulses go to the pulse input. The tests also cover the calibration events that fill
 * each speed source's own item, and the baseline taken on switching to source 4. SpeedEnv swaps a
 * recorder in as the sink, so steps driven on the manual clock can be compared report by report.
 */
#include "speed.h"

#include "cdebug.h"
#include "clock.h"
#include "datastore.h"
#include "eventids.h"
#include "pulsinput.h"
#include "tickhook.h"
#include "unitquantities.h"

#include "procedures_env.h"
#include "test_capture.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Report = std::tuple<uint32_t, uint32_t, uint32_t>;

std::vector<Report>& reports()
{
    // A function-local static, so the sink, a plain function pointer, can reach it; each SpeedEnv
    // clears it.
    static std::vector<Report> list;
    return list;
}

uint32_t recordReport(uint32_t input, uint32_t pulses, uint32_t periodMs)
{
    reports().emplace_back(input, pulses, periodMs);
    return 0;
}

// The destructor removes the recorder so later test cases do not record into a list that nobody
// clears.
struct SpeedEnv : ProcEnv {
    SpeedEnv()
    {
        reports().clear();
        simSpeedSetPulseSink(recordReport);
    }
    ~SpeedEnv() { simSpeedSetPulseSink(nullptr); }
};

}  // namespace

TEST_CASE("simulated speed: one pulse per centimetre, rounded")
{
    SpeedEnv env;
    struct Case {
        uint32_t kmhX10, pulses;
    };
    // Pulses are centimetres per second. For example, 10.0 km/h is 10000 m in 3600 s, or 277.8
    // cm/s, rounded to 278. Likewise 3.6 km/h is exactly 100, 0.1 km/h gives 2.78 and rounds to 3,
    // and 65.5 km/h gives 1819.4 and rounds to 1819.
    const Case cases[] = {{100, 278}, {0, 0}, {1, 3}, {36, 100}, {250, 694}, {655, 1819}};
    for (const Case& c : cases) {
        CAPTURE(c.kmhX10);
        simSpeedSet(c.kmhX10);
        CHECK(simSpeedPulsesPerSecond() == c.pulses);
    }
}

// One step of the generator, ms after the previous one.
void tickAfter(uint32_t ms)
{
    // The clock moves first, so the step measures the elapsed time as its period.
    clockAdvanceMs(ms);
    simSpeedTick();
}

TEST_CASE("simulated speed: reports on input 6, the first one after a standstill covers it")
{
    SpeedEnv env;
    clockUseManual();
    simSpeedSet(100);
    tickAfter(1000);
    simSpeedSet(0);
    tickAfter(1000);
    tickAfter(1000);
    tickAfter(1000);
    simSpeedSet(100);
    tickAfter(1000);
    tickAfter(1000);
    // While stopped, each report has 0 pulses and a period counted from the last report with
    // pulses: 1000, 2000, 3000 ms. The first report after restarting carries one second's 278
    // pulses over that 3000 ms, and the next is back to 1000.
    const std::vector<Report> expected = {
        Report{6, 278, 1000}, Report{6, 0, 1000},   Report{6, 0, 2000},
        Report{6, 0, 3000},   Report{6, 278, 3000}, Report{6, 278, 1000},
    };
    CHECK(reports() == expected);
    clockUseReal();
}

TEST_CASE("simulated speed: a step that comes late or not at all loses no ground")
{
    SpeedEnv env;
    clockUseManual();
    simSpeedSet(100);  // 278 pulses a second
    tickAfter(1000);
    // Cleared after the warm-up step, so the indexes below count the steps only.
    reports().clear();
    // Late, early, then two steps in one (the main thread held up past a step),
    // then punctual again: the pulses follow the time.
    const uint32_t steps[] = {1250, 750, 2000, 999, 1001, 1000};
    uint32_t pulses = 0, ms = 0;
    for (uint32_t step : steps) {
        tickAfter(step);
        ms += step;
        CAPTURE(step);
        REQUIRE(!reports().empty());
        CHECK(std::get<2>(reports().back()) == step);
        pulses += std::get<1>(reports().back());
    }
    CHECK(ms == 7000);
    CHECK(pulses == 7 * 278);
    CHECK(std::get<1>(reports()[2]) == 556);
    clockUseReal();
}

TEST_CASE("simulated speed: the generator runs on the 1 s tick and feeds the pulse input")
{
    SpeedEnv env;
    // Without a sink the generator feeds SPEED_SIM_INPUT, so the count is read there instead.
    simSpeedSetPulseSink(nullptr);
    setDs(DS_SIM_SPEED, 100);
    tickHookInit();
    speedInit();
    const uint32_t before = pulsGetInputCount(SPEED_SIM_INPUT);
    clockUseManual();
    // The 100 ms tick produces nothing; only the 1 s tick adds 278 pulses.
    tickHookRun(EV_TICK_100MS, 0);
    CHECK(pulsGetInputCount(SPEED_SIM_INPUT) == before);
    tickHookRun(EV_TICK_1S, 0);
    CHECK(pulsGetInputCount(SPEED_SIM_INPUT) == before + 278);

    setDs(DS_SIM_SPEED, 200);
    // The change event rereads DS_SIM_SPEED: 20.0 km/h gives 556 on the next 1 s tick.
    speedHandleEvent(EV_SIM_SPEED_CHANGED, 0);
    clockAdvanceMs(1000);
    tickHookRun(EV_TICK_1S, 0);
    CHECK(pulsGetInputCount(SPEED_SIM_INPUT) == before + 278 + 556);
    clockUseReal();
    tickHookInit();
}

TEST_CASE("speed source: calibration number and calibration result go to the source's own item")
{
    SpeedEnv env;
    // Log lines are written at once.
    CDebug::getInstance().shutdown();
    struct Case {
        uint32_t source, item, counter;
    };
    // Sources 0 and 1 each have their own item and counter (B with 9, A with 8); sources 2 and 3
    // share DS_SPEED_CAL_NUMBER and counter 10.
    const Case cases[] = {
        {0, DS_SPEED_CAL_NUMBER_B, 9},
        {1, DS_SPEED_CAL_NUMBER_A, 8},
        {2, DS_SPEED_CAL_NUMBER, 10},
        {3, DS_SPEED_CAL_NUMBER, 10},
    };
    for (const Case& c : cases) {
        CAPTURE(c.source);
        speedHandleEvent(EV_SET_SPEED_SOURCE, c.source);
        REQUIRE(datastoreGetUint8(DS_SPEED_SOURCE) == c.source);

        // EV_SPEED_257 stores its argument directly as the calibration number.
        speedHandleEvent(EV_SPEED_257, 1234);
        CHECK(datastoreGetUint32(c.item) == 1234);
        // The store takes up to 65000, the start-up keeps up to 40000.
        speedHandleEvent(EV_SPEED_257, 40000);
        CHECK(datastoreGetUint32(c.item) == 40000);
        for (uint32_t beyond : {40001u, 65000u}) {
            StdoutCapture log(coreTestWorkDir() + "/speed.log");
            speedHandleEvent(EV_SPEED_257, beyond);
            std::fflush(stdout);
            CHECK(datastoreGetUint32(c.item) == 40000);
            CHECK(log.text().find("speed calibration number " + std::to_string(beyond) +
                                  " refused: outside 0..40000") != std::string::npos);
        }

        // The counted pulses become the calibration number; 99 or fewer count as none.
        REQUIRE(pulsSetCounterParam(c.counter, 650) == 0);
        // EV_SPEED_259 takes the number from the source's counter instead of from the argument.
        speedHandleEvent(EV_SPEED_259, 0);
        CHECK(datastoreGetUint32(c.item) == 650);
        REQUIRE(pulsSetCounterParam(c.counter, 99) == 0);
        speedHandleEvent(EV_SPEED_259, 0);
        // The boundary is 100: a count of 99 stores 0, while 100 is kept as it is.
        CHECK(datastoreGetUint32(c.item) == 0);
        REQUIRE(pulsSetCounterParam(c.counter, 100) == 0);
        speedHandleEvent(EV_SPEED_259, 0);
        CHECK(datastoreGetUint32(c.item) == 100);
        CHECK(alarmIsActive(SPRAY_CALIB_ERROR) == 0);

        REQUIRE(pulsSetCounterParam(c.counter, 40000) == 0);
        speedHandleEvent(EV_SPEED_259, 0);
        CHECK(datastoreGetUint32(c.item) == 40000);
        CHECK(alarmIsActive(SPRAY_CALIB_ERROR) == 0);

        // A count above what the start-up keeps, or above the item's limit,
        // keeps the number and raises the calibration alarm.
        for (uint32_t beyond : {40001u, 65001u}) {
            CAPTURE(beyond);
            REQUIRE(pulsSetCounterParam(c.counter, beyond) == 0);
            speedHandleEvent(EV_SPEED_259, 0);
            CHECK(datastoreGetUint32(c.item) == 40000);
            CHECK(alarmIsActive(SPRAY_CALIB_ERROR) == 1);
            alarmClear(SPRAY_CALIB_ERROR);
        }
    }
}

TEST_CASE("speed calibration start clears the counted pulses of all three sensors")
{
    SpeedEnv env;
    for (uint32_t counter : {8u, 9u, 10u})
        REQUIRE(pulsSetCounterParam(counter, 500) == 0);
    // EV_SPEED_CAL zeroes counters 8, 9 and 10 whichever source is selected; value starts at 1 so
    // a read that writes nothing fails.
    speedHandleEvent(EV_SPEED_CAL, 0);
    for (uint32_t counter : {8u, 9u, 10u}) {
        uint32_t value = 1;
        REQUIRE(pulsGetCounterParam(counter, &value) == 0);
        CHECK(value == 0);
    }
}

TEST_CASE("switching to the CAN speed source takes the baseline once")
{
    SpeedEnv env;
    speedHandleEvent(EV_SET_SPEED_SOURCE, 2);
    clockAdvanceMs(1000);
    const uint32_t first = clockGetMs();
    // Switching from 2 to 4 records the baseline time at that moment.
    speedHandleEvent(EV_SET_SPEED_SOURCE, 4);
    uint32_t value = 1, ms = 0;
    canSpeedBaseline(&value, &ms);
    CHECK(ms == first);
    clockAdvanceMs(500);
    // Selecting 4 again while already on 4 keeps the first baseline time.
    speedHandleEvent(EV_SET_SPEED_SOURCE, 4);
    canSpeedBaseline(&value, &ms);
    CHECK(ms == first);
    CHECK(datastoreGetUint8(DS_SPEED_SOURCE) == 4);

    speedHandleEvent(EV_SET_SPEED_SOURCE, 0);
    clockAdvanceMs(500);
    // Leaving 4 and coming back takes a new baseline: 500 + 500 ms after the first, i.e. first +
    // 1000.
    speedHandleEvent(EV_SET_SPEED_SOURCE, 4);
    canSpeedBaseline(&value, &ms);
    CHECK(ms == first + 1000);
    speedHandleEvent(EV_SET_SPEED_SOURCE, 0);

    // The accumulation step is left out: it moves neither the baseline nor a counter.
    uint32_t counters[22] = {};
    // Counters 1..21 are snapshotted, index 0 unused, to show the accumulation step writes none of
    // them.
    for (uint32_t c = 1; c <= 21; ++c)
        REQUIRE(pulsGetCounterParam(c, &counters[c]) == 0);
    clockAdvanceMs(700);
    canSpeedAccumulate(0);
    canSpeedBaseline(&value, &ms);
    CHECK(ms == first + 1000);
    for (uint32_t c = 1; c <= 21; ++c) {
        uint32_t now = 0;
        REQUIRE(pulsGetCounterParam(c, &now) == 0);
        CHECK(now == counters[c]);
    }
}
