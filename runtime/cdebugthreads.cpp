/*
 * Runs the logger's two helper threads: a timer thread that calls checkLoggingFiles every 5000 ms,
 * and a writer thread that takes queued messages and passes each to writeMessage. Shutting the
 * writer down queues an all-empty stop record behind the pending messages, so those are still
 * written, and from then on messages are written in the posting thread.
 */
#include "cdebugthreads.h"

#include "cdebug.h"
#include "filefunc.h"
#include "storage.h"

namespace {
constexpr uint32_t reloadPriority = 99;
constexpr uint32_t reloadPeriodMs = 5000;
constexpr uint32_t writerPriority = 12;
constexpr uint32_t writerQueueCapacity = 100000;

thread_local const TMsgQueueUpdateThread* tWriterOfThisThread = nullptr;

bool isStopRecord(const CDebugMsg& message)
{
    return message.time.empty() && message.category.empty() && message.level == CDebugLevel::LEV_NO &&
           message.line == 0 && message.file.empty() && message.function.empty() && message.text.empty();
}
}  // namespace

TIniFileUpdateThread::TIniFileUpdateThread(CDebug* owner)
    : threadfunc::TimerThread(reloadPriority, reloadPeriodMs, true), mOwner(owner)
{
    setName("log-rules");
    start();
}

TIniFileUpdateThread::~TIniFileUpdateThread()
{
    finish();
}

void TIniFileUpdateThread::onTimer()
{
    mOwner->checkLoggingFiles();
}

TMsgQueueUpdateThread::TMsgQueueUpdateThread(CDebug* owner)
    : threadfunc::CmdThread<CDebugMsg>(writerPriority, writerQueueCapacity), mOwner(owner),
      mDebugDir(clStorageDebugDir())
{
    makePath(mDebugDir);
    setName("log-writer");
    start();
}

TMsgQueueUpdateThread::~TMsgQueueUpdateThread()
{
    finish();
}

void TMsgQueueUpdateThread::finish()
{
    // The lock and the mKeepRunning test make repeated calls return at once; clearing mQueueInUse
    // before queueing the stop record sends later posts to the calling thread.
    std::lock_guard<std::mutex> guard(mFinishLock);
    if (!mKeepRunning.load())
        return;
    mKeepRunning.store(false);
    mQueueInUse.store(false);
    put(CDebugMsg());
    stop();
}

void TMsgQueueUpdateThread::post(const CDebugMsg& message)
{
    // The writer thread writes its own messages at once, since queueing them would leave it
    // waiting on itself.
    if (mQueueInUse.load() && !isWriterThread())
        put(message);
    else
        mOwner->writeMessage(message, true);
}

bool TMsgQueueUpdateThread::isWriterThread() const
{
    return tWriterOfThisThread == this;
}

bool TMsgQueueUpdateThread::handle(CDebugMsg& message)
{
    // Marks the thread running handle() as the writer, which isWriterThread relies on.
    tWriterOfThisThread = this;
    // Only the stop record ends the loop, so that whatever was queued before it
    // is still written.
    if (isStopRecord(message))
        return mKeepRunning.load();
    // Flushes only when no more messages are waiting, so a burst of messages is flushed once at
    // its end.
    mOwner->writeMessage(message, waitingCount() == 0);
    return true;
}
