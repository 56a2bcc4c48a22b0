#include "standard_descriptors.h"
#include "stop_request.h"
#include "win_main.h"

#include <signal.h>

// The process entry: the host's WinMain, called as Windows calls it.
int main()
{
    // First, so that no signal of the run finds the default disposition or
    // SDL's handler.
    PlatformWatchStopSignals();
    PlatformOpenStandardDescriptors();
    const int status = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), 1);
    // Ctrl-\ asks to quit with a core: the run has ended as on any stop
    // (display mode back), and now ends by SIGQUIT as its sender expects.
    if (PlatformStopSignal() == SIGQUIT)
        PlatformEndByStopSignal();
    return status;
}
