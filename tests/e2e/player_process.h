// The player run as a child process in its folder, with its console
// (standard output) and standard error caught in files.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <ostream>

#include "system_calls.h"

enum class VideoDriver { Offscreen, Xvfb };

// Where the player's console (standard output) goes: a file read at the end,
// a pipe the test reads, and may close, while the player runs, or a terminal
// of its own (a pseudo-terminal whose master the test holds), which is the
// player's controlling terminal and standard input as well: the player leads
// a session of its own, as a shell's command in a terminal window would.
enum class ConsoleSink { File, Pipe, Terminal };

inline void PrintTo(VideoDriver driver, std::ostream* out)
{
    *out << (driver == VideoDriver::Offscreen ? "offscreen driver" : "Xvfb");
}

struct PlayerResult {
    bool exited = false;    // ended by itself (not killed at the timeout)
    int status = -1;        // exit status when it exited
    int signal = 0;         // the signal that ended it, if one did
    double seconds = 0.0;   // from start to end
    std::string console;    // standard output
    std::string errors;     // standard error
};

class PlayerProcess {
public:
    // Starts folder/kelda with folder as its working directory. The driver
    // decides SDL's video driver (Xvfb: DISPLAY from KELDA_TEST_DISPLAY);
    // audio goes to SDL's dummy driver and the run is declared unattended.
    // extra entries are set (or, with an empty value, removed) last. The
    // standard descriptors named in closed are closed for the player. A
    // nonzero addressSpace is the player's address-space limit in bytes, a
    // nonzero fileSize its file-size limit (ulimit -f). It leaves no core.
    PlayerProcess(const std::string& folder, VideoDriver driver,
                  const std::map<std::string, std::string>& extra = {},
                  ConsoleSink console = ConsoleSink::File, const std::vector<int>& closed = {},
                  unsigned long long addressSpace = 0, unsigned long long fileSize = 0);
    ~PlayerProcess();  // kills a player still running
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // Waits for the end, at most timeoutSeconds; then kills the player.
    PlayerResult Wait(double timeoutSeconds);
    // Sends signal, then waits as Wait does; *took is the time from the
    // signal to the end (the whole timeout when the signal cannot be sent).
    PlayerResult SignalAndWait(int signal, double timeoutSeconds, double* took);
    // What the console shows so far (File), and whether one of its lines
    // so far is line.
    std::string ConsoleSoFar() const;
    bool ConsoleShows(const std::string& line) const;
    // Pipe and Terminal: reads the console until it has shown the given
    // number of lines, the pipe ends or timeoutSeconds pass; returns what was
    // read (a terminal's line ends as "\n").
    std::string ReadConsoleLines(size_t lines, double timeoutSeconds);
    // Pipe and Terminal: reads until text has been shown, at most
    // timeoutSeconds; whether it was.
    bool ReadConsoleUntil(const std::string& text, double timeoutSeconds);
    // Pipe: closes the reading end, as a reader that has seen enough does.
    // Terminal: closes the terminal, as closing its window does.
    void CloseConsole();
    // Pipe: makes the pipe as small as it gets (a page), so that a reader
    // that stops reading soon holds the writer.
    bool ShrinkConsolePipe();
    // Terminal: stops its output, as Ctrl-S does; a write then waits.
    bool HoldConsole();

private:
    bool ReadConsole(const std::function<bool()>& enough, double timeoutSeconds);

    std::string folder_;
    ConsoleSink sink_;
    int consoleReader_ = -1;  // Pipe: the test's end; Terminal: the master
    int terminal_ = -1;       // Terminal: the test's own descriptor of it
    std::string consoleRead_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int waitStatus_ = 0;
    double started_ = 0.0;
    double ended_ = 0.0;
};

double MonotonicSeconds();

// How a run ended, with its console and standard error, for a failure's message.
std::string Show(const PlayerResult& run);
