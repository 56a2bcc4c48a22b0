// Silence that a starved stream leaves in what an audio device was given.
//
// When the decoding thread has not kept the stream's buffer filled, the
// device callback fills the rest of its buffer, and perhaps whole buffers
// after it, with silence. That is scheduling, not what the file holds, and
// it has a mark: such a gap ends where a device buffer ends.
#pragma once

#include <cstdint>
#include <vector>

// The frames of one callback the sound layer asks SDL for; the disk driver
// writes each buffer to its file as it was given, from the first callback on.
constexpr long kDeviceBufferFrames = 1024;

// Removes from interleaved stereo, in every run of silent frames that has
// sound before and after it, the frames up to the last device buffer's end
// within it; the music's own silence beside a starved stretch cannot be told
// from it and goes too, which costs at most that silence. The run
// that holds frame keep stays whole (a pause, whose silence has the same
// mark). Returns how many frames went.
long RemoveUnderruns(std::vector<int16_t>* stereo, long keep = -1);
