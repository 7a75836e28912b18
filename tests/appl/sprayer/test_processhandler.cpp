// The event handler on a started platform: every event runs through the five
// links in their order, the main tick's work and the handler's own cases.
#include <doctest/doctest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <QCoreApplication>

#include "alarm.h"
#include "alarmdefs.h"
#include "core_env.h"
#include "datastore.h"
#include "dsvalue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "logworker.h"
#include "platform.h"
#include "pressurelogger.h"
#include "processevent.h"
#include "processhandler.h"
#include "reglink.h"
#include "standin_serial.h"
#include "sysroot.h"
#include "unitquantities.h"
#include "units.h"

namespace {

// A started platform with the real handler installed; once per program.
struct Console {
    // Brings the process up in a fixed order: working directory, serial ports under the sysroot,
    // platform, alarms and tick hooks. Only then does it install processHandleEvent as the event
    // callback. The processEvents call lets whatever the start-up queued be handled before any
    // test posts its own events.
    Console()
    {
        coreTestWorkDir();
        serial.create(sysrootDir());
        platformInit();
        processInitAlarms();
        tickHookInit();
        eventSetCallback(processHandleEvent);
        QCoreApplication::processEvents();
    }
    // The tests write to and read from port 2 through the master end returned by serial.master(2).
    StandinSerial serial;
};

Console& console()
{
    // Created on the first call and never deleted, so the platform starts once per test program
    // and stays up across test cases. Each test case calls console() first, so it does not matter
    // which test case runs first.
    static Console* instance = new Console();
    return *instance;
}

// Posts the events and lets the handler take them all.
void deliver(const std::vector<std::pair<uint32_t, uint32_t>>& events)
{
    // Every event is queued before the single processEvents call, which is where the handler is
    // expected to take them, together with any events the handling posts in turn.
    for (const auto& event : events)
        eventPost(2, event.first, event.second);
    QCoreApplication::processEvents();
}

using LinkCall = std::tuple<int, uint32_t, uint32_t>;
// Holds one (link index, id, arg) entry per call into a wrapped link, covering posted events and
// those the handling posts alike.
std::vector<LinkCall> gLinkCalls;
// Filled by ChainSpy so that each spyLink<N> can forward to the real link and the destructor can
// put it back.
EventChainLink gOriginal[EVENT_CHAIN_LINKS];

// A separate instantiation per index is needed because the chain holds plain function pointers,
// which cannot carry the index. The call is recorded before forwarding, so entries follow the
// order in which the links are entered.
template <int N>
void spyLink(uint32_t id, uint32_t arg)
{
    gLinkCalls.emplace_back(N, id, arg);
    gOriginal[N](id, arg);
}

// Wraps every link of the chain while it lives.
struct ChainSpy {
    // All links are saved before any is overwritten, and indexes 0 to 4 are then wrapped. Clearing
    // the record means only events delivered after construction are counted.
    ChainSpy()
    {
        EventChainLink* chain = processEventChain();
        for (uint32_t i = 0; i < EVENT_CHAIN_LINKS; ++i)
            gOriginal[i] = chain[i];
        chain[0] = spyLink<0>;
        chain[1] = spyLink<1>;
        chain[2] = spyLink<2>;
        chain[3] = spyLink<3>;
        chain[4] = spyLink<4>;
        gLinkCalls.clear();
    }
    // Restores the saved links, so later test cases run the real chain without recording.
    ~ChainSpy()
    {
        for (uint32_t i = 0; i < EVENT_CHAIN_LINKS; ++i)
            processEventChain()[i] = gOriginal[i];
    }
    // The calls made with this argument, in order.
    std::vector<LinkCall> callsWith(uint32_t arg) const
    {
        // Filtering by argument separates the test's marked events (70001 and up) from those the
        // handling posts with other arguments.
        std::vector<LinkCall> calls;
        for (const LinkCall& call : gLinkCalls)
            if (std::get<2>(call) == arg)
                calls.push_back(call);
        return calls;
    }
};

// Filled by recordRegulation, which takes the regulation tail's place so that its calls are
// recorded rather than acted on.
std::vector<std::pair<uint32_t, uint32_t>> gRegulation;
void recordRegulation(uint32_t id, uint32_t arg)
{
    gRegulation.emplace_back(id, arg);
}

int gHookRuns = 0;
void countHook()
{
    ++gHookRuns;
}

// Waits up to timeoutMs for the first bytes and then 50 ms for each further chunk. It stops on a
// timeout, a read error or end-of-file. For example, with 300 ms and a silent port it returns an
// empty string after about 300 ms.
std::string readReply(int fd, int timeoutMs)
{
    std::string bytes;
    struct pollfd watch = {fd, POLLIN, 0};
    while (::poll(&watch, 1, timeoutMs) > 0) {
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
        // After the first chunk the wait is shortened so the read ends soon after the sender
        // stops.
        timeoutMs = 50;
    }
    return bytes;
}

}  // namespace

TEST_CASE("every event passes the five links in their order, treated by the handler or not")
{
    console();
    ChainSpy spy;
    // Arguments mark the posted events among those the handling itself posts.
    const std::vector<std::pair<uint32_t, uint32_t>> events = {
        {EV_TICK_100MS, 70001}, {EV_TICK_1S, 70002},         {EV_TICK_500MS, 70003}, {EV_MASTER_OFF, 70004},
        {EV_SET_BOOST, 70005},  {EV_REGULATION_TICK, 70006}, {4242, 70007},          {EV_ALARM_SHOWN, 70008},
    };
    deliver(events);
    for (const auto& event : events) {
        CAPTURE(event.first);
        const std::vector<LinkCall> expected = {
            {0, event.first, event.second}, {1, event.first, event.second}, {2, event.first, event.second},
            {3, event.first, event.second}, {4, event.first, event.second},
        };
        // Exactly five calls are expected, links 0 to 4 in order, each with the id and argument
        // unchanged. A link that skipped, repeated or altered an event would fail this, even for
        // 4242, an id the handler has no case for.
        CHECK(spy.callsWith(event.second) == expected);
    }
}

TEST_CASE("through the chain the regulation gets the main tick as 66, never a posted 66")
{
    console();
    ProcessEventTail& tail = processEventTail();
    // The tail is copied so it can be restored at the end, leaving the real regulation in place
    // for later test cases.
    const ProcessEventTail saved = tail;
    tail.regulation = recordRegulation;
    gRegulation.clear();
    REQUIRE(dsStore(DS_PAGE_MODE, 0) == 0);
    // On page 0, each of the two main ticks should give exactly one regulation call, with the
    // regulation id and argument 0. The posted regulation id with argument 5 must not reach it,
    // nor must the 100 ms id itself.
    deliver({{EV_TICK_100MS, 0}, {EV_REGULATION_TICK, 5}, {EV_TICK_100MS, 0}});
    int ticks = 0;
    for (const auto& call : gRegulation) {
        CHECK(call.first != EV_TICK_100MS);
        if (call.first == EV_REGULATION_TICK) {
            CHECK(call.second == 0);
            ++ticks;
        }
    }
    CHECK(ticks == 2);

    REQUIRE(dsStore(DS_PAGE_MODE, 1) == 0);
    // Lets whatever the page change causes be handled before the record is cleared, so only the
    // two ticks that follow are judged.
    QCoreApplication::processEvents();
    gRegulation.clear();
    deliver({{EV_TICK_100MS, 0}, {EV_TICK_100MS, 0}});
    CHECK(gRegulation.empty());
    REQUIRE(dsStore(DS_PAGE_MODE, 0) == 0);
    tail = saved;
}

TEST_CASE("the 1 s tick runs the tick hooks")
{
    console();
    // A nonzero return is taken as success. The counter is reset only after registering, so the
    // expected 2 is one run per 1 s tick and none for the 500 ms tick.
    REQUIRE(tickHookRegister(1, countHook) != 0);
    gHookRuns = 0;
    deliver({{EV_TICK_1S, 0}, {EV_TICK_500MS, 0}, {EV_TICK_1S, 0}});
    CHECK(gHookRuns == 2);
}

TEST_CASE("the main tick serves the register link on port 2 unless the flow printout has it")
{
    Console& c = console();
    const uint8_t request[] = {REGLINK_ID_VERSION & 0xFF, REGLINK_ID_VERSION >> 8, 0, REGLINK_ID_VERSION & 0xFF};
    // Drains whatever earlier test cases left on port 2, so what follows is read as this request's
    // reply.
    readReply(c.serial.master(2), 20);

    REQUIRE(dsStore(DS_FLOW_PRINTOUT_ENABLED, 1) == 0);
    // The request is written while the printout is on, and three main ticks must leave it
    // unanswered.
    REQUIRE(::write(c.serial.master(2), request, sizeof request) == static_cast<ssize_t>(sizeof request));
    for (int i = 0; i < 3; ++i)
        deliver({{EV_TICK_100MS, 0}});
    CHECK(readReply(c.serial.master(2), 300).empty());

    REQUIRE(dsStore(DS_FLOW_PRINTOUT_ENABLED, 0) == 0);
    std::string reply;
    // Up to ten ticks, each followed by a read of up to 100 ms. The reply to the request written
    // earlier proves the bytes stayed pending while the printout held the port.
    for (int i = 0; i < 10 && reply.empty(); ++i) {
        deliver({{EV_TICK_100MS, 0}});
        reply = readReply(c.serial.master(2), 100);
    }
    REQUIRE(!reply.empty());
    CHECK(static_cast<uint8_t>(reply[0]) == REGLINK_ACCEPTED);
}

TEST_CASE("the handler's own cases")
{
    console();
    SUBCASE("the master-off command clears the master switch")
    {
        REQUIRE(dsStore(DS_MASTER_SWITCH, 1) == 0);
        deliver({{EV_MASTER_OFF, 0}});
        CHECK(dsValue(DS_MASTER_SWITCH) == 0);
    }
    SUBCASE("a shown alarm ends a manual pressure change")
    {
        // With 0x0007 stored, a shown alarm leaves 0x0001: bits 1 and 2 are cleared and bit 0 is
        // kept.
        REQUIRE(dsStore(DS_MANUAL_PRESSURE_BITS, 0x0007) == 0);
        deliver({{EV_ALARM_SHOWN, 9}});
        CHECK(dsValue(DS_MANUAL_PRESSURE_BITS) == 0x0001);
    }
    SUBCASE("the density alarms can be switched off")
    {
        // Both alarms are enabled first, so the check sees the event's effect rather than a prior
        // state.
        alarmEnable(SPRAY_DENSITY_NOT_1, 1);
        alarmEnable(SPRAY_WORKING_PRESS_BASED, 1);
        deliver({{EV_DISABLE_DENSITY_ALARMS, 0}});
        CHECK(alarmIsEnabled(SPRAY_DENSITY_NOT_1) == 0);
        CHECK(alarmIsEnabled(SPRAY_WORKING_PRESS_BASED) == 0);
    }
}

TEST_CASE("the flow printout on port 2: the header once, then one line per 50 ms tick")
{
    Console& c = console();
    readReply(c.serial.master(2), 20);
    REQUIRE(dsStore(DS_PAGE_MODE, 0) == 0);
    REQUIRE(dsStore(DS_FLOW_PRINTOUT_ENABLED, 1) == 0);
    // Four ticks in all: two on page 0, one on page 4 and one back on page 0. That should give
    // three lines, with the header printed only once even though the page changed in between.
    processEvent(EV_TICK_50MS, 0);
    processEvent(EV_TICK_50MS, 0);
    // Not on other pages.
    REQUIRE(dsStore(DS_PAGE_MODE, 4) == 0);
    processEvent(EV_TICK_50MS, 0);
    REQUIRE(dsStore(DS_PAGE_MODE, 0) == 0);
    processEvent(EV_TICK_50MS, 0);
    // Disabled before the read, which also leaves the printout off for later test cases.
    REQUIRE(dsStore(DS_FLOW_PRINTOUT_ENABLED, 0) == 0);
    const std::string printed = readReply(c.serial.master(2), 500);

    const std::string header = "Time,Speed,Flow,Pressure,Tank Vol.,Reg.valve output, Flow pr. nozzle\n";
    // An rfind at position 0 returning 0 means the output starts with the header; the find from
    // position 1 makes sure it does not appear again.
    REQUIRE(printed.rfind(header, 0) == 0);
    CHECK(printed.find(header, 1) == std::string::npos);
    std::vector<std::string> lines;
    size_t start = header.size();
    // Splits the rest at each newline; trailing text without a newline is not counted as a line.
    for (size_t end = printed.find('\n', start); end != std::string::npos; end = printed.find('\n', start)) {
        lines.push_back(printed.substr(start, end - start));
        start = end + 1;
    }
    REQUIRE(lines.size() == 3);
    for (const std::string& line : lines) {
        CAPTURE(line);
        // Six commas give seven fields, one for each column in the header.
        CHECK(std::count(line.begin(), line.end(), ',') == 6);
    }
}

TEST_CASE("the 10 s tick logs the working pressure only while spraying with a pressure")
{
    console();
    processInitUnits();
    pressureLogCreate("pressurelogs");
    pressureLogEnable(1);
    // Waits up to 5000 ms for the log worker to finish writing before reading the temporary log
    // file, so the counts are not taken mid-write.
    const auto lines = [] {
        REQUIRE(pressureLogWorker()->waitIdle(5000));
        std::vector<std::string> read;
        std::ifstream file("pressurelogs/presslogTmp.log");
        for (std::string line; std::getline(file, line);)
            read.push_back(line);
        return read;
    };
    // The file may already hold lines from earlier runs, so only the growth from this count is
    // checked.
    const size_t before = lines().size();
    struct Case {
        uint32_t spraying;
        uint32_t pressure;  // bar x 100
        uint32_t unitSystem;
        const char* logged;  // start of the line, nullptr for none
    };
    const Case cases[] = {
        {0, 350, 0, nullptr},
        {1, 0, 0, nullptr},
        {1, 350, 0, "3.5 bar,"},
        {1, 350, 1, " psi,"},
    };
    size_t expected = before;
    for (const Case& c : cases) {
        CAPTURE(c.spraying);
        CAPTURE(c.pressure);
        unitSetSystem(c.unitSystem);
        REQUIRE(dsStore(DS_SPRAYING_ACTIVE, c.spraying) == 0);
        REQUIRE(dsStore(DS_LIVE_PRESSURE_2, c.pressure) == 0);
        deliver({{EV_TICK_10S, 0}});
        const std::vector<std::string> now = lines();
        if (c.logged != nullptr)
            ++expected;
        // The line count must grow by exactly one for a logged case and stay the same otherwise.
        // For example, 350 (hundredths of a bar) in unit system 0 gives a line containing "3.5
        // bar,", while unit system 1 writes psi.
        REQUIRE(now.size() == expected);
        if (c.logged != nullptr)
            CHECK(now.back().find(c.logged) != std::string::npos);
    }
    // Resets the unit system and the two store items so later test cases start from zero.
    unitSetSystem(0);
    REQUIRE(dsStore(DS_SPRAYING_ACTIVE, 0) == 0);
    REQUIRE(dsStore(DS_LIVE_PRESSURE_2, 0) == 0);
}
