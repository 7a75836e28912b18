#include "filestore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cdebug.h"
#include "datastore.h"
#include "filefunc.h"

namespace {

// API priority 99: an ordinary thread; the write-behind is not time critical.
constexpr uint32_t writerPriority = 99;
constexpr uint32_t writerStack = 1024 * 1024;

// Never destroyed: the core's threads use it up to the program's last instruction,
// exit handlers included.
std::string& storeDirectory()
{
    static std::string& directory = *new std::string("fdatasto");
    return directory;
}
filestore* globalStore = nullptr;

// pread or pwrite until size bytes have moved; a signal restarts the call.
template <typename Transfer, typename Byte>
bool transferAll(Transfer transfer, int fd, Byte* data, size_t size, off_t position)
{
    while (size > 0) {
        const ssize_t n = transfer(fd, data, size, position);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        position += n;
    }
    return true;
}

bool writeAll(int fd, const uint8_t* data, size_t size, off_t position)
{
    return transferAll(pwrite, fd, data, size, position);
}

bool readAll(int fd, uint8_t* data, size_t size, off_t position)
{
    return transferAll(pread, fd, data, size, position);
}

void closeFd(int fd)
{
    while (close(fd) != 0 && errno == EINTR) {
    }
}

}  // namespace

filestore::Writer::Writer(filestore& owner) : threadfunc::Thread(writerPriority, writerStack), mOwner(owner)
{
    setName("store-writer");
}

filestore::Writer::~Writer()
{
    stop();
}

void filestore::Writer::run()
{
    for (;;) {
        mOwner.drain();
        mOwner.mWake.wait();
        if (mOwner.mStopping.load()) {
            mOwner.drain();
            return;
        }
    }
}

filestore::filestore(const std::string& directory) : mDirectory(directory), mWake(0)
{
    mPath = expandPath(directory.empty() ? std::string("fdatasto.dat") : directory + "\\fdatasto.dat");
    const int error = openWritable(&mStatus);
    if (error != 0) {
        // Settings, calibrations and totals on a medium that cannot be written
        // (read-only, full) are still loaded when the file can be read.
        const int fd = openFile(mPath, FILE_MODE_READ);
        struct stat info { };
        if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            mFd.store(fd);
        else if (fd >= 0)
            closeFd(fd);
        CDEBUG_LOG(CDebugLevel::CRI, "cInitFile", "store %s cannot be written: %s", mPath.c_str(),
                   std::strerror(error));
    }
    mWriter = new Writer(*this);
    mWriter->start();
}

filestore::~filestore()
{
    mStopping.store(true);
    mWake.post();
    delete mWriter;
    if (mFd.load() >= 0)
        closeFd(mFd.load());
}

int filestore::openWritable(uint32_t* status)
{
    if (!mDirectory.empty() && !makePath(mDirectory)) {
        *status = FILESTORE_NO_DIRECTORY;
        return errno;
    }
    const int prepared = prepareFile(status);
    if (prepared != 0)
        return prepared;
    const int fd = openFile(mPath, FILE_MODE_READ_WRITE);
    if (fd < 0) {
        *status = FILESTORE_NO_FILE;
        return errno;
    }
    useDescriptor(fd);
    return 0;
}

// Leaves a file of at least the header's length whose byte 0 is 0. A file that
// is missing, empty or shorter than its header holds no image: it is laid out
// anew, so that a damaged file never switches persistence off. A file that
// cannot even be looked at is left alone: it may hold a good image.
int filestore::prepareFile(uint32_t* status)
{
    const uint8_t zeros[FILESTORE_HEADER_SIZE] = {};
    struct stat info { };
    const bool exists = stat(mPath.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        *status = FILESTORE_NO_FILE;
        return errno;
    }
    const bool usable = exists && S_ISREG(info.st_mode) && info.st_size >= static_cast<off_t>(FILESTORE_HEADER_SIZE);
    const int fd = openFile(mPath, usable ? FILE_MODE_READ_WRITE : FILE_MODE_WRITE_TRUNCATE);
    if (fd < 0) {
        *status = FILESTORE_NO_FILE;
        return errno;
    }
    int error = 0;
    if (!writeAll(fd, zeros, usable ? 1 : sizeof zeros, 0)) {
        error = errno;
        *status = usable ? FILESTORE_WRITE_FAILED : FILESTORE_NO_FILE;
    } else if (fdatasync(fd) != 0) {
        error = errno;
        *status = FILESTORE_WRITE_FAILED;
    }
    closeFd(fd);
    if (error == 0 && !usable)
        syncParentDirectory(mPath);
    return error;
}

// A read-only descriptor kept for the load is replaced in place, so that a
// read on it never meets a closed or reused number.
void filestore::useDescriptor(int fd)
{
    const int old = mFd.load();
    if (old < 0) {
        mFd.store(fd);
    } else if (dup2(fd, old) == old) {
        closeFd(fd);
    } else {
        mFd.store(fd);
        closeFd(old);
    }
    mWritable.store(true);
}

// Writer thread: a refused write asked for the medium to be tried again.
void filestore::retryMedium()
{
    if (mWritable.load() || !mRetry.exchange(false))
        return;
    uint32_t status = FILESTORE_OK;
    const int error = openWritable(&status);
    ++mMediumTries;
    if (error == 0)
        CDEBUG_LOG(CDebugLevel::WAR, "cInitFile", "store %s can be written again", mPath.c_str());
}

uint32_t filestore::read(uint32_t offset, uint32_t size, void* buffer)
{
    const int fd = mFd.load();
    if (fd < 0)
        return 0;
    return readAll(fd, static_cast<uint8_t*>(buffer), size, FILESTORE_HEADER_SIZE + offset) ? 1 : 0;
}

uint32_t filestore::write(uint32_t id, uint32_t offset, uint32_t size, const void* buffer)
{
    if (!mWritable.load()) {
        mRetry.store(true);
        return 0;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    Request request{std::vector<uint8_t>(bytes, bytes + size), id, offset};
    mQueueLock.lock();
    mQueue.push_back(std::move(request));
    ++mOutstanding;
    ++mAcceptedWrites;
    mQueueLock.unlock();
    mPending.store(true);
    return 1;
}

void filestore::flush()
{
    const bool pending = mPending.exchange(false);
    if (pending || mRetry.load())
        mWake.post();
}

// Every request is tried on its own: one failed write neither hides nor drops
// the others. A failed item is marked dirty again, so the next write-behind
// pass offers it anew.
void filestore::drain()
{
    retryMedium();
    bool wrote = false;
    for (;;) {
        mQueueLock.lock();
        if (mQueue.empty()) {
            mQueueLock.unlock();
            break;
        }
        Request request = std::move(mQueue.front());
        mQueue.pop_front();
        mQueueLock.unlock();
        if (writeAll(mFd.load(), request.data.data(), request.data.size(), FILESTORE_HEADER_SIZE + request.offset)) {
            wrote = true;
            if (mFailureStreak != 0)
                CDEBUG_LOG(CDebugLevel::WAR, "cInitFile", "writes of %s succeed again after %u failures", mPath.c_str(),
                           mFailureStreak);
            mFailureStreak = 0;
        } else {
            ++mFailedWrites;
            // A medium that keeps failing would repeat this every tick: the
            // first failure of a streak and every hundredth are logged.
            if (mFailureStreak++ % 100 == 0)
                CDEBUG_LOG(CDebugLevel::CRI, "cInitFile", "write of item %u at offset %u failed: %s", request.id,
                           request.offset, std::strerror(errno));
            datastoreMarkDirty(request.id);
        }
        --mOutstanding;
    }
    if (wrote && fdatasync(mFd.load()) != 0)
        CDEBUG_LOG(CDebugLevel::CRI, "cInitFile", "data sync of %s failed: %s", mPath.c_str(), std::strerror(errno));
}

bool filestore::waitIdle(uint32_t timeoutMs)
{
    for (uint32_t waited = 0; mOutstanding.load() != 0; waited += 2) {
        if (waited >= timeoutMs)
            return false;
        mWake.post();
        threadfunc::sleep(2);
    }
    return true;
}

void filestoreSetPath(const char* dir)
{
    storeDirectory() = std::string(dir) + "\\fdatasto";
}

uint32_t filestoreCreate()
{
    if (globalStore == nullptr)
        globalStore = new filestore(storeDirectory());
    return 1;
}

uint32_t filestoreRead(uint32_t, uint32_t, uint32_t offset, uint32_t size, void* buffer)
{
    return globalStore != nullptr ? globalStore->read(offset, size, buffer) : 0;
}

uint32_t filestoreWrite(uint32_t, uint32_t id, uint32_t offset, uint32_t size, const void* buffer)
{
    return globalStore != nullptr ? globalStore->write(id, offset, size, buffer) : 0;
}

void filestoreFlush()
{
    if (globalStore != nullptr)
        globalStore->flush();
}

filestore* filestoreInstance()
{
    return globalStore;
}

void filestoreDestroy()
{
    delete globalStore;
    globalStore = nullptr;
}
