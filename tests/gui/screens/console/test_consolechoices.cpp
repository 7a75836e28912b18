// The console pages' grids make their options when first opened: the pages
// shown, refreshed and re-translated make none, and a first opening shows
// the texts of the language in force then.
#include "buttongridwidget.h"
#include "console_drive.h"
#include "kestrompushbutton.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "test_translator.h"
#include "toolsviewconsoleculture.h"
#include "toolsviewconsoledisplay.h"
#include "toolsviewconsoledisplay2.h"
#include "toolsviewconsolesound.h"

#include <doctest/doctest.h>

#include <QApplication>
#include <QStackedWidget>

#include <memory>
#include <vector>

using namespace ToolsViewWidgets;

// The four pages are made without a parent and go into the fixture's stack, which only switches
// among them. Because of that, the widget count and the grid checks below cover all four pages at
// once.
TEST_CASE("console pages: shown, refreshed and re-translated they make no option; a first opening shows the language")
{
    ScreenFixture f;
    setDisplaySettings();
    // The console variant with turf units: four unit options.
    f.setItem(DS_PART_NUMBER_FLAG, 1);
    f.setItem(DS_KEY_BEEP, 1);
    auto* display = new ToolsViewConsoleDisplay;
    auto* display2 = new ToolsViewConsoleDisplay2;
    auto* culture = new ToolsViewConsoleCulture;
    auto* sound = new ToolsViewConsoleSound;
    QStackedWidget* stack = f.placeStack({display, display2, culture, sound});
    // Each page is made current in turn, and events and one 100 ms beat are run for it. After this
    // loop every page has had its first show, so anything a page builds at that show already
    // exists before the widget count is taken.
    for (QWidget* page : {static_cast<QWidget*>(display), static_cast<QWidget*>(display2),
                          static_cast<QWidget*>(culture), static_cast<QWidget*>(sound)}) {
        stack->setCurrentWidget(page);
        pumpEvents();
        f.tick100ms();
    }

    // This is the application-wide widget count once every page has been shown. A language change
    // that built any widget, such as a grid's option buttons, would raise this count and fail the
    // equality check below.
    const int widgets = QApplication::allWidgets().size();
    std::vector<std::unique_ptr<MarkingTranslator>> marks;
    // Each page gets one marking translator, keyed to that page's translation context. Installing
    // a translator posts a language change, so every page re-translates under marked texts.
    for (const char* context :
         {"ToolsViewWidgets::ToolsViewConsoleDisplay", "ToolsViewWidgets::ToolsViewConsoleDisplay2",
          "ToolsViewWidgets::ToolsViewConsoleCulture", "ToolsViewWidgets::ToolsViewConsoleSound"}) {
        marks.push_back(std::make_unique<MarkingTranslator>(context));
        QCoreApplication::installTranslator(marks.back().get());
    }
    pumpEvents();
    f.tick100ms(6);
    // The pages took the language change.
    CHECK(button(sound, "m_btnKeyBeep")->text() == guillemets("Enabled"));
    CHECK(QApplication::allWidgets().size() == widgets);
    // No grid in the stack may own a KestromPushButton yet. Showing, refreshing and re-translating
    // must leave the options unmade.
    for (ButtonGridWidget* grid : stack->findChildren<ButtonGridWidget*>()) {
        CAPTURE(grid->objectName().toStdString());
        CHECK(grid->findChildren<KestromPushButton*>().isEmpty());
    }

    // Each case gives a page, the object name of its value button, a grid option id, and that
    // option's English text before marking.
    const struct {
        QWidget* page;
        const char* value;
        int option;
        const char* text;
    } cases[] = {
        {display, "m_btnColorScheme", 5, "Style 6"}, {display, "m_btnNightMode", 1, "Enable"},
        {display2, "m_btnScreenShot", 0, "Disable"}, {culture, "m_btnUnits", 3, "US\nTurf"},
        {sound, "m_btnKeyBeep", 1, "Enable"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.value);
        stack->setCurrentWidget(c.page);
        pumpEvents();
        // This is each grid's first opening. It happens while the marking translators are still
        // installed, so options made now must come out marked.
        ButtonGridWidget* grid = openGrid(button(c.page, c.value));
        REQUIRE(gridOption(grid, c.option) != nullptr);
        CHECK(gridOption(grid, c.option)->text() == guillemets(QString::fromLatin1(c.text)));
        grid->close();
        pumpEvents();
    }
    // The translators are removed while the unique pointers still own them. The events are then
    // pumped so the pages take the change back before the test ends.
    for (const auto& mark : marks)
        QCoreApplication::removeTranslator(mark.get());
    pumpEvents();
}
