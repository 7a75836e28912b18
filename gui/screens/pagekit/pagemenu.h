#pragma once
// A menu: its top page (the kit's frame around the menu's buttons) and the
// pages it holds, in a page stack of its own that fills the menu. The top page
// is index 0; the pages follow in the order in which they are added.
//
// A page's back shows the top page again (the menu's showTopPage()), its home
// passes through the menu (the menu's handleButtonBarPressed(int)). The menu's
// own bar goes to handleButtonBarPressed(int) too, which forwards to
// barPressed: home returns the stack to the top page (showTopPage()) and
// passes home up, ShowHomeView(2), or ShowHomeView() from a menu of the home
// view; back emits goBack() where the menu has it. Next on a page of a chain
// (the menu's showNextPage()) shows the chain's following page, after the last
// the first.
//
//   Menu::Menu(QWidget* parent) : QWidget(parent)
//   {
//       mMenu = new PageMenu<Menu>(this, "menuTopPage");
//       mKit = mMenu->kit();   // setPlace, retranslateWith(this, ...), the bar's buttons
//       mFirst = new FirstPage(this); ...                   // built in the menu's order
//       mFirstIndex = mMenu->addPage(mFirst); ...           // added in the menu's order
//       mMenu->addChain(mFirst, mSecond);                   // their nextPage() to showNextPage()
//       mFirstButton = mMenu->addButton(mFirstIndex, "m_firstButton");
//   }
//   void Menu::showTopPage() { mMenu->showTopPage(); }
//   void Menu::showNextPage() { mMenu->showNextPage(); }
//   void Menu::handleButtonBarPressed(int id) { mMenu->barPressed(id); }
//
// A menu whose top page the operator may never open builds it at its first
// show: the constructor makes the pages it holds as above, and hands the rest
// (the kit's settings, the menu buttons and their layout, the texts) over:
//
//   mMenu = new PageMenu<Menu>(this, "menuTopPage", [this] { buildTopPage(); });
//   void Menu::buildTopPage() { mKit = mMenu->kit(); mKit->setPlace(...); ... }
//
// The kit's frame is made first, then buildTopPage runs (pageinside.h); kit()
// builds the top page at once when something needs it earlier.
//
// A menu the operator leaves for long (a top-level menu, left for the home
// view) gives back what its pages built: it adds them with the way to make
// them, and renewPages() makes each anew in its place, connected as before,
// the member that holds it pointing at the new page:
//
//   mFirstIndex = mMenu->addPage(mFirst, [this] { return new FirstPage(this); });
//   void Menu::renewPages() { mMenu->renewPages(); }
#include "settingpagekit.h"

#include <QObject>

#include <functional>
#include <type_traits>
#include <vector>

class KestromPushButton;
class QStackedWidget;

namespace ToolsViewWidgets {

// What a menu does whatever its class.
class MenuPages : public QObject {
public:
    QStackedWidget* stack() const { return mStack; }
    QWidget* topPage() const { return mTop; }
    // The top page's kit; a top page that waits for its first show is built first.
    SettingPageKit* kit() const;
    // Builds a top page that waits for its first show now; nothing once it is built.
    void buildTopPage() const;
    bool topPageBuilt() const;

    // A menu button on the top page that shows the page at index.
    KestromPushButton* addButton(int index, const char* objectName);
    void showTopPage();
    void showNextPage();
    // Every page added with the way to make it made anew, while the menu is
    // hidden on its top page; nothing otherwise.
    void renewPages();

protected:
    // The kit's frame made now (buildTop empty), or at the top page's first
    // show followed by buildTop. connectBar connects the frame's bar.
    MenuPages(QWidget* menu, const char* topPageName, std::function<void(SettingPageKit*)> connectBar,
              std::function<void()> buildTop);
    int addWidget(QWidget* page);
    // connectNext connects the page's nextPage(), also of a page made anew.
    void addChainWidgets(std::vector<QWidget*> chain, std::vector<std::function<void(QWidget*)>> connectNext);
    void addRenewal(std::function<void()> renew);
    // The page at index replaced by fresh (connected already but for its chain); the old one goes.
    void replacePage(int index, QWidget* fresh);

private:
    void makeKit(QWidget* menu, const std::function<void(SettingPageKit*)>& connectBar);

    QStackedWidget* mStack;
    QWidget* mTop;
    SettingPageKit* mKit = nullptr;
    // Stack indices, which a page made anew keeps.
    std::vector<std::vector<int>> mChains;
    std::vector<std::pair<int, std::function<void(QWidget*)>>> mNextConnections;
    std::vector<std::function<void()>> mRenewals;
};

template <class Menu>
class PageMenu : public MenuPages {
public:
    // The top page made now.
    PageMenu(Menu* menu, const char* topPageName) : MenuPages(menu, topPageName, barConnection(menu), {}), mMenu(menu)
    { }
    // The top page made at its first show: the kit's frame, then buildTopPage.
    PageMenu(Menu* menu, const char* topPageName, std::function<void()> buildTopPage)
        : MenuPages(menu, topPageName, barConnection(menu), std::move(buildTopPage)), mMenu(menu)
    { }

    template <class Page>
    int addPage(Page* page)
    {
        connectPage(page);
        return addWidget(page);
    }

    // A page that renewPages() makes anew with make(), held in the menu's member page.
    template <class Page, class Make>
    int addPage(Page*& page, Make make)
    {
        const int index = addPage(page);
        addRenewal([this, &page, index, make] {
            Page* fresh = make();
            connectPage(fresh);
            replacePage(index, fresh);
            page = fresh;
        });
        return index;
    }

    template <class... Pages>
    void addChain(Pages*... pages)
    {
        addChainWidgets({pages...}, {[this](QWidget* page) {
                            connect(static_cast<Pages*>(page), &Pages::nextPage, mMenu, &Menu::showNextPage);
                        }...});
    }

    void barPressed(int id)
    {
        if (id == ToolsViewButtonBar::Home) {
            mMenu->showTopPage();
            if constexpr (std::is_invocable_v<decltype(&Menu::ShowHomeView), Menu*, int>)
                emit mMenu->ShowHomeView(ToolsViewButtonBar::Home);
            else
                emit mMenu->ShowHomeView();
        } else if (id == ToolsViewButtonBar::Back) {
            if constexpr (HasGoBack<Menu>::value)
                emit mMenu->goBack();
        }
    }

private:
    template <class Page>
    void connectPage(Page* page)
    {
        connect(page, &Page::goBack, mMenu, &Menu::showTopPage);
        connect(page, &Page::ShowHomeView, mMenu, &Menu::handleButtonBarPressed);
    }

    static std::function<void(SettingPageKit*)> barConnection(Menu* menu)
    {
        return [menu](SettingPageKit* kit) { kit->connectButtonBar(menu, &Menu::handleButtonBarPressed); };
    }

    template <class M, class = void>
    struct HasGoBack : std::false_type { };
    template <class M>
    struct HasGoBack<M, std::void_t<decltype(&M::goBack)>> : std::true_type { };

    Menu* mMenu;
};

}  // namespace ToolsViewWidgets
