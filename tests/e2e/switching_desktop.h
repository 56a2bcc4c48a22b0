// A desktop of the test's own for runs that switch the display: an X server
// at 800x600 that offers 640x480 as well, so the test sees whether the player
// gave the desktop its mode back. With a folder holding the player and one
// plugin.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "player_folder.h"
#include "player_process.h"
#include "x11_client.h"
#include "xvfb_server.h"

constexpr int kDesktopWidth = 800;
constexpr int kDesktopHeight = 600;

class SwitchingDesktop : public ::testing::Test {
protected:
    void SetUp() override;

    // Attended, so that a box would wait for a click.
    std::map<std::string, std::string> Environment() const;

    // The screen's mode is width x height.
    void ExpectMode(int width, int height, const char* when);

    // Waits until the player's console file shows line, at most timeoutSeconds.
    static bool WaitForLine(PlayerProcess& player, const std::string& line, double timeoutSeconds);

    XvfbServer server_{kDesktopWidth, kDesktopHeight};
    std::unique_ptr<X11Client> x11_;
    PlayerFolder folder_;
};
