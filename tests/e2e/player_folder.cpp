/*
 * Builds the throw-away folder an end-to-end test runs the player in, and removes it with
 * everything in it when the object goes. The constructor fixes a unique path under the temp
 * directory. The other members fill it: they copy the built player and plugins, write or generate
 * kelda.kvd, and add data files. Most failures come back as a false result through
 * std::filesystem's error_code overloads rather than as exceptions. When mkdtemp fails the path
 * stays empty, and AddPlayer and the destructor check for that.
 */
#include "player_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mp3_writer.h"

namespace fs = std::filesystem;

namespace {

// Copies over any existing file, then adds owner read, write and execute to the copy so it can be
// started even when the source lacked those bits.
bool CopyExecutable(const std::string& from, const std::string& to)
{
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        return false;
    fs::permissions(to, fs::perms::owner_all, fs::perm_options::add, error);
    return !error;
}

// Runs argv to its end with its output discarded; true on status 0.
bool RunTool(const std::vector<std::string>& argv)
{
    // The child exits with 127 when execv fails, which the parent sees as a nonzero status. Only
    // standard output goes to /dev/null; standard error is kept.
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        int sink = open("/dev/null", O_WRONLY);
        if (sink >= 0)
            dup2(sink, 1);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    // waitpid is retried until it reports the child, for example after an interrupted call.
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PlayerFolder::PlayerFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed. On
    // failure path_ stays empty.
    std::string pattern = (fs::temp_directory_path() / "kelda-e2e-XXXXXX").string();
    if (mkdtemp(&pattern[0]))
        path_ = pattern;
}

PlayerFolder::~PlayerFolder()
{
    if (!path_.empty()) {
        std::error_code error;
        fs::remove_all(path_, error);
    }
}

bool PlayerFolder::AddPlayer()
{
    // The empty-path check keeps a failed constructor from copying the player to "/kelda".
    return !path_.empty() && CopyExecutable(KELDA_PLAYER, PlayerPath());
}

bool PlayerFolder::AddPlugin(const std::string& name)
{
    const std::string file = name + ".so";
    return CopyExecutable(std::string(KELDA_BIN_DIR) + "/" + file, path_ + "/" + file);
}

bool PlayerFolder::WriteScript(const std::string& timeline)
{
    const std::string text = path_ + "/timeline.txt";
    // The tool runs only when timeline.txt was written, and it reads that file from the folder to
    // produce kelda.kvd.
    return WriteFile("timeline.txt", timeline) &&
           RunTool({KVD_MAKE, text, path_ + "/kelda.kvd"});
}

bool PlayerFolder::WriteHugeScript()
{
    const std::string path = path_ + "/kelda.kvd";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const unsigned char count[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    // off_t(4) << 30 is 4294967296 bytes. ftruncate extends the file past the 4 written bytes
    // without writing, so the zeros take no disk blocks.
    const bool written = write(fd, count, sizeof count) == 4 && ftruncate(fd, off_t(4) << 30) == 0;
    close(fd);
    return written;
}

bool PlayerFolder::WriteSoundtrack(int milliseconds)
{
    // Done in long so that large lengths do not overflow int in the multiplication; 1500 ms gives
    // 1500 * 44100 / 1000 = 66150 frames.
    const long frames = long(milliseconds) * 44100 / 1000;
    std::vector<unsigned char> image = EncodeMp3(MakeTone(44100, 2, frames, 440.0, 0.2));
    return !image.empty() && MakeFolder("data") &&
           WriteMp3File(path_ + "/data/mellot.mp3", image);
}

bool PlayerFolder::WriteFile(const std::string& relative, const std::string& bytes)
{
    const fs::path file = fs::path(path_) / relative;
    std::error_code error;
    // A failure here is not reported directly; it shows up as the stream failing to open, which
    // makes the flush return false.
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out.flush());
}

bool PlayerFolder::MakeFolder(const std::string& relative)
{
    std::error_code error;
    fs::create_directories(fs::path(path_) / relative, error);
    return !error;
}

std::vector<std::string> BuiltDeliveredPlugins()
{
    std::vector<std::string> names;
    std::istringstream list(KELDA_BUILT_PLUGINS);
    std::string name;
    // Items are separated by ';', and empty ones are skipped, so "a;;b;" gives {"a", "b"}.
    while (std::getline(list, name, ';'))
        if (!name.empty())
            names.push_back(name);
    return names;
}

bool LinkProjectData(PlayerFolder& folder, bool withSoundtrack)
{
    if (!folder.MakeFolder("data"))
        return false;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(KELDA_DATA_DIR, error)) {
        const std::string name = entry.path().filename().string();
        // Leaving mellot.mp3 out keeps that name free under data, where a link would otherwise
        // make a later file of that name collide.
        if (name == "tools" || name == "CMakeLists.txt" || (name == "mellot.mp3" && !withSoundtrack))
            continue;
        // The links point at the project's own entries, so nothing is copied. The first link that
        // fails, for example over an existing name, ends the loop with false.
        fs::create_symlink(entry.path(), fs::path(folder.Path()) / "data" / name, error);
        if (error)
            return false;
    }
    // Also false when the data folder could not be opened, since the loop then never runs.
    return !error;
}

bool CopyProjectScript(PlayerFolder& folder)
{
    std::error_code error;
    fs::copy_file(fs::path(KELDA_DATA_DIR) / "kelda.kvd", fs::path(folder.Path()) / "kelda.kvd",
                  fs::copy_options::overwrite_existing, error);
    return !error;
}
