#include "processdiag.h"

#include "dsvalue.h"
#include "eventids.h"
#include "io_if.h"
#include "processcycle.h"
#include "processstate.h"
#include "pulsinput.h"
#include "regulmath.h"

namespace {

enum : uint32_t { DIR_STOP = 0, DIR_INCREASE = 1, DIR_DECREASE = 2, TEST_SECTIONS = 9, SECTION_MODE_ALL = 3 };

uint8_t gDirection = DIR_STOP;

struct TestCounter {
    uint32_t trip;
    uint32_t item;
};

// The test counts are trips on the inputs' pulse totals: trip 13 follows
// counter 10 (the implement wheel, input 5), 12 counter 9 (the tractor wheel,
// input 4), 11 counter 8 (input 3), 1 the flow meter and 3 the fill-flow meter.
// Clearing empties the trips alone: the counters under them go on, since the
// speed, volume and calibration steps work on those.
constexpr TestCounter kTestCounters[] = {
    {13, DS_TEST_PULSES_A}, {12, DS_TEST_PULSES_B}, {11, DS_TEST_VALUE_295},
    {1, DS_SUPPLY_VOLTAGE}, {3, DS_TEST_PULSES_C},
};

void applyTestOutput()
{
    regulDriveOutputs(0, gDirection, dsValue(DS_TEST_VALVE_PWM));
}

void readSectionBlock(uint16_t* block)
{
    datastoreGetData(DS_SECTION_STATE_BLOCK, block);
}

void setTestSections(bool on)
{
    uint16_t block[SECTION_MASK_WORDS] = {};
    readSectionBlock(block);
    for (uint32_t i = 1; i <= TEST_SECTIONS; ++i)
        sectionMapSet(block, i, on);
    datastoreSetData(DS_SECTION_STATE_BLOCK, block);
}

void startValveTest(uint8_t direction)
{
    gDirection = direction;
    applyTestOutput();
}

void switchSection(uint32_t section, bool on)
{
    uint16_t block[SECTION_MASK_WORDS] = {};
    readSectionBlock(block);
    // Numbers outside the block are ignored rather than written past it.
    if (section == 0 || section > SECTION_MASK_LAST)
        return;
    sectionMapSet(block, section, on);
    processPostSectionOutputs(SECTION_MODE_ALL, block[0] | (static_cast<uint32_t>(block[1] & 0xFF) << 16));
    datastoreSetData(DS_SECTION_STATE_BLOCK, block);
}

}  // namespace

void processDiagnosticIo(uint32_t id, uint32_t value)
{
    switch (id) {
    case EV_TICK_500MS:
        for (const TestCounter& test : kTestCounters) {
            int32_t pulses = 0;
            if (pulsGetTripValueBase(test.trip, &pulses) == 0)
                dsStoreIfChanged(test.item, static_cast<uint32_t>(pulses));
        }
        break;
    case EV_DIAG_CLEAR_PULSE_COUNT:
        for (const TestCounter& test : kTestCounters)
            pulsStopCounter(test.trip);
        break;
    case EV_DIAG_OUTPUT_TEST_BEGIN:
        setTestSections(false);
        gDirection = DIR_DECREASE;
        dsStore(DS_TEST_VALVE_PWM, 0);
        applyTestOutput();
        break;
    case EV_DIAG_OUTPUT_TEST_END:
        setTestSections(true);
        gDirection = DIR_STOP;
        dsStore(DS_TEST_VALVE_PWM, 0);
        applyTestOutput();
        io_ifSetValveOutputs(IO_IF_VALVE_FILL, 0);
        io_ifSetValveOutputs(IO_IF_VALVE_MASTER, 0);
        break;
    case EV_LIQ_VALVE_PWM_CHANGED:
        applyTestOutput();
        break;
    case EV_DIAG_LIQ_VALVE_PWM:
        startValveTest(DIR_DECREASE);
        break;
    case EV_DIAG_LIQ_VALVE_PWM_SET:
        startValveTest(DIR_INCREASE);
        break;
    case EV_DIAG_FILL_VALVE:
        io_ifSetValveOutputs(IO_IF_VALVE_FILL, static_cast<uint16_t>(value));
        break;
    case EV_DIAG_MASTER_VALVE:
        io_ifSetValveOutputs(IO_IF_VALVE_MASTER, static_cast<uint16_t>(value));
        break;
    case EV_DIAG_SECTION_ON:
    case EV_DIAG_SECTION_OFF:
        switchSection(value, id == EV_DIAG_SECTION_ON);
        break;
    default:
        break;
    }
}
