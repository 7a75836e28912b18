// The units converter builds its buttons and texts at its first show; its
// grids, filled for the area, and its keypad are there before. A conversion
// committed on a converter never shown is what the page shows when it opens.
#include "buttongridwidget.h"
#include "kestrompushbutton.h"
#include "miscunitsconverter.h"
#include "numerickeypadwidget.h"
#include "screen_drive.h"
#include "screen_fixture.h"

#include <QLabel>
#include <QSignalSpy>

using namespace ToolsViewWidgets;

namespace {

QString display(MiscUnitsConverter* page, const char* side)
{
    // Several labels share the object name m_settingDisplay, so the accessible name (m_fromDisplay
    // or m_toDisplay) picks the side; an empty string comes back when neither matches, which makes
    // the check fail instead of crashing.
    for (QLabel* label : page->findChildren<QLabel*>("m_settingDisplay"))
        if (label->accessibleName() == QStringLiteral("m_%1Display").arg(side))
            return label->text();
    return QString();
}

}  // namespace

TEST_CASE("converter: before its first show the grids hold the area's units, the buttons wait")
{
    ScreenFixture f;
    auto* page = new MiscUnitsConverter(f.page());
    // On a page that has never been shown, findChild finds none of these four buttons, because
    // they are built at the first show.
    for (const char* name : {"m_typeButton", "m_fromUnitButton", "m_toUnitButton", "m_fromKeyboardButton"}) {
        CAPTURE(name);
        CHECK(page->findChild<KestromPushButton*>(QString::fromLatin1(name)) == nullptr);
    }
    // The keypad and the grids are built in the constructor, so they can be counted before any
    // show: one keypad and three grids.
    CHECK(page->findChildren<NumericKeypadWidget*>().size() == 1);
    const QList<ButtonGridWidget*> grids = page->findChildren<ButtonGridWidget*>();
    // One grid holds the kinds and two hold units; the QStringList comparisons below find each
    // grid by its option texts.
    REQUIRE(grids.size() == 3);
    QList<QStringList> filled;
    for (ButtonGridWidget* grid : grids)
        filled << gridOptionTexts(grid);
    // QList::count compares whole lists, so the kind grid must match exactly once and in this
    // order.
    CHECK(filled.count(QStringList{"Area", "Length", "Volume"}) == 1);
    // Both unit grids are filled for the area kind from the start, so the list of area units is
    // found twice.
    CHECK(filled.count(QStringList{"acres", "hectares", "square\nmeters"}) == 2);
    // From and to both start on the area default unit, which the page shows after placing as
    // hectares.
    CHECK(page->fromUnit() == MiscUnitsConverter::defaultUnit(MiscUnitsConverter::Area));
    CHECK(page->toUnit() == MiscUnitsConverter::defaultUnit(MiscUnitsConverter::Area));

    // placePage shows the page; the buttons get their texts from the state held so far.
    f.placePage(page);
    CHECK(button(page, "m_typeButton")->text() == "Area");
    CHECK(button(page, "m_fromUnitButton")->text() == "hectares");
    CHECK(display(page, "from") == "1");
}

TEST_CASE("converter: a conversion committed before its first show is the one it opens on")
{
    ScreenFixture f;
    auto* page = new MiscUnitsConverter(f.page());
    // The kind commit puts both units on the length default (index 2); the later commits then
    // change only the to unit and the from value.
    page->commitConvType(MiscUnitsConverter::Length);
    page->commitToUnit(0);
    page->commitFromValue(3);
    CHECK_FALSE(page->isVisible());
    // The page is still hidden, yet toValue is already computed from the from unit 2 to the to
    // unit 0, times the typed 3.
    CHECK(page->toValue() == 3 * MiscUnitsConverter::factor(MiscUnitsConverter::Length, 2, 0));

    f.placePage(page);
    CHECK(button(page, "m_typeButton")->text() == "Length");
    CHECK(button(page, "m_toUnitButton")->text() == "feet");
    CHECK(display(page, "from") == "3");
    // The to display shows the value with %g and 6 significant digits, as arg(value, 0, 'g', 6)
    // gives it.
    CHECK(display(page, "to") == QStringLiteral("%1").arg(page->toValue(), 0, 'g', 6));
}

TEST_CASE("converter: a bar touch reaching a converter never shown builds it and leads back")
{
    ScreenFixture f;
    auto* page = new MiscUnitsConverter(f.page());
    QSignalSpy back(page, &MiscUnitsConverter::goBack);
    // The press reaches a page never shown; it must still emit goBack once, and it builds the
    // buttons on the way.
    page->handleButtonBarPressed(ToolsViewButtonBar::Back);
    CHECK(back.count() == 1);
    CHECK_FALSE(page->isVisible());
    // The type button exists after the press even though the page stays hidden, and it reads Area,
    // the kind the page started on.
    CHECK(button(page, "m_typeButton") != nullptr);
    CHECK(button(page, "m_typeButton")->text() == "Area");
}
