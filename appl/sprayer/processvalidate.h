#pragma once
// Validation of the stored parameters at start-up: every persistent item is
// brought into its valid range (or to its default on a first run), the
// volatile items get their start values.
#include <cstdint>

// A range an item's stored value is validated against, and the default it
// gets outside the range. Each item's comes from the item catalogue, where it
// is the item's one range, narrower than the store's own limits for a few
// items; only the density factor's follows the sprayer's mode, so that pages
// entering it ask here.
struct ValidRange {
    uint32_t min;
    uint32_t max;
    uint32_t def;
};

ValidRange densityFactorRange(bool nh3Mode);

// initAll: the store was created afresh; every item takes its default and the
// configuration file is read.
void ValidateData(uint8_t initAll);
