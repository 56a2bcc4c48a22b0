// The stop signals during play, a terminal that is closed or stopped, a pipe
// that is no longer read and a log past the file-size limit, each run on an X
// server of the test's own that can switch to 640x480. Every end gives the
// desktop its mode back, and none waits on a console that cannot be written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "console_lines.h"
#include "player_folder.h"
#include "player_process.h"
#include "switching_desktop.h"

namespace {

constexpr double kTimeout = 60.0;
// A stop that a held console must not delay: the shutdown itself takes half
// a second; the rest is room for a loaded machine, far below a wait for a
// console that never takes the line.
constexpr double kEndsWithin = 5.0;
constexpr int kSoundtrackMs = 30000;
const char kScript[] = "0 600000 1 0 0 - Interference Plugin\n";
// "parameter support undefined" on every frame: a console that is not read
// soon holds the player.
const char kLoggingScript[] =
    "0 600000 0 0 0 - send param\n"
    "0 600000 1 0 0 - Interference Plugin\n";

std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t n)
{
    return std::vector<std::string>(lines.end() - long(std::min(n, lines.size())), lines.end());
}

class PlaySignal : public SwitchingDesktop {
protected:
    bool Prepare(const char* script, int soundtrackMs = kSoundtrackMs)
    {
        return folder_.WriteScript(script) && folder_.WriteSoundtrack(soundtrackMs);
    }

    // Waits until the player's main thread waits in a write.
    static bool WaitForHeldWrite(PlayerProcess& player)
    {
        const double deadline = MonotonicSeconds() + kTimeout;
        while (player.Running() && MonotonicSeconds() < deadline) {
            if (SystemCallOf(player.Pid()) == SYS_write)
                return true;
            usleep(1000);
        }
        return false;
    }
};

// During play every stop signal closes the window as a window manager does:
// the normal shutdown runs. SIGQUIT (Ctrl-\) then ends the player by itself,
// as its sender expects; the others end it with status 0.
class PlayStops : public PlaySignal, public ::testing::WithParamInterface<int> {
};

TEST_P(PlayStops, RunTheShutdownAndGiveTheDisplayBack)
{
    const int signal = GetParam();
    ASSERT_TRUE(Prepare(kScript));
    PlayerProcess player(folder_.Path(), VideoDriver::Xvfb, Environment());
    ASSERT_TRUE(WaitForLine(player, "entering mainloop", kTimeout)) << Show(player.Wait(1.0));
    ExpectMode(640, 480, "during play");
    double took = 0;
    PlayerResult run = player.SignalAndWait(signal, kTimeout, &took);

    if (signal == SIGQUIT) {
        EXPECT_EQ(SIGQUIT, run.signal) << Show(run);
    } else {
        ASSERT_TRUE(run.exited) << Show(run);
        EXPECT_EQ(0, run.status) << Show(run);
    }
    EXPECT_LT(took, kEndsWithin) << Show(run);
    const std::vector<std::string> shutdown = ExpectedShutdown();
    EXPECT_EQ(shutdown, Tail(ConsoleLines(run.console), shutdown.size())) << Show(run);
    ExpectMode(kDesktopWidth, kDesktopHeight, "after the run");
}

INSTANTIATE_TEST_SUITE_P(Signals, PlayStops, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return SignalName(info.param);
                         });

// The terminal the player runs in is closed (its window, or the session that
// held it): the player gets SIGHUP and its console writes fail from then on.
// In start-up it stops and ends by SIGHUP; in play it shuts down as for any
// close. Neither waits on the writes that fail.
struct Closing {
    const char* name;
    bool inPlay;
};

void PrintTo(const Closing& c, std::ostream* out)
{
    *out << c.name;
}

class ClosedTerminal : public PlaySignal, public ::testing::WithParamInterface<Closing> {
};

TEST_P(ClosedTerminal, EndsThePlayerWithTheDisplayBack)
{
    const Closing& c = GetParam();
    ASSERT_TRUE(Prepare(kScript));
    if (!c.inPlay) {
        ASSERT_TRUE(folder_.WriteHugeScript());  // the start-up is still reading it
    }
    PlayerProcess player(folder_.Path(), VideoDriver::Xvfb, Environment(), ConsoleSink::Terminal);
    const char* reached = c.inPlay ? "entering mainloop" : "Loading and post-processing demo script...";
    ASSERT_TRUE(player.ReadConsoleUntil(reached, kTimeout)) << Show(player.Wait(1.0));
    ExpectMode(640, 480, "when the terminal is closed");
    player.CloseConsole();
    const double closed = MonotonicSeconds();
    PlayerResult run = player.Wait(kTimeout);

    if (c.inPlay) {
        ASSERT_TRUE(run.exited) << Show(run);
        EXPECT_EQ(0, run.status) << Show(run);
    } else {
        EXPECT_EQ(SIGHUP, run.signal) << Show(run);
    }
    EXPECT_LT(MonotonicSeconds() - closed, kEndsWithin) << Show(run);
    ExpectMode(kDesktopWidth, kDesktopHeight, "after the player ended");
}

INSTANTIATE_TEST_SUITE_P(Moments, ClosedTerminal,
                         ::testing::Values(Closing{"InStartUp", false}, Closing{"InPlay", true}),
                         [](const ::testing::TestParamInfo<Closing>& info) {
                             return info.param.name;
                         });

// A console that holds its writes: a terminal stopped with Ctrl-S, or a pipe
// whose reader has stopped reading. Until a signal the player waits for it,
// as a program writing there does; a stop signal then ends the player at
// once, dropping what the console does not take.
struct Holding {
    const char* name;
    ConsoleSink sink;
    bool inPlay;
    int signal;
};

void PrintTo(const Holding& c, std::ostream* out)
{
    *out << c.name;
}

const Holding kHoldings[] = {
    {"StoppedTerminalInStartUp", ConsoleSink::Terminal, false, SIGINT},
    {"StoppedTerminalInPlay", ConsoleSink::Terminal, true, SIGTERM},
    {"UnreadPipeInPlay", ConsoleSink::Pipe, true, SIGTERM},
};

class HeldConsole : public PlaySignal, public ::testing::WithParamInterface<Holding> {
};

TEST_P(HeldConsole, DoesNotHoldAStop)
{
    const Holding& c = GetParam();
    ASSERT_TRUE(Prepare(c.sink == ConsoleSink::Pipe ? kLoggingScript : kScript));
    PlayerProcess player(folder_.Path(), VideoDriver::Xvfb, Environment(), c.sink);
    if (c.sink == ConsoleSink::Pipe) {
        ASSERT_TRUE(player.ShrinkConsolePipe());
    }
    if (c.inPlay) {
        ASSERT_TRUE(player.ReadConsoleUntil("entering mainloop", kTimeout)) << Show(player.Wait(1.0));
        ExpectMode(640, 480, "during play");
    }
    if (c.sink == ConsoleSink::Terminal) {
        ASSERT_TRUE(player.HoldConsole());
    }
    // Nothing is written during play on a terminal: there the shutdown's
    // first line is the one held.
    if (!c.inPlay || c.sink != ConsoleSink::Terminal) {
        ASSERT_TRUE(WaitForHeldWrite(player)) << Show(player.Wait(1.0));
    }
    double took = 0;
    PlayerResult run = player.SignalAndWait(c.signal, kTimeout, &took);

    if (c.inPlay) {
        ASSERT_TRUE(run.exited) << Show(run);
        EXPECT_EQ(0, run.status) << Show(run);
    } else {
        EXPECT_EQ(c.signal, run.signal) << Show(run);
    }
    EXPECT_LT(took, kEndsWithin) << Show(run);
    ExpectMode(kDesktopWidth, kDesktopHeight, "after the player ended");
}

INSTANTIATE_TEST_SUITE_P(Consoles, HeldConsole, ::testing::ValuesIn(kHoldings),
                         [](const ::testing::TestParamInfo<Holding>& info) {
                             return info.param.name;
                         });

// A log written to a file under a file-size limit (ulimit -f) is cut at the
// limit, as on a full disk, and the demo plays on to its end.
TEST_F(PlaySignal, ALogPastTheFileSizeLimitIsCutAndTheRunPlays)
{
    constexpr unsigned long long kLimit = 1024;
    ASSERT_TRUE(Prepare(kScript, 1500));
    PlayerProcess player(folder_.Path(), VideoDriver::Xvfb, Environment(), ConsoleSink::File, {}, 0,
                         kLimit);
    PlayerResult run = player.Wait(kTimeout);

    ASSERT_TRUE(run.exited) << Show(run);
    EXPECT_EQ(0, run.status) << Show(run);
    EXPECT_EQ(kLimit, run.console.size()) << Show(run);
    const std::vector<std::string> lines = ConsoleLines(run.console);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("Orvan_Core::Orvan_Core() Debug Console Created Successfully", lines.front());
    ExpectMode(kDesktopWidth, kDesktopHeight, "after the run");
}

}  // namespace
