// The three input test pages over the real datastore and the core on the
// stand-in board: titles, the core's test mode while they are up, the pulse counts' reset, the value formats, the
// fill-flow row, help texts and their screens.
#include "configdiagnosticstestinputs.h"
#include "configdiagnosticstestinputs2.h"
#include "configdiagnosticstestinputs3.h"
#include "diagnosticstexts.h"
#include "diagnostics_drive.h"
#include "eventids.h"
#include "pulsinput.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "test_wait.h"

using namespace ToolsViewWidgets;

namespace {

// Members are initialised in declaration order, so one, two and three exist before stack's
// initialiser hands them to placeStack. The tests show them at indexes 1, 2 and 3 and show index 0
// to leave them.
struct InputPages {
    ConfigDiagnosticsTestInputs* one = new ConfigDiagnosticsTestInputs;
    ConfigDiagnosticsTestInputs2* two = new ConfigDiagnosticsTestInputs2;
    ConfigDiagnosticsTestInputs3* three = new ConfigDiagnosticsTestInputs3;
    QStackedWidget* stack;

    // The pages go to placeStack in the order one, two, three, which is the order the tests'
    // showIndex calls assume.
    explicit InputPages(ScreenFixture& f) : stack(f.placeStack({one, two, three})) { }
};

}  // namespace

TEST_CASE("input pages: titles and labels without pictures")
{
    BoardFixture f;
    InputPages pages(f);
    struct Case {
        QWidget* page;
        const char* title;
        QStringList labels;
    };
    // One case per page: the pathway title it must show and its row labels in row order. Page 3
    // has two rows and the other pages have four.
    const Case cases[] = {
        {pages.one,
         "...Settings->Diagnostics->Test Inputs (1)",
         {"Implement Wheel Sensor", "Tractor Wheel Sensor", "Supply Voltage", "Flow Sensor"}},
        {pages.two,
         "...Settings->Diagnostics->Test Inputs (2)",
         {"Fill Flow Sensor", "Liquid Pressure Sensor", "Tank Level Sensor", "Remote Master Signal"}},
        {pages.three, "...Settings->Diagnostics->Test Inputs (3)", {"Master Switch", "Section Switches"}},
    };
    // Three is the number of cases, and case i is the page shown at stack index i + 1.
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        CAPTURE(c.title);
        // The page is shown before its title and labels are read, so each check sees the page as
        // it is after its own show.
        showIndex(pages.stack, i + 1);
        CHECK(pathwayText(c.page) == c.title);
        for (int row = 0; row < c.labels.size(); ++row) {
            KestromPushButton* label = labelButton(c.page, row);
            REQUIRE(label != nullptr);
            CHECK(label->text() == c.labels.at(row));
            // A null icon is how the test holds that the label buttons carry no picture.
            CHECK(label->icon().isNull());
        }
    }
}

TEST_CASE("input pages: the core is in test mode while one is up")
{
    BoardFixture f;
    InputPages pages(f);
    // A starting value of 0 means that the 1 read next can only have been written by the page's
    // show.
    f.setItem(DS_PAGE_MODE, 0);
    showIndex(pages.stack, 1);
    CHECK(pageMode() == 1);
    // The page left writes 4 before the page shown writes 1.
    showIndex(pages.stack, 2);
    // After going from page 1 to page 2, the 4 written by page 1's hide is already overwritten by
    // page 2's 1.
    CHECK(pageMode() == 1);
    showIndex(pages.stack, 3);
    CHECK(pageMode() == 1);
    showIndex(pages.stack, 0);
    // Index 0 is none of the input pages, so only the hide of page 3 writes, leaving 4.
    CHECK(pageMode() == 4);
}

TEST_CASE("input pages: pressing any pulse count asks the core to restart every count")
{
    BoardFixture f;
    // Page 2's fill-flow row shows only with the sensor present, and that row's button is one of
    // the cases.
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    InputPages pages(f);
    showIndex(pages.stack, 1);
    // This drains the events posted by the first show, so they are not counted against any case.
    takePostedEvents();
    struct Case {
        int index;
        QWidget* page;
        const char* value;
        bool clears;
    };
    // Every pulse-count button should post one clear event. The supply-voltage value is not a
    // pulse count, so its case expects none.
    const Case cases[] = {
        {1, pages.one, "m_implementWheelValue", true}, {1, pages.one, "m_tractorWheelValue", true},
        {1, pages.one, "m_flowSensorValue", true},     {1, pages.one, "m_supplyVoltageValue", false},
        {2, pages.two, "m_fillFlowSensorValue", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        showIndex(pages.stack, c.index);
        // Showing a page can post events of its own. Draining them here leaves only what the tap
        // itself posted.
        takePostedEvents();
        tapButton(named<KestromPushButton>(c.page, c.value));
        const std::vector<PostedEvent> expected =
            c.clears ? std::vector<PostedEvent>{{EV_DIAG_CLEAR_PULSE_COUNT, 0}} : std::vector<PostedEvent>{};
        // Other events are filtered out, so the case fails only on a missing, doubled or
        // unexpected clear event with argument 0.
        CHECK(onlyEvents(takePostedEvents(), {EV_DIAG_CLEAR_PULSE_COUNT}) == expected);
    }
}

TEST_CASE("input pages: counts, currents and switches in their formats, refreshed every 100 ms")
{
    BoardFixture f;
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    // Nine sections make page 3's switch string nine characters long before the count is changed
    // later in this test.
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    InputPages pages(f);
    showIndex(pages.stack, 1);
    f.setItem(DS_TEST_PULSES_A, 250000);
    f.setItem(DS_TEST_PULSES_B, 7);
    f.setItem(DS_SUPPLY_VOLTAGE, 123456);  // the flow sensor's count in test mode
    f.setItem(DS_TEST_PULSES_C, 99999);
    f.setItem(DS_ANALOG_INPUT_A, 1260);
    f.setItem(DS_ANALOG_INPUT_B, 2000);
    // Before the first 100 ms tick the row still shows its starting 0, padded to five characters.
    // At 250000 the six digits show unpadded.
    CHECK(buttonText(pages.one, "m_implementWheelValue") == "    0 p");
    f.tick100ms();
    CHECK(buttonText(pages.one, "m_implementWheelValue") == "250000 p");
    CHECK(buttonText(pages.one, "m_tractorWheelValue") == "    7 p");
    CHECK(buttonText(pages.one, "m_flowSensorValue") == "123456 p");
    // The supply voltage depends on the board, so only its unit is checked.
    CHECK(buttonText(pages.one, "m_supplyVoltageValue").endsWith(" V"));
    CHECK_SCREEN(f.screen(), "test_inputs_1_large_counts");

    showIndex(pages.stack, 2);
    CHECK(buttonText(pages.two, "m_fillFlowSensorValue") == "99999 p");
    // Raw 1260 shows as 12.6 and raw 2000 as 20.0, which is the raw value over 100 with one
    // decimal, right-aligned in five characters.
    CHECK(labelText(pages.two, "m_lblLiqPressSensorValue") == " 12.6 mA");
    CHECK(labelText(pages.two, "m_lblTankLevelSensorValue") == " 20.0 mA");
    // The master input follows a board pin that this test does not set, so either state is
    // accepted.
    CHECK(QStringList{"On", "Off"}.contains(labelText(pages.two, "m_lblMasterInputValue")));
    CHECK_SCREEN(f.screen(), "test_inputs_2");

    showIndex(pages.stack, 3);
    // With nine sections the switch string is nine characters with no line break.
    CHECK(labelText(pages.three, "m_lblSectionSwitchesValue").size() == 9);
    f.setItem(DS_NUMBER_OF_SECTIONS, 40);
    // The changed section count shows only after a tick, which is the refresh that rebuilds the
    // string.
    f.tick100ms();
    // Forty sections in lines of sixteen, the switches of the bare board off.
    CHECK(labelText(pages.three, "m_lblSectionSwitchesValue") ==
          QString(16, '0') + "\n" + QString(16, '0') + "\n" + QString(8, '0'));
    CHECK_SCREEN(f.screen(), "test_inputs_3_forty_sections");
}

TEST_CASE("input page 2: the fill-flow row follows the sensor's presence at each show")
{
    BoardFixture f;
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 0);
    InputPages pages(f);
    showIndex(pages.stack, 2);
    auto* value = named<KestromPushButton>(pages.two, "m_fillFlowSensorValue");
    // Both the value button and its label, row 0 of page 2, are hidden when the sensor is absent.
    CHECK_FALSE(value->isVisible());
    CHECK_FALSE(labelButton(pages.two, 0)->isVisible());
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    // A refresh tick does not change the row's visibility. Only the next show reads the sensor's
    // presence again.
    f.tick100ms();
    CHECK_FALSE(value->isVisible());
    showIndex(pages.stack, 3);
    // Leaving for page 3 and returning is a new show, so this time the row is shown.
    showIndex(pages.stack, 2);
    CHECK(value->isVisible());
    CHECK(labelButton(pages.two, 0)->isVisible());
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 0);
    showIndex(pages.stack, 1);
    // This show reads the sensor as absent again, whichever page came before it.
    showIndex(pages.stack, 2);
    CHECK_FALSE(value->isVisible());
}

TEST_CASE("input pages: each label shows its help")
{
    BoardFixture f;
    InputPages pages(f);
    // The pulse-count rows on both pages share this help text.
    const QString sensorHelp = "Test the sensor by activating it and watching the pulse count increase.\nTo reset "
                               "all Test Input pulse counts to 0, press pulse value.";
    // Each entry gives the stack index, the page, the row, the expected help title and the help
    // text.
    const std::vector<RowHelp> helps = {
        {1, pages.one, 0, "Implement Wheel Sensor", sensorHelp},
        {1, pages.one, 2, "Supply Voltage", "Shows the given supply voltage."},
        {1, pages.one, 3, "Flow Sensor", sensorHelp},
        {2, pages.two, 1, "Liquid Pressure Sensor",
         "Test the sensor by activating it and watching the value increase or decrease along with the pressure."},
        {2, pages.two, 3, "Remote Master Signal",
         "Test the signal by pushing the remote master on/off switch. Watch that the on/off status is reflected on "
         "screen."},
        {3, pages.three, 1, "Section Switches",
         "Test by flipping the Section Switches on/off. Watch that the on/off status is reflected on screen.\n1 = "
         "Section On\n0 = Section Off"},
    };
    checkRowHelps(pages.stack, helps);
}

TEST_CASE("input page 3: master switch and section switches as the board's pins set them")
{
    BoardFixture f;
    InputPages pages(f);
    showIndex(pages.stack, 3);
    auto* sections = named<QLabel>(pages.three, "m_lblSectionSwitchesValue");
    // The lambda removes line breaks, so the expected strings compare without the sixteen-per-line
    // wrapping.
    const auto shownSwitches = [&] { return sections->text().remove('\n'); };
    // Switches 1 and 3 of the nine-switch box on, the master switch off.
    for (uint32_t pin = 31; pin <= 40; ++pin)
        boardPins().setInput(pin, pin == 32 || pin == 34);

    struct Case {
        uint16_t sections;
        uint8_t switches;
        QString expected;
    };
    // Boxes other than five and seven switches read the nine pins.
    const Case cases[] = {
        {9, 9, "101000000"},
        {40, 60, "101" + QString(37, '0')},
        // Sixty sections and sixty switches: the interface reports what it has pins for.
        {60, 60, "101" + QString(57, '0')},
        {99, 255, "101" + QString(96, '0')},
    };
    for (const Case& c : cases) {
        CAPTURE(c.sections);
        f.setItem(DS_NUMBER_OF_SECTIONS, c.sections);
        f.setItem(DS_PHYS_SECTION_SWITCHES, c.switches);
        // The new section and switch counts show only after this tick.
        f.tick100ms();
        CAPTURE(shownSwitches().toStdString());
        CHECK(shownSwitches() == c.expected);
        // With only pins 32 and 34 on, the master switch reads Off in every case.
        CHECK(labelText(pages.three, "m_lblMasterInputValue") == "Off");
    }
    f.setItem(DS_NUMBER_OF_SECTIONS, 60);
    f.tick100ms();
    // The sixty-section screen is taken after returning to 60 sections, since the loop ended at
    // 99.
    CHECK_SCREEN(f.screen(), "test_inputs_3_sixty_sections");

    // The master switch's pins (one of them doubles as switch 8 of the nine-switch box).
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    f.setItem(DS_PHYS_SECTION_SWITCHES, 9);
    // Turning pin 34 off clears switch 3. The expected string then begins with switch 1 on and
    // switches 2 to 7 off.
    boardPins().setInput(34, false);
    boardPins().setInput(37, true);
    boardPins().setInput(39, true);
    f.tick100ms();
    CHECK(labelText(pages.three, "m_lblMasterInputValue") == "On");
    // Switch 8 shares a pin with the master switch, so only the first seven characters are
    // checked.
    CHECK(shownSwitches().startsWith("1000000"));
    CHECK_SCREEN(f.screen(), "test_inputs_3_nine_sections");
    // Pins 31 to 40 are set back to off before the fixture ends.
    for (uint32_t pin = 31; pin <= 40; ++pin)
        boardPins().setInput(pin, false);
}

TEST_CASE("input pages: every pulse row counts its own sensor in test mode and all restart at 0 when one is pressed")
{
    BoardFixture f;
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    InputPages pages(f);
    // The wheel, flow and fill-flow sensors are the board's frequency inputs
    // 5, 1 and 2 (pins 80, 81 and 79). The board has no input for a tractor
    // wheel: its pulses are handed to the core's pulse input 4 as a frequency
    // input would hand them.
    struct Row {
        const char* name;
        QWidget* page;
        int index;
        uint32_t pin;      // 0: no board pin
        uint32_t input;    // the core's pulse input
        uint32_t counter;  // the input's pulse total
        uint32_t item;
    };
    // The flow row reads DS_SUPPLY_VOLTAGE because that item holds the flow sensor's count in test
    // mode.
    const Row rows[] = {
        {"m_implementWheelValue", pages.one, 1, 80, 5, 10, DS_TEST_PULSES_A},
        {"m_tractorWheelValue", pages.one, 1, 0, 4, 9, DS_TEST_PULSES_B},
        {"m_flowSensorValue", pages.one, 1, 81, 1, 1, DS_SUPPLY_VOLTAGE},
        {"m_fillFlowSensorValue", pages.two, 2, 79, 2, 3, DS_TEST_PULSES_C},
    };
    // A row with no pin gets its pulses through the core's external-count call. The others get a
    // report on their pin, which must be in frequency mode.
    const auto drive = [](const Row& row, uint32_t pulses) {
        if (row.pin == 0) {
            REQUIRE(pulsSetExternalPulsCount(row.input, pulses, 100) == 0);
            return;
        }
        REQUIRE(boardPins().mode(row.pin) == StandinFpga::PinMode::Frequency);
        REQUIRE(boardPins().report(row.pin, StandinFpga::reportWord(pulses, 100000, false)));
        // This waits up to 2000 for the board to take the report, so the next report is not queued
        // behind it.
        REQUIRE(waitFor([&] { return !boardPins().reportPending(row.pin); }, 2000));
    };
    // The counters take the pulses on the core's 100 ms step, timed by the manual clock.
    const auto countReaches = [&](uint32_t item, int32_t pulses) {
        return waitFor(
            [&] {
                f.tick100ms();
                runCoreEvent(EV_TICK_100MS, 0);
                runCoreEvent(EV_TICK_500MS, 0);
                return datastoreGetSint32(item) >= pulses;
            },
            2000);
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.name));
        showIndex(pages.stack, row.index);
        // Pulses count into these items only in test mode, which the show must have set.
        REQUIRE(pageMode() == 1);
        // The first press zeroes every count, including any that an earlier row left at 10.
        tapButton(named<KestromPushButton>(row.page, row.name));
        runCoreEvent(EV_TICK_500MS, 0);
        // The 500 ms core step applies the clear, and the tick then refreshes the button's text.
        f.tick100ms();
        for (const Row& other : rows)
            CHECK(datastoreGetSint32(other.item) == 0);
        CHECK(buttonText(row.page, row.name) == "    0 p");

        // Four reports of 10 pulses each add up to 40.
        for (int i = 0; i < 4; ++i)
            drive(row, 10);
        REQUIRE(countReaches(row.item, 40));
        // An extra tick makes the button show the final 40 and not a value from an earlier step.
        f.tick100ms();
        CHECK(datastoreGetSint32(row.item) == 40);
        CHECK(buttonText(row.page, row.name) == "   40 p");
        // Only this sensor's row moved.
        for (const Row& other : rows)
            if (other.item != row.item)
                CHECK(datastoreGetSint32(other.item) == 0);

        // Pressed, every count restarts at 0; the sensor's own counters, which
        // the speed, volume and calibrations follow, go on.
        uint32_t before = 0;
        // The sensor's own pulse total is read before the press, to show that the press leaves it
        // alone.
        REQUIRE(pulsGetCounterParam(row.counter, &before) == 0);
        tapButton(named<KestromPushButton>(row.page, row.name));
        runCoreEvent(EV_TICK_500MS, 0);
        f.tick100ms();
        CHECK(datastoreGetSint32(row.item) == 0);
        CHECK(buttonText(row.page, row.name) == "    0 p");
        uint32_t after = 0;
        REQUIRE(pulsGetCounterParam(row.counter, &after) == 0);
        // The clear restarts only the shown count. The core's pulse total is the same before and
        // after.
        CHECK(after == before);
        // New pulses count from the new start.
        drive(row, 10);
        REQUIRE(countReaches(row.item, 10));
        CHECK(datastoreGetSint32(row.item) == 10);
    }
    // Showing index 0 takes the last input page down, which ends test mode.
    showIndex(pages.stack, 0);
}
