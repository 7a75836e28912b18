// The two output test pages with the core in the process on the stand-in
// board: test mode and its events on show and hide, the duty cycle, valves and
// sections as commands to the core, the fifteen-section limit, the commanded
// outputs on the board's pins, and the pages' screens.
#include "configdiagnosticstestoutputs.h"
#include "configdiagnosticstestoutputs2.h"
#include "diagnostics_drive.h"
#include "eventids.h"
#include "screen_check.h"
#include "screen_drive.h"

#include <QLineEdit>

using namespace ToolsViewWidgets;

namespace {

// Board output pin of the master valve, checked against the valve commands.
constexpr uint32_t kMasterPin = 2;
// Board output pin of the fill valve.
constexpr uint32_t kFillPin = 22;

// This is the board output pin of a section, counted from 1. For example, section 3 maps to 2 + 2
// × 3 = 8, and section 2 to 6.
uint32_t sectionPin(uint32_t section)
{
    return 2 + 2 * section;
}

struct OutputPages {
    ConfigDiagnosticsTestOutputs* one = new ConfigDiagnosticsTestOutputs;
    ConfigDiagnosticsTestOutputs2* two = new ConfigDiagnosticsTestOutputs2;
    QStackedWidget* stack;

    explicit OutputPages(ScreenFixture& f) : stack(f.placeStack({one, two})) { }
};

// The first keypad key whose text matches is returned. If none matches, the result is nullptr.
QAbstractButton* keyWithText(NumericKeypadWidget* keypad, const QString& text)
{
    for (QAbstractButton* key : keypad->findChildren<QAbstractButton*>())
        if (key->text() == text)
            return key;
    return nullptr;
}

// Enters a duty on the keypad of Test Outputs (1), with the sign key for a negative one.
void enterDuty(QWidget* page, const QString& magnitude, bool negative)
{
    // Tapping the duty value opens the keypad that shownKeypad returns.
    tapButton(named<KestromPushButton>(page, "m_liqValvePwmValue"));
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    keypadType(keypad, magnitude);
    if (negative)
        tapButton(keyWithText(keypad, "-/+"));
    keypadAccept(keypad);
}

// Only section on and off calls are kept, in the order they were made.
std::vector<PostedEvent> sectionCalls(const std::vector<PostedEvent>& calls)
{
    return onlyEvents(calls, {EV_DIAG_SECTION_ON, EV_DIAG_SECTION_OFF});
}

}  // namespace

TEST_CASE("output pages: test mode and its begin and end events on show and hide")
{
    BoardFixture f;
    // With automatic filling off, page 1's fill-valve row must be hidden.
    f.setItem(DS_AUTO_FILLING_ENABLED, 0);
    OutputPages pages(f);
    // This drains what the construction posted, so the first show's events stand alone.
    takePostedEvents();
    const std::vector<uint32_t> testEvents = {EV_DIAG_OUTPUT_TEST_BEGIN, EV_DIAG_OUTPUT_TEST_END};

    showIndex(pages.stack, 1);
    CHECK(pageMode() == 1);
    // A show posts one test-begin event.
    CHECK(onlyEvents(takePostedEvents(), testEvents) == std::vector<PostedEvent>{{EV_DIAG_OUTPUT_TEST_BEGIN, 0}});
    CHECK(pathwayText(pages.one) == "...Settings->Diagnostics->Test Outputs (1)");
    // The fill valve only with automatic filling.
    CHECK_FALSE(named<KestromPushButton>(pages.one, "m_fillValveValue")->isVisible());
    CHECK_FALSE(labelButton(pages.one, 2)->isVisible());

    // Next: the core leaves test mode before it enters it again.
    showIndex(pages.stack, 2);
    CHECK(onlyEvents(takePostedEvents(), testEvents) ==
          std::vector<PostedEvent>{{EV_DIAG_OUTPUT_TEST_END, 0}, {EV_DIAG_OUTPUT_TEST_BEGIN, 0}});
    CHECK(pageMode() == 1);
    CHECK(pathwayText(pages.two) == "...Settings->Diagnostics->Test Outputs (2)");

    showIndex(pages.stack, 0);
    // Leaving for index 0 posts only the end event.
    CHECK(onlyEvents(takePostedEvents(), testEvents) == std::vector<PostedEvent>{{EV_DIAG_OUTPUT_TEST_END, 0}});
    CHECK(pageMode() == 4);

    f.setItem(DS_AUTO_FILLING_ENABLED, 1);
    showIndex(pages.stack, 1);
    // Automatic filling is read at the show, so turning it on and showing again brings the fill
    // row back.
    CHECK(named<KestromPushButton>(pages.one, "m_fillValveValue")->isVisible());
    CHECK(labelButton(pages.one, 2)->isVisible());
}

TEST_CASE("output page 1: the duty cycle's entries and their effects")
{
    BoardFixture f;
    OutputPages pages(f);
    showIndex(pages.stack, 1);
    // Test mode starts with the valve at rest: no sign on a duty of 0.
    CHECK(buttonText(pages.one, "m_liqValvePwmValue") == "0%");

    struct Case {
        const char* magnitude;
        bool negative;
        uint32_t command;
        uint16_t item;
        const char* shown;
    };
    // A negative non-zero entry sends EV_DIAG_LIQ_VALVE_PWM, while any other entry sends the SET
    // event. The item holds ten times the whole percent, with the sign dropped: 37.9 gives 370,
    // and -0.5 gives 0 shown as 0%.
    const Case cases[] = {
        {"50", true, EV_DIAG_LIQ_VALVE_PWM, 500, "-50%"},    {"37.9", false, EV_DIAG_LIQ_VALVE_PWM_SET, 370, "37%"},
        {"100", true, EV_DIAG_LIQ_VALVE_PWM, 1000, "-100%"}, {"0", true, EV_DIAG_LIQ_VALVE_PWM_SET, 0, "0%"},
        {"0.5", true, EV_DIAG_LIQ_VALVE_PWM, 0, "0%"},       {"100", false, EV_DIAG_LIQ_VALVE_PWM_SET, 1000, "100%"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.magnitude);
        CAPTURE(c.negative);
        // Calls left over from earlier steps are drained, so each case sees only its own command.
        takeProcessCalls();
        enterDuty(pages.one, c.magnitude, c.negative);
        CHECK(onlyEvents(takeProcessCalls(), {EV_DIAG_LIQ_VALVE_PWM, EV_DIAG_LIQ_VALVE_PWM_SET}) ==
              std::vector<PostedEvent>{{c.command, 0}});
        // A duty of -50 stores 500, the same value as +50. Only the command tells the two apart.
        CHECK(datastoreGetUint16(DS_TEST_VALVE_PWM) == c.item);
        CHECK(buttonText(pages.one, "m_liqValvePwmValue") == c.shown);
    }

    // The keypad opens on the magnitude of a negative duty.
    enterDuty(pages.one, "50", true);
    tapButton(named<KestromPushButton>(pages.one, "m_liqValvePwmValue"));
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    // After -50 the keypad opens on 50, the magnitude without the sign.
    CHECK(keypad->entry()->text() == "50");
    CHECK_SCREEN(f.screen(), "test_outputs_1_duty_keypad");
    keypadCancel(keypad);

    // Outside -100 .. 100 nothing reaches the core.
    takeProcessCalls();
    tapButton(named<KestromPushButton>(pages.one, "m_liqValvePwmValue"));
    // 101 is refused with a message containing "Invalid value!".
    CHECK(typeRefused(shownKeypad(), "101").join(" ").contains("Invalid value!"));
    // The keypad comes back for another try.
    NumericKeypadWidget* again = shownKeypad();
    REQUIRE(again != nullptr);
    keypadCancel(again);
    CHECK(currentPopup() == nullptr);
    CHECK(onlyEvents(takeProcessCalls(), {EV_DIAG_LIQ_VALVE_PWM, EV_DIAG_LIQ_VALVE_PWM_SET}).empty());
    // The item still holds the 500 from the -50 entered before the refused one.
    CHECK(datastoreGetUint16(DS_TEST_VALVE_PWM) == 500);
}

TEST_CASE("output page 1: master and fill valves open and close on the board while the page is up")
{
    BoardFixture f;
    // Automatic filling makes the fill-valve row visible, so its button can be used.
    f.setItem(DS_AUTO_FILLING_ENABLED, 1);
    OutputPages pages(f);
    showIndex(pages.stack, 1);
    takeProcessCalls();

    struct Case {
        const char* value;
        uint32_t command;
        uint32_t pin;
    };
    const Case cases[] = {{"m_masterValveValue", EV_DIAG_MASTER_VALVE, kMasterPin},
                          {"m_fillValveValue", EV_DIAG_FILL_VALVE, kFillPin}};
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(buttonText(pages.one, c.value) == "Close");
        // Option 1 opens the valve, and the command carries that 1.
        chooseOption(named<KestromPushButton>(pages.one, c.value), 1);
        CHECK(onlyEvents(takeProcessCalls(), {c.command}) == std::vector<PostedEvent>{{c.command, 1}});
        CHECK(buttonText(pages.one, c.value) == "Open");
        CHECK(boardPins().output(c.pin) == 1);
    }
    CHECK_SCREEN(f.screen(), "test_outputs_1_valves_open");

    chooseOption(named<KestromPushButton>(pages.one, "m_masterValveValue"), 0);
    CHECK(onlyEvents(takeProcessCalls(), {EV_DIAG_MASTER_VALVE}) ==
          std::vector<PostedEvent>{{EV_DIAG_MASTER_VALVE, 0}});
    CHECK(buttonText(pages.one, "m_masterValveValue") == "Close");
    CHECK(boardPins().output(kMasterPin) == 0);
    // Closing the master valve leaves the fill valve's pin at 1.
    CHECK(boardPins().output(kFillPin) == 1);

    // Leaving ends test mode: the core closes both valves.
    showIndex(pages.stack, 0);
    CHECK(boardPins().output(kFillPin) == 0);
    CHECK(boardPins().output(kMasterPin) == 0);
    // The page's own states start over at the next show.
    showIndex(pages.stack, 1);
    CHECK(buttonText(pages.one, "m_fillValveValue") == "Close");
}

TEST_CASE("output page 2: single sections and all off, on the board, never past fifteen")
{
    BoardFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    f.setItem(DS_PHYS_SECTION_SWITCHES, 9);
    OutputPages pages(f);
    showIndex(pages.stack, 2);
    // Nine sections and nine switches give nine section buttons.
    CHECK(pages.two->sectionButtonCount() == 9);
    CHECK(buttonText(pages.two, "m_sectionNumberValue") == "1");
    CHECK(buttonText(pages.two, "m_sectionStateValue") == "Off");
    takeProcessCalls();

    // Grid option ids start at 0, so id 2 is section 3, while the command's argument counts from
    // 1.
    ButtonGridWidget* grid = openGrid(named<KestromPushButton>(pages.two, "m_sectionNumberValue"));
    CHECK(gridOption(grid, 2)->text() == "#3\nOFF");
    chooseGridOption(grid, 2);
    CHECK(buttonText(pages.two, "m_sectionNumberValue") == "3");
    chooseOption(named<KestromPushButton>(pages.two, "m_sectionStateValue"), 1);
    CHECK(sectionCalls(takeProcessCalls()) == std::vector<PostedEvent>{{EV_DIAG_SECTION_ON, 3}});
    CHECK(buttonText(pages.two, "m_sectionStateValue") == "On");
    // Events are pumped so the core's output reaches the board's pins before they are read.
    pumpEvents();
    CHECK(boardPins().output(sectionPin(3)) == 1);
    // Only section 3's pin goes high. Its neighbour, section 2, stays at 0.
    CHECK(boardPins().output(sectionPin(2)) == 0);

    // The section grid marks what the page switched on.
    grid = openGrid(named<KestromPushButton>(pages.two, "m_sectionNumberValue"));
    CHECK(gridOption(grid, 2)->text() == "#3\nON");
    CHECK(gridOption(grid, 0)->text() == "#1\nOFF");
    CHECK_SCREEN(f.screen(), "test_outputs_2_nine_sections_grid");
    chooseGridOption(grid, 2);
    CHECK_SCREEN(f.screen(), "test_outputs_2_section_on");

    // All Off sends an off call for each of the nine sections in order, whether or not the section
    // was on.
    tapButton(named<KestromPushButton>(pages.two, "m_allSectionsOffValue"));
    std::vector<PostedEvent> expected;
    for (uint32_t n = 1; n <= 9; ++n)
        expected.push_back({EV_DIAG_SECTION_OFF, n});
    CHECK(sectionCalls(takeProcessCalls()) == expected);
    CHECK(buttonText(pages.two, "m_sectionStateValue") == "Off");
    pumpEvents();
    CHECK(boardPins().output(sectionPin(3)) == 0);
}

TEST_CASE("output page 2: fifteen sections at most, whatever the configuration claims")
{
    BoardFixture f;
    struct Case {
        uint16_t sections;
        uint8_t switches;
        int buttons;
        uint32_t allOff;
    };
    // Each case gives the section count, switch count, expected buttons and expected off calls.
    // The cases show buttons as the lesser of sections and switches, capped at 15: for example, 12
    // and 20 give 12 buttons. The off calls follow switches capped at 15, so 12 and 20 still give
    // 15 calls.
    const Case cases[] = {{15, 15, 15, 15}, {20, 20, 15, 15}, {99, 255, 15, 15}, {12, 20, 12, 15}, {9, 5, 5, 5}};
    for (const Case& c : cases) {
        CAPTURE(c.sections);
        CAPTURE(static_cast<int>(c.switches));
        f.setItem(DS_NUMBER_OF_SECTIONS, c.sections);
        f.setItem(DS_PHYS_SECTION_SWITCHES, c.switches);
        // Pages are built after the items are set, so each case's counts are read with its own
        // configuration.
        OutputPages pages(f);
        showIndex(pages.stack, 2);
        CHECK(pages.two->sectionButtonCount() == c.buttons);
        takeProcessCalls();
        tapButton(named<KestromPushButton>(pages.two, "m_allSectionsOffValue"));
        std::vector<PostedEvent> expected;
        for (uint32_t n = 1; n <= c.allOff; ++n)
            expected.push_back({EV_DIAG_SECTION_OFF, n});
        CHECK(sectionCalls(takeProcessCalls()) == expected);

        // The last section offered can be switched; the grid pages through all of them.
        ButtonGridWidget* grid = openGrid(named<KestromPushButton>(pages.two, "m_sectionNumberValue"));
        // Ids run from 0 to buttons − 1, so an id equal to the button count has no option.
        CHECK(gridOption(grid, c.buttons) == nullptr);
        chooseGridOption(grid, c.buttons - 1);
        chooseOption(named<KestromPushButton>(pages.two, "m_sectionStateValue"), 1);
        CHECK(sectionCalls(takeProcessCalls()) ==
              std::vector<PostedEvent>{{EV_DIAG_SECTION_ON, static_cast<uint32_t>(c.buttons)}});
        if (c.buttons == 15) {
            tapButton(named<KestromPushButton>(pages.two, "m_sectionNumberValue"));
            CHECK_SCREEN(f.screen(), "test_outputs_2_fifteen_sections_grid");
            // The grid opened for the screen check is closed again by choosing its first option.
            chooseGridOption(shownButtonGrid(), 0);
        }
        // Leaving before the stack is deleted ends test mode for this case.
        showIndex(pages.stack, 0);
        delete pages.stack;
    }
}

TEST_CASE("output pages: each label shows its help")
{
    BoardFixture f;
    // Automatic filling is on so that the fill-valve row, row 2 of page 1, is shown for its help.
    f.setItem(DS_AUTO_FILLING_ENABLED, 1);
    OutputPages pages(f);
    const std::vector<RowHelp> helps = {
        {1, pages.one, 0, "Liquid Valve PWM Duty Cycle",
         "Value is used to test the regulation valve at different percentages of duty cycle. 100% equals full "
         "speed. Range is -100% through 100%."},
        {1, pages.one, 2, "Fill Valve", "Select if the Fill Valve is open or closed."},
        {2, pages.two, 0, "Section Number",
         "Selects the section number. Sections are numbered from left to right while facing in the machine's "
         "forward direction."},
        {2, pages.two, 2, "All Sections Off", "Sets all section valves to \"Off\"."},
    };
    checkRowHelps(pages.stack, helps);
    showIndex(pages.stack, 1);
    // The screen is taken with automatic filling on, so the fill-valve row is included.
    CHECK_SCREEN(f.screen(), "test_outputs_1");
}

TEST_CASE("output pages never shown: commands from outside still reach the core; the first show starts the test over")
{
    BoardFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    f.setItem(DS_PHYS_SECTION_SWITCHES, 9);
    OutputPages pages(f);
    REQUIRE_FALSE(pages.one->isVisible());
    REQUIRE_FALSE(pages.two->isVisible());
    // The section buttons exist before any show, counted from the nine sections.
    CHECK(pages.two->sectionButtonCount() == 9);
    takeProcessCalls();

    pages.one->commitMasterValveOnOffState(1);
    // A duty of -40 sends the negative command with argument 0 and stores 400.
    pages.one->commitLiqValvePwm(-40);
    CHECK(onlyEvents(takeProcessCalls(), {EV_DIAG_MASTER_VALVE, EV_DIAG_LIQ_VALVE_PWM, EV_DIAG_LIQ_VALVE_PWM_SET}) ==
          std::vector<PostedEvent>{{EV_DIAG_MASTER_VALVE, 1}, {EV_DIAG_LIQ_VALVE_PWM, 0}});
    CHECK(datastoreGetUint16(DS_TEST_VALVE_PWM) == 400);
    // Even unshown, All Off sends off calls for sections 1 to 9.
    pages.two->setAllSections();
    std::vector<PostedEvent> allOff;
    for (uint32_t n = 1; n <= 9; ++n)
        allOff.push_back({EV_DIAG_SECTION_OFF, n});
    CHECK(sectionCalls(takeProcessCalls()) == allOff);

    showIndex(pages.stack, 1);
    CHECK(pathwayText(pages.one) == "...Settings->Diagnostics->Test Outputs (1)");
    // The first show starts the test over, so the valve reads Close despite the earlier open
    // command.
    CHECK(buttonText(pages.one, "m_masterValveValue") == "Close");
    showIndex(pages.stack, 2);
    CHECK(buttonText(pages.two, "m_sectionNumberValue") == "1");
    // Page 2's first show also starts at section 1, Off.
    CHECK(buttonText(pages.two, "m_sectionStateValue") == "Off");
    showIndex(pages.stack, 0);
}
