/*
 * Checks the pop-up overlays through their public calls: how long information messages stay, when
 * a waiting message's queue time runs out, how a touch on or beside a message closes or
 * acknowledges it, that a query answers once and counts its time-out only while shown, the pop-up
 * form's layout, wait messages, reuse of a kept message and long texts scrolled by a finger. Most
 * cases build an OverlayHost for the manager and a ManualClock, so timers fire only when a case
 * advances the clock. Pop-ups are held in QPointers and tested with gone after pumpEvents, so a
 * deletion posted on close has run first.
 */
#include "cformwidget.h"
#include "chiddenpushbutton.h"
#include "cpopupmessage.h"
#include "cpopupquery.h"
#include "cwaitmessage.h"
#include "kestrompushbutton.h"
#include "overlay_probe.h"
#include "overlaystyle.h"

#include <doctest/doctest.h>

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Holds a pop-up weakly: the manager deletes it after it closes.
template <class T>
bool gone(const QPointer<T>& p)
{
    // True once the QObject is destroyed, because a QPointer clears itself then; a pop-up that is
    // closed but not yet deleted still counts as present.
    return p.isNull();
}

}  // namespace

TEST_CASE("an information message of a page shows 9 s, or 3 s when another waits behind it")
{
    OverlayHost host;
    ManualClock clock;

    SUBCASE("alone: 9 s")
    {
        QPointer<CPopupMessage> message = CPopupMessage::information("Saved", "The job was saved.");
        REQUIRE(message->isShown());
        // 8900 ms is just under 9 s, so the message must still be up; the next 100 ms reaches
        // exactly 9000 ms.
        clock.advance(8900);
        CHECK_FALSE(gone(message));
        clock.advance(100);
        // The gone check comes after pumpEvents so that a deletion posted when the time-out closed
        // the message has run.
        pumpEvents();
        CHECK(gone(message));
        // With the only pop-up gone, the backplane must be down as well.
        CHECK_FALSE(host.backplaneUp());
    }
    SUBCASE("queued behind a help text, with another behind it: 3 s once shown")
    {
        // A help text stays until touched, so the two messages made next wait behind it in the
        // queue.
        QPointer<CPopupMessage> help = CPopupMessage::showInformation("Help", "Touch to close.");
        QPointer<CPopupMessage> first = CPopupMessage::information("First", "one");
        QPointer<CPopupMessage> second = CPopupMessage::information("Second", "two");
        clock.advance(15000);  // the queue time of 21 s is not over when each comes up
        CHECK(help->isShown());
        tap(help.data());  // the cover lies over the whole message
        pumpEvents();
        CHECK(gone(help));
        REQUIRE(first->isShown());
        // The second message waits behind the first, so the first gets 3 s: at 2900 ms it is still
        // up, and the next 100 ms closes it.
        clock.advance(2900);
        CHECK(first->isShown());
        clock.advance(100);
        pumpEvents();
        CHECK(gone(first));
        REQUIRE(second->isShown());
        clock.advance(8900);  // nothing behind the second: 9 s
        CHECK(second->isShown());
        clock.advance(100);
        pumpEvents();
        CHECK(gone(second));
    }
}

TEST_CASE("a help text stays until touched; a newly queued message does not shorten it")
{
    OverlayHost host;
    ManualClock clock;
    QPointer<CPopupMessage> help = CPopupMessage::showInformation("Help", "Stays.");
    QSignalSpy acknowledged(help.data(), &CPopupMessage::popupAcknowledge);
    // The help text gets 15 s, in 1 s steps, before anything is queued behind it.
    clock.advanceInSteps(15000, 1000);
    QPointer<CPopupMessage> behind = CPopupMessage::information("Later", "queued");
    // Ten minutes in 30 s steps: the help text must not time out however long it stays up.
    clock.advanceInSteps(600000, 30000);
    CHECK(help->isShown());
    CHECK(gone(behind));  // waited longer than its 21 s: closed unseen
    // A tap on the message itself, unlike one on the backplane, must emit popupAcknowledge exactly
    // once.
    tap(help.data(), QPoint(5, 5));
    pumpEvents();
    CHECK(gone(help));
    CHECK(acknowledged.count() == 1);
}

TEST_CASE("a touch beside a message closes it without acknowledging it")
{
    OverlayHost host;
    ManualClock clock;
    QPointer<CPopupMessage> message = CPopupMessage::showWarning("Check the tank.");
    QSignalSpy acknowledged(message.data(), &CPopupMessage::popupAcknowledge);
    // (2, 2) lies on the backplane beside the centred message, so the touch closes the message
    // without acknowledging it.
    tap(host.manager->backplane(), QPoint(2, 2));
    pumpEvents();
    CHECK(gone(message));
    CHECK(acknowledged.count() == 0);
}

TEST_CASE("a page that answers the acknowledgement with another message keeps both alive until the touch is done")
{
    OverlayHost host;
    ManualClock clock;
    QPointer<CPopupMessage> first = CPopupMessage::showWarning("Check the tank.");
    QPointer<CPopupMessage> next;
    // The slot runs inside the tap and shows a new message while the first one is still being
    // closed.
    QObject::connect(first.data(), &CPopupMessage::popupAcknowledge,
                     [&next] { next = CPopupMessage::showInformationMessage("Tank checked."); });
    tap(first.data(), QPoint(5, 5));
    // next is set before any events are pumped, so the new message is made during the
    // acknowledgement itself.
    REQUIRE_FALSE(next.isNull());
    pumpEvents();
    CHECK(gone(first));
    // The new message is up, so closing the first did not take it along.
    CHECK(next->isShown());
}

TEST_CASE("a message queued longer than its queue time closes unseen; queue time 0 unless shown at once")
{
    OverlayHost host;
    ManualClock clock;
    QPointer<CPopupMessage> help = CPopupMessage::showInformation("Help", "first");
    // With the help text in front, this error waits; the checks at 20.9 s and 21 s show when its
    // queue time runs out.
    QPointer<CPopupMessage> waiting = CPopupMessage::showError("waits", 9, 3, 21, 0);
    // With a queue time of 0 and another message already up, this warning cannot wait and closes
    // on the next event pump without being shown.
    QPointer<CPopupMessage> instant = CPopupMessage::showWarning("only now", 0, 0, 0, 0);
    pumpEvents();
    CHECK(gone(instant));
    clock.advance(20900);
    CHECK_FALSE(gone(waiting));
    clock.advance(100);
    pumpEvents();
    CHECK(gone(waiting));
    // Messages closing behind it leave the help text in front untouched.
    CHECK(help->isShown());

    SUBCASE("a pre-empting message with queue time 0 shows at once and stays")
    {
        // Made directly rather than through a show helper, so the enqueue call below chooses its
        // priority.
        QPointer<CPopupMessage> alarm = new CPopupMessage("Alarm", "No flow", QPixmap(), 0, 0, 0, 0);
        // PriorityPreempt puts the alarm in front of the help text, which comes back once the
        // alarm is dismissed.
        REQUIRE(alarm->enqueue(COverlayManager::PriorityPreempt));
        // A full minute passes and the alarm stays, since all its times are 0.
        clock.advance(60000);
        CHECK(alarm->isShown());
        alarm->dismiss();
        pumpEvents();
        CHECK(help->isShown());
    }
}

TEST_CASE("a query answers once, and its time-out counts only while it is shown")
{
    OverlayHost host;
    ManualClock clock;

    SUBCASE("two quick answers give one response")
    {
        QPointer<CPopupQuery> query = CPopupQuery::askYesNo("Do you want to power down?");
        QSignalSpy responses(query.data(), &CPopupQuery::ResponseReceived);
        // The form's first two buttons must read Yes and No; the response sits in the second
        // argument of ResponseReceived.
        KestromPushButton* yes = query->form()->button(0);
        KestromPushButton* no = query->form()->button(1);
        REQUIRE(yes);
        REQUIRE(no);
        CHECK(yes->text() == "Yes");
        CHECK(no->text() == "No");
        tap(yes);
        // The No tap comes after Yes already answered, so it must emit nothing.
        tap(no);
        REQUIRE(responses.count() == 1);
        // Yes answers 1, the id the form gives it.
        CHECK(responses.at(0).at(1).toInt() == 1);
        CHECK(query->response() == 1);
        // A page that answers in code after the operator did changes nothing.
        query->respond(0);
        CHECK(responses.count() == 1);
        CHECK(query->response() == 1);
        pumpEvents();
        CHECK(gone(query));
    }
    SUBCASE("a touch beside a query does not close it")
    {
        QPointer<CPopupQuery> query = CPopupQuery::showOk("Invalid value!");
        // Unlike a message, a query ignores a touch on the backplane; only its OK button closes
        // it.
        tap(host.manager->backplane(), QPoint(2, 2));
        pumpEvents();
        CHECK(query->isShown());
        CHECK(query->form()->button(0)->text() == "OK");
        tap(query->form()->button(0));
        pumpEvents();
        CHECK(gone(query));
    }
    SUBCASE("a 10 s time-out answers its code after 10 s of being shown")
    {
        QPointer<CPopupMessage> help = CPopupMessage::showInformation("Help", "ahead of the query");
        QPointer<CPopupQuery> query = CPopupQuery::showOk("Press OK to complete calibration.", 1, 0);
        // The second argument is the code answered at time-out: here 0, and 7 in the case further
        // down.
        query->setTimeout(10.0f, 0);
        QSignalSpy responses(query.data(), &CPopupQuery::ResponseReceived);
        clock.advanceInSteps(15000, 1000);  // waiting in the queue: not counted
        CHECK(responses.count() == 0);
        tap(help.data());
        pumpEvents();
        REQUIRE(query->isShown());
        // Eleven steps of 900 ms make 9900 ms of being shown; the next 100 ms reaches exactly 10
        // s.
        clock.advanceInSteps(9900, 900);
        CHECK(responses.count() == 0);
        clock.advance(100);
        REQUIRE(responses.count() == 1);
        CHECK(responses.at(0).at(1).toInt() == 0);
        pumpEvents();
        CHECK(gone(query));
    }
    SUBCASE("the query's own priority-3 interruption keeps its time-out running")
    {
        QPointer<CPopupQuery> query = CPopupQuery::askYesNo("Continue?", 1, 0, 0);
        query->setTimeout(5.0f, 7);
        QSignalSpy responses(query.data(), &CPopupQuery::ResponseReceived);
        CWaitMessage* wait = new CWaitMessage(QString(), "Please wait", false);
        // The wait message pre-empts the query, yet the query's 5 s time-out must still run out
        // and answer 7.
        wait->showMessage(COverlayManager::PriorityPreempt);
        clock.advanceInSteps(5000, 500);
        REQUIRE(responses.count() == 1);
        CHECK(responses.at(0).at(1).toInt() == 7);
        // The wait message belongs to the test and goes off the screen only when deleted.
        delete wait;
        pumpEvents();
    }
}

TEST_CASE("the pop-up form: sizes, one row of answer buttons, titles")
{
    OverlayHost host;
    ManualClock clock;

    SUBCASE("a query: 460x242 at least, 480x272 at most, buttons 100x50 in one row")
    {
        QPointer<CPopupQuery> query =
            CPopupQuery::askYesNoWithIcon("Reset", "Reset all counters?", OverlayStyle::warningIcon(), 1, 0, 0);
        CFormWidget* form = query->form();
        // The maximum matches the 480x272 area that the query is centred in below.
        CHECK(form->minimumSize() == QSize(460, 242));
        CHECK(form->maximumSize() == QSize(480, 272));
        CHECK(query->size() == form->size());
        CHECK(form->hasButtonRow());
        KestromPushButton* yes = form->button(0);
        KestromPushButton* no = form->button(1);
        CHECK(yes->size() == QSize(100, 50));
        CHECK(no->size() == QSize(100, 50));
        CHECK(yes->geometry().top() == no->geometry().top());
        CHECK(yes->geometry().left() < no->geometry().left());
        // Ids follow the answers, not the positions: Yes on the left answers 1, No on the right 0.
        CHECK(yes->id() == 1);
        CHECK(no->id() == 0);
        CHECK(form->titleLabel()->text() == "Reset");
        CHECK(form->iconLabel(true, true) != nullptr);
        // Centred in 480x272: for example, a 470x252 query lands at ((480 - 470) / 2, (272 - 252)
        // / 2) = (5, 10).
        CHECK(query->pos() == QPoint((480 - query->width()) / 2, (272 - query->height()) / 2));
    }
    SUBCASE("no button row without buttons")
    {
        CFormWidget form(nullptr);
        CHECK_FALSE(form.hasButtonRow());
        // One row of three buttons, with ids 0 to 2.
        form.setButtonGrid(1, 3);
        CHECK(form.hasButtonRow());
        CHECK(form.buttonCount() == 3);
        CHECK(form.button(2)->id() == 2);
        // Shrinking the grid to one button drops the rest, so button(1) gives nullptr.
        form.setButtonGrid(1, 1);
        CHECK(form.buttonCount() == 1);
        CHECK(form.button(1) == nullptr);
        form.setButtonGrid(0, 0);
        CHECK_FALSE(form.hasButtonRow());
        CHECK(form.button(0) == nullptr);
        form.setButtonGrid(2, 1);  // back again: two rows of one
        // show lays the form out, so the geometries are real; two rows of one put button 1 below
        // button 0.
        form.show();
        CHECK(form.button(0)->geometry().top() < form.button(1)->geometry().top());
    }
    SUBCASE("a title set twice keeps its label; an empty one removes it")
    {
        CFormWidget form(nullptr);
        form.setTitle("One");
        QLabel* label = form.titleLabel();
        // A second setTitle reuses the same label object; an empty title removes the label
        // altogether.
        form.setTitle("Two");
        CHECK(form.titleLabel() == label);
        CHECK(label->text() == "Two");
        form.setTitle(QString());
        CHECK(form.titleLabel() == nullptr);
        // The second argument of setText chooses left or centred alignment through the label's
        // style sheet.
        form.setText("left", true);
        CHECK(form.textLabel()->styleSheet() == "qproperty-alignment: AlignLeft;");
        form.setText("centre", false);
        CHECK(form.textLabel()->styleSheet() == "qproperty-alignment: AlignCenter;");
        // A null pixmap leaves the form with no icon label.
        form.setIcon(QPixmap(), true, false);
        CHECK(form.iconLabel(true, false) == nullptr);
    }
    SUBCASE("error and warning titles and kinds")
    {
        QPointer<CPopupMessage> error = CPopupMessage::showError("No stick.");
        QPointer<CPopupMessage> warning = CPopupMessage::showWarning("Low tank.");
        QPointer<CPopupMessage> plain = CPopupMessage::showInformationMessage("Done.");
        CHECK(error->form()->titleLabel()->text() == "Error");
        CHECK(warning->form()->titleLabel()->text() == "Warning");
        // An information message made with no title has no title label.
        CHECK(plain->form()->titleLabel() == nullptr);
        CHECK(error->kind() == CPopupMessage::KindError);
        CHECK(warning->kind() == CPopupMessage::KindWarning);
        CHECK(plain->kind() == CPopupMessage::KindInformation);
        CHECK(error->form()->iconLabel(true, true) != nullptr);
        CHECK_FALSE(error->form()->hasButtonRow());
        CHECK(error->size() == error->form()->size());
    }
    SUBCASE("an alarm warning keeps its text left-aligned")
    {
        QPointer<CPopupMessage> alarm = CPopupMessage::alarmWarning("Alarms", "1. No flow", true);
        // The alarm list must carry the same left-alignment style sheet that setText sets when
        // passed true.
        CHECK(alarm->form()->textLabel()->styleSheet() == "qproperty-alignment: AlignLeft;");
    }
}

TEST_CASE("a wait message is taken off the screen by its owner")
{
    OverlayHost host;
    QPointer<CPopupMessage> page = CPopupMessage::information("Page", "shown first");
    {
        // Made on the stack, so leaving this block destroys it, and that must take it off the
        // screen.
        CWaitMessage wait(QString(), "Changing the colour scheme", false);
        CHECK(wait.showMessage(COverlayManager::PriorityPreempt));
        CHECK(wait.isShown());
        // Passed false, this wait message leaves the backplane unshaded.
        CHECK_FALSE(host.manager->backplane()->isShaded());
        CHECK(wait.form()->iconLabel(true, true) != nullptr);
    }
    // The backplane is down as soon as the block ends; the page underneath is shown again only
    // after events are pumped.
    CHECK_FALSE(host.backplaneUp());
    pumpEvents();
    CHECK(page->isShown());

    SUBCASE("a shading wait message shades the backplane")
    {
        CWaitMessage shaded("Wait", "busy", true);
        shaded.showMessage(COverlayManager::PriorityPreempt);
        CHECK(host.manager->backplane()->isShaded());
    }
}

TEST_CASE("a kept message is reused: created unqueued, then shown again and again with priority 3")
{
    OverlayHost host;
    ManualClock clock;
    CPopupMessage* alarm =
        CPopupMessage::showWarning("Normal Priority alarm", 0, 0, 0, COverlayManager::PriorityNoQueue);
    REQUIRE(alarm);
    CHECK(alarm->manager() == nullptr);
    // Kept, so closing it leaves the object alive for the next round.
    alarm->setDeleteOnClose(false);
    alarm->setKind(CPopupMessage::KindNone);
    QPointer<CPopupMessage> page = CPopupMessage::information("Page", "underneath");

    for (int round = 0; round < 3; ++round) {
        CAPTURE(round);
        alarm->restartTimer();  // detached: its 0 s queue time runs out, and closing does nothing
        pumpEvents();
        alarm->setTitle(QString("Alarm %1").arg(round));
        alarm->setText("No flow");
        alarm->resize(GuiGeometry::popupOffset());
        REQUIRE(alarm->enqueue(COverlayManager::PriorityPreempt));
        CHECK(alarm->isShown());
        CHECK(alarm->form()->titleLabel()->text() == QString("Alarm %1").arg(round));
        // After the resize to popupOffset, the alarm must sit at (10, 15).
        CHECK(alarm->pos() == QPoint(10, 15));
        clock.advance(30000);  // display time 0: stays
        CHECK(alarm->isShown());
        tap(alarm);
        pumpEvents();
        CHECK(alarm->manager() == nullptr);  // closed, not deleted
        CHECK(page->isShown());
    }
    // The test owns the kept message and deletes it itself.
    delete alarm;
}

TEST_CASE("a pop-up made before there is an overlay manager is not left behind")
{
    // Only the application exists, with no OverlayHost, so there is no manager instance yet.
    guiApplication();
    REQUIRE(COverlayManager::instance() == nullptr);
    QPointer<CPopupMessage> message = CPopupMessage::showError("Too early.");
    QPointer<CPopupQuery> query = CPopupQuery::askYesNo("Too early?");
    QPointer<CPopupMessage> kept =
        CPopupMessage::showWarning("Kept by its maker.", 0, 0, 0, COverlayManager::PriorityNoQueue);
    REQUIRE_FALSE(message.isNull());
    REQUIRE_FALSE(query.isNull());
    pumpEvents();
    CHECK(gone(message));
    CHECK(gone(query));
    // The PriorityNoQueue message survives, since its maker owns it.
    CHECK_FALSE(gone(kept));
    // Deleted by hand, because no manager ever took it.
    delete kept.data();
}

namespace {

// Fifteen lines in all, more than the text area shows, so its scroll bar gets a maximum above 0.
QString longHelpText()
{
    QString text;
    for (int line = 1; line <= 14; ++line)
        text += QString("Line %1 of the help text that explains the setting.\n").arg(line);
    return text + "The last line.";
}

// Drags a finger on the widget from one point to another in steps, as the
// panel reports it.
void drag(QWidget* widget, QPoint from, QPoint to)
{
    // Four moves of a quarter of the way each, ending at the release point; from (100, 160) to
    // (100, 40) the finger steps to y 130, 100, 70 and 40.
    touchPress(widget, from);
    for (int step = 1; step <= 4; ++step)
        touchMove(widget, from + (to - from) * step / 4);
    touchRelease(widget, to);
}

}  // namespace

TEST_CASE("a long help text: the title whole or ending in an ellipsis, the text scrolled by a finger")
{
    OverlayHost host;
    const QString longTitle = "Nozzle spacing and section widths of the implement boom";
    QPointer<CPopupMessage> help = CPopupMessage::showInformation(longTitle, longHelpText());
    QSignalSpy acknowledged(help.data(), &CPopupMessage::popupAcknowledge);
    pumpEvents();
    // The long help text must be the current overlay before its layout is checked.
    REQUIRE(host.manager->currentOverlay() == help);
    CFormWidget* form = help->form();
    CHECK(QRect(QPoint(0, 0), host.central->size()).contains(help->geometry()));

    QLabel* title = form->titleLabel();
    const QString shownTitle = title->text();
    // U+2026 is the ellipsis; the shown title is the start of the long title with the ellipsis in
    // place of the rest.
    CHECK(shownTitle.endsWith(QChar(0x2026)));
    CHECK(longTitle.startsWith(shownTitle.chopped(1)));
    CHECK(shownTitle.size() > 20);
    CHECK(form->rect().contains(QRect(title->mapTo(form, QPoint(0, 0)), title->size())));
    // The elided title must fit the label's contents width.
    CHECK(title->fontMetrics().horizontalAdvance(shownTitle) <= title->contentsRect().width());

    // The text lies in its area; a drag on it brings the last line into view.
    QScrollArea* area = form->textArea();
    REQUIRE(area != nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    REQUIRE(bar->maximum() > 0);
    CHECK(bar->value() == 0);
    CHECK(form->rect().contains(QRect(area->mapTo(form, QPoint(0, 0)), area->size())));
    // The drags go to the hidden button that covers the message, since that is the widget the
    // touches reach.
    QWidget* cover = help->findChild<CHiddenPushButton*>();
    REQUIRE(cover != nullptr);
    const QPoint middle = area->viewport()->mapTo(help, area->viewport()->rect().center());
    // At most five drags of 120 px each, stopping as soon as the bar reaches its maximum.
    for (int i = 0; i < 5 && bar->value() < bar->maximum(); ++i)
        drag(cover, middle + QPoint(0, 60), middle - QPoint(0, 60));
    CHECK(bar->value() == bar->maximum());
    // The label's height minus the scroll value fits in the viewport, so the last line is in view.
    CHECK(form->textLabel()->height() - bar->value() <= area->viewport()->height());
    pumpEvents();
    // Scrolling neither closed the message nor acknowledged it.
    CHECK(host.manager->currentOverlay() == help);
    CHECK(acknowledged.isEmpty());

    // A finger that barely moves is a touch: it closes and acknowledges the message.
    touchPress(cover, middle);
    // A 3 px move still counts as a touch, not a drag.
    touchMove(cover, middle + QPoint(0, 3));
    touchRelease(cover, middle + QPoint(0, 3));
    pumpEvents();
    CHECK(gone(help));
    CHECK(acknowledged.count() == 1);

    SUBCASE("a title that fits stays whole")
    {
        QPointer<CPopupMessage> shortHelp = CPopupMessage::showInformation("Simulated Speed", "Used without a sensor.");
        pumpEvents();
        CHECK(shortHelp->form()->titleLabel()->text() == "Simulated Speed");
        // A short text needs no scrolling, so the bar's maximum stays 0.
        CHECK(shortHelp->form()->textArea()->verticalScrollBar()->maximum() == 0);
    }
    SUBCASE("a question's long text scrolls under the finger, and only its buttons answer")
    {
        QPointer<CPopupQuery> query = CPopupQuery::askYesNo(longHelpText(), 1, 0, 0);
        QSignalSpy answers(query.data(), &CPopupQuery::ResponseReceived);
        pumpEvents();
        QScrollArea* queryArea = query->form()->textArea();
        REQUIRE(queryArea->verticalScrollBar()->maximum() > 0);
        QWidget* viewport = queryArea->viewport();
        // A 60 px upward drag on the query's viewport scrolls its text and must emit no answer.
        drag(viewport, viewport->rect().center() + QPoint(0, 30), viewport->rect().center() - QPoint(0, 30));
        CHECK(queryArea->verticalScrollBar()->value() > 0);
        CHECK(answers.isEmpty());
        // Only a tap on a button answers the query.
        tap(query->form()->button(0));
        CHECK(answers.count() == 1);
    }
}
