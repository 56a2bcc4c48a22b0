// Opening a file that may make its reader wait, such as a FIFO that waits for
// its writer, without losing a stop signal.
#pragma once

#include <cstdio>

// fopen(path, "rb"), except that any stop signal (stop_request.h) ends a wait
// for the file, one that came just before the wait too: NULL then, as for a
// file that does not open. A regular file never waits.
FILE* PlatformOpenForReading(const char* path);
