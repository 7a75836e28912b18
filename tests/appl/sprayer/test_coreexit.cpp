// A program that starts the process core and ends through exit(), as one that
// returns from main does, while the core's threads still run: the exit
// handlers destroy the program's static objects under them. With the CAN flow
// link connected its task sends a frame every 50 ms to the end; an object it
// uses that exit() frees shows as a sanitizer report or a crash in some of the
// rounds, so the start and end are repeated, each in a child process of its own.
#include "datalogcan.h"
#include "dscatalogue.h"
#include "dsvalue.h"
#include "platform.h"
#include "processhooks.h"
#include "processinit.h"
#include "standin_board.h"
#include "test_capture.h"
#include "test_root.h"

#include "../../drivers/can_peer.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 24;
constexpr int kFramesBeforeExit = 3;

bool sanitizerReport(const std::string& output)
{
    return output.find("AddressSanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos ||
           output.find("LeakSanitizer") != std::string::npos;
}

// The nozzle-control node answers once (the link then stays up for 5 s) and
// waits for the console's flow frames.
bool flowFramesArrive(CanPeer& node)
{
    if (!node.send(rawFrame(DATALOG_CAN_RX_ID | CAN_EFF_FLAG, {DATALOG_CAN_ANSWER, 0, 0, 0})))
        return false;
    int frames = 0;
    const long long end = monotonicMs() + 20000;
    struct can_frame frame;
    while (frames < kFramesBeforeExit && monotonicMs() < end)
        if (node.receive(frame, 1000) && frame.can_id == (DATALOG_CAN_TX_ID | CAN_EFF_FLAG))
            ++frames;
    return frames == kFramesBeforeExit;
}

// In the child: the console's start with the flow link chosen, then exit() with
// the flow frames going out. Exit code 3 when the frames never came.
[[noreturn]] void startFlowLinkAndExit(const std::string& work)
{
    if (chdir(work.c_str()) != 0)
        std::_Exit(2);
    CanPeer node("can0");
    processRegisterStoreHooks();
    platformInit();
    // Taken as a later start's stored setting, which the first run's defaults would replace.
    datastoreSetFirstRun(0);
    dsStore(DS_CAN_FLOW_MESSAGES_ENABLED, 1);
    processInit();
    if (!flowFramesArrive(node))
        std::_Exit(3);
    std::exit(0);
}

}  // namespace

TEST_CASE("a program that ends through exit() while the flow link sends ends clean")
{
    int clean = 0;
    for (int round = 0; round < kRounds; ++round) {
        CAPTURE(round);
        TestRoot root;
        REQUIRE(standinCreateBoard(root.dir()));
        const std::string work = root.dir() + "/work";
        REQUIRE(mkdir(work.c_str(), 0755) == 0);
        std::string output;
        const int status = runInChild([&]() -> int { startFlowLinkAndExit(work); }, &output);
        const bool ok = status == 0 && !sanitizerReport(output);
        if (!ok) {
            CAPTURE(status);
            CAPTURE(output.substr(output.size() > 4000 ? output.size() - 4000 : 0));
            CHECK(ok);
        }
        clean += ok ? 1 : 0;
    }
    CHECK(clean == kRounds);
}
