// The NPC conversation end to end on the OpenGL device (SDL offscreen, Mesa's software renderer
// in CI) against a scripted map server on loopback: the NPC says two pages and offers a menu;
// Enter asks for the second page, a click on a row and OK answer the menu and the close button
// ends the talk, and the server receives exactly those requests. The talk window, the menu, an
// appraisal list and the pet window are read back and compared with committed images
// (QUILLFEN_UPDATE_GOLDEN=1 rewrites them). The demo map's guide, its answers relayed to the
// client: its greeting and menu open with its texts, the hunt it gives shows in the quest window
// with the kit's quest texts and its kills counted, the number and the name asked for are said
// back, the hunt is rewarded and the gift reaches the inventory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "datakit/demo_quests.h"
#include "datakit/login_ui_writer.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/skin_writer.h"
#include "datakit/table_writer.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "support/demo_msg_table.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "support/named_item_tables.h"
#include "support/request_recorder.h"
#include "testserver/demo_map.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_input_wnds.h"
#include "windows/misc/ui_item_identify_wnd.h"
#include "windows/misc/ui_quest_wnd.h"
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
  // The dialogue windows' pictures written; the map to start on.
  datakit::MapGeneratorDesc WriteDialogFiles() {
    for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
    for (const auto& f : datakit::LoginUiWriter::Pictures()) data.Write(f.name, f.bytes);
    for (const auto& f : datakit::MiscUiWriter::Pictures(1)) data.Write(f.name, f.bytes);
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 2;
    desc.seed = 7;
    return desc;
  }
  void PollUntil(GameMode& mode, int id) {
    for (int i = 0; i < 200 && !windowMgr.WindowOf(id); ++i) mode.PollPackets();
  }
};

TEST_F(NpcDialogEndToEnd, TwoPagesAndAMenuAreAnsweredThroughTheirWindows) {
  const datakit::MapGeneratorDesc desc = WriteDialogFiles();
  qftest::LoadDemoMsgTable(data, {}, SERVICE_AMERICA);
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
    qftest::ExpectMatchesGolden(Golden("npc_talk.png"), talk->m_w, talk->m_h, DrawCut(talk));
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
    qftest::ExpectMatchesGolden(Golden("npc_menu.png"), menu->m_w, menu->m_h, DrawCut(menu));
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
    qftest::ExpectMatchesGolden(Golden("npc_identify_list.png"), list->m_w, list->m_h,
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
    qftest::ExpectMatchesGolden(Golden("npc_pet_info.png"), pet->m_w, pet->m_h, DrawCut(pet));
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

// The demo map's answers kept to be relayed to the client.
class GuideAnswers : public testserver::Peer {
 public:
  void Send(const testserver::Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override {}
  std::vector<testserver::Bytes> sent;
};

// The demo map behind the scripted server: the client's requests go to it, its answers back.
class GuideEndToEnd : public NpcDialogEndToEnd {
 protected:
  // Waits for the client's request `id` (the `count`th of it), hands every request not yet
  // relayed to the map, sends its answers to the client and polls until `done` holds.
  template <typename Done>
  bool Relay(GameMode& mode, uint16_t id, size_t count, Done done) {
    if (WaitFor(id, count).size() < count) return false;
    const std::vector<qftest::Bytes> got = server->ReceivedPackets();
    for (; relayed_ < got.size(); ++relayed_)
      map_.OnRequest({testserver::kMap, ReadU16(got[relayed_].data()), got[relayed_]}, answers_);
    return SendAnswers() && Until(mode, done);
  }
  template <typename Done>
  static bool Until(GameMode& mode, Done done) {
    return qftest::GameModeScene::PollUntil(mode, done);
  }
  bool SendAnswers() {
    for (const testserver::Bytes& b : answers_.sent)
      if (!server->Send(b)) return false;
    answers_.sent.clear();
    return true;
  }
  UISayDialogWnd* Talk() const {
    return dynamic_cast<UISayDialogWnd*>(windowMgr.WindowOf(WID_SAYDIALOGWND));
  }
  // The guide talked to, its greeting on the page and the next step shown.
  bool TalkToGuide(GameMode& mode) {
    NpcContactRecord npc;
    npc.npcId = int32_t(map_.Actors()[testserver::DemoMap::kGuide].id);
    npc.job = 66;
    mode.SendMsg(MM_CONTACTNPC, reinterpret_cast<intptr_t>(&npc), 0, 0);
    return Relay(mode, 0x0090, ++talks_, [this] {
      return Talk() && Talk()->ButtonIds() == std::vector<int32_t>{BUTTON_NEXT};
    });
  }
  // Enter on the page: the next step; the menu shown, then `row` clicked and OK.
  bool ChooseRow(GameMode& mode, int row) {
    ResetNpcDialogClickGuard();
    windowMgr.OnEnterKey();
    if (!Relay(mode, 0x00b9, ++nexts_, [] { return windowMgr.WindowOf(WID_CHOOSEWND) != nullptr; }))
      return false;
    auto* menu = dynamic_cast<UIChooseWnd*>(windowMgr.WindowOf(WID_CHOOSEWND));
    if (!menu) return false;
    rows_ = menu->Rows();
    ResetNpcDialogClickGuard();
    ClickIn(mode, menu, 40, 26 + 16 * row + 8);
    ClickIn(mode, menu, menu->m_w - 92 + 5, menu->m_h - 24 + 4);
    return true;
  }
  // The close button shown and clicked: the windows go.
  bool CloseTalk(GameMode& mode) {
    if (!Until(mode, [this] {
          return Talk() && Talk()->ButtonIds() == std::vector<int32_t>{BUTTON_CLOSE};
        }))
      return false;
    const UIBitmapButton* close = Talk()->m_buttons[0];
    ResetNpcDialogClickGuard();
    ClickIn(mode, Talk(), close->m_x + 5, close->m_y + 4);
    MousePass(mode, 0, 0, false);
    return Relay(mode, 0x0146, ++closes_, [this] { return Talk() == nullptr; });
  }
  // The value typed into the input window `id` and OK pressed.
  static void Answer(int id, const char* text) {
    auto* input = dynamic_cast<UIInputWndBase*>(windowMgr.WindowOf(id));
    ASSERT_NE(input, nullptr);
    input->m_edit->SetText(text);
    input->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  }
  static const QuestRecord* Quest(int32_t id) {
    for (const QuestRecord& q : g_session.m_questList)
      if (q.m_questId == id) return &q;
    return nullptr;
  }

  // The page's lines joined: the texts said, wherever the window wrapped them.
  std::string Page() const {
    std::string page;
    for (const std::string& line : Talk()->Lines()) page += line;
    return page;
  }

  testserver::DemoMap map_{nullptr};
  GuideAnswers answers_;
  std::vector<std::string> rows_;  // the last menu's
  size_t relayed_ = 0, talks_ = 0, nexts_ = 0, closes_ = 0;
};

TEST_F(GuideEndToEnd, TheGuidesTalkOpensItsWindowsAndItsHuntShowsInTheQuestWindow) {
  const datakit::MapGeneratorDesc desc = WriteDialogFiles();
  for (const auto& f : datakit::LoginUiWriter::MapSprites()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::LoginUiWriter::PreviewSprites()) data.Write(f.name, f.bytes);
  const std::vector<datakit::QuestDisplay>& quests = datakit::DemoQuests();
  for (const auto& f :
       datakit::MiscUiWriter::InfoWindowPictures({}, {}, datakit::QuestPictureNames(quests)))
    data.Write(f.name, f.bytes);
  data.Write("questID2display.txt", datakit::QuestDisplayTableText(quests));
  // The herb on the ground and of the gift.
  for (const char* t : {"num2itemdisplaynametable.txt", "idnum2itemdisplaynametable.txt"})
    data.Write(t, datakit::TextTableText({{"501", "Healing_Herb"}}));
  for (const char* t : {"num2itemresnametable.txt", "idnum2itemresnametable.txt"})
    data.Write(t, datakit::TextTableText({{"501", "herb"}}));
  if (!Start(desc, kNpcSceneW, kNpcSceneH)) GTEST_SKIP() << "no OpenGL device";
  qftest::LoadDemoMsgTable(data);
  LoadItemTables();  // the herb's names and the quests' texts (read on the Korean service)
  ASSERT_STREQ(GetQuestInfo(int32_t(testserver::DemoMap::kHuntQuest)).m_title, "Hornet hunt");
  windowMgr.QUESTWNDINFO = QuestWndInfo{{300, 40, 280, 200}, 200, 2, 0};
  const int32_t savedZeny = g_session.m_zeny;
  {
    GameMode mode;
    EnterCurrent(mode);

    // The map's entry: its actors (the guide among them) and the quest held.
    map_.SetStill(true);
    map_.Enter(uint32_t(g_session.m_accountId), "Hero", 12, 12);
    map_.OnRequest({testserver::kMap, 0x007d, {0x7d, 0x00}}, answers_);
    ASSERT_TRUE(SendAnswers());
    const uint32_t guide = map_.Actors()[testserver::DemoMap::kGuide].id;
    ASSERT_TRUE(Until(mode, [&] {
      return mode.m_world->FindActor(guide) && Quest(testserver::DemoMap::kMeetQuest);
    }));

    // The greeting: the quest of the entry done, the guide's page with the next step.
    ASSERT_TRUE(TalkToGuide(mode));
    EXPECT_EQ(Page(),
              "[Pathfinder Wren]You found me: that quest is done.Well met, Hero. I keep the roads "
              "of this valley.");
    EXPECT_EQ(g_session.m_questList.size(), 0u);
    qftest::ExpectMatchesGolden(Golden("npc_guide_talk.png"), Talk()->m_w, Talk()->m_h,
                                DrawCut(Talk()));

    // The menu, and the hunt taken from it: added to the quest list with its hunt.
    ASSERT_TRUE(ChooseRow(mode, 1));
    EXPECT_EQ(rows_, (std::vector<std::string>{"A gift, please", "A task for me",
                                                      "Guess my number", "Learn my name",
                                                      "Farewell"}));
    ASSERT_TRUE(Relay(mode, 0x00b8, 1, [] { return Quest(testserver::DemoMap::kHuntQuest); }));
    EXPECT_EQ(WaitFor(0x00b8, 1)[0][6], 2) << "the second entry";
    ASSERT_TRUE(CloseTalk(mode));
    EXPECT_EQ(Talk(), nullptr);

    // Two hornets killed: the count reaches the quest, the window lists the hunt by its title.
    map_.CountKill(answers_, testserver::DemoMap::kHuntJob);
    map_.CountKill(answers_, testserver::DemoMap::kHuntJob);
    ASSERT_TRUE(SendAnswers());
    ASSERT_TRUE(Until(mode, [] {
      const QuestRecord* q = Quest(testserver::DemoMap::kHuntQuest);
      return q && q->m_missions.size() == 1 && q->m_missions[0].count == 2;
    }));
    EXPECT_STREQ(Quest(testserver::DemoMap::kHuntQuest)->m_missions[0].name, "Hornet");
    auto* list = dynamic_cast<UIQuestWnd*>(windowMgr.MakeWindow(WID_QUESTWND));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ShownQuestIds(), std::vector<int32_t>{7001});
    qftest::ExpectMatchesGolden(Golden("npc_guide_quests.png"), list->m_w, list->m_h,
                                DrawCut(list));
    // Its detail: the kit's texts, the hornets and the count.
    list->OnLBtnDown(150, 30);
    list->OnLBtnDblClk(150, 30);
    UIWindow* detail = windowMgr.WindowOf(WID_QUESTDETAILWND);
    ASSERT_NE(detail, nullptr);
    qftest::ExpectMatchesGolden(Golden("npc_guide_quest_detail.png"), detail->m_w, detail->m_h,
                                DrawCut(detail));
    windowMgr.DeleteWindow(WID_QUESTDETAILWND);
    windowMgr.DeleteWindow(WID_QUESTWND);

    // A number and a name, each asked for on the next page and said back on the one after it.
    struct Asked {
      int row, window;
      uint16_t answer;
      const char *typed, *page;
    };
    const Asked asked[] = {
        {2, WID_NUMBERINPUTWND, 0x0143, "42", "You said 42. Twice that is 84."},
        {3, WID_NUMBERINPUTWND100, 0x01d5, "Ada Lark", "Welcome to the valley, Ada Lark."}};
    size_t choices = 1;
    for (const Asked& a : asked) {
      SCOPED_TRACE(a.typed);
      ASSERT_TRUE(TalkToGuide(mode));
      ASSERT_TRUE(ChooseRow(mode, a.row));
      ASSERT_TRUE(Relay(mode, 0x00b8, ++choices, [this] {
        return Talk() && Talk()->ButtonIds() == std::vector<int32_t>{BUTTON_NEXT};
      }));
      ResetNpcDialogClickGuard();
      windowMgr.OnEnterKey();
      ASSERT_TRUE(Relay(mode, 0x00b9, ++nexts_,
                        [&a] { return windowMgr.WindowOf(a.window) != nullptr; }));
      Answer(a.window, a.typed);
      ASSERT_TRUE(Relay(mode, a.answer, 1,
                        [&] { return Talk() && Page().find(std::string(a.page, 5)) == 0; }));
      EXPECT_EQ(Page(), a.page) << "a page of its own";
      ASSERT_TRUE(CloseTalk(mode));
    }

    // The last hornet, then the hunt reported: removed from the list, the reward paid.
    map_.CountKill(answers_, testserver::DemoMap::kHuntJob);
    ASSERT_TRUE(TalkToGuide(mode));
    ASSERT_TRUE(ChooseRow(mode, 1));
    ASSERT_TRUE(Relay(mode, 0x00b8, 4, [&] {
      return !Quest(testserver::DemoMap::kHuntQuest) &&
             g_session.m_zeny == testserver::DemoMap::kStartZeny + testserver::DemoMap::kHuntReward;
    }));
    ASSERT_TRUE(CloseTalk(mode));

    // The gift: two herbs in the inventory.
    ASSERT_TRUE(TalkToGuide(mode));
    ASSERT_TRUE(ChooseRow(mode, 0));
    const auto herbs = [] {
      for (const ItemInfo& item : g_session.m_inventory)
        if (item.GetItemId() == 501) return item.m_num;
      return 0;
    };
    ASSERT_TRUE(Relay(mode, 0x00b8, 5, [&] { return herbs() != 0; }));
    EXPECT_EQ(herbs(), 2);
    ASSERT_TRUE(CloseTalk(mode));
    mode.OnExit();
  }
  g_session.m_questList.clear();
  g_session.ClearInventory();
  g_session.m_zeny = savedZeny;
  g_itemDb.m_quests.clear();
  g_itemDb.m_items.clear();
}

}  // namespace
