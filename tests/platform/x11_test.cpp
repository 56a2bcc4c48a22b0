#include <GL/gl.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "stop_request.h"
#include "test_window.h"
#include "unattended.h"
#include "win_handles.h"
#include "x11_client.h"

namespace {

// Armed, the next pipe2 call raises SIGTERM first. The box's guard makes its
// pipes with it, after the box was asked for and before the guard's own
// handlers take the signals: a signal just then is the player's alone.
std::atomic<bool> s_signalInPipe2{false};

}  // namespace

extern "C" int pipe2(int fds[2], int flags)
{
    using Pipe2 = int (*)(int*, int);
    static const Pipe2 real = reinterpret_cast<Pipe2>(dlsym(RTLD_NEXT, "pipe2"));
    if (s_signalInPipe2.exchange(false))
        raise(SIGTERM);
    return real(fds, flags);
}

namespace {

// Points SDL at the test X server; false when there is none.
bool UseTestDisplay()
{
    const char* display = std::getenv("KELDA_TEST_DISPLAY");
    if (!display || !*display)
        return false;
    setenv("DISPLAY", display, 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

// Waits until a box titled caption shows on the test X server.
bool WaitForBox(const char* caption)
{
    X11Client x11(std::getenv("KELDA_TEST_DISPLAY"));
    for (int tries = 0; x11.Connected() && tries < 20000; tries++) {
        if (x11.FindWindowTitled(caption))
            return true;
        usleep(1000);
    }
    return false;
}

DEVMODEA Mode(DWORD width, DWORD height)
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = 32;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return mode;
}

}  // namespace

TEST(X11, FullscreenWindowDrawsAndSwaps)
{
    if (!UseTestDisplay())
        GTEST_SKIP() << "KELDA_TEST_DISPLAY is not set";

    DEVMODEA refused = Mode(800, 600);
    EXPECT_EQ(DISP_CHANGE_BADMODE, ChangeDisplaySettingsA(&refused, CDS_FULLSCREEN));
    DEVMODEA mode = Mode(640, 480);
    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN));
    ASSERT_STREQ("x11", SDL_GetCurrentVideoDriver());

    TestWindow window;
    ASSERT_TRUE(OpenTestWindow(window));
    EXPECT_TRUE(SDL_GetWindowFlags(window.hwnd->sdlWindow) & SDL_WINDOW_FULLSCREEN);
    SDL_DisplayMode current;
    ASSERT_EQ(0, SDL_GetWindowDisplayMode(window.hwnd->sdlWindow, &current));
    EXPECT_EQ(640, current.w);
    EXPECT_EQ(480, current.h);

    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_TRUE(doubleBuffered);

    for (int frame = 0; frame < 3; ++frame) {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glReadBuffer(GL_BACK);
        unsigned char pixel[4] = {};
        glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(255, pixel[0]);
        EXPECT_EQ(0, pixel[1]);
        EXPECT_TRUE(SwapBuffers(window.hdc));
    }

    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsA(nullptr, 0));
    EXPECT_FALSE(SDL_GetWindowFlags(window.hwnd->sdlWindow) & SDL_WINDOW_FULLSCREEN)
        << "the desktop mode comes back when the window gives up the screen";
    CloseTestWindow(window);
}

// Under an X server a real box would wait for ever: the variable must stop it.
TEST(X11, DeclaredUnattendedRunNeverWaitsForABox)
{
    if (!UseTestDisplay())
        GTEST_SKIP() << "KELDA_TEST_DISPLAY is not set";
    ASSERT_TRUE(PlatformStartVideo());
    ASSERT_STREQ("x11", SDL_GetCurrentVideoDriver());
    setenv("KELDA_UNATTENDED", "1", 1);
    ASSERT_TRUE(PlatformIsUnattended());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IDOK, MessageBoxA(nullptr, "Error: Cannot go fullscreen properly", "error", MB_OK));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    setenv("KELDA_UNATTENDED", "0", 1);
    EXPECT_FALSE(PlatformIsUnattended()) << "\"0\" declares nothing";
    unsetenv("KELDA_UNATTENDED");
}

// Boxes after SIGINT or SIGTERM are printed, not waited for: the player is on
// its way out. Each case runs in a process of its own, attended, with a
// twenty-second alarm that ends a box left waiting.
class X11BoxAfterSignal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UseTestDisplay())
            GTEST_SKIP() << "KELDA_TEST_DISPLAY is not set";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

void KeepsTheSignal(int) {}

// The first box waits until SIGTERM closes it; the handler that stood before
// (here one that only keeps the signal) then has it, and the second box is
// only printed.
TEST_F(X11BoxAfterSignal, ALaterBoxIsPrinted)
{
    EXPECT_EXIT(
        {
            alarm(20);
            unsetenv("KELDA_UNATTENDED");
            signal(SIGTERM, KeepsTheSignal);
            std::thread([] {
                if (WaitForBox("error"))
                    kill(getpid(), SIGTERM);
            }).detach();
            const bool first = MessageBoxA(nullptr, "first box", "error", MB_OK) == IDOK;
            const bool second = MessageBoxA(nullptr, "second box", "error", MB_OK) == IDOK;
            std::exit(first && second ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "error: second box\n");
}

// A box after a signal the program's own handler has recorded is printed too.
TEST_F(X11BoxAfterSignal, ABoxAfterTheStopSignalIsPrinted)
{
    EXPECT_EXIT(
        {
            alarm(20);
            unsetenv("KELDA_UNATTENDED");
            PlatformWatchStopSignals();
            raise(SIGINT);
            std::exit(MessageBoxA(nullptr, "after the signal", "ERROR", MB_OK) == IDOK ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ERROR: after the signal\n");
}

// A signal that comes after the box was asked for, before the box's own
// handlers take over, is the player's alone: the box asks again under them,
// and is only printed.
TEST_F(X11BoxAfterSignal, ASignalJustBeforeTheBoxTakesOverIsNotMissed)
{
    EXPECT_EXIT(
        {
            alarm(20);
            unsetenv("KELDA_UNATTENDED");
            PlatformWatchStopSignals();
            s_signalInPipe2 = true;
            const bool answered = MessageBoxA(nullptr, "just before the box", "ERROR", MB_OK) == IDOK;
            std::exit(answered && !s_signalInPipe2 && PlatformStopSignal() == SIGTERM ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ERROR: just before the box\n");
}
