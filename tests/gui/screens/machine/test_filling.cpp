// Filling page 1 on the real datastore, its commands seen at the dispatcher.
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "processvalidate.h"
#include "qtelidedlabel.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "settingpagekit.h"
#include "toolsviewconfigfilling.h"

#include <doctest/doctest.h>

using ToolsViewWidgets::ToolsViewButtonBar;
using ToolsViewWidgets::ToolsViewConfigFilling;

namespace {

// Seeds the datastore before building the page, so the page reads these values when placed: full
// tank 3000, content 1200, a kept fertilizer density of 1320, a water factor of 1000 and target
// rate 1500. takeProcessCalls then drops what showing the page sent, so each check sees only the
// calls its own taps cause.
struct FillingPage : ScreenFixture {
    explicit FillingPage(bool menuInstance = true, uint32_t system = UNIT_SYSTEM_METRIC, bool tankSensor = false,
                         bool fillFlowSensor = false)
        : ScreenFixture(system)
    {
        setItem(DS_TANK_SENSOR_PRESENT, tankSensor);
        setItem(DS_FILL_FLOW_SENSOR_PRESENT, fillFlowSensor);
        setItem(DS_TANK_MAX_CONTENT, 3000);
        setItem(DS_ACTUAL_CONTENT, 1200);
        setItem(DS_DENSITY_CORRECTION, 1320);
        setItem(DS_DENSITY_FACTOR, 1000);
        setItem(DS_TARGET_RATE, 1500);
        page = new ToolsViewConfigFilling(nullptr, menuInstance);
        placePage(page);
        takeProcessCalls();
    }
    KestromPushButton* button(const char* name) const
    {
        return page->findChild<KestromPushButton*>(QString::fromLatin1(name));
    }
    // Full Tank is matched by its text, skipping any button whose transparent property is true, so
    // a transparent button with the same caption is never returned. Returns null when nothing
    // matches.
    KestromPushButton* fullTankButton() const
    {
        for (KestromPushButton* b : page->findChildren<KestromPushButton*>())
            if (b->text() == "Full Tank" && !b->property("transparent").toBool())
                return b;
        return nullptr;
    }
    ToolsViewConfigFilling* page;
};

}  // namespace

TEST_CASE("filling page: the sensors decide Full Tank, the content entry and the way to automatic filling")
{
    struct Case {
        const char* name;
        bool tankSensor;
        bool fillFlowSensor;
        bool fullTank;
        bool contentEditable;
        bool next;
    };
    // Full Tank and its row label show only with neither sensor. The content can be typed unless
    // the tank sensor is present. Next, the way on to automatic filling, shows as soon as either
    // sensor is there.
    const Case cases[] = {
        {"neither", false, false, true, true, false},
        {"fill-flow only", false, true, false, true, true},
        {"tank sensor", true, false, false, false, true},
        {"both", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        FillingPage f(true, UNIT_SYSTEM_METRIC, c.tankSensor, c.fillFlowSensor);
        REQUIRE(f.fullTankButton() != nullptr);
        CHECK(f.fullTankButton()->isVisible() == c.fullTank);
        CHECK(labelButton(f.page, 1)->isVisible() == c.fullTank);
        CHECK(f.button("m_tankContentValue")->isEnabled() == c.contentEditable);
        CHECK(buttonBarButton(f.page, ToolsViewButtonBar::Next)->isVisible() == c.next);
        CHECK(buttonBarButton(f.page, ToolsViewButtonBar::Back)->isVisible());
    }
}

TEST_CASE("filling page: pathways, and home only in the settings menu")
{
    for (bool menu : {true, false}) {
        CAPTURE(menu);
        FillingPage f(menu);
        CHECK(f.page->kit()->pathwayLabel()->text() ==
              (menu ? "Settings->Machine->Filling (1)" : "Operation->Filling (1)"));
        CHECK(buttonBarButton(f.page, ToolsViewButtonBar::Home)->isVisible() == menu);
    }
}

TEST_CASE("filling page: tank content by hand and reloaded to the full tank")
{
    FillingPage f;
    CHECK(f.button("m_tankContentValue")->text() == "1,200 l");

    tapButton(f.fullTankButton());
    // Full Tank sends the full tank, 3000, as the new content, and the store holds it afterwards.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_TANK_CONTENT, 3000}});
    CHECK(datastoreGetUint16(DS_ACTUAL_CONTENT) == 3000);

    tapButton(f.button("m_tankContentValue"));
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    CHECK(keypad->findChild<QLabel*>()->text() == "Actual Content (l)");
    keypadType(keypad, "0");
    keypadAccept(keypad);
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_TANK_CONTENT, 0}});
    CHECK(f.button("m_tankContentValue")->text() == "0 l");

    // doctest reruns the whole case up to each subcase, so each one starts after the content was
    // set to 0 above.
    SUBCASE("more than the full tank is refused")
    {
        tapButton(f.button("m_tankContentValue"));
        // 3001 is one above the full tank, so the keypad refuses it and nothing reaches the
        // dispatcher.
        CHECK(typeRefused(shownKeypad(), "3001").join(" ").contains("Invalid value!"));
        CHECK(takeProcessCalls().empty());
    }
    SUBCASE("US gallons: typed gallons are stored as litres")
    {
        // The unit table is switched while the page is shown, and the keypad title reads gal when
        // it opens. 100 gallons, about 378.5 litres, are sent as 379.
        REQUIRE(unitTableStart(UNIT_SYSTEM_US));
        tapButton(f.button("m_tankContentValue"));
        keypad = shownKeypad();
        CHECK(keypad->findChild<QLabel*>()->text() == "Actual Content (gal)");
        keypadType(keypad, "100");
        keypadAccept(keypad);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_TANK_CONTENT, 379}});
    }
}

TEST_CASE("filling page: density type and factor")
{
    FillingPage f;
    // Going by the subcases, type 1 is fertilizer and option 0 is water. It is set before the grid
    // opens.
    f.setItem(DS_DENSITY_TYPE, 1);
    tapButton(f.button("m_densityTypeSelection"));
    SUBCASE("water: density 1000, trace Off, the factor cannot be opened")
    {
        chooseGridOption(shownButtonGrid(), 0);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_DENSITY, 1000}});
        CHECK(takeDebugText() == "Density Corr = Off\r\n");
        CHECK(f.button("m_densityTypeSelection")->text() == "Water");
        KestromPushButton* factor = f.button("m_densityFactorValue");
        CHECK_FALSE(factor->isEnabled());
        // Calling the edit slot directly still opens no keypad, so the water guard sits inside the
        // method and not only in the disabled button.
        f.page->editDensityFactor();
        CHECK(shownKeypad() == nullptr);
    }
    SUBCASE("fertilizer outside NH3 mode: the kept density, trace On")
    {
        chooseGridOption(shownButtonGrid(), 1);
        // Choosing fertilizer sends the kept density correction 1320, not the current factor 1000,
        // and the factor button shows it as 1.320.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_DENSITY, 1320}});
        CHECK(takeDebugText() == "Density Corr = On\r\n");
        CHECK(f.button("m_densityFactorValue")->isEnabled());
        CHECK(f.button("m_densityFactorValue")->text() == "1.320");
    }
    SUBCASE("fertilizer in NH3 mode sends no density")
    {
        f.setItem(DS_NH3_MODE, 1);
        chooseGridOption(shownButtonGrid(), 1);
        // In NH3 mode the choice sends no density to the dispatcher, yet the trace still reports
        // the correction on.
        CHECK(takeProcessCalls().empty());
        CHECK(takeDebugText() == "Density Corr = On\r\n");
    }
}

TEST_CASE("filling page: a fertilizer's density factor is sent, kept and the rate recomputed")
{
    struct Case {
        const char* typed;
        bool fertilizer;
        uint32_t stored;
        uint16_t kept;
    };
    // stored is what is sent and lands in the factor item; kept is the density correction
    // afterwards. A fertilizer's factor is also kept there, while a non-fertilizer leaves the
    // fixture's 1320.
    const Case cases[] = {
        {"1.25", true, 1250, 1250},
        // Exactly as typed: not 1000, water.
        {"1.001", true, 1001, 1001},
        {"1.15", false, 1150, 1320},
    };
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        FillingPage f;
        // The density type is written after the page was built; the retranslate call below makes
        // the page reread it, which decides whether the factor button is enabled.
        f.setItem(DS_DENSITY_TYPE, c.fertilizer);
        // The factor button is open only for a fertilizer; the commit itself is tested for both.
        f.page->retranslate();
        if (c.fertilizer) {
            tapButton(f.button("m_densityFactorValue"));
            NumericKeypadWidget* keypad = shownKeypad();
            REQUIRE(keypad != nullptr);
            CHECK(keypad->findChild<QLabel*>()->text() == "Density Factor");
            keypadType(keypad, c.typed);
            keypadAccept(keypad);
        } else {
            // The button is disabled for a non-fertilizer, so the commit slot is called with the
            // parsed number instead.
            f.page->commitDensityFactor(QString::fromLatin1(c.typed).toDouble());
        }
        // Each commit sends the new density, then the unchanged target rate 1500 again so the rate
        // is recomputed.
        CHECK(takeProcessCalls() ==
              std::vector<PostedEvent>{{EV_SET_DENSITY, c.stored}, {EV_TARGET_RATE_CHANGED, 1500}});
        CHECK(datastoreGetUint16(DS_DENSITY_FACTOR) == c.stored);
        CHECK(datastoreGetUint16(DS_DENSITY_CORRECTION) == c.kept);
    }
}

TEST_CASE("filling page: the density factor's keypad takes what a restart keeps in the sprayer's mode")
{
    struct Case {
        bool nh3;
        const char* typed;
        bool accepted;
        uint16_t stored;
    };
    // Outside NH3 mode the factor must lie in 0.8 through 2, and in NH3 mode in 0.3 through 1.1. A
    // refused entry leaves the fixture's 1000 in the store.
    const Case cases[] = {
        {false, "0.8", true, 800},     {false, "2", true, 2000},   {false, "0.799", false, 1000},
        {false, "2.001", false, 1000}, {true, "0.3", true, 300},   {true, "1.1", true, 1100},
        {true, "0.299", false, 1000},  {true, "1.5", false, 1000}, {true, "2", false, 1000},
    };
    for (const Case& c : cases) {
        CAPTURE(c.nh3);
        CAPTURE(c.typed);
        FillingPage f;
        f.setItem(DS_NH3_MODE, c.nh3);
        f.setItem(DS_DENSITY_TYPE, 1);
        f.page->retranslate();
        tapButton(f.button("m_densityFactorValue"));
        NumericKeypadWidget* keypad = shownKeypad();
        REQUIRE(keypad != nullptr);
        keypadType(keypad, c.typed);
        keypadAccept(keypad);
        if (!c.accepted) {
            // A refused factor opens a popup naming the range for the mode, which is closed with
            // OK before the store is checked.
            REQUIRE(currentPopup() != nullptr);
            CHECK(popupTexts(currentPopup())
                      .join("|")
                      .contains(c.nh3 ? "Value must be between 0.3 and 1.1 ." : "Value must be between 0.8 and 2 ."));
            tapPopupButton(currentPopup(), "OK");
        }
        CHECK(datastoreGetUint16(DS_DENSITY_FACTOR) == c.stored);
        // ValidateData(0) runs as at a restart; the stored factor, accepted or left at 1000, must
        // come through it unchanged.
        ValidateData(0);
        CHECK(datastoreGetUint16(DS_DENSITY_FACTOR) == c.stored);
    }
}

TEST_CASE("filling page: help texts fill in the range and the unit")
{
    FillingPage f;
    // The help ranges come from the full tank of 3000 and, for the density factor, from the
    // current mode.
    checkHelps(f.page,
               {
                   {0, "Actual Content", "Range is 0 through 3,000 liter."},
                   {3, "Density Factor", "Range is 0.800 through 2.000 kg/l."},
               },
               9);
    CHECK(currentPopup() == nullptr);
    // NH3 mode is set after the page was built and the density help changes at once, so its range
    // is read when the help opens.
    f.setItem(DS_NH3_MODE, 1);
    checkHelps(f.page, {{3, "Density Factor", "Range is 0.300 through 1.100 kg/l."}}, 9);
}

TEST_CASE("filling page: screenshots")
{
    SUBCASE("menu instance, metric")
    {
        FillingPage f(true);
        CHECK_SCREEN(f.screen(), "filling1_menu_metric");
    }
    SUBCASE("working-screen instance, US, fill-flow sensor")
    {
        FillingPage f(false, UNIT_SYSTEM_US, false, true);
        CHECK_SCREEN(f.screen(), "filling1_working_us");
    }
    SUBCASE("density grid open")
    {
        FillingPage f(true);
        tapButton(f.button("m_densityTypeSelection"));
        CHECK_SCREEN(f.screen(), "filling1_density_grid");
    }
    SUBCASE("content keypad open, US")
    {
        FillingPage f(false, UNIT_SYSTEM_US);
        tapButton(f.button("m_tankContentValue"));
        CHECK_SCREEN(f.screen(), "filling1_keypad_us");
    }
}
