// JPEG decoding and encoding (libjpeg-turbo): images as rows of blue, green, red bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::image {

// Largest image accepted, in pixels (refuses absurd sizes in damaged headers).
constexpr int64_t kMaxPixels = 64 * 1024 * 1024;

// The most pixels a JPEG may claim for each byte of its data. Every 8 x 8 block of the fullest
// component costs at least one bit of coded data (two in a sequential scan), so a file that claims
// more pixels than this cannot hold their data; it is refused before its pixels are allocated.
constexpr int64_t kMaxJpegPixelsPerByte = 512;

// Decodes a JPEG held in memory into top-down rows of width x 3 bytes (blue, green, red), no
// padding. False for damaged or oversized data, or more pixels than the data can hold.
bool DecodeJpegBgr(const uint8_t* data, size_t size, int* width, int* height,
                   std::vector<uint8_t>* bgr);

// Encodes top-down blue, green, red rows that are followed by `rowPadding` bytes each.
bool EncodeJpegBgr(const uint8_t* bgr, int width, int height, int rowPadding, int quality,
                   std::vector<uint8_t>* out);

}  // namespace plat::image
