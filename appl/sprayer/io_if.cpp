/*
 * Drives the sprayer's I/O board through the ioextend layer: section and valve outputs with their
 * feedback inputs, section switches and keys, pressure, tank and supply ADC channels,
 * pulse-frequency inputs, the backlight and the valve H-bridge PWM. io_ifInit configures the pins
 * for the current section and switch counts. On its first call it also creates an update task that
 * polls ioextend every 20 ms and an error-check task woken by an alarm. Each change of a commanded
 * output is made under OutputLock and restarts that alarm, so io_ifCheckOutputs compares commands
 * with feedback one second after the last change. ADC and frequency callbacks update the shared
 * state and profile objects and raise or clear alarms.
 */
#include "io_if.h"

#include "adc128s.h"
#include "alarm.h"
#include "alarmdefs.h"
#include "beep.h"
#include "cdebug.h"
#include "clock.h"
#include "datastore.h"
#include "debugcon.h"
#include "eventids.h"
#include "eventqueue.h"
#include "filelogger.h"
#include "frequencycal.h"
#include "gpiodrv.h"
#include "hbridge.h"
#include "ioextend.h"
#include "kernel.h"
#include "pulsinput.h"
#include "threadfunc.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Owner handed with every event this module posts.
const int kEventOwner = 2;

// Section n drives kSectionOutputs[n - 1] and reads kSectionFeedback[n - 1]. The entries at index
// 12 are the fill valve's pins, and the feedback at index 11 is kFrequency2's pin, so io_ifInit
// configures fill and frequency 2 only for smaller section counts.
const uint16_t kSectionOutputs[IO_IF_MAX_SECTIONS] = {0x1004, 0x1006, 0x1008, 0x100A, 0x100C, 0x100E, 0x1010,
                                                      0x1012, 0x1014, 0x1018, 0x101A, 0x101C, 0x1016};
const uint16_t kSectionFeedback[IO_IF_MAX_SECTIONS] = {0x1043, 0x1044, 0x1045, 0x1046, 0x1047, 0x1048, 0x1049,
                                                       0x104A, 0x104B, 0x104D, 0x104E, 0x104F, 0x104C};
// Switch pins in switch-number order for the 9-, 5- and 7-switch layouts; any other switch count
// reads through the 9-switch table.
const uint16_t kSwitches9[] = {0x1020, 0x101F, 0x1022, 0x1021, 0x1024, 0x1023, 0x1026, 0x1025, 0x1028};
const uint16_t kSwitches5[] = {0x101F, 0x1022, 0x1021, 0x1024, 0x1023};
const uint16_t kSwitches7[] = {0x1020, 0x101F, 0x1022, 0x1021, 0x1024, 0x1023, 0x1026};

const uint16_t kMasterOutput = 0x1002;
const uint16_t kFillOutput = 0x1016;
const uint16_t kMasterFeedback = 0x1042;
const uint16_t kFillFeedback = 0x104C;
const uint16_t kRemoteMaster = 0x102A;
const uint16_t kFrequency1 = 0x1051;
const uint16_t kFrequency2 = 0x104F;
const uint16_t kFrequency5 = 0x1050;
// The key pins are the first four switch pins; they are scanned only when io_ifInit finds a switch
// count other than 5, 7 or 9.
const uint16_t kKeyPins[4] = {0x101F, 0x1020, 0x1022, 0x1021};
const uint32_t kKeyEvents[4] = {EV_SECTION_MASK_EXTEND_LEFT, EV_SECTION_MASK_CLEAR_LEFT, EV_SECTION_MASK_EXTEND_RIGHT,
                                EV_SECTION_MASK_CLEAR_RIGHT};

const uint32_t kPwmValve = 44;
const uint32_t kPwmBacklight = 48;
const uint32_t kBacklightTristate = 65;
const uint32_t kBridgeStatusA = 49;
const uint32_t kBridgeStatusB = 50;

const uint32_t kSupplyChannel = 0;
const uint32_t kSwitchedPowerChannel = 2;
const uint32_t kTemperatureChannel = 3;
const uint32_t kPressureChannel = 4;
const uint32_t kTankChannel = 5;

const uint32_t kErrorCheckDelayMs = 1000;
const int kUpdatePeriodMs = 20;
const uint32_t kUpdateMissMs = 30;
const uint32_t kTimerWrapUs = 2097152;
const uint32_t kSwitchMapEntries = IO_IF_MAX_SECTIONS;

// Period tracking per key for io_ifFrequencyCallback. noPulseStep is the number of ms added for
// each report without pulses, fresh marks that the last report had pulses, and wraps counts timer
// wraps seen since then.
struct FrequencyInputState {
    uint32_t noPulseStep;
    uint32_t periodMs;
    uint8_t fresh;
    uint8_t wraps;
};

struct SectionErrorState {
    std::atomic<uint8_t> highError{0};
    std::atomic<uint8_t> lowError{0};
    std::atomic<uint32_t> timeMs{0};
};

struct IoIfState {
    std::atomic<uint16_t> supplyRaw{0};
    std::map<uint32_t, FrequencyInputState> frequencyInputs;
    FrequencyCal* flowFrequency = nullptr;
    std::atomic<float> frequency2Hz{0.0f};
    std::atomic<float> frequency5Hz{0.0f};
    uint8_t bridgeEnabled = 0;
    uint16_t pwmFrequency = 0;
    // Ascending raw limits for temperature classes 0 to 9, used by io_ifTemperatureCallback.
    uint32_t temperatureThresholds[10] = {156, 183, 213, 245, 280, 317, 355, 394, 433, 472};
    KernelHandle errorMailbox = nullptr;
    KernelHandle outputMutex = nullptr;
    // Bit i holds the command for section i + 1, unlike the section maps, where section n is bit
    // n.
    uint32_t commandedSectionMask = 0;
    SectionErrorState sectionErrors[IO_IF_MAX_SECTIONS];
    uint16_t masterCommand = 0;
    uint16_t fillCommand = 0;
    std::atomic<uint8_t> masterHighError{0};
    std::atomic<uint8_t> masterLowError{0};
    std::atomic<uint8_t> fillHighError{0};
    std::atomic<uint8_t> fillLowError{0};
    std::atomic<uint32_t> masterErrorTimeMs{0};
    std::atomic<uint32_t> fillErrorTimeMs{0};
    std::atomic<uint16_t> masterSwitchPin{0};
    std::atomic<uint8_t> switchedPowerLost{0};
    uint32_t switchedPowerLowCount = 0;
    KernelHandle errorCheckTimer = nullptr;
    std::atomic<uint8_t> keyInputsEnabled{0};
    uint16_t keyPins[4] = {0, 0, 0, 0};
    uint8_t keyLevels[4] = {0, 0, 0, 0};
    uint16_t centredSectionPins[IO_IF_MAX_SECTIONS] = {};
    uint32_t initTimeMs = 0;
};

// The defaults match what io_ifSetHardwareId sets for ids 1, 2 and 4 to 7, and temperatureClass
// reads 11 until a first temperature reading. Most Pending flags clear only once their one-time
// ADC configuration succeeds, so later calls retry it.
struct HardwareProfile {
    std::atomic<uint16_t> lowSupplyThreshold{709};
    std::atomic<uint32_t> temperatureClass{11};
    uint32_t postedTemperatureClass = 11;
    uint8_t temperatureRearmPending = 1;
    std::atomic<float> supplyMillivoltsPerCount{13.394946f};
    std::atomic<uint32_t> ioHardwareId{4};
    uint8_t fuseMonitorPending = 1;
    uint8_t temperatureStartPending = 1;
    uint8_t backlightReconfigPending = 1;
};

IoIfState state;
HardwareProfile profile;
// The frequency-input table is rebuilt by a repeated start-up while the input
// loop reads it.
std::mutex frequencyLock;
// The input loop takes the frequency reports under this lock, so that once
// they are closed no report is half taken.
std::mutex reportLock;
bool reportsClosed = false;
// Keeps a repeated io_ifInit from creating the tasks and kernel objects a second time.
bool threadsStarted = false;

bool isFpga(uint16_t id)
{
    return (id & IO_IF_CLASS_MASK) == IO_IF_CLASS_FPGA;
}

uint32_t pinOf(uint16_t id)
{
    return id & IO_IF_PIN_MASK;
}

uint32_t sectionCount(uint32_t n)
{
    return std::min(n, static_cast<uint32_t>(IO_IF_MAX_SECTIONS));
}

bool sectionBit(const uint16_t* map, uint32_t section)
{
    // Section maps are arrays of 16-bit words indexed by section number: section 1 is bit 1 of
    // word 0, section 13 is bit 13, and section 16 would be bit 0 of word 1. The callers here
    // never use bit 0 of word 0.
    return (map[section / 16] >> (section % 16)) & 1u;
}

void setSectionBit(uint16_t* map, uint32_t section, bool on)
{
    const uint16_t bit = static_cast<uint16_t>(1u << (section % 16));
    if (on)
        map[section / 16] |= bit;
    else
        map[section / 16] &= static_cast<uint16_t>(~bit);
}

// Holds outputMutex for a scope: the pin writes and the commanded states
// change together, whichever thread switches.
struct OutputLock {
    OutputLock() { kernelSemaphoreWait(&state.outputMutex); }
    ~OutputLock() { kernelSemaphoreSignal(&state.outputMutex); }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;
};

void restartErrorCheck()
{
    // The alarm posts to errorMailbox after kErrorCheckDelayMs, which wakes errorCheck_io_if, so
    // the check runs 1000 ms after the latest command change.
    kernelAlarmStart(&state.errorCheckTimer, kErrorCheckDelayMs, 1);
}

void raiseUnlessActive(uint32_t alarm)
{
    if (!alarmIsActive(alarm))
        alarmRaise(alarm);
}

uint32_t frequencyBits(float value)
{
    // Returns the float's bit pattern, e.g. 1.0f as 0x3F800000, so the value passes through a
    // uint32_t return unchanged.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A repeated start-up forgets the inputs it no longer configures.
void resetFrequencyInputs()
{
    std::lock_guard<std::mutex> guard(frequencyLock);
    state.frequencyInputs.clear();
}

void addFrequencyInput(uint32_t key)
{
    std::lock_guard<std::mutex> guard(frequencyLock);
    // A new input starts with no period and a 100 ms step for reports without pulses.
    state.frequencyInputs[key] = FrequencyInputState{100, 0, 0, 0};
}

// Duty from a linear brightness term: computed in double, narrowed to float,
// rounded by adding 0.5 before truncation.
float roundedTerm(double value)
{
    // E.g. 500.0 - 0.485 * 1000 gives 15.5f, which the caller truncates to 15.
    return static_cast<float>(value) + 0.5f;
}

// An output seen in the state it is commanded to has no error, whichever flag
// an earlier pass set: a high error refuses switching on, so it must clear
// while its output is commanded off.
void clearSeenAsCommanded(std::atomic<uint8_t>& highError, std::atomic<uint8_t>& lowError)
{
    highError = 0;
    lowError = 0;
}

// One valve of the output error check. The low error counts only with the
// alarm enabled; true when a flag was set in this pass.
bool checkValve(bool commanded, bool feedback, bool lowEnabled, std::atomic<uint8_t>& highError,
                std::atomic<uint8_t>& lowError, std::atomic<uint32_t>& timeMs, uint32_t now)
{
    if (commanded == feedback) {
        clearSeenAsCommanded(highError, lowError);
        return false;
    }
    // The time is stamped for every mismatch, including a low one that sets no flag because the
    // alarm is disabled.
    timeMs = now;
    if (!commanded) {
        highError = 1;
        return true;
    }
    if (lowEnabled) {
        lowError = 1;
        return true;
    }
    return false;
}

}  // namespace

// Runs from errorCheck_io_if. Sections flag a low error whatever the alarm setting, unlike the
// valves, but only a high error or an enabled low one raises SECTIONS_OUTPUT_ERROR. The fill valve
// is checked only while auto filling is on; otherwise its flags are cleared. Alarms are raised
// after the lock is released.
void io_ifCheckOutputs()
{
    const uint32_t n = sectionCount(datastoreGetUint16(DS_NUMBER_OF_SECTIONS));
    const bool enabled = datastoreGetBool(DS_SECTION_ALARM_ENABLED) != 0;
    const bool autoFilling = datastoreGetBool(DS_AUTO_FILLING_ENABLED) != 0;
    bool highFound = false;
    bool lowFound = false;
    bool masterFlagged = false;
    bool fillFlagged = false;
    {
        OutputLock lock;
        const uint32_t now = clockGetMs();
        // Sections are numbered from 1; section i uses bit i - 1 of the commanded mask and index i
        // - 1 of the pin and error tables.
        for (uint32_t i = 1; i <= n; ++i) {
            SectionErrorState& error = state.sectionErrors[i - 1];
            const bool commanded = (state.commandedSectionMask >> (i - 1)) & 1u;
            const bool feedback = io_ifGetInput(kSectionFeedback[i - 1]) != 0;
            if (commanded == feedback) {
                clearSeenAsCommanded(error.highError, error.lowError);
                continue;
            }
            error.timeMs = now;
            if (!commanded) {
                error.highError = 1;
                highFound = true;
                debugPrintf(0, "errorCheck_io_if: hi err %u\n", i - 1);
            } else {
                error.lowError = 1;
                lowFound = true;
                debugPrintf(0, "errorCheck_io_if: low err %u\n", i - 1);
            }
        }
        masterFlagged = checkValve(state.masterCommand != 0, io_ifGetInput(kMasterFeedback) != 0, enabled,
                                   state.masterHighError, state.masterLowError, state.masterErrorTimeMs, now);
        if (autoFilling) {
            fillFlagged = checkValve(state.fillCommand != 0, io_ifGetInput(kFillFeedback) != 0, enabled,
                                     state.fillHighError, state.fillLowError, state.fillErrorTimeMs, now);
        } else {
            clearSeenAsCommanded(state.fillHighError, state.fillLowError);
        }
    }
    if (highFound || (lowFound && enabled))
        raiseUnlessActive(SECTIONS_OUTPUT_ERROR);
    if (masterFlagged)
        raiseUnlessActive(ALARM_MASTER_VALVE_OUTPUT_ERROR);
    if (fillFlagged)
        raiseUnlessActive(ALARM_FILL_VALVE_OUTPUT_ERROR);
}

namespace {

// Posts a key's event on each falling edge, that is, when the level goes from non-zero back to 0.
void scanKeys()
{
    for (int key = 0; key < 4; ++key) {
        const uint8_t level = static_cast<uint8_t>(io_ifGetInput(state.keyPins[key]));
        if (state.keyLevels[key] != 0 && level == 0)
            eventPost(kEventOwner, kKeyEvents[key], 0);
        state.keyLevels[key] = level;
    }
}

// The outputs a start-up configured, driven to the states this module
// commands: all off on the program's start. No command changes here, so the
// error check runs after the first one that does.
uint32_t driveCommandedOutputs(uint32_t sectionPins, bool fillPin)
{
    uint32_t result = 1;
    OutputLock lock;
    for (uint32_t i = 0; i < sectionPins; ++i)
        result &= io_ifSetOutput(kSectionOutputs[i], (state.commandedSectionMask >> i) & 1u);
    result &= io_ifSetOutput(kMasterOutput, state.masterCommand);
    if (fillPin)
        result &= io_ifSetOutput(kFillOutput, state.fillCommand);
    return result;
}

// Goes through the public setters, so the commanded states become off and the error check
// restarts; the error and power-loss flags never refuse switching off.
void switchEverythingOff()
{
    const uint16_t none[1] = {0};
    io_ifSetSectionOutputs(0, none);
    io_ifSetValveOutputs(IO_IF_VALVE_FILL, 0);
    io_ifSetValveOutputs(IO_IF_VALVE_MASTER, 0);
}

}  // namespace

// An id whose class bits are zero counts as success without configuring anything; other non-FPGA
// classes fail. Each pin is registered with io_ifFrequencyCallback and the key that callback gets
// back.
uint32_t ConfigIO(uint16_t id, uint32_t kind, uint32_t key, uint32_t parameter)
{
    if ((id & IO_IF_CLASS_MASK) == 0)
        return 1;
    if (!isFpga(id))
        return 0;
    if (ioextend_ioConfig(pinOf(id), kind, parameter, io_ifFrequencyCallback, key))
        return 1;
    CDEBUG_LOG(CDebugLevel::WAR, "cDefault", "ioDevDirect error %X %X %u %lu", static_cast<unsigned>(id),
               static_cast<unsigned>(pinOf(id)), static_cast<unsigned>(kind), static_cast<unsigned long>(key));
    return 0;
}

uint32_t io_ifSetOutput(uint16_t id, uint16_t level)
{
    if (!isFpga(id))
        return 0;
    // Only the low byte of level reaches the pin, so a level of 0x0100 is written as 0.
    return ioextend_ioSet(pinOf(id), level & 0xFF) ? 1 : 0;
}

uint32_t io_ifGetInput(uint16_t id)
{
    if (!isFpga(id))
        return 0;
    return static_cast<uint32_t>(ioextend_ioRead(pinOf(id)));
}

uint32_t io_ifGetDigitalInput(uint16_t logicalId)
{
    switch (logicalId) {
    case IO_IF_INPUT_FREQUENCY_1:
        return io_ifGetInput(kFrequency1);
    case IO_IF_INPUT_FREQUENCY_2:
        return io_ifGetInput(kFrequency2);
    case IO_IF_INPUT_FREQUENCY_5:
        return io_ifGetInput(kFrequency5);
    case IO_IF_INPUT_MASTER_SWITCH:
        return io_ifGetInput(state.masterSwitchPin.load());
    case IO_IF_INPUT_REMOTE_MASTER:
        // The remote master input reads inverted: a 0 on the pin reports 1.
        return io_ifGetInput(kRemoteMaster) == 0 ? 1 : 0;
    default:
        return 0;
    }
}

uint32_t io_ifInit()
{
    uint32_t result = 1;

    ioextend_Init();
    hbridgeSetCallback(0, io_ifHbridgeOutput);
    state.initTimeMs = clockGetMs();
    {
        std::lock_guard<std::mutex> guard(reportLock);
        // Reopens the reports that io_ifCloseFrequencyReports closed, so the update loop polls
        // ioextend again.
        reportsClosed = false;
    }

    uint32_t n = datastoreGetUint16(DS_NUMBER_OF_SECTIONS);
    const uint32_t s = datastoreGetUint8(DS_PHYS_SECTION_SWITCHES);
    state.keyInputsEnabled = 0;
    // The switch layout picks the master-switch pin. Nine switches raise the section count used
    // for pin set-up to at least 11, so 8 becomes 11. Any count other than 5, 7 or 9 enables the
    // four key inputs instead.
    if (s == 5 || s == 7) {
        state.masterSwitchPin = 0x1025;
    } else if (s == 9) {
        state.masterSwitchPin = 0x1027;
        n = std::max(n, 11u);
    } else {
        state.masterSwitchPin = 0x1025;
        std::copy(kKeyPins, kKeyPins + 4, state.keyPins);
        state.keyInputsEnabled = 1;
    }

    result &= SetMinMax(0, 1023) ? 1 : 0;
    result &= adc128sConfig(kPressureChannel, 50, nullptr, 0) ? 1 : 0;
    result &= adc128sConfig(kTankChannel, 50, nullptr, 0) ? 1 : 0;
    result &= adc128sConfig(kSupplyChannel, 1000, io_ifSupplyVoltageCallback, 0) ? 1 : 0;

    // Keys 1, 2 and 5 are the ones io_ifFrequencyCallback handles. The table is cleared first, so
    // a re-run with more sections drops key 2.
    resetFrequencyInputs();
    result &= ConfigIO(kFrequency1, 3, 1, 50);
    addFrequencyInput(1);
    // The flow calibrator is created once and kept across repeated start-ups.
    if (!state.flowFrequency)
        state.flowFrequency = new FrequencyCal(1000, 1000000.0f);
    // The second frequency input shares its pin with the feedback of section 12, so it is
    // configured only up to 11 sections.
    if (n <= 11) {
        result &= ConfigIO(kFrequency2, 3, 2, 100);
        addFrequencyInput(2);
    }
    result &= ConfigIO(kFrequency5, 3, 5, 100);
    addFrequencyInput(5);

    for (uint16_t pin : {0x1027, 0x1020, 0x101F, 0x1022, 0x1021, 0x1024, 0x1023, 0x1026, 0x1025, 0x1028})
        result &= ConfigIO(pin, 0, 0, 0);
    result &= ConfigIO(0x1037, 2, 0, 0);
    result &= ConfigIO(0x1039, 2, 0, 0);
    for (uint16_t pin : {0x1038, 0x103A}) {
        result &= ConfigIO(pin, 1, 0, 0);
        result &= io_ifSetOutput(pin, 1);
    }
    result &= ConfigIO(kMasterOutput, 1, 0, 0);
    // The entries at index 12 of the section tables are the fill output and feedback, so fill is
    // configured only up to 12 sections.
    if (n <= 12)
        result &= ConfigIO(kFillOutput, 1, 0, 0);

    const uint32_t pins = sectionCount(n);
    for (uint32_t i = 0; i < pins; ++i)
        result &= ConfigIO(kSectionOutputs[i], 1, 0, 0);
    result &= ConfigIO(kMasterFeedback, 0, 0, 0);
    result &= ConfigIO(kRemoteMaster, 0, 0, 0);
    for (uint32_t i = 0; i < pins; ++i)
        result &= ConfigIO(kSectionFeedback[i], 0, 0, 0);
    if (n <= 12)
        result &= ConfigIO(kFillFeedback, 0, 0, 0);

    io_ifSetNumberOfSections();
    // The update task only reads inputs and never takes outputMutex, so it can start before the
    // mutex exists.
    if (!threadsStarted)
        result &= kernelTaskCreate(12, update_io_if, 0, __FILE__, __LINE__) ? 1 : 0;
    result &= ioextend_ioEnableFrequencyInputIrq(1) ? 1 : 0;
    result &= ConfigIO(0x1030, 2, 0, 0);
    result &= ioextend_ioConfigPWM(kPwmBacklight, 500) ? 1 : 0;
    result &= ioextend_ioTristateControl(kBacklightTristate, 0) ? 1 : 0;

    gpioDrvInit(0xDCFF);
    gpioDrvBuzzerHigh(0);
    gpioDrvBuzzerLow(0);
    gpioDrvBridgeEnable(1);
    gpioDrvPowerRelay(1);
    gpioDrvSetPowerButtonCallback(io_ifPowerButtonCallback);
    beepInit();

    // Output-error flags are cleared on every start-up, so a valve refused before a restart can be
    // switched on again.
    for (SectionErrorState& error : state.sectionErrors) {
        error.highError = 0;
        error.lowError = 0;
        error.timeMs = 0;
    }
    state.masterHighError = 0;
    state.masterLowError = 0;
    state.fillHighError = 0;
    state.fillLowError = 0;
    state.masterErrorTimeMs = 0;
    state.fillErrorTimeMs = 0;
    if (!threadsStarted) {
        // The mutex exists before the error-check task and driveCommandedOutputs, the first code
        // here that locks it.
        result &= kernelSemaphoreCreate(&state.outputMutex, 1) ? 1 : 0;
        result &= kernelMailboxCreate(&state.errorMailbox, 20) ? 1 : 0;
        result &= kernelAlarmCreate(&state.errorCheckTimer, &state.errorMailbox) ? 1 : 0;
        result &= kernelTaskCreate(99, errorCheck_io_if, 0, __FILE__, __LINE__) ? 1 : 0;
        threadsStarted = true;
    }
    // The board keeps its outputs while the program is restarted: one that
    // ended while spraying, or crashed, left its valves open, and no command
    // of this program would change them.
    result &= driveCommandedOutputs(pins, n <= 12);

    if (result == 0)
        CDEBUG_LOG(CDebugLevel::WAR, "cIo", "retval = %d", static_cast<int>(result));
    return result;
}

// Accepts only mode 0 or 3. Section n is bit n of sectionMap. A wanted section with a high error,
// or any section while switched power is lost, is neither written nor counted as commanded. A map
// word of 0x0006 commands sections 1 and 2 and gives mask 0x3; a changed mask restarts the error
// check.
uint32_t io_ifSetSectionOutputs(uint32_t mode, const uint16_t* sectionMap)
{
    if ((mode != 0 && mode != 3) || !sectionMap)
        return 0;
    const uint32_t n = sectionCount(datastoreGetUint16(DS_NUMBER_OF_SECTIONS));
    uint32_t result = 1;
    OutputLock lock;
    const bool powerLost = state.switchedPowerLost != 0;
    uint32_t mask = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        const uint16_t pin = kSectionOutputs[i - 1];
        if (!sectionBit(sectionMap, i)) {
            result &= io_ifSetOutput(pin, 0);
        } else if (!state.sectionErrors[i - 1].highError && !powerLost) {
            result &= io_ifSetOutput(pin, 1);
            mask |= 1u << (i - 1);
        }
    }
    if (mask != state.commandedSectionMask) {
        state.commandedSectionMask = mask;
        restartErrorCheck();
    }
    return result;
}

// Each valve named in mask is handled on its own. Switching off always proceeds, but a switch-on
// is refused on a high error or lost switched power. The command is stored and the error check
// restarted for each valve switched, even when the level did not change. A mask naming neither
// valve returns 0.
uint32_t io_ifSetValveOutputs(uint16_t mask, uint16_t level)
{
    struct Valve {
        uint16_t bit;
        uint16_t pin;
        std::atomic<uint8_t>* highError;
        uint16_t* command;
    };
    const Valve valves[] = {
        {IO_IF_VALVE_FILL, kFillOutput, &state.fillHighError, &state.fillCommand},
        {IO_IF_VALVE_MASTER, kMasterOutput, &state.masterHighError, &state.masterCommand},
    };
    // A refused switch-on fails the whole request, whichever valve it was.
    uint32_t result = (mask & (IO_IF_VALVE_FILL | IO_IF_VALVE_MASTER)) ? 1 : 0;
    OutputLock lock;
    for (const Valve& valve : valves) {
        if (!(mask & valve.bit))
            continue;
        if (level != 0 && (valve.highError->load() || state.switchedPowerLost)) {
            result = 0;
            continue;
        }
        result &= io_ifSetOutput(valve.pin, level);
        *valve.command = level;
        restartErrorCheck();
    }
    return result;
}

// Writes only the bits of sections tied to a switch and leaves the others as the caller set them;
// with no sections or no switches it returns 1 at once.
uint32_t io_ifReadInputs(uint16_t* sectionMap)
{
    if (!sectionMap)
        return 0;
    const uint32_t n = datastoreGetUint16(DS_NUMBER_OF_SECTIONS);
    const uint32_t s = datastoreGetUint8(DS_PHYS_SECTION_SWITCHES);
    if (n == 0 || s == 0)
        return 1;
    // Nine switches with 10 or more sections use a datastore table that gives each section a
    // switch number from 1 to 9. A switch's level goes to every section naming it, and sections
    // naming 0 or an out-of-range number stay untouched. The table item is chosen by section
    // count, and counts of 13 and above share the last one.
    if (s == 9 && n >= 10) {
        const uint32_t item = n == 10   ? DS_SECTION_SWITCH_MAP_1
                              : n == 11 ? DS_SECTION_SWITCH_MAP_2
                              : n == 12 ? DS_SECTION_SWITCH_MAP_3
                                        : DS_SECTION_SWITCH_MAP_4;
        uint32_t switchOf[kSwitchMapEntries] = {};
        datastoreGetData(item, switchOf);
        const uint32_t sections = sectionCount(n);
        for (uint32_t sw = 1; sw <= 9; ++sw) {
            const bool on = io_ifGetInput(kSwitches9[sw - 1]) != 0;
            for (uint32_t j = 1; j <= sections; ++j)
                if (switchOf[j - 1] == sw)
                    setSectionBit(sectionMap, j, on);
        }
        return 1;
    }
    const uint16_t* table = kSwitches9;
    uint32_t tableLength = sizeof kSwitches9 / sizeof kSwitches9[0];
    if (s == 5) {
        table = kSwitches5;
        tableLength = sizeof kSwitches5 / sizeof kSwitches5[0];
    } else if (s == 7) {
        table = kSwitches7;
        tableLength = sizeof kSwitches7 / sizeof kSwitches7[0];
    }
    // Otherwise switch k drives section k: 3 switches and 6 sections read the first three pins of
    // kSwitches9 into sections 1 to 3.
    const uint32_t switches = std::min({n, s, tableLength});
    for (uint32_t k = 1; k <= switches; ++k)
        setSectionBit(sectionMap, k, io_ifGetInput(table[k - 1]) != 0);
    return 1;
}

uint32_t io_ifReadSectionFeedback(uint32_t mode, uint16_t* sectionMap)
{
    // Accepts only mode 0 or 3; the bits of sections 1 to n are all overwritten from the feedback
    // pins.
    if ((mode != 0 && mode != 3) || !sectionMap)
        return 0;
    const uint32_t n = sectionCount(datastoreGetUint16(DS_NUMBER_OF_SECTIONS));
    for (uint32_t i = 1; i <= n; ++i)
        setSectionBit(sectionMap, i, io_ifGetInput(kSectionFeedback[i - 1]) != 0);
    return 1;
}

void io_ifReadSensorInputs()
{
    const struct {
        int channel;
        uint32_t rawItem;
        uint32_t scaledItem;
    } sensors[] = {
        {kPressureChannel, DS_LIVE_PRESSURE_RAW, DS_ANALOG_INPUT_A},
        {kTankChannel, DS_LIVE_TANK_SENSOR, DS_ANALOG_INPUT_B},
    };
    // A failed ADC read leaves both items as they were. The scaled value maps 0..1023 to 0..2004
    // with rounding: raw 512 gives (1026048 + 511) / 1023 = 1003.
    for (const auto& sensor : sensors) {
        uint16_t raw = 0;
        if (!adc128sRead(sensor.channel, &raw))
            continue;
        io_ifSetItemIfChanged(sensor.rawItem, raw);
        io_ifSetItemIfChanged(sensor.scaledItem, static_cast<uint16_t>((2004u * raw + 511u) / 1023u));
    }
    uint16_t bits = 0;
    // Only a level of exactly 1 sets a bit; bits 0, 1 and 2 stand for frequency inputs 1, 2 and 5.
    if (io_ifGetInput(kFrequency1) == 1)
        bits |= 1u << 0;
    if (io_ifGetInput(kFrequency2) == 1)
        bits |= 1u << 1;
    if (io_ifGetInput(kFrequency5) == 1)
        bits |= 1u << 2;
    io_ifSetItemIfChanged(DS_DIGITAL_INPUT_BITS, bits);
}

uint32_t io_ifGetFrequency(uint32_t which)
{
    // Selector 4 returns input 5. The result is a float bit pattern: 0 for unknown selectors, and
    // the pattern of 0.0f, also 0, before the flow calibrator exists.
    switch (which) {
    case 1:
        return frequencyBits(state.flowFrequency ? state.flowFrequency->frequency() : 0.0f);
    case 2:
        return frequencyBits(state.frequency2Hz.load());
    case 4:
        return frequencyBits(state.frequency5Hz.load());
    default:
        return 0;
    }
}

uint16_t io_ifGetSupplyVoltage()
{
    // Truncated millivolts plus 500: raw 1000 at 13.394946 mV per count gives 13394 + 500 = 13894.
    const float millivolts = static_cast<float>(state.supplyRaw.load()) * profile.supplyMillivoltsPerCount.load();
    return static_cast<uint16_t>(static_cast<uint32_t>(millivolts) + 500);
}

// Higher brightness gives lower duty. Ids up to 4 use 500 - 0.485 * b. Other ids first switch the
// PWM to 8000 once, then use 750 - 0.4 * b while the class is above 9, else 977 - 0.9667 * b but
// not below 43.75 per class. Class 8 at brightness 1000 gives max(10.8, 350.5), so duty 350. A
// negative result, such as -33 for brightness 1100 on an early id, is sent as 0.
void io_ifSetBacklightDutyCycle(uint32_t brightness)
{
    CDEBUG_LOG(CDebugLevel::DEB, "cIo", "BACKLIGHT 1: Duty = %i", static_cast<int>(brightness));
    const double b = brightness;
    int duty;
    if (profile.ioHardwareId <= 4) {
        duty = static_cast<int>(roundedTerm(500.0 - 0.485 * b));
    } else {
        if (profile.backlightReconfigPending) {
            profile.backlightReconfigPending = 0;
            ioextend_ioConfigPWM(kPwmBacklight, 8000);
            ioextend_ioTristateControl(kBacklightTristate, 0);
        }
        const uint32_t temperatureClass = profile.temperatureClass;
        if (temperatureClass > 9) {
            duty = static_cast<int>(roundedTerm(750.0 - 0.4 * b));
        } else {
            // A hotter board never gets a brighter backlight than its class allows.
            const float linear = roundedTerm(977.0 - 0.9667 * b);
            const float floor = roundedTerm(43.75 * temperatureClass);
            duty = static_cast<int>(std::max(linear, floor));
        }
    }
    CDEBUG_LOG(CDebugLevel::DEB, "cIo", "BACKLIGHT 2: Duty = %i", duty);
    ioextend_ioSetPWMdutyCycle(kPwmBacklight, static_cast<uint32_t>(std::max(duty, 0)), 1);
}

uint32_t io_ifBacklightOff()
{
    printf("BACKLIGHT Off \n\r");
    fflush(stdout);
    return ioextend_ioSetPWMdutyCycle(kPwmBacklight, 1000, 1) ? 1 : 0;
}

// The id is stored as given, but settings are chosen with any id of 9 or more taken as 9. Ids 0, 3
// and 8 only log and keep the current threshold and scale. Id 9 also starts switched-power
// monitoring and a first temperature sample, each retried on later calls until its configuration
// succeeds.
void io_ifSetHardwareId(uint32_t id)
{
    profile.ioHardwareId = id;
    const uint32_t c = std::min(id, 9u);
    switch (c) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
        profile.lowSupplyThreshold = 709;
        profile.supplyMillivoltsPerCount = 13.394946f;
        break;
    case 9:
        profile.lowSupplyThreshold = 344;
        profile.supplyMillivoltsPerCount = 21.787769f;
        if (profile.fuseMonitorPending && adc128sConfig(kSwitchedPowerChannel, 1000, io_ifCheckSwitchedPower, 0))
            profile.fuseMonitorPending = 0;
        if (profile.temperatureStartPending) {
            printf("firstTimeTemperature\n\r");
            fflush(stdout);
            if (adc128sConfig(kTemperatureChannel, 1, io_ifTemperatureCallback, 0))
                profile.temperatureStartPending = 0;
        }
        break;
    default:
        debugPrintf(0, "io_ifSetHardwareId unknown hw id: %lu\n\r", static_cast<unsigned long>(c));
        break;
    }
}

void io_ifSetNumberOfSections()
{
    const uint32_t m = sectionCount(datastoreGetUint16(DS_NUMBER_OF_SECTIONS));
    // Centres m sections on output index 6: start is 6 - m/2, and for an even m indices from 6
    // upwards shift by one. m = 4 uses indices 4, 5, 7, 8; m = 3 uses 5, 6, 7; m = 13 uses 0 to
    // 12; m = 0 leaves every entry 0.
    const uint32_t start = 6 - m / 2;
    uint16_t* pins = state.centredSectionPins;
    for (uint32_t j = 0; j < IO_IF_MAX_SECTIONS; ++j) {
        if (j >= m) {
            pins[j] = 0;
            continue;
        }
        uint32_t index = start + j;
        // An even count leaves the centre output free.
        if (index >= 6 && m % 2 == 0)
            ++index;
        pins[j] = kSectionOutputs[index];
    }
    CDEBUG_LOG(CDebugLevel::DEB, "cInit", "%04X %04X %04X %04X %04X %04X %04X %04X %04X %04X %04X %04X %04X", pins[0],
               pins[1], pins[2], pins[3], pins[4], pins[5], pins[6], pins[7], pins[8], pins[9], pins[10], pins[11],
               pins[12]);
}

void io_ifPowerOff()
{
    gpioDrvPowerOff(0);
}

void io_ifSetItemIfChanged(uint32_t item, uint16_t value)
{
    // Skips the write when the value is unchanged.
    if (datastoreGetUint16(item) != value)
        datastoreSetUint16(item, value);
}

uint32_t io_ifSectionSwitchMapSize(uint32_t)
{
    // One uint32_t per section slot, holding a switch number, the layout io_ifReadInputs reads;
    // the argument is not used.
    return kSwitchMapEntries * sizeof(uint32_t);
}

uint32_t io_ifHbridgeOutput(uint32_t frequency, uint32_t duty, uint32_t direction)
{
    // The bridge is enabled on the first call only, and the PWM is reconfigured only when the
    // frequency changes.
    if (!state.bridgeEnabled) {
        state.bridgeEnabled = 1;
        ioextend_ioBridegeControl(kPwmValve, 1);
    }
    if (frequency != state.pwmFrequency) {
        ioextend_ioConfigPWM(kPwmValve, frequency);
        state.pwmFrequency = static_cast<uint16_t>(frequency);
    }
    // A status pin reading 0 is logged with its letter A or B; the duty is still applied.
    const bool failedA = ioextend_ioRead(kBridgeStatusA) == 0;
    const bool failedB = ioextend_ioRead(kBridgeStatusB) == 0;
    if (failedA || failedB)
        fileLoggerPrintf("pwm_err,%lu,%c %c\n\r", static_cast<unsigned long>(clockGetMs()), failedA ? 'A' : ' ',
                         failedB ? 'B' : ' ');
    ioextend_ioSetPWMdutyCycle(kPwmValve, duty, direction);
    if (datastoreGetBool(DS_FLOW_PRINTOUT_ENABLED)) {
        datastoreSetUint16(DS_LINK_VALVE_PWM, static_cast<uint16_t>(duty));
        datastoreSetBool(DS_LINK_VALVE_DIRECTION, direction != 0);
    }
    // The log shows direction as a sign: duty 300 with direction 0 is logged as -300.
    const int signedDuty = direction != 0 ? static_cast<int>(duty) : -static_cast<int>(duty);
    fileLoggerPrintf("pwm,%lu,%i\n\r", static_cast<unsigned long>(clockGetMs()), signedDuty);
    return 1;
}

// A report packs the pulse count into bits 0 to 8, the time in microseconds into bits 9 to 29 and
// a wrap flag into bit 30. The time field has 21 bits, so each wrap stands for kTimerWrapUs, 2^21
// microseconds.
void io_ifFrequencyCallback(uint32_t report, uint32_t key)
{
    const uint32_t count = report & 0x1FFu;
    const uint32_t timeUs = (report >> 9) & 0x1FFFFFu;
    const bool wrapped = (report >> 30) & 1u;

    if (key == 1) {
        if (state.flowFrequency)
            state.flowFrequency->addMeasurement(count, timeUs);
    } else if (key == 2 || key == 5) {
        // Inputs 2 and 5 store Hz directly, even before the key lookup below: 10 pulses in 500000
        // us give 20 Hz, and a zero time gives 0.
        const float hz = timeUs == 0 ? 0.0f : static_cast<float>(count) * 1000000.0f / static_cast<float>(timeUs);
        (key == 2 ? state.frequency2Hz : state.frequency5Hz) = hz;
    }

    uint32_t periodMs;
    {
        std::lock_guard<std::mutex> guard(frequencyLock);
        auto entry = state.frequencyInputs.find(key);
        if (entry == state.frequencyInputs.end()) {
            printf("io_if: error param32 not found: %u \n\r", static_cast<unsigned>(key));
            fflush(stdout);
            return;
        }
        FrequencyInputState& input = entry->second;
        // A wrap report with no time counts toward the next period, up to 255 wraps; 255 * 2097152
        // still fits in uint32_t.
        if (wrapped && timeUs == 0 && input.wraps < 255)
            ++input.wraps;
        if (count > 0 && timeUs > 0) {
            // One wrap followed by 300000 us gives 300 + 2097 = 2397 ms. Later reports without
            // pulses give 100, 200, 300 ms and so on, so the period keeps growing while the input
            // is still.
            input.periodMs = static_cast<uint32_t>(timeUs / 1000.0 + 0.5) + (input.wraps * kTimerWrapUs) / 1000u;
            input.fresh = 1;
            input.wraps = 0;
        } else if (input.fresh) {
            input.periodMs = input.noPulseStep;
            input.fresh = 0;
        } else {
            input.periodMs += input.noPulseStep;
        }
        periodMs = input.periodMs;
    }
    // Called outside frequencyLock, with the period copied under it; an unknown key has already
    // returned without reporting.
    pulsSetExternalPulsCount(key, count, periodMs);
}

void io_ifSupplyVoltageCallback(uint32_t, uint16_t raw)
{
    // A reading below the threshold raises the alarm, one above it clears it, and one equal to it
    // changes nothing. The raw value is stored last, for io_ifGetSupplyVoltage and
    // io_ifCheckSwitchedPower.
    const uint16_t threshold = profile.lowSupplyThreshold;
    if (raw < threshold)
        raiseUnlessActive(ALARM_SUPPLY_VOLTAGE_LOW);
    else if (raw > threshold && alarmIsActive(ALARM_SUPPLY_VOLTAGE_LOW))
        alarmClear(ALARM_SUPPLY_VOLTAGE_LOW);
    state.supplyRaw = raw;
}

void io_ifCheckSwitchedPower(uint32_t, uint16_t raw)
{
    // Compares raw counts of the two channels in signed arithmetic, so a supply of 0 before its
    // first reading gives a limit of -45 and counts as recovered. With a supply of 800, readings
    // up to 754 are low, 756 and above recover, and 755 leaves the counter as it is.
    const int32_t supply = state.supplyRaw.load();
    const int32_t reading = raw;
    if (reading < supply - 45) {
        if (alarmIsActive(ALARM_SWITCH_POWER_LOW))
            return;
        // The eleventh consecutive low reading raises the alarm, marks power lost so switch-ons
        // are refused, and switches everything off. While the alarm is active, further low
        // readings are not counted.
        if (++state.switchedPowerLowCount == 11) {
            alarmRaise(ALARM_SWITCH_POWER_LOW);
            state.switchedPowerLost = 1;
            switchEverythingOff();
        }
    } else if (reading >= supply - 44) {
        if (alarmIsActive(ALARM_SWITCH_POWER_LOW))
            alarmClear(ALARM_SWITCH_POWER_LOW);
        // Recovery frees the outputs even when the alarm was disabled and never became active.
        state.switchedPowerLost = 0;
        state.switchedPowerLowCount = 0;
    }
}

void io_ifTemperatureCallback(uint32_t, uint16_t raw)
{
    // The class is the first index whose threshold is at least raw: raw 300 lies between 280 and
    // 317 and gives 5, and anything above 472 stays 9.
    uint32_t temperatureClass = 9;
    if (raw <= state.temperatureThresholds[0]) {
        temperatureClass = 0;
    } else {
        for (uint32_t i = 1; i <= 9; ++i) {
            if (state.temperatureThresholds[i] >= raw) {
                temperatureClass = i;
                break;
            }
        }
    }
    profile.temperatureClass = temperatureClass;
    // postedTemperatureClass starts at 11, so the first reading always posts the event.
    if (temperatureClass != profile.postedTemperatureClass) {
        profile.postedTemperatureClass = temperatureClass;
        eventPost(kEventOwner, EV_HW_VERSION_KNOWN, 0);
    }
    // The first sample, configured at 1 by io_ifSetHardwareId, re-arms the channel at 10000; the
    // flag keeps retrying until that configuration succeeds.
    if (profile.temperatureRearmPending && adc128sConfig(kTemperatureChannel, 10000, io_ifTemperatureCallback, 0))
        profile.temperatureRearmPending = 0;
}

// Blocks until any ioextend_Update running in the update loop has finished; from then on the loop
// skips it until io_ifInit reopens the reports.
void io_ifCloseFrequencyReports()
{
    std::lock_guard<std::mutex> guard(reportLock);
    reportsClosed = true;
}

void io_ifPowerButtonCallback(uint8_t level)
{
    eventPost(kEventOwner, level != 0 ? EV_POWER_BUTTON_PRESSED : EV_POWER_BUTTON_RELEASED, 0);
}

// Each pass does its work and then sleeps 20 ms, so a pass starting more than 30 ms after the
// previous one counts as a miss; the signed difference survives a wrap of the millisecond clock.
// Once there are misses and more than 49 passes have run, both counts are logged and reset.
void update_io_if(uint32_t)
{
    threadfunc::setThreadName("io-update");
    uint16_t passes = 0;
    uint16_t misses = 0;
    bool first = true;
    uint32_t previousStart = 0;
    for (;;) {
        const uint32_t start = clockGetMs();
        {
            std::lock_guard<std::mutex> guard(reportLock);
            if (!reportsClosed)
                ioextend_Update();
        }
        if (state.keyInputsEnabled)
            scanKeys();

        if (!first && static_cast<int32_t>(start - previousStart) > static_cast<int32_t>(kUpdateMissMs))
            ++misses;
        first = false;
        previousStart = start;
        if (misses == 0 || passes <= 49) {
            ++passes;
        } else {
            CDEBUG_LOG(CDebugLevel::INF, "cDefault", "io_if update: mist %u of %u", static_cast<unsigned>(misses),
                       static_cast<unsigned>(passes));
            passes = 0;
            misses = 0;
        }
        threadfunc::sleep(kUpdatePeriodMs);
    }
}

void errorCheck_io_if(uint32_t)
{
    threadfunc::setThreadName("io-watchdog");
    for (;;) {
        // Each message, whatever its value, triggers one check.
        kernelMailboxWait(&state.errorMailbox);
        io_ifCheckOutputs();
    }
}

void io_ifGetCentredSectionPins(uint16_t pins[IO_IF_MAX_SECTIONS])
{
    std::copy(state.centredSectionPins, state.centredSectionPins + IO_IF_MAX_SECTIONS, pins);
}

IoIfSectionError io_ifGetSectionError(uint32_t section)
{
    // Sections are numbered from 1; an out-of-range number gets an all-zero result.
    if (section < 1 || section > IO_IF_MAX_SECTIONS)
        return IoIfSectionError{0, 0, 0};
    const SectionErrorState& error = state.sectionErrors[section - 1];
    return IoIfSectionError{error.highError.load(), error.lowError.load(), error.timeMs.load()};
}

uint32_t io_ifGetCommandedSectionMask()
{
    // Read under OutputLock so it matches the pins last written; bit 0 is section 1.
    OutputLock lock;
    return state.commandedSectionMask;
}

uint32_t io_ifGetValveErrors(uint16_t valve)
{
    // Bit 0 is the high error and bit 1 the low one. valve must name exactly one valve; a combined
    // mask gives 0.
    if (valve == IO_IF_VALVE_FILL)
        return (state.fillHighError ? 1u : 0u) | (state.fillLowError ? 2u : 0u);
    if (valve == IO_IF_VALVE_MASTER)
        return (state.masterHighError ? 1u : 0u) | (state.masterLowError ? 2u : 0u);
    return 0;
}

uint32_t io_ifGetFrequencyPeriodMs(uint32_t key)
{
    std::lock_guard<std::mutex> guard(frequencyLock);
    auto entry = state.frequencyInputs.find(key);
    // Gives 0 for a key io_ifInit did not add, the same as a configured input with no report yet.
    return entry == state.frequencyInputs.end() ? 0 : entry->second.periodMs;
}

uint32_t io_ifSwitchedPowerLost()
{
    return state.switchedPowerLost;
}

uint32_t io_ifGetTemperatureClass()
{
    // Reads 11 until the first temperature reading.
    return profile.temperatureClass;
}
