// CEmblemRes: a guild emblem from the emblem cache folder: a zlib stream (at most 8192 bytes) of a
// Windows bitmap of at most 24 x 24 pixels, decoded by the bitmap reader. A damaged or oversized
// emblem becomes a white 24 x 24 square; a missing one fails quietly.
#pragma once

#include <cstdint>

#include "core/resource.h"
#include "engine/formats/bitmap_res.h"

class CEmblemRes : public Resource {
 public:
  static constexpr uint32_t kMaxFileSize = 8192;
  static constexpr uint32_t kMaxBitmapSize = 8192;
  static constexpr int kMaxSide = 24;

  CEmblemRes() = default;
  // The prototype registered with the resource manager.
  struct PrototypeTag {};
  explicit CEmblemRes(PrototypeTag);

  Resource* Clone() override { return new CEmblemRes(); }
  bool Load(const char* path) override;
  void Reset() override { m_bitmap.Reset(); }
  // A missing emblem is normal (not downloaded yet): nothing is reported.
  void OnLoadError(const char*) override {}

  CBitmapRes m_bitmap;

 private:
  // Decodes the bitmap bytes into m_bitmap, cut to at most 24 x 24; false when they are no bitmap.
  bool DecodeBitmap(const uint8_t* bytes, uint32_t size);
};
