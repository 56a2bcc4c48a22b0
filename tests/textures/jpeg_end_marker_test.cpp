// Whole JPEGs, JPEGs that end without their end-of-image marker, as some
// cameras and encoders write them, and JPEGs cut short inside their coded
// data or short of a scan, with or without an end marker after the cut,
// through the pool on real files of other encoders (encoders/make_encoders.sh,
// and pictures made here with cjpeg: a camera's file with bytes of its own
// before the end marker, very wide and very tall pictures) and a bundled
// picture. The first show exactly what djpeg shows of the whole file; the
// others are refused, never shown with a made-up rest. Arithmetic-coded
// files show only whole with their marker. A check that runs out of memory
// refuses the file as well.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "crafted_jpeg.h"
#include "gl_test.h"
#include "jpeg_coded_data.h"
#include "libjpeg_allocations.h"
#include "stdout_capture.h"
#include "texture.h"
#include "texture_files.h"
#include "texture_pool.h"

namespace {


std::vector<char> Writable(const std::string& text)
{
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

Bytes Without(const Bytes& whole, size_t count)
{
    return Bytes(whole.begin(), whole.end() - long(count));
}

Bytes WithoutEndMarker(const Bytes& whole)
{
    return Without(whole, 2);
}

Bytes CutAt(const Bytes& whole, size_t at)
{
    return Bytes(whole.begin(), whole.begin() + long(std::min(at, whole.size())));
}

// Loads the file under `name` as the plugins do; the log is what it printed.
int Load(TexturePool& pool, const std::string& path, const char* name, std::string& log)
{
    std::vector<char> file = Writable(path);
    StdoutCapture capture;
    const int result = pool.LoadTexture(file.data(), name);
    log = capture.Finish();
    return result;
}

// Pictures made with cjpeg, once for the whole program, in a folder of
// their own.
const TempDir& Made()
{
    static TempDir* const made = [] {
        TempDir* dir = new TempDir();
        bool ok = Cjpeg(dir->Path("wide.jpg"), 4000, 8, 3, Pattern(4000, 8, 3), "-quality 90") &&
                  Cjpeg(dir->Path("tall.jpg"), 8, 4000, 3, Pattern(8, 4000, 3), "-quality 90") &&
                  Cjpeg(dir->Path("tall_progressive.jpg"), 8, 4000, 3, Pattern(8, 4000, 3), "-progressive") &&
                  Cjpeg(dir->Path("camera.jpg"), 48, 32, 3, Pattern(48, 32, 3), "-quality 90") &&
                  Cjpeg(dir->Path("grey.jpg"), 8, 8, 1, Pattern(8, 8, 1), "-grayscale");
        // A grey picture's DC coefficients in two steps, then its AC ones;
        // the DC refinement is then repeated to make 500 scans in all.
        const std::string script = dir->Path("three.scans");
        const std::string threeScans = "0: 0 0 0 1;\n0: 0 0 1 0;\n0: 1 63 0 0;\n";
        dir->Write("three.scans", Bytes(threeScans.begin(), threeScans.end()));
        ok = ok && Cjpeg(dir->Path("three_scans.jpg"), 8, 8, 1, Pattern(8, 8, 1), "-grayscale -scans " + script);
        const Bytes three = ReadWhole(dir->Path("three_scans.jpg"));
        const std::string scans500 = JpegWithScanRepeated(std::string(three.begin(), three.end()), 1, 498);
        ok = ok && !scans500.empty();
        dir->Write("scans_500.jpg", Bytes(scans500.begin(), scans500.end()));
        // Some cameras leave bytes of their own between the coded data and
        // the end marker; libjpeg skips them with a warning.
        Bytes camera = ReadWhole(dir->Path("camera.jpg"));
        ok = ok && camera.size() > 2;
        if (ok) {
            camera.insert(camera.end() - 2, {0x00, 0x00, 0x00, 0x00, 'C', 'A', 'M', 0x00});
            dir->Write("camera.jpg", camera);
        }
        EXPECT_TRUE(ok) << "cjpeg (libjpeg-turbo-progs) in " << dir->Path("");
        return dir;
    }();
    return *made;
}

// A picture under the source tree, or one made here ("made/leaf").
std::string Original(const std::string& picture)
{
    static const std::string kMade = "made/";
    if (picture.compare(0, kMade.size(), kMade) == 0)
        return Made().Path(picture.substr(kMade.size()));
    return std::string(KELDA_SOURCE_DIR) + "/" + picture;
}

struct DamageCase {
    const char* label;
    const char* picture;  // under the source tree, or made/ here
    Bytes (*damage)(const Bytes& whole);
    bool shown;  // else refused
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.label;
}

class DamagedJpeg : public GlTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedJpeg, ShowsWhatDjpegShowsOfTheWholeFileOrIsRefused)
{
    const DamageCase& c = GetParam();
    const std::string original = Original(c.picture);
    const Bytes whole = ReadWhole(original);
    ASSERT_GT(whole.size(), 4u) << original;
    ASSERT_EQ(whole[whole.size() - 2], 0xFF);
    ASSERT_EQ(whole[whole.size() - 1], 0xD9);
    TempDir dir;
    const std::string path = dir.Write("damaged.jpg", c.damage(whole));

    TexturePool pool;
    std::string log;
    const int result = Load(pool, path, "damaged", log);
    const Texture* record = pool.GetTextureByName("damaged");

    if (!c.shown) {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(log, JpegRefusalLog(path));
        EXPECT_EQ(record, nullptr);
        return;
    }

    int width = 0, height = 0;
    Bytes topRowFirst;
    ASSERT_TRUE(Djpeg(original, width, height, topRowFirst)) << "djpeg (libjpeg-turbo-progs) on " << original;
    Bytes bottomRowFirst;
    for (int row = height - 1; row >= 0; row--)
        bottomRowFirst.insert(bottomRowFirst.end(), topRowFirst.begin() + long(row) * width * 3,
                              topRowFirst.begin() + long(row + 1) * width * 3);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(log, std::string("Matched!\n") + kJpegBanner);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->width, width);
    ASSERT_EQ(record->height, height);
    EXPECT_TRUE(std::equal(bottomRowFirst.begin(), bottomRowFirst.end(), record->bitmap)) << "pixels";
    glBindTexture(GL_TEXTURE_2D, record->glTexture);
    EXPECT_EQ(BoundTexels(GL_RGB, 3), bottomRowFirst);
}

// The cut right after the last scan but one: all that is missing is the last
// scan, a colour's or a refinement's.
Bytes AllButTheLastScan(const Bytes& whole)
{
    return CutAt(whole, JpegScanDataEnd(whole, JpegScanCount(whole) - 2));
}

Bytes HalfwayThroughScan(const Bytes& whole, int scan)
{
    return CutAt(whole, (JpegScanData(whole, scan) + JpegScanDataEnd(whole, scan)) / 2);
}

Bytes HalfwayThroughTheFirstScan(const Bytes& whole)
{
    return HalfwayThroughScan(whole, 0);
}

Bytes HalfwayThroughTheLastScan(const Bytes& whole)
{
    return HalfwayThroughScan(whole, JpegScanCount(whole) - 1);
}

Bytes Whole(const Bytes& whole)
{
    return whole;
}

Bytes WithEndMarker(Bytes cut)
{
    cut.insert(cut.end(), {0xFF, 0xD9});
    return cut;
}

// Cut `thirds` thirds of the way from the start of the first scan's coded
// data to the end of the last one's, and given the end marker.
template <int thirds>
Bytes CutInThirdsWithEndMarker(const Bytes& whole)
{
    const size_t first = JpegScanData(whole, 0);
    const size_t last = JpegScanDataEnd(whole, JpegScanCount(whole) - 1);
    return WithEndMarker(CutAt(whole, first + (last - first) * thirds / 3));
}

Bytes AllButTheLastScanWithEndMarker(const Bytes& whole)
{
    return WithEndMarker(AllButTheLastScan(whole));
}

// Eight bytes in the middle of the first scan's coded data overwritten with
// coded 0xFF bytes: 32 one bits, a code that no table of cjpeg's holds.
Bytes OnesInTheFirstScan(const Bytes& whole)
{
    Bytes damaged = whole;
    const size_t middle = (JpegScanData(whole, 0) + JpegScanDataEnd(whole, 0)) / 2;
    for (size_t at = middle; at < middle + 8 && at < damaged.size(); at++)
        damaged[at] = (at - middle) % 2 == 0 ? 0xFF : 0x00;
    return damaged;
}

// The first restart marker numbered as the fourth.
Bytes RestartOutOfPlace(const Bytes& whole)
{
    Bytes damaged = whole;
    const size_t restart = JpegNextMarker(whole, JpegScanData(whole, 0));
    if (restart + 1 < damaged.size())
        damaged[restart + 1] = 0xD3;
    return damaged;
}

Bytes AsBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A decompression bomb: a few hundred bytes whose frame header claims the
// largest grey picture taken.
Bytes Claiming9456x9456(const Bytes& whole)
{
    return AsBytes(JpegClaimingSize(AsText(whole), 9456, 9456));
}

// A flood of scans: the second scan, a refinement, repeated.
template <int times>
Bytes SecondScanStandingTimes(const Bytes& whole)
{
    return AsBytes(JpegWithScanRepeated(AsText(whole), 1, times));
}

Bytes SecondScan5000TimesClaiming9456x9456(const Bytes& whole)
{
    return Claiming9456x9456(SecondScanStandingTimes<5000>(whole));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedJpeg,
    ::testing::Values(
        // Whole, as djpeg reads them: bytes before the end marker that
        // belong to no segment, restart markers, very wide and very tall
        // pictures, pictures of several scans.
        DamageCase{"bundled_whole", "data/kimbel.jpg", Whole, true},
        DamageCase{"cjpeg_whole", "tests/textures/encoders/cjpeg_baseline.jpg", Whole, true},
        DamageCase{"cjpeg_progressive_whole", "tests/textures/encoders/cjpeg_progressive.jpg", Whole, true},
        DamageCase{"cjpeg_restarts_whole", "tests/textures/encoders/cjpeg_restarts.jpg", Whole, true},
        DamageCase{"cjpeg_colour_scans_whole", "tests/textures/encoders/cjpeg_colour_scans.jpg", Whole, true},
        DamageCase{"magick_whole", "tests/textures/encoders/magick_baseline.jpg", Whole, true},
        DamageCase{"magick_progressive_whole", "tests/textures/encoders/magick_progressive.jpg", Whole, true},
        DamageCase{"camera_with_bytes_before_its_end_marker", "made/camera.jpg", Whole, true},
        DamageCase{"cjpeg_4000_wide_8_tall", "made/wide.jpg", Whole, true},
        DamageCase{"cjpeg_8_wide_4000_tall", "made/tall.jpg", Whole, true},
        DamageCase{"cjpeg_progressive_8_wide_4000_tall", "made/tall_progressive.jpg", Whole, true},

        // Without the end marker, or only its last byte: the coded data is
        // whole.
        DamageCase{"camera_with_bytes_where_its_end_marker_is_missing", "made/camera.jpg", WithoutEndMarker, true},
        DamageCase{"cjpeg_4000_wide_without_its_end_marker", "made/wide.jpg", WithoutEndMarker, true},
        DamageCase{"bundled_without_its_end_marker", "data/kimbel.jpg", WithoutEndMarker, true},
        DamageCase{"cjpeg_without_its_end_marker", "tests/textures/encoders/cjpeg_baseline.jpg",
                   WithoutEndMarker, true},
        DamageCase{"cjpeg_without_the_markers_last_byte", "tests/textures/encoders/cjpeg_baseline.jpg",
                   [](const Bytes& w) { return Without(w, 1); }, true},
        DamageCase{"cjpeg_progressive_without_its_end_marker", "tests/textures/encoders/cjpeg_progressive.jpg",
                   WithoutEndMarker, true},
        DamageCase{"cjpeg_restarts_without_its_end_marker", "tests/textures/encoders/cjpeg_restarts.jpg",
                   WithoutEndMarker, true},
        DamageCase{"cjpeg_colour_scans_without_its_end_marker", "tests/textures/encoders/cjpeg_colour_scans.jpg",
                   WithoutEndMarker, true},
        DamageCase{"magick_without_its_end_marker", "tests/textures/encoders/magick_baseline.jpg",
                   WithoutEndMarker, true},
        DamageCase{"magick_progressive_without_its_end_marker", "tests/textures/encoders/magick_progressive.jpg",
                   WithoutEndMarker, true},
        // Bytes after the end marker are never read.
        DamageCase{"progressive_with_junk_after_its_end_marker", "tests/textures/encoders/cjpeg_progressive.jpg",
                   [](const Bytes& w) {
                       Bytes junk = w;
                       junk.insert(junk.end(), {'j', 'u', 'n', 'k', 0xFF, 0x00, 0x17});
                       return junk;
                   },
                   true},

        // Cut inside the coded data, or short of scans: refused.
        DamageCase{"bundled_cut_inside_its_coded_data", "data/kimbel.jpg", HalfwayThroughTheFirstScan, false},
        DamageCase{"cjpeg_cut_right_after_its_scan_header", "tests/textures/encoders/cjpeg_baseline.jpg",
                   [](const Bytes& w) { return CutAt(w, JpegScanData(w, 0)); }, false},
        DamageCase{"cjpeg_missing_its_last_coded_byte", "tests/textures/encoders/cjpeg_baseline.jpg",
                   [](const Bytes& w) { return Without(w, 3); }, false},
        DamageCase{"magick_progressive_missing_its_last_coded_byte", "tests/textures/encoders/magick_progressive.jpg",
                   [](const Bytes& w) { return Without(w, 3); }, false},
        DamageCase{"cjpeg_restarts_cut_where_a_restart_marker_is_due", "tests/textures/encoders/cjpeg_restarts.jpg",
                   [](const Bytes& w) { return CutAt(w, JpegNextMarker(w, JpegScanData(w, 0))); }, false},
        DamageCase{"cjpeg_progressive_without_its_last_scan", "tests/textures/encoders/cjpeg_progressive.jpg",
                   AllButTheLastScan, false},
        DamageCase{"magick_progressive_without_its_last_scan", "tests/textures/encoders/magick_progressive.jpg",
                   AllButTheLastScan, false},
        DamageCase{"cjpeg_colour_scans_without_its_last_colour", "tests/textures/encoders/cjpeg_colour_scans.jpg",
                   AllButTheLastScan, false},

        // Damaged inside the coded data: djpeg warns and guesses on.
        DamageCase{"cjpeg_with_a_code_no_table_holds", "tests/textures/encoders/cjpeg_baseline.jpg",
                   OnesInTheFirstScan, false},
        DamageCase{"cjpeg_progressive_with_a_code_no_table_holds", "tests/textures/encoders/cjpeg_progressive.jpg",
                   OnesInTheFirstScan, false},
        DamageCase{"cjpeg_restarts_with_a_restart_marker_out_of_place", "tests/textures/encoders/cjpeg_restarts.jpg",
                   RestartOutOfPlace, false},

        // Cut as above and then given the end marker: the marker vouches for
        // nothing.
        DamageCase{"bundled_cut_a_third_in_with_an_end_marker", "data/kimbel.jpg", CutInThirdsWithEndMarker<1>,
                   false},
        DamageCase{"cjpeg_cut_two_thirds_in_with_an_end_marker", "tests/textures/encoders/cjpeg_baseline.jpg",
                   CutInThirdsWithEndMarker<2>, false},
        DamageCase{"cjpeg_restarts_cut_a_third_in_with_an_end_marker", "tests/textures/encoders/cjpeg_restarts.jpg",
                   CutInThirdsWithEndMarker<1>, false},
        DamageCase{"cjpeg_restarts_cut_where_a_restart_marker_is_due_with_an_end_marker",
                   "tests/textures/encoders/cjpeg_restarts.jpg",
                   [](const Bytes& w) { return WithEndMarker(CutAt(w, JpegNextMarker(w, JpegScanData(w, 0)))); },
                   false},
        DamageCase{"cjpeg_progressive_cut_a_third_in_with_an_end_marker",
                   "tests/textures/encoders/cjpeg_progressive.jpg", CutInThirdsWithEndMarker<1>, false},
        DamageCase{"cjpeg_progressive_cut_two_thirds_in_with_an_end_marker",
                   "tests/textures/encoders/cjpeg_progressive.jpg", CutInThirdsWithEndMarker<2>, false},
        DamageCase{"cjpeg_progressive_without_its_last_scan_with_an_end_marker",
                   "tests/textures/encoders/cjpeg_progressive.jpg", AllButTheLastScanWithEndMarker, false},
        DamageCase{"magick_progressive_cut_a_third_in_with_an_end_marker",
                   "tests/textures/encoders/magick_progressive.jpg", CutInThirdsWithEndMarker<1>, false},
        DamageCase{"cjpeg_colour_scans_without_its_last_colour_with_an_end_marker",
                   "tests/textures/encoders/cjpeg_colour_scans.jpg", AllButTheLastScanWithEndMarker, false},
        DamageCase{"cmyk_cut_a_third_in_with_an_end_marker", "tests/textures/cmyk/plas_1_cmyk.jpg",
                   CutInThirdsWithEndMarker<1>, false},
        DamageCase{"cjpeg_4000_wide_cut_a_third_in_with_an_end_marker", "made/wide.jpg",
                   CutInThirdsWithEndMarker<1>, false},
        DamageCase{"cjpeg_4000_tall_cut_two_thirds_in_with_an_end_marker", "made/tall.jpg",
                   CutInThirdsWithEndMarker<2>, false},
        DamageCase{"cjpeg_progressive_4000_tall_cut_a_third_in_with_an_end_marker", "made/tall_progressive.jpg",
                   CutInThirdsWithEndMarker<1>, false},

        // Arithmetic-coded: where the data stops the decoder reads zeros on,
        // as the coding allows, so only the end marker tells a whole file
        // from a cut one. Whole with it they show; without it, cut or not,
        // they are refused.
        DamageCase{"cjpeg_arithmetic_whole", "tests/textures/encoders/cjpeg_arithmetic.jpg", Whole, true},
        DamageCase{"cjpeg_arithmetic_progressive_whole", "tests/textures/encoders/cjpeg_arithmetic_progressive.jpg",
                   Whole, true},
        DamageCase{"cjpeg_arithmetic_cut_inside_its_coded_data", "tests/textures/encoders/cjpeg_arithmetic.jpg",
                   HalfwayThroughTheFirstScan, false},
        DamageCase{"cjpeg_arithmetic_progressive_cut_inside_its_last_scan",
                   "tests/textures/encoders/cjpeg_arithmetic_progressive.jpg", HalfwayThroughTheLastScan, false},
        DamageCase{"cjpeg_arithmetic_progressive_cut_inside_its_first_scan",
                   "tests/textures/encoders/cjpeg_arithmetic_progressive.jpg", HalfwayThroughTheFirstScan, false},
        DamageCase{"cjpeg_arithmetic_without_its_end_marker", "tests/textures/encoders/cjpeg_arithmetic.jpg",
                   WithoutEndMarker, false},
        DamageCase{"cjpeg_arithmetic_progressive_without_its_end_marker",
                   "tests/textures/encoders/cjpeg_arithmetic_progressive.jpg", WithoutEndMarker, false},
        // At the limits: a decompression bomb, floods of scans. A refinement
        // repeated is out of order, which djpeg reads on with a warning, so
        // the scans' count alone stops the flood.
        DamageCase{"cjpeg_grey_whole", "made/grey.jpg", Whole, true},
        DamageCase{"cjpeg_grey_claiming_9456x9456", "made/grey.jpg", Claiming9456x9456, false},
        DamageCase{"cjpeg_500_scans_whole", "made/scans_500.jpg", Whole, true},
        DamageCase{"cjpeg_501_scans", "made/scans_500.jpg", SecondScanStandingTimes<2>, false},
        DamageCase{"cjpeg_refinement_scan_5000_times", "made/three_scans.jpg", SecondScanStandingTimes<5000>,
                   false},
        DamageCase{"cjpeg_refinement_scan_5000_times_claiming_9456x9456", "made/three_scans.jpg",
                   SecondScan5000TimesClaiming9456x9456, false},

        // Short of a scan, the scans tell the cut even where the data cannot.
        DamageCase{"cjpeg_arithmetic_progressive_without_its_last_scan_with_an_end_marker",
                   "tests/textures/encoders/cjpeg_arithmetic_progressive.jpg", AllButTheLastScanWithEndMarker,
                   false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

class JpegCheckMemory : public GlTest {};

// The check of a file without its end marker decodes it with libjpeg. Where
// memory runs out at any of its allocations, the decoder's creation first,
// the load fails as for a cut file.
TEST_F(JpegCheckMemory, RunningOutAtAnyAllocationOfTheCheckRefusesTheFile)
{
    ASSERT_TRUE(LibjpegAllocations::Interposing()) << "libjpeg's allocations do not reach the test program";
    const Bytes whole = ReadWhole(std::string(KELDA_SOURCE_DIR) + "/tests/textures/encoders/cjpeg_baseline.jpg");
    int allocations = 0;
    {
        // The bytes the check reads: the file with the marker added back.
        LibjpegAllocations counting;
        ASSERT_TRUE(JpegCodedDataWhole(whole.data(), whole.size(), true));
        allocations = counting.Count();
    }
    ASSERT_GT(allocations, 0);
    TempDir dir;
    const std::string path = dir.Write("unmarked.jpg", WithoutEndMarker(whole));

    for (int failing = 1; failing <= allocations; failing++) {
        SCOPED_TRACE("memory runs out at allocation " + std::to_string(failing) + " of " +
                     std::to_string(allocations));
        TexturePool pool;
        std::string log;
        LibjpegAllocations shortage(failing);
        EXPECT_EQ(Load(pool, path, "unmarked", log), -1);
        EXPECT_EQ(log, JpegRefusalLog(path));
        EXPECT_EQ(pool.GetTextureByName("unmarked"), nullptr);
    }

    // With memory enough the same file shows.
    TexturePool pool;
    std::string log;
    EXPECT_EQ(Load(pool, path, "unmarked", log), 0);
    EXPECT_EQ(log, std::string("Matched!\n") + kJpegBanner);
}

}  // namespace
