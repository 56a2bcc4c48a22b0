// The player with an "Impact" of the user's own whose every glyph is a star
// of 301 points that crosses itself 44,849 times (make_crafted_font.py):
// start-up no longer stalls on the outline text, the run plays, and SIGTERM
// while the text's font is being built ends the player by that signal. Each
// run has a home of its own with the face in its font folder, so the real
// user's fonts and caches are left alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "console_lines.h"
#include "file_contents.h"
#include "player_folder.h"
#include "player_process.h"

namespace {

constexpr double kTimeout = 60.0;     // each run's bound; the face once held start-up longer
constexpr double kEndsWithin = 10.0;  // "at once", with room for a loaded machine
const char kScript[] = "0 600000 1 0 0 - Quillet Plugin\n";

// The system's fonts and settings, the user's font folder, and caches in the
// user's cache folder only: the system's own configuration would have a run
// as root write them to the system's cache folder.
const char kFontConfig[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
    "<fontconfig>\n"
    "  <dir>/usr/share/fonts</dir>\n"
    "  <dir prefix=\"xdg\">fonts</dir>\n"
    "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
    "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
    "</fontconfig>\n";

class CraftedImpact : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.AddPlayer());
        ASSERT_TRUE(folder_.AddPlugin("quillet"));
        ASSERT_TRUE(folder_.WriteScript(kScript));
        ASSERT_TRUE(LinkProjectData(folder_));
        ASSERT_TRUE(folder_.WriteSoundtrack(1500));
        const std::string face = FileContents(KELDA_CRAFTED_IMPACT);
        ASSERT_FALSE(face.empty()) << KELDA_CRAFTED_IMPACT;
        ASSERT_TRUE(folder_.WriteFile("home/data/fonts/Impact-Stars.ttf", face));
        ASSERT_TRUE(folder_.MakeFolder("home/cache"));
        ASSERT_TRUE(folder_.MakeFolder("home/config/fontconfig"));
        ASSERT_TRUE(folder_.WriteFile("home/fonts.conf", kFontConfig));
    }

    std::map<std::string, std::string> Environment() const
    {
        const std::string home = folder_.Path() + "/home";
        return {{"HOME", home},
                {"XDG_DATA_HOME", home + "/data"},
                {"XDG_CACHE_HOME", home + "/cache"},
                {"XDG_CONFIG_HOME", home + "/config"},
                {"FONTCONFIG_FILE", home + "/fonts.conf"}};
    }

    PlayerFolder folder_;
};

}  // namespace

TEST_F(CraftedImpact, StartsAndPlays)
{
    PlayerProcess player(folder_.Path(), VideoDriver::Offscreen, Environment());
    PlayerResult run = player.Wait(kTimeout);

    ASSERT_TRUE(run.exited) << Show(run);
    EXPECT_EQ(0, run.status) << Show(run);
    const std::vector<std::string> lines = ConsoleLines(run.console);
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), InitMessage("quillet"))) << Show(run);
    std::vector<std::string> end = {"entering mainloop"};
    for (const std::string& line : ExpectedShutdown())
        end.push_back(line);
    ASSERT_GE(lines.size(), end.size()) << Show(run);
    EXPECT_EQ(end, std::vector<std::string>(lines.end() - long(end.size()), lines.end())) << Show(run);
}

// fontconfig is first asked for a face while the effect's Init builds its
// font; the user's fonts.conf, a FIFO with no writer, holds it there until
// SIGTERM cuts the open short. fontconfig then goes on without that file,
// finds the face, and the build must stop before its glyphs.
TEST_F(CraftedImpact, SigtermWhileTheFontBuildsEndsThePlayerByIt)
{
    ASSERT_EQ(0, mkfifo((folder_.Path() + "/home/config/fontconfig/fonts.conf").c_str(), 0644));
    PlayerProcess player(folder_.Path(), VideoDriver::Offscreen, Environment());
    const double deadline = MonotonicSeconds() + kTimeout;
    auto building = [&] {
        return player.ConsoleShows("Initializing Plugins...") && player.ConsoleShows(InitMessage("quillet")) &&
               SystemCallOf(player.Pid()) == SYS_openat;
    };
    while (player.Running() && !building() && MonotonicSeconds() < deadline)
        usleep(1000);
    ASSERT_TRUE(player.Running()) << Show(player.Wait(1.0));
    ASSERT_TRUE(building()) << Show(player.Wait(1.0));

    double took = 0;
    PlayerResult run = player.SignalAndWait(SIGTERM, kTimeout, &took);

    EXPECT_EQ(SIGTERM, run.signal) << Show(run);
    EXPECT_LT(took, kEndsWithin) << Show(run);
    const std::vector<std::string> lines = ConsoleLines(run.console);
    ASSERT_FALSE(lines.empty()) << Show(run);
    EXPECT_EQ(StartUpStopLine(SIGTERM), lines.back()) << Show(run);
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "entering mainloop")) << Show(run);
}
