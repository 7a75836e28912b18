#pragma once
// What every diagnostics test page shares: the kit's frame with its place in
// the diagnostics menu, back and home on the bar (and next on a page of a
// chain), rows described once (label, help and value text, kept by the kit),
// and the core in test mode while the page is up. A page that drives the
// outputs also brackets its time on screen with the core's output-test begin
// and end, which stops every output it drove. Only shows and hides the
// program causes count, never the window system's own.
//
// The page's kit exists from its constructor (makeKit) and builds the inside
// (the frame and rows) at the page's first show, or when a help or bar touch,
// an editor or a commit reaches it first. An input page's
// values follow the inputs every 100 ms once it is built; a page never shown
// is not built for them, its first show reads them.
#include "pathway.h"
#include "settingpagekit.h"
#include "settingrows.h"
#include "widgettimedfocusupdateqt.h"

#include <functional>

class ButtonGridWidget;
class KestromPushButton;
class QLabel;

namespace ToolsViewWidgets {

class SettingPageKit;

class DiagnosticsTestPage : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    enum class Test { Inputs, Outputs };

    explicit DiagnosticsTestPage(QWidget* parent, Test test);

    // An input page's values follow the inputs every 100 ms; an output page's
    // change only through its own actions and on show.
    void timedUpdate() override;

signals:
    void goBack();
    void ShowHomeView(int id);

public slots:
    // The help of the row whose label has the id.
    void showHelp(int row);
    void handleButtonBarPressed(int id);

protected:
    // The page's kit, made in its constructor. At the page's first show, or as
    // soon as anything reaches the inside through the kit, the frame gets the
    // page's place, the bar's buttons and the ways of kind (next only with
    // BackNextHome, on a page of a chain), buildRows adds the rows, then every
    // text is set: once the page is whole, so that the pathway takes the
    // page's own translation context.
    template <Navigation kind, class Page>
    void makeKit(Page* page, Place place, void (Page::*buildRows)())
    {
        deferInside(place, kind == Navigation::BackNextHome, [this, page, buildRows] {
            mKit->setNavigation<kind>(page);
            (page->*buildRows)();
        });
    }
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
    // A grid of two options over the whole page, ids 1 and 0 in that order (a
    // valve open and closed, a section on and off), each at least the 90-pixel
    // icon size. The options are made when the grid first opens, texts the
    // page's own in the language of that moment, and follow every later
    // language change.
    ButtonGridWidget* addStateGrid(std::function<QString()> oneText, std::function<QString()> zeroText);
    // What a program-caused show does once the core is in test mode: the
    // kept values set again.
    virtual void testShown();

    void hideEvent(QHideEvent* event) override;

    SettingPageKit* mKit = nullptr;

private:
    void deferInside(Place place, bool hasNext, std::function<void()> buildRows);
    void buildInside();

    const Test mTest;
    std::function<void()> mBuildInside;
};

}  // namespace ToolsViewWidgets
