/*
 * Answers the first two phases of a command exchange from a handler's table of commands and
 * payload lengths, and reads or writes little-endian payload fields. A handler calls benchClaim
 * first. Only when it gets BENCH_EXECUTE does it read the payload with benchPayload8/16/32, by
 * then the length has been checked against the table.
 */
#include "benchcommand.h"

BenchClaim benchClaim(const BenchRequest& request, BenchReply* reply, const BenchCommandLength* table, size_t count)
{
    const BenchCommandLength* entry = nullptr;
    // The first matching entry wins, so if a command appears twice in the table, its first length
    // is the one checked.
    for (size_t i = 0; i < count && !entry; ++i) {
        if (table[i].command == request.command)
            entry = &table[i];
    }
    if (!entry)
        return BENCH_NOT_OURS;
    switch (request.phase) {
    case BENCH_PHASE_CHECK_COMMAND:
        reply->status = BENCH_REPLY_COMMAND_ACCEPTED;
        return BENCH_CHECKED;
    case BENCH_PHASE_CHECK_LENGTH:
        // Refused is written first and replaced only on an exact match: an entry of length 2 with
        // a request of length 3 stays refused.
        reply->status = BENCH_REPLY_LENGTH_REFUSED;
        if (request.length == entry->length)
            reply->status = BENCH_REPLY_LENGTH_ACCEPTED;
        return BENCH_CHECKED;
    // Any phase value other than the two checks returns BENCH_EXECUTE and leaves the reply
    // untouched.
    default:
        return BENCH_EXECUTE;
    }
}

uint8_t benchPayload8(const BenchRequest& request, size_t at)
{
    // Payload byte `at` is frame byte 3 + at, so at 0 reads frame[3].
    return request.frame[3 + at];
}

uint16_t benchPayload16(const BenchRequest& request, size_t at)
{
    // The low byte comes first: payload bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(benchPayload8(request, at) | (benchPayload8(request, at + 1) << 8));
}

uint32_t benchPayload32(const BenchRequest& request, size_t at)
{
    return static_cast<uint32_t>(benchPayload16(request, at)) |
           (static_cast<uint32_t>(benchPayload16(request, at + 2)) << 16);
}

void benchPut16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void benchPut32(uint8_t* at, uint32_t value)
{
    benchPut16(at, static_cast<uint16_t>(value));
    benchPut16(at + 2, static_cast<uint16_t>(value >> 16));
}
