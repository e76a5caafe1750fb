// The animation cue rows (effects 41 to 250 drawn by their .str animation) and the one routine
// that plays them.
#include "effect/scripts/str_cue_scripts.h"

#include <algorithm>
#include <string>

#include "effect/effect_dispatch.h"
#include "effect/effect_env.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"
#include "session/tables/code_page_text.h"
#include "session/tables/per_class_tables.h"

using namespace fx;

namespace {

using E = StrCueEnd;

// The hit sound of the fire element, from the game tables.
void FireHitWave(EffectObject& e) {
  // An empty name from the table plays nothing. The string is local, so the pointer handed to
  // PlayStepWave is good only until this hook returns.
  if (e.m_frame != 0) return;
  const std::string name = GetEnemyHitSound(3);
  if (!name.empty()) effect_dispatch::PlayStepWave(e, name.c_str(), 0, false);
}

// Holy water drops falling from 30 above the effect between frames 65 and 135; the first drop
// makes the effect last 400 frames.
void AspersioDrops(EffectObject& e) {
  // Lets through every fifth frame from 65 to 135, 15 drops in all.
  const int32_t f = e.m_frame;
  if (f <= 60 || f >= 140 || f % 5 != 0) return;
  // Set before the spawn, so the effect is lengthened even when the drop can't be made. Later
  // drops write the same 400, and the row's kAtDuration rule then ends the effect on that frame.
  e.m_duration = 400;
  EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
  if (!p) return;
  p->m_duration = 40;
  p->m_radius = 1.5f;
  p->m_riseSpeed = 0.19f;
  p->m_riseAccel = 0.01f;
  p->m_angle = float(effectRand() % 360);
  p->m_size = 1.2f;
  p->m_matrix.MakeYRotation(radians(p->m_angle));
  // The start point is 1.5 out in the drop's own direction, then 30 up. The second row of a Y
  // rotation is (0, 1, 0), so the subtraction changes only y: an outward (1.5, 0, 0) becomes (1.5,
  // -30, 0).
  const vector3d out = alongRow2(p->m_matrix, 1.5f);
  p->m_anchorOffset = {out.x - 30 * p->m_matrix.m21, out.y - 30 * p->m_matrix.m22,
                       out.z - 30 * p->m_matrix.m23};
  p->m_fadeOutFrame = 30;
  setSprite(*p, EffectRes::kParticle1);
  p->InitElements();
}

// Builds the table in a fixed order: the single-sound rows, then additions and changes through
// row(), then the sort by id, then the conversion of the wave names. A new row belongs before the
// sort.
std::vector<StrCueScript> BuildRows() {
  // Makes a row with a single cue and every other field at its default, so it ends with its
  // animation and its cue plays without a random test.
  auto one = [](int32_t id, int32_t frame, const char* wave, float relY = 0) {
    StrCueScript r;
    r.id = id;
    r.cues = {{frame, wave, relY}};
    return r;
  };
  std::vector<StrCueScript> t = {
      one(41, 0, "effect\\EF_Angelus.wav"),
      one(65, 0, "effect\\thief_invenom.wav"),
      one(66, 0, "effect\\Acolyte_cure.wav"),
      one(68, 0, "effect\\st_mvp.wav"),
      one(69, 0, "effect\\hunter_skidtrap.wav"),
      one(75, 0, "effect\\priest_gloria.wav", 1.0f),
      one(76, 0, "effect\\priest_magnificat.wav"),
      one(77, 0, "effect\\priest_resurrection.wav"),
      one(78, 0, "effect\\priest_recovery.wav"),
      one(83, 0, "effect\\priest_sanctuary.wav"),
      one(84, 60, "effect\\priest_impositio.wav"),
      one(85, 15, "effect\\priest_lexaeterna.wav"),
      one(88, 0, "effect\\priest_suffragium.wav"),
      one(91, 0, "effect\\priest_benedictio.wav"),
      one(92, 0, "effect\\wizard_meteor.wav"),
      one(96, 75, "effect\\wizard_fire_pillar_a.wav"),
      one(97, 0, "effect\\wizard_fire_pillar_b.wav"),
      one(102, 30, "effect\\wizard_fire_pillar_b.wav"),
      one(103, 0, "effect\\black_weapon_perfection.wav"),
      one(106, 20, "effect\\hunter_blastmine.wav"),
      one(107, 0, "effect\\hunter_claymoretrap.wav"),
      one(108, 0, "effect\\hunter_freezingtrap.wav"),
      one(111, 0, "effect\\hunter_springtrap.wav"),
      one(113, 0, "effect\\priest_magnus.wav", 1.0f),
      one(124, 0, "effect\\assasin_poisonreact.wav"),
      one(127, 0, "effect\\assasin_poisonreact.wav"),
      one(129, 10, "effect\\assasin_venomsplasher.wav"),
      one(130, 0, "effect\\knight_twohandquicken.wav"),
      one(131, 0, "effect\\knight_autocounter.wav"),
      one(153, 0, "effect\\ac_concentration.wav"),
      one(154, 15, "effect\\bs_refinesuccess.wav"),
      one(155, 5, "effect\\bs_refinefailed.wav"),
      one(250, 0, "effect\\knight_twohandquicken.wav"),
  };
  // Finds the row of an id or appends an empty one, which keeps ids unique. Appending can move the
  // whole vector, so a returned reference must not be used after the next call with a new id. The
  // search is linear because the rows aren't sorted yet.
  auto row = [&t](int32_t id) -> StrCueScript& {
    for (StrCueScript& r : t)
      if (r.id == id) return r;
    t.push_back({});
    t.back().id = id;
    return t.back();
  };
  // Id 49 is not in the list above, so this makes a row with a hook and no cues.
  row(49).hook = FireHitWave;
  row(67).cues = {{5, "effect\\swordman_provoke.wav"}, {30, "effect\\swordman_provoke.wav"}};
  {
    StrCueScript& r = row(86);
    r.cues = {{70, "effect\\priest_aspersio.wav"}};
    r.hook = AspersioDrops;
    r.end = E::kAtDuration;
  }
  // The first pass creates the row and the other four find it again, leaving five cues of the same
  // wave.
  for (int32_t f : {0, 20, 35, 60, 70}) row(87).cues.push_back({f, "effect\\priest_lexdivina.wav"});
  {
    StrCueScript& r = row(90);
    // Two cues share frame 0 and both play, in this order.
    r.cues = {{0, "effect\\wizard_meteo.wav"},
              {0, "effect\\hunter_blastmine.wav"},
              {10, "effect\\hunter_blastmine.wav"}};
    for (int32_t f : {20, 50, 80, 100, 130, 140, 180, 200})
      r.cues.push_back({f, "effect\\wizard_meteo.wav"});
    // Shakes on frames 50, 100, 150, 200 and 250.
    for (int32_t f = 50; f <= 250; f += 50) r.shakes.push_back({f, 0});
  }
  row(92).shakes = {{40, 0}};
  // Starts on frame 0 at relative height -100, but only about one time in 12.
  row(95).cues = {{0, "effect\\wizard_quagmire.wav", -100, 12}};
  row(101).cues = {{20, "effect\\black_weapon_repair_a.wav"},
                   {55, "effect\\black_weapon_repair_a.wav"}};
  row(102).shakes = {{35, 0}};
  row(104).cues = {{0, "effect\\black_maximize_power_circle.wav"},
                   {40, "effect\\black_maximize_power_sword.wav"},
                   {47, "effect\\black_maximize_power_sword.wav"},
                   {65, "effect\\black_maximize_power_sword_bic.wav"}};
  row(112).cues = {{0, "effect\\priest_kyrie_eleison_b.wav"},
                   {15, "effect\\priest_kyrie_eleison_a.wav"}};
  // These rows keep the cue given above. The long duration goes with kIgnoreEnd: the animation's
  // end no longer stops the effect, so its duration has to carry it.
  for (int32_t id : {130, 250}) {
    row(id).durationAtStart = 9999;
    row(id).end = E::kIgnoreEnd;
  }
  row(133).end = E::kFrame9999;
  row(134).end = E::kFrame9999;
  row(145).end = E::kRewind;
  row(185).end = E::kAtTarget;
  // FindStrCueScript searches by halves and needs ascending ids. Sorting moves rows about, so it
  // waits until no reference from row() is in use.
  std::sort(t.begin(), t.end(),
            [](const StrCueScript& a, const StrCueScript& b) { return a.id < b.id; });
  // Held in the code page from here on.
  for (StrCueScript& r : t)
    for (StrCue& c : r.cues) c.wave = Korean(c.wave);
  // Each cue holds only a pointer, so the text Korean returns has to live as long as the table.
  return t;
}

}  // namespace

const std::vector<StrCueScript>& StrCueScripts() {
  // Built on the first call and constant afterwards, so references and row pointers given out stay
  // good for the rest of the program.
  static const std::vector<StrCueScript> rows = BuildRows();
  return rows;
}

const StrCueScript* FindStrCueScript(int32_t effectId) {
  const std::vector<StrCueScript>& rows = StrCueScripts();
  auto it = std::lower_bound(rows.begin(), rows.end(), effectId,
                             [](const StrCueScript& r, int32_t id) { return r.id < id; });
  // lower_bound gives the first id not below the one asked for, which may be a different one.
  // Asking for 42 lands on row 49 and yields null, and an id above 250 reaches the end, which is
  // tested before it is read.
  return it != rows.end() && it->id == effectId ? &*it : nullptr;
}

bool RunStrCueScript(EffectObject& e, const StrCueScript& row) {
  const int32_t f = e.m_frame;
  // Comes before the hook and the end rule, so both see the new duration on frame 0.
  if (f == 0 && row.durationAtStart > 0) e.m_duration = row.durationAtStart;
  for (const StrCue& c : row.cues) {
    if (c.frame != f) continue;
    // The test for oneIn above 0 comes first and guards the remainder against a zero divisor. A
    // random number is drawn only for a cue that is due and has such a chance.
    if (c.oneIn > 0 && effectRand() % c.oneIn != 0) continue;
    effect_dispatch::PlayStepWave(e, c.wave, c.relY, false);
  }
  for (const StrShake& s : row.shakes)
    if (s.frame == f) effect_link::Shake(s.arg);
  // Must run before the end rule: AspersioDrops may raise m_duration to 400 in the very update in
  // which the old duration would have ended the effect.
  if (row.hook) row.hook(e);
  switch (row.end) {
    case E::kUsual:
      return e.StepStr(0, -80, 0);
    case E::kIgnoreEnd:
      // The step's result is dropped on purpose, since a false here would end the effect with its
      // animation.
      e.StepStr(0, -80, 0);
      return true;
    case E::kAtDuration:
      // Tests for equality, not for having passed the duration, and the animation takes no step on
      // the closing frame.
      if (e.m_frame == e.m_duration) return false;
      e.StepStr(0, -80, 0);
      return true;
    case E::kRewind:
      // A finished animation is rewound and the effect reported as alive, so this rule never ends
      // it.
      if (!e.StepStr(0, -80, 0)) e.RewindStr();
      return true;
    case E::kFrame9999:
      if (e.StepStr(0, -80, 0)) return true;
      // Written only once the step has failed; until then the frame count is left alone.
      e.m_frame = 9999;
      return false;
    case E::kAtTarget:
      // Anchored at the target point; the owner stays where it is.
      return e.StepStrAt(e.m_offset, 0, -80, 0);
  }
  // Every end rule above returns by itself, so this serves only a value outside the enum.
  return true;
}

bool RunStrCueStep(EffectObject& e, bool) {
  // An effect id without a row does nothing here and stays alive, because true is returned.
  const StrCueScript* row = FindStrCueScript(e.m_effectId);
  return row ? RunStrCueScript(e, *row) : true;
}

namespace {
// Takes the row by a given id instead of the effect's own, so the methods below play their row
// whatever m_effectId holds.
bool RunRow(EffectObject& e, int32_t id) {
  const StrCueScript* row = FindStrCueScript(id);
  return row ? RunStrCueScript(e, *row) : true;
}
}  // namespace

bool ScriptedEffects::PlayProvoke(EffectObject& e) { return RunRow(e, 67); }
bool ScriptedEffects::PlayAspersio(EffectObject& e) { return RunRow(e, 86); }
bool ScriptedEffects::PlayLexdivina(EffectObject& e) { return RunRow(e, 87); }
bool ScriptedEffects::PlayLord(EffectObject& e) { return RunRow(e, 90); }
bool ScriptedEffects::PlayRepairweapon(EffectObject& e) { return RunRow(e, 101); }
bool ScriptedEffects::PlayMaximizepower(EffectObject& e) { return RunRow(e, 104); }
bool ScriptedEffects::PlayKyrie(EffectObject& e) { return RunRow(e, 112); }
