// Caster auras, cart revolution and afterimages (effects 166, 170, 218 to 221): rising columns of
// light around the caster, berserk's red tint and streaks, the cart revolution blast, and the
// tinted afterimages trailing a character.
#include <algorithm>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/character_afterimage.h"
#include "actor/player_character.h"
#include "actor/render_object.h"
#include "effect/effect_dispatch.h"
#include "effect/effect_env.h"
#include "effect/scripts/owner_steps.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// PlayBerserk and ClearBerserkTint both rely on this value: the first clears the tint on reaching
// it, and the second must stop just short of it so that the clear is not sent twice.
constexpr int32_t kBerserkEnd = 151;
constexpr int32_t kCartRevolutionEnd = 300;

struct Rgb {
  int r, g, b;
};

// A channel of the afterimage colour: a whole number, held to 0-255.
int Channel(float v) { return std::clamp(ScreenCoord(v), 0, 255); }

// The image is a copy of the owner, so nothing is made when the owner is null or not a
// PlayerCharacter; the cast yields null in both cases. The copy belongs to this function until
// AddObject accepts it, and is deleted here if refused.
void Afterimage(EffectObject& e, const Rgb& colour, bool asMessage) {
  const auto* source = dynamic_cast<const PlayerCharacter*>(e.m_owner);
  if (!source) return;
  auto* copy = new CharacterAfterimage(*source);
  if (asMessage)
    copy->SendMsg(nullptr, CharacterAfterimage::OM_AFTERIMAGE_TINT, colour.r, colour.g, colour.b);
  else
    copy->SetColor(-1, colour.r, colour.g, colour.b);
  if (!actor_link::AddObject(copy)) delete copy;
}

void BerserkStreak(EffectObject& e) {
  EffectPrimitive* p = spawn(e, PRIM_FLYING_QUAD);
  if (!p) return;
  p->m_duration = 40;
  p->m_matrix.MakeYRotation(radians(float(effectRand() % 360)));
  // Has to be read before the matrix is rebuilt below: the random heading serves only to place the
  // streak 2 to 8 units from the centre.
  p->m_anchorOffset = alongRow2(p->m_matrix, float(effectRand() % 7 + 2));
  // Straight up.
  p->m_matrix.MakeXRotation(radians(90));
  p->m_speed = float(effectRand() % 50 + 20) / 60;
  p->m_widthSize = float(effectRand() % 60 + 30) * 0.1f;
  p->m_heightSize = 0.2f;
  p->m_red = 240;
  p->m_green = 0;
  p->m_blue = 0;
  p->m_alpha = 0;
  // At 9 a frame alpha needs 20 frames to reach 180, the same number as the fade-out frame.
  p->m_alphaSpeed = 9;
  p->m_alphaMax = 180;
  p->m_fadeOutFrame = 20;
  setTexture(*p, EffectRes::kAcCenter2);
  p->m_parts[0].m_active = 0;
}

}  // namespace

namespace fx {

void ClearBerserkTint(EffectObject& e) {
  // Frame 0 has not tinted yet; frame 151 has cleared already.
  if (e.m_owner && e.m_frame > 0 && e.m_frame < kBerserkEnd)
    e.m_owner->SendMsg(nullptr, OM_CLEAR_TINT, 0, 0, 0);
}

// The result is always true, so this step never asks for the effect to end; the second argument is
// ignored.
bool FollowOwnerStep(EffectObject& e, bool) {
  followOwner(e);
  return true;
}

}  // namespace fx

void ScriptedEffects::PlayFocus(EffectObject& e, float heightSpeed, int32_t duration) {
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return;
  p->m_duration = duration;
  p->m_outerRadius = p->m_innerRadius = 4.5f;
  p->m_heightSize = 10;
  p->m_heightSpeed = heightSpeed;
  p->m_heightAccel = 0.01f;
  p->m_alpha = 0;
  p->m_alphaMax = 90;
  // A twentieth of the maximum, 4.5 a frame, so full alpha takes 20 frames.
  p->m_alphaSpeed = p->m_alphaMax * 0.05f;
  // Leaves the last ten frames for fading: a duration of 50 starts the fade at 40.
  p->m_fadeOutFrame = duration - 10;
  setTexture(*p, EffectRes::kAlphaDown);
}

bool ScriptedEffects::PlayBerserk(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f == 0) {
    if (e.m_owner) e.m_owner->SendMsg(nullptr, OM_SET_TINT, 250, 120, 120);
    PlayFocus(e, 1.0f, 50);
  }
  if (f == 18) {
    effect_link::Shake(1);
    effect_dispatch::PlayStepWave(e, EffectResName(EffectRes::kWaveConcentration), 0, true);
  }
  followOwner(e);
  // Passes on frames 16, 20 and so on up to 108, giving 24 streaks.
  if (f > 12 && f < 110 && f % 4 == 0) BerserkStreak(e);
  e.StepStr(0, -80, 0);
  // On frame 151 the tint is taken off the owner before false is returned; ending earlier leaves
  // that to ClearBerserkTint.
  if (f < kBerserkEnd) return true;
  if (e.m_owner) e.m_owner->SendMsg(nullptr, OM_CLEAR_TINT, 0, 0, 0);
  return false;
}

bool ScriptedEffects::PlayCartrevolution(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f == 7 || f == 20) {
    playWaveAtEffect(e, EffectRes::kWaveMagnumBreak);
    if (EffectPrimitive* p = spawn(e, PRIM_RING)) {
      p->m_duration = 20;
      p->m_renderFlags |= RF_OVERLAY;
      p->m_pitch = 90;
      p->m_radiusSpeed = 1.75f;
      // Over the 20 frames this takes away half the starting speed, from 1.75 down to 0.875.
      p->m_radiusAccel = 1.75f / 20 * -0.5f;
      p->m_innerRadius = 5;
      p->m_alpha = 0;
      p->m_alphaSpeed = 12;
      p->m_alphaMax = 180;
      p->m_fadeOutFrame = 5;
      p->InitElements();
      setTexture(*p, EffectRes::kRingYellow);
    }
    if (EffectPrimitive* p = spawn(e, PRIM_BIG_EXPLOSION)) {
      p->m_duration = 20;
      p->m_radiusSpeed = 1.35f;
      p->m_radiusAccel = 1.35f / 20 * -0.5f;
      p->m_angleSpeed = 3;
      p->m_alpha = 0;
      // Reaches the maximum of 240 in seven frames.
      p->m_alphaSpeed = 240.0f / 7;
      p->m_alphaMax = 240;
      p->m_fadeOutFrame = 5;
      setTexture(*p, EffectRes::kBigExplosion);
    }
  }
  // Both blasts are over by frame 40; the effect lives on until 300 for the StepStr calls, and the
  // last frame makes none.
  if (f >= kCartRevolutionEnd) return false;
  e.StepStr(0, -80, 0);
  return true;
}

void ScriptedEffects::SpawnTintedAfterimages(EffectObject& e) {
  RenderObject* owner = e.m_owner;
  if (!owner) return;
  // The effect's position triple holds the colour the launcher chose.
  const vector3d& k = e.m_pos;
  // Restarts the counter so that it does not climb without end in a long-lived effect.
  if (e.m_frame == 9998) e.m_frame = 0;
  const bool still = owner->m_state == 0;
  // Tested before the special values of k.x, so for a colour-locked owner -1 and -2 are plain
  // channel values held to 0. Each channel is the mean of tint and effect colour: 255 and 100 give
  // 177.
  if (owner->m_isColorLocked) {
    const uint32_t t = owner->m_tintColor;
    const Rgb mixed = {(int((t >> 16) & 0xFF) + Channel(k.x)) / 2,
                       (int((t >> 8) & 0xFF) + Channel(k.y)) / 2,
                       (int(t & 0xFF) + Channel(k.z)) / 2};
    owner->SetColor(-1, mixed.r, mixed.g, mixed.b);
    if (still && e.m_frame % 5 == 0) Afterimage(e, mixed, false);
    return;
  }
  // A mark, not a colour, so it must be caught before Channel turns it into 0. White comes up for
  // one remainder in 14, pale red for the other 13.
  if (k.x == -1.0f) {
    // A flicker between pale red and white.
    if (effectRand() % 14 > 0)
      owner->SetColor(-1, 250, 200, 200);
    else
      owner->SetColor(-1, 250, 250, 250);
    return;
  }
  if (k.x == -2.0f) {
    owner->SetColor(-1, 250, 250, 200);
    return;
  }
  const Rgb colour = {Channel(k.x), Channel(k.y), Channel(k.z)};
  owner->SetColor(-1, colour.r, colour.g, colour.b);
  // A duration of exactly 30 leaves an image on every call, moving or not. Otherwise the owner's
  // m_state must be 0 and the frame a multiple of 5.
  if (e.m_duration == 30 || (still && e.m_frame % 5 == 0)) Afterimage(e, colour, true);
}
