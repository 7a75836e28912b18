// The jobs, campaign and totals pages build what they show at their own first
// show: with the data menu there is the jobs page's keypad only, and opening a
// page builds that page alone. What reaches a page never shown (the report's
// result from the hub, a job committed, a language change) has its effect.
#include "cpopupmessage.h"
#include "datacampaign.h"
#include "datajobs.h"
#include "datatotals.h"
#include "eventids.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "pageinside.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "test_translator.h"
#include "toolsviewdata.h"

#include <QLineEdit>
#include <QStackedWidget>

#include <vector>

using namespace ToolsViewWidgets;

namespace {

// The menu's pages as its stack holds them, not through its accessors (which build them).
struct Pages {
    // The REQUIREs stop the test at once if the menu has no child of one of the three page types,
    // so no later check dereferences a null page.
    explicit Pages(ToolsViewData* menu)
        : jobs(menu->findChild<DataJobs*>()), campaign(menu->findChild<DataCampaign*>()),
          totals(menu->findChild<DataTotals*>())
    {
        REQUIRE(jobs != nullptr);
        REQUIRE(campaign != nullptr);
        REQUIRE(totals != nullptr);
    }
    DataJobs* jobs;
    DataCampaign* campaign;
    DataTotals* totals;
};

}  // namespace

// Before any tap, every page is unbuilt and owns no widgets, yet the jobs page already holds one
// NumericKeypadWidget while the other two hold none. Then the pages are opened in list order, and
// each one is built only by its own tap.
TEST_CASE("data pages: each builds its own widgets at its first show, the job keypad is there before")
{
    ScreenFixture f;
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    const Pages pages(menu);

    struct PageCase {
        QWidget* page;
        const char* open;
        int keypads;
    };
    // The list order is also the opening order. The inner loop below checks only the entries after
    // the one just opened, so reordering the list changes which pages are expected to be still
    // unbuilt.
    const std::vector<PageCase> cases = {
        {pages.jobs, "m_jobsButton", 1}, {pages.campaign, "m_campaignButton", 0}, {pages.totals, "m_totalsButton", 0}};
    for (const PageCase& c : cases) {
        CAPTURE(c.page->objectName().toStdString());
        CHECK_FALSE(PageInside::isBuilt(c.page));
        CHECK(ownWidgets(c.page) == 0);
        CHECK(c.page->findChildren<NumericKeypadWidget*>().size() == c.keypads);
    }
    // A beat of the refresh reaches no page never shown.
    f.tick100ms();

    for (size_t opened = 0; opened < cases.size(); ++opened) {
        CAPTURE(cases[opened].page->objectName().toStdString());
        tapButton(button(menu, cases[opened].open));
        // This stops here if the tap did not switch the stack to the page, since the checks that
        // follow would otherwise look at a page that is not showing.
        REQUIRE(menu->pageStack()->currentWidget() == cases[opened].page);
        CHECK(PageInside::isBuilt(cases[opened].page));
        CHECK(ownWidgets(cases[opened].page) > 0);
        // Every page later in the list must still be unbuilt, which shows that opening one page
        // builds no other.
        for (size_t later = opened + 1; later < cases.size(); ++later)
            CHECK_FALSE(PageInside::isBuilt(cases[later].page));
        // Back returns the stack to the menu, whose buttons the next iteration taps.
        tapButtonBar(cases[opened].page, ToolsViewButtonBar::Back);
    }
}

// Each accessor builds the page it returns while the menu's stack stays on index 0. The campaign
// and totals pages are checked unbuilt just before their accessor is called, so the accessor alone
// is what builds them.
TEST_CASE("data menu: asking it for a page builds that page, for the caller to look into")
{
    ScreenFixture f;
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    const Pages pages(menu);
    CHECK(button(menu->jobsPage(), "m_savePdfButton") != nullptr);
    CHECK_FALSE(PageInside::isBuilt(pages.campaign));
    CHECK(button(menu->campaignPage(), "m_clearButton")->text() == "Clear");
    CHECK_FALSE(PageInside::isBuilt(pages.totals));
    // No campaign or job value is set here, so the totals area shows zero hectares.
    CHECK(labelText(menu->totalsPage(), "m_areaValue") == "0.00 ha");
    CHECK(menu->pageStack()->currentIndex() == 0);
}

// The hub's report shows its pop-up for both a true and a false result, even though the jobs page
// was never built. Each pop-up is dismissed before the next report so currentPopup() finds the new
// one.
TEST_CASE("jobs page never shown: the report's result is shown, a job committed or edited is requested")
{
    ScreenFixture f;
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    DataJobs* jobs = Pages(menu).jobs;

    struct Result {
        bool ok;
        QStringList texts;
    };
    const Result results[] = {
        {true, {"Job Data Saved", "The job data has been saved in pdf file."}},
        {false, {"Job Data Not Saved", "An error occurred while save the job data."}},
    };
    for (const Result& r : results) {
        CAPTURE(r.ok);
        f.hub()->eventTripCntPdfSaved(r.ok);
        pumpEvents();
        auto* message = qobject_cast<CPopupMessage*>(currentPopup());
        REQUIRE(message != nullptr);
        CHECK(popupTexts(message) == r.texts);
        message->dismiss();
        pumpEvents();
    }
    CHECK_FALSE(PageInside::isBuilt(jobs));

    // The datastore holds the job number less one, so committing 4 stores 3, just as the active
    // job 0 is shown as "Job Number 1".
    jobs->commitJobNumber(4);
    CHECK(datastoreGetUint16(DS_JOB_NUMBER_REQUEST) == 3);
    CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_JOB_NUMBER_CHANGED, DS_JOB_NUMBER_REQUEST}});
    // Its value refresh builds the page, which shows the job still active
    // until the core makes the requested one active.
    CHECK(PageInside::isBuilt(jobs));
    // The page is built but stays hidden, because its parent menu still shows the stack's first
    // page.
    CHECK_FALSE(jobs->isVisible());
    CHECK(button(jobs, "m_jobNumberButton")->text() == "Job Number 1");

    // The keypad opens on the active job over the page, built for it.
    f.setItem(DS_ACTIVE_JOB_NUMBER, 6);
    // The keypad opens preset to the active job plus one: 6 gives "7". The typed 2 replaces that
    // text and is stored as request 1. The button keeps "Job Number 7" because the active job
    // stays 6 until the core takes the request.
    jobs->editJobNumber();
    pumpEvents();
    CHECK(PageInside::isBuilt(jobs));
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    CHECK(keypad->parent() == jobs);
    CHECK(keypad->entry()->text() == "7");
    keypadType(keypad, "2");
    keypadAccept(keypad);
    CHECK(datastoreGetUint16(DS_JOB_NUMBER_REQUEST) == 1);
    CHECK(button(jobs, "m_jobNumberButton")->text() == "Job Number 7");
}

// The translator is installed while the campaign and jobs pages are unbuilt, and the event pump
// delivers the language change to them. Each page must still come up translated when it is first
// opened. The campaign area was set to 2575 before the menu existed and shows as 25.75 with the
// translated unit.
TEST_CASE("a language change before the first show: the pages open in the new language")
{
    ScreenFixture f;
    f.setItem(DS_CAMPAIGN_AREA, 2575);
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    const Pages pages(menu);
    TableTranslator german({{"ToolsViewWidgets::DataCampaign/Area Counter", "Fl\u00e4che"},
                            {"ToolsViewWidgets::DataCampaign/ha", "Hektar"},
                            {"ToolsViewWidgets::DataCampaign/Clear", "Leeren"},
                            {"ToolsViewWidgets::DataJobs/Job Number %1", "Auftrag %1"}});
    // Installing the translator posts the language change; pumpEvents delivers it before the pages
    // are checked.
    QCoreApplication::installTranslator(&german);
    pumpEvents();
    CHECK_FALSE(PageInside::isBuilt(pages.campaign));
    CHECK_FALSE(PageInside::isBuilt(pages.jobs));

    tapButton(button(menu, "m_campaignButton"));
    QStringList texts;
    for (KestromPushButton* b : pages.campaign->findChildren<KestromPushButton*>())
        texts << b->text();
    CHECK(texts.contains(QString::fromUtf8("Fl\xc3\xa4"
                                           "che")));
    CHECK(button(pages.campaign, "m_clearButton")->text() == "Leeren");
    CHECK(labelText(pages.campaign, "m_areaValue") == "25.75 Hektar");
    tapButtonBar(pages.campaign, ToolsViewButtonBar::Back);
    tapButton(button(menu, "m_jobsButton"));
    CHECK(button(pages.jobs, "m_jobNumberButton")->text() == "Auftrag 1");

    // Removing the translator must bring both built pages back to their source texts.
    QCoreApplication::removeTranslator(&german);
    pumpEvents();
    CHECK(button(pages.jobs, "m_jobNumberButton")->text() == "Job Number 1");
    CHECK(button(pages.campaign, "m_clearButton")->text() == "Clear");
}

// Each subcase passes the helper the page type and an expected entry: an index of 0, the title
// "Area Counter" and a text, which is shorter for the totals page.
TEST_CASE("data pages: a help or bar touch reaching a page never shown builds it and works")
{
    ScreenFixture f;
    SUBCASE("campaign")
    {
        checkTouchesBeforeShow<DataCampaign>(f.page(),
                                             {0, "Area Counter", "Displays total applied coverage area for all jobs."});
    }
    SUBCASE("totals")
    {
        checkTouchesBeforeShow<DataTotals>(f.page(), {0, "Area Counter", "coverage area"});
    }
}
