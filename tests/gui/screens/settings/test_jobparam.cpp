// The job parameters page over the real datastore and dispatcher: rate number
// and rate with the commands, events and traces the regulation relies on, the
// tip preset grid, circulation or idle pressure in the shared row, the 100 ms
// refresh, help texts and the screenshots in each unit system.
#include "nozzle_fixture.h"
#include "eventids.h"
#include "screen_check.h"
#include "settingpage_drive.h"
#include "toolsviewconfigjobparam.h"

#include <QLabel>
#include <QLocale>

using ToolsViewWidgets::ToolsViewConfigJobParam;

namespace {

// Row indexes as labelButton, checkHelps and showHelp take them; circulation and idle pressure
// share one place on the screen, and none of the cases below shows both at once.
enum { RateNumberRow = 0, RateRow = 1, TipRow = 2, CirculationRow = 3, IdlePressureRow = 4 };

// Nozzle fixture whose store is filled before any page exists: rate number 1, three stored rates
// in tenths of l/ha (1000 shows as 100 l/ha), circulation mode 0, and a pressure sensor with
// setting 43 at 0, so the idle pressure row is the one shown.
struct JobParam : NozzleFixture {
    explicit JobParam(uint32_t system = UNIT_SYSTEM_METRIC, bool turf = false) : NozzleFixture(system)
    {
        // Turf units only change the US rate unit, to gal/1000 sq ft; the metric cases give the
        // same texts with or without them.
        setItem(DS_TURF_UNITS, turf ? 1 : 0);
        setItem(DS_APPL_RATE_NUMBER, 1);
        setItem(DS_APPL_RATE_1, 1000);
        setItem(DS_APPL_RATE_2, 2500);
        setItem(DS_APPL_RATE_3, 3005);
        setItem(DS_TARGET_RATE, 1000);
        setItem(DS_CIRCULATION_MODE, 0);
        setItem(DS_PRESSURE_SENSOR_PRESENT, 1);
        setItem(DS_REG_SETTING_43, 0);
        setItem(DS_IDLE_PRESSURE, 150);
        // The changed flag starts set, so a test can see the page clear it.
        setItem(DS_RATE_CHANGED_FLAG, 1);
    }
    // The page as the settings entry page shows it.
    ToolsViewConfigJobParam* show()
    {
        // Tests set their own items before calling show(), so the first texts already reflect them
        // without a refresh tick.
        jobPage = new ToolsViewConfigJobParam(page());
        placePage(jobPage);
        // Drains the events, process calls and trace text that building and placing the page
        // produced, so each check sees only what its own touches cause.
        takePostedEvents();
        takeProcessCalls();
        takeDebugText();
        return jobPage;
    }
    KestromPushButton* button(const char* name) const
    {
        // Looks the button up by object name; REQUIRE stops the test at once if no such button
        // exists, instead of crashing later on a null pointer.
        auto* found = jobPage->findChild<KestromPushButton*>(QString::fromLatin1(name));
        REQUIRE(found != nullptr);
        return found;
    }
    KestromPushButton* rateNumber() const { return button("m_btnApplRateNumber"); }
    KestromPushButton* rate() const { return button("m_btnApplRateValue"); }
    KestromPushButton* tip() const { return button("m_btnNozzleType"); }
    KestromPushButton* circulation() const { return button("m_btnCirculation"); }
    KestromPushButton* idlePressure() const { return button("m_btnIdlePressure"); }
    QLabel* presetLabel(const char* kind, int preset) const
    {
        // Label names are m_tipPreset followed by the kind ("Name" or "Image") and the preset
        // index, e.g. m_tipPresetImage4; findChild gives null if the grid has no such label.
        return jobPage->findChild<QLabel*>(QStringLiteral("m_tipPreset%1%2").arg(kind).arg(preset));
    }
    void enterRate(const QString& typed)
    {
        // The keypad must be open after the touch; accepting commits the typed text and closes it.
        tapButton(rate());
        REQUIRE(shownKeypad() != nullptr);
        keypadType(shownKeypad(), typed);
        keypadAccept(shownKeypad());
    }

    ToolsViewConfigJobParam* jobPage = nullptr;
};

}  // namespace

TEST_CASE("job parameters: rate texts and units in each unit system, with the screenshots")
{
    struct Case {
        uint32_t system;
        bool turf;
        const char* rate;  // rate 1 = 1000 base units
        const char* choice3;
        const char* screenshot;
    };
    // 3005 shows as 301, since 300.5 rounds up; the imperial and US gallons give different numbers
    // for the same 1000 base units.
    const Case cases[] = {
        {UNIT_SYSTEM_METRIC, false, "100 l/ha", "301\nl/ha", "jobparam_metric"},
        {UNIT_SYSTEM_METRIC, true, "100 l/ha", "301\nl/ha", "jobparam_metric_turf"},
        {UNIT_SYSTEM_IMPERIAL, false, "8.9 gal/ac", "26.8\ngal/ac", "jobparam_imperial"},
        {UNIT_SYSTEM_US, false, "10.7 gal/ac", "32.1\ngal/ac", "jobparam_us"},
        {UNIT_SYSTEM_US, true, "0.25 gal/1000 sq ft", "0.74\ngal/1000 sq ft", "jobparam_us_turf"},
    };
    // Each case builds its own fixture, so the unit system and turf flag come from the constructor
    // before the page is made.
    for (const Case& c : cases) {
        CAPTURE(c.screenshot);
        JobParam f(c.system, c.turf);
        f.show();
        CHECK(pathwayText(f.jobPage) == "Settings->Job Parameters");
        CHECK(labelButton(f.jobPage, RateNumberRow)->text().simplified() == "Application Rate Number");
        CHECK(labelButton(f.jobPage, RateRow)->text() == "Application Rate");
        CHECK(labelButton(f.jobPage, TipRow)->text() == "Tip Type");
        CHECK(f.rateNumber()->text() == "1");
        CHECK(f.rate()->text() == c.rate);
        CHECK(showsIcon(labelButton(f.jobPage, RateNumberRow), ":/images/Target_num.svg"));
        CHECK(showsIcon(labelButton(f.jobPage, RateRow), ":/images/Target_icon.svg"));
        CHECK_SCREEN(f.screen(), c.screenshot);

        // Option 3 holds rate 3 with its unit on a second line, and option 1 is highlighted
        // because rate number 1 is the chosen one.
        ButtonGridWidget* grid = openGrid(f.rateNumber());
        CHECK(gridOption(grid, 3)->text() == c.choice3);
        CHECK(gridOption(grid, 1)->property("hasHighlightedBorder").toBool());
        CHECK_SCREEN(f.screen(), QString(c.screenshot) + "_rate_numbers");
        grid->close();
    }
}

TEST_CASE("job parameters: choosing a rate number makes its rate the target, also the number already chosen")
{
    JobParam f;
    f.show();
    // Choosing 2 twice shows that picking the number already chosen still writes the target, sets
    // the boost and posts the change.
    for (int number : {2, 2, 1}) {
        CAPTURE(number);
        // Reads the rate by item offset from DS_APPL_RATE_1: number 2 gives DS_APPL_RATE_2, which
        // holds 2500.
        const uint16_t rate = datastoreGetUint16(DS_APPL_RATE_1 + number - 1);
        f.setItem(DS_RATE_CHANGED_FLAG, 1);
        // 777 matches no stored rate and the flag is set again, so every pass must write the
        // target anew and clear the flag anew.
        f.setItem(DS_TARGET_RATE, 777);
        takePostedEvents();
        chooseOption(f.rateNumber(), number);
        CHECK(datastoreGetUint16(DS_APPL_RATE_NUMBER) == number);
        CHECK(datastoreGetUint16(DS_TARGET_RATE) == rate);
        // Exactly one process call, the boost set to 100, followed by the target change posted
        // with the new rate.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 100}});
        CHECK(hasEvent(takePostedEvents(), EV_TARGET_RATE_CHANGED, rate));
        CHECK(datastoreGetBool(DS_RATE_CHANGED_FLAG) == 0);
        // This path traces the rate twice, as "TDR Target rate = 2500 (2500)", while entering a
        // rate traces it only once.
        CHECK(takeDebugText() == "TDR Target rate = " + std::to_string(rate) + " (" + std::to_string(rate) + ")\r\n");
        CHECK(f.rateNumber()->text() == QString::number(number));
        CHECK(f.rate()->text() == (number == 2 ? "250 l/ha" : "100 l/ha"));
    }
}

TEST_CASE("job parameters: entering a rate")
{
    struct Case {
        const char* typed;
        uint16_t target;  // before the entry
        uint16_t stored;  // item 138 and the target afterwards
        bool sent;        // written, traced, boost reset and posted
        const char* shown;
    };
    // Entries are whole l/ha stored in tenths, so "123" becomes 1230; whether anything is sent
    // depends on the entry against the current target, not against the stored rate.
    const Case cases[] = {
        {"123", 2500, 1230, true, "123 l/ha"},
        // The current target: nothing written or sent, only the flag cleared.
        {"250", 2500, 2500, false, "250 l/ha"},
        // The target equals the entry although number 2 stores another rate.
        {"90", 900, 2500, false, "250 l/ha"},
        // The keypad's maximum rounds up to 6554 l/ha, above the 16-bit items:
        // the largest rate is stored and posted, never the low bits.
        {"6554", 2500, 65535, true, "6,554 l/ha"},
    };
    // Rate number 2 is chosen in each case, so the entry goes to DS_APPL_RATE_2, and each case
    // sets its own target.
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        JobParam f;
        f.setItem(DS_APPL_RATE_NUMBER, 2);
        f.setItem(DS_TARGET_RATE, c.target);
        f.show();
        // Records store writes, so the unsent cases can prove that DS_APPL_RATE_2 was not written
        // at all, not merely rewritten with its old value.
        StoreWriteRecorder writes;
        f.enterRate(c.typed);
        CHECK(shownKeypad() == nullptr);
        CHECK(datastoreGetUint16(DS_APPL_RATE_2) == c.stored);
        // The changed flag is cleared in every case, whether or not anything was sent.
        CHECK(datastoreGetBool(DS_RATE_CHANGED_FLAG) == 0);
        const std::vector<PostedEvent> posted = takePostedEvents();
        if (c.sent) {
            CHECK(datastoreGetUint16(DS_TARGET_RATE) == c.stored);
            CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 100}});
            CHECK(hasEvent(posted, EV_TARGET_RATE_CHANGED, c.stored));
            // No value in parentheses here, unlike the trace of the rate number path.
            CHECK(takeDebugText() == "TDR Target rate = " + std::to_string(c.stored) + "\r\n");
        } else {
            CHECK(datastoreGetUint16(DS_TARGET_RATE) == c.target);
            CHECK(StoreWriteRecorder::take(DS_APPL_RATE_2).empty());
            CHECK(takeProcessCalls().empty());
            CHECK_FALSE(hasEvent(posted, EV_TARGET_RATE_CHANGED, c.target));
            CHECK(takeDebugText().empty());
        }
        // In the "90" case the button still shows rate 2's 250 l/ha, because the entry matched the
        // target and was dropped.
        CHECK(f.rate()->text() == c.shown);
    }
}

TEST_CASE("job parameters: the rate keypad's range, title and decimal entry")
{
    JobParam f(UNIT_SYSTEM_US);
    f.show();
    tapButton(f.rate());
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    // In the US system the keypad title carries gal/ac.
    CHECK(keypadTitled(keypad, "Application Rate (gal/ac)"));
    CHECK_SCREEN(f.screen(), "jobparam_rate_keypad");
    keypadCancel(keypad);

    // 12.3 gal/ac typed is 123 tenths exactly, not 122 by binary rounding.
    f.enterRate("12.3");
    // Compared through unitDisplayToBase rather than with a fixed number, so the check does not
    // depend on the factor from gallons to base units.
    CHECK(datastoreGetUint16(DS_APPL_RATE_1) == unitDisplayToBase(UQ_TARGET_RATE, 123));
    CHECK(f.rate()->text() == "12.3 gal/ac");
}

TEST_CASE("job parameters: the shared row shows circulation, idle pressure or nothing")
{
    struct Case {
        uint32_t mode;
        uint32_t sensor;
        uint32_t setting43;
        bool circulation;
        bool idlePressure;
    };
    // Circulation shows for mode 1 or 2 whether or not a sensor is present; idle pressure needs
    // mode 0, a sensor and setting 43 at 0; with no sensor, or with setting 43 at 5, the row stays
    // empty.
    const Case cases[] = {
        {1, 1, 0, true, false},  {2, 0, 0, true, false},  {0, 1, 0, false, true},
        {0, 0, 0, false, false}, {0, 1, 5, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        CAPTURE(c.sensor);
        CAPTURE(c.setting43);
        JobParam f;
        f.setItem(DS_CIRCULATION_MODE, c.mode);
        f.setItem(DS_PRESSURE_SENSOR_PRESENT, c.sensor);
        f.setItem(DS_REG_SETTING_43, c.setting43);
        f.show();
        // The value button and its label button must both follow the same visibility.
        CHECK(f.circulation()->isVisible() == c.circulation);
        CHECK(labelButton(f.jobPage, CirculationRow)->isVisible() == c.circulation);
        CHECK(f.idlePressure()->isVisible() == c.idlePressure);
        CHECK(labelButton(f.jobPage, IdlePressureRow)->isVisible() == c.idlePressure);
    }
}

TEST_CASE("job parameters: circulation on and off")
{
    JobParam f;
    f.setItem(DS_CIRCULATION_MODE, 1);
    // Mode 1 shows the circulation row, and DS_CIRCULATION_ON at 0 makes "Off" the current option.
    f.setItem(DS_CIRCULATION_ON, 0);
    f.show();
    CHECK(labelButton(f.jobPage, CirculationRow)->text() == "Circulation");
    CHECK(f.circulation()->text() == "Off");
    CHECK_SCREEN(f.screen(), "jobparam_circulation");
    ButtonGridWidget* grid = openGrid(f.circulation());
    CHECK(gridOption(grid, 0)->text() == "Off");
    CHECK(gridOption(grid, 1)->text() == "On");
    // Option 0 is highlighted because Off is the current state.
    CHECK(gridOption(grid, 0)->property("hasHighlightedBorder").toBool());
    chooseGridOption(grid, 1);
    CHECK(datastoreGetBool(DS_CIRCULATION_ON) == 1);
    CHECK(f.circulation()->text() == "On");
    // Circulation is only written to the store: nothing is posted and no process call is made.
    CHECK(takePostedEvents().empty());
    CHECK(takeProcessCalls().empty());
}

TEST_CASE("job parameters: idle pressure is written on every commit, in the pressure unit")
{
    for (uint32_t system : {UNIT_SYSTEM_METRIC, UNIT_SYSTEM_US}) {
        CAPTURE(system);
        JobParam f(system);
        f.show();
        const bool metric = system == UNIT_SYSTEM_METRIC;
        CHECK(labelButton(f.jobPage, IdlePressureRow)->text() == "Idle Pressure");
        // 150 is hundredths of a bar, which is 21.76 psi in the US system.
        CHECK(f.idlePressure()->text() == (metric ? "1.50 bar" : "21.76 psi"));
        if (metric)
            CHECK_SCREEN(f.screen(), "jobparam_idle_pressure");
        // Recording starts before the keypad opens, so the write from accepting it is caught.
        StoreWriteRecorder writes;
        tapButton(f.idlePressure());
        REQUIRE(shownKeypad() != nullptr);
        CHECK(keypadTitled(shownKeypad(), metric ? "Idle Pressure (bar)" : "Idle Pressure (psi)"));
        // The value typed is the one already shown, yet 150 is still written once, so an unchanged
        // commit is not skipped.
        keypadType(shownKeypad(), metric ? "1.5" : "21.76");
        keypadAccept(shownKeypad());
        CHECK(StoreWriteRecorder::take(DS_IDLE_PRESSURE) == std::vector<uint32_t>{150});
        CHECK(f.idlePressure()->text() == (metric ? "1.50 bar" : "21.76 psi"));
        CHECK(takePostedEvents().empty());
    }
}

TEST_CASE("job parameters: the tip preset grid shows names and pictures and redraws only changed presets")
{
    JobParam f;
    // Preset 2 gets the tip the page names "AIFF-03" and becomes the current preset, so the button
    // shows that name and option 2 is highlighted.
    f.setPreset(2, 6, 2);
    f.setItem(DS_CURRENT_TIP_PRESET, 2);
    f.show();
    CHECK(f.tip()->text() == "AIFF-03");
    ButtonGridWidget* grid = openGrid(f.tip());
    CHECK(gridOption(grid, 2)->property("hasHighlightedBorder").toBool());
    // Keeps each picture's pixmap cache key, to tell after the next opening which pictures were
    // redrawn.
    qint64 pictures[ToolsViewConfigJobParam::PresetCount];
    for (int i = 0; i < ToolsViewConfigJobParam::PresetCount; ++i) {
        CAPTURE(i);
        REQUIRE(gridOption(grid, i) != nullptr);
        CHECK_FALSE(f.presetLabel("Name", i)->text().isEmpty());
        // Only preset 2 carries that name, so the other presets' names differ from it.
        CHECK((f.presetLabel("Name", i)->text() == "AIFF-03") == (i == 2));
        CHECK_FALSE(f.presetLabel("Image", i)->pixmap(Qt::ReturnByValue).isNull());
        pictures[i] = f.presetLabel("Image", i)->pixmap(Qt::ReturnByValue).cacheKey();
    }
    CHECK_SCREEN(f.screen(), "jobparam_tip_grid");
    // Choosing option 4 stores preset 4, and the button takes preset 4's name.
    chooseGridOption(grid, 4);
    CHECK(datastoreGetUint16(DS_CURRENT_TIP_PRESET) == 4);
    CHECK(f.tip()->text() == f.presetLabel("Name", 4)->text());

    // The nozzle page changes preset 1's tip.
    f.setPreset(1, 6, 2);
    // The grid is reopened after preset 1 changed: only preset 1's cache key may differ, and every
    // other preset keeps its old picture.
    tapButton(f.tip());
    REQUIRE(shownButtonGrid() != nullptr);
    for (int i = 0; i < ToolsViewConfigJobParam::PresetCount; ++i) {
        CAPTURE(i);
        CHECK((f.presetLabel("Image", i)->pixmap(Qt::ReturnByValue).cacheKey() != pictures[i]) == (i == 1));
    }
    CHECK(f.presetLabel("Name", 1)->text() == "AIFF-03");
}

TEST_CASE("job parameters: a rate set elsewhere shows within 100 ms; a language change redraws in its number format")
{
    JobParam f;
    // 12345 tenths is 1234.5 l/ha, shown rounded up with a group separator.
    f.setItem(DS_APPL_RATE_1, 12345);
    f.show();
    CHECK(f.rate()->text() == "1,235 l/ha");
    // Changed in the store behind the page; one 100 ms tick picks up the new number together with
    // its rate.
    f.setItem(DS_APPL_RATE_NUMBER, 3);
    f.tick100ms();
    CHECK(f.rateNumber()->text() == "3");
    CHECK(f.rate()->text() == "301 l/ha");
    f.setItem(DS_APPL_RATE_3, 21000);
    f.tick100ms();
    CHECK(f.rate()->text() == "2,100 l/ha");

    // The German default locale reaches the page through the LanguageChange event sent here; after
    // it "." groups thousands and "," marks decimals.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(f.jobPage, &change);
    CHECK(f.rate()->text() == "2.100 l/ha");
    CHECK(f.idlePressure()->text() == "1,50 bar");
    // Called after the German default was set, so that the locale the other tests expect is pinned
    // again.
    pinLocaleAndTimeZone();
}

TEST_CASE("job parameters: help texts")
{
    JobParam f;
    // Mode 1 makes circulation the visible row in the shared place, which hides idle pressure.
    f.setItem(DS_CIRCULATION_MODE, 1);
    f.show();
    // The rate range of 6,554 liters/hectare is the 16-bit limit of 65535 tenths, rounded.
    checkHelps(f.jobPage,
               {
                   {RateNumberRow, "Application Rate Number", "Set three Application Rates for quick recall."},
                   {RateRow, "Application Rate", "Range is 0 through 6,554 liters/hectare."},
                   {TipRow, "Tip Type", "Select the tip type from the five Tip Presets."},
                   {CirculationRow, "Circulation", "(Semi or Full depending on the OEM settings)"},
               });
    // The idle pressure row is hidden here, so its help is opened directly through showHelp.
    f.jobPage->showHelp(IdlePressureRow);
    checkShownHelp({IdlePressureRow, "Idle Pressure", "Range is 0.00 through 50.00 bar."});
}
