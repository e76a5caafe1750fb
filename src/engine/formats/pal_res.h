// CPaletteRes: a 256-colour palette file (".pal": 256 entries of red, green, blue and an unused
// byte) kept as 1-5-5-5 values, used to draw palette images in other colours.
#pragma once

#include <cstdint>

#include "core/resource.h"

class CPaletteRes : public Resource {
 public:
  static constexpr uint32_t kFileSize = 1024;

  CPaletteRes() = default;
  // The prototype registered with the resource manager.
  struct PrototypeTag {};
  explicit CPaletteRes(PrototypeTag);

  Resource* Clone() override { return new CPaletteRes(); }
  bool Load(const char* path) override;

  uint32_t m_pal[256] = {};
};
