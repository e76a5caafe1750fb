// The chat room window and its dialogs: room info and title, members with hostile names and
// roles, speakers of room lines, typed lines and their command mapping, the member menus and
// their commands, the saves, and the creation, settings and password dialogs' checks and
// requests.
#include "windows/social/ui_chat_room_wnd.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "core/file.h"
#include "core/mode_manager.h"
#include "datakit/skin_writer.h"
#include "engine/dib_draw_surface.h"
#include "game/requests/request_messages.h"
#include "platform/message_box.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "support/message_box_script.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "windows/social/ui_chat_room_make_wnd.h"
#include "windows/social/ui_chat_wnd.h"
#include "windows/social/ui_whisper_wnd.h"

namespace {

using qftest::SocialWindowTest;

using qftest::Text;

// Every test here starts with the room window open and filled from `info`. The record belongs to
// the fixture, so a test can change a field and send UM_SET_ROOM_INFO again. Requests from the
// window are read back from the base fixture's `mode`, and "Me" is the player's own name.
class ChatRoomTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    room = dynamic_cast<UIChatRoomWnd*>(windowMgr.MakeWindow(WID_CHATROOMWND));
    ASSERT_NE(room, nullptr);
    // The colon is there for SavesUnderTheRoomTitle, where it turns into an underscore in the file
    // name. The 2 and the 7 below appear in the title label as "(2/7)".
    info.m_chatRoomTitle = "Tea: time";
    info.m_chatRoomPublic = 1;
    info.m_chatRoomValue2 = 2;
    info.m_chatRoomLimit = 7;
    room->SendMsg(nullptr, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
  }
  // Role 0 is the owner and 1 an ordinary member. The number goes through unchecked, so a test can
  // also send one outside that range.
  void Add(const char* name, int role) {
    room->SendMsg(nullptr, UM_ADD_MEMBER, Text(name), role, 0, 0);
  }
  // Sets the list's current row directly instead of clicking. A name without a row, such as "",
  // leaves -1, which means nobody is selected.
  void Select(const std::string& name) {
    const auto rows = room->MemberRows();
    room->m_memberList->m_curItem = -1;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == name) room->m_memberList->m_curItem = int(i);
  }
  // Returns the command numbers in menu order. The menu stays filled afterwards, and
  // UM_POPUP_SELECTED takes a row of it, not a command number, so a test has to call this before
  // it picks a row.
  std::vector<int> MenuCommands() {
    room->SendMsg(nullptr, UM_OPEN_POPUP, 0, 0, 0, 0);
    std::vector<int> out;
    for (const auto& item : room->m_menuItems) out.push_back(item.command);
    return out;
  }
  UIChatRoomWnd* room = nullptr;
  ChatRoomInfo info;
};

TEST_F(ChatRoomTest, TitleLabelAndLayout) {
  const std::string expected = std::string(GetMsgStr(90)) + "Tea: time (2/7)";
  EXPECT_EQ(room->m_titleLabel->m_fullText, expected);
  EXPECT_EQ((std::pair{room->m_w, room->m_h}), (std::pair{280, 120}));
  // Asking for 20 by 10 more than the opening size changes nothing, while 600 by 600 is held at
  // 504 by 376.
  room->SendMsg(nullptr, UM_RESIZE, UIPanel::kBottomRight, 300, 130, 0);
  EXPECT_EQ((std::pair{room->m_w, room->m_h}), (std::pair{280, 120}));
  room->SendMsg(nullptr, UM_RESIZE, UIPanel::kBottomRight, 600, 600, 0);
  EXPECT_EQ((std::pair{room->m_w, room->m_h}), (std::pair{504, 376}));
  // The member list keeps its share of the width, 56 of 280. Multiplying first matters in whole
  // numbers: 504 * 56 / 280 is 100, while 56 / 280 alone would be 0.
  EXPECT_EQ(room->m_memberList->m_w, 504 * 56 / 280);
  info.m_chatRoomTitle = std::string(80, 't');
  info.m_chatRoomPublic = 0;
  room->SendMsg(nullptr, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
  // A search from position 0 can only match at the very start, so this is a prefix test: a room
  // that is not public opens its title with message 89 instead of 90.
  EXPECT_EQ(room->m_titleLabel->m_fullText.rfind(GetMsgStr(89), 0), 0u);
}

TEST_F(ChatRoomTest, MembersSortedColouredAndHostileEntries) {
  Add("Zed", 1);
  Add("Me", 0);
  Add("Amy", 1);
  EXPECT_EQ(room->MemberRows(), (std::vector<std::string>{"Zed", "Me", "Amy"})) << "join order";
  // Three members were added but only Zed and Amy count, since the owner's entry makes no sound.
  EXPECT_EQ(sounds.size(), 2u) << "each ordinary member clicks";
  const std::string unterminated(24, 'x');
  Add(unterminated.c_str(), 1);
  Add((std::string(30, 'y')).c_str(), 5);  // role 5 counts as a member; the name is cut
  Add("Amy", 1);                           // duplicate
  room->SendMsg(nullptr, UM_REMOVE_MEMBER, Text("Nobody"), 0, 0, 0);
  // The order is by byte value, so capitals come before small letters: "Zed" stands ahead of the
  // names made of 'x' and 'y'. The second "Amy" adds no row, and removing an unknown name takes
  // none away.
  EXPECT_EQ(room->MemberRows(),
            (std::vector<std::string>{"Amy", "Me", "Zed", unterminated, std::string(24, 'y')}))
      << "rebuilt in name order";
  EXPECT_EQ(room->m_memberList->m_lineColors[1], 0x808000u) << "the owner";
  EXPECT_EQ(room->m_memberList->m_lineColors[0], 0x000000u);
  room->SendMsg(nullptr, UM_SET_MEMBER_ROLE, Text("Zed"), 0, 0, 0);
  room->SendMsg(nullptr, UM_SET_MEMBER_ROLE, Text("Ghost"), 0, 0, 0);
  // A role for an unknown name must not create a member, which a lookup that inserts missing keys
  // would do.
  EXPECT_EQ(room->m_members.count("Ghost"), 0u);
  // Row 2 is Zed, who has just been given role 0, so a role change has to recolour a row that
  // already exists.
  EXPECT_EQ(room->m_memberList->m_lineColors[2], 0x808000u);
  room->SendMsg(nullptr, UM_CLEAR_MEMBERS, 0, 0, 0, 0);
  EXPECT_TRUE(room->MemberRows().empty());
  EXPECT_TRUE(MenuCommands().empty()) << "no members: the player is not in the map";
}

// The speaker's name is stored beside each log line. It is found either between an opening bracket
// and the join or leave marker, or before " : ". The player's own lines, a marker without the
// bracket and plain text all store an empty name.
TEST_F(ChatRoomTest, RoomLineSpeakers) {
  const std::string join = std::string("(Ann") + ChatRoomJoinMarker();
  const std::string leave = std::string("(Bob") + ChatRoomLeaveMarker();
  struct Case {
    std::string text;
    std::string name;
  } cases[] = {
      {join, "Ann"},
      {leave, "Bob"},
      {"Cid : hello", "Cid"},
      {"Me : mine", ""},
      {std::string("Ann") + ChatRoomJoinMarker(), ""},
      {"no name here", ""},
  };
  for (const Case& c : cases) {
    // Emptying the log first makes entry 0 the line of this case.
    room->m_log->ClearItems();
    windowMgr.SendMsg(UIMGR_CHATROOMLINE, Text(c.text.c_str()), 0x222222, 0, 0);
    ASSERT_FALSE(room->m_log->m_items.empty());
    EXPECT_EQ(room->m_log->m_lineTexts[0], c.name) << c.text;
  }
}

// A plain line goes to the room as message 47 with command 50, unless another member is selected;
// then it goes out as message 11 with that member's name. Selecting oneself still means the room,
// and a slash command is handled as a command even while Bob is selected.
TEST_F(ChatRoomTest, TypedLinesGoToTheRoomOrTheSelectedMember) {
  Add("Me", 0);
  Add("Bob", 1);
  struct Case {
    const char* selected;
    const char* line;
    int id;
    // A value of -1 leaves the command number unchecked, as for "/sit".
    int command;
  } cases[] = {
      {"", "hi all", 47, 50},       {"Bob", "psst", 11, 0},   {"Me", "to myself", 47, 50},
      {"Bob", "/savechat", 47, 52}, {"", "/report", 47, 116}, {"", "/sit", 47, -1},
  };
  for (const Case& c : cases) {
    mode.messages.clear();
    Select(c.selected);
    room->m_inputEdit->SetText(c.line);
    room->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    ASSERT_EQ(mode.messages.size(), 1u) << c.line;
    EXPECT_EQ(mode.messages[0].id, c.id) << c.line;
    if (c.id == 11) EXPECT_EQ(mode.messages[0].text, "Bob");
    if (c.id == 47 && c.command >= 0) EXPECT_EQ(mode.messages[0].a, c.command) << c.line;
    EXPECT_STREQ(room->m_inputEdit->GetText(), "");
  }
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  mode.messages.clear();
  // Two bytes above 0x7F, which the American service refuses, so nothing is sent.
  room->m_inputEdit->SetText("\xB0\xA1");
  room->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_TRUE(mode.messages.empty());
  EXPECT_STREQ(room->m_inputEdit->GetText(), "\xB0\xA1") << "a refused line stays";
  room->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  ASSERT_EQ(mode.Of(MM_REQ_LEAVE_CHATROOM).size(), 1u);
}

// The menu depends on three things: whether the player owns the room, who is selected, and whether
// that member is a friend. Commands 0 and 1 need an owner with another member selected. Command 21
// is offered for Bob but not for Cid, who is already on the friend list.
TEST_F(ChatRoomTest, MemberMenus) {
  Add("Me", 0);
  Add("Bob", 1);
  PartyFriendInfo friendEntry;
  friendEntry.m_name = "Cid";
  g_session.AddFriend(friendEntry);
  Add("Cid", 1);
  struct Case {
    const char* selected;
    bool owner;
    std::vector<int> commands;
  } cases[] = {
      {"", true, {2, 11}},         {"Me", true, {3, 2}}, {"Bob", true, {0, 1, 3, 21, 2}},
      {"Cid", true, {0, 1, 3, 2}}, {"", false, {11}},    {"Bob", false, {3, 21}},
      {"Me", false, {3}},
  };
  for (const Case& c : cases) {
    room->SendMsg(nullptr, UM_SET_MEMBER_ROLE, Text("Me"), c.owner ? 0 : 1, 0, 0);
    // Selecting after the role change finds the row in the list as it stands by then.
    Select(c.selected);
    EXPECT_EQ(MenuCommands(), c.commands) << c.selected << " owner " << c.owner;
  }
  // The friend list lives in the global session, so it is emptied once the menu cases are done.
  g_session.ClearFriends();
  // The owner's commands on Bob.
  room->SendMsg(nullptr, UM_SET_MEMBER_ROLE, Text("Me"), 0, 0, 0);
  Select("Bob");
  // Called only to fill the menu, which for an owner on Bob is {0, 1, 3, 21, 2}. The numbers sent
  // below are rows of it: row 2 is command 3 and row 4 is command 2.
  MenuCommands();
  mode.messages.clear();
  room->SendMsg(nullptr, UM_POPUP_SELECTED, 0, 0, 0, 0);
  room->SendMsg(nullptr, UM_POPUP_SELECTED, 1, 0, 0, 0);
  ASSERT_EQ(mode.messages.size(), 2u);
  EXPECT_EQ(mode.messages[0].id, MM_REQ_CHATROOM_EXPEL);
  EXPECT_EQ(mode.messages[0].text, "Bob");
  EXPECT_EQ(mode.messages[1].id, MM_REQ_CHATROOM_ROLE);
  EXPECT_EQ(mode.messages[1].text, "Bob");
  EXPECT_EQ(mode.messages[1].b, 0);
  room->SendMsg(nullptr, UM_POPUP_SELECTED, 2, 0, 0, 0);  // 3: not supported
  ASSERT_EQ(mode.modalTexts.size(), 1u);
  EXPECT_EQ(mode.modalTexts[0], GetMsgStr(191));
  room->SendMsg(nullptr, UM_POPUP_SELECTED, 4, 0, 0, 0);  // 2: the settings window
  auto* settings = dynamic_cast<UIChatRoomChangeWnd*>(windowMgr.WindowOf(30));
  ASSERT_NE(settings, nullptr);
}

// Each save writes a new file instead of replacing the last one: the first has the bare title, the
// next ones add 001 and 002. The report is named after the player, not the room.
TEST_F(ChatRoomTest, SavesUnderTheRoomTitle) {
  windowMgr.SendMsg(UIMGR_CHATROOMLINE, Text("Cid : hello"), 0x222222, 0, 0);
  windowMgr.SendMsg(UIMGR_SAVE_CHATROOM, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_SAVE_CHATROOM, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_SAVE_CHATROOM, 0, 0, 0, 0);
  EXPECT_EQ(FileText("Chat/Tea_ time.txt"), "Cid : hello\r\n");
  EXPECT_TRUE(FileExists("Chat/Tea_ time001.txt"));
  EXPECT_TRUE(FileExists("Chat/Tea_ time002.txt"));
  windowMgr.SendMsg(UIMGR_REPORT_CHATROOM, 0, 0, 0, 0);
  EXPECT_NE(FileText("Report/Me.txt").find("Key value:"), std::string::npos);
}

// The request record lives only during the call: its fields are copied as it arrives.
struct Seen {
  std::string title, password;
  // The starting values differ from what the tests expect, so a field that was never copied cannot
  // pass for a correct one; -9 in particular cannot be mistaken for the 0 of a private room.
  int32_t isPublic = -9, limit = 0, value4 = 0;
};

// Adds the contents of the create and change requests to what the base mode records. The base
// still receives each message, so `Of` keeps working for these two as well.
class RecordMode : public qftest::SocialRecordingMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    if ((message == MM_REQ_CREATE_CHATROOM || message == MM_REQ_CHANGE_CHATROOM) && a) {
      const auto* r = reinterpret_cast<const ChatRoomSettingsRecord*>(a);
      settings.push_back({r->title, r->password, r->isPublic, r->limit, r->value4});
    }
    return SocialRecordingMode::SendMsg(message, a, b, c);
  }
  std::vector<Seen> settings;
};

// Fixture for the creation, settings and password dialogs, whose requests must reach a mode that
// copies the settings record.
class ChatRoomDialogTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    // The `mode` declared below hides the base fixture's member of the same name, so the manager
    // has to be pointed at this one or `settings` would stay empty.
    g_modeMgr.m_curMode = &mode;
  }
  RecordMode mode;
  UIChatRoomMakeWnd* Make() { return dynamic_cast<UIChatRoomMakeWnd*>(windowMgr.MakeWindow(27)); }
};

// With the data kit's pictures the dialog names its fields, and the light limit and type texts
// stand on dark fields.
TEST_F(ChatRoomDialogTest, TheBackgroundNamesTheFields) {
  std::vector<datakit::SampleFile> files;
  datakit::SkinWriter::AddSocialPictures(&files);
  for (const datakit::SampleFile& f : files) data->Write(f.name, f.bytes);
  // Switched on before the dialog is made so that the pictures just written are used, and off
  // again at the end because the flag is global.
  g_readFolder = true;
  UIChatRoomMakeWnd* w = Make();
  ASSERT_NE(w, nullptr);
  w->OnDraw();
  auto* surface = static_cast<CDibDrawSurface*>(w->m_surface);
  ASSERT_NE(surface, nullptr);
  const auto pixel = [surface](int x, int y) {
    // Pixels lie row after row, one surface width apart. The mask drops the top byte and leaves
    // the three colour channels.
    return surface->GetBits()[size_t(y) * surface->GetWidth() + size_t(x)] & 0xFFFFFF;
  };
  const auto dark = [&pixel](int x, int y) {
    const uint32_t p = pixel(x, y);
    // All three channels must be below half, so mid grey 0x808080 does not count as dark.
    return (p & 0xFF) < 0x80 && (p >> 8 & 0xFF) < 0x80 && (p >> 16 & 0xFF) < 0x80;
  };
  // Ink left of the title box, of the limit choice, of the type choice and of the password box.
  const struct {
    // The right and bottom edges are exclusive: the first box covers 40 by 16 pixels, of which
    // more than 15 must be dark.
    int x0, y0, x1, y1;
  } names[] = {{4, 24, 44, 40}, {4, 48, 46, 64}, {140, 48, 185, 64}, {140, 69, 181, 85}};
  for (const auto& n : names) {
    int ink = 0;
    for (int y = n.y0; y < n.y1; ++y)
      for (int x = n.x0; x < n.x1; ++x) ink += dark(x, y) ? 1 : 0;
    EXPECT_GT(ink, 15) << "a name at " << n.x0 << "," << n.y0;
  }
  EXPECT_TRUE(dark(50, 51) && dark(114, 61)) << "the limit text's field";
  EXPECT_TRUE(dark(189, 51) && dark(253, 61)) << "the type text's field";
  g_readFolder = false;
}

// The checks cover an empty title, text the American service refuses, and a private room whose
// password is missing or shorter than four characters. "abc" is refused and "abcd" is sent, while
// a public room needs no password.
TEST_F(ChatRoomDialogTest, CreationChecks) {
  struct Case {
    std::string title;
    // Index of the radio button to press: 0 for public, 1 for private.
    int privacy;
    std::string password;
    int service;
    int refusal;  // 0: sent
  } cases[] = {
      {"", 0, "", 0, 13},
      {"caf\xE9", 0, "", SERVICE_AMERICA, 190},
      {"Room", 1, "", 0, 15},
      {"Room", 1, "abc", 0, 16},
      {"Room", 1, "abcd", 0, 0},
      {"Room", 0, "", 0, 0},
      {std::string(36, 'r'), 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    g_clientInfo.m_serviceType = c.service;
    mode.messages.clear();
    mode.modalTexts.clear();
    UIChatRoomMakeWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->m_titleEdit->SetText(c.title.c_str());
    w->m_passwordEdit->SetText(c.password.c_str());
    w->SendMsg(w->m_publicRadio[c.privacy], UM_COMMAND, 149, 0, 0, 0);
    w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    if (c.refusal) {
      ASSERT_EQ(mode.modalTexts.size(), 1u) << c.title;
      EXPECT_EQ(mode.modalTexts[0], GetMsgStr(c.refusal)) << c.title;
      EXPECT_TRUE(mode.Of(MM_REQ_CREATE_CHATROOM).empty());
      EXPECT_EQ(windowMgr.WindowOf(27), w) << "the dialog stays open";
      // A refused dialog stays open, so it is removed here to give the next case a fresh one.
      windowMgr.DeleteWindow(27);
    } else {
      ASSERT_EQ(mode.Of(MM_REQ_CREATE_CHATROOM).size(), 1u) << c.title;
      EXPECT_EQ(windowMgr.WindowOf(27), nullptr);
    }
    Flush();
  }
}

// Picks a limit from the drop-down list and checks each field of the request. Row 2 of the list
// stands for a limit of 5, and radio button 1 (private) arrives as isPublic 0.
TEST_F(ChatRoomDialogTest, LimitChoiceAndTheRequestRecord) {
  UIChatRoomMakeWnd* w = Make();
  w->SendMsg(nullptr, UM_COMMAND, 162, 0, 0, 0);
  UIWindow* list = windowMgr.WindowOf(WID_TEXTLISTWND);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ((std::pair{list->m_w, list->m_h}), (std::pair{74, 48})) << "three rows of six";
  w->SendMsg(list, UM_COMBOBOX_SELECTED, 2, 0, 0, 0);
  EXPECT_EQ(w->m_limit, 5);
  w->m_titleEdit->SetText("Room");
  w->m_passwordEdit->SetText("pass");
  w->SendMsg(w->m_publicRadio[1], UM_COMMAND, 149, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(mode.settings.size(), 1u);
  const Seen& seen = mode.settings[0];
  EXPECT_EQ(seen.title, "Room");
  EXPECT_EQ(seen.password, "pass");
  EXPECT_EQ(seen.isPublic, 0);
  EXPECT_EQ(seen.limit, 5);
  EXPECT_EQ(seen.value4, -1);
}

TEST_F(ChatRoomDialogTest, SettingsOfAPrivateRoomKeepItsLimitAndPrivacy) {
  auto* w = dynamic_cast<UIChatRoomChangeWnd*>(windowMgr.MakeWindow(30));
  ASSERT_NE(w, nullptr);
  ChatRoomInfo info;
  info.m_chatRoomTitle = "Quiet";
  info.m_chatRoomPassword = "abcd";
  info.m_chatRoomPublic = 0;
  info.m_chatRoomLimit = 7;
  w->SendMsg(nullptr, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
  // The label reads 20 although the room's limit is 7. The request below still carries 7, so an
  // untouched choice must send the room's own limit and not the label's figure.
  EXPECT_EQ(w->m_limitLabel->m_fullText, std::string("20 ") + GetMsgStr(131));
  // Privacy is the reverse of the record's public flag: 0 there becomes 1 here.
  EXPECT_EQ(w->m_privacy, 1);
  EXPECT_EQ(windowMgr.GetFocus(), w->m_titleEdit);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(mode.settings.size(), 1u);
  EXPECT_EQ(mode.Of(MM_REQ_CHANGE_CHATROOM).size(), 1u);
  EXPECT_EQ(mode.settings[0].limit, 7);
  EXPECT_EQ(mode.settings[0].isPublic, 0);
  EXPECT_EQ(mode.settings[0].title, "Quiet");
  EXPECT_EQ(mode.settings[0].password, "abcd");
  EXPECT_EQ(windowMgr.WindowOf(30), nullptr);
}

// With status 29 active the creation window is still returned to its caller, but hidden, and it
// goes away only at the flush. Callers can therefore use the pointer they get back. Two boxes with
// message 661 are expected over the two MakeWindow calls.
TEST_F(ChatRoomDialogTest, StatusTwentyNineClosesTheCreationWindowSafely) {
  qftest::MessageBoxScript boxes;
  boxes.Expect(GetMsgStr(661));
  boxes.Expect(GetMsgStr(661));
  g_session.m_activeStatuses.push_back(29);
  UIWindow* made = windowMgr.MakeWindow(27);
  ASSERT_NE(made, nullptr) << "a live window, queued for deletion";
  EXPECT_EQ(made->m_show, 0);
  UIWindow* settings = windowMgr.MakeWindow(30);
  Flush();
  EXPECT_EQ(windowMgr.WindowOf(27), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(30), settings) << "the settings window stays";
  g_session.m_activeStatuses.clear();
  EXPECT_TRUE(boxes.AllSeen());
}

TEST_F(ChatRoomDialogTest, PasswordWindowJoins) {
  UIWindow* w = windowMgr.MakeWindow(WID_CHATROOMENTERWND);
  ASSERT_NE(w, nullptr);
  // The room id has to be set before Enter, since it is what the join request carries.
  w->SendMsg(nullptr, UM_SET_ROOM_ID, 4242, 0, 0, 0);
  dynamic_cast<UIChatRoomEnterWnd*>(w)->m_passwordEdit->SetText("abcd");
  w->SendMsg(nullptr, UM_DEFAULT2, 0, 0, 0, 0);
  EXPECT_TRUE(mode.Of(MM_REQ_JOIN_CHATROOM).empty()) << "Escape does nothing";
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  ASSERT_EQ(mode.Of(MM_REQ_JOIN_CHATROOM).size(), 1u);
  EXPECT_EQ(mode.Of(MM_REQ_JOIN_CHATROOM)[0].a, 4242);
  EXPECT_EQ(windowMgr.WindowOf(WID_CHATROOMENTERWND), nullptr);
}

}  // namespace
