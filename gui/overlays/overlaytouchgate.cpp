/*
 * Watches every application event to decide, touch by touch, whether its mouse events are
 * swallowed. A first press on the backplane's window that lands on the backplane before it has
 * been drawn for kSeenMs is voided, and so is a touch under way in that window when overlayShown
 * or overlayGone is called. Paint events on the backplane or its children time the first drawing,
 * which overlayShown resets. A void touch stays void from its first press until its last button is
 * released.
 */
#include "overlaytouchgate.h"

#include "cidpushbutton.h"
#include "clock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

OverlayTouchGate::OverlayTouchGate(QWidget* backplane) : QObject(backplane), mBackplane(backplane)
{
    QCoreApplication::instance()->installEventFilter(this);
}

OverlayTouchGate::~OverlayTouchGate()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void OverlayTouchGate::overlayShown()
{
    mDrawn = false;
    cutOff();
}

void OverlayTouchGate::overlayGone()
{
    cutOff();
}

void OverlayTouchGate::cutOff()
{
    // Only a touch in the overlays' window: one on a window above (a keypad)
    // goes on undisturbed.
    const QWidget* window = mBackplane->window();
    if (mTouch == Touch::None || mTouchWindow.isNull() || mTouchWindow != window->windowHandle())
        return;
    mTouch = Touch::Void;
    CIdPushButton::cutOffPress();
}

bool OverlayTouchGate::seen() const
{
    // False until the backplane has been drawn, then until kSeenMs have passed: drawn at 1000 ms,
    // a press at 1200 is unseen, one at 1250 is seen.
    return mDrawn && clockGetMs() - mDrawnAt >= kSeenMs;
}

bool OverlayTouchGate::onOverlay(QWindow* window, const QMouseEvent* event) const
{
    if (!mBackplane->isVisible() || window != mBackplane->window()->windowHandle())
        return false;
    // The event's position is relative to the window it came to, which matches the coordinates of
    // that window's top-level widget.
    const QWidget* under = mBackplane->window()->childAt(event->pos());
    return under == mBackplane || mBackplane->isAncestorOf(under);
}

bool OverlayTouchGate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // The first picture of the overlay (or of the backplane under it)
        // starts the time it needs to be seen.
        if (!mDrawn && mBackplane->isVisible() && watched->isWidgetType()) {
            QWidget* widget = static_cast<QWidget*>(watched);
            if (widget == mBackplane || mBackplane->isAncestorOf(widget)) {
                mDrawn = true;
                mDrawnAt = clockGetMs();
            }
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Mouse events are judged only at the QWindow they are delivered to; the same events
        // passed on to widgets are not filtered.
        return watched->isWindowType() && mouseEvent(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool OverlayTouchGate::mouseEvent(QWindow* window, QMouseEvent* event)
{
    // A press whose only held button is its own starts a new touch; a further button joins the
    // touch under way.
    const bool firstPress = event->type() == QEvent::MouseButtonPress && event->buttons() == event->button();
    if (firstPress) {
        mTouchWindow = window;
        mTouch = onOverlay(window, event) && !seen() ? Touch::Void : Touch::Taken;
    }
    const bool swallowed = mTouch == Touch::Void;
    // Only the release of the last button ends the touch, and that release is still swallowed when
    // the touch was void.
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        mTouch = Touch::None;
    return swallowed;
}
