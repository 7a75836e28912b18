// The store on a medium that cannot be written: read-only, refusing writes
// (full), or with a directory in the file's place. A store that can be read is
// loaded; the log says once why it cannot be written; changes made meanwhile
// reach the file once the medium can be written again, and a restart finds
// them beside what the store held before. Each medium is played by a child
// program of its own (a private mount namespace, a file-size limit), and this
// program restarts on what it left.
#include <doctest/doctest.h>

#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "cdebug.h"
#include "datastore.h"
#include "dsnvmem.h"
#include "store_env.h"

extern char** environ;

namespace {

const std::string& workDir = storeTestWorkDir();

constexpr uint32_t settingItem = 34;       // UINT16 0..65000, changed while the store cannot be written
constexpr uint32_t calibrationItem = 134;  // UINT32 10000..4900000, only in a store written before
constexpr uint16_t oldSetting = 1111;
constexpr uint16_t newSetting = 4321;
constexpr uint32_t storedCalibration = 123456;

enum class Medium { ReadOnly, NoWrites, DirectoryAtPath };

struct Case {
    const char* name;
    Medium medium;
    bool goodStore;  // a store written by an earlier start
    uint32_t nvResult;
    uint32_t status;
    const char* reason;
};

const Case cases[] = {
    {"read-only medium, good store", Medium::ReadOnly, true, DS_NV_LOADED, FILESTORE_NO_FILE, "Read-only file system"},
    {"read-only medium, no store", Medium::ReadOnly, false, DS_NV_INIT_WRITE_FAILED, FILESTORE_NO_FILE,
     "Read-only file system"},
    {"writes refused, good store", Medium::NoWrites, true, DS_NV_LOADED, FILESTORE_WRITE_FAILED, "File too large"},
    {"full at the first start", Medium::NoWrites, false, DS_NV_INIT_WRITE_FAILED, FILESTORE_NO_FILE, "File too large"},
    {"a directory at the store's path", Medium::DirectoryAtPath, false, DS_NV_INIT_WRITE_FAILED, FILESTORE_NO_FILE,
     "Is a directory"},
};

const char storeDir[] = "fdatasto";

// The medium of the store directory, in the child only: a read-only bind
// mount in a mount namespace of the child's own (gone with the child), or a
// file-size limit of 0, under which no write to a file succeeds.
bool blockMedium(Medium medium)
{
    switch (medium) {
    case Medium::ReadOnly:
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount(storeDir, storeDir, nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, storeDir, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    case Medium::NoWrites:
        return limitFileSize(0);
    case Medium::DirectoryAtPath:
        return mkdir(storeFilePath.c_str(), 0755) == 0;
    }
    return false;
}

bool releaseMedium(Medium medium)
{
    switch (medium) {
    case Medium::ReadOnly:
        return mount(nullptr, storeDir, nullptr, MS_BIND | MS_REMOUNT, nullptr) == 0;
    case Medium::NoWrites:
        return limitFileSize(kNoFileSizeLimit);
    case Medium::DirectoryAtPath:
        return rmdir(storeFilePath.c_str()) == 0;
    }
    return false;
}

template <typename T>
bool fileHolds(uint32_t id, T value)
{
    const std::string file = readTextFile(storeFilePath);
    const size_t at = FILESTORE_HEADER_SIZE + datastoreNvOffset(id);
    return file.size() >= at + sizeof value && std::memcmp(file.data() + at, &value, sizeof value) == 0;
}

// Runs the child case with the working directory dir; its exit status, its
// output in *output.
int runChild(const std::string& dir, size_t index, std::string* output)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.push_back("STORE_MEDIUM_DIR=" + dir);
    env.push_back("STORE_MEDIUM_CASE=" + std::to_string(index));
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char select[] = "--test-case=store medium child";
    char noSkip[] = "--no-skip";
    char* argv[] = {program, select, noSkip, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 2);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        output->append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class InDirectory {
public:
    explicit InDirectory(const std::string& dir) { REQUIRE(chdir(dir.c_str()) == 0); }
    ~InDirectory()
    {
        if (chdir(workDir.c_str()) != 0)
            std::abort();
    }
};

}  // namespace

TEST_CASE("store medium child" * doctest::skip())
{
    const char* dir = std::getenv("STORE_MEDIUM_DIR");
    const char* index = std::getenv("STORE_MEDIUM_CASE");
    REQUIRE(dir != nullptr);
    REQUIRE(index != nullptr);
    const Case& c = cases[std::strtoul(index, nullptr, 10)];
    InDirectory in(dir);
    REQUIRE(blockMedium(c.medium));
    const std::string before = readTextFile(storeFilePath);

    const StoreStart start = storeStart();
    CHECK(start.nvResult == c.nvResult);
    CHECK(filestoreInstance()->status() == c.status);
    CHECK_FALSE(filestoreInstance()->isWritable());
    if (c.goodStore) {
        CHECK(start.versionResult == 0);
        CHECK(datastoreGetUint16(settingItem) == oldSetting);
        CHECK(datastoreGetUint32(calibrationItem) == storedCalibration);
    }
    if (c.medium == Medium::NoWrites && !c.goodStore) {
        struct stat info { };
        CHECK(stat(storeFilePath.c_str(), &info) == 0);
        CHECK(info.st_size == 0);  // created, but not even its header fits
    }
    REQUIRE(datastoreSetUint16(settingItem, newSetting) == DS_OK);
    // Every update's refused write has the medium tried again.
    for (int waited = 0; filestoreInstance()->mediumTries() < 5 && waited < 20000; waited += 2) {
        storeUpdate();
        threadfunc::sleep(2);
    }
    REQUIRE(filestoreInstance()->mediumTries() >= 5);
    CHECK(readTextFile(storeFilePath) == before);

    REQUIRE(releaseMedium(c.medium));
    bool written = false;
    for (int waited = 0; !written && waited < 20000; waited += 2) {
        storeUpdate();
        REQUIRE(storeDrain());
        written = fileHolds(settingItem, newSetting) && fileHolds<uint32_t>(0, DS_NV_INIT_MARKER) &&
                  !datastoreIsDirty(settingItem);
        threadfunc::sleep(2);
    }
    CHECK(written);
    CHECK(filestoreInstance()->isWritable());
    CHECK(filestoreInstance()->status() == c.status);  // what the start-up found
    filestoreDestroy();
    CDebug::getInstance().shutdown();
}

TEST_CASE("a store that cannot be written is loaded when it can be read, reported once, and written when it can be")
{
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        CAPTURE(c.name);
        const std::string dir = workDir + "/medium" + std::to_string(index);
        REQUIRE(mkdir(dir.c_str(), 0755) == 0);
        InDirectory in(dir);
        REQUIRE(mkdir(storeDir, 0755) == 0);
        if (c.goodStore) {
            pulsInit();
            storeStart();
            REQUIRE(datastoreSetUint16(settingItem, oldSetting) == DS_OK);
            REQUIRE(datastoreSetUint32(calibrationItem, storedCalibration) == DS_OK);
            storeUpdate();
            storeUpdate();
            REQUIRE(storeDrain());
            filestoreDestroy();
        }

        std::string output;
        const int status = runChild(dir, index, &output);
        INFO(output);
        CHECK(status == 0);
        CHECK(occurrences(output, "cannot be written") == 1);
        CHECK(output.find(std::string("store fdatasto/fdatasto.dat cannot be written: ") + c.reason) !=
              std::string::npos);
        CHECK(occurrences(output, "store fdatasto/fdatasto.dat can be written again") == 1);

        pulsInit();
        const StoreStart start = storeStart();
        CHECK(start.nvResult == DS_NV_LOADED);
        CHECK(start.versionResult == 0);
        CHECK(datastoreGetUint16(settingItem) == newSetting);
        if (c.goodStore)
            CHECK(datastoreGetUint32(calibrationItem) == storedCalibration);  // never replaced by defaults
        filestoreDestroy();
    }
}
