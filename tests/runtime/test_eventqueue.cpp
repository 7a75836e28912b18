/*
 * Tests the event queue: eventPost hands id and value pairs from any thread to one handler that
 * runs in the Qt main thread, and until a handler is installed they are buffered (200 at most) and
 * replayed by eventSetCallback. Also tested are the event timers bound to ids (sixteen at most,
 * started and stopped from the main thread only), the tick hooks run on id 9, and the loop
 * statistics driven by the manual clock. The cases share the QCoreApplication that app() creates
 * once, gDelivered and the queue's registry, so their order matters: the statistics case needs the
 * clock below 10 s and the replay case needs no handler yet, while freshQueue resets the queue for
 * the others.
 */
#include "eventqueue.h"

#include "clock.h"
#include "threadfunc.h"

#include <doctest/doctest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

QCoreApplication& app()
{
    // Static because QCoreApplication keeps references to argc and argv for its whole life; the
    // instance is created once, on first use, and shared by every case.
    static int argc = 1;
    static char name[] = "test_runtime_eventqueue";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return *instance;
}

// Runs the main thread's event loop until `done` holds or `timeoutMs` passed.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    app();
    // Returns at once when the condition already holds, without starting a loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    // The 1 ms poll quits the loop as soon as done holds, and the single shot bounds the wait;
    // done is asked once more so a timeout returns false.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
    return done();
}

void runFor(int ms)
{
    // The condition never holds, so the loop runs the full time, delivering queued events and
    // firing timers.
    runUntil([] { return false; }, ms);
}

struct Delivery {
    uint32_t id;
    uint32_t value;
    bool inMainThread;
};

std::vector<Delivery> gDelivered;

void recordingHandler(uint32_t id, uint32_t value)
{
    // Records whether the handler ran in the thread that owns the application.
    gDelivered.push_back({id, value, QThread::currentThread() == app().thread()});
}

std::vector<std::pair<uint32_t, uint32_t>> pairsOf(const std::vector<Delivery>& delivered)
{
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const Delivery& d : delivered)
        pairs.emplace_back(d.id, d.value);
    return pairs;
}

// A fresh queue with the recording handler installed.
void freshQueue()
{
    app();
    // Draining first keeps events from the previous case away from the new handler;
    // eventRegistryInit then resets the registry before the handler goes in.
    runFor(5);  // let anything still queued drain
    eventRegistryInit();
    eventSetCallback(recordingHandler);
    gDelivered.clear();
}

size_t countOf(uint32_t id)
{
    size_t n = 0;
    for (const Delivery& d : gDelivered)
        n += d.id == id;
    return n;
}

struct ManualClock {
    // Scoped so the clock goes back to real time even when a REQUIRE ends the case.
    ManualClock() { clockUseManual(); }
    ~ManualClock() { clockUseReal(); }
};

void passesEvery(uint32_t ms, int passes)
{
    for (int i = 0; i < passes; ++i) {
        // Each pass moves the manual clock by exactly ms before recording one loop pass, so every
        // measured interval is ms.
        clockAdvanceMs(ms);
        loopStatsUpdate();
    }
}

LoopStats stats()
{
    LoopStats s;
    loopStatsGet(&s);
    return s;
}

}  // namespace

// Must stay the first case: it needs the clock below 10 s.
TEST_CASE("loop statistics: nothing is measured before 10 s, then minimum, maximum and the 10 s mean")
{
    ManualClock clock;
    REQUIRE(clockGetMs() < 5000);
    loopStatsUpdate();
    passesEvery(100, 20);
    // 99999 and 0 are the values minimum and maximum hold before anything is measured.
    CHECK(stats().minimum == 99999);
    CHECK(stats().maximum == 0);
    CHECK(stats().mean == 0);

    // Past 10 s: the first interval only sets the minimum.
    clockAdvanceMs(9900 - clockGetMs());
    loopStatsUpdate();
    passesEvery(100, 1);
    // The first interval past 10 s sets the minimum only; the maximum needs a second one.
    CHECK(stats().minimum == 100);
    CHECK(stats().maximum == 0);
    passesEvery(100, 1);
    CHECK(stats().maximum == 100);
    passesEvery(250, 1);
    CHECK(stats().maximum == 250);
    passesEvery(40, 1);
    CHECK(stats().minimum == 40);
    CHECK(stats().maximum == 250);

    passesEvery(100, 150);  // 15 s of 100 ms passes: 100 passes in every 10 s window
    CHECK(stats().mean == 100);
    // 300 passes of 50 ms last 15 s, longer than the 10 s window, so no 100 ms interval is left in
    // the mean.
    passesEvery(50, 300);
    CHECK(stats().mean == 50);

    // Reset restores minimum and maximum but keeps the mean.
    loopStatsReset();
    CHECK(stats().minimum == 99999);
    CHECK(stats().maximum == 0);
    CHECK(stats().mean == 50);
}

TEST_CASE("events delivered before the handler is installed are replayed first, in order")
{
    // Must run before any other case installs a handler.
    app();
    eventPost(2, 1, 11);  // delivered before the buffer exists: lost
    runFor(20);
    // From here on posted events are kept in the buffer until a handler is installed.
    eventRegistryInit();
    eventPost(2, 2, 22);
    eventPost(2, 3, 33);
    runFor(20);
    eventPost(2, 4, 44);  // still queued when the handler arrives
    gDelivered.clear();
    eventSetCallback(recordingHandler);
    // The replay runs inside eventSetCallback, before anything still queued.
    CHECK(pairsOf(gDelivered) == std::vector<std::pair<uint32_t, uint32_t>>{{2, 22}, {3, 33}});
    eventPost(2, 5, 55);
    // After the replay, the event 44 still queued and the new 55 arrive through the loop in
    // posting order.
    REQUIRE(runUntil([] { return gDelivered.size() >= 4; }, 2000));
    CHECK(pairsOf(gDelivered) == std::vector<std::pair<uint32_t, uint32_t>>{{2, 22}, {3, 33}, {4, 44}, {5, 55}});
    // The buffer was emptied: installing again replays nothing.
    gDelivered.clear();
    eventSetCallback(recordingHandler);
    CHECK(gDelivered.empty());

    // Going back to buffering keeps what was buffered, whichever way it is asked for.
    for (EventHandler buffering : {static_cast<EventHandler>(nullptr), eventBufferHandler}) {
        eventRegistryInit();
        eventPost(2, 6, 66);
        runFor(20);
        eventSetCallback(buffering);
        eventPost(2, 7, 77);
        runFor(20);
        gDelivered.clear();
        eventSetCallback(recordingHandler);
        CHECK(pairsOf(gDelivered) == std::vector<std::pair<uint32_t, uint32_t>>{{6, 66}, {7, 77}});
    }
}

TEST_CASE("events reach the handler in the main thread, each posting thread's events in order")
{
    freshQueue();
    constexpr uint32_t kPerThread = 2000;
    // Static and without captures so it converts to a thread function; each thread posts values 0
    // to 1999 under id 1000 + its number.
    static auto poster = [](void* arg) -> void* {
        const uint32_t thread = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg));
        for (uint32_t i = 0; i < kPerThread; ++i)
            eventPost(2, 1000 + thread, i);
        return nullptr;
    };
    std::vector<pthread_t> threads;
    for (uintptr_t t = 0; t < 3; ++t)
        threads.push_back(threadfunc::ThreadCreate(99, poster, reinterpret_cast<void*>(t), 0));
    // All threads are joined before the loop runs, so all 6000 events are queued before any is
    // delivered.
    for (pthread_t t : threads) {
        REQUIRE(t != 0);
        threadfunc::threadJoin(t);
    }
    REQUIRE(runUntil([] { return gDelivered.size() >= 3 * kPerThread; }, 10000));
    CHECK(gDelivered.size() == 3 * kPerThread);
    uint32_t next[3] = {0, 0, 0};
    bool allInMain = true, inOrder = true;
    // Events of different threads may interleave, but each thread's values must arrive as 0, 1, 2
    // and so on without gaps.
    for (const Delivery& d : gDelivered) {
        allInMain = allInMain && d.inMainThread;
        const uint32_t t = d.id - 1000;
        REQUIRE(t < 3);
        inOrder = inOrder && d.value == next[t];
        next[t] = d.value + 1;
    }
    CHECK(allInMain);
    CHECK(inOrder);
}

TEST_CASE("an event posted inside the handler is delivered after the current one, never nested")
{
    freshQueue();
    static std::vector<std::pair<char, uint32_t>> trace;
    trace.clear();
    // Each event below id 3 posts two more from inside the handler.
    eventSetCallback([](uint32_t id, uint32_t value) {
        trace.emplace_back('>', id);
        if (id < 3) {
            eventPost(2, id + 1, value);
            eventPost(2, 100 + id, value);
        }
        trace.emplace_back('<', id);
    });
    eventPost(2, 1, 0);
    eventPost(2, 50, 0);
    REQUIRE(runUntil([] { return trace.size() >= 12; }, 2000));
    runFor(20);
    // Event 1 posts 2 and 101 behind the already queued 50, and event 2 posts 3 and 102 behind
    // 101; each '<' directly follows its '>', so no handler call ran inside another.
    const std::vector<std::pair<char, uint32_t>> expected = {{'>', 1}, {'<', 1}, {'>', 50},  {'<', 50},
                                                             {'>', 2}, {'<', 2}, {'>', 101}, {'<', 101},
                                                             {'>', 3}, {'<', 3}, {'>', 102}, {'<', 102}};
    CHECK(trace == expected);
}

TEST_CASE("more start-up events than the buffer holds: the first 200 replay, the rest are dropped")
{
    struct Case {
        uint32_t posted;
        uint32_t replayed;
    };
    // The buffer holds 200 events; the rest are counted as dropped, e.g. 201 posted drops 1 and
    // 1000 posted drops 800.
    const Case cases[] = {{199, 199}, {200, 200}, {201, 200}, {1000, 200}};
    for (const Case& c : cases) {
        CAPTURE(c.posted);
        app();
        runFor(5);
        eventRegistryInit();
        for (uint32_t i = 0; i < c.posted; ++i)
            eventPost(2, 7, i);
        // Lets the posted events reach the buffer before the drop count is read.
        runFor(30);
        CHECK(eventBufferDropped() == c.posted - c.replayed);
        gDelivered.clear();
        eventSetCallback(recordingHandler);
        REQUIRE(gDelivered.size() == c.replayed);
        bool inOrder = true;
        for (uint32_t i = 0; i < c.replayed; ++i)
            inOrder = inOrder && gDelivered[i].id == 7 && gDelivered[i].value == i;
        CHECK(inOrder);
        // The queue works on afterwards.
        eventPost(2, 8, 1);
        REQUIRE(runUntil([&] { return gDelivered.size() == c.replayed + 1; }, 2000));
        CHECK(gDelivered.back().id == 8);
    }
}

TEST_CASE("sixteen event timers: the seventeenth id is refused until one is stopped or expires")
{
    freshQueue();
    // Ids 200 to 215 take all sixteen timers, so id 216 is refused, whichever owner asks.
    for (uint32_t id = 200; id < 216; ++id)
        CHECK(timerStartOneShot(2, id, 60000) == 1);
    CHECK(timerStartOneShot(2, 216, 60000) == 0);
    CHECK(timerStartPeriodic(1, 217, 100) == 0);
    // Restarting an id that has a timer needs no free one.
    CHECK(timerStartPeriodic(2, 205, 60000) == 1);
    CHECK(timerStop(2, 210) == 1);
    CHECK(timerStartOneShot(2, 216, 60000) == 1);
    CHECK(timerStartOneShot(2, 217, 60000) == 0);

    // A one-shot that expires frees its timer.
    CHECK(timerStartOneShotWithValue(2, 203, 33, 10) == 1);
    REQUIRE(runUntil([] { return countOf(203) == 1; }, 2000));
    CHECK(gDelivered.back().value == 33);
    CHECK(timerStartOneShot(2, 217, 60000) == 1);
    CHECK(timerStartOneShot(2, 218, 60000) == 0);

    // Stopping every id keeps timers from firing in later cases; the short run confirms only 203
    // was delivered.
    for (uint32_t id = 200; id < 219; ++id)
        timerStop(2, id);
    runFor(10);
    CHECK(countOf(203) == 1);
    CHECK(gDelivered.size() == 1);
}

TEST_CASE("timer owners above 2 are refused; stop finds only bound ids")
{
    freshQueue();
    struct Case {
        int owner;
        int result;
    };
    // Owners above 2 return 0; 2 and anything below are accepted. Each row ends by stopping id
    // 300, so the next row starts without a timer.
    const Case cases[] = {{3, 0}, {100, 0}, {2, 1}, {1, 1}, {0, 1}, {-5, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.owner);
        CHECK(timerStartOneShot(c.owner, 300, 60000) == c.result);
        CHECK(timerStartOneShotWithValue(c.owner, 300, 1, 60000) == c.result);
        CHECK(timerStartPeriodic(c.owner, 300, 60000) == c.result);
        CHECK(timerStartPeriodicWithValue(c.owner, 300, 1, 60000) == c.result);
        CHECK(timerStop(c.owner, 300) == c.result);
    }
    // Stopping an id without a timer returns 0.
    CHECK(timerStop(2, 301) == 0);
    // A periodic start with 0 ms is a stop, with the stop's result.
    CHECK(timerStartPeriodic(2, 301, 0) == 0);
    CHECK(timerStartPeriodic(2, 300, 60000) == 1);
    CHECK(timerStartPeriodic(2, 300, 0) == 1);
}

TEST_CASE("the interval of a running timer can be read back; a stopped or unknown id reads -1")
{
    freshQueue();
    CHECK(timerActiveInterval(310) == -1);
    CHECK(timerStartOneShot(1, 310, 300000) == 1);
    CHECK(timerActiveInterval(310) == 300000);
    CHECK(timerStartOneShot(1, 310, 5000) == 1);
    CHECK(timerActiveInterval(310) == 5000);
    CHECK(timerStop(1, 310) == 1);
    CHECK(timerActiveInterval(310) == -1);
}

TEST_CASE("a timer posts its event with its value; a restart replaces interval and mode")
{
    freshQueue();
    SUBCASE("one-shot with 0 ms fires at the next pass of the loop, once")
    {
        // A 0 ms timer is not delivered inside the start call; it fires at the next pass of the
        // loop.
        CHECK(timerStartOneShotWithValue(1, 400, 4242, 0) == 1);
        CHECK(gDelivered.empty());
        REQUIRE(runUntil([] { return countOf(400) == 1; }, 1000));
        CHECK(gDelivered[0].value == 4242);
        CHECK(gDelivered[0].inMainThread);
        runFor(50);
        CHECK(countOf(400) == 1);
    }
    SUBCASE("a periodic timer turned into a one-shot fires once")
    {
        CHECK(timerStartPeriodic(2, 401, 10) == 1);
        // The restart replaces the periodic mode, so only one event follows.
        CHECK(timerStartOneShot(2, 401, 10) == 1);
        runFor(150);
        CHECK(countOf(401) == 1);
    }
    SUBCASE("restarting counts the period from the new start")
    {
        CHECK(timerStartOneShot(2, 402, 200) == 1);
        runFor(120);
        // Restarted at about 120 ms, the timer is due at about 320 ms instead of 200, so none has
        // fired at about 240 ms.
        CHECK(timerStartOneShot(2, 402, 200) == 1);
        runFor(120);
        CHECK(countOf(402) == 0);  // the first start would have fired by now
        REQUIRE(runUntil([] { return countOf(402) == 1; }, 2000));
    }
    SUBCASE("a stopped periodic timer posts no more")
    {
        CHECK(timerStartPeriodic(2, 403, 10) == 1);
        REQUIRE(runUntil([] { return countOf(403) >= 3; }, 2000));
        CHECK(timerStop(2, 403) == 1);
        // Lets events posted just before the stop arrive, so the count read next is final.
        runFor(5);
        const size_t seen = countOf(403);
        runFor(60);
        CHECK(countOf(403) == seen);
    }
    for (uint32_t id = 400; id < 404; ++id)
        timerStop(2, id);
}

TEST_CASE("a periodic 100 ms timer delivers about ten events a second")
{
    freshQueue();
    REQUIRE(timerStartPeriodic(2, 5, 100) == 1);
    QElapsedTimer elapsed;
    elapsed.start();
    runFor(2000);
    timerStop(2, 5);
    // About 20 events are expected in 2 s; the bounds of 7 and 12 a second allow for scheduling
    // delays.
    const double perSecond = countOf(5) * 1000.0 / elapsed.elapsed();
    CHECK(perSecond > 7.0);
    CHECK(perSecond < 12.0);
}

TEST_CASE("timer calls off the main thread are refused")
{
    freshQueue();
    // Static so the captureless thread function can set them; -1 shows whether the thread ran.
    static int startResult = -1, stopResult = -1;
    pthread_t t = threadfunc::ThreadCreate(
        99,
        [](void*) -> void* {
            startResult = timerStartOneShot(2, 500, 1);
            stopResult = timerStop(2, 500);
            return nullptr;
        },
        nullptr, 0);
    REQUIRE(t != 0);
    threadfunc::threadJoin(t);
    CHECK(startResult == 0);
    CHECK(stopResult == 0);
    // Running the loop shows no timer was created by the refused start.
    runFor(20);
    CHECK(countOf(500) == 0);
}

namespace {
// Order in which hooks ran; hook<N> records N.
std::vector<int> gHookCalls;
template <int N>
void hook()
{
    gHookCalls.push_back(N);
}
// Registers another hook while running, to show what a registration made during a run does.
void hookThatRegisters()
{
    gHookCalls.push_back(-1);
    tickHookRegister(1, hook<100>);
}
}  // namespace

TEST_CASE("tick hooks: registration hands out 9 down to 0 and they run only on the 1 s tick")
{
    // Before tickHookInit a registration returns 0 and a run calls nothing.
    CHECK(tickHookRegister(1, hook<0>) == 0);  // before initialisation
    tickHookRun(9, 0);
    tickHookInit();
    // Only type 1 with a non-null function is accepted.
    CHECK(tickHookRegister(0, hook<0>) == 0);
    CHECK(tickHookRegister(2, hook<0>) == 0);
    CHECK(tickHookRegister(1, nullptr) == 0);
    // Ten hooks fit; registration returns 9, 8 and so on down to 0, and the eleventh gets 0.
    const TickHook hooks[] = {hook<0>, hook<1>, hook<2>, hook<3>, hook<4>, hook<5>, hook<6>, hook<7>, hook<8>, hook<9>};
    int expected = 9;
    for (TickHook h : hooks)
        CHECK(tickHookRegister(1, h) == expected--);
    CHECK(tickHookRegister(1, hook<10>) == 0);  // eleventh: refused

    gHookCalls.clear();
    // Only id 9 runs the hooks, and they run in registration order.
    for (uint32_t id : {0u, 5u, 8u, 10u, 331u})
        tickHookRun(id, 0);
    CHECK(gHookCalls.empty());
    tickHookRun(9, 0);
    CHECK(gHookCalls == std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});

    // Re-initialising empties the list; a hook may register another while running.
    tickHookInit();
    gHookCalls.clear();
    tickHookRun(9, 0);
    CHECK(gHookCalls.empty());
    // After re-initialising, the first registration gets 9 again.
    CHECK(tickHookRegister(1, hookThatRegisters) == 9);
    tickHookRun(9, 0);
    // A hook registered during a pass does not run in that pass; from the next pass it runs after
    // the hook that added it.
    CHECK(gHookCalls == std::vector<int>{-1});
    tickHookRun(9, 0);
    CHECK(gHookCalls == std::vector<int>{-1, -1, 100});
}
