/*
 * Keeps a pool of 16 Qt timers, each carrying an event id, owner and value that it posts through
 * eventPost when it fires. Starting reuses the slot already holding the id, otherwise any idle
 * slot, and reconfigures it. Start and stop are refused outside the application's main thread. The
 * public wrappers refuse owners above 2, and a periodic start with a zero period becomes a stop.
 */
#include "evtimer.h"

#include "cdebug.h"
#include "eventqueue.h"

#include <QCoreApplication>
#include <QThread>
#include <climits>

namespace {

constexpr int kTimerCount = 16;

// Made on first use in the main thread and kept for the life of the process, so
// that no timer outlives the event dispatcher it is registered with.
CEvTimer* timers()
{
    static CEvTimer* all = new CEvTimer[kTimerCount];
    return all;
}

bool inMainThread(const char* what)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread())
        return true;
    CDEBUG_LOG(CDebugLevel::CRI, "cDefault", "%s refused: event timers run only in the main thread", what);
    return false;
}

}  // namespace

// A free slot starts with id 0, owner 2 and value 0.
CEvTimer::CEvTimer() : eventId(0), owner(2), value(0)
{
    // Regulation pulses end on one-shot timers: keep them to the millisecond.
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &CEvTimer::expired);
}

void CEvTimer::expired()
{
    // Posts the fields as they are at expiry; a restart through timerStart rewrites them.
    eventPost(owner, eventId, value);
}

int timerStart(int owner, uint32_t id, uint32_t value, uint32_t ms, bool singleShot)
{
    if (!inMainThread("timer start"))
        return 0;
    CEvTimer* all = timers();
    CEvTimer* chosen = nullptr;
    // A stopped timer keeps its id, so a restarted id lands in its old slot before any idle one is
    // considered.
    for (int i = 0; i < kTimerCount && chosen == nullptr; ++i) {
        if (all[i].eventId == id)
            chosen = &all[i];
    }
    // Any stopped slot may be taken, including one still labelled with an older id or a one-shot
    // timer that has already fired.
    for (int i = 0; i < kTimerCount && chosen == nullptr; ++i) {
        if (!all[i].isActive())
            chosen = &all[i];
    }
    // All 16 slots running with other ids: nothing is started and 0 is returned.
    if (chosen == nullptr)
        return 0;
    // Stopping first makes the new interval count from this call rather than from the earlier
    // start.
    chosen->stop();
    chosen->setSingleShot(singleShot);
    chosen->eventId = id;
    chosen->owner = owner;
    chosen->value = value;
    // The interval is an int; larger values clamp, e.g. 0xFFFFFFFF ms becomes 2147483647.
    chosen->setInterval(ms > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(ms));
    chosen->start();
    return 1;
}

int timerStartOneShotWithValue(int owner, uint32_t id, uint32_t value, uint32_t ms)
{
    return owner > 2 ? 0 : timerStart(owner, id, value, ms, true);
}

int timerStartOneShot(int owner, uint32_t id, uint32_t ms)
{
    return timerStartOneShotWithValue(owner, id, 0, ms);
}

int timerStartPeriodicWithValue(int owner, uint32_t id, uint32_t value, uint32_t ms)
{
    if (owner > 2)
        return 0;
    // A zero period is taken as a request to stop the id.
    if (ms == 0)
        return timerStop(owner, id);
    return timerStart(owner, id, value, ms, false);
}

int timerStartPeriodic(int owner, uint32_t id, uint32_t ms)
{
    return timerStartPeriodicWithValue(owner, id, 0, ms);
}

int timerStop(int owner, uint32_t id)
{
    // The owner only gates the call; it is not compared with the owner stored in the timer.
    if (owner > 2 || !inMainThread("timer stop"))
        return 0;
    CEvTimer* all = timers();
    for (int i = 0; i < kTimerCount; ++i) {
        // Stops the first slot with the id and returns 1 even if that slot was already stopped.
        if (all[i].eventId == id) {
            all[i].stop();
            return 1;
        }
    }
    return 0;
}

// Gives the interval of a running timer with the id, -1 when it is stopped or no slot has the id.
int timerActiveInterval(uint32_t id)
{
    CEvTimer* all = timers();
    for (int i = 0; i < kTimerCount; ++i) {
        if (all[i].eventId == id)
            return all[i].isActive() ? all[i].interval() : -1;
    }
    return -1;
}

void evTimerInit()
{ }
