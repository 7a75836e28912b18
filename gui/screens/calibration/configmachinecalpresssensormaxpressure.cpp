/*
 * Sets the liquid pressure sensor's span values and starts its automatic calibration. Typed values
 * go to the core as numbered commands through processEvent, not straight into the store, and each
 * commit is followed by refreshValues so the rows reread them. Calibrate records whether manual
 * regulation was on in DS_SAVED_HOLD_BIT, forces manual regulation, clears
 * DS_ALARMS_IN_MANUAL_MODE, takes the calibration page mode and emits nextPage. The run page later
 * ends manual regulation only if that saved bit was clear. The inside is built lazily, at first
 * show or when kit() is called.
 */
#include "configmachinecalpresssensormaxpressure.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "datastore.h"
#include "debugout.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// The core's names of commands 183 and 184 are the other way round from what
// they store; the numbers decide: 183 stores the sensor's maximum pressure,
// 184 the reference pressure.
constexpr uint32_t kSetSensorMaxPressure = 183;
constexpr uint32_t kSetReferencePressure = 184;
// Compilation stops if the event ids change so that these constants no longer match the numbers
// the comment above relies on.
static_assert(kSetSensorMaxPressure == EV_SET_PRESSURE_REF && kSetReferencePressure == EV_SET_PRESSURE_MAX,
              "pressure commands renumbered");

// Row numbers need not be consecutive: AutoRow is 4, and this page has no rows 2 or 3.
enum Row { MaxRow = 0, RefRow = 1, AutoRow = 4 };
// CalibrateHelp is the Calibrate button's id. For it, showHelp shows the run instructions instead
// of a row's help.
enum HelpId { MaxHelp = 0, RefHelp = 1, AutoHelp = 2, CalibrateHelp = 3 };

// Bit 0 of DS_MANUAL_PRESSURE_BITS. The run page clears the same bit when the calibration ends,
// unless it was set before.
constexpr uint16_t kManualRegulationBit = 0x0001;

}  // namespace

ConfigMachineCalPressSensorMaxPressure::ConfigMachineCalPressSensorMaxPressure(QWidget* parent) : QWidget(parent)
{
    nameCalibrationPage(this, "ConfigMachineCalPressSensorMaxPressure");
    mMaxKeypad = SettingPageKit::addKeypad(this);
    // Each value has its own keypad, each opened with its own commit slot.
    mRefKeypad = SettingPageKit::addKeypad(this);
    mKit = makeCalibrationKit(this, &ConfigMachineCalPressSensorMaxPressure::buildInside,
                              &ConfigMachineCalPressSensorMaxPressure::retranslate);
    // Each show rereads the values, so changes made while another page was up are shown.
    mKit->onShow([this] { mKit->refreshValues(); });
}

void ConfigMachineCalPressSensorMaxPressure::buildInside()
{
    showCalibrationBar(mKit);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::MaximumPressure1);

    mKit->addRow(MaxRow, this, &ConfigMachineCalPressSensorMaxPressure::showHelp,
                 {[] { return tr("Maximum Pressure", "setting label"); },
                  [this] {
                      // Per the translator note, %L1 and %L2 are filled from
                      // UQ_PRESSURE_SENSOR_MAX's range and %3 with the unit.
                      SettingPageKit::showQuantityHelp(
                          tr("Maximum Pressure", "definition header"),
                          tr("Enter the maximum allowed pressure limit for the liquid pressure sensor. Use Automatic "
                             "Calibration to calculate the maximum pressure automatically. Range is %L1 through %L2 "
                             "%3.",
                             "Maximum Pressure definition. %L1 & %L2 are the range values. %3 is the units."),
                          UQ_PRESSURE_SENSOR_MAX, pressureUnitText());
                  }})
        ->setId(MaxHelp);
    mKit->addRowValue(MaxRow, "m_maxPressureValue", this, &ConfigMachineCalPressSensorMaxPressure::editMaxPressureValue,
                      [this] {
                          return SettingPageKit::quantityText(tr("%L1 %2", "%L1 is the value. %2 is the units."),
                                                              UQ_PRESSURE_SENSOR_MAX, pressureUnitText());
                      });

    mKit->addRow(RefRow, this, &ConfigMachineCalPressSensorMaxPressure::showHelp,
                 {[] { return tr("Reference Pressure", "setting label"); },
                  [this] {
                      SettingPageKit::showQuantityHelp(
                          tr("Reference Pressure", "definition header"),
                          tr("Enter the pressure value used as reference for the actual liquid pressure sensor "
                             "calibration. Range is %L1 through %L2 %3.",
                             "Reference Pressure definition. %L1 & %L2 are the range values. %3 is the units."),
                          UQ_REFERENCE_PRESSURE, pressureUnitText());
                  }})
        ->setId(RefHelp);
    mKit->addRowValue(
        RefRow, "m_refPressureValue", this, &ConfigMachineCalPressSensorMaxPressure::editRefPressureValue, [this] {
            return SettingPageKit::quantityText(QStringLiteral("%L1 %2"), UQ_REFERENCE_PRESSURE, pressureUnitText());
        });

    mKit->addRow(AutoRow, this, &ConfigMachineCalPressSensorMaxPressure::showHelp,
                 {[] { return tr("Automatic Calibration", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Automatic Calibration", "definition header"),
                          tr("If the maximum pressure is not known or to make sure the value is correct, automatic "
                             "calibration establishes the calibration.\nPress \"Calibrate\" to start an automatic "
                             "calibration of the sensor. Follow the series of instructions displayed.",
                             "Automatic Calibration definition"));
                  }})
        ->setId(AutoHelp);
    mCalibrateButton = CalibrationRows::addButton(mKit, AutoRow, "m_calibrateButton", CalibrateHelp);
    // One press shows the instructions and starts the calibration.
    connect(mCalibrateButton, &KestromPushButton::takeAction, this, &ConfigMachineCalPressSensorMaxPressure::showHelp);
    // Qt calls slots in the order they were connected, so the instructions open before
    // startCalibration emits nextPage. showHelp gets the id given to addButton, CalibrateHelp.
    connect(mCalibrateButton, &KestromPushButton::takeAction, this,
            &ConfigMachineCalPressSensorMaxPressure::startCalibration);

    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

SettingPageKit* ConfigMachineCalPressSensorMaxPressure::kit() const
{
    // kit() is const, yet it builds on first use. mKit is a pointer, so calling build through it
    // is allowed in a const method.
    mKit->build();
    return mKit;
}

QString ConfigMachineCalPressSensorMaxPressure::pressureUnitText() const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Pressure);
}

void ConfigMachineCalPressSensorMaxPressure::retranslate()
{
    mCalibrateButton->setText(tr("Calibrate", "button"));
}

void ConfigMachineCalPressSensorMaxPressure::editMaxPressureValue()
{
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_PRESSURE_SENSOR_MAX, pressureUnitText());
    setting.title = tr("Maximum Pressure (%1)", "keyboard header. %1 is the units.").arg(pressureUnitText());
    mKit->openKeypad(mMaxKeypad, setting, this, &ConfigMachineCalPressSensorMaxPressure::commitMaxPressureValue);
}

void ConfigMachineCalPressSensorMaxPressure::commitMaxPressureValue(double value)
{
    // The maximum pressure rounds to the nearest display step.
    const int32_t display = PageValues::displayIntegerRounded(value, unitGetScale(UQ_PRESSURE_SENSOR_MAX));
    processEvent(kSetSensorMaxPressure, static_cast<uint32_t>(unitDisplayToBase(UQ_PRESSURE_SENSOR_MAX, display)));
    mKit->refreshValues();
}

void ConfigMachineCalPressSensorMaxPressure::editRefPressureValue()
{
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_REFERENCE_PRESSURE, pressureUnitText());
    setting.title = tr("Reference Pressure (%1)", "keyboard header. %1 is the units.").arg(pressureUnitText());
    mKit->openKeypad(mRefKeypad, setting, this, &ConfigMachineCalPressSensorMaxPressure::commitRefPressureValue);
}

void ConfigMachineCalPressSensorMaxPressure::commitRefPressureValue(double value)
{
    // The base value is cast to uint32_t, the type of processEvent's argument.
    processEvent(kSetReferencePressure, static_cast<uint32_t>(PageValues::baseFromTyped(UQ_REFERENCE_PRESSURE, value)));
    mKit->refreshValues();
}

void ConfigMachineCalPressSensorMaxPressure::startCalibration()
{
    SettingPageKit::setPageMode(PageMode::Calibration);
    // The store is read once. With bits 0x0004, manualBefore is 0 and manual becomes 0x0005; with
    // 0x0001, manualBefore is 1 and manual stays 0x0001.
    const uint16_t bits = datastoreGetUint16(DS_MANUAL_PRESSURE_BITS);
    const uint8_t manualBefore = (bits & kManualRegulationBit) != 0 ? 1 : 0;
    datastoreSetBool(DS_SAVED_HOLD_BIT, manualBefore);
    debugPrintf(0, "goto LiqPressCal M=%d\r\n", manualBefore);
    const uint16_t manual = static_cast<uint16_t>(bits | kManualRegulationBit);
    // Written only on change, so the store is not rewritten when manual regulation was already on.
    if (manual != datastoreGetUint16(DS_MANUAL_PRESSURE_BITS))
        datastoreSetUint16(DS_MANUAL_PRESSURE_BITS, manual);
    datastoreSetBool(DS_ALARMS_IN_MANUAL_MODE, 0);
    // Hands over to the run page. Nothing of the run is kept on this page.
    emit nextPage();
}

void ConfigMachineCalPressSensorMaxPressure::showHelp(int id)
{
    // Row ids get the kit's row help. Only the Calibrate button's id shows the instructions.
    if (id != CalibrateHelp) {
        mKit->rowHelp(id);
        return;
    }
    SettingPageKit::showHelp(tr("Calibrate", "definition header"),
                             tr("Activate Master valve and increase/decrease pressure. Make sure all section valves "
                                "are open before opening Master valve; otherwise, the pressure could build and damage "
                                "the system.",
                                "Automatic Calibration Instructions definition"));
}

void ConfigMachineCalPressSensorMaxPressure::handleButtonBarPressed(int id)
{
    // Unlike the run page, leaving this page has no calibration state to undo, so the kit handles
    // the bar alone.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
