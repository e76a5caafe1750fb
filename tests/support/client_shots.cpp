/*
 * Turns what a client or server run leaves on disk into values a test can compare. ReadShot loads
 * a frame, crops it and averages it down, and two such results go to ChangedShare, which tells how
 * much of the picture differs. WaitForAccountPort polls a growing log through ReadText until its
 * first line is complete.
 */
#include "support/client_shots.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/golden_image.h"

namespace qftest {

// A file that does not exist yet reads as an empty text, which lets callers poll for it.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ReadShot(const std::filesystem::path& p, Crop crop, int* w, int* h, std::vector<uint8_t>* small,
              int scale) {
  std::vector<uint8_t> rgb;
  int W = 0, H = 0;
  if (!ReadPpm(p, &W, &H, &rgb)) return false;
  if (crop.w == 0) crop = {0, 0, W, H};
  if (scale < 1 || crop.x < 0 || crop.y < 0 || crop.x + crop.w > W || crop.y + crop.h > H) return false;
  *w = crop.w / scale, *h = crop.h / scale;
  // Columns and rows that do not fill a block are left out: a crop 10 wide at scale 4 gives 2
  // pixels.
  small->assign(size_t(*w) * *h * 3, 0);
  for (int y = 0; y < *h; ++y)
    for (int x = 0; x < *w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int j = 0; j < scale; ++j)
          for (int i = 0; i < scale; ++i)
            sum += rgb[(size_t(crop.y + y * scale + j) * W +
                        size_t(crop.x + x * scale + i)) * 3 + size_t(c)];
        (*small)[(size_t(y) * *w + x) * 3 + size_t(c)] = uint8_t(sum / (scale * scale));
      }
  return true;
}

double ChangedShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Frames of different sizes, or none at all, count as wholly changed.
  if (a.size() != b.size() || a.empty()) return 1;
  size_t changed = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a[i + c]) - int(b[i + c])) > 24) {
        ++changed;
        // One differing channel is enough, and a pixel counts once.
        break;
      }
  return double(changed) / double(a.size() / 3);
}

unsigned WaitForAccountPort(const std::filesystem::path& log, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // Only a whole first line: one still being written may hold half a port number.
    const std::string text = ReadText(log);
    const size_t end = text.find('\n');
    unsigned account = 0, chars = 0, map = 0;
    if (end != std::string::npos &&
        std::sscanf(text.substr(0, end).c_str(),
                    "listening on 127.0.0.1: account %u, character %u, map %u", &account, &chars,
                    &map) == 3)
      return account;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

}  // namespace qftest
