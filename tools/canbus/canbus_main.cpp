// canbus: sends and dumps frames on the stand-in CAN bus of a system root, in
// the cansend/candump notation, to play a CAN node against the console or to
// watch what it sends.
#include "canstandin.h"
#include "cannotation.h"
#include "sysroot.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Set only by onSignal, and checked by the send and dump loops and by sleepMs. volatile
// sig_atomic_t is the type a handler may write.
volatile sig_atomic_t stopRequested = 0;

void onSignal(int)
{
    stopRequested = 1;
}

int usage(FILE* out, int status)
{
    // Returns the given status so that callers can write "return usage(...)".
    std::fprintf(out, "usage: canbus [-r ROOT] send <interface> FRAME... [-g MS]\n"
                      "       canbus [-r ROOT] dump <interface> [-n COUNT] [-t MS]\n"
                      "The bus lies in ROOT/run/can/<interface>/ (ROOT defaults to CONSOLE_SYSROOT).\n"
                      "FRAME: 123#0102 (standard), 18EFFFC0#0005000000 (extended), 123# (no data),\n"
                      "       123#R or 123#R2 (remote request), 20000040#0000000000000000 (error\n"
                      "       frame: error flag in an 8-digit identifier), 123#0102030405060708_C\n"
                      "       (raw length code C above 8).\n"
                      "send: -g MS waits MS milliseconds between frames.\n"
                      "dump: prints \"(seconds) <interface> FRAME\" per frame; stops after COUNT\n"
                      "      frames or MS milliseconds when given, else on a signal.\n");
    return status;
}

double monotonicSeconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds from an arbitrary monotonic origin. dump prints only differences from its own start.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void sleepMs(long ms)
{
    // The milliseconds are split into whole seconds and nanoseconds, so 1500 becomes 1 s and
    // 500000000 ns.
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    // nanosleep leaves the remaining time in pause, so an interrupted sleep resumes with what is
    // left unless a stop was requested.
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR && !stopRequested) {
    }
}

bool parseCount(const char* text, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    // Only a whole, in-range, nonnegative decimal passes: "12x", "" and "-1" fail. Note that value
    // is assigned even when the parse fails.
    return errno == 0 && end != text && *end == '\0' && value >= 0;
}

// The interface's bus, or -1 after saying why it could not be opened.
int openBus(const std::string& interfaceName)
{
    const int fd = canstandinOpen(interfaceName);
    if (fd < 0)
        std::fprintf(stderr, "canbus: cannot open %s: %s\n", canstandinDir(interfaceName).c_str(),
                     std::strerror(errno));
    return fd;
}

int sendFrames(const std::string& interfaceName, const std::vector<std::string>& args)
{
    // A gap of 0 sends the frames back to back.
    long gapMs = 0;
    std::vector<struct can_frame> frames;
    for (size_t i = 0; i < args.size(); ++i) {
        // -g may stand anywhere among the frames, and the last one given wins.
        if (args[i] == "-g") {
            if (i + 1 >= args.size() || !parseCount(args[i + 1].c_str(), gapMs))
                return usage(stderr, 2);
            ++i;
            continue;
        }
        struct can_frame frame;
        // Every frame is parsed before the bus is opened, so one bad frame means nothing is sent
        // and the exit status is 2.
        if (!canNotationParse(args[i], frame)) {
            std::fprintf(stderr, "canbus: bad frame '%s'\n", args[i].c_str());
            return 2;
        }
        frames.push_back(frame);
    }
    if (frames.empty())
        return usage(stderr, 2);
    const int fd = openBus(interfaceName);
    if (fd < 0)
        return 1;
    int status = 0;
    for (size_t i = 0; i < frames.size() && !stopRequested; ++i) {
        // The gap applies only between frames, never before the first.
        if (i > 0 && gapMs > 0)
            sleepMs(gapMs);
        // The first failed write skips the remaining frames and makes the exit status 1.
        if (canstandinWrite(fd, &frames[i], sizeof frames[i]) < 0) {
            std::fprintf(stderr, "canbus: send failed: %s\n", std::strerror(errno));
            status = 1;
            break;
        }
    }
    canstandinClose(fd);
    return status;
}

int dumpFrames(const std::string& interfaceName, const std::vector<std::string>& args)
{
    // For both limits, -1 means no limit.
    long countLimit = -1;
    long timeLimitMs = -1;
    // Options come in pairs: the option, then its value.
    for (size_t i = 0; i < args.size(); i += 2) {
        // Any option other than -n or -t, or one with a missing or bad value, ends with the usage
        // text and status 2.
        long* target = args[i] == "-n" ? &countLimit : args[i] == "-t" ? &timeLimitMs : nullptr;
        if (!target || i + 1 >= args.size() || !parseCount(args[i + 1].c_str(), *target))
            return usage(stderr, 2);
    }
    const int fd = openBus(interfaceName);
    if (fd < 0)
        return 1;
    const double start = monotonicSeconds();
    long received = 0;
    while (!stopRequested && (countLimit < 0 || received < countLimit)) {
        // Each wait is capped at one second, so the time limit and the stop flag are rechecked at
        // least that often.
        int waitMs = 1000;
        if (timeLimitMs >= 0) {
            // With -t 2500 and 2.2 s already gone, left is 300, so poll waits 300 ms.
            const long left = timeLimitMs - static_cast<long>((monotonicSeconds() - start) * 1000.0);
            if (left <= 0)
                break;
            waitMs = left < waitMs ? static_cast<int>(left) : waitMs;
        }
        struct pollfd watch = {fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, waitMs);
        // Timeouts and polls interrupted by a signal (-1 with EINTR) go back to the loop test,
        // where stopRequested is seen.
        if (ready <= 0)
            continue;
        struct can_frame frame;
        const ssize_t size = ::recv(fd, &frame, sizeof frame, 0);
        // A short receive is dropped and not counted toward -n.
        if (size != static_cast<ssize_t>(sizeof frame))
            continue;
        // The time is measured from the dump's start, with microsecond precision.
        std::printf("(%.6f) %s %s\n", monotonicSeconds() - start, interfaceName.c_str(),
                    canNotationFormat(frame).c_str());
        std::fflush(stdout);
        ++received;
    }
    canstandinClose(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help"))
        return usage(stdout, 0);
    // -r is recognised only as the first argument pair. It sets CONSOLE_SYSROOT before
    // sysrootReload runs.
    if (args.size() >= 2 && args[0] == "-r") {
        setenv("CONSOLE_SYSROOT", args[1].c_str(), 1);
        args.erase(args.begin(), args.begin() + 2);
    }
    sysrootReload();
    if (!sysrootActive()) {
        std::fprintf(stderr, "canbus: no stand-in root: set CONSOLE_SYSROOT or give -r ROOT\n");
        return 2;
    }
    if (args.size() < 2)
        return usage(stderr, 2);

    // sa_flags stays 0, so there is no SA_RESTART: a blocking poll or nanosleep returns EINTR when
    // a signal arrives, and the loops get to check stopRequested.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    const std::string command = args[0];
    const std::string interfaceName = args[1];
    // Everything after the interface name goes to the subcommand, which parses it.
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    if (command == "send")
        return sendFrames(interfaceName, rest);
    if (command == "dump")
        return dumpFrames(interfaceName, rest);
    return usage(stderr, 2);
}
