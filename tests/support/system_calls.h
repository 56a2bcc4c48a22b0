// What a process or thread is doing, read from /proc, so a test can wait for
// the moment it means (a thread in its blocking call, a child started)
// rather than sleep and hope.
#pragma once

#include <sys/types.h>

// The system call the thread waits in (SYS_write, SYS_ppoll, ...), or -1
// when it runs or cannot be read. tid 0 is the process's main thread.
long SystemCallOf(pid_t pid, pid_t tid = 0);

// Waits until the thread waits in call; false after timeoutSeconds.
bool WaitForSystemCall(pid_t pid, pid_t tid, long call, double timeoutSeconds);

// The calling thread's id.
pid_t ThisThread();

// Waits until this process has a child process; its pid, or -1 after
// timeoutSeconds.
pid_t WaitForChildProcess(double timeoutSeconds);
