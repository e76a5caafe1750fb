// What an item use shows: its effects in order and its sound, by item id.
#pragma once

#include <cstdint>
#include <vector>

struct ItemUseFeedback {
  std::vector<int32_t> effects;  // launched in order; empty: none
  const char* sound = nullptr;   // played at the listener; null: none
};
// The row of the item, with the elemental converters' effect over it (but for the items that
// keep their own).
ItemUseFeedback GetItemUseFeedback(int32_t item);
