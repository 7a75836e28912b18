/*
 * Drives the I/O-extension driver against a test board's register file and checks, register by
 * register, what each call writes or reads. Each Board creates a fresh TestRoot, whose dev/uio0
 * file the driver maps in ioextend_Init. The tests read and write that same file through the
 * standin helpers, to set inputs and to inspect outputs. The first cases run the driver in child
 * processes before any map exists, so they must stay ahead of the cases that call ioextend_Init.
 * The module's single map lasts from case to case, and the last case checks that a new board
 * replaces it.
 */
#include "ioextend.h"
#include "standin_board.h"
#include "test_capture.h"
#include "test_root.h"

#include <doctest/doctest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Base offsets of the three register blocks in the mapped file; every register offset below is
// added to one of them.
const uint32_t kPwm = IOEXTEND_PWM_BLOCK;
const uint32_t kFrq = IOEXTEND_FRQ_BLOCK;
const uint32_t kGp = IOEXTEND_GENERAL_BLOCK;

// A fresh board per case. reg and set go through the file, not the driver's map, so a check sees
// what the driver stored and a set is seen by the driver's next read.
struct Board {
    TestRoot root;
    uint32_t reg(uint32_t offset) const { return standinReadFpgaRegister(root.dir(), offset); }
    void set(uint32_t offset, uint32_t value) const { REQUIRE(standinWriteFpgaRegister(root.dir(), offset, value)); }
};

struct Report {
    uint32_t word;
    uint32_t user;
};
// Collects each (data word, user value) pair the callback receives, in call order; cases empty it
// before use because it lasts across cases.
std::vector<Report> reports;
void recordReport(uint32_t word, uint32_t user)
{
    reports.push_back({word, user});
}

}  // namespace

// Must run before any test maps the device: the children inherit the module state.
TEST_CASE("use before ioextend_Init ends the program with the operation's text")
{
    struct Case {
        void (*call)();
        const char* text;
    };
    // Each call ends the process when the module has no map; the child's exit status 1 and the
    // start of its error output tell which call did it.
    const Case cases[] = {
        {[] { ioextend_ioSet(1, 1); }, "Validate failed: ioextend_ioSet()"},
        {[] { ioextend_Update(); }, "Validate failed: ioextend_Update()"},
        {[] { ioextend_ioConfigPWM(44, 500); }, "Validate failed: ioextend_ioConfigPWM()"},
        {[] { ioextend_ioConfig(66, 3, 50, nullptr, 0); }, "Validate failed: ioextend_ioConfig()"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        std::string err;
        // The lambda returns 0 only if the call came back, so status 0 would mean the process was
        // not ended.
        CHECK(runInChild(
                  [&] {
                      c.call();
                      return 0;
                  },
                  &err, ChildOutput::StderrOnly) == 1);
        // find == 0 requires the message to open the error output, not merely appear in it.
        CHECK(err.find(c.text) == 0);
    }
}

TEST_CASE("mode and PWM enable before ioextend_Init refuse without touching the device")
{
    std::string err;
    CHECK(runInChild(
              [] {
                  // These calls return 0 instead of ending the process. The child returns 7 only
                  // when all four refuse, which keeps a refusal apart from both 0 and the status 1
                  // of a failed validation.
                  const int refused = ioextend_ioSetMode(5, 1) == 0 && ioextend_ioSetMode(60, 2) == 0 &&
                                      ioextend_ioEnablePWM(44) == 0 && ioextend_ioEnablePWM(56) == 0;
                  return refused ? 7 : 3;
              },
              &err, ChildOutput::StderrOnly) == 7);
}

TEST_CASE("a missing device ends ioextend_Init")
{
    TestRoot root;
    // With the device file gone open fails, and the message starts with the path as /dev/uio0,
    // without the root directory in front.
    REQUIRE(unlink((root.dir() + "/dev/uio0").c_str()) == 0);
    std::string err;
    CHECK(runInChild(
              [] {
                  ioextend_Init();
                  return 0;
              },
              &err, ChildOutput::StderrOnly) == 1);
    CHECK(err.find("/dev/uio0: open") == 0);
}

TEST_CASE("PWM periods and duty cycles against the register file")
{
    Board board;
    REQUIRE(ioextend_Init() == 1);

    struct PeriodCase {
        uint32_t id, frequency, offset, period;
    };
    // The period register holds 15,000,000 divided by the frequency, truncated: 1500 Hz gives
    // 10000, 25 Hz gives 600000, and 333 Hz gives 45045 (from 45045.04). Channel id 44..48 writes
    // at offset 0x10 * (id - 43). On id 44, both 24 Hz and 1501 Hz still return 1 but leave 0 in
    // the register, while id 48 accepts 15000 Hz.
    const PeriodCase periods[] = {
        {44, 1500, 0x10, 10000}, {48, 500, 0x50, 30000}, {48, 15000, 0x50, 1000}, {44, 24, 0x10, 0},
        {44, 1501, 0x10, 0},     {45, 25, 0x20, 600000}, {47, 1000, 0x40, 15000}, {46, 333, 0x30, 45045},
    };
    for (const PeriodCase& c : periods) {
        CAPTURE(c.id);
        CAPTURE(c.frequency);
        // Filling the register first proves the call writes it, including the 0 left by an
        // out-of-range frequency.
        board.set(kPwm + c.offset, 0xDEADBEEF);
        CHECK(ioextend_ioConfigPWM(c.id, c.frequency) == 1);
        CHECK(board.reg(kPwm + c.offset) == c.period);
        // the channel is switched to PWM on the way
        CHECK((board.reg(kPwm + IOEXTEND_PWM_CONTROL) & (1u << (c.id - 44))) != 0);
    }
    // Ids 43 and 49 lie outside the PWM channels 44..48 and are refused with 0.
    CHECK(ioextend_ioConfigPWM(43, 500) == 0);
    CHECK(ioextend_ioConfigPWM(49, 500) == 0);

    // These calls fix the periods the duty cases scale against: 30000 on id 48 and 10000 on id 44.
    REQUIRE(ioextend_ioConfigPWM(48, 500) == 1);
    REQUIRE(ioextend_ioConfigPWM(44, 1500) == 1);
    struct DutyCase {
        uint32_t id, duty, inverted, offset, expected;
    };
    // The on-time is period * duty / 1000, so 500 on a period of 30000 gives 15000, and 968 on
    // 10000 gives 9680. The inverted flag adds bit 31. A duty of 0xFFFFFFFF must still come out as
    // exactly 30000, which rules out a product that wraps.
    const DutyCase duties[] = {
        {48, 1000, 1, 0x54, 0x80000000u | 30000},
        {48, 500, 0, 0x54, 15000},
        {48, 0, 1, 0x54, 0x80000000u},
        {44, 968, 0, 0x14, 9680},
        {44, 1, 0, 0x14, 10},
        // beyond full scale the on-time stays at the period, the polarity flag untouched
        {44, 5000, 0, 0x14, 10000},
        {48, 0xFFFFFFFF, 0, 0x54, 30000},
    };
    for (const DutyCase& c : duties) {
        CAPTURE(c.id);
        CAPTURE(c.duty);
        CHECK(ioextend_ioSetPWMdutyCycle(c.id, c.duty, c.inverted) == 1);
        CHECK(board.reg(kPwm + c.offset) == c.expected);
    }
    // Id 49 has no PWM channel, so the duty call is refused.
    CHECK(ioextend_ioSetPWMdutyCycle(49, 500, 0) == 0);
}

TEST_CASE("pins, outputs, bridge and tristate bits")
{
    Board board;
    REQUIRE(ioextend_Init() == 1);

    // general pins: direction, output and input
    REQUIRE(ioextend_ioConfig(5, 1, 0, nullptr, 0) == 1);
    // Mode 1 makes a pin an output. Id 5 lands on bit 4 of the low direction word and id 35 on bit
    // 4 of the high one, and the output words use the same bits.
    REQUIRE(ioextend_ioConfig(35, 1, 0, nullptr, 0) == 1);
    CHECK(board.reg(kGp + IOEXTEND_GP_DIR_LO) == (1u << 4));
    CHECK(board.reg(kGp + IOEXTEND_GP_DIR_HI) == (1u << 4));
    CHECK(ioextend_ioSet(5, 1) == 1);
    // Any nonzero value drives the pin high, as 7 does here.
    CHECK(ioextend_ioSet(35, 7) == 1);
    CHECK(board.reg(kGp + IOEXTEND_GP_OUT_LO) == (1u << 4));
    CHECK(board.reg(kGp + IOEXTEND_GP_OUT_HI) == (1u << 4));
    CHECK(ioextend_ioSet(5, 0) == 1);
    CHECK(board.reg(kGp + IOEXTEND_GP_OUT_LO) == 0);
    // All inputs on the low word read high, but only a pin configured as an input reports that
    // level.
    board.set(kGp + IOEXTEND_GP_IN_LO, 0xFFFFFFFF);
    CHECK(ioextend_ioRead(5) == 0);  // an output reads 0 whatever the level
    REQUIRE(ioextend_ioConfig(6, 0, 0, nullptr, 0) == 1);
    CHECK(ioextend_ioRead(6) == 1);
    CHECK(ioextend_ioSet(6, 1) == 0);  // inputs are not set
    // Mode 2 is refused on id 7, and id 0 is refused outright.
    CHECK(ioextend_ioSetMode(7, 2) == 0);
    CHECK(ioextend_ioSetMode(0, 0) == 0);

    // plain outputs and PWM mode
    REQUIRE(ioextend_ioConfig(56, 2, 0, nullptr, 0) == 1);
    // Mode 2 on id 56 sets PWM control bit 17, and in that mode ioSet refuses the pin.
    CHECK((board.reg(kPwm + IOEXTEND_PWM_CONTROL) & (1u << 17)) != 0);
    CHECK(ioextend_ioSet(56, 1) == 0);
    // Id 64 as an output drives bit 25 of the PWM in/out word. Reads take their level from the
    // same word: id 52 from bit 3 and id 51 from bit 2.
    REQUIRE(ioextend_ioConfig(64, 1, 0, nullptr, 0) == 1);
    CHECK(ioextend_ioSet(64, 1) == 1);
    CHECK(board.reg(kPwm + IOEXTEND_PWM_INOUT) == (1u << 25));
    board.set(kPwm + IOEXTEND_PWM_INOUT, (1u << 25) | (1u << 3));
    CHECK(ioextend_ioRead(52) == 1);
    CHECK(ioextend_ioRead(51) == 0);

    // ids 44..47 are not taken as PWM through the generic configuration
    CHECK(ioextend_ioConfig(45, 2, 0, nullptr, 0) == 0);
    // Mode 9 is refused for id 50.
    CHECK(ioextend_ioConfig(50, 9, 0, nullptr, 0) == 0);

    // Starting from a zero control word lets each case check that at most one bit was added.
    board.set(kPwm + IOEXTEND_PWM_CONTROL, 0);
    struct BitCase {
        int (*fn)(uint32_t, uint32_t);
        uint32_t id, value, bit;
        int result;
    };
    // Bridge ids 44 and 45 share bit 8, and id 47 uses bit 9. Tristate ids 59, 64 and 65 use bits
    // 12, 13 and 14. Ids 48 and 60 are refused and leave the word unchanged. A bridge bit is set
    // by value 1, a tristate bit by value 0.
    const BitCase bits[] = {
        {ioextend_ioBridegeControl, 44, 1, 8, 1},   {ioextend_ioBridegeControl, 45, 1, 8, 1},
        {ioextend_ioBridegeControl, 47, 1, 9, 1},   {ioextend_ioBridegeControl, 48, 1, 0, 0},
        {ioextend_ioTristateControl, 59, 0, 12, 1}, {ioextend_ioTristateControl, 64, 0, 13, 1},
        {ioextend_ioTristateControl, 65, 0, 14, 1}, {ioextend_ioTristateControl, 60, 0, 0, 0},
    };
    for (const BitCase& c : bits) {
        CAPTURE(c.id);
        const uint32_t before = board.reg(kPwm + IOEXTEND_PWM_CONTROL);
        CHECK(c.fn(c.id, c.value) == c.result);
        const uint32_t after = board.reg(kPwm + IOEXTEND_PWM_CONTROL);
        if (c.result)
            CHECK(after == (before | (1u << c.bit)));
        else
            CHECK(after == before);
    }
    // The opposite values clear their bits: bridge 44 with 0 drops bit 8 and tristate 65 with 1
    // drops bit 14. Of the five bits set above, only 9, 12 and 13 remain.
    CHECK(ioextend_ioBridegeControl(44, 0) == 1);
    CHECK(ioextend_ioTristateControl(65, 1) == 1);
    CHECK(board.reg(kPwm + IOEXTEND_PWM_CONTROL) == ((1u << 9) | (1u << 12) | (1u << 13)));
}

TEST_CASE("frequency inputs: slot times, pin levels and data words")
{
    Board board;
    REQUIRE(ioextend_Init() == 1);

    struct SlotCase {
        uint32_t id, time;
        int result;
    };
    // Slot times are accepted for ids 66..83, in the range 2..400. Channel k = id - 66 has its
    // slot at 0x10 + 0x10 * k, so id 83 writes 0x120. Ids 65 and 84 lie outside the ids, and times
    // 1 and 401 lie outside the range.
    const SlotCase slots[] = {{83, 400, 1}, {66, 2, 1}, {66, 1, 0}, {66, 401, 0}, {65, 100, 0}, {84, 100, 0}};
    for (const SlotCase& c : slots) {
        CAPTURE(c.id);
        CAPTURE(c.time);
        // Zeroing both slots the cases write keeps one case's value from passing the next case's
        // check.
        board.set(kFrq + 0x10 + 0x10 * 17, 0);
        board.set(kFrq + 0x10, 0);
        CHECK(ioextend_ioSetSlotTime(c.id, c.time) == c.result);
        if (c.result)
            CHECK(board.reg(kFrq + 0x10 + 0x10 * (c.id - 66)) == c.time);
    }
    // 0x4120 is an absolute file offset; it matches channel 83's slot only with the frequency
    // block at 0x4000, which pins that base.
    CHECK(board.reg(0x4120) == 0);
    REQUIRE(ioextend_ioSetSlotTime(83, 400) == 1);
    CHECK(board.reg(0x4120) == 400);

    // Bit 13 of the pin-level word is read back as id 80, not as id 79.
    board.set(kFrq + IOEXTEND_FRQ_PINVAL, 1u << 13);
    CHECK(ioextend_ioRead(79) == 0);
    CHECK(ioextend_ioRead(80) == 1);

    uint32_t a, b, c9, c21;
    // Channel 13 (id 79) keeps its data word at 0x14 + 0x10 * 13 = 0xE4. The word splits into bit
    // 31, bit 30, a 21-bit field at bit 9 and a 9-bit field at bit 0; the call returns them as a,
    // b, c21 and c9.
    board.set(kFrq + 0xE4, 0x80000000u | (0x12345u << 9) | 0x1AB);
    board.set(kFrq + IOEXTEND_FRQ_IRQSTAT, (1u << 13) | (1u << 14));
    CHECK(ioextend_ioGetFrequencyData(79, 1, &a, &b, &c9, &c21) == 1);
    CHECK(a == 1);
    CHECK(b == 0);
    CHECK(c9 == 0x1AB);
    CHECK(c21 == 0x12345);
    // A refused id zeroes all four outputs instead of leaving them as they were.
    CHECK(ioextend_ioGetFrequencyData(65, 1, &a, &b, &c9, &c21) == 0);
    CHECK((a | b | c9 | c21) == 0);

    // The same split, without a register read: bit 30 alone plus a full 21-bit field.
    CHECK(ioextend_ioInterpretFrequencyData(0x40000000u | (0x1FFFFFu << 9), &a, &b, &c9, &c21) == 1);
    CHECK(a == 0);
    CHECK(b == 1);
    CHECK(c9 == 0);
    CHECK(c21 == 0x1FFFFF);

    // 77 marks pending as not yet written, so the refused id 10 can be seen to leave it alone.
    uint32_t pending = 77, status = 0;
    board.set(kFrq + IOEXTEND_FRQ_IRQSTAT, 1u << 2);
    // Id 68 is channel 2: pending comes from bit 2, and status receives the whole word.
    CHECK(ioextend_ioGetIrqStatus(68, &pending, &status) == 1);
    CHECK(pending == 1);
    CHECK(status == (1u << 2));
    pending = 77;
    CHECK(ioextend_ioGetIrqStatus(10, &pending, &status) == 0);
    CHECK(pending == 77);

    // On a fresh board, enabling sets bit 31 of the general control word and nothing else.
    CHECK(ioextend_ioEnableFrequencyInputIrq(1) == 1);
    CHECK(board.reg(kFrq + IOEXTEND_FRQ_GENCTRL) == 0x80000000u);
}

TEST_CASE("ioextend_Update reports each pending channel with a callback and clears its bit only")
{
    Board board;
    REQUIRE(ioextend_Init() == 1);
    reports.clear();

    board.set(kFrq + IOEXTEND_FRQ_IRQSTAT, 0);
    // Mode 3 makes a frequency input: it sets general-control bit id - 66, writes the slot time
    // and registers the callback with its user value. Id 70 is refused because a slot time of 1 is
    // below the minimum of 2.
    REQUIRE(ioextend_ioConfig(66, 3, 50, recordReport, 1) == 1);
    REQUIRE(ioextend_ioConfig(81, 3, 100, recordReport, 81) == 1);
    CHECK(board.reg(kFrq + IOEXTEND_FRQ_GENCTRL) == ((1u << 0) | (1u << 15)));
    CHECK(board.reg(kFrq + 0x10) == 50);
    CHECK(board.reg(kFrq + 0x10 + 0x10 * 15) == 100);
    CHECK(ioextend_ioConfig(70, 3, 1, recordReport, 70) == 0);

    // Distinct data words for channels 0, 15 and 3, so each report shows whose word it carried.
    board.set(kFrq + 0x14, 0x1111);
    board.set(kFrq + 0x14 + 0x10 * 15, 0x2222);
    board.set(kFrq + 0x14 + 0x10 * 3, 0x3333);
    // channel 3 has no callback: its pending bit stays for whoever polls it
    board.set(kFrq + IOEXTEND_FRQ_IRQSTAT, (1u << 15) | (1u << 3));
    ioextend_Update();
    // Only channel 15 has both a callback and a pending bit, so there is one report; its bit is
    // cleared and bit 3 is kept.
    REQUIRE(reports.size() == 1);
    CHECK(reports[0].word == 0x2222);
    CHECK(reports[0].user == 81);
    CHECK(board.reg(kFrq + IOEXTEND_FRQ_IRQSTAT) == (1u << 3));

    reports.clear();
    board.set(kFrq + IOEXTEND_FRQ_IRQSTAT, (1u << 15) | (1u << 0));
    ioextend_Update();
    // With channels 0 and 15 pending, both are reported and both bits are cleared.
    REQUIRE(reports.size() == 2);
    CHECK(reports[0].user == 1);  // ascending channel order
    CHECK(reports[0].word == 0x1111);
    CHECK(reports[1].user == 81);
    CHECK(board.reg(kFrq + IOEXTEND_FRQ_IRQSTAT) == 0);

    reports.clear();
    // With nothing pending, no callback runs.
    ioextend_Update();
    CHECK(reports.empty());
}

TEST_CASE("ioextend_GenericHBridgeSet configures a bridge and reports a refused step")
{
    Board board;
    REQUIRE(ioextend_Init() == 1);
    // Pins 55 and 57 get PWM control bits 16 and 18, and channel 46 gets bridge bit 9 and the
    // period 15000 of 1000 Hz. Pins 60 and 61 are driven through in/out bits 21 and 22.
    CHECK(ioextend_GenericHBridgeSet(55, 57, 60, 61, 46, 1000) == 1);
    const uint32_t control = board.reg(kPwm + IOEXTEND_PWM_CONTROL);
    CHECK((control & ((1u << 16) | (1u << 18))) == ((1u << 16) | (1u << 18)));
    CHECK((control & (1u << 9)) != 0);
    CHECK(board.reg(kPwm + 0x30) == 15000);
    CHECK(board.reg(kPwm + IOEXTEND_PWM_INOUT) == ((1u << 21) | (1u << 22)));
    // Channel 49 fails the PWM step, and the call reports 0.
    CHECK(ioextend_GenericHBridgeSet(55, 57, 60, 61, 49, 1000) == 0);
}

TEST_CASE("clearing one channel's interrupt request leaves the other channels pending")
{
    Board board;
    REQUIRE(ioextend_Init() == 1);
    // Bits 1 and 7 stand for other pending channels; each way of clearing channel 4 (id 70) must
    // leave them set.
    const uint32_t others = (1u << 1) | (1u << 7);
    uint32_t a, b, c9, c21;
    struct Case {
        const char* name;
        std::function<void()> clear;
        uint32_t cleared;
    };
    const Case cases[] = {
        {"set-up of the input", [] { ioextend_ioConfig(70, 3, 50, recordReport, 70); }, 1u << 4},
        {"reading with clear", [&] { ioextend_ioGetFrequencyData(70, 1, &a, &b, &c9, &c21); }, 1u << 4},
        {"clear request", [] { ioextend_ioClearIrqReq(1u << 4); }, 1u << 4},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Before each clear, both the other bits and the bit to be cleared are pending.
        board.set(kFrq + IOEXTEND_FRQ_IRQSTAT, others | c.cleared);
        c.clear();
        CHECK(board.reg(kFrq + IOEXTEND_FRQ_IRQSTAT) == others);
    }
}

namespace {
// The board posts a report at the moment the driver clears the interrupt
// status: the driver's page of the register file is made read-only, so that
// the driver's store to it faults; the fault handler posts the report the way
// the board does (through its own access to the file) and lifts the
// protection, and the store is carried out after the post.
struct PostDuringClear {
    // State read by the signal handler, kept static because a handler gets no object. page and
    // pageSize bound the protected range, file is the path the handler reopens, postBits is what
    // it posts, and posts counts its runs.
    static inline char* page = nullptr;
    static inline size_t pageSize = 0;
    static inline const char* file = nullptr;
    static inline uint32_t postBits = 0;
    static inline int posts = 0;

    // The SIGSEGV disposition that was in force before arming; the destructor restores it.
    struct sigaction previous { };

    static void onFault(int, siginfo_t* info, void*)
    {
        char* const at = static_cast<char*>(info->si_addr);
        // A fault outside the protected page is a real crash, and aborting keeps it from being
        // swallowed.
        if (page == nullptr || at < page || at >= page + pageSize)
            std::abort();
        // The post goes through a separate descriptor: the bits are ORed into the status word of
        // the file, and the driver's shared map then shows them.
        const int fd = open(file, O_RDWR);
        uint32_t value = 0;
        if (fd < 0 || pread(fd, &value, sizeof value, kFrq + IOEXTEND_FRQ_IRQSTAT) != sizeof value)
            std::abort();
        value |= postBits;
        if (pwrite(fd, &value, sizeof value, kFrq + IOEXTEND_FRQ_IRQSTAT) != sizeof value)
            std::abort();
        close(fd);
        ++posts;
        // With the protection lifted, the faulting store runs again when the handler returns, now
        // on a word that already holds the posted bits.
        mprotect(page, pageSize, PROT_READ | PROT_WRITE);
    }

    // Arms the post of bits for the driver's next store to the page of the
    // interrupt-status register in its map of the board's file.
    PostDuringClear(const std::string& device, uint32_t bits)
    {
        // Finds the device's mapping in /proc/self/maps, where the start address is the hex number
        // that begins the line holding the path. If the path is on the first line, rfind returns
        // npos and line + 1 wraps to 0, the start of the text.
        const std::string maps = readTextFile("/proc/self/maps");
        const size_t line = maps.rfind('\n', maps.find(device));
        REQUIRE(maps.find(device) != std::string::npos);
        char* const base = reinterpret_cast<char*>(std::stoull(maps.substr(line + 1), nullptr, 16));
        pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t reg = reinterpret_cast<uintptr_t>(base) + kFrq + IOEXTEND_FRQ_IRQSTAT;
        // Rounds the register's address down to its page, because mprotect works on whole pages;
        // any other driver store to that page faults too.
        page = reinterpret_cast<char*>(reg & ~(pageSize - 1));
        // file points into the caller's string, which must outlive this object.
        file = device.c_str();
        postBits = bits;
        posts = 0;
        struct sigaction action { };
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        // The handler is installed before the page becomes read-only, so the first faulting store
        // already finds it.
        REQUIRE(sigaction(SIGSEGV, &action, &previous) == 0);
        REQUIRE(mprotect(page, pageSize, PROT_READ) == 0);
    }
    ~PostDuringClear()
    {
        // Write access comes back before the old disposition does, so no later store can fault
        // into it.
        mprotect(page, pageSize, PROT_READ | PROT_WRITE);
        sigaction(SIGSEGV, &previous, nullptr);
        page = nullptr;
    }
};
}  // namespace

TEST_CASE("a report the board posts while the driver clears another channel's request stays pending")
{
    Board board;
    // The path as it appears in /proc/self/maps.
    const std::string device = board.root.dir() + "/dev/uio0";
    REQUIRE(ioextend_Init() == 1);
    REQUIRE(ioextend_ioConfig(70, 3, 50, recordReport, 70) == 1);
    uint32_t a, b, c9, c21;
    struct Case {
        const char* name;
        std::function<void()> clear;
    };
    const Case cases[] = {
        {"clear request", [] { ioextend_ioClearIrqReq(1u << 4); }},
        {"reading with clear", [&] { ioextend_ioGetFrequencyData(70, 1, &a, &b, &c9, &c21); }},
        {"update of the reported channel", [] { ioextend_Update(); }},
    };
    // Bit 9 is posted at the driver's store. Each case clears only bit 4, and the word must end
    // with the posted bit alone.
    const uint32_t posted = 1u << 9;
    for (const Case& c : cases) {
        INFO(c.name);
        board.set(kFrq + IOEXTEND_FRQ_IRQSTAT, 1u << 4);
        {
            // Armed inside the loop, so each case gets fresh protection and a fresh handler; the
            // scope ends before the file is checked.
            PostDuringClear post(device, posted);
            c.clear();
            // The handler ran exactly once, so the driver stored to that page exactly once during
            // the clear.
            CHECK(PostDuringClear::posts == 1);
        }
        CHECK(board.reg(kFrq + IOEXTEND_FRQ_IRQSTAT) == posted);
    }
}

namespace {
// Mappings of this process that show the file.
int mappingsOf(const std::string& file)
{
    // Counts occurrences of the path in the maps text; each mapping of the file puts the path on
    // its own line.
    const std::string maps = readTextFile("/proc/self/maps");
    int count = 0;
    for (size_t at = maps.find(file); at != std::string::npos; at = maps.find(file, at + 1))
        ++count;
    return count;
}
}  // namespace

TEST_CASE("the register file is mapped once however often the core starts; a new board replaces the map")
{
    Board first;
    const std::string firstDevice = first.root.dir() + "/dev/uio0";
    // Repeated starts on the same board must not add maps.
    for (int start = 0; start < 200; ++start)
        REQUIRE(ioextend_Init() == 1);
    CHECK(mappingsOf(firstDevice) == 1);
    CHECK(ioextend_ioSetSlotTime(66, 50) == 1);
    CHECK(first.reg(kFrq + 0x10) == 50);

    Board second;
    const std::string secondDevice = second.root.dir() + "/dev/uio0";
    // Two starts on the second board: the first replaces the map, and the second must not add
    // another.
    REQUIRE(ioextend_Init() == 1);
    REQUIRE(ioextend_Init() == 1);
    CHECK(mappingsOf(firstDevice) == 0);
    CHECK(mappingsOf(secondDevice) == 1);
    CHECK(ioextend_ioSetSlotTime(66, 70) == 1);
    CHECK(second.reg(kFrq + 0x10) == 70);
    // The first board's file keeps its old value, so the write through the new map reached only
    // the second file.
    CHECK(first.reg(kFrq + 0x10) == 50);
}
