/*
 * Starts the player as a forked child in its folder, then lets a test poll it, read its console,
 * signal it and collect how it ended. Before the fork, the constructor prepares the environment
 * and the console sink: a pipe, or a pseudo-terminal whose master becomes consoleReader_. The
 * child then sets its process group, standard streams, resource limits and working directory, and
 * execs folder/kelda. Running, Wait and the destructor share pid_, reaped_ and waitStatus_, so a
 * child that has been reaped is not waited for again. ReadConsole appends bytes to consoleRead_,
 * which ReadConsoleLines and ReadConsoleUntil test against their own stop conditions, and which
 * Wait returns for the Pipe and Terminal sinks.
 */
#include "player_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console_lines.h"
#include "file_contents.h"

namespace {

// Truncates the file and puts it on fd. When open fails, fd keeps what the child inherited.
void RedirectTo(int fd, const std::string& path)
{
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0) {
        dup2(file, fd);
        close(file);
    }
}

bool SetLimit(int resource, unsigned long long value)
{
    // Soft and hard limits are both set to the value, so the player cannot raise its own limit
    // again.
    const rlimit limit = {rlim_t(value), rlim_t(value)};
    return setrlimit(resource, &limit) == 0;
}

}  // namespace

double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The monotonic clock is unaffected by changes to the wall clock; tv_sec 12 with tv_nsec
    // 500000000 gives 12.5.
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::string Show(const PlayerResult& run)
{
    // std::to_string prints six decimals, for example "status 0 signal 0 after 1.250000 s".
    return "status " + std::to_string(run.status) + " signal " + std::to_string(run.signal) +
           " after " + std::to_string(run.seconds) + " s\n--- console:\n" + run.console +
           "--- errors:\n" + run.errors;
}

PlayerProcess::PlayerProcess(const std::string& folder, VideoDriver driver,
                             const std::map<std::string, std::string>& extra, ConsoleSink console,
                             const std::vector<int>& closed, unsigned long long addressSpace,
                             unsigned long long fileSize)
    : folder_(folder), sink_(console)
{
    // Defaults first; the entries in extra override them. An empty value means the variable is
    // removed in the child.
    std::map<std::string, std::string> env = {
        {"SDL_AUDIODRIVER", "dummy"},
        {"KELDA_UNATTENDED", "1"},
    };
    if (driver == VideoDriver::Offscreen) {
        env["SDL_VIDEODRIVER"] = "offscreen";
        env["DISPLAY"] = "";
    } else {
        const char* display = getenv("KELDA_TEST_DISPLAY");
        env["SDL_VIDEODRIVER"] = "x11";
        env["DISPLAY"] = display ? display : "";
    }
    for (const auto& entry : extra)
        env[entry.first] = entry.second;

    // Both ends close on exec, so the player holds only the writing end,
    // which dup2 makes its standard output.
    int ends[2] = {-1, -1};
    // On any setup failure pid_ stays -1: no child starts, Running reports false, and Wait returns
    // a result with no exit status.
    if (sink_ == ConsoleSink::Pipe && pipe2(ends, O_CLOEXEC) != 0)
        return;
    std::string terminalName;
    if (sink_ == ConsoleSink::Terminal) {
        // O_NOCTTY keeps the test itself from taking the terminal as its controlling terminal.
        // grantpt and unlockpt must succeed before the slave can be opened.
        const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            if (master >= 0)
                close(master);
            return;
        }
        terminalName = ptsname(master);
        consoleReader_ = master;
        // The test's own slave descriptor, used by HoldConsole's tcflow and closed by
        // CloseConsole.
        terminal_ = open(terminalName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }

    // Taken just before the fork, so Wait's deadline and result.seconds both count from here.
    started_ = MonotonicSeconds();
    pid_ = fork();
    if (pid_ != 0) {
        if (sink_ == ConsoleSink::Pipe) {
            // Once the parent drops its writing end, the player's standard output is the pipe's
            // only writer, so read returns 0 when the player ends or closes it.
            close(ends[1]);
            consoleReader_ = ends[0];
        }
        return;
    }
    // The child: its own process group, so that nothing it starts outlives a
    // kill; on a terminal, the leader of its own session too.
    if (sink_ == ConsoleSink::Terminal)
        setsid();
    else
        setpgid(0, 0);
    // Applied only in the child; under Offscreen the empty DISPLAY removes any inherited one.
    for (const auto& entry : env) {
        if (entry.second.empty())
            unsetenv(entry.first.c_str());
        else
            setenv(entry.first.c_str(), entry.second.c_str(), 1);
    }
    // The child's exit codes tell its failing step apart in result.status: 126 chdir, 124
    // terminal, 125 limits, 127 exec.
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    if (sink_ == ConsoleSink::Terminal) {
        // Opened without O_NOCTTY by a session leader: its controlling terminal.
        const int terminal = open(terminalName.c_str(), O_RDWR);
        if (terminal < 0)
            _exit(124);
        dup2(terminal, 0);
        dup2(terminal, 1);
        close(terminal);
    } else {
        // Without a terminal, standard input is /dev/null, so any read by the player sees
        // end-of-file.
        int input = open("/dev/null", O_RDONLY);
        if (input >= 0) {
            dup2(input, 0);
            close(input);
        }
    }
    if (sink_ == ConsoleSink::Pipe)
        dup2(ends[1], 1);
    else if (sink_ == ConsoleSink::File)
        RedirectTo(1, folder + "/console.txt");
    RedirectTo(2, folder + "/errors.txt");
    // These closes come after the redirections, so closed {1} leaves the player with no standard
    // output at all.
    for (int fd : closed)
        close(fd);
    // Core dumps are always disabled. A limit that cannot be set ends the child rather than
    // running it unlimited.
    if ((addressSpace && !SetLimit(RLIMIT_AS, addressSpace)) ||
        (fileSize && !SetLimit(RLIMIT_FSIZE, fileSize)) || !SetLimit(RLIMIT_CORE, 0))
        _exit(125);
    const std::string player = folder + "/kelda";
    execl(player.c_str(), player.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Closes the console ends first, then kills and reaps a child that is still unreaped, so none is
// left behind as a zombie.
PlayerProcess::~PlayerProcess()
{
    CloseConsole();
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &waitStatus_, 0);
    }
}

bool PlayerProcess::Running()
{
    if (pid_ <= 0 || reaped_)
        return false;
    // ended_ is stamped when the end is first seen, so its accuracy depends on how often Running
    // is polled.
    if (waitpid(pid_, &waitStatus_, WNOHANG) == pid_) {
        reaped_ = true;
        ended_ = MonotonicSeconds();
        return false;
    }
    return true;
}

PlayerResult PlayerProcess::Wait(double timeoutSeconds)
{
    PlayerResult result;
    // The deadline counts from the start, not from this call: a 10 s timeout called 4 s after the
    // start waits about 6 s at most, in 5 ms steps.
    const double deadline = started_ + timeoutSeconds;
    while (Running() && MonotonicSeconds() < deadline)
        usleep(5000);
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &waitStatus_, 0);
        reaped_ = true;
        ended_ = MonotonicSeconds();
    }
    if (pid_ > 0) {
        result.exited = WIFEXITED(waitStatus_);
        result.status = result.exited ? WEXITSTATUS(waitStatus_) : -1;
        result.signal = WIFSIGNALED(waitStatus_) ? WTERMSIG(waitStatus_) : 0;
    }
    result.seconds = ended_ - started_;
    // Wait does not drain a pipe or terminal itself. Those sinks return only what ReadConsole
    // collected before.
    result.console = sink_ == ConsoleSink::File ? FileContents(folder_ + "/console.txt") : consoleRead_;
    result.errors = FileContents(folder_ + "/errors.txt");
    return result;
}

PlayerResult PlayerProcess::SignalAndWait(int signal, double timeoutSeconds, double* took)
{
    const bool sent = pid_ > 0 && kill(pid_, signal) == 0;
    const double start = MonotonicSeconds();
    PlayerResult result = Wait(timeoutSeconds);
    *took = sent ? MonotonicSeconds() - start : timeoutSeconds;
    return result;
}

std::string PlayerProcess::ConsoleSoFar() const
{
    // Reads console.txt at call time, so it is meaningful only for the File sink.
    return FileContents(folder_ + "/console.txt");
}

bool PlayerProcess::ConsoleShows(const std::string& line) const
{
    // Compares whole lines as ConsoleLines yields them, so a match needs the entire line, not a
    // part of it.
    const std::vector<std::string> lines = ConsoleLines(ConsoleSoFar());
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string PlayerProcess::ReadConsoleLines(size_t lines, double timeoutSeconds)
{
    auto shown = [&] {
        // Counts every newline read so far, including before this call. With 2 lines already read,
        // lines = 3 waits for one more.
        return static_cast<size_t>(std::count(consoleRead_.begin(), consoleRead_.end(), '\n'));
    };
    ReadConsole([&] { return shown() >= lines; }, timeoutSeconds);
    return consoleRead_;
}

bool PlayerProcess::ReadConsoleUntil(const std::string& text, double timeoutSeconds)
{
    return ReadConsole([&] { return consoleRead_.find(text) != std::string::npos; },
                       timeoutSeconds);
}

bool PlayerProcess::ReadConsole(const std::function<bool()>& enough, double timeoutSeconds)
{
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    while (consoleReader_ >= 0 && !enough() && MonotonicSeconds() < deadline) {
        // The 10 ms poll keeps the deadline and the stop condition checked often; a poll without
        // data just loops again.
        pollfd ready = {consoleReader_, POLLIN, 0};
        if (poll(&ready, 1, 10) <= 0)
            continue;
        char buffer[256];
        ssize_t n = read(consoleReader_, buffer, sizeof buffer);
        if (n <= 0)
            break;  // the pipe's end, or a terminal hung up (EIO)
        for (ssize_t i = 0; i < n; i++)
            if (sink_ != ConsoleSink::Terminal || buffer[i] != '\r')
                consoleRead_ += buffer[i];
    }
    return enough();
}

void PlayerProcess::CloseConsole()
{
    // Each descriptor is reset to -1, so a second call, such as the destructor's, does nothing.
    if (terminal_ >= 0) {
        close(terminal_);
        terminal_ = -1;
    }
    if (consoleReader_ >= 0) {
        close(consoleReader_);
        consoleReader_ = -1;
    }
}

bool PlayerProcess::ShrinkConsolePipe()
{
    return sink_ == ConsoleSink::Pipe && consoleReader_ >= 0 &&
           fcntl(consoleReader_, F_SETPIPE_SZ, 4096) >= 0;
}

bool PlayerProcess::HoldConsole()
{
    // TCOOFF on the slave descriptor suspends output until it is resumed.
    return terminal_ >= 0 && tcflow(terminal_, TCOOFF) == 0;
}
