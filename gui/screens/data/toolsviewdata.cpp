/*
 * Builds the data menu as a PageMenu: the jobs, campaign and totals pages go into its stack at
 * construction, while the top page and its buttons are only put together at its first show. The
 * top page's save button posts a CSV export to the periodic event owner. The core answers later
 * with eventTripCntCsvSaved, and dataSaved shows the result then. The page accessors build a
 * page's inside before returning it.
 */
#include "toolsviewdata.h"

#include "datacampaign.h"
#include "dataresources.h"
#include "datajobs.h"
#include "datatotals.h"
#include "eventids.h"
#include "eventqueue.h"
#include "eventsignals.h"
#include "iconbutton.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"

#include <QGridLayout>

namespace ToolsViewWidgets {

ToolsViewData::ToolsViewData(QWidget* parent) : QWidget(parent)
{
    // The resources are registered before any page loads a picture.
    dataScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewData"));

    mMenu = new PageMenu<ToolsViewData>(this, "dataTopPage", [this] { buildTopPage(); });

    mJobs = new DataJobs;
    mCampaign = new DataCampaign;
    mTotals = new DataTotals;
    // The indexes are kept because the top-page buttons that open these pages are only made later,
    // in buildTopPage.
    mJobsIndex = mMenu->addPage(mJobs);
    mCampaignIndex = mMenu->addPage(mCampaign);
    mTotalsIndex = mMenu->addPage(mTotals);

    // The save's result pops up wherever the operator is by then.
    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventTripCntCsvSaved, this,
            &ToolsViewData::dataSaved);
}

void ToolsViewData::buildTopPage()
{
    mKit = mMenu->kit();
    mKit->setPlace(Place::Data);
    mKit->retranslateWith(this, &ToolsViewData::retranslate);

    mJobsButton = mMenu->addButton(mJobsIndex, "m_jobsButton");
    mCampaignButton = mMenu->addButton(mCampaignIndex, "m_campaignButton");
    mTotalsButton = mMenu->addButton(mTotalsIndex, "m_totalsButton");
    // The save button belongs to the top page and is handed to the kit as a USB button.
    mSaveCsvButton = makeIconButton(mMenu->topPage(), "m_saveCsvButton", ":/images/save_csv.svg");
    connect(mSaveCsvButton, &KestromPushButton::takeAction, this, &ToolsViewData::saveCsvData);
    mKit->addUsbButton(mSaveCsvButton);

    QGridLayout* grid = mKit->rowGrid();
    grid->addWidget(mJobsButton, 0, 0);
    grid->addWidget(mCampaignButton, 0, 1);
    grid->addWidget(mTotalsButton, 1, 0);
    grid->addWidget(mSaveCsvButton, 1, 1);
    // Both grid columns get equal stretch, so the buttons in the two columns are the same width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    // Puts the texts on the buttons that have just been made.
    retranslate();
}

QStackedWidget* ToolsViewData::pageStack() const
{
    return mMenu->stack();
}

DataJobs* ToolsViewData::jobsPage() const
{
    mJobs->kit()->build();
    return mJobs;
}

DataCampaign* ToolsViewData::campaignPage() const
{
    mCampaign->kit()->build();
    return mCampaign;
}

DataTotals* ToolsViewData::totalsPage() const
{
    mTotals->kit()->build();
    return mTotals;
}

void ToolsViewData::showTopPage()
{
    mMenu->showTopPage();
}

void ToolsViewData::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ToolsViewData::saveCsvData()
{
    // Only posts the request; the outcome comes back through eventTripCntCsvSaved.
    eventPost(EV_OWNER_PERIODIC, EV_SAVE_COUNTERS_CSV, 0);
}

void ToolsViewData::dataSaved(bool ok)
{
    if (ok)
        SettingPageKit::showResult(tr("Data Saved", "definition header"),
                                   tr("The data has been saved in CSV file.", "Data Saved definition"));
    else
        SettingPageKit::showResult(tr("Data Not Saved", "definition header"),
                                   tr("An error occurred while saving the data.", "Data Not Saved definition"));
}

void ToolsViewData::retranslate()
{
    // Only called after buildTopPage has made the buttons, since the kit gets this slot only
    // inside buildTopPage.
    mJobsButton->setText(tr("Jobs", "button"));
    mCampaignButton->setText(tr("Campaign", "button"));
    mTotalsButton->setText(tr("Totals", "button"));
}

}  // namespace ToolsViewWidgets
