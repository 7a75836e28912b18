#pragma once
// A page's inside (its kit frame, rows, labels and value buttons) built the
// first time the page is shown instead of with the page. The page object exists
// from the start with its class, object name and place in its menu, and with
// the windows of its own that others find and open: its keypads, its grids with
// their options, a calculator. What the page shows on itself costs nothing
// until the operator opens it: at start-up, in memory, and in every polish and
// style change of the application.
//
// Pages and widgets reach it through the kit, which builds the inside for
// whatever needs it while the page is still hidden (an accessor of the frame,
// a value refresh, a help or bar touch, an editor) and holds every guard: a
// settings page through its kit (SettingPageKit::forPage), a menu's top page
// through PageMenu, any other widget through a WidgetInside member
// (widgetinside.h).
//
// The inside is built in the widget's first show event, before its own
// showEvent and before anything is painted, and its widgets are shown with it.
#include <QWidget>

#include <functional>

namespace ToolsViewWidgets {

class PageInside {
public:
    // False while the page's inside waits for its first show.
    static bool isBuilt(const QWidget* page);

private:
    // Only the kit defers and builds.
    friend class MenuPages;
    friend class SettingPageKit;
    friend class WidgetInside;

    template <class Page>
    static void buildOnFirstShow(Page* page, void (Page::*buildInside)())
    {
        defer(page, [page, buildInside] { (page->*buildInside)(); });
    }
    // Builds the inside now if it still waits; nothing once it is built.
    static void build(const QWidget* page);
    static void defer(QWidget* page, std::function<void()> buildInside);
};

}  // namespace ToolsViewWidgets
