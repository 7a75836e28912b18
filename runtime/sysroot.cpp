#include "sysroot.h"

#include <cstdlib>
#include <map>
#include <mutex>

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

// Held while the hooks run, so that a hook is never removed half-way.
struct ChangeHooks {
    std::mutex lock;
    int nextHandle = 0;
    std::map<int, std::function<void()>> hooks;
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
    ChangeHooks& hooks = changeHooks();
    std::lock_guard<std::mutex> guard(hooks.lock);
    for (const auto& hook : hooks.hooks)
        hook.second();
}

int sysrootAddChangeHook(std::function<void()> hook)
{
    ChangeHooks& hooks = changeHooks();
    std::lock_guard<std::mutex> guard(hooks.lock);
    const int handle = ++hooks.nextHandle;
    hooks.hooks.emplace(handle, std::move(hook));
    return handle;
}

void sysrootRemoveChangeHook(int handle)
{
    ChangeHooks& hooks = changeHooks();
    std::lock_guard<std::mutex> guard(hooks.lock);
    hooks.hooks.erase(handle);
}

bool sysrootIsBelow(const std::string& path, const std::string& dir)
{
    if (dir.empty() || path.compare(0, dir.size(), dir) != 0)
        return false;
    return path.size() == dir.size() || path[dir.size()] == '/' || dir == "/";
}
