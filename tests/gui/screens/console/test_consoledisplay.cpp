// The display page over the real datastore: night mode with the scheme and
// brightness pairs of day and night, the scheme choice applied to the whole
// application, the brightness keypad, and the touch-calibration questions with
// the calibration run under a recording calibrator.
#include "cformwidget.h"
#include "colourschemes.h"
#include "console_drive.h"
#include "cpopupmessage.h"
#include "cpopupquery.h"
#include "ctouchscreencalibration.h"
#include "cwaitmessage.h"
#include "pointercalibrator.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "toolsviewconsoledisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

using ToolsViewWidgets::ToolsViewConsoleDisplay;

namespace {

// These are the display page's rows from top to bottom. They are the row numbers that valueButton
// and labelButton take.
enum { NightRow = 0, SchemeRow = 1, BrightnessRow = 2, CalibrationRow = 3 };

// A calibrator that only counts: the calibration screen is ended by the test.
struct CountingCalibrator : CPointerCalibrator {
    void clearCalibration() override { ++cleared; }
    QPoint mapToDevice(const QPoint& position) const override { return position; }
    bool calibrate(const PointerCalibrationData&) override { return true; }
    int cleared = 0;
};

// The fixture holds the display page, built after setDisplaySettings, so it starts in day mode
// with Style 1 at 80 %. The destructor empties the application style sheet, because committing a
// scheme sets a sheet on qApp, and that sheet would outlive the page.
struct Display : ScreenFixture {
    Display()
    {
        setDisplaySettings();
        display = new ToolsViewConsoleDisplay(page());
        placePage(display);
    }
    ~Display() { qApp->setStyleSheet(QString()); }
    KestromPushButton* value(int row) const { return valueButton(display, row); }
    // The method taps the row's value, requires a button grid to be shown, and picks the option
    // with the given id in that grid.
    void choose(int row, int id)
    {
        tapButton(value(row));
        REQUIRE(shownButtonGrid() != nullptr);
        chooseGridOption(shownButtonGrid(), id);
        // The wait message's place on the overlay manager is freed on its next beat.
        tick100ms();
    }
    ToolsViewConsoleDisplay* display;
};

// The file is read as Latin-1 and compared whole with qApp->styleSheet(). A resource that fails to
// open fails the test through REQUIRE.
QString sheetText(const char* path)
{
    QFile sheet(QString::fromLatin1(path));
    REQUIRE(sheet.open(QIODevice::ReadOnly));
    return QString::fromLatin1(sheet.readAll());
}

// Ends each calibration screen that opens, as if the five targets were touched.
void endCalibrationScreens(int* runs)
{
    // The timer's parent is qApp, so it outlives the test case and keeps polling every 10 ms.
    QTimer* watcher = new QTimer(qApp);
    QObject::connect(watcher, &QTimer::timeout, [runs] {
        // Only an active modal CTouchScreenCalibration is rejected and counted. Query pop-ups are
        // left for the test to answer.
        if (auto* screen = qobject_cast<CTouchScreenCalibration*>(QApplication::activeModalWidget())) {
            ++*runs;
            screen->reject();
        }
    });
    watcher->start(10);
}

// Each wait message that comes on the screen, with its text, its priority and
// the style sheet in force when it showed.
struct WaitMessageWatcher : QObject {
    // The filter is installed on the application, so it sees the events of every object. It always
    // returns false, so no event is held back.
    WaitMessageWatcher() { qApp->installEventFilter(this); }
    ~WaitMessageWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* wait = qobject_cast<CWaitMessage*>(watched);
        if (wait != nullptr && event->type() == QEvent::Show)
            shown.push_back({wait->form()->textLabel()->text(), wait->priority(), qApp->styleSheet()});
        return false;
    }
    struct Shown {
        QString text;
        int priority;
        QString styleSheet;
    };
    std::vector<Shown> shown;
};

}  // namespace

TEST_CASE("display page: a new store shows Style 1; night mode applies the night pair")
{
    Display f;
    // The pathway names the page as the first of the two display pages.
    CHECK(pathwayText(f.display) == "Console->Display (1)");
    CHECK(f.value(NightRow)->text() == "Disabled");
    CHECK(f.value(SchemeRow)->text() == "Style 1");
    CHECK(f.value(BrightnessRow)->text() == "80%");
    CHECK(f.value(CalibrationRow)->text() == "Start");
    CHECK(showsIcon(labelButton(f.display, NightRow), ":/images/day_night_mode.svg"));
    // Scheme 0 is the sheet velmar_night.qss, and after night mode is turned on, scheme 1 is
    // velmar_day.qss. The sheet in force follows the scheme id, not day or night.
    CHECK(ColourSchemes::storedSheetPath() == ":/stylesheets/velmar_night.qss");
    CHECK(qApp->styleSheet() == sheetText(":/stylesheets/velmar_night.qss"));

    tapButton(f.value(NightRow));
    CHECK_SCREEN(f.screen(), "display_night_grid");
    chooseGridOption(shownButtonGrid(), 1);
    f.tick100ms();
    // Night mode takes the night pair stored by setDisplaySettings. Style 1 shows as "Style 2"
    // because labels are the id plus one, and 40 % is copied into DS_BRIGHTNESS as well.
    CHECK(datastoreGetBool(DS_NIGHT_MODE) == 1);
    CHECK(f.value(NightRow)->text() == "Enabled");
    CHECK(f.value(SchemeRow)->text() == "Style 2");
    CHECK(f.value(BrightnessRow)->text() == "40%");
    CHECK(datastoreGetUint8(DS_BRIGHTNESS) == 40);
    CHECK(ColourSchemes::storedSheetPath() == ":/stylesheets/velmar_day.qss");
    CHECK(qApp->styleSheet() == sheetText(":/stylesheets/velmar_day.qss"));

    // In night mode a scheme and a brightness belong to the night.
    {
        // The recorder catches writes only while it is in scope. Exactly one write is allowed, so
        // DS_DAY_STYLE must not be touched.
        StoreWriteRecorder writes;
        f.choose(SchemeRow, 3);
        CHECK(storeWriteList() == std::vector<StoreWrite>{{DS_NIGHT_STYLE, 3}});
    }
    CHECK(datastoreGetUint16(DS_NIGHT_STYLE) == 3);
    CHECK(datastoreGetUint16(DS_DAY_STYLE) == 0);
    tapButton(f.value(BrightnessRow));
    REQUIRE(shownKeypad() != nullptr);
    CHECK(keypadTitled(shownKeypad(), "LCD Brightness (%)"));
    keypadType(shownKeypad(), "75");
    keypadAccept(shownKeypad());
    // The typed 75 goes to the night value and to the current brightness. The day value keeps 80
    // for when night mode goes off.
    CHECK(datastoreGetUint8(DS_NIGHT_BRIGHTNESS) == 75);
    CHECK(datastoreGetUint8(DS_BRIGHTNESS) == 75);
    CHECK(datastoreGetUint8(DS_DAY_BRIGHTNESS) == 80);

    // Off again: the day pair returns.
    f.choose(NightRow, 0);
    // Option 0 turns night mode off. The day style 0 then shows as "Style 1" and the day's 80 %
    // becomes the current brightness again.
    CHECK(f.value(SchemeRow)->text() == "Style 1");
    CHECK(datastoreGetUint8(DS_BRIGHTNESS) == 80);
}

TEST_CASE("display page: a scheme is applied to the whole application; the brightness keypad keeps 40 to 100")
{
    Display f;
    f.choose(SchemeRow, 1);
    QFile sheet(ColourSchemes::sheetPath(1));
    REQUIRE(sheet.open(QIODevice::ReadOnly));
    // The sheet applied is the content of the file at sheetPath(1), unchanged.
    CHECK(qApp->styleSheet() == QString::fromLatin1(sheet.readAll()));
    CHECK(datastoreGetUint16(DS_DAY_STYLE) == 1);
    CHECK(f.value(SchemeRow)->text() == "Style 2");

    tapButton(f.value(BrightnessRow));
    // The values 39 and 101 lie one below and one above the accepted 40 to 100, and each must be
    // refused with "Invalid value!". Cancelling afterwards writes nothing, so the brightness stays
    // at 80.
    for (const char* typed : {"39", "101"}) {
        CAPTURE(typed);
        CHECK(typeRefused(shownKeypad(), typed).join(" ").contains("Invalid value!"));
    }
    keypadCancel(shownKeypad());
    CHECK(datastoreGetUint8(DS_BRIGHTNESS) == 80);
}

TEST_CASE("display page: a scheme change waits behind its message at priority 3, then the page's pop-up returns")
{
    Display f;
    // A QPointer turns to null if the pop-up is deleted, so the later comparisons stay meaningful
    // even if it goes away.
    QPointer<CPopupMessage> help = CPopupMessage::information("Help", "shown before");
    pumpEvents();
    REQUIRE(currentPopup() == help.data());
    const QString before = qApp->styleSheet();
    WaitMessageWatcher watcher;
    // The scheme is committed directly, without the grid, and the sheet has already changed when
    // the call returns.
    f.display->commitColorScheme(2);
    REQUIRE(watcher.shown.size() == 1);
    CHECK(watcher.shown[0].text == "Changing color scheme, please wait...");
    CHECK(watcher.shown[0].priority == 3);
    // On the screen before the new sheet is applied.
    CHECK(watcher.shown[0].styleSheet == before);
    CHECK(qApp->styleSheet() != before);
    pumpEvents();
    // Once the events run, the wait message is gone and the help pop-up shown before the commit is
    // current again. The page shows "Style 3" for scheme 2.
    CHECK(currentPopup() == help.data());
    CHECK(f.value(SchemeRow)->text() == "Style 3");
    tap(currentPopup());
    pumpEvents();
    CHECK(currentPopup() == nullptr);
}

TEST_CASE("display page: touch calibration runs on Yes, again after the OK query times out, never on No")
{
    Display f;
    CountingCalibrator calibrator;
    // The recording calibrator replaces the installed one for this test. It is uninstalled with
    // nullptr at the end.
    CPointerCalibrator::install(&calibrator);
    int runs = 0;
    endCalibrationScreens(&runs);

    tapButton(f.value(CalibrationRow));
    CHECK(popupTexts(currentPopup()).join(" ").contains("Begin touch screen calibration?"));
    // Answering No opens no calibration screen and clears nothing.
    tapPopupButton(currentPopup(), "No");
    pumpEvents();
    CHECK(runs == 0);
    CHECK(calibrator.cleared == 0);

    tapButton(f.value(CalibrationRow));
    // Answering Yes clears the calibration once and opens the calibration screen, which the
    // watcher rejects. The "Press OK" query follows.
    tapPopupButton(currentPopup(), "Yes");
    pumpEvents();
    CHECK(runs == 1);
    CHECK(calibrator.cleared == 1);
    CHECK(popupTexts(currentPopup()).join(" ").contains("Press OK to complete calibration."));
    // The clock is advanced 10.1 s in steps, so the 10 ms watcher keeps firing. With the query
    // unanswered for that long, the calibration screen opens a second time.
    f.clock.advanceInSteps(10100);
    CHECK(runs == 2);
    REQUIRE(currentPopup() != nullptr);
    tapPopupButton(currentPopup(), "OK");
    // After OK is tapped, another 10.1 s passes with no further run.
    f.clock.advanceInSteps(10100);
    CHECK(runs == 2);
    CPointerCalibrator::install(nullptr);
}

TEST_CASE("display page: help texts and the scheme grid")
{
    Display f;
    // For each row, the help shown for it must carry this title and text.
    checkHelps(
        f.display,
        {
            {NightRow, "Night Mode", "Enable Night Mode to lower brightness levels in all color schemes."},
            {SchemeRow, "User Interface Color Scheme", "Choose the color scheme that is easiest to read."},
            {BrightnessRow, "LCD Brightness", "The brightness of the console display."},
            {CalibrationRow, "Touch Screen Calibration", "This allows the touch screen to be properly calibrated."},
        });
    tapButton(f.value(SchemeRow));
    CHECK_SCREEN(f.screen(), "display_scheme_grid");
}

TEST_CASE("display page: a stored scheme beyond the sixth shows Style 6, highlights nothing and applies no sheet")
{
    Display f;
    const QString before = qApp->styleSheet();
    REQUIRE_FALSE(before.isEmpty());
    // The value 7 is written behind the page's back. No sheet path exists for it, so
    // storedSheetPath() comes back empty.
    f.setItem(DS_DAY_STYLE, 7);
    CHECK(ColourSchemes::storedSheetPath().isEmpty());
    // A page built now reads the stored value.
    delete f.display;
    auto* fresh = new ToolsViewConsoleDisplay(f.page());
    f.placePage(fresh);
    // A stored 7 is past the last scheme and shows as the last, "Style 6".
    CHECK(valueButton(fresh, SchemeRow)->text() == "Style 6");

    ButtonGridWidget* grid = openGrid(valueButton(fresh, SchemeRow));
    int highlighted = 0;
    // Every option on page 1 of the grid is counted if it carries a highlighted border. No option
    // matches 7, so the count must be zero.
    for (KestromPushButton* option : grid->pageButtons(1))
        highlighted += option->property("hasHighlightedBorder").toBool() ? 1 : 0;
    CHECK(highlighted == 0);
    grid->close();

    // Committed as it stands: stored again, the sheet in force stays.
    {
        StoreWriteRecorder writes;
        // Committing 7 stores it again in a single write. It sets no sheet, so the one captured
        // before stays in force.
        fresh->commitColorScheme(7);
        CHECK(storeWriteList() == std::vector<StoreWrite>{{DS_DAY_STYLE, 7}});
    }
    CHECK(qApp->styleSheet() == before);
    CHECK(valueButton(fresh, SchemeRow)->text() == "Style 6");
}
