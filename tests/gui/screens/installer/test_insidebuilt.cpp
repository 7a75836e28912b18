// The installer pages build their inside at their first show: opening the
// menu builds none of them, and what is asked of a page never shown (a value,
// the check of the switch map) still happens.
#include "configoem.h"
#include "configoemimplparam2.h"
#include "configoemtanksetup.h"
#include "dsvcappl.h"
#include "eventids.h"
#include "installer_drive.h"
#include "pageinside.h"
#include "screen_check.h"

#include <QSignalSpy>
#include <QStackedWidget>

#include <array>

using namespace ToolsViewWidgets;

namespace {

// Lists the stack indices after the menu page whose inside PageInside reports as built; the menu
// page itself is never counted.
std::vector<int> builtPages(QStackedWidget* stack)
{
    std::vector<int> built;
    for (int i = ConfigOem::MenuPage + 1; i < stack->count(); ++i)
        if (PageInside::isBuilt(stack->widget(i)))
            built.push_back(i);
    return built;
}

}  // namespace

TEST_CASE("installer menu: opening it builds none of its pages, each page is built at its own first show")
{
    ScreenFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 10);
    datastoreSetData(DS_SECTION_SWITCH_MAP_1, dsvcapplSectionMaps[0]);
    // Neither making the menu nor placing it on screen builds any page inside.
    auto* menu = new ConfigOem(f.page());
    QStackedWidget* stack = menu->pageStack();
    // The stack holds every page from the menu up to the delete totals page.
    REQUIRE(stack->count() == ConfigOem::DeleteTotalsPage + 1);
    CHECK(builtPages(stack).empty());
    f.placePage(menu);
    CHECK(builtPages(stack).empty());

    struct Case {
        const char* button;
        bool next;  // then on to the chain's following page
        std::vector<int> built;
    };
    // The expected lists grow from case to case, since a page once built stays built; the same
    // button pressed again with next adds only the following page.
    const Case cases[] = {
        {"m_btnSensorPresence", false, {ConfigOem::SensorPresencePage}},
        {"m_btnImplementParameters", false, {ConfigOem::SensorPresencePage, ConfigOem::ImplParamPage}},
        {"m_btnImplementParameters",
         true,
         {ConfigOem::SensorPresencePage, ConfigOem::ImplParamPage, ConfigOem::ImplParam2Page}},
        {"m_btnRegulationDetails",
         false,
         {ConfigOem::SensorPresencePage, ConfigOem::ImplParamPage, ConfigOem::ImplParam2Page,
          ConfigOem::RegulationDetailsPage}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.button);
        CAPTURE(c.next);
        tapButton(menu->findChild<KestromPushButton*>(c.button));
        if (c.next)
            tapButtonBar(stack->currentWidget(), ToolsViewButtonBar::Next);
        CHECK(builtPages(stack) == c.built);
        // Back returns to the menu before the next case, because every case starts from a menu
        // button.
        tapButtonBar(stack->currentWidget(), ToolsViewButtonBar::Back);
        REQUIRE(stack->currentIndex() == ConfigOem::MenuPage);
    }
}

TEST_CASE("installer pages never shown: a committed value is sent, the switch map checked is the stored one")
{
    ScreenFixture f;

    SUBCASE("tank set-up")
    {
        // The page is made but not yet placed or shown.
        auto* page = new ConfigOemTankSetup(f.page());
        // Clears the calls from before, so only the commit is checked.
        takeProcessCalls();
        // Even without its inside, the page sends the command and the store holds the value.
        page->commitTankMaxContent(2000);
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_TANK_MAX_CONTENT, 2000}});
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 2000);
        f.placePage(page);
        // Once placed, the row shows the committed value.
        CHECK(valueButton(page, 0)->text() == "2,000 l");
    }
    SUBCASE("switch assignment")
    {
        f.setItem(DS_NUMBER_OF_SECTIONS, 11);
        // The factory map for eleven sections, widened to int32_t, stored before the page exists.
        std::array<int32_t, ConfigOemImplParam2::MapEntries> factory{};
        for (int e = 0; e < ConfigOemImplParam2::MapEntries; ++e)
            factory[e] = static_cast<int32_t>(dsvcapplSectionMaps[1][e]);
        REQUIRE(datastoreSetData(DS_SECTION_SWITCH_MAP_2, factory.data()) == 0);
        auto* page = new ConfigOemImplParam2(f.page());
        QSignalSpy back(page, &ConfigOemImplParam2::goBack);
        // The stored map is valid and unchanged: back leaves without a question.
        page->handleButtonBarPressed(ToolsViewButtonBar::Back);
        CHECK(back.count() == 1);
        CHECK(currentPopup() == nullptr);
        std::array<int32_t, ConfigOemImplParam2::MapEntries> stored{};
        datastoreGetData(DS_SECTION_SWITCH_MAP_2, stored.data());
        // Nothing was written over the stored map.
        CHECK(stored == factory);
    }
}
