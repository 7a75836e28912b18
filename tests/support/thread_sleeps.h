#pragma once
// Where a thread of this process is and how often it has gone to sleep, for
// tests that need a thread to have gone round its loop since some moment:
// they wait for that instead of waiting a fixed time. Header only.
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>

// The /proc directory of the thread of this process with the name, "" when
// none has it.
inline std::string threadTaskDir(const std::string& name)
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return "";
    std::string found;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::string comm;
        std::getline(std::ifstream(task + "/comm"), comm);
        if (comm == name) {
            found = task;
            break;
        }
    }
    closedir(tasks);
    return found;
}

// Times the thread has gone to sleep: its voluntary context switches, which
// count every wait (a sleep, a poll, a blocking read, a lock another thread
// holds). -1 when no thread has the name.
inline long threadSleeps(const std::string& name)
{
    const std::string task = threadTaskDir(name);
    if (task.empty())
        return -1;
    std::ifstream status(task + "/status");
    const std::string field = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size(), field) == 0)
            return std::stol(line.substr(field.size()));
    return -1;
}

// The number of the system call the thread is blocked in; -1 when it runs or
// no thread has the name.
inline long threadSyscall(const std::string& name)
{
    const std::string task = threadTaskDir(name);
    if (task.empty())
        return -1;
    std::string text;
    std::getline(std::ifstream(task + "/syscall"), text);
    if (text.empty() || text == "running")
        return -1;
    return std::strtol(text.c_str(), nullptr, 10);
}
