// The bounds of the outline-font build, on faces crafted with fontTools
// (tests/support/make_crafted_font.py) that a fontconfig configuration of
// this test's own offers beside the system's fonts: glyphs beyond a glyph's
// bounds come out empty with their metrics and advance, and once a face has
// spent its budget the glyphs after it do too.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "font_glyph_outline.h"
#include "font_lists.h"
#include "font_outline_crossings.h"
#include "win_font.h"

namespace {

// fontconfig reads its configuration once, at its first use: before any test.
class CraftedFaces : public ::testing::Environment {
public:
    void SetUp() override { setenv("FONTCONFIG_FILE", KELDA_CRAFTED_FONTS_CONF, 1); }
};
::testing::Environment* const kCraftedFaces = ::testing::AddGlobalTestEnvironment(new CraftedFaces);

// A build that runs away ends its row by SIGALRM, long before ctest's timeout.
class RowDeadline {
public:
    RowDeadline() { alarm(60); }
    ~RowDeadline() { alarm(0); }
};

// Every crafted glyph advances 600 units of 1000 to the em.
const float kAdvance = 0.6f;

// A code's glyph box and advance in design units, as fontTools measured the
// curves (file.metrics beside each face).
struct GlyphBox {
    double xMin, yMin, xMax, yMax, advance;
};

std::vector<GlyphBox> ReadBoxes(const std::string& face)
{
    std::ifstream in(std::string(KELDA_CRAFTED_FONTS_DIR) + "/" + face + ".metrics");
    std::vector<GlyphBox> boxes(256);
    std::string line;
    int read = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int code = -1;
        GlyphBox box{};
        if (fields >> code >> box.xMin >> box.yMin >> box.xMax >> box.yMax >> box.advance && code >= 0 &&
            code < 256) {
            boxes[size_t(code)] = box;
            read++;
        }
    }
    EXPECT_EQ(read, 256) << face;
    return boxes;
}

class FontBoundsTest : public FontWindowTest {
protected:
    // Codes 0-254 of the bold family, as the picture echo builds its font.
    typedef BuiltFont Built;
    static Built Build(const char* family) { return BuildFont(window_.hdc, family); }
};

struct BeyondGlyph {
    const char* name;
    const char* family;
    const char* face;  // file under the crafted faces
};

void PrintTo(const BeyondGlyph& row, std::ostream* out)
{
    *out << row.name;
}

class GlyphBeyondBounds : public FontBoundsTest, public ::testing::WithParamInterface<BeyondGlyph> {};

// Each row's glyphs are all beyond one bound of a glyph; before the bounds
// the first row held start-up for a minute and 800 MB.
const BeyondGlyph kBeyondGlyph[] = {
    // The face: 255 glyphs, each a star of 301 points whose edges
    // cross 44,849 times.
    {"SelfCrossingStars", "Kelda Star", "Star301.ttf"},
    // 32,000 points on a circle, crossing nothing: the most this FreeType loads.
    {"HugePointCount", "Kelda Circle", "Circle32000.ttf"},
    // 2,000 quadratic curves that each flatten to 64 lines.
    {"QuadraticCurves", "Kelda Quadratic Arcs", "QuadraticArcs.ttf"},
    // CFF charstrings: 1,000 cubic curves that each flatten to 190 lines.
    {"CubicCharstrings", "Kelda Cubic Arcs", "CubicArcs.otf"},
    // 500 components of a 64-point star: 32,000 points.
    {"CompositeGlyph", "Kelda Composite", "Composite500.ttf"},
    // 1,000 long bars one above the other: 4,000 points that cross nothing,
    // but whose edges all overlap along the sweep (some 7 million pairs).
    {"EdgesSideBySide", "Kelda Wide Strips", "Strips4000.ttf"},
};

}  // namespace

TEST_P(GlyphBeyondBounds, IsEmptyWithItsMetricsAndAdvance)
{
    const BeyondGlyph& row = GetParam();
    RowDeadline deadline;
    const std::vector<GlyphBox> boxes = ReadBoxes(row.face);
    const Built font = Build(row.family);
    EXPECT_FALSE(font.result);
    for (int c = 0; c < 255; c++) {
        SCOPED_TRACE(testing::Message() << "code " << c);
        EXPECT_TRUE(Draw(font.base + GLuint(c)).triangles.empty());
        const Advance advance = AdvanceOf(font.base + GLuint(c));
        EXPECT_EQ(advance.x, kAdvance);
        EXPECT_EQ(advance.y, 0.0f);
        EXPECT_EQ(advance.z, 0.0f);

        // The face's own figures: the crafted glyph, not a fallback's.
        const GlyphBox& box = boxes[size_t(c)];
        const GLYPHMETRICSFLOAT& m = font.metrics[c];
        EXPECT_NEAR(m.gmfBlackBoxX, (box.xMax - box.xMin) / 1000, 0.002);
        EXPECT_NEAR(m.gmfBlackBoxY, (box.yMax - box.yMin) / 1000, 0.002);
        EXPECT_NEAR(m.gmfptGlyphOrigin.x, box.xMin / 1000, 0.002);
        EXPECT_NEAR(m.gmfptGlyphOrigin.y, box.yMax / 1000, 0.002);
        EXPECT_EQ(m.gmfCellIncX, float(box.advance / 1000));
        EXPECT_EQ(m.gmfCellIncY, 0.0f);
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, GlyphBeyondBounds, ::testing::ValuesIn(kBeyondGlyph),
                         [](const ::testing::TestParamInfo<BeyondGlyph>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// Faces whose glyphs each fit a glyph's bounds, but not all of them the
// face's: the first glyphs that fit the face's budget are filled, the rest
// are left empty.
struct FaceBudget {
    const char* name;
    const char* family;
    long perGlyph;  // what one glyph spends
    long budget;    // what a face may spend
};

void PrintTo(const FaceBudget& row, std::ostream* out)
{
    *out << row.name;
}

class FaceBeyondBudget : public FontBoundsTest, public ::testing::WithParamInterface<FaceBudget> {};

const FaceBudget kFaceBudgets[] = {
    // A circle of 7,000 points; 200,000 points a face.
    {"Points", "Kelda Round", 7000, 200000},
    // A star of 63 points crosses itself 63 * 60 / 2 times; 20,000 a face.
    {"Crossings", "Kelda Small Star", 63 * 60 / 2, 20000},
    // 500 bars across the same width: their 1,500 edges that start at the
    // left all overlap (1500 * 1499 / 2 pairs), then each of the 500 at the
    // right meets the 1,000 long ones and the right ends before it; the
    // count of crossings may look at 20 million pairs a face.
    {"PairsOfEdges", "Kelda Strips", 1500L * 1499 / 2 + 500 * 1000 + 500L * 499 / 2, 20000000},
};

}  // namespace

TEST_P(FaceBeyondBudget, FillsTheGlyphsThatFitAndLeavesTheRestEmpty)
{
    const FaceBudget& row = GetParam();
    RowDeadline deadline;
    const long filled = row.budget / row.perGlyph;
    const Built font = Build(row.family);
    EXPECT_FALSE(font.result);
    for (int c = 0; c < 255; c++) {
        SCOPED_TRACE(testing::Message() << "code " << c);
        EXPECT_EQ(Draw(font.base + GLuint(c)).triangles.empty(), c >= filled);
        EXPECT_EQ(AdvanceOf(font.base + GLuint(c)).x, kAdvance);
        EXPECT_EQ(font.metrics[c].gmfCellIncX, kAdvance);
        EXPECT_GT(font.metrics[c].gmfBlackBoxX, 0.0f);
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceBeyondBudget, ::testing::ValuesIn(kFaceBudgets),
                         [](const ::testing::TestParamInfo<FaceBudget>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// Crossings of small outlines whose count is known by hand.
struct Crossings {
    const char* name;
    std::vector<std::vector<FlatPoint>> contours;
    size_t crossings;
};

void PrintTo(const Crossings& row, std::ostream* out)
{
    *out << row.name;
}

class CrossingCountTest : public ::testing::TestWithParam<Crossings> {};

const Crossings kCrossings[] = {
    {"Square", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, 0},
    {"Bowtie", {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, 1},
    {"Pentagram",
     {{{0, 1}, {0.5878, -0.809}, {-0.9511, 0.309}, {0.9511, 0.309}, {-0.5878, -0.809}}},
     5},
    // Two squares overlapping at a corner: two edges of each cross.
    {"OverlappingSquares", {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}, 2},
    // Squares that touch at a corner, share an edge or nest cross nothing.
    {"TouchingSquares", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}, 0},
    {"SharedEdge", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{1, 0}, {1, 1}, {2, 1}, {2, 0}}}, 0},
    {"Nested", {{{0, 0}, {0, 3}, {3, 3}, {3, 0}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}, 0},
};

}  // namespace

TEST_P(CrossingCountTest, CountsEdgesThatCrossInsideBoth)
{
    const Crossings& row = GetParam();
    const CrossingCount all = CountCrossings(row.contours, 1000, 1000);
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.crossings, row.crossings);

    // One crossing fewer allowed, or one pair fewer than it looked at: it stops.
    if (row.crossings > 0) {
        EXPECT_FALSE(CountCrossings(row.contours, row.crossings - 1, 1000).complete);
    }
    ASSERT_GT(all.pairs, 0u);
    EXPECT_FALSE(CountCrossings(row.contours, 1000, all.pairs - 1).complete);
    EXPECT_TRUE(CountCrossings(row.contours, row.crossings, all.pairs).complete);
}

INSTANTIATE_TEST_SUITE_P(Outlines, CrossingCountTest, ::testing::ValuesIn(kCrossings),
                         [](const ::testing::TestParamInfo<Crossings>& info) {
                             return std::string(info.param.name);
                         });

// Flattening stops at the points asked for, however far the curves would
// take it, and says so; the glyph's metrics stand.
TEST(FontFlattening, StopsAtThePointsAskedFor)
{
    std::unique_ptr<OutlineFace> face =
        OutlineFace::Open(std::string(KELDA_CRAFTED_FONTS_DIR) + "/QuadraticArcs.ttf", 0);
    ASSERT_TRUE(face);
    const std::vector<GlyphBox> boxes = ReadBoxes("QuadraticArcs.ttf");

    // Its 2,000 curves each bend far enough for dozens of lines.
    GlyphOutline whole;
    ASSERT_TRUE(face->Glyph('A', face->DesignUnit(), SIZE_MAX, whole));
    size_t points = 0;
    for (const std::vector<FlatPoint>& contour : whole.contours)
        points += contour.size();
    EXPECT_GT(points, 2000u * 50);
    EXPECT_FALSE(whole.pointsOverBound);

    for (size_t asked : {size_t(8000), points / 2, points - 1}) {
        SCOPED_TRACE(testing::Message() << asked << " points asked for");
        GlyphOutline cut;
        ASSERT_TRUE(face->Glyph('A', face->DesignUnit(), asked, cut));
        EXPECT_TRUE(cut.pointsOverBound);
        EXPECT_TRUE(cut.contours.empty());
        EXPECT_DOUBLE_EQ(cut.advanceX, boxes['A'].advance / 1000);
        EXPECT_DOUBLE_EQ(cut.boxWidth, whole.boxWidth);
        EXPECT_DOUBLE_EQ(cut.originY, whole.originY);
    }
    // Room for the closing point of its one contour as well: whole.
    GlyphOutline enough;
    ASSERT_TRUE(face->Glyph('A', face->DesignUnit(), points + 1, enough));
    EXPECT_FALSE(enough.pointsOverBound);
    EXPECT_EQ(enough.contours.size(), whole.contours.size());
}
