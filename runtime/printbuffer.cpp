/*
 * Formats text into one static buffer and hands the bytes to a caller-supplied writer, with
 * threads serialised by a lock that is created once and never destroyed.
 */
#include "printbuffer.h"

#include "threadfunc.h"

#include <cstdio>
#include <cstring>

namespace {

char gPrintBuffer[PRINT_BUFFER_SIZE];

// Tasks print up to the program's last instruction, exit handlers included:
// the lock is never destroyed.
threadfunc::mutex& printMutex()
{
    static threadfunc::mutex& lock = *new threadfunc::mutex;
    return lock;
}

}  // namespace

uint32_t printBufferVWrite(const char* format, va_list arguments, PrintBufferWriter writer, const void* context)
{
    if (format == nullptr || writer == nullptr || std::strlen(format) >= PRINT_MAX_TEXT)
        return 0;
    threadfunc::mutex& lock = printMutex();
    lock.lock();
    uint32_t result = 0;
    const int length = std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format, arguments);
    // The writer runs with the lock still held, so the shared buffer cannot change under it. A
    // negative or over-long length writes nothing and returns 0.
    if (length >= 0 && static_cast<size_t>(length) <= PRINT_MAX_TEXT)
        result = writer(context, reinterpret_cast<const uint8_t*>(gPrintBuffer), static_cast<uint16_t>(length));
    lock.unlock();
    return result;
}
