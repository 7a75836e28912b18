#include "buttongridwidget.h"

#include "flowlayout.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QVariant>

namespace {

const int kSpacing = 8;

// The size a flow layout gives the button: its hint within its limits.
QSize placedSize(const KestromPushButton* button)
{
    return button->sizeHint()
        .expandedTo(button->minimumSizeHint())
        .boundedTo(button->maximumSize())
        .expandedTo(button->minimumSize());
}

}  // namespace

ButtonGridWidget::ButtonGridWidget(QWidget* parent) : ModalPopupWindow(parent)
{
    setContentsMargins(0, 0, 0, 0);
    resize(GuiGeometry::fullPageSize());
}

// The first page, alone in the grid: the stack of pages and the arrows wait
// for a layout that needs a second page.
void ButtonGridWidget::buildFrame()
{
    if (!mPages.isEmpty())
        return;
    QHBoxLayout* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
    addPage();
}

void ButtonGridWidget::timedUpdate()
{ }

void ButtonGridWidget::addPage()
{
    QWidget* page = new QWidget;
    page->resize(GuiGeometry::fullPageSize());
    page->setProperty("hasBorder", true);
    page->setProperty("hasHighlightedBorder", true);
    mPageLayouts.append(new FlowLayout(page, GuiGeometry::buttonGridMargin(), kSpacing, kSpacing));
    if (mPages.isEmpty()) {
        layout()->addWidget(page);
    } else {
        if (mStack == nullptr) {
            // The second page: the pages go into a stack in the first one's place.
            mStack = new QStackedWidget;
            delete layout()->replaceWidget(mPages.first(), mStack);
            mStack->addWidget(mPages.first());
            // A child added to a shown grid would otherwise wait for the event loop to show.
            mStack->show();
        }
        mStack->addWidget(page);
    }
    mPages.append(page);
}

KestromPushButton* ButtonGridWidget::makeArrow(const char* icon)
{
    KestromPushButton* arrow = new KestromPushButton(NextPageId, this);
    arrow->setMinimumSize(GuiGeometry::iconSize90());
    arrow->setSvgIcon(icon, GuiGeometry::iconSize70());
    arrow->hide();
    connect(arrow, &KestromPushButton::takeAction, this, &ButtonGridWidget::buttonClicked);
    return arrow;
}

KestromPushButton* ButtonGridWidget::backArrow()
{
    if (mBackArrow == nullptr)
        mBackArrow = makeArrow(":/images/arrow_left_green.svg");
    return mBackArrow;
}

KestromPushButton* ButtonGridWidget::nextArrow(int index)
{
    while (mNextArrows.size() <= index)
        mNextArrows.append(makeArrow(":/images/arrow_right_green.svg"));
    return mNextArrows.at(index);
}

// Whether the buttons, placed as the page's flow layout places them with that
// margin, stay inside the page.
bool ButtonGridWidget::fitsOnPage(const QList<KestromPushButton*>& buttons, int margin) const
{
    const QSize area = contentsRect().size() - QSize(2 * margin, 2 * margin);
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (const KestromPushButton* button : buttons) {
        const QSize size = placedSize(button);
        if (size.width() > area.width())
            return false;
        // The flow layout wraps a button that would end on the area's last column too.
        if (x > 0 && x + size.width() >= area.width()) {
            x = 0;
            y += lineHeight + kSpacing;
            lineHeight = 0;
        }
        x += size.width() + kSpacing;
        lineHeight = qMax(lineHeight, size.height());
    }
    return y + lineHeight <= area.height();
}

// The options of each page with that margin: up to perPage on a single page,
// else pages of at most perPage - 1 options and their arrow, as many as fit;
// every page takes at least one option, even one too large for any page.
QList<QList<KestromPushButton*>> ButtonGridWidget::pagesWithMargin(int margin)
{
    const int perPage = GuiGeometry::buttonGridPageSize();
    if (mOptions.size() <= perPage && fitsOnPage(mOptions, margin))
        return {mOptions};
    // Both arrows have the same size, so any one stands for both in the test.
    KestromPushButton* arrow = backArrow();
    QList<QList<KestromPushButton*>> pages;
    int first = 0;
    while (first < mOptions.size()) {
        int count = qMin(perPage - 1, mOptions.size() - first);
        while (count > 1 && !fitsOnPage(mOptions.mid(first, count) << arrow, margin))
            --count;
        pages.append(mOptions.mid(first, count));
        first += count;
    }
    return pages;
}

bool ButtonGridWidget::paginated() const
{
    return mPaginated && mPaginatedFor == contentsRect().size();
}

void ButtonGridWidget::paginate()
{
    const QSize touchable = GuiGeometry::menuButtonSize();
    for (KestromPushButton* option : mOptions)
        option->setMinimumSize(option->minimumSize().expandedTo(touchable));
    mPaginatedFor = contentsRect().size();
    mPaginated = true;
    mPlaced = false;
    mMargin = kSpacing;
    if (mOptions.isEmpty()) {
        mPageOptions.clear();
        return;
    }
    // As many options on a page as its window holds: the kit's wide margin
    // where it costs no option, else a narrower one, down to the spacing
    // between the options.
    mPageOptions = pagesWithMargin(kSpacing);
    for (int margin = GuiGeometry::buttonGridMargin(); margin > kSpacing; --margin) {
        if (pagesWithMargin(margin) == mPageOptions) {
            mMargin = margin;
            break;
        }
    }
}

int ButtonGridWidget::pageCount() const
{
    ensureFilled();
    if (!paginated())
        const_cast<ButtonGridWidget*>(this)->paginate();
    return mPageOptions.size();
}

void ButtonGridWidget::fillWhenNeeded(std::function<void()> fill)
{
    mFill = std::move(fill);
}

void ButtonGridWidget::ensureFilled() const
{
    if (!mFill)
        return;
    // Taken out first: the filler adds options and lays them out through this grid.
    std::function<void()> fill;
    fill.swap(mFill);
    fill();
}

bool ButtonGridWidget::addButton(KestromPushButton* button)
{
    if (button == nullptr)
        return false;
    if (mLaidOut)
        clearButtons();
    // A full grid refuses, unchanged.
    if (mOptions.size() >= MaxOptions)
        return false;
    mOptions.append(button);
    mPaginated = false;
    return button->id() != NextPageId;
}

void ButtonGridWidget::placeOnPages()
{
    buildFrame();
    for (FlowLayout* layout : mPageLayouts)
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
    for (KestromPushButton* arrow : mNextArrows)
        arrow->hide();
    if (mBackArrow != nullptr)
        mBackArrow->hide();
    while (mPages.size() < mPageOptions.size())
        addPage();
    for (FlowLayout* layout : mPageLayouts)
        layout->setContentsMargins(mMargin, mMargin, mMargin, mMargin);
    for (int page = 1; page <= mPageOptions.size(); ++page) {
        QList<KestromPushButton*> buttons = mPageOptions.at(page - 1);
        if (mPageOptions.size() > 1)
            buttons << (page < mPageOptions.size() ? nextArrow(page - 1) : backArrow());
        for (KestromPushButton* button : buttons) {
            mPageLayouts.at(page - 1)->addWidget(button);
            button->show();
        }
    }
    if (mCurrentPage > mPageOptions.size())
        mCurrentPage = 1;
    showPage(mCurrentPage);
    mPlaced = true;
}

void ButtonGridWidget::ensurePlaced()
{
    if (!mLaidOut)
        return;
    if (!paginated())
        paginate();
    if (!mPlaced)
        placeOnPages();
}

bool ButtonGridWidget::layoutPage()
{
    if (mOptions.isEmpty())
        return false;
    // The options are the grid's children from here on; they go on the pages
    // when the grid is first shown.
    mPlaced = false;
    bool connected = true;
    for (KestromPushButton* button : mOptions) {
        if (!isAncestorOf(button))
            button->setParent(this);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Laying out twice must not connect a button twice.
        disconnect(button, &KestromPushButton::takeAction, this, &ButtonGridWidget::buttonClicked);
        connected =
            connect(button, &KestromPushButton::takeAction, this, &ButtonGridWidget::buttonClicked) && connected;
    }
    mLaidOut = true;
    if (isVisible())
        ensurePlaced();
    return connected;
}

bool ButtonGridWidget::clearButtons()
{
    mFill = nullptr;
    if (!mLaidOut)
        return true;
    bool disconnected = true;
    for (KestromPushButton* option : mOptions)
        disconnected = option->disconnect(SIGNAL(takeAction(int))) && disconnected;
    for (FlowLayout* layout : mPageLayouts)
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
    for (KestromPushButton* option : mOptions)
        option->setParent(nullptr);
    for (KestromPushButton* arrow : mNextArrows) {
        arrow->hide();
        arrow->setParent(this);
    }
    if (mBackArrow != nullptr) {
        mBackArrow->hide();
        mBackArrow->setParent(this);
    }
    mOptions.clear();
    mPageOptions.clear();
    mPaginated = false;
    mPlaced = false;
    mCurrentPage = 1;
    if (mStack != nullptr)
        mStack->setCurrentIndex(0);
    mLaidOut = false;
    return disconnected;
}

void ButtonGridWidget::setHighlightedButton(int id)
{
    ensureFilled();
    for (KestromPushButton* button : mOptions) {
        button->setProperty("hasHighlightedBorder", button->id() == id);
        // An option not yet styled takes the mark when it is first polished.
        if (button->testAttribute(Qt::WA_WState_Polished)) {
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
}

QList<KestromPushButton*> ButtonGridWidget::pageButtons(int page) const
{
    ensureFilled();
    if (!mLaidOut)
        return {};
    ButtonGridWidget* self = const_cast<ButtonGridWidget*>(this);
    // A shown grid shows what it pages; a hidden one pages without placing.
    if (isVisible())
        self->ensurePlaced();
    const int pages = pageCount();
    if (page < 1 || page > pages)
        return {};
    QList<KestromPushButton*> buttons = mPageOptions.at(page - 1);
    if (pages > 1)
        buttons << (page < pages ? self->nextArrow(page - 1) : self->backArrow());
    return buttons;
}

void ButtonGridWidget::showPage(int page)
{
    mCurrentPage = page;
    if (mStack != nullptr)
        mStack->setCurrentIndex(page - 1);
}

void ButtonGridWidget::setVisible(bool visible)
{
    if (visible) {
        ensureFilled();
        buildFrame();
        ensurePlaced();
    }
    ModalPopupWindow::setVisible(visible);
}

void ButtonGridWidget::resizeEvent(QResizeEvent* event)
{
    ModalPopupWindow::resizeEvent(event);
    // What fits on a page depends on its size; a hidden grid places its
    // options again when it is shown.
    if (isVisible())
        ensurePlaced();
}

void ButtonGridWidget::buttonClicked(int id)
{
    if (id == NextPageId) {
        showPage(mCurrentPage < pageCount() ? mCurrentPage + 1 : 1);
        return;
    }
    emit commitSelection(id);
    showPage(1);
    close();
}
