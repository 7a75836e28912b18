#pragma once
// Valve set-up of the installer menu: regulating valve type, section valve
// type and section valve behaviour, each a choice of two sent to the core.
#include <QWidget>

class ButtonGridWidget;
class KestromPushButton;

namespace ToolsViewWidgets {

class SettingPageKit;

class ConfigOemValveSetup : public QWidget {
    Q_OBJECT
public:
    explicit ConfigOemValveSetup(QWidget* parent = nullptr);
    ~ConfigOemValveSetup() override;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void retranslate();
    void editRegValveType();
    void commitRegValveType(int id);
    void editSectionValveType();
    void commitSectionValveType(int id);
    void editSectionValveBehavior();
    void commitSectionValveBehavior(int id);
    void showHelp(int id);
    void handleButtonBarPressed(int id);

private:
    enum { RowCount = 3 };
    using Edit = void (ConfigOemValveSetup::*)();
    void buildInside();
    QString choiceText(int row) const;
    void editChoice(int row, void (ConfigOemValveSetup::*commit)(int));
    void commitChoice(int row, int id);

    SettingPageKit* mKit = nullptr;
    KestromPushButton* mValues[RowCount] = {};
    ButtonGridWidget* mGrids[RowCount] = {};
    // Null until the row's grid is first opened or asked its options.
    KestromPushButton* mOptions[RowCount][2] = {};
};

}  // namespace ToolsViewWidgets
