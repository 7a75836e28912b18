#pragma once
// CPU time a process, or one of its threads, has used so far, from /proc.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

// User and system time in seconds from a /proc/.../stat file; -1 when unreadable.
inline double statCpuSeconds(const std::string& statPath)
{
    std::ifstream in(statPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces: the fields start after its close.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)  // state .. cmajflt
        fields >> skip;
    unsigned long user = 0, system = 0;
    fields >> user >> system;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// Time on a CPU in seconds from a /proc/.../schedstat file (nanoseconds); -1 when unreadable.
inline double schedstatCpuSeconds(const std::string& schedstatPath)
{
    std::ifstream in(schedstatPath);
    unsigned long long nanoseconds = 0;
    if (!(in >> nanoseconds))
        return -1.0;
    return double(nanoseconds) / 1e9;
}

// The whole process, or one thread of it (the main thread's id is the process
// id). stat counts clock ticks (10 ms), coarse beside a start-up of some
// 100 ms; schedstat counts nanoseconds, but a process's sum holds only the
// threads still alive: the larger of the two.
inline double cpuSeconds(pid_t pid, pid_t thread = 0)
{
    const std::string dir = "/proc/" + std::to_string(pid);
    if (thread != 0) {
        const std::string task = dir + "/task/" + std::to_string(thread);
        return std::max(statCpuSeconds(task + "/stat"), schedstatCpuSeconds(task + "/schedstat"));
    }
    double threads = 0.0;
    if (DIR* tasks = opendir((dir + "/task").c_str())) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                threads += std::max(0.0, schedstatCpuSeconds(dir + "/task/" + entry->d_name + "/schedstat"));
        closedir(tasks);
    }
    return std::max(statCpuSeconds(dir + "/stat"), threads);
}
