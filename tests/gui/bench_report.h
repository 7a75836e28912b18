#pragma once
// What the console's benchmarks print beside their figures: how loaded the
// machine was, a figure against its target, and percentiles. Header only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

// Load averages (1, 5, 15 min) and cores: the figures of a loaded machine are
// worse than those of the 2-core machine the targets are for.
inline void printMachineLoad(const char* when)
{
    std::ifstream in("/proc/loadavg");
    double one = 0.0, five = 0.0, fifteen = 0.0;
    in >> one >> five >> fifteen;
    std::printf("machine %s: load average %.2f %.2f %.2f on %u cores\n", when, one, five, fifteen,
                std::thread::hardware_concurrency());
}

// One line: the name, the figure as formatted, and the target beside it.
inline void printFigure(const char* name, const std::string& figure, const char* target)
{
    std::printf("  %-44s %-28s target: %s\n", name, figure.c_str(), target);
}

inline std::string formatted(const char* format, double a, double b = 0.0, double c = 0.0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The value below which that share of the values lie (nearest rank); 0 for none.
inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values[at];
}

// Resident memory of a process ("self" for this one), kB; -1 when unreadable.
inline long residentKb(const std::string& pid = "self")
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// This process's page faults and CPU (all its threads), for the difference
// over a stretch of work.
struct ProcessUsage {
    long minorFaults = 0;
    long majorFaults = 0;
    double cpuSeconds = 0.0;  // user + system

    static ProcessUsage now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        ProcessUsage taken;
        taken.minorFaults = usage.ru_minflt;
        taken.majorFaults = usage.ru_majflt;
        taken.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        return taken;
    }

    ProcessUsage operator-(const ProcessUsage& earlier) const
    {
        ProcessUsage spent;
        spent.minorFaults = minorFaults - earlier.minorFaults;
        spent.majorFaults = majorFaults - earlier.majorFaults;
        spent.cpuSeconds = cpuSeconds - earlier.cpuSeconds;
        return spent;
    }
};
