#include "crafted_jpeg.h"

#include <cstddef>

namespace {

uint8_t At(const std::string& jpeg, size_t at)
{
    return static_cast<uint8_t>(jpeg[at]);
}

size_t Length(const std::string& jpeg, size_t at)
{
    return size_t(At(jpeg, at)) << 8 | At(jpeg, at + 1);
}

// Where the coded data that starts at `at` ends: at the first marker other
// than a restart (0xFF 0x00 is a coded 0xFF).
size_t CodedDataEnd(const std::string& jpeg, size_t at)
{
    for (; at + 1 < jpeg.size(); at++) {
        const uint8_t next = At(jpeg, at + 1);
        if (At(jpeg, at) == 0xFF && next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7))
            return at;
    }
    return jpeg.size();
}

// Walks the segments of a JPEG without fill bytes, as encoders write them,
// handing each marker's position and code to visit(at, code) until it says
// true; returns that position, or the size of the bytes.
template <typename Visit>
size_t FindSegment(const std::string& jpeg, Visit visit)
{
    if (jpeg.size() < 2 || At(jpeg, 0) != 0xFF || At(jpeg, 1) != 0xD8)
        return jpeg.size();
    size_t at = 2;
    while (at + 4 <= jpeg.size() && At(jpeg, at) == 0xFF && At(jpeg, at + 1) != 0xD9) {
        const uint8_t code = At(jpeg, at + 1);
        if (visit(at, code))
            return at;
        at += 2 + Length(jpeg, at + 2);
        if (code == 0xDA)
            at = CodedDataEnd(jpeg, at);
    }
    return jpeg.size();
}

}  // namespace

std::string JpegClaimingSize(const std::string& jpeg, uint16_t width, uint16_t height)
{
    const size_t frame = FindSegment(jpeg, [](size_t, uint8_t code) {
        return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    });
    if (frame + 9 > jpeg.size())
        return std::string();
    std::string claiming = jpeg;
    claiming[frame + 5] = char(height >> 8);
    claiming[frame + 6] = char(height & 0xFF);
    claiming[frame + 7] = char(width >> 8);
    claiming[frame + 8] = char(width & 0xFF);
    return claiming;
}

std::string JpegWithScanRepeated(const std::string& jpeg, int scan, int times)
{
    int n = 0;
    const size_t header = FindSegment(jpeg, [&](size_t, uint8_t code) { return code == 0xDA && n++ == scan; });
    if (header + 4 > jpeg.size() || times < 1)
        return std::string();
    const size_t end = CodedDataEnd(jpeg, header + 2 + Length(jpeg, header + 2));
    const std::string segment = jpeg.substr(header, end - header);
    std::string repeated = jpeg.substr(0, end);
    for (int i = 1; i < times; i++)
        repeated += segment;
    return repeated + jpeg.substr(end);
}
