/*
 * Builds the counters CSV export into a fixed buffer and writes it as a new file on the USB stick.
 * The text has a header, one line per job, then the campaign and total counter blocks.
 * cntExportCsv handles the save events: it may first delete an old file, then runs cntExportSave
 * and posts EV_COUNTERS_CSV_SAVED with 1 or 0. cntExportSave allocates a 4096-byte pool buffer and
 * fills it through cntExportBuildText. Every append goes through TextBuffer, so one overflow fails
 * the whole text. Any failure raises FILESYSTEM_SAVE_ERROR. Captions are translated and turned
 * into Latin-1, and values are converted to display units by the unit module.
 */
#include "cntexport.h"

#include "alarm.h"
#include "alarmdefs.h"
#include "counters.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "filefunc.h"
#include "greyfellcommon.h"
#include "mempool.h"
#include "unitquantities.h"
#include "units.h"

#include <QObject>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Room for long translations and counters of ten digits; a text that still
// does not fit fails the export instead of being cut.
constexpr uint32_t kBufferBytes = 4096;

// Appends to a zero-terminated text, never past its capacity; once anything
// did not fit, every later append fails too.
class TextBuffer {
public:
    // Empties the text at once, so the buffer holds a valid empty string even when nothing is
    // appended; capacity must be at least 1.
    TextBuffer(char* buffer, uint32_t capacity) : mBuffer(buffer), mCapacity(capacity) { mBuffer[0] = '\0'; }

    // vsnprintf may write at most the remaining room, terminator included, and a return of that
    // room or more means the text was cut. For example, with capacity 10 and 6 bytes used, a
    // 4-character piece needs 5 bytes, so n = 4 >= 4 fails.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!mFits)
            return;
        va_list args;
        va_start(args, format);
        const int n = vsnprintf(mBuffer + mUsed, mCapacity - mUsed, format, args);
        va_end(args);
        if (n < 0 || static_cast<uint32_t>(n) >= mCapacity - mUsed) {
            mFits = false;
            // Removes the cut piece vsnprintf left behind, so the text is back to what it was
            // before the failed append.
            mBuffer[mUsed] = '\0';
            return;
        }
        mUsed += static_cast<uint32_t>(n);
    }
    bool fits() const { return mFits; }

private:
    char* mBuffer;
    uint32_t mCapacity;
    uint32_t mUsed = 0;
    bool mFits = true;
};

// Any non-zero store value counts as set.
bool flag(uint32_t id)
{
    return datastoreGetAsInt32(id) != 0;
}

QByteArray caption(const char* text)
{
    return QObject::tr(text).toLatin1();
}

struct Captions {
    QByteArray applied, area, distance;
};

// Unit system 0 gives metric captions and any other value gives imperial ones. NH3 mode switches
// the applied caption to nitrogen mass. The turf area caption is used only with imperial units and
// NH3 mode off.
Captions captions()
{
    const bool nh3 = flag(DS_NH3_MODE);
    Captions c;
    if (unitGetSystem() == 0) {
        c.applied = nh3 ? caption("Applied (kgN)") : caption("Applied (l)");
        c.area = caption("Area (ha)");
        c.distance = caption("Distance (m)");
    } else {
        c.applied = nh3 ? caption("Applied (lbN)") : caption("Applied (gal)");
        c.area = !nh3 && flag(DS_TURF_UNITS) ? caption("Area (1000 sq ft)") : caption("Area (ac)");
        c.distance = caption("Distance (ft)");
    }
    return c;
}

// Converts the stored base value to the display unit of q, then divides by the scale of scaleOf. A
// scale of 0 is treated as 1 to avoid dividing by zero. The division is done in float and then
// widened to double for printf.
double display(uint32_t q, uint32_t item, uint32_t scaleOf)
{
    const uint32_t scale = unitGetScale(scaleOf);
    return static_cast<double>(static_cast<float>(unitBaseToDisplay(q, datastoreGetAsInt32(item))) /
                               static_cast<float>(scale == 0 ? 1 : scale));
}

// The campaign or total line: blank first field, applied, area, hours:minutes.
void counterLine(TextBuffer& text, uint32_t volumeItem, uint32_t volumeQ, uint32_t massQ, uint32_t areaItem,
                 uint32_t areaQ, uint32_t timeItem)
{
    const uint32_t appliedQ = flag(DS_NH3_MODE) ? massQ : volumeQ;
    // The turf quantity changes only the conversion; the scale still comes from areaQ.
    const uint32_t areaDisplayQ = flag(DS_TURF_UNITS) ? static_cast<uint32_t>(UQ_AREA_TURF) : areaQ;
    // Printed as hours:minutes. For example, 7384 s gives 7384 / 3600 = 2 and 184 / 60 = 3, so the
    // line shows 2:03.
    const uint32_t seconds = static_cast<uint32_t>(datastoreGetAsInt32(timeItem));
    text.printf(" ;%8.0f;%8.02f;%8ld:%02d\r\n", display(appliedQ, volumeItem, appliedQ),
                display(areaDisplayQ, areaItem, areaQ), static_cast<long>(seconds / 3600),
                static_cast<int>(seconds % 3600 / 60));
}

// Writes the whole text into a new file; a partial file is removed again.
bool writeFile(const std::string& path, const char* text)
{
    // The write-truncate mode replaces any file that already has this name.
    const int fd = openFile(path, FILE_MODE_WRITE_TRUNCATE);
    if (fd < 0)
        return false;
    bool ok = fileWrite(fd, text, strlen(text));
    // The file is closed even after a failed write, and the result is good only when both the
    // write and the close succeeded.
    ok = fileClose(fd) && ok;
    if (!ok)
        fileDelete(path);
    return ok;
}

}  // namespace

// Returns false, with the buffer emptied, for a null or zero-sized buffer or when any part of the
// text did not fit.
bool cntExportBuildText(char* buffer, uint32_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return false;
    TextBuffer text(buffer, capacity);
    const Captions c = captions();
    const QByteArray time = caption("Time Counter");

    text.printf("%s;%s;%s;%s;%s\r\n", caption("Job Counter Number").constData(), c.applied.constData(),
                c.area.constData(), c.distance.constData(), time.constData());
    const uint32_t active = static_cast<uint32_t>(datastoreGetAsInt32(DS_ACTIVE_JOB_NUMBER));
    // Runs from job 0 up to, but not including, the temporary job. The active job is saved first
    // so that its line shows the live counters rather than its last stored record.
    for (uint32_t job = 0; job < TRIPCNT_TEMPORARY_JOB; ++job) {
        if (job == active)
            tripCntSaveJob();
        text.printf("%s", tripCntFormatJobLine(job));
    }

    text.printf("\r\n%s;%s;%s;%s\r\n", caption("Campaign Counter").constData(), c.applied.constData(),
                c.area.constData(), time.constData());
    counterLine(text, DS_CAMPAIGN_VOLUME, UQ_CAMPAIGN_VOLUME, UQ_CAMPAIGN_MASS, DS_CAMPAIGN_AREA, UQ_CAMPAIGN_AREA,
                DS_CAMPAIGN_TIME);

    text.printf("\r\n%s;%s;%s;%s\r\n", caption("Total Counter").constData(), c.applied.constData(), c.area.constData(),
                time.constData());
    counterLine(text, DS_TOTAL_VOLUME, UQ_TOTAL_VOLUME, UQ_TOTAL_MASS, DS_TOTAL_AREA, UQ_TOTAL_AREA, DS_TOTAL_TIME);

    // A text that did not fit is emptied completely rather than left partly written.
    if (!text.fits())
        buffer[0] = '\0';
    return text.fits();
}

bool cntExportSave()
{
    const MemHandle handle = memCalloc(1, kBufferBytes);
    char* buffer = static_cast<char*>(memHandleToPtr(handle));
    // A failed allocation returns false here, before any alarm is raised.
    if (buffer == nullptr)
        return false;
    // Without a stick the file would be written into an empty mount directory.
    const bool stick = isDirectory(GreyfellCommon::usbRootPath().toStdString());
    const QString path = GreyfellCommon::uniqueUsbFileName("cntdata", ".csv");
    // The text is built before the stick and the path are checked. Missing either one makes ok
    // false and raises the save-error alarm.
    const bool ok =
        cntExportBuildText(buffer, kBufferBytes) && stick && !path.isEmpty() && writeFile(path.toStdString(), buffer);
    if (!ok)
        alarmRaise(FILESYSTEM_SAVE_ERROR);
    memFree(handle);
    return ok;
}

// The argument is not used. The NEW event deletes CNTDATA.CSV first, a path relative to the
// current directory, while the file written here takes a unique name beginning with cntdata.
void cntExportCsv(uint32_t id, uint32_t)
{
    if (id == EV_SAVE_COUNTERS_CSV_NEW)
        fileDelete("CNTDATA.CSV");
    eventPost(EV_OWNER_PERIODIC, EV_COUNTERS_CSV_SAVED, cntExportSave() ? 1 : 0);
}
