#pragma once
// Speed sensor calibration: the implement wheel's pulses per 100 m, typed in or
// counted while the operator drives a known distance (100 m, or 300 ft in the
// imperial and US systems). While the page is up the core is in the
// calibration page mode; leaving it cancels a running calibration and gives
// back the speed source that was set when the page was shown.
#include "calpage.h"

#include <cstdint>

class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class ConfigMachineCalImplSpeedSensor : public CalPage {
    Q_OBJECT
public:
    explicit ConfigMachineCalImplSpeedSensor(QWidget* parent = nullptr);
    ~ConfigMachineCalImplSpeedSensor() override;

    bool isIdle() const { return mIdle; }
    void timedUpdate() override;

public slots:
    void retranslate();
    void editCalibValue();
    void commitCalibValue(double value);
    void startCalibration();
    void calibrationDone();
    void calibrationCancel();
    void showHelp(int id);
    void handle1msUpdateCalValue();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildInside();
    QString distanceText(bool longForm) const;
    void showIdleButtons(bool idle);

    bool mIdle = true;
    bool mTookPageMode = false;
    uint8_t mSavedSpeedSource;
    KestromPushButton* mAutoLabel = nullptr;
    KestromPushButton* mCalibrateButton = nullptr;
    KestromPushButton* mDoneButton = nullptr;
    KestromPushButton* mCancelButton = nullptr;
    NumericKeypadWidget* mKeypad = nullptr;
};

}  // namespace ToolsViewWidgets
