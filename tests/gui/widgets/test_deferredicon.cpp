// A drawing's icon decoded the first time it is drawn or asked for, then the
// same pictures in every mode as the icon of the decoded pixmap; a themed
// button's icon waits for its first paint.
#include "deferredicon.h"
#include "gui_test.h"
#include "kestrompushbutton.h"
#include "qtimagetools.h"

#include <doctest/doctest.h>

#include <QPixmapCache>

namespace {

const char* const kDrawing = ":/images/home.svg";

bool decoded(const QSize& size)
{
    QPixmap found;
    return QPixmapCache::find(QtImageTools::cacheFileName(QString::fromLatin1(kDrawing), size, false), &found);
}

bool sameImage(const QPixmap& a, const QPixmap& b)
{
    return !a.isNull() &&
           a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST_CASE("a drawing's icon is decoded when first asked for, and then is the decoded pixmap's icon")
{
    guiApplication();
    QPixmapCache::clear();
    const QSize size(44, 44);
    const QIcon icon = DeferredIcon::fromDrawing(kDrawing, size);
    CHECK_FALSE(icon.isNull());
    CHECK_FALSE(decoded(size));

    const QIcon reference(QtImageTools::loadPixmap(kDrawing, size, false, Qt::KeepAspectRatio));
    REQUIRE(decoded(size));
    CHECK(icon.availableSizes() == reference.availableSizes());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        CAPTURE(mode);
        CHECK(sameImage(icon.pixmap(size, mode), reference.pixmap(size, mode)));
        CHECK(icon.actualSize(QSize(30, 30), mode) == reference.actualSize(QSize(30, 30), mode));
    }
}

TEST_CASE("a themed button's icon is decoded at its first paint")
{
    guiApplication();
    QPixmapCache::clear();
    const QSize size(38, 38);
    QWidget screen;
    screen.resize(200, 100);
    auto* button = new KestromPushButton(&screen);
    button->setGeometry(10, 10, 80, 60);
    button->setSvgIcon(kDrawing, size);
    CHECK(button->iconSize() == size);
    CHECK_FALSE(decoded(size));

    const QImage picture = screen.grab().toImage();
    CHECK(decoded(size));
    // The picture sits in the middle of the button: not the button's face colour.
    const QRgb face = picture.pixel(14, 40);
    bool drawn = false;
    for (int x = 50 - size.width() / 2; x < 50 + size.width() / 2 && !drawn; ++x)
        drawn = picture.pixel(x, 40) != face;
    CHECK(drawn);
}
