// The start-up of the process core with the files an installer, an operator or
// a stick leave in the share directory: the installer's configuration file
// that names the nozzle presets' tips, the total operating time file beside a
// stored total, and named pipes in the place of every file the start reads.
#include <doctest/doctest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// An installer's file holding only the presets' entries (45 to 49 for presets
// 0 to 4), each naming type and size; every other entry takes its default.
std::string installerFile(const std::vector<std::pair<uint32_t, Tip>>& presets)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FILE>\n<HEADER>\n<VERSION>1.0.0</VERSION>\n"
                       "<CONTENTS>VELMAR STANDARD CONFIGURATION DATA</CONTENTS>\n</HEADER>\n"
                       "<SUPPORTED_APPLICATIONS>\n<APPLICATION>\n<IMPLEMENT_NAME>KESTROM_SPRAYER</IMPLEMENT_NAME>\n"
                       "<SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION>\n</APPLICATION>\n"
                       "</SUPPORTED_APPLICATIONS>\n<SETUP>\n<INFO>\n<SETUP_VERSION>1.0.0</SETUP_VERSION>\n"
                       "<CHANGE_ID>installer</CHANGE_ID>\n</INFO>\n";
    for (const auto& preset : presets) {
        text += "<PARAM>\n<ID>" + std::to_string(45 + preset.first) + "</ID>\n";
        const uint32_t values[] = {preset.second.type, preset.second.size};
        for (uint32_t sub = 0; sub < 2; ++sub)
            text += "<SUB_PARAM>\n<ID>" + std::to_string(sub) + "</ID>\n<DATA>" + std::to_string(values[sub]) +
                    "</DATA>\n</SUB_PARAM>\n";
        text += "</PARAM>\n";
    }
    return text + "</SETUP>\n</FILE>\n";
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
        const std::string file = installerFile(c.named);
        const StartRun run = runStart(
            [&file] {
                REQUIRE(makeDirs(pathDirName(cfgdtConfigFilePath())));
                REQUIRE(writeTextFile(cfgdtConfigFilePath(), file));
            },
            reportPresets);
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
