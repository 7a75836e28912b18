#pragma once
// What every diagnostics test page shares: the kit's frame with its place in
// the diagnostics menu, back and home on the bar (and next on a page of a
// chain), rows described once (label, help and value text, kept by the kit),
// and the core in test mode while the page is up. A page that drives the
// outputs also brackets its time on screen with the core's output-test begin
// and end, which stops every output it drove. Only shows and hides the
// program causes count, never the window system's own. A page may build its
// inside (the frame and rows) at its first show.
#include "pathway.h"
#include "settingrows.h"
#include "widgettimedfocusupdateqt.h"

#include <functional>

class KestromPushButton;
class QLabel;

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
    // Every text of the page again, as on a language change.
    void retranslate();
    // The help of the row whose label has the id.
    void showHelp(int row);
    void handleButtonBarPressed(int id);

protected:
    // Builds the kit's frame; called first in the page's constructor or, on a
    // page built at its first show, in its inside: once the page is whole, so
    // that the pathway takes the page's own translation context.
    void setUpFrame(Place place, bool hasNext);
    // A row's label (without a picture unless named), its text and help as
    // described.
    KestromPushButton* describeRow(int row, RowDescription description, const char* icon = nullptr);
    // The row's "hasBorder" value, aligned right, whose text the kit keeps
    // (none kept for an empty value).
    KestromPushButton* addValueButton(int row, const char* objectName, std::function<QString()> value);
    QLabel* addValueLabel(int row, const char* objectName, std::function<QString()> value);
    // Keeps widget's text as the states broken into lines, the widget grown
    // to hold them.
    void keepLines(QWidget* widget, std::function<QString()> states);
    // The texts no row describes (the grids' options); the kit calls it on
    // every language change, after the labels and before the values.
    virtual void retranslateOthers();
    // Sets the kept values again.
    virtual void refreshValues();
    // What a program-caused show does once the core is in test mode.
    virtual void testShown();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    SettingPageKit* mKit = nullptr;

private:
    const Test mTest;
};

}  // namespace ToolsViewWidgets
