/*
 * Tests the main window against a core running in the same process: screenshots written to the
 * stick, the window's size and first screen, the camera button, and the power button's query and
 * soft master switch. Each test builds a Window fixture, which sets the datastore flags and the
 * stick directory before it constructs MainWindow. Once start-up has been pumped, the fixture
 * routes posted events into postedEvents. Tests then drive the window through taps and signals
 * emitted on the EventSignals hub, and read the results back from files, the datastore, the
 * overlay manager and postedEvents.
 */
#include "cformwidget.h"
#include "colourschemes.h"
#include "core_inprocess.h"
#include "coverlaymanager.h"
#include "cpopupquery.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "eventsignals.h"
#include "greyfellcommon.h"
#include "gui_test.h"
#include "guiarbitrator.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "mainwindow.h"
#include "screen_check.h"
#include "screenshot.h"
#include "test_root.h"
#include "test_wait.h"
#include "workingviewctrl.h"

#include <QRegularExpression>

#include <doctest/doctest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <vector>

namespace {

// Holds the id of every event posted through the event callback. It is shared by all tests, and
// each Window clears it, so it holds only what the current test caused.
std::vector<uint32_t> postedEvents;

// The event's value is dropped, so tests compare event ids only.
void recordEvent(uint32_t id, uint32_t)
{
    postedEvents.push_back(id);
}

// The settings entry's diagnostics and installer menus read the board: the
// core runs in the process, started before the window's own system root.
struct CoreStarted {
    CoreStarted()
    {
        guiApplication();
        REQUIRE(coreStartInProcess());
    }
};

struct Window : WithGuiApplication, CoreStarted {
    // With touchOperation set, a short press of the power button toggles the soft master switch.
    // With stick false, the USB root is not created.
    explicit Window(bool touchOperation = false, bool stick = true)
    {
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        REQUIRE(datastoreSetBool(DS_SCREENSHOT_ENABLED, 1) == 0);
        REQUIRE(datastoreSetBool(DS_TOUCH_OPERATION, touchOperation) == 0);
        // Starting at 0 lets the touch test see the switch go to 1 and back to 0.
        REQUIRE(datastoreSetBool(DS_SOFT_MASTER_SWITCH, 0) == 0);
        stickDir = GreyfellCommon::usbRootPath();
        if (stick)
            REQUIRE(QDir().mkpath(stickDir));
        window = new MainWindow(nullptr);
        window->show();
        pumpEvents();
        // Clearing after the pump and only then installing the callback keeps events posted during
        // start-up out of the record.
        postedEvents.clear();
        eventSetCallback(recordEvent);
    }
    ~Window()
    {
        delete window;
        // Runs deferred deletions and queued events before the next test builds its window.
        pumpEvents();
    }
    static EvSignal::EventSignals* hub() { return EvSignal::EventSignals::instance(); }
    CPopupQuery* shownQuery() const
    {
        // Only the overlay on screen counts, so a queued query is not returned. The result is null
        // when nothing is shown or the overlay is not a CPopupQuery.
        return qobject_cast<CPopupQuery*>(COverlayManager::instance()->currentOverlay());
    }
    static QString titleOf(CPopupQuery* query)
    {
        auto* form = query->findChild<CFormWidget*>();
        // Without a form or a title label the result is an empty string, so a title check fails
        // instead of dereferencing null.
        return form != nullptr && form->titleLabel() != nullptr ? form->titleLabel()->text() : QString();
    }
    // Counts every query under the window, shown or waiting, so a second query would raise this
    // above 1.
    int queriesOpen() const { return window->findChildren<CPopupQuery*>().size(); }
    TestRoot root;
    QString stickDir;
    MainWindow* window;
};

}  // namespace

// First in the file: the screenshot directory is found once per process, on
// the stick of the first window's board.
TEST_CASE("screenshots: free names on the stick, the screen without the camera button")
{
    Window f;
    const QDir stick(f.stickDir);
    // Each shot takes the first free name: two taps give shot000 and shot001, and the direct call
    // gives shot002.
    tap(f.window->cameraButton());
    pumpEvents();
    REQUIRE(stick.exists("shot000.png"));
    tap(f.window->cameraButton());
    pumpEvents();
    CHECK(stick.exists("shot001.png"));
    f.window->takeScreenShot();
    CHECK(stick.exists("shot002.png"));

    const QImage shot(stick.filePath("shot002.png"));
    REQUIRE(shot.size() == QSize(480, 272));
    // The saved picture leaves the camera button out. At the button's centre it differs from the
    // live grab, while at (300, 100), away from the button, the two match.
    const QImage onScreen = f.window->grab().toImage();
    const QPoint lens = f.window->cameraButton()->geometry().center();
    CHECK(onScreen.pixel(lens) != shot.pixel(lens));
    const QPoint away(300, 100);
    CHECK(onScreen.pixel(away) == shot.pixel(away));
    CHECK(QFileInfo(screenShotFileName()).fileName() == "shot002.png");
}

TEST_CASE("the main window covers the 480 x 272 screen and starts on the working screen")
{
    Window f;
    CHECK(f.window->size() == QSize(480, 272));
    CHECK(f.window->maximumSize() == QSize(480, 272));
    CHECK(f.window->arbitrator()->currentIndex() == GuiArbitrator::WorkingView);
    auto* working = qobject_cast<WorkingViewCtrl*>(f.window->arbitrator()->view(GuiArbitrator::WorkingView));
    REQUIRE(working != nullptr);
    for (const char* part :
         {"m_topInfoView", "m_sprayTankView", "m_nozzleInfoView", "m_dropletSizeView", "m_boomView"}) {
        CAPTURE(part);
        QWidget* child = working->findChild<QWidget*>(QString::fromLatin1(part));
        REQUIRE(child != nullptr);
        CHECK(child->isVisible());
    }
    {
        // In the console's own look, as the program applies it at start.
        QFile sheet(ColourSchemes::storedSheetPath());
        REQUIRE(sheet.open(QIODevice::ReadOnly));
        // The sheet is cleared again so that later tests render without it.
        qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
        CHECK_SCREEN(f.window, "main_window_working");
        qApp->setStyleSheet(QString());
    }
    KestromPushButton* camera = f.window->cameraButton();
    CHECK(camera->isVisible());
    CHECK(camera->isEnabled());
    // A QRect's bottom is top + height - 1, so a bottom of 272 - 3 - 1 = 268 leaves three free
    // rows below the button, down to row 271.
    CHECK(camera->geometry().bottomLeft() == QPoint(0, 272 - 3 - 1));
}

TEST_CASE("the camera button follows the setting and the stick")
{
    Window f;
    KestromPushButton* camera = f.window->cameraButton();
    emit f.hub()->eventScreenShotEnabled(false);
    CHECK_FALSE(camera->isVisible());
    emit f.hub()->eventScreenShotEnabled(true);
    CHECK(camera->isVisible());

    // Removing the stick is not noticed at once, so the test pumps events for up to 5000 ms until
    // the button is disabled.
    REQUIRE(QDir(f.stickDir).removeRecursively());
    CHECK(waitFor(
        [&] {
            pumpEvents(1);
            return !camera->isEnabled();
        },
        5000));
}

TEST_CASE("power button without touch operation: one query; Yes powers down, No does nothing")
{
    Window f;
    emit f.hub()->eventPowerButtonPressed();
    pumpEvents();
    CPopupQuery* query = f.shownQuery();
    REQUIRE(query != nullptr);
    CHECK(Window::titleOf(query) == "Power Down");
    // A second press and a release while the query is open must neither replace it nor add one.
    emit f.hub()->eventPowerButtonPressed();
    emit f.hub()->eventPowerButtonRelease();
    pumpEvents();
    CHECK(f.shownQuery() == query);
    CHECK(f.queriesOpen() == 1);

    // 0 answers No and 1 answers Yes. No posts nothing, and Yes posts EV_POWER_DOWN alone and
    // leaves the switch at 0.
    query->respond(0);
    pumpEvents();
    CHECK(postedEvents.empty());

    emit f.hub()->eventPowerButtonPressed();
    pumpEvents();
    query = f.shownQuery();
    REQUIRE(query != nullptr);
    query->respond(1);
    pumpEvents();
    CHECK(postedEvents == std::vector<uint32_t>{EV_POWER_DOWN});
    CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 0);
}

TEST_CASE("power button in touch operation: a press shorter than 2000 ms toggles the soft master switch, a hold asks")
{
    Window f(true);
    // Time moves only through advance, so the 2000 ms limit is crossed exactly. A 1999 ms hold
    // followed by a release counts as short.
    ManualClock clock;
    emit f.hub()->eventPowerButtonPressed();
    clock.advance(1999);
    CHECK(f.shownQuery() == nullptr);
    emit f.hub()->eventPowerButtonRelease();
    pumpEvents();
    CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 1);
    // Five seconds after the release, no query opens, so nothing left running from the short press
    // opens one.
    clock.advance(5000);
    CHECK(f.shownQuery() == nullptr);

    // Held 2000 ms: the query opens while the button is still down; the release toggles nothing.
    emit f.hub()->eventPowerButtonPressed();
    clock.advance(2000);
    CPopupQuery* query = f.shownQuery();
    REQUIRE(query != nullptr);
    CHECK(Window::titleOf(query) == "Power Down");
    emit f.hub()->eventPowerButtonRelease();
    pumpEvents();
    CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 1);

    // Doctest reruns the test case from the top for each subcase, so each one starts with the hold
    // query open and the switch at 1.
    SUBCASE("No: nothing is posted, and the next short press toggles again")
    {
        query->respond(0);
        pumpEvents();
        CHECK(postedEvents.empty());
        emit f.hub()->eventPowerButtonPressed();
        emit f.hub()->eventPowerButtonRelease();
        pumpEvents();
        CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 0);
    }
    SUBCASE("a new press while the query is open starts over: a short one toggles, a hold asks again")
    {
        emit f.hub()->eventPowerButtonPressed();
        emit f.hub()->eventPowerButtonRelease();
        pumpEvents();
        CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 0);
        emit f.hub()->eventPowerButtonPressed();
        clock.advance(2000);
        emit f.hub()->eventPowerButtonRelease();
        pumpEvents();
        CHECK(f.shownQuery() == query);
        // The second hold's query waits in the overlay manager's queue while the first stays
        // shown.
        CHECK(COverlayManager::instance()->queuedCount() == 1);  // the second, behind the first
        CHECK(datastoreGetBool(DS_SOFT_MASTER_SWITCH) == 0);
    }
}
