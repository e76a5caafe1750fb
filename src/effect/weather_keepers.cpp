// WeatherManager's ambient effect keepers: the held weather starts, fireworks and the end of the
// held effect.
#include <cstdint>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/weather_manager.h"

namespace {
// Launches weather as effects on the local player. Petals, leaves and fog pass through StartHeld,
// which keeps a handle to the new effect, while fireworks bypass it. Ending sets a new duration
// rather than deleting.
constexpr int32_t kWindDownFrames = 300;
}  // namespace

int32_t WeatherManager::FogEffectId(uint8_t kind) {
  constexpr int32_t kFog[] = {229, 230, 233, 515, 516, 592, -1, 697, 698};
  return kind < sizeof kFog / sizeof kFog[0] ? kFog[kind] : -1;
}

bool WeatherManager::HeldEffectAllowsStart() const {
  const EffectObject* held = m_heldEffect.Get();
  // With a duration of 1000, frame 700 leaves 300 and allows a start; frame 699 does not.
  return !held || int64_t(held->m_duration) - held->m_frame <= kWindDownFrames;
}

void WeatherManager::StartHeld(int32_t effectId) {
  if (!HeldEffectAllowsStart()) return;
  m_player = actor_link::LocalPlayer();
  if (effectId < 0 || !m_player) return;
  // Null while effects are not shown: the next start tries again.
  m_heldEffect.Set(m_player->LaunchEffect(effectId, {0, 0, 0}, 0));
}

void WeatherManager::StartSakura() { StartHeld(163); }
void WeatherManager::StartMaple() { StartHeld(333); }
void WeatherManager::StartFog(uint8_t kind) { StartHeld(FogEffectId(kind)); }

void WeatherManager::StartFireworks() {
  m_player = actor_link::LocalPlayer();
  if (!m_player) return;
  m_player->LaunchEffect(301, {0, 0, 0}, 0);
  for (int i = 0; i < 160; ++i) m_player->LaunchEffect(297, {0, 0, 0}, 0);
}

void WeatherManager::EndHeldEffect() {
  // Exactly 300 frames then remain, so HeldEffectAllowsStart accepts a new start at once.
  if (EffectObject* held = m_heldEffect.Get()) held->m_duration = held->m_frame + kWindDownFrames;
}

void WeatherManager::EndHeldEffect2() { EndHeldEffect(); }
