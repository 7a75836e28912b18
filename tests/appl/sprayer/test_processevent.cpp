// The dispatcher: the common tail, the touch mask, the boost clamp, the
// sprayer mode, the speed source, the settings that guard their neighbours and
// the home view's master check.
#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "alarm.h"
#include "alarmdefs.h"
#include "clock.h"
#include "core_env.h"
#include "datastore.h"
#include "dsvalue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "processevent.h"
#include "processsettings.h"
#include "processstate.h"
#include "pulsinput.h"

namespace {

using Calls = std::vector<std::pair<uint32_t, uint32_t>>;

// Each (id, arg) pair that the tail's regulation hook received, in call order, so a case can
// compare the whole sequence at once.
Calls gRegulation;
// Ids that reached the tank-procedure hook; the tank case clears it before each row so that only
// that row's tick is seen.
std::vector<uint32_t> gTank;
// Ids that reached the flow-calibration hook, which the common-tail case expects to get every id
// it dispatches.
std::vector<uint32_t> gFlowCal;
// Events posted through the event-queue callback; they pile up until takePosted swaps them out.
Calls gPosted;

void recordRegulation(uint32_t id, uint32_t arg)
{
    gRegulation.emplace_back(id, arg);
}

void recordTank(uint32_t id)
{
    gTank.push_back(id);
}

void recordFlowCal(uint32_t id)
{
    gFlowCal.push_back(id);
}

void recordPosted(uint32_t id, uint32_t arg)
{
    gPosted.emplace_back(id, arg);
}

// The store, the tail watched and the posted events recorded; every case starts
// with a fresh store and process state.
struct Dispatcher {
    // The order matters: the store must exist and the state must be reset before the tail is
    // swapped. The callback must be set before the first drain, or events queued during set-up
    // would be counted by the first case.
    Dispatcher()
    {
        coreTestWorkDir();
        REQUIRE(datastoreInit(2) == 0);
        processStateReset();
        ProcessEventTail& tail = processEventTail();
        // The real tail is kept here so the destructor can put it back; otherwise later tests
        // would keep calling the recorders.
        saved = tail;
        // The three recorders take the places of the regulation, tank and flow-calibration hooks,
        // in that order.
        tail = ProcessEventTail{recordRegulation, recordTank, recordFlowCal};
        eventSetCallback(recordPosted);
        // Drops whatever the store initialisation and state reset posted, so each case starts with
        // an empty record.
        takePosted();
        gRegulation.clear();
        gTank.clear();
        gFlowCal.clear();
    }
    // Restores the tail saved in the constructor; the event callback is left pointing at
    // recordPosted.
    ~Dispatcher() { processEventTail() = saved; }

    Calls takePosted()
    {
        // Pending Qt events are processed first, so events that travel through the event loop are
        // in gPosted before it is taken.
        QCoreApplication::processEvents();
        Calls taken;
        // The swap empties gPosted and hands its contents back in one step, so a second call
        // returns only newer events.
        taken.swap(gPosted);
        return taken;
    }

    // The tail that was installed before this fixture; it is set once in the constructor and
    // written back in the destructor.
    ProcessEventTail saved;
};

// The section count decides which sections are edges for the extend and clear commands; with 9,
// extending left on an empty mask sets section 9.
void setSections(uint16_t n)
{
    REQUIRE(datastoreSetUint16(DS_NUMBER_OF_SECTIONS, n) == 0);
}

void setMask(std::initializer_list<uint32_t> sections)
{
    // The mask is cleared word by word before setting, so setMask({}) leaves it empty.
    uint16_t* mask = processState().touchSectionMask;
    std::memset(mask, 0, SECTION_MASK_WORDS * sizeof(uint16_t));
    for (uint32_t section : sections)
        sectionMapSet(mask, section, true);
}

// Returns the set sections in ascending order from 1 to SECTION_MASK_LAST, so bit 0 is never
// reported.
std::vector<uint32_t> maskSections()
{
    std::vector<uint32_t> on;
    for (uint32_t i = 1; i <= SECTION_MASK_LAST; ++i)
        if (sectionMapTest(processState().touchSectionMask, i))
            on.push_back(i);
    return on;
}

// True if any recorded call matches both the id and the argument.
bool postedPair(const Calls& calls, uint32_t id, uint32_t arg)
{
    for (const auto& call : calls)
        if (call.first == id && call.second == arg)
            return true;
    return false;
}

// The page mode the home view writes. The work-not-possible check runs only under it, and on it
// the regulation gets its ticks again.
constexpr uint32_t kHomePageMode = 4;

// The page modes of the pages other than the home view and the menus.
struct OtherPage {
    const char* page;
    uint32_t mode;
};
// Mode 1 is also the mode in which the common-tail case sees the regulation get nothing.
constexpr OtherPage kOtherPages[] = {
    {"working screen", 0}, {"calibration", 2}, {"filling page 2", 3}, {"diagnostics", 1}};

// A page writes its page mode; the store's change events are handed to the
// dispatcher as the event handler hands them on.
void showPageMode(Dispatcher& dispatcher, uint32_t mode)
{
    // Stores the mode first and then forwards every event that store posted to processEvent, as
    // the live handler would.
    REQUIRE(dsStore(DS_PAGE_MODE, mode) == 0);
    for (const auto& [id, arg] : dispatcher.takePosted())
        processEvent(id, arg);
}

struct ManualTime {
    // For the lifetime of this object the clock moves only by clockAdvanceMs; the destructor
    // switches back to real time so later tests are not frozen.
    ManualTime() { clockUseManual(); }
    ~ManualTime() { clockUseReal(); }
};

}  // namespace

// Page mode 0 is stored first so that the regulation is reachable in every subcase except the
// diagnostics one.
TEST_CASE("the common tail: regulation, tank procedures and flow calibration")
{
    Dispatcher dispatcher;
    REQUIRE(dsStore(DS_PAGE_MODE, 0) == 0);

    // EV_TICK_100MS goes to the regulation as EV_REGULATION_TICK, while an EV_REGULATION_TICK
    // dispatched from outside is dropped. For the four calls the regulation therefore sees three:
    // tick, boost 120, tick.
    SUBCASE("the main tick reaches the regulation as its 66 ms tick, an outside 66 never does")
    {
        processEvent(EV_TICK_100MS, 0);
        processEvent(EV_REGULATION_TICK, 0);
        processEvent(EV_SET_BOOST, 120);
        processEvent(EV_TICK_100MS, 0);
        CHECK(gRegulation == Calls{{EV_REGULATION_TICK, 0}, {EV_SET_BOOST, 120}, {EV_REGULATION_TICK, 0}});
        // Every id reaches the flow calibration, 66 included.
        CHECK(gFlowCal == std::vector<uint32_t>{EV_TICK_100MS, EV_REGULATION_TICK, EV_SET_BOOST, EV_TICK_100MS});
    }
    // Mode 1 blocks all regulation calls. Storing 4 restores them, and the 100 ms tick is again
    // turned into EV_REGULATION_TICK.
    SUBCASE("on the diagnostics page the regulation gets nothing")
    {
        REQUIRE(dsStore(DS_PAGE_MODE, 1) == 0);
        processEvent(EV_TICK_100MS, 0);
        processEvent(EV_SET_BOOST, 120);
        CHECK(gRegulation.empty());
        REQUIRE(dsStore(DS_PAGE_MODE, 4) == 0);
        processEvent(EV_TICK_100MS, 0);
        CHECK(gRegulation == Calls{{EV_REGULATION_TICK, 0}});
    }
    // EV_TICK_1S reaches the tank procedures when either the tank sensor or the fill-flow sensor
    // is present; only the row with both absent sees nothing.
    SUBCASE("the tank procedures only with a tank or fill-flow sensor")
    {
        struct Case {
            uint32_t tank;
            uint32_t fillFlow;
            bool reached;
        };
        const Case cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
        for (const Case& c : cases) {
            CAPTURE(c.tank);
            CAPTURE(c.fillFlow);
            REQUIRE(dsStore(DS_TANK_SENSOR_PRESENT, c.tank) == 0);
            REQUIRE(dsStore(DS_FILL_FLOW_SENSOR_PRESENT, c.fillFlow) == 0);
            gTank.clear();
            processEvent(EV_TICK_1S, 0);
            CHECK(gTank == (c.reached ? std::vector<uint32_t>{EV_TICK_1S} : std::vector<uint32_t>{}));
        }
    }
    // Outside NH3 mode a calibrated volume leaves the NH3 factor at 1000. With NH3 mode on, the
    // density factor 640 is copied into it.
    SUBCASE("a calibrated volume in NH3 mode takes the density as the NH3 correction")
    {
        REQUIRE(dsStore(DS_DENSITY_FACTOR, 640) == 0);
        REQUIRE(dsStore(DS_NH3_DENSITY_FACTOR, 1000) == 0);
        processEvent(EV_CAL_VOLUME_ENTERED, 0);
        CHECK(dsValue(DS_NH3_DENSITY_FACTOR) == 1000);
        REQUIRE(dsStore(DS_NH3_MODE, 1) == 0);
        processEvent(EV_CAL_VOLUME_ENTERED, 0);
        CHECK(dsValue(DS_NH3_DENSITY_FACTOR) == 640);
    }
    // The return value is 0 for known commands and for the unknown id 999 alike.
    SUBCASE("commands answer 0")
    {
        CHECK(processEvent(EV_SET_BOOST, 100) == 0);
        CHECK(processEvent(EV_SET_NUMBER_OF_SECTIONS, 5) == 0);
        CHECK(processEvent(999, 1) == 0);
    }
}

TEST_CASE("the touch mask follows the edge commands")
{
    Dispatcher dispatcher;
    // With 9 sections the edges are 1 and 9; sections above 9 in the mask are ignored when the
    // edges are found.
    setSections(9);
    struct Case {
        const char* name;
        std::vector<uint32_t> before;
        uint32_t command;
        uint32_t value;
        std::vector<uint32_t> after;
    };
    const std::vector<uint32_t> full = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Row "sections beyond the count": only section 12 is set, so no section in 1..9 is set and
    // extending right behaves as on an empty mask, adding 1. Toggle is bounded by the mask size,
    // not the count: 111 is accepted, while 0, 112 and 0xFFFFFFFF are ignored.
    const Case cases[] = {
        {"extend left on an empty mask sets the last section", {}, EV_SECTION_MASK_EXTEND_LEFT, 0, {9}},
        {"extend right on an empty mask sets the first section", {}, EV_SECTION_MASK_EXTEND_RIGHT, 0, {1}},
        {"extend left on a full mask does nothing", full, EV_SECTION_MASK_EXTEND_LEFT, 0, full},
        {"extend right on a full mask does nothing", full, EV_SECTION_MASK_EXTEND_RIGHT, 0, full},
        {"extend left adds the section below the lowest", {5, 6}, EV_SECTION_MASK_EXTEND_LEFT, 0, {4, 5, 6}},
        {"extend right adds the section above the highest", {5, 6}, EV_SECTION_MASK_EXTEND_RIGHT, 0, {5, 6, 7}},
        {"extend left stops at section 1", {1, 4}, EV_SECTION_MASK_EXTEND_LEFT, 0, {1, 4}},
        {"extend right stops at the last section", {3, 9}, EV_SECTION_MASK_EXTEND_RIGHT, 0, {3, 9}},
        {"clear left clears the lowest set section", {3, 5, 8}, EV_SECTION_MASK_CLEAR_LEFT, 0, {5, 8}},
        {"clear right clears the highest set section", {3, 5, 8}, EV_SECTION_MASK_CLEAR_RIGHT, 0, {3, 5}},
        {"clear left on an empty mask does nothing", {}, EV_SECTION_MASK_CLEAR_LEFT, 0, {}},
        {"clear right on an empty mask does nothing", {}, EV_SECTION_MASK_CLEAR_RIGHT, 0, {}},
        {"sections beyond the count are not edges", {12}, EV_SECTION_MASK_EXTEND_RIGHT, 0, {1, 12}},
        {"toggle sets a clear section", {2}, EV_SECTION_MASK_TOGGLE, 7, {2, 7}},
        {"toggle clears a set section", {2, 7}, EV_SECTION_MASK_TOGGLE, 2, {7}},
        {"toggle ignores the section count", {}, EV_SECTION_MASK_TOGGLE, 40, {40}},
        {"toggle of the last section of the mask", {}, EV_SECTION_MASK_TOGGLE, 111, {111}},
        {"toggle beyond the mask is ignored", {3}, EV_SECTION_MASK_TOGGLE, 112, {3}},
        {"a far-out toggle is ignored", {3}, EV_SECTION_MASK_TOGGLE, 0xFFFFFFFF, {3}},
        {"toggle of bit 0 is ignored", {3}, EV_SECTION_MASK_TOGGLE, 0, {3}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Each row starts from an empty mask, so no row inherits another's sections.
        setMask({});
        for (uint32_t section : c.before)
            sectionMapSet(processState().touchSectionMask, section, true);
        processEvent(c.command, c.value);
        CHECK(maskSections() == c.after);
    }
}

TEST_CASE("boost is clamped to 10..190")
{
    Dispatcher dispatcher;
    // Each pair is input then stored value: for example 5 becomes 10, 250 becomes 190, and the
    // bounds 10 and 190 are kept as they are.
    const uint32_t cases[][2] = {{5, 10}, {250, 190}, {100, 100}, {10, 10}, {190, 190}, {0, 10}, {9, 10}, {191, 190}};
    for (const auto& c : cases) {
        CAPTURE(c[0]);
        processEvent(EV_SET_BOOST, c[0]);
        CHECK(dsValue(DS_BOOST_PERCENT) == c[1]);
    }
}

namespace {

// What the observer saw: id, value and the boost stored at that moment.
std::vector<std::vector<uint32_t>> gObserved;

// The stored boost is read inside the observer, which shows whether the observer runs before or
// after the call's own case writes it.
void observeCall(uint32_t id, uint32_t value)
{
    gObserved.push_back({id, value, dsValue(DS_BOOST_PERCENT)});
}

}  // namespace

// The observer sees the boost from before each call (100, then 150). Setting it to nullptr stops
// the observing, while the regulation still receives all three calls.
TEST_CASE("the call observer sees each call, in order, before its case, and changes nothing")
{
    Dispatcher dispatcher;
    REQUIRE(dsStore(DS_BOOST_PERCENT, 100) == 0);
    gObserved.clear();
    // processEventObserver gives a writable hook; assigning to it installs observeCall for the
    // calls that follow.
    processEventObserver() = observeCall;
    processEvent(EV_SET_BOOST, 150);
    processEvent(EV_SET_BOOST, 5);
    // Cleared before the third call, so 120 is stored but not observed.
    processEventObserver() = nullptr;
    processEvent(EV_SET_BOOST, 120);
    // The boost seen is the one before the call's own case stored the new one.
    CHECK(gObserved == std::vector<std::vector<uint32_t>>{{EV_SET_BOOST, 150, 100}, {EV_SET_BOOST, 5, 150}});
    CHECK(dsValue(DS_BOOST_PERCENT) == 120);
    CHECK(gRegulation == Calls{{EV_SET_BOOST, 150}, {EV_SET_BOOST, 5}, {EV_SET_BOOST, 120}});
}

TEST_CASE("sprayer mode: NH3 and back to crop")
{
    Dispatcher dispatcher;
    const uint32_t cleared[] = {DS_APPL_RATE_1,       DS_APPL_RATE_2,       DS_APPL_RATE_3,
                                DS_COMMAND_VALUE_141, DS_COMMAND_VALUE_142, DS_TARGET_RATE};
    // Every item the mode switch may touch gets a value it would not set itself (77, 1, 0 or 2),
    // so each change and each untouched item can be told apart.
    auto fill = [&] {
        for (uint32_t item : cleared)
            REQUIRE(dsStore(item, 77) == 0);
        const uint32_t on[] = {DS_FILL_FLOW_SENSOR_PRESENT, DS_TANK_SENSOR_PRESENT, DS_SECTION_VALVE_TYPE,
                               DS_REG_VALVE_TYPE, DS_AUTO_FILLING_ENABLED};
        for (uint32_t item : on)
            REQUIRE(dsStore(item, 1) == 0);
        REQUIRE(dsStore(DS_FLOW_SENSOR_PRESENT, 0) == 0);
        REQUIRE(dsStore(DS_REGULATION_MODE, 0) == 0);
        REQUIRE(dsStore(DS_CIRCULATION_MODE, 2) == 0);
    };

    fill();
    // Mode 1 is NH3: six rate and command items are zeroed, and the sensors, valves, auto filling
    // and circulation are switched to the values listed below.
    processEvent(EV_SET_SPRAYER_MODE, 1);
    for (uint32_t item : cleared) {
        CAPTURE(item);
        CHECK(dsValue(item) == 0);
    }
    const std::pair<uint32_t, uint32_t> nh3[] = {
        {DS_NH3_MODE, 1},
        {DS_CROP_SPRAYER_MODE, 0},
        {DS_CORE_FLAG_121, 0},
        {DS_FLOW_SENSOR_PRESENT, 1},
        {DS_FILL_FLOW_SENSOR_PRESENT, 0},
        {DS_TANK_SENSOR_PRESENT, 0},
        {DS_SECTION_VALVE_TYPE, 0},
        {DS_REG_VALVE_TYPE, 0},
        {DS_AUTO_FILLING_ENABLED, 0},
        {DS_REGULATION_MODE, 1},
        {DS_CIRCULATION_MODE, 0},
    };
    for (const auto& item : nh3) {
        CAPTURE(item.first);
        CHECK(dsValue(item.first) == item.second);
    }
    // Exactly one tank-content reset to 0 and exactly one flow calibration of 10000 are posted,
    // not just at least one.
    const Calls posted = dispatcher.takePosted();
    CHECK(std::count(posted.begin(), posted.end(), std::make_pair<uint32_t, uint32_t>(EV_SET_TANK_CONTENT, 0)) == 1);
    CHECK(std::count(posted.begin(), posted.end(), std::make_pair<uint32_t, uint32_t>(EV_SET_FLOW_CAL, 10000)) == 1);

    // The items are refilled so the crop switch is judged from the same starting values, not from
    // what NH3 mode left.
    fill();
    processEvent(EV_SET_SPRAYER_MODE, 0);
    for (uint32_t item : cleared) {
        CAPTURE(item);
        CHECK(dsValue(item) == 0);
    }
    const std::pair<uint32_t, uint32_t> crop[] = {
        {DS_NH3_MODE, 0},
        {DS_CROP_SPRAYER_MODE, 1},
        {DS_CORE_FLAG_121, 1},
        {DS_REG_VALVE_TYPE, 1},
        // Crop mode leaves the sensor and valve settings as they were.
        {DS_FLOW_SENSOR_PRESENT, 0},
        {DS_TANK_SENSOR_PRESENT, 1},
        {DS_CIRCULATION_MODE, 2},
    };
    for (const auto& item : crop) {
        CAPTURE(item.first);
        CHECK(dsValue(item.first) == item.second);
    }
}

TEST_CASE("speed source: the old pair stops, the new pair counts")
{
    Dispatcher dispatcher;
    struct Case {
        uint32_t source;
        uint32_t first;
        uint32_t second;
    };
    // Each source is listed with its two counters. Sources above 4 act like source 2 (counters 15
    // and 16), and source 4 names counter 22 for both.
    const Case cases[] = {{0, 13, 14}, {1, 11, 12}, {2, 15, 16}, {3, 17, 18}, {4, 22, 22}, {5, 15, 16}, {9, 15, 16}};
    // The CAN source's "counter" 22 is no pulse counter: nothing to see there.
    auto checkRunning = [](uint32_t counter, uint32_t expected) {
        // The 9 is a sentinel; the flag is checked only when the read succeeds, so a counter that
        // cannot be read is skipped.
        uint32_t flag = 9;
        if (pulsGetResetFlag(counter, &flag) == 0)
            CHECK(flag == expected);
    };
    for (const Case& from : cases) {
        for (const Case& to : cases) {
            CAPTURE(from.source);
            CAPTURE(to.source);
            pulsClearCounter(0);
            // A source above 4 is stored as 2, and its old counters are then taken from cases[2],
            // the source-2 row.
            REQUIRE(dsStore(DS_SPEED_SOURCE, from.source > 4 ? 2 : from.source) == 0);
            const Case& stored = from.source > 4 ? cases[2] : from;
            // Both counters of the old source are started, so the selection can be seen stopping
            // them.
            pulsResetCounter(stored.first);
            pulsResetCounter(stored.second);
            processState().useCanSpeedAgain = 0;
            // With 0 as its second argument, the selection changes only the counters; the two
            // checks below show that neither the stored source nor useCanSpeedAgain changes.
            processSelectSpeedSource(to.source, 0);
            checkRunning(to.first, 1);
            checkRunning(to.second, 1);
            // A counter the new pair shares is not expected to stop; for example, going from
            // source 5 to source 2 keeps 15 and 16 running.
            if (stored.first != to.first && stored.first != to.second)
                checkRunning(stored.first, 0);
            if (stored.second != to.first && stored.second != to.second)
                checkRunning(stored.second, 0);
            CHECK(dsValue(DS_SPEED_SOURCE) == (from.source > 4 ? 2 : from.source));
            CHECK(processState().useCanSpeedAgain == 0);
        }
    }
    // Unlike processSelectSpeedSource, the event stores the chosen source and sets
    // useCanSpeedAgain to 1.
    SUBCASE("the operator's choice is stored and lets the CAN speed be used again")
    {
        processState().useCanSpeedAgain = 0;
        processEvent(EV_SET_SPEED_SOURCE, 1);
        CHECK(dsValue(DS_SPEED_SOURCE) == 1);
        CHECK(processState().useCanSpeedAgain == 1);
    }
}

TEST_CASE("the counter items take the trips' whole units; clearing the totals or the campaign zeroes only those")
{
    Dispatcher dispatcher;
    struct Trip {
        uint32_t trip;
        uint32_t item;
    };
    const Trip totals[] = {{5, DS_TOTAL_VOLUME}, {14, DS_TOTAL_DISTANCE}, {17, DS_TOTAL_AREA}, {20, DS_TOTAL_TIME}};
    const Trip campaign[] = {
        {6, DS_CAMPAIGN_VOLUME}, {15, DS_CAMPAIGN_DISTANCE}, {18, DS_CAMPAIGN_AREA}, {21, DS_CAMPAIGN_TIME}};
    const Trip job[] = {{7, DS_JOB_VOLUME}, {16, DS_JOB_DISTANCE}, {19, DS_JOB_AREA}, {22, DS_JOB_TIME}};
    // Each trip counter is given 1000 plus its trip number, so after processUpdateCounters each
    // item should read that number; for example DS_TOTAL_DISTANCE from trip 14 reads 1014.
    for (const auto* group : {totals, campaign, job})
        for (int i = 0; i < 4; ++i)
            REQUIRE(pulsSetCounterMode(group[i].trip, static_cast<int32_t>(1000 + group[i].trip), 3) == 0);
    auto check = [](const Trip* group, bool cleared) {
        for (int i = 0; i < 4; ++i) {
            CAPTURE(group[i].trip);
            CHECK(dsValue(group[i].item) == (cleared ? 0 : 1000 + group[i].trip));
        }
    };

    processUpdateCounters();
    check(totals, false);
    check(campaign, false);
    check(job, false);

    // Clearing the totals leaves the campaign items, and clearing the campaign leaves the job
    // items, so each group is cleared separately.
    processEvent(EV_CLEAR_TOTAL_COUNTERS, 0);
    check(totals, true);
    check(campaign, false);
    processEvent(EV_CLEAR_CAMPAIGN_COUNTERS, 0);
    check(campaign, true);
    check(job, false);
}

TEST_CASE("settings that keep their neighbours sound")
{
    Dispatcher dispatcher;
    // Turning off the flow sensor with no pressure sensor turns the pressure sensor on and sets
    // regulation mode 0. Turning the pressure sensor off turns flow back on, sets regulation mode
    // 1 and zeroes the idle pressure.
    SUBCASE("at least one of flow and pressure sensor stays")
    {
        REQUIRE(dsStore(DS_FLOW_SENSOR_PRESENT, 1) == 0);
        REQUIRE(dsStore(DS_PRESSURE_SENSOR_PRESENT, 0) == 0);
        REQUIRE(dsStore(DS_REGULATION_MODE, 1) == 0);
        processEvent(EV_SET_FLOW_SENSOR_PRESENT, 0);
        CHECK(dsValue(DS_FLOW_SENSOR_PRESENT) == 0);
        CHECK(dsValue(DS_PRESSURE_SENSOR_PRESENT) == 1);
        CHECK(dsValue(DS_REGULATION_MODE) == 0);

        REQUIRE(dsStore(DS_IDLE_PRESSURE, 300) == 0);
        processEvent(EV_SET_PRESSURE_SENSOR_PRESENT, 0);
        CHECK(dsValue(DS_PRESSURE_SENSOR_PRESENT) == 0);
        CHECK(dsValue(DS_FLOW_SENSOR_PRESENT) == 1);
        CHECK(dsValue(DS_REGULATION_MODE) == 1);
        CHECK(dsValue(DS_IDLE_PRESSURE) == 0);
    }
    // Circulation mode 0 leaves the idle pressure at 300; mode 2 is stored and zeroes it.
    SUBCASE("circulation clears the idle pressure, switching it off does not")
    {
        REQUIRE(dsStore(DS_IDLE_PRESSURE, 300) == 0);
        processEvent(EV_SET_CIRCULATION, 0);
        CHECK(dsValue(DS_IDLE_PRESSURE) == 300);
        processEvent(EV_SET_CIRCULATION, 2);
        CHECK(dsValue(DS_CIRCULATION_MODE) == 2);
        CHECK(dsValue(DS_IDLE_PRESSURE) == 0);
    }
    // A maximum of 2000 below the content of 2500 lowers the content to 2000. Raising the maximum
    // to 4000 leaves the content where it is.
    SUBCASE("a smaller tank lowers the content")
    {
        REQUIRE(dsStore(DS_TANK_MAX_CONTENT, 3000) == 0);
        REQUIRE(dsStore(DS_ACTUAL_CONTENT, 2500) == 0);
        processEvent(EV_SET_TANK_MAX_CONTENT, 2000);
        CHECK(dsValue(DS_TANK_MAX_CONTENT) == 2000);
        CHECK(dsValue(DS_ACTUAL_CONTENT) == 2000);
        processEvent(EV_SET_TANK_MAX_CONTENT, 4000);
        CHECK(dsValue(DS_ACTUAL_CONTENT) == 2000);
    }
    // With item 255 at 0, item 256 stays at 100. With 254 at 110 and 255 at 100 it becomes 110.
    // Then, with 254 at 80, it goes from 110 to 90.
    SUBCASE("item 256 correction: a zero divisor leaves it unchanged")
    {
        REQUIRE(dsStore(DS_RUN_VALUE_256, 100) == 0);
        REQUIRE(dsStore(DS_RUN_VALUE_254, 110) == 0);
        REQUIRE(dsStore(DS_RUN_VALUE_255, 0) == 0);
        processEvent(EV_SET_ITEM256, 0);
        CHECK(dsValue(DS_RUN_VALUE_256) == 100);
        REQUIRE(dsStore(DS_RUN_VALUE_255, 100) == 0);
        processEvent(EV_SET_ITEM256, 0);
        CHECK(dsValue(DS_RUN_VALUE_256) == 110);
        REQUIRE(dsStore(DS_RUN_VALUE_254, 80) == 0);
        processEvent(EV_SET_ITEM256, 0);
        CHECK(dsValue(DS_RUN_VALUE_256) == 90);
    }
    // Spacing 0 leaves the stored 500; spacing 250 is stored.
    SUBCASE("a zero nozzle spacing is ignored")
    {
        REQUIRE(dsStore(DS_TIP_SPACING, 500) == 0);
        processEvent(EV_SET_NOZZLE_SPACING, 0);
        CHECK(dsValue(DS_TIP_SPACING) == 500);
        processEvent(EV_SET_NOZZLE_SPACING, 250);
        CHECK(dsValue(DS_TIP_SPACING) == 250);
    }
    SUBCASE("sections: count, available block and the selection steps")
    {
        // For 11 sections the block's first word has bits 1 to 11 set and bit 0 clear (0x0FFE),
        // and the second word stays 0.
        processEvent(EV_SET_NUMBER_OF_SECTIONS, 11);
        uint16_t block[SECTION_MASK_WORDS] = {};
        datastoreGetData(DS_SECTION_BLOCK_263, block);
        CHECK(block[0] == 0x0FFE);
        CHECK(block[1] == 0);
        // With 11 sections the up step goes from 10 to 11 and then stays at 11. The down step from
        // 2 goes to 1 and stays at 1.
        REQUIRE(dsStore(DS_RUN_VALUE_248, 10) == 0);
        processEvent(EV_ITEM248_UP, 0);
        CHECK(dsValue(DS_RUN_VALUE_248) == 11);
        processEvent(EV_ITEM248_UP, 0);
        CHECK(dsValue(DS_RUN_VALUE_248) == 11);
        REQUIRE(dsStore(DS_RUN_VALUE_248, 2) == 0);
        processEvent(EV_ITEM248_DOWN, 0);
        processEvent(EV_ITEM248_DOWN, 0);
        CHECK(dsValue(DS_RUN_VALUE_248) == 1);
    }
    SUBCASE("debug level commands")
    {
        // The argument 99 is ignored; each command stores its own level.
        const uint32_t cases[][2] = {{EV_DEBUG_LEVEL_2, 2}, {EV_DEBUG_LEVEL_0, 0}, {EV_DEBUG_LEVEL_1, 1}};
        for (const auto& c : cases) {
            processEvent(c[0], 99);
            CHECK(dsValue(DS_DEBUG_LEVEL) == c[1]);
        }
    }
}

TEST_CASE("work not possible: judged only at home, raised there while the master is on and ended by any other page "
          "mode, at its change or at the latest on the next 1 s tick")
{
    Dispatcher dispatcher;
    // The alarms are set up before any tick, so the 1 s tick can raise the alarm.
    processInitAlarms();
    // The master on, as the section step found it last; on throughout.
    processState().lastMasterState = 1;
    // Shows home, lets one 1 s tick raise the alarm and drains the posted events, so each row
    // starts with the alarm active and nothing recorded.
    const auto raisedAtHome = [&] {
        showPageMode(dispatcher, kHomePageMode);
        processEvent(EV_TICK_1S, 0);
        REQUIRE(alarmIsActive(WORK_MODE_NOT_POSSIBLE) == 1);
        dispatcher.takePosted();
    };

    // When the change event is delivered, the alarm ends at once. When it is lost, it ends on the
    // next 1 s tick; either way it is off after that tick.
    for (const bool changeDelivered : {true, false}) {
        for (const OtherPage& other : kOtherPages) {
            const std::string row =
                std::string(other.page) + ", its change event " + (changeDelivered ? "delivered" : "lost");
            INFO(row);
            raisedAtHome();
            // The mode is stored directly rather than through showPageMode, so the row decides
            // whether its change events reach the dispatcher.
            REQUIRE(dsStore(DS_PAGE_MODE, other.mode) == 0);
            const Calls change = dispatcher.takePosted();
            if (changeDelivered) {
                for (const auto& [id, arg] : change)
                    processEvent(id, arg);
                CHECK(alarmIsActive(WORK_MODE_NOT_POSSIBLE) == 0);
            }
            processEvent(EV_TICK_1S, 0);
            CHECK(alarmIsActive(WORK_MODE_NOT_POSSIBLE) == 0);
            // What closes a pop-up that shows it.
            CHECK(postedPair(dispatcher.takePosted(), EV_ALARM_CLEARED, WORK_MODE_NOT_POSSIBLE));
            // Further ticks off the home view do not raise the alarm again while the master stays
            // on.
            for (int tick = 0; tick < 3; ++tick)
                processEvent(EV_TICK_1S, 0);
            CHECK(alarmIsActive(WORK_MODE_NOT_POSSIBLE) == 0);
        }
    }

    // Back at home with the master still on it comes back; the home page mode
    // written again (a menu's home key) leaves it; the master off ends it.
    raisedAtHome();
    // Writing mode 4 again while already at home does not end the alarm; only the master going off
    // does, on the next 1 s tick.
    showPageMode(dispatcher, kHomePageMode);
    CHECK(alarmIsActive(WORK_MODE_NOT_POSSIBLE) == 1);
    processState().lastMasterState = 0;
    processEvent(EV_TICK_1S, 0);
    CHECK(alarmIsActive(WORK_MODE_NOT_POSSIBLE) == 0);
}

TEST_CASE("work not possible acknowledged at home is not repeated once the working screen is up")
{
    Dispatcher dispatcher;
    // The manual clock makes each selection step exactly 100 ms, so the time between the
    // acknowledgement and the page change is fixed.
    ManualTime clock;
    processInitAlarms();
    processState().lastMasterState = 1;
    showPageMode(dispatcher, kHomePageMode);
    processEvent(EV_TICK_1S, 0);
    // The selection on the 100 ms tick.
    const auto selection = [] {
        clockAdvanceMs(100);
        return alarmUpdate();
    };
    REQUIRE(selection() == WORK_MODE_NOT_POSSIBLE);
    // The operator's touch on the pop-up, and 350 ms later on the working screen's key.
    alarmSetKind3(WORK_MODE_NOT_POSSIBLE);
    // Three 100 ms steps plus the 50 ms below make the 350 ms before the working screen is shown.
    for (int tick = 0; tick < 3; ++tick)
        CHECK(selection() == 0);
    clockAdvanceMs(50);
    showPageMode(dispatcher, 0);
    dispatcher.takePosted();

    // Five seconds there: ten times its 500 ms repeat, five 1 s ticks.
    for (int tick = 1; tick <= 50; ++tick) {
        CAPTURE(tick);
        if (tick % 10 == 0)
            processEvent(EV_TICK_1S, 0);
        CHECK(selection() != WORK_MODE_NOT_POSSIBLE);
    }
    // Nothing has posted a new showing of the alarm on the working screen.
    CHECK_FALSE(postedPair(dispatcher.takePosted(), EV_ALARM_SHOWN, WORK_MODE_NOT_POSSIBLE));
}
