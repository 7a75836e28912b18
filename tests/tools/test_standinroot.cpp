#include "datastore.h"
#include "dsnvmem.h"
#include "dsvctrl.h"
#include "filestore.h"
#include "test_root.h"
#include "test_wait.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Strips the file name from the running binary's path and goes one directory up, so a test binary
// at /b/tests/t yields /b/tests/../tools/standin/standinroot.
std::string toolPath()
{
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    REQUIRE(length > 0);
    const std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/')) + "/../tools/standin/standinroot";
}

bool exists(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    return stat(path.c_str(), &info) == 0;
}

// Files in a directory, without "." and "..".
int entries(const std::string& dir)
{
    // -1 for a directory that cannot be opened keeps it apart from an empty one, which gives 0.
    DIR* listing = opendir(dir.c_str());
    if (!listing)
        return -1;
    int count = 0;
    // Each comparison is a bool, so every name other than "." and ".." adds 1, whatever its type,
    // sockets included.
    while (const dirent* entry = readdir(listing))
        count += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
    closedir(listing);
    return count;
}

// The store that a console's first start leaves, written once per process by
// the store's own functions below a root of its own. The root goes at exit,
// after the logger that the store starts has stopped: its rules files would
// otherwise come back into a removed tree.
const std::string& wholeStore()
{
    // The lambda runs only on the first call, and later calls return the same cached bytes.
    static const std::string bytes = [] {
        static TestRoot* const root = new TestRoot();
        std::atexit([] { delete root; });
        const std::string dir = root->dir() + "/scratch";
        REQUIRE(makeDirs(dir));
        // The file store's path must be set before it is created, so its files land in the scratch
        // directory.
        filestoreSetPath(dir.c_str());
        filestoreCreate();
        REQUIRE(datastoreInit(2) == 0);
        // The file store's read and write functions become the backend before the non-volatile
        // part of the store is initialised.
        datastoreRegisterNvBackend(DS_NV_STORE_BACKEND, filestoreRead, filestoreWrite, 0);
        datastoreNvmemInit();
        // The version check comes before the defaults, and the defaults then fill the store that
        // is written out below.
        dsvctrlCheckVersion();
        dsvctrlSetDefaults();
        // The target of the sprayed preset, which the console takes from the
        // installer's configuration (3 words a preset: type, size, target).
        std::vector<uint16_t> presets(datastoreGetSize(DS_TIP_PRESET_TABLE) / sizeof(uint16_t));
        datastoreGetData(DS_TIP_PRESET_TABLE, presets.data());
        // With current preset 1, word 1*3+2 = 5 is changed, the target of the second preset; `at`
        // throws if the table is shorter.
        presets.at(datastoreGetUint16(DS_CURRENT_TIP_PRESET) * 3 + 2) = 654;
        REQUIRE(datastoreSetData(DS_TIP_PRESET_TABLE, presets.data()) == DS_OK);
        datastoreRefreshDue();  // marks the image written
        // The dirty parts are written, then flushed, and the store waits up to 10000 for idle
        // before it is destroyed, so the file is complete when it is read.
        REQUIRE(datastoreNvWriteDirty(0) == 0);
        filestoreFlush();
        REQUIRE(filestoreInstance()->waitIdle(10000));
        filestoreDestroy();
        return readTextFile(dir + "/fdatasto/fdatasto.dat");
    }();
    return bytes;
}

// Callback for `nftw`: lchown changes a link itself, not its target, and returning -1 ends the
// walk with a failure.
int ownTree(const char* path, const struct stat*, int, struct FTW*)
{
    const passwd* user = getpwnam("nobody");
    return user && lchown(path, user->pw_uid, user->pw_gid) == 0 ? 0 : -1;
}

// Hands a tree to the user "nobody", for a tool run as that user.
bool giveToNobody(const std::string& dir)
{
    // 16 caps the descriptors `nftw` keeps open; `FTW_PHYS` does not follow links, matching the
    // lchown in the callback.
    return nftw(dir.c_str(), ownTree, 16, FTW_PHYS) == 0;
}

// Runs the tool with the given system root and HOME in its environment, as
// the user "nobody" when asked (the test runs as root), with its output
// dropped; its exit status, or -1 when it did not end by itself. A served
// board is stopped once it is ready.
int runTool(const std::vector<std::string>& arguments, const std::string& sysroot, const std::string& home,
            bool asNobody)
{
    // Resolved before the fork, so the child only has to exec.
    const std::string tool = toolPath();
    const pid_t child = fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        // All three standard streams go to /dev/null, so the tool cannot block on input or fill
        // the test's output.
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // The environment is set before privileges are dropped, and execv passes it to the tool.
        setenv("CONSOLE_SYSROOT", sysroot.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        const passwd* user = getpwnam("nobody");
        // The group is changed before the user, because once the user is no longer root the group
        // can no longer be changed; 126 marks this failure and 127 a failed exec.
        if (asNobody && (!user || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0))
            _exit(126);
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    // The board is always the last argument, and `--serve` is expected first.
    if (arguments.front() == "--serve") {
        const std::string ready = arguments.back() + "/run/board.ready";
        // CHECK, not REQUIRE, so a tool that never gets ready is still signalled and reaped.
        CHECK(waitFor([&] { return exists(ready); }, 5000));
        kill(child, SIGTERM);
    }
    int status = 0;
    REQUIRE(waitpid(child, &status, 0) == child);
    // A tool ended by the signal, rather than exiting after handling it, gives -1, so a serve run
    // only counts as 0 when it handles `SIGTERM` and exits cleanly.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_CASE("the tool lays out the board's devices and storage")
{
    TestRoot root;
    const std::string board = root.path("/board");
    // With no mode, the tool only lays out the board and exits 0.
    REQUIRE(std::system((toolPath() + " " + board + " >/dev/null").c_str()) == 0);
    for (const char* path : {"/dev/uio0", "/run/can/can0", "/sys/class/gpio/gpio141/value",
                             "/sys/class/hwmon/hwmon1/device/in_max", "/usr/local/velmar", "/var/log"}) {
        CAPTURE(path);
        CHECK(exists(board + path));
    }
    // Without a board argument the tool must fail.
    CHECK(std::system((toolPath() + " 2>/dev/null").c_str()) != 0);
}

TEST_CASE("no mode takes the machine's own root for its board")
{
    // As "nobody": a tool that took one of these for its board could write
    // nothing into the machine's root.
    const std::string tool = "runuser -u nobody -- " + toolPath();
    // "''" is an empty argument after shell quoting; "/tmp/.." and "//" both name the root.
    for (const std::string dir : {"''", "/", "//", "/tmp/.."}) {
        for (const std::string mode : {"", "--serve", "--store-ready", "--installer-settings"}) {
            CAPTURE(dir);
            CAPTURE(mode);
            // An empty mode leaves an extra space, which the shell drops.
            const int status = std::system((tool + " " + mode + " " + dir + " </dev/null >/dev/null 2>&1").c_str());
            REQUIRE(WIFEXITED(status));
            CHECK(WEXITSTATUS(status) == 2);  // refused as a usage error, before anything is done
        }
    }
}

TEST_CASE("serving, the tool keeps the serial ports and logs what the console sends")
{
    TestRoot root;
    const std::string board = root.path("/board");
    const std::string tool = toolPath();
    const pid_t child = fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        // Only stdout is silenced; stderr stays with the test.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        execl(tool.c_str(), tool.c_str(), "--serve", board.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Ready once everything is up: the ports, the sprayer's configuration and the sensors.
    REQUIRE(waitFor([&] { return exists(board + "/run/board.ready"); }, 5000));
    CHECK(exists(board + "/dev/ttyO2"));
    CHECK(exists(board + "/usr/local/velmar/share/config/cfgfile.xml"));
    const int port = open((board + "/dev/ttyO2").c_str(), O_WRONLY | O_NOCTTY);
    REQUIRE(port >= 0);
    CHECK(write(port, "PING\r\n", 6) == 6);
    close(port);
    // The log must hold exactly the bytes written to the port, with nothing added.
    CHECK(waitFor([&] { return readTextFile(board + "/var/log/ttyO2.log") == "PING\r\n"; }, 5000));
    REQUIRE(kill(child, SIGTERM) == 0);
    int status = 0;
    REQUIRE(waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status));
    CHECK(WEXITSTATUS(status) == 0);
    // Ending on `SIGTERM` removes the ready file.
    CHECK_FALSE(exists(board + "/run/board.ready"));
}

TEST_CASE("serving, the tool stopped as soon as it is ready ends normally and takes its ready file away")
{
    TestRoot root;
    const std::string board = root.path("/board");
    const std::string tool = toolPath();
    // The layout run creates `run`, which the watch below needs before any serve starts.
    REQUIRE(std::system((tool + " " + board + " >/dev/null").c_str()) == 0);
    // The stop follows the ready file's creation as closely as the kernel
    // reports it; rounds make a stop handler set up after it show.
    const int watch = inotify_init1(IN_CLOEXEC);
    REQUIRE(watch >= 0);
    // The watch is added before any fork, so the creation of the ready file cannot be missed.
    REQUIRE(inotify_add_watch(watch, (board + "/run").c_str(), IN_CREATE) >= 0);
    for (int round = 0; round < 20; ++round) {
        CAPTURE(round);
        const pid_t child = fork();
        REQUIRE(child >= 0);
        if (child == 0) {
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            execl(tool.c_str(), tool.c_str(), "--serve", board.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        bool ready = false;
        while (!ready) {
            struct pollfd event = {watch, POLLIN, 0};
            // One event batch is awaited for up to 5000 ms; other files created in `run` only loop
            // again.
            REQUIRE(poll(&event, 1, 5000) == 1);
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = read(watch, buffer, sizeof buffer);
            REQUIRE(n > 0);
            for (const char* at = buffer; at < buffer + n;) {
                const auto* created = reinterpret_cast<const inotify_event*>(at);
                // An event with len 0 has no name; the name's padding is counted in len, so
                // stepping by header plus len reaches the next event.
                ready = ready || (created->len > 0 && std::string(created->name) == "board.ready");
                at += sizeof(inotify_event) + created->len;
            }
        }
        REQUIRE(kill(child, SIGTERM) == 0);
        int status = 0;
        REQUIRE(waitpid(child, &status, 0) == child);
        CHECK(WIFEXITED(status));
        CHECK_FALSE(exists(board + "/run/board.ready"));
        // A tool that died from the signal fails this round, and the remaining rounds are skipped.
        if (!WIFEXITED(status))
            break;
    }
    close(watch);
}

TEST_CASE("serving, control lines reach the sprayer and the Sectrix unit on can0")
{
    TestRoot root;
    const std::string board = root.path("/board");
    const std::string tool = toolPath();
    int control[2], answers[2];
    REQUIRE(pipe(control) == 0);
    REQUIRE(pipe(answers) == 0);
    const pid_t child = fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        dup2(control[0], STDIN_FILENO);
        dup2(answers[1], STDOUT_FILENO);
        // Each side closes the pipe ends it does not use, so the reader sees end of file once the
        // writer closes.
        close(control[1]);
        close(answers[0]);
        execl(tool.c_str(), tool.c_str(), "--serve", board.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(control[0]);
    close(answers[1]);
    // The expected replies show 1ff accepted, 12345 rejected with "?" so the status word stays
    // 01FF, and the closing status reporting off and automatic.
    const std::string lines = "sectrix allow 1ff\nsectrix auto\nsectrix off\nsectrix allow 12345\n"
                              "speed 5\nsectrix status\n";
    CHECK(write(control[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()));
    std::string output;
    const std::string last = "sectrix off, automatic, status word 01FF";
    CHECK(waitFor(
        [&] {
            struct pollfd watch = {answers[0], POLLIN, 0};
            char buffer[512];
            ssize_t n = 0;
            // A zero poll timeout keeps each call from blocking, so `waitFor` alone decides how
            // long to wait.
            if (poll(&watch, 1, 0) > 0 && (n = read(answers[0], buffer, sizeof buffer)) > 0)
                output.append(buffer, static_cast<size_t>(n));
            return output.find(last) != std::string::npos;
        },
        5000));
    CHECK(output.find("sectrix status word 01FF\nsectrix automatic\nsectrix off\n? sectrix allow") !=
          std::string::npos);
    CHECK(output.find("speed 5 km/h\n") != std::string::npos);
    // The unit's socket on the bus of channel 0, gone with the board.
    CHECK(entries(board + "/run/can/can0") == 1);
    close(control[1]);
    REQUIRE(kill(child, SIGTERM) == 0);
    int status = 0;
    REQUIRE(waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status));
    CHECK(WEXITSTATUS(status) == 0);
    CHECK(entries(board + "/run/can/can0") == 0);
    close(answers[0]);
}

TEST_CASE("serving with other tips fitted; a configuration of another sprayer is reported, not replaced")
{
    TestRoot root;
    const std::string board = root.path("/board");
    const std::string tool = toolPath();
    // A flow of zero, one that is too large, one that is not a number, and a missing value must
    // each fail.
    for (const char* bad : {"--nozzle-flow 0", "--nozzle-flow 10.5", "--nozzle-flow x", "--nozzle-flow"}) {
        CAPTURE(bad);
        CHECK(std::system((tool + " --serve " + bad + " " + board + " </dev/null >/dev/null 2>&1").c_str()) != 0);
    }
    const std::string config = board + "/usr/local/velmar/share/config/cfgfile.xml";
    // A layout run first, then a foreign configuration, which the serve below must report and
    // leave as it is.
    REQUIRE(std::system((tool + " " + board + " >/dev/null").c_str()) == 0);
    REQUIRE(makeDirs(board + "/usr/local/velmar/share/config"));
    REQUIRE(writeTextFile(config, "other\n"));
    int control[2], answers[2], errors[2];
    REQUIRE(pipe(control) == 0);
    REQUIRE(pipe(answers) == 0);
    REQUIRE(pipe(errors) == 0);
    const pid_t child = fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        dup2(control[0], STDIN_FILENO);
        dup2(answers[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        close(control[1]);
        close(answers[0]);
        close(errors[0]);
        execl(tool.c_str(), tool.c_str(), "--serve", "--nozzle-flow", "0.49", board.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(control[0]);
    close(answers[1]);
    close(errors[1]);
    const std::string lines = "status\nnozzles 0.98\nstatus\n";
    CHECK(write(control[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()));
    std::string output;
    CHECK(waitFor(
        [&] {
            struct pollfd watch = {answers[0], POLLIN, 0};
            char buffer[1024];
            ssize_t n = 0;
            if (poll(&watch, 1, 0) > 0 && (n = read(answers[0], buffer, sizeof buffer)) > 0)
                output.append(buffer, static_cast<size_t>(n));
            return output.find("tips 0.980 l/min") != std::string::npos;
        },
        5000));
    // The first status reports the flow from the command line, 0.49, before the `nozzles` reply;
    // the wait above already saw the later status with 0.980.
    CHECK(output.find("tips 0.490 l/min at 2.0 bar") < output.find("nozzles 0.98 l/min at 2 bar\n"));
    close(control[1]);
    REQUIRE(kill(child, SIGTERM) == 0);
    int status = 0;
    REQUIRE(waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status));
    std::string warnings;
    char buffer[1024];
    // Read after the child is reaped: with the parent's write end closed and the child gone, read
    // ends at end of file.
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
        warnings.append(buffer, static_cast<size_t>(n));
    CHECK(warnings.find("is not this sprayer's configuration") != std::string::npos);
    CHECK(readTextFile(config) == "other\n");
    close(answers[0]);
    close(errors[0]);
}

TEST_CASE("the installer's settings go only into a whole store of this console, and no other store is touched")
{
    TestRoot root;
    const std::string board = root.path("/board");
    const std::string tool = toolPath();
    const auto run = [&](const std::string& options) {
        return std::system((tool + " " + options + " " + board + " >/dev/null 2>&1").c_str());
    };
    REQUIRE(run("") == 0);
    // Serve and store-ready cannot be combined with installer settings, and both store modes fail
    // when no store exists; none of these creates one.
    CHECK(run("--serve --installer-settings") != 0);
    CHECK(run("--store-ready --installer-settings") != 0);
    CHECK(run("--store-ready") != 0);
    CHECK(run("--installer-settings") != 0);
    CHECK_FALSE(exists(board + "/usr/local/velmar/fdatasto/fdatasto.dat"));

    // A header only, a store cut short, a whole image without the marker of a written one.
    REQUIRE(makeDirs(board + "/usr/local/velmar/fdatasto"));
    const std::string store = board + "/usr/local/velmar/fdatasto/fdatasto.dat";
    for (const size_t size : {size_t(20), size_t(1000), size_t(2994)}) {
        CAPTURE(size);
        // The first 20 bytes stay zero, and each later byte is i*7 truncated to a char, so no size
        // holds a valid store.
        std::string bytes(size, '\0');
        for (size_t i = 20; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7);
        REQUIRE(writeTextFile(store, bytes));
        CHECK(run("--store-ready") != 0);
        CHECK(run("--installer-settings") != 0);
        // A refused store must be left byte for byte as it was.
        CHECK(readTextFile(store) == bytes);
    }
}

TEST_CASE("every mode writes only below its board: neither the system root nor the home it was started with")
{
    // Built before any board exists here, and shared by both rounds.
    const std::string& store = wholeStore();
    // As the user who runs the tests, and as another user with the board handed over.
    for (const bool asNobody : {false, true}) {
        CAPTURE(asNobody);
        if (asNobody && getuid() != 0)
            continue;  // only root can run the tool as another user
        TestRoot root;
        // The directories that stand in for the machine's root and the user's home.
        const std::string machine = root.path("/machine");
        const std::string home = root.path("/home");
        const std::string board = root.path("/board");
        for (const std::string& dir : {machine, home, board})
            REQUIRE(makeDirs(dir));
        if (asNobody) {
            // Lets "nobody" reach the directories below the test's root.
            REQUIRE(chmod(root.dir().c_str(), 0755) == 0);
            for (const std::string& dir : {machine, home, board})
                REQUIRE(giveToNobody(dir));
        }
        const auto run = [&](std::vector<std::string> arguments) {
            arguments.push_back(board);
            return runTool(arguments, machine, home, asNobody);
        };
        CHECK(run({}) == 0);
        // Exit 1 while the board has no store yet.
        CHECK(run({"--store-ready"}) == 1);
        REQUIRE(makeDirs(board + "/usr/local/velmar/fdatasto"));
        REQUIRE(writeTextFile(board + "/usr/local/velmar/fdatasto/fdatasto.dat", store));
        // The copied store belongs to the test's user until it is handed over again.
        if (asNobody)
            REQUIRE(giveToNobody(board));
        CHECK(run({"--store-ready"}) == 0);
        CHECK(run({"--installer-settings"}) == 0);
        // `runTool` stops the serving tool once it is ready, and it must still exit 0.
        CHECK(run({"--serve"}) == 0);
        // The store's logger keeps its rules with the board's storage.
        CHECK(exists(board + "/usr/local/velmar/storage/Kestrom/config/cdebug.ini"));
        // Nothing may appear in the directories given as the system root or the home.
        CHECK(entries(machine) == 0);
        CHECK(entries(home) == 0);
    }
}
