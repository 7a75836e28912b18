#pragma once
// Waiting for the software timer thread instead of for a fixed time: after
// settleTimers() every timer and kernel alarm due at the clock's reading has
// fired and its expire() has returned. Header only; the program links runtime.
#include "kernel.h"
#include "test_wait.h"
#include "threadfunc.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace timersettle {

// Fires, and from its expire() arms itself again at once. The timer thread
// takes every due timer of a pass before it runs the first expire(), so the
// second firing comes in a later pass, after every expiry due at the first.
class Marker : public threadfunc::TTimerBase {
public:
    ~Marker() override { detach(); }
    std::atomic<int> fired{0};

protected:
    void expire() override
    {
        if (fired.fetch_add(1) == 0)
            startOneShot(0);
    }
};

}  // namespace timersettle

// True once the timer thread has fired everything due now (up to timeoutMs of
// real time).
inline bool settleTimers(int timeoutMs = 10000)
{
    timersettle::Marker marker;
    marker.startOneShot(0);
    return waitFor([&] { return marker.fired.load() >= 2; }, timeoutMs);
}

// True once the timer thread has fired everything due now and the kernel task
// of the thread name has handled everything that was in its mailbox then, and
// sent what that asked for: a marker put behind it has come through.
inline bool settleTimersAndTask(const std::string& threadName, int timeoutMs = 10000)
{
    uint32_t marker = 0;
    return settleTimers(timeoutMs) &&
           waitFor([&] { return (marker = kernelMailboxMark(threadName.c_str())) != 0; }, timeoutMs) &&
           waitFor([&] { return kernelMailboxMarkTaken(marker) == 1; }, timeoutMs);
}
