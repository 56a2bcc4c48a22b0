// libjpeg's allocations as the test program sees them: libjpeg's memory
// manager takes all its memory through jpeg_get_small and jpeg_get_large,
// which the program's own definitions stand in for, to count them, to run
// out of memory on demand and to have a signal come at a given one.
#pragma once

// While one lives, counts libjpeg's allocations and fails the one numbered
// `failing` (from 1) and every one after it; with 0 none fails.
class LibjpegAllocations {
public:
    explicit LibjpegAllocations(int failing = 0);
    ~LibjpegAllocations();
    LibjpegAllocations(const LibjpegAllocations&) = delete;
    LibjpegAllocations& operator=(const LibjpegAllocations&) = delete;

    int Count() const;
    // Raises signal in the thread that makes libjpeg's allocation numbered
    // `at` (from 1), before it is served: a signal that comes while libjpeg
    // is at work.
    void RaiseAt(int at, int signal);
    // Whether libjpeg's calls reach the program's definitions.
    static bool Interposing();
};
