#include "diagnosticstestpage.h"

#include "eventids.h"
#include "eventqueue.h"
#include "settingpagekit.h"

#include <QHideEvent>
#include <QShowEvent>

namespace ToolsViewWidgets {

DiagnosticsTestPage::DiagnosticsTestPage(QWidget* parent, Test test) : WidgetTimedFocusUpdateQt(parent), mTest(test)
{ }

void DiagnosticsTestPage::setUpFrame(Place place, bool hasNext)
{
    mKit = new SettingPageKit(this);
    mKit->buttonBar()->setButtonsVisible(true, hasNext, true);
    mKit->setPlace(place);
    mKit->retranslateWith(this, &DiagnosticsTestPage::retranslate);
}

void DiagnosticsTestPage::timedUpdate()
{
    refreshValues();
}

void DiagnosticsTestPage::handleButtonBarPressed(int id)
{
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
