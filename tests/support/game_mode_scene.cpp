#include "support/game_mode_scene.h"

#include <algorithm>
#include <filesystem>

#include "core/app_globals.h"
#include "core/byte_order.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "net/server_connection.h"
#include "platform/mouse.h"
#include "platform/testing/input.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "support/golden_image.h"
#include "support/mouse_read.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace qftest {

using plat::testing::Input;

namespace {

// The item tables emptied as they are before the first read. Their texts lie in the buffers of
// the last read, so they are not copied aside: an earlier test's tables would name pictures this
// folder does not have.
void EmptyItemTables() {
  g_itemDb.m_items.clear();
  g_itemDb.m_cards.clear();
  g_itemDb.m_books.clear();
  g_itemDb.m_metalProcess.clear();
  g_itemDb.m_quests.clear();
  g_itemDb.m_fallbackItem = ItemDbEntry();
  g_itemDb.m_fallbackCard = CardNameEntry();
  g_itemDb.m_fallbackQuest = QuestDisplayEntry();
}

}  // namespace

bool GameModeScene::Start(const datakit::MapGeneratorDesc& map, int w, int h) {
  width = w, height = h;
  for (const auto& f : datakit::MapGenerator::Files(map)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  g_readFolder = true;
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  g_session.FillJobResourceNames();  // the players' sprite names
  InitTrigTables();
  // The camera a game mode leaves behind is kept program-wide; every scene starts from the
  // client's first one.
  savedOutdoorCamera_ = g_outdoorCamera, savedIndoorCamera_ = g_indoorCamera;
  g_outdoorCamera = g_indoorCamera = CameraPair{};
  // The player starts in the middle of the map (its cells are half a ground tile) unless the
  // test moves it.
  savedStart_ = {g_session.m_startX, g_session.m_startY, g_session.m_startDir};
  g_session.SetStartPosition(map.width, map.height, 0);
  EmptyItemTables();
  savedMode_ = g_modeMgr.m_curMode;
  savedModeType_ = g_modeMgr.m_curModeType;
  // The windows' layout and shown flags are kept program-wide too: a copy in a store of its own
  // puts them back at TearDown.
  plat::UseSettingsStore(&layout_);
  windowMgr.SaveUIRectInfo();
  plat::UseSettingsStore(&settings_);
  started_ = true;
  scene = std::make_unique<GlScene>(w, h);
  if (!scene->renderer()) return false;
  server = std::make_unique<ScriptedServer>();
  EXPECT_TRUE(GetServerConnection()->Connect(server->Address()));
  EXPECT_TRUE(server->Accept());
  Input::ResetMouse();
  Input::SetMouseOpenResult(plat::input::MouseOpenResult::kOk);
  g_mouse.SetScreenSize(w, h);
  EXPECT_TRUE(g_mouse.Init());
  savedActive_ = g_appActive;
  g_appActive = 1;
  return true;
}

void GameModeScene::Enter(GameMode& mode) {
  // The actors place themselves and the windows send their requests through the current mode.
  g_modeMgr.m_curMode = &mode;
  g_modeMgr.m_curModeType = MT_GAME;
  mode.OnInit("gen.rsw");
  windowMgr.RemoveAllWindows();
}

void GameModeScene::EnterCurrent(GameMode& mode) {
  Enter(mode);
  EXPECT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
  mode.m_world->WaitModelThread();
  server->ClearReceived();
}

void GameModeScene::Settle(GameMode& mode, int ticks) {
  mode.m_world->WaitModelThread();
  for (int i = 0; i < ticks; ++i) {
    mode.m_world->Update();
    mode.m_view->Update();
  }
}

void GameModeScene::MousePass(GameMode& mode, int dx, int dy, bool left, bool right, int wheel) {
  InjectMouseRead(dx, dy, left, right, wheel);
  mode.ProcessInput();
}

void GameModeScene::MouseTo(GameMode& mode, int x, int y) {
  MousePass(mode, x - g_mouse.GetXPos(), y - g_mouse.GetYPos(), false);
}

std::vector<uint8_t> GameModeScene::DrawWindowsCut(int x, int y, int w, int h) const {
  g_renderer->ClearBackground();
  windowMgr.BeginFrame();
  windowMgr.Render();
  g_renderer->DrawScene();
  const std::vector<uint8_t> all = ReadBackRgb(width, height);
  g_renderer->ShowFrame(false);
  std::vector<uint8_t> cut;
  if (all.empty()) return cut;
  for (int row = y; row < y + h; ++row)
    cut.insert(cut.end(), all.begin() + (size_t(row) * size_t(width) + size_t(x)) * 3,
               all.begin() + (size_t(row) * size_t(width) + size_t(x + w)) * 3);
  return cut;
}

std::vector<uint8_t> GameModeScene::DrawWindowCut(const UIWindow* w) const {
  return DrawWindowsCut(w->m_x, w->m_y, w->m_w, w->m_h);
}

std::vector<uint8_t> GameModeScene::DrawSideBySide(UIWindow* left, UIWindow* right, int* cutW,
                                                   int* cutH) const {
  std::vector<UIWindow*> hidden;
  for (UIWindow* w : windowMgr.GetWindows())
    if (w != left && w != right && w->m_show) hidden.push_back(w);
  for (UIWindow* w : hidden) w->SetShow(0);
  left->Move(0, 0);
  right->Move(left->m_w + 4, 0);
  *cutW = std::min(width, right->m_x + right->m_w);
  *cutH = std::min(height, std::max(left->m_h, right->m_h));
  std::vector<uint8_t> cut = DrawWindowsCut(0, 0, *cutW, *cutH);
  for (UIWindow* w : hidden) w->SetShow(1);
  return cut;
}

std::vector<Bytes> GameModeScene::ReceivedOf(uint16_t id) const {
  std::vector<Bytes> out;
  if (!server) return out;
  for (const Bytes& p : server->ReceivedPackets())
    if (p.size() >= 2 && ReadU16(p.data()) == id) out.push_back(p);
  return out;
}

std::vector<Bytes> GameModeScene::WaitForRequests(uint16_t id, size_t n) const {
  std::vector<Bytes> got = ReceivedOf(id);
  for (int i = 0; i < 100 && got.size() < n; ++i) {
    server->WaitForBytes(server->Received().size() + 1, 10);
    got = ReceivedOf(id);
  }
  return got;
}

void GameModeScene::TearDown() {
  if (!started_) return;
  g_modeMgr.m_curMode = savedMode_;
  g_modeMgr.m_curModeType = savedModeType_;
  g_outdoorCamera = savedOutdoorCamera_, g_indoorCamera = savedIndoorCamera_;
  g_session.SetStartPosition(savedStart_[0], savedStart_[1], savedStart_[2]);
  windowMgr.RemoveAllWindows();
  if (server) {
    g_mouse.Release();
    Input::ResetMouse();
    g_appActive = savedActive_;
    GetServerConnection()->Close();
    GetServerConnection()->ResetBuffers();
    server.reset();
  }
  scene.reset();
  EmptyItemTables();
  // A message table the test loaded from this folder goes with it: the table is back in its
  // start state.
  if (std::filesystem::exists(data.Root() / "data" / "msgStringTable.txt")) ResetMsgStringTable();
  plat::UseSettingsStore(&layout_);
  windowMgr.LoadUIRectInfo();
  plat::UseSettingsStore(nullptr);
}

}  // namespace qftest
