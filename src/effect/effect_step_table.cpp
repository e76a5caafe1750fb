// The step of every effect id 0 to 713: its EF_ name and its actions, and the few steps that are
// written out here (invalid ids, inline primitives, the looping and displaced animations, owner
// motions and messages).
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "actor/render_object.h"
#include "core/game_random.h"
#include "effect/effect_dispatch.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/scripts/owner_steps.h"
#include "effect/scripts/str_cue_scripts.h"
#include "session/tables/code_page_text.h"

namespace effect_dispatch {
namespace {

using R = EffectRoutine;

// One entry of a row: an action or a run of them.
struct Part {
  // A lone action is kept as a list of one, so Row can join both kinds with one loop.
  std::vector<Action> list;
  // Has to stay implicit: the rows write bare Action values into the brace list and the compiler
  // turns each into a Part. Marked explicit, those rows would stop compiling.
  Part(const Action& a) : list{a} {}  // NOLINT: rows list actions and runs side by side
  // Takes the run by value and moves it in, so the vector that Pair returns is not copied at this
  // point. An empty run is accepted and adds nothing to the row.
  Part(std::vector<Action> v) : list(std::move(v)) {}  // NOLINT
};

// Two calls repeated as a pair `n` times (a, b, a, b, ...).
std::vector<Action> Pair(const Action& a, const Action& b, int n) {
  // With n of 4, as in row 439, the result is eight actions in the order a, b, a, b, a, b, a, b.
  // Repeating each call on its own would list all of a before all of b, which is a different order
  // of actions. An n of zero or less gives an empty run.
  std::vector<Action> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(a);
    out.push_back(b);
  }
  return out;
}

// Writes the same actions to every id from first to last, both included, and hands out the names
// in order. The table must already hold at least last + 1 entries, because the index is not
// checked and nothing is appended. A second Row for an id replaces the name and actions of the
// first, so everything an id does has to be listed in one row.
void Row(std::vector<Step>& t, int first, int last, std::initializer_list<const char*> names,
         std::initializer_list<Part> parts) {
  std::vector<Action> actions;
  // Flattens the parts in written order: a Wave, a Pair of 4 and a Shake become one list of ten
  // actions. With empty braces the loop does not run and the id gets an empty list, as in rows 105
  // and 357.
  for (const Part& p : parts) actions.insert(actions.end(), p.list.begin(), p.list.end());
  // One name is used up per id. Ids past the end of the names get an empty string instead of a
  // read beyond the list, and surplus names are ignored. The row for 109 to 110 gives "EF_BUBBLE"
  // to 109 and "EF_GASPUSH" to 110.
  auto name = names.begin();
  for (int id = first; id <= last; ++id) {
    Step& s = t[size_t(id)];
    s.name = name != names.end() ? *name++ : "";
    // Each id gets its own copy of the list, so changing the step of one id later leaves the
    // others of its range alone.
    s.actions = actions;
  }
}

void Row(std::vector<Step>& t, int id, std::initializer_list<const char*> names,
         std::initializer_list<Part> parts) {
  // A single id is a range whose first and last are equal, so the loop in the other form runs once
  // and takes one name.
  Row(t, id, id, names, parts);
}

// Ids 19 and 243 come from servers: the player is told once per id and run, never stopped.
bool InvalidId(EffectObject& e, bool) {
  // Asked before any text is built, so a server that keeps sending the same bad id causes one
  // notice and one trace line and not one for every effect.
  if (effect_link::FirstReport(e.m_effectId)) {
    // The fixed text is 18 characters and the longest int, -2147483648, adds 11, so with the
    // closing zero 30 of the 48 bytes are needed at most. snprintf would cut a longer text instead
    // of writing past the end.
    char text[48];
    std::snprintf(text, sizeof text, "Invalid Effect Id %d", int(e.m_effectId));
    effect_link::Notice(text);
    effect_link::Trace(text);
  }
  // The other steps written out in this file return true; this one returns false whether or not
  // the notice was shown, because there is nothing to run for these ids.
  return false;
}

// The primitives these steps set up in place.
EffectPrimitive* SpawnOne(EffectObject& e, int32_t primitiveId) {
  // The result goes into the shared pointer even when it is null, so after a failed spawn
  // g_lastPrimitive does not keep pointing at an earlier primitive. Callers test the returned
  // pointer before filling anything in. The zero offset puts the primitive at the effect's own
  // position; the steps shift it afterwards through m_anchorOffset.
  g_lastPrimitive = e.SpawnPrimitive(primitiveId, {0, 0, 0});
  return g_lastPrimitive;
}
// Expects the base name without an extension, since the same name is used for the .spr and the
// .act file. Passing a full file name would ask for something like "x.spr.spr".
void SetSprite(EffectPrimitive& p, const char* utf8Name) {
  const std::string name = Korean(utf8Name);
  // The joined string is a temporary that lives until the end of this statement, so the pointer is
  // valid during the call and not after it. The same holds for the next line.
  p.SetSprRes((name + ".spr").c_str());
  p.SetActRes((name + ".act").c_str());
}
// The sprite plays its action once.
bool PoisonHitSprite(EffectObject& e, bool) {
  // A failed spawn skips the picture and still returns true, so the effect goes on without it; the
  // next three steps do the same. There is no frame test in here, so each call makes another
  // sprite. Row 53 therefore limits the step with At(0).
  if (EffectPrimitive* p = SpawnOne(e, PRIM_SPRITE)) {
    SetSprite(*p, "이팩트\\PoisonHit");
    // Copies the effect's duration at the moment of spawning, so the sprite starts with the same
    // number of frames as its effect. If the effect's duration changes afterwards, this copy does
    // not follow it.
    p->m_duration = e.m_duration;
    p->m_size = 1.5f;
    p->m_frameInterval = 2;
    // Added with |= so that the flags the primitive was created with stay set; a plain assignment
    // would drop them.
    p->m_flags |= 0x200;
    p->m_loop = 0;
    // Called once the names, size, flags and loop setting are filled in, and last in
    // DarkBreathSprite as well. A field set below this line would not yet have its value while
    // InitElements runs, so new settings belong above it.
    p->InitElements();
  }
  return true;
}
bool BigExplosion(EffectObject& e, bool) {
  if (EffectPrimitive* p = SpawnOne(e, PRIM_BIG_EXPLOSION)) {
    // The blast has a fixed 250 frames of its own and does not take the effect's m_duration, so a
    // change to the id's entry in the duration table does not change this number.
    p->m_duration = 250;
    p->m_radius = 13.5f;
    // Negative y is up, so this lifts the blast by 10 units. It replaces the offset outright,
    // whereas CursePicture and DarkBreathSprite subtract from the value already there.
    p->m_anchorOffset.y = -10;
    p->m_angle = 2;
    p->m_alpha = 100;
    // The name holds Hangul, so it goes through Korean just as SetSprite's names do. The plain
    // ASCII name in CursePicture is passed as it is.
    p->AddTexture(Korean("effect\\대폭발.tga"));
  }
  return true;
}
// A turning mark 30 units above the effect.
bool CursePicture(EffectObject& e, bool) {
  if (EffectPrimitive* p = SpawnOne(e, PRIM_FLAT_QUAD)) {
    // A fixed number unrelated to the effect's m_duration. When the effect is deleted first, its
    // destructor detaches the primitives still on its list, and this one is on it because
    // SpawnPrimitive put it there.
    p->m_duration = 9999;
    p->m_angle = 0;
    p->m_angleSpeed = 4.5f;
    p->m_anchorOffset.y -= 30;
    p->m_widthSize = 4;
    p->m_heightSize = 4;
    p->AddTexture("effect\\curse.bmp");
  }
  return true;
}
// A red sprite drawn over everything, fading from frame 60.
bool DarkBreathSprite(EffectObject& e, bool) {
  if (EffectPrimitive* p = SpawnOne(e, PRIM_SPRITE)) {
    SetSprite(*p, "이팩트\\DarkBreath");
    p->m_duration = 65;
    // Adds the overlay bit and leaves the other render flags as the primitive was created with.
    p->m_renderFlags |= RF_OVERLAY;
    p->m_anchorOffset.y -= 20;
    p->m_size = 0.8f;
    p->m_frameInterval = 1;
    // Red is not touched, so what remains of the sprite's colour is its red part.
    p->m_green = p->m_blue = 0;
    // The fade starts at frame 60 of 65 and so has five frames to run. The two numbers belong
    // together: with m_duration shortened to 60 or less, no frames would be left for the fade.
    p->m_fadeOutFrame = 60;
    p->InitElements();
  }
  return true;
}

bool FlyingKickMotion(EffectObject& e, bool) {
  // The cast gives null for a missing owner as well as for an owner that is not a GameActor, so
  // one test covers both. The step then does nothing and lets the effect go on.
  auto* actor = dynamic_cast<GameActor*>(e.m_owner);
  if (!actor) return true;
  // An exact frame test, so the motion is started once and not restarted on every step.
  if (e.m_frame == 5) actor->SetMotion(96, 5, 5, 96, 5, true, 25, false);
  // Changes the state to 2 only if the owner is in state 27 when frame 35 comes. If something else
  // has moved the owner to another state by then, that newer state is kept.
  if (e.m_frame == 35 && actor->m_state == 27) actor->m_state = 2;
  return true;
}

bool EvadeMotion(EffectObject& e, bool) {
  // The same call as in FlyingKickMotion with 2 in place of the three 5s. There is no frame test
  // here, so the row has to supply one: row 463 uses At(15). Called on every step, it would set
  // the motion again each time.
  if (auto* actor = dynamic_cast<GameActor*>(e.m_owner))
    actor->SetMotion(96, 2, 2, 96, 2, true, 25, false);
  return true;
}

// Turns faster as the frames go, while the owner stands.
bool SpinWhileStanding(EffectObject& e, bool) {
  RenderObject* owner = e.m_owner;
  // Tested on each call, so the turning stops as soon as the state leaves 0 and goes on if it
  // returns to 0. It then continues at the speed for the current frame, since the speed depends on
  // m_frame and not on how long the owner has been turning.
  if (!owner || owner->m_state != 0) return true;
  const int32_t f = e.m_frame;
  // The limits are inclusive: frame 15 still adds 12, frame 16 adds 18, frame 31 adds 24, and
  // frame 41 and later add 48.
  const float step = f <= 15 ? 12.0f : f <= 30 ? 18.0f : f <= 40 ? 24.0f : 48.0f;
  owner->m_heading += step;
  // The heading lives on the owner and grows with each call, so it is wrapped right after the
  // addition. Left alone, it would keep climbing by up to 48 a step for as long as the owner
  // stands.
  WrapTurn(owner->m_heading);
  return true;
}

// The blink level of the blinking owners, from the frame: it climbs to 50 (full strength)
// across the effect's blinking frames.
bool BlinkLevelByFrame(EffectObject& e, bool) {
  if (!e.m_owner) return true;
  const int32_t f = e.m_frame;
  int32_t level = 0;
  switch (e.m_effectId) {
    case 542:
      // Has no cap of its own and relies on row 542, which stops at frame 150: 149 / 3 is 49 and
      // 150 / 3 is 50. If that row's range is lengthened, the level goes past full strength.
      level = f / 3;
      break;
    case 544:
      // Frames 0 to 3 give 0 and frame 200 gives 50. The min holds the level at 50 for any later
      // frame.
      level = std::min(f, 200) / 4;
      break;
    default:
      // Rows 625 and 626 come here. The level is a sawtooth: frames 200 to 203 give 50, then frame
      // 204 gives 51 % 51, which is 0, so it drops from full strength to nothing and climbs again,
      // once every 204 frames.
      level = (f / 4) % 51;
      break;
  }
  // For the frames their rows let through, the three formulas stay between 0 and 50, so the cast
  // to a byte cuts nothing off.
  e.m_owner->m_blinkLevel = uint8_t(level);
  return true;
}

bool StopEffect604(EffectObject& e, bool) {
  // This effect has no pointer to the other one, so it asks the owner to stop it by id; 604 is the
  // id of the row just above the one that uses this step. The number is written here and in the
  // table, so renumbering that row means changing both.
  if (e.m_owner) e.m_owner->SendMsg(&e, OM_STOP_EFFECT, 604, 0, 0);
  return true;
}

bool ShowMarker(EffectObject& e, uint32_t colour) {
  // The colour travels as a pointer-sized integer. 0xFFFF0000 is too large for a signed 32-bit
  // integer, so where intptr_t has 32 bits it arrives as a negative number with the same bits.
  // Whoever reads it has to convert it back to unsigned before comparing or shifting.
  if (e.m_owner) e.m_owner->SendMsg(&e, OM_SHOW_DAMAGE, 1, intptr_t(colour), 114);
  return true;
}
// A custom step takes the effect and a bool, so there is no room for a colour, and each colour
// gets a small function of its own. Read as alpha, red, green and blue, FF FF 00 00 is opaque red.
bool RedMarker(EffectObject& e, bool) { return ShowMarker(e, 0xFFFF0000u); }
bool MagentaMarker(EffectObject& e, bool) { return ShowMarker(e, 0xFFFF00FFu); }

}  // namespace

// The table has to be sized before this call, with an entry for every id from 0 to 713. The rows
// write by id, so their order in the text has no effect on the result. The frame numbers in a row
// count the effect's own frames, so they have to fit the id's entry in the duration table: an
// action placed after the effect has ended does not run.
void BuildSteps(std::vector<Step>& t) {
  Row(t, 0, {"EF_EFFECT_0"}, {Call(R::PlayEffect0)});
  Row(t, 1, {"EF_HIT2"}, {Call(R::PlayHit2, 0)});
  Row(t, 2, {"EF_HIT3"}, {Call(R::PlayHit3)});
  Row(t, 3, {"EF_HIT4"}, {Call(R::PlayHit4)});
  Row(t, 4, {"EF_HIT5"}, {Call(R::PlayHit5)});
  Row(t, 5, {"EF_HIT6"}, {Call(R::PlayHit6)});
  Row(t, 6, {"EF_RING_BLUE_2"}, {Call(R::PlayRingBlue)});
  Row(t, 7, {"EF_HEAL"}, {Call(R::PlayHeal)});
  Row(t, 8, {"EF_RING_YELLOW"}, {Call(R::PlayRingYellow)});
  Row(t, 9, {"EF_EFFECT_9"}, {Call(R::PlayEffect9)});
  // Ends marks a call whose routine returns a bool, which lets the routine report its own end
  // before the duration is reached. In this table it stands on exactly the routines with signature
  // B. A routine changed to or from B needs its row changed too.
  Row(t, 10, {"EF_MAEMOR"}, {Call(R::PlayMaemor).Ends()});
  Row(t, 11, {"EF_ENDURE"}, {Call(R::PlayEndure)});
  // Two rings start together with the sound, differing only in the first number, 45 and 25. At(0)
  // matters here, as the rings are meant to be made once and not on every step. Row 58 is the same
  // pair with the white texture and a last number of 0.
  Row(t, 12, {"EF_BEGINSPELL"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayCastRing, 45, "effect\\ring_yellow.tga", 1).At(0),
       Call(R::PlayCastRing, 25, "effect\\ring_yellow.tga", 1).At(0)});
  Row(t, 13, {"EF_SAFETYWALL"}, {Call(R::PlaySafetywall).Ends()});
  Row(t, 14, {"EF_HEAL_2"}, {Call(R::PlayHeal2)});
  Row(t, 15, {"EF_SOULSTRIKE"}, {Call(R::PlaySoulstrike, 0)});
  Row(t, 16, {"EF_BASH"}, {Call(R::PlayBash)});
  Row(t, 17, {"EF_MAGNUMBREAK"}, {Call(R::PlayMagnumbreak)});
  Row(t, 18, {"EF_STEAL"}, {Call(R::PlaySteal)});
  // One of the two ids without a step of their own that still report themselves; 243 is the other.
  // The rows with empty braces stay silent.
  Row(t, 19, {"EF_NO_STEP_19"}, {Custom(InvalidId)});
  Row(t, 20, {"EF_ASSASIN_ENCHANTPOISON"}, {Call(R::PlayAssasinEnchantpoison)});
  Row(t, 21, {"EF_DETOXICATION"}, {Call(R::PlayDetoxication)});
  Row(t, 22, {"EF_SIGHT"}, {Call(R::PlaySight)});
  // The row names no file because Init has already loaded the animation by effect id; the step
  // just moves it on. That is why many ids can share this one action and still look different.
  Row(t, 23, {"EF_STONECURSE"}, {Str()});
  Row(t, 24, {"EF_FIREBALL"}, {Call(R::PlayFireBall)});
  Row(t, 25, {"EF_FIREWALL"}, {Str()});
  Row(t, 26, {"EF_ICEARROW"}, {Call(R::PlayIcearrow)});
  Row(t, 27, {"EF_EFFECT_27"}, {Call(R::PlayEffect27)});
  Row(t, 28, {"EF_FROSTDIVER2"}, {Call(R::PlayFrostdiver2)});
  Row(t, 29, {"EF_LIGHTNING"}, {Str()});
  // The sound is limited to frame 0, while Str carries no limit because the animation has to
  // advance on each step.
  Row(t, 30, {"EF_THUNDERSTORM"}, {Wave("effect\\magician_thunderstorm.wav").At(0), Str()});
  Row(t, 31, {"EF_FIREARROW"}, {Call(R::PlayFireArrows)});
  Row(t, 32, {"EF_NAPALMBEAT"}, {Call(R::PlayNapalmbeat)});
  Row(t, 33, {"EF_EFFECT_33"}, {Call(R::PlayEffect33)});
  Row(t, 34, {"EF_TELEPORTATION"}, {Call(R::PlayTeleportation)});
  Row(t, 35, {"EF_READYPORTAL"}, {Call(R::PlayReadyportal)});
  Row(t, 36, {"EF_EFFECT_36"}, {Call(R::PlayEffect36)});
  Row(t, 37, {"EF_INCAGILITY"}, {Call(R::PlayIncagility)});
  Row(t, 38, {"EF_DECAGILITY"}, {Call(R::PlayDecagility)});
  Row(t, 39, {"EF_AQUA"}, {Call(R::PlayAqua)});
  Row(t, 40, {"EF_CROSS"}, {Call(R::PlayCross).Ends()});
  // The row gives the step no file, frame or number. It receives the effect itself, and that is
  // where it can tell one id from another, so the many rows with this action are not
  // interchangeable.
  Row(t, 41, {"EF_ANGELUS"}, {Custom(RunStrCueStep)});
  Row(t, 42, {"EF_BLESSING"}, {Call(R::PlayBlessing)});
  Row(t, 43, {"EF_INCAGIDEX"}, {Call(R::PlayIncagidex)});
  Row(t, 44, {"EF_CHIMNEY_SMOKE"}, {Call(R::PlayChimneySmoke)});
  Row(t, 45, {"EF_EFFECT_45"}, {Call(R::PlayEffect45)});
  Row(t, 46, {"EF_SAND1"}, {Call(R::PlaySand1)});
  Row(t, 47, {"EF_TORCH_01"}, {Call(R::PlayTorch01)});
  Row(t, 48, {"EF_POND_WATER"}, {Call(R::PlayPondWater)});
  Row(t, 49, {"EF_FIREHIT"}, {Custom(RunStrCueStep)});
  Row(t, 50, {"EF_FIRERING"}, {Call(R::PlayFirering)});
  Row(t, 51, {"EF_EFFECT_51"}, {Call(R::PlayEffect51)});
  Row(t, 52, {"EF_WINDHIT"}, {Str()});
  Row(t, 53, {"EF_POISONHIT"}, {Custom(PoisonHitSprite).At(0)});
  // Same sound as row 12, with one PlayColourRing call in place of two cast rings. Its texture and
  // number vary over rows 54 to 57 and 59, and the pairing is not fixed by texture: the yellow
  // ring gets 1 in row 55 and 0 in row 57.
  Row(t, 54, {"EF_BEGINSPELL_BLUE"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayColourRing, "effect\\ring_blue.tga", 2).At(0)});
  Row(t, 55, {"EF_BEGINSPELL_YELLOW"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayColourRing, "effect\\ring_yellow.tga", 1).At(0)});
  Row(t, 56, {"EF_BEGINSPELL_GREEN"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayColourRing, "effect\\Magic_Green.tga", 33).At(0)});
  Row(t, 57, {"EF_BEGINSPELL_YELLOW_2"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayColourRing, "effect\\ring_yellow.tga", 0).At(0)});
  Row(t, 58, {"EF_BEGINSPELL_WHITE"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayCastRing, 45, "effect\\ring_white.tga", 0).At(0),
       Call(R::PlayCastRing, 25, "effect\\ring_white.tga", 0).At(0)});
  Row(t, 59, {"EF_BEGINSPELL_VIOLET"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayColourRing, "effect\\Magic_Violet.tga", 33).At(0)});
  Row(t, 60, {"EF_LOCKON128"}, {Call(R::PlayLockon128)});
  Row(t, 61, {"EF_EFFECT_61"}, {Call(R::PlayEffect61)});
  Row(t, 62, {"EF_WIZARD_SIGHTRASHER"}, {Call(R::PlayWizardSightrasher)});
  Row(t, 63, {"EF_BIG_EXPLOSION"}, {Custom(BigExplosion).At(0)});
  Row(t, 64, {"EF_ARROWSHOT"}, {Str()});
  Row(t, 65, {"EF_INVENOM"}, {Custom(RunStrCueStep)});
  Row(t, 66, {"EF_CURE"}, {Custom(RunStrCueStep)});
  Row(t, 67, {"EF_PROVOKE"}, {Call(R::PlayProvoke).Ends()});
  Row(t, 68, {"EF_MVP"}, {Custom(RunStrCueStep)});
  Row(t, 69, {"EF_SKIDTRAP"}, {Custom(RunStrCueStep)});
  Row(t, 70, {"EF_BRANDISH"}, {Str()});
  Row(t, 71, {"EF_EFFECT_71"}, {Call(R::PlayEffect71)});
  Row(t, 72, {"EF_EFFECT_72"}, {Call(R::PlayEffect72)});
  Row(t, 73, {"EF_EFFECT_73"}, {Call(R::PlayEffect73)});
  Row(t, 74, {"EF_WIZARD_ICEWALL"}, {Call(R::PlayWizardIcewall)});
  Row(t, 75, {"EF_GLORIA"}, {Custom(RunStrCueStep)});
  Row(t, 76, {"EF_MAGNIFICAT"}, {Custom(RunStrCueStep)});
  Row(t, 77, {"EF_RESURRECTION"}, {Custom(RunStrCueStep)});
  Row(t, 78, {"EF_RECOVERY"}, {Custom(RunStrCueStep)});
  Row(t, 79, {"EF_WIZARD_EARTHSPIKE"}, {Call(R::PlayEarthSpike, 0)});
  Row(t, 80, {"EF_FIREBALL_2"}, {Call(R::PlayFireball2)});
  Row(t, 81, {"EF_EFFECT_81"}, {Call(R::PlayEffect81)});
  Row(t, 82, {"EF_BASH_2"}, {Call(R::PlayBash2)});
  Row(t, 83, {"EF_SANCTUARY"}, {Custom(RunStrCueStep)});
  Row(t, 84, {"EF_IMPOSITIO"}, {Custom(RunStrCueStep)});
  Row(t, 85, {"EF_LEXAETERNA"}, {Custom(RunStrCueStep)});
  Row(t, 86, {"EF_ASPERSIO"}, {Call(R::PlayAspersio).Ends()});
  Row(t, 87, {"EF_LEXDIVINA"}, {Call(R::PlayLexdivina).Ends()});
  Row(t, 88, {"EF_SUFFRAGIUM"}, {Custom(RunStrCueStep)});
  Row(t, 89, {"EF_STORMGUST"}, {Call(R::PlayStormgust).Ends()});
  Row(t, 90, {"EF_LORD"}, {Call(R::PlayLord).Ends()});
  Row(t, 91, {"EF_BENEDICTIO"}, {Custom(RunStrCueStep)});
  Row(t, 92, {"EF_METEOR"}, {Custom(RunStrCueStep)});
  Row(t, 93, {"EF_HUNTER_SHOCKWAVETRAP"}, {Call(R::PlayShockwaveTrap, 0)});
  Row(t, 94, {"EF_THUNDER_PANG"}, {Call(R::PlayThunderPlasma, 0)});
  Row(t, 95, {"EF_QUAGMIRE"}, {Custom(RunStrCueStep)});
  Row(t, 96, {"EF_FIREPILLAR"}, {Custom(RunStrCueStep)});
  Row(t, 97, {"EF_FIREPILLARBOMB"}, {Custom(RunStrCueStep)});
  Row(t, 98, {"EF_BLACK_ADRENALINERUSH"}, {Call(R::PlayBlackAdrenalinerush)});
  Row(t, 99, {"EF_HUNTER_FLASHER"}, {Call(R::PlayHunterFlasher)});
  Row(t, 100, {"EF_HUNTER_REMOVETRAP"}, {Call(R::PlayHunterRemovetrap)});
  Row(t, 101, {"EF_REPAIRWEAPON"}, {Call(R::PlayRepairweapon).Ends()});
  Row(t, 102, {"EF_CRASHEARTH"}, {Custom(RunStrCueStep)});
  Row(t, 103, {"EF_WEAPONPERFECTION"}, {Custom(RunStrCueStep)});
  Row(t, 104, {"EF_MAXIMIZEPOWER"}, {Call(R::PlayMaximizepower).Ends()});
  // An id with no actions still needs its row, since the row gives the entry its name. The effect
  // then runs without a step that does anything.
  Row(t, 105, {"EF_EMPTY_105"}, {});
  Row(t, 106, {"EF_BLASTMINE"}, {Custom(RunStrCueStep)});
  Row(t, 107, {"EF_CLAYMORE"}, {Custom(RunStrCueStep)});
  Row(t, 108, {"EF_FREEZING"}, {Custom(RunStrCueStep)});
  Row(t, 109, 110, {"EF_BUBBLE", "EF_GASPUSH"}, {Str()});
  Row(t, 111, {"EF_SPRING"}, {Custom(RunStrCueStep)});
  Row(t, 112, {"EF_KYRIE"}, {Call(R::PlayKyrie).Ends()});
  Row(t, 113, {"EF_MAGNUS"}, {Custom(RunStrCueStep)});
  Row(t, 114, {"EF_MAGIC_VIOLET_2"}, {Call(R::PlayMagicViolet2)});
  Row(t, 115, {"EF_HUNTER_BLITZBEAT"}, {Call(R::PlayHunterBlitzbeat)});
  Row(t, 116, {"EF_WIZARD_WATERBALL_CHULUNG"}, {Call(R::PlayWizardWaterballChulung)});
  Row(t, 117, {"EF_WIZARD_WATERBALL_CHULUNG_2"}, {Call(R::PlayWizardWaterballChulung2)});
  Row(t, 118, {"EF_WIZARD_FIRE_IVY"}, {Call(R::PlayWizardFireIvy)});
  Row(t, 119, {"EF_HUNTER_DETECTING"}, {Call(R::PlayHunterDetecting)});
  // The cloaking step changes the owner, which outlives the effect, so it is paired with a
  // teardown that undoes the change. Remove one and the other has to go as well, or the owner
  // would stay changed after the effect is gone.
  Row(t, 120, {"EF_ASSASIN_CLOAKING"},
      {Wave("effect\\assasin_cloaking.wav").At(0), Custom(fx::CloakOwner),
       Teardown(fx::UncloakOwner)});
  Row(t, 121, {"EF_STONECURSE_2"}, {Call(R::PlayStonecurse2)});
  Row(t, 122, {"EF_ASSASIN_SONICBLOW"}, {Call(R::PlayAssasinSonicblow)});
  Row(t, 123, {"EF_FROSTDIVER"}, {Call(R::PlayFrostdiver)});
  Row(t, 124, {"EF_VENOMDUST"}, {Custom(RunStrCueStep)});
  // Runs the same routine as row 20, so a change to PlayAssasinEnchantpoison shows in both ids.
  Row(t, 125, {"EF_ASSASIN_ENCHANTPOISON_2"}, {Call(R::PlayAssasinEnchantpoison)});
  Row(t, 126, {"EF_POISONREACT_1ST"}, {Str()});
  Row(t, 127, {"EF_POISONREACT"}, {Custom(RunStrCueStep)});
  Row(t, 128, {"EF_BLACK_OVERTHRUST"}, {Call(R::PlayBlackOverthrust)});
  Row(t, 129, {"EF_VENOMSPLASHER"}, {Custom(RunStrCueStep)});
  Row(t, 130, {"EF_TWOHAND"}, {Custom(RunStrCueStep)});
  Row(t, 131, {"EF_AUTOCOUNTER"}, {Custom(RunStrCueStep)});
  Row(t, 132, {"EF_EFFECT_132"}, {Call(R::PlayEffect132)});
  Row(t, 133, 134, {"EF_FREEZE", "EF_FREEZED"}, {Custom(RunStrCueStep)});
  Row(t, 135, {"EF_ICECRASH"}, {Str()});
  Row(t, 136, {"EF_SLOWP"}, {Str().Keep()});
  Row(t, 137, {"EF_EFFECT_137"}, {Call(R::PlayEffect137)});
  Row(t, 138, {"EF_MAGIC_RED"}, {Call(R::PlayMagicRed)});
  Row(t, 139, {"EF_SANDMAN"}, {Str()});
  Row(t, 140, {"EF_EFFECT_140"}, {Call(R::PlayEffect140)});
  Row(t, 141, {"EF_PNEUMA"}, {Str()});
  Row(t, 142, {"EF_WIZARD_EARTHSPIKE_2"}, {Call(R::PlayWizardEarthspike2)});
  Row(t, 143, 144, {"EF_SONICBLOW", "EF_BRANDISH2"}, {Str()});
  Row(t, 145, {"EF_SHOCKWAVE"}, {Custom(RunStrCueStep)});
  // Seven ids, 146 to 152, and seven names in the same order. Leaving out a name in the middle
  // would shift the later ones down by one id and leave 152 with an empty name, without any error.
  Row(t, 146, 152,
      {"EF_SHOCKWAVEHIT", "EF_EARTHHIT", "EF_PIERCE", "EF_BOWLING", "EF_SPEARSTAB",
       "EF_SPEARBOOMERANG", "EF_HOLYHIT"},
      {Str()});
  Row(t, 153, {"EF_CONCENTRATION"}, {Custom(RunStrCueStep)});
  Row(t, 154, {"EF_BS_REFINESUCCESS"}, {Custom(RunStrCueStep)});
  Row(t, 155, {"EF_BS_REFINEFAILED"}, {Custom(RunStrCueStep)});
  Row(t, 156, 158, {"EF_JOBCHANGE", "EF_LEVELUP", "EF_JOBLVUP"}, {Str()});
  Row(t, 159, {"EF_LOCKON128_2"}, {Call(R::PlayLockon1282)});
  Row(t, 160, {"EF_PARTY"}, {Call(R::PlayParty)});
  Row(t, 161, {"EF_EMPTY_161"}, {});
  Row(t, 162, {"EF_SNOW"}, {Call(R::SpawnSnow)});
  Row(t, 163, {"EF_SAKURA"}, {Call(R::SpawnSakura)});
  Row(t, 164, {"EF_PLAYER_STATUS"}, {Call(R::PlayEffect164)});
  Row(t, 165, {"EF_CHRISTMAS"}, {Call(R::PlayChristmas)});
  Row(t, 166, {"EF_TINTED_AFTERIMAGES"}, {Call(R::SpawnTintedAfterimages)});
  Row(t, 167, 169, {"EF_TAMINGSUCCESS", "EF_TAMINGFAILED", "EF_ENERGYCOAT"}, {Str()});
  Row(t, 170, {"EF_CARTREVOLUTION"}, {Call(R::PlayCartrevolution).Ends()});
  Row(t, 171, {"EF_EFFECT_171"}, {Call(R::PlayEffect171)});
  // Rows 172 to 179 are the same call with the same last number, 3, so the texture alone tells the
  // eight rings apart. At(0) keeps each to one ring.
  Row(t, 172, {"EF_RING_BLACK"}, {Call(R::PlayColourRing, "effect\\ring_black.tga", 3).At(0)});
  Row(t, 173, {"EF_RING_RED"}, {Call(R::PlayColourRing, "effect\\ring_red.tga", 3).At(0)});
  Row(t, 174, {"EF_RING_BLUE"}, {Call(R::PlayColourRing, "effect\\ring_blue.tga", 3).At(0)});
  Row(t, 175, {"EF_RING_YELLOW_2"}, {Call(R::PlayColourRing, "effect\\ring_yellow.tga", 3).At(0)});
  Row(t, 176, {"EF_RING_JADU"}, {Call(R::PlayColourRing, "effect\\ring_jadu.tga", 3).At(0)});
  Row(t, 177, {"EF_RING_BROWN"}, {Call(R::PlayColourRing, "effect\\ring_brown.tga", 3).At(0)});
  Row(t, 178, {"EF_RING_WHITE"}, {Call(R::PlayColourRing, "effect\\ring_white.tga", 3).At(0)});
  Row(t, 179, {"EF_RING_PURPLE"}, {Call(R::PlayColourRing, "effect\\ring_purple.tga", 3).At(0)});
  Row(t, 180, {"EF_EFFECT_180"}, {Call(R::PlayEffect180)});
  Row(t, 181, 182, {"EF_MENTALBREAK", "EF_MAGICAL"}, {Str()});
  // Four timed actions and an animation side by side: the hit at frame 0, the three shakes at 3, 7
  // and 9, and Str on every step. Each shake needs its own entry because its frame is part of the
  // action.
  Row(t, 183, {"EF_SUI_EXPLOSION"},
      {Call(R::PlayHit2, 1).At(0), Shake(1).At(3), Shake(1).At(7), Shake(1).At(9), Str()});
  // Shares its routine with row 180, although the two ids have entries of their own in the
  // duration table.
  Row(t, 184, {"EF_EFFECT_184"}, {Call(R::PlayEffect180)});
  Row(t, 185, {"EF_SUICIDE"}, {Custom(RunStrCueStep)});
  Row(t, 186, 195,
      {"EF_YUNTA_1", "EF_YUNTA_2", "EF_YUNTA_3", "EF_YUNTA_4", "EF_YUNTA_5", "EF_HOMING",
       "EF_POISON", "EF_SILENCE", "EF_STUN", "EF_STONECURSE_3"},
      {Str()});
  // CursePicture spawns on every call, so without At(0) a new turning mark would be added on each
  // step.
  Row(t, 196, {"EF_CURSE"}, {Custom(CursePicture).At(0)});
  Row(t, 197, {"EF_SLEEP"}, {Str()});
  Row(t, 198, {"EF_EMPTY_198"}, {});
  Row(t, 199, {"EF_PONG"}, {Str()});
  Row(t, 200, {"EF_ENDLESS_RING"}, {Call(R::SpawnEndlessRing, "effect\\ring_blue.tga", 0)});
  Row(t, 201, {"EF_PIKAPIKA"}, {Call(R::SpawnSparkleDisc, "effect\\pikapika2.bmp", 0)});
  Row(t, 202, {"EF_GHOST_LIGHTS"}, {Call(R::SpawnGhostLights, 0)});
  Row(t, 203, {"EF_SUPER_AURA"}, {Call(R::SpawnSuperAura, 1, 0)});
  Row(t, 204, 207, {"EF_RED_POTION", "EF_ORANGE_POTION", "EF_YELLOW_POTION", "EF_WHITE_POTION"},
      {Wave("_heal_effect.wav").Y(-80).At(0), Str()});
  Row(t, 208, 209, {"EF_BLUE_POTION", "EF_GREEN_POTION"},
      {Wave("effect\\흡기.wav").Y(-80).At(0), Str()});
  Row(t, 210, {"EF_FRUIT"}, {Wave("_heal_effect.wav").Y(-80).At(0), Str()});
  Row(t, 211, {"EF_FRUIT_2"}, {Wave("effect\\흡기.wav").Y(-80).At(0), Str()});
  Row(t, 212, {"EF_DARKBREATH"}, {Custom(DarkBreathSprite).At(0)});
  Row(t, 213, 214, {"EF_DEFFENDER", "EF_KEEPING"}, {Str()});
  Row(t, 215, {"EF_EFFECT_215"}, {Call(R::PlayEffect215)});
  Row(t, 216, {"EF_EFFECT_216"}, {Call(R::PlayEffect216)});
  Row(t, 217, {"EF_EFFECT_217"}, {Call(R::PlayEffect217)});
  // FollowOwnerStep is listed first, so it comes before the focus call and the animation.
  // PlayFocus has signature FI, a float and then an integer: here 2.0 and 50.
  Row(t, 218, {"EF_FOCUS"},
      {Custom(fx::FollowOwnerStep), Wave("effect\\ac_concentration.wav").Listener().At(0),
       Call(R::PlayFocus, 2.0, 50).At(0), Str()});
  // Like row 218, but the sound and the focus call wait until frame 30 while the animation starts
  // at once. The two frames should move together, or the sound no longer matches the picture.
  Row(t, 219, {"EF_AWAKENING"},
      {Custom(fx::FollowOwnerStep), Wave("effect\\ac_concentration.wav").Listener().At(30),
       Call(R::PlayFocus, 1.9, 30).At(30), Str()});
  // PlayBerserk can end the effect early, so the tint is cleared in the teardown and not at a
  // fixed frame, which an early end could skip.
  Row(t, 220, {"EF_BERSERK"}, {Call(R::PlayBerserk).Ends(), Teardown(fx::ClearBerserkTint)});
  Row(t, 221, {"EF_FOCUS_2"}, {Call(R::PlayFocus, 1, 50)});
  Row(t, 222, {"EF_RING_BLACK_2"}, {Call(R::PlayEffect222, "effect\\ring_black.tga")});
  Row(t, 223, {"EF_RING_WHITE_2"}, {Call(R::PlayEffect223, "effect\\ring_white.tga", 2)});
  Row(t, 224, {"EF_EFFECT_224"}, {Call(R::PlayEffect224)});
  Row(t, 225, {"EF_RING_RED_2"}, {Call(R::PlayEffect223, "effect\\ring_red.tga", 0)});
  // Two routines make up one picture, and both are told the variant: here the second number of the
  // first call and the number of the second call are 0, in row 450 both are 1.
  Row(t, 226, {"EF_CRU_GRAND_CROSS"},
      {Call(R::PlayCruGrandCross, 0, 0), Call(R::PlayCruGrandCross2, 0)});
  Row(t, 227, {"EF_BASH_3"},
      {Wave("effect\\EF_Bash.wav").At(0), Wave("effect\\rog_intimidate.wav").At(35),
       Call(R::PlayBash3).Times(20)});
  Row(t, 228, {"EF_SPIRIT_SPHERE"}, {Call(R::SpawnLightningColumn, 0)});
  Row(t, 229, {"EF_FOG"}, {Call(R::SpawnFogLayers, 0).Times(40)});
  Row(t, 230, {"EF_FOG_2"}, {Call(R::SpawnFogLayers, 1).Times(60)});
  Row(t, 231, {"EF_RING_BLUE_3"}, {Call(R::PlayEffect231, "effect\\ring_blue.tga", 0)});
  Row(t, 232, {"EF_DEVOTION_LINE"}, {Call(R::PlayEffect232)});
  Row(t, 233, {"EF_FOG_3"}, {Call(R::SpawnFogLayers, 2).Times(40)});
  Row(t, 234, {"EF_SPELL"}, {Wave("effect\\sage_spell breake.wav").At(0), Str()});
  Row(t, 235, {"EF_DISPEL"}, {Str()});
  Row(t, 236, {"EF_RING_BLUE_4"}, {Call(R::PlayEffect223, "effect\\ring_blue.tga", 0)});
  Row(t, 237, {"EF_MAGIC_GREEN"}, {Call(R::PlayEffect223, "effect\\magic_green.tga", 0)});
  Row(t, 238, {"EF_RING_WHITE_3"}, {Call(R::PlayEffect223, "effect\\ring_white.tga", 0)});
  Row(t, 239, {"EF_SPINNING_RING"}, {Call(R::SpawnSpinningRing, "effect\\ring_red.tga", 0, 0, 0)});
  Row(t, 240, {"EF_SPINNING_RING_2"},
      {Call(R::SpawnSpinningRing, "effect\\ring_blue.tga", 0, 0, 0)});
  Row(t, 241, {"EF_SPINNING_RING_3"},
      {Call(R::SpawnSpinningRing, "effect\\magic_green.tga", 0, 0, 0)});
  Row(t, 242, {"EF_AAA_COPY"}, {Call(R::SpawnGroundPicture, "effect\\aaa copy.bmp", 1)});
  Row(t, 243, {"EF_NO_STEP_243"}, {Custom(InvalidId)});
  Row(t, 244, {"EF_MAGIC_ROD"}, {Str().Keep(), Call(R::PlayMagicRod)});
  Row(t, 245, {"EF_HOLY_CROSS"}, {Wave("effect\\cru_holy cross.wav").Listener().At(0), Str()});
  Row(t, 246, {"EF_SHIELD_CHARGE"}, {Call(R::PlayShieldCharge).Ends()});
  Row(t, 247, {"EF_RING_BLUE_5"}, {Call(R::PlayEffect231, "effect\\ring_blue.tga", 1)});
  Row(t, 248, {"EF_PROVIDENCE"}, {Call(R::PlayProvidence, "effect\\ring_yellow.tga", 0), Str()});
  Row(t, 249, {"EF_CRU_SHIELD_BOOMERANG"},
      {Call(R::ThrowBoomerang, "effect\\shield_boomerang.bmp")});
  Row(t, 250, {"EF_TWOHAND_2"}, {Custom(RunStrCueStep)});
  // The only row that gives Str a number; the other rows use it without an argument.
  Row(t, 251, {"EF_DEVOTION"}, {Str(-20)});
  Row(t, 252, {"EF_RING_YELLOW_3"}, {Call(R::PlayEffect222, "effect\\ring_yellow.tga")});
  Row(t, 253, {"EF_ABSORB"},
      {Wave("effect\\흡기.wav").Y(-80).At(0), Call(R::PlayHealBurst, "effect\\ring_blue.tga", 2)});
  Row(t, 254, {"EF_MON_STEEL_BODY"},
      {Wave("effect\\mon_금강불괴.wav").At(0), Call(R::SpawnSuperAura, 4, 0)});
  Row(t, 255, 258, {"EF_ENC_FIRE", "EF_ENC_ICE", "EF_ENC_WIND", "EF_ENC_EARTH"},
      {Wave("_enemy_hit_wind1.wav").Y(-150).At(10), Str()});
  Row(t, 259, {"EF_MAGIC_GREEN_2"}, {Call(R::PlayEffect231, "effect\\magic_green.tga", 2)});
  Row(t, 260, {"EF_RING_RED_3"}, {Call(R::PlayEffect231, "effect\\ring_red.tga", 3)});
  Row(t, 261, {"EF_RING_YELLOW_4"}, {Call(R::PlayEffect261, "effect\\ring_yellow.tga", 0)});
  Row(t, 262, {"EF_ALPHA_CENTER"},
      {Call(R::PlayEffect262, "effect\\alpha_center.tga", 0).Times(20)});
  Row(t, 263, {"EF_RING_YELLOW_5"}, {Call(R::PlayEffect223, "effect\\ring_yellow.tga", 1)});
  Row(t, 264, {"EF_ROG_BACK_STAP_2"}, {Call(R::PlayRogBackStap).Times(5)});
  Row(t, 265, {"EF_MON_FINGER_FLICK"}, {Call(R::PlayMonFingerFlick)});
  Row(t, 266, {"EF_LENS1"}, {Call(R::PlayEffect262, "effect\\lens1.tga", 1).Times(24)});
  Row(t, 267, {"EF_MON_INNER_FORCE"}, {Call(R::PlaySkillSprite, 0)});
  Row(t, 268, {"EF_STEAL_COIN"}, {Str()});
  Row(t, 269, 272, {"EF_STRIP_WEAPON", "EF_STRIP_SHIELD", "EF_STRIP_ARMOR", "EF_STRIP_HELM"},
      {Wave("effect\\복호격.wav").At(6), Str()});
  Row(t, 273, {"EF_CHAIN_COMBO"}, {Wave("effect\\mon_연환.wav").At(0), Str()});
  Row(t, 274, {"EF_ROG_STEAL_COIN"},
      {Wave("effect\\rog_steal coin.wav").At(0),
       Call(R::PlayRogStealCoin, "effect\\coin_a.bmp").Times(30)});
  Row(t, 275, {"EF_ROG_BACK_STAP"},
      {Wave("effect\\rog_back stap.wav").At(20), Call(R::PlayRogBackStap).Times(20)});
  Row(t, 276, {"EF_LENS2"}, {Call(R::PlayEffect276, "effect\\lens2.tga", 2).Times(20)});
  Row(t, 277, {"EF_SAFELINE2"}, {Call(R::PlaySafeline2, "effect\\ring_blue.tga", 0)});
  Row(t, 278, {"EF_ZZ"}, {Call(R::SpawnFloatingIcons, "effect\\zz.bmp", 1)});
  Row(t, 279, {"EF_POCKET"}, {Call(R::SpawnFloatingIcons, "effect\\pocket.bmp", 3)});
  Row(t, 280, {"EF_TWIRL"}, {Call(R::PlayTwirl, "effect\\twirl.bmp", 8)});
  Row(t, 281, {"EF_FLOATING_ICONS"}, {Call(R::SpawnFloatingIcons, "", 2)});
  Row(t, 282, {"EF_TWIRL_2"}, {Call(R::SpawnFloatingIcons, "effect\\twirl.bmp", 7)});
  Row(t, 283, {"EF_SAFELINE"}, {Call(R::PlaySafeline, "effect\\safeline.bmp", 0)});
  Row(t, 284, {"EF_FLOATING_ICONS_2"}, {Call(R::SpawnFloatingIcons, "", 5)});
  Row(t, 285, {"EF_TWIRL_3"}, {Call(R::PlayTwirl, "effect\\twirl.bmp", 4)});
  Row(t, 286, {"EF_MELODY_B"}, {Call(R::SpawnFloatingIcons, "effect\\melody_b.bmp", 0)});
  Row(t, 287, {"EF_SAFELINE2_2"}, {Call(R::PlaySafeline2, "effect\\ring_red.tga", 1)});
  Row(t, 288, {"EF_FLOATING_ICONS_3"}, {Call(R::SpawnFloatingIcons, "", 8)});
  Row(t, 289, {"EF_IDUN_APPLE"}, {Call(R::SpawnFloatingIcons, "effect\\idun_apple.bmp", 6)});
  Row(t, 290, {"EF_SAFELINE2_3"}, {Call(R::PlaySafeline2, "effect\\ring_red.tga", 0)});
  Row(t, 291, {"EF_MELODY_A"}, {Call(R::SpawnFloatingIcons, "effect\\melody_a.bmp", 0)});
  Row(t, 292, {"EF_SAFELINE2_4"}, {Call(R::PlaySafeline2, "effect\\magic_green.tga", 2)});
  Row(t, 293, {"EF_KISS"}, {Call(R::SpawnFloatingIcons, "effect\\kiss.bmp", 4)});
  Row(t, 294, {"EF_SAFELINE_2"}, {Call(R::PlaySafeline2, "effect\\safeline.bmp", 4)});
  // Rows 295 and 296 form a pair: the same routine with 1 and with 0.
  Row(t, 295, {"EF_MESSAGE179"}, {Call(R::SendMessage179, 1)});
  Row(t, 296, {"EF_MESSAGE179_2"}, {Call(R::SendMessage179, 0)});
  Row(t, 297, {"EF_FIREWORKS_BURST"}, {Call(R::SpawnFireworksBurst)});
  Row(t, 298, {"EF_EMPTY_BOTTLE"}, {Call(R::ThrowItemIcon, "유저인터페이스\\item\\빈병.bmp", 0)});
  Row(t, 299, {"EF_EMPTY_POTION_BOTTLE"},
      {Call(R::ThrowItemIcon, "유저인터페이스\\item\\빈포션병.bmp", 1)});
  // The table jumps from 299 to 374 here and returns to 300 after 490. This follows the way
  // EffectObject splits its steps: 0 to 299 and 374 to 490 go through RunMainStep, the other two
  // ranges through UpdateRange300 and UpdateRange491.
  Row(t, 374, {"EF_ALPHA_DOWN_3"},
      {Call(R::PlayEffect374, "effect\\alpha_down.tga", 0),
       Call(R::PlayEffect374, "effect\\alpha_down.tga", 1)});
  // Each Bit in this table carries a single flag. A row that needs two flags lists two Bit
  // actions, as row 396 does with 0x1 and 0x8, and each can then have its own range of frames.
  Row(t, 375, {"EF_OWNER_MOD_8"}, {Bit(0x8)});
  // The flag and the tint cover the same frames, 10 to 20, so both ends have to be changed in both
  // places. The tint alters the owner's own colour, and putting it back is up to the row: the
  // teardown here does it, while rows such as 385 and 396 tint the owner and ask for no restoring.
  Row(t, 376, {"EF_WHITE_FLASH_2"},
      {Call(R::SpawnWhiteFlash, 2), Bit(0x8).Frames(10, 20), Tint(255, 120, 50).Frames(10, 20),
       Teardown(fx::RestoreOwnerColour)});
  Row(t, 377, {"EF_MON_DRAGON_CROSSING"},
      {Wave("effect\\mon_맹룡과강.wav").At(5),
       Call(R::SpawnRadialBurst, "effect\\alpha_center.tga", 0, 2).Times(8).Loop(0, 1),
       Bit(0x1).Frames(5, 35)});
  Row(t, 378, {"EF_EFFECT_378"},
      {Call(R::PlayEffect378), Bit(0x1).Frames(55, 65), Tint(100, 100, 255).Frames(55, 65),
       Teardown(fx::RestoreOwnerColour)});
  // Each Lin is a slope and an offset for one colour part. Over frames 0 to 200 the first two go
  // from 205 down to 5, while slope 0 holds the third at 255, so the owner drifts towards blue.
  // Frame 205 is where the first two would reach 0, so the range cannot grow much.
  Row(t, 379, {"EF_OWNER_TINT_FADE"},
      {TintLin(Lin(-1, 205), Lin(-1, 205), Lin(0, 255)).Frames(0, 200)});
  Row(t, 380, {"EF_MAGIC_CRASH"},
      {Wave("effect\\매직 크래쉬.wav").At(25), Shake().At(30), Bit(0x1).Frames(30, 60),
       RandomTint().Frames(30, 60)});
  Row(t, 381, {"EF_PICTURE_BILLBOARD_2"},
      {Call(R::SpawnPictureBillboard, "effect\\thunder_center.bmp", 0),
       Call(R::SpawnBlueSparks, "effect\\white02.bmp").Times(80)});
  Row(t, 382, {"EF_OWNER_MOD_4"}, {Bit(0x4)});
  // The tint lines count from the start of the effect and not from frame 50: red and green are 150
  // at frame 50 and 90 at frame 80, with blue steady at 250. Moving the range without new offsets
  // would change the colours too.
  Row(t, 383, {"EF_EFFECT_383"},
      {Call(R::PlayEffect383), Bit(0x8).Frames(50, 80),
       TintLin(Lin(-2, 250), Lin(-2, 250), Lin(0, 250)).Frames(50, 80),
       Teardown(fx::RestoreOwnerColour)});
  Row(t, 384, {"EF_SOUL_CHANGE"}, {Wave("effect\\소울 체인지.wav").At(0), Call(R::PlaySoulChange)});
  Row(t, 385, {"EF_OWNER_TINT_GOLD"}, {Bit(0x1).Frames(40, 70), Tint(200, 150, 50).Frames(40, 70)});
  Row(t, 386, {"EF_HUNTER_DETECTING_2"},
      {Wave("effect\\hunter_detecting.wav").At(0),
       Call(R::SpawnRadialBurst, "effect\\alpha_center.tga", 0, 3).Times(12).Loop(0, 1)});
  // The shake at 30 marks the start of the turning, which runs to frame 54, four frames longer
  // than the flag.
  Row(t, 387, {"EF_OWNER_SPIN_SHAKE"},
      {Shake().At(30), Turn(30).Frames(30, 54), Bit(0x1).Frames(30, 50).Every(10, 5)});
  Row(t, 388, {"EF_SHARP_SHOOTING"},
      {Wave("effect\\샤프슈팅.wav").At(30), Call(R::PlaySharpShooting)});
  Row(t, 389, {"EF_WIND_WALK"},
      {Call(R::PlayWindWalk, 0), Wave("effect\\윈드워크.wav").At(0), Bit(0x1).Frames(5, 25),
       Tint(220, 250, 220).Frames(5, 25)});
  Row(t, 390, {"EF_MELT"}, {Wave("effect\\black_overthrust.wav").At(0), Str().Keep()});
  Row(t, 391, {"EF_CART"}, {Wave("effect\\EF_IncAgility.wav").At(0), Str().Keep()});
  // The two tints share the same frames and the same Every(6, 3), and Else gives the second the
  // frames the first leaves out, so the owner flickers between a dark 100 and a bright 250. A
  // change to the rhythm has to be made in both, or some frames would get both tints or neither.
  Row(t, 392, {"EF_SWORD"},
      {Wave("effect\\kyrie_guard.wav").At(0), Bit(0x8).Frames(0, 29),
       Tint(100, 100, 100).Frames(0, 29).Every(6, 3),
       Tint(250, 250, 250).Frames(0, 29).Every(6, 3).Else(), Str().Keep()});
  Row(t, 393, {"EF_ARROW_VULCAN"},
      {Wave("effect\\애로우 발칸.wav").At(30), Call(R::PlayArrowVulcan)});
  Row(t, 394, {"EF_FIRE_IVY"},
      {Call(R::SpawnIvyRing, "effect\\fire_ivy.bmp", 0, 1).Times(5).Loop(0, 9)});
  Row(t, 395, {"EF_SOUL_CHANGE_2"},
      {Wave("effect\\소울 체인지.wav").At(0), Call(R::PlaySoulChange2)});
  // No action here has a frame limit, so the flags and the tint hold for the whole effect.
  Row(t, 396, {"EF_OWNER_TINT_PINK"}, {Bit(0x1), Bit(0x8), Tint(255, 89, 182)});
  Row(t, 397, {"EF_ENDLESS_RING_2"}, {Call(R::SpawnEndlessRing, "effect\\ring_blue.tga", 0)});
  Row(t, 398, {"EF_SPARKLE_DISC"}, {Call(R::SpawnSparkleDisc, "effect\\pikapika2.bmp", 0)});
  Row(t, 399, {"EF_HEAD_CRUSH"},
      {Wave("effect\\헤드 크러쉬.wav").At(0),
       Call(R::SpawnRadialBurst, "effect\\alpha_center.tga", 0, 4).Times(6).Loop(0, 1),
       Bit(0x8).Frames(20, 50), Tint(255, 255, 200).Frames(20, 50),
       Teardown(fx::RestoreOwnerColour)});
  Row(t, 400, {"EF_BEAT_JOINT"},
      {Wave("effect\\비트 조인트.wav").At(22),
       Call(R::SpawnRadialBurst, "effect\\alpha_center.tga", 0, 5).Times(6).Loop(0, 1),
       Bit(0x8).Frames(20, 50), Tint(255, 255, 255).Frames(20, 50),
       Teardown(fx::RestoreOwnerColour)});
  // Five hits, ten frames apart from 20 to 60, each with its own sound on the same frame. Sound
  // and hit are separate actions, so moving a hit means changing both frames.
  Row(t, 401, {"EF_NAPALMBEAT_2"},
      {Wave("effect\\EF_NapalmBeat.wav").At(20), Call(R::PlayHit2, 0).At(20),
       Wave("effect\\EF_NapalmBeat.wav").At(30), Call(R::PlayHit2, 0).At(30),
       Wave("effect\\EF_NapalmBeat.wav").At(40), Call(R::PlayHit2, 0).At(40),
       Wave("effect\\EF_NapalmBeat.wav").At(50), Call(R::PlayHit2, 0).At(50),
       Wave("effect\\EF_NapalmBeat.wav").At(60), Call(R::PlayHit2, 0).At(60)});
  Row(t, 402, {"EF_WIND_WALK_2"},
      {Call(R::PlayWindWalk, 1), Bit(0x1).Frames(5, 65), Tint(250, 250, 200).Frames(5, 65)});
  Row(t, 403, {"EF_SWORDMAN_PROVOKE"},
      {Wave("effect\\swordman_provoke.wav").At(25), RandomTint().Frames(0, 60)});
  Row(t, 404, {"EF_SPIDERWEB"}, {Call(R::SpawnGroundPicture, "effect\\spiderweb.tga", 2)});
  Row(t, 405, {"EF_GROUND_MARK_3"}, {Call(R::SpawnGroundMark, "effect\\ring_white.tga", 2)});
  Row(t, 406, 407, {"EF_SOUL_BURN", "EF_HUMAN_EFFECT"}, {Str().Keep()});
  Row(t, 408, {"EF_BLESSING_2"},
      {Wave("effect\\EF_Blessing.wav").At(0),
       Call(R::PlayBlessing2, "effect\\fire_ivy.bmp", 0, 0).Times(5).Loop(0, 9)});
  Row(t, 409, {"EF_METEOR_ASSAULT"},
      {Wave("effect\\메테오 어썰트.wav").At(0), Bit(0x1).Frames(0, 10),
       Tint(255, 0, 255).Frames(0, 10), Call(R::PlayMeteorAssault, 0).Times(8).Loop(0, 45),
       Teardown(fx::RestoreOwnerColour)});
  Row(t, 410, {"EF_ALPHA_CENTER_2"}, {Call(R::PlayEffect410, "effect\\alpha_center.tga", 0)});
  Row(t, 411, {"EF_WHITELIGHT"},
      {Call(R::PlayWhitelight, "effect\\whitelight.tga", 0).Times(30),
       Call(R::PlayWhitelight3, "effect\\peong1.tga", 0),
       Call(R::PlayWhitelight3, "effect\\peong2.tga", 90),
       Call(R::PlayWhitelight3, "effect\\peong3.tga", 180),
       Call(R::PlayWhitelight3, "effect\\peong2.tga", 270)});
  Row(t, 412, {"EF_BLUE_IVY_2"}, {Call(R::PlayBlueIvy2)});
  // Phase takes a slope and an offset, and the offset here cancels the first frame of the range:
  // slope 1 and offset -17 give 0 at frame 17 and 33 at frame 50. If the start is moved, the
  // offset has to follow, or the phase would not begin at 0.
  Row(t, 413, {"EF_T_DOWN_STRIKE"},
      {Wave("effect\\T_내려찍기.wav").At(5), Bit(0x20).Frames(17, 50).Phase(1, -17)});
  // Slope 2 runs at double speed: the phase goes from 0 at frame 0 to 34 at frame 17. Row 466 uses
  // the same flag with slope 1 and goes from 0 to 35 over frames 14 to 49.
  Row(t, 414, {"EF_OWNER_MOD_40"}, {Bit(0x40).Frames(0, 17).Phase(2, 0)});
  Row(t, 415, {"EF_HIT2_3"},
      {Wave("effect\\EF_hit2.wav").At(17), Wave("effect\\EF_hit4.wav").At(25),
       Bit(0x80).From(30).Phase(1, -30)});
  Row(t, 416, {"EF_EMP_SHOCK"}, {Call(R::PlayEmpShock, "effect\\emp shock.tga")});
  // The flag is listed twice. The first entry has no frame limit and keeps it on for the whole
  // effect; the second covers frames 0 to 14 and adds the phase, which climbs from 0 to 14.
  Row(t, 417, {"EF_OWNER_MOD_100"}, {Bit(0x100), Bit(0x100).Frames(0, 14).Phase(1, 0)});
  Row(t, 418, {"EF_SUPER_AURA2"}, {Call(R::SpawnSuperAura2, 2, 2)});
  Row(t, 419, {"EF_OWNER_MOD_200"}, {Bit(0x200)});
  // Three rows work on this flag with levels that fit together: here the level rises from 0 to 45
  // over frames 0 to 45, row 421 holds it at 45 with a slope of 0, and row 540 brings it from 45
  // back to 0 over frames 0 to 15 with a slope of -3. A new peak has to be changed in all three.
  Row(t, 420, {"EF_OWNER_MOD_10"}, {Bit(0x10), Bit(0x10).Frames(0, 45).Level(1, 0)});
  Row(t, 421, {"EF_OWNER_MOD_10_2"}, {Bit(0x10).Level(0, 45)});
  Row(t, 422, {"EF_OWNER_MOD_400"}, {Bit(0x400), Bit(0x400).Frames(0, 45).Level(1, 0)});
  Row(t, 423, {"EF_OWNER_MOD_400_2"}, {Bit(0x400)});
  Row(t, 424, {"EF_OWNER_MOD_800"}, {Bit(0x800).Level(1, 0, 200)});
  Row(t, 425, {"EF_OWNER_MOD_1000"}, {Bit(0x1000).From(30).Phase(1, -30)});
  Row(t, 426, {"EF_OWNER_MOD_2000"}, {Bit(0x2000).Phase(1, 0)});
  // The phase does not start at 0: with an offset of 50 it runs from 50 at frame 0 to 199 at frame
  // 149. The flag itself has no limit and stays on after that.
  Row(t, 427, {"EF_OWNER_MOD_800_2"}, {Bit(0x800), Bit(0x800).Frames(0, 149).Phase(1, 50)});
  Row(t, 428, {"EF_EFFECT_428"}, {Call(R::PlayEffect428, 0)});
  Row(t, 429, {"EF_EFFECT_429"}, {Call(R::PlayEffect429, 3)});
  Row(t, 430, {"EF_EFFECT_430"}, {Call(R::PlayEffect430, 3)});
  Row(t, 431, {"EF_EFFECT_431"}, {Call(R::PlayEffect428, 3)});
  // The same call twice, with 0 and 180 as the second number; the sound follows at frame 25.
  Row(t, 432, {"EF_T_ELECTRIC"},
      {Wave("effect\\T_전기.wav").At(25), Call(R::PlayTElectric, 0, 0),
       Call(R::PlayTElectric, 0, 180)});
  Row(t, 433, {"EF_ELEC1"}, {Call(R::PlayElec1, 0, 0), Call(R::PlayElec1, 0, 0)});
  Row(t, 434, {"EF_EFFECT_434"}, {Call(R::PlayEffect428, 1)});
  // Rows 435, 459, 460, 461, 464 and 465 share the storm picture and the two wind calls 2 and 3,
  // and differ in the last number of the first call. Only this row and 459 also turn the owner,
  // here up to frame 47 and there up to frame 50.
  Row(t, 435, {"EF_T_WHIRLWIND_KICK"},
      {Wave("effect\\T_회오리차기.wav").At(5), Call(R::PlayTWhirlwindKick, "effect\\storm2.tga", 0),
       Call(R::PlayWindWalk, 2), Call(R::PlayWindWalk, 3), Turn(14).Frames(0, 47)});
  Row(t, 436, {"EF_WHITE02_2"}, {Call(R::PlayEffect436, "effect\\white02.bmp")});
  Row(t, 437, {"EF_WHITE02_3"},
      {Call(R::PlayEffect436, "effect\\white02.bmp"),
       Call(R::PlayEffect437, "effect\\ring_blue.tga")});
  Row(t, 438, {"EF_T_MAGIC_REFLECT"},
      {Wave("effect\\T_마법반사.wav").At(0), Call(R::PlayTMagicReflect, "effect\\cloud11.tga")});
  // Pair keeps the two kinds alternating, so the list holds eight calls with 0, 1, 0, 1 and so on.
  // Row 623 does the same with 20 and 21, and row 512 with 10 and 11.
  Row(t, 439, {"EF_LINE3"}, {Pair(Call(R::SpawnLineStreaks, 0), Call(R::SpawnLineStreaks, 1), 4)});
  Row(t, 440, {"EF_ASUM"}, {Wave("effect\\아숨프티오.wav").At(0), Str().Keep()});
  Row(t, 441, {"EF_EFFECT_441"}, {Call(R::PlayEffect441)});
  Row(t, 442, {"EF_OWNER_MOD_8000"}, {Bit(0x8000).Level(1, 0)});
  Row(t, 443, {"EF_EMPTY_443"}, {});
  Row(t, 444, {"EF_T_SOUND1"},
      {Wave("effect\\T_효과음1.wav").At(0), Call(R::PlayTSound1, 0), Call(R::PlayTSound1, 45)});
  // The offset is -35 but the range starts at frame 36, so the phase begins at 1. Row 425, with
  // frame 30 and offset -30, begins at 0.
  Row(t, 445, {"EF_T_EVADE2"},
      {Wave("effect\\T_회피2.wav").At(30), Bit(0x10000).From(36).Phase(1, -35)});
  // Two different flags with separate courses: the level of the first climbs with the frame, while
  // the second has a phase that goes from 11 at frame 0 to 35 at frame 24.
  Row(t, 446, {"EF_OWNER_MOD_20000"},
      {Bit(0x20000).Level(1, 0), Bit(0x40).Frames(0, 24).Phase(1, 11)});
  Row(t, 447, {"EF_FOOT_L2"}, {Call(R::SpawnFootprint, "effect\\foot_l2.tga", 1)});
  Row(t, 448, {"EF_FOOT_R2"}, {Call(R::SpawnFootprint, "effect\\foot_r2.tga", 1)});
  Row(t, 449, {"EF_OWNER_MOD_4000"}, {Bit(0x4000), Bit(0x4000).Frames(0, 50).Level(1, 0)});
  Row(t, 450, {"EF_CRU_GRAND_CROSS_2"},
      {Call(R::PlayCruGrandCross, 0, 1), Call(R::PlayCruGrandCross2, 1)});
  Row(t, 451, {"EF_SOULSTRIKE_2"}, {Call(R::PlaySoulstrike, 1)});
  Row(t, 452, {"EF_THUNDER_PANG_2"}, {Call(R::PlayThunderPlasma, 1)});
  Row(t, 453, {"EF_CCONFINE"}, {Call(R::PlayStatusSprite, 0)});
  Row(t, 454, {"EF_EFFECT_454"}, {Call(R::PlayEffect454)});
  Row(t, 455, {"EF_SUPER_AURA_2"}, {Call(R::SpawnSuperAura, 2, 1)});
  Row(t, 456, {"EF_INCAGILITY_2"}, {Call(R::PlayIncagility2)});
  // FlyingKickMotion tests for frames 5 and 35 itself, so it must not get an At here: with At(5)
  // its second half, which ends the kick at frame 35, would never be reached. The sound at 5 goes
  // with the start of the motion.
  Row(t, 457, {"EF_T_FLYING_KICK"},
      {Wave("effect\\T_날라차기.wav").At(5), Custom(FlyingKickMotion)});
  Row(t, 458, {"EF_OWNER_MOD_2000_2"}, {Bit(0x2000).Phase(1, 0)});
  Row(t, 459, {"EF_STORM2"},
      {Call(R::PlayTWhirlwindKick, "effect\\storm2.tga", 1), Call(R::PlayWindWalk, 2),
       Call(R::PlayWindWalk, 3), Turn(14).Frames(0, 50)});
  Row(t, 460, {"EF_TWHIRLWIND_KICK"},
      {Call(R::PlayTWhirlwindKick, "effect\\storm2.tga", 2), Call(R::PlayWindWalk, 2),
       Call(R::PlayWindWalk, 3)});
  Row(t, 461, {"EF_TWHIRLWIND_KICK_2"},
      {Call(R::PlayTWhirlwindKick, "effect\\storm2.tga", 3), Call(R::PlayWindWalk, 2),
       Call(R::PlayWindWalk, 3)});
  Row(t, 462, {"EF_T_EVADE"},
      {Wave("effect\\T_회피.wav").At(15),
       Call(R::PlayWhitelight, "effect\\whitelight.tga", 1).Times(30)});
  // Row 462 with a motion added. The motion carries the same frame as the sound, 15, because
  // EvadeMotion has no frame test of its own.
  Row(t, 463, {"EF_T_EVADE_2"},
      {Wave("effect\\T_회피.wav").At(15), Custom(EvadeMotion).At(15),
       Call(R::PlayWhitelight, "effect\\whitelight.tga", 1).Times(30)});
  Row(t, 464, {"EF_TWHIRLWIND_KICK_3"},
      {Call(R::PlayTWhirlwindKick, "effect\\storm2.tga", 6), Call(R::PlayWindWalk, 2),
       Call(R::PlayWindWalk, 3)});
  Row(t, 465, {"EF_STORM2_2"},
      {Call(R::PlayTWhirlwindKick, "effect\\storm2.tga", 7), Call(R::PlayWindWalk, 2),
       Call(R::PlayWindWalk, 3)});
  Row(t, 466, {"EF_T_ROUNDHOUSE_KICK"},
      {Wave("effect\\T_돌려차기.wav").At(5), Bit(0x40).Frames(14, 49).Phase(1, -14)});
  Row(t, 467, {"EF_HANMOON1"}, {Call(R::PlayHanmoonLetter, "effect\\hanmoon1.tga")});
  Row(t, 468, {"EF_HANMOON2"}, {Call(R::PlayHanmoonLetter, "effect\\hanmoon2.tga")});
  Row(t, 469, {"EF_HANMOON3"}, {Call(R::PlayHanmoonLetter, "effect\\hanmoon3.tga")});
  Row(t, 470, {"EF_HANMOON4"}, {Call(R::PlayHanmoonLetter, "effect\\hanmoon4.tga")});
  Row(t, 471, {"EF_HANMOON7"}, {Call(R::PlayHanmoonLetter, "effect\\hanmoon7.tga")});
  Row(t, 472, {"EF_HANMOON5"}, {Call(R::PlayHanmoonLetter, "effect\\hanmoon5.tga")});
  Row(t, 473, {"EF_HANMOON6"}, {Call(R::PlayHanmoonLetter, "effect\\hanmoon6.tga")});
  Row(t, 474, {"EF_OWNER_MOD_2"}, {Bit(0x2)});
  Row(t, 475, {"EF_BODY_GLOW_2"}, {Call(R::SpawnBodyGlow, 1)});
  Row(t, 476, {"EF_BODY_GLOW_3"}, {Call(R::SpawnBodyGlow, 2)});
  Row(t, 477, {"EF_BODY_GLOW_4"}, {Call(R::SpawnBodyGlow, 3)});
  Row(t, 478, {"EF_BODY_GLOW_5"}, {Call(R::SpawnBodyGlow, 4)});
  Row(t, 479, {"EF_BODY_GLOW_6"}, {Call(R::SpawnBodyGlow, 5)});
  Row(t, 480, {"EF_BODY_GLOW_7"}, {Call(R::SpawnBodyGlow, 6)});
  Row(t, 481, {"EF_BODY_GLOW_8"}, {Call(R::SpawnBodyGlow, 7)});
  Row(t, 482, {"EF_BODY_GLOW_9"}, {Call(R::SpawnBodyGlow, 8)});
  Row(t, 483, {"EF_BODY_GLOW_10"}, {Call(R::SpawnBodyGlow, 9)});
  Row(t, 484, {"EF_BODY_GLOW_11"}, {Call(R::SpawnBodyGlow, 10)});
  Row(t, 485, {"EF_SUPER_AURA2_2"}, {Call(R::SpawnSuperAura2, 2, 1)});
  Row(t, 486, {"EF_SUPER_AURA2_3"}, {Call(R::SpawnSuperAura2, 2, 0)});
  Row(t, 487, {"EF_RING_BLACK_3"}, {Call(R::PlayEffect487, "effect\\ring_black.tga")});
  // The two ranges meet without overlapping. The level climbs from 0 to 199 over frames 0 to 199;
  // from frame 200 on it is 400 minus the frame, so it goes on at 200 and is back at 0 at frame
  // 400. Moving the peak to frame p means changing both ranges and setting the second offset to
  // 2p.
  Row(t, 488, {"EF_T_COMFORT_MAGIC"},
      {Wave("effect\\T_안락한마법.wav").At(5), Bit(0x800).Frames(0, 199).Level(1, 0),
       Bit(0x800).Frames(200, 400).Level(-1, 400),
       Call(R::PlayTComfortMagic, "effect\\ring_blue.tga", 4, 0),
       Call(R::PlayTComfortMagic, "effect\\ring_blue.tga", 4, 1)});
  Row(t, 489, 490, {"EF_EMPTY_489", "EF_EMPTY_490"}, {});
  // Starts the ids 300 to 373, which EffectObject steps through UpdateRange300.
  Row(t, 300, {"EF_APOCALIPS_ATTACK"},
      {Wave("apocalips_attack.wav").At(0), Call(R::PlayApocalipsAttack, 30),
       Call(R::PlayApocalipsAttack, 60)});
  Row(t, 301, {"EF_FIREWORKS"}, {Call(R::PlayFireworksSound)});
  Row(t, 302, {"EF_DEMONSTRATION"}, {Call(R::PlayDemonstration)});
  // The shake and the sound belong to the same blow at frame 44. Row 512 repeats this ending with
  // other streaks and with the flag and tint stopping at frame 100 instead of 120.
  Row(t, 303, {"EF_CHAIN_CRUSH"},
      {Call(R::PlayChainCrush, 0), Call(R::PlayChainCrush, 1), Shake().At(44),
       Wave("effect\\연주붕격.wav").At(44), Bit(0x8).Frames(20, 120),
       Tint(255, 255, 150).Frames(20, 120), Teardown(fx::RestoreOwnerColour)});
  Row(t, 304, {"EF_TELEPORTATION_2"}, {Call(R::PlayTeleportation2, "effect\\Magic_Violet.tga", 0)});
  Row(t, 305, {"EF_P_SUCCESS"}, {Wave("effect\\p_success.wav").At(0), Str()});
  Row(t, 306, {"EF_P_FAILED"}, {Wave("effect\\p_failed.wav").At(0), Str()});
  Row(t, 307, {"EF_CLOUD_PUFFS"}, {Call(R::SpawnCloudPuffs, "effect\\cloud11.tga", 0)});
  Row(t, 308, {"EF_THROW_STONE"}, {Call(R::ThrowItemIcon, "유저인터페이스\\item\\돌.bmp", 2)});
  Row(t, 309, {"EF_EFFECT_309"}, {Call(R::PlayEffect309)});
  Row(t, 310, {"EF_EFFECT_310"}, {Call(R::PlayEffect310).Times(20)});
  Row(t, 311, {"EF_LOUD"}, {Wave("effect\\고성방가.wav").At(0), Str()});
  Row(t, 312, {"EF_ALPHA_DOWN"}, {Call(R::PlayEffect312, "effect\\alpha_down.tga", 0)});
  Row(t, 313, {"EF_HEAL_BURST"}, {Call(R::PlayHealBurst, "effect\\ring_white.tga", 0)});
  Row(t, 314, {"EF_TELEPORTATION_3"}, {Call(R::PlayTeleportation3, "effect\\ring_purple.tga")});
  Row(t, 315, {"EF_SAFETYWALL_2"}, {Call(R::PlaySafetywall2, "effect\\alpha_down.tga")});
  Row(t, 316, {"EF_READYPORTAL_2"}, {Call(R::PlayReadyportal2)});
  Row(t, 317, {"EF_EFFECT_317"}, {Call(R::PlayEffect317, 0)});
  Row(t, 318, {"EF_GROUND_MARK"}, {Call(R::SpawnGroundMark, "effect\\ring_red.tga", 0)});
  Row(t, 319, {"EF_GROUND_MARK_2"}, {Call(R::SpawnGroundMark, "effect\\alpha_down.tga", 1)});
  Row(t, 320, {"EF_ALPHA_DOWN_2"}, {Call(R::PlayEffect312, "effect\\alpha_down.tga", 1)});
  Row(t, 321, {"EF_RING_BLUE_6"}, {Call(R::PlayEffect321, "effect\\ring_blue.tga")});
  Row(t, 322, {"EF_CLOUD_PUFFS_2"}, {Call(R::SpawnCloudPuffs, "effect\\cloud11.tga", 1)});
  Row(t, 323, {"EF_CLOUD_PUFFS_3"}, {Call(R::SpawnCloudPuffs, "effect\\cloud11.tga", 2)});
  Row(t, 324, {"EF_CLOUD_PUFFS_4"}, {Call(R::SpawnCloudPuffs, "effect\\cloud11.tga", 10)});
  Row(t, 325, {"EF_HEAL_BURST_2"}, {Call(R::PlayHealBurst, "effect\\ring_white.tga", 1)});
  Row(t, 326, {"EF_FOOT_L_B"}, {Call(R::SpawnFootprint, "effect\\foot_l_b.tga", 0)});
  Row(t, 327, {"EF_FOOT_R_B"}, {Call(R::SpawnFootprint, "effect\\foot_r_b.tga", 0)});
  Row(t, 328, {"EF_ASURA_LETTERS"}, {Call(R::PlayAsuraLetters, 0)});
  Row(t, 329, {"EF_HIT2_2"}, {Call(R::PlayHit22)});
  Row(t, 330, {"EF_WHITE_FLASH"}, {Call(R::SpawnWhiteFlash, 0)});
  Row(t, 331, {"EF_ABSORB_2"}, {Call(R::PlayAbsorb2, "effect\\white02.bmp", 0)});
  Row(t, 332, {"EF_ABSORB_3"}, {Call(R::PlayAbsorb2, "effect\\white02.bmp", 1)});
  Row(t, 333, {"EF_MAPLE_LEAVES"}, {Call(R::SpawnMapleLeaves)});
  Row(t, 334, {"EF_BODY_GLOW"}, {Call(R::SpawnBodyGlow, 0)});
  Row(t, 335, {"EF_POISON_F"}, {Call(R::SpawnPoisonFog, 0)});
  Row(t, 336, {"EF_KYRIE_GUARD"}, {Call(R::PlayKyrieGuard, "effect\\guardK.tga", 0)});
  Row(t, 337, {"EF_JOBLVUP_2"}, {Call(R::PlayJoblvup2, 0), Call(R::PlayJoblvup2, 45)});
  // Four calls that differ in the first number alone, 0 to 3. Row 582 uses the same routine with
  // 11 and 10.
  Row(t, 338, {"EF_ANGEL"},
      {Call(R::SpawnAngelFeathers, 0, 0), Call(R::SpawnAngelFeathers, 1, 0),
       Call(R::SpawnAngelFeathers, 2, 0), Call(R::SpawnAngelFeathers, 3, 0)});
  Row(t, 339, {"EF_PERMETER_ATTACK"}, {Call(R::PlayPermeterAttack, "effect\\ring_yellow.tga")});
  Row(t, 340, {"EF_WHITE02"}, {Call(R::PlayEffect340, "effect\\white02.bmp")});
  Row(t, 341, {"EF_EFFECT_341"}, {Call(R::PlayEffect317, 3)});
  Row(t, 342, {"EF_RED_CAST_CIRCLE"}, {Call(R::PlayRedCastCircle, "effect\\ring_red.tga")});
  // Twenty rings, all made at frame 0. Read as two coordinates, their positions trace a closed
  // heart: from the dip at (0, 9.99) down the negative side to the tip at (0, -16.2) and back up
  // the positive side. The halves are not exact mirror images, such as -3.51 against 3.78, so one
  // side cannot be computed from the other without moving rings.
  Row(t, 343, {"EF_BEGINSPELL_RED_RINGS"},
      {Wave("effect\\EF_BeginSpell.wav").At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 0.0f, 9.99f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -3.51f, 11.88f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -7.83f, 12.96f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -12.42f, 11.34f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -15.12f, 7.02f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -15.39f, 1.62f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -13.77f, -3.24f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -10.8f, -7.02f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -6.75f, -10.26f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", -2.7f, -12.69f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 0.0f, -16.2f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 2.97f, -12.69f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 7.02f, -10.26f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 11.07f, -7.02f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 14.04f, -3.24f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 15.66f, 1.62f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 15.39f, 7.02f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 12.69f, 11.34f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 8.1f, 12.96f).At(0),
       Call(R::PlayEffect343, "effect\\ring_red.tga", 3.78f, 11.88f).At(0)});
  Row(t, 344, {"EF_PORTAL"}, {Call(R::PlayPortal)});
  Row(t, 345, {"EF_WING003"}, {Call(R::PlayWing003, "effect\\wing003.bmp")});
  Row(t, 346, {"EF_BLUE_IVY"},
      {Call(R::SpawnIvyRing, "effect\\blue_ivy.bmp", 0, 0).Times(5).Loop(0, 9)});
  Row(t, 347, {"EF_WEDDING"}, {Call(R::PlayWedding, "effect\\white02.bmp").Times(50)});
  Row(t, 348, {"EF_PICTURE_BILLBOARD"},
      {Call(R::SpawnPictureBillboard, "effect\\thunder_center.bmp", 0),
       Call(R::SpawnBlueSparks, "effect\\white02.bmp").Times(80)});
  // Rows 349 to 356 go through all eight combinations of three switches, counted like a binary
  // number: the id is 349 plus the first, twice the second and four times the third. For 1, 0, 1
  // that gives 354. The spray receives the first two switches and is repeated 40 times when the
  // second is 0 and 20 times when it is 1.
  Row(t, 349, {"EF_WATERFALL"},
      {Call(R::SpawnWaterfall, "", 0, 0, 0), Call(R::SpawnWaterSpray, 0, 0).Times(40)});
  Row(t, 350, {"EF_WATERFALL_2"},
      {Call(R::SpawnWaterfall, "", 1, 0, 0), Call(R::SpawnWaterSpray, 1, 0).Times(40)});
  Row(t, 351, {"EF_WATERFALL_3"},
      {Call(R::SpawnWaterfall, "", 0, 1, 0), Call(R::SpawnWaterSpray, 0, 1).Times(20)});
  Row(t, 352, {"EF_WATERFALL_4"},
      {Call(R::SpawnWaterfall, "", 1, 1, 0), Call(R::SpawnWaterSpray, 1, 1).Times(20)});
  Row(t, 353, {"EF_WATERFALL_5"},
      {Call(R::SpawnWaterfall, "", 0, 0, 1), Call(R::SpawnWaterSpray, 0, 0).Times(40)});
  Row(t, 354, {"EF_WATERFALL_6"},
      {Call(R::SpawnWaterfall, "", 1, 0, 1), Call(R::SpawnWaterSpray, 1, 0).Times(40)});
  Row(t, 355, {"EF_WATERFALL_7"},
      {Call(R::SpawnWaterfall, "", 0, 1, 1), Call(R::SpawnWaterSpray, 0, 1).Times(20)});
  Row(t, 356, {"EF_WATERFALL_8"},
      {Call(R::SpawnWaterfall, "", 1, 1, 1), Call(R::SpawnWaterSpray, 1, 1).Times(20)});
  // Like the other empty rows, this one gives the id a name and nothing to do.
  Row(t, 357, {"EF_NO_STEP_357"}, {});
  Row(t, 358, {"EF_GHOST"}, {Call(R::PlayGhost, 0)});
  Row(t, 359, {"EF_GHOST_2"}, {Call(R::PlayGhost, 1)});
  Row(t, 360, {"EF_GHOST_3"}, {Call(R::PlayGhost, 2)});
  Row(t, 361, {"EF_KI_CANNON"},
      {Wave("effect\\기공포.wav").At(20), Bit(0x1).Frames(0, 10), Tint(255, 0, 255).Frames(0, 10),
       Call(R::PlayKiCannon), Teardown(fx::RestoreOwnerColour)});
  Row(t, 362, {"EF_GHOST_LIGHTS_2"}, {Call(R::SpawnGhostLights, 1)});
  Row(t, 363, {"EF_EVENT_SPRITES"}, {Call(R::PlayEventSprites, 0)});
  Row(t, 364, {"EF_EVENT_SPRITES_2"}, {Call(R::PlayEventSprites, 1)});
  // The falling picture and the mark on the ground are separate calls, both made without a frame
  // limit, so the routines themselves have to decide when to act. Rows 497 to 499 are built the
  // same way.
  Row(t, 365, {"EF_PRESSURE"},
      {Wave("effect\\프레셔.wav").At(3), Call(R::SpawnDroppingPicture, "effect\\cross_old.bmp", 0),
       Call(R::SpawnImpactDecal, "effect\\explosive_1_128.bmp", -28, 0)});
  // SpawnRadialBurst serves several rows, and its last number tells them apart: 0 here, 2 in rows
  // 377 and 618, 3 in 386, 4 in 399, and 5 in 400 and 628.
  Row(t, 366, {"EF_SACRIFICE"},
      {Wave("effect\\세크리파이스.wav").At(22),
       Call(R::SpawnRadialBurst, "effect\\alpha_center.tga", 0, 0).Times(5).Loop(0, 1),
       Bit(0x8).Frames(20, 40), Tint(255, 200, 200).Frames(20, 40),
       Teardown(fx::RestoreOwnerColour)});
  Row(t, 367, {"EF_EFFECT_367"}, {Call(R::PlayEffect367)});
  // Flag and tint have no frame limit and there is no teardown, so this row itself does not give
  // the owner its old colour back.
  Row(t, 368, {"EF_OWNER_TINT_RED"}, {Bit(0x1), Tint(255, 100, 100)});
  Row(t, 369, {"EF_TWOHAND_3"},
      {Wave("effect\\knight_twohandquicken.wav").At(0), Tint(255, 255, 160), Str()});
  Row(t, 370, {"EF_CROSS_OLD"}, {Call(R::SpawnFloatingIcons, "effect\\cross_old.bmp", 9)});
  Row(t, 371, 372, {"EF_ANGEL_2", "EF_DEVIL"}, {Str()});
  Row(t, 373, {"EF_CHIMNEY_SMOKE_2"}, {Call(R::PlayChimneySmoke2)});
  Row(t, 491, 492, {"EF_RICE_CAKE", "EF_RAMADAN"}, {Str()});
  Row(t, 493, {"EF_ASSASIN_ENCHANTPOISON_3"},
      {Call(R::PlayAssasinEnchantpoison3), Blink(255, 0, 255).Frames(0, 80)});
  Row(t, 494, {"EF_CRU_SHIELD_BOOMERANG_2"}, {Call(R::ThrowBoomerang, "effect\\토마.bmp")});
  // Four sounds, ten frames apart from frame 1, and four pairs of shield and sword. The number of
  // pairs and the number of sounds are written separately, so one more strike needs both.
  Row(t, 495, {"EF_SUBDUE_TIGER"},
      {Wave("effect\\복호격.wav").At(1), Wave("effect\\복호격.wav").At(11),
       Wave("effect\\복호격.wav").At(21), Wave("effect\\복호격.wav").At(31),
       Pair(Call(R::PlaySubdueTiger, "effect\\shield.bmp", 5),
            Call(R::PlaySubdueTiger, "effect\\sword.bmp", 9), 4)});
  Row(t, 496, {"EF_BLACK_MAXIMIZE_POWER_SWORD_BIC"},
      {Call(R::PlayBlackMaximizePowerSwordBic, "effect\\a01.bmp"),
       Blink(250, 250, 250).Frames(10, 30)});
  // Rows 497 to 499 number the falling pictures 1, 2, 3, but the marks 1, 2, 0, so the second
  // number cannot be taken from the first.
  Row(t, 497, {"EF_RED_SLIM_POTION"},
      {Call(R::SpawnDroppingPicture, "유저인터페이스\\레드슬림포션.bmp", 1),
       Call(R::SpawnImpactDecal, "effect\\bbbb.bmp", -16, 1)});
  Row(t, 498, {"EF_YELLOW_SLIM_POTION"},
      {Call(R::SpawnDroppingPicture, "유저인터페이스\\옐로우슬림포션.bmp", 2),
       Call(R::SpawnImpactDecal, "effect\\bbbb.bmp", -16, 2)});
  Row(t, 499, {"EF_WHITE_SLIM_POTION"},
      {Call(R::SpawnDroppingPicture, "유저인터페이스\\화이트슬림포션.bmp", 3),
       Call(R::SpawnImpactDecal, "effect\\bbbb.bmp", -16, 0)});
  Row(t, 500, {"EF_OWNER_BLINK_BLUE"}, {Bit(0x8).Frames(0, 30), Blink(0, 0, 255).Frames(0, 30)});
  // SpinWhileStanding works out its speed from the frame, so it is left without a frame limit and
  // runs for the whole effect.
  Row(t, 501, {"EF_OWNER_SPIN"},
      {Wave("effect\\EF_BeginSpell.wav").At(0), Custom(SpinWhileStanding)});
  Row(t, 502, {"EF_BEGINSPELL_BLINK"},
      {Wave("effect\\EF_BeginSpell.wav").At(0), Bit(0x8).Frames(0, 140),
       Blink(250, 250, 100).Frames(0, 140)});
  // The second sound comes at frame 145, so the id's duration has to be longer than that for it to
  // be heard.
  Row(t, 503, {"EF_T_CASTING"},
      {Wave("effect\\T_캐스팅.wav").At(0), Wave("effect\\T_영혼.wav").Y(-50).At(145),
       Call(R::PlayTCasting, "effect\\whitelight.tga"), Call(R::PlaySoulLetters, 0)});
  Row(t, 504, {"EF_SPIRIT_SPHERE_2"}, {Call(R::SpawnLightningColumn, 1)});
  Row(t, 505, {"EF_PRIEST_SUFFRAGIUM"},
      {Wave("effect\\priest_suffragium.wav").At(0), Blink(250, 250, 100).Frames(10, 35)});
  Row(t, 506, {"EF_WHITELIGHT_2"}, {Call(R::PlayWhitelight2, "effect\\whitelight.tga")});
  Row(t, 507, 508, {"EF_MAPAE", "EF_ITEMPOKJUK"}, {Str()});
  Row(t, 509, {"EF_EVENT_SPRITES_3"}, {Call(R::PlayEventSprites, 2)});
  Row(t, 510, {"EF_ASURA_LETTERS_2"}, {Call(R::PlayAsuraLetters, 1)});
  Row(t, 511, {"EF_NO_STEP_511"}, {});
  // Pair adds eight calls here, followed by the same shake and sound at frame 44 as in row 303.
  Row(t, 512, {"EF_CHAIN_CRUSH_2"},
      {Pair(Call(R::SpawnLineStreaks, 10), Call(R::SpawnLineStreaks, 11), 4), Shake().At(44),
       Wave("effect\\연주붕격.wav").At(44), Bit(0x8).Frames(20, 100),
       Tint(255, 255, 150).Frames(20, 100), Teardown(fx::RestoreOwnerColour)});
  Row(t, 513, {"EF_MAGIC_TARGET"}, {Call(R::PlayMagicTarget)});
  Row(t, 514, {"EF_RING_BLUE_7"}, {Call(R::PlayEffect514, "effect\\ring_blue.tga")});
  Row(t, 515, {"EF_FOG_4"}, {Call(R::SpawnFogLayers, 3).Times(80)});
  Row(t, 516, {"EF_FOG_5"}, {Call(R::SpawnFogLayers, 4).Times(80)});
  Row(t, 517, {"EF_WHITE02_4"}, {Call(R::PlayEffect517, "effect\\white02.bmp")});
  Row(t, 518, {"EF_WIZARD_FIRE_PILLAR_B"},
      {Wave("effect\\wizard_fire_pillar_b.wav").At(30),
       Call(R::PlayWizardFirePillarB, "effect\\whitelight.tga", 0).Times(4)});
  Row(t, 519, {"EF_EVENT_SPRITES_4"}, {Call(R::PlayEventSprites, 3)});
  Row(t, 520, {"EF_CRU_SHIELD_BOOMERANG_3"},
      {Call(R::PlayCruShieldBoomerang3, "effect\\shield_boomerang.bmp")});
  Row(t, 521, {"EF_OWNER_BLINK_WHITE"},
      {Bit(0x8).Frames(10, 50), Blink(255, 255, 255).Frames(10, 50)});
  Row(t, 522, {"EF_EFFECT_522"}, {Call(R::PlayEffect522)});
  // Fourteen rows that differ in the picture alone; its number is the id minus 522, so 523 shows
  // Tarot01 and 536 shows Tarot14.
  Row(t, 523, {"EF_TAROT01"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot01.tga", 1)});
  Row(t, 524, {"EF_TAROT02"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot02.tga", 1)});
  Row(t, 525, {"EF_TAROT03"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot03.tga", 1)});
  Row(t, 526, {"EF_TAROT04"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot04.tga", 1)});
  Row(t, 527, {"EF_TAROT05"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot05.tga", 1)});
  Row(t, 528, {"EF_TAROT06"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot06.tga", 1)});
  Row(t, 529, {"EF_TAROT07"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot07.tga", 1)});
  Row(t, 530, {"EF_TAROT08"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot08.tga", 1)});
  Row(t, 531, {"EF_TAROT09"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot09.tga", 1)});
  Row(t, 532, {"EF_TAROT10"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot10.tga", 1)});
  Row(t, 533, {"EF_TAROT11"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot11.tga", 1)});
  Row(t, 534, {"EF_TAROT12"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot12.tga", 1)});
  Row(t, 535, {"EF_TAROT13"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot13.tga", 1)});
  Row(t, 536, {"EF_TAROT14"}, {Call(R::SpawnPictureBillboard, "effect\\Tarot14.tga", 1)});
  Row(t, 537, {"EF_FIREWALL_2"},
      {Shake().At(5), Call(R::PlayFirewall2, "effect\\ring_black.tga", 33)});
  Row(t, 538, {"EF_OWNER_BLINK_GREEN"}, {Bit(0x8).Frames(0, 30), Blink(0, 255, 0).Frames(0, 30)});
  // Two bottles are thrown by one effect. They use different numbers, 10 and 11, where the rows
  // that throw a single item use 0 to 3.
  Row(t, 539, {"EF_FIRE_BOTTLE"},
      {Call(R::ThrowItemIcon, "유저인터페이스\\item\\화염병.bmp", 10),
       Call(R::ThrowItemIcon, "유저인터페이스\\item\\염산병.bmp", 11)});
  Row(t, 540, {"EF_OWNER_MOD_10_3"}, {Bit(0x10).Frames(0, 15).Level(-3, 45)});
  Row(t, 541, {"EF_BERSERK_POTION"},
      {Call(R::ThrowItemIcon, "유저인터페이스\\item\\버서크포션.bmp", 1)});
  // The limit of 150 is needed by BlinkLevelByFrame: it divides the frame by 3 for this id, which
  // reaches full strength, 50, at exactly frame 150. The flag and the level step should keep the
  // same range.
  Row(t, 542, {"EF_OWNER_MOD_4000_2"},
      {Bit(0x4000).Frames(0, 150), Custom(BlinkLevelByFrame).Frames(0, 150)});
  // Fades in, holds and fades out with one flag. The level climbs from 0 to 25 over frames 0 to
  // 25, no level entry touches frames 26 to 150, and from 151 to 175 it is 176 minus the frame, so
  // it falls from 25 to 1. The peak of one slope is the start of the other, so they have to be
  // changed together.
  Row(t, 543, {"EF_TWARM_MAGIC"},
      {Bit(0x4000).Frames(0, 199), Bit(0x4000).Frames(0, 25).Level(1, 0),
       Bit(0x4000).Frames(151, 175).Level(-1, 176),
       Call(R::PlayTWarmMagic, "effect\\white02.bmp", 1)});
  // The level step stops after frame 200, when it has written 50; the flag has no limit, so the
  // owner keeps blinking at the last level written.
  Row(t, 544, {"EF_OWNER_MOD_40000"}, {Bit(0x40000), Custom(BlinkLevelByFrame).Frames(0, 200)});
  Row(t, 545, {"EF_EVENT_SPRITES_5"}, {Call(R::PlayEventSprites, 4)});
  Row(t, 546, {"EF_TWARM_MAGIC_2"}, {Call(R::PlayTWarmMagic, "effect\\white02.bmp", 2)});
  Row(t, 547, {"EF_T_WIND_MAGIC"},
      {Wave("effect\\T_바람마법.wav").At(10), Call(R::PlayTWindMagic, "effect\\270바람.tga")});
  // A steep rise: slope 3 takes the level from 0 to 48 by frame 16. Row 549 does the same for
  // another flag.
  Row(t, 548, {"EF_OWNER_MOD_40000_2"}, {Bit(0x40000).Frames(0, 16).Level(3, 0)});
  Row(t, 549, {"EF_OWNER_MOD_4000_3"}, {Bit(0x4000).Frames(0, 16).Level(3, 0)});
  // The offset is 0 although the range starts at frame 31, so the phase begins at 31 and ends at
  // 50. Compare row 415, whose offset cancels the starting frame.
  Row(t, 550, {"EF_OWNER_MOD_2000_3"}, {Bit(0x2000).Frames(31, 50).Phase(1, 0)});
  Row(t, 551, {"EF_TENERGY_RELEASE"}, {Call(R::PlayTEnergyRelease, 0)});
  Row(t, 552, {"EF_RING_BLUE_8"}, {Call(R::PlayEffect552, "effect\\ring_blue.tga")});
  // Five kicks, 15 frames apart, each sounding higher up than the one before: 0, -15, -30, -45 and
  // -50. The last step is 5 and not 15, so the heights cannot be worked out from the frames.
  Row(t, 553, {"EF_T_FLYING_KICK_2"},
      {Wave("effect\\T_날라차기.wav").At(5), Wave("effect\\T_날라차기.wav").At(20).Y(-15),
       Wave("effect\\T_날라차기.wav").At(35).Y(-30), Wave("effect\\T_날라차기.wav").At(50).Y(-45),
       Wave("effect\\T_날라차기.wav").At(65).Y(-50),
       Call(R::PlayTFlyingKick2, "effect\\270바람.tga", 0),
       Call(R::PlayTFlyingKick2, "effect\\270바람.tga", 1)});
  Row(t, 554, {"EF_FREEZE_A"}, {Call(R::SpawnPictureBillboard, "effect\\freeze_a.bmp", 2)});
  Row(t, 555, {"EF_T_ENERGY_RELEASE"},
      {Wave("effect\\T_에너지방출.wav").At(0), Call(R::PlayTEnergyRelease, 1)});
  Row(t, 556, {"EF_THUNDER_BALL_0001"},
      {Call(R::PlayThunderBall0001, "effect\\thunder_ball_0001.bmp", 1)});
  // Rows 557 to 560 count two switches in the same way as rows 349 to 352: the id is 557 plus the
  // first and twice the second. Row 711 uses the same routine with 10 as its second and third
  // numbers.
  Row(t, 557, {"EF_WATERFALL_9"}, {Call(R::SpawnWaterfall2, 0, 0, 0)});
  Row(t, 558, {"EF_WATERFALL_10"}, {Call(R::SpawnWaterfall2, 1, 0, 0)});
  Row(t, 559, {"EF_WATERFALL_11"}, {Call(R::SpawnWaterfall2, 0, 1, 0)});
  Row(t, 560, {"EF_WATERFALL_12"}, {Call(R::SpawnWaterfall2, 1, 1, 0)});
  Row(t, 561, {"EF_EFFECT_561"}, {Call(R::PlayEffect561, 0)});
  Row(t, 562, {"EF_EFFECT_562"}, {Call(R::PlayEffect561, 1)});
  // One shake in every five frames from 0 to 99 makes twenty in all.
  Row(t, 563, {"EF_SCREEN_SHAKE_REPEAT"}, {Shake().Frames(0, 99).Every(5, 1)});
  Row(t, 564, {"EF_RED_CAST_CIRCLE_2"}, {Call(R::PlayRedCastCircle, "effect\\ring_red.tga")});
  Row(t, 565, {"EF_MOONLIGHT_1"}, {Wave("effect\\h_moonlight_1.wav").At(0), Str()});
  Row(t, 566, {"EF_MOONLIGHT_2"}, {Wave("effect\\h_moonlight_2.wav").At(0), Str()});
  Row(t, 567, {"EF_MOONLIGHT_3"}, {Wave("effect\\h_moonlight_3.wav").At(0), Str()});
  Row(t, 568, {"EF_H_LEVELUP"}, {Wave("levelup.wav").At(0), Str()});
  Row(t, 569, {"EF_DEFENSE"}, {Str()});
  Row(t, 570, {"EF_CASTLING"}, {Call(R::PlayNamedSprite, 0)});
  Row(t, 571, {"EF_BLOOD_LUST"}, {Call(R::PlayNamedSprite, 1)});
  Row(t, 572, {"EF_T_WARM_MAGIC"},
      {Wave("effect\\T_따듯한마법.wav").At(10), Call(R::PlayTWarmMagic, "effect\\white02.bmp", 3)});
  Row(t, 573, {"EF_WHITE_HERB"}, {Call(R::SpawnItemIconShower, 0).Times(80)});
  Row(t, 574, {"EF_WHITE_HERB_2"}, {Call(R::SpawnItemIconShower, 1).Times(80)});
  Row(t, 575, {"EF_WHITE_HERB_3"}, {Call(R::SpawnItemIconShower, 2).Times(80)});
  Row(t, 576, {"EF_ITEM_THUNDER"}, {Call(R::PlayNamedSprite, 2)});
  Row(t, 577, {"EF_ITEM_CLOUD"}, {Call(R::PlayNamedSprite, 3)});
  Row(t, 578, {"EF_ITEM_CURSE"}, {Call(R::PlayNamedSprite, 4)});
  Row(t, 579, {"EF_ITEM_ZZZ"}, {Call(R::PlayNamedSprite, 5)});
  Row(t, 580, {"EF_ITEM_RAIN"}, {Call(R::PlayNamedSprite, 6)});
  Row(t, 581, {"EF_CLOUD_PUFFS_5"}, {Call(R::SpawnCloudPuffs, "effect\\cloud11.tga", 11)});
  Row(t, 582, {"EF_ANGEL_3"},
      {Call(R::SpawnAngelFeathers, 11, 0), Call(R::SpawnAngelFeathers, 10, 0)});
  Row(t, 583, {"EF_M_EF01"}, {Call(R::PlayNamedSprite, 7)});
  Row(t, 584, {"EF_M_EF02"}, {Wave("effect\\풀버스터.wav").At(5), Call(R::PlayNamedSprite, 8)});
  Row(t, 585, {"EF_M_EF03"}, {Call(R::PlayNamedSprite, 9)});
  Row(t, 586, {"EF_M_EF04"}, {Call(R::PlayNamedSprite, 10)});
  Row(t, 587, {"EF_M_EF05"}, {Call(R::PlayNamedSprite, 11)});
  Row(t, 588, {"EF_M_EF06"}, {Call(R::PlayNamedSprite, 12)});
  Row(t, 589, {"EF_M_EF07"}, {Call(R::PlayNamedSprite, 13)});
  // Both calls wait for frame 15 and differ in their number, 0 and 45. Row 337 passes the same two
  // numbers to another routine.
  Row(t, 590, {"EF_MAGIC_BLUE"},
      {Call(R::PlayMagicBlue, 0).At(15), Call(R::PlayMagicBlue, 45).At(15)});
  Row(t, 591, {"EF_NO_STEP_591"}, {});
  Row(t, 592, {"EF_FOG_6"}, {Call(R::SpawnFogLayers, 5).Times(80)});
  // Six foods with one shared sound. The animations differ because Init loads them by id.
  Row(t, 593, 598,
      {"EF_FOOD_STR", "EF_FOOD_INT", "EF_FOOD_VIT", "EF_FOOD_AGI", "EF_FOOD_DEX", "EF_FOOD_LUK"},
      {Wave("_heal_effect.wav").At(0), Str()});
  Row(t, 599, {"EF_BEGINSPELL_BLINK_2"},
      {Wave("effect\\EF_BeginSpell.wav").At(5), Blink(250, 250, 100).Frames(5, 25)});
  Row(t, 600, {"EF_VENOM_KNIFE"},
      {Call(R::ThrowItemIcon, "유저인터페이스\\item\\베넘나이프.bmp", 3)});
  Row(t, 601, {"EF_SIGHT_2"}, {Call(R::PlaySight2)});
  // The sound comes at frame 20, one frame before the flag and the blinking. The phase has no
  // offset, so it begins at 21.
  Row(t, 602, {"EF_HIT6_2"},
      {Wave("effect\\ef_hit6.wav").At(20), Bit(0x2000).From(21).Phase(1, 0),
       Blink(250, 50, 50).From(21)});
  Row(t, 603, {"EF_FIREHIT_2"}, {Str()});
  Row(t, 604, {"EF_CCONFINE_2"}, {Call(R::PlayStatusSprite, 2)});
  // StopEffect604 sends its message on every call, so At(0) keeps it to one request. The effect to
  // be stopped is the one in row 604.
  Row(t, 605, {"EF_STOP_EFFECT_604"}, {Custom(StopEffect604).At(0)});
  Row(t, 606, {"EF_MON_INNER_FORCE_2"}, {Call(R::PlaySkillSprite, 2)});
  Row(t, 607, {"EF_MON_INNER_FORCE_3"}, {Call(R::PlaySkillSprite, 1)});
  Row(t, 608, {"EF_COOK_SUC"}, {Wave("_heal_effect.wav").At(45), Str().Keep()});
  Row(t, 609, {"EF_COOK_FAIL"}, {Wave("caramel_die.wav").At(50), Str().Keep()});
  Row(t, 610, {"EF_SUCCESS"},
      {Wave("_heal_effect.wav").At(0), Call(R::SpawnPictureBillboard, "effect\\success.bmp", 3)});
  Row(t, 611, {"EF_FAILED"},
      {Wave("caramel_die.wav").At(0), Call(R::SpawnPictureBillboard, "effect\\failed.bmp", 3)});
  Row(t, 612, {"EF_ITEMPOKJUK_2"}, {Call(R::PlayNamedSprite, 14), Str()});
  Row(t, 613, {"EF_SHURIKEN"}, {Call(R::ThrowItemIcon, "유저인터페이스\\item\\수리검.bmp", 3)});
  Row(t, 614, {"EF_KUNAI_POISON"},
      {Call(R::ThrowItemIcon, "유저인터페이스\\item\\쿠나이_독.bmp", 3)});
  Row(t, 615, {"EF_FUUMA_BLAZE"},
      {Call(R::ThrowItemIcon, "유저인터페이스\\item\\풍마_열화.bmp", 3)});
  Row(t, 616, {"EF_COIN_A"}, {Call(R::ThrowItemIcon, "effect\\coin_a.bmp", 3)});
  Row(t, 617, {"EF_AFTERIMAGES"},
      {Call(R::SpawnAfterimages), Teardown(fx::RestoreOwnerColour)});
  Row(t, 618, {"EF_FIREARROW_2"},
      {Call(R::PlayFirearrow2),
       Call(R::SpawnRadialBurst, "effect\\alpha_center.tga", 0, 2).Times(2).Loop(0, 1)});
  Row(t, 619, {"EF_WIZARD_EARTHSPIKE_3"}, {Call(R::PlayEarthSpike, 2)});
  Row(t, 620, {"EF_SPINNING_RING_4"},
      {Call(R::SpawnSpinningRing, "effect\\ring_blue.tga", 14, 0, 0)});
  // PlayWindBlade has signature SI, but the row gives just the texture; the missing integer is
  // left to PerLevel, so this call must not lose that marker.
  Row(t, 621, {"EF_WIND_BLADE"},
      {Wave("effect\\풍인.wav").At(0), Call(R::PlayWindBlade, "effect\\270바람.tga").PerLevel()});
  Row(t, 622, {"EF_THUNDERSTORM_2"}, {Call(R::PlayThunderstorm2)});
  Row(t, 623, {"EF_PIERCING_SHOT"},
      {Wave("effect\\피어싱샷.wav").At(28),
       Pair(Call(R::SpawnLineStreaks, 20), Call(R::SpawnLineStreaks, 21), 4)});
  Row(t, 624, {"EF_T_WIND_RELEASE"},
      {Wave("effect\\t_바람방출.wav").At(0), Call(R::PlayTWindRelease, "effect\\270바람.tga")});
  // The default formula in BlinkLevelByFrame changes its result once every four frames, so writing
  // it in one frame of four misses no value. The flag has the same rhythm and is off in the frames
  // between.
  Row(t, 625, {"EF_OWNER_MOD_4000_4"},
      {Bit(0x4000).Every(4, 1), Custom(BlinkLevelByFrame).Every(4, 1)});
  Row(t, 626, {"EF_OWNER_MOD_40000_3"},
      {Bit(0x40000).Every(4, 1), Custom(BlinkLevelByFrame).Every(4, 1)});
  // Four different pictures with the same number, 5, so they are written out one by one; Pair
  // could only alternate two.
  Row(t, 627, {"EF_DISARM"},
      {Wave("effect\\디스암.wav").At(21),
       Call(R::PlaySubdueTiger, "유저인터페이스\\item\\골드룩스.bmp", 5),
       Call(R::PlaySubdueTiger, "유저인터페이스\\item\\더개리슨.bmp", 5),
       Call(R::PlaySubdueTiger, "유저인터페이스\\item\\더블샷건.bmp", 5),
       Call(R::PlaySubdueTiger, "유저인터페이스\\item\\더스크.bmp", 5)});
  Row(t, 628, {"EF_DUST_SHOT"},
      {Wave("effect\\더스트샷.wav").At(0),
       Call(R::SpawnRadialBurst, "effect\\alpha_center.tga", 0, 5).Times(6).Loop(0, 1)});
  Row(t, 629, {"EF_SPIRIT_SPHERE_3"}, {Call(R::SpawnLightningColumn, 3)});
  Row(t, 630, {"EF_SHADOW_SLASH"},
      {Wave("effect\\그림자베기.wav").At(0), Call(R::PlayNamedSprite, 15)});
  Row(t, 631, {"EF_TATAMI"}, {Call(R::PlayNamedSprite, 16)});
  Row(t, 632, {"EF_MIST_SLASH"},
      {Wave("effect\\안개베기.wav").At(0), Call(R::PlayNamedSprite, 17)});
  Row(t, 633, {"EF_FLASH_SLASH"}, {Wave("effect\\일섬.wav").At(0), Call(R::PlayNamedSprite, 18)});
  Row(t, 634, {"EF_FLAME_FORMATION"}, {Call(R::PlayNamedSprite, 19)});
  Row(t, 635, {"EF_FIRE_DRAGON"}, {Wave("effect\\폭염룡.wav").At(0), Str()});
  Row(t, 636, {"EF_ICY"}, {Wave("effect\\빙정락.wav").At(0), Str()});
  Row(t, 637, {"EF_DESPERADO"},
      {Wave("effect\\데스페라도.wav").At(10), Call(R::PlayNamedSprite, 20)});
  Row(t, 638, {"EF_LIGHTNING_SPHERE"}, {Call(R::PlayNamedSprite, 21)});
  Row(t, 639, {"EF_BLIND_SPHERE"}, {Call(R::PlayNamedSprite, 22)});
  Row(t, 640, {"EF_POISON_SPHERE"}, {Call(R::PlayNamedSprite, 23)});
  Row(t, 641, {"EF_FREEZING_SPHERE"}, {Call(R::PlayNamedSprite, 24)});
  Row(t, 642, {"EF_FLARE_SPHERE"}, {Call(R::PlayNamedSprite, 25)});
  Row(t, 643, {"EF_RAPID_SHOWER"},
      {Wave("effect\\래피드샤워.wav").At(20), Call(R::PlayNamedSprite, 26)});
  Row(t, 644, {"EF_MAGICAL_BULLET"},
      {Wave("effect\\매지컬블릿.wav").At(0), Call(R::PlayNamedSprite, 27)});
  Row(t, 645, {"EF_SPREAD"}, {Call(R::PlayNamedSprite, 28)});
  Row(t, 646, {"EF_TRACKING"}, {Str()});
  Row(t, 647, {"EF_TRACKING_2"}, {Call(R::PlayNamedSprite, 29)});
  Row(t, 648, {"EF_TRIPLE_ACTION"},
      {Wave("effect\\트리플액션.wav").Listener().At(25), Call(R::PlayNamedSprite, 30)});
  Row(t, 649, {"EF_BULLS_EYE"}, {Str()});
  Row(t, 650, {"EF_MJIN2"},
      {Call(R::PlayMjin22, "effect\\mjin2.tga", 0), Call(R::PlayMjin22, "effect\\mjin.tga", 1),
       Call(R::PlayMjin23, "effect\\pikapika2.bmp"), Call(R::PlayMjin2, "effect\\ring_blue.tga")});
  Row(t, 651, {"EF_MJIN2_2"},
      {Call(R::PlayMjin22, "effect\\mjin2.tga", 2), Call(R::PlayMjin22, "effect\\mjin.tga", 3),
       Call(R::PlayMjin222, "effect\\mpa3.tga", 2, 0).Times(10).Loop(0, 2)});
  // The marker steps send their message on each call, hence At(0) in this row and the next two.
  // This one adds a sound; row 653 shows the same red marker in silence.
  Row(t, 652, {"EF_HIT2_4"}, {Wave("effect\\EF_hit2.wav").At(0), Custom(RedMarker).At(0)});
  Row(t, 653, {"EF_OWNER_MARKER"}, {Custom(RedMarker).At(0)});
  Row(t, 654, {"EF_OWNER_MARKER_2"}, {Custom(MagentaMarker).At(0)});
  // Rows 655 and 656 belong to the same flag. The level climbs by one per frame here; in row 656
  // it begins at 200 and falls by 5 a frame, which gives 5 at frame 39, the last frame of its
  // range.
  Row(t, 655, {"EF_OWNER_MOD_80000"}, {Bit(0x80000).Level(1, 0, 200)});
  Row(t, 656, {"EF_OWNER_MOD_80000_2"}, {Bit(0x80000).Frames(0, 39).Level(-5, 200)});
  // Eight ids and eight names. The names have to be listed even though nothing runs, because an id
  // without one gets an empty string.
  Row(t, 657, 664,
      {"EF_NO_STEP_657", "EF_NO_STEP_658", "EF_NO_STEP_659", "EF_NO_STEP_660", "EF_NO_STEP_661",
       "EF_NO_STEP_662", "EF_NO_STEP_663", "EF_NO_STEP_664"},
      {});
  Row(t, 665, {"EF_THUNDERSTORM_PARTICLE"}, {Call(R::PlayThunderstormParticle)});
  // The three shakes are spaced 35 frames apart: 0, 35 and 70. Shake().At(0) starts together with
  // the sound.
  Row(t, 666, {"EF_EARTHQUAKE"},
      {Wave("effect\\earth_quake.wav").At(0), Call(R::PlayNamedSprite, 31), Shake().At(0),
       Shake().At(35), Shake().At(70)});
  // Slope 8 takes the level from 0 to 192 over frames 0 to 24. The flag has no limit of its own
  // and stays on afterwards.
  Row(t, 667, {"EF_OWNER_MOD_2_2"}, {Bit(0x2), Bit(0x2).Frames(0, 24).Level(8, 0)});
  Row(t, 668, {"EF_DFEAR"}, {Wave("effect\\dragonfear.wav").At(0), Shake().At(0), Str().Keep()});
  Row(t, 669, {"EF_WIDEB"},
      {Wave("effect\\wideb.wav").At(0), Call(R::SpawnPoisonFog, 1), Str().Keep()});
  Row(t, 670, {"EF_DFEAR_2"}, {Str()});
  Row(t, 671, {"EF_HANMOON1_2"}, {Call(R::SpawnGroundPicture, "effect\\hanmoon1.tga", 3)});
  Row(t, 672, {"EF_HANMOON2_2"}, {Call(R::SpawnGroundPicture, "effect\\hanmoon2.tga", 3)});
  Row(t, 673, {"EF_POISON_F_2"}, {Call(R::SpawnPoisonFog, 2)});
  Row(t, 674, {"EF_CURSE_2"}, {Call(R::SpawnFloatingIcons, "effect\\curse.bmp", 6)});
  Row(t, 675, {"EF_KYRIE_GUARD_2"}, {Call(R::PlayKyrieGuard, "effect\\guardK.tga", 2)});
  Row(t, 676, {"EF_DECAGILITY_2"},
      {Call(R::SpawnPictureBillboard, "effect\\blast_mine##clock.bmp", 4),
       Wave("effect\\EF_DecAgility.wav").At(10)});
  Row(t, 677, {"EF_CWOUND"}, {Wave("effect\\wideb.wav").At(0), Str().Keep()});
  Row(t, 678, {"EF_GHOST_LIGHTS_3"}, {Call(R::SpawnGhostLights, 2)});
  Row(t, 679, {"EF_ENDLESS_RING_3"}, {Call(R::SpawnEndlessRing, "effect\\ring_white.tga", 1)});
  Row(t, 680, {"EF_SPARKLE_DISC_2"}, {Call(R::SpawnSparkleDisc, "effect\\pikapika2.bmp", 1)});
  // The last numbers 12, 13, 11 and 10 go with the position in the list and not with the picture:
  // row 700 uses the same four in the same order with other pictures, sharing just the second.
  Row(t, 681, {"EF_SPHERE2"},
      {Call(R::SpawnPictureBillboard, "effect\\구체2.bmp", 12),
       Call(R::SpawnPictureBillboard, "effect\\구체3.bmp", 13),
       Call(R::SpawnPictureBillboard, "effect\\구체4.bmp", 11),
       Call(R::SpawnPictureBillboard, "effect\\구체5.bmp", 10)});
  Row(t, 682, {"EF_FIREWORKS_LOVE"}, {Call(R::PlayNamedSprite, 32)});
  Row(t, 683, {"EF_FIREWORKS_WHITEDAY"}, {Call(R::PlayNamedSprite, 33)});
  Row(t, 684, {"EF_FIREWORKS_VALENTINE"}, {Call(R::PlayNamedSprite, 34)});
  Row(t, 685, {"EF_FIREWORKS_BIRTHDAY"}, {Call(R::PlayNamedSprite, 35)});
  Row(t, 686, {"EF_FIREWORKS_CHRISTMAS"}, {Call(R::PlayNamedSprite, 36)});
  // Three layers of one circle. The outer two entries use 4 and the middle one 14, in this row and
  // the next.
  Row(t, 687, {"EF_MAGIC_CIRCLE1"},
      {Call(R::PlayMjin22, "effect\\마법진1-1.bmp", 4),
       Call(R::PlayMjin22, "effect\\마법진1-2.bmp", 14),
       Call(R::PlayMjin22, "effect\\마법진1-3.bmp", 4)});
  Row(t, 688, {"EF_MAGIC_CIRCLE2"},
      {Call(R::PlayMjin22, "effect\\마법진2-1.bmp", 4),
       Call(R::PlayMjin22, "effect\\마법진2-2.bmp", 14),
       Call(R::PlayMjin22, "effect\\마법진2-3.bmp", 4)});
  Row(t, 689, {"EF_DUST"}, {Call(R::SpawnDustClouds, 0)});
  Row(t, 690, {"EF_DUST_2"}, {Call(R::SpawnDustClouds, 1)});
  Row(t, 691, {"EF_DUST_3"}, {Call(R::SpawnDustClouds, 2)});
  Row(t, 692, {"EF_GHOST_LIGHTS_4"}, {Call(R::SpawnGhostLights, 3)});
  Row(t, 693, {"EF_GLOW01"}, {Call(R::SpawnPictureBillboard, "effect\\glow01.bmp", 14)});
  Row(t, 694, {"EF_GLOW02"}, {Call(R::SpawnPictureBillboard, "effect\\glow02.bmp", 14)});
  Row(t, 695, {"EF_GLOW04"},
      {Call(R::PlayMjin22, "effect\\glow04.bmp", 5),
       Call(R::PlayMjin222, "effect\\mpa3.tga", 2, 2).Times(10).Loop(0, 2)});
  Row(t, 696, {"EF_DUST_4"}, {Call(R::SpawnDustClouds, 3)});
  Row(t, 697, {"EF_FOG_7"}, {Call(R::SpawnFogLayers, 7).Times(80)});
  Row(t, 698, {"EF_FOG_8"}, {Call(R::SpawnFogLayers, 8).Times(80)});
  Row(t, 699, {"EF_FLOWER_LEAF"}, {Str()});
  Row(t, 700, {"EF_SPHERE12"},
      {Call(R::SpawnPictureBillboard, "effect\\구체12.bmp", 12),
       Call(R::SpawnPictureBillboard, "effect\\구체3.bmp", 13),
       Call(R::SpawnPictureBillboard, "effect\\구체14.bmp", 11),
       Call(R::SpawnPictureBillboard, "effect\\구체15.bmp", 10)});
  Row(t, 701, {"EF_GLOW11"}, {Call(R::SpawnPictureBillboard, "effect\\glow11.bmp", 15)});
  Row(t, 702, {"EF_GLOW12B"}, {Call(R::SpawnPictureBillboard, "effect\\glow12b .bmp", 14)});
  Row(t, 703, {"EF_ALPHA_UPPER"},
      {Call(R::PlayEffect703, "effect\\alpha_upper.tga", 0), Call(R::SpawnGhostLights, 4)});
  Row(t, 704, 706, {"EF_MOBILE_EF02", "EF_MOBILE_EF01", "EF_MOBILE_EF03"}, {Str()});
  Row(t, 707, {"EF_MOBILE_EF04"}, {Call(R::PlayNamedSprite, 37)});
  Row(t, 708, {"EF_STORM_MIN"}, {Wave("effect\\wizard_stormgust.wav").At(0), Str()});
  Row(t, 709, {"EF_POKJUK_JAP"}, {Str()});
  // Rows 710 and 712 have the same structure: they differ in the glow picture and in the number
  // given to SpawnGhostLights, 5 here and 7 there.
  Row(t, 710, {"EF_PICTURE_BILLBOARD_3"},
      {Call(R::SpawnPictureBillboard, "effect\\b.bmp", 18),
       Call(R::SpawnPictureBillboard, "effect\\glow02.bmp", 16),
       Call(R::SpawnPictureBillboard, "effect\\glow02.bmp", 17), Call(R::SpawnGhostLights, 5)});
  Row(t, 711, {"EF_WATERFALL2"},
      {Call(R::SpawnWaterfall2, 0, 10, 10), Call(R::SpawnGhostLights, 6).Times(2)});
  Row(t, 712, {"EF_PICTURE_BILLBOARD_4"},
      {Call(R::SpawnPictureBillboard, "effect\\b.bmp", 18),
       Call(R::SpawnPictureBillboard, "effect\\glow03.bmp", 16),
       Call(R::SpawnPictureBillboard, "effect\\glow03.bmp", 17), Call(R::SpawnGhostLights, 7)});
  // The highest id: kEffectIdCount is 714, so 713 is the last valid index. A further id needs a
  // larger count, an entry in the duration table and a row here.
  Row(t, 713, {"EF_NO_STEP_713"}, {});
}

}  // namespace effect_dispatch
