// The liquid pressure sensor's calibration: the menu with its zero page, span
// settings page and span run page, over the real datastore and the core's
// dispatcher (no core threads), with the debug text and the dispatcher calls
// recorded.
#include "calibration_drive.h"
#include "calibration_page.h"
#include "configmachinecalpressure.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configmachinecalpresssensornopressure.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "settingpagekit.h"

#include <doctest/doctest.h>

#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ToolsViewWidgets;

namespace {

// Test fixture. It seeds the maximum at 2500, shown as "25.00 bar" (hundredths of a bar), the
// reference at 50, shown as "5.0 bar" (tenths), and the zero at 100. It then shows the menu and
// drops the debug text, so each test reads only its own output.
struct PressureMenu : CalibrationMenu<ConfigMachineCalPressure> {
    PressureMenu()
    {
        f.setItem(DS_PRESSURE_SENSOR_MAX, 2500);
        f.setItem(DS_REF_PRESSURE, 50);
        f.setItem(DS_PRESSURE_SENSOR_ZERO, 100);
        show();
        takeDebugText();
    }

    // Opens the span run page as the operator does: "Calibrate" on the settings page.
    void startSpanRun()
    {
        // The run page is reached only through the settings page's Calibrate button. The
        // instruction popups are dismissed before the check.
        open("m_maxPressureButton");
        tapButton(button(menu->spanSettingsPage(), "m_calibrateButton"));
        dismissPopups();
        REQUIRE(stack->currentWidget() == menu->spanRunPage());
    }
    // Manual pressure bits. Bit 0x1 is set while calibrating, and holding an arrow adds 0x2 for up
    // and 0x4 for down, as the arrow test traces.
    uint16_t bits() const { return datastoreGetUint16(DS_MANUAL_PRESSURE_BITS); }
};

}  // namespace

TEST_CASE("pressure menu: its buttons open the pages, back and home return to the buttons, next switches the span pair")
{
    PressureMenu m;
    // Spies on the menu's home and back signals; the home signal carries 2.
    QSignalSpy home(m.menu, &ConfigMachineCalPressure::ShowHomeView);
    QSignalSpy back(m.menu, &ConfigMachineCalPressure::goBack);
    // Stack widget 0 is the menu's own page with the two buttons.
    CHECK(pathwayText(m.stack->widget(0)) == "...Calibrations->Liquid Pressure Sensor");

    struct Case {
        const char* button;
        QWidget* page;
        const char* pathway;
    };
    const Case cases[] = {
        {"m_noPressureButton", m.menu->zeroPage(), "...Liquid Pressure Sensor->No Pressure"},
        {"m_maxPressureButton", m.menu->spanSettingsPage(), "...Liquid Pressure Sensor->Maximum Pressure (1)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.button);
        m.open(c.button);
        CHECK(m.stack->currentWidget() == c.page);
        CHECK(pathwayText(c.page) == c.pathway);
        // Back and home both return the stack to index 0. Only home emits ShowHomeView, taken each
        // round so exactly one emission is checked.
        tapButtonBar(c.page, ToolsViewButtonBar::Back);
        CHECK(m.stack->currentIndex() == 0);
        m.open(c.button);
        tapButtonBar(c.page, ToolsViewButtonBar::Home);
        CHECK(m.stack->currentIndex() == 0);
        CHECK(home.takeFirst() == QList<QVariant>{2});
    }
    // The run page leaves through its buttons as well.
    m.startSpanRun();
    CHECK(pathwayText(m.menu->spanRunPage()) == "...Liquid Pressure Sensor->Maximum Pressure (2)");
    tapButtonBar(m.menu->spanRunPage(), ToolsViewButtonBar::Home);
    CHECK(m.stack->currentIndex() == 0);
    CHECK(home.takeFirst() == QList<QVariant>{2});
    m.startSpanRun();
    tapButtonBar(m.menu->spanRunPage(), ToolsViewButtonBar::Back);
    CHECK(m.stack->currentIndex() == 0);
    // Back from the run page emits no home signal, so the spy stays empty after the earlier takes.
    CHECK(home.isEmpty());

    // next only toggles within the span pair.
    m.menu->showNextPage();
    // On the menu's own page, next changes nothing.
    CHECK(m.stack->currentIndex() == 0);
    m.stack->setCurrentWidget(m.menu->spanSettingsPage());
    m.menu->showNextPage();
    CHECK(m.stack->currentWidget() == m.menu->spanRunPage());
    m.menu->showNextPage();
    CHECK(m.stack->currentWidget() == m.menu->spanSettingsPage());

    // Home on the menu's own page leaves it as well; back goes up a level.
    m.stack->setCurrentIndex(0);
    tapButtonBar(m.stack->widget(0), ToolsViewButtonBar::Home);
    CHECK(home.takeFirst() == QList<QVariant>{2});
    tapButtonBar(m.stack->widget(0), ToolsViewButtonBar::Back);
    CHECK(back.count() == 1);
}

TEST_CASE("zero point: the raw reading becomes the zero, a reading the zero's limits refuse is reported")
{
    struct Case {
        uint16_t raw;
        uint16_t zeroAfter;
        const char* debug;
        const char* message;
    };
    // The zero is seeded at 80. Raw readings 0, 120 and 305 become the zero, while 306 and 400 are
    // refused and 80 stays. The debug line prints the zero after the call.
    const Case cases[] = {
        {120, 120, "LiqPressCal empty = 120 \r\n", "Calibration complete."},
        {305, 305, "LiqPressCal empty = 305 \r\n", "Calibration complete."},
        {0, 0, "LiqPressCal empty = 0 \r\n", "Calibration complete."},
        {400, 80, "LiqPressCal empty = 80 \r\n", "Calibration failed. The sensor value is out of range."},
        {306, 80, "LiqPressCal empty = 80 \r\n", "Calibration failed. The sensor value is out of range."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.raw);
        PressureMenu m;
        m.f.setItem(DS_PRESSURE_SENSOR_ZERO, 80);
        m.f.setItem(DS_LIVE_PRESSURE_RAW, c.raw);
        m.open("m_noPressureButton");
        takeDebugText();
        tapButton(button(m.menu->zeroPage(), "m_calibrateButton"));
        // The dispatcher gets EV_SET_PRESSURE_CAL_EMPTY with argument 0; the new zero comes from
        // the raw item in the datastore.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_PRESSURE_CAL_EMPTY, 0}});
        CHECK(datastoreGetUint16(DS_PRESSURE_SENSOR_ZERO) == c.zeroAfter);
        CHECK(takeDebugText() == c.debug);
        // An empty title: the message alone.
        CHECK(takeShownMessage() == QStringList{c.message});
        // Whether it succeeds or fails, the stack returns to the menu.
        CHECK(m.stack->currentIndex() == 0);
    }
}

TEST_CASE("zero page: the bar follows the raw reading while shown and stands still while hidden; its help")
{
    PressureMenu m;
    m.f.setItem(DS_LIVE_PRESSURE_RAW, 333);
    // This page is built apart from the menu and has no parent; it reads the raw value when
    // constructed, without any tick.
    auto* page = new ConfigMachineCalPressSensorNoPressure;
    auto* bar = page->findChild<QProgressBar*>("m_sensorBar");
    // The bar spans 0 to 1024 for the raw reading.
    CHECK(bar->maximum() == 1024);
    CHECK(bar->value() == 333);  // read when built
    m.open("m_noPressureButton");
    auto* shownBar = m.menu->zeroPage()->findChild<QProgressBar*>("m_sensorBar");
    m.f.setItem(DS_LIVE_PRESSURE_RAW, 512);
    m.f.tick100ms();
    CHECK(shownBar->value() == 512);
    tapButtonBar(m.menu->zeroPage(), ToolsViewButtonBar::Back);
    m.f.setItem(DS_LIVE_PRESSURE_RAW, 700);
    m.f.tick100ms();
    // Once hidden, the bar keeps 512 although the reading moved to 700 and a tick passed.
    CHECK(shownBar->value() == 512);
    // Deleted by hand, since nothing else owns it.
    delete page;

    m.open("m_noPressureButton");
    // Label button 0 opens the page's help.
    tapButton(labelButton(m.menu->zeroPage(), 0));
    checkShownHelp({0, "No Pressure Calibration", "Make sure NO pressure is applied to the liquid pressure sensor."});
}

TEST_CASE("span settings: the maximum pressure rounds, the reference truncates, both sent as commands")
{
    PressureMenu m;
    m.open("m_maxPressureButton");
    ConfigMachineCalPressSensorMaxPressure* page = m.menu->spanSettingsPage();
    KestromPushButton* maxValue = button(page, "m_maxPressureValue");
    KestromPushButton* refValue = button(page, "m_refPressureValue");
    CHECK(maxValue->text() == "25.00 bar");
    CHECK(refValue->text() == "5.0 bar");

    struct Case {
        KestromPushButton* value;
        const char* title;
        const char* typed;
        PostedEvent call;
        uint32_t item;
        const char* shown;
    };
    // The maximum is typed in bar with two decimals and rounded to hundredths: 12.345 sends 1235
    // and 12.344 sends 1234. The reference is truncated to tenths: 4.99 and 4.9 both send 49. Each
    // call's argument also ends up in the item and in the button text.
    const Case cases[] = {
        {maxValue, "Maximum Pressure (bar)", "12.345", {183, 1235}, DS_PRESSURE_SENSOR_MAX, "12.35 bar"},
        {maxValue, "Maximum Pressure (bar)", "12.344", {183, 1234}, DS_PRESSURE_SENSOR_MAX, "12.34 bar"},
        {refValue, "Reference Pressure (bar)", "4.99", {184, 49}, DS_REF_PRESSURE, "4.9 bar"},
        {refValue, "Reference Pressure (bar)", "4.9", {184, 49}, DS_REF_PRESSURE, "4.9 bar"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        tapButton(c.value);
        NumericKeypadWidget* keypad = shownKeypad();
        CHECK(keypadTitled(keypad, c.title));
        keypadType(keypad, QString::fromLatin1(c.typed));
        keypadAccept(keypad);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{c.call});
        CHECK(datastoreGetUint16(c.item) == c.call.second);
        CHECK(c.value->text() == c.shown);
    }

    checkHelps(page, {
                         {0, "Maximum Pressure", "Range is 1.00 through 50.00 bar."},
                         {1, "Reference Pressure", "Range is 1.0 through 50.0 bar."},
                         {2, "Automatic Calibration", "automatic calibration establishes the calibration."},
                     });
}

TEST_CASE("span settings in psi: units in texts, keypad and help")
{
    // Only the settings page, placed on its own in a fixture with US units, without the menu.
    ScreenFixture f(UNIT_SYSTEM_US);
    f.setItem(DS_PRESSURE_SENSOR_MAX, 2500);
    f.setItem(DS_REF_PRESSURE, 50);
    auto* page = new ConfigMachineCalPressSensorMaxPressure;
    f.placePage(page);
    CHECK(page->findChild<KestromPushButton*>("m_maxPressureValue")->text().endsWith(" psi"));
    tapButton(page->findChild<KestromPushButton*>("m_refPressureValue"));
    CHECK(keypadTitled(shownKeypad(), "Reference Pressure (psi)"));
}

TEST_CASE("span calibration start: manual regulation, alarms in manual mode off, the run page after the instructions")
{
    // Runs with manual regulation off and on beforehand. The bits end at 1 either way, and the
    // earlier value is saved in the hold bit, which is seeded to the opposite value so the copy
    // can be seen.
    for (uint16_t before : {uint16_t{0}, uint16_t{1}}) {
        CAPTURE(before);
        PressureMenu m;
        m.f.setItem(DS_MANUAL_PRESSURE_BITS, before);
        m.f.setItem(DS_ALARMS_IN_MANUAL_MODE, 1);
        m.f.setItem(DS_SAVED_HOLD_BIT, 1 - before);
        m.open("m_maxPressureButton");
        takeDebugText();
        tapButton(button(m.menu->spanSettingsPage(), "m_calibrateButton"));
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == PageMode::Calibration);
        CHECK(m.bits() == 1);
        CHECK(datastoreGetBool(DS_SAVED_HOLD_BIT) == before);
        CHECK(datastoreGetBool(DS_ALARMS_IN_MANUAL_MODE) == 0);
        // The debug line reports the manual state from before the start.
        CHECK(takeDebugText() == (before ? "goto LiqPressCal M=1\r\n" : "goto LiqPressCal M=0\r\n"));
        CHECK(m.stack->currentWidget() == m.menu->spanRunPage());
        checkShownHelp({3, "Calibrate", "the pressure could build and damage the system."});
    }
}

TEST_CASE("span run: Done has the core compute the maximum pressure from raw, zero and reference")
{
    struct Case {
        uint16_t raw;
        uint16_t maxAfter;
        const char* debug;
    };
    // With zero 100 and reference 50, Done has the core compute the maximum from the raw reading:
    // 800 gives 659 and 253 gives 3016. 252, the last value that keeps 2500, leaves the maximum as
    // it was. The debug line lists raw, zero, reference and the result.
    const Case cases[] = {
        {800, 659, "CalLiqPressMax 800 100 50 659\r\n"},
        {253, 3016, "CalLiqPressMax 253 100 50 3016\r\n"},
        {252, 2500, "CalLiqPressMax 252 100 50 2500\r\n"},  // not above zero + 152
    };
    for (const Case& c : cases) {
        CAPTURE(c.raw);
        PressureMenu m;
        m.startSpanRun();
        m.f.setItem(DS_LIVE_PRESSURE_RAW, c.raw);
        takeDebugText();
        takeProcessCalls();
        tapButton(button(m.menu->spanRunPage(), "m_doneButton"));
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_PRESSURE_CAL_MAX, 0}});
        CHECK(datastoreGetUint16(DS_PRESSURE_SENSOR_MAX) == c.maxAfter);
        // Done also ends the calibration, so the End line follows; here manual regulation was off
        // beforehand.
        CHECK(takeDebugText() == std::string(c.debug) + "LiqPressCal End 0 1\r\n");
        // The settings page again, showing the new maximum.
        CHECK(m.stack->currentWidget() == m.menu->spanSettingsPage());
        // The expected text is built the same way, with the locale's separators and the hundredths
        // shown as bar.
        CHECK(button(m.menu->spanSettingsPage(), "m_maxPressureValue")->text() ==
              QString("%L1 bar").arg(c.maxAfter / 100.0, 0, 'f', 2));
    }
}

TEST_CASE("span run left by Done, back or home: manual regulation as before, master off, page mode 4")
{
    // -1 stands for Done; the others are bar buttons. Each is run with manual regulation off and
    // on beforehand.
    const int ways[] = {-1, ToolsViewButtonBar::Back, ToolsViewButtonBar::Home};
    for (int way : ways) {
        for (uint16_t before : {uint16_t{0}, uint16_t{1}}) {
            CAPTURE(way);
            CAPTURE(before);
            PressureMenu m;
            m.f.setItem(DS_MANUAL_PRESSURE_BITS, before);
            m.f.setItem(DS_LIVE_PRESSURE_RAW, 200);
            m.startSpanRun();
            // The master is switched on during the run, so turning it off on leaving can be seen.
            m.f.setItem(DS_MASTER_SWITCH, 1);
            takeDebugText();
            ConfigMachineCalPressSensorMaxPressure2* run = m.menu->spanRunPage();
            if (way < 0)
                tapButton(button(run, "m_doneButton"));
            else
                tapButtonBar(run, way);
            const std::string debug = takeDebugText();
            // The first number of the End line is the manual state being restored.
            CHECK(debug.find(before ? "LiqPressCal End 1 1\r\n" : "LiqPressCal End 0 1\r\n") != std::string::npos);
            CHECK(m.bits() == before);
            // Every exit clears the hold bit and the master, sets page mode Home and leaves alarms
            // in manual mode off.
            CHECK(datastoreGetBool(DS_SAVED_HOLD_BIT) == 0);
            CHECK(datastoreGetBool(DS_MASTER_SWITCH) == 0);
            CHECK(datastoreGetUint16(DS_PAGE_MODE) == PageMode::Home);
            CHECK(datastoreGetBool(DS_ALARMS_IN_MANUAL_MODE) == 0);
        }
    }
}

TEST_CASE("span run arrows: the pressure moves only while a finger holds an arrow")
{
    PressureMenu m;
    m.startSpanRun();
    ConfigMachineCalPressSensorMaxPressure2* run = m.menu->spanRunPage();
    KestromPushButton* up = button(run, "m_upButton");
    KestromPushButton* down = button(run, "m_downButton");
    // The arrows are at least as wide as a menu button and at least 60 px high.
    CHECK(up->width() >= GuiGeometry::menuButtonSize().width());
    CHECK(up->height() >= 60);

    // A press adds 0x2 (up) or 0x4 (down) on top of 0x1, and the release takes it back to 0x1.
    touchPress(up);
    CHECK(m.bits() == 0x3);
    touchRelease(up);
    CHECK(m.bits() == 0x1);
    touchPress(down);
    CHECK(m.bits() == 0x5);
    touchRelease(down);
    CHECK(m.bits() == 0x1);

    // The finger slides 60 px off the arrow, beyond its 50 px margin: the change stops at once.
    for (KestromPushButton* arrow : {up, down}) {
        CAPTURE(arrow->objectName().toStdString());
        touchPress(arrow);
        CHECK(m.bits() != 0x1);
        const QPoint off(arrow->width() / 2, arrow->height() + 60);
        touchMove(arrow, off);
        // The move alone clears the arrow bit, and the release outside changes nothing more.
        CHECK(m.bits() == 0x1);
        touchRelease(arrow, off);
        CHECK(m.bits() == 0x1);
    }

    // Leaving the page while a bit is still set (an alarm took the finger's
    // release) ends the change as well.
    m.f.setItem(DS_MANUAL_PRESSURE_BITS, 0x3);
    tapButtonBar(run, ToolsViewButtonBar::Back);
    // Back restores the manual state from before, here off, so every bit ends at 0.
    CHECK(m.bits() == 0);
    // A page hidden by its menu's owner stops the change too, and keeps manual regulation.
    m.startSpanRun();
    m.f.setItem(DS_MANUAL_PRESSURE_BITS, 0x5);
    m.stack->setCurrentIndex(0);
    pumpEvents();
    // Only the arrow bit is dropped; 0x1 stays.
    CHECK(m.bits() == 0x1);
}

TEST_CASE("span run: the master indicator follows the master switch within 100 ms; the raw bar too")
{
    PressureMenu m;
    m.startSpanRun();
    ConfigMachineCalPressSensorMaxPressure2* run = m.menu->spanRunPage();
    KestromPushButton* master = button(run, "m_masterValveButton");
    auto* bar = run->findChild<QProgressBar*>("m_sensorBar");
    CHECK(showsIcon(master, ":/images/section_off.svg"));
    m.f.setItem(DS_MASTER_SWITCH, 1);
    m.f.setItem(DS_LIVE_PRESSURE_RAW, 640);
    // The indicator and the bar both update on the 100 ms tick.
    m.f.tick100ms();
    CHECK(showsIcon(master, ":/images/section_on.svg"));
    CHECK(bar->value() == 640);
    m.f.setItem(DS_MASTER_SWITCH, 0);
    // With the switch cleared, a tap on the indicator shows it off without waiting for a tick.
    tapButton(master);
    CHECK(showsIcon(master, ":/images/section_off.svg"));
    tapButton(labelButton(run, 0));
    checkShownHelp({0, "Complete Calibration", "Apply constant reference pressure to the sensor."});
}

TEST_CASE("screens: pressure menu, zero page, span settings and span run at 480x272")
{
    // A screenshot at each stage: the menu, the zero page after a tick reads the raw 300, the
    // settings page, the instruction popup and the run page with the master on.
    PressureMenu m;
    m.f.setItem(DS_LIVE_PRESSURE_RAW, 300);
    CHECK_SCREEN(m.f.screen(), "pressure_menu");
    m.open("m_noPressureButton");
    m.f.tick100ms();
    CHECK_SCREEN(m.f.screen(), "pressure_zero");
    tapButtonBar(m.menu->zeroPage(), ToolsViewButtonBar::Back);
    m.open("m_maxPressureButton");
    CHECK_SCREEN(m.f.screen(), "pressure_span_settings");
    tapButton(button(m.menu->spanSettingsPage(), "m_calibrateButton"));
    // The instruction popup is captured before it is dismissed.
    CHECK_SCREEN(m.f.screen(), "pressure_span_instructions");
    dismissPopups();
    m.f.setItem(DS_MASTER_SWITCH, 1);
    m.f.tick100ms();
    CHECK_SCREEN(m.f.screen(), "pressure_span_run");
}
