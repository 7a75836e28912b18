#pragma once
// The base of the calibration menus: a top page of buttons over a page stack
// of their own (pagemenu.h), with back and home on the bar. A sub-page's back
// shows the top page again; next on a page of a chain shows the chain's
// following page. The menu sets its place and retranslation on its kit once
// its own class is constructed, so that its pathway takes the menu's own
// translation context.
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace ToolsViewWidgets {

class SettingPageKit;
template <typename Menu>
class PageMenu;

class CalMenu : public QWidget {
    Q_OBJECT
public:
    QStackedWidget* pageStack() const;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void showTopPage();
    void showNextPage();
    void handleButtonBarPressed(int id);

protected:
    // The top page made now.
    CalMenu(QWidget* parent, const char* objectName, const char* topPageName);
    // The top page made at its first show: the kit with back and home, then
    // the menu's buildTopPage (made now without one).
    CalMenu(QWidget* parent, const char* objectName, const char* topPageName, std::function<void()> buildTopPage);

    PageMenu<CalMenu>* mMenu;
    SettingPageKit* mKit = nullptr;

private:
    void setUpKit();
};

}  // namespace ToolsViewWidgets
