// GameMode's life on a map: set-up with the loading screen and the world load, the per-map entry
// (first requests, clocks, weather), the frame, the tear-down, the camera set-up, the music, the
// name-balloon position setting and the colour and fog tables by map name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "actor/actor_services.h"
#include "actor/mouse_pointer.h"
#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/event_timer.h"
#include "core/frame_clock.h"
#include "core/mode_manager.h"
#include "core/option_services.h"
#include "core/resource_manager.h"
#include "core/startup.h"
#include "effect/effect_source_object.h"
#include "effect/sound_source_object.h"
#include "effect/weather_manager.h"
#include "engine/3d_device.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/sound.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_windows.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_dialog_windows.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_msg_box_windows.h"
#include "windows/misc/ui_tip_of_the_day_wnd.h"
#include "windows/social/social_windows.h"
#include "world/path_finder.h"
#include "world/pick_tree.h"
#include "world/view.h"
#include "world/world.h"
#include "world/world_object.h"

CameraPair g_outdoorCamera;
CameraPair g_indoorCamera;
int32_t g_ticksThisFrame = 0;
uint32_t g_pingLogStart = 0;
int32_t g_isFirstMapEntry = 0;

namespace {

constexpr uint16_t PACKET_CZ_NOTIFY_MAP_LOADED = 0x007D;
constexpr uint32_t kPurgeIntervalMs = 15000;
// When the renderer's sprite textures are next purged (program-wide).
uint32_t g_purgeDeadline = 0;
bool g_pingLogStartSet = false;

// Characters 3 to 9 of the map name, as the instanced tower copies are named.
bool TowerCopy(const char* mapName, const char* which) {
  return std::strlen(mapName) >= 10 && std::strncmp(mapName + 3, which, 7) == 0;
}

bool OneOf(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (std::strcmp(name, n) == 0) return true;
  return false;
}

// "que_qsch01.rsw" to "que_qsch05.rsw" style ranges.
bool InNumberedRange(const char* name, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return std::strncmp(name, prefix, n) == 0 && name[n] == '0' && name[n + 1] >= '1' &&
         name[n + 1] <= '5' && std::strcmp(name + n + 2, ".rsw") == 0;
}

// A fog colour text: the digits after its two-character prefix, each character taking four bits
// (anything but a hexadecimal digit counts as 0). Under two characters reads 0.
uint32_t FogColour(const std::string& text) {
  uint32_t v = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    const uint32_t d = c >= '0' && c <= '9'   ? uint32_t(c - '0')
                       : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? uint32_t(c - 'A' + 10)
                                              : 0u;
    v = v << 4 | d;
  }
  return v;
}

}  // namespace

GameMode::GameMode() = default;
GameMode::~GameMode() = default;

int GameMode::Run() { return RunFrameLoop(false); }

uint32_t GameMode::MapBackgroundColour(const char* mapName) {
  uint32_t colour = 0;
  if (OneOf(mapName,
            {"yuno.rsw", "valkyrie.rsw", "rwc01.rsw", "himinn.rsw", "airplane.rsw",
             "airplane_01.rsw", "sch_gld.rsw", "bat_fild02.rsw", "bat_b01.rsw", "bat_b02.rsw"}) ||
      InNumberedRange(mapName, "que_qsch") || InNumberedRange(mapName, "que_qaru"))
    colour = 0xFF99CCFF;
  else if (OneOf(mapName, {"gonryun.rsw", "gon_dun02.rsw", "ra_temsky.rsw", "que_temsky.rsw"}))
    colour = 0xFF6699CC;
  else if (std::strcmp(mapName, "thana_boss.rsw") == 0)
    colour = 0xFFE0D5C2;
  if (TowerCopy(mapName, "5@tower")) colour = 0xFF330033;
  return colour;
}

int32_t GameMode::MapFogKind(const char* mapName) {
  if (OneOf(mapName, {"gef_fild07.rsw", "mjolnir_01.rsw"})) return 0;
  if (OneOf(mapName, {"yuno.rsw", "gonryun.rsw", "gon_dun02.rsw", "ra_temsky.rsw", "que_temsky.rsw",
                      "sch_gld.rsw", "bat_fild02.rsw", "bat_b01.rsw", "bat_b02.rsw"}))
    return 1;
  if (OneOf(mapName, {"valkyrie.rsw", "rwc01.rsw", "himinn.rsw"}) ||
      InNumberedRange(mapName, "que_qsch") || InNumberedRange(mapName, "que_qaru"))
    return 2;
  if (std::strcmp(mapName, "einbroch.rsw") == 0) return 3;
  if (OneOf(mapName, {"thana_boss.rsw", "moc_fild22.rsw", "moc_fild22b.rsw"})) return 5;
  if (OneOf(mapName, {"airplane.rsw", "airplane_01.rsw"})) return 4;
  if (TowerCopy(mapName, "6@tower")) return 7;
  if (TowerCopy(mapName, "5@tower")) return 8;
  return -1;
}

void GameMode::ApplyFog(int32_t on) {
  if (!g_renderer) return;
  int found = 0;
  const auto& values = g_session.GetFogParameterValues(m_mapName, &found);
  if (!on || !found) {
    g_renderer->SetFog(false);
    return;
  }
  // An absent text reads as "", so as 0.
  auto text = [&values](size_t i) { return i < values.size() ? values[i] : std::string(); };
  g_renderer->m_fogStart = float(std::atof(text(0).c_str()));
  g_renderer->m_fogEnd = float(std::atof(text(1).c_str()));
  g_renderer->m_fogColor = FogColour(text(2));
  g_renderer->m_fogDensity = float(std::atof(text(3).c_str()));
  g_renderer->SetFog(true);
}

void GameMode::OnInit(const char* mapName) {
  LoadPumpSettings();
  RegisterHudWindows();
  RegisterSocialWindows();
  RegisterItemWindows();
  RegisterDialogWindows();
  RegisterMiscWindows();
  // 1.
  m_bossX = m_bossY = -1;
  m_isBossDetectorOn = m_copyNameMode = 0;
  // 2.
  m_world = new World();
  m_world->m_mode = this;
  m_world->m_hooks.makePlayer = [this] {
    return m_playerFactory ? m_playerFactory() : new LocalPlayer();
  };
  m_world->m_hooks.makeEffectSource = [](const WorldEffectInfo&) -> WorldObject* {
    return new EffectSourceObject();
  };
  m_world->m_hooks.makeSoundSource = [](const WorldSoundInfo&) -> WorldObject* {
    return new SoundSourceObject();
  };
  m_view = new View();
  m_view->m_world = m_world;
  // 3.
  SetMapName(mapName);
  // 4. The loading screen. The carried weight and its limit start at 0 until the new map
  // server sends them, every window redrawn after each.
  g_session.m_weight = 0;
  g_session.m_maxWeight = 0;
  windowMgr.ReleaseBackBitmap();
  windowMgr.RemoveAllWindowsExcept();
  windowMgr.HideChatWindow();
  windowMgr.MakeWindow(WID_LOADINGWND);
  windowMgr.SendMsg(4, 0, 0, 0, 0);
  // 5.
  m_view->Reset();
  // Bound before the load: the local player it makes stands on the ground's height and
  // launches its status effect, and both need the world.
  BindActorServices(m_world, m_view);
  m_world->m_startCellX = g_session.m_startX;
  m_world->m_startCellY = g_session.m_startY;
  m_worldLoadFailed = !m_world->Load();
  m_showCellGrid = 0;
  SetupCamera();
  BindActorFactories(true);
  BindSessionServices(true);
  BindWindowServices(true);
  RegisterMsgBoxWindows();
  // 6.
  m_mousePointer = new MousePointer();
  m_world->m_objectList.push_back(m_mousePointer);
  // 7.
  ReloadMapBgm();
  // 8. The switch of /lightmap itself stays as it was.
  g_weather.m_modelGroundLight = true;
  // 9.
  if (g_renderer) g_renderer->m_backgroundColor = MapBackgroundColour(m_mapName);
  // 10. With the fog option off the previous map's fog goes too.
  ApplyFog(g_session.FOG);
  // 11.
  EnterMap();
  // 12. A new map server knows nothing of the names blocked on the last one.
  const std::vector<std::string> excluded = g_session.GetExcludedNames();
  for (const std::string& name : excluded) {
    const char* args[] = {name.c_str(), nullptr};
    ProcessCommand(18, args);
  }
  // 13.
  ResetFrameTimer();
  // 14.
  m_isContinuousAttack = m_chatLogState = 0;
  m_timerShowStart = 0;
  m_chatHistoryCount = m_chatStrikeCount = 0;
  std::fill(std::begin(m_headTurnTime), std::end(m_headTurnTime), 0u);
  // 15.
  if (g_session.m_chatLogSwitch && g_session.IsAdminAccount(7))
    SendChatMsg(UIMGR_CHATLINE, "Now Auto chat Save System is ENABLED.", 0xFFFF, 0, 0);
  // 16. The guild window made once and deleted, so its layout record exists. The family id
  // makes its last tab and returns no window of its own: the delete does not depend on it.
  windowMgr.MakeWindow(WID_GUILDWND);
  windowMgr.DeleteWindow(WID_GUILDWND);
  GetEventTimer();
  // 17. The world map's places to screen pixels, once: the table is scaled in place.
  static bool mapPositionsScaled = false;
  if (!mapPositionsScaled && g_renderer) {
    g_session.ScaleMapPosTable();
    mapPositionsScaled = true;
  }
}

void GameMode::SetMapName(const char* mapName) {
  // Both copies are bounded; a name of four characters or fewer is taken whole for the mini-map.
  std::snprintf(m_mapName, sizeof m_mapName, "%s", mapName ? mapName : "");
  std::string base = m_mapName;
  if (base.size() > 4) base.resize(base.size() - 4);
  std::snprintf(m_miniMapName, sizeof m_miniMapName, "%s%s.bmp", Korean("유저인터페이스\\map\\"),
                base.c_str());
}

void GameMode::EnterMap() {
  const uint32_t now = plat::TimeMs();
  // 1.
  HideBalloonText();
  m_actorNameCache.clear();
  m_charNameCache.clear();
  m_blockedCells.clear();
  m_pickupRequests.clear();
  m_actorNameRequests.clear();
  m_popupMenuIds.clear();
  m_partyMemberMarks.clear();
  m_miniMapMarks.clear();
  m_skillUnitIds.clear();
  m_markedIds.clear();
  // The rooms' owners went with the old world.
  m_chatRoomSigns.clear();
  m_chatRoomSignInfo.clear();
  // 2.
  windowMgr.RemoveAllWindowsExcept();
  windowMgr.ReleaseBackBitmap();
  GetDockGroup().Clear();  // the removed windows leave no dock links behind
  windowMgr.MakeWindow(WID_BASICINFOWND);
  if (g_session.m_memorialValueA) windowMgr.MakeWindow(WID_STATUSLISTWND);  // the dungeon window
  // 3.
  m_loopFlag = 1;
  g_pickTree.Build(1, 0, 0, g_renderer ? g_renderer->m_width : 0,
                   g_renderer ? g_renderer->m_height : 0);
  GetPathFinder().SetGrid(m_world ? m_world->m_attr : nullptr);
  m_cursorOffsetX = m_cursorOffsetY = 0;
  // 4.
  // The last click lies long ago: the clock counts from start-up, so a zero would refuse the
  // clicks of the first moments after a quick start.
  m_lastLButtonTime = plat::TimeMs() - 0x80000000u;
  m_prevMouseX = m_dragStartX = g_mouse.GetXPos();
  m_prevMouseY = m_dragStartY = g_mouse.GetYPos();
  m_heldPlayerTargetId = m_heldTargetId = m_attackTargetId = 0;
  m_buttonReleased = 1;
  m_isWhisperExcludeReqPending = m_isChatRoomReqPending = m_exchangeItemPending = 0;
  m_lastWearEquipTime = m_lastTakeOffEquipTime = now - 2000;
  m_isSkillUpPending = m_exchangeAddCount = m_isExchanging = 0;
  m_actionLock = m_isBusy = m_blockRequests = 0;
  m_nameBalloon = m_targetNameBalloon = m_noticeBalloon = m_hpSpBarWnd = nullptr;
  m_skillNameBalloon = m_skillLevelBalloon = nullptr;
  m_nameBalloonIsHover = m_targetBalloonIsHover = 1;
  m_isUseItemPending = m_isDropItemPending = m_isStatusUpPending = 0;
  m_hoverId = m_npcTalkId = m_popupMenuTargetId = 0;
  m_nameBalloonW = m_nameBalloonH = 0;
  m_dragType = 0;
  m_dragInfo = DragInfo{};
  m_lastChatLine.clear();
  m_chatRepeatCount = 0;
  m_skillUseMode = m_skillUseId = 0;
  g_supportSkillArmed = 0;
  m_compositionCardIndex = 0;
  m_npcImagePos = -1;
  m_npcImageName.clear();
  m_lastShownSkillId = -1;
  m_pingCount = 0;
  m_nameBalloonPos = 0;
  g_pickSupportSkillFlag = 0;
  LoadNameBalloonPos();
  g_mouse.ResetButtons();
  // 5.
  m_isTimeReqForced = 1;
  m_isEmotionPending = 0;
  m_lastTimeReq = m_lastEmotionTime = m_actionLockTime = m_lastQueueMsgTime = now;
  m_lastWindowRefreshTime = m_noticeBalloonTime = m_lastSkillShoutTime = now;
  m_lastChatRoomReqTime = m_lastVendingListTime = now;
  std::fill(std::begin(m_pendingStatUp), std::end(m_pendingStatUp), uint8_t(0));
  if (m_view) SetListenerYaw(m_view->m_yaw);
  SendMsg(MM_TOGGLE_HPSP_BAR, 0, 0, 0);  // the bar was just forgotten: a new one opens
  // 6, 7.
  ResetSessionForMap();
  // 8.
  OpenTipOfTheDayOnFirstMap();
  // 9. The map is loaded; then the first time request.
  RequestWriter(PACKET_CZ_NOTIFY_MAP_LOADED).Send();
  m_isTimeReqForced = 0;
  RequestTime(true);
  // 10. The held weather went with the old map's objects; the new map's weather starts.
  // The light-map byte keeps what /lightmap made it; only OnInit turns it on.
  g_weather.ForgetHeldEffect();
  g_weather.ApplyMapWeather(m_mapName);
  StartMapWeather();
  // 11. The companions of the last map are forgotten.
  g_session.m_homun.actorId = g_session.m_homun.inSight = 0;
  g_session.ClearHomunInfo();
  g_session.m_merc.actorId = g_session.m_merc.inSight = 0;
  g_session.ClearMercenaryInfo();
}

void GameMode::StartMapWeather() {
  const bool on = g_session.isEffectOn != 0;
  if (std::strcmp(m_mapName, "xmas_fild01.rsw") == 0 || std::strcmp(m_mapName, "xmas.rsw") == 0) {
    if (on)
      g_weather.StartSnow();
    else
      g_weather.StopSnow();
  }
  if (!on) return;
  if (const int32_t kind = MapFogKind(m_mapName); kind >= 0) g_weather.StartFog(uint8_t(kind));
  const int32_t service = GetServiceType();
  if ((service == SERVICE_KOREA || service == SERVICE_MALAYSIA || service == SERVICE_SINGAPORE) &&
      std::strcmp(m_mapName, "comodo.rsw") == 0)
    g_weather.StartFireworks();
}

void GameMode::ResetSessionForMap() {
  if (g_isFirstMapEntry) {
    g_isFirstMapEntry = 0;
    g_guildInfo.Reset();
    if (GetAppServices().ServiceType() == 0) {
      if (Mode* current = g_modeMgr.GetCurMode()) current->SendMsg(MM_PROCESS_COMMAND, 14, 0, 0);
      SendMsg(MM_REQ_BILLING_INFO, 0, 0, 0);
    }
    windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(22)), 0xFFE6E6, 0, 0);
  }
  // The stat bonuses and the item lists of the last map.
  g_session.ClearStatBonuses();
  g_session.ClearInventory();
  session_link::RefreshItemWindows();
  g_session.ClearEquipSlots();
  g_session.ClearStorageItems();
  g_session.ClearShopLists();
  g_session.ClearCartItems();
  g_session.ClearShopSaleItems();
  g_session.ClearMyShopItems();
  g_session.ClearVendingLists();
}

void GameMode::ResetWorld() {
  if (!m_world) return;
  m_world->ClearObjects();
  m_world->CreatePlayer();
  m_world->CreateMapObjects();
  // The pointer went with the objects: a new one in the new list.
  m_mousePointer = new MousePointer();
  m_world->m_objectList.push_back(m_mousePointer);
  if (m_view && m_world->m_player) m_view->m_at = m_view->m_followPos = m_world->m_player->m_pos;
}

void GameMode::SetupCamera() {
  if (!m_view) return;
  // 1.
  if (m_world && m_world->m_player) m_view->m_at = m_view->m_followPos = m_world->m_player->m_pos;
  // 2.
  int found = 0;
  const auto& values = g_session.GetViewPointValues(m_mapName, &found);
  m_hasViewPoint = found && values.size() >= 9 ? 1 : 0;
  if (m_hasViewPoint)
    for (size_t i = 0; i < 9; ++i) m_viewPoint[i] = int16_t(std::atoi(values[i].c_str()));
  // 3.
  m_isOutdoor = g_session.IsIndoorMap(m_mapName) ? 0 : 1;
  // 4.
  CameraPair current;
  float limit, halfRange;
  if (!m_isOutdoor) {
    m_indoorYaw = 45;
    m_view->m_yaw = m_view->m_targetYaw = 45;
    current = g_indoorCamera;
    limit = kMaxIndoorViewDistance;
    halfRange = 10;
  } else {
    current = g_outdoorCamera;
    limit = kMaxOutdoorViewDistance;
    halfRange = 20;
  }
  // 5.
  current.pitch = std::clamp(current.pitch, -45 - halfRange, -45 + halfRange);
  current.distance = std::clamp(current.distance, kMinViewDistance, limit);
  // 6. The map's own view point bypasses the clamps.
  if (m_hasViewPoint) {
    current.distance = m_viewPoint[2];
    m_view->m_yaw = m_view->m_targetYaw = m_viewPoint[5];
    current.pitch = m_viewPoint[8];
  }
  // 7.
  m_view->m_pitch = m_view->m_targetPitch = current.pitch;
  m_view->m_distance = m_view->m_targetDistance = current.distance;
}

void GameMode::StoreCamera() {
  if (!m_view) return;
  CameraPair& pair = m_isOutdoor ? g_outdoorCamera : g_indoorCamera;
  pair.pitch = m_view->m_pitch;
  pair.distance = m_view->m_distance;
}

std::string GameMode::NameBalloonKey(const char* account) {
  std::string key = kRegistryBaseKey;
  key += "\\NameBaloon\\";
  for (const char* p = account ? account : ""; *p; ++p) key += (*p == '\\' || *p == '/') ? '_' : *p;
  return key;
}

void GameMode::LoadNameBalloonPos() {
  if (auto key = plat::SettingsKey::Open(NameBalloonKey(g_session.m_loginId))) {
    uint32_t pos = 0;
    if (key->QueryDword("POS", pos)) m_nameBalloonPos = pos <= 1 ? int32_t(pos) : 0;
  }
}

void GameMode::SaveNameBalloonPos() {
  if (auto key = plat::SettingsKey::Create(NameBalloonKey(g_session.m_loginId)))
    key->SetDword("POS", uint32_t(m_nameBalloonPos));
}

void GameMode::ReloadMapBgm() {
  m_bgmName = g_session.GetMapBgm(m_mapName);
  if (!g_session.bgmIsPaused) PlayStream(m_bgmName.c_str());
  SetSoundRoomType(0);
}

void GameMode::PurgeSpriteTexturesIfDue() {
  const uint32_t now = plat::TimeMs();
  if (int32_t(now - g_purgeDeadline) <= 0) return;
  g_purgeDeadline = now + kPurgeIntervalMs;
  if (g_renderer) g_renderer->PurgeSpriteTextures();
}

void GameMode::OnUpdate() {
  // 1. The ping log counts from the program's first game frame.
  if (!g_pingLogStartSet) {
    g_pingLogStartSet = true;
    g_pingLogStart = plat::TimeMs();
  }
  // 2.
  PumpMessages();
  PollPackets();
  if (m_loopFlag) {
    // 3.
    GetEventTimer()->Process();
    // 4.
    ProcessInput();
    // 5.
    UpdateFollow();
    PlayRepeatSounds();
    // 6.
    if (m_prevFrameTicks > 0) {
      RequestTime(false);
      RefreshPartyNames();
      PurgeSpriteTexturesIfDue();
    }
    // 7.
    const uint32_t n = GetElapsedFrames();
    m_prevFrameTicks = n;
    g_ticksThisFrame = int32_t(n);
    // 8.
    ProcessInput();
    // 9. A frame without a tick still updates the world and the view once, without the water.
    for (uint32_t i = 0; i < std::max(n, 1u); ++i) {
      if (m_world) {
        m_world->Update();
        if (n > 0 && m_world->m_ground) m_world->m_ground->AdvanceWater();
      }
      if (m_view) m_view->Update();
    }
  }
  // 10. A full-screen device that came back from a task switch lost its surfaces.
  if (g_needRestore) {
    g_needRestore = 0;
    g_3dDevice.RestoreSurfaces();
    windowMgr.InvalidateAll();
  }
  // 11.
  g_weather.UpdateAmbient();
  // 12. Inactive full screen draws nothing and spends no queued stat points (the frame still
  // waits out its frame time).
  if (!g_appActive && GetDeviceSettings().fullScreen) {
    GetAppServices().IdleFrame();
    return;
  }
  // 13.
  if (ShouldRender()) {
    if (g_renderer) g_renderer->ClearBackground();
    g_pickTree.Clear();
    if (m_view) m_view->Render();
    DrawStatusBeforeWindows();
    windowMgr.BeginFrame();
    windowMgr.Render();
    DrawStatusAfterWindows();
    DrawCursor();
    DrawSkillLevel();
    DrawFade();
    GetAppServices().PresentFrame();
  }
  // 14.
  TakeScreenShot();
  // 15.
  SendStatusUp();
  if (m_worldLoadFailed && m_loopFlag) TellWorldLoadFailed();
}

void GameMode::TellWorldLoadFailed() {
  m_worldLoadFailed = false;
  std::string map = m_mapName;
  if (map.size() > 4 && map.compare(map.size() - 4, 4, ".rsw") == 0) map.resize(map.size() - 4);
  const std::string text = "The map " + map + " cannot be loaded.";
  // An empty world has nothing to play: whatever the box's answer, the character goes back to
  // the list (the server's restart answer ends this mode).
  windowMgr.ErrorMsg(text.c_str());
  if (m_loopFlag) SendMsg(MM_REQ_RESTART, 1, 0, 0);
}

void GameMode::BindSessionServices(bool on) {
  SessionServices& s = GetSessionServices();
  if (!on) {
    s.isGameModeRunning = nullptr;
    s.sendModeMsg = nullptr;
    s.actorName = nullptr;
    s.charNameById = nullptr;
    s.findActor = nullptr;
    s.findLocalPlayer = nullptr;
    s.isPvpMap = nullptr;
    s.mapFlagA = nullptr;
    s.refreshAccountViews = nullptr;
    return;
  }
  s.isGameModeRunning = [] { return true; };
  s.sendModeMsg = [this](int32_t message, intptr_t a, intptr_t b, intptr_t c) {
    return int32_t(SendMsg(message, a, b, c));
  };
  s.actorName = [this](int32_t actorId) {
    auto it = m_actorNameCache.find(uint32_t(actorId));
    return it == m_actorNameCache.end() ? std::string() : it->second.texts[0];
  };
  s.charNameById = [this](uint32_t charId) { return GetCharNameById(charId); };
  auto factsOf = [](const GameActor* actor, SessionActorFacts* facts) {
    if (!actor) return false;
    if (facts) actor->GetSessionFacts(facts);
    return true;
  };
  s.findActor = [this, factsOf](int32_t actorId, SessionActorFacts* facts) {
    return factsOf(m_world ? m_world->FindActor(uint32_t(actorId)) : nullptr, facts);
  };
  s.findLocalPlayer = [this, factsOf](SessionActorFacts* facts) {
    if (!m_world || !m_world->m_player) return false;
    factsOf(m_world->m_player, facts);
    if (facts) facts->accountId = g_session.m_accountId;
    return true;
  };
  s.isPvpMap = [this] {
    return m_world &&
           (m_world->m_mapFlags[World::kMapFlagPvp] || m_world->m_mapFlags[World::kMapFlagA]);
  };
  s.mapFlagA = [this] { return m_world && m_world->m_mapFlags[World::kMapFlagA] != 0; };
  s.refreshAccountViews = [this] { RefreshAccountViews(); };
}

void GameMode::OnExit() {
  BindActorServices(nullptr, nullptr);
  BindActorFactories(false);
  BindSessionServices(false);
  BindWindowServices(false);
  StopAllSounds();
  if (m_world) {
    m_world->Unload();
    delete m_world;
    m_world = nullptr;
  }
  GetPathFinder().SetGrid(nullptr);
  StoreCamera();
  delete m_view;
  m_view = nullptr;
  m_mousePointer = nullptr;
  g_pickTree.Clear();
  ResourceManager* rm = GetResourceManager();
  rm->UnloadUnusedOfType("rsm");
  rm->UnloadUnusedOfType("rsw");
  rm->UnloadUnusedOfType("gat");
  rm->UnloadUnused();
  g_textureCache.Purge();
  if (g_renderer) {
    g_renderer->ResetLists();
    g_renderer->ReleaseSpriteTextures();
  }
  windowMgr.SaveShortcutItem();
  windowMgr.SaveSkillUseLevelInfo();
  SaveNameBalloonPos();
  // Service type 15 keeps the program folder for its launcher.
  if (GetAppServices().ServiceType() == 15)
    if (auto key = plat::SettingsKey::Create(kRegistryBaseKey))
      key->SetString("QFNPATH", std::filesystem::current_path().string());
  CloseChatLog();
  if (m_dumpPacketStats) GetPacketStats().Dump(stderr);
}
