/*
 * Checks the stored data-store items at start against their defaults and ranges, then writes fixed
 * start values into the volatile items. Booleans are checked first, which includes the NH3 mode,
 * then the catalogue-ranged items, then the items whose range depends on that already-checked
 * mode. After that come the content, later and alarm-counter items. With initAll, every item is
 * forced to its default, the section switch maps are copied from their defaults, and the
 * configuration is read in.
 */
#include "processvalidate.h"

#include "cdebug.h"
#include "cfgdt_if.h"
#include "dscatalogue.h"
#include "dsvalue.h"
#include "dsvcappl.h"
#include "eventids.h"
#include "units.h"

#include <cstring>

namespace {

constexpr uint32_t kBoolDefault0[] = {
    DS_DENSITY_TYPE,
    DS_CORE_FLAG_13,
    DS_FILL_FLOW_SENSOR_PRESENT,
    DS_PRESSURE_SENSOR_PRESENT,
    DS_TANK_SENSOR_PRESENT,
    DS_CORE_FLAG_18,
    DS_SECTION_VALVE_TYPE,
    DS_VALVE_OPTION_21,
    DS_AUTO_FILLING_ENABLED,
    DS_CORE_FLAG_132,
    DS_NH3_MODE,
    DS_TOUCH_OPERATION,
    DS_TURF_UNITS,
    DS_PART_NUMBER_FLAG,
    DS_FLOW_PRINTOUT_ENABLED,
    DS_CAN_FLOW_MESSAGES_ENABLED,
    DS_HW_13_SECTIONS,
    DS_NIGHT_MODE,
};

constexpr uint32_t kBoolDefault1[] = {
    DS_FLOW_SENSOR_PRESENT,   DS_REG_VALVE_TYPE,         DS_REGULATION_MODE, DS_AUTOMATIC_REGULATION,
    DS_ALARMS_IN_MANUAL_MODE, DS_SECTION_VALVE_BEHAVIOR, DS_METRIC_UNITS,    DS_KEY_BEEP,
    DS_SECTION_ALARM_ENABLED,
};

constexpr uint32_t kRanged[] = {
    DS_LANGUAGE_ID,          DS_DEBUG_LEVEL,           DS_CIRCULATION_MODE,  DS_CORE_MODE_28,
    DS_CORE_MODE_29,         DS_FLOW_CAL_STATE,        DS_FLOW_CAL_METER,    DS_NUMBER_OF_SECTIONS,
    DS_SPRAY_STOP_DELAY_S,   DS_TANK_MIN_CONTENT,      DS_AUTO_FILL_OFFSET,  DS_MIN_REG_PRESSURE,
    DS_MAX_REG_PRESSURE,     DS_REG_VALVE_TIME,        DS_MIN_REG_VOLTAGE,   DS_REG_DEADBAND,
    DS_LOW_FLOW_LIMIT,       DS_REG_SETTING_42,        DS_REG_SETTING_43,    DS_DEFAULT_VALVE_POSITION,
    DS_REG_VALVE_CAPACITY,   DS_REG_START_DELAY,       DS_MIN_SPEED,         DS_CROSS_CHECK_PERCENT,
    DS_PRESSURE_SENSOR_ZERO, DS_PRESSURE_SENSOR_MAX,   DS_TANK_CAL_EMPTY,    DS_TANK_CAL_MIN,
    DS_TANK_CAL_MAX,         DS_SENSOR2_ZERO,          DS_SENSOR2_SPAN,      DS_COARSE_VALVE_CAL,
    DS_FINE_VALVE_CAL,       DS_REG_SETTING_64,        DS_SETTINGS_PASSWORD, DS_DENSITY_CORRECTION,
    DS_IDLE_PRESSURE,        DS_PHYS_SECTION_SWITCHES,
};

constexpr uint32_t kContent[] = {
    DS_TANK_MAX_CONTENT,
    DS_DESIRED_CONTENT,
    DS_ACTUAL_CONTENT,
};

constexpr uint32_t kLater[] = {
    DS_ALARM_MIN_TANK_CONTENT,
    DS_CURRENT_TIP_PRESET,
    DS_TIP_SPACING,
    DS_RESTRICTOR_PLATE_FLOW,
    DS_REG_SETTING_71,
    DS_BOOST_PERCENT,
    DS_APPL_RATE_STEP,
    DS_TANK_CAL_STEPS,
    DS_MANUAL_REG_SPEED,
    DS_UNIT_SYSTEM,
    DS_SIM_SPEED,
    DS_PREVIOUS_JOB_NUMBER,
    DS_TARGET_RATE,
    DS_DISPLAY_RATE_SMOOTHING,
    DS_ACTIVE_SECTIONS,
    DS_SPEED_CAL_NUMBER_A,
    DS_SPEED_CAL_NUMBER_B,
    DS_SPEED_CAL_NUMBER,
    DS_SPEED_SOURCE,
    DS_FLOW_CAL_NUMBER,
    DS_FILL_FLOW_CAL_NUMBER,
    DS_BRIGHTNESS,
    DS_NIGHT_BRIGHTNESS,
    DS_DAY_BRIGHTNESS,
    DS_DAY_STYLE,
    DS_NIGHT_STYLE,
    DS_ALARM_LOG_VALUE,
    DS_ALARM_COUNT_STATE,
};

enum : uint32_t {
    ALARM_COUNTERS_FIRST = DS_ALARM_COUNT_OTHER,
    ALARM_COUNTERS_LAST = DS_ALARM_COUNT_49,
    CONFIG_READ_AT_START = 334,
    SECTION_BLOCK_WORDS = 7,
    SWITCH_MAPS = 4,
};

struct StartValue {
    uint32_t id;
    uint32_t value;
};

// Start values of the volatile items, set at every start.
constexpr StartValue kVolatile[] = {
    {DS_DIGITAL_INPUT_BITS, 255},
    {225, 0},
    {226, 0},
    {227, 0},
    {228, 0},
    {229, 0},
    {230, 0},
    {DS_FILLING_FLAG_232, 0},
    {DS_SAVED_HOLD_BIT, 0},
    {DS_RUN_FLAG_307, 0},
    {233, 0},
    {234, 0},
    {235, 0},
    {DS_REF_PRESSURE, 50},
    {DS_SENSOR2_REFERENCE, 200},
    {238, 0},
    {239, 0},
    {240, 0},
    {241, 0},
    {242, 0},
    {DS_BOOST_PERCENT, 100},
    {DS_FILL_PROGRESS, 0},
    {DS_CALC_SPEED, 60},
    {DS_CALC_PRESSURE, 20},
    {247, 0},
    {248, 0},
    {249, 0},
    {250, 0},
    {251, 0},
    {252, 0},
    {253, 0},
    {DS_ANALOG_INPUT_A, 0},
    {DS_ANALOG_INPUT_B, 0},
    {268, 0},
    {269, 0},
    {270, 0},
    {271, 0},
    {272, 0},
    {273, 0},
    {274, 0},
    {DS_LIVE_PRESSURE_2, 0},
    {DS_RUN_VALUE_276, 0},
    {DS_RUN_VALUE_277, 0},
};

void validateBool(uint32_t id, uint32_t def, uint32_t force)
{
    const uint32_t stored = dsStoredValue(id);
    // Any stored value above 1 forces the default, as does the caller's force flag.
    dsvcapplValidateBool(id, def, force != 0 || stored > 1 ? 1 : 0);
}

// The validator of the item's stored width. The value as stored is compared,
// not as the typed getters give it, which bring it into the item's limits.
void validate(uint32_t id, const ValidRange& range, uint32_t force)
{
    const uint32_t stored = dsStoredValue(id);
    // A stored value outside min..max forces the default; for example, 5 against 1..3.
    if (stored < range.min || stored > range.max)
        force = 1;
    // The bounds and default are narrowed to the item's stored width before its validator is
    // called.
    switch (datastoreGetType(id)) {
    case DS_TYPE_BOOL:
        validateBool(id, range.def, force);
        break;
    case DS_TYPE_UINT8:
    case DS_TYPE_UCHAR:
        dsvcapplValidateUint8(id, static_cast<uint8_t>(range.min), static_cast<uint8_t>(range.max),
                              static_cast<uint8_t>(range.def), force);
        break;
    case DS_TYPE_UINT16:
        dsvcapplValidateUint16(id, static_cast<uint16_t>(range.min), static_cast<uint16_t>(range.max),
                               static_cast<uint16_t>(range.def), force);
        break;
    default:
        dsvcapplValidateUint32(id, range.min, range.max, range.def, force);
        break;
    }
}

// The catalogue's range and default of the item in the sprayer's mode.
ValidRange rangeInMode(uint32_t id, bool nh3Mode)
{
    const DsItemDefault item = dsItemDefaultInMode(id, nh3Mode);
    return ValidRange{item.validMin, item.validMax, item.value};
}

// Against the catalogue's range and default of the item.
void validate(uint32_t id, uint32_t force)
{
    // The id indexes dsItemDefaults directly, so it must lie inside that table.
    const DsItemDefault& item = dsItemDefaults[id];
    validate(id, ValidRange{item.validMin, item.validMax, item.value}, force);
}

void setSectionBlock(uint32_t id, uint16_t word)
{
    uint16_t block[SECTION_BLOCK_WORDS];
    // Every word of the block gets the same value.
    for (uint16_t& w : block)
        w = word;
    datastoreSetData(id, block);
}

void setDefaultSwitchMaps()
{
    // The four default maps go into four consecutive items, starting at the first switch-map item.
    for (uint32_t map = 0; map < SWITCH_MAPS; ++map) {
        uint32_t words[DSVCAPPL_SECTION_MAP_WORDS];
        std::memcpy(words, dsvcapplSectionMaps[map], sizeof(words));
        datastoreSetData(DS_SECTION_SWITCH_MAP_1 + map, words);
    }
}

}  // namespace

ValidRange densityFactorRange(bool nh3Mode)
{
    return rangeInMode(DS_DENSITY_FACTOR, nh3Mode);
}

void ValidateData(uint8_t initAll)
{
    const uint32_t force = initAll != 0 ? 1 : 0;
    for (uint32_t id : kBoolDefault0)
        validateBool(id, 0, force);
    for (uint32_t id : kBoolDefault1)
        validateBool(id, 1, force);
    for (uint32_t id : kRanged)
        validate(id, force);

    // Read after the NH3 mode's own check, so the mode-dependent ranges below use the validated
    // value.
    const bool nh3 = dsStoredValue(DS_NH3_MODE) != 0;
    // The crop-sprayer default is the opposite of the NH3 mode.
    validateBool(DS_CROP_SPRAYER_MODE, nh3 ? 0 : 1, force);
    validate(DS_DENSITY_FACTOR, densityFactorRange(nh3), force);
    validate(DS_SPRAYER_MODE_FACTOR, rangeInMode(DS_SPRAYER_MODE_FACTOR, nh3), force);
    for (uint32_t id : kContent)
        validate(id, force);
    for (uint32_t id : kLater)
        validate(id, force);
    // Both ends of the alarm-counter id range are included.
    for (uint32_t id = ALARM_COUNTERS_FIRST; id <= ALARM_COUNTERS_LAST; ++id)
        validate(id, force);

    if (initAll != 0)
        setDefaultSwitchMaps();

    // Volatile items get their start values at every start, whether or not anything was forced.
    for (const StartValue& start : kVolatile)
        dsStore(start.id, start.value);
    // The section state block starts with every bit set, and block 263 starts cleared.
    setSectionBlock(DS_SECTION_STATE_BLOCK, 0xFFFF);
    setSectionBlock(DS_SECTION_BLOCK_263, 0);

    // Manual regulation shows as bit 0 of the pressure bits.
    const uint32_t bits = dsValue(DS_MANUAL_PRESSURE_BITS);
    // Bit 0 follows manual regulation and the other bits are kept; for example, bits 0x0006 with
    // automatic regulation 0 become 0x0007.
    dsStore(DS_MANUAL_PRESSURE_BITS, (bits & ~1u) | (dsValue(DS_AUTOMATIC_REGULATION) == 0 ? 1u : 0u));

    // Set after DS_UNIT_SYSTEM is checked with the later items, so the units use the validated
    // system.
    unitSetSystem(dsValue(DS_UNIT_SYSTEM));

    if (initAll != 0) {
        CDEBUG_LOG(CDebugLevel::INF, "cDefault", "InitAll");
        ConfigurationReadIn(CONFIG_READ_AT_START);
        // After the configuration is read in, the active sections follow the configured number of
        // sections.
        dsStore(DS_ACTIVE_SECTIONS, dsValue(DS_NUMBER_OF_SECTIONS));
    } else {
        CDEBUG_LOG(CDebugLevel::INF, "cDefault", "no InitAll");
    }
    // Both run flags are cleared at every start, after any configuration read.
    dsStore(DS_RUN_FLAG_327, 0);
    dsStore(DS_RUN_FLAG_328, 0);
}
