#pragma once
// Test Inputs (3): the master switch and one "1" or "0" per boom section for
// its section switch, refreshed every 100 ms while the core is in test mode.
#include "diagnosticstestpage.h"

class KestromPushButton;
class QLabel;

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

public slots:
    void retranslate() override;
    void showHelp(int row);

private:
    enum { MasterRow = 0, SectionsRow = 1, RowCount = 2 };
    void refreshValues() override;

    KestromPushButton* mLabels[RowCount];
    QLabel* mMasterInputValue;
    QLabel* mSectionSwitchesValue;
};

}  // namespace ToolsViewWidgets
