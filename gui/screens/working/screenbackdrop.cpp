#include "screenbackdrop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

ScreenBackdrop* ScreenBackdrop::filter()
{
    // One filter serves every part; it lives as long as the application.
    static ScreenBackdrop* const instance = [] {
        auto* backdrop = new ScreenBackdrop;
        backdrop->setParent(QCoreApplication::instance());
        return backdrop;
    }();
    return instance;
}

void ScreenBackdrop::attach(QWidget* widget)
{
    widget->installEventFilter(filter());
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScreenBackdrop::paintBackground(QPainter& painter, const QWidget* owner, const QRect& rect)
{
    painter.fillRect(rect, owner->palette().brush(owner->backgroundRole()));
    QStyleOption option;
    option.initFrom(owner);
    option.rect = rect;
    owner->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, owner);
}

bool ScreenBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A style sheet that gives the widget no background of its own takes the
    // flag away whenever it polishes the widget (after the polish event, so
    // not seen here): given back for the repaints to come.
    if (!widget->testAttribute(Qt::WA_OpaquePaintEvent))
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
    QPainter painter(widget);
    if (const QWidget* parent = widget->parentWidget())
        paintBackground(painter, parent, QRect(-widget->pos(), parent->size()));
    else
        paintBackground(painter, widget, widget->rect());
    return false;
}
