/*
 * Decides at start-up whether the store image needs migrating, and stamps it afterwards.
 * dsvctrlCheckVersion compares the stored version and application path, runs the application's
 * migration, and writes the whole store at once. It then sets a flag, and only that flag lets a
 * later dsvctrlSetDefaults write the current version, revision and path. So the check must run
 * before dsvctrlSetDefaults.
 */
#include "dsvctrl.h"

#include <cstring>

#include "cdebug.h"
#include "datastore.h"
#include "dsnvmem.h"
#include "dsvcappl.h"

const char dsvctrlApplicationPath[] = "oem/vk_tech/kestrom/appl/sprayer/generic/rev1";

namespace {

// Set to 1 by a migration in dsvctrlCheckVersion and cleared by dsvctrlSetDefaults.
uint32_t versionMigrated = 0;

void applicationPathItem(uint8_t (&path)[DSVCTRL_PATH_SIZE])
{
    // The tail is zero-filled, so a byte-for-byte compare of the whole buffer matches only an
    // identical path item.
    std::memset(path, 0, sizeof path);
    std::memcpy(path, dsvctrlApplicationPath, sizeof dsvctrlApplicationPath);
}

}  // namespace

uint32_t dsvctrlCheckVersion()
{
    uint32_t prev = datastoreGetUint16(DS_STORE_VERSION);
    CDEBUG_LOG(CDebugLevel::LOG, "cInitFile", "PrevDSVer = %d", static_cast<int>(prev));
    uint8_t stored[DSVCTRL_PATH_SIZE] = {};
    datastoreGetData(DS_APPLICATION_PATH, stored);
    uint8_t expected[DSVCTRL_PATH_SIZE];
    applicationPathItem(expected);
    const bool samePath = std::memcmp(stored, expected, sizeof expected) == 0;
    versionMigrated = 0;
    // A first run, or a path written by another application, is treated as a fresh image and
    // migrated from version 0.
    const bool freshImage = datastoreIsFirstRun() != 0 || !samePath;
    if (freshImage || prev != DSVCTRL_VERSION) {
        if (freshImage)
            prev = 0;
        // A stored revision above the current version also forces a full re-initialisation.
        if (datastoreGetUint16(DS_STORE_REVISION) > DSVCTRL_VERSION)
            prev = 0;
        // A nonzero result, meaning a previous version up to 4, invalidates the marker on the
        // medium.
        if (dsvcapplSetDefaultValues(prev) != 0)
            datastoreSetRunningForTheVeryFirstTimeTrue();
        versionMigrated = 1;
        // Every persistent item is marked and written at once, with stopAtFirstFailure 0, so each
        // item is tried even after a failure.
        datastoreNvMarkAllDirty(DS_NV_STORE_BACKEND);
        datastoreNvWriteDirty(0);
    }
    CDEBUG_LOG(CDebugLevel::LOG, "cInitFile", "PrevDSVer = %d, StoreVersion = %d", static_cast<int>(prev),
               static_cast<int>(versionMigrated));
    return versionMigrated;
}

void dsvctrlSetDefaults()
{
    if (versionMigrated == 0)
        return;
    datastoreSetUint16(DS_STORE_VERSION, DSVCTRL_VERSION);
    datastoreSetUint16(DS_STORE_REVISION, DSVCTRL_REVISION);
    uint8_t path[DSVCTRL_PATH_SIZE];
    applicationPathItem(path);
    datastoreSetData(DS_APPLICATION_PATH, path);
    versionMigrated = 0;
}
