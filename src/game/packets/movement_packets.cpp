// The game packets that keep the clock and the actors' places in step with the map server and move
// the player between maps: the map server's acceptance, the time reply, walks, stops, turns,
// instant placement, the restart answer and the two map changes.
//
// Layouts (little-endian, offsets from the packet's start):
//   0x0073 accept enter (11): server tick 2, packed cell 6; 0x02eb (13) adds the font byte at 11.
//   0x007f time (6): server tick 2.
//   0x0087 own walk (12): server tick 2, packed move 6.
//   0x0088 stop, 0x01ff set position (10): actor id 2, 16-bit x 6, y 8.
//   0x009c direction (9): actor id 2, 16-bit head direction 6, body direction byte 8.
//   0x00b3 restart (3): result byte 2.
//   0x0091 change map (22): map name 2 (16 bytes, maybe unterminated), 16-bit x 18, y 20;
//   0x0092 change map server (28) adds the IPv4 address 22 (network order) and the port 26.
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/actor_messages.h"
#include "actor/world_object.h"
#include "core/app_globals.h"
#include "core/mode_manager.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "login/login_mode.h"
#include "login/login_requests.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_login_boxes.h"
#include "world/world.h"

namespace {

constexpr int32_t kMapChangeWaitMsg = 121;
constexpr int32_t kServerMoveWaitMsg = 122;
constexpr int32_t kServerMoveFailMsg = 1;
constexpr uint32_t kFirstSendDelayMs = 1000;

// The map name of a map change without its 4-character extension, or "" when it is not a plain
// data name (it becomes file names) or has nothing before the extension.
std::string MapNameOfChange(const PacketView& p) {
  std::string name;
  if (!p.Text(2, 16, name) || name.size() <= 4) return "";
  name.resize(name.size() - 4);
  return IsSafeMapName(name) ? name : "";
}

// A bounded copy into a fixed buffer, always ended.
template <size_t N>
void CopyName(char (&destination)[N], const std::string& text) {
  std::snprintf(destination, N, "%s", text.c_str());
}

void ShowWaitMessage(int32_t msgId) {
  UIWindow* w = GetWindowMgr().MakeWindow(WID_WAITWND);
  if (auto* wait = dynamic_cast<UIWaitWnd*>(w)) wait->SetText(GetMsgStr(msgId));
}

}  // namespace

GameActor* GameMode::FindWorldActor(uint32_t id) const {
  return m_world ? m_world->FindActor(id) : nullptr;
}

GameActor* GameMode::FindActorOrPlayer(uint32_t id) const {
  if (!m_world) return nullptr;
  if (id == static_cast<uint32_t>(g_session.m_accountId)) return m_world->m_player;
  return m_world->FindActor(id);
}

bool GameMode::IsCellOnGrid(int32_t x, int32_t y) const {
  const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
  return attr && x >= 0 && y >= 0 && x < attr->m_width && y < attr->m_height;
}

void GameMode::SendMoveToActor(uint32_t actorId, const ActorMoveRecord& move) {
  // A walk off the loaded grid would index it: such a move is ignored.
  if (!IsCellOnGrid(move.startX, move.startY) || !IsCellOnGrid(move.destX, move.destY)) return;
  if (GameActor* actor = FindWorldActor(actorId))
    actor->SendMsg(nullptr, OM_MOVE, reinterpret_cast<intptr_t>(&move), 0, 0);
}

void GameMode::OnAcceptEnter(PacketView packet) {
  uint32_t tick = 0;
  std::string pos;
  if (!packet.U32(2, tick) || !packet.Bytes(6, 3, pos)) return;
  uint8_t font = 0;
  if (packet.Id() == 0x02eb && !packet.U8(11, font)) return;
  g_session.SetServerTime(tick);
  const PosDir cell = UnpackPosDir(reinterpret_cast<const uint8_t*>(pos.data()));
  g_session.SetStartPosition(cell.x, cell.y, cell.dir);
  if (packet.Id() == 0x02eb) g_session.m_balloonFont = font;
  char mapName[40];
  std::snprintf(mapName, sizeof mapName, "%s.rsw", g_loginMapName);
  g_modeMgr.ChangeMode(MT_GAME, mapName);
  ActiveConnection()->SetHold(false);
}

void GameMode::OnAcceptEnter2(PacketView packet) { OnAcceptEnter(packet); }

void GameMode::OnNotifyTime(PacketView packet) {
  uint32_t tick = 0;
  if (!packet.U32(2, tick)) return;
  if (m_pingCount == 0)
    g_session.SetServerTime(tick);
  else
    g_session.SyncServerTime(tick);
  m_isTimeReqForced = 1;
  ++m_pingCount;
  g_session.AddPingSample(plat::TimeMs() - m_lastTimeReq);
}

void GameMode::OnPlayerMoveAck(PacketView packet) {
  uint32_t tick = 0;
  std::string packed;
  if (!packet.U32(2, tick) || !packet.Bytes(6, 6, packed)) return;
  g_session.SyncServerTime(tick);
  m_moveReplyCount = uint8_t((m_moveReplyCount + 1) % 10);
  const MoveData m = UnpackMoveData(reinterpret_cast<const uint8_t*>(packed.data()));
  if (!IsCellOnGrid(m.startX, m.startY) || !IsCellOnGrid(m.destX, m.destY)) return;
  ActorMoveRecord move;
  move.serverTick = static_cast<int32_t>(tick);
  move.startX = m.startX;
  move.startY = m.startY;
  move.subX = m.subX;
  move.subY = m.subY;
  move.destX = m.destX;
  move.destY = m.destY;
  if (m_world && m_world->m_player)
    m_world->m_player->SendMsg(nullptr, OM_MOVE, reinterpret_cast<intptr_t>(&move), 0, 0);
}

void GameMode::OnStopMove(PacketView packet) {
  uint32_t id = 0;
  int16_t x = 0, y = 0;
  if (!packet.U32(2, id) || !packet.I16(6, x) || !packet.I16(8, y)) return;
  if (!IsCellOnGrid(x, y)) return;
  if (GameActor* actor = FindActorOrPlayer(id)) actor->SendMsg(nullptr, OM_SLIDE_TO, x, y, 0);
}

void GameMode::OnChangeDirection(PacketView packet) {
  uint32_t id = 0;
  int16_t headDir = 0;
  uint8_t dir = 0;
  if (!packet.U32(2, id) || !packet.I16(6, headDir) || !packet.U8(8, dir)) return;
  GameActor* actor = FindActorOrPlayer(id);
  if (!actor) return;
  actor->m_heading = static_cast<float>(dir * 45 + 180);
  actor->SendMsg(nullptr, OM_SET_HEAD_DIR, headDir, 0, 0);
}

void GameMode::OnSetPosition(PacketView packet) {
  uint32_t id = 0;
  int16_t x = 0, y = 0;
  if (!packet.U32(2, id) || !packet.I16(6, x) || !packet.I16(8, y)) return;
  GameActor* actor = FindActorOrPlayer(id);
  if (!actor || !IsCellOnGrid(x, y)) return;
  CellToWorld(x, y, &actor->m_pos.x, &actor->m_pos.z);
  actor->m_pos.y = m_world->m_attr->GetHeight(actor->m_pos.x, actor->m_pos.z);
}

void GameMode::OnRestartAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result) || result != 1) return;
  ActiveConnection()->Close();
  g_loginStartState = LOGINSTATE_CONNECT_CHAR;
  g_modeMgr.ChangeMode(MT_LOGIN, "login.rsw");
}

void GameMode::OnChangeMap(PacketView packet) {
  int16_t x = 0, y = 0;
  if (!packet.I16(18, x) || !packet.I16(20, y)) return;
  const std::string name = MapNameOfChange(packet);
  if (name.empty()) return;
  g_session.m_startX = x;
  g_session.m_startY = y;
  if (name != g_loginMapName) {
    CopyName(g_loginMapName, name);
    char mapName[40];
    std::snprintf(mapName, sizeof mapName, "%s.rsw", g_loginMapName);
    g_modeMgr.ChangeMode(MT_GAME, mapName);
    ShowWaitMessage(kMapChangeWaitMsg);
    return;
  }
  // A move within the current map: the same mode goes on with its world made again.
  ResetWorld();
  EnterMap();
  FadeOut(false);
}

void GameMode::OnChangeMapServer(PacketView packet) {
  int16_t x = 0, y = 0;
  uint8_t ip[4] = {};
  uint16_t port = 0;  // unsigned: ports above 32767 are ports too
  if (!packet.I16(18, x) || !packet.I16(20, y) || !packet.U8(22, ip[0]) || !packet.U8(23, ip[1]) ||
      !packet.U8(24, ip[2]) || !packet.U8(25, ip[3]) || !packet.U16(26, port))
    return;
  const std::string name = MapNameOfChange(packet);
  if (name.empty()) return;
  g_session.InitWhenServerMove();
  CopyName(g_loginMapName, name);
  g_session.m_startX = x;
  g_session.m_startY = y;
  // The address bytes come in network order: the dotted text is them in turn.
  std::snprintf(g_mapServerAddress.ip, sizeof g_mapServerAddress.ip, "%u.%u.%u.%u", ip[0], ip[1],
                ip[2], ip[3]);
  g_mapServerAddress.port = port;

  ServerConnection* connection = ActiveConnection();
  connection->Close();
  g_session.m_activeStatuses.clear();  // the new server announces its own
  m_actionLock = 1;
  m_actionLockTime = plat::TimeMs();
  if (m_world && m_world->m_player) m_world->m_player->SendMsg(nullptr, OM_STAND, 0, 0, 0);

  m_serverMoveConnected = connection->Connect(g_mapServerAddress);
  if (!m_serverMoveConnected) {
    connection->Close();
    if (GetWindowMgr().ErrorMsg(GetMsgStr(kServerMoveFailMsg)) != kMsgBoxKeepState)
      SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
    return;
  }
  connection->SetSendDelayDeadline(plat::TimeMs() + kFirstSendDelayMs);
  LoginRequest enter;
  BuildMapEnter(static_cast<uint32_t>(g_session.m_accountId),
                static_cast<uint32_t>(g_session.m_charId), g_session.m_loginKey1, plat::TimeMs(),
                static_cast<uint8_t>(g_session.GetSex()), enter);
  connection->Send(static_cast<int>(enter.size), enter.bytes);
  connection->SetHold(true);
  ShowWaitMessage(kServerMoveWaitMsg);
}

ServerConnection* GameMode::ActiveConnection() const {
  return m_connection ? m_connection : GetServerConnection();
}
