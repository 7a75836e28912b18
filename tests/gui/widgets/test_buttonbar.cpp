/*
 * Exercises ToolsViewButtonBar inside a 480 x 272 page, and FlowLayout on a bare host widget.
 * BarPage sets the design and display types to 3, so every GuiGeometry size comes out at its
 * design value, and parks a 70 px wide bar at the page's right edge. The bar tests tell making a
 * button apart from showing it: barButton only looks among existing children, while
 * bar->button(id) makes a button on demand. The flow layout tests trace item placement, wrapping,
 * size queries and index bounds with fixed-size items from fixedItem.
 */
#include "flowlayout.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "toolsviewbuttonbar.h"

#include <doctest/doctest.h>

#include <QSignalSpy>
#include <QWidgetItem>

namespace {

// Searches only the bar's existing child buttons, so it returns null for a button not yet made;
// asking the bar itself with button(id) would make one. It also returns null when no child has the
// id.
KestromPushButton* barButton(ToolsViewWidgets::ToolsViewButtonBar& bar, int id)
{
    for (KestromPushButton* button : bar.findChildren<KestromPushButton*>())
        if (button->id() == id)
            return button;
    return nullptr;
}

// A page of the panel's size with a bar at its right edge, not shown yet.
struct BarPage : WithGuiApplication {
    // Members are initialised before this body runs, so the bar already exists when the types are
    // set here.
    BarPage()
    {
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        // The bar spans x 410 to 480 and the full 272 px height.
        page.resize(480, 272);
        bar->setGeometry(410, 0, 70, 272);
    }
    QWidget page;
    // Declared after page because its initialiser needs &page; as page's child it is destroyed
    // with the page.
    ToolsViewWidgets::ToolsViewButtonBar* bar = new ToolsViewWidgets::ToolsViewButtonBar(&page);
};

// A fixed-size item for the flow layout.
QWidgetItem* fixedItem(QWidget* parent, int w, int h)
{
    // The widget is parented to the host, so it is destroyed with the host even if its item is
    // not.
    QWidget* widget = new QWidget(parent);
    widget->setFixedSize(w, h);
    return new QWidgetItem(widget);
}

}  // namespace

TEST_CASE("a new button bar shows only home, and reports each touched button's id")
{
    BarPage f;
    ToolsViewWidgets::ToolsViewButtonBar* bar = f.bar;
    f.page.show();
    // The spy is attached before any tap, so its count starts at zero.
    QSignalSpy touched(bar, &ToolsViewWidgets::ToolsViewButtonBar::buttonTouched);

    // Ids 0, 1 and 2 are back, next and home, and asking for each one here makes it.
    KestromPushButton* back = bar->button(0);
    KestromPushButton* next = bar->button(1);
    KestromPushButton* home = bar->button(2);
    REQUIRE(back);
    REQUIRE(next);
    REQUIRE(home);
    CHECK_FALSE(back->isVisible());
    CHECK_FALSE(next->isVisible());
    CHECK(home->isVisible());
    // On type 3 these are iconSize55 and buttonBarIconSize.
    CHECK(home->iconSize() == QSize(55, 55));
    CHECK(home->maximumSize() == QSize(60, 60));

    tap(home);
    REQUIRE(touched.count() == 1);
    // The signal's first argument is the touched button's id, 2 for home.
    CHECK(touched.at(0).at(0).toInt() == 2);

    SUBCASE("back at the top, next in the middle, home at the bottom; hiding next moves nothing")
    {
        bar->setButtonsVisible(true, true, true);
        // Lets the pending layout run so that mapTo reads final positions.
        pumpEvents();
        const int backY = back->mapTo(bar, QPoint(0, 0)).y();
        const int nextY = next->mapTo(bar, QPoint(0, 0)).y();
        const int homeY = home->mapTo(bar, QPoint(0, 0)).y();
        CHECK(backY == 0);
        CHECK(backY < nextY);
        CHECK(nextY < homeY);
        // Home's bottom edge lies within one pixel of the bar's 272 px height.
        CHECK(homeY + home->height() >= 272 - 1);
        // The places are fixed: hiding next must not pull home up or push back down.
        bar->setButtonsVisible(true, false, true);
        pumpEvents();
        CHECK_FALSE(next->isVisible());
        CHECK(back->mapTo(bar, QPoint(0, 0)).y() == backY);
        CHECK(home->mapTo(bar, QPoint(0, 0)).y() == homeY);

        tap(back);
        REQUIRE(touched.count() == 2);
        CHECK(touched.at(1).at(0).toInt() == 0);
    }
    SUBCASE("an unknown id changes nothing")
    {
        // Id 5 is outside 0 to 2.
        bar->handleButtonShowHide(5, true);
        CHECK_FALSE(back->isVisible());
        CHECK_FALSE(next->isVisible());
        CHECK(home->isVisible());
    }
}

TEST_CASE("a bar makes a button when it first shows with the bar or is asked for, with the name and visibility it "
          "was given before")
{
    BarPage f;
    QWidget& page = f.page;
    ToolsViewWidgets::ToolsViewButtonBar* bar = f.bar;
    bar->setButtonNames("backButton", "nextButton", "homeButton");
    bar->setButtonsVisible(true, false, true);
    // A page that is never opened pays for no buttons, holders or pictures.
    CHECK(bar->findChildren<QWidget*>().isEmpty());

    // doctest runs the whole test once for each subcase, so the checks below run after each path.
    SUBCASE("shown with its page")
    {
        page.show();
        pumpEvents();
    }
    SUBCASE("asked for a button while hidden")
    {
        REQUIRE(bar->button(ToolsViewWidgets::ToolsViewButtonBar::Home) != nullptr);
        page.show();
        pumpEvents();
    }
    // Next does not show: it is not made until it shows or is asked for.
    CHECK(barButton(*bar, ToolsViewWidgets::ToolsViewButtonBar::Next) == nullptr);
    const char* const names[] = {"backButton", "nextButton", "homeButton"};
    const bool shown[] = {true, false, true};
    for (int id = 0; id < 3; ++id) {
        CAPTURE(id);
        // For Next this call is the first request, so it makes the button here.
        KestromPushButton* button = bar->button(id);
        REQUIRE(button != nullptr);
        CHECK(barButton(*bar, id) == button);
        CHECK(button->objectName() == names[id]);
        CHECK(button->isVisible() == shown[id]);
    }
    CHECK(bar->findChildren<KestromPushButton*>().size() == 3);
    // Ids outside 0 to 2 give null in both directions.
    CHECK(bar->button(3) == nullptr);
    CHECK(bar->button(-1) == nullptr);
    // Made once: another show makes no second set.
    page.hide();
    page.show();
    pumpEvents();
    CHECK(bar->findChildren<KestromPushButton*>().size() == 3);

    // Renamed after they are made, the buttons take the new names.
    bar->setButtonNames("b", "n", "h");
    CHECK(bar->button(ToolsViewWidgets::ToolsViewButtonBar::Next)->objectName() == "n");
}

TEST_CASE("a shown bar holds its buttons alone, each in its place whichever show and whichever is made first")
{
    BarPage f;
    // 60 x 60 on type 3.
    const QSize icon = GuiGeometry::buttonBarIconSize();
    // Down the left of the 70 x 272 bar: back at the top, home at the bottom,
    // next halfway between them.
    const QRect places[] = {QRect(QPoint(0, 0), icon), QRect(QPoint(0, 106), icon), QRect(QPoint(0, 212), icon)};
    // Next shows before back is ever made; back then comes in above it.
    const bool shown[][3] = {
        {false, false, true}, {false, true, true}, {true, false, true}, {true, true, true}, {false, false, false}};
    // The bar stays shown while the rows below change visibility one after another on the same
    // bar.
    f.page.show();
    // Order matters: the second row makes next while back has never existed, and the third then
    // makes back.
    for (const auto& visible : shown) {
        CAPTURE(visible[0]);
        CAPTURE(visible[1]);
        CAPTURE(visible[2]);
        f.bar->setButtonsVisible(visible[0], visible[1], visible[2]);
        pumpEvents();
        const QList<QWidget*> children = f.bar->findChildren<QWidget*>();
        // Every child widget must be a button: the bar uses no holder widgets.
        CHECK(children.size() == f.bar->findChildren<KestromPushButton*>().size());
        for (int id = 0; id < 3; ++id) {
            CAPTURE(id);
            KestromPushButton* button = barButton(*f.bar, id);
            if (!visible[id]) {
                // A hidden button may not exist yet, or may exist but be hidden.
                CHECK((button == nullptr || !button->isVisible()));
                continue;
            }
            REQUIRE(button != nullptr);
            CHECK(button->isVisible());
            // The places are 0, 106 and 212: 212 + 60 = 272 puts home at the bottom, and 106 is
            // half of 212.
            CHECK(QRect(button->mapTo(f.bar, QPoint(0, 0)), button->size()) == places[id]);
        }
    }
    // Rows three and four made all three, and the final all-hidden row deletes none.
    CHECK(f.bar->findChildren<KestromPushButton*>().size() == 3);
}

TEST_CASE("the flow layout fills rows left to right and wraps")
{
    guiApplication();
    QWidget host;
    // Margin 5, horizontal and vertical spacing 10, parented to host.
    FlowLayout* layout = new FlowLayout(&host, 5, 10, 10);
    for (int i = 0; i < 3; ++i)
        layout->addItem(fixedItem(&host, 100, 40));
    // effective width 250 (5 px margins each side)
    layout->setGeometry(QRect(0, 0, 260, 200));
    // The first item sits at the margin, 5,5. The second starts at 5 + 100 + 10 = 115 and ends at
    // 215. The third would need 225 to 325, past the right edge at 255, so it wraps to y = 5 + 40
    // + 10 = 55.
    CHECK(layout->itemAt(0)->geometry() == QRect(5, 5, 100, 40));
    CHECK(layout->itemAt(1)->geometry() == QRect(115, 5, 100, 40));
    CHECK(layout->itemAt(2)->geometry() == QRect(5, 55, 100, 40));
    CHECK(layout->heightForWidth(260) == 5 + 40 + 10 + 40 + 5);
    // At width 400 the inner width is 390, and 3 × 100 + 2 × 10 = 320 fits, so there is a single
    // row: 5 + 40 + 5.
    CHECK(layout->heightForWidth(400) == 5 + 40 + 5);
    // heightForWidth only measures
    CHECK(layout->itemAt(2)->geometry() == QRect(5, 55, 100, 40));

    SUBCASE("a single item wider than the layout starts the first row")
    {
        // No parent, margin 0, spacing 10.
        FlowLayout wide(0, 10, 10);
        wide.addItem(fixedItem(&host, 300, 20));
        wide.addItem(fixedItem(&host, 50, 20));
        wide.setGeometry(QRect(0, 0, 100, 100));
        // An item wider than the 100 px rect still takes the first row rather than being pushed
        // down.
        CHECK(wide.itemAt(0)->geometry().topLeft() == QPoint(0, 0));
        // The next item wraps below it: 20 + 10 = 30.
        CHECK(wide.itemAt(1)->geometry().topLeft() == QPoint(0, 30));
    }
    SUBCASE("indexes outside the list give null and remove nothing")
    {
        CHECK(layout->itemAt(-1) == nullptr);
        CHECK(layout->itemAt(3) == nullptr);
        // takeAt with an index out of range gives null and leaves the count at 3.
        CHECK(layout->takeAt(3) == nullptr);
        CHECK(layout->takeAt(-1) == nullptr);
        CHECK(layout->count() == 3);
        // takeAt removes the item and hands it to the caller, hence the delete.
        QLayoutItem* taken = layout->takeAt(0);
        CHECK(layout->count() == 2);
        delete taken;
    }
    SUBCASE("sizes and spacing")
    {
        // The largest item plus margins: 100 + 5 + 5 = 110 and 40 + 5 + 5 = 50.
        CHECK(layout->minimumSize() == QSize(110, 50));
        CHECK(layout->sizeHint() == layout->minimumSize());
        // The layout asks for growth in no direction.
        CHECK(layout->expandingDirections() == Qt::Orientations());
        CHECK(layout->hasHeightForWidth());
        CHECK(layout->horizontalSpacing() == 10);
        FlowLayout loose(0, -1, -1);
        CHECK(loose.horizontalSpacing() == -1);  // no parent to ask
    }
}
