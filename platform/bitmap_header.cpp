/*
 * Checks the file and info headers of a bitmap against the file's size and against limits, before
 * anything decodes its pixels. Fields are read little-endian from the first 138 bytes. Each header
 * form is accepted (core 12 bytes, or 40 to 124 bytes), along with the pixel depth and
 * compression, then the tables before the pixels and the pixel data itself. Each check must fit
 * inside the file. The first failing check returns its reason; on success header is filled and
 * null returned. BitmapFileBitsPerPixel reads the file start and uses this check to report a
 * depth, or 0 when the file fails.
 */
#include "bitmap_header.h"

#include <new>

#include "host_file.h"
#include "host_path.h"

namespace {

const size_t kFileHeaderSize = 14;
// 256 MiB of decoded rows, counted at the file's own depth.
const uint64_t kMaxPixelBytes = 256u << 20;
const LONG kMaxSide = 32768;

enum Compression { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

// Little-endian, as all bitmap header fields are.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t Dword(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

}  // namespace

size_t BitmapStride(LONG width, int bits)
{
    // Rounds bits up to whole 32-bit words; width 5 at 24 bits is 120 bits, which gives 4 words or
    // 16 bytes.
    return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
}

const char* CheckBitmapHeader(const std::vector<uint8_t>& head, uint64_t fileSize, BitmapHeader& header)
{
    // 26 bytes: the 14-byte file header plus the smallest (12-byte core) info header.
    if (fileSize < kFileHeaderSize + 12 || head.size() < kFileHeaderSize + 12)
        return "file too short for a bitmap header";
    if (head[0] != 'B' || head[1] != 'M')
        return "not a bitmap file";

    uint32_t declaredSize = Dword(head, 2);
    uint32_t offBits = Dword(head, 10);
    uint32_t infoSize = Dword(head, 14);
    // A declared size of 0 is allowed and is not checked.
    if (declaredSize != 0 && declaredSize > fileSize)
        return "file shorter than its header says";

    // 12 is the core header; 40, 52, 56, 108 and 124 are the info header and its longer forms.
    bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return "unknown bitmap header size";
    if (kFileHeaderSize + infoSize > fileSize || kFileHeaderSize + infoSize > head.size())
        return "bitmap header runs past the end of the file";

    int64_t width, height;
    int planes, bits;
    uint32_t compression = kRgb, colorsUsed = 0, imageSize = 0;
    if (core) {
        width = Word(head, 18);
        // The core header has an unsigned 16-bit width and a signed 16-bit height.
        height = static_cast<int16_t>(Word(head, 20));
        planes = Word(head, 22);
        bits = Word(head, 24);
    } else {
        width = static_cast<int32_t>(Dword(head, 18));
        height = static_cast<int32_t>(Dword(head, 22));
        planes = Word(head, 26);
        bits = Word(head, 28);
        compression = Dword(head, 30);
        imageSize = Dword(head, 34);
        colorsUsed = Dword(head, 46);
    }

    // A negative height marks rows stored top to bottom; the size kept is positive.
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return "bad picture size";
    if (planes != 1)
        return "bad plane count";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "unsupported bit count";

    bool rle = compression == kRle8 || compression == kRle4;
    if (compression == kRle8 && bits != 8)
        return "RLE8 needs 8 bits per pixel";
    if (compression == kRle4 && bits != 4)
        return "RLE4 needs 4 bits per pixel";
    if (compression == kBitfields && bits != 16 && bits != 32)
        return "bit fields need 16 or 32 bits per pixel";
    if (compression > kBitfields)
        return "unsupported compression";
    // RLE rows are only stored bottom-up, so a negative height with RLE is refused.
    if (rle && topDown)
        return "compressed bitmaps cannot be top-down";

    // What lies between the headers and the pixels: masks, then the palette.
    uint64_t tables = 0;
    // Only the 40-byte header keeps its three 4-byte masks after itself; the longer headers hold
    // them inside.
    if (compression == kBitfields && infoSize == 40)
        tables += 12;
    if (bits <= 8) {
        // colorsUsed 0 means a full palette: 8 bits gives 256 entries, 1024 bytes in an info
        // header.
        uint64_t colors = colorsUsed ? colorsUsed : (1u << bits);
        if (colors > (1u << bits))
            return "palette larger than the bit count allows";
        // Core palette entries are 3 bytes, the others 4.
        tables += colors * (core ? 3 : 4);
    }
    // For a 40-byte header and a full 8-bit palette, the pixels must start at 14 + 40 + 1024 =
    // 1078 or later.
    if (offBits < kFileHeaderSize + infoSize + tables)
        return "pixel offset points into the headers";
    if (offBits >= fileSize)
        return "pixel offset past the end of the file";

    // Cannot wrap: offBits is already known to be below fileSize.
    uint64_t available = fileSize - offBits;
    if (rle) {
        // Compressed pixels are checked only against their declared size.
        if (imageSize > available)
            return "compressed pixels run past the end of the file";
    } else {
        // width is at most 32768 here, so it fits a LONG.
        uint64_t needed = static_cast<uint64_t>(BitmapStride(static_cast<LONG>(width), bits)) *
                          static_cast<uint64_t>(height);
        if (needed > available)
            return "pixel rows run past the end of the file";
    }
    // Applies to both branches; 32768 x 32768 at 24 bits is 98304 x 32768 bytes, 3 GiB, and is
    // refused.
    if (static_cast<uint64_t>(BitmapStride(static_cast<LONG>(width), bits)) * static_cast<uint64_t>(height) >
        kMaxPixelBytes)
        return "picture too large";

    header.width = static_cast<LONG>(width);
    header.height = static_cast<LONG>(height);
    header.bits = bits;
    return nullptr;
}

int BitmapFileBitsPerPixel(LPCSTR name)
{
    std::vector<uint8_t> head;
    uint64_t size = 0;
    BitmapHeader header;
    try {
        // Takes the first 138 bytes and the file size; running out of memory counts as an
        // unreadable file.
        if (!ReadFileStart(PosixPath(name), kBitmapHeadersSize, head, &size))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // LoadImageA reads no larger file.
    if (size > kMaxPictureFileSize || CheckBitmapHeader(head, size, header))
        return 0;
    return header.bits;
}
