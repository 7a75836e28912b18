// Start-up of fieldconsole beside the same program with an empty window in
// place of its screens (CONSOLE_EMPTY_WINDOW=1), on the stand-in board with
// the simulated sprayer, offscreen at 480x272. For each, per round: a cold
// start on a fresh board (no store, no picture cache yet), then warm starts on
// the same board, each ended by SIGTERM. The two alternate, so that the
// machine's load falls on both alike. Per start:
// - CPU time of the whole process from exec to "Init. Done" (read as the line
//   arrives: the few ms the reader takes to wake are in it);
// - resident memory and widgets alive at "Init. Done" (counted by the
//   preloaded probe, tests/gui/paintlog, in the first turn of the event loop).
// Usage: gui_bench_startup [rounds, default 3] [warm starts per round, default 3]
// Build it in Release for figures.
#include "bench_report.h"
#include "console_field.h"
#include "proc_cpu.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <signal.h>
#include <string>
#include <vector>

namespace {

struct Start {
    double cpuMs = 0.0;
    long rssKb = 0;
    int widgets = -1;
};

struct Figures {
    std::vector<double> coldMs, warmMs, rssKb, widgets;
};

int lastCount(const std::string& path)
{
    const std::string text = readTextFile(path);
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos)
        return -1;
    const size_t begin = text.find_last_of('\n', end);
    return std::atoi(text.c_str() + (begin == std::string::npos ? 0 : begin + 1));
}

// One start of the console on the field's board; false when it did not start.
bool startOnce(ConsoleField& field, bool emptyWindow, Start* start)
{
    const std::string countPath = field.root.path("/widgetcount.txt");
    std::remove(countPath.c_str());
    setenv("LD_PRELOAD", PAINTLOG_LIBRARY, 1);
    setenv("WIDGETCOUNT_FILE", countPath.c_str(), 1);
    // A sanitizer build's program checks that its runtime comes first.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    if (emptyWindow)
        setenv("CONSOLE_EMPTY_WINDOW", "1", 1);
    const bool started = field.start();
    const pid_t pid = pid_t(field.console.processId());
    if (started) {
        start->cpuMs = cpuSeconds(pid) * 1000.0;
        start->rssKb = residentKb(std::to_string(pid));
    }
    unsetenv("LD_PRELOAD");
    unsetenv("WIDGETCOUNT_FILE");
    unsetenv("CONSOLE_EMPTY_WINDOW");
    if (!started) {
        std::printf("fieldconsole did not start\n%s\n", field.output.constData());
        return false;
    }
    ::kill(pid, SIGUSR1);
    field.waitFor([&] { return lastCount(countPath) >= 0; }, 30000);
    start->widgets = lastCount(countPath);
    return field.end(SIGTERM);
}

void printRange(const char* name, const std::vector<double>& values, const char* unit, const char* target)
{
    printFigure(
        name,
        formatted("%.0f (%.0f-%.0f) ", percentile(values, 0.5), percentile(values, 0.0), percentile(values, 1.0)) +
            unit,
        target);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const int warmStarts = argc > 2 ? std::atoi(argv[2]) : 3;
    printMachineLoad("before");
    std::map<bool, Figures> figures;
    for (int round = 0; round < rounds; ++round) {
        for (const bool emptyWindow : {false, true}) {
            ConsoleField field;
            Figures& f = figures[emptyWindow];
            Start start;
            if (!startOnce(field, emptyWindow, &start))
                return 1;
            f.coldMs.push_back(start.cpuMs);
            f.rssKb.push_back(double(start.rssKb));
            f.widgets.push_back(start.widgets);
            for (int n = 0; n < warmStarts; ++n) {
                if (!startOnce(field, emptyWindow, &start))
                    return 1;
                f.warmMs.push_back(start.cpuMs);
                f.rssKb.push_back(double(start.rssKb));
                f.widgets.push_back(start.widgets);
            }
        }
    }
    printMachineLoad("after");
    std::printf("start-up, exec to \"Init. Done\", %d cold and %d warm starts each; median (min-max)\n", rounds,
                rounds * warmStarts);
    for (const bool emptyWindow : {false, true}) {
        const Figures& f = figures[emptyWindow];
        std::printf("%s\n", emptyWindow ? "empty window (platform and core alone):" : "fieldconsole with its screens:");
        printRange("CPU, cold", f.coldMs, "ms", "-");
        printRange("CPU, warm", f.warmMs, "ms", "-");
        printFigure("resident memory at \"Init. Done\"", formatted("%.1f MB", percentile(f.rssKb, 0.5) / 1024.0),
                    emptyWindow ? "-" : "<= 40 MB");
        printFigure("widgets alive at \"Init. Done\"", formatted("%.0f", percentile(f.widgets, 0.5)), "-");
    }
    std::printf("what the screens add (medians):\n");
    for (const char* kind : {"cold", "warm"}) {
        const bool cold = std::string(kind) == "cold";
        const double screens = percentile(cold ? figures[false].coldMs : figures[false].warmMs, 0.5);
        const double core = percentile(cold ? figures[true].coldMs : figures[true].warmMs, 0.5);
        printFigure((std::string("CPU, ") + kind + ": screens / core and platform").c_str(),
                    formatted("+%.0f ms = %.2f x", screens - core, core > 0.0 ? (screens - core) / core : 0.0),
                    "<= 0.5 x");
    }
    printFigure(
        "resident memory",
        formatted("+%.1f MB", (percentile(figures[false].rssKb, 0.5) - percentile(figures[true].rssKb, 0.5)) / 1024.0),
        "-");
    return 0;
}
