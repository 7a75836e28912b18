/*
 * Keeps a table of COMPORT_COUNT serial ports and binds each one to a driver through
 * comportRegister. When the driver reports byte functions (ring mode), the layer allocates its own
 * receive and transmit rings. Interrupt glue then fills and drains those rings through
 * comportRxByte, comportTxNext or comportService. Otherwise every public call turns into a driver
 * command, and a non-null rxRing is the test each call uses to choose the mode. Ring and counter
 * state is changed inside KernelCriticalSection. Until comportInit runs, gPortCount is 0 and every
 * port call returns 0.
 */
#include "comport.h"

#include "debugout.h"
#include "kernel.h"
#include "printbuffer.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

struct ComPortRecord {
    // From the driver's info: readiness comes through status bits, so comportService is the
    // receive handler.
    uint32_t polled = 0;
    ComDriver driver = nullptr;
    ComByteFunction receiveByte = nullptr;
    ComByteFunction sendByte = nullptr;
    uint32_t argument = 0;
    // Non-null only in ring mode; every public call tests it to choose between ring and driver
    // command.
    std::unique_ptr<uint8_t[]> rxRing;
    // In driver-buffered mode rxSize and txSize hold the sizes the driver reported, and the counts
    // stay zero.
    uint16_t rxSize = 0, rxCount = 0, rxWrite = 0, rxRead = 0;
    std::unique_ptr<uint8_t[]> txRing;
    uint16_t txSize = 0, txCount = 0, txWrite = 0, txRead = 0;
    // Status error bits and layer flags, ORed in until comportGetErrors takes and clears them.
    uint32_t errors = 0;
    // 1 while no transmission is running; comportWrite then sends TX_START, and comportTxNext sets
    // it again when the ring empties.
    uint8_t transmitterIdle = 1;
    // Ring-mode writes are refused until comportOpen sets this.
    uint32_t opened = 0;
};

// Status bits that report readiness rather than an error.
constexpr uint32_t kReadyBits = COM_STATUS_TX_READY | COM_STATUS_RX_READY;

ComPortRecord gPorts[COMPORT_COUNT];
uint16_t gPortCount = 0;

ComPortRecord* registeredPort(uint32_t port)
{
    // A port counts as registered only while a driver is bound; comportRegister's failure path and
    // comportClose unbind it.
    if (port >= gPortCount || gPorts[port].driver == nullptr)
        return nullptr;
    return &gPorts[port];
}

uint32_t command(ComPortRecord& rec, uint32_t code, uintptr_t param = 0)
{
    ComDriverCommand block{code, param};
    return rec.driver(&block, rec.argument);
}

// A command whose parameter word comes back as a value.
uint32_t commandValue(ComPortRecord& rec, uint32_t code, uintptr_t* value)
{
    // The parameter goes in with *value and comes back in it, so the driver can both read and
    // replace it.
    ComDriverCommand block{code, *value};
    uint32_t result = rec.driver(&block, rec.argument);
    *value = block.param;
    return result;
}

void clearState(ComPortRecord& rec)
{
    rec.rxRing.reset();
    rec.txRing.reset();
    rec.rxSize = rec.rxCount = rec.rxWrite = rec.rxRead = 0;
    rec.txSize = rec.txCount = rec.txWrite = rec.txRead = 0;
    rec.errors = 0;
    rec.opened = 0;
}

void clearBinding(ComPortRecord& rec)
{
    rec.driver = nullptr;
    rec.receiveByte = nullptr;
    rec.sendByte = nullptr;
    rec.polled = 0;
    rec.argument = 0;
}

uint32_t readStatus(ComPortRecord& rec, uint32_t* status)
{
    *status = 0;
    uint32_t result = command(rec, COM_CMD_STATUS, reinterpret_cast<uintptr_t>(status));
    if (result)
        rec.errors |= *status & ~kReadyBits;
    return result;
}

// Wraps to 0 at size; example: index 15 with size 16 gives 0.
uint16_t advance(uint16_t index, uint16_t size)
{
    ++index;
    return index >= size ? 0 : index;
}

// printBufferVWrite's callback; the context points at the port number on comportVPrintf's stack.
uint32_t writeToPort(const void* port, const uint8_t* text, uint16_t length)
{
    return comportWrite(*static_cast<const uint32_t*>(port), text, length);
}

}  // namespace

uint32_t comportInit()
{
    KernelCriticalSection guard;
    for (ComPortRecord& rec : gPorts) {
        clearState(rec);
        clearBinding(rec);
        rec.transmitterIdle = 1;
    }
    gPortCount = COMPORT_COUNT;
    return 1;
}

uint32_t comportRegister(uint32_t port, ComDriver driver, uint16_t receiveSize, uint16_t transmitSize,
                         ComPortHandler* receiveHandler, ComPortHandler* transmitHandler, uint32_t driverArgument)
{
    // Cleared first, so any failure leaves the caller's handlers null.
    if (receiveHandler)
        *receiveHandler = nullptr;
    if (transmitHandler)
        *transmitHandler = nullptr;
    if (port >= gPortCount || driver == nullptr)
        return 0;

    KernelCriticalSection guard;
    ComPortRecord& rec = gPorts[port];
    clearState(rec);
    clearBinding(rec);
    rec.transmitterIdle = 1;
    rec.driver = driver;
    rec.argument = driverArgument;

    ComDriverInfo info{};
    // Unbinds fully, so after a failure the port reads as unregistered.
    auto fail = [&rec]() -> uint32_t {
        clearState(rec);
        clearBinding(rec);
        return 0;
    };
    if (!command(rec, COM_CMD_INIT))
        return fail();
    if (!command(rec, COM_CMD_INFO, reinterpret_cast<uintptr_t>(&info)))
        return fail();

    if (info.receiveByte || info.sendByte) {
        // Ring mode: a requested size of 0 becomes 1.
        rec.rxSize = receiveSize ? receiveSize : 1;
        rec.txSize = transmitSize ? transmitSize : 1;
        rec.rxRing.reset(new (std::nothrow) uint8_t[rec.rxSize]);
        rec.txRing.reset(new (std::nothrow) uint8_t[rec.txSize]);
        if (!rec.rxRing || !rec.txRing)
            return fail();
    } else {
        // Driver-buffered mode: the driver may change the sizes, and the results are cut to 16
        // bits.
        uintptr_t size = receiveSize;
        if (!commandValue(rec, COM_CMD_RX_BUFFER, &size))
            return fail();
        rec.rxSize = static_cast<uint16_t>(size);
        size = transmitSize;
        if (!commandValue(rec, COM_CMD_TX_BUFFER, &size))
            return fail();
        rec.txSize = static_cast<uint16_t>(size);
    }
    rec.receiveByte = info.receiveByte;
    rec.sendByte = info.sendByte;
    rec.polled = info.polled;

    // Handlers are given only in ring mode. A polled port gets comportService for receive and no
    // transmit handler.
    if (rec.rxRing) {
        if (rec.polled) {
            if (receiveHandler)
                *receiveHandler = comportService;
        } else {
            if (receiveHandler)
                *receiveHandler = comportRxByte;
            if (transmitHandler)
                *transmitHandler = comportTxNext;
        }
    }
    return 1;
}

uint32_t comportOpen(uint32_t port, uint32_t baud, uint32_t dataBits, uint32_t parity, uint32_t stopBits)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec)
        return 0;
    ComPortConfig config{baud, dataBits, parity, stopBits};
    uint32_t result = command(*rec, COM_CMD_CONFIGURE, reinterpret_cast<uintptr_t>(&config));
    // Marked opened even when the driver refused the configuration.
    rec->opened = 1;
    return result & 0xFF;
}

uint8_t comportGetByte(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec)
        return 0;
    if (!rec->rxRing) {
        uintptr_t value = 0;
        if (!commandValue(*rec, COM_CMD_GET_BYTE, &value))
            return 0;
        return static_cast<uint8_t>(value);
    }
    KernelCriticalSection guard;
    // An empty ring returns 0, which looks the same as a received zero byte.
    if (rec->rxCount == 0)
        return 0;
    uint8_t byte = rec->rxRing[rec->rxRead];
    rec->rxRead = advance(rec->rxRead, rec->rxSize);
    --rec->rxCount;
    return byte;
}

uint32_t comportRxCount(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec)
        return 0;
    if (!rec->rxRing) {
        uintptr_t value = 0;
        if (!commandValue(*rec, COM_CMD_RX_COUNT, &value))
            return 0;
        return static_cast<uint16_t>(value);
    }
    KernelCriticalSection guard;
    return rec->rxCount;
}

uint32_t comportWrite(uint32_t port, const uint8_t* data, uint16_t length)
{
    ComPortRecord* rec = registeredPort(port);
    // A null pointer is accepted only with length 0.
    if (!rec || (data == nullptr && length != 0))
        return 0;
    // Driver-buffered mode does not require comportOpen first.
    if (!rec->rxRing) {
        ComSendBlock block{data, length};
        if (command(*rec, COM_CMD_SEND_BLOCK, reinterpret_cast<uintptr_t>(&block)))
            return 1;
        // Without the critical section: a print holding the shared buffer gets
        // here, and the critical section must never wait for that buffer.
        __atomic_fetch_or(&rec->errors, COM_ERROR_TX, __ATOMIC_SEQ_CST);
        return 0;
    }
    if (!rec->opened)
        return 0;

    KernelCriticalSection guard;
    // Whole block or nothing; example: txSize 64, txCount 60 and length 5 leave 4 free, so the
    // write is refused and flagged.
    if (rec->txSize - rec->txCount < length) {
        rec->errors |= COM_ERROR_TX;
        return 0;
    }
    if (length == 0)
        return 1;
    // Example: txSize 16, txWrite 14, length 5: 2 bytes fill 14 and 15, 3 go to 0..2, and txWrite
    // becomes 3. Without a wrap the second copy is empty.
    uint16_t first = static_cast<uint16_t>(rec->txSize - rec->txWrite);
    if (first > length)
        first = length;
    std::memcpy(&rec->txRing[rec->txWrite], data, first);
    std::memcpy(&rec->txRing[0], data + first, length - first);
    rec->txWrite = static_cast<uint16_t>((rec->txWrite + length) % rec->txSize);

    uint32_t result = 1;
    const uint16_t countBefore = rec->txCount;
    rec->txCount = static_cast<uint16_t>(rec->txCount + length);
    // TX_START gets the oldest unsent byte, which is not always the start of this block.
    if (countBefore == 0 || rec->transmitterIdle) {
        rec->transmitterIdle = 0;
        result = command(*rec, COM_CMD_TX_START, reinterpret_cast<uintptr_t>(&rec->txRing[rec->txRead]));
        // Reached when the transmitter was marked idle with bytes still queued; for port 1 with
        // debug category 1 on, a fixed notice goes to the debug output.
        if (port == 1 && countBefore != 0 && debugCategoryEnabled(1)) {
            // Straight to the debug port: the shared print buffer may be held by
            // the caller of this write.
            static const char kNotice[] = "COMPORT.C: BUGFIX ACTIVE !!!!\n\r";
            debugWrite(reinterpret_cast<const uint8_t*>(kNotice), sizeof kNotice - 1);
        }
    }
    return result;
}

uint32_t comportTxPending(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec)
        return 0;
    if (!rec->rxRing) {
        uintptr_t value = 0;
        if (!commandValue(*rec, COM_CMD_TX_PENDING, &value))
            return 0;
        return static_cast<uint16_t>(value);
    }
    KernelCriticalSection guard;
    return rec->txCount;
}

uint32_t comportGetErrors(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec)
        return 0;
    KernelCriticalSection guard;
    // Taken atomically because driver-buffered writes set error bits without the critical section.
    return __atomic_exchange_n(&rec->errors, 0u, __ATOMIC_SEQ_CST);
}

uint32_t comportFlush(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec)
        return 0;
    {
        KernelCriticalSection guard;
        rec->rxCount = rec->rxWrite = rec->rxRead = 0;
        rec->txCount = rec->txWrite = rec->txRead = 0;
        rec->errors = 0;
    }
    // The driver flush runs outside the critical section, after the layer's own state is cleared.
    return command(*rec, COM_CMD_FLUSH);
}

uint32_t comportClose(uint32_t port)
{
    // No registration check and no driver command: any port number below the count is unbound and
    // returns 1.
    if (port >= gPortCount)
        return 0;
    KernelCriticalSection guard;
    clearState(gPorts[port]);
    clearBinding(gPorts[port]);
    return 1;
}

uint32_t comportVPrintf(uint32_t port, uint32_t wait, const char* format, va_list arguments)
{
    const uint32_t result = printBufferVWrite(format, arguments, writeToPort, &port);
    // Only wait == 1 waits, polling the backlog with kernelDelay(1) between checks.
    if (wait == 1 && result) {
        while (comportTxPending(port) != 0)
            kernelDelay(1);
    }
    return result;
}

uint32_t comportPrintf(uint32_t port, uint32_t wait, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    uint32_t result = comportVPrintf(port, wait, format, arguments);
    va_end(arguments);
    return result;
}

void comportRxByte(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec || !rec->rxRing || !rec->receiveByte)
        return;
    KernelCriticalSection guard;
    // For polled ports comportService has just read the status, so it is read here only otherwise,
    // to collect error bits.
    if (!rec->polled) {
        uint32_t status;
        readStatus(*rec, &status);
    }
    if (rec->rxCount >= rec->rxSize) {
        // Full: the byte must still be taken from the hardware, but it is dropped
        // rather than written over the oldest unread one.
        uint8_t dropped;
        if (rec->receiveByte(&dropped))
            rec->errors |= COM_ERROR_RX_OVERFLOW;
        return;
    }
    // The driver writes straight into the free slot; the ring advances only when it delivered a
    // byte.
    if (rec->receiveByte(&rec->rxRing[rec->rxWrite])) {
        rec->rxWrite = advance(rec->rxWrite, rec->rxSize);
        ++rec->rxCount;
    }
}

void comportTxNext(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec || !rec->txRing)
        return;
    KernelCriticalSection guard;
    if (!rec->polled) {
        uint32_t status;
        readStatus(*rec, &status);
    }
    // The byte at txRead has just gone out, so it is dropped first. Example: with 3 queued, 2
    // remain and the new txRead byte is sent.
    if (rec->txCount > 0) {
        rec->txRead = advance(rec->txRead, rec->txSize);
        --rec->txCount;
    }
    // An empty ring ends the transmission with TX_DONE, so the next write restarts it with
    // TX_START.
    if (rec->txCount == 0) {
        command(*rec, COM_CMD_TX_DONE);
        rec->transmitterIdle = 1;
        return;
    }
    // Without a sendByte function the ring still advances and the transmitter is marked busy.
    if (rec->sendByte)
        rec->sendByte(&rec->txRing[rec->txRead]);
    rec->transmitterIdle = 0;
}

void comportService(uint32_t port)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec || !rec->rxRing)
        return;
    // Each round moves one byte; a driver that keeps reporting readiness with
    // nothing to move cannot hold the caller for longer than both rings take.
    uint32_t rounds = static_cast<uint32_t>(rec->rxSize) + rec->txSize + 1;
    uint32_t status = 0;
    // Stops when the status read fails or shows no ready bit. Example: rings of 64 and 64 allow at
    // most 129 rounds.
    while (rounds-- > 0 && readStatus(*rec, &status) && (status & kReadyBits)) {
        if (status & COM_STATUS_TX_READY)
            comportTxNext(port);
        if (status & COM_STATUS_RX_READY)
            comportRxByte(port);
    }
}

uint32_t comportReadStatus(uint32_t port, uint32_t* status)
{
    ComPortRecord* rec = registeredPort(port);
    if (!rec || status == nullptr)
        return 0;
    // Both ready-bit handling and error collection happen under the critical section, like the
    // ring handlers.
    KernelCriticalSection guard;
    return readStatus(*rec, status);
}
