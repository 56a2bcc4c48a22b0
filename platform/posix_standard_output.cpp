#include "standard_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "stop_request.h"

namespace {

// How long a write after a stop signal may wait for the terminal or the
// pipe to take it; after one such wait has run out, no write waits.
constexpr long kMomentMs = 100;
bool s_waitedOnce = false;

void Ignore(int) {}

long NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Where a write after a stop goes without blocking. The standard
// descriptors share their open file with the shell, so they are never made
// non-blocking themselves: a terminal or a pipe is opened afresh, non-blocking,
// through /proc; a socket is sent to without waiting; a file or a disk never
// holds a write back.
struct Unblocked {
    bool known = false;
    int fd = -1;  // -1: nowhere, everything is dropped
    bool socket = false;
};

Unblocked s_unblocked[3];

const Unblocked& UnblockedFor(int fd)
{
    Unblocked& u = s_unblocked[fd];
    if (u.known)
        return u;
    u.known = true;
    struct stat info;
    if (fstat(fd, &info) != 0)
        return u;
    if (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode)) {
        u.fd = fd;
    } else if (S_ISSOCK(info.st_mode)) {
        u.fd = fd;
        u.socket = true;
    } else {
        // A terminal that has hung up, or a pipe with no reader left, does
        // not open: then there is no one to write to.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        u.fd = open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    return u;
}

size_t WriteWithoutHolding(int fd, const char* data, size_t size)
{
    const Unblocked& u = fd >= 0 && fd <= 2 ? UnblockedFor(fd) : Unblocked();
    const long deadline = NowMs() + (s_waitedOnce ? 0 : kMomentMs);
    size_t done = 0;
    while (u.fd >= 0 && done < size) {
        const ssize_t n = u.socket ? send(u.fd, data + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL)
                                   : write(u.fd, data + done, size - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const long left = deadline - NowMs();
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0)
            break;
        pollfd writable = {u.fd, POLLOUT, 0};
        poll(&writable, 1, int(left));
    }
    if (done < size)
        s_waitedOnce = true;
    return done;
}

}  // namespace

void PlatformQuietWriteFailures()
{
    // A handler rather than SIG_IGN: an ignored signal would stay ignored in
    // the programs a box starts.
    struct sigaction quiet = {};
    quiet.sa_handler = Ignore;
    sigemptyset(&quiet.sa_mask);
    quiet.sa_flags = SA_RESTART;
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        struct sigaction current;
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signal, &quiet, nullptr);
    }
}

size_t PlatformWriteStandard(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        if (PlatformStopRequested())
            return done + WriteWithoutHolding(fd, bytes + done, size - done);
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;  // a stop signal cuts a held write short
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

void PlatformPrintError(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0)
        PlatformWriteStandard(STDERR_FILENO, text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
}
