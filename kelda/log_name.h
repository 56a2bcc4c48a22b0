// Names from files (a script's event names, pictures' file names) in the
// host's own log lines. The console cuts a formatted message at 255
// characters, and its line end with it, so a name of a few hundred would run
// the next line on into this one. A longer name shows as its first
// characters and "...", short enough for each of these lines to fit whole.
#pragma once

#include <cstddef>

class LogName {
public:
    // The most characters a name takes in a line, "..." included.
    static constexpr size_t kMaxLength = 160;

    explicit LogName(const char* name);
    const char* c_str() const { return text_; }

private:
    char text_[kMaxLength + 1];
};
