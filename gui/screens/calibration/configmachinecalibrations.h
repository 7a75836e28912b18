#pragma once
// The calibrations menu of the machine settings: buttons for the speed sensor
// and, while each is present, the flow meter, pressure sensor, tank-level
// sensor and fill-flow meter, over a page stack holding every calibration page
// (the flow-meter pair, the pressure and tank-level menus). The presence of the
// sensors is read on every show, so a sensor switched on by the installer gets
// its button the next time the menu shows.
#include "calmenu.h"

class KestromPushButton;

namespace ToolsViewWidgets {

class ConfigMachineCalFillFlowSensor;
class ConfigMachineCalFlowSensor;
class ConfigMachineCalFlowSensor2;
class ConfigMachineCalImplSpeedSensor;
class ConfigMachineCalPressure;
class ConfigMachineCalTankLevel;

class ConfigMachineCalibrations : public CalMenu {
    Q_OBJECT
public:
    explicit ConfigMachineCalibrations(QWidget* parent = nullptr);

    ConfigMachineCalFlowSensor* flowPage() const { return mFlow; }
    ConfigMachineCalFlowSensor2* flowPage2() const { return mFlow2; }
    ConfigMachineCalPressure* pressureMenu() const { return mPressure; }
    ConfigMachineCalImplSpeedSensor* speedPage() const { return mSpeed; }
    ConfigMachineCalTankLevel* tankLevelMenu() const { return mTankLevel; }
    ConfigMachineCalFillFlowSensor* fillFlowPage() const { return mFillFlow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The top page's place, buttons and layout, at its first show.
    void buildTopPage();
    void retranslate();

    ConfigMachineCalFlowSensor* mFlow;
    ConfigMachineCalFlowSensor2* mFlow2;
    ConfigMachineCalPressure* mPressure;
    ConfigMachineCalImplSpeedSensor* mSpeed;
    ConfigMachineCalTankLevel* mTankLevel;
    ConfigMachineCalFillFlowSensor* mFillFlow;
    int mFlowIndex = 0;
    int mFlow2Index = 0;
    int mPressureIndex = 0;
    int mSpeedIndex = 0;
    int mTankLevelIndex = 0;
    int mFillFlowIndex = 0;
    KestromPushButton* mFlowButton = nullptr;
    KestromPushButton* mPressureButton = nullptr;
    KestromPushButton* mSpeedButton = nullptr;
    KestromPushButton* mTankLevelButton = nullptr;
    KestromPushButton* mFillFlowButton = nullptr;
};

}  // namespace ToolsViewWidgets
