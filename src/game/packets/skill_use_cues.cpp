// The skill-use notice (0x011a): a skill that shows no damage (buffs, heals, songs, companion
// skills) was used. The user turns to its target (or the cell or unit the skill was aimed at),
// takes the skill's motion and says its name; when the use succeeded, the skill's cues play.
//
// Layout (15, little-endian): skill 2 (16-bit), value 4 (16-bit, signed: the level, the amount
// healed or the number shown), target 6 (32-bit: an actor, a cell as x << 16 | y, or a skill
// unit), user 10 (32-bit), result 14 (0: failed).
#include "game/packets/skill_use_cues.h"

#include <algorithm>
#include <cstdint>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/game_actor.h"
#include "actor/skill_effects.h"
#include "actor/skill_unit_actor.h"
#include "core/client_info.h"
#include "effect/effect_object.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/per_class_tables.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

using skill_cues::Cue;
using skill_cues::CueOp;
using skill_cues::SpecialCue;
using skill_cues::Who;

namespace {

// Shared by the number cue and kNumberAtLeastOne, so both kinds of number reach OM_SHOW_DAMAGE
// with the same last argument.
constexpr int32_t kNumberKind = 114;
constexpr uint32_t kRedNumber = 0xFF0000FF;
constexpr int32_t kProgressState = 13;

// The skills aimed at a ground cell (the target word is the cell) and at a skill unit.
bool IsCellSkill(int32_t id) {
  // For these ids OnNotifySkill must not look the target word up as an actor, since a packed cell
  // could equal some actor's id.
  switch (id) {
    case 12:
    case 18:
    case 21:
    case 70:
    case 79:
    case 83:
    case 85:
    case 89:
    case 110:
    case 478:
      return true;
    default:
      return false;
  }
}
// The same two ids have the rows with Who::kUnit cues. A new row of that kind needs its id here
// too, or the context's unit stays null and those cues are skipped.
bool IsUnitSkill(int32_t id) { return id == 124 || id == 131; }
// The skills whose motion the user keeps.
bool KeepsMotion(int32_t id) { return id == 263 || id == 272 || id == 273 || id == 371; }

// Bounded: an actor that keeps the effect must not hold the pump.
void RemoveEvery(GameActor* actor, int32_t effectId) {
  // Asks again before each stop, so an actor without the effect gets no message and at most 64 are
  // sent.
  for (int guard = 0; guard < 64 && actor->HasEffect(effectId); ++guard)
    actor->SendMsg(nullptr, OM_STOP_EFFECT, effectId, 0, 0);
}

// What the cues of one notice work on.
struct CueContext {
  GameMode& mode;
  // Each of the four actor pointers may be null. `target` is null for cell and unit skills, and
  // `unit` is set only for unit skills.
  GameActor* source;
  GameActor* target;
  GameActor* own;
  SkillUnitActor* unit;
  // `value` is the notice's signed number as sent, `level` its clamped form: a heal of 500 has
  // value 500 and level 10.
  int32_t value, level;
  // The link between cues of one row: launches store their result here and kLevel reads it. A
  // launch may also leave null, so it is tested before use.
  EffectObject* last = nullptr;
};

void PlaySpecialCue(SpecialCue kind, CueContext* ctx);

// Resolves the cue's actor first and leaves if it is missing, so the cases below use `actor`
// unchecked. An op that uses it must therefore never be given Who::kNone.
void PlayCue(const Cue& cue, CueContext* ctx) {
  GameActor* actor = nullptr;
  switch (cue.who) {
    case Who::kNone:
      break;
    case Who::kS:
      actor = ctx->source;
      break;
    case Who::kT:
      actor = ctx->target;
      break;
    case Who::kOwnSource:
      actor = ctx->source && ctx->source == ctx->own ? ctx->source : nullptr;
      break;
    case Who::kUnit:
      actor = ctx->unit;
      break;
  }
  // Ends this cue only. For skill 555 without a target, the user's smoke still appears while both
  // target cues are dropped.
  if (cue.who != Who::kNone && !actor) return;
  const vector3d none{0, 0, 0};
  switch (cue.op) {
    case CueOp::kEffect:
      ctx->last = actor->LaunchEffect(cue.effect, none, 0);
      return;
    case CueOp::kRestart:
      actor->SendMsg(nullptr, OM_STOP_EFFECT, cue.effect, 0, 0);
      ctx->last = actor->LaunchEffect(cue.effect, none, 0);
      return;
    case CueOp::kEffectAtTarget:
      ctx->last = actor->LaunchEffect(cue.effect, none, 0);
      if (ctx->last && ctx->target)
        ctx->last->SendMsg(actor, OM_PLACE, reinterpret_cast<intptr_t>(&ctx->target->m_pos), 0, 0);
      return;
    case CueOp::kEffectWithTargetId: {
      // Launch comes first because the place message goes to the launched effect, not to the
      // actor.
      ctx->last = actor->LaunchEffect(cue.effect, none, 0);
      // The effect reads the target's game id from the place's second component.
      const vector3d place{0, ctx->target ? float(ctx->target->m_gid) : 0.0f, 0};
      if (ctx->last) ctx->last->SendMsg(actor, OM_PLACE, reinterpret_cast<intptr_t>(&place), 0, 0);
      return;
    }
    case CueOp::kEffectUnlessHas:
      if (!actor->HasEffect(cue.effect)) ctx->last = actor->LaunchEffect(cue.effect, none, 0);
      return;
    case CueOp::kRemoveAll:
      RemoveEvery(actor, cue.effect);
      return;
    case CueOp::kLevel:
      // Level(4) in row 446 sends 4; Level(0) in row 231 sends the notice's level, so 0 itself
      // cannot be sent as a level.
      if (ctx->last)
        ctx->last->SendMsg(nullptr, OM_EFFECT_LEVEL, cue.effect ? cue.effect : ctx->level, 0, 0);
      return;
    case CueOp::kWave:
      GameMode::PlaySkillWave(Korean(cue.name), 0, cue.y, 0);
      return;
    case CueOp::kWaveAtTarget:
      // The offset is target minus own player: with x at 130 and 100 the sound plays at x 30.
      // Height is left at 0.
      if (ctx->own)
        GameMode::PlaySkillWave(Korean(cue.name), actor->m_pos.x - ctx->own->m_pos.x, 0,
                                actor->m_pos.z - ctx->own->m_pos.z);
      return;
    case CueOp::kShake:
      ctx->mode.SendMsg(MM_START_SHAKE, 0, 0, 0);
      return;
    case CueOp::kNumber:
      // The cast to uint32_t before intptr_t keeps a 64-bit argument from being sign-extended, so
      // 0xFF00FF00 arrives without upper bits set.
      actor->SendMsg(nullptr, OM_SHOW_DAMAGE, ctx->value, intptr_t(uint32_t(cue.effect)),
                     kNumberKind);
      return;
    case CueOp::kMessage:
      actor->SendMsg(nullptr, cue.effect, cue.arg, 0, 0);
      return;
    case CueOp::kMotion: {
      const auto& m = cue.motion;
      // The duration passes through uint16_t so that the stored 16 bits are read as unsigned
      // before widening.
      actor->SetMotion(m[0], m[1], m[2], m[3], m[4], m[5] != 0, uint32_t(uint16_t(m[6])),
                       m[7] != 0);
      return;
    }
    case CueOp::kSpecial:
      PlaySpecialCue(SpecialCue(cue.effect), ctx);
      return;
  }
}

// Reached through cues with Who::kNone, so each case has to test the actors it needs. Those that
// launch an effect store it in `last`, as PlayCue does.
void PlaySpecialCue(SpecialCue kind, CueContext* ctx) {
  GameActor* s = ctx->source;
  GameActor* t = ctx->target;
  const vector3d none{0, 0, 0};
  switch (kind) {
    case SpecialCue::kNumberAtLeastOne:
      if (t) t->SendMsg(nullptr, OM_SHOW_DAMAGE, ctx->level, intptr_t(kRedNumber), kNumberKind);
      return;
    case SpecialCue::kHeal: {
      if (!t) return;
      static const int32_t kHeal = skill_cues::EffectIdOf("EF_HEAL");
      const int32_t v = ctx->value;
      // The limits belong to the higher step: 199 gives EF_HEAL, 200 gives 312, 2000 gives 313 and
      // 4000 gives 325.
      const int32_t effect = v >= 4000 ? 325 : v >= 2000 ? 313 : v >= 200 ? 312 : kHeal;
      ctx->last = t->LaunchEffect(effect, none, 0);
      return;
    }
    case SpecialCue::kPlayerRevival:
      if (t && IsPlayerJob(t->GetJob())) ctx->last = t->LaunchEffect(140, none, 0);
      return;
    case SpecialCue::kProgress:
      if (!s) return;
      // Uses the raw value, not the level, so 5 makes 2000 ms. For a user other than the own
      // player the bar is ended again at once, while the state remains set.
      s->SendMsg(nullptr, OM_CAST_BEGIN, intptr_t(ctx->value) * 400, 0, 0);
      s->SetState(kProgressState);
      if (s != ctx->own) s->SendMsg(nullptr, OM_CAST_END, 0, 0, 0);
      return;
    case SpecialCue::kKoreaSlowPoison:
      if (t && GetServiceType() == SERVICE_KOREA) {
        static const int32_t kSlowPoison = skill_cues::EffectIdOf("EF_SLOWP");
        ctx->last = t->LaunchEffect(kSlowPoison, none, 0);
      }
      return;
    case SpecialCue::kFalconToUnit:
      // The falcon's slot may be empty, and then nothing flies.
      if (s && ctx->unit && s->m_displaySlots[DS_FALCON])
        s->m_displaySlots[DS_FALCON]->SendMsg(s, OM_FLY_TO,
                                              reinterpret_cast<intptr_t>(&ctx->unit->m_pos), 0, 0);
      return;
    case SpecialCue::kSuicideAtSource:
      if (!s || !ctx->own) return;
      static const int32_t kSuicide = skill_cues::EffectIdOf("EF_SUICIDE");
      // Launched on the own player but moved to the user's position by the place message that
      // follows.
      ctx->last = ctx->own->LaunchEffect(kSuicide, none, 0);
      if (ctx->last)
        ctx->last->SendMsg(ctx->own, OM_PLACE, reinterpret_cast<intptr_t>(&s->m_pos), 0, 0);
      return;
    case SpecialCue::kRunningStance:
      if (!s) return;
      if (s->HasEffect(443))
        ctx->last = s->LaunchEffect(444, none, 0);
      else if (!s->HasEffect(442))
        ctx->last = s->LaunchEffect(442, none, 0);
      return;
    case SpecialCue::kSpiritByLevel:
      if (!s) return;
      // Levels 1 to 10 give effects 467 to 476. Only the id of the current level is removed; one
      // left from another level stays.
      RemoveEvery(s, 466 + ctx->level);
      ctx->last = s->LaunchEffect(466 + ctx->level, none, 0);
      return;
  }
}

}  // namespace

// Resolves the actors, then handles shout, motion and turning, and plays cues last. The steps
// before the result check also happen for a failed use.
void GameMode::OnNotifySkill(PacketView packet) {
  uint16_t skillId = 0;
  int16_t value = 0;
  uint32_t targetId = 0, sourceId = 0;
  uint8_t result = 0;
  if (!packet.U16(2, skillId) || !packet.I16(4, value) || !packet.U32(6, targetId) ||
      !packet.U32(10, sourceId) || !packet.U8(14, result))
    return;
  const bool cellSkill = IsCellSkill(skillId), unitSkill = IsUnitSkill(skillId);
  GameActor* source = FindActorOrPlayer(sourceId);
  GameActor* target = cellSkill || unitSkill ? nullptr : FindActorOrPlayer(targetId);
  SkillUnitActor* unit = unitSkill && m_world ? m_world->FindSkillUnit(targetId) : nullptr;
  LocalPlayer* own = m_world ? m_world->m_player : nullptr;
  bool tableMotion = false;
  if (source) {
    if (skillId == 249 || skillId == 8220) source->SetState(2);
    // Skill 9 takes the other branch whoever uses it, so it is never shouted.
    if (!IsMonsterActor(source) && skillId != 9) {
      SendMsg(MM_SKILL_SHOUT, skillId, reinterpret_cast<intptr_t>(source),
              skill_cues::ShoutsTarget(skillId) ? intptr_t(targetId) : intptr_t(value));
    } else {
      // True means the motion has been set already, so the general motion below is skipped.
      tableMotion = SetMonsterSkillAction(source, true, skillId);
    }
  }
  if (!tableMotion && !KeepsMotion(skillId) && source) {
    int32_t effect = 0, motion = 0;
    GetSkillUseEffect(skillId, &effect, &motion);
    // Motion 1 is kept only if the user is already in state 1; otherwise 7 is used.
    if (motion == 1 && source->m_state != 1) motion = 7;
    source->SetState(motion);
  }
  if (cellSkill) {
    float wx = 0, wz = 0;
    // The high half is x and the low half y: 0x00640032 is cell (100, 50). If the conversion fails
    // the user does not turn.
    if (source && CellToWorld(int32_t(targetId >> 16), int32_t(targetId & 0xFFFF), &wx, &wz))
      source->FaceTo(wx, wz);
  } else if (unitSkill) {
    if (source && unit) source->FaceTo(unit->m_pos.x, unit->m_pos.z);
  } else {
    if (skillId == 244 && source && source == own) {
      for (int id : {WID_HOMUNINFOWND, WID_HOMUNSKILLLISTWND})
        if (GetWindowMgr().WindowOf(id)) GetWindowMgr().DeleteWindow(id);
      g_session.ClearHomunInfo();
      g_session.m_homun.actorId = 0;
    }
    // A user who is their own target has no direction to turn to and keeps the present one.
    if (source && target && source != target) source->FaceTo(target->m_pos.x, target->m_pos.z);
  }
  if (result == 0) return;
  const skill_cues::CueRow* row = skill_cues::FindCueRow(skillId);
  if (!row || (row->needsS && !source) || (row->needsT && !target)) return;
  // The level is 1 to 10; skill 9's number has no upper bound.
  const int32_t level =
      skillId == 9 ? std::max<int32_t>(value, 1) : std::clamp<int32_t>(value, 1, 10);
  // `last` starts as null for each notice, so a level can never reach an effect of an earlier one.
  CueContext context{*this, source, target, own, unit, value, level};
  for (const Cue& cue : row->cues) PlayCue(cue, &context);
}
