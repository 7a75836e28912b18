/*
 * Tests the configuration file reader and writer together with the per-section tip table. A
 * console state is exported with ConfigurationWrite, the XML text is edited with string helpers,
 * written to cfgdtConfigFilePath() and read back with ConfigurationReadIn under a start-up or
 * import reason. The tests pin down how each value is checked against its item's or table's range,
 * when a refused value takes the entry's default and when the console keeps its own, and what the
 * reader logs. A file that cannot be parsed is deleted without touching the tables. Every test
 * starts from Config: nine sections of six tips and no file.
 */
#include "cfgdt_if.h"

#include "cdebug.h"
#include "cfgfile.h"
#include "coretables_env.h"
#include "eventids.h"
#include "filefunc.h"
#include "toolsmisc.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "noztables.h"
#include "test_capture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The store, the nozzle data and a tip table of 9 sections with 6 tips each.
struct Config : CoreEnv {
    Config()
    {
        REQUIRE(nozinfoInit(0) == 1);
        // The section count is set before the tips because cfgdtSetSectionTips ignores sections
        // beyond it (see the range test); a spacing of 500 makes each section's width its tips
        // times 500.
        REQUIRE(datastoreSetUint16(DS_NUMBER_OF_SECTIONS, 9) == DS_OK);
        REQUIRE(datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, 13) == DS_OK);
        REQUIRE(datastoreSetUint16(DS_TIP_SPACING, 500) == DS_OK);
        for (uint32_t i = 1; i <= 9; ++i)
            cfgdtSetSectionTips(i, 6);
        // No file is left from an earlier test, so a read without writing one takes the
        // missing-file path.
        removeRegularFile(cfgdtConfigFilePath());
        takeCoreEvents();
    }
};

std::string exportText()
{
    // Writes the console's current state to a scratch file and returns its text; the helpers below
    // edit this text rather than build files from nothing.
    const std::string path = coreTestWorkDir() + "/export.xml";
    REQUIRE(ConfigurationWrite(path.c_str()) == 1);
    return readTextFile(path);
}

// Replaces the first DATA from position at on.
std::string withDataAfter(std::string text, size_t at, const std::string& data)
{
    REQUIRE(at != std::string::npos);
    // at must lie before the wanted DATA. 6 is the length of "<DATA>", so only the value between
    // the tags is replaced: "<DATA>6</DATA>" with data "77" becomes "<DATA>77</DATA>".
    const size_t open = text.find("<DATA>", at);
    const size_t close = text.find("</DATA>", open);
    return text.replace(open + 6, close - open - 6, data);
}

// Replaces the DATA of PARAM entry in an exported text.
std::string withParam(const std::string& text, uint32_t entry, const std::string& data)
{
    // Takes the first "<ID>n</ID>" in the text and replaces the DATA that follows it.
    return withDataAfter(text, text.find("<ID>" + std::to_string(entry) + "</ID>"), data);
}

// Replaces the DATA of sub-parameter sub of PARAM entry in an exported text.
std::string withSubParam(const std::string& text, uint32_t entry, uint32_t sub, const std::string& data)
{
    // The exported text separates fields with \n\r, so the patterns include it to anchor on the
    // PARAM's own ID line.
    const size_t at = text.find("<PARAM>\n\r<ID>" + std::to_string(entry) + "</ID>");
    REQUIRE(at != std::string::npos);
    const size_t subAt = text.find("<SUB_PARAM>\n\r<ID>" + std::to_string(sub) + "</ID>", at);
    // The sub-parameter must come before this PARAM's closing tag; otherwise it belongs to a later
    // entry.
    REQUIRE(subAt < text.find("</PARAM>", at));
    return withDataAfter(text, subAt, data);
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Searching again from at + 1 also counts overlapping matches.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST_CASE("configuration data: export and read back")
{
    Config env;
    // These entries are changed from the Config base before the export, so the values read back
    // cannot be mistaken for defaults.
    REQUIRE(datastoreSetUint16(DS_TANK_MAX_CONTENT, 3200) == DS_OK);
    REQUIRE(datastoreSetUint32(DS_FLOW_CAL_NUMBER, 700000) == DS_OK);
    REQUIRE(datastoreSetUint16(DS_LANGUAGE_ID, 1031) == DS_OK);
    cfgdtSetSectionTips(3, 8);
    cfgdtSetSectionTips(9, 11);
    REQUIRE(nozpresetSetNozzleType(2, 16) == 1);
    REQUIRE(nozpresetSetNozzleSizeIx(2, 1) == 1);
    const std::string text = exportText();
    CHECK(text.find("KESTROM_SPRAYER") != std::string::npos);
    REQUIRE(writeTextFile(cfgdtConfigFilePath(), text));

    // Everything changes after the export; the read brings the exported values back.
    REQUIRE(datastoreSetUint16(DS_TANK_MAX_CONTENT, 100) == DS_OK);
    REQUIRE(datastoreSetUint32(DS_FLOW_CAL_NUMBER, 650000) == DS_OK);
    REQUIRE(datastoreSetUint16(DS_LANGUAGE_ID, 2057) == DS_OK);
    cfgdtSetSectionTips(3, 1);
    cfgdtSetSectionTips(9, 1);
    REQUIRE(nozpresetSetNozzleType(2, 3) == 1);
    REQUIRE(nozpresetSetNozzleSizeIx(2, 5) == 1);

    // An import over changed values: the items, sections 3 and 9 and preset 2 take the file's
    // values again, and the untouched sections keep their 6.
    CHECK(ConfigurationReadIn(CFGDT_READ_IMPORT) == 1);
    CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 3200);
    CHECK(datastoreGetUint32(DS_FLOW_CAL_NUMBER) == 700000);
    CHECK(datastoreGetUint16(DS_LANGUAGE_ID) == 1031);
    CHECK(cfgdtGetSectionTips(3) == 8);
    CHECK(cfgdtGetSectionTips(9) == 11);
    CHECK(cfgdtGetSectionTips(1) == 6);
    CHECK(nozpresetGetNozzleType(2) == 16);
    CHECK(nozpresetGetNozzleSizeIx(2) == 1);
    // A second export is the first one again: every entry kept its value.
    CHECK(exportText() == text);
    CHECK(count(text, "<PARAM>") == CFGDT_ENTRY_COUNT);
    // A file that was read successfully is left in place; a refused one is deleted, as the next
    // test shows.
    CHECK(fileExists(cfgdtConfigFilePath()));
}

TEST_CASE("configuration data: reasons, missing and refused files")
{
    Config env;
    const std::string text = exportText();

    SUBCASE("any reason but start-up and import does nothing")
    {
        // Entry 1 is DS_TANK_MAX_CONTENT. Reasons 0 and 336 return 0 and apply nothing; only the
        // start-up reason applies 1234.
        REQUIRE(writeTextFile(cfgdtConfigFilePath(), withParam(text, 1, "1234")));
        CHECK(ConfigurationReadIn(0) == 0);
        CHECK(ConfigurationReadIn(336) == 0);
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) != 1234);
        CHECK(ConfigurationReadIn(CFGDT_READ_STARTUP) == 1);
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 1234);
    }

    SUBCASE("a missing file gives every item its default and is not an error to delete")
    {
        // Without a file the read returns 0 and resets items to their defaults, so 1234 becomes
        // 5000; the tip table keeps its 6.
        REQUIRE(datastoreSetUint16(DS_TANK_MAX_CONTENT, 1234) == DS_OK);
        CHECK(ConfigurationReadIn(CFGDT_READ_STARTUP) == 0);
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 5000);
        CHECK(cfgdtGetSectionTips(2) == 6);
    }

    SUBCASE("a refused file is deleted and its sub-parameters are not applied")
    {
        // Entry 13, the section count, and every tip count are changed, but the unclosed SETUP
        // makes the whole file refused: the read returns 0, the file is deleted and no 77 reaches
        // the table.
        std::string broken = withParam(text, 13, "9");
        broken.replace(broken.find("</SETUP>"), 8, "</SETUP");  // never closes
        // The tip counts of the file differ from the table's.
        while (broken.find("<DATA>6</DATA>") != std::string::npos)
            broken.replace(broken.find("<DATA>6</DATA>"), 14, "<DATA>77</DATA>");
        REQUIRE(writeTextFile(cfgdtConfigFilePath(), broken));
        CHECK(ConfigurationReadIn(CFGDT_READ_IMPORT) == 0);
        CHECK_FALSE(fileExists(cfgdtConfigFilePath()));
        for (uint32_t i = 1; i <= 9; ++i)
            CHECK(cfgdtGetSectionTips(i) == 6);
    }
}

TEST_CASE("configuration data: section counts from the file")
{
    Config env;
    const std::string text = exportText();
    // Twelve sections in the file, with twelve tip counts.
    std::string twelve = withParam(text, 13, "12");
    const std::string lastTip = "<SUB_PARAM>\n\r<ID>9</ID>\n\r<DATA>6</DATA>\n\r</SUB_PARAM>";
    const size_t at = twelve.find(lastTip);
    REQUIRE(at != std::string::npos);
    std::string more;
    for (uint32_t i = 10; i <= 12; ++i)
        more += "\n\r<SUB_PARAM>\n\r<ID>" + std::to_string(i) + "</ID>\n\r<DATA>" + std::to_string(i) +
                "</DATA>\n\r</SUB_PARAM>";
    twelve.insert(at + lastTip.size(), more);

    SUBCASE("a file with 12 sections keeps all 12 tip counts")
    {
        REQUIRE(writeTextFile(cfgdtConfigFilePath(), twelve));
        CHECK(ConfigurationReadIn(CFGDT_READ_IMPORT) == 1);
        CHECK(datastoreGetUint16(DS_NUMBER_OF_SECTIONS) == 12);
        for (uint32_t i = 10; i <= 12; ++i)
            CHECK(cfgdtGetSectionTips(i) == i);
        // 13 switches: nothing to reduce.
        for (const PostedEvent& event : takeCoreEvents())
            CHECK(event.first != EV_SET_NUMBER_OF_SECTIONS);
    }

    SUBCASE("more sections than switches posts the switch count")
    {
        // With only 9 switches, the reader compares the file's 12 sections with the switch count
        // and posts 9 as the event's value.
        REQUIRE(datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, 9) == DS_OK);
        REQUIRE(writeTextFile(cfgdtConfigFilePath(), twelve));
        CHECK(ConfigurationReadIn(CFGDT_READ_STARTUP) == 1);
        bool posted = false;
        for (const PostedEvent& event : takeCoreEvents())
            posted = posted || (event.first == EV_SET_NUMBER_OF_SECTIONS && event.second == 9);
        CHECK(posted);
    }
}

TEST_CASE("configuration data: section tips and widths")
{
    Config env;

    SUBCASE("sums over a bitmap; bit 0 is no section")
    {
        // Bits 1 and 9 select sections 1 and 9: 4 + 10 = 14 tips and 14 x 500 = 7000 width.
        // Section 9 alone is 10 x 500 = 5000.
        cfgdtSetSectionTips(1, 4);
        cfgdtSetSectionTips(9, 10);
        const uint16_t bitmap[7] = {static_cast<uint16_t>((1u << 0) | (1u << 1) | (1u << 9)), 0, 0, 0, 0, 0, 0};
        CHECK(cfgdtSumSectionTips(bitmap) == 14);
        CHECK(cfgdtSumSectionWidth(bitmap) == 7000);
        CHECK(cfgdtGetSectionWidth(9) == 5000);
        // Only bit 0 is set, which names no section, so the sum is 0.
        const uint16_t none[7] = {1, 0, 0, 0, 0, 0, 0};
        CHECK(cfgdtSumSectionTips(none) == 0);
    }

    SUBCASE("sections beyond the count or the table are out of range")
    {
        // Section 10 is beyond the 9 sections, so the set is ignored and the get returns 0.
        cfgdtSetSectionTips(10, 3);
        CHECK(cfgdtGetSectionTips(10) == 0);
        // With 99 sections, 99 is still refused while 98 is taken, so the table itself ends before
        // section 99.
        REQUIRE(datastoreSetUint16(DS_NUMBER_OF_SECTIONS, 99) == DS_OK);
        cfgdtSetSectionTips(99, 3);
        CHECK(cfgdtGetSectionTips(99) == 0);
        CHECK(cfgdtGetSectionWidth(99) == 0);
        int32_t value = 0;
        // The parameter-style get and set also return 0 for section 99.
        CHECK(cfgdtGetSectionTipsParam(0, 99, &value) == 0);
        CHECK(cfgdtSetSectionTipsParam(0, 99, 5) == 0);
        cfgdtSetSectionTips(98, 3);
        CHECK(cfgdtGetSectionTips(98) == 3);
        uint16_t all[7];
        // With every bit set, including those past the table, the sum of the known sections is
        // still positive.
        std::fill(all, all + 7, 0xFFFF);
        CHECK(cfgdtSumSectionTips(all) > 0);
    }

    SUBCASE("the table is stored and loaded")
    {
        cfgdtSetSectionTips(5, 13);
        // The stored table is indexed by section number, so section 5 is stored[5].
        uint16_t stored[CFGDT_TIP_TABLE_SIZE];
        REQUIRE(datastoreGetData(DS_BOOM_SECTION_TABLE, stored) == DS_OK);
        CHECK(stored[5] == 13);
        // A different value is written into the store to show that loading takes the store's copy.
        stored[5] = 2;
        REQUIRE(datastoreSetData(DS_BOOM_SECTION_TABLE, stored) == DS_OK);
        cfgdtInitSectionTips(1);  // a count was set since start-up: loads
        CHECK(cfgdtGetSectionTips(5) == 2);
    }
}

TEST_CASE("configuration data: the part number decides the default of entry 52")
{
    struct Case {
        const char* partNumber;
        uint32_t flag;
    };
    // Only the four exact part numbers give 1. A suffix, an extra digit, a shorter prefix, an
    // empty string and null all give 0.
    const Case cases[] = {
        {"512-201", 1},  {"512-202", 1}, {"512-203", 1}, {"512-204", 1}, {"512-204x", 0},
        {"512-2041", 0}, {"512-205", 0}, {"512-20", 0},  {"", 0},        {nullptr, 0},
    };
    for (const Case& c : cases) {
        // A null part number is captured as a label instead of as text.
        CAPTURE(c.partNumber == nullptr ? "(none)" : c.partNumber);
        CHECK(cfgdtPartNumberFlagDefault(c.partNumber) == c.flag);
    }
}

TEST_CASE("configuration data: malformed files never crash the read nor reach the tables")
{
    Config env;
    const std::string text = exportText();
    // Every cut of the valid file, and the file with single bytes changed.
    std::vector<std::string> corpus;
    // Prefixes of the valid text every 37 characters, from empty up to just short of the whole.
    for (size_t length = 0; length < text.size(); length += 37)
        corpus.push_back(text.substr(0, length));
    const char noise[] = {'<', '>', '/', '\0', '9', '-', 'x', '\xff'};
    // One byte every 53 is changed to a tag or digit character, NUL or 0xff, chosen by its
    // position.
    for (size_t at = 0; at < text.size(); at += 53) {
        std::string mutated = text;
        mutated[at] = noise[at % sizeof noise];
        corpus.push_back(mutated);
    }
    corpus.push_back(std::string(5000, '<'));
    corpus.push_back("<FILE><FILE><FILE>");
    for (const std::string& file : corpus) {
        // The tips are reset before each file, so a change made by an earlier accepted file cannot
        // hide one made by a refused file.
        for (uint32_t i = 1; i <= 9; ++i)
            cfgdtSetSectionTips(i, 6);
        REQUIRE(writeTextFile(cfgdtConfigFilePath(), file));
        if (ConfigurationReadIn(CFGDT_READ_IMPORT) == 1)
            continue;  // a change that still makes a whole, valid file
        // Every refused file must be deleted and must leave all nine tip counts at 6, so nothing
        // from a bad file is applied before the file is found bad.
        CHECK_FALSE(fileExists(cfgdtConfigFilePath()));
        for (uint32_t i = 1; i <= 9; ++i)
            REQUIRE(cfgdtGetSectionTips(i) == 6);
    }
}

namespace {

// Reads the file as an import and returns what the reader logged.
std::string importLogged(const std::string& file)
{
    // Writes the file, captures stdout during an import and requires the read to return 1 even
    // when some values are refused.
    REQUIRE(writeTextFile(cfgdtConfigFilePath(), file));
    StdoutCapture log(coreTestWorkDir() + "/import.log");
    CHECK(ConfigurationReadIn(CFGDT_READ_IMPORT) == 1);
    // Flushed so that buffered log text is in the capture file before it is read.
    std::fflush(stdout);
    return log.text();
}

std::string refusal(const std::string& entry, const std::string& value)
{
    // The start of each refusal line; a reason may follow, as the later tests check.
    return "entry " + entry + ": value " + value + " refused";
}

}  // namespace

TEST_CASE("configuration data: a value beyond what its item or table takes is refused and logged, not cut")
{
    Config env;
    // From here on log lines are written at once, so that a read's refusals can be seen.
    CDebug::getInstance().shutdown();
    REQUIRE(nozpresetSetNozzleType(2, 16) == 1);
    REQUIRE(nozpresetSetNozzleSizeIx(2, 1) == 1);
    const std::string text = exportText();

    SUBCASE("item entries: the item takes the value, or keeps what the console had")
    {
        struct Case {
            uint32_t entry;
            uint32_t item;
            const char* data;
            bool taken;
            int32_t held;  // the item's value before the import, not the entry's default
        };
        const Case cases[] = {
            // Limits 0..1000: below and above wrapped or cut into the range.
            {2, DS_TANK_MIN_CONTENT, "1000", true, 7},
            {2, DS_TANK_MIN_CONTENT, "0", true, 7},
            {2, DS_TANK_MIN_CONTENT, "1001", false, 7},
            {2, DS_TANK_MIN_CONTENT, "-6", false, 7},
            {2, DS_TANK_MIN_CONTENT, "65536", false, 7},
            // 0..65000: 70000 was cut to 4464.
            {1, DS_TANK_MAX_CONTENT, "65000", true, 4321},
            {1, DS_TANK_MAX_CONTENT, "70000", false, 4321},
            {1, DS_TANK_MAX_CONTENT, "-6", false, 4321},
            // 16 bits and no limits of its own.
            {50, DS_LANGUAGE_ID, "65535", true, 1031},
            {50, DS_LANGUAGE_ID, "65536", false, 1031},
            {50, DS_LANGUAGE_ID, "70000", false, 1031},
            {50, DS_LANGUAGE_ID, "-6", false, 1031},
            // A flag is 0 or 1.
            {4, DS_FLOW_SENSOR_PRESENT, "0", true, 1},
            {4, DS_FLOW_SENSOR_PRESENT, "2", false, 0},
            {4, DS_FLOW_SENSOR_PRESENT, "-1", false, 0},
            {51, DS_TOUCH_OPERATION, "256", false, 1},
            // 1..99 sections.
            {13, DS_NUMBER_OF_SECTIONS, "1", true, 7},
            {13, DS_NUMBER_OF_SECTIONS, "0", false, 7},
            {13, DS_NUMBER_OF_SECTIONS, "65545", false, 7},
            // 8 bits, 3..255: 259 would be cut to 3.
            {39, DS_PHYS_SECTION_SWITCHES_CFG, "255", true, 7},
            {39, DS_PHYS_SECTION_SWITCHES_CFG, "259", false, 7},
            // 32 bits; the store takes 0..65000, the start-up keeps 0..40000.
            {37, DS_SPEED_CAL_NUMBER, "40000", true, 1234},
            {37, DS_SPEED_CAL_NUMBER, "40001", false, 1234},
            {37, DS_SPEED_CAL_NUMBER, "65000", false, 1234},
            {37, DS_SPEED_CAL_NUMBER, "-6", false, 1234},
            {38, DS_FLOW_CAL_NUMBER, "4900000", true, 700000},
            {38, DS_FLOW_CAL_NUMBER, "4900001", false, 700000},
            {38, DS_FLOW_CAL_NUMBER, "-2147483648", false, 700000},
            // The store takes 0..9999, the start-up keeps 1000..9999.
            {41, DS_SETTINGS_PASSWORD, "1000", true, 7000},
            {41, DS_SETTINGS_PASSWORD, "9999", true, 7000},
            {41, DS_SETTINGS_PASSWORD, "999", false, 7000},
            {41, DS_SETTINGS_PASSWORD, "0", false, 7000},
            {41, DS_SETTINGS_PASSWORD, "10000", false, 7000},
            // Divisor 1: the value as written.
            {0, DS_ALARM_MIN_TANK_CONTENT, "65000", true, 123},
            {0, DS_ALARM_MIN_TANK_CONTENT, "-1", false, 123},
        };
        for (const Case& c : cases) {
            CAPTURE(c.entry);
            CAPTURE(std::string(c.data));
            const std::string file = withParam(text, c.entry, c.data);
            // The item is set to held first, so a refused value shows up as held remaining instead
            // of a default.
            REQUIRE(datastoreSetFromUint32(c.item, static_cast<uint32_t>(c.held)) == DS_OK);
            const std::string logged = importLogged(file);
            // Worked example: entry 1 with 70000 lies outside 0..65000, so the item stays 4321,
            // cfgFileIsParamRead(1) is 0 and the log holds "entry 1: value 70000 refused".
            CHECK(datastoreGetAsInt32(c.item) == (c.taken ? std::stoll(c.data) : c.held));
            // cfgFileIsParamRead gives 1 only for an entry whose value was taken.
            CHECK(cfgFileIsParamRead(c.entry) == (c.taken ? 1 : 0));
            CHECK((logged.find(refusal(std::to_string(c.entry), c.data)) != std::string::npos) == !c.taken);
        }
    }

    SUBCASE("tip counts and nozzle presets: a refused value leaves the table and the preset as they were")
    {
        // Type 16's size count: the last valid index is one less, and the count itself is the
        // first size the type lacks.
        const uint32_t sizes16 = nozinfoSizeCount(16);
        REQUIRE(sizes16 > 2);
        const std::string lastSize = std::to_string(sizes16 - 1);
        struct Case {
            uint32_t entry;
            uint32_t sub;
            std::string data;
            bool taken;
        };
        const Case cases[] = {
            // Section 3's tip count, 16 bits: -6 and 70000 were cut to 65530 and 4464.
            {44, 3, "0", true},
            {44, 3, "65535", true},
            {44, 3, "65536", false},
            {44, 3, "70000", false},
            {44, 3, "-6", false},
            // Preset 2's type, 0..35: 65539 was cut to type 3.
            {47, 0, "35", true},
            {47, 0, "36", false},
            {47, 0, "-1", false},
            {47, 0, "65539", false},
            // Preset 2's size within its type 16: 65536 was cut to size 0.
            {47, 1, lastSize, true},
            {47, 1, std::to_string(sizes16), false},
            {47, 1, "-6", false},
            {47, 1, "65536", false},
        };
        for (const Case& c : cases) {
            CAPTURE(c.entry);
            CAPTURE(c.sub);
            CAPTURE(c.data);
            // Section 3 and preset 2 are reset before each case, so a refusal shows up as 6 tips
            // and type 16 size 1 staying.
            cfgdtSetSectionTips(3, 6);
            REQUIRE(nozpresetSetNozzleType(2, 16) == 1);
            REQUIRE(nozpresetSetNozzleSizeIx(2, 1) == 1);
            const std::string logged = importLogged(withSubParam(text, c.entry, c.sub, c.data));
            const long long value = std::stoll(c.data);
            if (c.entry == 44)
                CHECK(cfgdtGetSectionTips(3) == (c.taken ? value : 6));
            else if (c.sub == 0)
                CHECK(nozpresetGetNozzleType(2) == (c.taken ? value : 16));
            else
                CHECK(nozpresetGetNozzleSizeIx(2) == (c.taken ? value : 1));
            // A sub-parameter refusal names the entry as entry.sub, for example "entry 44.3: value
            // 70000 refused".
            const std::string at = std::to_string(c.entry) + "." + std::to_string(c.sub);
            CHECK((logged.find(refusal(at, c.data)) != std::string::npos) == !c.taken);
        }
    }
}

namespace {

// Replaces the sub-parameters of PARAM entry in an exported text by subs
// ({sub, value} in the file's order).
std::string withSubParams(std::string text, uint32_t entry, const std::vector<std::pair<uint32_t, uint32_t>>& subs)
{
    // The PARAM's ID line is kept, and everything between it and the closing tag is replaced, so
    // callers can drop, reorder, repeat or add sub-parameters.
    const std::string head = "<PARAM>\n\r<ID>" + std::to_string(entry) + "</ID>\n\r";
    const size_t from = text.find(head);
    REQUIRE(from != std::string::npos);
    const size_t to = text.find("</PARAM>", from);
    std::string named;
    for (const auto& sub : subs)
        named += "<SUB_PARAM>\n\r<ID>" + std::to_string(sub.first) + "</ID>\n\r<DATA>" + std::to_string(sub.second) +
                 "</DATA>\n\r</SUB_PARAM>\n\r";
    return text.replace(from + head.size(), to - from - head.size(), named);
}

}  // namespace

TEST_CASE("configuration data: a preset's tip is taken as the pair of type and size, whatever their order")
{
    Config env;
    CDebug::getInstance().shutdown();
    // Preset 2 starts at type 16 size 1. Type `wide` has a size `beyond` that
    // type 16 lacks: a size checked against the type the preset had is refused,
    // one left for after the type change is cut to the type's last size.
    constexpr uint32_t kNarrow = 16;
    // beyond is one past type 16's last size index.
    const uint32_t beyond = nozinfoSizeCount(kNarrow);
    uint32_t wide = 0;
    // Finds the first type with more sizes than beyond, so beyond is a valid size of wide but not
    // of type 16; wideSizes is one past wide's last size.
    while (wide < NOZZLE_TYPE_COUNT && nozinfoSizeCount(wide) <= beyond)
        ++wide;
    REQUIRE(wide < NOZZLE_TYPE_COUNT);
    const uint32_t wideSizes = nozinfoSizeCount(wide);
    const std::string text = exportText();
    const std::string keeps = "; preset 2 keeps its tip";
    const std::string noSize = "tip type " + std::to_string(wide) + " has no size " + std::to_string(wideSizes);

    struct Tip {
        uint32_t type;
        uint32_t size;
    };
    struct Case {
        const char* name;
        Tip before;
        std::vector<std::pair<uint32_t, uint32_t>> subs;
        Tip after;
        std::string refusal;  // empty: nothing refused
    };
    const Tip narrow = {kNarrow, 1};
    // Both orders of type and size give the same tip, so the pair is checked only after both are
    // read. A refused pair leaves the preset whole and logs one refusal, for the sub-parameter
    // named in its text. When a size repeats only the last one counts, since the last case logs no
    // refusal for the earlier wideSizes.
    const Case cases[] = {
        {"size before type", narrow, {{1, beyond}, {0, wide}}, {wide, beyond}, ""},
        {"type before size", narrow, {{0, wide}, {1, beyond}}, {wide, beyond}, ""},
        {"size before type, no such tip",
         narrow,
         {{1, wideSizes}, {0, wide}},
         narrow,
         "entry 47.1: value " + std::to_string(wideSizes) + " refused: " + noSize + keeps},
        {"type before size, no such tip",
         narrow,
         {{0, wide}, {1, wideSizes}},
         narrow,
         "entry 47.1: value " + std::to_string(wideSizes) + " refused: " + noSize + keeps},
        {"no such type",
         narrow,
         {{1, 0}, {0, NOZZLE_TYPE_COUNT}},
         narrow,
         "entry 47.0: value 36 refused: no tip type 36" + keeps},
        {"type alone, with the preset's size", narrow, {{0, wide}}, {wide, 1}, ""},
        {"type alone, without the preset's size",
         {wide, beyond},
         {{0, kNarrow}},
         {wide, beyond},
         "entry 47.0: value 16 refused: tip type 16 has no size " + std::to_string(beyond) + keeps},
        {"size alone", narrow, {{1, 0}}, {kNarrow, 0}, ""},
        {"size alone, beyond the preset's type",
         narrow,
         {{1, beyond}},
         narrow,
         "entry 47.1: value " + std::to_string(beyond) + " refused: tip type 16 has no size " + std::to_string(beyond) +
             keeps},
        {"the last of a repeated size", narrow, {{1, wideSizes}, {0, wide}, {1, beyond}}, {wide, beyond}, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Preset 2 is set to the case's starting tip before each read.
        REQUIRE(nozpresetSetNozzleType(2, c.before.type) == 1);
        REQUIRE(nozpresetSetNozzleSizeIx(2, c.before.size) == 1);
        const std::string logged = importLogged(withSubParams(text, 47, c.subs));
        CHECK(nozpresetGetNozzleType(2) == c.after.type);
        CHECK(nozpresetGetNozzleSizeIx(2) == c.after.size);
        // A case with no expected refusal must log none at all.
        if (c.refusal.empty())
            CHECK(logged.find("refused") == std::string::npos);
        else
            CHECK(logged.find(c.refusal) != std::string::npos);
    }
}

TEST_CASE("configuration data: a refused value gives the entry's default at a first start and leaves an import "
          "with the console's value")
{
    Config env;
    CDebug::getInstance().shutdown();
    // The start-up keeps a speed calibration number up to 40000, an access code
    // from 1000 and 1 to 99 sections.
    const std::string text =
        withParam(withParam(withParam(withParam(exportText(), 37, "50000"), 41, "999"), 13, "0"), 1, "2500");
    struct Case {
        uint32_t reason;
        uint32_t speedCal;
        uint16_t code;
        uint16_t sections;
    };
    // At start-up a refused entry takes its default (speed calibration 0, code 6048, 9 sections);
    // at import the console keeps 1234, 7000 and 7.
    const Case cases[] = {
        {CFGDT_READ_STARTUP, 0, 6048, 9},
        {CFGDT_READ_IMPORT, 1234, 7000, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.reason);
        // The console values are set again before each read so the import case can show they were
        // kept.
        REQUIRE(datastoreSetUint32(DS_SPEED_CAL_NUMBER, 1234) == DS_OK);
        REQUIRE(datastoreSetUint16(DS_SETTINGS_PASSWORD, 7000) == DS_OK);
        REQUIRE(datastoreSetUint16(DS_NUMBER_OF_SECTIONS, 7) == DS_OK);
        REQUIRE(datastoreSetUint16(DS_TANK_MAX_CONTENT, 100) == DS_OK);
        REQUIRE(writeTextFile(cfgdtConfigFilePath(), text));
        StdoutCapture log(coreTestWorkDir() + "/reasons.log");
        CHECK(ConfigurationReadIn(c.reason) == 1);
        std::fflush(stdout);
        const std::string logged = log.text();
        CHECK(datastoreGetUint32(DS_SPEED_CAL_NUMBER) == c.speedCal);
        CHECK(datastoreGetUint16(DS_SETTINGS_PASSWORD) == c.code);
        // The tip counts that follow the section count do not bring the file's back.
        CHECK(datastoreGetUint16(DS_NUMBER_OF_SECTIONS) == c.sections);
        // What the file gives is taken either way.
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 2500);
        // Each refusal line names the range the value had to fit.
        CHECK(logged.find("entry 37: value 50000 refused: outside 0..40000") != std::string::npos);
        CHECK(logged.find("entry 41: value 999 refused: outside 1000..9999") != std::string::npos);
        CHECK(logged.find("entry 13: value 0 refused: outside 1..99") != std::string::npos);
    }
}

TEST_CASE("configuration data: a sub-parameter that names no section or no part of a tip is refused and logged")
{
    Config env;
    CDebug::getInstance().shutdown();
    REQUIRE(nozpresetSetNozzleType(2, 16) == 1);
    REQUIRE(nozpresetSetNozzleSizeIx(2, 1) == 1);
    const std::string text = exportText();
    // Nine valid tip counts of 7, to which each case adds one sub-parameter that cannot be placed.
    std::vector<std::pair<uint32_t, uint32_t>> nineSections;
    for (uint32_t i = 1; i <= 9; ++i)
        nineSections.push_back({i, 7});
    struct Case {
        const char* name;
        uint32_t entry;
        std::vector<std::pair<uint32_t, uint32_t>> subs;
        std::string refusal;
        uint16_t tips;  // of sections 1 to 9 after the read
    };
    auto withSection = [&nineSections](uint32_t section) {
        auto subs = nineSections;
        subs.push_back({section, 4});
        return subs;
    };
    // Only the bad sub-parameter is refused: in the two section cases the other nine are still
    // taken, so the tips become 7, while the preset case changes no section and they stay 6.
    const Case cases[] = {
        {"a section beyond the file's 9", 44, withSection(12), "entry 44.12: value 4 refused: beyond the 9 sections",
         7},
        {"a section beyond the table", 44, withSection(120),
         "entry 44.120: value 4 refused: no such section in the tip table", 7},
        {"a preset's third sub-parameter",
         47,
         {{0, 16}, {1, 1}, {2, 5}},
         "entry 47.2: value 5 refused: a preset has only its type (0) and size (1)",
         6},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        for (uint32_t i = 1; i <= 9; ++i)
            cfgdtSetSectionTips(i, 6);
        const std::string logged = importLogged(withSubParams(text, c.entry, c.subs));
        CHECK(logged.find(c.refusal) != std::string::npos);
        // Exactly one refusal is logged per case.
        CHECK(count(logged, "refused") == 1);
        // A refused sub-parameter leaves the section count and preset 2 as they were.
        CHECK(datastoreGetUint16(DS_NUMBER_OF_SECTIONS) == 9);
        for (uint32_t i = 1; i <= 9; ++i)
            CHECK(cfgdtGetSectionTips(i) == c.tips);
        CHECK(nozpresetGetNozzleType(2) == 16);
        CHECK(nozpresetGetNozzleSizeIx(2) == 1);
    }
}
