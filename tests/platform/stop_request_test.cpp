// The run's one handler for the stop signals (SIGINT, SIGTERM, SIGHUP and
// SIGQUIT). It is installed for the whole process, so each case runs in a
// process of its own, with an alarm that ends a case left waiting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>

#include "stop_request.h"
#include "system_calls.h"

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::string Name(int signal)
{
    return sigabbrev_np(signal);
}

void (*Disposition(int signal))(int)
{
    struct sigaction action;
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Signals the process from a thread that blocks the stop signals, so the
// kernel hands it to another thread, or signals a thread that does not block
// it (as one SDL has just started does) and the handler must pass it on.
void Signal(int signal, bool toAnotherThread)
{
    if (toAnotherThread) {
        pthread_kill(pthread_self(), signal);
        return;
    }
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : kSignals)
        sigaddset(&stops, s);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    kill(getpid(), signal);
}

// Each case in a process of its own.
class InOwnProcess : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// SIGQUIT's core is of no use here.
void LeaveNoCore()
{
    const rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

class StopRequest : public InOwnProcess, public ::testing::WithParamInterface<int> {
};

// Started with a signal ignored (nohup, a background job): it stays ignored,
// while the others are taken.
TEST_P(StopRequest, LeavesASignalTheProgramWasStartedToIgnore)
{
    const int ignoredSignal = GetParam();
    EXPECT_EXIT(
        {
            signal(ignoredSignal, SIG_IGN);
            PlatformWatchStopSignals();
            raise(ignoredSignal);
            bool ok = Disposition(ignoredSignal) == SIG_IGN && !PlatformStopRequested();
            const int other = ignoredSignal == SIGINT ? SIGTERM : SIGINT;
            raise(other);
            ok = ok && PlatformStopSignal() == other;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A process forked from the player (on its way to exec a box) still runs the
// handler: a signal it takes is its own and must not reach the player.
TEST_P(StopRequest, StaysInAForkedProcess)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            alarm(10);
            PlatformWatchStopSignals();
            const pid_t child = fork();
            if (child == 0) {
                raise(signal);
                _exit(PlatformStopSignal() == signal ? 0 : 1);
            }
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            const bool childTookIt = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::exit(childTookIt && !PlatformStopRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopRequest, ::testing::ValuesIn(kSignals),
                         [](const ::testing::TestParamInfo<int>& info) { return Name(info.param); });

// A blocking open (a FIFO with no writer) gives up with EINTR when the signal
// comes, and the process then ends by that signal. Whichever thread the
// signal reaches: the signal is sent once the main thread waits in its open.
class StopRequestInterrupts : public InOwnProcess,
                              public ::testing::WithParamInterface<std::tuple<int, bool>> {
};

TEST_P(StopRequestInterrupts, ABlockingOpenAndEndsByTheSignal)
{
    const int signal = std::get<0>(GetParam());
    const bool toAnotherThread = std::get<1>(GetParam());
    const std::string fifo = ::testing::TempDir() + "stop_request_fifo." + std::to_string(getpid());
    unlink(fifo.c_str());
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_EXIT(
        {
            alarm(10);  // the open must not wait for a writer
            LeaveNoCore();
            PlatformWatchStopSignals();
            const pid_t main = ThisThread();
            std::thread([=] {
                if (WaitForSystemCall(getpid(), main, SYS_openat, 10.0))
                    Signal(signal, toAnotherThread);
            }).detach();
            const int fd = open(fifo.c_str(), O_RDONLY);
            if (fd < 0 && errno == EINTR && PlatformStopSignal() == signal)
                fprintf(stderr, "open cut short\n");
            unlink(fifo.c_str());  // the case's own, run again in this process
            PlatformEndByStopSignal();
        },
        ::testing::KilledBySignal(signal), "open cut short");
    unlink(fifo.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Senders, StopRequestInterrupts, ::testing::Combine(::testing::ValuesIn(kSignals), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
        return Name(std::get<0>(info.param)) +
               (std::get<1>(info.param) ? "TakenByAnotherThread" : "SentToTheProcess");
    });

// The wait for something to read that no stop signal slips past: one that
// came before the wait ends it at once, one that comes during it ends it,
// and without one the wait ends when there is something to read.
enum class Coming { kBefore, kDuring, kNone };

class WaitReadable : public InOwnProcess, public ::testing::WithParamInterface<Coming> {
};

TEST_P(WaitReadable, EndsOnAStopOrOnData)
{
    const Coming coming = GetParam();
    EXPECT_EXIT(
        {
            alarm(10);
            PlatformWatchStopSignals();
            int ends[2];
            if (pipe(ends) != 0)
                std::exit(2);
            const pid_t main = ThisThread();
            if (coming == Coming::kBefore)
                raise(SIGTERM);
            std::thread([=] {
                if (coming == Coming::kBefore || !WaitForSystemCall(getpid(), main, SYS_ppoll, 10.0))
                    return;
                if (coming == Coming::kDuring)
                    Signal(SIGTERM, false);
                else if (write(ends[1], "x", 1) != 1)
                    std::exit(3);
            }).detach();
            const bool ready = PlatformWaitReadable(ends[0]);
            std::exit(ready == (coming == Coming::kNone) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, WaitReadable,
                         ::testing::Values(Coming::kBefore, Coming::kDuring, Coming::kNone),
                         [](const ::testing::TestParamInfo<Coming>& info) {
                             return info.param == Coming::kBefore   ? "StopBeforeTheWait"
                                    : info.param == Coming::kDuring ? "StopDuringTheWait"
                                                                    : "DataWithoutAStop";
                         });

}  // namespace
