// The settings entry with the core running in the process (the diagnostics and
// installer menus below it read the board): the pages that open at once, the
// access code of the installer menu and the maker-service code typed on the
// keypad, home from any depth, a language change, and the entry at 480x272.
#include "configdiagnostics.h"
#include "configmachinecalibrations.h"
#include "configmachinecalpressure.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configoem.h"
#include "configvelmaronly.h"
#include "core_inprocess.h"
#include "core_screen_fixture.h"
#include "cpopupmessage.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "test_translator.h"
#include "toolsviewconfigjobparam.h"
#include "toolsviewconfigmachine.h"
#include "toolsviewconfiguration.h"

#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>

using namespace ToolsViewWidgets;

namespace {

// The console's installer code, nothing accepted since start-up.
constexpr uint32_t kInstallerCode = 6048;

// Core-backed fixture with installer code 6048, no code accepted and a pressure sensor present;
// the entry is built and placed at once.
struct SettingsEntry : CoreScreenFixture {
    SettingsEntry()
    {
        setItem(DS_SETTINGS_PASSWORD, kInstallerCode);
        setItem(DS_LAST_PASSWORD, 0);
        setItem(DS_PRESSURE_SENSOR_PRESENT, 1);
        entry = new ToolsViewConfiguration;
        placePage(entry);
    }
    // Any popups a test leaves open are dismissed before the fixture goes away.
    ~SettingsEntry() { dismissPopups(); }

    QStackedWidget* stack() const { return entry->pageStack(); }
    // Index 0 of the page stack is the entry's own top page with its four buttons.
    QWidget* top() const { return entry->pageStack()->widget(0); }
    QWidget* current() const { return entry->pageStack()->currentWidget(); }
    void touchOem() const { tapButton(button(top(), "m_oemButton")); }
    // "OEM" touched and the code typed on the keypad that must open.
    void enterCode(const char* code) const
    {
        // Requires the keypad to open, so it suits only states where OEM asks for a code; once the
        // installer code has been accepted OEM opens at once and REQUIRE fails.
        touchOem();
        NumericKeypadWidget* keypad = shownKeypad();
        REQUIRE(keypad != nullptr);
        keypadType(keypad, code);
        keypadAccept(keypad);
    }

    ToolsViewConfiguration* entry;
};

// The last accepted code as the store holds it; 0 when none has been accepted.
uint16_t lastPassword()
{
    return datastoreGetUint16(DS_LAST_PASSWORD);
}

}  // namespace

TEST_CASE("settings entry: job parameters, machine and diagnostics open at once; back returns to the entry")
{
    SettingsEntry s;
    CHECK(pathwayText(s.top()) == "Settings");
    // Six stacked pages; the cases below pair each button with the stack index its page lands on.
    CHECK(s.stack()->count() == 6);
    CHECK(button(s.top(), "m_oemButton")->text() == "OEM");
    CHECK(button(s.top(), "m_oemButton")->id() == 3);

    struct Case {
        const char* button;
        const char* text;
        int index;
        QWidget* page;
        const char* pathway;
    };
    const Case cases[] = {
        {"m_jobParamButton", "Job Parameters", 1, s.entry->jobParamPage(), "Settings->Job Parameters"},
        {"m_machineButton", "Machine", 2, s.entry->machineMenu(), "Settings->Machine"},
        {"m_diagnosticsButton", "Diagnostics", 4, s.entry->diagnosticsMenu(), "Settings->Diagnostics"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.button);
        tapButton(checkedMenuButton(s.top(), c.button, c.text, c.index));
        // These three pages open without a code keypad.
        CHECK(shownKeypad() == nullptr);
        REQUIRE(s.current() == c.page);
        CHECK(s.stack()->currentIndex() == c.index);
        CHECK(pathwayText(barOwner(c.page)) == c.pathway);
        tapButtonBar(barOwner(c.page), ToolsViewButtonBar::Back);
        CHECK(s.stack()->currentIndex() == 0);
    }
    // Opening these pages accepts no code.
    CHECK(lastPassword() == 0);
}

TEST_CASE("settings entry: the codes typed after OEM, from a fresh store with code 6048 and nothing accepted")
{
    enum Opens { Nothing, Installer, MakerService };
    struct Case {
        const char* entry;
        Opens opens;
        uint16_t lastPassword;
    };
    // 71584 is 6048 + 65536 and 72851 is 7315 + 65536: only the whole number counts.
    const Case cases[] = {{"6048", Installer, 6048},
                          {"71584", Nothing, 0},
                          {"6047", Nothing, 0},
                          {"7315", MakerService, 0},
                          {"72851", Nothing, 0}};
    // A fresh fixture per case, so a code accepted in one case cannot let OEM open at once in the
    // next.
    for (const Case& c : cases) {
        CAPTURE(c.entry);
        SettingsEntry s;
        s.touchOem();
        NumericKeypadWidget* keypad = shownKeypad();
        REQUIRE(keypad != nullptr);
        CHECK(s.current() == s.top());
        // The keypad shows "Password" among its texts.
        CHECK(popupTexts(keypad).contains("Password"));
        keypadType(keypad, c.entry);
        keypadAccept(keypad);
        CHECK(shownKeypad() == nullptr);
        // A wrong code is ignored without a word.
        CHECK(currentPopup() == nullptr);
        // Only the installer code is stored as the last password; the maker-service code opens its
        // page but leaves 0.
        CHECK(lastPassword() == c.lastPassword);
        switch (c.opens) {
        case Nothing:
            CHECK(s.current() == s.top());
            break;
        case Installer:
            CHECK(s.current() == s.entry->installerMenu());
            CHECK(pathwayText(barOwner(s.current())) == "Settings->OEM");
            break;
        case MakerService:
            CHECK(s.current() == s.entry->makerServicePage());
            CHECK(pathwayText(s.current()) == "Settings->Velmar Only menu");
            break;
        }
        if (c.opens != Nothing)
            tapButtonBar(barOwner(s.current()), ToolsViewButtonBar::Back);
        REQUIRE(s.current() == s.top());

        // The next OEM: at once once the installer code was accepted, else the keypad again.
        s.touchOem();
        // After the installer code OEM opens the installer menu at once; after anything else, the
        // maker-service code included, it asks again, and cancelling keeps the stored value.
        if (c.opens == Installer) {
            CHECK(shownKeypad() == nullptr);
            CHECK(s.current() == s.entry->installerMenu());
        } else {
            CHECK(shownKeypad() != nullptr);
            CHECK(s.current() == s.top());
            keypadCancel(shownKeypad());
            CHECK(s.current() == s.top());
            CHECK(lastPassword() == c.lastPassword);
        }
    }
}

TEST_CASE("settings entry: code 0 with nothing accepted opens at once; a code changed in the store is asked again")
{
    // With code 0 and nothing accepted, OEM shows no keypad.
    SUBCASE("code 0, nothing accepted since start-up")
    {
        SettingsEntry s;
        s.setItem(DS_SETTINGS_PASSWORD, 0);
        s.touchOem();
        CHECK(shownKeypad() == nullptr);
        CHECK(s.current() == s.entry->installerMenu());
    }
    SUBCASE("code accepted, then changed")
    {
        SettingsEntry s;
        s.enterCode("6048");
        REQUIRE(s.current() == s.entry->installerMenu());
        tapButtonBar(barOwner(s.current()), ToolsViewButtonBar::Back);
        // Changing the store's code after acceptance: the remembered 6048 no longer matches, so
        // OEM asks again.
        s.setItem(DS_SETTINGS_PASSWORD, 1234);
        // The code accepted before no longer opens it; the new one does.
        s.enterCode("6048");
        CHECK(s.current() == s.top());
        // 6048 is now refused, yet the store still holds it from the earlier acceptance.
        CHECK(lastPassword() == 6048);
        s.enterCode("1234");
        CHECK(s.current() == s.entry->installerMenu());
        CHECK(lastPassword() == 1234);
    }
    SUBCASE("the installer code is the maker-service code")
    {
        SettingsEntry s;
        // When both codes are 7315 the installer menu wins, and 7315 is recorded.
        s.setItem(DS_SETTINGS_PASSWORD, 7315);
        s.enterCode("7315");
        CHECK(s.current() == s.entry->installerMenu());
        CHECK(lastPassword() == 7315);
    }
}

TEST_CASE("settings entry: home from any depth leaves every menu on the way on its top page, each passing it on once")
{
    SettingsEntry s;
    // One spy per level counts how often each menu passes Home on.
    QSignalSpy entryHome(s.entry, &ToolsViewConfiguration::ShowHomeView);
    ToolsViewConfigMachine* machine = s.entry->machineMenu();
    ConfigMachineCalibrations* calibrations = machine->calibrationsMenu();
    ConfigMachineCalPressure* pressure = calibrations->pressureMenu();
    QSignalSpy machineHome(machine, &ToolsViewConfigMachine::ShowHomeView);
    QSignalSpy calibrationsHome(calibrations, &ConfigMachineCalibrations::ShowHomeView);
    QSignalSpy pressureHome(pressure, &ConfigMachineCalPressure::ShowHomeView);

    // The span run page, four levels below the entry, reached by touch.
    tapButton(button(s.top(), "m_machineButton"));
    tapButton(button(machine->pageStack()->widget(0), "m_calibrationsButton"));
    tapButton(button(calibrations->pageStack()->widget(0), "m_pressureSensorButton"));
    tapButton(button(pressure->pageStack()->widget(0), "m_maxPressureButton"));
    tapButton(button(pressure->spanSettingsPage(), "m_calibrateButton"));
    // Any popup raised on the way is dismissed before the span run page is checked.
    dismissPopups();
    REQUIRE(pressure->pageStack()->currentWidget() == pressure->spanRunPage());
    // The whole chain lives inside the machine menu, which is the entry's current page.
    REQUIRE(s.current() == machine);

    // A single Home touch at the deepest page takes every menu on the way back to index 0, and
    // each emits ShowHomeView exactly once.
    tapButtonBar(pressure->spanRunPage(), ToolsViewButtonBar::Home);
    CHECK(pressure->pageStack()->currentIndex() == 0);
    CHECK(calibrations->pageStack()->currentIndex() == 0);
    CHECK(machine->pageStack()->currentIndex() == 0);
    CHECK(s.stack()->currentIndex() == 0);
    CHECK(pressureHome.count() == 1);
    CHECK(calibrationsHome.count() == 1);
    CHECK(machineHome.count() == 1);
    CHECK(entryHome.count() == 1);

    // The other pages of the entry, and pages one menu down.
    struct Case {
        const char* name;
        std::function<QWidget*()> open;  // opens the page, returns the one whose home is touched
    };
    const Case cases[] = {
        {"job parameters",
         [&] {
             tapButton(button(s.top(), "m_jobParamButton"));
             return s.entry->jobParamPage();
         }},
        {"installer page",
         [&] {
             // No code has been accepted yet in this test, so the keypad appears and enterCode can
             // type the installer code.
             s.enterCode("6048");
             tapButton(button(s.entry->installerMenu(), "m_btnSensorPresence"));
             return s.entry->installerMenu()->pageStack()->currentWidget();
         }},
        {"diagnostics menu",
         [&] {
             tapButton(button(s.top(), "m_diagnosticsButton"));
             // barOwner gives the widget whose button bar is touched for the diagnostics menu.
             return barOwner(s.entry->diagnosticsMenu());
         }},
        {"maker-service page",
         [&] {
             // Clears the installer code accepted in the earlier case; otherwise OEM would open
             // the installer menu without a keypad and enterCode would fail.
             s.setItem(DS_LAST_PASSWORD, 0);
             s.enterCode("7315");
             return s.entry->makerServicePage();
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Cleared for each case, so each Home must add exactly one emission.
        entryHome.clear();
        QWidget* page = c.open();
        REQUIRE(s.current() != s.top());
        tapButtonBar(page, ToolsViewButtonBar::Home);
        CHECK(s.stack()->currentIndex() == 0);
        CHECK(entryHome.count() == 1);
    }
    // Home from the installer's sub page also took the installer menu back to its top.
    CHECK(s.entry->installerMenu()->pageStack()->currentIndex() == 0);

    // The entry's own home.
    entryHome.clear();
    // Home on the entry's own top page still emits once and leaves the stack at 0.
    tapButtonBar(s.top(), ToolsViewButtonBar::Home);
    CHECK(entryHome.count() == 1);
    CHECK(s.stack()->currentIndex() == 0);
}

namespace { }  // namespace

TEST_CASE("settings entry: a language change sets the pathway and the four buttons again")
{
    SettingsEntry s;
    const char* const buttons[][2] = {{"m_jobParamButton", "Job Parameters"},
                                      {"m_machineButton", "Machine"},
                                      {"m_oemButton", "OEM"},
                                      {"m_diagnosticsButton", "Diagnostics"}};
    // MarkingTranslator wraps each text in the entry's context in guillemets, showing which texts
    // are set again on the change.
    MarkingTranslator language("ToolsViewWidgets::ToolsViewConfiguration");
    QCoreApplication::installTranslator(&language);
    pumpEvents();
    CHECK(pathwayText(s.top()) == guillemets("Settings"));
    for (const auto& b : buttons)
        CHECK(button(s.top(), b[0])->text() == guillemets(b[1]));
    // After removal the plain English texts come back.
    QCoreApplication::removeTranslator(&language);
    pumpEvents();
    CHECK(pathwayText(s.top()) == "Settings");
    for (const auto& b : buttons)
        CHECK(button(s.top(), b[0])->text() == b[1]);
}

TEST_CASE("settings entry at 480x272, and with the code keypad open")
{
    SettingsEntry s;
    CHECK_SCREEN(s.screen(), "settings_entry");
    s.touchOem();
    REQUIRE(shownKeypad() != nullptr);
    // Screenshot with the code keypad over the entry; the keypad is then cancelled so no popup is
    // left.
    CHECK_SCREEN(s.screen(), "settings_entry_code_keypad");
    keypadCancel(shownKeypad());
}
