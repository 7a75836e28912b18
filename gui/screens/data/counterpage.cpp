#include "counterpage.h"

#include "pageinside.h"
#include "settingpagekit.h"

#include <QShowEvent>

namespace ToolsViewWidgets {

CounterPage::CounterPage(QWidget* parent) : WidgetTimedFocusUpdateQt(parent)
{ }

void CounterPage::setUpFrame(Place place)
{
    mKit = new SettingPageKit(this);
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(place);
    mKit->retranslateWith(this, &CounterPage::retranslate);
}

void CounterPage::timedUpdate()
{
    refreshValues();
}

void CounterPage::handleButtonBarPressed(int id)
{
    PageInside::build(this);
    mKit->barPressed(id);
}

void CounterPage::showEvent(QShowEvent* event)
{
    WidgetTimedFocusUpdateQt::showEvent(event);
    if (SettingPageKit::programCaused(event))
        refreshValues();
}

}  // namespace ToolsViewWidgets
