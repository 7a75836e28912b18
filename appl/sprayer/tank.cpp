/*
 * Keeps the tank's content figures up to date. A calibration learns the tank's shape as the level
 * reading falls, a filling procedure tracks each fill, the content is derived from the level
 * sensor through the learnt shape, and the shape is imported from and exported to ShapeCal.ini.
 * Both procedures are event-driven state machines. tankProceduresInit must run first: it loads the
 * shape and puts both machines into their waiting state 1, and tankProceduresHandleEvent then
 * passes every event to both. gTable caches the stored shape: storeTable writes store and cache
 * together, and content is read from the cache alone.
 */
#include "tank.h"

#include "cdebug.h"
#include "clock.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "debugout.h"
#include "dsvalue.h"
#include "eventids.h"
#include "filedesc.h"
#include "filefunc.h"
#include "mempool.h"
#include "movingaverage.h"
#include "pulsinput.h"
#include "storage.h"
#include "toolsmisc.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

constexpr uint32_t kQuarterSecondMs = 250;
constexpr uint32_t kElapsedLimit = 65535;
constexpr uint32_t kLevelCounter = 7;
constexpr uint32_t kSpeedCounter = 10;
constexpr uint32_t kTankCounter = 8;
constexpr uint32_t kFillCounter = 9;
constexpr uint32_t kFilterSamples = 16;
constexpr size_t kTextBuffer = 4140;
// The longest line the reader takes; the export's longest, "ContentMax=65535", fits.
constexpr size_t kLineChars = 45;
// Of a longer line, what its log line shows.
constexpr size_t kShownChars = 80;
// An '=' beyond this position means the line is not a key line, and it is skipped.
constexpr size_t kKeyChars = 35;

const char kParseFailed[] = "Cuvelo Parsing ShapeCal.ini failed - No file, Bad data or Wrong number of entries\r\n";
const char kSaveFailed[] = "Cuvelo save ShapeCal.ini failed\r\n";

// State of the shape calibration. index is the table entry that the next level crossing fills,
// counting down. start and pause are millisecond clock readings. elapsed is the quarter seconds
// since start, pauses excluded. work is the table being filled.
struct ShapeCal {
    uint32_t state;
    uint32_t counterRunning;
    uint16_t index;
    uint32_t start;
    uint32_t pause;
    uint16_t elapsed;
    TankShapeTable work;
};

// startContent is the content at the start of the filling, the base of the progress figure.
struct Filling {
    uint32_t state;
    uint16_t startContent;
};

ShapeCal gCal = {};
Filling gFill = {};
TankShapeTable gTable = {};

struct LevelFilter {
    bool ready = false;
    uint32_t buffer[kFilterSamples] = {};
    MovingAverage filter = {};
};
LevelFilter gLevel;

bool flowSensor()
{
    return dsValue(DS_FLOW_SENSOR_PRESENT) != 0;
}

bool fillFlowSensor()
{
    return dsValue(DS_FILL_FLOW_SENSOR_PRESENT) != 0;
}

bool masterOn()
{
    return dsValue(DS_MASTER_SWITCH) != 0;
}

void loadTable()
{
    if (datastoreGetData(DS_TANK_SHAPE_TABLE, &gTable) != 0)
        tankShapeTableDefault(&gTable);
}

void storeTable(const TankShapeTable& table)
{
    datastoreSetData(DS_TANK_SHAPE_TABLE, &table);
    gTable = table;
}

}  // namespace

// Entry 0 holds TANK_MAX_STEPS and each following entry one less, a falling table like the ones
// that calibration and import produce.
void tankShapeTableDefault(TankShapeTable* table)
{
    for (uint32_t i = 0; i < TANK_TABLE_ENTRIES; ++i)
        table->entry[i] = static_cast<uint16_t>(TANK_MAX_STEPS - i);
}

uint32_t tankShapeCalState()
{
    return gCal.state;
}

uint32_t tankFillingState()
{
    return gFill.state;
}

// A new store gets the default table; otherwise the stored table is cached. Both machines are then
// reset and left in state 1.
void tankProceduresInit(uint32_t newStore)
{
    if (newStore != 0) {
        TankShapeTable table;
        tankShapeTableDefault(&table);
        storeTable(table);
    } else {
        loadTable();
    }
    tankShapeCalStep(0, 1);
    tankFillingStep(0, 1);
}

void tankProceduresHandleEvent(uint32_t id)
{
    tankShapeCalStep(id, 0);
    tankFillingStep(id, 0);
}

// ---- Tank-shape calibration ----

void tankShapeCalStep(uint32_t id, uint32_t reset)
{
    // Reset and state 0 both land here. The event passed with that call is otherwise dropped, so a
    // start sent while in state 0 must come again. With a flow sensor, the level counter is
    // cleared and counterRunning takes its reset flag.
    if (reset != 0 || gCal.state == 0) {
        datastoreSetBool(DS_TANK_SHAPE_CAL_ACTIVE, 0);
        gCal.state = 1;
        if (flowSensor()) {
            pulsClearCounter(kLevelCounter);
            pulsGetResetFlag(kLevelCounter, &gCal.counterRunning);
        }
        return;
    }
    const uint32_t now = clockGetMs();
    switch (gCal.state) {
    case 1:
        if (id == EV_TANK_SHAPE_CAL_START) {
            debugPrintf(0, "TankShapeCal start\n\r");
            gCal.state = 2;
            datastoreSetBool(DS_TANK_SHAPE_CAL_ACTIVE, 1);
            if (flowSensor())
                pulsStopCounter(kSpeedCounter);
        }
        break;
    case 2: {
        if (id == EV_TANK_SHAPE_CAL_STOP) {
            gCal.state = 0;
            break;
        }
        if (!masterOn())
            break;
        // If the counter was not running at reset, it is reset now and its flag read again, once
        // the master switch is on.
        if (flowSensor() && gCal.counterRunning == 0) {
            pulsResetCounter(kLevelCounter);
            pulsGetResetFlag(kLevelCounter, &gCal.counterRunning);
        }
        debugPrintf(0, "TankShapeCal wait for Master - Got it\n\r");
        // A maximum reading at or below the minimum one leaves no span to measure over.
        const uint32_t calMin = dsValue(DS_TANK_CAL_MIN);
        const uint32_t calMax = dsValue(DS_TANK_CAL_MAX);
        // With no span, the machine stays in state 2 and checks again at each event.
        if (calMax <= calMin)
            break;
        // The step count is the span of readings, within the cap: CalMin 100 and CalMax 150 give
        // 50 steps.
        const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>(calMax - calMin, TANK_MAX_STEPS));
        datastoreSetUint16(DS_TANK_CAL_PROGRESS, 0);
        datastoreSetUint16(DS_TANK_CAL_STEPS, n);
        gCal.work = gTable;
        // Entry n marks time 0 at the top of the span; entries above n keep the old table's
        // values.
        gCal.work.entry[n] = 0;
        gCal.elapsed = 0;
        gCal.start = now;
        // Filling starts at the highest level, index n - 1, and counts down to 0.
        gCal.index = static_cast<uint16_t>(n - 1);
        gCal.state = 3;
        break;
    }
    case 3: {
        if (id == EV_TANK_SHAPE_CAL_STOP) {
            gCal.state = 0;
            break;
        }
        if (!masterOn()) {
            gCal.pause = now;
            gCal.state = 4;
            break;
        }
        if (id != EV_PROCESS_TICK)
            break;
        const uint32_t elapsed = (now - gCal.start) / kQuarterSecondMs;
        // Past 65535 quarter seconds the time no longer fits an entry, so the calibration is
        // abandoned.
        if (elapsed >= kElapsedLimit) {
            gCal.state = 0;
            break;
        }
        gCal.elapsed = static_cast<uint16_t>(elapsed);
        const uint32_t lo = dsValue(DS_TANK_CAL_MIN);
        const uint32_t hi = dsValue(DS_TANK_CAL_MAX);
        // The steps are read back from the store at each tick; a zero count ends the calibration
        // instead of dividing by it.
        const uint32_t steps = dsValue(DS_TANK_CAL_STEPS);
        if (steps == 0) {
            gCal.state = 0;
            break;
        }
        // The level of the current index: CalMin 100, CalMax 150, 50 steps and index 49 give 100 +
        // 50 * 49 / 50 = 149. Nothing is recorded until the live reading drops below it.
        const uint32_t level = lo + (hi - lo) * gCal.index / steps;
        if (dsValue(DS_LIVE_TANK_SENSOR) >= level)
            break;
        debugPrintf(0, "TankShapeCal Ix=%u t=%u\n\r", static_cast<unsigned>(gCal.index),
                    static_cast<unsigned>(gCal.elapsed));
        // Each crossing stores the elapsed quarter seconds, so the entries grow as the index falls
        // and entry 0 holds the longest time.
        gCal.work.entry[gCal.index] = gCal.elapsed;
        if (gCal.index == 0) {
            gCal.state = 5;
            break;
        }
        --gCal.index;
        // Progress in percent: 50 steps with the index now at 37 give 13 * 100 / 50 = 26.
        datastoreSetUint16(DS_TANK_CAL_PROGRESS, static_cast<uint16_t>((steps - gCal.index) * 100 / steps));
        break;
    }
    case 4:
        debugPrintf(0, "TankShapeCal pause\n\r");
        if (id == EV_TANK_SHAPE_CAL_STOP) {
            gCal.state = 0;
        } else if (masterOn()) {
            gCal.start += now - gCal.pause;
            gCal.state = 3;
        }
        break;
    case 5:
        // State 5 runs on the event after the last crossing. It switches the master off and stores
        // the table; state 0 then turns into 1 at the next event.
        datastoreSetBool(DS_MASTER_SWITCH, 0);
        datastoreSetBool(DS_TANK_SHAPE_CAL_ACTIVE, 0);
        storeTable(gCal.work);
        gCal.state = 0;
        debugPrintf(0, "TankShapeCal done\n\r");
        break;
    default:
        gCal.state = 0;
        break;
    }
}

// ---- Tank content ----

uint16_t tankContentForReading(uint32_t s)
{
    const uint32_t e = dsValue(DS_TANK_CAL_EMPTY);
    const uint32_t calMin = dsValue(DS_TANK_CAL_MIN);
    const uint32_t calMax = dsValue(DS_TANK_CAL_MAX);
    // lo and span are the calibration minimum and maximum, measured above the empty reading.
    const uint32_t lo = calMin > e ? calMin - e : 0;
    const uint32_t span = calMax - e;
    const uint32_t d = dsValue(DS_DENSITY_FACTOR);
    const uint32_t cmin = dsValue(DS_TANK_MIN_CONTENT);
    const uint32_t cmax = dsValue(DS_TANK_MAX_CONTENT);
    const uint32_t n = std::min<uint32_t>(dsValue(DS_TANK_CAL_STEPS), TANK_MAX_STEPS);
    const uint32_t top = gTable.entry[0];

    // A reading at or below empty, a maximum not above empty, a minimum not below the maximum or a
    // zero density factor all give 0.
    if (s <= e || calMax <= e || lo >= span || d == 0)
        return 0;
    // The reading is scaled by 1000, and lo by the density factor. At factor 1000, x <= a means
    // the reading is at or below CalMin.
    const uint32_t x = (s - e) * 1000;
    const uint32_t a = d * lo;
    // Below the minimum, the content rises linearly from 0 to ContentMin, rounded: factor 1000,
    // empty 50, CalMin 150 and a reading of 100 give half of ContentMin.
    if (x <= a)
        return static_cast<uint16_t>((x * cmin + a / 2) / a);
    const uint32_t num = n * (x - a);
    const uint32_t den = span * d - a;
    // When CalMin lies above empty, den equals the density factor times (CalMax - CalMin), so k is
    // the step the reading falls in. At factor 1000 that is n * (s - CalMin) / (CalMax - CalMin).
    const uint16_t k = static_cast<uint16_t>(num / den);
    if (k >= n || cmax <= cmin)
        return static_cast<uint16_t>(cmax);
    // Without a learnt shape above the minimum there is nothing to interpolate.
    if (top == 0)
        return static_cast<uint16_t>(cmin);
    // Content follows the share of the total calibration time that remains after an entry: entry 0
    // gives ContentMin and time 0 gives ContentMax. ContentMin 100, ContentMax 3000, top 4000 and
    // entry 2000 give 100 + (2900 * 2000 + 2000) / 4000 = 1550.
    const auto contentAt = [&](uint32_t i) {
        const uint32_t entry = std::min<uint32_t>(gTable.entry[i], top);
        return cmin + ((cmax - cmin) * (top - entry) + top / 2) / top;
    };
    const uint32_t c1 = contentAt(k);
    // Only a full table of TANK_MAX_STEPS steps is interpolated between neighbouring entries; a
    // shorter table returns the content at step k.
    if (n < TANK_MAX_STEPS)
        return static_cast<uint16_t>(c1);
    const uint32_t c2 = contentAt(k + 1u);
    if (c1 >= c2)
        return static_cast<uint16_t>(c1);
    // The remainder of the division that gave k weights the rise to the next entry, rounded by
    // half of den. A next entry that is not higher gives step k's content.
    const uint64_t part = static_cast<uint64_t>(num - den * k) * (c2 - c1);
    return static_cast<uint16_t>(c1 + (den / 2 + part) / den);
}

uint16_t tankContentFromLevel()
{
    if (!gLevel.ready) {
        movingAverageInit(&gLevel.filter, gLevel.buffer, kFilterSamples, 0);
        gLevel.ready = true;
    }
    // Each call feeds one live reading into a 16-sample moving average and converts the average,
    // not the raw reading.
    return tankContentForReading(movingAverageUpdate(&gLevel.filter, dsValue(DS_LIVE_TANK_SENSOR)));
}

// ---- Filling ----

namespace {

// Adds the fill counter's trip values, base and unit, to the tank counter's own through
// pulsSetCounterMode, then stops the fill counter.
void joinFilledVolume()
{
    pulsClearTrip(kFillCounter);
    int32_t unit8 = 0, base8 = 0, unit9 = 0, base9 = 0;
    pulsGetTripValueUnit(kTankCounter, &unit8);
    pulsGetTripValueBase(kTankCounter, &base8);
    pulsGetTripValueUnit(kFillCounter, &unit9);
    pulsGetTripValueBase(kFillCounter, &base9);
    pulsSetCounterMode(kTankCounter, base8 + base9, unit8 + unit9);
    pulsStopCounter(kFillCounter);
    pulsGetTripValueBase(kTankCounter, &base8);
    debugPrintf(0, "FillVolume=%ld RemVol=%ld\n\r", static_cast<long>(base9), static_cast<long>(base8));
}

bool filledUp()
{
    // The offset ends the filling early: desired 2600 with offset 100 counts as full from 2500.
    return dsValue(DS_ACTUAL_CONTENT) + dsValue(DS_AUTO_FILL_OFFSET) >= dsValue(DS_DESIRED_CONTENT);
}

uint16_t fillProgress()
{
    const uint32_t o = dsValue(DS_AUTO_FILL_OFFSET);
    const uint32_t c = dsValue(DS_ACTUAL_CONTENT);
    const uint32_t g = dsValue(DS_DESIRED_CONTENT);
    const uint32_t s = gFill.startContent;
    // Progress is the percent of the way from the start content to the desired content less the
    // offset: start 500, offset 100, desired 2600 and actual 1500 give 1000 * 100 / 2000 = 50. A
    // goal at or below start plus offset gives 100, which also keeps the divisor above 0.
    if (g <= s + o)
        return 100;
    if (c < s)
        return 0;
    return static_cast<uint16_t>(std::min<uint32_t>((c - s) * 100 / (g - s - o), 100));
}

// No filling: what a stop leaves and a start begins from.
void fillingIdle()
{
    datastoreSetBool(DS_FILLING_FLAG_232, 0);
    datastoreSetBool(DS_FILLING_ACTIVE, 0);
    datastoreSetUint16(DS_FILL_PROGRESS, 0);
    gFill.state = 1;
}

}  // namespace

void tankFillingStep(uint32_t id, uint32_t reset)
{
    // A reset sends the machine through state 0 within the same call, so it too ends in state 1
    // with the filling flags cleared.
    if (reset != 0) {
        gFill.state = 0;
        if (fillFlowSensor()) {
            pulsClearTrip(kFillCounter);
            pulsStopCounter(kFillCounter);
        }
        debugPrintf(0, "TankFilling reset\n\r");
    }
    if (id == EV_TANK_FILLING_CLOSE && fillFlowSensor())
        joinFilledVolume();

    switch (gFill.state) {
    case 0:
        fillingIdle();
        break;
    case 1:
        if (id == EV_TANK_FILLING_STOP) {
            gFill.state = 0;
        } else if (id == EV_TANK_FILLING_START) {
            debugPrintf(0, "TankFilling wait start -> busy\n\r");
            datastoreSetBool(DS_FILLING_ACTIVE, 1);
            datastoreSetBool(DS_FILLING_FLAG_232, 0);
            // The start content fixes the base of fillProgress for the whole filling, pauses
            // included.
            gFill.startContent = static_cast<uint16_t>(dsValue(DS_ACTUAL_CONTENT));
            if (fillFlowSensor())
                pulsResetTrip(kFillCounter);
            gFill.state = 2;
        }
        break;
    case 2:
        if (id == EV_PROCESS_TICK) {
            datastoreSetUint16(DS_FILL_PROGRESS, fillProgress());
            if (filledUp())
                gFill.state = 4;
        } else if (id == EV_TANK_FILLING_START) {
            datastoreSetBool(DS_FILLING_ACTIVE, 0);
            gFill.state = 3;
            debugPrintf(0, "TankFilling busy -> pause\n\r");
        } else if (id == EV_TANK_FILLING_STOP) {
            gFill.state = 0;
            debugPrintf(0, "TankFilling busy -> init\n\r");
        }
        break;
    case 3:
        if (id == EV_TANK_FILLING_STOP) {
            gFill.state = 0;
        } else if (id == EV_TANK_FILLING_START) {
            // A start while paused finishes at once if the tank is already full. Otherwise the
            // filling resumes, and with a fill flow sensor the fill trip is reset again.
            if (filledUp()) {
                gFill.state = 4;
                debugPrintf(0, "TankFilling pause -> done\n\r");
            } else {
                datastoreSetBool(DS_FILLING_ACTIVE, 1);
                if (fillFlowSensor())
                    pulsResetTrip(kFillCounter);
                gFill.state = 2;
                debugPrintf(0, "TankFilling pause -> busy\n\r");
            }
        }
        break;
    case 4:
        // State 4 runs on the next event after full, whatever that event is. It sets
        // DS_FILLING_FLAG_232 and returns to waiting in state 1.
        datastoreSetBool(DS_FILLING_ACTIVE, 0);
        datastoreSetBool(DS_FILLING_FLAG_232, 1);
        gFill.state = 1;
        debugPrintf(0, "TankFilling done\n\r");
        break;
    default:
        gFill.state = 0;
        break;
    }
    // A stop ends the filling in the same call, not at the next event: the
    // page shows a key for a new start at once, and a start that comes before
    // the next event is not swallowed by the step out of state 0.
    if (id == EV_TANK_FILLING_STOP && gFill.state == 0)
        fillingIdle();
}

// ---- ShapeCal.ini ----

std::string tankShapeCalPath()
{
    return pathJoin(clBaseDir(), "share/config/ShapeCal.ini");
}

namespace {

uint32_t tankShapeCalSave()
{
    debugPrintf(0, "Cuvelo start save ShapeCal.ini file\r\n");
    // The working buffer comes from the memory pool; a failed allocation ends the save with 0.
    const MemHandle handle = memCalloc(kTextBuffer, 1);
    char* text = handle != 0 ? static_cast<char*>(memHandleToPtr(handle)) : nullptr;
    if (text == nullptr) {
        debugPrintf(0, kSaveFailed);
        return 0;
    }
    // The cache is reloaded from the store first, so the file holds the stored table.
    loadTable();
    const TankShapeTable& table = gTable;
    const uint32_t steps = dsValue(DS_TANK_CAL_STEPS);
    int length =
        std::snprintf(text, kTextBuffer,
                      "[General]\r\nContentMin=%d\r\nContentMax=%d\r\nCalEmpty=%d\r\nCalMin=%d\r\n"
                      "CalMax=%d\r\nCalSteps=%d\r\n",
                      static_cast<int>(dsValue(DS_TANK_MIN_CONTENT)), static_cast<int>(dsValue(DS_TANK_MAX_CONTENT)),
                      static_cast<int>(dsValue(DS_TANK_CAL_EMPTY)), static_cast<int>(dsValue(DS_TANK_CAL_MIN)),
                      static_cast<int>(dsValue(DS_TANK_CAL_MAX)), static_cast<int>(steps));
    // One Ix line is written per step, with Ix1 holding entry 0. snprintf returns the length it
    // would have written, so the loop stops once a line no longer fits, and the check below turns
    // that into a failed save.
    for (uint32_t k = 1;
         k <= std::min<uint32_t>(steps, TANK_MAX_STEPS) && length > 0 && static_cast<size_t>(length) < kTextBuffer;
         ++k) {
        length += std::snprintf(text + length, kTextBuffer - static_cast<size_t>(length), "Ix%d=%d\r\n",
                                static_cast<int>(k), static_cast<int>(table.entry[k - 1]));
    }
    if (length <= 0 || static_cast<size_t>(length) >= kTextBuffer) {
        memFree(handle);
        debugPrintf(0, kSaveFailed);
        return 0;
    }
    // The file is replaced whole: a shorter table must not leave lines of the old one behind.
    const std::string path = tankShapeCalPath();
    const bool written = fileWriteAll(path, text, static_cast<size_t>(length));
    memFree(handle);
    if (written) {
        debugPrintf(0, "Cuvelo save ShapeCal.ini successful\r\n");
        return 1;
    }
    // A free-space figure below the text length is logged as out of memory; an unknown figure, or
    // enough space, is logged as a save error.
    const uint64_t free = freeBytesOfPath(clBaseDir());
    if (free != kUnknownBytes && free < static_cast<uint64_t>(length))
        debugPrintf(0, "Cuvelo ShapeCal.ini - ALARM_FILESYSTEM_OUT_OF_MEMORY\r\n");
    else
        debugPrintf(0, "Cuvelo ShapeCal.ini - ALARM_FILESYSTEM_SAVE_ERROR\r\n");
    debugPrintf(0, kSaveFailed);
    return 0;
}

const char kBadMinMax[] = "Cuvelo Parsing ShapeCal.ini failed - Bad min/max data\r\n";
const char kWrongCount[] = "Cuvelo Parsing ShapeCal.ini failed - Wrong number of entries\r\n";
const char kNotANumber[] = "not a whole number";

// Compares a key, skipping leading line ends, blanks and tabs.
bool shapeCalKeyEquals(const std::string& key, const std::string& expected)
{
    // Only leading blanks are skipped, and the rest must equal the expected key exactly, so '
    // CalMin' matches and 'CalMin ' does not.
    const size_t start = key.find_first_not_of("\r\n \t");
    return start != std::string::npos && key.compare(start, std::string::npos, expected) == 0;
}

// Every refusal of a file: one log line with what the file says (the key and
// its text as written, or the key alone where it is missing) and why.
void refuse(const std::string& what, const std::string& why)
{
    CDEBUG_LOG(CDebugLevel::WAR, "cDefault", "ShapeCal.ini refused: %s, %s", what.c_str(), why.c_str());
}

// The value as written, at its full width: blanks around it, a sign, digits and
// nothing else. Beyond 64 bits it saturates, which lies beyond every range.
bool wholeNumber(const std::string& text, int64_t& value)
{
    // Blanks and tabs are trimmed at both ends, and a sign must be followed by digits only. So
    // '-', '1 2' and '12a' fail, while ' +12 ' gives 12.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t");
    size_t i = first;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    if (i > last)
        return false;
    constexpr uint64_t kSaturated = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // Once another digit would pass the int64 maximum, the magnitude stays at that maximum; a
        // minus sign then gives minus that maximum.
        magnitude = magnitude > (kSaturated - digit) / 10 ? kSaturated : magnitude * 10 + digit;
    }
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// A value the next start-up would replace is refused: after that start the
// console would read the tank by another shape than the one imported (a step
// count of 0 becomes 200 over an empty table).
bool keptAtStart(const std::string& what, uint32_t item, int64_t value)
{
    const bool nh3Mode = dsValue(DS_NH3_MODE) != 0;
    if (dsItemKeptAtStart(item, value, nh3Mode))
        return true;
    const DsItemDefault kept = dsItemDefaultInMode(item, nh3Mode);
    refuse(what, "the start-up keeps only " + std::to_string(kept.validMin) + ".." + std::to_string(kept.validMax));
    return false;
}

enum { kContentMin, kContentMax, kCalEmpty, kCalMin, kCalMax, kSettingCount };
const char* const kSettingKeys[kSettingCount] = {"ContentMin", "ContentMax", "CalEmpty", "CalMin", "CalMax"};
const uint32_t kSettingItems[kSettingCount] = {DS_TANK_MIN_CONTENT, DS_TANK_MAX_CONTENT, DS_TANK_CAL_EMPTY,
                                               DS_TANK_CAL_MIN, DS_TANK_CAL_MAX};

struct Setting {
    bool seen;
    uint16_t value;
    std::string text;
};

struct ParsedShape {
    Setting setting[kSettingCount];
    bool stepsRead;
    uint32_t steps;
    uint32_t count;
    TankShapeTable table;
};

bool takeSetting(ParsedShape& parsed, int i, const std::string& text)
{
    const std::string what = std::string(kSettingKeys[i]) + "=" + text;
    int64_t value = 0;
    bool taken = wholeNumber(text, value);
    if (!taken)
        refuse(what, kNotANumber);
    else
        taken = keptAtStart(what, kSettingItems[i], value);
    if (!taken) {
        debugPrintf(0, kBadMinMax);
        return false;
    }
    // Within the start-up's range, which lies within the item's 16 bits.
    parsed.setting[i] = {true, static_cast<uint16_t>(value), text};
    return true;
}

bool takeSteps(ParsedShape& parsed, const std::string& text)
{
    const std::string what = "CalSteps=" + text;
    int64_t value = 0;
    if (!wholeNumber(text, value)) {
        refuse(what, kNotANumber);
        return false;
    }
    // Above TANK_MAX_STEPS the table could not hold the entries, so the count is refused before
    // the start-up range is checked.
    if (value > TANK_MAX_STEPS) {
        debugPrintf(0, "Cuvelo Parsing ShapeCal.ini failed - too many calculated steps.\r\n");
        refuse(what, "the table holds only " + std::to_string(TANK_MAX_STEPS) + " steps");
        return false;
    }
    if (!keptAtStart(what, DS_TANK_CAL_STEPS, value))
        return false;
    parsed.stepsRead = true;
    parsed.steps = static_cast<uint32_t>(value);
    return true;
}

bool takeEntry(ParsedShape& parsed, const std::string& key, const std::string& text)
{
    const std::string what = key + "=" + text;
    if (parsed.count >= parsed.steps) {
        refuse(what, "beyond CalSteps=" + std::to_string(parsed.steps));
        return false;
    }
    constexpr int64_t kEntryMax = std::numeric_limits<uint16_t>::max();
    // Each entry must be a whole number in 0..65535 and not above the one before it: Ix1=900
    // followed by Ix2=950 is refused, while equal neighbours pass.
    int64_t value = 0;
    std::string why;
    if (!wholeNumber(text, value))
        why = kNotANumber;
    else if (value < 0 || value > kEntryMax)
        why = "a table entry holds only 0.." + std::to_string(kEntryMax);
    else if (parsed.count > 0 && value > parsed.table.entry[parsed.count - 1])
        why = "above Ix" + std::to_string(parsed.count) + "=" + std::to_string(parsed.table.entry[parsed.count - 1]) +
              ": the entries must fall";
    if (!why.empty()) {
        debugPrintf(0, "Cuvelo Parsing ShapeCal.ini failed - Bad data in %s: value: %s\r\n", key.c_str(), text.c_str());
        refuse(what, why);
        return false;
    }
    parsed.table.entry[parsed.count++] = static_cast<uint16_t>(value);
    return true;
}

// One line of the file; false ends the parse with a failure.
bool parseLine(const std::string& line, ParsedShape& parsed)
{
    // Lines without '=', or with it past kKeyChars, are skipped without failing.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals > kKeyChars)
        return true;
    const std::string key = line.substr(0, equals);
    const std::string text = line.substr(equals + 1);

    // Each setting is taken the first time it appears.
    for (int i = 0; i < kSettingCount; ++i) {
        // A repeated setting returns true without being read again, so the first one stands.
        // Settings count alike before and after CalSteps.
        if (shapeCalKeyEquals(key, kSettingKeys[i]))
            return parsed.setting[i].seen || takeSetting(parsed, i, text);
    }
    // Until the step count, no other line counts, table entries included.
    if (!parsed.stepsRead)
        return !shapeCalKeyEquals(key, "CalSteps") || takeSteps(parsed, text);
    // Only the next Ix number counts: after Ix3, a line Ix5 or a second Ix2 is skipped, while Ix4
    // is taken.
    const std::string expected = "Ix" + std::to_string(parsed.count + 1);
    if (!shapeCalKeyEquals(key, expected))
        return true;
    return takeEntry(parsed, expected, text);
}

// What the lines could not judge alone: every key there, the settings in order.
bool wholeShape(const ParsedShape& parsed)
{
    // The number of entries must match CalSteps exactly; the first missing Ix is named.
    if (!parsed.stepsRead || parsed.count != parsed.steps) {
        debugPrintf(0, kWrongCount);
        if (!parsed.stepsRead)
            refuse("CalSteps", "missing");
        else
            refuse("Ix" + std::to_string(parsed.count + 1), "missing for CalSteps=" + std::to_string(parsed.steps));
        return false;
    }
    const Setting* s = parsed.setting;
    for (int i = 0; i < kSettingCount; ++i) {
        if (!s[i].seen) {
            debugPrintf(0, kBadMinMax);
            refuse(kSettingKeys[i], "missing");
            return false;
        }
    }
    // Each minimum must not exceed its maximum. Equal values pass, and CalEmpty and CalMin are not
    // compared with each other.
    const struct {
        int low;
        int high;
    } ordered[] = {{kContentMin, kContentMax}, {kCalEmpty, kCalMax}, {kCalMin, kCalMax}};
    for (const auto& pair : ordered) {
        if (s[pair.low].value > s[pair.high].value) {
            debugPrintf(0, kBadMinMax);
            refuse(std::string(kSettingKeys[pair.low]) + "=" + s[pair.low].text,
                   "above " + std::string(kSettingKeys[pair.high]) + "=" + s[pair.high].text);
            return false;
        }
    }
    return true;
}

bool parseFile(int fd)
{
    ParsedShape parsed = {};
    std::string line;
    bool first = true;
    for (;;) {
        // Read past the reader's length, so that a longer line is seen whole
        // enough to be refused and shown, never cut into two lines.
        const int64_t before = filePosition(fd);
        // Up to kShownChars + 1 characters are read, past the longest line allowed. The loop ends
        // on a failed read or when the position does not advance, so it does not spin at the end
        // of the file.
        if (!fileGetLine(fd, line, static_cast<int>(kShownChars) + 1) || filePosition(fd) <= before)
            break;
        if (line.size() > kLineChars) {
            refuse(line.size() > kShownChars ? line.substr(0, kShownChars) + "..." : line,
                   "longer than the " + std::to_string(kLineChars) + " characters a line may hold");
            return false;
        }
        // The first line, the section header that a save writes, is skipped whatever it holds.
        if (first) {
            first = false;
            continue;
        }
        if (!parseLine(line, parsed))
            return false;
    }
    if (!wholeShape(parsed))
        return false;
    // The store is written only after wholeShape passes, so a refused file leaves the store
    // unchanged.
    for (int i = 0; i < kSettingCount; ++i)
        datastoreSetUint16(kSettingItems[i], parsed.setting[i].value);
    datastoreSetUint16(DS_TANK_CAL_STEPS, static_cast<uint16_t>(parsed.steps));
    storeTable(parsed.table);
    debugPrintf(0, "Cuvelo Parsing ShapeCal.ini successful\r\n");
    return true;
}

uint32_t tankShapeCalParse()
{
    debugPrintf(0, "Cuvelo Parsing ShapeCal.ini - Begin\r\n");
    const std::string path = tankShapeCalPath();
    const int fd = fileOpenRead(path.c_str());
    // A file that cannot be opened or rewound fails without being deleted.
    if (fd < 0 || !fileSeek(fd, 0)) {
        if (fd >= 0)
            fileClose(fd);
        debugPrintf(0, kParseFailed);
        return 0;
    }
    const bool ok = parseFile(fd);
    fileClose(fd);
    if (ok)
        return 1;
    // A file that fails its checks is deleted; once it is gone, the next parse finds no file
    // instead of the same refusal.
    if (fileDelete(path))
        debugPrintf(0, "Cuvelo ShapeCal.ini file deleted!\r\n");
    else
        debugPrintf(0, "Cuvelo could not delete ShapeCal.ini\r\n");
    debugPrintf(0, kParseFailed);
    return 0;
}

}  // namespace

uint32_t tankShapeCalLoad(uint32_t command)
{
    switch (command) {
    case TANK_SHAPE_FILE_PARSE:
        return tankShapeCalParse();
    case TANK_SHAPE_FILE_WRITE:
        return tankShapeCalSave();
    case TANK_SHAPE_FILE_REWRITE:
        fileDelete(tankShapeCalPath());
        return tankShapeCalSave();
    default:
        return 0;
    }
}
