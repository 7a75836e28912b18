/*
 * Runs the counting part of the automatic flow calibration that the pair's first page armed. The
 * page shows the live pulse count, follows the master switch, and takes the collected volume.
 * timedUpdate polls the master switch, and each change drives the calibration valve and the
 * indicator. Switching it off opens the volume entry. Committing a volume finishes the run, while
 * Cancel, Back or Home resets it, and both paths emit nextPage.
 */
#include "configmachinecalflowsensor2.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "flowcalibration.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

enum Row { PulseRow = 0, VolumeRow = 1 };

// The datastore flag as a plain bool.
bool masterSwitchOn()
{
    return datastoreGetBool(DS_MASTER_SWITCH) != 0;
}

}  // namespace

ConfigMachineCalFlowSensor2::ConfigMachineCalFlowSensor2(QWidget* parent) : CalPairPage(parent)
{
    nameCalibrationPage(this, "ConfigMachineCalFlowSensor2");
    mKeypad = SettingPageKit::addKeypad(this);
    mKit =
        makeCalibrationKit(this, &ConfigMachineCalFlowSensor2::buildInside, &ConfigMachineCalFlowSensor2::retranslate);
}

void ConfigMachineCalFlowSensor2::buildInside()
{
    showCalibrationBar(mKit);
    // Every bar press goes through handleButtonBarPressed, which cancels the run.
    mKit->connectButtonBar(this, &ConfigMachineCalFlowSensor2::handleButtonBarPressed);
    mKit->setPlace(Place::FlowSensor);

    mKit->addRow(PulseRow, this, &ConfigMachineCalFlowSensor2::showHelp,
                 {[] { return tr("Pulse Count", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Pulse Count", "definition header"),
                                               tr("Shows the number of pulses during calibration. Minimum of 10 "
                                                  "pulses needed to do a calibration.",
                                                  "Pulse Count definition"));
                  }});
    // Live pulse count from the core, refreshed with the kit's values.
    mKit->keepValue(CalibrationRows::addReading(mKit, PulseRow, "m_lblPulseCount"), [] {
        return tr("%L1 p", "abbr for pulse, %L1 is the value").arg(static_cast<qulonglong>(calibrationPulses()));
    });

    mKit->addRow(
        VolumeRow, this, &ConfigMachineCalFlowSensor2::showHelp,
        {[] { return tr("Collected Volume", "setting label"); },
         [this] {
             SettingPageKit::showQuantityHelp(
                 tr("Collected Volume", "definition header"),
                 tr("Enter the volume passed through the flow sensor during the calibration. Once encoded - a new "
                    "flow sensor calibration value is calculated. Range is %L1 through %L2 %3.",
                    "Collected Volume definition. %L1 & %L2 are the range values. %3 is the units."),
                 UQ_COLLECTED_VOLUME, volumeUnit(true));
         }});
    // The entry goes to the core; the button keeps asking for a new one.
    mVolumeValue = mKit->addRowValue(
        VolumeRow, "m_collectedVolumeValue", this, &ConfigMachineCalFlowSensor2::editCalibVolumeValue,
        [this] { return tr("%L1 %2", "%L1 is the value. %2 is the units.").arg(0).arg(volumeUnit(false)); });

    // A transparent icon button that shows the master state beside Cancel; it has no action of its
    // own.
    mMasterIndicator = new KestromPushButton(this);
    mMasterIndicator->setObjectName(QStringLiteral("m_masterIndicator"));
    mMasterIndicator->setProperty("transparent", true);
    mMasterIndicator->setMinimumSize(GuiGeometry::menuButtonSize());
    mCancelButton = SettingPageKit::makeMenuButton(0, this, "m_cancelButton");
    connect(mCancelButton, &KestromPushButton::takeAction, this, &ConfigMachineCalFlowSensor2::calibrationCancel);
    QHBoxLayout* controls = new QHBoxLayout;
    controls->addStretch(5);
    controls->addWidget(mMasterIndicator);
    controls->addWidget(mCancelButton);
    controls->addStretch(5);
    mKit->column()->addStretch(2);
    mKit->column()->addLayout(controls);
    mKit->column()->addStretch(10);

    // Volume entry is enabled only while mVolumeOpen is set: after the master switch was turned
    // off, and before a volume is committed or the run cancelled.
    mKit->keepValues([this] {
        mVolumeValue->setEnabled(mVolumeOpen);
        showMasterIndicator();
    });
    mKit->retranslate();
}

ConfigMachineCalFlowSensor2::~ConfigMachineCalFlowSensor2() = default;

QString ConfigMachineCalFlowSensor2::volumeUnit(bool longName) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Volume,
                           longName ? UnitWords::Form::Long : UnitWords::Form::Short);
}

void ConfigMachineCalFlowSensor2::retranslate()
{
    mCancelButton->setText(tr("Cancel", "button"));
}

void ConfigMachineCalFlowSensor2::timedUpdate()
{
    mKit->refreshValues();
    // Only a change in the switch calls masterValveActivate, so the valve is switched once per
    // toggle rather than on every tick.
    const bool on = masterSwitchOn();
    if (on != mMasterOn) {
        mMasterOn = on;
        masterValveActivate();
    }
}

void ConfigMachineCalFlowSensor2::masterValveActivate()
{
    const bool on = masterSwitchOn();
    // Turning the master off ends the count and opens the volume entry; turning it on does not
    // close the entry again.
    if (!on)
        mVolumeOpen = true;
    // The valve call's result is not checked; the indicator follows the switch.
    switchCalibrationValve(on);
    masterValveStatusChanged(on);
}

void ConfigMachineCalFlowSensor2::masterValveStatusChanged(bool on)
{
    mMasterShown = on;
    refreshLiveValues(mKit);
}

void ConfigMachineCalFlowSensor2::showMasterIndicator()
{
    // Drawn again only when the valve's state changed, not on every refresh.
    if (mIndicatorShows == mMasterShown)
        return;
    mIndicatorShows = mMasterShown;
    mMasterIndicator->setSvgIcon(mMasterShown ? ":/images/section_on.svg" : ":/images/section_off.svg",
                                 GuiGeometry::iconSize40());
}

void ConfigMachineCalFlowSensor2::editCalibVolumeValue()
{
    // Presses while the entry is closed are ignored.
    if (!mVolumeOpen)
        return;
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_COLLECTED_VOLUME, volumeUnit(true));
    setting.value = 0.0;
    setting.title = tr("Collected Volume (%1)", "keyboard header. %1 is the units.").arg(volumeUnit(false));
    mKit->openKeypad(mKeypad, setting, this, &ConfigMachineCalFlowSensor2::commitCalibVolumeValue);
}

void ConfigMachineCalFlowSensor2::commitCalibVolumeValue(double value)
{
    // Closing the entry keeps a second volume from reaching the core for this run. The core then
    // gets the volume and finishes, the page mode goes to Home, and nextPage is emitted.
    mVolumeOpen = false;
    setCollectedVolume(value);
    finishFlowCalibration();
    SettingPageKit::setPageMode(PageMode::Home);
    mKit->refreshValues();
    emit nextPage();
}

void ConfigMachineCalFlowSensor2::calibrationCancel()
{
    mVolumeOpen = false;
    resetFlowCalibration();
    // Clears the master switch flag in the datastore and shows the indicator off at once.
    datastoreSetBool(DS_MASTER_SWITCH, 0);
    masterValveStatusChanged(false);
    emit nextPage();
}

void ConfigMachineCalFlowSensor2::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigMachineCalFlowSensor2::handleButtonBarPressed(int id)
{
    // Any bar id navigates first, and the run is then cancelled, which also emits nextPage.
    SettingPageKit::navigate(this, id);
    calibrationCancel();
}

}  // namespace ToolsViewWidgets
