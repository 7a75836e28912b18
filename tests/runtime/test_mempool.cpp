/*
 * Checks the handle-based allocator and the pointer-based heap, each built over a region the
 * caller supplies. In both, a block costs an 18-byte header plus its data rounded up to 4, and the
 * handle allocator also keeps its handles in 1024-byte pages taken from the same region. Each test
 * starts the allocator again over a static region aligned to a 16 KiB window, so offsets from the
 * region start line up with window edges. Statistics and the integrity check are read after each
 * step to confirm costs, merges and counts.
 */
#include "mempool.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kRegionSize = 262144;
constexpr uint32_t kWindow = 16384;
// Aligned to the window size so that offset 0 lies on a window edge, which the boundary tests
// count from.
alignas(kWindow) uint8_t gRegion[kRegionSize];
alignas(kWindow) uint8_t gHeapRegion[kRegionSize];

MemStats memStats()
{
    MemStats s;
    memGetStats(&s);
    return s;
}

HeapStats heapStats()
{
    HeapStats s;
    heapGetStats(&s);
    return s;
}

size_t offsetOf(const void* p)
{
    return static_cast<const uint8_t*>(p) - gRegion;
}

// Every handle test starts here, so no state carries over from an earlier test; a boundary of 0
// places blocks with no window rule.
void freshPool(uint32_t boundary = 0)
{
    REQUIRE(memInit(gRegion, kRegionSize, boundary) == 1);
}

}  // namespace

TEST_CASE("an allocation costs its size rounded up to 4 plus 18 bytes of the region")
{
    struct Case {
        uint32_t request;
        uint32_t cost;
    };
    // Each cost is the rounded size plus 18: 5 rounds to 8 for 26, 40 stays 40 for 58, and 1021
    // rounds to 1024 for 1042.
    const Case cases[] = {{1, 22}, {3, 22}, {4, 22}, {5, 26}, {40, 58}, {1021, 1042}};
    for (const Case& c : cases) {
        CAPTURE(c.request);
        freshPool();
        const uint32_t before = memStats().freeBytes;
        // A fresh region is one free block, so only its 18-byte header is missing from the free
        // count.
        CHECK(before == kRegionSize - 18);
        const MemHandle h = memAlloc(c.request);
        REQUIRE(h == 1);
        const MemStats after = memStats();
        CHECK(before - after.freeBytes == c.cost);
        // Two blocks: the new one and the free remainder behind it.
        CHECK(after.blocks == 2);
        CHECK(after.allocations == 1);
        CHECK(after.minFreeBytes == after.freeBytes);
        CHECK(offsetOf(memHandleToPtr(h)) == 16);
        CHECK(memCheckIntegrity());
    }
}

TEST_CASE("a free block is taken only by an exact fit or when a split leaves a header and a byte")
{
    // A 40-byte hole between two used blocks, the rest of the region free behind them.
    struct Case {
        uint32_t request;
        bool servedFromHole;
    };
    // The hole holds 40 data bytes and a split must leave 18 + 1: 37 rounds to 40 and fits
    // exactly, 20 leaves 20, 24 and 21 (rounded to 24) leave only 16, and 41 and 44 need more than
    // 40.
    const Case cases[] = {{40, true}, {37, true}, {20, true}, {24, false}, {21, false}, {41, false}, {44, false}};
    for (const Case& c : cases) {
        CAPTURE(c.request);
        freshPool();
        const MemHandle hole = memAlloc(40);
        // The wall keeps the hole from merging with the free tail once it is freed.
        const MemHandle wall = memAlloc(8);
        REQUIRE(wall != 0);
        void* const holeData = memHandleToPtr(hole);
        memFree(hole);
        const MemHandle h = memAlloc(c.request);
        REQUIRE(h != 0);
        CHECK((memHandleToPtr(h) == holeData) == c.servedFromHole);
        CHECK(memCheckIntegrity());
    }
}

TEST_CASE("with a 16 KiB boundary no allocation crosses a window")
{
    // A 16300-byte filler puts the next block's data 50 bytes below the first
    // window edge (offset 16334; the region starts on an edge).
    struct Case {
        uint32_t boundary;
        uint32_t request;
        size_t dataOffset;
        uint32_t blocks;
    };
    // The block count covers filler, new block and tail, plus the free gap left before the edge
    // when the block is moved.
    const Case cases[] = {
        {kWindow, 48, 16334, 3},          // fits below the edge
        {kWindow, 100, kWindow + 18, 4},  // moved past the edge, a free gap stays before it
        {kWindow, 52, kWindow + 18, 4},   // rounding alone makes it cross
        {0, 100, 16334, 3},               // no boundary: placed where it fits
    };
    for (const Case& c : cases) {
        CAPTURE(c.request);
        CAPTURE(c.boundary);
        freshPool(c.boundary);
        REQUIRE(memAlloc(16300) == 1);
        const MemHandle h = memAlloc(c.request);
        REQUIRE(h == 2);
        const size_t off = offsetOf(memHandleToPtr(h));
        CHECK(off == c.dataOffset);
        CHECK(memStats().blocks == c.blocks);
        if (c.boundary != 0)
            CHECK(off / kWindow == (off + ((c.request + 3) & ~3u) - 1) / kWindow);
        CHECK(memCheckIntegrity());
    }
}

TEST_CASE("the gap left before a window edge serves later small allocations")
{
    freshPool(kWindow);
    REQUIRE(memAlloc(16300) == 1);
    REQUIRE(offsetOf(memHandleToPtr(memAlloc(100))) == kWindow + 18);
    // The gap holds 50 data bytes: 28 + 18 < 50 splits it, 32 + 18 = 50 does not fit.
    CHECK(offsetOf(memHandleToPtr(memAlloc(32))) != 16334);
    CHECK(offsetOf(memHandleToPtr(memAlloc(28))) == 16334);
    CHECK(memCheckIntegrity());
}

TEST_CASE("handles run 1 to 254 on the first page, then 256 on a page taken from the pool")
{
    freshPool();
    // Handle numbers come in sequence from 1.
    for (uint32_t expected = 1; expected <= 254; ++expected)
        REQUIRE(memAlloc(4) == expected);
    const uint32_t freeBefore = memStats().freeBytes;
    CHECK(memAlloc(4) == 256);
    // The new page costs 1024 + 18 bytes besides the allocation itself.
    CHECK(freeBefore - memStats().freeBytes == 1042 + 22);
    CHECK(memStats().highestHandle == 256);
    // Handle 255 names no data, so freeing it must leave nothing the integrity check can object
    // to.
    CHECK(memHandleToPtr(255) == nullptr);
    memFree(255);
    CHECK(memCheckIntegrity());

    // A freed handle is the next one given.
    memFree(7);
    CHECK(memHandleToPtr(7) == nullptr);
    CHECK(memAlloc(4) == 7);
    // After 7 is reused the sequence goes on where it stopped, at 257.
    CHECK(memAlloc(4) == 257);
    CHECK(memCheckIntegrity());
}

TEST_CASE("handles that name no data give no pointer and free nothing")
{
    freshPool();
    const MemHandle h = memAlloc(16);
    REQUIRE(h == 1);
    const MemStats before = memStats();
    // None of these name live data: 0, the unissued 2, the skipped 255, numbers never issued, and
    // values past 16 bits.
    const uint32_t bogus[] = {0, 2, 255, 256, 0x1234, 0xFFFF, 0x10001};
    for (uint32_t b : bogus) {
        CAPTURE(b);
        CHECK(memHandleToPtr(b) == nullptr);
        memFree(b);
    }
    memFree(h);
    memFree(h);  // a second free must not count the block twice
    const MemStats after = memStats();
    // The free gives back the 16 data bytes and the 18-byte header, merging into the single free
    // block.
    CHECK(after.freeBytes == before.freeBytes + 16 + 18);
    CHECK(after.freeBytes == kRegionSize - 18);
    CHECK(after.blocks == 1);
    CHECK(after.allocations == 0);
    CHECK(memHandleToPtr(h) == nullptr);
    CHECK(memCheckIntegrity());
}

TEST_CASE("freed neighbours merge in whatever order they are freed")
{
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        CAPTURE(order[0]);
        CAPTURE(order[1]);
        CAPTURE(order[2]);
        freshPool();
        const MemHandle abc[3] = {memAlloc(40), memAlloc(80), memAlloc(120)};
        const MemHandle tailWall = memAlloc(4);
        REQUIRE(tailWall == 4);
        void* const first = memHandleToPtr(abc[0]);
        const uint32_t blocksFull = memStats().blocks;
        // Five blocks: the three, the wall and the free tail.
        REQUIRE(blocksFull == 5);
        for (int i : order)
            memFree(abc[i]);
        const MemStats s = memStats();
        CHECK(s.blocks == 3);  // merged hole, wall, free tail
        CHECK(memCheckIntegrity());
        // The hole is exactly 40 + 80 + 120 + 2 * 18 bytes: an exact fit lands in it.
        const MemHandle whole = memAlloc(40 + 80 + 120 + 36);
        CHECK(memHandleToPtr(whole) == first);
        CHECK(memStats().blocks == 3);
    }
}

TEST_CASE("freeing the middle then the first of three merges two, freeing the third merges all")
{
    freshPool();
    const MemHandle a = memAlloc(40), b = memAlloc(40), c = memAlloc(40);
    // The wall keeps c from merging with the free tail.
    REQUIRE(memAlloc(4) != 0);
    const uint32_t used = memStats().blocks;
    memFree(b);
    // b alone has no free neighbour, so the count stays the same.
    CHECK(memStats().blocks == used);
    memFree(a);
    CHECK(memStats().blocks == used - 1);
    memFree(c);
    CHECK(memStats().blocks == used - 2);
    CHECK(memCheckIntegrity());
}

TEST_CASE("the last block's statistics follow the tail")
{
    freshPool();
    const MemHandle h = memAlloc(1000);
    MemStats s = memStats();
    // The tail's free data is the region less the 1000 + 18 bytes taken and its own header.
    CHECK(s.lastBlockFree == kRegionSize - 1018 - 18);
    CHECK(s.lastBlockLowWater == s.lastBlockFree);
    memFree(h);
    s = memStats();
    CHECK(s.lastBlockFree == kRegionSize - 18);
    // Low-water keeps the smallest size the tail reached before the free restored it.
    CHECK(s.lastBlockLowWater == kRegionSize - 18 - 1018);
    CHECK(s.minFreeBytes == kRegionSize - 18 - 1018);
}

TEST_CASE("calloc zero-fills and refuses a size that overflows")
{
    freshPool();
    const MemHandle dirty = memAlloc(64);
    // Leaves 0xA5 where the next allocation in this fresh region lands, so the zero check below
    // reads bytes that were dirty.
    std::memset(memHandleToPtr(dirty), 0xA5, 64);
    memFree(dirty);
    const MemHandle h = memCalloc(16, 4);
    REQUIRE(h != 0);
    const uint8_t* p = static_cast<const uint8_t*>(memHandleToPtr(h));
    CHECK(std::all_of(p, p + 64, [](uint8_t v) { return v == 0; }));
    // 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits; it must be refused, not served
    // as a tiny block.
    CHECK(memCalloc(0x10000, 0x10000) == 0);
    CHECK(memAlloc(kRegionSize) == 0);
    CHECK(memAlloc(0xFFFFFFFFu) == 0);
    CHECK(memCheckIntegrity());
}

TEST_CASE("initialisation refuses regions that cannot hold a block")
{
    uint8_t small[21];
    CHECK(memInit(nullptr, kRegionSize, 0) == 0);
    CHECK(memInit(small, sizeof small, 0) == 0);
    CHECK(heapInit(nullptr, kRegionSize, 0) == 0);
    CHECK(heapInit(small, sizeof small, 0) == 0);
}

TEST_CASE("a long random run of handle allocations never overlaps or loses a byte")
{
    freshPool(kWindow);
    // A fixed seed makes the run repeat exactly, so a failure can be reproduced.
    std::mt19937 rng(20261210);
    struct Live {
        uint32_t size;
        uint8_t fill;
    };
    std::map<MemHandle, Live> live;
    uint32_t failures = 0;
    for (int step = 0; step < 30000; ++step) {
        const bool allocate = live.empty() || rng() % 100 < 55;
        if (allocate) {
            // One request in eight is large, up to 6000 bytes, so the region fills and some
            // allocations fail.
            const uint32_t size = rng() % 8 == 0 ? 1 + rng() % 6000 : 1 + rng() % 200;
            const MemHandle h = (rng() % 4 == 0) ? memCalloc(1, size) : memAlloc(size);
            if (h == 0) {
                ++failures;
                continue;
            }
            // A handle that is still live must never be given out again.
            REQUIRE(live.count(h) == 0);
            uint8_t* p = static_cast<uint8_t*>(memHandleToPtr(h));
            REQUIRE(p != nullptr);
            REQUIRE(p >= gRegion);
            REQUIRE(p + size <= gRegion + kRegionSize);
            const size_t off = p - gRegion;
            // Each block, at its requested size, must stay inside one 16 KiB window.
            REQUIRE(off / kWindow == (off + size - 1) / kWindow);
            // A fill derived from the handle is checked before the free, so an overlap between
            // blocks shows up as a wrong byte.
            const uint8_t fill = static_cast<uint8_t>(h * 31 + 7);
            std::memset(p, fill, size);
            live[h] = Live{size, fill};
        } else {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            const uint8_t* p = static_cast<const uint8_t*>(memHandleToPtr(it->first));
            const uint8_t fill = it->second.fill;
            REQUIRE(std::all_of(p, p + it->second.size, [fill](uint8_t v) { return v == fill; }));
            memFree(it->first);
            live.erase(it);
        }
        if (step % 500 == 0)
            REQUIRE(memCheckIntegrity());
    }
    CHECK(failures > 0);       // the run reached a full pool
    CHECK(live.size() > 254);  // and more than one handle page
    const MemStats s = memStats();
    uint64_t requested = 0;
    for (const auto& entry : live)
        requested += (entry.second.size + 3) & ~3u;
    // Subtracting free bytes and every header leaves the data in use, which holds the live rounded
    // sizes plus the handle pages.
    const uint64_t usedData = kRegionSize - s.freeBytes - uint64_t(s.blocks) * 18;
    CHECK(usedData >= requested);
    CHECK(memCheckIntegrity());
    for (const auto& entry : live)
        memFree(entry.first);
    // Only the handle pages stay allocated, 1024 bytes each.
    const MemStats empty = memStats();
    // At least one page for each 256 handles stays allocated.
    CHECK(empty.allocations >= empty.highestHandle / 256);
    CHECK(empty.freeBytes + empty.blocks * 18 + empty.allocations * 1024 == kRegionSize);
    CHECK(memCheckIntegrity());
}

TEST_CASE("the pointer pool allocates, merges and ignores pointers it did not hand out")
{
    REQUIRE(heapInit(gHeapRegion, kRegionSize, 0) == 1);
    uint8_t* a = static_cast<uint8_t*>(heapAlloc(10));
    uint8_t* b = static_cast<uint8_t*>(heapAlloc(30));
    // With no handle pages, the first block's data sits right after its 18-byte header.
    REQUIRE(a == gHeapRegion + 18);
    // a's 10 bytes round to 12, and b's header follows them.
    REQUIRE(b == a + 12 + 18);
    CHECK(heapBlockSize(a) == 12);
    // Only a block's exact data pointer gives a size; an interior pointer gives 0 even though
    // heapContains accepts it.
    CHECK(heapBlockSize(a + 4) == 0);
    CHECK(heapContains(a + 4));
    HeapStats s = heapStats();
    CHECK(s.allocations == 2);
    CHECK(s.freeBytes == kRegionSize - 18 - 12 - 18 - 32 - 18);

    uint8_t outside = 0;
    // None of these is a data pointer the heap handed out: an outside byte, an interior pointer, a
    // header byte, the region's first and last bytes, and null.
    void* const ignored[] = {&outside, a + 4, b - 1, gHeapRegion, gHeapRegion + kRegionSize - 1, nullptr};
    for (void* p : ignored) {
        heapFree(p);
        const HeapStats now = heapStats();
        CHECK(now.freeBytes == s.freeBytes);
        CHECK(now.allocations == 2);
    }
    CHECK_FALSE(heapContains(&outside));
    CHECK(heapBlockSize(&outside) == 0);

    heapFree(a);
    heapFree(a);  // already free
    CHECK(heapStats().allocations == 1);
    // Freeing b merges a's hole, b and the tail into one free block.
    heapFree(b);
    s = heapStats();
    CHECK(s.blocks == 1);
    CHECK(s.freeBytes == kRegionSize - 18);
    CHECK(heapCheckIntegrity());

    uint8_t* z = static_cast<uint8_t*>(heapCalloc(8, 8));
    REQUIRE(z != nullptr);
    CHECK(std::all_of(z, z + 64, [](uint8_t v) { return v == 0; }));
    // The product wraps 32 bits, so it must be refused.
    CHECK(heapCalloc(0x10000, 0x10000) == nullptr);
}

TEST_CASE("a random run of the pointer pool keeps every block intact")
{
    REQUIRE(heapInit(gHeapRegion, kRegionSize, 0) == 1);
    std::mt19937 rng(4242);
    std::vector<std::pair<uint8_t*, uint32_t>> live;
    for (int step = 0; step < 20000; ++step) {
        // A little more allocating than freeing pushes the region toward full, where heapAlloc
        // returns null and the step is skipped.
        if (live.empty() || rng() % 100 < 52) {
            const uint32_t size = 1 + rng() % 3000;
            uint8_t* p = static_cast<uint8_t*>(heapAlloc(size));
            if (p == nullptr)
                continue;
            REQUIRE(heapBlockSize(p) >= size);
            // Each block is filled with the low byte of its size and checked before its free, so
            // an overlap shows up as a wrong byte.
            std::memset(p, static_cast<int>(size & 0xFF), size);
            live.emplace_back(p, size);
        } else {
            const size_t i = rng() % live.size();
            const uint8_t fill = static_cast<uint8_t>(live[i].second & 0xFF);
            REQUIRE(
                std::all_of(live[i].first, live[i].first + live[i].second, [fill](uint8_t v) { return v == fill; }));
            heapFree(live[i].first);
            live.erase(live.begin() + i);
        }
        if (step % 500 == 0)
            REQUIRE(heapCheckIntegrity());
    }
    for (auto& entry : live)
        heapFree(entry.first);
    // With every block freed, the merges must bring the region back to one free block.
    CHECK(heapStats().blocks == 1);
    CHECK(heapCheckIntegrity());
}
