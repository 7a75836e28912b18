/*
 * Builds the diagnostics menu as a PageMenu. Its stack holds three input-test pages, two
 * output-test pages, the Sectrix test and the alarm-log and pressure-log viewers, and its top page
 * is only put together at its first show. Only the first page of the input and of the output chain
 * gets a top-page button; the pages after them are grouped into chains and reached through
 * showNextPage. Two save buttons post export events to the periodic owner. A pending flag for each
 * export decides whether the core's answer is shown as a popup here.
 */
#include "configdiagnostics.h"

#include "configdiagnosticstestabsc.h"
#include "configdiagnosticstestinputs.h"
#include "configdiagnosticstestinputs2.h"
#include "configdiagnosticstestinputs3.h"
#include "configdiagnosticstestoutputs.h"
#include "configdiagnosticstestoutputs2.h"
#include "datalogalarms.h"
#include "datalogpressure.h"
#include "diagnosticsresources.h"
#include "eventids.h"
#include "eventqueue.h"
#include "eventsignals.h"
#include "iconbutton.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace ToolsViewWidgets {

ConfigDiagnostics::ConfigDiagnostics(QWidget* parent) : QWidget(parent)
{
    // The resources are registered before any page loads a picture.
    diagnosticsScreensInitResources();
    setObjectName(QStringLiteral("ConfigDiagnostics"));
    setContentsMargins(0, 0, 0, 0);

    // The lambda is run at the top page's first show, so its buttons and texts do not exist before
    // that.
    mMenu = new PageMenu<ConfigDiagnostics>(this, "diagnosticsTopPage", [this] { buildTopPage(); });

    mInputs = new ConfigDiagnosticsTestInputs(this);
    mInputs2 = new ConfigDiagnosticsTestInputs2(this);
    mInputs3 = new ConfigDiagnosticsTestInputs3(this);
    mOutputs = new ConfigDiagnosticsTestOutputs(this);
    mOutputs2 = new ConfigDiagnosticsTestOutputs2(this);
    mSectrix = new ConfigDiagnosticsTestAbsc(this);
    mAlarmLog = new DataLogAlarms(this);
    mPressureLog = new DataLogPressure(this);
    // Only the indexes that get a top-page button are kept; the second and third input pages and
    // the second output page are added without one.
    mInputsIndex = mMenu->addPage(mInputs);
    mMenu->addPage(mInputs2);
    mMenu->addPage(mInputs3);
    mOutputsIndex = mMenu->addPage(mOutputs);
    mMenu->addPage(mOutputs2);
    mSectrixIndex = mMenu->addPage(mSectrix);
    mAlarmLogIndex = mMenu->addPage(mAlarmLog);
    mPressureLogIndex = mMenu->addPage(mPressureLog);
    // The input pages form one chain and the output pages another.
    mMenu->addChain(mInputs, mInputs2, mInputs3);
    mMenu->addChain(mOutputs, mOutputs2);

    // A save's result pops up wherever the operator is by then.
    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventLogDataExported, this,
            &ConfigDiagnostics::logDataSaved);
    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventPressureLogExported, this,
            &ConfigDiagnostics::pressLogDataSaved);
}

void ConfigDiagnostics::buildTopPage()
{
    mKit = mMenu->kit();
    // The bar shows its first and third buttons, the same set as the log viewers.
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setPlace(Place::Diagnostics);
    mKit->retranslateWith(this, &ConfigDiagnostics::retranslate);

    mTestInputsButton = mMenu->addButton(mInputsIndex, "m_testInputsButton");
    mTestOutputsButton = mMenu->addButton(mOutputsIndex, "m_testOutputsButton");
    mTestSectrixButton = mMenu->addButton(mSectrixIndex, "m_testSectrixButton");
    mPressureLogButton = mMenu->addButton(mPressureLogIndex, "m_pressureLogButton");
    mAlarmLogButton = mMenu->addButton(mAlarmLogIndex, "m_alarmLogButton");

    QWidget* top = mMenu->topPage();
    // The pressure-log save shows the PDF picture and the alarm-log save the log picture; both are
    // handed to the kit as USB buttons.
    mSavePressureLogButton = makeIconButton(top, "m_savePressureLogButton", ":/images/save_pdf.svg");
    mSaveAlarmLogButton = makeIconButton(top, "m_saveAlarmLogButton", ":/images/save_log.svg");
    mKit->addUsbButton(mSavePressureLogButton);
    mKit->addUsbButton(mSaveAlarmLogButton);
    connect(mSaveAlarmLogButton, &KestromPushButton::takeAction, this, &ConfigDiagnostics::saveLogData);
    connect(mSavePressureLogButton, &KestromPushButton::takeAction, this, &ConfigDiagnostics::savePressLogData);

    // The grid has four rows: two buttons in each of the first three and the alarm-log save alone
    // in the last, under the left column.
    QGridLayout* grid = mKit->rowGrid();
    grid->addWidget(mTestInputsButton, 0, 0);
    grid->addWidget(mTestOutputsButton, 0, 1);
    grid->addWidget(mTestSectrixButton, 1, 0);
    grid->addWidget(mPressureLogButton, 1, 1);
    grid->addWidget(mAlarmLogButton, 2, 0);
    grid->addWidget(mSavePressureLogButton, 2, 1);
    grid->addWidget(mSaveAlarmLogButton, 3, 0);
    // Equal stretch keeps the two columns the same width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(8);
    // Puts the texts on the five buttons that have just been made; the two save buttons show
    // pictures and get no text.
    retranslate();
}

ConfigDiagnostics::~ConfigDiagnostics() = default;

void ConfigDiagnostics::retranslate()
{
    // Only called after buildTopPage has made the buttons, since the kit gets this slot only
    // inside buildTopPage.
    mTestInputsButton->setText(tr("Test Inputs", "button"));
    mTestOutputsButton->setText(tr("Test Outputs", "button"));
    mTestSectrixButton->setText(tr("Test Sectrix", "button"));
    mPressureLogButton->setText(tr("Pressure Log", "button"));
    mAlarmLogButton->setText(tr("Alarm Log", "button"));
}

QStackedWidget* ConfigDiagnostics::pageStack() const
{
    return mMenu->stack();
}

void ConfigDiagnostics::showTopPage()
{
    mMenu->showTopPage();
}

void ConfigDiagnostics::showNextPage()
{
    mMenu->showNextPage();
}

void ConfigDiagnostics::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ConfigDiagnostics::saveLogData()
{
    // The flag is set before posting, so the answer is recognised whenever it arrives.
    mAlarmLogSavePending = true;
    eventPost(EV_OWNER_PERIODIC, EV_EXPORT_ALARM_LOG, 0);
}

void ConfigDiagnostics::logDataSaved(bool ok)
{
    // A save started elsewhere is not this menu's to report.
    if (!mAlarmLogSavePending)
        return;
    // The answer's ok value picks the success or the failure popup.
    if (ok)
        SettingPageKit::showResult(tr("Log Data Saved", "definition header"),
                                   tr("The log data has been saved on the USB drive.", "Log data Saved definition"));
    else
        SettingPageKit::showResult(tr("Log Data Not Saved", "definition header"),
                                   tr("An error occurred while saving the log data.", "Log Data Not Saved definition"));
    // Clearing the flag means that one press gives at most one popup: after two presses the first
    // answer shows and clears the flag, and the second answer is dropped by the check above.
    mAlarmLogSavePending = false;
}

void ConfigDiagnostics::savePressLogData()
{
    // Works like the alarm-log save, with its own flag, so answers for the two exports do not mix.
    mPressureLogSavePending = true;
    eventPost(EV_OWNER_PERIODIC, EV_EXPORT_PRESSURE_LOG, 0);
}

void ConfigDiagnostics::pressLogDataSaved(bool ok)
{
    // An answer that no press from this menu is waiting for shows nothing.
    if (!mPressureLogSavePending)
        return;
    if (ok)
        SettingPageKit::showResult(
            tr("Pressure Log Data Saved", "definition header"),
            tr("The pressure log data has been saved on the USB drive.", "Log data Saved definition"));
    else
        SettingPageKit::showResult(
            tr("Pressure Log Data Not Saved", "definition header"),
            tr("An error occurred while saving the pressure log data.", "Log Data Not Saved definition"));
    // Cleared after the popup, so a later answer that was not asked for here stays silent.
    mPressureLogSavePending = false;
}

}  // namespace ToolsViewWidgets
