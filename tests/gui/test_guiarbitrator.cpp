/*
 * Drives the screen arbitrator through a full GUI with an in-process core, and checks which
 * stacked view each tap leads to, what page mode it writes to the store, and what survives a trip
 * home. The Arbitrator fixture puts the store into a known state, builds the arbitrator on a
 * 480×272 parent widget, and offers helpers that find buttons by object name, tap them and pump
 * events. Every test case builds its own fixture, so no case depends on the view or page mode
 * another one left behind. Some cases capture the whole store, the posted events and the widget
 * count before a step, to prove that step changed nothing.
 */
#include "core_inprocess.h"
#include "datacampaign.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventsignals.h"
#include "gui_test.h"
#include "guiarbitrator.h"
#include "guigeometry.h"
#include "homeviewctrl.h"
#include "kestrompushbutton.h"
#include "mainwindow.h"
#include "nozimage.h"
#include "screen_drive.h"
#include "toolsviewconfigfilling.h"
#include "toolsviewconfigfilling2.h"
#include "toolsviewconfigmachine.h"
#include "toolsviewconfiguration.h"
#include "toolsviewconsole.h"
#include "toolsviewdata.h"
#include "workingviewctrl.h"
#include "worktoolbarwidget.h"

#include <doctest/doctest.h>

#include <QPointer>
#include <QStackedWidget>

#include <algorithm>
#include <vector>

namespace {

// A page-mode value the arbitrator never writes, to see whether it wrote one.
constexpr uint16_t untouchedPageMode = 2;

// The page-mode marker is written before the arbitrator exists, so any later value other than the
// marker can only come from the arbitrator.
struct Arbitrator : WithGuiApplication {
    Arbitrator()
    {
        // The settings entry's diagnostics and installer menus read the board.
        REQUIRE(coreStartInProcess());
        guiInitResources();
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        REQUIRE(datastoreSetBool(DS_MASTER_SWITCH, 0) == 0);
        REQUIRE(datastoreSetUint16(DS_PAGE_MODE, untouchedPageMode) == 0);
        // A tap on the tank opens the filling view (no two-second hold).
        REQUIRE(datastoreSetBool(DS_TOUCH_OPERATION, 0) == 0);
        // The parent gets the console's 480×272 size, and the first case checks that the
        // arbitrator fills it exactly.
        screen.resize(480, 272);
        arbitrator = new GuiArbitrator(&screen);
        screen.show();
        // Lets the show and any queued events settle, so the first checks see the view the
        // arbitrator starts on.
        pumpEvents();
    }
    // Finds the home view's button whose object name is homeButton followed by the id, so 3 gives
    // homeButton3; findChild yields null if there is none.
    KestromPushButton* homeButton(int id)
    {
        return arbitrator->view(GuiArbitrator::HomeView)
            ->findChild<KestromPushButton*>(QStringLiteral("homeButton%1").arg(id));
    }
    WorkingViewCtrl* workingScreen() const
    {
        // qobject_cast yields null if the working slot holds a widget of another type.
        return qobject_cast<WorkingViewCtrl*>(arbitrator->view(GuiArbitrator::WorkingView));
    }
    // The working screen's way home: its tool bar, then the bar's home button.
    void homeFromWorkingScreen()
    {
        REQUIRE(arbitrator->currentIndex() == GuiArbitrator::WorkingView);
        tap(workingScreen()->showToolBarButton());
        pumpEvents();
        auto* home = workingScreen()->toolBar()->findChild<KestromPushButton*>(QStringLiteral("m_btnHome"));
        REQUIRE(home != nullptr);
        REQUIRE(home->isVisible());
        tap(home);
        pumpEvents();
        // Only checks that the tool bar closed; callers check which view the arbitrator ended up
        // showing.
        CHECK_FALSE(workingScreen()->toolBar()->isVisible());
    }
    // Touches the named button of a view, which must be the one shown.
    void touch(int view, const char* name)
    {
        // Every child with exactly this object name is a candidate, so "homeButton" never matches
        // the home view's homeButton1. The last visible one in findChildren order wins, so a menu
        // whose stacked pages reuse a name still gets the copy on the page shown.
        REQUIRE(arbitrator->currentIndex() == view);
        // A menu holds pages of its own: the shown one's button.
        KestromPushButton* button = nullptr;
        for (KestromPushButton* candidate :
             arbitrator->view(view)->findChildren<KestromPushButton*>(QString::fromLatin1(name)))
            if (candidate->isVisible())
                button = candidate;
        REQUIRE(button != nullptr);
        REQUIRE(button->isVisible());
        tap(button);
        pumpEvents();
    }
    QWidget screen;
    GuiArbitrator* arbitrator;
};

// Every item of the store as it is now.
std::vector<std::vector<uint8_t>> storeImage()
{
    // One byte vector per store item, indexed by item id and sized by the item's current size; two
    // images compare equal only if every item has the same size and the same bytes.
    std::vector<std::vector<uint8_t>> items(DS_ITEM_COUNT);
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        items[id].resize(datastoreGetSize(id));
        // Items of size zero stay empty and are not read, because an empty vector's data() need
        // not point anywhere.
        if (!items[id].empty())
            datastoreGetData(id, items[id].data());
    }
    return items;
}

// Posted events recorded, and held back from the core, while it lives.
struct HeldEvents {
    // Swaps the process-wide event callback. The destructor always installs recordAndHandleEvent
    // rather than whatever was set before, so two instances must not nest.
    HeldEvents() { eventSetCallback(recordPostedEvent); }
    ~HeldEvents() { eventSetCallback(recordAndHandleEvent); }
};

}  // namespace

TEST_CASE("the console starts on the working screen without writing the page mode")
{
    Arbitrator f;
    // The working view is shown without DS_PAGE_MODE being written, so the fixture's marker must
    // still be there at the end.
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::WorkingView);
    CHECK(qobject_cast<WorkingViewCtrl*>(f.arbitrator->view(GuiArbitrator::WorkingView)) != nullptr);
    CHECK(qobject_cast<ToolsViewWidgets::ToolsViewConfigFilling*>(f.arbitrator->view(6)) != nullptr);
    CHECK(f.arbitrator->geometry() == QRect(0, 0, 480, 272));
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == untouchedPageMode);
}

TEST_CASE("home buttons 1 to 5 open views 1 to 5; only the working screen sets page mode 0")
{
    Arbitrator f;
    // Each round starts on the working screen and goes home through its tool bar, where the page
    // mode reads 4. Button 1 leads back to the working view and writes 0; buttons 2 to 5 open
    // menus that leave the 4 in place.
    for (int id = 1; id <= 5; ++id) {
        CAPTURE(id);
        f.homeFromWorkingScreen();
        CHECK(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == 4);
        KestromPushButton* button = f.homeButton(id);
        REQUIRE(button != nullptr);
        CHECK(button->minimumSize() == GuiGeometry::homeViewButtonSize());
        tap(button);
        pumpEvents();
        CHECK(f.arbitrator->currentIndex() == id);
        CHECK(datastoreGetUint16(DS_PAGE_MODE) == (id == 1 ? 0 : 4));
        // A menu round goes home through the menu's own home button, then showWorkView restores
        // the working screen that the next round's homeFromWorkingScreen requires.
        if (id != 1) {
            // Every menu leads back home.
            f.touch(id, "homeButton");
            CHECK(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);
            f.arbitrator->showWorkView();
        }
    }
}

TEST_CASE("home from a counter page leaves the data menu on its top page for the next visit")
{
    Arbitrator f;
    f.arbitrator->showHomeView();
    auto* data = qobject_cast<ToolsViewWidgets::ToolsViewData*>(f.arbitrator->view(GuiArbitrator::DataMenu));
    REQUIRE(data != nullptr);
    tap(f.homeButton(GuiArbitrator::DataMenu));
    pumpEvents();
    // The campaign page is opened inside the data menu's own page stack; after going home and
    // reopening the menu, that stack must be back on index 0.
    f.touch(GuiArbitrator::DataMenu, "m_campaignButton");
    CHECK(data->pageStack()->currentIndex() == data->pageStack()->indexOf(data->campaignPage()));
    f.touch(GuiArbitrator::DataMenu, "homeButton");
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);
    tap(f.homeButton(GuiArbitrator::DataMenu));
    pumpEvents();
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::DataMenu);
    CHECK(data->pageStack()->currentIndex() == 0);
}

TEST_CASE("home from the machine menu leaves the settings entry on its top page for the next visit")
{
    using ToolsViewWidgets::ToolsViewConfiguration;
    Arbitrator f;
    f.arbitrator->showHomeView();
    auto* settings = qobject_cast<ToolsViewConfiguration*>(f.arbitrator->view(GuiArbitrator::SettingsMenu));
    REQUIRE(settings != nullptr);
    tap(f.homeButton(GuiArbitrator::SettingsMenu));
    pumpEvents();
    // The machine menu has a page stack of its own inside the settings entry. Both stacks must be
    // at index 0 after home, so the reset has to reach the nested menu too.
    f.touch(GuiArbitrator::SettingsMenu, "m_machineButton");
    CHECK(settings->pageStack()->currentWidget() == settings->machineMenu());
    f.touch(GuiArbitrator::SettingsMenu, "m_operationButton");
    f.touch(GuiArbitrator::SettingsMenu, "homeButton");
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);
    tap(f.homeButton(GuiArbitrator::SettingsMenu));
    pumpEvents();
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::SettingsMenu);
    CHECK(settings->pageStack()->currentIndex() == 0);
    CHECK(settings->machineMenu()->pageStack()->currentIndex() == 0);
}

TEST_CASE("home buttons do nothing while the master valve is on")
{
    Arbitrator f;
    f.arbitrator->showHomeView();
    REQUIRE(datastoreSetBool(DS_MASTER_SWITCH, 1) == 0);
    // The marker is written again after the switch goes on, so the final check proves that no
    // blocked tap wrote the page mode. Switching off makes button 1 work at once, and it writes 0.
    REQUIRE(datastoreSetUint16(DS_PAGE_MODE, untouchedPageMode) == 0);
    for (int id = 1; id <= 5; ++id) {
        tap(f.homeButton(id));
        pumpEvents();
        CHECK(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);
    }
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == untouchedPageMode);
    REQUIRE(datastoreSetBool(DS_MASTER_SWITCH, 0) == 0);
    tap(f.homeButton(1));
    pumpEvents();
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::WorkingView);
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 0);
}

TEST_CASE("the filling pages: next toggles between the two, back returns to the working screen")
{
    using ToolsViewWidgets::ToolsViewButtonBar;
    Arbitrator f;
    // With a fill-flow sensor the first page offers automatic filling.
    REQUIRE(datastoreSetBool(DS_FILL_FLOW_SENSOR_PRESENT, 1) == 0);
    REQUIRE(f.arbitrator->currentIndex() == GuiArbitrator::WorkingView);
    // Opening filling from the working screen leaves the page mode as it was. Next then writes 3
    // on the way to page 2, and 0 on the way back to page 1.
    tap(f.workingScreen()->showFillingButton());
    pumpEvents();
    REQUIRE(f.arbitrator->currentIndex() == GuiArbitrator::FillingPage1);
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == untouchedPageMode);
    QWidget* page1 = f.arbitrator->view(GuiArbitrator::FillingPage1);
    QWidget* page2 = f.arbitrator->view(GuiArbitrator::FillingPage2);
    CHECK(qobject_cast<ToolsViewWidgets::ToolsViewConfigFilling2*>(page2) != nullptr);
    // The working screen's own instances have no way home.
    CHECK_FALSE(buttonBarButton(page1, ToolsViewButtonBar::Home)->isVisible());

    tapButtonBar(page1, ToolsViewButtonBar::Next);
    REQUIRE(f.arbitrator->currentIndex() == GuiArbitrator::FillingPage2);
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 3);
    CHECK_FALSE(buttonBarButton(page2, ToolsViewButtonBar::Home)->isVisible());
    tapButtonBar(page2, ToolsViewButtonBar::Next);
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::FillingPage1);
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 0);
    // showNextPage goes straight to page 2. The marker is then written again, so the check after
    // Back proves that Back itself wrote 0.
    f.arbitrator->showNextPage();
    REQUIRE(datastoreSetUint16(DS_PAGE_MODE, untouchedPageMode) == 0);
    tapButtonBar(page2, ToolsViewButtonBar::Back);
    CHECK(f.arbitrator->currentIndex() == GuiArbitrator::WorkingView);
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 0);
}

TEST_CASE("next page outside the filling pages leaves the view")
{
    Arbitrator f;
    // From each of these three views showNextPage has no effect, because it acts only on the
    // filling pages.
    for (int view : {GuiArbitrator::WorkingView, GuiArbitrator::HomeView, GuiArbitrator::ConsoleMenu}) {
        CAPTURE(view);
        f.arbitrator->showSelectedPage(view);
        f.arbitrator->showNextPage();
        CHECK(f.arbitrator->currentIndex() == view);
    }
}

TEST_CASE("the way home keeps every menu's pages, and stores and sends nothing")
{
    Arbitrator f;
    f.homeFromWorkingScreen();
    const struct {
        int menu;
        const char* page;
    } cases[] = {
        {GuiArbitrator::SettingsMenu, "m_machineButton"},
        {GuiArbitrator::DataMenu, "m_campaignButton"},
        {GuiArbitrator::ConsoleMenu, "m_btnDisplay"},
        {GuiArbitrator::ToolsMenu, "m_converterButton"},
    };
    // For each menu a page below the top is opened. The page list, the shown page, the widget
    // count and the store image are captured, and the posted-event and process-call records are
    // emptied, so whatever the home tap causes is all that is left in them.
    for (const auto& c : cases) {
        CAPTURE(c.menu);
        tap(f.homeButton(c.menu));
        pumpEvents();
        f.touch(c.menu, c.page);
        auto* stack = f.arbitrator->view(c.menu)->findChild<QStackedWidget*>();
        REQUIRE(stack != nullptr);
        REQUIRE(stack->currentIndex() != 0);
        // A QPointer turns null if its page is deleted, so a page destroyed and rebuilt at the
        // same index fails the comparison below.
        std::vector<QPointer<QWidget>> pages;
        for (int i = 0; i < stack->count(); ++i)
            pages.emplace_back(stack->widget(i));
        const QPointer<QWidget> opened = stack->currentWidget();
        const int widgets = QApplication::allWidgets().size();
        takePostedEvents();
        takeProcessCalls();
        const std::vector<std::vector<uint8_t>> stored = storeImage();

        f.touch(c.menu, "homeButton");
        pumpEvents();
        REQUIRE(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);
        // The page mode written again, which the store announces; nothing else.
        std::vector<PostedEvent> posted = takePostedEvents();
        posted.erase(
            std::remove_if(posted.begin(), posted.end(), [](const PostedEvent& e) { return e.second == DS_PAGE_MODE; }),
            posted.end());
        CHECK(posted.empty());
        CHECK(takeProcessCalls().empty());
        // The store image is unchanged because the page mode rewritten on the way home holds the
        // value it already had.
        CHECK(storeImage() == stored);
        CHECK(QApplication::allWidgets().size() == widgets);
        REQUIRE(stack->count() == static_cast<int>(pages.size()));
        for (int i = 0; i < stack->count(); ++i)
            CHECK(stack->widget(i) == pages[i]);

        // Opened again, the menu leads to the very page it showed.
        tap(f.homeButton(c.menu));
        pumpEvents();
        // Reopening lands on the top page, yet the same button leads to the very object shown
        // before.
        CHECK(stack->currentIndex() == 0);
        f.touch(c.menu, c.page);
        CHECK(stack->currentWidget() == opened);
        f.touch(c.menu, "homeButton");
    }
}

TEST_CASE("a log save answered after the operator went home still shows its result")
{
    WithGuiApplication app;
    REQUIRE(coreStartInProcess());
    UsbStick stick;
    // HeldEvents keeps the core from answering the export request, so the operator is home before
    // any answer exists. The answer is then raised directly as a failed export, and its message
    // must appear even though the diagnostics page is no longer shown.
    Arbitrator f;
    f.arbitrator->showHomeView();
    tap(f.homeButton(GuiArbitrator::SettingsMenu));
    pumpEvents();
    f.touch(GuiArbitrator::SettingsMenu, "m_diagnosticsButton");
    {
        // The core answers when the operator is home already.
        HeldEvents held;
        f.touch(GuiArbitrator::SettingsMenu, "m_saveAlarmLogButton");
        const std::vector<PostedEvent> posted = takePostedEvents();
        // Exactly one export request is posted, with parameter 0.
        CHECK(std::count(posted.begin(), posted.end(), PostedEvent{EV_EXPORT_ALARM_LOG, 0}) == 1);
        f.touch(GuiArbitrator::SettingsMenu, "homeButton");
        REQUIRE(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);
    }
    CHECK(currentPopup() == nullptr);

    // Emits the core's reply by hand, reporting failure.
    EvSignal::EventSignals::instance()->eventLogDataExported(false);
    pumpEvents();
    auto* message = qobject_cast<CPopupMessage*>(currentPopup());
    REQUIRE(message != nullptr);
    CHECK(popupTexts(message) == QStringList{"Log Data Not Saved", "An error occurred while saving the log data."});
    dismissPopups();
}

TEST_CASE("a page keeps what the operator chose on it when its menu is opened again")
{
    Arbitrator f;
    // At least three sections are needed, because choosing option 2 turns the shown value from 1
    // to 3.
    REQUIRE(datastoreGetUint16(DS_NUMBER_OF_SECTIONS) >= 3);
    f.arbitrator->showHomeView();
    const auto openSectionPage = [&f] {
        tap(f.homeButton(GuiArbitrator::SettingsMenu));
        pumpEvents();
        f.touch(GuiArbitrator::SettingsMenu, "m_machineButton");
        f.touch(GuiArbitrator::SettingsMenu, "m_implParamButton");
        f.touch(GuiArbitrator::SettingsMenu, "m_btnSectionConfiguration");
    };
    const auto sectionValue = [&f] {
        // Same rule as touch: the last visible button named m_btnSectionNoValue wins.
        KestromPushButton* value = nullptr;
        for (KestromPushButton* candidate :
             f.arbitrator->view(GuiArbitrator::SettingsMenu)
                 ->findChildren<KestromPushButton*>(QStringLiteral("m_btnSectionNoValue")))
            if (candidate->isVisible())
                value = candidate;
        REQUIRE(value != nullptr);
        return value;
    };
    openSectionPage();
    REQUIRE(sectionValue()->text() == "1");
    chooseOption(sectionValue(), 2);
    REQUIRE(sectionValue()->text() == "3");
    f.touch(GuiArbitrator::SettingsMenu, "homeButton");
    REQUIRE(f.arbitrator->currentIndex() == GuiArbitrator::HomeView);

    openSectionPage();
    CHECK(sectionValue()->text() == "3");
    f.touch(GuiArbitrator::SettingsMenu, "homeButton");
}
