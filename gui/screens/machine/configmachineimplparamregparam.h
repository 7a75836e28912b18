#pragma once
// Regulation parameters: coarse and fine response of the regulating valve,
// the tip spacing and the regulation mode (flow or pressure based). A static
// page of the implement parameters menu: it refreshes on show and after each
// commit; the core validates and stores every value.
#include <QWidget>

class ButtonGridWidget;
class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class SettingPageKit;

class ConfigMachineImplParamRegParam : public QWidget {
    Q_OBJECT
public:
    explicit ConfigMachineImplParamRegParam(QWidget* parent = nullptr);
    ~ConfigMachineImplParamRegParam() override;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void retranslate();
    void editRoughValue();
    void commitRoughValue(double value);
    void editFineValue();
    void commitFineValue(double value);
    void editNozzleSpacing();
    void commitNozzleSpacing(double value);
    void editRegulMode();
    void commitRegulMode(int id);
    void showHelp(int id);
    void handleButtonBarPressed(int id);

private:
    void buildInside();
    QString spacingUnit(bool shortForm) const;

    SettingPageKit* mKit = nullptr;
    KestromPushButton* mRoughValue = nullptr;
    KestromPushButton* mFineValue = nullptr;
    KestromPushButton* mSpacingValue = nullptr;
    KestromPushButton* mRegulModeValue = nullptr;
    NumericKeypadWidget* mRoughKeypad = nullptr;
    NumericKeypadWidget* mFineKeypad = nullptr;
    NumericKeypadWidget* mSpacingKeypad = nullptr;
    ButtonGridWidget* mRegulModeGrid = nullptr;
    // Null until the grid is first opened or asked its options.
    KestromPushButton* mFlowOption = nullptr;
    KestromPushButton* mPressureOption = nullptr;
};

}  // namespace ToolsViewWidgets
