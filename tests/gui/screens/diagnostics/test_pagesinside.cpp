// The diagnostics test pages build their insides at their own first show or
// when something reaches them first: a help or bar touch, an editor opened
// from outside; the 100 ms refresh reaching a page never shown builds nothing,
// and the page's first show reads the inputs of that moment.
#include "configdiagnosticstestabsc.h"
#include "configdiagnosticstestinputs.h"
#include "configdiagnosticstestinputs2.h"
#include "configdiagnosticstestinputs3.h"
#include "configdiagnosticstestoutputs.h"
#include "configdiagnosticstestoutputs2.h"
#include "diagnostics_drive.h"

using namespace ToolsViewWidgets;

TEST_CASE("diagnostics test pages: a help or bar touch reaching a page never shown builds it and works")
{
    BoardFixture f;
    SUBCASE("inputs (1)")
    {
        checkTouchesBeforeShow<ConfigDiagnosticsTestInputs>(f.page(),
                                                            {0, "Implement Wheel Sensor", "pulse count increase"});
    }
    SUBCASE("inputs (2)")
    {
        checkTouchesBeforeShow<ConfigDiagnosticsTestInputs2>(f.page(),
                                                             {1, "Liquid Pressure Sensor", "along with the pressure"});
    }
    SUBCASE("inputs (3)")
    {
        checkTouchesBeforeShow<ConfigDiagnosticsTestInputs3>(f.page(),
                                                             {0, "Master Switch", "flipping the Master Switch"});
    }
    SUBCASE("outputs (1)")
    {
        checkTouchesBeforeShow<ConfigDiagnosticsTestOutputs>(
            f.page(), {0, "Liquid Valve PWM Duty Cycle", "Range is -100% through 100%."});
    }
    SUBCASE("outputs (2)")
    {
        checkTouchesBeforeShow<ConfigDiagnosticsTestOutputs2>(f.page(),
                                                              {2, "All Sections Off", "Sets all section valves"});
    }
    SUBCASE("Sectrix")
    {
        checkTouchesBeforeShow<ConfigDiagnosticsTestAbsc>(f.page(), {1, "Mode", "Automatic or Manual mode"});
    }
}

TEST_CASE("output pages never shown: an editor opened from outside builds the page and opens on its values")
{
    BoardFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    f.setItem(DS_PHYS_SECTION_SWITCHES, 9);
    // Both pages get the fixture's page as parent but are never shown, so they own no widgets
    // until something builds them.
    auto* valves = new ConfigDiagnosticsTestOutputs(f.page());
    auto* sections = new ConfigDiagnosticsTestOutputs2(f.page());
    REQUIRE(ownWidgets(valves) == 0);
    REQUIRE(ownWidgets(sections) == 0);

    // Calling the editor slot directly is the call from outside. The keypad's title shows that the
    // page built its insides first, and after Cancel the widgets stay.
    valves->editLiqValvePwmValue();
    CHECK(keypadTitled(shownKeypad(), "Liquid Valve PWM Duty Cycle (%)"));
    keypadCancel(shownKeypad());
    CHECK(ownWidgets(valves) > 0);

    sections->editSectionNumber();
    ButtonGridWidget* grid = shownButtonGrid();
    REQUIRE(grid != nullptr);
    // Nine sections give nine options, ids 0 to 8. Option 8 is the ninth section and reads
    // "#9\nOFF"; choosing it makes the number button read "9", one more than the id.
    CHECK(gridOptionIds(grid).size() == 9);
    CHECK(gridOption(grid, 8)->text() == "#9\nOFF");
    chooseGridOption(grid, 8);
    CHECK(buttonText(sections, "m_sectionNumberValue") == "9");
    // Building for an editor does not show the page. Neither page becomes visible, however far the
    // editors went.
    for (QWidget* page : {static_cast<QWidget*>(valves), static_cast<QWidget*>(sections)})
        CHECK_FALSE(page->isVisible());
}

TEST_CASE("diagnostics test pages never shown: the 100 ms refresh builds nothing; the first show reads the inputs")
{
    BoardFixture f;
    f.setItem(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    // These pages have no parent. placeStack puts them after index 0: showIndex 1 shows inputs, 6
    // shows sectrix, and 0 is where the test leaves the stack at its end.
    auto* inputs = new ConfigDiagnosticsTestInputs;
    auto* inputs2 = new ConfigDiagnosticsTestInputs2;
    auto* inputs3 = new ConfigDiagnosticsTestInputs3;
    auto* outputs = new ConfigDiagnosticsTestOutputs;
    auto* outputs2 = new ConfigDiagnosticsTestOutputs2;
    auto* sectrix = new ConfigDiagnosticsTestAbsc;
    const std::vector<DiagnosticsTestPage*> pages = {inputs, inputs2, inputs3, outputs, outputs2, sectrix};
    QStackedWidget* stack = f.placeStack({inputs, inputs2, inputs3, outputs, outputs2, sectrix});

    // The inputs are written after construction and before any show, so the first show must read
    // them then, not at construction.
    f.setItem(DS_TEST_PULSES_A, 4321);
    f.setItem(DS_TEST_PULSES_C, 77);
    f.setItem(DS_ANALOG_INPUT_A, 1260);
    // The hub's beat reaching each page, as it reaches a page that is up.
    for (DiagnosticsTestPage* page : pages)
        page->callUpdate();
    // Three refresh beats on top of the direct updates still build nothing, because no page has
    // been shown.
    f.tick100ms(3);
    for (DiagnosticsTestPage* page : pages) {
        CAPTURE(page->objectName().toStdString());
        CHECK(ownWidgets(page) == 0);
    }

    showIndex(stack, 1);
    // The pulse count is right-aligned in five places: 4321 reads " 4321 p".
    CHECK(buttonText(inputs, "m_implementWheelValue") == " 4321 p");
    showIndex(stack, 2);
    CHECK(buttonText(inputs2, "m_fillFlowSensorValue") == "   77 p");
    // The analog input is shown in hundredths with one decimal: 1260 reads " 12.6 mA".
    CHECK(labelText(inputs2, "m_lblLiqPressSensorValue") == " 12.6 mA");
    showIndex(stack, 3);
    // One digit for each of the nine sections set in DS_NUMBER_OF_SECTIONS.
    CHECK(labelText(inputs3, "m_lblSectionSwitchesValue") == "000000000");
    showIndex(stack, 6);
    CHECK(buttonText(sectrix, "m_connectionValue") == "No");
    CHECK(buttonText(sectrix, "m_sectionInputValue") == "000000000");
    // A page once built follows the inputs; the output pages wait for their own show.
    f.setItem(DS_TEST_PULSES_A, 12);
    inputs->callUpdate();
    // The same five places hold 12 as "   12 p".
    CHECK(buttonText(inputs, "m_implementWheelValue") == "   12 p");
    // Showing other pages of the same stack leaves the unshown output pages empty.
    CHECK(ownWidgets(outputs) == 0);
    CHECK(ownWidgets(outputs2) == 0);
    showIndex(stack, 0);
}
