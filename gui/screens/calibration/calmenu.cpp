/*
 * Each menu holds a PageMenu over its own page stack and forwards showing and bar presses to it.
 * Without a build function the kit is set up at once; with one, setting up the kit and then
 * building the top page run in the callback given to PageMenu, so mKit stays null until that
 * callback runs.
 */
#include "calmenu.h"

#include "calibrationresources.h"
#include "pagemenu.h"

namespace ToolsViewWidgets {

CalMenu::CalMenu(QWidget* parent, const char* objectName, const char* topPageName)
    : CalMenu(parent, objectName, topPageName, nullptr)
{ }

CalMenu::CalMenu(QWidget* parent, const char* objectName, const char* topPageName, std::function<void()> buildTopPage)
    : QWidget(parent)
{
    calibrationScreensInitResources();
    setObjectName(QString::fromLatin1(objectName));
    setContentsMargins(0, 0, 0, 0);
    if (!buildTopPage) {
        mMenu = new PageMenu<CalMenu>(this, topPageName);
        setUpKit();
        return;
    }
    mMenu = new PageMenu<CalMenu>(this, topPageName, [this, buildTopPage] {
        setUpKit();
        buildTopPage();
    });
}

void CalMenu::setUpKit()
{
    mKit = mMenu->kit();
    // Back and home shown, next hidden.
    mKit->buttonBar()->setButtonsVisible(true, false, true);
}

QStackedWidget* CalMenu::pageStack() const
{
    return mMenu->stack();
}

void CalMenu::showTopPage()
{
    mMenu->showTopPage();
}

void CalMenu::showNextPage()
{
    mMenu->showNextPage();
}

void CalMenu::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

}  // namespace ToolsViewWidgets
