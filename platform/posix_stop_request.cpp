#include "stop_request.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGINT, SIGTERM};

volatile sig_atomic_t s_signal = 0;

void OnStopSignal(int signal)
{
    if (!s_signal)
        s_signal = signal;
}

}  // namespace

void PlatformWatchStopSignals()
{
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
