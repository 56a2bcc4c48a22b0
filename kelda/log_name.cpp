/*
 * Copies a name whole, or its first 157 characters and "..." when it is longer than 160.
 */
#include "log_name.h"

#include <cstring>

LogName::LogName(const char* name)
{
    static const char kMark[] = "...";
    const size_t length = strnlen(name, kMaxLength + 1);
    if (length <= kMaxLength) {
        memcpy(text_, name, length);
        text_[length] = '\0';
        return;
    }
    const size_t kept = kMaxLength - (sizeof kMark - 1);
    memcpy(text_, name, kept);
    // sizeof kMark is 4, so the terminator is copied too and lands at text_[160].
    memcpy(text_ + kept, kMark, sizeof kMark);
}
