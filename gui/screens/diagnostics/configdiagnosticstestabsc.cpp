/*
 * Shows the Sectrix section controller's link, its mode and its section inputs as read-only rows.
 * The constructor hands buildRows to makeKit with the home-or-back bar, because this page has no
 * page after it. buildRows first describes each row's label and help. It then attaches a value
 * whose text comes from a lambda, and that lambda reads the link or the datastore again on each
 * refresh. No row on this page changes the machine.
 */
#include "configdiagnosticstestabsc.h"

#include "datastore.h"
#include "diagnosticstexts.h"
#include "dscatalogue.h"
#include "kestrompushbutton.h"
#include "sectrix.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

ConfigDiagnosticsTestAbsc::ConfigDiagnosticsTestAbsc(QWidget* parent) : DiagnosticsTestPage(parent, Test::Inputs)
{
    setObjectName(QStringLiteral("ConfigDiagnosticsTestAbsc"));
    makeKit<Navigation::HomeOrBack>(this, Place::TestSectrix, &ConfigDiagnosticsTestAbsc::buildRows);
}

void ConfigDiagnosticsTestAbsc::buildRows()
{
    describeRow(ConnectionRow, {[] { return tr("Connection", "setting label"); },
                                [] {
                                    SettingPageKit::showHelp(
                                        tr("Connection", "definition header"),
                                        tr("Tests if the Sectrix unit is connected through the CAN bus. When the "
                                           "connection status is \"No\", check if unit is powered on and cables are "
                                           "properly connected.",
                                           "Connection definition"));
                                }});
    // sectrixLinkIsLost answers 1 while the unit's frames arrive.
    addValueButton(ConnectionRow, "m_connectionValue",
                   [] { return sectrixLinkIsLost() != 0 ? tr("Yes", "button") : tr("No", "button"); });
    describeRow(ModeRow, {[] { return tr("Mode", "setting label"); },
                          [] {
                              SettingPageKit::showHelp(
                                  tr("Mode", "definition header"),
                                  tr("Tests if the Sectrix unit is in Automatic or Manual mode. Mode can be "
                                     "changed on the Sectrix unit.",
                                     "Mode definition"));
                          }});
    // The mode row reads the link's active flag: nonzero shows Automatic and zero shows Manual.
    addValueButton(ModeRow, "m_modeValue",
                   [] { return sectrixIsActive() != 0 ? tr("Automatic", "button") : tr("Manual", "button"); });
    describeRow(SectionsRow,
                {[] { return tr("Section Input", "Setting label"); },
                 [] {
                     SettingPageKit::showHelp(
                         tr("Section Input", "definition header"),
                         tr("Tests if the Sectrix section input is on or off.\n1 = Section On\n0 = Section Off",
                            "Section Input definition"));
                 }});
    // The section value gets no single-line text function here. keepLines gives it multi-line text
    // instead, built from the link's status word and the configured section count, so the text
    // covers as many sections as DS_NUMBER_OF_SECTIONS gives.
    KestromPushButton* sections = addValueButton(SectionsRow, "m_sectionInputValue", nullptr);
    keepLines(sections, [] {
        return DiagnosticsTexts::statusWordString(sectrixGetStatusWord(), datastoreGetUint16(DS_NUMBER_OF_SECTIONS));
    });
    // A stretch factor of 2 at position 1 and 10 at the end divide the column's free space, so
    // most of it falls below the rows.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
}

ConfigDiagnosticsTestAbsc::~ConfigDiagnosticsTestAbsc() = default;

}  // namespace ToolsViewWidgets
