/*
 * Tests how id push buttons handle a touch: whether a press completes or is cancelled depending on
 * where the finger goes, the order of the id signals beside Qt's own, toggling, the key beep, and
 * how a press ends when a modal window closes or opens under the finger. Each case builds a fresh
 * ShownButton page, drives the button through the touch helpers and counts signals with
 * QSignalSpy. The beep case installs countBuzzer as the buzzer line writer before beepInit and
 * removes it after beepStop. Where a TouchGate is involved, a ManualClock is advanced by
 * TouchGate::kSeenMs after a window shows, so that the next touch counts as made on something
 * already seen.
 */
#include "beep.h"
#include "cidpushbutton.h"
#include "datastore.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "modalpopups.h"
#include "test_wait.h"
#include "touchgate.h"

#include <doctest/doctest.h>

#include <QSignalSpy>
#include <QWindow>

#include <atomic>
#include <string>

namespace {

// Records every id signal and Qt's clicked from construction on; each recorded call's arguments
// are read back as at(call).at(argument).
struct Spies {
    explicit Spies(CIdPushButton* button)
        : pressed(button, &CIdPushButton::Pressed), released(button, &CIdPushButton::Released),
          cancelled(button, &CIdPushButton::Cancelled), toggled(button, &CIdPushButton::Toggled),
          clicked(button, &QAbstractButton::clicked)
    { }
    QSignalSpy pressed, released, cancelled, toggled, clicked;
};

// A 100 x 50 button shown at its place on a page.
template <class Button>
struct ShownButton : WithGuiApplication {
    // Both geometry types are set to the same value before the button is built, so each test
    // starts from the same settings whatever an earlier test left behind.
    ShownButton()
    {
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        page.resize(480, 272);
        button = new Button(7, &page);
        // Local pixels run from 0 to 99 across and 0 to 49 down, so the bottom-right pixel is (99,
        // 49), the point the margin cases offset from.
        button->setGeometry(100, 100, 100, 50);
        page.show();
    }
    QWidget page;
    Button* button;
};

std::atomic<int> buzzerOnEdges{0};
std::atomic<uint32_t> buzzerLevel{0};

// Line writer handed to beepSetLineWriter; writes to any line other than 1 are ignored.
void countBuzzer(uint32_t line, uint32_t level)
{
    if (line != 1)
        return;
    buzzerLevel = level;
    if (level)
        ++buzzerOnEdges;
}

}  // namespace

TEST_CASE("a press completes wherever it is lifted unless the finger left the cancel margin")
{
    struct Case {
        int dx, dy;  // finger position relative to the button's bottom-right pixel
        bool completes;
    };
    // KestromPushButton: margin 50, edges included
    const Case cases[] = {
        {49, 0, true},    {50, 0, true},  {51, 0, false},
        {0, 50, true},    {0, 51, false}, {-149, -99, true},  // (-49, -49): inside on the top-left
        {-151, 0, false},                                     // x = -51
    };
    // A fresh page and button per case, so every spy starts at zero.
    for (const Case& c : cases) {
        CAPTURE(c.dx);
        CAPTURE(c.dy);
        ShownButton<KestromPushButton> shown;
        KestromPushButton* button = shown.button;
        Spies spies(button);
        QSignalSpy actions(button, &KestromPushButton::takeAction);
        touchPress(button);
        CHECK(button->isDown());
        // The move alone decides the case. For example, dx 50 puts the finger at x = 149, 50
        // pixels right of the last pixel, and the press stays down; at dx 51 it is cancelled at
        // once, which is why isDown and Cancelled are checked before the release.
        touchMove(button, QPoint(99 + c.dx, 49 + c.dy));
        CHECK(button->isDown() == c.completes);
        CHECK(spies.cancelled.count() == (c.completes ? 0 : 1));
        // Pressed was counted once in either case, but a cancelled press sends no Released, no
        // takeAction and no clicked.
        touchRelease(button, QPoint(99 + c.dx, 49 + c.dy));
        CHECK_FALSE(button->isDown());
        CHECK(spies.pressed.count() == 1);
        CHECK(spies.released.count() == (c.completes ? 1 : 0));
        CHECK(actions.count() == (c.completes ? 1 : 0));
        CHECK(spies.clicked.count() == (c.completes ? 1 : 0));
        if (c.completes) {
            CHECK(actions.at(0).at(0).toInt() == 7);
            // clicked carries the checked state, which is false for a button that is not
            // checkable.
            CHECK(spies.clicked.at(0).at(0).toBool() == false);
        } else {
            CHECK(spies.cancelled.at(0).at(0).toInt() == 7);
        }
    }
}

// With no margin, (100, 10) lies one pixel past the right edge at x 99 and cancels the press.
TEST_CASE("a plain id button cancels on any move outside its own rectangle")
{
    ShownButton<CIdPushButton> shown;
    Spies spies(shown.button);
    touchPress(shown.button);
    touchMove(shown.button, QPoint(99, 49));  // the last pixel still counts
    CHECK(spies.cancelled.count() == 0);
    touchMove(shown.button, QPoint(100, 10));
    CHECK(spies.cancelled.count() == 1);
    touchMove(shown.button, QPoint(10, 10));  // coming back does not resume the press
    touchRelease(shown.button, QPoint(10, 10));
    CHECK(spies.released.count() == 0);
    CHECK(spies.clicked.count() == 0);

    // doctest reruns the test from the start for each subcase, so each one begins with fresh spies
    // after the main part's cancelled press. That is why pressed counts 2 here: the main part's
    // press plus one of the two presses below.
    SUBCASE("a release without a press and a second press during a press are ignored")
    {
        touchRelease(shown.button);
        CHECK(spies.released.count() == 0);
        touchPress(shown.button);
        touchPress(shown.button);
        touchRelease(shown.button);
        CHECK(spies.pressed.count() == 2);
        CHECK(spies.released.count() == 1);
    }

    SUBCASE("a changed id is sent by later presses")
    {
        // The button was built with id 7; the release of the next tap carries 12.
        shown.button->setId(12);
        tap(shown.button);
        REQUIRE(spies.released.count() == 1);
        CHECK(spies.released.at(0).at(0).toInt() == 12);
    }
}

TEST_CASE("a checkable button toggles only on a completed press, after clicked")
{
    ShownButton<KestromPushButton> shown;
    KestromPushButton* button = shown.button;
    button->setCheckable(true);
    Spies spies(button);
    QStringList order;
    QObject::connect(button, &QAbstractButton::clicked, [&] { order << "clicked"; });
    QObject::connect(button, &CIdPushButton::Toggled, [&](int, bool) { order << "toggled"; });

    touchPress(button);
    // (300, 10) lies far past the right edge, so the press is cancelled and the checked state is
    // left alone.
    touchMove(button, QPoint(300, 10));
    touchRelease(button);
    CHECK_FALSE(button->isChecked());
    CHECK(spies.toggled.count() == 0);

    tap(button);
    CHECK(button->isChecked());
    REQUIRE(spies.toggled.count() == 1);
    CHECK(spies.toggled.at(0).at(0).toInt() == 7);
    CHECK(spies.toggled.at(0).at(1).toBool() == true);
    // The lambdas record the order in which the two signals arrive: Toggled comes after clicked.
    CHECK(order == QStringList({"clicked", "toggled"}));
    tap(button);
    CHECK_FALSE(button->isChecked());
}

TEST_CASE("a touch sends the id signals beside Qt's: the press after pressed, the completion before released")
{
    ShownButton<KestromPushButton> shown;
    KestromPushButton* button = shown.button;
    QStringList order;
    QObject::connect(button, &QAbstractButton::pressed, [&] { order << "pressed"; });
    QObject::connect(button, &CIdPushButton::Pressed, [&](int id) { order << QString("Pressed %1").arg(id); });
    QObject::connect(button, &CIdPushButton::Released, [&](int id) { order << QString("Released %1").arg(id); });
    QObject::connect(button, &KestromPushButton::takeAction,
                     [&](int id) { order << QString("takeAction %1").arg(id); });
    QObject::connect(button, &QAbstractButton::released, [&] { order << "released"; });
    QObject::connect(button, &QAbstractButton::clicked, [&] { order << "clicked"; });

    tap(button);
    CHECK(order == QStringList({"pressed", "Pressed 7", "Released 7", "takeAction 7", "released", "clicked"}));

    order.clear();
    // (120, 10) lies outside the 100-wide button, so not even Qt's pressed goes out.
    touchPress(button, QPoint(120, 10));  // beside the button: it does not go down
    touchRelease(button, QPoint(120, 10));
    CHECK(order.isEmpty());
}

TEST_CASE("each press beeps once while the key beep is on, also when it is cancelled")
{
    REQUIRE(datastoreInit(2) == 0);
    // The counter is global, so it is reset before the buzzer starts writing.
    buzzerOnEdges = 0;
    beepSetLineWriter(countBuzzer);
    beepInit();
    ShownButton<KestromPushButton> shown;

    SUBCASE("key beep off")
    {
        REQUIRE(datastoreSetBool(DS_KEY_BEEP, 0) == DS_OK);
        tap(shown.button);
        beepSync();  // the buzzer task has taken every request made so far
        CHECK(buzzerOnEdges == 0);
    }
    SUBCASE("key beep on")
    {
        REQUIRE(datastoreSetBool(DS_KEY_BEEP, 1) == DS_OK);
        tap(shown.button);
        // waitFor polls for up to the given milliseconds. Waiting for level 0 makes sure the first
        // click has ended, so the next beep's nonzero write is counted on its own.
        CHECK(waitFor([] { return buzzerOnEdges == 1; }, 2000));
        CHECK(waitFor([] { return buzzerLevel == 0; }, 10000));  // the click is over
        touchPress(shown.button);
        touchMove(shown.button, QPoint(400, 10));
        touchRelease(shown.button);
        CHECK(waitFor([] { return buzzerOnEdges == 2; }, 2000));
        CHECK(waitFor([] { return buzzerLevel == 0; }, 10000));
        // After the sync, a late extra beep would have raised the count above 2.
        beepSync();
        CHECK(buzzerOnEdges == 2);
    }
    // Runs after either subcase.
    beepStop();
    beepSetLineWriter(nullptr);
}

TEST_CASE("the themed button's set-up")
{
    ShownButton<KestromPushButton> shown;
    KestromPushButton* button = shown.button;
    CHECK(button->autoRepeatDelay() == 200);
    CHECK(button->focusPolicy() == Qt::NoFocus);
    CHECK(button->contentsMargins() == QMargins(2, 2, 2, 2));
    button->setSvgIcon(":/images/home.svg", QSize(40, 40));
    CHECK(button->iconSize() == QSize(40, 40));
    CHECK_FALSE(button->icon().isNull());
    CHECK(button->icon().availableSizes().contains(QSize(40, 40)));
}

namespace {

// A kit pop-up holding one key, as the keypads and grids are: a modal window
// of its own over the page.
struct KeyPopup : ModalPopupWindow {
    // The key sits at (20, 20), 100 by 60, inside the 200 by 120 window that open places at (40,
    // 40).
    KeyPopup() : key(new KestromPushButton(3, this)) { key->setGeometry(20, 20, 100, 60); }
    void timedUpdate() override { }
    void open()
    {
        move(40, 40);
        resize(200, 120);
        show();
        // Lets the window come up before anything touches it.
        pumpEvents();
    }
    KestromPushButton* key;
};

}  // namespace

TEST_CASE("a key whose window closes under the finger ends its press: opened again, one press acts")
{
    enum class Closes { OnPress, OnPressOpeningAnother, ByAlarmWhileHeld };
    const struct {
        const char* name;
        Closes closes;
    } cases[] = {
        // the keypad's accept and cancel; the release lands on the page below
        {"on its press, the release elsewhere", Closes::OnPress},
        // the release comes through the window system to the page, which the
        // other modal window blocks: Qt drops it
        {"on its press, opening another pop-up", Closes::OnPressOpeningAnother},
        // a grid's option, which acts on its release
        {"by an alarm while the key is held", Closes::ByAlarmWhileHeld},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        ShownButton<KestromPushButton> shown;
        QWidget& page = shown.page;
        KeyPopup popup;
        KeyPopup other;
        KestromPushButton* key = popup.key;
        // In the first two cases the popup closes on Qt's pressed; in the alarm case it closes on
        // takeAction, which a cancelled press never sends.
        const bool actsOnPress = c.closes != Closes::ByAlarmWhileHeld;
        if (actsOnPress)
            QObject::connect(key, &QAbstractButton::pressed, &popup, [&] {
                popup.close();
                if (c.closes == Closes::OnPressOpeningAnother)
                    other.open();
            });
        else
            QObject::connect(key, &KestromPushButton::takeAction, &popup, &QWidget::close);
        QSignalSpy pressed(key, &QAbstractButton::pressed);
        QSignalSpy actions(key, &KestromPushButton::takeAction);
        QSignalSpy cancelled(key, &CIdPushButton::Cancelled);
        ManualClock clock;
        popup.open();
        // The key touched once it could be seen.
        clock.advance(TouchGate::kSeenMs);

        // The key's centre (49, 29), shifted by its (20, 20) offset, gives (69, 49) in popup
        // coordinates.
        const QPoint onKey = key->mapTo(&popup, key->rect().center());
        if (c.closes == Closes::OnPressOpeningAnother) {
            // The press goes through the popup's window, so the other modal popup opens while the
            // press is handled. The release then goes to the page's window, which that popup
            // blocks.
            QTest::mousePress(popup.windowHandle(), Qt::LeftButton, Qt::NoModifier, onKey);
            REQUIRE(other.isVisible());
            QTest::mouseRelease(page.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                page.mapFromGlobal(popup.mapToGlobal(onKey)));
            other.close();
        } else {
            touchPress(key);
            if (c.closes == Closes::ByAlarmWhileHeld)
                CHECK(ModalPopups::cancelAll() == 1);
            // The release lands on the page at the same screen point, since the popup has closed.
            touchRelease(&page, page.mapFromGlobal(popup.mapToGlobal(onKey)));
        }
        pumpEvents();
        REQUIRE_FALSE(popup.isVisible());
        CHECK_FALSE(key->isDown());
        CHECK(pressed.count() == 1);
        CHECK(actions.count() == 0);
        // A held key whose window an alarm closed was cancelled; one that
        // acted on its press has nothing to cancel.
        CHECK(cancelled.count() == (actsOnPress ? 0 : 1));

        // Second round: for the press-acting cases the popup closes on the press again, so no
        // action follows; the alarm case now completes and acts once.
        popup.open();
        CHECK_FALSE(key->isDown());
        tap(key);
        CHECK(pressed.count() == 2);
        CHECK(actions.count() == (actsOnPress ? 0 : 1));
        CHECK_FALSE(popup.isVisible());
        CHECK_FALSE(key->isDown());
    }
}

TEST_CASE("a key that a window opens over while it is held comes up without acting; its next touch acts")
{
    enum class Opens { ModalWindowMeanwhile, ModalWindowOnItsPress, PopupOverItsPage };
    const struct {
        const char* name;
        Opens opens;
    } cases[] = {
        // a keypad or grid opened by something else while the finger is down:
        // the release goes to the blocked page, and Qt drops it
        {"a modal window opens meanwhile", Opens::ModalWindowMeanwhile},
        // a key that opens a modal window on its press: it acted already
        {"its own press opens a modal window", Opens::ModalWindowOnItsPress},
        // a pop-up of the overlay manager over its page (the manager cuts the
        // press off; the release would still come to the key)
        {"a pop-up opens over its page", Opens::PopupOverItsPage},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        ShownButton<KestromPushButton> shown;
        KestromPushButton* key = shown.button;
        KeyPopup window;
        QSignalSpy pressed(key, &QAbstractButton::pressed);
        QSignalSpy actions(key, &KestromPushButton::takeAction);
        QSignalSpy cancelled(key, &CIdPushButton::Cancelled);
        if (c.opens == Opens::ModalWindowOnItsPress)
            QObject::connect(key, &QAbstractButton::pressed, &window, &KeyPopup::open);
        // Lets the page show before the finger touches it.
        pumpEvents();

        ManualClock clock;
        WindowFinger finger(&shown.page);
        // The finger presses through the page's window at screen points, so once a modal window is
        // up the release goes where the window system sends it.
        const QPoint onKey = key->mapToGlobal(key->rect().center());
        finger.press(onKey);
        if (c.opens == Opens::ModalWindowMeanwhile)
            window.open();
        if (c.opens == Opens::PopupOverItsPage)
            CIdPushButton::cutOffPress();
        // In all three cases the key is already up before the finger lifts.
        CHECK_FALSE(key->isDown());
        finger.release(onKey);
        pumpEvents();
        CHECK_FALSE(key->isDown());
        CHECK(pressed.count() == 1);
        CHECK(actions.count() == 0);
        // One that acted on its press has nothing to cancel.
        CHECK(cancelled.count() == (c.opens == Opens::ModalWindowOnItsPress ? 0 : 1));

        window.close();
        // Disconnected so that the second tap does not open the window again.
        QObject::disconnect(key, &QAbstractButton::pressed, &window, &KeyPopup::open);
        pumpEvents();
        // Touched again once the page the window uncovered could be seen.
        clock.advance(TouchGate::kSeenMs);
        finger.tap(onKey);
        pumpEvents();
        CHECK(pressed.count() == 2);
        CHECK(actions.count() == 1);
        CHECK_FALSE(key->isDown());
    }
}

TEST_CASE("cutting off a press touches no key once the press has ended")
{
    ShownButton<KestromPushButton> shown;
    KestromPushButton* key = shown.button;
    QSignalSpy actions(key, &KestromPushButton::takeAction);
    QSignalSpy cancelled(key, &CIdPushButton::Cancelled);
    tap(key);
    // Cut off after the tap has ended: nothing is cancelled.
    CIdPushButton::cutOffPress();
    touchPress(key);
    touchMove(key, QPoint(400, 25));  // slid off: cancelled
    // The slide already cancelled this press, so Cancelled stays at 1.
    CIdPushButton::cutOffPress();
    touchRelease(key);
    CHECK(actions.count() == 1);
    CHECK(cancelled.count() == 1);
    CHECK_FALSE(key->isDown());
}
