/*
 * Builds the liquid pressure calibration menu. The constructor creates the three pages and
 * registers them with the menu. The top page's place, buttons and texts come later from
 * buildTopPage, which is handed to the base class as a callback. Only the zero page and the span
 * settings page get buttons; the span run page is reached through the chain from the settings
 * page.
 */
#include "configmachinecalpressure.h"

#include "calibrationmenugrid.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configmachinecalpresssensornopressure.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"

namespace ToolsViewWidgets {

ConfigMachineCalPressure::ConfigMachineCalPressure(QWidget* parent)
    : CalMenu(parent, "ConfigMachineCalPressure", "pressureTopPage", [this] { buildTopPage(); })
{
    mZeroPage = new ConfigMachineCalPressSensorNoPressure(this);
    mSpanSettingsPage = new ConfigMachineCalPressSensorMaxPressure(this);
    mSpanRunPage = new ConfigMachineCalPressSensorMaxPressure2(this);
    // The indices are kept because the buttons that open these pages are made later, in
    // buildTopPage.
    mZeroIndex = mMenu->addPage(mZeroPage);
    mSpanSettingsIndex = mMenu->addPage(mSpanSettingsPage);
    // Added without an index: no button leads to the run page directly.
    mMenu->addPage(mSpanRunPage);
    mMenu->addChain(mSpanSettingsPage, mSpanRunPage);
}

void ConfigMachineCalPressure::buildTopPage()
{
    mKit->setPlace(Place::LiquidPressureSensor);
    mKit->retranslateWith(this, &ConfigMachineCalPressure::retranslate);

    mZeroButton = mMenu->addButton(mZeroIndex, "m_noPressureButton");
    mSpanButton = mMenu->addButton(mSpanSettingsIndex, "m_maxPressureButton");
    layOutCalibrationMenu(mKit, {mZeroButton, mSpanButton}, 15);
    // Must follow the two addButton calls, since retranslate writes into both buttons.
    retranslate();
}

void ConfigMachineCalPressure::retranslate()
{
    mZeroButton->setText(tr("No Pressure", "button"));
    mSpanButton->setText(tr("Maximum Pressure", "button"));
}

}  // namespace ToolsViewWidgets
