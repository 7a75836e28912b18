#pragma once
// Flow-meter calibration: the main flow meter's calibration number (pulses per
// litre with three decimals in every unit system), the low and high flow
// limits, and the start of the automatic calibration by collected volume,
// which runs on the second page of the pair (ConfigMachineCalFlowSensor2).
#include "calpage.h"

class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class ConfigMachineCalFlowSensor : public CalPairPage {
    Q_OBJECT
public:
    explicit ConfigMachineCalFlowSensor(QWidget* parent = nullptr);
    ~ConfigMachineCalFlowSensor() override;

    void timedUpdate() override;

public slots:
    void retranslate();
    void editCalibValue();
    void commitCalibValue(double value);
    void editLowFlowLimitValue();
    void commitLowFlowLimitValue(double value);
    void editHighFlowLimitValue();
    void commitHighFlowLimitValue(double value);
    void startCalibration();
    void showHelp(int id);

private:
    void buildInside();
    QString flowUnit(bool longName) const;
    QString minimumVolumeText() const;
    QString valueFormat() const;
    void editFlowLimit(uint32_t quantity, const QString& title, void (ConfigMachineCalFlowSensor::*commit)(double));

    KestromPushButton* mCalibrateButton = nullptr;
    NumericKeypadWidget* mNumberKeypad = nullptr;
    NumericKeypadWidget* mLowKeypad = nullptr;
    NumericKeypadWidget* mHighKeypad = nullptr;
};

}  // namespace ToolsViewWidgets
