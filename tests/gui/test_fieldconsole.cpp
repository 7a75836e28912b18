/*
 * Tests the console binary as a child process: the -h usage text, the -u self-test run, and a
 * fresh start that ends on SIGTERM or SIGINT. Board gives each test a GUI application, a test root
 * and a console process. After "Init. Done" appears, the start test reads /proc for the running
 * console's thread names and mapped font files. The sheet faces those fonts are compared against
 * come from sheetFontFaces(), which reads them in the test process itself. The ending checks need
 * the exit code 0 and the store file written at its expected size.
 */
#include "colourschemes.h"
#include "console_field.h"
#include "dscatalogue.h"
#include "fieldconsole_run.h"
#include "gui_test.h"
#include "test_root.h"

#include <doctest/doctest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRawFont>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

// Members are destroyed after the destructor body runs, so a console still running at a failed
// check is killed and reaped (up to 10 s) before its QProcess and the root go away.
struct Board : WithGuiApplication {
    TestRoot root;
    QProcess console;
    ~Board()
    {
        if (console.state() != QProcess::NotRunning) {
            console.kill();
            console.waitForFinished(10000);
        }
    }
};

// The font files a process has mapped, as its memory map lists them.
QStringList mappedFontFiles(qint64 pid)
{
    QFile maps(QString("/proc/%1/maps").arg(pid));
    REQUIRE(maps.open(QIODevice::ReadOnly));
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // In a maps line the path is the last field and the first '/' starts it; anonymous
        // mappings such as the heap have no '/' and are skipped.
        const int path = line.indexOf('/');
        if (path < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(path));
        const QString suffix = QFileInfo(file).suffix().toLower();
        // A file mapped in several regions appears on several lines; the contains() check keeps
        // one entry per file.
        if ((suffix == "ttf" || suffix == "otf" || suffix == "ttc") && !files.contains(file))
            files << file;
    }
    return files;
}

// What tells one font file from another: its header table, which carries the
// file's checksum and dates.
QByteArray faceIdentity(const QRawFont& face)
{
    return face.fontTable("head");
}

// The faces the sheets' font resolves to here, regular and bold.
std::vector<QByteArray> sheetFontFaces()
{
    // The sheet font is installed before QApplication::font() is read, so the regular and bold
    // faces below are the ones the sheets resolve to in this test process.
    ColourSchemes::installSheetFont();
    std::vector<QByteArray> faces;
    for (bool bold : {false, true}) {
        QFont font = QApplication::font();
        font.setBold(bold);
        faces.push_back(faceIdentity(QRawFont::fromFont(font)));
        // A face that cannot be read would match any other unreadable one.
        REQUIRE_FALSE(faces.back().isEmpty());
    }
    return faces;
}

}  // namespace

TEST_CASE("-h prints the usage on standard error and ends with 0 before anything starts")
{
    Board b;
    // The usage is expected even with -u given after -h, and no store file may exist afterwards.
    startFieldconsole(b.console, {"-h", "-u"});
    REQUIRE(b.console.waitForFinished(60000));
    CHECK(b.console.exitStatus() == QProcess::NormalExit);
    CHECK(b.console.exitCode() == 0);
    CHECK(b.console.readAllStandardOutput().isEmpty());
    CHECK(QString(b.console.readAllStandardError()) ==
          "Usage: " + fieldconsolePath() +
              " [<option>]*\n  Available options:\n   -h              Show this message\n"
              "   -u              enable the unittest framework\n \n");
    CHECK_FALSE(QFileInfo::exists(QString::fromStdString(b.root.path("/usr/local/velmar/fdatasto/fdatasto.dat"))));
}

TEST_CASE("-u runs the program's own tests instead of the console")
{
    Board b;
    // -x is not among the options the usage lists; with -u beside it the run must still end with
    // 0, report success and never reach the console's start.
    startFieldconsole(b.console, {"-x", "-u"});
    REQUIRE(b.console.waitForFinished(120000));
    CHECK(b.console.exitCode() == 0);
    const QByteArray out = b.console.readAllStandardOutput();
    CHECK(out.contains("Status: SUCCESS!"));
    CHECK_FALSE(out.contains("Init. Done"));
}

TEST_CASE("on a fresh board the console starts, runs and ends on SIGTERM with the store written")
{
    Board b;
    startFieldconsole(b.console);
    QByteArray out;
    REQUIRE(waitForOutput(b.console, "Init. Done - fieldconsole\n", 120000, &out));
    // Every store hook is in place before the store starts: none reports a lost change.
    CHECK_FALSE(out.contains("not registered"));
    const QString velmar = QString::fromStdString(b.root.path("/usr/local/velmar"));
    CHECK(QFileInfo(velmar + "/share").isDir());
    {
        INFO("every thread but the main one carries a name of its own, as ps and top show it");
        const QString tasks = QString("/proc/%1/task").arg(b.console.processId());
        const QStringList tids = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The console is expected to run more than ten threads once its start is done.
        CHECK(tids.size() > 10);
        for (const QString& tid : tids) {
            QFile comm(tasks + "/" + tid + "/comm");
            if (!comm.open(QIODevice::ReadOnly)) {
                // A thread of the start that ended since the listing has no name left to read.
                CHECK_FALSE(QDir(tasks + "/" + tid).exists());
                continue;
            }
            const QString name = QString::fromUtf8(comm.readAll()).trimmed();
            CAPTURE(name);
            // This equality checks both ways: the thread whose id equals the process id must be
            // named fieldconsole, and no other thread may carry that name.
            CHECK((tid.toLongLong() == b.console.processId()) == (name == "fieldconsole"));
        }
    }
    {
        INFO("the screens are laid out in the sheets' font from the first: no other font is loaded to stay resident");
        const std::vector<QByteArray> sheetFaces = sheetFontFaces();
        const QStringList fonts = mappedFontFiles(b.console.processId());
        CHECK_FALSE(fonts.isEmpty());
        for (const QString& font : fonts) {
            const std::string file = font.toStdString();
            CAPTURE(file);
            // Each mapped file is opened at 12 pixels and matched by its head table against the
            // regular and bold sheet faces; any other face fails.
            const QByteArray face = faceIdentity(QRawFont(font, 12));
            CHECK(std::find(sheetFaces.begin(), sheetFaces.end(), face) != sheetFaces.end());
        }
    }
    REQUIRE(::kill(pid_t(b.console.processId()), SIGTERM) == 0);
    REQUIRE(b.console.waitForFinished(60000));
    CHECK(b.console.exitStatus() == QProcess::NormalExit);
    CHECK(b.console.exitCode() == 0);
    // The store's exact size is checked, so a change in the store's layout changes this number.
    CHECK(QFileInfo(velmar + "/fdatasto/fdatasto.dat").size() == 2994);
    // The program's own US English, built beside it, was found and selected.
    const StoreFile store((velmar + "/fdatasto/fdatasto.dat").toStdString());
    REQUIRE(store.valid());
    CHECK(store.u16(DS_LANGUAGE_ID) == 0x0409);
}

TEST_CASE("Ctrl-C ends the console the way SIGTERM does")
{
    Board b;
    startFieldconsole(b.console);
    QByteArray out;
    REQUIRE(waitForOutput(b.console, "Init. Done - fieldconsole\n", 120000, &out));
    // SIGINT is the signal a terminal sends on Ctrl-C; the same clean exit and store size as on
    // SIGTERM are expected.
    REQUIRE(::kill(pid_t(b.console.processId()), SIGINT) == 0);
    REQUIRE(b.console.waitForFinished(60000));
    CHECK(b.console.exitStatus() == QProcess::NormalExit);
    CHECK(b.console.exitCode() == 0);
    CHECK(QFileInfo(QString::fromStdString(b.root.path("/usr/local/velmar/fdatasto/fdatasto.dat"))).size() == 2994);
}
