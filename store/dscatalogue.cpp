/*
 * Builds, through constexpr builder functions, the descriptor table for the 329 store items and a
 * parallel table of start-up defaults, both indexed by item id, plus the test that says whether a
 * value may stay for an item. Each builder starts from a zeroed descriptor and fills in only what
 * differs: typed items with limits, event and hook; blocks whose size comes from a fixed-size
 * function; read-only counter rows served by size, get and load callbacks keyed by a counter
 * number. Persistence is chosen per row, and the table puts it in one block: ids 0 to 223 are
 * FILE, ids 224 to 328 RAM. dsItemKeptAtStart reads the defaults row through dsItemDefaultInMode,
 * which substitutes other ranges for two items when NH3 mode is off, and compares the value
 * against that row's kind and range.
 */
#include "dscatalogue.h"

#include "dshooks.h"
#include "dsnvmem.h"

// Ignores both of its arguments and answers 0 for any input, so a caller gets the same result
// whatever id and data it passes. It is defined outside the anonymous namespace below, so it has
// external linkage and other files can name it.
uint32_t dsLoadThroughHook(uint32_t, const void*)
{
    return 0;
}

namespace {

// Per-row storage choice. FILE rows get notPersistent 0 and the non-volatile backend number; RAM
// rows get notPersistent 1 and backend 0 (see item). The enum is unscoped inside the anonymous
// namespace, so the table writes FILE and RAM by bare name, and neither name is visible outside
// this translation unit.
enum Storage : uint32_t { FILE = 0, RAM = 1 };

// Refresh period shared by every counter row and by the three rows wrapped in versionItem.
// datastoreRefreshItems(group) takes the items whose period equals group, so one call with this
// number reaches all of these rows and no others, while group 0 takes every item. Changing the
// constant moves all of them to the new group together, and a caller still passing the old number
// would then match no row at all.
constexpr uint32_t counterRefreshMs = 10000;

// Builds one typed row. Limits are carried as float for every type, so integer limits must stay
// exactly representable. Every limit in the table is below 2^24 (the largest, 4900000, is exact),
// whereas a limit above 16777216 could round to a neighbouring integer. Event and hook are
// optional. Because the hook comes after the event in the parameter list, the hooked rows below
// pass 0 explicitly for the event.
constexpr DsItemDescriptor item(uint32_t id, uint32_t type, float minimum, float maximum, Storage storage,
                                uint32_t event = 0, DsHookFunc hook = nullptr)
{
    // Value-initialized, so every field this builder does not assign (size function, read-only
    // flag, refresh period, callbacks, callback argument, hook mode) starts at zero or null. The
    // other builders start from this result and change only what they need.
    DsItemDescriptor d{};
    d.id = id;
    // The type picks which typed setter and getter accept the row. A typed setter of another type
    // answers DS_ERR_TYPE (7) and a typed getter answers 0, so row 117 (UINT8), for example, must
    // be written with datastoreSetUint8.
    d.type = type;
    // Worked limits: row 32 has 1 and 99, so datastoreSetUint16(32, 0) answers DS_ERR_BELOW_MIN
    // (5) and datastoreSetUint16(32, 100) answers DS_ERR_ABOVE_MAX (4); neither value is stored,
    // and 1 through 99 go in.
    d.minimum = minimum;
    d.maximum = maximum;
    // Only persistent items are marked for the write-behind, so a RAM row's value is never written
    // out. Since rows 0..223 are FILE and rows 224..328 are RAM, every id that can be marked dirty
    // lies in the low block, and the dirty range the store side widens stays inside 0..223.
    d.notPersistent = storage == RAM ? 1 : 0;
    // Both fields are set from the same storage test, so for every row built through item() a FILE
    // row always names the backend and a RAM row always has backend 0.
    d.backend = storage == RAM ? 0u : uint32_t{DS_NV_STORE_BACKEND};
    d.changeHook = hook;
    d.changeEvent = event;
    return d;
}

// Builds a row whose size comes from a function rather than from its type: type DS_TYPE_BLOCK,
// limits 0 and 0, and no hook, since none can be passed. The size function must answer a non-zero
// size no larger than DS_MAX_ITEM_SIZE (512). The store copies values through stack buffers of
// that size, and datastoreInit answers 1 for an item of size 0.
constexpr DsItemDescriptor block(uint32_t id, DsSizeFunc size, Storage storage, uint32_t event = 0)
{
    // Goes through item() with the storage as given, so blocks follow the same persistence split
    // as typed rows. Rows 261..263 are the only RAM blocks; every other block is FILE.
    DsItemDescriptor d = item(id, DS_TYPE_BLOCK, 0.0f, 0.0f, storage, event);
    d.sizeFunc = size;
    return d;
}

// Builds a read-only counter row: type DS_TYPE_RECORD, persistent, with size, refresh and load
// callbacks and the counter's number as the callback argument. The typed setters answer
// DS_ERR_READ_ONLY (3) for these rows. Their values reach the store from the counter module
// through the descriptor callbacks, on the shared period and in datastoreRefreshAllNow before the
// last write.
constexpr DsItemDescriptor counterItem(uint32_t id, uint32_t counter, DsSizeFunc size, DsReadFunc refresh,
                                       DsLoadFunc load)
{
    // Storage is fixed to FILE, so every counter row is persistent although the setters cannot
    // write it. No limits are given, so both stay 0.
    DsItemDescriptor d = item(id, DS_TYPE_RECORD, 0.0f, 0.0f, FILE);
    d.sizeFunc = size;
    // Only counter rows set readOnly. Every row built by item() or block() keeps 0 from the zeroed
    // descriptor and can be written through its typed setter.
    d.readOnly = 1;
    // Puts each counter row in the counterRefreshMs group. A datastoreRefreshItems call with that
    // number therefore reaches all 36 counter rows (15 state rows and 21 record rows) together
    // with rows 1..3.
    d.refreshPeriod = counterRefreshMs;
    // The get function passed by counterState or counterRecord is stored here as the refresh
    // callback. Refreshing a row pulls the value from its source, the module that keeps the
    // counter.
    d.refreshFunc = refresh;
    d.loadFunc = load;
    // The callbacks receive the counter number, not the row id, and the two do not follow each
    // other: row 84 serves counter 5, row 101 counter 9 and row 104 counter 10. One counter can
    // also have both a state row and a record row, for example counter 14 in rows 78 and 103.
    d.callbackArg = counter;
    // hookMode is 1 only on counter rows; rows from item() and block() keep 0.
    d.hookMode = 1;
    return d;
}

// State row for one counter, with the counter-state size, get and load functions. State rows exist
// for counters 5..10 and 14..22, at rows 78..91 and 203.
constexpr DsItemDescriptor counterState(uint32_t id, uint32_t counter)
{
    // The three function names are all the variant supplies; everything else about the row comes
    // from counterItem.
    return counterItem(id, counter, dsCounterStateSize, dsCounterStateGet, dsCounterStateLoad);
}

// Record row for one counter, with the counter-record functions. Records exist for counters 1..21,
// at rows 92..111 and 204. Counters 1..4 and 11..13 therefore have a record but no state row, and
// counter 22 has a state row but no record.
constexpr DsItemDescriptor counterRecord(uint32_t id, uint32_t counter)
{
    return counterItem(id, counter, dsCounterRecordSize, dsCounterRecordGet, dsCounterRecordLoad);
}

// The layout items share the counters' refresh group, without callbacks of their own.
constexpr DsItemDescriptor versionItem(DsItemDescriptor d)
{
    // Takes the descriptor by value and returns the changed copy, so it wraps the result of item()
    // or block(). It is applied to rows 1, 2 and 3 only. They join the counters' refresh group
    // while refreshFunc stays null, as item() left it.
    d.refreshPeriod = counterRefreshMs;
    return d;
}

// Fixed-size functions for the block rows. Each ignores its argument and always answers one
// constant. Rows 261..263 use 14, row 76 uses 30, row 1 uses 49, rows 218..221 use 52, rows 77 and
// 119 use 198, row 127 uses 264 and row 120 uses 402.
constexpr uint32_t size14(uint32_t)
{
    return 14;
}
constexpr uint32_t size30(uint32_t)
{
    return 30;
}
// Every constant here lies between 1 and DS_MAX_ITEM_SIZE. A new size function must keep to that
// range, or the store's stack copies or its init check would fail.
constexpr uint32_t size49(uint32_t)
{
    return 49;
}
constexpr uint32_t size52(uint32_t)
{
    return 52;
}
constexpr uint32_t size198(uint32_t)
{
    return 198;
}
constexpr uint32_t size264(uint32_t)
{
    return 264;
}
// Row 120's size, the largest item in the catalogue, which leaves 110 bytes of margin under
// DS_MAX_ITEM_SIZE; a larger block must be checked against that constant.
constexpr uint32_t size402(uint32_t)
{
    return 402;
}

}  // namespace

// One descriptor per id, in id order: each builder's first argument must equal the row's index,
// and datastoreInit answers 13 for a table out of order. Events appear only as literals. Rows 224,
// 257 and 258 share 285, so the same event is posted when any of the three changes. Rows 114..117,
// 123 and 274 share DS_HOOK_SPEED_SOURCE_CHANGED, and rows 266 and 267 share
// DS_HOOK_PULSE_RATIO_CHANGED. The trailing names are comments only.
const DsItemDescriptor dsCatalogue[DS_ITEM_COUNT] = {
    item(0, DS_TYPE_UINT32, 0.0f, 0.0f, FILE),                                        // DS_NVMEM_INIT_MARKER
    versionItem(block(1, size49, FILE)),                                              // DS_APPLICATION_PATH
    versionItem(item(2, DS_TYPE_UINT16, 0.0f, 0.0f, FILE)),                           // DS_STORE_VERSION
    versionItem(item(3, DS_TYPE_UINT16, 0.0f, 0.0f, FILE)),                           // DS_STORE_REVISION
    item(4, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                        // DS_LANGUAGE_ID
    item(5, DS_TYPE_UINT32, 0.0f, 0.0f, FILE, 282 /* EV_ITEM5_CHANGED */),            // DS_LINK_VALUE_A
    item(6, DS_TYPE_UINT32, 0.0f, 0.0f, FILE),                                        // DS_LINK_VALUE_B
    item(7, DS_TYPE_UINT32, 0.0f, 0.0f, FILE),                                        // DS_LINK_VALUE_C
    item(8, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                          // DS_LINK_FLAG
    item(9, DS_TYPE_UINT32, 0.0f, 0.0f, FILE),                                        // DS_LINK_TIME_S
    item(10, DS_TYPE_UINT32, 0.0f, 0.0f, FILE),                                       // DS_LINK_VALUE_D
    item(11, DS_TYPE_UINT16, 0.0f, 0.0f, FILE, 268 /* EV_DEBUG_LEVEL_CHANGED */),     // DS_DEBUG_LEVEL
    item(12, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_DENSITY_TYPE
    item(13, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_CORE_FLAG_13
    item(14, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_FLOW_SENSOR_PRESENT
    item(15, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_FILL_FLOW_SENSOR_PRESENT
    item(16, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_PRESSURE_SENSOR_PRESENT
    item(17, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_TANK_SENSOR_PRESENT
    item(18, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_CORE_FLAG_18
    item(19, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_REG_VALVE_TYPE
    item(20, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_SECTION_VALVE_TYPE
    item(21, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_VALVE_OPTION_21
    item(22, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_AUTO_FILLING_ENABLED
    item(23, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_REGULATION_MODE
    item(24, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_AUTOMATIC_REGULATION
    item(25, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_SECTION_VALVE_BEHAVIOR
    item(26, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                         // DS_ALARMS_IN_MANUAL_MODE
    item(27, DS_TYPE_UINT16, 0.0f, 3.0f, FILE),                                       // DS_CIRCULATION_MODE
    item(28, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                       // DS_CORE_MODE_28
    item(29, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                       // DS_CORE_MODE_29
    item(30, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                       // DS_FLOW_CAL_STATE
    item(31, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                       // DS_FLOW_CAL_METER
    item(32, DS_TYPE_UINT16, 1.0f, 99.0f, FILE, 151 /* EV_BOOM_SECTIONS_CHANGED */),  // DS_NUMBER_OF_SECTIONS
    item(33, DS_TYPE_UINT16, 0.0f, 20.0f, FILE),                                      // DS_SPRAY_STOP_DELAY_S
    item(34, DS_TYPE_UINT16, 0.0f, 65000.0f, FILE),                                   // DS_TANK_MAX_CONTENT
    item(35, DS_TYPE_UINT16, 0.0f, 1000.0f, FILE),                                    // DS_TANK_MIN_CONTENT
    item(36, DS_TYPE_UINT16, 0.0f, 500.0f, FILE),                                     // DS_AUTO_FILL_OFFSET
    item(37, DS_TYPE_UINT16, 0.0f, 200.0f, FILE),                                     // DS_MIN_REG_PRESSURE
    item(38, DS_TYPE_UINT16, 0.0f, 5000.0f, FILE),                                    // DS_MAX_REG_PRESSURE
    item(39, DS_TYPE_UINT16, 10.0f, 600.0f, FILE),                                    // DS_REG_VALVE_TIME
    item(40, DS_TYPE_UINT16, 0.0f, 120.0f, FILE),                                     // DS_MIN_REG_VOLTAGE
    item(41, DS_TYPE_UINT16, 10.0f, 600.0f, FILE),                                    // DS_REG_DEADBAND
    item(42, DS_TYPE_UINT16, 0.0f, 200.0f, FILE),                                     // DS_REG_SETTING_42
    item(43, DS_TYPE_UINT16, 0.0f, 100.0f, FILE),                                     // DS_REG_SETTING_43
    item(44, DS_TYPE_UINT16, 0.0f, 100.0f, FILE),                                     // DS_DEFAULT_VALVE_POSITION
    item(45, DS_TYPE_UINT16, 0.0f, 999.0f, FILE),                                     // DS_REG_VALVE_CAPACITY
    item(46, DS_TYPE_UINT16, 0.0f, 99.0f, FILE),                                      // DS_REG_START_DELAY
    item(47, DS_TYPE_UINT16, 0.0f, 999.0f, FILE),                                     // DS_MIN_SPEED
    item(48, DS_TYPE_UINT16, 0.0f, 50.0f, FILE),                                      // DS_CROSS_CHECK_PERCENT
    item(49, DS_TYPE_UINT16, 0.0f, 999.0f, FILE),                                     // DS_LOW_FLOW_LIMIT
    item(50, DS_TYPE_UINT16, 0.0f, 999.0f, FILE),                                     // DS_LOW_FLOW_LIMIT_2
    item(51, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),                                    // DS_HIGH_FLOW_LIMIT
    item(52, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),                                    // DS_HIGH_FLOW_LIMIT_2
    item(53, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                       // DS_SPARE_53
    item(54, DS_TYPE_UINT16, 0.0f, 305.0f, FILE),                                     // DS_PRESSURE_SENSOR_ZERO
    item(55, DS_TYPE_UINT16, 100.0f, 5000.0f, FILE),                                  // DS_PRESSURE_SENSOR_MAX
    item(56, DS_TYPE_UINT16, 0.0f, 300.0f, FILE),                                     // DS_TANK_CAL_EMPTY
    item(57, DS_TYPE_UINT16, 1.0f, 500.0f, FILE),                                     // DS_TANK_CAL_MIN
    item(58, DS_TYPE_UINT16, 1.0f, 1023.0f, FILE),                                    // DS_TANK_CAL_MAX
    item(59, DS_TYPE_UINT16, 0.0f, 305.0f, FILE),                                     // DS_SENSOR2_ZERO
    item(60, DS_TYPE_UINT16, 100.0f, 1000.0f, FILE),                                  // DS_SENSOR2_SPAN
    item(61, DS_TYPE_UINT16, 0.0f, 65000.0f, FILE),                                   // DS_ALARM_MIN_TANK_CONTENT
    item(62, DS_TYPE_UINT16, 0.0f, 19.0f, FILE),                                      // DS_COARSE_VALVE_CAL
    item(63, DS_TYPE_UINT16, 0.0f, 9.0f, FILE),                                       // DS_FINE_VALVE_CAL
    item(64, DS_TYPE_UINT16, 0.0f, 199.0f, FILE),                                     // DS_REG_SETTING_64
    item(65, DS_TYPE_UINT16, 0.0f, 65000.0f, FILE),                                   // DS_DESIRED_CONTENT
    item(66, DS_TYPE_UINT16, 0.0f, 65000.0f, FILE),                                   // DS_ACTUAL_CONTENT
    item(67, DS_TYPE_UINT16, 0.0f, 0.0f, FILE, 327 /* EV_DENSITY_CHANGED */),         // DS_DENSITY_FACTOR
    item(68, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                       // DS_CURRENT_TIP_PRESET
    item(69, DS_TYPE_UINT16, 10.0f, 19999.0f, FILE, 203 /* EV_NOZZLE_SPACING_CHANGED */),    // DS_TIP_SPACING
    item(70, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),                                           // DS_RESTRICTOR_PLATE_FLOW
    item(71, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),                                           // DS_REG_SETTING_71
    item(72, DS_TYPE_UINT16, 1.0f, 20.0f, FILE),                                             // DS_APPL_RATE_STEP
    item(73, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                              // DS_TANK_CAL_STEPS
    item(74, DS_TYPE_UINT16, 0.0f, 0.0f, FILE, 0, dsChangeHook<DS_HOOK_NEW_FLOW_CAL_CORR>),  // DS_SPRAYER_MODE_FACTOR
    item(75, DS_TYPE_UINT16, 50.0f, 1000.0f, FILE),                                          // DS_MANUAL_REG_SPEED
    block(76, size30, FILE),                                                                 // DS_TIP_PRESET_TABLE
    block(77, size198, FILE),                                                                // DS_BOOM_SECTION_TABLE
    counterState(78, 14),                                                                    // DS_COUNTER_14_STATE
    counterState(79, 15),                                                                    // DS_COUNTER_15_STATE
    counterState(80, 16),                                                                    // DS_COUNTER_16_STATE
    counterState(81, 17),                                                                    // DS_COUNTER_17_STATE
    counterState(82, 18),                                                                    // DS_COUNTER_18_STATE
    counterState(83, 19),                                                                    // DS_COUNTER_19_STATE
    counterState(84, 5),                                                                     // DS_COUNTER_5_STATE
    counterState(85, 6),                                                                     // DS_COUNTER_6_STATE
    counterState(86, 7),                                                                     // DS_COUNTER_7_STATE
    counterState(87, 8),                                                                     // DS_COUNTER_8_STATE
    counterState(88, 9),                                                                     // DS_COUNTER_9_STATE
    counterState(89, 20),                                                                    // DS_COUNTER_20_STATE
    counterState(90, 21),                                                                    // DS_COUNTER_21_STATE
    counterState(91, 22),                                                                    // DS_COUNTER_22_STATE
    counterRecord(92, 1),                                                                    // DS_COUNTER_1_RECORD
    counterRecord(93, 2),                                                                    // DS_COUNTER_2_RECORD
    counterRecord(94, 3),                                                                    // DS_COUNTER_3_RECORD
    counterRecord(95, 4),                                                                    // DS_COUNTER_4_RECORD
    counterRecord(96, 5),                                                                    // DS_COUNTER_5_RECORD
    counterRecord(97, 6),                                                                    // DS_COUNTER_6_RECORD
    counterRecord(98, 8),                                                                    // DS_COUNTER_8_RECORD
    counterRecord(99, 11),                                                                   // DS_COUNTER_11_RECORD
    counterRecord(100, 12),                                                                  // DS_COUNTER_12_RECORD
    counterRecord(101, 9),                                                                   // DS_COUNTER_9_RECORD
    counterRecord(102, 13),                                                                  // DS_COUNTER_13_RECORD
    counterRecord(103, 14),                                                                  // DS_COUNTER_14_RECORD
    counterRecord(104, 10),                                                                  // DS_COUNTER_10_RECORD
    counterRecord(105, 15),                                                                  // DS_COUNTER_15_RECORD
    counterRecord(106, 16),                                                                  // DS_COUNTER_16_RECORD
    counterRecord(107, 17),                                                                  // DS_COUNTER_17_RECORD
    counterRecord(108, 18),                                                                  // DS_COUNTER_18_RECORD
    counterRecord(109, 19),                                                                  // DS_COUNTER_19_RECORD
    counterRecord(110, 20),                                                                  // DS_COUNTER_20_RECORD
    counterRecord(111, 21),                                                                  // DS_COUNTER_21_RECORD
    item(112, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                             // DS_DEBUG_MASK
    item(113, DS_TYPE_UINT16, 0.0f, 2.0f, FILE),                                             // DS_UNIT_SYSTEM
    item(114, DS_TYPE_UINT32, 0.0f, 65000.0f, FILE, 0,
         dsChangeHook<DS_HOOK_SPEED_SOURCE_CHANGED>),  // DS_SPEED_CAL_NUMBER_A
    item(115, DS_TYPE_UINT32, 0.0f, 65000.0f, FILE, 0,
         dsChangeHook<DS_HOOK_SPEED_SOURCE_CHANGED>),  // DS_SPEED_CAL_NUMBER_B
    item(116, DS_TYPE_UINT32, 0.0f, 65000.0f, FILE, 0,
         dsChangeHook<DS_HOOK_SPEED_SOURCE_CHANGED>),                                            // DS_SPEED_CAL_NUMBER
    item(117, DS_TYPE_UINT8, 0.0f, 0.0f, FILE, 0, dsChangeHook<DS_HOOK_SPEED_SOURCE_CHANGED>),   // DS_SPEED_SOURCE
    item(118, DS_TYPE_UINT16, 0.0f, 999.0f, FILE),                                               // DS_SIM_SPEED
    block(119, size198, FILE, 204 /* EV_ITEM119_CHANGED */),                                     // DS_BLOCK_119
    block(120, size402, FILE),                                                                   // DS_TANK_SHAPE_TABLE
    item(121, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                                   // DS_CORE_FLAG_121
    item(122, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                                   // DS_CROP_SPRAYER_MODE
    item(123, DS_TYPE_UINT32, 0.0f, 0.0f, FILE, 0, dsChangeHook<DS_HOOK_SPEED_SOURCE_CHANGED>),  // DS_PULSE_SETTING_123
    item(124, DS_TYPE_UINT8, 40.0f, 100.0f, FILE, 330 /* EV_HW_VERSION_KNOWN */),                // DS_BRIGHTNESS
    item(125, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                                 // DS_ACTIVE_JOB_NUMBER
    item(126, DS_TYPE_UINT16, 0.0f, 0.0f, FILE, 271 /* EV_JOB_NUMBER_CHANGED */),  // DS_JOB_NUMBER_REQUEST
    block(127, size264, FILE),                                                     // DS_JOB_DATA
    item(128, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                     // DS_METRIC_UNITS
    item(129, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                     // DS_CIRCULATION_ON
    item(130, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                   // DS_PREVIOUS_JOB_NUMBER
    item(131, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                   // DS_TARGET_RATE
    item(132, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                     // DS_CORE_FLAG_132
    item(133, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                     // DS_NH3_MODE
    item(134, DS_TYPE_UINT32, 10000.0f, 4900000.0f, FILE, 0, dsChangeHook<DS_HOOK_NEW_FLOW_CAL>),  // DS_FLOW_CAL_NUMBER
    item(135, DS_TYPE_UINT16, 0.0f, 0.0f, FILE, 0,
         dsChangeHook<DS_HOOK_NEW_FLOW_CAL_NH3_CORR>),  // DS_NH3_DENSITY_FACTOR
    item(136, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_APPL_RATE_NUMBER
    item(137, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_APPL_RATE_1
    item(138, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_APPL_RATE_2
    item(139, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_APPL_RATE_3
    item(140, DS_TYPE_UINT16, 800.0f, 2000.0f, FILE),   // DS_DENSITY_CORRECTION
    item(141, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_COMMAND_VALUE_141
    item(142, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_COMMAND_VALUE_142
    item(143, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_TOP_INFO_LEFT
    item(144, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_TOP_INFO_RIGHT
    item(145, DS_TYPE_UINT16, 0.0f, 5000.0f, FILE),     // DS_IDLE_PRESSURE
    item(146, DS_TYPE_UINT8, 3.0f, 255.0f, FILE),       // DS_PHYS_SECTION_SWITCHES_CFG
    item(147, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_KEY_BEEP
    item(148, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),     // DS_SETTINGS_PASSWORD
    item(149, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),     // DS_CLEAR_TOTALS_CODE
    item(150, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),     // DS_DAY_STYLE
    item(151, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_SECTION_ALARM_ENABLED
    item(152, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_TOUCH_OPERATION
    item(153, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_OTHER
    item(154, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_2
    item(155, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_3
    item(156, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_4
    item(157, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_5
    item(158, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_6
    item(159, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_7
    item(160, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_8
    item(161, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_9
    item(162, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_10
    item(163, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_11
    item(164, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_12
    item(165, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_13
    item(166, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_14
    item(167, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_15
    item(168, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_16
    item(169, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_17
    item(170, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_18
    item(171, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_19
    item(172, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_20
    item(173, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_21
    item(174, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_22
    item(175, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_23
    item(176, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_24
    item(177, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_25
    item(178, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_26
    item(179, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_27
    item(180, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_28
    item(181, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_29
    item(182, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_30
    item(183, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_31
    item(184, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_32
    item(185, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_33
    item(186, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_34
    item(187, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_35
    item(188, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_36
    item(189, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_37
    item(190, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_38
    item(191, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_39
    item(192, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_40
    item(193, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_41
    item(194, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_42
    item(195, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_43
    item(196, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_44
    item(197, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_45
    item(198, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_46
    item(199, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_47
    item(200, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_48
    item(201, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),        // DS_ALARM_COUNT_49
    item(202, DS_TYPE_UINT8, 0.0f, 0.0f, FILE),         // DS_ALARM_COUNT_STATE
    counterState(203, 10),                              // DS_COUNTER_10_STATE
    counterRecord(204, 7),                              // DS_COUNTER_7_RECORD
    item(205, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_TURF_UNITS
    item(206, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_PART_NUMBER_FLAG
    item(207, DS_TYPE_UINT16, 0.0f, 25.0f, FILE),       // DS_DISPLAY_RATE_SMOOTHING
    item(208, DS_TYPE_UINT16, 1.0f, 99.0f, FILE),       // DS_ACTIVE_SECTIONS
    item(209, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_FLOW_PRINTOUT_ENABLED
    item(210, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_CAN_FLOW_MESSAGES_ENABLED
    item(211, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),          // DS_HW_13_SECTIONS_CFG
    item(212, DS_TYPE_UINT32, 10000.0f, 4900000.0f, FILE, 0,
         dsChangeHook<DS_HOOK_FILL_FLOW_CAL_CHANGED>),                                   // DS_FILL_FLOW_CAL_NUMBER
    item(213, DS_TYPE_BOOL, 0.0f, 1.0f, FILE),                                           // DS_NIGHT_MODE
    item(214, DS_TYPE_UINT8, 40.0f, 100.0f, FILE),                                       // DS_NIGHT_BRIGHTNESS
    item(215, DS_TYPE_UINT16, 0.0f, 9999.0f, FILE),                                      // DS_NIGHT_STYLE
    item(216, DS_TYPE_UINT8, 40.0f, 100.0f, FILE),                                       // DS_DAY_BRIGHTNESS
    item(217, DS_TYPE_UINT8, 3.0f, 255.0f, FILE),                                        // DS_PHYS_SECTION_SWITCHES
    block(218, size52, FILE),                                                            // DS_SECTION_SWITCH_MAP_1
    block(219, size52, FILE),                                                            // DS_SECTION_SWITCH_MAP_2
    block(220, size52, FILE),                                                            // DS_SECTION_SWITCH_MAP_3
    block(221, size52, FILE),                                                            // DS_SECTION_SWITCH_MAP_4
    item(222, DS_TYPE_UINT16, 0.0f, 0.0f, FILE),                                         // DS_ALARM_LOG_VALUE
    item(223, DS_TYPE_BOOL, 0.0f, 0.0f, FILE),                                           // DS_HW_13_SECTIONS
    item(224, DS_TYPE_UINT16, 0.0f, 0.0f, RAM, 285 /* EV_ITEMS_224_257_258_CHANGED */),  // DS_DIGITAL_INPUT_BITS
    item(225, DS_TYPE_BOOL, 0.0f, 0.0f, RAM, 80 /* EV_PARAM_CHANGED_80 */),              // DS_TANK_SHAPE_CAL_ACTIVE
    item(226, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                            // DS_MASTER_VALVE_CAL
    item(227, DS_TYPE_BOOL, 0.0f, 0.0f, RAM, 82 /* EV_KEY_BEEP_CHECK */),                // DS_FILLING_ACTIVE
    item(228, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                            // DS_RUN_FLAG_228
    item(229, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                            // DS_SPRAYING_ACTIVE
    item(230, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                            // DS_RUN_FLAG_230
    item(231, DS_TYPE_BOOL, 0.0f, 0.0f, RAM, 264 /* EV_MASTER_STATE_CHANGED */),         // DS_MASTER_SWITCH
    item(232, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                            // DS_FILLING_FLAG_232
    item(233, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_LIVE_PRESSURE_RAW
    item(234, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_LIVE_TANK_SENSOR
    item(235, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_LIVE_SENSOR2_RAW
    item(236, DS_TYPE_UINT16, 10.0f, 500.0f, RAM),                                       // DS_REF_PRESSURE
    item(237, DS_TYPE_UINT16, 50.0f, 500.0f, RAM),                                       // DS_SENSOR2_REFERENCE
    item(238, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_TANK_CAL_PROGRESS
    item(239, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_REG_RUNTIME_239
    item(240, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_REG_RUNTIME_240
    item(241, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_LIVE_FLOW
    item(242, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_LIVE_TARGET_RATE
    item(243, DS_TYPE_UINT16, 10.0f, 190.0f, RAM),                                       // DS_BOOST_PERCENT
    item(244, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_FILL_PROGRESS
    item(245, DS_TYPE_UINT16, 0.0f, 9999.0f, RAM),                                       // DS_CALC_SPEED
    item(246, DS_TYPE_UINT16, 0.0f, 9999.0f, RAM),                                       // DS_CALC_PRESSURE
    item(247, DS_TYPE_UINT16, 0.0f, 9999.0f, RAM),                                       // DS_FLOW_CAL_RATE_VALUE
    item(248, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_RUN_VALUE_248
    item(249, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_TIP_PRESET_SELECTION
    item(250, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_LIVE_SPEED
    item(251, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_LIVE_PRESSURE
    item(252, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_RUN_VALUE_252
    item(253, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                          // DS_RUN_VALUE_253
    item(254, DS_TYPE_UINT16, 0.0f, 65000.0f, RAM),                                      // DS_RUN_VALUE_254
    item(255, DS_TYPE_UINT16, 0.0f, 65000.0f, RAM),                                      // DS_RUN_VALUE_255
    item(256, DS_TYPE_UINT16, 1.0f, 200.0f, RAM),                                        // DS_RUN_VALUE_256
    item(257, DS_TYPE_UINT16, 0.0f, 0.0f, RAM, 285 /* EV_ITEMS_224_257_258_CHANGED */),  // DS_ANALOG_INPUT_A
    item(258, DS_TYPE_UINT16, 0.0f, 0.0f, RAM, 285 /* EV_ITEMS_224_257_258_CHANGED */),  // DS_ANALOG_INPUT_B
    item(259, DS_TYPE_UINT16, 0.0f, 0.0f, RAM, 84 /* EV_MANUAL_REG_CHANGED */),          // DS_MANUAL_PRESSURE_BITS
    item(260, DS_TYPE_UINT16, 0.0f, 0.0f, RAM, 85 /* EV_INPUTS_CHANGED */),              // DS_STATUS_BITS
    block(261, size14, RAM, 86 /* EV_SECTION_STATES_CHANGED */),                         // DS_SECTION_STATE_BLOCK
    block(262, size14, RAM, 332 /* EV_ITEM262_CHANGED */),                               // DS_SECTION_BLOCK_262
    block(263, size14, RAM),                                                             // DS_SECTION_BLOCK_263
    item(264, DS_TYPE_UINT32, 0.0f, 999999.0f, RAM, 111 /* EV_ITEM264_CHANGED */),       // DS_CAL_COLLECTED_VOLUME
    item(265, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                          // DS_CAL_PULSE_COUNT
    item(266, DS_TYPE_UINT32, 0.0f, 0.0f, RAM, 0, dsChangeHook<DS_HOOK_PULSE_RATIO_CHANGED>),   // DS_PULSE_COUNT_266
    item(267, DS_TYPE_UINT32, 0.0f, 0.0f, RAM, 0, dsChangeHook<DS_HOOK_PULSE_RATIO_CHANGED>),   // DS_PULSE_COUNT_267
    item(268, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_RUN_COUNT_268
    item(269, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_RUN_COUNT_269
    item(270, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_RUN_COUNT_270
    item(271, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_LIVE_AMOUNT
    item(272, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_RUN_AREA
    item(273, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_RUN_DISTANCE
    item(274, DS_TYPE_UINT32, 0.0f, 0.0f, RAM, 0, dsChangeHook<DS_HOOK_SPEED_SOURCE_CHANGED>),  // DS_RUN_COUNT_274
    item(275, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_LIVE_PRESSURE_2
    item(276, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_RUN_VALUE_276
    item(277, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_RUN_VALUE_277
    item(278, DS_TYPE_UINT16, 0.0f, 0.0f, RAM, 239 /* EV_LIQ_VALVE_PWM_CHANGED */),             // DS_TEST_VALVE_PWM
    item(279, DS_TYPE_UINT32, 0.0f, 99999.0f, RAM),                                             // DS_TIP_REF_FLOW
    item(280, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_TIP_PRESSURE
    item(281, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_SPARE_281
    item(282, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_JOB_AREA
    item(283, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_JOB_DISTANCE
    item(284, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_JOB_VOLUME
    item(285, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_JOB_TIME
    item(286, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_SPARE_286
    item(287, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_SPARE_287
    item(288, DS_TYPE_UINT16, 0.0f, 9999.0f, RAM),                                              // DS_LAST_PASSWORD
    item(289, DS_TYPE_UINT16, 0.0f, 0.0f, RAM, 262 /* EV_DIAG_MODE_CHANGED */),                 // DS_PAGE_MODE
    item(290, DS_TYPE_BOOL, 0.0f, 1.0f, RAM, 263 /* EV_ITEM290_CHANGED */),                     // DS_EVENT_FLAG_290
    item(291, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_SPEED_CAL_PULSES
    item(292, DS_TYPE_UINT16, 0.0f, 20000.0f, RAM),                                             // DS_RUN_VALUE_292
    item(293, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_TEST_PULSES_A
    item(294, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_TEST_PULSES_B
    item(295, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_TEST_VALUE_295
    item(296, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_SUPPLY_VOLTAGE
    item(297, DS_TYPE_SINT32, 0.0f, 0.0f, RAM),                                                 // DS_TEST_PULSES_C
    item(298, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_CAMPAIGN_AREA
    item(299, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_CAMPAIGN_DISTANCE
    item(300, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_CAMPAIGN_VOLUME
    item(301, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_CAMPAIGN_TIME
    item(302, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_TOTAL_AREA
    item(303, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_TOTAL_DISTANCE
    item(304, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_TOTAL_VOLUME
    item(305, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_TOTAL_TIME
    item(306, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                                   // DS_SAVED_HOLD_BIT
    item(307, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                                   // DS_RUN_FLAG_307
    item(308, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                                   // DS_RUN_FLAG_308
    item(309, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_LIVE_RATE
    item(310, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_LIVE_VALUE_310
    item(311, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_JOB_MASS
    item(312, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_CAMPAIGN_MASS
    item(313, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_TOTAL_MASS
    item(314, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_CONTENT_MASS
    item(315, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                                   // DS_RATE_CHANGED_FLAG
    item(316, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_SPARE_316
    item(317, DS_TYPE_BOOL, 0.0f, 0.0f, RAM, 205 /* EV_WIDTH_CHECK_CHANGED */),                 // DS_EVENT_FLAG_317
    item(318, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_SPARE_318
    item(319, DS_TYPE_BOOL, 0.0f, 0.0f, RAM, 333 /* EV_SCREENSHOT_ENABLE_CHANGED */),           // DS_SCREENSHOT_ENABLED
    item(320, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),                                                   // DS_SOFT_MASTER_SWITCH
    item(321, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_REG_VALUE_321
    item(322, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_LIVE_RATE_2
    item(323, DS_TYPE_UINT32, 0.0f, 0.0f, RAM),                                                 // DS_AREA_COUNTER_323
    item(324, DS_TYPE_UINT16, 1.0f, 13.0f, RAM),                                                // DS_MAX_SECTIONS
    item(325, DS_TYPE_UINT16, 0.0f, 0.0f, RAM),                                                 // DS_LINK_VALVE_PWM
    item(326, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),  // DS_LINK_VALVE_DIRECTION
    item(327, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),  // DS_RUN_FLAG_327
    item(328, DS_TYPE_BOOL, 0.0f, 0.0f, RAM),  // DS_RUN_FLAG_328
};

// One row per id, in the same order as dsCatalogue, holding a kind, a value and a valid range;
// this file reads only the kind and the range. The range is separate from the catalogue limits and
// can differ. Row 124 accepts 25..100 here while its setter refuses values below 40; row 114's
// setter takes up to 65000 but this row keeps only values up to 40000; row 217 narrows 3..255 to
// 5..13. A value that was stored can therefore fail dsItemKeptAtStart.
const DsItemDefault dsItemDefaults[DS_ITEM_COUNT] = {
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 0
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 1
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 2
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 3
    {DS_DEFAULT_VALIDATED, 9, 0, 65535},             // 4
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 5
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 6
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 7
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 8
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 9
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 10
    {DS_DEFAULT_VALIDATED, 2, 0, 3},                 // 11
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 12
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 13
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 14
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 15
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 16
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 17
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 18
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 19
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 20
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 21
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 22
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 23
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 24
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 25
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 26
    {DS_DEFAULT_VALIDATED, 0, 0, 3},                 // 27
    {DS_DEFAULT_VALIDATED, 0, 0, 2},                 // 28
    {DS_DEFAULT_VALIDATED, 2, 0, 4},                 // 29
    {DS_DEFAULT_VALIDATED, 1, 0, 3},                 // 30
    {DS_DEFAULT_VALIDATED, 0, 0, 2},                 // 31
    {DS_DEFAULT_VALIDATED, 9, 1, 99},                // 32
    {DS_DEFAULT_VALIDATED, 0, 0, 20},                // 33
    {DS_DEFAULT_VALIDATED, 5000, 0, 65000},          // 34
    {DS_DEFAULT_VALIDATED, 0, 0, 1000},              // 35
    {DS_DEFAULT_VALIDATED, 0, 0, 500},               // 36
    {DS_DEFAULT_VALIDATED, 60, 0, 200},              // 37
    {DS_DEFAULT_VALIDATED, 2500, 0, 5000},           // 38
    {DS_DEFAULT_VALIDATED, 60, 10, 600},             // 39
    {DS_DEFAULT_VALIDATED, 35, 0, 120},              // 40
    {DS_DEFAULT_VALIDATED, 15, 10, 600},             // 41
    {DS_DEFAULT_VALIDATED, 0, 0, 200},               // 42
    {DS_DEFAULT_VALIDATED, 0, 0, 100},               // 43
    {DS_DEFAULT_VALIDATED, 0, 0, 100},               // 44
    {DS_DEFAULT_VALIDATED, 121, 0, 999},             // 45
    {DS_DEFAULT_VALIDATED, 3, 0, 99},                // 46
    {DS_DEFAULT_VALIDATED, 0, 0, 999},               // 47
    {DS_DEFAULT_VALIDATED, 10, 0, 50},               // 48
    {DS_DEFAULT_VALIDATED, 100, 0, 999},             // 49
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 50
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 51
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 52
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 53
    {DS_DEFAULT_VALIDATED, 0, 0, 305},               // 54
    {DS_DEFAULT_VALIDATED, 2500, 100, 5000},         // 55
    {DS_DEFAULT_VALIDATED, 0, 0, 300},               // 56
    {DS_DEFAULT_VALIDATED, 40, 1, 500},              // 57
    {DS_DEFAULT_VALIDATED, 1023, 1, 1023},           // 58
    {DS_DEFAULT_VALIDATED, 205, 0, 305},             // 59
    {DS_DEFAULT_VALIDATED, 250, 100, 1000},          // 60
    {DS_DEFAULT_VALIDATED, 0, 0, 65000},             // 61
    {DS_DEFAULT_VALIDATED, 14, 0, 19},               // 62
    {DS_DEFAULT_VALIDATED, 6, 0, 9},                 // 63
    {DS_DEFAULT_VALIDATED, 199, 0, 199},             // 64
    {DS_DEFAULT_VALIDATED, 0, 0, 65000},             // 65
    {DS_DEFAULT_VALIDATED, 0, 0, 65000},             // 66
    {DS_DEFAULT_VALIDATED, 500, 300, 1100},          // 67
    {DS_DEFAULT_VALIDATED, 0, 0, 4},                 // 68
    {DS_DEFAULT_VALIDATED, 500, 10, 19999},          // 69
    {DS_DEFAULT_VALIDATED, 600, 0, 9999},            // 70
    {DS_DEFAULT_VALIDATED, 258, 0, 9999},            // 71
    {DS_DEFAULT_VALIDATED, 5, 1, 20},                // 72
    {DS_DEFAULT_VALIDATED, 200, 1, 65535},           // 73
    {DS_DEFAULT_VALIDATED, 20000, 1000, 35000},      // 74
    {DS_DEFAULT_VALIDATED, 1000, 50, 1000},          // 75
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 76
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 77
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 78
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 79
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 80
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 81
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 82
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 83
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 84
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 85
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 86
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 87
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 88
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 89
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 90
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 91
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 92
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 93
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 94
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 95
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 96
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 97
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 98
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 99
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 100
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 101
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 102
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 103
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 104
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 105
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 106
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 107
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 108
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 109
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 110
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 111
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 112
    {DS_DEFAULT_VALIDATED, 0, 0, 2},                 // 113
    {DS_DEFAULT_VALIDATED, 0, 0, 40000},             // 114
    {DS_DEFAULT_VALIDATED, 0, 0, 40000},             // 115
    {DS_DEFAULT_VALIDATED, 0, 0, 40000},             // 116
    {DS_DEFAULT_VALIDATED, 2, 0, 4},                 // 117
    {DS_DEFAULT_VALIDATED, 0, 0, 999},               // 118
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 119
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 120
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 121
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 122
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 123
    {DS_DEFAULT_VALIDATED, 80, 25, 100},             // 124
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 125
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 126
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 127
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 128
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 129
    {DS_DEFAULT_VALIDATED, 0, 0, 9},                 // 130
    {DS_DEFAULT_VALIDATED, 2580, 0, 65535},          // 131
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 132
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 133
    {DS_DEFAULT_VALIDATED, 650000, 10000, 4900000},  // 134
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 135
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 136
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 137
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 138
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 139
    {DS_DEFAULT_VALIDATED, 1000, 800, 2000},         // 140
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 141
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 142
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 143
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 144
    {DS_DEFAULT_VALIDATED, 0, 0, 5000},              // 145
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 146
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 147
    {DS_DEFAULT_VALIDATED, 6048, 1000, 9999},        // 148
    {DS_DEFAULT_PLAIN, 2753, 0, 0},                  // 149
    {DS_DEFAULT_VALIDATED, 0, 0, 5},                 // 150
    {DS_DEFAULT_PLAIN, 1, 0, 0},                     // 151
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 152
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 153
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 154
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 155
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 156
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 157
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 158
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 159
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 160
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 161
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 162
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 163
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 164
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 165
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 166
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 167
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 168
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 169
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 170
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 171
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 172
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 173
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 174
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 175
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 176
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 177
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 178
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 179
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 180
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 181
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 182
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 183
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 184
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 185
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 186
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 187
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 188
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 189
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 190
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 191
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 192
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 193
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 194
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 195
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 196
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 197
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 198
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 199
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 200
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 201
    {DS_DEFAULT_VALIDATED, 0, 0, 255},               // 202
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 203
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 204
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 205
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 206
    {DS_DEFAULT_VALIDATED, 5, 0, 25},                // 207
    {DS_DEFAULT_VALIDATED, 9, 1, 99},                // 208
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 209
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 210
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 211
    {DS_DEFAULT_VALIDATED, 650000, 10000, 4900000},  // 212
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 213
    {DS_DEFAULT_VALIDATED, 40, 25, 100},             // 214
    {DS_DEFAULT_VALIDATED, 1, 0, 5},                 // 215
    {DS_DEFAULT_VALIDATED, 80, 25, 100},             // 216
    {DS_DEFAULT_VALIDATED, 9, 5, 13},                // 217
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 218
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 219
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 220
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 221
    {DS_DEFAULT_VALIDATED, 0, 0, 65535},             // 222
    {DS_DEFAULT_PLAIN, 0, 0, 0},                     // 223
    {DS_DEFAULT_AT_START, 255, 0, 0},                // 224
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 225
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 226
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 227
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 228
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 229
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 230
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 231
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 232
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 233
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 234
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 235
    {DS_DEFAULT_AT_START, 50, 0, 0},                 // 236
    {DS_DEFAULT_AT_START, 200, 0, 0},                // 237
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 238
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 239
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 240
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 241
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 242
    {DS_DEFAULT_VALIDATED, 100, 10, 190},            // 243
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 244
    {DS_DEFAULT_AT_START, 60, 0, 0},                 // 245
    {DS_DEFAULT_AT_START, 20, 0, 0},                 // 246
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 247
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 248
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 249
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 250
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 251
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 252
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 253
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 254
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 255
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 256
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 257
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 258
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 259
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 260
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 261
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 262
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 263
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 264
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 265
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 266
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 267
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 268
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 269
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 270
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 271
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 272
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 273
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 274
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 275
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 276
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 277
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 278
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 279
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 280
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 281
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 282
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 283
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 284
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 285
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 286
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 287
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 288
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 289
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 290
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 291
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 292
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 293
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 294
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 295
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 296
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 297
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 298
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 299
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 300
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 301
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 302
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 303
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 304
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 305
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 306
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 307
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 308
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 309
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 310
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 311
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 312
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 313
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 314
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 315
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 316
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 317
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 318
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 319
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 320
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 321
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 322
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 323
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 324
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 325
    {DS_DEFAULT_NONE, 0, 0, 0},                      // 326
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 327
    {DS_DEFAULT_AT_START, 0, 0, 0},                  // 328
};

// Answers the defaults row for id, returned by value. When nh3Mode is false, two items get other
// ranges; when it is true, every row comes from the table unchanged. An id at or above
// DS_ITEM_COUNT gives kind DS_DEFAULT_NONE with zero fields instead of reading past the table.
DsItemDefault dsItemDefaultInMode(uint32_t id, bool nh3Mode)
{
    // The table's row for this item, labelled at 67, validates 300..1100, and outside NH3 mode
    // that becomes 800..2000. Worked: a stored 1500 passes only with nh3Mode false, a stored 500
    // only with nh3Mode true, and 1000 passes in both modes.
    if (!nh3Mode && id == DS_DENSITY_FACTOR)
        return {DS_DEFAULT_VALIDATED, 1000, 800, 2000};
    // Outside NH3 mode the range becomes 1..200 in place of the table's 1000..35000. The two
    // ranges do not overlap, so every value valid in one mode fails in the other: 150 passes only
    // with nh3Mode false, 20000 only with it true.
    if (!nh3Mode && id == DS_SPRAYER_MODE_FACTOR)
        return {DS_DEFAULT_VALIDATED, 100, 1, 200};
    // The bound check keeps the lookup inside the table's 329 rows. The fallback is built in
    // place, so its NONE kind makes dsItemKeptAtStart answer true for such ids.
    return id < DS_ITEM_COUNT ? dsItemDefaults[id] : DsItemDefault{DS_DEFAULT_NONE, 0, 0, 0};
}

// Answers whether value may stay for item id in the given mode. It answers false only in two
// cases: a PLAIN yes/no row holding anything but 0 or 1, and a VALIDATED row whose value lies
// outside [validMin, validMax]. NONE and AT_START rows, PLAIN rows of other types and ids past the
// table always answer true. value is int64_t, so UINT32 values up to 4294967295 and negative
// SINT32 values compare without wrapping.
bool dsItemKeptAtStart(uint32_t id, int64_t value, bool nh3Mode)
{
    // Goes through dsItemDefaultInMode, so the NH3 substitutes and the out-of-table fallback apply
    // here too. An id past the table gives kind NONE, so the PLAIN test below fails before
    // dsCatalogue[id] is read. The order of the two && operands is what keeps that read in bounds.
    const DsItemDefault item = dsItemDefaultInMode(id, nh3Mode);
    // The validation writes the default over a yes/no item that holds neither 0 nor 1.
    if (item.kind == DS_DEFAULT_PLAIN && dsCatalogue[id].type == DS_TYPE_BOOL)
        return value == 0 || value == 1;
    // Reached by NONE and AT_START rows, by out-of-table ids and by PLAIN rows that are not yes/no
    // items. Row 149 is the only such PLAIN row, a UINT16 item, and it keeps any value because
    // none of these rows has a range to test.
    if (item.kind != DS_DEFAULT_VALIDATED)
        return true;
    // Inclusive at both ends. Worked: row 32 (1..99) keeps 1 and 99 but not 0 or 100; row 134
    // (10000..4900000) keeps 650000; row 114 rejects 50000 although its catalogue maximum of 65000
    // lets the setter store that value.
    return value >= item.validMin && value <= item.validMax;
}
