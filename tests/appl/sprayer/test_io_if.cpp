// The I/O interface on the stand-in board, on a hardware profile without
// switched-power and temperature supervision.
#include "io_if_console.h"

#include "clock.h"
#include "filelogger.h"
#include "pulsinput.h"
#include "pulsupdt.h"
#include "standin_board.h"
#include "thread_sleeps.h"
#include "threadfunc.h"
#include "toolsmisc.h"

#include <algorithm>
#include <regex>
#include <string>

using namespace io_iftest;

// Checks the state that the console's start-up leaves on the board: initResult is 1, the master
// pin is an output, PWM 48 runs enabled at 500 Hz, 65 is tristate-enabled, 56 and 58 are driven
// high, and pins 80 and 81 are in frequency mode.
TEST_CASE("start-up configures every step on the stand-in board")
{
    CHECK(console().initResult == 1);
    CHECK(board().mode(kMasterPin) == StandinFpga::PinMode::Output);
    CHECK(board().pwm(48).enabled);
    CHECK(board().pwm(48).frequencyHz == 500);
    CHECK(board().tristateEnabled(65));
    CHECK(board().output(56) == 1);
    CHECK(board().output(58) == 1);
    CHECK(board().mode(81) == StandinFpga::PinMode::Frequency);
    CHECK(board().mode(80) == StandinFpga::PinMode::Frequency);
}

TEST_CASE("section outputs follow commands and read back through the loops")
{
    resetOutputs();
    // Section k is bit k of the map word (bit 0 is unused), so sections 1, 3 and 13 give 0x0002 |
    // 0x0008 | 0x2000 = 0x200A.
    const uint16_t map[1] = {sectionsOn({1, 3, 13})};
    // Mode 3 applies the whole map; a result of 1 means the request was accepted.
    CHECK(io_ifSetSectionOutputs(3, map) == 1);
    for (uint32_t section = 1; section <= 13; ++section) {
        CAPTURE(section);
        // kOutputPins is indexed from zero, so section k drives kOutputPins[k - 1] and must carry
        // bit k of the map.
        CHECK(board().output(kOutputPins[section - 1]) == (map[0] >> section & 1));
    }
    // The commanded mask is zero-based: section k sits at bit k - 1, so 0x200A shifted down by one
    // gives 0x1005.
    CHECK(io_ifGetCommandedSectionMask() == 0x1005u);

    // After mirror() the feedback reads the levels the outputs drive, so the read-back must equal
    // the command.
    board().mirror();
    uint16_t feedback[1] = {0xFFFF};
    // Only bits 1 to 13 are written. From 0xFFFF, bit 0 and bits 14 and 15 survive: 0x200A |
    // 0xC001 = 0xE00B.
    CHECK(io_ifReadSectionFeedback(0, feedback) == 1);
    // Bits above section 13 are left as they were.
    CHECK(feedback[0] == (map[0] | 0xC001));

    // Doctest runs the setup above again for each subcase, so section 1 starts out on here.
    SUBCASE("modes other than 0 and 3 change nothing")
    {
        const uint16_t none[1] = {0};
        for (uint32_t mode : {1u, 2u, 4u}) {
            CHECK(io_ifSetSectionOutputs(mode, none) == 0);
            // Each refused mode returns 0 and leaves section 1's pin at the 1 set earlier.
            CHECK(board().output(kOutputPins[0]) == 1);
        }
        // A null map is refused even in a valid mode; the same holds for reading with mode 1 or
        // into a null buffer.
        CHECK(io_ifSetSectionOutputs(0, nullptr) == 0);
        CHECK(io_ifReadSectionFeedback(1, feedback) == 0);
        CHECK(io_ifReadSectionFeedback(0, nullptr) == 0);
    }
    SUBCASE("fewer sections leave the pins above the count alone")
    {
        // With the count lowered to 2, an all-zero map in mode 0 clears sections 1 and 2, but
        // section 3's pin keeps the 1 from the earlier command.
        datastoreSetUint16(DS_NUMBER_OF_SECTIONS, 2);
        const uint16_t none[1] = {0};
        CHECK(io_ifSetSectionOutputs(0, none) == 1);
        CHECK(board().output(kOutputPins[0]) == 0);
        CHECK(board().output(kOutputPins[2]) == 1);
    }
}

TEST_CASE("section numbers above 13 are ignored")
{
    // Forty sections are configured, yet only thirteen outputs exist, so only sections 1 to 13 can
    // be driven.
    resetOutputs(40);
    // Words beyond the first would belong to sections 16 and up.
    const uint16_t map[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    CHECK(io_ifSetSectionOutputs(3, map) == 1);
    // An all-ones first word gives 0x1FFF, which is sections 1 to 13 and nothing above them.
    CHECK(io_ifGetCommandedSectionMask() == 0x1FFFu);
    board().mirror();
    uint16_t feedback[3] = {0, 0x1234, 0x5678};
    CHECK(io_ifReadSectionFeedback(0, feedback) == 1);
    // Feedback bits 1 to 13 are set; bits 0, 14 and 15 keep the 0 that was there. Words 1 and 2
    // are not touched.
    CHECK(feedback[0] == 0x3FFE);
    CHECK(feedback[1] == 0x1234);
    CHECK(feedback[2] == 0x5678);
    // Holding section 5's feedback low while it is commanded on makes the check report it. The
    // trace names the zero-based index 4.
    board().breakLoop(kOutputPins[4], false);
    // outputOf captures what the call prints, so the trace can be compared exactly.
    const std::string output = outputOf([] { io_ifCheckOutputs(); });
    CHECK(output == "errorCheck_io_if: low err 4\n");
}

TEST_CASE("valve outputs drive the fill and master pins")
{
    resetOutputs();
    // Each valve bit switches only its own pin: the fill command leaves master at 0.
    CHECK(io_ifSetValveOutputs(IO_IF_VALVE_FILL, 1) == 1);
    CHECK(board().output(kFillPin) == 1);
    CHECK(board().output(kMasterPin) == 0);
    CHECK(io_ifSetValveOutputs(IO_IF_VALVE_MASTER, 1) == 1);
    CHECK(board().output(kMasterPin) == 1);
    // Both valve bits in one call switch both pins off together.
    CHECK(io_ifSetValveOutputs(IO_IF_VALVE_FILL | IO_IF_VALVE_MASTER, 0) == 1);
    CHECK(board().output(kFillPin) == 0);
    CHECK(board().output(kMasterPin) == 0);
    // A bit outside the fill and master masks is refused with 0.
    CHECK(io_ifSetValveOutputs(0x0100, 1) == 0);
}

TEST_CASE("the output error check compares the feedback with the commands")
{
    // Each case breaks one feedback loop, commands that output, runs the check and then compares
    // the printed trace and the single alarm expected.
    struct Case {
        std::string name;
        uint32_t loopPin;  // output whose loop is broken
        bool stuckLevel;   // level its feedback then holds
        bool commandOn;
        bool alarmEnabled;
        bool autoFilling;
        const char* trace;
        uint32_t alarm;  // 0: none raised
    };
    const Case cases[] = {
        {"section stuck off, on", kOutputPins[2], false, true, true, true, "errorCheck_io_if: low err 2\n",
         SECTIONS_OUTPUT_ERROR},
        {"section stuck off, alarm off", kOutputPins[2], false, true, false, true, "errorCheck_io_if: low err 2\n", 0},
        {"section stuck on, off", kOutputPins[0], true, false, false, true, "errorCheck_io_if: hi err 0\n",
         SECTIONS_OUTPUT_ERROR},
        {"section 13 stuck on", kOutputPins[12], true, false, true, false, "errorCheck_io_if: hi err 12\n",
         SECTIONS_OUTPUT_ERROR},
        {"master stuck off, on", kMasterPin, false, true, true, true, "", ALARM_MASTER_VALVE_OUTPUT_ERROR},
        {"master stuck off, alarm off", kMasterPin, false, true, false, true, "", 0},
        {"master stuck on, off", kMasterPin, true, false, false, true, "", ALARM_MASTER_VALVE_OUTPUT_ERROR},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Section 13's loop is only checked when 13 sections are set up; every other case uses 12.
        resetOutputs(c.loopPin == kOutputPins[12] ? 13 : 12);
        // The table shows that this flag only stops the alarm for an output stuck off while
        // commanded on. Outputs stuck on still raise it with the flag false.
        datastoreSetBool(DS_SECTION_ALARM_ENABLED, c.alarmEnabled);
        datastoreSetBool(DS_AUTO_FILLING_ENABLED, c.autoFilling);
        // The broken loop makes the feedback hold stuckLevel, whatever the output drives.
        board().breakLoop(c.loopPin, c.stuckLevel);
        if (c.loopPin == kMasterPin) {
            io_ifSetValveOutputs(IO_IF_VALVE_MASTER, c.commandOn);
        } else {
            uint16_t map[1] = {0};
            // The map stays 0 unless the broken pin is a section pin that is commanded on. Then
            // only that section's bit is set.
            for (uint32_t i = 0; i < 13; ++i)
                if (kOutputPins[i] == c.loopPin && c.commandOn)
                    map[0] = sectionsOn({i + 1});
            io_ifSetSectionOutputs(3, map);
        }
        // Section errors print a line naming the zero-based section index. Master valve errors
        // print nothing, as the empty traces in the table show.
        const std::string trace = outputOf([] { io_ifCheckOutputs(); });
        CHECK(trace == c.trace);
        // The loop walks every alarm id from SECTIONS_OUTPUT_ERROR up to
        // ALARM_FILL_VALVE_OUTPUT_ERROR. Only the case's own alarm may be active; 0 matches none.
        for (uint32_t alarm = SECTIONS_OUTPUT_ERROR; alarm <= ALARM_FILL_VALVE_OUTPUT_ERROR; ++alarm)
            CHECK(alarmIsActive(alarm) == (alarm == c.alarm ? 1u : 0u));
    }
}

TEST_CASE("the fill valve is checked only with automatic filling")
{
    struct Case {
        bool autoFilling;
        bool commandOn;
        bool stuckLevel;
        uint32_t flags;
        uint32_t alarm;
    };
    // The flag values are 1 for feedback stuck on while commanded off (a high error) and 2 for
    // feedback stuck off while commanded on (a low error). Without automatic filling, neither flag
    // nor alarm appears.
    const Case cases[] = {
        {true, false, true, 1, 1},
        {true, true, false, 2, 1},
        {false, false, true, 0, 0},
        {false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.autoFilling);
        CAPTURE(c.commandOn);
        resetOutputs(12);
        datastoreSetBool(DS_AUTO_FILLING_ENABLED, c.autoFilling);
        board().breakLoop(kFillPin, c.stuckLevel);
        io_ifSetValveOutputs(IO_IF_VALVE_FILL, c.commandOn);
        io_ifCheckOutputs();
        // io_ifCheckOutputs is called directly, so the flags are read without waiting for the
        // periodic check.
        CHECK(io_ifGetValveErrors(IO_IF_VALVE_FILL) == c.flags);
        CHECK(alarmIsActive(ALARM_FILL_VALVE_OUTPUT_ERROR) == c.alarm);
        // A broken fill loop never touches the master valve's alarm.
        CHECK(alarmIsActive(ALARM_MASTER_VALVE_OUTPUT_ERROR) == 0);
    }
}

TEST_CASE("a high error blocks switching on, never switching off")
{
    resetOutputs();
    // Section 2's feedback and the master's feedback are both held high with their outputs off, so
    // the first check sets high errors on both.
    board().breakLoop(kOutputPins[1], true);
    board().breakLoop(kMasterPin, true);
    io_ifCheckOutputs();
    CHECK(io_ifGetSectionError(2).highError == 1);
    CHECK(io_ifGetValveErrors(IO_IF_VALVE_MASTER) == 1);

    const uint16_t all[1] = {sectionsOn({1, 2, 3})};
    CHECK(io_ifSetSectionOutputs(3, all) == 1);
    CHECK(board().output(kOutputPins[0]) == 1);
    // Section 2 is refused while sections 1 and 3 switch. The call still returns 1 and the
    // commanded mask leaves out bit 1: 0x1 | 0x4 = 0x5.
    CHECK(board().output(kOutputPins[1]) == 0);
    CHECK(io_ifGetCommandedSectionMask() == 0x5u);
    // For a valve, a refused switch-on fails the whole call with 0 and the pin stays off.
    CHECK(io_ifSetValveOutputs(IO_IF_VALVE_MASTER, 1) == 0);
    CHECK(board().output(kMasterPin) == 0);
    // Both valves at once: the refused master fails the request, the fill valve still switches.
    CHECK(io_ifSetValveOutputs(IO_IF_VALVE_FILL | IO_IF_VALVE_MASTER, 1) == 0);
    CHECK(board().output(kFillPin) == 1);
    CHECK(board().output(kMasterPin) == 0);

    const uint16_t none[1] = {0};
    // Switching off is never blocked: mode 0 with an empty map clears section 1 despite the
    // flagged section 2.
    CHECK(io_ifSetSectionOutputs(0, none) == 1);
    CHECK(board().output(kOutputPins[0]) == 0);
    // Switching both valves off succeeds even though the master still carries its high error.
    CHECK(io_ifSetValveOutputs(IO_IF_VALVE_MASTER | IO_IF_VALVE_FILL, 0) == 1);
    CHECK(board().output(kFillPin) == 0);
}

TEST_CASE("an output seen in its commanded state again keeps no error flag")
{
    // The loop is broken against the command, checked, then mended: the flag
    // the first pass set must go with the next pass, or a high error would
    // refuse switching on for good.
    struct Case {
        std::string name;
        uint32_t loopPin;
        bool commandOn;
        uint32_t alarm;
    };
    const Case cases[] = {
        {"section 2 stuck on", kOutputPins[1], false, SECTIONS_OUTPUT_ERROR},
        {"section 2 stuck off", kOutputPins[1], true, SECTIONS_OUTPUT_ERROR},
        {"master stuck on", kMasterPin, false, ALARM_MASTER_VALVE_OUTPUT_ERROR},
        {"master stuck off", kMasterPin, true, ALARM_MASTER_VALVE_OUTPUT_ERROR},
        {"fill stuck on", kFillPin, false, ALARM_FILL_VALVE_OUTPUT_ERROR},
        {"fill stuck off", kFillPin, true, ALARM_FILL_VALVE_OUTPUT_ERROR},
    };
    // The flags come back in one encoding for all three kinds: valves report directly, and section
    // 2 packs highError as bit 0 and lowError as bit 1, so 1 is high and 2 is low.
    const auto flags = [](uint32_t pin) -> uint32_t {
        if (pin == kMasterPin)
            return io_ifGetValveErrors(IO_IF_VALVE_MASTER);
        if (pin == kFillPin)
            return io_ifGetValveErrors(IO_IF_VALVE_FILL);
        const IoIfSectionError error = io_ifGetSectionError(2);
        return error.highError | error.lowError << 1;
    };
    // Returns 1 when the command was taken. For section 2 that means the commanded mask reads 0x2
    // (bit 1 is section 2) when on and 0 when off.
    const auto command = [](uint32_t pin, bool on) {
        if (pin == kMasterPin)
            return io_ifSetValveOutputs(IO_IF_VALVE_MASTER, on);
        if (pin == kFillPin)
            return io_ifSetValveOutputs(IO_IF_VALVE_FILL, on);
        const uint16_t map[1] = {static_cast<uint16_t>(on ? sectionsOn({2}) : 0)};
        io_ifSetSectionOutputs(3, map);
        return static_cast<uint32_t>(io_ifGetCommandedSectionMask() == (on ? 0x2u : 0u));
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        resetOutputs(12);
        // The feedback is held opposite to the command, so commanding on gives a low error (flag
        // 2) and commanding off gives a high error (flag 1).
        board().breakLoop(c.loopPin, !c.commandOn);
        command(c.loopPin, c.commandOn);
        io_ifCheckOutputs();
        REQUIRE(flags(c.loopPin) == (c.commandOn ? 2u : 1u));
        REQUIRE(alarmIsActive(c.alarm) == 1);

        // restoreLoop followed by mirror() lets the feedback match the command again before the
        // second check.
        board().restoreLoop(c.loopPin);
        board().mirror();
        io_ifCheckOutputs();
        // The second pass must clear the flag. Otherwise a leftover high error would make the
        // switch-on below fail.
        CHECK(flags(c.loopPin) == 0);
        // Off and on again: the output follows its command.
        CHECK(command(c.loopPin, false) == 1);
        CHECK(command(c.loopPin, true) == 1);
        CHECK(board().output(c.loopPin) == 1);
    }
}

TEST_CASE("a start-up drives every output it configures to its command, whatever the board held")
{
    struct Case {
        uint16_t sections;
        std::initializer_list<uint32_t> commandedSections;
        bool masterOn;
        bool fillOn;
    };
    // 13 sections take the fill valve's pin for section 13.
    const Case cases[] = {
        {12, {}, false, false},
        {13, {}, false, false},
        {12, {1, 3}, true, false},
        {12, {}, false, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.sections);
        CAPTURE(c.masterOn);
        CAPTURE(c.fillOn);
        resetOutputs(c.sections);
        const uint16_t map[1] = {sectionsOn(c.commandedSections)};
        io_ifSetSectionOutputs(3, map);
        io_ifSetValveOutputs(IO_IF_VALVE_MASTER, c.masterOn);
        io_ifSetValveOutputs(IO_IF_VALVE_FILL, c.fillOn);
        // What another program left: every pin against this one's command.
        const auto expected = [&](uint32_t pin) -> int {
            if (pin == kMasterPin)
                return c.masterOn;
            if (pin == kFillPin && c.sections <= 12)
                return c.fillOn;
            for (uint32_t i = 0; i < c.sections; ++i)
                if (kOutputPins[i] == pin)
                    return (map[0] >> (i + 1)) & 1;
            return 0;
        };
        for (uint32_t pin : kOutputPins)
            io_ifSetOutput(static_cast<uint16_t>(IO_IF_CLASS_FPGA | pin), static_cast<uint16_t>(!expected(pin)));
        io_ifSetOutput(IO_IF_CLASS_FPGA | kMasterPin, !c.masterOn);

        // The restart must drive each configured pin back to its command, not leave the levels the
        // board held.
        REQUIRE(Console::restart() == 1);
        for (uint32_t pin : kOutputPins) {
            CAPTURE(pin);
            // Every output pin is compared, including those above the section count, which must
            // read 0.
            CHECK(board().output(pin) == expected(pin));
        }
        CHECK(board().output(kMasterPin) == expected(kMasterPin));
        // The feedback follows: the check finds nothing against the commands.
        board().mirror();
        io_ifCheckOutputs();
        for (uint32_t alarm = SECTIONS_OUTPUT_ERROR; alarm <= ALARM_FILL_VALVE_OUTPUT_ERROR; ++alarm)
            CHECK(alarmIsActive(alarm) == 0);
    }
}

TEST_CASE("the error check runs 1000 ms after the last output change")
{
    resetOutputs();
    // With the manual clock, time moves only when the test advances it, so the 1000 ms window can
    // be hit exactly.
    clockUseManual();
    board().breakLoop(kOutputPins[5], false);
    const uint16_t map[1] = {sectionsOn({6})};
    // Section 6 is commanded on while its feedback is held low. The check would flag it once 1000
    // ms pass with no further change.
    io_ifSetSectionOutputs(3, map);
    clockAdvanceMs(600);
    // A change restarts the time.
    io_ifSetValveOutputs(IO_IF_VALVE_MASTER, 1);
    // Counted from the valve change, this is 999 ms: 600 + 999 ms have passed since the section
    // command, but the change restarted the timer.
    clockAdvanceMs(999);
    // Something that must not happen: a moment for the watchdog to flag the output early.
    threadfunc::sleep(100);
    CHECK(io_ifGetSectionError(6).lowError == 0);
    CHECK(alarmIsActive(SECTIONS_OUTPUT_ERROR) == 0);
    // The last millisecond reaches 1000 ms after the valve change, so the check now runs. waitFor
    // gives its thread up to 3000 ms of real time to raise the alarm.
    clockAdvanceMs(1);
    CHECK(waitFor([] { return alarmIsActive(SECTIONS_OUTPUT_ERROR) == 1; }, 3000));
    CHECK(io_ifGetSectionError(6).lowError == 1);
    // The master valve was commanded on with its loop intact, so it raises nothing.
    CHECK(alarmIsActive(ALARM_MASTER_VALVE_OUTPUT_ERROR) == 0);
    clockUseReal();
}

TEST_CASE("a broken loop raises its alarm a second later in real time")
{
    resetOutputs();
    // The master's feedback is held high while the master is commanded off: a high error, flag 1.
    // The real clock and the periodic check must find it within 5 s.
    board().breakLoop(kMasterPin, true);
    io_ifSetValveOutputs(IO_IF_VALVE_MASTER, 0);
    CHECK(waitFor([] { return alarmIsActive(ALARM_MASTER_VALVE_OUTPUT_ERROR) == 1; }, 5000));
    CHECK(io_ifGetValveErrors(IO_IF_VALVE_MASTER) == 1);
}

TEST_CASE("physical section switches by switch box")
{
    struct Case {
        uint8_t switches;
        uint16_t sections;
        std::vector<uint32_t> pinsOn;
        uint16_t expected;
    };
    // Switch k of a box sets bit k; boxes other than 5 and 7 use the 9-switch pins.
    const Case cases[] = {
        {5, 8, {31, 35}, sectionsOn({1, 5})},
        {5, 3, {31, 35}, sectionsOn({1})},
        {7, 7, {32, 38}, sectionsOn({1, 7})},
        {9, 9, {32, 40}, sectionsOn({1, 9})},
        {6, 8, {31, 34}, sectionsOn({2, 3})},
        {3, 13, {32, 34, 36}, sectionsOn({1, 3})},
        // A switch count beyond the table reads the nine pins it has.
        {255, 99, {40}, sectionsOn({9})},
    };
    for (const Case& c : cases) {
        CAPTURE(static_cast<int>(c.switches));
        CAPTURE(c.sections);
        resetOutputs();
        datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, c.switches);
        datastoreSetUint16(DS_NUMBER_OF_SECTIONS, c.sections);
        // All of pins 31 to 40 are cleared first, so no level left by the previous case can add a
        // bit.
        for (uint32_t pin = 31; pin <= 40; ++pin)
            board().setInput(pin, false);
        for (uint32_t pin : c.pinsOn)
            board().setInput(pin, true);
        // Bits 0 and 15 start set and must come back unchanged: the read only writes section bits.
        uint16_t map[1] = {0x8001};
        CHECK(io_ifReadInputs(map) == 1);
        // The read sets the bits of switches that are on and keeps the outside bits, giving
        // expected | 0x8001.
        CHECK(map[0] == (c.expected | 0x8001));
        // Switches off clear their bits again.
        for (uint32_t pin : c.pinsOn)
            board().setInput(pin, false);
        io_ifReadInputs(map);
        CHECK(map[0] == 0x8001);
    }
    // The pins are cleared again so the inputs stay low for the tests that follow.
    for (uint32_t pin = 31; pin <= 40; ++pin)
        board().setInput(pin, false);
    // A null map is refused with 0.
    CHECK(io_ifReadInputs(nullptr) == 0);
}

TEST_CASE("a 9-switch box with ten or more sections follows the section-switch map")
{
    resetOutputs();
    struct Case {
        uint16_t sections;
        uint32_t item;
    };
    // The map item depends on the count: 10 sections use map 1, up to 13 sections use map 4, and
    // counts above 13 still use map 4.
    const Case cases[] = {{10, DS_SECTION_SWITCH_MAP_1},
                          {11, DS_SECTION_SWITCH_MAP_2},
                          {12, DS_SECTION_SWITCH_MAP_3},
                          {13, DS_SECTION_SWITCH_MAP_4},
                          {40, DS_SECTION_SWITCH_MAP_4}};
    for (const Case& c : cases) {
        CAPTURE(c.sections);
        // Each of the 13 entries belongs to section i + 1 and names the switch that controls it. 0
        // names no switch.
        uint32_t map[13] = {};
        // Switch 2 (pin 31) controls sections 3 and the last one within 13.
        const uint32_t last = std::min<uint32_t>(c.sections, 13);
        map[2] = 2;
        map[last - 1] = 2;
        // Section 1 goes to switch 1, whose pin stays low, so it must not appear in the result.
        map[0] = 1;
        for (uint32_t item = DS_SECTION_SWITCH_MAP_1; item <= DS_SECTION_SWITCH_MAP_4; ++item) {
            // Every other map item is zeroed, so reading the wrong item would give no sections at
            // all.
            uint32_t other[13] = {};
            REQUIRE(datastoreSetData(item, item == c.item ? map : other) == 0);
        }
        datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, 9);
        datastoreSetUint16(DS_NUMBER_OF_SECTIONS, c.sections);
        // Only pin 31, switch 2, is high, so exactly sections 3 and last come back.
        board().setInput(31, true);
        uint16_t sections[1] = {0};
        CHECK(io_ifReadInputs(sections) == 1);
        CHECK(sections[0] == sectionsOn({3, last}));
        board().setInput(31, false);
    }
    // The map's size is 52 bytes: 13 entries of 4 bytes. The datastore item must have the same
    // size.
    CHECK(io_ifSectionSwitchMapSize(0) == 52u);
    CHECK(datastoreGetSize(DS_SECTION_SWITCH_MAP_1) == io_ifSectionSwitchMapSize(0));
}

TEST_CASE("digital inputs by logical id")
{
    resetOutputs();
    // Frequency input 2 (pin 79) is also the feedback of output 28: the
    // board's wiring loop would overwrite the level set here within a millisecond.
    struct LoopsHeld {
        // The board's loops are stopped for the scope and restarted in the destructor, which also
        // runs when a REQUIRE ends the test early.
        LoopsHeld() { board().stopLoops(); }
        ~LoopsHeld() { board().startLoops(); }
    } loopsHeld;
    struct Case {
        uint16_t logicalId;
        uint32_t pin;
        uint32_t whenHigh;
        uint32_t whenLow;
    };
    const Case cases[] = {
        {IO_IF_INPUT_FREQUENCY_1, 81, 1, 0},
        {IO_IF_INPUT_FREQUENCY_2, 79, 1, 0},
        {IO_IF_INPUT_FREQUENCY_5, 80, 1, 0},
        {IO_IF_INPUT_MASTER_SWITCH, 37, 1, 0},
        {IO_IF_INPUT_REMOTE_MASTER, 42, 0, 1},
        {3, 81, 0, 0},
        {0x2000, 37, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.logicalId);
        board().setInput(c.pin, true);
        CHECK(io_ifGetDigitalInput(c.logicalId) == c.whenHigh);
        board().setInput(c.pin, false);
        CHECK(io_ifGetDigitalInput(c.logicalId) == c.whenLow);
    }
    // In the same range, a raw input read and a set request are refused. ConfigIO accepts 0x0005
    // and refuses 0x3005.
    CHECK(io_ifGetInput(0x2025) == 0);
    CHECK(io_ifSetOutput(0x2002, 1) == 0);
    CHECK(ConfigIO(0x0005, 1, 0, 0) == 1);
    CHECK(ConfigIO(0x3005, 1, 0, 0) == 0);
}

TEST_CASE("sensor inputs reach the datastore")
{
    resetOutputs();
    struct Case {
        unsigned raw;
        uint16_t scaled;
    };
    // The scaled value of channel A is read for each raw value: 1023 gives 2004, 511 gives 1001, 1
    // gives 2.
    const Case cases[] = {{1023, 2004}, {0, 0}, {511, 1001}, {1, 2}};
    for (const Case& c : cases) {
        CAPTURE(c.raw);
        // ADC channel 4 feeds the raw pressure and channel 5 the tank sensor. Channel 5 gets the
        // complement, so the two must differ in every case.
        REQUIRE(standinSetAdc(console().root, 4, c.raw));
        REQUIRE(standinSetAdc(console().root, 5, 1023 - c.raw));
        // The ADC values arrive asynchronously, so the sensor read is repeated until both raw
        // values show up or 3000 ms pass.
        CHECK(waitFor(
            [&] {
                io_ifReadSensorInputs();
                return datastoreGetUint16(DS_LIVE_PRESSURE_RAW) == c.raw &&
                       datastoreGetUint16(DS_LIVE_TANK_SENSOR) == 1023 - c.raw;
            },
            3000));
        CHECK(datastoreGetUint16(DS_ANALOG_INPUT_A) == c.scaled);
    }
    // The last case leaves channel 5 at 1023 - 1 = 1022, which scales to 2002, that is 2004 - 2.
    CHECK(datastoreGetUint16(DS_ANALOG_INPUT_B) == 2004 - 2);

    board().setInput(81, true);
    board().setInput(79, false);
    board().setInput(80, true);
    io_ifReadSensorInputs();
    // One bit per frequency input: 81 high sets bit 0, 79 low leaves bit 1 clear, and 80 high sets
    // bit 2, giving 0x5.
    CHECK(datastoreGetUint16(DS_DIGITAL_INPUT_BITS) == 0x5);
    // Unchanged values are not written again: no change event follows.
    takeEvents();
    io_ifReadSensorInputs();
    CHECK(countEvent(takeEvents(), 285) == 0);
}

TEST_CASE("supply voltage: alarm 52 and millivolts")
{
    resetOutputs();
    // Each row gives a hardware id, a raw reading, the alarm field and the millivolts. For id 4,
    // 708 gives 9983 mV, 709 gives 9997 and 710 gives 10010. Ids 1 and 7 give the same numbers.
    checkSupplyCases({
        {4, 708, 1, 9983},
        {4, 709, -1, 9997},
        {4, 710, 0, 10010},
        {4, 709, -1, 9997},
        {1, 708, 1, 9983},
        {7, 710, 0, 10010},
    });
    io_ifSetHardwareId(4);
    io_ifSupplyVoltageCallback(0, 1023);
    // On hardware 4 the top raw reading of 1023 gives 14203 mV.
    CHECK(io_ifGetSupplyVoltage() == 14203);
}

TEST_CASE("unknown hardware ids keep the profile")
{
    resetOutputs();
    io_ifSetHardwareId(4);
    for (uint32_t id : {0u, 3u, 8u}) {
        CAPTURE(id);
        // Each unknown id prints its number, ending with "\n\r", and is otherwise ignored.
        const std::string output = outputOf([id] { io_ifSetHardwareId(id); });
        CHECK(output == "io_ifSetHardwareId unknown hw id: " + std::to_string(id) + "\n\r");
        // The thresholds of the id 4 profile stay in force: 708 raises the low-supply alarm and
        // 710 clears it.
        io_ifSupplyVoltageCallback(0, 708);
        CHECK(alarmIsActive(ALARM_SUPPLY_VOLTAGE_LOW) == 1);
        io_ifSupplyVoltageCallback(0, 710);
        CHECK(alarmIsActive(ALARM_SUPPLY_VOLTAGE_LOW) == 0);
    }
    // Hardware 4 is set again so the following tests start from that profile.
    io_ifSetHardwareId(4);
}

TEST_CASE("backlight duty by hardware and board temperature")
{
    resetOutputs();
    // Before any temperature reading (the class stays 11 until one arrives).
    REQUIRE(io_ifGetTemperatureClass() == 11);
    struct Case {
        uint32_t hardware;
        uint32_t brightness;
        uint32_t duty;
    };
    // The duty falls as the brightness rises (id 4: 250 gives 379, 800 gives 112, 1000 gives 15).
    // Each hardware id has its own curve.
    const Case cases[] = {{4, 800, 112}, {4, 250, 379}, {4, 1000, 15}, {2, 500, 258},
                          {5, 800, 430}, {5, 250, 650}, {7, 1000, 350}};
    for (const Case& c : cases) {
        CAPTURE(c.hardware);
        CAPTURE(c.brightness);
        io_ifSetHardwareId(c.hardware);
        io_ifSetBacklightDutyCycle(c.brightness);
        const StandinFpga::PwmState pwm = board().pwm(48);
        CHECK(pwm.dutyPerMille == c.duty);
        // The backlight PWM is always inverted; io_ifBacklightOff sets its duty to 1000.
        CHECK(pwm.inverted);
        // Newer hardware moves the backlight to 8000 Hz on its first call.
        CHECK(pwm.frequencyHz == (c.hardware <= 4 ? 500u : 8000u));
    }
    const std::string output = outputOf([] { CHECK(io_ifBacklightOff() == 1); });
    CHECK(output == "BACKLIGHT Off \n\r");
    CHECK(board().pwm(48).dutyPerMille == 1000);
}

TEST_CASE("a hotter board never gets a brighter backlight than its class allows")
{
    resetOutputs();
    {
        struct Hot {
            uint16_t raw;
            uint32_t temperatureClass;
            uint32_t dutyAt800;
        };
        // Raw readings map to classes: up to 156 is class 0, 157 is class 1, 184 is class 2, 280
        // is class 4, 281 is class 5, and 472 and above stay at class 9. At brightness 800 the
        // duty holds at 204 through class 4, then rises to 219 at class 5 and 394 at class 9.
        const Hot hot[] = {{0, 0, 204},   {156, 0, 204}, {157, 1, 204}, {183, 1, 204}, {184, 2, 204},
                           {280, 4, 204}, {281, 5, 219}, {472, 9, 394}, {1023, 9, 394}};
        // The temperature limit is checked on hardware 5. Hardware 4 is restored afterwards.
        io_ifSetHardwareId(5);
        for (const Hot& h : hot) {
            CAPTURE(h.raw);
            io_ifTemperatureCallback(0, h.raw);
            CHECK(io_ifGetTemperatureClass() == h.temperatureClass);
            io_ifSetBacklightDutyCycle(800);
            CHECK(board().pwm(48).dutyPerMille == h.dutyAt800);
        }
        io_ifSetHardwareId(4);
    }
}

TEST_CASE("a new temperature class posts the hardware-version event")
{
    resetOutputs();
    // A first reading of 100 sets the class, and the event it may post is drained, so each case
    // starts from a known class.
    io_ifTemperatureCallback(0, 100);
    takeEvents();
    struct Case {
        uint16_t raw;
        size_t posts;
    };
    // 150 is in the same class as 100, so no event. 200 crosses into a new class. 213 stays in it.
    // 214 crosses again. 100 goes back and posts. 90 stays in the class of 100.
    const Case cases[] = {{150, 0}, {200, 1}, {213, 0}, {214, 1}, {100, 1}, {90, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.raw);
        io_ifTemperatureCallback(0, c.raw);
        // Cases that expect no event wait only 100 ms, since a missing event can't be awaited any
        // longer.
        const auto events = waitForEvent(330, c.posts ? 3000 : 100);
        CHECK(countEvent(events, 330) == c.posts);
    }
}

TEST_CASE("frequency reports set the period handed to the pulse input")
{
    resetOutputs();
    const uint32_t wrap = StandinFpga::reportWord(0, 0, true);
    const uint32_t empty = StandinFpga::reportWord(0, 0, false);
    struct Step {
        uint32_t word;
        uint32_t periodMs;
    };
    // The period is the report time rounded to the nearest millisecond, plus a whole number of
    // 2097152 µs per wrap. For example, 3 wraps with 123456 µs give 123 + 3 × 2097152 / 1000 = 123
    // + 6291, while 1500 µs rounds up to 2 and 1499 µs down to 1.
    const std::vector<Step> steps = {
        {StandinFpga::reportWord(3, 40000, false), 40},
        {wrap, 100},
        {wrap, 200},
        {wrap, 300},
        {StandinFpga::reportWord(5, 123456, false), 123 + 6291},
        {empty, 100},
        {empty, 200},
        {empty, 300},
        {StandinFpga::reportWord(1, 1500, false), 2},
        {StandinFpga::reportWord(1, 1499, false), 1},
    };
    for (uint32_t key : {1u, 5u}) {
        CAPTURE(key);
        // A report with pulses starts from a known state.
        io_ifFrequencyCallback(StandinFpga::reportWord(1, 1000, false), key);
        for (size_t i = 0; i < steps.size(); ++i) {
            CAPTURE(i);
            io_ifFrequencyCallback(steps[i].word, key);
            CHECK(io_ifGetFrequencyPeriodMs(key) == steps[i].periodMs);
        }
    }

    SUBCASE("wraps saturate at 255")
    {
        for (int i = 0; i < 300; ++i)
            io_ifFrequencyCallback(wrap, 5);
        io_ifFrequencyCallback(StandinFpga::reportWord(1, 0x1FFFFF, false), 5);
        // Out of 300 wraps only 255 are counted. A time of 0x1FFFFF µs rounds to 2097, giving 2097
        // + 255 × 2097152 / 1000.
        CHECK(io_ifGetFrequencyPeriodMs(5) == 2097u + 255u * 2097152u / 1000u);
    }
    SUBCASE("an unknown key is printed and dropped")
    {
        const std::string output = outputOf([] { io_ifFrequencyCallback(StandinFpga::reportWord(4, 1000, false), 3); });
        CHECK(output == "io_if: error param32 not found: 3 \n\r");
        // A dropped report leaves the period of key 3 at 0.
        CHECK(io_ifGetFrequencyPeriodMs(3) == 0);
    }
}

TEST_CASE("io_ifGetFrequency hands back a float's bits")
{
    resetOutputs();
    // 50 pulses in 100000 µs is 500 Hz on key 1. 10 pulses in the same time is 100 Hz on key 5,
    // which io_ifGetFrequency reads as id 4.
    io_ifFrequencyCallback(StandinFpga::reportWord(50, 100000, false), 1);
    io_ifFrequencyCallback(StandinFpga::reportWord(10, 100000, false), 5);
    CHECK(frequencyOf(1) == doctest::Approx(500.0f));
    CHECK(frequencyOf(4) == doctest::Approx(100.0f));
    CHECK(io_ifGetFrequency(3) == 0);
    // A report with zero time gives a frequency of exactly 0, not a division result.
    io_ifFrequencyCallback(StandinFpga::reportWord(10, 0, false), 5);
    CHECK(frequencyOf(4) == 0.0f);
}

TEST_CASE("the input loop takes the board's frequency reports")
{
    resetOutputs();
    // The input loop takes the report from pin 81 on its own. Its 25 pulses in 50000 µs give 500
    // Hz and a 50 ms period.
    REQUIRE(board().report(81, StandinFpga::reportWord(25, 50000, false)));
    CHECK(waitFor([] { return !board().reportPending(81); }, 3000));
    CHECK(frequencyOf(1) == doctest::Approx(500.0f));
    CHECK(io_ifGetFrequencyPeriodMs(1) == 50);
}

namespace {

// Waits until the input loop has run a whole pass that began after the call:
// each pass ends asleep, so the second sleep from now ends one.
void inputLoopPassed()
{
    // threadSleeps counts the sleeps of the named thread; a negative count fails the test here.
    const long before = threadSleeps("io-update");
    REQUIRE(before >= 0);
    REQUIRE(waitFor([before] { return threadSleeps("io-update") >= before + 2; }, 10000));
}

}  // namespace

TEST_CASE("at the program's end the input loop takes no more report, and the counters hold every pulse it took")
{
    resetOutputs();
    pulsInit();
    // Input 1 is the one the pin 81 reports reach, so the loop's 25 pulses show up in its count.
    REQUIRE(pulsSetInputMode(1, 1) == 0);
    // Counter 1 totals the flow meter's pulses, at most every 500 ms.
    REQUIRE(pulsInitCounter(1, 0, 500, 8000, 1, 0, 0, 0, 1000000, 1000) == 0);
    REQUIRE(board().report(81, StandinFpga::reportWord(25, 50000, false)));
    REQUIRE(waitFor([] { return !board().reportPending(81); }, 3000));
    REQUIRE(pulsGetInputCount(1) == 25);

    // After pulsupdtSettleAtEnd, the counter's remainder must hold every pulse the input took: all
    // 25.
    pulsupdtSettleAtEnd();
    uint32_t counted = 0;
    REQUIRE(pulsGetCounterRemainder(1, &counted, nullptr) == 0);
    CHECK(counted == 25);
    // A report made after the settle must still be pending after a full pass of the input loop,
    // and the count must stay at 25.
    REQUIRE(board().report(81, StandinFpga::reportWord(7, 50000, false)));
    inputLoopPassed();
    CHECK(board().reportPending(81));
    CHECK(pulsGetInputCount(1) == 25);

    // A start-up takes reports again. Whether the one it finds pending is
    // counted depends on when the input loop meets it during the start-up:
    // the count is taken once the loop has passed.
    REQUIRE(Console::restart() == 1);
    CHECK(waitFor([] { return !board().reportPending(81); }, 3000));
    inputLoopPassed();
    // The count is read only after the loop has passed, so it includes the pending report whenever
    // the start-up took it. Only the next 4 pulses are then checked.
    const uint32_t started = pulsGetInputCount(1);
    REQUIRE(board().report(81, StandinFpga::reportWord(4, 50000, false)));
    CHECK(waitFor([] { return !board().reportPending(81); }, 3000));
    inputLoopPassed();
    CHECK(pulsGetInputCount(1) == started + 4);
}

TEST_CASE("key pins post their events on falling edges only")
{
    resetOutputs();
    const struct {
        uint32_t pin;
        uint32_t event;
    } keys[] = {{31, 318}, {32, 317}, {34, 320}, {33, 319}};
    for (const auto& key : keys) {
        CAPTURE(key.pin);
        // A rising edge and a full loop pass must post nothing.
        board().setInput(key.pin, true);
        inputLoopPassed();
        CHECK(takeEvents().empty());
        board().setInput(key.pin, false);
        const auto events = waitForEvent(key.event);
        CHECK(countEvent(events, key.event) == 1);
        // One more pass after the falling edge must not post the event a second time.
        inputLoopPassed();
        CHECK(countEvent(takeEvents(), key.event) == 0);
    }
}

TEST_CASE("the power-button line posts pressed and released")
{
    resetOutputs();
    // Pressing posts 346 and not 347; releasing posts 347.
    REQUIRE(standinSetPowerButton(console().root, true));
    auto events = waitForEvent(346);
    CHECK(countEvent(events, 346) == 1);
    CHECK(countEvent(events, 347) == 0);
    REQUIRE(standinSetPowerButton(console().root, false));
    events = waitForEvent(347);
    CHECK(countEvent(events, 347) == 1);
}

TEST_CASE("the H-bridge output drives PWM 44")
{
    resetOutputs();
    // With flow printout enabled, the duty and direction are also written to the datastore.
    datastoreSetBool(DS_FLOW_PRINTOUT_ENABLED, 1);
    CHECK(io_ifHbridgeOutput(500, 300, 1) == 1);
    StandinFpga::PwmState pwm = board().pwm(44);
    CHECK(board().bridgeControl(44));
    CHECK(pwm.frequencyHz == 500);
    CHECK(pwm.dutyPerMille == 300);
    // Direction 1 inverts the PWM, and direction 0 clears the inversion.
    CHECK(pwm.inverted);
    CHECK(datastoreGetUint16(DS_LINK_VALVE_PWM) == 300);
    CHECK(datastoreGetBool(DS_LINK_VALVE_DIRECTION) == 1);

    datastoreSetBool(DS_FLOW_PRINTOUT_ENABLED, 0);
    CHECK(io_ifHbridgeOutput(1000, 968, 0) == 1);
    pwm = board().pwm(44);
    CHECK(pwm.frequencyHz == 1000);
    CHECK(pwm.dutyPerMille == 968);
    CHECK_FALSE(pwm.inverted);
    // With printout disabled the datastore keeps the 300 from the first call, not 968.
    CHECK(datastoreGetUint16(DS_LINK_VALVE_PWM) == 300);
}

TEST_CASE("power-off goes through the command runner")
{
    console();
    io_ifPowerOff();
    // The power-off command is appended to commands.log under the console's root, so a search for
    // the line is enough.
    CHECK(readTextFile(console().root + "/var/log/commands.log").find("shutdown -hP -t 0 0\n") != std::string::npos);
}

TEST_CASE("centred section pins by section count")
{
    resetOutputs();
    struct Case {
        uint16_t sections;
        std::vector<uint16_t> pins;
    };
    const Case cases[] = {
        {9, {0x1008, 0x100A, 0x100C, 0x100E, 0x1010, 0x1012, 0x1014, 0x1018, 0x101A}},
        {1, {0x1010}},
        {2, {0x100E, 0x1012}},
        {12, {0x1004, 0x1006, 0x1008, 0x100A, 0x100C, 0x100E, 0x1012, 0x1014, 0x1018, 0x101A, 0x101C, 0x1016}},
        {13, {0x1004, 0x1006, 0x1008, 0x100A, 0x100C, 0x100E, 0x1010, 0x1012, 0x1014, 0x1018, 0x101A, 0x101C, 0x1016}},
        {99, {0x1004, 0x1006, 0x1008, 0x100A, 0x100C, 0x100E, 0x1010, 0x1012, 0x1014, 0x1018, 0x101A, 0x101C, 0x1016}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.sections);
        datastoreSetUint16(DS_NUMBER_OF_SECTIONS, c.sections);
        // io_ifSetNumberOfSections reads the count from the datastore; the pins are only
        // recomputed by this call.
        io_ifSetNumberOfSections();
        uint16_t pins[13];
        io_ifGetCentredSectionPins(pins);
        std::vector<uint16_t> expected = c.pins;
        // Entries after the section count are compared as 0.
        expected.resize(13, 0);
        CHECK(std::vector<uint16_t>(pins, pins + 13) == expected);
    }
}

TEST_CASE("the H-bridge output traces its duty and the bridge faults")
{
    resetOutputs();
    const std::string dir = console().root + "/tmp/vrlog";
    REQUIRE(makeDirs(dir));
    // The file logger writes under this directory, so the first file is fileLog00001.log.
    REQUIRE(fileLoggerCreate(dir.c_str()) == 1);
    fileLoggerSetEnabled(1);
    struct Case {
        bool statusA;  // level of the bridge status inputs 49 and 50; 0 is a fault
        bool statusB;
        uint32_t duty;
        uint32_t direction;
    };
    // Direction 0 is logged as a negative duty (200 becomes -200). A duty of 0 is logged as 0 in
    // either direction.
    const Case cases[] = {{true, true, 300, 1}, {false, true, 200, 0}, {true, false, 968, 1}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        board().setInput(49, c.statusA);
        board().setInput(50, c.statusB);
        CHECK(io_ifHbridgeOutput(500, c.duty, c.direction) == 1);
    }
    // When a status input is low, a pwm_err line comes before the pwm line. Input 49 is printed as
    // A in the first slot and 50 as B in the third. Nothing is printed when both are high.
    const std::string expected = "pwm,T,300\n\r"
                                 "pwm_err,T,A  \n\r"
                                 "pwm,T,-200\n\r"
                                 "pwm_err,T,  B\n\r"
                                 "pwm,T,968\n\r"
                                 "pwm_err,T,A B\n\r"
                                 "pwm,T,0\n\r";
    std::string trace;
    waitFor(
        [&] {
            // The numeric field between the commas is replaced by T, so the comparison doesn't
            // depend on its value.
            trace = std::regex_replace(readTextFile(dir + "/fileLog00001.log"), std::regex(",[0-9]+,"), ",T,");
            // The log file is written asynchronously; it is polled until it holds at least as many
            // characters as expected, or for up to 5000 ms.
            return trace.size() >= expected.size();
        },
        5000);
    CHECK(trace == expected);
    fileLoggerSetEnabled(0);
}

TEST_CASE("switch boxes of 5, 7 and 9 switches have no key inputs and their own master switch pin")
{
    resetOutputs();
    struct Case {
        uint8_t switches;
        uint32_t masterPin;
        bool keys;
    };
    // Box 9 reads the master switch on pin 39 and boxes 5 and 7 read it on 37. Boxes 5, 7 and 9
    // post no key event. Box 6 uses pin 37 and has keys.
    const Case cases[] = {{9, 39, false}, {5, 37, false}, {7, 37, false}, {6, 37, true}};
    for (const Case& c : cases) {
        CAPTURE(static_cast<int>(c.switches));
        datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, c.switches);
        // The switch count is read at start-up, so each case restarts for the new count to take
        // effect.
        REQUIRE(Console::restart() == 1);
        for (uint32_t pin : {37u, 39u}) {
            board().setInput(pin, true);
            CHECK(io_ifGetDigitalInput(IO_IF_INPUT_MASTER_SWITCH) == (pin == c.masterPin ? 1u : 0u));
            board().setInput(pin, false);
        }
        board().setInput(31, true);
        // After the rising edge on pin 31 the loop must pass and the queue must be drained, so
        // only the falling edge can post 318.
        inputLoopPassed();
        takeEvents();
        board().setInput(31, false);
        const auto events = waitForEvent(318, c.keys ? 3000 : 200);
        CHECK(countEvent(events, 318) == (c.keys ? 1u : 0u));
    }
    // Box 3 is set again and the program restarted, so later code runs with the earlier
    // configuration.
    datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, 3);
    REQUIRE(Console::restart() == 1);
}

TEST_CASE("the input loop logs its late passes")
{
    resetOutputs();
    CDebug& logger = CDebug::getInstance();
    // Debug output is enabled for cIo, and info for cDefault, so the loop's late-pass line gets
    // printed.
    writeTextFile(logger.rulesFilePath(), "[rules]\ncInit.debug=true\ncIo.debug=true\ncDefault.info=true\n");
    logger.readFilterRules();
    StdoutCapture capture(console().root + "/tmp/io_if.late");
    clockUseManual();
    // Passes made late on the real clock by a busy machine are reported
    // within 50 passes on the stopped one; the test reads what comes after.
    const long before = threadSleeps("io-update");
    REQUIRE(before >= 0);
    // Waiting 52 sleeps lets any late passes from the real clock be reported before the search
    // position is taken.
    REQUIRE(waitFor([before] { return threadSleeps("io-update") >= before + 52; }, 30000));
    const size_t from = capture.peek().size();
    // One pass starts 31 ms after the one before it.
    clockAdvanceMs(31);
    const bool logged =
        waitFor([&] { return capture.peek().find("io_if update: mist 1 of ", from) != std::string::npos; }, 10000);
    clockUseReal();
    const std::string output = capture.text();
    CHECK(logged);
    CHECK(output.find("io_if update: mist 2", from) == std::string::npos);
    // The rules are rewritten without cDefault.info and read again, so later tests don't log at
    // that level.
    writeTextFile(logger.rulesFilePath(), "[rules]\ncInit.debug=true\ncIo.debug=true\n");
    logger.readFilterRules();
}
