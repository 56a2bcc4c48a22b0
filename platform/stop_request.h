// SIGINT and SIGTERM for the whole run: one handler, installed before
// anything else, that only records the signal. The program asks for it where
// it can act: between start-up steps, and in the message loop during play.
//
// The handler has no SA_RESTART, so a blocking open or read (a FIFO with no
// writer) returns EINTR instead of waiting on. SDL then installs no handler of
// its own: it only replaces the default disposition.
#pragma once

// Takes SIGINT and SIGTERM, except one the program was started with ignored
// (nohup, a background job): that one stays ignored.
void PlatformWatchStopSignals();

// Whether SIGINT or SIGTERM has come; the first one that came, or 0.
bool PlatformStopRequested();
int PlatformStopSignal();

// Ends the process by the signal that came, under its default disposition, so
// the parent sees that signal end it.
[[noreturn]] void PlatformEndByStopSignal();
