/*
 * Runs the fill flow meter's calibration page. The page edits the calibration number directly, and
 * also runs an automatic calibration as a small state machine over Step. Calibrate arms the core
 * and moves to Armed. The start/stop icon goes to Counting and opens the valve, then to
 * VolumeEntry and closes it. After a volume is committed, Done hands the run to
 * finishFlowCalibration and returns to Idle. Every state method only changes fields and then calls
 * refreshValues; showStep, handed to the kit, turns those fields into visible rows, buttons, help
 * id and icon. Back and Home reset the core unless the last run finished.
 */
#include "configmachinecalfillflowsensor.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "eventids.h"
#include "flowcalibration.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Ids that startCalibration passes to armFlowCalibration to arm the fill-flow run.
constexpr uint16_t kFillFlowMeter = 1;
constexpr uint16_t kFillFlowProcedure = 2;

// Grid rows of the page; CountRow is shared, holding the calibration number when idle and the live
// pulse count during a run, as chosen by showCountRows.
enum Row { CountRow = 0, VolumeRow = 1, AutomaticRow = 2 };

}  // namespace

// Each editable row gets its own keypad, made before the kit. The kit is given buildInside and
// retranslate. On every show, showIdle puts the run back to Idle, so a page shown again starts at
// Calibrate.
ConfigMachineCalFillFlowSensor::ConfigMachineCalFillFlowSensor(QWidget* parent) : CalPairPage(parent)
{
    nameCalibrationPage(this, "ConfigMachineCalFillFlowSensor");
    mNumberKeypad = SettingPageKit::addKeypad(this);
    mVolumeKeypad = SettingPageKit::addKeypad(this);
    mKit = makeCalibrationKit(this, &ConfigMachineCalFillFlowSensor::buildInside,
                              &ConfigMachineCalFillFlowSensor::retranslate);
    mKit->onShow([this] { showIdle(); });
}

void ConfigMachineCalFillFlowSensor::buildInside()
{
    showCalibrationBar(mKit);
    // Back and Home go through this page's handleButtonBarPressed, which may reset the core before
    // leaving.
    mKit->connectButtonBar(this, &ConfigMachineCalFillFlowSensor::handleButtonBarPressed);
    mKit->setPlace(Place::FillFlowSensor);

    // The help text prints the range from the quantity's display minimum and maximum, each with
    // the quantity's own decimals.
    mNumberLabel = mKit->addRow(
        CountRow, this, &ConfigMachineCalFillFlowSensor::showHelp,
        {[] { return tr("Calibration Number", "settings label"); },
         [this] {
             SettingPageKit::showHelp(
                 tr("Calibration Number", "definition header"),
                 tr("Enter the amount of pulses counted while running 1 %1 of water through the flow sensor. Use "
                    "Automatic Calibration to calculate the pulses automatically. Range is %L2 through %L3 pulses.",
                    "Calibration Number definition. %1 is the water units. %L2 & %L3 are the range values.")
                     .arg(volumeUnit(true))
                     .arg(PageValues::itemDisplayMinimum(UQ_FILL_FLOW_CAL_NUMBER), 0, 'f',
                          PageValues::decimals(UQ_FILL_FLOW_CAL_NUMBER))
                     .arg(PageValues::itemDisplayMaximum(UQ_FILL_FLOW_CAL_NUMBER), 0, 'f',
                          PageValues::decimals(UQ_FILL_FLOW_CAL_NUMBER)));
         }});
    mNumberLabel->setId(NumberHelp);
    mNumberValue = mKit->addRowValue(
        CountRow, "m_calibNumberValue", this, &ConfigMachineCalFillFlowSensor::editCalibValue,
        [this] { return SettingPageKit::quantityText(valueFormat(), UQ_FILL_FLOW_CAL_NUMBER, pulseUnit()); });
    // The pulse count takes the number row's cells while counting.
    mPulseLabel = mKit->addRow(CountRow, this, &ConfigMachineCalFillFlowSensor::showHelp,
                               {[] { return tr("Pulse Count", "settings label"); },
                                [] {
                                    SettingPageKit::showHelp(tr("Pulse Count", "definition header"),
                                                             tr("Shows the number of pulses during calibration. "
                                                                "Minimum of 10 pulses needed to do a calibration.",
                                                                "Pulse Count definition"));
                                }});
    mPulseLabel->setId(PulseCountHelp);
    // The pulse-count reading sits in the same row as the number value; keepValue ties its text to
    // calibrationPulses.
    mPulseValue = CalibrationRows::addReading(mKit, CountRow, "m_lblPulseCount");
    mKit->keepValue(mPulseValue, [] {
        return tr("%1 p", "%1 is the value. \"p\" is the abbr. for pulses")
            .arg(static_cast<qulonglong>(calibrationPulses()));
    });

    mVolumeLabel = mKit->addRow(
        VolumeRow, this, &ConfigMachineCalFillFlowSensor::showHelp,
        {[] { return tr("Collected Volume", "settings label"); },
         [this] {
             SettingPageKit::showQuantityHelp(
                 tr("Collected Volume", "definition header"),
                 tr("Enter the collected volume. Press \"Done\" when complete. To cancel the calibration, press "
                    "Return Arrow or Home button. Range is %L1 through %L2 %3."),
                 UQ_COLLECTED_VOLUME, volumeUnit(true));
         }});
    mVolumeLabel->setId(VolumeHelp);
    // Shows mShownVolume, the volume last committed on this page, not a stored item; Done clears
    // it back to 0.
    mVolumeValue = mKit->addRowValue(
        VolumeRow, "m_collectedVolumeValue", this, &ConfigMachineCalFillFlowSensor::editCalibVolumeValue, [this] {
            return SettingPageKit::valueText(valueFormat(), mShownVolume, PageValues::decimals(UQ_COLLECTED_VOLUME),
                                             volumeUnit(false));
        });

    // The label's help follows the step (showHelp); the kit keeps its text.
    mAutoLabel = mKit->addRow(AutomaticRow, this, &ConfigMachineCalFillFlowSensor::showHelp,
                              {[] { return tr("Automatic Calibration", "settings label"); }, nullptr});
    // Calibrate, start/stop and Done all sit in AutomaticRow, and showStep leaves visible only the
    // buttons of the current step. Calibrate arms the run, while the start/stop icon and Done both
    // call masterValveActivate, which advances by the current step.
    mCalibrateButton = CalibrationRows::addButton(mKit, AutomaticRow, "m_calibrateButton", ArmedHelp);
    connect(mCalibrateButton, &KestromPushButton::takeAction, this, &ConfigMachineCalFillFlowSensor::startCalibration);
    mStartStopButton = SettingPageKit::makeMenuButton(0, this, "m_startStopButton");
    mKit->addRowWidget(AutomaticRow, mStartStopButton);
    connect(mStartStopButton, &KestromPushButton::takeAction, this,
            &ConfigMachineCalFillFlowSensor::masterValveActivate);
    mDoneButton = CalibrationRows::addButton(mKit, AutomaticRow, "m_doneButton");
    connect(mDoneButton, &KestromPushButton::takeAction, this, &ConfigMachineCalFillFlowSensor::masterValveActivate);
    mKit->column()->addStretch(10);

    // showStep is handed to the kit through keepValues, so the state methods below need only
    // change fields and call refreshValues for the view to follow the step.
    mKit->keepValues([this] { showStep(); });
    mKit->retranslate();
}

ConfigMachineCalFillFlowSensor::~ConfigMachineCalFillFlowSensor() = default;

QString ConfigMachineCalFillFlowSensor::pulseUnit() const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::PulsesPerVolume);
}

QString ConfigMachineCalFillFlowSensor::volumeUnit(bool longName) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Volume,
                           longName ? UnitWords::Form::Long : UnitWords::Form::Short);
}

QString ConfigMachineCalFillFlowSensor::minimumVolumeText() const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::CalibrationVolume, UnitWords::Form::Long);
}

QString ConfigMachineCalFillFlowSensor::valueFormat() const
{
    return tr("%L1 %2", "%L1 is the value. %2 is the units.");
}

void ConfigMachineCalFillFlowSensor::retranslate()
{
    mCalibrateButton->setText(tr("Calibrate", "button"));
    mDoneButton->setText(tr("Done", "button"));
}

void ConfigMachineCalFillFlowSensor::showCountRows(bool counting, bool volume)
{
    mNumberLabel->setVisible(!counting);
    mNumberValue->setVisible(!counting);
    mPulseLabel->setVisible(counting);
    mPulseValue->setVisible(counting);
    mVolumeLabel->setVisible(volume);
    mVolumeValue->setVisible(volume);
}

void ConfigMachineCalFillFlowSensor::showStep()
{
    // Counting and VolumeEntry both replace the number with the pulse count. Only VolumeEntry adds
    // the volume row and Done, and Done stays disabled until a volume has been committed.
    const bool counting = mStep == Step::Counting || mStep == Step::VolumeEntry;
    const bool volume = mStep == Step::VolumeEntry;
    mCalibrateButton->setVisible(mStep == Step::Idle);
    mStartStopButton->setVisible(mStep == Step::Armed || mStep == Step::Counting);
    mDoneButton->setVisible(volume);
    mDoneButton->setEnabled(mVolumeEntered);
    // Indexed by the Step value, so its order must follow the enum: Idle gives AutomaticHelp,
    // Armed ArmedHelp, Counting CountingHelp, VolumeEntry VolumeEntryHelp.
    static constexpr int kStepHelp[] = {AutomaticHelp, ArmedHelp, CountingHelp, VolumeEntryHelp};
    mAutoLabel->setId(kStepHelp[static_cast<int>(mStep)]);
    showCountRows(counting, volume);
    // Drawn again only when the valve changed, not on every refresh.
    if (mIconShowsOpen == mValveOpen)
        return;
    // mIconShowsOpen starts empty, so the first call never equals mValveOpen and always draws. An
    // open valve shows section_off, a closed one section_on.
    mIconShowsOpen = mValveOpen;
    mStartStopButton->setSvgIcon(mValveOpen ? ":/images/section_off.svg" : ":/images/section_on.svg",
                                 GuiGeometry::homeViewIconSize());
}

// Resets only the page's fields; switchCalibrationValve is not called here, and mShownVolume keeps
// its value.
void ConfigMachineCalFillFlowSensor::showIdle()
{
    mStep = Step::Idle;
    mCompleted = false;
    mVolumeEntered = false;
    mValveOpen = false;
    refreshLiveValues(mKit);
}

void ConfigMachineCalFillFlowSensor::timedUpdate()
{
    mKit->refreshValues();
}

void ConfigMachineCalFillFlowSensor::editCalibValue()
{
    // Range and value come from KeypadSetting::forQuantity for the number's quantity; only the
    // title, with the pulse unit, is set here.
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_FILL_FLOW_CAL_NUMBER, pulseUnit());
    setting.title = tr("Calibration Number (%1)", "keyboard header. %1 is the units.").arg(pulseUnit());
    mKit->openKeypad(mNumberKeypad, setting, this, &ConfigMachineCalFillFlowSensor::commitCalibValue);
}

void ConfigMachineCalFillFlowSensor::commitCalibValue(double value)
{
    // The entered display value becomes an integer at the quantity's own scale before the unit
    // layer stores it; the refresh then shows the stored value.
    unitSetItemFromDisplay(UQ_FILL_FLOW_CAL_NUMBER,
                           PageValues::displayInteger(value, unitGetScale(UQ_FILL_FLOW_CAL_NUMBER)));
    mKit->refreshValues();
}

void ConfigMachineCalFillFlowSensor::editCalibVolumeValue()
{
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_COLLECTED_VOLUME, volumeUnit(true));
    // The keypad opens at 0, not at the earlier entry, so each run's volume is typed afresh.
    setting.value = 0.0;
    setting.title = tr("Collected Volume (%1)", "keyboard header. %1 is the units.").arg(volumeUnit(true));
    mKit->openKeypad(mVolumeKeypad, setting, this, &ConfigMachineCalFillFlowSensor::commitCalibVolumeValue);
}

void ConfigMachineCalFillFlowSensor::commitCalibVolumeValue(double value)
{
    // mShownVolume only feeds the volume row's text, and setCollectedVolume hands the value to the
    // core. mVolumeEntered unlocks Done. A second entry before Done replaces the first.
    mShownVolume = value;
    setCollectedVolume(value);
    mVolumeEntered = true;
    mKit->refreshValues();
}

void ConfigMachineCalFillFlowSensor::startCalibration()
{
    showHelp(ArmedHelp);
    armFlowCalibration(kFillFlowMeter, kFillFlowProcedure);
    // A new run is not the earlier completed one: leaving it must reset the core.
    mCompleted = false;
    mStep = Step::Armed;
    mKit->refreshValues();
}

void ConfigMachineCalFillFlowSensor::masterValveActivate()
{
    // Idle or Armed moves to Counting and opens the valve. Counting moves to VolumeEntry and
    // closes it. VolumeEntry (Done) finishes and returns to Idle. The step advances even when
    // switchCalibrationValve fails; only mValveOpen, and with it the icon, follows the call's
    // result.
    if (mStep == Step::Idle || mStep == Step::Armed) {
        mStep = Step::Counting;
        if (switchCalibrationValve(true))
            mValveOpen = true;
    } else if (mStep == Step::Counting) {
        mStep = Step::VolumeEntry;
        if (switchCalibrationValve(false))
            mValveOpen = false;
    } else {
        // mCompleted is set only when the core accepts the finish, so after a failed finish, Back
        // or Home still resets the core.
        if (finishFlowCalibration())
            mCompleted = true;
        mStep = Step::Idle;
        mShownVolume = 0.0;
        mVolumeEntered = false;
    }
    mKit->refreshValues();
}

void ConfigMachineCalFillFlowSensor::abortCalibration()
{
    resetFlowCalibration();
}

void ConfigMachineCalFillFlowSensor::showHelp(int id)
{
    // The Automatic row has no help of its own, so the step ids print their text here.
    // VolumeEntryHelp reuses the volume row's help, and any other id goes to the kit's row help
    // registered in buildInside.
    switch (id) {
    case AutomaticHelp:
        SettingPageKit::showHelp(
            tr("Automatic Calibration", "definition header"),
            tr("If the number of pulses is not known or to make sure the value is correct, automatic calibration "
               "establishes the calibration. \nPress \"Calibrate\" to start an automatic calibration of the sensor. "
               "Follow the series of instructions displayed.",
               "Automatic Calibration definition"));
        break;
    case ArmedHelp:
        SettingPageKit::showHelp(
            tr("Automatic Calibration", "definition header"),
            tr("Prepare to collect the 'medium' via the Fill Flow Sensor (minimum %1). Press the Start Spraying icon "
               "to "
               "begin calibration.",
               "Automatic Calibration sequence step 1: Start Calibration. %1 is the minimum volume with unit string.")
                .arg(minimumVolumeText()));
        break;
    case CountingHelp:
        SettingPageKit::showHelp(tr("Automatic Calibration", "definition header"),
                                 tr("When desired amount has been collected, press the Stop Spraying icon.",
                                    "Automatic Calibration sequence step 2: Stop Calibration."));
        break;
    case VolumeEntryHelp:
        mKit->rowHelp(VolumeHelp);
        break;
    default:
        mKit->rowHelp(id);
        break;
    }
}

void ConfigMachineCalFillFlowSensor::handleButtonBarPressed(int id)
{
    // Bar ids other than Back and Home are ignored. Leaving without a completed run sends
    // EV_CAL_RESET and sets the page mode to Home before navigating. This also happens from Idle,
    // because mCompleted starts false and showIdle clears it.
    if (id != ToolsViewButtonBar::Back && id != ToolsViewButtonBar::Home)
        return;
    // Reset at once, not queued: the fill valve closes before the page goes.
    if (!mCompleted) {
        processEvent(EV_CAL_RESET, 0);
        SettingPageKit::setPageMode(PageMode::Home);
    }
    SettingPageKit::navigate(this, id);
}

}  // namespace ToolsViewWidgets
