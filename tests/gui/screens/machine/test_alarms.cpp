// The alarm settings page over the real datastore and dispatcher.
#include "configmachinealarms.h"
#include "eventids.h"
#include "pagevalues.h"
#include "settingpage_drive.h"
#include "unitquantities.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "units.h"

using ToolsViewWidgets::ConfigMachineAlarms;

namespace {

// Seeds the datastore with the state each alarm test starts from: NH3 mode off, a full tank of
// fullTank, minimum content 0, cross check 10 percent and the section alarm on. The full tank is
// the upper limit of the minimum-content keypad. With 3000, 3001 is the first refused value; with
// 0, only 0 is accepted.
void setAlarms(ScreenFixture& f, uint32_t fullTank)
{
    f.setItem(DS_NH3_MODE, 0);
    f.setItem(DS_TANK_MAX_CONTENT, fullTank);
    f.setItem(DS_ALARM_MIN_TANK_CONTENT, 0);
    f.setItem(DS_CROSS_CHECK_PERCENT, 10);
    f.setItem(DS_SECTION_ALARM_ENABLED, 1);
}

// Finds the page's button by object name. A name the page lacks gives null, and the callers'
// ->text() would then dereference it.
KestromPushButton* button(ConfigMachineAlarms* page, const char* name)
{
    return page->findChild<KestromPushButton*>(name);
}

}  // namespace

// Both unit systems run in turn, each on a fresh fixture, and CAPTURE names the one a failure came
// from. Only the unit suffix of the minimum content differs between the two runs.
TEST_CASE("alarm page: rows and screenshots in metric and imperial")
{
    for (uint32_t system : {UNIT_SYSTEM_METRIC, UNIT_SYSTEM_IMPERIAL}) {
        CAPTURE(system);
        ScreenFixture f(system);
        setAlarms(f, 3000);
        auto* page = showSettingPage<ConfigMachineAlarms>(f);
        CHECK(pathwayText(page) == "Settings->Machine->Alarms");
        CHECK(button(page, "m_crossCheckValue")->text() == "10%");
        CHECK(button(page, "m_sectionAlarmValue")->text() == "Enabled");
        CHECK(button(page, "m_minTankContentValue")->text() == (system == UNIT_SYSTEM_METRIC ? "0 l" : "0 gal"));
        CHECK_SCREEN(f.screen(), system == UNIT_SYSTEM_METRIC ? "alarms_metric" : "alarms_imperial");
    }
}

TEST_CASE("alarm page: cross check, minimum content and section alarm")
{
    ScreenFixture f;
    setAlarms(f, 3000);
    auto* page = showSettingPage<ConfigMachineAlarms>(f);

    tapButton(button(page, "m_crossCheckValue"));
    CHECK(keypadTitled(shownKeypad(), "Flow/Pressure Cross Check (%)"));
    keypadType(shownKeypad(), "12.7");
    keypadAccept(shownKeypad());
    // The typed 12.7 reaches the dispatcher as 12 and the button shows 12%, so the fraction is
    // dropped rather than rounded up.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_CROSS_CHECK, 12}});
    CHECK(button(page, "m_crossCheckValue")->text() == "12%");

    tapButton(button(page, "m_minTankContentValue"));
    CHECK(keypadTitled(shownKeypad(), "Minimum Tank Content (l)"));
    CHECK_SCREEN(f.screen(), "alarms_min_content_keypad");
    // 3001 is one above the full tank of 3000 from setAlarms, so the keypad shows the
    // invalid-value message and sends nothing.
    CHECK(typeRefused(shownKeypad(), "3001").join(" ").contains("Invalid value!"));
    keypadType(shownKeypad(), "250");
    keypadAccept(shownKeypad());
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_MIN_TANK_CONTENT, 250}});
    // The accepted value is both posted to the dispatcher and written to the datastore item.
    CHECK(datastoreGetUint16(DS_ALARM_MIN_TANK_CONTENT) == 250);
    CHECK(button(page, "m_minTankContentValue")->text() == "250 l");

    // Records datastore writes from here on. The section alarm is written straight to the store,
    // and no dispatcher call goes with it.
    StoreWriteRecorder writes;
    tapButton(button(page, "m_sectionAlarmValue"));
    // The grid option index matches the stored value: option 1, enabled, is highlighted now, and
    // choosing 0 writes 0 and shows Disabled.
    CHECK(gridOption(shownButtonGrid(), 1)->property("hasHighlightedBorder").toBool());
    CHECK_SCREEN(f.screen(), "alarms_section_grid");
    chooseGridOption(shownButtonGrid(), 0);
    CHECK(StoreWriteRecorder::take(DS_SECTION_ALARM_ENABLED) == std::vector<uint32_t>{0});
    CHECK(takeProcessCalls().empty());
    CHECK(button(page, "m_sectionAlarmValue")->text() == "Disabled");
}

TEST_CASE("alarm page: an empty full tank allows only 0")
{
    ScreenFixture f;
    setAlarms(f, 0);
    auto* page = showSettingPage<ConfigMachineAlarms>(f);
    tapButton(button(page, "m_minTankContentValue"));
    // With a full tank of 0 the range is 0 through 0, so even 1 is refused while 0 is accepted and
    // sent.
    CHECK(typeRefused(shownKeypad(), "1").contains("Invalid value!"));
    keypadType(shownKeypad(), "0");
    keypadAccept(shownKeypad());
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_MIN_TANK_CONTENT, 0}});
}

TEST_CASE("alarm page: help texts, and NH3 mode on the next show")
{
    ScreenFixture f;
    setAlarms(f, 3000);
    auto* page = showSettingPage<ConfigMachineAlarms>(f);
    // The range in help 0 is built from the full tank of 3000, shown with locale grouping.
    checkHelps(page,
               {
                   {0, "Minimum Tank Content", "Range is 0 through 3,000 liter."},
                   {1, "Flow/Pressure Cross Check", "both flow and liquid pressure sensors are installed."},
                   {2, "Section Output Low", "yet no load is sensed from that section."},
               },
               3);

    // In NH3 mode the item and its limit are read through the mass quantity.
    page->hide();
    f.setItem(DS_NH3_MODE, 1);
    f.setItem(DS_ALARM_MIN_TANK_CONTENT, 400);
    // The page is hidden, the store changed, then the page shown again, so it rereads its items on
    // show. pumpEvents lets that refresh run before the check.
    page->show();
    pumpEvents();
    // The expected text is derived through the same display conversion from the stored 400, so the
    // check does not hard-code the mass factor, while the suffix stays l.
    const double mass = PageValues::displayFromBase(UQ_TANK_CONTENT_MASS, 400);
    CHECK(button(page, "m_minTankContentValue")->text() == QStringLiteral("%L1 l").arg(mass, 0, 'f', 0));
    enterValue(button(page, "m_minTankContentValue"), "100");
    CHECK(takeProcessCalls() ==
          std::vector<PostedEvent>{{EV_SET_MIN_TANK_CONTENT,
                                    static_cast<uint32_t>(PageValues::baseFromTyped(UQ_TANK_CONTENT_MASS, 100.0))}});
}
