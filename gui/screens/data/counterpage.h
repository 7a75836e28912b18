#pragma once
// What the jobs, campaign and totals pages share: the kit's frame with the
// page's place in the data menu, back and home on the bar, and the counters
// shown again every 100 ms and on each show the program causes.
#include "pathway.h"
#include "widgettimedfocusupdateqt.h"

namespace ToolsViewWidgets {

class SettingPageKit;

class CounterPage : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    explicit CounterPage(QWidget* parent = nullptr);

    void timedUpdate() override;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    // The page's texts; the kit calls it on every language change.
    virtual void retranslate() = 0;
    void handleButtonBarPressed(int id);

protected:
    // Builds the kit's frame; called first in the page's constructor or, on a
    // page built at its first show, in its inside: once the page is whole, so
    // that the pathway takes the page's own translation context.
    void setUpFrame(Place place);
    virtual void refreshValues() = 0;

    void showEvent(QShowEvent* event) override;

    SettingPageKit* mKit = nullptr;
};

}  // namespace ToolsViewWidgets
