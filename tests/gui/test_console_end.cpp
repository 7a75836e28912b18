// The end of the console on SIGTERM while its threads are busy: the simulated
// sprayer sends pulses and the section controller frames, and the console is
// ended at varying moments after its start. Every end must be clean, with the
// store written; a thread left reading what the program's end has freed shows
// as a sanitizer report or a crash in some of the cycles. The tests run it in
// parts side by side (CONSOLE_END_PART): under ThreadSanitizer every end waits
// a second before the program exits, and the test mostly waits.
#include "console_field.h"
#include "gui_test.h"

#include <doctest/doctest.h>

#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

constexpr int kCycles = 36;

// The cycles of the part CONSOLE_END_PART names ("k/n": every n-th cycle from
// the k-th), all of them when it is unset, none when it names no part.
std::vector<int> cyclesToRun()
{
    int part = 1;
    int parts = 1;
    const QByteArray named = qgetenv("CONSOLE_END_PART");
    if (!named.isEmpty() && std::sscanf(named.constData(), "%d/%d", &part, &parts) != 2)
        return {};
    std::vector<int> cycles;
    if (part >= 1 && part <= parts)
        for (int cycle = part - 1; cycle < kCycles; cycle += parts)
            cycles.push_back(cycle);
    return cycles;
}

bool sanitizerReport(const QByteArray& output)
{
    return output.contains("AddressSanitizer") || output.contains("ThreadSanitizer") ||
           output.contains("runtime error:") || output.contains("LeakSanitizer");
}

}  // namespace

TEST_CASE("started and ended by SIGTERM again and again while spraying, the console always ends clean")
{
    const std::vector<int> cycles = cyclesToRun();
    REQUIRE_MESSAGE(!cycles.empty(), "CONSOLE_END_PART names no part: ", qgetenv("CONSOLE_END_PART").toStdString());
    WithGuiApplication app;
    ConsoleField field;
    int clean = 0;
    for (const int cycle : cycles) {
        CAPTURE(cycle);
        REQUIRE(field.start());
        // From right after "Init. Done" up to 1.4 s later, in steps the cycles walk through.
        field.pause(1 + (cycle * 137) % 1400);
        REQUIRE(field.end(SIGTERM));
        const bool ok = field.console.exitStatus() == QProcess::NormalExit && field.console.exitCode() == 0 &&
                        !sanitizerReport(field.output);
        if (!ok) {
            CAPTURE(field.console.exitStatus());
            CAPTURE(field.console.exitCode());
            CAPTURE(field.output.right(3000).toStdString());
            CHECK(ok);
        }
        clean += ok ? 1 : 0;
        CHECK(QFileInfo(QString::fromStdString(field.storePath())).size() == 2994);
    }
    CHECK(clean == int(cycles.size()));
}
