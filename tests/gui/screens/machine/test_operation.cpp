// The operation settings page over the real datastore and dispatcher: rate
// step, speed source choice, simulated and minimum speed, help.
#include "eventids.h"
#include "screen_check.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "toolsviewconfigoperation.h"
#include "unitquantities.h"
#include "units.h"

using ToolsViewWidgets::ToolsViewConfigOperation;

namespace {

enum { RateStepRow = 0, SpeedSourceRow = 1, SimSpeedRow = 2, MinSpeedRow = 3 };

// The page as the machine settings menu shows it, the events of building it taken.
ToolsViewConfigOperation* showPage(ScreenFixture& f)
{
    // Drains the events posted while the page was built, so each test's takePostedEvents holds
    // only what its own actions post.
    auto* page = showSettingPage<ToolsViewConfigOperation>(f);
    takePostedEvents();
    return page;
}

void setSpeeds(ScreenFixture& f)
{
    // The speeds are stored in tenths: 80 and 15 show as 8.0 and 1.5 km/h in metric, and as 5.0
    // and 0.9 mph in imperial.
    f.setItem(DS_APPL_RATE_STEP, 5);
    f.setItem(DS_SIM_SPEED, 80);
    f.setItem(DS_MIN_SPEED, 15);
}

}  // namespace

TEST_CASE("operation page: pathway, rows and screenshots in metric and imperial")
{
    for (uint32_t system : {UNIT_SYSTEM_METRIC, UNIT_SYSTEM_IMPERIAL}) {
        CAPTURE(system);
        ScreenFixture f(system);
        setSpeeds(f);
        // Simulated is set as the source so the simulated speed row is enabled for the screenshot.
        f.setItem(DS_SPEED_SOURCE, ToolsViewConfigOperation::Simulated);
        auto* page = showPage(f);
        CHECK(pathwayText(page) == "Settings->Machine->Operation");
        CHECK(labelButton(page, RateStepRow)->text().replace('\n', ' ') == "Application Rate Step");
        CHECK(labelButton(page, SpeedSourceRow)->text() == "Speed Source");
        CHECK(labelButton(page, SimSpeedRow)->text() == "Simulate Speed");
        CHECK(labelButton(page, MinSpeedRow)->text() == "Minimum Speed");
        CHECK(page->findChild<KestromPushButton*>("m_applRateBoostValue")->text() == "5%");
        CHECK(page->findChild<KestromPushButton*>("m_speedSourceSelection")->text() == "Simulated");
        if (system == UNIT_SYSTEM_METRIC) {
            CHECK(page->findChild<KestromPushButton*>("m_simSpeedValue")->text() == "8.0 km/h");
            CHECK(valueButton(page, MinSpeedRow)->text() == "1.5 km/h");
            CHECK_SCREEN(f.screen(), "operation_metric");
        } else {
            CHECK(page->findChild<KestromPushButton*>("m_simSpeedValue")->text() == "5.0 mph");
            CHECK(valueButton(page, MinSpeedRow)->text() == "0.9 mph");
            CHECK_SCREEN(f.screen(), "operation_imperial");
        }
        CHECK(showsIcon(labelButton(page, RateStepRow), ":/images/Target_boost.svg"));
        CHECK(showsIcon(labelButton(page, MinSpeedRow), ":/images/speed_vehicle_forward.svg"));
    }
}

TEST_CASE("operation page: the rate step keypad takes 1 to 20 and writes every commit")
{
    ScreenFixture f;
    setSpeeds(f);
    f.setItem(DS_APPL_RATE_STEP, 7);
    auto* page = showPage(f);
    KestromPushButton* value = page->findChild<KestromPushButton*>("m_applRateBoostValue");
    CHECK(value->text() == "7%");

    // Records datastore writes while the recorder is alive. take returns the values written to an
    // item and drains them.
    StoreWriteRecorder writes;
    tapButton(value);
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    CHECK(keypadTitled(keypad, "Application Rate Step (%)"));
    CHECK_SCREEN(f.screen(), "operation_rate_step_keypad");

    SUBCASE("out of range entries are refused")
    {
        // 21 and 0 lie outside 1 to 20. Both are refused with "Invalid value!" and nothing is
        // written.
        for (const char* entry : {"21", "0"}) {
            CAPTURE(entry);
            CHECK(typeRefused(shownKeypad(), entry).join(" ").contains("Invalid value!"));
            CHECK(StoreWriteRecorder::take(DS_APPL_RATE_STEP).empty());
        }
    }
    SUBCASE("the stored step is written again")
    {
        // Accepting the value already stored still writes it once.
        keypadType(keypad, "7");
        keypadAccept(keypad);
        CHECK(StoreWriteRecorder::take(DS_APPL_RATE_STEP) == std::vector<uint32_t>{7});
        CHECK(value->text() == "7%");
    }
    SUBCASE("a fraction is dropped from the stored and the shown step alike")
    {
        // 12.9 is cut to 12, not rounded to 13, in both the store and the button text.
        keypadType(keypad, "12.9");
        keypadAccept(keypad);
        CHECK(datastoreGetUint16(DS_APPL_RATE_STEP) == 12);
        CHECK(value->text() == "12%");
    }
}

TEST_CASE("operation page: choosing the speed source")
{
    struct Case {
        uint32_t stored;
        int chosen;
        uint32_t storedAfter;
        std::vector<PostedEvent> posted;
        const char* text;
        const char* icon;
        bool simSpeedEnabled;
    };
    // Grid option ids equal the stored source values: 2 is Implement, 3 is Simulated and 4 is CAN.
    // Choosing the stored source writes and posts nothing. A stored 0 is offered as Simulated, and
    // choosing Simulated writes 3 and posts it.
    const Case cases[] = {
        {2, ToolsViewConfigOperation::Implement, 2, {}, "Implement", ":/images/speed_wheel.svg", false},
        {2,
         ToolsViewConfigOperation::Simulated,
         3,
         {{EV_SET_SPEED_SOURCE, 3}},
         "Simulated",
         ":/images/speed_simulated.svg",
         true},
        {3, ToolsViewConfigOperation::CanSpeed, 4, {{EV_SET_SPEED_SOURCE, 4}}, "CAN Speed", ":/images/gps.svg", false},
        {4,
         ToolsViewConfigOperation::Implement,
         2,
         {{EV_SET_SPEED_SOURCE, 2}},
         "Implement",
         ":/images/speed_wheel.svg",
         false},
        {0,
         ToolsViewConfigOperation::Simulated,
         3,
         {{EV_SET_SPEED_SOURCE, 3}},
         "Simulated",
         ":/images/speed_simulated.svg",
         true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.stored);
        CAPTURE(c.chosen);
        ScreenFixture f;
        setSpeeds(f);
        f.setItem(DS_SPEED_SOURCE, c.stored);
        auto* page = showPage(f);
        KestromPushButton* value = page->findChild<KestromPushButton*>("m_speedSourceSelection");
        // Text changed by hand: the row must be refreshed also when nothing is written.
        value->setText(QString());
        StoreWriteRecorder writes;
        ButtonGridWidget* grid = openGrid(value);
        // A stored source other than the wheel or CAN is offered as simulated.
        const int current = c.stored == 2 || c.stored == 4 ? static_cast<int>(c.stored) : 3;
        // The option matching the stored source carries the highlighted border, with 0 shown as
        // option 3.
        CHECK(gridOption(grid, current)->property("hasHighlightedBorder").toBool());
        chooseGridOption(grid, c.chosen);
        CHECK(shownButtonGrid() == nullptr);
        CHECK(datastoreGetUint8(DS_SPEED_SOURCE) == c.storedAfter);
        // Exactly one write when the value changes, none when it stays.
        CHECK(StoreWriteRecorder::take(DS_SPEED_SOURCE).size() == (c.stored == c.storedAfter ? 0u : 1u));
        CHECK(takePostedEvents() == c.posted);
        CHECK(value->text() == c.text);
        CHECK(showsIcon(labelButton(page, SpeedSourceRow), c.icon));
        // The simulated speed button is enabled only when Simulated is the chosen source.
        CHECK(page->findChild<KestromPushButton*>("m_simSpeedValue")->isEnabled() == c.simSpeedEnabled);
    }
}

TEST_CASE("operation page: the keypad or choice a double tap opens takes no touch of its first moment, and the same "
          "touch once seen")
{
    enum class Second { Cancel, Accept, CanOption };
    const struct {
        const char* name;
        Second second;
        uint32_t gapMs;  // from the first touch's release to the second's press
    } cases[] = {
        {"rate step keypad's cancel, 60 ms", Second::Cancel, 60},
        {"rate step keypad's cancel, 200 ms", Second::Cancel, 200},
        {"rate step keypad's accept, 120 ms", Second::Accept, 120},
        {"speed source choice, 60 ms", Second::CanOption, 60},
        {"speed source choice, 200 ms", Second::CanOption, 200},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        ScreenFixture f;
        setSpeeds(f);
        f.setItem(DS_SPEED_SOURCE, ToolsViewConfigOperation::Implement);
        auto* page = showPage(f);
        // The operator has seen the page put on the screen.
        f.clock.advance(TouchGate::kSeenMs);
        WindowFinger finger(f.screen());
        const bool keypad = c.second != Second::CanOption;
        KestromPushButton* value =
            page->findChild<KestromPushButton*>(keypad ? "m_applRateBoostValue" : "m_speedSourceSelection");
        StoreWriteRecorder writes;

        QWidget* window = nullptr;
        QAbstractButton* key = nullptr;
        // The first tap opens the keypad or grid. The lambda then finds the key in the window just
        // opened, and the second touch lands on it gapMs after the first was released.
        const QPoint onKey = doubleTap(finger, f.clock, globalCentre(value), c.gapMs, [&] {
            window = keypad ? static_cast<QWidget*>(shownKeypad()) : shownButtonGrid();
            REQUIRE(window != nullptr);
            key = c.second == Second::CanOption ? gridOption(shownButtonGrid(), ToolsViewConfigOperation::CanSpeed)
                                                : keypadPictureKey(shownKeypad(), c.second == Second::Accept);
            REQUIRE(key != nullptr);
            return globalCentre(key);
        });
        // For every gap from 60 to 200 ms the second touch is dropped. The window stays open, the
        // key is not held down, and nothing is written or posted.
        CHECK(window->isVisible());
        CHECK_FALSE(key->isDown());
        CHECK(StoreWriteRecorder::take(DS_APPL_RATE_STEP).empty());
        CHECK(StoreWriteRecorder::take(DS_SPEED_SOURCE).empty());
        CHECK(takePostedEvents().empty());

        // The operator, having seen it, touches the same key.
        f.clock.advance(300);
        finger.tap(onKey);
        pumpEvents();
        CHECK_FALSE(window->isVisible());
        switch (c.second) {
        case Second::Cancel:
            CHECK(StoreWriteRecorder::take(DS_APPL_RATE_STEP).empty());
            break;
        case Second::Accept:
            // Accepting the keypad unchanged writes the stored step 5 once.
            CHECK(StoreWriteRecorder::take(DS_APPL_RATE_STEP) == std::vector<uint32_t>{5});
            break;
        case Second::CanOption:
            CHECK(datastoreGetUint8(DS_SPEED_SOURCE) == 4);
            CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_SET_SPEED_SOURCE, 4}});
            break;
        }
    }
}

TEST_CASE("operation page: a stored source of 0 shows as simulated while the simulated speed stays locked")
{
    ScreenFixture f;
    setSpeeds(f);
    f.setItem(DS_SPEED_SOURCE, 0);
    auto* page = showPage(f);
    // A stored 0 shows as Simulated with the simulated icon, yet the simulated speed button stays
    // disabled.
    CHECK(page->findChild<KestromPushButton*>("m_speedSourceSelection")->text() == "Simulated");
    CHECK(showsIcon(labelButton(page, SpeedSourceRow), ":/images/speed_simulated.svg"));
    KestromPushButton* simSpeed = page->findChild<KestromPushButton*>("m_simSpeedValue");
    CHECK_FALSE(simSpeed->isEnabled());
    // The lock holds both ways: tapping the disabled button opens no keypad, and calling
    // editSimSpeed directly opens none either.
    tap(simSpeed);
    pumpEvents();
    CHECK(shownKeypad() == nullptr);
    page->editSimSpeed();
    CHECK(shownKeypad() == nullptr);

    tapButton(page->findChild<KestromPushButton*>("m_speedSourceSelection"));
    CHECK_SCREEN(f.screen(), "operation_speed_source_grid");
}

TEST_CASE("operation page: simulated speed rounds, minimum speed truncates, titles by unit system")
{
    struct Case {
        uint32_t system;
        const char* unit;
    };
    for (const Case& c :
         {Case{UNIT_SYSTEM_METRIC, "km/h"}, Case{UNIT_SYSTEM_IMPERIAL, "mph"}, Case{UNIT_SYSTEM_US, "mph"}}) {
        CAPTURE(c.system);
        ScreenFixture f(c.system);
        setSpeeds(f);
        f.setItem(DS_SPEED_SOURCE, ToolsViewConfigOperation::Simulated);
        auto* page = showPage(f);

        tapButton(page->findChild<KestromPushButton*>("m_simSpeedValue"));
        // Both keypad titles carry the speed unit: km/h for metric, and mph for both imperial and
        // US.
        CHECK(keypadTitled(shownKeypad(), QStringLiteral("Simulate Speed (%1)").arg(c.unit)));
        keypadCancel(shownKeypad());
        tapButton(valueButton(page, MinSpeedRow));
        CHECK(keypadTitled(shownKeypad(), QStringLiteral("Minimum Speed (%1)").arg(c.unit)));
        keypadCancel(shownKeypad());
    }

    ScreenFixture f;
    setSpeeds(f);
    f.setItem(DS_SPEED_SOURCE, ToolsViewConfigOperation::Simulated);
    auto* page = showPage(f);
    // Both speeds are held in tenths, which the stored values below depend on.
    REQUIRE(unitGetScale(UQ_SIMULATED_SPEED) == 10);
    REQUIRE(unitGetScale(UQ_MIN_SPEED) == 10);

    // 12.36 km/h rounds to 124 tenths. It is written to the store directly, announced with
    // EV_SIM_SPEED_CHANGED and makes no process call.
    enterValue(page->findChild<KestromPushButton*>("m_simSpeedValue"), "12.36");
    CHECK(datastoreGetUint16(DS_SIM_SPEED) == 124);
    CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_SIM_SPEED_CHANGED, 0}});
    CHECK(takeProcessCalls().empty());
    CHECK(page->findChild<KestromPushButton*>("m_simSpeedValue")->text() == "12.4 km/h");

    tapButton(valueButton(page, MinSpeedRow));
    CHECK_SCREEN(f.screen(), "operation_min_speed_keypad");
    // The same 12.36 for the minimum speed is cut to 123 tenths. It goes to the core as a process
    // call, and the store holds 123 afterwards.
    keypadType(shownKeypad(), "12.36");
    keypadAccept(shownKeypad());
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_MINIMUM_SPEED, 123}});
    CHECK(datastoreGetUint16(DS_MIN_SPEED) == 123);
    CHECK(valueButton(page, MinSpeedRow)->text() == "12.3 km/h");
    const std::vector<PostedEvent> posted = takePostedEvents();
    CAPTURE(posted.size());
    // The minimum speed must not also be posted as an event, so only the process call carries it.
    CHECK_FALSE(hasEvent(posted, EV_SET_MINIMUM_SPEED, 123));
}

TEST_CASE("operation page: help texts")
{
    ScreenFixture f;
    setSpeeds(f);
    // Each row's help is matched by a fragment. The speed ranges are given in metric, the
    // fixture's default here.
    checkHelps(showPage(f),
               {
                   {0, "Application Rate Step", "\"boost\" of the active application rate"},
                   {1, "Speed Source", "from the CAN, an Implement or a Simulated source."},
                   {2, "Simulate Speed", "Range is 0.0 through 99.9 kilometers/hour."},
                   {3, "Minimum Speed", "switch the main valve off. Range is 0.0 through 99.9 kilometers/hour."},
               },
               4);
}
