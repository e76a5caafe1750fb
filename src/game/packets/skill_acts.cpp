// The game packets of skills taking effect: a skill used on an actor (with or without a cell), a
// skill used on a ground cell, the server's refusal of a skill and the buff notices. The acting
// actor (or skill unit) gets the skill-act record; monsters take the motion of the monster-skill
// table, everyone else shouts the skill's name. Also the steps the other skill packets share.
//
// Layouts (little-endian): 0x0114 (31): skill 2 (16-bit), source 4, target 8, server tick 12,
// source motion 16, target motion 20 (32-bit), damage 24, level 26, hits 28 (16-bit), action 30.
// 0x0115 (35): as 0x0114 to 23, then cell x 24, cell y 26, damage 28, level 30, hits 32 (16-bit),
// action 34. 0x0117 (18): skill 2, source 4, level 8, cell x 10, cell y 12 (16-bit), server tick
// 14. 0x0110 (10): skill 2, sub-case 4 (32-bit), result 8, cause 9. 0x0215 (6): kind 2 (32-bit).
#include <cstdint>
#include <iterator>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/local_player.h"
#include "actor/skill_unit_actor.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr uint32_t kFailureColour = 0x000000FF;
constexpr int kFailureKind = 10;
constexpr uint32_t kBuffColour = 0x009B9BFF;
constexpr int kBuffKind = 7;

constexpr int32_t kBasilicaSkill = 362, kGospelSkill = 369;
constexpr int32_t kShowerSkill = 47;
constexpr float kShowerSpeed = 18.0f;
// The cells around the target that the shower's sprites fly to, in their order.
constexpr int kShowerCells[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                    {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};

// The line of each refusal cause 1-10 (cause 0 depends on the skill); `gated` lines only while
// the player keeps skill-failure lines on.
struct FailureLine {
  int32_t msgId;
  bool gated;
};
constexpr FailureLine kCauseLines[] = {
    {-1, false},  {202, false}, {203, false}, {808, false}, {219, true}, {233, false},
    {239, false}, {246, false}, {247, false}, {580, false}, {285, true},
};
// Skill 1's sub-cases 0-8 (-1: no second line).
constexpr int32_t kBasicSkillLines[9][2] = {{159, -1}, {160, -1}, {161, -1},   {162, -1}, {163, -1},
                                            {164, -1}, {165, -1}, {383, 1304}, {1304, -1}};
constexpr int32_t kBasicSkillEmotionCase = 1;
struct SkillLine {
  int32_t skillId, msgId;
};
constexpr SkillLine kSkillFailureLines[] = {{27, 214}, {50, 205}, {52, 207}};
constexpr int32_t kOtherSkillFailureMsg = 204;

// The buff notices: kinds first..last show messages from `msgId` on.
struct BuffRange {
  uint32_t first, last;
  int32_t msgId;
};
constexpr BuffRange kBuffNotices[] = {{21, 25, 889}, {28, 32, 894}, {40, 40, 915}};

// The record a skill unit takes: the actor record with a spare word.
SkillUnitNotice UnitNotice(const ActorSkillRecord& r) {
  return SkillUnitNotice{r.skillId, r.damage, r.actionType, r.targetId,    r.unused,      r.level,
                         r.count,   r.slideX, r.slideY,     r.attackDelay, r.damageDelay, -1};
}

// The fields 0x0114 and 0x0115 share up to offset 23.
bool ReadActHead(PacketView packet, ActorSkillRecord* r, uint32_t* sourceId) {
  uint16_t skillId = 0;
  uint32_t targetId = 0, tick = 0, sourceMotion = 0, targetMotion = 0;
  if (!packet.U16(2, skillId) || !packet.U32(4, *sourceId) || !packet.U32(8, targetId) ||
      !packet.U32(12, tick) || !packet.U32(16, sourceMotion) || !packet.U32(20, targetMotion))
    return false;
  r->skillId = skillId;
  r->targetId = int32_t(targetId);
  r->unused = int32_t(tick);
  r->attackDelay = int32_t(sourceMotion);
  r->damageDelay = int32_t(targetMotion);
  r->slideX = r->slideY = -1;
  return true;
}

}  // namespace

int32_t GameMode::MonsterSkillAction(const GameActor* actor, int32_t skillId, int32_t* loop) {
  *loop = 0;
  if (!actor) return -1;
  const char* className = g_session.GetJobName(actor->GetJob());
  if (!className || !*className) return -1;
  int32_t action = -1;
  g_session.GetMonsterSkillInfo(className, skillId, &action, loop);
  return action;
}

bool GameMode::SetMonsterSkillAction(GameActor* actor, bool inWorld, int32_t skillId) {
  int32_t loop = 0;
  const int32_t action = MonsterSkillAction(actor, skillId, &loop);
  if (action == -1) return false;
  if (inWorld) actor->SetAction((action - 1) * 8, 1, loop ? 0 : 1);
  return true;
}

GameActor* GameMode::SendSkillAct(uint32_t sourceId, const ActorSkillRecord& record,
                                  bool* inWorld) {
  *inWorld = false;
  if (sourceId == uint32_t(g_session.m_accountId)) {
    GameActor* player = m_world ? m_world->m_player : nullptr;
    if (player)
      player->SendMsg(nullptr, OM_SKILL_ACTION, reinterpret_cast<intptr_t>(&record), 0, 0);
    return player;
  }
  if (GameActor* actor = FindWorldActor(sourceId)) {
    *inWorld = true;
    actor->SendMsg(nullptr, OM_SKILL_ACTION, reinterpret_cast<intptr_t>(&record), 0, 0);
    return actor;
  }
  SkillUnitActor* unit = m_world ? m_world->FindSkillUnit(sourceId) : nullptr;
  if (!unit) return nullptr;
  const SkillUnitNotice notice = UnitNotice(record);
  unit->SendMsg(nullptr, SkillUnitActor::kMsgSkillHit, reinterpret_cast<intptr_t>(&notice), 0, 0);
  return unit;
}

void GameMode::PlaySkillWave(const char* name, float x, float y, float z) {
  actor_link::PlayWave(name, x, y, z, 250, 40, 1.0f);
}

void GameMode::FinishSkillAct(uint32_t sourceId, ActorSkillRecord* r, int32_t damage, int32_t level,
                              int32_t count, uint8_t action, bool monsterMotion) {
  r->damage = damage;
  r->level = level;
  r->count = count;
  r->actionType = action;
  bool inWorld = false;
  GameActor* actor = SendSkillAct(sourceId, *r, &inWorld);
  ShoutOrTableMotion(actor, inWorld, *r, monsterMotion);
}

void GameMode::ShoutOrTableMotion(GameActor* actor, bool inWorld, const ActorSkillRecord& r,
                                  bool monsterMotion) {
  if (IsMonsterActor(actor)) {
    if (monsterMotion) SetMonsterSkillAction(actor, inWorld, r.skillId);
    return;
  }
  SendMsg(MM_SKILL_SHOUT, r.skillId, reinterpret_cast<intptr_t>(actor), r.level);
}

void GameMode::OnNotifySkillAct(PacketView packet) {
  ActorSkillRecord r;
  uint32_t sourceId = 0;
  int16_t damage = 0, level = 0, count = 0;
  uint8_t action = 0;
  if (!ReadActHead(packet, &r, &sourceId) || !packet.I16(24, damage) || !packet.I16(26, level) ||
      !packet.I16(28, count) || !packet.U8(30, action))
    return;
  FinishSkillAct(sourceId, &r, damage, level, count, action, true);
}

void GameMode::OnNotifySkillActPos(PacketView packet) {
  ActorSkillRecord r;
  uint32_t sourceId = 0;
  int16_t x = 0, y = 0, damage = 0, level = 0, count = 0;
  uint8_t action = 0;
  if (!ReadActHead(packet, &r, &sourceId) || !packet.I16(24, x) || !packet.I16(26, y) ||
      !packet.I16(28, damage) || !packet.I16(30, level) || !packet.I16(32, count) ||
      !packet.U8(34, action))
    return;
  r.slideX = x;
  r.slideY = y;
  // A monster keeps its current motion here: the table's action is not applied.
  FinishSkillAct(sourceId, &r, damage, level, count, action, false);
}

void GameMode::OnNotifyGroundSkill(PacketView packet) {
  uint16_t skillId = 0;
  uint32_t sourceId = 0, tick = 0;
  int16_t level = 0, x = 0, y = 0;
  if (!packet.U16(2, skillId) || !packet.U32(4, sourceId) || !packet.I16(8, level) ||
      !packet.I16(10, x) || !packet.I16(12, y) || !packet.U32(14, tick))
    return;
  const ActorGroundSkillRecord r{skillId, int32_t(tick), x, y, level};
  GameActor* actor = FindActorOrPlayer(sourceId);
  if (actor) actor->SendMsg(nullptr, OM_GROUND_SKILL_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
  if (IsMonsterActor(actor)) return;
  SendMsg(MM_SKILL_SHOUT, skillId, reinterpret_cast<intptr_t>(actor), level);
  if (skillId == kBasilicaSkill) PlaySkillWave(Korean("effect\\바실리카.wav"));
  if (skillId == kGospelSkill) PlaySkillWave(Korean("effect\\가스펠.wav"));
  if (skillId != kShowerSkill || !actor) return;
  SpriteObjectSetup sprite;
  sprite.from = sprite.to = actor->m_pos;
  sprite.speed = kShowerSpeed;
  AddSpriteObject(sprite);
  for (const auto& d : kShowerCells) {
    float wx = 0, wz = 0;
    if (!CellToWorld(x + d[0], y + d[1], &wx, &wz)) continue;
    sprite.to = vector3d{wx, m_world->m_attr->GetHeight(wx, wz), wz};
    AddSpriteObject(sprite);
  }
}

void GameMode::OnSkillFailure(PacketView packet) {
  uint16_t skillId = 0;
  uint32_t basicType = 0;
  uint8_t result = 0, cause = 0;
  if (!packet.U16(2, skillId) || !packet.U32(4, basicType) || !packet.U8(8, result) ||
      !packet.U8(9, cause))
    return;
  if (LocalPlayer* player = m_world ? m_world->m_player : nullptr) player->m_isMotionFrozen = 0;
  if (result != 0) return;
  const bool showAll = g_session.m_showSkillFailure != 0;
  auto line = [&](int32_t msgId) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(msgId), kFailureColour, kFailureKind, 0);
  };
  if (cause == 0) {
    SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
    if (skillId == 1) {
      if (basicType >= std::size(kBasicSkillLines)) return;
      if (basicType == kBasicSkillEmotionCase) m_isEmotionPending = 0;
      for (int32_t msgId : kBasicSkillLines[basicType])
        if (msgId >= 0) line(msgId);
      return;
    }
    for (const SkillLine& s : kSkillFailureLines) {
      if (s.skillId != skillId) continue;
      line(s.msgId);
      return;
    }
    if (showAll) line(kOtherSkillFailureMsg);
    return;
  }
  if (cause >= std::size(kCauseLines)) return;
  const FailureLine& f = kCauseLines[cause];
  if (!f.gated || showAll) line(f.msgId);
}

void GameMode::OnSkillBuffNotice(PacketView packet) {
  uint32_t kind = 0;
  if (!packet.U32(2, kind)) return;
  for (const BuffRange& b : kBuffNotices) {
    if (kind < b.first || kind > b.last) continue;
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(b.msgId + int32_t(kind - b.first)), kBuffColour,
                kBuffKind, 0);
    return;
  }
}
