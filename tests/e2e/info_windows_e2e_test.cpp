// The information windows end to end on the OpenGL device (SDL offscreen, Mesa's software
// renderer in CI) against a scripted map server on loopback, with the data kit's pictures and
// tables: a right press on a card in the inventory opens its item window, whose view button
// opens the card's illustration; a scripted 0x0294 opens a book of the data folder; Alt+U with a
// scripted quest list opens the quest list and a double click on a row its detail; Alt+Y opens
// the command list. Each window's part of the frame matches a committed image.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/hud_ui_writer.h"
#include "datakit/login_ui_writer.h"
#include "datakit/map_generator.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/skin_writer.h"
#include "datakit/table_writer.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "net/server_connection.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "session/tables/table_scramble.h"
#include "support/demo_msg_table.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "support/temp_data_folder.h"
#include "support/window_frames.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"

namespace {

namespace infofs = std::filesystem;

constexpr int kInfoW = 640, kInfoH = 480;
constexpr int32_t kCard = 4001;

infofs::path InfoGolden(const std::string& name) {
  return infofs::path(__FILE__).parent_path() / "data" / ("info_" + name + ".png");
}

// The window's part of a fresh frame, compared with its image.
void ExpectInfoWindow(int id, const std::string& name) {
  const UIWindow* w = windowMgr.WindowOf(id);
  ASSERT_NE(w, nullptr) << name;
  int pw = 0, ph = 0;
  const std::vector<uint8_t> part =
      qftest::WindowPart(qftest::DrawWindowsFrame(kInfoW, kInfoH), kInfoW, kInfoH, *w, &pw, &ph);
  qftest::ExpectMatchesGolden(InfoGolden(name), pw, ph, part);
}

void HideInfoPlaceholders() { qftest::HidePlaceholderWindows(639, 479); }

void CloseInfoWindow(int id) {
  windowMgr.DeleteWindow(id);
  qftest::MousePass(639, 479, BTN_UP);  // the deletion pass
}

void WriteInfoData(const qftest::TempDataFolder& data) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 2;
  desc.seed = 9;
  for (const auto& f : datakit::MapGenerator::Files(desc)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::LoginUiWriter::Pictures()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::HudUiWriter::Pictures({"card"})) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::MiscUiWriter::Pictures(0)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::MiscUiWriter::BookSprites()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::MiscUiWriter::InfoWindowPictures({"card"}, {"hornet"}, {"hunt"}))
    data.Write(f.name, f.bytes);
  const std::string card = std::to_string(kCard);
  for (const char* t : {"num2itemdisplaynametable.txt", "idnum2itemdisplaynametable.txt"})
    data.Write(t, datakit::TextTableText({{card, "Hornet_Card"}, {"7", "Tale_Of_Seven"}}));
  for (const char* t : {"num2itemresnametable.txt", "idnum2itemresnametable.txt"})
    data.Write(t, datakit::TextTableText({{card, "card"}}));
  // The Korean service keeps its descriptions scrambled.
  data.Write("idnum2itemdesctable.txt",
             card + "#\r\n" + ScrambleTableText("A HORNET STINGS.") + "\r\n");
  data.Write("CardItemNameTable.txt", datakit::TextTableText({{card}}));
  data.Write("Num2CardIllustNameTable.txt", datakit::TextTableText({{card, "hornet"}}));
  data.Write("questID2display.txt",
             datakit::TextTableText({{"7001", "HUNT HORNETS", "hunt", "hunt", "Hunt ten.", "Ten."},
                                     {"7002", "FIND A BOOK", "hunt", "hunt", "Read it.", "Read."}}));
  std::string book = "%F0E4C8\r\n";  // the page colour
  for (int i = 1; i <= 24; ++i) book += "LINE " + std::to_string(i) + "\r\n";
  data.Write("book/7.txt", book);
}

TEST(InfoWindowsEndToEnd, ItemCardBookQuestAndCommandWindowsOpenAndDraw) {
  qftest::TempDataFolder data;
  WriteInfoData(data);
  g_readFolder = true;
  qftest::LoadDemoMsgTable(data);
  LoadItemTables();
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  if (g_session.m_sexFolderNames.empty()) g_session.FillJobResourceNames();
  InitTrigTables();
  plat::SettingsStore settings;
  plat::UseSettingsStore(&settings);
  char name[64] = "Hero";
  g_session.SetCharName(name);
  Session& s = g_session;
  s.m_job = 1;
  s.BuildChatCommandTable();
  s.LoadOptions();  // the command list's lamps
  windowMgr.BASICINFOWNDINFO = {0, 0, 280, 120};
  windowMgr.ITEMWNDINFO = ItemWndInfo{{0, 120, 280, 120}, 120, 2, 0, 0, 0, 0};
  windowMgr.QUESTWNDINFO = QuestWndInfo{{300, 40, 280, 200}, 200, 2, 0};

  qftest::GlScene scene(kInfoW, kInfoH);
  if (!scene.renderer()) GTEST_SKIP() << "no OpenGL device";
  // Alt is held while a test's hot key is processed; the hook is put back however the test ends.
  bool altHeld = false;
  struct KeyDownRestore {
    std::function<bool(uint32_t)> saved = GetHotKeyServices().keyDown;
    ~KeyDownRestore() { GetHotKeyServices().keyDown = saved; }
  } restoreKeys;
  GetHotKeyServices().keyDown = [&altHeld](uint32_t vk) { return altHeld && vk == 18; };
  windowMgr.SetScreenSize(kInfoW, kInfoH);
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  {
    GameMode mode;
    Mode* const savedMode = g_modeMgr.m_curMode;
    const ModeType savedType = g_modeMgr.m_curModeType;
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    mode.OnInit("gen.rsw");
    HideInfoPlaceholders();
    ASSERT_TRUE(server.WaitForBytes(2 + 8));
    server.ClearReceived();

    // A right press on the card in the inventory's third tab opens its item window.
    ItemInfo card;
    card.m_itemIndex = 2, card.m_itemType = 6, card.m_num = 1, card.m_isIdentified = 1;
    card.SetItemName(kCard);
    s.AddInventoryItem(card);
    UIWindow* items = windowMgr.MakeWindow(WID_ITEMWND);
    ASSERT_NE(items, nullptr);
    items->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    const int cellX = items->m_x + 40 + 16, cellY = items->m_y + 17 + 16;
    qftest::MousePass(cellX, cellY, BTN_UP, BTN_PRESSED);
    qftest::MousePass(cellX, cellY, BTN_UP, BTN_RELEASED);
    UIWindow* info = windowMgr.WindowOf(WID_ITEMCOLLECTIONWND);
    ASSERT_NE(info, nullptr);
    HideInfoPlaceholders();
    ExpectInfoWindow(WID_ITEMCOLLECTIONWND, "item");
    // Its view button opens the illustration.
    qftest::ClickAt(info->m_x + 6 + 5, info->m_y + 6 + 5);
    ASSERT_NE(windowMgr.WindowOf(WID_CARDILLUSTWND), nullptr);
    HideInfoPlaceholders();
    ExpectInfoWindow(WID_CARDILLUSTWND, "card");
    for (int id : {WID_CARDILLUSTWND, WID_ITEMCOLLECTIONWND, WID_ITEMWND}) CloseInfoWindow(id);

    // The server opens book 7 of the data folder at its second page.
    qftest::PacketBuilder book(0x0294, 10);
    book.U32(2, 7).U32(6, 2);
    ASSERT_TRUE(server.Send(book.Build()));
    for (int i = 0; i < 200 && !windowMgr.WindowOf(WID_BOOKWND); ++i) mode.PollPackets();
    ASSERT_NE(windowMgr.WindowOf(WID_BOOKWND), nullptr);
    HideInfoPlaceholders();
    ExpectInfoWindow(WID_BOOKWND, "book");
    CloseInfoWindow(WID_BOOKWND);

    // The server's quest list; Alt+U shows it, a double click on its first row the detail.
    qftest::PacketBuilder quests = qftest::PacketBuilder::Variable(0x02b1);
    quests.U32(4, 2).U32(8, 7001).U8(12, 1).U32(13, 7002).U8(17, 0);
    ASSERT_TRUE(server.Send(quests.Build()));
    for (int i = 0; i < 200 && s.m_questList.size() < 2; ++i) mode.PollPackets();
    ASSERT_EQ(s.m_questList.size(), 2u);
    // The first quest's hunting target (no end time: the drawn date would follow the zone).
    qftest::PacketBuilder missions = qftest::PacketBuilder::Variable(0x02b2);
    missions.U32(4, 1).U32(8, 7001).U32(12, 0).U32(16, 0).I16(20, 1);
    missions.U32(22, 1002).I16(26, 3).Text(28, "PORING", 24).U8(8 + 104 - 1, 0);
    ASSERT_TRUE(server.Send(missions.Build()));
    for (int i = 0; i < 200 && s.m_questList.front().m_missions.empty(); ++i) mode.PollPackets();
    ASSERT_EQ(s.m_questList.front().m_missions.size(), 1u);
    altHeld = true;
    windowMgr.ProcessHotKey('U', 1);
    altHeld = false;
    UIWindow* list = windowMgr.WindowOf(WID_QUESTWND);
    ASSERT_NE(list, nullptr);
    HideInfoPlaceholders();
    ExpectInfoWindow(WID_QUESTWND, "quest_list");
    qftest::MousePass(list->m_x + 150, list->m_y + 30, BTN_PRESSED);
    qftest::MousePass(list->m_x + 150, list->m_y + 30, BTN_RELEASED);
    qftest::MousePass(list->m_x + 150, list->m_y + 30, BTN_DBLCLICKED);
    qftest::MousePass(list->m_x + 150, list->m_y + 30, BTN_UP);
    ASSERT_NE(windowMgr.WindowOf(WID_QUESTDETAILWND), nullptr);
    HideInfoPlaceholders();
    ExpectInfoWindow(WID_QUESTDETAILWND, "quest_detail");
    for (int id : {WID_QUESTDETAILWND, WID_QUESTWND}) CloseInfoWindow(id);

    // Alt+Y shows the command list.
    altHeld = true;
    windowMgr.ProcessHotKey('Y', 1);
    altHeld = false;
    ASSERT_NE(windowMgr.WindowOf(WID_COMMANDLISTWND), nullptr);
    HideInfoPlaceholders();
    ExpectInfoWindow(WID_COMMANDLISTWND, "command_list");

    mode.OnExit();
    g_modeMgr.m_curMode = savedMode;
    g_modeMgr.m_curModeType = savedType;
  }
  s.m_questList.clear();
  s.ClearInventory();
  windowMgr.RemoveAllWindows();
  ClearUIMouseInput();
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
  plat::UseSettingsStore(nullptr);
  g_itemDb.m_items.clear();
  g_itemDb.m_cards.clear();
  g_itemDb.m_quests.clear();
}

}  // namespace
