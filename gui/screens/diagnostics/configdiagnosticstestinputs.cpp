/*
 * Shows live pulse counts from the implement wheel, tractor wheel and flow sensors, plus the
 * supply voltage. buildRows uses addPulseRow for the three counts. That helper pairs each row with
 * a signed 32-bit datastore item and connects a press on the value to clearImpCount. The voltage
 * row is a plain value. All three counts share one help text from sensorHelp. A press on any count
 * posts one clear request to the periodic owner, so every count restarts, not only the pressed
 * one.
 */
#include "configdiagnosticstestinputs.h"

#include "datastore.h"
#include "diagnosticstexts.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "io_if.h"
#include "kestrompushbutton.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

ConfigDiagnosticsTestInputs::ConfigDiagnosticsTestInputs(QWidget* parent) : DiagnosticsTestPage(parent, Test::Inputs)
{
    setObjectName(QStringLiteral("ConfigDiagnosticsTestInputs"));
    makeKit<Navigation::BackNextHome>(this, Place::TestInputs1, &ConfigDiagnosticsTestInputs::buildRows);
}

void ConfigDiagnosticsTestInputs::buildRows()
{
    addPulseRow(ImplementRow,
                {[] { return tr("Implement Wheel Sensor", "setting label"); },
                 [this] { SettingPageKit::showHelp(tr("Implement Wheel Sensor", "definition header"), sensorHelp()); }},
                "m_implementWheelValue", DS_TEST_PULSES_A);
    addPulseRow(TractorRow,
                {[] { return tr("Tractor Wheel Sensor", "setting label"); },
                 [this] { SettingPageKit::showHelp(tr("Tractor Wheel Sensor", "definition header"), sensorHelp()); }},
                "m_tractorWheelValue", DS_TEST_PULSES_B);
    describeRow(SupplyRow, {[] { return tr("Supply Voltage", "setting label"); },
                            [] {
                                SettingPageKit::showHelp(tr("Supply Voltage", "definition header"),
                                                         tr("Shows the given supply voltage."));
                            }});
    addValueButton(SupplyRow, "m_supplyVoltageValue", [] {
        // The voltage is read straight from the I/O interface rather than from the datastore, and
        // voltText puts it into the translated "%1 V" pattern.
        return DiagnosticsTexts::voltText(tr("%1 V", "abbr for Volt, %1 is the value"), io_ifGetSupplyVoltage());
    });
    // In test mode the core keeps the flow sensor's count in this item, whose
    // catalogue name is that of its other use.
    addPulseRow(FlowRow,
                {[] { return tr("Flow Sensor", "setting label"); },
                 [this] { SettingPageKit::showHelp(tr("Flow Sensor", "definition header"), sensorHelp()); }},
                "m_flowSensorValue", DS_SUPPLY_VOLTAGE);
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
}

ConfigDiagnosticsTestInputs::~ConfigDiagnosticsTestInputs() = default;

void ConfigDiagnosticsTestInputs::addPulseRow(int row, RowDescription description, const char* valueName,
                                              uint32_t countItem)
{
    describeRow(row, std::move(description));
    // countItem is captured by value, so each row's lambda keeps reading its own item after
    // addPulseRow returns.
    KestromPushButton* value = addValueButton(row, valueName, [countItem] {
        return DiagnosticsTexts::pulseText(tr("%1 p", "abbr for pulse, %1 is the value"),
                                           datastoreGetSint32(countItem));
    });
    // Every pulse row is wired to the same slot, so the row that was pressed makes no difference
    // to the result.
    connect(value, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestInputs::clearImpCount);
}

QString ConfigDiagnosticsTestInputs::sensorHelp() const
{
    return tr("Test the sensor by activating it and watching the pulse count increase.\nTo reset all Test Input "
              "pulse counts to 0, press pulse value.",
              "sensor input definition - same definition for all sensors");
}

void ConfigDiagnosticsTestInputs::clearImpCount(int)
{
    // The row argument is ignored and the event carries 0, so one request covers every test pulse
    // count, the same as the clear on the other input pages.
    eventPost(EV_OWNER_PERIODIC, EV_DIAG_CLEAR_PULSE_COUNT, 0);
}

}  // namespace ToolsViewWidgets
