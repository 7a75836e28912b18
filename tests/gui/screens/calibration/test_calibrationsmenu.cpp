// The calibrations menu over the real datastore: the sensor buttons by the
// presence items on each show, the pages they open, the flow-meter pair, back
// and home, and the menu at 480x272 with every sensor and with none, each text
// inside its button with the kit's margins.
#include "../../pseudo_translation.h"
#include "configmachinecalfillflowsensor.h"
#include "configmachinecalflowsensor.h"
#include "configmachinecalflowsensor2.h"
#include "configmachinecalibrations.h"
#include "configmachinecalimplspeedsensor.h"
#include "configmachinecalpressure.h"
#include "configmachinecaltanklevel.h"
#include "dscatalogue.h"
#include "gui_test.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "textfit.h"

#include <QSignalSpy>
#include <QStackedWidget>

using namespace ToolsViewWidgets;

namespace {

// Writes the four presence items that a calibrations menu reads when it is shown.
void setSensors(bool flow, bool fillFlow, bool pressure, bool tank)
{
    ScreenFixture::setItem(DS_FLOW_SENSOR_PRESENT, flow);
    ScreenFixture::setItem(DS_FILL_FLOW_SENSOR_PRESENT, fillFlow);
    ScreenFixture::setItem(DS_PRESSURE_SENSOR_PRESENT, pressure);
    ScreenFixture::setItem(DS_TANK_SENSOR_PRESENT, tank);
}

// The menu shown over the presence items of the flow, fill flow, pressure and tank sensors.
ConfigMachineCalibrations* showMenu(ScreenFixture& f, bool flow, bool fillFlow, bool pressure, bool tank)
{
    // The items are set before the menu is built, so its first show already reflects them.
    setSensors(flow, fillFlow, pressure, tank);
    auto* menu = new ConfigMachineCalibrations;
    f.placePage(menu);
    return menu;
}

}  // namespace

TEST_CASE("calibrations menu: a sensor's button shows by its presence item from the next show on")
{
    ScreenFixture f;
    auto* menu = showMenu(f, false, false, false, false);
    // With every sensor absent the menu still has its title path; only the speed button should
    // show.
    CHECK(pathwayText(menu->pageStack()->widget(0)) == "Settings->Machine->Calibrations");

    struct Case {
        uint32_t item;
        const char* button;
        const char* text;
    };
    const Case cases[] = {{DS_FLOW_SENSOR_PRESENT, "m_flowSensorButton", "Flow Sensor"},
                          {DS_FILL_FLOW_SENSOR_PRESENT, "m_fillFlowSensorButton", "Fill Flow Sensor"},
                          {DS_PRESSURE_SENSOR_PRESENT, "m_pressureSensorButton", "Liquid Pressure Sensor"},
                          {DS_TANK_SENSOR_PRESENT, "m_tankLevelSensorButton", "Tank Level Sensor"}};
    // The speed sensor has no presence item, so its button stays visible in every case. Its text
    // wraps with a newline, compared here with a space instead.
    KestromPushButton* speed = button(menu, "m_speedSensorButton");
    CHECK(speed->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) == "Implement Speed Sensor");
    CHECK(speed->isVisible());
    for (const Case& c : cases)
        CHECK_FALSE(button(menu, c.button)->isVisible());

    for (const Case& c : cases) {
        CAPTURE(c.button);
        // Each case clears all four items first, so exactly one is present at each show. The third
        // case, for example, leaves only the pressure and speed buttons visible.
        setSensors(false, false, false, false);
        f.setItem(c.item, 1);
        // The item alone changes nothing on the menu shown; the next show does.
        CHECK_FALSE(button(menu, c.button)->isVisible());
        // The button shows only after this second show, not after the item write above.
        showAgain(menu);
        KestromPushButton* shown = button(menu, c.button);
        CHECK(shown->isVisible());
        CHECK(shown->text() == c.text);
        // A shown button must keep the kit's menu-button minimum size.
        CHECK(shown->minimumSize() == GuiGeometry::menuButtonSize());
        CHECK(speed->isVisible());
        for (const Case& other : cases)
            if (other.item != c.item)
                CHECK_FALSE(button(menu, other.button)->isVisible());
    }
}

TEST_CASE("calibrations menu: each button opens its page; back returns, home resets and passes on once")
{
    ScreenFixture f;
    auto* menu = showMenu(f, true, true, true, true);
    QStackedWidget* stack = menu->pageStack();
    QSignalSpy home(menu, &ConfigMachineCalibrations::ShowHomeView);
    QSignalSpy back(menu, &ConfigMachineCalibrations::goBack);

    struct Case {
        const char* button;
        QWidget* page;
    };
    // Pressure and tank open sub-menus, the others pages. Each is compared by pointer with the
    // stack's current widget.
    const Case cases[] = {{"m_flowSensorButton", menu->flowPage()},
                          {"m_pressureSensorButton", menu->pressureMenu()},
                          {"m_speedSensorButton", menu->speedPage()},
                          {"m_tankLevelSensorButton", menu->tankLevelMenu()},
                          {"m_fillFlowSensorButton", menu->fillFlowPage()}};
    for (const Case& c : cases) {
        CAPTURE(c.button);
        tapButton(button(menu, c.button));
        CHECK(stack->currentWidget() == c.page);
        // Back on the opened page returns the stack to the menu at index 0.
        tapButtonBar(barOwner(c.page), ToolsViewButtonBar::Back);
        CHECK(stack->currentIndex() == 0);
        tapButton(button(menu, c.button));
        tapButtonBar(barOwner(c.page), ToolsViewButtonBar::Home);
        CHECK(stack->currentIndex() == 0);
        // takeFirst() below empties the spy, so each case must add exactly one home signal,
        // carrying the Home id.
        REQUIRE(home.count() == 1);
        CHECK(home.takeFirst().at(0).toInt() == ToolsViewButtonBar::Home);
    }
    // Back on a sub-page never reaches the menu's own goBack. Only the menu's bar Back, tapped
    // next, emits it.
    CHECK(back.count() == 0);
    tapButtonBar(stack->widget(0), ToolsViewButtonBar::Back);
    CHECK(back.count() == 1);
}

TEST_CASE("calibrations menu: the flow-meter pair's next toggles it; next does nothing elsewhere")
{
    ScreenFixture f;
    // Only the flow sensor is present, so its page is the one being toggled.
    auto* menu = showMenu(f, true, false, false, false);
    QStackedWidget* stack = menu->pageStack();
    tapButton(button(menu, "m_flowSensorButton"));
    // The flow page asks for its second page when a calibration by volume starts.
    emit menu->flowPage()->nextPage();
    CHECK(stack->currentWidget() == menu->flowPage2());
    emit menu->flowPage2()->nextPage();
    CHECK(stack->currentWidget() == menu->flowPage());
    // At the top page, and again on the speed page, showNextPage() must leave the current page
    // unchanged.
    menu->showTopPage();
    menu->showNextPage();
    CHECK(stack->currentIndex() == 0);
    tapButton(button(menu, "m_speedSensorButton"));
    menu->showNextPage();
    CHECK(stack->currentWidget() == menu->speedPage());
}

TEST_CASE("calibrations menu at 480x272 with every sensor and with the speed sensor only")
{
    // One screenshot with all four sensors present, one with only the always-present speed button.
    for (bool all : {true, false}) {
        ScreenFixture f;
        showMenu(f, all, all, all, all);
        CHECK_SCREEN(f.screen(), all ? "calibrations_menu_all" : "calibrations_menu_speed_only");
    }
}

TEST_CASE("calibrations menu: each button's text inside its button with the kit's margins, also a longer translation")
{
    ScreenFixture f;
    auto* menu = showMenu(f, true, true, true, true);
    const char* const names[] = {"m_speedSensorButton", "m_flowSensorButton", "m_pressureSensorButton",
                                 "m_tankLevelSensorButton", "m_fillFlowSensorButton"};
    // English, then each text as the walk's second language shows it: marked on both ends.
    for (const bool marked : {false, true}) {
        CAPTURE(marked);
        if (marked) {
            for (const char* name : names) {
                KestromPushButton* b = button(menu, name);
                // The marked text joins the lines with spaces, so the split below yields a single,
                // longer line.
                b->setText(pseudo::openMark + b->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                           pseudo::closeMark);
            }
            // Events are pumped so the new texts are laid out before they are measured.
            pumpEvents();
        }
        for (const char* name : names) {
            KestromPushButton* b = button(menu, name);
            CAPTURE(b->text().toStdString());
            REQUIRE(b->isVisible());
            const int room = screencheck::buttonContents(b).width();
            for (const QString& line : b->text().split(QLatin1Char('\n')))
                CHECK(room - b->fontMetrics().size(Qt::TextShowMnemonic, line).width() >= 2 * textMargin());
        }
        CHECK_SCREEN(f.screen(), marked ? "calibrations_menu_marked" : "calibrations_menu_margins");
    }
}
