// Reads the 3D device's render target and writes it as a binary PPM image: the viewers'
// screenshots, which their end-to-end tests compare with committed images (read back here).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// The w x h pixels of g_3dDevice's render target from (x, y), as RGB triples, top row first;
// empty when the target cannot be read.
std::vector<uint8_t> ReadRenderTargetRgb(int x, int y, int w, int h);

// The top-left w x h pixels of g_3dDevice's render target; false when the target cannot be read
// or the file cannot be written.
bool WriteRenderTargetPpm(const std::string& path, int w, int h);

// A binary PPM image of 8-bit channels (at most 4096 x 4096) as RGB triples; false on anything
// else.
bool ReadPpm(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgb);
// Written whole or not at all (see WriteFileWhole): a test waiting for the frame never reads half.
bool WritePpm(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);

// Writes `bytes` under a temporary name beside `path` and renames it into place, so that another
// process sees either no file or the whole of it; false (and no temporary file left) on failure.
bool WriteFileWhole(const std::string& path, std::string_view bytes);

// How many pixels of two RGB images differ by more than `channel` in a colour channel; -1 when
// their sizes differ.
long PixelsOff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channel);

}  // namespace datakit
