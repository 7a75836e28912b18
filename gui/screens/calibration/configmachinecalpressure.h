#pragma once
// The liquid pressure sensor's calibration menu: "No Pressure" (the zero point)
// and "Maximum Pressure" (the span), with the zero page, the span settings page
// and the span run page in a page stack of its own; next on the span pair
// switches between its two pages.
#include "calmenu.h"

class KestromPushButton;

namespace ToolsViewWidgets {

class ConfigMachineCalPressSensorMaxPressure;
class ConfigMachineCalPressSensorMaxPressure2;
class ConfigMachineCalPressSensorNoPressure;

class ConfigMachineCalPressure : public CalMenu {
    Q_OBJECT
public:
    explicit ConfigMachineCalPressure(QWidget* parent = nullptr);

    ConfigMachineCalPressSensorNoPressure* zeroPage() const { return mZeroPage; }
    ConfigMachineCalPressSensorMaxPressure* spanSettingsPage() const { return mSpanSettingsPage; }
    ConfigMachineCalPressSensorMaxPressure2* spanRunPage() const { return mSpanRunPage; }

private:
    // The top page's place, buttons and texts, at its first show.
    void buildTopPage();
    void retranslate();

    ConfigMachineCalPressSensorNoPressure* mZeroPage;
    ConfigMachineCalPressSensorMaxPressure* mSpanSettingsPage;
    ConfigMachineCalPressSensorMaxPressure2* mSpanRunPage;
    int mZeroIndex = 0;
    int mSpanSettingsIndex = 0;
    KestromPushButton* mZeroButton = nullptr;
    KestromPushButton* mSpanButton = nullptr;
};

}  // namespace ToolsViewWidgets
