// The open behind every file the player reads by name (the demo script, the
// pictures, the plugin libraries' check): what it hands back for a regular
// file, and what it leaves behind for a terminal it refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host_file.h"

namespace {

// The flag that keeps a FIFO's open from waiting is gone once the file is
// known to be regular: the caller reads as from any descriptor.
TEST(RegularFileDescriptor, IsAnOrdinaryBlockingReadOnlyDescriptor)
{
    const std::string path = ::testing::TempDir() + "regular_file." + std::to_string(getpid());
    const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(made, 0);
    ASSERT_EQ(ftruncate(made, 1234), 0);
    close(made);
    uint64_t size = 0;
    const int fd = OpenRegularFileDescriptor(path, &size);
    unlink(path.c_str());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(size, 1234u);
    const int status = fcntl(fd, F_GETFL);
    EXPECT_EQ(status & O_NONBLOCK, 0);
    EXPECT_EQ(status & O_ACCMODE, O_RDONLY);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
}

// A session leader without a controlling terminal takes the first terminal
// it opens as its own unless the open says otherwise, even one it closes at
// once. The player's open of a terminal named like its script or a picture
// must not do that: the terminal's hang-up and job control would reach the
// player.
TEST(RegularFileDescriptor, TerminalIsRefusedWithoutBecomingTheControllingTerminal)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master))
        GTEST_SKIP() << "no pseudo-terminal here";
    const std::string terminal = ptsname(master);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (setsid() < 0)
                std::exit(2);
            uint64_t size = 0;
            if (OpenRegularFileDescriptor(terminal, &size) != -1)
                std::exit(3);
            // Opens only for a process that has a controlling terminal.
            const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
            std::exit(tty < 0 && errno == ENXIO ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    close(master);
}

}  // namespace
