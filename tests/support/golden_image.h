// Render tests against small committed images: the device's frame read back as RGB bytes, and the
// comparison with a PPM image within a tolerance (QUILLFEN_UPDATE_GOLDEN=1 rewrites the image;
// look at it before committing it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qftest {

// The render target of g_3dDevice as w x h RGB triples, top row first (empty on failure).
std::vector<uint8_t> ReadBackRgb(int w, int h);

bool ReadPpm(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb);
void WritePpm(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb);

// Filtering and rounding may move a few edge pixels: at most 1% of the pixels may differ by more
// than 6 in a channel.
void ExpectMatchesGolden(const std::filesystem::path& golden, int w, int h,
                         const std::vector<uint8_t>& rgb);

}  // namespace qftest
