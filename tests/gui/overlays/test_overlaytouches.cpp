// Touches that meet a pop-up as it opens, given as the window system gives
// them: to the windows, routed by Qt from there.
#include "clocktimer.h"
#include "cpopupmessage.h"
#include "cpopupquery.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "overlay_probe.h"
#include "overlaytouchgate.h"

#include <doctest/doctest.h>

#include <QPointer>
#include <QSignalSpy>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSeen = OverlayTouchGate::kSeenMs;
// From the save key's release to the result popping up: the core's answer.
constexpr uint32_t kAnswerMs = 4;

uint32_t inSteps100(uint32_t ms)
{
    return (ms + 99) / 100 * 100;
}

// A diagnostics page in the main window: a key that saves a log (the result
// pops up when the core answers, kAnswerMs later) and the home key, whose
// touch leaves the page for the home view. The home key lies where the result
// pop-up opens.
struct SavePage : OverlayHost {
    SavePage() : finger(central)
    {
        page = new QWidget(central);
        page->setGeometry(0, 0, 480, 272);
        save = new KestromPushButton(1, page);
        save->setGeometry(3, 187, 205, 52);
        home = new KestromPushButton(2, page);
        home->setGeometry(418, 210, 60, 60);
        homeView = new QWidget(central);
        homeView->setGeometry(0, 0, 480, 272);
        homeView->hide();
        QObject::connect(save, &KestromPushButton::takeAction, [this] { answer.start(kAnswerMs); });
        QObject::connect(&answer, &ClockTimer::timeout, [this] {
            result = CPopupMessage::information("Log Data Saved", "The log data has been saved.", 9, 3, 21, 0);
            acknowledged = std::make_unique<QSignalSpy>(result.data(), &CPopupMessage::popupAcknowledge);
        });
        QObject::connect(home, &KestromPushButton::takeAction, [this] {
            ++homes;
            page->hide();
            homeView->show();
        });
        page->show();
        pumpEvents();
    }

    QPoint onSave() const { return save->mapToGlobal(save->rect().center()); }
    QPoint onHome() const { return home->mapToGlobal(home->rect().center()); }
    // On the main window beside the pop-up (the backplane there).
    QPoint besidePopup() const { return central->mapToGlobal(QPoint(3, 3)); }
    bool resultShown() const { return !result.isNull() && result->isShown(); }

    // A touch of 15 ms on the save key; returns once its result is up.
    void saveLog(ManualClock& clock)
    {
        finger.press(onSave());
        clock.advance(15);
        finger.release(onSave());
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
            screen.finger.press(screen.onSave());
            clock.advance(15);
            screen.finger.release(screen.onSave());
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
        // And the console follows the next touch.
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
        screen.finger.press(at);
        clock.advance(15);
        screen.finger.release(at);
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
        screen.finger.press(screen.onHome());
        clock.advance(15);
        screen.finger.release(screen.onHome());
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
