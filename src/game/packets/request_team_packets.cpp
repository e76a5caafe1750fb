// Requests of other players and the team-battle notices: the marriage proposal (0x01e2), the
// adoption request (0x01f6), request window 119 (0x0253), team chat (0x02dc), team membership
// (0x02dd), the team values (0x02de), a member's position and values (0x02df, 0x02e0), an actor's
// balloon font (0x02ef) and the progress gauge over the player (0x02f0, 0x02f2).
//
//   0x01e2, 0x01f6 (34): 2 account id, 6 character id, 10 24-byte name     0x0253 (3): 2 value
//   0x02dc (variable): 2 len, 4 actor id, 8 24-byte name, 32 text (len - 32)
//   0x02dd (32): 2 actor id, 6 24-byte name, 30 team        0x02de (6): 2, 4 the two values
//   0x02df (36): 2 actor id, 32 x, 34 y                      0x02e0 (34): 2 actor id, 30, 32 values
//   0x02ef (8): 2 actor id, 6 font                           0x02f0 (10): 6 seconds
#include <algorithm>
#include <string>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/packets/notice_lines.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_question_wnds.h"
#include "world/world.h"

namespace {

constexpr int32_t kWndProposal = 104, kWndAdoption = 105, kWndRequest119 = 119;
constexpr uint32_t kTeamTextAt = 32;
constexpr size_t kTeamLineBufferSize = 256;
constexpr uint32_t kTeamChatColour = 0x9b00ff;
constexpr int kSpecialChatKind = 0, kTeamChatKind = 1;
// The longest gauge asked for: past it the milliseconds would not fit the message's value.
constexpr uint32_t kMaxProgressSeconds = 0x7fffffffu / 1000u;

}  // namespace

namespace {

// A proposal or adoption request: the requester is kept for the answer, and the request window
// gets the character id and the name.
void OpenPlayerRequest(GameMode& mode, PacketView packet, int32_t windowId, int message) {
  uint32_t accountId = 0, charId = 0;
  std::string name;
  if (!packet.U32(2, accountId) || !packet.U32(6, charId) ||
      !packet.Text(10, notice::kNameBytes, name))
    return;
  mode.m_requesterAccountId = int32_t(accountId);
  mode.m_requesterCharId = int32_t(charId);
  if (UIWindow* w = windowMgr.MakeWindow(windowId))
    w->SendMsg(nullptr, message, intptr_t(int32_t(charId)),
               reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
}

}  // namespace

void GameMode::OnReqMarriage(PacketView packet) {
  OpenPlayerRequest(*this, packet, kWndProposal, UM_OPEN_PROPOSAL);
}

void GameMode::OnReqAdoption(PacketView packet) {
  OpenPlayerRequest(*this, packet, kWndAdoption, UM_OPEN_REQUEST);
}

void GameMode::OnRequest119(PacketView packet) {
  uint8_t value = 0;
  if (!packet.U8(2, value)) return;
  if (UIWindow* w = windowMgr.MakeWindow(kWndRequest119))
    w->SendMsg(nullptr, UM_OPEN_REQUEST, value, 0, 0, 0);
}

void GameMode::OnTeamChat(PacketView packet) {
  uint32_t id = 0;
  std::string text;
  if (!packet.U32(4, id) || packet.Size() < kTeamTextAt ||
      !packet.Text(kTeamTextAt, packet.Size() - kTeamTextAt, text) || g_session.IsIgnoredActor(id))
    return;
  // The line's copy is bounded by its buffer.
  if (text.size() > kTeamLineBufferSize - 1) text.resize(kTeamLineBufferSize - 1);
  if (const int32_t special = GetSpecialAidColor(id))
    SendChatMsg(UIMGR_CHATLINE, text, uint32_t(special), kSpecialChatKind, 0);
  else if (!g_session.HideOthersChat() && !g_session.HideOthersChat2())
    SendChatMsg(UIMGR_CHATLINE, text, kTeamChatColour, kTeamChatKind, 0);
  if (GameActor* speaker = FindWorldActor(id))
    speaker->SendMsg(nullptr, OM_SHOW_BALLOON, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  LogChatLine(text);
}

void GameMode::OnTeamChange(PacketView packet) {
  uint32_t id = 0;
  uint8_t team = 0;
  if (!packet.U32(2, id) || !packet.U8(30, team)) return;
  if (int32_t(id) == g_session.m_accountId) {
    g_session.m_teamId = team;
    return;
  }
  GameActor* actor = FindWorldActor(id);
  if (!actor) return;
  actor->m_teamId = team;
  if (int32_t(team) != g_session.m_teamId) AttachEnemyMark(actor);
}

void GameMode::OnTeamValues(PacketView packet) {
  uint16_t a = 0, b = 0;
  if (!packet.U16(2, a) || !packet.U16(4, b)) return;
  g_session.m_teamValues = {a, b};
}

void GameMode::OnTeamMemberPos(PacketView packet) {
  uint32_t id = 0;
  uint16_t x = 0, y = 0;
  if (!packet.U32(2, id) || !packet.U16(32, x) || !packet.U16(34, y)) return;
  if (int32_t(id) == g_session.m_accountId) return;
  SendMsg(MM_SET_PARTY_MARK, intptr_t(int32_t(id)), x, y);
}

void GameMode::OnTeamMemberValues(PacketView packet) {
  uint32_t id = 0;
  uint16_t a = 0, b = 0;
  if (!packet.U32(2, id) || !packet.U16(30, a) || !packet.U16(32, b)) return;
  if (g_session.m_merc.actorId != 0 && int32_t(id) == g_session.m_merc.actorId) return;
  if (GameActor* actor = FindWorldActor(id)) actor->SendMsg(nullptr, OM_SET_HP, a, b, 0);
}

void GameMode::OnBalloonFont(PacketView packet) {
  uint32_t id = 0;
  uint16_t font = 0;
  if (!packet.U32(2, id) || !packet.U16(6, font)) return;
  if (int32_t(id) == g_session.m_accountId) {
    g_session.m_balloonFont = font & 0xff;
    return;
  }
  if (GameActor* actor = FindWorldActor(id)) actor->m_textStyle = int16_t(font);
}

void GameMode::OnProgress(PacketView packet) {
  uint32_t seconds = 0;
  if (!packet.U32(6, seconds)) return;
  if (!m_world || !m_world->m_player) return;
  const uint32_t ms = std::min(seconds, kMaxProgressSeconds) * 1000u;
  m_world->m_player->SendMsg(nullptr, OM_CAST_BEGIN, intptr_t(ms), 0, 0);
  g_session.m_isProgressReport = 1;
}

void GameMode::OnProgressCancel(PacketView) {
  if (m_world && m_world->m_player) m_world->m_player->SendMsg(nullptr, OM_CAST_END, 0, 0, 0);
}
