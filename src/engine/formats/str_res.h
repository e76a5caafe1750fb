// CStrRes: an effect animation (".str" in "texture\effect\"): up to 60 layers, each a textured
// quad with up to 110 texture names and a list of keys the effect engine interpolates. The file
// stays in memory with the resource: texture names are views into it, and the keys are decoded
// once at load. Textures are taken from the texture cache the first time a layer draws a slot.
//
// File (little-endian): magic (4, not compared), version 148 (int32), two kept header values
// (int32), layer count (int32), 16 reserved bytes; then per layer: texture count T (int32), T
// names of 128 bytes, key count K (int32), K keys of 124 bytes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/file.h"
#include "core/resource.h"

class CTexture;

// One key (124 bytes in the file). Type 0 sets the layer's state from `pos` on; any other type
// adds `pos` to `y`, the angle and the colour to the state and steps the texture frame by
// `aniType`.
struct StrKey {
  int32_t frame;
  int32_t type;
  float pos[2];  // relative to the effect's anchor, 640 x 480 screen units
  float uv[4];   // u, v, u extent, v extent
  float uv2[4];  // carried with the state, not drawn
  float x[4];    // the quad's corners
  float y[4];
  float aniFrame;   // texture slot drawn (truncated); 0 when the file's value is not finite
  int32_t aniType;  // 0 to 5
  float aniDelta;   // texture animation speed
  float angle;      // 1024 units per turn
  float color[4];   // red, green, blue, alpha, 0 to 255
  int32_t srcBlend;
  int32_t destBlend;
  int32_t mtPreset;  // carried with the state
};

struct StrLayer {
  static constexpr int kMaxTextures = 110;

  int32_t m_texCnt = 0;
  CTexture* m_tex[kMaxTextures] = {};  // counted, filled on first use
  std::string_view m_texName[kMaxTextures];
  int32_t m_keyCnt = 0;
  const StrKey* m_keys = nullptr;
};

class CStrRes : public Resource {
 public:
  static constexpr int kMaxLayers = 60;
  static constexpr int32_t kVersion = 148;
  static constexpr uint32_t kHeaderSize = 36;
  static constexpr uint32_t kNameSize = 128;
  static constexpr uint32_t kKeySize = 124;

  CStrRes() = default;
  struct PrototypeTag {};
  explicit CStrRes(PrototypeTag);
  ~CStrRes() override { Reset(); }

  Resource* Clone() override { return new CStrRes(); }
  bool Load(const char* path) override { return LoadAniClip(path); }
  // "Str::Cannot find File : <path>" for a missing file, "LoadAniClip: Version is incorrect" for
  // a version other than 148 (or a file too short to hold one), "Damaged file: <path>" for more
  // than 60 layers or 110 textures or negative counts. A file cut short loads the names and keys
  // it holds whole.
  bool LoadAniClip(const char* path);
  void Reset() override;
  // The texture of a layer's slot, loaded on first use from "effect\<name>" (".bmp" added to a
  // name without a dot) with the colour key on. A slot or layer out of range gives the blank
  // texture.
  CTexture* GetTexture(int layer, int slot);

  int32_t m_headerValue[2] = {0, 0};
  int32_t m_layerCnt = 0;
  StrLayer m_layers[kMaxLayers];

 private:
  File m_file;
  std::vector<StrKey> m_keys;  // every layer's keys, in file order
};
