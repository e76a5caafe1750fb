// The later skill-act notice with its damage 32 bits wide, and the packets that are a text: an
// actor's coloured chat line, a message of the table with text values, a message by id, the
// hunting list and the divorce notice.
//
// Layouts (little-endian): 0x01de (33): skill 2 (16-bit), source 4, target 8, server tick 12,
// source motion 16, target motion 20, damage 24 (32-bit), level 28, hits 30 (16-bit), action 32.
// 0x02c1: length 2, actor 4, colour 8, text from 12. 0x02c2: length 2, message 4 (16-bit), up to
// three texts from 6, each ended by a zero byte. 0x0291 (4): message 2. 0x027a: length 2, text
// from 4. 0x0205 (26): the former partner's name 2 (24 bytes).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "game/packets/skill_use_cues.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr int32_t kVenomSkill = 141, kDevilSkill = 662;
constexpr uint32_t kChatTextSize = 260;
constexpr uint32_t kFormattedSize = 260;
constexpr size_t kMaxFormattedValues = 3;
constexpr uint32_t kHuntingListSize = 5000;
constexpr uint32_t kWhite = 0x00FFFFFF, kRed = 0x000000FF;
constexpr uint32_t kHuntingFrame = 0x009BCD9B, kHuntingText = 0x00CDFFCD;
constexpr uint32_t kDivorceColour = 0x00FFFF00;
constexpr int32_t kDivorceMsg = 836;

// The text of a variable packet from `at` to its end, cut at its first zero byte and to `limit`
// bytes.
std::string TailText(PacketView packet, uint32_t at, uint32_t limit) {
  std::string text;
  if (packet.Size() > at) packet.Text(at, std::min(packet.Size() - at, limit), text);
  return text;
}

}  // namespace

void GameMode::OnNotifySkillAct2(PacketView packet) {
  uint16_t skillId = 0;
  uint32_t sourceId = 0, targetId = 0, tick = 0, sourceMotion = 0, targetMotion = 0;
  int32_t damage = 0;
  int16_t level = 0, count = 0;
  uint8_t action = 0;
  if (!packet.U16(2, skillId) || !packet.U32(4, sourceId) || !packet.U32(8, targetId) ||
      !packet.U32(12, tick) || !packet.U32(16, sourceMotion) || !packet.U32(20, targetMotion) ||
      !packet.I32(24, damage) || !packet.I16(28, level) || !packet.I16(30, count) ||
      !packet.U8(32, action))
    return;
  ActorSkillRecord r;
  r.skillId = skillId;
  r.damage = damage;
  r.actionType = action;
  r.targetId = int32_t(targetId);
  r.unused = int32_t(tick);
  r.level = level;
  r.count = count;
  r.slideX = r.slideY = -1;
  r.attackDelay = int32_t(sourceMotion);
  r.damageDelay = int32_t(targetMotion);
  bool inWorld = false;
  GameActor* actor = SendSkillAct(sourceId, r, &inWorld);
  GameActor* target = FindActorOrPlayer(targetId);
  if (actor && target) {
    if (skillId == kVenomSkill && level == -1) {
      static const int32_t kVenom = skill_cues::EffectIdOf("EF_VENOMSPLASHER");
      target->LaunchEffect(kVenom, {0, 0, 0}, 0);
    }
    if (skillId == kDevilSkill && actor != target) {
      static const int32_t kDevil = skill_cues::EffectIdOf("EF_DEVIL");
      target->LaunchEffect(kDevil, {0, 0, 0}, 0);
    }
  }
  ShoutOrTableMotion(actor, inWorld, r, true);
}

void GameMode::OnActorColorChat(PacketView packet) {
  uint32_t actorId = 0, colour = 0;
  if (!packet.U32(4, actorId) || !packet.U32(8, colour)) return;
  if (g_session.IsIgnoredActor(actorId)) return;
  const std::string text = TailText(packet, 12, kChatTextSize - 1);
  SendChatMsg(UIMGR_CHATLINE, text, colour, 0, 0);
  if (GameActor* actor = FindWorldActor(actorId))
    actor->SendMsg(nullptr, OM_SHOW_BALLOON, reinterpret_cast<intptr_t>(text.c_str()), colour, 0);
  LogChatLine(text);
}

void GameMode::OnFormattedMsg(PacketView packet) {
  uint16_t msgId = 0;
  if (!packet.U16(4, msgId)) return;
  const char* format = GetMsgStr(msgId);
  if (CountMsgTextValues(format) > kMaxFormattedValues) return;
  // The values one after the other, each ended by a zero byte or by the packet's end.
  std::vector<std::string> values;
  std::string rest;
  if (packet.Size() > 6) packet.Bytes(6, packet.Size() - 6, rest);
  for (size_t from = 0; from < rest.size() && values.size() < kMaxFormattedValues;) {
    const size_t end = std::min(rest.find('\0', from), rest.size());
    values.push_back(rest.substr(from, end - from));
    from = end + 1;
  }
  std::string line = FormatMsgTextValues(format, values);
  if (line.size() > kFormattedSize - 1) line.resize(kFormattedSize - 1);
  SendChatMsg(UIMGR_CHATLINE, line, kWhite, 0, 0);
}

void GameMode::OnMsgId(PacketView packet) {
  uint16_t msgId = 0;
  if (!packet.U16(2, msgId)) return;
  const uint32_t colour = msgId == 1221 || msgId == 1222 ? kRed : kWhite;
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(msgId), colour, 0, 0);
  SendChatMsg(UIMGR_CHATLINE2, GetMsgStr(msgId), colour, 0, 0);
}

void GameMode::OnHuntingList(PacketView packet) {
  if (packet.Size() < 4) return;
  SendChatMsg(UIMGR_CHATLINE, "=========== HUNTING LIST =============", kHuntingFrame, 0, 0);
  SendChatMsg(UIMGR_CHATLINE, TailText(packet, 4, kHuntingListSize), kHuntingText, 0, 0);
  SendChatMsg(UIMGR_CHATLINE, "========================================", kHuntingFrame, 0, 0);
}

void GameMode::OnDivorce(PacketView packet) {
  std::string partner;
  if (!packet.Text(2, 24, partner)) return;
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  SendChatMsg(UIMGR_CHATLINE, FormatMsgStr(kDivorceMsg, {g_session.GetCharName(), partner.c_str()}),
              kDivorceColour, 0, 0);
}
