// The runs of a decorated item name (refine level, card prefixes and postfixes, forge words, the
// maker's name in a colour of its own, the slot count), composed into one 256-byte buffer of the
// drawing call; the UIWindow members that compose and draw them are defined in item_name_text.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct ItemNameRuns {
  static constexpr size_t kBufferSize = 256;  // 255 bytes and the terminator
  static constexpr size_t kMaxRuns = 8;
  char text[kBufferSize] = {};
  size_t length = 0;
  // Run k spans [ends[k-1], ends[k]) (from 0 for the first); a run may be empty.
  std::array<uint16_t, kMaxRuns> ends{};
  size_t count = 0;
  int32_t markedStart = -1;  // the start of the maker's run, -1 for none
  uint32_t markedColor = 0;  // 0x00BBGGRR

  size_t RunStart(size_t k) const { return k == 0 ? 0 : ends[k - 1]; }
  // Closes a run at the current length (the last run grows when all are used).
  void CloseRun();
};

namespace itemname {
// Colours of the name drawing, 0x00BBGGRR.
constexpr uint32_t kMakerColor = 0xE04040;    // (64, 64, 224)
constexpr uint32_t kUnnamedColor = 0x4040E0;  // (224, 64, 64)
constexpr uint32_t kShadowColor = 0xE0E0E0;   // (224, 224, 224)
constexpr uint32_t kDamagedShadow = 0x5050FA; // (250, 80, 80)
// The session's item text colour (ARGB) as a window colour (0x00BBGGRR).
uint32_t WindowColorOfArgb(uint32_t argb);
}  // namespace itemname
