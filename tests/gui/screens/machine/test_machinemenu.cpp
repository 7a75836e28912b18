// The machine settings menu over the real datastore: its buttons and the pages
// they open, the filling pair's next, back and home from every depth (the
// menus on the way left on their top pages), a language change, and the menu
// at 480x272.
#include "configmachinealarms.h"
#include "configmachinecalibrations.h"
#include "configmachinecalpressure.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configmachineimplparam.h"
#include "cpopupmessage.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "test_translator.h"
#include "toolsviewconfigfilling.h"
#include "toolsviewconfigfilling2.h"
#include "toolsviewconfigmachine.h"
#include "toolsviewconfigoperation.h"

#include <QSignalSpy>
#include <QStackedWidget>

using namespace ToolsViewWidgets;

namespace {

// The pressure sensor items are set before the menu is created, so the calibration pages built
// with it see a sensor with its maximum at 2500.
struct MachineMenu {
    MachineMenu()
    {
        f.setItem(DS_PRESSURE_SENSOR_PRESENT, 1);
        f.setItem(DS_PRESSURE_SENSOR_MAX, 2500);
        menu = new ToolsViewConfigMachine;
        f.placePage(menu);
    }
    // Closes any popup a test leaves open, such as the one raised by the calibrate button; it runs
    // before f is destroyed.
    ~MachineMenu() { dismissPopups(); }

    QStackedWidget* stack() const { return menu->pageStack(); }
    // The menu's button page, at widget 0 of its stack.
    QWidget* top() const { return menu->pageStack()->widget(0); }
    QWidget* current() const { return menu->pageStack()->currentWidget(); }

    ScreenFixture f;
    ToolsViewConfigMachine* menu;
};

struct ButtonCase {
    const char* name;
    const char* text;
    int index;
    const char* pageClass;
    const char* pathway;
};

// Index is the stack position the button opens; 0 is the button page and 2 is the second filling
// page, which is reached only through Next, so no button has either.
const ButtonCase kButtons[] = {
    {"m_fillingButton", "Filling", 1, "ToolsViewWidgets::ToolsViewConfigFilling", "Settings->Machine->Filling (1)"},
    {"m_operationButton", "Operation", 3, "ToolsViewWidgets::ToolsViewConfigOperation", "Settings->Machine->Operation"},
    {"m_implParamButton", "Implement Parameters", 4, "ToolsViewWidgets::ConfigMachineImplParam",
     "...Machine->Implement Parameters"},
    {"m_calibrationsButton", "Calibrations", 5, "ToolsViewWidgets::ConfigMachineCalibrations",
     "Settings->Machine->Calibrations"},
    {"m_alarmsButton", "Alarms", 6, "ToolsViewWidgets::ConfigMachineAlarms", "Settings->Machine->Alarms"},
};

}  // namespace

TEST_CASE("machine menu: each button opens its page, whose back returns and whose home leaves once")
{
    MachineMenu m;
    CHECK(pathwayText(m.top()) == "Settings->Machine");
    // Seven pages: the button page and indexes 1 to 6.
    CHECK(m.stack()->count() == 7);
    CHECK(qobject_cast<ToolsViewConfigFilling2*>(m.stack()->widget(2)) == m.menu->fillingPage2());
    QSignalSpy home(m.menu, &ToolsViewConfigMachine::ShowHomeView);
    QSignalSpy back(m.menu, &ToolsViewConfigMachine::goBack);

    for (const ButtonCase& c : kButtons) {
        CAPTURE(c.name);
        // The helper also checks the button's text and that its id equals the index it opens.
        KestromPushButton* button = checkedMenuButton(m.top(), c.name, c.text, c.index);
        tapButton(button);
        REQUIRE(m.stack()->currentIndex() == c.index);
        CHECK(m.current()->metaObject()->className() == QString(c.pageClass));
        CHECK(pathwayText(barOwner(m.current())) == c.pathway);
        // The menu's own pages all have their way home.
        CHECK(buttonBarButton(barOwner(m.current()), ToolsViewButtonBar::Home)->isVisible());

        // Back from every page returns to the menu's buttons without emitting goBack from the
        // menu.
        tapButtonBar(barOwner(m.current()), ToolsViewButtonBar::Back);
        CHECK(m.stack()->currentIndex() == 0);
        tapButton(button);
        tapButtonBar(barOwner(m.current()), ToolsViewButtonBar::Home);
        CHECK(m.stack()->currentIndex() == 0);
        REQUIRE(home.count() == 1);
        // takeFirst empties the spy, so each later button is again checked for exactly one
        // ShowHomeView.
        CHECK(home.takeFirst().at(0).toInt() == ToolsViewButtonBar::Home);
    }
    // No page's Back reached the menu's own goBack.
    CHECK(back.isEmpty());

    // The menu's own bar: back goes up a level, home leaves, next (hidden) does nothing.
    tapButtonBar(m.top(), ToolsViewButtonBar::Back);
    CHECK(back.count() == 1);
    // Next is hidden on the top page; called directly it emits nothing and leaves the stack on
    // index 0.
    m.menu->handleButtonBarPressed(ToolsViewButtonBar::Next);
    CHECK(back.count() == 1);
    CHECK(home.isEmpty());
    CHECK(m.stack()->currentIndex() == 0);
    tapButtonBar(m.top(), ToolsViewButtonBar::Home);
    CHECK(home.count() == 1);
    CHECK(m.stack()->currentIndex() == 0);
}

TEST_CASE("machine menu: next on the filling pair toggles it; next elsewhere does nothing")
{
    MachineMenu m;
    // The filling page offers its second page with a fill-flow sensor.
    m.f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    tapButton(button(m.top(), "m_fillingButton"));
    REQUIRE(m.current() == m.menu->fillingPage());
    tapButtonBar(m.current(), ToolsViewButtonBar::Next);
    REQUIRE(m.current() == m.menu->fillingPage2());
    CHECK(pathwayText(m.current()) == "Settings->Machine->Filling (2)");
    CHECK(buttonBarButton(m.current(), ToolsViewButtonBar::Home)->isVisible());
    tapButtonBar(m.current(), ToolsViewButtonBar::Next);
    CHECK(m.current() == m.menu->fillingPage());
    // Back and home from the second page as from the first.
    tapButtonBar(m.current(), ToolsViewButtonBar::Next);
    // Back from the second filling page returns to the menu's buttons, as from the first.
    tapButtonBar(m.current(), ToolsViewButtonBar::Back);
    CHECK(m.stack()->currentIndex() == 0);

    // The other pages' and menus' next (and a stray request) change nothing.
    m.menu->showNextPage();
    CHECK(m.stack()->currentIndex() == 0);
    for (const ButtonCase& c : kButtons) {
        // Index 1 is skipped because the filling page's Next was checked above.
        if (c.index == 1)
            continue;
        CAPTURE(c.name);
        tapButton(button(m.top(), c.name));
        m.menu->showNextPage();
        // Each other page stays current after a stray showNextPage.
        CHECK(m.stack()->currentIndex() == c.index);
        tapButtonBar(barOwner(m.current()), ToolsViewButtonBar::Back);
    }
}

TEST_CASE("machine menu: home from the span run page leaves every menu on the way on its top page")
{
    MachineMenu m;
    ConfigMachineCalibrations* calibrations = m.menu->calibrationsMenu();
    ConfigMachineCalPressure* pressure = calibrations->pressureMenu();
    QSignalSpy pressureHome(pressure, &ConfigMachineCalPressure::ShowHomeView);
    QSignalSpy calibrationsHome(calibrations, &ConfigMachineCalibrations::ShowHomeView);
    QSignalSpy machineHome(m.menu, &ToolsViewConfigMachine::ShowHomeView);

    // The second visit walks down again from each menu's widget 0, which works only because the
    // first Home left every menu on its top page.
    for (int visit = 0; visit < 2; ++visit) {
        CAPTURE(visit);
        // Down by touch: machine -> calibrations -> pressure -> span settings -> span run.
        tapButton(button(m.top(), "m_calibrationsButton"));
        tapButton(button(calibrations->pageStack()->widget(0), "m_pressureSensorButton"));
        tapButton(button(pressure->pageStack()->widget(0), "m_maxPressureButton"));
        tapButton(button(pressure->spanSettingsPage(), "m_calibrateButton"));
        // The calibrate tap raises a popup, closed here before the checks.
        dismissPopups();
        REQUIRE(pressure->pageStack()->currentWidget() == pressure->spanRunPage());
        REQUIRE(calibrations->pageStack()->currentWidget() == pressure);
        REQUIRE(m.current() == calibrations);

        // A single Home on the deepest page resets all three stacks to index 0 and emits
        // ShowHomeView once at each level.
        tapButtonBar(pressure->spanRunPage(), ToolsViewButtonBar::Home);
        CHECK(pressure->pageStack()->currentIndex() == 0);
        CHECK(calibrations->pageStack()->currentIndex() == 0);
        CHECK(m.stack()->currentIndex() == 0);
        CHECK(pressureHome.count() == 1);
        CHECK(calibrationsHome.count() == 1);
        REQUIRE(machineHome.count() == 1);
        CHECK(machineHome.takeFirst().at(0).toInt() == ToolsViewButtonBar::Home);
        // These spies are cleared by hand each visit; machineHome was emptied by takeFirst.
        pressureHome.clear();
        calibrationsHome.clear();
    }
}

TEST_CASE("machine menu: a language change sets the pathway and the buttons again, shown or hidden")
{
    // When false, the alarms page is current, so the language change reaches a hidden top page.
    for (bool shown : {true, false}) {
        CAPTURE(shown);
        MachineMenu m;
        if (!shown)
            tapButton(button(m.top(), "m_alarmsButton"));
        MarkingTranslator language("ToolsViewWidgets::ToolsViewConfigMachine");
        QCoreApplication::installTranslator(&language);
        pumpEvents();
        CHECK(pathwayText(m.top()) == guillemets("Settings") + "->" + guillemets("Machine"));
        for (const ButtonCase& c : kButtons)
            CHECK(button(m.top(), c.name)->text().replace('\n', ' ') == guillemets(c.text));
        QCoreApplication::removeTranslator(&language);
        pumpEvents();
        // Removing the translator sets back the untranslated pathway and button texts.
        CHECK(pathwayText(m.top()) == "Settings->Machine");
        for (const ButtonCase& c : kButtons)
            CHECK(button(m.top(), c.name)->text() == c.text);
    }
}

TEST_CASE("machine menu at 480x272")
{
    MachineMenu m;
    // The placed menu is compared with the stored "machine_menu" screen at 480x272.
    CHECK_SCREEN(m.f.screen(), "machine_menu");
}
