/*
 * Routes formatted debug text to one registered output, filtered by process-wide atomic state: a
 * mode, a suppression level and a category mask. A message passes only when mode and level are
 * both zero and its category shares a bit with the mask. The formatter writes through the output's
 * write callback, and an optional drain runs afterwards on request. debugWrite skips formatting
 * and categories but obeys the same mode and level gate.
 */
#include "debugout.h"

#include "printbuffer.h"

#include <atomic>

namespace {

std::atomic<const DebugOutput*> gOutput{nullptr};
std::atomic<uint32_t> gMode{0};
std::atomic<uint32_t> gSuppression{0};
// Starts as 1, so debugPrintf, which always uses category 1, prints until the mask is changed.
std::atomic<uint16_t> gMask{1};

bool gateOpen()
{
    // Any nonzero mode or level silences every print and raw write, whatever the mask.
    return gMode == 0 && gSuppression == 0;
}

// Adapter for printBufferVWrite: the context is the DebugOutput passed in by debugVPrintf.
uint32_t writeToOutput(const void* context, const uint8_t* text, uint16_t length)
{
    return static_cast<const DebugOutput*>(context)->write(text, length);
}

}  // namespace

void debugSetOutput(const DebugOutput* output)
{
    gOutput = output;
}

void debugSetMask(uint16_t mask)
{
    gMask = mask;
}

uint16_t debugGetMask()
{
    return gMask;
}

uint32_t debugSetLevel(uint32_t level)
{
    // Only levels 0 to 2 are accepted; any other level returns 0 and leaves the current one in
    // place.
    if (level > 2)
        return 0;
    gSuppression = level;
    return 1;
}

void debugSetMode(uint32_t mode)
{
    gMode = mode;
}

uint32_t debugGetMode()
{
    return gMode;
}

bool debugCategoryEnabled(uint32_t category)
{
    return gateOpen() && (category & gMask) != 0;
}

uint32_t debugVPrintf(uint32_t wait, uint32_t category, const char* format, va_list arguments)
{
    // A filtered message counts as success (1); only a missing output or write callback gives 0.
    if (!debugCategoryEnabled(category))
        return 1;
    // Loaded once, so the check and the use see the same output even if another thread replaces
    // it.
    const DebugOutput* output = gOutput;
    if (output == nullptr || output->write == nullptr)
        return 0;
    const uint32_t result = printBufferVWrite(format, arguments, writeToOutput, output);
    // Drains only when wait is exactly 1 and the write succeeded.
    if (wait == 1 && result && output->drain != nullptr)
        output->drain();
    return result;
}

uint32_t debugPrintfCategory(uint32_t wait, uint32_t category, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const uint32_t result = debugVPrintf(wait, category, format, arguments);
    va_end(arguments);
    return result;
}

uint32_t debugPrintf(uint32_t wait, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const uint32_t result = debugVPrintf(wait, 1, format, arguments);
    va_end(arguments);
    return result;
}

uint32_t debugWrite(const uint8_t* data, uint16_t length)
{
    if (!gateOpen())
        return 0;
    const DebugOutput* output = gOutput;
    if (output == nullptr || output->write == nullptr)
        return 0;
    // Only the low 8 bits of the write callback's result are returned.
    return output->write(data, length) & 0xFF;
}
