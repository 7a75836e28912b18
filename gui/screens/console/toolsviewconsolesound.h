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
    // On a page never shown the commit builds its inside first: the choice is
    // stored all the same.
    void editKeyBeep();
    void commitKeyBeep(int selection);
    void showHelp(int which);
    void handleButtonBarPressed(int id);

private:
    void buildInside();
    // The grid's option texts, once its first opening made them.
    void retranslate();

    SettingPageKit* mKit = nullptr;
    ButtonGridWidget* mGrid = nullptr;
    KestromPushButton* mDisable = nullptr;
    KestromPushButton* mEnable = nullptr;
};

}  // namespace ToolsViewWidgets
