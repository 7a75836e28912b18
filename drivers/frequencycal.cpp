/*
 * Turns the latest counter measurement (a count over a period, scaled by a factor) into a
 * frequency under a lock. The result is reported as 0 once the measurement is older than the
 * timeout, or when it is not above 1000/timeout. For example, with a 500 ms timeout any value of
 * 2.0 or less reads 0.
 */
#include "frequencycal.h"

#include "clock.h"

#include <cmath>

FrequencyCal::FrequencyCal(uint32_t timeoutMs, float factor)
    : mLastTime(0), mCount(0), mPeriod(1), mTimeoutMs(timeoutMs), mFactor(factor),
      mMinimum(timeoutMs ? 1000.0f / static_cast<float>(timeoutMs) : INFINITY)
{ }

FrequencyCal::~FrequencyCal() = default;

void FrequencyCal::addMeasurement(uint32_t count, uint32_t period)
{
    if (period == 0)
        return;
    mLock.lock();
    mLastTime = clockGetMs();
    mCount = count;
    mPeriod = period;
    mLock.unlock();
}

float FrequencyCal::frequency()
{
    mLock.lock();
    const uint32_t lastTime = mLastTime;
    const uint32_t count = mCount;
    const uint32_t period = mPeriod;
    mLock.unlock();
    // The signed difference keeps the age test correct across wraparound of the millisecond clock.
    if (static_cast<int32_t>(lastTime + mTimeoutMs - clockGetMs()) <= 0)
        return 0.0f;
    const float f = static_cast<float>(count) * mFactor / static_cast<float>(period);
    return f <= mMinimum ? 0.0f : f;
}
