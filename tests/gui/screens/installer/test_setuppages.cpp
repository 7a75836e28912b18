// Valve set-up, tank set-up, sensor presence and implement parameters over
// the real datastore and the core's commands.
#include "configoemimplparam.h"
#include "configoemsensorpresence.h"
#include "configoemtanksetup.h"
#include "configoemvalvesetup.h"
#include "eventids.h"
#include "installer_drive.h"
#include "screen_check.h"
#include "units.h"

using namespace ToolsViewWidgets;

namespace {

// Text of a row's value button; a missing button stops the test.
QString valueText(QWidget* page, int row)
{
    KestromPushButton* button = valueButton(page, row);
    REQUIRE(button != nullptr);
    return button->text();
}

}  // namespace

TEST_CASE("valve set-up: new store, choices sent and read back, a grid alone sends nothing")
{
    ScreenFixture f;
    // Factory defaults for the three valve items before the first show.
    setFactoryDefaults({DS_REG_VALVE_TYPE, DS_SECTION_VALVE_TYPE, DS_SECTION_VALVE_BEHAVIOR});
    auto* page = showSettingPage<ConfigOemValveSetup>(f);
    CHECK(pathwayText(page) == "Settings->OEM->Valve Setup");
    // The defaults read as option 1, 0 and 1 of the three grids.
    CHECK(valueText(page, 0) == "Bypass");
    CHECK(valueText(page, 1) == "2-way");
    CHECK(valueText(page, 2) == "Follow Master");
    CHECK_SCREEN(f.screen(), "valve_setup_metric");

    // A row, the option chosen in its grid, the command and item it sets, and the row text
    // afterwards.
    struct Case {
        int row;
        int option;
        uint32_t command;
        uint32_t item;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, EV_SET_REG_VALVE_TYPE, DS_REG_VALVE_TYPE, "Throttle"},
        {1, 1, EV_SET_SECTION_VALVE_TYPE, DS_SECTION_VALVE_TYPE, "3-way"},
        {2, 0, EV_SET_SECTION_VALVE_BEHAVIOR, DS_SECTION_VALVE_BEHAVIOR, "Independent"},
        // The highlighted option touched again sends again.
        {2, 0, EV_SET_SECTION_VALVE_BEHAVIOR, DS_SECTION_VALVE_BEHAVIOR, "Independent"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.row);
        // Opening a grid alone sends nothing.
        ButtonGridWidget* grid = openGrid(valueButton(page, c.row));
        CHECK(takeProcessCalls().empty());
        if (c.row == 0)
            CHECK_SCREEN(f.screen(), "valve_setup_grid");
        chooseGridOption(grid, c.option);
        // The command carries the option id as its value, and the store reads the same back.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{c.command, static_cast<uint32_t>(c.option)}});
        CHECK(datastoreGetBool(c.item) == static_cast<uint32_t>(c.option));
        CHECK(valueText(page, c.row) == c.shown);
    }

    checkHelps(page,
               {
                   {0, "Regulation Valve Type", "either \"Throttle\" or \"Bypass\"."},
                   {1, "Section Valve Type", "\"3-way\". Available only in Sprayer Mode."},
                   {2, "Section Valve Behavior", "either \"Independent\" or \"Follow Master\"."},
               },
               3);
}

TEST_CASE("valve set-up in US units")
{
    ScreenFixture f(UNIT_SYSTEM_US);
    showSettingPage<ConfigOemValveSetup>(f);
    CHECK_SCREEN(f.screen(), "valve_setup_us");
}

TEST_CASE("tank set-up: rows shown with a filling sensor, contents to the core and back")
{
    ScreenFixture f;
    setFactoryDefaults({DS_TANK_MAX_CONTENT, DS_TANK_MIN_CONTENT, DS_AUTO_FILL_OFFSET});
    auto* page = showSettingPage<ConfigOemTankSetup>(f);
    CHECK(pathwayText(page) == "Settings->OEM->Tank Setup");
    CHECK(valueText(page, 0) == "5,000 l");
    CHECK(valueText(page, 1) == "0 l");
    // With neither a tank nor a fill flow sensor the automatic filling rows are hidden.
    CHECK_FALSE(valueButton(page, 2)->isVisible());
    CHECK_FALSE(labelButton(page, 3)->isVisible());
    CHECK_SCREEN(f.screen(), "tank_setup_metric_no_sensor");

    // A sensor set elsewhere shows the filling rows the next time the page opens.
    f.setItem(DS_TANK_SENSOR_PRESENT, 1);
    // Setting the item alone does not redraw the page that is shown.
    CHECK_FALSE(valueButton(page, 3)->isVisible());
    showAgain(page);
    CHECK(valueButton(page, 2)->isVisible());
    CHECK(valueButton(page, 3)->isVisible());
    f.setItem(DS_TANK_SENSOR_PRESENT, 0);
    // The fill flow sensor alone also shows the filling rows.
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    showAgain(page);
    CHECK(valueButton(page, 3)->isVisible());
    CHECK(valueText(page, 2) == "Off");

    tapButton(valueButton(page, 0));
    CHECK(keypadTitled(shownKeypad(), "Maximum Tank Content (l)"));
    // 65,000 liters is the top, so 65001 is refused.
    CHECK(refusedRangeMessage("65001").contains("between 0 and 65,000 liters"));

    // A maximum below the actual content lowers it; one above leaves it.
    f.setItem(DS_ACTUAL_CONTENT, 3000);
    struct Case {
        int row;
        const char* entry;
        uint32_t command;
        uint32_t item;
        uint32_t stored;
        uint32_t actualAfter;
        const char* shown;
    };
    const Case cases[] = {
        {0, "2000", EV_SET_TANK_MAX_CONTENT, DS_TANK_MAX_CONTENT, 2000, 2000, "2,000 l"},
        {0, "4000", EV_SET_TANK_MAX_CONTENT, DS_TANK_MAX_CONTENT, 4000, 2000, "4,000 l"},
        {0, "4000", EV_SET_TANK_MAX_CONTENT, DS_TANK_MAX_CONTENT, 4000, 2000, "4,000 l"},
        // No limit between rows: a minimum above the maximum is taken.
        {1, "900", EV_SET_TANK_MIN_CONTENT, DS_TANK_MIN_CONTENT, 900, 2000, "900 l"},
        {3, "120", EV_SET_AUTO_FILL_OFFSET, DS_AUTO_FILL_OFFSET, 120, 2000, "120 l"},
    };
    // The stored maximum starts at 800, under the actual 3000: entering 2000 lowers the actual
    // content from 3000 to 2000, and 4000 then leaves it at 2000.
    f.setItem(DS_TANK_MAX_CONTENT, 800);
    for (const Case& c : cases) {
        CAPTURE(c.entry);
        enterValue(valueButton(page, c.row), c.entry);
        // Each entry sends a command, even when the value equals the stored one, as the repeated
        // 4000 shows.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{c.command, c.stored}});
        CHECK(datastoreGetUint16(c.item) == c.stored);
        CHECK(datastoreGetUint16(DS_ACTUAL_CONTENT) == c.actualAfter);
        CHECK(valueText(page, c.row) == c.shown);
    }

    // Touching the filling row toggles it, with one command each way.
    tapButton(valueButton(page, 2));
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_AUTO_FILLING, 1}});
    CHECK(valueText(page, 2) == "On");
    tapButton(valueButton(page, 2));
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_AUTO_FILLING, 0}});
    CHECK(valueText(page, 2) == "Off");
    CHECK_SCREEN(f.screen(), "tank_setup_metric");

    checkHelps(page,
               {
                   {0, "Maximum Tank Content", "tank volume. Range is 0 through 65,000 liters."},
                   {1, "Minimum Tank Content", "Range is 0 through 1,000 liters."},
                   {2, "Automatic Filling", "either \"on\" or \"off\"."},
                   {3, "Automatic Filling Offset", "Range is 0 through 500 liters."},
               },
               4);
}

TEST_CASE("tank set-up: US gallons and NH3 masses over the same items")
{
    struct Case {
        uint32_t system;
        uint32_t nh3;
        const char* maxShown;
        const char* title;
        const char* range;
        const char* entry;
        uint32_t sent;
        const char* screen;
    };
    // The maximum is kept in liters, or in kilograms in NH3 mode: 5000 l reads 1,321 US gal and
    // 5000 kg reads 11,023 lb, while 100 gal goes out as 379 l and 100 lb as 45 kg.
    const Case cases[] = {
        {UNIT_SYSTEM_US, 0, "1,321 gal", "Maximum Tank Content (gal)", "between 0 and 17,171 gallons", "100", 379,
         "tank_setup_us"},
        {UNIT_SYSTEM_METRIC, 1, "5,000 kg", "Maximum Tank Content (kg)", "between 0 and 65,000 kilograms", "100", 100,
         "tank_setup_nh3_metric"},
        {UNIT_SYSTEM_US, 1, "11,023 lb", "Maximum Tank Content (lb)", "between 0 and 143,300 pounds", "100", 45,
         "tank_setup_nh3_us"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.screen));
        ScreenFixture f(c.system);
        f.setItem(DS_NH3_MODE, c.nh3);
        f.setItem(DS_TANK_MAX_CONTENT, 5000);
        f.setItem(DS_TANK_SENSOR_PRESENT, 1);
        auto* page = showSettingPage<ConfigOemTankSetup>(f);
        CHECK(valueText(page, 0) == c.maxShown);
        CHECK_SCREEN(f.screen(), c.screen);
        tapButton(valueButton(page, 0));
        CHECK(keypadTitled(shownKeypad(), c.title));
        // An entry far above every range, only to read the limit in the refusal message.
        const QString refused = refusedRangeMessage("999999");
        CAPTURE(refused.toStdString());
        CHECK(refused.contains(c.range));
        enterValue(valueButton(page, 0), c.entry);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_TANK_MAX_CONTENT, c.sent}});
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == c.sent);
    }
}

TEST_CASE("sensor presence: toggles, the exclusive filling sensors and the core's flow or pressure guard")
{
    ScreenFixture f;
    setFactoryDefaults(
        {DS_FLOW_SENSOR_PRESENT, DS_PRESSURE_SENSOR_PRESENT, DS_FILL_FLOW_SENSOR_PRESENT, DS_TANK_SENSOR_PRESENT});
    // Nine active sections, under the twelve from which the fill flow row is hidden.
    f.setItem(DS_ACTIVE_SECTIONS, 9);
    auto* page = showSettingPage<ConfigOemSensorPresence>(f);
    CHECK(pathwayText(page) == "Settings->OEM->Sensor Presence");
    // The defaults read Yes for the flow sensor and No for the other three.
    const QStringList fresh = {"Yes", "No", "No", "No"};
    for (int row = 0; row < 4; ++row)
        CHECK(valueText(page, row) == fresh.at(row));
    CHECK_SCREEN(f.screen(), "sensor_presence_metric");

    // The two filling sensor values set before the touch, the row touched (2 for fill flow, 3 for
    // tank), the commands expected in order and both rows' texts afterwards.
    struct Case {
        const char* what;
        uint32_t fillFlow;
        uint32_t tank;
        int touched;
        std::vector<PostedEvent> sent;
        const char* fillFlowShown;
        const char* tankShown;
    };
    const Case cases[] = {
        {"fill flow on over the tank sensor",
         0,
         1,
         2,
         {{EV_SET_TANK_SENSOR_PRESENT, 0}, {EV_SET_FILL_FLOW_SENSOR_PRESENT, 1}},
         "Yes",
         "No"},
        {"tank on over the fill flow sensor",
         1,
         0,
         3,
         {{EV_SET_FILL_FLOW_SENSOR_PRESENT, 0}, {EV_SET_TANK_SENSOR_PRESENT, 1}},
         "No",
         "Yes"},
        {"fill flow on alone", 0, 0, 2, {{EV_SET_FILL_FLOW_SENSOR_PRESENT, 1}}, "Yes", "No"},
        {"tank on alone", 0, 0, 3, {{EV_SET_TANK_SENSOR_PRESENT, 1}}, "No", "Yes"},
        {"fill flow off", 1, 0, 2, {{EV_SET_FILL_FLOW_SENSOR_PRESENT, 0}}, "No", "No"},
        {"tank off", 0, 1, 3, {{EV_SET_TANK_SENSOR_PRESENT, 0}}, "No", "No"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, c.fillFlow);
        f.setItem(DS_TANK_SENSOR_PRESENT, c.tank);
        tapButton(valueButton(page, c.touched));
        CHECK(takeProcessCalls() == c.sent);
        CHECK(valueText(page, 2) == c.fillFlowShown);
        CHECK(valueText(page, 3) == c.tankShown);
    }

    // The core never leaves both flow and pressure sensor clear.
    f.setItem(DS_FLOW_SENSOR_PRESENT, 1);
    f.setItem(DS_PRESSURE_SENSOR_PRESENT, 0);
    tapButton(valueButton(page, 0));
    // Only the flow command goes out; the pressure row then reads Yes from the store.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_FLOW_SENSOR_PRESENT, 0}});
    CHECK(valueText(page, 0) == "No");
    CHECK(valueText(page, 1) == "Yes");
    // A row number past the four rows sends nothing.
    page->togglePresenceState(7);
    CHECK(takeProcessCalls().empty());

    // From 12 sections on the fill-flow row is hidden the next time the page opens.
    for (uint32_t sections : {11u, 12u, 13u}) {
        CAPTURE(sections);
        f.setItem(DS_ACTIVE_SECTIONS, sections);
        showAgain(page);
        CHECK(valueButton(page, 2)->isVisible() == (sections < 12));
        CHECK(labelButton(page, 2)->isVisible() == (sections < 12));
    }

    // Back to nine sections, so every help row is shown.
    f.setItem(DS_ACTIVE_SECTIONS, 9);
    showAgain(page);
    checkHelps(page,
               {
                   {0, "Flow Sensor", "Digital sensor for measuring liquid flow."},
                   {1, "Liquid Pressure Sensor", "Analog sensor for measuring liquid pressure."},
                   {2, "Fill Flow Sensor", "Digital sensor for measuring fill flow."},
                   {3, "Tank Sensor", "Analog sensor for measuring tank content."},
               },
               4);
}

TEST_CASE("sensor presence in US units")
{
    ScreenFixture f(UNIT_SYSTEM_US);
    f.setItem(DS_ACTIVE_SECTIONS, 9);
    showSettingPage<ConfigOemSensorPresence>(f);
    CHECK_SCREEN(f.screen(), "sensor_presence_us");
}

TEST_CASE("implement parameters: sections, circulation with the recomputation, smoothing")
{
    ScreenFixture f;
    setFactoryDefaults({DS_NUMBER_OF_SECTIONS, DS_CIRCULATION_MODE, DS_DISPLAY_RATE_SMOOTHING});
    auto* page = showSettingPage<ConfigOemImplParam>(f);
    CHECK(pathwayText(page) == "Settings->OEM->Implement Parameters (1)");
    // Defaults: nine sections, no circulation and 5 % smoothing.
    CHECK(valueText(page, 1) == "9");
    CHECK(valueText(page, 2) == "None");
    CHECK(valueText(page, 3) == "5%");
    CHECK(showsIcon(labelButton(page, 1), ":/images/num_sections.svg"));
    // Next stays hidden at nine sections.
    CHECK_FALSE(buttonBarButton(page, ToolsViewButtonBar::Next)->isVisible());
    CHECK_SCREEN(f.screen(), "impl_param_metric");

    // The keypad's upper bound follows DS_MAX_SECTIONS at each opening: 13 refuses 14, 10 refuses
    // 11.
    f.setItem(DS_MAX_SECTIONS, 13);
    tapButton(valueButton(page, 1));
    CHECK(keypadTitled(shownKeypad(), "Number of Sections"));
    CHECK(refusedRangeMessage("14").contains("between 1 and 13"));
    f.setItem(DS_MAX_SECTIONS, 10);
    tapButton(valueButton(page, 1));
    CHECK(refusedRangeMessage("11").contains("between 1 and 10"));
    // Each entry is sent as it is; Next shows at 10, hides again at 9 and comes back at 10.
    for (const char* entry : {"10", "9", "10"}) {
        CAPTURE(entry);
        enterValue(valueButton(page, 1), entry);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_NUMBER_OF_SECTIONS, QString(entry).toUInt()}});
        CHECK(valueText(page, 1) == entry);
        CHECK(buttonBarButton(page, ToolsViewButtonBar::Next)->isVisible() == (QString(entry) == "10"));
    }

    // Circulation: the command, then the core's calculator recomputes the pair.
    f.setItem(DS_CALC_SPEED, 0);
    f.setItem(DS_CALC_PRESSURE, 0);
    tapButton(valueButton(page, 2));
    CHECK_SCREEN(f.screen(), "impl_param_circulation_grid");
    chooseGridOption(shownButtonGrid(), 1);
    // Only the circulation command is sent here.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_CIRCULATION, 1}});
    CHECK(datastoreGetUint16(DS_CIRCULATION_MODE) == 1);
    CHECK(valueText(page, 2) == "Semi");

    // A stored 3 reads "Full" and highlights no option.
    f.setItem(DS_CIRCULATION_MODE, 3);
    showAgain(page);
    CHECK(valueText(page, 2) == "Full");
    tapButton(valueButton(page, 2));
    // None of the three options is highlighted for the stored 3.
    for (int id = 0; id <= 2; ++id)
        CHECK_FALSE(gridOption(shownButtonGrid(), id)->property("hasHighlightedBorder").toBool());
    shownButtonGrid()->close();
    pumpEvents();

    tapButton(valueButton(page, 3));
    CHECK(keypadTitled(shownKeypad(), "Display Rate Smoothing (%)"));
    CHECK(refusedRangeMessage("26").contains("between 0 and 25 %"));
    enterValue(valueButton(page, 3), "12");
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_RATE_SMOOTHING, 12}});
    CHECK(valueText(page, 3) == "12%");

    // Nine physical switches, so the section help reads 1 through 9.
    f.setItem(DS_PHYS_SECTION_SWITCHES, 9);
    checkHelps(page,
               {
                   {1, "Number of Sections", "Range is 1 through 9."},
                   {2, "Circulation", "Available only in Sprayer Mode."},
                   {3, "Display Rate Smoothing", "Range is 0 through 25 %.\nOnce actual application rate"},
               },
               4);
}

TEST_CASE("implement parameters in US units")
{
    ScreenFixture f(UNIT_SYSTEM_US);
    // Thirteen sections, which also show Next.
    f.setItem(DS_NUMBER_OF_SECTIONS, 13);
    f.setItem(DS_DISPLAY_RATE_SMOOTHING, 25);
    f.setItem(DS_CIRCULATION_MODE, 1);
    auto* page = showSettingPage<ConfigOemImplParam>(f);
    CHECK(buttonBarButton(page, ToolsViewButtonBar::Next)->isVisible());
    CHECK_SCREEN(f.screen(), "impl_param_us");
}
