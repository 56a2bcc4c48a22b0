/*
 * Keeps two flags: whether start-up has switched the display, and whether start-up has finished.
 * While start-up runs, StopStartUpIfAsked turns a recorded stop signal into a logged end of the
 * process by that signal. PutBackDisplay restores the display mode and the cursor at most once per
 * switch, on both the stop path and the failure path.
 */
#include "startup_stop.h"

#include <signal.h>

#include <cstdlib>

#include "orvan_core.h"
#include "run_status.h"
#include "stop_request.h"
#include "win_window.h"

namespace {

bool s_displaySwitched = false;
bool s_startUpDone = false;

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGQUIT:
        return "SIGQUIT";
    default:
        return "a signal";
    }
}

void PutBackDisplay()
{
    if (!s_displaySwitched)
        return;
    // Cleared first, so FailStartUp's second call, after StopStartUpIfAsked, does nothing.
    s_displaySwitched = false;
    ChangeDisplaySettingsA(NULL, 0);
    ShowCursor(TRUE);
}

}  // namespace

void NoteDisplaySwitched()
{
    s_displaySwitched = true;
}

void NoteStartUpDone()
{
    s_startUpDone = true;
}

void StopStartUpIfAsked()
{
    if (s_startUpDone || !PlatformStopRequested())
        return;
    Orvan_Core_Print("Start-up stopped by %s; nothing played\n",
                     SignalName(PlatformStopSignal()));
    PutBackDisplay();
    PlatformEndByStopSignal();
}

int FailStartUp()
{
    StopStartUpIfAsked();
    PutBackDisplay();
    return kRunFailed;
}

void EndFailedStart()
{
    exit(FailStartUp());
}
