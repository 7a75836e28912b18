/*
 * Drives the pulse-input driver and FrequencyCal against a hand-stepped clock, so every interval
 * and time-out is checked at an exact millisecond. Each test case builds a ManualClock first,
 * calls pulsInit for a fresh driver state, sets up inputs, counters and trips, then feeds counts
 * with pulsSetExternalPulsCountNew or pulsInputPulse. It reads results back through state().
 * Counters take counts in only when pulsUpdateCounter runs and their minimum interval has passed,
 * and trips follow their base counter's changes. Store records (pulsDs...) are checked for round
 * trips and for how they clamp or keep loaded values.
 */
#include "clock.h"
#include "frequencycal.h"
#include "pulsinput.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

namespace {

// Scope guard: manual time for the whole test case, real time again on destruction, also when a
// failing REQUIRE throws out of the case.
struct ManualClock {
    ManualClock() { clockUseManual(); }
    ~ManualClock() { clockUseReal(); }
};

// Snapshot of one counter: whole units, and the remainder in base counts below one unit.
struct CounterState {
    uint32_t units;
    uint32_t remainder;
};

// Reads both halves of a counter, and REQUIRE stops the test rather than letting it compare values
// that were never read.
CounterState state(uint32_t counter)
{
    CounterState s{};
    REQUIRE(pulsGetCounterValue(counter, &s.units, nullptr) == 0);
    REQUIRE(pulsGetCounterRemainder(counter, &s.remainder, nullptr) == 0);
    return s;
}

// Hands counts to an input that takes them from outside, 100 ms after the last.
void handIn(uint32_t input, uint32_t count)
{
    // A return of 0 needs the input in mode 1 first; in mode 0 the same call returns 13, as the
    // range test shows.
    REQUIRE(pulsSetExternalPulsCountNew(input, count, 100) == 0);
}

}  // namespace

TEST_CASE("a total counter scales each consumed difference")
{
    ManualClock clock;
    struct Case {
        const char* name;
        uint32_t pulses, c3, c4, c5, c6, c7;
        uint32_t units, remainder;
    };
    // Traced expectations: 10 × 100 = 1000 base counts, below the unit size of 100000, so all
    // remainder; 100 per mille deducted leaves 900; (10 + 2) × 3 + 5 = 41; 1500 per mille clamps
    // at 0 instead of going negative; 25 × 100 = 2500 carries to 2 units and 500 at unit size
    // 1000; 0xFFFFFFFF + 2 wraps to 1; 3 × 0.5 = 1.5 truncates to 1.
    const Case cases[] = {
        {"plain multiplier", 10, 100, 0, 0, 0, 100000, 0, 1000},
        {"deduction per mille", 10, 100, 100, 0, 0, 100000, 0, 900},
        {"pulses and counts added", 10, 3, 0, 2, 5, 100000, 0, 41},
        {"deduction above 1000 gives 0", 10, 100, 1500, 0, 0, 100000, 0, 0},
        {"unit carry", 25, 100, 0, 0, 0, 1000, 2, 500},
        {"bracket wraps in 32 bits", 1, 0xFFFFFFFF, 0, 0, 2, 100000, 0, 1},
        {"float truncation", 3, 1, 500, 0, 0, 100000, 0, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        pulsInit();
        // Mode 1 lets input 1 take counts handed in from outside.
        REQUIRE(pulsSetInputMode(1, 1) == 0);
        REQUIRE(pulsInitCounter(1, 0, 100, 8000, c.c3, c.c4, c.c5, c.c6, c.c7, 1000) == 0);
        handIn(1, c.pulses);
        // 150 ms is past the counter's 100 ms minimum interval, so the next update consumes the
        // counts.
        clockAdvanceMs(150);
        CHECK(pulsUpdateCounter(1) == 0);
        const CounterState s = state(1);
        CHECK(s.units == c.units);
        CHECK(s.remainder == c.remainder);
    }
}

TEST_CASE("after a reset a total counter consumes pulses whatever the handed-in time, also across the clock's wrap")
{
    ManualClock clock;
    struct Case {
        std::string name;
        uint32_t nowAt;       // the program's clock is moved on to this reading first (0: as it is)
        int32_t reference;    // handed-in time at the reset, relative to the program's clock
        bool consumedAtOnce;  // else only once the minimum interval (100 ms) has passed
    };
    const Case cases[] = {
        {"reference 1 ms ahead", 0, 1, true},
        {"reference 50 ms ahead", 0, 50, true},
        {"reference 1000 s ahead", 0, 1000000, true},
        {"reference as old as the minimum interval", 0, -100, true},
        {"reference younger than the minimum interval", 0, -50, false},
        {"reference ahead across the wrap", 0xFFFFFFF0u, 0x20, true},
        {"reference younger across the wrap", 0x10u, -0x50, false},
        {"reference older across the wrap", 0x60u, -0x200, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Unsigned subtraction makes this a forward step even when nowAt is below the current
        // reading, so the clock wraps to reach it.
        if (c.nowAt != 0)
            clockAdvanceMs(c.nowAt - clockGetMs());
        pulsInit();
        REQUIRE(pulsSetInputMode(1, 1) == 0);
        REQUIRE(pulsInitCounter(1, 0, 100, 8000, 100, 0, 0, 0, 100000, 1000) == 0);
        // The cast wraps negative offsets: at 0x10 an offset of -0x50 gives 0xFFFFFFC0, 80 ms old;
        // at 0x60 an offset of -0x200 is 512 ms old.
        const uint32_t reference = clockGetMs() + static_cast<uint32_t>(c.reference);
        // A hand-over without counts sets the input's time alone.
        REQUIRE(pulsSetExternalPulsCountNew(1, 0, reference) == 0);
        // Clear and then reset come before the counts are handed in, so what is checked is how a
        // freshly reset counter treats the stored reference.
        REQUIRE(pulsClearCounter(1) == 0);
        REQUIRE(pulsResetCounter(1) == 0);
        REQUIRE(pulsSetExternalPulsCountNew(1, 7, 0) == 0);
        CHECK(pulsUpdateCounter(1) == 0);
        // 7 counts × 100 = 700 base counts; the unit size of 100000 keeps them all in the
        // remainder.
        CHECK(state(1).remainder == (c.consumedAtOnce ? 700u : 0u));
        clockAdvanceMs(100);
        CHECK(pulsUpdateCounter(1) == 0);
        // After another 100 ms every case has consumed, whether or not it did at once.
        CHECK(state(1).remainder == 700);
        REQUIRE(pulsSetExternalPulsCountNew(1, 3, 0) == 0);
        clockAdvanceMs(100);
        CHECK(pulsUpdateCounter(1) == 0);
        // 3 more × 100 on top of 700 gives 1000, so later hand-ins keep counting normally after
        // the reset.
        CHECK(state(1).remainder == 1000);
    }
}

// 7 counts are handed in but not consumed at 50 ms; 5 more follow, and at 110 ms all 12 are taken
// in together (multiplier 1).
TEST_CASE("consumptions wait for the minimum interval and nothing is lost")
{
    ManualClock clock;
    pulsInit();
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    REQUIRE(pulsInitCounter(1, 0, 100, 8000, 1, 0, 0, 0, 1000, 1000) == 0);
    handIn(1, 7);
    clockAdvanceMs(50);
    pulsUpdateCounter(1);
    CHECK(state(1).remainder == 0);
    handIn(1, 5);
    clockAdvanceMs(60);
    pulsUpdateCounter(1);
    CHECK(state(1).remainder == 12);
}

TEST_CASE("at the end the running totals take in all they were handed, the rates and stopped totals stay")
{
    ManualClock clock;
    pulsInit();
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    // On input 1: totals 1 (300 base counts a pulse, 1000 a unit) and 5 (one a
    // pulse), each at most every 500 ms, and the rate counter 2.
    REQUIRE(pulsInitCounter(1, 0, 500, 8000, 300, 0, 0, 0, 1000, 1000) == 0);
    REQUIRE(pulsInitCounter(5, 0, 500, 8000, 1, 0, 0, 0, 1000, 1000) == 0);
    REQUIRE(pulsInitCounter(2, 1, 50, 1000, 1, 0, 0, 0, 100, 600) == 0);
    handIn(1, 7);
    clockAdvanceMs(600);
    pulsUpdateCounter(0);
    CHECK(state(1).units == 2);
    CHECK(state(1).remainder == 100);
    // Counter 5 has already taken in 7 before the clear and keeps that remainder; the later checks
    // show it takes in nothing more.
    REQUIRE(pulsClearCounter(5) == 0);
    CHECK(state(5).remainder == 7);

    // Handed in within the minimum interval: the periodic update leaves them.
    handIn(1, 5);
    clockAdvanceMs(100);
    pulsUpdateCounter(0);
    CHECK(state(1).remainder == 100);
    // The rate is taken before the take-in so it can be compared after it.
    const CounterState rate = state(2);
    handIn(1, 2);
    // Takes in the 5 left waiting plus these 2: 7 × 300 = 2100 on top of 2100 + 100 gives 4200,
    // that is 4 units and 200.
    pulsTakeInAllPulses();
    CHECK(state(1).units == 4);
    CHECK(state(1).remainder == 200);
    CHECK(state(5).units == 0);
    CHECK(state(5).remainder == 7);
    CHECK(state(2).units == rate.units);
    CHECK(state(2).remainder == rate.remainder);

    // What was taken in is not counted again.
    clockAdvanceMs(600);
    // A regular update 600 ms later finds nothing left, so the take-in has marked those counts as
    // consumed.
    pulsUpdateCounter(0);
    CHECK(state(1).units == 4);
    CHECK(state(1).remainder == 200);
}

// Inputs 1 up to PULS_INPUT_COUNT - 1 get 1000 counts in each of 20 rounds, yet counters 1 to 20
// stay 0 without pulsInitCounter.
TEST_CASE("with the default configuration no counter ever grows")
{
    ManualClock clock;
    pulsInit();
    for (uint32_t input = 1; input < PULS_INPUT_COUNT; ++input)
        REQUIRE(pulsSetInputMode(input, 1) == 0);
    for (int round = 0; round < 20; ++round) {
        for (uint32_t input = 1; input < PULS_INPUT_COUNT; ++input)
            handIn(input, 1000);
        clockAdvanceMs(150);
        CHECK(pulsUpdateCounter(0) == 0);
    }
    for (uint32_t c = 1; c <= 20; ++c) {
        CAPTURE(c);
        const CounterState s = state(c);
        CHECK(s.units == 0);
        CHECK(s.remainder == 0);
    }
}

TEST_CASE("the running-time counter adds elapsed milliseconds")
{
    ManualClock clock;
    pulsInit();
    const uint32_t start = clockGetMs();
    clockAdvanceMs(2500);
    // Relative to the start, so the check holds whatever reading the manual clock began at.
    const uint32_t elapsed = clockGetMs() - start;  // the clock may round the step by 1 ms
    REQUIRE(elapsed >= 2499);
    CHECK(pulsUpdateCounter(21) == 0);
    // 2500 ms make 2 units and elapsed − 2000 ms, so a unit of this counter is 1000 ms.
    CHECK(state(21).units == 2);
    CHECK(state(21).remainder == elapsed - 2000);
    REQUIRE(pulsClearCounter(21) == 0);
    clockAdvanceMs(5000);
    // Once cleared the counter refuses updates with code 8 and its units stay at 2.
    CHECK(pulsUpdateCounter(21) == 8);
    CHECK(state(21).units == 2);
}

TEST_CASE("a rate counter follows the pulse rate and drops to 0 after its time-out")
{
    ManualClock clock;
    pulsInit();
    // counter 11 is the rate of input 3; pulses per second in base counts
    REQUIRE(pulsInitCounter(11, 1, 100, 2000, 1, 0, 0, 0, 1000000, 1000) == 0);
    clockAdvanceMs(500);
    for (int i = 0; i < 10; ++i)
        REQUIRE(pulsInputPulse(3) == 0);
    CHECK(pulsUpdateCounter(11) == 0);
    // 10 pulses in 500 ms are 20 per second, with a multiplier of 1.
    CHECK(state(11).remainder == 20);

    clockAdvanceMs(1990);
    pulsUpdateCounter(11);
    // 1990 ms after the last pulse is still inside the 2000 ms time-out, so the rate holds.
    CHECK(state(11).remainder == 20);
    clockAdvanceMs(20);
    pulsUpdateCounter(11);
    CHECK(state(11).remainder == 0);

    // the first rate after the silence is taken over the time-out and the gap:
    // 5 pulses over 2001 + 490 ms
    clockAdvanceMs(490);
    for (int i = 0; i < 5; ++i)
        REQUIRE(pulsInputPulse(3) == 0);
    pulsUpdateCounter(11);
    // 5 pulses over about 2.5 s come to about 2 per second, truncated to 2.
    CHECK(state(11).remainder == 2);
}

TEST_CASE("a rate mode above 3 from the store is reported; the carry and the time-out still apply")
{
    ManualClock clock;
    pulsInit();
    // counter 11 is the rate of input 3; the store brings mode 4 and a remainder of 2500
    const uint32_t record[12] = {4, 100, 2000, 1, 0, 0, 0, 1000, 1000, 0, 0, 2500};
    // A return of 1 means the record was taken, even with mode 4, which pulsInitCounter refuses
    // with code 2.
    REQUIRE(pulsDsSetCounterConfig(11, record) == 1);
    clockAdvanceMs(500);
    for (int i = 0; i < 10; ++i)
        REQUIRE(pulsInputPulse(3) == 0);
    // Code 3 reports the mode; the stored 2500 still carries at unit size 1000 into 2 units and
    // 500.
    CHECK(pulsUpdateCounter(11) == 3);
    CHECK(state(11).units == 2);
    CHECK(state(11).remainder == 500);

    clockAdvanceMs(2100);
    // 2100 ms without pulses is past the 2000 ms time-out, so units and remainder both drop to 0.
    CHECK(pulsUpdateCounter(11) == 0);
    CHECK(state(11).units == 0);
    CHECK(state(11).remainder == 0);
}

TEST_CASE("trips count a unit borrowed across a carry once and refuse a remainder going back")
{
    ManualClock clock;
    pulsInit();
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    REQUIRE(pulsInitCounter(1, 0, 100, 8000, 1, 0, 0, 0, 1000, 1000) == 0);
    // Sets the remainder: 900 plus 5 units is 5900 before any counting.
    REQUIRE(pulsSetCounterAux(1, 900) == 0);
    REQUIRE(pulsSetCounterUnits(1, 5) == 0);
    int32_t value = -1;
    REQUIRE(pulsGetTripValueUnit(1, &value) == 0);
    CHECK(value == 0);  // the set-up itself is not counted

    handIn(1, 200);
    clockAdvanceMs(150);
    // 200 counts move the base from 5900 to 6100, one carry.
    REQUIRE(pulsUpdateCounter(1) == 0);
    REQUIRE(state(1).units == 6);
    REQUIRE(state(1).remainder == 100);
    CHECK(UpdateTripCounter(1) == 0);
    CHECK(pulsGetTripValueUnit(1, &value) == 0);
    // The trip counts the 200 as sub-units only, with 0 whole units, although the base's units
    // went from 5 to 6.
    CHECK(value == 200);
    CHECK(pulsGetTripValueBase(1, &value) == 0);
    CHECK(value == 0);

    // a jump of the base units is counted by the trips
    REQUIRE(pulsSetCounterParam(1, 9) == 0);
    CHECK(pulsGetTripValueBase(1, &value) == 0);
    CHECK(value == 3);

    // rate counter 4 (input 2) under trip 4: the rate falls back without a unit
    REQUIRE(pulsInitCounter(4, 1, 100, 2000, 1, 0, 0, 0, 1000000, 1000) == 0);
    clockAdvanceMs(400);
    for (int i = 0; i < 10; ++i)
        REQUIRE(pulsInputPulse(2) == 0);
    REQUIRE(pulsUpdateCounter(4) == 0);
    REQUIRE(state(4).remainder > 0);
    CHECK(UpdateTripCounter(4) == 0);
    clockAdvanceMs(2100);
    pulsUpdateCounter(4);
    REQUIRE(state(4).remainder == 0);
    // While the rate falls back to 0 after its time-out, UpdateTripCounter returns 7 instead of
    // counting a unit.
    CHECK(UpdateTripCounter(4) == 7);
}

TEST_CASE("base counts added from outside carry into units and reach the trips, also of a stopped counter")
{
    ManualClock clock;
    pulsInit();
    // Counter 5 (unit 1000) with the adding trip 7 and the subtracting trip 8 on it.
    REQUIRE(pulsInitCounter(5, 0, 100, 8000, 1, 0, 0, 0, 1000, 1000) == 0);
    // Remainder 700 with 2 units gives 2700; the clear that follows stops the counter, yet added
    // base counts still land.
    REQUIRE(pulsSetCounterAux(5, 700) == 0);
    REQUIRE(pulsSetCounterUnits(5, 2) == 0);
    REQUIRE(pulsClearCounter(5) == 0);

    // 2700 + 250 = 2950: still 2 units, 950 remainder.
    REQUIRE(pulsAddCounterBase(5, 250) == 0);
    CHECK(state(5).units == 2);
    CHECK(state(5).remainder == 950);
    // 2950 + 2100 = 5050: 5 units and 50.
    REQUIRE(pulsAddCounterBase(5, 2100) == 0);  // across two carries
    CHECK(state(5).units == 5);
    CHECK(state(5).remainder == 50);

    int32_t units = -1, remainder = -1;
    REQUIRE(pulsGetTripValue(7, 1, &units) == 0);
    REQUIRE(pulsGetTripValue(7, 0, &remainder) == 0);
    // Trip 7 adds both additions, 250 + 2100 = 2350, and trip 8 takes the same amount negative.
    CHECK(units * 1000 + remainder == 2350);
    REQUIRE(pulsGetTripValue(8, 1, &units) == 0);
    REQUIRE(pulsGetTripValue(8, 0, &remainder) == 0);
    CHECK(units * 1000 + remainder == -2350);
    // Counter 22 is out of range and is refused with code 1.
    CHECK(pulsAddCounterBase(22, 1) == 1);
}

TEST_CASE("a subtracting trip keeps its remainder within one unit")
{
    ManualClock clock;
    pulsInit();
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    // counter 5 totals input 1; trip 8 subtracts it
    REQUIRE(pulsInitCounter(5, 0, 100, 8000, 1, 0, 0, 0, 1000, 1000) == 0);
    handIn(1, 2300);
    clockAdvanceMs(150);
    REQUIRE(pulsUpdateCounter(5) == 0);
    int32_t units = 0, remainder = 0;
    REQUIRE(pulsGetTripValueBase(8, &units) == 0);
    REQUIRE(pulsGetTripValueUnit(8, &remainder) == 0);
    // 2300 counts give −2 units and −300 on the subtracting trip, so the remainder keeps the sign
    // of the units and stays under 1000 in size.
    CHECK(units == -2);
    CHECK(remainder == -300);
    REQUIRE(pulsGetTripValueBase(5, &units) == 0);
    CHECK(units == 2);
}

TEST_CASE("configurations loaded from the store cannot make a counter divide by zero")
{
    ManualClock clock;
    pulsInit();
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    // Layout as used here: word 0 mode, 1 minimum interval, 2 time-out, 3 to 7 the counter's
    // factors with word 7 the unit size, 8 the last pulsInitCounter value, then the stored units
    // and remainder; zeros in words 1, 7, 8 and 9 test the load's limits.
    uint32_t record[12] = {1, 0, 8000, 5, 0, 0, 0, 0, 0, 0, 3, 4};
    CHECK(pulsDsSetCounterConfig(2, record) == 1);
    CHECK(pulsDsSetCounterConfig(1, record) == 1);
    uint32_t unitSize = 0;
    REQUIRE(pulsGetCounterUnitSize(1, &unitSize) == 0);
    // A stored unit size of 0 is raised to 1.
    CHECK(unitSize == 1);
    handIn(1, 10);
    clockAdvanceMs(150);
    CHECK(pulsUpdateCounter(1) == 0);
    CHECK(pulsUpdateCounter(2) == 0);
    // At unit size 1 everything lands in units: stored 3, remainder 4 carried, and 10 × 5 = 50.
    CHECK(state(1).units == 3 + 4 + 50);
    CHECK(state(1).remainder == 0);

    // Zeros given to pulsInitCounter for the unit size and the last value are also raised, read
    // back below as 1 in words 7 and 8.
    REQUIRE(pulsInitCounter(3, 0, 1, 1, 1, 0, 0, 0, 0, 0) == 0);
    uint32_t words[12];
    // Filling with 0xFF shows which words the read overwrites; the first read returns 1 because
    // the buffer differed.
    memset(words, 0xFF, sizeof words);
    CHECK(pulsDsGetCounterConfig(3, words) == 1);
    CHECK(words[7] == 1);
    CHECK(words[8] == 1);
    CHECK(words[9] == 0);
    CHECK(pulsDsGetCounterConfig(3, words) == 0);  // unchanged copy
}

TEST_CASE("trip records go to the store and come back")
{
    ManualClock clock;
    pulsInit();
    const int32_t stored[3] = {250, 17, 0};
    // A trip record is three 32-bit words, 12 bytes; a counter record is twelve words, 48 bytes.
    CHECK(pulsDsTripSize(5) == 12);
    CHECK(pulsDsConfigSize(5) == 48);
    CHECK(pulsDsSetTrip(6, stored) == 1);
    int32_t copy[3] = {0, 0, 1};
    // The first read returns 1 because the copy's third word differed, and the second returns 0.
    CHECK(pulsDsGetTrip(6, copy) == 1);
    CHECK(copy[0] == 250);
    CHECK(copy[1] == 17);
    CHECK(copy[2] == 0);
    CHECK(pulsDsGetTrip(6, copy) == 0);
    // a stopped trip does not follow its base
    REQUIRE(pulsSetCounterParam(5, 40) == 0);
    int32_t units = 0;
    REQUIRE(pulsGetTripValueBase(6, &units) == 0);
    CHECK(units == 17);
    // The reset makes the trip follow again from the base's value at that point, so 40 → 42 adds 2
    // to 17.
    REQUIRE(pulsResetTrip(6) == 0);
    REQUIRE(pulsSetCounterParam(5, 42) == 0);
    REQUIRE(pulsGetTripValueBase(6, &units) == 0);
    CHECK(units == 19);
}

TEST_CASE("records from the store are taken as stored, whatever the unit size at load")
{
    ManualClock clock;
    struct Case {
        int32_t remainder, units;
    };
    // Loaded before their base counter's record, as the store loads them: the
    // base still has the start-up unit size of 1000 then, and its record brings
    // the largest one.
    const Case cases[] = {
        {999, -3}, {2500, 17}, {-2500, 17}, {700000, 3}, {2099999999, INT32_MAX}, {-2099999999, INT32_MIN},
    };
    // Word 7 brings the unit size 2100000000, the largest one in this file.
    const uint32_t base[12] = {0, 100, 8000, 1, 0, 0, 0, 2100000000, 1000, 0, 0, 0};
    for (const Case& c : cases) {
        CAPTURE(c.remainder);
        pulsInit();
        const int32_t stored[3] = {c.remainder, c.units, 1};
        REQUIRE(pulsDsSetTrip(5, stored) == 1);
        REQUIRE(pulsDsSetCounterConfig(5, base) == 1);
        int32_t loaded[3] = {};
        // Called only to read the record back; its return value is not checked here.
        pulsDsGetTrip(5, loaded);
        CHECK(loaded[0] == c.remainder);
        CHECK(loaded[1] == c.units);
        CHECK(loaded[2] == 1);
    }

    // A counter record as stored, also with a remainder of whole units (a
    // stopped counter keeps one); its carry at the next update is no count.
    pulsInit();
    // Units 5 with a remainder of 123456 above the unit size of 1000.
    const uint32_t record[12] = {0, 100, 8000, 1, 0, 0, 0, 1000, 1000, 0, 5, 123456};
    REQUIRE(pulsDsSetCounterConfig(5, record) == 1);
    CHECK(state(5).units == 5);
    CHECK(state(5).remainder == 123456);
    int32_t tripUnits = 0, tripRemainder = 0;
    REQUIRE(pulsGetTripValueBase(5, &tripUnits) == 0);
    CHECK(tripUnits == 0);  // the load is no count
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    handIn(1, 7);
    clockAdvanceMs(150);
    REQUIRE(pulsUpdateCounter(5) == 0);
    // 123456 + 7 = 123463 carries to 5 + 123 = 128 units and 463.
    CHECK(state(5).units == 128);
    CHECK(state(5).remainder == 463);
    CHECK(UpdateTripCounter(5) == 0);
    REQUIRE(pulsGetTripValueBase(5, &tripUnits) == 0);
    REQUIRE(pulsGetTripValueUnit(5, &tripRemainder) == 0);
    CHECK(tripUnits == 0);
    // The trip takes only the 7 new counts: the carry of the stored remainder brings no whole
    // units.
    CHECK(tripRemainder == 7);
}

TEST_CASE("a restart keeps the volume totals: trips in millionths of a litre load before their base's unit size")
{
    ManualClock clock;
    pulsInit();
    // The store's order: the trip states of the job, campaign and lifetime
    // volume, then the record of their base counter 5 (litres of 10^6 sub-units).
    const int32_t volume[3] = {700000, 3, 1};
    for (uint32_t trip : {5u, 6u, 7u})
        REQUIRE(pulsDsSetTrip(trip, volume) == 1);
    // Word 3 multiplies each count by 1538 and word 7 sets 10^6 sub-units a unit.
    const uint32_t base[12] = {1, 200, 1000, 1538, 0, 0, 0, 1000000, 60000, 0, 42, 900000};
    REQUIRE(pulsDsSetCounterConfig(5, base) == 1);
    CHECK(state(5).units == 42);
    CHECK(state(5).remainder == 900000);
    for (uint32_t trip : {5u, 6u, 7u}) {
        CAPTURE(trip);
        int32_t loaded[3] = {};
        pulsDsGetTrip(trip, loaded);
        CHECK(loaded[0] == 700000);
        CHECK(loaded[1] == 3);
    }

    // 0.4 l more: the base and every trip carry with the unit size set up now.
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    // Reset before the hand-in, so the next update consumes the counts.
    REQUIRE(pulsResetCounter(5) == 0);
    handIn(1, 260);  // x 1538 = 399880 sub-units
    clockAdvanceMs(300);
    REQUIRE(pulsUpdateCounter(5) == 0);
    // 900000 + 399880 = 1299880: 43 units and 299880.
    CHECK(state(5).units == 43);
    CHECK(state(5).remainder == 299880);
    for (uint32_t trip : {5u, 6u, 7u}) {
        CAPTURE(trip);
        int32_t units = 0, remainder = 0;
        REQUIRE(pulsGetTripValueBase(trip, &units) == 0);
        REQUIRE(pulsGetTripValueUnit(trip, &remainder) == 0);
        // Each trip: 3 units and 700000 + 399880 = 1099880 carry to 4 units and 99880 at the new
        // unit size.
        CHECK(units == 4);
        CHECK(remainder == 99880);
    }
}

TEST_CASE("numbers out of range are refused without a change")
{
    ManualClock clock;
    pulsInit();
    uint32_t out = 0;
    int32_t value = 0;
    struct Case {
        const char* name;
        uint32_t result, expected;
    };
    // Every call runs when this array is built, in order, before any check, so the checks further
    // down see the state these refused calls left.
    const Case cases[] = {
        {"counter 22", pulsResetCounter(22), 1},
        {"clear counter 22", pulsClearCounter(22), 1},
        {"update counter 22", pulsUpdateCounter(22), 1},
        {"rate mode 4", pulsInitCounter(3, 4, 1, 1, 1, 1, 1, 1, 1, 1), 2},
        {"input 7 mode", pulsSetInputMode(7, 0), 13},
        {"mode 2", pulsSetInputMode(0, 2), 13},
        {"pulse on input 7", pulsInputPulse(7), 13},
        {"external count in mode 0", pulsSetExternalPulsCountNew(2, 5, 10), 13},
        {"direction of input 7", pulsSetInputDirection(7, 1), 4},
        {"accumulator of input 7", pulsUpdateInputAccumulator(7), 4},
        {"trip 23 reset", pulsResetTrip(23), 6},
        {"trip 23 clear", pulsClearTrip(23), 6},
        {"value selector 2", pulsGetTripValue(1, 2, &value), 6},
        {"unit size of counter 0", pulsGetCounterUnitSize(0, &out), 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(c.result == c.expected);
    }
    uint32_t unitSize = 0;
    REQUIRE(pulsGetCounterUnitSize(3, &unitSize) == 0);
    // The refused mode-4 set-up of counter 3 left its unit size at the start-up 1000.
    CHECK(unitSize == 1000);
    CHECK(pulsGetInputCount(2) == 0);
    CHECK(pulsGetInputCount(9) == 0);
}

TEST_CASE("the input accumulator counts up and down")
{
    ManualClock clock;
    pulsInit();
    for (int i = 0; i < 5; ++i)
        REQUIRE(pulsInputPulse(4) == 0);
    REQUIRE(pulsSetInputDirection(4, 1) == 0);
    for (int i = 0; i < 3; ++i)
        REQUIRE(pulsInputPulse(4) == 0);
    uint32_t accumulator = 0;
    REQUIRE(pulsUpdateInputAccumulator(4, &accumulator) == 0);
    // 5 up, then 3 down after the direction change: 5 − 3 = 2.
    CHECK(accumulator == 2);
    // The input count takes all 8 pulses whatever the direction.
    CHECK(pulsGetInputCount(4) == 8);
}

TEST_CASE("FrequencyCal gives hertz above its minimum until the time-out")
{
    ManualClock clock;
    // As the checks below show, 1000000 ticks make one second and results stop after 1000 ms.
    FrequencyCal cal(1000, 1000000.0f);
    CHECK(cal.frequency() == 0.0f);
    cal.addMeasurement(1, 1000000);
    CHECK(cal.frequency() == 0.0f);  // 1 Hz is not above 1000 / 1000 ms
    cal.addMeasurement(2, 1000000);
    // 2 counts in 1000000 ticks are 2 Hz.
    CHECK(cal.frequency() == doctest::Approx(2.0));
    // A measurement over 0 ticks is dropped, so no division by zero takes place and the last value
    // stays.
    cal.addMeasurement(7, 0);  // ignored
    CHECK(cal.frequency() == doctest::Approx(2.0));
    clockAdvanceMs(990);
    CHECK(cal.frequency() == doctest::Approx(2.0));
    clockAdvanceMs(20);
    // 1010 ms after the last measurement the value drops to 0.
    CHECK(cal.frequency() == 0.0f);
    cal.addMeasurement(300, 100000);
    // 300 counts in 100000 ticks, a tenth of a second, are 3000 Hz: a new measurement brings the
    // value back after the time-out.
    CHECK(cal.frequency() == doctest::Approx(3000.0));
}
