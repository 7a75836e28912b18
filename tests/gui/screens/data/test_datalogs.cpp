// The alarm-log and pressure-log viewers against small hand-written readable
// logs: the cells of each kind of line, the headers and column sizing, the
// reading on the worker's report (also while hidden), a missing file, the
// request on showing, a next press ignored, the one model kept over many readings and
// the screens at 480x272, and a long log's scroll bar under a finger in every
// colour scheme. The log workers live in the program's stand-in root.
#include "alarmlogger.h"
#include "colourschemes.h"
#include "datalogalarms.h"
#include "datalogpressure.h"
#include "eventids.h"
#include "guigeometry.h"
#include "logworker.h"
#include "pressurelogger.h"
#include "qtelidedlabel.h"
#include "screen_check.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "sysroot.h"
#include "test_root.h"

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionSlider>
#include <QTableView>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

using namespace ToolsViewWidgets;

namespace {

// The two log workers, once per program, with their directories in the stand-in root.
void startLogWorkers()
{
    static const bool started = [] {
        alarmLogCreate(sysrootPath("/share/alarmlogs").c_str());
        pressureLogCreate(sysrootPath("/share/pressurelogs").c_str());
        alarmLogEnable(1);
        pressureLogEnable(1);
        return true;
    }();
    REQUIRE(started);
    // Waiting for both workers to go idle, up to 5000 each, means a build still running from an
    // earlier test cannot write its readable file after this fixture removes it.
    REQUIRE(alarmLogWorker()->waitIdle(5000));
    REQUIRE(pressureLogWorker()->waitIdle(5000));
}

// Every test starts with neither readable log present. The files are removed only after the
// workers are idle, so nothing recreates them behind the test's back.
struct Fixture : ScreenFixture {
    Fixture()
    {
        startLogWorkers();
        removeTree(alarmLogWorker()->readablePath());
        removeTree(pressureLogReadablePath());
    }
    // Both viewers on the page, built but never shown, as the diagnostics menu holds them.
    std::pair<DataLogAlarms*, DataLogPressure*> hiddenViewers()
    {
        auto* alarms = new DataLogAlarms;
        auto* pressure = new DataLogPressure;
        // Reparenting a widget that was never shown leaves it hidden, so both viewers exist under
        // the page while isVisible() stays false.
        alarms->setParent(page());
        pressure->setParent(page());
        return {alarms, pressure};
    }
};

std::string alarmLogPath()
{
    return alarmLogWorker()->readablePath();
}

// The readable log replaced by text, then the worker's report as the hub gives it.
// The worker first finishes the build a showing asked for, which would replace the file.
void deliverAlarmLog(const std::string& text)
{
    REQUIRE(alarmLogWorker()->waitIdle(5000));
    // The text is written exactly as given; the caller supplies the line endings. The true
    // argument is the result of the save, and pumpEvents delivers the report so the viewer has
    // read the file before this returns.
    REQUIRE(writeTextFile(alarmLogPath(), text));
    ScreenFixture::hub()->eventAlarmLogDataSaved(true);
    pumpEvents();
}

void deliverPressureLog(const std::string& text)
{
    REQUIRE(pressureLogWorker()->waitIdle(5000));
    REQUIRE(writeTextFile(pressureLogReadablePath(), text));
    ScreenFixture::hub()->eventPressureLogDataSaved(true);
    pumpEvents();
}

// A missing item reads as an empty string, so a row with fewer parsed fields still gives one entry
// per column to compare.
QStringList rowTexts(const DataLogView* page, int row)
{
    QStringList texts;
    const QStandardItemModel* model = page->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QStandardItem* item = model->item(row, column);
        texts << (item != nullptr ? item->text() : QString());
    }
    return texts;
}

QStringList headerTexts(const DataLogView* page)
{
    QStringList texts;
    const QStandardItemModel* model = page->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->headerData(column, Qt::Horizontal).toString();
    return texts;
}

QString rightAligned(const char* text)
{
    // rightJustified pads on the left up to 17 characters and does not truncate by default, so
    // "3.5 bar" gets ten leading blanks and a longer field comes back unchanged.
    return QString(text).rightJustified(17, ' ');
}

// Count, time and date show whole; the name takes the rest of the width.
void checkAlarmColumnsFit(QTableView* table)
{
    // Column 0 is left out of the text-width check but counts toward the total. The strict > asks
    // each other column for more width than its widest cell text, and the total must fit the
    // viewport because the horizontal scroll bar is switched off.
    int total = 0;
    for (int column = 0; column < 4; ++column) {
        if (column > 0) {
            int widest = 0;
            for (int row = 0; row < table->model()->rowCount(); ++row)
                widest = std::max(widest, table->fontMetrics().horizontalAdvance(
                                              table->model()->index(row, column).data().toString()));
            CHECK(table->columnWidth(column) > widest);
        }
        total += table->columnWidth(column);
    }
    CHECK(total <= table->viewport()->width());
    CHECK(table->columnWidth(0) > table->columnWidth(1));
}

struct LineCase {
    const char* line;
    QStringList cells;
};

// The cases' lines delivered as one log: each line gives one row of its cells.
template <size_t N>
void checkLines(const DataLogView* page, const LineCase (&cases)[N], void (*deliver)(const std::string&))
{
    // Each line ends in "\r\n", as the logs in these tests do. An empty line therefore still makes
    // a line, and the row count must equal the number of cases, blank ones included.
    std::string file;
    for (const LineCase& c : cases)
        file += std::string(c.line) + "\r\n";
    deliver(file);

    REQUIRE(page->model()->rowCount() == int(N));
    for (size_t row = 0; row < N; ++row) {
        CAPTURE(cases[row].line);
        CHECK(rowTexts(page, int(row)) == cases[row].cells);
    }
}

}  // namespace

TEST_CASE("alarm viewer: each kind of line gives its cells, one row a line")
{
    Fixture f;
    auto* page = new DataLogAlarms;
    f.placePage(page);
    // One row traced: "X, 7, 1:2:3, 1/2-3" splits at commas, each field loses its blanks, and the
    // count, time and date are padded to "7   ", "1:2:3   " and "1/2-3     ". Fields past the
    // fourth are dropped, and fields that are absent stay empty without padding.
    const LineCase cases[] = {
        {"NAME      , 003, 12:34:56, 01/02-2024 ", {"NAME", "003 ", "12:34:56", "01/02-2024"}},
        {"SPRAY_NO_FLOW_PULSES             , 012, 07:05:09, 28/11-2026 ",
         {"SPRAY_NO_FLOW_PULSES", "012 ", "07:05:09", "28/11-2026"}},
        // Short fields are padded on the right to 4, 8 and 10 characters.
        {"X, 7, 1:2:3, 1/2-3", {"X", "7   ", "1:2:3   ", "1/2-3     "}},
        // A name the logger padded with tabs loses them like the blanks.
        {"WRONG_HW\t\t\t , 001, 00:00:00, 01/01-2000 ", {"WRONG_HW", "001 ", "00:00:00", "01/01-2000"}},
        {"a line without commas", {"a line without commas", "", "", ""}},
        {"", {"", "", "", ""}},
        {"A, B", {"A", "B   ", "", ""}},
        {"A, 1, 2, 3, more, fields", {"A", "1   ", "2       ", "3         "}},
    };
    checkLines(page, cases, deliverAlarmLog);
    CHECK(headerTexts(page) == QStringList{"Alarm ID", "Count", "Time", "Date"});
    // The table shows the page's own model with no row header, no horizontal bar, no selection and
    // no eliding, so the column-fit check below must hold for the full texts.
    CHECK(page->table()->model() == page->model());
    CHECK_FALSE(page->table()->verticalHeader()->isVisible());
    CHECK(page->table()->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
    CHECK(page->table()->selectionMode() == QAbstractItemView::NoSelection);
    CHECK(page->table()->textElideMode() == Qt::ElideNone);
    checkAlarmColumnsFit(page->table());
}

TEST_CASE("pressure viewer: each kind of line gives its cells right-aligned in 17")
{
    Fixture f;
    auto* page = new DataLogPressure;
    f.placePage(page);
    // One row traced: the date field " ;01/01-2027; ;" is trimmed to ";01/01-2027; ;" and then
    // loses every ';', leaving "01/01-2027 " with its inner trailing blank. This shows that
    // trimming comes before the removal. Absent fields stay empty and are not padded to 17.
    const LineCase cases[] = {
        {"3.5 bar, 12:34:56, 01/02-2024;",
         {rightAligned("3.5 bar"), rightAligned("12:34:56"), rightAligned("01/02-2024")}},
        {"52.0 psi, 23:59:59, 31/12-2026;",
         {rightAligned("52.0 psi"), rightAligned("23:59:59"), rightAligned("31/12-2026")}},
        // Every ';' of the date goes, wherever it stands.
        {" 0.0 bar ,00:00:01 , ;01/01-2027; ;",
         {rightAligned("0.0 bar"), rightAligned("00:00:01"), rightAligned("01/01-2027 ")}},
        {"no commas at all", {rightAligned("no commas at all"), "", ""}},
        {"", {"", "", ""}},
        // A field longer than the cell is kept whole.
        {"123456789012345678901 bar, 1, 2;", {"123456789012345678901 bar", rightAligned("1"), rightAligned("2")}},
    };
    checkLines(page, cases, deliverPressureLog);
    CHECK(headerTexts(page) == QStringList{"Pressure", "Time", "Date"});
    QHeaderView* header = page->table()->horizontalHeader();
    // All three columns stretch to share the table's width instead of being sized to their text.
    for (int column = 0; column < 3; ++column)
        CHECK(header->sectionResizeMode(column) == QHeaderView::Stretch);
    CHECK_FALSE(page->table()->verticalHeader()->isVisible());
    CHECK(page->table()->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
}

TEST_CASE("a viewer reads on every report, also while hidden; a missing file leaves the table as it was")
{
    // Both viewers are only parented, never shown, so every read below happens on the hub's report
    // alone.
    Fixture f;
    auto [alarms, pressure] = f.hiddenViewers();
    REQUIRE_FALSE(alarms->isVisible());
    CHECK(alarms->model()->rowCount() == 0);
    CHECK(headerTexts(alarms) == QStringList{"Alarm ID", "Count", "Time", "Date"});

    deliverAlarmLog("ONE, 001, 10:00:00, 01/01-2026 \r\n");
    deliverPressureLog("2.0 bar, 10:00:00, 01/01-2026;\r\n3.0 bar, 10:00:10, 01/01-2026;\r\n");
    CHECK(alarms->model()->rowCount() == 1);
    CHECK(pressure->model()->rowCount() == 2);

    // The next report replaces the rows; a failed write still reads what is there.
    REQUIRE(writeTextFile(alarmLogPath(), "ONE, 001, 10:00:00, 01/01-2026 \r\nTWO, 002, 11:00:00, 01/01-2026 \r\n"));
    // Even a report of a failed save makes the viewer read the file, so the second row now shows.
    f.hub()->eventAlarmLogDataSaved(false);
    pumpEvents();
    CHECK(rowTexts(alarms, 1) == QStringList{"TWO", "002 ", "11:00:00", "01/01-2026"});
    REQUIRE(alarms->model()->rowCount() == 2);

    // The model's address is kept to prove that a report with no file behind it neither replaces
    // the model nor clears its rows.
    QStandardItemModel* shown = alarms->model();
    REQUIRE(removeTree(alarmLogPath()));
    REQUIRE(removeTree(pressureLogReadablePath()));
    f.hub()->eventAlarmLogDataSaved(true);
    f.hub()->eventPressureLogDataSaved(true);
    pumpEvents();
    CHECK(alarms->model() == shown);
    CHECK(alarms->model()->rowCount() == 2);
    CHECK(rowTexts(alarms, 0) == QStringList{"ONE", "001 ", "10:00:00", "01/01-2026"});
    CHECK(pressure->model()->rowCount() == 2);

    // An empty file is an empty log.
    deliverAlarmLog("");
    CHECK(alarms->model()->rowCount() == 0);
    CHECK(headerTexts(alarms) == QStringList{"Alarm ID", "Count", "Time", "Date"});
}

TEST_CASE("showing a viewer asks its worker for the readable log; a next press is ignored")
{
    Fixture f;
    auto [alarms, pressure] = f.hiddenViewers();
    // Events left over from setup are drained, so each show is judged only by what it posts.
    takePostedEvents();

    struct ShowCase {
        DataLogView* page;
        uint32_t savedEvent;
        LogWorker* worker;
    } const cases[] = {{alarms, EV_ALARM_LOG_SAVED, alarmLogWorker()},
                       {pressure, EV_PRESSURE_LOG_SAVED, pressureLogWorker()}};
    for (const ShowCase& c : cases) {
        CAPTURE(c.page->objectName().toStdString());
        // The geometry is set before the first show, at the same 480x272 size as the screenshots.
        c.page->setGeometry(0, 0, 480, 272);
        c.page->show();
        REQUIRE(c.worker->waitIdle(5000));
        pumpEvents();
        // The worker built (with nothing to join, successfully) and reported.
        CHECK(hasEvent(takePostedEvents(), c.savedEvent, 1));
        // Shown again without being hidden: no new request.
        c.page->show();
        REQUIRE(c.worker->waitIdle(5000));
        pumpEvents();
        CHECK(takePostedEvents().empty());

        // After the check, the page is hidden so that the next case starts from a hidden viewer
        // and only its own show posts.
        checkPressIgnored(c.page, ToolsViewButtonBar::Next);
        c.page->hide();
    }
}

TEST_CASE("a viewer keeps one model over many readings")
{
    Fixture f;
    auto [alarms, pressure] = f.hiddenViewers();
    // With the files written and one report each, the loop below rereads the same content a
    // thousand times. Any object created per read without being freed would show up as a growing
    // child count.
    REQUIRE(writeTextFile(alarmLogPath(), "ONE, 001, 10:00:00, 01/01-2026 \r\nTWO, 002, 11:00:00, 01/01-2026 \r\n"));
    REQUIRE(writeTextFile(pressureLogReadablePath(), "2.0 bar, 10:00:00, 01/01-2026;\r\n"));
    f.hub()->eventAlarmLogDataSaved(true);
    f.hub()->eventPressureLogDataSaved(true);
    pumpEvents();
    const int alarmObjects = alarms->findChildren<QObject*>().size();
    const int pressureObjects = pressure->findChildren<QObject*>().size();
    for (int i = 0; i < 1000; ++i) {
        alarms->populateListWidget();
        pressure->populateListWidget();
    }
    CHECK(alarms->findChildren<QObject*>().size() == alarmObjects);
    CHECK(pressure->findChildren<QObject*>().size() == pressureObjects);
    // Exactly one QStandardItemModel child remains, and the table still shows it with both rows.
    CHECK(alarms->findChildren<QStandardItemModel*>().size() == 1);
    CHECK(pressure->findChildren<QStandardItemModel*>().size() == 1);
    CHECK(alarms->table()->model() == alarms->model());
    CHECK(alarms->model()->rowCount() == 2);
}

TEST_CASE("the viewers at 480x272 with a few lines of a log")
{
    Fixture f;
    auto* alarms = new DataLogAlarms;
    f.placePage(alarms);
    deliverAlarmLog("SPRAY_NO_FLOW_PULSES             , 001, 07:12:40, 14/05-2026 \r\n"
                    "ALARM_MASTER_VALVE_OUTPUT_ERROR  , 002, 07:31:02, 14/05-2026 \r\n"
                    "SPRAY_NO_FLOW_PULSES             , 003, 09:03:17, 15/05-2026 \r\n"
                    "WRONG_HW\t\t\t , 001, 10:00:00, 15/05-2026 \r\n");
    // The pathway label is elided, so only its end is checked.
    CHECK(alarms->findChild<QtElidedLabel*>("m_pathwayLabel")->text().endsWith("Alarm Log"));
    // The log includes a name padded with tabs, so the fit check also covers a name that has lost
    // its tabs.
    checkAlarmColumnsFit(alarms->table());
    CHECK_SCREEN(f.screen(), "alarm_log");
    // The alarm viewer is deleted before the pressure viewer is placed, so the second screenshot
    // shows the pressure viewer alone.
    delete alarms;

    auto* pressure = new DataLogPressure;
    f.placePage(pressure);
    deliverPressureLog("3.5 bar, 07:12:40, 14/05-2026;\r\n"
                       "3.6 bar, 07:12:50, 14/05-2026;\r\n"
                       "3.4 bar, 07:13:00, 14/05-2026;\r\n");
    CHECK_SCREEN(f.screen(), "pressure_log");
}

TEST_CASE("a long log scrolls by a bar a finger works, its arrows and handle as large, in every scheme")
{
    Fixture f;
    // Sixty lines: without a least length the handle would be a few pixels long.
    std::string alarmLines;
    std::string pressureLines;
    // The minute is n % 60 with a leading zero: n = 5 gives "07:05:40", and n = 60 wraps to
    // "07:00:40".
    for (int n = 1; n <= 60; ++n) {
        const int m = n % 60;
        const std::string minute = (m < 10 ? "0" : "") + std::to_string(m);
        alarmLines += "SPRAY_NO_FLOW_PULSES             , 001, 07:" + minute + ":40, 14/05-2026 \r\n";
        pressureLines += "3.5 bar, 07:" + minute + ":40, 14/05-2026;\r\n";
    }
    const QSize touch = GuiGeometry::touchSize();
    for (int scheme = 0; scheme < ColourSchemes::count(); ++scheme) {
        CAPTURE(scheme);
        // The scheme's style sheet is applied before the viewers are created, so the bar's sizes
        // come from that scheme.
        REQUIRE(applyStyleSheetResource(ColourSchemes::sheetPath(scheme)));
        for (const bool alarm : {true, false}) {
            CAPTURE(alarm);
            DataLogView* viewer = alarm ? static_cast<DataLogView*>(new DataLogAlarms) : new DataLogPressure;
            f.placePage(viewer);
            if (alarm)
                deliverAlarmLog(alarmLines);
            else
                deliverPressureLog(pressureLines);
            QScrollBar* bar = viewer->table()->verticalScrollBar();
            REQUIRE(bar->isVisible());
            REQUIRE(bar->maximum() > 0);
            // The bar's own width must reach the touch width, not only its parts.
            CHECK(bar->width() >= touch.width());

            // The option is filled by hand from the bar's current range, position and steps.
            // subControlRect then gives the same arrow and handle rectangles the style would
            // paint, so each can be checked against the touch size and must lie inside the bar.
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = Qt::Vertical;
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            const struct {
                QStyle::SubControl part;
                const char* name;
            } parts[] = {{QStyle::SC_ScrollBarSubLine, "up arrow"},
                         {QStyle::SC_ScrollBarAddLine, "down arrow"},
                         {QStyle::SC_ScrollBarSlider, "handle"}};
            for (const auto& part : parts) {
                CAPTURE(part.name);
                const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part.part, bar);
                CHECK(rect.width() >= touch.width());
                CHECK(rect.height() >= touch.height());
                CHECK(bar->rect().contains(rect));
            }
            // Scheme indexes start at 0 but the snapshot names start at 1: scheme 0 with the alarm
            // viewer gives "alarm_log_long_scheme1".
            CHECK_SCREEN(f.screen(), QStringLiteral("%1_log_long_scheme%2")
                                         .arg(QLatin1String(alarm ? "alarm" : "pressure"))
                                         .arg(scheme + 1));
            delete viewer;
        }
    }
}
