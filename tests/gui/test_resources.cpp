// Every picture that the GUI's sources name by a fixed resource path is built
// in and renders: a missing one would throw from the pixmap loader on a page.
#include "gui_test.h"
#include "nozimage.h"
#include "qtimagetools.h"

#include <doctest/doctest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QResource>
#include <QSet>

#include <string>

namespace {

QString sourceRoot()
{
    // The path is built by pasting the build's source folder macro before "/gui", so these tests
    // read the GUI's sources as they stand in the tree, not anything packed into the program.
    return QStringLiteral(CONSOLE_SOURCE_DIR "/gui");
}

// The GUI's source files that match the filters, by their path below its
// folder, with their contents.
QMap<QString, QString> sourceFiles(const QStringList& filters)
{
    QMap<QString, QString> contents;
    // Only plain files are taken, from every folder below the root; a filter list such as
    // {"*.cpp", "*.h"} matches on file names alone.
    QDirIterator files(sourceRoot(), filters, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // One unreadable file stops the whole test, so a silent gap cannot shrink the set of files
        // the callers go on to check.
        REQUIRE(file.open(QIODevice::ReadOnly));
        // Keys are paths below the gui folder, e.g. "services/colourschemes.qrc", and QMap keeps
        // them sorted, so callers walk the files in a fixed order.
        contents.insert(QDir(sourceRoot()).relativeFilePath(path), QString::fromUtf8(file.readAll()));
    }
    return contents;
}

}  // namespace

TEST_CASE("every fixed resource path in the GUI's sources exists and renders")
{
    guiApplication();
    guiInitResources();
    // A wrong source root would scan nothing and let every check below pass on empty input; this
    // file is required to exist first.
    REQUIRE(QFileInfo(sourceRoot() + "/mainwindow.cpp").exists());
    // Matches a quoted literal that starts with ":/" and ends in .svg, .png or .qss. Capture 1
    // drops the colon, so "\":/images/home.svg\"" yields "/images/home.svg", which the loop turns
    // back into ":/images/home.svg". Paths assembled at run time from pieces are not seen.
    const QRegularExpression pattern(QStringLiteral("\":(/[A-Za-z0-9_./-]+\\.(svg|png|qss))\""));
    // A set, so a path named in several sources is checked once.
    QSet<QString> paths;
    const QMap<QString, QString> sources = sourceFiles({"*.cpp", "*.h"});
    for (const QString& text : sources) {
        auto match = pattern.globalMatch(text);
        while (match.hasNext())
            paths.insert(QStringLiteral(":") + match.next().captured(1));
    }
    // A floor on the files and a known path, so a scan that broke and found little fails instead
    // of passing.
    CHECK(sources.size() > 10);
    CHECK(paths.contains(":/images/home.svg"));
    for (const QString& path : paths) {
        CAPTURE(path.toStdString());
        CHECK(QResource(path).isValid());
        // Only SVGs are rendered; PNG and QSS paths are checked for registration alone.
        if (path.endsWith(".svg")) {
            QPixmap pixmap;
            // Rendered at 40 x 40, the icon size the home button is given in the screen-support
            // tests.
            CHECK_NOTHROW(pixmap = QtImageTools::renderSvg(path, QSize(40, 40), false, Qt::KeepAspectRatio));
            CHECK_FALSE(pixmap.isNull());
        }
    }
}

TEST_CASE("the built-in style sheets are the six colour schemes' and no other")
{
    guiApplication();
    guiInitResources();
    // The .qrc source is read as text, so the list compared below is what the build is told to
    // pack.
    QFile list(sourceRoot() + "/services/colourschemes.qrc");
    REQUIRE(list.open(QIODevice::ReadOnly));
    const QString qrc = QString::fromUtf8(list.readAll());
    QStringList listed;
    // Only entries under stylesheets/ are collected; other entries in the same file are ignored.
    auto match = QRegularExpression(QStringLiteral("<file>(stylesheets/[^<]+)</file>")).globalMatch(qrc);
    while (match.hasNext())
        listed.append(match.next().captured(1));
    // Sorted so the comparison does not depend on the order the .qrc lists them in.
    listed.sort();
    CHECK(listed.join(" ").toStdString() ==
          "stylesheets/velmar_casered.qss stylesheets/velmar_day.qss stylesheets/velmar_highviz.qss "
          "stylesheets/velmar_jdgreen.qss stylesheets/velmar_lightpurple.qss stylesheets/velmar_night.qss");
    // Sorted by name, so a file left in the folder but missing from the .qrc list, or the reverse,
    // makes the two strings differ.
    const QStringList onDisk = QDir(sourceRoot() + "/services/stylesheets").entryList(QDir::Files, QDir::Name);
    CHECK(onDisk.join(" ").toStdString() ==
          "velmar_casered.qss velmar_day.qss velmar_highviz.qss velmar_jdgreen.qss velmar_lightpurple.qss "
          "velmar_night.qss");
    // These names must not resolve to any registered resource.
    for (const char* provisional : {":/stylesheets/field.qss", ":/stylesheets/day.qss", ":/stylesheets/night.qss"}) {
        CAPTURE(provisional);
        CHECK_FALSE(QResource(QString::fromLatin1(provisional)).isValid());
    }
}

TEST_CASE("no two resource files register one path")
{
    // Qt keeps the first registration of a path and hides the others, so which
    // picture a page shows would depend on the order the libraries register in.
    const QRegularExpression resource(QStringLiteral("<qresource([^>]*)>(.*?)</qresource>"),
                                      QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression prefixAttribute(QStringLiteral("prefix=\"([^\"]*)\""));
    const QRegularExpression entry(QStringLiteral("<file(?:\\s+alias=\"([^\"]*)\")?[^>]*>([^<]+)</file>"));
    QMap<QString, QStringList> owners;
    const QMap<QString, QString> resourceFiles = sourceFiles({"*.qrc"});
    for (auto file = resourceFiles.cbegin(); file != resourceFiles.cend(); ++file) {
        auto blocks = resource.globalMatch(file.value());
        while (blocks.hasNext()) {
            const auto block = blocks.next();
            // A block without a prefix attribute gives an empty capture, which the two steps below
            // turn into "/". Prefix "images" becomes "/images/"; with file "home.svg" the key is
            // ":/images/home.svg".
            QString prefix = prefixAttribute.match(block.captured(1)).captured(1);
            if (!prefix.endsWith('/'))
                prefix += '/';
            if (!prefix.startsWith('/'))
                prefix.prepend('/');
            auto entries = entry.globalMatch(block.captured(2));
            while (entries.hasNext()) {
                const auto e = entries.next();
                const QString name = e.captured(1).isEmpty() ? e.captured(2).trimmed() : e.captured(1);
                // Each registration appends its .qrc path, so one file listing a path twice also
                // gives that path two owners.
                owners[":" + prefix + name].append(file.key());
            }
        }
    }
    CHECK(resourceFiles.size() > 5);
    CHECK(owners.contains(":/images/home.svg"));
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        CAPTURE(it.key().toStdString());
        CAPTURE(it.value().join(" ").toStdString());
        CHECK(it.value().size() == 1);
    }
}

TEST_CASE("the built-in pictures carry their letters as outlines, not as text")
{
    // A drawing's text takes whichever font the board has, and the first
    // such drawing shown loads that font to stay resident with the console.
    const QRegularExpression text(QStringLiteral("<text[\\s>]"));
    const QMap<QString, QString> pictures = sourceFiles({"*.svg"});
    for (auto file = pictures.cbegin(); file != pictures.cend(); ++file) {
        const std::string picture = file.key().toStdString();
        CAPTURE(picture);
        CHECK_FALSE(text.match(file.value()).hasMatch());
    }
    // Checked after the loop so that an empty scan, which would pass every per-file check, still
    // fails.
    CHECK(pictures.size() > 20);
}
