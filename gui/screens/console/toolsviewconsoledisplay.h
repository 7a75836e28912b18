#pragma once
// The console's first display page: night mode, the colour scheme of the mode
// in force, the LCD brightness and the touch-screen calibration. Day and night
// each keep a scheme and a brightness; night mode chooses the pair in force.
#include <QString>
#include <QWidget>

#include <cstdint>

class ButtonGridWidget;
class CPopupQuery;
class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class SettingPageKit;

class ToolsViewConsoleDisplay : public QWidget {
    Q_OBJECT
public:
    explicit ToolsViewConsoleDisplay(QWidget* parent = nullptr);
    ~ToolsViewConsoleDisplay() override;

    // The scheme and brightness of the mode in force (the page's night flag).
    int getStyle() const;
    void setStyle(int index);
    int getBrightness() const;
    void setBrightness(uint8_t value);

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    // On a page never shown the commits build its inside first: the choice
    // is stored and applied all the same.
    void editColorScheme();
    void commitColorScheme(int index);
    void editBrightness();
    void commitBrightness(double value);
    void startCalibrationButtonPressed();
    void startCalibration();
    void handleYesNoQueryResponse(CPopupQuery* query, int answer);
    void handleOkayQueryResponse(CPopupQuery* query, int answer);
    void showHelp(int which);
    void handleButtonBarPressed(int id);
    void commitNightMode(int selection);
    void editNightMode();

private:
    void buildInside();
    void retranslate();
    // The grids' option texts, of each grid whose first opening made them.
    void retranslateOptions();
    void updateNightModeSelection();
    QString schemeLabel(int index, bool small) const;

    bool mNight = false;
    SettingPageKit* mKit = nullptr;
    KestromPushButton* mNightValue = nullptr;
    ButtonGridWidget* mSchemeGrid = nullptr;
    ButtonGridWidget* mNightGrid = nullptr;
    KestromPushButton* mSchemeChoices[6] = {};
    KestromPushButton* mNightOff = nullptr;
    KestromPushButton* mNightOn = nullptr;
    NumericKeypadWidget* mKeypad = nullptr;
};

}  // namespace ToolsViewWidgets
