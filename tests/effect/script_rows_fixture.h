// ScriptTickTest: the scripted effects played tick by tick as the world runs them, with a seeded
// generator and the owner away from the listener. ScriptRowsTest also makes primitives of kinds
// without routines as plain counted primitives, so that the part values a script writes can be
// read for every kind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actor/actor_messages.h"
#include "core/game_random.h"
#include "effect/primitives/effect_primitive.h"
#include "effect_fixture.h"

namespace qftest {

class ScriptTickTest : public EffectFixture {
 protected:
  void SetUp() override {
    EffectFixture::SetUp();
    SetEffectScripts(nullptr);
    SeedGameRand(1);
    owner->m_pos = {30, 0, 40};
    owner->m_heading = 200;
    kit.playerPos = {10, 0, 0};
  }

  EffectObject* Start(int32_t id, int32_t level = -1) {
    EffectObject* e = Launch(id);
    if (e && level >= 0) e->SendMsg(nullptr, OM_SET_LEVEL, level, 0, 0);
    return e;
  }
  // One world tick: every object once (the effect before the primitives it made), the finished
  // ones deleted; false once the effect has gone.
  bool Tick(EffectObject*& e) {
    std::vector<WorldObject*> all(kit.objects.begin(), kit.objects.end());
    for (WorldObject* o : all) {
      if (o == owner) continue;
      if (std::find(kit.objects.begin(), kit.objects.end(), o) == kit.objects.end()) continue;
      current = e;
      if (o->OnProcess()) continue;
      kit.objects.remove(o);
      if (o == e) e = nullptr;
      delete o;
    }
    return e != nullptr;
  }
  int Ticks(EffectObject*& e, int n) {
    int done = 0;
    while (done < n && Tick(e)) ++done;
    return done;
  }
  // Everything but the owner deleted.
  void Clear() {
    for (WorldObject* o : std::vector<WorldObject*>(kit.objects.begin(), kit.objects.end())) {
      if (o == owner) continue;
      kit.objects.remove(o);
      delete o;
    }
    current = nullptr;
    kit.sounds.clear();
    soundFrames.clear();
  }
  std::vector<EffectPrimitive*> Primitives(int32_t kind = -1) const {
    std::vector<EffectPrimitive*> out;
    for (WorldObject* o : kit.objects)
      if (auto* p = dynamic_cast<EffectPrimitive*>(o))
        if (kind < 0 || p->m_primitiveId == kind) out.push_back(p);
    return out;
  }
  std::vector<int32_t> Kinds() const {
    std::vector<int32_t> out;
    for (EffectPrimitive* p : Primitives()) out.push_back(p->m_primitiveId);
    return out;
  }
};

class ScriptRowsTest : public ScriptTickTest {
 protected:
  void SetUp() override {
    ScriptTickTest::SetUp();
    GetEffectEnv().makePrimitive = [](EffectObject* effect, int32_t id, const vector3d& offset) {
      EffectPrimitive* p = MakeEffectPrimitive(effect, id, offset);
      if (!p && effect && id >= 0 && id < kPrimitiveIdCount) {
        p = new EffectPrimitive();
        p->Setup(effect, id, offset.x, offset.y, offset.z);
      }
      return SpawnedPrimitive{p, p};
    };
  }

  // The frames on which primitives of the kind were made, once per primitive.
  std::vector<int32_t> MadeOn(EffectObject*& e, int32_t kind, int frames) {
    std::vector<int32_t> out;
    for (int f = 0; f < frames && e; ++f) {
      const size_t before = Primitives(kind).size();
      const int32_t frame = e->m_frame;
      Tick(e);
      for (size_t n = before; n < Primitives(kind).size(); ++n) out.push_back(frame);
    }
    return out;
  }
  // Message 14's first point: the effect's target.
  static void Place(EffectObject* e, const vector3d& target) {
    e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&target), 0, 0);
  }
  static int LiveParts(const EffectPrimitive& p) {
    int n = 0;
    for (const PrimitivePart& part : p.m_parts) n += part.m_active == 1;
    return n;
  }
};

}  // namespace qftest
