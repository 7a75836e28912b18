/*
 * Tests the CDebug logger and its helpers CDebugLevel and CDebugCategory. It covers level names,
 * letters and colours, per-category switches and path shortening. It also covers how the logger
 * creates, reads and rewrites its rules file (cdebug.ini) and options file (cdebug.cnf), how
 * passes combines global and category switches, and the layout of output lines. Further cases
 * cover console options, the timed reload and its switch-off, loggers under replaced test roots,
 * concurrent logging, and exit on a fatal message. Most tests build a logger in a fresh TestRoot
 * through LoggerSetup. They edit files through replaceFile so each write has its own modification
 * time, read stdout through StdoutCapture, and switch the clock to manual where times must be
 * predictable.
 */
#include "cdebug.h"
#include "clock.h"
#include "cmdrunner.h"
#include "open_files.h"
#include "test_capture.h"
#include "test_root.h"
#include "test_wait.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The options file a fresh logger writes. The fourteen switches and numbers come in byte order of
// their keys, then the time pattern on a fifteenth line of its own.
const char* const defaultOptionsText =
    "Colorizer=0\nConsole=1\nDataLogger=0\nErrorLogger=1\nExitOnAssert=0\nPathDepth=1\n"
    "PathDepthSevere=0\nQueueSize=20\ncritical=1\ndebug=0\nfatal=1\ninfo=0\nlogging=0\n"
    "warning=1\nmConfigTimeFormat=%F %X\n";

// Replaces a file and gives it a modification time of its own, so that the
// logger sees the edit even within one tick of the file system's clock.
bool replaceFile(const std::string& path, const std::string& text)
{
    // One counter shared by all callers, including concurrent threads. Each write gets a different
    // second, increasing by one each time, so a check sees it as changed.
    static std::atomic<time_t> stamp{1000000000};
    const time_t mine = stamp++;
    const struct timespec times[2] = {{mine, 0}, {mine, 0}};
    // The stamp is applied only after the write succeeded, and access and modification times are
    // both set to the same second.
    return writeTextFile(path, text) && utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Like replaceFile, but the test fails when the write or the stamp fails.
void editFile(const std::string& path, const std::string& text)
{
    REQUIRE(replaceFile(path, text));
}

// The options file text with the given entries replaced or added.
std::string optionsWith(const std::map<std::string, std::string>& changes)
{
    // A copy of the changes. Each key found among the defaults is erased after its line is
    // replaced in place, so only new keys remain. These are appended in map (byte) order. Example:
    // {debug: 1, MyKey: 2} turns debug=0 into debug=1 where it stands and adds MyKey=2 after the
    // time pattern.
    std::map<std::string, std::string> remaining = changes;
    std::istringstream in(defaultOptionsText);
    std::string text;
    std::string line;
    while (std::getline(in, line)) {
        // The key is everything before the first '='. A line without one uses the whole line as
        // its key.
        const std::string key = line.substr(0, line.find('='));
        const auto change = remaining.find(key);
        if (change != remaining.end()) {
            text += key + "=" + change->second + "\n";
            remaining.erase(change);
        } else {
            text += line + "\n";
        }
    }
    for (const auto& added : remaining)
        text += added.first + "=" + added.second + "\n";
    return text;
}

// getline drops each line end, and a last line without a line end is still returned.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A logger of its own in a fresh stand-in root.
struct LoggerSetup {
    // Declared first, so the root exists when dir and logger are initialised from it, and it is
    // destroyed after the logger.
    TestRoot root;
    std::string dir = root.path("/cfg");
    std::unique_ptr<CDebug> logger = std::make_unique<CDebug>(dir);

    // Rewrites the options file and forces a check at once, so the change is in force without
    // waiting for the reload thread.
    void setOptions(const std::map<std::string, std::string>& changes)
    {
        editFile(logger->configFilePath(), optionsWith(changes));
        logger->checkLoggingFiles();
    }
    void setRules(const std::string& text)
    {
        editFile(logger->rulesFilePath(), text);
        logger->checkLoggingFiles();
    }
    // Reads from disk directly, to see what the logger actually wrote.
    std::string rules() const { return readTextFile(dir + "/cdebug.ini"); }
    std::string options() const { return readTextFile(dir + "/cdebug.cnf"); }
    std::string capturePath() const { return root.path("/tmp/stdout.txt"); }
};

// Builds the block the logger writes for one category: a blank line, then one name.level=true or
// false line per level, in the order debug, warning, critical, logging, info, fatal. switches
// holds one '0' or '1' per level in that order. For example, "011001" turns on warning, critical
// and fatal.
std::string block(const std::string& category, const char* switches)
{
    static const char* const names[] = {"debug", "warning", "critical", "logging", "info", "fatal"};
    std::string text = "\n";
    for (int level = 0; level < 6; ++level)
        text += category + "." + names[level] + "=" + (switches[level] == '1' ? "true" : "false") + "\n";
    return text;
}

}  // namespace

TEST_CASE("levels: names, letters and colours, and the way back from a name")
{
    struct LevelCase {
        int level;
        const char* name;
        const char* letter;
        const char* colour;
    } const cases[] = {
        {CDebugLevel::DEB, "debug", "D", "\x1b[1;32m"},    {CDebugLevel::WAR, "warning", "W", "\x1b[1;31m"},
        {CDebugLevel::CRI, "critical", "C", "\x1b[1;31m"}, {CDebugLevel::LOG, "logging", "L", "\x1b[1;36m"},
        {CDebugLevel::INF, "info", "I", "\x1b[1;33m"},     {CDebugLevel::FAT, "fatal", "F", "\x1b[1;31m"},
    };
    // Each level maps to its name and back, and to its letter. Colorize wraps the given text, or
    // the letter when no text is given, between the level's prefix and one common closing
    // sequence.
    for (const LevelCase& c : cases) {
        CAPTURE(c.level);
        CHECK(CDebugLevel::level2String(c.level) == c.name);
        CHECK(CDebugLevel::string2Level(c.name) == c.level);
        CHECK(CDebugLevel::levelToChar(c.level) == c.letter);
        CHECK(CDebugLevel::Colorize(c.level, "x") == std::string(c.colour) + "x\x1b[1;37m");
        CHECK(CDebugLevel::Colorize(c.level) == std::string(c.colour) + c.letter + "\x1b[1;37m");
    }
    // Values outside the six levels get the name LEV_NO and the letter U, and Colorize returns the
    // text unwrapped.
    for (int outside : {6, 7, -1, 1000}) {
        CAPTURE(outside);
        CHECK(CDebugLevel::level2String(outside) == "LEV_NO");
        CHECK(CDebugLevel::levelToChar(outside) == "U");
        CHECK(CDebugLevel::Colorize(outside, "text") == "text");
    }
    // Name lookup is exact, so other case, trailing space, abbreviations and LEV_NO itself all
    // fail.
    for (const char* unknown : {"Debug", "DEBUG", "", "debug ", "LEV_NO", "warn"}) {
        CAPTURE(unknown);
        CHECK(CDebugLevel::string2Level(unknown) == CDebugLevel::LEV_NO);
    }
    CHECK(std::string(CDebugLevel::name()) == "CDebugLevel");
}

TEST_CASE("categories: defaults, setting by name and value text, and the rules block")
{
    // A new category starts with warning, critical and fatal on and the rest off.
    CDebugCategory category("cDefault");
    CHECK(category.getString() == block("cDefault", "011001"));
    CHECK(category.getString(CDebugLevel::DEB) == "cDefault.debug=false\n");

    // Only the exact text "true" switches a level on, and any other text switches it off. That is
    // why "TRUE" drops warning to 0 and "true " leaves info off. An unknown name or a level
    // outside the range changes nothing.
    category.set("debug", "true");
    category.set("warning", "TRUE");
    category.set("info", "true ");
    category.set("bogus", "true");
    category.set(CDebugLevel::LEV_NO, true);
    category.set(-1, true);
    CHECK(category.getString() == block("cDefault", "101001"));
    CHECK_FALSE(category.get(CDebugLevel::LEV_NO));
    CHECK_FALSE(category.get(-1));

    // set with only a level turns that level on, and setInfo sets the info switch, giving 101111.
    category.set(CDebugLevel::LOG);
    category.setInfo(true);
    CHECK(category.getString() == block("cDefault", "101111"));
    // clearAll turns every level off, and resetAll brings back the 011001 defaults.
    category.clearAll();
    CHECK(category.getString() == block("cDefault", "000000"));
    category.resetAll();
    CHECK(category.getString() == block("cDefault", "011001"));
}

TEST_CASE("source paths are shortened by depth after dropping everything up to the first \"sw\"")
{
    // Everything up to and including the first "sw" is dropped. Depth then keeps that many
    // trailing components, and depth 0 keeps all that remains, hence "_drv/..." here.
    const std::string deep = "../../../vk_lib/sw_drv/RTkernel/linux/src/threadfunc.cpp";
    struct PathCase {
        std::string path;
        int depth;
        std::string shown;
    } const cases[] = {
        {deep, 0, "_drv/RTkernel/linux/src/threadfunc.cpp"},
        {deep, 1, "threadfunc.cpp"},
        {deep, 2, "src/threadfunc.cpp"},
        {"main.cpp", 0, "main.cpp"},
        {"main.cpp", 1, "main.cpp"},
        {"main.cpp", 5, "main.cpp"},
        {"a/b.cpp", 5, "a/b.cpp"},
        {"/a/b.cpp", 5, "a/b.cpp"},
        {"/a/b.cpp", 2, "a/b.cpp"},
        {"/work/main/drivers/canio.cpp", 1, "canio.cpp"},
        {"/work/main/drivers/canio.cpp", 2, "drivers/canio.cpp"},
        {"dir/", 1, ""},
        {"", 1, ""},
    };
    // The expected values show that a leading slash is not kept even when depth exceeds the number
    // of components. A path ending in '/' leaves an empty last component, so it shows as "".
    for (const PathCase& c : cases) {
        CAPTURE(c.path);
        CAPTURE(c.depth);
        CHECK(CDebug::shortenPath(c.path, c.depth) == c.shown);
    }
}

TEST_CASE("a fresh configuration directory gets the rules header and the fourteen default options")
{
    // A fresh directory gets a rules file with only the header, and an options file and
    // configString identical to the defaults.
    LoggerSetup setup;
    CHECK(setup.rules() == "[rules]\n");
    CHECK(setup.options() == defaultOptionsText);
    CHECK(setup.logger->configString() == defaultOptionsText);

    SUBCASE("a category's first use adds its block at the next check, in byte order")
    {
        // passes records new categories in memory only. The file is unchanged until
        // checkLoggingFiles writes them out.
        setup.logger->passes(CDebugLevel::DEB, "cZeta");
        setup.logger->passes(CDebugLevel::DEB, "cAlpha");
        setup.logger->passes(CDebugLevel::DEB, "Zulu");
        CHECK(setup.rules() == "[rules]\n");
        setup.logger->checkLoggingFiles();
        // Blocks come in byte order, so the uppercase Zulu sorts before cAlpha.
        CHECK(setup.rules() ==
              "[rules]\n" + block("Zulu", "011001") + block("cAlpha", "011001") + block("cZeta", "011001"));
        CHECK(setup.logger->categoryNames() == "Zulu\ncAlpha\ncZeta\n");
    }
    SUBCASE("an unknown category is reported and not created")
    {
        // Looking a category up does not create it.
        CHECK(setup.logger->getDebugLevelsOfCategory("cNobody") == "Unknown Category");
        CHECK(setup.logger->categoryNames().empty());
        setup.logger->passes(CDebugLevel::WAR, "cSomebody");  // the global switch decides alone
        CHECK(setup.logger->categoryNames().empty());
        // The global debug switch is off, so the category is consulted, and that consultation
        // creates it with the defaults.
        setup.logger->passes(CDebugLevel::DEB, "cSomebody");
        CHECK(setup.logger->getDebugLevelsOfCategory("cSomebody") == block("cSomebody", "011001"));
    }
    SUBCASE("existing files are read, kept where valid, and written back in the logger's layout")
    {
        // The logger is destroyed before the files are edited. The new logger reads them at
        // construction.
        setup.logger.reset();
        // CRLF line ends are accepted. A line without '=', without a category name, with an
        // unknown level, or without a value is dropped. cInit gains debug (111001), and cNew loses
        // warning (001001).
        editFile(setup.dir + "/cdebug.ini",
                 "[rules]\r\n\r\ncInit.debug=true\r\nnonsense\r\n.debug=true\r\ncInit.bogus=true\r\n"
                 "cNew.warning=false\r\ncNew.info");
        // The expected result shows how numbers are read. "abc" becomes 0 and "3x" becomes 3, so
        // leading digits count. An unknown numeric key is kept and sorted in, a line with an empty
        // key is dropped, and the time pattern keeps its spaces.
        editFile(setup.dir + "/cdebug.cnf",
                 "QueueSize=abc\nPathDepth=3x\nMyKey=-7\n=5\nmConfigTimeFormat= %H \ndebug=1\n");
        setup.logger = std::make_unique<CDebug>(setup.dir);
        CHECK(setup.rules() == "[rules]\n" + block("cInit", "111001") + block("cNew", "001001"));
        CHECK(setup.options() == "Colorizer=0\nConsole=1\nDataLogger=0\nErrorLogger=1\nExitOnAssert=0\nMyKey=-7\n"
                                 "PathDepth=3\nPathDepthSevere=0\nQueueSize=0\ncritical=1\ndebug=1\nfatal=1\ninfo=0\n"
                                 "logging=0\nwarning=1\nmConfigTimeFormat= %H \n");
        CHECK(setup.logger->timeFormat() == " %H ");
    }
}

TEST_CASE("on a full medium the rules and options files are rewritten whole or not at all")
{
    TestRoot root;
    const std::string dir = root.path("/cfg");
    const std::string rulesPath = dir + "/cdebug.ini";
    const std::string optionsPath = dir + "/cdebug.cnf";
    const std::string rules = "[rules]\ncInit.debug=true\ncInit.info=true\n";
    // Debug and QueueSize differ from the defaults, so a lost or cut file would show in the
    // comparison afterwards.
    const std::string options = optionsWith({{"debug", "1"}, {"QueueSize", "5"}});
    REQUIRE(makeDirs(dir));
    REQUIRE(writeTextFile(rulesPath, rules));
    REQUIRE(writeTextFile(optionsPath, options));
    // Read at start and written back longer in the logger's own layout; the
    // medium takes only the first 64 bytes of a file.
    const int status = runInChild(
        [&dir] {
            // The limit applies only inside the child, so the parent's later writes have room. A
            // return of 2 marks that the limit could not be set.
            if (!limitFileSize(64))
                return 2;
            CDebug logger(dir);
            logger.passes(CDebugLevel::DEB, "cMore");
            // status is 0 only when both rewrites report failure by returning false.
            return !logger.writeFilterRules() && !logger.writeConfig() ? 0 : 1;
        },
        nullptr);
    CHECK(status == 0);
    // Neither file was cut short, because the old contents are still whole.
    CHECK(readTextFile(rulesPath) == rules);
    CHECK(readTextFile(optionsPath) == options);
    // No .part temporary remains after the failed rewrites.
    CHECK(globPaths(dir + "/cdebug.*.part", false).empty());

    // With room again the next start writes both in full.
    CDebug logger(dir);
    // cMore existed only in the child. The new logger rewrites cInit in its own layout, with debug
    // and info on (111011).
    CHECK(readTextFile(rulesPath) == "[rules]\n" + block("cInit", "111011"));
    // The options already followed the logger's layout, so rewriting leaves them byte for byte the
    // same.
    CHECK(readTextFile(optionsPath) == options);
}

TEST_CASE("filter: global switches first, then the category's switches")
{
    LoggerSetup setup;
    CDebug& logger = *setup.logger;
    // A level whose global switch is on passes for any category. A level whose global switch is
    // off is decided by the category, and a new category has debug, logging and info off.
    for (const char* category : {"cDefault", "cInit", "cAnything"}) {
        CAPTURE(category);
        CHECK_FALSE(logger.passes(CDebugLevel::DEB, category));
        CHECK(logger.passes(CDebugLevel::WAR, category));
        CHECK(logger.passes(CDebugLevel::CRI, category));
        CHECK_FALSE(logger.passes(CDebugLevel::LOG, category));
        CHECK_FALSE(logger.passes(CDebugLevel::INF, category));
        CHECK(logger.passes(CDebugLevel::FAT, category));
        CHECK_FALSE(logger.passes(CDebugLevel::LEV_NO, category));
        CHECK_FALSE(logger.passes(-1, category));
    }

    CHECK_FALSE(logger.passes(CDebugLevel::DEB, nullptr));  // a missing name counts as ""
    CHECK(logger.passes(CDebugLevel::CRI, nullptr));

    // A category switch turns a globally-off level on for that one category.
    setup.setRules("[rules]\ncInit.debug=true\ncInit.warning=false\n");
    CHECK(logger.passes(CDebugLevel::DEB, "cInit"));
    CHECK_FALSE(logger.passes(CDebugLevel::DEB, "cDefault"));
    CHECK(logger.passes(CDebugLevel::WAR, "cInit"));  // the global warning switch wins

    // "TRUE" is not "true", so cInit's debug switch goes back off.
    setup.setRules("[rules]\ncInit.debug=TRUE\n");
    CHECK_FALSE(logger.passes(CDebugLevel::DEB, "cInit"));

    // Global debug on passes every category, even one never seen. Global warning off hands warning
    // to each category's own switch.
    setup.setOptions({{"debug", "1"}, {"warning", "0"}});
    CHECK(logger.passes(CDebugLevel::DEB, "cDefault"));
    CHECK(logger.passes(CDebugLevel::DEB, "cNew"));
    CHECK(logger.passes(CDebugLevel::WAR, "cDefault"));  // the category's own switch
    setup.setRules("[rules]\ncDefault.warning=false\n");
    CHECK_FALSE(logger.passes(CDebugLevel::WAR, "cDefault"));

    // After logLevelsDefault no level passes for cInit, not even debug, which the options switched
    // on globally.
    logger.logLevelsDefault();
    for (int level = CDebugLevel::DEB; level <= CDebugLevel::FAT; ++level)
        CHECK_FALSE(logger.passes(level, "cInit"));
    logger.logLevelsReset();
    CHECK(logger.passes(CDebugLevel::WAR, "cDefault"));
    CHECK_FALSE(logger.passes(CDebugLevel::DEB, "cDefault"));
    // setLevelForAll changes only categories already known. cLater, first seen afterwards, keeps
    // info off.
    logger.setLevelForAll("info", "true");
    CHECK(logger.passes(CDebugLevel::INF, "cInit"));
    CHECK(logger.passes(CDebugLevel::INF, "cDefault"));
    CHECK_FALSE(logger.passes(CDebugLevel::INF, "cLater"));
}

TEST_CASE("output lines follow the fixed layout")
{
    LoggerSetup setup;
    struct LayoutCase {
        const char* what;
        std::map<std::string, std::string> options;
        int level;
        const char* category;
        int line;
        const char* file;
        const char* function;
        const char* text;
        const char* expected;  // T stands for the time text
    } const cases[] = {
        {"debug line",
         {},
         CDebugLevel::DEB,
         "cDefault",
         72,
         "../src/main.cpp",
         "main",
         "splash screen loaded",
         "[T D][   72][cDefault] main.cpp - main() - splash screen loaded\n"},
        {"severe path depth 0 keeps the whole path",
         {},
         CDebugLevel::WAR,
         "cCan",
         7,
         "../drivers/canio.cpp",
         "canioInit",
         "w",
         "[T W][    7][cCan] ../drivers/canio.cpp - canioInit() - w\n"},
        {"six-digit line numbers widen the field",
         {},
         CDebugLevel::CRI,
         "cCan",
         123456,
         "a.cpp",
         "f",
         "c",
         "[T C][123456][cCan] a.cpp - f() - c\n"},
        {"fatal text is framed",
         {},
         CDebugLevel::FAT,
         "cDefault",
         1,
         "x/y.cpp",
         "g",
         "boom",
         "[T F][    1][cDefault] x/y.cpp - g() - >>> FATAL( boom ) <<<\n"},
        {"colour around the letter",
         {{"Colorizer", "1"}},
         CDebugLevel::INF,
         "cTip",
         99999,
         "t.cpp",
         "h",
         "i",
         "[T \x1b[1;33mI\x1b[1;37m][99999][cTip] t.cpp - h() - i\n"},
        {"path depth 2",
         {{"PathDepth", "2"}},
         CDebugLevel::LOG,
         "cUpdate",
         10,
         "/a/b/c.cpp",
         "k",
         "l",
         "[T L][   10][cUpdate] b/c.cpp - k() - l\n"},
        {"unknown level without colour", {}, 6, "cX", 3, "p/q.cpp", "f", "t", "[T U][    3][cX]  - f() - t\n"},
        {"unknown level with colour",
         {{"Colorizer", "1"}},
         9,
         "cX",
         3,
         "p/q.cpp",
         "f",
         "t",
         "[T ][    3][cX]  - f() - t\n"},
        {"production command is raw", {}, CDebugLevel::FAT, "cProdCmd", 3, "p.cpp", "f", "CMD 1", "CMD 1"},
        {"production response ends a line at logging",
         {},
         CDebugLevel::LOG,
         "cProdRes",
         3,
         "p.cpp",
         "f",
         "RES 1",
         "RES 1\n"},
        {"production response without line end otherwise",
         {},
         CDebugLevel::INF,
         "cProdRes",
         3,
         "p.cpp",
         "f",
         "RES 2",
         "RES 2"},
    };

    // With the manual clock, clockGetMs stays put during each case, so the expected time text can
    // be built before logging.
    clockUseManual();
    for (const LayoutCase& c : cases) {
        CAPTURE(c.what);
        std::map<std::string, std::string> options = c.options;
        // QueueSize 0 makes the line appear before log returns. The pattern "0" selects the
        // millisecond counter instead of a wall-clock pattern.
        options["QueueSize"] = "0";
        options["mConfigTimeFormat"] = "0";
        setup.setOptions(options);
        char time[16];
        // The counter is right-aligned in seven characters, the same width as the time field of a
        // line.
        std::snprintf(time, sizeof time, "%7u", static_cast<unsigned>(clockGetMs()));
        std::string expected = c.expected;
        // The 'T' after '[' becomes the time text. The raw production cases contain no "[T " and
        // are compared as they stand.
        const size_t t = expected.find("[T ");
        if (t != std::string::npos)
            expected.replace(t + 1, 1, time);
        StdoutCapture capture(setup.capturePath());
        setup.logger->log(c.level, c.category, c.line, c.file, c.function, "%s", c.text);
        CHECK(capture.text() == expected);
    }
    // timeStamp("0") pads the millisecond count to seven columns, so 123 would become four spaces
    // followed by 123.
    clockAdvanceMs(123);
    CHECK(setup.logger->timeStamp("0") ==
          std::string(7 - std::to_string(clockGetMs()).size(), ' ') + std::to_string(clockGetMs()));
    clockUseReal();
}

TEST_CASE("the wall-clock stamp carries milliseconds after the pattern")
{
    LoggerSetup setup;
    // The zone is forced to UTC so the expected text does not depend on the machine. The old
    // value, or its absence, is restored at the end.
    const char* savedTz = std::getenv("TZ");
    const std::string oldTz = savedTz ? savedTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct timespec when = {};
    when.tv_sec = 1368799407;  // 2013-05-17 14:03:27 UTC
    // cmdSetWallClock moves the system clock. REQUIRE stops the test if it cannot.
    REQUIRE(cmdSetWallClock(when));
    setup.setOptions({{"QueueSize", "0"}, {"debug", "1"}});

    StdoutCapture capture(setup.capturePath());
    CDebug& logger = *setup.logger;
    logger.log(CDebugLevel::DEB, "cDefault", 72, "main.cpp", "main", "splash screen loaded");
    const std::string line = capture.text();
    // The second may read 27 or 28, since time passes between setting the clock and logging. The
    // three digits after the pattern are milliseconds.
    CHECK(std::regex_match(line, std::regex("\\[2013-05-17 14:03:2[78]:\\d{3} D\\]\\[   72\\]\\[cDefault\\] "
                                            "main.cpp - main\\(\\) - splash screen loaded\n")));
    CHECK(std::regex_match(logger.timeStamp("%Y"), std::regex("2013:\\d{3}")));
    // An empty pattern gives an empty stamp, with no milliseconds either.
    CHECK(logger.timeStamp("").empty());

    when.tv_sec = time(nullptr);
    REQUIRE(cmdSetWallClock(when));
    if (savedTz)
        setenv("TZ", oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_CASE("options that decide what reaches the console")
{
    LoggerSetup setup;
    CDebug& logger = *setup.logger;

    SUBCASE("Console=0 writes fatal messages only")
    {
        setup.setOptions({{"QueueSize", "0"}, {"Console", "0"}});
        StdoutCapture capture(setup.capturePath());
        logger.log(CDebugLevel::WAR, "cDefault", 1, "a.cpp", "f", "hidden warning");
        logger.log(CDebugLevel::FAT, "cDefault", 2, "a.cpp", "f", "shown fatal");
        const std::vector<std::string> lines = splitLines(capture.text());
        REQUIRE(lines.size() == 1);
        CHECK(lines[0].find(">>> FATAL( shown fatal ) <<<") != std::string::npos);
    }
    SUBCASE("an empty time pattern suppresses every line, fatal ones too")
    {
        setup.setOptions({{"QueueSize", "0"}, {"mConfigTimeFormat", ""}});
        StdoutCapture capture(setup.capturePath());
        logger.log(CDebugLevel::WAR, "cDefault", 1, "a.cpp", "f", "w");
        logger.log(CDebugLevel::FAT, "cDefault", 2, "a.cpp", "f", "x");
        CHECK(capture.text().empty());
    }
    SUBCASE("QueueSize 0 writes before the call returns")
    {
        setup.setOptions({{"QueueSize", "0"}});
        StdoutCapture capture(setup.capturePath());
        for (int i = 0; i < 20; ++i) {
            logger.log(CDebugLevel::WAR, "cDefault", i, "a.cpp", "f", "now %d", i);
            // peek reads the output captured so far without ending the capture, so each line is
            // seen right after its call returns.
            const std::string seen = capture.peek();
            REQUIRE(seen.find("now " + std::to_string(i) + "\n") != std::string::npos);
        }
    }
    SUBCASE("queued messages are all written, in order, by the time the logger is gone")
    {
        StdoutCapture capture(setup.capturePath());
        for (int i = 0; i < 3000; ++i)
            logger.log(CDebugLevel::WAR, "cDefault", i, "a.cpp", "f", "queued %d", i);
        // With the default QueueSize of 20 the messages are queued. Destroying the logger must
        // write all 3000 before the capture is read.
        setup.logger.reset();
        const std::vector<std::string> lines = splitLines(capture.text());
        REQUIRE(lines.size() == 3000);
        for (int i = 0; i < 3000; ++i)
            if (lines[i].find("queued " + std::to_string(i)) == std::string::npos)
                FAIL("line " << i << " is " << lines[i]);
    }
    SUBCASE("a message longer than the buffer is cut to 1023 characters")
    {
        setup.setOptions({{"QueueSize", "0"}});
        const std::string longText(3000, 'x');
        StdoutCapture capture(setup.capturePath());
        // cProdCmd output is raw, with no prefix and no line end. The 3000 x's are cut to 1023,
        // and the '|' from the second call follows directly.
        logger.log(CDebugLevel::WAR, "cProdCmd", 1, "a.cpp", "f", "%s", longText.c_str());
        logger.logVariant(CDebugLevel::WAR, "cProdCmd", 1, "a.cpp", "f", "|");
        CHECK(capture.text() == std::string(1023, 'x') + "|");
    }
    SUBCASE("printConfig lists every option and the time pattern")
    {
        StdoutCapture capture(setup.capturePath());
        logger.printConfig();
        const std::vector<std::string> lines = splitLines(capture.text());
        // Fourteen options plus the time pattern. In key order QueueSize is the eighth line, at
        // index 7.
        REQUIRE(lines.size() == 15);
        CHECK(lines[0] == "mConfigMap[ Colorizer ] = 0");
        CHECK(lines[7] == "mConfigMap[ QueueSize ] = 20");
        CHECK(lines[14] == "mConfigTimeFormat = %F %X");
    }
}

TEST_CASE("the reload thread checks the files every 5000 ms of the monotonic clock")
{
    LoggerSetup setup;
    clockUseManual();
    // Registers cTimed, so the timed check has a new block to write.
    setup.logger->passes(CDebugLevel::DEB, "cTimed");
    editFile(setup.dir + "/cdebug.ini", "[rules]\ncInit.debug=true\n");
    // 4000 ms of manual time is short of the 5000 ms period.
    clockAdvanceMs(4000);
    // Something that must not happen: a moment of real time for an early check to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CHECK_FALSE(setup.logger->passes(CDebugLevel::DEB, "cInit"));
    // Passing 5000 ms must bring a check. waitFor polls for up to 10000 ms of real time.
    clockAdvanceMs(1100);
    CHECK(waitFor([&] { return setup.logger->passes(CDebugLevel::DEB, "cInit"); }, 10000));
    clockUseReal();
    waitFor([&] { return setup.rules().find("cTimed.fatal") != std::string::npos; }, 10000);
    // The file holds the edited cInit with debug on and the registered cTimed with the defaults,
    // in byte order.
    CHECK(setup.rules() == "[rules]\n" + block("cInit", "111001") + block("cTimed", "011001"));
}

TEST_CASE("with the check switched off the files are left alone")
{
    LoggerSetup setup;
    CHECK(setup.logger->getCheckLoggingFile());
    // With the check off, checkLoggingFiles neither reads the edit nor rewrites the file.
    setup.logger->clearCheckLoggingFile();
    CHECK_FALSE(setup.logger->getCheckLoggingFile());
    editFile(setup.dir + "/cdebug.ini", "[rules]\ncInit.debug=true\n");
    setup.logger->passes(CDebugLevel::WAR, "cFresh");
    setup.logger->checkLoggingFiles();
    CHECK_FALSE(setup.logger->passes(CDebugLevel::DEB, "cInit"));
    CHECK(setup.rules() == "[rules]\ncInit.debug=true\n");
}

TEST_CASE("switching the check off waits for a check under way: a directory removed then stays gone")
{
    LoggerSetup setup;
    // Rules long enough for the check to be seen reading them.
    std::string text = "[rules]\n";
    for (int line = 0; line < 300000; ++line)
        text += "#\n";
    editFile(setup.logger->rulesFilePath(), text);
    const std::string rules = canonicalPath(setup.logger->rulesFilePath());
    REQUIRE_FALSE(rules.empty());

    // The check runs on its own thread. descriptorsOn counts open descriptors on the rules file,
    // and a count above zero shows the read is under way.
    std::thread check([&] { setup.logger->checkLoggingFiles(); });
    CHECK(waitFor([&] { return descriptorsOn(rules) > 0; }, 10000));
    // This call must not return while the check is still running. Otherwise the check could write
    // into the directory after it is removed and bring it back.
    setup.logger->clearCheckLoggingFile();
    REQUIRE(removeTree(setup.dir));
    check.join();
    // The directory must still be absent after the check thread has finished.
    CHECK(access(setup.dir.c_str(), F_OK) != 0);
}

TEST_CASE("a logger below a stand-in root leaves its files alone while another root is in force")
{
    auto root = std::make_unique<TestRoot>();
    const std::string dir = root->path("/cfg");
    auto logger = std::make_unique<CDebug>(dir);
    const std::string rulesPath = logger->rulesFilePath();

    SUBCASE("the root replaced by another and removed, with a check under way and one due: it stays gone")
    {
        std::string text = "[rules]\n";
        for (int line = 0; line < 300000; ++line)
            text += "#\n";
        editFile(rulesPath, text);
        const std::string rules = canonicalPath(rulesPath);
        REQUIRE_FALSE(rules.empty());
        std::thread check([&] { logger->checkLoggingFiles(); });
        CHECK(waitFor([&] { return descriptorsOn(rules) > 0; }, 10000));
        // The path is saved before the root is destroyed, because destroying it removes the
        // directory.
        const std::string rootDir = root->dir();
        root.reset();
        check.join();
        REQUIRE(access(rootDir.c_str(), F_OK) != 0);
        // What the reload thread and the logger's users do later.
        logger->passes(CDebugLevel::WAR, "cLate");
        logger->checkLoggingFiles();
        logger->writeFilterRules();
        logger->writeConfig();
        // None of the calls above may recreate the removed root.
        CHECK(access(rootDir.c_str(), F_OK) != 0);
    }
    SUBCASE("a root made over it and dropped again: the files are read once the logger's root is back")
    {
        {
            // While another TestRoot is alive, the check neither reads the edit nor rewrites the
            // file, which keeps the edited text.
            TestRoot other;
            editFile(rulesPath, "[rules]\ncInit.debug=true\n");
            logger->checkLoggingFiles();
            CHECK_FALSE(logger->passes(CDebugLevel::DEB, "cInit"));
            CHECK(readTextFile(rulesPath) == "[rules]\ncInit.debug=true\n");
        }
        // With the other root gone, the next check reads the edit.
        logger->checkLoggingFiles();
        CHECK(logger->passes(CDebugLevel::DEB, "cInit"));
    }
    // The logger is destroyed while its root, where still alive, exists.
    logger.reset();
}

TEST_CASE("eight threads log while the rules change and categories appear: each message once, in order")
{
    LoggerSetup setup;
    CDebug& logger = *setup.logger;
    constexpr int threads = 8;
    constexpr int perThread = 12500;
    std::atomic<bool> done{false};
    // doctest runs the case once per subcase. The empty one keeps the default queue, and the other
    // switches to writing in each calling thread.
    SUBCASE("queued to the writer thread")
    { }
    SUBCASE("written by each calling thread")
    {
        setup.setOptions({{"QueueSize", "0"}});
    }
    StdoutCapture capture(setup.capturePath());

    // The editor keeps rewriting the rules, flipping cStress0.debug and adding a new category each
    // round, and forces a check each time, racing the logging threads.
    std::thread editor([&] {
        int round = 0;
        while (!done.load()) {
            replaceFile(logger.rulesFilePath(), "[rules]\ncStress0.debug=" + std::string(round % 2 ? "true" : "false") +
                                                    "\ncEdited" + std::to_string(round) + ".info=true\n");
            logger.checkLoggingFiles();
            ++round;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::vector<std::thread> loggers;
    for (int t = 0; t < threads; ++t) {
        loggers.emplace_back([&logger, t] {
            const std::string category = "cStress" + std::to_string(t);
            for (int n = 0; n < perThread; ++n) {
                // Every 500 messages a new category is registered through the debug filter, since
                // debug is globally off.
                if (n % 500 == 0)
                    logger.passes(CDebugLevel::DEB, ("cNew" + std::to_string(t) + "_" + std::to_string(n)).c_str());
                // Warning is globally on, so every message passes while the filter still runs
                // against the changing rules.
                if (logger.passes(CDebugLevel::WAR, category.c_str()))
                    logger.log(CDebugLevel::WAR, category.c_str(), n, "s.cpp", "f", "T%d #%d", t, n);
            }
        });
    }
    for (std::thread& thread : loggers)
        thread.join();
    done.store(true);
    editor.join();
    // Destroying the logger writes out any queue before the capture is read.
    setup.logger.reset();

    const std::vector<std::string> lines = splitLines(capture.text());
    CHECK(lines.size() == static_cast<size_t>(threads * perThread));
    std::vector<int> next(threads, 0);
    int misordered = 0;
    for (const std::string& line : lines) {
        int t = -1;
        int n = -1;
        // Each line yields its thread and sequence number. Each thread's numbers must arrive
        // consecutively from 0.
        const size_t mark = line.find("() - T");
        REQUIRE(mark != std::string::npos);
        REQUIRE(std::sscanf(line.c_str() + mark, "() - T%d #%d", &t, &n) == 2);
        REQUIRE(t >= 0);
        REQUIRE(t < threads);
        if (n != next[t])
            ++misordered;
        // Counting resumes after the number just seen, so one gap counts as a single misordering.
        next[t] = n + 1;
    }
    CHECK(misordered == 0);
    for (int t = 0; t < threads; ++t)
        CHECK(next[t] == perThread);
}

// Skipped in normal runs. The fatal-message test below starts this binary again with --no-skip and
// this case's name.
TEST_CASE("child process: fatal message scenario" * doctest::skip())
{
    // Run by the fatal-message tests in a process of its own.
    const char* dir = std::getenv("CDEBUG_CHILD_DIR");
    const char* exitOnAssert = std::getenv("CDEBUG_CHILD_EXIT");
    REQUIRE(dir);
    REQUIRE(exitOnAssert);
    // Only ExitOnAssert differs from the defaults, with its value taken from the environment.
    editFile(std::string(dir) + "/cdebug.cnf", optionsWith({{"ExitOnAssert", exitOnAssert}}));
    // The program itself installs no SIGINT handler; the test runner's would
    // catch the shutdown signal.
    std::signal(SIGINT, SIG_DFL);
    {
        CDebug logger(dir);
        logger.log(CDebugLevel::FAT, "cDefault", 42, "child.cpp", "scenario", "child fatal");
        // With ExitOnAssert the shutdown ends this process within its own few
        // seconds of waiting; the limit only keeps a broken shutdown from hanging.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // With ExitOnAssert off the loop never runs, and the child goes on to print its marker.
        while (*exitOnAssert == '1' && std::chrono::steady_clock::now() < limit)
            usleep(100000);
    }
    std::printf("child goes on\n");
    std::fflush(stdout);
    // _Exit skips destructors and exit handlers, so stdout is flushed first to make sure the
    // marker reaches the file.
    std::_Exit(0);
}

TEST_CASE("a fatal message ends the process only with ExitOnAssert")
{
    TestRoot root;
    const std::string dir = root.path("/cfg");
    REQUIRE(mkdir(dir.c_str(), 0755) == 0);
    // The binary's own path, read from /proc so the child can run it again. The zeroed buffer and
    // size minus one keep the path terminated.
    char self[4096] = {};
    REQUIRE(readlink("/proc/self/exe", self, sizeof self - 1) > 0);

    struct FatalCase {
        const char* exitOnAssert;
        bool ends;
    } const cases[] = {{"0", false}, {"1", true}};
    for (const FatalCase& c : cases) {
        CAPTURE(c.exitOnAssert);
        // Each case writes its own output file, so the two runs do not mix.
        const std::string output = root.path(std::string("/tmp/child") + c.exitOnAssert + ".txt");
        setenv("CDEBUG_CHILD_DIR", dir.c_str(), 1);
        setenv("CDEBUG_CHILD_EXIT", c.exitOnAssert, 1);
        const pid_t child = fork();
        REQUIRE(child >= 0);
        if (child == 0) {
            // The child's stdout goes to the file, so the parent can read what it printed.
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            execl(self, self, "--no-skip", "--test-case=child process: fatal message scenario",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails, and 127 marks that.
            _exit(127);
        }
        int status = 0;
        REQUIRE(waitpid(child, &status, 0) == child);
        // Removed, so later tests do not inherit them.
        unsetenv("CDEBUG_CHILD_DIR");
        unsetenv("CDEBUG_CHILD_EXIT");
        const std::string text = readTextFile(output);
        CAPTURE(text);
        CHECK(text.find("][   42][cDefault] child.cpp - scenario() - >>> FATAL( child fatal ) <<<\n") !=
              std::string::npos);
        if (c.ends) {
            CHECK(text.find(">>> gracefully shutting down!!! <<<\n") != std::string::npos);
            CHECK(text.find("child goes on") == std::string::npos);
            // With ExitOnAssert the child ends by SIGINT or SIGABRT and never prints its marker.
            REQUIRE(WIFSIGNALED(status));
            CHECK((WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGABRT));
        } else {
            CHECK(text.find("gracefully") == std::string::npos);
            CHECK(text.find("child goes on\n") != std::string::npos);
            // With ExitOnAssert off the child exits normally with status 0 after printing the
            // marker.
            REQUIRE(WIFEXITED(status));
            CHECK(WEXITSTATUS(status) == 0);
        }
    }
}
