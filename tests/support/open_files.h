#pragma once
// The files this process holds open, read from /proc/self/fd.
#include "toolsmisc.h"

#include <string>
#include <sys/types.h>
#include <unistd.h>

// The descriptors of this process open on the file (also once it is deleted).
inline int descriptorsOn(const std::string& path)
{
    int count = 0;
    for (const std::string& fd : globPaths("/proc/self/fd/*", false)) {
        char target[4096];
        const ssize_t length = readlink(fd.c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const std::string name(target, static_cast<size_t>(length));
        count += name == path || name == path + " (deleted)" ? 1 : 0;
    }
    return count;
}
