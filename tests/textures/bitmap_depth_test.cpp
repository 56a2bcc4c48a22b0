// The bitmap importer on BMP files that ffmpeg writes, and on crafted ones:
// 24-bit files load pixel for pixel as ffmpeg decodes them; files of any other
// depth are refused by their headers, before the platform decodes the
// picture, which for a kilobyte of RLE would take hundreds of megabytes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "gl_test.h"
#include "importers.h"
#include "stdout_capture.h"
#include "texture.h"
#include "texture_files.h"
#include "texture_pool.h"
#include "win_gdi.h"

namespace {

const char kBanner[] = "Orvan/non-GLaux Bitmap Importer 1.0\n";

std::vector<char> Writable(const std::string& text)
{
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

std::string DepthRefusal(int bits)
{
    return "BMP IMPORT ERROR - " + std::to_string(bits) + " bits per pixel, only 24-bit bitmaps are supported!\n";
}

// A width x height crop of a bundled picture as ffmpeg writes it in BMP at
// its pixel format: bgr24, bgra (32 bits), rgb555le and rgb565le (16, the
// latter with bit fields), pal8 (8), monob (1).
bool FfmpegBmp(const std::string& path, int width, int height, const std::string& pixelFormat)
{
    const std::string command = "ffmpeg -nostdin -v error -i '" + std::string(KELDA_DATA_DIR) +
                                "/plas_2.jpg' -vf format=rgb24,crop=" + std::to_string(width) + ":" +
                                std::to_string(height) + ":100:70 -pix_fmt " + pixelFormat + " -y '" + path +
                                "' 2>/dev/null";
    return system(command.c_str()) == 0;
}

// ffmpeg's decode of a BMP: red, green, blue, top row first.
bool FfmpegRgb(const std::string& path, Bytes& topRowFirst)
{
    FILE* out = popen(("ffmpeg -nostdin -v error -i '" + path + "' -f rawvideo -pix_fmt rgb24 pipe:1 2>/dev/null").c_str(),
                      "r");
    if (!out)
        return false;
    topRowFirst.clear();
    uint8_t buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, out)) > 0)
        topRowFirst.insert(topRowFirst.end(), buffer, buffer + got);
    return pclose(out) == 0;
}

class BitmapFromFfmpeg : public GlTest {
protected:
    int Load(const std::string& path, const char* name)
    {
        std::vector<char> file = Writable(path);
        StdoutCapture capture;
        StderrCapture boxes;
        const int result = pool.LoadTexture(file.data(), name);
        log = capture.Finish();
        shown = boxes.Finish();
        return result;
    }

    TempDir dir;
    TexturePool pool;
    std::string log;
    std::string shown;  // message boxes, printed when no one can answer
};

// Odd widths have rows padded in the file and not in the buffer.
TEST_F(BitmapFromFfmpeg, TwentyFourBitFilesLoadAsFfmpegDecodesThem)
{
    const int sizes[][2] = {{45, 30}, {64, 32}, {7, 3}, {1, 1}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::string path = dir.Path("pic" + std::to_string(width) + ".bmp");
        ASSERT_TRUE(FfmpegBmp(path, width, height, "bgr24")) << "ffmpeg";
        Bytes decoded;
        ASSERT_TRUE(FfmpegRgb(path, decoded));
        ASSERT_EQ(decoded.size(), size_t(width) * height * 3);

        const std::string name = "pic" + std::to_string(width);
        ASSERT_EQ(Load(path, name.c_str()), 0) << log;
        EXPECT_EQ(log, std::string("Matched!\n") + kBanner);
        const Texture* record = pool.GetTextureByName(name.c_str());
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->width, width);
        ASSERT_EQ(record->height, height);
        // The buffer: bottom row first, blue, green, red.
        Bytes expected;
        for (int row = height - 1; row >= 0; row--)
            for (int x = 0; x < width; x++) {
                const uint8_t* rgb = &decoded[(size_t(row) * width + x) * 3];
                expected.insert(expected.end(), {rgb[2], rgb[1], rgb[0]});
            }
        EXPECT_EQ(Bytes(record->bitmap, record->bitmap + expected.size()), expected);
    }
}

struct DepthCase {
    const char* pixelFormat;
    int bits;
};

void PrintTo(const DepthCase& c, std::ostream* out)
{
    *out << c.pixelFormat;
}

class BitmapOfAnotherDepth : public BitmapFromFfmpeg, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(BitmapOfAnotherDepth, IsRefusedByItsDepthWithoutABox)
{
    const DepthCase& c = GetParam();
    const std::string path = dir.Path("deep.bmp");
    ASSERT_TRUE(FfmpegBmp(path, 45, 30, c.pixelFormat)) << "ffmpeg";
    EXPECT_EQ(Load(path, "deep"), -1);
    EXPECT_EQ(log, std::string("Matched!\n") + kBanner + DepthRefusal(c.bits) + "Import Failed - returned -1\n");
    EXPECT_EQ(shown, "");
    EXPECT_EQ(pool.GetTextureByName("deep"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, BitmapOfAnotherDepth,
                         ::testing::Values(DepthCase{"bgra", 32}, DepthCase{"rgb555le", 16},
                                           DepthCase{"rgb565le", 16}, DepthCase{"pal8", 8},
                                           DepthCase{"monob", 1}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                             return std::string(info.param.pixelFormat);
                         });

// Headers for width x height pixels of RLE8 (bits 8) or RLE4 (bits 4) with a
// palette of zeros, and for pixels only the code that ends the bitmap: 1080
// bytes for RLE8, whose whole decode takes a quarter of a gigabyte twice over.
Bytes RleBomb(int32_t width, int32_t height, uint16_t bits)
{
    const size_t palette = (size_t(1) << bits) * 4;
    Bytes bytes(14 + 40 + palette + 2, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutDword(bytes, kBfSize, uint32_t(bytes.size()));
    PutDword(bytes, kBfOffBits, uint32_t(14 + 40 + palette));
    PutDword(bytes, kBiSize, 40);
    PutDword(bytes, kBiWidth, uint32_t(width));
    PutDword(bytes, kBiHeight, uint32_t(height));
    PutWord(bytes, kBiPlanes, 1);
    PutWord(bytes, kBiBitCount, bits);
    PutDword(bytes, kBiCompression, bits == 8 ? 1 : 2);
    PutDword(bytes, kBiSizeImage, 2);
    bytes[bytes.size() - 2] = 0x00;  // end of bitmap
    bytes[bytes.size() - 1] = 0x01;
    return bytes;
}

// Limits the process to the address space it holds now and `more` bytes.
bool LimitAddressSpace(rlim_t more)
{
    unsigned long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm)
        return false;
    const bool read = fscanf(statm, "%lu", &pages) == 1;
    fclose(statm);
    rlimit limit;
    limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + more;
    limit.rlim_max = RLIM_INFINITY;
    return read && setrlimit(RLIMIT_AS, &limit) == 0;
}

struct BombCase {
    const char* label;
    int32_t width, height;
    uint16_t bits;
};

void PrintTo(const BombCase& c, std::ostream* out)
{
    *out << c.label;
}

class RleBitmapBomb : public ::testing::TestWithParam<BombCase> {};

// The import runs in a process of its own under an address space of 64 MiB
// more than it holds: a refusal that decoded the picture first would run out
// and be reported as a failed LoadImage, or be stopped by the sanitizer.
TEST_P(RleBitmapBomb, IsRefusedWithoutTheMemoryOfItsDecode)
{
    const BombCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("bomb.bmp", RleBomb(c.width, c.height, c.bits));
    std::vector<char> file = Writable(path);
    const std::string expected = kBanner + DepthRefusal(c.bits);
    // Forked where it stands, so that the picture's folder is the test's
    // own and goes with it.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (!LimitAddressSpace(rlim_t(64) << 20))
                std::exit(2);
            Texture record;
            StdoutCapture capture;
            const int result = ImportBitmap(file.data(), &record);
            const std::string log = capture.Finish();
            if (result != -1 || log != expected || record.bitmap) {
                fprintf(stderr, "result %d, log:\n%s", result, log.c_str());
                std::exit(1);
            }
#ifndef __SANITIZE_ADDRESS__
            // The limit is tight enough: the platform's whole decode, asked
            // for directly, does not fit in it. (The sanitizer's allocator
            // ends the process where memory runs out for a new.)
            if (LoadImageA(nullptr, file.data(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)) {
                fprintf(stderr, "the whole decode fits under the limit\n");
                std::exit(3);
            }
#endif
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Crafted, RleBitmapBomb,
                         ::testing::Values(BombCase{"rle8_32768x8000", 32768, 8000, 8},
                                           BombCase{"rle4_32768x16000", 32768, 16000, 4}),
                         [](const ::testing::TestParamInfo<BombCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
