// The units converter makes its grids' options when first opened: shown,
// re-translated and switched between kinds it makes none; an opened grid
// shows the kind's units in the language in force, and the unit options,
// once made, serve every kind.
#include "buttongridwidget.h"
#include "kestrompushbutton.h"
#include "miscunitsconverter.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "test_translator.h"

#include <doctest/doctest.h>

#include <QApplication>

using namespace ToolsViewWidgets;

// Placing the page, changing the language and choosing a kind must make no widgets. The grids get
// their options only when opened, in the translation installed at that moment.
TEST_CASE("converter: the grids' options wait for their first opening, in the language of that moment")
{
    ScreenFixture f;
    auto* page = new MiscUnitsConverter;
    f.placePage(page);
    // Widget count after placing; the translation and the kind change below must not raise it.
    const int widgets = QApplication::allWidgets().size();
    TableTranslator words("ToolsViewWidgets::MiscUnitsConverter",
                          {{"Length", "Länge"}, {"meters", "Meter"}, {"kilo-\nmeters", "Kilo-\nmeter"}});
    QCoreApplication::installTranslator(&words);
    pumpEvents();
    // Choosing Length retitles the type button in the translation at once, yet adds no widget.
    page->commitConvType(MiscUnitsConverter::Length);
    CHECK(button(page, "m_typeButton")->text() == "Länge");
    CHECK(QApplication::allWidgets().size() == widgets);
    for (ButtonGridWidget* grid : page->findChildren<ButtonGridWidget*>())
        CHECK(grid->findChildren<KestromPushButton*>().isEmpty());

    ButtonGridWidget* units = openGrid(button(page, "m_fromUnitButton"));
    // Opening the from-unit grid makes its options: five length units, with meters and kilometers
    // in the translation.
    CHECK(gridOptionTexts(units) == QStringList{"feet", "inches", "Meter", "miles", "Kilo-\nmeter"});
    units->close();
    pumpEvents();
    ButtonGridWidget* types = openGrid(button(page, "m_typeButton"));
    CHECK(gridOptionTexts(types) == QStringList{"Area", "Länge", "Volume"});
    // The kind in force, Length, is the highlighted option.
    CHECK(gridOption(types, MiscUnitsConverter::Length)->property("hasHighlightedBorder").toBool());
    types->close();
    pumpEvents();
    QCoreApplication::removeTranslator(&words);
    pumpEvents();
    // Removing the translator relabels the options already made back to English without opening
    // the grid again.
    CHECK(gridOptionTexts(types) == QStringList{"Area", "Length", "Volume"});
}

// Once both unit grids have been opened for Length, switching among Area, Volume and Length makes
// no more widgets.
TEST_CASE("converter: the unit options made for one kind serve the others")
{
    ScreenFixture f;
    auto* page = new MiscUnitsConverter;
    f.placePage(page);
    page->commitConvType(MiscUnitsConverter::Length);
    for (const char* side : {"m_fromUnitButton", "m_toUnitButton"}) {
        openGrid(button(page, side))->close();
        pumpEvents();
    }
    const int widgets = QApplication::allWidgets().size();
    const struct {
        int type;
        int options;
    } kinds[] = {{MiscUnitsConverter::Area, 3}, {MiscUnitsConverter::Volume, 3}, {MiscUnitsConverter::Length, 5}};
    for (const auto& k : kinds) {
        CAPTURE(k.type);
        page->commitConvType(k.type);
        for (const char* side : {"m_fromUnitButton", "m_toUnitButton"}) {
            CAPTURE(side);
            ButtonGridWidget* grid = openGrid(button(page, side));
            CHECK(gridOptionIds(grid).size() == size_t(k.options));
            // Each side highlights the kind's default unit.
            CHECK(gridOption(grid, MiscUnitsConverter::defaultUnit(k.type))->property("hasHighlightedBorder").toBool());
            grid->close();
            pumpEvents();
        }
    }
    // No widget was added across all six openings; the options made for Length served the smaller
    // kinds too.
    CHECK(QApplication::allWidgets().size() == widgets);
}
