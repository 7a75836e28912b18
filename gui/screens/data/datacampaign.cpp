/*
 * Shows the campaign page: three counter rows (area, volume, time) from the DS_CAMPAIGN_* items,
 * plus a fourth row whose Clear button asks for confirmation and then posts
 * EV_CLEAR_CAMPAIGN_COUNTERS. CounterPage calls buildInside once, retranslate on language changes
 * and refreshValues on each refresh. showHelp serves all four label rows by id. After a confirmed
 * clear, the cleared values show on the page's next refresh.
 */
#include "datacampaign.h"

#include "cpopupquery.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "settingpagekit.h"
#include "unitquantities.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

DataCampaign::DataCampaign(QWidget* parent) : CounterPage(parent, Place::DataCampaign)
{
    setObjectName(QStringLiteral("DataCampaign"));
}

void DataCampaign::buildInside()
{
    // Takes rows 0 to 2; each label's touch calls showHelp with its row id.
    mRows.build(mKit, this, &DataCampaign::showHelp);
    // ClearRow is 3, the first row after the counter rows.
    mClearLabel = mKit->addLabelButton(ClearRow, this, &DataCampaign::showHelp, ":/images/trash.svg");
    mClearButton = new KestromPushButton(this);
    mClearButton->setObjectName(QStringLiteral("m_clearButton"));
    mClearButton->setMinimumSize(GuiGeometry::settingButtonSize());
    mKit->addRowWidget(ClearRow, mClearButton);
    // The button only asks the question; nothing is cleared until the operator answers yes.
    connect(mClearButton, &KestromPushButton::takeAction, this, &DataCampaign::clearCounters);

    // The stretch sits after the first layout item (index 1), with weight 2 against 10 at the
    // bottom.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
}

CounterUnitWords DataCampaign::unitWords() const
{
    // The meter and feet words are left empty because this page shows no distance.
    return {tr("ha", "abbr. for hectare"),
            tr("1000 sq ft", "abbr. for 1000 square feet"),
            tr("ac", "abbr. for acre"),
            tr("l", "abbr for liter"),
            tr("gal", "abbr for gallon"),
            tr("kg", "abbr for kilogram"),
            tr("lb", "abbr for pound"),
            QString(),
            QString()};
}

void DataCampaign::refreshValues()
{
    // Formats and unit words are re-translated on every refresh, so a language change needs no
    // separate step for the values.
    mRows.show({unitWords(), tr("%L1 %2", "Area, %1 is the value and %2 is the unit"),
                tr("%L1 %2", "Volume, %1 is the value and %2 is the unit"),
                tr("%1h %2m", "Time, %1 is hours and %2 is minutes")},
               {DS_CAMPAIGN_AREA, DS_CAMPAIGN_VOLUME, DS_CAMPAIGN_TIME, UQ_CAMPAIGN_AREA, UQ_CAMPAIGN_VOLUME,
                UQ_CAMPAIGN_MASS});
}

void DataCampaign::retranslate()
{
    mRows.setLabelTexts(tr("Area Counter", "setting label"), tr("Volume Counter", "setting label"),
                        tr("Time Counter", "setting label"));
    SettingPageKit::setLabelText(mClearLabel, tr("Clear All Campaign Counters", "setting label"));
    mClearButton->setText(tr("Clear", "button"));
}

void DataCampaign::showHelp(int id)
{
    // The cases follow the label rows: 0 to 2 from CounterRows, then ClearRow.
    switch (id) {
    case CounterRows::AreaRow:
        SettingPageKit::showHelp(tr("Area Counter", "definition header"),
                                 tr("Displays total applied coverage area for all jobs.", "Area Counter definition"));
        break;
    case CounterRows::AmountRow:
        SettingPageKit::showHelp(
            tr("Volume Counter", "definition header"),
            tr("Displays total volume of material applied during all jobs.", "Volume Counter definition"));
        break;
    case CounterRows::TimeRow:
        SettingPageKit::showHelp(tr("Time Counter", "definition header"),
                                 tr("Displays total time traveled for all jobs.", "Time Counter definition"));
        break;
    case ClearRow:
        SettingPageKit::showHelp(
            tr("Clear All Campaign Counters", "definition header"),
            tr("Press \"Clear\" to clear all campaign counters.", "Clear All Campaign Counters definition"));
        break;
    // Any other id opens the help with empty texts.
    default:
        SettingPageKit::showHelp(QString(), QString());
        break;
    }
}

void DataCampaign::clearCounters()
{
    // A null query means no question was shown, and nothing is connected.
    CPopupQuery* query = CPopupQuery::askYesNo(
        tr("Are you sure, you want to clear the campaign counters?", "Clear All Campaign Counters confirmation"));
    if (query != nullptr)
        connect(query, &CPopupQuery::ResponseReceived, this, &DataCampaign::ResponseYesNoClicked);
}

void DataCampaign::ResponseYesNoClicked(CPopupQuery*, int code)
{
    // Only answer 1 (yes) posts the clear; any other answer does nothing.
    if (code == 1)
        eventPost(EV_OWNER_PERIODIC, EV_CLEAR_CAMPAIGN_COUNTERS, 0);
}

}  // namespace ToolsViewWidgets
