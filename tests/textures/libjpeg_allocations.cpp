/*
 * Stands in for libjpeg's two allocation entry points and hands each call to libjpeg's own
 * definition. While a LibjpegAllocations lives, the shared counters number each call, raise the
 * chosen signal at one of them and fail calls from a chosen number on.
 */
#include "libjpeg_allocations.h"

#include <dlfcn.h>
#include <signal.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's system-dependent memory layer; jpeglib.h does not declare it.
extern "C" {
void* jpeg_get_small(j_common_ptr info, size_t size);
void* jpeg_get_large(j_common_ptr info, size_t size);
}

namespace {

bool s_counting = false;
int s_count = 0;
int s_failing = 0;
int s_raiseAt = 0;
int s_signal = 0;

typedef void* (*Allocate)(j_common_ptr, size_t);

void* Counted(Allocate real, j_common_ptr info, size_t size)
{
    // Outside a LibjpegAllocations, calls pass straight through uncounted.
    if (!s_counting)
        return real(info, size);
    ++s_count;
    if (s_count == s_raiseAt)
        raise(s_signal);
    // With failing 3, calls 1 and 2 are served and every call from 3 on gets null.
    return s_failing != 0 && s_count >= s_failing ? nullptr : real(info, size);
}

}  // namespace

extern "C" void* jpeg_get_small(j_common_ptr info, size_t size)
{
    // RTLD_NEXT skips this definition to find libjpeg's own, looked up once.
    static const Allocate real = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "jpeg_get_small"));
    return Counted(real, info, size);
}

extern "C" void* jpeg_get_large(j_common_ptr info, size_t size)
{
    static const Allocate real = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "jpeg_get_large"));
    return Counted(real, info, size);
}

LibjpegAllocations::LibjpegAllocations(int failing)
{
    s_count = 0;
    s_failing = failing;
    s_raiseAt = 0;
    s_counting = true;
}

LibjpegAllocations::~LibjpegAllocations()
{
    s_counting = false;
}

int LibjpegAllocations::Count() const
{
    return s_count;
}

void LibjpegAllocations::RaiseAt(int at, int signal)
{
    s_raiseAt = at;
    s_signal = signal;
}

bool LibjpegAllocations::Interposing()
{
    // True only when the global lookup resolves to this file's definition.
    return dlsym(RTLD_DEFAULT, "jpeg_get_small") == reinterpret_cast<void*>(&jpeg_get_small);
}
