/*
 * Tests QtImageTools, which turns drawing and raster paths into pixmaps. renderSvg draws an SVG at
 * a requested size and aspect mode. loadPixmap puts a QPixmapCache entry and a PNG file, named by
 * cacheFileName, in front of that rendering. binarizeAlpha makes every alpha value hard. All tests
 * share a working directory that workDir sets once, so the loader's relative cache names resolve
 * inside the test root. Tests that must reach the disk path or the renderer clear QPixmapCache
 * first, and a child process stands for a restart with an empty memory cache.
 */
#include "qtimagetools.h"
#include "gui_test.h"
#include "test_capture.h"
#include "test_root.h"

#include <doctest/doctest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QPixmapCache>

#include <string>
#include <unistd.h>

namespace {

// An empty working directory for the cache files, entered before the first load.
const std::string& workDir()
{
    // Built once, on the first call. The application object must exist before any pixmap work, and
    // the chdir makes the relative cache names land in this directory. If the chdir fails, REQUIRE
    // fails whichever test called first.
    static const std::string dir = [] {
        guiApplication();
        // Static, so the root and its directory outlive every test in the run.
        static TestRoot root;
        const std::string work = root.dir() + "/work";
        QDir().mkpath(QString::fromStdString(work));
        REQUIRE(chdir(work.c_str()) == 0);
        return work;
    }();
    return dir;
}

// Writes a helper file into the work directory and returns its absolute path. The test fails if
// the write fails.
std::string writeFile(const std::string& name, const std::string& text)
{
    const std::string path = workDir() + "/" + name;
    REQUIRE(writeTextFile(path, text));
    return path;
}

// The drawing is twice as wide as it is tall, so the aspect tests can tell 40x20 (ratio kept) from
// 40x40 (ratio ignored).
const char* const kWideSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\">"
                             "<rect width=\"64\" height=\"32\" fill=\"#ff0000\"/></svg>";

}  // namespace

TEST_CASE("the cache file name encodes path, size and hard alpha")
{
    const QString base = QString::fromStdString(workDir()) + "/";
    // The expected names show the scheme. The leading ':' becomes '-', slashes become '_', the
    // lowercase .svg extension is dropped, and the size follows in brackets. A trailing 'A' marks
    // hard alpha.
    CHECK(QtImageTools::cacheFileName(":/images/home.svg", QSize(40, 40), false) == base + "-_images_home[40x40].png");
    CHECK(QtImageTools::cacheFileName(":/images/home.svg", QSize(40, 40), true) == base + "-_images_home[40x40]A.png");
    // The uppercase .SVG extension stays in the name, as the expected string shows.
    CHECK(QtImageTools::cacheFileName(":/imagelibrary/a.SVG", QSize(5, 7), false) ==
          base + "-_imagelibrary_a.SVG[5x7].png");
}

TEST_CASE("a drawing is rendered once, kept as a PNG file and in memory, and read back from the file")
{
    const std::string file = workDir() + "/-_images_home[40x40].png";
    // Both layers are emptied so that the first load has to render: the memory entry is cleared
    // and the PNG file is removed.
    QPixmapCache::clear();
    QFile::remove(QString::fromStdString(file));

    std::string printed;
    {
        // Rendering with no file present prints exactly one notice naming the cache file, so the
        // captured text is compared whole.
        StdoutCapture capture(workDir() + "/first.out");
        const QPixmap first = QtImageTools::loadPixmap(":/images/home.svg", QSize(40, 40), false, Qt::KeepAspectRatio);
        printed = capture.text();
        CHECK(first.size() == QSize(40, 40));
    }
    CHECK(printed == "Empty cache file: " + file + "\n");
    CHECK(QFile::exists(QString::fromStdString(file)));
    // No '~' sibling of the cache file is left behind after the load.
    CHECK_FALSE(QFile::exists(QString::fromStdString(file + "~")));

    {
        StdoutCapture capture(workDir() + "/second.out");
        const QPixmap second = QtImageTools::loadPixmap(":/images/home.svg", QSize(40, 40), false, Qt::KeepAspectRatio);
        // The memory cache was not cleared, so the second load prints nothing.
        CHECK(capture.text().empty());
        CHECK(second.size() == QSize(40, 40));
    }

    SUBCASE("a restart reads the file instead of rendering")
    {
        // A file that cannot come from the drawing proves where the picture came from.
        QImage marker(40, 40, QImage::Format_ARGB32);
        // A flat colour the home drawing cannot produce. Reading it back at the centre shows the
        // file was used instead of the renderer.
        marker.fill(QColor(1, 2, 3));
        REQUIRE(marker.save(QString::fromStdString(file), "PNG"));
        std::string output;
        // runInChild runs the lambda in another process, and its return value becomes status. An
        // empty output shows the child printed no notice, so it did not render.
        const int status = runInChild(
            [] {
                QPixmapCache::clear();
                const QImage loaded =
                    QtImageTools::loadPixmap(":/images/home.svg", QSize(40, 40), false, Qt::KeepAspectRatio).toImage();
                return loaded.pixelColor(20, 20) == QColor(1, 2, 3) ? 0 : 1;
            },
            &output);
        CHECK(status == 0);
        CHECK(output.empty());
    }

    SUBCASE("an empty or damaged file is reported and rendered over")
    {
        // Two unusable files: an empty one and a text that is not a PNG. Only the empty one is
        // expected to trigger the 'Empty cache file' notice.
        const char* const contents[] = {"", "not a png"};
        for (const char* content : contents) {
            CAPTURE(content);
            REQUIRE(writeTextFile(file, content));
            QPixmapCache::clear();
            StdoutCapture capture(workDir() + "/damaged.out");
            const QPixmap pixmap =
                QtImageTools::loadPixmap(":/images/home.svg", QSize(40, 40), false, Qt::KeepAspectRatio);
            const std::string text = capture.text();
            CHECK(!pixmap.isNull());
            // The notice must appear exactly when the content is empty. For "" both sides are
            // true; for "not a png" both are false.
            CHECK((text.find("Empty cache file") != std::string::npos) == (content[0] == '\0'));
            QImage fromDisk;
            // After rendering over the damaged file, the file on disk holds a readable PNG again.
            CHECK(fromDisk.load(QString::fromStdString(file), "PNG"));
        }
    }

    SUBCASE("another size gets its own file")
    {
        // The same drawing at 50x50 gets its own name, so the 40x40 file is not reused.
        QtImageTools::loadPixmap(":/images/home.svg", QSize(50, 50), false, Qt::KeepAspectRatio);
        CHECK(QFile::exists(QString::fromStdString(workDir() + "/-_images_home[50x50].png")));
    }
}

TEST_CASE("the aspect mode decides the rendered size")
{
    const QString wide = QString::fromStdString(writeFile("wide.svg", kWideSvg));
    // Keeping the ratio fits 64x32 into 40x40. The width limits: 40/64 = 0.625, and 32 * 0.625 =
    // 20, giving 40x20.
    CHECK(QtImageTools::renderSvg(wide, QSize(40, 40), false, Qt::KeepAspectRatio).size() == QSize(40, 20));
    CHECK(QtImageTools::renderSvg(wide, QSize(40, 40), false, Qt::IgnoreAspectRatio).size() == QSize(40, 40));
    // loadPixmap fits the drawing the same way renderSvg does.
    CHECK(QtImageTools::loadPixmap(wide, QSize(40, 40), false, Qt::KeepAspectRatio).size() == QSize(40, 20));
}

TEST_CASE("a drawing's text that names no font is drawn in the platform's font, whatever the application's is")
{
    const QString path = QString::fromStdString(
        writeFile("text.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"40\">"
                              "<text x=\"2\" y=\"30\" font-size=\"24\">CSV cm in</text></svg>"));
    // The font is restored before the REQUIRE below, so a failed check cannot leave other tests
    // running under the swapped font.
    const QFont before = QApplication::font();
    const QImage platform = QtImageTools::renderSvg(path, QSize(120, 40), false, Qt::KeepAspectRatio).toImage();
    QFont narrow = before;
    narrow.setFamily(QStringLiteral("DejaVu Serif"));
    QApplication::setFont(narrow);
    const QImage underNarrow = QtImageTools::renderSvg(path, QSize(120, 40), false, Qt::KeepAspectRatio).toImage();
    QApplication::setFont(before);
    REQUIRE_FALSE(platform.isNull());
    // Something was drawn, and the same.
    QImage blank(platform.size(), platform.format());
    // Filling with 0 gives an all-zero image of the same size and format. Differing from it shows
    // the text put pixels down.
    blank.fill(0);
    CHECK(platform != blank);
    // Exact equality means the application font had no effect on text that names no font.
    CHECK(underNarrow == platform);
}

TEST_CASE("an invalid SVG: null from toPixmap, CouldNotLoadSvg from the loaders")
{
    const QString bad = QString::fromStdString(writeFile("bad.svg", "this is not a drawing"));
    QPixmapCache::clear();
    // For the same unreadable file, toPixmap reports null, while renderSvg and loadPixmap throw.
    CHECK(QtImageTools::toPixmap(bad, QSize(40, 40), false, Qt::KeepAspectRatio).isNull());
    CHECK_THROWS_AS(QtImageTools::renderSvg(bad, QSize(40, 40), false, Qt::KeepAspectRatio),
                    QtImageTools::CouldNotLoadSvg);
    CHECK_THROWS_AS(QtImageTools::loadPixmap(bad, QSize(40, 40), false, Qt::KeepAspectRatio),
                    QtImageTools::CouldNotLoadSvg);
    CHECK(std::string(QtImageTools::CouldNotLoadSvg().what()) == "Could not load the SVG file");

    // Paths that are not SVG, or empty, give a null picture without throwing.
    CHECK(QtImageTools::renderSvg(QString(), QSize(4, 4), false, Qt::KeepAspectRatio).isNull());
    CHECK(QtImageTools::renderSvg("a.png", QSize(4, 4), false, Qt::KeepAspectRatio).isNull());
    CHECK(QtImageTools::loadPixmap(QString(), QSize(4, 4), false, Qt::KeepAspectRatio).isNull());
    // A missing raster file gives a null pixmap rather than an exception.
    CHECK(QtImageTools::toPixmap(QString::fromStdString(workDir() + "/missing.png"), QSize(4, 4), false,
                                 Qt::KeepAspectRatio)
              .isNull());
}

TEST_CASE("raster pictures are scaled but not kept on disk")
{
    // The 8x4 source, scaled into 16x16 with the ratio kept, becomes 16x8. Its alpha of 100
    // everywhere falls below the hard-alpha threshold.
    QImage source(8, 4, QImage::Format_ARGB32);
    source.fill(QColor(10, 200, 30, 100));
    const std::string path = workDir() + "/raster.png";
    REQUIRE(source.save(QString::fromStdString(path), "PNG"));
    const QPixmap pixmap =
        QtImageTools::loadPixmap(QString::fromStdString(path), QSize(16, 16), true, Qt::KeepAspectRatio);
    CHECK(pixmap.size() == QSize(16, 8));
    CHECK(pixmap.toImage().pixelColor(3, 3).alpha() == 0);  // hard alpha: 100 < 128
    // Raster sources get no PNG cache file, unlike drawings.
    CHECK_FALSE(QFile::exists(QtImageTools::cacheFileName(QString::fromStdString(path), QSize(16, 16), true)));
}

TEST_CASE("hard alpha makes every pixel fully opaque or fully transparent")
{
    struct Case {
        int alpha, expected;
    };
    // The threshold lies between 127 and 128. Values below become 0, and values from 128 up become
    // 255.
    const Case cases[] = {{0, 0}, {1, 0}, {127, 0}, {128, 255}, {254, 255}, {255, 255}};
    QImage image(6, 1, QImage::Format_ARGB32);
    for (int i = 0; i < 6; ++i)
        image.setPixelColor(i, 0, QColor(200, 100, 50, cases[i].alpha));
    QtImageTools::binarizeAlpha(image);
    for (int i = 0; i < 6; ++i) {
        CAPTURE(cases[i].alpha);
        const QColor colour = image.pixelColor(i, 0);
        CHECK(colour.alpha() == cases[i].expected);
        // Opaque results must keep their colour channels unchanged. The colour of transparent
        // results is not checked.
        if (cases[i].expected == 255)
            CHECK(colour == QColor(200, 100, 50));
    }
}
