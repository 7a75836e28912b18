/*
 * Builds the calibrations menu. The constructor creates every calibration page, registers each in
 * the menu's page stack and keeps the returned index, then chains the two flow-meter pages. The
 * top page's buttons and layout are made lazily by buildTopPage, which the base menu runs through
 * the callback handed to CalMenu. Each program-caused show makes sure the top page exists, then
 * sets the optional sensors' buttons visible from their presence items in the data store.
 */
#include "configmachinecalibrations.h"

#include "configmachinecalfillflowsensor.h"
#include "configmachinecalflowsensor.h"
#include "configmachinecalflowsensor2.h"
#include "configmachinecalimplspeedsensor.h"
#include "configmachinecalpressure.h"
#include "configmachinecaltanklevel.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "pagemenu.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

ConfigMachineCalibrations::ConfigMachineCalibrations(QWidget* parent)
    : CalMenu(parent, "ConfigMachineCalibrations", "calibrationsTopPage", [this] { buildTopPage(); })
{
    mFlow = new ConfigMachineCalFlowSensor(this);
    mFlow2 = new ConfigMachineCalFlowSensor2(this);
    mPressure = new ConfigMachineCalPressure(this);
    mSpeed = new ConfigMachineCalImplSpeedSensor(this);
    mTankLevel = new ConfigMachineCalTankLevel(this);
    mFillFlow = new ConfigMachineCalFillFlowSensor(this);
    // addButton later needs these indices to open each page. mFlow2Index gets no button of its own
    // on the top page.
    mFlowIndex = mMenu->addPage(mFlow);
    mFlow2Index = mMenu->addPage(mFlow2);
    mPressureIndex = mMenu->addPage(mPressure);
    mSpeedIndex = mMenu->addPage(mSpeed);
    mTankLevelIndex = mMenu->addPage(mTankLevel);
    mFillFlowIndex = mMenu->addPage(mFillFlow);
    mMenu->addChain(mFlow, mFlow2);
}

void ConfigMachineCalibrations::buildTopPage()
{
    mKit->setPlace(Place::Calibrations);
    mKit->retranslateWith(this, &ConfigMachineCalibrations::retranslate);

    // The buttons exist only after this runs, so showEvent calls mMenu->buildTopPage() before
    // touching them.
    mFlowButton = mMenu->addButton(mFlowIndex, "m_flowSensorButton");
    mPressureButton = mMenu->addButton(mPressureIndex, "m_pressureSensorButton");
    mSpeedButton = mMenu->addButton(mSpeedIndex, "m_speedSensorButton");
    mTankLevelButton = mMenu->addButton(mTankLevelIndex, "m_tankLevelSensorButton");
    mFillFlowButton = mMenu->addButton(mFillFlowIndex, "m_fillFlowSensorButton");

    // The speed sensor alone on the left; the sensors that may be absent on the right.
    QVBoxLayout* left = new QVBoxLayout;
    left->addWidget(mSpeedButton);
    left->addStretch(10);
    QVBoxLayout* right = new QVBoxLayout;
    // A hidden button takes no space in the box layout, so the visible sensors close up toward the
    // top, and the final stretch of 10 takes the spare height.
    for (KestromPushButton* button : {mFlowButton, mPressureButton, mTankLevelButton, mFillFlowButton}) {
        right->addWidget(button);
        right->addStretch(0);
    }
    right->addStretch(10);
    // Columns of one width: the speed sensor's text keeps its margins as the others do.
    QHBoxLayout* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // With a factor of 2 above the columns and 10 below, spare height falls mostly below the
    // buttons.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addLayout(columns);
    mKit->column()->addStretch(10);
    retranslate();
}

void ConfigMachineCalibrations::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shows that programCaused rejects return here and leave the buttons as the last refresh set
    // them.
    if (!SettingPageKit::programCaused(event))
        return;
    // The sensors' buttons follow every show of the menu, also one on a sub-page.
    mMenu->buildTopPage();
    // A presence value of 0 hides a button and any nonzero value shows it. The speed sensor's
    // button is never hidden here.
    mFlowButton->setVisible(datastoreGetAsInt32(DS_FLOW_SENSOR_PRESENT) != 0);
    mPressureButton->setVisible(datastoreGetAsInt32(DS_PRESSURE_SENSOR_PRESENT) != 0);
    mTankLevelButton->setVisible(datastoreGetAsInt32(DS_TANK_SENSOR_PRESENT) != 0);
    mFillFlowButton->setVisible(datastoreGetAsInt32(DS_FILL_FLOW_SENSOR_PRESENT) != 0);
}

void ConfigMachineCalibrations::retranslate()
{
    mFlowButton->setText(tr("Flow Sensor", "button"));
    mPressureButton->setText(tr("Liquid Pressure Sensor", "button"));
    mSpeedButton->setText(tr("Implement Speed Sensor", "button"));
    mTankLevelButton->setText(tr("Tank Level Sensor", "button"));
    mFillFlowButton->setText(tr("Fill Flow Sensor", "button"));
}

}  // namespace ToolsViewWidgets
