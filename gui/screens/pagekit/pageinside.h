#pragma once
// A page's inside (its kit frame, rows, labels and value buttons) built the
// first time the page is shown instead of with the page. The page object exists
// from the start with its class, object name and place in its menu, and with
// the windows of its own that others find and open: its keypads, its grids with
// their options, a calculator. What the page shows on itself costs nothing
// until the operator opens it: at start-up, in memory, and in every polish and
// style change of the application.
//
//   Page::Page(QWidget* parent) : WidgetTimedFocusUpdateQt(parent)
//   {
//       setObjectName(QStringLiteral("Page"));
//       mKeypad = SettingPageKit::addKeypad(this);
//       mGrid = SettingPageKit::addGrid(this);
//       mWater = SettingPageKit::addOption(mGrid, 0); ...
//       SettingPageKit::layOutOptions(mGrid);
//       PageInside::buildOnFirstShow(this, &Page::buildInside);
//   }
//   void Page::buildInside() { mKit = new SettingPageKit(this); ... }
//
// The inside is built in the page's first show event, before the page's own
// showEvent and before anything is painted, and its widgets are shown with the
// page. Whatever needs the inside while the page may still be hidden (an
// accessor, a slot that a menu or the signal hub calls) calls
// PageInside::build(this) first, or returns while PageInside::isBuilt(this) is
// false when there is nothing to do before the page is seen.
#include <QWidget>

#include <functional>

namespace ToolsViewWidgets {

class PageInside {
public:
    template <class Page>
    static void buildOnFirstShow(Page* page, void (Page::*buildInside)())
    {
        defer(page, [page, buildInside] { (page->*buildInside)(); });
    }

    // False while the page's inside waits for its first show.
    static bool isBuilt(const QWidget* page);
    // Builds the inside now if it still waits; nothing once it is built.
    static void build(const QWidget* page);

private:
    static void defer(QWidget* page, std::function<void()> buildInside);
};

}  // namespace ToolsViewWidgets
