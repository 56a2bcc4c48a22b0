/*
 * Reads a thread's current system call and a process's children from /proc, and polls them once a
 * millisecond against a monotonic clock until they show what the test waits for or a deadline
 * passes.
 */
#include "system_calls.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "file_contents.h"

namespace {

// Monotonic seconds, so a change of the wall clock cannot stretch or cut a deadline.
double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace

long SystemCallOf(pid_t pid, pid_t tid)
{
    const std::string process = "/proc/" + std::to_string(pid);
    const std::string call = FileContents(
        tid ? process + "/task/" + std::to_string(tid) + "/syscall" : process + "/syscall");
    // The syscall file starts with a number only while the thread is blocked in a call.
    if (call.empty() || call[0] < '0' || call[0] > '9')
        return -1;  // "running", or gone
    return atol(call.c_str());
}

bool WaitForSystemCall(pid_t pid, pid_t tid, long call, double timeoutSeconds)
{
    const double deadline = Now() + timeoutSeconds;
    // Checked before the deadline, so a thread already in the call passes even with a zero
    // timeout.
    while (SystemCallOf(pid, tid) != call) {
        if (Now() > deadline)
            return false;
        usleep(1000);
    }
    return true;
}

pid_t ThisThread()
{
    return pid_t(syscall(SYS_gettid));
}

pid_t WaitForChildProcess(double timeoutSeconds)
{
    const double deadline = Now() + timeoutSeconds;
    const std::string tasks = "/proc/" + std::to_string(getpid()) + "/task";
    for (;;) {
        // Each thread lists the children it started.
        if (DIR* dir = opendir(tasks.c_str())) {
            pid_t child = -1;
            while (dirent* entry = readdir(dir)) {
                if (entry->d_name[0] == '.')
                    continue;
                const std::string children = FileContents(tasks + "/" + entry->d_name + "/children");
                if (!children.empty()) {
                    // atol reads only the first pid of the space-separated list.
                    child = pid_t(atol(children.c_str()));
                    break;
                }
            }
            closedir(dir);
            if (child > 0)
                return child;
        }
        if (Now() > deadline)
            return -1;
        usleep(1000);
    }
}
