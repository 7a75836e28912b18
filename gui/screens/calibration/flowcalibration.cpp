/*
 * Thin wrappers over the datastore and the core's event queue for one flow calibration run: arm
 * it, open and close the valve around the count, hand over the volume, then finish, or reset to
 * abandon the run.
 */
#include "flowcalibration.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"

namespace ToolsViewWidgets {

namespace {

// The core computes a number only from more pulses than this.
constexpr uint32_t kFewestPulses = 10;

}  // namespace

void armFlowCalibration(uint16_t meter, uint16_t procedure)
{
    SettingPageKit::setPageMode(PageMode::Calibration);
    datastoreSetUint16(DS_FLOW_CAL_METER, meter);
    datastoreSetUint16(DS_FLOW_CAL_STATE, procedure);
    eventPost(EV_OWNER_PERIODIC, EV_CAL_RESET, 0);
}

bool switchCalibrationValve(bool open)
{
    // The valve event carries no direction, so it is posted only when the stored flag differs;
    // open=true with the flag already 1 posts nothing.
    if ((datastoreGetBool(DS_MASTER_VALVE_CAL) != 0) == open)
        return false;
    eventPost(EV_OWNER_PERIODIC, EV_CAL_MASTER_VALVE, 0);
    return true;
}

uint32_t calibrationPulses()
{
    return datastoreGetUint32(DS_CAL_PULSE_COUNT);
}

void setCollectedVolume(double typed)
{
    processEvent(EV_SET_CAL_VOLUME, static_cast<uint32_t>(PageValues::baseFromTyped(UQ_COLLECTED_VOLUME, typed)));
}

bool finishFlowCalibration()
{
    // For example, 10 pulses return false, while 11 post the request.
    if (calibrationPulses() <= kFewestPulses)
        return false;
    eventPost(EV_OWNER_PERIODIC, EV_CAL_VOLUME_ENTERED, 0);
    return true;
}

void resetFlowCalibration()
{
    eventPost(EV_OWNER_PERIODIC, EV_CAL_RESET, 0);
    SettingPageKit::setPageMode(PageMode::Home);
}

}  // namespace ToolsViewWidgets
