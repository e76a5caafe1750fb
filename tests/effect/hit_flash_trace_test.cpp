// Frame-by-frame traces of hit flashes: the crossed flares of the hit of effect 4, the sparks of
// effect 2 and the light columns of the blue ring of effect 6 followed from the values their
// scripts gave through every update, against a model written from the primitive rules (speeds
// before sizes, travel along the heading, the alpha with its fade frame, the update that ends
// them).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/math/trig_tables.h"
#include "script_fixture.h"

namespace {

// The alpha step without keys or pulse: the fade begun at its frame, then the clamp.
struct AlphaModel {
  float alpha, speed, lo, hi;
  int fadeOutFrame;
  explicit AlphaModel(const EffectPrimitive& p)
      : alpha(p.m_alpha), speed(p.m_alphaSpeed), lo(p.m_alphaMin), hi(p.m_alphaMax),
        fadeOutFrame(p.m_fadeOutFrame) {}
  void Step(int frame, int duration) {
    if (frame == fadeOutFrame) speed = -(alpha / float(duration - frame));
    alpha = std::clamp(alpha + speed, lo, hi);
  }
};

// A screen quad (kind 0) without flags: it moves, turns and grows by its speeds, each speed first
// stepped by its acceleration.
struct ScreenQuadModel {
  float speed, accel, angle, roll, rollSpeed, rollAccel;
  float width, widthSpeed, widthAccel, height, heightSpeed, heightAccel;
  float anchorX, anchorY, offsetX = 0, offsetY = 0;
  int frame = 0, duration;
  AlphaModel alpha;
  explicit ScreenQuadModel(const EffectPrimitive& p)
      : speed(p.m_speed), accel(p.m_accel), angle(p.m_angle), roll(p.m_roll),
        rollSpeed(p.m_rollSpeed), rollAccel(p.m_rollAccel), width(p.m_widthSize),
        widthSpeed(p.m_widthSpeed), widthAccel(p.m_widthAccel), height(p.m_heightSize),
        heightSpeed(p.m_heightSpeed), heightAccel(p.m_heightAccel), anchorX(p.m_anchorOffset.x),
        anchorY(p.m_anchorOffset.y), duration(p.m_duration), alpha(p) {}
  // One update at the screen point (sx, sy); false once it has ended.
  bool Step(float sx, float sy, float* x, float* y) {
    speed += accel;
    rollSpeed += rollAccel;
    widthSpeed += widthAccel;
    heightSpeed += heightAccel;
    roll += rollSpeed;
    width += widthSpeed;
    height += heightSpeed;
    const int a = int(angle);
    offsetX += GetSin(a) * speed;
    offsetY -= GetCos(a) * speed;
    *x = sx + anchorX + offsetX;
    *y = sy + anchorY + offsetY;
    alpha.Step(frame, duration);
    return ++frame <= duration;
  }
};

// A spark sprite (kind 5) without flags: it flies along row 2 of its matrix from the first update
// on, slowing and shrinking by its speeds.
struct SparkModel {
  float speed, accel, size, sizeSpeed, sizeAccel;
  vector3d forward, drift, offset;
  int frame = 0, duration;
  AlphaModel alpha;
  explicit SparkModel(const EffectPrimitive& p)
      : speed(p.m_speed), accel(p.m_accel), size(p.m_size), sizeSpeed(p.m_sizeSpeed),
        sizeAccel(p.m_sizeAccel), forward{p.m_matrix.m31, p.m_matrix.m32, p.m_matrix.m33},
        drift{p.m_matrix.m41, p.m_matrix.m42, p.m_matrix.m43}, offset(p.m_offset),
        duration(p.m_duration), alpha(p) {}
  bool Step() {
    speed += accel;
    sizeSpeed += sizeAccel;
    offset.x += speed * forward.x + drift.x;
    offset.y += speed * forward.y + drift.y;
    offset.z += speed * forward.z + drift.z;
    size += sizeSpeed;
    alpha.Step(frame, duration);
    return ++frame <= duration;
  }
};

uint32_t Packed(float alpha, const EffectPrimitive& p) {
  return (uint32_t(int(alpha)) & 255u) << 24 | uint32_t(p.m_red & 255) << 16 |
         uint32_t(p.m_green & 255) << 8 | uint32_t(p.m_blue & 255);
}

class HitFlashTrace : public qftest::ScriptFixture {};

// Runs a primitive and its model side by side until the primitive ends: `step` advances the model
// (false once it has ended), `check` compares the two after each update. The number of updates.
template <typename Step, typename Check>
int FollowUpdates(EffectPrimitive* p, Step step, Check check) {
  int updates = 0;
  for (bool live = true; live;) {
    const bool expected = step();
    live = p->Update();
    ++updates;
    SCOPED_TRACE(updates);
    EXPECT_EQ(live, expected);
    if (live != expected) break;
    check();
  }
  return updates;
}

// Where a world primitive stands before its own offset: the effect's position and its anchor.
vector3d AnchorOf(const EffectObject& e, const EffectPrimitive& p) {
  return {e.m_pos.x + p.m_anchorOffset.x, e.m_pos.y + p.m_anchorOffset.y,
          e.m_pos.z + p.m_anchorOffset.z};
}

TEST_F(HitFlashTrace, CrossedFlaresOfEffect4) {
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    SeedGameRand(seed);
    EffectObject* e = Start(4);
    ASSERT_NE(e, nullptr);
    e->m_strAnchor[0] = 320;
    e->m_strAnchor[1] = 200;
    const std::vector<EffectPrimitive*> made = MadeOnUpdate(e);
    ASSERT_EQ(made.size(), 2u);
    // The script's numbers: 17 updates with the fade from the ninth, the roll slowing by 2/3.
    EXPECT_FLOAT_EQ(made[1]->m_roll - made[0]->m_roll, 90);
    for (EffectPrimitive* p : made) {
      EXPECT_EQ(p->m_duration, 17);
      EXPECT_EQ(p->m_fadeOutFrame, 9);
      EXPECT_FLOAT_EQ(p->m_rollAccel, 5.0f * 2 / 3 / 17);
      ScreenQuadModel model(*p);
      const float sx = float(e->m_strAnchor[0]), sy = float(e->m_strAnchor[1]);
      float x = 0, y = 0;
      const int updates = FollowUpdates(
          p, [&] { return model.Step(sx, sy, &x, &y); },
          [&] {
            EXPECT_NEAR(p->m_roll, model.roll, 1e-3);
            EXPECT_NEAR(p->m_widthSize, model.width, 1e-4);
            EXPECT_NEAR(p->m_heightSize, model.height, 1e-4);
            EXPECT_NEAR(p->m_pos.x, x, 1e-3);
            EXPECT_NEAR(p->m_pos.y, y, 1e-3);
            EXPECT_NEAR(p->m_alpha, model.alpha.alpha, 1e-3);
            EXPECT_EQ(p->m_argb, Packed(model.alpha.alpha, *p));
          });
      // Its update runs duration + 1 times; the width has shrunk to nothing on the 17th.
      EXPECT_EQ(updates, 18);
      EXPECT_NEAR(model.width, model.widthSpeed, 1e-4);  // one step past 0
    }
    Clear();
  }
}

TEST_F(HitFlashTrace, SparksOfEffect2) {
  SeedGameRand(3);
  EffectObject* e = Start(2);
  ASSERT_NE(e, nullptr);
  const std::vector<EffectPrimitive*> made = MadeOnUpdate(e);
  std::vector<EffectPrimitive*> sparks;
  for (EffectPrimitive* p : made)
    if (p->m_primitiveId == PRIM_SPRITE) sparks.push_back(p);
  ASSERT_EQ(sparks.size(), 8u);
  for (EffectPrimitive* p : sparks) {
    // Fading from its first update and shrinking to nothing over its life.
    EXPECT_EQ(p->m_fadeOutFrame, 0);
    EXPECT_FLOAT_EQ(p->m_sizeSpeed, -p->m_size / float(p->m_duration));
    SparkModel model(*p);
    const vector3d base = AnchorOf(*e, *p);
    const int updates = FollowUpdates(
        p, [&] { return model.Step(); },
        [&] {
          EXPECT_NEAR(p->m_pos.x, base.x + model.offset.x, 1e-3);
          EXPECT_NEAR(p->m_pos.y, base.y + model.offset.y, 1e-3);
          EXPECT_NEAR(p->m_pos.z, base.z + model.offset.z, 1e-3);
          EXPECT_NEAR(p->m_size, model.size, 1e-4);
          EXPECT_NEAR(p->m_alpha, model.alpha.alpha, 1e-3);
        });
    EXPECT_EQ(updates, model.duration + 1);
    EXPECT_NEAR(model.alpha.alpha, 0, 1e-3);
  }
}

// A light column (kind 13) without flags: speeds first, the turn applied twice per update, the
// height held at its maximum, the alpha with its fade frame.
struct ColumnModel {
  float speed, accel, angle, angleSpeed, angleAccel, outer, outerSpeed, outerAccel, inner,
      innerSpeed, innerAccel, height, heightSpeed, heightAccel, maxHeight, offsetY = 0;
  int frame = 0, duration;
  AlphaModel alpha;
  explicit ColumnModel(const EffectPrimitive& p)
      : speed(p.m_speed), accel(p.m_accel), angle(p.m_angle), angleSpeed(p.m_angleSpeed),
        angleAccel(p.m_angleAccel), outer(p.m_outerRadius), outerSpeed(p.m_outerRadiusSpeed),
        outerAccel(p.m_outerRadiusAccel), inner(p.m_innerRadius),
        innerSpeed(p.m_innerRadiusSpeed), innerAccel(p.m_innerRadiusAccel),
        height(p.m_heightSize), heightSpeed(p.m_heightSpeed), heightAccel(p.m_heightAccel),
        maxHeight(p.m_maxHeight), duration(p.m_duration), alpha(p) {}
  bool Step() {
    speed += accel;
    heightSpeed += heightAccel;
    outerSpeed += outerAccel;
    innerSpeed += innerAccel;
    angleSpeed += angleAccel;
    angle += angleSpeed;
    offsetY -= speed;  // with no pitch, row 1 of the matrix is straight down the y axis
    angle += angleSpeed;
    outer += outerSpeed;
    inner += innerSpeed;
    height = std::min(height + heightSpeed, maxHeight);
    alpha.Step(frame, duration);
    return ++frame <= duration;
  }
};

TEST_F(HitFlashTrace, BlueRingColumnsOfEffect6) {
  EffectObject* e = Start(6);
  ASSERT_NE(e, nullptr);
  const std::vector<EffectPrimitive*> made = MadeOnUpdate(e);
  ASSERT_EQ(made.size(), 2u);
  // The first column fades in by 10 a step and out from frame 44, the second from frame 37.
  EXPECT_EQ(made[0]->m_fadeOutFrame, 44);
  EXPECT_EQ(made[1]->m_fadeOutFrame, 37);
  for (EffectPrimitive* p : made) {
    ASSERT_EQ(p->m_pitch, 0);
    ColumnModel model(*p);
    const vector3d base = AnchorOf(*e, *p);
    const int updates = FollowUpdates(
        p, [&] { return model.Step(); },
        [&] {
          EXPECT_NEAR(p->m_angle, model.angle, 1e-3);
          EXPECT_NEAR(p->m_outerRadius, model.outer, 1e-4);
          EXPECT_NEAR(p->m_innerRadius, model.inner, 1e-4);
          EXPECT_NEAR(p->m_heightSize, model.height, 1e-4);
          EXPECT_NEAR(p->m_pos.y, base.y + model.offsetY, 1e-4);
          EXPECT_NEAR(p->m_alpha, model.alpha.alpha, 1e-3);
        });
    EXPECT_EQ(updates, 56);
  }
}

}  // namespace
