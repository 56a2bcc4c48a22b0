#include "stop_request.h"

#include <SDL.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

const int kSignals[] = {SIGINT, SIGTERM};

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
    if (syscall(SYS_gettid) != s_mainThread)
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
    for (int signal : kSignals) {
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
