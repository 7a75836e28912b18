/*
 * Drives the alarm logger through its public calls and checks the files and store counts it leaves
 * behind. Each shown alarm becomes a fixed-width line with a running count and the console's time,
 * and a worker appends it to the current file. At 50 lines the current file becomes the backup and
 * starts empty. A build request joins backup and current into the readable log and posts
 * EV_ALARM_LOG_SAVED, an export copies that log to the stick under a free name and posts
 * EV_ALARM_LOG_EXPORTED, and a clear empties everything. Writes happen on the worker, so each test
 * waits for it to be idle before reading a file.
 */
#include "alarm.h"
#include "alarmdefs.h"
#include "alarmlogger.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "filefunc.h"
#include "logtest_env.h"
#include "logworker.h"

#include <doctest/doctest.h>

#include <unistd.h>

namespace {

// The folder handed to alarmLogCreate; the three paths below are the files the logger keeps in it.
const std::string kDir = "alarmlogs";
// Lines are appended here; the file is emptied when its 50th line turns it into the backup.
const std::string kCurrent = kDir + "/alarmlogTmp.log";
// Holds the last full 50 lines after a rotation and is replaced at each new rotation.
const std::string kBackup = kDir + "/alarmlogOld.log";
// Written only by a build request (alarmLogSetFlag), as backup followed by current; an export
// copies it.
const std::string kReadable = kDir + "/alarmlog.log";

// The logger with its files and counts cleared, enabled, the clock at the
// known moment and no events pending.
struct AlarmLogEnv : CoreEnv {
    // Waiting after the enable puts the clear behind any pending work, and the second wait lets
    // the clear finish before the clock is set and events are drained, so every test starts with
    // empty files and count 1.
    AlarmLogEnv()
    {
        alarmLogCreate(kDir.c_str());
        alarmLogEnable(1);
        REQUIRE(alarmLogWorker()->waitIdle(5000));
        alarmLogRequestClear();
        REQUIRE(alarmLogWorker()->waitIdle(5000));
        REQUIRE(alarmLogWorker()->enabled());
        setConsoleClock();
        // Drops the events posted so far, so waitEvent in a test sees only the events its own
        // requests cause.
        takeCoreEvents();
    }
    // Returns false if the worker has not drained its queue within the 5000 limit; tests REQUIRE
    // it because appends run on the worker.
    static bool idle() { return alarmLogWorker()->waitIdle(5000); }
};

// The running count in a line: the three digits after the name field.
int lineCount(const std::string& line)
{
    // Worked example: in "SPRAY_LIQ_ADC_PRESS_LOW          , 002" the name field is 33 characters
    // and ", " adds 2, so the count sits at 35 to 37 and reads 2.
    return std::stoi(line.substr(35, 3));
}

}  // namespace

TEST_CASE("alarm log: name field of every kind of id")
{
    struct Case {
        uint32_t id;
        std::string field;
    };
    // Each field is the name padded to 33 characters: SPRAY_NO_FLOW_PULSES is 20 letters plus 13
    // spaces, the valve error 31 plus 2. WRONG_HW has 8 letters, 15 spaces, three tabs and a
    // space, 27 in all. An id with no name gives "Unknown Alarm" padded to 25.
    const Case cases[] = {
        {SPRAY_NO_FLOW_PULSES, "SPRAY_NO_FLOW_PULSES" + std::string(13, ' ')},
        {ALARM_MASTER_VALVE_OUTPUT_ERROR, "ALARM_MASTER_VALVE_OUTPUT_ERROR  "},
        {WRONG_HW, "WRONG_HW" + std::string(15, ' ') + "\t\t\t "},
        {0, "Unknown Alarm" + std::string(12, ' ')},
        {54, "Unknown Alarm" + std::string(12, ' ')},
    };
    for (const Case& c : cases) {
        // CAPTURE prints the id only when a check in this iteration fails.
        CAPTURE(c.id);
        CHECK(alarmLogNameField(c.id) == c.field);
    }
    CHECK(alarmLogNameField(WRONG_HW).size() == 27);
    // Every id from 1 to ALARM_MAX_ID except WRONG_HW must give a 33-wide field; id 0 lies outside
    // this loop.
    for (uint32_t id = 1; id <= ALARM_MAX_ID; ++id) {
        if (id != WRONG_HW)
            CHECK(alarmLogNameField(id).size() == 33);
    }
}

TEST_CASE("alarm log: a shown alarm appends its line with the running count and the console's time")
{
    AlarmLogEnv env;
    alarmLogAlarm(SPRAY_NO_FLOW_PULSES);
    alarmLogAlarm(SPRAY_LIQ_ADC_PRESS_LOW);
    alarmLogAlarm(SPRAY_LIQ_ADC_PRESS_LOW);
    // The lines are written on the worker, so the file is read only once the worker is idle.
    REQUIRE(env.idle());
    const std::vector<std::string> lines = fileLines(kCurrent);
    REQUIRE(lines.size() == 3);
    const std::string& first = lines[0];
    // The seconds may have moved on since the clock was set.
    CHECK(first.substr(0, 47) == "SPRAY_NO_FLOW_PULSES             , 001, 09:55:0");
    // Index 47, the last digit of the seconds, is skipped; from index 48 the line holds the date
    // set by setConsoleClock and ends in CR LF.
    CHECK(first.substr(48) == ", 09/12-2026 \r\n");
    CHECK(lines[1].substr(0, 38) == "SPRAY_LIQ_ADC_PRESS_LOW          , 001");
    CHECK(lines[2].substr(0, 38) == "SPRAY_LIQ_ADC_PRESS_LOW          , 002");
    // The pressure alarm's own count is 2. The flow-pulse alarm is the 1 in the shared OTHER
    // count. DS_ALARM_COUNT_STATE holds the 3 lines now in the current file, and it drops to 0 at
    // a rotation.
    CHECK(datastoreGetUint16(DS_ALARM_COUNT_2) == 2);
    CHECK(datastoreGetUint16(DS_ALARM_COUNT_OTHER) == 1);
    CHECK(datastoreGetUint8(DS_ALARM_COUNT_STATE) == 3);

    // Alarm 1 and alarms 50 to 53 share one count.
    alarmLogAlarm(ALARM_MASTER_VALVE_OUTPUT_ERROR);
    alarmLogAlarm(ALARM_SWITCH_POWER_LOW);
    REQUIRE(env.idle());
    const std::vector<std::string> more = fileLines(kCurrent);
    REQUIRE(more.size() == 5);
    // The count runs on from the first line's 001, so the flow-pulse alarm shares this count: the
    // two new lines get 2, then 3.
    CHECK(lineCount(more[3]) == 2);
    CHECK(lineCount(more[4]) == 3);
}

TEST_CASE("alarm log: nothing is counted or written while disabled")
{
    AlarmLogEnv env;
    alarmLogEnable(0);
    // Sent while disabled: neither the per-alarm count nor the file changes, and enabling again
    // does not replay the alarm.
    alarmLogAlarm(SPRAY_CALIB_ERROR);
    alarmLogEnable(1);
    REQUIRE(env.idle());
    CHECK(datastoreGetUint16(DS_ALARM_COUNT_4) == 0);
    CHECK(fileLines(kCurrent).empty());
}

TEST_CASE("alarm log: rotation at 50 lines keeps at most 99 lines")
{
    AlarmLogEnv env;
    // 49 lines stay in the current file because the rotation only happens when the 50th line is
    // written.
    for (int i = 0; i < 49; ++i)
        alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    CHECK(fileLines(kCurrent).size() == 49);
    CHECK_FALSE(fileExists(kBackup));

    // The 50th line is written first and then the whole file becomes the backup. The backup holds
    // counts 1 to 50, and the current file and DS_ALARM_COUNT_STATE start again at zero.
    alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    const std::vector<std::string> backup = fileLines(kBackup);
    REQUIRE(backup.size() == 50);
    CHECK(lineCount(backup.front()) == 1);
    CHECK(lineCount(backup.back()) == 50);
    CHECK(fileLines(kCurrent).empty());
    CHECK(datastoreGetUint8(DS_ALARM_COUNT_STATE) == 0);

    // These add counts 51 to 149. The line with count 100 triggers the second rotation, so the
    // backup holds 51 to 100 and the current file 101 to 149: 99 lines across both files.
    for (int i = 0; i < 99; ++i)
        alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    CHECK(fileLines(kBackup).size() == 50);
    CHECK(fileLines(kCurrent).size() == 49);
    CHECK(lineCount(fileLines(kCurrent).back()) == 149);
}

TEST_CASE("alarm log: a burst of 200 alarms during rotations is counted and logged in order")
{
    AlarmLogEnv env;
    // Rotations after counts 50, 100, 150 and 200 leave 151 to 200 in the backup and 201 to 220 in
    // the current file. The checks prove that no line is lost or reordered while the files are
    // swapped.
    for (int i = 0; i < 220; ++i)
        alarmLogAlarm(SPRAY_PRESS_TOO_LOW);
    REQUIRE(env.idle());
    CHECK(datastoreGetUint16(DS_ALARM_COUNT_14) == 220);
    const std::vector<std::string> backup = fileLines(kBackup);
    const std::vector<std::string> current = fileLines(kCurrent);
    REQUIRE(backup.size() == 50);
    REQUIRE(current.size() == 20);
    for (size_t i = 0; i < backup.size(); ++i)
        CHECK(lineCount(backup[i]) == static_cast<int>(151 + i));
    for (size_t i = 0; i < current.size(); ++i)
        CHECK(lineCount(current[i]) == static_cast<int>(201 + i));
}

TEST_CASE("alarm log: build joins backup and current file and posts its result")
{
    AlarmLogEnv env;
    SUBCASE("neither file: success and no readable log")
    {
        // With the current file deleted neither file exists, yet the build still reports 1 and
        // writes no readable log.
        REQUIRE(fileDelete(kCurrent));
        alarmLogSetFlag();
        CHECK(waitEvent(EV_ALARM_LOG_SAVED) == 1);
        CHECK_FALSE(fileExists(kReadable));
        // The current file is open again and takes lines.
        alarmLogAlarm(SPRAY_LOW_FLOW);
        REQUIRE(env.idle());
        CHECK(fileLines(kCurrent).size() == 1);
    }
    SUBCASE("only the current file")
    {
        alarmLogAlarm(SPRAY_LOW_FLOW);
        // There is no idle wait before the flag; the one-line result shows that the build runs
        // after the line queued before it.
        alarmLogSetFlag();
        CHECK(waitEvent(EV_ALARM_LOG_SAVED) == 1);
        // With no backup, the readable log is a byte-for-byte copy of the current file.
        CHECK(readTextFile(kReadable) == readTextFile(kCurrent));
        CHECK(fileLines(kReadable).size() == 1);
    }
    SUBCASE("backup followed by current file")
    {
        // 53 lines: one rotation leaves counts 1 to 50 in the backup and 51 to 53 in the current
        // file, and the readable log must list the backup first.
        for (int i = 0; i < 53; ++i)
            alarmLogAlarm(SPRAY_LOW_FLOW);
        alarmLogSetFlag();
        CHECK(waitEvent(EV_ALARM_LOG_SAVED) == 1);
        const std::vector<std::string> lines = fileLines(kReadable);
        REQUIRE(lines.size() == 53);
        for (size_t i = 0; i < lines.size(); ++i)
            CHECK(lineCount(lines[i]) == static_cast<int>(i + 1));
    }
}

TEST_CASE("alarm log: export copies the readable log to the stick under a free name")
{
    AlarmLogEnv env;
    alarmLogAlarm(SPRAY_NO_WHEEL_PULSES);
    SUBCASE("no stick: failure")
    {
        pullStick();
        // Without a stick the request posts 0 as the event's value.
        alarmLogRequestExport();
        CHECK(waitEvent(EV_ALARM_LOG_EXPORTED) == 0);
    }
    SUBCASE("first and second export")
    {
        plugStick();
        alarmLogRequestExport();
        CHECK(waitEvent(EV_ALARM_LOG_EXPORTED) == 1);
        // The first export takes the plain name.
        const std::string first = readTextFile(stickDir() + "/alarmlog.log");
        CHECK(fileLines(stickDir() + "/alarmlog.log").size() == 1);
        alarmLogAlarm(SPRAY_NO_WHEEL_PULSES);
        alarmLogRequestExport();
        CHECK(waitEvent(EV_ALARM_LOG_EXPORTED) == 1);
        // A later export never overwrites: the first file keeps its one line, and the next free
        // name gets the suffix (2), then (3).
        CHECK(readTextFile(stickDir() + "/alarmlog.log") == first);
        CHECK(fileLines(stickDir() + "/alarmlog(2).log").size() == 2);
        alarmLogRequestExport();
        CHECK(waitEvent(EV_ALARM_LOG_EXPORTED) == 1);
        CHECK(fileExists(stickDir() + "/alarmlog(3).log"));
        pullStick();
    }
}

TEST_CASE("alarm log: clear deletes every file and resets the counts")
{
    AlarmLogEnv env;
    // 30 lines of each alarm, 60 in all, so a rotation has made the backup before the build writes
    // the readable log.
    for (int i = 0; i < 60; ++i)
        alarmLogAlarm(i % 2 ? SPRAY_LOW_FLOW : SPRAY_NO_FLOW_PULSES);
    alarmLogSetFlag();
    REQUIRE(waitEvent(EV_ALARM_LOG_SAVED) == 1);
    REQUIRE(fileExists(kBackup));
    REQUIRE(fileExists(kReadable));
    // Clear removes the backup and the readable log, empties the current file instead of deleting
    // it, and resets the per-alarm, shared and line counts.
    alarmLogRequestClear();
    REQUIRE(env.idle());
    CHECK_FALSE(fileExists(kBackup));
    CHECK_FALSE(fileExists(kReadable));
    CHECK(fileLines(kCurrent).empty());
    CHECK(datastoreGetUint16(DS_ALARM_COUNT_8) == 0);
    CHECK(datastoreGetUint16(DS_ALARM_COUNT_OTHER) == 0);
    CHECK(datastoreGetUint8(DS_ALARM_COUNT_STATE) == 0);
    alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    REQUIRE(fileLines(kCurrent).size() == 1);
    // The running count restarts at 1 as well.
    CHECK(lineCount(fileLines(kCurrent)[0]) == 1);
}

TEST_CASE("alarm log: without its directory lines are dropped until the worker finds it again")
{
    AlarmLogEnv env;
    alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    // A plain file in place of the directory: the rotation cannot reopen.
    REQUIRE(removeTree(kDir));
    REQUIRE(writeTextFile(kDir, "x"));
    // These 52 lines bring the count to 53. The rotation at the 50th line cannot reopen the
    // current file, so the lines after it are lost, while every one is still counted.
    for (int i = 0; i < 52; ++i)
        alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    CHECK(datastoreGetUint16(DS_ALARM_COUNT_8) == 53);

    REQUIRE(fileDelete(kDir));
    REQUIRE(mkdir(kDir.c_str(), 0755) == 0);
    // Count 54: the folder is back but the file is not yet reopened, so this line is counted and
    // dropped.
    alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    CHECK_FALSE(fileExists(kCurrent));
    // Moving the manual clock by 5000 lets the worker's next attempt to open the file come due.
    clockAdvanceMs(5000);
    // The file appears as the worker opens it; lines are taken once it is open.
    REQUIRE(waitFor([] { return alarmLogWorker()->acceptsLines(); }, 5000));
    CHECK(fileExists(kCurrent));
    alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());
    const std::vector<std::string> lines = fileLines(kCurrent);
    REQUIRE(lines.size() == 1);
    // 55 means the 53 lines sent while the folder was a file and the dropped 54 were all counted,
    // so the count neither skips nor repeats across the outage.
    CHECK(lineCount(lines[0]) == 55);
}

TEST_CASE("alarm log: a folder removed under the open file is followed when it comes back")
{
    AlarmLogEnv env;
    alarmLogAlarm(SPRAY_LOW_FLOW);
    REQUIRE(env.idle());

    SUBCASE("made again at once: the next line lands in a new current file")
    {
        // The folder is removed and made again while the worker holds the file open; the next line
        // goes to a fresh file, with count 2.
        REQUIRE(removeTree(kDir));
        REQUIRE(mkdir(kDir.c_str(), 0755) == 0);
        alarmLogAlarm(SPRAY_LOW_FLOW);
        REQUIRE(env.idle());
        const std::vector<std::string> lines = fileLines(kCurrent);
        REQUIRE(lines.size() == 1);
        CHECK(lineCount(lines[0]) == 2);
    }
    SUBCASE("made again later: lines are lost only until the worker finds it")
    {
        REQUIRE(removeTree(kDir));
        // This line, count 2, is dropped because there is no folder to write in.
        alarmLogAlarm(SPRAY_LOW_FLOW);
        REQUIRE(env.idle());
        CHECK_FALSE(fileExists(kDir));  // the worker does not make the folder itself
        REQUIRE(mkdir(kDir.c_str(), 0755) == 0);
        clockAdvanceMs(5000);
        REQUIRE(waitFor([] { return alarmLogWorker()->acceptsLines(); }, 5000));
        CHECK(fileExists(kCurrent));
        alarmLogAlarm(SPRAY_LOW_FLOW);
        REQUIRE(env.idle());
        const std::vector<std::string> lines = fileLines(kCurrent);
        REQUIRE(lines.size() == 1);
        // Count 3, because count 2 was counted even though it was lost.
        CHECK(lineCount(lines[0]) == 3);
    }
    SUBCASE("the current file replaced by another: the worker writes to the new one")
    {
        // The file is deleted and made again, so the worker must notice that the file it holds is
        // no longer the one at the path.
        REQUIRE(fileDelete(kCurrent));
        REQUIRE(writeTextFile(kCurrent, ""));
        alarmLogAlarm(SPRAY_LOW_FLOW);
        REQUIRE(env.idle());
        const std::vector<std::string> lines = fileLines(kCurrent);
        REQUIRE(lines.size() == 1);
        CHECK(lineCount(lines[0]) == 2);
    }
}

TEST_CASE("alarm log: the idle worker waits instead of spinning")
{
    AlarmLogEnv env;
    const double before = processCpuSeconds();
    // Something that must not happen: half a second in which the idle worker
    // spends time; the manual clock fires nothing in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Less than 0.1 CPU seconds over a 500 ms sleep shows that the idle worker blocks.
    CHECK(processCpuSeconds() - before < 0.1);
}
