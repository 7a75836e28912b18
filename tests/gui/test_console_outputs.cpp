// The valves the console finds and leaves on the stand-in board. The board
// keeps its outputs between programs, as the FPGA keeps its registers: a
// console ended while spraying must not leave the boom spraying for the next
// one, which starts with the master switch off and sprays nothing.
#include "console_field.h"
#include "gui_test.h"

#include <doctest/doctest.h>

#include <csignal>
#include <string>

namespace {

// The console's output check reports a wrong feedback a second after the
// last output change; this is well past it.
constexpr int kPastErrorCheckMs = 4000;

bool boomClosed(const SprayerDrive& d)
{
    return !d.master && d.openSections == 0;
}

// Not spraying, as the console commands it with the master switch off: the
// master valve closed, which cuts the boom's feed. The section valves "Follow
// Master" close only once the spray-stop delay has run after spraying ended;
// on a start that has not sprayed they follow their switches (all on).
bool notSpraying(const SprayerDrive& d)
{
    return !d.master && d.openSections == 0x1FF;
}

std::string alarmLog(ConsoleField& field)
{
    const std::string dir = field.root.path("/usr/local/velmar/alarmlogs/");
    return readTextFile(dir + "alarmlogOld.log") + readTextFile(dir + "alarmlogTmp.log");
}

}  // namespace

TEST_CASE("ended while spraying, by SIGTERM or SIGKILL, the console leaves no valve open for its next start")
{
    WithGuiApplication app;
    ConsoleField field;
    // A fresh board: the store starts with every volume at 0.
    const double atFirstStart = field.sprayer->model().sprayedLitres();
    REQUIRE(field.start());
    // A while of spraying, for the volumes to count it.
    REQUIRE(field.waitFor([&] { return field.sprayingWholeBoom() && field.sprayer->model().sprayedLitres() > 2.0; },
                          120000));

    for (int signal : {SIGTERM, SIGKILL}) {
        CAPTURE(signal);
        // The board's reading of its pins held back across the end and the
        // next start: the sprayer keeps moving under the drive it read while
        // spraying, as a board that has not looked yet. The console's outputs
        // are judged by the pins at the moment of each check.
        field.sprayer->holdDrive(true);
        REQUIRE(field.end(signal));
        const SprayerDrive afterEnd = field.sprayer->driveNow();
        REQUIRE(field.sprayer->drive().master);
        if (signal == SIGTERM) {
            // An orderly end closes the boom as the program's last act.
            CHECK(boomClosed(afterEnd));
            CHECK(afterEnd.valveDutyPerMille == 0);
        } else {
            // Nothing closes after a kill: the board holds the boom open.
            REQUIRE(afterEnd.master);
            REQUIRE(afterEnd.openSections == 0x1FF);
        }

        // The operator switches the master off and starts the console again.
        REQUIRE(field.sprayer->command("master off").rfind("?", 0) != 0);
        REQUIRE(field.start());
        const SprayerDrive atInitDone = field.sprayer->driveNow();
        REQUIRE(field.sprayer->drive().master);
        field.sprayer->holdDrive(false);
        CHECK_FALSE(atInitDone.master);
        CHECK(atInitDone.valveDutyPerMille == 0);
        CHECK(field.waitFor([&] { return field.sprayer->model().sprayedFlowLpm() == 0.0; }, 5000));
        const double closed = field.sprayer->model().sprayedLitres();
        field.pause(kPastErrorCheckMs);
        CHECK(notSpraying(field.sprayer->driveNow()));
        CHECK(field.sprayer->model().sprayedLitres() == closed);

        // The master switched on again sprays again: the console holds no
        // output error that refuses the master valve.
        REQUIRE(field.sprayer->command("master on").rfind("?", 0) != 0);
        CHECK(field.waitFor([&] { return field.sprayingWholeBoom(); }, 60000));
    }
    REQUIRE(field.end(SIGTERM));
    CHECK(field.console.exitCode() == 0);

    // Neither start found an output against its command.
    const std::string log = alarmLog(field);
    CHECK(log.find("ALARM_MASTER_VALVE_OUTPUT_ERROR") == std::string::npos);
    CHECK(log.find("SECTIONS_OUTPUT_ERROR") == std::string::npos);

    // The volumes hold no more than the board delivered in all.
    const StoreFile end(field.storePath());
    REQUIRE(end.valid());
    const double delivered = field.sprayer->model().sprayedLitres() - atFirstStart;
    for (uint32_t state : kVolumeStates) {
        CAPTURE(state);
        const double stored = end.tripValue(state, kVolumeSubUnits);
        CAPTURE(stored);
        CAPTURE(delivered);
        CHECK(stored > 0.0);
        CHECK(stored <= delivered * 1.03 + 1.0);
    }
}
