// The game packets that tell of one actor acting on another: the action notice (decoded by the
// pump from 0x008a, 0x02e1 and the masked layouts) and its old position form 0x008b. The acting
// actor gets the action record; a monster speaks its attack line, and the own pet reacts to the
// player's attacks.
//
// The record's fields by the actor's names: actionType is the kind, unused the server tick,
// slideX and slideY the position values, attackDelay and damageDelay the motion times.
//
// 0x008b (23, little-endian): actor id 2, target id 6, server tick 10, position values 14 and 16
// (16-bit), damage 18 (16-bit), hit count 20 (16-bit), kind 22.
#include <cstdlib>
#include <string>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/world_object.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr int32_t kNoNotice = -30000;
constexpr int32_t kDefaultMotionMs = 1440;
constexpr int32_t kPositionAttackMs = 432, kPositionDamageMs = 288;
constexpr uint32_t kMonsterTalkColour = 0xfafafa;
constexpr int32_t kPetReactionChance = 25;

// Kinds 1-3 are changes of posture, not attacks.
bool IsPostureKind(int32_t kind) { return kind >= 1 && kind <= 3; }

// The actor divides the damage by the hit count: 0 or a negative count is one hit.
int32_t HitCount(int16_t count) { return count < 1 ? 1 : count; }

}  // namespace

int32_t GameMode::HandlerRand() { return m_handlerRand ? m_handlerRand() : std::rand() % 32768; }

void GameMode::OnNotifyAct(uint32_t sourceId, uint32_t targetId, uint32_t serverTick,
                           int32_t attackMotion, int32_t attackedMotion, int32_t damage,
                           int16_t count, uint8_t action, int32_t damage2) {
  if (damage == kNoNotice) return;
  ActorActionRecord r;
  r.damage = damage;
  r.damage2 = damage2;
  r.actionType = action;
  r.targetId = static_cast<int32_t>(targetId);
  r.unused = static_cast<int32_t>(serverTick);
  r.count = HitCount(count);
  r.attackDelay = attackMotion == 0 ? kDefaultMotionMs : attackMotion;
  r.damageDelay =
      attackedMotion == 0 && action != 0 && action != 4 ? kDefaultMotionMs : attackedMotion;

  const bool own = sourceId == static_cast<uint32_t>(g_session.m_accountId);
  GameActor* actor = own ? (m_world ? m_world->m_player : nullptr) : FindWorldActor(sourceId);
  if (!actor) return;
  // An attack on a new target by a standing actor: the pet's reaction or the monster's line.
  auto last = m_lastActionTargets.find(sourceId);
  const bool newTarget =
      actor->m_state == 0 && !IsPostureKind(action) &&
      (last == m_lastActionTargets.end() || last->second != static_cast<int32_t>(targetId));
  m_lastActionTargets[sourceId] = static_cast<int32_t>(targetId);
  if (newTarget && own) {
    if (OwnPetInSight() && HandlerRand() % 100 < kPetReactionChance) SendPetReaction(1, 0);
  } else if (newTarget) {
    char line[256] = {};
    MonsterTalkRequest talk;
    talk.monsterClassId = actor->GetJob();
    talk.event = MONSTER_TALK_ATTACK;
    talk.output = line;
    talk.outputSize = sizeof line;
    talk.actorId = sourceId;
    g_session.GetMonsterTalk(talk);
    if (line[0]) {
      actor->SendMsg(nullptr, OM_SHOW_BALLOON, reinterpret_cast<intptr_t>(line), 0, 0);
      // The balloon always shows; the chat line obeys the switches that hide others' chat.
      if (!g_session.HideOthersChat() && !g_session.HideOthersChat2())
        SendChatMsg(UIMGR_CHATLINE, line, kMonsterTalkColour, 0, 0);
    }
  }
  actor->SendMsg(nullptr, OM_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
}

void GameMode::OnNotifyActPosition(PacketView packet) {
  uint32_t sourceId = 0, targetId = 0, tick = 0;
  int16_t extra1 = 0, extra2 = 0, damage = 0, count = 0;
  uint8_t kind = 0;
  if (!packet.U32(2, sourceId) || !packet.U32(6, targetId) || !packet.U32(10, tick) ||
      !packet.I16(14, extra1) || !packet.I16(16, extra2) || !packet.I16(18, damage) ||
      !packet.I16(20, count) || !packet.U8(22, kind))
    return;
  if (damage == kNoNotice) return;
  ActorActionRecord r;
  r.damage = damage;
  r.actionType = kind;
  r.targetId = static_cast<int32_t>(targetId);
  r.unused = static_cast<int32_t>(tick);
  r.count = HitCount(count);
  r.slideX = extra1;
  r.slideY = extra2;
  r.attackDelay = kPositionAttackMs;
  r.damageDelay = kPositionDamageMs;
  if (GameActor* actor = FindActorOrPlayer(sourceId))
    actor->SendMsg(nullptr, OM_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
}

bool GameMode::OwnPetInSight() {
  return g_session.m_petActorId != 0 &&
         FindWorldActor(static_cast<uint32_t>(g_session.m_petActorId)) != nullptr;
}

void GameMode::SendPetReaction(int32_t talkKind, size_t entry) {
  const Session& s = g_session;
  const int32_t hunger = GetPetHungerLevel(s.m_petFullness);
  const int32_t intimacy = GetPetIntimacyLevel(s.m_petIntimacy);
  SendMsg(MM_REQ_PET_EMOTION, MakePetTalkId(s.m_petValueA, talkKind, hunger), 0, 0);
  const size_t row = size_t(hunger * 5 + intimacy);
  // -1 marks an empty entry; the request drops it.
  if (hunger >= 0 && intimacy >= 0 && row < s.m_petReactions.size() &&
      entry < s.m_petReactions[row].size())
    SendMsg(MM_REQ_PET_EMOTION, s.m_petReactions[row][entry], 0, 0);
}
