// CEmblemRes: emblems loaded through the resource manager from the emblem folder beside the data
// folder, the white-square fallback for damaged or oversized files, cutting to 24 x 24, and the
// quiet failure of a missing emblem.
#include "engine/formats/ebm_res.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::BitmapWriter;
using datakit::EmblemWriter;

// Each pixel encodes its own position, x in bits 8 to 15 and y in the low byte under a full alpha
// byte, so a misplaced pixel shows up as a wrong value. Pixel (23, 1) is 0xFF001701. Both sizes
// must stay below 257 for the values to remain unique.
std::vector<uint32_t> Pattern(int w, int h) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y) * w + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
  return px;
}

class EmblemResTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the manager lets go of its emblems while
  // the temporary folder still exists.
  void TearDown() override { GetResourceManager()->UnloadAll(); }
  void WriteEmblem(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto dir = data.Root() / "_tmpEmblem";
    std::filesystem::create_directories(dir);
    // Binary mode keeps the bytes unchanged on Windows, and the temporary stream closes at the end
    // of the statement, so the file is complete before a test loads it.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Null means either that the manager returned nothing or that the resource is of another type.
  CEmblemRes* Get(const char* name) {
    return dynamic_cast<CEmblemRes*>(GetResourceManager()->GetRes(name));
  }
  static bool IsWhiteSquare(const CEmblemRes* e) {
    // The size is checked first because the loop below reads 576 pixels without asking again.
    if (!e || e->m_bitmap.m_width != 24 || e->m_bitmap.m_height != 24) return false;
    for (int i = 0; i < 24 * 24; ++i)
      if (e->m_bitmap.GetPixels()[i] != 0xFFFFFFFFu) return false;
    return true;
  }

  qftest::TempDataFolder data;
  qftest::MessageBoxScript boxes;
};

TEST_F(EmblemResTest, LoadsTheBitmapFromTheEmblemFolder) {
  auto px = Pattern(24, 24);
  WriteEmblem("S_12_3.ebm", EmblemWriter::Ebm(BitmapWriter::Bmp24(24, 24, px)));
  CEmblemRes* e = Get("S_12_3.ebm");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->m_bitmap.m_width, 24);
  ASSERT_EQ(e->m_bitmap.m_height, 24);
  EXPECT_EQ(std::vector<uint32_t>(e->m_bitmap.GetPixels(), e->m_bitmap.GetPixels() + 24 * 24), px);
}

TEST_F(EmblemResTest, LargerBitmapsAreCroppedTo24) {
  auto px = Pattern(30, 26);
  WriteEmblem("big.ebm", EmblemWriter::Ebm(BitmapWriter::Bmp24(30, 26, px)));
  CEmblemRes* e = Get("big.ebm");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->m_bitmap.m_width, 24);
  ASSERT_EQ(e->m_bitmap.m_height, 24);
  // The source row is 30 wide, so (23, 1) is source pixel 53. A copy that ignored the 6 cut pixels
  // of row 0 would put pixel 47, which is (17, 1), here.
  EXPECT_EQ(e->m_bitmap.GetPixel(23, 1), px[30 + 23]);  // rows keep their place
  EXPECT_EQ(e->m_bitmap.GetPixel(5, 23), px[23 * 30 + 5]);
}

// Damage still yields a resource: a null from Get would fail IsWhiteSquare.
TEST_F(EmblemResTest, DamagedEmblemsBecomeAWhiteSquare) {
  auto bmp = BitmapWriter::Bmp24(8, 8, Pattern(8, 8));
  auto good = EmblemWriter::Ebm(bmp);
  std::vector<uint8_t> padded(9000, 0);  // inflates to more than the output buffer
  std::vector<uint8_t> exact(CEmblemRes::kMaxBitmapSize, 0);  // fills it exactly
  // One byte over the file size limit.
  std::vector<uint8_t> oversizedFile(CEmblemRes::kMaxFileSize + 1, 0x55);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"notbmp.ebm", EmblemWriter::Ebm(std::vector<uint8_t>(100, 'x'))},
      {"notzlib.ebm", std::vector<uint8_t>(40, 0x42)},
      {"cut.ebm", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
      {"over.ebm", EmblemWriter::Ebm(padded)},
      {"exact.ebm", EmblemWriter::Ebm(exact)},
      {"huge.ebm", oversizedFile},
  };
  for (const Case& c : cases) {
    WriteEmblem(c.name, c.bytes);
    EXPECT_TRUE(IsWhiteSquare(Get(c.name))) << c.name;
  }
  EXPECT_TRUE(boxes.AllSeen());
}

TEST_F(EmblemResTest, MissingEmblemFailsWithoutAMessage) {
  EXPECT_EQ(Get("S_1_1.ebm"), nullptr);
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(EmblemResTest, ResetFreesThePixelsAndCloneIsEmpty) {
  WriteEmblem("r.ebm", EmblemWriter::Ebm(BitmapWriter::Bmp24(4, 4, Pattern(4, 4))));
  CEmblemRes e;
  // Loaded directly, so the test owns the object; the path climbs out of the data folder to where
  // WriteEmblem put the file.
  ASSERT_TRUE(e.Load("..\\_tmpEmblem\\r.ebm"));
  // A bitmap smaller than 24 x 24 keeps its size.
  EXPECT_EQ(e.m_bitmap.m_width, 4);
  e.Reset();
  EXPECT_EQ(e.m_bitmap.GetPixels(), nullptr);
  // The caller owns the clone, so the unique_ptr frees it.
  std::unique_ptr<Resource> c(e.Clone());
  ASSERT_NE(dynamic_cast<CEmblemRes*>(c.get()), nullptr);
  EXPECT_EQ(static_cast<CEmblemRes*>(c.get())->m_bitmap.GetPixels(), nullptr);
}

}  // namespace
