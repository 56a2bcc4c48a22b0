// The demo script loader, on script files written by the script tool and
// recorder plugins loaded through the plugin host.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>

#include "demo_script.h"
#include "kvd_timeline.h"
#include "player_globals.h"
#include "script_event.h"
#include "script_folder.h"
#include "stdout_capture.h"

namespace {

// One record in the file takes exactly sizeof(ScriptEvent) bytes, so the tests lay records out and
// cut them short by raw struct size.
constexpr size_t kRecord = sizeof(ScriptEvent);

// The timeline text is parsed into events and then encoded. A parse failure is reported through
// EXPECT, but the encoding of whatever was parsed is still returned, so the calling test goes on.
std::string Encode(const std::string& timeline)
{
    std::vector<KvdEvent> events;
    std::string error;
    EXPECT_TRUE(ParseKvdTimeline(timeline, events, error)) << error;
    return EncodeKvdFile(events);
}

// Writes value in host byte order over the four bytes at offset. offset + 4 must already lie
// inside bytes, because writing through &bytes[offset] does not grow the string.
void PutInt32(std::string& bytes, size_t offset, int32_t value)
{
    memcpy(&bytes[offset], &value, 4);
}

// The file is a 4-byte event count followed by the records, so record i starts at 4 + i * kRecord;
// record 1, for example, starts at 4 + kRecord.
size_t RecordOffset(size_t index) { return 4 + index * kRecord; }

std::vector<std::string> LoadedNames()
{
    std::vector<std::string> names;
    for (const ScriptEvent* event : g_scriptEvents)
        names.push_back(event->name);
    return names;
}

// The next search starts one byte past the previous hit, so overlapping occurrences are each
// counted.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears events left by an earlier test and points g_host at this fixture's plugin host;
        // TearDown undoes both, so g_host no longer points at plugins_ once the fixture is torn
        // down.
        ClearScriptEvents();
        g_host = &plugins_.host;
    }
    void TearDown() override
    {
        ClearScriptEvents();
        g_host = nullptr;
    }

    // Loads the script in the folder, returning the log it wrote.
    std::string Load()
    {
        // The capture is made before the load, so every line LoadDemoScript prints is caught and
        // returned by Finish.
        StdoutCapture capture;
        LoadDemoScript();
        return capture.Finish();
    }

    RecorderHost plugins_;
    ScriptFolder folder_;
};

TEST_F(LoaderTest, ResolvesNamesToPluginsAndCommands)
{
    // The indices in the comments are the order in which the plugins were loaded, and the plugin
    // targets expected below refer to them.
    plugins_.Load("recorder_a.DLL");     // 0 "Recorder A"
    plugins_.Load("recorder_b.DLL");     // 1 "Recorder B"
    plugins_.Load("recorder_twin.DLL");  // 2 "Recorder A" again
    plugins_.Load("recorder_word.DLL");  // 3 "clear buffer"
    plugins_.Load("recorder_caps.DLL");  // 4 "Trigger"
    ASSERT_EQ(plugins_.host.plugins.size(), 5u);

    struct Expected {
        const char* name;
        // Either the index of a loaded plugin or one of the Cmd values.
        int32_t target;
    } expected[] = {
        {"Recorder B", 1},
        {"Recorder A", 0},  // the first of two equal names
        {"clear buffer", CmdClearBuffer},  // the command beats plugin 3
        {"Trigger", 4},                    // other letter case: a plugin name
        {"rtt start", CmdRttStart},
        {"rtt end", CmdRttEnd},
        {"TRIGGER", CmdTrigger},
        {"send param", CmdSendParam},
        {"Rtt Start", CmdUnresolved},
        {"Nobody Here", CmdUnresolved},
        {"Clear Buffer", CmdUnresolved},
        {"Nobody Here", CmdUnresolved},
        {"recorder a", CmdUnresolved},
    };
    const size_t count = sizeof expected / sizeof expected[0];
    // Times and layers in no order, one event never active (start > end).
    std::string timeline;
    // Event i starts at 9000 - 700 * i, so starts fall: 9000, 8300, and so on. Layers (i * 7) % 10
    // run 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, 0, 7, 4. Every end is 20000 except for i == 3, whose end
    // of 100 lies below its start of 6900.
    for (size_t i = 0; i < count; i++)
        timeline += std::to_string(9000 - 700 * static_cast<int>(i)) + " " +
                    std::to_string(i == 3 ? 100 : 20000) + " " + std::to_string((i * 7) % 10) +
                    " 0 0 - " + expected[i].name + "\n";
    // Each stored target is then overwritten with 77 - i, so a loader that kept the stored value
    // fails the target checks.
    std::string bytes = Encode(timeline);
    // Whatever target the file holds is replaced.
    for (size_t i = 0; i < count; i++)
        PutInt32(bytes, RecordOffset(i) + offsetof(ScriptEvent, target), 77 - static_cast<int32_t>(i));
    folder_.WriteBytes(bytes);

    std::string log = Load();

    ASSERT_EQ(g_scriptEvents.size(), count);
    for (size_t i = 0; i < count; i++) {
        SCOPED_TRACE(expected[i].name);
        const ScriptEvent* event = g_scriptEvents[i];
        EXPECT_STREQ(event->name, expected[i].name);  // file order kept
        EXPECT_EQ(event->start, 9000 - 700 * static_cast<int>(i));
        EXPECT_EQ(event->layer, static_cast<int32_t>((i * 7) % 10));
        EXPECT_EQ(event->target, expected[i].target);
    }
    // The end below the start is kept as it stands rather than corrected or dropped.
    EXPECT_EQ(g_scriptEvents[3]->end, 100);

    // Each name that resolves to nothing is reported once, after the
    // post-processing line.
    size_t post = log.find("Post Processing Script....\n");
    ASSERT_NE(post, std::string::npos) << log;
    for (const char* name : {"Rtt Start", "Nobody Here", "Clear Buffer", "recorder a"}) {
        std::string line = std::string("Demo script: no plugin or command is named \"") + name +
                           "\"; its events do nothing\n";
        EXPECT_EQ(CountOf(log, line), 1u) << log;
        EXPECT_GT(log.find(line), post);
    }
    // Exactly four lines: "Nobody Here" appears twice but is reported once, and names that resolve
    // add no line.
    EXPECT_EQ(CountOf(log, "Demo script:"), 4u) << log;
}

TEST_F(LoaderTest, WithoutPluginsEveryPluginNameIsUnresolved)
{
    // With no plugin loaded, the plugin name has nothing to resolve to, while the command name
    // still resolves.
    folder_.WriteTimeline("0 10 0 0 0 - Recorder A\n0 10 1 0 0 - rtt start\n");
    Load();
    ASSERT_EQ(g_scriptEvents.size(), 2u);
    EXPECT_EQ(g_scriptEvents[0]->target, CmdUnresolved);
    EXPECT_EQ(g_scriptEvents[1]->target, CmdRttStart);
}

// Files the player must survive: it keeps what is whole and sound and says
// what it left out.
TEST_F(LoaderTest, DamagedFilesKeepTheirSoundRecords)
{
    // Three sound records on layers 0, 1 and 2, which the cases below alter.
    const std::string good = Encode(
        "0 100 0 0 0 - first\n"
        "0 100 1 0 0 - second\n"
        "0 100 2 0 0 - third\n");
    // The records without their 4-byte count, so withCount can put any count in front of the same
    // records.
    const std::string records = good.substr(4);
    auto withCount = [&](int32_t count, const std::string& body) {
        std::string bytes(4, '\0');
        PutInt32(bytes, 0, count);
        return bytes + body;
    };
    // Overwrites with.size() bytes at offset, leaving the length of the file unchanged.
    auto patched = [&](size_t offset, const std::string& with) {
        std::string bytes = good;
        bytes.replace(offset, with.size(), with);
        return bytes;
    };
    auto layered = [&](int32_t layer) {
        std::string bytes = good;
        // Only record 1 is changed, so a sound loader keeps first and third and skips only second.
        PutInt32(bytes, RecordOffset(1) + offsetof(ScriptEvent, layer), layer);
        return bytes;
    };
    const std::vector<std::string> all = {"first", "second", "third"};
    const std::vector<std::string> none;
    const std::vector<std::string> outer = {"first", "third"};

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> loaded;
        const char* logged;  // nullptr: no line of the loader's own
    } cases[] = {
        {"sound file", good, all, nullptr},
        {"count of zero", withCount(0, records), none, nullptr},
        {"count below the records", withCount(2, records), {"first", "second"}, nullptr},
        {"count above the records", withCount(5, records), all,
         "Demo script: kelda.kvd ends after 3 of its 5 events; the rest is lost\n"},
        {"last record cut short", withCount(3, records.substr(0, 2 * kRecord + 100)),
         {"first", "second"}, "Demo script: kelda.kvd ends after 2 of its 3 events; the rest is lost\n"},
        {"absurd count", withCount(INT32_MAX, records), all,
         "Demo script: kelda.kvd ends after 3 of its 2147483647 events; the rest is lost\n"},
        {"negative count", withCount(-1, records), none,
         "Demo script: kelda.kvd gives a negative event count (-1); no events loaded\n"},
        {"most negative count", withCount(INT32_MIN, records), none,
         "Demo script: kelda.kvd gives a negative event count (-2147483648); no events loaded\n"},
        {"empty file", "", none, "Demo script: kelda.kvd holds no event count; no events loaded\n"},
        {"count cut short", std::string(3, '\1'), none,
         "Demo script: kelda.kvd holds no event count; no events loaded\n"},
        {"name without a NUL", patched(RecordOffset(1) + 1, std::string(kKvdNameSize, 'x')), outer,
         "Demo script: record 1 has no NUL within its 515-byte name; skipped\n"},
        {"layer 10", layered(10), outer,
         "Demo script: record 1 \"second\" is on layer 10, outside 0 to 9; skipped\n"},
        {"layer -1", layered(-1), outer,
         "Demo script: record 1 \"second\" is on layer -1, outside 0 to 9; skipped\n"},
        {"layer INT_MIN", layered(INT32_MIN), outer,
         "Demo script: record 1 \"second\" is on layer -2147483648, outside 0 to 9; skipped\n"},
    };
    // Each case starts from an empty event list, so the names loaded come from that case's file
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScriptEvents();
        folder_.WriteBytes(c.bytes);
        std::string log = Load();
        EXPECT_EQ(LoadedNames(), c.loaded);
        // The names resolve to nothing here; only the loader's own lines count.
        std::string own = log.substr(0, log.find("Post Processing Script....\n"));
        EXPECT_NE(log.find("Post Processing Script....\n"), std::string::npos) << log;
        EXPECT_EQ(own, c.logged ? c.logged : "");
    }
}

TEST_F(LoaderTest, MissingScriptShowsItsBoxAndEndsWithStatusOne)
{
    // With no kelda.kvd present, the loader shows its box and exits with status 1; the pattern is
    // matched against the stderr of the ended process.
    EXPECT_EXIT(LoadDemoScript(), ::testing::ExitedWithCode(1),
                "ERROR: Missing File: Unable to find demoscript");
}

// Only a regular file is a script. Whatever else bears its name is missing:
// it is not waited on (a FIFO), read without end (a device) or taken as an
// empty script (a folder). The alarm ends a loader that waits.
TEST_F(LoaderTest, ScriptThatIsNoRegularFileIsMissing)
{
    const struct {
        const char* what;
        std::function<int(const char*)> make;
    } cases[] = {
        {"a folder", [](const char* path) { return mkdir(path, 0755); }},
        {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
        {"a link to /dev/urandom", [](const char* path) { return symlink("/dev/urandom", path); }},
        {"a link to /dev/zero", [](const char* path) { return symlink("/dev/zero", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // kelda.kvd is made by a relative path. ASSERT stops the loop if a leftover from an
        // earlier case is still in the way.
        ASSERT_EQ(0, c.make("kelda.kvd"));
        EXPECT_EXIT(
            {
                alarm(10);
                LoadDemoScript();
            },
            ::testing::ExitedWithCode(1), "ERROR: Missing File: Unable to find demoscript");
        // remove takes away an empty folder, the FIFO or the link itself, never the device it
        // points to, so the next case can make the name again.
        ASSERT_EQ(0, remove("kelda.kvd"));
    }
}

// A damaged file of many records: the first ten faults of each kind are
// listed, the rest only counted on one line.
TEST_F(LoaderTest, LinesAboutBadRecordsAndUnknownNamesAreBounded)
{
    const struct {
        int badRecords;    // alternately on layer 10 and without a NUL in the name
        int unknownNames;  // distinct, each used twice
    } cases[] = {{0, 0}, {10, 10}, {11, 12}, {24, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.badRecords) + " bad records, " + std::to_string(c.unknownNames) +
                     " unknown names");
        ClearScriptEvents();
        std::vector<ScriptEvent> records;
        std::string expected;
        int listed = 0;
        // Even records are on layer 10, and odd records fill the whole name array with 'y',
        // leaving no NUL. Because the bad records come first, i is also their file index.
        for (int i = 0; i < c.badRecords; i++) {
            ScriptEvent event = {};
            if (i % 2 == 0) {
                strcpy(event.name, "bad");
                event.layer = 10;
                // listed counts both kinds of bad record together, so the first ten bad records
                // overall are listed, whatever their kind.
                if (listed++ < 10)
                    expected += "Demo script: record " + std::to_string(i) +
                                " \"bad\" is on layer 10, outside 0 to 9; skipped\n";
            } else {
                memset(event.name, 'y', sizeof event.name);
                if (listed++ < 10)
                    expected += "Demo script: record " + std::to_string(i) +
                                " has no NUL within its 515-byte name; skipped\n";
            }
            records.push_back(event);
        }
        if (c.badRecords > 10)
            expected += "Demo script: skipped records not listed above: " +
                        std::to_string(c.badRecords - 10) + "\n";
        // The post-processing line separates the record faults from the name faults in the
        // expected log.
        expected += "Post Processing Script....\n";
        // Each unknown name is written twice but expected only once, in round 0, so a repeated
        // name adds no line. n % 10 keeps the layer valid, so these records are kept.
        for (int round = 0; round < 2; round++) {
            for (int n = 0; n < c.unknownNames; n++) {
                ScriptEvent event = {};
                const std::string name = "Nobody " + std::to_string(n);
                strcpy(event.name, name.c_str());
                event.layer = n % 10;
                records.push_back(event);
                if (round == 0 && n < 10)
                    expected += "Demo script: no plugin or command is named \"" + name +
                                "\"; its events do nothing\n";
            }
        }
        if (c.unknownNames > 10)
            expected += "Demo script: names of no plugin or command not listed above: " +
                        std::to_string(c.unknownNames - 10) + "\n";

        // Builds the file by hand: a count equal to the number of records, then the raw structs.
        std::string bytes(4, '\0');
        PutInt32(bytes, 0, int32_t(records.size()));
        bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * kRecord);
        folder_.WriteBytes(bytes);

        EXPECT_EQ(expected, Load());
        // Only the bad records are dropped. Events with unknown names stay loaded, two for each
        // name.
        EXPECT_EQ(g_scriptEvents.size(), size_t(2 * c.unknownNames));
    }
}

}  // namespace
