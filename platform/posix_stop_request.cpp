#include "stop_request.h"

#include <SDL.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

volatile sig_atomic_t s_signal = 0;
pid_t s_process = 0;
long s_mainThread = 0;

void OnStopSignal(int signal)
{
    const int saved = errno;
    if (!s_signal)
        s_signal = signal;
    // A signal sent to the process may be taken by any thread that does not
    // block it, such as one SDL has just started and not yet masked. The main
    // thread is the one whose blocking call it must cut short: pass it on.
    // A process forked from the player runs this handler until it execs; its
    // signal is its own and stays there.
    if (getpid() == s_process && syscall(SYS_gettid) != s_mainThread)
        syscall(SYS_tgkill, s_process, s_mainThread, signal);
    errno = saved;
}

}  // namespace

void PlatformWatchStopSignals()
{
    s_process = getpid();
    s_mainThread = syscall(SYS_gettid);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: blocking calls give up with EINTR
    for (int signal : kStopSignals) {
        struct sigaction current;
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

bool PlatformStopRequested()
{
    return s_signal != 0;
}

int PlatformStopSignal()
{
    return s_signal;
}

bool PlatformWaitReadable(int fd)
{
    // The stop signals are held back between the test of the flag and the
    // wait, and let in by ppoll itself: one that comes in between cuts the
    // wait short instead of being missed by it.
    sigset_t stops, previous, during;
    sigemptyset(&stops);
    for (int signal : kStopSignals)
        sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    during = previous;
    for (int signal : kStopSignals)
        sigdelset(&during, signal);
    bool ready = false;
    while (!s_signal) {
        pollfd wanted = {fd, POLLIN, 0};
        const int n = ppoll(&wanted, 1, nullptr, &during);
        if (n > 0) {
            ready = true;
            break;
        }
        if (n < 0 && errno != EINTR)
            break;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ready && !s_signal;
}

void PlatformEndByStopSignal()
{
    const int signal = s_signal ? s_signal : SIGTERM;
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);  // not reached: the default disposition ends the process
}
