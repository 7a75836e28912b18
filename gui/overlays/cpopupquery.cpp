/*
 * A query pop-up: a form with a title, text, optional icon and a single row of answer buttons,
 * each holding the code it answers with as its id. A released button or the optional timeout calls
 * respond, which records the code, emits ResponseReceived once and asks the manager to close the
 * query. The static creators build OK or Yes/No queries and queue them on the global overlay
 * manager.
 */
#include "cpopupquery.h"

#include "cformwidget.h"
#include "clocktimer.h"
#include "coverlaymanager.h"
#include "kestrompushbutton.h"

#include <QIcon>

CPopupQuery::CPopupQuery(const QString& title, const QString& text, const QPixmap& pixmap)
    : mForm(new CFormWidget(this))
{
    mForm->setTitle(title);
    mForm->setText(text, false);
    if (!pixmap.isNull())
        mForm->setIcon(pixmap, true, true);
    // Buttons are spaced 20 pixels apart.
    mForm->setButtonSpacing(20);
    mForm->move(0, 0);
    mForm->adjustSize();
    connect(mForm, &CFormWidget::Resized, this, &CPopupQuery::vFormResized);
    // The form passes the released button's id, which is the answer code set by setButtonCode.
    connect(mForm, &CFormWidget::ButtonReleased, this, &CPopupQuery::vButtonReleased);
    resize(mForm->size());
}

CPopupQuery* CPopupQuery::build(const QString& title, const QString& text, const QPixmap& pixmap,
                                const QList<Answer>& answers, int priority)
{
    CPopupQuery* query = new CPopupQuery(title, text, pixmap);
    // One button per answer in a single row; no answers means no button row.
    query->setButtonCount(answers.size());
    for (int i = 0; i < answers.size(); ++i) {
        const Answer& answer = answers.at(i);
        // An answer with an icon shows the icon at the pixmap's own size instead of its text.
        if (answer.icon.isNull()) {
            query->mForm->setButtonText(i, answer.text);
        } else {
            query->mForm->setButtonIcon(i, QIcon(answer.icon));
            query->mForm->button(i)->setIconSize(answer.icon.size());
        }
        query->setButtonCode(i, answer.code);
    }
    // Sized again once the buttons are in, so the query's resize follows the form.
    query->mForm->adjustSize();
    // Refused without being asked to stay unqueued (no overlay manager yet):
    // nobody would ever show or delete it.
    if (!query->enqueue(priority) && priority != COverlayManager::PriorityNoQueue)
        query->deleteLater();
    return query;
}

CPopupQuery* CPopupQuery::createOne(const QPixmap& icon, const QString& title, const QString& text,
                                    const QPixmap& pixmap, int okCode, int priority)
{
    // A non-null icon replaces the OK text on the button.
    return build(title, text, pixmap, {Answer{icon, tr("OK"), okCode}}, priority);
}

CPopupQuery* CPopupQuery::showOk(const QString& text, int okCode, int priority)
{
    return createOne(QPixmap(), QString(), text, QPixmap(), okCode, priority);
}

CPopupQuery* CPopupQuery::createTwo(const QPixmap& yesIcon, const QPixmap& noIcon, const QString& title,
                                    const QString& text, const QPixmap& pixmap, int yesCode, int noCode, int priority)
{
    return build(title, text, pixmap, {Answer{yesIcon, tr("Yes"), yesCode}, Answer{noIcon, tr("No"), noCode}},
                 priority);
}

CPopupQuery* CPopupQuery::askYesNoWithIcon(const QString& title, const QString& text, const QPixmap& pixmap,
                                           int yesCode, int noCode, int priority)
{
    return createTwo(QPixmap(), QPixmap(), title, text, pixmap, yesCode, noCode, priority);
}

CPopupQuery* CPopupQuery::askYesNo(const QString& text, int yesCode, int noCode, int priority)
{
    return createTwo(QPixmap(), QPixmap(), QString(), text, QPixmap(), yesCode, noCode, priority);
}

void CPopupQuery::setTimeout(float seconds, int code)
{
    // A negative value removes any timeout; zero is kept as a timeout of 0 ms.
    if (seconds < 0) {
        delete mTimer;
        mTimer = nullptr;
        return;
    }
    if (mTimer == nullptr) {
        mTimer = new ClockTimer(this);
        connect(mTimer, &ClockTimer::timeout, this, &CPopupQuery::vTimerTicked);
    }
    // Truncated to whole milliseconds: 2.5 seconds gives 2500, and 0.0015 seconds gives 1.
    mTimeoutMs = static_cast<int>(seconds * 1000.0f);
    mTimeoutCode = code;
    // A query not yet shown starts its timer in prepareShow instead.
    if (isShown())
        mTimer->start(mTimeoutMs);
}

void CPopupQuery::respond(int code)
{
    // Only the first answer counts, whether it comes from a button or the timeout.
    if (mAnswered)
        return;
    mAnswered = true;
    // Removing the timer keeps a late tick from answering a second time.
    delete mTimer;
    mTimer = nullptr;
    // No second answer can follow.
    disconnect(mForm, &CFormWidget::Resized, this, &CPopupQuery::vFormResized);
    disconnect(mForm, &CFormWidget::ButtonReleased, this, &CPopupQuery::vButtonReleased);
    mResponse = code;
    // Emitted before the close request; the close is deferred, so receivers can still read the
    // query.
    emit ResponseReceived(this, code);
    requestClose();
}

void CPopupQuery::setButtonCount(int n)
{
    // A count of 3 gives one row of three columns; zero or less clears the grid.
    mForm->setButtonGrid(n > 0 ? 1 : 0, n);
}

void CPopupQuery::setButtonCode(int index, int code)
{
    if (KestromPushButton* button = mForm->button(index))
        button->setId(code);
}

bool CPopupQuery::enqueue(int priority)
{
    COverlayManager* manager = COverlayManager::instance();
    return manager != nullptr && manager->addOverlay(this, priority);
}

bool CPopupQuery::prepareShow(int, int)
{
    // A timer already running is left alone, so a query that is suspended and shown again keeps
    // its remaining time.
    if (mTimer != nullptr && !mTimer->isActive())
        mTimer->start(mTimeoutMs);
    return true;
}

// The timer is not paused while a pre-empting overlay is shown.
void CPopupQuery::overlaySuspended()
{ }

void CPopupQuery::detachedFromManager(int)
{ }

bool CPopupQuery::mayClose(int, int)
{
    // Every close request through this hook is refused.
    return false;
}

bool CPopupQuery::deleteOnClose()
{
    return mDeleteOnClose;
}

void CPopupQuery::vButtonReleased(CFormWidget*, int id)
{
    respond(id);
}

void CPopupQuery::vFormResized()
{
    resize(mForm->size());
}

void CPopupQuery::vTimerTicked()
{
    // The timeout answers with the code given to setTimeout.
    respond(mTimeoutCode);
}
