// The console on the stand-in board as it ships, set up as scripts/run-console
// sets it up: a fresh board with the installer's configuration, the console's
// first start, then what an installer sets on the console for this sprayer
// (standinroot --installer-settings). Nothing is set by the test itself.
#include "console_field.h"
#include "gui_test.h"
#include "noztables.h"
#include "standin_installer.h"

#include <doctest/doctest.h>

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <cstdlib>

namespace {

QString standinroot()
{
    return QDir(QCoreApplication::applicationDirPath() + "/..").absoluteFilePath("tools/standin/standinroot");
}

int runStandinroot(const char* option, const std::string& root)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(standinroot(), {option, QString::fromStdString(root)});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return -1;
    return tool.exitCode();
}

// Alarms shown to the operator, as the console counts them in its store.
std::vector<uint16_t> shownAlarms(const StoreFile& store)
{
    std::vector<uint16_t> counts;
    for (uint32_t id = DS_ALARM_COUNT_OTHER; id <= DS_ALARM_COUNT_OTHER + 48; ++id)
        counts.push_back(store.u16(id));
    return counts;
}

constexpr uint32_t kBelowMinSpeedCount = DS_ALARM_COUNT_OTHER + 5;  // alarm 6, "Below minimum speed."

// The catalogue's record of a nozzle type's size; nullptr for a size not from the catalogue.
const NozzleCatalogueRecord* catalogueTip(uint32_t type, uint32_t size)
{
    const NozzleType* sizes = nozzleType(type);
    const uint32_t family = nozzleTypeFamily(type);
    if (sizes == nullptr || size >= sizes->sizeCount || family == 0)
        return nullptr;
    for (uint32_t i = nozzleFamilyFirstRecord(family); i < nozzleCatalogueCount(); ++i) {
        const NozzleCatalogueRecord* record = nozzleCatalogueRecord(i);
        if (record->family != family)
            break;
        if (record->sizeCode == sizes->sizes[size].sizeCode)
            return record;
    }
    return nullptr;
}

}  // namespace

TEST_CASE("as it ships: the console sprays at 8 km/h in the tips' band without an alarm, holds its application "
          "rates, and closes the main valve when the tractor stops")
{
    WithGuiApplication app;
    ConsoleField field;
    REQUIRE(runStandinroot("--store-ready", field.root.dir()) == 1);
    // Before the console's first start there is nothing to set.
    REQUIRE(runStandinroot("--installer-settings", field.root.dir()) == 1);

    // The first start takes the installer's configuration and writes the store.
    REQUIRE(field.start());
    REQUIRE(field.waitFor([&] { return runStandinroot("--store-ready", field.root.dir()) == 0; }, 60000));
    REQUIRE(field.end(SIGTERM));
    REQUIRE(runStandinroot("--installer-settings", field.root.dir()) == 0);
    const StoreFile installed(field.storePath());
    REQUIRE(installed.valid());
    // Every preset has the installer's tips, of its own size and with a target.
    for (uint32_t i = 0; i < InstallerSettings::kPresets; ++i) {
        CAPTURE(i);
        CHECK(installed.u16(DS_TIP_PRESET_TABLE, i * 6) == InstallerSettings{}.presetTipType);  // type, size, target
        CHECK(installed.u16(DS_TIP_PRESET_TABLE, i * 6 + 2) == i);
        CHECK(installed.u16(DS_TIP_PRESET_TABLE, i * 6 + 4) > 0);
    }
    const uint32_t preset = installed.u16(DS_CURRENT_TIP_PRESET);
    const uint16_t target = installed.u16(DS_TIP_PRESET_TABLE, preset * 6 + 4);
    const uint16_t type = installed.u16(DS_TIP_PRESET_TABLE, preset * 6);
    const NozzleCatalogueRecord* tip = catalogueTip(type, installed.u16(DS_TIP_PRESET_TABLE, preset * 6 + 2));
    REQUIRE(tip != nullptr);
    CAPTURE(tip->designation);
    CHECK(target > 0);
    CHECK(installed.u16(DS_APPL_RATE_1) == target);
    CHECK(installed.u16(DS_APPL_RATE_2) > 0);
    CHECK(installed.u16(DS_APPL_RATE_3) > 0);
    CHECK(installed.u16(DS_MIN_SPEED) > 0);
    CHECK(installed.u16(DS_MIN_SPEED) * 10 < 800);  // below the 8 km/h the tractor drives
    // The configuration's figures stayed: the tips' spacing of the board's sprayer.
    CHECK(installed.u16(DS_TIP_SPACING) == field.setup.nozzleSpacingMm);

    REQUIRE(field.start());
    CHECK_FALSE(field.output.contains("InitAll: Yes"));
    REQUIRE(field.waitFor([&] { return field.sprayingWholeBoom(); }, 30000));
    // The regulation brings the rate to the target; then the pressure stays in the tips' band.
    const double targetLha = target / 10.0;
    REQUIRE(field.waitFor([&] { return std::fabs(field.appliedRate() - targetLha) <= 0.05 * targetLha; }, 90000));
    double lowest = 1e9, highest = 0.0;
    for (int held = 0; held < 15000; held += 500) {
        field.pause(500);
        const double bar = field.sprayer->model().pressureBar();
        lowest = std::min(lowest, bar);
        highest = std::max(highest, bar);
    }
    CHECK(lowest >= tip->minPressure);
    CHECK(highest <= tip->maxPressure);
    // The tank's level sensor is fitted and calibrated: the console reads what
    // the board's tank holds (the sensor's steps are 3 l), not only what a fill counted.
    {
        const double board = field.sprayer->model().tankLitres();
        CAPTURE(board);
        CHECK(board < field.setup.tankCapacityLitres);
        CHECK(std::fabs(StoreFile(field.storePath()).u16(DS_ACTUAL_CONTENT) - board) <= 10.0);
    }

    const StoreFile atEight(field.storePath());
    REQUIRE(atEight.valid());
    CHECK(shownAlarms(atEight) == shownAlarms(installed));

    // The tractor stops with the master switch on: the console closes the main
    // valve and, a second later, warns of the speed below its minimum.
    field.sprayer->command("stop");
    CHECK(field.waitFor([&] { return !field.sprayer->drive().master; }, 15000));
    CHECK(field.waitFor([&] { return field.sprayer->model().sprayedFlowLpm() == 0.0; }, 15000));
    CHECK(field.waitFor(
        [&] { return StoreFile(field.storePath()).u16(kBelowMinSpeedCount) > installed.u16(kBelowMinSpeedCount); },
        15000));

    REQUIRE(field.end(SIGTERM));
    const StoreFile ended(field.storePath());
    REQUIRE(ended.valid());
    std::vector<uint16_t> expected = shownAlarms(installed);
    expected[kBelowMinSpeedCount - DS_ALARM_COUNT_OTHER] = ended.u16(kBelowMinSpeedCount);
    CHECK(shownAlarms(ended) == expected);
    CHECK(ended.u16(DS_APPL_RATE_1) == target);
    CHECK(ended.u16(DS_TIP_PRESET_TABLE, preset * 6) == type);
    CHECK(ended.u16(DS_MIN_SPEED) == installed.u16(DS_MIN_SPEED));
}
