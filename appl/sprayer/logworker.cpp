/*
 * Runs each log's file work on a thread of its own. Callers on other threads set flags or push
 * entries under mLock and wake mWake. run() first writes the queued lines and rotation markers,
 * then serves at most one build (with its export) or one clear per pass, and signals mServed so
 * buildAndWait and waitIdle can return. The queue, request flags, mBusy and build counters are
 * guarded by mLock. mEnabled, mDirOk and mFileOk are atomics, so acceptsLines can read them
 * without the lock.
 */
#include "logworker.h"

#include "cdebug.h"
#include "clock.h"
#include "eventids.h"
#include "eventqueue.h"
#include "filefunc.h"
#include "greyfellcommon.h"
#include "threadfunc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

// Delay between directory re-checks while the directory or file has failed.
constexpr uint32_t kRecoveryMs = 5000;
// While failed, the worker wakes at least this often, so the recovery check runs even with no work
// queued.
constexpr auto kRecoveryPoll = std::chrono::milliseconds(100);
constexpr uint32_t kStackBytes = 1048576;
constexpr int kPriority = 99;

// The whole file; false when it cannot be opened or read to its end.
bool readWhole(const std::string& path, std::string& text)
{
    // Appends to text without clearing it; build relies on this to join the backup and then the
    // current file into one string.
    const int fd = openFileRead(path);
    if (fd < 0)
        return false;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // A read error ends the loop with -1 and gives false; only a clean end of file gives 0.
    return n == 0;
}

}  // namespace

LogWorker::LogWorker(const LogWorkerConfig& config, const char* directory)
    : mConfig(config), mDir(directory ? directory : "")
{
    // A null or empty directory is never created.
    if (!dirExists(mDir.c_str()) && !mDir.empty())
        makePathC(mDir.c_str());
    // A directory made just now takes lines at once: nothing of the first
    // seconds after a first start is lost.
    mDirOk = dirExists(mDir.c_str());
    if (mDirOk)
        openCurrent();
    else
        printf(mConfig.openFailed, mDir.c_str());
    // Starts the 5 s recovery timer, so a failed start is first retried 5 s later. mEnabled starts
    // false: every line is dropped until setEnabled(true).
    mFailedSinceMs = clockGetMs();
    // The thread starts last, because run() reads mDirOk and mFileOk at once.
    mThread = threadfunc::ThreadCreate(kPriority, &LogWorker::entry, this, kStackBytes, __FILE__, __LINE__);
}

LogWorker::~LogWorker()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Set under the lock so the wait predicate in run() cannot miss it. run() returns before
        // looking at the queue, so any queued lines are dropped.
        mStop = true;
    }
    mWake.notify_all();
    if (mThread != 0)
        threadfunc::threadJoin(mThread);
    // Closed only after the join, so the worker never uses mFd after it is closed.
    closeCurrent();
}

std::string LogWorker::path(const char* stem) const
{
    // The stems carry their own leading slash, so directory "/data" and stem "/alarmlog" give
    // "/data/alarmlog.log".
    return mDir + stem + ".log";
}

void LogWorker::setEnabled(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mEnabled = on;
    }
    mWake.notify_all();
}

bool LogWorker::queueLine(const std::string& line)
{
    // Checked without the lock; the three flags are atomics.
    if (!acceptsLines())
        return false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mQueue.push_back(Entry{line, false});
    }
    mWake.notify_all();
    return true;
}

void LogWorker::queueRotation()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        // The marker is queued even while lines are refused; rotate() reopens the file and can
        // bring the log back.
        mQueue.push_back(Entry{std::string(), true});
    }
    mWake.notify_all();
}

void LogWorker::requestBuild()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mBuildRequest = true;
    }
    mWake.notify_all();
}

void LogWorker::requestExport()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Both flags go up together; run() consumes the export only with a build.
        mBuildRequest = true;
        mExportRequest = true;
    }
    mWake.notify_all();
}

void LogWorker::requestClear()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mClearRequest = true;
    }
    mWake.notify_all();
}

bool LogWorker::buildAndWait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mLock);
    const uint32_t before = mBuildsDone;
    mBuildRequest = true;
    mWake.notify_all();
    // A build that was already running when asked does not count: it may have
    // read the files before the caller's last line was written.
    const bool done = mServed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [&] { return !mBuildRequest && !mBuildRunning && mBuildsDone != before; });
    // mLastBuildOk is read under the lock. A timeout gives false whatever the build's result.
    return done && mLastBuildOk;
}

bool LogWorker::waitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mLock);
    // Requests made while the log is disabled are not counted as work, so this can return true
    // with them still pending.
    return mServed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !mBusy && !hasWork(); });
}

bool LogWorker::hasWork() const
{
    const bool requests = mBuildRequest || mExportRequest || mClearRequest;
    // Lines always count as work; requests count only while enabled.
    return !mQueue.empty() || (requests && mEnabled);
}

void* LogWorker::entry(void* self)
{
    LogWorker* worker = static_cast<LogWorker*>(self);
    // Skips the stem's leading slash: "/alarmlog" names the thread "alarmlog".
    threadfunc::setThreadName(worker->mConfig.readableStem + 1);
    worker->run();
    return nullptr;
}

void LogWorker::run()
{
    std::unique_lock<std::mutex> lock(mLock);
    for (;;) {
        // A healthy log blocks until there is work. A failed one polls, so the recovery block
        // below runs without new work.
        if (mDirOk && mFileOk)
            mWake.wait(lock, [&] { return mStop || hasWork(); });
        else
            mWake.wait_for(lock, kRecoveryPoll, [&] { return mStop || hasWork(); });
        if (mStop)
            return;
        // Keeps waitIdle waiting through the whole pass, even after the queue has drained.
        mBusy = true;
        lock.unlock();

        writeEntries();

        lock.lock();
        // A line queued after the queue was last found empty, and a build asked
        // for behind it, would find the build reading the files without it.
        if (!mQueue.empty())
            continue;
        const bool enabled = mEnabled;
        const bool build = enabled && mBuildRequest;
        const bool exportToo = build && mExportRequest;
        // A clear never shares a pass with a build; when both are pending, the build goes first
        // and the clear runs next pass.
        const bool clearNow = enabled && !build && mClearRequest;
        if (build) {
            mBuildRequest = false;
            mBuildRunning = true;
        }
        if (exportToo)
            mExportRequest = false;
        if (clearNow)
            mClearRequest = false;
        lock.unlock();

        // Build, export and clear run without the lock, so queueLine and the requests never block
        // on file work.
        if (build) {
            const bool ok = this->build();
            if (!ok)
                printf("Making log file failed.\n\r");
            lock.lock();
            mBuildRunning = false;
            mLastBuildOk = ok;
            // The counter rises in the same locked step that clears mBuildRunning, so buildAndWait
            // sees both changes together.
            ++mBuildsDone;
            lock.unlock();
            // The export runs even after a failed build and copies whatever readable file exists.
            if (exportToo && !exportToStick())
                printf("Export log file failed.\n\r");
        } else if (clearNow && !clear()) {
            printf("Clearing lag data failed.\n\r");
        }

        if (!mDirOk || !mFileOk) {
            // The signed difference survives the 32-bit clock wrapping: since 0xFFFFF000 and now
            // 0x00000388 differ by 0x1388, which is 5000.
            if (static_cast<int32_t>(clockGetMs() - mFailedSinceMs) >= static_cast<int32_t>(kRecoveryMs)) {
                mDirOk = dirExists(mDir.c_str());
                if (mDirOk)
                    openCurrent();
                // The timer restarts whether or not the directory was found.
                mFailedSinceMs = clockGetMs();
            }
        }

        lock.lock();
        mBusy = false;
        // mBusy is cleared under the lock before the notify, so waiters see the finished pass.
        mServed.notify_all();
    }
}

bool LogWorker::holdsCurrentFile() const
{
    struct stat held;
    struct stat named;
    // False when no descriptor is held or when either stat fails, for example when the path no
    // longer exists.
    return mFd >= 0 && ::fstat(mFd, &held) == 0 && ::stat(currentPath().c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void LogWorker::followCurrentFile()
{
    // A failed file is left to the 5 s recovery in run().
    if (!mFileOk || holdsCurrentFile())
        return;
    // The file was deleted or replaced under the open descriptor (its folder
    // removed, and perhaps made again): writes there would succeed and be lost.
    closeCurrent();
    mDirOk = dirExists(mDir.c_str());
    if (mDirOk) {
        openCurrent();
    } else {
        mFileOk = false;
        mFailedSinceMs = clockGetMs();
    }
}

void LogWorker::writeEntries()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mQueue.empty())
            return;
    }
    // Checked once per batch, not per line.
    followCurrentFile();
    for (;;) {
        Entry entry;
        {
            std::lock_guard<std::mutex> lock(mLock);
            if (mQueue.empty())
                return;
            entry = std::move(mQueue.front());
            mQueue.pop_front();
        }
        if (entry.rotate) {
            if (!rotate())
                printf("%s", mConfig.backupFailed);
            continue;
        }
        // While the file is failed, lines are taken off the queue and dropped.
        if (!mFileOk)
            continue;
        if (!fileWrite(mFd, entry.line.data(), entry.line.size())) {
            // The rest of the batch is dropped, and recovery waits at least 5 s.
            mFileOk = false;
            mFailedSinceMs = clockGetMs();
        }
    }
}

bool LogWorker::openCurrent()
{
    // Closing first means a reopen never leaks the old descriptor.
    closeCurrent();
    const std::string current = currentPath();
    mFd = fileOpenWrite(current.c_str());
    if (mConfig.logOpen)
        CDEBUG_LOG(CDebugLevel::INF, "cDefault", "open/create alarm log file: %s", current.c_str());
    uint32_t size = 0;
    // The open counts only if the size can be read and the seek succeeds; otherwise the descriptor
    // is closed again.
    const bool ok = mFd >= 0 && fileSize(mFd, &size) && fileSeek(mFd, -1);
    if (!ok) {
        closeCurrent();
        mFailedSinceMs = clockGetMs();
    }
    mFileOk = ok;
    return ok;
}

void LogWorker::closeCurrent()
{
    if (mFd >= 0)
        fileClose(mFd);
    mFd = -1;
}

bool LogWorker::rotate()
{
    // Closed before the rename, so no later line goes to the file that became the backup.
    closeCurrent();
    const std::string current = currentPath();
    const std::string backup = backupPath();
    bool ok = true;
    if (fileExists(current)) {
        // The rename replaces the old backup in one step: a power cut never
        // leaves the log without its backup.
        ok = fileRename(current, backup);
        if (ok)
            printf(mConfig.backupOpened, backup.c_str());
    }
    // The reopen is tried even after a failed rename, so logging goes on in the file still at the
    // current path.
    return openCurrent() && ok;
}

bool LogWorker::build()
{
    // queueLine drops lines while the files are closed for the join.
    mEnabled = false;
    closeCurrent();
    const std::string current = currentPath();
    const std::string backup = backupPath();
    const bool hasBackup = fileExists(backup);
    const bool hasCurrent = fileExists(current);
    bool ok = true;
    if (!hasBackup && !hasCurrent) {
        printf("%s", mConfig.nothingToBuild);
    } else {
        // Joined in memory and replaced in one step, so the viewer never reads
        // a half-built file.
        std::string text;
        // Backup first, then current, so the text runs oldest-first. A failed read skips the
        // replace and keeps the previous readable file.
        ok = (!hasBackup || readWhole(backup, text)) && (!hasCurrent || readWhole(current, text)) &&
             fileReplace(readablePath(), text);
        printf("%s", ok ? mConfig.built : mConfig.buildFailed);
    }
    // The current file is reopened even when the build failed.
    ok = openCurrent() && ok;
    mEnabled = true;
    eventPost(EV_OWNER_PERIODIC, mConfig.savedEvent, ok ? 1 : 0);
    return ok;
}

bool LogWorker::exportToStick()
{
    // Without an export stem, no copy is made and no event is posted.
    if (mConfig.exportStem == nullptr)
        return false;
    mEnabled = false;
    bool ok = false;
    const std::string readable = readablePath();
    if (!isDirectory(GreyfellCommon::usbRootPath().toStdString())) {
        // Copying would create the mount directory itself.
        printf("Export log file failed #1!\n\r");
    } else if (fileExists(readable)) {
        const QString destination = GreyfellCommon::uniqueUsbFileName(mConfig.exportStem, ".log");
        ok = !destination.isEmpty() && fileCopy(destination.toStdString(), readable);
        if (!ok)
            printf("Export log file failed #1!\n\r");
    } else {
        printf("Source file does not exist!\n\r");
    }
    if (!ok)
        printf("Export log file failed!\n\r");
    eventPost(EV_OWNER_PERIODIC, mConfig.exportedEvent, ok ? 1 : 0);
    mEnabled = true;
    return ok;
}

bool LogWorker::clear()
{
    mEnabled = false;
    closeCurrent();
    bool ok = true;
    for (const std::string& file : {readablePath(), backupPath(), currentPath()}) {
        if (fileExists(file))
            ok = fileDelete(file) && ok;
    }
    // Counters are reset even when a delete failed.
    if (mConfig.resetCounters != nullptr)
        mConfig.resetCounters();
    if (!ok) {
        // Stays disabled: nothing more is logged until the log is enabled again.
        printf("Error while deleting log data!\n\r");
        return false;
    }
    // A successful clear starts a new, empty current file.
    ok = openCurrent();
    mEnabled = true;
    if (ok)
        printf("All alarm logs has been deleted!\n\r");
    return ok;
}
