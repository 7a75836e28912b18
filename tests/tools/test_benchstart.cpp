// benchtest as a whole on the stand-in board: banner, start-up commands and the
// protocol on serial port 0, per platform.
#include "../drivers/can_peer.h"
#include "benchplatform.h"
#include "benchstart.h"
#include "standin_board.h"
#include "standin_serial.h"
#include "test_frame.h"
#include "test_root.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// benchtest running in a child with its standard output on a pipe and port 0 on
// a pseudo-terminal; killed when the object goes.
class RunningBench {
public:
    // Runs benchtest in a forked child. When a platform name is given, it first writes a product
    // file under the test root naming that platform. An empty name writes no file, which is how
    // the first test case gets platform 0.
    explicit RunningBench(const std::string& platform)
    {
        if (!platform.empty()) {
            REQUIRE(makeDirs(root.path("/usr/local/velmar/system")));
            REQUIRE(writeTextFile(root.path("/usr/local/velmar/system/product"), "Platform=" + platform + "\n"));
        }
        REQUIRE(serial.create(root.dir()));
        REQUIRE(pipe(mOut) == 0);
        // Flushes every stdio buffer before fork, so text already buffered by the test process is
        // not written a second time by the child.
        std::fflush(nullptr);
        mChild = fork();
        // In the child, standard output goes to the pipe's write end, so everything benchtest
        // prints reaches outputUntil.
        if (mChild == 0) {
            dup2(mOut[1], 1);
            close(mOut[0]);
            benchPlatformForget();
            benchtestMain();
        }
        // The parent keeps only the read end. Holding the write end as well would keep the pipe
        // open after the child has gone.
        close(mOut[1]);
    }
    // SIGKILL ends the child whatever it is doing. waitpid then reaps it before the read end is
    // closed, and only then are serial and root destroyed.
    ~RunningBench()
    {
        kill(mChild, SIGKILL);
        waitpid(mChild, nullptr, 0);
        close(mOut[0]);
    }
    // Standard output until `wanted` appears (or 5 s pass).
    std::string outputUntil(const std::string& wanted)
    {
        // Makes at most 500 polls of 10 ms each, about 5 s in all. mText keeps everything read so
        // far, so a later call also sees earlier output. The text is returned even if `wanted`
        // never came, and the caller checks it.
        for (int i = 0; i < 500 && mText.find(wanted) == std::string::npos; ++i)
            readFrom(mOut[0], &mText, 10);
        return mText;
    }
    // Sends a request on port 0 and collects the answer until `count` bytes came.
    std::string exchange(const std::string& request, size_t count)
    {
        // The whole request must go out in one write to the pseudo-terminal's master side of port
        // 0.
        REQUIRE(write(serial.master(0), request.data(), request.size()) == ssize_t(request.size()));
        std::string answer;
        // Waits up to 300 × 10 ms for `count` bytes, then makes one more 100 ms read. An answer
        // longer than expected therefore shows up as extra bytes and fails the equality check. For
        // the identify request, `count` is kIdentity.size(), which is 9.
        for (int i = 0; i < 300 && answer.size() < count; ++i)
            readFrom(serial.master(0), &answer, 10);
        readFrom(serial.master(0), &answer, 100);
        return answer;
    }
    // The shell commands benchtest issued, read from the log under the test root.
    std::string commands() const { return readTextFile(root.path("/var/log/commands.log")); }

    // Public so that test cases can set GPIO files and build paths. Both members are declared
    // before the pipe and pid, and the constructor body already uses them.
    TestRoot root;
    StandinSerial serial;

private:
    // Makes one poll of at most waitMs and at most one read of up to 512 bytes. On a timeout, an
    // error or end of file nothing is appended.
    static void readFrom(int fd, std::string* text, int waitMs)
    {
        struct pollfd p {
            fd, POLLIN, 0
        };
        if (poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0)
                text->append(buffer, static_cast<size_t>(got));
        }
    }
    int mOut[2] = {-1, -1};
    pid_t mChild = -1;
    // Output collected so far. It only grows, across all outputUntil calls.
    std::string mText;
};

// True when the lines appear in the text in this order.
bool inOrder(const std::string& text, const std::vector<std::string>& lines)
{
    // Each search starts where the previous match ended, so the lines must appear in the given
    // order. A line counts where its text ends a line; it need not start one. Example: for {"a",
    // "b"} in "a\nb\n", "a\n" is found at 0, `at` becomes 1, and "b\n" is found at 2.
    size_t at = 0;
    for (const std::string& line : lines) {
        at = text.find(line + "\n", at);
        if (at == std::string::npos)
            return false;
        at += line.size();
    }
    return true;
}

// The identification request and the reply every platform must give. Their bytes are compared
// exactly as they stand.
const std::string kIdentify = bytes({0x00, 0x00, 0x01, 0x00, 0x01, 0x00});
const std::string kIdentity = bytes({0x00, 0x0F, 0x01, 0x00, 0x02, 0xA0, 0x0F, 0xB2, 0x00});

}  // namespace

TEST_CASE("without a product file benchtest starts as platform 0 and answers the bench")
{
    RunningBench bench("");
    const std::string out = bench.outputUntil("Benchtest version:1.0x\n");
    // The pattern is anchored, so the banner must be the first output. It is followed by a date
    // line: a three-letter month, a day padded to two characters with a space, a four-digit year,
    // then ", hh:mm:ss". The version line comes last.
    CHECK(
        std::regex_search(out, std::regex("^Starting benchtest\n[A-Z][a-z]{2} [ 0-9]\\d \\d{4}, \\d\\d:\\d\\d:\\d\\d\n"
                                          "Benchtest version:1\\.0x\n")));
    CHECK(bench.exchange(kIdentify, kIdentity.size()) == kIdentity);

    const std::string commands = bench.commands();
    // The set-up commands must appear in this order, each as a whole line.
    CHECK(inOrder(commands, {"echo 7 > /proc/sys/kernel/printk", "/bin/stty -F /dev/ttyO0 raw",
                             "/bin/stty -F /dev/ttyO0 -echo", "/bin/stty -F /dev/ttyO0 -echoe",
                             "/bin/stty -F /dev/ttyO0 -echok", "/bin/stty -F /dev/ttyO2 sane"}));
    // The speed lines name the devices under the test root, unlike the lines above, so they are
    // searched for on their own.
    CHECK(commands.find("/bin/stty -F " + bench.root.path("/dev/ttyO0") + " 115200 cs8") != std::string::npos);
    CHECK(commands.find("/bin/stty -F " + bench.root.path("/dev/ttyO2") + " 19200 cs8") != std::string::npos);
    CHECK(commands.find("shutdown") == std::string::npos);

    // All ten handlers: the FPGA register commands and an unknown command.
    CHECK(bench.exchange(frame(0x2302, bytes({5, 0, 0})), 15) ==
          bytes({0x00, 0x0F}) + frame(0x2303, bytes({5, 0, 0, 0, 0, 0, 0, 0})));
    // This two-byte request is not known to any of the handlers, and its two-byte answer is
    // compared as is.
    CHECK(bench.exchange(bytes({0x00, 0x0B}), 2) == bytes({0x40, 0x0F}));
    // Every line is open: the power button reads as its file says.
    REQUIRE(standinSetGpio(bench.root.dir(), 153, "1\n"));
    CHECK(bench.exchange(frame(0x0800, bytes({17})), 9) == bytes({0x00, 0x0F}) + frame(0x0801, bytes({17, 1})));
}

TEST_CASE("platform 3 leaves out serial port 2 and the FPGA register commands")
{
    RunningBench bench(benchPlatformName(3));
    // Waits for the end of the notice, which closes with platform 4's name followed by "
    // platforms".
    const std::string out = bench.outputUntil(std::string(benchPlatformName(4)) + " platforms\n");
    CHECK(out.find("Benchtest version:1.0x\nNo FPGA register commands on the ") != std::string::npos);
    CHECK(bench.exchange(kIdentify, kIdentity.size()) == kIdentity);
    // On this platform the register request gets the same answer as the unknown command at the top
    // of the file.
    CHECK(bench.exchange(bytes({0x02, 0x23}), 2) == bytes({0x40, 0x0F}));
    const std::string commands = bench.commands();
    // Not a single recorded command names serial port 2.
    CHECK(commands.find("ttyO2") == std::string::npos);
}

TEST_CASE("platform 7 names itself and maps its three CAN channels")
{
    RunningBench bench(benchPlatformName(7));
    const std::string out = bench.outputUntil("benchtest for ");
    CHECK(out.find(std::string("Benchtest version:1.0x\nbenchtest for ") + benchPlatformName(7) + "\n") !=
          std::string::npos);
    CHECK(bench.exchange(kIdentify, kIdentity.size()) == kIdentity);
    // Channel 0 is can2, channel 2 is can1.
    CanPeer can1("can1");
    CanPeer can2("can2");
    CHECK(bench.exchange(frame(0x0900, bytes({0, 9})), 2) == bytes({0x00, 0x0F}));
    CHECK(can2.receiveText(1000) == "00000037#0001020304050607");
    CHECK(bench.exchange(frame(0x0900, bytes({2, 9})), 2) == bytes({0x00, 0x0F}));
    CHECK(can1.receiveText(1000) == "00000037#0001020304050607");
    // Nothing further reaches can2 within 100 ms, so channel 2 went only to can1.
    CHECK(can2.receiveText(100).empty());
}

TEST_CASE("platform 9 opens only its GPIO lines and two CAN channels")
{
    RunningBench bench(benchPlatformName(9));
    REQUIRE(standinSetGpio(bench.root.dir(), 153, "1\n"));
    REQUIRE(standinSetGpio(bench.root.dir(), 150, "1\n"));
    bench.outputUntil("Benchtest version:1.0x\n");
    // Mask 0x10: the USB 1 status line (150) but not the power button (153).
    CHECK(bench.exchange(frame(0x0800, bytes({17})), 9) == bytes({0x00, 0x0F}) + frame(0x0801, bytes({17, 0})));
    // Request byte 11 reads the GPIO 150 file as 1, while 17 read 0 above.
    CHECK(bench.exchange(frame(0x0800, bytes({11})), 9) == bytes({0x00, 0x0F}) + frame(0x0801, bytes({11, 1})));
    CanPeer can0("can0");
    CanPeer can1("can1");
    CHECK(bench.exchange(frame(0x0900, bytes({0, 9})), 2) == bytes({0x00, 0x0F}));
    CHECK(can1.receiveText(1000) == "00000037#0001020304050607");
    CHECK(bench.exchange(frame(0x0900, bytes({1, 9})), 2) == bytes({0x00, 0x0F}));
    CHECK(can0.receiveText(1000) == "00000037#0001020304050607");
    // There is no third channel here, so the request gets a status other than okStatus.
    CHECK(bench.exchange(frame(0x0900, bytes({2, 9})), 2) == bytes({0x10, 0x0F}));
}
