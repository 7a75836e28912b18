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
// Returns a handle for sysrootRemoveChangeHook.
int sysrootAddChangeHook(std::function<void()> hook);
// Returns once the hook is no longer running.
void sysrootRemoveChangeHook(int handle);

// True when path is dir itself or lies below it (both without a trailing '/').
bool sysrootIsBelow(const std::string& path, const std::string& dir);
