#pragma once
// The second display page: screenshot mode, in which the main window offers
// its camera button (the choice lasts until the console is switched off). Its
// next button leads back to the first display page.
#include <QWidget>

class ButtonGridWidget;
class KestromPushButton;

namespace ToolsViewWidgets {

class SettingPageKit;

class ToolsViewConsoleDisplay2 : public QWidget {
    Q_OBJECT
public:
    explicit ToolsViewConsoleDisplay2(QWidget* parent = nullptr);
    ~ToolsViewConsoleDisplay2() override;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    // On a page never shown the commit builds its inside first: the choice is
    // stored all the same.
    void editScreenShot();
    void commitScreenShot(int selection);
    void showHelp(int which);
    void handleButtonBarPressed(int id);

private:
    void buildInside();
    // The grid's option texts, once its first opening made them.
    void retranslate();
    QString screenShotText() const;

    SettingPageKit* mKit = nullptr;
    ButtonGridWidget* mGrid = nullptr;
    KestromPushButton* mDisable = nullptr;
    KestromPushButton* mEnable = nullptr;
};

}  // namespace ToolsViewWidgets
