#include "standard_descriptors.h"
#include "stop_request.h"
#include "win_main.h"

// The process entry: the host's WinMain, called as Windows calls it.
int main()
{
    // First, so that no signal of the run finds the default disposition or
    // SDL's handler.
    PlatformWatchStopSignals();
    PlatformOpenStandardDescriptors();
    return WinMain(nullptr, nullptr, const_cast<LPSTR>(""), 1);
}
