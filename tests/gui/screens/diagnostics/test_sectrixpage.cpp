// The Sectrix link test page with the core in the process and the Sectrix
// controller played on the stand-in board's CAN bus: connection, mode and
// section inputs as the link keeps them, the link's loss within a refresh, the
// bar without next, and the page's screens. The unit keeps real time on the
// bus; the link's supervision runs on the manual clock.
#include "can_settle.h"
#include "configdiagnosticstestabsc.h"
#include "diagnostics_drive.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "sectrix.h"
#include "standin_can.h"
#include "standin_sectrix.h"
#include "test_wait.h"
#include "timer_settle.h"

#include <QSignalSpy>

#include <cstring>

using namespace ToolsViewWidgets;

namespace {

// The unit's status report with every section allowed, as it sends it.
struct can_frame unitReport()
{
    struct can_frame frame;
    std::memset(&frame, 0, sizeof frame);
    frame.can_id = SECTRIX_ID_UNIT | CAN_EFF_FLAG;
    frame.can_dlc = CAN_MAX_DLEN;
    std::memset(frame.data, 0xFF, sizeof frame.data);
    frame.data[0] = 0;
    return frame;
}

bool linkUp()
{
    return sectrixLinkIsLost() != 0;  // the getter's name has the inverted sense
}

StandinSectrix& unit()
{
    static StandinSectrix instance(sysrootDir());
    static const bool started = instance.start();
    REQUIRE(started);
    return instance;
}

}  // namespace

TEST_CASE("Sectrix page: connection, mode and section inputs of the unit on the bus, then its loss")
{
    BoardFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    auto* page = new ConfigDiagnosticsTestAbsc;
    QStackedWidget* stack = f.placeStack({page});
    REQUIRE(unit().command("sectrix manual") == "sectrix manual");
    REQUIRE(unit().command("sectrix allow 5") == "sectrix status word 0005");
    REQUIRE(waitFor(linkUp, 5000));
    REQUIRE(waitFor([] { return sectrixGetStatusWord() == 5; }, 3000));

    showIndex(stack, 1);
    CHECK(pageMode() == 1);
    CHECK(pathwayText(page) == "...Settings->Diagnostics->Test Sectrix");
    f.tick100ms();
    CHECK(buttonText(page, "m_connectionValue") == "Yes");
    CHECK(buttonText(page, "m_modeValue") == "Manual");
    CHECK(buttonText(page, "m_sectionInputValue") == "101000000");

    REQUIRE(unit().command("sectrix auto") == "sectrix automatic");
    REQUIRE(waitFor([] { return sectrixIsActive() == 1; }, 3000));
    f.tick100ms();
    CHECK(buttonText(page, "m_modeValue") == "Automatic");
    CHECK_SCREEN(f.screen(), "test_sectrix_link_up");

    // More sections than the status word holds: those past the 32nd read 0.
    REQUIRE(unit().command("sectrix allow ffff") == "sectrix status word FFFF");
    REQUIRE(waitFor([] { return sectrixGetStatusWord() == 0xFFFF; }, 3000));
    f.setItem(DS_NUMBER_OF_SECTIONS, 40);
    f.tick100ms();
    CHECK(buttonText(page, "m_sectionInputValue") ==
          QString(16, '1') + "\n" + QString(16, '0') + "\n" + QString(8, '0'));
    CHECK_SCREEN(f.screen(), "test_sectrix_forty_sections");
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);

    // Silenced, the unit is lost once the link's supervision runs out; the
    // next refresh shows it.
    // The unit's last report is played again at this moment of the clock, and
    // the link has handled it and every frame before it once the bus settles.
    REQUIRE(unit().command("sectrix off") == "sectrix off");
    REQUIRE(canSendAndSettle(standinCanDir(sysrootDir(), StandinSectrix::kInterface), {unitReport()}));
    f.clock.advance(4800);  // with the refresh beat: 4900 ms of silence
    // Nothing is due yet: an early loss would show once the timer thread fired
    // what is due and the link task handled it.
    REQUIRE(settleTimersAndTask("sectrix-link"));
    f.tick100ms();
    CHECK(buttonText(page, "m_connectionValue") == "Yes");
    f.clock.advance(200);
    REQUIRE(waitFor([] { return !linkUp(); }, 2000));
    f.tick100ms();
    CHECK(buttonText(page, "m_connectionValue") == "No");
    // The other rows keep the link's last values.
    CHECK(buttonText(page, "m_modeValue") == "Automatic");
    CHECK(buttonText(page, "m_sectionInputValue") == "111111111");
    CHECK_SCREEN(f.screen(), "test_sectrix_link_lost");

    REQUIRE(unit().command("sectrix on") == "sectrix on");
    REQUIRE(waitFor(linkUp, 3000));
    f.tick100ms();
    CHECK(buttonText(page, "m_connectionValue") == "Yes");
    REQUIRE(unit().command("sectrix manual") == "sectrix manual");

    showIndex(stack, 0);
    CHECK(pageMode() == 4);
}

TEST_CASE("Sectrix page: every bar id but home goes back; help texts")
{
    BoardFixture f;
    auto* page = new ConfigDiagnosticsTestAbsc;
    QStackedWidget* stack = f.placeStack({page});
    showIndex(stack, 1);
    QSignalSpy back(page, SIGNAL(goBack()));
    QSignalSpy home(page, SIGNAL(ShowHomeView(int)));
    tapButtonBar(page, ToolsViewButtonBar::Back);
    page->handleButtonBarPressed(ToolsViewButtonBar::Next);
    page->handleButtonBarPressed(7);
    CHECK(back.count() == 3);
    CHECK(home.count() == 0);
    tapButtonBar(page, ToolsViewButtonBar::Home);
    REQUIRE(home.count() == 1);
    CHECK(home.at(0).at(0).toInt() == 2);
    CHECK(back.count() == 3);

    struct Case {
        int row;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {0, "Connection",
         "Tests if the Sectrix unit is connected through the CAN bus. When the connection status is \"No\", check "
         "if unit is powered on and cables are properly connected."},
        {1, "Mode",
         "Tests if the Sectrix unit is in Automatic or Manual mode. Mode can be changed on the Sectrix unit."},
        {2, "Section Input", "Tests if the Sectrix section input is on or off.\n1 = Section On\n0 = Section Off"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.row);
        KestromPushButton* label = labelButton(page, c.row);
        REQUIRE(label != nullptr);
        CHECK(label->text() == c.title);
        checkRowHelp(page, c.row, c.title, c.text);
    }
}
