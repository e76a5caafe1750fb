// The NPC conversation end to end on the OpenGL device (SDL offscreen, Mesa's software renderer
// in CI) against a scripted map server on loopback: the NPC says two pages and offers a menu;
// Enter asks for the second page, a click on a row and OK answer the menu and the close button
// ends the talk, and the server receives exactly those requests. The talk window, the menu, an
// appraisal list and the pet window are read back and compared with committed images
// (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "datakit/login_ui_writer.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/skin_writer.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "support/named_item_tables.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "ui/controls/ui_button.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_item_identify_wnd.h"
#include "windows/misc/ui_say_dialog_wnd.h"
#include "world/world.h"

namespace {

namespace npcfs = std::filesystem;

constexpr int kNpcSceneW = 640, kNpcSceneH = 480;
constexpr uint32_t kNpcId = 50001;

qftest::Bytes NpcText(uint16_t id, const std::string& text) {
  qftest::Bytes body(4, 0);
  WriteU32(body.data(), kNpcId);
  body.insert(body.end(), text.begin(), text.end());
  body.push_back(0);
  return qftest::VariablePacket(id, body);
}

qftest::Bytes NpcStep(uint16_t id) {
  qftest::Bytes p = qftest::FixedPacket(id, 6);
  WriteU32(p.data() + 2, kNpcId);
  return p;
}

class NpcDialogEndToEnd : public qftest::GameModeScene {
 protected:
  // A press and a release at (x, y) of the window.
  void ClickIn(GameMode& mode, UIWindow* w, int x, int y) {
    MouseTo(mode, w->m_x + x, w->m_y + y);
    MousePass(mode, 0, 0, true);
    MousePass(mode, 0, 0, false);
  }
  // Polls until the server has `count` requests of `id`.
  std::vector<qftest::Bytes> WaitFor(uint16_t id, size_t count) {
    std::vector<qftest::Bytes> got;
    for (int i = 0; i < 200; ++i) {
      got = ReceivedOf(id);
      if (got.size() >= count) break;
      server->WaitForBytes(server->Received().size() + 1, 10);
    }
    return got;
  }
  // The frame's windows read back, cut to the window.
  std::vector<uint8_t> DrawCut(const UIWindow* w) { return DrawWindowCut(w); }
  static npcfs::path Golden(const char* name) {
    return npcfs::path(__FILE__).parent_path() / "data" / name;
  }
  void PollUntil(GameMode& mode, int id) {
    for (int i = 0; i < 200 && !windowMgr.WindowOf(id); ++i) mode.PollPackets();
  }
};

TEST_F(NpcDialogEndToEnd, TwoPagesAndAMenuAreAnsweredThroughTheirWindows) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 2;
  desc.seed = 7;
  for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::LoginUiWriter::Pictures()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::MiscUiWriter::Pictures(1)) data.Write(f.name, f.bytes);
  qftest::LoadNumberedMsgTable(data, {}, SERVICE_AMERICA);
  if (!Start(desc, kNpcSceneW, kNpcSceneH)) GTEST_SKIP() << "no OpenGL device";
  {
    GameMode mode;
    g_modeMgr.m_curMode = &mode;  // the windows answer the current mode
    Enter(mode);
    ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    mode.m_world->WaitModelThread();
    server->ClearReceived();

    // The first page and the next step: Enter asks for the second page.
    ASSERT_TRUE(server->Send(qftest::Concat(
        {NpcText(0x00b4, "Welcome, traveller. The road north is closed since the storm."),
         NpcStep(0x00b5)})));
    PollUntil(mode, WID_SAYDIALOGWND);
    for (int i = 0; i < 20; ++i) mode.PollPackets();
    auto* talk = dynamic_cast<UISayDialogWnd*>(windowMgr.WindowOf(WID_SAYDIALOGWND));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->ButtonIds(), (std::vector<int32_t>{BUTTON_NEXT}));
    qftest::ExpectMatchesGolden(Golden("npc_talk.ppm"), talk->m_w, talk->m_h, DrawCut(talk));
    ResetNpcDialogClickGuard();
    windowMgr.OnEnterKey();
    std::vector<qftest::Bytes> got = WaitFor(0x00b9, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (qftest::Bytes{0xb9, 0x00, 0x51, 0xc3, 0x00, 0x00}));

    // The second page and a menu: a click on the second row and OK answer 2.
    ASSERT_TRUE(server->Send(
        qftest::Concat({NpcText(0x00b4, "What will it be?"), NpcText(0x00b7, "Buy:Sell:Leave")})));
    PollUntil(mode, WID_CHOOSEWND);
    for (int i = 0; i < 20; ++i) mode.PollPackets();
    auto* menu = dynamic_cast<UIChooseWnd*>(windowMgr.WindowOf(WID_CHOOSEWND));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Rows(), (std::vector<std::string>{"Buy", "Sell", "Leave"}));
    qftest::ExpectMatchesGolden(Golden("npc_menu.ppm"), menu->m_w, menu->m_h, DrawCut(menu));
    ResetNpcDialogClickGuard();
    ClickIn(mode, menu, 40, 26 + 16 + 8);
    ClickIn(mode, menu, menu->m_w - 92 + 5, menu->m_h - 24 + 4);
    got = WaitFor(0x00b8, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (qftest::Bytes{0xb8, 0x00, 0x51, 0xc3, 0x00, 0x00, 0x02}));

    // The NPC ends the talk: the close button sends the close request and the windows go.
    ASSERT_TRUE(server->Send(NpcStep(0x00b6)));
    for (int i = 0; i < 200 && talk->ButtonIds() != std::vector<int32_t>{BUTTON_CLOSE}; ++i)
      mode.PollPackets();
    ASSERT_EQ(talk->ButtonIds(), (std::vector<int32_t>{BUTTON_CLOSE}));
    const UIBitmapButton* close = talk->m_buttons[0];
    ResetNpcDialogClickGuard();
    ClickIn(mode, talk, close->m_x + 5, close->m_y + 4);
    got = WaitFor(0x0146, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (qftest::Bytes{0x46, 0x01, 0x51, 0xc3, 0x00, 0x00}));
    MousePass(mode, 0, 0, false);
    EXPECT_EQ(windowMgr.WindowOf(WID_SAYDIALOGWND), nullptr);
    EXPECT_EQ(windowMgr.WindowOf(WID_CHOOSEWND), nullptr);

    // An appraisal list of two carried items, the second selected.
    ItemInfo a, b;
    a.m_itemIndex = 5;
    a.SetItemName(501);
    b.m_itemIndex = 7;
    b.SetItemName(1201);
    a.m_isIdentified = b.m_isIdentified = 1;
    g_session.m_inventory = {a, b};
    qftest::NamedItemTables names({{501, "Red Potion"}, {1201, "Knife"}});
    auto* list = dynamic_cast<UIItemIdentifyWnd*>(windowMgr.MakeWindow(WID_ITEMIDENTIFYWND));
    ASSERT_NE(list, nullptr);
    list->SendMsg(nullptr, UM_ADD_ITEM, 0, 5, 0, 0);
    list->SendMsg(nullptr, UM_ADD_ITEM, 0, 7, 0, 0);
    list->m_selected = 1;
    qftest::ExpectMatchesGolden(Golden("npc_identify_list.ppm"), list->m_w, list->m_h,
                                DrawCut(list));
    windowMgr.RemoveAllWindows();
    g_session.m_inventory.clear();

    // The own pet, named, half full and on good terms.
    Session& s = g_session;
    s.m_petValueA = 1002;
    s.m_petValueB = 12;
    s.m_petFullness = 50;
    s.m_petIntimacy = 300;
    s.m_petWndFlag = 1;
    std::snprintf(s.m_petName, sizeof s.m_petName, "%s", "Pip");
    UIWindow* pet = windowMgr.MakeWindow(WID_PETINFOWND);
    ASSERT_NE(pet, nullptr);
    qftest::ExpectMatchesGolden(Golden("npc_pet_info.ppm"), pet->m_w, pet->m_h, DrawCut(pet));
    windowMgr.RemoveAllWindows();
    s.m_petValueA = -1;
    s.m_petValueB = 1;
    s.m_petFullness = s.m_petIntimacy = 100;
    s.m_petWndFlag = 0;
    s.m_petName[0] = '\0';
    mode.OnExit();
    g_modeMgr.m_curMode = nullptr;
  }
  qftest::DropNumberedMessages(data);
  g_clientInfo.m_serviceType = SERVICE_KOREA;
}

}  // namespace
