#pragma once
// Power-down: backlight off, the regulation shut out, every valve and section
// off, then after a fixed wait the system is powered off. Never returns to
// normal operation. Blocks the calling (GUI) thread for the wait.
#include <cstdint>

enum : uint32_t { POWER_DOWN_WAIT_MS = 5000 };

void processPowerDown();

// The program's orderly end, once its store is written: the fill valve, the
// master valve and every section off as at power-down, and the regulating
// valve's drive stopped. The board keeps its outputs after the program.
void processCloseOutputs();
