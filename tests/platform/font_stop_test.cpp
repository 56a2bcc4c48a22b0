// A stop request (SIGTERM through the run's own handler) before or while an
// outline font builds: no further glyph is built and the call answers FALSE.
// The handler and its record are the process's, so each case runs in a child
// of its own, which reports what it saw on standard error.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "font_lists.h"
#include "stop_request.h"
#include "test_window.h"
#include "win_font.h"
#include "win_handles.h"

namespace {

class FontStopTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Builds the capitals of a bold "Impact" on a test window's device context
// and prints which lists draw, which advance and which metrics were written:
// "ABC built; D...Z empty; none half made; result 0".
void BuildCapitalsAndReport(HDC dc)
{
    const GLuint base = glGenLists(26);
    GLYPHMETRICSFLOAT metrics[26];
    memset(metrics, 0, sizeof metrics);
    SelectObject(dc, PictureEchoFont("Impact"));
    const BOOL result = wglUseFontOutlinesA(dc, 'A', 26, base, 0.0f, 0.0f, WGL_FONT_POLYGONS, metrics);

    std::string built, empty, odd;
    for (int i = 0; i < 26; i++) {
        const char letter = char('A' + i);
        const bool draws = !Draw(base + GLuint(i)).triangles.empty();
        const bool advances = AdvanceOf(base + GLuint(i)).x > 0.0f;
        const bool measured = metrics[i].gmfCellIncX > 0.0f;
        if (draws && advances && measured)
            built += letter;
        else if (!draws && !advances && !measured)
            empty += letter;
        else
            odd += letter;
    }
    auto shown = [](const std::string& letters) { return letters.empty() ? std::string("none") : letters; };
    fprintf(stderr, "%s built; %s empty; %s half made; result %d\n", shown(built).c_str(),
            shown(empty).c_str(), shown(odd).c_str(), result);
}

// The device context's stop request, with SIGTERM raised at its eleventh
// look: while the eleventh glyph is about to be built.
int s_looks = 0;
bool StopRequestedRaisingAtTheEleventhLook()
{
    if (++s_looks == 11)
        raise(SIGTERM);
    return PlatformStopRequested();
}

}  // namespace

TEST_F(FontStopTest, BeforeTheBuildNoGlyphIsBuilt)
{
    EXPECT_EXIT(
        {
            PlatformWatchStopSignals();
            TestWindow window;
            if (!OpenTestWindow(window))
                std::exit(2);
            raise(SIGTERM);
            BuildCapitalsAndReport(window.hdc);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "none built; ABCDEFGHIJKLMNOPQRSTUVWXYZ empty; none half made; result 0");
}

TEST_F(FontStopTest, WhileTheBuildGoesTheGlyphsAfterItAreNotBuilt)
{
    EXPECT_EXIT(
        {
            PlatformWatchStopSignals();
            TestWindow window;
            if (!OpenTestWindow(window) || window.hdc->stopRequested != PlatformStopRequested)
                std::exit(2);
            window.hdc->stopRequested = StopRequestedRaisingAtTheEleventhLook;
            BuildCapitalsAndReport(window.hdc);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "ABCDEFGHIJ built; KLMNOPQRSTUVWXYZ empty; none half made; result 0");
}

TEST_F(FontStopTest, WithoutAStopEveryGlyphIsBuilt)
{
    EXPECT_EXIT(
        {
            PlatformWatchStopSignals();
            TestWindow window;
            if (!OpenTestWindow(window))
                std::exit(2);
            BuildCapitalsAndReport(window.hdc);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ built; none empty; none half made; result 1");
}
