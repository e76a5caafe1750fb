// What the window manager's hot keys and the effect preview reach of the game mode while it runs,
// and the companions' command records it writes.
#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "core/resource_manager.h"
#include "core/math/vector3d.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "ui/ui_effect_preview.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"
#include "world/world.h"

// Connects the running game mode to the shared tables of callbacks that hot keys, the effect
// preview and the window manager use, and hands command records to companions.
// BindWindowServices(true) installs lambdas that hold a raw this pointer, so
// BindWindowServices(false) must run before the game mode is destroyed. A hot key's record travels
// through setCompanionRecord to SetCompanionCommand, which returns true only once the record has
// been passed to the actor.
bool GameMode::SetCompanionCommand(int32_t actorId, int32_t index, const AiCommandRecord& record,
                                   bool second) {
  // The index is checked here because it subscripts m_aiControllers below; only 0 and 1 pass.
  if (!m_world || actorId == 0 || (index != 0 && index != 1)) return false;
  GameActor* companion = m_world->FindActor(uint32_t(actorId));
  // The record is only for a companion whose AI runs.
  if (!companion || !companion->m_aiControllers[index]) return false;
  if (second)
    companion->SetAiResMsg(record, index);
  else
    companion->SetAiMsg(record, index);
  return true;
}

void GameMode::BindWindowServices(bool on) {
  HotKeyServices& keys = GetHotKeyServices();
  EffectPreviewTarget& preview = GetEffectPreviewTarget();
  if (!on) {
    // Only the callbacks set below are cleared in the hot key table, whereas the preview and HUD
    // tables are reset whole.
    keys.isPlayerDead = nullptr;
    keys.isAdminAccount = nullptr;
    keys.checkSpecialItem = nullptr;
    keys.setCompanionRecord = nullptr;
    preview = EffectPreviewTarget{};
    GetHudServices() = HudServices{};
    windowMgr.m_hooks.isOutdoorMap = nullptr;
    return;
  }
  // The world and player are looked up at each call, so the callback stays valid across a change
  // of either; without them it answers false.
  keys.isPlayerDead = [this] {
    return m_world && m_world->m_player && m_world->m_player->m_state == AS_DEAD;
  };
  keys.isAdminAccount = [](int32_t kind) { return g_session.IsAdminAccount(kind); };
  keys.checkSpecialItem = [this] { return CheckSpecialItem(); };
  keys.setCompanionRecord = [this](int32_t actorId, int32_t index,
                                   const std::array<int32_t, 6>& words) {
    const AiCommandRecord record{words[0], words[1], words[2], words[3], words[4], words[5]};
    // The result is dropped, so a refused command gives the hot key no sign.
    SetCompanionCommand(actorId, index, record, false);
  };
  GetHudServices().hasMiniMap = [this] { return GetResourceManager()->Exists(m_miniMapName); };
  GetHudServices().dragKind = [this] { return m_dragType; };
  windowMgr.m_hooks.isOutdoorMap = [this] { return m_isOutdoor != 0; };
  preview.available = [this] { return m_world && m_world->m_player; };
  preview.stopEffect = [this](int32_t effectId) {
    if (m_world && m_world->m_player)
      m_world->m_player->SendMsg(nullptr, OM_STOP_EFFECT, effectId, 0, 0);
  };
  preview.launchEffect = [this](int32_t effectId) {
    if (m_world && m_world->m_player)
      m_world->m_player->LaunchEffect(effectId, vector3d{0, 0, 0}, 0.0f);
  };
}

void GameMode::RefreshAccountViews() {
  // Either window may be absent, and each is refreshed independently of the other.
  if (UIWindow* bar = HpSpBar()) bar->Invalidate();
  // UM_COMMAND 34: the messenger redraws the own account's entry.
  if (UIWindow* messenger = windowMgr.WindowOf(WID_MESSENGERGROUPWND))
    messenger->SendMsg(nullptr, 6, 34, g_session.m_accountId, 0, 0);
}
