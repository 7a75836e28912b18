// What the working screen costs while the console sprays: fieldconsole on the
// stand-in board with the simulated sprayer (nine sections, 8 km/h, master
// on), offscreen at 480x272, showing the working screen, beside the same
// program with an empty window in place of its screens (CONSOLE_EMPTY_WINDOW=1)
// on a second board. Both run at the same time, so that the machine's load
// falls on both alike; measured over 60 s after 10 s to settle:
// - the share of one CPU core each process uses, and its GUI thread; the
//   difference is the screens' share;
// - each repaint of the screen, timed inside the process by the preloaded
//   paint log (tests/gui/paintlog), each widget's 100 ms catch-up and 600 ms
//   refresh included: the GUI thread's CPU time and the wall time it took
//   (median, p99, max), and the widgets it painted;
// - the five slowest repaints, each with the widgets it painted (to see what
//   one of them did: PAINTLOG_STACKS, tests/gui/paintlog/paintstacks.h);
// - repaints per second, which widgets were painted how often, and each
//   process's resident memory at the end.
// Usage: gui_bench_workingscreen [window in s, default 60]
// Build it in Release for figures.
#include "bench_report.h"
#include "console_field.h"
#include "proc_cpu.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSettleMs = 10000;

struct Repaint {
    double atS = 0.0;
    double ms = 0.0;
    double cpuMs = 0.0;
    std::vector<std::string> painted;
};

// The repaints logged from byte offset on.
std::vector<Repaint> readRepaints(const std::string& path, std::streamoff from)
{
    std::ifstream in(path);
    in.seekg(from);
    std::vector<Repaint> repaints;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long long at = 0, ns = 0, cpuNs = 0;
        int count = 0;
        if (!(fields >> at >> ns >> cpuNs >> count))
            continue;
        Repaint r;
        r.atS = at / 1e3;
        r.ms = ns / 1e6;
        r.cpuMs = cpuNs / 1e6;
        std::string name;
        while (fields >> name)
            r.painted.push_back(name);
        repaints.push_back(r);
    }
    return repaints;
}

std::streamoff fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::ate);
    return in ? std::streamoff(in.tellg()) : 0;
}

// A console started on its own board, with the paint log preloaded.
bool startConsole(ConsoleField& field, bool emptyWindow)
{
    setenv("LD_PRELOAD", PAINTLOG_LIBRARY, 1);
    setenv("PAINTLOG_FILE", field.root.path("/paintlog.txt").c_str(), 1);
    // A sanitizer build's program checks that its runtime comes first.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    if (emptyWindow)
        setenv("CONSOLE_EMPTY_WINDOW", "1", 1);
    const bool started = field.start();
    unsetenv("LD_PRELOAD");
    unsetenv("PAINTLOG_FILE");
    unsetenv("CONSOLE_EMPTY_WINDOW");
    if (!started)
        std::printf("fieldconsole did not start\n%s\n", field.output.constData());
    return started;
}

struct Use {
    double process = 0.0;
    double gui = 0.0;
};

Use cpuUse(ConsoleField& field)
{
    const pid_t pid = pid_t(field.console.processId());
    return {cpuSeconds(pid), cpuSeconds(pid, pid)};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int windowMs = (argc > 1 ? std::atoi(argv[1]) : 60) * 1000;
    printMachineLoad("before");
    // Each board's root is in force while its console starts.
    ConsoleField screens;
    if (!startConsole(screens, false))
        return 1;
    ConsoleField empty;
    if (!startConsole(empty, true))
        return 1;
    const std::string logPath = screens.root.path("/paintlog.txt");
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < kSettleMs) {
        screens.pause(50);
        empty.pause(50);
    }

    const std::streamoff logFrom = fileSize(logPath);
    const Use screensBefore = cpuUse(screens);
    const Use emptyBefore = cpuUse(empty);
    QElapsedTimer window;
    window.start();
    while (window.elapsed() < windowMs) {
        screens.pause(50);
        empty.pause(50);
    }
    const double seconds = window.elapsed() / 1000.0;
    const Use screensAfter = cpuUse(screens);
    const Use emptyAfter = cpuUse(empty);
    const long screensKb = residentKb(std::to_string(screens.console.processId()));
    const long emptyKb = residentKb(std::to_string(empty.console.processId()));
    const std::vector<Repaint> repaints = readRepaints(logPath, logFrom);
    // What the screen had to follow: the sprayer at work.
    const double applied = screens.appliedRate(2000);
    screens.end(SIGTERM);
    empty.end(SIGTERM);
    printMachineLoad("after");

    std::vector<double> times, cpuTimes, widgets;
    std::map<std::string, int> perClass;
    for (const Repaint& r : repaints) {
        times.push_back(r.ms);
        cpuTimes.push_back(r.cpuMs);
        widgets.push_back(double(r.painted.size()));
        for (const std::string& name : r.painted)
            ++perClass[name];
    }
    const auto percent = [seconds](double before, double after) { return (after - before) * 100.0 / seconds; };
    const double screensProcess = percent(screensBefore.process, screensAfter.process);
    const double emptyProcess = percent(emptyBefore.process, emptyAfter.process);
    const double screensGui = percent(screensBefore.gui, screensAfter.gui);
    const double emptyGui = percent(emptyBefore.gui, emptyAfter.gui);
    std::printf("working screen while spraying, %.0f s, offscreen 480x272; applied rate at the end %.1f l/ha\n",
                seconds, applied);
    std::printf("CPU, %% of one core:             with screens   empty window   the screens' share\n");
    std::printf("  %-30s %12.2f %14.2f %14.2f points   target: <= 0.2 points\n", "whole process", screensProcess,
                emptyProcess, screensProcess - emptyProcess);
    std::printf("  %-30s %12.2f %14.2f %14.2f points\n", "GUI thread", screensGui, emptyGui, screensGui - emptyGui);
    std::printf("resident memory at the end:      %9.1f MB %11.1f MB\n", screensKb / 1024.0, emptyKb / 1024.0);
    std::printf("repaints of the working screen: %.2f /s (%zu)\n", repaints.size() / seconds, repaints.size());
    printFigure("GUI-thread CPU per repaint, median", formatted("%.3f ms", percentile(cpuTimes, 0.5)), "-");
    printFigure("GUI-thread CPU per repaint, p99", formatted("%.3f ms", percentile(cpuTimes, 0.99)), "<= 4 ms");
    printFigure("GUI-thread CPU per repaint, max", formatted("%.3f ms", percentile(cpuTimes, 1.0)), "-");
    printFigure(
        "wall time per repaint, median / p99 / max",
        formatted("%.3f / %.3f / %.3f ms", percentile(times, 0.5), percentile(times, 0.99), percentile(times, 1.0)),
        "-");
    printFigure("widgets painted per repaint, median / max",
                formatted("%.0f / %.0f", percentile(widgets, 0.5), percentile(widgets, 1.0)),
                "the widget that changed");
    // A slow repaint among cheap ones is told by the widgets it painted.
    std::vector<Repaint> slowest = repaints;
    std::sort(slowest.begin(), slowest.end(), [](const Repaint& a, const Repaint& b) { return a.cpuMs > b.cpuMs; });
    slowest.resize(std::min<size_t>(slowest.size(), 5));
    std::printf("slowest repaints (GUI-thread CPU, wall, at s since the first repaint, widgets):\n");
    for (const Repaint& r : slowest) {
        std::printf("  %8.3f ms %8.3f ms %8.1f s ", r.cpuMs, r.ms, r.atS);
        for (const std::string& name : r.painted)
            std::printf(" %s", name.c_str());
        std::printf("\n");
    }
    std::printf("widgets painted, per second:\n");
    std::vector<std::pair<int, std::string>> ranked;
    for (const auto& entry : perClass)
        ranked.emplace_back(entry.second, entry.first);
    std::sort(ranked.rbegin(), ranked.rend());
    for (const auto& entry : ranked)
        std::printf("  %-32s %8.2f\n", entry.second.c_str(), entry.first / seconds);
    return 0;
}
