#pragma once
// Zero point of the liquid pressure sensor: the live raw reading as a bar and
// "Calibrate", which has the core store that reading as the sensor's zero.
// A reading the zero's limits refuse is reported as a failure, the old zero kept.
#include "calpage.h"

#include "sensorbarrow.h"

class KestromPushButton;

namespace ToolsViewWidgets {

class ConfigMachineCalPressSensorNoPressure : public CalPage {
    Q_OBJECT
public:
    explicit ConfigMachineCalPressSensorNoPressure(QWidget* parent = nullptr);

    void timedUpdate() override;

public slots:
    void retranslate();
    void calibrationDone();
    void showHelp(int id);

private:
    KestromPushButton* mHelpButton;
    KestromPushButton* mCalibrateButton;
    SensorBarRow mBar;
};

}  // namespace ToolsViewWidgets
