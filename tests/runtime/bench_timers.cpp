// Timing of the software timer thread on the real clock: a 100 ms periodic
// timer whose expire takes 30 ms, which is armed again from the moment its
// expire returned and so fires every 130 ms on an idle machine. Prints the
// mean, shortest and longest gap between two firings.
// Usage: runtime_bench_timers [firings, default 50]
#include "threadfunc.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

long long monotonicUs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class Periodic : public threadfunc::TTimerBase {
public:
    explicit Periodic(int firings) : mFirings(firings) { }
    ~Periodic() override { detach(); }

    bool done() const { return mDone.load(); }
    std::vector<long long> stamps()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mStamps;
    }

protected:
    void expire() override
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mStamps.push_back(monotonicUs());
            if (static_cast<int>(mStamps.size()) >= mFirings) {
                stop();
                mDone = true;
            }
        }
        threadfunc::sleep(30);
    }

private:
    const int mFirings;
    std::mutex mLock;
    std::vector<long long> mStamps;
    std::atomic<bool> mDone{false};
};

}  // namespace

int main(int argc, char** argv)
{
    const int firings = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;
    Periodic timer(firings);
    timer.startPeriodic(100);
    while (!timer.done())
        threadfunc::sleep(50);
    const std::vector<long long> stamps = timer.stamps();
    std::vector<double> gaps;
    for (size_t i = 1; i < stamps.size(); ++i)
        gaps.push_back((stamps[i] - stamps[i - 1]) / 1000.0);
    double total = 0;
    for (double gap : gaps)
        total += gap;
    std::printf("periodic 100 ms + 30 ms expire, %zu gaps: mean %.1f ms, min %.1f ms, max %.1f ms (ideal 130)\n",
                gaps.size(), total / gaps.size(), *std::min_element(gaps.begin(), gaps.end()),
                *std::max_element(gaps.begin(), gaps.end()));
    return 0;
}
