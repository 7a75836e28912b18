// The tools menu: the calculator window centred at 460 x 242 and kept between
// openings, the converter on page 1, home and back from the converter, the
// bar's ignored ids, and the screen.
#include "calculatorwidget.h"
#include "kestrompushbutton.h"
#include "miscunitsconverter.h"
#include "qtelidedlabel.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "toolsviewmisc.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ToolsViewWidgets;

namespace {

struct Menu {
    // The menu has no parent at first; placePage makes it the screen's page and shows it.
    explicit Menu(ScreenFixture& f) : menu(new ToolsViewMisc) { f.placePage(menu); }
    KestromPushButton* button(const char* name) const { return ::button(menu, name); }
    // Searches every push button of the calculator for the one whose text is label; when none
    // matches, the test fails at once, and the nullptr return only satisfies the return type.
    KestromPushButton* calculatorKey(const QString& label) const
    {
        for (KestromPushButton* key : menu->calculator()->findChildren<KestromPushButton*>())
            if (key->text() == label)
                return key;
        FAIL("no key " << label.toStdString());
        return nullptr;
    }
    ToolsViewMisc* menu;
};

}  // namespace

TEST_CASE("tools menu: the calculator opens centred and keeps its display and memory")
{
    ScreenFixture f;
    Menu m(f);
    // Page 0 of the stack is the button page; its pathway label reads Tools.
    CHECK(m.menu->pageStack()->widget(0)->findChild<QtElidedLabel*>("m_pathwayLabel")->text() == "Tools");
    CHECK(m.button("m_calculatorButton")->text() == "Calculator");
    CHECK(m.button("m_converterButton")->text() == "Units Converter");
    CalculatorWidget* calc = m.menu->calculator();
    // The calculator has no parent widget, so it opens as a window of its own and stays hidden
    // until its button is tapped.
    CHECK(calc->parentWidget() == nullptr);
    CHECK_FALSE(calc->isVisible());

    tapButton(m.button("m_calculatorButton"));
    REQUIRE(calc->isVisible());
    // A 460 x 242 frame centred on a 480 x 272 screen starts at ((480 - 460) / 2, (272 - 242) / 2)
    // = (10, 15).
    CHECK(calc->frameGeometry() == QRect(10, 15, 460, 242));
    CHECK(calc->isModal());
    // When the calculator is opened from this menu, it shows no done button and no pathway label.
    CHECK_FALSE(calc->findChild<KestromPushButton*>("m_doneButton")->isVisible());
    CHECK(calc->findChild<QtElidedLabel*>() == nullptr);
    CHECK_SCREEN(f.screen(), "tools_calculator");

    // The keys 4 and 2 make 42, MS stores 42 in memory, and + followed by 1 leaves a pending sum
    // with 1 on the display.
    for (const char* key : {"4", "2", "MS", "+", "1"})
        tapButton(m.calculatorKey(key));
    // Cancel only hides the window; the display, the pending sum and the memory must all survive
    // until it is opened again.
    tapButton(calc->findChild<KestromPushButton*>("m_cancelButton"));
    CHECK_FALSE(calc->isVisible());
    tapButton(m.button("m_calculatorButton"));
    REQUIRE(calc->isVisible());
    CHECK(calc->display()->text() == "1");
    tapButton(m.calculatorKey("="));
    // The pending sum still completes after reopening: 42 + 1 = 43.
    CHECK(calc->display()->text() == "43");
    tapButton(m.calculatorKey("MR"));
    // MR recalls the 42 stored before cancel.
    CHECK(calc->display()->text() == "42");
    // Closes the top-level window so it is not left open after the test.
    calc->close();
}

TEST_CASE("tools menu: the converter on page 1; back and home return to the button page")
{
    ScreenFixture f;
    Menu m(f);
    QSignalSpy home(m.menu, &ToolsViewMisc::ShowHomeView);
    QStackedWidget* stack = m.menu->pageStack();
    CHECK(stack->currentIndex() == 0);

    tapButton(m.button("m_converterButton"));
    // The converter is page 1 of the stack and the widget the menu hands out as its converter
    // page.
    CHECK(stack->currentIndex() == 1);
    CHECK(stack->currentWidget() == m.menu->converterPage());
    // Back on the converter returns to the button page and does not ask for the home view.
    tapButtonBar(m.menu->converterPage(), ToolsViewButtonBar::Back);
    CHECK(stack->currentIndex() == 0);
    CHECK(home.count() == 0);

    tapButton(m.button("m_converterButton"));
    // The page is back on its button page by the time the home view is asked for.
    int indexAtHome = -1;
    // The lambda is connected after the spy and records the stack index at the moment ShowHomeView
    // is emitted.
    QObject::connect(m.menu, &ToolsViewMisc::ShowHomeView, [&] { indexAtHome = stack->currentIndex(); });
    tapButtonBar(m.menu->converterPage(), ToolsViewButtonBar::Home);
    CHECK(home.count() == 1);
    // 0 here means the menu is back on its button page before the home view is asked for.
    CHECK(indexAtHome == 0);
    CHECK(stack->currentIndex() == 0);
}

TEST_CASE("tools menu: ids but home do nothing on its own bar")
{
    ScreenFixture f;
    Menu m(f);
    QWidget* top = m.menu->pageStack()->widget(0);
    QSignalSpy home(m.menu, &ToolsViewMisc::ShowHomeView);
    tapButton(m.button("m_converterButton"));
    // These presses go to the menu's own handler, not the converter's: Back and Next leave the
    // stack on page 1 and emit nothing.
    m.menu->handleButtonBarPressed(ToolsViewButtonBar::Back);
    m.menu->handleButtonBarPressed(ToolsViewButtonBar::Next);
    CHECK(home.count() == 0);
    CHECK(m.menu->pageStack()->currentIndex() == 1);
    // showTopPage returns to page 0, where a Home tap on the top page's bar does emit
    // ShowHomeView.
    m.menu->showTopPage();
    tapButtonBar(top, ToolsViewButtonBar::Home);
    CHECK(home.count() == 1);
    // Both menu buttons take the shared menu button size as their minimum.
    CHECK(m.button("m_calculatorButton")->minimumSize() == GuiGeometry::menuButtonSize());
    CHECK(m.button("m_converterButton")->minimumSize() == GuiGeometry::menuButtonSize());
    CHECK_SCREEN(f.screen(), "tools_menu");
}
