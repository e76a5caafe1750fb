// The chat macro window (86) and the emotion list (87): the ten lines from the session and their
// defaults, saving on Enter and on close (a 50-byte line comes back whole, an emptied line sends
// its default at once), Alt + digit routing, the emotion grid with its hover bounds, and where a
// click on an emotion puts its command.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "datakit/marker_sprite_kit.h"
#include "platform/settings.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/numbered_msg_table.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_hot_keys.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_macro_wnd.h"
#include "windows/social/ui_chat_wnd.h"
#include "windows/social/ui_emotion_list_wnd.h"

namespace {

using qftest::SocialWindowTest;

const char kMacroKey[] = "Software\\Brannox Soft\\Quillfen\\ShortCutList";

class ChatMacroTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) data->Write(f.path, f.bytes);
    g_session.LoadChatShortcuts();
  }
  void TearDown() override {
    g_session.ClearPartyMembers();
    g_guildInfo.m_guildId = 0;
    SocialWindowTest::TearDown();
    for (int n = 0; n < Session::kChatShortcutCount; ++n)
      g_session.m_chatShortcuts[size_t(n)] = Session::DefaultChatShortcut(n);
  }
  UIChatMacroWnd* OpenMacros() {
    return dynamic_cast<UIChatMacroWnd*>(windowMgr.MakeWindow(WID_CHATMACROWND));
  }
  UIEmotionListWnd* OpenEmotions() {
    return dynamic_cast<UIEmotionListWnd*>(windowMgr.MakeWindow(WID_EMOTIONLISTWND));
  }
  // Alt + key as the command list gives it (Alt counts as held).
  void AltKey(char key) { windowMgr.ProcessHotKey(uint32_t(key), kHotKeyFromCommandList); }
  // Enter in line i as the window manager delivers it.
  static void Enter(UIChatMacroWnd* w, int i) { w->m_lines[size_t(i)]->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0); }
  std::string Stored(const char* name) {
    std::string value = "<none>";
    if (auto key = plat::SettingsKey::Open(kMacroKey)) key->QueryString(name, value);
    return value;
  }
  void Close(int id) {
    windowMgr.DeleteWindow(id);
    Flush();
  }
};

std::vector<std::string> Defaults() {
  std::vector<std::string> out;
  for (const char* t : {"/!", "/?", "/기쁨", "/하트", "/땀", "/아하", "/짜증", "/화", "/돈", "/..."})
    out.emplace_back(Korean(t));
  return out;
}

TEST_F(ChatMacroTest, LinesShowTheSessionAndAltOneSendsTheCommand) {
  UIChatMacroWnd* w = OpenMacros();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ((std::pair{w->m_w, w->m_h}), (std::pair{375, 280}));
  EXPECT_EQ((std::pair{w->m_x, w->m_y}), (std::pair{200, 150})) << "the run's default place";
  const std::vector<std::string> defaults = Defaults();
  for (int i = 0; i < UIChatMacroWnd::kLineCount; ++i) {
    UIEditCtrlEx* line = w->m_lines[size_t(i)];
    EXPECT_EQ(line->GetText(), defaults[size_t(i)]) << i;
    EXPECT_EQ((std::pair{line->m_x, line->m_y}), (std::pair{53, 20 + 21 * i}));
    EXPECT_EQ(line->m_limit, 50);
    EXPECT_EQ(w->m_labels[size_t(i)]->m_text, "Alt + " + std::to_string((i + 1) % 10));
  }
  EXPECT_EQ(windowMgr.GetFocus(), w->m_lines[0]);

  AltKey('1');
  ASSERT_EQ(mode.Of(MM_PROCESS_COMMAND).size(), 1u) << "\"/!\" is a command";
  EXPECT_EQ(mode.Of(MM_PROCESS_COMMAND)[0].a, g_session.FindChatCommand("/!"));
  EXPECT_TRUE(mode.Of(MM_SEND_CHAT).empty());
}

TEST_F(ChatMacroTest, UntouchedBuiltInLinesShowATranslatedTable) {
  auto key = plat::SettingsKey::Create(kMacroKey);
  key->SetString("0", "/!");             // the built-in text of its own default
  key->SetString("3", Korean("/하트"));  // likewise
  key->SetString("4", Korean("/하트"));  // another line's built-in text stays as written
  key->Close();
  // A service whose table file is not overlaid by the built-in texts.
  qftest::LoadNumberedMsgTable(*data, {{544, "/wow"}, {547, "/heart"}}, SERVICE_AMERICA);
  g_session.LoadChatShortcuts();
  UIChatMacroWnd* w = OpenMacros();
  EXPECT_STREQ(w->m_lines[0]->GetText(), "/wow");
  EXPECT_STREQ(w->m_lines[3]->GetText(), "/heart");
  EXPECT_EQ(w->m_lines[4]->GetText(), std::string(Korean("/하트")));
  EXPECT_STREQ(w->m_lines[1]->GetText(), "m545") << "an absent value is its message";
}

TEST_F(ChatMacroTest, EnterAndCloseSaveEveryLineAndTheNextStartReadsThemWhole) {
  UIChatMacroWnd* w = OpenMacros();
  const std::string fifty(50, 'x');
  w->InsertText((fifty + "yyyy").c_str(), 4);  // the line keeps 50 bytes
  EXPECT_EQ(w->m_lines[4]->GetText(), fifty);
  Enter(w, 4);
  EXPECT_EQ(Stored("4"), fifty);
  EXPECT_EQ(Stored("0"), "/!");
  EXPECT_EQ(g_session.m_chatShortcuts[4], fifty) << "the session line changes at once";
  AltKey('5');
  EXPECT_EQ(windowMgr.m_chatText, fifty);

  w->InsertText("bye", 9);
  Close(WID_CHATMACROWND);
  EXPECT_EQ(Stored("9"), "bye") << "closing saves too";
  g_session.m_chatShortcuts.assign(10, "stale");
  g_session.LoadChatShortcuts();  // the next start
  EXPECT_EQ(g_session.m_chatShortcuts[4], fifty);
  EXPECT_EQ(g_session.m_chatShortcuts[9], "bye");
  w = OpenMacros();
  EXPECT_EQ(w->m_lines[4]->GetText(), fifty);
}

TEST_F(ChatMacroTest, AnEmptiedLineStoresNothingAndSendsItsOldTextForTheRun) {
  auto key = plat::SettingsKey::Create(kMacroKey);
  key->SetString("2", "custom line");
  key->Close();
  g_session.LoadChatShortcuts();
  UIChatMacroWnd* w = OpenMacros();
  EXPECT_STREQ(w->m_lines[2]->GetText(), "custom line");
  w->InsertText("", 2);
  Enter(w, 2);
  EXPECT_EQ(Stored("2"), "");
  const std::string joy = Korean("/기쁨");
  EXPECT_EQ(g_session.m_chatShortcuts[2], "custom line") << "the old text for the rest of the run";
  AltKey('3');
  EXPECT_TRUE(mode.Of(MM_PROCESS_COMMAND).empty());
  EXPECT_EQ(mode.Of(MM_SEND_CHAT).size(), 1u);
  g_session.LoadChatShortcuts();
  EXPECT_EQ(g_session.m_chatShortcuts[2], joy) << "what the next start gives";
}

TEST_F(ChatMacroTest, PlainLinesGoByTheChatTarget) {
  g_session.m_chatShortcuts[0] = "hello";
  struct Case {
    int32_t target;
    bool guild, party;
    int32_t request;
  };
  const Case cases[] = {
      {0, true, true, MM_SEND_CHAT},   {1, false, true, MM_PARTY_CHAT},
      {1, false, false, MM_SEND_CHAT}, {2, true, false, MM_GUILD_CHAT},
      {2, false, true, MM_SEND_CHAT},  {3, true, true, MM_SEND_CHAT},
  };
  for (const Case& c : cases) {
    mode.messages.clear();
    g_session.m_chatTarget = c.target;
    g_guildInfo.m_guildId = c.guild ? 7 : 0;
    g_session.ClearPartyMembers();
    if (c.party) g_session.AddPartyMember(PartyFriendInfo{});
    AltKey('1');
    std::vector<qftest::ModeMessage> sent;
    for (const qftest::ModeMessage& m : mode.messages)
      if (m.id == MM_SEND_CHAT || m.id == MM_PARTY_CHAT || m.id == MM_GUILD_CHAT) sent.push_back(m);
    ASSERT_EQ(sent.size(), 1u) << c.target;
    EXPECT_EQ(sent[0].id, c.request) << c.target << c.guild << c.party;
    EXPECT_EQ(sent[0].chatText, "hello");
  }
}

TEST_F(ChatMacroTest, ViewButtonAndCloseButtonsToggleTheWindows) {
  UIChatMacroWnd* w = OpenMacros();
  w->SendMsg(nullptr, UM_COMMAND, 217, 0, 0, 0);
  auto* list = dynamic_cast<UIEmotionListWnd*>(windowMgr.WindowOf(WID_EMOTIONLISTWND));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ((std::pair{list->m_w, list->m_h}), (std::pair{445, 310}));
  list->Move(30, 40);
  w->SendMsg(nullptr, UM_COMMAND, 217, 0, 0, 0);
  Flush();
  EXPECT_EQ(windowMgr.WindowOf(WID_EMOTIONLISTWND), nullptr);
  list = OpenEmotions();
  EXPECT_EQ((std::pair{list->m_x, list->m_y}), (std::pair{30, 40})) << "the place lasts the run";
  list->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  Flush();
  EXPECT_EQ(windowMgr.WindowOf(WID_EMOTIONLISTWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_CHATMACROWND), nullptr);
  // A place off the screen goes back to the default (200, 200), which the frame keeps on the
  // screen.
  windowMgr.m_emotionListWndInfo.x = 600;
  list = OpenEmotions();
  EXPECT_EQ((std::pair{list->m_x, list->m_y}), (std::pair{640 - 445, 200}));
}

TEST_F(ChatMacroTest, EmotionGridHasNineColumnsAndTheCommandTexts) {
  UIEmotionListWnd* w = OpenEmotions();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Columns(), 9);
  struct Cell {
    int index, x, y;
    const char* text;
  };
  const Cell cells[] = {{0, 11, 28, "/!"},       {3, 152, 28, "/하트"},  {8, 387, 28, "/화"},
                        {9, 11, 75, "/돈"},     {29, 105, 169, "/응"},  {30, 152, 169, "/찌릿"},
                        {41, 246, 216, "/피탐"}, {42, 293, 216, "/번쩍"}, {48, 152, 263, "/주사위"}};
  for (const Cell& c : cells) {
    UISpriteButton* cell = w->m_cells[size_t(c.index)];
    EXPECT_EQ((std::pair{cell->m_x, cell->m_y}), (std::pair{c.x, c.y})) << c.index;
    EXPECT_EQ((std::pair{cell->m_w, cell->m_h}), (std::pair{40, 40}));
    EXPECT_EQ(cell->m_actionIndex, c.index);
    EXPECT_EQ(w->m_texts[size_t(c.index)], Korean(c.text)) << c.index;
  }
  EXPECT_EQ(w->m_cells[48]->GetFrameWidth(48, 0), 32) << "the kit's sprite has every action";
}

TEST_F(ChatMacroTest, HoverTakesTheIndexTheGridFormulaGivesAlsoInTheGaps) {
  UIEmotionListWnd* w = OpenEmotions();
  struct Point {
    int x, y, index;
  };
  // 9 x ((y - 28) / 47) + (x - 11) / 47, truncated toward zero.
  const Point points[] = {
      {11, 28, 0},    {50, 67, 0},    {51, 30, 0},    // cell 0, its right edge, the gap after it
      {5, 40, 0},     {30, 20, 0},    {30, 27, 0},    // left margin, title, above the grid
      {400, 30, 8},   {430, 30, 8},   {440, 30, 9},   // the ninth column, its gap, past it
      {160, 270, 48}, {200, 270, 49}, {20, 305, 45},  // the last cell, past it, the bottom
      {20, 70, 0},    {20, 76, 9},                    // between the rows, the second row
  };
  for (const Point& p : points) {
    w->OnMouseMove(p.x, p.y);
    EXPECT_EQ(w->m_hoverIndex, p.index) << p.x << "," << p.y;
    EXPECT_EQ(w->m_lastHoverIndex, p.index) << "both follow together";
  }
  // Over a picture the cell passes the move on in window coordinates.
  Frame(w->m_x + 152 + 20, w->m_y + 28 + 20);
  EXPECT_EQ(w->m_hoverIndex, 3);
}

TEST_F(ChatMacroTest, AClickFillsTheFocusedMacroLineOrTheChatInput) {
  auto* chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
  ASSERT_NE(chat, nullptr);
  chat->m_inputEdit->SetText("typed");
  UIEmotionListWnd* list = OpenEmotions();
  mode.messages.clear();
  const std::string heart = Korean("/하트");
  auto click = [&](int x, int y) {
    list->OnMouseMove(x, y);
    list->OnLBtnDown(x, y);
    list->OnLBtnUp(x, y);
  };
  click(200, 270);  // past the last cell: index 49 picks nothing
  EXPECT_STREQ(chat->m_inputEdit->GetText(), "typed");
  click(5, 40);  // the left margin takes cell 0
  EXPECT_STREQ(chat->m_inputEdit->GetText(), "/!");
  click(160, 40);  // the heart, with window 86 closed
  EXPECT_EQ(chat->m_inputEdit->GetText(), heart);
  EXPECT_TRUE(mode.messages.empty()) << "nothing is sent";

  chat->m_inputEdit->SetText("typed");
  UIChatMacroWnd* macros = OpenMacros();
  windowMgr.SetFocus(macros->m_lines[3]);
  click(15, 40);  // "/!" into the fourth line
  EXPECT_STREQ(macros->m_lines[3]->GetText(), "/!");
  EXPECT_STREQ(chat->m_inputEdit->GetText(), "typed");
  windowMgr.SetFocus(nullptr);
  click(160, 40);  // no macro line focused: nothing changes
  EXPECT_STREQ(macros->m_lines[3]->GetText(), "/!");
  EXPECT_STREQ(chat->m_inputEdit->GetText(), "typed");
}

}  // namespace
