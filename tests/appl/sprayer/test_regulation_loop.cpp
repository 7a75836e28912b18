// The console's measurement and regulation against the stand-in sprayer on the
// manual clock (sprayer_loop.h): after every step of the scenario table the
// rate the sprayer applies comes back within +-5 % of the target within 3 s
// and stays there, leaving the band at most once more; for several seeds
// (tick phases and flow-meter jitter).
#include "sprayer_loop.h"

#include <doctest/doctest.h>

#include <string>

namespace {

constexpr uint32_t kWindowMs = 25000;
constexpr uint32_t kSeeds = 3;

void checkTable(uint32_t preset, bool returns, double deadZone)
{
    for (const LoopScenario& row : loopScenarios()) {
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            const std::string step = row.name;
            CAPTURE(step);
            CAPTURE(seed);
            SprayerLoop::Options options;
            options.preset = preset;
            options.calibratedReturns = returns;
            options.valveDeadZone = deadZone;
            options.seed = seed;
            const LoopResponse r = runLoopScenario(row, options, kWindowMs);
            CAPTURE(r.firstBackS);
            CAPTURE(r.ripplePercent);
            CHECK(r.firstBackS >= 0.0);
            CHECK(r.settlingS >= 0.0);
            CHECK(r.settlingS <= 3.0);
            CHECK(r.excursions <= 1);
            CHECK(r.insideAtEnd);
            CHECK(r.steadyErrorPercent <= 2.0);
        }
    }
}

}  // namespace

TEST_CASE("the scenario table at 65 and 196 l/ha, with the sections' calibrated returns and without")
{
    // Presets 0 and 4 of a fresh console: 65.4 and 196.0 l/ha.
    for (uint32_t preset : {0u, 4u}) {
        for (bool returns : {true, false}) {
            CAPTURE(preset);
            CAPTURE(returns);
            checkTable(preset, returns, SprayerSetup().valveDeadZone);
        }
    }
    nozpresetInit(1);
    CHECK(nozpresetTargetRate(0) == 654);
    CHECK(nozpresetTargetRate(4) == 1960);
}

TEST_CASE("a valve whose least step moves the flow further than the dead band holds does not hunt")
{
    // Without a dead zone the least drive moves the valve 0.6 % of its travel a
    // tick: at 5 km/h more than the whole +-1.5 % band of the flow.
    checkTable(0, false, 0.0);
}

TEST_CASE("a section switched off with calibrated returns: the meter's flow stays and the valve does not move")
{
    SprayerLoop::Options options;
    options.calibratedReturns = true;
    SprayerLoop loop(options);
    // The installer's figures for the valve reach the console at its first start.
    CHECK(getItem(DS_REG_VALVE_TIME) == 50);
    CHECK(getItem(DS_MIN_REG_VOLTAGE) == 50);
    loop.run(20000);
    const double flowBefore = loop.model().flowLpm();
    const double valveBefore = loop.model().valvePosition();
    loop.setSection(3, false);
    loop.run(3000);
    CHECK(loop.model().flowLpm() == doctest::Approx(flowBefore).epsilon(0.02));
    CHECK(loop.model().valvePosition() == doctest::Approx(valveBefore).epsilon(0.01));
    CHECK(loop.appliedRate() == doctest::Approx(SprayerLoop::targetLha()).epsilon(0.03));
}
