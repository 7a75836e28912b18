// The units converter as the operator uses it: kind and unit grids, values
// typed on either side, the factor table used one way only, the resets to
// 1 = 1 in the default units, a language change, and the screens.
#include "buttongridwidget.h"
#include "kestrompushbutton.h"
#include "miscunitsconverter.h"
#include "qtelidedlabel.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "test_translator.h"

#include <QLabel>

using namespace ToolsViewWidgets;

namespace {

struct Converter {
    // The page has no parent; placePage shows it, so its buttons exist from here on.
    explicit Converter(ScreenFixture& f) : page(new MiscUnitsConverter) { f.placePage(page); }
    KestromPushButton* button(const char* name) const { return ::button(page, name); }
    // Same lookup as the helper in the other converter file, but a missing side fails the test.
    QString display(const char* side) const
    {
        for (QLabel* label : page->findChildren<QLabel*>("m_settingDisplay"))
            if (label->accessibleName() == QStringLiteral("m_%1Display").arg(side))
                return label->text();
        FAIL("no display " << side);
        return QString();
    }
    // Dereferences the result of findChild directly, so the named label must exist.
    QString label(const char* name) const { return page->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Opens the kind grid through the type button and picks the option whose id is the kind value.
    void chooseType(int type) const { chooseOption(button("m_typeButton"), type); }
    void chooseUnit(const char* side, int unit) const
    {
        // Any side other than "from" selects the to button; the comparison with QLatin1String
        // compares the text, not the pointer.
        chooseOption(button(side == QLatin1String("from") ? "m_fromUnitButton" : "m_toUnitButton"), unit);
    }
    // Opens the side's keypad through its keyboard button, types the digits, flips the sign when
    // asked and accepts, which commits the value on that side.
    void type(const char* side, const QString& digits, bool negative = false) const
    {
        tapButton(button(side == QLatin1String("from") ? "m_fromKeyboardButton" : "m_toKeyboardButton"));
        NumericKeypadWidget* keypad = shownKeypad();
        REQUIRE(keypad != nullptr);
        // The keypad opens with the side's value; the first key replaces it.
        keypadType(keypad, digits);
        if (negative) {
            // Every key reading -/+ is tapped; with the single such key on the keypad, the sign
            // flips once.
            for (QAbstractButton* key : keypad->findChildren<QAbstractButton*>())
                if (key->text() == "-/+")
                    tapButton(key);
        }
        keypadAccept(keypad);
    }

    MiscUnitsConverter* page;
};

}  // namespace

// A fresh page opens on area, with hectares on both sides and 1 on both displays.
TEST_CASE("converter: the page starts at 1 hectares = 1 hectares")
{
    ScreenFixture f;
    Converter c(f);
    CHECK(c.page->findChild<QtElidedLabel*>("m_pathwayLabel")->text() == "Tools->Units Converter");
    CHECK(c.label("m_fromLabel") == "From:");
    CHECK(c.label("m_toLabel") == "To:");
    CHECK(c.button("m_typeButton")->text() == "Area");
    CHECK(c.button("m_fromUnitButton")->text() == "hectares");
    CHECK(c.button("m_toUnitButton")->text() == "hectares");
    CHECK(c.display("from") == "1");
    CHECK(c.display("to") == "1");
}

TEST_CASE("converter: feet to meters, and back through the same factor")
{
    ScreenFixture f;
    Converter c(f);
    c.chooseType(MiscUnitsConverter::Length);
    c.chooseUnit("from", 0);
    c.chooseUnit("to", 2);
    // Length unit 0 is feet and 2 is meters: 10 * 0.3048006096 = 3.048006096, shown with 6
    // significant digits as 3.04801.
    c.type("from", "10");
    CHECK(c.display("to") == "3.04801");
    CHECK(c.page->toValue() == doctest::Approx(3.048006096).epsilon(1e-12));
    // Typed on the to side: the reciprocal of feet->meters, not meters->feet.
    c.type("to", "1");
    // 1 / 0.3048006096 = 3.28083..., so exact equality on the next line shows the reciprocal of
    // the stored feet-to-meters factor is used, not the separate meters-to-feet entry of
    // 3.280839895.
    CHECK(c.display("from") == "3.28083");
    CHECK(c.page->fromValue() == 1.0 / 0.3048006096);
    // A new to unit keeps the from value.
    c.chooseUnit("to", 4);
    CHECK(c.page->fromValue() == 1.0 / 0.3048006096);
    CHECK(c.page->toValue() == (1.0 / 0.3048006096) * 0.0003048000001155303);
    // A new from unit keeps the to value.
    const double to = c.page->toValue();
    // Unit 3 is miles; the kept to value is divided by the stored miles-to-kilometers factor, as a
    // product with its reciprocal.
    c.chooseUnit("from", 3);
    CHECK(c.page->toValue() == to);
    CHECK(c.page->fromValue() == to * (1.0 / 1.60934400061));
    CHECK(c.button("m_fromUnitButton")->text() == "miles");
    CHECK(c.button("m_toUnitButton")->text() == "kilometers");
}

TEST_CASE("converter: a table of conversions")
{
    ScreenFixture f;
    // Each case picks a kind and two units, types a value on the from side (negated when asked)
    // and gives the expected to text.
    struct Case {
        int type;
        int from;
        int to;
        const char* typed;
        bool negative;
        const char* shown;
    } const cases[] = {
        {MiscUnitsConverter::Area, 0, 1, "1", false, "0.40469"},
        {MiscUnitsConverter::Area, 1, 0, "1", false, "2.47104"},
        {MiscUnitsConverter::Area, 1, 2, "2.5", false, "25000"},
        {MiscUnitsConverter::Area, 2, 0, "10000", false, "2.47105"},
        {MiscUnitsConverter::Volume, 0, 2, "1", false, "0.264172"},
        {MiscUnitsConverter::Volume, 0, 1, "100", false, "21.9969"},
        {MiscUnitsConverter::Volume, 2, 0, "1", false, "3.78541"},
        {MiscUnitsConverter::Length, 0, 1, "2", true, "-24"},
        {MiscUnitsConverter::Length, 3, 4, "0", false, "0"},
        {MiscUnitsConverter::Length, 1, 2, "100", false, "2.54"},
    };
    for (const Case& k : cases) {
        CAPTURE(k.type);
        CAPTURE(k.from);
        CAPTURE(k.to);
        // Each case builds a new page on the same fixture, so no kind, unit or value carries over
        // from the case before.
        Converter c(f);
        c.chooseType(k.type);
        c.chooseUnit("from", k.from);
        c.chooseUnit("to", k.to);
        c.type("from", k.typed, k.negative);
        CHECK(c.display("to") == k.shown);
        // Deletes this case's page before the next one is placed in its stead.
        delete c.page;
    }
}

TEST_CASE("converter: the stored factors, one way only")
{
    // factor(type, from, to) is checked bit for bit against the stored table entries.
    struct Case {
        int type;
        int from;
        int to;
        double factor;
    } const cases[] = {
        {0, 0, 1, 0.40469},
        {0, 1, 0, 2.47104},
        {0, 2, 0, 0.000247105381465},
        {1, 0, 2, 0.3048006096},
        {1, 2, 0, 3.280839895},
        {1, 4, 3, 0.621371192},
        {1, 3, 4, 1.60934400061},
        {1, 1, 4, 2.5400000009627523e-05},
        {2, 0, 1, 0.219969},
        {2, 2, 1, 0.8326734097481941},
        {2, 2, 2, 1.0},
        {3, 0, 1, 1.0},
        {-1, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.type);
        CAPTURE(c.from);
        CAPTURE(c.to);
        CHECK(MiscUnitsConverter::factor(c.type, c.from, c.to) == c.factor);
    }
}

TEST_CASE("converter: choosing a kind, the same one too, starts again at 1 = 1 in its default units")
{
    ScreenFixture f;
    Converter c(f);
    // Volume appears twice so that choosing the kind already shown is checked to reset as well.
    struct Case {
        int type;
        const char* unit;
        int options;
    } const cases[] = {{MiscUnitsConverter::Length, "meters", 5},
                       {MiscUnitsConverter::Volume, "liters", 3},
                       {MiscUnitsConverter::Volume, "liters", 3},
                       {MiscUnitsConverter::Area, "hectares", 3}};
    for (const Case& k : cases) {
        CAPTURE(k.type);
        // Before each choice the from side is moved off its default and 7 is typed, so the reset
        // to 1 = 1 in the default units can be seen.
        c.chooseUnit("from", 0);
        c.type("from", "7");
        c.chooseType(k.type);
        CHECK(c.display("from") == "1");
        CHECK(c.display("to") == "1");
        CHECK(c.button("m_fromUnitButton")->text() == k.unit);
        CHECK(c.button("m_toUnitButton")->text() == k.unit);
        ButtonGridWidget* grid = openGrid(c.button("m_toUnitButton"));
        int options = 0;
        // Counts the unit options over every page of the grid and leaves out the next-page
        // buttons: 5 for length, 3 for volume and for area.
        for (int page = 1; page <= grid->pageCount(); ++page)
            for (KestromPushButton* b : grid->pageButtons(page))
                options += b->id() != ButtonGridWidget::NextPageId;
        CHECK(options == k.options);
        // The grid is closed and events are pumped so that the next round finds no grid left open.
        grid->close();
        pumpEvents();
    }
}

namespace { }  // namespace

TEST_CASE("converter: a language change sets the texts again and starts again; the kind grid does not grow")
{
    ScreenFixture f;
    Converter c(f);
    c.chooseType(MiscUnitsConverter::Volume);
    // 5 is typed so the reset after the language change can be seen.
    c.type("from", "5");
    // The number of child objects is taken before any change; it must not grow as the texts are
    // set again.
    const int objects = c.page->findChildren<QObject*>().size();
    // The translator applies only to the converter's context and maps two of its texts.
    TableTranslator words("ToolsViewWidgets::MiscUnitsConverter", {{"From:", "Von:"}, {"liters", "Liter"}});
    // Each install and each removal is followed by pumping events, so the page handles the
    // language change at once; three rounds bring six changes.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::installTranslator(&words);
        pumpEvents();
        QCoreApplication::removeTranslator(&words);
        pumpEvents();
    }
    QCoreApplication::installTranslator(&words);
    pumpEvents();
    CHECK(c.label("m_fromLabel") == "Von:");
    CHECK(c.button("m_fromUnitButton")->text() == "Liter");
    CHECK(c.display("from") == "1");
    CHECK(c.display("to") == "1");
    // Setting the texts again must not add objects, for example a kind grid filled once more on
    // each change.
    CHECK(c.page->findChildren<QObject*>().size() == objects);
    // Removes the translator and lets the change be handled, so later tests see the plain texts.
    QCoreApplication::removeTranslator(&words);
    pumpEvents();
}

TEST_CASE("converter: a next press is ignored")
{
    ScreenFixture f;
    Converter c(f);
    // checkPressIgnored presses Next on the page's bar and expects nothing to happen.
    checkPressIgnored(c.page, ToolsViewButtonBar::Next);
}

TEST_CASE("converter screens: each kind, a unit grid and the keypad open")
{
    ScreenFixture f;
    Converter c(f);
    // The first screen shows the page as it opens, on area.
    CHECK_SCREEN(f.screen(), "converter_area");
    c.chooseType(MiscUnitsConverter::Length);
    c.chooseUnit("from", 0);
    c.type("from", "10");
    CHECK_SCREEN(f.screen(), "converter_length");
    c.chooseType(MiscUnitsConverter::Volume);
    CHECK_SCREEN(f.screen(), "converter_volume");
    tapButton(c.button("m_typeButton"));
    CHECK_SCREEN(f.screen(), "converter_type_grid");
    // Each grid is closed before the next step, so every screen shows at most one open grid or
    // keypad.
    shownButtonGrid()->close();
    c.chooseType(MiscUnitsConverter::Length);
    tapButton(c.button("m_fromUnitButton"));
    CHECK_SCREEN(f.screen(), "converter_length_units");
    shownButtonGrid()->close();
    tapButton(c.button("m_toKeyboardButton"));
    CHECK_SCREEN(f.screen(), "converter_keypad");
}
