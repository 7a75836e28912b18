#pragma once
// Job parameters: what the operator sets before each job. Three stored
// application rates and which of them is the target, the fitted tip preset,
// and either the circulation switch or the idle pressure (by the installer's
// circulation type and sensors). A live page: the rate follows changes made
// elsewhere (the working screen) while it is shown.
#include "widgettimedfocusupdateqt.h"

#include <QSize>

#include <cstdint>

class ButtonGridWidget;
class KestromPushButton;
class NumericKeypadWidget;
class QLabel;

namespace ToolsViewWidgets {

class SettingPageKit;

class ToolsViewConfigJobParam : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    explicit ToolsViewConfigJobParam(QWidget* parent = nullptr);

    static constexpr int PresetCount = 5;

    void timedUpdate() override;

signals:
    void goBack();
    void ShowHomeView(int id);

public slots:
    // On a page never shown the commits build its inside first (their setting
    // is stored all the same); retranslate() leaves it to the build.
    void retranslate();
    void editApplRateNumber();
    void commitApplRateNumber(int number);
    void editApplRate();
    void commitApplRate(double value);
    void editNozzleType();
    void commitNozzleType(int preset);
    void showHelp(int id);
    void handleButtonBarPressed(int id);
    void editCirculation();
    void commitCirculation(int id);
    void editIdlePressure();
    void commitIdlePressure(double value);

private:
    void buildInside();
    // The rate quantity: mass rates in NH3 mode, turf rates with the turf flag.
    static uint32_t rateQuantity();
    // Rate number n's stored rate in display units.
    static double rateDisplayValue(int number);
    QString rateUnitText(bool shortForm) const;
    QString pressureUnitText() const;
    QString tipPresetName(int preset) const;
    // The rate keypad's range in display units.
    double rateMinimum() const;
    double rateMaximum() const;

    // The circulation and rate number grids' option texts. Each grid's
    // options are made at its first opening, with the texts of that moment:
    // until then these leave them.
    void retranslateOptions();
    void updateRowVisibility();
    void refreshRateChoices();
    // The tip label's picture of the active preset's tip.
    void refreshTipIcon();
    void makeTipChoices();
    void refreshTipChoices();

    struct PresetButton {
        int series = -1;
        int size = -1;
        QLabel* name = nullptr;
        QLabel* image = nullptr;
    };

    SettingPageKit* mKit = nullptr;
    KestromPushButton* mTipLabel = nullptr;
    KestromPushButton* mCirculationLabel = nullptr;
    KestromPushButton* mCirculationValue = nullptr;
    KestromPushButton* mIdlePressureLabel = nullptr;
    KestromPushButton* mIdlePressureValue = nullptr;
    NumericKeypadWidget* mRateKeypad = nullptr;
    NumericKeypadWidget* mIdlePressureKeypad = nullptr;
    ButtonGridWidget* mRateNumberGrid = nullptr;
    ButtonGridWidget* mTipGrid = nullptr;
    ButtonGridWidget* mCirculationGrid = nullptr;
    KestromPushButton* mRateChoices[3] = {};
    KestromPushButton* mCirculationOff = nullptr;
    KestromPushButton* mCirculationOn = nullptr;
    PresetButton mPresets[PresetCount];
    QSize mSmallImageSize;
};

}  // namespace ToolsViewWidgets
