// Demonstrations of the ground, light, ribbon, waterfall and beam kinds: a magic circle on the
// ground (26), water spray (80), drifting light motes (111), the energy emitter with the rings it
// launches on the local player (120; each ring draws its own sweep), a waterfall under a rainbow
// (79 and 93) and the beam from the owner to a second actor (38), each filled as its script
// fills it.
#include "demo_scene.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"

namespace viewer {
namespace {

// Camera-facing lights face this camera, which looks straight ahead.
void LevelCamera() {
  GetEffectEnv().viewPitch = [](float* pitch) {
    *pitch = 0;
    return true;
  };
}

void Live(PrimitivePart& part, int16_t alpha, float size) {
  part.m_active = 1;
  part.m_alpha = alpha;
  part.m_size = size;
}

}  // namespace

bool SpawnLightDemo(EffectObject* effect, EffectPrimitive* p, long kind, DemoScene* scene) {
  switch (kind) {
    case PRIM_MAGIC_CIRCLE:
      p->AddTexture(kTargetTexture);
      p->m_size = 100;  // white, added twice
      Live(p->m_parts[0], 150, 10);
      p->m_parts[0].m_tilt = 90;
      scene->groundView = true;
      break;
    case PRIM_WATER_SPRAY:
      LevelCamera();
      p->AddTexture(kStarTexture);
      for (int i = 0; i < 4; ++i) {
        PrimitivePart& part = p->m_parts[i];
        Live(part, 0, 3);
        part.m_settled[0] = 2;
        part.m_settled[12] = uint8_t(i % 2);
        part.m_height = 0.3f;
        for (int k = 0; k < 16; ++k) part.m_param[k] = float((37 * (i + 1) * (k + 3)) % 360);
        part.m_pos = {-6.0f + 4 * float(i), -float(2 * i), 0};
        part.m_pos2 = {5.0f - 3 * float(i), -float(i), 3};
        part.m_offset = {float(i), -5, -2};
        part.m_goal = {-float(i), -7, 1};
      }
      break;
    case PRIM_WHITELIGHT_2:
      LevelCamera();
      p->AddTexture(kStarTexture);
      for (int i = 0; i < 4; ++i) {
        PrimitivePart& part = p->m_parts[i];
        Live(part, 0, 1.5f);
        part.m_height = 0.1f;
        part.m_param[15] = float(i % 4);  // the four tints
        for (int k = 0; k < 12; ++k) part.m_param[k] = float((53 * (i + 2) * (k + 1)) % 360);
        const float x = 6.0f * float(i) - 9;
        part.m_offset = {x, -4, 0};
        part.m_pos = {x, -12, 0};
        part.m_goal = {x, -8, 0};
      }
      break;
    case PRIM_ENERGY_RELEASE: {
      scene->player = std::make_unique<StandingActor>();
      PrimitivePart& part = p->m_parts[0];
      Live(part, 0, 0);
      part.m_settled[0] = 0;  // rings every eighth tick
      part.m_pos = {0, -4, 0};
      scene->drawEveryTick = true;  // it launches only while drawn
      scene->groundView = true;
      break;
    }
    case PRIM_WATERFALL: {
      p->AddTexture(kRingTexture);
      p->AddTexture(kStarTexture);
      p->AddTexture(kTargetTexture);
      for (int i = 0; i < 2; ++i) {
        PrimitivePart& part = p->m_parts[i];
        Live(part, 200, 30);
        part.m_height = 20;  // ticks a cycle
        part.m_settled[1] = uint8_t(i == 0 ? 0 : 1);
        for (int k = 0; k < 6; ++k) part.m_param[k] = float(40 * k);
        part.m_pos.z = float(i);
      }
      // The rainbow over the fall: an upright half circle fading in.
      EffectPrimitive* bow = effect->SpawnPrimitive(PRIM_BAND_93, {0, 0, 0});
      if (!bow) return false;
      bow->m_pos = {0, -30, 20};
      bow->AddTexture(kRingTexture);
      bow->m_duration = 1000;
      PrimitivePart& arc = bow->m_parts[0];
      Live(arc, 60, 70);
      arc.m_spin = 180;
      arc.m_heading = 180;
      arc.m_age = 60;
      scene->viewDistance = 700;
      scene->viewHeight = 80;
      break;
    }
    case PRIM_SOUL_CHANGE_CLOUD: {
      scene->target = std::make_unique<StandingActor>();
      scene->target->m_pos = {12, 0, -4};
      p->AddTexture(kRingTexture);
      PrimitivePart& part = p->m_parts[0];
      Live(part, 120, 0);
      part.m_height = 1.5f;
      part.m_param[0] = float(kDemoTargetId);
      p->m_actorGid = kDemoTargetId;
      break;
    }
    default:
      return false;
  }
  return true;
}

}  // namespace viewer
