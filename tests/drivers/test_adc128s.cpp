#include "adc128s.h"
#include "hwrevision.h"
#include "standin_board.h"
#include "test_capture.h"
#include "test_root.h"
#include "thread_sleeps.h"
#include "test_wait.h"

#include <doctest/doctest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Measures the revision in a child (the result is kept per process) and prints it.
int detectInChild()
{
    SetMinMax(0, 1023);
    uint32_t revision = 99;
    char text[16];
    memset(text, 'x', sizeof text);
    const int found = hwRevisionDetect(&revision, text);
    printf("result %d %u %s\n", found, revision, text);
    // a buffer sized to the text is enough: nothing is written past its end
    for (size_t i = strlen(text) + 1; i < sizeof text; ++i)
        if (text[i] != 'x')
            return 6;
    // later calls give the stored result without measuring
    uint32_t again = 99;
    return (hwRevisionDetect(&again, nullptr) == found && again == revision) ? 0 : 5;
}

// A channel's callback that holds the reader in its thread, once a pass, until
// the test lets it go on.
std::mutex holdLock;
std::condition_variable holdChanged;
bool holding = false;
int holds = 0;     // passes in which the reader came to the callback
int releases = 0;  // passes the test let go on
void holdReader(uint32_t, uint16_t)
{
    std::unique_lock<std::mutex> guard(holdLock);
    if (!holding)
        return;
    const int pass = ++holds;
    holdChanged.notify_all();
    holdChanged.wait(guard, [pass] { return !holding || releases >= pass; });
}

bool waitUntilHeld(std::unique_lock<std::mutex>& guard)
{
    return holdChanged.wait_for(guard, std::chrono::seconds(10), [] { return holds > releases; });
}

// Returns once the reader is held in the callback of the channel, which must be
// free; false when it is not within the limit.
bool holdTheReader(int channel)
{
    std::unique_lock<std::mutex> guard(holdLock);
    holding = true;
    holds = releases = 0;
    adc128sConfig(channel, 1, holdReader, 0);
    return waitUntilHeld(guard);
}

// Lets the held reader go on to its next pass and returns once it is held there.
bool stepTheReader()
{
    std::unique_lock<std::mutex> guard(holdLock);
    ++releases;
    holdChanged.notify_all();
    return waitUntilHeld(guard);
}

void releaseTheReader(int channel)
{
    adc128sConfig(channel, 0, nullptr, 0);
    {
        std::lock_guard<std::mutex> guard(holdLock);
        holding = false;
    }
    holdChanged.notify_all();
}

// Measures in a thread of its own; prints the result when it is over.
class DetectThread {
public:
    DetectThread()
        : mThread([this] {
              mFound = hwRevisionDetect(&mRevision, nullptr);
              mDone = true;
          })
    { }
    bool done() const { return mDone.load(); }
    void finish()
    {
        mThread.join();
        printf("result %d %u\n", mFound, mRevision);
    }

private:
    std::atomic<bool> mDone{false};
    uint32_t mRevision = 99;
    int mFound = -1;
    std::thread mThread;
};

// Holds the reader from before hwRevisionDetect configures channel 1 until the
// measurement is over or heldMs have passed.
int detectWithLateReaderInChild(int heldMs)
{
    SetMinMax(0, 1023);
    if (!holdTheReader(0))
        return 7;
    DetectThread detect;
    waitFor([&] { return detect.done(); }, heldMs);
    releaseTheReader(0);
    detect.finish();
    return 0;
}

// Lets the reader go one pass at a time (it is held after channel 1, in channel
// 2's callback) and gives channel 1 the value 100 * n after its n-th reading, so
// that the average tells which readings were taken.
int detectWithSteppedReadingsInChild(const std::string& input)
{
    SetMinMax(0, 1023);
    const int watch = inotify_init1(IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, input.c_str(), IN_ACCESS) < 0)
        return 8;
    if (!holdTheReader(2))
        return 7;
    DetectThread detect;
    unsigned channelReadings = 0;
    while (!detect.done()) {
        // The reader reads channel 1 at most once a pass.
        alignas(inotify_event) char events[4096];
        if (read(watch, events, sizeof events) > 0)
            ++channelReadings;
        if (!writeTextFile(input, std::to_string(100 * channelReadings) + "\n") || !stepTheReader())
            return 9;
    }
    releaseTheReader(2);
    close(watch);
    detect.finish();
    return 0;
}

std::atomic<int> lastReading{-1};
std::atomic<int> readings{0};
// When the reader delivered the last reading, taken in the reader's thread.
std::atomic<std::chrono::steady_clock::time_point> lastReadingAt{};
void onReading(uint32_t userValue, uint16_t reading)
{
    if (userValue == 44) {
        lastReadingAt = std::chrono::steady_clock::now();
        lastReading = reading;
        ++readings;
    }
}

bool waitForReading(int value)
{
    return waitFor([&] { return lastReading.load() == value; }, 10000);
}

// Returns once the reader has gone to sleep `passes` times since the call: the
// pass that ran at the call (and any before it) is over.
bool waitForReaderSleeps(int passes)
{
    const long asleep = threadSleeps("adc-reader");
    return asleep >= 0 && waitFor([&] { return threadSleeps("adc-reader") >= asleep + passes; }, 10000);
}

}  // namespace

// Children first: the module state (and the reader task) is per process.
TEST_CASE("the hardware revision from the divider on channel 1")
{
    struct Case {
        unsigned raw;
        const char* expected;
    };
    const Case cases[] = {
        {511, "result 1 23 0.23\n"},
        {1023, "result 1 47 0.47\n"},
        {0, "result 1 0 0.00\n"},
        {2000, "result 0 0 NOT DEF.\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.raw);
        TestRoot root;
        REQUIRE(standinSetAdc(root.dir(), 1, c.raw));
        std::string output;
        CHECK(runInChild(detectInChild, &output) == 0);
        CHECK(output == "hw ver. raw: " + std::to_string(c.raw) + "\n" + c.expected);
    }
}

TEST_CASE("the hardware revision waits for readings of channel 1 taken after it was configured")
{
    TestRoot root;
    REQUIRE(standinSetAdc(root.dir(), 1, 1023));
    std::string output;
    // The reader comes a second late: every sample is still one it reads then.
    CHECK(runInChild([] { return detectWithLateReaderInChild(1000); }, &output) == 0);
    CHECK(output == "hw ver. raw: 1023\nresult 1 47\n");
    // A reader that never comes: no revision, rather than one told from no reading.
    output.clear();
    CHECK(runInChild([] { return detectWithLateReaderInChild(60000); }, &output) == 0);
    CHECK(output.find("hw ver. raw") == std::string::npos);
    CHECK(output.find("result 0 0\n") != std::string::npos);
}

TEST_CASE("the hardware revision averages ten readings of channel 1, each a new one")
{
    TestRoot root;
    const std::string input = standinAdcInputPath(root.dir(), 1);
    std::string output;
    CHECK(runInChild([&] { return detectWithSteppedReadingsInChild(input); }, &output) == 0);
    // The first reading (0) is left out; then 100, 200, ... 1000.
    CHECK(output == "hw ver. raw: 550\nresult 1 25\n");
}

TEST_CASE("the revision table")
{
    struct Case {
        uint32_t raw;
        int found;
        uint32_t revision;
    };
    const Case cases[] = {
        {0, 1, 0},    {6, 1, 0},     {7, 1, 1},     {226, 1, 12},  {227, 1, 13},  {511, 1, 23},   {512, 1, 24},
        {968, 1, 42}, {1016, 1, 46}, {1017, 1, 47}, {1023, 1, 47}, {1024, 0, 77}, {65535, 0, 77},
    };
    for (const Case& c : cases) {
        CAPTURE(c.raw);
        uint32_t revision = 77;
        CHECK(hwRevisionLookup(c.raw, &revision) == c.found);
        CHECK(revision == c.revision);
    }
}

TEST_CASE("use before SetMinMax and missing files end the program")
{
    TestRoot root;
    std::string output;
    CHECK(runInChild([] { return adc128sConfig(0, 100, nullptr, 0); }, &output) == 1);
    CHECK(output.find("Validate failed: adc128sConfig()") == 0);

    REQUIRE(unlink((root.dir() + "/sys/class/hwmon/hwmon1/device/in5_input").c_str()) == 0);
    output.clear();
    CHECK(runInChild(
              [] {
                  SetMinMax(0, 1023);
                  adc128sConfig(5, 10, nullptr, 0);
                  // The reader ends the process when it first opens the missing channel;
                  // the limit only keeps a reader that goes on from hanging.
                  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                  while (std::chrono::steady_clock::now() < limit)
                      usleep(10000);
                  return 0;
              },
              &output) == 1);
    CHECK(output.find("OpenAdcChannel") != std::string::npos);

    REQUIRE(unlink((root.dir() + "/sys/class/hwmon/hwmon1/device/in_max").c_str()) == 0);
    REQUIRE(mkdir((root.dir() + "/sys/class/hwmon/hwmon1/device/in_max").c_str(), 0755) == 0);
    output.clear();
    CHECK(runInChild([] { return SetMinMax(0, 1023) + 10; }, &output) == 1);
    CHECK(output.find("/sys/class/hwmon/hwmon1/device/in_max") != std::string::npos);
}

TEST_CASE("channels are read at their period and report each new reading")
{
    TestRoot root;
    const std::string dir = root.dir();
    REQUIRE(writeTextFile(dir + "/sys/class/hwmon/hwmon1/device/in_max", "0"));
    CHECK(SetMinMax(0, 1023) == 1);
    CHECK(readTextFile(dir + "/sys/class/hwmon/hwmon1/device/in_max") == "1023");

    uint16_t value = 77;
    CHECK(adc128sRead(2, &value) == 1);  // the first read reports, even for 0
    CHECK(value == 0);
    CHECK(adc128sRead(2, &value) == 0);

    REQUIRE(standinSetAdc(dir, 4, 300));
    REQUIRE(adc128sConfig(4, 50, onReading, 44) == 1);
    CHECK(waitForReading(300));
    CHECK(adc128sRead(4, &value) == 1);
    CHECK(value == 300);
    CHECK(adc128sRead(4, &value) == 0);
    REQUIRE(standinSetAdc(dir, 4, 70000));  // cut to 16 bits
    CHECK(waitForReading(70000 & 0xFFFF));
    CHECK(adc128sRead(4, &value) == 1);
    CHECK(value == (70000 & 0xFFFF));

    // period 0 stops the channel
    REQUIRE(adc128sConfig(4, 0, onReading, 44) == 1);
    REQUIRE(waitForReaderSleeps(1));
    const int before = readings.load();
    REQUIRE(standinSetAdc(dir, 4, 12));
    usleep(300000);  // something that must not happen: six periods for a reading
    CHECK(readings.load() == before);
    CHECK(lastReading.load() != 12);

    for (const int channel : {8, -1, 100, -2147483647 - 1}) {
        CAPTURE(channel);
        value = 1234;
        CHECK(adc128sConfig(channel, 50, onReading, 44) == 0);
        CHECK(adc128sRead(channel, &value) == 0);
        CHECK(value == 1234);
    }
}

TEST_CASE("a new reading is one the reader took after the configuration, reported once")
{
    TestRoot root;
    REQUIRE(SetMinMax(0, 1023) == 1);
    uint16_t value = 77;
    CHECK(adc128sReadNew(4, &value) == 0);  // nothing read since SetMinMax
    CHECK(value == 0);
    REQUIRE(standinSetAdc(root.dir(), 4, 300));
    REQUIRE(adc128sConfig(4, 50, onReading, 44) == 1);
    REQUIRE(waitForReading(300));
    // Held, the reader takes no reading while the checks below look.
    REQUIRE(holdTheReader(0));
    // A new configuration: the reading from before it is not new.
    REQUIRE(standinSetAdc(root.dir(), 4, 301));
    REQUIRE(adc128sConfig(4, 50, onReading, 44) == 1);
    CHECK(adc128sReadNew(4, &value) == 0);
    CHECK(value == 300);
    releaseTheReader(0);
    REQUIRE(waitForReading(301));
    REQUIRE(holdTheReader(0));
    CHECK(adc128sReadNew(4, &value) == 1);
    CHECK(value == 301);
    CHECK(adc128sReadNew(4, &value) == 0);
    CHECK(value == 301);
    CHECK(adc128sRead(4, &value) == 1);  // the change report is kept apart
    releaseTheReader(0);
    for (const int channel : {8, -1}) {
        value = 1234;
        CHECK(adc128sReadNew(channel, &value) == 0);
        CHECK(value == 1234);
    }
    REQUIRE(adc128sConfig(4, 0, nullptr, 0) == 1);
}

TEST_CASE("a channel configured while the reader sleeps is read at its first due time")
{
    TestRoot root;
    REQUIRE(SetMinMax(0, 1023) == 1);  // every channel off: the reader sleeps its full second
    // The second sleep from now was planned in a pass after SetMinMax.
    REQUIRE(waitForReaderSleeps(2));
    REQUIRE(standinSetAdc(root.dir(), 6, 611));
    lastReading = -1;
    const auto start = std::chrono::steady_clock::now();
    REQUIRE(adc128sConfig(6, 50, onReading, 44) == 1);
    REQUIRE(waitForReading(611));
    // The point of the case is real time: read after its 50 ms, not at the end
    // of the reader's second. Timed in the reader's (real-time) thread.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(lastReadingAt.load() - start);
    CHECK(took.count() < 500);
    REQUIRE(adc128sConfig(6, 0, nullptr, 0) == 1);
}

TEST_CASE("a channel that keeps failing to read does not keep the reader busy")
{
    TestRoot root;
    const std::string path = root.dir() + "/sys/class/hwmon/hwmon1/device/in3_input";
    REQUIRE(unlink(path.c_str()) == 0);
    REQUIRE(mkdir(path.c_str(), 0755) == 0);  // opens, but every read fails
    REQUIRE(SetMinMax(0, 1023) == 1);
    REQUIRE(adc128sConfig(3, 1, onReading, 3) == 1);
    // Something that must not happen: the reader taking half the time of a
    // processor. A try every millisecond is its work, however long the wait
    // lasts, so the share is taken of the time that actually passed.
    const auto startTime = std::chrono::steady_clock::now();
    const double start = processCpuSeconds();
    usleep(500000);
    const double used = processCpuSeconds() - start;
    const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    CAPTURE(used);
    CAPTURE(passed);
    CHECK(used < 0.5 * passed);
    uint16_t value = 0;
    adc128sRead(3, &value);
    CHECK(value == 0);
    REQUIRE(adc128sConfig(3, 0, nullptr, 0) == 1);
}
