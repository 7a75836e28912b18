/*
 * Keeps a CAN exchange with a peer alive and stores a section-switch setting in a small text file.
 * datalogCanStart creates a value lock, a mailbox, two alarms that post into it and a task that
 * waits on the mailbox. datalogCanReceive treats each answer frame as proof of life: it restarts
 * the supervision alarm and, after a loss, the send ticks. On each tick the task sends the value
 * last stored by datalogCanSetValue, but only while gLost is 0; a supervision timeout marks the
 * link lost and posts an event. The switch-file part reads or creates the file once in
 * sectionSwitchFileInit, which sectionSwitchFileWrite needs to have run first.
 */
#include "datalogcan.h"

#include "cdebug.h"
#include "cfilefunc.h"
#include "datastore.h"
#include "dsvalue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "filedesc.h"
#include "filefunc.h"
#include "kernel.h"
#include "threadfunc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kOwner = 2;
constexpr int kTaskPriority = 20;
constexpr int kMailboxDepth = 20;
constexpr int kMsgSupervision = 0;
constexpr int kMsgSendTick = 1;
constexpr size_t kMaxNumberChars = 11;
constexpr size_t kMaxFileBytes = 64;

KernelHandle gValueLock = nullptr;
KernelHandle gMailbox = nullptr;
KernelHandle gSendAlarm = nullptr;
KernelHandle gSupervisionAlarm = nullptr;
uint32_t gValue = 0;
std::atomic<uint32_t> gChannel{0};
// Starts at 1 so nothing is sent before a first answer frame arrives; the task and the receive
// path both read it, hence atomic.
std::atomic<uint32_t> gLost{1};
// Guards the one-time creation in datalogCanStart and keeps datalogCanReceive from starting alarms
// that do not exist yet.
bool gStarted = false;

uint32_t readValue()
{
    kernelSemaphoreWait(&gValueLock);
    const uint32_t value = gValue;
    kernelSemaphoreSignal(&gValueLock);
    return value;
}

// Payload byte 0 is a fixed marker and bytes 1 to 4 carry the value, most significant first:
// 0x01020304 goes out as 01 02 03 04. The value is read under the lock, so it is never half
// written.
void sendFlowFrame()
{
    const uint32_t value = readValue();
    CanFrame frame = {};
    frame.id = DATALOG_CAN_TX_ID;
    frame.extended = 1;
    frame.dlc = 5;
    frame.data[0] = DATALOG_CAN_TX_FIRST_BYTE;
    frame.data[1] = static_cast<uint8_t>(value >> 24);
    frame.data[2] = static_cast<uint8_t>(value >> 16);
    frame.data[3] = static_cast<uint8_t>(value >> 8);
    frame.data[4] = static_cast<uint8_t>(value);
    canioTransmitFrame(gChannel.load(), &frame);
}

// The alarms created in datalogCanStart post the message number given to kernelAlarmStart into
// gMailbox, so kMsgSupervision arrives only when no answer came within DATALOG_CAN_SUPERVISION_MS.
void datalogCanTask(uint32_t)
{
    threadfunc::setThreadName("can-flowmsg");
    for (;;) {
        const int message = kernelMailboxWait(&gMailbox);
        if (message == kMsgSupervision) {
            gLost.store(1);
            eventPost(kOwner, EV_PULSANO_CAN_LOST, 0);
        } else if (message == kMsgSendTick) {
            if (gLost.load() == 0)
                sendFlowFrame();
            // The tick re-arms itself whether or not a frame went out, so ticks keep running
            // through a loss and frames resume at the first tick after gLost returns to 0.
            kernelAlarmStart(&gSendAlarm, DATALOG_CAN_SEND_MS, kMsgSendTick);
        }
    }
}

}  // namespace

// Every call takes the new channel and marks the link lost, so the next answer posts
// EV_PULSANO_CAN_CONNECTED again; only the first call creates the kernel objects and the task.
// Always returns 1.
uint32_t datalogCanStart(uint32_t channel)
{
    gChannel.store(channel);
    gLost.store(1);
    if (gStarted)
        return 1;
    gStarted = true;
    kernelSemaphoreCreate(&gValueLock, 1);
    kernelMailboxCreate(&gMailbox, kMailboxDepth);
    kernelAlarmCreate(&gSendAlarm, &gMailbox);
    kernelAlarmCreate(&gSupervisionAlarm, &gMailbox);
    kernelTaskCreate(kTaskPriority, datalogCanTask, 0, __FILE__, __LINE__);
    return 1;
}

uint32_t datalogCanReceive(const CanFrame* frame)
{
    // Returns 0 for a null frame or another id; any frame with DATALOG_CAN_RX_ID returns 1,
    // whether or not it is an answer.
    if (frame == nullptr || frame->id != DATALOG_CAN_RX_ID)
        return 0;
    if (frame->dlc >= 1 && frame->data[0] == DATALOG_CAN_ANSWER && gStarted) {
        // Each answer pushes the supervision timeout back, so the loss message is posted only
        // after DATALOG_CAN_SUPERVISION_MS without answers.
        kernelAlarmStart(&gSupervisionAlarm, DATALOG_CAN_SUPERVISION_MS, kMsgSupervision);
        // Only the first answer after a loss, including the very first one, starts the send ticks
        // and posts the connected event.
        if (gLost.load() != 0) {
            kernelAlarmStart(&gSendAlarm, DATALOG_CAN_SEND_MS, kMsgSendTick);
            eventPost(kOwner, EV_PULSANO_CAN_CONNECTED, 0);
            gLost.store(0);
        }
    }
    return 1;
}

// Uses the lock that datalogCanStart creates, so it expects that call to have happened first.
void datalogCanSetValue(uint32_t value)
{
    kernelSemaphoreWait(&gValueLock);
    gValue = value;
    kernelSemaphoreSignal(&gValueLock);
}

uint32_t datalogCanIsLost()
{
    return gLost.load();
}

// ---- Section-switch file ----

namespace {

std::string gSwitchFilePath;
bool gSwitchFileReady = false;

// Copies [begin, end) as a terminated number text and converts it; false when it is too long.
bool takeNumber(const char* begin, const char* end, uint32_t* value)
{
    // At most 11 characters plus the terminator fit in number. strtol gives 0 for an empty or
    // non-digit field, so "" and "x" both yield 0 and still return true.
    const size_t length = static_cast<size_t>(end - begin);
    if (length > kMaxNumberChars)
        return false;
    char number[kMaxNumberChars + 1];
    std::memcpy(number, begin, length);
    number[length] = '\0';
    *value = static_cast<uint32_t>(std::strtol(number, nullptr, 10));
    return true;
}

}  // namespace

// Expects "count;flag;" text: count is taken from before the first ';', flag from between it and
// the last ';'. "09;1;" gives 9 and 1; in "09;1;2;" the flag field is "1;2", where strtol stops at
// the ';' and gives 1. The outputs are written only on success, which returns 1; a single ';' or
// an over-long field returns 0.
uint32_t sectionSwitchParse(const char* text, uint32_t length, uint32_t* count, uint32_t* flag)
{
    const char* end = text + length;
    const char* first = static_cast<const char*>(std::memchr(text, ';', length));
    if (first == nullptr)
        return 0;
    const char* last = first;
    // Scans backwards from the end but never below first + 1, so an empty flag field, as in "5;;",
    // still finds a second ';' and parses as 0.
    for (const char* p = end; p > first + 1;) {
        --p;
        if (*p == ';') {
            last = p;
            break;
        }
    }
    if (last == first)
        return 0;
    uint32_t a = 0, b = 0;
    if (!takeNumber(text, first, &a) || !takeNumber(first + 1, last, &b))
        return 0;
    *count = a;
    *flag = b;
    return 1;
}

// Runs once. Later calls and a null path return 1 without doing anything, and a null path also
// leaves the file unready, so sectionSwitchFileWrite keeps failing. An existing file sets both
// datastore items from its text. A missing one is created from the configured items: count 9 and
// flag 0 are written as "09;0;".
uint32_t sectionSwitchFileInit(const char* path)
{
    if (gSwitchFileReady || path == nullptr)
        return 1;
    gSwitchFilePath = path;
    if (fileExists(gSwitchFilePath)) {
        // The zeroed buffer and a read limited to its size bound the text that gets parsed.
        char text[kMaxFileBytes] = {};
        const size_t length = fileReadAll(gSwitchFilePath, text, sizeof text);
        uint32_t count = 0, flag = 0;
        if (length > 0 && sectionSwitchParse(text, static_cast<uint32_t>(length), &count, &flag) == 1) {
            datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, static_cast<uint8_t>(count));
            datastoreSetBool(DS_HW_13_SECTIONS, static_cast<uint8_t>(flag));
        } else {
            // The count stays as the start-up validation left it, which may
            // not be the one the maker's page took (3 and 4 are reset to 9).
            CDEBUG_LOG(CDebugLevel::WAR, "cDefault", "%s: no \"count;flag;\" in it, %u physical section switches kept",
                       path, static_cast<unsigned>(dsValue(DS_PHYS_SECTION_SWITCHES)));
        }
    } else {
        const uint32_t count = dsValue(DS_PHYS_SECTION_SWITCHES_CFG);
        const uint32_t flag = dsValue(DS_HW_13_SECTIONS_CFG);
        CDEBUG_LOG(CDebugLevel::INF, "cDefault", "%s not found: made with the configured %u physical section switches",
                   path, static_cast<unsigned>(count));
        datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, static_cast<uint8_t>(count));
        datastoreSetBool(DS_HW_13_SECTIONS, static_cast<uint8_t>(flag));
        char text[32];
        const int length =
            std::snprintf(text, sizeof text, "%02d;%01d;", static_cast<int>(count), static_cast<int>(flag));
        const int fd = fileOpenWrite(gSwitchFilePath.c_str());
        if (fd >= 0) {
            fileWrite(fd, text, static_cast<size_t>(length));
            fileClose(fd);
        }
    }
    // Set even when the file could not be created, so later writes still try to open it.
    gSwitchFileReady = true;
    return 1;
}

// Returns 0 before sectionSwitchFileInit has run or when the file cannot be opened. Writes without
// padding, e.g. 13 and 1 as "13;1;", which sectionSwitchParse reads the same way as the padded
// form.
uint32_t sectionSwitchFileWrite(uint32_t count, uint32_t flag)
{
    if (!gSwitchFileReady)
        return 0;
    const int fd = fileOpenWrite(gSwitchFilePath.c_str());
    if (fd < 0)
        return 0;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d;%d;", static_cast<int>(count), static_cast<int>(flag));
    fileSeek(fd, 0);
    fileWrite(fd, text, static_cast<size_t>(length));
    fileFlush(fd);
    fileClose(fd);
    return 1;
}
