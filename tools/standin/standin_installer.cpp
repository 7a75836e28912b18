#include "standin_installer.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "dshooks.h"
#include "dsnvmem.h"
#include "dsvctrl.h"
#include "filestore.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint32_t kEventOwner = 2;
constexpr uint32_t kPresetWords = 3;  // type, size, target rate
constexpr uint32_t kPresetTypeWord = 0;
constexpr uint32_t kPresetSizeWord = 1;
constexpr uint32_t kPresetTargetWord = 2;

std::string storeDirectory(const std::string& root)
{
    return root + "/usr/local/velmar";
}

bool catalogueReady()
{
    // The catalogue is initialised once per process; a failed first init is remembered, so every
    // later call also reports not ready.
    static const bool ready = datastoreInit(kEventOwner) == 0;
    return ready;
}

// The layout items of an image: the marker of a written image, this build's
// layout version and application path.
bool currentLayout(uint32_t marker, uint16_t version, const char* path)
{
    char expected[DSVCTRL_PATH_SIZE] = {};  // the path item holds it zero-padded
    // strncpy leaves at least the last byte zero and the initialiser zeroes the rest, so the
    // memcmp below compares the padding too.
    std::strncpy(expected, dsvctrlApplicationPath, sizeof expected - 1);
    return marker == DS_NV_INIT_MARKER && version == DSVCTRL_VERSION &&
           std::memcmp(path, expected, sizeof expected) == 0;
}

// The pulse counters' records stay in the store as they are: nothing here
// counts, so nothing takes them over or changes them.
uint32_t counterUnchanged(uint32_t, void*)
{
    return 0;
}

uint32_t counterLoaded(uint32_t, const void*)
{
    return 1;
}

const DsCounterRecordFuncs kCountersAsStored = {counterUnchanged, counterLoaded, counterUnchanged, counterLoaded};

}  // namespace

std::string installerStorePath(const std::string& root)
{
    return storeDirectory(root) + "/fdatasto/fdatasto.dat";
}

bool installerStoreReady(const std::string& root)
{
    if (!catalogueReady())
        return false;
    std::ifstream in(installerStorePath(root), std::ios::binary);
    // Reads the whole file; a missing file gives an empty vector, which fails the size check.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != FILESTORE_HEADER_SIZE + datastoreNvImageLength(DS_NV_STORE_BACKEND))
        return false;
    // Catalogue offsets are relative to the image, which starts right after the file-store header.
    const auto at = [&](uint32_t id) { return bytes.data() + FILESTORE_HEADER_SIZE + datastoreNvOffset(id); };
    uint32_t marker = 0;
    uint16_t version = 0;
    // memcpy reads from the byte buffer without needing the offset to be aligned for the type.
    std::memcpy(&marker, at(DS_NVMEM_INIT_MARKER), sizeof marker);
    std::memcpy(&version, at(DS_STORE_VERSION), sizeof version);
    return currentLayout(marker, version, at(DS_APPLICATION_PATH));
}

bool installerApplySettings(const std::string& root, const InstallerSettings& settings, std::string* reason)
{
    if (!installerStoreReady(root)) {
        *reason = installerStorePath(root) + " is not a whole store of this console: start the console once first";
        return false;
    }
    // Registered before datastoreNvmemInit loads the image, which includes the counters' records.
    datastoreRegisterCounterRecords(&kCountersAsStored);
    filestoreSetPath(storeDirectory(root).c_str());
    filestoreCreate();
    datastoreRegisterNvBackend(DS_NV_STORE_BACKEND, filestoreRead, filestoreWrite, 0);
    if (datastoreNvmemInit() != DS_NV_LOADED) {
        *reason = "the store at " + installerStorePath(root) + " could not be loaded";
        filestoreDestroy();
        return false;
    }
    // The table is read as 16-bit words, three per preset; the loop writes only whole presets that
    // fit in it.
    std::vector<uint16_t> presets(datastoreGetSize(DS_TIP_PRESET_TABLE) / sizeof(uint16_t));
    datastoreGetData(DS_TIP_PRESET_TABLE, presets.data());
    // Example: with 10 words presets 0, 1 and 2 are written, since (2+1)*3 = 9 fits but (3+1)*3 =
    // 12 does not.
    for (uint32_t i = 0; i < InstallerSettings::kPresets && (i + 1) * kPresetWords <= presets.size(); ++i) {
        presets[i * kPresetWords + kPresetTypeWord] = settings.presetTipType;
        presets[i * kPresetWords + kPresetSizeWord] = static_cast<uint16_t>(i);
    }
    // Rate 1 comes from the target word of the current preset, e.g. preset 2 reads word 2*3+2 = 8;
    // an index past the table gives 0, which is then reported as a refusal.
    const uint32_t targetWord = datastoreGetUint16(DS_CURRENT_TIP_PRESET) * kPresetWords + kPresetTargetWord;
    const uint16_t rate1 = targetWord < presets.size() ? presets[targetWord] : 0;
    const bool set = datastoreSetData(DS_TIP_PRESET_TABLE, presets.data()) == DS_OK &&
                     datastoreSetUint16(DS_MIN_SPEED, settings.minSpeedDeciKmh) == DS_OK &&
                     datastoreSetUint16(DS_APPL_RATE_1, rate1) == DS_OK &&
                     datastoreSetUint16(DS_APPL_RATE_2, settings.rate2) == DS_OK &&
                     datastoreSetUint16(DS_APPL_RATE_3, settings.rate3) == DS_OK;
    // The write-back, flush and wait run even when a setter failed, so the file store is destroyed
    // with no write in flight.
    const uint32_t failed = datastoreNvWriteDirty(0);
    filestoreFlush();
    const bool written = filestoreInstance()->waitIdle(60000) && filestoreInstance()->failedWrites() == 0;
    filestoreDestroy();
    // Refusal is checked first, so it is the reason given even when the write also failed.
    if (!set || rate1 == 0) {
        *reason = "the store refused the settings";
        return false;
    }
    if (failed != 0 || !written) {
        *reason = "the store at " + installerStorePath(root) + " could not be written";
        return false;
    }
    return true;
}
