/*
 * Turns picture files into pixmaps of a given size: loadPixmap looks first in the application's
 * pixmap cache, then in a PNG file in the working directory named after path, size and alpha mode,
 * and only then renders. Rendered SVGs are written back to that directory; other pictures are
 * scaled by toPixmap and kept in memory only. hardAlpha makes each partly transparent pixel fully
 * opaque or fully transparent.
 */
#include "qtimagetools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cstdio>

void guiWidgetsInitResources()
{
    Q_INIT_RESOURCE(widgets);
}

namespace QtImageTools {

namespace {

// Working directory of the program, made when missing, before main runs.
QDir& cacheDirectory()
{
    static QDir dir = [] {
        guiWidgetsInitResources();
        QDir d{QString()};
        if (!d.exists())
            d.mkpath(QStringLiteral("."));
        return d;
    }();
    return dir;
}

// Initialising this global runs cacheDirectory, so the resources are registered and the directory
// made during static initialisation.
const QDir& kStartUp = cacheDirectory();

const bool kMemoryCache = true;
const bool kDiskCache = true;

bool isSvgPath(const QString& path)
{
    return path.endsWith(QLatin1String("svg"), Qt::CaseInsensitive);
}

}  // namespace

const char* CouldNotLoadSvg::what() const noexcept
{
    return "Could not load the SVG file";
}

QString cacheFileName(const QString& path, const QSize& size, bool hardAlpha)
{
    QString name = QStringLiteral("%1[%2x%3]%4.%5")
                       .arg(path)
                       .arg(size.width())
                       .arg(size.height())
                       .arg(hardAlpha ? QStringLiteral("A") : QString())
                       .arg(QStringLiteral("png"));
    // For example ":/images/home.svg" at 55x55 with hardAlpha becomes "-_images_home[55x55]A.png"
    // in the cache directory; the same name keys the memory cache.
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.remove(QStringLiteral(".svg"));
    return cacheDirectory().absolutePath() + QLatin1Char('/') + name;
}

void binarizeAlpha(QImage& image)
{
    if (!image.hasAlphaChannel())
        return;
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            const int a = qAlpha(pixel);
            // Alpha from 1 to 127 becomes 0 and from 128 to 254 becomes 255; the colour channels
            // are kept as read.
            if (a == 0 || a == 255)
                continue;
            image.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), a < 128 ? 0 : 255));
        }
    }
}

QPixmap renderSvg(const QString& path, const QSize& size, bool hardAlpha, Qt::AspectRatioMode mode)
{
    if (path.isEmpty() || !isSvgPath(path))
        return QPixmap();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        throw CouldNotLoadSvg();
    // The drawing's own size scaled into size by mode: a 100x50 drawing into 55x55 is 55x27 with
    // Qt::KeepAspectRatio, 55x55 with Qt::IgnoreAspectRatio.
    QSize target = renderer.defaultSize();
    target.scale(size, mode);
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so parts the drawing leaves empty stay see-through.
    image.fill(0);
    QPainter painter(&image);
    // A drawing's text that names no font takes the platform's, whatever the application's font is.
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    renderer.render(&painter);
    painter.end();
    if (hardAlpha)
        binarizeAlpha(image);
    return QPixmap::fromImage(image);
}

QPixmap toPixmap(const QString& path, const QSize& size, bool hardAlpha, Qt::AspectRatioMode mode)
{
    if (path.isEmpty())
        return QPixmap();
    // An unreadable SVG yields a null pixmap here instead of the exception renderSvg throws.
    if (isSvgPath(path)) {
        try {
            return renderSvg(path, size, hardAlpha, mode);
        } catch (const CouldNotLoadSvg&) {
            return QPixmap();
        }
    }
    QImage image(path);
    if (image.isNull())
        return QPixmap();
    // Scaled without smoothing, by the same aspect mode as SVGs.
    image = image.scaled(size, mode, Qt::FastTransformation);
    if (hardAlpha)
        binarizeAlpha(image);
    return QPixmap::fromImage(image);
}

QPixmap loadPixmap(const QString& path, const QSize& size, bool hardAlpha, Qt::AspectRatioMode mode)
{
    if (path.isEmpty())
        return QPixmap();
    const QString name = cacheFileName(path, size, hardAlpha);
    QPixmap pixmap;
    if (kMemoryCache && QPixmapCache::find(name, &pixmap))
        return pixmap;

    const QFileInfo file(name);
    // A file that does not exist also has size 0, so a first load takes this branch too before
    // rendering.
    if (file.size() == 0) {
        std::printf("Empty cache file: %s\n", name.toLocal8Bit().constData());
        std::fflush(stdout);
    } else {
        pixmap.load(name, "PNG");
    }

    if (pixmap.isNull()) {
        if (isSvgPath(path)) {
            // An SVG that cannot be loaded throws CouldNotLoadSvg out of this function, and
            // nothing is cached then.
            pixmap = renderSvg(path, size, hardAlpha, mode);
            if (kDiskCache) {
                // Written under a temporary name and renamed, so that an interrupted
                // write never leaves a truncated file under the final name.
                const QString temporary = name + QLatin1Char('~');
                QFile::remove(temporary);
                if (pixmap.save(temporary, "PNG", 100)) {
                    QFile::remove(name);
                    QFile::rename(temporary, name);
                }
            }
        } else {
            // Non-SVG pictures are never written to disk, so each run decodes them again.
            pixmap = toPixmap(path, size, hardAlpha, mode);
        }
    }
    if (kMemoryCache)
        QPixmapCache::insert(name, pixmap);
    return pixmap;
}

QPixmap loadPixmap(const char* path, const QSize& size, bool hardAlpha, Qt::AspectRatioMode mode)
{
    // The path's bytes are read as Latin-1.
    return loadPixmap(QString::fromLatin1(path), size, hardAlpha, mode);
}

}  // namespace QtImageTools
