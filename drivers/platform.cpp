/*
 * Brings the platform up and runs its part of each main cycle. Every start-up step that can fail,
 * and the clock the update times itself with, is reached through the replaceable gSteps table.
 * platformInit runs the steps in a fixed order, and each later failure overwrites the result; it
 * hands that result through startStore and startCan, which may replace it. The version check's
 * answer is kept in gVersionRecord, so the next platformUpdate writes the version defaults once
 * and then clears the flag. platformUpdate stamps the clock around each step and logs the split
 * only when the whole call exceeds kSlowUpdateMs.
 */
#include "platform.h"

#include "cdebug.h"
#include "clock.h"
#include "comlinux.h"
#include "conout.h"
#include "datastore.h"
#include "debugcon.h"
#include "dsvctrl.h"
#include "eventqueue.h"
#include "filestore.h"
#include "kernel.h"
#include "mempool.h"
#include "pulsinput.h"
#include "socketcan.h"

#include <cstdio>

namespace {

constexpr uint32_t kHandlePoolSize = 0x40000;
constexpr uint32_t kHandlePoolBoundary = 16384;
constexpr uint32_t kPointerPoolSize = 0xB4000;
constexpr uint32_t kPointerPoolBoundary = 0;

// Codes handed to comportOpen for line rate and framing: port 0 opens at the first rate and port 2
// at the second, both with the same framing.
constexpr uint32_t kComRate115200 = 7;
constexpr uint32_t kComRate9600 = 3;
constexpr uint32_t kComDataBits8 = 3;
constexpr uint32_t kComParityNone = 2;
constexpr uint32_t kComStopBits1 = 0;
constexpr uint16_t kComReceiveSize = 1000;
constexpr uint16_t kComTransmitSize = 8000;

constexpr uint32_t kDatastoreOwner = 2;
constexpr uint32_t kStoreBackend = 1;
// Requested for channel 0; socketcan queues frames itself, so no ring is made.
constexpr uint16_t kCanRingSlots = 500;
constexpr uint32_t kSlowUpdateMs = 20;

// Static, 16-byte aligned backing for the two pools handed to poolInit and heapInit; their sizes
// are fixed at build time by the constants above.
alignas(16) uint8_t gHandlePool[kHandlePoolSize];
alignas(16) uint8_t gPointerPool[kPointerPoolSize];

// Starts as the real operations. platformSetSteps replaces the whole table and affects only steps
// run after it, so a test sets it before platformInit or platformUpdate.
PlatformSteps gSteps = platformDefaultSteps();

// Set by the version check when the store was migrated: the first update then
// records the new version items.
uint8_t gVersionRecord = 0;

// The file store and the parameter store come up whatever happened to the
// serial ports: without them every parameter of the console would be lost.
// A failure inside this chain skips only what depends on the failed step.
uint32_t startStore(uint32_t result)
{
    // A file-store failure is remembered, but the data store is still started; only the backend
    // registration and image load, which need the file store, are skipped. Example: the file store
    // fails and the data store succeeds, giving PLATFORM_ERROR_FILESTORE; if the data store fails
    // too, PLATFORM_ERROR_DATASTORE is returned instead.
    const bool fileStore = gSteps.filestoreCreate() != 0;
    if (!fileStore)
        result = PLATFORM_ERROR_FILESTORE;
    // Unlike the other steps here, datastoreInit reports failure with a nonzero value.
    if (gSteps.datastoreInit(kDatastoreOwner) != 0)
        return PLATFORM_ERROR_DATASTORE;
    if (!fileStore)
        return result;
    if (gSteps.registerNvBackend(kStoreBackend, filestoreRead, filestoreWrite, 0) == 0)
        return PLATFORM_ERROR_NV_BACKEND;
    // An exception while loading the image leaves the result unchanged: it is logged and the store
    // is flagged as running for the very first time.
    try {
        const uint32_t loaded = gSteps.nvmemInit();
        // Any answer other than these two marks the image as failed, but start-up goes on.
        if (loaded != DS_NV_LOADED && loaded != DS_NV_INITIALISED)
            result = PLATFORM_ERROR_NVMEM;
    } catch (...) {
        CDEBUG_LOG(CDebugLevel::CRI, "cDefault", "something is wrong with the memory, reset the whole datastore!");
        datastoreSetRunningForTheVeryFirstTimeTrue();
    }
    return result;
}

// Each failure returns at once with its own code, replacing the incoming result; on success the
// incoming result passes through unchanged.
uint32_t startCan(uint32_t result)
{
    if (gSteps.canioInit(1) == 0)
        return PLATFORM_ERROR_CAN_TABLE;
    if (gSteps.canioInitChannel(0, socketCANdriver, 0, kCanRingSlots) == 0)
        return PLATFORM_ERROR_CAN_CHANNEL;
    CanPollFunction unusedPoll = nullptr;
    if (gSteps.canioGetPollFunction(0, &unusedPoll) == 0)
        return PLATFORM_ERROR_CAN_CHANNEL;
    return result;
}

}  // namespace

PlatformSteps platformDefaultSteps()
{
    PlatformSteps steps;
    steps.poolInit = memInit;
    steps.heapInit = heapInit;
    steps.comportInit = comportInit;
    steps.comportRegister = comportRegister;
    steps.filestoreCreate = filestoreCreate;
    steps.datastoreInit = datastoreInit;
    steps.registerNvBackend = datastoreRegisterNvBackend;
    steps.nvmemInit = datastoreNvmemInit;
    steps.canioInit = canioInit;
    steps.canioInitChannel = canioInitChannel;
    steps.canioGetPollFunction = canioGetPollFunction;
    steps.clockGetMs = clockGetMs;
    return steps;
}

void platformSetSteps(const PlatformSteps& steps)
{
    gSteps = steps;
}

uint32_t platformInit()
{
    // The result keeps only the last failure, so a pool failure below is replaced by any later
    // one.
    uint32_t result = NO_PLATFORM_ERROR;
    CDEBUG_LOG(CDebugLevel::DEB, "cInit", "Started");
    kernelInit();
    if (gSteps.poolInit(gHandlePool, kHandlePoolSize, kHandlePoolBoundary) == 0)
        result = PLATFORM_ERROR_MEMORY_POOL;
    if (gSteps.heapInit(gPointerPool, kPointerPoolSize, kPointerPoolBoundary) == 0)
        result = PLATFORM_ERROR_MEMORY_POOL;

    // The critical section is held from the clock start through the event registry and is left on
    // every path, since no step in between returns early.
    kernelCriticalSectionEnter();
    clockStart();
    pulsInit();

    if (gSteps.comportInit() == 0)
        result = PLATFORM_ERROR_COM_TABLE;
    // Port 0 is registered only when nothing has failed so far, a pool failure included;
    // comselectInit runs either way.
    if (result == NO_PLATFORM_ERROR) {
        if (gSteps.comportRegister(0, conoutDriver, kComReceiveSize, kComTransmitSize, nullptr, nullptr, 0) == 0)
            result = PLATFORM_ERROR_COM_PORT0;
        else
            comportOpen(0, kComRate115200, kComDataBits8, kComParityNone, kComStopBits1);
    }
    comselectInit(0);
    // Port 2 also needs a clean result, so it is skipped when port 0 or any earlier step failed.
    if (result == NO_PLATFORM_ERROR) {
        if (gSteps.comportRegister(2, comLinuxDriver, kComReceiveSize, kComTransmitSize, nullptr, nullptr, 2) == 0) {
            std::fputs("failed to open COM3\n", stdout);
            std::fflush(stdout);
            result = PLATFORM_ERROR_COM_PORT2;
        } else {
            comportOpen(2, kComRate9600, kComDataBits8, kComParityNone, kComStopBits1);
        }
    }

    // Store, version check and CAN run whatever happened to the ports; the version check runs only
    // after the store has been started.
    result = startStore(result);
    gVersionRecord = static_cast<uint8_t>(dsvctrlCheckVersion());
    result = startCan(result);
    eventRegistryInit();
    kernelCriticalSectionLeave();

    CDEBUG_LOG(CDebugLevel::DEB, "cInit", "End");
    return result;
}

uint32_t platformUpdate()
{
    // Clock stamps between the steps; unsigned differences stay right across a wrap of the
    // millisecond clock.
    const uint32_t t0 = gSteps.clockGetMs();
    datastoreRefreshDue();
    const uint32_t t1 = gSteps.clockGetMs();
    datastoreNvWriteDirty(1);
    const uint32_t t2 = gSteps.clockGetMs();
    filestoreFlush();
    const uint32_t t3 = gSteps.clockGetMs();

    // The flag is read before dsvctrlSetDefaults and cleared after it, so the defaults are written
    // on one update only; t4 stays equal to t3 when nothing was recorded.
    const bool recordVersion = gVersionRecord != 0;
    uint32_t t4 = t3;
    if (recordVersion) {
        CDEBUG_LOG_TEXT(CDebugLevel::DEB, "cInitFile", std::string());
        dsvctrlSetDefaults();
        t4 = gSteps.clockGetMs();
        gVersionRecord = 0;
    }
    debugConsoleService(t4);

    const uint32_t t5 = gSteps.clockGetMs();
    // Example: t0 = 5000 and t5 = 5021 give 21 ms, which is over 20, so the line is logged: start
    // time, the three step times, the version-record time (0 when none) and the rest, console
    // included.
    if (t5 - t0 <= kSlowUpdateMs)
        return 0;
    const unsigned long versionMs = recordVersion ? t4 - t3 : 0;
    const unsigned long restMs = recordVersion ? t5 - t4 : t5 - t3;
    CDEBUG_LOG(CDebugLevel::DEB, "cInit", "2,%lu,%lu,%lu,%lu,%lu,%lu", static_cast<unsigned long>(t0),
               static_cast<unsigned long>(t1 - t0), static_cast<unsigned long>(t2 - t1),
               static_cast<unsigned long>(t3 - t2), versionMs, restMs);
    return 0;
}
