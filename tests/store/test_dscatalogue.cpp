// The item catalogue: layout of the store image, types, ranges, events and hooks.
#include <doctest/doctest.h>

#include <cstring>
#include <map>
#include <set>

#include "datastore.h"
#include "dscatalogue.h"
#include "dsnvmem.h"
#include "store_env.h"

namespace {

// Bound at namespace scope, so storeTestWorkDir() runs during static initialisation, before any
// test case of this file starts.
const std::string& workDir = storeTestWorkDir();

// Pairs an item id with the byte offset that datastoreNvOffset must report for it in the image of
// backend 1.
struct ImageOffset {
    uint32_t id;
    uint32_t offset;
};

// Every persistent item and its offset in the store image.
const ImageOffset imageOffsets[] = {
    {0, 0},      {1, 4},      {2, 53},     {3, 55},     {4, 57},     {5, 59},     {6, 63},     {7, 67},     {8, 71},
    {9, 75},     {10, 79},    {11, 83},    {12, 85},    {13, 89},    {14, 93},    {15, 97},    {16, 101},   {17, 105},
    {18, 109},   {19, 113},   {20, 117},   {21, 121},   {22, 125},   {23, 129},   {24, 133},   {25, 137},   {26, 141},
    {27, 145},   {28, 147},   {29, 149},   {30, 151},   {31, 153},   {32, 155},   {33, 157},   {34, 159},   {35, 161},
    {36, 163},   {37, 165},   {38, 167},   {39, 169},   {40, 171},   {41, 173},   {42, 175},   {43, 177},   {44, 179},
    {45, 181},   {46, 183},   {47, 185},   {48, 187},   {49, 189},   {50, 191},   {51, 193},   {52, 195},   {53, 197},
    {54, 199},   {55, 201},   {56, 203},   {57, 205},   {58, 207},   {59, 209},   {60, 211},   {61, 213},   {62, 215},
    {63, 217},   {64, 219},   {65, 221},   {66, 223},   {67, 225},   {68, 227},   {69, 229},   {70, 231},   {71, 233},
    {72, 235},   {73, 237},   {74, 239},   {75, 241},   {76, 243},   {77, 273},   {78, 471},   {79, 483},   {80, 495},
    {81, 507},   {82, 519},   {83, 531},   {84, 543},   {85, 555},   {86, 567},   {87, 579},   {88, 591},   {89, 603},
    {90, 615},   {91, 627},   {92, 639},   {93, 687},   {94, 735},   {95, 783},   {96, 831},   {97, 879},   {98, 927},
    {99, 975},   {100, 1023}, {101, 1071}, {102, 1119}, {103, 1167}, {104, 1215}, {105, 1263}, {106, 1311}, {107, 1359},
    {108, 1407}, {109, 1455}, {110, 1503}, {111, 1551}, {112, 1599}, {113, 1601}, {114, 1603}, {115, 1607}, {116, 1611},
    {117, 1615}, {118, 1616}, {119, 1618}, {120, 1816}, {121, 2218}, {122, 2222}, {123, 2226}, {124, 2230}, {125, 2231},
    {126, 2233}, {127, 2235}, {128, 2499}, {129, 2503}, {130, 2507}, {131, 2509}, {132, 2511}, {133, 2515}, {134, 2519},
    {135, 2523}, {136, 2525}, {137, 2527}, {138, 2529}, {139, 2531}, {140, 2533}, {141, 2535}, {142, 2537}, {143, 2539},
    {144, 2541}, {145, 2543}, {146, 2545}, {147, 2546}, {148, 2550}, {149, 2552}, {150, 2554}, {151, 2556}, {152, 2560},
    {153, 2564}, {154, 2566}, {155, 2568}, {156, 2570}, {157, 2572}, {158, 2574}, {159, 2576}, {160, 2578}, {161, 2580},
    {162, 2582}, {163, 2584}, {164, 2586}, {165, 2588}, {166, 2590}, {167, 2592}, {168, 2594}, {169, 2596}, {170, 2598},
    {171, 2600}, {172, 2602}, {173, 2604}, {174, 2606}, {175, 2608}, {176, 2610}, {177, 2612}, {178, 2614}, {179, 2616},
    {180, 2618}, {181, 2620}, {182, 2622}, {183, 2624}, {184, 2626}, {185, 2628}, {186, 2630}, {187, 2632}, {188, 2634},
    {189, 2636}, {190, 2638}, {191, 2640}, {192, 2642}, {193, 2644}, {194, 2646}, {195, 2648}, {196, 2650}, {197, 2652},
    {198, 2654}, {199, 2656}, {200, 2658}, {201, 2660}, {202, 2662}, {203, 2663}, {204, 2675}, {205, 2723}, {206, 2727},
    {207, 2731}, {208, 2733}, {209, 2735}, {210, 2739}, {211, 2743}, {212, 2747}, {213, 2751}, {214, 2755}, {215, 2756},
    {216, 2758}, {217, 2759}, {218, 2760}, {219, 2812}, {220, 2864}, {221, 2916}, {222, 2968}, {223, 2970},
};

// Reinterprets the 32-bit pattern as a float through memcpy, which stays within the aliasing rules
// that a pointer cast would break; the results of datastoreGetMin and datastoreGetMax go through
// it, so the tabled float limits are compared with the value those bits hold.
float limitOf(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST_CASE("the persistent items pack to the image at their offsets")
{
    // Each case initialises the store itself, so its checks do not hang on what an earlier case
    // left behind.
    REQUIRE(datastoreInit(2) == 0);
    // The table lists ids 0 to 223 once each, so a count of 224 catches a dropped or doubled entry
    // before the set below is built from it.
    REQUIRE(sizeof imageOffsets / sizeof imageOffsets[0] == 224);
    std::set<uint32_t> persistent;
    for (const ImageOffset& entry : imageOffsets) {
        CAPTURE(entry.id);
        persistent.insert(entry.id);
        CHECK(dsCatalogue[entry.id].notPersistent == 0);
        CHECK(dsCatalogue[entry.id].backend == 1);
        // Items pack back to back with no gaps: item 0 is a 4-byte UINT32 at 0, so item 1 starts
        // at 4; item 1 is the 49-byte block, so item 2 starts at 53; and the 198-byte block 77 at
        // 273 puts item 78 at 471.
        CHECK(datastoreNvOffset(entry.id) == entry.offset);
    }
    // Every id missing from the table must be held only in memory, so no item can reach the image
    // without an offset checked above.
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        if (persistent.count(id) == 0) {
            CAPTURE(id);
            CHECK(dsCatalogue[id].notPersistent == 1);
            CHECK(dsCatalogue[id].backend == 0);
        }
    }
    // The last item, 223, sits at 2970 and takes the final 4 bytes, giving 2974; backend 0 holds
    // no image, so its length is 0.
    CHECK(datastoreNvImageLength(1) == 2974);
    CHECK(datastoreNvImageLength(0) == 0);
}

TEST_CASE("rows, sizes and kinds of items")
{
    REQUIRE(datastoreInit(2) == 0);
    // Tallies over the whole catalogue, compared with fixed totals once the loop ends.
    uint32_t readOnly = 0, blocks = 0, events = 0, hooks = 0;
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        const DsItemDescriptor& d = dsCatalogue[id];
        CAPTURE(id);
        CHECK(d.id == id);
        // No item may be empty; the last case of this file shows the store refusing a table with a
        // zero-size item.
        CHECK(datastoreGetSize(id) > 0);
        CHECK(d.minChange == 0);
        // The extra parentheses make doctest treat the comparison as a plain bool instead of
        // decomposing it into operands that it would have to print; the same holds for each
        // pointer check below.
        CHECK((d.valueFunc == nullptr));
        CHECK(d.scale == 0.0f);
        CHECK((d.getFunc == nullptr));
        readOnly += d.readOnly;
        blocks += d.type == DS_TYPE_BLOCK ? 1 : 0;
        events += d.changeEvent != 0 ? 1 : 0;
        hooks += d.changeHook != nullptr ? 1 : 0;
        // Every record item is read-only, runs its hook in mode 1 and has both a refresh and a
        // load function, and no other item has any of these, so the read-only total below is also
        // the number of records.
        const bool record = d.type == DS_TYPE_RECORD;
        CHECK(d.readOnly == (record ? 1u : 0u));
        CHECK(d.hookMode == (record ? 1u : 0u));
        CHECK((d.refreshFunc != nullptr) == record);
        CHECK((d.loadFunc != nullptr) == record);
        // The refreshed items are the records plus ids 1, 2 and 3; every other item has refresh
        // period 0.
        const bool refreshed = record || id == 1 || id == 2 || id == 3;
        CHECK(d.refreshPeriod == (refreshed ? 10000u : 0u));
        // Each type whose value does not exceed DS_TYPE_BLOCK must carry a size function.
        if (d.type <= DS_TYPE_BLOCK)
            CHECK(bool(d.sizeFunc));
    }
    // The 24 events and 12 hooks equal the lengths of the lists in the events-and-hooks case, so
    // those lists cover every item that has either.
    CHECK(readOnly == 36);
    CHECK(blocks == 13);
    CHECK(events == 24);
    CHECK(hooks == 12);
}

TEST_CASE("selected rows as tabled")
{
    // One expected row; min and max are the store limits as floats, both 0 where the item has no
    // store range.
    struct Row {
        uint32_t id;
        uint32_t type;
        uint32_t size;
        float min;
        float max;
        uint32_t event;
        uint32_t counter;  // callback argument of the record items
    };
    const Row rows[] = {
        {0, DS_TYPE_UINT32, 4, 0, 0, 0, 0},          {1, DS_TYPE_BLOCK, 49, 0, 0, 0, 0},
        {5, DS_TYPE_UINT32, 4, 0, 0, 282, 0},        {8, DS_TYPE_BOOL, 4, 0, 0, 0, 0},
        {32, DS_TYPE_UINT16, 2, 1, 99, 151, 0},      {39, DS_TYPE_UINT16, 2, 10, 600, 0, 0},
        {77, DS_TYPE_BLOCK, 198, 0, 0, 0, 0},        {78, DS_TYPE_RECORD, 12, 0, 0, 0, 14},
        {84, DS_TYPE_RECORD, 12, 0, 0, 0, 5},        {92, DS_TYPE_RECORD, 48, 0, 0, 0, 1},
        {98, DS_TYPE_RECORD, 48, 0, 0, 0, 8},        {111, DS_TYPE_RECORD, 48, 0, 0, 0, 21},
        {117, DS_TYPE_UINT8, 1, 0, 0, 0, 0},         {119, DS_TYPE_BLOCK, 198, 0, 0, 204, 0},
        {120, DS_TYPE_BLOCK, 402, 0, 0, 0, 0},       {124, DS_TYPE_UINT8, 1, 40, 100, 330, 0},
        {127, DS_TYPE_BLOCK, 264, 0, 0, 0, 0},       {134, DS_TYPE_UINT32, 4, 10000, 4900000, 0, 0},
        {146, DS_TYPE_UINT8, 1, 3, 255, 0, 0},       {148, DS_TYPE_UINT16, 2, 0, 9999, 0, 0},
        {149, DS_TYPE_UINT16, 2, 0, 9999, 0, 0},     {203, DS_TYPE_RECORD, 12, 0, 0, 0, 10},
        {204, DS_TYPE_RECORD, 48, 0, 0, 0, 7},       {213, DS_TYPE_BOOL, 4, 0, 1, 0, 0},
        {218, DS_TYPE_BLOCK, 52, 0, 0, 0, 0},        {261, DS_TYPE_BLOCK, 14, 0, 0, 86, 0},
        {264, DS_TYPE_UINT32, 4, 0, 999999, 111, 0}, {276, DS_TYPE_SINT32, 4, 0, 0, 0, 0},
        {279, DS_TYPE_UINT32, 4, 0, 99999, 0, 0},    {305, DS_TYPE_UINT32, 4, 0, 0, 0, 0},
        {319, DS_TYPE_BOOL, 4, 0, 0, 333, 0},        {324, DS_TYPE_UINT16, 2, 1, 13, 0, 0},
        {328, DS_TYPE_BOOL, 4, 0, 0, 0, 0},
    };
    REQUIRE(datastoreInit(2) == 0);
    for (const Row& row : rows) {
        CAPTURE(row.id);
        // Type, size and both limits come from the store's getters, while the event and the
        // callback argument are read straight off the catalogue row.
        CHECK(datastoreGetType(row.id) == row.type);
        CHECK(datastoreGetSize(row.id) == row.size);
        CHECK(limitOf(datastoreGetMin(row.id)) == row.min);
        CHECK(limitOf(datastoreGetMax(row.id)) == row.max);
        CHECK(dsCatalogue[row.id].changeEvent == row.event);
        CHECK(dsCatalogue[row.id].callbackArg == row.counter);
    }
}

TEST_CASE("change events and change hooks sit on their items")
{
    // Item id and the event its change posts; the 24 pairs equal the event total counted over the
    // catalogue, so any other item posting an event fails that count.
    const std::pair<uint32_t, uint32_t> events[] = {
        {5, 282},   {11, 268},  {32, 151},  {67, 327},  {69, 203},  {119, 204}, {124, 330}, {126, 271},
        {224, 285}, {225, 80},  {227, 82},  {231, 264}, {257, 285}, {258, 285}, {259, 84},  {260, 85},
        {261, 86},  {262, 332}, {264, 111}, {278, 239}, {289, 262}, {290, 263}, {317, 205}, {319, 333},
    };
    for (const auto& event : events) {
        CAPTURE(event.first);
        CHECK(dsCatalogue[event.first].changeEvent == event.second);
    }
    const uint32_t hooked[] = {74, 114, 115, 116, 117, 123, 134, 135, 212, 266, 267, 274};
    for (uint32_t id : hooked) {
        CAPTURE(id);
        CHECK(bool(dsCatalogue[id].changeHook));
    }
    // Hook identity: 114 and 274 share one hook, as do 266 and 267, while 134 and 74 have
    // different ones.
    CHECK((dsCatalogue[134].changeHook != dsCatalogue[74].changeHook));
    CHECK((dsCatalogue[114].changeHook == dsCatalogue[274].changeHook));
    CHECK((dsCatalogue[266].changeHook == dsCatalogue[267].changeHook));
}

TEST_CASE("defaults of the validation")
{
    struct Row {
        uint32_t id;
        DsDefaultKind kind;
        uint32_t value, min, max;
    };
    // Validated rows carry a range that holds the default, as 9 within 1..99 for item 32, which
    // matches its store limits; plain and at-start rows keep zero bounds, and DS_DEFAULT_NONE rows
    // are all zero.
    const Row rows[] = {
        {4, DS_DEFAULT_VALIDATED, 9, 0, 65535},
        {14, DS_DEFAULT_PLAIN, 1, 0, 0},
        {32, DS_DEFAULT_VALIDATED, 9, 1, 99},
        {67, DS_DEFAULT_VALIDATED, 500, 300, 1100},
        {134, DS_DEFAULT_VALIDATED, 650000, 10000, 4900000},
        {149, DS_DEFAULT_PLAIN, 2753, 0, 0},
        {214, DS_DEFAULT_VALIDATED, 40, 25, 100},
        {224, DS_DEFAULT_AT_START, 255, 0, 0},
        {243, DS_DEFAULT_VALIDATED, 100, 10, 190},
        {0, DS_DEFAULT_NONE, 0, 0, 0},
        {305, DS_DEFAULT_NONE, 0, 0, 0},
    };
    for (const Row& row : rows) {
        CAPTURE(row.id);
        CHECK(dsItemDefaults[row.id].kind == row.kind);
        CHECK(dsItemDefaults[row.id].value == row.value);
        CHECK(dsItemDefaults[row.id].validMin == row.min);
        CHECK(dsItemDefaults[row.id].validMax == row.max);
    }
}

TEST_CASE("the validation range is each item's one range: it holds the default, and only these items' store limits "
          "take more")
{
    struct Narrower {
        uint32_t min, max;
    };
    // The speed calibration numbers, the access code, the colour schemes and
    // the physical switch count: their entry points check the validation range.
    const std::map<uint32_t, Narrower> narrower = {
        {114, {0, 40000}}, {115, {0, 40000}}, {116, {0, 40000}}, {148, {1000, 9999}},
        {150, {0, 5}},     {215, {0, 5}},     {217, {5, 13}},
    };
    // Collects each validated item whose store limits reach past its validation range, keyed by
    // id, with the validation range as the value.
    std::map<uint32_t, Narrower> found;
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        const DsItemDescriptor& item = dsCatalogue[id];
        const DsItemDefault& check = dsItemDefaults[id];
        if (check.kind != DS_DEFAULT_VALIDATED)
            continue;
        CAPTURE(id);
        CHECK(check.validMin <= check.value);
        CHECK(check.value <= check.validMax);
        // Both store limits at 0 means the item has no store range, so only the validation range
        // applies.
        if (item.minimum == 0.0f && item.maximum == 0.0f)
            continue;
        // The store takes the default that the validation writes.
        CHECK(item.minimum <= static_cast<float>(check.value));
        CHECK(static_cast<float>(check.value) <= item.maximum);
        // For example, item 148 has store limits 0..9999 but a validation range of 1000..9999;
        // since 0 < 1000, found[148] becomes {1000, 9999}.
        if (item.minimum < static_cast<float>(check.validMin) || item.maximum > static_cast<float>(check.validMax))
            found[id] = {check.validMin, check.validMax};
    }
    // Equal sizes, together with each expected id found with its range, make found and narrower
    // the same map.
    CHECK(found.size() == narrower.size());
    for (const auto& row : narrower) {
        CAPTURE(row.first);
        const auto at = found.find(row.first);
        CHECK(at != found.end());
        // Skips the comparisons when the id is missing, since at->second would otherwise be read
        // through end().
        if (at == found.end())
            continue;
        CHECK(at->second.min == row.second.min);
        CHECK(at->second.max == row.second.max);
    }
}

TEST_CASE("a value is kept at start within the item's validation range for the sprayer's mode, 0 or 1 in a yes/no "
          "item, and any value of an unchecked item")
{
    // The value is 64-bit and signed, so the cases can pass -1 as well as any 32-bit value;
    // keptNh3 and keptCrop are the expected results for a third argument of true and of false.
    struct Case {
        uint32_t id;
        int64_t value;
        bool keptNh3;
        bool keptCrop;
    };
    const Case cases[] = {
        {DS_SPEED_CAL_NUMBER, 0, true, true},
        {DS_SPEED_CAL_NUMBER, 40000, true, true},
        {DS_SPEED_CAL_NUMBER, 40001, false, false},
        {DS_SETTINGS_PASSWORD, 999, false, false},
        {DS_SETTINGS_PASSWORD, 1000, true, true},
        {DS_SETTINGS_PASSWORD, -1, false, false},
        {DS_TANK_CAL_STEPS, 0, false, false},
        {DS_TANK_CAL_STEPS, 1, true, true},
        {DS_TANK_CAL_STEPS, 65535, true, true},
        // Yes/no items: the start-up writes the default over anything else.
        {DS_TANK_SENSOR_PRESENT, 0, true, true},
        {DS_TANK_SENSOR_PRESENT, 1, true, true},
        {DS_TANK_SENSOR_PRESENT, 2, false, false},
        {DS_KEY_BEEP, -1, false, false},
        {DS_NH3_MODE, 2, false, false},
        // The mode's factors: 300..1100 and 1000..35000 in NH3 mode, 800..2000 and 1..200 else.
        {DS_DENSITY_FACTOR, 299, false, false},
        {DS_DENSITY_FACTOR, 300, true, false},
        {DS_DENSITY_FACTOR, 799, true, false},
        {DS_DENSITY_FACTOR, 800, true, true},
        {DS_DENSITY_FACTOR, 1100, true, true},
        {DS_DENSITY_FACTOR, 1101, false, true},
        {DS_DENSITY_FACTOR, 2000, false, true},
        {DS_DENSITY_FACTOR, 2001, false, false},
        {DS_SPRAYER_MODE_FACTOR, 0, false, false},
        {DS_SPRAYER_MODE_FACTOR, 1, false, true},
        {DS_SPRAYER_MODE_FACTOR, 200, false, true},
        {DS_SPRAYER_MODE_FACTOR, 201, false, false},
        {DS_SPRAYER_MODE_FACTOR, 1000, true, false},
        {DS_SPRAYER_MODE_FACTOR, 35000, true, false},
        {DS_SPRAYER_MODE_FACTOR, 35001, false, false},
        // Not checked at start: a plain item that is no yes/no item, a stored
        // item without a start value, an id beyond the catalogue.
        {DS_CLEAR_TOTALS_CODE, 65535, true, true},
        {DS_STORE_VERSION, 123456, true, true},
        {DS_ITEM_COUNT, 5, true, true},
    };
    // Each value is tried in both modes; for example, DS_DENSITY_FACTOR 1101 lies above NH3's 1100
    // but inside 800..2000, so it is refused with true and kept with false.
    for (const Case& c : cases) {
        CAPTURE(c.id);
        CAPTURE(c.value);
        CHECK(dsItemKeptAtStart(c.id, c.value, true) == c.keptNh3);
        CHECK(dsItemKeptAtStart(c.id, c.value, false) == c.keptCrop);
    }
}

TEST_CASE("a table out of order or with an empty item is refused")
{
    // Static, so the full copy of the catalogue stays off the stack; each memcpy restores the copy
    // before a single row is spoiled.
    static DsItemDescriptor table[DS_ITEM_COUNT];
    std::memcpy(table, dsCatalogue, sizeof table);
    table[200].id = 201;
    // A row whose id does not equal its index gets 13, which is told apart from the 1 returned for
    // an empty item below.
    CHECK(datastoreInitWithTable(2, table) == 13);

    std::memcpy(table, dsCatalogue, sizeof table);
    table[40].type = DS_TYPE_BLOCK;  // a block without size function has size 0
    CHECK(datastoreInitWithTable(2, table) == 1);

    // Initialising with the real catalogue again leaves a valid store for the cases that follow.
    CHECK(datastoreInit(2) == 0);
}
