// Small scripts of their own: the magic rod's sound, the perimeter attack (ten short flashes of
// leaning bands around the owner), the chat line the local player shouts, the falling particle of
// the thunderstorm, and the endless trail of blue afterimages.
#include <algorithm>

#include "actor/actor_services.h"
#include "actor/character_afterimage.h"
#include "actor/player_character.h"
#include "effect/effect_env.h"
#include "effect/scripts/owner_steps.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"
#include "game/chat_messages.h"

using namespace fx;

namespace {

constexpr int kPerimeterFlashes = 10;
// The highest fall of the thunderstorm particle: its frame limit is one byte.
constexpr float kThunderFallLimit = 255.0f;
// The afterimages' colour, which the effect's position triple carries.
constexpr vector3d kAfterimageColour{155, 155, 255};

}  // namespace

namespace fx {

void RestoreOwnerColour(EffectObject& e) {
  if (!e.m_owner || e.m_ownerColourAtStart < 0) return;
  const uint32_t colour = uint32_t(e.m_ownerColourAtStart);
  e.m_owner->SetColor(-1, int(colour >> 16 & 255), int(colour >> 8 & 255), int(colour & 255));
}

}  // namespace fx

void ScriptedEffects::PlayMagicRod(EffectObject& e) {
  if (e.m_frame != 0) return;
  followOwner(e);
  playWaveAtEffect(e, EffectRes::kWaveMagicRod);
}

void ScriptedEffects::PlayPermeterAttack(EffectObject& e, const char* picture) {
  followOwner(e);
  const int32_t f = e.m_frame;
  if (f == 0) e.m_madeCount = 0;
  if (f == 20) playWaveAtEffect(e, EffectRes::kWavePermeterAttack);
  if (f == 30) playWaveAtEffect(e, EffectRes::kWaveMagnumBreak);
  if (f < 25 || f > 55 || f % 3 != 0) return;
  if (++e.m_madeCount > kPerimeterFlashes) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_PERIMETER, picture, 5.0f);
  if (!p) return;
  partsOff(*p);
  // Each flash wider, lower and leaning further out, turned 18 degrees on.
  const int32_t t = f - 25;
  for (int k = 0; k < 2; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_alpha = 0;
    part.m_spin = 360;
    part.m_height = 20.0f - float(t) * 0.7f;
    part.m_heading = int16_t(6 * t + 9 * k);
    part.m_size = 5.0f + float(t) * 0.2f;
    part.m_tilt = int16_t(2 * ((35 - 4 * k) - t));
    part.m_angle = int16_t(k);  // part 1 is the faint band
  }
}

// Only the local player's own effect makes it speak: another actor's effect (a packet about
// another player or a monster) says nothing in this client's name.
void ScriptedEffects::SendMessage179(EffectObject& e, int32_t a) {
  if (e.m_frame != 0) return;
  const GameActor* player = actor_link::LocalPlayer();
  if (!player || !e.m_owner || e.m_owner != static_cast<const RenderObject*>(player)) return;
  effect_link::SendModeMsg(MM_SEND_FILE_LINE, int8_t(a));
}

void ScriptedEffects::PlayThunderstormParticle(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  RepairEmitterParams(e);
  const float h = std::min(e.m_param[0] > 1.0f ? e.m_param[0] : 50.0f, kThunderFallLimit);
  EffectPrimitive* p =
      spawnPartPrimitive(e, PRIM_THUNDERSTORM_PARTICLE, EffectRes::kThunderstormParticle, 0);
  if (!p) return;
  PrimitivePart& head = p->m_parts[0];
  head.m_active = 1;
  head.m_age = 0;
  head.m_size = 1.0f;
  head.m_alpha = 0;
  head.m_offset = {0, -h, 0};
  head.m_heading = 0;
  head.m_param[1] = 1.0f;  // the fall per update
  head.m_spin = int16_t(effectRand() % 360);
  head.m_texSlot = 0;
  head.m_colorMode = 2;
  head.m_variant = uint8_t(h);  // the updates it falls
  trailParts(*p);
}

void ScriptedEffects::SpawnAfterimages(EffectObject& e) {
  e.m_pos = kAfterimageColour;
  RenderObject* owner = e.m_owner;
  if (owner) {
    if (e.m_ownerColourAtStart < 0) e.m_ownerColourAtStart = owner->m_color;
    owner->SetColor(-1, 155, 155, 255);
  }
  if (e.m_frame == 9998) e.m_frame = 0;
  if (e.m_frame % 20 != 0) return;
  const auto* player = dynamic_cast<const PlayerCharacter*>(owner);
  if (!player) return;
  auto* image = new CharacterAfterimage(*player);
  image->SendMsg(&e, CharacterAfterimage::OM_AFTERIMAGE_TINT, intptr_t(kAfterimageColour.x),
                 intptr_t(kAfterimageColour.y), intptr_t(kAfterimageColour.z));
  if (!actor_link::AddObject(image)) delete image;
}
