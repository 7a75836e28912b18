// Touches that meet a window as it opens over the page (a pop-up, a keypad, a
// choice), a page uncovered as it closes, or another page, given as the window
// system gives them: to the windows, routed by Qt from there.
#include "buttongridwidget.h"
#include "clocktimer.h"
#include "cpopupmessage.h"
#include "cpopupquery.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "modalpopups.h"
#include "numerickeypadwidget.h"
#include "overlay_probe.h"
#include "touchgate.h"

#include <doctest/doctest.h>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSeen = TouchGate::kSeenMs;
// From the save key's release to the result popping up: the core's answer.
constexpr uint32_t kAnswerMs = 4;

uint32_t inSteps100(uint32_t ms)
{
    return (ms + 99) / 100 * 100;
}

// A diagnostics page in the main window: a key that saves a log (the result
// pops up when the core answers, kAnswerMs later) and the home key, whose
// touch leaves the page for the home view, the page stack's other page. The
// home key lies where the result pop-up opens. The test's touches begin once
// the page shown could be seen.
struct SavePage : OverlayHost {
    SavePage() : finger(central)
    {
        stack = new QStackedWidget(central);
        stack->setGeometry(0, 0, 480, 272);
        page = new QWidget;
        homeView = new QWidget;
        stack->addWidget(page);
        stack->addWidget(homeView);
        save = new KestromPushButton(1, page);
        save->setGeometry(3, 187, 205, 52);
        home = new KestromPushButton(2, page);
        home->setGeometry(418, 210, 60, 60);
        QObject::connect(save, &KestromPushButton::takeAction, [this] { answer.start(kAnswerMs); });
        QObject::connect(&answer, &ClockTimer::timeout, [this] {
            result = CPopupMessage::information("Log Data Saved", "The log data has been saved.", 9, 3, 21, 0);
            acknowledged = std::make_unique<QSignalSpy>(result.data(), &CPopupMessage::popupAcknowledge);
        });
        QObject::connect(home, &KestromPushButton::takeAction, [this] {
            ++homes;
            stack->setCurrentWidget(homeView);
        });
        stack->show();
        pumpEvents();
        ManualClock look;
        look.advance(kSeen);
    }

    QPoint onSave() const { return save->mapToGlobal(save->rect().center()); }
    QPoint onHome() const { return home->mapToGlobal(home->rect().center()); }
    // On the main window beside the pop-up (the backplane there).
    QPoint besidePopup() const { return central->mapToGlobal(QPoint(3, 3)); }
    bool resultShown() const { return !result.isNull() && result->isShown(); }

    // A touch of 15 ms on the save key; returns once its result is up.
    void saveLog(ManualClock& clock)
    {
        timedTap(finger, clock, onSave(), 15);
        REQUIRE_FALSE(resultShown());
        clock.advance(kAnswerMs);
        REQUIRE(resultShown());
    }

    // How long the result stays up from now, in steps of 100 ms (at most 30 s).
    uint32_t resultStaysMs(ManualClock& clock)
    {
        uint32_t ms = 0;
        while (resultShown() && ms < 30000) {
            clock.advance(100);
            ms += 100;
        }
        return ms;
    }

    WindowFinger finger;
    ClockTimer answer;
    QStackedWidget* stack;
    QWidget* page;
    QWidget* homeView;
    KestromPushButton* save;
    KestromPushButton* home;
    QPointer<CPopupMessage> result;
    std::unique_ptr<QSignalSpy> acknowledged;
    int homes = 0;
};

}  // namespace

TEST_CASE("a touch that came down before the result of a save was seen neither closes nor acknowledges it")
{
    const struct {
        const char* name;
        bool beforeResult;
        uint32_t afterResultMs;  // from the result popping up to home's press
    } cases[] = {
        {"home 10 ms after the save's release, on the result", false, 10 - kAnswerMs},
        {"home 30 ms after the save's release, on the result", false, 30 - kAnswerMs},
        {"home 50 ms after the save's release, on the result", false, 50 - kAnswerMs},
        {"home a moment short of the result being seen", false, kSeen - 1},
        {"home pressed as the result pops up over it", true, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        SavePage screen;
        ManualClock clock;
        QSignalSpy homeCancelled(screen.home, &CIdPushButton::Cancelled);
        uint32_t upMs = 15;  // the result's time up at home's release
        if (c.beforeResult) {
            timedTap(screen.finger, clock, screen.onSave(), 15);
            clock.advance(kAnswerMs - 2);
            screen.finger.press(screen.onHome());
            REQUIRE(screen.home->isDown());
            clock.advance(2);
            REQUIRE(screen.resultShown());
            // The pop-up covers the key: it comes up at once.
            CHECK_FALSE(screen.home->isDown());
            clock.advance(13);
            upMs = 13;
        } else {
            screen.saveLog(clock);
            clock.advance(c.afterResultMs);
            screen.finger.press(screen.onHome());
            clock.advance(15);
            upMs += c.afterResultMs;
        }
        screen.finger.release(screen.onHome());
        pumpEvents();

        CHECK(screen.resultShown());
        CHECK(screen.acknowledged->count() == 0);
        CHECK(screen.homes == 0);
        CHECK_FALSE(screen.home->isDown());
        CHECK(homeCancelled.count() == (c.beforeResult ? 1 : 0));
        // The result stays for its 9 s.
        CHECK(screen.resultStaysMs(clock) == inSteps100(9000 - upMs));
        // A touch as it leaves lands on a page not yet seen again; the next
        // one, once it could be, acts.
        screen.finger.tap(screen.onHome());
        pumpEvents();
        CHECK(screen.homes == 0);
        CHECK_FALSE(screen.home->isDown());
        clock.advance(kSeen);
        screen.finger.tap(screen.onHome());
        pumpEvents();
        CHECK(screen.homes == 1);
    }
}

TEST_CASE("a pop-up takes a touch that came down on it once it could be seen: on it acknowledged, beside it not")
{
    const struct {
        const char* name;
        bool onIt;
    } cases[] = {{"on it", true}, {"beside it", false}};
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        SavePage screen;
        ManualClock clock;
        screen.saveLog(clock);
        clock.advance(kSeen);
        const QPoint at = c.onIt ? screen.onHome() : screen.besidePopup();
        timedTap(screen.finger, clock, at, 15);
        pumpEvents();
        CHECK(screen.result.isNull());
        CHECK(screen.acknowledged->count() == (c.onIt ? 1 : 0));
        CHECK(screen.homes == 0);
    }
}

TEST_CASE("three rounds of save, home 30 ms later and an 11 s wait: each result shown for its time, home up after")
{
    SavePage screen;
    ManualClock clock;
    for (int round = 1; round <= 3; ++round) {
        CAPTURE(round);
        screen.saveLog(clock);
        clock.advance(30);
        timedTap(screen.finger, clock, screen.onHome(), 15);
        pumpEvents();
        CHECK(screen.acknowledged->count() == 0);
        const uint32_t stays = screen.resultStaysMs(clock);
        CHECK(stays == inSteps100(9000 - 45));
        clock.advanceInSteps(11000 - 45 - stays);
        CHECK(screen.page->isVisible());
        CHECK_FALSE(screen.home->isDown());
        CHECK(screen.homes == 0);
    }
    screen.finger.tap(screen.onHome());
    pumpEvents();
    CHECK(screen.homes == 1);
    CHECK(screen.homeView->isVisible());
}

TEST_CASE("a question is answered only by a touch that came down on its button once it could be seen")
{
    const struct {
        const char* name;
        bool pressBeforeOpening;
        uint32_t afterOpeningMs;
        int answer;
    } cases[] = {
        {"pressed where Yes opens, released on it", true, 0, -1},
        {"touched at once", false, 0, -1},
        {"touched once seen", false, kSeen, 1},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        OverlayHost host;
        ManualClock clock;
        WindowFinger finger(host.central);
        // Where the Yes button will be: a first question shows it.
        QPointer<CPopupQuery> probe = CPopupQuery::askYesNo("Clear the totals?", 1, 0, 0);
        pumpEvents();
        QWidget* yesButton = nullptr;
        for (KestromPushButton* button : probe->findChildren<KestromPushButton*>())
            if (button->text() == "Yes")
                yesButton = button;
        REQUIRE(yesButton != nullptr);
        const QPoint onYes = yesButton->mapToGlobal(yesButton->rect().center());
        probe->respond(0);
        pumpEvents();
        REQUIRE(host.manager->currentOverlay() == nullptr);

        int answer = -1;
        if (c.pressBeforeOpening)
            finger.press(onYes);
        QPointer<CPopupQuery> query = CPopupQuery::askYesNo("Clear the totals?", 1, 0, 0);
        QObject::connect(query.data(), &CPopupQuery::ResponseReceived, [&answer](CPopupQuery*, int a) { answer = a; });
        pumpEvents();
        clock.advance(c.afterOpeningMs);
        if (!c.pressBeforeOpening)
            finger.press(onYes);
        clock.advance(15);
        finger.release(onYes);
        pumpEvents();
        CHECK(answer == c.answer);
        CHECK(query.isNull() == (c.answer != -1));
        if (!query.isNull())
            query->respond(0);
        pumpEvents();
    }
}

TEST_CASE("a touch on a message that a priority-3 pop-up pre-empts ends there: neither acknowledged nor closed")
{
    OverlayHost host;
    ManualClock clock;
    WindowFinger finger(host.central);
    QPointer<CPopupMessage> message = CPopupMessage::showWarning("Check the tank.");
    QSignalSpy messageAcknowledged(message.data(), &CPopupMessage::popupAcknowledge);
    pumpEvents();
    clock.advance(kSeen);
    const QPoint onMessage = message->mapToGlobal(QPoint(20, 20));
    finger.press(onMessage);
    QPointer<CPopupMessage> alarm = CPopupMessage::showWarning("Pressure too high.", 0, 0, -1, 3);
    QSignalSpy alarmAcknowledged(alarm.data(), &CPopupMessage::popupAcknowledge);
    REQUIRE(alarm->isShown());
    finger.release(onMessage);
    pumpEvents();
    CHECK(alarm->isShown());
    CHECK(alarmAcknowledged.count() == 0);
    CHECK_FALSE(message.isNull());
    CHECK(messageAcknowledged.count() == 0);
    // The alarm seen and touched: the message is back, and takes its own touch.
    clock.advance(kSeen);
    finger.tap(onMessage);
    pumpEvents();
    CHECK(alarm.isNull());
    REQUIRE_FALSE(message.isNull());
    CHECK(message->isShown());
    clock.advance(kSeen);
    finger.tap(onMessage);
    pumpEvents();
    CHECK(message.isNull());
}

namespace {

// A page that opens every kind of window over itself, for long runs of random
// touches: a save key whose result pops up when the core answers, a key that
// asks a question, a value key that opens the keypad (a modal window; a value
// above 100 is refused in a pop-up), a rate key that opens the choice of three
// rates (a modal grid over the whole page) and the home key to a home view
// with its way back; and keys that change in place: a calibrate key that gives
// way to a cancel key over its lower half, and back, and a regulation key that
// its own touch relabels. Alarms come as the alarm listener brings them: modal
// windows cancelled, the one kept message queued with priority 3.
struct BusyPage : SavePage {
    BusyPage() : keypad("Rate", central), rates(central)
    {
        ask = new KestromPushButton(3, page);
        ask->setGeometry(3, 30, 205, 52);
        value = new KestromPushButton(4, page);
        value->setGeometry(210, 30, 205, 52);
        rate = new KestromPushButton(6, page);
        rate->setGeometry(210, 110, 205, 52);
        back = new KestromPushButton(5, homeView);
        back->setGeometry(418, 2, 60, 60);
        calibrate = new KestromPushButton(7, page);
        calibrate->setGeometry(3, 100, 205, 52);
        cancel = new KestromPushButton(8, page);
        cancel->setGeometry(3, 126, 150, 52);
        regulation = new KestromPushButton(9, page);
        regulation->setGeometry(418, 120, 60, 60);
        regulation->setText("Man\nReg");
        // Keys made after their page was shown stay hidden until shown.
        for (QWidget* key : {ask, value, rate, back, calibrate, regulation})
            key->show();
        QObject::connect(calibrate, &KestromPushButton::takeAction, [this] {
            calibrate->hide();
            cancel->show();
        });
        QObject::connect(cancel, &KestromPushButton::takeAction, [this] {
            cancel->hide();
            calibrate->show();
        });
        QObject::connect(regulation, &KestromPushButton::takeAction,
                         [this] { regulation->setText(regulation->text() == "Man\nReg" ? "Auto\nReg" : "Man\nReg"); });
        keypad.setRange(0, 100, 1, "l/ha");
        for (int id = 1; id <= 3; ++id) {
            auto* option = new KestromPushButton(id, nullptr);
            option->setText(QString::number(id * 25));
            rates.addButton(option);
        }
        rates.layoutPage();
        rates.resize(480, 272);
        QObject::connect(ask, &KestromPushButton::takeAction,
                         [] { CPopupQuery::askYesNo("Clear the totals?", 1, 0, 0); });
        QObject::connect(value, &KestromPushButton::takeAction, [this] {
            keypad.show();
            keypad.move(central->mapToGlobal(GuiGeometry::centeredPosition(keypad.width(), keypad.height())));
        });
        QObject::connect(rate, &KestromPushButton::takeAction, [this] {
            rates.show();
            rates.move(central->mapToGlobal(QPoint(0, 0)));
        });
        QObject::connect(back, &KestromPushButton::takeAction, [this] {
            ++backs;
            stack->setCurrentWidget(page);
        });
        alarm = CPopupMessage::showWarning("Normal Priority alarm", 0, 0, -1, COverlayManager::PriorityNoQueue);
        alarm->setDeleteOnClose(false);
        pumpEvents();
        // The keys shown on the page already up: seen before the test's touches.
        ManualClock look;
        look.advance(kSeen);
    }
    ~BusyPage() { delete alarm; }

    void raiseAlarm()
    {
        ModalPopups::cancelAll();
        alarm->restartTimer();
        alarm->enqueue(COverlayManager::PriorityPreempt);
    }

    // The keypad's key for a character, by its accessible name ("0x35" for 5).
    KestromPushButton* keypadKey(char c) const
    {
        const QString name = QStringLiteral("0x") + QString::number(c, 16).toUpper();
        for (KestromPushButton* key : keypad.findChildren<KestromPushButton*>())
            if (key->accessibleName() == name)
                return key;
        return nullptr;
    }
    // The picture keys of the entry row: cancel on the left, accept on the right.
    KestromPushButton* keypadPictureKey(bool right) const
    {
        KestromPushButton* found = nullptr;
        for (KestromPushButton* key : keypad.findChildren<KestromPushButton*>())
            if (key->accessibleName().isEmpty() && key->text().isEmpty() && !key->icon().isNull() &&
                (found == nullptr || (right ? key->x() > found->x() : key->x() < found->x())))
                found = key;
        return found;
    }
    KestromPushButton* rateOption(int id) const
    {
        for (KestromPushButton* option : rates.pageButtons(1))
            if (option->id() == id)
                return option;
        return nullptr;
    }

    NumericKeypadWidget keypad;
    ButtonGridWidget rates;
    CPopupMessage* alarm;
    KestromPushButton* ask;
    KestromPushButton* value;
    KestromPushButton* rate;
    KestromPushButton* back;
    KestromPushButton* calibrate;
    KestromPushButton* cancel;
    KestromPushButton* regulation;
    int backs = 0;
};

bool anyKeyDown()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* key = qobject_cast<CIdPushButton*>(widget); key != nullptr && key->isDown())
            return true;
    return false;
}

QtMessageHandler gOtherMessages = nullptr;

// Keeps QTest's warning about a release outside the window that took the
// press (where the window system sends it) out of the output.
void quietOutsideWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QStringLiteral("Mouse event at")) && gOtherMessages != nullptr)
        gOtherMessages(type, context, message);
}

}  // namespace

TEST_CASE("a keypad or a choice that a touch opens takes no touch of its first moment: a double tap types, cancels "
          "and chooses nothing, and a touch once it is seen acts")
{
    enum class Target { Digit, Cancel, Option };
    const struct {
        const char* name;
        Target target;
        uint32_t gapMs;  // from the first touch's release to the second's press
    } cases[] = {
        {"keypad digit, 60 ms", Target::Digit, 60},
        {"keypad digit, 120 ms", Target::Digit, 120},
        {"keypad digit, 200 ms", Target::Digit, 200},
        {"keypad cancel, 80 ms", Target::Cancel, 80},
        {"keypad cancel, 130 ms", Target::Cancel, 130},
        {"rate choice, 60 ms", Target::Option, 60},
        {"rate choice, 120 ms", Target::Option, 120},
        {"rate choice, 200 ms", Target::Option, 200},
        {"rate choice, a moment short of being seen", Target::Option, kSeen - 1},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        BusyPage screen;
        ManualClock clock;
        QSignalSpy typed(screen.keypad.entry(), &QLineEdit::textChanged);
        QSignalSpy chosen(&screen.rates, &ButtonGridWidget::commitSelection);
        int pageActions = 0;
        for (KestromPushButton* key : screen.page->findChildren<KestromPushButton*>())
            QObject::connect(key, &KestromPushButton::takeAction, [&pageActions] { ++pageActions; });
        const bool onKeypad = c.target != Target::Option;
        QWidget* window = onKeypad ? static_cast<QWidget*>(&screen.keypad) : &screen.rates;

        KestromPushButton* key = nullptr;
        const QPoint onOpener = globalCentre(onKeypad ? screen.value : screen.rate);
        const QPoint onKey = doubleTap(screen.finger, clock, onOpener, c.gapMs, [&] {
            REQUIRE(window->isVisible());
            REQUIRE(pageActions == 1);
            key = c.target == Target::Digit    ? screen.keypadKey('5')
                  : c.target == Target::Cancel ? screen.keypadPictureKey(false)
                                               : screen.rateOption(2);
            REQUIRE(key != nullptr);
            return globalCentre(key);
        });
        CHECK(window->isVisible());
        CHECK(typed.count() == 0);
        CHECK(chosen.count() == 0);
        CHECK(pageActions == 1);
        CHECK_FALSE(key->isDown());

        // Seen now: the same touch acts.
        clock.advance(300 - c.gapMs);
        screen.finger.tap(onKey);
        pumpEvents();
        switch (c.target) {
        case Target::Digit:
            CHECK(screen.keypad.entry()->text() == "5");
            CHECK(screen.keypad.isVisible());
            break;
        case Target::Cancel:
            CHECK_FALSE(screen.keypad.isVisible());
            break;
        case Target::Option:
            CHECK(chosen.count() == 1);
            CHECK(chosen.value(0).value(0).toInt() == 2);
            CHECK_FALSE(screen.rates.isVisible());
            break;
        }
        CHECK(pageActions == 1);
    }
}

TEST_CASE("another page is a new window: a key beside the stack held as the page changes comes up without acting, "
          "and takes a touch once the window could be seen")
{
    OverlayHost host;
    auto* stack = new QStackedWidget(host.central);
    stack->setGeometry(0, 0, 400, 272);
    auto* first = new QWidget;
    auto* second = new QWidget;
    stack->addWidget(first);
    stack->addWidget(second);
    auto* next = new KestromPushButton(1, host.central);
    next->setGeometry(410, 100, 60, 60);
    stack->show();
    next->show();
    pumpEvents();
    ManualClock clock;
    clock.advance(kSeen);
    WindowFinger finger(host.central);
    QSignalSpy actions(next, &KestromPushButton::takeAction);
    const QPoint onNext = globalCentre(next);

    // The console shows another page while the finger is on the key.
    finger.press(onNext);
    REQUIRE(next->isDown());
    stack->setCurrentWidget(second);
    CHECK_FALSE(next->isDown());
    clock.advance(40);
    finger.release(onNext);
    pumpEvents();
    CHECK(actions.count() == 0);
    // The key is part of the new picture.
    clock.advance(100);
    timedTap(finger, clock, onNext, 40);
    pumpEvents();
    CHECK(actions.count() == 0);
    CHECK_FALSE(next->isDown());
    clock.advance(kSeen);
    timedTap(finger, clock, onNext, 40);
    pumpEvents();
    CHECK(actions.count() == 1);
}

TEST_CASE("a choice uncovered by a keypad that closes over it takes no touch until it could be seen again")
{
    BusyPage screen;
    ManualClock clock;
    QSignalSpy chosen(&screen.rates, &ButtonGridWidget::commitSelection);
    screen.finger.tap(globalCentre(screen.rate));
    pumpEvents();
    REQUIRE(screen.rates.isVisible());
    clock.advance(kSeen);
    // A keypad opened over the choice, seen, and cancelled.
    screen.keypad.show();
    screen.keypad.move(screen.central->mapToGlobal(QPoint(10, 15)));
    pumpEvents();
    clock.advance(kSeen);
    KestromPushButton* cancel = screen.keypadPictureKey(false);
    REQUIRE(cancel != nullptr);
    timedTap(screen.finger, clock, globalCentre(cancel), 40);
    pumpEvents();
    REQUIRE_FALSE(screen.keypad.isVisible());
    REQUIRE(screen.rates.isVisible());

    const QPoint onOption = globalCentre(screen.rateOption(2));
    clock.advance(120);
    timedTap(screen.finger, clock, onOption, 40);
    pumpEvents();
    CHECK(chosen.count() == 0);
    CHECK(screen.rates.isVisible());
    CHECK_FALSE(anyKeyDown());
    clock.advance(kSeen);
    timedTap(screen.finger, clock, onOption, 40);
    pumpEvents();
    CHECK(chosen.count() == 1);
    CHECK_FALSE(screen.rates.isVisible());
}

TEST_CASE("a key changed in place by something else than its own touch: one that appears over a held key ends "
          "its touch, one that a refresh relabels takes a touch at once")
{
    OverlayHost host;
    auto* page = new QWidget(host.central);
    page->setGeometry(0, 0, 480, 272);
    auto* held = new KestromPushButton(1, page);
    held->setGeometry(20, 20, 150, 60);
    auto* comes = new KestromPushButton(3, page);
    comes->setGeometry(20, 50, 150, 60);
    comes->hide();
    auto* rate = new KestromPushButton(2, page);
    rate->setGeometry(200, 20, 150, 60);
    rate->setText("65.4 l/ha");
    page->show();
    pumpEvents();
    ManualClock clock;
    clock.advance(kSeen);
    WindowFinger finger(host.central);
    QSignalSpy heldActions(held, &KestromPushButton::takeAction);
    QSignalSpy comesActions(comes, &KestromPushButton::takeAction);
    QSignalSpy rateActions(rate, &KestromPushButton::takeAction);

    // The finger on the held key where the other comes over it: what it
    // pressed is gone from under it.
    const QPoint onBoth = held->mapToGlobal(QPoint(75, 45));
    finger.press(onBoth);
    REQUIRE(held->isDown());
    comes->show();
    comes->raise();
    pumpEvents();
    CHECK_FALSE(held->isDown());
    clock.advance(40);
    finger.release(onBoth);
    pumpEvents();
    CHECK(heldActions.count() == 0);
    CHECK(comesActions.count() == 0);
    clock.advance(kSeen);
    timedTap(finger, clock, onBoth, 40);
    pumpEvents();
    CHECK(comesActions.count() == 1);
    CHECK(heldActions.count() == 0);

    // The rate a refresh writes is no new key: a touch right after acts.
    for (const char* value : {"65.6 l/ha", "66.0 l/ha", "64.8 l/ha"}) {
        CAPTURE(value);
        rate->setText(value);
        pumpEvents();
        clock.advance(20);
        const int before = rateActions.count();
        timedTap(finger, clock, globalCentre(rate), 40);
        pumpEvents();
        CHECK(rateActions.count() == before + 1);
    }
}

TEST_CASE("keys typed 120 ms apart on a keypad that is open and seen are all taken")
{
    BusyPage screen;
    ManualClock clock;
    QSignalSpy committed(&screen.keypad, &NumericKeypadWidget::commitValue);
    screen.finger.tap(globalCentre(screen.value));
    pumpEvents();
    REQUIRE(screen.keypad.isVisible());
    clock.advance(kSeen);
    for (char c : {'7', '2', '.', '5'}) {
        CAPTURE(c);
        KestromPushButton* key = screen.keypadKey(c);
        REQUIRE(key != nullptr);
        timedTap(screen.finger, clock, globalCentre(key), 30);
        clock.advance(90);
    }
    CHECK(screen.keypad.entry()->text() == "72.5");
    KestromPushButton* accept = screen.keypadPictureKey(true);
    REQUIRE(accept != nullptr);
    screen.finger.tap(globalCentre(accept));
    pumpEvents();
    REQUIRE(committed.count() == 1);
    CHECK(committed.value(0).value(0).toDouble() == doctest::Approx(72.5));
    CHECK_FALSE(screen.keypad.isVisible());
}

TEST_CASE("a long random run of touches on a page that opens pop-ups, keypads and choices: every action is a seen "
          "touch's, and at the end the console follows touches")
{
    // The same run every time; TOUCH_SEED picks another.
    const char* given = std::getenv("TOUCH_SEED");
    const uint32_t seed = given != nullptr ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : 1;
    std::cout << "random touches: seed " << seed << " (TOUCH_SEED=" << seed << " runs it again)" << std::endl;
    CAPTURE(seed);
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };

    gOtherMessages = qInstallMessageHandler(quietOutsideWarnings);
    {
        BusyPage screen;
        ManualClock clock;

        // What the test knows of the touch under way, of the pop-ups, of the
        // modal windows and of the page beneath them.
        QPointer<QObject> shownOverlay;  // the manager's current one at the last look
        uint32_t shownSince = 0;
        QPointer<QWindow> shownModal;  // the modal window at the last look
        uint32_t modalSince = 0;
        QWidget* shownPage = screen.stack->currentWidget();  // the page at the last look
        // When the page last came up, or was uncovered by a window or pop-up
        // that left.
        uint32_t pageSince = clockGetMs() - kSeen;
        // The keys that change in place: what each showed at the last look
        // (hidden, or its label), and since when.
        struct InPlace {
            KestromPushButton* key;
            QString shows;
            uint32_t since;
        };
        std::vector<InPlace> inPlace;
        for (KestromPushButton* key : {screen.calibrate, screen.cancel, screen.regulation})
            inPlace.push_back({key, QString(), clockGetMs() - kSeen});
        auto showsNow = [&screen](const KestromPushButton* key) {
            return key->isVisibleTo(screen.page) ? key->text() : QStringLiteral("(hidden)");
        };
        for (InPlace& k : inPlace)
            k.shows = showsNow(k.key);
        struct {
            QPointer<QObject> overlay;  // shown where and when the finger came down
            bool overlaySeen = false;
            QPointer<QWindow> modal;  // the same for the modal window
            bool modalSeen = false;
            bool pageUncovered = false;
            bool pageSeen = false;
            // The key that changes in place under the finger, seen as it was then.
            QWidget* inPlaceKey = nullptr;
            bool inPlaceSeen = false;
            bool changedSince = false;  // a page, an overlay or a modal window came or went since
        } touch;
        int actions = 0;
        int pageChanges = 0;
        int closings = 0;
        int overlayTouches = 0;
        int windowTouches = 0;
        int keypadsOpened = 0;
        int choicesOpened = 0;
        int inPlaceChanges = 0;
        int inPlaceActions = 0;

        // A pop-up goes by touch only for a touch that came down on it once it
        // had been up for the time to see it, and stayed its own.
        auto touchedAway = [&](QObject* overlay) {
            CHECK(touch.overlay.data() == overlay);
            CHECK(touch.overlaySeen);
            CHECK_FALSE(touch.changedSince);
            ++overlayTouches;
        };
        // A key of a keypad or choice acts only for a touch that came down on
        // its window once it had been up for the time to see it.
        auto touchedWindow = [&](const QWidget& window) {
            CHECK(touch.modal.data() == window.windowHandle());
            CHECK(touch.modalSeen);
            CHECK_FALSE(touch.changedSince);
            ++windowTouches;
        };
        QObject::connect(&screen.rates, &ButtonGridWidget::commitSelection,
                         [&touchedWindow, &screen] { touchedWindow(screen.rates); });
        auto look = [&] {
            QObject* current = screen.manager->currentOverlay();
            if (current != nullptr && !current->property("watched").toBool()) {
                current->setProperty("watched", true);
                if (auto* message = qobject_cast<CPopupMessage*>(current))
                    QObject::connect(message, &CPopupMessage::popupAcknowledge,
                                     [&touchedAway, message] { touchedAway(message); });
                if (auto* query = qobject_cast<CPopupQuery*>(current))
                    QObject::connect(query, &CPopupQuery::ResponseReceived,
                                     [&touchedAway](CPopupQuery* q, int) { touchedAway(q); });
            }
            if (screen.keypad.isVisible() && !screen.keypad.property("watched").toBool()) {
                screen.keypad.setProperty("watched", true);
                for (KestromPushButton* key : screen.keypad.findChildren<KestromPushButton*>())
                    QObject::connect(key, &QAbstractButton::pressed,
                                     [&touchedWindow, &screen] { touchedWindow(screen.keypad); });
            }
            QWindow* modal = QGuiApplication::modalWindow();
            QWidget* page = screen.stack->currentWidget();
            if (current != shownOverlay.data() || modal != shownModal.data() || page != shownPage)
                touch.changedSince = true;
            // A pop-up or window that leaves uncovers the page; another page
            // is new.
            if ((!shownOverlay.isNull() && current != shownOverlay.data()) ||
                (!shownModal.isNull() && modal != shownModal.data())) {
                pageSince = clockGetMs();
                ++closings;
            }
            if (page != shownPage) {
                shownPage = page;
                pageSince = clockGetMs();
                ++pageChanges;
            }
            for (InPlace& k : inPlace) {
                const QString shows = showsNow(k.key);
                if (shows == k.shows)
                    continue;
                k.shows = shows;
                k.since = clockGetMs();
                ++inPlaceChanges;
            }
            if (current != shownOverlay.data()) {
                shownOverlay = current;
                shownSince = clockGetMs();
            }
            if (modal != shownModal.data()) {
                shownModal = modal;
                modalSince = clockGetMs();
                keypadsOpened += modal != nullptr && modal == screen.keypad.windowHandle();
                choicesOpened += modal != nullptr && modal == screen.rates.windowHandle();
            }
        };
        // A page key acts only for a touch that came down on the bare page
        // once it could be seen as it was, and that nothing came over or
        // changed before it was lifted.
        // A key that changes in place acts only for a touch that came down on
        // it once it could be seen as it was.
        for (KestromPushButton* key : {screen.save, screen.ask, screen.value, screen.rate, screen.home, screen.back,
                                       screen.calibrate, screen.cancel, screen.regulation})
            QObject::connect(key, &KestromPushButton::takeAction, [&, key] {
                CAPTURE(key->id());
                CHECK(touch.pageUncovered);
                CHECK(touch.pageSeen);
                CHECK_FALSE(touch.changedSince);
                for (const InPlace& k : inPlace)
                    if (k.key == key) {
                        CHECK(touch.inPlaceKey == key);
                        CHECK(touch.inPlaceSeen);
                        ++inPlaceActions;
                    }
                ++actions;
            });

        auto somePoint = [&]() -> QPoint {
            std::vector<QPoint> points = {globalCentre(screen.save),  globalCentre(screen.ask),
                                          globalCentre(screen.value), globalCentre(screen.rate),
                                          globalCentre(screen.home),  globalCentre(screen.back),
                                          screen.besidePopup()};
            // The keys that change in place, twice as often: a finger that
            // comes back to one soon after it changed is what they are for.
            // On calibrate's lower half lies cancel.
            for (int twice = 0; twice < 2; ++twice) {
                points.push_back(screen.calibrate->mapToGlobal(QPoint(60, 40)));
                points.push_back(globalCentre(screen.regulation));
            }
            if (QWidget* overlay = qobject_cast<QWidget*>(screen.manager->currentOverlay())) {
                points.push_back(globalCentre(overlay));
                for (KestromPushButton* key : overlay->findChildren<KestromPushButton*>())
                    points.push_back(globalCentre(key));
            }
            if (screen.keypad.isVisible())
                for (KestromPushButton* key : screen.keypad.findChildren<KestromPushButton*>())
                    points.push_back(globalCentre(key));
            if (screen.rates.isVisible())
                for (KestromPushButton* option : screen.rates.pageButtons(1))
                    points.push_back(globalCentre(option));
            if (pick(5) == 0)
                return screen.central->mapToGlobal(QPoint(pick(480), pick(272)));
            return points[static_cast<size_t>(pick(static_cast<int>(points.size())))];
        };
        auto press = [&](QPoint at) {
            QObject* overlay = screen.manager->currentOverlay();
            QWidget* under = screen.central->childAt(screen.central->mapFromGlobal(at));
            const bool onOverlay =
                overlay != nullptr && screen.finger.windowAt(at) == screen.central->windowHandle() &&
                (under == screen.manager->backplane() || screen.manager->backplane()->isAncestorOf(under));
            touch.overlay = onOverlay ? overlay : nullptr;
            touch.overlaySeen = onOverlay && clockGetMs() - shownSince >= kSeen;
            QWindow* modal = QGuiApplication::modalWindow();
            const bool onModal = modal != nullptr && screen.finger.windowAt(at) == modal;
            touch.modal = onModal ? modal : nullptr;
            touch.modalSeen = onModal && clockGetMs() - modalSince >= kSeen;
            touch.pageUncovered = overlay == nullptr && QGuiApplication::modalWindow() == nullptr;
            touch.pageSeen = clockGetMs() - pageSince >= kSeen;
            touch.inPlaceKey = nullptr;
            touch.inPlaceSeen = false;
            for (const InPlace& k : inPlace)
                if (k.key->isVisible() && QRect(k.key->mapToGlobal(QPoint(0, 0)), k.key->size()).contains(at)) {
                    touch.inPlaceKey = k.key;
                    touch.inPlaceSeen = clockGetMs() - k.since >= kSeen;
                }
            touch.changedSince = false;
            screen.finger.press(at);
        };
        // Messages leave by a touch beside them without a signal: a message
        // gone across a release is the touch's doing.
        auto release = [&](QPoint at) {
            QPointer<QObject> before = screen.manager->currentOverlay();
            screen.finger.release(at);
            pumpEvents();
            if (before && before != screen.manager->currentOverlay() && !touch.changedSince &&
                qobject_cast<CPopupMessage*>(before.data()) != nullptr) {
                CHECK(touch.overlay.data() == before.data());
                CHECK(touch.overlaySeen);
            }
            CHECK_FALSE(anyKeyDown());
            look();
        };
        auto tapAt = [&](QPoint at) {
            press(at);
            pumpEvents();
            look();
            release(at);
        };
        const uint32_t waits[] = {0, 2, 5, 15, 30, 60, kSeen, 400, 1000, 3000, 9000};

        const int steps = 20000;
        for (int step = 0; step < steps; ++step) {
            CAPTURE(step);
            const int what = pick(20);
            if (what < 6 && !screen.finger.isDown()) {
                press(somePoint());
            } else if (what < 9 && screen.finger.isDown()) {
                screen.finger.move(pick(3) == 0 ? somePoint() : screen.finger.at());
            } else if (what < 14 && screen.finger.isDown()) {
                release(pick(2) == 0 ? somePoint() : screen.finger.at());
            } else if (what < 18) {
                clock.advance(waits[pick(static_cast<int>(std::size(waits)))]);
            } else if (what == 18 && !screen.alarm->isShown() && screen.alarm->manager() == nullptr) {
                screen.raiseAlarm();
            } else if (what == 19 && screen.alarm->manager() != nullptr) {
                screen.alarm->dismiss();
            }
            pumpEvents();
            look();
        }
        if (screen.finger.isDown())
            release(screen.finger.at());
        MESSAGE(actions << " page key actions (" << inPlaceActions << " of keys that change in place), "
                        << overlayTouches << " pop-ups and " << windowTouches
                        << " keypad keys and choices taken by touch in " << steps << " steps; " << keypadsOpened
                        << " keypads and " << choicesOpened << " choices opened, " << closings
                        << " pop-ups and windows gone, " << pageChanges << " page changes, " << inPlaceChanges
                        << " keys changed in place");
        // A run that never opened a window or changed page tells nothing of
        // its touches.
        CHECK(actions > 0);
        CHECK(pageChanges > 0);
        CHECK(closings > 0);
        CHECK(keypadsOpened > 0);
        CHECK(choicesOpened > 0);
        CHECK(windowTouches > 0);
        CHECK(overlayTouches > 0);
        CHECK(inPlaceChanges > 0);
        CHECK(inPlaceActions > 0);

        // The console follows touches: whatever is up gives way to a touch on
        // it, and then the home key and the way back act.
        for (int i = 0; i < 30; ++i) {
            clock.advance(kSeen);
            if (screen.keypad.isVisible()) {
                KestromPushButton* cancel = screen.keypadPictureKey(false);
                REQUIRE(cancel != nullptr);
                tapAt(globalCentre(cancel));
            } else if (screen.rates.isVisible()) {
                tapAt(globalCentre(screen.rateOption(1)));
            } else if (QWidget* overlay = qobject_cast<QWidget*>(screen.manager->currentOverlay())) {
                QPoint at = globalCentre(overlay);
                for (KestromPushButton* key : overlay->findChildren<KestromPushButton*>())
                    at = globalCentre(key);
                tapAt(at);
            } else {
                break;
            }
            pumpEvents();
        }
        REQUIRE(screen.manager->currentOverlay() == nullptr);
        REQUIRE_FALSE(screen.keypad.isVisible());
        REQUIRE_FALSE(screen.rates.isVisible());
        clock.advance(kSeen);
        if (screen.homeView->isVisible()) {
            tapAt(globalCentre(screen.back));
            pumpEvents();
            clock.advance(kSeen);
        }
        REQUIRE(screen.page->isVisible());
        const int homes = screen.homes;
        tapAt(globalCentre(screen.home));
        pumpEvents();
        CHECK(screen.homes == homes + 1);
        CHECK(screen.homeView->isVisible());
        clock.advance(kSeen);
        tapAt(globalCentre(screen.back));
        pumpEvents();
        CHECK(screen.page->isVisible());
        CHECK_FALSE(anyKeyDown());
    }
    qInstallMessageHandler(gOtherMessages);
}
