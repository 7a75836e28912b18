/*
 * Drives H-bridge channel 0 through a recording output callback on a manually advanced clock,
 * checking each output as "setting/duty/direction". pass() advances the clock and waits until the
 * timer thread and the H-bridge task have acted, so timed steps (on-time ends, reverse kicks)
 * appear only after enough simulated time. Bridge sets up a known channel with no kick limits and
 * stops it and returns to real time on destruction. The last case drops the callback and checks
 * the values the FPGA extender's PWM registers receive instead.
 */
#include "clock.h"
#include "hbridge.h"
#include "ioextend.h"
#include "standin_board.h"
#include "test_root.h"
#include "test_wait.h"
#include "timer_settle.h"

#include <doctest/doctest.h>

#include <mutex>
#include <vector>

namespace {

struct Output {
    uint32_t setting;
    uint32_t duty;
    uint32_t direction;
};

std::mutex outputLock;
std::vector<Output> outputs;

// Called from the driver, possibly on the H-bridge task thread, so it appends under outputLock.
// Returning 1 reports the output as applied.
uint32_t recordOutput(uint32_t setting, uint32_t duty, uint32_t direction)
{
    std::lock_guard<std::mutex> guard(outputLock);
    outputs.push_back({setting, duty, direction});
    return 1;
}

// The caller must hold outputLock. The callback may append at the same time.
std::string outputText()
{
    std::string text;
    for (const Output& o : outputs)
        text += (text.empty() ? "" : " ") + std::to_string(o.setting) + "/" + std::to_string(o.duty) + "/" +
                std::to_string(o.direction);
    return text;
}

// The outputs since the last call as "setting/duty/direction" separated by
// spaces. When `expected` is given, waits up to 10 s of real time for them.
std::string takeOutputs(const std::string& expected = "")
{
    // The result of waitFor is ignored: on a timeout the current text is still returned, so the
    // caller's comparison shows what actually arrived.
    if (!expected.empty())
        waitFor(
            [&] {
                std::lock_guard<std::mutex> guard(outputLock);
                return outputText() == expected;
            },
            10000);
    std::lock_guard<std::mutex> guard(outputLock);
    const std::string text = outputText();
    outputs.clear();
    return text;
}

// Lets time pass; returns once the timer thread fired what is due and the
// H-bridge task handled it.
void pass(uint32_t ms)
{
    clockAdvanceMs(ms);
    REQUIRE(settleTimersAndTask("hbridge"));
}

// Channel 0 with a recording output on manual time.
struct Bridge {
    Bridge()
    {
        clockUseManual();
        REQUIRE(hbridgeInit() == 1);
        REQUIRE(hbridgeSetCallback(0, recordOutput) == 1);
        // The last argument is the setting reported in every output. Configuring alone emits
        // 250/0/0.
        REQUIRE(hbridgeConfigChannel(0, 65535, 65535, 250) == 1);
        REQUIRE(hbridgeSetPolarity(0, 0, 0) == 1);
        hbridgeSetDutyCycle(0, HBRIDGE_FORWARD, 0, 0, 0);  // forget an earlier kick position
        takeOutputs();
    }
    // Stopping first keeps a pending timed step from firing after the test. Returning to real time
    // keeps later cases from staying on the manual clock.
    ~Bridge()
    {
        hbridgeSetDutyCycle(0, HBRIDGE_STOP, 0, 0, 0);
        clockUseReal();
    }
};

}  // namespace

TEST_CASE("configuration with an output callback")
{
    Bridge bridge;
    CHECK(hbridgeConfigChannel(0, 65535, 65535, 250) == 1);
    CHECK(takeOutputs() == "250/0/0");
    CHECK(hbridgeSetCallback(0, nullptr) == 0);
    CHECK(hbridgeSetCallback(0, recordOutput) == 1);
}

TEST_CASE("a forward drive runs for its on-time")
{
    Bridge bridge;
    CHECK(hbridgeSetDutyCycle(0, HBRIDGE_FORWARD, 500, 0, 968) == 1);
    CHECK(takeOutputs() == "250/968/1");
    // 490 ms is short of the 500 ms on-time, so nothing changes yet. The next 20 ms cross it and
    // duty drops to 0 while direction stays 1.
    pass(490);
    CHECK(takeOutputs() == "");
    pass(20);
    CHECK(takeOutputs("250/0/1") == "250/0/1");
    pass(2000);
    CHECK(takeOutputs() == "");
}

TEST_CASE("a reverse drive starts with a kick of the full limit")
{
    Bridge bridge;
    REQUIRE(hbridgeSetPolarity(0, 3000, 1000) == 1);
    CHECK(hbridgeSetDutyCycle(0, HBRIDGE_REVERSE, 500, 0, 968) == 1);
    // Polarity (3000, 1000) gives a 1000 kick for 3000 ms before the requested 968 is applied.
    CHECK(takeOutputs() == "250/1000/0");
    pass(2990);
    CHECK(takeOutputs() == "");
    pass(20);
    CHECK(takeOutputs("250/968/0") == "250/968/0");
    pass(3000);
    CHECK(takeOutputs() == "");  // no on-time limit after a kick

    // back to forward: no kick; reverse again: a full kick again
    CHECK(hbridgeSetDutyCycle(0, HBRIDGE_FORWARD, 0, 0, 968) == 1);
    CHECK(takeOutputs() == "250/968/1");
    CHECK(hbridgeSetDutyCycle(0, HBRIDGE_REVERSE, 0, 0, 500) == 1);
    CHECK(takeOutputs() == "250/1000/0");
    pass(3010);
    CHECK(takeOutputs("250/500/0") == "250/500/0");

    // a reverse drive without duty does not kick
    CHECK(hbridgeSetDutyCycle(0, HBRIDGE_FORWARD, 0, 0, 968) == 1);
    CHECK(hbridgeSetDutyCycle(0, HBRIDGE_REVERSE, 0, 0, 0) == 1);
    // The forward output comes first. The zero-duty reverse then goes straight to 0 with direction
    // 0 and no kick.
    CHECK(takeOutputs() == "250/968/1 250/0/0");
}

TEST_CASE("stop cancels a pending step")
{
    Bridge bridge;
    REQUIRE(hbridgeSetPolarity(0, 3000, 1000) == 1);
    struct Case {
        const char* name;
        uint32_t command, time;
        const char* first;
    };
    const Case cases[] = {
        {"kick", HBRIDGE_REVERSE, 0, "250/1000/0"},
        {"on-time", HBRIDGE_FORWARD, 500, "250/968/1"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        hbridgeSetDutyCycle(0, HBRIDGE_FORWARD, 0, 0, 0);
        takeOutputs();
        REQUIRE(hbridgeSetDutyCycle(0, c.command, c.time, 0, 968) == 1);
        CHECK(takeOutputs() == c.first);
        pass(100);
        // Command 7 is neither forward nor reverse, and it outputs duty 0 with direction 1 as a
        // stop. The following 4000 ms shows that the cancelled kick or on-time end never fires.
        CHECK(hbridgeSetDutyCycle(0, 7, 500, 0, 968) == 1);  // any other command stops
        CHECK(takeOutputs() == "250/0/1");
        pass(4000);
        CHECK(takeOutputs() == "");
    }
}

TEST_CASE("a fixed-ratio drive applies its duty; channels above 1 are refused")
{
    Bridge bridge;
    CHECK(hbridgeSetDutyCycle(0, HBRIDGE_FORWARD, 16, 128, 968) == 1);
    CHECK(takeOutputs() == "250/968/1");
    pass(1000);
    // With these middle arguments no timed step follows within 1000 ms.
    CHECK(takeOutputs() == "");

    // Channel 2 is refused by every call, and nothing is output even after time passes.
    CHECK(hbridgeSetDutyCycle(2, HBRIDGE_FORWARD, 500, 0, 968) == 0);
    CHECK(hbridgeSetCallback(2, recordOutput) == 0);
    CHECK(hbridgeSetPolarity(2, 100, 100) == 0);
    CHECK(hbridgeConfigChannel(2, 44, 55, 1000) == 0);
    pass(600);
    CHECK(takeOutputs() == "");
}

TEST_CASE("without a callback the FPGA extender drives the bridge")
{
    TestRoot root;
    REQUIRE(ioextend_Init() == 1);
    REQUIRE(hbridgeInit() == 1);
    // ids 44..47 take PWM only through the PWM configuration, so the generic step reports 0
    CHECK(hbridgeConfigChannel(1, 46, 55, 1000) == 0);
    const std::string dir = root.dir();
    // Register +0x30 is checked right after configuring channel 1 with 1000.
    CHECK(standinReadFpgaRegister(dir, IOEXTEND_PWM_BLOCK + 0x30) == 15000);

    REQUIRE(hbridgeSetDutyCycle(1, HBRIDGE_FORWARD, 0, 0, 500) == 1);
    // Duty 500 writes 7500, half of the 15000 above, with the top bit set for forward. Forward
    // also sets bit 16 of the in/out register.
    CHECK(standinReadFpgaRegister(dir, IOEXTEND_PWM_BLOCK + 0x34) == (0x80000000u | 7500));
    CHECK(standinReadFpgaRegister(dir, IOEXTEND_PWM_BLOCK + IOEXTEND_PWM_INOUT) == (1u << 16));

    REQUIRE(hbridgeSetPolarity(1, 200, 1000) == 1);
    REQUIRE(hbridgeSetDutyCycle(1, HBRIDGE_REVERSE, 0, 0, 500) == 1);
    // The reverse kick writes the full 15000 without the top bit and clears the in/out register.
    CHECK(standinReadFpgaRegister(dir, IOEXTEND_PWM_BLOCK + 0x34) == 15000);
    CHECK(standinReadFpgaRegister(dir, IOEXTEND_PWM_BLOCK + IOEXTEND_PWM_INOUT) == 0);
    // the kick ends on the H-bridge task in real time
    CHECK(waitFor([&] { return standinReadFpgaRegister(dir, IOEXTEND_PWM_BLOCK + 0x34) == 7500; }, 10000));
    REQUIRE(hbridgeSetDutyCycle(1, HBRIDGE_STOP, 0, 0, 0) == 1);
    // Stop leaves only the top bit set, with no duty.
    CHECK(standinReadFpgaRegister(dir, IOEXTEND_PWM_BLOCK + 0x34) == 0x80000000u);
}
