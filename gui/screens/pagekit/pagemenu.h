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
// A menu keeps its pages, and what they hold, as long as it lives: leaving
// it for the home view only returns its stack to the top page.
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

protected:
    // The kit's frame made now (buildTop empty), or at the top page's first
    // show followed by buildTop. connectBar connects the frame's bar.
    MenuPages(QWidget* menu, const char* topPageName, std::function<void(SettingPageKit*)> connectBar,
              std::function<void()> buildTop);
    int addWidget(QWidget* page);
    void addChainWidgets(const std::vector<QWidget*>& chain);

private:
    void makeKit(QWidget* menu, const std::function<void(SettingPageKit*)>& connectBar);

    QStackedWidget* mStack;
    QWidget* mTop;
    SettingPageKit* mKit = nullptr;
    std::vector<std::vector<QWidget*>> mChains;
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

    template <class... Pages>
    void addChain(Pages*... pages)
    {
        (connect(pages, &Pages::nextPage, mMenu, &Menu::showNextPage), ...);
        addChainWidgets({pages...});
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
