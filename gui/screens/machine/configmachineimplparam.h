#pragma once
// The implement parameters menu: section configuration, tip presets (a pair of
// pages) and regulation parameters, each a page of the menu's own stack. Back
// on a page returns to the menu's buttons; home does too and passes the request on.
#include <QWidget>

class KestromPushButton;
class QStackedWidget;

namespace ToolsViewWidgets {

class ConfigMachineImplParamNozSetup;
class ConfigMachineImplParamNozSetup2;
class ConfigMachineImplParamRegParam;
class ConfigMachineImplParamSectWidth;
class SettingPageKit;
template <typename Menu>
class PageMenu;

class ConfigMachineImplParam : public QWidget {
    Q_OBJECT
public:
    explicit ConfigMachineImplParam(QWidget* parent = nullptr);

    QStackedWidget* stack() const;
    int sectionsIndex() const { return mSectionsIndex; }
    int presetsIndex() const { return mPresetsIndex; }
    int referenceIndex() const { return mReferenceIndex; }
    int regulationIndex() const { return mRegulationIndex; }

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void showTopPage();
    void showNextPage();
    void handleButtonBarPressed(int id);

private:
    // The top page's kit, buttons and texts, at its first show.
    void buildTopPage();
    void retranslate();

    PageMenu<ConfigMachineImplParam>* mMenu;
    SettingPageKit* mKit = nullptr;
    ConfigMachineImplParamSectWidth* mSections;
    ConfigMachineImplParamNozSetup* mPresets;
    ConfigMachineImplParamNozSetup2* mReference;
    ConfigMachineImplParamRegParam* mRegulation;
    KestromPushButton* mSectionsButton = nullptr;
    KestromPushButton* mPresetsButton = nullptr;
    KestromPushButton* mRegulationButton = nullptr;
    int mSectionsIndex = 0;
    int mPresetsIndex = 0;
    int mReferenceIndex = 0;
    int mRegulationIndex = 0;
};

}  // namespace ToolsViewWidgets
