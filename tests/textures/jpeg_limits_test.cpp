// The bounds of the JPEG importer on big pictures that cjpeg makes: the
// memory its check of the coded data may take, and the pixels that a
// picture's scans may pass over in all; and the files it refuses before
// reading them whole (not a regular file, not a JPEG, over the size cap).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "crafted_jpeg.h"
#include "fifo_watch.h"
#include "gl_test.h"
#include "host_file.h"
#include "jpeg_coded_data.h"
#include "jpeg_segments.h"
#include "stdout_capture.h"
#include "texture.h"
#include "texture_files.h"
#include "texture_pool.h"

namespace {


struct BoundCase {
    const char* label;
    int side;  // of a flat grey square
    const char* options;  // cjpeg's
    int lastScanTimes;  // how many times the last scan stands
    bool whole;  // else refused
};

void PrintTo(const BoundCase& c, std::ostream* out)
{
    *out << c.label;
}

class JpegCheckBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(JpegCheckBounds, TakeTheBiggestPicturesAndRefuseBeyond)
{
    const BoundCase& c = GetParam();
    TempDir dir;
    const std::string scans = "0: 0 0 0 0;\n0: 1 63 0 1;\n0: 1 63 1 0;\n";
    dir.Write("three.scans", Bytes(scans.begin(), scans.end()));
    const std::string options = std::string(c.options) + " -scans " + dir.Path("three.scans");
    ASSERT_TRUE(Cjpeg(dir.Path("flat.jpg"), c.side, c.side, 1, Bytes(size_t(c.side) * c.side, 128),
                      c.lastScanTimes ? options : c.options))
        << "cjpeg (libjpeg-turbo-progs)";
    const Bytes made = ReadWhole(dir.Path("flat.jpg"));
    std::string jpeg(made.begin(), made.end());
    if (c.lastScanTimes)
        jpeg = JpegWithScanRepeated(jpeg, 2, c.lastScanTimes);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(JpegCodedDataWhole(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), true), c.whole);
}

// Memory: only a picture of several scans holds its coefficients, two bytes
// a sample, 128 MiB at most; a picture of one scan needs a few rows.
// Scans: 2048 x 2048 pixels 256 times make 2^30.
INSTANTIATE_TEST_SUITE_P(
    Cjpeg, JpegCheckBounds,
    ::testing::Values(BoundCase{"baseline_8192x8192", 8192, "-grayscale", 0, true},
                      BoundCase{"progressive_8000x8000", 8000, "-grayscale -progressive", 0, true},
                      BoundCase{"progressive_8192x8192", 8192, "-grayscale -progressive", 0, false},
                      BoundCase{"256_scans_of_2048x2048", 2048, "-grayscale", 254, true},
                      BoundCase{"257_scans_of_2048x2048", 2048, "-grayscale", 255, false}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.label); });

// A picture larger than 4096 x 4096 must bring at least a byte of file for
// every 1024 of its pixels. Huffman coding cannot come near that (a bit at
// least for each 8 x 8 block); arithmetic coding codes an empty block in next
// to nothing, so a tiny file can claim a huge picture whose every pixel
// decodes, with its own end marker.
struct SizeCase {
    const char* label;
    int side;  // of a flat grey square cjpeg makes; 0 for the crafted bomb
    const char* options;
    bool fits;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.label;
}

class JpegPixelsForItsBytes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(JpegPixelsForItsBytes, AHugePictureFromAFewBytesIsRefused)
{
    const SizeCase& c = GetParam();
    std::string jpeg;
    uint64_t pixels = uint64_t(9456) * 9456;
    if (c.side == 0) {
        const Bytes small = ReadWhole(std::string(KELDA_SOURCE_DIR) + "/tests/textures/encoders/cjpeg_arithmetic.jpg");
        jpeg = JpegClaimingSize(std::string(small.begin(), small.end()), 9456, 9456);
        // Every pixel decodes: where its data stops the decoder reads zeros on.
        EXPECT_TRUE(JpegCodedDataWhole(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), true));
    } else {
        TempDir dir;
        ASSERT_TRUE(Cjpeg(dir.Path("flat.jpg"), c.side, c.side, 1, Bytes(size_t(c.side) * c.side, 128), c.options))
            << "cjpeg (libjpeg-turbo-progs)";
        const Bytes made = ReadWhole(dir.Path("flat.jpg"));
        jpeg.assign(made.begin(), made.end());
        pixels = uint64_t(c.side) * c.side;
    }
    ASSERT_FALSE(jpeg.empty());
    SCOPED_TRACE(std::to_string(pixels / jpeg.size()) + " pixels a byte");
    EXPECT_EQ(JpegSegmentsFit(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()), c.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Cjpeg, JpegPixelsForItsBytes,
    ::testing::Values(SizeCase{"arithmetic_bomb_claiming_9456x9456", 0, "", false},
                      SizeCase{"arithmetic_flat_4096x4096", 4096, "-grayscale -arithmetic", true},
                      SizeCase{"arithmetic_flat_4104x4104", 4104, "-grayscale -arithmetic", false},
                      SizeCase{"baseline_flat_8192x8192", 8192, "-grayscale", true},
                      SizeCase{"progressive_flat_8192x8192", 8192, "-grayscale -progressive", true}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.label); });

std::vector<char> Writable(const std::string& text)
{
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

// A file of `size` bytes that starts with `start` and holds nothing else:
// sparse, so that it takes no room on the disk.
bool WriteSparse(const std::string& path, const std::string& start, off_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = write(fd, start.data(), start.size()) == ssize_t(start.size()) && ftruncate(fd, size) == 0;
    return close(fd) == 0 && ok;
}

struct UnreadCase {
    const char* label;
    bool (*make)(const std::string& path);
};

void PrintTo(const UnreadCase& c, std::ostream* out)
{
    *out << c.label;
}

class JpegFileNotRead : public GlTest, public ::testing::WithParamInterface<UnreadCase> {};

// A load that waited on the FIFO is let go by the watch after its bound.
TEST_P(JpegFileNotRead, FailsTheLoad)
{
    TempDir dir;
    const std::string path = dir.Path("picture.jpg");
    ASSERT_TRUE(GetParam().make(path));
    TexturePool pool;
    std::vector<char> file = Writable(path);
    FifoWatch watch(path);
    StdoutCapture capture;
    EXPECT_EQ(pool.LoadTexture(file.data(), "picture"), -1);
    EXPECT_EQ(capture.Finish(), JpegRefusalLog(path));
    EXPECT_FALSE(watch.Waited()) << "the load waited on a FIFO";
    EXPECT_EQ(pool.GetTextureByName("picture"), nullptr);
}

constexpr off_t kTwoGigabytes = off_t(2) << 30;

INSTANTIATE_TEST_SUITE_P(
    Files, JpegFileNotRead,
    ::testing::Values(
        // Nothing writes to it: a load that opened it to read would wait.
        UnreadCase{"fifo", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
        UnreadCase{"folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }},
        UnreadCase{"two_gigabytes_of_text",
                   [](const std::string& path) { return WriteSparse(path, "Not a picture.", kTwoGigabytes); }},
        UnreadCase{"two_gigabytes_after_a_jpeg_start",
                   [](const std::string& path) { return WriteSparse(path, "\xFF\xD8\xFF\xE0", kTwoGigabytes); }}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.label); });

class JpegSizeCap : public GlTest {};

// Bytes after the end marker are never decoded, but the file is read whole:
// up to the cap it loads, one byte more and it is refused.
TEST_F(JpegSizeCap, PaddedToTheCapLoadsAndOneByteMoreIsRefused)
{
    const Bytes jpeg = ReadWhole(std::string(KELDA_SOURCE_DIR) + "/tests/textures/encoders/cjpeg_baseline.jpg");
    ASSERT_FALSE(jpeg.empty());
    const std::string picture(jpeg.begin(), jpeg.end());
    TempDir dir;
    for (const off_t size : {off_t(kMaxPictureFileSize), off_t(kMaxPictureFileSize) + 1}) {
        SCOPED_TRACE(size);
        const std::string path = dir.Path("padded.jpg");
        ASSERT_TRUE(WriteSparse(path, picture, size));
        TexturePool pool;
        std::vector<char> file = Writable(path);
        StdoutCapture capture;
        const int result = pool.LoadTexture(file.data(), "padded");
        const std::string log = capture.Finish();
        if (size == off_t(kMaxPictureFileSize)) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(log, std::string("Matched!\n") + kJpegBanner);
            EXPECT_NE(pool.GetTextureByName("padded"), nullptr);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(log, JpegRefusalLog(path));
        }
    }
}

}  // namespace
