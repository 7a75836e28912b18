#include "diagnosticstestpage.h"

#include "diagnosticsrows.h"
#include "diagnosticstexts.h"
#include "eventids.h"
#include "eventqueue.h"
#include "kestrompushbutton.h"
#include "pageinside.h"
#include "settingpagekit.h"

#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>

namespace ToolsViewWidgets {

DiagnosticsTestPage::DiagnosticsTestPage(QWidget* parent, Test test) : WidgetTimedFocusUpdateQt(parent), mTest(test)
{ }

void DiagnosticsTestPage::setUpFrame(Place place, bool hasNext)
{
    mKit = new SettingPageKit(this);
    mKit->buttonBar()->setButtonsVisible(true, hasNext, true);
    mKit->setPlace(place);
    mKit->retranslateWith(this, &DiagnosticsTestPage::retranslateOthers);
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
    mKit->keepValue(widget, [widget, states] {
        const QString lines = DiagnosticsTexts::brokenIntoLines(states());
        DiagnosticsRows::fitHeightToLines(widget, lines);
        return lines;
    });
}

void DiagnosticsTestPage::retranslate()
{
    // The build sets the texts in the language of the day.
    if (!PageInside::isBuilt(this))
        return;
    mKit->retranslate();
}

void DiagnosticsTestPage::showHelp(int row)
{
    PageInside::build(this);
    mKit->rowHelp(row);
}

void DiagnosticsTestPage::retranslateOthers()
{ }

void DiagnosticsTestPage::refreshValues()
{
    mKit->refreshValues();
}

void DiagnosticsTestPage::timedUpdate()
{
    refreshValues();
}

void DiagnosticsTestPage::handleButtonBarPressed(int id)
{
    PageInside::build(this);
    mKit->barPressed(id);
}

void DiagnosticsTestPage::testShown()
{
    refreshValues();
}

void DiagnosticsTestPage::showEvent(QShowEvent* event)
{
    WidgetTimedFocusUpdateQt::showEvent(event);
    if (!SettingPageKit::programCaused(event))
        return;
    SettingPageKit::setPageMode(PageMode::Test);
    if (mTest == Test::Outputs)
        eventPost(EV_OWNER_PERIODIC, EV_DIAG_OUTPUT_TEST_BEGIN, 0);
    testShown();
}

void DiagnosticsTestPage::hideEvent(QHideEvent* event)
{
    WidgetTimedFocusUpdateQt::hideEvent(event);
    if (!SettingPageKit::programCaused(event))
        return;
    if (mTest == Test::Outputs)
        eventPost(EV_OWNER_PERIODIC, EV_DIAG_OUTPUT_TEST_END, 0);
    SettingPageKit::setPageMode(PageMode::Home);
}

}  // namespace ToolsViewWidgets
