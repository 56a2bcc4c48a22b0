/*
 * Sets up a test desktop and gives tests ways to check the X screen mode and to wait for console
 * lines. SetUp needs the Xvfb display first, then connects a client, adds the 640x480 mode and
 * fills the folder, so ExpectMode can rely on x11_.
 */
#include "switching_desktop.h"

#include <unistd.h>


void SwitchingDesktop::SetUp()
{
    ASSERT_FALSE(server_.Display().empty()) << "Xvfb did not start";
    x11_.reset(new X11Client(server_.Display().c_str()));
    ASSERT_TRUE(x11_->Connected());
    ASSERT_TRUE(x11_->AddScreenMode(640, 480));
    ASSERT_TRUE(folder_.AddPlayer());
    ASSERT_TRUE(folder_.AddPlugin("pravik"));
}

std::map<std::string, std::string> SwitchingDesktop::Environment() const
{
    return {{"DISPLAY", server_.Display()}, {"KELDA_UNATTENDED", ""}};
}

void SwitchingDesktop::ExpectMode(int width, int height, const char* when)
{
    int w = 0, h = 0;
    ASSERT_TRUE(x11_->ScreenMode(&w, &h)) << when;
    // Comparing "WxH" strings puts both modes into one readable failure message.
    EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height),
              std::to_string(w) + "x" + std::to_string(h))
        << when;
}

bool SwitchingDesktop::WaitForLine(PlayerProcess& player, const std::string& line,
                                   double timeoutSeconds)
{
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    // Stops early with false once the player exits, instead of polling every millisecond until the
    // deadline.
    while (player.Running() && MonotonicSeconds() < deadline) {
        if (player.ConsoleShows(line))
            return true;
        usleep(1000);
    }
    return false;
}
