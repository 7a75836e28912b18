/*
 * Sizes the stack by its current page alone, adding its own contents margins, and falls back to
 * Qt's hints when it holds no page.
 */
#include "pagestack.h"

#include "touchgate.h"

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent)
{
    // A page it shows is a new picture to the touches.
    TouchGate::watch();
}

QSize PageStack::sizeHint() const
{
    const QWidget* page = currentWidget();
    return page != nullptr ? withMargins(page->sizeHint()) : QStackedWidget::sizeHint();
}

QSize PageStack::minimumSizeHint() const
{
    const QWidget* page = currentWidget();
    return page != nullptr ? withMargins(page->minimumSizeHint()) : QStackedWidget::minimumSizeHint();
}

QSize PageStack::withMargins(QSize pageHint) const
{
    const QMargins margins = contentsMargins();
    // For example a 480x272 page hint with margins of 2 on every side gives 484x276.
    return pageHint + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}
