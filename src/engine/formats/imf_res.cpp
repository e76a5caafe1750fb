// The image-frame reader and its lookups.
#include "engine/formats/imf_res.h"

#include <cstring>

#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"

namespace {
// Parses an image-frame file into frame arrays nested by slot and action, then answers draw-order
// and offset queries from them. Loading builds everything in locals and stores it in the members
// only once the whole file has passed its checks, so a failed load keeps the previous contents.
// Both queries go through FrameIndex, which checks the bounds before the nested vectors are
// indexed.
CImfRes s_imfPrototype{CImfRes::PrototypeTag{}};
constexpr uint32_t kFrameSize = 12;
}  // namespace

CImfRes::CImfRes(PrototypeTag) { GetResourceManager()->RegisterType("imf", "imf\\", this); }

bool CImfRes::Load(const char* path) {
  File f;
  if (!f.Open(path, File::kModeRead)) return false;
  float version = 0.0f;
  // The negated comparison also refuses a NaN version, which a plain less-than test would let
  // through.
  if (!asset::ReadF32(f, &version) || !(version >= kOldestVersion)) return false;
  int32_t unused = 0, highest = 0;
  bool ok = asset::ReadI32(f, &unused) && asset::ReadI32(f, &highest) && highest >= -1 &&
            highest < kMaxSlots;
  std::vector<std::vector<Action>> slots;
  int32_t actionCount[kMaxSlots] = {};
  int32_t frameCount[kMaxSlots][kMaxActions] = {};
  for (int s = 0; ok && s <= highest; ++s) {
    int32_t actions = 0;
    // Each action needs at least its 4-byte frame count, so a count the rest of the file cannot
    // hold fails before anything is allocated.
    ok = asset::ReadI32(f, &actions) && actions >= 0 && actions <= kMaxActions &&
         uint64_t(actions) * 4 <= asset::Remaining(f);
    if (!ok) break;
    actionCount[s] = actions;
    std::vector<Action>& slot = slots.emplace_back(size_t(actions));
    for (int a = 0; ok && a < actions; ++a) {
      int32_t frames = 0;
      // The product is 64-bit because in 32 bits 357913942 frames * 12 would wrap to 8 and pass.
      // This check is also why the reads below go untested.
      ok = asset::ReadI32(f, &frames) && frames >= 0 &&
           uint64_t(frames) * kFrameSize <= asset::Remaining(f);
      if (!ok) break;
      frameCount[s][a] = frames;
      Action& act = slot[size_t(a)];
      act.layer.resize(size_t(frames));
      act.x.resize(size_t(frames));
      act.y.resize(size_t(frames));
      for (int i = 0; i < frames; ++i) {
        asset::ReadI32(f, &act.layer[size_t(i)]);
        asset::ReadI32(f, &act.x[size_t(i)]);
        asset::ReadI32(f, &act.y[size_t(i)]);
      }
    }
  }
  // Like every failure here, a damaged file is refused without a box of the reader's own.
  if (!ok) return false;
  m_slots = std::move(slots);
  std::memcpy(m_actionCount, actionCount, sizeof m_actionCount);
  std::memcpy(m_frameCount, frameCount, sizeof m_frameCount);
  return true;
}

int CImfRes::FrameIndex(int slot, int action, int frame) const {
  if (slot < 0 || size_t(slot) >= m_slots.size() || action < 0 || frame < 0) return -1;
  const std::vector<Action>& actions = m_slots[size_t(slot)];
  if (size_t(action) >= actions.size() || size_t(frame) >= actions[size_t(action)].layer.size())
    return -1;
  return frame;
}

// If slot 0 stores layer 3 for a frame, layer 3 gives 0, whereas GetOffset reads slot 3 itself.
int CImfRes::GetLayerOrder(int layer, int action, int frame) const {
  if (layer < 0 || layer >= kMaxSlots || FrameIndex(layer, action, frame) < 0) return -1;
  for (size_t s = 0; s < m_slots.size(); ++s) {
    // Slots may differ in their action and frame counts, so one lacking this frame is skipped.
    if (FrameIndex(int(s), action, frame) < 0) continue;
    if (m_slots[s][size_t(action)].layer[size_t(frame)] == layer) return int(s);
  }
  return -1;
}

ImfOffset CImfRes::GetOffset(int layer, int action, int frame) const {
  if (FrameIndex(layer, action, frame) < 0) return ImfOffset{};
  const Action& a = m_slots[size_t(layer)][size_t(action)];
  return ImfOffset{a.x[size_t(frame)], a.y[size_t(frame)]};
}
