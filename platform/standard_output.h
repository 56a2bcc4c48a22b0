// Writes to standard output and standard error, the console's and the
// reports' way to whoever runs the program.
#pragma once

#include <cstddef>

// A write that cannot go reports it instead of ending the process: to a
// reader that has gone (SIGPIPE), or past the file-size limit (SIGXFSZ).
// Processes the program starts get the default dispositions back.
void PlatformQuietWriteFailures();

// Writes size bytes to fd (standard output or error); returns how many went.
// Until a stop signal has come, a write waits as long as the terminal or the
// pipe holds it (Ctrl-S, a reader that has stopped reading). After one,
// nothing may hold the way out: a write waits a moment at most, once, and
// what cannot go then is dropped.
size_t PlatformWriteStandard(int fd, const void* data, size_t size);

// printf to standard error through PlatformWriteStandard.
void PlatformPrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));
