// The packets that put a question to the player through a window: a trade request, a party
// invitation and the number or text an NPC script asks for.
#include <string>

#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Handlers that turn a server question into a window: each reads its fields, returns without
// effect if one can't be read, then makes the window by id and sends it the details. Partner and
// party names are also kept in the mode or the session.
constexpr int32_t kWndExchangeAccept = 32, kWndPartyInvite = 35;
constexpr int32_t kWndNumberInput = 56, kWndStringInput = 100;
constexpr int32_t kOpenExchange = 50, kOpenPartyInvite = 56, kSetNpcId = 28;
constexpr size_t kRefuseTradesOption = 135;  // "/notrade"
constexpr uint32_t kNameBytes = 24;

UIWindow* OpenQuestion(int32_t windowId) { return windowMgr.MakeWindow(windowId); }

}  // namespace

void GameMode::OnReqExchange(PacketView packet) {
  std::string name;
  if (!packet.Text(2, kNameBytes, name)) return;
  uint32_t charId = 0;
  uint16_t level = 0;
  // The second layout adds the requester's character id and level.
  if (packet.Size() >= 32 && (!packet.U32(26, charId) || !packet.U16(30, level))) return;
  // With this option on, the request is answered at once with 4, and neither the window nor the
  // stored partner name is touched.
  if (g_session.m_commandOptions[kRefuseTradesOption]) {
    SendMsg(MM_ANSWER_EXCHANGE, 4, 0, 0);
    return;
  }
  // In the short layout charId and level are still 0 here. The name pointer refers to a local
  // string, so it is valid only until this handler returns.
  if (UIWindow* w = OpenQuestion(kWndExchangeAccept))
    w->SendMsg(nullptr, kOpenExchange, reinterpret_cast<intptr_t>(name.c_str()), intptr_t(charId),
               intptr_t(int16_t(level)), 0);
  m_exchangePartnerName = name;
}

void GameMode::OnReqExchange2(PacketView packet) { OnReqExchange(packet); }

void GameMode::OnPartyInvited(PacketView packet) {
  uint32_t partyId = 0;
  std::string name;
  if (!packet.U32(2, partyId) || !packet.Text(6, kNameBytes, name)) return;
  // Stored before the window is made, so the name is kept even if no window results.
  g_session.m_partyName = name;
  if (UIWindow* w = OpenQuestion(kWndPartyInvite))
    w->SendMsg(nullptr, kOpenPartyInvite, intptr_t(int32_t(partyId)),
               reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
}

void GameMode::OnNpcInputNumber(PacketView packet) {
  uint32_t npcId = 0;
  if (!packet.U32(2, npcId)) return;
  if (!m_world || !m_world->FindActor(npcId)) return;
  if (UIWindow* w = OpenQuestion(kWndNumberInput))
    w->SendMsg(nullptr, kSetNpcId, intptr_t(int32_t(npcId)), 0, 0, 0);
}

void GameMode::OnNpcInputRequest(PacketView packet) {
  uint32_t npcId = 0;
  if (!packet.U32(2, npcId)) return;
  // Id 0 skips the actor lookup and still opens the window, whereas OnNpcInputNumber looks up
  // every id.
  if (npcId != 0 && (!m_world || !m_world->FindActor(npcId))) return;
  if (UIWindow* w = OpenQuestion(kWndStringInput))
    w->SendMsg(nullptr, kSetNpcId, intptr_t(int32_t(npcId)), 0, 0, 0);
}
