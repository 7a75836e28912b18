/*
 * Tests the system root: fixed paths are mapped below it only while it is active, and the change
 * hooks are run by each reload. TestRoot sets the root when it is created and clears it when it
 * goes, and each of these steps reloads and runs every registered hook. Several cases check that
 * adding and removing hooks works while a reload is running: from another thread, from inside a
 * hook, and while a hook waits for a lock that the caller holds. The last cases check that cmdRun
 * only logs commands under a root, and that cmdSetWallClock moves a clock that belongs to the
 * program and accepts only what the kernel would accept.
 */
#include "cmdrunner.h"
#include "sysroot.h"
#include "test_root.h"
#include "test_wait.h"

#include <doctest/doctest.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Runs work in a thread of its own and waits a bounded time for it. A thread
// caught in a deadlock can never be joined: the program then ends as failed
// instead of hanging the run.
void requireFinishes(const char* what, const std::function<void()>& work)
{
    // The worker sets the promise only after work returns, so a ready future means work finished.
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::thread worker([&] {
        work();
        finished.set_value();
    });
    // On a timeout the worker is still running. Letting a std::thread that can still be joined go
    // out of scope calls std::terminate, so _Exit ends the process at once with a failure status
    // and runs no destructors.
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "%s: still blocked after 10 s, a deadlock\n", what);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // The thread is joined only once it has finished, so this never blocks.
    worker.join();
}
}  // namespace

TEST_CASE("fixed paths map below the system root only while it is set")
{
    NoSystemRoot deviceRoot;
    CHECK_FALSE(sysrootActive());
    // With no system root, an absolute path is returned unchanged.
    CHECK(sysrootPath("/dev/uio0") == "/dev/uio0");
    {
        TestRoot root;
        CHECK(sysrootActive());
        // With a root, an absolute path is placed below the root directory.
        CHECK(sysrootPath("/dev/uio0") == root.dir() + "/dev/uio0");
        // A relative path is never mapped.
        CHECK(sysrootPath("fdatasto/fdatasto.dat") == "fdatasto/fdatasto.dat");
    }
    // Once the TestRoot is gone, mapping stops again.
    CHECK(sysrootPath("/media/sda1") == "/media/sda1");
}

TEST_CASE("a reload runs each change hook once the new root is in force, until the hook is removed")
{
    std::vector<std::string> seen;
    // The hook records sysrootDir at the time it runs, which proves the new root is already in
    // force when hooks are called.
    const int handle = sysrootAddChangeHook([&] { seen.push_back(sysrootDir()); });
    std::string inner;
    {
        // Creating and destroying the TestRoot each run the hook once: seen[0] is the test root,
        // and seen[1] is the root restored afterwards.
        TestRoot root;
        inner = root.dir();
    }
    sysrootRemoveChangeHook(handle);
    {
        // After removal, neither setting nor clearing this root reaches the hook, so seen stays at
        // two entries.
        TestRoot unseen;
    }
    REQUIRE(seen.size() == 2);
    CHECK(seen[0] == inner);
    CHECK(seen[1] == sysrootDir());
}

TEST_CASE("a thread holding a lock that a running hook takes adds and removes hooks meanwhile")
{
    // As a logger's files lock: its hook waits there for a check under way.
    std::mutex filesLock;
    std::atomic<bool> hookWaits{false};
    std::atomic<bool> hookGotLock{false};
    const int waiter = sysrootAddChangeHook([&] {
        hookWaits = true;
        // Bounded, so that a reload that blocks the holder fails instead of hanging.
        hookGotLock = waitFor([&] { return filesLock.try_lock(); }, 10000);
        if (hookGotLock)
            filesLock.unlock();
    });
    // A second hook that exists already, so removing it during the reload removes a real entry.
    const int other = sysrootAddChangeHook([] {});
    struct Case {
        std::string change;
        std::function<void()> run;
    } const cases[] = {
        {"adding a hook", [] { sysrootRemoveChangeHook(sysrootAddChangeHook([] {})); }},
        {"removing another hook", [&] { sysrootRemoveChangeHook(other); }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.change);
        hookWaits = false;
        hookGotLock = false;
        // The test thread holds the lock that the hook waits for, starts a reload, and changes the
        // hook list only once the hook is waiting. If the change waited for the reload, the two
        // would block each other until the hook's wait ran out.
        filesLock.lock();
        std::thread reload([] { sysrootReload(); });
        CHECK(waitFor([&] { return hookWaits.load(); }, 10000));
        c.run();
        filesLock.unlock();
        // The reload is joined only after the lock is released, because the waiting hook needs
        // that lock before the reload can end.
        reload.join();
        CHECK(hookGotLock);
    }
    sysrootRemoveChangeHook(waiter);
}

TEST_CASE("removing a hook waits for its run under way in another thread; it never starts again")
{
    std::mutex gateLock;
    std::condition_variable gate;
    bool open = false;
    std::atomic<int> runs{0};
    std::atomic<bool> ended{false};
    // The hook counts its run and then waits at the gate for up to 10 s, so the run stays under
    // way while the removal is tried.
    const int handle = sysrootAddChangeHook([&] {
        ++runs;
        std::unique_lock<std::mutex> lock(gateLock);
        gate.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
        ended = true;
    });
    std::thread reload([] { sysrootReload(); });
    // The removal starts only after the hook is inside its run.
    CHECK(waitFor([&] { return runs.load() == 1; }, 10000));
    std::atomic<bool> removed{false};
    bool endedAtRemoval = false;
    std::thread remover([&] {
        sysrootRemoveChangeHook(handle);
        // Records whether the hook had already ended at the moment removal returned; join below
        // makes this plain bool visible to the test thread.
        endedAtRemoval = ended;
        removed = true;
    });
    // A removal that does not wait returns meanwhile, with the run still held.
    waitFor([&] { return removed.load(); }, 300);
    {
        std::lock_guard<std::mutex> lock(gateLock);
        open = true;
    }
    gate.notify_all();
    remover.join();
    reload.join();
    // True only if removal blocked until the running hook returned.
    CHECK(endedAtRemoval);
    sysrootReload();
    // A later reload does not run the removed hook, so runs stays 1.
    CHECK(runs == 1);
}

TEST_CASE("a hook adds and removes hooks, itself included, and a removed hook is not run by the reload under way")
{
    int selfRuns = 0;
    int removedRuns = 0;
    int addedRuns = 0;
    int self = 0;
    int added = 0;
    // The lambda captures self by reference, so it reads the handle assigned here when it runs.
    self = sysrootAddChangeHook([&] {
        ++selfRuns;
        sysrootRemoveChangeHook(self);
    });
    int later = 0;
    // This hook removes later, which was registered after it, before later runs in the same
    // reload, so removedRuns stays 0. It adds a new hook only while added is still 0.
    const int remover = sysrootAddChangeHook([&] {
        sysrootRemoveChangeHook(later);
        if (added == 0)
            added = sysrootAddChangeHook([&] { ++addedRuns; });
    });
    later = sysrootAddChangeHook([&] { ++removedRuns; });
    // The remover runs in both reloads, so the second call removes a handle that is already gone
    // and must still return. Hooks that change the list from inside a reload are where a deadlock
    // would show, hence the time bound.
    requireFinishes("a reload whose hooks add and remove hooks", [] {
        sysrootReload();
        sysrootReload();
    });
    CHECK(selfRuns == 1);
    CHECK(removedRuns == 0);
    // The hook added from inside a hook runs once over both reloads.
    CHECK(addedRuns == 1);
    sysrootRemoveChangeHook(remover);
    sysrootRemoveChangeHook(added);
}

TEST_CASE("a path lies below a directory only at a component boundary")
{
    struct Case {
        const char* path;
        const char* dir;
        bool below;
    } const cases[] = {
        {"/tmp/root", "/tmp/root", true}, {"/tmp/root/cfg", "/tmp/root", true}, {"/tmp/rootless", "/tmp/root", false},
        {"/tmp", "/tmp/root", false},     {"/tmp/root/cfg", "", false},         {"/anything", "/", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CAPTURE(c.dir);
        CHECK(sysrootIsBelow(c.path, c.dir) == c.below);
    }
}

TEST_CASE("under the system root commands are recorded, never run")
{
    TestRoot root;
    const std::string marker = root.path("/tmp/ran");
    // cmdRun reports success without running the command and appends the command line to
    // cmdLogPath, one line per command.
    CHECK(cmdRun("touch " + marker) == 0);
    CHECK(cmdRun("/sbin/hwclock --systohc") == 0);
    CHECK(readTextFile(cmdLogPath()) == "touch " + marker + "\n/sbin/hwclock --systohc\n");
    CHECK(readTextFile(marker).empty());
    // touch never ran, so the marker file does not exist.
    CHECK(access(marker.c_str(), F_OK) != 0);
}

TEST_CASE("a clock change under the system root moves only the program's wall clock")
{
    TestRoot root;
    struct timespec target = {};
    target.tv_sec = 1709424000;  // 2024-03-03 00:00:00 UTC
    // Sets the program's wall clock to a fixed value.
    REQUIRE(cmdSetWallClock(target));
    const struct timespec seen = cmdWallClockNow();
    CHECK(seen.tv_sec >= target.tv_sec);
    CHECK(seen.tv_sec <= target.tv_sec + 2);
    // The real system clock stays more than an hour away from that value, so only the program's
    // clock moved.
    CHECK(std::labs(static_cast<long>(time(nullptr) - target.tv_sec)) > 3600);
    // The real time is set back so that later tests using cmdWallClockNow, such as the dated
    // report names, see today's date.
    target.tv_sec = time(nullptr);
    REQUIRE(cmdSetWallClock(target));
}

TEST_CASE("the stand-in clock refuses what the kernel refuses, keeps its time and says so")
{
    TestRoot root;
    struct timespec start = {};
    start.tv_sec = 1709424000;  // 2024-03-03 00:00:00 UTC
    REQUIRE(cmdSetWallClock(start));
    struct Case {
        long long seconds;
        long nanoseconds;
        bool taken;
    };
    const Case cases[] = {
        {10413792000LL, 0, false},        // 2300-01-01: 64-bit nanoseconds would wrap past 2262
        {8277292035LL, 999999999, true},  // the last second the kernel takes (April 2232)
        {8277292036LL, 0, false},
        {-1, 0, false},                      // before 1970
        {1709424000LL, 1000000000L, false},  // a nanosecond field beyond one second
        {0, 0, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.seconds);
        struct timespec before = cmdWallClockNow();
        struct timespec when = {};
        when.tv_sec = static_cast<time_t>(c.seconds);
        when.tv_nsec = c.nanoseconds;
        // errno is cleared so that the EINVAL checked below must come from this call.
        errno = 0;
        CHECK(cmdSetWallClock(when) == c.taken);
        const struct timespec seen = cmdWallClockNow();
        // An accepted value is read back within 2 s of itself; a refused one leaves the clock
        // within 2 s of its reading before the call.
        if (c.taken) {
            CHECK(seen.tv_sec - when.tv_sec <= 2);
            CHECK(seen.tv_sec >= when.tv_sec);
        } else {
            CHECK(errno == EINVAL);
            CHECK(seen.tv_sec - before.tv_sec <= 2);
            CHECK(seen.tv_sec >= before.tv_sec);
        }
    }
    const std::string log = readTextFile(cmdLogPath());
    // A refusal is logged with the time in UTC, the error text and the note that the clock keeps
    // its time.
    CHECK(log.find("clock_settime 2300-01-01 00:00:00 UTC refused: Invalid argument; the clock keeps its time\n") !=
          std::string::npos);
    // The accepted value near the limit is also logged, with its formatted date.
    CHECK(log.find("clock_settime 2232-04-") != std::string::npos);
    start.tv_sec = time(nullptr);
    // The program's clock is set back to the real time for the tests that follow.
    REQUIRE(cmdSetWallClock(start));
}
