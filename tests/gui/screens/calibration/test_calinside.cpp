// The calibration pages build their insides at their own first show: what
// opening the calibrations menu and its pages builds, the keypads of a page
// first shown by its page stack, and the slots of pages never shown.
#include "calibration_page.h"
#include "configmachinecalflowsensor.h"
#include "configmachinecalflowsensor2.h"
#include "configmachinecalfillflowsensor.h"
#include "configmachinecalibrations.h"
#include "configmachinecalimplspeedsensor.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configmachinecalpresssensornopressure.h"
#include "configmachinecalpressure.h"
#include "configmachinecaltanklevel.h"
#include "configmachinecaltanklevelsensorpoints.h"
#include "configmachinecaltanklevelsensorshape.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "numerickeypadwidget.h"
#include "settingpage_drive.h"
#include "settingpagekit.h"

#include <doctest/doctest.h>

#include <QImage>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <initializer_list>
#include <memory>

using namespace ToolsViewWidgets;

namespace {

// Whether the page shows anything of its own yet: its keypads, windows of
// their own, are there from the start.
bool built(const QWidget* page)
{
    // Only direct children count, and a child that is a window is skipped, so a page holding
    // nothing but its keypads reads as unbuilt; a page with no children at all also gives false.
    const QList<QWidget*> children = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(children.begin(), children.end(), [](const QWidget* child) { return !child->isWindow(); });
}

// The key as the keypad's picture shows it: its face and its text, not the
// bare background of the keypad.
bool drawsKey(NumericKeypadWidget* keypad, const char* key)
{
    // The key is looked up by its text, and REQUIRE ends the test at once if the keypad has no
    // such key.
    QAbstractButton* shown = keypadKey(keypad, QString::fromLatin1(key));
    REQUIRE(shown != nullptr);
    // The keypad is rendered to an image, and the key's rectangle, taken from its geometry, is
    // then scanned pixel by pixel in that image.
    const QImage picture = keypad->grab().toImage();
    const QRect area = shown->geometry();
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(picture.pixel(x, y));
    // A bare background gives one colour, or two with an outline, so an area with only one or two
    // colours counts as not drawn; a key with its face and text gives more.
    return colours.size() > 2;
}

// The page first shown by its page stack, as its menu shows it; each value
// opens a keypad that shows its keys.
template <class Page>
void checkKeypadsDrawn(std::initializer_list<const char*> values)
{
    // Each value button opens a keypad; the keypad is checked for the two keys and then cancelled
    // before the next value, so each pass checks the keypad its own button opened.
    CalibrationPage<Page> f;
    for (const char* value : values) {
        // CAPTURE names the value whose keypad failed in the report.
        CAPTURE(value);
        tapButton(f.button(value));
        NumericKeypadWidget* keypad = shownKeypad();
        REQUIRE(keypad != nullptr);
        CHECK(drawsKey(keypad, "0x31"));
        CHECK(drawsKey(keypad, "0x39"));
        keypadCancel(keypad);
    }
}

}  // namespace

// All five steps run in the same fixture, so each one checks that earlier openings built nothing
// they should not have.
TEST_CASE("calibrations menu: its pages wait unbuilt; each builds when it opens, the others wait on")
{
    ScreenFixture f;
    // All four sensor kinds are marked present before the menu is made.
    for (uint32_t present :
         {DS_FLOW_SENSOR_PRESENT, DS_FILL_FLOW_SENSOR_PRESENT, DS_PRESSURE_SENSOR_PRESENT, DS_TANK_SENSOR_PRESENT})
        f.setItem(present, 1);
    auto* menu = new ConfigMachineCalibrations;
    f.placePage(menu);
    ConfigMachineCalPressure* pressure = menu->pressureMenu();
    ConfigMachineCalTankLevel* tank = menu->tankLevelMenu();
    // Every sub-page that must stay unbuilt until its own step opens it; the zero page is left out
    // because it is built with its menu.
    std::vector<QWidget*> waiting = {menu->flowPage(),
                                     menu->flowPage2(),
                                     menu->speedPage(),
                                     menu->fillFlowPage(),
                                     pressure->spanSettingsPage(),
                                     pressure->spanRunPage(),
                                     tank->emptyPage(),
                                     tank->minimumPage(),
                                     tank->maximumPage(),
                                     tank->shapePage()};
    // The zero page is small and built whole with its menu.
    CHECK(built(pressure->zeroPage()));

    // One opening: the menu whose top page holds the button, the button's name, and the page that
    // tapping it must build.
    struct Step {
        QWidget* menu;  // whose top page holds the button
        const char* button;
        QWidget* page;
    };
    // Only five of the ten waiting pages are opened here; the second flow page, the fill-flow
    // page, the span run page and the empty and maximum tank pages are never opened and must stay
    // unbuilt to the end.
    const Step steps[] = {{menu, "m_flowSensorButton", menu->flowPage()},
                          {menu, "m_speedSensorButton", menu->speedPage()},
                          {pressure, "m_maxPressureButton", pressure->spanSettingsPage()},
                          {tank, "m_tankShapeButton", tank->shapePage()},
                          {tank, "m_minTankLevelButton", tank->minimumPage()}};
    for (const Step& step : steps) {
        CAPTURE(step.button);
        // Before each opening, every page still waiting is unbuilt, which shows that no earlier
        // step built a page it did not open.
        for (const QWidget* page : waiting)
            CHECK_FALSE(built(page));
        // A pressure or tank page sits behind its own sub-menu, so the calibrations menu's
        // matching button is tapped first to reach it.
        if (step.menu != menu)
            tapButton(button(menu, step.menu == pressure ? "m_pressureSensorButton" : "m_tankLevelSensorButton"));
        tapButton(button(step.menu, step.button));
        // Any pop-up the opened page shows is closed before the build is checked.
        dismissPopups();
        CHECK(built(step.page));
        // Each step's page is in the waiting list, so find gives a real position; the page is
        // dropped so later checks no longer expect it to be unbuilt.
        waiting.erase(std::find(waiting.begin(), waiting.end(), step.page));
        // Home on the opened page's bar returns to the calibrations menu, so the next step starts
        // from the top again.
        tapButtonBar(barOwner(step.page), ToolsViewButtonBar::Home);
    }
    // After all five steps, the pages that were never opened are still unbuilt.
    for (const QWidget* page : waiting)
        CHECK_FALSE(built(page));
}

TEST_CASE("calibration pages first shown by their page stack: their keypads open with their keys drawn")
{
    checkKeypadsDrawn<ConfigMachineCalFlowSensor>(
        {"m_calibNumberValue", "m_lowFlowLimitValue", "m_highFlowLimitValue"});
    checkKeypadsDrawn<ConfigMachineCalFillFlowSensor>({"m_calibNumberValue"});
    checkKeypadsDrawn<ConfigMachineCalImplSpeedSensor>({"m_calibNumberValue"});
    checkKeypadsDrawn<ConfigMachineCalPressSensorMaxPressure>({"m_maxPressureValue", "m_refPressureValue"});
}

// The page mode starts at Home, so each subcase can see a move into or out of the calibration
// mode.
TEST_CASE("calibration pages never shown: refreshes build nothing; the procedures keep their effects")
{
    ScreenFixture f;
    f.setItem(DS_PAGE_MODE, PageMode::Home);

    SUBCASE("refreshes of what a page shows wait for its first show")
    {
        // The pages are created but never shown; each refresh below is called on them directly.
        auto minimum = std::make_unique<ConfigMachineCalTankLevelSensorMin>();
        auto maximum = std::make_unique<ConfigMachineCalTankLevelSensorMax>();
        auto shape = std::make_unique<ConfigMachineCalTankLevelSensorShape>();
        auto speed = std::make_unique<ConfigMachineCalImplSpeedSensor>();
        auto run = std::make_unique<ConfigMachineCalPressSensorMaxPressure2>();
        auto flow = std::make_unique<ConfigMachineCalFlowSensor2>();
        minimum->updateTankContentValue();
        maximum->updateTankContentValue();
        shape->updateTankContentValue();
        speed->handle1msUpdateCalValue();
        run->masterValveStatusChanged();
        flow->masterValveStatusChanged(true);
        // After its refresh, each page must still be unbuilt.
        for (const QWidget* page : std::initializer_list<const QWidget*>{minimum.get(), maximum.get(), shape.get(),
                                                                         speed.get(), run.get(), flow.get()}) {
            CAPTURE(page->objectName().toStdString());
            CHECK_FALSE(built(page));
        }
    }
    SUBCASE("the flow calibration by volume starts and is cancelled")
    {
        auto first = std::make_unique<ConfigMachineCalFlowSensor>();
        auto second = std::make_unique<ConfigMachineCalFlowSensor2>();
        QSignalSpy firstNext(first.get(), &ConfigMachineCalFlowSensor::nextPage);
        QSignalSpy secondNext(second.get(), &ConfigMachineCalFlowSensor2::nextPage);
        // Starting on the first page sets the calibration mode and flow state 1, posts one reset
        // and asks once for the next page.
        first->startCalibration();
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == PageMode::Calibration);
        CHECK(datastoreGetUint16(DS_FLOW_CAL_STATE) == 1);
        CHECK(eventsOf(takePostedEvents(), EV_CAL_RESET).size() == 1);
        CHECK(firstNext.count() == 1);

        // The master switch is turned on first so that the cancel can be seen turning it off.
        f.setItem(DS_MASTER_SWITCH, 1);
        second->calibrationCancel();
        CHECK(eventsOf(takePostedEvents(), EV_CAL_RESET).size() == 1);
        CHECK(datastoreGetBool(DS_MASTER_SWITCH) == 0);
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == PageMode::Home);
        CHECK(secondNext.count() == 1);
    }
    SUBCASE("a typed speed calibration number is stored")
    {
        auto speed = std::make_unique<ConfigMachineCalImplSpeedSensor>();
        // The typed number is stored unchanged: 1234 in gives 1234 in the store.
        speed->commitCalibValue(1234);
        CHECK(datastoreGetUint32(DS_SPEED_CAL_NUMBER) == 1234);
    }
    SUBCASE("the pressure span run ends in the core's computation and leaves the calibration mode")
    {
        auto run = std::make_unique<ConfigMachineCalPressSensorMaxPressure2>();
        QSignalSpy next(run.get(), &ConfigMachineCalPressSensorMaxPressure2::nextPage);
        // The calibration mode is set first so that the return to Home can be seen.
        f.setItem(DS_PAGE_MODE, PageMode::Calibration);
        run->calibrationDone();
        // The run ends in exactly one direct call to the core, with argument 0, rather than a
        // posted event.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_PRESSURE_CAL_MAX, 0}});
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == PageMode::Home);
        CHECK(next.count() == 1);
    }
}

// Each case passes the page type along with the help it expects, given as a title and a fragment
// of its text.
TEST_CASE("calibration pages: a help or bar touch reaching a page never shown builds it and works")
{
    ScreenFixture f;
    SUBCASE("maximum pressure")
    {
        checkTouchesBeforeShow<ConfigMachineCalPressSensorMaxPressure>(
            f.page(), {0, "Maximum Pressure", "Enter the maximum allowed pressure limit"});
    }
    SUBCASE("implement speed sensor")
    {
        checkTouchesBeforeShow<ConfigMachineCalImplSpeedSensor>(
            f.page(), {0, "Calibration Number", "Automatic Calibration will determine"});
    }
    SUBCASE("flow sensor")
    {
        checkTouchesBeforeShow<ConfigMachineCalFlowSensor>(f.page(),
                                                           {1, "Low Flow Limit", "Enter the flow sensors low limit"});
    }
}
