// The service and server list window and the login window: what they send the login mode, what
// they remember in the settings, their buttons per service, and the boxes they ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "core/option_services.h"
#include "login/login_mode.h"
#include "login/login_window_util.h"
#include "login/ui_login_edit.h"
#include "login/ui_login_wnd.h"
#include "login/ui_select_service_wnd.h"
#include "platform/settings.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "login/login_window_fixture.h"
#include "ui/ui_message_box.h"

namespace {

// Drives the server list and login windows with numbered messages and checks what reaches the
// login mode, the settings store, the focus and the child buttons. A recording mode is installed
// as the current one: it keeps what the windows send and ends their modal boxes with a preset
// answer, so a question raised inside a window's SendMsg gets its reply through OnUpdate. Service
// and stored values are set before a window is made, and the answer before the message that asks.
// The row loops share one fixture, so they clear the records or remove the windows between rows.
constexpr char kTypedPassword[] = "wnd-Pw-8812";

// Records the login-mode messages (texts copied at once) and answers every modal box in the
// next frame with `answer`, recording its text.
class WindowTestMode : public Mode {
 public:
  int SendMsg(int32_t message, intptr_t a1, intptr_t a2, intptr_t a3) override {
    (void)a3;
    std::string text;
    // For these two messages a1 is a pointer to text; for others it can be a plain number, such as
    // the line index sent with MM_SELECT_SERVICE, and reading that as a string would touch a wild
    // address. A null a1 leaves the text empty.
    if ((message == MM_SET_PASSWORD || message == MM_SET_ACCOUNT) && a1)
      text = reinterpret_cast<const char*>(a1);
    sent.push_back({message, a1, a2, text});
    return 0;
  }
  void OnUpdate() override {
    // With no modal window, or one of another type, the cast gives null and the frame does
    // nothing.
    if (auto* box = dynamic_cast<UIOkCancelBox*>(windowMgr.GetModalWindow())) {
      std::string text;
      // The box holds its text split into lines; joining them without a separator lets a test
      // compare the result with a whole message string.
      for (const std::string& line : box->Lines()) text += line;
      boxes.push_back(text);
      windowMgr.m_modalResult = answer;
    }
  }
  struct Sent {
    int32_t message;
    intptr_t a1, a2;
    std::string text;
  };
  std::vector<Sent> sent;
  std::vector<std::string> boxes;
  // Suits boxes that merely inform. Tests of the Exit question set ID_NO or ID_YES before sending
  // the command.
  int answer = ID_OK;
};

class LoginWindows : public logintest::LoginWindowFixture<WindowTestMode> {
 protected:
  void SetUp() override {
    LoginWindowFixture::SetUp();
    // The login window's tab commands change this global and the base fixture does not reset it,
    // so it is cleared here to keep tests independent of their order.
    g_isBrannoxID = 0;
  }
  // Opens the list in three steps: message 80 names the message to report with and the settings
  // value to remember in, then the lines are added, then message 40 is sent. The lines come before
  // 40 so that the remembered selection can be limited to the lines present.
  UISelectServiceWnd* ServiceList(int report, const char* valueName, int lines) {
    auto* w = dynamic_cast<UISelectServiceWnd*>(windowMgr.MakeWindow(WID_SELECTSERVICEWND));
    EXPECT_NE(w, nullptr);
    w->SendMsg(nullptr, 80, report, reinterpret_cast<intptr_t>(valueName), 0, 0);
    for (int i = 0; i < lines; ++i) w->m_list->AddItem(("line " + std::to_string(i)).c_str());
    w->SendMsg(nullptr, 40, 0, 0, 0, 0);
    return w;
  }
  // Looks through direct children and returns the first with this id, or null. The button tests
  // read null as "this service has no such button".
  UIWindow* Child(UIWindow* w, int id) {
    for (UIWindow* c : w->m_children)
      if (c->m_id == id) return c;
    return nullptr;
  }
  // Drops the arguments and keeps the order of sending, so one comparison checks both which
  // messages came and their sequence.
  std::vector<int32_t> Messages() const {
    std::vector<int32_t> ids;
    for (const auto& s : mode.sent) ids.push_back(s.message);
    return ids;
  }
};

TEST_F(LoginWindows, ListOpensOnTheRememberedLineClamped) {
  struct Row {
    const char* name;
    int32_t service;
    const char* valueName;
    // A stored 7 with three lines selects index 2, the last one. With no NUMACCOUNT under
    // SERVICE_GERMANY the start is 10, which 12 lines can hold but 4 lines cut to 3. An empty list
    // selects -1.
    int stored;  // -1: no value
    int lines;
    int selected;
  };
  const Row rows[] = {
      {"NUMSERVER 7 with three servers", SERVICE_AMERICA, "NUMSERVER", 7, 3, 2},
      {"NUMSERVER 1", SERVICE_AMERICA, "NUMSERVER", 1, 3, 1},
      {"no NUMACCOUNT under service 10, 12 lines", SERVICE_GERMANY, "NUMACCOUNT", -1, 12, 10},
      {"no NUMACCOUNT under service 10, 4 lines", SERVICE_GERMANY, "NUMACCOUNT", -1, 4, 3},
      {"empty list", SERVICE_AMERICA, "NUMSERVER", 2, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    store_.CreateKey(plat::Hive::kLocalMachine, kRegistryBaseKey);
    auto key = plat::SettingsKey::Create(kRegistryBaseKey);
    // A negative entry writes nothing, so the window finds the value missing rather than zero.
    if (row.stored >= 0) key->SetDword(row.valueName, uint32_t(row.stored));
    key->Close();
    g_clientInfo.m_serviceType = row.service;
    UISelectServiceWnd* w = ServiceList(MM_SELECT_SERVER, row.valueName, row.lines);
    EXPECT_EQ(w->m_list->m_curItem, row.selected);
    windowMgr.RemoveAllWindows();
    // Rebuilding the store in place empties it while its address stays the one given to
    // UseSettingsStore, so no row inherits the value of the row before.
    std::destroy_at(&store_);
    std::construct_at(&store_);
  }
}

TEST_F(LoginWindows, ListKeysOkCancelAndExit) {
  UISelectServiceWnd* w = ServiceList(MM_SELECT_SERVICE, "NUMACCOUNT", 3);
  EXPECT_EQ(w->m_exitButton->m_x, 434) << "Exit sits outside until message 89";
  w->SendMsg(nullptr, 89, 0, 0, 0, 0);
  EXPECT_EQ(w->m_exitButton->m_x, 234);
  w->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  EXPECT_EQ(w->m_list->m_curItem, 2) << "down stops at the last line";
  w->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  ASSERT_EQ(Messages(), std::vector<int32_t>{MM_SELECT_SERVICE});
  EXPECT_EQ(mode.sent[0].a1, 1);
  uint32_t stored = 0;
  EXPECT_TRUE(loginui::ReadDword("NUMACCOUNT", stored));
  EXPECT_EQ(stored, 1u);

  mode.sent.clear();
  // With zero lines the selection is -1, which is what makes OK (118) send nothing below.
  w = ServiceList(MM_SELECT_SERVER, "NUMSERVER", 0);
  w->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty()) << "OK without a selection does nothing";
  w->SendMsg(nullptr, UM_COMMAND, 119, 0, 0, 0);
  EXPECT_EQ(Messages(), std::vector<int32_t>{MM_CANCEL_SERVER});

  // The Exit command asks first: ID_NO must leave the record empty, and ID_YES must give a single
  // MM_QUIT.
  for (int answer : {ID_NO, ID_YES}) {
    mode.sent.clear();
    mode.answer = answer;
    w = ServiceList(MM_SELECT_SERVICE, "NUMACCOUNT", 1);
    w->SendMsg(nullptr, UM_COMMAND, 155, 0, 0, 0);
    EXPECT_EQ(Messages(), answer == ID_YES ? std::vector<int32_t>{MM_QUIT} : std::vector<int32_t>{});
  }
}

TEST_F(LoginWindows, LoginButtonsPerService) {
  struct Row {
    int32_t service;
    bool request;
    bool tabs;
  } rows[] = {{SERVICE_AMERICA, false, false}, {SERVICE_KOREA, true, true},
              {SERVICE_CHINA, true, false},    {SERVICE_GERMANY, true, false},
              {SERVICE_THAI, false, false},    {SERVICE_RUSSIA, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.service);
    // Set before the window is made, because the buttons are looked up straight after creation.
    g_clientInfo.m_serviceType = row.service;
    UIWindow* w = windowMgr.MakeWindow(WID_LOGINWND);
    ASSERT_NE(dynamic_cast<UILoginWnd*>(w), nullptr);
    EXPECT_NE(Child(w, 120), nullptr);
    EXPECT_NE(Child(w, 155), nullptr);
    // Asserted rather than expected, as the next check reads through the pointer.
    ASSERT_NE(Child(w, 119), nullptr);
    EXPECT_EQ(Child(w, 119)->m_x, 434);
    EXPECT_EQ(Child(w, 201) != nullptr, row.request);
    EXPECT_EQ(Child(w, 219), nullptr) << "no intro movie in the folder";
    EXPECT_EQ(Child(w, 293) != nullptr, row.tabs);
    EXPECT_EQ(Child(w, 294) != nullptr, row.tabs);
    // Message 88 brings the button with id 119 from x 434 to 234, as message 89 does for the
    // list's Exit button.
    w->SendMsg(nullptr, 88, 0, 0, 0, 0);
    EXPECT_EQ(Child(w, 119)->m_x, 234);
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(LoginWindows, RememberedAccountAndFocus) {
  // CHECKSAVE counts as on for exactly 1; a 7 behaves like 0 and the stored ID is not shown. The
  // 26-letter ID is cut to 24. With an account filled in, the focus goes to the password,
  // otherwise to the account.
  struct Row {
    int check;
    const char* id;
    std::string shown;
    bool passwordFocused;
  } rows[] = {{1, "player1", "player1", true},
              {0, "player1", "", false},
              {7, "player1", "", false},
              {1, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    auto key = plat::SettingsKey::Create(kRegistryBaseKey);
    key->SetDword("CHECKSAVE", uint32_t(row.check));
    key->SetString("ID", row.id);
    key->Close();
    auto* w = dynamic_cast<UILoginWnd*>(windowMgr.MakeWindow(WID_LOGINWND));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_accountEdit->GetText(), row.shown);
    EXPECT_EQ(w->m_saveFlag, row.check == 1 ? 1 : 0);
    EXPECT_EQ(windowMgr.GetFocus(),
              row.passwordFocused ? static_cast<UIWindow*>(w->m_passwordEdit) : w->m_accountEdit);
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(LoginWindows, ConnectChecksLengthsThenHandsOverInOrder) {
  auto* w = dynamic_cast<UILoginWnd*>(windowMgr.MakeWindow(WID_LOGINWND));
  ASSERT_NE(w, nullptr);
  // Each refused row has one text of three characters and the other long enough, so both lengths
  // are tested apart. Four characters in both are accepted.
  struct Row {
    const char* account;
    const char* password;
    bool sent;
  } rows[] = {{"abc", kTypedPassword, false}, {"player", "pwd", false}, {"play", "pass", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.account);
    // The same window serves the three rows, so old messages and boxes would otherwise count for
    // the next row.
    mode.sent.clear();
    mode.boxes.clear();
    w->m_accountEdit->SetText(row.account);
    w->m_passwordEdit->SetText(row.password);
    w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    if (!row.sent) {
      EXPECT_EQ(mode.boxes, std::vector<std::string>{GetMsgStr(18)});
      EXPECT_TRUE(mode.sent.empty());
      continue;
    }
    EXPECT_TRUE(mode.boxes.empty());
    // Password and account must reach the mode before the login request that uses them.
    ASSERT_EQ(Messages(), (std::vector<int32_t>{MM_SET_PASSWORD, MM_SET_ACCOUNT, MM_REQ_LOGIN}));
    EXPECT_FALSE(sounds.empty()) << "Connect clicks";
    EXPECT_EQ(mode.sent[0].text, "pass");
    EXPECT_EQ(mode.sent[1].text, "play");
    EXPECT_EQ(w->m_passwordEdit->GetTextLength(), 0) << "the password leaves the window once";
  }
}

TEST_F(LoginWindows, SaveBoxWritesAtOnceAndTheSettingsHoldNoPassword) {
  auto* w = dynamic_cast<UILoginWnd*>(windowMgr.MakeWindow(WID_LOGINWND));
  ASSERT_NE(w, nullptr);
  w->m_accountEdit->SetText("player1");
  w->m_passwordEdit->SetText(kTypedPassword);
  w->SendMsg(w->m_saveBox, UM_COMMAND, 147, 1, 0, 0);
  std::string id;
  uint32_t check = 0, bitwise = 0;
  EXPECT_TRUE(loginui::ReadString("ID", id));
  EXPECT_TRUE(loginui::ReadDword("CHECKSAVE", check));
  EXPECT_TRUE(loginui::ReadDword("BITWISE", bitwise));
  EXPECT_EQ(id, "player1");
  EXPECT_EQ(check, 1u);
  EXPECT_EQ(bitwise, 1u);
  // Unticking keeps the ID value in the store but makes it empty, so the read still succeeds.
  w->SendMsg(w->m_saveBox, UM_COMMAND, 147, 0, 0, 0);
  EXPECT_TRUE(loginui::ReadString("ID", id));
  EXPECT_EQ(id, "");
  EXPECT_TRUE(loginui::ReadDword("CHECKSAVE", check));
  EXPECT_EQ(check, 0u);
  // Ticked again before connecting, so the values searched below come from a run where a password
  // was typed and sent with saving on.
  w->SendMsg(w->m_saveBox, UM_COMMAND, 147, 1, 0, 0);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  // Nothing in the store holds the password.
  for (const char* name : {"ID", "CHECKSAVE", "BITWISE"}) {
    std::string value;
    loginui::ReadString(name, value);
    EXPECT_EQ(value.find(kTypedPassword), std::string::npos);
  }
}

TEST_F(LoginWindows, CancelTabsAndExit) {
  // Korea is the service in these tests whose window has the tab buttons 293 and 294.
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  auto* w = dynamic_cast<UILoginWnd*>(windowMgr.MakeWindow(WID_LOGINWND));
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_COMMAND, 119, 0, 0, 0);
  ASSERT_EQ(Messages(), std::vector<int32_t>{MM_NOTICE_ANSWER});
  EXPECT_EQ(mode.sent[0].a2, 0);
  w->SendMsg(nullptr, UM_COMMAND, 294, 0, 0, 0);
  EXPECT_EQ(g_isBrannoxID, 1);
  w->SendMsg(nullptr, UM_COMMAND, 293, 0, 0, 0);
  EXPECT_EQ(g_isBrannoxID, 0);
  mode.sent.clear();
  mode.answer = ID_NO;
  // After ID_NO the window stays open, so the same pointer takes the second Exit command.
  w->SendMsg(nullptr, UM_COMMAND, 155, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty());
  mode.answer = ID_YES;
  w->SendMsg(nullptr, UM_COMMAND, 155, 0, 0, 0);
  EXPECT_EQ(Messages(), std::vector<int32_t>{MM_QUIT});
}

}  // namespace
