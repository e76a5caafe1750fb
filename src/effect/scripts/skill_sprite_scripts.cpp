// Monster-skill and status sprites: an animated sprite over or beside a character for the
// inner-force strike, a wink and a voice (its action chosen by where the target lies as the
// camera sees it), the demonstration, and the stop and confinement marks.
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The sprite primitive with its duration and part 0 live at height 0 with the given offset.
EffectPrimitive* SpritePart(EffectObject& e, int32_t primitiveId, const vector3d& offset) {
  EffectPrimitive* p = spawn(e, primitiveId);
  if (!p) return nullptr;
  p->m_duration = e.m_duration;
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_height = 0;
  part.m_offset = offset;
  return p;
}

// Filled: the elements take the values, parts 1 to 3 off.
void Finish(EffectPrimitive& p) {
  p.InitElements();
  for (int i = 1; i < 4; ++i) p.m_parts[i].m_active = 0;
}

}  // namespace

void ScriptedEffects::PlaySkillSprite(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  if (kind == 0) playWaveAtEffect(e, EffectRes::kWaveInnerForce);
  EffectPrimitive* p = SpritePart(e, PRIM_INNER_FORCE_SPRITE, e.m_offset);
  if (!p) return;
  if (kind == 0) {
    p->m_alpha = 200;
    setSprite(*p, EffectRes::kInnerForceSprite);
    p->m_frameInterval = 2;
    p->m_size = 2.5f;
  } else if (kind == 1 || kind == 2) {
    setSprite(*p, kind == 1 ? EffectRes::kWinkSprite : EffectRes::kFvoiceSprite);
    p->m_frameInterval = 6;
    p->m_size = 1.0f;
    p->m_loop = 0;
    p->m_flags |= 0x200;
  }
  // From the target toward the effect, as the camera sees it.
  const int32_t f = headingInView(e.m_pos.x - e.m_offset.x, e.m_pos.z - e.m_offset.z);
  p->m_renderFlags |= 0x200;
  p->SetAction(actionByQuarter(f, {2, 1, 0, 3}), 16, 1);
  Finish(*p);
}

void ScriptedEffects::PlayDemonstration(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p =
      SpritePart(e, PRIM_STATUS_SPRITE, {e.m_pos.x, e.m_pos.y - 1.0f, e.m_pos.z});
  if (!p) return;
  p->m_parts[0].m_age = 0;
  p->m_parts[0].m_variant = 0;
  p->m_size = 1.2f;
  p->m_alpha = 200;
  setSprite(*p, EffectRes::kDemonstrationSprite);
  p->m_frameInterval = 4;
  p->SetAction(0, 16, 0);
  Finish(*p);
}

void ScriptedEffects::PlayStatusSprite(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  const float lower = kind == 2 ? 0.0f : 7.0f;
  EffectPrimitive* p =
      SpritePart(e, PRIM_STATUS_SPRITE, {e.m_pos.x, e.m_pos.y - lower, e.m_pos.z});
  if (!p) return;
  p->m_renderFlags |= 0x200;
  p->m_parts[0].m_age = 0;
  p->m_parts[0].m_variant = 1;
  p->m_size = 1.0f;
  if (kind == 2) {
    // The confinement holds its last frame until the effect ends.
    p->m_alpha = 100;
    setSprite(*p, EffectRes::kCconfineSprite);
    p->m_frameInterval = 12;
    p->m_loop = 0;
    p->m_flags = 0x800;
  } else {
    p->m_alpha = 200;
    setSprite(*p, EffectRes::kStopSprite);
    p->m_frameInterval = 4;
    p->SetAction(0, 16, 0);
  }
  Finish(*p);
}
