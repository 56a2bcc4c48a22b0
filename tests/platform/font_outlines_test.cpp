// Outline fonts through the real fontconfig, FreeType, GLU and Mesa, with no
// display: the faces found, the glyph lists compiled and what they draw, read
// back through GL's feedback mode (font_lists.h).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "font_lists.h"
#include "font_face_match.h"
#include "font_objects.h"
#include "test_window.h"
#include "win_font.h"
#include "win_handles.h"

namespace {

// The shoelace formula: each edge adds the cross product of its two ends, and the modulo wraps the
// last vertex back to the first. For (0,0),(1,0),(0,1) the terms are 0, 1 and 0, so the area is
// 0.5. The result is positive for a counter-clockwise loop and negative for a clockwise one.
// Doubles keep the sum of many small triangles from losing float precision.
double Area(const Triangle& t)
{
    double area = 0;
    for (size_t i = 0; i < t.size(); i++) {
        const Vertex& a = t[i];
        const Vertex& b = t[(i + 1) % t.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return area / 2;
}

// A point is inside a triangle when it lies on the same side of all three edges, so either winding
// is accepted and a point on an edge counts. For (0,0),(1,0),(0,1) and the point (0.25,0.25),
// d0=0.25, d1=0.5 and d2=0.25 are all non-negative, so it is covered.
bool Covers(const Drawing& drawing, float x, float y)
{
    for (const Triangle& t : drawing.triangles) {
        // Only triangles can be tested this way; any other primitive in the drawing is passed
        // over.
        if (t.size() != 3)
            continue;
        auto side = [&](const Vertex& a, const Vertex& b) {
            return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        };
        const float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))
            return true;
    }
    return false;
}

class FontOutlinesTest : public FontWindowTest {
protected:
    // A face's codes 0-254, as the picture echo builds them, into fresh lists.
    typedef BuiltFont Built;
    // The lists are built on the shared test window's device context, bold and at deviation 0
    // unless the caller asks otherwise.
    static Built Build(const char* face, int weight = FW_BOLD, FLOAT deviation = 0.0f)
    {
        return BuildFont(window_.hdc, face, weight, deviation);
    }

    // The function-local static builds Impact once, on its first call, and every test in the
    // process then shares the same lists and metrics. A test that changed or deleted them would
    // affect the tests that run after it.
    static const Built& Impact()
    {
        static const Built built = Build("Impact");
        return built;
    }
};

}  // namespace

TEST_F(FontOutlinesTest, LettersAreFilledTrianglesInsideTheirBlackBoxes)
{
    const Built& font = Impact();
    ASSERT_TRUE(font.result);
    for (unsigned char c : {'A', 'H', 'O', 'g', 'x', '#', '8'}) {
        SCOPED_TRACE(testing::Message() << "glyph " << c);
        const GLYPHMETRICSFLOAT& m = font.metrics[c];
        const Drawing drawing = Draw(font.base + c);
        ASSERT_FALSE(drawing.triangles.empty());

        // The extremes start far outside any em-unit coordinate, so the first vertex replaces all
        // four.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        double area = 0;
        for (const Triangle& t : drawing.triangles) {
            ASSERT_EQ(t.size(), 3u);
            // The area is signed, so a clockwise triangle would subtract from the total instead of
            // adding to it.
            area += Area(t);
            for (const Vertex& v : t) {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                bottom = std::min(bottom, v.y);
                top = std::max(top, v.y);
            }
        }
        // The lines lie on the curves, so they reach the black box's edges.
        EXPECT_NEAR(left, m.gmfptGlyphOrigin.x, 0.005);
        // Y grows upward. The box's top is the origin's y, and its bottom is that y minus the box
        // height.
        EXPECT_NEAR(right, m.gmfptGlyphOrigin.x + m.gmfBlackBoxX, 0.005);
        EXPECT_NEAR(top, m.gmfptGlyphOrigin.y, 0.005);
        EXPECT_NEAR(bottom, m.gmfptGlyphOrigin.y - m.gmfBlackBoxY, 0.005);
        // Counter-clockwise seen from +z, covering part of the box only.
        EXPECT_GT(area, 0.1 * m.gmfBlackBoxX * m.gmfBlackBoxY);
        // For a box 0.5 wide and 0.7 tall the area must lie between 0.035 and 0.315.
        EXPECT_LT(area, 0.9 * m.gmfBlackBoxX * m.gmfBlackBoxY);
    }
}

TEST_F(FontOutlinesTest, EnclosedCountersStayOpen)
{
    const Built& font = Impact();
    ASSERT_TRUE(font.result);
    for (unsigned char c : {'O', 'o', '0', 'D'}) {
        SCOPED_TRACE(testing::Message() << "glyph " << c);
        const GLYPHMETRICSFLOAT& m = font.metrics[c];
        // This is the black box's centre, which lies inside the counter of each of these glyphs.
        // The second probe, 0.02 to the right of the box's left edge, lands in the left stroke.
        const float midX = m.gmfptGlyphOrigin.x + m.gmfBlackBoxX / 2;
        const float midY = m.gmfptGlyphOrigin.y - m.gmfBlackBoxY / 2;
        const Drawing drawing = Draw(font.base + c);
        EXPECT_FALSE(Covers(drawing, midX, midY)) << "the hole is filled";
        EXPECT_TRUE(Covers(drawing, m.gmfptGlyphOrigin.x + 0.02f, midY)) << "the stroke is missing";
    }
}

TEST_F(FontOutlinesTest, MetricsAreInEmUnitsAndOnlyTheBuiltEntriesAreWritten)
{
    const Built& font = Impact();
    ASSERT_TRUE(font.result);
    const GLYPHMETRICSFLOAT& h = font.metrics['H'];
    EXPECT_GT(h.gmfBlackBoxY, 0.55f);  // capitals stand about three quarters of an em
    EXPECT_LT(h.gmfBlackBoxY, 0.85f);
    // The origin is the black box's top-left corner, so a capital standing on the baseline has an
    // origin y equal to its height.
    EXPECT_NEAR(h.gmfptGlyphOrigin.y, h.gmfBlackBoxY, 0.01f);  // on the baseline
    EXPECT_GT(h.gmfCellIncX, h.gmfBlackBoxX);
    EXPECT_LT(font.metrics['.'].gmfCellIncX, font.metrics['W'].gmfCellIncX);
    // The bottom of g lies more than a tenth of an em below the baseline.
    EXPECT_LT(font.metrics['g'].gmfptGlyphOrigin.y - font.metrics['g'].gmfBlackBoxY, -0.1f);

    const GLYPHMETRICSFLOAT& blank = font.metrics[' '];
    EXPECT_EQ(blank.gmfBlackBoxX, 0.0f);
    EXPECT_EQ(blank.gmfBlackBoxY, 0.0f);
    EXPECT_GT(blank.gmfCellIncX, 0.1f);
    EXPECT_TRUE(Draw(font.base + ' ').triangles.empty());

    // These are the codes from the space through 'z'.
    for (int c = 32; c <= 122; c++) {
        EXPECT_GT(font.metrics[c].gmfCellIncX, 0.0f) << c;
        EXPECT_EQ(font.metrics[c].gmfCellIncY, 0.0f) << c;
    }
    // Count 255: entry 255 keeps what the caller put there.
    GLYPHMETRICSFLOAT untouched;
    // The entry must still hold this 0x7F byte pattern, which shows that the build wrote only
    // codes 0 through 254.
    memset(&untouched, 0x7F, sizeof untouched);
    EXPECT_EQ(memcmp(&font.metrics[255], &untouched, sizeof untouched), 0);
}

TEST_F(FontOutlinesTest, EachListAdvancesTheModelviewByItsCellIncrement)
{
    const Built& font = Impact();
    ASSERT_TRUE(font.result);
    // The space draws nothing but still advances, and 200 lies above ASCII.
    for (int c : std::initializer_list<int>{32, 'A', 'i', 'W', '~', 200}) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Calling a list applies its translation to the current modelview. Starting from identity,
        // the translation lands in elements 12 to 14 of the column-major matrix, and m[0] staying
        // 1 shows that no scaling was applied.
        glCallList(font.base + c);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // The identity is restored so that later drawing starts at the origin.
        glLoadIdentity();
        EXPECT_EQ(m[12], font.metrics[c].gmfCellIncX) << c;
        EXPECT_EQ(m[13], 0.0f) << c;
        EXPECT_EQ(m[14], 0.0f) << c;
        EXPECT_EQ(m[0], 1.0f) << c;
    }
}

TEST_F(FontOutlinesTest, GlyphsFaceTheViewerThroughBackFaceCulling)
{
    const Built& font = Impact();
    ASSERT_TRUE(font.result);
    // With counter-clockwise front faces and back faces culled, feedback drops every clockwise
    // triangle. Equal counts with and without culling mean that none of the triangles is
    // clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    const size_t culled = Draw(font.base + 'A').triangles.size();
    glDisable(GL_CULL_FACE);
    const size_t all = Draw(font.base + 'A').triangles.size();
    EXPECT_GT(all, 0u);
    EXPECT_EQ(culled, all);
}

TEST_F(FontOutlinesTest, AMissingFaceFallsBackToOneWithLetters)
{
    const Built font = Build("Kelda No Such Face");
    ASSERT_TRUE(font.result);
    const GLYPHMETRICSFLOAT& l = font.metrics['l'];
    // For example, a stroke 0.08 wide on an 'l' 0.73 tall passes this check.
    EXPECT_LT(l.gmfBlackBoxX, l.gmfBlackBoxY / 3) << "an 'l' is a tall, narrow stroke";
    const GLYPHMETRICSFLOAT& o = font.metrics['o'];
    const Drawing drawing = Draw(font.base + 'o');
    // The centre of the 'o' must stay open.
    EXPECT_FALSE(Covers(drawing, o.gmfptGlyphOrigin.x + o.gmfBlackBoxX / 2,
                        o.gmfptGlyphOrigin.y - o.gmfBlackBoxY / 2));
}

TEST_F(FontOutlinesTest, AMissingImpactIsSetInANarrowBoldSansThenInADejaVuBold)
{
    const GdiFont* impact = FindGdiFont(PictureEchoFont("Impact"));
    ASSERT_NE(impact, nullptr);
    const std::vector<FontFaceFile> faces = MatchFontFaces(*impact);
    // This keeps the name after the last slash. When there is no slash, npos+1 wraps to 0 and the
    // whole path is kept.
    auto file = [&](size_t i) { return faces[i].path.substr(faces[i].path.rfind('/') + 1); };
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(file(0), "LiberationSansNarrow-Bold.ttf");

    // What a machine without the narrow faces gets: a bold DejaVu Sans,
    // the condensed one where it is installed.
    size_t next = 0;
    // rfind(prefix, 0) == 0 tests whether the name starts with the prefix, so this steps past
    // every Liberation Sans Narrow face.
    while (next < faces.size() && file(next).rfind("LiberationSansNarrow-", 0) == 0)
        ++next;
    ASSERT_LT(next, faces.size());
    const std::string fallback = file(next);
    EXPECT_EQ(fallback.rfind("DejaVuSans", 0), 0u) << fallback;
    EXPECT_NE(fallback.find("-Bold."), std::string::npos) << fallback;

    // The narrow face's glyphs are what the lists hold.
    const Built& built = Impact();
    ASSERT_TRUE(built.result);
    const Built dejaVu = Build("DejaVu Sans");
    // The narrow face's 'n' must advance by less than 85% of DejaVu Sans's.
    EXPECT_LT(built.metrics['n'].gmfCellIncX, 0.85f * dejaVu.metrics['n'].gmfCellIncX);
}

TEST_F(FontOutlinesTest, WeightChoosesTheBoldFace)
{
    const Built regular = Build("DejaVu Sans", FW_NORMAL);
    const Built bold = Build("DejaVu Sans", FW_BOLD);
    ASSERT_TRUE(regular.result);
    ASSERT_TRUE(bold.result);
    // The bold stroke must be at least 20% wider than the regular one.
    EXPECT_GT(bold.metrics['l'].gmfBlackBoxX, 1.2f * regular.metrics['l'].gmfBlackBoxX);
    EXPECT_GT(bold.metrics['m'].gmfCellIncX, regular.metrics['m'].gmfCellIncX);
}

TEST_F(FontOutlinesTest, DeviationTradesVerticesForCloseness)
{
    // This is a copy of the shared build and refers to the same lists, built at deviation 0.
    const Built fine = Impact();
    const Built coarse = Build("Impact", FW_BOLD, 0.05f);
    ASSERT_TRUE(coarse.result);
    const size_t fineVertices = Draw(fine.base + 'O').vertices;
    const size_t coarseVertices = Draw(coarse.base + 'O').vertices;
    EXPECT_GT(coarseVertices, 0u);
    // At deviation 0.05 the 'O' must need fewer than half the vertices it needs at deviation 0.
    EXPECT_LT(coarseVertices * 2, fineVertices);
}

// These are the arguments of one call that must be refused. zeroBase passes 0 as the list base in
// place of the generated lists.
struct BadCall {
    const char* label;
    bool selectFont;
    DWORD first, count;
    bool zeroBase;
    FLOAT deviation, extrusion;
    int format;
};

// GoogleTest prints a parameter with this in its failure messages, so a failing row shows up by
// its label.
void PrintTo(const BadCall& call, std::ostream* out)
{
    *out << call.label;
}

class FontOutlinesRefusalTest : public FontOutlinesTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(FontOutlinesRefusalTest, ReturnsFalseAndCompilesNothing)
{
    const BadCall& call = GetParam();
    // The test has its own device context, which holds no font unless the row selects one.
    HDC dc = new HDC__;  // a device context of its own, as GetDC gives one
    if (call.selectFont)
        SelectObject(dc, PictureEchoFont("Impact"));
    const GLuint base = glGenLists(256);
    // The metrics are zeroed, so any entry the call wrote shows up as a non-zero advance.
    GLYPHMETRICSFLOAT metrics[256];
    memset(metrics, 0, sizeof metrics);
    EXPECT_FALSE(wglUseFontOutlinesA(dc, call.first, call.count, call.zeroBase ? 0 : base,
                                     call.deviation, call.extrusion, call.format, metrics));
    // The lists were generated, so they exist, but the call must leave them empty.
    EXPECT_TRUE(Draw(base + 'A').triangles.empty());
    EXPECT_EQ(metrics['A'].gmfCellIncX, 0.0f);
    glDeleteLists(base, 256);
    delete dc;
}

// Each row is wrong in one way only. PastCode255 asks for codes 0 to 256 and FirstPast255 starts
// at 300. Lines uses format 0, Extruded asks for depth 0.1, and NegativeDeviation passes -0.01.
INSTANTIATE_TEST_SUITE_P(
    BadCalls, FontOutlinesRefusalTest,
    ::testing::Values(BadCall{"NoFontSelected", false, 0, 255, false, 0, 0, WGL_FONT_POLYGONS},
                      BadCall{"ListBaseZero", true, 0, 255, true, 0, 0, WGL_FONT_POLYGONS},
                      BadCall{"PastCode255", true, 0, 257, false, 0, 0, WGL_FONT_POLYGONS},
                      BadCall{"FirstPast255", true, 300, 1, false, 0, 0, WGL_FONT_POLYGONS},
                      BadCall{"Lines", true, 0, 255, false, 0, 0, 0},
                      BadCall{"Extruded", true, 0, 255, false, 0, 0.1f, WGL_FONT_POLYGONS},
                      BadCall{"NegativeDeviation", true, 0, 255, false, -0.01f, 0, WGL_FONT_POLYGONS}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.label); });

TEST_F(FontOutlinesTest, SelectObjectSwapsTheDeviceContextsSlot)
{
    HDC dc = new HDC__;
    HFONT first = PictureEchoFont("Impact");
    HFONT second = PictureEchoFont("DejaVu Sans");
    // SelectObject hands back the font the slot held before, and null on the first select.
    EXPECT_EQ(SelectObject(dc, first), nullptr);
    EXPECT_EQ(SelectObject(dc, second), first);
    // A null font leaves the slot as it was and returns null.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(dc->selected, second);
    // A null device context selects nothing and returns null.
    EXPECT_EQ(SelectObject(nullptr, first), nullptr);

    // Something that is not a font in the slot: no outlines.
    int notAFont = 0;
    // The slot now holds the address of an int.
    SelectObject(dc, &notAFont);
    const GLuint base = glGenLists(1);
    // A null metrics array is passed here, so the refusal comes from the slot alone.
    EXPECT_FALSE(wglUseFontOutlinesA(dc, 'A', 1, base, 0, 0, WGL_FONT_POLYGONS, nullptr));
    glDeleteLists(base, 1);
    delete dc;
}

// The faces the tests and a plain Debian system use keep every glyph whole:
// none comes near the bounds on the work of a build, so the call succeeds
// and every glyph with a black box draws.
struct UsedFace {
    // The face name is handed to Build, and the weight is FW_BOLD or FW_NORMAL.
    const char* face;
    int weight;
};

void PrintTo(const UsedFace& face, std::ostream* out)
{
    *out << face.face << " " << face.weight;
}

class FontOutlinesUsedFaceTest : public FontOutlinesTest, public ::testing::WithParamInterface<UsedFace> {};

TEST_P(FontOutlinesUsedFaceTest, KeepsEveryGlyph)
{
    const Built font = Build(GetParam().face, GetParam().weight);
    ASSERT_TRUE(font.result);
    int outlined = 0;
    // Codes 0 through 254 are checked. An entry whose black box is empty in both directions, such
    // as the space, is skipped.
    for (int c = 0; c < 255; c++) {
        const GLYPHMETRICSFLOAT& m = font.metrics[c];
        if (m.gmfBlackBoxX == 0.0f && m.gmfBlackBoxY == 0.0f)
            continue;
        outlined++;
        EXPECT_FALSE(Draw(font.base + GLuint(c)).triangles.empty()) << "code " << c;
    }
    EXPECT_GT(outlined, 180);  // Latin-1 has 191 printable characters
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontOutlinesUsedFaceTest,
    ::testing::Values(UsedFace{"Impact", FW_BOLD}, UsedFace{"DejaVu Sans", FW_BOLD},
                      UsedFace{"DejaVu Sans", FW_NORMAL}, UsedFace{"DejaVu Serif", FW_NORMAL},
                      UsedFace{"DejaVu Sans Mono", FW_BOLD}, UsedFace{"Liberation Sans", FW_NORMAL},
                      UsedFace{"Liberation Serif", FW_BOLD}, UsedFace{"Liberation Mono", FW_NORMAL},
                      UsedFace{"Kelda No Such Face", FW_BOLD}),
    [](const ::testing::TestParamInfo<UsedFace>& info) {
        // Spaces are dropped and bold gets "Bold" appended, so "DejaVu Sans Mono" at FW_BOLD
        // becomes DejaVuSansMonoBold, and the two DejaVu Sans weights stay apart as DejaVuSansBold
        // and DejaVuSans.
        std::string name = std::string(info.param.face) + (info.param.weight == FW_BOLD ? "Bold" : "");
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });
