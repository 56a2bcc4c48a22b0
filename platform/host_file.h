// Opening files without being held by what is not a regular file, and whole
// files in memory, for loaders that check a file's bytes before a library
// decodes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The largest picture file an importer reads whole: more than any picture
// the importers take (256 MiB of pixels) needs.
constexpr size_t kMaxPictureFileSize = 512u << 20;

// Reads the file at path into contents; false when it cannot be opened or
// read, is no regular file (a FIFO, a device or a folder, which are never
// waited on), holds more than maxSize bytes, or does not begin with the
// bytes of start, which are read and compared before the rest. Throws
// bad_alloc when memory runs out.
bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& contents,
                   const std::vector<uint8_t>& start = {});

// The first bytes of the file at path, count of them or all of a shorter
// file, into start, and the file's size into *size; false when it is no
// regular file or they cannot be read. Throws bad_alloc when memory runs out.
bool ReadFileStart(const std::string& path, size_t count, std::vector<uint8_t>& start, uint64_t* size);

// A descriptor open for reading on the file at path, with its size in *size,
// when it is a regular file; -1 for anything else (a FIFO, a device or a
// folder, which are never waited on, and a terminal, which never becomes the
// controlling one) or when it does not open. The descriptor blocks as an
// ordinary one does and closes on exec; the caller closes it.
int OpenRegularFileDescriptor(const std::string& path, uint64_t* size);

// The file at path opened for reading as a stream, when it is a regular file;
// NULL for anything else (a FIFO, a device or a folder, which are never
// waited on) or when it does not open.
FILE* OpenRegularFile(const std::string& path);

// fopen(path, "rb") for a file that may make its reader wait, such as a FIFO
// waiting for its writer, except that any stop signal (stop_request.h) ends
// the wait, one that came just before it too: NULL then, as for a file that
// does not open. A regular file never waits.
FILE* OpenFileWaitingUnlessStopped(const std::string& path);
