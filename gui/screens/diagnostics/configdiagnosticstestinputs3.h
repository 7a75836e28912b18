#pragma once
// Test Inputs (3): the master switch and one "1" or "0" per boom section for
// its section switch, refreshed every 100 ms while the core is in test mode.
#include "diagnosticstestpage.h"

namespace ToolsViewWidgets {

class ConfigDiagnosticsTestInputs3 : public DiagnosticsTestPage {
    Q_OBJECT
public:
    explicit ConfigDiagnosticsTestInputs3(QWidget* parent = nullptr);
    ~ConfigDiagnosticsTestInputs3() override;

    // One character per section, section 1 first (the label shows it in lines).
    static QString sectionSwitches();

signals:
    void nextPage();

private:
    enum { MasterRow = 0, SectionsRow = 1 };
    void buildRows();
};

}  // namespace ToolsViewWidgets
