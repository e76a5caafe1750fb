// CBitmapRes: an image decoded into 32-bit 0xAARRGGBB pixels, top row first, from a Windows
// bitmap (8 or 24 bits, bottom-up or top-down), a TGA (true colour, plain or run-length coded),
// a JPEG, or the private bitmap variant. Every size, offset and count is checked against the data.
//
// The private bitmap variant (little-endian):
//   0   12  signature "QFBITMAP" 0x1A 0x0D 0x0A 0x00
//   12  1   type: 8 (palette) or 24 (true colour); others: "Only 16M or 8bit color format
//   supported" 13  1   key k 14  4   height XOR 0x9E3779B9 18  4   width XOR 0x7F4A7C15 type 8:  22
//   2  palette count n (1-256) XOR (k * 0x0101)
//            24  n  red plane (each byte XOR k), then n green (XOR k ^ 0x55), n blue (XOR k ^ 0xAA)
//            then width x height indices, top row first, byte i XOR (k + 13 i) & 0xFF
//   type 24: 22  width x height blue bytes, then as many green, then red; top row first;
//                byte i of each plane XOR (k + 13 i) & 0xFF
// Indices at or above the palette count make the file invalid.
#pragma once

#include <cstdint>
#include <vector>

#include "core/resource.h"

class CBitmapRes : public Resource {
 public:
  CBitmapRes();
  // A prototype registered with the resource manager for `extension` in "texture\".
  explicit CBitmapRes(const char* extension);
  ~CBitmapRes() override;

  bool LoadFromMemory(const char* name, const uint8_t* bytes, uint32_t size) override;
  Resource* Clone() override { return new CBitmapRes(); }
  bool Load(const char* path) override;
  void Reset() override;

  // Sets the size and fills with opaque white.
  void Create(int width, int height);
  // The pixel, or 0xFF0000 outside the image.
  uint32_t GetPixel(int column, int row) const;
  bool ToGrey(int low, int high);

  const uint32_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  uint32_t* GetPixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }

  static constexpr uint8_t kPrivateSignature[12] = {'Q', 'F', 'B',  'I',  'T',  'M',
                                                    'A', 'P', 0x1A, 0x0D, 0x0A, 0x00};

  int32_t m_hasAlpha = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;

 private:
  bool LoadBmp(const uint8_t* p, uint32_t size);
  bool LoadPrivateBmp(const uint8_t* p, uint32_t size);
  bool LoadTga(const uint8_t* p, uint32_t size);
  bool LoadJpg(const uint8_t* p, uint32_t size);
  bool Allocate(int64_t width, int64_t height);

  std::vector<uint32_t> m_pixels;
};
