// CImfRes: the image-frame file (".imf") of a layered character sprite: per drawing slot, action
// and frame, the layer drawn in the slot and its x and y offset.
//
// File (little-endian): f32 version (at least 1.01), an unused i32, the i32 highest slot index
// (at most 14), then per slot an i32 action count (at most 104), per action an i32 frame count and
// per frame three i32: layer, x offset, y offset.
#pragma once

#include <cstdint>
#include <vector>

#include "core/resource.h"

struct ImfOffset {
  int32_t x = 0;
  int32_t y = 0;
};

class CImfRes : public Resource {
 public:
  static constexpr int kMaxSlots = 15;
  static constexpr int kMaxActions = 104;
  static constexpr float kOldestVersion = 1.01f;

  CImfRes() = default;
  // The prototype registered with the resource manager.
  struct PrototypeTag {};
  explicit CImfRes(PrototypeTag);

  Resource* Clone() override { return new CImfRes(); }
  bool Load(const char* path) override;

  // The first slot that draws `layer` for (action, frame), or -1 (also when the slot numbered
  // like the layer has no such action or frame).
  int GetLayerOrder(int layer, int action, int frame) const;
  // The offset stored in the slot numbered like the layer; (0, 0) outside what the file holds.
  ImfOffset GetOffset(int layer, int action, int frame) const;

  struct Action {
    std::vector<int32_t> layer, x, y;  // one entry per frame
  };
  std::vector<std::vector<Action>> m_slots;
  int32_t m_actionCount[kMaxSlots] = {};
  int32_t m_frameCount[kMaxSlots][kMaxActions] = {};

 private:
  // The stored frame of (slot, action, frame), or -1 when the slot does not hold it.
  int FrameIndex(int slot, int action, int frame) const;
};
