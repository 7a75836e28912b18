/*
 * Lays the persistent catalogue items out as packed images in registered backends, loads them at
 * start-up and writes changed items behind. Offsets are assigned in id order for each backend.
 * Reads and writes pass through backendFor, which checks the backend and the exact size, and then
 * call the backend with the item's offset. At start-up, item 0's marker decides between two paths:
 * restoring the image and running the load callbacks, or writing every persistent item anew. Both
 * paths end by pulling values into range.
 */
#include "dsnvmem.h"

#include <cstring>

#include "cdebug.h"
#include "datastore.h"
#include "eventqueue.h"

namespace {

// imageLength is the sum of the sizes of the persistent items assigned to this backend.
struct Backend {
    DsNvReadFunc read = nullptr;
    DsNvWriteFunc write = nullptr;
    uint32_t context = 0;
    uint32_t imageLength = 0;
};

Backend backends[DS_NV_BACKEND_COUNT];
// The byte offset of each item within its backend's image; 0 for items that are not stored.
uint16_t offsets[DS_ITEM_COUNT];

// An item whose backend index is out of range is treated as RAM-only rather than rejected.
bool persistent(const DsItemDescriptor& d)
{
    return d.notPersistent == 0 && d.backend < DS_NV_BACKEND_COUNT;
}

void loadImage()
{
    uint8_t scratch[DS_MAX_ITEM_SIZE];
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        const uint32_t size = datastoreGetSize(id);
        if (!persistent(*datastoreDescriptor(id)) || size == 0)
            continue;
        std::memset(scratch, 0, size);
        // A failed read keeps the item's own value rather than another item's
        // bytes, and writes it back: the store (cut short, damaged) then holds
        // what the console uses instead of whatever a later extension leaves.
        if (datastoreNvRead(id, scratch, size) != 0)
            datastoreStoreValue(id, scratch);
        else
            datastoreMarkDirty(id);
    }
    // This runs only after every item has been restored, so a load function or hook sees the
    // loaded values of all items, not just those of lower ids. It starts at 1, so the marker is
    // never handed on.
    for (uint32_t id = 1; id < DS_ITEM_COUNT; ++id) {
        const DsItemDescriptor& d = *datastoreDescriptor(id);
        if (!persistent(d) || d.loadFunc == nullptr)
            continue;
        datastoreCopyValue(id, scratch);
        // Items carrying dsLoadThroughHook as their load function get their change hook called
        // with id, size and type, instead of a direct call.
        if (d.loadFunc == dsLoadThroughHook) {
            if (d.changeHook != nullptr)
                d.changeHook(id, scratch, datastoreGetSize(id), static_cast<uint16_t>(d.type));
        } else {
            d.loadFunc(d.callbackArg, scratch);
        }
    }
}

uint32_t initialiseImage()
{
    datastoreRefreshItems(0);
    uint8_t scratch[DS_MAX_ITEM_SIZE];
    // A single failed write turns the result into 9, but the loop still writes the remaining
    // items.
    uint32_t result = DS_NV_INITIALISED;
    // Item 0, the marker, is not written here, so the image on the medium does not become valid on
    // this path.
    for (uint32_t id = 1; id < DS_ITEM_COUNT; ++id) {
        if (!persistent(*datastoreDescriptor(id)))
            continue;
        const uint32_t size = datastoreGetSize(id);
        datastoreCopyValue(id, scratch);
        if (datastoreNvWrite(id, scratch, size) == 0)
            result = DS_NV_INIT_WRITE_FAILED;
    }
    return result;
}

void pullIntoRange()
{
    uint8_t scratch[DS_MAX_ITEM_SIZE];
    // Every item is checked, stored or not. A nonzero range check means scratch was corrected; the
    // value is then stored, marked dirty so write-behind persists it, and announced with the item
    // id.
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        datastoreCopyValue(id, scratch);
        if (datastoreCheckRange(id, scratch) == 0)
            continue;
        datastoreStoreValue(id, scratch);
        datastoreMarkDirty(id);
        const DsItemDescriptor& d = *datastoreDescriptor(id);
        if (d.changeEvent != 0)
            eventPost(datastoreEventOwner(), d.changeEvent, id);
    }
}

}  // namespace

// Clearing the backends also drops any registered read and write functions, so backends must be
// registered after this runs.
void datastoreNvAssignOffsets()
{
    for (Backend& b : backends)
        b = Backend{};
    // Without a catalogue the offsets stay as they were and every image length stays 0.
    if (datastoreDescriptor(0) == nullptr)
        return;
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        offsets[id] = 0;
        const DsItemDescriptor& d = *datastoreDescriptor(id);
        const uint32_t size = datastoreGetSize(id);
        if (!persistent(d) || size == 0)
            continue;
        // For example, items 0 (4 bytes), 3 (2 bytes) and 5 (8 bytes) on backend 1 get offsets 0,
        // 4 and 6, and the length becomes 14. Items on the other backend do not shift these
        // offsets.
        offsets[id] = static_cast<uint16_t>(backends[d.backend].imageLength);
        backends[d.backend].imageLength += size;
    }
}

uint32_t datastoreNvOffset(uint32_t id)
{
    // Ids above DS_ITEM_LAST return 0, the same as item 0's offset.
    return id <= DS_ITEM_LAST ? offsets[id] : 0;
}

uint32_t datastoreNvImageLength(uint32_t backend)
{
    return backend < DS_NV_BACKEND_COUNT ? backends[backend].imageLength : 0;
}

// Null functions are accepted; the read or write through such a backend then returns 0.
uint32_t datastoreRegisterNvBackend(uint32_t index, DsNvReadFunc read, DsNvWriteFunc write, uint32_t context)
{
    if (index >= DS_NV_BACKEND_COUNT)
        return 0;
    backends[index].read = read;
    backends[index].write = write;
    backends[index].context = context;
    return 1;
}

namespace {

// The backend of a transfer of size bytes of the item; null when the id, the
// backend or the size does not fit.
const Backend* backendFor(uint32_t id, uint32_t size)
{
    const DsItemDescriptor* d = datastoreDescriptor(id);
    // Only whole-item transfers are allowed: any size other than the item's own is refused.
    if (d == nullptr || d->backend >= DS_NV_BACKEND_COUNT || size != datastoreGetSize(id))
        return nullptr;
    return &backends[d->backend];
}

}  // namespace

uint32_t datastoreNvRead(uint32_t id, void* buffer, uint32_t size)
{
    const Backend* b = backendFor(id, size);
    if (b == nullptr || b->read == nullptr)
        return 0;
    return b->read(b->context, id, offsets[id], size, buffer);
}

uint32_t datastoreNvWrite(uint32_t id, const void* buffer, uint32_t size)
{
    const Backend* b = backendFor(id, size);
    if (b == nullptr || b->write == nullptr)
        return 0;
    return b->write(b->context, id, offsets[id], size, buffer);
}

uint32_t datastoreNvmemInit()
{
    if (datastoreDescriptor(0) == nullptr)
        return DS_NV_INIT_WRITE_FAILED;  // datastoreInit has not succeeded
    uint32_t initValue = 0;
    // A failed read leaves initValue at 0, which does not match the marker, so the image is
    // treated as invalid.
    datastoreNvRead(DS_NVMEM_INIT_MARKER, &initValue, sizeof initValue);
    CDEBUG_LOG(CDebugLevel::LOG, "cInitFile", "initValue = 0x%X", initValue);
    uint32_t result;
    const bool valid = initValue == DS_NV_INIT_MARKER;
    CDEBUG_LOG(CDebugLevel::LOG, "cInitFile", "size = %d, INIT_VALUE = 0x%X, initValue = 0x%X",
               static_cast<int>(datastoreGetSize(DS_NVMEM_INIT_MARKER)), DS_NV_INIT_MARKER, initValue);
    if (valid) {
        loadImage();
        datastoreSetFirstRun(0);
        result = DS_NV_LOADED;
    } else {
        result = initialiseImage();
        datastoreSetFirstRun(1);
    }
    // This runs on both paths, so out-of-range values from an old image or from defaults are
    // clamped and then persisted by the next write-behind.
    pullIntoRange();
    return result;
}

uint32_t datastoreNvWriteDirty(uint32_t stopAtFirstFailure)
{
    uint32_t lowest = 0;
    uint32_t highest = 0;
    // Nothing dirty means no writes and a result of 0 failures.
    if (!datastoreTakeDirtyRange(&lowest, &highest))
        return 0;
    uint8_t scratch[DS_MAX_ITEM_SIZE];
    uint32_t failures = 0;
    auto writeItem = [&](uint32_t id) {
        const DsItemDescriptor& d = *datastoreDescriptor(id);
        if (!persistent(d)) {
            // Not kept in a store: the flag only widened the range.
            datastoreTakeDirtyValue(id, scratch);
            return;
        }
        // Once a write has failed and stopAtFirstFailure is set, the remaining items are left
        // untried. They are re-marked, because taking the range cleared it.
        if (failures != 0 && stopAtFirstFailure != 0) {
            // Not tried in this pass: keep it inside the range of the next one.
            if (datastoreIsDirty(id))
                datastoreMarkDirty(id);
            return;
        }
        if (!datastoreTakeDirtyValue(id, scratch))
            return;
        // A failed item is marked dirty again, so the next pass tries it again.
        if (datastoreNvWrite(id, scratch, datastoreGetSize(id)) == 0) {
            datastoreMarkDirty(id);
            ++failures;
        }
    };
    // The init marker goes after every other item: a store being filled (a
    // medium that can be written again) is never marked valid before its
    // items are in.
    for (uint32_t id = lowest == DS_NVMEM_INIT_MARKER ? 1 : lowest; id <= highest; ++id)
        writeItem(id);
    // For example, with a dirty range of 0..40, items 1..40 are written first and item 0 last.
    if (lowest == DS_NVMEM_INIT_MARKER)
        writeItem(DS_NVMEM_INIT_MARKER);
    return failures;
}

void datastoreNvMarkAllDirty(uint32_t backend)
{
    if (datastoreDescriptor(0) == nullptr)
        return;
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        const DsItemDescriptor& d = *datastoreDescriptor(id);
        if (persistent(d) && d.backend == backend)
            datastoreMarkDirty(id);
    }
}

// The RAM value of item 0 is untouched, so if item 0 is marked dirty later, write-behind
// overwrites the invalid marker with the RAM value.
void datastoreSetRunningForTheVeryFirstTimeTrue()
{
    datastoreSetFirstRun(1);
    const uint32_t invalid = DS_NV_INVALID_MARKER;
    datastoreNvWrite(DS_NVMEM_INIT_MARKER, &invalid, sizeof invalid);
}
