#pragma once
// Fill-flow-meter calibration: the fill flow meter's calibration number, and
// its automatic calibration on the same page, step by step: "Calibrate" arms
// the core's fill-flow procedure, the start/stop icon starts and stops the
// count (opening and closing the fill valve when automatic filling is on), the
// collected volume is entered and "Done" hands it to the core, which computes
// the new number.
#include "calpage.h"

#include <optional>

class KestromPushButton;
class NumericKeypadWidget;
class QLabel;

namespace ToolsViewWidgets {

class ConfigMachineCalFillFlowSensor : public CalPairPage {
    Q_OBJECT
public:
    // Help ids; the "Automatic Calibration" label carries the one of the current step.
    enum HelpId {
        NumberHelp = 0,
        AutomaticHelp = 1,
        ArmedHelp = 2,
        CountingHelp = 3,
        VolumeEntryHelp = 4,
        PulseCountHelp = 5,
        VolumeHelp = 6
    };

    explicit ConfigMachineCalFillFlowSensor(QWidget* parent = nullptr);
    ~ConfigMachineCalFillFlowSensor() override;

    void timedUpdate() override;

public slots:
    void retranslate();
    void editCalibValue();
    void commitCalibValue(double value);
    void startCalibration();
    void abortCalibration();
    void showHelp(int id);
    void handleButtonBarPressed(int id) override;
    void masterValveActivate();
    void editCalibVolumeValue();
    void commitCalibVolumeValue(double value);

private:
    void buildInside();
    QString pulseUnit() const;
    QString volumeUnit(bool longName) const;
    QString minimumVolumeText() const;
    QString valueFormat() const;
    // Rows 0 and 1: the number row, or the pulse count (and the volume row).
    void showCountRows(bool counting, bool volume);
    // The step's buttons, rows and icon, from the page's data.
    void showStep();
    void showIdle();

    // Where the run stands, kept while the page waits unbuilt; the page shows
    // it once built.
    enum class Step { Idle, Armed, Counting, VolumeEntry };
    Step mStep = Step::Idle;
    bool mValveOpen = false;
    bool mVolumeEntered = false;
    std::optional<bool> mIconShowsOpen;
    bool mCompleted = false;
    double mShownVolume = 0.0;
    KestromPushButton* mNumberLabel = nullptr;
    KestromPushButton* mNumberValue = nullptr;
    KestromPushButton* mPulseLabel = nullptr;
    QLabel* mPulseValue = nullptr;
    KestromPushButton* mVolumeLabel = nullptr;
    KestromPushButton* mVolumeValue = nullptr;
    KestromPushButton* mAutoLabel = nullptr;
    KestromPushButton* mCalibrateButton = nullptr;
    KestromPushButton* mStartStopButton = nullptr;
    KestromPushButton* mDoneButton = nullptr;
    NumericKeypadWidget* mNumberKeypad = nullptr;
    NumericKeypadWidget* mVolumeKeypad = nullptr;
};

}  // namespace ToolsViewWidgets
