// Writes to standard output and error. A full pipe or a stopped terminal
// (Ctrl-S) holds a write until it takes it, as for any program; once a stop
// signal has come nothing holds one. A write that cannot go at all (its
// reader gone, a file past its size limit) fails without ending the process.
// Each case runs in a process of its own with its standard output on the
// sink, and an alarm ends a case left waiting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

#include "standard_output.h"
#include "stop_request.h"
#include "system_calls.h"

namespace {

enum class Sink { kPipe, kTerminal };

const std::string kLine = "one line of the log\n";

// Standard output on a pipe whose other end the case reads, or on a terminal
// whose master it holds.
class StandardOutputOn {
public:
    explicit StandardOutputOn(Sink sink) : sink_(sink)
    {
        fflush(stdout);  // nothing of the test's own waits to go there at exit
        int out = -1;
        if (sink == Sink::kPipe) {
            int ends[2];
            if (pipe(ends) != 0)
                std::exit(20);
            fcntl(ends[0], F_SETPIPE_SZ, 4096);  // a page: soon full
            reader_ = ends[0];
            out = ends[1];
        } else {
            reader_ = posix_openpt(O_RDWR | O_NOCTTY);
            if (reader_ < 0 || grantpt(reader_) != 0 || unlockpt(reader_) != 0)
                std::exit(21);
            out = open(ptsname(reader_), O_RDWR | O_NOCTTY);
            termios raw;  // bytes as written, no "\r\n" for "\n"
            tcgetattr(out, &raw);
            cfmakeraw(&raw);
            tcsetattr(out, TCSANOW, &raw);
        }
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0)
            std::exit(22);
        close(out);
    }

    // Fills the pipe, or stops the terminal as Ctrl-S does.
    void Hold()
    {
        if (sink_ == Sink::kTerminal) {
            tcflow(STDOUT_FILENO, TCOOFF);
            return;
        }
        filler_ = 4096;
        const std::string page(filler_, 'f');
        if (write(STDOUT_FILENO, page.data(), page.size()) != ssize_t(page.size()))
            std::exit(23);
    }

    // Lets the sink take writes again (Ctrl-Q, the reader reading on) and
    // reads size bytes past the filling.
    std::string Release(size_t size)
    {
        if (sink_ == Sink::kTerminal)
            tcflow(STDOUT_FILENO, TCOON);
        std::string taken;
        while (taken.size() < filler_ + size) {
            char buffer[4096];
            const ssize_t n = read(reader_, buffer, std::min(sizeof buffer, filler_ + size - taken.size()));
            if (n <= 0)
                break;
            taken.append(buffer, size_t(n));
        }
        return taken.size() < filler_ ? std::string() : taken.substr(filler_);
    }

private:
    Sink sink_;
    int reader_ = -1;
    size_t filler_ = 0;
};

std::string Name(Sink sink)
{
    return sink == Sink::kPipe ? "Pipe" : "Terminal";
}

bool Blocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && !(flags & O_NONBLOCK);
}

// As a program starts: SIGPIPE and SIGXFSZ end it.
void TakeDefaults()
{
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
}

bool LimitFileSize(rlim_t bytes)
{
    const rlimit limit = {bytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

class InOwnProcess : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

class HeldOutput : public InOwnProcess, public ::testing::WithParamInterface<Sink> {
};

// Before any stop signal the sink's pace is kept: the write waits in the
// sink, and all of it arrives once the sink takes writes again.
TEST_P(HeldOutput, WaitsUntilTakenBeforeAStop)
{
    const Sink sink = GetParam();
    EXPECT_EXIT(
        {
            alarm(10);
            PlatformWatchStopSignals();
            StandardOutputOn out(sink);
            out.Hold();
            std::atomic<pid_t> writerThread{0};
            size_t written = 0;
            std::thread writer([&] {
                writerThread = ThisThread();
                written = PlatformWriteStandard(STDOUT_FILENO, kLine.data(), kLine.size());
            });
            while (!writerThread)
                std::this_thread::yield();
            const bool held = WaitForSystemCall(getpid(), writerThread, SYS_write, 10.0);
            const std::string taken = out.Release(kLine.size());
            writer.join();
            std::exit(held && written == kLine.size() && taken == kLine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Sinks, HeldOutput, ::testing::Values(Sink::kPipe, Sink::kTerminal),
                         [](const ::testing::TestParamInfo<Sink>& info) { return Name(info.param); });

// After a stop signal a held sink holds nothing: the write it holds when
// the signal comes returns, and so does the next one, with what did not go
// dropped. A sink that takes writes still gets them all. Standard output
// itself, shared with the shell, stays blocking.
class OutputAfterAStop : public InOwnProcess,
                         public ::testing::WithParamInterface<std::tuple<Sink, bool>> {
};

TEST_P(OutputAfterAStop, IsNeverHeld)
{
    const Sink sink = std::get<0>(GetParam());
    const bool held = std::get<1>(GetParam());
    EXPECT_EXIT(
        {
            alarm(10);
            PlatformWatchStopSignals();
            StandardOutputOn out(sink);
            const pid_t main = ThisThread();
            if (held) {
                out.Hold();
                std::thread([main] {
                    if (WaitForSystemCall(getpid(), main, SYS_write, 10.0))
                        kill(getpid(), SIGTERM);
                }).detach();
            } else {
                raise(SIGTERM);
            }
            const size_t first = PlatformWriteStandard(STDOUT_FILENO, kLine.data(), kLine.size());
            const size_t second = PlatformWriteStandard(STDOUT_FILENO, kLine.data(), kLine.size());
            const bool stopped = PlatformStopSignal() == SIGTERM && Blocking(STDOUT_FILENO);
            if (held)
                std::exit(stopped && first == 0 && second == 0 ? 0 : 1);
            const std::string taken = out.Release(2 * kLine.size());
            std::exit(stopped && first == kLine.size() && second == kLine.size() &&
                              taken == kLine + kLine
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sinks, OutputAfterAStop,
    ::testing::Combine(::testing::Values(Sink::kPipe, Sink::kTerminal), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Sink, bool>>& info) {
        return Name(std::get<0>(info.param)) + (std::get<1>(info.param) ? "Held" : "Taking");
    });

// Writes that cannot go fail and the process lives on: a pipe whose reader
// has gone (SIGPIPE) and a file past the file-size limit (SIGXFSZ), which is
// cut at the limit as on a full disk.
enum class Failing { kReaderGone, kPastSizeLimit };

class FailingOutput : public InOwnProcess, public ::testing::WithParamInterface<Failing> {
};

TEST_P(FailingOutput, FailsQuietly)
{
    const Failing failing = GetParam();
    const std::string file = ::testing::TempDir() + "standard_output." + std::to_string(getpid());
    EXPECT_EXIT(
        {
            TakeDefaults();
            PlatformQuietWriteFailures();
            size_t expected = 0;
            if (failing == Failing::kReaderGone) {
                int ends[2];
                if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0)
                    std::exit(2);
                close(ends[0]);
            } else {
                const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || !LimitFileSize(10))
                    std::exit(2);
                expected = 10;
            }
            const size_t first = PlatformWriteStandard(STDOUT_FILENO, kLine.data(), kLine.size());
            const size_t second = PlatformWriteStandard(STDOUT_FILENO, kLine.data(), kLine.size());
            std::exit(first == expected && second == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    unlink(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingOutput,
                         ::testing::Values(Failing::kReaderGone, Failing::kPastSizeLimit),
                         [](const ::testing::TestParamInfo<Failing>& info) {
                             return info.param == Failing::kReaderGone ? "ReaderGone" : "PastSizeLimit";
                         });

// The programs the player starts (a box) take the signals' defaults: a
// pipe whose reader goes away ends them as it ends any program.
TEST_F(InOwnProcess, ProgramsStartedAfterwardsIgnoreNoWriteFailure)
{
    EXPECT_EXIT(
        {
            TakeDefaults();
            PlatformQuietWriteFailures();
            int ends[2];
            if (pipe(ends) != 0)
                std::exit(2);
            const pid_t child = fork();
            if (child == 0) {
                dup2(ends[1], STDOUT_FILENO);
                execl("/bin/grep", "grep", "^SigIgn:", "/proc/self/status", static_cast<char*>(nullptr));
                _exit(127);
            }
            close(ends[1]);
            std::string status;
            char buffer[256];
            for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
                status.append(buffer, size_t(n));
            waitpid(child, nullptr, 0);
            const unsigned long long ignored = std::strtoull(status.c_str() + 7, nullptr, 16);
            const unsigned long long quiet = (1ull << (SIGPIPE - 1)) | (1ull << (SIGXFSZ - 1));
            std::exit(status.rfind("SigIgn:", 0) == 0 && !(ignored & quiet) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
