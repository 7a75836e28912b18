// What a colour-scheme change costs and where it goes: the console walked once
// (console_walk.h: every page built and shown, the widgets of a day's use
// alive), then the scheme changed on the console's display page by touch,
// from the release of the scheme's option to the application painted in it,
// once to each of the six schemes and back, three times; beside it the
// application's sheet alone made another scheme's (no page, no repaint), and
// the style-change events the widgets get in one change against the widgets
// alive (Qt's own restyle of a changed sheet gave a widget one for each
// widget above it).
// BENCH_SCHEME_PROFILE=<n> makes n changes in profiledSchemeChange() and
// nothing else, for a profiler that collects in that function alone:
//   valgrind --tool=callgrind --collect-atstart=no
//            --toggle-collect='*profiledSchemeChange*' gui_bench_scheme_change
// Build it in Release for figures.
#include "bench_report.h"
#include "console_walk.h"
#include "toolsviewconsoledisplay.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSchemeRounds = 3;

// Counts the style-change events the widgets get.
struct StyleChangeCounter : QObject {
    StyleChangeCounter() { qApp->installEventFilter(this); }
    ~StyleChangeCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && watched->isWidgetType())
            ++count;
        return false;
    }
    int count = 0;
};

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

int storedScheme()
{
    const std::vector<QWidget*> display = shownNamed(QStringLiteral("ToolsViewConsoleDisplay"));
    REQUIRE(display.size() == 1);
    return qobject_cast<ToolsViewWidgets::ToolsViewConsoleDisplay*>(display.front())->getStyle();
}

// The other scheme of each pair of changes: the next one round.
int otherScheme(int scheme)
{
    return (scheme + 1) % ColourSchemes::count();
}

__attribute__((noinline)) void profiledSchemeChange(ConsoleWalk& walk, int scheme)
{
    changeScheme(walk, scheme);
}

void walkOnce(ConsoleWalk& walk)
{
    for (const WalkPage& page : walkPages()) {
        walk.open(page);
        walk.returnHome();
    }
}

}  // namespace

TEST_CASE("bench: colour-scheme change")
{
    printMachineLoad("before");
    ConsoleWalk walk;
    walkOnce(walk);
    walk.open(walkPage("console_display"));
    const int stored = storedScheme();
    const int profiled = qEnvironmentVariableIntValue("BENCH_SCHEME_PROFILE");
    if (profiled > 0) {
        for (int n = 0; n < profiled; ++n)
            profiledSchemeChange(walk, n % 2 == 0 ? otherScheme(stored) : stored);
        walk.returnHome();
        return;
    }

    std::vector<double> changes;
    int restyled = 0;
    for (int round = 0; round < kSchemeRounds; ++round)
        for (int scheme = 0; scheme < ColourSchemes::count(); ++scheme)
            if (scheme != stored) {
                StyleChangeCounter counter;
                changes.push_back(changeScheme(walk, scheme));
                restyled = counter.count;
                changes.push_back(changeScheme(walk, stored));
            }

    std::vector<double> sheetAlone;
    for (int round = 0; round < kSchemeRounds; ++round)
        for (int scheme : {otherScheme(stored), stored}) {
            QElapsedTimer timer;
            timer.start();
            REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(scheme)));
            sheetAlone.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    pumpEvents();
    const int alive = QApplication::allWidgets().size();
    walk.returnHome();
    printMachineLoad("after");

    printFigure("colour-scheme change, release to painted",
                formatted("median %.0f ms, max %.0f ms (%.0f changes)", percentile(changes, 0.5),
                          percentile(changes, 1.0), double(changes.size())),
                "<= 300 ms");
    printFigure("the application's sheet alone, another scheme's",
                formatted("median %.0f ms, max %.0f ms", percentile(sheetAlone, 0.5), percentile(sheetAlone, 1.0)),
                "-");
    printFigure("style changes the widgets get in a change / widgets alive",
                formatted("%.0f / %.0f", double(restyled), double(alive)), "-");
    CHECK(std::find(changes.begin(), changes.end(), -1.0) == changes.end());
}
