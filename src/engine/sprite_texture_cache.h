// The renderer's sprite-texture cache: palette images converted into 256x256 1-5-5-5 pages cut
// into equal cells by size class, keyed by (image, palette), reused while they keep being drawn,
// with a pool of spare page textures made up front.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CTexture;
struct SpriteImage;

// An image's place in its page, in texture coordinates.
struct SpriteTexRect {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class SpriteTextureCache {
 public:
  static constexpr int kPageSize = 256;
  static constexpr int kBucketCount = 16;
  static constexpr int kPoolSize = 50;
  static constexpr uint32_t kIdleMs = 15000;
  static constexpr uint32_t kBusyMs = kIdleMs / 4;

  struct Cell {
    const void* image = nullptr;
    const uint32_t* palette = nullptr;
    uint32_t lastUse = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int x = 0, y = 0;
  };
  struct Page {
    CTexture* texture = nullptr;
    int cellWidth = 0, cellHeight = 0;
    int columns = 0, rows = 0;
    std::vector<Cell> cells;  // row-major
    uint32_t lastUse = 0;
  };

  SpriteTextureCache() = default;
  ~SpriteTextureCache();
  SpriteTextureCache(const SpriteTextureCache&) = delete;
  SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

  // Makes the spare page textures (each referenced once, which marks it as a pool texture).
  void FillPool(int count = kPoolSize);

  // The page texture holding (image, palette) with its rectangle, or null (rect untouched).
  CTexture* Find(const SpriteImage& image, const uint32_t* palette, SpriteTexRect* rect);
  // Uploads (image, palette) into a free cell; null when the image is larger than a page or no
  // page texture can be made.
  CTexture* Get(const SpriteImage& image, const uint32_t* palette, SpriteTexRect* rect);
  // Drops pages idle for kIdleMs.
  void Purge();
  // Drops every page.
  void Release();

  // 4 x width class + height class; classes 0 (up to 32) to 3 (129 and more).
  static int BucketOf(int width, int height);

  const std::vector<std::unique_ptr<Page>>& Pages(int bucket) const { return m_buckets[bucket]; }
  size_t PoolCount() const { return m_pool.size(); }

 private:
  std::unique_ptr<Page> NewPage(int bucket);
  void DropPage(std::unique_ptr<Page> page);

  std::vector<std::unique_ptr<Page>> m_buckets[kBucketCount];
  std::vector<CTexture*> m_pool;
};
