#pragma once
// The frame every calibration page starts from: the folder's pictures
// registered, the object name set, back and home on the bar, and the kit
// calling the page's retranslate on every language change. The page then says
// where back, next and home lead and where it stands (its place).
#include "calibrationresources.h"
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

}  // namespace ToolsViewWidgets
