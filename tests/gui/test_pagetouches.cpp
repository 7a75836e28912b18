// Double taps on the whole console (console_walk.h), given as the window
// system gives them: the second touch of a double tap meets a picture that
// its first one changed, a page shown by navigation or uncovered by a window
// that closed, and acts on nothing; the same touch once the picture could be
// seen acts. And a page whose values refresh stays a picture seen.
#include "console_walk.h"
#include "eventsignals.h"
#include "greyfellcommon.h"
#include "modalpopups.h"
#include "tank.h"
#include "test_wait.h"
#include "touchgate.h"

#include <doctest/doctest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

namespace {

// The presses of every button alive while it lives.
class KeyPresses {
public:
    KeyPresses()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* key = qobject_cast<QAbstractButton*>(widget))
                mConnections.push_back(QObject::connect(key, &QAbstractButton::pressed, [this] { ++mCount; }));
    }
    ~KeyPresses()
    {
        for (const QMetaObject::Connection& connection : mConnections)
            QObject::disconnect(connection);
    }
    KeyPresses(const KeyPresses&) = delete;
    KeyPresses& operator=(const KeyPresses&) = delete;
    int count() const { return mCount; }

private:
    std::vector<QMetaObject::Connection> mConnections;
    int mCount = 0;
};

bool anyKeyDown()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* key = qobject_cast<QAbstractButton*>(widget); key != nullptr && key->isDown())
            return true;
    return false;
}

QWidget* shownWidget(const char* name)
{
    return ConsoleWalk::shown(name);
}

// The help label of the row of a page's value button.
QWidget* labelOfValue(const char* value)
{
    auto* valueKey = qobject_cast<KestromPushButton*>(shownWidget(value));
    REQUIRE(valueKey != nullptr);
    for (auto* key : valueKey->parentWidget()->findChildren<KestromPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (key->property("transparent").toBool() && key->id() == valueKey->id() && key->isVisible())
            return key;
    FAIL("no help label beside " << value);
    return nullptr;
}

QString stickFile()
{
    return GreyfellCommon::usbRootPath() + QStringLiteral("/ShapeCal.ini");
}

// The option of the grid shown whose centre lies on the widget.
QPoint gridOptionOver(const QWidget* widget)
{
    ButtonGridWidget* grid = shownButtonGrid();
    REQUIRE(grid != nullptr);
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (KestromPushButton* option : grid->pageButtons(grid->currentPage()))
        if (option->id() != ButtonGridWidget::NextPageId && area.contains(globalCentre(option)))
            return globalCentre(option);
    FAIL("no option of the grid lies on " << widget->objectName().toStdString());
    return {};
}

// The speed source of the implement's wheel, which a speed calibration counts.
constexpr uint8_t kImplementWheel = 2;

bool isShown(const char* name)
{
    return !shownNamed(QString::fromLatin1(name)).empty();
}

// A point on the lower part of a key, where the key that takes its place
// after its touch lies as well (checked when the second touch comes).
QPoint lowerPartOf(const char* name)
{
    const QWidget* key = shownWidget(name);
    return key->mapToGlobal(QPoint(key->width() / 2, key->height() - 6));
}

QPoint upperPartOf(const char* name)
{
    const QWidget* key = shownWidget(name);
    return key->mapToGlobal(QPoint(key->width() / 2, 5));
}

bool speedCalibrationRuns()
{
    return isShown("m_doneButton") && isShown("m_cancelButton") && !isShown("m_calibrateButton") &&
           datastoreGetUint8(DS_SPEED_SOURCE) == kImplementWheel;
}

// Filling (2), to fill the tank up: a filling that stops, starts again (a
// pause resumes rather than ending as done).
void openFillingToFull(ConsoleWalk& walk)
{
    processEvent(EV_SET_DESIRED_CONTENT, datastoreGetUint16(DS_TANK_MAX_CONTENT));
    REQUIRE(datastoreGetUint16(DS_DESIRED_CONTENT) > datastoreGetUint16(DS_ACTUAL_CONTENT));
    walk.open(walkPage("machine_filling_2"));
}

bool manualRegulation()
{
    return (datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) & 1u) != 0;
}

// A change of the picture that a double tap's first touch makes, and the key
// of the new picture that its second touch meets.
struct Change {
    const char* name;
    // From the home view to the picture the double tap begins on; the
    // operator has seen it.
    std::function<void(ConsoleWalk&, WindowFinger&)> prepare;
    // Where the finger taps twice.
    std::function<QPoint()> at;
    // The key of the new picture under the finger.
    const char* key;
    // What the key does did not happen; it did.
    std::function<void()> checkNotDone;
    std::function<void()> checkDone;
    // Back to the home view, the console as it was.
    std::function<void(ConsoleWalk&, WindowFinger&)> restore;
};

// Back to the home view whatever a touch opened on the way.
void backHome(ConsoleWalk& walk)
{
    ModalPopups::cancelAll();
    dismissPopups();
    walk.returnHome();
}

// The operator looks for three beats of the refresh, long enough to see.
void lookUntilSeen(ConsoleWalk& walk)
{
    static_assert(3 * 100 >= TouchGate::kSeenMs);
    walk.look(3);
}

// A touch of the finger's length on the point, once the picture there could be seen.
void seenTap(ConsoleWalk& walk, WindowFinger& finger, QPoint at)
{
    lookUntilSeen(walk);
    timedTap(finger, walk.clock(), at, kDoubleTapTouchMs);
    pumpEvents();
}

// The fill-flow calibration armed, its help read: the start key waits.
void armFillFlowCalibration(ConsoleWalk& walk, WindowFinger& finger)
{
    walk.open(walkPage("calibration_fill_flow"));
    seenTap(walk, finger, globalCentre(shownWidget("m_calibrateButton")));
    REQUIRE(isShown("m_startStopButton"));
    auto* help = dynamic_cast<QWidget*>(currentPopup());
    REQUIRE(help != nullptr);
    seenTap(walk, finger, globalCentre(help));
    REQUIRE(currentPopup() == nullptr);
}

// Counting: the valve open, no volume to enter.
bool fillFlowCounting()
{
    return isShown("m_startStopButton") && !isShown("m_doneButton");
}

const std::vector<Change>& changes()
{
    static const std::vector<Change> table = {
        {"a menu entry opens a page: the tank level page's export with a stick in",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("calibrations"));
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_tankLevelSensorButton")); }, "m_exportButton",
         [] {
             CHECK_FALSE(QFile::exists(stickFile()));
             CHECK(currentPopup() == nullptr);
         },
         [] {
             CHECK(QFile::exists(stickFile()));
             CHECK(popupTexts(currentPopup()).contains("Exported Tank Sensor Calibration successfully."));
         },
         [](ConsoleWalk& walk, WindowFinger&) {
             dismissPopups();
             QFile::remove(stickFile());
             backHome(walk);
         }},
        {"a help closes: the liquid pressure sensor's presence",
         [](ConsoleWalk& walk, WindowFinger& finger) {
             walk.open(walkPage("installer_sensors"));
             seenTap(walk, finger, globalCentre(labelOfValue("m_btnPressureSensorValue")));
             REQUIRE(qobject_cast<CPopupMessage*>(currentPopup()) != nullptr);
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_btnPressureSensorValue")); }, "m_btnPressureSensorValue",
         [] {
             CHECK(datastoreGetBool(DS_PRESSURE_SENSOR_PRESENT) == 1);
             CHECK(currentPopup() == nullptr);
         },
         [] { CHECK(datastoreGetBool(DS_PRESSURE_SENSOR_PRESENT) == 0); },
         [](ConsoleWalk& walk, WindowFinger& finger) {
             if (datastoreGetBool(DS_PRESSURE_SENSOR_PRESENT) == 0)
                 seenTap(walk, finger, globalCentre(shownWidget("m_btnPressureSensorValue")));
             CHECK(datastoreGetBool(DS_PRESSURE_SENSOR_PRESENT) == 1);
             backHome(walk);
         }},
        {"a keypad is cancelled: the settings menu's entry beneath it",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("settings"));
             walk.step("fresh-code", "settings");
             walk.touch("m_oemButton", "code keypad");
             REQUIRE(shownKeypad() != nullptr);
             lookUntilSeen(walk);
         },
         [] { return globalCentre(keypadPictureKey(shownKeypad(), false)); }, "m_jobParamButton",
         [] {
             CHECK(pageShown("Settings"));
             CHECK_FALSE(pageShown("Settings->Job Parameters"));
             CHECK(shownKeypad() == nullptr);
         },
         [] { CHECK(pageShown("Settings->Job Parameters")); },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a keypad is accepted: the tank setup's value beneath it",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("installer_tank"));
             walk.touch("m_btnTankMinContentValue", "keypad");
             REQUIRE(shownKeypad() != nullptr);
             lookUntilSeen(walk);
         },
         [] { return globalCentre(keypadPictureKey(shownKeypad(), true)); }, "m_btnTankMaxContentValue",
         [] { CHECK(shownKeypad() == nullptr); }, [] { CHECK(shownKeypad() != nullptr); },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a choice is made: the working screen's spray tank beneath the rate chosen",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("working"));
             walk.touch("m_targetValue", "rate choice");
             REQUIRE(shownButtonGrid() != nullptr);
             lookUntilSeen(walk);
         },
         [] { return gridOptionOver(shownWidget("m_btnShowFilling")); }, "m_btnShowFilling",
         [] {
             CHECK(pageShown("WorkingViewCtrl"));
             CHECK_FALSE(pageShown("ToolsViewConfigFilling"));
             CHECK(shownButtonGrid() == nullptr);
         },
         [] { CHECK(pageShown("ToolsViewConfigFilling")); }, [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"home on the tool bar goes one page: the home view's settings entry beneath it",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("working_toolbar"));
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_btnHome")); }, "homeButton2",
         [] {
             CHECK(pageShown("HomeViewCtrl"));
             CHECK_FALSE(pageShown("Settings"));
         },
         [] { CHECK(pageShown("Settings")); }, [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"next goes one page: test inputs",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("diagnostics_inputs_1"));
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("nextButton")); }, "nextButton",
         [] {
             CHECK(pageShown(walkPage("diagnostics_inputs_2").confirm));
             CHECK_FALSE(pageShown(walkPage("diagnostics_inputs_3").confirm));
         },
         [] { CHECK(pageShown(walkPage("diagnostics_inputs_3").confirm)); },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"back goes one page: the operation page to the machine menu",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("machine_operation"));
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("backButton")); }, "backButton",
         [] { CHECK(pageShown("Settings->Machine")); },
         [] {
             CHECK(pageShown("Settings"));
             CHECK_FALSE(pageShown("Settings->Machine"));
         },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a key appears in place of another: the speed calibration's Cancel where Calibrate was",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("calibration_speed"));
             REQUIRE_FALSE(speedCalibrationRuns());
             lookUntilSeen(walk);
         },
         [] { return lowerPartOf("m_calibrateButton"); }, "m_cancelButton", [] { CHECK(speedCalibrationRuns()); },
         [] {
             CHECK_FALSE(speedCalibrationRuns());
             CHECK(isShown("m_calibrateButton"));
         },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a key appears in place of another: the speed calibration's Calibrate where Cancel was",
         [](ConsoleWalk& walk, WindowFinger& finger) {
             walk.open(walkPage("calibration_speed"));
             seenTap(walk, finger, globalCentre(shownWidget("m_calibrateButton")));
             REQUIRE(speedCalibrationRuns());
             lookUntilSeen(walk);
         },
         [] { return upperPartOf("m_cancelButton"); }, "m_calibrateButton",
         [] {
             CHECK_FALSE(speedCalibrationRuns());
             CHECK(isShown("m_calibrateButton"));
         },
         [] { CHECK(speedCalibrationRuns()); }, [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a key's own action changes its picture: the fill-flow calibration's start, the valve opened",
         [](ConsoleWalk& walk, WindowFinger& finger) {
             armFillFlowCalibration(walk, finger);
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_startStopButton")); }, "m_startStopButton",
         [] { CHECK(fillFlowCounting()); },
         [] {
             CHECK_FALSE(isShown("m_startStopButton"));
             CHECK(isShown("m_doneButton"));
         },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a key appears in place of another: the fill-flow calibration's collected volume where Stop was",
         [](ConsoleWalk& walk, WindowFinger& finger) {
             armFillFlowCalibration(walk, finger);
             seenTap(walk, finger, globalCentre(shownWidget("m_startStopButton")));
             REQUIRE(fillFlowCounting());
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_startStopButton")); }, "m_collectedVolumeValue",
         [] {
             // Stopped, the volume asked for, and no keypad for it yet.
             CHECK(isShown("m_doneButton"));
             CHECK(shownKeypad() == nullptr);
         },
         [] { CHECK(shownKeypad() != nullptr); }, [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a key's own action changes its picture: filling (2)'s start, filling started",
         [](ConsoleWalk& walk, WindowFinger&) {
             openFillingToFull(walk);
             REQUIRE(datastoreGetBool(DS_FILLING_ACTIVE) == 0);
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_fillingButton")); }, "m_fillingButton",
         [] { CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 1); },
         [] { CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 0); },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a key's own action changes its picture: filling (2)'s stop, filling stopped",
         [](ConsoleWalk& walk, WindowFinger& finger) {
             openFillingToFull(walk);
             seenTap(walk, finger, globalCentre(shownWidget("m_fillingButton")));
             REQUIRE(datastoreGetBool(DS_FILLING_ACTIVE) == 1);
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_fillingButton")); }, "m_fillingButton",
         [] { CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 0); },
         [] { CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 1); },
         [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
        {"a key's own action changes its label: the tool bar's regulation mode, manual regulation chosen",
         [](ConsoleWalk& walk, WindowFinger&) {
             walk.open(walkPage("working_toolbar"));
             REQUIRE_FALSE(manualRegulation());
             lookUntilSeen(walk);
         },
         [] { return globalCentre(shownWidget("m_btnAutoMan")); }, "m_btnAutoMan", [] { CHECK(manualRegulation()); },
         [] { CHECK_FALSE(manualRegulation()); }, [](ConsoleWalk& walk, WindowFinger&) { backHome(walk); }},
    };
    return table;
}

}  // namespace

TEST_CASE("a double tap acts once: its second touch meets a page shown or uncovered by its first and acts on nothing; "
          "the same touch once seen acts; a refreshing working screen takes every touch")
{
    ConsoleWalk walk;
    WindowFinger finger(walk.window());
    // The tank level page's export with a stick in, and a calibration to export.
    REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_WRITE) == 1);
    REQUIRE(QDir().mkpath(GreyfellCommon::usbRootPath()));
    walk.open(walkPage("tank_level"));
    REQUIRE(waitFor(
        [] {
            pumpEvents();
            return shownWidget("m_exportButton")->isEnabled();
        },
        20000));
    walk.returnHome();

    for (const Change& change : changes()) {
        for (const uint32_t gapMs : {60u, 120u, 200u}) {
            INFO(std::string(change.name) << ", second touch " << gapMs << " ms after the first");
            change.prepare(walk, finger);
            const QPoint at = change.at();
            KestromPushButton* key = nullptr;
            std::unique_ptr<KeyPresses> presses;
            doubleTap(finger, walk.clock(), at, gapMs, [&] {
                // The point lies on the key of the picture, shown and able to act.
                key = qobject_cast<KestromPushButton*>(QApplication::widgetAt(at));
                REQUIRE(key != nullptr);
                CHECK(key->objectName() == change.key);
                CHECK(key->isEnabled());
                const QWindow* modal = QGuiApplication::modalWindow();
                REQUIRE((modal == nullptr || modal == key->window()->windowHandle()));
                presses = std::make_unique<KeyPresses>();
                return at;
            });
            CHECK(presses->count() == 0);
            CHECK_FALSE(anyKeyDown());
            change.checkNotDone();

            const KeyPresses seenPresses;
            seenTap(walk, finger, at);
            CHECK(seenPresses.count() == 1);
            change.checkDone();
            change.restore(walk, finger);
        }
    }

    QDir(GreyfellCommon::usbRootPath()).removeRecursively();

    INFO("the working screen while spraying, its values and sections changing: a touch at once after a change acts");
    walk.open(walkPage("working"));
    // Manual regulation sprays without a speed.
    walk.toggleRegulation();
    walk.switchMaster(true);
    EvSignal::EventSignals* hub = EvSignal::EventSignals::instance();
    // The rate field: the actual rate shows there in place of the target while spraying.
    const QPoint onRate = globalCentre(shownWidget("m_targetValue"));
    for (int beat = 0; beat < 30; ++beat) {
        hub->boomSectionsChanged(static_cast<uint16_t>(beat % 2 == 0 ? 9 : 13));
        hub->activeSectionStatusChanged(beat % 2 == 0 ? 0x1FFu : 0x0F0u);
        walk.look(1);
    }
    REQUIRE(datastoreGetBool(DS_SPRAYING_ACTIVE) == 1);
    REQUIRE(shownButtonGrid() == nullptr);
    KeyPresses presses;
    timedTap(finger, walk.clock(), onRate, kDoubleTapTouchMs);
    pumpEvents();
    CHECK(presses.count() == 1);
    CHECK(shownButtonGrid() != nullptr);
    hub->boomSectionsChanged(datastoreGetUint16(DS_NUMBER_OF_SECTIONS));
    walk.chooseOption(ConsoleWalk::highlightedOption(), "working");
    walk.switchMaster(false);
    walk.toggleRegulation();
    walk.returnHome();
}
