/*
 * Samples the GUI thread's call stacks while it repaints and prints them when a repaint used
 * enough CPU. install() must run first, on the thread to be sampled: it reads the threshold, opens
 * the output and creates a monotonic-clock timer whose SIGPROF goes to that thread alone. Each
 * repaint calls begin() and then end(). begin() clears the sample count, records the thread's
 * resource usage and arms the timer. The signal handler copies one backtrace per tick into a fixed
 * array. end() disarms the timer and, at or over the threshold, writes a header with usage deltas
 * and the symbolized stacks.
 */
#include "paintstacks.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace PaintStacks {

namespace {

// Frames kept per sample: backtrace() fills from the innermost frame outward, so deeper stacks
// lose their outermost frames.
constexpr int kDepth = 48;
// At one tick per 100 us, 4000 samples cover 400 ms of repaint; onTick drops the ticks after that.
constexpr int kSamples = 4000;
constexpr long kPeriodNs = 100000;

struct Sample {
    int depth;
    void* frames[kDepth];
};

// Static storage, so the handler writes samples without allocating.
std::array<Sample, kSamples> samples;
// Shared between the handler and the thread it interrupts, hence volatile sig_atomic_t.
volatile sig_atomic_t taken = 0;
volatile sig_atomic_t sampling = 0;
rusage usageBefore;
timer_t timer;
long long thresholdNs = 0;
std::FILE* out = nullptr;

void onTick(int)
{
    // A tick that arrives after end() has cleared sampling, or after the array is full, records
    // nothing.
    if (!sampling || taken >= kSamples)
        return;
    Sample& s = samples[static_cast<size_t>(taken)];
    s.depth = backtrace(s.frames, kDepth);
    taken = taken + 1;
}

// Only tv_nsec is set, so ns must stay under one second. arm(100000) fires after 100 us and then
// every 100 us; arm(0) disarms.
void arm(long ns)
{
    itimerspec spec{};
    spec.it_value.tv_nsec = ns;
    spec.it_interval.tv_nsec = ns;
    timer_settime(timer, 0, &spec, nullptr);
}

std::string frameName(void* address)
{
    Dl_info info{};
    // Without a symbol, the name falls back to the object's file name and the offset from its load
    // base, e.g. "name.so+0x1234", with "?" when there is no file name.
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) {
        char raw[64];
        const char* file = info.dli_fname != nullptr ? std::strrchr(info.dli_fname, '/') : nullptr;
        std::snprintf(raw, sizeof raw, "%s+%#lx", file != nullptr ? file + 1 : "?",
                      static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase)));
        return raw;
    }
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, freed below. When it fails, the mangled name is
    // kept.
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

}  // namespace

bool install()
{
    const char* limit = std::getenv("PAINTLOG_STACKS");
    if (limit == nullptr || *limit == '\0')
        return false;
    // The variable is in milliseconds: "2.5" gives 2500000 ns.
    thresholdNs = static_cast<long long>(std::atof(limit) * 1e6);
    // Each process its own file: a benchmark preloads the log into two.
    const char* path = std::getenv("PAINTLOG_STACKS_FILE");
    // A file per process: path "stacks" in process 4321 writes "stacks.4321".
    out = path != nullptr && *path != '\0'
              ? std::fopen((std::string(path) + "." + std::to_string(getpid())).c_str(), "w")
              : stderr;
    if (out == nullptr)
        return false;
    // backtrace() loads its unwinder on first use: not inside a signal handler.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction action { };
    action.sa_handler = onTick;
    // SA_RESTART makes a blocking call interrupted by a tick resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGPROF, &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGPROF;
    // The signal goes to the thread that called install(), so only that thread is ever sampled.
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    // A thread CPU-time timer only fires on the scheduler's tick (1 to 4 ms):
    // too coarse for a repaint. The monotonic clock samples the repaint's
    // wall time; the CPU time printed beside it tells how much of it ran.
    return timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
}

void begin()
{
    // The count and usage baseline are reset before sampling is set and the timer armed, so no
    // tick writes at a stale index.
    taken = 0;
    getrusage(RUSAGE_THREAD, &usageBefore);
    sampling = 1;
    arm(kPeriodNs);
}

void end(long long at, long long cpuNs)
{
    // Sampling is cleared before disarming, so a tick already on its way records nothing.
    sampling = 0;
    arm(0);
    // Below the threshold nothing is printed, and the next begin() overwrites the samples.
    if (cpuNs < thresholdNs)
        return;
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    // The usage figures are differences from the baseline taken in begin().
    std::fprintf(out,
                 "repaint at %lld ms: %.3f ms CPU, %d samples; page faults %ld minor %ld major, "
                 "context switches %ld voluntary %ld involuntary\n",
                 at, cpuNs / 1e6, static_cast<int>(taken), usage.ru_minflt - usageBefore.ru_minflt,
                 usage.ru_majflt - usageBefore.ru_majflt, usage.ru_nvcsw - usageBefore.ru_nvcsw,
                 usage.ru_nivcsw - usageBefore.ru_nivcsw);
    for (int i = 0; i < taken; ++i) {
        const Sample& s = samples[static_cast<size_t>(i)];
        // Frames 0..1 are the handler and the signal trampoline.
        for (int f = 2; f < s.depth; ++f)
            std::fprintf(out, "%s%s", f > 2 ? " <- " : "  ", frameName(s.frames[f]).c_str());
        std::fputc('\n', out);
    }
    std::fflush(out);
}

}  // namespace PaintStacks
