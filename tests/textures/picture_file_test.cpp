// Picture files read whole for the importers' checks: only regular files,
// only up to the size given, and only when their first bytes are the
// format's; a file of another kind is refused before it is read whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host_file.h"
#include "texture_files.h"

namespace {

const std::vector<uint8_t> kJpegStart = {0xFF, 0xD8, 0xFF};

struct ReadCase {
    const char* label;
    Bytes file;
    size_t maxSize;
    std::vector<uint8_t> start;
    bool read;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.label;
}

Bytes Starting(const std::vector<uint8_t>& start, size_t size)
{
    Bytes bytes(size, 0x42);
    std::copy(start.begin(), start.end(), bytes.begin());
    return bytes;
}

class PictureFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PictureFile, IsReadWholeOrRefused)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("picture", c.file);
    std::vector<uint8_t> contents;
    EXPECT_EQ(ReadWholeFile(path, c.maxSize, contents, c.start), c.read);
    if (c.read) {
        EXPECT_EQ(contents, c.file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureFile,
    ::testing::Values(ReadCase{"at_the_size_cap", Starting(kJpegStart, 64), 64, kJpegStart, true},
                      ReadCase{"one_byte_over_the_size_cap", Starting(kJpegStart, 65), 64, kJpegStart, false},
                      ReadCase{"only_its_start", kJpegStart, 64, kJpegStart, true},
                      ReadCase{"shorter_than_the_start", {0xFF, 0xD8}, 64, kJpegStart, false},
                      ReadCase{"another_start", Starting({0xFF, 0xD8, 0x00}, 64), 64, kJpegStart, false},
                      ReadCase{"any_start_asked_for_none", Starting({'B', 'M'}, 64), 64, {}, true},
                      ReadCase{"empty_asked_for_no_start", {}, 64, {}, true}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

// Files that hold no picture are refused before they take any memory: one
// of another kind as large as the cap by its first bytes, one of two
// gigabytes by its size.
TEST(PictureFileUnread, FileOfAnotherKindOrOverTheCapTakesNoMemory)
{
    TempDir dir;
    const std::pair<std::string, off_t> files[] = {{"Not a picture.", off_t(kMaxPictureFileSize)},
                                                   {"\xFF\xD8\xFF\xE0", off_t(2) << 30}};
    for (const auto& [start, size] : files) {
        SCOPED_TRACE(start);
        const std::string path = dir.Path("huge");
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, start.data(), start.size()), ssize_t(start.size()));
        ASSERT_EQ(ftruncate(fd, size), 0);
        ASSERT_EQ(close(fd), 0);
        std::vector<uint8_t> contents;
        EXPECT_FALSE(ReadWholeFile(path, kMaxPictureFileSize, contents, kJpegStart));
        EXPECT_EQ(contents.capacity(), 0u);
    }
}

// A FIFO is never opened to wait for a writer, nor read. Were the read to
// wait, a writer opened after a generous while lets it end.
TEST(PictureFileUnread, FifoIsRefusedAtOnce)
{
    TempDir dir;
    const std::string path = dir.Path("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    std::vector<uint8_t> contents;
    std::future<bool> read =
        std::async(std::launch::async, [&] { return ReadWholeFile(path, kMaxPictureFileSize, contents); });
    const bool ended = read.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) {
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            close(writer);
    }
    EXPECT_TRUE(ended) << "the read waited for a writer";
    EXPECT_FALSE(read.get());
}

}  // namespace
