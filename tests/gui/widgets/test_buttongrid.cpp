/*
 * Tests how ButtonGridWidget pages option buttons it borrows. Calls go in this order: addButton
 * for each option, layoutPage, then pageCount, pageButtons and show. An addButton after a layout
 * starts a new set, and fillWhenNeeded defers the whole fill until the grid is first shown or
 * asked about its options. Options owns the buttons through unique_ptr and, on teardown, lets go
 * of any button a grid has reparented. Free helpers read a page's labels (shown, arrowOn), walk
 * the pages by tapping arrows (walkPages), and sort the grid's own widgets from the options
 * (gridInside, stacksIn, arrowsAlive).
 */
#include "buttongridwidget.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "window_check.h"

#include <doctest/doctest.h>

#include <QBackingStore>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Room for eight slots a page, more than the console's screen gives: the
// paging rules themselves, apart from what fits.
const QSize kRoomyGrid(900, 600);

// A page's option buttons: the page owns them, the grid only borrows them.
struct Options : WithGuiApplication {
    // Option i gets id 100 + i and text i. Passing an invalid gridSize leaves the grid at its
    // default size, which one test expects to be fullPageSize.
    explicit Options(int count, QSize gridSize = kRoomyGrid)
    {
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        for (int i = 1; i <= count; ++i) {
            buttons.emplace_back(new KestromPushButton(100 + i, nullptr));
            buttons.back()->setText(QString::number(i));
        }
        if (gridSize.isValid())
            grid->resize(gridSize);
    }
    // A button with a parent is held by the grid's pages, so its unique_ptr lets go of it rather
    // than deleting it a second time. Resetting the grid here, before the buttons vector is
    // destroyed, deletes those buttons with the pages; the parentless ones are deleted by the
    // vector afterwards.
    ~Options()
    {
        // A laid-out grid deletes the buttons it holds with its pages.
        for (auto& button : buttons)
            if (button->parent() != nullptr)
                button.release();
        grid.reset();
    }
    // Requires every add to succeed, so the 43-option test adds by hand.
    void fill(ButtonGridWidget& g)
    {
        for (auto& button : buttons)
            REQUIRE(g.addButton(button.get()));
    }
    std::vector<std::unique_ptr<KestromPushButton>> buttons;
    // Heap-held so the destructor can delete the grid before the buttons vector goes.
    std::unique_ptr<ButtonGridWidget> grid{new ButtonGridWidget};
};

// What a page shows: option numbers, ">" for the next-page arrow, "<" for the way back.
QStringList shown(const ButtonGridWidget& grid, int page)
{
    // Pages are numbered from 1. The arrow reads ">" on every page but the last, where it leads
    // back to page 1 and reads "<".
    QStringList labels;
    const QList<KestromPushButton*> buttons = grid.pageButtons(page);
    for (int i = 0; i < buttons.size(); ++i) {
        KestromPushButton* button = buttons.at(i);
        if (button->id() != ButtonGridWidget::NextPageId)
            labels << button->text();
        else
            labels << (page < grid.pageCount() ? ">" : "<");
    }
    return labels;
}

// Both ends are included: range(8, 9) gives "8", "9".
QStringList range(int first, int last)
{
    QStringList labels;
    for (int i = first; i <= last; ++i)
        labels << QString::number(i);
    return labels;
}

// Gives null on a page with no arrow, as on a grid of a single page.
KestromPushButton* arrowOn(const ButtonGridWidget& grid, int page)
{
    for (KestromPushButton* button : grid.pageButtons(page))
        if (button->id() == ButtonGridWidget::NextPageId)
            return button;
    return nullptr;
}

}  // namespace

// Eight options fill the eight slots with no arrow. From nine on, each page holds 7 options plus
// the arrow, so 9 gives 7 and 2, and 42 gives six pages of 7.
TEST_CASE("with room for them, options are paged 8 slots a page: 7 options and an arrow when paged")
{
    struct Case {
        int options;
        std::vector<QStringList> pages;
    };
    const Case cases[] = {
        {1, {range(1, 1)}},
        {8, {range(1, 8)}},
        {9, {range(1, 7) << ">", range(8, 9) << "<"}},
        {14, {range(1, 7) << ">", range(8, 14) << "<"}},
        {15, {range(1, 7) << ">", range(8, 14) << ">", range(15, 15) << "<"}},
        {42,
         {range(1, 7) << ">", range(8, 14) << ">", range(15, 21) << ">", range(22, 28) << ">", range(29, 35) << ">",
          range(36, 42) << "<"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.options);
        Options o(c.options);
        o.fill(*o.grid);
        // layoutPage returns true once it has placed the options.
        REQUIRE(o.grid->layoutPage());
        REQUIRE(o.grid->pageCount() == static_cast<int>(c.pages.size()));
        for (size_t p = 0; p < c.pages.size(); ++p) {
            CAPTURE(p + 1);
            CHECK(shown(*o.grid, static_cast<int>(p) + 1) == c.pages[p]);
        }
    }
}

// Six pages of 7 is the limit: the 43rd add fails and leaves that button without a parent.
TEST_CASE("a 43rd option is refused and the 42 still lay out")
{
    Options o(43);
    for (int i = 0; i < 42; ++i)
        REQUIRE(o.grid->addButton(o.buttons[i].get()));
    CHECK_FALSE(o.grid->addButton(o.buttons[42].get()));
    CHECK(o.grid->pageCount() == 6);
    CHECK(o.grid->layoutPage());
    CHECK(shown(*o.grid, 6) == (range(36, 42) << "<"));
    CHECK(o.buttons[42]->parent() == nullptr);

    // Laid out full, the grid still takes a new set.
    REQUIRE(o.grid->addButton(o.buttons[42].get()));
    REQUIRE(o.grid->layoutPage());
    CHECK(o.grid->pageCount() == 1);
    CHECK(shown(*o.grid, 1) == QStringList({"43"}));
}

TEST_CASE("the arrows cycle the pages; a choice commits once, closes and reopens on page 1")
{
    Options o(15);
    o.fill(*o.grid);
    REQUIRE(o.grid->layoutPage());
    o.grid->show();
    QSignalSpy chosen(o.grid.get(), &ButtonGridWidget::commitSelection);

    CHECK(o.grid->currentPage() == 1);
    // The arrows step from page 1 to 2 to 3, then back to 1.
    tap(arrowOn(*o.grid, 1));
    CHECK(o.grid->currentPage() == 2);
    CHECK(o.buttons[7]->isVisible());
    CHECK_FALSE(o.buttons[0]->isVisible());
    tap(arrowOn(*o.grid, 2));
    CHECK(o.grid->currentPage() == 3);
    tap(arrowOn(*o.grid, 3));
    CHECK(o.grid->currentPage() == 1);
    // This tap goes to page 2, where option 9 (buttons[8], id 109) is.
    tap(arrowOn(*o.grid, 1));

    tap(o.buttons[8].get());
    REQUIRE(chosen.count() == 1);
    CHECK(chosen.at(0).at(0).toInt() == 109);
    // A choice hides the grid and resets it to page 1, so the next show opens on options 1 to 7.
    CHECK_FALSE(o.grid->isVisible());
    CHECK(o.grid->currentPage() == 1);
    o.grid->show();
    CHECK(o.buttons[0]->isVisible());
}

TEST_CASE("laying out twice connects nothing twice")
{
    Options o(9);
    o.fill(*o.grid);
    REQUIRE(o.grid->layoutPage());
    // The second layout of the same set must not add a second connection to the arrows or options.
    REQUIRE(o.grid->layoutPage());
    o.grid->show();
    QSignalSpy chosen(o.grid.get(), &ButtonGridWidget::commitSelection);
    tap(arrowOn(*o.grid, 1));
    // With a doubled connection, one tap would move two pages, from 1 through 2 to 1.
    CHECK(o.grid->currentPage() == 2);  // one step, not two
    tap(o.buttons[8].get());
    CHECK(chosen.count() == 1);
}

TEST_CASE("highlighting marks the current option and keeps the page")
{
    Options o(9);
    o.fill(*o.grid);
    REQUIRE(o.grid->layoutPage());
    o.grid->show();
    tap(arrowOn(*o.grid, 1));
    // Option 102 is on page 1 while page 2 is open; highlighting it must not change page.
    o.grid->setHighlightedButton(102);
    CHECK(o.grid->currentPage() == 2);
    for (auto& button : o.buttons)
        CHECK(button->property("hasHighlightedBorder").toBool() == (button->id() == 102));
    // An id no option has clears every highlight.
    o.grid->setHighlightedButton(555);
    for (auto& button : o.buttons)
        CHECK_FALSE(button->property("hasHighlightedBorder").toBool());
    CHECK(o.grid->currentPage() == 2);
}

TEST_CASE("clearing hands the options back; adding after a layout starts a new set")
{
    Options o(9);
    o.fill(*o.grid);
    REQUIRE(o.grid->layoutPage());
    QSignalSpy chosen(o.grid.get(), &ButtonGridWidget::commitSelection);

    // Adding after the layout drops the first set: buttons[0] loses its parent and goes back to
    // its owner.
    REQUIRE(o.grid->addButton(o.buttons[3].get()));  // a new set of one
    CHECK(o.buttons[0]->parent() == nullptr);
    REQUIRE(o.grid->layoutPage());
    CHECK(o.grid->pageCount() == 1);
    CHECK(shown(*o.grid, 1) == QStringList({"4"}));
    // The earlier set's second page is gone.
    CHECK(o.grid->pageButtons(2).isEmpty());

    // clearButtons returns true both here and on an already empty grid.
    CHECK(o.grid->clearButtons());
    CHECK(o.buttons[3]->parent() == nullptr);
    // The option no longer signals the grid once handed back.
    tap(o.buttons[3].get());
    CHECK(chosen.count() == 0);         // disconnected
    CHECK(o.grid->clearButtons());      // nothing to do
    // With no options, layoutPage fails.
    CHECK_FALSE(o.grid->layoutPage());  // no slots
}

// Each entry runs in a fresh Options, and each kind of ask must run the filler exactly once.
TEST_CASE("a filler makes the options once, when the grid is first shown or asked about them")
{
    struct Ask {
        const char* what;
        std::function<void(ButtonGridWidget&)> ask;
    };
    const Ask asks[] = {
        {"shown", [](ButtonGridWidget& g) { g.show(); }},
        {"page count", [](ButtonGridWidget& g) { (void)g.pageCount(); }},
        {"page buttons", [](ButtonGridWidget& g) { (void)g.pageButtons(1); }},
        {"highlight", [](ButtonGridWidget& g) { g.setHighlightedButton(103); }},
    };
    for (const Ask& a : asks) {
        CAPTURE(a.what);
        Options o(9);
        int runs = 0;
        // The filler adds the nine options and lays them out, the same steps a test would take
        // directly.
        o.grid->fillWhenNeeded([&] {
            ++runs;
            o.fill(*o.grid);
            REQUIRE(o.grid->layoutPage());
        });
        // Resizing alone does not run the filler.
        o.grid->resize(kRoomyGrid);
        CHECK(runs == 0);
        CHECK(o.buttons[0]->parent() == nullptr);
        a.ask(*o.grid);
        CHECK(runs == 1);
        CHECK(o.grid->pageCount() == 2);
        CHECK(shown(*o.grid, 1) == (range(1, 7) << ">"));
        o.grid->show();
        CHECK(runs == 1);
        // Only the highlight ask marks id 103, which is buttons[2].
        CHECK(o.buttons[2]->property("hasHighlightedBorder").toBool() == (QString(a.what) == "highlight"));
    }

    // Clearing drops a filler that has not run: the page starts a set of its own.
    Options o(2);
    // Clearing before the filler runs drops it, so showing runs nothing and the grid has no pages.
    bool ran = false;
    o.grid->fillWhenNeeded([&] { ran = true; });
    CHECK(o.grid->clearButtons());
    o.grid->show();
    CHECK_FALSE(ran);
    CHECK(o.grid->pageCount() == 0);
}

namespace {

// Walks the pages with the arrows as the operator does and checks that every
// button on each page lies inside it and is large enough to touch. Returns
// the option texts of each page.
std::vector<QStringList> walkPages(ButtonGridWidget& grid)
{
    // Showing opens page 1. Each tap on a page's arrow must open the next page, and the last
    // page's arrow must return to page 1.
    std::vector<QStringList> pages;
    grid.show();
    for (int page = 1; page <= grid.pageCount(); ++page) {
        CAPTURE(page);
        REQUIRE(grid.currentPage() == page);
        const QRect inside = grid.rect();
        QStringList options;
        for (KestromPushButton* button : grid.pageButtons(page)) {
            CAPTURE(button->text());
            CHECK(button->isVisible());
            const QRect placed(button->mapTo(&grid, QPoint(0, 0)), button->size());
            // The button must lie wholly inside the grid.
            CHECK(inside.contains(placed));
            if (button->id() == ButtonGridWidget::NextPageId) {
                // Arrows are at least 90 x 90, options at least a menu button (130 x 50 on type
                // 3).
                CHECK(button->width() >= 90);
                CHECK(button->height() >= 90);
            } else {
                CHECK(button->width() >= GuiGeometry::menuButtonSize().width());
                CHECK(button->height() >= GuiGeometry::menuButtonSize().height());
                options << button->text();
            }
        }
        pages.push_back(options);
        if (KestromPushButton* arrow = arrowOn(grid, page))
            tap(arrow);
    }
    CHECK(grid.currentPage() == 1);
    return pages;
}

}  // namespace

TEST_CASE("at the console's size no option is placed where it cannot be seen or is too small to touch")
{
    const QSize menu = GuiGeometry::menuButtonSize();
    struct Case {
        int options;
        QSize set;  // the size the page gives its options; invalid: none
        std::vector<QStringList> pages;
    };
    const Case cases[] = {
        // Text options alone come out far smaller than a menu button. Three
        // menu buttons a row and four rows fit, but for the kit's wide margin.
        {6, QSize(), {range(1, 6)}},
        {7, QSize(), {range(1, 7)}},
        {8, menu, {range(1, 8)}},
        {9, menu, {range(1, 7), range(8, 9)}},
        {3, QSize(60, 30), {range(1, 3)}},
        // Square options as the working screen gives its kinds and rates: two
        // rows of three, all on one page.
        {6, QSize(90, 90), {range(1, 6)}},
        {4, QSize(90, 90), {range(1, 4)}},
        // A page may set larger options: fewer go on a page.
        {6, QSize(190, 80), {range(1, 3), range(4, 6)}},
        {36, menu, {range(1, 7), range(8, 14), range(15, 21), range(22, 28), range(29, 35), range(36, 36)}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.options);
        CAPTURE(c.set.width());
        // Passing QSize() keeps the grid at its default 470 x 262 full page rather than the roomy
        // size.
        Options o(c.options, QSize());
        CHECK(o.grid->size() == GuiGeometry::fullPageSize());
        for (auto& button : o.buttons)
            if (c.set.isValid())
                button->setFixedSize(c.set);
        o.fill(*o.grid);
        REQUIRE(o.grid->layoutPage());
        REQUIRE(o.grid->pageCount() == static_cast<int>(c.pages.size()));
        CHECK(walkPages(*o.grid) == c.pages);
    }
}

TEST_CASE("a grid that the opener resizes places its options again")
{
    // At 300 x 200 only three options fit a page, so 8 take pages of 3, 3 and 2.
    Options o(8, QSize(300, 200));
    o.fill(*o.grid);
    REQUIRE(o.grid->layoutPage());
    REQUIRE(o.grid->pageCount() == 3);
    // A larger grid lays the same options out again, on one page of 8.
    o.grid->resize(kRoomyGrid);
    CHECK(walkPages(*o.grid) == std::vector<QStringList>{range(1, 8)});
    o.grid->resize(QSize(300, 200));
    CHECK(walkPages(*o.grid) == (std::vector<QStringList>{range(1, 3), range(4, 6), range(7, 8)}));
}

namespace {

// The grid's own widgets: its pages, their stack and its arrows, not the
// options nor what they hold.
QList<QWidget*> gridInside(const ButtonGridWidget& grid, const Options& o)
{
    // Leaves out every option and everything inside an option, keeping only widgets the grid
    // itself made.
    QList<QWidget*> inside;
    for (QWidget* widget : grid.findChildren<QWidget*>()) {
        bool ofOption = false;
        for (const auto& button : o.buttons)
            ofOption = ofOption || widget == button.get() || button->isAncestorOf(widget);
        if (!ofOption)
            inside << widget;
    }
    return inside;
}

// Finds stacks by class name among all descendants.
QList<QWidget*> stacksIn(const ButtonGridWidget& grid)
{
    QList<QWidget*> stacks;
    for (QWidget* widget : grid.findChildren<QWidget*>())
        if (widget->inherits("QStackedWidget"))
            stacks << widget;
    return stacks;
}

// Counts every arrow among the descendants, whether shown or not.
int arrowsAlive(const ButtonGridWidget& grid)
{
    int arrows = 0;
    for (KestromPushButton* button : grid.findChildren<KestromPushButton*>())
        arrows += button->id() == ButtonGridWidget::NextPageId ? 1 : 0;
    return arrows;
}

// Ids of the options visible now, in option order.
QList<int> visibleOptions(const Options& o)
{
    QList<int> visible;
    for (const auto& button : o.buttons)
        if (button->isVisible())
            visible << button->id();
    return visible;
}

// Both ends are included.
QList<int> ids(int first, int last)
{
    QList<int> list;
    for (int id = first; id <= last; ++id)
        list << id;
    return list;
}

}  // namespace

TEST_CASE("a grid makes only the pages and arrows its options take")
{
    SUBCASE("one page: one page widget, no stack, no arrow, opened or not")
    {
        Options o(8);
        o.fill(*o.grid);
        REQUIRE(o.grid->layoutPage());
        CHECK(o.grid->pageCount() == 1);
        CHECK(shown(*o.grid, 1) == range(1, 8));
        // Before the first show the grid has made no widgets of its own.
        CHECK(gridInside(*o.grid, o).isEmpty());

        o.grid->show();
        pumpEvents();
        const QList<QWidget*> inside = gridInside(*o.grid, o);
        REQUIRE(inside.size() == 1);
        CHECK(stacksIn(*o.grid).isEmpty());
        // A single page is one widget with the hasBorder property, filling the grid's whole rect,
        // and uses no stack.
        CHECK(inside.first()->property("hasBorder").toBool());
        CHECK(inside.first()->geometry() == o.grid->rect());
        CHECK(visibleOptions(o) == ids(101, 108));
        CHECK(shown(*o.grid, 1) == range(1, 8));
    }
    SUBCASE("nine options: the arrows come with the paging, the second page and the stack when opened")
    {
        Options o(9);
        o.fill(*o.grid);
        REQUIRE(o.grid->layoutPage());
        REQUIRE(o.grid->pageCount() == 2);
        CHECK(shown(*o.grid, 2) == (range(8, 9) << "<"));
        // The way back alone, made for the paging: no page yet.
        CHECK(gridInside(*o.grid, o).size() == 1);
        CHECK(arrowsAlive(*o.grid) == 1);

        o.grid->show();
        // The stack, its two pages and the two arrows.
        CHECK(gridInside(*o.grid, o).size() == 5);
        REQUIRE(stacksIn(*o.grid).size() == 1);
        // Both pages are direct children of the stack.
        CHECK(stacksIn(*o.grid).first()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == 2);
        CHECK(arrowsAlive(*o.grid) == 2);
        KestromPushButton* next = arrowOn(*o.grid, 1);
        KestromPushButton* back = arrowOn(*o.grid, 2);
        REQUIRE(next != nullptr);
        REQUIRE(back != nullptr);
        CHECK(next->iconSize() == GuiGeometry::iconSize70());
        CHECK(back->iconSize() == GuiGeometry::iconSize70());
        // Both arrows use the 70 px icon size but draw different pictures.
        CHECK(next->icon().pixmap(GuiGeometry::iconSize70()).toImage() !=
              back->icon().pixmap(GuiGeometry::iconSize70()).toImage());

        CHECK(visibleOptions(o) == ids(101, 107));
        CHECK(next->isVisible());
        tap(next);
        CHECK(o.grid->currentPage() == 2);
        CHECK(visibleOptions(o) == ids(108, 109));
        CHECK(back->isVisible());
        tap(back);
        CHECK(o.grid->currentPage() == 1);
        CHECK(visibleOptions(o) == ids(101, 107));
    }
    SUBCASE("a shown one-page grid laid out again with nine options pages at once")
    {
        Options o(9);
        // A one-page set of a single option, then shown with no arrow.
        REQUIRE(o.grid->addButton(o.buttons[0].get()));
        REQUIRE(o.grid->layoutPage());
        o.grid->show();
        REQUIRE(arrowsAlive(*o.grid) == 0);

        // fill adds all nine, buttons[0] included, as a new set, because the add comes after a
        // layout.
        o.fill(*o.grid);
        REQUIRE(o.grid->layoutPage());
        // The shown grid pages at once, with no second show.
        CHECK(visibleOptions(o) == ids(101, 107));
        KestromPushButton* next = arrowOn(*o.grid, 1);
        REQUIRE(next != nullptr);
        CHECK(next->isVisible());
        tap(next);
        CHECK(visibleOptions(o) == ids(108, 109));
        tap(arrowOn(*o.grid, 2));
        CHECK(o.grid->currentPage() == 1);
        CHECK(visibleOptions(o) == ids(101, 107));
    }
}

TEST_CASE("a closed grid gives its window back and paints whole when opened again")
{
    Options o(9);
    o.fill(*o.grid);
    REQUIRE(o.grid->layoutPage());
    o.grid->show();
    pumpEvents();
    // The shown grid's backing store matches its size.
    REQUIRE(o.grid->backingStore() != nullptr);
    CHECK(o.grid->backingStore()->size() == o.grid->size());
    tap(arrowOn(*o.grid, 1));
    tap(o.buttons[8].get());  // a choice closes the grid
    REQUIRE_FALSE(o.grid->isVisible());
    checkWindowGivenBack(o.grid.get());

    o.grid->show();
    pumpEvents();
    REQUIRE(o.grid->backingStore() != nullptr);
    // After closing and opening again, the backing store matches the grid's size again.
    CHECK(o.grid->backingStore()->size() == o.grid->size());
    CHECK(o.grid->currentPage() == 1);
    CHECK(visibleOptions(o) == ids(101, 107));
}
