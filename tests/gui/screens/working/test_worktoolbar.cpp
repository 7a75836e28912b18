// The working tool bar: the two roles of the arrows by regulation mode, the
// mode toggle on DS_MANUAL_PRESSURE_BITS, the rate step read on show, the
// home button following the spraying state, its buttons made at its first
// opening and their texts following the language, its window given back
// when it closes.
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "test_translator.h"
#include "window_check.h"
#include "worktoolbarwidget.h"

#include <doctest/doctest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// Fixture for a tool bar opened in a given regulation mode. It writes the rate step and the
// regulation items before `open()`, so the first show reads them. The member spies are built after
// `bar`, in declaration order, so they watch a bar that already exists before the constructor body
// opens it.
struct ToolBar : ScreenFixture {
    explicit ToolBar(bool manual, uint32_t step = 5)
    {
        // The rate step is taken when the bar is shown, so it must be stored before `open()`; a
        // later change waits for the next show.
        setItem(DS_APPL_RATE_STEP, step);
        // Bit 0 of these bits is the manual flag; in manual mode the arrows drive the pressure
        // instead of the boost.
        setItem(DS_MANUAL_PRESSURE_BITS, manual ? 1 : 0);
        // The core keeps this the inverse of bit 0; no core runs here.
        setItem(DS_AUTOMATIC_REGULATION, manual ? 0 : 1);
        // The size is set before `open()`, because the place computed there uses the bar's width
        // and height.
        bar.resize(GuiGeometry::workToolBarSize());
        open();
        // Events posted while the fixture was set up are dropped, so each test counts only what
        // its own taps post.
        takePostedEvents();
    }
    // As the working screen opens it: at its place, in global coordinates,
    // vertically centred; the screen puts the right border one pixel past the
    // edge, which the screenshot check counts as outside, so it stays on it.
    void open()
    {
        // x is the display width less the bar width, so the bar's right side meets the display
        // edge. y splits the spare height evenly: for a bar 80 px shorter than the display, y is
        // 40.
        const QPoint place(GuiGeometry::displayWidth() - bar.width(),
                           (GuiGeometry::displayHeight() - bar.height()) / 2);
        // The bar is a window of its own, so its position is given in global coordinates, mapped
        // from the screen widget.
        bar.move(screen()->mapToGlobal(place));
        bar.show();
        // Lets the show and its first paint be handled before any check looks at the bar.
        pumpEvents();
    }
    // Finds a button by its object name. `REQUIRE` ends the test at once if the name is absent,
    // instead of letting a null pointer be used.
    KestromPushButton* button(const char* name) const
    {
        auto* found = bar.findChild<KestromPushButton*>(QString::fromLatin1(name));
        REQUIRE(found != nullptr);
        return found;
    }

    WorkToolBarWidget bar;
    // Each spy records every emission with its arguments: `at(0).at(0)` is the first argument of
    // the first emission.
    QSignalSpy incBoost{&bar, &WorkToolBarWidget::IncBoostPct};
    QSignalSpy decBoost{&bar, &WorkToolBarWidget::DecBoostPct};
    QSignalSpy incPressure{&bar, &WorkToolBarWidget::IncLiqPressure};
    QSignalSpy decPressure{&bar, &WorkToolBarWidget::DecLiqPressure};
    QSignalSpy stop{&bar, &WorkToolBarWidget::StopLiqPressureChange};
};

}  // namespace

TEST_CASE("tool bar in automatic regulation: the arrows step the boost by the rate step on release")
{
    ToolBar f(false, 5);
    CHECK(f.bar.isWindow());
    CHECK(f.bar.isModal());
    CHECK(f.bar.windowFlags().testFlag(Qt::FramelessWindowHint));
    CHECK(f.button("m_btnUp")->text() == "5%");
    CHECK(f.button("m_btnDown")->text() == "5%");
    CHECK(f.button("m_btnAutoMan")->text() == "Man\nReg");
    CHECK(f.button("m_btnZeroBoost")->isVisible());
    CHECK(f.button("m_btnZeroBoost")->text() == "0%");
    CHECK_SCREEN(f.screen(), "toolbar_automatic");

    // In automatic mode a press alone emits nothing; the boost step goes out on release.
    touchPress(f.button("m_btnUp"));
    CHECK(f.incBoost.count() == 0);
    touchRelease(f.button("m_btnUp"));
    REQUIRE(f.incBoost.count() == 1);
    // The signal carries the rate step, 5, as its argument.
    CHECK(f.incBoost.at(0).at(0).toInt() == 5);
    tapButton(f.button("m_btnDown"));
    REQUIRE(f.decBoost.count() == 1);
    CHECK(f.decBoost.at(0).at(0).toInt() == 5);
    // In automatic regulation neither arrow touches the pressure signals.
    CHECK(f.incPressure.count() + f.decPressure.count() + f.stop.count() == 0);

    // Created here, these spies count only the taps below.
    QSignalSpy zero(&f.bar, &WorkToolBarWidget::ZeroBoostPct);
    QSignalSpy home(&f.bar, &WorkToolBarWidget::ShowHomeView);
    QSignalSpy close(&f.bar, &WorkToolBarWidget::CloseWorkToolBarView);
    tapButton(f.button("m_btnZeroBoost"));
    tapButton(f.button("m_btnHome"));
    tapButton(f.button("m_btnClose"));
    CHECK(zero.count() == 1);
    CHECK(home.count() == 1);
    CHECK(close.count() == 1);
    // None of the three keys posts a datastore event; each acts only by its signal.
    CHECK(takePostedEvents().empty());
}

TEST_CASE("tool bar: a changed rate step shows at the next show, not before")
{
    ToolBar f(false, 5);
    // The new step is written after the bar is open.
    f.setItem(DS_APPL_RATE_STEP, 12);
    // Three 100 ms ticks pass without the arrow texts changing: only a show reads the step again.
    f.tick100ms(3);
    CHECK(f.button("m_btnUp")->text() == "5%");
    f.bar.hide();
    // Hiding and opening again runs the show path, which reads 12.
    f.open();
    CHECK(f.bar.rateStep() == 12);
    CHECK(f.button("m_btnUp")->text() == "12%");
    CHECK(f.button("m_btnDown")->text() == "12%");
    // A tap is press plus release, so the boost step goes out with the new value.
    tapButton(f.button("m_btnUp"));
    REQUIRE(f.incBoost.count() == 1);
    CHECK(f.incBoost.at(0).at(0).toInt() == 12);
}

TEST_CASE("tool bar closed by its own key or home: its window is given back, and it opens again as it was")
{
    ToolBar f(false, 5);
    // The working screen hides the bar for either key.
    QObject::connect(&f.bar, &WorkToolBarWidget::CloseWorkToolBarView, &f.bar, &QWidget::hide);
    QObject::connect(&f.bar, &WorkToolBarWidget::ShowHomeView, &f.bar, &QWidget::hide);
    // The first place and picture are kept to compare with each reopening.
    const QRect place = f.bar.geometry();
    const QImage opened = screencheck::composite(f.screen(), screencheck::windowsOver(f.screen()));
    for (const char* key : {"m_btnClose", "m_btnHome"}) {
        CAPTURE(key);
        // Before each close, the window's backing store must exist and match the bar's size.
        REQUIRE(f.bar.backingStore() != nullptr);
        CHECK(f.bar.backingStore()->size() == f.bar.size());
        tapButton(f.button(key));
        REQUIRE_FALSE(f.bar.isVisible());
        // The helper's checks apply to the closed bar, for each of the two keys in turn.
        checkWindowGivenBack(&f.bar);

        // Shown directly rather than through `open()`, so the place check proves the bar kept its
        // own geometry.
        f.bar.show();
        pumpEvents();
        REQUIRE(f.bar.backingStore() != nullptr);
        CHECK(f.bar.backingStore()->size() == f.bar.size());
        CHECK(f.bar.geometry() == place);
        // The reopened screen must match the first opening pixel for pixel.
        CHECK(screencheck::composite(f.screen(), screencheck::windowsOver(f.screen())) == opened);
    }
}

TEST_CASE("tool bar in manual regulation: an arrow held drives the pressure until it is let go or slid off")
{
    ToolBar f(true);
    // The zero-boost key is hidden in manual mode, and the arrows show an icon without text.
    CHECK_FALSE(f.button("m_btnZeroBoost")->isVisible());
    CHECK(f.button("m_btnUp")->text().isEmpty());
    CHECK(f.button("m_btnDown")->text().isEmpty());
    CHECK_FALSE(f.button("m_btnUp")->icon().isNull());
    CHECK(f.button("m_btnAutoMan")->text() == "Auto\nReg");
    CHECK_SCREEN(f.screen(), "toolbar_manual");

    KestromPushButton* down = f.button("m_btnDown");
    // In manual mode the press itself starts the pressure change, before any release.
    touchPress(down);
    CHECK(f.decPressure.count() == 1);
    CHECK(f.stop.count() == 0);
    // Letting go sends the stop.
    touchRelease(down);
    CHECK(f.stop.count() == 1);

    KestromPushButton* up = f.button("m_btnUp");
    touchPress(up);
    CHECK(f.incPressure.count() == 1);
    touchRelease(up);
    CHECK(f.stop.count() == 2);

    // The finger slides 60 px below the down arrow, beyond its 50 px margin.
    touchPress(down);
    CHECK(f.decPressure.count() == 2);
    // Sliding past the margin counts as letting go, so the stop is sent while the finger is still
    // down.
    touchMove(down, QPoint(down->width() / 2, down->height() + 60));
    CHECK(f.stop.count() == 3);
    // The release that follows sends no second stop; the count stays at 3.
    touchRelease(down, QPoint(down->width() / 2, down->height() + 60));
    CHECK(f.stop.count() == 3);

    // Manual mode never emits the boost signals in this test.
    CHECK(f.incBoost.count() + f.decBoost.count() == 0);
}

TEST_CASE("tool bar in automatic regulation: a slide off an arrow sends no pressure stop")
{
    ToolBar f(false);
    KestromPushButton* down = f.button("m_btnDown");
    // Automatic mode acts only on a release over the arrow, so a release outside it emits nothing
    // at all.
    touchPress(down);
    touchMove(down, QPoint(down->width() / 2, down->height() + 60));
    touchRelease(down, QPoint(down->width() / 2, down->height() + 60));
    CHECK(f.stop.count() == 0);
    CHECK(f.decBoost.count() == 0);
    CHECK(f.decPressure.count() == 0);
}

TEST_CASE("tool bar mode toggle: bit 0 of the regulation bits, the boost reset and the signal")
{
    // Each row gives the bits before the tap and after it, the mode reached, whether a boost reset
    // is posted, and the key text that follows.
    const struct {
        uint32_t before;
        uint32_t after;
        bool manual;
        bool boostReset;
        const char* text;
    } cases[] = {
        {0x0, 0x1, true, true, "Auto\nReg"},
        {0x6, 0x7, true, true, "Auto\nReg"},
        {0x1, 0x0, false, false, "Man\nReg"},
        {0x7, 0x6, false, false, "Man\nReg"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.before);
        // The fixture is built in the mode of bit 0; the full bit pattern is written next, so the
        // other bits can be checked too.
        ToolBar f((c.before & 1) != 0);
        f.setItem(DS_MANUAL_PRESSURE_BITS, c.before);
        // Drops what the `setItem` above posted, so only the toggle's own events are looked at.
        takePostedEvents();
        QSignalSpy changed(&f.bar, &WorkToolBarWidget::AutoManRegStateChanged);
        tapButton(f.button("m_btnAutoMan"));
        // Only bit 0 flips: 0x6 becomes 0x7 and 0x7 becomes 0x6, and the other bits are kept.
        CHECK(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) == c.after);
        const std::vector<PostedEvent> posted = takePostedEvents();
        // A boost set to 100 is posted only on the way into manual regulation.
        if (c.boostReset)
            CHECK(hasEvent(posted, EV_SET_BOOST, 100));
        else
            CHECK_FALSE(hasEvent(posted, EV_SET_BOOST, 100));
        REQUIRE(changed.count() == 1);
        CHECK(changed.at(0).at(0).toBool() == c.manual);
        CHECK(f.button("m_btnAutoMan")->text() == c.text);
        // The zero-boost key is shown exactly when the bar is left in automatic mode.
        CHECK(f.button("m_btnZeroBoost")->isVisible() == !c.manual);
    }
}

TEST_CASE("tool bar home button: disabled while spraying, caught up within 100 ms also after a change while hidden")
{
    ToolBar f(false);
    KestromPushButton* home = f.button("m_btnHome");
    // The refresh compares with the state it saw last; start from "not spraying".
    f.setItem(DS_SPRAYING_ACTIVE, 0);
    f.tick100ms();
    CHECK(home->isEnabled());

    // One 100 ms tick is enough for the home button to follow the datastore.
    f.setItem(DS_SPRAYING_ACTIVE, 1);
    f.tick100ms();
    CHECK_FALSE(home->isEnabled());
    CHECK(f.bar.spraying());
    f.setItem(DS_SPRAYING_ACTIVE, 0);
    f.tick100ms();
    CHECK(home->isEnabled());

    // Spraying starts and stops again while the tool bar is hidden.
    f.bar.hide();
    f.setItem(DS_SPRAYING_ACTIVE, 1);
    f.tick100ms();
    f.open();
    f.tick100ms();
    CHECK_FALSE(home->isEnabled());
    f.bar.hide();
    f.setItem(DS_SPRAYING_ACTIVE, 0);
    // Several ticks pass while hidden; the button state is checked only once the bar is open
    // again.
    f.tick100ms(3);
    f.open();
    f.tick100ms();
    CHECK(home->isEnabled());

    // The working screen's report acts at once.
    f.bar.handleWorkStatusChanged(true);
    CHECK_FALSE(home->isEnabled());
    f.bar.handleWorkStatusChanged(false);
    CHECK(home->isEnabled());
}

TEST_CASE("tool bar never opened: the spraying state reaches it without making its buttons; the opening shows it")
{
    // A bare fixture is used, so the bar is never opened before the checks below.
    ScreenFixture f;
    f.setItem(DS_APPL_RATE_STEP, 5);
    WorkToolBarWidget bar;
    bar.resize(GuiGeometry::workToolBarSize());
    f.setItem(DS_SPRAYING_ACTIVE, 1);
    bar.handleWorkStatusChanged(true);
    // Neither the status report nor an update makes any child widget while the bar has not yet
    // been shown.
    bar.callUpdate();
    CHECK(ownWidgets(&bar) == 0);

    // The first show makes the buttons and applies the spraying state and rate step reported
    // before.
    bar.show();
    pumpEvents();
    auto* home = bar.findChild<KestromPushButton*>(QStringLiteral("m_btnHome"));
    REQUIRE(home != nullptr);
    CHECK_FALSE(home->isEnabled());
    CHECK(bar.findChild<KestromPushButton*>(QStringLiteral("m_btnUp"))->text() == "5%");
}

TEST_CASE("tool bar: a language change gives its keys the texts of the new language")
{
    ToolBar f(false, 5);
    // The table gives new texts for two source strings in the bar's translation context.
    TableTranslator words("WorkToolBarWidget", {{"0%", "0 %"}, {"Man\nReg", "Hand\nReg"}});
    QCoreApplication::installTranslator(&words);
    // Lets the language change event reach the bar, which then sets its texts again.
    pumpEvents();
    CHECK(f.button("m_btnZeroBoost")->text() == "0 %");
    CHECK(f.button("m_btnAutoMan")->text() == "Hand\nReg");
    // Removing the translator brings the source texts back.
    QCoreApplication::removeTranslator(&words);
    pumpEvents();
    CHECK(f.button("m_btnZeroBoost")->text() == "0%");
    CHECK(f.button("m_btnAutoMan")->text() == "Man\nReg");
}
