/*
 * A widget that paints nothing and takes no focus, reporting mouse presses and releases as Pressed
 * and Released; vSetSplashShown stores the shade flag and repaints.
 */
#include "csplashbuttonwidget.h"

#include <QVariant>

CSplashButtonWidget::CSplashButtonWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setProperty("transparent", true);
}

void CSplashButtonWidget::vSetSplashShown(bool shaded)
{
    mShaded = shaded;
    update();
}

void CSplashButtonWidget::mousePressEvent(QMouseEvent*)
{
    emit Pressed();
}

void CSplashButtonWidget::mouseReleaseEvent(QMouseEvent*)
{
    emit Released();
}

void CSplashButtonWidget::paintEvent(QPaintEvent*)
{ }
