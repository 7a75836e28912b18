#pragma once
// What every diagnostics test page shares: the kit's frame with its place in
// the diagnostics menu, back and home on the bar (and next on a page of a
// chain), and the core in test mode while the page is up. A page that drives
// the outputs also brackets its time on screen with the core's output-test
// begin and end, which stops every output it drove. Only shows and hides the
// program causes count, never the window system's own.
#include "pathway.h"
#include "widgettimedfocusupdateqt.h"

namespace ToolsViewWidgets {

class SettingPageKit;

class DiagnosticsTestPage : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    enum class Test { Inputs, Outputs };

    explicit DiagnosticsTestPage(QWidget* parent, Test test);

    // The values follow the inputs every 100 ms.
    void timedUpdate() override;

signals:
    void goBack();
    void ShowHomeView(int id);

public slots:
    // The page's texts; the kit calls it on every language change.
    virtual void retranslate() = 0;
    void handleButtonBarPressed(int id);

protected:
    // Builds the kit's frame; called first in the page's constructor, so that
    // the pathway takes the page's own translation context.
    void setUpFrame(Place place, bool hasNext);
    virtual void refreshValues() = 0;
    // What a program-caused show does once the core is in test mode.
    virtual void testShown();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    SettingPageKit* mKit = nullptr;

private:
    const Test mTest;
};

}  // namespace ToolsViewWidgets
