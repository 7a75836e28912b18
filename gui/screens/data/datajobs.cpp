/*
 * Shows the jobs page: a job-number button, the active job's start time, area, amount, distance
 * and working time, and buttons to clear the job or save it as a PDF. The number button opens a
 * keypad limited to 1 to 10, and the commit writes the 0-based choice to DS_JOB_NUMBER_REQUEST for
 * the core to act on. Clearing asks for confirmation before posting EV_CLEAR_JOB_COUNTERS. Saving
 * posts EV_SAVE_JOB_PDF with the active job, and the outcome arrives later through
 * eventTripCntPdfSaved as a result popup. refreshValues re-reads every value from the data store
 * each time the page refreshes.
 */
#include "datajobs.h"

#include "counterlabel.h"
#include "counterrows.h"
#include "cpopupquery.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "eventsignals.h"
#include "guigeometry.h"
#include "iconbutton.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"

#include <QGridLayout>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// The keypad's upper limit; job numbers are shown and entered as 1 to 10.
constexpr int kJobCount = 10;

}  // namespace

DataJobs::DataJobs(QWidget* parent) : CounterPage(parent, Place::DataJobs)
{
    setObjectName(QStringLiteral("DataJobs"));
    // The keypad is made in the constructor, so it exists before buildInside runs.
    mKeypad = SettingPageKit::addKeypad(this);
    // The report's result is shown whether or not the page was ever opened.
    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventTripCntPdfSaved, this,
            &DataJobs::JobDataSaved);
}

void DataJobs::buildInside()
{
    mJobButton = new KestromPushButton(this);
    mJobButton->setObjectName(QStringLiteral("m_jobNumberButton"));
    // A dynamic property, so the stylesheet can draw this button with a border.
    mJobButton->setProperty("hasBorder", true);
    mJobButton->setMinimumSize(GuiGeometry::settingButtonSize());
    connect(mJobButton, &KestromPushButton::takeAction, this, &DataJobs::editJobNumber);

    // All five value labels share the menu button size, so the grid's cells line up.
    const QSize valueSize = GuiGeometry::menuButtonSize();
    mStartValue = makeCounterLabel(this, "m_startTimeValue", valueSize);
    mAreaValue = makeCounterLabel(this, "m_areaValue", valueSize);
    mAmountValue = makeCounterLabel(this, "m_amountValue", valueSize);
    mDistanceValue = makeCounterLabel(this, "m_distanceValue", valueSize);
    mTimeValue = makeCounterLabel(this, "m_timeValue", valueSize);

    mClearButton = makeIconButton(this, "m_clearButton", ":/images/trash.svg");
    connect(mClearButton, &KestromPushButton::takeAction, this, &DataJobs::clearJobData);
    mSavePdfButton = makeIconButton(this, "m_savePdfButton", ":/images/save_pdf.svg");
    connect(mSavePdfButton, &KestromPushButton::takeAction, this, &DataJobs::saveJobData);
    mKit->addUsbButton(mSavePdfButton);

    // A 4x2 grid: job button and start time first, then area and amount, distance and time, and
    // finally clear and save.
    QGridLayout* grid = mKit->rowGrid();
    grid->addWidget(mJobButton, 0, 0);
    grid->addWidget(mStartValue, 0, 1);
    grid->addWidget(mAreaValue, 1, 0);
    grid->addWidget(mAmountValue, 1, 1);
    grid->addWidget(mDistanceValue, 2, 0);
    grid->addWidget(mTimeValue, 2, 1);
    grid->addWidget(mClearButton, 3, 0);
    grid->addWidget(mSavePdfButton, 3, 1);
    // Equal column stretch gives the two columns the same width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
}

CounterUnitWords DataJobs::unitWords() const
{
    return {tr("ha", "abbr. for hectare"), tr("1000 sq ft", "abbr. for 1000 square feet"),
            tr("ac", "abbr. for acre"),    tr("l", "abbr for liter"),
            tr("gal", "abbr for gallon"),  tr("kg", "abbr for kilogram"),
            tr("lb", "abbr for pound"),    tr("m", "abbr. for meter"),
            tr("ft", "abbr. for feet")};
}

void DataJobs::refreshValues()
{
    // The stored number is 0-based and shown 1-based: stored 0 reads "Job Number 1".
    const uint32_t job = datastoreGetUint16(DS_ACTIVE_JOB_NUMBER);
    mJobButton->setText(tr("Job Number %1", "button. %1 is the current job number").arg(job + 1U));
    // An unstarted or unreadable job shows an empty start time.
    mStartValue->setText(CounterTexts::storedJobStartText(job));
    const CounterUnitWords words = unitWords();
    // Uses the same formatting as the campaign page, but with the job's own items and quantities.
    showCounters(mAreaValue, mAmountValue, mTimeValue,
                 {words, tr("%L1 %2", "Area, %1 is the value and %2 is the unit"),
                  tr("%L1 %2", "Volume, %1 is the value and %2 is the unit"),
                  tr("%1h %2m", "Working Time, %1 is hours and %2 is the minutes")},
                 {DS_JOB_AREA, DS_JOB_VOLUME, DS_JOB_TIME, UQ_JOB_AREA, UQ_JOB_VOLUME, UQ_JOB_MASS});
    // Distance is shown in whole meters or feet according to the unit system.
    mDistanceValue->setText(
        CounterTexts::valueText(tr("%L1 %2", "Distance, %1 is the value and %2 is the unit"),
                                CounterTexts::quantityValue(datastoreGetUint32(DS_JOB_DISTANCE), UQ_JOB_DISTANCE), 0,
                                CounterTexts::distanceUnit(words, unitGetSystem())));
}

void DataJobs::editJobNumber()
{
    KeypadSetting setting;
    // The keypad works 1-based, as the button shows, so 1 is added to the stored number.
    setting.value = static_cast<double>(datastoreGetUint16(DS_ACTIVE_JOB_NUMBER)) + 1.0;
    setting.minimum = 1.0;
    setting.maximum = kJobCount;
    setting.decimals = 0;
    setting.units = tr("Job Number", "keyboard header");
    setting.title = tr("Job Number", "keyboard header");
    // commitJobNumber receives the entered value.
    mKit->openKeypad(mKeypad, setting, this, &DataJobs::commitJobNumber);
}

void DataJobs::commitJobNumber(double value)
{
    // The keypad hands over only 1 to 10; the core makes the requested job
    // active on the request's change event, which every write posts.
    if (value != 0.0)
        datastoreSetUint16(DS_JOB_NUMBER_REQUEST, static_cast<uint16_t>(static_cast<uint32_t>(value) - 1U));
    // Re-reads the values at once; the timed updates keep showing whatever job the core makes
    // active.
    mKit->refreshValues();
}

void DataJobs::clearJobData()
{
    // A null query means no question was shown, and nothing is connected.
    CPopupQuery* query = CPopupQuery::askYesNo(tr("Are you sure, you want to clear counter data for the active job?"));
    if (query != nullptr)
        connect(query, &CPopupQuery::ResponseReceived, this, &DataJobs::ResponseYesNoClicked);
}

void DataJobs::saveJobData()
{
    // The event carries the active job's 0-based number, so the PDF covers the job shown.
    eventPost(EV_OWNER_PERIODIC, EV_SAVE_JOB_PDF, datastoreGetUint16(DS_ACTIVE_JOB_NUMBER));
}

void DataJobs::showHelp(int id)
{
    // Id 0 is the job-number help and id 1 the clear help; any other id opens empty help.
    if (id == 0)
        SettingPageKit::showHelp(tr("Job Number", "keyboard header"),
                                 tr("Select the active job number. Stored counter values are shown below. Press "
                                    "\"Clear\" to clear all counter values."));
    else if (id == 1)
        SettingPageKit::showHelp(
            tr("Clear Job Data", "definition header"),
            tr("Clear the accumulated counter data for the active job.", "Clear Job Data definition"));
    else
        SettingPageKit::showHelp(QString(), QString());
}

void DataJobs::ResponseYesNoClicked(CPopupQuery*, int code)
{
    // Only answer 1 (yes) posts the clear, which applies to the active job.
    if (code == 1)
        eventPost(EV_OWNER_PERIODIC, EV_CLEAR_JOB_COUNTERS, 0);
}

void DataJobs::JobDataSaved(bool ok)
{
    // ok tells a saved PDF from a failed save, and each case has its own popup.
    if (ok)
        SettingPageKit::showResult(tr("Job Data Saved", "definition header"),
                                   tr("The job data has been saved in pdf file.", "Job Data Saved definition"));
    else
        SettingPageKit::showResult(tr("Job Data Not Saved", "definition header"),
                                   tr("An error occurred while save the job data.", "Job Data Not Saved definition"));
}

}  // namespace ToolsViewWidgets
