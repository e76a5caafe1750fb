// GameMode::SendMsg: the one hub through which windows, actors and handlers ask the game mode for
// requests and local work. The ids without a case of their own go on to Mode::SendMsg.
#include "game/game_mode_messages.h"

#include <algorithm>
#include <cstring>

#include "actor/world_object.h"
#include "core/app_globals.h"
#include "core/file.h"
#include "core/mode_manager.h"
#include "engine/sound.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_mode.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "world/view.h"
#include "world/world.h"

float GameMode::FloatArg(intptr_t value) {
  const uint32_t bits = uint32_t(value);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

intptr_t GameMode::FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return intptr_t(bits);
}

static_assert(int32_t(MM_GET_MAP_NAME) == int32_t(MM_QUERY_WORLD_NAME),
              "the world asks for its map by this id");

bool GameMode::IsPassedOnMessage(int32_t message) {
  if (message < 1 || message > 271) return true;
  if (message >= 224 && message <= 260) return true;
  switch (message) {
    case 2:
    case 3:
    case 8:
    case 30:
    case 42:
    case 75:
    case 168:
    case 176:
    case 202:
      return true;
    default:
      return false;
  }
}

int GameMode::SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  if (IsPassedOnMessage(message)) return Mode::SendMsg(message, a, b, c);
  if (int chatResult; SendChatMsg(message, a, b, &chatResult)) return chatResult;
  switch (message) {
    case MM_DISCONNECTED:
      // World clicks stay ignored until a left press releases the lock.
      m_actionLock = 1;
      m_actionLockTime = plat::TimeMs();
      GetServerConnection()->Close();
      if (windowMgr.ErrorMsg(GetMsgStr(2)) != kMsgBoxKeepState)
        SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
      return 0;
    case MM_TOGGLE_HPSP_BAR:
      ToggleHpSpBar();
      return 0;
    case MM_RETURN_TO_LOGIN:
      g_loginStartState = LOGINSTATE_LOGIN;
      g_modeMgr.ChangeMode(MT_LOGIN, "login.rsw");
      return 0;
    case MM_SHOW_TARGET_POINTER:
      if (m_mousePointer) {
        const float at[2] = {FloatArg(a), FloatArg(b)};
        m_mousePointer->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(at), c, 0);
      }
      return 0;
    case MM_HIDE_TARGET_POINTER:
      if (m_mousePointer) m_mousePointer->SendMsg(nullptr, 2, a, 0, 0);
      return 0;
    case MM_GET_MAP_NAME:
      // The name's address goes out through `a` (a pointer does not fit the 32-bit result).
      if (a) *reinterpret_cast<const char**>(a) = m_mapName;
      return 1;
    case MM_SET_ACTOR_CELL:
      m_blockedCells[int32_t(a)] = {int32_t(b), int32_t(c)};
      return 0;
    case MM_REMOVE_ACTOR_CELL:
      m_blockedCells.erase(int32_t(a));
      return 0;
    case MM_SET_ATTACK_FLAG:
      m_attackFlag = int32_t(a);
      if (a == 0) m_heldPlayerTargetId = m_heldTargetId = 0;
      return 0;
    case MM_SET_PARTY_MARK:
      m_partyMemberMarks[int32_t(a)] = {int32_t(b), int32_t(c),
                                        g_session.GetPartyMember(int32_t(a)).m_color};
      return 0;
    case MM_REMOVE_PARTY_MARK:
      m_partyMemberMarks.erase(int32_t(a));
      return 0;
    case MM_CLEAR_PARTY_MARKS:
      m_partyMemberMarks.clear();
      return 0;
    case MM_RESET_SKILL_USE:
      m_skillUseMode = m_skillUseId = m_skillUseLevel = 0;
      g_supportSkillArmed = 0;
      return 0;
    case MM_REPLAY_BGM:
      if (!g_session.bgmIsPaused)
        PlayStream(m_bgmName.c_str());
      else
        StopStream();
      return 0;
    case MM_GET_SKILL_USE_MODE:
      return m_skillUseMode;
    case MM_GET_SKILL_USE_LEVEL:
      return m_skillUseLevel;
    case MM_SHOW_IMAGE: {
      // The name comes from a packet: only a plain data name is taken.
      const char* name = reinterpret_cast<const char*>(a);
      if (name && !*name) {
        // An empty name takes the picture away.
        m_npcImagePos = int32_t(b);
        m_npcImageName.clear();
        return 0;
      }
      if (!name || !IsSafeDataName(name)) return 0;
      m_npcImagePos = int32_t(b);
      m_npcImageName = name;
      if (!std::strstr(name, ".bmp") && !std::strstr(name, ".BMP")) m_npcImageName += ".bmp";
      return 0;
    }
    case MM_POPUP_SELECTED:
      RunPopupCommand(int32_t(a));
      return 0;
    case MM_SET_POPUP_MENU_NAME:
      // The whisper window's name menu: its two entries act on this name.
      m_popupMenuName = a ? reinterpret_cast<const char*>(a) : "";
      m_popupMenuIds = {11, 21};
      return 0;
    case MM_START_SHAKE:
      if (m_view) m_view->StartShake(true, a == 1 ? 1 : 0, 1.0f, 0.24f, 0.2f);
      return 0;
    case MM_SET_SHAKE:
      if (m_view && a && b && c)
        m_view->SetShake(*reinterpret_cast<const float*>(a), *reinterpret_cast<const float*>(b),
                         *reinterpret_cast<const float*>(c));
      return 0;
    case MM_QUEUE_GUILD_EMBLEM:
      // A queued 0 would never be answered and would stall the queue.
      if (a != 0) m_emblemRequestQueue.insert(int32_t(a));
      return 0;
    case MM_SET_GUILD_MARK:
      m_guildMemberMarks[int32_t(a)] = {int32_t(b), int32_t(c), 0xFFFFA6D2u};
      return 0;
    case MM_REMOVE_GUILD_MARK:
      m_guildMemberMarks.erase(int32_t(a));
      return 0;
    case MM_CLEAR_GUILD_MARKS:
      m_guildMemberMarks.clear();
      return 0;
    case MM_REQ_EQUIP_OPEN:
      // The request, then the base also handles the message.
      SendRequestMsg(message, a, b, c);
      return Mode::SendMsg(message, a, b, c);
    default:
      // The requests (and the ids that do nothing).
      return SendRequestMsg(message, a, b, c);
  }
}

UIWindow* GameMode::HpSpBar() {
  // Whoever empties the window list takes the bar with it; a listed window is alive, and only
  // a bar can stand where the bar was.
  const auto& windows = windowMgr.GetWindows();
  if (m_hpSpBarWnd && (std::find(windows.begin(), windows.end(), m_hpSpBarWnd) == windows.end() ||
                       !dynamic_cast<UIHpSpBar3*>(m_hpSpBarWnd)))
    m_hpSpBarWnd = nullptr;
  return m_hpSpBarWnd;
}

void GameMode::ToggleHpSpBar() {
  if (HpSpBar()) {
    windowMgr.PostDeleteWindow(m_hpSpBarWnd);
    m_hpSpBarWnd = nullptr;
    return;
  }
  auto* bar = new UIHpSpBar3();
  bar->Create(60, 9);
  if (m_world && m_world->m_player) {
    const LocalPlayer* p = m_world->m_player;
    bar->Move(p->m_screenX, p->m_screenY - 30);
  }
  windowMgr.PushWindow(bar);
  m_hpSpBarWnd = bar;
}
