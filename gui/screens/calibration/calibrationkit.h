#pragma once
// The frame every calibration page starts from. The page's constructor
// registers the folder's pictures and sets the object name (nameCalibrationPage),
// makes the page's keypads, then its kit (makeCalibrationKit), which builds the
// page's inside at its first show or when anything reaches it through the kit,
// and calls the page's retranslate on every language change once built. The
// inside starts with back and home on the bar (showCalibrationBar), then says
// where back, next and home lead and where the page stands (its place). Live
// values of the core reach a page through refreshLiveValues (livevalues.h): a
// hidden page is not built for them.
#include "calibrationresources.h"
#include "livevalues.h"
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
SettingPageKit* makeCalibrationKit(Page* page, void (Page::*buildInside)(), void (Page::*retranslate)())
{
    SettingPageKit* kit = SettingPageKit::forPage(page, buildInside);
    kit->retranslateWith(page, retranslate);
    return kit;
}

inline void showCalibrationBar(SettingPageKit* kit)
{
    kit->buttonBar()->setButtonsVisible(true, false, true);
}

// The kit of a page that shows at once, with its bar.
template <class Page>
SettingPageKit* makeCalibrationKit(Page* page, void (Page::*retranslate)())
{
    SettingPageKit* kit = new SettingPageKit(page);
    showCalibrationBar(kit);
    kit->retranslateWith(page, retranslate);
    return kit;
}

}  // namespace ToolsViewWidgets
