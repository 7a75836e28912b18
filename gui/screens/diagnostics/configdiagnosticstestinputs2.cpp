/*
 * Shows the fill-flow pulse count, the liquid-pressure and tank-level sensor currents, and the
 * remote master input. All four rows are described first, and only then are their values attached.
 * The fill-flow count is a pressable button that posts the shared clear of all test pulse counts;
 * the other three are labels. The fill-flow label and value are kept as members because testShown
 * shows or hides them on every show, depending on whether the datastore reports a fill-flow
 * sensor. The base page's show handling runs after that.
 */
#include "configdiagnosticstestinputs2.h"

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

ConfigDiagnosticsTestInputs2::ConfigDiagnosticsTestInputs2(QWidget* parent) : DiagnosticsTestPage(parent, Test::Inputs)
{
    setObjectName(QStringLiteral("ConfigDiagnosticsTestInputs2"));
    makeKit<Navigation::BackNextHome>(this, Place::TestInputs2, &ConfigDiagnosticsTestInputs2::buildRows);
}

void ConfigDiagnosticsTestInputs2::buildRows()
{
    // The returned label is kept so testShown can hide it together with its value.
    mFillFlowLabel =
        describeRow(FillFlowRow, {[] { return tr("Fill Flow Sensor", "setting label"); },
                                  [] {
                                      SettingPageKit::showHelp(
                                          tr("Fill Flow Sensor", "definition header"),
                                          tr("Test the sensor by activating it and watching the pulse count "
                                             "increase.\nTo reset all Test Input pulse counts to 0, press pulse "
                                             "value.",
                                             "Fill Flow Sensor definition"));
                                  }});
    describeRow(PressureRow,
                {[] { return tr("Liquid Pressure Sensor", "setting label"); },
                 [] {
                     SettingPageKit::showHelp(tr("Liquid Pressure Sensor", "definition header"),
                                              tr("Test the sensor by activating it and watching the value increase "
                                                 "or decrease along with the pressure.",
                                                 "Liquid Pressure Sensor definition"));
                 }});
    describeRow(TankRow, {[] { return tr("Tank Level Sensor", "setting label"); },
                          [] {
                              SettingPageKit::showHelp(tr("Tank Level Sensor", "definition header"),
                                                       tr("Test the sensor by activating it and watching the value "
                                                          "increase or decrease along with the tank level.",
                                                          "Tank Level Sensor definition"));
                          }});
    describeRow(RemoteMasterRow,
                {[] { return tr("Remote Master Signal", "setting label"); },
                 [] {
                     SettingPageKit::showHelp(tr("Remote Master Signal", "definition header"),
                                              tr("Test the signal by pushing the remote master on/off switch. Watch "
                                                 "that the on/off status is reflected on screen.",
                                                 "Remote Master Signal definition"));
                 }});
    mFillFlowValue = addValueButton(FillFlowRow, "m_fillFlowSensorValue", [] {
        return DiagnosticsTexts::pulseText(tr("%1 p", "abbr for pulse, %1 is the value"),
                                           datastoreGetSint32(DS_TEST_PULSES_C));
    });
    // Only the fill-flow value reacts to a press; the analog rows and the switch row are labels.
    connect(mFillFlowValue, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestInputs2::clearImpCount);
    // Both analog rows go through currentText, so pressure and tank level share the same mA
    // formatting.
    addValueLabel(PressureRow, "m_lblLiqPressSensorValue", [] { return currentText(DS_ANALOG_INPUT_A); });
    addValueLabel(TankRow, "m_lblTankLevelSensorValue", [] { return currentText(DS_ANALOG_INPUT_B); });
    // The remote master row reads the digital input directly on each refresh: nonzero shows On and
    // zero shows Off.
    addValueLabel(RemoteMasterRow, "m_lblMasterInputValue",
                  [] { return io_ifGetDigitalInput(IO_IF_INPUT_REMOTE_MASTER) != 0 ? tr("On") : tr("Off"); });
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(50);
}

ConfigDiagnosticsTestInputs2::~ConfigDiagnosticsTestInputs2() = default;

QString ConfigDiagnosticsTestInputs2::currentText(uint32_t item)
{
    // The item is read as an unsigned 16-bit value, and the %L1 placeholder asks for the locale's
    // number format.
    return DiagnosticsTexts::currentText(tr("%L1 mA"), datastoreGetUint16(item));
}

void ConfigDiagnosticsTestInputs2::clearImpCount(int)
{
    // The row argument is unused, so any press clears every test pulse count together.
    eventPost(EV_OWNER_PERIODIC, EV_DIAG_CLEAR_PULSE_COUNT, 0);
}

void ConfigDiagnosticsTestInputs2::testShown()
{
    // Presence is read on every show, so a sensor added or removed in the settings changes the
    // page the next time it opens.
    const bool fillFlow = datastoreGetBool(DS_FILL_FLOW_SENSOR_PRESENT) != 0;
    mFillFlowLabel->setVisible(fillFlow);
    mFillFlowValue->setVisible(fillFlow);
    // The base page's show handling still runs after the visibility change.
    DiagnosticsTestPage::testShown();
}

}  // namespace ToolsViewWidgets
