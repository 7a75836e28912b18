#include "pagestack.h"

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent)
{ }

QSize PageStack::sizeHint() const
{
    const QWidget* page = currentWidget();
    if (page == nullptr)
        return QStackedWidget::sizeHint();
    const QMargins margins = contentsMargins();
    return page->sizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize PageStack::minimumSizeHint() const
{
    const QWidget* page = currentWidget();
    if (page == nullptr)
        return QStackedWidget::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return page->minimumSizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}
