#pragma once
// What a label on a button's face paints besides its picture. Header only.
//
//   const FaceUnderLabel under = faceUnderLabel(pictureLabel);
//   CHECK(under.faceColours > 1);  // the face is not one colour there (its foot)
//   CHECK(under.covered == 0);     // the label leaves the face as it is
//   checkGridPictures(grid, pictureOf);  // the grid's options shown, in Style 1 and 5
//
// The button is drawn twice: with its children, the label's picture made
// fully transparent, and as its face alone; over the label's rectangle the two
// must be the same. A label that fills its rectangle with a colour of its own
// shows only where the face under it is not that colour, so the check counts
// the face's colours there too: one colour, and it could not tell.
#include "buttongridwidget.h"
#include "colourschemes.h"
#include "gui_test.h"
#include "kestrompushbutton.h"

#include <doctest/doctest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>

#include <functional>

struct FaceUnderLabel {
    int faceColours = 0;  // distinct colours of the face alone under the label
    int covered = 0;      // pixels under the label where the label changes the face
};

inline QImage renderedButton(QWidget* button, QWidget::RenderFlags flags)
{
    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), flags);
    return image;
}

inline FaceUnderLabel faceUnderLabel(QLabel* label)
{
    QWidget* button = label->parentWidget();
    const QPixmap picture = label->pixmap(Qt::ReturnByValue);
    QPixmap clear(picture.size());
    clear.fill(Qt::transparent);
    label->setPixmap(clear);
    const QImage drawn = renderedButton(button, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    label->setPixmap(picture);
    const QImage face = renderedButton(button, QWidget::DrawWindowBackground);
    FaceUnderLabel under;
    QSet<QRgb> colours;
    const QRect rect = label->geometry() & button->rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            colours.insert(face.pixel(x, y));
            under.covered += drawn.pixel(x, y) != face.pixel(x, y) ? 1 : 0;
        }
    }
    under.faceColours = colours.size();
    return under;
}

// Every option on the grid's page shown, its picture (pictureOf) on its face,
// in Style 1 and Style 5, whose faces have a grey and a red foot; then the
// application's sheet as it was.
inline void checkGridPictures(ButtonGridWidget* grid, const std::function<QLabel*(KestromPushButton*)>& pictureOf)
{
    const QString sheet = qApp->styleSheet();
    for (const int scheme : {0, 4}) {
        CAPTURE(scheme + 1);
        REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(scheme)));
        pumpEvents();
        int options = 0;
        for (KestromPushButton* option : grid->pageButtons(grid->currentPage())) {
            if (option->id() == ButtonGridWidget::NextPageId)
                continue;
            CAPTURE(option->id());
            QLabel* picture = pictureOf(option);
            REQUIRE(picture != nullptr);
            const FaceUnderLabel under = faceUnderLabel(picture);
            CHECK(under.faceColours > 1);
            CHECK(under.covered == 0);
            ++options;
        }
        CHECK(options > 0);
    }
    qApp->setStyleSheet(sheet);
    pumpEvents();
}
