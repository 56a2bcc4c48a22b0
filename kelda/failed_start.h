// The end of a start-up that cannot go on from inside a start-up step, where
// returning to WinMain is not possible: the step has said why already.
#pragma once

// Ends the process with kRunFailed.
[[noreturn]] void EndFailedStart();
