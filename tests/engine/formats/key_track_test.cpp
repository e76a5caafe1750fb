// Key tracks: the segment search (exact keys, shared frames, extrapolation, holding the last key),
// quaternion interpolation, the key builders and loading counts that do or do not fit the file.
#include "engine/formats/key_track.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/file.h"
#include "datakit/model_writer.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::ModelWriter;

constexpr float kPi = 3.14159265f;

vector3d Translation(const matrix& m) { return {m.m41, m.m42, m.m43}; }

void ExpectNear(const matrix& a, const matrix& b, float eps = 1e-5f) {
  const float* pa = &a.m11;
  const float* pb = &b.m11;
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(pa[i], pb[i], eps) << "element " << i;
}

matrix Garbage() {
  matrix m;
  float* p = &m.m11;
  for (int i = 0; i < 12; ++i) p[i] = 77.0f;
  return m;
}

TEST(KeyTrack, PositionSegments) {
  CPosKeyList track;
  track.AddKey(0, 0, 0, 0);
  track.AddKey(10, 10, 20, 30);
  struct Case {
    int frame;
    vector3d want;
  } cases[] = {
      {5, {5, 10, 15}},     {0, {0, 0, 0}},
      {-5, {-5, -10, -15}},  // before the first key: t = -0.5 extrapolates
      {10, {10, 20, 30}},    // at and after the last key: the last key is held
      {1000, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    matrix m = Garbage();
    track.GetMatrix(c.frame, m);
    vector3d t = Translation(m);
    EXPECT_FLOAT_EQ(t.x, c.want.x) << c.frame;
    EXPECT_FLOAT_EQ(t.y, c.want.y) << c.frame;
    EXPECT_FLOAT_EQ(t.z, c.want.z) << c.frame;
    EXPECT_FLOAT_EQ(m.m11, 1.0f);
    EXPECT_FLOAT_EQ(m.m12, 0.0f);
  }
}

TEST(KeyTrack, SharedFramesAndDegenerateTracks) {
  CPosKeyList dup;
  dup.AddKey(0, 0, 0, 0);
  dup.AddKey(10, 1, 1, 1);
  dup.AddKey(10, 2, 2, 2);
  dup.AddKey(20, 4, 4, 4);
  matrix m;
  dup.GetMatrix(10, m);
  EXPECT_EQ(Translation(m).x, 2.0f);  // the last of the keys at 10, exactly
  dup.GetMatrix(15, m);
  EXPECT_FLOAT_EQ(Translation(m).x, 3.0f);

  CPosKeyList sameStart;  // t would divide by zero before the first two keys
  sameStart.AddKey(5, 1, 1, 1);
  sameStart.AddKey(5, 2, 2, 2);
  sameStart.AddKey(9, 3, 3, 3);
  sameStart.GetMatrix(0, m);
  EXPECT_EQ(Translation(m).x, 1.0f);

  CPosKeyList empty;
  m = Garbage();
  empty.GetMatrix(3, m);
  ExpectNear(m, g_identityMatrix, 0.0f);

  CPosKeyList one;
  one.AddKey(50, 7, 8, 9);
  one.GetMatrix(-100, m);
  EXPECT_EQ(Translation(m).z, 9.0f);

  CScaleKeyList scale;
  scale.AddKey(0, 2, 3, 4, 0, 1, 0, kPi);
  m = Garbage();
  scale.GetMatrix(99, m);
  matrix want;
  want.MakeScale(2, 3, 4);  // the key's rotation is not applied
  ExpectNear(m, want, 0.0f);
  scale.AddKey(10, 4, 3, 2, 0, 1, 0, 0);
  scale.GetMatrix(5, m);
  want.MakeScale(3, 3, 3);
  ExpectNear(m, want);
}

TEST(KeyTrack, KeyBuilders) {
  CRotKeyList rot;
  rot.AddKey(0, 0.3f, 0.4f, 0.5f, 0.0f);
  rot.AddKey(1, 0, 2, 0, kPi);  // the axis is not normalised
  EXPECT_EQ(rot.m_keys[0].x, 0.0f);
  EXPECT_EQ(rot.m_keys[0].w, 1.0f);
  EXPECT_NEAR(rot.m_keys[1].y, 2.0f, 1e-6f);
  EXPECT_NEAR(rot.m_keys[1].w, std::cos(kPi / 2), 1e-6f);
  EXPECT_EQ(rot.m_keys[1].frame, 1);

  CScaleKeyList scale;
  scale.AddKey(3, 1, 2, 3, 1, 0, 0, kPi / 2);
  const ScaleKey& k = scale.m_keys[0];
  EXPECT_EQ(k.sz, 3.0f);
  EXPECT_NEAR(k.qx, std::sin(kPi / 4), 1e-6f);
  EXPECT_NEAR(k.qw, std::cos(kPi / 4), 1e-6f);
}

TEST(KeyTrack, RotationInterpolation) {
  matrix m, want;
  // Halfway between no turn and a quarter turn about Y is an eighth turn.
  CRotKeyList turn;
  turn.AddKey(0, 0, 1, 0, 0.001f);
  turn.AddKey(10, 0, 1, 0, kPi / 2);
  turn.GetMatrix(5, m);
  CRotKeyList eighth;
  eighth.AddKey(0, 0, 1, 0, (0.001f + kPi / 2) / 2);
  eighth.GetMatrix(0, want);
  ExpectNear(m, want);

  // q and -q: the dot is -1, the weights are linear with the second negated: q throughout.
  CRotKeyList opposite;
  opposite.m_keys.push_back({0, 0.6f, 0.0f, 0.0f, 0.8f});
  opposite.m_keys.push_back({10, -0.6f, 0.0f, 0.0f, -0.8f});
  want.MakeFromQuatKey(opposite.m_keys[0]);
  for (int frame : {0, 3, 7}) {
    opposite.GetMatrix(frame, m);
    ExpectNear(m, want);
  }

  // Both w exactly 1.0: the identity whatever x, y and z hold.
  CRotKeyList still;
  still.m_keys.push_back({0, 0.5f, 0.5f, 0.0f, 1.0f});
  still.m_keys.push_back({10, 0.0f, 0.7f, 0.1f, 1.0f});
  still.GetMatrix(4, m);
  ExpectNear(m, g_identityMatrix, 0.0f);
  still.GetMatrix(10, m);  // the last key held: its own quaternion
  want.MakeFromQuatKey(still.m_keys[1]);
  ExpectNear(m, want, 0.0f);
}

// A count past the end of the file keeps the keys held whole and leaves the file at its end.
TEST(KeyTrack, LoadKeepsTheKeysTheFileHolds) {
  qftest::TempDataFolder data;
  auto pos = ModelWriter::PosTrack({{0, 1, 2, 3}, {10, 4, 5, 6}});
  auto rot = ModelWriter::RotTrack({{0, 0, 0, 0, 1}});
  std::vector<uint8_t> both = pos;
  both.insert(both.end(), rot.begin(), rot.end());
  data.Write("tracks.bin", both);
  data.Write("zero.bin", ModelWriter::PosTrack({}, 0));
  data.Write("negative.bin", ModelWriter::PosTrack({{0, 1, 1, 1}}, -3));
  auto cut = ModelWriter::PosTrack({{0, 1, 1, 1}, {4, 2, 2, 2}}, 3);
  cut.pop_back();
  data.Write("short.bin", cut);
  data.Write("absurd.bin", ModelWriter::RotTrack({{0, 0, 0, 0, 1}}, 0x7FFFFFFF));
  data.Write("nocount.bin", std::vector<uint8_t>{1, 0});

  File f;
  ASSERT_TRUE(f.Open("tracks.bin", File::kModeRead));
  CPosKeyList p;
  p.AddKey(-1, 9, 9, 9);  // keys already held stay in front
  CRotKeyList r;
  ASSERT_TRUE(p.Load(f));
  ASSERT_TRUE(r.Load(f));
  EXPECT_EQ(f.GetPos(), f.GetSize());
  ASSERT_EQ(p.m_keys.size(), 3u);
  EXPECT_EQ(p.m_keys[0].frame, -1);
  EXPECT_EQ(p.m_keys[2].frame, 10);
  EXPECT_EQ(p.m_keys[2].z, 6.0f);
  ASSERT_EQ(r.m_keys.size(), 1u);
  EXPECT_EQ(r.m_keys[0].w, 1.0f);

  struct Case {
    const char* file;
    bool ok;
    size_t keys;
  } cases[] = {{"zero.bin", true, 0},
               {"negative.bin", true, 0},
               {"short.bin", false, 1},  // the second key lacks its last byte
               {"absurd.bin", false, 1},
               {"nocount.bin", false, 0}};
  for (const Case& c : cases) {
    File g;
    ASSERT_TRUE(g.Open(c.file, File::kModeRead)) << c.file;
    CPosKeyList pl;
    CRotKeyList rl;
    EXPECT_EQ(c.file[0] == 'a' ? rl.Load(g) : pl.Load(g), c.ok) << c.file;
    EXPECT_EQ(pl.m_keys.size() + rl.m_keys.size(), c.keys) << c.file;
    if (!c.ok) {
      EXPECT_EQ(g.GetPos(), g.GetSize()) << c.file;
    }
  }
}

}  // namespace
