// The console on the stand-in board with the simulated sprayer, started and
// ended again on its own store, with what the share directory holds at start:
// an installer's file that names the presets' tips or only some sections' tip
// counts, the total operating time file the console keeps there, and a named
// pipe in the place of the installer's file.
#include "cfgdt_if.h"
#include "console_field.h"
#include "gui_test.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>

namespace {

std::string sharePath(const ConsoleField& field, const std::string& name)
{
    return field.root.path("/usr/local/velmar/share/" + name);
}

// Preset i's {type, size, target rate} as the store file holds them.
std::string storedPresets(const StoreFile& store)
{
    std::string text;
    for (uint32_t word = 0; word < 15; ++word)
        text += std::to_string(store.u16(DS_TIP_PRESET_TABLE, word * 2)) + (word % 3 == 2 ? ";" : ",");
    return text;
}

// Every section's tip count as the store file holds them.
std::string storedSectionTips(const StoreFile& store, uint32_t sections)
{
    std::string text;
    for (uint32_t section = 1; section <= sections; ++section)
        text += std::to_string(store.u16(DS_BOOM_SECTION_TABLE, section * 2)) + ",";
    return text;
}

}  // namespace

TEST_CASE("a console set up from an installer's file that names only some sections' tip counts sprays its target "
          "over the whole boom, before and after a restart")
{
    WithGuiApplication app;
    ConsoleField field;
    // The file names the outer sections' tips; the others keep the count a
    // console without the entry gives, which is what the board's boom carries.
    REQUIRE(field.setup.nozzlesPerSection == CFGDT_DEFAULT_TIPS);
    std::string text = sprayerConfigText(field.setup);
    const size_t from = text.find("<PARAM>\n<ID>44</ID>\n");
    REQUIRE(from != std::string::npos);
    const size_t to = text.find("</PARAM>\n", from) + 9;
    std::string named;
    for (uint32_t section : {1u, field.setup.sections})
        named += "<SUB_PARAM>\n<ID>" + std::to_string(section) + "</ID>\n<DATA>" +
                 std::to_string(field.setup.nozzlesPerSection) + "</DATA>\n</SUB_PARAM>\n";
    text.replace(from, to - from, "<PARAM>\n<ID>44</ID>\n" + named + "</PARAM>\n");
    REQUIRE(writeTextFile(sprayerConfigPath(field.root.dir()), text));

    std::string everySection;
    for (uint32_t section = 1; section <= field.setup.sections; ++section)
        everySection += std::to_string(field.setup.nozzlesPerSection) + ",";
    // The first start takes the file; the second keeps what the store holds.
    for (int start = 0; start < 2; ++start) {
        CAPTURE(start);
        REQUIRE(field.start());
        INFO(field.output.toStdString());
        REQUIRE(field.waitFor([&] { return field.spraying() && StoreFile(field.storePath()).valid(); }, 30000));
        const StoreFile running(field.storePath());
        const uint32_t preset = running.u16(DS_CURRENT_TIP_PRESET);
        const double target = running.u16(DS_TIP_PRESET_TABLE, preset * 6 + 4) / 10.0;  // l/ha
        REQUIRE(target > 0.0);
        // The rate the boom truly applies reaches the target only with the
        // width of every section's tips.
        double rate = 0.0;
        CAPTURE(rate);
        CAPTURE(target);
        CHECK(field.waitFor(
            [&] {
                rate = field.appliedRate();
                return std::fabs(rate - target) <= 0.05 * target;
            },
            90000));
        REQUIRE(field.end(SIGTERM));
        REQUIRE(field.console.exitCode() == 0);
        const StoreFile stored(field.storePath());
        REQUIRE(stored.valid());
        CHECK(storedSectionTips(stored, field.setup.sections) == everySection);
    }
}

TEST_CASE("a console set up from an installer's file that names the presets' tips sprays, before and after a restart")
{
    WithGuiApplication app;
    ConsoleField field;
    // The installer's file for the sprayer, naming the five presets' tips (the
    // tips a console without these entries starts with).
    std::string text = sprayerConfigText(field.setup);
    std::string presets;
    for (uint32_t preset = 0; preset < 5; ++preset)
        presets += "<PARAM>\n<ID>" + std::to_string(45 + preset) + "</ID>\n<SUB_PARAM>\n<ID>0</ID>\n<DATA>3</DATA>\n" +
                   "</SUB_PARAM>\n<SUB_PARAM>\n<ID>1</ID>\n<DATA>" + std::to_string(preset) +
                   "</DATA>\n</SUB_PARAM>\n</PARAM>\n";
    text.insert(text.find("</SETUP>"), presets);
    REQUIRE(writeTextFile(sprayerConfigPath(field.root.dir()), text));

    REQUIRE(field.start());
    INFO(field.output.toStdString());
    CHECK(field.waitFor([&] { return field.spraying(); }, 30000));
    CHECK(field.appliedRate() > 10.0);
    REQUIRE(field.end(SIGTERM));
    REQUIRE(field.console.exitCode() == 0);
    const StoreFile first(field.storePath());
    REQUIRE(first.valid());
    for (uint32_t preset = 0; preset < 5; ++preset) {
        CAPTURE(preset);
        CHECK(first.u16(DS_TIP_PRESET_TABLE, preset * 6) == 3);
        CHECK(first.u16(DS_TIP_PRESET_TABLE, preset * 6 + 2) == preset);
        CHECK(first.u16(DS_TIP_PRESET_TABLE, preset * 6 + 4) > 0);
    }

    // A later start keeps what the store holds, and sprays as before.
    REQUIRE(field.start());
    CHECK(field.waitFor([&] { return field.spraying(); }, 30000));
    CHECK(field.appliedRate() > 10.0);
    REQUIRE(field.end(SIGTERM));
    const StoreFile second(field.storePath());
    REQUIRE(second.valid());
    CHECK(storedPresets(second) == storedPresets(first));
}

TEST_CASE("the total operating time file follows the stored total across starts")
{
    WithGuiApplication app;
    ConsoleField field;
    const std::string totalFile = sharePath(field, "tottime.dat");
    for (uint32_t start = 0; start < 4; ++start) {
        CAPTURE(start);
        REQUIRE(field.start());
        INFO(field.output.toStdString());
        REQUIRE(field.waitFor([&] { return field.spraying(); }, 30000));
        // Runs until the store, written behind while the console runs, holds
        // more than ten seconds more: a loaded machine may count slower than
        // the wall clock.
        REQUIRE(field.waitFor(
            [&] {
                const StoreFile running(field.storePath());
                return running.valid() && running.trip(DS_COUNTER_20_STATE) > 11 * (start + 1);
            },
            60000));
        REQUIRE(field.end(SIGTERM));
        REQUIRE(field.console.exitCode() == 0);
        const StoreFile store(field.storePath());
        REQUIRE(store.valid());
        const long long stored = store.trip(DS_COUNTER_20_STATE);
        const long long recorded = std::stoll("0" + readTextFile(totalFile));
        CAPTURE(stored);
        CAPTURE(recorded);
        REQUIRE(stored > 10 * (start + 1));
        // Rewritten every 5 s from the total counted half-secondly: at most that behind.
        CHECK(recorded <= stored);
        CHECK(recorded >= stored - 6);
    }
}

TEST_CASE("a named pipe in the place of the installer's file holds up neither the first start nor its end")
{
    WithGuiApplication app;
    ConsoleField field;
    const std::string config = sprayerConfigPath(field.root.dir());
    REQUIRE(unlink(config.c_str()) == 0);
    REQUIRE(mkfifo(config.c_str(), 0644) == 0);
    REQUIRE(field.start(60000));
    INFO(field.output.toStdString());
    REQUIRE(field.end(SIGTERM, 30000));
    CHECK(field.console.exitCode() == 0);
    CHECK(StoreFile(field.storePath()).valid());
}
