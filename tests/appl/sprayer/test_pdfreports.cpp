/*
 * Checks the two PDF reports the console writes to the stick directory: the job-counter report
 * from tripCntSavePdf and the pressure-log report from pressureLogSavePdf. Each test builds a
 * ReportEnv, which starts an offscreen Qt GUI application once, sets metric units and a fixed
 * clock, and empties the stick. The test then seeds a job record or the pressure log, saves, and
 * reads the PDF back through the pdftotext and pdffonts command-line tools. FullStick caps the
 * process's file size to act as a full medium, so the last test can check that a failed save
 * leaves no partial file and keeps an earlier one byte for byte.
 */
#include "clock.h"
#include "counters.h"
#include "cycle_env.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "evtimer.h"
#include "eventids.h"
#include "filefunc.h"
#include "logworker.h"
#include "pdfpressurelog.h"
#include "pdfreport.h"
#include "pressurelogger.h"
#include "pulsinput.h"
#include "unitquantities.h"
#include "units.h"

#include <doctest/doctest.h>

#include <QDateTime>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSvgRenderer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using VelmarReports::PDFPressureLog;
using VelmarReports::PDFReport;

namespace {

// The stick's mount directory sits under CONSOLE_SYSROOT when that is set, so the tests can run
// off the device; with it unset the path is the absolute /media/sda1.
std::string stick()
{
    const char* root = getenv("CONSOLE_SYSROOT");
    return std::string(root ? root : "") + "/media/sda1";
}

// Any kind of entry counts, and a path that stat cannot reach for any reason reads as absent.
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// What a command prints; empty when it cannot run.
std::string commandOutput(const std::string& command)
{
    // popen runs the command through the shell and gives a read end of its standard output.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::string();
    std::string text;
    char buffer[4096];
    size_t n;
    // fread returns 0 at the end of the output or on an error, so the loop keeps whatever came
    // before either.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    // pclose waits for the command, but its exit status is not checked: a failing command yields
    // only what it printed, which the callers keep empty by sending stderr to /dev/null.
    pclose(pipe);
    return text;
}

// The text of a PDF as pdftotext reads it; empty when it cannot be read.
std::string pdfText(const std::string& path)
{
    // -q silences warnings and the trailing - sends the page text to standard output, where
    // commandOutput collects it; a missing or unreadable file gives an empty string.
    return commandOutput("pdftotext -q '" + path + "' - 2>/dev/null");
}

// The fonts a PDF embeds, as pdffonts lists them.
std::string pdfFonts(const std::string& path)
{
    // pdffonts prints a table with one row per embedded font and its type; the tests search or
    // compare that table as text.
    return commandOutput("pdffonts '" + path + "' 2>/dev/null");
}

// A GUI application (fonts for the pages) before the store's environment.
struct ReportEnv {
    ReportEnv()
    {
        // A function-local static runs the lambda once per process, because only one Qt
        // application object can exist and the store's setup runs once; every later ReportEnv
        // reuses the stored result.
        static const bool ready = [] {
            // The last argument 0 keeps a platform already set in the environment; the offscreen
            // platform gives fonts and painting without a display.
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            // argc and argv are static because QGuiApplication keeps references to them for as
            // long as it exists.
            static int argc = 1;
            static char name[] = "reporttest";
            static char* argv[] = {name, nullptr};
            // Another test in the same program may already have made the application; it is never
            // deleted and lasts until the process ends.
            if (QCoreApplication::instance() == nullptr)
                new QGuiApplication(argc, argv);
            cycleenv::workDir();
            pulsInit();
            tripCntInit(true);
            timerStop(EV_OWNER_PERIODIC, EV_COUNTER_TIMER);
            return processInitUnits() == 1;
        }();
        REQUIRE(ready);
        // Each test starts in metric units with the NH3 and turf modes off, because the unit-table
        // test changes all three.
        REQUIRE(unitSetSystem(UNIT_SYSTEM_METRIC) == 1);
        setItem(DS_NH3_MODE, 0);
        setItem(DS_TURF_UNITS, 0);
        // The stick is emptied and made again so that file-name and file-count checks see only
        // this test's output.
        removeTree(stick());
        mkdir(stick().c_str(), 0755);
        // A fixed clock makes both the file names, which carry the start as yyMMddhhmm, and the
        // report's creation line predictable.
        REQUIRE(rtcSetQDate(QDate(2026, 12, 9)) == 1);
        REQUIRE(rtcSetQTime(QTime(9, 55, 0)) == 1);
    }
    // doctest's REQUIRE throws, so the destructor also removes the stick when a test stops early.
    ~ReportEnv() { removeTree(stick()); }
};

// A stick that is full after `bytes`: every write past that size fails as it
// does on a full medium (the file-size limit, its signal ignored). The limit
// holds for the whole test program, so it is set only around one save.
class FullStick {
public:
    explicit FullStick(rlim_t bytes)
    {
        // The current limits are kept so the destructor can put them back.
        REQUIRE(getrlimit(RLIMIT_FSIZE, &mSaved) == 0);
        // The default action of SIGXFSZ ends the process at the first write past the limit;
        // ignored, that write instead fails with EFBIG, as a write to a full medium fails.
        mHandler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the
        // soft limit again.
        const struct rlimit limit = {bytes, mSaved.rlim_max};
        REQUIRE(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }
    // The limit is restored before the handler, so no write in between can meet the cap with the
    // default signal action back in place.
    ~FullStick()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        signal(SIGXFSZ, mHandler);
    }

private:
    struct rlimit mSaved = {};
    void (*mHandler)(int) = nullptr;
};

// The names in the stick's directory.
std::vector<std::string> stickFiles()
{
    // readdir's order is unspecified; the callers only count the names or test for none.
    std::vector<std::string> names;
    if (DIR* dir = opendir(stick().c_str())) {
        while (const struct dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// The whole job table is read, one entry replaced and the table written back, so the other jobs
// keep their records; job must be below TRIPCNT_JOB_COUNT, since std::array's operator[] does not
// check.
void setRecord(uint32_t job, const JobRecord& record)
{
    std::array<JobRecord, TRIPCNT_JOB_COUNT> all;
    datastoreGetData(DS_JOB_DATA, all.data());
    all[job] = record;
    REQUIRE(datastoreSetData(DS_JOB_DATA, all.data()) == 0);
}

// Local time in milliseconds since the epoch, as a double like the record's startTimeMs.
double localMs(int year, int month, int day, int hour, int minute)
{
    return static_cast<double>(QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch());
}

}  // namespace

TEST_CASE("job report: the job's counters on an A4 page named after the job and its start")
{
    ReportEnv env;
    REQUIRE(getItem(DS_ACTIVE_JOB_NUMBER) != 2);
    // Traced against the checks below: 3725 s is 62 minutes, read as 1 hours 2 minutes; 2468 reads
    // as 24.68 ha; 987654 as litres; 1500 as metres.
    setRecord(2, JobRecord{3725, 2468, 987654, 1500, localMs(2026, 12, 9, 9, 55)});
    REQUIRE(tripCntSavePdf(2));
    // The file number is one more than the job index: job 2 saves as trip3.
    const std::string file = stick() + "/trip3_2612090955.pdf";
    REQUIRE(exists(file));
    const std::string text = pdfText(file);
    // The creation line is matched only up to "09:5", so the clock running on for up to four
    // minutes after it was set does not fail the test.
    for (const char* expected :
         {"Job Data Report", "Report Created: 9 Dec 2026 at 09:5", "Job Data: Job Counter 3",
          "Start Date: 9 December 2026", "Start Time: 9:55", "Total Application Time: 1 hours 2 minutes",
          "Amount: 987654 l", "Driven Distance: 1500 m", "Area: 24.68 ha", "Additional Notes", "www.velmar.example",
          "Quorin 5520"}) {
        CAPTURE(expected);
        CHECK(text.find(expected) != std::string::npos);
    }
}

TEST_CASE("job report: its texts are in the platform's font, whatever font the application's screens use")
{
    ReportEnv env;
    const QFont before = QGuiApplication::font();
    // If the application already used the serif family, the second save could not show a
    // difference.
    REQUIRE(QFontInfo(before).family() != "DejaVu Serif");
    setRecord(4, JobRecord{60, 100, 200, 300, localMs(2026, 12, 9, 8, 0)});
    const std::string file = stick() + "/trip5_2612090800.pdf";
    REQUIRE(tripCntSavePdf(4));
    const std::string platformFonts = pdfFonts(file);
    REQUIRE(platformFonts.find("TrueType") != std::string::npos);
    REQUIRE(platformFonts.find("DejaVuSerif") == std::string::npos);
    // The file is removed so the second save writes it anew under the same name.
    REQUIRE(remove(file.c_str()) == 0);

    QFont serif = before;
    serif.setFamily(QStringLiteral("DejaVu Serif"));
    QGuiApplication::setFont(serif);
    // The font is put back before the REQUIRE, so a failed save does not leave the serif font to
    // the tests after it.
    const bool saved = tripCntSavePdf(4);
    QGuiApplication::setFont(before);
    REQUIRE(saved);
    // The same font table as before shows the application font had no effect on the page.
    CHECK(pdfFonts(file) == platformFonts);
}

TEST_CASE("reports: the maker's logo is built in and renders")
{
    ReportEnv env;
    reportsInitResources();
    // kReportLogo goes to the renderer's file-name constructor; isValid holds only when the SVG
    // was found and parsed.
    QSvgRenderer logo(QString::fromLatin1(VelmarReports::kReportLogo));
    CHECK(logo.isValid());
    CHECK(logo.defaultSize() == QSize(400, 143));
}

TEST_CASE("job report: values and units by unit system and sprayer mode")
{
    ReportEnv env;
    struct Case {
        const char* name;
        uint32_t system, nh3, turf;
        JobRecord record;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    // Each case sets the unit system and both modes, saves job 5 (file trip6) and checks the texts
    // present and absent; the US cases show conversion, e.g. 1000 kg printed as 2205 lb and 40469
    // as 1000.01 ac.
    const Case cases[] = {
        {"never started, short time, large amount",
         UNIT_SYSTEM_METRIC,
         0,
         0,
         JobRecord{59, 0, 2500000, 0, 0.0},
         {"Total Application Time: 0 hours 0 minutes", "Amount: 2.5e+06 l", "Start Date:", "Start Time:"},
         {"1970", "January", "0:00"}},
        {"metric NH3", UNIT_SYSTEM_METRIC, 1, 0, JobRecord{0, 100, 500, 0, 0.0}, {"Amount: 500 kg", "Area: 1 ha"}, {}},
        {"US turf",
         UNIT_SYSTEM_US,
         0,
         1,
         JobRecord{0, 100, 3785, 1000, 0.0},
         {"Amount: 1000 gal", "1000 sq ft", "ft"},
         {}},
        {"US acres", UNIT_SYSTEM_US, 0, 0, JobRecord{0, 40469, 0, 0, 0.0}, {"Area: 1000.01 ac"}, {}},
        {"US NH3", UNIT_SYSTEM_US, 1, 0, JobRecord{0, 0, 1000, 0, 0.0}, {"Amount: 2205 lb"}, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        REQUIRE(unitSetSystem(c.system) == 1);
        setItem(DS_NH3_MODE, c.nh3);
        setItem(DS_TURF_UNITS, c.turf);
        setRecord(5, c.record);
        // The name is built from the record's start the way the report builds it; with a start of
        // 0 it carries the epoch in local time.
        const QDateTime start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(c.record.startTimeMs / 1000));
        const std::string file = stick() + "/trip6_" + start.toString("yyMMddhhmm").toStdString() + ".pdf";
        REQUIRE(tripCntSavePdf(5));
        const std::string text = pdfText(file);
        for (const std::string& expected : c.expected) {
            CAPTURE(expected);
            CHECK(text.find(expected) != std::string::npos);
        }
        for (const std::string& absent : c.absent) {
            CAPTURE(absent);
            CHECK(text.find(absent) == std::string::npos);
        }
    }
}

TEST_CASE("job report: no file for a job above 9 or without a stick")
{
    ReportEnv env;
    // Job index 10 is one past the last accepted job, so no trip11 file may appear.
    CHECK_FALSE(tripCntSavePdf(10));
    CHECK(pdfText(stick() + "/trip11_7001010000.pdf").empty());
    // With the stick directory gone the save fails and does not create the directory.
    removeTree(stick());
    CHECK_FALSE(tripCntSavePdf(0));
    CHECK_FALSE(exists(stick()));
}

TEST_CASE("pressure-log report: the newest 360 records in four columns of 90")
{
    // 500 records are added; only the newest 360 are kept, 140 to 499.
    PDFPressureLog report;
    for (int i = 0; i < 500; ++i)
        report.addRecord(QString::number(i));
    const std::vector<QString> columns = report.columnTexts();
    REQUIRE(columns.size() == 4);
    // Each column holds 90 consecutive records: 140 to 229, 230 to 319, 320 to 409 and 410 to 499.
    const int firsts[] = {140, 230, 320, 410};
    for (int k = 0; k < 4; ++k) {
        const QStringList lines = columns[k].split('\n', Qt::SkipEmptyParts);
        REQUIRE(lines.size() == 90);
        CHECK(lines.front().toInt() == firsts[k]);
        CHECK(lines.back().toInt() == firsts[k] + 89);
    }

    PDFPressureLog small;
    for (int i = 0; i < 100; ++i)
        small.addRecord(QString::number(i));
    const std::vector<QString> few = small.columnTexts();
    // With 100 records column 0 holds 0 to 89, each line ending in a newline, column 1 holds 90 to
    // 99, and the last two stay empty.
    CHECK(few[0].count('\n') == 90);
    CHECK(few[1].split('\n', Qt::SkipEmptyParts).front() == "90");
    CHECK(few[1].count('\n') == 10);
    CHECK(few[2].isEmpty());
    CHECK(few[3].isEmpty());
}

TEST_CASE("pressure-log report: built from a fresh log, printed on the stick")
{
    ReportEnv env;
    pressureLogCreate("pressurelogs");
    pressureLogEnable(1);
    const std::string file = stick() + "/Velmar_Pressure_Log_2612090955.pdf";

    // No record yet: the page still has its header and footer.
    REQUIRE(pressureLogSavePdf());
    // An empty log still gives a page with its header and footer but no line with a pressure unit.
    std::string text = pdfText(file);
    CHECK(text.find("Pressure Log Data") != std::string::npos);
    CHECK(text.find("www.velmar.example") != std::string::npos);
    CHECK(text.find("Quorin 5520") != std::string::npos);
    CHECK(text.find(" bar") == std::string::npos);

    // 500 records, the last sampled just before the export: the log is built
    // first, so the page holds records 140 to 499.
    for (int i = 0; i < 500; ++i)
        pressureLogSample(static_cast<float>(i), "bar");
    REQUIRE(pressureLogSavePdf());
    text = pdfText(file);
    // Records print as value, unit and time; the time is matched to "09:5" only, as in the job
    // report.
    CHECK(text.find("140.0 bar, 09:5") != std::string::npos);
    CHECK(text.find("320.0 bar") != std::string::npos);
    CHECK(text.find("499.0 bar, 09:5") != std::string::npos);
    CHECK(text.find("139.0 bar") == std::string::npos);
    // No record on the page carries the dated, semicolon-separated form searched for here.
    CHECK(text.find("09/12-2026;") == std::string::npos);

    removeTree(stick());
    CHECK_FALSE(pressureLogSavePdf());
    CHECK_FALSE(exists(stick()));
}

TEST_CASE("reports on a full stick: the save fails and a previous file stays as it was")
{
    ReportEnv env;
    // 1500 bytes is less than either whole report, which both subcases REQUIRE before the second
    // capped save.
    constexpr rlim_t kRoomOnStick = 1500;

    SUBCASE("job report")
    {
        REQUIRE(getItem(DS_ACTIVE_JOB_NUMBER) != 4);
        setRecord(4, JobRecord{3725, 2468, 987654, 1500, localMs(2026, 12, 9, 9, 55)});
        const std::string file = stick() + "/trip5_2612090955.pdf";
        {
            // The cap lasts only for the block, because the limit holds for the whole test
            // program.
            FullStick full(kRoomOnStick);
            CHECK_FALSE(tripCntSavePdf(4));
        }
        // Neither a truncated report nor any other file stays behind after the failed save.
        CHECK(stickFiles().empty());  // no cut-short report, no leftover

        REQUIRE(tripCntSavePdf(4));
        const std::string whole = readTextFile(file);
        REQUIRE(whole.size() > kRoomOnStick);
        {
            // A second capped save over an existing report must fail without touching it: the
            // contents compare equal afterwards and it is still the only file.
            FullStick full(kRoomOnStick);
            CHECK_FALSE(tripCntSavePdf(4));
        }
        CHECK(readTextFile(file) == whole);
        CHECK(stickFiles().size() == 1);
        CHECK(pdfText(file).find("Job Data: Job Counter 5") != std::string::npos);
    }
    SUBCASE("pressure-log report")
    {
        pressureLogCreate("pressurelogs");
        pressureLogEnable(1);
        for (int i = 0; i < 5; ++i)
            pressureLogSample(static_cast<float>(i), "bar");
        // The log worker builds on another thread; buildAndWait waits up to 5000 ms for the log of
        // the five samples to be built.
        REQUIRE(pressureLogWorker()->buildAndWait(5000));
        const std::string file = stick() + "/Velmar_Pressure_Log_2612090955.pdf";
        {
            FullStick full(kRoomOnStick);
            CHECK_FALSE(pressureLogSavePdf());
            // The worker may still be writing when the save returns, so the cap stays in force
            // until the worker is idle.
            REQUIRE(pressureLogWorker()->waitIdle(5000));
        }
        CHECK(stickFiles().empty());

        REQUIRE(pressureLogSavePdf());
        const std::string whole = readTextFile(file);
        REQUIRE(whole.size() > kRoomOnStick);
        {
            FullStick full(kRoomOnStick);
            CHECK_FALSE(pressureLogSavePdf());
            REQUIRE(pressureLogWorker()->waitIdle(5000));
        }
        CHECK(readTextFile(file) == whole);
        CHECK(pdfText(file).find("Pressure Log Data") != std::string::npos);
    }
}
