#include "pagestack.h"

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent)
{ }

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
    return pageHint + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}
