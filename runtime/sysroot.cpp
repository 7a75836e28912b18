#include "sysroot.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Function-local state: the root may be asked for from static constructors of
// other modules, before this file's own globals would be initialised. Never
// destroyed: threads that are never stopped map paths until the process ends.
struct RootState {
    std::mutex lock;
    bool loaded = false;
    std::string dir;
};

RootState& rootState()
{
    static RootState* const state = new RootState;
    return *state;
}

// Shared with the reloads that run it, so that its removal never destroys the
// function under way.
struct ChangeHook {
    std::function<void()> run;
    bool removed = false;
    // A thread for each run under way; a hook that reloads appears twice.
    std::vector<std::thread::id> runners;
};

// Never held while a hook runs: a hook may take locks whose holders add or
// remove hooks.
struct ChangeHooks {
    std::mutex lock;
    std::condition_variable runEnded;
    int nextHandle = 0;
    std::map<int, std::shared_ptr<ChangeHook>> hooks;
};

ChangeHooks& changeHooks()
{
    static ChangeHooks* const hooks = new ChangeHooks;
    return *hooks;
}

std::string loadRoot()
{
    const char* env = std::getenv("CONSOLE_SYSROOT");
    std::string dir = env ? env : "";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}
}  // namespace

std::string sysrootDir()
{
    RootState& state = rootState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.loaded) {
        state.dir = loadRoot();
        state.loaded = true;
    }
    return state.dir;
}

bool sysrootActive()
{
    return !sysrootDir().empty();
}

std::string sysrootPath(const std::string& fixedPath)
{
    const std::string root = sysrootDir();
    if (root.empty() || fixedPath.empty() || fixedPath[0] != '/')
        return fixedPath;
    if (root == "/")
        return fixedPath;
    return root + fixedPath;
}

void sysrootReload()
{
    {
        RootState& state = rootState();
        std::lock_guard<std::mutex> guard(state.lock);
        state.dir = loadRoot();
        state.loaded = true;
    }
    // Outside the root's lock: a hook waits for writers that map paths.
    ChangeHooks& table = changeHooks();
    std::vector<std::shared_ptr<ChangeHook>> due;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        for (const auto& entry : table.hooks)
            due.push_back(entry.second);
    }
    const std::thread::id self = std::this_thread::get_id();
    for (const std::shared_ptr<ChangeHook>& hook : due) {
        {
            std::lock_guard<std::mutex> guard(table.lock);
            if (hook->removed)
                continue;
            hook->runners.push_back(self);
        }
        hook->run();
        {
            std::lock_guard<std::mutex> guard(table.lock);
            hook->runners.erase(std::find(hook->runners.begin(), hook->runners.end(), self));
        }
        table.runEnded.notify_all();
    }
}

int sysrootAddChangeHook(std::function<void()> hook)
{
    auto entry = std::make_shared<ChangeHook>();
    entry->run = std::move(hook);
    ChangeHooks& table = changeHooks();
    std::lock_guard<std::mutex> guard(table.lock);
    const int handle = ++table.nextHandle;
    table.hooks.emplace(handle, std::move(entry));
    return handle;
}

void sysrootRemoveChangeHook(int handle)
{
    ChangeHooks& table = changeHooks();
    // Destroyed once the lock is released: destroying what the hook captured may
    // remove hooks too.
    std::shared_ptr<ChangeHook> hook;
    std::unique_lock<std::mutex> guard(table.lock);
    const auto entry = table.hooks.find(handle);
    if (entry == table.hooks.end())
        return;
    hook = entry->second;
    table.hooks.erase(entry);
    hook->removed = true;
    const std::thread::id self = std::this_thread::get_id();
    table.runEnded.wait(guard, [&] {
        return std::all_of(hook->runners.begin(), hook->runners.end(),
                           [&](std::thread::id runner) { return runner == self; });
    });
}

bool sysrootIsBelow(const std::string& path, const std::string& dir)
{
    if (dir.empty() || path.compare(0, dir.size(), dir) != 0)
        return false;
    return path.size() == dir.size() || path[dir.size()] == '/' || dir == "/";
}
