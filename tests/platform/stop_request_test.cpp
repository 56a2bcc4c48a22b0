// The run's one handler for SIGINT and SIGTERM. It is installed for the whole
// process, so each case runs in a process of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "stop_request.h"

namespace {

void (*Disposition(int signal))(int)
{
    struct sigaction action;
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

class StopRequest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Started with SIGTERM ignored (nohup, a background job): it stays ignored,
// while SIGINT is taken.
TEST_F(StopRequest, LeavesASignalTheProgramWasStartedToIgnore)
{
    EXPECT_EXIT(
        {
            signal(SIGTERM, SIG_IGN);
            PlatformWatchStopSignals();
            raise(SIGTERM);
            const bool ignored = Disposition(SIGTERM) == SIG_IGN && !PlatformStopRequested();
            raise(SIGINT);
            const bool taken = PlatformStopSignal() == SIGINT;
            std::exit(ignored && taken ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A blocking open (a FIFO with no writer) gives up with EINTR when the signal
// comes, and the process then ends by that signal. Whichever thread the
// signal reaches: one sent to the process from a thread that blocks it goes
// to the waiting thread; one that another thread takes (as a thread SDL has
// just started does, before it blocks the signals) is passed on to it.
class StopRequestInterrupts : public StopRequest, public ::testing::WithParamInterface<bool> {
};

TEST_P(StopRequestInterrupts, ABlockingOpenAndEndsByTheSignal)
{
    const bool takenByOtherThread = GetParam();
    const std::string fifo = ::testing::TempDir() + "stop_request_fifo." + std::to_string(getpid());
    unlink(fifo.c_str());
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_EXIT(
        {
            alarm(10);  // the open must not wait for a writer
            PlatformWatchStopSignals();
            std::thread([takenByOtherThread] {
                if (!takenByOtherThread) {
                    sigset_t both;
                    sigemptyset(&both);
                    sigaddset(&both, SIGTERM);
                    sigaddset(&both, SIGINT);
                    pthread_sigmask(SIG_BLOCK, &both, nullptr);
                }
                usleep(300000);
                if (takenByOtherThread)
                    pthread_kill(pthread_self(), SIGTERM);
                else
                    kill(getpid(), SIGTERM);
                usleep(10000000);
            }).detach();
            const int fd = open(fifo.c_str(), O_RDONLY);
            if (fd < 0 && errno == EINTR && PlatformStopSignal() == SIGTERM)
                fprintf(stderr, "open cut short\n");
            PlatformEndByStopSignal();
        },
        ::testing::KilledBySignal(SIGTERM), "open cut short");
    unlink(fifo.c_str());
}

INSTANTIATE_TEST_SUITE_P(Senders, StopRequestInterrupts, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TakenByAnotherThread" : "SentToTheProcess";
                         });

}  // namespace
