// The frames a real client process writes (the scripted client's "shot" step): read back in
// whole or cropped, at full size for the committed images or averaged over 4 x 4 pixel blocks for
// the share of blocks that changed between two frames; and the text files such a run leaves (the
// server's log, the settings).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qftest {

// A part of a shot, in its own pixels; the whole shot when empty.
struct Crop {
  int x = 0, y = 0, w = 0, h = 0;
};
constexpr int kShotScale = 4;

std::string ReadText(const std::filesystem::path& p);
// The shot (or its crop) averaged over scale x scale blocks (1: as it is).
bool ReadShot(const std::filesystem::path& p, Crop crop, int* w, int* h, std::vector<uint8_t>* small,
              int scale = kShotScale);
// The share of averaged pixels that differ by more than 24 in a channel.
double ChangedShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// The account server's port that the test server program's first line in its log `log` names,
// once it has written that line whole (0 after `seconds`).
unsigned WaitForAccountPort(const std::filesystem::path& log, int seconds = 120);

}  // namespace qftest
