// The two-line button: its two fonts follow the style sheet's "fontsize"
// steps, the lines stay one centred block, and touches work as on any themed button.
#include "datastore.h"
#include "dscatalogue.h"
#include "kestrompushbutton.h"
#include "screen_fixture.h"
#include "test_wait.h"
#include "twostringpushbutton.h"

#include <doctest/doctest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>
#include <QSignalSpy>

#include <functional>

namespace {

// Returns the pixel size the font actually resolves to, not the size that was asked for. The
// checks compare this against each style-sheet step.
int pixels(const QFont& font)
{
    return QFontInfo(font).pixelSize();
}

// The parentless buttons that exist now: a button's font carriers are among them.
QSet<KestromPushButton*> parentlessButtons()
{
    // Collects every live widget that is a KestromPushButton with no parent widget. A set
    // difference before and after building a button leaves only the carriers that button made.
    QSet<KestromPushButton*> found;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* button = qobject_cast<KestromPushButton*>(widget))
            if (button->parentWidget() == nullptr)
                found.insert(button);
    return found;
}

}  // namespace

TEST_CASE("font steps: the style sheet's fonts, one line at a time, and no re-polish for the same step")
{
    ScreenFixture f;
    const QSet<KestromPushButton*> before = parentlessButtons();
    auto* button = new TwoStringPushButton(7, "xlarge", "medium", f.page());
    const QSet<KestromPushButton*> carriers = parentlessButtons() - before;
    // One carrier per line, so exactly two.
    REQUIRE(carriers.size() == 2);
    KestromPushButton* firstCarrier = nullptr;
    // The first line's carrier is the one whose "fontsize" property holds the first step passed to
    // the constructor, "xlarge".
    for (KestromPushButton* carrier : carriers)
        if (carrier->property("fontsize").toString() == "xlarge")
            firstCarrier = carrier;
    REQUIRE(firstCarrier != nullptr);
    // Under the style sheet in use, "xlarge" resolves to 51 pixels and "medium" to 22.
    CHECK(pixels(button->firstFont()) == 51);
    CHECK(pixels(button->secondFont()) == 22);

    // A font the style sheet would replace on a re-polish stays with the same step.
    QFont marked = firstCarrier->font();
    // The carrier's font is set to 40 pixels. A re-polish would bring back the 51 of "xlarge", so
    // reading 40 after setFirstText with the same step shows that no re-polish happened.
    marked.setPixelSize(40);
    firstCarrier->setFont(marked);
    button->setFirstText("123", "xlarge");
    CHECK(pixels(button->firstFont()) == 40);
    CHECK(button->firstStep() == "xlarge");

    // A new step is polished again: the first line drops to 42 pixels, and the second line keeps
    // its 22.
    button->setFirstText("1234", "xlarge-1");
    CHECK(button->firstStep() == "xlarge-1");
    CHECK(pixels(button->firstFont()) == 42);
    CHECK(pixels(button->secondFont()) == 22);
    // Changing the second step to "small" gives 13 pixels and leaves the first line and its text
    // alone.
    button->setSecondText("l/ha", "small");
    CHECK(pixels(button->secondFont()) == 13);
    CHECK(pixels(button->firstFont()) == 42);
    CHECK(button->firstText() == "1234");
    CHECK(button->secondText() == "l/ha");

    // The constructors without steps take "large" and "medium".
    TwoStringPushButton plain(nullptr);
    TwoStringPushButton withId(3, nullptr);
    CHECK(plain.firstStep() == "large");
    CHECK(withId.secondStep() == "medium");
    // The id passed to the constructor is kept.
    CHECK(withId.id() == 3);
}

TEST_CASE("the two lines form one block centred in the button whatever the steps")
{
    ScreenFixture f;
    auto* button = new TwoStringPushButton(1, "xlarge", "medium", f.page());
    // The button is 150 by 77 pixels, so the room inside the 2-pixel frame spans x 2..147 and y
    // 2..74.
    f.place(button, QPoint(0, 0), QSize(150, 77));
    button->setFirstText("98", "xlarge");
    button->setSecondText("km/h");
    const struct {
        const char* step;
        int firstPixels;
    } cases[] = {{"xlarge", 51}, {"xlarge-1", 42}, {"xlarge-2", 35}, {"large", 30}};
    // The room inside the 2-pixel frame.
    const QRect room(2, 2, 146, 73);
    for (const auto& c : cases) {
        CAPTURE(c.step);
        button->setFirstText("98", c.step);
        REQUIRE(pixels(button->firstFont()) == c.firstPixels);
        const QRect first = button->firstTextRect();
        const QRect second = button->secondTextRect();
        const QFontMetrics firstMetrics(button->firstFont());
        const QFontMetrics secondMetrics(button->secondFont());
        // The value's box ends on its baseline, the unit's holds its descenders; one block.
        CHECK(first.height() == firstMetrics.ascent());
        CHECK(second.height() == secondMetrics.height());
        CHECK(first.bottom() + 1 == second.top());
        CHECK(second.bottom() <= room.bottom());
        const int above = first.top() - room.top();
        const int below = room.bottom() - second.bottom();
        // The space above and below the block differs by at most a pixel. For example, a 70-pixel
        // block in the 73-pixel room leaves 3, split 1 and 2. A block taller than the room is
        // instead pinned to the bottom, with below at 0.
        CHECK((qAbs(above - below) <= 1 || below == 0));
        CHECK(first.left() == room.left());
        CHECK(first.width() == room.width());
        // The glyphs as drawn: inside the room, the value above the unit.
        const QRect value = firstMetrics.tightBoundingRect("98").translated(0, first.top() + firstMetrics.ascent());
        const QRect unit = secondMetrics.tightBoundingRect("km/h").translated(0, second.top() + secondMetrics.ascent());
        CHECK(value.top() >= room.top());
        CHECK(value.bottom() < unit.top());
        CHECK(unit.bottom() <= room.bottom());
    }
    // Pressed, the block moves with the contents.
    const QRect released = button->firstTextRect();
    button->setDown(true);
    // While down, the whole block moves 4 pixels right and 2 down.
    CHECK(button->firstTextRect().topLeft() == released.topLeft() + QPoint(4, 2));
    button->setDown(false);
}

TEST_CASE("press, cancel and takeAction as on the themed push button, key click included")
{
    ScreenFixture f;
    // The key beep is switched on, so every touch is expected to start the buzzer.
    f.setItem(DS_KEY_BEEP, 1);
    auto* twoLine = new TwoStringPushButton(5, f.page());
    auto* themed = new KestromPushButton(5, f.page());
    f.place(twoLine, QPoint(10, 10), QSize(90, 90));
    f.place(themed, QPoint(200, 10), QSize(90, 90));
    // The buzzer task writes the levels later: the starts are counted as they come.
    int starts = 0;
    // Polls takeBuzzerStarts and adds to the running count until it reaches expected or waitFor's
    // 2000 limit ends. It returns the total, so an extra start shows up as a higher count.
    const auto waitForStarts = [&starts](int expected) {
        waitFor(
            [&] {
                starts += takeBuzzerStarts();
                return starts >= expected;
            },
            2000);
        return starts;
    };
    // The two-line button and a plain themed button with the same id go through the same sequence
    // and must give the same results.
    for (KestromPushButton* button : {static_cast<KestromPushButton*>(twoLine), themed}) {
        CAPTURE(button->metaObject()->className());
        // The count is reset, so each button's starts are counted on their own.
        starts = 0;
        QSignalSpy actions(button, &KestromPushButton::takeAction);
        QSignalSpy cancels(button, &CIdPushButton::Cancelled);
        tap(button);
        REQUIRE(actions.count() == 1);
        // The action carries the id 5 given at construction.
        CHECK(actions.at(0).at(0).toInt() == 5);
        CHECK(waitForStarts(1) == 1);
        // A finger sliding far off the button cancels it; the release does nothing.
        touchPress(button);
        // (300, 200) lies far outside the 90 by 90 button.
        touchMove(button, QPoint(300, 200));
        touchRelease(button, QPoint(300, 200));
        CHECK(cancels.count() == 1);
        CHECK(actions.count() == 1);
        // The cancelled touch still adds one buzzer start, making two for this button.
        CHECK(waitForStarts(2) == 2);
    }
}

TEST_CASE("with both texts empty the button paints as a plain themed button")
{
    ScreenFixture f;
    auto* twoLine = new TwoStringPushButton(f.page());
    auto* themed = new KestromPushButton(f.page());
    f.place(twoLine, QPoint(10, 10), QSize(90, 60));
    f.place(themed, QPoint(200, 10), QSize(90, 60));
    // With both texts empty, the two-line button's picture equals that of a themed button of the
    // same size. One character is enough to make the pictures differ.
    CHECK(twoLine->grab().toImage() == themed->grab().toImage());
    twoLine->setFirstText("5");
    CHECK(twoLine->grab().toImage() != themed->grab().toImage());
}

TEST_CASE("a text or step set again unchanged repaints nothing; a changed one repaints")
{
    using Setter = std::function<void(TwoStringPushButton*)>;
    struct Case {
        const char* what;
        Setter set;
        bool repaint;
    };
    const Case cases[] = {
        {"same first text", [](TwoStringPushButton* b) { b->setFirstText("12.5"); }, false},
        {"same second text", [](TwoStringPushButton* b) { b->setSecondText("l/ha"); }, false},
        {"same first text and step", [](TwoStringPushButton* b) { b->setFirstText("12.5", "large"); }, false},
        {"same second text and step", [](TwoStringPushButton* b) { b->setSecondText("l/ha", "small"); }, false},
        {"new first text", [](TwoStringPushButton* b) { b->setFirstText("12.6"); }, true},
        {"new second text", [](TwoStringPushButton* b) { b->setSecondText("l/min"); }, true},
        {"new first step", [](TwoStringPushButton* b) { b->setFirstText("12.5", "medium"); }, true},
        {"new second step", [](TwoStringPushButton* b) { b->setSecondText("l/ha", "medium"); }, true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        ScreenFixture f;
        // Each case gets its own screen and a button with the steps "large" and "small". The same
        // texts are then set, so a setter repeating them changes nothing.
        auto* button = new TwoStringPushButton("large", "small", f.page());
        f.place(button, QPoint(10, 10), QSize(120, 70));
        button->setFirstText("12.5");
        button->setSecondText("l/ha");
        PaintCounter paints(button);
        // This drops the paints from placing the button and setting the texts, so only the
        // setter's paints are counted.
        paints.take();
        c.set(button);
        // Any paint at all counts as a repaint. A new step with the same text must repaint, and
        // the same text with the same step must not.
        CHECK((paints.take() > 0) == c.repaint);
    }
}
