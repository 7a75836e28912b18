// The implement parameters menu and the way through its pages.
#include "configmachineimplparam.h"
#include "configmachineimplparamnozsetup.h"
#include "configmachineimplparamnozsetup2.h"
#include "configmachineimplparamregparam.h"
#include "configmachineimplparamsectwidth.h"
#include "nozzle_fixture.h"
#include "screen_check.h"
#include "settingpage_drive.h"

#include <QSignalSpy>
#include <QStackedWidget>

using namespace ToolsViewWidgets;

namespace {

// The section count and tip spacing are set before the menu is created, so the pages the menu
// makes see nine sections at 500.
struct MenuFixture : NozzleFixture {
    MenuFixture()
    {
        setItem(DS_NUMBER_OF_SECTIONS, 9);
        setItem(DS_TIP_SPACING, 500);
        menu = new ConfigMachineImplParam(page());
        placePage(menu);
    }
    // The page the menu's stack is showing; the tests drive Back, Next and Home through this
    // page's bar.
    QWidget* current() const { return menu->stack()->currentWidget(); }
    // findChild searches every descendant of the menu, so this also finds buttons that lie inside
    // its stacked pages.
    KestromPushButton* menuButton(const char* name) const { return menu->findChild<KestromPushButton*>(name); }

    // Made with the fixture's page as its Qt parent, so it is deleted along with that page.
    ConfigMachineImplParam* menu;
};

}  // namespace

TEST_CASE("implement menu: buttons lead to the pages, in the stack's order")
{
    MenuFixture f;
    CHECK(f.menu->stack()->currentIndex() == 0);
    CHECK(pathwayText(f.current()) == "...Machine->Implement Parameters");
    CHECK(qobject_cast<ConfigMachineImplParamSectWidth*>(f.menu->stack()->widget(1)) != nullptr);
    CHECK(qobject_cast<ConfigMachineImplParamNozSetup*>(f.menu->stack()->widget(2)) != nullptr);
    CHECK(qobject_cast<ConfigMachineImplParamNozSetup2*>(f.menu->stack()->widget(3)) != nullptr);
    CHECK(qobject_cast<ConfigMachineImplParamRegParam*>(f.menu->stack()->widget(4)) != nullptr);
    // The menu's top page hides Next; the second test below checks that Next does nothing there.
    CHECK_FALSE(buttonBarButton(f.current(), ToolsViewButtonBar::Next)->isVisible());
    CHECK_SCREEN(f.screen(), "implparam_menu");

    struct Case {
        const char* button;
        const char* text;
        int index;
    };
    // No button leads to index 3; the second tip page is reached only through Next from index 2.
    for (const Case& c : {Case{"m_btnSectionConfiguration", "Section Configuration", 1},
                          Case{"m_btnTipPresetSetup", "Tip Preset Setup", 2},
                          Case{"m_btnRegulationParameters", "Regulation Parameters", 4}}) {
        CAPTURE(c.button);
        KestromPushButton* button = f.menuButton(c.button);
        REQUIRE(button != nullptr);
        CHECK(button->text() == c.text);
        // Each button's id is the stack index it opens.
        CHECK(button->id() == c.index);
        tapButton(button);
        CHECK(f.menu->stack()->currentIndex() == c.index);
        // Back on the page returns to the menu's buttons.
        tapButtonBar(f.current(), ToolsViewButtonBar::Back);
        CHECK(f.menu->stack()->currentIndex() == 0);
    }

    // Back on the menu's top page leaves the menu itself, emitted as goBack.
    QSignalSpy back(f.menu, &ConfigMachineImplParam::goBack);
    tapButtonBar(f.current(), ToolsViewButtonBar::Back);
    CHECK(back.count() == 1);
}

TEST_CASE("implement menu: next toggles the tip pages; home returns to the buttons and passes on once")
{
    MenuFixture f;
    QSignalSpy home(f.menu, &ConfigMachineImplParam::ShowHomeView);
    tapButton(f.menuButton("m_btnTipPresetSetup"));
    CHECK(pathwayText(f.current()) == "...Implement Parameters->Tip Preset Setup (1)");
    // Next switches between indexes 2 and 3 in both directions; the pathway's number follows the
    // page.
    tapButtonBar(f.current(), ToolsViewButtonBar::Next);
    CHECK(f.menu->stack()->currentIndex() == 3);
    CHECK(pathwayText(f.current()) == "...Implement Parameters->Tip Preset Setup (2)");
    tapButtonBar(f.current(), ToolsViewButtonBar::Next);
    CHECK(f.menu->stack()->currentIndex() == 2);
    tapButtonBar(f.current(), ToolsViewButtonBar::Next);
    CHECK(f.menu->stack()->currentIndex() == 3);

    // Home from a tip page resets the stack to its buttons and passes ShowHomeView on exactly
    // once.
    tapButtonBar(f.current(), ToolsViewButtonBar::Home);
    CHECK(f.menu->stack()->currentIndex() == 0);
    REQUIRE(home.count() == 1);
    CHECK(home.at(0).at(0).toInt() == 2);

    // The regulation page's next leads nowhere; the menu's own next neither.
    tapButton(f.menuButton("m_btnRegulationParameters"));
    // Next is sent straight to the regulation page's handler, and then asked of the menu; neither
    // moves away from index 4.
    static_cast<ConfigMachineImplParamRegParam*>(f.current())->handleButtonBarPressed(ToolsViewButtonBar::Next);
    f.menu->showNextPage();
    CHECK(f.menu->stack()->currentIndex() == 4);
    tapButtonBar(f.current(), ToolsViewButtonBar::Home);
    CHECK(f.menu->stack()->currentIndex() == 0);
    CHECK(home.count() == 2);
    // Next on the menu's top page neither moves the stack nor emits ShowHomeView.
    f.menu->handleButtonBarPressed(ToolsViewButtonBar::Next);
    CHECK(f.menu->stack()->currentIndex() == 0);
    CHECK(home.count() == 2);

    // A preset chosen on the first page shows its tip's data on the second.
    NozzleFixture::setPreset(3, 6, 1);
    // 275 is read back on the second page as "2.75 bar", that is, in hundredths of a bar.
    REQUIRE(nozinfoSetCustomRefPress(6, 1, 275) == 1);
    tapButton(f.menuButton("m_btnTipPresetSetup"));
    // Choosing preset 3 on the first page decides which tip data the second page shows after Next.
    chooseOption(f.current()->findChild<KestromPushButton*>("m_btnNozzlePresetValue"), 3);
    tapButtonBar(f.current(), ToolsViewButtonBar::Next);
    CHECK(valueButton(f.current(), 3)->text() == "2.75 bar");
}
