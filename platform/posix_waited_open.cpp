#include "waited_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "stop_request.h"

FILE* PlatformOpenForReading(const char* path)
{
    // A blocking open of a FIFO cannot be told to give up when a signal came
    // just before it. Opened without blocking, the wait moves to a poll that
    // lets the stop signals in only while it waits.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return NULL;
    struct stat info;
    const bool ready = fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || PlatformWaitReadable(fd));
    const int flags = ready ? fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return NULL;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}
