#include "processheap.h"

#include <malloc.h>

namespace {

// glibc's own starting value; setting it at all keeps it fixed.
constexpr int kLargeBlockBytes = 128 * 1024;

}  // namespace

void processHeapInit()
{
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
}
