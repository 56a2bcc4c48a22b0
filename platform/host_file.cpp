#include "host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "stop_request.h"

namespace {

// The descriptor closed on every way out, bad_alloc included.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads exactly size bytes; false at an error or an end before them.
bool ReadFully(int fd, uint8_t* into, size_t size)
{
    while (size > 0) {
        const ssize_t got = read(fd, into, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Opens path for reading without waiting for it: without O_NONBLOCK opening
// a FIFO would wait for a writer; without O_NOCTTY a terminal of that name
// would become the controlling terminal of a process that has none. -1 when
// it does not open or cannot be told apart.
int OpenWithoutWaiting(const std::string& path, struct stat* info)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && fstat(fd, info) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The flag was only for the open: the caller gets an ordinary blocking
// descriptor, or -1 (fd closed) when it cannot have one.
int Blocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A stream on fd, or NULL with fd closed.
FILE* StreamOf(int fd)
{
    FILE* file = fd >= 0 ? fdopen(fd, "rb") : NULL;
    if (!file && fd >= 0)
        close(fd);
    return file;
}

}  // namespace

int OpenRegularFileDescriptor(const std::string& path, uint64_t* size)
{
    struct stat info;
    const int fd = OpenWithoutWaiting(path, &info);
    if (fd < 0)
        return -1;
    if (!S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return -1;
    }
    *size = static_cast<uint64_t>(info.st_size);
    return Blocking(fd);
}

bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& contents,
                   const std::vector<uint8_t>& start)
{
    uint64_t fileSize = 0;
    const Descriptor file(OpenRegularFileDescriptor(path, &fileSize));
    if (file.Get() < 0 || fileSize > maxSize || fileSize < start.size())
        return false;
    const size_t size = static_cast<size_t>(fileSize);
    // The first bytes alone first, so that a file of another kind is never
    // read whole.
    std::vector<uint8_t> head(start.size());
    if (!ReadFully(file.Get(), head.data(), head.size()) || head != start)
        return false;
    contents.resize(size);
    std::copy(head.begin(), head.end(), contents.begin());
    return ReadFully(file.Get(), contents.data() + start.size(), size - start.size());
}

bool ReadFileStart(const std::string& path, size_t count, std::vector<uint8_t>& start, uint64_t* size)
{
    const Descriptor file(OpenRegularFileDescriptor(path, size));
    if (file.Get() < 0)
        return false;
    start.resize(static_cast<size_t>(std::min<uint64_t>(count, *size)));
    return ReadFully(file.Get(), start.data(), start.size());
}

FILE* OpenRegularFile(const std::string& path)
{
    uint64_t size = 0;
    return StreamOf(OpenRegularFileDescriptor(path, &size));
}

FILE* OpenFileWaitingUnlessStopped(const std::string& path)
{
    // A blocking open of a FIFO cannot be told to give up when a signal came
    // just before it. Opened without blocking, the wait moves to a poll that
    // lets the stop signals in only while it waits.
    struct stat info;
    const int fd = OpenWithoutWaiting(path, &info);
    if (fd < 0)
        return NULL;
    if (!S_ISREG(info.st_mode) && !PlatformWaitReadable(fd)) {
        close(fd);
        return NULL;
    }
    return StreamOf(Blocking(fd));
}
