#pragma once
// Test Outputs (1): the regulating valve driven with a signed duty cycle, the
// master and fill valves opened and closed by hand. Showing the page puts the
// core's outputs into test mode; hiding it ends test mode, which stops the
// valve drive and closes both valves.
#include "diagnosticstestpage.h"

class ButtonGridWidget;
class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class ConfigDiagnosticsTestOutputs : public DiagnosticsTestPage {
    Q_OBJECT
public:
    explicit ConfigDiagnosticsTestOutputs(QWidget* parent = nullptr);
    ~ConfigDiagnosticsTestOutputs() override;

signals:
    void nextPage();

public slots:
    void editLiqValvePwmValue();
    void commitLiqValvePwm(double value);
    void editOnOffState(int row);
    void commitMasterValveOnOffState(int state);
    void commitFillValveOnOffState(int state);

private:
    enum { DutyRow = 0, MasterRow = 1, FillRow = 2 };
    void buildRows();
    // Each test starts with the valve still and both valves closed; the fill
    // valve's row only with automatic filling.
    void testShown() override;
    QString valveText(int state) const;

    KestromPushButton* mFillLabel = nullptr;
    KestromPushButton* mFillValue = nullptr;
    NumericKeypadWidget* mKeypad = nullptr;
    ButtonGridWidget* mGrid = nullptr;
    // 1 while the commanded duty is positive, 0 for negative.
    int mDirection = 0;
    int mMasterValveState = 0;
    int mFillValveState = 0;
};

}  // namespace ToolsViewWidgets
