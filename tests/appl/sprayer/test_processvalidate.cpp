// The validation of the stored parameters at start-up, in the core's store,
// against the item catalogue's answer of what it keeps: the answer that the
// installer's file, the tank-shape import and the pages ask before they store
// a value that must still be there after the next start.
#include <doctest/doctest.h>

#include <cstring>
#include <vector>

#include "datastore.h"
#include "dscatalogue.h"
#include "dsvalue.h"
#include "processvalidate.h"

#include "procedures_env.h"

namespace {

// A stored value as a start finds it: written straight into the store, past
// the range checks, without events.
void plant(uint32_t id, uint32_t value)
{
    uint8_t bytes[4] = {};
    std::memcpy(bytes, &value, sizeof bytes);
    datastoreStoreValue(id, bytes);
}

// The values around the ends of what the catalogue says the start keeps, and
// a few others for the items it does not check, within the item's stored width.
std::vector<uint32_t> valuesToTry(uint32_t id, bool nh3Mode)
{
    const DsItemDefault row = dsItemDefaultInMode(id, nh3Mode);
    std::vector<int64_t> values = {0, 1, 2, 1000};
    if (row.kind == DS_DEFAULT_VALIDATED)
        values = {int64_t{row.validMin} - 1, row.validMin, row.validMax, int64_t{row.validMax} + 1};
    const int64_t widest =
        datastoreGetSize(id) >= 4 ? int64_t{UINT32_MAX} : (int64_t{1} << (8 * datastoreGetSize(id))) - 1;
    std::vector<uint32_t> fitting;
    for (int64_t value : values)
        if (value >= 0 && value <= widest)
            fitting.push_back(static_cast<uint32_t>(value));
    return fitting;
}

}  // namespace

TEST_CASE("the catalogue says a value is kept at start exactly when the start-up validation keeps it, for every "
          "stored item in both sprayer modes")
{
    ProcEnv env;
    size_t tried = 0;
    for (bool nh3Mode : {true, false}) {
        CAPTURE(nh3Mode);
        for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
            const DsItemDescriptor& item = dsCatalogue[id];
            if (item.notPersistent != 0 || item.type == DS_TYPE_RECORD || item.type == DS_TYPE_BLOCK)
                continue;
            for (uint32_t value : valuesToTry(id, nh3Mode)) {
                CAPTURE(id);
                CAPTURE(value);
                plant(DS_NH3_MODE, nh3Mode ? 1 : 0);
                plant(id, value);
                ValidateData(0);
                CHECK((dsStoredValue(id) == value) == dsItemKeptAtStart(id, value, nh3Mode));
                ++tried;
            }
        }
    }
    // Every stored item had values tried in both modes.
    CHECK(tried > 2 * 150);
}
