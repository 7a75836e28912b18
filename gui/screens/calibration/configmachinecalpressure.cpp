#include "configmachinecalpressure.h"

#include "calibrationmenugrid.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configmachinecalpresssensornopressure.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"

namespace ToolsViewWidgets {

ConfigMachineCalPressure::ConfigMachineCalPressure(QWidget* parent)
    : CalMenu(parent, "ConfigMachineCalPressure", "pressureTopPage")
{
    mKit->setPlace(Place::LiquidPressureSensor);
    mKit->retranslateWith(this, &ConfigMachineCalPressure::retranslate);

    mZeroPage = new ConfigMachineCalPressSensorNoPressure(this);
    mSpanSettingsPage = new ConfigMachineCalPressSensorMaxPressure(this);
    mSpanRunPage = new ConfigMachineCalPressSensorMaxPressure2(this);
    const int zeroIndex = mMenu->addPage(mZeroPage);
    const int spanSettingsIndex = mMenu->addPage(mSpanSettingsPage);
    mMenu->addPage(mSpanRunPage);
    mMenu->addChain(mSpanSettingsPage, mSpanRunPage);

    mZeroButton = mMenu->addButton(zeroIndex, "m_noPressureButton");
    mSpanButton = mMenu->addButton(spanSettingsIndex, "m_maxPressureButton");
    layOutCalibrationMenu(mKit, {mZeroButton, mSpanButton}, 15);
    retranslate();
}

void ConfigMachineCalPressure::retranslate()
{
    mZeroButton->setText(tr("No Pressure", "button"));
    mSpanButton->setText(tr("Maximum Pressure", "button"));
}

}  // namespace ToolsViewWidgets
