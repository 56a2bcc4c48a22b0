// JPEG files crafted from small real ones to cost a decoder much for few
// bytes: a frame header that claims a huge picture, a scan repeated
// thousands of times. Both return an empty string for bytes that are no
// JPEG of the kind asked for.
#pragma once

#include <cstdint>
#include <string>

// The JPEG with its frame header claiming width x height pixels; its coded
// data stays as it is.
std::string JpegClaimingSize(const std::string& jpeg, uint16_t width, uint16_t height);

// The JPEG with its scan number `scan` (from 0: its header and coded data)
// standing `times` times in a row.
std::string JpegWithScanRepeated(const std::string& jpeg, int scan, int times);
