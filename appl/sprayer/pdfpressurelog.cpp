/*
 * Prints a one-page PDF of pressure log lines. PDFPressureLog collects text records through
 * addRecord. It draws the last 360 of them as up to four right-aligned columns of 90 between the
 * report header and footer. pressureLogSavePdf first has the log built, then reads its readable
 * file line by line. It keeps the text before the first ';' of each line and prints to a file on
 * the USB root named by date and time.
 */
#include "pdfpressurelog.h"

#include "clock.h"
#include "filefunc.h"
#include "greyfellcommon.h"
#include "pressurelogger.h"

#include <QFontMetrics>
#include <QObject>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace VelmarReports {

namespace {

constexpr size_t kShownRecords = 360;
// 360 records at 90 per column fill exactly the four columns, so the column index stays within 0
// to 3.
constexpr size_t kRecordsPerColumn = 90;
constexpr int kColumns = 4;
constexpr int kFirstColumnOffset = 500;  // device pixels, about 10.6 mm at 1200 dpi

}  // namespace

PDFPressureLog::PDFPressureLog() = default;
PDFPressureLog::~PDFPressureLog() = default;

void PDFPressureLog::addRecord(const QString& record)
{
    records.push_back(record);
}

std::vector<QString> PDFPressureLog::columnTexts() const
{
    std::vector<QString> columns(kColumns);
    // With 400 records, first is 40. Record 40 goes to column 0 and record 399 to column (399 -
    // 40) / 90 = 3.
    const size_t first = records.size() > kShownRecords ? records.size() - kShownRecords : 0;
    for (size_t i = first; i < records.size(); ++i)
        columns[(i - first) / kRecordsPerColumn] += records[i] + QLatin1Char('\n');
    return columns;
}

bool PDFPressureLog::print(const QString& fileName)
{
    return printPage(fileName, false, 5.0);
}

void PDFPressureLog::drawPage()
{
    recordFont = fontOfMm(2.4);
    const double y = drawHeader();
    drawRecords(y);
    drawFooter(1);
}

double PDFPressureLog::drawHeader()
{
    return drawReportHeader(QObject::tr("Pressure Log Data"));
}

void PDFPressureLog::drawRecords(double y)
{
    // An eighth of the content width.
    const int step = static_cast<int>(std::floor(contentRect.width() * 0.125));
    const int first = static_cast<int>(std::floor(contentRect.x())) + kFirstColumnOffset;
    // Records start one row below where the header ends.
    const int top = static_cast<int>(std::floor(contentRect.y()) + y + rowHeight);
    const int height = static_cast<int>(std::floor(contentRect.height()));
    const std::vector<QString> columns = columnTexts();
    painter->setFont(recordFont);
    for (int k = 0; k < kColumns; ++k) {
        // With fewer records, the later columns stay empty; 100 records fill only columns 0 and 1.
        if (columns[k].isEmpty())
            continue;
        const int left = first + k * step;
        // The box is left + step wide, so the right edges lie a quarter of the page apart.
        const QRect box(left, top, left + step, height);
        const QRect bounds = painter->fontMetrics().boundingRect(box, Qt::AlignRight, columns[k]);
        painter->drawText(bounds, Qt::AlignRight, columns[k]);
    }
}

}  // namespace VelmarReports

bool pressureLogSavePdf()
{
    // The log is built first and waited for: the page never shows a stale or
    // half-built log while reporting success.
    if (!pressureLogBuildAndWait(10000))
        return false;
    VelmarReports::PDFPressureLog report;
    report.setCompanyInfo(VelmarReports::kReportCompany, VelmarReports::kReportWebAddress, VelmarReports::kReportLogo);
    report.setProductName(VelmarReports::reportProductName());

    const int fd = fileOpenRead(pressureLogReadablePath());
    if (fd >= 0 && fileSeek(fd, 0)) {
        char line[50];
        int64_t noted = 0;
        // The loop stops when the file position no longer advances, so a read that moves nothing
        // cannot repeat the same line for ever.
        while (fileGetLineChars(fd, line, sizeof line)) {
            const int64_t offset = filePosition(fd);
            if (offset <= noted)
                break;
            // A line without ';' is skipped and does not advance noted.
            char* end = strchr(line, ';');
            if (end != nullptr) {
                *end = '\0';
                report.addRecord(QString::fromLatin1(line));
                noted = offset;
            }
        }
    }
    if (fd >= 0)
        fileClose(fd);

    const QString fileName = GreyfellCommon::usbRootPath() + QStringLiteral("/Velmar_Pressure_Log_%1%2.pdf")
                                                                 .arg(rtcGetQDate().toString(QStringLiteral("yyMMdd")),
                                                                      rtcGetQTime().toString(QStringLiteral("hhmm")));
    return report.print(fileName);
}
