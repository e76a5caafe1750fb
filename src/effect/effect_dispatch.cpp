// The effect-id dispatch: the action builders, the table (built once), and the running of a
// step: guards, waves relative to the listener, the .str animation, routine calls, shakes and the
// owner's drawing bits, tints and turns.
#include "effect/effect_dispatch.h"

#include <algorithm>
#include <cmath>

#include "actor/actor_services.h"
#include "actor/render_object.h"
#include "core/game_random.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "session/tables/code_page_text.h"

namespace effect_dispatch {

// Runs the per-frame work of an effect from a table of steps indexed by effect id. The builder
// functions fill Action records, the table is built on first use, and RunStep walks a step's
// actions in order, checks each against the current frame and hands it to RunAction, which plays
// sounds, advances the animation, calls routines or changes the owner. Only a main-range run can
// stop early and return false. Teardown actions do nothing during that walk; RunTeardown runs them
// separately.
int32_t Linear::At(int32_t frame) const {
  const int64_t v = int64_t(mul) * frame + add;
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, max));
}

bool Action::Acts(int32_t frame) const {
  if (frame < from || frame > to) return false;
  if (mod == 0) return true;
  // The remainder is taken from the frame itself, not from its distance to `from`. With mod 10 and
  // below 3 the action runs on frames 0-2, 10-12 and so on; inverted, on 3-9, 13-19.
  const bool inside = frame % mod < below;
  return inside != invert;
}

// Wave stores this pointer in its action and it is read at each play, so the text must live as
// long as the action.
const char* Text(const char* utf8) { return Korean(utf8); }

Action Wave(const char* name) {
  Action a;
  a.op = Op::kWave;
  a.text = Text(name);
  return a;
}

Action Str(float offsetY) {
  Action a;
  a.op = Op::kStr;
  a.offsetY = offsetY;
  return a;
}

Action Shake(int kind) {
  Action a;
  a.op = Op::kShake;
  a.kind = kind;
  return a;
}

Action Bit(uint32_t bit) {
  Action a;
  a.op = Op::kBit;
  a.bit = bit;
  return a;
}

// A fixed colour takes the same per-frame form as a moving one, so RunAction needs a single way to
// read tints.
Action Tint(int r, int g, int b) { return TintLin(Lin(0, r), Lin(0, g), Lin(0, b)); }

Action TintLin(Linear r, Linear g, Linear b) {
  Action a;
  a.op = Op::kTint;
  a.tint[0] = r;
  a.tint[1] = g;
  a.tint[2] = b;
  return a;
}

Action RandomTint() {
  Action a;
  a.op = Op::kRandomTint;
  return a;
}

Action Blink(int r, int g, int b) {
  Action a = Tint(r, g, b);
  a.op = Op::kBlink;
  return a;
}

// The value travels in `kind`, which also carries shake kinds, durations and degrees; `op` tells
// RunAction how to read it.
Action Alpha(int alpha) {
  Action a;
  a.op = Op::kAlpha;
  a.kind = alpha;
  return a;
}

Action SetDuration(int32_t frames) {
  Action a;
  a.op = Op::kSetDuration;
  a.kind = frames;
  return a;
}

Action Turn(int degrees) {
  Action a;
  a.op = Op::kTurn;
  a.kind = degrees;
  return a;
}

Action Custom(bool (*fn)(EffectObject&, bool)) {
  Action a;
  a.op = Op::kCustom;
  a.custom = fn;
  return a;
}

Action Teardown(void (*fn)(EffectObject&)) {
  Action a;
  a.op = Op::kTeardown;
  a.teardown = fn;
  return a;
}

namespace {

// The vector has its full size before BuildSteps fills it, so a position is an effect id. It is
// constant and static, which keeps the references StepOf hands out valid.
const std::vector<Step>& Table() {
  static const std::vector<Step> table = [] {
    std::vector<Step> t(kEffectIdCount);
    BuildSteps(t);
    return t;
  }();
  return table;
}

inline int32_t I(float v) { return static_cast<int32_t>(v); }

#define QF_EFFECT_INVOKE_V(name) (s.name(e), true)
#define QF_EFFECT_INVOKE_B(name) s.name(e)
#define QF_EFFECT_INVOKE_I(name) (s.name(e, I(n[0])), true)
#define QF_EFFECT_INVOKE_II(name) (s.name(e, I(n[0]), I(n[1])), true)
#define QF_EFFECT_INVOKE_III(name) (s.name(e, I(n[0]), I(n[1]), I(n[2])), true)
#define QF_EFFECT_INVOKE_S(name) (s.name(e, t), true)
#define QF_EFFECT_INVOKE_SI(name) (s.name(e, t, I(n[0])), true)
#define QF_EFFECT_INVOKE_SII(name) (s.name(e, t, I(n[0]), I(n[1])), true)
#define QF_EFFECT_INVOKE_SIII(name) (s.name(e, t, I(n[0]), I(n[1]), I(n[2])), true)
#define QF_EFFECT_INVOKE_ISI(name) (s.name(e, I(n[0]), t, I(n[1])), true)
#define QF_EFFECT_INVOKE_SFF(name) (s.name(e, t, n[0], n[1]), true)
#define QF_EFFECT_INVOKE_FI(name) (s.name(e, n[0], I(n[1])), true)

// The counter byte that goes with a drawing bit.
uint8_t* LevelByte(GameObject& o, uint32_t bit) {
  // Bits listed together share one counter, so the last level written wins. Null means the bit has
  // no counter, and RunAction then skips the level.
  switch (bit) {
    case 0x10:
      return &o.m_shrinkStep;
    case 0x400:
      return &o.m_growStep;
    case 0x2:
    case 0x800:
    case 0x80000:
      return &o.m_haloAlpha;
    case 0x4000:
    case 0x20000:
    case 0x40000:
      return &o.m_blinkLevel;
    case 0x8000:
      return &o.m_playerByte;
    default:
      return nullptr;
  }
}

inline int Channel(int32_t v) { return std::clamp(v, 0, 255); }

// One action; false when it ends the effect.
bool RunAction(EffectObject& e, const Action& a, bool mainRange) {
  RenderObject* owner = e.m_owner;
  const int32_t frame = e.m_frame;
  switch (a.op) {
    case Op::kWave:
      PlayStepWave(e, a.text, a.y, a.atListener);
      return true;
    case Op::kStr:
      // The animation is stepped first in every case; its false result ends the effect only in the
      // main range and without `keep`.
      return e.StepStr(0, a.offsetY, 0) || a.keep || !mainRange;
    case Op::kCall: {
      const int count = a.perLevel ? e.m_level : a.times;
      for (int k = 0; k < count; ++k) {
        // A fresh copy for each pass keeps the table's action unchanged and makes every offset
        // count from the base value.
        float n[3] = {a.num[0], a.num[1], a.num[2]};
        if (a.perLevel) n[0] = float(k % 2);
        // With loopArg 1, loopStep 10 and a base of 5, three passes send 5, 15 and 25 as the
        // second number. A loopArg outside 0 to 2 varies nothing.
        if (a.loopArg >= 0 && a.loopArg < 3) n[a.loopArg] += a.loopStep * float(k);
        const bool going = CallRoutine(e, a.routine, a.text, n);
        if (!going && a.ends && mainRange) return false;
        // The routine may have let go of the owner.
        if (!e.m_owner) return true;
      }
      return true;
    }
    case Op::kShake:
      effect_link::Shake(a.kind);
      return true;
    case Op::kSetDuration:
      e.m_duration = a.kind;
      return true;
    case Op::kCustom:
      return a.custom(e, mainRange) || !mainRange;
    case Op::kTeardown:
      return true;
    default:
      break;
  }
  // The operations below write to the owner; without one they are skipped and the effect goes on.
  if (!owner) return true;
  // The colour the first tint replaces, for a teardown that gives it back.
  const bool tints = a.op == Op::kTint || a.op == Op::kRandomTint || a.op == Op::kBlink;
  // A negative value means nothing is saved yet. Saving again on a later tint would store an
  // already tinted colour.
  if (tints && e.m_ownerColourAtStart < 0) e.m_ownerColourAtStart = owner->m_color;
  switch (a.op) {
    case Op::kBit:
      // The bit is added to those already set; phase and level are written only when the action
      // supplies them.
      owner->m_sprEffects |= a.bit;
      if (a.phase.set) owner->m_effectStep = int16_t(a.phase.At(frame));
      if (a.level.set)
        if (uint8_t* b = LevelByte(*owner, a.bit)) *b = uint8_t(a.level.At(frame));
      break;
    case Op::kTint:
      owner->SetColor(-1, Channel(a.tint[0].At(frame)), Channel(a.tint[1].At(frame)),
                      Channel(a.tint[2].At(frame)));
      break;
    case Op::kRandomTint: {
      // Separate declarations fix the order of the three draws; as call arguments their order
      // would be unspecified.
      const int r = GameRand() % 255, g = GameRand() % 255, b = GameRand() % 255;
      owner->SetColor(-1, r, g, b);
      break;
    }
    case Op::kBlink:
      // Even frames show the tint and odd frames white, so the colour alternates every frame.
      if (frame % 2 == 0) {
        owner->m_sprEffects |= 0x1;
        owner->SetColor(-1, Channel(a.tint[0].At(frame)), Channel(a.tint[1].At(frame)),
                        Channel(a.tint[2].At(frame)));
      } else {
        owner->SetColor(-1, 255, 255, 255);
      }
      break;
    case Op::kAlpha:
      owner->SetColor(a.kind, -1, -1, -1);
      break;
    case Op::kTurn:
      owner->m_heading += float(a.kind);
      WrapTurn(owner->m_heading);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void WrapTurn(float& heading) {
  // 370 becomes 10; a heading below 360, negative ones included, stays as it is.
  if (heading >= 360.0f) heading = std::fmod(heading, 360.0f);
}

// Only x and z are made relative to the local player: an effect at x 120 with the player at 100
// plays at 20. `y` is passed as given, and atListener puts all three at zero.
void PlayStepWave(const EffectObject& e, const char* name, float y, bool atListener) {
  float x = 0, z = 0;
  if (!atListener) {
    vector3d listener{0, 0, 0};
    actor_link::LocalPlayerPos(&listener);
    x = e.m_pos.x - listener.x;
    z = e.m_pos.z - listener.z;
  }
  actor_link::PlayWave(name, x, atListener ? 0.0f : y, z, 250, 40, 1.0f);
}

// An id outside the table gets a shared default step, so callers need no null check.
const Step& StepOf(int32_t effectId) {
  static const Step none;
  if (effectId < 0 || effectId >= kEffectIdCount) return none;
  return Table()[size_t(effectId)];
}

const char* EffectName(int32_t effectId) { return StepOf(effectId).name; }

bool CallRoutine(EffectObject& e, EffectRoutine routine, const char* text, const float* n) {
  EffectScripts& s = GetEffectScripts();
  const char* t = text ? text : "";
  switch (routine) {
#define QF_EFFECT_CALL(name, sig) \
  case EffectRoutine::name:       \
    return QF_EFFECT_INVOKE_##sig(name);
    // The list expands to one case per routine, and its signature picks the matching invoke macro
    // above.
    QF_EFFECT_ROUTINES(QF_EFFECT_CALL)
#undef QF_EFFECT_CALL
    default:
      return true;
  }
}

bool RunStep(EffectObject& e, bool mainRange) {
  // The step is looked up once, so an effect id changed by an action counts from the next run,
  // while a changed frame already affects the following actions.
  for (const Action& a : StepOf(e.m_effectId).actions) {
    if (!a.Acts(e.m_frame)) continue;
    if (!RunAction(e, a, mainRange)) return false;
  }
  return true;
}

void RunTeardown(EffectObject& e) {
  // Acts is not consulted: teardown functions run in table order whatever the frame.
  for (const Action& a : StepOf(e.m_effectId).actions)
    if (a.op == Op::kTeardown && a.teardown) a.teardown(e);
}

}  // namespace effect_dispatch

bool EffectObject::RunMainStep() { return effect_dispatch::RunStep(*this, true); }
// With false passed here the result is always true, so this range cannot end the effect through
// its return value.
bool EffectObject::UpdateRange300() { return effect_dispatch::RunStep(*this, false); }
bool EffectObject::UpdateRange491() { return effect_dispatch::RunStep(*this, false); }
