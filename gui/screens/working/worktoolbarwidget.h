#pragma once
// The working screen's tool bar, a window of its own over the screen: switches
// between automatic and manual rate regulation, steps or zeroes the rate boost
// (automatic) or drives the pressure while an arrow is held (manual), leads
// home and closes itself. It only emits signals; the working screen acts on them.
// A pop-up window of the kit: hidden, it gives back its window and pixels.
#include "modalpopups.h"
#include "widgetinside.h"

class KestromPushButton;

class WorkToolBarWidget : public ModalPopupWindow {
    Q_OBJECT
public:
    // Built without a parent: a frameless, application-modal window.
    WorkToolBarWidget();

    void timedUpdate() override;

    int rateStep() const { return mRateStep; }
    bool spraying() const { return mSpraying; }

signals:
    void ShowHomeView();
    void CloseWorkToolBarView();
    void AutoManRegStateChanged(bool manual);
    void ZeroBoostPct();
    void IncBoostPct(int step);
    void IncLiqPressure();
    void DecBoostPct(int step);
    void DecLiqPressure();
    void StopLiqPressureChange();

public slots:
    void handleHomeBtnPressed();
    void handleCloseBtnPressed();
    void handleAutoManBtnPressed();
    void handleZeroBoostBtnPressed();
    void handleIncBoostBtnPressed();
    void handleIncLiqPressureBtnPressed();
    void handleDecBoostBtnPressed();
    void handleDecLiqPressureBtnPressed();
    void handleLiqPressureBtnReleased();
    void handleWorkStatusChanged(bool spraying);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();
    // Texts and visibility after the regulation mode (bit 0 of
    // DS_MANUAL_PRESSURE_BITS), the home button after the spraying state.
    void showButtons();
    // Most shifts never open the bar: its buttons are made when it first opens.
    void buildButtons();
    KestromPushButton* makeButton(const char* objectName);

    KestromPushButton* mHomeButton = nullptr;
    KestromPushButton* mCloseButton = nullptr;
    KestromPushButton* mAutoManButton = nullptr;
    KestromPushButton* mZeroBoostButton = nullptr;
    KestromPushButton* mUpButton = nullptr;
    KestromPushButton* mDownButton = nullptr;
    bool mSpraying = false;
    int mRateStep = 0;
    ToolsViewWidgets::WidgetInside mInside;
    // The spraying state the periodic refresh last saw; shared by every tool bar.
    static bool sLastSpraying;
};
