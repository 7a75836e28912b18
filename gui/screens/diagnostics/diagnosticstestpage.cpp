/*
 * Base of the diagnostics test pages. A subclass's makeKit reaches deferInside, which stores the
 * page's build and makes the kit; the kit calls buildInside when it first needs the inside, and
 * runs the show handler on shows. hideEvent undoes what that handler set up, and the row helpers
 * hand their value functions to the kit for each refresh.
 */
#include "diagnosticstestpage.h"

#include "buttongridwidget.h"
#include "diagnosticsrows.h"
#include "diagnosticstexts.h"
#include "eventids.h"
#include "eventqueue.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "languagechange.h"
#include "livevalues.h"
#include "settingpagekit.h"

#include <QHideEvent>
#include <QLabel>

#include <array>
#include <memory>

namespace ToolsViewWidgets {

DiagnosticsTestPage::DiagnosticsTestPage(QWidget* parent, Test test) : WidgetTimedFocusUpdateQt(parent), mTest(test)
{ }

void DiagnosticsTestPage::deferInside(Place place, bool hasNext, std::function<void()> buildRows)
{
    // The captured build first sets up the bar and place, then the subclass's rows, and sets every
    // text last so that it covers all of them.
    mBuildInside = [this, place, hasNext, buildRows = std::move(buildRows)] {
        mKit->buttonBar()->setButtonsVisible(true, hasNext, true);
        mKit->setPlace(place);
        buildRows();
        mKit->retranslate();
    };
    // mBuildInside is assigned before the kit exists, so it is ready whenever the kit calls
    // buildInside.
    mKit = SettingPageKit::forPage(this, &DiagnosticsTestPage::buildInside);
    // Order matters: the core enters test mode and, on output pages, starts its output test before
    // testShown refreshes the values.
    mKit->onShow([this] {
        SettingPageKit::setPageMode(PageMode::Test);
        if (mTest == Test::Outputs)
            eventPost(EV_OWNER_PERIODIC, EV_DIAG_OUTPUT_TEST_BEGIN, 0);
        testShown();
    });
}

void DiagnosticsTestPage::buildInside()
{
    mBuildInside();
}

KestromPushButton* DiagnosticsTestPage::describeRow(int row, RowDescription description, const char* icon)
{
    return mKit->addRow(row, this, &DiagnosticsTestPage::showHelp, std::move(description), icon);
}

KestromPushButton* DiagnosticsTestPage::addValueButton(int row, const char* objectName, std::function<QString()> value)
{
    KestromPushButton* button = DiagnosticsRows::addValueButton(mKit, row, objectName);
    if (value)
        mKit->keepValue(button, std::move(value));
    return button;
}

QLabel* DiagnosticsTestPage::addValueLabel(int row, const char* objectName, std::function<QString()> value)
{
    QLabel* label = DiagnosticsRows::addValueLabel(mKit, row, objectName);
    if (value)
        mKit->keepValue(label, std::move(value));
    return label;
}

void DiagnosticsTestPage::keepLines(QWidget* widget, std::function<QString()> states)
{
    // The lines are rebuilt and the height refitted on every refresh, so the widget grows as the
    // states' text gains lines.
    mKit->keepValue(widget, [widget, states] {
        const QString lines = DiagnosticsTexts::brokenIntoLines(states());
        DiagnosticsRows::fitHeightToLines(widget, lines);
        return lines;
    });
}

ButtonGridWidget* DiagnosticsTestPage::addStateGrid(std::function<QString()> oneText, std::function<QString()> zeroText)
{
    ButtonGridWidget* grid = SettingPageKit::addGrid(this);
    grid->resize(GuiGeometry::fullPageSize());
    // Null until the grid first opens; shared by its filler and its texts.
    auto options = std::make_shared<std::array<KestromPushButton*, 2>>();
    // Returns early before the grid opens, so a language change then does nothing; the filler
    // calls it once the two options exist.
    auto texts = [options, oneText = std::move(oneText), zeroText = std::move(zeroText)] {
        if ((*options)[0] == nullptr)
            return;
        (*options)[0]->setText(oneText());
        (*options)[1]->setText(zeroText());
    };
    grid->fillWhenNeeded([grid, options, texts] {
        *options = {SettingPageKit::addOption(grid, 1), SettingPageKit::addOption(grid, 0)};
        for (KestromPushButton* option : *options)
            option->setMinimumSize(GuiGeometry::iconSize90());
        SettingPageKit::layOutOptions(grid);
        texts();
    });
    retranslateOnLanguageChange(this, texts, grid);
    return grid;
}

void DiagnosticsTestPage::showHelp(int row)
{
    mKit->rowHelp(row);
}

void DiagnosticsTestPage::timedUpdate()
{
    if (mTest == Test::Inputs)
        refreshLiveValues(mKit);
}

void DiagnosticsTestPage::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

void DiagnosticsTestPage::testShown()
{
    mKit->refreshValues();
}

void DiagnosticsTestPage::hideEvent(QHideEvent* event)
{
    WidgetTimedFocusUpdateQt::hideEvent(event);
    // The base handler runs first; a hide that the window system causes leaves test mode and the
    // output test running.
    if (!SettingPageKit::programCaused(event))
        return;
    if (mTest == Test::Outputs)
        eventPost(EV_OWNER_PERIODIC, EV_DIAG_OUTPUT_TEST_END, 0);
    SettingPageKit::setPageMode(PageMode::Home);
}

}  // namespace ToolsViewWidgets
