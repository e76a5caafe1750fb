// Assassin and poison effects (effects 20, 120, 122, 125, 171, 493): rising poison bubbles,
// rising sparks, the red ring of the sonic blow and the see-through owner of cloaking.
#include "actor/render_object.h"
#include "effect/primitives/primitive_math.h"
#include "effect/scripts/owner_steps.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The speed comes out between 0.30 and 0.59 and the size between 0.40 and 0.89. The fixed size of
// 0 is not read, because sizeMod is above 0.
constexpr RisingSprite kPoisonBubble = {40, true, 30, 30, 0.01f,
                                        50, 40,   0,  0,  EffectRes::kParticle3};
constexpr RisingSprite kSmallBubble = {40, true, 50, 30, 0.01f,
                                       20, 20,   0,  0,  EffectRes::kParticle3};
// A sizeMod of 0 selects the fixed size 0.8, so no size is drawn. It starts at alpha 70, with a
// speed of 0.25 to about 0.49.
constexpr RisingSprite kRisingSpark = {10, false, 20,   20, 0.0125f,
                                       0,  0,     0.8f, 70, EffectRes::kParticle3};
constexpr int kCloakedAlpha = 50;

}  // namespace

namespace fx {

bool CloakOwner(EffectObject& e, bool) {
  RenderObject* owner = e.m_owner;
  if (!owner) return true;
  // A negative value means nothing is saved yet. Saving just once keeps a later call from storing
  // the cloaked alpha of 50 as the one to restore.
  if (e.m_ownerAlphaAtStart < 0) e.m_ownerAlphaAtStart = int32_t(owner->m_color >> 24);
  owner->SetColor(kCloakedAlpha, -1, -1, -1);
  return true;
}

// Does nothing unless CloakOwner saved an alpha first. The saved value is kept, so a repeated call
// sets the same alpha again.
void UncloakOwner(EffectObject& e) {
  if (e.m_owner && e.m_ownerAlphaAtStart >= 0)
    e.m_owner->SetColor(e.m_ownerAlphaAtStart, -1, -1, -1);
}

}  // namespace fx

void ScriptedEffects::PlayAssasinEnchantpoison(EffectObject& e) {
  if (e.m_frame == 0) {
    playWaveAtEffect(e, EffectRes::kWaveEnchantPoison);
    playWaveAtEffect(e, EffectRes::kWavePoisonAttack);
  }
  if (e.m_frame % 5 == 0) spawnRisingSprite(e, kPoisonBubble);
}

void ScriptedEffects::PlayAssasinEnchantpoison3(EffectObject& e) {
  const int32_t f = e.m_frame;
  // The gaps between the sounds widen: 5, 6, 7, 8 and then 14 frames.
  if (f == 0 || f == 5 || f == 11 || f == 18 || f == 26 || f == 40)
    playWaveAtEffect(e, EffectRes::kWaveEnchantPoison);
  if (f % 3 == 0) spawnRisingSprite(e, kSmallBubble);
}

void ScriptedEffects::PlayEffect171(EffectObject& e) {
  if (e.m_frame % 5 == 0) spawnRisingSprite(e, kRisingSpark);
}

void ScriptedEffects::PlayAssasinSonicblow(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveSonicBlow);
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return;
  p->m_duration = 12;
  p->m_angle = float(facing180(e));
  p->m_pitch = -90;
  // Reads m_pitch and m_angle, so both must be set before it. The velocity below is then taken
  // from the finished matrix.
  orientPitchYaw(*p);
  const matrix& m = p->m_matrix;
  p->m_velocity = prim::Add(prim::Translation(m), prim::Scale(prim::Row1(m), -2));
  prim::AddTo(p->m_offset, p->m_velocity);
  // Both divisions are in whole numbers: ax is 0, 1 or 2, and ay runs from -11 to -1.
  const int ax = (effectRand() % 10 + 1) / 4;
  const int ay = (effectRand() % 20 + 1) / 2 - 11;
  p->m_anchorOffset = {float(ax), float(ay), 0};
  p->m_speed = 0.4f;
  // About -0.0167 a frame, which takes off half of the 0.4 over the 12 frames.
  p->m_accel = 0.4f / 12 * -0.5f;
  p->m_outerRadius = 7;
  p->m_innerRadius = 4;
  p->m_heightSize = 3.5f;
  p->m_fadeOutFrame = 6;
  setTexture(*p, EffectRes::kMagicRed);
}
