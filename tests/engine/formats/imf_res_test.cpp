// CImfRes: versions, slot counts, the drawing-order and offset lookups and damaged files.
#include "engine/formats/imf_res.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/sprite_writer.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::ImfDesc;
using datakit::SpriteWriter;

// Three slots drawing layers 2, 0, 1 for action 0 frame 0; slot 0 also has action 1 with two
// frames, the other slots only action 0.
ImfDesc Order() {
  ImfDesc d;
  // The nesting is slot, action, frame, and each frame is {layer, x, y}. Slot 0 goes from layer 2
  // to layer 0 within action 1, so a lookup that ignored the frame would fail the cases below.
  d.slots = {{{{2, 20, 21}}, {{2, 0, 0}, {0, 30, 31}}}, {{{0, 5, -6}}}, {{{1, 7, 8}}}};
  return d;
}

class ImfResTest : public ::testing::Test {
 protected:
  qftest::TempDataFolder data;
};

TEST_F(ImfResTest, DrawingOrderAndOffsets) {
  data.Write("imf/o.imf", SpriteWriter::Imf(Order()));
  CImfRes r;
  ASSERT_TRUE(r.Load("imf\\o.imf"));
  EXPECT_EQ(r.m_slots.size(), 3u);
  EXPECT_EQ(r.m_actionCount[0], 2);
  EXPECT_EQ(r.m_frameCount[0][1], 2);
  // The order is the index of the slot that draws the layer: at action 0 frame 0, layer 0 is in
  // slot 1, so the result is 1. The layer number must also name a slot that has the action, so {2,
  // 1, 0} gives -1 although slot 0 draws layer 2 there.
  struct Case {
    int layer, action, frame, order;
  } cases[] = {{0, 0, 0, 1},  {2, 0, 0, 0},  {1, 0, 0, 2},  {15, 0, 0, -1}, {-1, 0, 0, -1},
               {3, 0, 0, -1}, {0, 1, 0, -1}, {2, 1, 0, -1},  // slot 2 has no action 1
               {0, 1, 1, 0},  {0, 0, 1, -1}, {1, 5, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(r.GetLayerOrder(c.layer, c.action, c.frame), c.order)
        << c.layer << " " << c.action << " " << c.frame;
  // The first argument is a slot here, not a layer: slot 1 holds {0, 5, -6}, while layer 1 sits in
  // slot 2 with x = 7.
  EXPECT_EQ(r.GetOffset(1, 0, 0).x, 5);
  EXPECT_EQ(r.GetOffset(1, 0, 0).y, -6);
  EXPECT_EQ(r.GetOffset(0, 1, 1).y, 31);
  EXPECT_EQ(r.GetOffset(2, 1, 0).x, 0);  // outside: (0, 0)
  EXPECT_EQ(r.GetOffset(9, 0, 0).y, 0);
}

TEST_F(ImfResTest, VersionsAndDamagedFiles) {
  ImfDesc one;
  one.slots = {{{{0, 1, 2}}}};
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool loads;
  } cases[] = {
      {"1.01", SpriteWriter::Imf(one), true},
      {"1.00",
       [&] {
         ImfDesc d = one;
         d.version = 1.0f;
         return SpriteWriter::Imf(d);
       }(),
       false},
      {"empty", {}, false},
      {"no slots", SpriteWriter::Imf(ImfDesc{}), true},
      {"16 slots",
       [] {
         ImfDesc d;
         d.slots.resize(16);
         return SpriteWriter::Imf(d);
       }(),
       false},
      {"105 actions",
       [] {
         ImfDesc d;
         d.slots = {std::vector<std::vector<datakit::ImfFrameDesc>>(105)};
         return SpriteWriter::Imf(d);
       }(),
       false},
      {"frames cut",
       [&] {
         auto f = SpriteWriter::Imf(one);
         f.pop_back();
         return f;
       }(),
       false},
      {"negative frame count",
       [&] {
         auto f = SpriteWriter::Imf(one);
         // Four 0xFF bytes read as a signed 32-bit count give -1.
         f[16] = 0xFF, f[17] = 0xFF, f[18] = 0xFF, f[19] = 0xFF;
         return f;
       }(),
       false},
      {"header cut",
       [&] {
         auto f = SpriteWriter::Imf(one);
         f.resize(6);
         return f;
       }(),
       false},
  };
  for (const Case& c : cases) {
    data.Write("imf/d.imf", c.file);
    // The reader shows no box of its own; the resource manager reports a failed load.
    qftest::MessageBoxScript boxes;
    // A new object each round keeps the slots of an earlier file from answering for this one.
    CImfRes r;
    EXPECT_EQ(r.Load("imf\\d.imf"), c.loads) << c.what;
    EXPECT_TRUE(boxes.Calls().empty()) << c.what;
    if (c.loads) {
      // The file without slots loads but draws nothing, hence -1; the 1.01 file has layer 0 in
      // slot 0, hence 0.
      EXPECT_EQ(r.GetLayerOrder(0, 0, 0), r.m_slots.empty() ? -1 : 0) << c.what;
    }
  }
  CImfRes r;
  EXPECT_FALSE(r.Load("imf\\none.imf"));  // no box of its own
}

TEST_F(ImfResTest, ManagerLoadsFromTheImfFolder) {
  data.Write("imf/m.imf", SpriteWriter::Imf(Order()));
  auto* r = dynamic_cast<CImfRes*>(GetResourceManager()->GetRes("m.imf"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetLayerOrder(1, 0, 0), 2);
  // r points to an object the manager holds, so the checks on it come before this call.
  GetResourceManager()->UnloadAll();
}

}  // namespace
