// The menu type: a menu's own stack of pages, back to its top page, home
// through every menu on the way, the menu's own back, and next along a chain
// of pages; the frame of a menu made at once waits for the menu's show.
#include "gui_test.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"
#include "qtelidedlabel.h"
#include "settingpagekit.h"

#include <doctest/doctest.h>

#include <QSignalSpy>
#include <QStackedWidget>

using ToolsViewWidgets::Navigation;
using ToolsViewWidgets::PageMenu;
using ToolsViewWidgets::SettingPageKit;
using ToolsViewWidgets::ToolsViewButtonBar;

// A page of a menu: its bar leads back, next and home.
class MenuTestPage : public QWidget {
    Q_OBJECT
public:
    explicit MenuTestPage(QWidget* parent = nullptr) : QWidget(parent), kit(new SettingPageKit(this))
    {
        kit->setNavigation<Navigation::BackNextHome>(this);
    }
    SettingPageKit* kit;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();
};

// A menu inside another menu: it has a way back.
class KitInnerMenu : public QWidget {
    Q_OBJECT
public:
    explicit KitInnerMenu(QWidget* parent = nullptr) : QWidget(parent)
    {
        // The menu is made before any page is added, so that addPage has a stack to fill; its top
        // page takes index 0 of that stack.
        menu = new PageMenu<KitInnerMenu>(this, "innerTopPage");
        first = new MenuTestPage(this);
        second = new MenuTestPage(this);
        third = new MenuTestPage(this);
        lone = new MenuTestPage(this);
        // Pages go in after the top page, so first gets index 1 and lone index 4, and the stack
        // the test checks holds 5 widgets.
        firstIndex = menu->addPage(first);
        menu->addPage(second);
        menu->addPage(third);
        loneIndex = menu->addPage(lone);
        // Next walks first, second, third and wraps from third back to first; lone stays outside
        // the chain, so next does nothing on it.
        menu->addChain(first, second, third);
        // The button sits on the top page and carries firstIndex as its id, so its takeAction
        // leads to the first page.
        firstButton = menu->addButton(firstIndex, "m_firstButton");
    }
    PageMenu<KitInnerMenu>* menu;
    MenuTestPage* first;
    MenuTestPage* second;
    MenuTestPage* third;
    MenuTestPage* lone;
    int firstIndex;
    int loneIndex;
    KestromPushButton* firstButton;

signals:
    // A goBack signal gives this menu a way out, and ShowHomeView carries the bar id, which the
    // home subcase checks.
    void goBack();
    void ShowHomeView(int id);

public slots:
    void showTopPage() { menu->showTopPage(); }
    void showNextPage() { menu->showNextPage(); }
    // Bar ids reach the menu through here; on the home menu, Back and Next leave the stack as it
    // was.
    void handleButtonBarPressed(int id) { menu->barPressed(id); }
};

// A menu of the home view: home without an id, no way back.
class KitHomeMenu : public QWidget {
    Q_OBJECT
public:
    explicit KitHomeMenu(QWidget* parent = nullptr) : QWidget(parent)
    {
        menu = new PageMenu<KitHomeMenu>(this, "homeTopPage");
        inner = new KitInnerMenu(this);
        innerIndex = menu->addPage(inner);
    }
    PageMenu<KitHomeMenu>* menu;
    KitInnerMenu* inner;
    int innerIndex;

signals:
    // Only a ShowHomeView without an id and no goBack, which makes this a menu of the home view
    // with no way back.
    void ShowHomeView();

public slots:
    void showTopPage() { menu->showTopPage(); }
    void showNextPage() { menu->showNextPage(); }
    void handleButtonBarPressed(int id) { menu->barPressed(id); }
};

TEST_CASE("a menu holds its pages in its own stack; back returns to its top page, home through every menu")
{
    // The application must exist before any widget is made.
    guiApplication();
    KitHomeMenu outer;
    KitInnerMenu* inner = outer.inner;
    QStackedWidget* stack = inner->menu->stack();
    // Five widgets: the top page and the four pages.
    REQUIRE(stack->count() == 5);
    CHECK(stack->widget(0) == inner->menu->topPage());
    CHECK(stack->widget(0)->objectName() == "innerTopPage");
    CHECK(stack->widget(inner->firstIndex) == inner->first);
    CHECK(stack->widget(inner->loneIndex) == inner->lone);
    CHECK(stack->currentIndex() == 0);
    CHECK(inner->firstButton->id() == inner->firstIndex);
    CHECK(inner->firstButton->parentWidget() == inner->menu->topPage());

    // The stack fills the menu.
    inner->resize(480, 272);
    // The stack's geometry is measured only after a show and an event pass, once the layout has
    // placed it.
    inner->show();
    pumpEvents();
    CHECK(stack->geometry() == inner->rect());

    // Emitting takeAction stands in for a touch on the top page's button.
    emit inner->firstButton->takeAction(inner->firstIndex);
    CHECK(stack->currentWidget() == inner->first);

    SUBCASE("next steps through the chain and round; a page outside it stays")
    {
        emit inner->first->nextPage();
        CHECK(stack->currentWidget() == inner->second);
        emit inner->second->nextPage();
        CHECK(stack->currentWidget() == inner->third);
        emit inner->third->nextPage();
        CHECK(stack->currentWidget() == inner->first);
        // A page outside the chain keeps its place on both routes: its own next and the menu's
        // showNextPage.
        stack->setCurrentWidget(inner->lone);
        emit inner->lone->nextPage();
        CHECK(stack->currentWidget() == inner->lone);
        inner->showNextPage();
        CHECK(stack->currentWidget() == inner->lone);
    }
    SUBCASE("a page's back shows the menu's top page")
    {
        QSignalSpy innerBack(inner, &KitInnerMenu::goBack);
        // A page's back ends at the menu's top page and does not leave the menu, so innerBack
        // stays at 0.
        inner->first->kit->barPressed(ToolsViewButtonBar::Back);
        CHECK(stack->currentIndex() == 0);
        CHECK(innerBack.count() == 0);
        // The menu's own back leaves the menu.
        emit inner->menu->kit()->buttonBar()->buttonTouched(ToolsViewButtonBar::Back);
        CHECK(innerBack.count() == 1);
    }
    SUBCASE("home from a page returns every menu on the way to its top page")
    {
        // The outer menu is moved onto the inner one first, so home has to bring both stacks back
        // to index 0.
        outer.menu->stack()->setCurrentWidget(inner);
        QSignalSpy innerHome(inner, &KitInnerMenu::ShowHomeView);
        QSignalSpy outerHome(&outer, &KitHomeMenu::ShowHomeView);
        inner->first->kit->barPressed(ToolsViewButtonBar::Home);
        CHECK(stack->currentIndex() == 0);
        CHECK(outer.menu->stack()->currentIndex() == 0);
        REQUIRE(innerHome.count() == 1);
        CHECK(innerHome.at(0).at(0).toInt() == ToolsViewButtonBar::Home);
        CHECK(outerHome.count() == 1);
    }
    SUBCASE("a menu of the home view has no way back; next does nothing")
    {
        QSignalSpy outerHome(&outer, &KitHomeMenu::ShowHomeView);
        outer.menu->stack()->setCurrentWidget(inner);
        // The home view's menu has no way back, so Back and Next here neither change the page nor
        // emit home.
        outer.handleButtonBarPressed(ToolsViewButtonBar::Back);
        outer.handleButtonBarPressed(ToolsViewButtonBar::Next);
        CHECK(outer.menu->stack()->currentWidget() == inner);
        CHECK(outerHome.count() == 0);
    }
}

TEST_CASE("a menu made at once leaves its frame unstyled and unmeasured until the menu shows")
{
    guiApplication();
    QWidget window;
    // The menu builds its top page at once, so the pathway label exists before any show.
    auto* menu = new KitHomeMenu(&window);
    auto* pathway = menu->menu->topPage()->findChild<QtElidedLabel*>(QStringLiteral("m_pathwayLabel"));
    REQUIRE(pathway != nullptr);
    // Not yet polished means the frame has been neither styled nor measured while hidden; the show
    // that follows polishes it.
    CHECK_FALSE(pathway->testAttribute(Qt::WA_WState_Polished));
    window.show();
    pumpEvents();
    CHECK(pathway->testAttribute(Qt::WA_WState_Polished));
}

#include "test_pagemenu.moc"
