/*
 * Builds the shared frame for the counter pages. The kit runs buildFrame first, then the
 * subclass's buildInside, and keeps refreshValues as the page's value source. Values are re-read
 * on every show and on every timed update.
 */
#include "counterpage.h"

#include "settingpagekit.h"

namespace ToolsViewWidgets {

CounterPage::CounterPage(QWidget* parent, Place place)
    : WidgetTimedFocusUpdateQt(parent), mKit(SettingPageKit::forPage(this, &CounterPage::buildFrame)), mPlace(place)
{
    // Fresh counters appear as soon as the page is shown, not only at the next timed update.
    mKit->onShow([this] { mKit->refreshValues(); });
}

void CounterPage::buildFrame()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(mPlace);
    mKit->retranslateWith(this, &CounterPage::retranslate);
    // The kit calls the subclass's refreshValues whenever it refreshes, so timedUpdate and onShow
    // reach the page's counters.
    mKit->keepValues([this] { refreshValues(); });
    // Runs after the frame is set up, so the subclass adds its rows into a ready kit.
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

}  // namespace ToolsViewWidgets
