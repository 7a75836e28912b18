#pragma once
// The frame every calibration page and menu starts from: the folder's
// pictures registered, the object name set, back and home on the bar, and the
// kit calling the page's retranslate on every language change. The page then
// says where back, next and home lead and where it stands (its place); a menu
// stands at place and handles its bar itself (pagemenu.h).
#include "calibrationresources.h"
#include "pagemenu.h"
#include "settingpagekit.h"

#include <QString>
#include <QWidget>

namespace ToolsViewWidgets {

template <class Page>
SettingPageKit* makeCalibrationKit(Page* page, const char* objectName, void (Page::*retranslate)())
{
    calibrationScreensInitResources();
    page->setObjectName(QString::fromLatin1(objectName));
    SettingPageKit* kit = new SettingPageKit(page);
    kit->buttonBar()->setButtonsVisible(true, false, true);
    kit->retranslateWith(page, retranslate);
    return kit;
}

template <class Menu>
PageMenu<Menu>* makeCalibrationMenu(Menu* menu, const char* objectName, const char* topPageName, Place place,
                                    void (Menu::*retranslate)())
{
    calibrationScreensInitResources();
    menu->setObjectName(QString::fromLatin1(objectName));
    menu->setContentsMargins(0, 0, 0, 0);
    PageMenu<Menu>* pages = new PageMenu<Menu>(menu, topPageName);
    pages->kit()->buttonBar()->setButtonsVisible(true, false, true);
    pages->kit()->setPlace(place);
    pages->kit()->retranslateWith(menu, retranslate);
    return pages;
}

}  // namespace ToolsViewWidgets
