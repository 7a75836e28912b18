/*
 * Keeps a reference table with one entry per size of every nozzle type: reference pressure,
 * reference flow, pressure range and a state. The table is built from the read-only nozzle tables
 * and overlaid with custom values held in an INI file through QSettings. nozinfoInit must run
 * first; until then the table is empty and every per-entry query answers 0. Reads of reference
 * pressure and flow convert a built-in entry to the pressure of the current reference mode on the
 * way. Each setter changes the table and writes the file at once. Droplet codes and pressure bands
 * come from a catalogue record's class bounds or from a size's string of category letters.
 */
#include "nozinfo.h"

#include "filefunc.h"
#include "noztables.h"
#include "storage.h"
#include "toolsmisc.h"

#include <QSettings>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// INI group that holds every custom value; its keys below the group have the form type/size/name,
// as customKey builds them.
constexpr char kCustomGroup[] = "noz_custom";
constexpr char kRefPress[] = "ref_press";
constexpr char kRefFlow[] = "ref_flow";
constexpr char kMinPress[] = "min_press";
constexpr char kMaxPress[] = "max_press";
constexpr uint32_t kStateBuiltIn = 0;

// Pressures are in 1/100 bar and flow in 1/1000 l/min, the units builtInEntry produces from both
// of its sources.
struct ReferenceEntry {
    uint16_t refPressure;
    uint32_t refFlow;
    uint16_t minPressure;
    uint16_t maxPressure;
    uint32_t state;  // 0 built in, 200/276 converted to that pressure, 277 custom
};

// Indexed by a type's base plus the size index; it stays empty until rebuildTable runs.
std::vector<ReferenceEntry> gEntries;
// Only 0 or 1, because the setter ignores larger values; it picks the pressure that modePressure
// answers.
uint32_t gReferenceMode = 0;

// Every lookup goes through here, so an out-of-range type or size index gives nullptr instead of
// reaching the arrays.
const NozzleSize* sizeOf(uint32_t t, uint32_t j)
{
    const NozzleType* type = nozzleType(t);
    return (type != nullptr && j < type->sizeCount) ? &type->sizes[j] : nullptr;
}

// The record is the family's first record plus j. A family's records must therefore lie in the
// same order as its type's sizes.
const NozzleCatalogueRecord* catalogueOf(uint32_t t, uint32_t j)
{
    const NozzleSize* size = sizeOf(t, j);
    if (size == nullptr || !size->fromCatalogue)
        return nullptr;
    return nozzleCatalogueRecord(nozzleFamilyFirstRecord(nozzleTypeFamily(t)) + j);
}

uint32_t categoryCount(const NozzleSize* size)
{
    return static_cast<uint32_t>(std::strlen(size->categories));
}

// Rounds half up: a flow of 0.8 l/min at factor 1000 gives 800, and 3.0 bar at factor 100 gives
// 300.
uint32_t scaled(float value, float factor)
{
    return static_cast<uint32_t>(value * factor + 0.5f);
}

uint32_t modePressure()
{
    return gReferenceMode ? NOZINFO_REF_PRESSURE_IMPERIAL : NOZINFO_REF_PRESSURE_METRIC;
}

// Catalogue values in bar and l/min are scaled to 1/100 bar and 1/1000 l/min. A table-only size
// uses its own values, and its maximum is the pressure of its last category step.
ReferenceEntry builtInEntry(uint32_t t, uint32_t j)
{
    ReferenceEntry entry{};
    if (const NozzleCatalogueRecord* record = catalogueOf(t, j)) {
        entry.refPressure = static_cast<uint16_t>(scaled(record->refPressure, 100.0f));
        entry.refFlow = scaled(record->refFlow, 1000.0f);
        entry.minPressure = static_cast<uint16_t>(scaled(record->minPressure, 100.0f));
        entry.maxPressure = static_cast<uint16_t>(scaled(record->maxPressure, 100.0f));
    } else {
        // Callers pass only indices already checked by entryOf or rebuildTable, so size is never
        // null here.
        const NozzleSize* size = sizeOf(t, j);
        const uint32_t steps = categoryCount(size);
        entry.refPressure = size->refPressure;
        entry.refFlow = size->refFlow;
        entry.minPressure = size->firstPressure;
        // For example, first pressure 100, step 50 and four category letters give 100 + 50 * 3 =
        // 250. With no letters the maximum equals the first pressure.
        entry.maxPressure =
            static_cast<uint16_t>(size->firstPressure + size->stepPressure * (steps > 0 ? steps - 1 : 0));
    }
    entry.state = kStateBuiltIn;
    return entry;
}

// Also returns nullptr before the table is built, which is why the queries answer 0 before
// nozinfoInit.
ReferenceEntry* entryOf(uint32_t t, uint32_t j)
{
    if (sizeOf(t, j) == nullptr || gEntries.empty())
        return nullptr;
    return &gEntries[nozzleType(t)->base + j];
}

// Discards every custom value held in memory. Slots that no type's base and sizes cover stay all
// zero.
void rebuildTable()
{
    gEntries.assign(nozzleReferenceCount(), ReferenceEntry{});
    for (uint32_t t = 0; t < NOZZLE_TYPE_COUNT; ++t) {
        for (uint32_t j = 0; j < nozzleType(t)->sizeCount; ++j)
            gEntries[nozzleType(t)->base + j] = builtInEntry(t, j);
    }
}

// A built-in entry takes the reference pressure of the current mode. The flow is
// converted from the built-in data, so that switching modes back and forth never
// lets it drift; custom entries keep their values.
void bringToMode(uint32_t t, uint32_t j, ReferenceEntry* entry)
{
    const uint32_t pressure = modePressure();
    // A built-in entry already at the mode pressure returns here, so it keeps state 0.
    if (entry->state == NOZINFO_STATE_CUSTOM || entry->refPressure == pressure)
        return;
    const ReferenceEntry built = builtInEntry(t, j);
    entry->refFlow = nozinfoFlowAtPressure(pressure, built.refPressure, built.refFlow);
    entry->refPressure = static_cast<uint16_t>(pressure);
    entry->state = pressure;
}

// For example, type 3, size 2 and ref_flow give "noz_custom/3/2/ref_flow".
QString customKey(uint32_t t, uint32_t j, const char* name)
{
    return QString("%1/%2/%3/%4").arg(kCustomGroup).arg(t).arg(j).arg(name);
}

// QSettings opens whatever lies at the path and would wait for ever on a named
// pipe: the custom values are read and written only in a regular file, or in
// one not made yet.
bool customFileUsable()
{
    struct stat info;
    const std::string path = nozinfoCustomFilePath();
    // ENOENT means the file does not exist yet, which QSettings may create. Any other stat failure
    // counts as unusable.
    return ::stat(path.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
}

// The config directory is made first so that a missing file can be created. When the path is
// unusable, the setters still change the table and report success, but nothing is written.
void writeCustom(uint32_t t, uint32_t j, std::initializer_list<std::pair<const char*, uint32_t>> values)
{
    makeDirs(pathJoin(clShareDir(), "config"));
    if (!customFileUsable())
        return;
    QSettings settings(QString::fromStdString(nozinfoCustomFilePath()), QSettings::IniFormat);
    for (const auto& value : values)
        settings.setValue(customKey(t, j, value.first), value.second);
    settings.sync();
}

// Only reference pressure and flow mark the entry custom. A custom range leaves the state alone,
// so bringToMode still converts the flow. An unknown name changes nothing.
void applyCustom(ReferenceEntry* entry, const QString& name, uint32_t value)
{
    // Pressures are 16-bit in the table: a larger one is not a pressure.
    const bool pressure = name != kRefFlow;
    if (pressure && value > UINT16_MAX)
        return;
    if (name == kRefPress) {
        entry->refPressure = static_cast<uint16_t>(value);
        entry->state = NOZINFO_STATE_CUSTOM;
    } else if (name == kRefFlow) {
        entry->refFlow = value;
        entry->state = NOZINFO_STATE_CUSTOM;
    } else if (name == kMinPress) {
        entry->minPressure = static_cast<uint16_t>(value);
    } else if (name == kMaxPress) {
        entry->maxPressure = static_cast<uint16_t>(value);
    }
}

// A key is skipped when it does not split into exactly three parts, has a non-numeric or
// out-of-range type or size, or has a value that does not parse as an unsigned integer. The table
// must already be built, because entryOf answers nullptr on an empty table.
void readCustom()
{
    if (!customFileUsable())
        return;
    QSettings settings(QString::fromStdString(nozinfoCustomFilePath()), QSettings::IniFormat);
    settings.beginGroup(kCustomGroup);
    for (const QString& key : settings.allKeys()) {
        const QStringList parts = key.split('/');
        if (parts.size() != 3)
            continue;
        bool typeOk = false;
        bool sizeOk = false;
        bool valueOk = false;
        const uint32_t t = parts[0].toUInt(&typeOk);
        const uint32_t j = parts[1].toUInt(&sizeOk);
        const uint32_t value = settings.value(key).toString().toUInt(&valueOk);
        ReferenceEntry* entry = (typeOk && sizeOk) ? entryOf(t, j) : nullptr;
        if (entry != nullptr && valueOk)
            applyCustom(entry, parts[2], value);
    }
}

}  // namespace

std::string nozinfoCustomFilePath()
{
    return pathJoin(clShareDir(), "config", "nozinfo.ini");
}

// Returns 1 when makeDirs reports success. With reset, the file's custom values go first; the
// table is then rebuilt and whatever is left in the file is applied.
uint32_t nozinfoInit(uint32_t reset)
{
    const bool directory = makeDirs(pathJoin(clShareDir(), "config"));
    if (reset)
        nozinfoClearCustom();
    rebuildTable();
    readCustom();
    return directory ? 1 : 0;
}

void nozinfoSetReferenceMode(uint32_t mode)
{
    // Changing the mode does not touch the table; entries are converted the next time they are
    // read.
    if (mode < 2)
        gReferenceMode = mode;
}

uint32_t nozinfoGetReferenceMode()
{
    return gReferenceMode;
}

uint32_t nozinfoSizeCount(uint32_t t)
{
    const NozzleType* type = nozzleType(t);
    return type != nullptr ? type->sizeCount : 0;
}

const char* nozinfoSizeName(uint32_t t, uint32_t j)
{
    const NozzleSize* size = sizeOf(t, j);
    return size != nullptr ? size->name : "";
}

uint32_t nozinfoSizeCode(uint32_t t, uint32_t j)
{
    const NozzleSize* size = sizeOf(t, j);
    return size != nullptr ? size->sizeCode : 0;
}

// With NOZINFO_FLAG_STATIC it answers the mode pressure and leaves the entry alone. Otherwise the
// read may write a converted built-in entry back into the table; a custom entry keeps its own
// pressure.
uint32_t nozinfoRefPressure(uint32_t t, uint32_t j, uint32_t flags)
{
    ReferenceEntry* entry = entryOf(t, j);
    if (entry == nullptr)
        return 0;
    if (flags & NOZINFO_FLAG_STATIC)
        return modePressure();
    bringToMode(t, j, entry);
    return entry->refPressure;
}

// The static answer ignores custom values and converts the built-in flow to the mode pressure. The
// other answer is the table's flow after conversion.
uint32_t nozinfoSystemRefFlow(uint32_t t, uint32_t j, uint32_t flags)
{
    ReferenceEntry* entry = entryOf(t, j);
    if (entry == nullptr)
        return 0;
    if (flags & NOZINFO_FLAG_STATIC) {
        const ReferenceEntry built = builtInEntry(t, j);
        return nozinfoFlowAtPressure(modePressure(), built.refPressure, built.refFlow);
    }
    bringToMode(t, j, entry);
    return entry->refFlow;
}

// The limits are never converted by mode. The static flag takes the built-in range instead of a
// custom one, and NOZINFO_FLAG_MAXIMUM picks the maximum over the minimum.
uint32_t nozinfoPressureLimit(uint32_t t, uint32_t j, uint32_t flags)
{
    const ReferenceEntry* entry = entryOf(t, j);
    if (entry == nullptr)
        return 0;
    const ReferenceEntry source = (flags & NOZINFO_FLAG_STATIC) ? builtInEntry(t, j) : *entry;
    return (flags & NOZINFO_FLAG_MAXIMUM) ? source.maxPressure : source.minPressure;
}

// The pressure is in 1/100 bar. Catalogue class k maps to code 9 - k, so class 1 gives 8, and no
// class gives 9.
uint32_t nozinfoDropletCode(uint32_t t, uint32_t j, uint32_t pressure)
{
    const NozzleSize* size = sizeOf(t, j);
    if (size == nullptr)
        return NOZZLE_NO_DROPLET_CODE;
    if (const NozzleCatalogueRecord* record = catalogueOf(t, j)) {
        const uint32_t k = dropletClassify(record, static_cast<float>(pressure) / 100.0f);
        return k != 0 ? NOZZLE_NO_DROPLET_CODE - k : NOZZLE_NO_DROPLET_CODE;
    }
    // Rounds to the nearest 10: 254 gives 250 and 255 gives 260.
    const uint32_t p = (pressure + 5) / 10 * 10;
    if (p < size->firstPressure)
        return NOZZLE_NO_DROPLET_CODE;
    uint32_t index = 0;
    if (p > size->firstPressure) {
        // A zero step would divide by zero; with it, only the first pressure itself has a
        // category.
        if (size->stepPressure == 0)
            return NOZZLE_NO_DROPLET_CODE;
        // Rounds up to the next step. With first pressure 100 and step 50, p = 250 gives (150 +
        // 49) / 50 = 3, and p = 260 gives 4.
        index = (p - size->firstPressure + size->stepPressure - 1) / size->stepPressure;
    }
    return index < categoryCount(size) ? nozzleLetterCode(size->categories[index]) : NOZZLE_NO_DROPLET_CODE;
}

// Inverse of nozinfoDropletCode, answered in 1/100 bar through out; flag asks for the upper bound
// instead of the lower. On the catalogue path, code c is looked up as class 9 - c.
uint32_t nozinfoDropletPressureBand(uint32_t t, uint32_t j, uint32_t code, uint32_t* out, uint32_t flag)
{
    const NozzleSize* size = sizeOf(t, j);
    if (size == nullptr || out == nullptr)
        return 0;
    if (const NozzleCatalogueRecord* record = catalogueOf(t, j)) {
        float lower;
        float upper;
        if (code < 1 || code > NOZZLE_CLASS_COUNT ||
            !dropletClassBand(record, NOZZLE_NO_DROPLET_CODE - code, &lower, &upper))
            return 0;
        *out = scaled(flag ? upper : lower, 100.0f);
        return 1;
    }
    // Only the first run of the code counts. Its lower bound is that run's first step. Its upper
    // bound is the step after the run, or the run's last step when the run reaches the end. For
    // example, with first pressure 100, step 50 and the code at indices 1 and 2 of five steps, the
    // bounds are 150 and 250.
    const uint32_t steps = categoryCount(size);
    uint32_t first = 0;
    while (first < steps && nozzleLetterCode(size->categories[first]) != code)
        ++first;
    if (first == steps)
        return 0;
    uint32_t index = first;
    if (flag) {
        uint32_t last = first;
        while (last + 1 < steps && nozzleLetterCode(size->categories[last + 1]) == code)
            ++last;
        index = last + 1 < steps ? last + 1 : last;
    }
    *out = size->firstPressure + size->stepPressure * index;
    return 1;
}

// Flow scales with the square root of the pressure ratio; between the two mode pressures, fixed
// factors are used instead of the square root. For example, 800 at 300 asked at 400 gives 800 *
// 1.1547 + 0.5, which is 924. Results are capped at UINT32_MAX.
uint32_t nozinfoFlowAtPressure(uint32_t p, uint32_t pRef, uint32_t flowRef)
{
    if (pRef == 0)
        return 0;
    if (p == pRef)
        return flowRef;
    double factor;
    if (p == NOZINFO_REF_PRESSURE_IMPERIAL && pRef == NOZINFO_REF_PRESSURE_METRIC)
        factor = 1.1747338097345947;
    else if (p == NOZINFO_REF_PRESSURE_METRIC && pRef == NOZINFO_REF_PRESSURE_IMPERIAL)
        factor = 0.8512566776518742;
    else
        factor = std::sqrt(static_cast<double>(p) / pRef);
    const double flow = flowRef * factor + 0.5;
    return flow >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(flow);
}

uint32_t nozinfoSetCustomRefPress(uint32_t t, uint32_t j, uint32_t value)
{
    ReferenceEntry* entry = entryOf(t, j);
    // A pressure above 16 bits is rejected with 0 and nothing is stored.
    if (entry == nullptr || value > UINT16_MAX)
        return 0;
    entry->refPressure = static_cast<uint16_t>(value);
    entry->state = NOZINFO_STATE_CUSTOM;
    writeCustom(t, j, {{kRefPress, value}});
    return 1;
}

uint32_t nozinfoSetCustomRefFlow(uint32_t t, uint32_t j, uint32_t value)
{
    ReferenceEntry* entry = entryOf(t, j);
    if (entry == nullptr)
        return 0;
    entry->refFlow = value;
    // Marking the entry custom stops bringToMode from converting it when the mode changes.
    entry->state = NOZINFO_STATE_CUSTOM;
    writeCustom(t, j, {{kRefFlow, value}});
    return 1;
}

uint32_t nozinfoSetCustomPressRange(uint32_t t, uint32_t j, uint32_t minimum, uint32_t maximum)
{
    ReferenceEntry* entry = entryOf(t, j);
    // Minimum and maximum are not checked against each other, and the state is left as it was.
    if (entry == nullptr || minimum > UINT16_MAX || maximum > UINT16_MAX)
        return 0;
    entry->minPressure = static_cast<uint16_t>(minimum);
    entry->maxPressure = static_cast<uint16_t>(maximum);
    writeCustom(t, j, {{kMinPress, minimum}, {kMaxPress, maximum}});
    return 1;
}

void nozinfoClearCustom()
{
    // The table is reset even when the file cannot be touched.
    rebuildTable();
    if (!customFileUsable())
        return;
    QSettings settings(QString::fromStdString(nozinfoCustomFilePath()), QSettings::IniFormat);
    settings.remove(kCustomGroup);
    settings.sync();
}
