// The top information bar through the real datastore: field values and units
// over kinds, unit systems and modes, the digit overflow and font steps, the
// smoothing band, the rate choice and rate keypad with what they write, post
// and print, the centre's visibility, the kind choice and an alarm over it,
// and pictures of the bar in its states at its working-screen place.
#include "boomviewwidget.h"
#include "buttongridwidget.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "qtimagetools.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "twostringpushbutton.h"
#include "unitquantities.h"
#include "units.h"
#include "worktopinfobarwidget.h"

#include <doctest/doctest.h>

#include <QIcon>
#include <QLineEdit>
#include <QTranslator>

namespace {

using Bar = WorkTopInfoBarWidget;

// Fixture for a top info bar in a chosen unit system, placed as the working screen places it.
struct TopBar : ScreenFixture {
    explicit TopBar(uint32_t system = UNIT_SYSTEM_METRIC) : ScreenFixture(system) { }
    Bar* build()
    {
        // The page is the bar's parent, so the bar is deleted with the page.
        auto* bar = new Bar(page());
        bar->setObjectName("m_topInfoBar");
        place(bar, GuiGeometry::topInfoBarPos(), GuiGeometry::topInfoBarSize());
        return bar;
    }
    // The bar over rate 2 (250 l/ha) chosen as the target.
    Bar* buildOnRate2()
    {
        // The rate items are stored before `build()`, so the new bar reads them from the start.
        setItem(DS_APPL_RATE_2, 2500);
        setItem(DS_APPL_RATE_NUMBER, 2);
        setItem(DS_TARGET_RATE, 2500);
        return build();
    }
    // What the bar gave out so far forgotten.
    static void takeRecorded()
    {
        takePostedEvents();
        takeProcessCalls();
        takeDebugText();
    }
    // One 600 ms refresh of the bar.
    void refresh() { tick100ms(6); }
};

// Calls the static `fieldValueText` with a default width of 4. When the caller gives no overflow
// pointer, a local stands in, because the function writes through the pointer.
QString valueText(int kind, uint16_t width = 4, uint16_t* overflow = nullptr)
{
    uint16_t ignored = 0;
    return Bar::fieldValueText(kind, width, overflow != nullptr ? overflow : &ignored);
}

// The base value that shows as display / scale in quantity q, checked both ways.
int32_t baseFor(uint32_t q, int32_t display)
{
    // The `REQUIRE` checks the round trip, so a test value never rests on a rounding in the
    // conversion.
    const int32_t base = unitDisplayToBase(q, display);
    REQUIRE(unitBaseToDisplay(q, base) == display);
    return base;
}

bool iconIs(const KestromPushButton* button, const char* path)
{
    // The expected icon is loaded at 30×30 and compared with the button's icon as images of the
    // same size.
    const QImage expected = QtImageTools::loadPixmap(path, QSize(30, 30), false, Qt::KeepAspectRatio).toImage();
    return button->icon().pixmap(QSize(30, 30)).toImage() == expected;
}

// Opens the rate keypad as the operator does: the target value, then the grid's keypad option.
NumericKeypadWidget* openRateKeypad(Bar* bar)
{
    // The target value opens the rate choice grid; its keypad option then opens the keypad.
    tapButton(bar->targetValueButton());
    tapButton(showGridOption(shownButtonGrid(), Bar::KeypadButtonId));
    return shownKeypad();
}

}  // namespace

TEST_CASE("field values and units over kinds, unit systems, turf and NH3")
{
    // Each row gives the base value stored in the item, and the value and unit shown. For example,
    // 3785 in US units shows 1000 gal, 4546 in imperial units shows 1000 gal, and 1234 in metric
    // units shows 12.3 l/min.
    const struct {
        uint32_t system;
        bool nh3;
        bool turf;
        int kind;
        uint32_t item;
        uint32_t base;
        const char* value;
        const char* unit;
    } cases[] = {
        {UNIT_SYSTEM_METRIC, false, false, Bar::KindAmount, DS_JOB_VOLUME, 1234, "1234", "l"},
        {UNIT_SYSTEM_METRIC, true, false, Bar::KindAmount, DS_JOB_VOLUME, 500, "500", "kg"},
        {UNIT_SYSTEM_US, false, false, Bar::KindAmount, DS_JOB_VOLUME, 3785, "1000", "gal"},
        {UNIT_SYSTEM_IMPERIAL, false, false, Bar::KindAmount, DS_JOB_VOLUME, 4546, "1000", "gal"},
        {UNIT_SYSTEM_US, true, false, Bar::KindAmount, DS_JOB_VOLUME, 0, "0", "lb"},
        {UNIT_SYSTEM_METRIC, false, false, Bar::KindFlow, DS_LIVE_AMOUNT, 1234, "12.3", "l/min"},
        {UNIT_SYSTEM_METRIC, true, false, Bar::KindFlow, DS_LIVE_AMOUNT, 0, "0.0", "kg/min"},
        {UNIT_SYSTEM_US, false, false, Bar::KindFlow, DS_LIVE_AMOUNT, 0, "0.0", "gal/min"},
        {UNIT_SYSTEM_METRIC, false, false, Bar::KindPressure, DS_LIVE_PRESSURE_2, 250, "2.5", "bar"},
        {UNIT_SYSTEM_US, false, false, Bar::KindPressure, DS_LIVE_PRESSURE_2, 100, "14.5", "psi"},
        {UNIT_SYSTEM_METRIC, false, false, Bar::KindSpeed, DS_LIVE_SPEED, 812, "8.1", "km/h"},
        {UNIT_SYSTEM_US, false, false, Bar::KindSpeed, DS_LIVE_SPEED, 1609, "10.0", "mph"},
        {UNIT_SYSTEM_METRIC, false, false, Bar::KindArea, DS_JOB_AREA, 1234, "12.34", "ha"},
        {UNIT_SYSTEM_US, false, false, Bar::KindArea, DS_JOB_AREA, 100, "2.47", "ac"},
        {UNIT_SYSTEM_US, false, true, Bar::KindArea, DS_JOB_AREA, 100, "107.6", "1000 sq ft"},
        {UNIT_SYSTEM_METRIC, false, false, 12, DS_JOB_AREA, 1234, "12.34", "ha"},
        {UNIT_SYSTEM_METRIC, false, false, Bar::KindTargetRate, DS_LIVE_TARGET_RATE, 1500, "150", "l/ha"},
        {UNIT_SYSTEM_METRIC, true, false, Bar::KindTargetRate, DS_LIVE_TARGET_RATE, 0, "0", "kg/ha"},
        {UNIT_SYSTEM_US, false, false, Bar::KindActualRate, DS_LIVE_FLOW, 0, "0.0", "gal/ac"},
        {UNIT_SYSTEM_US, true, false, Bar::KindActualRate, DS_LIVE_FLOW, 0, "0.0", "lb/ac"},
        {UNIT_SYSTEM_US, false, true, Bar::KindTargetRate, DS_LIVE_TARGET_RATE, 0, "0.00", "gal/1000 sq ft"},
        {UNIT_SYSTEM_METRIC, false, false, Bar::KindJobNumber, DS_ACTIVE_JOB_NUMBER, 3, "4", "Job#"},
        {UNIT_SYSTEM_US, false, false, Bar::KindJobNumber, DS_ACTIVE_JOB_NUMBER, 0, "1", "Job#"},
    };
    // Each case builds its own fixture, because the unit system is chosen at construction and must
    // not leak into the next case.
    for (const auto& c : cases) {
        CAPTURE(c.system);
        CAPTURE(c.kind);
        CAPTURE(c.nh3);
        CAPTURE(c.turf);
        ScreenFixture f(c.system);
        f.setItem(DS_NH3_MODE, c.nh3);
        f.setItem(DS_TURF_UNITS, c.turf);
        f.setItem(c.item, c.base);
        // Kind 12 is not a known kind; its row shows that it falls back to the area's value and
        // unit.
        CHECK(valueText(c.kind) == c.value);
        // The job number shows one more than the stored item: 3 shows 4, and 0 shows 1.
        CHECK(Bar::fieldUnitText(c.kind) == c.unit);
    }
}

// Gives the bar's value formats back with their comments, so that a value
// shows which of them it was translated by.
class FormatCommentTranslator : public QTranslator {
public:
    // Returns an empty string, which means no translation, unless the context is the bar's, the
    // source has a comment and the source holds a '1'. Otherwise it returns comment, ": " and
    // source, so the shown text begins with the comment of the format used.
    QString translate(const char* context, const char* source, const char* comment, int) const override
    {
        if (qstrcmp(context, "WorkTopInfoBarWidget") != 0 || comment == nullptr || !QByteArray(source).contains('1'))
            return QString();
        return QString::fromLatin1(comment) + QStringLiteral(": ") + QString::fromLatin1(source);
    }
    // Reports itself as not empty, so it is consulted at all.
    bool isEmpty() const override { return false; }
};

TEST_CASE("each kind's value is translated by its own format; an unknown kind by the area's, the job number by none")
{
    const struct {
        int kind;
        const char* comment;
    } cases[] = {
        {Bar::KindAmount, "workscreen top info Amount value (no room for thousand separator, and has no decimals)"},
        {Bar::KindFlow, "workscreen top info Flow value"},
        {Bar::KindPressure, "workscreen top info Pressure value"},
        {Bar::KindSpeed, "workscreen top info Speed value"},
        {Bar::KindArea, "workscreen top info Area value"},
        {Bar::KindTargetRate, "workscreen top info Target Application Rate value"},
        {Bar::KindActualRate, "workscreen top info Actual Application Rate value"},
        {Bar::KindRate1, "workscreen top info Application Rate no. 1 value"},
        {Bar::KindRate2, "workscreen top info Application Rate no. 2 value"},
        {Bar::KindRate3, "workscreen top info Application Rate no. 3 value"},
        {Bar::KindJobNumber, nullptr},
        {-1, "workscreen top info Area value"},
        {12, "workscreen top info Area value"},
    };
    ScreenFixture f(UNIT_SYSTEM_METRIC);
    FormatCommentTranslator comments;
    // Installed once for all cases and removed at the end, so later tests see the normal texts.
    QCoreApplication::installTranslator(&comments);
    for (const auto& c : cases) {
        CAPTURE(c.kind);
        const QString text = valueText(c.kind);
        // A value with no format translation gets no comment prefix, so no ':' appears in it.
        if (c.comment == nullptr)
            CHECK_FALSE(text.contains(':'));
        else
            CHECK(text.section(QLatin1String(": "), 0, 0) == c.comment);
    }
    QCoreApplication::removeTranslator(&comments);
}

TEST_CASE("the rate choice and keypad units ignore NH3 mode; the centre unit follows it")
{
    const struct {
        uint32_t system;
        bool nh3;
        bool turf;
        const char* rateShort;
        const char* rateLong;
        const char* centre;
    } cases[] = {
        {UNIT_SYSTEM_METRIC, false, false, "l/ha", "liters/hectare", "l/ha"},
        {UNIT_SYSTEM_METRIC, true, false, "l/ha", "liters/hectare", "kg/ha"},
        {UNIT_SYSTEM_US, true, false, "gal/ac", "gallons/acre", "lb/ac"},
        {UNIT_SYSTEM_IMPERIAL, false, true, "gal/1000 sq ft", "gallons/1000 square feet", "gal/1000 sq ft"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.system);
        CAPTURE(c.nh3);
        TopBar f(c.system);
        f.setItem(DS_NH3_MODE, c.nh3);
        f.setItem(DS_TURF_UNITS, c.turf);
        // The rate choice and keypad unit stay the liquid unit even in NH3 mode, in short and long
        // form.
        CHECK(Bar::rateUnitText(false) == c.rateShort);
        CHECK(Bar::rateUnitText(true) == c.rateLong);
        Bar* bar = f.build();
        // The centre unit button follows NH3 mode, so metric NH3 shows kg/ha.
        CHECK(bar->unitButton()->text() == c.centre);
    }
}

TEST_CASE("digits: decimals go first, then the whole bar takes a smaller step; counted kinds cap at 999999")
{
    TopBar f;
    SUBCASE("value texts and overflows")
    {
        // Each row gives a stored value, the text for a width of 4 digits, and the overflow.
        // Decimals are dropped first: 987640 in the area item shows "9,876" with overflow 0. A
        // five-digit whole part gives overflow 1 and a six-digit one gives overflow 2.
        const struct {
            int kind;
            uint32_t item;
            uint32_t base;
            const char* text;
            uint16_t overflow;
        } cases[] = {
            // en_US groups thousands where the text is localised ("%L1"); the amount never is.
            {Bar::KindArea, DS_JOB_AREA, 987640, "9,876", 0},
            {Bar::KindArea, DS_JOB_AREA, 9876540, "98,765", 1},
            {Bar::KindAmount, DS_JOB_VOLUME, 9876, "9876", 0},
            {Bar::KindAmount, DS_JOB_VOLUME, 98765, "98765", 1},
            {Bar::KindAmount, DS_JOB_VOLUME, 9876543, "999999", 2},
            {Bar::KindAmount, DS_JOB_VOLUME, 2000000, "999999", 2},
            {Bar::KindAmount, DS_JOB_VOLUME, 999999, "999999", 2},
            {Bar::KindArea, DS_JOB_AREA, 200000000, "999,999", 2},
        };
        // The one fixture is reused; each row overwrites the item it reads.
        for (const auto& c : cases) {
            CAPTURE(c.base);
            f.setItem(c.item, c.base);
            uint16_t overflow = 0;
            CHECK(valueText(c.kind, 4, &overflow) == c.text);
            CHECK(overflow == c.overflow);
        }
    }
    SUBCASE("an overflow on the left shrinks the right side and the centre values too")
    {
        // Amount on the left and speed on the right, so an overflow on one side can be seen acting
        // on the other.
        f.setItem(DS_TOP_INFO_LEFT, Bar::KindAmount);
        f.setItem(DS_TOP_INFO_RIGHT, Bar::KindSpeed);
        f.setItem(DS_JOB_VOLUME, 9876);
        Bar* bar = f.build();
        f.refresh();
        // Four digits fit the width, so every field keeps the full xlarge step.
        CHECK(bar->leftField()->firstText() == "9876");
        CHECK(bar->leftField()->firstStep() == "xlarge");
        CHECK(bar->rightField()->firstStep() == "xlarge");
        CHECK(bar->targetValueButton()->property("fontsize").toString() == "xlarge");

        f.setItem(DS_JOB_VOLUME, 98765);
        f.refresh();
        f.refresh();
        CHECK(bar->leftField()->firstText() == "98765");
        // Five digits give overflow 1, which moves the left field, the right field and both centre
        // value buttons down one step.
        CHECK(bar->leftField()->firstStep() == "xlarge-1");
        CHECK(bar->rightField()->firstStep() == "xlarge-1");
        CHECK(bar->targetValueButton()->property("fontsize").toString() == "xlarge-1");
        CHECK(bar->actualValueButton()->property("fontsize").toString() == "xlarge-1");
        CHECK_SCREEN(f.screen(), "top_bar_overflow");

        f.setItem(DS_JOB_VOLUME, 2000000);
        f.refresh();
        CHECK(bar->leftField()->firstText() == "999999");
        // The capped six-digit text gives overflow 2, two steps below xlarge.
        CHECK(bar->leftField()->firstStep() == "xlarge-2");
        CHECK_SCREEN(f.screen(), "top_bar_capped");
    }
}

TEST_CASE("smoothing: an actual rate within the band around the target shows the target")
{
    // In US units the rates show one decimal, so 95.1 is a value of its own.
    TopBar f(UNIT_SYSTEM_US);
    // With smoothing 5 and a target of 100.0, actual rates from 95.1 to 104.9 show 100. The edges
    // 95.0 and 105.0 show themselves.
    f.setItem(DS_DISPLAY_RATE_SMOOTHING, 5);
    f.setItem(DS_LIVE_TARGET_RATE, uint32_t(baseFor(UQ_TARGET_RATE, 1000)));
    const struct {
        int32_t actual;
        const char* shown;
    } cases[] = {{951, "100"}, {1049, "100"}, {1000, "100"}, {950, "95.0"}, {1050, "105"}, {800, "80.0"}};
    for (const auto& c : cases) {
        CAPTURE(c.actual);
        // Values go through `baseFor`, so each case is stated in the displayed tenths.
        f.setItem(DS_LIVE_FLOW, uint32_t(baseFor(UQ_ACTUAL_RATE, c.actual)));
        CHECK(valueText(Bar::KindActualRate, 3) == c.shown);
    }
    // Without smoothing every value shows itself.
    f.setItem(DS_DISPLAY_RATE_SMOOTHING, 0);
    f.setItem(DS_LIVE_FLOW, uint32_t(baseFor(UQ_ACTUAL_RATE, 951)));
    CHECK(valueText(Bar::KindActualRate, 3) == "95.1");
}

TEST_CASE("a unit table without the quantities shows the raw value instead of dividing by 0")
{
    TopBar f;
    f.setItem(DS_JOB_AREA, 1234);
    f.setItem(DS_LIVE_SPEED, 812);
    // Replaces the unit table with an empty one, so the quantities' scale reads 0.
    REQUIRE(unitCreateTable(0) == 1);
    CHECK(unitGetScale(UQ_JOB_AREA) == 0);
    // With scale 0 the texts come out as "0" for both area and speed.
    CHECK(valueText(Bar::KindArea) == "0");
    CHECK(valueText(Bar::KindSpeed) == "0");
    Bar* bar = f.build();
    f.refresh();
    // The bar's left field shows the same "0" after a refresh.
    CHECK(bar->leftField()->firstText() == "0");
}

TEST_CASE("choosing rate 2: store, trace, events, cleared flag; while spraying the target shows 3000 ms")
{
    TopBar f;
    // Three different rates make it plain which one was applied.
    f.setItem(DS_APPL_RATE_1, 1500);
    f.setItem(DS_APPL_RATE_2, 2500);
    f.setItem(DS_APPL_RATE_3, 3500);
    f.setItem(DS_APPL_RATE_NUMBER, 1);
    // The flag is set so that its clearing by the commit can be seen.
    f.setItem(DS_RATE_CHANGED_FLAG, 1);
    Bar* bar = f.build();

    SUBCASE("not spraying")
    {
        ButtonGridWidget* grid = openGrid(bar->targetValueButton());
        REQUIRE(grid == bar->rateChoiceGrid());
        CHECK(bar->rateKeypadButton()->isEnabled());
        // The rate in use, rate 1, is marked by a highlighted border.
        CHECK(gridOption(grid, 1)->property("hasHighlightedBorder").toBool());
        auto* rate2 = qobject_cast<TwoStringPushButton*>(gridOption(grid, 2));
        REQUIRE(rate2 != nullptr);
        // Rate 2, stored as 2500, shows as 250 l/ha.
        CHECK(rate2->firstText() == "250");
        CHECK(rate2->secondText() == "l/ha");
        CHECK_SCREEN(f.screen(), "top_bar_rate_choice");
        takePostedEvents();
        takeDebugText();
        chooseGridOption(grid, 2);
        CHECK(datastoreGetUint16(DS_APPL_RATE_NUMBER) == 2);
        CHECK(datastoreGetUint16(DS_TARGET_RATE) == 2500);
        // The trace line gives the new target.
        CHECK(takeDebugText() == "TDR Target rate = 2500 (2500)\r\n");
        // A boost of 100 is posted first, then the target change with the new rate.
        CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_SET_BOOST, 100}, {EV_TARGET_RATE_CHANGED, 2500}});
        // Choosing a rate posts its events; it makes no direct processing calls.
        CHECK(takeProcessCalls().empty());
        CHECK(datastoreGetBool(DS_RATE_CHANGED_FLAG) == 0);
        CHECK_FALSE(grid->isVisible());
    }
    SUBCASE("spraying")
    {
        f.setItem(DS_SPRAYING_ACTIVE, 1);
        f.refresh();
        // While spraying, the centre shows the actual value, and it is the actual value that opens
        // the choice.
        CHECK(bar->actualValueButton()->isVisible());
        CHECK_FALSE(bar->targetValueButton()->isVisible());
        ButtonGridWidget* grid = openGrid(bar->actualValueButton());
        // The keypad option is disabled while spraying.
        CHECK_FALSE(bar->rateKeypadButton()->isEnabled());
        chooseGridOption(grid, 3);
        CHECK(datastoreGetUint16(DS_TARGET_RATE) == 3500);
        // After a choice while spraying, the new target shows in place of the actual value.
        CHECK(bar->targetValueButton()->isVisible());
        CHECK_FALSE(bar->actualValueButton()->isVisible());
        // The target stays at 2900 ms and is gone at 3000 ms, when the actual value comes back.
        f.clock.advance(2900);
        CHECK(bar->targetValueButton()->isVisible());
        f.clock.advance(100);
        CHECK_FALSE(bar->targetValueButton()->isVisible());
        CHECK(bar->actualValueButton()->isVisible());
    }
    SUBCASE("the keypad button is no rate")
    {
        // The keypad option's id writes no rate number and posts nothing.
        bar->commitApplRateNumber(Bar::KeypadButtonId);
        CHECK(datastoreGetUint16(DS_APPL_RATE_NUMBER) == 1);
        CHECK(takePostedEvents().empty());
        // Any other number than 2 or 3 selects rate 1.
        bar->commitApplRateNumber(7);
        CHECK(datastoreGetUint16(DS_APPL_RATE_NUMBER) == 1);
        CHECK(datastoreGetUint16(DS_TARGET_RATE) == 1500);
    }
}

TEST_CASE("the rate keypad: its title and range, the current target writes nothing, a new rate is applied")
{
    TopBar f;
    Bar* bar = f.buildOnRate2();
    NumericKeypadWidget* keypad = openRateKeypad(bar);
    REQUIRE(keypad == bar->rateKeypad());
    // The keypad title names the rate and its unit, and the entry starts at the current rate 2,
    // 250.
    CHECK(popupTexts(keypad).contains("Application Rate (l/ha)"));
    CHECK(keypad->entry()->text() == "250");
    CHECK_SCREEN(f.screen(), "top_bar_rate_keypad");

    f.takeRecorded();
    // Entering the current value again records nothing and leaves the item unchanged.
    keypadType(keypad, "250");
    keypadAccept(keypad);
    CHECK(takePostedEvents().empty());
    CHECK(takeProcessCalls().empty());
    CHECK(takeDebugText().empty());
    CHECK(datastoreGetUint16(DS_APPL_RATE_2) == 2500);

    keypad = openRateKeypad(bar);
    REQUIRE(keypad != nullptr);
    // The flag is set so that its clearing can be seen below.
    f.setItem(DS_RATE_CHANGED_FLAG, 1);
    takePostedEvents();
    keypadType(keypad, "262.5");
    keypadAccept(keypad);
    // l/ha shows no decimals: the typed value is cut to 262.
    CHECK(datastoreGetUint16(DS_APPL_RATE_2) == 2620);
    CHECK(datastoreGetUint16(DS_TARGET_RATE) == 2620);
    // This trace has no value in parentheses, unlike the one from the rate choice.
    CHECK(takeDebugText() == "TDR Target rate = 2620\r\n");
    // From the keypad, the boost of 100 goes as a direct processing call and is not posted.
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 100}});
    // The boost goes directly; the target is posted (the dispatcher's common tail may post its own).
    const std::vector<PostedEvent> posted = takePostedEvents();
    CHECK(hasEvent(posted, EV_TARGET_RATE_CHANGED, 2620));
    CHECK_FALSE(hasEvent(posted, EV_SET_BOOST, 100));
    CHECK(datastoreGetBool(DS_RATE_CHANGED_FLAG) == 0);
}

TEST_CASE("the rate keypad's largest entry stores the largest rate the items hold")
{
    // The keypad's maximum, 65535 base units, shows rounded up to 6554 l/ha,
    // which converts to more than the 16-bit items hold.
    TopBar f;
    Bar* bar = f.buildOnRate2();
    NumericKeypadWidget* keypad = openRateKeypad(bar);
    REQUIRE(keypad != nullptr);
    f.takeRecorded();
    keypadType(keypad, "6554");
    keypadAccept(keypad);
    // The keypad closes on accept, so the largest entry is taken as valid.
    CHECK(shownKeypad() == nullptr);
    // The converted value is cut to the 16-bit maximum, 65535, for both the rate and the target.
    CHECK(datastoreGetUint16(DS_APPL_RATE_2) == 65535);
    CHECK(datastoreGetUint16(DS_TARGET_RATE) == 65535);
    CHECK(takeDebugText() == "TDR Target rate = 65535\r\n");
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 100}});
    CHECK(hasEvent(takePostedEvents(), EV_TARGET_RATE_CHANGED, 65535));
}

TEST_CASE("a typed rate is taken as the decimal number typed")
{
    TopBar f(UNIT_SYSTEM_US);
    f.setItem(DS_APPL_RATE_NUMBER, 1);
    Bar* bar = f.build();
    // Committed directly, without the keypad, so only the conversion of 12.3 is tested.
    bar->commitApplRate(12.3);
    // A display value of 123 at one decimal is 12.3, so the fraction survives the conversion.
    CHECK(unitBaseToDisplay(UQ_TARGET_RATE, datastoreGetUint16(DS_APPL_RATE_1)) == 123);
}

TEST_CASE("centre: target and mode icon while not spraying, actual while spraying; the icon follows the regulation")
{
    TopBar f;
    // Automatic regulation gives the target icon.
    f.setItem(DS_AUTOMATIC_REGULATION, 1);
    Bar* bar = f.build();
    f.refresh();
    CHECK(bar->targetValueButton()->isVisible());
    CHECK(bar->modeIconButton()->isVisible());
    CHECK_FALSE(bar->actualValueButton()->isVisible());
    CHECK(iconIs(bar->modeIconButton(), ":/images/Target_icon.svg"));
    CHECK_SCREEN(f.screen(), "top_bar_not_spraying");

    f.setItem(DS_SPRAYING_ACTIVE, 1);
    f.setItem(DS_LIVE_FLOW, 1480);
    f.refresh();
    CHECK(bar->actualValueButton()->isVisible());
    // A live flow of 1480 shows as 148 l/ha with no decimals.
    CHECK(bar->actualValueButton()->text() == "148");
    CHECK_FALSE(bar->targetValueButton()->isVisible());
    // While spraying under automatic regulation the mode icon is hidden.
    CHECK_FALSE(bar->modeIconButton()->isVisible());

    // Manual regulation: the hand, and it stays while spraying.
    f.setItem(DS_AUTOMATIC_REGULATION, 0);
    // The icon is shown by hand, so this refresh checks that manual regulation keeps it shown
    // while spraying.
    bar->modeIconButton()->show();
    f.refresh();
    CHECK(iconIs(bar->modeIconButton(), ":/images/hand_icon.svg"));
    CHECK(bar->modeIconButton()->isVisible());
    CHECK_SCREEN(f.screen(), "top_bar_spraying_manual");

    // When spraying stops, the target comes back and the hand icon stays.
    f.setItem(DS_SPRAYING_ACTIVE, 0);
    f.refresh();
    CHECK(bar->targetValueButton()->isVisible());
    CHECK(bar->modeIconButton()->isVisible());
}

TEST_CASE("kind choice: a side takes the chosen kind; an alarm closes the choice and the fields go on")
{
    TopBar f;
    f.setItem(DS_TOP_INFO_LEFT, Bar::KindSpeed);
    f.setItem(DS_TOP_INFO_RIGHT, Bar::KindJobNumber);
    f.setItem(DS_LIVE_SPEED, 812);
    Bar* bar = f.build();
    // The fields are filled when the bar is built, before any refresh.
    CHECK(bar->leftField()->firstText() == "8.1");
    CHECK(bar->leftField()->secondText() == "km/h");
    // Job number 0 shows as 1.
    CHECK(bar->rightField()->firstText() == "1");

    ButtonGridWidget* grid = openGrid(bar->leftField());
    REQUIRE(grid == bar->kindChoiceGrid());
    CHECK(bar->isKindGridOpen());
    // The side's current kind is marked by a highlighted border.
    CHECK(gridOption(grid, Bar::KindSpeed)->property("hasHighlightedBorder").toBool());
    CHECK_SCREEN(f.screen(), "top_bar_kind_choice");

    SUBCASE("a commit writes the kind and the field follows it")
    {
        // Choosing a kind writes the side's item, updates the field's unit at once and closes the
        // grid.
        chooseGridOption(grid, Bar::KindPressure);
        CHECK(datastoreGetUint16(DS_TOP_INFO_LEFT) == Bar::KindPressure);
        CHECK(bar->leftField()->secondText() == "bar");
        CHECK_FALSE(bar->isKindGridOpen());
        // The right side goes through the same path, writing its own item.
        chooseOption(bar->rightField(), Bar::KindArea);
        CHECK(datastoreGetUint16(DS_TOP_INFO_RIGHT) == Bar::KindArea);
        CHECK(bar->rightField()->secondText() == "ha");
    }
    SUBCASE("while the choice is open the fields wait")
    {
        // A new speed and a full refresh leave the left field as it was while the grid is open.
        f.setItem(DS_LIVE_SPEED, 1000);
        f.refresh();
        CHECK(bar->leftField()->firstText() == "8.1");
    }
    SUBCASE("an alarm closes the choice, and the next refresh updates the fields again")
    {
        // Any alarm raised through the hub closes the open choice; the number is only the alarm
        // raised.
        f.hub()->eventAlarmActivate(9);
        pumpEvents();
        CHECK_FALSE(grid->isVisible());
        CHECK_FALSE(bar->isKindGridOpen());
        f.setItem(DS_LIVE_SPEED, 1000);
        f.refresh();
        CHECK(bar->leftField()->firstText() == "10.0");
        // Closing by alarm writes no kind; the side keeps speed.
        CHECK(datastoreGetUint16(DS_TOP_INFO_LEFT) == Bar::KindSpeed);
    }
}

TEST_CASE("the kind choice shows the values and units of the moment it opens and follows them while open")
{
    TopBar f;
    f.setItem(DS_TOP_INFO_LEFT, Bar::KindSpeed);
    f.setItem(DS_LIVE_SPEED, 812);
    f.setItem(DS_JOB_AREA, 1234);
    Bar* bar = f.build();
    f.refresh();
    // Changed while the choice is closed: a new speed, area and job, and another unit system.
    f.setItem(DS_LIVE_SPEED, 1609);
    f.setItem(DS_JOB_AREA, 100);
    f.setItem(DS_ACTIVE_JOB_NUMBER, 4);
    // The unit system is changed directly in the unit module; the centre unit follows at the next
    // refresh.
    REQUIRE(unitSetSystem(UNIT_SYSTEM_US) == 1);
    f.refresh();
    CHECK(bar->unitButton()->text() == "gal/ac");

    // Each option must show the same value and long unit that `fieldValueText` and `fieldUnitText`
    // give right now.
    auto checkOptions = [bar] {
        for (int kind :
             {Bar::KindAmount, Bar::KindFlow, Bar::KindPressure, Bar::KindSpeed, Bar::KindArea, Bar::KindJobNumber}) {
            CAPTURE(kind);
            auto* option = qobject_cast<TwoStringPushButton*>(gridOption(bar->kindChoiceGrid(), kind));
            REQUIRE(option != nullptr);
            CHECK(option->firstText() == valueText(kind));
            CHECK(option->secondText() == Bar::fieldUnitText(kind, true));
        }
    };
    tapButton(bar->leftField());
    REQUIRE(shownButtonGrid() == bar->kindChoiceGrid());
    checkOptions();
    // In US units, 1609 shows as 10.0 mph.
    CHECK(gridOption(bar->kindChoiceGrid(), Bar::KindSpeed)->property("firstText").toString() == "10.0");

    f.setItem(DS_LIVE_SPEED, 2414);
    f.setItem(DS_JOB_AREA, 200);
    REQUIRE(unitSetSystem(UNIT_SYSTEM_METRIC) == 1);
    // With the choice open, a refresh carries the new values and the metric units into the
    // options.
    f.refresh();
    checkOptions();
    CHECK(bar->unitButton()->text() == "l/ha");
}

TEST_CASE("the kind and rate choices show all their options on the first page, each large enough to touch")
{
    TopBar f;
    Bar* bar = f.build();
    struct Case {
        const char* name;
        QAbstractButton* opener;
        ButtonGridWidget* grid;
        std::vector<int> ids;
    };
    // Each case gives the opener, the grid it opens, and the option ids expected on the first page
    // in order.
    const Case cases[] = {
        {"kinds",
         bar->leftField(),
         bar->kindChoiceGrid(),
         {Bar::KindAmount, Bar::KindFlow, Bar::KindPressure, Bar::KindSpeed, Bar::KindArea, Bar::KindJobNumber}},
        {"rates", bar->targetValueButton(), bar->rateChoiceGrid(), {1, 2, 3, Bar::KeypadButtonId}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ButtonGridWidget* grid = openGrid(c.opener);
        REQUIRE(grid == c.grid);
        // All options must fit on one page.
        CHECK(grid->pageCount() == 1);
        std::vector<int> shown;
        for (KestromPushButton* button : grid->pageButtons(1)) {
            CAPTURE(button->id());
            shown.push_back(button->id());
            CHECK(button->isVisible());
            // Each button lies wholly inside the grid and is at least the 90 px icon size.
            CHECK(grid->rect().contains(QRect(button->mapTo(grid, QPoint(0, 0)), button->size())));
            CHECK(button->width() >= GuiGeometry::iconSize90().width());
            CHECK(button->height() >= GuiGeometry::iconSize90().height());
        }
        CHECK(shown == c.ids);
        CHECK_SCREEN(f.screen(), QStringLiteral("top_bar_all_") + c.name);
        // Choosing the first option closes the grid before the next case opens its own.
        chooseGridOption(grid, c.ids.front());
        CHECK_FALSE(grid->isVisible());
    }
}

TEST_CASE("the working screen's top and bottom: bar and boom at their places, spraying")
{
    TopBar f;
    f.setItem(DS_TOP_INFO_LEFT, Bar::KindSpeed);
    f.setItem(DS_TOP_INFO_RIGHT, Bar::KindFlow);
    f.setItem(DS_LIVE_SPEED, 812);
    f.setItem(DS_LIVE_AMOUNT, 4520);
    f.setItem(DS_LIVE_FLOW, 2010);
    f.setItem(DS_LIVE_TARGET_RATE, 2000);
    // Nine sections, so that the boom view draws a full row in the picture.
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    f.setItem(DS_SPRAYING_ACTIVE, 1);
    f.setItem(DS_AUTOMATIC_REGULATION, 1);
    f.build();
    auto* boom = new BoomViewWidget(f.page());
    boom->setObjectName("m_boomView");
    f.place(boom, GuiGeometry::boomViewPos(), GuiGeometry::boomViewSize());
    // The value is only the section state passed to the boom view for the picture.
    f.hub()->activeSectionStatusChanged(0x1F7);
    f.refresh();
    CHECK_SCREEN(f.screen(), "working_top_and_boom_spraying");
}

TEST_CASE("a double tap on the rate or a side field: the choice its first touch opens takes no touch of its first "
          "moment, and a deliberate one once seen")
{
    enum class Field { Rate, Right };
    const struct {
        const char* name;
        Field field;
        // Gaps of 60 to 200 ms are all too soon after the grid appears for the second touch to
        // count.
        uint32_t gapMs;  // from the first touch's release to the second's press
    } cases[] = {
        {"rate, second touch 60 ms after the first", Field::Rate, 60},
        {"rate, second touch 120 ms after the first", Field::Rate, 120},
        {"rate, second touch 200 ms after the first", Field::Rate, 200},
        {"right field, second touch 60 ms after the first", Field::Right, 60},
        {"right field, second touch 200 ms after the first", Field::Right, 200},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        TopBar f;
        // Three distinct rates, so that any wrong commit would change the target.
        f.setItem(DS_APPL_RATE_1, 654);
        f.setItem(DS_APPL_RATE_2, 500);
        f.setItem(DS_APPL_RATE_3, 800);
        f.setItem(DS_APPL_RATE_NUMBER, 1);
        f.setItem(DS_TARGET_RATE, 654);
        f.setItem(DS_TOP_INFO_RIGHT, Bar::KindJobNumber);
        Bar* bar = f.build();
        // The operator has seen the bar put on the screen.
        f.clock.advance(TouchGate::kSeenMs);
        WindowFinger finger(f.screen());
        QAbstractButton* field = c.field == Field::Rate ? bar->targetValueButton() : bar->rightField();
        ButtonGridWidget* grid = c.field == Field::Rate ? bar->rateChoiceGrid() : bar->kindChoiceGrid();
        const int option = c.field == Field::Rate ? 2 : Bar::KindPressure;
        const QPoint onField = globalCentre(field);
        takePostedEvents();

        // The lambda runs once the first tap has opened the grid, and gives the point where the
        // second touch lands.
        const QPoint onOption = doubleTap(finger, f.clock, onField, c.gapMs, [&] {
            REQUIRE(grid->isVisible());
            return globalCentre(gridOption(grid, option));
        });
        // The second touch fell on an option but chose nothing: the grid stays open, no item
        // changes and nothing is posted.
        CHECK(grid->isVisible());
        CHECK(datastoreGetUint16(DS_APPL_RATE_NUMBER) == 1);
        CHECK(datastoreGetUint16(DS_TARGET_RATE) == 654);
        CHECK(datastoreGetUint16(DS_TOP_INFO_RIGHT) == Bar::KindJobNumber);
        CHECK(takePostedEvents().empty());
        // The option is not left pressed, so a later release cannot complete it.
        CHECK_FALSE(gridOption(grid, option)->isDown());

        // The operator, having seen the choice, takes it.
        f.clock.advance(300);
        finger.tap(onOption);
        pumpEvents();
        CHECK_FALSE(grid->isVisible());
        if (c.field == Field::Rate) {
            CHECK(datastoreGetUint16(DS_APPL_RATE_NUMBER) == 2);
            // Rate 2's 500 becomes the target.
            CHECK(datastoreGetUint16(DS_TARGET_RATE) == 500);
        } else {
            CHECK(datastoreGetUint16(DS_TOP_INFO_RIGHT) == Bar::KindPressure);
        }
    }
}
