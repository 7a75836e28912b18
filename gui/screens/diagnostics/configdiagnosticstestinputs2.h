#pragma once
// Test Inputs (2): the fill-flow pulse count (only with a fill-flow sensor),
// the liquid-pressure and tank-level sensor currents and the remote master
// signal, refreshed every 100 ms while the core is in test mode.
#include "diagnosticstestpage.h"

#include <cstdint>

namespace ToolsViewWidgets {

class ConfigDiagnosticsTestInputs2 : public DiagnosticsTestPage {
    Q_OBJECT
public:
    explicit ConfigDiagnosticsTestInputs2(QWidget* parent = nullptr);
    ~ConfigDiagnosticsTestInputs2() override;

signals:
    void nextPage();

public slots:
    void clearImpCount(int row);

private:
    enum { FillFlowRow = 0, PressureRow = 1, TankRow = 2, RemoteMasterRow = 3 };
    void buildRows();
    // The fill-flow row only with a fill-flow sensor, as the machine has it now.
    void testShown() override;
    static QString currentText(uint32_t item);

    KestromPushButton* mFillFlowLabel = nullptr;
    KestromPushButton* mFillFlowValue = nullptr;
};

}  // namespace ToolsViewWidgets
