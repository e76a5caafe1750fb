// C3dWorldRes: version gates and their defaults, object bodies of each type, model speed repair,
// the light direction, the light-map brightening and weather colours, the 2.1 model tree, and
// files cut short, which load what they hold.
#include "engine/formats/rsw_res.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/resource_manager.h"
#include "datakit/map_writer.h"
#include "effect/weather_manager.h"
#include "engine/3d_device.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::MapWriter;
using datakit::RswDesc;
using datakit::RswObjectDesc;

// Builds a type 1 object whose values differ from what a loader leaves when it skips the field,
// for example block type 7 against 0 and animation type 2 against 0. Fields not set here keep the
// descriptor's own defaults. The default speed of 1.0 passes through the speed repair unchanged,
// so tests that don't care about speed can leave it out.
RswObjectDesc ModelObject(const char* file, float speed = 1.0f) {
  RswObjectDesc o;
  o.type = 1;
  o.name = "tree01";
  o.fileName = file;
  o.nodeName = "trunk";
  o.pos[0] = 1.5f;
  o.scale[2] = 2.0f;
  o.animType = 2;
  o.blockType = 7;
  o.animSpeed = speed;
  return o;
}

// The cycle of 9 is chosen to differ from the 4 a sound gets when its record holds no cycle, so
// ObjectsOfEveryType can tell the two record sizes apart.
RswObjectDesc SoundObject() {
  RswObjectDesc o;
  o.type = 3;
  o.name = "fountain";
  o.fileName = "water.wav";
  o.pos[1] = -3.0f;
  o.volume = 0.5f;
  o.areaWidth = 12;
  o.areaHeight = 14;
  o.range = 80.0f;
  o.cycle = 9.0f;
  return o;
}

// After loading, effectId is found in m_type and period in m_emitSpeed. The fourth parameter is
// set because it sits furthest into the params, so a shifted read shows there.
RswObjectDesc EffectObject() {
  RswObjectDesc o;
  o.type = 4;
  o.name = "smoke";
  o.effectId = 47;
  o.period = 0.25f;
  o.params[3] = 6.0f;
  return o;
}

// Makes a world without objects; the tests add their own. The header numbers set here differ from
// the loader's defaults (water level -2.5 against 0, pitch 20 against 50, animation speed 5
// against 3), so one comparison tells whether a field was read or left alone. Keep that difference
// when changing a value.
RswDesc World(uint8_t major, uint8_t minor) {
  RswDesc d;
  d.major = major;
  d.minor = minor;
  d.iniFile = "field.ini";
  d.gndFile = "field.gnd";
  d.gatFile = "field.gat";
  d.srcFile = "field.src";
  d.waterLevel = -2.5f;
  d.waterType = 3;
  d.waveHeight = 0.5f;
  d.waveSpeed = 4.0f;
  d.wavePitch = 20.0f;
  d.waterAnimSpeed = 5;
  // Zero is a stored value here and the default is 45, so a loader that took zero for "not given"
  // would be caught.
  d.lightLongitude = 0;
  d.lightLatitude = 0;
  d.diffuse[0] = 0.9f;
  d.ambient[2] = 0.6f;
  // The first and the last bound are set, against defaults of -500 and 500, so both ends of the
  // block can be checked.
  d.bounds[0] = -100;
  d.bounds[3] = 120;
  return d;
}

// The loader reads the global g_isLightMap, so the fixture pins it to 1, where the ambient colour
// stays as stored, and puts the earlier value back afterwards. Tests may therefore change the flag
// freely.
class RswResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedLightMap = g_isLightMap;
    g_isLightMap = 1;
  }
  void TearDown() override { g_isLightMap = m_savedLightMap; }
  // Writes over the same w.rsw on each call and passes on the result of Load, so it serves for
  // files that must be refused as well as for good ones.
  bool LoadDesc(const RswDesc& d, C3dWorldRes& w) {
    data.Write("w.rsw", MapWriter::Rsw(d));
    return w.Load("w.rsw");
  }
  qftest::TempDataFolder data;
  int m_savedLightMap = 1;
};

TEST_F(RswResTest, OldVersionTakesTheDefaults) {
  RswDesc d = World(1, 2);
  d.objects = {ModelObject("house.rsm")};
  // Built a second time only to check its length: 4 + 2 + 120 + 4 + 4 + 196 = 330 bytes. This pins
  // the writer's layout, so the default checks below rest on a file that really lacks those
  // fields.
  auto bytes = MapWriter::Rsw(d);
  // Three names (no altitude name), no header numbers, the count and one short model record.
  EXPECT_EQ(bytes.size(), 4 + 2 + 3 * 40 + 4 + 4 + 196u);
  C3dWorldRes w;
  ASSERT_TRUE(LoadDesc(d, w));
  EXPECT_EQ(w.m_gndFile, "field.gnd");
  EXPECT_EQ(w.m_attrFile, "");
  EXPECT_EQ(w.m_srcFile, "field.src");
  EXPECT_EQ(w.m_waterLevel, 0.0f);
  EXPECT_EQ(w.m_waterType, 0);
  EXPECT_EQ(w.m_waveHeight, 1.0f);
  EXPECT_EQ(w.m_waveSpeed, 2.0f);
  EXPECT_EQ(w.m_wavePitch, 50.0f);
  EXPECT_EQ(w.m_waterAnimSpeed, 3);
  EXPECT_EQ(w.m_lightLongitude, 45);
  EXPECT_EQ(w.m_lightLatitude, 45);
  EXPECT_EQ(w.m_diffuseCol.x, 1.0f);
  EXPECT_FLOAT_EQ(w.m_ambientCol.z, 0.3f);
  EXPECT_EQ(w.m_groundBounds[0], -500);
  EXPECT_EQ(w.m_groundBounds[3], 500);
  ASSERT_EQ(w.m_models.size(), 1u);
  const WorldModelInfo& m = w.m_models[0];
  // The descriptor says "tree01", animation type 2 and block type 7, but the 196-byte record has
  // no room for them, so the defaults are what must come back. The file name, position and scale
  // are in the record and are read.
  EXPECT_EQ(m.m_name, "");
  EXPECT_EQ(m.m_animType, 0);
  EXPECT_EQ(m.m_blockType, 0);
  EXPECT_EQ(m.m_animSpeed, 1.0f);
  EXPECT_EQ(m.m_fileName, "house.rsm");
  EXPECT_EQ(m.m_pos.x, 1.5f);
  EXPECT_EQ(m.m_scale.z, 2.0f);
  EXPECT_EQ(w.m_tree, nullptr);
}

TEST_F(RswResTest, EachVersionGateReadsItsFields) {
  // The flags tell which fields a version holds. The rows put the gates at 1.3 for the water
  // level, 1.4 for the altitude name, 1.5 for the light, 1.6 for the bounds, 1.8 for the water
  // numbers and 1.9 for the water animation speed. 0.9 and 2.0 prove that the major number is
  // compared first: 0.9 has none of the fields in spite of its high minor, 2.0 has them all with
  // minor 0.
  struct Case {
    uint8_t major, minor;
    bool attr, level, water, anim, light, bounds;
  } cases[] = {
      {1, 3, false, true, false, false, false, false},
      {1, 4, true, true, false, false, false, false},
      {1, 5, true, true, false, false, true, false},
      {1, 6, true, true, false, false, true, true},
      {1, 7, true, true, false, false, true, true},
      {1, 8, true, true, true, false, true, true},
      {1, 9, true, true, true, true, true, true},
      {1, 15, true, true, true, true, true, true},
      {0, 9, false, false, false, false, false, false},
      {2, 0, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    RswDesc d = World(c.major, c.minor);
    // One object follows the header, so a gate that reads too much or too little shifts the object
    // count and shows up even where the header values happen to match.
    d.objects = {EffectObject()};
    C3dWorldRes w;
    ASSERT_TRUE(LoadDesc(d, w)) << int(c.major) << "." << int(c.minor);
    // to_string promotes the byte to an int and gives digits; streamed directly, a uint8_t would
    // print as a character, hence the int casts in the line above.
    const std::string v = std::to_string(c.major) + "." + std::to_string(c.minor);
    EXPECT_EQ(w.m_attrFile, c.attr ? "field.gat" : "") << v;
    EXPECT_EQ(w.m_waterLevel, c.level ? -2.5f : 0.0f) << v;
    EXPECT_EQ(w.m_waterType, c.water ? 3 : 0) << v;
    EXPECT_EQ(w.m_wavePitch, c.water ? 20.0f : 50.0f) << v;
    EXPECT_EQ(w.m_waterAnimSpeed, c.anim ? 5 : 3) << v;
    EXPECT_EQ(w.m_lightLatitude, c.light ? 0 : 45) << v;
    EXPECT_EQ(w.m_diffuseCol.x, c.light ? 0.9f : 1.0f) << v;
    EXPECT_EQ(w.m_groundBounds[0], c.bounds ? -100 : -500) << v;
    ASSERT_EQ(w.m_effects.size(), 1u) << v;  // the objects start where the header ends
    EXPECT_EQ(w.m_effects[0].m_type, 47) << v;
    EXPECT_EQ(w.m_verMajor, c.major);
    EXPECT_EQ(w.m_verMinor, c.minor);
  }
}

TEST_F(RswResTest, RefusedFiles) {
  struct Case {
    // 2.2 is the nearest step above 2.1, which is accepted. 255 also checks that the byte is taken
    // as unsigned, since as a signed value it would be -1 and look older than the limit.
    uint8_t major, minor;
  } cases[] = {{2, 2}, {3, 0}, {255, 1}};
  for (const Case& c : cases) {
    // The script has to stand before the load that raises the box, and each case gets a fresh one
    // so that a box from one version can't satisfy the next.
    qftest::MessageBoxScript boxes;
    boxes.Expect("C3dWorldRes :: Unsupported Version");
    C3dWorldRes w;
    EXPECT_FALSE(LoadDesc(World(c.major, c.minor), w)) << int(c.major) << "." << int(c.minor);
    EXPECT_TRUE(boxes.AllSeen());
  }
  // Version bytes the file does not hold read as 0.0, which is accepted.
  data.Write("noversion.rsw", std::string("BXSW"));
  C3dWorldRes v;
  EXPECT_TRUE(v.Load("noversion.rsw"));
  EXPECT_EQ(v.m_verMajor, 0);
  data.Write("magic.rsw", std::string("BXSV\x02\x00"));
  // The magic must be there whole: a wrong fourth letter and a file that ends before it lead to
  // the same box, unlike missing version bytes.
  data.Write("short.rsw", std::string("BXS"));
  for (const char* name : {"magic.rsw", "short.rsw"}) {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Invalid Format");
    C3dWorldRes w;
    EXPECT_FALSE(w.Load(name)) << name;
  }
  C3dWorldRes w;
  EXPECT_FALSE(w.Load("missing.rsw"));  // no box: the resource manager reports it
}

TEST_F(RswResTest, ObjectsOfEveryType) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Both record layouts run through the same list, as versions 1.9 and 2.0. The types are mixed on
  // purpose: a body read with the wrong length would spoil the objects behind it.
  for (uint8_t major : {1, 2}) {
    RswDesc d = World(major, major == 1 ? 9 : 0);
    RswObjectDesc light;
    light.type = 2;
    RswObjectDesc unknown;
    unknown.type = 9;  // no body: the next object follows at once
    d.objects = {ModelObject("a.rsm", 150.0f),
                 light,
                 SoundObject(),
                 ModelObject("b.rsm", 0.0f),
                 unknown,
                 EffectObject(),
                 ModelObject("c.rsm", -2.0f),
                 ModelObject("d.rsm", 100.0f),
                 ModelObject("e.rsm", nan),
                 SoundObject()};
    C3dWorldRes w;
    // Capturing has to begin before the load, because the message about the unknown type is
    // printed while the objects are read.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadDesc(d, w));
    // The unknown object is the fifth of ten.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not implemented type == 9 (5/10)"),
              std::string::npos);
    ASSERT_EQ(w.m_models.size(), 5u);
    // The speeds in file order are 150, 0, -2, 100 and NaN. 100 is still allowed and stays; too
    // large, zero, negative and NaN all become 1. NaN needs its own case because every ordered
    // comparison with it is false, so a plain range test can let it through.
    const float speeds[] = {1.0f, 1.0f, 1.0f, 100.0f, 1.0f};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(w.m_models[i].m_animSpeed, speeds[i]) << i;
    EXPECT_EQ(w.m_models[3].m_fileName, "d.rsm");
    EXPECT_EQ(w.m_models[0].m_name, "tree01");
    EXPECT_EQ(w.m_models[0].m_nodeName, "trunk");
    EXPECT_EQ(w.m_models[0].m_blockType, 7);
    EXPECT_EQ(w.m_models[0].m_animType, 2);
    ASSERT_EQ(w.m_sounds.size(), 2u);
    // This sound is the last object of the file, so correct values here also show that the nine
    // before it were stepped over by the right number of bytes.
    const WorldSoundInfo& s = w.m_sounds[1];
    EXPECT_EQ(s.m_name, "fountain");
    EXPECT_EQ(s.m_waveName, "water.wav");
    EXPECT_EQ(s.m_pos.y, -3.0f);
    EXPECT_EQ(s.m_volume, 0.5f);
    EXPECT_EQ(s.m_width, 12);
    EXPECT_EQ(s.m_height, 14);
    EXPECT_EQ(s.m_range, 80.0f);
    EXPECT_EQ(s.m_cycle, major >= 2 ? 9.0f : 4.0f);  // 192-byte records only from 2.0
    ASSERT_EQ(w.m_effects.size(), 1u);
    EXPECT_EQ(w.m_effects[0].m_name, "smoke");
    EXPECT_EQ(w.m_effects[0].m_emitSpeed, 0.25f);
    EXPECT_EQ(w.m_effects[0].m_param[3], 6.0f);
  }
}

TEST_F(RswResTest, LightDirectionAndColours) {
  struct Case {
    int32_t latitude, longitude;
    // The wanted vectors follow x = sin(lat) * sin(lon), y = cos(lat), z = sin(lat) * cos(lon).
    // For 45/45 that is 0.5, 0.7071, 0.5. At latitude 0 the sine is zero, so longitude 130 still
    // gives straight up.
    vector3d want;
  } cases[] = {{0, 0, {0, 1, 0}},
               {0, 130, {0, 1, 0}},
               {90, 0, {0, 0, 1}},
               {90, 90, {1, 0, 0}},
               {45, 45, {0.5f, 0.70710677f, 0.5f}}};
  for (const Case& c : cases) {
    RswDesc d = World(1, 9);
    d.lightLatitude = c.latitude;
    d.lightLongitude = c.longitude;
    C3dWorldRes w;
    ASSERT_TRUE(LoadDesc(d, w));
    // A tolerance is needed because float sines and cosines of 90 degrees don't come out as exact
    // zeros.
    EXPECT_NEAR(w.m_lightDir.x, c.want.x, 1e-5f) << c.latitude << "/" << c.longitude;
    EXPECT_NEAR(w.m_lightDir.y, c.want.y, 1e-5f) << c.latitude << "/" << c.longitude;
    EXPECT_NEAR(w.m_lightDir.z, c.want.z, 1e-5f) << c.latitude << "/" << c.longitude;
  }

  RswDesc d = World(2, 0);
  d.diffuse[0] = 0.2f;
  d.diffuse[1] = 0.4f;
  d.diffuse[2] = 0.6f;
  d.ambient[0] = 0.3f;
  d.ambient[1] = 0.5f;
  d.ambient[2] = 0.8f;
  for (int lightMap : {1, 0}) {
    // The flag must be set before the load, since the brightening is done there and not when the
    // colour is used.
    g_isLightMap = lightMap;
    C3dWorldRes w;
    ASSERT_TRUE(LoadDesc(d, w));
    // Without light maps the ambient colour is multiplied by 1.5 and capped at 1: 0.3 becomes
    // 0.45, 0.5 becomes 0.75, and 0.8 would be 1.2 but stops at 1.0.
    const vector3d want = lightMap ? vector3d{0.3f, 0.5f, 0.8f} : vector3d{0.45f, 0.75f, 1.0f};
    EXPECT_FLOAT_EQ(w.m_ambientCol.x, want.x);
    EXPECT_FLOAT_EQ(w.m_ambientCol.y, want.y);
    EXPECT_FLOAT_EQ(w.m_ambientCol.z, want.z);
    // Loading a world also fills the global weather state. It takes the ambient colour after
    // brightening, while the diffuse colour goes unchanged into both the current and the target
    // value.
    EXPECT_FLOAT_EQ(g_weather.m_ambient[2], want.z);
    EXPECT_EQ(g_weather.m_diffuse[1], 0.4f);
    EXPECT_EQ(g_weather.m_diffuseTarget[2], 0.6f);
  }
}

TEST_F(RswResTest, ModelTreeOnlyInVersion21) {
  RswDesc d = World(2, 1);
  d.objects = {ModelObject("a.rsm")};
  C3dWorldRes w;
  ASSERT_TRUE(LoadDesc(d, w));
  ASSERT_NE(w.m_tree, nullptr);
  // Node i holds (i, i + 1, ... i + 11): box max, box min, half extents, centre; pre-order.
  const ModelTreeNode* root = w.m_tree.get();
  // The root is record 0, so its twelve floats run from 0 to 11: the maximum starts at 0, the
  // minimum at 3, the half extents at 6, and the centre's z is the last, 11.
  EXPECT_EQ(root->m_max.x, 0.0f);
  EXPECT_EQ(root->m_min.x, 3.0f);
  EXPECT_EQ(root->m_halfSize.x, 6.0f);
  EXPECT_EQ(root->m_center.z, 11.0f);
  ASSERT_NE(root->m_children[1], nullptr);
  EXPECT_EQ(root->m_children[0]->m_max.x, 1.0f);
  EXPECT_EQ(root->m_children[1]->m_max.x, 342.0f);  // after child 0's 341-node subtree
  const ModelTreeNode* n = root;
  int depth = 0;
  // Taking the last child each time visits records 0, 1024, 1280, 1344, 1360 and 1364, which is
  // five steps down. Six levels of four-way nodes make 1 + 4 + 16 + 64 + 256 + 1024 = 1365
  // records.
  while (n->m_children[3]) {
    EXPECT_EQ(n->m_children[3]->m_parent, n);
    n = n->m_children[3].get();
    ++depth;
  }
  EXPECT_EQ(depth, 5);
  EXPECT_EQ(n->m_max.x, 1364.0f);  // the last node of the file

  // root and n point into the tree that is dropped here, so they must not be used from now on.
  w.Reset();
  EXPECT_EQ(w.m_tree, nullptr);
  EXPECT_TRUE(w.m_models.empty());
  EXPECT_EQ(w.m_gndFile, "field.gnd");  // names and numbers stay

  d.minor = 0;
  data.Write("w20.rsw", MapWriter::Rsw(d));
  ASSERT_TRUE(w.Load("w20.rsw"));
  EXPECT_EQ(w.m_tree, nullptr);
}

// A cut-off world loads what it holds: a field or record the file no longer holds whole keeps its
// default, and nothing after it is read, however many objects the count promised.
TEST_F(RswResTest, FilesEndingInsideTheirFieldsLoadWhatTheyHold) {
  // keep must not exceed the file's length, as resize would then pad with zeros instead of
  // cutting.
  auto cut = [](const RswDesc& d, size_t keep) {
    auto b = MapWriter::Rsw(d);
    b.resize(keep);
    return b;
  };
  // The order matters to the offsets below: the effect comes last, so the file's final 120 bytes
  // are its 4-byte type and 116-byte body, with the sound right before them.
  RswDesc withObjects = World(2, 0);
  withObjects.objects = {ModelObject("a.rsm"), SoundObject(), EffectObject()};
  const size_t whole = MapWriter::Rsw(withObjects).size();
  // A 2.0 world without objects ends with its 4-byte count, so taking 4 off the length gives the
  // offset of the count.
  const size_t header20 = MapWriter::Rsw(World(2, 0)).size() - 4;  // up to the object count
  auto absurd = MapWriter::Rsw(World(2, 0));
  const int32_t huge = 0x7FFFFFFF;
  // Promises over two thousand million objects with no bytes behind the count; the load must stop
  // at the end of the file instead of trusting the number.
  std::memcpy(&absurd[header20], &huge, 4);
  RswDesc lightOnly = World(1, 9);
  RswObjectDesc light;
  light.type = 2;
  lightOnly.objects = {light};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* gnd;
    int waterAnim;        // 3 unless read
    int bound3;           // 500 unless read
    // An object whose type was read is still added when its body is cut, so "model body cut"
    // expects one model and "effect cut" one effect, both with defaults. A light adds nothing to
    // these three lists, cut or whole.
    size_t models, sounds, effects;
    const char* modelFile;  // of the last model
  } cases[] = {
      {"no ground name", cut(World(2, 0), 30), "", 3, 500, 0, 0, 0, nullptr},
      {"no water", cut(World(2, 0), 6 + 160 + 2), "field.gnd", 3, 500, 0, 0, 0, nullptr},
      {"no bounds", cut(World(2, 0), header20 - 2), "field.gnd", 5, 500, 0, 0, 0, nullptr},
      {"no object count", cut(World(2, 0), header20), "field.gnd", 5, 120, 0, 0, 0, nullptr},
      {"absurd object count", absurd, "field.gnd", 5, 120, 0, 0, 0, nullptr},
      {"model body cut", cut(withObjects, header20 + 4 + 4 + 52 + 100), "field.gnd", 5, 120, 1, 0,
       0, ""},
      {"sound cut", cut(withObjects, whole - 116 - 4 - 2), "field.gnd", 5, 120, 1, 1, 0, "a.rsm"},
      {"effect cut", cut(withObjects, whole - 1), "field.gnd", 5, 120, 1, 1, 1, "a.rsm"},
      {"light cut", cut(lightOnly, MapWriter::Rsw(lightOnly).size() - 1), "field.gnd", 5, 120, 0,
       0, 0, nullptr},
  };
  for (const Case& c : cases) {
    data.Write("cut.rsw", c.bytes);
    C3dWorldRes w;
    ASSERT_TRUE(w.Load("cut.rsw")) << c.what;
    EXPECT_EQ(w.m_gndFile, c.gnd) << c.what;
    EXPECT_EQ(w.m_waterAnimSpeed, c.waterAnim) << c.what;
    EXPECT_EQ(w.m_groundBounds[3], c.bound3) << c.what;
    ASSERT_EQ(w.m_models.size(), c.models) << c.what;
    EXPECT_EQ(w.m_sounds.size(), c.sounds) << c.what;
    EXPECT_EQ(w.m_effects.size(), c.effects) << c.what;
    // Rows without models carry a null name; back() on an empty vector would be undefined.
    if (c.modelFile) {
      EXPECT_EQ(w.m_models.back().m_fileName, c.modelFile) << c.what;
    }
    EXPECT_EQ(w.m_tree, nullptr) << c.what;
  }
  // A cut record keeps its defaults rather than what the tail of the file would give.
  data.Write("cut.rsw", cut(withObjects, header20 + 4 + 4 + 52 + 100));
  C3dWorldRes w;
  ASSERT_TRUE(w.Load("cut.rsw"));
  // The model is read in two blocks. The first 52 bytes, with name and block type, are complete
  // and kept; of the 196 that follow only 100 are there, so the whole block is dropped. m refers
  // into w's vector and must not be used after the next Load.
  const WorldModelInfo& m = w.m_models[0];
  EXPECT_EQ(m.m_name, "tree01");
  EXPECT_EQ(m.m_blockType, 7);
  EXPECT_EQ(m.m_nodeName, "");
  EXPECT_EQ(m.m_pos.x, 0.0f);
  data.Write("cut.rsw", cut(withObjects, whole - 1));
  ASSERT_TRUE(w.Load("cut.rsw"));
  EXPECT_EQ(w.m_sounds[0].m_volume, 0.5f);
  // The effect body is read as one block, so a single lost byte costs all its fields, even the
  // name at its start, while the sound before it is intact.
  EXPECT_EQ(w.m_effects[0].m_type, 0);
  EXPECT_EQ(w.m_effects[0].m_name, "");

  // A stored tree of fewer than 1365 records counts as absent; the world itself loads.
  RswDesc withTree = World(2, 1);
  // A tree record is twelve floats, 48 bytes, so this takes off exactly one and leaves 1364.
  data.Write("short.rsw", cut(withTree, MapWriter::Rsw(withTree).size() - 48));
  ASSERT_TRUE(w.Load("short.rsw"));
  EXPECT_EQ(w.m_tree, nullptr);
}

TEST_F(RswResTest, NamesAreCutAtTheirFieldAndLoadByName) {
  RswDesc d = World(2, 0);
  d.gndFile = std::string(45, 'g');  // fills the 40-byte field with no zero byte
  data.Write("Town.rsw", MapWriter::Rsw(d));
  ResourceManager* rm = GetResourceManager();
  EXPECT_EQ(rm->GetTypeIndex("rsw"), 16);
  // The cast gives null both for a failed load and for a resource of another class, so one check
  // covers both. The different letter case shows that the lookup ignores it.
  auto* w = dynamic_cast<C3dWorldRes*>(rm->GetRes("town.RSW"));
  ASSERT_NE(w, nullptr);
  // The field passes 40 letters, but the loader keeps 39, leaving the last place for the
  // terminating zero. The altitude name checked next starts at its own offset and isn't disturbed.
  EXPECT_EQ(w->m_gndFile, std::string(39, 'g'));
  EXPECT_EQ(w->m_attrFile, "field.gat");
  // The manager handed out w, so it goes back through Unload and isn't deleted here.
  rm->Unload(w);
}

}  // namespace
