#include "counterpage.h"

#include "settingpagekit.h"

#include <QShowEvent>

namespace ToolsViewWidgets {

CounterPage::CounterPage(QWidget* parent, Place place)
    : WidgetTimedFocusUpdateQt(parent), mKit(SettingPageKit::forPage(this, &CounterPage::buildFrame)), mPlace(place)
{ }

void CounterPage::buildFrame()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(mPlace);
    mKit->retranslateWith(this, &CounterPage::retranslate);
    mKit->keepValues([this] { refreshValues(); });
    buildInside();
    mKit->retranslate();
}

void CounterPage::timedUpdate()
{
    mKit->refreshValues();
}

void CounterPage::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

void CounterPage::showEvent(QShowEvent* event)
{
    WidgetTimedFocusUpdateQt::showEvent(event);
    if (SettingPageKit::programCaused(event))
        mKit->refreshValues();
}

}  // namespace ToolsViewWidgets
