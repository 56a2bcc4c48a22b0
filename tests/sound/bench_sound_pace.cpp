// The stream time on a real device against the wall clock, read as the
// player's idle pass reads it: once, then a 1 ms sleep, over and over.
// Reports how many reads did not rise above the one before, the largest
// step between reads, and the stream's pace in stream milliseconds per wall
// millisecond, over the whole run and for the slowest and fastest half
// second.
//
// SDL picks the audio driver (SDL_AUDIODRIVER); without one set, the disk
// driver writes to /dev/null at its real-time pace. Run it on a quiet
// machine and on a loaded one to see what scheduling does to the time.
//
//   bench_sound_pace [seconds]
#include "fsound.h"
#include "mp3_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

double WallMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (seconds <= 1)
        seconds = 10;
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }

    // A second more than is measured, so the end of the stream stays out.
    std::vector<unsigned char> image = EncodeMp3(MakeBeat(44100, 2, 44100L * (seconds + 1), 500));
    if (image.empty()) {
        std::fprintf(stderr, "encoding failed\n");
        return 1;
    }
    if (!FSOUND_Init(44100, 32, 0)) {
        std::fprintf(stderr, "no audio device\n");
        return 1;
    }
    FSOUND_Stream_SetBufferSize(100);
    FSOUND_STREAM* stream = FSOUND_Stream_Open(reinterpret_cast<const char*>(image.data()),
                                               FSOUND_NORMAL | FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE, 0,
                                               int(image.size()));
    if (!stream) {
        std::fprintf(stderr, "the stream did not open\n");
        return 1;
    }
    int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 1);
    FSOUND_SetPaused(channel, 0);
    // Past the first buffers, which the device takes before anything is heard.
    auto started = std::chrono::steady_clock::now();
    while (FSOUND_Stream_GetTime(stream) < 200 && WallMs(started) < 5000.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // (wall ms, stream ms) of every read.
    std::vector<std::pair<double, int>> reads;
    const auto wallStart = std::chrono::steady_clock::now();
    const double wallEnd = 1000.0 * (seconds - 1);
    long stood = 0;
    int largestStep = 0;
    while (WallMs(wallStart) < wallEnd) {
        int t = FSOUND_Stream_GetTime(stream);
        double wall = WallMs(wallStart);
        if (!reads.empty()) {
            stood += t <= reads.back().second;
            largestStep = std::max(largestStep, t - reads.back().second);
        }
        reads.emplace_back(wall, t);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FSOUND_Close();
    if (reads.size() < 2) {
        std::fprintf(stderr, "too few reads\n");
        return 1;
    }

    double slowest = 1e9, fastest = 0.0;
    size_t from = 0;
    for (size_t i = 1; i < reads.size(); ++i) {
        double span = reads[i].first - reads[from].first;
        if (span < 500.0)
            continue;
        double pace = double(reads[i].second - reads[from].second) / span;
        slowest = std::min(slowest, pace);
        fastest = std::max(fastest, pace);
        from = i;
    }
    const auto& first = reads.front();
    const auto& last = reads.back();
    std::printf("driver %s: %zu reads over %.0f ms of wall time\n", std::getenv("SDL_AUDIODRIVER"), reads.size(),
                last.first - first.first);
    std::printf("reads that did not rise: %ld; largest step between reads: %d ms\n", stood, largestStep);
    std::printf("pace (stream ms per wall ms): %.4f overall; half seconds from %.4f to %.4f\n",
                double(last.second - first.second) / (last.first - first.first), slowest, fastest);
    return 0;
}
