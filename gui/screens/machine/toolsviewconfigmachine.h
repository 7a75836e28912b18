#pragma once
// The machine settings menu, the entry to every machine setting: filling,
// operation, implement parameters, calibrations and alarms, over a page stack
// of its own holding those pages for the life of the program. The filling pair
// here is the menu's own instance (home shown); its next toggles the two
// pages. Back on a page returns to this menu; home returns this menu to its
// top page and passes the request up, so the next visit starts here.
//
//   auto* machine = new ToolsViewConfigMachine(this);
//   connect(machine, &ToolsViewConfigMachine::goBack, this, &Owner::showTopPage);
//   connect(machine, &ToolsViewConfigMachine::ShowHomeView, this, &Owner::handleButtonBarPressed);
#include <QWidget>

class KestromPushButton;
class QStackedWidget;

namespace ToolsViewWidgets {

class ConfigMachineAlarms;
class ConfigMachineCalibrations;
class ConfigMachineImplParam;
class SettingPageKit;
template <typename Menu>
class PageMenu;
class ToolsViewConfigFilling;
class ToolsViewConfigFilling2;
class ToolsViewConfigOperation;

class ToolsViewConfigMachine : public QWidget {
    Q_OBJECT
public:
    explicit ToolsViewConfigMachine(QWidget* parent = nullptr);

    QStackedWidget* pageStack() const;
    ToolsViewConfigFilling* fillingPage() const { return mFilling; }
    ToolsViewConfigFilling2* fillingPage2() const { return mFilling2; }
    ToolsViewConfigOperation* operationPage() const { return mOperation; }
    ConfigMachineImplParam* implParamMenu() const { return mImplParam; }
    ConfigMachineCalibrations* calibrationsMenu() const { return mCalibrations; }
    ConfigMachineAlarms* alarmsPage() const { return mAlarms; }

signals:
    void goBack();
    void ShowHomeView(int id);

public slots:
    void showTopPage();
    void handleButtonBarPressed(int id);
    void showNextPage();

private:
    // The top page's kit, buttons and texts, at its first show.
    void buildTopPage();
    void retranslate();

    PageMenu<ToolsViewConfigMachine>* mMenu;
    SettingPageKit* mKit = nullptr;
    ToolsViewConfigFilling* mFilling;
    ToolsViewConfigFilling2* mFilling2;
    ToolsViewConfigOperation* mOperation;
    ConfigMachineImplParam* mImplParam;
    ConfigMachineCalibrations* mCalibrations;
    ConfigMachineAlarms* mAlarms;
    int mFillingIndex = 0;
    int mFilling2Index = 0;
    int mOperationIndex = 0;
    int mImplParamIndex = 0;
    int mCalibrationsIndex = 0;
    int mAlarmsIndex = 0;
    KestromPushButton* mFillingButton = nullptr;
    KestromPushButton* mOperationButton = nullptr;
    KestromPushButton* mImplParamButton = nullptr;
    KestromPushButton* mCalibrationsButton = nullptr;
    KestromPushButton* mAlarmsButton = nullptr;
};

}  // namespace ToolsViewWidgets
