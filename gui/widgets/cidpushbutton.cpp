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
    // Only a press that put the button down is completed or cancelled later.
    mPressed = isDown();
    if (mPressed)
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
