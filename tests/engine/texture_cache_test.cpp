// CTextureCache over the resource manager and the recording device: sharing by exact name, the
// missing-file texture, the texture-quality divisor, purge timing, removal, reloads that keep the
// colour-key flag, and bitmaps that other holders keep.
#include "engine/texture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "engine/formats/bitmap_res.h"
#include "engine/texture.h"
#include "platform/fs.h"
#include "platform/testing/fake_clock.h"
#include "support/message_box_script.h"
#include "support/recording_device_fixture.h"

namespace {

using datakit::BitmapWriter;

uint32_t TexelAt(CTexture* t, int x, int y) {
  plat::gpu::LockedRect lr;
  if (t->m_surface->Lock(nullptr, plat::gpu::kLockReadOnly, &lr) < 0) return 0xDEADBEEF;
  int b = t->m_surface->BytesPerPixel();
  uint32_t v = plat::gpu::ReadPixelValue(lr.bits + size_t(y) * lr.pitch + size_t(x) * b, b);
  t->m_surface->Unlock();
  return v;
}

class TextureCacheTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    root_ = std::filesystem::temp_directory_path() / ("qf-texcache-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "data" / "texture");
    savedRoot_ = plat::fs::Root();
    plat::fs::SetRoot(root_.string());
    // 4x2: black, white, magenta, grey / four distinct colours.
    std::vector<uint32_t> px = {0xFF000000, 0xFFFFFFFF, 0xFFFF00FF, 0xFF808080,
                                0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF101010};
    Write("a.bmp", BitmapWriter::Bmp24(4, 2, px));
    Write("b.tga", BitmapWriter::Tga(4, 2, px, 32, true));
    std::vector<uint32_t> big(256 * 128);
    for (size_t i = 0; i < big.size(); ++i) big[i] = 0xFF000000u | uint32_t(i % 256) << 16;
    Write("big.bmp", BitmapWriter::Bmp24(256, 128, big));
  }
  void TearDown() override {
    g_textureCache.DestroyAll();
    GetResourceManager()->UnloadAll();
    plat::fs::SetRoot(savedRoot_);
    std::filesystem::remove_all(root_);
    RecordingDeviceTest::TearDown();
  }
  void Write(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root_ / "data" / "texture" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::filesystem::path root_;
  std::string savedRoot_;
};

TEST_F(TextureCacheTest, SharesByExactNameAndKeepsNoPixels) {
  CTexture* a = g_textureCache.GetTexture("a.bmp", false);
  ASSERT_NE(a, &g_blankTexture);
  EXPECT_EQ(g_textureCache.GetTexture("a.bmp", true), a);
  EXPECT_EQ(a->m_format, TF_ARGB1555);
  EXPECT_EQ(a->m_name, "a.bmp");
  // Another letter case is another entry (the resource manager shares the bitmap).
  CTexture* upper = g_textureCache.GetTexture("A.BMP", false);
  EXPECT_NE(upper, a);
  EXPECT_EQ(g_textureCache.GetCount(), 2u);
  // A TGA has alpha: 4444.
  EXPECT_EQ(g_textureCache.GetTexture("b.tga", false)->m_format, TF_ARGB4444);
  // The bitmaps were given back once their pixels were in the textures.
  EXPECT_EQ(GetResourceManager()->GetCachedCount(), 0u);
}

TEST_F(TextureCacheTest, MissingFilesGiveOneCachedTransparentTexture) {
  qftest::MessageBoxScript boxes;
  boxes.Expect("ResourceError : Can't find file");
  CTexture* t = g_textureCache.GetTexture("nothing.bmp", false);
  ASSERT_NE(t, &g_blankTexture);
  EXPECT_EQ(t->m_surface->Width(), 1);
  EXPECT_EQ(TexelAt(t, 0, 0), 0u);
  EXPECT_EQ(boxes.Calls().size(), 1u);
  // Asked again: the same texture, the file is not looked for again.
  EXPECT_EQ(g_textureCache.GetTexture("nothing.bmp", false), t);
  EXPECT_EQ(boxes.Calls().size(), 1u);
  // Names that do not fit a texture's name field are refused.
  EXPECT_EQ(g_textureCache.GetTexture(std::string(300, 'x').append(".bmp").c_str(), false),
            &g_blankTexture);
}

TEST_F(TextureCacheTest, DivisorHalvesImageTextures) {
  int saved = g_textureDivisor;
  g_textureDivisor = 2;
  CTexture* t = g_textureCache.GetTexture("big.bmp", false);
  g_textureDivisor = saved;
  EXPECT_EQ(t->m_surface->Width(), 128);
  EXPECT_EQ(t->m_surface->Height(), 64);
  // Every second pixel: column 5 holds source column 10 (red 10 -> 5 bits: 1).
  EXPECT_EQ(TexelAt(t, 5, 0), 0x8000u | (10u >> 3) << 10);
}

TEST_F(TextureCacheTest, PurgeFreesOnlyIdleUnreferencedTextures) {
  plat::testing::FakeClock clock(1000);
  CTexture* held = g_textureCache.GetTexture("a.bmp", false);
  held->AddRef();
  g_textureCache.GetTexture("b.tga", false);
  clock.Advance(15000);
  g_textureCache.Purge();  // exactly 15000 ms: not older
  EXPECT_EQ(g_textureCache.GetCount(), 2u);
  EXPECT_EQ(dev_->evictions, 1);
  clock.Advance(1);
  g_textureCache.Purge();
  EXPECT_EQ(g_textureCache.GetCount(), 1u);
  EXPECT_EQ(g_textureCache.GetTexture("a.bmp", false), held);
  held->Release();
  // A request stamps the time again.
  clock.Advance(20000);
  g_textureCache.GetTexture("a.bmp", false);
  g_textureCache.Purge();
  EXPECT_EQ(g_textureCache.GetCount(), 1u);
}

TEST_F(TextureCacheTest, RemoveIfUnused) {
  CTexture* t = g_textureCache.GetTexture("a.bmp", false);
  t->AddRef();
  g_textureCache.RemoveIfUnused(t);
  g_textureCache.RemoveIfUnused(&g_blankTexture);
  EXPECT_EQ(g_textureCache.GetCount(), 1u);
  t->Release();
  g_textureCache.RemoveIfUnused(t);
  EXPECT_EQ(g_textureCache.GetCount(), 0u);
}

TEST_F(TextureCacheTest, ReloadKeepsTheColourKeyFlagAndTheNewDivisor) {
  CTexture* keyed = g_textureCache.GetTexture("a.bmp", true);
  CTexture* plain = g_textureCache.GetTexture("A.bmp", false);
  EXPECT_EQ(TexelAt(keyed, 0, 0), 0u);  // black with the key: transparent
  EXPECT_EQ(TexelAt(plain, 0, 0), 0x8000u);
  g_textureCache.ReloadAll();
  EXPECT_EQ(TexelAt(keyed, 0, 0), 0u);
  EXPECT_EQ(TexelAt(plain, 0, 0), 0x8000u);
  int saved = g_textureDivisor;
  g_textureDivisor = 2;
  CTexture* big = g_textureCache.GetTexture("big.bmp", false);
  g_textureDivisor = 1;
  g_textureCache.ReloadAll();
  EXPECT_EQ(big->m_surface->Width(), 256);
  g_textureDivisor = saved;
}

TEST_F(TextureCacheTest, BitmapsHeldByOthersStayLoaded) {
  auto* bitmap = dynamic_cast<CBitmapRes*>(GetResourceManager()->GetRes("a.bmp"));
  ASSERT_NE(bitmap, nullptr);
  bitmap->AddRef();
  CTexture* t = g_textureCache.GetTexture("a.bmp", false);
  ASSERT_NE(t, &g_blankTexture);
  EXPECT_EQ(GetResourceManager()->GetCachedCount(), 1u);
  EXPECT_EQ(bitmap->GetPixel(1, 0), 0xFFFFFFFFu);  // still whole
  bitmap->Release();
}

}  // namespace
