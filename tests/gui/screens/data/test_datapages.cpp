// The data menu and its counter pages over the real datastore: counter texts
// by unit system, turf and NH3 flags, the 100 ms refresh, the clear and save
// requests they post, the result pop-ups, the job keypad, navigation and the
// screens at 480x272.
#include "counters.h"
#include "cpopupmessage.h"
#include "countertexts.h"
#include "datacampaign.h"
#include "datajobs.h"
#include "datatotals.h"
#include "eventids.h"
#include "greyfellcommon.h"
#include "kestrompushbutton.h"
#include "qtelidedlabel.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpagekit.h"
#include "test_translator.h"
#include "thumbdrivewatcher.h"
#include "toolsviewdata.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace ToolsViewWidgets;

namespace {

// Finds the page's elided pathway label by object name and returns its text, such as
// "Data->Campaign". The REQUIRE stops the test when the page has no such label, so a missing
// label's text is never read.
QString pathway(QWidget* page)
{
    QtElidedLabel* label = page->findChild<QtElidedLabel*>(QStringLiteral("m_pathwayLabel"));
    REQUIRE(label != nullptr);
    return label->text();
}

// Read-modify-write of the whole DS_JOB_DATA block: only the chosen record's start time changes,
// and the other jobs' records keep what the datastore held. job indexes the local array, so it
// must be below TRIPCNT_JOB_COUNT.
void setJobStart(uint32_t job, double startMs)
{
    JobRecord records[TRIPCNT_JOB_COUNT] = {};
    // Both the read and the write must return 0; otherwise the test stops before a partly filled
    // block could be written back.
    REQUIRE(datastoreGetData(DS_JOB_DATA, records) == 0);
    records[job].startTimeMs = startMs;
    REQUIRE(datastoreSetData(DS_JOB_DATA, records) == 0);
}

// The page's clear touched: it asks the question, which is answered.
void answerClear(QWidget* page, const char* question, const char* answer)
{
    // Taps the page's clear button, requires a confirmation pop-up to be current and to contain
    // the question, then answers it by tapping the button whose text is the answer.
    tapButton(button(page, "m_clearButton"));
    COverlayInterface* query = currentPopup();
    REQUIRE(query != nullptr);
    CHECK(popupTexts(query).contains(question));
    tapPopupButton(query, answer);
}

// A save's result, as the hub reports it, and the message that says so.
struct SaveResult {
    // Passed to the hub's report as the save's success flag.
    bool ok;
    // The first text the result message must show; text is the second.
    const char* header;
    const char* text;
};

// The hub's report of a save: its message is shown with the result's header and text.
CPopupMessage* reportSave(void (EvSignal::EventSignals::*report)(bool), const SaveResult& result)
{
    (ScreenFixture::hub()->*report)(result.ok);
    // Runs pending events so that the page's reaction to the report, and the message it opens, are
    // in place before the current pop-up is looked up.
    pumpEvents();
    // qobject_cast yields null when the current pop-up is not a CPopupMessage, so the REQUIRE
    // fails for a wrong pop-up kind as well as for none.
    auto* message = qobject_cast<CPopupMessage*>(currentPopup());
    REQUIRE(message != nullptr);
    // The message must show exactly the header and then the text, with no other texts.
    CHECK(popupTexts(message) == QStringList{result.header, result.text});
    return message;
}

// A time zone other than the fixture's UTC for one scope.
struct TimeZone {
    // tzset makes the C library read TZ again, so local-time conversions use the new zone at once.
    // POSIX "CET-1" is one hour east of UTC.
    explicit TimeZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back UTC, the fixture's zone, so later steps and tests see the same local time as
    // before.
    ~TimeZone()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

}  // namespace

// With raw counters of 2575 (1/100 ha), 1234 and 1000 m, the expected texts follow from the usual
// conversions: 25.75 ha is 63.63 ac or 2,771.71 thousand sq ft; 1234 l is 271 imperial or 326 US
// gallons; 1234 kg is 2,721 lb; 1000 m is 3,281 ft.
TEST_CASE("counter texts by unit system, turf and NH3 flags on the campaign, totals and jobs pages")
{
    struct Case {
        uint32_t system;
        bool turf;
        bool nh3;
        const char* area;
        const char* amount;
        const char* distance;
    };
    // Area 2575 (1/100 ha), amount 1234 (l or kg), distance 1000 m.
    const Case cases[] = {
        {UNIT_SYSTEM_METRIC, false, false, "25.75 ha", "1,234 l", "1,000 m"},
        {UNIT_SYSTEM_METRIC, true, false, "25.75 ha", "1,234 l", "1,000 m"},
        {UNIT_SYSTEM_METRIC, false, true, "25.75 ha", "1,234 kg", "1,000 m"},
        {UNIT_SYSTEM_IMPERIAL, false, false, "63.63 ac", "271 gal", "3,281 ft"},
        {UNIT_SYSTEM_IMPERIAL, true, false, "2,771.71 1000 sq ft", "271 gal", "3,281 ft"},
        {UNIT_SYSTEM_US, false, false, "63.63 ac", "326 gal", "3,281 ft"},
        {UNIT_SYSTEM_US, true, true, "2,771.71 1000 sq ft", "2,721 lb", "3,281 ft"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.system);
        CAPTURE(c.turf);
        CAPTURE(c.nh3);
        // A fresh fixture per case, because the unit system is given when the fixture is built.
        ScreenFixture f(c.system);
        f.setItem(DS_TURF_UNITS, c.turf);
        f.setItem(DS_NH3_MODE, c.nh3);
        f.setItem(DS_CAMPAIGN_AREA, 2575);
        f.setItem(DS_CAMPAIGN_VOLUME, 1234);
        f.setItem(DS_TOTAL_AREA, 2575);
        f.setItem(DS_TOTAL_VOLUME, 1234);
        f.setItem(DS_JOB_AREA, 2575);
        f.setItem(DS_JOB_VOLUME, 1234);
        f.setItem(DS_JOB_DISTANCE, 1000);
        auto* campaign = new DataCampaign;
        f.placePage(campaign);
        CHECK(labelText(campaign, "m_areaValue") == c.area);
        CHECK(labelText(campaign, "m_volumeValue") == c.amount);
        // Each page is deleted before the next is placed, so only one counter page is shown at a
        // time.
        delete campaign;
        auto* totals = new DataTotals;
        f.placePage(totals);
        CHECK(labelText(totals, "m_areaValue") == c.area);
        CHECK(labelText(totals, "m_volumeValue") == c.amount);
        delete totals;
        auto* jobs = new DataJobs;
        f.placePage(jobs);
        CHECK(labelText(jobs, "m_areaValue") == c.area);
        CHECK(labelText(jobs, "m_amountValue") == c.amount);
        CHECK(labelText(jobs, "m_distanceValue") == c.distance);
        delete jobs;
    }
}

// Codes 1 and 2 take the imperial words and 0, 3 and 255 the metric ones. A code such as 255
// therefore also reads as metric. For metric codes the turf flag changes nothing: both area
// columns read "ha".
TEST_CASE("unit words: imperial and US are imperial, every other system reads as metric")
{
    // The words are given by position. With the flag set, areaUnit returns the turf area word and
    // amountUnit returns the mass word in place of the volume word.
    const CounterUnitWords words{"ha", "1000 sq ft", "ac", "l", "gal", "kg", "lb", "m", "ft"};
    struct Case {
        uint32_t system;
        const char* area;
        const char* turfArea;
        const char* volume;
        const char* mass;
        const char* distance;
    };
    const Case cases[] = {
        {0, "ha", "ha", "l", "kg", "m"},
        {1, "ac", "1000 sq ft", "gal", "lb", "ft"},
        {2, "ac", "1000 sq ft", "gal", "lb", "ft"},
        {3, "ha", "ha", "l", "kg", "m"},
        {255, "ha", "ha", "l", "kg", "m"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.system);
        CHECK(CounterTexts::areaUnit(words, c.system, false) == c.area);
        CHECK(CounterTexts::areaUnit(words, c.system, true) == c.turfArea);
        CHECK(CounterTexts::amountUnit(words, c.system, false) == c.volume);
        CHECK(CounterTexts::amountUnit(words, c.system, true) == c.mass);
        CHECK(CounterTexts::distanceUnit(words, c.system) == c.distance);
    }
}

// Hours are whole hours and minutes are the whole minutes left over, with seconds dropped. For
// 4294967295 s that is 1193046 h, leaving 1695 s, or 28 min with 15 s cut.
TEST_CASE("working time in whole hours and minutes, minutes cut")
{
    struct Case {
        uint32_t seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0h 0m"},    {59, "0h 0m"},       {3599, "0h 59m"},
                          {3600, "1h 0m"}, {360000, "100h 0m"}, {4294967295u, "1193046h 28m"}};
    // All three pages stay placed for every case, so one 100 ms tick must refresh each of them.
    ScreenFixture f;
    auto* totals = new DataTotals;
    f.placePage(totals);
    auto* campaign = new DataCampaign;
    f.placePage(campaign);
    auto* jobs = new DataJobs;
    f.placePage(jobs);
    for (const Case& c : cases) {
        CAPTURE(c.seconds);
        f.setItem(DS_TOTAL_TIME, c.seconds);
        f.setItem(DS_CAMPAIGN_TIME, c.seconds);
        f.setItem(DS_JOB_TIME, c.seconds);
        // The refresh runs on the 100 ms beat, so the new items show only after this tick.
        f.tick100ms();
        CHECK(labelText(totals, "m_timeValue") == c.text);
        CHECK(labelText(campaign, "m_timeValue") == c.text);
        CHECK(labelText(jobs, "m_timeValue") == c.text);
    }
}

TEST_CASE("the counter pages follow their items within 100 ms while shown")
{
    ScreenFixture f;
    auto* campaign = new DataCampaign;
    f.placePage(campaign);
    // Before any write the counter reads zero, formatted with two decimals.
    CHECK(labelText(campaign, "m_areaValue") == "0.00 ha");
    f.setItem(DS_CAMPAIGN_AREA, 123456);
    f.setItem(DS_CAMPAIGN_VOLUME, 98765);
    f.tick100ms();
    // 123456 hundredths of a hectare read as 1,234.56 ha, with a thousands separator.
    CHECK(labelText(campaign, "m_areaValue") == "1,234.56 ha");
    CHECK(labelText(campaign, "m_volumeValue") == "98,765 l");

    // Hidden, it rests; shown again, it is current at once.
    campaign->hide();
    // While the page is hidden, a tick leaves its labels as they were.
    f.setItem(DS_CAMPAIGN_AREA, 100);
    f.tick100ms();
    CHECK(labelText(campaign, "m_areaValue") == "1,234.56 ha");
    campaign->show();
    // Pumping delivers the show event, and the page refreshes on showing without waiting for a
    // tick.
    pumpEvents();
    CHECK(labelText(campaign, "m_areaValue") == "1.00 ha");

    auto* jobs = new DataJobs;
    f.placePage(jobs);
    f.setItem(DS_ACTIVE_JOB_NUMBER, 4);
    f.setItem(DS_JOB_DISTANCE, 2500);
    f.tick100ms();
    // The active job is stored 0-based, so item 4 reads "Job Number 5".
    CHECK(button(jobs, "m_jobNumberButton")->text() == "Job Number 5");
    CHECK(labelText(jobs, "m_distanceValue") == "2,500 m");
}

TEST_CASE("campaign clear: Yes posts the clear request, No posts nothing; totals cannot be cleared")
{
    ScreenFixture f;
    auto* campaign = new DataCampaign;
    f.placePage(campaign);
    CHECK(pathway(campaign) == "Data->Campaign");
    CHECK(button(campaign, "m_clearButton")->text() == "Clear");

    struct Case {
        const char* answer;
        std::vector<PostedEvent> posted;
    };
    // No posts nothing. Yes posts the clear event with a zero argument.
    const Case cases[] = {{"No", {}}, {"Yes", {{EV_CLEAR_CAMPAIGN_COUNTERS, 0}}}};
    for (const Case& c : cases) {
        CAPTURE(c.answer);
        answerClear(campaign, "Are you sure, you want to clear the campaign counters?", c.answer);
        // takePostedEvents also empties the record, so the next case starts with no events.
        CHECK(takePostedEvents() == c.posted);
        CHECK(currentPopup() == nullptr);
    }

    auto* totals = new DataTotals;
    f.placePage(totals);
    CHECK(pathway(totals) == "Data->Totals");
    // The totals page has no clear button at all, rather than a hidden or disabled one.
    CHECK(totals->findChild<KestromPushButton*>(QStringLiteral("m_clearButton")) == nullptr);
    QStringList buttons;
    // Only visible buttons with text are gathered, so the transparent row buttons leave just the
    // three counter labels.
    for (KestromPushButton* b : totals->findChildren<KestromPushButton*>())
        if (b->isVisible() && !b->text().isEmpty())
            buttons << b->text();
    CHECK(buttons == QStringList{"Area Counter", "Volume Counter", "Time Counter"});
}

TEST_CASE("help of the counter rows")
{
    ScreenFixture f;
    auto* campaign = new DataCampaign;
    f.placePage(campaign);
    struct Case {
        int id;
        const char* header;
        const char* text;
    };
    const Case cases[] = {
        {0, "Area Counter", "Displays total applied coverage area for all jobs."},
        {1, "Volume Counter", "Displays total volume of material applied during all jobs."},
        {2, "Time Counter", "Displays total time traveled for all jobs."},
        {3, "Clear All Campaign Counters", "Press \"Clear\" to clear all campaign counters."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        KestromPushButton* row = nullptr;
        // Row buttons are the transparent ones. The last one whose id matches is taken.
        for (KestromPushButton* b : campaign->findChildren<KestromPushButton*>())
            if (b->property("transparent").toBool() && b->id() == c.id)
                row = b;
        tapButton(row);
        COverlayInterface* help = currentPopup();
        REQUIRE(help != nullptr);
        const QStringList texts = popupTexts(help);
        CHECK(texts.contains(c.header));
        CHECK(texts.contains(c.text));
        // The help is closed by a touch before the next row, so the next row's help is the only
        // pop-up looked at.
        tap(help);
        pumpEvents();
    }
}

TEST_CASE("job number: shown 1-based, entered 1 to 10, written 0-based every time")
{
    ScreenFixture f;
    auto* jobs = new DataJobs;
    f.placePage(jobs);
    CHECK(pathway(jobs) == "Data->Jobs");
    KestromPushButton* job = button(jobs, "m_jobNumberButton");
    CHECK(job->text() == "Job Number 1");

    struct Case {
        const char* typed;
        bool accepted;
        uint16_t request;
    };
    // The current job again is still a request: the core reloads it.
    const Case cases[] = {{"10", true, 9}, {"1", true, 0}, {"11", false, 0}, {"0", false, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        f.setItem(DS_JOB_NUMBER_REQUEST, 7);
        // Drains the events of earlier steps, so only the entry's own events are compared.
        takePostedEvents();
        enterValue(job, c.typed);
        if (c.accepted) {
            CHECK(datastoreGetUint16(DS_JOB_NUMBER_REQUEST) == c.request);
            // The change event carries the request item's id, not the job number.
            CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_JOB_NUMBER_CHANGED, DS_JOB_NUMBER_REQUEST}});
        } else {
            CHECK(datastoreGetUint16(DS_JOB_NUMBER_REQUEST) == 7);
            CHECK(takePostedEvents().empty());
            COverlayInterface* refusal = currentPopup();
            REQUIRE(refusal != nullptr);
            // The refusal is answered with its last text, its button. The keypad may then open
            // again, and it is cancelled so that no keypad stays shown.
            tapPopupButton(refusal, popupTexts(refusal).last());
            if (NumericKeypadWidget* again = shownKeypad())
                keypadCancel(again);
        }
        CHECK(shownKeypad() == nullptr);
    }
    // The active job is the core's answer, shown on the next beat.
    f.setItem(DS_ACTIVE_JOB_NUMBER, 9);
    f.tick100ms();
    CHECK(job->text() == "Job Number 10");
}

TEST_CASE("job start time from the active job's record")
{
    ScreenFixture f;
    auto* jobs = new DataJobs;
    f.placePage(jobs);
    const double started =
        static_cast<double>(QDateTime(QDate(2026, 12, 9), QTime(9, 55), Qt::UTC).toMSecsSinceEpoch());

    SUBCASE("not started: empty")
    {
        // A start time of 0 counts as not started and leaves the label empty.
        setJobStart(3, 0.0);
        f.setItem(DS_ACTIVE_JOB_NUMBER, 3);
        f.tick100ms();
        CHECK(labelText(jobs, "m_startTimeValue").isEmpty());
    }
    SUBCASE("started: local time, the record of the active job")
    {
        setJobStart(3, started);
        f.setItem(DS_ACTIVE_JOB_NUMBER, 3);
        f.tick100ms();
        // In the fixture's UTC the start shows unchanged, in the day, month, two-digit year and
        // 24-hour time format.
        CHECK(labelText(jobs, "m_startTimeValue") == "9 Dec 26 09:55");
        {
            TimeZone berlin("CET-1");
            // The conversion to local time is redone on each tick, so a zone change shows one hour
            // later without a new record.
            f.tick100ms();
            CHECK(labelText(jobs, "m_startTimeValue") == "9 Dec 26 10:55");
        }
        // Job 4's record was never given a start in this subcase, so its label is empty.
        f.setItem(DS_ACTIVE_JOB_NUMBER, 4);
        f.tick100ms();
        CHECK(labelText(jobs, "m_startTimeValue").isEmpty());
    }
    SUBCASE("an active job beyond the records reads nothing past the block")
    {
        setJobStart(10, started);
        // Index 10 has a start and shows it. Indexes past the records, up to 0xFFFF, show nothing.
        for (uint16_t index : {10, 11, 12, 0xFFFF}) {
            CAPTURE(index);
            // Written straight to the datastore with its return value checked, so that values such
            // as 0xFFFF reach the item.
            REQUIRE(datastoreSetUint16(DS_ACTIVE_JOB_NUMBER, index) == 0);
            f.tick100ms();
            CHECK(labelText(jobs, "m_startTimeValue") == (index == 10 ? "9 Dec 26 09:55" : ""));
        }
    }
    SUBCASE("a damaged start time shows as not started")
    {
        // Negative, out-of-range and NaN start times all read as not started.
        for (double damaged : {-1000.0, 1e300, std::nan("")}) {
            CAPTURE(damaged);
            setJobStart(0, damaged);
            f.tick100ms();
            CHECK(labelText(jobs, "m_startTimeValue").isEmpty());
        }
    }
}

TEST_CASE("jobs: clear asks first, save asks for the active job's report, results shown")
{
    ScreenFixture f;
    // The stick makes the save button usable, as the USB test below shows it follows the stick.
    UsbStick stick;
    auto* jobs = new DataJobs;
    f.placePage(jobs);

    for (const char* answer : {"No", "Yes"}) {
        CAPTURE(answer);
        answerClear(jobs, "Are you sure, you want to clear counter data for the active job?", answer);
        // Only "Yes" posts the job clear, with a zero argument.
        CHECK(takePostedEvents() == (QByteArray(answer) == "Yes" ? std::vector<PostedEvent>{{EV_CLEAR_JOB_COUNTERS, 0}}
                                                                 : std::vector<PostedEvent>{}));
    }

    f.setItem(DS_ACTIVE_JOB_NUMBER, 6);
    tapButton(button(jobs, "m_savePdfButton"));
    // The save request carries the active job's stored number, 6, as it is, not the shown
    // one-based 7.
    CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_SAVE_JOB_PDF, 6}});

    const SaveResult results[] = {{true, "Job Data Saved", "The job data has been saved in pdf file."},
                                  {false, "Job Data Not Saved", "An error occurred while save the job data."}};
    for (const SaveResult& c : results) {
        CAPTURE(c.ok);
        CPopupMessage* message = reportSave(&EvSignal::EventSignals::eventTripCntPdfSaved, c);
        // Both success and failure are shown as information messages.
        CHECK(message->kind() == CPopupMessage::KindInformation);
        // Dismissed before the next result, so the next report opens its own message.
        message->dismiss();
        pumpEvents();
    }
}

TEST_CASE("data menu: pages by their buttons, pathways, home resets to the top page once")
{
    ScreenFixture f;
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    // Index 0 is the menu's own top page, titled "Data".
    QStackedWidget* stack = menu->pageStack();
    CHECK(stack->currentIndex() == 0);
    CHECK(pathway(stack->currentWidget()) == "Data");
    // Counts ShowHomeView emissions, so Back and Home can be told apart.
    QSignalSpy home(menu, &ToolsViewData::ShowHomeView);

    struct Case {
        const char* button;
        const char* text;
        QWidget* page;
        const char* pathway;
    };
    const Case cases[] = {{"m_jobsButton", "Jobs", menu->jobsPage(), "Data->Jobs"},
                          {"m_campaignButton", "Campaign", menu->campaignPage(), "Data->Campaign"},
                          {"m_totalsButton", "Totals", menu->totalsPage(), "Data->Totals"}};
    for (const Case& c : cases) {
        CAPTURE(c.button);
        KestromPushButton* open = button(menu, c.button);
        CHECK(open->text() == c.text);
        CHECK(open->minimumSize() == GuiGeometry::menuButtonSize());
        tapButton(open);
        CHECK(stack->currentWidget() == c.page);
        CHECK(pathway(c.page) == c.pathway);
        // Back returns to the menu, home leaves it on its top page.
        tapButtonBar(c.page, ToolsViewButtonBar::Back);
        CHECK(stack->currentIndex() == 0);
        CHECK(home.count() == 0);
        tapButton(open);
        tapButtonBar(c.page, ToolsViewButtonBar::Home);
        CHECK(stack->currentIndex() == 0);
        CHECK(home.count() == 1);
        // The spy is reset so each page's Home is counted from zero.
        home.clear();
    }
    // On the top page only home acts.
    menu->handleButtonBarPressed(ToolsViewButtonBar::Back);
    menu->handleButtonBarPressed(ToolsViewButtonBar::Next);
    CHECK(stack->currentIndex() == 0);
    CHECK(home.count() == 0);
    tapButtonBar(stack->currentWidget(), ToolsViewButtonBar::Home);
    CHECK(home.count() == 1);
}

TEST_CASE("data menu: save CSV posts the request with a stick, the result is shown")
{
    ScreenFixture f;
    UsbStick stick;
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    tapButton(button(menu, "m_saveCsvButton"));
    // Saving CSV posts one request with a zero argument.
    CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_SAVE_COUNTERS_CSV, 0}});

    const SaveResult results[] = {{true, "Data Saved", "The data has been saved in CSV file."},
                                  {false, "Data Not Saved", "An error occurred while saving the data."}};
    for (const SaveResult& c : results) {
        CAPTURE(c.ok);
        CPopupMessage* message = reportSave(&EvSignal::EventSignals::eventTripCntCsvSaved, c);
        // Shown 9 s, then gone.
        f.clock.advance(8900);
        CHECK(currentPopup() == message);
        f.clock.advance(200);
        CHECK(currentPopup() != message);
    }
}

// A result arriving while a help is open does not replace it. Once more than 21 s have passed,
// closing the help leaves no pop-up, so the waiting result is not shown afterwards.
TEST_CASE("a CSV result waits behind another pop-up for at most 21 s")
{
    ScreenFixture f;
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    CPopupMessage* help = SettingPageKit::showHelp("Busy", "A help text stays until touched.");
    pumpEvents();
    REQUIRE(currentPopup() == help);
    f.hub()->eventTripCntCsvSaved(true);
    pumpEvents();
    CHECK(currentPopup() == help);
    f.clock.advance(21100);
    tap(help);
    pumpEvents();
    CHECK(currentPopup() == nullptr);
}

TEST_CASE("both save buttons follow the USB stick")
{
    ScreenFixture f;
    // Removing the USB root means there is no stick when the menu is built, so both save buttons
    // start disabled.
    QDir(GreyfellCommon::usbRootPath()).removeRecursively();
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    KestromPushButton* csv = button(menu, "m_saveCsvButton");
    KestromPushButton* pdf = button(menu->jobsPage(), "m_savePdfButton");
    CHECK_FALSE(csv->isEnabled());
    CHECK_FALSE(pdf->isEnabled());

    // The watchers report a change a second after it, in real time.
    {
        UsbStick stick;
        QSignalSpy watched(menu->findChild<CThumbDriveWatcher*>(), &CThumbDriveWatcher::Changed);
        // The watcher works in real time, not on the simulated clock, so the spy waits up to 3 s
        // in the event loop for its change signal.
        REQUIRE(watched.wait(3000));
        pumpEvents();
        CHECK(csv->isEnabled());
        CHECK(pdf->isEnabled());
    }
    // The stick is removed when the scope ends. A new spy still catches the removal, because the
    // watcher reports it a second later.
    QSignalSpy watched(menu->findChild<CThumbDriveWatcher*>(), &CThumbDriveWatcher::Changed);
    REQUIRE(watched.wait(3000));
    pumpEvents();
    CHECK_FALSE(csv->isEnabled());
    CHECK_FALSE(pdf->isEnabled());
}

namespace { }  // namespace

TEST_CASE("a language change sets the menu's and the pages' texts again in their own contexts")
{
    ScreenFixture f;
    f.setItem(DS_CAMPAIGN_AREA, 2575);
    // 3660 s is one hour and one minute.
    f.setItem(DS_CAMPAIGN_TIME, 3660);
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    // German for a few texts of the menu and the campaign page, in their own contexts.
    TableTranslator german({{"ToolsViewWidgets::ToolsViewData/Data", "Daten"},
                            {"ToolsViewWidgets::ToolsViewData/Jobs", "Auftr\u00e4ge"},
                            {"ToolsViewWidgets::DataCampaign/Data", "Daten"},
                            {"ToolsViewWidgets::DataCampaign/Campaign", "Saison"},
                            {"ToolsViewWidgets::DataCampaign/Area Counter", "Fl\u00e4che"},
                            {"ToolsViewWidgets::DataCampaign/ha", "Hektar"},
                            {"ToolsViewWidgets::DataCampaign/%1h %2m", "%1 h %2 min"}});
    // Only the listed context/source pairs translate. Texts such as "Totals", which have no entry,
    // stay English.
    QCoreApplication::installTranslator(&german);
    pumpEvents();
    CHECK(pathway(menu->pageStack()->widget(0)) == "Daten");
    CHECK(button(menu, "m_jobsButton")->text() == QString::fromUtf8("Auftr\xc3\xa4ge"));
    CHECK(button(menu, "m_totalsButton")->text() == "Totals");
    DataCampaign* campaign = menu->campaignPage();
    CHECK(pathway(campaign) == "Daten->Saison");
    CHECK(labelText(campaign, "m_areaValue") == "25.75 Hektar");
    // The time format is itself translated, so "%1h %2m" becomes "1 h 1 min".
    CHECK(labelText(campaign, "m_timeValue") == "1 h 1 min");
    QStringList texts;
    for (KestromPushButton* b : campaign->findChildren<KestromPushButton*>())
        texts << b->text();
    // The literal is split because a hex escape takes every hex digit that follows, and "\xa4c"
    // would read as one escape.
    CHECK(texts.contains(QString::fromUtf8("Fl\xc3\xa4"
                                           "che")));
    CHECK_FALSE(texts.contains("Area Counter"));
    // Removing the translator sets the English texts again.
    QCoreApplication::removeTranslator(&german);
    pumpEvents();
    CHECK(pathway(campaign) == "Data->Campaign");
}

TEST_CASE("screens: the data menu and the counter pages at 480x272 with the longest texts")
{
    struct Case {
        uint32_t system;
        bool turf;
        const char* name;
    };
    const Case cases[] = {{UNIT_SYSTEM_METRIC, false, "metric"},
                          {UNIT_SYSTEM_IMPERIAL, false, "imperial"},
                          {UNIT_SYSTEM_US, true, "us_turf"}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ScreenFixture f(c.system);
        // The time items hold 359999999 s, which reads as 99,999 h 59 m, the longest time text.
        f.setItem(DS_TURF_UNITS, c.turf);
        // Large counters: 99,999.99 ha, 99,999,999 l, 99,999 hours.
        for (uint32_t item : {DS_CAMPAIGN_AREA, DS_TOTAL_AREA, DS_JOB_AREA})
            f.setItem(item, 9999999);
        for (uint32_t item : {DS_CAMPAIGN_VOLUME, DS_TOTAL_VOLUME, DS_JOB_VOLUME})
            f.setItem(item, 99999999);
        for (uint32_t item : {DS_CAMPAIGN_TIME, DS_TOTAL_TIME, DS_JOB_TIME})
            f.setItem(item, 359999999);
        // The distance and job 10 give the jobs page its widest distance and two-digit job number,
        // and the start record gives a full start-time text.
        f.setItem(DS_JOB_DISTANCE, 99999999);
        f.setItem(DS_ACTIVE_JOB_NUMBER, 9);
        setJobStart(9, static_cast<double>(QDateTime(QDate(2026, 12, 9), QTime(9, 55), Qt::UTC).toMSecsSinceEpoch()));
        auto* menu = new ToolsViewData;
        f.placePage(menu);
        // Indexes 1 to 3 are the three counter pages. Each screenshot is named after the page's
        // object name in lower case and the case name.
        for (int index = 1; index <= 3; ++index) {
            menu->pageStack()->setCurrentIndex(index);
            pumpEvents();
            CHECK_SCREEN(
                f.screen(),
                QStringLiteral("%1_%2").arg(menu->pageStack()->currentWidget()->objectName().toLower()).arg(c.name));
        }
    }
}

TEST_CASE("screens: the data menu with and without a stick, and the job keypad")
{
    ScreenFixture f;
    QDir(GreyfellCommon::usbRootPath()).removeRecursively();
    {
        auto* menu = new ToolsViewData;
        f.placePage(menu);
        CHECK_SCREEN(f.screen(), "data_menu_no_stick");
        // This menu is deleted before the stick appears, and the next one is built with the stick
        // present, so it is enabled at once without waiting for the watcher.
        delete menu;
    }
    UsbStick stick;
    auto* menu = new ToolsViewData;
    f.placePage(menu);
    CHECK(button(menu, "m_saveCsvButton")->isEnabled());
    CHECK_SCREEN(f.screen(), "data_menu_stick");
    tapButton(button(menu, "m_jobsButton"));
    // Opens the job number keypad over the jobs page for its screenshot.
    tapButton(button(menu->jobsPage(), "m_jobNumberButton"));
    REQUIRE(shownKeypad() != nullptr);
    CHECK_SCREEN(f.screen(), "datajobs_keypad");
}
