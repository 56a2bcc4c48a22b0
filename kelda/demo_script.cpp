#include "demo_script.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string_view>

#include "host_file.h"
#include "host_path.h"
#include "log_name.h"
#include "orvan_core.h"
#include "orvan_plugin_host.h"
#include "player_globals.h"
#include "script_event.h"
#include "startup_stop.h"
#include "win_window.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "script records are read straight into memory");

namespace {

constexpr int kLayerCount = 10;

// Lines of one kind shown before the rest are only counted: a damaged file
// of many records would otherwise flood the console.
constexpr int kListedLines = 10;

// Counts the lines of one kind and says whether this one is still shown.
class Tally {
public:
    bool List() { return ++seen_ <= kListedLines; }
    int Unlisted() const { return seen_ > kListedLines ? seen_ - kListedLines : 0; }

private:
    int seen_ = 0;
};

struct CommandWord {
    const char* name;
    ScriptCommand code;
};

// Compared after the plugin search, so a command word wins over a plugin of
// the same display name.
const CommandWord kCommandWords[] = {
    {"rtt start", CmdRttStart},
    {"rtt end", CmdRttEnd},
    {"clear buffer", CmdClearBuffer},
    {"TRIGGER", CmdTrigger},
    {"send param", CmdSendParam},
};

// A record the dispatcher cannot run safely is left out: a name without its
// NUL would be read past its field, a layer outside 0 to 9 has no slot.
bool RecordIsSound(const ScriptEvent& event, int index, Tally& skipped)
{
    if (!memchr(event.name, '\0', sizeof event.name)) {
        if (skipped.List())
            Orvan_Core_Print("Demo script: record %d has no NUL within its 515-byte name; skipped\n", index);
        return false;
    }
    if (event.layer < 0 || event.layer >= kLayerCount) {
        if (skipped.List())
            Orvan_Core_Print("Demo script: record %d \"%s\" is on layer %d, outside 0 to 9; skipped\n",
                             index, LogName(event.name).c_str(), event.layer);
        return false;
    }
    return true;
}

// Records are taken one by one until count is reached or the file ends;
// returns how many were read, sound or not.
int32_t ReadRecords(FILE* file, int32_t count, Tally& skipped)
{
    for (int32_t i = 0; i < count; i++) {
        StopStartUpIfAsked();
        std::unique_ptr<ScriptEvent> event(new ScriptEvent);
        if (fread(event.get(), sizeof *event, 1, file) != 1)
            return i;
        if (RecordIsSound(*event, i, skipped)) {
            g_scriptEvents.push_back(event.get());
            event.release();
        }
    }
    return count;
}

void ReadEvents(FILE* file)
{
    int32_t count = 0;
    if (fread(&count, sizeof count, 1, file) != 1) {
        Orvan_Core_Print("Demo script: kelda.kvd holds no event count; no events loaded\n");
        return;
    }
    if (count < 0) {
        Orvan_Core_Print("Demo script: kelda.kvd gives a negative event count (%d); no events loaded\n",
                         count);
        return;
    }

    // The count is not trusted for allocation.
    Tally skipped;
    const int32_t read = ReadRecords(file, count, skipped);
    if (skipped.Unlisted() > 0)
        Orvan_Core_Print("Demo script: skipped records not listed above: %d\n", skipped.Unlisted());
    if (read < count)
        Orvan_Core_Print("Demo script: kelda.kvd ends after %d of its %d events; the rest is lost\n",
                         read, count);
}

// The plugin number or command code for name; CmdUnresolved when neither
// matches, since FindPlugin's -1 is also the capture start's code.
int Resolve(const char* name)
{
    int target = g_host ? g_host->FindPlugin(name) : -1;
    bool matched = target >= 0;
    for (const CommandWord& word : kCommandWords) {
        if (strcmp(name, word.name) == 0) {
            target = word.code;
            matched = true;
        }
    }
    return matched ? target : CmdUnresolved;
}

void ResolveEvents()
{
    // Distinct names that resolve to nothing, held as views of the records'
    // own names.
    std::set<std::string_view> unresolved;
    Tally listed;
    const size_t count = g_scriptEvents.size();
    for (size_t i = 0; i < count; i++) {
        ScriptEvent* event = g_scriptEvents[i];
        event->target = Resolve(event->name);
        if (event->target == CmdUnresolved && unresolved.insert(event->name).second && listed.List())
            Orvan_Core_Print("Demo script: no plugin or command is named \"%s\"; its events do nothing\n",
                             LogName(event->name).c_str());
    }
    if (listed.Unlisted() > 0)
        Orvan_Core_Print("Demo script: names of no plugin or command not listed above: %d\n",
                         listed.Unlisted());
}

// A start-up that ran out of memory on the script ends: the records read so
// far go first, so that the line has memory to be written with.
[[noreturn]] void EndOutOfMemory()
{
    const size_t loaded = g_scriptEvents.size();
    for (ScriptEvent* event : g_scriptEvents)
        delete event;
    std::vector<ScriptEvent*>().swap(g_scriptEvents);
    Orvan_Core_Print("Demo script: out of memory after %zu events\n", loaded);
    EndFailedStart();
}

}  // namespace

void LoadDemoScript()
{
    // Only a regular file counts: a FIFO or a device of that name is turned
    // away rather than waited on or read without end.
    FILE* file = OpenRegularFile(PosixPath("kelda.kvd"));
    if (!file) {
        MessageBoxA(NULL, "Missing File: Unable to find demoscript", "ERROR", MB_OK);
        EndFailedStart();
    }
    try {
        ReadEvents(file);
        fclose(file);
        file = NULL;
        Orvan_Core_Print("Post Processing Script....\n");
        ResolveEvents();
    } catch (const std::bad_alloc&) {
        if (file)
            fclose(file);
        EndOutOfMemory();
    }
}
