/*
 * Polls the channel files of an ADC on a background reader task and keeps each channel's last
 * reading for callers. SetMinMax must run first: it creates the semaphore that guards the channel
 * records, resets them, writes the maximum to in_max and starts the reader once, and adc128sConfig
 * ends the program if it is called earlier. adc128sConfig sets a channel's period and callback and
 * wakes the reader through a condition variable. The reader opens each file when the channel is
 * first due, reads it outside the lock, stores the value, then calls the callback with no lock
 * held. adc128sRead and adc128sReadNew hand out the stored value with two different ideas of new.
 */
#include "adc128s.h"

#include "cdebug.h"
#include "clock.h"
#include "kernel.h"
#include "sysroot.h"
#include "threadfunc.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Base directory of the channel files; every path built from it goes through sysrootPath before
// opening.
const char* const kHwmonDir = "/sys/class/hwmon/hwmon1/device/";
const int kChannels = 8;
// Upper bound on one sleep of the reader, so every configured channel is looked at again at least
// once a second.
const int32_t kMaxSleepMs = 1000;
// stdio and the callbacks need more than the kernel's default task stack.
const uint32_t kReaderStack = 65536;

// One channel's state, guarded by lock; the reader copies fields out under the lock and does file
// reads and callbacks outside it.
struct AdcChannel {
    // Poll interval in milliseconds; 0 makes the reader skip the channel.
    uint32_t period;
    // Compared with clockGetMs by signed difference, so the 32-bit clock may wrap: now 5 and
    // nextDue 0xFFFFFFF0 give 21, which counts as due.
    uint32_t nextDue;
    uint16_t value;
    // 65535 after SetMinMax, so the first adc128sRead reports a change for any stored value other
    // than 65535.
    uint16_t lastReported;
    // Counts configurations, so that a reading begun before one is not taken as new.
    uint32_t configuration;
    // A reading was taken since the configuration and the last adc128sReadNew.
    bool fresh;
    AdcCallback callback;
    uint32_t userValue;
    // Opened at the channel's first due read and kept open; only SetMinMax closes it.
    FILE* stream;
};

AdcChannel channels[kChannels];
// Created by the first SetMinMax; Locked needs it to exist.
KernelHandle lock = nullptr;
// Set once by SetMinMax; adc128sConfig and the read functions check it first.
std::atomic<bool> initialised{false};
bool logEnabled = true;

// The reader's sleep ends early when a channel is configured, so a channel set
// up while the reader sleeps its full second is read at its first due time.
// Never destroyed: the reader still waits on them while the program exits.
std::mutex& wakeLock = *new std::mutex;
std::condition_variable& wakeReader = *new std::condition_variable;
// Set by adc128sConfig under wakeLock and cleared after each sleep; because the wait tests it, a
// notify sent while the reader is reading still cuts its next sleep short.
bool configChanged = false;

// Returns after ms or as soon as configChanged is set, and clears the flag either way.
void sleepUntilDue(int32_t ms)
{
    std::unique_lock<std::mutex> guard(wakeLock);
    wakeReader.wait_for(guard, std::chrono::milliseconds(ms), [] { return configChanged; });
    configChanged = false;
}

struct Locked {
    Locked() { kernelSemaphoreWait(&lock); }
    ~Locked() { kernelSemaphoreSignal(&lock); }
};

bool validChannel(int channel)
{
    return channel >= 0 && channel < kChannels;
}

void logIllegal(int channel)
{
    if (logEnabled)
        CDEBUG_LOG(CDebugLevel::FAT, "cDefault", "adc128sConfig called with illegal ID %d", channel);
}

std::string channelPath(int channel)
{
    return sysrootPath(std::string(kHwmonDir) + "in" + std::to_string(channel) + "_input");
}

// Reads the channel's leading decimal number; false on a read error.
bool readChannel(FILE* stream, uint16_t* reading)
{
    char text[11];
    // Each poll rereads the same open stream from its start.
    if (fseek(stream, 0, SEEK_SET) != 0)
        return false;
    const size_t n = fread(text, 1, 10, stream);
    // Only a stream error fails; clearerr resets the flag so the next poll can try again.
    if (n == 0 && ferror(stream)) {
        clearerr(stream);
        return false;
    }
    // At most 10 bytes were read, leaving room for the terminator; strtoul stops at the first
    // non-digit and the cast keeps 16 bits, so "70000" is stored as 4464.
    text[n] = '\0';
    *reading = static_cast<uint16_t>(strtoul(text, nullptr, 10));
    return true;
}

}  // namespace

void adc128sSetLogEnabled(bool enabled)
{
    logEnabled = enabled;
}

int SetMinMax(uint32_t, uint32_t maximum)
{
    // The semaphore is made on the first call only.
    if (!lock)
        kernelSemaphoreCreate(&lock, 1);
    {
        Locked guard;
        for (AdcChannel& channel : channels) {
            if (channel.stream)
                fclose(channel.stream);
            // Saved because the next line zeroes the record, period and callback included, so the
            // reader leaves the channel alone until adc128sConfig.
            const uint32_t configuration = channel.configuration;
            channel = AdcChannel{};
            channel.lastReported = 65535;
            // A reading the reader has in hand is not new to the cleared channel.
            channel.configuration = configuration + 1;
        }
    }
    const std::string path = sysrootPath(std::string(kHwmonDir) + "in_max");
    FILE* file = fopen(path.c_str(), "w");
    if (!file) {
        if (logEnabled)
            CDEBUG_LOG(CDebugLevel::FAT, "cDefault", "Error open max. can't open %s", path.c_str());
        perror(path.c_str());
        // A missing in_max ends the process instead of returning 0.
        exit(1);
    }
    if (logEnabled)
        CDEBUG_LOG(CDebugLevel::DEB, "cInit", "max. ADC file open, file = %s", path.c_str());
    // Both a positive fprintf count and a clean fclose are needed, since buffered output may only
    // fail at close.
    const bool written = fprintf(file, "%u", maximum) > 0;
    const bool closed = fclose(file) == 0;
    // exchange starts the reader on the first call only; later calls just reset the records and
    // rewrite in_max.
    if (!initialised.exchange(true))
        kernelTaskCreateStack(90, adc128sReadLoop, 0, kReaderStack, __FILE__, __LINE__);
    return written && closed ? 1 : 0;
}

int adc128sConfig(int channel, uint32_t periodMs, AdcCallback callback, uint32_t userValue)
{
    if (!initialised.load()) {
        perror("Validate failed: adc128sConfig()");
        exit(1);
    }
    if (!validChannel(channel)) {
        logIllegal(channel);
        return 0;
    }
    {
        Locked guard;
        AdcChannel& record = channels[channel];
        record.period = periodMs;
        // The first read is one period after configuration, not at once.
        record.nextDue = clockGetMs() + periodMs;
        record.callback = callback;
        record.userValue = userValue;
        // A reading the reader began before this bump is stored but not marked fresh.
        ++record.configuration;
        record.fresh = false;
    }
    {
        // The flag is set under wakeLock so the reader cannot miss it between testing it and
        // starting to wait.
        std::lock_guard<std::mutex> guard(wakeLock);
        configChanged = true;
    }
    wakeReader.notify_one();
    return 1;
}

namespace {

// Hands out the channel's value; take(record) says what the read reports and
// marks the value as reported, under the channels' lock.
template <typename Take>
int readChannel(int channel, uint16_t* value, Take take)
{
    // Bad channel numbers are logged even before initialisation; before SetMinMax a valid channel
    // returns 0 and *value is left untouched.
    if (!validChannel(channel)) {
        logIllegal(channel);
        return 0;
    }
    if (!initialised.load())
        return 0;
    Locked guard;
    AdcChannel& record = channels[channel];
    *value = record.value;
    return take(record) ? 1 : 0;
}

}  // namespace

int adc128sRead(int channel, uint16_t* value)
{
    // With a stored 512, two calls give 1 then 0; once the reader stores 513 the next call gives
    // 1.
    return readChannel(channel, value, [](AdcChannel& record) {
        const bool changed = record.value != record.lastReported;
        record.lastReported = record.value;
        return changed;
    });
}

int adc128sReadNew(int channel, uint16_t* value)
{
    // Clearing fresh here means only the first adc128sReadNew after a reading returns 1.
    return readChannel(channel, value, [](AdcChannel& record) {
        const bool fresh = record.fresh;
        record.fresh = false;
        return fresh;
    });
}

FILE* OpenAdcChannel(int channel)
{
    const std::string path = channelPath(channel);
    FILE* stream = fopen(path.c_str(), "r");
    if (!stream) {
        if (logEnabled)
            CDEBUG_LOG(CDebugLevel::CRI, "cDefault", "can't open %s", path.c_str());
        perror("OpenAdcChannel");
        exit(1);
    }
    return stream;
}

void adc128sReadLoop(uint32_t)
{
    threadfunc::setThreadName("adc-reader");
    for (;;) {
        // One timestamp for the whole pass, so every due test in it uses the same now.
        const uint32_t now = clockGetMs();
        // Starts at the one-second cap and drops to the earliest nextDue of the configured
        // channels.
        uint32_t wake = now + kMaxSleepMs;
        for (int ch = 0; ch < kChannels; ++ch) {
            uint32_t period, nextDue, configuration;
            FILE* stream;
            {
                Locked guard;
                period = channels[ch].period;
                nextDue = channels[ch].nextDue;
                // Snapshot taken before the read; if adc128sConfig or SetMinMax bumps it during
                // the read, the value is stored but fresh stays false.
                configuration = channels[ch].configuration;
                if (period && static_cast<int32_t>(now - nextDue) >= 0 && !channels[ch].stream)
                    channels[ch].stream = OpenAdcChannel(ch);
                stream = channels[ch].stream;
            }
            if (!period)
                continue;
            if (static_cast<int32_t>(now - nextDue) >= 0) {
                uint16_t reading = 0;
                // The file read runs outside the lock, so slow I/O does not hold up the read
                // functions or configuration.
                const bool read = readChannel(stream, &reading);
                AdcCallback callback;
                uint32_t userValue;
                {
                    Locked guard;
                    // A failed read still waits a period before the next try.
                    nextDue = now + period;
                    channels[ch].nextDue = nextDue;
                    if (read) {
                        channels[ch].value = reading;
                        channels[ch].fresh = channels[ch].configuration == configuration;
                    }
                    callback = channels[ch].callback;
                    userValue = channels[ch].userValue;
                }
                // Runs on the reader task with no lock held and gets this pass's reading.
                if (read && callback)
                    callback(userValue, reading);
            }
            // With wake now+1000 and nextDue now+200, wake becomes now+200.
            if (static_cast<int32_t>(nextDue - wake) < 0)
                wake = nextDue;
        }
        // Time spent reading is taken off; the clamp to 1..1000 ms makes an overdue channel still
        // yield 1 ms.
        int32_t sleepMs = static_cast<int32_t>(wake - clockGetMs());
        if (sleepMs < 1)
            sleepMs = 1;
        if (sleepMs > kMaxSleepMs)
            sleepMs = kMaxSleepMs;
        sleepUntilDue(sleepMs);
    }
}
