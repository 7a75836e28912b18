#pragma once
// Filling page 2: the desired tank content, the actual content, and the
// automatic filling started and stopped by one button, with its progress.
// While it is up the core is in the filling page mode; leaving it always ends
// a running filling. Built twice, as filling page 1 is.
#include "widgettimedfocusupdateqt.h"

#include <cstdint>

class KestromPushButton;
class NumericKeypadWidget;
class QLabel;
class QProgressBar;

namespace ToolsViewWidgets {

class SettingPageKit;

class ToolsViewConfigFilling2 : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    ToolsViewConfigFilling2(QWidget* parent, bool menuInstance);
    ~ToolsViewConfigFilling2() override;

    // The page's kit, which builds the inside for whoever reaches it.
    SettingPageKit* kit() const;
    void timedUpdate() override;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void retranslate();
    void activateFilling();
    void commitDesiredContent(double value);
    void editDesiredContent();
    void showHelp(int id);
    void handleButtonBarPressed(int id);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildInside();
    QString contentUnit(bool longName) const;
    // The content stored in item, shown through quantity q.
    QString contentText(uint32_t q, uint32_t item) const;
    void refreshFillingState();

    const bool mMenuInstance;
    // Inverted by every press of the filling button; decides only while a filling runs.
    bool mFillingToggle = false;
    SettingPageKit* mKit = nullptr;
    KestromPushButton* mFillingButton = nullptr;
    QLabel* mStartLabel = nullptr;
    QProgressBar* mProgress = nullptr;
    QLabel* mFullLabel = nullptr;
    NumericKeypadWidget* mKeypad = nullptr;
};

}  // namespace ToolsViewWidgets
