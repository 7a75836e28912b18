#pragma once
// The system root: CONSOLE_SYSROOT names a directory that stands in for "/".
// Every fixed absolute path the program opens (storage base, USB roots, device
// nodes, sysfs trees, fixed files under /etc and /tmp) is mapped through
// sysrootPath where its constant is defined. Paths handed over at run time by a
// user or a file are never mapped.
#include <functional>
#include <string>

// True when CONSOLE_SYSROOT is set and non-empty.
bool sysrootActive();

// The root directory without a trailing '/', empty when not active.
std::string sysrootDir();

// Maps a fixed absolute path to the real one: unchanged without a system root,
// else the root followed by the path. Relative paths are returned unchanged.
std::string sysrootPath(const std::string& fixedPath);

// Re-reads CONSOLE_SYSROOT; tests call it after changing the variable. Returns
// once every change hook has run: from then on nothing in the process writes
// below a root that is no longer in force, and that root may be removed.
void sysrootReload();

// A function run by every reload, in the reloading thread, after the new root
// is in force. A module that keeps writing below the root from a thread of its
// own waits there for a write under way that may still use the old one.
// No lock of this module is held while a hook runs: a hook may take locks whose
// holders add or remove other hooks, and may add or remove hooks itself (itself
// included). A hook added during a reload is first run by the next one.
// Returns a handle for sysrootRemoveChangeHook.
int sysrootAddChangeHook(std::function<void()> hook);
// Once it returns, no reload starts the hook again and a run of it under way in
// another thread has ended, so that what the hook uses may be destroyed. A run
// in the calling thread (a hook removing itself) is not waited for. It must
// therefore not be called while holding a lock the hook takes, nor where the
// hook's run in another thread waits for the caller (two hooks removing each
// other): that would wait for ever.
void sysrootRemoveChangeHook(int handle);

// True when path is dir itself or lies below it (both without a trailing '/').
bool sysrootIsBelow(const std::string& path, const std::string& dir);
