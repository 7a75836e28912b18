#pragma once
// The settings entry (page 2 of the view stack): job parameters, machine
// settings and diagnostics open at once; the installer menu only after its
// access code (DS_SETTINGS_PASSWORD), asked for until it has been accepted
// once since start-up (DS_LAST_PASSWORD). The maker-service code opens the
// maker-service page instead and is never remembered. Every page lives in the
// entry's own page stack; home from any depth leaves each menu on the way on
// its top page, then ShowHomeView() asks for the home view.
#include <QWidget>

#include <cstdint>

class KestromPushButton;
class NumericKeypadWidget;
class QStackedWidget;

namespace ToolsViewWidgets {

class ConfigDiagnostics;
class ConfigOem;
class ConfigVelmarOnly;
class SettingPageKit;
template <typename Menu>
class PageMenu;
class ToolsViewConfigJobParam;
class ToolsViewConfigMachine;

class ToolsViewConfiguration : public QWidget {
    Q_OBJECT
public:
    explicit ToolsViewConfiguration(QWidget* parent = nullptr);

    // The code that opens the maker-service page.
    static constexpr uint32_t MakerServiceCode = 7315;

    QStackedWidget* pageStack() const;
    ToolsViewConfigJobParam* jobParamPage() const { return mJobParam; }
    ToolsViewConfigMachine* machineMenu() const { return mMachine; }
    ConfigOem* installerMenu() const { return mInstaller; }
    ConfigDiagnostics* diagnosticsMenu() const { return mDiagnostics; }
    ConfigVelmarOnly* makerServicePage() const { return mMakerService; }

signals:
    void ShowHomeView();

public slots:
    void showTopPage();
    void handleButtonBarPressed(int id);
    void editPassword();
    void commitPassword(double value);
    void showMachineConfig();

private:
    // The top page's kit, buttons and texts, at its first show.
    void buildTopPage();
    void retranslate();

    NumericKeypadWidget* mKeypad;
    PageMenu<ToolsViewConfiguration>* mMenu;
    SettingPageKit* mKit = nullptr;
    ToolsViewConfigJobParam* mJobParam;
    ToolsViewConfigMachine* mMachine;
    ConfigOem* mInstaller;
    ConfigDiagnostics* mDiagnostics;
    ConfigVelmarOnly* mMakerService;
    int mJobParamIndex = 0;
    int mMachineIndex = 0;
    int mInstallerIndex = 0;
    int mDiagnosticsIndex = 0;
    int mMakerServiceIndex = 0;
    KestromPushButton* mJobParamButton = nullptr;
    KestromPushButton* mMachineButton = nullptr;
    KestromPushButton* mInstallerButton = nullptr;
    KestromPushButton* mDiagnosticsButton = nullptr;
};

}  // namespace ToolsViewWidgets
