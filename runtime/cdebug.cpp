/*
 * Formats log messages and writes them to standard output, keeping level switches, per-category
 * filter rules and numeric options in memory, mirrored in two text files in a config directory. A
 * message goes through the writer thread's queue while the writer runs, and is written directly on
 * the caller's thread after shutdown. mStateLock guards the option map, the time format and the
 * categories; mFilesLock serializes file checks and writes, and shutdown and root changes wait on
 * it. checkFilesLocked reads a file back and rewrites it only when its stat record, or the number
 * of categories, differs from the last write. Files are touched only while the system root
 * captured at construction is still in force.
 */
#include "cdebug.h"

#include "cdebugthreads.h"
#include "clock.h"
#include "cmdrunner.h"
#include "filefunc.h"
#include "storage.h"
#include "sysroot.h"
#include "threadfunc.h"
#include "toolsmisc.h"

#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// log passes this size to vsnprintf, so longer messages are cut to 1023 characters.
constexpr int messageBufferSize = 1024;
// The line length limit given to fileGetLine for both the rules and the config file.
constexpr int maxRulesLine = 1024;
constexpr int timeBufferSize = 120;
// The strftime pattern for the ISO date followed by the locale's time.
const char* const defaultTimeFormat = "%F %X";
// The only config key kept as text rather than a number; configString writes it after the map
// entries.
const char* const timeFormatKey = "mConfigTimeFormat";

struct OptionDefault {
    const char* key;
    int32_t value;
};
// setDefaultConfig writes these into mConfigMap; the capitalised keys are read by applyOptions,
// and any key later missing from the map reads as 0 there.
const OptionDefault optionDefaults[] = {
    {"Colorizer", 0}, {"Console", 1},         {"DataLogger", 0}, {"ErrorLogger", 1}, {"ExitOnAssert", 0},
    {"PathDepth", 1}, {"PathDepthSevere", 0}, {"QueueSize", 20}, {"debug", 0},       {"warning", 1},
    {"critical", 1},  {"logging", 0},         {"info", 0},       {"fatal", 1},
};

// The signed decimal number at the start of the text; 0 when there is none.
int32_t leadingNumber(const std::string& text)
{
    // strtol stops at the first non-digit, so "20ms" gives 20 and "x" gives 0; values beyond 32
    // bits are clamped, so 3000000000 gives INT32_MAX.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The lines of a text file, or false when it cannot be opened. The file layer
// may log on failures: no lock of the logger is held here.
bool readLines(const std::string& path, std::vector<std::string>* lines)
{
    const int fd = openFileRead(path);
    if (fd < 0)
        return false;
    std::string line;
    // Lines are appended to whatever the vector already holds.
    while (fileGetLine(fd, line, maxRulesLine))
        lines->push_back(line);
    fileClose(fd);
    return true;
}

void writeConsole(const std::string& text, bool flush)
{
    // stdout is buffered; flush pushes the text out at once, as for fatal messages and
    // printConfig.
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (flush)
        std::fflush(stdout);
}

// Drains the process logger's writer when the program ends; the logger itself
// stays usable for whatever logs later in the exit sequence.
struct ProcessLoggerExit {
    CDebug* logger;
    // The logger is created with new in getInstance and never deleted there, so at exit only
    // shutdown runs and the object itself stays usable.
    ~ProcessLoggerExit() { logger->shutdown(); }
};
}  // namespace

bool CDebug::FileRecord::operator==(const FileRecord& other) const
{
    // checkFilesLocked uses this to tell whether a file changed since the logger last wrote or
    // read it.
    return attributes == other.attributes && nanoseconds == other.nanoseconds && time == other.time &&
           date == other.date && size == other.size && name == other.name;
}

CDebug::FileRecord CDebug::fileRecordOf(const std::string& path)
{
    // A failed stat returns the default record with an empty name, which checkFilesLocked treats
    // as having no record, so the file is read and rewritten at the next check.
    FileRecord record;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return record;
    struct tm local;
    const time_t seconds = info.st_mtim.tv_sec;
    localtime_r(&seconds, &local);
    if (S_ISDIR(info.st_mode))
        record.attributes |= 0x10;
    else if (!S_ISREG(info.st_mode))
        record.attributes |= 0x04;
    if (!(info.st_mode & S_IWUSR))
        record.attributes |= 0x01;
    record.nanoseconds = info.st_mtim.tv_nsec;
    // Packs the local time as hhmmss, so 14:05:09 gives 140509; the date below is packed the same
    // way as year, month and day.
    record.time = static_cast<uint32_t>(local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
    record.date = static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
    record.size = static_cast<uint64_t>(info.st_size);
    record.name = pathFileName(path);
    return record;
}

CDebug& CDebug::getInstance()
{
    // Built with the file check deferred and marked as the process logger, which turns on the
    // per-call-site cache in cachedEntryFor.
    static CDebug* const instance = [] {
        CDebug* logger = new CDebug(clStorageCfgDir(), DeferFileCheck());
        logger->mIsProcessLogger = true;
        return logger;
    }();
    // A function-local static built after the instance, so it is destroyed at program exit and
    // drains the writer.
    static const ProcessLoggerExit drainAtExit{instance};
    // The first look at the files happens outside the one-time construction:
    // the file layer logs through this very instance.
    static std::atomic<bool> filesChecked{false};
    // Once the check is done, the acquire load skips the exchange; the exchange lets exactly one
    // caller run the check, and other callers may return before it finishes.
    if (!filesChecked.load(std::memory_order_acquire) && !filesChecked.exchange(true))
        instance->checkLoggingFiles();
    return *instance;
}

// Checks the files at once; the DeferFileCheck form leaves that step to its caller.
CDebug::CDebug(const std::string& configDir) : CDebug(configDir, DeferFileCheck())
{
    checkLoggingFiles();
}

CDebug::CDebug(const std::string& configDir, DeferFileCheck)
    : mConfigTimeFormat(defaultTimeFormat), mConfigDir(configDir), mRulesPath(configDir + "/cdebug.ini"),
      mConfigPath(configDir + "/cdebug.cnf")
{
    // Every level switch starts off until setDefaultConfig applies the defaults.
    for (std::atomic<bool>& on : mLevelSwitch)
        on.store(false);
    const std::string root = sysrootDir();
    // Only a config dir below the current system root ties the files to that root; filesInForce
    // then blocks file access once sysrootDir reports another root.
    if (sysrootIsBelow(mConfigDir, root)) {
        mRoot = root;
        // Under the files lock: a check that began under the old root has ended.
        mRootHook = sysrootAddChangeHook([this] { std::lock_guard<std::mutex> wait(mFilesLock); });
    }
    // Both thread objects must exist before setDefaultConfig, because applyOptions calls
    // setQueueInUse on the writer.
    mReload = std::make_unique<TIniFileUpdateThread>(this);
    mWriter = std::make_unique<TMsgQueueUpdateThread>(this);
    // From here on, post hands messages to the writer's queue.
    mWriterRunning.store(true);
    makePath(mConfigDir);
    setDefaultConfig();
}

CDebug::~CDebug()
{
    shutdown();
    if (mRootHook != 0)
        sysrootRemoveChangeHook(mRootHook);
}

void CDebug::shutdown()
{
    // Keeps the destructor and the exit-time drain from running shutdown at the same time.
    std::lock_guard<std::mutex> guard(mShutdownLock);
    // The thread objects stay alive until destruction, so that a thread that
    // logs during the exit sequence never meets a destroyed queue.
    mReload->finish();
    // Waiting for mFilesLock lets a running check or write finish before the writer stops; once
    // the flag is cleared, post writes each message directly.
    std::lock_guard<std::mutex> files(mFilesLock);
    mWriterRunning.store(false);
    mWriter->finish();
}

void CDebug::setDefaultConfig()
{
    {
        // Defaults overwrite their own keys and leave any other keys in the map; the unique lock
        // is released before the apply calls, which take the shared lock themselves and would
        // deadlock on it.
        std::unique_lock<std::shared_mutex> lock(mStateLock);
        for (const OptionDefault& option : optionDefaults)
            mConfigMap[option.key] = option.value;
        mConfigTimeFormat = defaultTimeFormat;
    }
    applyLevelSwitches();
    applyOptions();
}

void CDebug::applyLevelSwitches()
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    // One switch per level from DEB to FAT, on only when the level's name maps to a nonzero value;
    // a missing name turns it off.
    for (int level = CDebugLevel::DEB; level <= CDebugLevel::FAT; ++level) {
        const auto entry = mConfigMap.find(CDebugLevel::level2String(level));
        mLevelSwitch[level].store(entry != mConfigMap.end() && entry->second != 0);
    }
}

void CDebug::applyOptions()
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    auto value = [this](const char* key) {
        const auto entry = mConfigMap.find(key);
        return entry == mConfigMap.end() ? 0 : entry->second;
    };
    mColorizer.store(value("Colorizer"));
    mConsole.store(value("Console"));
    mDataLogger.store(value("DataLogger"));
    mErrorLogger.store(value("ErrorLogger"));
    mExitOnAssert.store(value("ExitOnAssert"));
    mPathDepth.store(value("PathDepth"));
    mPathDepthSevere.store(value("PathDepthSevere"));
    mQueueSize.store(value("QueueSize"));
    // A QueueSize of 0 or less tells the writer not to use its queue.
    mWriter->setQueueInUse(mQueueSize.load() > 0);
}

void CDebug::CategoryEntry::publish()
{
    // Packs one bit per level, bit n for level n: only levels 0 and 2 on gives 0b101, which is 5.
    uint8_t bits = 0;
    for (int level = CDebugLevel::DEB; level <= CDebugLevel::FAT; ++level)
        if (mCategory.get(level))
            bits = static_cast<uint8_t>(bits | (1u << level));
    mSwitches.store(bits, std::memory_order_relaxed);
}

const CDebug::CategoryEntry& CDebug::entryFor(const char* category)
{
    // A null category is stored under the empty name.
    if (!category)
        category = "";
    {
        // The shared lock serves the common hit; a miss takes the lock again exclusively, and
        // try_emplace then returns any entry another thread added in between.
        std::shared_lock<std::shared_mutex> lock(mStateLock);
        const auto entry = mCategories.find(category);
        if (entry != mCategories.end())
            return entry->second;
    }
    std::unique_lock<std::shared_mutex> lock(mStateLock);
    return mCategories.try_emplace(category, category).first->second;
}

const CDebug::CategoryEntry& CDebug::cachedEntryFor(const char* category, SiteCache& site)
{
    // Only the process logger caches per call site, and only for named categories; the cached
    // pointer is checked by name, so a site reached with another category looks it up again and
    // replaces the cache.
    if (!mIsProcessLogger || !category)
        return entryFor(category);
    const CategoryEntry* cached = site.entry.load(std::memory_order_acquire);
    if (cached && std::strcmp(cached->name(), category) == 0)
        return *cached;
    const CategoryEntry& entry = entryFor(category);
    site.entry.store(&entry, std::memory_order_release);
    return entry;
}

size_t CDebug::categoryCount()
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    return mCategories.size();
}

void CDebug::log(int level, const char* category, int line, const char* file, const char* function, const char* format,
                 ...)
{
    char text[messageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logVariant(level, category, line, file, function, text);
}

void CDebug::logVariant(int level, const char* category, int line, const char* file, const char* function,
                        const std::string& text)
{
    CDebugMsg message;
    // The stamp is taken when the message is logged, not when the writer outputs it.
    message.time = timeStamp(timeFormat());
    message.category = category ? category : "";
    message.level = static_cast<uint32_t>(level);
    message.line = static_cast<uint32_t>(line);
    message.file = file ? file : "";
    message.function = function ? function : "";
    message.text = text;
    post(std::move(message));
}

void CDebug::logStream(int level, const char* category, int line, const char* file, const char* function,
                       const std::ostringstream& text)
{
    logVariant(level, category, line, file, function, text.str());
}

// After shutdown clears mWriterRunning, messages are written and flushed on the calling thread.
void CDebug::post(CDebugMsg&& message)
{
    if (mWriterRunning.load())
        mWriter->post(message);
    else
        writeMessage(message, true);
}

std::string CDebug::timeStamp(const std::string& pattern)
{
    char buffer[timeBufferSize];
    // The pattern "0" gives milliseconds from clockGetMs, right-aligned in 7 columns, so 4521
    // becomes "   4521".
    if (pattern == "0") {
        std::snprintf(buffer, sizeof buffer, "%7u", static_cast<unsigned>(clockGetMs()));
        return buffer;
    }
    const struct timespec now = cmdWallClockNow();
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    const size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &local);
    std::string text(buffer, length);
    // An empty pattern leaves the text empty with no milliseconds, and writeMessage then drops the
    // message; other patterns end in the milliseconds, so 37 ms gives ":037".
    if (!pattern.empty()) {
        std::snprintf(buffer, sizeof buffer, ":%03d", static_cast<int>(now.tv_nsec / 1000000));
        text += buffer;
    }
    return text;
}

std::string CDebug::shortenPath(const std::string& path, int depth)
{
    // Drops everything up to and including the first "sw", then keeps the last depth components:
    // "/x/sw/src/a/b.cpp" becomes "/src/a/b.cpp", which gives "b.cpp" at depth 1 and "a/b.cpp" at
    // depth 2.
    std::string result = path;
    const size_t marker = result.find("sw");
    if (marker != std::string::npos)
        result.erase(0, marker + 2);
    if (depth == 0 || result.empty())
        return result;
    size_t from = result.size() - 1;
    size_t hit = std::string::npos;
    for (int hits = 0; hits != depth;) {
        hit = result.rfind('/', from);
        if (hit == std::string::npos)
            return result;
        ++hits;
        // A slash at index 0 ends the search, so asking for more components than exist returns the
        // path without its leading slash, such as "src/a/b.cpp"; a path with too few slashes and
        // no leading one is returned whole.
        if (hit == 0)
            break;
        from = hit - 1;
    }
    return result.substr(hit + 1);
}

std::string CDebug::formatLine(const CDebugMsg& message)
{
    // Levels above FAT become LEV_NO, and an invalid level gets no letter and no path; warning,
    // critical and fatal messages use PathDepthSevere instead of PathDepth.
    const int level =
        message.level <= CDebugLevel::FAT ? static_cast<int>(message.level) : static_cast<int>(CDebugLevel::LEV_NO);
    const bool valid = CDebugLevel::isValid(level);
    const bool severe = level == CDebugLevel::WAR || level == CDebugLevel::CRI || level == CDebugLevel::FAT;
    const std::string letter = valid ? CDebugLevel::levelToChar(level) : std::string();
    const std::string path =
        valid ? shortenPath(message.file, severe ? mPathDepthSevere.load() : mPathDepth.load()) : std::string();
    const std::string mark =
        mColorizer.load() != 0 ? CDebugLevel::Colorize(level, letter) : CDebugLevel::levelToChar(level);
    std::string text = message.text;
    if (level == CDebugLevel::FAT)
        text = ">>> FATAL( " + text + " ) <<<";
    char lineNumber[16];
    // Right-aligns the line number in 5 columns, so 42 becomes "   42"; a full line reads like
    // "[time L][   42][cat] b.cpp - run() - text", where L is the level mark.
    std::snprintf(lineNumber, sizeof lineNumber, "%5u", static_cast<unsigned>(message.line));
    return "[" + message.time + " " + mark + "][" + lineNumber + "][" + message.category + "] " + path + " - " +
           message.function + "() - " + text + "\n";
}

void CDebug::writeMessage(const CDebugMsg& message, bool flush)
{
    // Messages stamped with an empty time, such as under an empty time format, are dropped.
    if (message.time.empty())
        return;
    std::string output;
    // cProdCmd text is written raw; cProdRes text is written raw too, with a newline added only at
    // LOG level.
    if (message.category == "cProdCmd")
        output = message.text;
    else if (message.category == "cProdRes")
        output = message.level == CDebugLevel::LOG ? message.text + "\n" : message.text;
    else
        output = formatLine(message);
    const bool fatal = message.level == CDebugLevel::FAT;
    // Fatal messages always reach the console, flushed, whatever the Console option is; with
    // ExitOnAssert set they also end the process.
    if (mConsole.load() != 0 || fatal)
        writeConsole(output, flush || fatal);
    if (fatal && mExitOnAssert.load() != 0)
        fatalShutdown();
}

void CDebug::fatalShutdown()
{
    // Bounded wait: the check may be running on another thread that is itself
    // waiting for room in the queue this thread would drain.
    for (int waited = 0; mCheckFiles.load() && waited < 2000; waited += 10) {
        if (mFilesLock.try_lock()) {
            checkFilesLocked();
            mFilesLock.unlock();
            break;
        }
        threadfunc::sleep(10, 0);
    }
    std::fflush(stdout);
    std::fputs(">>> gracefully shutting down!!! <<<\n", stdout);
    std::fflush(stdout);
    // SIGINT gets a second to end the process through its normal path, and abort follows if the
    // process is still running.
    threadfunc::sleep(1000, 0);
    // Sent to the process, not raised in this thread: the logger's threads block
    // every signal but SIGSEGV.
    ::kill(::getpid(), SIGINT);
    threadfunc::sleep(1000, 0);
    std::abort();
}

std::string CDebug::timeFormat()
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    return mConfigTimeFormat;
}

int32_t CDebug::option(const std::string& key)
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    const auto entry = mConfigMap.find(key);
    // Keys that are not in the map read as 0.
    return entry == mConfigMap.end() ? 0 : entry->second;
}

std::string CDebug::getDebugLevelsOfCategory(const std::string& name)
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    const auto entry = mCategories.find(name);
    // Names that are not registered return the literal text "Unknown Category" rather than an
    // empty string.
    return entry == mCategories.end() ? "Unknown Category" : entry->second.category().getString();
}

int CDebug::readFilterRules()
{
    std::vector<std::string> lines;
    // Returns 0 only when the file cannot be opened; it is read before the unique lock is taken,
    // because logging from the file layer takes the shared lock through timeFormat and would
    // deadlock on the same thread.
    if (!readLines(mRulesPath, &lines))
        return 0;
    std::unique_lock<std::shared_mutex> lock(mStateLock);
    for (const std::string& line : lines) {
        const size_t dot = line.find('.');
        const std::string category = line.substr(0, dot);
        if (dot == std::string::npos || category.empty() || category == "[rules]")
            continue;
        // Reads lines of the form category.level=value, so "net.debug=1" sets level "debug" of
        // "net" to "1" and creates "net" if it is new; a missing '=' gives an empty value.
        const size_t equals = line.find('=', dot + 1);
        const std::string levelName = line.substr(dot + 1, equals - dot - 1);
        if (levelName.empty())
            continue;
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        CategoryEntry& entry = mCategories.try_emplace(category, category).first->second;
        entry.category().set(levelName, value);
        // Refreshes the packed level bits after each change.
        entry.publish();
    }
    return 1;
}

bool CDebug::writeRulesCounting(size_t* countWritten)
{
    std::string text;
    {
        // The text is built under the shared lock and written after the lock is released; the
        // count lets checkFilesLocked notice categories added later.
        std::shared_lock<std::shared_mutex> lock(mStateLock);
        text = "[rules]\n";
        for (const auto& entry : mCategories)
            text += entry.second.category().getString();
        if (countWritten)
            *countWritten = mCategories.size();
    }
    // Writes only while the files are in force; the count is set even when the write fails.
    return filesInForce() && fileReplace(mRulesPath, text);
}

bool CDebug::writeFilterRules()
{
    // mFilesLock keeps this write from interleaving with a check or with shutdown.
    std::lock_guard<std::mutex> guard(mFilesLock);
    return writeRulesCounting(nullptr);
}

int CDebug::readConfig()
{
    std::vector<std::string> lines;
    if (!readLines(mConfigPath, &lines))
        return 0;
    {
        std::unique_lock<std::shared_mutex> lock(mStateLock);
        for (const std::string& line : lines) {
            // Reads key=value lines: the time format keeps its text as is, and other values go
            // through leadingNumber, so "QueueSize=20x" gives 20 and a key without '=' gives 0;
            // keys missing from the file keep their current values.
            const size_t equals = line.find('=');
            const std::string key = line.substr(0, equals);
            if (key.empty())
                continue;
            const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
            if (key == timeFormatKey)
                mConfigTimeFormat = value;
            else
                mConfigMap[key] = leadingNumber(value);
        }
    }
    // Applied after the unique lock is released, for the same reason as in setDefaultConfig.
    applyLevelSwitches();
    applyOptions();
    return 1;
}

bool CDebug::writeConfig()
{
    std::lock_guard<std::mutex> guard(mFilesLock);
    return writeConfigLocked();
}

bool CDebug::writeConfigLocked()
{
    // Records the stat of what was just written so the next check does not read it back; a failed
    // write clears the record, so the next check rereads and rewrites the file.
    const bool written = filesInForce() && fileReplace(mConfigPath, configString());
    mConfigRecord = written ? fileRecordOf(mConfigPath) : FileRecord();
    return written;
}

void CDebug::checkLoggingFiles()
{
    // Returns without taking the lock once checks are switched off.
    if (!mCheckFiles.load())
        return;
    std::lock_guard<std::mutex> guard(mFilesLock);
    checkFilesLocked();
}

void CDebug::clearCheckLoggingFile()
{
    mCheckFiles.store(false);
    // A check that saw the switch still on holds this lock until it has written.
    std::lock_guard<std::mutex> guard(mFilesLock);
}

bool CDebug::filesInForce() const
{
    // An empty mRoot means the files were never tied to a root.
    return mRoot.empty() || sysrootDir() == mRoot;
}

void CDebug::checkFilesLocked()
{
    if (!mCheckFiles.load() || !filesInForce())
        return;
    // The rules are read and rewritten when no record exists, the file's stat differs, or the
    // category count differs from the last write, so the file comes to list categories that
    // logging calls have created since.
    const bool rulesUnchanged = !mRulesRecord.name.empty() && fileRecordOf(mRulesPath) == mRulesRecord &&
                                categoryCount() == mRulesCategoryCount;
    if (!rulesUnchanged) {
        readFilterRules();
        size_t written = 0;
        if (writeRulesCounting(&written)) {
            mRulesRecord = fileRecordOf(mRulesPath);
            mRulesCategoryCount = written;
        } else {
            mRulesRecord = FileRecord();
        }
    }
    // The config file is reread and rewritten only when its stat changed, so hand edits are merged
    // and written back in the logger's own form.
    if (mConfigRecord.name.empty() || !(fileRecordOf(mConfigPath) == mConfigRecord)) {
        readConfig();
        writeConfigLocked();
    }
}

std::string CDebug::rulesString()
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    std::string text;
    // Unlike the rules file, this text has no "[rules]" header.
    for (const auto& entry : mCategories)
        text += entry.second.category().getString();
    return text;
}

std::string CDebug::configString()
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    std::string text;
    for (const auto& entry : mConfigMap)
        text += entry.first + "=" + std::to_string(entry.second) + "\n";
    text += std::string(timeFormatKey) + "=" + mConfigTimeFormat + "\n";
    return text;
}

std::string CDebug::categoryNames()
{
    std::shared_lock<std::shared_mutex> lock(mStateLock);
    std::string text;
    for (const auto& entry : mCategories)
        text += entry.first + "\n";
    return text;
}

void CDebug::printConfig()
{
    std::string text;
    {
        // Built under the shared lock and printed after it is released.
        std::shared_lock<std::shared_mutex> lock(mStateLock);
        for (const auto& entry : mConfigMap)
            text += "mConfigMap[ " + entry.first + " ] = " + std::to_string(entry.second) + "\n";
        text += "mConfigTimeFormat = " + mConfigTimeFormat + "\n";
    }
    writeConsole(text, true);
}

void CDebug::logLevelsDefault()
{
    // This and logLevelsReset differ only in the category method they apply.
    switchOffLevels(&CDebugCategory::clearAll);
}

void CDebug::logLevelsReset()
{
    switchOffLevels(&CDebugCategory::resetAll);
}

void CDebug::switchOffLevels(void (CDebugCategory::*change)())
{
    {
        // Sets every level name to 0 in the option map, applies the method to each category and
        // republishes its bits; after the unique lock is released, applyLevelSwitches turns every
        // level switch off.
        std::unique_lock<std::shared_mutex> lock(mStateLock);
        for (int level = CDebugLevel::DEB; level <= CDebugLevel::FAT; ++level)
            mConfigMap[CDebugLevel::level2String(level)] = 0;
        for (auto& entry : mCategories) {
            (entry.second.category().*change)();
            entry.second.publish();
        }
    }
    applyLevelSwitches();
}

void CDebug::setLevelForAll(const std::string& levelName, const std::string& valueText)
{
    // Reaches only the categories that exist now, so a category created later by entryFor does not
    // get this setting, and the level switches in the option map are left as they are.
    std::unique_lock<std::shared_mutex> lock(mStateLock);
    for (auto& entry : mCategories) {
        entry.second.category().set(levelName, valueText);
        entry.second.publish();
    }
}
