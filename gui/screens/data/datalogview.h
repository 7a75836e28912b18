#pragma once
// What the alarm-log and the pressure-log viewer share: a read-only table of the
// readable log that the core's log worker writes on request, the pathway and
// the button bar (back and home). Each program-caused show asks the worker for
// a fresh file; each report of the worker that it wrote the file (also while
// the page is hidden, and also a failed write) reads the file again. A file
// that cannot be opened leaves the table as it was.
//
// The page keeps exactly one table model: a reading builds the new model, puts
// it in the table and deletes the previous one (and the selection model the
// table made for it), so a console that shows its logs all season does not grow.
//
// A viewer derives from this class, names its log (LogSource) and gives the
// header texts and the column sizing. The frame and the table are built at the
// viewer's first show, or at a report or a look at its table before that.
#include "pathway.h"

#include <QStringList>
#include <QWidget>

class QStandardItemModel;
class QTableView;

namespace ToolsViewWidgets {

class SettingPageKit;

// A viewer's log and its worker.
struct LogSource {
    // The readable log as the worker reports it; empty while there is no worker.
    QString (*path)();
    // Asks the worker to write the readable log.
    void (*request)();
    // Said on the console with each request: "Create <name> log".
    const char* name;
    // The table's cells of one line of the log.
    QStringList (*cells)(const QString& line);
};

class DataLogView : public QWidget {
    Q_OBJECT
public:
    // The viewer's inside waits for its first show (SettingPageKit::forPage).
    DataLogView(QWidget* parent, const LogSource& source, Place place);

    // The table and its model; asking for one builds the viewer's inside.
    QTableView* table() const;
    QStandardItemModel* model() const;

signals:
    void goBack();
    void ShowHomeView(int id);

public slots:
    void populateListWidget();
    void handleButtonBarPressed(int id);

protected:
    // The header texts in the viewer's language.
    virtual QStringList headerTexts() const = 0;
    // Column widths once the table holds a new model.
    virtual void sizeColumns() = 0;

    // Puts the translated header texts on the current model.
    void applyHeaderTexts();

private:
    // The frame with the pathway of the viewer's place, the table with its
    // headers and columns; the viewer's inside, built once the viewer is whole,
    // so that the pathway takes the viewer's own translation context.
    void setUpTable();
    void replaceModel(QStandardItemModel* model);

    const LogSource mSource;
    const Place mPlace;
    SettingPageKit* mKit = nullptr;
    QTableView* mTable = nullptr;
    QStandardItemModel* mModel = nullptr;
};

// Field i of a log line split at ',', trimmed; empty when the line has no such field.
QString logField(const QStringList& fields, int i);
// A field in its cell: "%1" with the field at width (negative: left-aligned);
// an empty field leaves the cell empty.
QString logCell(const QString& field, int width);

}  // namespace ToolsViewWidgets
