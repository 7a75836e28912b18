/*
 * Drives the core's tank shape recording and mirrors it on the page. Each show sets calibration
 * page mode, posts the start event, resets the state to WaitingForMaster and opens the overview
 * help. The periodic timedUpdate refreshes both bars and moves to Running once the master switch
 * is on. While running, it waits for the core's active flag to drop, then reports the run as
 * complete or failed by its progress. Acknowledging that report calls calibrationDone to leave the
 * page; a program-caused hide stops an unfinished run, restores home page mode and clears the
 * master switch.
 */
#include "configmachinecaltanklevelsensorshape.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "cpopupmessage.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace ToolsViewWidgets {

namespace {

// A run whose final progress is 100 is reported complete, and one ending at 87 as failed; the
// progress bar runs over the same 0..100.
constexpr uint16_t kProgressDone = 100;

// A centred title whose minimum height fits one styled line plus 2 px; ensurePolished lets
// fontMetrics see the style sheet's font rather than the default one.
QLabel* titleLabel(QWidget* parent, const char* objectName)
{
    QLabel* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    // A line of the style sheet's font, whatever the layout has to spare.
    label->ensurePolished();
    label->setMinimumHeight(label->fontMetrics().height() + 2);
    return label;
}

}  // namespace

ConfigMachineCalTankLevelSensorShape::ConfigMachineCalTankLevelSensorShape(QWidget* parent) : CalPage(parent)
{
    nameCalibrationPage(this, "ConfigMachineCalTankLevelSensorShape");
    mKit = makeCalibrationKit(this, &ConfigMachineCalTankLevelSensorShape::buildInside,
                              &ConfigMachineCalTankLevelSensorShape::retranslate);
    mKit->onShow([this] {
        // Every show restarts the view at WaitingForMaster, while mComplete keeps its value until
        // calibrationDone clears it.
        SettingPageKit::setPageMode(PageMode::Calibration);
        updateBars();
        updateTankContentValue();
        eventPost(EV_OWNER_PERIODIC, EV_TANK_SHAPE_CAL_START, 0);
        setCalibrationState(WaitingForMaster);
        showHelp(OverviewHelp);
    });
}

void ConfigMachineCalTankLevelSensorShape::buildInside()
{
    showCalibrationBar(mKit);
    mKit->connectButtonBar(this, &ConfigMachineCalTankLevelSensorShape::handleButtonBarPressed);
    mKit->setPlace(Place::TankShape);

    // Row 0's button gets id ContentHelp, which showHelp passes on to mKit->rowHelp, showing the
    // definition given here.
    mContentButton =
        mKit->addRow(0, this, &ConfigMachineCalTankLevelSensorShape::showHelp,
                     {[] { return tr("Maximum Tank Level", "setting label"); },
                      [] {
                          SettingPageKit::showHelp(tr("Maximum Tank Level", "definition header"),
                                                   tr("Shows the tank content for the maximum level calibration.",
                                                      "Maximum Tank Level definition"));
                      }},
                     ":/images/tank_full.svg");
    mContentButton->setId(ContentHelp);
    mContentButton->setObjectName(QStringLiteral("m_contentHelpButton"));
    mContentLabel = CalibrationRows::addReading(mKit, 0, "m_tankContentValue");
    // Kept with the kit, so each refreshLiveValues recomputes it from UQ_TANK_MAX_CONTENT; %L1
    // groups the digits by locale.
    mKit->keepValue(mContentLabel, [this] {
        return SettingPageKit::quantityText(tr("%L1 %2", "%1 is the value, %2 is the units"), UQ_TANK_MAX_CONTENT,
                                            volumeUnitText(true));
    });
    // A transparent help-icon button spanning rows 1 and 2 over both grid columns; pressing it
    // shows the start help.
    mStartPrompt = new KestromPushButton(StartHelp, this);
    mStartPrompt->setObjectName(QStringLiteral("m_startPrompt"));
    mStartPrompt->setProperty("transparent", true);
    mStartPrompt->alignLeft();
    mStartPrompt->setSvgIcon(SettingPageKit::DefaultHelpIcon, GuiGeometry::iconSize50());
    mStartPrompt->setMinimumHeight(GuiGeometry::settingButtonSize().height());
    connect(mStartPrompt, &KestromPushButton::takeAction, this, &ConfigMachineCalTankLevelSensorShape::showHelp);
    mKit->rowGrid()->addWidget(mStartPrompt, 1, 0, 2, 2, Qt::AlignLeft);

    mSensorTitle = titleLabel(this, "m_sensorTitle");
    mSensorBar = SensorBarRow::create(this, 1024, "m_sensorBar");
    // The progress title and bar share this block, so one setVisible shows or hides both.
    mProgressBlock = new QWidget(this);
    mProgressBlock->setObjectName(QStringLiteral("m_progressBlock"));
    mProgressTitle = titleLabel(mProgressBlock, "m_progressTitle");
    mProgressBar = SensorBarRow::create(mProgressBlock, 100, "m_progressBar");
    QVBoxLayout* progress = new QVBoxLayout(mProgressBlock);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(GuiGeometry::spacing1());
    progress->addWidget(mProgressTitle);
    progress->addLayout(mProgressBar.layout);

    QVBoxLayout* column = mKit->column();
    // Stretch factors 2, 2, 2 and 10 share the spare height; the last takes 10 of 16 parts,
    // holding the bars toward the top.
    column->insertStretch(1, 2);
    column->addStretch(2);
    column->addWidget(mSensorTitle);
    column->addLayout(mSensorBar.layout);
    column->addStretch(2);
    column->addWidget(mProgressBlock);
    column->addStretch(10);

    // Keeping showState with the values lets each refreshLiveValues, and so each
    // setCalibrationState, reapply the widgets' visibility.
    mKit->keepValues([this] { showState(); });
    mKit->retranslate();
}

QString ConfigMachineCalTankLevelSensorShape::volumeUnitText(bool shortForm) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Volume,
                           shortForm ? UnitWords::Form::Short : UnitWords::Form::Long);
}

void ConfigMachineCalTankLevelSensorShape::retranslate()
{
    mSensorBar.low->setText(tr("Low", "graph label"));
    mSensorBar.high->setText(tr("High", "graph label"));
    mProgressBar.low->setText(QStringLiteral("0%"));
    mProgressBar.high->setText(QStringLiteral("100%"));
    mSensorTitle->setText(tr("Tank Level Sensor", "graph top label"));
    mProgressTitle->setText(tr("Calibration Progress", "graph top label"));
    mStartPrompt->setText(tr("Flip Master Switch to\nstart calibration.", "extended setting label"));
    updateBars();
}

void ConfigMachineCalTankLevelSensorShape::setProgressVisible(bool visible)
{
    mProgressBlock->setVisible(visible);
}

void ConfigMachineCalTankLevelSensorShape::setCalibrationState(int state)
{
    // mRunning mirrors the Running state for timedUpdate and hideEvent.
    mState = state;
    mRunning = state == Running;
    refreshLiveValues(mKit);
}

void ConfigMachineCalTankLevelSensorShape::showState()
{
    // What each state shows: the start prompt, the content row, the progress.
    struct StateView {
        int state;
        bool prompt;
        bool content;
        bool progress;
    };
    // Running shows only the progress block; Complete hides all three.
    static constexpr StateView kViews[] = {
        {WaitingForMaster, true, true, false},
        {StartedAgain, false, true, false},
        {Running, false, false, true},
        {Complete, false, false, false},
    };
    const auto view = std::find_if(std::begin(kViews), std::end(kViews),
                                   [this](const StateView& candidate) { return candidate.state == mState; });
    if (view == std::end(kViews))
        return;
    mStartPrompt->setVisible(view->prompt);
    mContentButton->setVisible(view->content);
    mContentLabel->setVisible(view->content);
    setProgressVisible(view->progress);
}

void ConfigMachineCalTankLevelSensorShape::updateBars()
{
    // QProgressBar ignores values outside its range, so a reading above 1024 or a progress above
    // 100 leaves its bar unchanged.
    mSensorBar.bar->setValue(datastoreGetUint16(DS_LIVE_TANK_SENSOR));
    mProgressBar.bar->setValue(datastoreGetUint16(DS_TANK_CAL_PROGRESS));
}

void ConfigMachineCalTankLevelSensorShape::updateTankContentValue()
{
    refreshLiveValues(mKit);
}

void ConfigMachineCalTankLevelSensorShape::timedUpdate()
{
    updateBars();
    updateTankContentValue();
    // Each running tick returns until the core clears DS_TANK_SHAPE_CAL_ACTIVE; the tick after
    // that reports just once, because Complete ends mRunning.
    if (mRunning) {
        if (datastoreGetBool(DS_TANK_SHAPE_CAL_ACTIVE) != 0)
            return;
        setCalibrationState(Complete);
        mComplete = true;
        // The core also ends a run it gives up (its time limit, a stop): only a
        // run that went all the way is complete.
        showHelp(datastoreGetUint16(DS_TANK_CAL_PROGRESS) >= kProgressDone ? CompleteHelp : FailedHelp);
        return;
    }
    // Outside a run, the master switch moves the page to Running; mComplete blocks a second run
    // until the report is acknowledged.
    if (mComplete || datastoreGetBool(DS_MASTER_SWITCH) == 0)
        return;
    calibrationOpenValve();
}

void ConfigMachineCalTankLevelSensorShape::calibrationStart()
{
    eventPost(EV_OWNER_PERIODIC, EV_TANK_SHAPE_CAL_START, 0);
    // StartedAgain hides the prompt but keeps the content row; the master switch still leads on to
    // Running.
    setCalibrationState(StartedAgain);
    showHelp(StartHelp);
}

void ConfigMachineCalTankLevelSensorShape::calibrationOpenValve()
{
    setCalibrationState(Running);
}

void ConfigMachineCalTankLevelSensorShape::calibrationAbort()
{ }

void ConfigMachineCalTankLevelSensorShape::calibrationDone()
{
    // Clearing mComplete lets a later master switch start a new run.
    emit goBack();
    mComplete = false;
}

void ConfigMachineCalTankLevelSensorShape::showHelp(int id)
{
    // Only the complete and failed reports keep their popup, so only acknowledging one of them
    // calls calibrationDone and leaves the page.
    CPopupMessage* popup = nullptr;
    switch (id) {
    case OverviewHelp:
        SettingPageKit::showHelp(
            tr("Calibration Process Overview", "definition header"),
            tr("Before starting the calibration process, fill the tank to its maximum level with water. When ready, "
               "activate the Master Switch to open the master valve and start Tank Shape calibration. Spray the tank "
               "empty with a constant flow rate.",
               "Calibration Process Overview definition"));
        break;
    case StartHelp:
        SettingPageKit::showHelp(
            tr("Automatic Calibration", "definition header"),
            tr("With the fill the tank to its maximum level with water, activate the Master Switch to open the "
               "master valve and start the calibration. Spray the tank empty with a constant flow rate.",
               "Automatic Calibration definition"));
        break;
    case CompleteHelp:
        popup = SettingPageKit::showHelp(
            tr("Calibration Complete", "Calibration Complete header"),
            tr("The calibration process is now complete.", "Complete Calibration definition") +
                tr(" Turn Master Switch off.", "Extra text to Complete Calibration definition"));
        break;
    case FailedHelp:
        popup = SettingPageKit::showHelp(
            tr("Calibration Failed", "Calibration Failed header"),
            tr("The calibration process ended before the tank was empty. No new tank shape was recorded.",
               "Failed Calibration definition") +
                tr(" Turn Master Switch off.", "Extra text to Complete Calibration definition"));
        break;
    default:
        mKit->rowHelp(id);
        break;
    }
    if (popup != nullptr)
        connect(popup, &CPopupMessage::popupAcknowledge, this, &ConfigMachineCalTankLevelSensorShape::calibrationDone);
}

void ConfigMachineCalTankLevelSensorShape::handleButtonBarPressed(int id)
{
    // Home leaves this page first, then asks for the home view; other ids are ignored.
    if (id == ToolsViewButtonBar::Home) {
        emit goBack();
        emit ShowHomeView(ToolsViewButtonBar::Home);
    } else if (id == ToolsViewButtonBar::Back) {
        emit goBack();
    }
}

void ConfigMachineCalTankLevelSensorShape::hideEvent(QHideEvent* event)
{
    WidgetTimedFocusUpdateQt::hideEvent(event);
    if (!SettingPageKit::programCaused(event))
        return;
    // The start was posted on show, so leaving while waiting or running posts the stop; a Complete
    // run is not stopped.
    if (mRunning || mState == WaitingForMaster)
        eventPost(EV_OWNER_PERIODIC, EV_TANK_SHAPE_CAL_STOP, 0);
    SettingPageKit::setPageMode(PageMode::Home);
    // Writes the master switch off whether or not a run took place.
    datastoreSetBool(DS_MASTER_SWITCH, 0);
}

}  // namespace ToolsViewWidgets
