/*
 * Runs a framed command protocol on one serial port, serving both a responder and a requester. The
 * responder assembles incoming frames byte by byte with FrameReceiver and takeFrameByte. It offers
 * each frame to the shared handler table in three phases: command check after the two command
 * bytes, length check after the length byte, and execute after a correct checksum. It answers with
 * a status word, then any reply frame. The requester sends a frame and records the expectation in
 * gAnswer. It must then be polled through serialLinkReceiveAnswer or benchPollReply until the
 * status word and any reply frame are in, or a time limit passes.
 */
#include "seriallink.h"

#include "clock.h"
#include "comport.h"

#include <cstring>

namespace {

// Two command bytes and one length byte precede the payload.
constexpr uint32_t kHeader = 3;
// The largest frame is 3 + 255 + 2 = 260 bytes, since the payload length is one byte and the
// checksum is two.
constexpr uint32_t kFrameMax = kHeader + 255 + 2;
// A handler in the execute phase gets a pointer to this buffer, so both sizes must agree.
static_assert(kFrameMax == BENCH_RECEIVE_BUFFER, "handlers may read the whole receive buffer");

// Each state names the field that the next byte belongs to, except IDLE, which takes the first
// command byte.
enum ReceiveState : uint32_t { IDLE, COMMAND, LENGTH, PAYLOAD, CHECKSUM };

// One frame being received, by either receiver.
struct FrameReceiver {
    // One of the ReceiveState values.
    uint32_t state = IDLE;
    uint8_t buffer[kFrameMax] = {};
    // Counts the bytes stored so far, and is also where the next byte is written.
    uint32_t index = 0;
    // Time of the latest byte, used by the gap rule.
    uint32_t lastByteMs = 0;

    // Meaningful only once the length byte has been stored.
    uint32_t length() const { return buffer[2]; }
    uint16_t command() const { return static_cast<uint16_t>(buffer[0] | (buffer[1] << 8)); }
    // Leaves the buffer's bytes in place; the next frame overwrites them from the start.
    void reset()
    {
        state = IDLE;
        index = 0;
    }
    // The checksum sits little-endian right after the payload. For L = 2, bytes 0..4 are summed
    // and compared with bytes 5 and 6.
    bool checksumMatches() const
    {
        const uint32_t at = kHeader + length();
        const uint16_t sent = static_cast<uint16_t>(buffer[at] | (buffer[at + 1] << 8));
        return benchChecksum(buffer, at) == sent;
    }
};

// A table slot holds a handler of either face.
struct HandlerSlot {
    // The registration functions fill only one of the two. benchDispatch calls bench when it is
    // set, and otherwise adapts link.
    BenchHandler bench;
    CommandHandler link;
};

uint32_t gPort = 0;
HandlerSlot gHandlers[SERIALLINK_HANDLERS] = {};
uint32_t gHandlerCount = 0;

FrameReceiver gCommand;
// Shared by serialLinkReceive and benchProtocolTick as the handlers' reply buffer.
uint8_t gReplyBuffer[BENCH_REPLY_BUFFER] = {};
BenchReply gReply = {};

// A reply frame whose write failed, kept apart from the reply record: the next
// request resets that record before its handler runs, and a retry from it
// would send a frame of nothing.
struct PendingReply {
    bool waiting = false;
    uint8_t buffer[BENCH_REPLY_BUFFER] = {};
    BenchReply record = {};
};
PendingReply gPending;

// Copies the bytes and the record, then points the copy at gPending's own buffer, so later writes
// to gReplyBuffer cannot change what is resent.
void keepForRetry(const BenchReply& reply)
{
    // This is the same limit benchSendFrame applies, so a record refused here would also be
    // refused on resend.
    if (reply.replyLength > BENCH_REPLY_BUFFER - 2)
        return;  // a record no send can take
    std::memcpy(gPending.buffer, reply.buffer, reply.replyLength);
    gPending.record = reply;
    gPending.record.buffer = gPending.buffer;
    gPending.waiting = true;
}

// Answer receiver of the requesting side. The status word is complete only when
// both of its bytes are in: any value, 0x0000 included, may come from the peer.
struct AnswerReceiver {
    // Set by startRequest. Cleared when the wait ends, by benchResetIdle, and by the port bind
    // functions.
    bool outstanding = false;
    uint8_t statusBytes[2] = {};
    // Counts the status bytes taken, from 0 to 2; frame bytes are received only after 2.
    uint32_t statusCount = 0;
    // Limits only the wait for the status word; reply frame bytes fall under the gap rule instead.
    uint32_t deadline = 0;
    bool expectFrame = false;
    uint16_t replyCode = 0;
    uint8_t minLength = 0;
    uint8_t maxLength = 255;
    // Filled from benchRequest; benchPollReply uses both and clears them when the wait ends.
    void* replyCopy = nullptr;
    void* context = nullptr;
    FrameReceiver rx;
};
AnswerReceiver gAnswer;

// Compares by the signed difference, so times that wrap still order correctly. For example, with
// now = 5 and deadline = 0xFFFFFFF0, now − deadline = 21, which is positive, so now counts as
// later.
bool later(uint32_t now, uint32_t deadline)
{
    return static_cast<int32_t>(now - deadline) > 0;
}

bool gapExceeded(const FrameReceiver& rx, uint32_t now)
{
    // Applies only while a frame is in progress, and only when strictly more than the gap has
    // passed since its last byte.
    return rx.state != IDLE && later(now, rx.lastByteMs + SERIALLINK_BYTE_GAP_MS);
}

// The six codes a responder may send. benchSendStatus refuses any others, and receiveAnswer maps
// any others to FAILED.
bool responderStatus(uint16_t code)
{
    switch (code) {
    case BENCH_STATUS_OK:
    case BENCH_STATUS_BAD_LENGTH:
    case BENCH_STATUS_FAILED:
    case BENCH_STATUS_TIMEOUT:
    case BENCH_STATUS_UNKNOWN:
    case BENCH_STATUS_CHECKSUM:
        return true;
    default:
        return false;
    }
}

// Ends the frame being received with a status sent and the input flushed.
uint16_t abandon(FrameReceiver& rx, uint16_t status)
{
    // The reset lets the next byte start a new frame; the flush discards whatever remained of the
    // broken one.
    rx.reset();
    benchSendStatus(status);
    serialLinkFlush();
    return status;
}

// Stores one byte of a frame and moves the state on; returns true when the
// checksum bytes are complete.
bool takeFrameByte(FrameReceiver& rx, uint8_t byte, uint32_t now)
{
    // The byte is stored before the switch, so index already counts it. With L = 1, bytes 1 to 6
    // leave the state at COMMAND, LENGTH, PAYLOAD, CHECKSUM, CHECKSUM, and the sixth byte returns
    // true. With L = 0 the fifth byte completes the frame.
    rx.lastByteMs = now;
    rx.buffer[rx.index++] = byte;
    switch (rx.state) {
    case IDLE:
        rx.state = COMMAND;
        return false;
    case COMMAND:
        if (rx.index == 2)
            rx.state = LENGTH;
        return false;
    case LENGTH:
        rx.state = rx.length() == 0 ? CHECKSUM : PAYLOAD;
        return false;
    case PAYLOAD:
        if (rx.index == kHeader + rx.length())
            rx.state = CHECKSUM;
        return false;
    default:
        // This is the CHECKSUM state; completion is at L + 5 bytes, which never exceeds kFrameMax.
        return rx.index == kHeader + rx.length() + 2;
    }
}

// A console-link handler seen through the bench's three phases.
int dispatchLinkHandler(CommandHandler handler, const BenchRequest& request, BenchReply* reply)
{
    // frame.length stays 0 in the command check, because the length byte has not arrived yet. The
    // payload is copied only for execute.
    CommandFrame frame;
    frame.command = static_cast<uint16_t>(request.command);
    if (request.phase != BENCH_PHASE_CHECK_COMMAND)
        frame.length = static_cast<uint8_t>(request.length);
    if (request.phase == BENCH_PHASE_EXECUTE)
        std::memcpy(frame.payload, request.frame + kHeader, frame.length);
    CommandReply answer;
    // Presets a refusal, so a handler that claims the command but leaves the status alone is
    // refused.
    if (request.phase == BENCH_PHASE_CHECK_LENGTH)
        answer.status = COMMAND_STATUS_BAD_LENGTH;
    // Zero means the command is not this handler's, and benchDispatch moves on to the next slot.
    if (!handler(request.phase, &frame, &answer))
        return 0;
    switch (request.phase) {
    case BENCH_PHASE_CHECK_COMMAND:
        reply->status = BENCH_REPLY_COMMAND_ACCEPTED;
        break;
    case BENCH_PHASE_CHECK_LENGTH:
        reply->status = answer.status == COMMAND_STATUS_OK ? BENCH_REPLY_LENGTH_ACCEPTED : BENCH_REPLY_LENGTH_REFUSED;
        break;
    default:
        // COMMAND_FOREIGN is not one of the outcomes execute() accepts, so the requester gets
        // FAILED.
        if (answer.status != COMMAND_STATUS_OK)
            reply->status = BENCH_REPLY_COMMAND_FOREIGN;
        else if (!answer.hasFrame)
            reply->status = BENCH_REPLY_DONE;
        else
            benchSetReplyFrame(reply, answer.frame.command, answer.frame.payload, answer.frame.length);
        break;
    }
    return 1;
}

bool offer(uint32_t phase, BenchReply* reply, uint32_t acceptedStatus)
{
    // The frame pointer stays null and frameSize stays 0, because the checks run before the frame
    // is complete.
    BenchRequest request = {};
    request.phase = phase;
    request.command = gCommand.command();
    request.length = static_cast<uint16_t>(phase == BENCH_PHASE_CHECK_COMMAND ? 0 : gCommand.length());
    // Preset so that a handler that claims the command without writing a status fails the
    // acceptance test.
    reply->status = BENCH_REPLY_COMMAND_FOREIGN;
    return benchDispatch(request, reply) != 0 && reply->status == acceptedStatus;
}

// Phase 2 on the complete frame. -> the status sent.
uint16_t execute(BenchReply* reply, bool* frameReady)
{
    BenchRequest request = {};
    request.phase = BENCH_PHASE_EXECUTE;
    request.command = gCommand.command();
    request.length = static_cast<uint16_t>(gCommand.length());
    request.frameSize = static_cast<uint16_t>(gCommand.length() + kHeader + 2);
    request.frame = gCommand.buffer;
    reply->status = BENCH_REPLY_COMMAND_FOREIGN;
    // Reset so that a DONE reply does not carry the length of an earlier frame.
    reply->replyLength = 0;
    const bool done =
        benchDispatch(request, reply) != 0 && (reply->status == BENCH_REPLY_DONE || reply->status == BENCH_REPLY_FRAME);
    // Reset before the status is sent, so bytes that follow it start a new frame.
    gCommand.reset();
    const uint16_t status = done ? BENCH_STATUS_OK : BENCH_STATUS_FAILED;
    // The status goes out before any reply frame; the requester expects them in that order.
    benchSendStatus(status);
    *frameReady = done && reply->status == BENCH_REPLY_FRAME;
    return status;
}

// The command receiver over the bytes waiting now. -> the status sent, 0 while
// no frame has ended; *frameReady when the reply frame in *reply is to follow.
uint16_t receiveCommand(BenchReply* reply, bool* frameReady)
{
    *frameReady = false;
    // One time is taken for all bytes read in this call.
    const uint32_t now = clockGetMs();
    // Taking the count once bounds the loop; bytes that arrive during it wait for the next call.
    const uint32_t received = comportRxCount(gPort);
    // The gap is judged on the bytes: a tick that comes late still takes the
    // bytes that arrived in time.
    if (received == 0 && gapExceeded(gCommand, now))
        return abandon(gCommand, BENCH_STATUS_TIMEOUT);
    for (uint32_t waiting = received; waiting > 0; --waiting) {
        const uint8_t byte = comportGetByte(gPort);
        const uint32_t before = gCommand.state;
        const bool complete = takeFrameByte(gCommand, byte, now);
        // Exactly when the second command byte has just been stored.
        if (before == COMMAND && gCommand.state == LENGTH) {
            if (!offer(BENCH_PHASE_CHECK_COMMAND, reply, BENCH_REPLY_COMMAND_ACCEPTED))
                return abandon(gCommand, BENCH_STATUS_UNKNOWN);
        } else if (before == LENGTH) {
            if (!offer(BENCH_PHASE_CHECK_LENGTH, reply, BENCH_REPLY_LENGTH_ACCEPTED))
                return abandon(gCommand, BENCH_STATUS_BAD_LENGTH);
        }
        if (complete) {
            if (!gCommand.checksumMatches())
                return abandon(gCommand, BENCH_STATUS_CHECKSUM);
            // Reached on the frame's last checksum byte. Any bytes still counted stay in the port
            // for the next call.
            return execute(reply, frameReady);
        }
    }
    return 0;
}

uint32_t sendCommandFrame(const CommandFrame& frame)
{
    // Has room for the two checksum bytes that serialLinkSendFrame appends.
    uint8_t bytes[kFrameMax];
    bytes[0] = static_cast<uint8_t>(frame.command);
    bytes[1] = static_cast<uint8_t>(frame.command >> 8);
    bytes[2] = frame.length;
    std::memcpy(bytes + kHeader, frame.payload, frame.length);
    return serialLinkSendFrame(kHeader + frame.length, bytes);
}

// Clears both the status count and the reply frame receiver, so nothing from an earlier answer
// carries over.
void startRequest(bool expectFrame, uint16_t replyCode, uint8_t minLength, uint8_t maxLength, void* replyCopy,
                  void* context)
{
    gAnswer.outstanding = true;
    gAnswer.statusCount = 0;
    gAnswer.rx.reset();
    gAnswer.expectFrame = expectFrame;
    gAnswer.replyCode = replyCode;
    gAnswer.minLength = minLength;
    gAnswer.maxLength = maxLength;
    gAnswer.replyCopy = replyCopy;
    gAnswer.context = context;
    gAnswer.deadline = clockGetMs() + SERIALLINK_ANSWER_MS;
}

// One byte of the reply frame. -> 0 while the frame goes on, else its final status.
uint16_t takeReplyByte(uint8_t byte, uint32_t now)
{
    // Checks the reply's command after its second byte, its length after the length byte, and its
    // checksum at the end. The first mismatch ends the wait.
    FrameReceiver& rx = gAnswer.rx;
    const uint32_t before = rx.state;
    const bool complete = takeFrameByte(rx, byte, now);
    if (before == COMMAND && rx.state == LENGTH && rx.command() != gAnswer.replyCode)
        return BENCH_STATUS_REPLY_COMMAND;
    if (before == LENGTH && (rx.length() < gAnswer.minLength || rx.length() > gAnswer.maxLength))
        return BENCH_STATUS_REPLY_LENGTH;
    if (complete)
        return rx.checksumMatches() ? BENCH_STATUS_OK : BENCH_STATUS_REPLY_CHECKSUM;
    return 0;
}

// Runs the answer receiver. -> true when the wait has ended, with its status.
bool receiveAnswer(uint16_t* final)
{
    // With no request waiting, the call ends at once with FAILED.
    if (!gAnswer.outstanding) {
        *final = BENCH_STATUS_FAILED;
        return true;
    }
    const uint32_t now = clockGetMs();
    bool ended = false;
    // Kept when the wait ends with no bytes, which happens only through the gap checks.
    uint16_t status = BENCH_STATUS_REPLY_TIMEOUT;
    const uint32_t received = comportRxCount(gPort);
    // After the status, the reply frame falls under the gap rule from its first
    // byte on; as on the responding side, bytes waiting were in time.
    const bool awaitingFrame = gAnswer.statusCount == 2 && later(now, gAnswer.rx.lastByteMs + SERIALLINK_BYTE_GAP_MS);
    if (received == 0 && (gapExceeded(gAnswer.rx, now) || awaitingFrame))
        ended = true;
    for (uint32_t waiting = received; waiting > 0 && !ended; --waiting) {
        const uint8_t byte = comportGetByte(gPort);
        if (gAnswer.statusCount < 2) {
            gAnswer.statusBytes[gAnswer.statusCount++] = byte;
            gAnswer.rx.lastByteMs = now;
            if (gAnswer.statusCount < 2)
                continue;
            status = static_cast<uint16_t>(gAnswer.statusBytes[0] | (gAnswer.statusBytes[1] << 8));
            // Ends at once unless the status is OK and a reply frame is expected.
            ended = status != BENCH_STATUS_OK || !gAnswer.expectFrame;
        } else {
            status = takeReplyByte(byte, now);
            ended = status != 0;
        }
    }
    // After both status bytes, only the gap rule can end the wait.
    if (!ended && gAnswer.statusCount < 2 && later(now, gAnswer.deadline)) {
        ended = true;
        status = BENCH_STATUS_REPLY_TIMEOUT;
    }
    if (!ended)
        return false;
    gAnswer.outstanding = false;
    // Keeps the six responder codes and the four requester-side codes; for example, a peer's
    // 0x0000 becomes FAILED.
    if (!responderStatus(status) && status != BENCH_STATUS_REPLY_CHECKSUM && status != BENCH_STATUS_REPLY_TIMEOUT &&
        status != BENCH_STATUS_REPLY_COMMAND && status != BENCH_STATUS_REPLY_LENGTH)
        status = BENCH_STATUS_FAILED;
    // Whatever follows a broken answer belongs to no request.
    if (status != BENCH_STATUS_OK)
        serialLinkFlush();
    *final = status;
    return true;
}

bool answerHasFrame(uint16_t status)
{
    // OK with expectFrame can only come from takeReplyByte after a reply frame whose checksum
    // matched, so rx holds a whole frame.
    return status == BENCH_STATUS_OK && gAnswer.expectFrame;
}

}  // namespace

// Binds the port, restarts the command receiver and drops any request still waiting. The
// comportOpen arguments are passed unexplained.
uint32_t serialLinkInit(uint32_t port)
{
    gPort = port;
    gCommand.reset();
    gAnswer.outstanding = false;
    return comportOpen(port, 3, 3, 2, 0);
}

void serialLinkFlush()
{
    // Discards only the bytes counted at the start of the loop.
    for (uint32_t waiting = comportRxCount(gPort); waiting > 0; --waiting)
        comportGetByte(gPort);
}

uint32_t serialLinkHasInput()
{
    return comportRxCount(gPort) != 0 ? 1 : 0;
}

uint32_t serialLinkSendStatus(uint16_t code)
{
    return benchSendStatus(code);
}

uint32_t serialLinkSendFrame(uint32_t length, uint8_t* frame)
{
    // The limit of 258 keeps the two checksum bytes inside a 260-byte frame.
    if (frame == nullptr || length > kFrameMax - 2)
        return 0;
    // With length 5, the sum goes into frame[5] and frame[6], and 7 bytes are written.
    const uint16_t sum = benchChecksum(frame, length);
    frame[length] = static_cast<uint8_t>(sum);
    frame[length + 1] = static_cast<uint8_t>(sum >> 8);
    return comportWrite(gPort, frame, static_cast<uint16_t>(length + 2));
}

uint16_t serialLinkChecksum(const uint8_t* data, uint32_t length)
{
    return benchChecksum(data, length);
}

uint32_t serialLinkRegisterHandler(CommandHandler handler)
{
    // Both kinds of handler fill one table, and they are offered frames in the order they were
    // registered.
    if (handler == nullptr || gHandlerCount >= SERIALLINK_HANDLERS)
        return 0;
    gHandlers[gHandlerCount++] = HandlerSlot{nullptr, handler};
    return 1;
}

void serialLinkClearHandlers()
{
    gHandlerCount = 0;
    gCommand.reset();
    // Also drops a reply frame that was waiting to be resent.
    gPending.waiting = false;
}

uint16_t serialLinkReceive()
{
    BenchReply reply = {};
    reply.buffer = gReplyBuffer;
    bool frameReady = false;
    // Unlike benchProtocolTick, this path does not keep a reply frame whose send failed.
    const uint16_t status = receiveCommand(&reply, &frameReady);
    if (frameReady)
        benchSendFrame(reply);
    return status;
}

uint32_t serialLinkSendRequest(const CommandFrame* request, uint32_t expectReplyFrame)
{
    if (request == nullptr)
        return 0;
    const uint32_t result = sendCommandFrame(*request);
    // The wait starts only after a successful write. A reply frame must carry the request's own
    // command and may have any length from 0 to 255.
    if (result)
        startRequest(expectReplyFrame != 0, request->command, 0, 255, nullptr, nullptr);
    return result;
}

uint32_t serialLinkReceiveAnswer(CommandFrame* answer, uint16_t* status)
{
    uint16_t final = 0;
    if (!receiveAnswer(&final))
        return 0;
    // A frame is copied only for an OK status with a reply frame expected.
    if (answer && answerHasFrame(final)) {
        answer->command = gAnswer.rx.command();
        answer->length = static_cast<uint8_t>(gAnswer.rx.length());
        std::memcpy(answer->payload, gAnswer.rx.buffer + kHeader, answer->length);
    }
    gAnswer.rx.reset();
    // The responder codes have the same values in CommandStatus and BenchStatus and pass through
    // unchanged; only the four requester codes are translated.
    switch (final) {
    case BENCH_STATUS_REPLY_TIMEOUT:
        final = COMMAND_STATUS_TIMEOUT;
        break;
    case BENCH_STATUS_REPLY_CHECKSUM:
        final = COMMAND_STATUS_CHECKSUM;
        break;
    case BENCH_STATUS_REPLY_COMMAND:
        final = COMMAND_STATUS_UNKNOWN;
        break;
    case BENCH_STATUS_REPLY_LENGTH:
        final = COMMAND_STATUS_BAD_LENGTH;
        break;
    default:
        break;
    }
    if (status)
        *status = final;
    return 1;
}

// Also drops any pending resend, unlike serialLinkInit.
uint32_t benchBindPort(uint32_t port)
{
    gPort = port;
    gCommand.reset();
    gAnswer.outstanding = false;
    gPending.waiting = false;
    return comportOpen(port, 7, 3, 2, 0);
}

uint32_t benchRegisterHandler(BenchHandler handler)
{
    if (handler == nullptr || gHandlerCount >= SERIALLINK_HANDLERS)
        return 0;
    gHandlers[gHandlerCount++] = HandlerSlot{handler, nullptr};
    return 1;
}

uint32_t benchProtocolTick()
{
    gReply.buffer = gReplyBuffer;
    // A successful resend clears the pending frame; a failed one keeps it for the next tick.
    if (gPending.waiting)
        gPending.waiting = benchSendFrame(gPending.record) == 0;
    bool frameReady = false;
    const uint16_t status = receiveCommand(&gReply, &frameReady);
    // The bench reads the answer to its newest request: an executed request's
    // answer replaces a reply frame still unsent.
    if (status == BENCH_STATUS_OK || status == BENCH_STATUS_FAILED)
        gPending.waiting = false;
    // The frame is kept only when its send fails.
    if (frameReady && !benchSendFrame(gReply))
        keepForRetry(gReply);
    return 1;
}

uint32_t benchReceiveFrame(BenchReply* reply)
{
    if (reply == nullptr || reply->buffer == nullptr)
        return 0;
    bool frameReady = false;
    // The status sent is discarded. The caller must send the reply frame itself when this returns
    // 1.
    receiveCommand(reply, &frameReady);
    return frameReady ? 1 : 0;
}

int benchDispatch(BenchRequest request, BenchReply* reply)
{
    for (uint32_t i = 0; i < gHandlerCount; ++i) {
        const HandlerSlot& slot = gHandlers[i];
        // The first non-zero result stops the search, so earlier slots take precedence for a
        // shared command.
        const int result = slot.bench ? slot.bench(request, reply) : dispatchLinkHandler(slot.link, request, reply);
        if (result != 0)
            return result;
    }
    return 0;
}

uint32_t benchSendFrame(BenchReply reply)
{
    // benchSendFrame writes the checksum into reply.buffer just past replyLength.
    if (reply.buffer == nullptr || reply.replyLength > BENCH_REPLY_BUFFER - 2)
        return 0;
    return serialLinkSendFrame(reply.replyLength, reply.buffer);
}

uint32_t benchSendStatus(uint16_t status)
{
    if (!responderStatus(status))
        return 0;
    // The low byte is sent first, matching the little-endian fields of a frame.
    const uint8_t bytes[2] = {static_cast<uint8_t>(status), static_cast<uint8_t>(status >> 8)};
    return comportWrite(gPort, bytes, sizeof bytes);
}

uint16_t benchChecksum(const uint8_t* bytes, uint32_t count)
{
    uint16_t sum = 0;
    // The sum wraps modulo 65536; for example, 300 bytes of 0xFF sum to 76500, stored as 10964.
    for (uint32_t i = 0; i < count; ++i)
        sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

uint32_t benchSetReplyFrame(BenchReply* reply, uint16_t code, const uint8_t* payload, uint8_t length)
{
    if (reply == nullptr || reply->buffer == nullptr || kHeader + length + 2u > BENCH_REPLY_BUFFER)
        return 0;
    reply->buffer[0] = static_cast<uint8_t>(code);
    reply->buffer[1] = static_cast<uint8_t>(code >> 8);
    reply->buffer[2] = length;
    if (length > 0)
        std::memcpy(reply->buffer + kHeader, payload, length);
    reply->replyCode = code;
    // The length excludes the checksum, which benchSendFrame appends.
    reply->replyLength = static_cast<uint16_t>(kHeader + length);
    reply->status = BENCH_REPLY_FRAME;
    return 1;
}

uint32_t benchRequest(const uint8_t* frame, void* replyCopy, void* context, uint16_t replyCode, uint8_t minLength,
                      uint8_t maxLength)
{
    if (frame == nullptr)
        return 0;
    // The frame is copied into a local buffer so the checksum is not written into the caller's
    // buffer; frame[2] gives the payload length.
    uint8_t bytes[kFrameMax];
    const uint32_t length = kHeader + frame[2];
    std::memcpy(bytes, frame, length);
    const uint32_t result = serialLinkSendFrame(length, bytes);
    if (result)
        startRequest(replyCopy != nullptr, replyCode, minLength, maxLength, replyCopy, context);
    return result;
}

uint32_t benchPollReply(const uint8_t** replyData, uint16_t* status, void** context)
{
    // Taken before receiveAnswer, which clears outstanding when the wait ends.
    void* const requestContext = gAnswer.outstanding ? gAnswer.context : nullptr;
    uint16_t final = 0;
    if (!receiveAnswer(&final))
        return 0;
    const bool hasFrame = answerHasFrame(final) && gAnswer.replyCopy != nullptr;
    // The copy is L + 5 bytes, checksum included.
    if (hasFrame)
        std::memcpy(gAnswer.replyCopy, gAnswer.rx.buffer, kHeader + gAnswer.rx.length() + 2);
    if (replyData)
        *replyData = hasFrame ? gAnswer.rx.buffer : nullptr;
    if (status)
        *status = final;
    if (context)
        *context = requestContext;
    gAnswer.replyCopy = nullptr;
    gAnswer.context = nullptr;
    return 1;
}

uint32_t benchIsIdle()
{
    // 0 while a request is outstanding, 1 otherwise.
    return gAnswer.outstanding ? 0 : 1;
}

uint32_t benchResetIdle()
{
    gAnswer.outstanding = false;
    // Also restarts the reply frame receiver, so stale bytes do not count toward the next answer.
    gAnswer.rx.reset();
    return 1;
}
