#include "cidpushbutton.h"

#include <QMouseEvent>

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

void CIdPushButton::mousePressEvent(QMouseEvent* event)
{
    if (mPressed)
        return;
    QAbstractButton::mousePressEvent(event);
    // The base accepts only a press that put the button down.
    if (!event->isAccepted())
        return;
    // Only a press still down is completed or cancelled later: a key that
    // closed its window on the press has ended it already (hideEvent).
    mPressed = isDown();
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
    mPressed = false;
    setDown(false);
    emit Cancelled(mId);
}

void CIdPushButton::hideEvent(QHideEvent* event)
{
    // Qt sends the release to the pressed button while it can, but drops it
    // when it lands on a window that a modal one blocks (one opened in the
    // meantime); a press held on past its window would leave the key drawn
    // down and deaf to its next press.
    if (isDown())
        setDown(false);
    if (mPressed) {
        mPressed = false;
        emit Cancelled(mId);
    }
    QPushButton::hideEvent(event);
}

void CIdPushButton::mouseReleaseEvent(QMouseEvent*)
{
    if (!mPressed)
        return;
    setDown(false);
    mPressed = false;
    releasedHere();
    emit released();
    emit clicked(false);
    if (isCheckable()) {
        nextCheckState();
        emit Toggled(mId, isChecked());
    }
}
