// The start-up of the process core with the files an installer, an operator or
// a stick leave in the share directory: the installer's configuration file
// that names the nozzle presets' tips or some sections' tip counts, the total
// operating time file beside a
// stored total, and named pipes in the place of every file the start reads.
#include <doctest/doctest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cfgdt_if.h"
#include "datastore.h"
#include "filefunc.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "pulsinput.h"
#include "start_child.h"
#include "storage.h"
#include "tank.h"
#include "toolsmisc.h"

namespace {

struct Tip {
    uint32_t type;
    uint32_t size;
};

std::string subParam(uint32_t sub, uint32_t value)
{
    return "<SUB_PARAM>\n<ID>" + std::to_string(sub) + "</ID>\n<DATA>" + std::to_string(value) +
           "</DATA>\n</SUB_PARAM>\n";
}

// An installer's file holding only the given entries; every other entry takes
// its default.
std::string installerFile(const std::string& params)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FILE>\n<HEADER>\n<VERSION>1.0.0</VERSION>\n"
           "<CONTENTS>VELMAR STANDARD CONFIGURATION DATA</CONTENTS>\n</HEADER>\n"
           "<SUPPORTED_APPLICATIONS>\n<APPLICATION>\n<IMPLEMENT_NAME>KESTROM_SPRAYER</IMPLEMENT_NAME>\n"
           "<SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION>\n</APPLICATION>\n"
           "</SUPPORTED_APPLICATIONS>\n<SETUP>\n<INFO>\n<SETUP_VERSION>1.0.0</SETUP_VERSION>\n"
           "<CHANGE_ID>installer</CHANGE_ID>\n</INFO>\n" +
           params + "</SETUP>\n</FILE>\n";
}

// The presets' entries (45 to 49 for presets 0 to 4), each naming type and size.
std::string presetParams(const std::vector<std::pair<uint32_t, Tip>>& presets)
{
    std::string text;
    for (const auto& preset : presets)
        text += "<PARAM>\n<ID>" + std::to_string(45 + preset.first) + "</ID>\n" + subParam(0, preset.second.type) +
                subParam(1, preset.second.size) + "</PARAM>\n";
    return text;
}

// A first start with the installer's file in place; after reports what it gave.
StartRun runFirstStart(const std::string& file, const std::function<void()>& after)
{
    return runStart(
        [&file] {
            REQUIRE(makeDirs(pathDirName(cfgdtConfigFilePath())));
            REQUIRE(writeTextFile(cfgdtConfigFilePath(), file));
        },
        after);
}

void reportPresets()
{
    for (uint32_t i = 0; i < NOZPRESET_COUNT; ++i) {
        const std::string n = std::to_string(i);
        report("type" + n, nozpresetGetNozzleType(i));
        report("size" + n, nozpresetGetNozzleSizeIx(i));
        report("target" + n, nozpresetTargetRate(i));
        // What the defaults give the preset's tip: twice its reference flow.
        report("tiptarget" + n, 2 * nozinfoSystemRefFlow(nozpresetGetNozzleType(i), nozpresetGetNozzleSizeIx(i), 0));
    }
}

std::string shareFile(const std::string& name)
{
    return pathJoin(clShareDir(), name);
}

}  // namespace

TEST_CASE("a first start from an installer's file that names the presets' tips gives every preset a target rate")
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, Tip>> named;
    };
    const Case cases[] = {
        {"all five, the tips the defaults give", {{0, {3, 0}}, {1, {3, 1}}, {2, {3, 2}}, {3, {3, 3}}, {4, {3, 4}}}},
        {"all five, other tips", {{0, {16, 0}}, {1, {16, 1}}, {2, {16, 2}}, {3, {16, 3}}, {4, {3, 0}}}},
        {"one, another tip", {{2, {16, 1}}}},
    };
    // The same board without the presets' entries.
    const StartRun plain = runStart([] {}, reportPresets);
    INFO(plain.output);
    REQUIRE(plain.status == 0);
    for (uint32_t i = 0; i < NOZPRESET_COUNT; ++i) {
        CAPTURE(i);
        CHECK(plain.value("type" + std::to_string(i)) == 3);
        CHECK(plain.value("size" + std::to_string(i)) == i);
        CHECK(plain.value("target" + std::to_string(i)) > 0);
    }
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const StartRun run = runFirstStart(installerFile(presetParams(c.named)), reportPresets);
        INFO(run.output);
        REQUIRE(run.status == 0);
        CHECK(run.value("result") == 0);
        CHECK(run.output.find("file found: ") != std::string::npos);
        for (uint32_t i = 0; i < NOZPRESET_COUNT; ++i) {
            CAPTURE(i);
            const std::string n = std::to_string(i);
            Tip expected = {3, i};
            for (const auto& preset : c.named)
                if (preset.first == i)
                    expected = preset.second;
            CHECK(run.value("type" + n) == expected.type);
            CHECK(run.value("size" + n) == expected.size);
            CHECK(run.value("target" + n) > 0);
            CHECK(run.value("target" + n) == run.value("tiptarget" + n));
            // A tip the defaults give keeps the default's target.
            if (expected.type == 3 && expected.size == i)
                CHECK(run.value("target" + n) == plain.value("target" + n));
        }
    }
}

namespace {

constexpr uint32_t kSections = 9;  // the default section count

// Every section's tip count, what the store holds of it, the spacing and the
// width of the whole boom.
void reportSectionTips()
{
    uint16_t stored[CFGDT_TIP_TABLE_SIZE] = {};
    REQUIRE(datastoreGetData(DS_BOOM_SECTION_TABLE, stored) == DS_OK);
    for (uint32_t i = 1; i <= kSections; ++i) {
        report("tips" + std::to_string(i), cfgdtGetSectionTips(i));
        report("stored" + std::to_string(i), stored[i]);
    }
    uint16_t everySection[(CFGDT_TIP_TABLE_SIZE + 15) / 16];
    std::fill(std::begin(everySection), std::end(everySection), 0xFFFF);
    report("width", cfgdtSumSectionWidth(everySection));
    reportItem(DS_NUMBER_OF_SECTIONS);
    reportItem(DS_TIP_SPACING);
}

}  // namespace

TEST_CASE("a first start from an installer's file that names some sections' tip counts keeps the others' default")
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> named;  // section, tips
    };
    const Case cases[] = {
        {"none", {}},
        {"one", {{1, 3}}},
        {"two, apart", {{2, 4}, {5, 10}}},
        {"one, with no tips", {{3, 0}}},
        {"every section", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
    };
    // A console without a file: its tip counts are the default.
    const StartRun plain = runStart([] {}, reportSectionTips);
    INFO(plain.output);
    REQUIRE(plain.status == 0);
    REQUIRE(plain.item(DS_NUMBER_OF_SECTIONS) == kSections);
    const long long defaultTips = plain.value("tips1");
    CHECK(defaultTips > 0);
    for (uint32_t i = 1; i <= kSections; ++i) {
        CAPTURE(i);
        CHECK(plain.value("tips" + std::to_string(i)) == defaultTips);
        CHECK(plain.value("stored" + std::to_string(i)) == defaultTips);
    }
    CHECK(plain.value("width") == kSections * defaultTips * plain.item(DS_TIP_SPACING));

    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        std::string tips;
        for (const auto& named : c.named)
            tips += subParam(named.first, named.second);
        const StartRun run =
            runFirstStart(installerFile("<PARAM>\n<ID>44</ID>\n" + tips + "</PARAM>\n"), reportSectionTips);
        INFO(run.output);
        REQUIRE(run.status == 0);
        CHECK(run.output.find("file found: ") != std::string::npos);
        CHECK(run.item(DS_NUMBER_OF_SECTIONS) == kSections);
        long long width = 0;
        for (uint32_t i = 1; i <= kSections; ++i) {
            CAPTURE(i);
            long long expected = defaultTips;
            for (const auto& named : c.named)
                if (named.first == i)
                    expected = named.second;
            CHECK(run.value("tips" + std::to_string(i)) == expected);
            CHECK(run.value("stored" + std::to_string(i)) == expected);
            width += expected * run.item(DS_TIP_SPACING);
        }
        CHECK(run.value("width") == width);
    }
}

TEST_CASE("the total operating time file goes on from the stored total and the file's own total")
{
    struct Case {
        const char* name;
        int32_t storedTotal;  // seconds, in the total-time trip counter
        const char* file;     // nullptr: no file
        long long recorded;   // the total the file goes on from once time runs
    };
    const Case cases[] = {
        {"file and store agree", 500, "500", 500},
        {"the file ahead of the store", 200, "1000", 1000},
        {"the store ahead of the file", 700, "300", 700},
        {"no file", 500, nullptr, 500},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const StartRun run = runStart(
            [&c] {
                // A later start, on a store that holds a total.
                datastoreSetFirstRun(0);
                pulsSetCounterMode(20, c.storedTotal, 0);
                REQUIRE(makeDirs(clShareDir()));
                if (c.file != nullptr)
                    REQUIRE(writeTextFile(shareFile("tottime.dat"), c.file));
            },
            [] {
                // Past the file's first update, 5 s after the start.
                runEventLoop(6000);
                reportItem(DS_TOTAL_TIME);
                report("file", fileExists(shareFile("tottime.dat")) ? readTextFile(shareFile("tottime.dat")) : "-1");
            });
        INFO(run.output);
        REQUIRE(run.status == 0);
        const long long item = run.item(DS_TOTAL_TIME);
        CHECK(item >= c.storedTotal);
        const long long ran = item - c.storedTotal;
        const long long file = run.value("file");
        if (ran == 0) {
            // Nothing ran: nothing is written.
            CHECK(file == (c.file != nullptr ? std::stoll(c.file) : -1));
        } else {
            // Only the time run since the start is added to the total.
            CHECK(file >= c.recorded);
            CHECK(file <= c.recorded + ran);
        }
    }
}

TEST_CASE("named pipes in the place of the files the start reads neither hold up the start nor stand for them")
{
    const StartRun run = runStart(
        [] {
            // A start that waits on a pipe ends here, by the alarm.
            alarm(60);
            REQUIRE(makeDirs(pathDirName(cfgdtConfigFilePath())));
            const std::string pipes[] = {cfgdtConfigFilePath(), nozinfoCustomFilePath(), tankShapeCalPath(),
                                         shareFile("tottime.dat"), shareFile("noOfPhysicalSectionSwitch")};
            for (const std::string& pipe : pipes)
                REQUIRE(mkfifo(pipe.c_str(), 0644) == 0);
        },
        [] {
            alarm(0);
            reportItem(DS_NUMBER_OF_SECTIONS);
            reportItem(DS_PHYS_SECTION_SWITCHES);
            reportItem(DS_TIP_SPACING);
            reportPresets();
        });
    INFO(run.output);
    REQUIRE(run.status == 0);
    CHECK(run.value("result") == 0);
    // The defaults, as without the files.
    CHECK(run.item(DS_NUMBER_OF_SECTIONS) == 9);
    CHECK(run.item(DS_PHYS_SECTION_SWITCHES) == 9);
    CHECK(run.item(DS_TIP_SPACING) == 500);
    for (uint32_t i = 0; i < NOZPRESET_COUNT; ++i) {
        CAPTURE(i);
        CHECK(run.value("type" + std::to_string(i)) == 3);
        CHECK(run.value("target" + std::to_string(i)) > 0);
    }
}
