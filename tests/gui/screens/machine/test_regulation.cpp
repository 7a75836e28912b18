// The regulation parameters page over the real datastore and dispatcher.
#include "configmachineimplparamregparam.h"
#include "eventids.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "units.h"

using ToolsViewWidgets::ConfigMachineImplParamRegParam;

namespace {

enum { RoughRow = 0, FineRow = 1, SpacingRow = 2, RegulModeRow = 3 };

// Seeds the datastore before the page is shown: the two sensor flags as given, mode 1 (shown as
// "Flow"), coarse 7, fine 3 and tip spacing 500, which the page shows as 50.0 cm in metric and
// 19.7 in in imperial.
void setRegulation(ScreenFixture& f, uint32_t flowSensor, uint32_t pressureSensor)
{
    f.setItem(DS_FLOW_SENSOR_PRESENT, flowSensor);
    f.setItem(DS_PRESSURE_SENSOR_PRESENT, pressureSensor);
    f.setItem(DS_REGULATION_MODE, 1);
    f.setItem(DS_COARSE_VALVE_CAL, 7);
    f.setItem(DS_FINE_VALVE_CAL, 3);
    f.setItem(DS_TIP_SPACING, 500);
}

}  // namespace

TEST_CASE("regulation page: rows and screenshots in metric and imperial")
{
    // Each unit system gets a fresh fixture, so no datastore state or screenshot carries over from
    // the other pass.
    for (uint32_t system : {UNIT_SYSTEM_METRIC, UNIT_SYSTEM_IMPERIAL}) {
        CAPTURE(system);
        ScreenFixture f(system);
        setRegulation(f, 1, 1);
        auto* page = showSettingPage<ConfigMachineImplParamRegParam>(f);
        CHECK(pathwayText(page) == "...Implement Parameters->Regulation Parameters");
        CHECK(page->findChild<KestromPushButton*>("m_ValveCalibRoughValue")->text() == "7");
        CHECK(page->findChild<KestromPushButton*>("m_btnValveCalibFineValue")->text() == "3");
        CHECK(page->findChild<KestromPushButton*>("m_btnRegulModeSelection")->text() == "Flow");
        // The stored 500 is in tenths of a centimetre: metric shows 50.0 cm, and imperial turns 50
        // cm into 19.685 in, rounded to one decimal.
        CHECK(page->findChild<KestromPushButton*>("m_btnNozzleSpacingValue")->text() ==
              (system == UNIT_SYSTEM_METRIC ? "50.0 cm" : "19.7 in"));
        CHECK_SCREEN(f.screen(), system == UNIT_SYSTEM_METRIC ? "regulation_metric" : "regulation_imperial");
    }
}

TEST_CASE("regulation page: the mode is chosen only with both sensors")
{
    struct Case {
        uint32_t flow;
        uint32_t pressure;
        bool enabled;
    };
    // Only the last case has both sensors; the other three expect a disabled mode button.
    for (const Case& c : {Case{1, 0, false}, Case{0, 1, false}, Case{0, 0, false}, Case{1, 1, true}}) {
        CAPTURE(c.flow);
        CAPTURE(c.pressure);
        ScreenFixture f;
        setRegulation(f, c.flow, c.pressure);
        auto* page = showSettingPage<ConfigMachineImplParamRegParam>(f);
        KestromPushButton* mode = page->findChild<KestromPushButton*>("m_btnRegulModeSelection");
        CHECK(mode->isEnabled() == c.enabled);
        if (!c.enabled) {
            // Neither a tap on the disabled button nor a direct call of editRegulMode may open a
            // grid, so the edit slot must check the sensors as well as the button state.
            tap(mode);
            page->editRegulMode();
            pumpEvents();
            CHECK(shownButtonGrid() == nullptr);
            continue;
        }
        tapButton(mode);
        CHECK_SCREEN(f.screen(), "regulation_mode_grid");
        // Option 0 is Pressure: choosing it posts EV_SET_REGUL_MODE with 0, the stored mode
        // follows, and the button text changes from Flow to Pressure.
        chooseGridOption(shownButtonGrid(), 0);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_REGUL_MODE, 0}});
        CHECK(datastoreGetBool(DS_REGULATION_MODE) == 0);
        CHECK(mode->text() == "Pressure");
    }
}

TEST_CASE("regulation page: valve calibration and tip spacing go to the core")
{
    ScreenFixture f;
    setRegulation(f, 1, 1);
    auto* page = showSettingPage<ConfigMachineImplParamRegParam>(f);

    struct Case {
        const char* button;
        const char* entry;
        uint32_t event;
        uint32_t sent;
        uint32_t item;
        const char* shown;
    };
    // Each row gives the typed entry, the event and argument the core must receive, the datastore
    // item that then holds it, and the button text. Calibrations drop the fraction (12.8 sends
    // 12). Spacing is typed in centimetres and sent in tenths, rounded: 37.46 becomes 374.6, is
    // sent as 375 and is shown as 37.5 cm.
    const Case cases[] = {
        {"m_ValveCalibRoughValue", "12.8", EV_SET_REG_ROUGH, 12, DS_COARSE_VALVE_CAL, "12"},
        {"m_btnValveCalibFineValue", "9", EV_SET_REG_FINE, 9, DS_FINE_VALVE_CAL, "9"},
        {"m_btnNozzleSpacingValue", "50", EV_SET_NOZZLE_SPACING, 500, DS_TIP_SPACING, "50.0 cm"},
        {"m_btnNozzleSpacingValue", "37.46", EV_SET_NOZZLE_SPACING, 375, DS_TIP_SPACING, "37.5 cm"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.button);
        CAPTURE(c.entry);
        KestromPushButton* button = page->findChild<KestromPushButton*>(c.button);
        enterValue(button, c.entry);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{c.event, c.sent}});
        CHECK(datastoreGetUint16(c.item) == c.sent);
        CHECK(button->text() == c.shown);
    }

    // The text is the core's stored value, not the entry.
    f.setItem(DS_TIP_SPACING, 610);
    // Calling the commit slot directly skips the keypad's range check: 0 is posted as it is, while
    // the button shows the 610 set just before as 61.0 cm.
    page->commitNozzleSpacing(0.0);
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_NOZZLE_SPACING, 0}});
    CHECK(page->findChild<KestromPushButton*>("m_btnNozzleSpacingValue")->text() == "61.0 cm");

    struct Range {
        const char* button;
        const char* refused;
        const char* title;
    };
    // Each entry lies just outside a range named in the help texts: coarse 0 to 19, fine 0 to 9,
    // spacing 1.0 to 1999.9 cm. The keypad must carry the row's title, refuse the entry with the
    // range message and post nothing.
    for (const Range& r : {Range{"m_ValveCalibRoughValue", "20", "Coarse Valve Calibration"},
                           Range{"m_btnValveCalibFineValue", "10", "Fine Valve Calibration"},
                           Range{"m_btnNozzleSpacingValue", "2000", "Tip Spacing (cm)"},
                           Range{"m_btnNozzleSpacingValue", "0.9", "Tip Spacing (cm)"}}) {
        CAPTURE(r.refused);
        tapButton(page->findChild<KestromPushButton*>(r.button));
        CHECK(keypadTitled(shownKeypad(), r.title));
        CHECK(refusedRangeMessage(r.refused).contains("Invalid value!"));
        CHECK(takeProcessCalls().empty());
    }
    tapButton(page->findChild<KestromPushButton*>("m_btnNozzleSpacingValue"));
    CHECK_SCREEN(f.screen(), "regulation_spacing_keypad");
    // The upper spacing bound itself is accepted: 1999.9 cm is sent as 19999 tenths.
    keypadType(shownKeypad(), "1999.9");
    keypadAccept(shownKeypad());
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_NOZZLE_SPACING, 19999}});
}

TEST_CASE("regulation page: help texts")
{
    ScreenFixture f;
    setRegulation(f, 1, 1);
    // Rows 0 to 3 are matched by their title and a fragment of their help text.
    checkHelps(showSettingPage<ConfigMachineImplParamRegParam>(f),
               {
                   {0, "Coarse Valve Calibration", "outside of the target application rate. Range is 0 through 19."},
                   {1, "Fine Valve Calibration", "close to the target application rate. Range is 0 through 9."},
                   {2, "Tip Spacing", "Range is 1.0 through 1,999.9 centimetres."},
                   {3, "Regulation Mode", "pressure based or flow based."},
               },
               7);
}
