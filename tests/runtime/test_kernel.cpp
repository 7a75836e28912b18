/*
 * Exercises the kernel layer's mailboxes, semaphores, critical section, alarms, tasks and
 * fixed-block pools from ordinary host threads. Task entry points take only an integer or a
 * pointer, and the task lambdas capture nothing, so tasks report back through mailboxes,
 * semaphores and state held in globals or statics. Alarm tests switch to the manual clock and call
 * settleTimers after each advance, so an empty mailbox means the timer thread has already acted
 * rather than that it is late. Waits on real time are polls in one-millisecond steps with a bound,
 * so a hang becomes a failed check instead of a stuck run.
 */
#include "kernel.h"

#include "clock.h"
#include "threadfunc.h"
#include "timer_settle.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tasks in tests run as ordinary threads: they must never starve the machine.
constexpr int kOrdinary = 99;

// Polls the mailbox for up to `ms` real milliseconds.
bool waitForCode(KernelHandle* box, uint8_t* code, int ms = 2000)
{
    // Each turn sleeps about one millisecond, so ms counts turns rather than exact time, and a
    // code arriving after the last turn reads as absent.
    for (int waited = 0; waited < ms; ++waited) {
        if (kernelMailboxTryGet(box, code))
            return true;
        threadfunc::sleep(1);
    }
    return false;
}

// After a clock advance that should post nothing: the timer thread has acted on it.
bool staysEmpty(KernelHandle* box)
{
    // REQUIRE ends the test if the timer thread does not settle, so a false return here can only
    // mean the mailbox held a code.
    REQUIRE(settleTimers());
    return kernelMailboxCount(box) == 0;
}

// Drives the alarms with the manual clock for the lifetime of the fixture.
struct ManualClock {
    // Switching in the constructor and back in the destructor restores the real clock even when a
    // REQUIRE leaves the test early, so later tests that time against clockGetMs are unaffected.
    ManualClock() { clockUseManual(); }
    ~ManualClock() { clockUseReal(); }
};

// A software timer whose expiry holds the timer thread until released.
class Blocker : public threadfunc::TTimerBase {
public:
    // Detaching before the base is destroyed keeps the timer thread from reaching a Blocker that
    // is gone, and the alarm test builds and destroys one on each pass.
    ~Blocker() override { detach(); }
    // Up to 5 s of real time.
    bool waitEntered()
    {
        for (int waited = 0; waited < 5000; ++waited) {
            if (entered.tryWait())
                return true;
            threadfunc::sleep(1);
        }
        return false;
    }
    threadfunc::semaphore entered{0};
    threadfunc::semaphore release{0};

protected:
    // Runs on the timer thread: posting entered tells the test the thread is inside this expiry,
    // and waiting on release holds back every later expiry on that thread until the test posts it.
    void expire() override
    {
        entered.post();
        release.wait();
    }
};

// Shared with the echo tasks, whose entry points receive only their argument; the task test
// creates it before any echo task and deletes it afterwards.
KernelHandle gEcho = nullptr;

void echoArgument(uint32_t argument)
{
    // The argument travels as a pointer-sized integer, so the test reads back exactly the value
    // the task received.
    ptrMailboxPut(&gEcho, reinterpret_cast<void*>(static_cast<uintptr_t>(argument)));
}

void echoPointer(void* argument)
{
    ptrMailboxPut(&gEcho, argument);
}

// A task that takes values from its mailbox and, for the value 1, holds in
// the middle of its work until released: blocked in a system call, as a task
// waiting on a lock or a device is. The value 0 ends it.
struct MarkedReader {
    KernelHandle box = nullptr;
    // Posted when the reader starts on value 1, so the test knows the task is inside its work and
    // not waiting on the mailbox.
    threadfunc::semaphore holding{0};
    threadfunc::semaphore release{0};
    threadfunc::semaphore ended{0};
    // Atomic because the test reads it while the reader may still be running.
    std::atomic<int> handled{0};
    std::vector<int> values;  // read by the test once the reader ended
};

MarkedReader* gReader = nullptr;

void markedReaderTask(uint32_t)
{
    threadfunc::setThreadName("marked-reader");
    for (;;) {
        // The int mailbox hands back only the low 8 bits, so the values sent here stay below 256.
        const int value = kernelMailboxWait(&gReader->box);
        if (value == 0)
            break;
        if (value == 1) {
            gReader->holding.post();
            gReader->release.wait();
        }
        gReader->values.push_back(value);
        gReader->handled.fetch_add(1);
    }
    gReader->ended.post();
}

// Waits up to 10 s of real time for the condition.
template <class Condition>
bool within10s(Condition condition)
{
    for (int waited = 0; waited < 10000; ++waited) {
        if (condition())
            return true;
        threadfunc::sleep(1);
    }
    return false;
}

// Gives the reader up to 10 s to get past the marker, after which kernelMailboxMarkTaken answers
// 1.
bool markerTaken(uint32_t marker)
{
    return within10s([marker] { return kernelMailboxMarkTaken(marker) == 1; });
}

}  // namespace

TEST_CASE("a marker is taken once the task that takes from the mailbox handled every value before it")
{
    // The task reaches the fixture only through gReader, so the fixture must outlive the reader,
    // which the wait for ended below makes sure of.
    MarkedReader reader;
    gReader = &reader;
    REQUIRE(kernelMailboxCreate(&reader.box, 3) == 1);
    REQUIRE(kernelTaskCreate(kOrdinary, markedReaderTask, 0, __FILE__, __LINE__) == 1);
    // Found by the name the task took before its first wait.
    uint32_t idle = 0;
    // Polls because kernelMailboxMark answers 0 until a task with that name exists.
    REQUIRE(within10s([&idle] { return (idle = kernelMailboxMark("marked-reader")) != 0; }));
    CHECK(markerTaken(idle));  // a waiting task passes over it at once
    CHECK(kernelMailboxMark("no-such-reader") == 0);

    // Value 1 stops the reader inside its work; value 2 then waits in the mailbox behind it.
    kernelMailboxPut(&reader.box, 1);
    kernelMailboxPut(&reader.box, 2);
    REQUIRE(within10s([&reader] { return reader.holding.tryWait() == 1; }));
    // Placed while the reader holds value 1, so the marker sits after 2 in the mailbox.
    const uint32_t marker = kernelMailboxMark("marked-reader");
    REQUIRE(marker != 0);
    CHECK(marker != idle);
    kernelMailboxPut(&reader.box, 3);
    // Held in the middle of the first value, the task has not come back for
    // the second: the marker behind it waits, and takes its place.
    CHECK(kernelMailboxMarkTaken(marker) == 0);
    // Three entries fill the depth of 3: value 2, the marker and value 3, so the marker takes a
    // slot of its own.
    CHECK(kernelMailboxCount(&reader.box) == 3);
    CHECK(kernelMailboxTryPut(&reader.box, 4) == 0);
    CHECK(kernelMailboxMark("marked-reader") == 0);  // full
    // Releasing value 1 lets the reader go on to 2 and then past the marker.
    reader.release.post();
    REQUIRE(markerTaken(marker));
    // Taken on the way to the third value: the first two were handled.
    CHECK(reader.handled.load() >= 2);

    kernelMailboxPut(&reader.box, 0);
    REQUIRE(within10s([&reader] { return reader.ended.tryWait() == 1; }));
    // The marker never reached the reader as a value: it saw only 1, 2 and 3 before the ending 0.
    CHECK(reader.values == std::vector<int>{1, 2, 3});
    kernelObjectDelete(&reader.box);
    gReader = nullptr;
}

TEST_CASE("an int mailbox hands back the low 8 bits of each value, in order")
{
    KernelHandle box = nullptr;
    REQUIRE(kernelMailboxCreate(&box, 20) == 1);
    struct Case {
        int put;
        uint8_t got;
    };
    // Each case pairs a put with its low 8 bits: 300 is 256 + 44, -1 has every bit set and gives
    // 255, and 0x12345678 keeps 0x78.
    const Case cases[] = {{300, 44}, {7, 7}, {255, 255}, {256, 0}, {-1, 255}, {0x12345678, 0x78}};
    for (const Case& c : cases)
        kernelMailboxPut(&box, c.put);
    CHECK(kernelMailboxCount(&box) == 6);
    // Depth 20 less the 6 values held leaves 14.
    CHECK(kernelMailboxSpace(&box) == 14);
    // The first three come out through the blocking wait and the rest through try-get, so both
    // read in the same put order.
    for (size_t i = 0; i < 3; ++i)
        CHECK(kernelMailboxWait(&box) == cases[i].got);
    for (size_t i = 3; i < 6; ++i) {
        uint8_t v = 0xAA;
        CHECK(kernelMailboxTryGet(&box, &v) == 1);
        CHECK(v == cases[i].got);
    }
    // A failed try-get still writes 0 over the 0xAA placed here, and a null out pointer is
    // accepted.
    uint8_t v = 0xAA;
    CHECK(kernelMailboxTryGet(&box, &v) == 0);
    CHECK(v == 0);
    CHECK(kernelMailboxTryGet(&box, nullptr) == 0);
    kernelObjectDelete(&box);
}

TEST_CASE("a mailbox holds at most its depth and clear empties it")
{
    KernelHandle box = nullptr;
    REQUIRE(kernelMailboxCreate(&box, 3) == 1);
    CHECK(kernelMailboxTryPut(&box, 1) == 1);
    CHECK(kernelMailboxTryPut(&box, 2) == 1);
    CHECK(kernelMailboxTryPut(&box, 3) == 1);
    CHECK(kernelMailboxTryPut(&box, 4) == 0);
    CHECK(kernelMailboxCount(&box) == 3);
    CHECK(kernelMailboxSpace(&box) == 0);
    // Clearing gives back the whole depth and the mailbox stays usable.
    kernelMailboxClear(&box);
    CHECK(kernelMailboxCount(&box) == 0);
    CHECK(kernelMailboxSpace(&box) == 3);
    CHECK(kernelMailboxTryPut(&box, 5) == 1);
    CHECK(kernelMailboxWait(&box) == 5);
    kernelObjectDelete(&box);

    KernelHandle refused = nullptr;
    // A depth of zero or below is refused and leaves the handle null.
    CHECK(kernelMailboxCreate(&refused, 0) == 0);
    CHECK(refused == nullptr);
    CHECK(ptrMailboxCreate(&refused, -4) == 0);
}

TEST_CASE("a pointer mailbox passes pointers whole")
{
    KernelHandle box = nullptr;
    REQUIRE(ptrMailboxCreate(&box, 2) == 1);
    int a = 0, b = 0;
    ptrMailboxPut(&box, &a);
    CHECK(ptrMailboxTryPut(&box, &b) == 1);
    // Depth 2 is already full with &a and &b.
    CHECK(ptrMailboxTryPut(&box, &a) == 0);
    CHECK(ptrMailboxWait(&box) == &a);
    void* got = nullptr;
    CHECK(ptrMailboxTryGet(&box, &got) == 1);
    CHECK(got == &b);
    got = &a;
    CHECK(ptrMailboxTryGet(&box, &got) == 0);
    // A failed try-get clears the out pointer to null.
    CHECK(got == nullptr);
    CHECK(ptrMailboxTryGet(&box, nullptr) == 0);
    ptrMailboxPut(&box, &a);
    ptrMailboxClear(&box);
    CHECK(ptrMailboxTryGet(&box, &got) == 0);
    kernelObjectDelete(&box);
}

TEST_CASE("null handles and handles of another kind do nothing and answer 0")
{
    KernelHandle none = nullptr;
    KernelHandle sem = nullptr;
    REQUIRE(kernelSemaphoreCreate(&sem, 1) == 1);
    // Covers a null pointer to a handle, a null handle and a live handle of the semaphore kind;
    // every mailbox and alarm call must answer 0 or null and clear its output.
    KernelHandle* const handles[] = {nullptr, &none, &sem};
    for (KernelHandle* h : handles) {
        CAPTURE(h == &sem);
        uint8_t v = 9;
        void* p = &v;
        kernelMailboxPut(h, 1);
        CHECK(kernelMailboxTryPut(h, 1) == 0);
        CHECK(kernelMailboxWait(h) == 0);
        CHECK(kernelMailboxTryGet(h, &v) == 0);
        CHECK(v == 0);
        CHECK(kernelMailboxCount(h) == 0);
        CHECK(kernelMailboxSpace(h) == 0);
        kernelMailboxClear(h);
        ptrMailboxPut(h, p);
        CHECK(ptrMailboxTryPut(h, p) == 0);
        CHECK(ptrMailboxWait(h) == nullptr);
        CHECK(ptrMailboxTryGet(h, &p) == 0);
        CHECK(p == nullptr);
        kernelAlarmStart(h, 10, 1);
        kernelAlarmStop(h);
        kernelAlarmPostNow(h, 1);
    }
    // Semaphore calls are tried only on the two null cases, since on sem they would act on a real
    // semaphore.
    for (KernelHandle* h : {static_cast<KernelHandle*>(nullptr), &none}) {
        kernelSemaphoreWait(h);
        kernelSemaphoreSignal(h);
        CHECK(kernelSemaphoreSignalCheck(h) == 0);
        CHECK(kernelSemaphoreCount(h) == 0);
        kernelSemaphoreDelete(h);
        kernelObjectDelete(h);
    }
    // A count still at 1 shows that no mailbox or alarm call above touched the semaphore.
    CHECK(kernelSemaphoreCount(&sem) == 1);
    kernelSemaphoreDelete(&sem);
    CHECK(kernelPoolGet(nullptr) == nullptr);
    CHECK(kernelPoolFreeCount(nullptr) == 0);
}

TEST_CASE("a task gets its argument cut to 16 bits; an extended task gets its pointer whole")
{
    // Depth 4 is enough because each task's echo is read before the next task is created.
    REQUIRE(ptrMailboxCreate(&gEcho, 4) == 1);
    struct Case {
        uint32_t argument;
        uintptr_t received;
    };
    // 70000 is 65536 + 4464, so cutting to 16 bits leaves 4464, and 65536 becomes 0.
    const Case cases[] = {{70000, 4464}, {65535, 65535}, {65536, 0}, {5, 5}};
    for (const Case& c : cases) {
        CAPTURE(c.argument);
        REQUIRE(kernelTaskCreate(kOrdinary, echoArgument, c.argument, __FILE__, __LINE__) == 1);
        CHECK(reinterpret_cast<uintptr_t>(ptrMailboxWait(&gEcho)) == c.received);
    }
    // A task with its own stack size gets the same cut: 0x1FFFF arrives as 0xFFFF.
    REQUIRE(kernelTaskCreateStack(kOrdinary, echoArgument, 0x1FFFF, 65536, __FILE__, __LINE__) == 1);
    CHECK(reinterpret_cast<uintptr_t>(ptrMailboxWait(&gEcho)) == 0xFFFF);
    int marker = 0;
    REQUIRE(kernelTaskCreateEx(kOrdinary, 3072, echoPointer, &marker, __FILE__, __LINE__) == 1);
    CHECK(ptrMailboxWait(&gEcho) == &marker);
    // A null entry point is refused with 0.
    CHECK(kernelTaskCreate(kOrdinary, nullptr, 0, __FILE__, __LINE__) == 0);
    kernelObjectDelete(&gEcho);
    gEcho = nullptr;
}

TEST_CASE("semaphores count, block and wake across threads")
{
    KernelHandle sem = nullptr;
    REQUIRE(kernelSemaphoreCreate(&sem, 2) == 1);
    CHECK(kernelSemaphoreCount(&sem) == 2);
    // Two waits take the starting count of 2 down to zero without blocking.
    kernelSemaphoreWait(&sem);
    kernelSemaphoreWait(&sem);
    CHECK(kernelSemaphoreCount(&sem) == 0);
    CHECK(kernelSemaphoreSignalCheck(&sem) == 0);  // nobody waited: the count stays up
    CHECK(kernelSemaphoreCount(&sem) == 1);
    // Brings sem back to zero before the ping-pong below.
    kernelSemaphoreWait(&sem);

    // Static so that the capture-free lambda, which must convert to a plain task function, can
    // reach them.
    static KernelHandle ping = nullptr, pong = nullptr;
    REQUIRE(kernelSemaphoreCreate(&ping, 0) == 1);
    REQUIRE(kernelSemaphoreCreate(&pong, 0) == 1);
    // Each round waits for ping and answers on pong, so the two threads take turns strictly.
    auto bounce = [](uint32_t rounds) {
        for (uint32_t i = 0; i < rounds; ++i) {
            kernelSemaphoreWait(&ping);
            kernelSemaphoreSignal(&pong);
        }
    };
    REQUIRE(kernelTaskCreate(kOrdinary, bounce, 100, __FILE__, __LINE__) == 1);
    for (int i = 0; i < 100; ++i) {
        kernelSemaphoreSignal(&ping);
        kernelSemaphoreWait(&pong);
    }
    // After 100 matched rounds every signal has been taken, so both counts are back at zero.
    CHECK(kernelSemaphoreCount(&ping) == 0);
    CHECK(kernelSemaphoreCount(&pong) == 0);
    kernelSemaphoreDelete(&ping);
    kernelSemaphoreDelete(&pong);
    kernelSemaphoreDelete(&sem);
    kernelSemaphoreDelete(&sem);  // already gone: must not free twice
}

TEST_CASE("the critical section is recursive and excludes other threads until fully left")
{
    static std::atomic<bool> entered{false};
    static KernelHandle done = nullptr;
    REQUIRE(kernelSemaphoreCreate(&done, 0) == 1);
    // Entered twice and left once: this thread still holds the section when the contender starts.
    kernelCriticalSectionEnter();
    kernelCriticalSectionEnter();
    kernelCriticalSectionLeave();
    // Blocks on entering until this thread's second leave; done tells the test the contender got
    // through.
    auto contender = [](uint32_t) {
        kernelCriticalSectionEnter();
        entered = true;
        kernelCriticalSectionLeave();
        kernelSemaphoreSignal(&done);
    };
    REQUIRE(kernelTaskCreate(kOrdinary, contender, 0, __FILE__, __LINE__) == 1);
    // Something that must not happen: a moment for the contender to try.
    threadfunc::sleep(50);
    CHECK_FALSE(entered.load());
    // The last leave of the nested pair frees the section and lets the contender in.
    kernelCriticalSectionLeave();
    kernelSemaphoreWait(&done);
    CHECK(entered.load());
    kernelSemaphoreDelete(&done);
}

TEST_CASE("alarms post their code once, after the time of their last start")
{
    ManualClock clock;
    // doctest runs the body again from the top for each SUBCASE, so each one gets a fresh box and
    // alarm, and the deletes at the end run every time.
    KernelHandle box = nullptr, alarm = nullptr;
    REQUIRE(kernelMailboxCreate(&box, 20) == 1);
    REQUIRE(kernelAlarmCreate(&alarm, &box) == 1);
    uint8_t code = 0;

    SUBCASE("expiry")
    {
        // Due at 100 ms; the code 300 comes back as its low 8 bits, 300 - 256 = 44.
        kernelAlarmStart(&alarm, 100, 300);
        clockAdvanceMs(99);
        CHECK(staysEmpty(&box));
        clockAdvanceMs(1);
        REQUIRE(waitForCode(&box, &code));
        CHECK(code == 44);
        // A long advance afterwards shows the alarm fires once and does not repeat.
        clockAdvanceMs(1000);
        CHECK(staysEmpty(&box));
    }
    SUBCASE("a second start before expiry replaces the first")
    {
        kernelAlarmStart(&alarm, 100, 1);
        clockAdvanceMs(60);
        // Restarted at 60 ms the alarm is due at 160, not 100: nothing at 100, code 2 at 160.
        kernelAlarmStart(&alarm, 100, 2);
        clockAdvanceMs(40);
        CHECK(staysEmpty(&box));
        clockAdvanceMs(60);
        REQUIRE(waitForCode(&box, &code));
        CHECK(code == 2);
        clockAdvanceMs(1000);
        CHECK(staysEmpty(&box));
    }
    SUBCASE("stop before expiry posts nothing; stop after it leaves the code")
    {
        kernelAlarmStart(&alarm, 100, 3);
        clockAdvanceMs(50);
        // Stopped halfway, the alarm posts nothing even 500 ms later.
        kernelAlarmStop(&alarm);
        clockAdvanceMs(500);
        CHECK(staysEmpty(&box));
        kernelAlarmStart(&alarm, 10, 4);
        clockAdvanceMs(10);
        // Settling first makes sure code 4 is already posted before the stop, which must not take
        // it back.
        REQUIRE(settleTimers());
        kernelAlarmStop(&alarm);
        REQUIRE(waitForCode(&box, &code));
        CHECK(code == 4);
    }
    SUBCASE("a full mailbox drops the code; post-now leaves the timer running")
    {
        KernelHandle small = nullptr, onSmall = nullptr;
        REQUIRE(kernelMailboxCreate(&small, 1) == 1);
        REQUIRE(kernelAlarmCreate(&onSmall, &small) == 1);
        kernelAlarmStart(&onSmall, 20, 6);
        // Post-now fills the depth-1 mailbox with 5 at once while the 20 ms timer stays armed.
        kernelAlarmPostNow(&onSmall, 5);
        CHECK(kernelMailboxCount(&small) == 1);
        clockAdvanceMs(20);
        REQUIRE(settleTimers());
        // The mailbox is still full at expiry, so code 6 is dropped and only 5 remains.
        CHECK(kernelMailboxCount(&small) == 1);
        CHECK(kernelMailboxWait(&small) == 5);
        // Once drained, the same alarm can post again, and the restart's 7 arrives.
        kernelAlarmStart(&onSmall, 20, 7);
        clockAdvanceMs(20);
        REQUIRE(waitForCode(&small, &code));
        CHECK(code == 7);
        kernelObjectDelete(&onSmall);
        kernelObjectDelete(&small);
    }
    SUBCASE("an alarm whose mailbox is gone posts nothing and does not crash")
    {
        KernelHandle gone = nullptr, orphan = nullptr;
        REQUIRE(kernelMailboxCreate(&gone, 4) == 1);
        REQUIRE(kernelAlarmCreate(&orphan, &gone) == 1);
        kernelAlarmStart(&orphan, 10, 1);
        // The mailbox is deleted while the alarm is armed, so the expiry and the post-now that
        // follow have nowhere to post.
        kernelObjectDelete(&gone);
        clockAdvanceMs(10);
        REQUIRE(settleTimers());
        kernelAlarmPostNow(&orphan, 2);
        kernelObjectDelete(&orphan);
    }
    SUBCASE("a stop or restart after the alarm was taken as due wins over that expiry")
    {
        // A timer due in the same millisecond, armed later, fires first and holds
        // the timer thread while the alarm waits, already taken as due, behind it.
        struct Case {
            std::string name;
            bool restart;
        };
        const Case cases[] = {{"stop", false}, {"restart", true}};
        for (const Case& c : cases) {
            CAPTURE(c.name);
            // Each pass starts with an empty mailbox and a new Blocker, which its destructor
            // detaches at the end of the pass.
            kernelMailboxClear(&box);
            Blocker blocker;
            kernelAlarmStart(&alarm, 100, 1);
            blocker.startOneShot(100);
            clockAdvanceMs(100);
            // With the blocker inside its expiry the timer thread is held, and the alarm is taken
            // as due but has not posted.
            REQUIRE(blocker.waitEntered());
            // The stop or restart comes while that expiry is pending, and the checks below show it
            // must win.
            if (c.restart)
                kernelAlarmStart(&alarm, 50, 2);
            else
                kernelAlarmStop(&alarm);
            // Released, the timer thread reaches the stale expiry, which must post nothing.
            blocker.release.post();
            CHECK(staysEmpty(&box));
            // A restart to 50 ms is due now and posts 2; after a stop nothing comes.
            clockAdvanceMs(50);
            if (c.restart) {
                REQUIRE(waitForCode(&box, &code));
                CHECK(code == 2);
            }
            clockAdvanceMs(1000);
            CHECK(staysEmpty(&box));
        }
    }
    kernelObjectDelete(&alarm);
    kernelObjectDelete(&box);
}

TEST_CASE("an alarm expires on the real clock")
{
    KernelHandle box = nullptr, alarm = nullptr;
    REQUIRE(kernelMailboxCreate(&box, 20) == 1);
    REQUIRE(kernelAlarmCreate(&alarm, &box) == 1);
    const uint32_t started = clockGetMs();
    kernelAlarmStart(&alarm, 30, 9);
    uint8_t code = 0;
    // Allows up to 2 s of real time for the 30 ms alarm.
    REQUIRE(waitForCode(&box, &code));
    CHECK(code == 9);
    // The difference is taken unsigned and read as signed, which stays right across a wrap of the
    // millisecond counter.
    CHECK(static_cast<int32_t>(clockGetMs() - started) >= 30);
    kernelObjectDelete(&alarm);
    kernelObjectDelete(&box);
}

TEST_CASE("fixed-block pools: size rules, hand-out order, counts and low-water")
{
    std::vector<uint8_t> region(200000);
    struct Case {
        uint32_t regionSize;
        uint32_t blockSize;
        int blocks;  // -1: refused
    };
    // For the accepted cases the counts fit a 20-byte header and a stride of block size plus 8:
    // 100 bytes with 12-byte blocks give (100 - 20) / 20 = 4, and 200 bytes with 0-byte blocks
    // give 180 / 8 = 22.
    const Case cases[] = {
        {100, 12, 4},        {100, 71, 1},       {100, 72, -1},
        {200, 0, 22},        {131072, 65527, 1},  // stride 65535, the largest
        {131072, 65528, -1},                      // stride would wrap to 0
        {199999, 65534, -1},                      // stride would wrap to 6: blocks would overlap
    };
    for (const Case& c : cases) {
        CAPTURE(c.regionSize);
        CAPTURE(c.blockSize);
        KernelPool* pool = kernelPoolCreate(region.data(), c.regionSize, c.blockSize);
        if (c.blocks < 0) {
            CHECK(pool == nullptr);
            continue;
        }
        // The pool descriptor sits at the start of the region it carves, so the returned pointer
        // is the region's address.
        REQUIRE(pool == reinterpret_cast<KernelPool*>(region.data()));
        CHECK(kernelPoolFreeCount(pool) == c.blocks);
        CHECK(kernelPoolUsedCount(pool) == 0);
        // A fresh pool's low-water equals its block count, since nothing has been taken.
        CHECK(kernelPoolLowWater(pool) == c.blocks);
    }

    KernelPool* pool = kernelPoolCreate(region.data(), 100, 12);
    REQUIRE(pool != nullptr);
    std::vector<uint8_t*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(static_cast<uint8_t*>(kernelPoolGet(pool)));
    // The last block carved (at 20 + 3 * 20) is handed out first.
    CHECK(taken[0] == region.data() + 80);
    CHECK(taken[1] == region.data() + 60);
    CHECK(taken[2] == region.data() + 40);
    CHECK(kernelPoolFreeCount(pool) == 1);
    CHECK(kernelPoolUsedCount(pool) == 3);
    // Low-water records the fewest free blocks seen, one after three gets.
    CHECK(kernelPoolLowWater(pool) == 1);
    kernelPoolRelease(taken[1]);
    // A released block goes to the front of the free list, so the next get returns it.
    CHECK(kernelPoolGet(pool) == taken[1]);
    for (uint8_t* block : taken)
        kernelPoolRelease(block);
    CHECK(kernelPoolFreeCount(pool) == 4);
    // Releasing everything leaves low-water at 1 until the reset lifts it to the current free
    // count.
    CHECK(kernelPoolLowWater(pool) == 1);
    kernelPoolResetLowWater(pool);
    CHECK(kernelPoolLowWater(pool) == 4);
}

TEST_CASE("a block goes back to its own pool, and a waiting get takes a released block")
{
    std::vector<uint8_t> regionA(100), regionB(100);
    KernelPool* a = kernelPoolCreate(regionA.data(), 100, 12);
    KernelPool* b = kernelPoolCreate(regionB.data(), 100, 12);
    REQUIRE(a != nullptr);
    REQUIRE(b != nullptr);
    // kernelPoolRelease takes no pool argument, yet the block returns to b and a keeps its 4 free
    // blocks.
    void* fromB = kernelPoolGet(b);
    kernelPoolRelease(fromB);
    CHECK(kernelPoolFreeCount(a) == 4);
    CHECK(kernelPoolFreeCount(b) == 4);

    std::vector<void*> all;
    for (int i = 0; i < 4; ++i)
        all.push_back(kernelPoolGet(a));
    CHECK(kernelPoolFreeCount(a) == 0);
    // Static so that the capture-free task lambda can reach the pool and the result mailbox.
    static KernelPool* waitingPool = nullptr;
    static KernelHandle got = nullptr;
    waitingPool = a;
    REQUIRE(ptrMailboxCreate(&got, 1) == 1);
    // With a empty, the task's get blocks until a block is released, then posts that block.
    REQUIRE(kernelTaskCreate(
                kOrdinary, [](uint32_t) { ptrMailboxPut(&got, kernelPoolGet(waitingPool)); }, 0, __FILE__, __LINE__) ==
            1);
    // Something that must not happen: a moment for the waiter to take a block.
    threadfunc::sleep(30);
    void* early = nullptr;
    CHECK(ptrMailboxTryGet(&got, &early) == 0);
    // The block released here is the one the waiting get receives.
    kernelPoolRelease(all[2]);
    CHECK(ptrMailboxWait(&got) == all[2]);
    kernelObjectDelete(&got);
}
