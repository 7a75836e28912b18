/*
 * Two shutdown paths share one switch-off of the fill valve, the master valve and every section.
 * processPowerDown blocks its caller on a one-shot timer before it cuts the power.
 * processCloseOutputs also stops the regulating valve's drive and does not power off.
 */
#include "processpower.h"

#include "dsvalue.h"
#include "io_if.h"
#include "processstate.h"
#include "regulmath.h"
#include "threadfunc.h"

namespace {

enum : uint32_t { PAGE_DIAGNOSTICS = 1, SECTION_MODE_ALL = 3 };

// A one-shot on the program's monotonic clock, so that the wait follows the
// clock a test drives.
class OneShotWait : public threadfunc::TTimerBase {
public:
    ~OneShotWait() override { detach(); }
    void waitMs(uint32_t ms)
    {
        startOneShot(ms);
        // Blocks until expire posts the semaphore after the given milliseconds.
        mDone.wait();
    }

protected:
    void expire() override { mDone.post(); }

private:
    threadfunc::semaphore mDone;
};

void switchValvesOff()
{
    io_ifSetValveOutputs(IO_IF_VALVE_FILL, 0);
    io_ifSetValveOutputs(IO_IF_VALVE_MASTER, 0);
    const uint16_t noSections[SECTION_MASK_WORDS] = {};
    // An all-zero mask with the all-sections mode turns every section output off.
    io_ifSetSectionOutputs(SECTION_MODE_ALL, noSections);
}

}  // namespace

void processPowerDown()
{
    io_ifBacklightOff();
    // The page mode is set to diagnostics before the outputs go off and the wait begins.
    dsStore(DS_PAGE_MODE, PAGE_DIAGNOSTICS);
    switchValvesOff();
    OneShotWait wait;
    wait.waitMs(POWER_DOWN_WAIT_MS);
    io_ifPowerOff();
}

void processCloseOutputs()
{
    switchValvesOff();
    regulDriveOutputs(REG_BOTH_CHANNELS, REG_DIR_NONE, 0);
}
