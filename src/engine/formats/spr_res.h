// CSprRes: the images of one animated sprite (".spr"): palette images kept zero-run coded, RGBA
// images kept as textures, and the file's own 256-entry palette in 1-5-5-5 form; the zero-run
// coder and the load-time halving of sprite images.
//
// File (little-endian): "SP", version u16 (0x100..0x201), palette-image count u16, from 0x200
// the RGBA-image count u16; palette images (u16 width, u16 height, then for 0x201 a u16 coded
// size and the coded bytes, for older versions width x height raw indices, top row first); from
// 0x200 the RGBA images (u16 width, u16 height, 4-byte pixels alpha, blue, green, red, bottom row
// first); from 0x101 the last 1024 bytes are the palette (red, green, blue, unused).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/resource.h"
#include "engine/texture.h"

// Set from the sprite-quality setting at start-up and read when a sprite file is loaded.
extern bool g_sprHalveWidth;
extern bool g_sprHalveHeight;
// Sets both flags from the "SPRITEMODE" value: 0 both, 1 only the height, other values neither
// (1 leaves the width flag as it is).
void ApplySpriteMode(uint32_t spriteMode);

// Zero-run coding of palette indices (the rule is in engine/formats/zero_runs.h).
std::vector<uint8_t> EncodeZeroRuns(const uint8_t* pixels, int width, int height);
// The width x height indices of a coded stream; false when the stream is cut inside a run or its
// pixels do not cover the image exactly. Unless the image is larger than the stream could ever
// cover (then `out` is empty), `out` still holds what the stream gives: pixels it does not reach
// are index 0, pixels past the image are dropped.
bool DecodeZeroRuns(const uint8_t* coded, size_t size, int width, int height,
                    std::vector<uint8_t>* out);
// The image halved in the dimensions asked: the pixel at (2 column, 2 row) of a halved dimension.
std::vector<uint8_t> HalveSprImage(const uint8_t* pixels, int width, int height, bool halveWidth,
                                   bool halveHeight);
// The 0xAARRGGBB pixels of a stored RGBA image, top row first.
std::vector<uint32_t> DecodeSprRgba(const uint8_t* stored, int width, int height);

struct SprImg {
  int16_t width = 0;  // halved when the flag below is set
  int16_t height = 0;
  int16_t isHalfWidth = 0;
  int16_t isHalfHeight = 0;
  CTexture* texture = nullptr;  // RGBA images only (owned)
  std::vector<uint8_t> coded;   // palette images only

  // The coded indices as the texture upload takes them.
  SpriteImage View() const { return SpriteImage{width, height, coded.data(), coded.size()}; }
};

class CSprRes : public Resource {
 public:
  enum : int { kPalImage = 0, kRgbaImage = 1 };
  static constexpr uint16_t kMagic = 0x5053;
  static constexpr uint16_t kNewestVersion = 0x201;

  CSprRes() = default;
  // The prototype registered with the resource manager.
  struct PrototypeTag {};
  explicit CSprRes(PrototypeTag);
  ~CSprRes() override;

  Resource* Clone() override { return new CSprRes(); }
  bool Load(const char* path) override;
  void Reset() override;

  // The image of a kind at an index, or null.
  const SprImg* GetImage(int kind, int index) const;
  size_t GetImageCount(int kind) const;

  uint32_t m_pal[256] = {};
  std::vector<std::unique_ptr<SprImg>> m_images[2];
  int32_t m_count = 0;  // palette-image count as stored

 private:
  bool LoadPalImages(const uint8_t* p, uint32_t end, uint32_t* at, int version, int count);
  bool LoadRgbaImages(const uint8_t* p, uint32_t end, uint32_t* at, int count);
};

// Converts 256 file palette entries (red, green, blue, unused) into 1-5-5-5 values.
void ConvertSprPalette(const uint8_t* entries, uint32_t* out);
