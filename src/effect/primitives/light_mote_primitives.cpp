// Small glowing camera-facing squares moving along simple paths: drifting motes and a spark
// burst (111, 115: three lights a part), the arc light over a casting character that leaves
// trail lights on it (109), lights rising in place (96) and lights hopping outward (94).
#include <algorithm>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"
#include "game/game_mode.h"

namespace {

constexpr int32_t kEffectWhitelight2 = 506;  // the trail light the arc light leaves
constexpr int kArcTrailAges = 180;           // the arc light leaves trails while younger

// The tints of the motes and sparks (m_param[15]); other codes draw nothing.
struct MoteTint {
  float code;
  prim::Rgb colour;
};
constexpr MoteTint kMoteTints[] = {
    {0.0f, {80, 80, 255}}, {1.0f, {255, 200, 200}}, {2.0f, {255, 160, 160}}, {3.0f, {255, 120, 120}}};

// The three lights of a mote part: their points and alpha slots.
constexpr int kMoteCorners[3] = {2, 0, 3};
constexpr int kMoteAlphas[3] = {12, 13, 14};

int AlphaOf(float value) { return std::clamp(prim::Deg(value), 0, 255); }

// The camera-facing square of half-diagonal m_size at a point relative to the primitive; false
// when its first corner is below the ground (h above 0).
bool SquareAt(const EffectPrimitive& prim, const PrimitivePart& p, const vector3d& at,
              vector3d (&c)[4]) {
  prim::FacingSquare(prim, p.m_size, c);
  for (vector3d& corner : c) prim::AddTo(corner, at);
  return c[0].y <= 0;
}

void AddLight(EffectPrimitive& prim, int* count, int alpha, const vector3d (&c)[4], bool additive,
              const prim::Rgb& colour, const matrix& view) {
  prim.AddElementQuadFlat(count, alpha, c[0], c[1], c[2], c[3], view, additive ? 0 : 1, 0, 0,
                          colour.red, colour.green, colour.blue, 0.0f, 1.0f, 0.0f, 1.0f);
}

// Counts the part's age; false while it is still a delay (0 or below).
bool Age(PrimitivePart& p) {
  prim::AgePart(p);
  return p.m_age > 0;
}

}  // namespace

void RegisterLightMotePrimitives(PrimitiveTable& t) {
  t.Register(PRIM_WHITELIGHT, &EffectPrimitive::UpdateType94, &EffectPrimitive::RenderType94);
  t.Register(PRIM_EVADE_LIGHT, &EffectPrimitive::UpdateType96, &EffectPrimitive::RenderType96);
  t.Register(PRIM_CASTING_RING, &EffectPrimitive::UpdateType109, &EffectPrimitive::RenderType109);
  t.Register(PRIM_WHITELIGHT_2, &EffectPrimitive::UpdateType111,
             &EffectPrimitive::RenderType111_115);
  t.Register(PRIM_FIRE_PILLAR, &EffectPrimitive::UpdateType115,
             &EffectPrimitive::RenderType111_115);
}

int EffectPrimitive::TicksToLaunch() {
  const int64_t since = int64_t(m_frame) - m_launchFrame;
  m_launchFrame = m_frame;
  return int(std::clamp<int64_t>(since, 0, std::clamp(g_ticksThisFrame, 0, kMaxLaunchTicks)));
}

bool EffectPrimitive::UpdateType111() {
  prim::FaceCamera(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    for (int pair = 0; pair < 6; ++pair)
      prim::SweepAngles(p.m_param[2 * pair], p.m_param[2 * pair + 1], 3, 2);
    for (int slot : kMoteAlphas) {
      float& a = p.m_param[slot];
      if (p.m_age < 10) a += 20;
      if (p.m_age > 30) a = std::max(a - 3, 0.0f);
    }
    const float v = p.m_height;
    auto steer = [&p](int pair) { return prim::TableSin(prim::Deg(p.m_param[2 * pair])); };
    vector3d& rising = p.m_offset;
    if (rising.y < 0) {
      rising.x += v * steer(0);
      rising.z += v * steer(1);
    }
    rising.y -= v;
    vector3d& sinking = p.m_pos;
    if (sinking.y < 0) {
      sinking.x -= v * steer(2);
      sinking.z -= v * steer(3);
    }
    sinking.y += v;
    vector3d& level = p.m_goal;
    if (level.y < 0) {
      level.x += 1.2f * v * steer(4);
      level.z -= 1.2f * v * steer(5);
    }
  }
  return true;
}

bool EffectPrimitive::UpdateType115() {
  prim::FollowEffect(*this);
  prim::FaceCamera(*this);
  // Each light flies along its elevation (first slot) and azimuth (second slot).
  constexpr int kDirections[3][2] = {{2, 0}, {6, 4}, {10, 8}};
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    const float v = p.m_height;
    for (int i = 0; i < 3; ++i) {
      const int32_t e = prim::Deg(p.m_param[kDirections[i][0]]);
      const int32_t f = prim::Deg(p.m_param[kDirections[i][1]]);
      vector3d& light = prim::Corner(p, kMoteCorners[i]);
      light.y -= v * prim::TableSin(e);
      light.x += v * prim::TableCos(e) * prim::TableSin(f);
      light.z += v * prim::TableCos(e) * prim::TableCos(f);
    }
    if (p.m_age > 25) {
      p.m_height *= 0.9f;
      for (int slot : kMoteAlphas) p.m_param[slot] = std::max(p.m_param[slot] - 6, 0.0f);
    }
  }
  return true;
}

void EffectPrimitive::RenderType111_115(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const MoteTint* tint = nullptr;
    for (const MoteTint& t : kMoteTints)
      if (t.code == p.m_param[15]) tint = &t;
    if (!tint) continue;
    for (int i = 0; i < 3; ++i) {
      vector3d c[4];
      if (!SquareAt(*this, p, prim::Corner(p, kMoteCorners[i]), c)) continue;
      AddLight(*this, &count, AlphaOf(p.m_param[kMoteAlphas[i]]), c, true, tint->colour, view);
    }
  }
}

bool EffectPrimitive::UpdateType109() {
  prim::FaceCamera(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1 || !Age(p)) continue;
    float& alpha = p.m_param[13];
    if (p.m_age <= 10) alpha += 20;
    if (p.m_age > 170) alpha = std::max(alpha - 5, 0.0f);
    // The sweep speeds up with the age.
    float& sweep = p.m_pos2.x;
    sweep = std::min(sweep + float(p.m_age) / 30, 359.0f);
    const int32_t i = prim::Deg(sweep);
    p.m_offset = {float(i) / 6 - 30, -20 * prim::TableSin(i) - 40, 0};
  }
  return true;
}

void EffectPrimitive::RenderType109(const matrix& view) {
  int count = 0;
  const int ticks = TicksToLaunch();
  const int16_t yaw = m_parts[0].m_angle;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    // The light turned into the screen plane.
    const vector3d at{p.m_offset.x * prim::TableCos(yaw), p.m_offset.y,
                      p.m_offset.x * prim::TableSin(yaw)};
    vector3d c[4];
    if (!SquareAt(*this, p, at, c)) continue;
    // One trail light per world tick run since the last drawn frame while the light is young;
    // the actor is looked up each time and none is made once it has gone.
    for (int k = ticks - 1; k >= 0; --k) {
      if (int64_t(p.m_age) - k >= kArcTrailAges) continue;
      GameActor* actor = LinkedActor(p.m_param[10]);
      if (!actor) break;
      if (EffectObject* trail = actor->LaunchEffect(kEffectWhitelight2, {0, 0, 0}, 0)) {
        const float offset[3] = {at.x, at.y, at.z};
        trail->SendMsg(this, OM_PLACE, reinterpret_cast<intptr_t>(offset), 0, 0);
      }
    }
    AddLight(*this, &count, AlphaOf(p.m_param[13]), c, true, {125, 125, 255}, view);
  }
}

bool EffectPrimitive::UpdateType96() {
  prim::FaceCamera(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1 || !Age(p)) continue;
    if (p.m_age < 30)
      prim::AddAlpha(p, 5);
    else
      prim::AddAlpha(p, -2, 0);
    for (int pair = 0; pair < 2; ++pair)
      prim::SweepAngles(p.m_param[2 * pair], p.m_param[2 * pair + 1], 3, 2);
    vector3d& light = p.m_offset;
    if (light.y < 0) {
      light.x += 0.03f * prim::TableSin(prim::Deg(p.m_param[0]));
      light.z += 0.03f * prim::TableSin(prim::Deg(p.m_param[2]));
    }
    light.y -= p.m_height;
  }
  return true;
}

void EffectPrimitive::RenderType96(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    vector3d c[4];
    if (!SquareAt(*this, p, p.m_offset, c)) continue;
    const uint8_t code = p.m_settled[0];
    const prim::Rgb colour = code == 2   ? prim::Rgb{105, 105, 225}
                             : code == 3 ? prim::Rgb{55, 55, 55}
                                         : prim::Rgb{255, 255, 255};
    AddLight(*this, &count, p.m_alpha, c, true, colour, view);
  }
}

bool EffectPrimitive::UpdateType94() {
  prim::FaceCamera(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1 || !Age(p)) continue;
    const float v = p.m_height;
    if (p.m_age <= 90) {
      // One hop that lands at age 90.
      vector3d& light = p.m_offset;
      light.x += v * prim::TableCos(p.m_tilt);
      light.z += v * prim::TableSin(p.m_tilt);
      light.y = p.m_pos.y - 50 * v * prim::TableSin(2 * int64_t(p.m_age));
    }
    if (p.m_age <= 25)
      prim::AddAlpha(p, 2);
    else if (p.m_age > 70)
      prim::AddAlpha(p, -1, 0);
  }
  return true;
}

void EffectPrimitive::RenderType94(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    vector3d c[4];
    SquareAt(*this, p, p.m_offset, c);  // drawn at any height
    AddLight(*this, &count, p.m_alpha, c, false, {255, 255, 255}, view);
  }
}
