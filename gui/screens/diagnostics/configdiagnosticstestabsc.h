#pragma once
// Test Sectrix: whether the Sectrix section controller answers on CAN, its
// mode and its section inputs, as the link keeps them, refreshed every 100 ms.
// The page only displays; while it is up the core is in test mode.
#include "diagnosticstestpage.h"

namespace ToolsViewWidgets {

class ConfigDiagnosticsTestAbsc : public DiagnosticsTestPage {
    Q_OBJECT
public:
    explicit ConfigDiagnosticsTestAbsc(QWidget* parent = nullptr);
    ~ConfigDiagnosticsTestAbsc() override;

private:
    enum { ConnectionRow = 0, ModeRow = 1, SectionsRow = 2 };
    void buildRows();
};

}  // namespace ToolsViewWidgets
