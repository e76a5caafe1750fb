// The game packets of the player's status values: one value by status id (16-bit and 32-bit
// forms), the stat-raise answer, the stat costs, the whole status block and the debug block; the
// values go to the session, with the reactions some changes call for (level-up effects, weight
// warnings, manner notices).
//
// Layouts (little-endian): 0x00b0 / 0x00b1 (8): status id 2, value 4 (signed / unsigned);
// 0x00bc (6): status id 2, result 4, value 5; 0x00be (5): status id 2, value 4; 0x00bd (44):
// status points 2 (16-bit), then stat and cost bytes in pairs from 4 (ids 13/32 ... 18/37), then
// 16-bit values from 16 (ids 41-54); 0x0214 (42): stat and standard bytes in pairs from 2, then
// 16-bit values from 14.
#include <cstdio>
#include <string>

#include "actor/actor_messages.h"
#include "actor/world_object.h"
#include "actor/actor_services.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Colours carry red in the lowest byte: 0xff is red, and 0xffff adds green to it for yellow.
constexpr uint32_t kStatusYellow = 0xffff, kWeightRed = 0xff, kWeightBlue = 0xffff00;
constexpr int kKindWeight = 7;
constexpr int32_t kStatusWindowRefresh = 35;
constexpr int32_t kMannerEmotion = 34;
constexpr uint32_t kExpGainColour = 0xf51ef5;

// The session's slot of the combat values, by status id 41-54 (the block's own order).
int32_t* CombatValue(int32_t id) {
  // The position in this table is the slot in m_combatValues: id 53 goes to slot 0 and id 45 to
  // slot 4. Each id from 41 to 54 stands here once, and a changed order would send values to other
  // slots.
  static const int32_t kOrder[] = {53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51};
  for (size_t i = 0; i < std::size(kOrder); ++i)
    if (kOrder[i] == id) return &g_session.m_combatValues[i];
  // SetStatusValue takes null to mean an id it does not keep, and leaves without a redraw.
  return nullptr;
}

// The percentage of `value` in `max` (a maximum below 1 counts as 1).
int64_t Percent(int32_t value, int32_t max) {
  // Widening before the multiplication keeps large values from overflowing 32 bits. The division
  // drops the fraction, so 999 of 2000 gives 49 and still counts as below 50.
  return int64_t(value) * 100 / (max < 1 ? 1 : max);
}

void RefreshStatusWindow() {
  if (UIWindow* w = GetWindowMgr().GetWindow(WID_STATUSWND))
    w->SendMsg(nullptr, kStatusWindowRefresh, 0, 0, 0, 0);
}

}  // namespace

void GameMode::WeightLine(int32_t msgId, uint32_t colour) {
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(msgId), colour, kKindWeight, 0);
}

void GameMode::LaunchOnPlayer(int32_t effectId) {
  if (m_world && m_world->m_player) m_world->m_player->LaunchEffect(effectId, vector3d{0, 0, 0}, 0);
}

// The handlers below, apart from OnDebugStatus, store their values through this switch. A case
// that breaks goes on to redraw all windows; one that returns skips that. withJobEffect matters
// only for id 55, where the stat-raise answer passes false.
void GameMode::SetStatusValue(int32_t id, int32_t value, bool withJobEffect) {
  Session& s = g_session;
  switch (id) {
    case 0:
      if (s.m_status0 == value) return;  // unchanged: nothing, not even a redraw
      s.m_status0 = value;
      if (m_world && m_world->m_player) m_world->m_player->m_moveSpeed = value;
      break;
    case 1: {
      const int32_t old = s.m_baseExp;
      s.m_baseExp = value;
      // Administrators see each gain and how many more of it the level needs.
      if (value != 0 && value != old && s.IsAdminAccount(2)) {
        // The test above rules out an unchanged value, so the gain is not zero and can serve as a
        // divisor. A loss gives a negative gain.
        const int64_t gain = int64_t(value) - old;
        char line[128];
        std::snprintf(line, sizeof line, "%lld : %d/%d More : %lld", static_cast<long long>(gain),
                      value, s.m_nextBaseExp,
                      static_cast<long long>((int64_t(s.m_nextBaseExp) - old) / gain));
        SendChatMsg(UIMGR_CHATLINE, line, kExpGainColour, 0, 0);
      }
      break;
    }
    case 2: s.m_jobExp = value; break;
    case 3: s.m_status3 = value; break;
    case 4:
      s.m_status4 = value;
      // The sign picks the notice. For -5 the text gets 5; the value is widened before the minus
      // because the lowest 32-bit number has no positive counterpart in 32 bits.
      if (value < 0) {
        SendChatMsg(UIMGR_CHATLINE,
                    FillStatusMessage(GetMsgStr(664), -static_cast<int64_t>(value)), kStatusYellow, 0,
                    0);
        if (m_world && m_world->m_player)
          m_world->m_player->SendMsg(nullptr, OM_EMOTION, kMannerEmotion, 0, 0);
      } else {
        // Zero or more shows this line and ends the lasting emotion, whatever the previous value
        // was.
        SendChatMsg(UIMGR_CHATLINE, GetMsgStr(665), kStatusYellow, 0, 0);
        if (m_world && m_world->m_player)
          m_world->m_player->SendMsg(nullptr, OM_PERSISTENT_EMOTION_OFF, 0, 0, 0);
      }
      break;
    case 5: {
      // The pet reacts only when the share crosses the line, not while it stays low: with a
      // maximum of 200, going from 50 to 49 is 25 to 24 percent and qualifies, while 49 to 40 does
      // not. A maximum of 0 skips the divisions.
      const bool changed = s.m_hp != value;
      // Falling below a quarter of the maximum worries the pet, half the times.
      if (s.m_maxHp > 0 && int64_t(s.m_hp) * 100 / s.m_maxHp > 24 &&
          int64_t(value) * 100 / s.m_maxHp < 25 && OwnPetInSight() && HandlerRand() % 100 < 50)
        SendPetReaction(2, 1);
      // Stored only now, because both tests above compare against the previous value.
      s.m_hp = value;
      if (changed) s.RefreshStatus();
      break;
    }
    case 6: {
      const bool changed = s.m_maxHp != value;
      s.m_maxHp = value;
      if (changed) s.RefreshStatus();
      // This goes out for each id 6, even when the maximum stayed the same.
      if (UIWindow* w = GetWindowMgr().GetWindow(WID_MESSENGERGROUPWND))
        w->SendMsg(nullptr, UM_COMMAND, 34, s.m_accountId, 0, 0);
      break;
    }
    case 7: {
      const bool changed = s.m_sp != value;
      s.m_sp = value;
      if (changed) s.RefreshStatus();
      break;
    }
    case 8: {
      const bool changed = s.m_maxSp != value;
      s.m_maxSp = value;
      if (changed) s.RefreshStatus();
      break;
    }
    case 9:
      s.m_statusPoints = value;
      RefreshStatusWindow();
      break;
    case 11: {
      s.m_baseLevel = value;
      actor_link::PlayWave("levelup.wav", 0, 0, 0, 250, 40, 1.0f);
      const int32_t job = s.m_job;
      // Jobs 23, 4045 and 4050-4052 get effect 338, 4046-4049 get 582 and the others 371. Job
      // 4047, for example, fails the first test and matches the second.
      const int32_t effect = job == 23 || job == 4045 || (job >= 4050 && job <= 4052) ? 338
                             : job >= 4046 && job <= 4049                            ? 582
                                                                                     : 371;
      LaunchOnPlayer(effect);
      GetWindowMgr().MakeWindow(WID_LEVELUPWND);
      if (OwnPetInSight()) SendPetReaction(6, 5);
      break;
    }
    case 12:
      s.m_skillPoints = value;
      s.RefreshSkillWindows();
      break;
    case 13: case 14: case 15: case 16: case 17: case 18:
      // The id less 13 is the slot, so 13 fills slot 0 and 18 slot 5. The status window refresh is
      // left to the callers.
      s.m_stats[size_t(id - 13)] = value;
      break;
    case 20:
      // A money value that arrives during a trade ends it. OnExchangeResult leaves m_isExchanging
      // set when the result is 0, so this case or OnExchangeTakeItems does the final clearing.
      if (m_isExchanging) {
        m_isExchanging = 0;
        s.TakeTradeItems();
      }
      // The incoming total replaces the amount that OnExchangeAddItemAck lowered locally.
      s.m_zeny = value;
      break;
    case 22: s.m_nextBaseExp = value; break;
    case 23: s.m_nextJobExp = value; break;
    case 24: {
      const int32_t old = s.m_weight;
      // Weights arrive in tenths and are kept whole: 11009 is stored as 1100.
      s.m_weight = value / 10;
      const int64_t before = Percent(old, s.m_maxWeight), after = Percent(s.m_weight, s.m_maxWeight);
      if (before < 50 && after >= 50) WeightLine(306, kWeightRed);
      if (before < 90 && after >= 90) WeightLine(307, kWeightRed);
      if (before >= 50 && after < 50) WeightLine(308, kWeightBlue);
      if (before >= 90 && after < 90) WeightLine(309, kWeightBlue);
      break;
    }
    case 25: {
      const int32_t old = s.m_maxWeight;
      s.m_maxWeight = value / 10;
      if (old > 0 && s.m_maxWeight > old) {
        // A higher limit can only lower the share carried.
        const int64_t before = Percent(s.m_weight, old), after = Percent(s.m_weight, s.m_maxWeight);
        if (before >= 50 && after < 50) WeightLine(308, kWeightBlue);
        if (before >= 90 && after < 90) WeightLine(309, kWeightBlue);
      }
      break;
    }
    case 32: case 33: case 34: case 35: case 36: case 37:
      s.m_statCosts[size_t(id - 32)] = value;
      RefreshStatusWindow();
      break;
    case 55:
      s.m_jobLevel = value;
      // Level 50 still gets effect 158; 51 is the first with 337. The window below is made even
      // when the effect is held back.
      if (withJobEffect) LaunchOnPlayer(value > 50 ? 337 : 158);
      GetWindowMgr().MakeWindow(WID_LEVELUPWND2);
      break;
    case 60:
      // Nothing is stored for this id: -60 is silent, -61 prints the line, and no redraw follows.
      if (value < -60) SendChatMsg(UIMGR_CHATLINE, GetMsgStr(858), kStatusYellow, 0, 0);
      return;
    default:
      if (int32_t* slot = CombatValue(id)) {
        *slot = value;
        break;
      }
      return;  // ids outside the table change nothing
  }
  s.InvalidateAllWindows();
}

// Replaces the first %d by hand, so the table text is never used as a printf format. "%d of %d"
// with 7 becomes "7 of %d", and a null format gives an empty string.
std::string GameMode::FillStatusMessage(const char* format, int64_t number) {
  std::string out;
  bool done = false;
  for (const char* p = format ? format : ""; *p; ++p) {
    if (!done && p[0] == '%' && p[1] == 'd') {
      out += std::to_string(number);
      done = true;
      // Steps over the 'd'; the loop's own step then moves past the pair.
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void GameMode::OnStatusValue(PacketView packet) {
  uint16_t id = 0;
  int32_t value = 0;
  // Both fields must be readable before anything is stored, so a short packet changes nothing.
  if (!packet.U16(2, id) || !packet.I32(4, value)) return;
  SetStatusValue(id, value, true);
}

void GameMode::OnStatusLongValue(PacketView packet) {
  uint16_t id = 0;
  uint32_t value = 0;
  if (!packet.U16(2, id) || !packet.U32(4, value)) return;
  // Only experience, money and the next-level amounts may come in this form; other ids are
  // dropped.
  if (id != 1 && id != 2 && id != 20 && id != 22 && id != 23) return;
  SetStatusValue(id, static_cast<int32_t>(value), true);
}

void GameMode::OnStatusUpAck(PacketView packet) {
  uint16_t id = 0;
  uint8_t result = 0, value = 0;
  if (!packet.U16(2, id) || !packet.U8(4, result) || !packet.U8(5, value)) return;
  // Cleared before the result is looked at, so a refused raise ends the wait too.
  m_isStatusUpPending = 0;
  if (result == 0) return;
  if (id >= 13 && id <= 18) {
    SetStatusValue(id, value, false);
    // Ids 13-18 do not refresh the status window in SetStatusValue, so it is done here.
    RefreshStatusWindow();
  } else if ((id >= 41 && id <= 54) || id == 55) {
    SetStatusValue(id, value, false);
  }
}

void GameMode::OnStatusCost(PacketView packet) {
  uint16_t id = 0;
  uint8_t value = 0;
  if (!packet.U16(2, id) || !packet.U8(4, value) || id < 32 || id > 37) return;
  SetStatusValue(id, value, false);
}

void GameMode::OnStatus(PacketView packet) {
  // This one check covers the whole block, so the reads below need no tests and a short packet
  // cannot apply half of it.
  if (!packet.Has(0, 44)) return;
  uint16_t points = 0;
  packet.U16(2, points);
  SetStatusValue(9, points, false);
  // For i = 2 the stat byte at 8 goes to id 15 and the cost byte at 9 to id 34.
  for (int32_t i = 0; i < 6; ++i) {
    uint8_t stat = 0, cost = 0;
    packet.U8(4 + 2 * uint32_t(i), stat);
    packet.U8(5 + 2 * uint32_t(i), cost);
    SetStatusValue(13 + i, stat, false);
    SetStatusValue(32 + i, cost, false);
  }
  // The last pass reads offset 42 for id 54 and ends at byte 44, the length checked above.
  for (int32_t i = 0; i < 14; ++i) {
    int16_t v = 0;
    packet.I16(16 + 2 * uint32_t(i), v);
    SetStatusValue(41 + i, v, false);
  }
  RefreshStatusWindow();
}

// Prints the numbers to the chat and leaves the session's values alone. Even entries of b are the
// stats and odd ones the standard values, so b[2] and b[3] both belong to AGI.
void GameMode::OnDebugStatus(PacketView packet) {
  if (!packet.Has(0, 42)) return;
  uint8_t b[12] = {};
  for (uint32_t i = 0; i < 12; ++i) packet.U8(2 + i, b[i]);
  int16_t v[14] = {};
  for (uint32_t i = 0; i < 14; ++i) packet.I16(14 + 2 * i, v[i]);
  char line[256];
  std::snprintf(line, sizeof line,
                "             STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%d",
                b[0], b[2], b[4], b[6], b[8], b[10]);
  SendChatMsg(UIMGR_CHATLINE, line, 0xffff, 0, 0);
  std::snprintf(line, sizeof line,
                "standard STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%2d",
                b[1], b[3], b[5], b[7], b[9], b[11]);
  SendChatMsg(UIMGR_CHATLINE, line, 0xff37, 0, 0);
  std::snprintf(line, sizeof line,
                "    attPower=%3d    refiningPow=%3d    MAXmatPow=%3d    MINmatPower=%3d       ASPD=%3d",
                v[0], v[1], v[2], v[3], v[12]);
  SendChatMsg(UIMGR_CHATLINE, line, 0xffff, 0, 0);
  std::snprintf(line, sizeof line,
                "itemdefPow=%3d     plusdefPow=%3d    mdefPower=%3d    plusmdefPow=%3d    plusASPD=%3d",
                v[4], v[5], v[6], v[7], v[13]);
  SendChatMsg(UIMGR_CHATLINE, line, 0xff37, 0, 0);
  std::snprintf(line, sizeof line,
                "hitSuccessVal=%3d    avoidSuccessVal=%3d    plusAvoidSuccessValue=%3d", v[8], v[9],
                v[10]);
  SendChatMsg(UIMGR_CHATLINE, line, 0xffff, 0, 0);
}
