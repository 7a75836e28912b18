#pragma once
// Settling the console's side of a stand-in CAN bus without waiting a fixed
// time: frames are put on the bus and behind them a marker of a standard
// identifier, which the console's receive path takes and hands to nobody.
// The console takes frames in order in one thread and hands each on before it
// takes the next, so once it has taken the marker every frame put on the bus
// before it (the devices' as well) has been handled. Header only; the program
// links the drivers.
//
//   REQUIRE(canSendAndSettle(busDir, {report}));   // report handled, nothing in flight
#include "canio.h"
#include "canstandin.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <linux/can.h>
#include <string>

#include "test_wait.h"

namespace cansettle {

constexpr uint32_t kMarkerId = 0x7FE;
// How the marker reads on a peer of the bus, which gets it too.
constexpr const char* kMarkerText = "7FE#";

inline std::atomic<uint32_t>& markerSent()
{
    static std::atomic<uint32_t> sequence{0};
    return sequence;
}

inline std::atomic<uint32_t>& markerTaken()
{
    static std::atomic<uint32_t> sequence{0};
    return sequence;
}

inline void watchMarker(const CanFrame* frame, uint32_t direction, uint32_t)
{
    if (direction != 0 || frame->extended != 0 || frame->id != kMarkerId || frame->dlc != 4)
        return;
    uint32_t sequence = 0;
    std::memcpy(&sequence, frame->data, sizeof sequence);
    markerTaken().store(sequence);
}

}  // namespace cansettle

// Sends the frames, then the marker, on the bus of busDir and waits up to
// timeoutMs until the process's CAN receive path has taken the marker.
// Installs the CAN frame hook for that time.
inline bool canSendAndSettle(const std::string& busDir, std::initializer_list<struct can_frame> frames,
                             int timeoutMs = 10000)
{
    const int fd = canstandinOpenDir(busDir);
    if (fd < 0)
        return false;
    const uint32_t sequence = ++cansettle::markerSent();
    canioSetFrameHook(cansettle::watchMarker);
    bool sent = true;
    for (const struct can_frame& frame : frames)
        sent = sent && canstandinWrite(fd, &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
    struct can_frame marker;
    std::memset(&marker, 0, sizeof marker);
    marker.can_id = cansettle::kMarkerId;
    marker.can_dlc = sizeof sequence;
    std::memcpy(marker.data, &sequence, sizeof sequence);
    sent = sent && canstandinWrite(fd, &marker, sizeof marker) == static_cast<ssize_t>(sizeof marker);
    const bool taken = sent && waitFor([&] { return cansettle::markerTaken().load() == sequence; }, timeoutMs);
    canioSetFrameHook(nullptr);
    canstandinClose(fd);
    return taken;
}
