#include "host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

}  // namespace

int OpenRegularFileDescriptor(const std::string& path, uint64_t* size)
{
    // Without O_NONBLOCK opening a FIFO would wait for a writer; without
    // O_NOCTTY a terminal of that name would become the controlling terminal
    // of a process that has none, though it is closed again at once.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return -1;
    }
    // A regular file: the caller gets an ordinary blocking descriptor, as
    // the flag was only for the open.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    *size = static_cast<uint64_t>(info.st_size);
    return fd;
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
    const int fd = OpenRegularFileDescriptor(path, &size);
    if (fd < 0)
        return NULL;
    FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}
