/*
 * Tests the thread layer: ThreadCreate with priorities and stack sizes, the fallback when
 * real-time scheduling is refused, sleep, process name and memory size, the mutex and semaphore
 * wrappers, the bounded queue, the Thread and CmdThread classes, thread names and the fault
 * handler. Threads started by ThreadCreate write what they see about themselves into a structure
 * owned by the caller, which reads it after threadJoin. Cases that drop rights or crash on purpose
 * run in a child process through runInChild, and the exit code and captured output are checked
 * there.
 */
#include "threadfunc.h"

#include "test_capture.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace threadfunc;

namespace {
long long monotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds on CLOCK_MONOTONIC, which a wall clock change cannot move; 2 s plus 500000000
    // ns gives 2500.
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The start values -1, -1, 0 and -2 are never expected by the checks, so a field the thread failed
// to fill makes its check fail.
struct SeenByThread {
    int policy = -1;
    int priority = -1;
    size_t stackSize = 0;
    int apiPriority = -2;
};

// Runs in the new thread and reads its policy and priority as the kernel holds them, the priority
// threadPriority reports, and the stack size actually given. It returns 42 so that the join value
// can be checked too.
void* recordScheduling(void* arg)
{
    SeenByThread* seen = static_cast<SeenByThread*>(arg);
    struct sched_param param;
    pthread_getschedparam(pthread_self(), &seen->policy, &param);
    seen->priority = param.sched_priority;
    seen->apiPriority = threadPriority();
    pthread_attr_t attr;
    // pthread_getattr_np is a GNU extension; if it fails, stackSize stays 0 and the stack test
    // fails.
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstacksize(&attr, &seen->stackSize);
        pthread_attr_destroy(&attr);
    }
    return reinterpret_cast<void*>(static_cast<intptr_t>(42));
}

// seen lives in this frame, and threadJoin returns only after the thread has finished writing to
// it.
SeenByThread runThread(int priority, uint32_t stackSize)
{
    SeenByThread seen;
    const pthread_t handle = ThreadCreate(priority, recordScheduling, &seen, stackSize, __FILE__, __LINE__);
    // ThreadCreate returns 0 when creation fails; REQUIRE then stops the case before the join.
    REQUIRE(handle != 0);
    CHECK(threadJoin(handle) == reinterpret_cast<void*>(static_cast<intptr_t>(42)));
    return seen;
}

// Atomic, because the created thread writes it and the creating thread reads it.
std::atomic<int> ranInChild{0};

void* markRan(void*)
{
    ranInChild.store(1);
    return nullptr;
}

// Loses the right to real-time scheduling for good: no RLIMIT_RTPRIO allowance,
// then an unprivileged user, which drops every capability.
bool dropRealtimeRights()
{
    // A limit of zero removes the allowance for real-time priorities that a user without root
    // would otherwise get.
    struct rlimit none = {0, 0};
    if (setrlimit(RLIMIT_RTPRIO, &none) != 0)
        return false;
    if (setgid(65534) != 0 || setuid(65534) != 0)
        return false;
    struct sched_param param;
    param.sched_priority = 10;
    // Success only when a SCHED_RR request now fails with EPERM, proving the right is really gone.
    return sched_setscheduler(0, SCHED_RR, &param) == -1 && errno == EPERM;
}
}  // namespace

TEST_CASE("API priority maps to SCHED_RR 99 - p, ordinary threads from 99 on")
{
    // Setting SCHED_RR needs root, so without it every case would take the fallback path.
    REQUIRE(geteuid() == 0);
    struct Case {
        int api;
        int policy;
        int priority;
        int reported;
    };
    const Case cases[] = {
        {0, SCHED_RR, 99, 0},  {17, SCHED_RR, 82, 17},   {20, SCHED_RR, 79, 20},    {90, SCHED_RR, 9, 90},
        {98, SCHED_RR, 1, 98}, {99, SCHED_OTHER, 0, 99}, {150, SCHED_OTHER, 0, 99},
    };
    for (const Case& c : cases) {
        CAPTURE(c.api);
        const SeenByThread seen = runThread(c.api, 0);
        CHECK(seen.policy == c.policy);
        CHECK(seen.priority == c.priority);
        CHECK(seen.apiPriority == c.reported);
    }
}

TEST_CASE("thread stacks are at least 16384 bytes")
{
    struct Case {
        uint32_t requested;
        size_t expected;
    };
    // Requests below 16384 bytes, 0 included, are raised to 16384; larger ones are kept as they
    // are.
    const Case cases[] = {{0, 16384}, {1024, 16384}, {16383, 16384}, {35840, 35840}, {1048576, 1048576}};
    for (const Case& c : cases) {
        CAPTURE(c.requested);
        CHECK(runThread(99, c.requested).stackSize == c.expected);
    }
}

TEST_CASE("without the right to real-time scheduling threads still run; the refusal is told only outside quiet mode")
{
    struct Case {
        bool quiet;
        bool expectMessages;
    };
    const Case cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        CAPTURE(c.quiet);
        std::string output;
        // Dropping to user 65534 cannot be undone, so it happens in a child. Exit codes 3, 4 and 5
        // tell which step failed: dropping the rights, creating the thread, or running it.
        const int status = runInChild(
            [&]() -> int {
                if (!dropRealtimeRights())
                    return 3;
                if (c.quiet)
                    setQuietMode();
                else
                    clearQuietMode();
                // The file name and line passed here must come back in the message that names the
                // call origin.
                const pthread_t handle = ThreadCreate(10, markRan, nullptr, 0, "origin.cpp", 77);
                if (handle == 0)
                    return 4;
                threadJoin(handle);
                return ranInChild.load() == 1 ? 0 : 5;
            },
            &output);
        CHECK(status == 0);
        const bool refusal =
            output.find("threadfunc::InitThread() - sched_setscheduler() reports error: ") != std::string::npos &&
            output.find(" # Run as ROOT to allow setting of thread priority\n") != std::string::npos;
        CHECK(refusal == c.expectMessages);
        CHECK((output.find("Starting thread. Process: ") != std::string::npos) == c.expectMessages);
        CHECK((output.find("Call origin: origin.cpp line 77\n") != std::string::npos) == c.expectMessages);
        if (c.expectMessages)
            CHECK(output.find(", priority: 99\n") != std::string::npos);  // fell back to an ordinary thread
    }
    // The parent process is left in quiet mode after the test.
    setQuietMode();
}

TEST_CASE("sleep waits on the monotonic clock; negative durations return at once")
{
    long long start = monotonicMs();
    // Waits at least 60 ms, measured on the monotonic clock.
    threadfunc::sleep(60);
    CHECK(monotonicMs() - start >= 60);

    start = monotonicMs();
    // The second argument is in microseconds: 20000 µs gives at least 20 ms.
    threadfunc::sleep(0, 20000);
    CHECK(monotonicMs() - start >= 20);

    start = monotonicMs();
    threadfunc::sleep(-5000);
    threadfunc::sleep(0, -1);
    // Negative values of either argument return at once; the 1 s bound only leaves room for a slow
    // machine.
    CHECK(monotonicMs() - start < 1000);
}

TEST_CASE("process name and resident sizes")
{
    // The kernel keeps 15 bytes of a process name, so the invocation name is cut to the same
    // length.
    const std::string expected = std::string(program_invocation_short_name).substr(0, 15);
    CHECK(processName() == expected);

    const long before = residentSize();
    CHECK(before > 0);
    const size_t bytes = 64u << 20;
    std::vector<char> block(bytes);
    // Writing one byte every 4096 bytes touches every page of the 64 MiB block, so the pages
    // become resident. At least half must show up in the resident size and in its peak.
    for (size_t i = 0; i < bytes; i += 4096)
        block[i] = static_cast<char>(i);
    const long after = residentSize();
    CHECK(after - before >= static_cast<long>(bytes / 2));
    CHECK(maxResidentSize() >= before + static_cast<long>(bytes / 2));
}

TEST_CASE("mutex and semaphore")
{
    threadfunc::mutex lock;
    // tryLock returns 1 when it takes the lock and 0 when the lock is held elsewhere.
    CHECK(lock.tryLock() == 1);
    struct Probe {
        threadfunc::mutex* lock;
        std::atomic<int> result{-1};
    } probe;
    probe.lock = &lock;
    const pthread_t other = ThreadCreate(
        99,
        [](void* arg) -> void* {
            Probe* p = static_cast<Probe*>(arg);
            // A different thread tries the lock while this thread holds it, so the expected result
            // is 0.
            p->result.store(p->lock->tryLock());
            return nullptr;
        },
        &probe, 0);
    REQUIRE(other != 0);
    threadJoin(other);
    CHECK(probe.result.load() == 0);
    lock.unlock();
    CHECK(lock.tryLock() == 1);
    lock.unlock();

    // Starting at 2: tryWait takes one, wait takes the second, a further tryWait fails with 0, and
    // post brings the value back to 1.
    threadfunc::semaphore sem(2);
    CHECK(sem.getValue() == 2);
    CHECK(sem.tryWait() == 1);
    sem.wait();
    CHECK(sem.tryWait() == 0);
    sem.post();
    CHECK(sem.getValue() == 1);
}

TEST_CASE("bounded queue: order, capacity, blocking and clear")
{
    queue_template<int> queue(3);
    CHECK(queue.freeCount() == 3);
    CHECK(queue.tryPut(1) == 1);
    queue.put(2);
    CHECK(queue.tryPut(3) == 1);
    // tryPut on a full queue returns 0 and drops the value; the values come out in the order they
    // went in.
    CHECK(queue.tryPut(4) == 0);  // full: dropped
    CHECK(queue.waitingCount() == 3);
    CHECK(queue.freeCount() == 0);
    CHECK(queue.get() == 1);
    int value = 0;
    CHECK(queue.tryGet(value) == 1);
    CHECK(value == 2);
    CHECK(queue.get() == 3);
    CHECK(queue.tryGet(value) == 0);

    // A blocking put on a full queue waits until a slot is taken.
    queue.put(10);
    queue.put(11);
    queue.put(12);
    std::atomic<int> stored{0};
    struct Args {
        queue_template<int>* queue;
        std::atomic<int>* stored;
    } args{&queue, &stored};
    const pthread_t producer = ThreadCreate(
        99,
        [](void* arg) -> void* {
            Args* a = static_cast<Args*>(arg);
            a->queue->put(13);
            a->stored->store(1);
            return nullptr;
        },
        &args, 0);
    REQUIRE(producer != 0);
    // Something that must not happen: a moment for the producer to get past the full queue.
    threadfunc::sleep(50);
    CHECK(stored.load() == 0);
    // Taking 10 frees a slot, so the producer's put completes and it can be joined.
    CHECK(queue.get() == 10);
    threadJoin(producer);
    CHECK(stored.load() == 1);

    // The queue held 11, 12 and 13; clear empties it and the queue is fully usable afterwards.
    queue.clear();
    CHECK(queue.waitingCount() == 0);
    CHECK(queue.freeCount() == 3);
    CHECK(queue.tryGet(value) == 0);
    queue.put(20);
    CHECK(queue.get() == 20);
}

TEST_CASE("queue under producers and consumers keeps every value exactly once")
{
    queue_template<int> queue(8);
    constexpr int kPerProducer = 2000;
    constexpr int kProducers = 3;
    struct Shared {
        queue_template<int>* queue;
        std::atomic<int> next{0};
        std::atomic<long long> sum{0};
        std::atomic<int> taken{0};
    } shared;
    shared.queue = &queue;
    auto produce = [](void* arg) -> void* {
        Shared* s = static_cast<Shared*>(arg);
        for (int i = 0; i < kPerProducer; ++i) {
            // The shared counter gives each value from 0 to 5999 exactly once. Producers take
            // turns between a blocking put and polling tryPut, so both ways of putting are used
            // under contention.
            const int v = s->next.fetch_add(1);
            if (i % 2 == 0)
                s->queue->put(v);
            else
                while (!s->queue->tryPut(v))
                    threadfunc::sleep(0, 100);
        }
        return nullptr;
    };
    auto consume = [](void* arg) -> void* {
        Shared* s = static_cast<Shared*>(arg);
        // Each of the two consumers takes half of the 6000 values, so together they drain the
        // queue and no get waits forever.
        for (int i = 0; i < kPerProducer * kProducers / 2; ++i) {
            s->sum.fetch_add(s->queue->get());
            s->taken.fetch_add(1);
        }
        return nullptr;
    };
    std::vector<pthread_t> threads;
    for (int i = 0; i < kProducers; ++i)
        threads.push_back(ThreadCreate(99, produce, &shared, 0));
    threads.push_back(ThreadCreate(99, consume, &shared, 0));
    threads.push_back(ThreadCreate(99, consume, &shared, 0));
    for (pthread_t t : threads) {
        REQUIRE(t != 0);
        threadJoin(t);
    }
    const long long n = kPerProducer * kProducers;
    CHECK(shared.taken.load() == n);
    // 6000 values from 0 to 5999 sum to 6000 * 5999 / 2 = 17997000. A lost or repeated value
    // changes the count or the sum.
    CHECK(shared.sum.load() == n * (n - 1) / 2);
    CHECK(queue.waitingCount() == 0);
    CHECK(queue.freeCount() == 8);
}

namespace {
// Counts its runs and sleeps 30 ms in each, so a second start during a run would show up as an
// extra count.
class CountingThread : public Thread {
public:
    CountingThread() : Thread(99, 0) { }
    // stop in the destructor joins the thread before the counter it writes is destroyed.
    ~CountingThread() override { stop(); }
    std::atomic<int> runs{0};

protected:
    void run() override
    {
        runs.fetch_add(1);
        threadfunc::sleep(30);
    }
};

class Collector : public CmdThread<int> {
public:
    // Capacity 16 leaves room for every command the test puts.
    Collector() : CmdThread<int>(99, 16) { }
    ~Collector() override { stop(); }
    std::vector<int> seen;

protected:
    bool handle(int& command) override
    {
        seen.push_back(command);
        // Returning false for 0 ends the thread's loop, so commands queued after a 0 are not
        // handled.
        return command != 0;
    }
};
}  // namespace

TEST_CASE("a thread object starts once and joins on stop")
{
    CountingThread never;
    // Stopping a thread that never started does nothing and leaves it not started.
    never.stop();  // never started: nothing to do
    CHECK_FALSE(never.isStarted());

    CountingThread thread;
    thread.start();
    // The second start while running is ignored, so only one run is counted.
    thread.start();
    CHECK(thread.isStarted());
    thread.stop();
    CHECK_FALSE(thread.isStarted());
    CHECK(thread.runs.load() == 1);

    // After stop has joined the thread, it can start again and runs a second time.
    thread.start();  // may run again once joined
    thread.stop();
    CHECK(thread.runs.load() == 2);
}

TEST_CASE("a command thread handles its commands in order until handle ends it")
{
    Collector collector;
    // Commands put before start wait in the queue and are handled in order once the thread runs.
    collector.put(5);
    collector.put(6);
    collector.start();
    collector.put(7);
    collector.put(0);
    collector.put(8);  // after the end: stays in the queue
    collector.stop();
    CHECK(collector.seen == std::vector<int>{5, 6, 7, 0});
    // 8 was put after the 0 ended the loop and is still waiting.
    CHECK(collector.waitingCount() == 1);
}

namespace {
// What the thread itself and the process's task list call the thread.
struct ThreadNames {
    std::string given;
    std::string seen;
    std::string listed;
};

std::string listedName()
{
    std::string name;
    // Reads the name the kernel holds for the calling thread from its entry under /proc/self/task,
    // using the thread id from the system call.
    std::ifstream comm("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/comm");
    std::getline(comm, name);
    return name;
}

void* nameItself(void* arg)
{
    ThreadNames* names = static_cast<ThreadNames*>(arg);
    // The thread names itself, then reads its name back through the API and through /proc.
    setThreadName(names->given);
    names->seen = threadName();
    names->listed = listedName();
    return nullptr;
}

struct NamedThread : Thread {
    // Priority 99 gives an ordinary thread.
    NamedThread() : Thread(99) { }
    ~NamedThread() override { stop(); }
    ThreadNames names;

protected:
    // Reads the name from inside run, so a name set with setName before start must already apply.
    void run() override
    {
        names.seen = threadName();
        names.listed = listedName();
    }
};
}  // namespace

TEST_CASE("a thread's name is cut to the 15 bytes the system keeps")
{
    struct Case {
        const char* given;
        const char* kept;
    };
    for (const Case c :
         {Case{"io-update", "io-update"}, Case{"fifteen-bytes-x", "fifteen-bytes-x"},
          Case{"sixteen-bytes-xy", "sixteen-bytes-x"}, Case{"a-much-longer-thread-name", "a-much-longer-t"}}) {
        CAPTURE(c.given);
        ThreadNames names;
        names.given = c.given;
        const pthread_t handle = ThreadCreate(99, nameItself, &names, 0);
        REQUIRE(handle != 0);
        threadJoin(handle);
        CHECK(names.seen == c.kept);
        CHECK(names.listed == c.kept);

        NamedThread thread;
        thread.setName(c.given);
        thread.start();
        thread.stop();
        CHECK(thread.names.seen == c.kept);
        CHECK(thread.names.listed == c.kept);
    }
}

TEST_CASE("a segmentation fault in a thread is reported and ends the process with status 1")
{
    std::string output;
    // The fault must end the whole process, so it is provoked in a child.
    const int status = runInChild(
        []() -> int {
            const pthread_t handle = ThreadCreate(
                99,
                [](void*) -> void* {
                    // The address is held in a volatile static, so the write to 0x10 is made as
                    // written and faults in the thread.
                    static volatile uintptr_t address = 0x10;
                    *reinterpret_cast<volatile int*>(address) = 1;
                    return nullptr;
                },
                nullptr, 0);
            if (handle != 0)
                threadJoin(handle);
            // Exit code 7 would show that the handler let the process go on.
            return 7;  // not reached when the fault ends the process
        },
        &output);
    CHECK(status == 1);
    // The report names the fault and the faulting address, and gives the process.
    CHECK(output.find(", reports segmentation fault\nThread: signal address 0x10\n") != std::string::npos);
    CHECK(output.find("Process: ") != std::string::npos);
}
