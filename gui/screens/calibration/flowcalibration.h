#pragma once
// The core's flow-meter calibration as the flow-meter pair and the fill-flow
// page drive it: armed for one meter and procedure, the calibration master
// valve opened and closed with the count, the collected volume handed over and
// the new number asked for, or the whole run reset.
#include <cstdint>

namespace ToolsViewWidgets {

// Calibration page mode, the meter and its procedure, and a fresh count.
void armFlowCalibration(uint16_t meter, uint16_t procedure);
// Asks the core to open or close the calibration master valve; false, and
// nothing asked, when it already is so.
bool switchCalibrationValve(bool open);
uint32_t calibrationPulses();
// The volume typed in display units, to the core at once.
void setCollectedVolume(double typed);
// Asks the core for the new number when enough pulses were counted (it
// computes one only from more than a few); true when asked.
bool finishFlowCalibration();
// Ends the run (queued) and leaves the calibration page mode.
void resetFlowCalibration();

}  // namespace ToolsViewWidgets
