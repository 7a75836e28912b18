/*
 * A timed pop-up message built from a form with an optional icon, title and text. A hidden button
 * covers the whole pop-up. Releasing it closes the message and sends popupAcknowledge, and drags
 * on it scroll the text through a TouchDragScroll. The static creators pick an icon, kind and
 * default title, then queue the message on the global overlay manager. The pop-up follows the
 * form's size, and the cover follows the pop-up's size.
 */
#include "cpopupmessage.h"

#include "cformwidget.h"
#include "chiddenpushbutton.h"
#include "coverlaymanager.h"
#include "overlaystyle.h"
#include "touchdragscroll.h"

CPopupMessage::CPopupMessage(const QString& title, const QString& text, const QPixmap& icon, int kind,
                             float displaySeconds, float busyDisplaySeconds, float queueSeconds, bool textLeftAligned)
    : CTimedOverlay(displaySeconds, busyDisplaySeconds, queueSeconds), mKind(kind), mCover(nullptr),
      mForm(new CFormWidget(this))
{
    if (!icon.isNull())
        mForm->setIcon(icon, true, true);
    if (!title.isEmpty())
        mForm->setTitle(title);
    if (!text.isEmpty())
        mForm->setText(text, textLeftAligned);
    // The form is placed at the origin and sized to its content before the cover copies its
    // geometry.
    mForm->move(0, 0);
    mForm->adjustSize();
    // Created after the form, so it stacks above it and takes the touches.
    mCover = new CHiddenPushButton(this);
    mCover->setGeometry(mForm->geometry());
    connect(mCover, &CHiddenPushButton::Released, this, &CPopupMessage::vHiddenCoverPressed);
    // Needs the cover to exist, since the drag scroller is attached to the cover.
    followTextArea();
    connect(mForm, &CFormWidget::Resized, this, &CPopupMessage::vFormResized);
    resize(mForm->size());
}

CPopupMessage* CPopupMessage::create(const QString& title, const QString& text, const QPixmap& icon, int kind,
                                     float displaySeconds, float busyDisplaySeconds, float queueSeconds, int priority,
                                     bool textLeftAligned)
{
    CPopupMessage* message =
        new CPopupMessage(title, text, icon, kind, displaySeconds, busyDisplaySeconds, queueSeconds, textLeftAligned);
    // Refused without being asked to stay unqueued (no overlay manager yet):
    // nobody would ever show or delete it.
    if (!message->enqueue(priority) && priority != COverlayManager::PriorityNoQueue)
        message->deleteLater();
    return message;
}

CPopupMessage* CPopupMessage::information(const QString& title, const QString& text, float displaySeconds,
                                          float busyDisplaySeconds, float queueSeconds, int priority)
{
    return create(title, text, OverlayStyle::informationIcon(), KindInformation, displaySeconds, busyDisplaySeconds,
                  queueSeconds, priority);
}

CPopupMessage* CPopupMessage::showInformation(const QString& title, const QString& text)
{
    // Both display times are zero and the queue time is 21 seconds, at priority 0.
    return information(title, text, 0, 0, 21, 0);
}

CPopupMessage* CPopupMessage::showInformationMessage(const QString& text, float displaySeconds,
                                                     float busyDisplaySeconds, float queueSeconds, int priority)
{
    // An empty title means no title label is created.
    return information(QString(), text, displaySeconds, busyDisplaySeconds, queueSeconds, priority);
}

CPopupMessage* CPopupMessage::error(const QString& title, const QString& text, float displaySeconds,
                                    float busyDisplaySeconds, float queueSeconds, int priority)
{
    return create(title, text, OverlayStyle::errorIcon(), KindError, displaySeconds, busyDisplaySeconds, queueSeconds,
                  priority);
}

CPopupMessage* CPopupMessage::showError(const QString& text, float displaySeconds, float busyDisplaySeconds,
                                        float queueSeconds, int priority)
{
    // The title is the translated word for error; the error icon and kind come from error().
    return error(tr("Error"), text, displaySeconds, busyDisplaySeconds, queueSeconds, priority);
}

CPopupMessage* CPopupMessage::warning(const QString& title, const QString& text, float displaySeconds,
                                      float busyDisplaySeconds, float queueSeconds, int priority)
{
    return create(title, text, OverlayStyle::warningIcon(), KindWarning, displaySeconds, busyDisplaySeconds,
                  queueSeconds, priority);
}

CPopupMessage* CPopupMessage::showWarning(const QString& text, float displaySeconds, float busyDisplaySeconds,
                                          float queueSeconds, int priority)
{
    return warning(tr("Warning"), text, displaySeconds, busyDisplaySeconds, queueSeconds, priority);
}

CPopupMessage* CPopupMessage::alarmWarning(const QString& title, const QString& text, bool textLeftAligned,
                                           float displaySeconds, float busyDisplaySeconds, float queueSeconds,
                                           int priority)
{
    // Same as warning() except that the text alignment can be chosen.
    return create(title, text, OverlayStyle::warningIcon(), KindWarning, displaySeconds, busyDisplaySeconds,
                  queueSeconds, priority, textLeftAligned);
}

bool CPopupMessage::enqueue(int priority)
{
    COverlayManager* manager = COverlayManager::instance();
    // Returns false when no manager exists yet.
    return manager != nullptr && manager->addOverlay(this, priority);
}

void CPopupMessage::setTitle(const QString& title)
{
    mForm->setTitle(title);
}

void CPopupMessage::setText(const QString& text)
{
    // Replaced text is always centred, whatever alignment the constructor used.
    mForm->setText(text, false);
    // The text area may have been created or deleted just now, so the cover's scroller is
    // re-pointed.
    followTextArea();
}

void CPopupMessage::followTextArea()
{
    // mScrolledArea is a QPointer, so it reads as null once the area it tracked is deleted.
    if (mForm->textArea() == mScrolledArea)
        return;
    delete mCoverScroll;
    mScrolledArea = mForm->textArea();
    // With no text area, the cover has no scroller: a drag on it only acts as a touch.
    mCoverScroll = mScrolledArea != nullptr ? new TouchDragScroll(mCover, mScrolledArea) : nullptr;
}

void CPopupMessage::detachedFromManager(int)
{ }

bool CPopupMessage::mayClose(int, int)
{
    // Any close request is accepted.
    return true;
}

bool CPopupMessage::deleteOnClose()
{
    // True unless setDeleteOnClose(false) was called, in which case the caller keeps the closed
    // message.
    return mDeleteOnClose;
}

void CPopupMessage::backplaneClicked()
{
    requestClose();
}

void CPopupMessage::vHiddenCoverPressed()
{
    // The close runs on a later event-loop pass, so the message is still alive for receivers of
    // the acknowledge signal.
    requestClose();
    emit popupAcknowledge();
}

void CPopupMessage::vFormResized()
{
    resize(mForm->size());
}

void CPopupMessage::resizeEvent(QResizeEvent* event)
{
    if (mCover != nullptr) {
        // Stretched over the whole pop-up and raised, so it stays on top of the form and catches
        // every touch.
        mCover->move(0, 0);
        mCover->resize(size());
        mCover->raise();
    }
    // The base handling lets the manager re-centre the pop-up if it is shown.
    CTimedOverlay::resizeEvent(event);
}
