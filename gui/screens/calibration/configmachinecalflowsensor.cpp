/*
 * Edits the main flow meter's calibration number and its low and high flow limits, and starts the
 * automatic calibration that the pair's second page carries on. The number is an integer in
 * DS_FLOW_CAL_NUMBER, shown and entered divided by kNumberFactor. The limits go through the unit
 * layer by quantity. Each row value opens its own keypad, which commits back through its own
 * method. Calibrate first shows the step-1 instruction, then arms the core and emits nextPage.
 */
#include "configmachinecalflowsensor.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "flowcalibration.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// The item holds thousandths of a pulse per litre.
constexpr uint32_t kNumberFactor = 1000;
// Ids that startCalibration passes to armFlowCalibration.
constexpr uint16_t kMainFlowMeter = 0;
constexpr uint16_t kByVolumeProcedure = 1;

// Grid rows; AutomaticRow holds both the label and the Calibrate button.
enum Row { NumberRow = 0, LowRow = 1, HighRow = 2, AutomaticRow = 4 };
// StartHelp belongs to no row: the Calibrate button carries it, and showHelp prints the step-1
// instruction for it, while the other ids go to the kit's row help.
enum HelpId { NumberHelp = 0, LowHelp = 1, HighHelp = 2, AutomaticHelp = 3, StartHelp = 4 };

// The stored integer divided by 1000; for example, 12345 stored reads as 12.345 p/l.
double numberValue()
{
    return static_cast<double>(datastoreGetUint32(DS_FLOW_CAL_NUMBER)) / kNumberFactor;
}
// Range bounds scaled the same way, shared by the help text and the keypad.
double numberMinimum()
{
    return PageValues::itemMinimum(DS_FLOW_CAL_NUMBER) / kNumberFactor;
}
double numberMaximum()
{
    return PageValues::itemMaximum(DS_FLOW_CAL_NUMBER) / kNumberFactor;
}
// Decimals come from UQ_FLOW_CAL_NUMBER, while the value itself is read straight from
// DS_FLOW_CAL_NUMBER.
int numberDecimals()
{
    return PageValues::decimals(UQ_FLOW_CAL_NUMBER);
}

}  // namespace

// Three keypads, one per editable row; the kit gets buildInside and retranslate.
ConfigMachineCalFlowSensor::ConfigMachineCalFlowSensor(QWidget* parent) : CalPairPage(parent)
{
    nameCalibrationPage(this, "ConfigMachineCalFlowSensor");
    mNumberKeypad = SettingPageKit::addKeypad(this);
    mLowKeypad = SettingPageKit::addKeypad(this);
    mHighKeypad = SettingPageKit::addKeypad(this);
    mKit = makeCalibrationKit(this, &ConfigMachineCalFlowSensor::buildInside, &ConfigMachineCalFlowSensor::retranslate);
}

void ConfigMachineCalFlowSensor::buildInside()
{
    showCalibrationBar(mKit);
    // Back and Home use the kit's BackHome navigation; this page has no handler of its own, so
    // nothing is reset on leaving.
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::FlowSensor);

    mKit->addRow(NumberRow, this, &ConfigMachineCalFlowSensor::showHelp,
                 {[] { return tr("Calibration Number", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Calibration Number", "definition header"),
                          tr("Enter the amount of pulses counted while running 1 %1 of water through the flow sensor. "
                             "Use Automatic Calibration to calculate the pulses automatically. Range is %L2 through "
                             "%L3 pulses.",
                             "Calibration Number definition. %1 is the water units. %L2 & %L3 are the range values.")
                              .arg(tr("liter"))
                              .arg(numberMinimum(), 0, 'f', numberDecimals())
                              .arg(numberMaximum(), 0, 'f', numberDecimals()));
                  }})
        ->setId(NumberHelp);
    // The text comes from numberValue with a fixed p/l unit, not from the unit layer.
    mKit->addRowValue(NumberRow, "m_calibNumberValue", this, &ConfigMachineCalFlowSensor::editCalibValue, [this] {
        return SettingPageKit::valueText(valueFormat(), numberValue(), numberDecimals(),
                                         tr("p/l", "abbr. for pulses/liter"));
    });

    mKit->addRow(LowRow, this, &ConfigMachineCalFlowSensor::showHelp,
                 {[] { return tr("Low Flow Limit", "setting label"); },
                  [this] {
                      SettingPageKit::showQuantityHelp(
                          tr("Low Flow Limit", "definition header"),
                          tr("Enter the flow sensors low limit value. Range is %L1 through %L2 %3.",
                             "Low Flow Limit definition. %L1 & %L2 are the range values. %3 is the units."),
                          UQ_LOW_FLOW_LIMIT, flowUnit(true));
                  }})
        ->setId(LowHelp);
    mKit->addRowValue(LowRow, "m_lowFlowLimitValue", this, &ConfigMachineCalFlowSensor::editLowFlowLimitValue, [this] {
        return SettingPageKit::quantityText(valueFormat(), UQ_LOW_FLOW_LIMIT, flowUnit(false));
    });

    mKit->addRow(HighRow, this, &ConfigMachineCalFlowSensor::showHelp,
                 {[] { return tr("High Flow Limit", "setting label"); },
                  [this] {
                      SettingPageKit::showQuantityHelp(
                          tr("High Flow Limit", "definition header"),
                          tr("Enter the flow sensors high limit value. Range is %L1 through %L2 %3.",
                             "High Flow Limit definition. %L1 & %L2 are the range values. %3 is the units."),
                          UQ_HIGH_FLOW_LIMIT, flowUnit(true));
                  }})
        ->setId(HighHelp);
    mKit->addRowValue(
        HighRow, "m_highFlowLimitValue", this, &ConfigMachineCalFlowSensor::editHighFlowLimitValue,
        [this] { return SettingPageKit::quantityText(valueFormat(), UQ_HIGH_FLOW_LIMIT, flowUnit(false)); });

    mKit->addRow(AutomaticRow, this, &ConfigMachineCalFlowSensor::showHelp,
                 {[] { return tr("Automatic Calibration", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Automatic Calibration", "definition header"),
                          tr("If the number of pulses is not known or to make sure the value is correct, automatic "
                             "calibration establishes the calibration. \nPress \"Calibrate\" to start an automatic "
                             "calibration of the sensor. Follow the series of instructions displayed.",
                             "Automatic Calibration definition"));
                  }})
        ->setId(AutomaticHelp);
    // The button carries StartHelp, and its takeAction feeds both connections below, so showHelp
    // receives StartHelp.
    mCalibrateButton = CalibrationRows::addButton(mKit, AutomaticRow, "m_calibrateButton", StartHelp);
    // The step-1 instruction first, then the start.
    connect(mCalibrateButton, &KestromPushButton::takeAction, this, &ConfigMachineCalFlowSensor::showHelp);
    connect(mCalibrateButton, &KestromPushButton::takeAction, this, &ConfigMachineCalFlowSensor::startCalibration);
    mKit->column()->addStretch(10);

    mKit->retranslate();
}

ConfigMachineCalFlowSensor::~ConfigMachineCalFlowSensor() = default;

QString ConfigMachineCalFlowSensor::flowUnit(bool longName) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Flow,
                           longName ? UnitWords::Form::Long : UnitWords::Form::Short);
}

QString ConfigMachineCalFlowSensor::minimumVolumeText() const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::CalibrationVolume, UnitWords::Form::Long);
}

QString ConfigMachineCalFlowSensor::valueFormat() const
{
    return tr("%L1 %2", "%L1 is the value. %2 is the units.");
}

void ConfigMachineCalFlowSensor::retranslate()
{
    mCalibrateButton->setText(tr("Calibrate", "button"));
}

void ConfigMachineCalFlowSensor::timedUpdate()
{
    mKit->refreshValues();
}

void ConfigMachineCalFlowSensor::editCalibValue()
{
    // Built by hand rather than with forQuantity, because value and range are the item's divided
    // by kNumberFactor.
    KeypadSetting setting;
    setting.value = numberValue();
    setting.minimum = numberMinimum();
    setting.maximum = numberMaximum();
    setting.decimals = numberDecimals();
    setting.units = tr("p/l", "Abbr. for pulses/liter");
    setting.title =
        tr("Calibration Number (%1)", "keyboard header. %1 is the units.").arg(tr("p/l", "abbr. for pulses/liter"));
    mKit->openKeypad(mNumberKeypad, setting, this, &ConfigMachineCalFlowSensor::commitCalibValue);
}

void ConfigMachineCalFlowSensor::commitCalibValue(double value)
{
    // displayInteger turns the entry back into the stored integer at factor 1000, the inverse of
    // numberValue; the refresh then shows the result.
    datastoreSetUint32(DS_FLOW_CAL_NUMBER, static_cast<uint32_t>(PageValues::displayInteger(value, kNumberFactor)));
    mKit->refreshValues();
}

void ConfigMachineCalFlowSensor::editFlowLimit(uint32_t quantity, const QString& title,
                                               void (ConfigMachineCalFlowSensor::*commit)(double))
{
    KeypadSetting setting = KeypadSetting::forQuantity(quantity, flowUnit(true));
    setting.title = title;
    // Only UQ_LOW_FLOW_LIMIT picks the low keypad, and any other quantity gets the high one;
    // commit is the member called with the entered value.
    mKit->openKeypad(quantity == UQ_LOW_FLOW_LIMIT ? mLowKeypad : mHighKeypad, setting, this, commit);
}

void ConfigMachineCalFlowSensor::editLowFlowLimitValue()
{
    editFlowLimit(UQ_LOW_FLOW_LIMIT,
                  tr("Low Flow Limit (%1)", "keyboard header. %1 is the units.").arg(flowUnit(false)),
                  &ConfigMachineCalFlowSensor::commitLowFlowLimitValue);
}

void ConfigMachineCalFlowSensor::commitLowFlowLimitValue(double value)
{
    // There is no refresh here; the row shows the new limit the next time refreshValues runs, for
    // example from timedUpdate.
    unitSetItemFromDisplay(UQ_LOW_FLOW_LIMIT, PageValues::displayInteger(value, unitGetScale(UQ_LOW_FLOW_LIMIT)));
}

void ConfigMachineCalFlowSensor::editHighFlowLimitValue()
{
    editFlowLimit(UQ_HIGH_FLOW_LIMIT,
                  tr("High Flow Limit (%1)", "keyboard header. %1 is the units.").arg(flowUnit(false)),
                  &ConfigMachineCalFlowSensor::commitHighFlowLimitValue);
}

void ConfigMachineCalFlowSensor::commitHighFlowLimitValue(double value)
{
    unitSetItemFromDisplay(UQ_HIGH_FLOW_LIMIT, PageValues::displayInteger(value, unitGetScale(UQ_HIGH_FLOW_LIMIT)));
}

void ConfigMachineCalFlowSensor::startCalibration()
{
    // Arms the core, then hands over to the partner page, which shows the pulse count and takes
    // the collected volume.
    armFlowCalibration(kMainFlowMeter, kByVolumeProcedure);
    emit nextPage();
}

void ConfigMachineCalFlowSensor::showHelp(int id)
{
    // Every id except StartHelp is a row's own help.
    if (id != StartHelp) {
        mKit->rowHelp(id);
        return;
    }
    SettingPageKit::showHelp(
        tr("Automatic Calibration", "definition header"),
        tr("Prepare to collect the 'medium' via the Flow Sensor (minimum %1). Make sure controller is in manual "
           "mode and flow is not regulated down. Turn on Master Switch to start calibration.",
           "Automatic Calibration sequence step 1: Start Calibration. %1 is the minimum volume with unit string.")
            .arg(minimumVolumeText()));
}

}  // namespace ToolsViewWidgets
