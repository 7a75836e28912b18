#pragma once
// Filling page 1: the actual tank content set by hand or reloaded to the full
// tank, and the density type and factor of the product. Built twice: in the
// machine settings menu (menu instance, home shown) and as the working
// screen's own filling page (home hidden). "Next" leads to the automatic
// filling page and is offered only with a tank or fill-flow sensor.
#include "widgettimedfocusupdateqt.h"

class ButtonGridWidget;
class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class SettingPageKit;

class ToolsViewConfigFilling : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    ToolsViewConfigFilling(QWidget* parent, bool menuInstance);
    ~ToolsViewConfigFilling() override;

    // The page's kit, which builds the inside for whoever reaches it.
    SettingPageKit* kit() const;
    void timedUpdate() override;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void retranslate();
    void editTankContent();
    void commitTankContent(double value);
    void reloadFullTankValue();
    void editDensityType();
    void commitDensityType(int choice);
    void editDensityFactor();
    void commitDensityFactor(double value);
    void showHelp(int id);
    void handleButtonBarPressed(int id);

private:
    void buildInside();
    void retranslateOptions();
    // The content unit's short ("l", "gal") or long name of the unit system in force.
    QString contentUnit(bool longName) const;
    // The density factor is edited only for a fertilizer.
    void refreshDensityFactorState();

    const bool mMenuInstance;
    SettingPageKit* mKit = nullptr;
    KestromPushButton* mFullTankLabel = nullptr;
    KestromPushButton* mContentValue = nullptr;
    KestromPushButton* mFullTankButton = nullptr;
    KestromPushButton* mDensityFactorValue = nullptr;
    // Null until the grid is first opened or asked its options.
    KestromPushButton* mWaterOption = nullptr;
    KestromPushButton* mFertilizerOption = nullptr;
    NumericKeypadWidget* mContentKeypad = nullptr;
    NumericKeypadWidget* mFactorKeypad = nullptr;
    ButtonGridWidget* mDensityGrid = nullptr;
};

}  // namespace ToolsViewWidgets
