/*
 * Shows the master switch and the section switches as read-only labels. The master row reads one
 * digital input on each refresh. The section row is filled by the static sectionSwitches, which
 * reads the whole input map and turns it into one digit per configured section. keepLines shows
 * that text over several lines.
 */
#include "configdiagnosticstestinputs3.h"

#include "datastore.h"
#include "diagnosticstexts.h"
#include "dscatalogue.h"
#include "io_if.h"
#include "settingpagekit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

ConfigDiagnosticsTestInputs3::ConfigDiagnosticsTestInputs3(QWidget* parent) : DiagnosticsTestPage(parent, Test::Inputs)
{
    setObjectName(QStringLiteral("ConfigDiagnosticsTestInputs3"));
    makeKit<Navigation::BackNextHome>(this, Place::TestInputs3, &ConfigDiagnosticsTestInputs3::buildRows);
}

void ConfigDiagnosticsTestInputs3::buildRows()
{
    describeRow(MasterRow, {[] { return tr("Master Switch", "setting label"); },
                            [] {
                                SettingPageKit::showHelp(tr("Master Switch", "definition header"),
                                                         tr("Test by flipping the Master Switch on/off. Watch that "
                                                            "the on/off status is reflected on screen.",
                                                            "Master Switch definition"));
                            }});
    describeRow(SectionsRow,
                {[] { return tr("Section Switches", "setting label"); },
                 [] {
                     SettingPageKit::showHelp(tr("Section Switches", "definition header"),
                                              tr("Test by flipping the Section Switches on/off. Watch that the "
                                                 "on/off status is reflected on screen.\n1 = Section On\n0 = "
                                                 "Section Off",
                                                 "Section Switches definition"));
                 }});
    addValueLabel(MasterRow, "m_lblMasterInputValue",
                  [] { return io_ifGetDigitalInput(IO_IF_INPUT_MASTER_SWITCH) != 0 ? tr("On") : tr("Off"); });
    // Passing nullptr leaves the label without a single-line text; keepLines supplies its text
    // from sectionSwitches instead.
    keepLines(addValueLabel(SectionsRow, "m_lblSectionSwitchesValue", nullptr), &sectionSwitches);
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(50);
}

ConfigDiagnosticsTestInputs3::~ConfigDiagnosticsTestInputs3() = default;

QString ConfigDiagnosticsTestInputs3::sectionSwitches()
{
    // The map is zeroed first, so any word the read leaves untouched reads as 0.
    uint16_t map[DiagnosticsTexts::SectionMapWords] = {};
    io_ifReadInputs(map);
    // The configured section count, not the size of the map, decides how many digits are produced.
    return DiagnosticsTexts::sectionSwitchString(map, datastoreGetUint16(DS_NUMBER_OF_SECTIONS));
}

}  // namespace ToolsViewWidgets
