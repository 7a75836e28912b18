#pragma once
// The frame every calibration page starts from. The page's constructor
// registers the folder's pictures and sets the object name (nameCalibrationPage),
// then makes the page's keypads; its inside, built at the page's first show,
// starts with the kit: back and home on the bar, and the kit calling the
// page's retranslate on every language change (makeCalibrationKit). The page
// then says where back, next and home lead and where it stands (its place).
#include "calibrationresources.h"
#include "settingpagekit.h"

#include <QString>
#include <QWidget>

namespace ToolsViewWidgets {

inline void nameCalibrationPage(QWidget* page, const char* objectName)
{
    calibrationScreensInitResources();
    page->setObjectName(QString::fromLatin1(objectName));
}

template <class Page>
SettingPageKit* makeCalibrationKit(Page* page, void (Page::*retranslate)())
{
    SettingPageKit* kit = new SettingPageKit(page);
    kit->buttonBar()->setButtonsVisible(true, false, true);
    kit->retranslateWith(page, retranslate);
    return kit;
}

}  // namespace ToolsViewWidgets
