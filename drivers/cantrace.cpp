/*
 * Writes each CAN frame to the debug serial port, either as a checksummed binary record or as a
 * text line. When the port refuses a write, that format stops tracing and only counts frames by
 * direction. Once the port's transmit backlog has fallen far enough, it sends a skip report and
 * resumes tracing. Both formats hold one shared mutex across the whole skip check and write, so
 * records from different threads never interleave.
 */
#include "cantrace.h"

#include "checksum.h"
#include "clock.h"
#include "comport.h"
#include "debugcon.h"
#include "threadfunc.h"

#include <cstdio>

namespace {

// Skipping state of one trace.
struct TraceSkip {
    // Non-zero from a refused write until a skip report has been written; while set, mayTrace
    // counts frames instead of letting them through.
    uint32_t skipping = 0;
    // Frames dropped while skipping, by direction; these go into the skip report and are reset to
    // zero once it is sent.
    uint16_t txSkipped = 0;
    uint16_t rxSkipped = 0;
    // Transmit backlog in bytes at or below which skipping may end.
    uint16_t threshold = 0;
};

// Each format keeps its own skip state; both are only touched with traceMutex() held.
TraceSkip gBinary;
TraceSkip gText;

// Frame hooks run on the receive thread and on every sending thread.
// Never destroyed: the core's threads use it up to the program's last instruction,
// exit handlers included.
threadfunc::mutex& traceMutex()
{
    static threadfunc::mutex& lock = *new threadfunc::mutex;
    return lock;
}

// Example: 100 bytes pending with a margin of 30 gives a threshold of 70, so tracing resumes after
// 30 bytes have drained; a backlog at or below the margin gives 0, which waits for an empty queue.
void startSkipping(TraceSkip& skip, uint32_t port, uint32_t margin)
{
    const uint32_t pending = comportTxPending(port);
    skip.skipping = 1;
    skip.threshold = static_cast<uint16_t>(pending > margin ? pending - margin : 0);
}

// While skipping: counts the frame and decides whether it may be traced now;
// sendReport sends the skip record or line.
template <typename SendReport>
bool mayTrace(TraceSkip& skip, uint32_t port, uint32_t transmitted, SendReport sendReport)
{
    if (!skip.skipping)
        return true;
    if (transmitted)
        ++skip.txSkipped;
    else
        ++skip.rxSkipped;
    // Tracing stays off until the backlog falls to the threshold, and also when the report cannot
    // be written, so the counts are kept for the next try.
    if (comportTxPending(port) > skip.threshold)
        return false;
    if (!sendReport())
        return false;
    skip.skipping = 0;
    skip.txSkipped = 0;
    skip.rxSkipped = 0;
    return true;
}

// Layout: two fixed bytes, a length byte counting the bytes after it up to the checksum, time in
// ms low byte first, a flags byte (data length, 0x10 extended id, 0x20 transmitted), the id low
// byte first in 2 or 4 bytes, the data, then checksum8 over all before it. Example: a standard
// frame with 8 data bytes has length byte 15 and 19 bytes in all; the longest, extended with 8
// bytes, takes 21 of the caller's 24.
size_t buildBinary(const CanFrame& frame, uint32_t transmitted, uint32_t now, uint8_t* out)
{
    const uint8_t n = frame.dlc <= 8 ? frame.dlc : 8;
    size_t pos = 0;
    out[pos++] = 0x02;
    out[pos++] = 0x03;
    out[pos++] = static_cast<uint8_t>((frame.extended ? 9 : 7) + n);
    for (int i = 0; i < 4; ++i)
        out[pos++] = static_cast<uint8_t>(now >> (8 * i));
    out[pos++] = static_cast<uint8_t>(n | (frame.extended ? 0x10 : 0) | (transmitted ? 0x20 : 0));
    const int idBytes = frame.extended ? 4 : 2;
    for (int i = 0; i < idBytes; ++i)
        out[pos++] = static_cast<uint8_t>(frame.id >> (8 * i));
    for (uint8_t i = 0; i < n; ++i)
        out[pos++] = frame.data[i];
    out[pos] = checksum8(out, pos);
    return pos + 1;
}

}  // namespace

void debugCanTraceBinary(const CanFrame* frame, uint32_t transmitted, uint32_t)
{
    if (frame == nullptr)
        return;
    const uint32_t port = debugGetPort();
    threadfunc::mutex& lock = traceMutex();
    lock.lock();
    auto sendSkipRecord = [port]() {
        // Skip record: three fixed bytes, the receive then transmit skip counts low byte first,
        // and a checksum over the first seven bytes.
        uint8_t record[8] = {0x02,
                             0x04,
                             0x04,
                             static_cast<uint8_t>(gBinary.rxSkipped),
                             static_cast<uint8_t>(gBinary.rxSkipped >> 8),
                             static_cast<uint8_t>(gBinary.txSkipped),
                             static_cast<uint8_t>(gBinary.txSkipped >> 8),
                             0};
        record[7] = checksum8(record, 7);
        return comportWrite(port, record, sizeof record) != 0;
    };
    if (mayTrace(gBinary, port, transmitted, sendSkipRecord)) {
        uint8_t record[24];
        // On a refused write the frame is lost and skipping starts with a 30-byte margin.
        const size_t length = buildBinary(*frame, transmitted, clockGetMs(), record);
        if (!comportWrite(port, record, static_cast<uint16_t>(length)))
            startSkipping(gBinary, port, 30);
    }
    lock.unlock();
}

void debugCanTraceText(const CanFrame* frame, uint32_t transmitted, uint32_t)
{
    if (frame == nullptr)
        return;
    const uint32_t port = debugGetPort();
    const uint32_t now = clockGetMs();
    threadfunc::mutex& lock = traceMutex();
    lock.lock();
    auto sendSkipLine = [port, now]() {
        return comportPrintf(port, 0, "%8lu Frames skipped: Rx: %u, Tx: %u\n", static_cast<unsigned long>(now),
                             gText.rxSkipped, gText.txSkipped) != 0;
    };
    if (mayTrace(gText, port, transmitted, sendSkipLine)) {
        // Longest line: 20 characters of time, direction and id, 3 per data byte (24 for 8) and
        // the newline, 45 in all, inside 64.
        char line[64];
        int length = std::snprintf(line, sizeof line, "%8lu %s %8lX", static_cast<unsigned long>(now),
                                   transmitted ? "Tx" : "Rx", static_cast<unsigned long>(frame->id));
        const uint8_t n = frame->dlc <= 8 ? frame->dlc : 8;
        for (uint8_t i = 0; i < n; ++i)
            length += std::snprintf(line + length, sizeof line - length, " %02X", frame->data[i]);
        length += std::snprintf(line + length, sizeof line - length, "\n");
        // The text format waits for 150 bytes to drain before tracing resumes.
        if (!comportWrite(port, reinterpret_cast<const uint8_t*>(line), static_cast<uint16_t>(length)))
            startSkipping(gText, port, 150);
    }
    lock.unlock();
}
