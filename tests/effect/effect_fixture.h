// EffectFixture: effects launched on an owner in a test-owned object list, with every routine of
// EffectScripts recorded (and the routines that report their end told when to), waves, shakes,
// notices and traces recorded, and one world tick per frame unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actor/actor_fixture.h"
#include "actor/render_object.h"
#include "core/math/trig_tables.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/effect_scripts.h"
#include "game/game_mode.h"
#include "platform/message_box.h"
#include "session/tables/code_page_text.h"
#include "support/message_box_script.h"

namespace qftest {

// Records what effects do while they are stepped, so that tests can compare it with expected
// frames. An effect's update calls its routines on RecordingScripts, which stores name, frame,
// text and numbers as a RoutineCall; waves, shakes, notices and traces arrive through hooks that
// the fixture installs. Run sets `current` before each update, and frameNow reads the frame from
// it for waves and shakes. SetUp replaces global state and TearDown puts it back, since the hooks
// and the recorder live no longer than the fixture.
struct RoutineCall {
  std::string routine;
  int32_t frame = 0;
  std::string text;
  std::vector<float> nums;
};

// Records every routine; a routine that reports its end says "finished" from the frame given in
// `finishAt`.
class RecordingScripts : public EffectScripts {
 public:
  std::vector<RoutineCall> calls;
  std::map<std::string, int32_t> finishAt;

  // Returns copies in call order, so the result outlives a later clearing of `calls`.
  std::vector<RoutineCall> Of(const std::string& routine) const {
    std::vector<RoutineCall> out;
    for (const RoutineCall& c : calls)
      if (c.routine == routine) out.push_back(c);
    return out;
  }
  std::vector<int32_t> FramesOf(const std::string& routine) const {
    std::vector<int32_t> out;
    for (const RoutineCall& c : calls)
      if (c.routine == routine) out.push_back(c.frame);
    return out;
  }

#define QF_REC_PARAMS_V
#define QF_REC_PARAMS_B
// The parameter lists start with a comma because they follow `EffectObject& e`; the empty ones
// leave that as the sole parameter.
#define QF_REC_PARAMS_I , int32_t a
#define QF_REC_PARAMS_II , int32_t a, int32_t b
#define QF_REC_PARAMS_III , int32_t a, int32_t b, int32_t c
#define QF_REC_PARAMS_S , const char* s
#define QF_REC_PARAMS_SI , const char *s, int32_t a
#define QF_REC_PARAMS_SII , const char *s, int32_t a, int32_t b
#define QF_REC_PARAMS_SIII , const char *s, int32_t a, int32_t b, int32_t c
#define QF_REC_PARAMS_ISI , int32_t a, const char *s, int32_t b
#define QF_REC_PARAMS_SFF , const char *s, float a, float b
#define QF_REC_PARAMS_FI , float a, int32_t b
#define QF_REC_ARGS_V \
  "", {}
#define QF_REC_ARGS_B \
  "", {}
// Each argument macro yields two arguments for Record, the text and the braced numbers. Integers
// become floats, which are exact up to 2^24.
#define QF_REC_ARGS_I \
  "", { float(a) }
#define QF_REC_ARGS_II \
  "", { float(a), float(b) }
#define QF_REC_ARGS_III \
  "", { float(a), float(b), float(c) }
#define QF_REC_ARGS_S \
  s, {}
#define QF_REC_ARGS_SI \
  s, { float(a) }
#define QF_REC_ARGS_SII \
  s, { float(a), float(b) }
#define QF_REC_ARGS_SIII \
  s, { float(a), float(b), float(c) }
// The text goes first here too, so its place between the two numbers is not recorded.
#define QF_REC_ARGS_ISI \
  s, { float(a), float(b) }
#define QF_REC_ARGS_SFF \
  s, { a, b }
#define QF_REC_ARGS_FI \
  "", { a, float(b) }
#define QF_REC_RETURN_V(n)
#define QF_REC_RETURN_B(n) return Finished(#n, e);
// The signature tag is pasted into four macro names that choose the result type, parameters,
// recorded arguments and return statement. SI, for example, records s and { float(a) } and returns
// nothing. A new tag therefore needs its PARAMS, ARGS and RETURN macros here.
#define QF_REC_OVERRIDE(name, sig)                                            \
  QF_EFFECT_RESULT_##sig name(EffectObject& e QF_REC_PARAMS_##sig) override { \
    Record(#name, e, QF_REC_ARGS_##sig);                                      \
    QF_REC_RETURN_##sig(name)                                                 \
  }
#define QF_REC_RETURN_I(n)
#define QF_REC_RETURN_II(n)
#define QF_REC_RETURN_III(n)
#define QF_REC_RETURN_S(n)
#define QF_REC_RETURN_SI(n)
#define QF_REC_RETURN_SII(n)
#define QF_REC_RETURN_SIII(n)
#define QF_REC_RETURN_ISI(n)
#define QF_REC_RETURN_SFF(n)
#define QF_REC_RETURN_FI(n)
  QF_EFFECT_ROUTINES(QF_REC_OVERRIDE)

 private:
  void Record(const char* name, const EffectObject& e, const char* text, std::vector<float> nums) {
    // A null text is stored as an empty string, since a std::string cannot be built from null.
    calls.push_back({name, e.m_frame, text ? text : "", std::move(nums)});
  }
  // Returns true while the effect may go on and false from the given frame: with 5, frames 0 to 4
  // give true and frame 5 false. A routine without an entry gives true throughout.
  bool Finished(const char* name, const EffectObject& e) const {
    auto it = finishAt.find(name);
    return it == finishAt.end() || e.m_frame < it->second;
  }
};

class EffectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrigTables();
    SetEffectScripts(&scripts);
    // Missing animation files are reported in boxes; the tests look at them where it matters.
    plat::SetMessageBoxHandler([this](const plat::MessageBoxCall& call) {
      boxes.push_back(call.text);
      return plat::kIdOk;
    });
    EffectEnv& env = GetEffectEnv();
    // Starts from a default environment, so no hook of an earlier test remains.
    env = EffectEnv();
    env.shake = [this](int32_t kind) { shakes.push_back({frameNow(), kind}); };
    env.notice = [this](const char* t) { notices.push_back(t); };
    env.trace = [this](const char* t) { traces.push_back(t); };
    env.viewMatrix = [](matrix*) { return false; };
    GetActorServices().playWave = [this](const char* name, float x, float y, float z, int, int,
                                         float) {
      kit.sounds.push_back({name, x, y, z});
      soundFrames.push_back(frameNow());
    };
    savedTicks = g_ticksThisFrame;
    // With 0 ticks most effects would wait without advancing their frame.
    g_ticksThisFrame = 1;
    savedEffectOn = g_session.isEffectOn;
    g_session.isEffectOn = 1;
    savedMinimal = g_session.m_minEffect;
    g_session.m_minEffect = {0, 0};
    owner = new RenderObject();
    // The list owns the owner from here on; a test that deletes it must remove it from the list
    // first.
    kit.objects.push_back(owner);
  }
  void TearDown() override {
    for (WorldObject* o : kit.objects) delete o;
    kit.objects.clear();
    SetEffectScripts(nullptr);
    GetEffectEnv() = EffectEnv();
    InstallUnexpectedMessageBoxHandler();
    g_ticksThisFrame = savedTicks;
    g_session.isEffectOn = savedEffectOn;
    g_session.m_minEffect = savedMinimal;
  }

  EffectObject* Launch(int32_t id) {
    EffectObject* e = owner->LaunchEffect(id, {0, 0, 0}, 0);
    current = e;
    return e;
  }
  // Runs up to n updates as the world does (a finished effect is deleted); the updates run.
  int Run(EffectObject*& e, int n) {
    int done = 0;
    while (e && done < n) {
      // Set before the update, so a wave or shake during it is recorded with this effect's frame.
      current = e;
      ++done;
      // The update that ends the effect is counted as well. The effect leaves the list before it
      // is deleted, and the caller's pointer, passed by reference, becomes null.
      if (!e->Update()) {
        kit.objects.remove(e);
        delete e;
        e = nullptr;
      }
    }
    return done;
  }
  // Frames at which waves of a name were played.
  std::vector<int32_t> WaveFrames(const char* utf8) const {
    std::vector<int32_t> out;
    const std::string name = Korean(utf8);
    // Sound i was played on soundFrames[i]; the wave hook adds to both lists together.
    for (size_t i = 0; i < kit.sounds.size(); ++i)
      if (kit.sounds[i].name == name) out.push_back(soundFrames[i]);
    return out;
  }

  struct ShakeRec {
    int32_t frame;
    int32_t kind;
  };
  // Gives -1 for anything recorded before the first launch.
  int32_t frameNow() const { return current ? current->m_frame : -1; }

  ActorFixture kit;
  RecordingScripts scripts;
  RenderObject* owner = nullptr;
  EffectObject* current = nullptr;
  std::vector<ShakeRec> shakes;
  std::vector<std::string> notices, traces, boxes;
  std::vector<int32_t> soundFrames;
  int32_t savedTicks = 0, savedEffectOn = 1;
  std::array<int32_t, 2> savedMinimal{};
};

}  // namespace qftest
