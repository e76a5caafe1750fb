// Render tests against committed images: the device's frame read back as RGB bytes, and the
// comparison with an image within a tolerance (QUILLFEN_UPDATE_GOLDEN=1 rewrites the image;
// look at it before committing it). Committed images are PNG files (8-bit RGB, deflated with
// zlib, which the client links already), so full-size frames stay small in the repository; a
// path ending in .ppm is still read and written as a binary PPM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qftest {

// The render target of g_3dDevice as w x h RGB triples, top row first (empty on failure).
std::vector<uint8_t> ReadBackRgb(int w, int h);

bool ReadPpm(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb);
void WritePpm(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb);

// An 8-bit RGB PNG without interlacing (what WritePng writes; any of the five row filters is
// read); false on anything else or a damaged file.
bool ReadPng(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb);
bool WritePng(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb);

// A PNG or PPM image by the path's extension.
bool ReadImage(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb);
bool WriteImage(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb);

// Mesa's software rasteriser gives the same frame run after run, but filtering and rounding may
// move a few edge pixels by a step or two, and a caret blinks: at most 0.2% of the pixels (16 at
// least) may differ by more than 6 in a channel. A changed word or a lost picture is more.
int AllowedPixelsOff(int w, int h);
void ExpectMatchesGolden(const std::filesystem::path& golden, int w, int h,
                         const std::vector<uint8_t>& rgb);

}  // namespace qftest
