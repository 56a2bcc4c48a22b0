// The headers of a bitmap file, checked against the file's size before any
// pixel is read: LoadImageA takes only a file its headers describe, and a
// caller that takes only some depths can ask for the depth first, without
// the decode, which for a small compressed file can take hundreds of
// megabytes (32768 x 8000 pixels of RLE8 in a kilobyte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win_types.h"

// The bytes of the file header and the largest info header.
constexpr size_t kBitmapHeadersSize = 14 + 124;

struct BitmapHeader {
    LONG width;
    LONG height;  // as drawn: always positive
    int bits;
};

// The bytes of one row of a DIB: rows are padded to 4 bytes.
size_t BitmapStride(LONG width, int bits);

// Null when the headers at the start of head describe a file of fileSize
// bytes, whose pixels take at most 256 MiB; otherwise why they do not. head
// holds the file's first kBitmapHeadersSize bytes, or all of a shorter file.
const char* CheckBitmapHeader(const std::vector<uint8_t>& head, uint64_t fileSize, BitmapHeader& header);

// The bits per pixel of the bitmap file name (Windows separators allowed),
// read from its headers alone, when LoadImageA would take them; 0 when it
// would refuse them or the file cannot be read.
int BitmapFileBitsPerPixel(LPCSTR name);
