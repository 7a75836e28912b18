// Records the calls of the process core's functions made by the store.
#include <cstring>
#include <mutex>

#include "store_doubles.h"

#include "dshooks.h"
#include "dsvcappl.h"

namespace {
// One mutex guards both lists, so a hook fired from one of the store's threads cannot push while a
// test is swapping a list out.
std::mutex lock;
// Every hook call in the order it arrived, each holding its own copy of the value bytes.
std::vector<HookCall> hookCalls;
std::vector<uint32_t> counterSetups;

// Copies size bytes out of value while holding the lock, so the record outlives the caller's
// buffer; every hook gets 0 back.
uint32_t record(const char* hook, uint32_t id, const void* value, uint32_t size, uint16_t type)
{
    std::lock_guard<std::mutex> guard(lock);
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    hookCalls.push_back(HookCall{hook, id, std::vector<uint8_t>(bytes, bytes + size), type});
    return 0;
}

// Keeps each counter number handed to the registered counter-setup function, in call order.
uint32_t pulsupdtInitSpecificPulsCounters(uint32_t counter)
{
    std::lock_guard<std::mutex> guard(lock);
    counterSetups.push_back(counter);
    return 0;
}

uint32_t pulsupdtNewFlowCal(uint32_t id, const void* value, uint32_t size, uint16_t type)
{
    return record("pulsupdtNewFlowCal", id, value, size, type);
}

uint32_t pulsupdtNewFlowCalCorr(uint32_t id, const void* value, uint32_t size, uint16_t type)
{
    return record("pulsupdtNewFlowCalCorr", id, value, size, type);
}

uint32_t pulsupdtNewFlowCalNH3Corr(uint32_t id, const void* value, uint32_t size, uint16_t type)
{
    return record("pulsupdtNewFlowCalNH3Corr", id, value, size, type);
}

uint32_t pulsupdtSpeedSourceChanged(uint32_t id, const void* value, uint32_t size, uint16_t type)
{
    return record("pulsupdtSpeedSourceChanged", id, value, size, type);
}

uint32_t processFillFlowCalChanged(uint32_t id, const void* value, uint32_t size, uint16_t type)
{
    return record("processFillFlowCalChanged", id, value, size, type);
}

uint32_t processPulseRatioChanged(uint32_t id, const void* value, uint32_t size, uint16_t type)
{
    return record("processPulseRatioChanged", id, value, size, type);
}
}  // namespace

// Swapping under the lock returns the calls made since the previous take and leaves the list
// empty, so each test sees only the calls it caused.
std::vector<HookCall> takeHookCalls()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<HookCall> calls;
    calls.swap(hookCalls);
    return calls;
}

std::vector<uint32_t> takeCounterSetups()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<uint32_t> calls;
    calls.swap(counterSetups);
    return calls;
}

// Until this runs, none of the recording functions is registered with the store, so calls made
// before it never reach the lists.
void registerStoreDoubles()
{
    datastoreRegisterChangeHook(DS_HOOK_NEW_FLOW_CAL, pulsupdtNewFlowCal);
    datastoreRegisterChangeHook(DS_HOOK_NEW_FLOW_CAL_CORR, pulsupdtNewFlowCalCorr);
    datastoreRegisterChangeHook(DS_HOOK_NEW_FLOW_CAL_NH3_CORR, pulsupdtNewFlowCalNH3Corr);
    datastoreRegisterChangeHook(DS_HOOK_SPEED_SOURCE_CHANGED, pulsupdtSpeedSourceChanged);
    datastoreRegisterChangeHook(DS_HOOK_FILL_FLOW_CAL_CHANGED, processFillFlowCalChanged);
    datastoreRegisterChangeHook(DS_HOOK_PULSE_RATIO_CHANGED, processPulseRatioChanged);
    dsvcapplRegisterCounterSetup(pulsupdtInitSpecificPulsCounters);
}
