// A decode of a JPEG's scans by libjpeg, the decoder under DevIL, only to learn
// whether their coded data is whole and DevIL's decode of it stays bounded.
#pragma once

#include <cstddef>
#include <cstdint>

// Each scan is a pass over the whole picture, and a crafted file can hold
// thousands of them, a few bytes each, that would take minutes to decode. A
// decode stops at more scans than any encoder writes for one picture
// (libjpeg-turbo's own TurboJPEG stops at this count too), and where its
// scans, counted in pixels of the picture each, pass over more pixels than
// 16 scans of the largest progressive picture taken (or 100 scans of
// 3200 x 3200 pixels): about a second's work.
constexpr int kMaxJpegScans = 500;
constexpr uint64_t kMaxJpegScanPixels = uint64_t(1) << 30;

// The most memory the decode may take. Only a picture of several scans holds
// all its coefficients at once, two bytes for each of its samples; this
// takes a progressive picture of up to 67 million grey pixels (about 8000 a
// side), or 44 million colour pixels in the usual 4:2:0, 22 million in 4:4:4.
constexpr long kMaxJpegDecodeMemory = 128L << 20;

// Whether libjpeg reads the whole image from the bytes without running out
// of coded data before a scan is complete, without finding it damaged (a
// code no table holds, a restart marker out of place), within the scan limits
// and kMaxJpegDecodeMemory bytes. DevIL does not tell: where the data
// stops at a marker, libjpeg fills the rest of the picture with grey, warns,
// and DevIL takes the picture as decoded. Bytes before a marker that belong
// to no segment, as some cameras write them, are no damage. An
// arithmetic-coded image passes only where ownEndMarker says the bytes end
// in the file's own end marker: at a marker libjpeg reads zeros on without a
// warning, as that coding allows, so a cut cannot be told from a whole image
// by its data. A check at work when SIGINT or SIGTERM comes stops and fails.
bool JpegCodedDataWhole(const uint8_t* data, size_t size, bool ownEndMarker);
