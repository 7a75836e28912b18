// Fill-flow-meter calibration on the real datastore: the number through its
// quantity, the four steps of the automatic calibration with their helps and
// icons, the volume handed to the core, and leaving the page.
#include "calibration_page.h"
#include "configmachinecalfillflowsensor.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "screen_check.h"
#include "settingpage_drive.h"
#include "settingpagekit.h"

#include <doctest/doctest.h>

#include <QLabel>

using ToolsViewWidgets::ConfigMachineCalFillFlowSensor;
using ToolsViewWidgets::ToolsViewButtonBar;
using Help = ToolsViewWidgets::ConfigMachineCalFillFlowSensor;

namespace {

using FillPage = CalibrationPage<ConfigMachineCalFillFlowSensor>;

// The page mode starts at 4, the value that the leave tests expect after a reset.
void fillMeterSetUp()
{
    ScreenFixture::setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    ScreenFixture::setItem(DS_FILL_FLOW_CAL_NUMBER, 650000);
    ScreenFixture::setItem(DS_PAGE_MODE, 4);
}

// The "Automatic Calibration" label (on one line or two), whatever step id it carries.
KestromPushButton* stepLabel(FillPage& f)
{
    // The label is the first transparent button whose text, with line breaks turned into spaces,
    // reads "Automatic Calibration"; replace works on the copy that text() returns.
    for (KestromPushButton* button : f.page->findChildren<KestromPushButton*>())
        if (button->property("transparent").toBool() && button->text().replace('\n', ' ') == "Automatic Calibration")
            return button;
    // FAIL ends the test, and the return after it only satisfies the signature.
    FAIL("no Automatic Calibration label");
    return nullptr;
}

QLabel* pulseCount(FillPage& f)
{
    // The pulse-count label is found by its object name, and REQUIRE stops the test if it is
    // missing.
    auto* label = f.page->findChild<QLabel*>("m_lblPulseCount");
    REQUIRE(label != nullptr);
    return label;
}

void closePopup()
{
    // The pop-up is tapped to close it, and events are pumped so that the closing is done before
    // the next step.
    REQUIRE(currentPopup() != nullptr);
    tap(currentPopup());
    pumpEvents();
}

// The calibration armed and its overview closed, then steps presses of
// start/stop (0 armed, 1 counting, 2 volume entry), the core opening the
// master valve on the first and closing it on the second.
void runSteps(FillPage& f, int steps)
{
    // Arming shows the step-1 instruction as a pop-up, which has to be closed before start/stop
    // can be reached.
    tapButton(f.button("m_calibrateButton"));
    closePopup();
    for (int i = 0; i < steps; ++i) {
        tapButton(f.button("m_startStopButton"));
        // No core runs here, so the test writes the valve state the core would report: 1 after the
        // first press and 0 after the second, so two presses end with 1 then 0.
        f.setItem(DS_MASTER_VALVE_CAL, i == 0 ? 1 : 0);
    }
}

// A run counted and stopped, the collected volume typed and the core's pulse
// count set: Done is next.
void readyForDone(FillPage& f, const char* volume, uint32_t pulses)
{
    // The pulse count is set after the volume is typed, so Done reads this value.
    runSteps(f, 2);
    enterValue(valueButton(f.page, 1), volume);
    f.setItem(DS_CAL_PULSE_COUNT, pulses);
}

// The step label's help names the step's instruction; the pop-up is closed.
void checkStepHelp(FillPage& f, int id, const char* text)
{
    // The label's id names the current step; tapping the label opens that step's help.
    KestromPushButton* label = stepLabel(f);
    CHECK(label->id() == id);
    tapButton(label);
    REQUIRE(currentPopup() != nullptr);
    // The pop-up's texts are joined with "|", so a fragment is found whichever text holds it.
    CHECK(popupTexts(currentPopup()).join("|").contains(text));
    closePopup();
}

}  // namespace

TEST_CASE("fill flow: the four steps with their rows, helps, icon and events")
{
    // The texts each unit system is expected to show, with the suffix of its reference
    // screenshots.
    struct Units {
        uint32_t system;
        const char* number;
        const char* minimum;
        const char* volumeUnit;
        const char* shot;
    };
    // The stored 650000 is shown as 650.000 p/l; in US units 650 p/l × 3.785411784 l/gal =
    // 2,460.518 p/gal.
    const Units systems[] = {
        {UNIT_SYSTEM_METRIC, "650.000 p/l", "minimum 100 liters", "l", "metric"},
        {UNIT_SYSTEM_US, "2,460.518 p/gal", "minimum 25 gallons", "gal", "us"},
    };
    for (const Units& u : systems) {
        CAPTURE(u.system);
        FillPage f(u.system, fillMeterSetUp);
        const std::string shot = u.shot;
        CHECK(pathwayText(f.page) == "...Calibrations->Fill Flow Sensor");
        CHECK(valueButton(f.page, 0)->text() == u.number);
        CHECK_FALSE(valueButton(f.page, 1)->isVisible());
        CHECK_FALSE(pulseCount(f)->isVisible());
        checkStepHelp(f, Help::AutomaticHelp, "Follow the series of instructions displayed.");
        // The screen is compared with the named reference image.
        CHECK_SCREEN(f.screen(), ("fill_idle_" + shot).c_str());

        // Armed: the step-1 instruction at once, the procedure selected and reset.
        tapButton(f.button("m_calibrateButton"));
        // The instruction's minimum follows the unit system: 100 liters or 25 gallons.
        REQUIRE(currentPopup() != nullptr);
        CHECK(popupTexts(currentPopup())
                  .join("|")
                  .contains(QString("Prepare to collect the 'medium' via the Fill Flow Sensor (%1). Press the Start "
                                    "Spraying icon to "
                                    "begin calibration.")
                                .arg(u.minimum)));
        closePopup();
        // The values written on arming; the flow-meter core test expects meter 0 and state 1 for
        // its own procedure.
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == 2);
        CHECK(datastoreGetUint16(DS_FLOW_CAL_METER) == 1);
        CHECK(datastoreGetUint16(DS_FLOW_CAL_STATE) == 2);
        // Exactly one reset is posted, with argument 0.
        CHECK(eventsOf(takePostedEvents(), EV_CAL_RESET) == std::vector<PostedEvent>{{EV_CAL_RESET, 0}});
        CHECK_FALSE(f.button("m_calibrateButton")->isVisible());
        CHECK(showsIcon(f.button("m_startStopButton"), ":/images/section_on.svg"));
        checkStepHelp(f, Help::ArmedHelp, "Press the Start Spraying icon to begin calibration.");
        CHECK_SCREEN(f.screen(), ("fill_armed_" + shot).c_str());

        // Counting: the pulse count in the number row's place, the stop icon.
        tapButton(f.button("m_startStopButton"));
        // The start press posts the master valve event; the valve state itself is written by the
        // test below, as the core would answer.
        CHECK(eventsOf(takePostedEvents(), EV_CAL_MASTER_VALVE) == std::vector<PostedEvent>{{EV_CAL_MASTER_VALVE, 0}});
        CHECK(showsIcon(f.button("m_startStopButton"), ":/images/section_off.svg"));
        CHECK(pulseCount(f)->isVisible());
        CHECK_FALSE(valueButton(f.page, 0)->isVisible());
        f.setItem(DS_MASTER_VALVE_CAL, 1);     // as the core answers
        f.setItem(DS_CAL_PULSE_COUNT, 12345);  // as the core counts
        // The refresh copies the pulse count into the label: 12345 gives "12345 p".
        f.tick100ms();
        CHECK(pulseCount(f)->text() == "12345 p");
        checkStepHelp(f, Help::CountingHelp, "When desired amount has been collected, press the Stop Spraying icon.");
        CHECK_SCREEN(f.screen(), ("fill_counting_" + shot).c_str());

        // Volume entry: "Done" waits for a volume.
        tapButton(f.button("m_startStopButton"));
        // The stop press posts the same master valve event again, and the page moves on to volume
        // entry.
        CHECK(eventsOf(takePostedEvents(), EV_CAL_MASTER_VALVE) == std::vector<PostedEvent>{{EV_CAL_MASTER_VALVE, 0}});
        CHECK_FALSE(f.button("m_startStopButton")->isVisible());
        CHECK(f.button("m_doneButton")->isVisible());
        // Done stays disabled until a volume has been entered.
        CHECK_FALSE(f.button("m_doneButton")->isEnabled());
        CHECK(valueButton(f.page, 1)->isVisible());
        checkStepHelp(f, Help::VolumeEntryHelp, "Enter the collected volume. Press \"Done\" when complete.");
        tapButton(valueButton(f.page, 1));
        // The keypad title reads liter for metric and gallon for US.
        CHECK(keypadTitled(shownKeypad(), QString("Collected Volume (%1)").arg(u.system ? "gallon" : "liter")));
        keypadCancel(shownKeypad());
        // Cancelling the keypad stores no volume, so Done stays disabled.
        CHECK_FALSE(f.button("m_doneButton")->isEnabled());
        CHECK_SCREEN(f.screen(), ("fill_volume_entry_" + shot).c_str());
        enterValue(valueButton(f.page, 1), "1.15");
        // The volume goes to the core as a direct call, in hundredths of a litre: 1.15 l gives
        // 115, and 1.15 gal = 4.353 l gives 435.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_CAL_VOLUME, u.system ? 435u : 115u}});
        CHECK(valueButton(f.page, 1)->text() == QString("1.15 %1").arg(u.volumeUnit));
        CHECK(f.button("m_doneButton")->isEnabled());

        // The core here has not seen the posted reset: the volume command
        // restarted its procedure, which cleared the count.
        f.setItem(DS_CAL_PULSE_COUNT, 12345);
        // Done posts that the volume was entered and returns the page to idle, while the mode
        // stays 2.
        tapButton(f.button("m_doneButton"));
        CHECK(eventsOf(takePostedEvents(), EV_CAL_VOLUME_ENTERED) ==
              std::vector<PostedEvent>{{EV_CAL_VOLUME_ENTERED, 0}});
        CHECK(f.button("m_calibrateButton")->isVisible());
        CHECK(valueButton(f.page, 0)->isVisible());
        CHECK_FALSE(valueButton(f.page, 1)->isVisible());
        CHECK(stepLabel(f)->id() == Help::AutomaticHelp);
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == 2);
    }
}

TEST_CASE("fill flow: Done posts the volume only with more than 10 pulses")
{
    // 0 and 10 pulses post nothing and 11 posts once, so the page itself needs more than 10; in
    // every case the page still returns to idle.
    for (uint32_t pulses : {0u, 10u, 11u}) {
        CAPTURE(pulses);
        FillPage f(UNIT_SYSTEM_METRIC, fillMeterSetUp);
        readyForDone(f, "2", pulses);
        takePostedEvents();
        tapButton(f.button("m_doneButton"));
        CHECK(eventsOf(takePostedEvents(), EV_CAL_VOLUME_ENTERED).size() == (pulses > 10 ? 1u : 0u));
        CHECK(f.button("m_calibrateButton")->isVisible());
    }
}

TEST_CASE("fill flow: back and home reset the core at once and leave the mode, unless a run has just completed")
{
    // One way of leaving: which bar button, how far the run had got, and whether a run had been
    // completed before.
    struct Case {
        const char* name;
        int bar;
        int stepsBefore;  // 0 armed, 1 counting, 2 volume entry
        bool completedRunBefore;
    };
    const Case cases[] = {
        {"back while armed", ToolsViewButtonBar::Back, 0, false},
        {"back while counting", ToolsViewButtonBar::Back, 1, false},
        {"home in volume entry", ToolsViewButtonBar::Home, 2, false},
        {"back while counting, after a completed run", ToolsViewButtonBar::Back, 1, true},
        {"home while armed, after a completed run", ToolsViewButtonBar::Home, 0, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        FillPage f(UNIT_SYSTEM_METRIC, fillMeterSetUp);
        std::vector<int> homes;
        int backs = 0;
        // The signals are recorded: the ids passed to ShowHomeView, and how many times goBack was
        // emitted.
        QObject::connect(f.page, &ConfigMachineCalFillFlowSensor::ShowHomeView, [&](int id) { homes.push_back(id); });
        QObject::connect(f.page, &ConfigMachineCalFillFlowSensor::goBack, [&] { ++backs; });
        // A completed run first: 500 pulses over 1 l, more than 10, so its volume is posted before
        // the new run starts.
        if (c.completedRunBefore) {
            readyForDone(f, "1", 500);
            tapButton(f.button("m_doneButton"));
        }
        // With 0 steps the calibration is still armed, so even a fresh arming after a completed
        // run is reset on leaving.
        runSteps(f, c.stepsBefore);
        // Earlier calls are drained so that only the leave's calls are compared.
        takeProcessCalls();
        tapButtonBar(f.page, c.bar);
        // The reset is a direct call to the core, made at once, and the mode goes back to 4.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_CAL_RESET, 0}});
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == 4);
        CHECK(backs == (c.bar == ToolsViewButtonBar::Back ? 1 : 0));
        // Back emits goBack once and no home; Home emits ShowHomeView once with 2 and no back.
        CHECK(homes == (c.bar == ToolsViewButtonBar::Home ? std::vector<int>{2} : std::vector<int>{}));
    }
    // Here Done is the last thing before leaving, so no run is in progress.
    SUBCASE("after a completed run, leaving sends nothing: the queued volume is not undone")
    {
        FillPage f(UNIT_SYSTEM_METRIC, fillMeterSetUp);
        readyForDone(f, "1", 500);
        tapButton(f.button("m_doneButton"));
        takeProcessCalls();
        tapButtonBar(f.page, ToolsViewButtonBar::Back);
        CHECK(takeProcessCalls().empty());
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == 2);
        // Shown again, the page is idle and a leave resets once more.
        f.leave();
        f.enter();
        tapButtonBar(f.page, ToolsViewButtonBar::Home);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_CAL_RESET, 0}});
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == 4);
    }
}

TEST_CASE("fill flow: the number is written through its quantity; helps of the rows")
{
    struct Case {
        uint32_t system;
        const char* typed;
        uint32_t stored;
    };
    // The number is stored in thousandths of p/l: 16.002 gives 16002 and 4900 gives 4900000;
    // 2460.518 p/gal is 650 p/l, which gives 650000.
    const Case cases[] = {
        {UNIT_SYSTEM_METRIC, "16.002", 16002},
        {UNIT_SYSTEM_METRIC, "4900", 4900000},
        {UNIT_SYSTEM_US, "2460.518", 650000},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.typed));
        FillPage f(c.system, fillMeterSetUp);
        tapButton(valueButton(f.page, 0));
        NumericKeypadWidget* keypad = shownKeypad();
        CHECK(keypadTitled(keypad, QString("Calibration Number (%1)").arg(c.system ? "p/gal" : "p/l")));
        keypadType(keypad, c.typed);
        keypadAccept(keypad);
        CHECK(datastoreGetUint32(DS_FILL_FLOW_CAL_NUMBER) == c.stored);
    }
    FillPage f(UNIT_SYSTEM_IMPERIAL, fillMeterSetUp);
    // In imperial units the help gives the number's range in pulses per gallon.
    checkHelps(f.page, {
                           {Help::NumberHelp, "Calibration Number", "running 1 gallon of water"},
                           {Help::NumberHelp, "Calibration Number", "Range is 45.461 through 22,275.841 pulses."},
                       });
    // The pulse count row only shows while counting, so the calibration is armed and started to
    // reach its help.
    tapButton(f.button("m_calibrateButton"));
    closePopup();
    tapButton(f.button("m_startStopButton"));
    tapButton(labelButton(f.page, Help::PulseCountHelp));
    checkShownHelp({Help::PulseCountHelp, "Pulse Count", "Minimum of 10 pulses needed to do a calibration."});
    // The valve is reported open, as runSteps does after the first press, before the stop press
    // leads to volume entry.
    f.setItem(DS_MASTER_VALVE_CAL, 1);
    tapButton(f.button("m_startStopButton"));
    tapButton(labelButton(f.page, Help::VolumeHelp));
    checkShownHelp({Help::VolumeHelp, "Collected Volume", "Range is 0.00 through 2,199.69 gallon."});
}
