/*
 * Exercises the tank procedures through the datastore they share: turning a level-sensor reading
 * into tank content through the shape table, loading, saving and rewriting ShapeCal.ini, the
 * tank-shape calibration state machine, the filling state machine, and the fill-valve close. Each
 * test builds a TankEnv and then writes settings with setDs. It calls tankProceduresInit: with 1
 * it restores the default table, and with 0 it keeps the stored one. It then drives
 * tankShapeCalLoad or tankProceduresHandleEvent and reads back the store, the file, the trace from
 * takeTrace and stdout through StdoutCapture. Every case that loads a file first resets the store
 * and the table, so a leftover write from an earlier case cannot pass for a new one.
 */
#include "tank.h"

#include "cdebug.h"
#include "clock.h"
#include "datastore.h"
#include "eventids.h"
#include "filefunc.h"
#include "pulsinput.h"
#include "storage.h"

#include "procedures_env.h"
#include "test_capture.h"
#include "test_root.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// A tank of 100 l at the minimum reading 50 and 2100 l at the top reading 850,
// empty at 10, water, the default shape, both procedures reset.
struct TankEnv : ProcEnv {
    // The settings are written before tankProceduresInit(1) so that the init works from them. The
    // file is removed and the event queue and trace are drained, so no test sees the file or
    // output of an earlier one.
    TankEnv()
    {
        setDs(DS_FLOW_SENSOR_PRESENT, 0);
        setDs(DS_FILL_FLOW_SENSOR_PRESENT, 0);
        setDs(DS_MASTER_SWITCH, 0);
        setDs(DS_TANK_CAL_EMPTY, 10);
        setDs(DS_TANK_CAL_MIN, 50);
        setDs(DS_TANK_CAL_MAX, 850);
        setDs(DS_TANK_CAL_STEPS, 200);
        setDs(DS_DENSITY_FACTOR, 1000);
        setDs(DS_TANK_MIN_CONTENT, 100);
        setDs(DS_TANK_MAX_CONTENT, 2100);
        // With 1 the stored shape table is rebuilt as the default: entry 0 is 200 and entry 200 is
        // 0, as the first test checks.
        tankProceduresInit(1);
        fileDelete(tankShapeCalPath());
        takeCoreEvents();
        takeTrace();
    }
};

// Reads the shape table out of the store into a zeroed struct. A failed read stops the test
// through REQUIRE, so a check never runs on a half-filled table.
TankShapeTable storedTable()
{
    TankShapeTable table = {};
    REQUIRE(datastoreGetData(DS_TANK_SHAPE_TABLE, &table) == 0);
    return table;
}

// The section line and the five settings, each equal to TankEnv's own values and ended by CR LF.
// Test files append CalSteps and the Ix lines to it, so a load that succeeds leaves these five
// settings as TankEnv set them.
const char kHeader[] = "[General]\r\nContentMin=100\r\nContentMax=2100\r\nCalEmpty=10\r\nCalMin=50\r\nCalMax=850\r\n";

// The parent directory is created first so that the write lands where tankShapeCalPath points,
// even in a fresh work directory.
void writeShapeFile(const std::string& text)
{
    REQUIRE(makePath(parentDirectory(tankShapeCalPath())));
    REQUIRE(writeTextFile(tankShapeCalPath(), text));
}

}  // namespace

TEST_CASE("tank content: the default shape rises linearly from the minimum to the maximum content")
{
    TankEnv env;
    // The default table falls from the step count at entry 0 to zero at entry 200.
    CHECK(storedTable().entry[0] == 200);
    CHECK(storedTable().entry[200] == 0);
    uint32_t previous = 0;
    for (uint32_t s = 50; s <= 850; ++s) {
        CAPTURE(s);
        const uint32_t content = tankContentForReading(s);
        // The straight line from 100 l at reading 50 to 2100 l at reading 850. For s = 450 it
        // gives 100 + 400 * 2000 / 800 = 1100. The content may differ by at most 1 because of
        // integer rounding, and it must never fall as s rises.
        const double linear = 100.0 + (s - 50) * 2000.0 / 800.0;
        CHECK(std::fabs(content - linear) <= 1.0);
        CHECK(content >= previous);
        previous = content;
    }
    CHECK(tankContentForReading(50) == 100);
    CHECK(tankContentForReading(450) == 1100);
    CHECK(tankContentForReading(850) == 2100);

    SUBCASE("at or below empty 0, up to the minimum linear, above the top the maximum")
    {
        CHECK(tankContentForReading(0) == 0);
        CHECK(tankContentForReading(10) == 0);
        // Between empty (10) and the minimum reading (50) the content runs linearly from 0 to 100.
        // Reading 30 is halfway, so it gives 50.
        CHECK(tankContentForReading(30) == 50);
        CHECK(tankContentForReading(1023) == 2100);
    }

    // After 16 calls at 450 every sample in the average is 450. A single call at 850 still
    // averages in older samples and stays below 2100, and only after 16 more calls does it reach
    // 2100.
    SUBCASE("the live reading passes a 16-sample average")
    {
        setDs(DS_LIVE_TANK_SENSOR, 450);
        uint16_t content = 0;
        for (int i = 0; i < 16; ++i)
            content = tankContentFromLevel();
        CHECK(content == 1100);
        setDs(DS_LIVE_TANK_SENSOR, 850);
        CHECK(tankContentFromLevel() < 2100);
        for (int i = 0; i < 16; ++i)
            content = tankContentFromLevel();
        CHECK(content == 2100);
    }

    // Doubling entry 0 changes the curve inside the range: reading 450 moves from 1100 to 1600.
    // The end points stay at 100 and 2100. Init with 0 keeps the changed table, and init with 1
    // brings back the default.
    SUBCASE("a new store keeps the stored table on the next start")
    {
        TankShapeTable table = storedTable();
        table.entry[0] = 400;
        REQUIRE(datastoreSetData(DS_TANK_SHAPE_TABLE, &table) == 0);
        tankProceduresInit(0);
        CHECK(tankContentForReading(50) == 100);
        CHECK(tankContentForReading(450) == 1600);
        CHECK(tankContentForReading(850) == 2100);
        tankProceduresInit(1);
        CHECK(storedTable().entry[0] == 200);
    }
}

// Each subcase makes a divisor zero and checks that a result still comes back: the density factor,
// the table's first entry, or the gap between the empty and minimum readings.
TEST_CASE("tank content never divides by zero")
{
    TankEnv env;
    SUBCASE("zero density factor")
    {
        setDs(DS_DENSITY_FACTOR, 0);
        for (uint32_t s : {11u, 50u, 450u, 1023u})
            CHECK(tankContentForReading(s) == 0);
    }
    SUBCASE("a loaded table whose first entry is 0")
    {
        writeShapeFile(std::string(kHeader) + "CalSteps=1\r\nIx1=0\r\n");
        // tankShapeCalLoad returns 1 when the file is accepted. A one-step table holding 0 passes
        // the parser.
        REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 1);
        CHECK(storedTable().entry[0] == 0);
        tankProceduresInit(0);
        // With a zero first entry, readings inside the table's range give the minimum content of
        // 100. The stretch below the minimum reading and the clamp above the top reading behave as
        // before.
        CHECK(tankContentForReading(30) == 50);
        CHECK(tankContentForReading(450) == 100);
        CHECK(tankContentForReading(1023) == 2100);
    }
    SUBCASE("empty reading and minimum reading the same")
    {
        // Empty equals the minimum reading, so the stretch between them has no width. Reading 50
        // gives 0, while reading 450 in the table range still gives 1100.
        setDs(DS_TANK_CAL_EMPTY, 50);
        CHECK(tankContentForReading(50) == 0);
        CHECK(tankContentForReading(450) == 1100);
    }
}

TEST_CASE("ShapeCal.ini: loading")
{
    TankEnv env;
    const std::string path = tankShapeCalPath();
    CHECK(path == clBaseDir() + "/share/config/ShapeCal.ini");

    // message is a reason line the trace must contain on failure. nullptr means only the general
    // failure lines are checked.
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        const char* message;
    };
    const std::string h = kHeader;
    // On every loading case the table reads 30, 20, 10. The 45-character line is "ContentMax="
    // (11), then 30 zeros, then "2100": the leading zeros still read as 2100. Ix lines seen before
    // CalSteps are ignored. Keys with leading blanks are found, and a line without = is skipped.
    // The key longer than 35 characters is not matched, so the entry count comes up short.
    const Case cases[] = {
        {"three falling steps", h + "CalSteps=3\r\nIx1=30\r\nIx2=20\r\nIx3=10\r\n", true, nullptr},
        {"LF line ends",
         "[General]\nContentMin=100\nContentMax=2100\nCalEmpty=10\nCalMin=50\nCalMax=850\nCalSteps=3\nIx1=30\nIx2="
         "20\nIx3=10\n",
         true, nullptr},
        {"a line of the reader's full 45 characters",
         "[General]\r\nContentMin=100\r\nContentMax=" + std::string(30, '0') +
             "2100\r\nCalEmpty=10\r\nCalMin=50\r\nCalMax=850\r\nCalSteps=3\r\nIx1=30\r\nIx2=20\r\nIx3=10\r\n",
         true, nullptr},
        {"Ix lines before CalSteps are not counted",
         h + "Ix1=99\r\nIx2=98\r\nCalSteps=3\r\nIx1=30\r\nIx2=20\r\nIx3=10\r\n", true, nullptr},
        {"keys after blanks and a stray line without =",
         h + "CalSteps=3\r\n  Ix1=30\r\nnoise\r\n\tIx2=20\r\nIx3=10\r\n", true, nullptr},
        {"a rising step", h + "CalSteps=2\r\nIx1=10\r\nIx2=20\r\n", false,
         "Cuvelo Parsing ShapeCal.ini failed - Bad data in Ix2: value: 20\r\n"},
        {"too few entries", h + "CalSteps=3\r\nIx1=30\r\nIx2=20\r\n", false,
         "Cuvelo Parsing ShapeCal.ini failed - Wrong number of entries\r\n"},
        {"only Ix before CalSteps", h + "Ix1=30\r\nCalSteps=1\r\n", false,
         "Cuvelo Parsing ShapeCal.ini failed - Wrong number of entries\r\n"},
        {"more entries than steps", h + "CalSteps=1\r\nIx1=30\r\nIx2=20\r\n", false, nullptr},
        {"too many steps", h + "CalSteps=201\r\n", false,
         "Cuvelo Parsing ShapeCal.ini failed - too many calculated steps.\r\n"},
        {"minimum content above maximum",
         "[General]\r\nContentMin=3000\r\nContentMax=2100\r\nCalEmpty=10\r\nCalMin=50\r\nCalMax=850\r\nCalSteps="
         "1\r\nIx1=5\r\n",
         false, "Cuvelo Parsing ShapeCal.ini failed - Bad min/max data\r\n"},
        {"empty reading above the top",
         "[General]\r\nContentMin=100\r\nContentMax=2100\r\nCalEmpty=900\r\nCalMin=50\r\nCalMax=850\r\nCalSteps="
         "1\r\nIx1=5\r\n",
         false, "Cuvelo Parsing ShapeCal.ini failed - Bad min/max data\r\n"},
        {"a value outside its item's limits",
         "[General]\r\nContentMin=100\r\nContentMax=2100\r\nCalEmpty=10\r\nCalMin=700\r\nCalMax=850\r\nCalSteps="
         "1\r\nIx1=5\r\n",
         false, "Cuvelo Parsing ShapeCal.ini failed - Bad min/max data\r\n"},
        {"a missing setting",
         "[General]\r\nContentMin=100\r\nCalEmpty=10\r\nCalMin=50\r\nCalMax=850\r\nCalSteps=1\r\nIx1=5\r\n", false,
         "Cuvelo Parsing ShapeCal.ini failed - Bad min/max data\r\n"},
        {"no [General] line: the first key line is lost",
         "ContentMin=100\r\nContentMax=2100\r\nCalEmpty=10\r\nCalMin=50\r\nCalMax=850\r\nCalSteps=1\r\nIx1=5\r\n",
         false, "Cuvelo Parsing ShapeCal.ini failed - Bad min/max data\r\n"},
        {"an empty file", "", false, "Cuvelo Parsing ShapeCal.ini failed - Wrong number of entries\r\n"},
        {"a key longer than 35 characters", h + "CalSteps=1\r\nIx1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx=5\r\n", false,
         "Cuvelo Parsing ShapeCal.ini failed - Wrong number of entries\r\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A store that differs from every file, so that any write shows.
        setDs(DS_TANK_MIN_CONTENT, 200);
        setDs(DS_TANK_MAX_CONTENT, 3000);
        setDs(DS_TANK_CAL_EMPTY, 20);
        setDs(DS_TANK_CAL_MIN, 60);
        setDs(DS_TANK_CAL_MAX, 900);
        setDs(DS_TANK_CAL_STEPS, 200);
        // The default table is restored, so a failed load must leave entry 0 at 200 instead of a
        // value from the previous case.
        tankProceduresInit(1);
        writeShapeFile(c.text);
        // Drains the output of the setup, so the trace read after the load holds only the load's
        // lines.
        takeTrace();
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == (c.loads ? 1u : 0u));
        const std::string trace = takeTrace();
        // rfind with position 0 tests only the start, so the trace must open with the Begin line.
        CHECK(trace.rfind("Cuvelo Parsing ShapeCal.ini - Begin\r\n", 0) == 0);
        if (c.loads) {
            CHECK(trace.find("Cuvelo Parsing ShapeCal.ini successful\r\n") != std::string::npos);
            CHECK(fileExists(path));
            CHECK(datastoreGetUint16(DS_TANK_MIN_CONTENT) == 100);
            CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 2100);
            CHECK(datastoreGetUint16(DS_TANK_CAL_EMPTY) == 10);
            CHECK(datastoreGetUint16(DS_TANK_CAL_MIN) == 50);
            CHECK(datastoreGetUint16(DS_TANK_CAL_MAX) == 850);
            CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == 3);
            const TankShapeTable table = storedTable();
            CHECK(table.entry[0] == 30);
            CHECK(table.entry[1] == 20);
            CHECK(table.entry[2] == 10);
            // Entries past CalSteps are cleared; the default 200-step table had a nonzero value
            // here before the load.
            CHECK(table.entry[3] == 0);
        } else {
            if (c.message != nullptr)
                CHECK(trace.find(c.message) != std::string::npos);
            // Every refused file that existed is deleted and reported. The store keeps the values
            // written just above, and the table stays the default.
            CHECK(trace.find("Cuvelo ShapeCal.ini file deleted!\r\n") != std::string::npos);
            CHECK(trace.find("Cuvelo Parsing ShapeCal.ini failed - No file, Bad data or Wrong number of entries\r\n") !=
                  std::string::npos);
            CHECK_FALSE(fileExists(path));
            CHECK(datastoreGetUint16(DS_TANK_MIN_CONTENT) == 200);
            CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 3000);
            CHECK(datastoreGetUint16(DS_TANK_CAL_EMPTY) == 20);
            CHECK(datastoreGetUint16(DS_TANK_CAL_MIN) == 60);
            CHECK(datastoreGetUint16(DS_TANK_CAL_MAX) == 900);
            CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == 200);
            CHECK(storedTable().entry[0] == 200);
        }
    }

    // With no file at all, the trace has only the Begin line and the general failure. No deleted
    // line appears because there was nothing to delete.
    SUBCASE("a missing file fails without deleting anything")
    {
        fileDelete(path);
        takeTrace();
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 0);
        CHECK(takeTrace() == "Cuvelo Parsing ShapeCal.ini - Begin\r\n"
                             "Cuvelo Parsing ShapeCal.ini failed - No file, Bad data or Wrong number of entries\r\n");
    }

    // A 300-character key, an Ix1 value holding a NUL and high bytes, and a 500-digit Ix1 value.
    // None of them makes a valid entry for CalSteps=2, so the load must fail.
    SUBCASE("binary bytes and very long lines are read within bounds")
    {
        std::string text = h + "CalSteps=2\r\n";
        text += std::string(300, 'x') + "=1\r\n";
        text += std::string("Ix1=\0\x01\xff", 7) + "\r\n";
        text += "Ix1=" + std::string(500, '9') + "\r\n";
        writeShapeFile(text);
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 0);
    }

    // A mode that is none of the known ones returns 0.
    CHECK(tankShapeCalLoad(999) == 0);
}

TEST_CASE("ShapeCal.ini: a step count is taken only where the next start keeps it; a refused one keeps the shape in "
          "force and says why")
{
    TankEnv env;
    CDebug::getInstance().shutdown();
    // Steps falling from the count down to 1.
    const auto steps = [](long count) {
        std::string text = std::string(kHeader) + "CalSteps=" + std::to_string(count) + "\r\n";
        for (long k = 1; k <= count && k <= 200; ++k)
            text += "Ix" + std::to_string(k) + "=" + std::to_string(count + 1 - k) + "\r\n";
        return text;
    };
    struct Case {
        long count;
        bool loads;
        const char* traced;  // the reason in the trace, where it names one
        const char* logged;  // the reason in the log
    };
    // A count is refused when the table cannot hold it (over 200) or when the start-up would not
    // keep it (0). Only the table limit has its own trace line, while both are logged.
    const Case cases[] = {
        // The start-up makes 0 steps 200, over a table the file left empty.
        {0, false, nullptr, "ShapeCal.ini refused: CalSteps=0, the start-up keeps only 1..65535"},
        {1, true, nullptr, nullptr},
        {200, true, nullptr, nullptr},
        {201, false, "Cuvelo Parsing ShapeCal.ini failed - too many calculated steps.\r\n",
         "ShapeCal.ini refused: CalSteps=201, the table holds only 200 steps"},
        {65535, false, "Cuvelo Parsing ShapeCal.ini failed - too many calculated steps.\r\n",
         "ShapeCal.ini refused: CalSteps=65535, the table holds only 200 steps"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.count);
        setDs(DS_TANK_CAL_STEPS, 200);
        tankProceduresInit(1);
        writeShapeFile(steps(c.count));
        takeTrace();
        // Stdout is redirected into tank.log for the load. The fflush below pushes buffered output
        // into the file before its text is read.
        StdoutCapture log(coreTestWorkDir() + "/tank.log");
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == (c.loads ? 1u : 0u));
        std::fflush(stdout);
        const std::string trace = takeTrace();
        // The first entry of steps(count) is count itself. So on success both the step count and
        // entry 0 equal count, and on refusal both stay at the default 200.
        CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == (c.loads ? c.count : 200));
        CHECK(storedTable().entry[0] == (c.loads ? c.count : 200));
        CHECK(fileExists(tankShapeCalPath()) == c.loads);
        if (c.traced != nullptr)
            CHECK(trace.find(c.traced) != std::string::npos);
        if (!c.loads)
            CHECK(trace.find("Cuvelo Parsing ShapeCal.ini failed - No file, Bad data or Wrong number of entries\r\n") !=
                  std::string::npos);
        // A refusal line is logged exactly when a reason is expected; accepted files log none.
        CHECK((log.text().find("ShapeCal.ini refused") != std::string::npos) == (c.logged != nullptr));
        if (c.logged != nullptr)
            CHECK(log.text().find(c.logged) != std::string::npos);
    }
}

TEST_CASE("ShapeCal.ini: a setting beyond what the next start keeps refuses the file and says which")
{
    TankEnv env;
    CDebug::getInstance().shutdown();
    struct Case {
        const char* line;
        const char* logged;
    };
    const Case cases[] = {
        {"ContentMin=1001", "ShapeCal.ini refused: ContentMin=1001, the start-up keeps only 0..1000"},
        {"ContentMax=65001", "ShapeCal.ini refused: ContentMax=65001, the start-up keeps only 0..65000"},
        {"CalEmpty=301", "ShapeCal.ini refused: CalEmpty=301, the start-up keeps only 0..300"},
        {"CalMin=0", "ShapeCal.ini refused: CalMin=0, the start-up keeps only 1..500"},
        {"CalMax=1024", "ShapeCal.ini refused: CalMax=1024, the start-up keeps only 1..1023"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        // Store values that differ from both the file and TankEnv, so any write from the refused
        // file would show.
        setDs(DS_TANK_MIN_CONTENT, 200);
        setDs(DS_TANK_MAX_CONTENT, 3000);
        setDs(DS_TANK_CAL_EMPTY, 20);
        setDs(DS_TANK_CAL_MIN, 60);
        setDs(DS_TANK_CAL_MAX, 900);
        tankProceduresInit(1);
        // The reader takes a key's first line; the header's second [General] is no key.
        writeShapeFile(std::string("[General]\r\n") + c.line + "\r\n" + kHeader + "CalSteps=1\r\nIx1=5\r\n");
        StdoutCapture log(coreTestWorkDir() + "/tank.log");
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 0);
        std::fflush(stdout);
        CHECK(log.text().find(c.logged) != std::string::npos);
        CHECK_FALSE(fileExists(tankShapeCalPath()));
        CHECK(datastoreGetUint16(DS_TANK_MIN_CONTENT) == 200);
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 3000);
        CHECK(datastoreGetUint16(DS_TANK_CAL_EMPTY) == 20);
        CHECK(datastoreGetUint16(DS_TANK_CAL_MIN) == 60);
        CHECK(datastoreGetUint16(DS_TANK_CAL_MAX) == 900);
    }
}

namespace {

// A valid file of three steps in which the line of key is replaced by lines
// (one or more, CR LF between them), or dropped where lines is empty.
std::string shapeFileWith(const std::string& key, const std::string& lines)
{
    // Rebuilds the valid three-step file line by line. The line whose text starts with key
    // followed by = is replaced by lines, or left out when lines is empty. The = in the prefix
    // test keeps, for example, key "Ix1" from matching a longer key. With key "Ix3" and lines
    // "Ix3=10\r\nIx4=5", the file gains an entry past its CalSteps.
    const char* const valid[] = {"ContentMin=100", "ContentMax=2100", "CalEmpty=10", "CalMin=50", "CalMax=850",
                                 "CalSteps=3",     "Ix1=30",          "Ix2=20",      "Ix3=10"};
    std::string text = "[General]\r\n";
    for (const char* line : valid) {
        if (std::string(line).rfind(key + "=", 0) != 0)
            text += std::string(line) + "\r\n";
        else if (!lines.empty())
            text += lines + "\r\n";
    }
    return text;
}

size_t countOf(const std::string& text, const std::string& part)
{
    // The search restarts one character after each hit, so overlapping occurrences are counted
    // too.
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST_CASE("ShapeCal.ini: a number not taken as written refuses the file whole, with one log line naming the key, the "
          "text and why")
{
    TankEnv env;
    CDebug::getInstance().shutdown();
    const std::string badMinMax = "Cuvelo Parsing ShapeCal.ini failed - Bad min/max data\r\n";
    const std::string wrongCount = "Cuvelo Parsing ShapeCal.ini failed - Wrong number of entries\r\n";
    const std::string tooManySteps = "Cuvelo Parsing ShapeCal.ini failed - too many calculated steps.\r\n";
    // cutLine is 11 + 31 + 5 = 47 characters and longLine is 11 + 31 + 4 = 46. Both exceed the 45
    // the reader holds, and both read as 210 when cut there.
    const std::string cutLine = "ContentMax=" + std::string(31, '0') + "21000";
    const std::string longLine = "ContentMax=" + std::string(31, '0') + "2100";
    struct Case {
        std::string key;     // the valid line replaced
        std::string lines;   // by these, or none
        std::string traced;  // the trace's own reason, where it has one
        std::string logged;  // after "ShapeCal.ini refused: "
    };
    // The wrapped values land inside the kept ranges: 4294967396 minus 2^32 is 100, -4294966796
    // plus 2^32 is 500, 4294970296 gives 3000, 4294967306 gives 10, 4294967346 gives 50 and
    // 4294968146 gives 850. The file must still be refused.
    const Case cases[] = {
        // Each would wrap modulo 2^32 to a value the store keeps.
        {"ContentMin", "ContentMin=4294967396", badMinMax, "ContentMin=4294967396, the start-up keeps only 0..1000"},
        {"ContentMin", "ContentMin=-4294966796", badMinMax, "ContentMin=-4294966796, the start-up keeps only 0..1000"},
        {"ContentMax", "ContentMax=4294970296", badMinMax, "ContentMax=4294970296, the start-up keeps only 0..65000"},
        {"ContentMax", "ContentMax=99999999999999999999", badMinMax,
         "ContentMax=99999999999999999999, the start-up keeps only 0..65000"},
        {"CalEmpty", "CalEmpty=4294967306", badMinMax, "CalEmpty=4294967306, the start-up keeps only 0..300"},
        {"CalMin", "CalMin=4294967346", badMinMax, "CalMin=4294967346, the start-up keeps only 1..500"},
        {"CalMax", "CalMax=4294968146", badMinMax, "CalMax=4294968146, the start-up keeps only 1..1023"},
        {"ContentMin", "ContentMin=100abc", badMinMax, "ContentMin=100abc, not a whole number"},
        {"CalMax", "CalMax=", badMinMax, "CalMax=, not a whole number"},
        // Cut at 45 characters, the first would read as 210.
        {"ContentMax", cutLine, "", cutLine + ", longer than the 45 characters a line may hold"},
        {"ContentMax", longLine, "", longLine + ", longer than the 45 characters a line may hold"},
        // Cut to 16 bits, 300 and 65535.
        {"Ix1", "Ix1=65836", "Cuvelo Parsing ShapeCal.ini failed - Bad data in Ix1: value: 65836\r\n",
         "Ix1=65836, a table entry holds only 0..65535"},
        {"Ix1", "Ix1=-1", "Cuvelo Parsing ShapeCal.ini failed - Bad data in Ix1: value: -1\r\n",
         "Ix1=-1, a table entry holds only 0..65535"},
        {"Ix2", "Ix2=2O", "Cuvelo Parsing ShapeCal.ini failed - Bad data in Ix2: value: 2O\r\n",
         "Ix2=2O, not a whole number"},
        {"Ix2", "Ix2=40", "Cuvelo Parsing ShapeCal.ini failed - Bad data in Ix2: value: 40\r\n",
         "Ix2=40, above Ix1=30: the entries must fall"},
        {"Ix3", "Ix3=10\r\nIx4=5", "", "Ix4=5, beyond CalSteps=3"},
        {"CalSteps", "CalSteps=abc", "", "CalSteps=abc, not a whole number"},
        {"CalSteps", "CalSteps=-1", "", "CalSteps=-1, the start-up keeps only 1..65535"},
        {"CalSteps", "CalSteps=201", tooManySteps, "CalSteps=201, the table holds only 200 steps"},
        // Would wrap to 3.
        {"CalSteps", "CalSteps=4294967299", tooManySteps, "CalSteps=4294967299, the table holds only 200 steps"},
        {"ContentMax", "ContentMax=90", badMinMax, "ContentMin=100, above ContentMax=90"},
        {"CalMax", "CalMax=8", badMinMax, "CalEmpty=10, above CalMax=8"},
        {"CalMax", "CalMax=40", badMinMax, "CalMin=50, above CalMax=40"},
        {"ContentMin", "", badMinMax, "ContentMin, missing"},
        {"ContentMax", "", badMinMax, "ContentMax, missing"},
        {"CalEmpty", "", badMinMax, "CalEmpty, missing"},
        {"CalMin", "", badMinMax, "CalMin, missing"},
        {"CalMax", "", badMinMax, "CalMax, missing"},
        {"CalSteps", "", wrongCount, "CalSteps, missing"},
        {"Ix1", "", wrongCount, "Ix1, missing for CalSteps=3"},
        {"Ix3", "", wrongCount, "Ix3, missing for CalSteps=3"},
    };
    // The contents at these readings are taken before the load and compared after it. This shows
    // that a refused file leaves the conversion itself unchanged, not just the stored values.
    const uint32_t readings[] = {30, 50, 200, 450, 700, 850};
    for (const Case& c : cases) {
        CAPTURE(c.lines);
        // A store that differs from every file, so that any write shows.
        setDs(DS_TANK_MIN_CONTENT, 200);
        setDs(DS_TANK_MAX_CONTENT, 3000);
        setDs(DS_TANK_CAL_EMPTY, 20);
        setDs(DS_TANK_CAL_MIN, 60);
        setDs(DS_TANK_CAL_MAX, 900);
        setDs(DS_TANK_CAL_STEPS, 200);
        tankProceduresInit(1);
        uint32_t before[std::size(readings)];
        for (size_t i = 0; i < std::size(readings); ++i)
            before[i] = tankContentForReading(readings[i]);
        writeShapeFile(shapeFileWith(c.key, c.lines));
        takeTrace();
        StdoutCapture log(coreTestWorkDir() + "/tank.log");
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 0);
        std::fflush(stdout);
        const std::string logged = log.text();
        // The whole trace is compared, so the order is fixed: Begin, the case's own reason if any,
        // the deletion, then the general failure.
        CHECK(takeTrace() ==
              "Cuvelo Parsing ShapeCal.ini - Begin\r\n" + c.traced +
                  "Cuvelo ShapeCal.ini file deleted!\r\n"
                  "Cuvelo Parsing ShapeCal.ini failed - No file, Bad data or Wrong number of entries\r\n");
        // The trailing newline makes the reason the whole rest of the line, not just a prefix of
        // it.
        CHECK(logged.find("ShapeCal.ini refused: " + c.logged + "\n") != std::string::npos);
        // Exactly one refusal line per file, even where several of its lines are bad.
        CHECK(countOf(logged, "ShapeCal.ini refused") == 1);
        CHECK_FALSE(fileExists(tankShapeCalPath()));
        CHECK(datastoreGetUint16(DS_TANK_MIN_CONTENT) == 200);
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == 3000);
        CHECK(datastoreGetUint16(DS_TANK_CAL_EMPTY) == 20);
        CHECK(datastoreGetUint16(DS_TANK_CAL_MIN) == 60);
        CHECK(datastoreGetUint16(DS_TANK_CAL_MAX) == 900);
        CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == 200);
        const TankShapeTable table = storedTable();
        TankShapeTable shape;
        // tankShapeTableDefault fills the table init(1) builds, so the stored table must match it
        // entry for entry.
        tankShapeTableDefault(&shape);
        CHECK(std::equal(std::begin(table.entry), std::end(table.entry), std::begin(shape.entry)));
        for (size_t i = 0; i < std::size(readings); ++i)
            CHECK(tankContentForReading(readings[i]) == before[i]);
    }
}

TEST_CASE("ShapeCal.ini: saving writes the exact format and reads back")
{
    TankEnv env;
    const std::string path = tankShapeCalPath();
    TankShapeTable table = {};
    // Five entries falling 50, 40, 30, 20, 10, with the rest zero. Init with 0 keeps them as the
    // table in force.
    for (int i = 0; i < 5; ++i)
        table.entry[i] = static_cast<uint16_t>(50 - 10 * i);
    REQUIRE(datastoreSetData(DS_TANK_SHAPE_TABLE, &table) == 0);
    setDs(DS_TANK_CAL_STEPS, 5);
    tankProceduresInit(0);

    takeTrace();
    REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_WRITE) == 1);
    // A save writes only the start and success lines to the trace, with no Begin line.
    CHECK(takeTrace() == "Cuvelo start save ShapeCal.ini file\r\nCuvelo save ShapeCal.ini successful\r\n");
    const std::string saved = std::string(kHeader) + "CalSteps=5\r\nIx1=50\r\nIx2=40\r\nIx3=30\r\nIx4=20\r\nIx5=10\r\n";
    CHECK(readTextFile(path) == saved);

    // The store is changed before the read-back (steps 200, minimum content 0), so the values 5
    // and 100 below can only come from the file.
    setDs(DS_TANK_CAL_STEPS, 200);
    setDs(DS_TANK_MIN_CONTENT, 0);
    REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 1);
    CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == 5);
    CHECK(datastoreGetUint16(DS_TANK_MIN_CONTENT) == 100);
    // Index 5 is included so that the zero past the last step is checked too.
    for (int i = 0; i < 6; ++i)
        CHECK(storedTable().entry[i] == table.entry[i]);

    // After the save with 2 steps, the file must not keep the Ix3 to Ix5 lines of the earlier
    // 5-step file.
    SUBCASE("a shorter table replaces a longer file whole")
    {
        setDs(DS_TANK_CAL_STEPS, 2);
        REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_WRITE) == 1);
        CHECK(readTextFile(path) == std::string(kHeader) + "CalSteps=2\r\nIx1=50\r\nIx2=40\r\n");
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 1);
    }

    // The rewrite mode replaces a 5000-character junk file with exactly the saved text.
    SUBCASE("the export rewrite deletes and writes")
    {
        REQUIRE(writeTextFile(path, std::string(5000, 'z')));
        REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_REWRITE) == 1);
        CHECK(readTextFile(path) == saved);
    }

    // init(1) restores the default 200..1 table, and the step count is then raised to 250. The
    // file carries CalSteps=250 as stored but stops at Ix200, the last entry the table has.
    SUBCASE("all 200 steps fit; CalSteps is written as stored")
    {
        tankProceduresInit(1);
        setDs(DS_TANK_CAL_STEPS, 250);
        REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_WRITE) == 1);
        const std::string text = readTextFile(path);
        CHECK(text.find("CalSteps=250\r\nIx1=200\r\n") != std::string::npos);
        CHECK(text.find("Ix200=1\r\n") != std::string::npos);
        CHECK(text.find("Ix201") == std::string::npos);
        CHECK(text.size() <= 4139);
    }

    SUBCASE("a write that fails is reported")
    {
        REQUIRE(fileDelete(path));
        // A directory in the file's place makes the write fail. The save returns 0 and reports the
        // alarm, and removeTree clears the directory so later tests can write the file.
        REQUIRE(makePath(path));  // a directory where the file belongs
        takeTrace();
        CHECK(tankShapeCalLoad(TANK_SHAPE_FILE_WRITE) == 0);
        CHECK(takeTrace() == "Cuvelo start save ShapeCal.ini file\r\n"
                             "Cuvelo ShapeCal.ini - ALARM_FILESYSTEM_SAVE_ERROR\r\n"
                             "Cuvelo save ShapeCal.ini failed\r\n");
        REQUIRE(removeTree(path));
    }
}

TEST_CASE("ShapeCal.ini: what the console exports, its widest values included, imports unchanged")
{
    TankEnv env;
    struct Case {
        const char* name;
        // top is the first table entry and fall is the drop per step. The widest case ends at
        // 65535 - 199 * 300 = 5835, and the narrowest has one step of 0.
        uint16_t contentMin, contentMax, calEmpty, calMin, calMax, steps, top, fall;
    };
    const Case cases[] = {
        {"the widest", 1000, 65000, 300, 500, 1023, 200, 65535, 300},
        {"the narrowest", 0, 0, 0, 1, 1, 1, 0, 0},
        {"a 3000 l tank", 1000, 3000, 0, 341, 1023, 3, 30, 10},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        setDs(DS_TANK_MIN_CONTENT, c.contentMin);
        setDs(DS_TANK_MAX_CONTENT, c.contentMax);
        setDs(DS_TANK_CAL_EMPTY, c.calEmpty);
        setDs(DS_TANK_CAL_MIN, c.calMin);
        setDs(DS_TANK_CAL_MAX, c.calMax);
        setDs(DS_TANK_CAL_STEPS, c.steps);
        TankShapeTable exported = {};
        for (uint32_t i = 0; i < c.steps; ++i)
            exported.entry[i] = static_cast<uint16_t>(c.top - i * c.fall);
        REQUIRE(datastoreSetData(DS_TANK_SHAPE_TABLE, &exported) == 0);
        tankProceduresInit(0);
        // The content for every reading from 0 to 1023 is kept, so the import must reproduce the
        // conversion in full, not only the stored values.
        uint32_t before[1024];
        for (uint32_t s = 0; s < 1024; ++s)
            before[s] = tankContentForReading(s);
        REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_REWRITE) == 1);
        const std::string text = readTextFile(tankShapeCalPath());
        // Each exported line, including the widest values, must fit within the 45 characters the
        // reader holds; "ContentMax=65000" is 16.
        for (size_t at = 0, end = text.find("\r\n"); end != std::string::npos;
             at = end + 2, end = text.find("\r\n", at))
            CHECK(end - at <= 45);

        // Another calibration in force, replaced by the import.
        setDs(DS_TANK_MIN_CONTENT, 200);
        setDs(DS_TANK_MAX_CONTENT, 2000);
        setDs(DS_TANK_CAL_EMPTY, 20);
        setDs(DS_TANK_CAL_MIN, 60);
        setDs(DS_TANK_CAL_MAX, 900);
        setDs(DS_TANK_CAL_STEPS, 200);
        tankProceduresInit(1);
        REQUIRE(tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) == 1);
        CHECK(datastoreGetUint16(DS_TANK_MIN_CONTENT) == c.contentMin);
        CHECK(datastoreGetUint16(DS_TANK_MAX_CONTENT) == c.contentMax);
        CHECK(datastoreGetUint16(DS_TANK_CAL_EMPTY) == c.calEmpty);
        CHECK(datastoreGetUint16(DS_TANK_CAL_MIN) == c.calMin);
        CHECK(datastoreGetUint16(DS_TANK_CAL_MAX) == c.calMax);
        CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == c.steps);
        const TankShapeTable imported = storedTable();
        CHECK(std::equal(std::begin(imported.entry), std::end(imported.entry), std::begin(exported.entry)));
        for (uint32_t s = 0; s < 1024; ++s) {
            CAPTURE(s);
            CHECK(tankContentForReading(s) == before[s]);
        }
        // Importing leaves the file in place and unchanged.
        CHECK(readTextFile(tankShapeCalPath()) == text);
    }
}

TEST_CASE("tank-shape calibration records the steps while the master is on")
{
    TankEnv env;
    setDs(DS_TANK_CAL_MIN, 100);
    // Readings 100 to 104 give four steps; the comment lists the level each step is measured at.
    setDs(DS_TANK_CAL_MAX, 104);  // four steps: levels 100, 101, 102, 103
    setDs(DS_LIVE_TANK_SENSOR, 200);

    tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_START);
    // State 2 is waiting for the master switch; the active flag is already set.
    CHECK(tankShapeCalState() == 2);
    CHECK(datastoreGetBool(DS_TANK_SHAPE_CAL_ACTIVE) == 1);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    CHECK(tankShapeCalState() == 2);  // waits for the master
    setDs(DS_MASTER_SWITCH, 1);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    // Once the master is on, the state becomes 3 (measuring) and the step count is set from the
    // span: 104 - 100 = 4.
    REQUIRE(tankShapeCalState() == 3);
    CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == 4);

    clockAdvanceMs(1000);
    tankProceduresHandleEvent(EV_PROCESS_TICK);  // still full: nothing recorded
    setDs(DS_LIVE_TANK_SENSOR, 102);             // below step 3 (103)
    // At 102 the level is below step 3's level of 103, so step 3 is recorded. 1000 ms counted
    // gives t = 4 quarter seconds.
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    CHECK(datastoreGetUint16(DS_TANK_CAL_PROGRESS) == 50);
    tankProceduresHandleEvent(EV_PROCESS_TICK);  // not below step 2 (102)
    CHECK(datastoreGetUint16(DS_TANK_CAL_PROGRESS) == 50);

    // With the master off the state becomes 4, the pause. The 10 s spent there are not counted:
    // the next record, after 500 ms more, gives t = (1000 + 500) / 250 = 6.
    setDs(DS_MASTER_SWITCH, 0);  // pause: 10 s do not count
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    CHECK(tankShapeCalState() == 4);
    clockAdvanceMs(10000);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    setDs(DS_MASTER_SWITCH, 1);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    CHECK(tankShapeCalState() == 3);

    clockAdvanceMs(500);
    // At 50 the level is below every step, yet each process tick records just one. After 250 ms
    // more each, steps 1 and 0 get t = 7 and t = 8.
    setDs(DS_LIVE_TANK_SENSOR, 50);  // below every step: one step per event
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    tankProceduresHandleEvent(EV_TICK_100MS);  // other events record nothing
    CHECK(datastoreGetUint16(DS_TANK_CAL_PROGRESS) == 75);
    clockAdvanceMs(250);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    clockAdvanceMs(250);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    // State 5 is reached after the last step. The table is written only on the tick that follows,
    // which also turns the master off and clears the active flag.
    CHECK(tankShapeCalState() == 5);
    CHECK(storedTable().entry[0] == 200);  // written only on completion
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    CHECK(tankShapeCalState() == 0);
    CHECK(datastoreGetBool(DS_MASTER_SWITCH) == 0);
    CHECK(datastoreGetBool(DS_TANK_SHAPE_CAL_ACTIVE) == 0);
    const TankShapeTable table = storedTable();
    CHECK(table.entry[3] == 4);
    CHECK(table.entry[2] == 6);
    CHECK(table.entry[1] == 7);
    CHECK(table.entry[0] == 8);
    CHECK(table.entry[4] == 0);
    // Each calibration trace line ends in LF CR, the reverse of the file's line ends.
    CHECK(takeTrace() == "TankShapeCal start\n\r"
                         "TankShapeCal wait for Master - Got it\n\r"
                         "TankShapeCal Ix=3 t=4\n\r"
                         "TankShapeCal pause\n\r"
                         "TankShapeCal pause\n\r"
                         "TankShapeCal Ix=2 t=6\n\r"
                         "TankShapeCal Ix=1 t=7\n\r"
                         "TankShapeCal Ix=0 t=8\n\r"
                         "TankShapeCal done\n\r");
    // From state 0, a 100 ms tick brings the procedure to state 1.
    tankProceduresHandleEvent(EV_TICK_100MS);
    CHECK(tankShapeCalState() == 1);
}

TEST_CASE("tank-shape calibration: stop, a zero span and the time limit")
{
    TankEnv env;
    setDs(DS_LIVE_TANK_SENSOR, 900);

    // A stop returns to state 0 both from waiting (2) and from measuring (3). The active flag is
    // checked after a 100 ms tick.
    SUBCASE("the stop event leaves every waiting and measuring state")
    {
        tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_START);
        tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_STOP);
        CHECK(tankShapeCalState() == 0);
        tankProceduresHandleEvent(EV_TICK_100MS);
        CHECK(datastoreGetBool(DS_TANK_SHAPE_CAL_ACTIVE) == 0);
        tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_START);
        setDs(DS_MASTER_SWITCH, 1);
        tankProceduresHandleEvent(EV_PROCESS_TICK);
        REQUIRE(tankShapeCalState() == 3);
        tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_STOP);
        CHECK(tankShapeCalState() == 0);
    }

    // A span of 0 (300 to 300) or a negative one (450 to 300) never leaves the wait for the
    // master, even with the master on. The step count stays 200.
    SUBCASE("a span of 0, or a minimum reading above the maximum, keeps waiting for the master")
    {
        for (const uint32_t calMin : {300u, 450u}) {
            CAPTURE(calMin);
            setDs(DS_TANK_CAL_MIN, calMin);
            setDs(DS_TANK_CAL_MAX, 300);
            tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_START);
            setDs(DS_MASTER_SWITCH, 1);
            tankProceduresHandleEvent(EV_PROCESS_TICK);
            tankProceduresHandleEvent(EV_PROCESS_TICK);
            CHECK(tankShapeCalState() == 2);
            CHECK(datastoreGetUint16(DS_TANK_CAL_STEPS) == 200);
            // A stop and a tick bring the procedure back before the next minimum reading is tried.
            tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_STOP);
            tankProceduresHandleEvent(EV_TICK_100MS);
        }
    }

    SUBCASE("a calibration of 65535 quarter seconds is dropped unwritten")
    {
        tankProceduresHandleEvent(EV_TANK_SHAPE_CAL_START);
        setDs(DS_MASTER_SWITCH, 1);
        tankProceduresHandleEvent(EV_PROCESS_TICK);
        REQUIRE(tankShapeCalState() == 3);
        // 65535 quarter seconds is 16,383,750 ms. On the next tick the calibration ends in state
        // 0, and the default table is left in place.
        clockAdvanceMs(65535u * 250u);
        tankProceduresHandleEvent(EV_PROCESS_TICK);
        CHECK(tankShapeCalState() == 0);
        CHECK(storedTable().entry[0] == 200);
    }
    setDs(DS_MASTER_SWITCH, 0);
    tankShapeCalStep(0, 1);
}

TEST_CASE("tank filling runs from 0 to 100 percent and sets the done flag")
{
    TankEnv env;
    setDs(DS_ACTUAL_CONTENT, 200);
    setDs(DS_DESIRED_CONTENT, 1200);
    setDs(DS_AUTO_FILL_OFFSET, 0);
    // State 1 is waiting for a start.
    REQUIRE(tankFillingState() == 1);

    tankProceduresHandleEvent(EV_TANK_FILLING_START);
    CHECK(tankFillingState() == 2);
    CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 1);
    struct Step {
        uint32_t actual, progress;
    };
    // Progress is (actual - 200) / (1200 - 200) in percent, cut down to a whole number. 450 gives
    // 25, 1199 gives 99 rather than 100, and 150, below the starting content, gives 0.
    const Step steps[] = {{200, 0}, {150, 0}, {450, 25}, {700, 50}, {1199, 99}};
    for (const Step& s : steps) {
        CAPTURE(s.actual);
        setDs(DS_ACTUAL_CONTENT, s.actual);
        tankProceduresHandleEvent(EV_PROCESS_TICK);
        CHECK(datastoreGetUint16(DS_FILL_PROGRESS) == s.progress);
        CHECK(tankFillingState() == 2);
    }

    // While busy or paused, each start toggles between busy (2) and pause (3), and the active flag
    // follows.
    tankProceduresHandleEvent(EV_TANK_FILLING_START);  // pause
    CHECK(tankFillingState() == 3);
    CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 0);
    tankProceduresHandleEvent(EV_TANK_FILLING_START);  // resume
    CHECK(tankFillingState() == 2);
    CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 1);

    // Reaching the desired content gives 100 percent and state 4. The next 100 ms tick moves to
    // state 1, clears the active flag and sets the done flag.
    setDs(DS_ACTUAL_CONTENT, 1250);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    CHECK(datastoreGetUint16(DS_FILL_PROGRESS) == 100);
    CHECK(tankFillingState() == 4);
    tankProceduresHandleEvent(EV_TICK_100MS);
    CHECK(tankFillingState() == 1);
    CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 0);
    CHECK(datastoreGetBool(DS_FILLING_FLAG_232) == 1);
    CHECK(takeTrace() == "TankFilling wait start -> busy\n\r"
                         "TankFilling busy -> pause\n\r"
                         "TankFilling pause -> busy\n\r"
                         "TankFilling done\n\r");

    // A new start clears the done flag left by the last filling. A stop while busy returns to
    // state 1.
    tankProceduresHandleEvent(EV_TANK_FILLING_START);
    CHECK(datastoreGetBool(DS_FILLING_FLAG_232) == 0);
    tankProceduresHandleEvent(EV_TANK_FILLING_STOP);
    CHECK(tankFillingState() == 1);
    CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 0);
    CHECK(takeTrace().find("TankFilling busy -> init\n\r") != std::string::npos);
}

TEST_CASE("tank filling: a stop ends the filling at once, and a start right after it starts again")
{
    // Busy, paused, or waiting with the done flag of an earlier filling.
    enum class From { Busy, Paused, Waiting };
    for (const From from : {From::Busy, From::Paused, From::Waiting}) {
        CAPTURE(static_cast<int>(from));
        // A fresh environment each time round, so each starting state is built from the same
        // values.
        TankEnv env;
        setDs(DS_ACTUAL_CONTENT, 200);
        setDs(DS_DESIRED_CONTENT, 1200);
        setDs(DS_AUTO_FILL_OFFSET, 0);
        if (from == From::Waiting) {
            REQUIRE(datastoreSetBool(DS_FILLING_FLAG_232, 1) == 0);
        } else {
            tankProceduresHandleEvent(EV_TANK_FILLING_START);
            setDs(DS_ACTUAL_CONTENT, 700);
            tankProceduresHandleEvent(EV_PROCESS_TICK);
            // Content 700 on a 200-to-1200 filling is 50 percent, so the stop must visibly clear a
            // nonzero progress.
            REQUIRE(datastoreGetUint16(DS_FILL_PROGRESS) == 50);
            if (from == From::Paused)
                tankProceduresHandleEvent(EV_TANK_FILLING_START);
        }
        tankProceduresHandleEvent(EV_TANK_FILLING_STOP);
        CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 0);
        CHECK(datastoreGetBool(DS_FILLING_FLAG_232) == 0);
        CHECK(datastoreGetUint16(DS_FILL_PROGRESS) == 0);
        // No event between: the start is not lost.
        tankProceduresHandleEvent(EV_TANK_FILLING_START);
        CHECK(tankFillingState() == 2);
        CHECK(datastoreGetBool(DS_FILLING_ACTIVE) == 1);
        // tankFillingStep(0, 1) is called after each round, before the environment goes out of
        // scope.
        tankFillingStep(0, 1);
    }
}

TEST_CASE("tank filling: a desired content within the offset completes at the first tick")
{
    TankEnv env;
    setDs(DS_ACTUAL_CONTENT, 1000);
    setDs(DS_DESIRED_CONTENT, 50);
    // The actual content of 1000 already exceeds the desired 50, with an offset of 100, so the
    // first tick gives 100 percent and state 4.
    setDs(DS_AUTO_FILL_OFFSET, 100);
    tankProceduresHandleEvent(EV_TANK_FILLING_START);
    tankProceduresHandleEvent(EV_PROCESS_TICK);
    CHECK(datastoreGetUint16(DS_FILL_PROGRESS) == 100);
    CHECK(tankFillingState() == 4);

    SUBCASE("and from the pause")
    {
        // After tankFillingStep(0, 1), two starts reach the pause, as the REQUIRE shows. A third
        // start from the pause goes straight to done, since the target is already met.
        tankFillingStep(0, 1);
        tankProceduresHandleEvent(EV_TANK_FILLING_START);
        tankProceduresHandleEvent(EV_TANK_FILLING_START);
        REQUIRE(tankFillingState() == 3);
        tankProceduresHandleEvent(EV_TANK_FILLING_START);
        CHECK(tankFillingState() == 4);
        CHECK(takeTrace().find("TankFilling pause -> done\n\r") != std::string::npos);
    }
}

TEST_CASE("closing the fill valve adds the filled volume to the tank volume counter")
{
    TankEnv env;
    setDs(DS_FILL_FLOW_SENSOR_PRESENT, 1);
    // Counter 8 starts with 300 and 7, counter 9 with 120 and 2.
    REQUIRE(pulsSetCounterMode(8, 300, 7) == 0);
    REQUIRE(pulsSetCounterMode(9, 120, 2) == 0);
    takeTrace();
    tankProceduresHandleEvent(EV_TANK_FILLING_CLOSE);
    int32_t base = 0, unit = 0;
    REQUIRE(pulsGetTripValueBase(8, &base) == 0);
    REQUIRE(pulsGetTripValueUnit(8, &unit) == 0);
    // With the fill flow sensor present, closing adds counter 9 into counter 8: base 300 + 120 =
    // 420 and unit 7 + 2 = 9. Counter 9's base is then zero, and the trace reports both volumes.
    CHECK(base == 420);
    CHECK(unit == 9);
    REQUIRE(pulsGetTripValueBase(9, &base) == 0);
    CHECK(base == 0);
    CHECK(takeTrace() == "FillVolume=120 RemVol=420\n\r");

    // Without the fill flow sensor, the close adds nothing: counter 8 stays at 420 although
    // counter 9 now holds 50.
    setDs(DS_FILL_FLOW_SENSOR_PRESENT, 0);
    REQUIRE(pulsSetCounterMode(9, 50, 0) == 0);
    tankProceduresHandleEvent(EV_TANK_FILLING_CLOSE);
    REQUIRE(pulsGetTripValueBase(8, &base) == 0);
    CHECK(base == 420);
}
