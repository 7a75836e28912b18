#include "configmachinecalpressure.h"

#include "calibrationmenugrid.h"
#include "calibrationkit.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configmachinecalpresssensornopressure.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"

namespace ToolsViewWidgets {

ConfigMachineCalPressure::ConfigMachineCalPressure(QWidget* parent) : QWidget(parent)
{
    mMenu = makeCalibrationMenu(this, "ConfigMachineCalPressure", "pressureTopPage", Place::LiquidPressureSensor,
                                &ConfigMachineCalPressure::retranslate);
    mKit = mMenu->kit();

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

QStackedWidget* ConfigMachineCalPressure::pageStack() const
{
    return mMenu->stack();
}

void ConfigMachineCalPressure::showTopPage()
{
    mMenu->showTopPage();
}

void ConfigMachineCalPressure::showNextPage()
{
    mMenu->showNextPage();
}

void ConfigMachineCalPressure::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ConfigMachineCalPressure::retranslate()
{
    mZeroButton->setText(tr("No Pressure", "button"));
    mSpanButton->setText(tr("Maximum Pressure", "button"));
}

}  // namespace ToolsViewWidgets
