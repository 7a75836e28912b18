#pragma once
// The real process core in the test's own process, on the program's stand-in
// board: the platform and the core started as the console starts them, every
// posted event recorded (core_record.h) and then handed to the core's event
// handler. The periodic timers are stopped: the test runs ticks itself with
// runCoreEvent(EV_PROCESS_TICK, 0) and runCoreEvent(EV_TICK_100MS, 0).
// Once per program, after the Qt application and before any ScreenFixture,
// which then keeps the core's store instead of starting a bare one. The board's
// devices are laid out in the program's root; the program ends without exit
// handlers (test_exit.h). Header only; the program links the sprayer library.
//
//   REQUIRE(coreStartInProcess());
//   ScreenFixture f;
#include <QCoreApplication>

#include "alarm.h"
#include "alarmdefs.h"
#include "core_record.h"
#include "eventids.h"
#include "evtimer.h"
#include "platform.h"
#include "processhandler.h"
#include "processhooks.h"
#include "processinit.h"
#include "standin_board.h"
#include "sysroot.h"
#include "test_exit.h"
#include "test_wait.h"
#include "thread_sleeps.h"

// The revision's eleven readings, each allowed three seconds, with room for a
// starved machine.
constexpr int kHardwareReadLimitMs = 60000;

inline void recordAndHandleEvent(uint32_t id, uint32_t value)
{
    recordPostedEvent(id, value);
    processHandleEvent(id, value);
}

inline void stopCoreTimers()
{
    for (uint32_t id :
         {EV_TICK_100MS_AUX, EV_TICK_10S, EV_TICK_1S, EV_TICK_500MS, EV_TICK_250MS, EV_TICK_100MS, EV_TICK_50MS})
        timerStop(EV_OWNER_PERIODIC, id);
    timerStop(EV_OWNER_PROCEDURE, EV_PROCESS_TICK);
    timerStop(EV_OWNER_PROCEDURE, EV_CAL_TICK);
}

// One event through the core's whole chain, with the events it posts delivered.
inline void runCoreEvent(uint32_t id, uint32_t value)
{
    processHandleEvent(id, value);
    QCoreApplication::processEvents();
}

// The start-up's hardware-version task has ended: it read the board's
// revision and posted what it found, or raised WRONG_HW. It reads for over
// half a second in a thread of its own: a report still to come would land in
// whatever a test records next.
inline bool hardwareVersionTaskEnded()
{
    QCoreApplication::processEvents();
    const bool reported = hasEvent(postedEventList(), EV_HW_VERSION_KNOWN, 0) || alarmIsActive(WRONG_HW) != 0;
    return reported && threadTaskDir("hw-version").empty();
}

// True when the platform and the core started without a failed step and the
// start-up's tasks have reported.
inline bool coreStartInProcess()
{
    static const bool started = [] {
        coreRunsInProcess() = true;
        // The core's threads run to the end of the program.
        requestQuickExit();
        if (!standinCreateBoard(sysrootDir()))
            return false;
        processRegisterStoreHooks();
        const bool platformUp = platformInit() == 0;
        const bool coreUp = processInit() == 0;
        eventSetCallback(recordAndHandleEvent);
        QCoreApplication::processEvents();
        stopCoreTimers();
        const bool hardwareRead = waitFor(hardwareVersionTaskEnded, kHardwareReadLimitMs);
        // What the task posted last.
        QCoreApplication::processEvents();
        // However many ticks the timers ran while the core started, one more
        // of each brings every state a tick derives (the regulation's target
        // rate, say) in place, so that what a test sees first does not hang on
        // the machine's speed.
        runCoreEvent(EV_PROCESS_TICK, 0);
        runCoreEvent(EV_TICK_100MS, 0);
        return platformUp && coreUp && hardwareRead;
    }();
    return started;
}
