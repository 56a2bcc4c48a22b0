// Bitmap files as DIB sections, on SDL's BMP parser. The headers are checked
// first against the bytes the file really holds (bitmap_header.h), so SDL
// only ever sees a file whose sizes, offsets and depths are consistent; its
// surface (top row first) is then turned into the bottom-up, 4-byte-padded
// rows of a DIB.
#include "win_gdi.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "bitmap_header.h"
#include "host_file.h"
#include "standard_output.h"
#include "host_path.h"

namespace {

struct DibSection {
    BITMAP info;
    std::vector<uint8_t> bits;
};

std::mutex g_lock;
std::set<DibSection*> g_sections;

// One row of the DIB from one row of the surface, at the file's depth.
void PackRow(const uint8_t* source, uint8_t* target, LONG width, int bits)
{
    switch (bits) {
    case 1:
        for (LONG x = 0; x < width; x++)
            if (source[x] & 1)
                target[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        break;
    case 4:
        for (LONG x = 0; x < width; x++)
            target[x / 2] |= static_cast<uint8_t>((source[x] & 0x0F) << (x % 2 ? 0 : 4));
        break;
    default:
        memcpy(target, source, static_cast<size_t>(width) * static_cast<size_t>(bits / 8));
        break;
    }
}

void Refuse(const char* name, const char* reason)
{
    PlatformPrintError("LoadImageA: \"%s\" refused: %s\n", name, reason);
}

// The surface in the layout the DIB's rows take their bytes from: palette
// indices up to 8 bits, the file's own 16-bit values, blue-green-red bytes
// for 24 bits and blue-green-red-x for 32.
SDL_Surface* SurfaceForDepth(SDL_Surface* surface, int bits)
{
    Uint32 format;
    switch (bits) {
    case 24:
        format = SDL_PIXELFORMAT_BGR24;
        break;
    case 32:
        format = SDL_PIXELFORMAT_ARGB8888;
        break;
    default:
        if (surface->format->BytesPerPixel != (bits <= 8 ? 1 : 2))
            return nullptr;
        return surface;
    }
    if (surface->format->format == format)
        return surface;
    return SDL_ConvertSurfaceFormat(surface, format, 0);
}

// The file's DIB section, or null; reason says why not. Throws bad_alloc
// when memory runs out, with nothing held.
DibSection* LoadDibSection(LPCSTR name, const char*& reason)
{
    std::vector<uint8_t> data;
    if (!ReadWholeFile(PosixPath(name), kMaxPictureFileSize, data)) {
        reason = "cannot read the file";
        return nullptr;
    }
    BitmapHeader header;
    if ((reason = CheckBitmapHeader(data, data.size(), header)))
        return nullptr;

    // Taken before SDL's surfaces, so that running out of memory here leaves
    // none of them behind.
    std::unique_ptr<DibSection> section(new DibSection());
    size_t stride = BitmapStride(header.width, header.bits);
    section->bits.assign(stride * static_cast<size_t>(header.height), 0);

    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (!surface) {
        reason = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* source = SurfaceForDepth(surface, header.bits);
    if (!source || source->w != header.width || source->h != header.height) {
        reason = "the decoded picture does not match its header";
        if (source && source != surface)
            SDL_FreeSurface(source);
        SDL_FreeSurface(surface);
        return nullptr;
    }

    SDL_LockSurface(source);
    for (LONG row = 0; row < header.height; row++) {
        // The DIB's first row is the picture's bottom row.
        const uint8_t* from = static_cast<const uint8_t*>(source->pixels) +
                              static_cast<size_t>(header.height - 1 - row) * static_cast<size_t>(source->pitch);
        PackRow(from, section->bits.data() + static_cast<size_t>(row) * stride, header.width, header.bits);
    }
    SDL_UnlockSurface(source);
    if (source != surface)
        SDL_FreeSurface(source);
    SDL_FreeSurface(surface);

    section->info.bmType = 0;
    section->info.bmWidth = header.width;
    section->info.bmHeight = header.height;
    section->info.bmWidthBytes = static_cast<LONG>(stride);
    section->info.bmPlanes = 1;
    section->info.bmBitsPixel = static_cast<WORD>(header.bits);
    section->info.bmBits = section->bits.data();

    std::lock_guard<std::mutex> hold(g_lock);
    g_sections.insert(section.get());
    return section.release();
}

}  // namespace

HANDLE LoadImageA(HINSTANCE /*instance*/, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    if (!name || type != IMAGE_BITMAP || width != 0 || height != 0 ||
        (flags & (LR_LOADFROMFILE | LR_CREATEDIBSECTION)) != (LR_LOADFROMFILE | LR_CREATEDIBSECTION))
        return nullptr;

    // A file that needs more memory than there is fails like any other.
    const char* reason = nullptr;
    DibSection* section = nullptr;
    try {
        section = LoadDibSection(name, reason);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    }
    if (!section)
        Refuse(name, reason);
    return section;
}

int GetObjectA(HANDLE object, int size, LPVOID buffer)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto found = g_sections.find(static_cast<DibSection*>(object));
    if (found == g_sections.end())
        return 0;
    if (!buffer)
        return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    memcpy(buffer, &(*found)->info, sizeof(BITMAP));
    return static_cast<int>(sizeof(BITMAP));
}

BOOL DeleteObject(HGDIOBJ object)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto found = g_sections.find(static_cast<DibSection*>(object));
    if (found == g_sections.end())
        return FALSE;
    delete *found;
    g_sections.erase(found);
    return TRUE;
}
