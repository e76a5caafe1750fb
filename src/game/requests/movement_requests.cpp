// The requests through which the local player acts in the world: walking, turning, sitting,
// picking up, skills on actors and cells, warp choices, stat and skill raises, emotions,
// restarting, quitting and the rankings; and the local skill-targeting state (armed skill, its
// level under the mouse wheel, the skill-name balloon over actors).
#include <algorithm>
#include <cstring>
#include <string>

#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/skill_info.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "session/tables/word_filter.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

// Turns the local player's actions into packets and keeps the state of a skill waiting for its
// target. A skill picked from a list is either used at once or armed by MM_ARM_SKILL, which stores
// its mode, id, range and level in GameMode and its support flag in this global; the wheel
// messages then change the stored level. The use messages carry the skill and its target and fill
// in a level of 0 through LearnedSkillLevel, except for ground skills with text. Checks that fail
// end the case without a packet, some with a chat line.
int32_t g_supportSkillArmed = 0;

namespace {

constexpr uint16_t PACKET_CZ_REQUEST_MOVE = 0x00A7;
constexpr uint16_t PACKET_CZ_CHANGE_DIRECTION = 0x0085;
constexpr uint16_t PACKET_CZ_REQUEST_ACT = 0x0190;
constexpr uint16_t PACKET_CZ_ITEM_PICKUP = 0x00F5;
constexpr uint16_t PACKET_CZ_USE_SKILL = 0x0072;
constexpr uint16_t PACKET_CZ_USE_SKILL_ON_GROUND = 0x0113;
constexpr uint16_t PACKET_CZ_USE_SKILL_ON_GROUND_TEXT = 0x007E;
constexpr uint16_t PACKET_CZ_UPGRADE_SKILL = 0x0112;
constexpr uint16_t PACKET_CZ_SELECT_WARP = 0x011B;
constexpr uint16_t PACKET_CZ_REQ_MEMO = 0x011D;
constexpr uint16_t PACKET_CZ_STOP_ACTION = 0x0118;
constexpr uint16_t PACKET_CZ_REQ_EMOTION = 0x00BF;
constexpr uint16_t PACKET_CZ_STATUS_UP = 0x00BB;
constexpr uint16_t PACKET_CZ_STATUS_UP2 = 0x00BA;
constexpr uint16_t PACKET_CZ_RESTART = 0x00B2;
constexpr uint16_t PACKET_CZ_REQ_QUIT = 0x018A;
constexpr uint16_t PACKET_CZ_REQ_USER_COUNT = 0x00C1;
constexpr uint16_t PACKET_CZ_REQ_BLACKSMITH_RANK = 0x0217;
constexpr uint16_t PACKET_CZ_REQ_ALCHEMIST_RANK = 0x0218;
constexpr uint16_t PACKET_CZ_REQ_TAEKWON_RANK = 0x0225;
constexpr uint16_t PACKET_CZ_REQ_SLAYER_RANK = 0x0237;
constexpr uint16_t PACKET_CZ_REQ_MISC_RANK = 0x0281;
constexpr uint16_t PACKET_CZ_TURN_WHILE_SITTING = 0x01E7;
constexpr uint16_t PACKET_CZ_PLAYER_REQUEST2 = 0x01E5;
constexpr uint16_t PACKET_CZ_PLAYER_REQUEST = 0x01F9;

constexpr int32_t kSlotMachineStartMsg = 80;
constexpr int32_t kOmShowBalloon = 7;

constexpr uint32_t kEmotionIntervalMs = 2500;
// This id and the two family ids below are caught at the top of MM_USE_SKILL and never reach the
// ordinary skill packet.
constexpr int32_t kCaptureSkill = 10000;
constexpr int32_t kFamilyRequestSkill = 20000;
constexpr int32_t kFamilyRequestSkill2 = 20001;
constexpr int32_t kCartChangeSkill = 154;
constexpr int32_t kCartChangeSp = 40;

// Both ranges include their ends: 8016 is inside and 8017 is an ordinary skill again. The ranges
// decide which skill list is searched and which actor a skill on oneself is aimed at.
bool IsHomunSkill(int32_t id) { return id >= 8000 && id <= 8016; }
bool IsMercSkill(int32_t id) { return id >= 8200 && id <= 8240; }

bool IsOpen(int32_t windowId) { return windowMgr.WindowOf(windowId) != nullptr; }

// A plain request: the id alone, or the id and one field.
void SendIdOnly(uint16_t id) { RequestWriter(id).Send(); }

}  // namespace

int32_t GameMode::LearnedSkillLevel(int32_t skillId) {
  // The id range picks the list, and the id in the returned record shows whether the skill was
  // really found. If not, the granted skills are tried, and 0 means that neither has it. Id 0 is
  // excluded because an empty record could match it.
  SkillInfo s = IsHomunSkill(skillId)  ? g_session.GetHomunSkill(skillId)
                : IsMercSkill(skillId) ? g_session.GetMercSkill(skillId)
                                       : g_session.GetSkill(skillId);
  if (skillId != 0 && s.m_skillId == skillId) return s.m_level;
  s = g_session.GetGrantedSkill(skillId);
  return skillId != 0 && s.m_skillId == skillId ? s.m_level : 0;
}

void GameMode::AddRequestChatLine(int32_t msgId, uint32_t colour, int32_t kind) {
  // The chat is brought up first so that the line can be seen. The item requests use this method
  // as well.
  windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(msgId)), colour, kind, 0);
}

// Returns true for each message handled here, including those whose request was refused, so the
// return value does not tell whether a packet was sent. *result is always 0.
bool GameMode::SendMovementRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c,
                                   int* result) {
  *result = 0;
  LocalPlayer* player = m_world ? m_world->m_player : nullptr;
  switch (message) {
    case MM_REQ_MOVE: {
      // A cell outside 0-1023 would pack into another cell.
      const int32_t x = int32_t(a), y = int32_t(b);
      if (!IsPackableCell(x, y)) return true;
      RequestWriter(PACKET_CZ_REQUEST_MOVE).Padding(2, 3).Cell(5, x, y, 0).Send();
      return true;
    }
    case MM_REQ_CHANGE_DIR:
      // The arguments are written in reverse: b is the 16-bit field at offset 7 and a the single
      // byte at offset 10. MM_REQ_ACTION also puts b before a.
      RequestWriter(PACKET_CZ_CHANGE_DIRECTION)
          .Padding(2, 5)
          .U16(7, uint16_t(b))
          .Padding(9, 1)
          .U8(10, uint8_t(a))
          .Send();
      return true;
    case MM_REQ_ACTION:
      RequestWriter(PACKET_CZ_REQUEST_ACT)
          .Padding(2, 3)
          .U32(5, uint32_t(b))
          .Padding(9, 9)
          .U8(18, uint8_t(a))
          .Send();
      return true;
    case MM_REQ_PICKUP_ITEM:
      RequestWriter(PACKET_CZ_ITEM_PICKUP).Padding(2, 2).U32(4, uint32_t(a)).Send();
      return true;
    case MM_USE_SKILL: {
      const int32_t skillId = int32_t(a);
      if (skillId == kCaptureSkill) {
        // The own pet cannot be captured again.
        if (int32_t(b) == g_session.m_petActorId) return true;
        // No packet is sent here. The target's actor id is handed to the slot machine window,
        // which is started with it.
        if (UIWindow* w = windowMgr.MakeWindow(WID_SLOTMACHINEWND))
          w->SendMsg(nullptr, kSlotMachineStartMsg, 0, b, 0, 0);
        return true;
      }
      if (skillId == kFamilyRequestSkill) {
        RequestWriter(PACKET_CZ_PLAYER_REQUEST2).U32(2, uint32_t(b)).Send();
        return true;
      }
      if (skillId == kFamilyRequestSkill2) {
        windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>("[ (val1 == 20001) ]"),
                          0x6E96FF, 0, 0);
        RequestWriter(PACKET_CZ_PLAYER_REQUEST).U32(2, uint32_t(b)).Send();
        return true;
      }
      // The special ids above return earlier, so an open shop window does not stop them; it stops
      // every skill that gets this far.
      if (IsOpen(WID_MERCHANTITEMMYSHOPWND)) return true;
      int32_t level = int32_t(c);
      if (level == 0) level = LearnedSkillLevel(skillId);
      // A sitting player cannot use own skills, but homunculus and mercenary skills pass, since
      // the companion carries them out.
      if (!IsHomunSkill(skillId) && !IsMercSkill(skillId) && player && player->m_state == AS_SIT)
        return true;
      if (IsOpen(WID_CHATROOMWND)) return true;
      if (skillId == kCartChangeSkill) {
        if (g_session.m_sp < kCartChangeSp) {
          AddRequestChatLine(202, 0xFF, 10);
          return true;
        }
        // The option bits of the player object are preferred; the session's copy stands in when
        // there is no world or player.
        if (!HasCart(player ? player->m_option : g_session.m_optionBits)) {
          AddRequestChatLine(660, 0xFF, 10);
          return true;
        }
        // There is no return after this, so the skill packet is sent as well as the window being
        // opened.
        windowMgr.MakeWindow(WID_CARTCHANGEWND);
      }
      RequestWriter(PACKET_CZ_USE_SKILL)
          .Padding(2, 4)
          .U16(6, uint16_t(level))
          .Padding(8, 2)
          .U16(10, uint16_t(skillId))
          .Padding(12, 9)
          .U32(21, uint32_t(b))
          .Send();
      return true;
    }
    case MM_USE_SKILL_ON_GROUND: {
      const auto* r = reinterpret_cast<const GroundSkillRecord*>(a);
      // The coordinates have 16-bit fields here, yet they are held to the same cell range as a
      // walk request, so 1024 is refused.
      if (!r || !IsPackableCell(r->x, r->y)) return true;
      // Level 0 in the record stands for the learned level. The variant with text sends the
      // record's level unchanged.
      const int32_t level = r->level == 0 ? LearnedSkillLevel(r->skillId) : r->level;
      RequestWriter(PACKET_CZ_USE_SKILL_ON_GROUND)
          .Padding(2, 3)
          .U16(5, uint16_t(level))
          .Padding(7, 2)
          .U16(9, uint16_t(r->skillId))
          .Padding(11, 1)
          .U16(12, uint16_t(r->x))
          .U16(20, uint16_t(r->y))
          .Send();
      return true;
    }
    case MM_USE_SKILL_ON_GROUND_TEXT: {
      const auto* r = reinterpret_cast<const GroundSkillTextRecord*>(a);
      if (!r || !IsPackableCell(r->x, r->y)) return true;
      // One byte less than the 80-byte field, which leaves room for a closing zero. The filter
      // below needs a terminated string, hence the copy made of the view.
      const std::string_view text = RequestWriter::BoundedText(r->text, 79);
      if (g_wordFilter.HasBadWord(std::string(text).c_str())) {
        AddRequestChatLine(50, 0xFF, 0);
        return true;
      }
      // The bytes between the fields stay zero.
      RequestWriter(PACKET_CZ_USE_SKILL_ON_GROUND_TEXT)
          .U16(5, uint16_t(r->level))
          .U16(9, uint16_t(r->skillId))
          .U16(12, uint16_t(r->x))
          .U16(20, uint16_t(r->y))
          .Text(22, text, 80)
          .Send();
      return true;
    }
    case MM_REQ_SKILL_UP:
      // Marks the raise as pending before the packet goes out, so the flag is already up when the
      // answer arrives.
      m_isSkillUpPending = 1;
      RequestWriter(PACKET_CZ_UPGRADE_SKILL).U16(2, uint16_t(a)).Send();
      return true;
    case MM_SELECT_WARP:
      RequestWriter(PACKET_CZ_SELECT_WARP)
          .U16(2, uint16_t(b))
          .Chars(4, reinterpret_cast<const char*>(a), 16)
          .Send();
      return true;
    case MM_REQ_MEMO:
      SendIdOnly(PACKET_CZ_REQ_MEMO);
      return true;
    case MM_REQ_STOP_ACTION:
      SendIdOnly(PACKET_CZ_STOP_ACTION);
      return true;
    case MM_REQ_EMOTION: {
      const uint32_t now = plat::TimeMs();
      // Both conditions must be met: the previous emotion has been answered and more than 2500 ms
      // have passed. At exactly 2500 ms the request is still refused, and MM_EMOTION_DONE lifts
      // the flag but not the interval.
      if (m_isEmotionPending || now - m_lastEmotionTime <= kEmotionIntervalMs) return true;
      m_lastEmotionTime = now;
      m_isEmotionPending = 1;
      RequestWriter(PACKET_CZ_REQ_EMOTION).U8(2, uint8_t(a)).Send();
      return true;
    }
    case MM_EMOTION_DONE:
      m_isEmotionPending = 0;
      return true;
    case MM_REQ_STATUS_UP:
    case MM_REQ_STATUS_UP2:
      // The flag is taken before the dead check: a refused raise still waits for the answer.
      if (m_isStatusUpPending) return true;
      m_isStatusUpPending = 1;
      if (m_blockRequests) return true;
      if (message == MM_REQ_STATUS_UP)
        RequestWriter(PACKET_CZ_STATUS_UP).U16(2, uint16_t(a)).U8(4, uint8_t(b)).Send();
      else
        SendIdOnly(PACKET_CZ_STATUS_UP2);
      return true;
    case MM_REQ_RESTART:
      RequestWriter(PACKET_CZ_RESTART).U8(2, uint8_t(a)).Send();
      return true;
    case MM_REQ_QUIT:
      RequestWriter(PACKET_CZ_REQ_QUIT).U16(2, 0).Send();
      return true;
    case MM_QUIT_REQUEST:
      SendMsg(MM_REQ_QUIT, 0, 0, 0);
      return true;
    case MM_REQ_USER_COUNT: {
      const int32_t service = GetServiceType();
      // On these three services the request is silently skipped.
      if (service != SERVICE_CHINA && service != SERVICE_MALAYSIA && service != SERVICE_SINGAPORE)
        SendIdOnly(PACKET_CZ_REQ_USER_COUNT);
      return true;
    }
    case MM_REQ_BLACKSMITH_RANK:
      SendIdOnly(PACKET_CZ_REQ_BLACKSMITH_RANK);
      return true;
    case MM_REQ_ALCHEMIST_RANK:
      SendIdOnly(PACKET_CZ_REQ_ALCHEMIST_RANK);
      return true;
    case MM_REQ_TAEKWON_RANK:
      SendIdOnly(PACKET_CZ_REQ_TAEKWON_RANK);
      return true;
    case MM_REQ_SLAYER_RANK:
      SendIdOnly(PACKET_CZ_REQ_SLAYER_RANK);
      return true;
    case MM_REQ_MISC_RANK_4050:
    case MM_REQ_MISC_RANK_4051:
    case MM_REQ_MISC_RANK_4052: {
      // The packet carries the fixed number 4050, 4051 or 4052, not the message value, so the
      // message constants can change without affecting the server.
      const uint16_t kind = message == MM_REQ_MISC_RANK_4050   ? 4050
                            : message == MM_REQ_MISC_RANK_4051 ? 4051
                                                               : 4052;
      RequestWriter(PACKET_CZ_REQ_MISC_RANK).U16(2, kind).Send();
      return true;
    }
    case MM_REQ_TURN_WHILE_SITTING:
      SendIdOnly(PACKET_CZ_TURN_WHILE_SITTING);
      return true;
    case MM_REQ_PLAYER_REQUEST:
      RequestWriter(PACKET_CZ_PLAYER_REQUEST).U32(2, uint32_t(a)).Send();
      return true;
    case MM_USE_SKILL_FROM_LIST: {
      const auto* skill = reinterpret_cast<const SkillInfo*>(a);
      if (!skill) return true;
      const intptr_t record = a;
      // Translates the skill's type into the targeting mode, and the numbers do not run in
      // parallel: type 1 gives mode 2, type 2 gives mode 1, 8 gives 3, 16 gives 4 and 32 gives 5.
      // Type 4 needs no target, and unknown types do nothing.
      switch (skill->m_type) {
        case 1:
          SendMsg(MM_ARM_SKILL, 2, record, b);
          break;
        case 2:
          SendMsg(MM_ARM_SKILL, 1, record, b);
          break;
        case 16:
          SendMsg(MM_ARM_SKILL, 4, record, b);
          break;
        case 8:
          SendMsg(MM_ARM_SKILL, 3, record, b);
          break;
        case 32:
          SendMsg(MM_ARM_SKILL, 5, record, b);
          break;
        case 4: {
          // A skill on oneself (or the own companion) goes at once.
          const int32_t id = skill->m_skillId;
          const int32_t target = IsHomunSkill(id)  ? g_session.m_homun.actorId
                                 : IsMercSkill(id) ? g_session.m_merc.actorId
                                                   : g_session.m_accountId;
          SendMsg(MM_USE_SKILL, id, target, b);
          // Disarms whatever was armed before, since the skill has already been sent.
          SendMsg(MM_ARM_SKILL, 0, 0, 0);
          break;
        }
        default:
          break;
      }
      return true;
    }
    case MM_ARM_SKILL: {
      if (IsOpen(WID_MERCHANTITEMMYSHOPWND)) return true;
      // Set before the null test on purpose of the call with mode 0 and no record, which disarms
      // by changing only the mode; the stored id, range and level keep their values.
      m_skillUseMode = int32_t(a);
      const auto* skill = reinterpret_cast<const SkillInfo*>(b);
      if (!skill) return true;
      m_skillUseId = skill->m_skillId;
      m_skillUseAux = skill->m_range;
      // Only skills with a description take the level from the message; the others use the learned
      // level. The same test decides whether the wheel may change the level.
      m_skillUseLevel =
          HasSkillDescription(m_skillUseId) ? int32_t(c) : LearnedSkillLevel(m_skillUseId);
      g_supportSkillArmed = IsSupportSkill(m_skillUseId) ? 1 : 0;
      return true;
    }
    case MM_WHEEL_UP:
    case MM_WHEEL_DOWN: {
      if (!HasSkillDescription(m_skillUseId)) return true;
      const SkillInfo s = g_session.GetSkill(m_skillUseId);
      // The wheel works only for a skill found in the player's own list, because its level there
      // is the upper bound below.
      if (m_skillUseId == 0 || s.m_skillId != m_skillUseId) return true;
      // Summed in 64 bits: a large step cannot wrap past the bounds.
      const int64_t step = message == MM_WHEEL_UP ? int64_t(int32_t(a)) : -int64_t(int32_t(a));
      // The upper bound is applied first and the lower one last, so the result is at least 1 even
      // if the learned level is 0. With 10 learned and 5 selected, 3 steps up give 8, 7 up give 10
      // and 7 down give 1.
      const int64_t level = std::min<int64_t>(int64_t(m_skillUseLevel) + step, s.m_level);
      m_skillUseLevel = int32_t(std::max<int64_t>(level, 1));
      return true;
    }
    case MM_SKILL_SHOUT: {
      // The time is taken before the tests below, so a skill without a balloon still updates it.
      m_lastSkillShoutTime = plat::TimeMs();
      const int32_t skillId = int32_t(a), actorId = int32_t(c);
      auto* actor = reinterpret_cast<WorldObject*>(b);
      if (!actor || skillId < 0 || actorId < 0 || skillId == 389) return true;
      // These skills, like 389 above, show no name over the actor.
      if (skillId == 326 || skillId == 318 || skillId == 492) return true;
      std::string text;
      if (skillId == 334 || skillId == 335) {
        text = GetActorName(uint32_t(actorId)).texts[0] + " !!  " + GetMsgStr(759);
      } else if (skillId == 336) {
        // The name is a fixed array that may be filled to its end without a closing zero, so its
        // length is bounded by the array size.
        text = std::string(m_partnerName, strnlen(m_partnerName, sizeof m_partnerName)) + " !!  " +
               GetSkillDisplayName(skillId);
        if (GetServiceType() == SERVICE_KOREA) text += " \xA2\xBD";
      } else {
        text = std::string(GetSkillDisplayName(skillId)) + " !!";
      }
      // The pointer refers to the local string and is valid only during this call, so the receiver
      // has to copy the text if it keeps it.
      actor->SendMsg(nullptr, kOmShowBalloon, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
      return true;
    }
    default:
      return false;
  }
}
