// Persistence of the items over a backend held in memory: load, initialisation,
// write-behind and its failures.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "clock.h"
#include "datastore.h"
#include "doubles/store_doubles.h"
#include "dsnvmem.h"
#include "store_env.h"
#include "pulsinput.h"

namespace {

const std::string& workDir = storeTestWorkDir();

// One backend write as the double sees it: the item, the offset and a copy of the bytes written.
struct Write {
    uint32_t id;
    uint32_t offset;
    std::vector<uint8_t> bytes;
};

// A backend of 2974 bytes whose reads and writes can be made to fail per item.
struct MemoryBackend {
    // Sized to datastoreNvImageLength(1), which the catalogue test fixes at 2974.
    std::vector<uint8_t> image = std::vector<uint8_t>(2974, 0);
    std::vector<Write> writes;
    std::set<uint32_t> failingReads;
    std::set<uint32_t> failingWrites;
    // Context of the last read, kept to check that the value given at registration is passed
    // through.
    uint32_t context = 0;
};

// File-wide, because the read and write callbacks are plain functions and reach it by name;
// resetBackend replaces it for each case.
MemoryBackend backend;

// Returns 0 for an id listed in failingReads or for a span past the end of the image, leaving
// buffer untouched; otherwise it copies the bytes and returns 1.
uint32_t memoryRead(uint32_t context, uint32_t id, uint32_t offset, uint32_t size, void* buffer)
{
    backend.context = context;
    if (backend.failingReads.count(id) != 0 || offset + size > backend.image.size())
        return 0;
    std::memcpy(buffer, backend.image.data() + offset, size);
    return 1;
}

// A failing id returns 0 before anything is recorded or copied, so a failure leaves both the write
// log and the image as they were.
uint32_t memoryWrite(uint32_t, uint32_t id, uint32_t offset, uint32_t size, const void* buffer)
{
    if (backend.failingWrites.count(id) != 0)
        return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    backend.writes.push_back(Write{id, offset, std::vector<uint8_t>(bytes, bytes + size)});
    std::memcpy(backend.image.data() + offset, buffer, size);
    return 1;
}

// Plants a value straight in the image, bypassing the store, and copies the item's own size from
// value.
void putImage(uint32_t id, const void* value)
{
    std::memcpy(backend.image.data() + datastoreNvOffset(id), value, datastoreGetSize(id));
}

// T must match the item's size, since putImage copies that many bytes from &value: items 34 and 32
// take uint16_t, items 0 and 134 take uint32_t.
template <typename T>
void putImageValue(uint32_t id, T value)
{
    putImage(id, &value);
}

// A new start over the current backend contents.
uint32_t restart()
{
    REQUIRE(datastoreInit(2) == 0);
    REQUIRE(datastoreRegisterNvBackend(1, memoryRead, memoryWrite, 77) == 1);
    backend.writes.clear();
    takePostedEvents();
    return datastoreNvmemInit();
}

// A set, so an item written twice counts once.
std::set<uint32_t> writtenIds()
{
    std::set<uint32_t> ids;
    for (const Write& w : backend.writes)
        ids.insert(w.id);
    return ids;
}

void resetBackend()
{
    // A fresh zero image with no failures; pulsInit also resets the pulse-input module, whose
    // records the store reads and loads.
    backend = MemoryBackend{};
    pulsInit();
}

}  // namespace

TEST_CASE("a store without marker is initialised and every persistent item written")
{
    resetBackend();
    // Item 78 stores what pulsDsGetTrip(14) reports, so the values set here must show in its
    // initial write.
    pulsSetCounterMode(14, 6, 5);
    CHECK(restart() == DS_NV_INITIALISED);
    CHECK(datastoreIsFirstRun() == 1);
    const std::set<uint32_t> ids = writtenIds();
    // This is 223 of the 224 persistent items: item 0, the marker, is held back by the
    // initialisation and written by the first tick, as the subcases show.
    CHECK(ids.size() == 223);
    CHECK(ids.count(0) == 0);
    CHECK(ids.count(1) == 1);
    CHECK(ids.count(223) == 1);
    CHECK(ids.count(224) == 0);
    for (const Write& w : backend.writes) {
        if (w.id == 78) {
            uint32_t words[3];
            std::memcpy(words, w.bytes.data(), sizeof words);
            CHECK(words[0] == 5);  // the refreshed record, not zeros
            CHECK(words[1] == 6);
        }
    }
    CHECK(backend.context == 77);

    // A tick refreshes the store and then writes what changed, as the platform does.
    const auto tick = [] {
        datastoreRefreshDue();
        return datastoreNvWriteDirty(1);
    };
    // Item 0 sits at offset 0, so the marker is the first 4 bytes of the image.
    const auto imageMarker = [] {
        uint32_t marker = 0;
        std::memcpy(&marker, backend.image.data(), 4);
        return marker;
    };
    SUBCASE("the first tick writes the marker to the store and to the item")
    {
        backend.writes.clear();
        // A tick returns the number of failed writes: 0 here, and 1 when the write of 34 fails
        // below.
        CHECK(tick() == 0);
        CHECK(imageMarker() == DS_NV_INIT_MARKER);
        CHECK(datastoreGetUint32(0) == DS_NV_INIT_MARKER);
        CHECK(restart() == DS_NV_LOADED);
        CHECK(datastoreIsFirstRun() == 0);
    }
    SUBCASE("the marker reaches the store after what the start set since the initialisation")
    {
        // The start sets its values while the image is still unmarked; a store
        // read between two writes of the first tick, or a program killed
        // there, must not find a valid image without them.
        datastoreSetUint16(34, 4321);
        backend.writes.clear();
        CHECK(tick() == 0);
        REQUIRE_FALSE(backend.writes.empty());
        // The marker is the last write of the pass, after item 34.
        CHECK(backend.writes.back().id == DS_NVMEM_INIT_MARKER);
        CHECK(writtenIds().count(34) == 1);
        CHECK(restart() == DS_NV_LOADED);
        CHECK(datastoreGetUint16(34) == 4321);
    }
    SUBCASE("a first tick whose write of such a value fails leaves the image unmarked until a later tick")
    {
        datastoreSetUint16(34, 4321);
        backend.failingWrites.insert(34);
        // The write of 34 fails, so the tick returns 1 and withholds the marker; the image stays
        // unmarked until the next tick writes both.
        CHECK(tick() == 1);
        CHECK(imageMarker() != DS_NV_INIT_MARKER);
        backend.failingWrites.clear();
        CHECK(tick() == 0);
        CHECK(imageMarker() == DS_NV_INIT_MARKER);
        CHECK(restart() == DS_NV_LOADED);
        CHECK(datastoreGetUint16(34) == 4321);
    }
    SUBCASE("ended before its first tick, the program's last refresh marks it: the next start loads it")
    {
        datastoreSetUint16(34, 4321);
        datastoreRefreshAllNow();
        // Argument 0 writes on past failures instead of stopping at the first one, as the
        // write-behind case shows.
        datastoreNvWriteDirty(0);
        uint32_t marker = 0;
        std::memcpy(&marker, backend.image.data(), 4);
        CHECK(marker == DS_NV_INIT_MARKER);
        CHECK(restart() == DS_NV_LOADED);
        CHECK(datastoreGetUint16(34) == 4321);
    }
    SUBCASE("a failed write makes the initialisation report 9")
    {
        backend.failingWrites.insert(120);
        // A write failure during initialisation gives DS_NV_INIT_WRITE_FAILED, and the run still
        // counts as the first.
        CHECK(restart() == DS_NV_INIT_WRITE_FAILED);
        CHECK(datastoreIsFirstRun() == 1);
    }
}

TEST_CASE("a marked image is loaded, records handed back, values pulled into range")
{
    resetBackend();
    putImageValue<uint32_t>(0, DS_NV_INIT_MARKER);
    putImageValue<uint16_t>(34, 4321);
    putImageValue<uint32_t>(134, 700000);
    putImageValue<uint16_t>(32, 150);  // outside 1..99
    // Records as the pulse-input module reports them, then a fresh module.
    pulsSetCounterMode(14, 8, 0);
    pulsSetCounterUnits(1, 55);
    uint32_t trip[3] = {};
    pulsDsGetTrip(14, trip);
    uint32_t config[12] = {};
    pulsDsGetCounterConfig(1, config);
    putImage(78, trip);
    putImage(92, config);
    pulsInit();
    uint8_t path[49] = {'a', 'b'};
    putImage(1, path);

    CHECK(restart() == DS_NV_LOADED);
    CHECK(datastoreIsFirstRun() == 0);
    CHECK(datastoreGetUint16(34) == 4321);
    CHECK(datastoreGetUint32(134) == 700000);
    uint8_t loadedPath[49] = {};
    datastoreGetData(1, loadedPath);
    CHECK(std::memcmp(loadedPath, path, sizeof path) == 0);

    uint16_t stored = 0;
    datastoreCopyValue(32, &stored);
    // 150 is above item 32's store maximum of 99, so the load clamps it to 99 and marks the item
    // dirty for the next write-behind.
    CHECK(stored == 99);
    CHECK(datastoreIsDirty(32));
    // Items left at zero below their minimum are pulled up too (69 and 124 post events).
    const auto events = takePostedEvents();
    CHECK(events.size() == 3);
    // Each event is a pair of event number and item id; item 32 posts its catalogue event 151.
    CHECK(std::count(events.begin(), events.end(), std::make_pair(151u, 32u)) == 1);
    CHECK(std::count(events.begin(), events.end(), std::make_pair(203u, 69u)) == 1);
    CHECK(datastoreGetUint8(124) == 40);

    // The pulse-input module took the stored records.
    uint32_t tripNow[3] = {};
    pulsDsGetTrip(14, tripNow);
    CHECK(tripNow[0] == trip[0]);
    CHECK(tripNow[1] == trip[1]);
    CHECK(tripNow[2] == trip[2]);
    CHECK(tripNow[1] >= 8);
    uint32_t configNow[12] = {};
    pulsDsGetCounterConfig(1, configNow);
    CHECK(std::memcmp(configNow, config, sizeof config) == 0);
    CHECK(configNow[10] == 55);
    // Loading writes nothing, not even the clamped item 32; its dirty value waits for a write
    // pass.
    CHECK(backend.writes.empty());
}

TEST_CASE("an image with extreme counter and trip values loads and counts on without overflow")
{
    resetBackend();
    putImageValue<uint32_t>(0, DS_NV_INIT_MARKER);
    const int32_t high[3] = {INT32_MAX, INT32_MAX, 1};
    const int32_t low[3] = {INT32_MIN, INT32_MIN, 1};
    putImage(84, high);  // trip 5, adding, on counter 5
    putImage(87, low);   // trip 8, subtracting, on counter 5
    putImage(85, low);   // trip 6, adding, on counter 5
    // Counter 5 counts 0xFFFFFFFF per pulse in units of 1000, its remainder at the end of its range.
    const uint32_t counter[12] = {0, 100, 8000, 0xFFFFFFFFu, 0, 0, 0, 1000, 1000, 0, 1000, 0xFFFFFFFFu};
    putImage(96, counter);
    for (uint32_t id = 88; id <= 91; ++id) {
        const int32_t mixed[3] = {INT32_MIN, INT32_MAX, -1};
        putImage(id, mixed);
    }
    CHECK(restart() == DS_NV_LOADED);

    REQUIRE(pulsSetInputMode(1, 1) == 0);
    // Each round feeds 0x7FFFFFFF pulses on input 1, advances the clock 150 ms and updates the
    // counters, the trips and the store.
    for (int round = 0; round < 3; ++round) {
        REQUIRE(pulsSetExternalPulsCountNew(1, 0x7FFFFFFF, 100) == 0);
        clockAdvanceMs(150);
        pulsUpdateCounter(0);
        UpdateTripCounter(0);
        datastoreRefreshItems(10000);
    }
    uint32_t remainder = 0;
    pulsGetCounterRemainder(5, &remainder, nullptr);
    CHECK(remainder < 1000);
    int32_t units = 0;
    int32_t tripRemainder = 0;
    REQUIRE(pulsGetTripValue(5, 1, &units) == 0);
    REQUIRE(pulsGetTripValue(5, 0, &tripRemainder) == 0);
    // Trip 5 ends at INT32_MAX and trip 8 at INT32_MIN, held at the int32 limits rather than
    // wrapping, with their remainders still below one unit of 1000.
    CHECK(units == INT32_MAX);
    CHECK(tripRemainder >= 0);
    CHECK(tripRemainder < 1000);
    REQUIRE(pulsGetTripValue(8, 1, &units) == 0);
    REQUIRE(pulsGetTripValue(8, 0, &tripRemainder) == 0);
    CHECK(units == INT32_MIN);
    CHECK(tripRemainder > -1000);
    CHECK(tripRemainder < 1000);
}

TEST_CASE("an item whose read fails keeps its own zero value")
{
    resetBackend();
    putImageValue<uint32_t>(0, DS_NV_INIT_MARKER);
    putImageValue<uint16_t>(33, 17);
    putImageValue<uint16_t>(34, 4321);
    backend.failingReads.insert(34);
    CHECK(restart() == DS_NV_LOADED);
    CHECK(datastoreGetUint16(33) == 17);
    uint16_t value = 1;
    // value starts at 1, so a copy that left it untouched would fail; the failed read leaves 34 at
    // zero, not at the image's 4321.
    datastoreCopyValue(34, &value);
    CHECK(value == 0);
}

TEST_CASE("an item whose read fails is written back with the value in use")
{
    resetBackend();
    putImageValue<uint32_t>(0, DS_NV_INIT_MARKER);
    putImageValue<uint16_t>(33, 17);
    putImageValue<uint16_t>(34, 4321);
    backend.failingReads.insert(34);
    CHECK(restart() == DS_NV_LOADED);
    CHECK(datastoreIsDirty(34));
    CHECK_FALSE(datastoreIsDirty(33));
    // The item whose read failed is dirty after loading, so the next pass rewrites its slot in the
    // image with the value in use.
    CHECK(datastoreNvWriteDirty(0) == 0);
    const std::set<uint32_t> written = writtenIds();
    CHECK(written.count(34) == 1);
    CHECK(written.count(33) == 0);
    uint16_t inStore = 1;
    std::memcpy(&inStore, backend.image.data() + datastoreNvOffset(34), sizeof inStore);
    CHECK(inStore == datastoreGetUint16(34));
}

TEST_CASE("write-behind")
{
    resetBackend();
    putImageValue<uint32_t>(0, DS_NV_INIT_MARKER);
    REQUIRE(restart() == DS_NV_LOADED);
    datastoreRefreshDue();     // first tick of a loaded image: nothing changes
    datastoreNvWriteDirty(0);  // the items the range pass pulled up
    backend.writes.clear();

    SUBCASE("each changed persistent item is written once with its last value")
    {
        // Two changes to 34 give one write of the last value, 200 as bytes {200, 0}, at the offset
        // 159 tabled for it; RAM item 250 is not written, and 34 comes before 134.
        datastoreSetUint16(34, 100);
        datastoreSetUint16(34, 200);
        datastoreSetUint32(134, 800000);
        datastoreSetUint16(250, 5);  // RAM item
        CHECK(datastoreNvWriteDirty(1) == 0);
        REQUIRE(backend.writes.size() == 2);
        CHECK(backend.writes[0].id == 34);
        CHECK(backend.writes[0].offset == 159);
        CHECK(backend.writes[0].bytes == std::vector<uint8_t>{200, 0});
        CHECK(backend.writes[1].id == 134);
        backend.writes.clear();
        CHECK(datastoreNvWriteDirty(1) == 0);
        CHECK(backend.writes.empty());
    }
    SUBCASE("items left dirty by a failed pass are written by the next pass")
    {
        datastoreSetUint16(33, 3);
        datastoreSetUint16(34, 4);
        datastoreSetUint16(35, 5);
        backend.failingWrites.insert(34);
        // Argument 1 stops at the first failure: 33 is written, 34 fails and 35 is not tried, both
        // of the last two stay dirty, and the pass returns 1.
        CHECK(datastoreNvWriteDirty(1) == 1);
        CHECK(writtenIds() == std::set<uint32_t>{33});
        CHECK(datastoreIsDirty(34));
        CHECK(datastoreIsDirty(35));
        backend.failingWrites.clear();
        backend.writes.clear();
        CHECK(datastoreNvWriteDirty(1) == 0);
        CHECK(writtenIds() == std::set<uint32_t>{34, 35});
        CHECK_FALSE(datastoreIsDirty(34));
    }
    SUBCASE("without stop at the first failure every other item is written")
    {
        datastoreSetUint16(33, 3);
        datastoreSetUint16(34, 4);
        datastoreSetUint16(35, 5);
        backend.failingWrites.insert(33);
        backend.failingWrites.insert(35);
        // Argument 0 goes on past failures: only 34 is written, and the result counts the two
        // failures.
        CHECK(datastoreNvWriteDirty(0) == 2);
        CHECK(writtenIds() == std::set<uint32_t>{34});
        backend.failingWrites.clear();
        backend.writes.clear();
        // Item 300 has no image offset; the next pass still rewrites 33 and 35, which the failed
        // pass left dirty.
        datastoreSetUint16(300, 1);  // a later change elsewhere
        CHECK(datastoreNvWriteDirty(1) == 0);
        CHECK(writtenIds() == std::set<uint32_t>{33, 35});
    }
    SUBCASE("marking all dirty rewrites the whole image, the init marker last")
    {
        datastoreNvMarkAllDirty(1);
        // Every persistent item is written once: 224 writes whose sizes add up to the 2974-byte
        // image.
        CHECK(datastoreNvWriteDirty(0) == 0);
        REQUIRE(backend.writes.size() == 224);
        uint32_t bytes = 0;
        for (const Write& w : backend.writes)
            bytes += static_cast<uint32_t>(w.bytes.size());
        CHECK(bytes == 2974);
        // An image cut off within the pass is not marked valid.
        CHECK(backend.writes.front().id == 1);
        CHECK(backend.writes.back().id == DS_NVMEM_INIT_MARKER);
    }
    SUBCASE("a pass stopped by a failed write leaves the init marker for a later one")
    {
        datastoreNvMarkAllDirty(1);
        backend.failingWrites.insert(120);
        // Item 120 fails and the pass stops, so the marker, last in order, stays dirty and
        // unwritten until a pass succeeds.
        CHECK(datastoreNvWriteDirty(1) == 1);
        CHECK(writtenIds().count(DS_NVMEM_INIT_MARKER) == 0);
        CHECK(datastoreIsDirty(DS_NVMEM_INIT_MARKER));
        backend.failingWrites.clear();
        backend.writes.clear();
        CHECK(datastoreNvWriteDirty(1) == 0);
        CHECK(backend.writes.back().id == DS_NVMEM_INIT_MARKER);
    }
}

TEST_CASE("invalidating the image touches the store only")
{
    resetBackend();
    putImageValue<uint32_t>(0, DS_NV_INIT_MARKER);
    REQUIRE(restart() == DS_NV_LOADED);
    // The invalid marker goes only to the backend image; item 0 in memory keeps the init marker,
    // and the next start initialises again.
    datastoreSetRunningForTheVeryFirstTimeTrue();
    CHECK(datastoreIsFirstRun() == 1);
    uint32_t marker = 0;
    std::memcpy(&marker, backend.image.data(), 4);
    CHECK(marker == DS_NV_INVALID_MARKER);
    CHECK(datastoreGetUint32(0) == DS_NV_INIT_MARKER);
    CHECK(restart() == DS_NV_INITIALISED);
}

TEST_CASE("backend calls are refused for bad ids, sizes and registrations")
{
    resetBackend();
    REQUIRE(datastoreInit(2) == 0);
    uint8_t buffer[8] = {};
    // Without a registered backend, every write is refused.
    CHECK(datastoreNvWrite(34, buffer, 2) == 0);  // nothing registered
    // Backend 2 is refused, while backend 1 is accepted.
    CHECK(datastoreRegisterNvBackend(2, memoryRead, memoryWrite, 0) == 0);
    REQUIRE(datastoreRegisterNvBackend(1, memoryRead, memoryWrite, 0) == 1);
    CHECK(datastoreNvWrite(34, buffer, 2) == 1);
    // Sizes must equal the item's 2 bytes, so 4 on a write and 1 on a read are refused, as are id
    // 329, which is outside the image, and 0xFFFFFFFF.
    CHECK(datastoreNvWrite(34, buffer, 4) == 0);
    CHECK(datastoreNvRead(34, buffer, 1) == 0);
    CHECK(datastoreNvWrite(329, buffer, 2) == 0);
    CHECK(datastoreNvRead(0xFFFFFFFFu, buffer, 2) == 0);
    CHECK(datastoreNvRead(34, buffer, 2) == 1);
}
