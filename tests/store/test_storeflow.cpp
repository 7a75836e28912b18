// The store from start-up over updates to restarts, on its file: layout of a
// new file, write-behind of a set, restore after restart, migration and a
// broken image.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "datastore.h"
#include "doubles/store_doubles.h"
#include "dsnvmem.h"
#include "dsvcappl.h"
#include "dsvctrl.h"
#include "store_env.h"
#include "pulsinput.h"

namespace {

const std::string& workDir = storeTestWorkDir();

// Bytes ahead of item 0; item data starts at this file position.
constexpr uint32_t fileHeader = 20;

// Reads the whole file and cuts out the item's bytes; a file too short to hold all of them gives
// an empty string, which matches no value.
std::string fileBytes(uint32_t id)
{
    const std::string file = readTextFile(storeFilePath);
    const uint32_t at = fileHeader + datastoreNvOffset(id);
    return file.size() >= at + datastoreGetSize(id) ? file.substr(at, datastoreGetSize(id)) : std::string();
}

// Low byte first: 14 becomes 0E 00.
std::string le16(uint16_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A new console: no store file at all.
void startEmpty()
{
    // Resets the pulse-input side, destroys the global store and deletes its file, so the next
    // storeStart opens a new file; takeCounterSetups drops the recorded setups.
    pulsInit();
    filestoreDestroy();
    unlink(storeFilePath.c_str());
    takeCounterSetups();
}

void settle()
{
    // Two updates because item 2 only takes layout 14 on the first update after a migration; the
    // file is read only after the second update and storeDrain.
    storeUpdate();
    storeUpdate();
    REQUIRE(storeDrain());
}

}  // namespace

TEST_CASE("a new store file holds header, marker, path and version after two updates")
{
    startEmpty();
    const StoreStart start = storeStart();
    CHECK(start.nvResult == DS_NV_INITIALISED);
    CHECK(start.versionResult == 1);
    CHECK(datastoreIsFirstRun() == 1);
    settle();
    const std::string file = readTextFile(storeFilePath);
    // 2994 bytes: the header plus the stored layout of the persistent items.
    REQUIRE(file.size() == 2994);
    CHECK(file.substr(0, 20) == std::string(20, '\0'));
    // Item 0 at 20 holds the 4-byte marker, then item 1 the 49-byte path padded with NULs, item 2
    // the layout 14 and item 3 the revision 5.
    CHECK(file.substr(20, 4) == std::string("\xB2\xA5\x00\x00", 4));
    std::string path = "oem/vk_tech/kestrom/appl/sprayer/generic/rev1";
    path.resize(49, '\0');
    CHECK(file.substr(24, 49) == path);
    CHECK(file.substr(73, 2) == le16(14));
    CHECK(file.substr(75, 2) == le16(5));
}

TEST_CASE("a set item reaches the file at its offset; setting it again writes nothing")
{
    startEmpty();
    storeStart();
    settle();
    takePostedEvents();
    CHECK(datastoreSetUint16(32, 12) == DS_OK);
    // Setting item 32 posts exactly one event, the pair (151, 32).
    auto events = takePostedEvents();
    REQUIRE(events.size() == 1);
    CHECK(events[0] == std::make_pair(151u, 32u));
    storeUpdate();
    REQUIRE(storeDrain());
    CHECK(fileBytes(32) == le16(12));
    // Item 32's data offset is 155, so its two bytes sit at file position 175.
    CHECK(readTextFile(storeFilePath).substr(20 + 155, 2) == std::string("\x0C\x00", 2));

    const uint32_t accepted = filestoreInstance()->acceptedWrites();
    // The same value again still posts the event, but no further file write is accepted.
    CHECK(datastoreSetUint16(32, 12) == DS_OK);
    events = takePostedEvents();
    REQUIRE(events.size() == 1);
    CHECK(events[0] == std::make_pair(151u, 32u));
    storeUpdate();
    REQUIRE(storeDrain());
    CHECK(filestoreInstance()->acceptedWrites() == accepted);
}

TEST_CASE("after a restart every persistent value is back")
{
    startEmpty();
    storeStart();
    settle();
    // A distinct in-range value for every settable persistent item.
    std::map<uint32_t, std::vector<uint8_t>> expected;
    for (uint32_t id = 4; id <= 223; ++id) {
        const DsItemDescriptor& d = dsCatalogue[id];
        // Read-only and non-persistent items are skipped; only the rest are compared after the
        // restart.
        if (d.notPersistent != 0 || d.readOnly != 0)
            continue;
        std::vector<uint8_t> value(datastoreGetSize(id));
        // Block items keep the bytes id + i, so a 3-byte item 40 would get 40, 41, 42.
        for (size_t i = 0; i < value.size(); ++i)
            value[i] = static_cast<uint8_t>(id + i);
        if (d.type == DS_TYPE_BOOL) {
            // Bools take 4 bytes holding id & 1, so odd items store 1.
            value.assign(4, 0);
            value[0] = id & 1;
        } else if (d.type != DS_TYPE_BLOCK) {
            // With no range, id * 3 + 1 (item 34 gives 103); with a range, the minimum plus id %
            // 3; only the first value.size() bytes are copied.
            uint32_t candidate =
                d.minimum == 0.0f && d.maximum == 0.0f ? id * 3 + 1 : static_cast<uint32_t>(d.minimum) + id % 3;
            std::memcpy(value.data(), &candidate, value.size());
        }
        REQUIRE(datastoreSetData(id, value.data()) == DS_OK);
        expected[id] = value;
    }
    // Counter state is set as well, so the restart also checks what comes back through the
    // counters.
    pulsSetCounterMode(14, 2, 0);
    pulsSetCounterUnits(3, 1234);
    pulsSetCounterAux(3, 56);
    datastoreRefreshItems(10000);
    storeUpdate();
    REQUIRE(storeDrain());

    // Only the pulse-input side is reset; the global store and its file stay, so storeStart loads
    // the image.
    pulsInit();  // a new process
    const StoreStart start = storeStart();
    CHECK(start.nvResult == DS_NV_LOADED);
    // versionResult 0: the stored layout matches and no migration runs.
    CHECK(start.versionResult == 0);
    CHECK(datastoreIsFirstRun() == 0);
    for (const auto& entry : expected) {
        CAPTURE(entry.first);
        std::vector<uint8_t> value(entry.second.size());
        datastoreCopyValue(entry.first, value.data());
        CHECK(value == entry.second);
    }
    int32_t remainder = 0, units = 0;
    pulsGetTripValue(14, 0, &remainder);
    pulsGetTripValue(14, 1, &units);
    // After the restart, counter 14's trip reads remainder 0 and units 2, and counter 3 its units
    // 1234 and remainder 56.
    CHECK(remainder == 0);
    CHECK(units == 2);
    uint32_t counterUnits = 0, counterRemainder = 0;
    float asFloat = 0;
    pulsGetCounterParam(3, &counterUnits);
    pulsGetCounterRemainder(3, &counterRemainder, &asFloat);
    CHECK(counterUnits == 1234);
    CHECK(counterRemainder == 56);
}

TEST_CASE("an item cut off a short store file is written back with the value in use")
{
    startEmpty();
    storeStart();
    settle();
    REQUIRE(datastoreSetUint16(135, 0xABCD) == DS_OK);
    REQUIRE(datastoreSetUint32(212, 20000) == DS_OK);
    settle();
    REQUIRE(fileBytes(135) == le16(0xABCD));
    // A crash while the file was extended: it ends inside item 135.
    REQUIRE(truncate(storeFilePath.c_str(), fileHeader + datastoreNvOffset(135) + 1) == 0);

    pulsInit();
    CHECK(storeStart().nvResult == DS_NV_LOADED);
    // The case does not fix this value; it checks that the file is brought in line with whatever
    // is in use after the load.
    const uint16_t inUse = datastoreGetUint16(135);
    // Setting another item triggers a write-behind pass, after which item 135's bytes are in the
    // file again.
    REQUIRE(datastoreSetUint32(212, 30000) == DS_OK);
    settle();
    CHECK(fileBytes(135) == le16(inUse));

    pulsInit();
    CHECK(storeStart().nvResult == DS_NV_LOADED);
    // The second restart loads both the rewritten item 135 and the later value of 212.
    CHECK(datastoreGetUint16(135) == inUse);
    CHECK(datastoreGetUint32(212) == 30000);
}

TEST_CASE("an image of layout 13 is migrated")
{
    startEmpty();
    storeStart();
    settle();
    // Storing 13 as the layout makes the next storeStart see an image of layout 13.
    REQUIRE(datastoreSetUint16(2, 13) == DS_OK);
    REQUIRE(datastoreSetUint16(222, 77) == DS_OK);
    REQUIRE(datastoreSetUint16(34, 1234) == DS_OK);
    storeUpdate();
    REQUIRE(storeDrain());

    OutputCapture output;
    // No pulsInit or store reset: storeStart runs again on the file just drained.
    const StoreStart start = storeStart();
    CHECK(start.nvResult == DS_NV_LOADED);
    CHECK(start.versionResult == 1);
    CHECK(output.waitFor("PrevVer: 13, CurVer: 14, InitAll: No"));
    CHECK(datastoreIsFirstRun() == 0);
    // From 13 only step 13 runs: the section maps are written and item 222 is zeroed, while step
    // 12's counter setups do not happen and item 34 keeps its value.
    CHECK(takeCounterSetups().empty());
    for (uint32_t map = 0; map < 4; ++map) {
        uint32_t words[13];
        datastoreGetData(218 + map, words);
        CHECK(std::memcmp(words, dsvcapplSectionMaps[map], sizeof words) == 0);
    }
    CHECK(datastoreGetUint16(222) == 0);
    CHECK(datastoreGetUint16(34) == 1234);
    // The layout item still reads 13 after storeStart; the first storeUpdate sets layout 14 and
    // revision 5.
    CHECK(datastoreGetUint16(2) == 13);
    storeUpdate();
    CHECK(datastoreGetUint16(2) == 14);
    CHECK(datastoreGetUint16(3) == 5);
    storeUpdate();
    REQUIRE(storeDrain());
    CHECK(fileBytes(2) == le16(14));
    CHECK(fileBytes(3) == le16(5));
    // The first two words of map 0 as they land in the file.
    CHECK(fileBytes(218).substr(0, 8) == std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
}

TEST_CASE("a wrong marker initialises every persistent item")
{
    startEmpty();
    storeStart();
    settle();
    REQUIRE(datastoreSetUint16(34, 1234) == DS_OK);
    storeUpdate();
    REQUIRE(storeDrain());
    std::string file = readTextFile(storeFilePath);
    // Bytes 20 and 21 belong to the marker; changing them makes the stored image unrecognised.
    file[20] = '\x00';
    file[21] = '\x11';
    REQUIRE(writeTextFile(storeFilePath, file));

    OutputCapture output;
    const StoreStart start = storeStart();
    CHECK(start.nvResult == DS_NV_INITIALISED);
    CHECK(start.versionResult == 1);
    CHECK(datastoreIsFirstRun() == 1);
    CHECK(output.waitFor("PrevVer: 0, CurVer: 14, InitAll: Yes"));
    for (uint32_t id = 4; id <= 223; ++id) {
        CAPTURE(id);
        std::vector<uint8_t> value(datastoreGetSize(id));
        datastoreCopyValue(id, value.data());
        std::vector<uint8_t> expected(value.size(), 0);
        uint8_t lowest[4] = {};
        datastoreCheckRange(id, lowest);  // zero, or pulled up to the minimum
        // At most the first 4 bytes come from lowest; longer items expect zeros beyond them.
        std::memcpy(expected.data(), lowest, std::min<size_t>(4, expected.size()));
        // Only types numbered above DS_TYPE_BLOCK are compared.
        if (dsCatalogue[id].type > DS_TYPE_BLOCK)
            CHECK(value == expected);
    }
    settle();
    // After settling, item 34 is written as 0 and the marker is back, so the next start loads.
    CHECK(fileBytes(34) == le16(0));
    CHECK(fileBytes(0) == std::string("\xB2\xA5\x00\x00", 4));
    CHECK(storeStart().nvResult == DS_NV_LOADED);
}

TEST_CASE("an empty store file does not switch persistence off")
{
    startEmpty();
    storeStart();
    settle();
    // The global store is destroyed before the file is emptied, so the next storeStart opens the
    // empty file.
    filestoreDestroy();
    REQUIRE(writeTextFile(storeFilePath, ""));
    CHECK(storeStart().nvResult == DS_NV_INITIALISED);
    settle();
    REQUIRE(datastoreSetUint16(34, 4321) == DS_OK);
    storeUpdate();
    REQUIRE(storeDrain());
    // The write-behind grows the emptied file back to the full 2994 bytes.
    CHECK(readTextFile(storeFilePath).size() == 2994);
    CHECK(storeStart().nvResult == DS_NV_LOADED);
    CHECK(datastoreGetUint16(34) == 4321);
}

TEST_CASE("the stored version, revision and path decide the previous version")
{
    struct Case {
        const char* what;
        uint16_t version;
        uint16_t revision;
        bool samePath;
        const char* migration;  // the defaults' line, or nullptr when nothing is migrated
    };
    // With the older layout 12, a revision of 15 gives PrevVer 0 while a revision of 14 still
    // migrates from 12; with the current layout 14, a revision of 15 migrates nothing.
    const Case cases[] = {
        {"current layout", 14, 5, true, nullptr},
        {"current layout, later revision", 14, 15, true, nullptr},
        {"older layout", 12, 5, true, "PrevVer: 12, CurVer: 14, InitAll: No"},
        {"older layout, revision above the layout", 12, 15, true, "PrevVer: 0, CurVer: 14, InitAll: Yes"},
        {"revision equal to the layout", 12, 14, true, "PrevVer: 12, CurVer: 14, InitAll: No"},
        {"another application", 14, 5, false, "PrevVer: 0, CurVer: 14, InitAll: Yes"},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        startEmpty();
        storeStart();
        settle();
        REQUIRE(datastoreSetUint16(2, c.version) == DS_OK);
        REQUIRE(datastoreSetUint16(3, c.revision) == DS_OK);
        if (!c.samePath) {
            // 49 bytes starting oem/ and otherwise zero, which differs from the stored path.
            uint8_t path[49] = {'o', 'e', 'm', '/'};
            REQUIRE(datastoreSetData(1, path) == DS_OK);
        }
        storeUpdate();
        REQUIRE(storeDrain());

        StoreStart start;
        bool logged = true;
        {
            // Scoped in the braces so the capture ends before the checks below.
            OutputCapture output;
            start = storeStart();
            if (c.migration != nullptr)
                logged = output.waitFor(c.migration);
        }
        CHECK(logged);
        CHECK(start.nvResult == DS_NV_LOADED);
        CHECK(start.versionResult == (c.migration != nullptr ? 1u : 0u));
        settle();
        // Migrated images reach layout 14 after settle; the others keep their stored layout, which
        // is 14 in both of those rows.
        CHECK(datastoreGetUint16(2) == (c.migration != nullptr ? 14 : c.version));
    }
}
