// The board's sprayer as it ships against the console's process core on the
// manual clock (sprayer_loop.h): the installer's configuration it ships and
// the tips the installer fits (standin_installer.h), the first nozzle preset
// that a fresh console sprays, and the tractor driven as an operator drives it
// at that rate with those tips.
#include "sprayer_loop.h"
#include "standin_installer.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>

namespace {

// The alarms that watch the pressure against the tips and the regulation's window.
constexpr uint32_t kPressureAlarms[] = {SPRAY_MIN_REG_PRESS, SPRAY_MAX_REG_PRESS, SPRAY_PRESS_TOO_LOW,
                                        SPRAY_PRESS_TOO_HIGH, SPRAY_PRESS_FLOW_CROSS_CHECK};

struct Drive {
    double lowestBar = 1e9, highestBar = 0.0;
    double lowestRate = 1e9, highestRate = 0.0;
    std::string pressureAlarm;  // the first pressure alarm raised, even for a moment, with the time
    std::string shownAlarm;     // the first spraying alarm the operator saw (raised for longer than its delay)
};

void noteFirst(std::string& first, uint32_t id, uint32_t t)
{
    if (first.empty())
        first = std::string(alarmName(id)) + " at " + std::to_string(t) + " ms";
}

// Runs ms in samples of 100 ms, the alarm manager choosing what it shows on
// each; after settleMs the pressure and the rate of every sample count.
Drive drive(SprayerLoop& loop, uint32_t ms, uint32_t settleMs)
{
    Drive d;
    for (uint32_t t = 0; t < ms; t += SprayerLoop::kSampleMs) {
        loop.run(SprayerLoop::kSampleMs);
        for (uint32_t id : kPressureAlarms)
            if (alarmIsActive(id))
                noteFirst(d.pressureAlarm, id, t);
        // The loop plays no supply voltage: only the spraying's alarms, which take over from it, count.
        const uint32_t shown = alarmUpdate();
        if (shown >= SPRAY_NO_FLOW_PULSES && shown <= SPRAY_NO_FLOW_PULSES_CAUTION)
            noteFirst(d.shownAlarm, shown, t);
        if (t < settleMs)
            continue;
        d.lowestBar = std::min(d.lowestBar, loop.model().pressureBar());
        d.highestBar = std::max(d.highestBar, loop.model().pressureBar());
        d.lowestRate = std::min(d.lowestRate, loop.appliedRate());
        d.highestRate = std::max(d.highestRate, loop.appliedRate());
    }
    return d;
}

}  // namespace

TEST_CASE("the sprayer as it ships sprays its tips' preset at 8 km/h in the middle of their band, follows 6 to 12 "
          "km/h without a pressure alarm, and closes the main valve when it stops below the minimum speed")
{
    SprayerLoop loop(SprayerLoop::Options{});
    const InstallerSettings installer;
    for (uint32_t preset = 0; preset < InstallerSettings::kPresets; ++preset) {
        REQUIRE(nozpresetSetNozzleType(preset, installer.presetTipType) == 1);
        REQUIRE(nozpresetSetNozzleSizeIx(preset, preset) == 1);
    }
    const double target = SprayerLoop::targetLha();
    const double minBar = nozpresetPressureLimit(0, 0) / 100.0;
    const double maxBar = nozpresetPressureLimit(0, 1) / 100.0;
    CAPTURE(target);
    CAPTURE(minBar);
    CAPTURE(maxBar);
    // The board's nozzles are the preset's tips.
    REQUIRE(loop.model().setup().nozzleRefFlowLpm * 1000.0 == doctest::Approx(nozpresetSystemRefFlow(0)));
    REQUIRE(maxBar > minBar);

    // Spraying starts and the regulation takes over; then ten minutes at 8 km/h.
    loop.run(20000);
    const Drive eight = drive(loop, 600000, 0);
    MESSAGE("8 km/h: " << eight.lowestBar << ".." << eight.highestBar << " bar, " << eight.lowestRate << ".."
                       << eight.highestRate << " l/ha");
    // Ten minutes with no alarm on the screen.
    CHECK(eight.shownAlarm == "");
    CHECK(eight.pressureAlarm == "");
    // The middle of the band: at the target the pressure goes with the square of
    // the speed, and the band has room below 8 km/h for 6 and above it for 12.
    CHECK(eight.lowestBar * (6.0 / 8.0) * (6.0 / 8.0) > minBar);
    CHECK(eight.highestBar * (12.0 / 8.0) * (12.0 / 8.0) < maxBar);
    CHECK(eight.lowestRate >= target * 0.95);
    CHECK(eight.highestRate <= target * 1.05);

    for (double kmh : {6.0, 12.0, 11.0, 8.0}) {
        CAPTURE(kmh);
        loop.setSpeed(kmh);
        const Drive d = drive(loop, 60000, 5000);
        MESSAGE(kmh << " km/h: " << d.lowestBar << ".." << d.highestBar << " bar, " << d.lowestRate << ".."
                    << d.highestRate << " l/ha");
        CHECK(d.shownAlarm == "");
        CHECK(d.pressureAlarm == "");
        CHECK(d.lowestBar > minBar);
        CHECK(d.highestBar < maxBar);
        CHECK(d.lowestRate >= target * 0.95);
        CHECK(d.highestRate <= target * 1.05);
    }

    // The minimum speed that the board's installer settings give (standin_installer.h); the tractor stops.
    datastoreSetFromUint32(DS_MIN_SPEED, installer.minSpeedDeciKmh);
    loop.setSpeed(0.0);
    loop.run(2000);
    CHECK(getItem(DS_SPRAYING_ACTIVE) == 0);
    CHECK(loop.model().sprayedFlowLpm() == 0.0);
    CHECK(loop.model().pressureBar() == 0.0);
}
