// A menu's pages made anew: each in its place and under its name, the member
// that held it pointing at the new page, the old one gone, the new pages
// connected as their menu connected the first ones (back, home, next in a
// chain); and only while the menu is hidden on its top page. A menu made at
// once keeps its frame unstyled until the menu shows.
#include "gui_test.h"
#include "pagemenu.h"
#include "qtelidedlabel.h"
#include "settingpagekit.h"

#include <doctest/doctest.h>

#include <QPointer>
#include <QStackedWidget>

using ToolsViewWidgets::PageMenu;

// Offers the three signals a menu page is checked for here: goBack, nextPage and ShowHomeView.
class RenewedPage : public QWidget {
    Q_OBJECT
public:
    explicit RenewedPage(const char* name, QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QString::fromLatin1(name));
    }
signals:
    void goBack();
    void nextPage();
    void ShowHomeView(int id);
};

// Holds a PageMenu over three pages. first and second are added with makers, lambdas that build a
// fresh page of the same name, so they can be renewed; kept has no maker. addChain links first and
// second for next.
class RenewingMenu : public QWidget {
    Q_OBJECT
public:
    RenewingMenu()
    {
        menu = new PageMenu<RenewingMenu>(this, "renewTopPage");
        first = new RenewedPage("first", this);
        second = new RenewedPage("second", this);
        kept = new RenewedPage("kept", this);
        firstIndex = menu->addPage(first, [this] { return new RenewedPage("first", this); });
        secondIndex = menu->addPage(second, [this] { return new RenewedPage("second", this); });
        keptIndex = menu->addPage(kept);
        menu->addChain(first, second);
    }

    // A renewal points first and second at the new pages, which is why the checks read these
    // members again after renewPages.
    PageMenu<RenewingMenu>* menu;
    RenewedPage* first;
    RenewedPage* second;
    RenewedPage* kept;
    // Stack indexes returned by addPage; index 0 holds the top page.
    int firstIndex = 0;
    int secondIndex = 0;
    int keptIndex = 0;
    // Counts calls of handleButtonBarPressed, which a page's ShowHomeView reaches.
    int homes = 0;

signals:
    void ShowHomeView();

public slots:
    void showTopPage() { menu->showTopPage(); }
    void showNextPage() { menu->showNextPage(); }
    void handleButtonBarPressed(int) { ++homes; }
};

namespace {

struct Shown {
    Shown()
    {
        window.resize(480, 272);
        menu = new RenewingMenu;
        menu->setParent(&window);
        menu->resize(480, 272);
        window.show();
        pumpEvents();
    }
    QStackedWidget* stack() const { return menu->menu->stack(); }

    // app is declared first, so the application exists before window is built and is destroyed
    // after it.
    WithGuiApplication app;
    QWidget window;
    RenewingMenu* menu;
};

}  // namespace

TEST_CASE("renewed pages: new objects in their places, connected as before; pages added without a maker stay")
{
    Shown s;
    QPointer<RenewedPage> oldFirst = s.menu->first;
    QPointer<RenewedPage> oldSecond = s.menu->second;
    RenewedPage* kept = s.menu->kept;
    // Pages are renewed only while the menu is hidden and on its top page. Hiding the menu meets
    // that here, since a fresh menu shows index 0.
    s.menu->hide();
    s.menu->menu->renewPages();

    CHECK(oldFirst.isNull());
    CHECK(oldSecond.isNull());
    REQUIRE(s.menu->first != nullptr);
    CHECK(s.menu->first->objectName() == "first");
    CHECK(s.stack()->widget(s.menu->firstIndex) == s.menu->first);
    CHECK(s.stack()->widget(s.menu->secondIndex) == s.menu->second);
    CHECK(s.stack()->widget(s.menu->keptIndex) == kept);
    // The top page plus three pages: renewal replaces pages and never adds any.
    CHECK(s.stack()->count() == 4);
    CHECK(s.stack()->currentIndex() == 0);

    s.menu->show();
    s.stack()->setCurrentIndex(s.menu->firstIndex);
    // The chain runs both ways: next from first shows second, and next from second shows first
    // again.
    emit s.menu->first->nextPage();
    CHECK(s.stack()->currentWidget() == s.menu->second);
    emit s.menu->second->nextPage();
    CHECK(s.stack()->currentWidget() == s.menu->first);
    // The renewed page's home signal reaches handleButtonBarPressed, and goBack returns to the top
    // page at index 0.
    emit s.menu->first->ShowHomeView(2);
    CHECK(s.menu->homes == 1);
    emit s.menu->first->goBack();
    CHECK(s.stack()->currentIndex() == 0);
}

TEST_CASE("pages are not renewed while the menu shows or holds another page than its top page")
{
    Shown s;
    RenewedPage* first = s.menu->first;
    // The menu is still shown, so nothing is renewed.
    s.menu->menu->renewPages();
    CHECK(s.menu->first == first);

    s.stack()->setCurrentIndex(s.menu->secondIndex);
    s.menu->hide();
    // Hidden but on the second page: nothing is renewed and the current page stays.
    s.menu->menu->renewPages();
    CHECK(s.menu->first == first);
    CHECK(s.stack()->currentIndex() == s.menu->secondIndex);
}

TEST_CASE("a menu made at once leaves its frame unstyled and unmeasured until the menu shows")
{
    WithGuiApplication app;
    QWidget window;
    auto* menu = new RenewingMenu;
    menu->setParent(&window);
    auto* pathway = menu->menu->topPage()->findChild<QtElidedLabel*>(QStringLiteral("m_pathwayLabel"));
    REQUIRE(pathway != nullptr);
    // Made without being shown, the top page's pathway label is not yet polished; showing the
    // window polishes it.
    CHECK_FALSE(pathway->testAttribute(Qt::WA_WState_Polished));
    window.show();
    pumpEvents();
    CHECK(pathway->testAttribute(Qt::WA_WState_Polished));
}

#include "test_menurenewal.moc"
