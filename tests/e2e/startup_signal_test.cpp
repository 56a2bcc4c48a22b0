// The stop signals (SIGTERM, SIGINT, SIGHUP, SIGQUIT) before the main loop,
// each run on an X server of the test's own that can switch to 640x480.
// Whatever start-up is doing (reading a huge demo script, waiting for a
// soundtrack FIFO that has no writer, or just beginning), it stops, gives the
// display mode back and ends the player by that signal. A signal the player
// was started with ignored stays ignored, and a start-up that fails gives the
// display back as well.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "console_lines.h"
#include "player_folder.h"
#include "player_process.h"
#include "switching_desktop.h"

namespace {

constexpr double kTimeout = 60.0;
constexpr double kEndsWithin = 10.0;  // "at once", with room for a loaded machine
constexpr int kSoundtrackMs = 30000;
const char kScript[] = "0 600000 1 0 0 - Interference Plugin\n";

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// The player's main thread waits for the soundtrack FIFO's writer.
bool WaitsForTheFifo(pid_t pid)
{
    return SystemCallOf(pid) == SYS_ppoll;
}

// The process has become the player (exec done); it may not have reached main.
bool IsPlayer(pid_t pid, const std::string& path)
{
    char target[4096];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && std::string(target, size_t(n)) == path;
}

enum class Moment {
    kAtExec,           // as soon as the process is the player
    kAfterBanner,      // the console's first line of the player's own
    kBeforeScriptBox,  // no kelda.kvd: just before (or while) its box shows
    kHugeScript,       // reading a kelda.kvd of 4 GiB (a loader that stops only
                       // at its end goes on to "Post Processing Script....")
    kSoundtrackFifo,   // waiting for data/mellot.mp3, a FIFO with no writer
};

struct StopCase {
    const char* name;
    Moment moment;
    bool switched;  // the display is at 640x480 when the signal comes
};

void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.name;
}

const StopCase kStopCases[] = {
    {"AtExec", Moment::kAtExec, false},
    {"AfterBanner", Moment::kAfterBanner, false},
    {"BeforeScriptBox", Moment::kBeforeScriptBox, true},
    {"HugeScript", Moment::kHugeScript, true},
    {"SoundtrackFifo", Moment::kSoundtrackFifo, true},
};

// The desktop's own X server, and a long soundtrack.
class StartUpSignal : public SwitchingDesktop {
};

class StartUpStops : public StartUpSignal,
                     public ::testing::WithParamInterface<std::tuple<StopCase, int>> {
};

TEST_P(StartUpStops, EndsThePlayerByTheSignalWithTheDisplayBack)
{
    const StopCase& c = std::get<0>(GetParam());
    const int signal = std::get<1>(GetParam());
    const bool script = c.moment == Moment::kHugeScript || c.moment == Moment::kSoundtrackFifo;
    if (c.moment == Moment::kHugeScript) {
        ASSERT_TRUE(folder_.WriteHugeScript());
    } else if (script) {
        ASSERT_TRUE(folder_.WriteScript(kScript));
    }
    if (c.moment == Moment::kSoundtrackFifo) {
        ASSERT_TRUE(folder_.MakeFolder("data"));
        ASSERT_EQ(0, mkfifo((folder_.Path() + "/data/mellot.mp3").c_str(), 0644));
    } else {
        ASSERT_TRUE(folder_.WriteSoundtrack(kSoundtrackMs));
    }

    PlayerProcess player(folder_.Path(), VideoDriver::Xvfb, Environment());
    const double deadline = MonotonicSeconds() + kTimeout;
    auto reached = [&] {
        switch (c.moment) {
        case Moment::kAtExec:
            return IsPlayer(player.Pid(), folder_.PlayerPath());
        case Moment::kAfterBanner:
            return player.ConsoleShows("Orvan Demo Player VORNEX");
        case Moment::kBeforeScriptBox:
        case Moment::kHugeScript:
            return player.ConsoleShows("Loading and post-processing demo script...");
        case Moment::kSoundtrackFifo:
            return WaitsForTheFifo(player.Pid());
        }
        return false;
    };
    while (player.Running() && !reached() && MonotonicSeconds() < deadline)
        usleep(1000);
    if (!player.Running() && c.moment == Moment::kSoundtrackFifo) {
        PlayerResult run = player.Wait(1.0);
        if (run.status == 1)
            GTEST_SKIP() << "the soundtrack's open refuses a FIFO without waiting\n" << Show(run);
    }
    ASSERT_TRUE(player.Running()) << Show(player.Wait(1.0));
    if (c.switched)
        ExpectMode(640, 480, "when the signal is sent");
    double took = 0;
    PlayerResult run = player.SignalAndWait(signal, kTimeout, &took);

    EXPECT_EQ(signal, run.signal) << Show(run);
    EXPECT_LT(took, kEndsWithin) << Show(run);
    const std::vector<std::string> lines = ConsoleLines(run.console);
    if (c.moment == Moment::kAtExec) {
        // Before main the default disposition ends it, with nothing logged.
        if (!lines.empty()) {
            EXPECT_EQ(StartUpStopLine(signal), lines.back()) << Show(run);
        }
    } else {
        ASSERT_FALSE(lines.empty()) << Show(run);
        EXPECT_EQ(StartUpStopLine(signal), lines.back()) << Show(run);
    }
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "entering mainloop")) << Show(run);
    if (c.moment == Moment::kHugeScript) {
        EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "Post Processing Script...."))
            << "the load went on to the script's end before it stopped\n"
            << Show(run);
    }
    ExpectMode(kDesktopWidth, kDesktopHeight, "after the player ended");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartUpStops,
    ::testing::Combine(::testing::ValuesIn(kStopCases), ::testing::ValuesIn(kStopSignals)),
    [](const ::testing::TestParamInfo<std::tuple<StopCase, int>>& info) {
        return std::string(std::get<0>(info.param).name) + SignalName(std::get<1>(info.param));
    });

// The ends of a start-up that fails after the switch give the display back
// too, with their own status and lines.
struct FailedStart {
    const char* name;
    bool script;
    bool soundtrack;
    const char* lastLine;
};

void PrintTo(const FailedStart& c, std::ostream* out)
{
    *out << c.name;
}

const FailedStart kFailedStarts[] = {
    {"NoScript", false, true, "Loading and post-processing demo script..."},
    {"NoSoundtrack", true, false, "File Not Found"},
};

class FailedStartUp : public StartUpSignal, public ::testing::WithParamInterface<FailedStart> {
};

TEST_P(FailedStartUp, EndsWithStatusOneAndTheDisplayBack)
{
    const FailedStart& c = GetParam();
    if (c.script) {
        ASSERT_TRUE(folder_.WriteScript(kScript));
    }
    if (c.soundtrack) {
        ASSERT_TRUE(folder_.WriteSoundtrack(kSoundtrackMs));
    }
    std::map<std::string, std::string> environment = Environment();
    environment["KELDA_UNATTENDED"] = "1";  // the missing script's box is printed
    PlayerProcess player(folder_.Path(), VideoDriver::Xvfb, environment);
    PlayerResult run = player.Wait(kTimeout);

    ASSERT_TRUE(run.exited) << Show(run);
    EXPECT_EQ(1, run.status) << Show(run);
    const std::vector<std::string> lines = ConsoleLines(run.console);
    ASSERT_FALSE(lines.empty()) << Show(run);
    EXPECT_EQ(c.lastLine, lines.back()) << Show(run);
    ExpectMode(kDesktopWidth, kDesktopHeight, "after the player ended");
}

INSTANTIATE_TEST_SUITE_P(Table, FailedStartUp, ::testing::ValuesIn(kFailedStarts),
                         [](const ::testing::TestParamInfo<FailedStart>& info) {
                             return info.param.name;
                         });

// Sets a signal's disposition to ignored for a scope, as nohup or a
// background job starts the player.
class IgnoredInScope {
public:
    explicit IgnoredInScope(int signal) : signal_(signal)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(signal_, &ignore, &previous_);
    }
    ~IgnoredInScope() { sigaction(signal_, &previous_, nullptr); }

private:
    int signal_;
    struct sigaction previous_;
};

class IgnoredSignal : public StartUpSignal, public ::testing::WithParamInterface<int> {
};

TEST_P(IgnoredSignal, LeavesTheStartUpGoingAndTheRunPlays)
{
    const int signal = GetParam();
    ASSERT_TRUE(folder_.WriteScript(kScript));
    ASSERT_TRUE(folder_.WriteSoundtrack(1500));
    std::unique_ptr<PlayerProcess> player;
    {
        IgnoredInScope ignored(signal);
        player.reset(new PlayerProcess(folder_.Path(), VideoDriver::Xvfb, Environment()));
    }
    const double deadline = MonotonicSeconds() + kTimeout;
    while (player->Running() && !player->ConsoleShows("Loading Effect Plugins...") &&
           MonotonicSeconds() < deadline)
        usleep(1000);
    ASSERT_TRUE(player->Running()) << Show(player->Wait(1.0));
    ASSERT_EQ(0, kill(player->Pid(), signal));
    PlayerResult run = player->Wait(kTimeout);

    ASSERT_TRUE(run.exited) << Show(run);
    EXPECT_EQ(0, run.status) << Show(run);
    const std::vector<std::string> lines = ConsoleLines(run.console);
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), StartUpStopLine(signal))) << Show(run);
    std::vector<std::string> end = {"entering mainloop"};
    for (const std::string& line : ExpectedShutdown())
        end.push_back(line);
    ASSERT_GE(lines.size(), end.size()) << Show(run);
    EXPECT_EQ(end, std::vector<std::string>(lines.end() - long(end.size()), lines.end()))
        << Show(run);
    ExpectMode(kDesktopWidth, kDesktopHeight, "after the run");
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignal, ::testing::ValuesIn(kStopSignals),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return SignalName(info.param);
                         });

}  // namespace
