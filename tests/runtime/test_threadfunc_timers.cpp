/*
 * Exercises the threadfunc timers: one-shot and periodic timers that post a value into a queue,
 * TTimerBase subclasses whose expire runs on the timer thread, and a TimerThread job. Most cases
 * freeze time with the manual clock, move it with clockAdvanceMs and then settle, so that every
 * timer due at that instant has finished before anything is checked. The real-time cases instead
 * poll with waitFor and compare monotonic stamps. Probe and Ticker count firings in atomics, which
 * lets the test thread read what the timer thread did.
 */
#include "clock.h"
#include "threadfunc.h"
#include "timer_settle.h"

#include <doctest/doctest.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

using namespace threadfunc;

namespace {
// Time stands still for the timers until the test moves it.
struct ManualClock {
    ManualClock() { clockUseManual(); }
    // Putting the real clock back on scope exit matters because the real-time cases below need
    // time to advance by itself.
    ~ManualClock() { clockUseReal(); }
};

// Waits (in real time, up to 5 s) for the next value of the queue.
bool nextValue(queue_template<int>& queue, int& value)
{
    // tryGet does not block, so the loop polls once per real millisecond and the manual clock has
    // no effect on this wait; an empty queue after all tries gives false.
    for (int waited = 0; waited < 5000; ++waited) {
        if (queue.tryGet(value))
            return true;
        threadfunc::sleep(1);
    }
    return false;
}

std::vector<int> takeValues(queue_template<int>& queue, size_t count)
{
    std::vector<int> values;
    int value = 0;
    // Stops at the first timeout, so a missing firing shows up as a short vector instead of a
    // hang.
    while (values.size() < count && nextValue(queue, value))
        values.push_back(value);
    return values;
}

// Waits until the timer thread has handled every timer due at the current time.
// A marker due now fires in the batch that takes every timer due by now; a second
// one, armed after the first has fired, can only fire after that batch is done.
void settle()
{
    // REQUIRE ends the test case if settling fails, so no later check runs against a timer thread
    // that may still be firing.
    REQUIRE(settleTimers());
}

void advanceAndSettle(uint32_t ms)
{
    // Advancing first and settling second guarantees that every expire due by the new time has
    // returned before the caller reads any counter.
    clockAdvanceMs(ms);
    settle();
}

// Counts and stamps each expiry in manual-clock milliseconds, then runs an optional action on
// itself, so cases can stop, rearm or delete the timer from inside expire. fired is atomic because
// the test thread reads it; times is read only after a settle.
class Probe : public TTimerBase {
public:
    explicit Probe(std::function<void(Probe&)> action = {}) : mAction(std::move(action)) { }
    // detach is called here, while mAction and the counters still exist.
    ~Probe() override { detach(); }
    std::atomic<int> fired{0};
    std::vector<uint32_t> times;

protected:
    void expire() override
    {
        fired.fetch_add(1);
        // The stamp is taken before the action runs, so a period case can measure the gap between
        // two firings.
        times.push_back(clockGetMs());
        if (mAction)
            mAction(*this);
    }

private:
    std::function<void(Probe&)> mAction;
};

long long monotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // CLOCK_MONOTONIC ignores the manual clock; for example, 2 s and 500000000 ns give 2000 + 500
    // = 2500 ms.
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
}  // namespace

TEST_CASE("timers fire in expiry order; for the same millisecond the one armed later first")
{
    ManualClock manual;
    struct Case {
        const char* name;
        std::vector<uint32_t> delays;  // in order of arming; timer i posts i
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"same millisecond", {100, 100}, {1, 0}},
        {"three at once", {40, 40, 40}, {2, 1, 0}},
        {"earlier expiry first", {300, 100, 200}, {1, 2, 0}},
        {"mixed", {50, 20, 50, 20}, {3, 1, 2, 0}},
    };
    // Each case arms its timers in order and then jumps straight to the largest delay, so all of
    // them fall into one batch. In "mixed" (50, 20, 50, 20) the two 20 ms timers go first, 3
    // before 1, then the 50 ms ones, 2 before 0, giving 3, 1, 2, 0.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A fresh queue per case keeps values of one case out of the next.
        queue_template<int> out(16);
        std::vector<std::unique_ptr<timer_template<int>>> timers;
        uint32_t last = 0;
        for (size_t i = 0; i < c.delays.size(); ++i) {
            timers.emplace_back(new timer_template<int>(&out, static_cast<int>(i)));
            timers.back()->startOneShot(c.delays[i]);
            last = std::max(last, c.delays[i]);
        }
        // No settle is needed here, since takeValues waits for each value in real time.
        clockAdvanceMs(last);
        CHECK(takeValues(out, c.delays.size()) == c.expected);
    }
}

TEST_CASE("a timer is not due before its time")
{
    ManualClock manual;
    queue_template<int> out(16);
    timer_template<int> timer(&out, 7);
    timer.startOneShot(100);
    // At 99 ms the timer is neither fired nor stopped.
    advanceAndSettle(99);
    int value = 0;
    CHECK(out.tryGet(value) == 0);
    CHECK(timer.isRunning());
    // The extra millisecond makes it due exactly at 100; nextValue waits for the delivery.
    clockAdvanceMs(1);
    REQUIRE(nextValue(out, value));
    CHECK(value == 7);
    // A one-shot timer stops running once it has fired.
    CHECK_FALSE(timer.isRunning());
}

TEST_CASE("elapsed counts from the last arming; -1 while not armed")
{
    ManualClock manual;
    queue_template<int> out(4);
    timer_template<int> timer(&out, 1, 500);
    // A period of 500 is stored by the constructor, but nothing is armed yet, so elapsed is -1 and
    // even hasElapsed(0) is false.
    CHECK(timer.elapsed() == -1);
    CHECK_FALSE(timer.hasElapsed(0));
    CHECK_FALSE(timer.isRunning());
    CHECK(timer.getPeriod() == 500);

    timer.restartOneShot();
    CHECK(timer.isRunning());
    CHECK(timer.elapsed() == 0);
    clockAdvanceMs(120);
    CHECK(timer.elapsed() == 120);
    CHECK(timer.hasElapsed(119));
    // hasElapsed is strict: after 120 ms, 119 counts as elapsed but 120 does not.
    CHECK_FALSE(timer.hasElapsed(120));

    timer.setPeriod(50);  // stored only: neither expiry nor elapsed change
    CHECK(timer.elapsed() == 120);
    // 120 + 379 = 499 ms, one short of the 500 ms arming, so the timer must still be running after
    // the settle.
    clockAdvanceMs(379);
    CHECK(timer.isRunning());
    settle();
    CHECK(timer.isRunning());
    timer.stop();
    // stop disarms the timer, and elapsed returns to -1.
    CHECK(timer.elapsed() == -1);
    CHECK_FALSE(timer.isRunning());
}

TEST_CASE("a full target queue drops the timer's value")
{
    ManualClock manual;
    queue_template<int> target(1);
    REQUIRE(target.tryPut(7) == 1);
    timer_template<int> timer(&target, 8);
    timer.startOneShot(10);
    // The queue holds one value and already holds 7, so the timer's 8 finds no room and is lost.
    advanceAndSettle(10);
    int value = 0;
    CHECK(target.tryGet(value) == 1);
    CHECK(value == 7);
    CHECK(target.tryGet(value) == 0);

    // With room, the same timer delivers.
    timer.restartOneShot();
    // restartOneShot rearms with the 10 ms given to startOneShot, so advancing 10 now delivers 8.
    clockAdvanceMs(10);
    REQUIRE(nextValue(target, value));
    CHECK(value == 8);

    // No target: firing is harmless.
    timer.setTarget(nullptr);
    timer.restartOneShot();
    advanceAndSettle(10);
    CHECK(target.tryGet(value) == 0);
}

TEST_CASE("a periodic timer is armed again from the moment its expire returned")
{
    ManualClock manual;
    // Its expire takes 30 ms of (manual) time.
    Probe timer([](Probe&) { clockAdvanceMs(30); });
    timer.startPeriodic(100);
    advanceAndSettle(100);  // fires; expire moves time to 130; next expiry 230
    advanceAndSettle(99);   // 229
    CHECK(timer.fired.load() == 1);
    advanceAndSettle(1);  // 230
    CHECK(timer.fired.load() == 2);
    REQUIRE(timer.times.size() == 2);
    // The stamps are 100 and 230; their unsigned difference is cast to int32_t and gives 130.
    CHECK(static_cast<int32_t>(timer.times[1] - timer.times[0]) == 130);
    timer.stop();
}

// How close to 130 ms it comes on a machine is a figure of runtime_bench_timers.
TEST_CASE("real time: a 100 ms periodic timer whose expire takes 30 ms fires again, never within 130 ms")
{
    std::mutex stampLock;
    std::vector<long long> stamps;
    std::atomic<int> count{0};
    Probe timer([&](Probe& self) {
        {
            std::lock_guard<std::mutex> guard(stampLock);
            stamps.push_back(monotonicMs());
        }
        // The sixth firing stops the timer from inside expire, so at most six stamps are taken.
        if (count.fetch_add(1) + 1 >= 6)
            self.stop();
        threadfunc::sleep(30);
    });
    timer.startPeriodic(100);
    REQUIRE(waitFor([&] { return count.load() >= 6; }, 60000));
    std::lock_guard<std::mutex> guard(stampLock);
    REQUIRE(stamps.size() == 6);
    for (size_t i = 1; i < stamps.size(); ++i) {
        const long long gap = stamps[i] - stamps[i - 1];
        CAPTURE(gap);
        // 128 ms is two below the 130 ms the period plus the 30 ms sleep add up to.
        CHECK(gap >= 128);  // never closer than period + expire
    }
}

TEST_CASE("real time: a new earliest timer wakes the timer thread")
{
    queue_template<int> out(4);
    timer_template<int> late(&out, 1);
    std::atomic<long long> firedAt{0};
    // Timed in the timer thread, not when this thread next gets to look.
    Probe early([&](Probe&) { firedAt = monotonicMs(); });
    // The late timer is armed first, so the timer thread settles into waiting about three seconds
    // for it.
    late.startOneShot(3000);
    settle();  // the timer thread now waits for the late one
    const long long start = monotonicMs();
    early.startOneShot(30);
    REQUIRE(waitFor([&] { return early.fired.load() > 0; }, 10000));
    // Since firedAt is set inside expire, anything under 1000 ms shows the wait for the late timer
    // was cut short by the early one.
    CHECK(firedAt.load() - start < 1000);
    late.stop();
}

TEST_CASE("stopping and restarting timers from inside expire")
{
    ManualClock manual;

    SUBCASE("a periodic timer that stops itself stays stopped")
    {
        // Stopping from inside expire keeps the periodic timer from being armed again; 50 more ms
        // bring no second firing.
        Probe timer([](Probe& self) { self.stop(); });
        timer.startPeriodic(10);
        advanceAndSettle(10);
        advanceAndSettle(50);
        CHECK(timer.fired.load() == 1);
        CHECK_FALSE(timer.isRunning());
    }
    SUBCASE("a periodic timer restarted as one-shot fires once more only")
    {
        // On its first firing, startOneShot(25) replaces the periodic arming. elapsed is 0 right
        // after because the rearm happened at the firing time, 10. It fires at 35, and by 135 no
        // further firing follows.
        Probe timer([](Probe& self) {
            if (self.fired.load() == 1)
                self.startOneShot(25);
        });
        timer.startPeriodic(10);
        advanceAndSettle(10);
        CHECK(timer.isRunning());
        CHECK(timer.elapsed() == 0);
        advanceAndSettle(25);
        advanceAndSettle(100);
        CHECK(timer.fired.load() == 2);
    }
    SUBCASE("a timer stopped by another in the same batch still fires once")
    {
        Probe victim;
        Probe stopper([&](Probe&) { victim.stop(); });
        victim.startOneShot(40);
        stopper.startOneShot(40);  // armed later: fires first
        advanceAndSettle(40);
        CHECK(stopper.fired.load() == 1);
        // Both were due at 40 and taken into one batch; stopping the victim there does not keep it
        // from firing, but it ends up not running.
        CHECK(victim.fired.load() == 1);
        CHECK_FALSE(victim.isRunning());
    }
    SUBCASE("a timer destroyed by another in the same batch does not fire")
    {
        Probe* victim = new Probe;
        Probe destroyer([&](Probe&) {
            // Deleting the victim before the batch reaches it means it never fires; nulling the
            // pointer shows the action ran.
            delete victim;
            victim = nullptr;
        });
        victim->startOneShot(40);
        destroyer.startOneShot(40);
        advanceAndSettle(40);
        CHECK(destroyer.fired.load() == 1);
        CHECK(victim == nullptr);
    }
    SUBCASE("a periodic timer may destroy itself inside expire")
    {
        std::atomic<int> fired{0};
        Probe* self = new Probe([&](Probe& me) {
            fired.fetch_add(1);
            // A periodic Probe deletes itself during its first expire; 50 more ms bring no second
            // firing.
            delete &me;
        });
        self->startPeriodic(10);
        advanceAndSettle(10);
        advanceAndSettle(50);
        CHECK(fired.load() == 1);
    }
}

TEST_CASE("timers destroyed while the timer thread fires them are never used afterwards")
{
    // Under AddressSanitizer any use after destruction is reported.
    struct Worker {
        std::atomic<long> fired{0};
        static void* run(void* arg)
        {
            Worker* worker = static_cast<Worker*>(arg);
            unsigned seed = 12345;
            // Each of three workers creates 1500 probes, arms them, sleeps a varying short time
            // and deletes them while the timer thread may be inside their expire. The sleep in
            // expire widens that window.
            for (int i = 0; i < 1500; ++i) {
                // A linear congruential step gives repeatable, varying delays without shared
                // state.
                seed = seed * 1103515245u + 12345u;
                Probe* timer = new Probe([worker](Probe&) {
                    worker->fired.fetch_add(1);
                    threadfunc::sleep(0, 50);
                });
                // For even i, i % 3 cycles through 0, 2 and 1, so one-shot delays of 0 to 2 ms
                // alternate with 1 ms periodic timers.
                if (i % 2 == 0)
                    timer->startOneShot(i % 3);
                else
                    timer->startPeriodic(1);
                threadfunc::sleep(0, static_cast<int>(seed % 1500));
                delete timer;
            }
            return nullptr;
        }
    };
    Worker workers[3];
    pthread_t threads[3];
    for (int i = 0; i < 3; ++i) {
        threads[i] = ThreadCreate(99, Worker::run, &workers[i], 0);
        REQUIRE(threads[i] != 0);
    }
    for (pthread_t thread : threads)
        threadJoin(thread);
    long fired = 0;
    for (const Worker& worker : workers)
        fired += worker.fired.load();
    CHECK(fired > 0);  // the race was actually exercised
}

TEST_CASE("real time: a periodic timer stopped from another thread stays stopped")
{
    std::atomic<int> fired{0};
    Probe timer([&](Probe&) {
        fired.fetch_add(1);
        threadfunc::sleep(0, 200);
    });
    unsigned seed = 99;
    int lost = 0;
    // Two hundred rounds each start a 1 ms periodic timer, stop it after a varying delay and
    // settle. A round counts as lost if the timer fires again within the next 5 ms or still
    // reports running.
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        timer.startPeriodic(1);
        threadfunc::sleep(0, static_cast<int>(seed % 3000));
        timer.stop();
        settle();  // a firing in progress has ended
        const int after = fired.load();
        // Something that must not happen: a timer left running fires within 1 ms.
        threadfunc::sleep(5);
        if (fired.load() != after || timer.isRunning())
            ++lost;
    }
    CHECK(lost == 0);
    CHECK(fired.load() > 0);
}

namespace {
// Runs onTimer on its own thread every period; each tick increments a counter and posts a
// semaphore that waitTick polls.
class Ticker : public TimerThread {
public:
    Ticker(uint32_t period, bool autoStart) : TimerThread(99, period, autoStart) { }
    // finish runs in the derived destructor, while ticks and ticked still exist.
    ~Ticker() override { finish(); }
    std::atomic<int> ticks{0};
    threadfunc::semaphore ticked{0};

protected:
    void onTimer() override
    {
        ticks.fetch_add(1);
        ticked.post();
    }
};

// Polls the semaphore once per real millisecond for up to about five seconds, like nextValue.
bool waitTick(Ticker& ticker)
{
    for (int waited = 0; waited < 5000; ++waited) {
        if (ticker.ticked.tryWait())
            return true;
        threadfunc::sleep(1);
    }
    return false;
}
}  // namespace

TEST_CASE("a timer thread runs its job every period and ends on destruction")
{
    ManualClock manual;
    {
        Ticker ticker(50, true);
        ticker.start();
        // The tick reaches the job before the timer is armed again: settle first.
        clockAdvanceMs(50);
        CHECK(waitTick(ticker));
        settle();
        clockAdvanceMs(50);
        CHECK(waitTick(ticker));
        settle();
        CHECK(ticker.ticks.load() == 2);
        // After stopTimer, 200 ms of manual time bring no tick; startTimer then resumes ticking at
        // the same 50 ms period.
        ticker.stopTimer();
        advanceAndSettle(200);
        CHECK(ticker.ticks.load() == 2);
        ticker.startTimer();
        clockAdvanceMs(50);
        CHECK(waitTick(ticker));
    }
    {
        Ticker idle(50, false);  // never started: destruction must not wait for it
        advanceAndSettle(100);
        CHECK(idle.ticks.load() == 0);
        // The never-started ticker reports no waiters, and its destructor returns.
        CHECK(idle.waitingCount() == 0);
    }
}
