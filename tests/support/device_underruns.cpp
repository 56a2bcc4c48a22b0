#include "device_underruns.h"

#include <cstddef>

long RemoveUnderruns(std::vector<int16_t>* stereo, long keep)
{
    const std::vector<int16_t>& in = *stereo;
    const long frames = long(in.size() / 2);
    auto silent = [&](long i) { return in[size_t(2 * i)] == 0 && in[size_t(2 * i + 1)] == 0; };
    auto copy = [&](std::vector<int16_t>& out, long a, long b) {
        out.insert(out.end(), in.begin() + 2 * a, in.begin() + 2 * b);
    };
    // Silence before the first sound is the device's, not a gap.
    long i = 0;
    while (i < frames && silent(i))
        ++i;
    std::vector<int16_t> out;
    out.reserve(in.size());
    copy(out, 0, i);
    long removed = 0;
    while (i < frames) {
        const long sound = i;
        while (i < frames && !silent(i))
            ++i;
        copy(out, sound, i);
        const long gap = i;
        while (i < frames && silent(i))
            ++i;
        // The music's own silence may lie on either side of a starved
        // stretch, so the run goes up to the last buffer end within it.
        const long end = i - i % kDeviceBufferFrames;
        if (i < frames && end > gap && !(keep >= gap && keep < i)) {
            removed += end - gap;
            copy(out, end, i);
        } else {
            copy(out, gap, i);
        }
    }
    stereo->swap(out);
    return removed;
}
