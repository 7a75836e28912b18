/*
 * Edits four regulation settings: coarse and fine valve calibration, tip spacing and regulation
 * mode. Displayed values are read straight from the datastore. Each edit opens a keypad or the
 * mode grid, and each commit sends a processEvent with the new value and then re-reads the rows.
 * The mode is editable only while both the pressure and the flow sensor are reported present. That
 * is checked when the page is shown, to enable the button, and again when the button is touched.
 * The mode grid's option buttons are made lazily, so retranslate has to cope with them not
 * existing yet.
 */
#include "configmachineimplparamregparam.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "machineresources.h"
#include "pagevalues.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <cstring>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Both presence flags must be nonzero; either one missing disables mode editing.
bool bothSensorsPresent()
{
    return datastoreGetBool(DS_PRESSURE_SENSOR_PRESENT) != 0 && datastoreGetBool(DS_FLOW_SENSOR_PRESENT) != 0;
}

// Mode values are the grid option ids and also the values sent for the mode. A stored nonzero mode
// maps to FlowMode, so PressureMode must stay 0 and FlowMode must stay 1.
enum Row { RoughRow = 0, FineRow = 1, SpacingRow = 2, RegulModeRow = 3 };
enum Mode { PressureMode = 0, FlowMode = 1 };

// The valve calibrations are whole numbers within their item's limits.
KeypadSetting calibrationSetting(uint32_t item, const QString& title)
{
    KeypadSetting setting;
    setting.value = datastoreGetUint16(item);
    setting.minimum = PageValues::itemWholeMinimum(item);
    setting.maximum = PageValues::itemWholeMaximum(item);
    setting.title = title;
    return setting;
}

}  // namespace

ConfigMachineImplParamRegParam::ConfigMachineImplParamRegParam(QWidget* parent) : QWidget(parent)
{
    // Loads the screen resources before any widget of the page is made.
    machineScreensInitResources();
    setObjectName(QStringLiteral("ConfigMachineImplParamRegParam"));

    // The three keypads and the grid exist before the kit builds the page that opens them.
    mRoughKeypad = SettingPageKit::addKeypad(this);
    mFineKeypad = SettingPageKit::addKeypad(this);
    mSpacingKeypad = SettingPageKit::addKeypad(this);
    mRegulModeGrid = SettingPageKit::addGrid(this);
    // Rarely opened: the options are made when the grid first opens, in the language of that moment.
    mRegulModeGrid->fillWhenNeeded([this] {
        // Both options are made together, so retranslate only checks one of them for null.
        mFlowOption = SettingPageKit::addOption(mRegulModeGrid, FlowMode);
        mPressureOption = SettingPageKit::addOption(mRegulModeGrid, PressureMode);
        for (KestromPushButton* option : {mFlowOption, mPressureOption})
            option->setMinimumWidth(GuiGeometry::iconSize90().width());
        SettingPageKit::layOutOptions(mRegulModeGrid);
        // Sets the option texts now, because a retranslate run before the grid first opened
        // skipped them.
        retranslate();
    });
    mKit = SettingPageKit::forPage(this, &ConfigMachineImplParamRegParam::buildInside);
    // Sensor presence is re-checked on every show, so the mode button follows the current hardware
    // before the values refresh.
    mKit->onShow([this] {
        mRegulModeValue->setEnabled(bothSensorsPresent());
        mKit->refreshValues();
    });
}

void ConfigMachineImplParamRegParam::buildInside()
{
    // Next is hidden, matching the Back/Home navigation.
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::RegulationParameters);
    // Language changes also run retranslate, which updates the lazily made option texts.
    mKit->retranslateWith(this, &ConfigMachineImplParamRegParam::retranslate);
    mKit->addRow(RoughRow, this, &ConfigMachineImplParamRegParam::showHelp,
                 {[] { return tr("Coarse Valve Calibration", "setting label"); },
                  [] {
                      // The range in the text is taken from the item's limits each time the help
                      // opens.
                      SettingPageKit::showHelp(
                          tr("Coarse Valve Calibration", "definition header"),
                          tr("Allows regulation of the setting of the regulating valve to accommodate different "
                             "application needs. Operating conditions may necessitate a higher or lower response "
                             "setting for the regulating valve. This value adjusts the setting for coarse adjustments "
                             "in relation to a large percentage outside of the target application rate. Range is %1 "
                             "through %2.",
                             "Coarse Valve Calibration definition. %1 & %2 are the range values")
                              .arg(PageValues::itemWholeMinimum(DS_COARSE_VALVE_CAL))
                              .arg(PageValues::itemWholeMaximum(DS_COARSE_VALVE_CAL)));
                  }});
    mKit->addRow(FineRow, this, &ConfigMachineImplParamRegParam::showHelp,
                 {[] { return tr("Fine Valve Calibration", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Fine Valve Calibration", "definition header"),
                          tr("Allows regulation of the setting of the regulating valve to accommodate different "
                             "application needs. Operating conditions may necessitate a higher or lower response "
                             "setting for the regulating valve. This digit adjusts the setting for the fine tune "
                             "adjustment in relation to a small percentage close to the target application rate. "
                             "Range is %1 through %2.",
                             "Fine Valve Calibration definition. %1 & %2 are the range values")
                              .arg(PageValues::itemWholeMinimum(DS_FINE_VALVE_CAL))
                              .arg(PageValues::itemWholeMaximum(DS_FINE_VALVE_CAL)));
                  }});
    mKit->addRow(SpacingRow, this, &ConfigMachineImplParamRegParam::showHelp,
                 {[] { return tr("Tip Spacing", "setting label"); },
                  [this] {
                      // The kit fills the range and units from UQ_TIP_SPACING; the long unit form
                      // is passed for the text.
                      SettingPageKit::showQuantityHelp(
                          tr("Tip Spacing", "definition header"),
                          tr("Establishes the spacing between each tip. Range is %L1 through %L2 %3.",
                             "Tip Spacing definition. %L1 & %L2 are the values. %L3 is the units."),
                          UQ_TIP_SPACING, spacingUnit(false));
                  }});
    mKit->addRow(RegulModeRow, this, &ConfigMachineImplParamRegParam::showHelp,
                 {[] { return tr("Regulation Mode", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Regulation Mode", "definition header"),
                                               tr("Determines if the rate control is pressure based or flow based.",
                                                  "Regulation Mode definition"));
                  }});

    // The returned value buttons are kept so that their size can be set and the mode button can be
    // enabled or disabled.
    mRoughValue =
        mKit->addRowValue(RoughRow, "m_ValveCalibRoughValue", this, &ConfigMachineImplParamRegParam::editRoughValue,
                          [] { return tr("%L1", "%L1 is the value").arg(datastoreGetUint16(DS_COARSE_VALVE_CAL)); });
    mFineValue =
        mKit->addRowValue(FineRow, "m_btnValveCalibFineValue", this, &ConfigMachineImplParamRegParam::editFineValue,
                          [] { return tr("%L1", "%L1 is the value").arg(datastoreGetUint16(DS_FINE_VALVE_CAL)); });
    // Spacing is formatted by the kit from its quantity, with the short unit.
    mSpacingValue = mKit->addRowValue(
        SpacingRow, "m_btnNozzleSpacingValue", this, &ConfigMachineImplParamRegParam::editNozzleSpacing, [this] {
            return SettingPageKit::quantityText(tr("%L1 %2", "%L1 is the value and %2 is the unit"), UQ_TIP_SPACING,
                                                spacingUnit(true));
        });
    mRegulModeValue = mKit->addRowValue(
        RegulModeRow, "m_btnRegulModeSelection", this, &ConfigMachineImplParamRegParam::editRegulMode, [] {
            // A stored nonzero mode reads as Flow, zero as Pressure.
            return datastoreGetBool(DS_REGULATION_MODE) != 0 ? tr("Flow", "Regulation Mode button")
                                                             : tr("Pressure", "Regulation Mode button");
        });

    // The values are short; the long setting names need the room.
    for (KestromPushButton* value : {mRoughValue, mFineValue, mSpacingValue, mRegulModeValue})
        value->setMinimumSize(GuiGeometry::menuButtonSize());

    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ConfigMachineImplParamRegParam::~ConfigMachineImplParamRegParam() = default;

QString ConfigMachineImplParamRegParam::spacingUnit(bool shortForm) const
{
    // The spacing word comes in a short or a long form, looked up under this class's name.
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Spacing,
                           shortForm ? UnitWords::Form::Short : UnitWords::Form::Long);
}

void ConfigMachineImplParamRegParam::retranslate()
{
    // The options are still null until the grid first fills; the filler calls this again once they
    // exist.
    if (mFlowOption == nullptr)
        return;
    mFlowOption->setText(tr("Flow", "Regulation Mode small button"));
    mPressureOption->setText(tr("Pressure", "Regulation Mode small button"));
}

void ConfigMachineImplParamRegParam::editRoughValue()
{
    // The keypad returns its number to commitRoughValue.
    mKit->openKeypad(mRoughKeypad,
                     calibrationSetting(DS_COARSE_VALVE_CAL, tr("Coarse Valve Calibration", "keyboard header")), this,
                     &ConfigMachineImplParamRegParam::commitRoughValue);
}

void ConfigMachineImplParamRegParam::commitRoughValue(double value)
{
    // The cast drops any fraction before the value is sent. The refresh then shows the stored
    // value.
    processEvent(EV_SET_REG_ROUGH, static_cast<uint32_t>(value));
    mKit->refreshValues();
}

void ConfigMachineImplParamRegParam::editFineValue()
{
    mKit->openKeypad(mFineKeypad,
                     calibrationSetting(DS_FINE_VALVE_CAL, tr("Fine Valve Calibration", "keyboard header")), this,
                     &ConfigMachineImplParamRegParam::commitFineValue);
}

void ConfigMachineImplParamRegParam::commitFineValue(double value)
{
    // Same path as the coarse value, through its own event.
    processEvent(EV_SET_REG_FINE, static_cast<uint32_t>(value));
    mKit->refreshValues();
}

void ConfigMachineImplParamRegParam::editNozzleSpacing()
{
    // The setting is derived from the tip spacing quantity with the long unit; only the title is
    // replaced, to carry the short unit.
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_TIP_SPACING, spacingUnit(false));
    setting.title = tr("Tip Spacing (%1)", "keyboard header. %1 is the units.").arg(spacingUnit(true));
    mKit->openKeypad(mSpacingKeypad, setting, this, &ConfigMachineImplParamRegParam::commitNozzleSpacing);
}

void ConfigMachineImplParamRegParam::commitNozzleSpacing(double value)
{
    // The typed number is rounded to whole display steps at the spacing scale, then converted to
    // base units for the event.
    const int32_t display = PageValues::displayIntegerRounded(value, unitGetScale(UQ_TIP_SPACING));
    processEvent(EV_SET_NOZZLE_SPACING, static_cast<uint32_t>(unitDisplayToBase(UQ_TIP_SPACING, display)));
    mKit->refreshValues();
}

void ConfigMachineImplParamRegParam::editRegulMode()
{
    // Without both sensors the mode stays as stored (the button is disabled).
    if (!bothSensorsPresent())
        return;
    // The grid opens with the current mode preselected.
    mKit->openGrid(mRegulModeGrid, datastoreGetBool(DS_REGULATION_MODE) != 0 ? FlowMode : PressureMode, this,
                   &ConfigMachineImplParamRegParam::commitRegulMode);
}

void ConfigMachineImplParamRegParam::commitRegulMode(int id)
{
    // id is the Mode of the chosen option, 0 for pressure and 1 for flow.
    processEvent(EV_SET_REGUL_MODE, static_cast<uint32_t>(id));
    mKit->refreshValues();
}

void ConfigMachineImplParamRegParam::showHelp(int id)
{
    // The kit runs the help action registered for row id.
    mKit->rowHelp(id);
}

void ConfigMachineImplParamRegParam::handleButtonBarPressed(int id)
{
    // The kit handles the bar press with the navigation set in buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
