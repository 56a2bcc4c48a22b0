// The ends of a start-up that does not reach the main loop. Each puts back
// what start-up switched, so no end leaves the desktop at 640x480 without a
// cursor.
#pragma once

// Start-up hides the cursor and switches the display from here on.
void NoteDisplaySwitched();

// The main loop is about to begin: from here on the stop signals close the
// window as during play, and StopStartUpIfAsked does nothing.
void NoteStartUpDone();

// When a stop signal has come during start-up: logs that start-up
// stopped, puts back the display mode and the cursor and ends the process by
// that signal, so the parent sees a signal end a run that never played.
// Otherwise returns at once; cheap enough for every pass of a long loop.
void StopStartUpIfAsked();

// A start-up that cannot go on: stops as above when a signal has come (it
// may have cut the failed step short), else puts back the display mode and
// the cursor. Returns the status of a run that could not start.
int FailStartUp();

// FailStartUp from inside a start-up step, where returning to WinMain is not
// possible: the step has said why already. Ends the process with that status.
[[noreturn]] void EndFailedStart();
