// A grid option's picture lies on the button's face without a background of
// its own in every colour scheme: the face's foot shows through the picture's
// transparent parts, as it does behind an icon.
#include "colourschemes.h"
#include "face_check.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "pictureoption.h"

#include <doctest/doctest.h>

#include <QPainter>

using ToolsViewWidgets::PictureOption;

TEST_CASE("picture option: the face shows through the picture in each of the six schemes")
{
    guiApplication();
    GuiGeometry::setDesignType(3);
    GuiGeometry::setDisplayType(3);
    ColourSchemes::installSheetFont();
    QWidget page;
    page.setGeometry(0, 0, 480, 272);
    // The tip grids' option: a name and a picture of 46 x 46 on a button 84 high.
    auto* button = new KestromPushButton(0, &page);
    button->setGeometry(QRect(QPoint(10, 10), GuiGeometry::scaledSize(117, 84)));
    const PictureOption option = PictureOption::onButton(button);
    option.name->setText(QStringLiteral("SFF-01"));
    QPixmap picture(46, 46);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.fillRect(18, 4, 10, 38, Qt::white);
    }
    option.picture->setPixmap(picture);
    page.show();
    pumpEvents();

    // Style 6's face is one colour: nothing to tell there, but nothing to cover either.
    const struct {
        int scheme;
        bool foot;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}};
    for (const auto& c : cases) {
        CAPTURE(c.scheme + 1);
        REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(c.scheme)));
        pumpEvents();
        const FaceUnderLabel under = faceUnderLabel(option.picture);
        CHECK((under.faceColours > 1) == c.foot);
        CHECK(under.covered == 0);
        // Its own pixels are drawn over the face.
        const QImage drawn = renderedButton(button, QWidget::DrawWindowBackground | QWidget::DrawChildren);
        CHECK(drawn.pixel(option.picture->geometry().topLeft() + QPoint(23, 23)) == qRgb(255, 255, 255));
    }
    qApp->setStyleSheet(QString());
}
