// CActRes: every version's layer records and optional fields, the offset conversion against the
// sprite of the same name, the lookups' out-of-range answers and damaged files.
#include "engine/formats/act_res.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/spr_res.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::ActDesc;
using datakit::ActFrameDesc;
using datakit::ActLayerDesc;
using datakit::SpriteWriter;

// Image 0 of the sprite: 7 x 5.
datakit::SprDesc ActSprite() {
  // All 35 pixels use index 1. The tests need only the size, which goes into the conversion of the
  // layer offsets.
  datakit::SprDesc d;
  d.palImages = {{7, 5, std::vector<uint8_t>(35, 1)}};
  return d;
}

// One action of one frame: a layer with x 10, y -3, scale 2, colour (1, 2, 3, 4), and a layer
// that draws nothing; one attach point; the event "atk".
ActDesc Action(uint16_t version) {
  ActDesc d;
  // The same values are described for each version. What a version's layout has no room for comes
  // back as a default after loading.
  d.version = version;
  ActLayerDesc drawn;
  drawn.x = 10, drawn.y = -3, drawn.mirror = 1;
  drawn.red = 1, drawn.green = 2, drawn.blue = 3, drawn.alpha = 4;
  drawn.xScale = 2.0f, drawn.yScale = 2.0f, drawn.angle = 45;
  drawn.drawnWidth = 7, drawn.drawnHeight = 5;
  ActLayerDesc none;
  // Index -1 means no image, so there is no size to convert with and the offsets 11 and 12 must
  // come back unchanged.
  none.x = 11, none.y = 12, none.imageIndex = -1;
  ActFrameDesc frame;
  frame.blockA = {1, 2, 3, 4};
  frame.blockB = {5, 6, 7, 8};
  frame.layers = {drawn, none};
  frame.eventIndex = 0;
  frame.attach = {{3, 4, 9}};
  d.actions = {{frame}};
  d.events = {"atk"};
  d.delays = {6.5f};
  return d;
}

class ActResTest : public ::testing::Test {
 protected:
  // Empties the manager so that a resource of one test can't answer for a file the next one writes
  // under the same name, and puts back the halving switches, which are global.
  void TearDown() override {
    GetResourceManager()->UnloadAll();
    g_sprHalveWidth = g_sprHalveHeight = false;
  }
  qftest::TempDataFolder data;
};

TEST_F(ActResTest, EveryVersionReadsItsFields) {
  data.Write("sprite/a.spr", SpriteWriter::Spr(ActSprite()));
  // How the layout grows: below 0x200 offsets are kept as stored and colour, scale and angle are
  // defaults; 0x200 reads these and converts the offsets; 0x201 adds events, 0x202 delays, 0x203
  // attach points. The conversion uses the 7 x 5 image: (10 - 7) / 2 = 1 with the fraction
  // dropped, and (-3 - 5) / 2 = -4.
  struct Case {
    uint16_t version;
    int32_t x, y;  // converted (or stored) offsets of the drawn layer
    int32_t event;
    size_t attach, events;
    float delay;
  } cases[] = {
      {0x100, 10, -3, -1, 0, 0, 4.0f}, {0x101, 10, -3, -1, 0, 0, 4.0f},
      {0x200, 1, -4, -1, 0, 0, 4.0f},  {0x201, 1, -4, 0, 0, 1, 4.0f},
      {0x202, 1, -4, 0, 0, 1, 6.5f},   {0x203, 1, -4, 0, 1, 1, 6.5f},
      {0x204, 1, -4, 0, 1, 1, 6.5f},   {0x205, 1, -4, 0, 1, 1, 6.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Overwrites one file name in each round. The new object loads it directly, not through the
    // manager, so it sees the new content.
    data.Write("sprite/a.act", SpriteWriter::Act(Action(c.version)));
    CActRes a;
    ASSERT_TRUE(a.Load("sprite\\a.act"));
    ASSERT_EQ(a.GetActionCount(), 1u);
    const CActFrame& f = a.GetFrame(0, 0);
    EXPECT_EQ(f.m_blockA[3], 4);
    EXPECT_EQ(f.m_blockB[0], 5);
    ASSERT_EQ(f.m_layers.size(), 2u);
    EXPECT_EQ(f.m_numLayers, 2);
    EXPECT_EQ(a.m_maxLayers, 2);
    const CActLayer& l = f.GetLayer(0);
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.y, c.y);
    EXPECT_EQ(l.mirror, 1);
    const bool old = c.version < 0x200;
    EXPECT_EQ(l.red, old ? 255 : 1);
    EXPECT_EQ(l.alpha, old ? 255 : 4);
    EXPECT_EQ(l.xScale, old ? 1.0f : 2.0f);
    EXPECT_EQ(l.yScale, old ? 1.0f : 2.0f);
    EXPECT_EQ(l.angle, old ? 0 : 45);
    EXPECT_EQ(f.GetLayer(1).x, 11);  // draws nothing: never converted
    EXPECT_EQ(f.GetLayer(1).y, 12);
    EXPECT_EQ(f.m_eventIndex, c.event);
    ASSERT_EQ(f.m_attach.size(), c.attach);
    // Reading element 0 of an empty list would be undefined, so versions without attach points
    // skip this check.
    if (c.attach) {
      EXPECT_EQ(f.m_attach[0].attr, 9);
    }
    EXPECT_EQ(f.m_numAttach, int32_t(c.attach));
    EXPECT_EQ(a.m_events.size(), c.events);
    // Without events the answer is an empty string and not a null pointer.
    EXPECT_STREQ(a.GetEventName(0), c.events ? "atk" : "");
    EXPECT_EQ(a.GetDelay(0), c.delay);
  }
}

TEST_F(ActResTest, ConversionUsesTheDrawnSizeOfTheSprite) {
  // A halved sprite stores width 3 for 7; the drawn width is 6: (10 - 3 x 2) / 2 = 2.
  g_sprHalveWidth = true;
  data.Write("sprite/a.spr", SpriteWriter::Spr(ActSprite()));
  data.Write("sprite/a.act", SpriteWriter::Act(Action(0x204)));
  CActRes a;
  ASSERT_TRUE(a.Load("sprite\\a.act"));
  EXPECT_EQ(a.GetFrame(0, 0).GetLayer(0).x, 2);
  // Only the width is halved, so y converts as before: (-3 - 5) / 2 = -4.
  EXPECT_EQ(a.GetFrame(0, 0).GetLayer(0).y, -4);

  // No image at the index, a zero scale, or no sprite at all: the offsets stay as read.
  ActDesc d = Action(0x204);
  // The sprite has a single image, so index 5 finds none. Layer 1, which drew nothing before, gets
  // a real image but a horizontal scale of zero.
  d.actions[0][0].layers[0].imageIndex = 5;
  d.actions[0][0].layers[1].imageIndex = 0;
  d.actions[0][0].layers[1].xScale = 0.0f;
  data.Write("sprite/a.act", SpriteWriter::Act(d));
  ASSERT_TRUE(a.Load("sprite\\a.act"));
  EXPECT_EQ(a.GetFrame(0, 0).GetLayer(0).x, 10);
  EXPECT_EQ(a.GetFrame(0, 0).GetLayer(1).x, 11);

  data.Write("sprite/b.act", SpriteWriter::Act(Action(0x203)));
  qftest::MessageBoxScript boxes;
  // No b.spr was written. Its absence is reported in three boxes, yet loading the action itself
  // still succeeds.
  boxes.Expect("Spr :: Cannot find File : sprite\\b.spr").Expect("Spr :: Cannot find File");
  boxes.Expect("ResourceError");
  ASSERT_TRUE(a.Load("sprite\\b.act"));
  EXPECT_EQ(a.GetFrame(0, 0).GetLayer(0).x, 10);
  EXPECT_TRUE(boxes.AllSeen());
}

TEST_F(ActResTest, LookupsOutsideTheFile) {
  ActDesc d = Action(0x205);
  d.actions.push_back({});  // an action without frames
  d.events = {"attack.wav", std::string(40, 'e')};
  data.Write("sprite/l.act", SpriteWriter::Act(d));
  CActRes a;
  ASSERT_TRUE(a.Load("sprite\\l.act"));
  // Both an action without frames and one outside the file count as one frame. Callers that walk
  // the frames then get the shared empty frame from GetFrame.
  EXPECT_EQ(a.GetFrameCount(0), 1);
  EXPECT_EQ(a.GetFrameCount(1), 1);
  EXPECT_EQ(a.GetFrameCount(7), 1);
  EXPECT_EQ(a.GetDelay(1), 4.0f);  // written as the default
  EXPECT_EQ(a.GetDelay(2), 4.0f);  // the action count
  EXPECT_STREQ(a.GetEventName(-1), "");
  // A name of 40 letters must come back whole and terminated, since the string is built from a
  // bare pointer.
  EXPECT_EQ(std::string(a.GetEventName(1)), std::string(40, 'e'));
  EXPECT_TRUE(a.GetAction(5).empty());
  // Lookups out of range share one empty frame, as the address comparison below shows, so the
  // reference stays valid. Asking that frame for a layer gives a default one: image 0, opaque,
  // scale 1.
  const CActFrame& none = a.GetFrame(0, 3);
  EXPECT_TRUE(none.m_layers.empty());
  // The shared frame has event index 0, while a frame prepared with SetLayerCount starts at -1,
  // meaning no event.
  EXPECT_EQ(none.m_eventIndex, 0);
  EXPECT_EQ(&a.GetFrame(9, 0), &none);
  const CActLayer& def = none.GetLayer(0);
  EXPECT_EQ(def.imageIndex, 0);
  EXPECT_EQ(def.alpha, 255);
  EXPECT_EQ(def.yScale, 1.0f);

  CActFrame f;
  f.m_eventIndex = 3;
  f.m_numAttach = 2;
  // Stores at most 1000 layers but keeps the requested count in m_numLayers, so a loop over
  // m_layers must use its size, not m_numLayers. The call also resets the event index and the
  // attach count set just above.
  f.SetLayerCount(1200);
  EXPECT_EQ(f.m_numLayers, 1200);
  EXPECT_EQ(f.m_layers.size(), 1000u);
  EXPECT_EQ(f.m_eventIndex, -1);
  EXPECT_EQ(f.m_numAttach, 0);
}

TEST_F(ActResTest, SurplusLayersAreReadPast) {
  ActDesc d;
  d.version = 0x100;
  ActFrameDesc big;
  big.layers.resize(1001);
  // The 1001st layer isn't kept, but its bytes must still be consumed. Otherwise the next frame
  // would be read from the middle of this record and its x would not be 5. Version 0x100 keeps
  // offsets as stored, so the 5 can be compared directly.
  big.layers[1000].x = 77;
  ActFrameDesc next;
  next.layers.resize(1);
  next.layers[0].x = 5;
  d.actions = {{big}, {next}};
  data.Write("sprite/big.act", SpriteWriter::Act(d));
  CActRes a;
  ASSERT_TRUE(a.Load("sprite\\big.act"));
  EXPECT_EQ(a.GetFrame(0, 0).m_layers.size(), 1000u);
  EXPECT_EQ(a.GetFrame(0, 0).m_numLayers, 1001);
  EXPECT_EQ(a.m_maxLayers, 1001);
  EXPECT_EQ(a.GetFrame(1, 0).GetLayer(0).x, 5);
}

TEST_F(ActResTest, DamagedAndForeignFilesFailNamingTheFile) {
  const std::vector<uint8_t> good = SpriteWriter::Act(Action(0x205));
  // Overwrites four bytes in little-endian order in a copy; at + 3 must lie inside the file.
  auto patched = [&](size_t at, int32_t v) {
    std::vector<uint8_t> f = good;
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    return f;
  };
  auto cut = [&](size_t drop) {
    return std::vector<uint8_t>(good.begin(), good.end() - long(drop));
  };
  // Offsets in the 0x205 file: frame count 16, layer count 16 + 4 + 32, the attach count after
  // two 44-byte layers and the event index, the event count after the attach point.
  const size_t frames = 16, layers = 52, attach = layers + 4 + 88 + 4, events = attach + 4 + 16;
  const char* damaged = "Damaged file: sprite\\bad.act";
  // With the offsets above, the attach count is at 52 + 4 + 88 + 4 = 148 and the event count at
  // 148 + 4 + 16 = 168. The file stores one event, so a count of 3 runs past its end.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<const char*> boxes;
  } cases[] = {
      {"magic SP", SpriteWriter::Spr(ActSprite()), {"Illegal file format", "sprite\\bad.act"}},
      {"header cut",
       std::vector<uint8_t>(good.begin(), good.begin() + 10),
       {"Illegal file format", "sprite\\bad.act"}},
      {"version 0x206",
       [&] {
         auto f = good;
         // The version is stored low byte first at offset 2, so this turns 0x205 into 0x206.
         f[2] = 6;
         return f;
       }(),
       {"Unsupported Version. Content may be corrupted"}},
      {"frame count past the end", patched(frames, 100000), {damaged}},
      {"negative frame count", patched(frames, -1), {damaged}},
      {"layer count past the end", patched(layers, 50000), {damaged}},
      {"negative layer count", patched(layers, -2), {damaged}},
      {"attach count past the end", patched(attach, 0x7FFFFFFF), {damaged}},
      {"event count past the end", patched(events, 3), {damaged}},
      {"delays cut", cut(1), {damaged}},
  };
  for (const Case& c : cases) {
    data.Write("sprite/bad.act", c.file);
    qftest::MessageBoxScript boxes;
    for (const char* b : c.boxes) boxes.Expect(b);
    CActRes a;
    EXPECT_FALSE(a.Load("sprite\\bad.act")) << c.what;
    EXPECT_TRUE(boxes.AllSeen()) << c.what;
    // AllSeen tells that each expected box came; the equal count tells that no further one did.
    EXPECT_EQ(boxes.Calls().size(), c.boxes.size()) << c.what;
    // Counts that were read before the damage was found must not leave actions behind.
    EXPECT_EQ(a.GetActionCount(), 0u) << c.what;
  }
  qftest::MessageBoxScript boxes;
  boxes.Expect("Cannot find File : sprite\\none.act");
  CActRes a;
  EXPECT_FALSE(a.Load("sprite\\none.act"));
  EXPECT_TRUE(boxes.AllSeen());
}

TEST_F(ActResTest, ManagerLoadsFromTheSpriteFolder) {
  data.Write("sprite/m.act", SpriteWriter::Act(Action(0x205)));
  // The name is given without a folder; the extension decides both the type created and the folder
  // searched.
  auto* a = dynamic_cast<CActRes*>(GetResourceManager()->GetRes("m.act"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetFrame(0, 0).GetLayer(0).x, 1);
}

}  // namespace
