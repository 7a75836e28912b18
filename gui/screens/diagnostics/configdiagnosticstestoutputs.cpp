/*
 * Lets the operator drive the liquid regulating valve at a signed duty and open or close the
 * master and fill valves. The constructor creates the numeric keypad and the shared Open/Close
 * grid, then hands buildRows to makeKit. A press on the duty value opens the keypad;
 * commitLiqValvePwm then sends the direction event and stores the magnitude, in tenths, in
 * DS_TEST_VALVE_PWM. A press on a valve value opens the grid, and the matching commit records the
 * state and sends that valve's event. mDirection and both valve states live only in the page and
 * are reset by testShown.
 */
#include "configdiagnosticstestoutputs.h"

#include "buttongridwidget.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "processevent.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

enum ValveState { Close = 0, Open = 1 };

}  // namespace

ConfigDiagnosticsTestOutputs::ConfigDiagnosticsTestOutputs(QWidget* parent) : DiagnosticsTestPage(parent, Test::Outputs)
{
    setObjectName(QStringLiteral("ConfigDiagnosticsTestOutputs"));
    mKeypad = SettingPageKit::addKeypad(this);
    // The keypad is sized to the page's content area.
    mKeypad->resize(GuiGeometry::pageContentSize());
    // One grid serves both valve rows; editOnOffState opens it with the current state of whichever
    // row was pressed.
    mGrid = addStateGrid([] { return tr("Open", "small button"); }, [] { return tr("Close", "small button"); });
    makeKit<Navigation::BackNextHome>(this, Place::TestOutputs1, &ConfigDiagnosticsTestOutputs::buildRows);
}

void ConfigDiagnosticsTestOutputs::buildRows()
{
    describeRow(DutyRow, {[] { return tr("Liquid Valve PWM Duty Cycle", "Settings label"); },
                          [] {
                              SettingPageKit::showHelp(
                                  tr("Liquid Valve PWM Duty Cycle", "definition header"),
                                  tr("Value is used to test the regulation valve at different percentages of duty "
                                     "cycle. 100% equals full speed. Range is -100% through 100%.",
                                     "Liquid Valve PWM Duty Cycle definition"));
                          }});
    KestromPushButton* duty = addValueButton(DutyRow, "m_liqValvePwmValue", [this] {
        // The item holds tenths of a percent without a sign, so a stored 750 becomes 75 here and
        // mDirection supplies the sign.
        int percent = datastoreGetUint16(DS_TEST_VALVE_PWM) / 10;
        // A duty of 0 has no sign, whichever way the valve was last driven.
        if (mDirection == 0)
            percent = -percent;
        return SettingPageKit::percentText(tr("%L1%", "%L1 is the value"), percent);
    });
    describeRow(MasterRow, {[] { return tr("Master Valve", "Settings label"); },
                            [] {
                                SettingPageKit::showHelp(
                                    tr("Master Valve", "definition header"),
                                    tr("Select if the Master Valve is open or closed.", "Master Valve definition"));
                            }});
    KestromPushButton* master =
        addValueButton(MasterRow, "m_masterValveValue", [this] { return valveText(mMasterValveState); });
    mFillLabel = describeRow(FillRow, {[] { return tr("Fill Valve", "Settings label"); },
                                       [] {
                                           SettingPageKit::showHelp(tr("Fill Valve", "definition header"),
                                                                    tr("Select if the Fill Valve is open or closed.",
                                                                       "Fill Valve definition"));
                                       }});
    // The fill row's label and value are kept so testShown can hide them when automatic filling is
    // off.
    mFillValue = addValueButton(FillRow, "m_fillValveValue", [this] { return valveText(mFillValveState); });
    connect(duty, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestOutputs::editLiqValvePwmValue);
    connect(master, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestOutputs::editOnOffState);
    connect(mFillValue, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestOutputs::editOnOffState);
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
}

ConfigDiagnosticsTestOutputs::~ConfigDiagnosticsTestOutputs() = default;

QString ConfigDiagnosticsTestOutputs::valveText(int state) const
{
    return state == Open ? tr("Open", "button") : tr("Close", "button");
}

void ConfigDiagnosticsTestOutputs::editLiqValvePwmValue()
{
    KeypadSetting setting;
    // The keypad starts from the stored magnitude divided by ten, and the range of -100 to 100
    // lets a negative entry select the other direction.
    setting.value = datastoreGetUint16(DS_TEST_VALVE_PWM) / 10;
    setting.minimum = -100.0;
    setting.maximum = 100.0;
    setting.decimals = 0;
    setting.units = tr("%");
    setting.title = tr("Liquid Valve PWM Duty Cycle (%)", "keyboard header");
    mKit->openKeypad(mKeypad, setting, this, &ConfigDiagnosticsTestOutputs::commitLiqValvePwm);
}

void ConfigDiagnosticsTestOutputs::commitLiqValvePwm(double value)
{
    // The direction goes first, with the old duty; the new duty follows through
    // the item's change event.
    if (value < 0) {
        processEvent(EV_DIAG_LIQ_VALVE_PWM, 0);
        mDirection = 0;
        value = -value;
    } else {
        processEvent(EV_DIAG_LIQ_VALVE_PWM_SET, 0);
        mDirection = 1;
    }
    // The value is cut to a whole percent and stored in tenths. For example, an entry of -45 sends
    // the negative-direction event, sets mDirection to 0 and stores 450, which the row then shows
    // as -45%.
    datastoreSetUint16(DS_TEST_VALVE_PWM, static_cast<uint16_t>(static_cast<int>(value) * 10));
    // The rows are refreshed so the duty row shows the newly stored value and sign.
    mKit->refreshValues();
}

void ConfigDiagnosticsTestOutputs::editOnOffState(int row)
{
    // row is the index that takeAction reports; a row other than the two valve rows is ignored.
    switch (row) {
    case MasterRow:
        mKit->openGrid(mGrid, mMasterValveState, this, &ConfigDiagnosticsTestOutputs::commitMasterValveOnOffState);
        break;
    case FillRow:
        mKit->openGrid(mGrid, mFillValveState, this, &ConfigDiagnosticsTestOutputs::commitFillValveOnOffState);
        break;
    default:
        break;
    }
}

void ConfigDiagnosticsTestOutputs::commitMasterValveOnOffState(int state)
{
    mMasterValveState = state;
    // Only the low byte of the state travels with the event.
    processEvent(EV_DIAG_MASTER_VALVE, static_cast<uint32_t>(state) & 0xFF);
    mKit->refreshValues();
}

void ConfigDiagnosticsTestOutputs::commitFillValveOnOffState(int state)
{
    mFillValveState = state;
    processEvent(EV_DIAG_FILL_VALVE, static_cast<uint32_t>(state) & 0xFF);
    mKit->refreshValues();
}

void ConfigDiagnosticsTestOutputs::testShown()
{
    // Each show starts from the page's own defaults, direction 0 and both valves recorded as
    // Close; no valve event is sent here.
    mDirection = 0;
    mMasterValveState = Close;
    mFillValveState = Close;
    mKit->refreshValues();
    // Read on every show, so a change to automatic filling takes effect the next time the page
    // opens.
    const bool autoFilling = datastoreGetBool(DS_AUTO_FILLING_ENABLED) != 0;
    mFillLabel->setVisible(autoFilling);
    mFillValue->setVisible(autoFilling);
}

}  // namespace ToolsViewWidgets
