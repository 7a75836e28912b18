#pragma once
// The bases of the calibration pages: the kit that frames the page
// (calibrationkit.h builds it with the page's inside, at its first show) and
// the signals by which the bar's back and home leave it. A page of a pair,
// whose work ends on its partner, also asks for the next page (CalPairPage).
#include "widgettimedfocusupdateqt.h"

namespace ToolsViewWidgets {

class SettingPageKit;

class CalPage : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    // Asking for the kit builds the page's inside.
    SettingPageKit* kit() const;

signals:
    void goBack();
    void ShowHomeView(int id);

public slots:
    // Where the kit's navigation leads; a page that must end its calibration
    // first does that, then navigates.
    virtual void handleButtonBarPressed(int id);

protected:
    using WidgetTimedFocusUpdateQt::WidgetTimedFocusUpdateQt;

    SettingPageKit* mKit = nullptr;
};

class CalPairPage : public CalPage {
    Q_OBJECT
signals:
    void nextPage();

protected:
    using CalPage::CalPage;
};

}  // namespace ToolsViewWidgets
