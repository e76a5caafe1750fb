// The renderer's sprite-texture cache on the recording device: bucket and cell layout, lookups
// keyed by (image, palette), cell reuse after the busy time, the idle purge, pool hand-back of
// page textures and the coordinate trim of one edition.
#include "engine/sprite_texture_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/client_info.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/testing/fake_clock.h"
#include "support/recording_device_fixture.h"

namespace {

using namespace plat::gpu;

// A palette image whose every pixel is one palette index (no transparent runs).
struct TestImage {
  // view points into bytes, so a copied TestImage would still refer to the original's pixels. Two
  // images with equal pixels still count as different images in the cache, which the reuse tests
  // rely on.
  TestImage(int w, int h, uint8_t index = 1) : bytes(size_t(w) * h, index) {
    view = SpriteImage{w, h, bytes.data(), bytes.size()};
  }
  std::vector<uint8_t> bytes;
  SpriteImage view;
};

// Pixels are 2 bytes wide and rows are pitch bytes apart. A failed lock returns 0xDEADBEEF, which
// no 16-bit pixel can equal, so the comparison in the test is sure to fail.
uint32_t PixelAt(CTexture* t, int x, int y) {
  LockedRect lr;
  Surface* s = t->m_surface;
  if (s->Lock(nullptr, kLockReadOnly, &lr) < 0) return 0xDEADBEEF;
  uint32_t v = ReadPixelValue(lr.bits + size_t(y) * lr.pitch + size_t(x) * 2, 2);
  s->Unlock();
  return v;
}

class SpriteTextureCacheTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    // Each entry has its top bit set, so even index 0 gives a nonzero pixel and a value of 0 can
    // only mean a cleared one. The palettes differ in entry 1 alone, the index TestImage uses by
    // default.
    for (int i = 0; i < 256; ++i) pal_[i] = pal2_[i] = 0x8000u | uint32_t(i);
    pal2_[1] = 0xFC00;
  }
  // The German edition test changes this global, and later tests would get trimmed coordinates if
  // it stayed set.
  void TearDown() override {
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    RecordingDeviceTest::TearDown();
  }
  SpriteTextureCache& Cache() { return renderer_->m_spriteCache; }

  // Time moves only when a test advances it, so idle times are exact.
  plat::testing::FakeClock clock_{100000};
  uint32_t pal_[256];
  uint32_t pal2_[256];
};

// Each side falls into class 0 to 3 for up to 32, 64, 128 or 256 pixels, and the bucket is width
// class * 4 + height class. For 40x100 that is 1 * 4 + 2 = 6.
TEST(SpriteTextureBuckets, SizeClasses) {
  struct Case {
    int w, h, bucket;
  } cases[] = {{32, 32, 0}, {33, 32, 4}, {40, 100, 6}, {1, 129, 3}, {128, 64, 9}, {256, 256, 15}};
  for (const Case& c : cases)
    EXPECT_EQ(SpriteTextureCache::BucketOf(c.w, c.h), c.bucket) << c.w << "x" << c.h;
}

TEST_F(SpriteTextureCacheTest, PagesAreCutIntoCellsOfTheirBucket) {
  EXPECT_EQ(Cache().PoolCount(), 50u);
  TestImage tall(40, 100), small(32, 32);
  SpriteTexRect r;
  ASSERT_NE(renderer_->GetSpriteTexture(tall.view, pal_, &r), nullptr);
  ASSERT_NE(renderer_->GetSpriteTexture(small.view, pal_, &r), nullptr);
  const auto& p6 = Cache().Pages(6);
  ASSERT_EQ(p6.size(), 1u);
  EXPECT_EQ(p6[0]->cellWidth, 64);
  EXPECT_EQ(p6[0]->cellHeight, 128);
  EXPECT_EQ(p6[0]->columns, 4);
  EXPECT_EQ(p6[0]->rows, 2);
  // Cells are numbered row by row: with 4 columns, cell 5 is row 1, column 1, so x = 64 and y =
  // 128, and v0 = 128 / 256.
  EXPECT_EQ(p6[0]->cells[5].x, 64);
  EXPECT_EQ(p6[0]->cells[5].y, 128);
  EXPECT_FLOAT_EQ(p6[0]->cells[5].v0, 0.5f);
  ASSERT_EQ(Cache().Pages(0).size(), 1u);
  EXPECT_EQ(Cache().Pages(0)[0]->cells.size(), 64u);
  // Each of the two pages took one texture from the pool: 50 - 2 = 48.
  EXPECT_EQ(Cache().PoolCount(), 48u);
}

TEST_F(SpriteTextureCacheTest, LookupIsKeyedByImageAndPalette) {
  TestImage a(20, 10);
  SpriteTexRect r{9, 9, 9, 9};
  EXPECT_EQ(renderer_->FindSpriteTexture(a.view, pal_, &r), nullptr);
  EXPECT_FLOAT_EQ(r.u0, 9);  // untouched on a miss

  CTexture* t1 = renderer_->GetSpriteTexture(a.view, pal_, &r);
  ASSERT_NE(t1, nullptr);
  // The rectangle covers the image and not its cell: u1 is 20 / 256, although the cell is 32
  // pixels wide.
  EXPECT_FLOAT_EQ(r.u1, 20 / 256.f);
  EXPECT_FLOAT_EQ(r.v1, 10 / 256.f);
  EXPECT_EQ(PixelAt(t1, 0, 0), 0x8001u);
  EXPECT_EQ(PixelAt(t1, 20, 0), 0u);  // rest of the cell cleared

  SpriteTexRect r2;
  CTexture* t2 = renderer_->GetSpriteTexture(a.view, pal2_, &r2);
  // The same image under another palette needs its own converted pixels, so it gets a second cell,
  // here on the same page.
  EXPECT_EQ(t2, t1);
  EXPECT_FLOAT_EQ(r2.u0, 32 / 256.f);  // the second cell
  EXPECT_EQ(PixelAt(t2, 32, 0), 0xFC00u);

  SpriteTexRect f;
  EXPECT_EQ(renderer_->FindSpriteTexture(a.view, pal2_, &f), t1);
  EXPECT_FLOAT_EQ(f.u0, r2.u0);
  EXPECT_EQ(renderer_->FindSpriteTexture(a.view, pal_, &f), t1);
  EXPECT_FLOAT_EQ(f.u0, 0.f);
}

// At 3000 ms a's cell is still busy, so b takes the next one. By 7000 ms a has gone unused while
// each successful find renewed b, so c gets the first cell, even though later cells were never
// used.
TEST_F(SpriteTextureCacheTest, BusyCellsKeepTheirImageIdleOnesAreReused) {
  TestImage a(16, 16), b(16, 16), c(16, 16);
  SpriteTexRect r;
  renderer_->GetSpriteTexture(a.view, pal_, &r);
  clock_.Advance(3000);
  renderer_->GetSpriteTexture(b.view, pal_, &r);  // a's cell is busy
  EXPECT_FLOAT_EQ(r.u0, 32 / 256.f);
  for (int i = 0; i < 4; ++i) {  // b keeps being drawn, a is not
    clock_.Advance(1000);
    ASSERT_NE(renderer_->FindSpriteTexture(b.view, pal_, &r), nullptr);
  }
  renderer_->GetSpriteTexture(c.view, pal_, &r);
  EXPECT_FLOAT_EQ(r.u0, 0.f);  // a idle for 7000 ms: its cell goes to c
  // Reusing a cell must also drop its old key, or a lookup of a would return c's pixels.
  EXPECT_EQ(renderer_->FindSpriteTexture(a.view, pal_, &r), nullptr);
  EXPECT_NE(renderer_->FindSpriteTexture(b.view, pal_, &r), nullptr);
  EXPECT_EQ(Cache().Pages(0).size(), 1u);
}

// At time 0 an untouched cell can't be told from a just used one by its age alone. Unused cells
// must still count as free, or b would not find the second cell.
TEST_F(SpriteTextureCacheTest, UnusedCellsAreFreeAtClockStart) {
  clock_.Set(0);
  TestImage a(16, 16), b(16, 16);
  SpriteTexRect r;
  renderer_->GetSpriteTexture(a.view, pal_, &r);
  renderer_->GetSpriteTexture(b.view, pal_, &r);
  EXPECT_FLOAT_EQ(r.u0, 32 / 256.f);
  EXPECT_EQ(Cache().Pages(0).size(), 1u);
  EXPECT_NE(renderer_->FindSpriteTexture(a.view, pal_, &r), nullptr);
}

TEST_F(SpriteTextureCacheTest, PurgeDropsIdlePagesBackToThePool) {
  TestImage a(16, 16), big(200, 200);
  SpriteTexRect r;
  renderer_->GetSpriteTexture(a.view, pal_, &r);
  clock_.Advance(5000);
  renderer_->GetSpriteTexture(big.view, pal_, &r);
  EXPECT_EQ(Cache().PoolCount(), 48u);
  // The purge limit lies between these two idle times, so only the page of a goes and the pool
  // rises from 48 to 49. ReleaseSpriteTextures then returns the other page whatever its age.
  clock_.Advance(10001);  // a's page idle 15001 ms, big's 10001 ms
  renderer_->PurgeSpriteTextures();
  EXPECT_TRUE(Cache().Pages(0).empty());
  EXPECT_EQ(Cache().Pages(15).size(), 1u);
  EXPECT_EQ(Cache().PoolCount(), 49u);
  renderer_->ReleaseSpriteTextures();
  EXPECT_TRUE(Cache().Pages(15).empty());
  EXPECT_EQ(Cache().PoolCount(), 50u);
}

TEST_F(SpriteTextureCacheTest, PagesBeyondThePoolAreMadeAndDeleted) {
  // The images stay alive for the whole test, so each has its own address and none can be taken
  // for an earlier one.
  std::vector<std::unique_ptr<TestImage>> images;
  SpriteTexRect r;
  for (int i = 0; i < 51; ++i) {
    // A 256x256 image fills a whole page, and the clock stands still, so no cell becomes idle and
    // each image needs a new page.
    images.push_back(std::make_unique<TestImage>(256, 256));
    ASSERT_NE(renderer_->GetSpriteTexture(images.back()->view, pal_, &r), nullptr);
  }
  const auto& pages = Cache().Pages(15);
  ASSERT_EQ(pages.size(), 51u);
  EXPECT_EQ(Cache().PoolCount(), 0u);
  // The reference count tells the two kinds apart: 1 for a texture from the pool, 0 for the one
  // made after the 50 were used up.
  EXPECT_EQ(pages[49]->texture->RefCount(), 1);
  EXPECT_EQ(pages[50]->texture->RefCount(), 0);
  renderer_->ReleaseSpriteTextures();
  EXPECT_EQ(Cache().PoolCount(), 50u);  // the extra texture was deleted, not pooled
}

// 257 is one pixel wider than a page. Bucket 12 is where width class 3 and height class 0 would
// meet, and the refusal leaves no empty page there.
TEST_F(SpriteTextureCacheTest, TooLargeImagesAreRefused) {
  TestImage wide(257, 10);
  SpriteTexRect r;
  EXPECT_EQ(renderer_->GetSpriteTexture(wide.view, pal_, &r), nullptr);
  EXPECT_TRUE(Cache().Pages(12).empty());
}

// Each axis is trimmed by itself: the side of 100 loses 0.005, about 1.3 of 256 texels, and the
// side of 50 stays whole. The edition is set after the fixture's setup and still takes effect.
TEST_F(SpriteTextureCacheTest, GermanEditionTrimsLargeImageEdges) {
  g_clientInfo.m_serviceType = SERVICE_GERMANY;
  TestImage wide(100, 50), tall(50, 100);
  SpriteTexRect r;
  renderer_->GetSpriteTexture(wide.view, pal_, &r);
  EXPECT_FLOAT_EQ(r.u1, 100 / 256.f - 0.005f);
  EXPECT_FLOAT_EQ(r.v1, 50 / 256.f);
  renderer_->GetSpriteTexture(tall.view, pal_, &r);
  EXPECT_FLOAT_EQ(r.u1, 50 / 256.f);
  EXPECT_FLOAT_EQ(r.v1, 100 / 256.f - 0.005f);
}

}  // namespace
