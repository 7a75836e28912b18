#pragma once
// Flow-meter automatic calibration, the second page of the flow-meter pair:
// liquid runs through the meter into a container while the master switch is
// on, the page shows the pulses the core counts, and once the master is off
// the operator enters the collected volume, from which the core computes the
// new calibration number. Every way off the page ends the calibration mode.
#include "calpage.h"

#include <optional>

class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class ConfigMachineCalFlowSensor2 : public CalPairPage {
    Q_OBJECT
public:
    explicit ConfigMachineCalFlowSensor2(QWidget* parent = nullptr);
    ~ConfigMachineCalFlowSensor2() override;

    void timedUpdate() override;

public slots:
    void retranslate();
    void editCalibVolumeValue();
    void commitCalibVolumeValue(double value);
    void calibrationCancel();
    void masterValveActivate();
    void masterValveStatusChanged(bool on);
    void showHelp(int id);
    void handleButtonBarPressed(int id) override;

private:
    void buildInside();
    QString volumeUnit(bool longName) const;
    void showMasterIndicator();

    // The master switch as the last refresh saw it; kept while hidden.
    bool mMasterOn = false;
    // What the page shows, kept while it waits unbuilt: the volume entry open
    // once the valve closed, the valve's state as last reported.
    bool mVolumeOpen = false;
    bool mMasterShown = false;
    std::optional<bool> mIndicatorShows;
    KestromPushButton* mVolumeValue = nullptr;
    KestromPushButton* mMasterIndicator = nullptr;
    KestromPushButton* mCancelButton = nullptr;
    NumericKeypadWidget* mKeypad = nullptr;
};

}  // namespace ToolsViewWidgets
