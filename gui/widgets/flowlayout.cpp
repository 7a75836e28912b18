/*
 * Lays items left to right and wraps onto a new line when the next item would pass the right edge.
 * It reports the height needed for a given width from the same pass. placeItems does both: with
 * testOnly it only measures, otherwise it also sets each item's geometry. A negative spacing falls
 * back to the parent widget's style or to the parent layout's spacing.
 */
#include "flowlayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), mHSpacing(hSpacing), mVSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing) : mHSpacing(hSpacing), mVSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

// The layout owns its items, so destruction deletes every item it still holds; deleting a widget
// item does not delete the widget.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    mItems.append(item);
}

int FlowLayout::count() const
{
    return mItems.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < mItems.size() ? mItems.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < mItems.size() ? mItems.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return Qt::Orientations();
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return placeItems(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    placeItems(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    // The size is the largest item minimum plus twice the left and top margins. With no items the
    // (-1,-1) start stays, so a margin of 8 gives 15 by 15.
    QSize size(-1, -1);
    for (const QLayoutItem* item : mItems)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(2 * m.left(), 2 * m.top());
}

int FlowLayout::effectiveHSpacing() const
{
    return mHSpacing >= 0 ? mHSpacing : parentSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::effectiveVSpacing() const
{
    return mVSpacing >= 0 ? mVSpacing : parentSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::parentSpacing(QStyle::PixelMetric metric) const
{
    QObject* owner = parent();
    if (owner == nullptr)
        return -1;
    if (owner->isWidgetType()) {
        QWidget* widget = static_cast<QWidget*>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(owner)->spacing();
}

int FlowLayout::placeItems(const QRect& rect, bool testOnly) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : mItems) {
        const QWidget* widget = item->widget();
        // A negative spacing with no parent gives -1, and then the item's own style picks the gap
        // between push buttons.
        int spaceX = effectiveHSpacing();
        if (spaceX == -1 && widget != nullptr)
            spaceX = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int spaceY = effectiveVSpacing();
        if (spaceY == -1 && widget != nullptr)
            spaceY = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // Wraps only when the line already holds an item, so an item wider than the area still
        // gets a line of its own. The item's end is compared with right(), the last pixel: in a
        // 100-wide area, an item 40 wide at x 60 would end at 100, which is past 99, so it wraps.
        if (nextX - spaceX > area.right() && lineHeight > 0) {
            x = area.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // Height used below rect's top: the bottom of the last line plus the bottom margin. The top
    // margin is already inside y.
    return y + lineHeight - rect.y() + bottom;
}
