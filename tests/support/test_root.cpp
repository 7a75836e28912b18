/*
 * Gives each test a fresh system root in a temporary directory and points CONSOLE_SYSROOT at it,
 * or clears CONSOLE_SYSROOT for a scope, each time reloading the sysroot module so it sees the
 * change. The root in force before is taken at construction and put back at destruction, again
 * followed by a reload. The plain file helpers read, write and remove files below such a root.
 */
#include "test_root.h"

#include "standin_root.h"
#include "sysroot.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

TestRoot::TestRoot()
{
    const char* temporary = std::getenv("TMPDIR");
    // mkdtemp fills in the six X's in place; an unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/consoleroot.XXXXXX";
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("mkdtemp failed in " + pattern);
    mDir = pattern;
    // Taken before CONSOLE_SYSROOT is set, so the destructor can put back the root that was in
    // force.
    mPrevious = sysrootDir();
    if (!standinCreateRoot(mDir))
        throw std::runtime_error("stand-in root could not be laid out in " + mDir);
    setenv("CONSOLE_SYSROOT", mDir.c_str(), 1);
    sysrootReload();
}

TestRoot::~TestRoot()
{
    // An empty previous root means none was set, so the variable is removed instead of being set
    // to an empty path.
    if (mPrevious.empty())
        unsetenv("CONSOLE_SYSROOT");
    else
        setenv("CONSOLE_SYSROOT", mPrevious.c_str(), 1);
    sysrootReload();
    removeTree(mDir);
}

NoSystemRoot::NoSystemRoot() : mPrevious(sysrootDir())
{
    unsetenv("CONSOLE_SYSROOT");
    sysrootReload();
}

NoSystemRoot::~NoSystemRoot()
{
    // With no previous root the variable stays unset; the reload still runs so the sysroot module
    // drops the empty state it was given.
    if (!mPrevious.empty())
        setenv("CONSOLE_SYSROOT", mPrevious.c_str(), 1);
    sysrootReload();
}

std::string readTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream turns false when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

bool removeTree(const std::string& path)
{
    // FTW_DEPTH visits a directory's entries before the directory itself, so each directory is
    // already empty when remove() reaches it; FTW_PHYS removes symbolic links themselves instead
    // of following them.
    auto removeEntry = [](const char* entry, const struct stat*, int, struct FTW*) -> int { return ::remove(entry); };
    nftw(path.c_str(), removeEntry, 32, FTW_DEPTH | FTW_PHYS);
    // The result is judged by whether the path still exists, not by what nftw returned.
    return access(path.c_str(), F_OK) != 0;
}
