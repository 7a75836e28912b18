// The maker-service page over the real datastore: the switch count with its
// keypad limits, the 13-section flag that needs nine switches, the switch
// rows, the fixed English texts and the event that rewrites the core's
// section-switch file.
#include "configvelmaronly.h"
#include "eventids.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"

#include <QLocale>
#include <QSignalSpy>

using ToolsViewWidgets::ConfigVelmarOnly;

namespace {

// Seeds both flags off and nine switches with the 13-section flag on, then places the page. Events
// posted so far are dropped, so each test sees only the events its own steps post.
struct Maker : ScreenFixture {
    Maker()
    {
        setItem(DS_FLOW_PRINTOUT_ENABLED, 0);
        setItem(DS_CAN_FLOW_MESSAGES_ENABLED, 0);
        setItem(DS_PHYS_SECTION_SWITCHES, 9);
        setItem(DS_HW_13_SECTIONS, 1);
        makerPage = new ConfigVelmarOnly(page());
        placePage(makerPage);
        takePostedEvents();
    }
    // The row's value button, the one a tap toggles or opens the keypad on.
    KestromPushButton* value(int row) const { return valueButton(makerPage, row); }
    // Tapping the switches value opens the keypad; the count is typed and accepted. REQUIRE stops
    // the test if no keypad appears.
    void enterSwitches(const char* typed)
    {
        tapButton(value(ConfigVelmarOnly::SwitchesRow));
        REQUIRE(shownKeypad() != nullptr);
        keypadType(shownKeypad(), typed);
        keypadAccept(shownKeypad());
    }

    ConfigVelmarOnly* makerPage;
};

}  // namespace

TEST_CASE("maker-service page: fixed English texts, values and the screenshot")
{
    Maker f;
    CHECK(pathwayText(f.makerPage) == "Settings->Velmar Only menu");
    const char* const labels[] = {"Comport printout", "CAN message emit", "Physical sec. switches",
                                  "HW support 13 sections"};
    // These follow the fixture: printout and CAN off read No, the count reads 9, and the flag at 1
    // reads Yes.
    const char* const values[] = {"No", "No", "9", "Yes"};
    for (int row = 0; row < ConfigVelmarOnly::RowCount; ++row) {
        CAPTURE(row);
        CHECK(labelButton(f.makerPage, row)->text() == labels[row]);
        CHECK(f.value(row)->text() == values[row]);
    }
    // Enabled because the fixture has nine switches.
    CHECK(f.value(ConfigVelmarOnly::ThirteenSectionsRow)->isEnabled());
    CHECK_SCREEN(f.screen(), "velmaronly");

    // Never translated: a language change leaves the English texts and reads the values again.
    f.setItem(DS_FLOW_PRINTOUT_ENABLED, 1);
    // A German default locale, yet the label below stays English. Printout was set to 1 just
    // before, so Yes shows the values were read again.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(f.makerPage, &change);
    CHECK(labelButton(f.makerPage, 0)->text() == "Comport printout");
    CHECK(f.value(ConfigVelmarOnly::PrintoutRow)->text() == "Yes");
    // Run after the German default above, so later tests don't inherit it.
    pinLocaleAndTimeZone();
}

TEST_CASE("maker-service page: the number of physical switches and the 13-section flag")
{
    struct Case {
        const char* typed;
        uint32_t switches;
        uint32_t thirteen;  // flag afterwards, from 1 before
        bool enabled;       // the 13-section button
    };
    // Each case starts from nine switches with the flag at 1. Any other count clears the flag and
    // disables its button, while 9 keeps both. 3 is the lowest count the keypad takes.
    const Case cases[] = {
        {"8", 8, 0, false},
        {"3", 3, 0, false},
        {"9", 9, 1, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        // A fresh fixture per case, so each starts from nine switches and the flag at 1.
        Maker f;
        f.enterSwitches(c.typed);
        CHECK(datastoreGetUint8(DS_PHYS_SECTION_SWITCHES) == c.switches);
        CHECK(datastoreGetBool(DS_HW_13_SECTIONS) == c.thirteen);
        CHECK(f.value(ConfigVelmarOnly::SwitchesRow)->text() == QString::number(c.switches));
        CHECK(f.value(ConfigVelmarOnly::ThirteenSectionsRow)->text() == (c.thirteen ? "Yes" : "No"));
        CHECK(f.value(ConfigVelmarOnly::ThirteenSectionsRow)->isEnabled() == c.enabled);
        // The event is posted even when 9 is entered again and nothing changes.
        CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_PHYS_SWITCHES_CHANGED, 0}});
    }
}

TEST_CASE("maker-service page: the keypad refuses fewer than 3 and more than 9 switches")
{
    Maker f;
    tapButton(f.value(ConfigVelmarOnly::SwitchesRow));
    REQUIRE(shownKeypad() != nullptr);
    CHECK(keypadTitled(shownKeypad(), "Physical section switches"));
    CHECK_SCREEN(f.screen(), "velmaronly_keypad");
    // 10 and 2 lie just outside the 3 to 9 range. Each is refused with a message and leaves the
    // count at 9 with no event posted.
    for (const char* typed : {"10", "2"}) {
        CAPTURE(typed);
        CHECK(typeRefused(shownKeypad(), typed).join(" ").contains("Invalid value!"));
    }
    CHECK(datastoreGetUint8(DS_PHYS_SECTION_SWITCHES) == 9);
    CHECK(takePostedEvents().empty());
}

TEST_CASE("maker-service page: switch rows toggle; only the 13-section flag tells the core")
{
    struct Case {
        int row;
        uint32_t item;
        std::vector<PostedEvent> posted;
    };
    // The printout and CAN toggles post nothing; the 13-section toggle posts the switch-change
    // event.
    const Case cases[] = {
        {ConfigVelmarOnly::PrintoutRow, DS_FLOW_PRINTOUT_ENABLED, {}},
        {ConfigVelmarOnly::CanMessageRow, DS_CAN_FLOW_MESSAGES_ENABLED, {}},
        {ConfigVelmarOnly::ThirteenSectionsRow, DS_HW_13_SECTIONS, {{EV_PHYS_SWITCHES_CHANGED, 0}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.row);
        Maker f;
        // Read before the tap, so each row is checked from what the fixture set: off for printout
        // and CAN, on for 13 sections.
        const bool before = datastoreGetBool(c.item);
        tapButton(f.value(c.row));
        CHECK(datastoreGetBool(c.item) == !before);
        CHECK(f.value(c.row)->text() == (before ? "No" : "Yes"));
        CHECK(takePostedEvents() == c.posted);
        tapButton(f.value(c.row));
        CHECK(datastoreGetBool(c.item) == before);
        takePostedEvents();
    }
    // Any other row changes nothing.
    Maker f;
    // Called directly on the switches row, it stores nothing and posts nothing.
    f.makerPage->togglePresenceState(ConfigVelmarOnly::SwitchesRow);
    CHECK(datastoreGetUint8(DS_PHYS_SECTION_SWITCHES) == 9);
    CHECK(takePostedEvents().empty());
}

TEST_CASE("maker-service page: help titles differ from the labels; next ignored")
{
    Maker f;
    // Row 0's title matches its label; rows 1 to 3 use wording different from the labels checked
    // in the first test.
    checkHelps(
        f.makerPage,
        {
            {0, "Comport printout", "regulation and flow specific information is send out on the console comport."},
            {1, "CAN flow message emit", "the Quorin will emit flow specific CAN messages."},
            {2, "No of physical switches", "the number of physical section switches mounted on the HW."},
            {3, "HW supports 13 sections", "'Fill flow input/output' or 'Tank level input'."},
        });

    // The spy exists before the press, so any nextPage the press emits is counted.
    QSignalSpy next(f.makerPage, &ConfigVelmarOnly::nextPage);
    checkPressIgnored(f.makerPage, ToolsViewWidgets::ToolsViewButtonBar::Next);
    CHECK(next.empty());
}
