// What a page change costs: the end-to-end walk of console_walk.h (offscreen,
// 480x272, the real core in this process) timed from each touch's release to
// the new page painted, over every page change of the walk; median, p99 and
// the three slowest pages (their median over the walks); the changes to the
// home view (median and slowest); the page faults (minor and major) and the
// CPU (user and system) of the ten walks; the process's
// resident memory and the widgets alive at the start (the main window built,
// styled and shown, as at "Init. Done"), after one walk and after ten (a leak
// per page shows as growth); and the colour-scheme change on the console's
// display page, from the release of the scheme's option to the application
// painted in it, once to each of the six schemes and back, three times.
// Build it in Release for figures (the harness and the test framework are in
// the resident memory too: a few hundred kB).
// Under AddressSanitizer run it with ASAN_OPTIONS=quarantine_size_mb=0: the
// quarantine of freed blocks otherwise shows as growth and slows every change.
#include "bench_report.h"
#include "console_walk.h"
#include "toolsviewconsoledisplay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWalks = 10;
constexpr int kSchemeRounds = 3;

int widgetsAlive()
{
    return QApplication::allWidgets().size();
}

// One walk: every page opened from the home view and left home again, then
// each page's back and home buttons.
void walkOnce(ConsoleWalk& walk)
{
    for (const WalkPage& page : walkPages()) {
        walk.open(page);
        walk.returnHome();
    }
    for (const WalkPage& page : walkPages())
        walk.checkWaysOut(page);
    // The tests' record of the core's events is not read here: emptied, it
    // keeps its room and does not grow with the walks.
    postedEventList().clear();
}

// The scheme chosen on the display page by touch; the time of the option's touch, ms.
double changeScheme(ConsoleWalk& walk, int scheme)
{
    double ms = -1.0;
    walk.onPageChange = [&](const std::string& page, qint64 nanoseconds) {
        if (page == "scheme changed")
            ms = double(nanoseconds) / 1e6;
    };
    walk.touch("m_btnColorScheme", "scheme grid");
    walk.chooseOption(scheme, "scheme changed");
    walk.onPageChange = nullptr;
    return ms;
}

}  // namespace

TEST_CASE("bench: page changes of the walk")
{
    printMachineLoad("before");
    ConsoleWalk walk;
    const long atStart = residentKb();
    const int widgetsAtStart = widgetsAlive();
    // The timings are the harness's: a page's index and the time, in room
    // made after the first walk, so that what grows over the walks is the
    // console and not this record.
    std::vector<std::string> pageNames;
    std::vector<std::pair<uint16_t, float>> changes;
    walk.onPageChange = [&](const std::string& page, qint64 nanoseconds) {
        auto known = std::find(pageNames.begin(), pageNames.end(), page);
        if (known == pageNames.end())
            known = pageNames.insert(pageNames.end(), page);
        changes.emplace_back(uint16_t(known - pageNames.begin()), float(double(nanoseconds) / 1e6));
    };
    const ProcessUsage beforeWalks = ProcessUsage::now();
    walkOnce(walk);
    const long afterOne = residentKb();
    const int widgetsAfterOne = widgetsAlive();
    changes.reserve(changes.size() * kWalks);
    for (int n = 1; n < kWalks; ++n)
        walkOnce(walk);
    const ProcessUsage walks = ProcessUsage::now() - beforeWalks;
    const long afterTen = residentKb();
    const int widgetsAfterTen = widgetsAlive();
    walk.onPageChange = nullptr;

    walk.open(walkPage("console_display"));
    const std::vector<QWidget*> display = shownNamed(QStringLiteral("ToolsViewConsoleDisplay"));
    REQUIRE(display.size() == 1);
    const int stored = qobject_cast<ToolsViewWidgets::ToolsViewConsoleDisplay*>(display.front())->getStyle();
    std::vector<double> schemeChanges;
    for (int round = 0; round < kSchemeRounds; ++round)
        for (int scheme = 0; scheme < ColourSchemes::count(); ++scheme)
            if (scheme != stored) {
                schemeChanges.push_back(changeScheme(walk, scheme));
                schemeChanges.push_back(changeScheme(walk, stored));
            }
    walk.returnHome();
    printMachineLoad("after");

    std::vector<double> all;
    std::map<std::string, std::vector<double>> byPage;
    for (const auto& change : changes) {
        all.push_back(change.second);
        byPage[pageNames[change.first]].push_back(change.second);
    }
    std::vector<std::pair<double, std::string>> pages;
    for (const auto& entry : byPage)
        pages.emplace_back(percentile(entry.second, 0.5), entry.first);
    std::sort(pages.rbegin(), pages.rend());
    std::printf("page changes: %zu over %d walks of %zu pages\n", all.size(), kWalks, walkPages().size());
    std::printf("release to painted: median %.2f ms, p99 %.2f ms, slowest %.2f ms\n", percentile(all, 0.5),
                percentile(all, 0.99), percentile(all, 1.0));
    std::printf("slowest pages (median of their changes):\n");
    for (size_t i = 0; i < std::min<size_t>(3, pages.size()); ++i)
        std::printf("  %-24s %.2f ms\n", pages[i].second.c_str(), pages[i].first);
    const std::vector<double>& home = byPage["home"];
    printFigure("changes to the home view, release to painted",
                formatted("median %.2f ms, slowest %.2f ms (%.0f changes)", percentile(home, 0.5),
                          percentile(home, 1.0), double(home.size())),
                "-");
    printFigure("page faults of the ten walks, minor / major",
                formatted("%.0f / %.0f", double(walks.minorFaults), double(walks.majorFaults)), "-");
    printFigure("CPU of the ten walks, user + system", formatted("%.2f s", walks.cpuSeconds), "-");
    printFigure("resident memory at the start", formatted("%.1f MB", atStart / 1024.0), "<= 42 MB");
    printFigure("resident memory after one walk", formatted("%.1f MB", afterOne / 1024.0), "<= 42 MB");
    printFigure("resident memory after ten walks",
                formatted("%.1f MB (%+.0f kB since one walk)", afterTen / 1024.0, double(afterTen - afterOne)),
                "<= 42 MB, at most +20 kB");
    printFigure("widgets alive at the start / one walk / ten",
                formatted("%.0f / %.0f / %.0f", widgetsAtStart, widgetsAfterOne, widgetsAfterTen), "-");
    printFigure("colour-scheme change, release to painted",
                formatted("median %.0f ms, max %.0f ms (%.0f changes)", percentile(schemeChanges, 0.5),
                          percentile(schemeChanges, 1.0), double(schemeChanges.size())),
                "<= 300 ms");
    CHECK(!all.empty());
    CHECK(std::find(schemeChanges.begin(), schemeChanges.end(), -1.0) == schemeChanges.end());
}
