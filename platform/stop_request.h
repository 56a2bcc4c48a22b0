// The signals that stop a run: SIGINT (Ctrl-C), SIGTERM, SIGHUP (the terminal
// closed) and SIGQUIT (Ctrl-\). One handler for the whole run, installed
// before anything else, only records the signal. The program asks for it
// where it can act: between start-up steps, and in the message loop during
// play.
//
// The handler has no SA_RESTART, so a blocking open or read (a FIFO with no
// writer) returns EINTR instead of waiting on. SDL then installs no handler of
// its own: it only replaces the default disposition.
#pragma once

#include <signal.h>

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Takes the stop signals, except one the program was started with ignored
// (nohup, a background job): that one stays ignored.
void PlatformWatchStopSignals();

// Whether a stop signal has come; the first one that came, or 0.
bool PlatformStopRequested();
int PlatformStopSignal();

// Waits until fd has something to read (or its writer has gone) and returns
// true. Returns false once a stop signal has come: one that comes at any
// moment of the call, before the wait begins too, ends it. False as well,
// without a stop, when the wait itself fails.
bool PlatformWaitReadable(int fd);

// Ends the process by the signal that came, under its default disposition, so
// the parent sees that signal end it (SIGQUIT leaves its core where the
// limits allow one).
[[noreturn]] void PlatformEndByStopSignal();
