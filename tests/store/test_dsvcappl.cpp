// Application defaults: the migration steps by previous layout version, the
// console variants and the validators.
#include <doctest/doctest.h>

#include <cstring>

#include "datastore.h"
#include "doubles/store_doubles.h"
#include "dsvcappl.h"
#include "store_env.h"
#include "vkinfo.h"

namespace {

// Bound at static initialisation; the device-information case below builds its directory under it.
const std::string& workDir = storeTestWorkDir();

// The text readPartNumber hands out; nullptr stands for a console that reports no part number at
// all.
const char* partNumber = nullptr;
uint32_t readPartNumber(char* buffer, uint32_t size)
{
    // With no number set, returns 0 and leaves buffer untouched; the variant table relies on this
    // for its nullptr row.
    if (partNumber == nullptr)
        return 0;
    // snprintf cuts the text to size - 1 bytes and ends it with a NUL, so a long number cannot
    // overrun buffer.
    std::snprintf(buffer, size, "%s", partNumber);
    return 1;
}

// Every item a step touches, set to a value no step writes.
void markItems()
{
    // Every call starts from datastoreInit(2), which must return 0, so each loop iteration begins
    // from the same initialisation.
    REQUIRE(datastoreInit(2) == 0);
    // Step 5 writes 1 to items 150 and 151, and step 6 clears 152, so each gets the value its step
    // does not write.
    datastoreSetUint16(150, 7);
    datastoreSetBool(151, 0);
    datastoreSetBool(152, 1);
    // Items 153 to 201 and the byte item 202 are all zeroed by step 7; the 5 lets
    // alarmCountsCleared tell a skipped step apart.
    for (uint32_t id = 153; id <= 201; ++id)
        datastoreSetUint16(id, 5);
    datastoreSetUint8(202, 5);
    datastoreSetUint16(145, 5);
    datastoreSetBool(205, 1);
    datastoreSetBool(206, 1);
    datastoreSetBool(223, 1);
    datastoreSetBool(209, 1);
    datastoreSetBool(210, 1);
    datastoreSetUint16(222, 5);
    // Drains setups recorded by earlier calls, so the later takeCounterSetups sees only those of
    // the run under test.
    takeCounterSetups();
}

// True only when all four items 218 to 221 hold, word for word, the 13 words of the matching
// dsvcapplSectionMaps row, which step 13 writes.
bool mapsWritten()
{
    for (uint32_t map = 0; map < 4; ++map) {
        uint32_t words[13];
        datastoreGetData(218 + map, words);
        if (std::memcmp(words, dsvcapplSectionMaps[map], sizeof words) != 0)
            return false;
    }
    return true;
}

// A single item still holding markItems' 5 makes this false.
bool alarmCountsCleared()
{
    for (uint32_t id = 153; id <= 201; ++id) {
        if (datastoreGetUint16(id) != 0)
            return false;
    }
    return datastoreGetUint8(202) == 0;
}

}  // namespace

TEST_CASE("each previous version runs its own step and every later one")
{
    // 512-999 is none of 512-201 to 512-203, so step 10 writes 0 to item 206.
    dsvcapplSetPartNumberReader(readPartNumber);
    partNumber = "512-999";
    // Covers 0 to 15: 0 to 4 take the init-all path with no step, 5 runs steps 5 to 13, 13 runs
    // only step 13, and 14 and 15 run none.
    for (uint32_t prev = 0; prev <= 15; ++prev) {
        CAPTURE(prev);
        markItems();
        OutputCapture output;
        const uint32_t initAll = dsvcapplSetDefaultValues(prev);
        // Step k runs when 5 <= prev <= k.
        auto ran = [prev](uint32_t step) { return prev >= 5 && prev <= step; };
        // Versions 0 to 4 return 1 and run none of the steps, so every marked item keeps the value
        // markItems gave it.
        CHECK(initAll == (prev <= 4 ? 1u : 0u));
        CHECK(datastoreGetUint16(150) == (ran(5) ? 1 : 7));
        CHECK(datastoreGetBool(151) == (ran(5) ? 1u : 0u));
        CHECK(datastoreGetBool(152) == (ran(6) ? 0u : 1u));
        CHECK(alarmCountsCleared() == ran(7));
        CHECK(datastoreGetUint16(145) == (ran(8) ? 0 : 5));
        CHECK(datastoreGetBool(205) == (ran(9) ? 0u : 1u));
        CHECK(datastoreGetBool(206) == (ran(10) ? 0u : 1u));
        CHECK(datastoreGetBool(223) == (ran(11) ? 0u : 1u));
        CHECK(datastoreGetBool(209) == (ran(11) ? 0u : 1u));
        CHECK(datastoreGetBool(210) == (ran(11) ? 0u : 1u));
        // Step 12 sets up counters 4 and then 6; the vector comparison also checks that order.
        CHECK(takeCounterSetups() == (ran(12) ? std::vector<uint32_t>{4, 6} : std::vector<uint32_t>{}));
        CHECK(mapsWritten() == ran(13));
        CHECK(datastoreGetUint16(222) == (ran(13) ? 0 : 5));
        // For prev 7 this reads "PrevVer: 7, CurVer: 14, InitAll: No".
        const std::string line =
            "PrevVer: " + std::to_string(prev) + ", CurVer: 14, InitAll: " + (prev <= 4 ? "Yes" : "No");
        CHECK(output.waitFor(line));
    }
}

TEST_CASE("the console variant decides the part-number flag")
{
    struct Case {
        const char* number;
        uint32_t flag;
    };
    // Flag 1 only for exactly 512-201, 512-202 and 512-203; a prefix, a longer number, empty text
    // and no number at all give 0.
    const Case cases[] = {
        {"512-201", 1}, {"512-202", 1}, {"512-203", 1}, {"512-204", 0},
        {"512-20", 0},  {"", 0},        {nullptr, 0},   {"512-2021", 0},
    };
    dsvcapplSetPartNumberReader(readPartNumber);
    for (const Case& c : cases) {
        CAPTURE(c.number == nullptr ? "none" : c.number);
        partNumber = c.number;
        markItems();
        // Preset to the opposite of the expected flag, so a run that leaves item 206 alone fails.
        datastoreSetBool(206, c.flag == 0 ? 1 : 0);
        // Previous version 10 runs steps 10 to 13, and step 10 is the one that writes item 206.
        dsvcapplSetDefaultValues(10);
        CHECK(datastoreGetBool(206) == c.flag);
    }
}

TEST_CASE("by default the part number comes from the device-information files")
{
    const std::string dir = workDir + "/info";
    // The result of mkdir goes unchecked, so a directory already present does not stop the case.
    mkdir(dir.c_str(), 0755);
    vkinfoSetFilepath(dir.c_str());
    // With no reader installed, the part number comes through vkinfo from @vk_info.xml in the path
    // set above.
    dsvcapplSetPartNumberReader(nullptr);
    struct Case {
        const char* number;
        uint32_t flag;
    };
    const Case cases[] = {{"512-202", 1}, {"512-999", 0}};
    for (const Case& c : cases) {
        CAPTURE(c.number);
        const std::string file =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FILE>\n<HEADER>\n<VERSION>1.0.0</VERSION>\n"
            "<CONTENTS>VELMAR GENERAL DEVICE INFORMATION</CONTENTS>\n</HEADER>\n<ECU_INFO>\n"
            "<ECU_INFO_OWNER><ITEM_NUMBER>" +
            std::string(c.number) + "</ITEM_NUMBER></ECU_INFO_OWNER>\n</ECU_INFO>\n</FILE>\n";
        REQUIRE(writeTextFile(dir + "/@vk_info.xml", file));
        // Re-reads the rewritten file before the defaults run, so each row sees its own number.
        vkinfoInit();
        markItems();
        datastoreSetBool(206, c.flag == 0 ? 1 : 0);
        dsvcapplSetDefaultValues(10);
        CHECK(datastoreGetBool(206) == c.flag);
    }
}

TEST_CASE("validators keep values in range and otherwise write the default")
{
    REQUIRE(datastoreInit(2) == 0);
    REQUIRE(datastoreSetUint16(34, 0) == DS_OK);
    CHECK(dsvcapplValidateUint16(34, 1, 10, 5, 0) == 0);  // the setter's result
    CHECK(datastoreGetUint16(34) == 5);
    // 5 lies inside 1 to 10, so it is kept and returned, and the default 7 is not written.
    CHECK(dsvcapplValidateUint16(34, 1, 10, 7, 0) == 5);
    // A last argument of 1 writes the default even though 5 was in range.
    CHECK(dsvcapplValidateUint16(34, 1, 10, 7, 1) == 0);
    CHECK(datastoreGetUint16(34) == 7);

    REQUIRE(datastoreSetUint32(116, 50000) == DS_OK);
    CHECK(dsvcapplValidateUint32(116, 0, 40000, 123, 0) == 0);
    CHECK(datastoreGetUint32(116) == 123);
    // 123 now lies inside 0 to 40000 and is returned.
    CHECK(dsvcapplValidateUint32(116, 0, 40000, 456, 0) == 123);

    REQUIRE(datastoreSetUint8(217, 200) == DS_OK);
    CHECK(dsvcapplValidateUint8(217, 5, 13, 9, 0) == 0);
    CHECK(datastoreGetUint8(217) == 9);

    REQUIRE(datastoreSetBool(147, 3) == DS_OK);
    // 3 is neither 0 nor 1, so the default 1 is written.
    dsvcapplValidateBool(147, 1, 0);
    CHECK(datastoreGetBool(147) == 1);
    REQUIRE(datastoreSetBool(147, 0) == DS_OK);
    dsvcapplValidateBool(147, 1, 0);
    CHECK(datastoreGetBool(147) == 0);
    // The last argument 1 forces the default over a valid 0.
    dsvcapplValidateBool(147, 1, 1);
    CHECK(datastoreGetBool(147) == 1);
}
