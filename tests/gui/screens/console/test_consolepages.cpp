// The console menu and its pages over the real datastore: the menu's
// navigation, the screenshot and key-beep switches, the culture page's units,
// clock and date order (the clock on the stand-in's offset, the clock commands
// in the runner's log), the about text and its file on the stick.
#include "clock.h"
#include "cmdrunner.h"
#include "console_drive.h"
#include "core_inprocess.h"
#include "core_screen_fixture.h"
#include "cpopupmessage.h"
#include "greyfellcommon.h"
#include "hwrevision.h"
#include "nozinfo.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "test_capture.h"
#include "toolsviewconsole.h"
#include "toolsviewconsoleabout.h"
#include "toolsviewconsoleculture.h"
#include "toolsviewconsoledisplay.h"
#include "toolsviewconsoledisplay2.h"
#include "toolsviewconsolesound.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QStackedWidget>

using namespace ToolsViewWidgets;

namespace {

// Every item a console page reads is stored here before the menu is built, because the pages read
// items when they are constructed. Without the part-number flag the unit grid has no turf option.
// Key beep starts at 1.
struct Console : CoreScreenFixture {
    explicit Console(uint32_t system = UNIT_SYSTEM_METRIC) : CoreScreenFixture(system)
    {
        // The same system that goes to the base is also stored as DS_UNIT_SYSTEM, so a page that
        // reads the item sees the fixture's system.
        setItem(DS_UNIT_SYSTEM, system);
        setItem(DS_TURF_UNITS, 0);
        setItem(DS_PART_NUMBER_FLAG, 0);
        setItem(DS_KEY_BEEP, 1);
        setDisplaySettings();
        // The menu builds its display, culture, sound and about pages now, over the items set
        // above. A test that changes an item later must rebuild a page (showCulture) or make it
        // refresh before the new value shows.
        menu = new ToolsViewConsole(page());
        placePage(menu);
        takePostedEvents();
    }
    // Deletes the stick's root recursively, so a stick that one test plugged in, and any about
    // files saved to it, do not carry into the next fixture.
    ~Console() { QDir(GreyfellCommon::usbRootPath()).removeRecursively(); }
    // Finds the menu button by object name, so each name a test passes must match a widget's
    // objectName exactly.
    void open(const char* button) { tapButton(menu->findChild<KestromPushButton*>(QString::fromLatin1(button))); }
    // Index 0 of the stack is the top page: a Back press returns there in the first test.
    QWidget* shown() const { return menu->pageStack()->currentWidget(); }
    // A culture page of its own, built over the items as the test set them.
    ToolsViewConsoleCulture* showCulture()
    {
        // The menu is hidden so that only the new culture page is on screen. The menu's own
        // culturePage() is another instance, built before the test changed any items.
        menu->hide();
        auto* culture = new ToolsViewConsoleCulture(page());
        placePage(culture);
        // One tick lets the new page's first beat fill the clock buttons before a test reads them.
        tick100ms();
        return culture;
    }
    // REQUIRE fails the test at once if the stick's root cannot be created, rather than leaving
    // the Save button waiting for a mount that never happens.
    static void plugStick() { REQUIRE(QDir().mkpath(GreyfellCommon::usbRootPath())); }

    ToolsViewConsole* menu;
};

// Reads the runner's command log whole. A missing or unopenable log gives an empty string, so the
// tests' exact comparisons then fail instead of crashing.
std::string commandLog()
{
    QFile file(QString::fromStdString(cmdLogPath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Removing the log before a step makes the next commandLog() hold only the commands that this step
// ran.
void clearCommandLog()
{
    QFile::remove(QString::fromStdString(cmdLogPath()));
}

}  // namespace

TEST_CASE("console menu: the pages, their pathways and the screenshots")
{
    Console f;
    CHECK(pathwayText(f.menu->findChild<QWidget*>("m_consoleTopPage")) == "Console Settings");
    CHECK_SCREEN(f.screen(), "console_menu");
    {
        INFO("the buttons in their places of the grid: Cultural beside Display, Sound and About under it");
        // Gives each button's rectangle in the menu's coordinates, so buttons in different layouts
        // can be compared. REQUIRE stops the test on a wrong name or a hidden button, whose
        // geometry would make the comparisons below meaningless.
        const auto at = [&](const char* name) {
            const QWidget* button = f.menu->findChild<QWidget*>(QString::fromLatin1(name));
            REQUIRE(button != nullptr);
            REQUIRE(button->isVisible());
            return QRect(button->mapTo(f.menu, QPoint(0, 0)), button->size());
        };
        const QRect display = at("m_btnDisplay");
        const QRect cultural = at("m_btnCultural");
        const QRect sound = at("m_btnSound");
        const QRect about = at("m_btnAbout");
        CHECK(cultural.top() == display.top());
        // Beside it: no room for another button in between.
        CHECK(cultural.left() > display.right());
        // The gap must be under half a button's width. For a display button 100 px wide, Cultural
        // must start less than 50 px past its right edge.
        CHECK(cultural.left() - display.right() < display.width() / 2);
        CHECK(sound.left() == display.left());
        CHECK(sound.top() > display.bottom());
        CHECK(about.left() == display.left());
        CHECK(about.top() > sound.bottom());
    }
    struct Case {
        const char* button;
        QWidget* page;
        const char* pathway;
        const char* screenshot;
    };
    // Each row gives the menu button, the page the stack must then show, that page's pathway text
    // and the screenshot name.
    const Case cases[] = {
        {"m_btnDisplay", f.menu->displayPage(), "Console->Display (1)", "console_display"},
        {"m_btnCultural", f.menu->culturePage(), "Console->Cultural", "console_culture"},
        {"m_btnSound", f.menu->soundPage(), "Console->Sound", "console_sound"},
        {"m_btnAbout", f.menu->aboutPage(), "Console->About", "console_about"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.button);
        f.open(c.button);
        // REQUIRE, because the pathway and screenshot checks would judge the wrong page if another
        // one were current.
        REQUIRE(f.shown() == c.page);
        f.tick100ms();
        CHECK(pathwayText(c.page) == c.pathway);
        CHECK_SCREEN(f.screen(), c.screenshot);
        // Back must return the stack to the top page, so that the next case's open() taps a
        // visible menu button.
        tapButtonBar(c.page, ToolsViewButtonBar::Back);
        CHECK(f.menu->pageStack()->currentIndex() == 0);
    }
    // The display page comes in two parts: Next on the first shows the second, whose pathway reads
    // "(2)".
    f.open("m_btnDisplay");
    tapButtonBar(f.shown(), ToolsViewButtonBar::Next);
    CHECK(pathwayText(f.shown()) == "Console->Display (2)");
    CHECK_SCREEN(f.screen(), "console_display2");
}

TEST_CASE("console menu: a next press on the culture page is ignored")
{
    Console f;
    f.open("m_btnCultural");
    // The culture page has no page after it, so Next must leave it current.
    checkPressIgnored(f.menu->culturePage(), ToolsViewButtonBar::Next);
    CHECK(f.shown() == f.menu->culturePage());
}

// Each case sets the item to 1 and shows the switch on its page. Choosing Enable again must write
// nothing. Choosing Disable and then Enable must each write once and update the button's text.
TEST_CASE("screenshot and key beep: the stored value writes nothing, the other is written")
{
    struct Case {
        const char* menuButton;
        const char* value;
        uint32_t item;
    };
    // A null menu button marks the screenshot switch. It has no menu button of its own and is
    // reached through Display and then Next.
    const Case cases[] = {{"m_btnSound", "m_btnKeyBeep", DS_KEY_BEEP},
                          {nullptr, "m_btnScreenShot", DS_SCREENSHOT_ENABLED}};
    for (const Case& c : cases) {
        CAPTURE(c.value);
        // A fresh fixture for each case, so that one switch's writes and popups do not leak into
        // the other's.
        Console f;
        // The item is set after the pages were built. The LanguageChange sent below is what brings
        // the stored 1 onto the button as "Enabled".
        f.setItem(c.item, 1);
        if (c.menuButton != nullptr) {
            f.open(c.menuButton);
        } else {
            f.open("m_btnDisplay");
            tapButtonBar(f.shown(), ToolsViewButtonBar::Next);
        }
        // The page reads the item at construction and after its own commits.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(f.shown(), &change);
        KestromPushButton* value = button(f.shown(), c.value);
        CHECK(value->text() == "Enabled");
        // The recorder starts just before the grid opens, so take() sees only the writes that the
        // choices below make.
        StoreWriteRecorder writes;
        ButtonGridWidget* grid = openGrid(value);
        // Option 1, Enable, carries the highlighted frame because the stored value is 1.
        CHECK(gridOption(grid, 1)->property("hasHighlightedBorder").toBool());
        CHECK(gridOption(grid, 0)->text() == "Disable");
        CHECK(gridOption(grid, 1)->text() == "Enable");
        // Choosing the option already in force must leave the item unwritten and the text
        // unchanged.
        chooseGridOption(grid, 1);
        CHECK(StoreWriteRecorder::take(c.item).empty());
        CHECK(value->text() == "Enabled");
        chooseOption(value, 0);
        // take() must empty the record for the item. Otherwise the check after Enable would also
        // see this 0 and not just {1}.
        CHECK(StoreWriteRecorder::take(c.item) == std::vector<uint32_t>{0});
        CHECK(value->text() == "Disabled");
        chooseOption(value, 1);
        CHECK(StoreWriteRecorder::take(c.item) == std::vector<uint32_t>{1});
        CHECK(value->text() == "Enabled");
    }
}

TEST_CASE("culture: unit selections and what each writes")
{
    // turf, system and metric are the items expected after the choice. referenceMode is the mode
    // the choice should set. writes is false only in the row whose choice equals the current one.
    struct Case {
        int from;
        int chosen;
        uint32_t turf, system, metric;
        uint32_t referenceMode;
        bool writes;
        const char* shown;
    };
    // Each row is traced through the checks below. From Metric, choosing US Turf must give turf 1,
    // system 2, metric 0 and reference mode 1. Choosing US Turf again must write nothing.
    const Case cases[] = {
        {ToolsViewConsoleCulture::Metric, ToolsViewConsoleCulture::UsTurf, 1, 2, 0, 1, true, "US Turf"},
        {ToolsViewConsoleCulture::UsTurf, ToolsViewConsoleCulture::UsTurf, 1, 2, 0, 1, false, "US Turf"},
        {ToolsViewConsoleCulture::UsTurf, ToolsViewConsoleCulture::Us, 0, 2, 0, 1, true, "US"},
        {ToolsViewConsoleCulture::Us, ToolsViewConsoleCulture::Imperial, 0, 1, 0, 1, true, "Imperial"},
        {ToolsViewConsoleCulture::Imperial, ToolsViewConsoleCulture::Metric, 0, 0, 1, 0, true, "Metric"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.from);
        CAPTURE(c.chosen);
        // US Turf has no unit system of its own. Its row builds on system 2, the system the table
        // gives for US, with the turf item set to 1. The other rows pass their page index as the
        // system, which matches their rows: Imperial 1, Metric 0.
        Console f(c.from == ToolsViewConsoleCulture::UsTurf ? 2u : uint32_t(c.from));
        // The part-number flag adds the fourth grid option, US Turf, with id 3.
        f.setItem(DS_PART_NUMBER_FLAG, 1);
        f.setItem(DS_TURF_UNITS, c.from == ToolsViewConsoleCulture::UsTurf ? 1 : 0);
        auto* culture = f.showCulture();
        // The mode starts as the opposite of the expected one, so the check at 219 proves that the
        // choice set it and the one at 230 proves that a repeated choice left it alone.
        nozinfoSetReferenceMode(c.referenceMode == 1 ? 0 : 1);
        KestromPushButton* units = button(culture, "m_btnUnits");
        // Created after the page is built and before the grid opens, so storeWriteList() holds
        // only the writes of the choice.
        StoreWriteRecorder writes;
        ButtonGridWidget* grid = openGrid(units);
        CHECK(gridOption(grid, 3)->text() == "US\nTurf");
        // The highlight is on the option whose id is the current setting: id 3 when starting from
        // US Turf.
        CHECK(gridOption(grid, c.from)->property("hasHighlightedBorder").toBool());
        if (c.from == ToolsViewConsoleCulture::Metric)
            CHECK_SCREEN(f.screen(), "console_culture_units");
        chooseGridOption(grid, c.chosen);
        CHECK(datastoreGetBool(DS_TURF_UNITS) == c.turf);
        CHECK(unitGetSystem() == c.system);
        CHECK(datastoreGetUint16(DS_UNIT_SYSTEM) == c.system);
        CHECK(datastoreGetBool(DS_METRIC_UNITS) == c.metric);
        if (c.writes) {
            CHECK(nozinfoGetReferenceMode() == c.referenceMode);
            // Each of the three items written once, in this order, also when its value stays.
            std::vector<StoreWrite> unitWrites;
            // Other items may be written as well. Only the three unit items are kept, in the order
            // they were written, and compared.
            for (const StoreWrite& write : storeWriteList())
                if (write.first == DS_TURF_UNITS || write.first == DS_UNIT_SYSTEM || write.first == DS_METRIC_UNITS)
                    unitWrites.push_back(write);
            const std::vector<StoreWrite> expected = {
                {DS_TURF_UNITS, c.turf}, {DS_UNIT_SYSTEM, c.system}, {DS_METRIC_UNITS, c.metric}};
            CHECK(unitWrites == expected);
        } else {
            CHECK(storeWriteList().empty());
            CHECK(nozinfoGetReferenceMode() != c.referenceMode);
        }
        // The button shows "US Turf" on one line, while the grid option's label breaks it across
        // two.
        CHECK(units->text() == c.shown);
    }
}

// With the part-number flag at 0, a stored turf setting on the US system still reads "US Turf" on
// the button. The grid offers only three options and highlights none of them, not even US.
TEST_CASE("culture: no turf button without the part-number flag, yet a stored turf setting shows")
{
    Console f(UNIT_SYSTEM_US);
    f.setItem(DS_TURF_UNITS, 1);
    auto* culture = f.showCulture();
    CHECK(button(culture, "m_btnUnits")->text() == "US Turf");
    ButtonGridWidget* grid = openGrid(button(culture, "m_btnUnits"));
    CHECK(gridOption(grid, 3) == nullptr);
    for (int id = 0; id < 3; ++id)
        CHECK_FALSE(gridOption(grid, id)->property("hasHighlightedBorder").toBool());
}

TEST_CASE("culture: date and time on the console's clock; the runner records the clock commands")
{
    Console f;
    auto* culture = f.showCulture();
    // The clock setters return 1 on success. REQUIRE stops the test if the clock cannot be set,
    // since every check below compares against these values.
    auto setDay = [](QDate date) {
        REQUIRE(rtcSetQDate(date) == 1);
        REQUIRE(rtcSetQTime(QTime(8, 5, 7)) == 1);
    };

    SUBCASE("the buttons follow the clock")
    {
        setDay(QDate(2026, 1, 31));
        // A page shown now: its first beat shows the time whatever second it had before.
        culture->hide();
        culture = f.showCulture();
        CHECK(button(culture, "m_btnHours")->text() == "08");
        CHECK(button(culture, "m_btnMinutes")->text() == "05");
        // The clock runs on in real time: a second may have passed.
        const QString seconds = button(culture, "m_btnSeconds")->text();
        // Seconds carry two trailing spaces. Either 07 or 08 passes, because the clock kept
        // running between the set and the read.
        CHECK((seconds == "07  " || seconds == "08  "));
        CHECK(button(culture, "m_btnDay")->text() == "31");
        CHECK(button(culture, "m_btnMonth")->text() == "01");
        CHECK(button(culture, "m_btnYear")->text() == "2026");
        // en-US: the month first.
        CHECK(button(culture, "m_btnMonth")->x() < button(culture, "m_btnDay")->x());
        // Cleared, so the log must then hold exactly the two commands that the seconds tap runs,
        // in this order.
        clearCommandLog();
        // Tapping seconds zeroes them: the clock reads 0, or 1 if a tick passed. The new time is
        // then written out by the two logged commands.
        tapButton(button(culture, "m_btnSeconds"));
        CHECK(rtcGetQTime().second() <= 1);
        CHECK(commandLog() == "/sbin/hwclock --systohc\n/etc/init.d/save-rtc.sh\n");
        // After a tick the button shows the zeroed seconds, or 01 if a second passed.
        f.tick100ms();
        const QString reset = button(culture, "m_btnSeconds")->text();
        CHECK((reset == "00  " || reset == "01  "));
    }
    SUBCASE("month and year keep the day where it exists, else take the first")
    {
        struct Case {
            QDate today;
            const char* button;
            const char* typed;
            QDate expected;
        };
        // Traced: 31 January to month 2 would be 31 February, so the day becomes 1. 15 January to
        // month 6 keeps 15. 29 February 2012 to 2013 is not a leap day, so it gives 1 February.
        // Day 27 exists in March and is taken as typed.
        const Case cases[] = {
            {QDate(2026, 1, 31), "m_btnMonth", "2", QDate(2026, 2, 1)},
            {QDate(2026, 1, 15), "m_btnMonth", "6", QDate(2026, 6, 15)},
            {QDate(2012, 2, 29), "m_btnYear", "2013", QDate(2013, 2, 1)},
            {QDate(2026, 3, 10), "m_btnDay", "27", QDate(2026, 3, 27)},
        };
        for (const Case& c : cases) {
            CAPTURE(c.typed);
            setDay(c.today);
            clearCommandLog();
            tapButton(button(culture, c.button));
            REQUIRE(shownKeypad() != nullptr);
            keypadType(shownKeypad(), c.typed);
            keypadAccept(shownKeypad());
            CHECK(rtcGetQDate() == c.expected);
            // Every accepted date entry runs the same two clock commands as the seconds tap.
            CHECK(commandLog() == "/sbin/hwclock --systohc\n/etc/init.d/save-rtc.sh\n");
        }
    }
    SUBCASE("the year keypad takes 1998 to 2037 only: the clock counts years from 1998")
    {
        setDay(QDate(2026, 5, 5));
        tapButton(button(culture, "m_btnYear"));
        REQUIRE(shownKeypad() != nullptr);
        CHECK(keypadTitled(shownKeypad(), "Date Setup - Year"));
        CHECK_SCREEN(f.screen(), "console_culture_year_keypad");
        // 1997 is refused with an "Invalid value!" message and the clock keeps its date. 1998, the
        // lowest year taken, is accepted and keeps the month and day.
        CHECK(typeRefused(shownKeypad(), "1997").join(" ").contains("Invalid value!"));
        CHECK(rtcGetQDate() == QDate(2026, 5, 5));
        keypadType(shownKeypad(), "1998");
        keypadAccept(shownKeypad());
        CHECK(rtcGetQDate() == QDate(1998, 5, 5));
    }
    SUBCASE("hours and minutes keep the rest of the time")
    {
        setDay(QDate(2026, 5, 5));
        // enterValue types through each button's keypad. Setting the hours and then the minutes
        // must leave the other field and the date as they were.
        enterValue(button(culture, "m_btnHours"), "17");
        enterValue(button(culture, "m_btnMinutes"), "42");
        CHECK(rtcGetQTime().hour() == 17);
        CHECK(rtcGetQTime().minute() == 42);
        CHECK(rtcGetQDate() == QDate(2026, 5, 5));
    }
}

TEST_CASE("culture: the date order and its help follow the locale's short date format")
{
    struct Case {
        QLocale locale;
        const char* format;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "[month]/[day]/[year]"},
        {QLocale(QLocale::German, QLocale::Germany), "[day].[month].[year]"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "[year]-[month]-[day]"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.format);
        Console f;
        // The default locale is set after the fixture but before the culture page is built,
        // because the page takes its date order from the locale when it is constructed.
        QLocale::setDefault(c.locale);
        auto* culture = f.showCulture();
        CHECK(culture->dateFormatText() == c.format);
        // Label button 2 is the Date row. Its help text is the same bracketed format as
        // dateFormatText().
        tapButton(labelButton(culture, 2));
        checkShownHelp({2, "Date", c.format});
        pinLocaleAndTimeZone();
    }
}

TEST_CASE("about: version text, Save to the stick with a time stamp, and a stick that refuses the bytes")
{
    Console f;
    f.open("m_btnAbout");
    ToolsViewConsoleAbout* about = f.menu->aboutPage();
    // The version text uses CRLF between its lines, and it must split into exactly three lines.
    const QStringList lines = ToolsViewConsoleAbout::versionText().split("\r\n");
    REQUIRE(lines.size() == 3);
    CHECK(lines.at(0) == "Quorin 5520 ");
    CHECK(lines.at(1) == "Software development version:");
    uint32_t hardwareId = 0;
    // The expected hardware line is computed the same way the page must compute it: the detected
    // id, or "Unknown" when detection fails.
    const bool identified = hwRevisionDetect(&hardwareId, nullptr);
    CHECK(lines.at(2) ==
          (identified ? QStringLiteral("Hardware ID: %1").arg(hardwareId) : QStringLiteral("Hardware ID: Unknown")));
    // The label joins the same three lines with a plain newline, while the text saved to a file
    // keeps CRLF.
    CHECK(about->findChild<QLabel*>("m_versionLabel")->text() == lines.join("\n"));

    KestromPushButton* save = button(about, "m_btnSave");
    // Save stays disabled until a stick is mounted.
    CHECK_FALSE(save->isEnabled());
    // The stick watcher settles for a second of real time after the mount.
    f.plugStick();
    // Waits up to 5000 ms of real time for the watcher to enable Save. If it never does, REQUIRE
    // ends the test.
    REQUIRE(QTest::qWaitFor([&] { return save->isEnabled(); }, 5000));

    // A fixed clock gives the saved file's time stamp a known value.
    REQUIRE(rtcSetQDate(QDate(2026, 12, 9)) == 1);
    REQUIRE(rtcSetQTime(QTime(10, 32, 34)) == 1);
    // The first save writes about.txt. The second must not overwrite it and writes about(2).txt
    // instead.
    for (const char* name : {"about.txt", "about(2).txt"}) {
        CAPTURE(name);
        tapButton(save);
        CHECK(popupTexts(currentPopup()).join(" ").contains("Saved version information to USB drive."));
        tap(currentPopup());
        pumpEvents();
        QFile file(GreyfellCommon::usbRootPath() + "/" + name);
        REQUIRE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        CHECK(bytes.startsWith("Quorin 5520 \r\n"));
        // The file ends with CRLF and the stamp. Its last digit is taken from the file itself
        // because the clock runs during the saves: a file ending in 34 checks "10:32:3" followed
        // by "4".
        CHECK(bytes.endsWith("\r\n2026-12-09T10:32:3" + QByteArray(1, bytes.back())));
        CHECK_FALSE(bytes.endsWith("\n"));
    }

    // A full stick: the bytes do not all arrive.
    REQUIRE(limitFileSize(10));
    about->saveInfo();
    // The limit is lifted right after the save so that no later step is cut short.
    limitFileSize(kNoFileSizeLimit);
    pumpEvents();
    const QString shown = popupTexts(currentPopup()).join(" ");
    CHECK(shown.contains("Failed to save version information."));
    CHECK_FALSE(shown.contains("Saved version information"));
    tap(currentPopup());
    pumpEvents();
    // One tap on the failure popup must close it, with no second popup behind it.
    CHECK(currentPopup() == nullptr);
}

TEST_CASE("help of the screenshot, key-beep and culture rows")
{
    Console f;
    // No popup is open beforehand, so any help shown below comes from the taps.
    REQUIRE(currentPopup() == nullptr);
    struct Case {
        QWidget* page;
        HelpCase help;
    };
    // Each row gives the page and the help expected from its label button: the row id, the title
    // and the text.
    const Case cases[] = {
        {f.menu->display2Page(),
         {0, "Screenshot",
          "Screenshot mode can be enabled to allow captures of the screen to be saved to the USB drive."}},
        {f.menu->soundPage(),
         {0, "Key Beep",
          "Enable or disable sound for each screen option selection. Alarm beeps are not affected by this setting."}},
        {f.menu->culturePage(), {0, "Language", "Defines the system language."}},
        {f.menu->culturePage(), {1, "Units", "Defines the system units (US, Imperial or Metric)."}},
        {f.menu->culturePage(),
         {3, "Time", "Defines the current time.\nThe time format is\n[24 hour]:[minutes]:[seconds]."}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.page->objectName().toStdString());
        CAPTURE(c.help.id);
        // The page is made current directly on the stack, since the second display page has no
        // menu button.
        f.menu->pageStack()->setCurrentWidget(c.page);
        pumpEvents();
        tapButton(labelButton(c.page, c.help.id));
        checkShownHelp(c.help);
    }
}
