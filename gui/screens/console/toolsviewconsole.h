#pragma once
// The console menu, page 4 of the view stack: display, culture (language,
// units, date and time), sound and the version information. It holds the
// console pages in its own stack; back from a page returns to the menu's top
// page, home leaves the menu on its top page for the next visit.
#include <QWidget>

class KestromPushButton;
class QStackedWidget;

namespace ToolsViewWidgets {

class SettingPageKit;
template <typename Menu>
class PageMenu;
class ToolsViewConsoleAbout;
class ToolsViewConsoleCulture;
class ToolsViewConsoleDisplay;
class ToolsViewConsoleDisplay2;
class ToolsViewConsoleSound;

class ToolsViewConsole : public QWidget {
    Q_OBJECT
public:
    explicit ToolsViewConsole(QWidget* parent = nullptr);
    ~ToolsViewConsole() override;

    QStackedWidget* pageStack() const;
    // The held pages; asking for one builds the menu's inside.
    ToolsViewConsoleDisplay* displayPage() const;
    ToolsViewConsoleDisplay2* display2Page() const;
    ToolsViewConsoleCulture* culturePage() const;
    ToolsViewConsoleAbout* aboutPage() const;
    ToolsViewConsoleSound* soundPage() const;

signals:
    void ShowHomeView();

public slots:
    void showTopPage();
    void showNextPage();
    void handleButtonBarPressed(int id);

private:
    void buildInside();
    void retranslate();

    PageMenu<ToolsViewConsole>* mMenu = nullptr;
    SettingPageKit* mKit = nullptr;
    ToolsViewConsoleDisplay* mDisplay = nullptr;
    ToolsViewConsoleDisplay2* mDisplay2 = nullptr;
    ToolsViewConsoleCulture* mCulture = nullptr;
    ToolsViewConsoleAbout* mAbout = nullptr;
    ToolsViewConsoleSound* mSound = nullptr;
    int mDisplayIndex = -1;
    int mDisplay2Index = -1;
    KestromPushButton* mDisplayButton = nullptr;
    KestromPushButton* mCultureButton = nullptr;
    KestromPushButton* mSoundButton = nullptr;
    KestromPushButton* mAboutButton = nullptr;
};

}  // namespace ToolsViewWidgets
