// The start-up of the process core with the files an installer, an operator or
// a stick leave in the share directory: the installer's configuration file
// that names the nozzle presets' tips or some sections' tip counts, or values
// it refuses (followed by a restart on the store it wrote), the total operating
// time file beside a stored total, the section-switch file that gives the
// maker's switch count back at a restart, and named pipes in the place of every
// file the start reads.
#include <doctest/doctest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "cfgdt_if.h"
#include "datastore.h"
#include "eventids.h"
#include "filefunc.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "processhandler.h"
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

std::string subParamText(uint32_t sub, const std::string& data)
{
    return "<SUB_PARAM>\n<ID>" + std::to_string(sub) + "</ID>\n<DATA>" + data + "</DATA>\n</SUB_PARAM>\n";
}

std::string subParam(uint32_t sub, uint32_t value)
{
    return subParamText(sub, std::to_string(value));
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

void placeInstallerFile(const std::string& file)
{
    REQUIRE(makeDirs(pathDirName(cfgdtConfigFilePath())));
    REQUIRE(writeTextFile(cfgdtConfigFilePath(), file));
}

// A first start with the installer's file in place; after reports what it gave.
StartRun runFirstStart(const std::string& file, const std::function<void()>& after)
{
    return runStart([&file] { placeInstallerFile(file); }, after);
}

// A first start on a fresh root with the installer's file in place, its store
// written as at an end, then a restart on that store; report tells what each
// start gave.
struct StartAndRestart {
    StartRun first;
    StartRun restart;
};

StartAndRestart runFirstStartAndRestart(const std::string& file, void (*report)())
{
    TestRoot root;
    StartRun first = runStartOn(
        root, [&file] { placeInstallerFile(file); },
        [report] {
            report();
            writeStoreAsAtEnd();
        });
    StartRun restart = runStartOn(
        root, [] {}, report);
    return {std::move(first), std::move(restart)};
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

namespace {

std::string param(uint32_t entry, const std::string& data)
{
    return "<PARAM>\n<ID>" + std::to_string(entry) + "</ID>\n<DATA>" + data + "</DATA>\n</PARAM>\n";
}

std::string subParams(uint32_t entry, const std::vector<std::pair<uint32_t, std::string>>& subs)
{
    std::string text = "<PARAM>\n<ID>" + std::to_string(entry) + "</ID>\n";
    for (const auto& sub : subs)
        text += subParamText(sub.first, sub.second);
    return text + "</PARAM>\n";
}

// A file of a first start: what it changes from a first start without it,
// and the lines its first start logs about it.
struct FileCase {
    const char* name;
    std::string params;                                    // from line 18 of the file on
    std::vector<std::pair<std::string, long long>> taken;  // what the file changes
    std::vector<std::string> refusals;                     // log lines of the first start
};

// Each key holds what the case's file gave it, else what the plain start had,
// after the first start and after the restart; the first start logs the case's
// lines about the file and no other.
void checkTakenAndLogged(const FileCase& c, const StartRun& plain, std::initializer_list<const char*> keys,
                         const StartAndRestart& run)
{
    const StartRun& first = run.first;
    const StartRun& restart = run.restart;
    CHECK(restart.output.find("no InitAll") != std::string::npos);
    for (const char* key : keys) {
        CAPTURE(std::string(key));
        long long expected = plain.value(key);
        for (const auto& taken : c.taken)
            if (taken.first == key)
                expected = taken.second;
        CHECK(first.value(key) == expected);
        CHECK(restart.value(key) == expected);
    }
    for (const std::string& refusal : c.refusals) {
        CAPTURE(refusal);
        CHECK(first.output.find(refusal) != std::string::npos);
    }
    size_t lines = 0;
    for (const char* word : {"refused", "replaces", "ignored"})
        for (size_t at = first.output.find(word); at != std::string::npos; at = first.output.find(word, at + 1))
            ++lines;
    CHECK(lines == c.refusals.size());
}

// What the cases look at: preset 0's tip and its target, the first two
// sections' tip counts, the flow-sensor flag and the tank's maximum.
void reportReadValues()
{
    report("type", nozpresetGetNozzleType(0));
    report("size", nozpresetGetNozzleSizeIx(0));
    report("target", nozpresetTargetRate(0));
    report("tiptarget", 2 * nozinfoSystemRefFlow(nozpresetGetNozzleType(0), nozpresetGetNozzleSizeIx(0), 0));
    report("tips1", cfgdtGetSectionTips(1));
    report("tips2", cfgdtGetSectionTips(2));
    report("flow", dsValue(DS_FLOW_SENSOR_PRESENT));
    report("tankmax", dsValue(DS_TANK_MAX_CONTENT));
}

}  // namespace

TEST_CASE("a first start's file: a tip that does not exist in either order and a value that is no number are "
          "refused and logged, and a restart holds what the console had")
{
    // Preset 0's tip is type 3 size 0 without the file; type 4 has sizes 0 to 6.
    const FileCase cases[] = {
        {"a tip's size before its type, no such tip",
         subParams(45, {{1, "7"}, {0, "4"}}),
         {},
         {"entry 45.1: value 7 refused: tip type 4 has no size 7; preset 0 keeps its tip"}},
        {"a tip's type before its size, no such tip",
         subParams(45, {{0, "4"}, {1, "7"}}),
         {},
         {"entry 45.1: value 7 refused: tip type 4 has no size 7; preset 0 keeps its tip"}},
        {"a tip's size before its type", subParams(45, {{1, "5"}, {0, "4"}}), {{"type", 4}, {"size", 5}}, {}},
        {"a tip's type before its size", subParams(45, {{0, "4"}, {1, "5"}}), {{"type", 4}, {"size", 5}}, {}},
        {"empty",
         subParams(44, {{1, ""}, {2, "4"}}) + param(1, "") + param(4, ""),
         {{"tips2", 4}},
         {"entry 44.1: value \"\" refused: no number", "entry 1: value \"\" refused: no number",
          "entry 4: value \"\" refused: no number"}},
        {"text",
         subParams(44, {{1, "abc"}, {2, "4"}}) + param(1, "abc") + param(4, "abc"),
         {{"tips2", 4}},
         {"entry 44.1: value \"abc\" refused: no number", "entry 1: value \"abc\" refused: no number",
          "entry 4: value \"abc\" refused: no number"}},
        {"spaces around a number",
         subParams(44, {{1, "  4 "}, {2, "\n5\n"}}) + param(1, " 3000 ") + param(4, "\t0\n"),
         {{"tips1", 4}, {"tips2", 5}, {"tankmax", 3000}, {"flow", 0}},
         {}},
        {"a number with trailing text",
         subParams(44, {{1, "4x"}, {2, "4"}}) + param(1, "3000 l") + param(4, "0abc"),
         {{"tips2", 4}},
         {"entry 44.1: value \"4x\" refused: no number", "entry 1: value \"3000 l\" refused: no number",
          "entry 4: value \"0abc\" refused: no number"}},
    };
    // What the console has from a first start whose file names none of these.
    const StartRun plain = runFirstStart(installerFile(""), reportReadValues);
    INFO(plain.output);
    REQUIRE(plain.status == 0);
    REQUIRE(plain.value("type") == 3);
    REQUIRE(plain.value("size") == 0);
    REQUIRE(plain.value("tips1") == CFGDT_DEFAULT_TIPS);
    REQUIRE(plain.value("flow") == 1);
    REQUIRE(plain.value("tankmax") == 5000);

    for (const FileCase& c : cases) {
        CAPTURE(std::string(c.name));
        const StartAndRestart run = runFirstStartAndRestart(installerFile(c.params), reportReadValues);
        INFO(run.first.output);
        INFO(run.restart.output);
        REQUIRE(run.first.status == 0);
        REQUIRE(run.restart.status == 0);
        CHECK(run.first.output.find("file found: ") != std::string::npos);
        checkTakenAndLogged(c, plain, {"type", "size", "tips1", "tips2", "flow", "tankmax"}, run);
        // The target follows the tip in force.
        CHECK(run.first.value("target") == run.first.value("tiptarget"));
        CHECK(run.restart.value("target") == run.first.value("tiptarget"));
    }
}

namespace {

// What the installer's file sets in the cases below.
void reportInstallerValues()
{
    report("speedcal", dsValue(DS_SPEED_CAL_NUMBER));
    report("password", dsValue(DS_SETTINGS_PASSWORD));
    report("spacing", dsValue(DS_TIP_SPACING));
    report("tankmax", dsValue(DS_TANK_MAX_CONTENT));
    report("tips1", cfgdtGetSectionTips(1));
    report("tips2", cfgdtGetSectionTips(2));
    report("type", nozpresetGetNozzleType(0));
    report("size", nozpresetGetNozzleSizeIx(0));
}

}  // namespace

TEST_CASE("a first start's file: every value is taken as written and kept by a restart, or refused with its line "
          "and the reason")
{
    const std::string noId = "<SUB_PARAM>\n<DATA>5</DATA>\n</SUB_PARAM>\n";
    const FileCase cases[] = {
        // The store takes a speed calibration number up to 65000 and an access
        // code from 0, the start-up keeps only 0..40000 and 1000..9999.
        {"a speed calibration number and an access code the start-up would reset",
         param(37, "50000") + param(41, "999"),
         {},
         {"line 18: entry 37: value 50000 refused: outside 0..40000",
          "line 22: entry 41: value 999 refused: outside 1000..9999"}},
        {"the ends of what the start-up keeps",
         param(37, "40000") + param(41, "1000"),
         {{"speedcal", 40000}, {"password", 1000}},
         {}},
        {"just beyond them",
         param(37, "40001") + param(41, "9999"),
         {{"password", 9999}},
         {"line 18: entry 37: value 40001 refused: outside 0..40000"}},
        {"no access code", param(41, "0"), {}, {"line 18: entry 41: value 0 refused: outside 1000..9999"}},
        {"beyond the store's own limits",
         param(37, "65001") + param(41, "10000"),
         {},
         {"line 18: entry 37: value 65001 refused: outside 0..40000",
          "line 22: entry 41: value 10000 refused: outside 1000..9999"}},
        {"a pretty-printed number and leading zeros",
         param(34, "\n    250\n  ") + param(1, "000000003000"),
         {{"spacing", 250}, {"tankmax", 3000}},
         {}},
        {"a number beyond 32 bits",
         param(34, "123456789012"),
         {},
         {"line 18: entry 34: value 123456789012 refused: outside -2147483648..2147483647"}},
        {"sub-parameters without an ID or beyond 32 bits, refused alone",
         "<PARAM>\n<ID>44</ID>\n" + noId + subParam(1, 4) + subParamText(2, "3000000000") + "</PARAM>\n",
         {{"tips1", 4}},
         {"line 20: entry 44: sub-parameter refused: no ID",
          "line 27: entry 44.2: value 3000000000 refused: outside -2147483648..2147483647"}},
        {"a preset's third sub-parameter and a section beyond the sections",
         subParams(45, {{0, "4"}, {1, "5"}, {2, "1"}}) + subParams(44, {{2, "3"}, {12, "4"}}),
         {{"type", 4}, {"size", 5}, {"tips2", 3}},
         {"entry 45.2: value 1 refused: a preset has only its type (0) and size (1)",
          "entry 44.12: value 4 refused: beyond the 9 sections"}},
        {"parameters without an ID or a DATA, with two IDs, or given twice",
         "<PARAM>\n<DATA>5</DATA>\n</PARAM>\n<PARAM>\n<ID>1</ID>\n</PARAM>\n"
         "<PARAM>\n<ID>34</ID>\n<ID>1</ID>\n<DATA>250</DATA>\n</PARAM>\n" +
             param(34, "300") + param(34, "250"),
         {{"spacing", 250}},
         {"line 18: parameter refused: no ID", "line 21: entry 1 refused: no DATA",
          "line 24: parameter refused: two IDs, \"34\" and \"1\"",
          "line 33: entry 34: value 250 replaces the one given on line 29"}},
        // A file of another tool may carry one: the entries' sub-parameters count.
        {"a DATA beside a tip entry's sub-parameters, before or after them",
         "<PARAM>\n<ID>44</ID>\n<DATA>7</DATA>\n" + subParam(1, 4) + subParam(2, 3) +
             "</PARAM>\n<PARAM>\n<ID>45</ID>\n" + subParam(0, 4) + subParam(1, 5) + "<DATA>0</DATA>\n</PARAM>\n",
         {{"tips1", 4}, {"tips2", 3}, {"type", 4}, {"size", 5}},
         {"line 18: entry 44: DATA 7 ignored beside the sub-parameters",
          "line 30: entry 45: DATA 0 ignored beside the sub-parameters"}},
        {"a file refused at a line keeps what was read before it",
         param(37, "30000") + "<PARAM>\n<ID>34</ID>\n<DATA>250</ID>\n</PARAM>\n",
         {{"speedcal", 30000}},
         {"line 24: file refused: a value's end tag does not close its element"}},
    };
    // What the console has from a first start whose file names none of these.
    const StartRun plain = runFirstStart(installerFile(""), reportInstallerValues);
    INFO(plain.output);
    REQUIRE(plain.status == 0);
    REQUIRE(plain.value("speedcal") == 0);
    REQUIRE(plain.value("password") == 6048);
    REQUIRE(plain.value("spacing") == 500);

    for (const FileCase& c : cases) {
        CAPTURE(std::string(c.name));
        const StartAndRestart run = runFirstStartAndRestart(installerFile(c.params), reportInstallerValues);
        INFO(run.first.output);
        INFO(run.restart.output);
        REQUIRE(run.first.status == 0);
        REQUIRE(run.restart.status == 0);
        checkTakenAndLogged(c, plain, {"speedcal", "password", "spacing", "tankmax", "tips1", "tips2", "type", "size"},
                            run);
    }
}

TEST_CASE("a restart: the switch file gives back the physical switch count that the maker's page took, the start-up "
          "resets 3 and 4; a count it cannot give back is logged")
{
    struct Case {
        const char* name;
        uint8_t switches;     // what the maker's page stored
        bool unwritable;      // the file cannot be written when the page's event comes
        const char* spoilt;   // the file's text before the restart; nullptr: as written
        long long restarted;  // the count after the restart
        std::string logged;   // the line that tells the loss; empty: none
    };
    const Case cases[] = {
        {"3", 3, false, nullptr, 3, ""},
        {"4", 4, false, nullptr, 4, ""},
        {"5", 5, false, nullptr, 5, ""},
        {"9", 9, false, nullptr, 9, ""},
        {"3, not written", 3, true, nullptr, 9,
         "3 physical section switches not written to their file: the next start loses them"},
        {"3, the file spoilt", 3, false, "3", 9,
         "noOfPhysicalSectionSwitch: no \"count;flag;\" in it, 9 physical section switches kept"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestRoot root;
        const StartRun first = runStartOn(
            root, [] {},
            [&c] {
                REQUIRE(datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, c.switches) == DS_OK);
                if (c.unwritable) {
                    REQUIRE(fileDelete(shareFile("noOfPhysicalSectionSwitch")));
                    REQUIRE(mkdir(shareFile("noOfPhysicalSectionSwitch").c_str(), 0755) == 0);
                }
                processHandleEvent(EV_PHYS_SWITCHES_CHANGED, 0);
                writeStoreAsAtEnd();
            });
        const StartRun restart = runStartOn(
            root,
            [&c] {
                if (c.spoilt != nullptr)
                    REQUIRE(writeTextFile(shareFile("noOfPhysicalSectionSwitch"), c.spoilt));
            },
            [] { reportItem(DS_PHYS_SECTION_SWITCHES); });
        INFO(first.output);
        INFO(restart.output);
        REQUIRE(first.status == 0);
        REQUIRE(restart.status == 0);
        CHECK(restart.output.find("no InitAll") != std::string::npos);
        CHECK(restart.item(DS_PHYS_SECTION_SWITCHES) == c.restarted);
        if (!c.logged.empty())
            CHECK((first.output + restart.output).find(c.logged) != std::string::npos);
        CHECK((first.output.find("not written") != std::string::npos) == c.unwritable);
        CHECK((restart.output.find("physical section switches kept") != std::string::npos) == (c.spoilt != nullptr));
    }
}

namespace {

// A 3000 l tank read from 1000 l at the minimum reading 341 up to the top
// reading 1023, empty at 0, with the default shape of 200 steps.
void setUpTank()
{
    REQUIRE(datastoreSetFromUint32(DS_TANK_SENSOR_PRESENT, 1) == DS_OK);
    REQUIRE(datastoreSetFromUint32(DS_TANK_MIN_CONTENT, 1000) == DS_OK);
    REQUIRE(datastoreSetFromUint32(DS_TANK_MAX_CONTENT, 3000) == DS_OK);
    REQUIRE(datastoreSetFromUint32(DS_TANK_CAL_EMPTY, 0) == DS_OK);
    REQUIRE(datastoreSetFromUint32(DS_TANK_CAL_MIN, 341) == DS_OK);
    REQUIRE(datastoreSetFromUint32(DS_TANK_CAL_MAX, 1023) == DS_OK);
}

// The content the console reads at levels from just above the minimum to full.
void reportTankContents(const std::string& when)
{
    for (uint32_t reading : {400u, 700u, 1000u, 1022u})
        report(when + std::to_string(reading), tankContentForReading(reading));
    report(when + "steps", dsValue(DS_TANK_CAL_STEPS));
}

}  // namespace

TEST_CASE("a tank shape from a stick that the import refuses leaves the shape in force, and what a restart reads, "
          "unchanged")
{
    struct Case {
        const char* name;
        std::string file;
        std::string logged;
    };
    const std::string cutLine = "ContentMax=" + std::string(32, '0') + "3000";
    const Case cases[] = {
        // The start-up would make 0 steps 200 over the empty table.
        {"no steps",
         "[General]\r\nContentMin=1000\r\nContentMax=3000\r\nCalEmpty=0\r\nCalMin=341\r\nCalMax=1023\r\nCalSteps=0\r\n",
         "ShapeCal.ini refused: CalSteps=0, the start-up keeps only 1..65535"},
        // Modulo 2^32, 3000.
        {"a content beyond 32 bits",
         "[General]\r\nContentMin=1000\r\nContentMax=4294970296\r\nCalEmpty=0\r\nCalMin=341\r\nCalMax=1023\r\n"
         "CalSteps=3\r\nIx1=30\r\nIx2=20\r\nIx3=10\r\n",
         "ShapeCal.ini refused: ContentMax=4294970296, the start-up keeps only 0..65000"},
        // Cut at 45 characters, 30.
        {"a line longer than the reader takes",
         "[General]\r\nContentMin=0\r\n" + cutLine +
             "\r\nCalEmpty=0\r\nCalMin=341\r\nCalMax=1023\r\nCalSteps=3\r\nIx1=30\r\nIx2=20\r\nIx3=10\r\n",
         "ShapeCal.ini refused: " + cutLine + ", longer than the 45 characters a line may hold"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestRoot root;
        const StartRun first = runStartOn(
            root, [] {},
            [&c] {
                setUpTank();
                reportTankContents("before");
                REQUIRE(makeDirs(pathDirName(tankShapeCalPath())));
                REQUIRE(writeTextFile(tankShapeCalPath(), c.file));
                report("imported", tankShapeCalLoad(TANK_SHAPE_FILE_PARSE));
                reportTankContents("imported");
                writeStoreAsAtEnd();
            });
        const StartRun restart = runStartOn(
            root, [] {}, [] { reportTankContents("restarted"); });
        INFO(first.output);
        INFO(restart.output);
        REQUIRE(first.status == 0);
        REQUIRE(restart.status == 0);
        CHECK(restart.output.find("no InitAll") != std::string::npos);
        CHECK(first.value("imported") == 0);
        CHECK(first.output.find(c.logged) != std::string::npos);
        for (const char* what : {"400", "700", "1000", "1022", "steps"}) {
            CAPTURE(std::string(what));
            REQUIRE(first.has(std::string("before") + what));
            CHECK(first.value(std::string("imported") + what) == first.value(std::string("before") + what));
            CHECK(restart.value(std::string("restarted") + what) == first.value(std::string("before") + what));
        }
        // The default shape reads a full tank near its maximum, not at the minimum content.
        CHECK(restart.value("restarted1022") > 2990);
        CHECK(restart.value("restartedsteps") == 200);
    }
}
