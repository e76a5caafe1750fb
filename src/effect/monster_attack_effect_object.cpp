// MonsterAttackEffectObject: the sprite by monster class, the placement and the one pass through
// the action.
#include "effect/monster_attack_effect_object.h"

#include <algorithm>
#include <string>

#include "actor/actor_messages.h"
#include "engine/formats/act_res.h"
#include "platform/clock.h"
#include "session/tables/code_page_text.h"

namespace {
// Plays an attack sprite through its action once at the place where an actor stands. The OM_PLACE
// message picks the sprite for the monster class, copies the actor's position and starts the
// clock; Update then derives the frame from the elapsed time and returns false at the end. The
// position is read only once, so the sprite does not follow the actor.
constexpr int32_t kHydra = 1068;
constexpr float kHydraFrameDelay = 2.0f;

void LoadSprite(GameObject& o, const char* name) {
  const std::string base = name;
  o.SetSprRes((base + ".spr").c_str());
  o.SetActRes((base + ".act").c_str());
}
}  // namespace

MonsterAttackEffectObject::MonsterAttackEffectObject() { LoadSprite(*this, SpriteName(0)); }

const char* MonsterAttackEffectObject::SpriteName(int32_t c) {
  const char* name = "몬스터\\mandragora_atk";
  if (c == kHydra)
    name = "몬스터\\hydra_atk";
  else if (c == 1704 || c == 1709)
    name = "몬스터\\tha_odium_ef";
  else if (c == 1781)
    name = "몬스터\\drosera_bullet";
  else if (c == 1884 || c == 1886)
    name = "몬스터\\MAVKA_BULLET";
  else if (c >= 1957 && c <= 1961)
    name = "몬스터\\ENTWEIHEN_BULLET";
  else if (c == 1988)
    name = "몬스터\\NEPENTHES_BULLET";
  return Korean(name);
}

int MonsterAttackEffectObject::SendMsg(WorldObject*, int message, intptr_t a, intptr_t b,
                                       intptr_t c) {
  if (message != OM_PLACE) return 0;
  const auto monsterClass = int32_t(c);
  LoadSprite(*this, SpriteName(monsterClass));
  vector3d pos = m_pos;
  GetActorPosById(uint32_t(a), &pos);
  m_pos = pos;
  m_isVisible = 1;
  m_motionStartTime = plat::TimeMs();
  // Read after LoadSprite, so the delay belongs to the sprite just chosen. kHydra uses a fixed
  // delay instead of the one in its action file.
  m_frameDelay = monsterClass == kHydra
                     ? kHydraFrameDelay
                     : (m_actRes ? m_actRes->GetDelay(0) : CActRes::kDefaultDelay);
  if (const auto* delay = reinterpret_cast<const float*>(b)) m_startDelay = *delay;
  return 0;
}

bool MonsterAttackEffectObject::Update() {
  const float t = float(plat::TimeMs() - m_motionStartTime) / float(kStepMs);
  if (t < m_startDelay) {
    m_isVisible = 0;
    return true;
  }
  m_isVisible = 1;
  if (m_animEnded) return false;
  // An empty action (no frames, no delay) still takes one frame of one step.
  const int32_t count = std::max(m_actRes ? m_actRes->GetFrameCount(m_curAction) : 1, 1);
  const float delay = m_frameDelay > 0 ? m_frameDelay : 1.0f;
  const float d = (t - m_startDelay) / delay;
  // With 6 frames of 2 steps each, the action ends 12 steps (288 ms) after the start delay; at
  // step 6, d is 3 and frame 3 shows. The last frame stays set when it ends.
  if (d / float(count) >= 1) {
    m_animEnded = 1;
    m_curFrame = count - 1;
    return false;
  }
  m_curFrame = ScreenCoord(d) % count;
  return true;
}
