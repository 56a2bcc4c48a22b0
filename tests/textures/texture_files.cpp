/*
 * Test helpers for picture files: a temporary folder removed through the shell, BMP bytes set
 * field by field, JPEG and PNG files saved through DevIL, djpeg and cjpeg driven through pipes,
 * and a walk over JPEG segments. Each DevIL writer creates, binds, saves and deletes its own image
 * within the call. The scan finders all use FindScan. It hands each scan's data start to a lambda
 * that counts scans, and uses CodedDataEnd to step over coded data, which has no length field.
 */
#include "texture_files.h"

#include <IL/il.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

TempDir::TempDir()
{
    char name[] = "/tmp/kelda_tex_XXXXXX";
    // If mkdtemp fails, path_ stays empty, so the destructor removes nothing.
    if (mkdtemp(name))
        path_ = name;
}

TempDir::~TempDir()
{
    if (!path_.empty()) {
        std::string command = "rm -rf '" + path_ + "'";
        // The exit status is ignored: a failed removal leaves the folder in place without notice.
        int status = system(command.c_str());
        (void)status;
    }
}

std::string TempDir::Write(const std::string& leaf, const Bytes& bytes) const
{
    std::string path = Path(leaf);
    FILE* out = fopen(path.c_str(), "wb");
    if (out) {
        // An empty Bytes still creates the file, zero bytes long; fwrite is skipped for it.
        if (!bytes.empty())
            fwrite(bytes.data(), bytes.size(), 1, out);
        fclose(out);
    }
    // The path is returned even when fopen failed, so the failure shows only when the file is
    // read.
    return path;
}

std::string WindowsName(const std::string& path)
{
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

void PutWord(Bytes& bytes, size_t at, uint16_t value)
{
    // Little-endian: a value of 0x1234 at offset 2 puts 0x34 at byte 2 and 0x12 at byte 3.
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutDword(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t BmpStride(int32_t width, int bits)
{
    // Rows are padded to whole 4-byte words. Width 3 at 24 bits: (72+31)/32 = 3 words, 12 bytes.
    // Width 5 at 1 bit: (5+31)/32 = 1 word, 4 bytes.
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

Bytes MakeBmp(const BmpLayout& layout)
{
    size_t paletteEntries = layout.bits <= 8 ? (1u << layout.bits) : 0;
    // The 14-byte file header and 40-byte info header come before the palette. At 8 bits this
    // gives 14+40+256*4 = 1078.
    size_t offBits = 14 + 40 + paletteEntries * 4;
    size_t stride = BmpStride(layout.width, layout.bits);
    size_t total = offBits + stride * layout.rows.size();

    Bytes bytes(total, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutDword(bytes, kBfSize, static_cast<uint32_t>(total));
    PutDword(bytes, kBfOffBits, static_cast<uint32_t>(offBits));
    PutDword(bytes, kBiSize, 40);
    PutDword(bytes, kBiWidth, static_cast<uint32_t>(layout.width));
    // A negative height marks top-down rows; the cast keeps its two's-complement bits.
    PutDword(bytes, kBiHeight, static_cast<uint32_t>(layout.topDown ? -layout.height : layout.height));
    PutWord(bytes, kBiPlanes, 1);
    PutWord(bytes, kBiBitCount, layout.bits);
    PutDword(bytes, kBiSizeImage, static_cast<uint32_t>(stride * layout.rows.size()));
    for (size_t i = 0; i < paletteEntries; i++) {
        // Greys are spread evenly from 0 to 255: 2 entries give 0 and 255, and 16 entries step by
        // 17. The fourth byte of each entry stays 0.
        uint8_t grey = static_cast<uint8_t>(i * 255 / (paletteEntries - 1));
        size_t at = 54 + i * 4;
        bytes[at] = bytes[at + 1] = bytes[at + 2] = grey;
    }
    for (size_t row = 0; row < layout.rows.size(); row++)
        std::copy(layout.rows[row].begin(), layout.rows[row].end(), bytes.begin() + offBits + row * stride);
    return bytes;
}

bool WriteJpeg(const std::string& path, int width, int height, int channels, const Bytes& topRowFirst)
{
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // Any channel count other than 1 is written as RGB.
    ILenum format = channels == 1 ? IL_LUMINANCE : IL_RGB;
    bool ok = ilTexImage(width, height, 1, static_cast<ILubyte>(channels), format, IL_UNSIGNED_BYTE,
                         const_cast<uint8_t*>(topRowFirst.data()));
    // Row 0 of the data is the picture's top row.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_FILE_OVERWRITE);
    ilSetInteger(IL_JPG_QUALITY, 99);
    // ilSave is skipped if ilTexImage failed, but the image is deleted either way.
    ok = ok && ilSave(IL_JPG, const_cast<char*>(path.c_str()));
    ilDeleteImages(1, &image);
    return ok;
}

bool WritePng(const std::string& path, int width, int height, const Bytes& rgba)
{
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    bool ok = ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, const_cast<uint8_t*>(rgba.data()));
    ilEnable(IL_FILE_OVERWRITE);
    ok = ok && ilSave(IL_PNG, const_cast<char*>(path.c_str()));
    ilDeleteImages(1, &image);
    return ok;
}

Bytes ReadWhole(const std::string& path)
{
    Bytes bytes;
    FILE* in = fopen(path.c_str(), "rb");
    if (!in)
        return bytes;
    int c;
    // A missing file gives empty Bytes, the same as an empty file.
    while ((c = fgetc(in)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    fclose(in);
    return bytes;
}

bool Djpeg(const std::string& path, int& width, int& height, Bytes& topRowFirst)
{
    std::string command = "djpeg -rgb '" + path + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return false;
    int maximum = 0;
    // fscanf skips the whitespace between header fields, and the single fgetc needs exactly one
    // newline before the pixel bytes.
    bool ok = fscanf(out, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255 && fgetc(out) == '\n';
    if (ok) {
        topRowFirst.resize(static_cast<size_t>(width) * height * 3);
        ok = fread(topRowFirst.data(), 1, topRowFirst.size(), out) == topRowFirst.size();
    }
    const int status = pclose(out);
    // pclose runs even when parsing failed, so djpeg is always reaped; exit status 2 is accepted
    // as a warning.
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2) && ok;
}

bool Cjpeg(const std::string& path, int width, int height, int channels, const Bytes& topRowFirst,
           const std::string& options)
{
    std::string command = "cjpeg " + options + " -outfile '" + path + "' 2>/dev/null";
    FILE* in = popen(command.c_str(), "w");
    if (!in)
        return false;
    // The header is P5 (grey) or P6 (RGB) PNM, which cjpeg reads from its standard input.
    fprintf(in, "P%d %d %d 255\n", channels == 1 ? 5 : 6, width, height);
    const bool written = fwrite(topRowFirst.data(), 1, topRowFirst.size(), in) == topRowFirst.size();
    return pclose(in) == 0 && written;
}

Bytes Pattern(int width, int height, int channels)
{
    Bytes pixels(static_cast<size_t>(width) * height * channels);
    size_t at = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < channels; c++)
                pixels[at++] = static_cast<uint8_t>((x * (3 + c) + y * (5 - c) + (x * y) % 13 * 9) & 0xFF);
    return pixels;
}

size_t JpegNextMarker(const Bytes& jpeg, size_t from)
{
    for (size_t at = from; at + 1 < jpeg.size(); at++)
        if (jpeg[at] == 0xFF && jpeg[at + 1] != 0x00 && jpeg[at + 1] != 0xFF)
            return at;
    return jpeg.size();
}

namespace {

// The first marker at or after from that is not a restart: the end of the
// coded data that from stands in.
size_t CodedDataEnd(const Bytes& jpeg, size_t from)
{
    size_t at = JpegNextMarker(jpeg, from);
    // D0 to D7 are restart markers inside coded data; they are stepped over, two bytes each.
    while (at + 1 < jpeg.size() && jpeg[at + 1] >= 0xD0 && jpeg[at + 1] <= 0xD7)
        at = JpegNextMarker(jpeg, at + 2);
    return at;
}

// Walks the segments of a JPEG without fill bytes, as encoders write them,
// handing the start of each scan's coded data in turn to stop(), until it
// says true; returns that start, or the size of the bytes. header, if given,
// gets where that scan's header begins.
template <typename Stop>
size_t FindScan(const Bytes& jpeg, Stop stop, size_t* header = nullptr)
{
    // Starts after the two-byte SOI. The walk stops at EOI, at a byte other than 0xFF, or when
    // fewer than 4 bytes remain.
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9) {
        const bool scan = jpeg[at + 1] == 0xDA;
        const size_t marker = at;
        // The big-endian length counts itself but not the marker. For an SOS segment this lands on
        // the first coded byte.
        at += 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
        if (!scan)
            continue;
        if (stop(at)) {
            if (header)
                *header = marker;
            return at;
        }
        // Coded data has no length field, so the walk resumes at the next marker that is not a
        // restart.
        at = CodedDataEnd(jpeg, at);
    }
    return jpeg.size();
}

}  // namespace

size_t JpegScanData(const Bytes& jpeg, int scan)
{
    int n = 0;
    // n is 0-based; a negative scan never matches, so the result is the size.
    return FindScan(jpeg, [&](size_t) { return n++ == scan; });
}

size_t JpegScanDataEnd(const Bytes& jpeg, int scan)
{
    // With no such scan the start is the size, and CodedDataEnd returns the size too.
    return CodedDataEnd(jpeg, JpegScanData(jpeg, scan));
}

size_t JpegScanHeader(const Bytes& jpeg, int scan)
{
    int n = 0;
    size_t header = jpeg.size();
    FindScan(jpeg, [&](size_t) { return n++ == scan; }, &header);
    return header;
}

int JpegScanCount(const Bytes& jpeg)
{
    int n = 0;
    // The lambda never stops the walk, so every scan is counted.
    FindScan(jpeg, [&](size_t) {
        n++;
        return false;
    });
    return n;
}

const char kJpegBanner[] = "Orvan/DevIL JPEG Importer 1.0alpha \n";

std::string JpegRefusalLog(const std::string& path)
{
    return std::string("Matched!\n") + kJpegBanner + "JPEG IMPORT ERROR - unable to load \"" + path + "\"!\n" +
           "Import Failed - returned -1\n";
}
