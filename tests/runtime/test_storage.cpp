/*
 * Tests the storage path functions and the helpers for the USB stick, the report directories and
 * recursive removal and moving of directory trees. checkLayout compares every path getter with a
 * fixed base plus its own suffix. NoSystemRoot makes the getters answer for the real device, and
 * TestRoot moves every root-owned path below a test directory. runAsNobody runs a probe in a child
 * process as user 65534 and returns what it printed, so the process running the tests keeps its
 * own user. The later cases build real files under the TestRoot and check exact directory contents
 * afterwards.
 */
#include "cmdrunner.h"
#include "storage.h"
#include "test_capture.h"
#include "test_root.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>

#include <QDir>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Pairs a path getter with the suffix it must add to the base directory; an empty suffix means the
// getter returns the base itself.
struct PathCase {
    std::string (*function)();
    const char* below;  // path below the base directory
};

// Some data files lie below /storage and others directly below the base; each entry pins the exact
// place that getter answers with, so a file moved between the two trees fails here.
const PathCase kLayout[] = {
    {clBaseDir, ""},
    {clBinDir, "/bin"},
    {clSystemDir, "/system"},
    {clShareDir, "/share"},
    {clPlatformDir, "/Kestrom"},
    {clPlatformCfgDir, "/Kestrom/config"},
    {clPlatformDataDir, "/Kestrom/data"},
    {clPlatformWifiDir, "/Kestrom/wifi"},
    {clPlatformTransferDir, "/Kestrom/transfer"},
    {clPlatformHexfileDir, "/Kestrom/hexfile"},
    {clStorageDir, "/storage"},
    {clStorageAppDir, "/storage/Kestrom"},
    {clStorageShareDir, "/storage/share"},
    {clStorageCfgDir, "/storage/Kestrom/config"},
    {clStorageDataDir, "/storage/Kestrom/data"},
    {clStorageDebugDir, "/storage/Kestrom/debug"},
    {clStorageLanguagesDir, "/storage/Kestrom/languages"},
    {clTaskDataDir, "/storage/share/TASKDATA"},
    {clGuidelinesFile, "/storage/Kestrom/data/guidelines.gln"},
    {clGuideCirclesFile, "/Kestrom/data/guidecircles.gln"},
    {clGuidePolygonsFile, "/Kestrom/data/guidepolygons.gln"},
    {clBoundariesFile, "/Kestrom/data/boundaries.bnd"},
    {clAppliedFile, "/Kestrom/data/applied.rcd"},
    {clQuadtreeFile, "/Kestrom/data/quadtree.dat"},
    {clLastRunFile, "/Kestrom/data/lastrun.txt"},
    {clSettingsDbFile, "/storage/share/settings.db"},
    {clGpsInfoDir, "/Kestrom/data/rzgps"},
    {clGpsModelFile, "/Kestrom/data/rzgps/model.inf"},
    {clGpsTypeFile, "/Kestrom/data/rzgps/type.inf"},
    {clGpsFirmwareFile, "/Kestrom/data/rzgps/firmware.inf"},
    {clPrebuildManifestFile, "/bin/prebuild.manifest"},
};

// For base "/usr/local/velmar", clBinDir must give "/usr/local/velmar/bin". CAPTURE puts the
// suffix of a failing entry into the report.
void checkLayout(const std::string& base)
{
    for (const PathCase& c : kLayout) {
        CAPTURE(c.below);
        CHECK(c.function() == base + c.below);
    }
    // The number is zero-padded to at least four digits but never cut: 7 gives S0007, while 12345
    // keeps all five digits as S12345.
    CHECK(clNumberedCfgDir(7) == base + "/Kestrom/config/S0007");
    CHECK(clNumberedCfgDir(12345) == base + "/Kestrom/config/S12345");
}

// Runs probe as the unprivileged user "nobody" with the given HOME (null:
// unset) and returns what it printed.
std::string runAsNobody(const char* home, std::string (*probe)())
{
    std::string text;
    // The lambda runs in a child process, so dropping user and group cannot reach the test
    // process; status is the child's exit code and text collects its standard output.
    const int status = runInChild(
        [&]() -> int {
            // The group is dropped before the user, because a process that is no longer root may
            // not change its group. Exit code 2 keeps this failure apart from a failed write,
            // which gives 3.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                return 2;
            if (home)
                setenv("HOME", home, 1);
            else
                unsetenv("HOME");
            // probe is called only after HOME is set or removed, so the path getters see the
            // child's own environment.
            return std::fputs(probe().c_str(), stdout) >= 0 ? 0 : 3;
        },
        &text);
    // A nonzero status means the child could not drop its rights or could not write, and the
    // returned text then proves nothing.
    CHECK(status == 0);
    return text;
}

std::string shareAndStorageConfig()
{
    // Joins both answers with "|", so a single child run and a single string compare check both
    // getters.
    return clShareDir() + "|" + clStorageCfgDir();
}

std::vector<std::string> entriesOf(const std::string& dir)
{
    // Every entry counts here, hidden and system ones included, sorted by name and without "." and
    // "..", so a check on the list proves there is nothing else in the directory.
    std::vector<std::string> names;
    for (const QString& name :
         QDir(QString::fromStdString(dir))
             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

std::string todayText()
{
    // The date comes from cmdWallClockNow and not from time(), so it follows the program's wall
    // clock, which cmdSetWallClock can move while a system root is active.
    const time_t now = cmdWallClockNow().tv_sec;
    struct tm local;
    localtime_r(&now, &local);
    char text[32];
    // Year, month abbreviation and day joined by underscores, the form the report directory names
    // are compared against.
    strftime(text, sizeof text, "%Y_%b_%d", &local);
    return text;
}
}  // namespace

TEST_CASE("root keeps its files below /usr/local/velmar")
{
    // With no system root, root's paths lie below the fixed base on the device itself.
    NoSystemRoot deviceRoot;
    // Only root gets the fixed base; another user gets paths in its home directory, as the next
    // case shows.
    REQUIRE(getuid() == 0);
    CHECK(clShareDir() == "/usr/local/velmar/share");
    checkLayout("/usr/local/velmar");
    // The storage configuration and the platform configuration must stay two separate directories.
    CHECK(clStorageCfgDir() != clPlatformCfgDir());
}

TEST_CASE("under a system root every root-owned path lies below it")
{
    TestRoot root;
    // The same layout, but below the test root's copy of the base.
    checkLayout(root.path("/usr/local/velmar"));
}

TEST_CASE("another user keeps its files in its home directory")
{
    {
        // The inner scope ends NoSystemRoot before the TestRoot below is created.
        NoSystemRoot deviceRoot;
        // With HOME set, the base becomes HOME/.velmar.
        CHECK(runAsNobody("/home/op", shareAndStorageConfig) ==
              "/home/op/.velmar/share|/home/op/.velmar/storage/Kestrom/config");
        // With HOME unset, the child falls back to the fixed base used by root.
        CHECK(runAsNobody(nullptr, shareAndStorageConfig) ==
              "/usr/local/velmar/share|/usr/local/velmar/storage/Kestrom/config");
    }
    TestRoot root;
    // Under a system root, a home-based path is still taken from HOME and not moved below the test
    // root.
    CHECK(runAsNobody("/home/op", shareAndStorageConfig) ==
          "/home/op/.velmar/share|/home/op/.velmar/storage/Kestrom/config");
}

TEST_CASE("the GPS information directory can be named by the environment")
{
    TestRoot root;
    // The variable replaces the whole GPS directory, and the file paths are built inside it.
    setenv("GPS_INFO_FILES_DIRECTORY", "/tmp/gps", 1);
    CHECK(clGpsInfoDir() == "/tmp/gps");
    CHECK(clGpsModelFile() == "/tmp/gps/model.inf");
    CHECK(clGpsFirmwareFile() == "/tmp/gps/firmware.inf");
    // An empty value counts as unset and gives the default below the root again.
    setenv("GPS_INFO_FILES_DIRECTORY", "", 1);
    CHECK(clGpsModelFile() == root.path("/usr/local/velmar/Kestrom/data/rzgps/model.inf"));
    unsetenv("GPS_INFO_FILES_DIRECTORY");
    CHECK(clGpsModelFile() == root.path("/usr/local/velmar/Kestrom/data/rzgps/model.inf"));
}

TEST_CASE("every use of the obsolete aux directory is reported")
{
    TestRoot root;
    // Standard output goes to a file under the root for as long as capture lives, so the warnings
    // can be compared exactly.
    StdoutCapture capture(root.path("/tmp/aux.txt"));
    const std::string first = clAuxDir();
    const std::string second = clAuxDir();
    const std::string warning = "clAuxDir is obsolete!!!, move aux dir to clStorageCfgDir()\n";
    // Two calls give two warnings, so the warning is printed on every call and not only on the
    // first.
    CHECK(capture.text() == warning + warning);
    CHECK(first == root.path("/usr/local/velmar/Kestrom/data/aux"));
    CHECK(second == first);
}

TEST_CASE("free file names on the stick")
{
    TestRoot root;
    const std::string stick = root.path("/media/sda1");

    // When the stick's mount directory does not exist, the plain name comes back without any check
    // of the stick.
    SUBCASE("without a stick the first name comes unchecked")
    {
        CHECK(GreyfellCommon::usbRootPath().toStdString() == stick);
        CHECK(GreyfellCommon::uniqueUsbFileName("alarmlog", ".log").toStdString() == stick + "/alarmlog.log");
    }
    // Each taken name moves the search on to "(n)" before the extension, starting at 2:
    // alarmlog.log, then alarmlog(2).log, and so on.
    SUBCASE("taken names are counted past, whatever takes them")
    {
        REQUIRE(mkdir(stick.c_str(), 0755) == 0);
        const std::string expected[] = {"alarmlog.log", "alarmlog(2).log", "alarmlog(3).log", "alarmlog(4).log",
                                        "alarmlog(5).log"};
        for (int i = 0; i < 5; ++i) {
            const std::string name = GreyfellCommon::uniqueUsbFileName("alarmlog", ".log").toStdString();
            CHECK(name == stick + "/" + expected[i]);
            // A directory and a dangling link must block a name just like a file. A test that
            // follows links would miss the dangling one, and the next expected name would then be
            // wrong.
            if (i == 2)
                REQUIRE(mkdir(name.c_str(), 0755) == 0);  // a directory of that name
            else if (i == 3)
                REQUIRE(symlink("/nonexistent", name.c_str()) == 0);  // a dangling link
            else
                REQUIRE(writeTextFile(name, "x"));
        }
        // Another base name starts again without a number, so the numbers are not shared between
        // names.
        CHECK(GreyfellCommon::uniqueUsbFileName("cntdata", ".csv").toStdString() == stick + "/cntdata.csv");
    }
}

TEST_CASE("report directories are dated and never reused")
{
    TestRoot root;
    const std::string stick = root.path("/media/sda1");
    QLocale::setDefault(QLocale::c());  // month names as strftime writes them in the C locale

    SUBCASE("with a stick")
    {
        REQUIRE(mkdir(stick.c_str(), 0755) == 0);
        // The first directory of a day carries the bare date; a second one on the same day gets
        // "-2".
        const std::string day = stick + "/Reports/" + todayText();
        const QDir first = GreyfellCommon::reportDirectory();
        const QDir second = GreyfellCommon::reportDirectory();
        // If the date changed between building day and the two calls, the names would not match;
        // the subcase then ends without checking.
        if (todayText() != pathFileName(day)) {
            MESSAGE("the day changed during the test");
            return;
        }
        CHECK(first.absolutePath().toStdString() == day);
        CHECK(second.absolutePath().toStdString() == day + "-2");
        CHECK(first.exists());
        CHECK(second.exists());
        // Exactly two entries: the calls created nothing else under Reports.
        CHECK(entriesOf(stick + "/Reports").size() == 2);
    }
    SUBCASE("without a stick nothing is created")
    {
        // Without the mount directory the path is still built from the date, but neither the
        // directory nor the mount point is created.
        const QDir dir = GreyfellCommon::reportDirectory();
        CHECK(dir.absolutePath().toStdString() == stick + "/Reports/" + todayText());
        CHECK_FALSE(dir.exists());
        CHECK(access(stick.c_str(), F_OK) != 0);
    }
}

TEST_CASE("directory trees are removed whole")
{
    TestRoot root;
    const std::string base = root.path("/tmp/remove");
    const std::string outside = root.path("/tmp/outside");
    REQUIRE(makeDirs(base + "/empty"));
    REQUIRE(makeDirs(base + "/sub/deeper"));
    REQUIRE(makeDirs(outside));
    REQUIRE(writeTextFile(base + "/.hidden", "h"));
    REQUIRE(writeTextFile(base + "/sub/.also", "a"));
    REQUIRE(writeTextFile(base + "/sub/deeper/file", "f"));
    REQUIRE(writeTextFile(outside + "/precious", "p"));
    // The link inside the tree points outside it. Removal must delete the link itself and not
    // follow it, which the intact precious file proves.
    REQUIRE(symlink(outside.c_str(), (base + "/link").c_str()) == 0);

    CHECK(GreyfellCommon::removeDirectory(QDir(QString::fromStdString(base))));
    CHECK(access(base.c_str(), F_OK) != 0);
    CHECK(readTextFile(outside + "/precious") == "p");

    // An empty directory is removed just as a full one; removing a directory that is already gone
    // returns false.
    REQUIRE(makeDirs(base));
    CHECK(GreyfellCommon::removeDirectory(QDir(QString::fromStdString(base))));
    CHECK(access(base.c_str(), F_OK) != 0);
    CHECK_FALSE(GreyfellCommon::removeDirectory(QDir(QString::fromStdString(base))));
}

TEST_CASE("moving a directory tree never loses a file")
{
    TestRoot root;
    const std::string source = root.path("/tmp/source");
    const std::string destination = root.path("/tmp/destination");
    std::map<std::string, std::string> files;
    // 12 directories with three files and one hidden file each, plus top.txt, make 49 files. Each
    // content is different, so a copy in the wrong place is caught.
    for (int d = 0; d < 12; ++d) {
        const std::string dir = "/dir" + std::to_string(d);
        for (int f = 0; f < 3; ++f)
            files[dir + "/file" + std::to_string(f)] = "content " + std::to_string(d * 10 + f);
        files[dir + "/.hidden"] = "hidden " + std::to_string(d);
    }
    files["/top.txt"] = "top";
    for (const auto& file : files) {
        REQUIRE(makeDirs(pathDirName(source + file.first)));
        REQUIRE(writeTextFile(source + file.first, file.second));
    }
    REQUIRE(makeDirs(source + "/emptydir"));
    const QString from = QString::fromStdString(source);
    const QString to = QString::fromStdString(destination);

    SUBCASE("the whole tree arrives and the source goes")
    {
        // The move must carry every file with its content and the empty directory too, and then
        // remove the source.
        CHECK(GreyfellCommon::moveDirectory(from, to));
        for (const auto& file : files)
            CHECK(readTextFile(destination + file.first) == file.second);
        CHECK(pathIsDirectory(destination + "/emptydir", false));
        CHECK(access(source.c_str(), F_OK) != 0);
    }
    SUBCASE("a failure leaves the source whole and takes back only its own copy")
    {
        // A file already at the destination makes the copy of dir7/file1 fail while the move is
        // under way.
        REQUIRE(makeDirs(destination + "/dir7"));
        REQUIRE(writeTextFile(destination + "/dir7/file1", "already here"));
        // After the failure the source must be complete, and the destination must hold only what
        // was there before: the move takes back its own copies and keeps the existing file with
        // its content.
        CHECK_FALSE(GreyfellCommon::moveDirectory(from, to));
        for (const auto& file : files)
            CHECK(readTextFile(source + file.first) == file.second);
        CHECK(pathIsDirectory(source + "/emptydir", false));
        CHECK(entriesOf(destination) == std::vector<std::string>{"dir7"});
        CHECK(entriesOf(destination + "/dir7") == std::vector<std::string>{"file1"});
        CHECK(readTextFile(destination + "/dir7/file1") == "already here");
    }
    SUBCASE("a tree is not moved into itself")
    {
        // A destination inside the source or equal to it is refused, and the inner path is not
        // created.
        CHECK_FALSE(GreyfellCommon::moveDirectory(from, from + "/dir3/inner"));
        CHECK_FALSE(GreyfellCommon::moveDirectory(from, from));
        for (const auto& file : files)
            CHECK(readTextFile(source + file.first) == file.second);
        CHECK(access((source + "/dir3/inner").c_str(), F_OK) != 0);
    }
    SUBCASE("a missing source moves nothing")
    {
        // A missing source fails before anything is made at the destination.
        CHECK_FALSE(GreyfellCommon::moveDirectory(from + "/missing", to));
        CHECK(access(destination.c_str(), F_OK) != 0);
    }
}
