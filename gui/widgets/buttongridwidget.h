#pragma once
// The modal pop-up through which the operator picks one of several options.
// The owning page adds one button per option (its id is the option's value);
// the grid pages through them, at most 8 slots a page: up to 8 options on a
// single page, else at most 7 options and an arrow on each page, the last
// page's arrow leading back to the first. A page never holds more than it
// shows: options that do not fit go on to the next page; the kit's wide page
// margin narrows where that puts more options on a page. Options are at least
// a menu button in size, above the touch size. At most 42 options. A choice emits commitSelection(id).
// The grid is a modal window of its own whatever its parent, and opens at the
// full page size unless the opener resizes it.
// Most grids are never opened and most have one page: the paging is made when
// the grid is first shown or asked what a page holds, the first page when it
// is first shown; the arrows only for options that take more than one page,
// the stack of further pages when such a grid is shown. Until then a
// laid-out grid holds its options as hidden children. A closed grid gives
// back its window (modalpopups.h).
// A page whose grid is rarely opened may hand it a filler instead of options:
// the grid runs it once, when it is first shown or asked about its options.
#include "modalpopups.h"

#include <QList>
#include <QSize>

#include <functional>

class FlowLayout;
class KestromPushButton;
class QStackedWidget;

class ButtonGridWidget : public ModalPopupWindow {
    Q_OBJECT
public:
    enum : int { NextPageId = 9999, MaxOptions = 42 };

    explicit ButtonGridWidget(QWidget* parent = nullptr);

    // Appends an option. The grid takes it as a child while laid out and hands
    // it back on clearing; a grid destroyed while laid out takes its options
    // with it. False when the grid is full (nothing changes), else whether the
    // id differs from 9999. Adding after a layout starts a new set.
    bool addButton(KestromPushButton* button);
    // False when there is no option, else whether every connection succeeded.
    bool layoutPage();
    // Hands every option back without parent and empties the grid; a filler
    // not yet run is dropped.
    bool clearButtons();
    // The function that adds the options and lays them out, run once at the
    // grid's first show, pageCount, pageButtons or setHighlightedButton.
    void fillWhenNeeded(std::function<void()> fill);
    // Marks the option with that id; the current page stays.
    void setHighlightedButton(int id);

    int currentPage() const { return mCurrentPage; }
    int pageCount() const;
    // The buttons of a page (1-based), in order, arrows included. A hidden
    // grid pages its options for this without placing them.
    QList<KestromPushButton*> pageButtons(int page) const;

    void timedUpdate() override;
    void setVisible(bool visible) override;

signals:
    void commitSelection(int id);

public slots:
    void buttonClicked(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureFilled() const;
    bool paginated() const;
    void paginate();
    void buildFrame();
    void placeOnPages();
    // Pages the options and places them, where that is not done for the grid's size.
    void ensurePlaced();
    bool fitsOnPage(const QList<KestromPushButton*>& buttons, int margin) const;
    QList<QList<KestromPushButton*>> pagesWithMargin(int margin);
    KestromPushButton* makeArrow(const char* icon);
    KestromPushButton* backArrow();
    KestromPushButton* nextArrow(int index);
    void addPage();
    void showPage(int page);

    QList<KestromPushButton*> mOptions;
    mutable std::function<void()> mFill;
    // The options of each page, in order; the arrows are added when placing.
    QList<QList<KestromPushButton*>> mPageOptions;
    int mCurrentPage = 1;
    bool mLaidOut = false;
    // mPageOptions is for the current options and mPaginatedFor.
    bool mPaginated = false;
    // The options are on the pages as mPageOptions has them.
    bool mPlaced = false;
    QList<KestromPushButton*> mNextArrows;
    KestromPushButton* mBackArrow = nullptr;
    QList<QWidget*> mPages;
    QList<FlowLayout*> mPageLayouts;
    // Made with the second page; a single page stands in the grid itself.
    QStackedWidget* mStack = nullptr;
    QSize mPaginatedFor;
    // The pages' margin: the kit's, or less where that makes room for more options.
    int mMargin = 0;
};
