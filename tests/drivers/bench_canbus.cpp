// Floods channel 0 through the stand-in bus with extended 8-byte frames and
// reports what the receiver got, what it lost and the CPU time it used.
//   bench_canbus [seconds=30] [frames per second=2000]
#include "can_peer.h"
#include "canio.h"
#include "socketcan.h"
#include "test_root.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

// These counters are shared between the receiver thread and main, hence atomic.
std::atomic<bool> stopReceiving{false};
std::atomic<uint32_t> framesReceived{0};
std::atomic<uint32_t> framesOutOfOrder{0};
// 0xFFFFFFFF marks that no gap has been seen yet.
std::atomic<uint32_t> firstGapAt{0xFFFFFFFF};

void receiveLoop()
{
    uint32_t expected = 0;
    CanFrame frame{};
    while (!stopReceiving) {
        if (canioReceiveFrame(0, &frame) != 1) {
            sleepMilliseconds(1);  // port closed: do not spin until told to stop
            continue;
        }
        // The frame number is rebuilt from the first four data bytes, least significant first, the
        // same order the sender packs them in.
        const uint32_t sequence =
            frame.data[0] | (frame.data[1] << 8) | (frame.data[2] << 16) | (static_cast<uint32_t>(frame.data[3]) << 24);
        // After frames 0..4, receiving 7 sets firstGapAt to 5 and expects 8 next. A later number
        // lower than the one expected counts as out of order.
        if (sequence < expected)
            ++framesOutOfOrder;
        else if (sequence > expected && firstGapAt == 0xFFFFFFFF)
            firstGapAt = expected;
        expected = sequence + 1;
        ++framesReceived;
    }
}

// Reads the CPU time the given thread has used from its own CPU clock; when the clock id cannot be
// had, the result is 0.
double threadCpuSeconds(pthread_t thread)
{
    clockid_t clock;
    struct timespec used = {0, 0};
    if (pthread_getcpuclockid(thread, &clock) == 0)
        clock_gettime(clock, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    const long seconds = argc > 1 ? std::atol(argv[1]) : 30;
    const long rate = argc > 2 ? std::atol(argv[2]) : 2000;
    // The rate is capped at 10^6 so that the interval at 420 is at least 1000 ns and never 0.
    if (seconds <= 0 || rate <= 0 || rate > 1000000) {
        std::fprintf(stderr, "usage: bench_canbus [seconds] [frames per second]\n");
        return 2;
    }
    TestRoot root;
    if (canioInit(1) != 1 || canioInitChannel(0, socketCANdriver, 0, 0) != 1) {
        std::fprintf(stderr, "bench_canbus: channel 0 did not open\n");
        return 1;
    }
    CanPeer peer("can0");
    if (!peer.isOpen()) {
        std::fprintf(stderr, "bench_canbus: no peer socket\n");
        return 1;
    }
    std::thread receiver(receiveLoop);
    // The console's CAN receive thread runs at real-time priority 79 (API priority 20).
    struct sched_param param = {};
    param.sched_priority = 79;
    // SCHED_RR usually needs privileges; realTime records whether the change took, and the report
    // names the scheduling actually used.
    const bool realTime = pthread_setschedparam(receiver.native_handle(), SCHED_RR, &param) == 0;

    // For example, 30 s at 2000 per second is 60000 frames, sent 500000 ns apart.
    const long long total = static_cast<long long>(seconds) * rate;
    const long intervalNs = 1000000000L / rate;
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long long startMs = monotonicMs();
    for (long long sequence = 0; sequence < total; ++sequence) {
        struct can_frame frame = rawFrame(0x18EFFFC0 | CAN_EFF_FLAG,
                                          {static_cast<int>(sequence & 0xFF), static_cast<int>((sequence >> 8) & 0xFF),
                                           static_cast<int>((sequence >> 16) & 0xFF),
                                           static_cast<int>((sequence >> 24) & 0xFF), 0xA5, 0x5A, 0xFF, 0x00});
        peer.send(frame);
        // Deadlines are absolute and advance by a fixed interval, so time spent sending does not
        // accumulate as drift. tv_nsec is carried into tv_sec to stay below one second.
        next.tv_nsec += intervalNs;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    const long long sendMs = monotonicMs() - startMs;
    sleepMilliseconds(500);  // let the receiver take what is still queued

    // CPU time is read before the join, while the thread's clock id is still valid.
    const double cpu = threadCpuSeconds(receiver.native_handle());
    // The flag is set before the channel closes, so once receives fail on the closed port the loop
    // ends at its next check.
    stopReceiving = true;
    canioClose(0);
    receiver.join();

    const uint32_t received = framesReceived.load();
    std::printf("frames sent:        %lld in %.2f s (%ld per second, extended, 8 bytes)\n", total, sendMs / 1000.0,
                rate);
    std::printf("frames received:    %u\n", received);
    std::printf("frames lost:        %lld (%.3f %%)\n", total - received,
                100.0 * static_cast<double>(total - received) / static_cast<double>(total));
    std::printf("frames out of order: %u\n", framesOutOfOrder.load());
    if (firstGapAt != 0xFFFFFFFF)
        std::printf("first frame lost:   number %u\n", firstGapAt.load());
    // The share is taken over the sending time only, not the 500 ms drain afterwards.
    std::printf("receiver CPU time:  %.3f s (%.2f %% of one core), %s\n", cpu, 100.0 * cpu / (sendMs / 1000.0),
                realTime ? "SCHED_RR 79 as in the console" : "ordinary scheduling");
    return 0;
}
