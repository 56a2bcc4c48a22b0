// bench_jpeg_check [rounds]: what the JPEG importer's check of the coded data
// costs the bundled demo's start-up. Times the check (a decode of every scan
// by libjpeg) of each picture under data/, which the demo loads once each at
// start-up, as the median of the given number of rounds (default 50), and
// the player's start-up itself, run here headless on the bundled demo up to
// its first frame; reports the check's share of the start-up.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_script.h"
#include "host_file.h"
#include "jpeg_coded_data.h"
#include "jpeg_segments.h"
#include "orvan_core.h"
#include "orvan_gl.h"
#include "player_startup.h"
#include "plugin_load_list.h"
#include "soundtrack.h"

namespace fs = std::filesystem;

namespace {

typedef std::chrono::steady_clock Clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One round: every picture's check, as the importer runs it.
double CheckAll(const std::vector<std::vector<uint8_t>>& pictures, bool& allWhole)
{
    const Clock::time_point start = Clock::now();
    for (const std::vector<uint8_t>& picture : pictures) {
        const JpegEnding ending = JpegEndingOf(picture.data(), picture.size());
        allWhole = JpegCodedDataWhole(picture.data(), picture.size(), ending == JpegEnding::kEndMarker) && allWhole;
    }
    return MillisecondsSince(start);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KELDA_UNATTENDED", "1", 0);

    std::vector<std::vector<uint8_t>> pictures;
    size_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(KELDA_DATA_DIR)) {
        if (entry.path().extension() != ".jpg")
            continue;
        pictures.emplace_back();
        if (!ReadWholeFile(entry.path().string(), kMaxPictureFileSize, pictures.back())) {
            fprintf(stderr, "bench_jpeg_check: cannot read %s\n", entry.path().c_str());
            return 1;
        }
        bytes += pictures.back().size();
    }
    bool allWhole = true;
    std::vector<double> times;
    for (int i = 0; i < rounds; i++)
        times.push_back(CheckAll(pictures, allWhole));
    std::sort(times.begin(), times.end());
    const double check = times[times.size() / 2];

    // The bundled demo in a folder of its own, as scripts/play.sh stages it;
    // the plugin libraries come from this program's folder.
    std::string folder = (fs::temp_directory_path() / "kelda-bench-XXXXXX").string();
    if (!mkdtemp(&folder[0]) || chdir(folder.c_str()) != 0) {
        fprintf(stderr, "bench_jpeg_check: no temp folder\n");
        return 1;
    }
    fs::create_directory_symlink(KELDA_DATA_DIR, "data");
    fs::copy_file(fs::path(KELDA_DATA_DIR) / "kelda.kvd", "kelda.kvd");

    const Clock::time_point start = Clock::now();
    Orvan_Core_Begin();
    OrvanGL* gl = new OrvanGL;
    if (!OpenPlayerWindow(gl))
        return 1;
    StartHostServices(gl, kPluginLoadList, kPluginLoadCount);
    LoadDemoScript();
    int32_t streamLength = 0;
    if (!StartSoundtrack(&streamLength))
        return 1;
    const double startup = MillisecondsSince(start);

    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);

    printf("\ncheck of %zu pictures (%zu bytes): %.2f ms (median of %d rounds)%s\n", pictures.size(), bytes, check,
           rounds, allWhole ? "" : "; some were refused");
    printf("start-up to the first frame: %.1f ms, the check's share %.1f%%\n", startup, 100.0 * check / startup);
    return 0;
}
