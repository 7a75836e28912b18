#include "cidpushbutton.h"

#include "touchgate.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// The button under the finger from its press until the press ends: a panel of
// one touch holds at most one.
QPointer<CIdPushButton>& heldButton()
{
    static QPointer<CIdPushButton> held;
    return held;
}

}  // namespace

CIdPushButton::CIdPushButton(QWidget* parent) : QPushButton(parent)
{
    init();
}

CIdPushButton::CIdPushButton(int id, QWidget* parent) : QPushButton(parent), mId(id)
{
    init();
}

void CIdPushButton::init()
{
    setFocusPolicy(Qt::NoFocus);
}

void CIdPushButton::pressedHere()
{
    emit Pressed(mId);
}

void CIdPushButton::releasedHere()
{
    emit Released(mId);
}

int CIdPushButton::cancelMargin() const
{
    return 0;
}

QString CIdPushButton::face() const
{
    return text() + QChar(0x1F) + QString::number(icon().cacheKey());
}

void CIdPushButton::cutOffPress()
{
    if (CIdPushButton* held = heldButton())
        held->endPress();
}

void CIdPushButton::mousePressEvent(QMouseEvent* event)
{
    if (mPressed)
        return;
    // Held from here: what the press's own handler opens over the button ends
    // the press as well.
    heldButton() = this;
    QAbstractButton::mousePressEvent(event);
    // Only a press still down is completed or cancelled later: a key that
    // closed its window, or opened one over itself, on the press has ended it
    // already (endPress).
    mPressed = isDown();
    if (!mPressed && heldButton() == this)
        heldButton() = nullptr;
    // The base accepts only a press that put the button down.
    if (event->isAccepted())
        pressedHere();
}

void CIdPushButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!mPressed)
        return;
    const int m = cancelMargin();
    const QRect allowed(QPoint(-m, -m), QPoint(width() - 1 + m, height() - 1 + m));
    if (allowed.contains(event->pos()))
        return;
    endPress();
}

void CIdPushButton::endPress()
{
    if (heldButton() == this)
        heldButton() = nullptr;
    if (isDown())
        setDown(false);
    if (mPressed) {
        mPressed = false;
        emit Cancelled(mId);
    }
}

void CIdPushButton::hideEvent(QHideEvent* event)
{
    // Qt sends the release to the pressed button while it can, but drops it
    // when it lands on a window that a modal one blocks (one opened in the
    // meantime); a press held on past its window would leave the key drawn
    // down and deaf to its next press.
    endPress();
    QPushButton::hideEvent(event);
}

bool CIdPushButton::event(QEvent* event)
{
    // A modal window opened over the held button: its release goes to a
    // blocked window, which Qt drops.
    if (event->type() == QEvent::WindowBlocked)
        endPress();
    return QPushButton::event(event);
}

void CIdPushButton::mouseReleaseEvent(QMouseEvent*)
{
    if (!mPressed)
        return;
    setDown(false);
    mPressed = false;
    if (heldButton() == this)
        heldButton() = nullptr;
    const QString before = face();
    // What the key's action does may go as far as deleting it.
    const QPointer<CIdPushButton> self(this);
    releasedHere();
    if (self.isNull())
        return;
    emit released();
    emit clicked(false);
    if (self.isNull())
        return;
    if (isCheckable()) {
        nextCheckState();
        emit Toggled(mId, isChecked());
    }
    if (!self.isNull() && isVisible() && face() != before)
        TouchGate::changedInPlace(this);
}
