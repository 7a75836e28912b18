#pragma once
// Test Inputs (1): the pulse counts of the implement wheel, tractor wheel and
// flow sensors and the supply voltage, refreshed every 100 ms while the core
// is in test mode. Pressing a count restarts every test count at 0.
#include "diagnosticstestpage.h"

#include <cstdint>

namespace ToolsViewWidgets {

class ConfigDiagnosticsTestInputs : public DiagnosticsTestPage {
    Q_OBJECT
public:
    explicit ConfigDiagnosticsTestInputs(QWidget* parent = nullptr);
    ~ConfigDiagnosticsTestInputs() override;

signals:
    void nextPage();

public slots:
    void clearImpCount(int row);

private:
    enum { ImplementRow = 0, TractorRow = 1, SupplyRow = 2, FlowRow = 3 };
    void buildRows();
    // A pulse row: its count, its help, a touch restarts every count.
    void addPulseRow(int row, RowDescription description, const char* valueName, uint32_t countItem);
    QString sensorHelp() const;
};

}  // namespace ToolsViewWidgets
