// The console pages build what they show at their own first show: with the
// menu there are the pages' grids (their options named) and keypads only, and
// opening a page builds that page alone. A commit or a question that reaches
// a page never shown builds it first and has its effect.
#include "buttongridwidget.h"
#include "console_drive.h"
#include "core_screen_fixture.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "toolsviewconsole.h"
#include "toolsviewconsoleabout.h"
#include "toolsviewconsoleculture.h"
#include "toolsviewconsoledisplay.h"
#include "toolsviewconsoledisplay2.h"
#include "toolsviewconsolesound.h"

#include <functional>
#include <vector>

using namespace ToolsViewWidgets;

namespace {

// Every option of the grid has its text.
bool optionsNamed(ButtonGridWidget* grid)
{
    // The check fails on the first option with an empty text. It also fails on a grid with no
    // options at all, so an unfilled grid does not pass.
    for (int id : gridOptionIds(grid))
        if (gridOption(grid, id)->text().isEmpty())
            return false;
    return !gridOptionIds(grid).empty();
}

}  // namespace

TEST_CASE("console pages: each builds its own widgets at its first show, its grids and keypads are there before")
{
    // The about page reads the board's hardware revision.
    CoreScreenFixture f;
    setDisplaySettings();
    // The menu is built with all five pages, and none of them has been shown yet.
    auto* menu = new ToolsViewConsole(f.page());
    f.placePage(menu);

    struct PageCase {
        QWidget* page;
        const char* open;  // its menu button; the second display page follows the first's next
        std::vector<const char*> grids;
        int keypads;
    };
    // The pages are listed in menu order. The second display page has no menu button and is
    // reached through the first display page's Next.
    const std::vector<PageCase> pages = {
        {menu->displayPage(), "m_btnDisplay", {"m_colorSchemeGrid", "m_nightModeGrid"}, 1},
        {menu->display2Page(), nullptr, {"m_screenShotGrid"}, 0},
        {menu->culturePage(), "m_btnCultural", {"m_languageGrid", "m_unitGrid"}, 1},
        {menu->soundPage(), "m_btnSound", {"m_keyBeepGrid"}, 0},
        {menu->aboutPage(), "m_btnAbout", {}, 0},
    };
    for (const PageCase& c : pages) {
        CAPTURE(c.page->objectName().toStdString());
        // Before any page is opened, each page owns no widgets of its own. Its grids already exist
        // with named options, and it has exactly its count of keypads.
        CHECK(ownWidgets(c.page) == 0);
        for (const char* name : c.grids) {
            CAPTURE(name);
            auto* grid = c.page->findChild<ButtonGridWidget*>(QString::fromLatin1(name));
            REQUIRE(grid != nullptr);
            CHECK(optionsNamed(grid));
        }
        CHECK(c.page->findChildren<NumericKeypadWidget*>().size() == c.keypads);
    }

    // The pages are opened in list order. Each opening starts from the top page, except the second
    // display page, which is reached from the page before it. After an opening, that page has
    // built its widgets while every later page still has none, so showing one page builds no
    // other.
    for (size_t opened = 0; opened < pages.size(); ++opened) {
        CAPTURE(pages[opened].page->objectName().toStdString());
        if (pages[opened].open != nullptr) {
            menu->showTopPage();
            pumpEvents();
            tapButton(button(menu, pages[opened].open));
        } else {
            tapButtonBar(pages[opened - 1].page, ToolsViewButtonBar::Next);
        }
        REQUIRE(menu->pageStack()->currentWidget() == pages[opened].page);
        CHECK(ownWidgets(pages[opened].page) > 0);
        for (size_t later = opened + 1; later < pages.size(); ++later)
            CHECK(ownWidgets(pages[later].page) == 0);
    }
}

TEST_CASE("console pages: a commit or a question reaching a page never shown builds it and has its effect")
{
    ScreenFixture f;
    setDisplaySettings();
    f.setItem(DS_KEY_BEEP, 1);
    f.setItem(DS_SCREENSHOT_ENABLED, 0);

    struct Case {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
        // The call on the hidden page; true when its effect is there.
        std::function<bool(QWidget*)> reach;
        int row;  // the row whose value shows it afterwards; -1: none
        QString value;
    };
    // Each case changes a stored value away from its starting setting. Key beep goes from 1 to 0
    // and screenshots from 0 to 1. Day brightness 55 in day mode also sets the current brightness
    // and leaves the night's 40. The date format case checks the culture page's en-US order.
    const std::vector<Case> cases = {
        {"key beep off", [](QWidget* parent) { return new ToolsViewConsoleSound(parent); },
         [](QWidget* page) {
             static_cast<ToolsViewConsoleSound*>(page)->commitKeyBeep(0);
             return datastoreGetBool(DS_KEY_BEEP) == 0;
         },
         0, "Disabled"},
        {"screenshots on", [](QWidget* parent) { return new ToolsViewConsoleDisplay2(parent); },
         [](QWidget* page) {
             static_cast<ToolsViewConsoleDisplay2*>(page)->commitScreenShot(1);
             return datastoreGetBool(DS_SCREENSHOT_ENABLED) == 1;
         },
         0, "Enabled"},
        {"day brightness 55 %", [](QWidget* parent) { return new ToolsViewConsoleDisplay(parent); },
         [](QWidget* page) {
             static_cast<ToolsViewConsoleDisplay*>(page)->commitBrightness(55);
             return datastoreGetUint8(DS_DAY_BRIGHTNESS) == 55 && datastoreGetUint8(DS_BRIGHTNESS) == 55 &&
                    datastoreGetUint8(DS_NIGHT_BRIGHTNESS) == 40;
         },
         2, "55%"},
        {"date format", [](QWidget* parent) { return new ToolsViewConsoleCulture(parent); },
         [](QWidget* page) {
             return static_cast<ToolsViewConsoleCulture*>(page)->dateFormatText() == "[month]/[day]/[year]";
         },
         -1, QString()},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // The page is placed under the fixture's page but is never shown.
        QWidget* page = c.make(f.page());
        REQUIRE(ownWidgets(page) == 0);
        CHECK(c.reach(page));
        // The page is still hidden, yet its widgets now exist. The call itself built the page
        // before taking effect.
        CHECK_FALSE(page->isVisible());
        CHECK(ownWidgets(page) > 0);
        if (c.row >= 0) {
            REQUIRE(valueButton(page, c.row) != nullptr);
            CHECK(valueButton(page, c.row)->text() == c.value);
        }
        // The page is deleted so the next case starts with a page of its own.
        delete page;
    }
}

TEST_CASE("console pages: a help or bar touch reaching a page never shown builds it and works")
{
    ScreenFixture f;
    setDisplaySettings();
    // Doctest runs the test case once per subcase, so each page type gets a fresh fixture.
    SUBCASE("display")
    {
        checkTouchesBeforeShow<ToolsViewConsoleDisplay>(
            f.page(), {0, "Night Mode", "Enable Night Mode to lower brightness levels in all color schemes."});
    }
    SUBCASE("display, second page")
    {
        checkTouchesBeforeShow<ToolsViewConsoleDisplay2>(f.page(), {0, "Screenshot", "Screenshot mode can be enabled"});
    }
    SUBCASE("cultural")
    {
        checkTouchesBeforeShow<ToolsViewConsoleCulture>(f.page(), {0, "Language", "Defines the system language."});
    }
    SUBCASE("sound")
    {
        checkTouchesBeforeShow<ToolsViewConsoleSound>(f.page(), {0, "Key Beep", "Enable or disable sound"});
    }
}
