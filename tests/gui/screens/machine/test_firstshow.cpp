// The machine pages build what they show at their first show: an opened menu
// holds its pages with their keypads and grids, but only the page opened from
// it builds its rows. Whatever reaches a page before it was ever shown (a
// commit, help, a press of its bar) still does its work.
#include "buttongridwidget.h"
#include "configmachinealarms.h"
#include "configmachineimplparam.h"
#include "configmachineimplparamnozsetup.h"
#include "configmachineimplparamnozsetup2.h"
#include "configmachineimplparamregparam.h"
#include "configmachineimplparamsectwidth.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "numerickeypadwidget.h"
#include "pageinside.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "toolsviewconfigfilling.h"
#include "toolsviewconfigfilling2.h"
#include "toolsviewconfigmachine.h"
#include "toolsviewconfigoperation.h"

#include <QSignalSpy>
#include <QStackedWidget>

#include <algorithm>
#include <functional>

using namespace ToolsViewWidgets;

namespace {

// The object name heldPage looks for, and how many keypads and grids the page holds as its own
// direct children while it is still unbuilt.
struct HeldPage {
    const char* name;
    int keypads;
    int grids;
};

// The pages the machine menu and its implement parameters menu hold, in their
// stacks' order, with the windows each makes with the page object.
const HeldPage kHeldPages[] = {
    {"ToolsViewConfigFilling", 2, 1},          {"ToolsViewConfigFilling2", 1, 0},
    {"ToolsViewConfigOperation", 3, 1},        {"ConfigMachineAlarms", 2, 1},
    {"ConfigMachineImplParamSectWidth", 1, 1}, {"ConfigMachineImplParamNozSetup", 0, 3},
    {"ConfigMachineImplParamNozSetup2", 4, 0}, {"ConfigMachineImplParamRegParam", 3, 1},
};

// Returns the first widget, in either of the menu's two stacks, whose object name equals name, or
// nullptr when neither stack holds one.
QWidget* heldPage(ToolsViewConfigMachine* menu, const char* name)
{
    // The machine menu's own stack is searched before the implement parameters menu's stack, so a
    // name present in both would resolve to the machine menu's page.
    for (QStackedWidget* stack : {menu->pageStack(), menu->implParamMenu()->stack()})
        for (int i = 0; i < stack->count(); ++i)
            if (stack->widget(i)->objectName() == QLatin1String(name))
                return stack->widget(i);
    return nullptr;
}

// Hands heldPage's result straight to PageInside::isBuilt; the first test REQUIREs that every name
// in kHeldPages is found before it relies on this.
bool built(ToolsViewConfigMachine* menu, const char* name)
{
    return PageInside::isBuilt(heldPage(menu, name));
}

}  // namespace

TEST_CASE("machine pages: an opened menu holds its pages unbuilt; the page opened builds alone")
{
    ScreenFixture f;
    auto* menu = new ToolsViewConfigMachine;
    f.placePage(menu);
    // Widget 0 of the machine menu's stack is its button page, where the menu buttons are tapped.
    QWidget* top = menu->pageStack()->widget(0);

    for (const HeldPage& held : kHeldPages) {
        CAPTURE(held.name);
        QWidget* page = heldPage(menu, held.name);
        REQUIRE(page != nullptr);
        // Placing the menu shows its top page only, so none of the pages it holds has been built
        // yet.
        CHECK_FALSE(PageInside::isBuilt(page));
        // Nothing of its own face yet; its windows are there for whoever opens them.
        CHECK(page->findChild<ToolsViewButtonBar*>() == nullptr);
        // FindDirectChildrenOnly counts only the windows the page object makes itself, not any
        // nested further down inside it.
        CHECK(page->findChildren<NumericKeypadWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == held.keypads);
        CHECK(page->findChildren<ButtonGridWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == held.grids);
    }

    tapButton(button(top, "m_operationButton"));
    CHECK(built(menu, "ToolsViewConfigOperation"));
    CHECK(pathwayText(menu->operationPage()) == "Settings->Machine->Operation");
    // Back returns the menu to its top page, so the next tap reaches a visible menu button.
    tapButtonBar(menu->operationPage(), ToolsViewButtonBar::Back);
    tapButton(button(top, "m_implParamButton"));
    tapButton(button(menu->implParamMenu()->stack()->widget(0), "m_btnRegulationParameters"));
    // Exactly two pages are built: the operation page and the regulation page, the two opened by
    // touch; opening the implement parameters menu on its own builds none of the others.
    for (const HeldPage& held : kHeldPages) {
        CAPTURE(held.name);
        const bool opened = QLatin1String(held.name) == QLatin1String("ToolsViewConfigOperation") ||
                            QLatin1String(held.name) == QLatin1String("ConfigMachineImplParamRegParam");
        CHECK(built(menu, held.name) == opened);
    }
    CHECK(buttonBarButton(heldPage(menu, "ConfigMachineImplParamRegParam"), ToolsViewButtonBar::Back)->isVisible());
}

TEST_CASE("machine pages: a commit before the first show reaches the core, and the page opens built")
{
    // Each case makes its page under the fixture's page, calls one commit method on it before it
    // is ever shown, and lists the process calls that commit must make.
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> commit;
        std::vector<PostedEvent> calls;
    };
    const Case cases[] = {
        {"filling, full tank",
         [](QWidget* parent) {
             auto* page = new ToolsViewConfigFilling(parent, true);
             // With DS_TANK_MAX_CONTENT at 3000 (set in the loop below), the full-tank reload asks
             // the core to set the tank content to 3000.
             page->reloadFullTankValue();
             return page;
         },
         {{EV_SET_TANK_CONTENT, 3000}}},
        {"alarms, cross check",
         [](QWidget* parent) {
             auto* page = new ConfigMachineAlarms(parent);
             page->commitCrossCheckValue(20);
             return page;
         },
         {{EV_SET_CROSS_CHECK, 20}}},
        {"sections, tips of section 1",
         [](QWidget* parent) {
             auto* page = new ConfigMachineImplParamSectWidth(parent);
             page->commitSectionWidth(4);
             return page;
         },
         {{EV_SET_SECTION_WIDTH, (1u << 16) | 4u}}},
        {"tip presets, preset 3",
         [](QWidget* parent) {
             auto* page = new ConfigMachineImplParamNozSetup(parent);
             page->commitNozzlePreset(2);
             return page;
         },
         {{EV_SELECT_NOZZLE_PRESET, 2}, {EV_SET_EDIT_PRESET, 2}}},
        {"regulation, coarse valve",
         [](QWidget* parent) {
             auto* page = new ConfigMachineImplParamRegParam(parent);
             page->commitRoughValue(30);
             return page;
         },
         {{EV_SET_REG_ROUGH, 30}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ScreenFixture f;
        f.setItem(DS_TANK_MAX_CONTENT, 3000);
        f.setItem(DS_NUMBER_OF_SECTIONS, 3);
        // Drains the calls made while the fixture was set up, so the comparison below sees only
        // those the commit made.
        takeProcessCalls();
        QWidget* page = c.commit(f.page());
        // The page is still hidden, so the calls below came from a page never shown.
        CHECK_FALSE(page->isVisible());
        CHECK(takeProcessCalls() == c.calls);

        // Placing the page shows it for the first time, and that show builds it.
        f.placePage(page);
        CHECK(PageInside::isBuilt(page));
        CHECK(buttonBarButton(page, ToolsViewButtonBar::Back)->isVisible());
    }
}

TEST_CASE("machine pages: the operation page stores a speed source chosen before its first show")
{
    ScreenFixture f;
    // The source starts as Simulated so that committing Implement is a real change.
    f.setItem(DS_SPEED_SOURCE, ToolsViewConfigOperation::Simulated);
    auto* page = new ToolsViewConfigOperation(f.page());
    // Drains the events posted while the page was made, so the count below covers the commits
    // alone.
    takePostedEvents();
    page->commitSpeedSource(ToolsViewConfigOperation::Implement);
    page->commitApplRateBoost(9);
    CHECK(datastoreGetUint8(DS_SPEED_SOURCE) == ToolsViewConfigOperation::Implement);
    CHECK(datastoreGetUint16(DS_APPL_RATE_STEP) == 9);
    const std::vector<PostedEvent> posted = takePostedEvents();
    // Exactly one post: a second copy of the same event would also fail this check.
    CHECK(std::count(posted.begin(), posted.end(),
                     PostedEvent{EV_SET_SPEED_SOURCE, ToolsViewConfigOperation::Implement}) == 1);

    f.placePage(page);
    // The face built at the first show reads back the values stored by the commits: Implement and
    // 9 (shown as "9%").
    CHECK(page->findChild<KestromPushButton*>("m_speedSourceSelection")->text() == "Implement");
    CHECK(page->findChild<KestromPushButton*>("m_applRateBoostValue")->text() == "9%");
}

TEST_CASE("machine pages: help and the bar work on a page never shown")
{
    ScreenFixture f;
    struct Case {
        const char* name;
        QWidget* page;
        HelpCase help;
    };
    // Each page gets the fixture's page as parent but is never placed, so it is never shown.
    const Case cases[] = {
        {"filling", new ToolsViewConfigFilling(f.page(), true), {0, "Actual Content", "Range is 0 through"}},
        {"filling 2", new ToolsViewConfigFilling2(f.page(), true), {1, "Desired Content", "Range is 0 through"}},
        {"operation", new ToolsViewConfigOperation(f.page()), {3, "Minimum Speed", "Range is"}},
        {"alarms", new ConfigMachineAlarms(f.page()), {1, "Flow/Pressure Cross Check", "percentage"}},
        {"sections", new ConfigMachineImplParamSectWidth(f.page()), {0, "Section Number", "Selects the section"}},
        {"tip presets", new ConfigMachineImplParamNozSetup(f.page()), {0, "Tip Preset", "five tips"}},
        {"tip reference", new ConfigMachineImplParamNozSetup2(f.page()), {3, "Reference Pressure", "Range is"}},
        {"regulation", new ConfigMachineImplParamRegParam(f.page()), {3, "Regulation Mode", "pressure based"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        REQUIRE_FALSE(PageInside::isBuilt(c.page));
        // The slot is invoked by name with the help id from the case, bypassing any button on the
        // page.
        QMetaObject::invokeMethod(c.page, "showHelp", Q_ARG(int, c.help.id));
        checkShownHelp(c.help);

        QSignalSpy back(c.page, SIGNAL(goBack()));
        QSignalSpy home(c.page, SIGNAL(ShowHomeView(int)));
        // Back and Home go straight to the bar handler; each must emit its own signal exactly once
        // even though the page has no bar of its own yet.
        QMetaObject::invokeMethod(c.page, "handleButtonBarPressed", Q_ARG(int, ToolsViewButtonBar::Back));
        QMetaObject::invokeMethod(c.page, "handleButtonBarPressed", Q_ARG(int, ToolsViewButtonBar::Home));
        CHECK(back.count() == 1);
        CHECK(home.count() == 1);
        // Neither press showed the page.
        CHECK_FALSE(c.page->isVisible());
    }
}
