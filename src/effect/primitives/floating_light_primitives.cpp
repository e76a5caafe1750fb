// Swarms of small camera-facing lights around the primitive: the ghost lights of the map
// decorations (29: rising, falling and flickering kinds) and the spray at the foot of a waterfall
// (80). Each live part carries four lights, each steered sideways by the sines of two wandering
// angle pairs.
#include <algorithm>
#include <cmath>

#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// The behaviour kinds (part byte m_settled[0]).
enum LightKind : uint8_t {
  kRising = 0,
  kRisingBlue = 1,
  kSpray = 2,
  kGhost = 11,
  kFalling = 14,
  kFlicker = 15,
  kStraightFall = 16,
};
constexpr uint8_t kRedFlicker = 7;  // m_settled[5]: the red flicker colour

// The four lights: the part point each lives in, its two wander pairs, and the signs of its x
// and z steps (kind 14 has signs of its own).
struct LightSlot {
  int corner;
  int xPair, zPair;
  float xSign, zSign;
  float fallXSign, fallZSign;
};
constexpr LightSlot kLights[4] = {
    {2, 0, 1, 1, 1, 1, -1},
    {0, 2, 3, -1, -1, 1, -1},
    {3, 4, 5, 1, -1, 1, -1},
    {1, 6, 7, -1, 1, -1, 1},
};

// The steering value of pair k: the sine of its current angle.
float Steer(const PrimitivePart& p, int pair) { return prim::TableSin(prim::Deg(p.m_param[2 * pair])); }

// A rising light back below the ground (the ghost kind also a little off the centre).
void RestartRising(vector3d& light, bool ghost) {
  light.y = float(prim::Rand(100));
  if (ghost) {
    light.x = float(prim::Rand(15) - 8);
    light.z = float(prim::Rand(15) - 8);
  } else {
    light.x = light.z = 0;
  }
}

void MoveLight(PrimitivePart& p, int index, uint8_t kind) {
  const LightSlot& slot = kLights[index];
  vector3d& light = prim::Corner(p, slot.corner);
  const float s1 = Steer(p, slot.xPair), s2 = Steer(p, slot.zPair);
  const float speed = p.m_height;
  switch (kind) {
    case kFalling:
      if (light.y > -40) {
        light.x += 0.1f * s1 * slot.fallXSign;
        light.z += 0.1f * s2 * slot.fallZSign;
      }
      if (light.y > 0) light = {0, -40, 0};
      light.y += speed;
      break;
    case kStraightFall:
      if (light.y > 0) light = {float(prim::Rand(35) - 17), -40, 0};
      light.y += speed;
      break;
    case kFlicker: {
      light.x += 0.1f * s1 * slot.xSign;
      light.z += 0.1f * s2 * slot.zSign;
      int32_t d = prim::Deg(std::fabs(light.x));
      if (d < 10) d = prim::Deg(std::fabs(light.z));
      if (d > 10) {
        uint8_t& counter = p.m_settled[1 + index];
        int next = counter + 5;
        if (next > 119) {
          next = 0;
          light.x = light.z = 0;
        }
        counter = uint8_t(next);
      }
      break;
    }
    default: {
      // The rising kinds.
      if (light.y < 0) {
        light.x += 0.15f * s1 * slot.xSign;
        light.z += 0.15f * s2 * slot.zSign;
        const float limit = index == 0 && kind == kGhost ? -50.0f : -30.0f;
        if (light.y < limit) RestartRising(light, kind == kGhost);
      }
      light.y -= speed;
      break;
    }
  }
}

void MoveDrop(PrimitivePart& p, int index) {
  const LightSlot& slot = kLights[index];
  vector3d& drop = prim::Corner(p, slot.corner);
  if (drop.y < 0) {
    drop.x += 0.01f * Steer(p, slot.xPair) * slot.xSign;
    drop.z += 0.01f * Steer(p, slot.zPair) * slot.zSign;
    if (drop.y < -8) {
      const bool narrow = p.m_settled[12] != 0;
      drop.x = float(narrow ? prim::Rand(25) - 12 : prim::Rand(45) - 22);
      drop.y = float(prim::Rand(30));
      drop.z = float(prim::Rand(11) - 5);
      // The spray along the other axis.
      if (p.m_settled[11] == 1) std::swap(drop.x, drop.z);
    }
  }
  drop.y -= p.m_height;
}

// The alpha of a light whose square's first corner stands at height h.
int LightAlpha(const PrimitivePart& p, int index, uint8_t kind, float h) {
  float a;
  switch (kind) {
    case kRising:
    case kRisingBlue:
      a = h < -20 ? 250 + 25 * (h + 20) : 250;
      break;
    case kGhost:
      a = h < -40 ? 250 + 25 * (h + 40) : 250;
      break;
    case kFalling:
    case kStraightFall:
      a = h > -10 ? 150 - 15 * (h + 10) : h >= -40 ? 100 : 0;
      break;
    case kFlicker:
      a = 255 - 2 * float(p.m_settled[1 + index]);
      break;
    default:
      a = h < -4 ? 50 + 15 * (h + 4) : h > -0.5f ? -100 * h : 50;
      break;
  }
  return std::clamp(prim::Deg(a), 0, 255);
}

void UpdateLights(EffectPrimitive& prim, bool spray) {
  prim::FaceCamera(prim);
  const float rise = spray ? 1.0f : 3.0f, fall = spray ? 1.0f : 2.0f;
  for (PrimitivePart& p : prim.m_parts) {
    if (p.m_active != 1) continue;
    for (int pair = 0; pair < 8; ++pair)
      prim::SweepAngles(p.m_param[2 * pair], p.m_param[2 * pair + 1], rise, fall);
    for (int i = 0; i < 4; ++i) {
      if (spray)
        MoveDrop(p, i);
      else
        MoveLight(p, i, p.m_settled[0]);
    }
  }
}

}  // namespace

namespace prim {

void FacingSquare(const EffectPrimitive& p, float r, vector3d (&c)[4]) {
  for (int k = 0; k < 4; ++k) {
    const int64_t a = 45 + 90 * k;
    c[k] = {r * TableCos(a), 0, r * TableSin(a)};
  }
  EffectPrimitive::RotateQuadX(c[0], c[1], c[2], c[3], p.m_parts[0].m_angle, p.m_parts[1].m_angle);
}

}  // namespace prim

void RegisterFloatingLightPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_GHOST_LIGHT, &EffectPrimitive::UpdateType29, &EffectPrimitive::RenderType29_80);
  t.Register(PRIM_WATER_SPRAY, &EffectPrimitive::UpdateType80, &EffectPrimitive::RenderType29_80);
}

bool EffectPrimitive::UpdateType29() {
  UpdateLights(*this, false);
  return true;
}

bool EffectPrimitive::UpdateType80() {
  UpdateLights(*this, true);
  return true;
}

void EffectPrimitive::RenderType29_80(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    vector3d square[4];
    prim::FacingSquare(*this, p.m_size, square);
    const uint8_t kind = p.m_settled[0];
    for (int i = 0; i < 4; ++i) {
      const vector3d& light = prim::Corner(p, kLights[i].corner);
      vector3d c[4];
      for (int k = 0; k < 4; ++k) c[k] = prim::Add(square[k], light);
      const float h = c[0].y;
      // Every kind but the flicker hides below the ground; the ghost shows its first light only.
      if (kind != kFlicker && !(h <= 0)) continue;
      if (kind == kGhost && i != 0) continue;
      prim::Rgb colour{70, 120, 100};
      int calls = 1;
      switch (kind) {
        case kFlicker:
          if (p.m_settled[5] == kRedFlicker) colour = {250, 70, 100};
          break;
        case kRising:
          colour = {255, 255, 255};
          calls = 2;
          break;
        case kRisingBlue:
          colour = {80, 80, 255};
          calls = 2;
          break;
        case kFalling:
          colour = {255, 255, 255};
          break;
        case kGhost:
          colour = {155, 155, 155};
          break;
        default:
          break;
      }
      const int alpha = LightAlpha(p, i, kind, h);
      for (int n = 0; n < calls; ++n)
        AddElementQuadFlat(&count, alpha, c[0], c[1], c[2], c[3], view, 0, 0, 0, colour.red,
                           colour.green, colour.blue, 0.0f, 1.0f, 0.0f, 1.0f);
    }
  }
}
