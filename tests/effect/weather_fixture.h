// The weather tests' fixture: a weather manager whose local player is an actor of the effect kit.
#pragma once

#include "actor/non_player_actor.h"
#include "effect/weather_manager.h"
#include "effect_fixture.h"

namespace qftest {

class WeatherFixture : public EffectFixture {
 protected:
  void SetUp() override {
    EffectFixture::SetUp();
    GetActorServices().localPlayer = [this]() -> GameActor* { return player; };
    player = new NonPlayerActor();
    kit.objects.push_back(player);
  }
  void TearDown() override {
    weather.m_heldEffect.Reset();
    EffectFixture::TearDown();
  }
  int Count(int32_t id) const {
    int n = 0;
    for (const EffectObject* e : player->m_effects) n += e->GetEffectId() == id;
    return n;
  }
  WeatherManager weather;
  GameActor* player = nullptr;
};

}  // namespace qftest
