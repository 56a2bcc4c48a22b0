// A message box that the stop signals (stop_request.h) close.
//
// SDL shows a box in a process of its own (its X11 box or zenity) and waits
// for that process, retrying the wait when a signal interrupts it. So a
// handler that only records the signal would leave neither Ctrl-C nor a
// session's SIGTERM any way to end a player whose box waits for a click.
#pragma once

#include <functional>

// Runs show, which shows a box and waits for its answer. A stop signal
// meanwhile ends the box's processes, so show returns; the signal is then
// raised again under the handlers that stood before (the player's records it
// and its start-up stops). Every process forked while the box waits dies
// with the player. Returns show's result; *caught is the signal that closed
// the box, or 0.
int ShowBoxClosedBySignals(const std::function<int()>& show, int* caught);
