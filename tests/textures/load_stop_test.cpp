// SIGINT or SIGTERM while a plugin's picture loads during start-up. The JPEG
// check stops as failed and leaves ending the run to the start-up, which ends
// it right after the import: a load that a signal cut short is never logged
// as a refused picture, nor handed to its plugin as one. A stop request
// stays for the life of the process, so each case runs in a process of its
// own, with the signal handler of the run, and the console on standard error.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "jpeg_coded_data.h"
#include "libjpeg_allocations.h"
#include "stop_request.h"
#include "texture_files.h"
#include "texture_pool.h"

namespace {

std::vector<char> Writable(const std::string& text)
{
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

// In the child: the run's handler, and the console on standard error, where
// the death test reads it.
void AsTheRun()
{
    PlatformWatchStopSignals();
    fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

::testing::Matcher<const std::string&> ConsoleIs(const std::string& lines)
{
    return ::testing::Matcher<const std::string&>(lines);
}

const char kStopLine[] = "Start-up stopped by SIGTERM; nothing played\n";

// Forked where it stands, so that the picture's folder is the test's own and
// goes with it.
class LoadStop : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

// A progressive picture: its check runs through every scan before the first
// row comes out.
TEST_F(LoadStop, FailsTheJpegCheck)
{
    TempDir dir;
    ASSERT_TRUE(Cjpeg(dir.Path("big.jpg"), 1024, 1024, 3, Pattern(1024, 1024, 3), "-progressive"))
        << "cjpeg (libjpeg-turbo-progs)";
    const Bytes jpeg = ReadWhole(dir.Path("big.jpg"));
    ASSERT_TRUE(JpegCodedDataWhole(jpeg.data(), jpeg.size(), true));
    EXPECT_EXIT(
        {
            AsTheRun();
            raise(SIGTERM);
            std::exit(JpegCodedDataWhole(jpeg.data(), jpeg.size(), true) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), ConsoleIs(""));
}

// The signal comes at libjpeg's first allocation, the check's own: the check
// fails, and start-up ends before the importer's refusal and the pool's.
TEST_F(LoadStop, DuringTheJpegCheckEndsStartUpWithoutARefusedPicture)
{
    ASSERT_TRUE(LibjpegAllocations::Interposing()) << "libjpeg's allocations do not reach the test program";
    TempDir dir;
    ASSERT_TRUE(Cjpeg(dir.Path("big.jpg"), 1024, 1024, 3, Pattern(1024, 1024, 3), "-progressive"))
        << "cjpeg (libjpeg-turbo-progs)";
    std::vector<char> file = Writable(dir.Path("big.jpg"));
    EXPECT_EXIT(
        {
            AsTheRun();
            TexturePool pool;
            LibjpegAllocations allocations;
            allocations.RaiseAt(1, SIGTERM);
            pool.LoadTexture(file.data(), "big");
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM),
        ConsoleIs(std::string("Matched!\n") + kJpegBanner + kStopLine));
}

// An importer whose work a signal cut short: start-up ends as it returns.
int StoppedImport(char*, Texture*)
{
    raise(SIGTERM);
    return -1;
}

TEST_F(LoadStop, DuringAnyImportEndsStartUpBeforeTheFailedLoadIsReported)
{
    std::vector<char> file = Writable("picture.stp");
    EXPECT_EXIT(
        {
            AsTheRun();
            TexturePool pool;
            pool.RegisterImporter(StoppedImport, "Stopped Importer", "stp", 0);
            pool.LoadTexture(file.data(), "picture");
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), ConsoleIs(std::string("Matched!\n") + kStopLine));
}

}  // namespace
