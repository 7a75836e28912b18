#pragma once
// The console's sound page: whether a touched button beeps (alarm beeps do not
// depend on it).
#include <QWidget>

class ButtonGridWidget;
class KestromPushButton;

namespace ToolsViewWidgets {

class SettingPageKit;

class ToolsViewConsoleSound : public QWidget {
    Q_OBJECT
public:
    explicit ToolsViewConsoleSound(QWidget* parent = nullptr);

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void editKeyBeep();
    void commitKeyBeep(int selection);
    void showHelp(int which);
    void handleButtonBarPressed(int id);

private:
    void retranslate();

    SettingPageKit* mKit;
    ButtonGridWidget* mGrid;
    KestromPushButton* mDisable;
    KestromPushButton* mEnable;
};

}  // namespace ToolsViewWidgets
