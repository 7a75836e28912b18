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
    // The page's inside waits for its first show (SettingPageKit::forPage):
    // then the kit's frame with the page's place, then the page's buildInside.
    CounterPage(QWidget* parent, Place place);

    void timedUpdate() override;
    SettingPageKit* kit() const { return mKit; }

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    // The page's texts other than its values; the kit calls it on every
    // language change, then refreshValues.
    virtual void retranslate() { }
    void handleButtonBarPressed(int id);

protected:
    // The page's rows in the kit's frame, once the page is whole, so that the
    // pathway takes the page's own translation context.
    virtual void buildInside() = 0;
    // The counters; the kit runs it on every refresh of its values.
    virtual void refreshValues() = 0;

    SettingPageKit* mKit = nullptr;

private:
    void buildFrame();

    const Place mPlace;
};

}  // namespace ToolsViewWidgets
