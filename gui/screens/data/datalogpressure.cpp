/*
 * Turns the pressure log into the three-column table that DataLogView shows, by handing it the
 * log's path, request and line splitter, and reloads the table on every eventPressureLogDataSaved.
 */
#include "datalogpressure.h"

#include "eventsignals.h"
#include "pressurelogger.h"

#include <QHeaderView>
#include <QTableView>

namespace ToolsViewWidgets {

namespace {

// A positive width in logCell right-aligns, so each cell is padded on the left to 17 characters;
// "3.5 bar" (7 characters) gets 10 spaces in front.
const int kCellWidth = 17;

// The file the worker writes, wherever it was told to keep its logs.
QString pressureLogPath()
{
    return QString::fromLocal8Bit(pressureLogReadablePath());
}

}  // namespace

DataLogPressure::DataLogPressure(QWidget* parent)
    : DataLogView(parent, {&pressureLogPath, &pressureLogSetFlag, "pressure", &DataLogPressure::cellsOfLine},
                  Place::PressureLog)
{
    setObjectName(QStringLiteral("DataLogPressure"));
    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventPressureLogDataSaved, this,
            &DataLogPressure::populateListWidget);
}

QStringList DataLogPressure::cellsOfLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    QString date = logField(fields, 2);
    // The date is the line's last field and still carries its closing ';', so "01/02-2024;" is
    // shown as "01/02-2024".
    date.remove(QLatin1Char(';'));
    return {logCell(logField(fields, 0), kCellWidth), logCell(logField(fields, 1), kCellWidth),
            logCell(date, kCellWidth)};
}

QStringList DataLogPressure::headerTexts() const
{
    return {tr("Pressure", "Extended Table header"), tr("Time", "Table header"), tr("Date", "Table header")};
}

void DataLogPressure::sizeColumns()
{
    // All three columns share the width equally.
    table()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

}  // namespace ToolsViewWidgets
