#include "table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "datakit/frame_writer.h"
#include "effect/effect_dispatch.h"

namespace viewer {
namespace {

// The two hex digits at `at` as a byte; -1 when they are not both hex digits.
int HexByte(const std::string& text, size_t at) {
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  const int high = digit(text[at]), low = digit(text[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// How two table lines differ (empty when they agree): frames within 8 in every channel of every
// cell, the rest exactly.
std::string TableLineDifference(const std::string& a, const std::string& b) {
  const size_t at = a.find(" frame ");
  if (at != std::string::npos && a.size() == b.size() && a.compare(0, at + 7, b, 0, at + 7) == 0) {
    const size_t first = at + 7;
    for (size_t i = first; i + 6 <= a.size(); i += 6)
      for (size_t k = 0; k < 6; k += 2) {
        const int va = HexByte(a, i + k), vb = HexByte(b, i + k);
        if (va >= 0 && vb >= 0 && std::abs(va - vb) <= 8) continue;
        const size_t cell = (i - first) / 6;
        return a.substr(0, at) + " frame cell " + std::to_string(cell % 16) + "," +
               std::to_string(cell / 16) + " is " + a.substr(i, 6) + " where the table has " +
               b.substr(i, 6);
      }
    return "";
  }
  return a == b ? ""
                : "\"" + a.substr(0, 80) + "\" where the table has \"" + b.substr(0, 80) + "\"";
}

// The table's lines by effect id.
std::map<long, std::vector<std::string>> TableById(std::istream& in) {
  std::map<long, std::vector<std::string>> byId;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) byId[std::strtol(line.c_str(), nullptr, 10)].push_back(line);
  return byId;
}

}  // namespace

// Whether two frames agree: at most `percent` of the pixels differ by more than `channel` in a
// colour channel.
bool FramesMatch(const std::filesystem::path& a, const std::filesystem::path& b, double percent,
                 int channel) {
  int wa = 0, ha = 0, wb = 0, hb = 0;
  std::vector<uint8_t> pa, pb;
  if (!datakit::ReadPpm(a.string(), &wa, &ha, &pa) ||
      !datakit::ReadPpm(b.string(), &wb, &hb, &pb) || wa != wb || ha != hb)
    return false;
  const long off = datakit::PixelsOff(pa, pb, channel);
  return off >= 0 && double(off) * 100.0 <= percent * double(pa.size() / 3);
}

// The frame as a 16 x 12 grid of its average colours, in hex (RRGGBB a cell, row by row): the
// table's record of a frame, small enough to keep for every effect id.
std::string Thumbnail(int width, int height) {
  constexpr int kCols = 16, kRows = 12;
  const std::vector<uint8_t> rgb = datakit::ReadRenderTargetRgb(0, 0, width, height);
  std::string hex;
  if (rgb.empty()) return "-";
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const int x0 = c * width / kCols, x1 = (c + 1) * width / kCols;
      const int y0 = r * height / kRows, y1 = (r + 1) * height / kRows;
      long sum[3] = {};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int k = 0; k < 3; ++k)
            sum[k] += rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(k)];
      const long n = std::max(1, (x1 - x0) * (y1 - y0));
      char cell[8];
      std::snprintf(cell, sizeof cell, "%02x%02x%02x", unsigned(sum[0] / n), unsigned(sum[1] / n),
                    unsigned(sum[2] / n));
      hex += cell;
    }
  return hex;
}

void ReadTolerance(const std::filesystem::path& dir, double* percent, int* channel) {
  *percent = 1;
  *channel = 6;
  std::ifstream(dir / "tolerance.txt") >> *percent >> *channel;
}

// Whether the table made agrees with the committed one; every effect id whose record differs is
// named with its first differing line.
bool TablesMatch(const std::string& made, const std::string& committedPath) {
  std::ifstream committedIn(committedPath, std::ios::binary);
  if (!committedIn) {
    std::fprintf(stderr, "effect_viewer: no table %s\n", committedPath.c_str());
    return false;
  }
  std::istringstream madeIn(made);
  const auto mine = TableById(madeIn), theirs = TableById(committedIn);
  std::set<long> ids;
  for (const auto& [id, l] : mine) ids.insert(id);
  for (const auto& [id, l] : theirs) ids.insert(id);
  bool match = true;
  for (long id : ids) {
    static const std::vector<std::string> kNone;
    const auto m = mine.find(id), t = theirs.find(id);
    const std::vector<std::string>& a = m != mine.end() ? m->second : kNone;
    const std::vector<std::string>& b = t != theirs.end() ? t->second : kNone;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
      const std::string la = i < a.size() ? a[i] : "(nothing)",
                        lb = i < b.size() ? b[i] : "(nothing)";
      const std::string difference = TableLineDifference(la, lb);
      if (difference.empty()) continue;
      std::fprintf(stderr, "effect_viewer: effect %ld %s differs: %s\n", id,
                   effect_dispatch::EffectName(int32_t(id)), difference.c_str());
      match = false;
      break;
    }
  }
  return match;
}
}  // namespace viewer
