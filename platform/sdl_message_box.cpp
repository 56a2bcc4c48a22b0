#include "box_signals.h"
#include "standard_output.h"
#include "stop_request.h"
#include "unattended.h"
#include "win_handles.h"

namespace {

// Once a signal has closed a box, the player is on its way out: a later box
// is not waited for either.
bool s_endingBySignal = false;

int Report(const char* caption, const char* text, int result)
{
    PlatformPrintError("%s: %s\n", caption, text);
    return result;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "Error";
    // Where no one can answer, the question is only reported; so is one after
    // a stop signal, which ends the player.
    if (s_endingBySignal || PlatformStopRequested() || PlatformIsUnattended())
        return Report(caption, text, IDOK);
    SDL_Window* parent = PlatformIsWindow(owner) ? owner->sdlWindow : nullptr;
    int caught = 0;
    bool stopped = false;
    const int shown = ShowBoxClosedBySignals(
        [&] {
            // Asked again under the box's own handlers: a signal that came
            // before they took over would not close the box.
            stopped = PlatformStopRequested();
            if (stopped)
                return 0;
            return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, parent);
        },
        &caught);
    if (stopped)
        return Report(caption, text, IDOK);
    if (caught) {
        s_endingBySignal = true;
        return IDOK;
    }
    return shown == 0 ? IDOK : Report(caption, text, 0);
}
