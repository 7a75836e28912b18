// A stop asked for at any moment of the console's start, on a board that
// sprays: SIGTERM is sent from right after the program is started up to a
// little after "Init. Done", the moment moving through the start from round to
// round. Every round must end the console with exit code 0 and leave its store
// whole and valid; a request that the start loses leaves the console running
// on, one that comes before the program catches the signal kills it. Several
// consoles, each on a board of its own, take the rounds side by side.
#include "console_field.h"
#include "gui_test.h"

#include <doctest/doctest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <dirent.h>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 50;
constexpr int kLanes = 5;
// The last rounds send the signal after "Init. Done", up to this share of a
// whole start later.
constexpr double kAfterStartShare = 0.2;
constexpr int kLimitMs = 60000;
const QByteArray kInitDone = "Init. Done - fieldconsole\n";

bool sanitizerReport(const QByteArray& output)
{
    return output.contains("AddressSanitizer") || output.contains("runtime error:") || output.contains("LeakSanitizer");
}

std::string procPath(const QProcess& process, const std::string& name)
{
    return "/proc/" + std::to_string(process.processId()) + "/" + name;
}

// True when the process has a handler installed for SIGTERM.
bool catchesSigterm(const QProcess& process)
{
    std::ifstream status(procPath(process, "status"));
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "SigCgt:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// True when the process holds the file open.
bool holdsFile(const QProcess& process, const std::string& path)
{
    const std::string fdDir = procPath(process, "fd");
    DIR* dir = opendir(fdDir.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        char target[4096];
        const ssize_t length = readlink((fdDir + "/" + entry->d_name).c_str(), target, sizeof target);
        found = found || (length > 0 && path.compare(0, std::string::npos, target, size_t(length)) == 0);
    }
    closedir(dir);
    return found;
}

// Starts the console on the field's own board (the process's system root is
// the last board made).
void startOnBoard(ConsoleField& field)
{
    field.output.clear();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CONSOLE_SYSROOT", QString::fromStdString(field.root.dir()));
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    field.console.setProcessEnvironment(env);
    field.console.setWorkingDirectory(QString::fromStdString(field.root.path("/usr/local/velmar")));
    field.console.start(fieldconsolePath(), QStringList());
}

struct Outcome {
    int round;
    bool ok;
    bool initDone;
    std::string failure;
};

// One console started and stopped again and again, a step per look.
struct Lane {
    enum class Step { Idle, Catching, Waiting, Ending };
    std::unique_ptr<ConsoleField> field;
    Step step = Step::Idle;
    int round = -1;
    double share = 0.0;
    bool fromInitDone = false;
    bool initDone = false;
    QElapsedTimer clock;
    QElapsedTimer limit;
};

// The lanes go in the reverse order of their making: each board restores the
// system root that was set before it.
struct Lanes : std::vector<Lane> {
    Lanes() : std::vector<Lane>(kLanes) { }
    ~Lanes()
    {
        while (!empty())
            pop_back();
    }
};

// Runs the main thread's events until done() holds, looking every millisecond.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QTimer tick;
    tick.start(1);
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace

TEST_CASE("SIGTERM at any moment of the start ends the console with exit code 0 and its store whole")
{
    WithGuiApplication app;
    Lanes lanes;
    for (Lane& lane : lanes)
        lane.field = std::make_unique<ConsoleField>();

    // A whole start of every console side by side, which also makes the
    // stores, gives the length of a start.
    QElapsedTimer startTime;
    startTime.start();
    std::vector<qint64> startMs(kLanes, -1);
    for (Lane& lane : lanes)
        startOnBoard(*lane.field);
    REQUIRE(runUntil(
        [&] {
            bool all = true;
            for (int i = 0; i < kLanes; ++i) {
                ConsoleField& field = *lanes[i].field;
                field.output.append(field.console.readAll());
                if (startMs[i] < 0 && field.output.contains(kInitDone))
                    startMs[i] = startTime.elapsed();
                all = all && startMs[i] >= 0 && StoreFile(field.storePath()).valid();
            }
            return all;
        },
        kLimitMs * 2));
    qint64 sum = 0;
    for (int i = 0; i < kLanes; ++i) {
        REQUIRE(lanes[i].field->end(SIGTERM));
        REQUIRE(lanes[i].field->console.exitCode() == 0);
        sum += startMs[i];
    }
    const double meanStartMs = double(sum) / kLanes;
    MESSAGE("a start of " << kLanes << " consoles side by side took " << meanStartMs << " ms");

    std::vector<Outcome> outcomes;
    int next = 0, caughtBeforeStore = 0;
    const auto look = [&](Lane& lane) {
        ConsoleField& field = *lane.field;
        QProcess& console = field.console;
        field.output.append(console.readAll());
        const auto fail = [&](const std::string& why) {
            outcomes.push_back({lane.round, false, lane.initDone, why + "\n" + field.output.right(3000).toStdString()});
            console.kill();
            console.waitForFinished(kLimitMs);
            lane.step = Lane::Step::Idle;
        };
        if (lane.step == Lane::Step::Idle) {
            if (next == kRounds)
                return;
            lane.round = next++;
            lane.share = (1.0 + kAfterStartShare) * lane.round / (kRounds - 1);
            lane.fromInitDone = false;
            lane.clock.start();
            lane.limit.start();
            startOnBoard(field);
            if (!console.waitForStarted(kLimitMs))
                return fail("not started");
            lane.step = Lane::Step::Catching;
            return;
        }
        if (lane.limit.elapsed() > kLimitMs)
            return fail("no progress in its step");
        if (lane.step == Lane::Step::Catching || lane.step == Lane::Step::Waiting) {
            if (console.state() != QProcess::Running)
                return fail("ended before the signal");
        }
        if (lane.step == Lane::Step::Catching) {
            // Up to its first instruction the process is the loader's, which no
            // program can stop cleanly.
            if (!catchesSigterm(console))
                return;
            caughtBeforeStore += holdsFile(console, field.storePath()) ? 0 : 1;
            lane.step = Lane::Step::Waiting;
        }
        if (lane.step == Lane::Step::Waiting) {
            qint64 delayMs = qint64(lane.share * meanStartMs);
            if (lane.share > 1.0) {
                if (!lane.fromInitDone && field.output.contains(kInitDone)) {
                    lane.fromInitDone = true;
                    lane.clock.restart();
                }
                if (!lane.fromInitDone)
                    return;
                delayMs = qint64((lane.share - 1.0) * meanStartMs);
            }
            if (lane.clock.elapsed() < delayMs)
                return;
            lane.initDone = field.output.contains(kInitDone);
            if (::kill(pid_t(console.processId()), SIGTERM) != 0)
                return fail("signal not sent");
            lane.limit.restart();
            lane.step = Lane::Step::Ending;
            return;
        }
        if (console.state() != QProcess::NotRunning)
            return;
        const bool ok = console.exitStatus() == QProcess::NormalExit && console.exitCode() == 0 &&
                        !sanitizerReport(field.output) && StoreFile(field.storePath()).valid();
        outcomes.push_back({lane.round, ok, lane.initDone,
                            ok ? std::string()
                               : "exit status " + std::to_string(console.exitStatus()) + ", code " +
                                     std::to_string(console.exitCode()) + "\n" +
                                     field.output.right(3000).toStdString()});
        lane.step = Lane::Step::Idle;
    };
    CHECK(runUntil(
        [&] {
            for (Lane& lane : lanes)
                look(lane);
            return int(outcomes.size()) == kRounds;
        },
        kLimitMs * kRounds));

    int clean = 0, beforeInitDone = 0, afterInitDone = 0;
    for (const Outcome& outcome : outcomes) {
        if (!outcome.ok) {
            CAPTURE(outcome.round);
            CAPTURE(outcome.initDone);
            CAPTURE(outcome.failure);
            CHECK(outcome.ok);
        }
        clean += outcome.ok ? 1 : 0;
        (outcome.initDone ? afterInitDone : beforeInitDone) += 1;
    }
    CHECK(clean == kRounds);
    // The signal came both during the start and after it, and the programs
    // caught it before they had their stores open.
    CAPTURE(beforeInitDone);
    CAPTURE(afterInitDone);
    CHECK(beforeInitDone > 0);
    CHECK(afterInitDone > 0);
    CHECK(caughtBeforeStore > 0);
}
