// ScriptFixture: the scripts ticked as the world runs them (ScriptTickTest) with counts of the
// primitives made by kind and frame, the primitives of one update as made and an owner of another
// kind; MessageLog keeps the messages an owner is sent; DumpPrimitives writes every field the
// scripts fill.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "core/game_random.h"
#include "effect/primitives/effect_primitive.h"
#include "script_rows_fixture.h"
#include "support/golden_text.h"

namespace qftest {

class ScriptFixture : public ScriptTickTest {
 protected:
  int CountKind(int32_t kind) const { return int(Primitives(kind).size()); }
  // Updates until the effect has gone (at most `limit`).
  int Lifetime(EffectObject*& e, int limit) {
    int n = 0;
    while (e && n < limit) {
      Tick(e);
      ++n;
    }
    return n;
  }
  // The update in which the effect's primitives were made, one entry per primitive kind made.
  std::map<int32_t, int> MadePerFrame(EffectObject*& e, int32_t kind, int frames) {
    std::map<int32_t, int> out;
    for (int f = 0; f < frames && e; ++f) {
      const int before = CountKind(kind);
      const int32_t frame = e->m_frame;
      Tick(e);
      const int made = CountKind(kind) - before;
      if (made > 0) out[frame] = made;
    }
    return out;
  }
  // The owner replaced by one of another kind (same place and heading), which the fixture owns.
  template <typename T>
  T* ReplaceOwner() {
    auto* next = new T();
    next->m_pos = owner->m_pos;
    next->m_heading = owner->m_heading;
    kit.objects.remove(owner);
    delete owner;
    owner = next;
    kit.objects.push_back(next);
    return next;
  }
  // The primitives the effect's next update makes (each as it stood before its first update).
  std::vector<EffectPrimitive*> MadeOnUpdate(EffectObject*& e) {
    std::vector<EffectPrimitive*> made;
    EffectEnv& env = GetEffectEnv();
    env.makePrimitive = [&made](EffectObject* effect, int32_t kind, const vector3d& offset) {
      EffectPrimitive* p = MakeEffectPrimitive(effect, kind, offset);
      if (p) made.push_back(p);
      return SpawnedPrimitive{p, p};
    };
    current = e;
    if (!e->Update()) {
      kit.objects.remove(e);
      delete e;
      e = nullptr;
    }
    env.makePrimitive = nullptr;
    return made;
  }
};

// Every field the scripts fill, one line per primitive.
inline std::string DumpPrimitives(const std::vector<EffectPrimitive*>& prims) {
  std::ostringstream out;
  auto f = [&out](const char* name, double v) {
    char text[64];
    std::snprintf(text, sizeof text, " %s=%.9g", name, v);
    out << text;
  };
  for (const EffectPrimitive* p : prims) {
    out << "kind=" << p->m_primitiveId;
    f("duration", p->m_duration);
    f("flags", p->m_flags);
    f("angle", p->m_angle);
    f("pitch", p->m_pitch);
    f("roll", p->m_roll);
    f("speed", p->m_speed);
    f("accel", p->m_accel);
    f("size", p->m_size);
    f("sizeSpeed", p->m_sizeSpeed);
    f("width", p->m_widthSize);
    f("widthSpeed", p->m_widthSpeed);
    f("height", p->m_heightSize);
    f("heightSpeed", p->m_heightSpeed);
    f("heightAccel", p->m_heightAccel);
    f("outer", p->m_outerRadius);
    f("inner", p->m_innerRadius);
    f("riseSpeed", p->m_riseSpeed);
    f("anchorX", p->m_anchorOffset.x);
    f("anchorY", p->m_anchorOffset.y);
    f("anchorZ", p->m_anchorOffset.z);
    f("wobbleX", p->m_wobble.x);
    f("wobbleZ", p->m_wobble.z);
    f("alpha", p->m_alpha);
    f("alphaSpeed", p->m_alphaSpeed);
    f("rgb", p->m_red * 65536 + p->m_green * 256 + p->m_blue);
    f("fadeOut", p->m_fadeOutFrame);
    f("textures", double(p->m_textures.size()));
    f("elements", p->m_elementCount);
    f("part0", p->m_parts[0].m_active);
    out << "\n";
  }
  return out.str();
}

// The text compared with a committed file of tests/effect/data (QUILLFEN_UPDATE_GOLDEN=1 writes
// it first).
inline void ExpectGolden(const std::string& file, const std::string& text) {
  ExpectMatchesGoldenText(std::filesystem::path(__FILE__).parent_path() / "data" / file, text,
                          file);
}

// An owner that keeps every message it is sent.
template <typename Base>
class MessageLog : public Base {
 public:
  struct Msg {
    int message;
    intptr_t a, b, c;
  };
  std::vector<Msg> messages;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    messages.push_back({message, a, b, c});
    return Base::SendMsg(sender, message, a, b, c);
  }
  int Count(int message) const {
    return int(std::count_if(messages.begin(), messages.end(),
                             [message](const Msg& m) { return m.message == message; }));
  }
};

}  // namespace qftest
