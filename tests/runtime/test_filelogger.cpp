/*
 * Tests FileRotator, which keeps a file under a size limit by moving older content to numbered
 * siblings. It also tests FileLogger, whose writer thread puts accepted records into numbered
 * fileLogNNNNN.log files in a directory that may vanish and return. The test thread calls printf
 * and setEnabled, then polls with waitFor on file contents, the current file name or the writer's
 * sleep count until the writer has caught up. StdoutCapture keeps the "Try log file" lines out of
 * the output, and runInChild isolates changes to scheduling and to the file-size limit.
 */
#include "filelogger.h"
#include "filerotator.h"
#include "open_files.h"
#include "test_capture.h"
#include "test_root.h"
#include "test_wait.h"
#include "thread_sleeps.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Polls until the condition holds or the time is up.
bool exists(const std::string& path)
{
    // This is true for anything at the path, so it also catches a directory the logger should not
    // have made.
    return access(path.c_str(), F_OK) == 0;
}

std::string logName(const std::string& dir, int number)
{
    char name[32];
    // The number is padded with zeros to five digits: 3 gives /fileLog00003.log, appended to the
    // directory.
    std::snprintf(name, sizeof name, "/fileLog%05d.log", number);
    return dir + name;
}

// A stick directory in a fresh stand-in root; the logger passes every 10 ms
// and looks for the directory every 50 passes (0.5 s).
struct StickSetup {
    TestRoot root;
    std::string dir = root.path("/media/sda1/vrlog");
    std::string capturePath = root.path("/tmp/stdout.txt");
    static constexpr int passMs = 10;
};

}  // namespace

TEST_CASE("rotator sibling names pad the index to the digits of count - 1")
{
    struct NameCase {
        std::string file;
        int32_t count;
        int32_t index;
        std::string sibling;
    } const cases[] = {
        {"a.log", 0, 0, "a0.log"},
        {"a.log", 1, 1, "a1.log"},
        {"a.log", 3, 2, "a2.log"},
        {"run.log", 10, 9, "run9.log"},
        {"run.log", 10, 10, "run10.log"},
        {"run.log", 11, 3, "run03.log"},
        {"run.log", 100, 7, "run07.log"},
        {"run.log", 101, 7, "run007.log"},
        {"log", 3, 1, "log1"},
        {"/x.d/log", 3, 1, "/x.d/log1"},
        {"/x.d/a.b.txt", 2, 0, "/x.d/a.b0.txt"},
    };
    for (const NameCase& c : cases) {
        CAPTURE(c.file);
        CAPTURE(c.count);
        // The first argument is the size limit, as in the next case. The index is padded to the
        // width of count - 1, so count 11 gives 03 and count 101 gives 007. With count 10 the
        // index 10 stays unpadded because 9 needs one digit, and count 0 pads nothing. The number
        // goes before the last extension of the file name only, never before a dot in a directory
        // name.
        FileRotator rotator(10, c.file, c.count);
        CHECK(rotator.siblingName(c.index) == c.sibling);
    }
}

TEST_CASE("rotator with count 3 fills a0..a3 and then overwrites from a0")
{
    TestRoot root;
    const std::string base = root.path("/tmp/a");
    FileRotator rotator(10, base + ".log", 3);
    REQUIRE(rotator.open());
    // Each text reaches the limit, so every following write rotates first.
    for (int i = 0; i < 7; ++i)
        CHECK(rotator.write("text" + std::to_string(i) + "_____") == 10u);
    // Trace: text0 goes into a.log, and each later write first moves a.log to the next sibling.
    // text0 to text3 fill siblings 0 to 3, text4 and text5 then replace 0 and 1, and text6 stays
    // in a.log.
    CHECK(readTextFile(base + "0.log") == "text4_____");
    CHECK(readTextFile(base + "1.log") == "text5_____");
    CHECK(readTextFile(base + "2.log") == "text2_____");
    CHECK(readTextFile(base + "3.log") == "text3_____");
    CHECK(readTextFile(base + ".log") == "text6_____");
    CHECK_FALSE(exists(base + "4.log"));
}

TEST_CASE("rotator appends below the limit, starts afresh above it and skips taken siblings")
{
    TestRoot root;
    const std::string base = root.path("/tmp/r");
    REQUIRE(writeTextFile(base + ".log", "old"));
    REQUIRE(writeTextFile(base + "0.log", "taken"));
    {
        FileRotator rotator(8, base + ".log", 1);
        REQUIRE(rotator.open());
        CHECK(rotator.write("abc") == 3u);
        CHECK(rotator.write(std::string("de")) == 2u);
        // The three existing bytes are below the limit of 8, so they are kept and appended to.
        // After "de" the file holds exactly 8 bytes and is no longer below the limit.
        CHECK(readTextFile(base + ".log") == "oldabcde");
        CHECK_FALSE(rotator.belowLimit());
        // This write rotates first. r0.log already exists, so the full file moves to r1.log.
        CHECK(rotator.write("next") == 4u);
        CHECK(readTextFile(base + "0.log") == "taken");
        CHECK(readTextFile(base + "1.log") == "oldabcde");
        CHECK(readTextFile(base + ".log") == "next");
        rotator.close();
        CHECK(rotator.write("closed") == 0u);
    }
    REQUIRE(writeTextFile(base + ".log", "full file"));
    FileRotator reopened(8, base + ".log", 1);
    REQUIRE(reopened.open());
    // A file that is already over the limit at open is moved aside and an empty one is started.
    // With r0 and r1 both taken it goes to r0, replacing "taken", and r1 keeps its text.
    CHECK(readTextFile(base + ".log").empty());
    CHECK(readTextFile(base + "0.log") == "full file");
    CHECK(readTextFile(base + "1.log") == "oldabcde");
}

TEST_CASE("file logger numbering continues after the files already on the stick")
{
    StickSetup setup;
    REQUIRE(makeDirs(setup.dir));
    REQUIRE(writeTextFile(logName(setup.dir, 1), "run 1"));
    REQUIRE(writeTextFile(logName(setup.dir, 2), "run 2"));

    StdoutCapture capture(setup.capturePath);
    FileLogger logger(setup.dir, StickSetup::passMs);
    // The constructor tries numbered names from 1 upward, printing each one, and keeps the first
    // free name, here 3.
    const std::string tried = capture.text();
    CHECK(tried == "Try log file: " + logName(setup.dir, 1) + "\n\rTry log file: " + logName(setup.dir, 2) +
                       "\n\rTry log file: " + logName(setup.dir, 3) + "\n\r");
    CHECK(logger.currentFile() == logName(setup.dir, 3));

    // The record is accepted, so printf returns 1, but it is dropped while recording is off: the
    // file below holds only the two later records.
    CHECK(logger.printf("dropped while off\n") == 1);
    logger.setEnabled(true);
    CHECK(logger.printf("%d,%s\n", 1, "flow") == 1);
    CHECK(logger.printf("2,valve\n") == 1);
    CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 3)) == "1,flow\n2,valve\n"; }, 2000));

    SUBCASE("switching off and on again puts the next records into the next file")
    {
        StdoutCapture quiet(setup.capturePath);
        logger.setEnabled(false);
        // Switching off moves the current name on to file 4. The record offered while off is
        // dropped, and file 3 keeps its earlier text.
        CHECK(waitFor([&] { return logger.currentFile() == logName(setup.dir, 4); }, 2000));
        logger.printf("while off\n");
        logger.setEnabled(true);
        logger.printf("second period\n");
        CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 4)) == "second period\n"; }, 2000));
        CHECK(readTextFile(logName(setup.dir, 3)) == "1,flow\n2,valve\n");
    }
    SUBCASE("a record longer than the buffer is cut, never overrun")
    {
        // Only recordBufferSize - 1 characters of this text are kept. The next record follows
        // directly, because the cut text has lost its line end.
        const std::string longText(3 * FileLogger::recordBufferSize, 'y');
        logger.printf("%s", longText.c_str());
        logger.printf("|");
        // 15 is the length of the two earlier records.
        CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 3)).size() >= 1024 + 15; }, 2000));
        CHECK(readTextFile(logName(setup.dir, 3)) ==
              "1,flow\n2,valve\n" + std::string(FileLogger::recordBufferSize - 1, 'y') + "|");
    }
    SUBCASE("records of several threads all arrive")
    {
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&logger, t] {
                for (int n = 0; n < 500; ++n)
                    logger.printf("%d,%d\n", t, n);
            });
        for (std::thread& writer : writers)
            writer.join();
        const std::string fileName = logName(setup.dir, 3);
        auto lineCount = [&] {
            const std::string text = readTextFile(fileName);
            return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        };
        // Four writers of 500 lines each, plus the two earlier records.
        CHECK(waitFor([&] { return lineCount() == 2 + 2000; }, 3000));
    }
}

TEST_CASE("file logger waits for a missing directory and survives its removal")
{
    StickSetup setup;
    StdoutCapture capture(setup.capturePath);
    FileLogger logger(setup.dir, StickSetup::passMs);
    logger.setEnabled(true);
    // With no directory there is no current file. printf still accepts the record, and the logger
    // must not create the directory itself.
    CHECK(logger.currentFile().empty());
    CHECK(logger.printf("no stick\n") == 1);
    CHECK_FALSE(exists(setup.dir));

    REQUIRE(makeDirs(setup.dir));
    CHECK(waitFor([&] { return logger.currentFile() == logName(setup.dir, 1); }, 2000));
    logger.printf("stick in\n");
    CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 1)) == "stick in\n"; }, 2000));

    REQUIRE(removeTree(setup.dir));
    // After removal the file is let go, and the current name becomes empty.
    CHECK(waitFor([&] { return logger.currentFile().empty(); }, 2000));
    logger.printf("stick out\n");
    // Something that must not happen: a moment for the writer to make the directory.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CHECK_FALSE(exists(setup.dir));

    REQUIRE(mkdir(setup.dir.c_str(), 0755) == 0);
    // Numbering continues at 2 although file 1 went with the tree, and file 1 is not made again.
    CHECK(waitFor([&] { return logger.currentFile() == logName(setup.dir, 2); }, 2000));
    logger.printf("stick back\n");
    CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 2)) == "stick back\n"; }, 2000));
    CHECK_FALSE(exists(logName(setup.dir, 1)));
    capture.text();
}

TEST_CASE("the writer sleeps while recording is off, and switching recording wakes it")
{
    StickSetup setup;
    REQUIRE(makeDirs(setup.dir));
    StdoutCapture capture(setup.capturePath);
    // Passes of 10 ms while recording; the directory is tested every 10 s.
    FileLogger logger(setup.dir, StickSetup::passMs, 1000);
    // threadSleeps stays negative until a thread of that name exists, so this waits for the writer
    // to start.
    REQUIRE(waitFor([] { return threadSleeps("file-logger") >= 0; }, 2000));
    const long asleep = threadSleeps("file-logger");
    // Something that must not happen: thirty passes in which the writer stays asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(30 * StickSetup::passMs));
    // At most two wake-ups in 300 ms, where a pass every 10 ms would give about thirty.
    CHECK(threadSleeps("file-logger") - asleep <= 2);

    logger.setEnabled(true);
    logger.printf("on\n");
    CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 1)) == "on\n"; }, 3000));
    logger.setEnabled(false);
    CHECK(waitFor([&] { return logger.currentFile() == logName(setup.dir, 2); }, 3000));
    capture.text();
}

TEST_CASE("each switch-off ends its recording, however soon the next switch comes")
{
    // Root is needed for the real-time scheduling that the child sets.
    REQUIRE(geteuid() == 0);
    StickSetup setup;
    REQUIRE(makeDirs(setup.dir));
    const std::string& dir = setup.dir;
    std::string output;
    const int status = runInChild(
        [&dir] {
            // The switches come while the writer cannot run: it shares the
            // one processor with this thread, which the scheduler prefers.
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            // Each failed setup step returns its own status, from 2 to 5.
            if (sched_setaffinity(0, sizeof one, &one) != 0)
                return 2;
            FileLogger logger(dir, StickSetup::passMs, 1000);
            if (!waitFor([] { return threadSleeps("file-logger") >= 0; }, 2000))
                return 3;
            struct sched_param realTime { };
            realTime.sched_priority = 1;
            // With pid 0, sched_setscheduler acts on the calling thread. SCHED_RR priority 1 is
            // the lowest real-time level, yet it still outranks the ordinary writer.
            if (sched_setscheduler(0, SCHED_RR, &realTime) != 0)
                return 4;
            logger.setEnabled(true);
            logger.printf("first\n");
            logger.setEnabled(false);
            logger.setEnabled(true);
            logger.printf("second\n");
            logger.setEnabled(false);
            struct sched_param ordinary { };
            // Back to ordinary scheduling, so the writer can work through the queued switches.
            // File 3 as the current name shows it has handled both switch-offs.
            sched_setscheduler(0, SCHED_OTHER, &ordinary);
            return waitFor([&] { return logger.currentFile() == logName(dir, 3); }, 3000) ? 0 : 5;
        },
        &output);
    INFO(output);
    CHECK(status == 0);
    // Each on-off period gets its own file. File 3, current after the last switch-off, holds
    // nothing.
    CHECK(readTextFile(logName(setup.dir, 1)) == "first\n");
    CHECK(readTextFile(logName(setup.dir, 2)) == "second\n");
    CHECK(readTextFile(logName(setup.dir, 3)) == "");
}

TEST_CASE("every line of a recording is a whole record before and after the medium fills and empties")
{
    StickSetup setup;
    REQUIRE(makeDirs(setup.dir));
    // The variable is static so the non-capturing lambda can read it, and it is set before
    // runInChild.
    static std::string dir;
    dir = setup.dir;
    std::string output;
    const int status = runInChild(
        [] {
            // With a third argument of 5, the directory test runs every five passes.
            FileLogger logger(dir, StickSetup::passMs, 5);
            logger.setEnabled(true);
            // Seven 13-byte records fit below the limit; the eighth is cut short.
            if (!limitFileSize(100))
                return 2;
            // Records keep coming until a write has failed: only then does the
            // writer move on to the next numbered file.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            int n = 0;
            // At least 20 records are sent, and sending goes on until file 2 exists. Waiting 20 s
            // without it returns 3.
            while (n < 20 || !exists(logName(dir, 2))) {
                if (std::chrono::steady_clock::now() > limit)
                    return 3;
                // Each record is 13 bytes: "rec ", five digits, then ",ab" and a line end.
                logger.printf("rec %05d,ab\n", ++n);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // The limit is lifted before the new records, so they must fit whole into the next
            // file.
            limitFileSize(kNoFileSizeLimit);
            // A record offered while the writer is between two files is refused.
            for (int k = 1; k <= 5; ++k)
                if (!waitFor([&] { return logger.printf("new %05d,ab\n", k) == 1; }, 10000))
                    return 4;
            return 0;  // the logger writes what is queued before it goes
        },
        &output);
    REQUIRE(status == 0);
    std::vector<std::string> lines;
    std::string all;
    // Every file must be empty or end in a line end. Its lines, split after the last line end is
    // removed, must each be a complete record: a record cut by the limit would fail the length
    // test or the ",ab" test at offset 9.
    for (const std::string& file : globPaths(setup.dir + "/fileLog*.log", false)) {
        const std::string text = readTextFile(file);
        CAPTURE(file);
        CHECK((text.empty() || text.back() == '\n'));
        all += text;
        if (text.empty())
            continue;
        for (const std::string& line : splitString(text.substr(0, text.size() - 1), "\n"))
            lines.push_back(line);
    }
    CAPTURE(all);
    // At least the seven records that fit, plus the five new ones.
    CHECK(lines.size() >= 7 + 5);
    for (const std::string& line : lines) {
        CAPTURE(line);
        CHECK(line.size() == 12);
        CHECK((line.compare(0, 4, "rec ") == 0 || line.compare(0, 4, "new ") == 0));
        CHECK(line.compare(9, 3, ",ab") == 0);
    }
    // The first file filled up with whole records only.
    CHECK(readTextFile(logName(setup.dir, 1)).size() == 7 * 13u);
    CHECK(all.find("rec 00007,ab\n") != std::string::npos);
    CHECK(all.find("new 00005,ab\n") != std::string::npos);
}

TEST_CASE("the process's file logger lets the stick go and starts a new file once it is back")
{
    // Before creation the calls do nothing.
    fileLoggerSetEnabled(1);
    // Before fileLoggerCreate, printf returns 0, and the enable call above has nothing to act on.
    CHECK(fileLoggerPrintf("nobody\n") == 0);

    StickSetup setup;
    REQUIRE(makeDirs(setup.dir));
    StdoutCapture capture(setup.capturePath);
    REQUIRE(fileLoggerCreate(setup.dir.c_str()) == 1);
    // A second create returns 0.
    CHECK(fileLoggerCreate(setup.dir.c_str()) == 0);
    fileLoggerSetEnabled(1);
    CHECK(fileLoggerPrintf("%s\n", "first") == 1);
    CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 1)) == "first\n"; }, 2000));

    // The wiring of the process's logger on the real clock: its directory test
    // (every 5 s) finds the stick gone and lets the file go, and a later one
    // finds it back. How soon is set by the pass and test periods, which the
    // cases above drive with short ones.
    REQUIRE(descriptorsOn(logName(setup.dir, 1)) > 0);
    REQUIRE(removeTree(setup.dir));
    // descriptorsOn counts the process's descriptors open on the file; zero means the writer
    // closed it after finding the directory gone. 60 s leaves a wide margin over the 5 s directory
    // test.
    CHECK(waitFor([&] { return descriptorsOn(logName(setup.dir, 1)) == 0; }, 60000));
    REQUIRE(mkdir(setup.dir.c_str(), 0755) == 0);
    // The next file is numbered 2, continuing after the removed file 1.
    CHECK(waitFor([&] { return exists(logName(setup.dir, 2)); }, 60000));
    // The file is on the medium a moment before the writer holds it; a record
    // offered in between is refused and has to be offered again.
    CHECK(waitFor([] { return fileLoggerPrintf("again\n") == 1; }, 2000));
    CHECK(waitFor([&] { return readTextFile(logName(setup.dir, 2)) == "again\n"; }, 10000));
    capture.text();
}
