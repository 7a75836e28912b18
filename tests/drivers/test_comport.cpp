/*
 * Exercises the serial port layer with four drivers. The Linux driver runs on StandinSerial
 * pseudo-terminal pairs and configures through a logged stty command line. The memcom double is
 * used for printf buffer limits, interleaving across threads and unregistered ports. A RingDriver
 * plays interrupt glue: the test calls comportRxByte and comportTxNext by hand, so the layer's own
 * rings can be watched. The standard-output driver is checked last. Registration leaves the
 * layer's byte handlers in rx and tx for the ring driver, while the Linux driver sets both to null
 * and reads with its own thread.
 */
#include "cmdrunner.h"
#include "comlinux.h"
#include "comport.h"
#include "conout.h"
#include "doubles/memcom.h"
#include "open_files.h"
#include "standin_serial.h"
#include "test_capture.h"
#include "test_root.h"
#include "test_wait.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool waitForRx(uint32_t port, uint32_t count)
{
    // Polls for at least count waiting bytes, for up to 10000 ms.
    return waitFor([&] { return comportRxCount(port) >= count; }, 10000);
}

std::string takeRx(uint32_t port)
{
    // Reads exactly as many bytes as were counted at the start, so bytes that arrive during the
    // loop stay in the port.
    std::string bytes;
    for (uint32_t n = comportRxCount(port); n > 0; --n)
        bytes += static_cast<char>(comportGetByte(port));
    return bytes;
}

// Reads from the far end until count bytes came (up to 10 s).
std::string readMaster(int fd, size_t count)
{
    // Polls in 10 ms slices, so the 10 s limit is checked between reads. On timeout it returns
    // what it has, and the comparison then fails instead of hanging. One read may append more than
    // count bytes.
    std::string bytes;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bytes.size() < count && std::chrono::steady_clock::now() < limit) {
        struct pollfd p {
            fd, POLLIN, 0
        };
        if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0)
                bytes.append(buffer, static_cast<size_t>(got));
        }
    }
    return bytes;
}

// Bytes waiting to be read on the port's own side, -1 when that cannot be told.
int unreadBytes(const std::string& slavePath)
{
    // Opens the port's own side separately and non-blocking, and asks the kernel through FIONREAD
    // how many bytes are still unread there.
    const int fd = open(slavePath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int waiting = -1;
    if (ioctl(fd, FIONREAD, &waiting) != 0)
        waiting = -1;
    close(fd);
    return waiting;
}

void writeMaster(int fd, const std::string& bytes)
{
    REQUIRE(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
}

uint32_t writeText(uint32_t port, const std::string& text)
{
    // The length is cast to uint16_t, so the texts used here stay short.
    return comportWrite(port, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size()));
}

}  // namespace

TEST_CASE("the Linux driver configures through stty and moves bytes both ways")
{
    TestRoot root;
    StandinSerial serial;
    REQUIRE(serial.create(root.dir()));
    REQUIRE(comportInit() == 1);
    ComPortHandler rx = comportRxByte, tx = comportTxNext;
    REQUIRE(comportRegister(2, comLinuxDriver, 1000, 8000, &rx, &tx, 2) == 1);
    // Null handlers show that the Linux driver does not expect the layer's rx and tx functions to
    // be called from outside.
    CHECK((rx == nullptr));
    CHECK((tx == nullptr));

    SUBCASE("configuration line")
    {
        CHECK(comportOpen(2, 3, 3, 2, 0) == 1);
        CHECK(comportOpen(2, 7, 3, 2, 0) == 1);
        CHECK(comportOpen(2, 0, 0, 0, 1) == 1);
        const std::string device = root.path("/dev/ttyO2");
        // The log shows the argument mapping: (3, 3, 2, 0) gives 9600 cs8 with no parity and one
        // stop bit, 7 gives 115200, and (0, 0, 0, 1) gives 1200 cs5 with two stop bits and even
        // parity.
        CHECK(readTextFile(cmdLogPath()) == "/bin/stty -F " + device +
                                                " 9600 cs8 -cstopb -parenb  raw -echo -echoe -echok\n"
                                                "/bin/stty -F " +
                                                device +
                                                " 115200 cs8 -cstopb -parenb  raw -echo -echoe -echok\n"
                                                "/bin/stty -F " +
                                                device + " 1200 cs5 cstopb parenb -parodd raw -echo -echoe -echok\n");
    }

    SUBCASE("bytes from the far end arrive, written bytes leave")
    {
        REQUIRE(comportOpen(2, 3, 3, 2, 0) == 1);
        const std::string incoming("\x01\x00\xFFhello", 8);
        writeMaster(serial.master(2), incoming);
        REQUIRE(waitForRx(2, 8));
        CHECK(takeRx(2) == incoming);
        CHECK(comportRxCount(2) == 0);

        const std::string outgoing("\x00\x7Fout\r\n", 7);
        CHECK(writeText(2, outgoing) == 1);
        CHECK(readMaster(serial.master(2), outgoing.size()) == outgoing);
        CHECK(comportTxPending(2) == 0);
    }

    SUBCASE("a full receive ring drops the oldest bytes")
    {
        // Registering again with a 4-byte receive ring; the six bytes written below overflow it.
        REQUIRE(comportRegister(2, comLinuxDriver, 4, 8000, nullptr, nullptr, 2) == 1);
        REQUIRE(comportOpen(2, 3, 3, 2, 0) == 1);
        writeMaster(serial.master(2), "abcdef");
        REQUIRE(waitForRx(2, 4));
        // The reader holds the driver's lock while it drains a device: once the
        // device has nothing left to read, the next driver call finds the
        // last two in the ring too.
        REQUIRE(waitFor([&serial] { return unreadBytes(serial.slavePath(2)) == 0; }, 10000));
        // Unlike the ring driver below, which keeps the first bytes, this driver keeps the newest
        // four, "cdef".
        CHECK(takeRx(2) == "cdef");
    }
}

TEST_CASE("the Linux driver serves several ports with one reader")
{
    TestRoot root;
    StandinSerial serial;
    REQUIRE(serial.create(root.dir()));
    REQUIRE(comportInit() == 1);
    REQUIRE(comportRegister(2, comLinuxDriver, 100, 100, nullptr, nullptr, 2) == 1);
    REQUIRE(comportOpen(2, 3, 3, 2, 0) == 1);
    // "tw" on port 2 and, later, "o" make "two", which shows the second registration did not reset
    // port 2's buffered bytes.
    writeMaster(serial.master(2), "tw");
    REQUIRE(waitForRx(2, 2));

    // A second registration leaves the first port as it was.
    REQUIRE(comportRegister(0, comLinuxDriver, 100, 100, nullptr, nullptr, 0) == 1);
    REQUIRE(comportOpen(0, 7, 3, 2, 0) == 1);
    CHECK(comportRxCount(2) == 2);
    writeMaster(serial.master(0), "zero");
    writeMaster(serial.master(2), "o");
    REQUIRE(waitForRx(0, 4));
    REQUIRE(waitForRx(2, 3));
    CHECK(takeRx(0) == "zero");
    CHECK(takeRx(2) == "two");

    CHECK(writeText(0, "to0") == 1);
    CHECK(writeText(2, "to2") == 1);
    CHECK(readMaster(serial.master(0), 3) == "to0");
    CHECK(readMaster(serial.master(2), 3) == "to2");
}

TEST_CASE("a hung-up device does not keep the reader busy")
{
    TestRoot root;
    StandinSerial serial;
    REQUIRE(serial.create(root.dir()));
    REQUIRE(comportInit() == 1);
    REQUIRE(comportRegister(2, comLinuxDriver, 100, 100, nullptr, nullptr, 2) == 1);
    REQUIRE(comportOpen(2, 3, 3, 2, 0) == 1);
    writeMaster(serial.master(2), "x");
    REQUIRE(waitForRx(2, 1));

    const std::string device = serial.slavePath(2);
    serial.close();  // the far end hangs up
    // The reader has met the hang-up once it has closed its descriptor; the
    // port's write descriptor stays.
    REQUIRE(waitFor([&] { return descriptorsOn(device) == 1; }, 10000));
    const double before = processCpuSeconds();
    // Something that must not happen: time spent by the reader on the dead device.
    usleep(300000);
    // Less than 0.1 s of CPU over 300 ms of sleep means the reader is not spinning. Bytes received
    // before the hang-up can still be read, but a write fails.
    CHECK(processCpuSeconds() - before < 0.1);
    CHECK(takeRx(2) == "x");
    CHECK(writeText(2, "lost") == 0);
}

TEST_CASE("formatted print keeps to the shared buffer")
{
    REQUIRE(comportInit() == 1);
    memcomReset();
    REQUIRE(comportRegister(1, memcomDriver, 100, 100, nullptr, nullptr, 1) == 1);

    struct Case {
        const char* name;
        std::string format;
        std::string argument;
        uint32_t result;
    };
    const std::string x249(249, 'x');
    // The format text must stay under 250 characters, while the expanded output may reach exactly
    // 250. A failed print sends nothing.
    const std::vector<Case> cases = {
        {"format of 249 characters", x249, "", 1},
        {"format of 250 characters", std::string(250, 'x'), "", 0},
        {"format of 300 characters", std::string(300, 'x'), "", 0},
        {"text of exactly 250 characters", "%s", std::string(250, 'y'), 1},
        {"text of 251 characters", "%s", std::string(251, 'y'), 0},
        {"text far beyond the buffer", "%s", std::string(5000, 'y'), 0},
        {"format of 249 characters grows to 250", std::string(247, 'x') + "%s", "zzz", 1},
        {"format of 249 characters grows to 251", std::string(247, 'x') + "%s", "zzzz", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        memcomTakeOutput(1);
        const uint32_t result = comportPrintf(1, 0, c.format.c_str(), c.argument.c_str());
        CHECK(result == c.result);
        const std::string sent = memcomTakeOutput(1);
        if (c.result) {
            char expected[6000];
            std::snprintf(expected, sizeof expected, c.format.c_str(), c.argument.c_str());
            CHECK(sent == expected);
        } else {
            CHECK(sent.empty());
        }
    }
}

TEST_CASE("formatted print from many threads gives whole lines")
{
    REQUIRE(comportInit() == 1);
    memcomReset();
    REQUIRE(comportRegister(3, memcomDriver, 100, 100, nullptr, nullptr, 3) == 1);

    constexpr int kThreads = 6;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // Each thread uses its own pad length and letter, so a line mixed from two threads cannot
        // match the expected text.
        threads.emplace_back([t, &failures]() {
            const std::string pad(40 + t * 20, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) {
                if (comportPrintf(3, 0, "T%d L%d %s\n", t, i, pad.c_str()) != 1)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    CHECK(failures == 0);

    // Each comportPrintf call must reach memcom as exactly one block: six threads times 300 lines
    // gives 1800 blocks. Each thread's line numbers must appear in increasing order.
    const std::vector<std::string> blocks = memcomBlocks(3);
    REQUIRE(blocks.size() == static_cast<size_t>(kThreads * kLines));
    std::vector<int> nextLine(kThreads, 0);
    for (const std::string& block : blocks) {
        int t = -1, i = -1, used = 0;
        // %n stores how many characters were consumed. The result of 2 counts only t and i.
        REQUIRE(std::sscanf(block.c_str(), "T%d L%d %n", &t, &i, &used) == 2);
        REQUIRE(t >= 0);
        REQUIRE(t < kThreads);
        const std::string pad(40 + t * 20, static_cast<char>('a' + t));
        CHECK(block == "T" + std::to_string(t) + " L" + std::to_string(i) + " " + pad + "\n");
        CHECK(i == nextLine[t]);
        nextLine[t] = i + 1;
    }
}

TEST_CASE("unregistered ports and port numbers out of range answer 0")
{
    REQUIRE(comportInit() == 1);
    memcomReset();
    // The bytes fed to port 0 are invisible while it is unregistered, and appear as 3 waiting
    // bytes once it is registered below.
    memcomFeed(0, "abc");
    const uint8_t byte = 'x';
    uint32_t status = 0;
    for (uint32_t port : {0u, 4u, 100u}) {
        CAPTURE(port);
        CHECK(comportOpen(port, 3, 3, 2, 0) == 0);
        CHECK(comportRxCount(port) == 0);
        CHECK(comportGetByte(port) == 0);
        CHECK(comportWrite(port, &byte, 1) == 0);
        CHECK(comportTxPending(port) == 0);
        CHECK(comportFlush(port) == 0);
        CHECK(comportPrintf(port, 1, "text") == 0);
        CHECK(comportReadStatus(port, &status) == 0);
        CHECK(comportRegister(port, nullptr, 10, 10, nullptr, nullptr, 0) == 0);
    }
    // Port 4 is refused even with a real driver, so it is out of range, not merely unregistered.
    CHECK(comportRegister(4, memcomDriver, 10, 10, nullptr, nullptr, 0) == 0);
    // A port that was closed is unregistered again.
    REQUIRE(comportRegister(0, memcomDriver, 10, 10, nullptr, nullptr, 0) == 1);
    CHECK(comportRxCount(0) == 3);
    CHECK(comportClose(0) == 1);
    CHECK(comportRxCount(0) == 0);
    CHECK(comportWrite(0, &byte, 1) == 0);
}

namespace {
// A byte-moving driver as interrupt glue would drive it.
struct RingDriver {
    std::string source;  // bytes the hardware will deliver
    std::string sent;    // bytes the hardware sent
    // starts and finishes count COM_CMD_TX_START and COM_CMD_TX_DONE.
    uint32_t starts = 0, finishes = 0;
    uint32_t status = 0;
};
RingDriver gRing;

// Delivers the front byte of source, or 0 once source is empty.
uint32_t ringReceive(uint8_t* byte)
{
    if (gRing.source.empty())
        return 0;
    *byte = static_cast<uint8_t>(gRing.source[0]);
    gRing.source.erase(0, 1);
    return 1;
}

uint32_t ringSend(uint8_t* byte)
{
    gRing.sent += static_cast<char>(*byte);
    return 1;
}

// COM_CMD_INFO hands the layer the byte receive and send functions. TX_START sends the first byte
// itself, which is why "a" is out right after the first write.
uint32_t ringDriver(ComDriverCommand* block, uint32_t)
{
    switch (block->code) {
    case COM_CMD_INIT:
    case COM_CMD_CONFIGURE:
    case COM_CMD_FLUSH:
        return 1;
    case COM_CMD_INFO:
        *reinterpret_cast<ComDriverInfo*>(block->param) = ComDriverInfo{0, ringReceive, ringSend};
        return 1;
    case COM_CMD_TX_START:
        ++gRing.starts;
        return ringSend(reinterpret_cast<uint8_t*>(block->param));
    case COM_CMD_TX_DONE:
        ++gRing.finishes;
        return 1;
    case COM_CMD_STATUS:
        *reinterpret_cast<uint32_t*>(block->param) = gRing.status;
        return 1;
    default:
        return 0;
    }
}
}  // namespace

TEST_CASE("ring mode keeps the layer's own rings")
{
    REQUIRE(comportInit() == 1);
    gRing = RingDriver{};
    ComPortHandler rx = nullptr, tx = nullptr;
    REQUIRE(comportRegister(1, ringDriver, 4, 5, &rx, &tx, 0) == 1);
    CHECK((rx == comportRxByte));
    CHECK((tx == comportTxNext));

    SUBCASE("sending")
    {
        // Writing is refused until the port is opened.
        CHECK(writeText(1, "abc") == 0);  // not opened yet
        REQUIRE(comportOpen(1, 3, 3, 2, 0) == 1);
        CHECK(writeText(1, "abc") == 1);
        CHECK(gRing.starts == 1);
        CHECK(gRing.sent == "a");
        CHECK(comportTxPending(1) == 3);
        CHECK(writeText(1, "def") == 0);  // two places free
        // Reading the error bits clears them, so the second read returns 0.
        CHECK(comportGetErrors(1) == COM_ERROR_TX);
        CHECK(comportGetErrors(1) == 0);
        // Writing while bytes are still pending does not start the transmitter again; starts stays
        // 1.
        CHECK(writeText(1, "de") == 1);  // wraps at the ring end
        CHECK(gRing.starts == 1);
        // The first four calls send b, c, d and e. The fifth finds the ring empty and reports
        // TX_DONE once.
        for (int i = 0; i < 5; ++i)
            comportTxNext(1);
        CHECK(gRing.sent == "abcde");
        CHECK(gRing.finishes == 1);
        CHECK(comportTxPending(1) == 0);
        CHECK(writeText(1, "fg") == 1);  // idle transmitter starts again
        CHECK(gRing.starts == 2);
        comportTxNext(1);
        comportTxNext(1);
        CHECK(gRing.sent == "abcdefg");
    }

    SUBCASE("receiving, overflow and wrap")
    {
        gRing.source = "123456";
        for (int i = 0; i < 6; ++i)
            comportRxByte(1);
        // Of six bytes offered to a 4-byte ring, the first four are kept and 5 and 6 are dropped
        // with COM_ERROR_RX_OVERFLOW.
        CHECK(comportRxCount(1) == 4);
        CHECK(comportGetErrors(1) == COM_ERROR_RX_OVERFLOW);
        CHECK(comportGetByte(1) == '1');
        CHECK(comportGetByte(1) == '2');
        gRing.source = "78";
        comportRxByte(1);
        comportRxByte(1);
        std::string got;
        while (comportRxCount(1) > 0)
            got += static_cast<char>(comportGetByte(1));
        // After two bytes are read, 7 and 8 fit again and come out after 3 and 4, across the
        // ring's end.
        CHECK(got == "3478");
        CHECK(comportGetByte(1) == 0);
    }

    SUBCASE("error bits of the status word are collected, readiness bits are not")
    {
        gRing.status = COM_STATUS_RX_READY | COM_STATUS_TX_READY | 0x10;
        uint32_t status = 0;
        CHECK(comportReadStatus(1, &status) == 1);
        CHECK(status == gRing.status);
        // The ready bits are masked out of the collected errors, and 0x10 is kept.
        CHECK(comportGetErrors(1) == 0x10);
    }

    SUBCASE("flush empties both rings")
    {
        REQUIRE(comportOpen(1, 3, 3, 2, 0) == 1);
        gRing.source = "xy";
        comportRxByte(1);
        comportRxByte(1);
        writeText(1, "ab");
        // Flushing empties both rings, including the two received bytes and the unsent part of
        // "ab".
        CHECK(comportFlush(1) == 1);
        CHECK(comportRxCount(1) == 0);
        CHECK(comportTxPending(1) == 0);
    }
}

TEST_CASE("the standard-output driver prints every block and never receives")
{
    TestRoot root;
    REQUIRE(comportInit() == 1);
    REQUIRE(comportRegister(0, conoutDriver, 1000, 8000, nullptr, nullptr, 0) == 1);
    CHECK(comportOpen(0, 7, 3, 2, 0) == 1);

    StdoutCapture capture(root.dir() + "/stdout.txt");
    const uint32_t text = writeText(0, std::string("text\0", 5));
    const uint32_t binary = writeText(0, std::string("\x02\x00\x03", 3));
    const uint32_t printed = comportPrintf(0, 1, "%s %d\n\r", "line", 7);
    const uint32_t waiting = comportRxCount(0);
    const uint8_t byte = comportGetByte(0);
    // The captured text is taken before any CHECK runs, so doctest's own output cannot end up in
    // the capture.
    const std::string printedBytes = capture.text();

    CHECK(text == 1);
    CHECK(binary == 1);
    CHECK(printed == 1);
    CHECK(waiting == 0);
    CHECK(byte == 0);
    // The trailing NUL of the first five-byte block does not appear, while the NUL inside the
    // binary block does: 4 + 3 + 8 = 15 bytes.
    CHECK(printedBytes.size() == 15);
    CHECK(printedBytes == std::string("text\x02\x00\x03line 7\n\r", 15));
}
