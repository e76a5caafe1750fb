// CActRes: the actions of an animated sprite (".act"): per action a list of frames, per frame the
// layers that place sprite images, an event index and attach points; the event names and the
// per-action delays. Layer offsets of newer files are turned from image centres in drawn pixels
// into top-left corners in image pixels, using the images of the sprite file of the same name.
//
// File (little-endian): "AC", version u16 (0x100..0x205), action count u16, 10 reserved bytes;
// per action an i32 frame count, per frame blocks A and B (four i32 each), an i32 layer count and
// the layer records (16 bytes below 0x200, 32 up to 0x203, 36 for 0x204, 36 + drawn width and
// height for 0x205), from 0x200 an i32 event index, from 0x203 an i32 attach-point count and
// 16-byte attach points (reserved, x, y, attribute); then from 0x201 an i32 event count and
// 40-byte names, from 0x202 one f32 delay per action.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/resource.h"

struct CActLayer {
  int32_t x = 0;
  int32_t y = 0;
  int32_t imageIndex = 0;  // -1: draws nothing
  int32_t mirror = 0;
  uint8_t red = 255, green = 255, blue = 255, alpha = 255;
  float xScale = 1.0f;
  float yScale = 1.0f;
  int32_t angle = 0;
  int32_t kind = 0;  // 0 palette image, 1 RGBA image
};

struct ActAttachPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t attr = 0;
};

class CActFrame {
 public:
  static constexpr int32_t kMaxLayers = 1000;

  // The layer, or a default one (image 0, neutral colour, scale 1) outside the list.
  const CActLayer& GetLayer(int index) const;
  // Stores the count, keeps at most kMaxLayers layers, clears the event and the attach count.
  void SetLayerCount(int32_t count);

  int32_t m_blockA[4] = {};
  int32_t m_blockB[4] = {};
  std::vector<CActLayer> m_layers;
  int32_t m_numLayers = 0;  // as stored
  int32_t m_eventIndex = 0;
  std::vector<ActAttachPoint> m_attach;
  int32_t m_numAttach = 0;  // as stored
};

class CActRes : public Resource {
 public:
  static constexpr uint16_t kMagic = 0x4341;
  static constexpr uint16_t kNewestVersion = 0x205;
  static constexpr float kDefaultDelay = 4.0f;

  CActRes() = default;
  // The prototype registered with the resource manager.
  struct PrototypeTag {};
  explicit CActRes(PrototypeTag);

  Resource* Clone() override { return new CActRes(); }
  bool Load(const char* path) override;
  void Reset() override;

  // The frames of an action; an empty list outside the range.
  const std::vector<CActFrame>& GetAction(int action) const;
  // The frame; an all-zero empty frame outside the range.
  const CActFrame& GetFrame(int action, int frame) const;
  // The frame count, but at least 1.
  int GetFrameCount(int action) const;
  float GetDelay(int action) const;
  // The event name, "" outside the range.
  const char* GetEventName(int index) const;
  size_t GetActionCount() const { return m_actions.size(); }

  std::vector<std::vector<CActFrame>> m_actions;
  int32_t m_maxLayers = 0;
  std::vector<std::string> m_events;
  std::vector<float> m_delays;

 private:
  class Reader;
};
