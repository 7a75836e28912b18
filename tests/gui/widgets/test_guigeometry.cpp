/*
 * Checks GuiGeometry's static sizes, positions and lengths on the 480 x 272 console panel, maps
 * measured display sizes to a display type and a size of the aspect's ratio, and checks scaling
 * against a 480 x 272 design. The design and display settings are process-wide state, so each test
 * that changes them ends with useConsolePanel to hand type 3 on to whatever runs next.
 */
#include "guigeometry.h"
#include "gui_test.h"

#include <doctest/doctest.h>

#include <QRect>

namespace {

// Type 3 is the 480 x 272 panel, as the first test's screenWidth and screenHeight checks show.
void useConsolePanel()
{
    GuiGeometry::setDesignType(3);
    GuiGeometry::setDisplayType(3);
}

}  // namespace

TEST_CASE("on the console's 480x272 panel every entry has its design value")
{
    useConsolePanel();
    // Design and display are the same panel, so both factors are 1 and every entry keeps its
    // design value.
    CHECK(GuiGeometry::scaleFactorX() == 1.0f);
    CHECK(GuiGeometry::scaleFactorY() == 1.0f);
    CHECK(GuiGeometry::scaleFactor() == 1.0f);
    CHECK(GuiGeometry::scale(50) == 50);
    CHECK(GuiGeometry::screenWidth() == 480);
    CHECK(GuiGeometry::screenHeight() == 272);

    struct SizeCase {
        const char* name;
        QSize value;
        QSize expected;
    };
    const SizeCase sizes[] = {
        {"designScreenSize", GuiGeometry::designScreenSize(), QSize(480, 272)},
        {"popupOffset", GuiGeometry::popupOffset(), QSize(460, 242)},
        {"pageContentSize", GuiGeometry::pageContentSize(), QSize(380, 270)},
        {"fullPageSize", GuiGeometry::fullPageSize(), QSize(470, 262)},
        {"iconSize30", GuiGeometry::iconSize30(), QSize(30, 30)},
        {"keypadButtonSize", GuiGeometry::keypadButtonSize(), QSize(50, 50)},
        {"menuButtonSize", GuiGeometry::menuButtonSize(), QSize(130, 50)},
        {"settingButtonSize", GuiGeometry::settingButtonSize(), QSize(190, 50)},
        {"homeViewButtonSize", GuiGeometry::homeViewButtonSize(), QSize(90, 90)},
        {"homeViewIconSize", GuiGeometry::homeViewIconSize(), QSize(70, 70)},
        {"popupButtonSize", GuiGeometry::popupButtonSize(), QSize(100, 50)},
        {"buttonBarIconSize", GuiGeometry::buttonBarIconSize(), QSize(60, 60)},
        {"iconSize40", GuiGeometry::iconSize40(), QSize(40, 40)},
        {"iconSize50", GuiGeometry::iconSize50(), QSize(50, 50)},
        {"iconSize55", GuiGeometry::iconSize55(), QSize(55, 55)},
        {"iconSize70", GuiGeometry::iconSize70(), QSize(70, 70)},
        {"iconSize90", GuiGeometry::iconSize90(), QSize(90, 90)},
        {"consoleCultureIconSize", GuiGeometry::consoleCultureIconSize(), QSize(50, 50)},
        {"boomViewSize", GuiGeometry::boomViewSize(), QSize(480, 38)},
        {"boomViewStripSize", GuiGeometry::boomViewStripSize(), QSize(480, 7)},
        {"boomSectionSize", GuiGeometry::boomSectionSize(), QSize(53, 30)},
        {"topInfoBarSize", GuiGeometry::topInfoBarSize(), QSize(480, 77)},
        {"topInfoBarFieldSize", GuiGeometry::topInfoBarFieldSize(), QSize(150, 77)},
        {"dropletWidgetSize", GuiGeometry::dropletWidgetSize(), QSize(480, 60)},
        {"sprayTankSize", GuiGeometry::sprayTankSize(), QSize(160, 97)},
        {"nozzleInfoSize", GuiGeometry::nozzleInfoSize(), QSize(128, 97)},
        {"nozzleImageSize", GuiGeometry::nozzleImageSize(), QSize(65, 65)},
        {"workLabelSize", GuiGeometry::workLabelSize(), QSize(64, 32)},
        {"warningButtonSize", GuiGeometry::warningButtonSize(), QSize(80, 48)},
        {"warningIconSize", GuiGeometry::warningIconSize(), QSize(50, 50)},
        {"workToolBarSize", GuiGeometry::workToolBarSize(), QSize(320, 181)},
        {"workToolButtonSize", GuiGeometry::workToolButtonSize(), QSize(80, 80)},
        {"workToolIconSize", GuiGeometry::workToolIconSize(), QSize(70, 70)},
        {"workToolSmallIconSize", GuiGeometry::workToolSmallIconSize(), QSize(35, 35)},
        {"showToolBarButtonSize", GuiGeometry::showToolBarButtonSize(), QSize(70, 60)},
        {"showToolBarIconSize", GuiGeometry::showToolBarIconSize(), QSize(50, 50)},
    };
    for (const SizeCase& c : sizes) {
        // CAPTURE names the entry that fails.
        CAPTURE(c.name);
        CHECK(c.value == c.expected);
    }

    struct PointCase {
        const char* name;
        QPoint value;
        QPoint expected;
    };
    // centeredPosition centres a box on the screen: (480 − 500) / 2 = −10 and (272 − 300) / 2 =
    // −14.
    const PointCase points[] = {
        {"boomViewPos", GuiGeometry::boomViewPos(), QPoint(0, 234)},
        {"topInfoBarPos", GuiGeometry::topInfoBarPos(), QPoint(0, 0)},
        {"dropletWidgetPos", GuiGeometry::dropletWidgetPos(), QPoint(0, 169)},
        {"sprayTankPos", GuiGeometry::sprayTankPos(), QPoint(160, 77)},
        {"nozzleInfoPos", GuiGeometry::nozzleInfoPos(), QPoint(0, 77)},
        {"workLabelPos", GuiGeometry::workLabelPos(), QPoint(96, 120)},
        {"warningButtonPos", GuiGeometry::warningButtonPos(), QPoint(320, 112)},
        {"workToolBarPos", GuiGeometry::workToolBarPos(), QPoint(161, 45)},
        {"showToolBarButtonPos", GuiGeometry::showToolBarButtonPos(), QPoint(413, 106)},
        {"centeredPosition(500, 300)", GuiGeometry::centeredPosition(500, 300), QPoint(-10, -14)},
    };
    for (const PointCase& c : points) {
        CAPTURE(c.name);
        CHECK(c.value == c.expected);
    }

    struct LengthCase {
        const char* name;
        int value;
        int expected;
    };
    const LengthCase lengths[] = {
        {"length50", GuiGeometry::length50(), 50},
        {"screenshotButtonMargin", GuiGeometry::screenshotButtonMargin(), 3},
        {"homeViewMargin", GuiGeometry::homeViewMargin(), 40},
        {"buttonGridMargin", GuiGeometry::buttonGridMargin(), 40},
        {"keypadSpacing", GuiGeometry::keypadSpacing(), 2},
        {"spacing1", GuiGeometry::spacing1(), 1},
        {"spacing2", GuiGeometry::spacing2(), 2},
        {"buttonGridPageSize", GuiGeometry::buttonGridPageSize(), 8},
    };
    for (const LengthCase& c : lengths) {
        CAPTURE(c.name);
        CHECK(c.value == c.expected);
    }
    CHECK(GuiGeometry::standardMargins() == QMargins(2, 2, 2, 2));
    CHECK(GuiGeometry::keypadMargins() == QMargins(4, 4, 4, 4));
}

TEST_CASE("a measured display size becomes a table type or a custom size of the aspect's ratio")
{
    struct Case {
        int width, height, aspect;
        int type, resultWidth, resultHeight;
    };
    // 480 x 272 with aspect 4 matches table type 3, and 800 x 600 with aspect 1 gives type 5.
    // Anything else becomes type 6, cut to the ratio: 320 × 9 / 16 = 180, and 400 × 16 / 9 =
    // 711.1, which comes out as 711. With ratio 1.0, 500 x 400 keeps the shorter side, giving 400
    // x 400.
    const Case cases[] = {
        {480, 272, 4, 3, 480, 272},   {800, 600, 1, 5, 800, 600},
        {320, 240, 4, 6, 320, 180},    // a table size with another aspect is cut, not type 0
        {1024, 600, 4, 6, 1024, 576},  // height cut to 16:9
        {800, 400, 4, 6, 711, 400},    // width cut
        {1280, 720, 4, 6, 1280, 720},  // already 16:9
        {500, 500, 0, 6, 500, 500},    // ratio 1.0
        {500, 400, 9, 6, 400, 400},    // an unknown code counts as 1.0
    };
    for (const Case& c : cases) {
        CAPTURE(c.width);
        CAPTURE(c.height);
        CAPTURE(c.aspect);
        // The design is reset on every case so each display is measured against the same 480 x 272
        // design.
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplaySize(c.width, c.height, c.aspect);
        CHECK(GuiGeometry::displayType() == c.type);
        CHECK(GuiGeometry::displayWidth() == c.resultWidth);
        CHECK(GuiGeometry::displayHeight() == c.resultHeight);
    }
    // Restores type 3 for later tests.
    useConsolePanel();
}

TEST_CASE("entries scale with the display against a 480x272 design")
{
    GuiGeometry::setDesignType(3);
    // The display is cut to 1024 x 576, as in the cases above.
    GuiGeometry::setDisplaySize(1024, 600, 4);
    // 1024 / 480 = 2.1333 and 576 / 272 = 2.1176.
    CHECK(GuiGeometry::scaleFactorX() == doctest::Approx(2.1333334).epsilon(1e-6));
    CHECK(GuiGeometry::scaleFactorY() == doctest::Approx(2.1176472).epsilon(1e-6));
    // The single factor is the smaller one, Y.
    CHECK(GuiGeometry::scaleFactor() == GuiGeometry::scaleFactorY());
    // 50 × 2.1176 = 105.9, which comes out as 106.
    CHECK(GuiGeometry::scale(50) == 106);
    // Width scales by X and height by Y: 190 × 2.1333 = 405.3 gives 405, and 50 gives 106.
    CHECK(GuiGeometry::scaledSize(190, 50) == QSize(405, 106));
    CHECK(GuiGeometry::popupOffset() == QSize(1024 - 42, 576 - 64));
    // (1024 − 24) / 2 = 500 and (576 − 76) / 2 = 250.
    CHECK(GuiGeometry::centeredPosition(24, 76) == QPoint(500, 250));

    SUBCASE("an unknown type changes neither display")
    {
        // Type 9 is unknown: the display stays 1024 wide, and design type −1 leaves the scale as
        // it was.
        GuiGeometry::setDisplayType(9);
        CHECK(GuiGeometry::displayWidth() == 1024);
        GuiGeometry::setDesignType(-1);
        CHECK(GuiGeometry::scale(50) == 106);
    }
    // Restores type 3 for later tests.
    useConsolePanel();
}
