// The player's message boxes, waiting for a click on an X server of the
// test's own, and the signals that end a session. SIGTERM and SIGINT close
// the box and stop the start-up, which ends the player by that signal;
// SIGKILL ends the player at once. In every case no process of the box
// outlives the player.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "console_lines.h"
#include "file_contents.h"
#include "player_folder.h"
#include "player_process.h"
#include "x11_client.h"
#include "xvfb_server.h"

namespace {

constexpr double kTimeout = 60.0;
constexpr int kSoundtrackMs = 30000;  // far longer than any run here

// A process's state letter and parent from /proc; false when it is gone.
bool ReadStat(pid_t pid, char* state, pid_t* parent)
{
    const std::string stat = FileContents("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may hold anything; what follows does not.
    const std::string::size_type name = stat.rfind(')');
    if (name == std::string::npos)
        return false;
    int ppid = 0;
    if (sscanf(stat.c_str() + name + 1, " %c %d", state, &ppid) != 2)
        return false;
    *parent = ppid;
    return true;
}

std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc)
        return children;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = strtol(entry->d_name, &end, 10);
        char state = 0;
        pid_t ppid = 0;
        if (*end == '\0' && pid > 0 && ReadStat(pid_t(pid), &state, &ppid) && ppid == parent)
            children.push_back(pid_t(pid));
    }
    closedir(proc);
    return children;
}

// Neither gone nor a zombie waiting for its reaper.
bool Alive(pid_t pid)
{
    char state = 0;
    pid_t parent = 0;
    return ReadStat(pid, &state, &parent) && state != 'Z' && state != 'X';
}

// The player's box processes, once its box titled caption shows on the
// display: a box that waits for its click. Empty when none came.
std::vector<pid_t> WaitForBox(PlayerProcess& player, const std::string& display,
                              const char* caption)
{
    X11Client x11(display.c_str());
    const double deadline = MonotonicSeconds() + kTimeout;
    while (x11.Connected() && player.Running() && MonotonicSeconds() < deadline) {
        if (x11.FindWindowTitled(caption))
            return ChildrenOf(player.Pid());
        usleep(1000);
    }
    return {};
}

enum class Box {
    kFullscreen,     // a screen that cannot switch to 640x480
    kMissingScript,  // no kelda.kvd beside the player
};

struct SignalCase {
    const char* name;
    Box box;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out)
{
    *out << c.name;
}

const SignalCase kCases[] = {
    {"FullscreenBoxSigterm", Box::kFullscreen, SIGTERM},
    {"FullscreenBoxSigint", Box::kFullscreen, SIGINT},
    {"FullscreenBoxSighup", Box::kFullscreen, SIGHUP},
    {"FullscreenBoxSigquit", Box::kFullscreen, SIGQUIT},
    {"FullscreenBoxSigkill", Box::kFullscreen, SIGKILL},
    {"ScriptBoxSigterm", Box::kMissingScript, SIGTERM},
    {"ScriptBoxSigint", Box::kMissingScript, SIGINT},
    {"ScriptBoxSighup", Box::kMissingScript, SIGHUP},
};

// The caption of each box.
const char* Caption(Box box)
{
    return box == Box::kFullscreen ? "error" : "ERROR";
}

class BoxSignal : public ::testing::TestWithParam<SignalCase> {
};

TEST_P(BoxSignal, ClosesTheBoxAndEndsThePlayer)
{
    const SignalCase& c = GetParam();
    XvfbServer server(c.box == Box::kFullscreen ? 800 : 640, c.box == Box::kFullscreen ? 600 : 480);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    PlayerFolder folder;
    ASSERT_TRUE(folder.AddPlayer());
    ASSERT_TRUE(folder.AddPlugin("pravik"));
    ASSERT_TRUE(folder.WriteSoundtrack(kSoundtrackMs));
    if (c.box == Box::kFullscreen) {
        ASSERT_TRUE(folder.WriteScript("0 600000 1 0 0 - Interference Plugin\n"));
    }

    // Attended: the box waits for a click that never comes.
    PlayerProcess player(folder.Path(), VideoDriver::Xvfb,
                         {{"DISPLAY", server.Display()}, {"KELDA_UNATTENDED", ""}});
    const std::vector<pid_t> boxes = WaitForBox(player, server.Display(), Caption(c.box));
    ASSERT_FALSE(boxes.empty()) << "no box waited (the X box needs xfonts-base)\n"
                                << Show(player.Wait(1.0));
    double took = 0;
    PlayerResult run = player.SignalAndWait(c.signal, kTimeout, &took);

    if (c.signal == SIGKILL) {
        EXPECT_EQ(SIGKILL, run.signal) << Show(run);
    } else {
        // Start-up stops at the signal and ends the player by it: nothing played.
        EXPECT_EQ(c.signal, run.signal) << Show(run);
        EXPECT_LT(took, 10.0) << Show(run);
        const std::vector<std::string> lines = ConsoleLines(run.console);
        const std::vector<std::string> end = {
            c.box == Box::kFullscreen ? "ERROR: Cannot go fullscreen!"
                                      : "Loading and post-processing demo script...",
            StartUpStopLine(c.signal)};
        ASSERT_GE(lines.size(), end.size()) << Show(run);
        EXPECT_EQ(end, std::vector<std::string>(lines.end() - long(end.size()), lines.end()))
            << Show(run);
    }

    // The box's processes go with the player: reaped by it, or, after a
    // SIGKILL, ended by the kernel when their parent died.
    for (pid_t box : boxes) {
        const double deadline = MonotonicSeconds() + 5.0;
        while (Alive(box) && MonotonicSeconds() < deadline)
            usleep(10000);
        EXPECT_FALSE(Alive(box)) << "box process " << box << " outlived the player";
        if (Alive(box))
            kill(box, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BoxSignal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

// When a signal has ended the X11 box's process, SDL tries its other boxes:
// with a Wayland display named it runs zenity, forked after the signal. That
// process is ended too, as soon as it is forked, so the player still ends by
// the signal at once. The zenity here would note its pid and wait half a
// minute: one that got as far as running its script must be gone as well.
TEST(BoxSignalFallback, ZenityForkedAfterTheSignalIsEndedToo)
{
    XvfbServer server(640, 480);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    PlayerFolder folder;
    ASSERT_TRUE(folder.AddPlayer());
    ASSERT_TRUE(folder.AddPlugin("pravik"));
    ASSERT_TRUE(folder.WriteSoundtrack(kSoundtrackMs));
    const std::string noted = folder.Path() + "/zenity.pid";
    ASSERT_TRUE(folder.WriteFile("bin/zenity", "#!/bin/sh\necho $$ > '" + noted +
                                                   "'\nexec sleep 30\n"));
    ASSERT_EQ(0, chmod((folder.Path() + "/bin/zenity").c_str(), 0755));
    const char* path = getenv("PATH");

    PlayerProcess player(folder.Path(), VideoDriver::Xvfb,
                         {{"DISPLAY", server.Display()},
                          {"KELDA_UNATTENDED", ""},
                          {"WAYLAND_DISPLAY", "kelda-test-no-such-display"},
                          {"PATH", folder.Path() + "/bin:" + (path ? path : "/usr/bin:/bin")}});
    const std::vector<pid_t> boxes = WaitForBox(player, server.Display(), "ERROR");
    ASSERT_FALSE(boxes.empty()) << "no box waited\n" << Show(player.Wait(1.0));
    double took = 0;
    PlayerResult run = player.SignalAndWait(SIGTERM, kTimeout, &took);

    EXPECT_EQ(SIGTERM, run.signal) << Show(run);
    EXPECT_LT(took, 10.0) << Show(run);
    const std::string zenity = FileContents(noted);
    if (!zenity.empty()) {
        const pid_t zenityPid = pid_t(atol(zenity.c_str()));
        const double deadline = MonotonicSeconds() + 5.0;
        while (Alive(zenityPid) && MonotonicSeconds() < deadline)
            usleep(10000);
        EXPECT_FALSE(Alive(zenityPid)) << "zenity outlived the player";
        if (Alive(zenityPid))
            kill(zenityPid, SIGKILL);
    }
}

}  // namespace
