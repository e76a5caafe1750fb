// The sprite-texture cache: bucket choice, cell lookup and reuse, page creation from the pool
// and the idle purge.
#include "engine/sprite_texture_cache.h"

#include "core/client_info.h"
#include "engine/texture.h"
#include "platform/clock.h"

namespace {

// Packs sprite images into shared page textures, with one list of pages for each pair of width and
// height classes. Find returns an existing entry and marks it as used; Get takes a cell without
// checking for an existing entry, so a lookup with Find belongs before it. Textures come from the
// pool first and are made on demand after that. A reference count above zero marks a pool texture,
// which returns to the pool when its page is dropped, while others are deleted.
int SizeClass(int n) {
  if (n <= 32) return 0;
  if (n <= 64) return 1;
  if (n <= 128) return 2;
  return 3;
}

CTexture* MakePageTexture() {
  return CreateTexture(SpriteTextureCache::kPageSize, SpriteTextureCache::kPageSize, TF_ARGB1555,
                       nullptr);
}

}  // namespace

SpriteTextureCache::~SpriteTextureCache() {
  // Goes first because it moves the pool textures of live pages back into m_pool, where the loop
  // below frees them.
  Release();
  for (CTexture* t : m_pool) {
    t->Release();
    delete t;
  }
  m_pool.clear();
}

void SpriteTextureCache::FillPool(int count) {
  for (int i = 0; i < count; ++i) {
    CTexture* t = MakePageTexture();
    t->AddRef();
    m_pool.push_back(t);
  }
}

int SpriteTextureCache::BucketOf(int width, int height) {
  return 4 * SizeClass(width) + SizeClass(height);
}

CTexture* SpriteTextureCache::Find(const SpriteImage& image, const uint32_t* palette,
                                   SpriteTexRect* rect) {
  for (auto& page : m_buckets[BucketOf(image.width, image.height)]) {
    for (Cell& c : page->cells) {
      // Addresses are compared, not pixels. The null test keeps an image without data from
      // matching an empty cell.
      if (c.image != image.data || c.palette != palette || !c.image) continue;
      uint32_t now = plat::TimeMs();
      // The cell's time keeps Get from reusing it, the page's time keeps Purge from dropping the
      // page.
      c.lastUse = page->lastUse = now;
      *rect = SpriteTexRect{c.u0, c.v0, c.u1, c.v1};
      return page->texture;
    }
  }
  return nullptr;
}

std::unique_ptr<SpriteTextureCache::Page> SpriteTextureCache::NewPage(int bucket) {
  CTexture* t = nullptr;
  if (!m_pool.empty()) {
    t = m_pool.back();
    m_pool.pop_back();
  } else {
    t = MakePageTexture();
  }
  if (!t->m_surface) {  // no device: no page
    // Without a surface the texture goes back where it came from, so the pool does not shrink.
    if (t->RefCount() > 0)
      m_pool.push_back(t);
    else
      delete t;
    return nullptr;
  }
  t->Fill(nullptr, 0);
  auto page = std::make_unique<Page>();
  page->texture = t;
  // Bucket 6 gives cells of 64x128, since 6 / 4 = 1 and 6 % 4 = 2, and so 4 columns and 2 rows.
  page->cellWidth = 32 << (bucket / 4);
  page->cellHeight = 32 << (bucket % 4);
  page->columns = kPageSize / page->cellWidth;
  page->rows = kPageSize / page->cellHeight;
  page->cells.resize(size_t(page->columns) * page->rows);
  for (int r = 0; r < page->rows; ++r) {
    for (int c = 0; c < page->columns; ++c) {
      Cell& cell = page->cells[size_t(r) * page->columns + c];
      cell.x = c * page->cellWidth;
      cell.y = r * page->cellHeight;
      cell.u0 = cell.x / float(kPageSize);
      cell.v0 = cell.y / float(kPageSize);
    }
  }
  return page;
}

CTexture* SpriteTextureCache::Get(const SpriteImage& image, const uint32_t* palette,
                                  SpriteTexRect* rect) {
  if (image.width > kPageSize || image.height > kPageSize) return nullptr;
  int bucket = BucketOf(image.width, image.height);
  auto& pages = m_buckets[bucket];
  uint32_t now = plat::TimeMs();
  Page* page = nullptr;
  Cell* cell = nullptr;
  for (auto& p : pages) {
    for (Cell& c : p->cells) {
      // A cell never used is free whatever the clock reads.
      if (!c.image || now - c.lastUse > kBusyMs) {
        page = p.get();
        cell = &c;
        break;
      }
    }
    if (cell) break;
  }
  if (!cell) {
    std::unique_ptr<Page> fresh = NewPage(bucket);
    if (!fresh) return nullptr;
    page = fresh.get();
    cell = &page->cells[0];
    pages.push_back(std::move(fresh));
  }
  cell->image = image.data;
  cell->palette = palette;
  // Measured from the image, not the cell: a 40-pixel image in the cell at x = 64 ends at 104 /
  // 256 = 0.40625.
  cell->u1 = (cell->x + image.width) / float(kPageSize);
  cell->v1 = (cell->y + image.height) / float(kPageSize);
  if (GetServiceType() == SERVICE_GERMANY) {
    // 0.005 of a 256-pixel page is 1.28 pixels, taken off the far edge.
    if (image.width > 64) cell->u1 -= 0.005f;
    if (image.height > 64) cell->v1 -= 0.005f;
  }
  page->texture->UploadSprite(cell->x, cell->y, page->cellWidth, page->cellHeight, image, palette);
  cell->lastUse = page->lastUse = plat::TimeMs();
  *rect = SpriteTexRect{cell->u0, cell->v0, cell->u1, cell->v1};
  return page->texture;
}

void SpriteTextureCache::DropPage(std::unique_ptr<Page> page) {
  CTexture* t = page->texture;
  if (!t) return;
  if (t->RefCount() > 0)
    m_pool.push_back(t);
  else
    delete t;
}

void SpriteTextureCache::Purge() {
  uint32_t now = plat::TimeMs();
  for (auto& pages : m_buckets) {
    std::vector<std::unique_ptr<Page>> kept;
    for (auto& p : pages) {
      // Any use of one cell keeps the whole page, because Find and Get also update the page's
      // time.
      if (now - p->lastUse > kIdleMs)
        DropPage(std::move(p));
      else
        kept.push_back(std::move(p));
    }
    pages = std::move(kept);
  }
}

void SpriteTextureCache::Release() {
  for (auto& pages : m_buckets) {
    for (auto& p : pages) DropPage(std::move(p));
    // Removes the null pointers left by the moves; DropPage needs a real page.
    pages.clear();
  }
}
