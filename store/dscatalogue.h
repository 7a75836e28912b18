#pragma once
// The item vocabulary of the parameter store: one descriptor per item, rows in
// id order. Items are addressed by number everywhere, so ids, types, ranges and
// storage of the rows below are part of the store image layout and never change.
#include <cstdint>

enum : uint32_t { DS_ITEM_COUNT = 329, DS_ITEM_LAST = 328 };

// Type codes. BOOL is a 32-bit word.
enum DsType : uint32_t {
    DS_TYPE_RECORD = 0,  // opaque bytes served by callbacks
    DS_TYPE_BLOCK = 1,   // opaque bytes
    DS_TYPE_BOOL = 2,
    DS_TYPE_UCHAR = 3,
    DS_TYPE_SINT8 = 4,
    DS_TYPE_UINT8 = 5,
    DS_TYPE_SINT16 = 6,
    DS_TYPE_UINT16 = 7,
    DS_TYPE_UINT32 = 8,
    DS_TYPE_SINT32 = 9,
    DS_TYPE_FLOAT32 = 10,
};

// Callback shapes of a descriptor; arg is the descriptor's callback argument.
typedef uint32_t (*DsSizeFunc)(uint32_t arg);
// Refresh and get: update or fill buffer, nonzero when the value changed.
typedef uint32_t (*DsReadFunc)(uint32_t arg, void* buffer);
// Load: hands a value loaded from the store to the module that owns it.
typedef uint32_t (*DsLoadFunc)(uint32_t arg, const void* value);
typedef uint32_t (*DsHookFunc)(uint32_t id, const void* value, uint32_t size, uint16_t type);
typedef uint32_t (*DsValueFunc)(uint32_t arg, int32_t* intOut, float* floatOut);

struct DsItemDescriptor {
    uint32_t id;
    DsSizeFunc sizeFunc;
    uint32_t readOnly;
    uint32_t type;
    float minimum;  // minimum and maximum both 0.0: no range
    float maximum;
    uint32_t refreshPeriod;  // ms; also the group key of datastoreRefreshItems
    uint32_t minChange;
    DsReadFunc refreshFunc;
    DsReadFunc getFunc;
    DsLoadFunc loadFunc;  // dsLoadThroughHook: call the change hook instead
    uint32_t callbackArg;
    DsHookFunc changeHook;
    uint32_t hookMode;  // 1: hook also on unchanged refresh; set calls it only without refresh period
    uint32_t notPersistent;
    uint32_t backend;
    DsValueFunc valueFunc;
    float scale;
    uint32_t compareBelow;
    float compareLimit;
    uint32_t compareAbove;
    uint32_t changeEvent;  // 0 = none
};

// Marker load function: a load of the item calls its change hook.
uint32_t dsLoadThroughHook(uint32_t arg, const void* value);

extern const DsItemDescriptor dsCatalogue[DS_ITEM_COUNT];

// The value that the validation of stored parameters writes, where the item has one.
enum DsDefaultKind : uint8_t {
    DS_DEFAULT_NONE = 0,
    DS_DEFAULT_PLAIN = 1,      // written on a full initialisation (BOOL items: also when not 0/1)
    DS_DEFAULT_VALIDATED = 2,  // also written when the value lies outside the validation range
    DS_DEFAULT_AT_START = 3,   // RAM item set at every start
};

// The validation range is the item's one range: a stored value outside it does
// not survive the next start. Where the store's own limits are wider (the speed
// calibration numbers, the access code, the colour schemes, the physical switch
// count), every entry point of a value checks the validation range as well:
// the configuration file, the pages and the core's commands. The physical
// switch count alone is taken beyond it, 3 and 4 by the maker's page: its own
// file, loaded right after the validation, gives it back at every start. The
// density and sprayer-mode factors, whose range follows the sprayer's mode,
// carry the NH3 mode's here; dsItemDefaultInMode gives either mode's.
struct DsItemDefault {
    DsDefaultKind kind;
    uint32_t value;
    uint32_t validMin;
    uint32_t validMax;
};

extern const DsItemDefault dsItemDefaults[DS_ITEM_COUNT];

// The item's row for the sprayer's mode (DS_NH3_MODE as the start-up finds
// it): the crop-sprayer mode's range and default for the density and
// sprayer-mode factors, the one row of every other item.
DsItemDefault dsItemDefaultInMode(uint32_t id, bool nh3Mode);

// True when the start-up validation keeps value in the item, in the given
// sprayer mode: within its validation range, 0 or 1 for a yes/no item, any
// value of an item it does not check.
bool dsItemKeptAtStart(uint32_t id, int64_t value, bool nh3Mode);

enum DsItemId : uint32_t {
    DS_NVMEM_INIT_MARKER = 0,
    DS_APPLICATION_PATH = 1,
    DS_STORE_VERSION = 2,
    DS_STORE_REVISION = 3,
    DS_LANGUAGE_ID = 4,
    DS_LINK_VALUE_A = 5,
    DS_LINK_VALUE_B = 6,
    DS_LINK_VALUE_C = 7,
    DS_LINK_FLAG = 8,
    DS_LINK_TIME_S = 9,
    DS_LINK_VALUE_D = 10,
    DS_DEBUG_LEVEL = 11,
    DS_DENSITY_TYPE = 12,
    DS_CORE_FLAG_13 = 13,
    DS_FLOW_SENSOR_PRESENT = 14,
    DS_FILL_FLOW_SENSOR_PRESENT = 15,
    DS_PRESSURE_SENSOR_PRESENT = 16,
    DS_TANK_SENSOR_PRESENT = 17,
    DS_CORE_FLAG_18 = 18,
    DS_REG_VALVE_TYPE = 19,
    DS_SECTION_VALVE_TYPE = 20,
    DS_VALVE_OPTION_21 = 21,
    DS_AUTO_FILLING_ENABLED = 22,
    DS_REGULATION_MODE = 23,
    DS_AUTOMATIC_REGULATION = 24,
    DS_SECTION_VALVE_BEHAVIOR = 25,
    DS_ALARMS_IN_MANUAL_MODE = 26,
    DS_CIRCULATION_MODE = 27,
    DS_CORE_MODE_28 = 28,
    DS_CORE_MODE_29 = 29,
    DS_FLOW_CAL_STATE = 30,
    DS_FLOW_CAL_METER = 31,
    DS_NUMBER_OF_SECTIONS = 32,
    DS_SPRAY_STOP_DELAY_S = 33,
    DS_TANK_MAX_CONTENT = 34,
    DS_TANK_MIN_CONTENT = 35,
    DS_AUTO_FILL_OFFSET = 36,
    DS_MIN_REG_PRESSURE = 37,
    DS_MAX_REG_PRESSURE = 38,
    DS_REG_VALVE_TIME = 39,
    DS_MIN_REG_VOLTAGE = 40,
    DS_REG_DEADBAND = 41,
    DS_REG_SETTING_42 = 42,
    DS_REG_SETTING_43 = 43,
    DS_DEFAULT_VALVE_POSITION = 44,
    DS_REG_VALVE_CAPACITY = 45,
    DS_REG_START_DELAY = 46,
    DS_MIN_SPEED = 47,
    DS_CROSS_CHECK_PERCENT = 48,
    DS_LOW_FLOW_LIMIT = 49,
    DS_LOW_FLOW_LIMIT_2 = 50,
    DS_HIGH_FLOW_LIMIT = 51,
    DS_HIGH_FLOW_LIMIT_2 = 52,
    DS_SPARE_53 = 53,
    DS_PRESSURE_SENSOR_ZERO = 54,
    DS_PRESSURE_SENSOR_MAX = 55,
    DS_TANK_CAL_EMPTY = 56,
    DS_TANK_CAL_MIN = 57,
    DS_TANK_CAL_MAX = 58,
    DS_SENSOR2_ZERO = 59,
    DS_SENSOR2_SPAN = 60,
    DS_ALARM_MIN_TANK_CONTENT = 61,
    DS_COARSE_VALVE_CAL = 62,
    DS_FINE_VALVE_CAL = 63,
    DS_REG_SETTING_64 = 64,
    DS_DESIRED_CONTENT = 65,
    DS_ACTUAL_CONTENT = 66,
    DS_DENSITY_FACTOR = 67,
    DS_CURRENT_TIP_PRESET = 68,
    DS_TIP_SPACING = 69,
    DS_RESTRICTOR_PLATE_FLOW = 70,
    DS_REG_SETTING_71 = 71,
    DS_APPL_RATE_STEP = 72,
    DS_TANK_CAL_STEPS = 73,
    DS_SPRAYER_MODE_FACTOR = 74,
    DS_MANUAL_REG_SPEED = 75,
    DS_TIP_PRESET_TABLE = 76,
    DS_BOOM_SECTION_TABLE = 77,
    DS_COUNTER_14_STATE = 78,
    DS_COUNTER_15_STATE = 79,
    DS_COUNTER_16_STATE = 80,
    DS_COUNTER_17_STATE = 81,
    DS_COUNTER_18_STATE = 82,
    DS_COUNTER_19_STATE = 83,
    DS_COUNTER_5_STATE = 84,
    DS_COUNTER_6_STATE = 85,
    DS_COUNTER_7_STATE = 86,
    DS_COUNTER_8_STATE = 87,
    DS_COUNTER_9_STATE = 88,
    DS_COUNTER_20_STATE = 89,
    DS_COUNTER_21_STATE = 90,
    DS_COUNTER_22_STATE = 91,
    DS_COUNTER_1_RECORD = 92,
    DS_COUNTER_2_RECORD = 93,
    DS_COUNTER_3_RECORD = 94,
    DS_COUNTER_4_RECORD = 95,
    DS_COUNTER_5_RECORD = 96,
    DS_COUNTER_6_RECORD = 97,
    DS_COUNTER_8_RECORD = 98,
    DS_COUNTER_11_RECORD = 99,
    DS_COUNTER_12_RECORD = 100,
    DS_COUNTER_9_RECORD = 101,
    DS_COUNTER_13_RECORD = 102,
    DS_COUNTER_14_RECORD = 103,
    DS_COUNTER_10_RECORD = 104,
    DS_COUNTER_15_RECORD = 105,
    DS_COUNTER_16_RECORD = 106,
    DS_COUNTER_17_RECORD = 107,
    DS_COUNTER_18_RECORD = 108,
    DS_COUNTER_19_RECORD = 109,
    DS_COUNTER_20_RECORD = 110,
    DS_COUNTER_21_RECORD = 111,
    DS_DEBUG_MASK = 112,
    DS_UNIT_SYSTEM = 113,
    DS_SPEED_CAL_NUMBER_A = 114,
    DS_SPEED_CAL_NUMBER_B = 115,
    DS_SPEED_CAL_NUMBER = 116,
    DS_SPEED_SOURCE = 117,
    DS_SIM_SPEED = 118,
    DS_BLOCK_119 = 119,
    DS_TANK_SHAPE_TABLE = 120,
    DS_CORE_FLAG_121 = 121,
    DS_CROP_SPRAYER_MODE = 122,
    DS_PULSE_SETTING_123 = 123,
    DS_BRIGHTNESS = 124,
    DS_ACTIVE_JOB_NUMBER = 125,
    DS_JOB_NUMBER_REQUEST = 126,
    DS_JOB_DATA = 127,
    DS_METRIC_UNITS = 128,
    DS_CIRCULATION_ON = 129,
    DS_PREVIOUS_JOB_NUMBER = 130,
    DS_TARGET_RATE = 131,
    DS_CORE_FLAG_132 = 132,
    DS_NH3_MODE = 133,
    DS_FLOW_CAL_NUMBER = 134,
    DS_NH3_DENSITY_FACTOR = 135,
    DS_APPL_RATE_NUMBER = 136,
    DS_APPL_RATE_1 = 137,
    DS_APPL_RATE_2 = 138,
    DS_APPL_RATE_3 = 139,
    DS_DENSITY_CORRECTION = 140,
    DS_COMMAND_VALUE_141 = 141,
    DS_COMMAND_VALUE_142 = 142,
    DS_TOP_INFO_LEFT = 143,
    DS_TOP_INFO_RIGHT = 144,
    DS_IDLE_PRESSURE = 145,
    DS_PHYS_SECTION_SWITCHES_CFG = 146,
    DS_KEY_BEEP = 147,
    DS_SETTINGS_PASSWORD = 148,
    DS_CLEAR_TOTALS_CODE = 149,
    DS_DAY_STYLE = 150,
    DS_SECTION_ALARM_ENABLED = 151,
    DS_TOUCH_OPERATION = 152,
    DS_ALARM_COUNT_OTHER = 153,
    DS_ALARM_COUNT_2 = 154,
    DS_ALARM_COUNT_3 = 155,
    DS_ALARM_COUNT_4 = 156,
    DS_ALARM_COUNT_5 = 157,
    DS_ALARM_COUNT_6 = 158,
    DS_ALARM_COUNT_7 = 159,
    DS_ALARM_COUNT_8 = 160,
    DS_ALARM_COUNT_9 = 161,
    DS_ALARM_COUNT_10 = 162,
    DS_ALARM_COUNT_11 = 163,
    DS_ALARM_COUNT_12 = 164,
    DS_ALARM_COUNT_13 = 165,
    DS_ALARM_COUNT_14 = 166,
    DS_ALARM_COUNT_15 = 167,
    DS_ALARM_COUNT_16 = 168,
    DS_ALARM_COUNT_17 = 169,
    DS_ALARM_COUNT_18 = 170,
    DS_ALARM_COUNT_19 = 171,
    DS_ALARM_COUNT_20 = 172,
    DS_ALARM_COUNT_21 = 173,
    DS_ALARM_COUNT_22 = 174,
    DS_ALARM_COUNT_23 = 175,
    DS_ALARM_COUNT_24 = 176,
    DS_ALARM_COUNT_25 = 177,
    DS_ALARM_COUNT_26 = 178,
    DS_ALARM_COUNT_27 = 179,
    DS_ALARM_COUNT_28 = 180,
    DS_ALARM_COUNT_29 = 181,
    DS_ALARM_COUNT_30 = 182,
    DS_ALARM_COUNT_31 = 183,
    DS_ALARM_COUNT_32 = 184,
    DS_ALARM_COUNT_33 = 185,
    DS_ALARM_COUNT_34 = 186,
    DS_ALARM_COUNT_35 = 187,
    DS_ALARM_COUNT_36 = 188,
    DS_ALARM_COUNT_37 = 189,
    DS_ALARM_COUNT_38 = 190,
    DS_ALARM_COUNT_39 = 191,
    DS_ALARM_COUNT_40 = 192,
    DS_ALARM_COUNT_41 = 193,
    DS_ALARM_COUNT_42 = 194,
    DS_ALARM_COUNT_43 = 195,
    DS_ALARM_COUNT_44 = 196,
    DS_ALARM_COUNT_45 = 197,
    DS_ALARM_COUNT_46 = 198,
    DS_ALARM_COUNT_47 = 199,
    DS_ALARM_COUNT_48 = 200,
    DS_ALARM_COUNT_49 = 201,
    DS_ALARM_COUNT_STATE = 202,
    DS_COUNTER_10_STATE = 203,
    DS_COUNTER_7_RECORD = 204,
    DS_TURF_UNITS = 205,
    DS_PART_NUMBER_FLAG = 206,
    DS_DISPLAY_RATE_SMOOTHING = 207,
    DS_ACTIVE_SECTIONS = 208,
    DS_FLOW_PRINTOUT_ENABLED = 209,
    DS_CAN_FLOW_MESSAGES_ENABLED = 210,
    DS_HW_13_SECTIONS_CFG = 211,
    DS_FILL_FLOW_CAL_NUMBER = 212,
    DS_NIGHT_MODE = 213,
    DS_NIGHT_BRIGHTNESS = 214,
    DS_NIGHT_STYLE = 215,
    DS_DAY_BRIGHTNESS = 216,
    DS_PHYS_SECTION_SWITCHES = 217,
    DS_SECTION_SWITCH_MAP_1 = 218,
    DS_SECTION_SWITCH_MAP_2 = 219,
    DS_SECTION_SWITCH_MAP_3 = 220,
    DS_SECTION_SWITCH_MAP_4 = 221,
    DS_ALARM_LOG_VALUE = 222,
    DS_HW_13_SECTIONS = 223,
    DS_DIGITAL_INPUT_BITS = 224,
    DS_TANK_SHAPE_CAL_ACTIVE = 225,
    DS_MASTER_VALVE_CAL = 226,
    DS_FILLING_ACTIVE = 227,
    DS_RUN_FLAG_228 = 228,
    DS_SPRAYING_ACTIVE = 229,
    DS_RUN_FLAG_230 = 230,
    DS_MASTER_SWITCH = 231,
    DS_FILLING_FLAG_232 = 232,
    DS_LIVE_PRESSURE_RAW = 233,
    DS_LIVE_TANK_SENSOR = 234,
    DS_LIVE_SENSOR2_RAW = 235,
    DS_REF_PRESSURE = 236,
    DS_SENSOR2_REFERENCE = 237,
    DS_TANK_CAL_PROGRESS = 238,
    DS_REG_RUNTIME_239 = 239,
    DS_REG_RUNTIME_240 = 240,
    DS_LIVE_FLOW = 241,
    DS_LIVE_TARGET_RATE = 242,
    DS_BOOST_PERCENT = 243,
    DS_FILL_PROGRESS = 244,
    DS_CALC_SPEED = 245,
    DS_CALC_PRESSURE = 246,
    DS_FLOW_CAL_RATE_VALUE = 247,
    DS_RUN_VALUE_248 = 248,
    DS_TIP_PRESET_SELECTION = 249,
    DS_LIVE_SPEED = 250,
    DS_LIVE_PRESSURE = 251,
    DS_RUN_VALUE_252 = 252,
    DS_RUN_VALUE_253 = 253,
    DS_RUN_VALUE_254 = 254,
    DS_RUN_VALUE_255 = 255,
    DS_RUN_VALUE_256 = 256,
    DS_ANALOG_INPUT_A = 257,
    DS_ANALOG_INPUT_B = 258,
    DS_MANUAL_PRESSURE_BITS = 259,
    DS_STATUS_BITS = 260,
    DS_SECTION_STATE_BLOCK = 261,
    DS_SECTION_BLOCK_262 = 262,
    DS_SECTION_BLOCK_263 = 263,
    DS_CAL_COLLECTED_VOLUME = 264,
    DS_CAL_PULSE_COUNT = 265,
    DS_PULSE_COUNT_266 = 266,
    DS_PULSE_COUNT_267 = 267,
    DS_RUN_COUNT_268 = 268,
    DS_RUN_COUNT_269 = 269,
    DS_RUN_COUNT_270 = 270,
    DS_LIVE_AMOUNT = 271,
    DS_RUN_AREA = 272,
    DS_RUN_DISTANCE = 273,
    DS_RUN_COUNT_274 = 274,
    DS_LIVE_PRESSURE_2 = 275,
    DS_RUN_VALUE_276 = 276,
    DS_RUN_VALUE_277 = 277,
    DS_TEST_VALVE_PWM = 278,
    DS_TIP_REF_FLOW = 279,
    DS_TIP_PRESSURE = 280,
    DS_SPARE_281 = 281,
    DS_JOB_AREA = 282,
    DS_JOB_DISTANCE = 283,
    DS_JOB_VOLUME = 284,
    DS_JOB_TIME = 285,
    DS_SPARE_286 = 286,
    DS_SPARE_287 = 287,
    DS_LAST_PASSWORD = 288,
    DS_PAGE_MODE = 289,
    DS_EVENT_FLAG_290 = 290,
    DS_SPEED_CAL_PULSES = 291,
    DS_RUN_VALUE_292 = 292,
    DS_TEST_PULSES_A = 293,
    DS_TEST_PULSES_B = 294,
    DS_TEST_VALUE_295 = 295,
    DS_SUPPLY_VOLTAGE = 296,
    DS_TEST_PULSES_C = 297,
    DS_CAMPAIGN_AREA = 298,
    DS_CAMPAIGN_DISTANCE = 299,
    DS_CAMPAIGN_VOLUME = 300,
    DS_CAMPAIGN_TIME = 301,
    DS_TOTAL_AREA = 302,
    DS_TOTAL_DISTANCE = 303,
    DS_TOTAL_VOLUME = 304,
    DS_TOTAL_TIME = 305,
    DS_SAVED_HOLD_BIT = 306,
    DS_RUN_FLAG_307 = 307,
    DS_RUN_FLAG_308 = 308,
    DS_LIVE_RATE = 309,
    DS_LIVE_VALUE_310 = 310,
    DS_JOB_MASS = 311,
    DS_CAMPAIGN_MASS = 312,
    DS_TOTAL_MASS = 313,
    DS_CONTENT_MASS = 314,
    DS_RATE_CHANGED_FLAG = 315,
    DS_SPARE_316 = 316,
    DS_EVENT_FLAG_317 = 317,
    DS_SPARE_318 = 318,
    DS_SCREENSHOT_ENABLED = 319,
    DS_SOFT_MASTER_SWITCH = 320,
    DS_REG_VALUE_321 = 321,
    DS_LIVE_RATE_2 = 322,
    DS_AREA_COUNTER_323 = 323,
    DS_MAX_SECTIONS = 324,
    DS_LINK_VALVE_PWM = 325,
    DS_LINK_VALVE_DIRECTION = 326,
    DS_RUN_FLAG_327 = 327,
    DS_RUN_FLAG_328 = 328,
};
