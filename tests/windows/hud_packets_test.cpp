// The game screen's packets through the real pump: the server's shortcut list, the five dungeon
// notices with hostile values (session state, the window made or deleted, chat lines, the error's
// box and return to login), the leader's Enter sending 0x02cf, and the own death opening the
// death menu by the special item.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game_mode_messages.h"
#include "game/packet_handler_fixture.h"
#include "login/login_mode.h"
#include "session/tables/msg_string_table.h"
#include "support/packet_builder.h"
#include "support/request_recorder.h"
#include "ui/controls/ui_button.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_dungeon_wnd.h"
#include "windows/misc/ui_escape_wnd.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_shortcut_wnd.h"

namespace qftest {
namespace {

// Feeds hand-built server packets to a recording game mode and checks what they leave behind:
// session values, open windows, chat lines, mode messages and request bytes. HudPackets::SetUp
// saves the session fields the packets write and sets the dungeon values to a known start. Feed
// then puts bytes on the connection and polls, so the handlers have run when it returns.
// HudRecordingMode keeps chat lines and message ids, and ends a modal box from OnUpdate, without
// which a handler waiting on a box would not come back. Within one test the state carries over
// from packet to packet.
struct SeenLine {
  std::string text;
  uint32_t colour;
};

// Records chat lines and mode messages; a modal box is answered at its first frame.
class HudRecordingMode : public RecordingGameMode {
 public:
  void SendChatMsg(int message, const std::string& text, uint32_t colour, int, intptr_t) override {
    // Other chat-manager messages are dropped here and nothing goes to the base class, so lines
    // holds chat text alone.
    if (message == UIMGR_CHATLINE) lines.push_back({text, colour});
  }
  void OnUpdate() override {
    // The count tells whether a box waited at all: it stays 0 when no modal loop ran.
    ++boxFrames;
    windowMgr.m_modalResult = boxAnswer;
  }
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    // Recorded before the early return, so a test can see that the return to login was asked for
    // although it is not carried out.
    sent.push_back(message);
    if (message == MM_RETURN_TO_LOGIN) return 0;  // the mode switch is not part of these tests
    return RecordingGameMode::SendMsg(message, a, b, c);
  }
  std::vector<SeenLine> lines;
  std::vector<int32_t> sent;
  int boxFrames = 0;
  // The result handed to a waiting box; a test changes it to take another branch after the box.
  int boxAnswer = ID_OK;
};

class HudPackets : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    RegisterHudWindows();
    // hud_ borrows the base fixture's world and connection. TearDown clears the world pointer
    // before the base class tears its own things down.
    hud_.m_world = &world_;
    hud_.SetConnection(&connection_);
    g_modeMgr.m_curMode = &hud_;
    savedText_ = g_session.m_memorialText;
    savedA_ = g_session.m_memorialValueA, savedB_ = g_session.m_memorialValueB;
    savedValues_ = g_session.m_memorialValues;
    savedLeader_ = g_session.m_isPartyLeader;
    savedSlots_ = g_session.m_shortcutSlots;
    savedInventory_ = g_session.m_inventory;
    savedPos_ = {g_session.m_memorialWndX, g_session.m_memorialWndY};
    g_session.m_memorialText.clear();
    g_session.m_memorialValueA = g_session.m_memorialValueB = 0;
    g_session.m_memorialValues.fill(0);
    g_session.m_memorialWndX = g_session.m_memorialWndY = -1;
  }
  void TearDown() override {
    // Removed before the session values are restored, so anything a window writes on closing is
    // overwritten by the saved values.
    GetWindowMgr().RemoveAllWindows();
    for (int id : {0, 14, 19, 21, 36, 37, 48, 49, 136, 144, 150}) SetWindowFactory(id, nullptr);
    g_session.m_memorialText = savedText_;
    g_session.m_memorialValueA = savedA_, g_session.m_memorialValueB = savedB_;
    g_session.m_memorialValues = savedValues_;
    g_session.m_isPartyLeader = savedLeader_;
    g_session.m_shortcutSlots = savedSlots_;
    g_session.m_inventory = savedInventory_;
    std::tie(g_session.m_memorialWndX, g_session.m_memorialWndY) = savedPos_;
    hud_.m_world = nullptr;
    PacketHandlerTest::TearDown();
  }
  void Feed(const std::vector<uint8_t>& b) {
    // Feeding only queues the bytes; the poll is what takes them through the packet handlers.
    connection_.Feed(b);
    hud_.PollPackets();
  }
  static std::vector<uint8_t> Reserved(const std::string& name, int16_t rank) {
    // The offsets follow from the field sizes: a 2-byte id, 61 bytes of name from 2 and a 16-bit
    // rank at 63 make 65 bytes.
    return PacketBuilder(0x02cb, 65).Text(2, name, 61).I16(63, rank).Build();
  }
  static std::vector<uint8_t> Info(const std::string& name, int32_t mission, int32_t enter) {
    // Two 32-bit times follow the name at 63 and 67, which gives 71 bytes. The second one, enter,
    // decides between state 1 and state 2 in the tests below.
    return PacketBuilder(0x02cd, 71).Text(2, name, 61).I32(63, mission).I32(67, enter).Build();
  }
  static std::vector<uint8_t> Notify(int32_t kind, int32_t enter) {
    return PacketBuilder(0x02ce, 10).I32(2, kind).I32(6, enter).Build();
  }
  static UIMemorialDunWnd* Dungeon() {
    // Gives null when the window is absent or is of another class. Tests call it again after a
    // packet that may delete the window, since an older pointer could then be stale.
    return dynamic_cast<UIMemorialDunWnd*>(GetWindowMgr().WindowOf(WID_STATUSLISTWND));
  }

  HudRecordingMode hud_;

 private:
  std::string savedText_;
  int32_t savedA_ = 0, savedB_ = 0, savedLeader_ = 0;
  std::array<int32_t, 3> savedValues_{};
  std::array<ShortcutSlot, Session::kShortcutSlotCount> savedSlots_{};
  std::list<ItemInfo> savedInventory_;
  std::pair<int32_t, int32_t> savedPos_;
};

TEST_F(HudPackets, ShortcutListReplacesTheSessionsSlots) {
  // 191 is the 2-byte id plus 27 entries of 7 bytes. Each entry has its kind at 2 + 7i, its id at
  // 3 + 7i and its count at 7 + 7i, so the last one starts at 184 and ends with the packet.
  PacketBuilder b(0x02b9, 191);
  for (int i = 0; i < 27; ++i)
    b.U8(2 + 7 * i, uint8_t(i % 2)).U32(3 + 7 * i, 100 + i).U16(7 + 7 * i, uint16_t(i));
  // An old entry that the list must replace: slot 5 should end as kind 1, id 105, count 5, so the
  // id and the count show the overwrite.
  g_session.m_shortcutSlots[5] = ShortcutSlot{1, 9, 9};
  GetWindowMgr().ShowWindow(WID_SHORTCUTWND, 1);
  Feed(b.Build());
  for (int i = 0; i < 27; ++i) {
    const ShortcutSlot& s = g_session.m_shortcutSlots[size_t(i)];
    EXPECT_EQ(s.kind, i % 2) << i;
    EXPECT_EQ(s.id, uint32_t(100 + i)) << i;
    EXPECT_EQ(s.count, i) << i;
  }
}

TEST_F(HudPackets, DungeonNoticesKeepTheStateAndTheWindow) {
  // With all 61 bytes used, the reader has to stop at the field's end; running on would pull the
  // rank bytes into the name.
  const std::string longName(61, 'D');  // fills its field, no terminator
  struct Step {
    const char* label;
    std::vector<uint8_t> packet;
    bool leader;
    int32_t state, rank;
    std::string name;
    bool window;
    std::vector<uint32_t> newLines;  // message ids of the chat lines this step adds
  };
  // The steps form one sequence and cannot be reordered, because each starts from what the
  // previous one left. Reservation and cancel packets give state 0 and set the rank; info and
  // notify packets leave the rank alone and give state 1 for a nonzero entry time, 2 for zero. The
  // clock plays no part: entry time 5 still gives 1. A cancel with rank 3 keeps the window, one
  // with rank -1 removes it.
  const Step steps[] = {
      {"reserved, rank -1", Reserved(longName, -1), false, 0, -1, longName, true, {}},
      {"cancel, rank 3",
       PacketBuilder(0x02cc, 4).I16(2, 3).Build(),
       true,
       0,
       3,
       longName,
       true,
       {}},
      {"info, entry open", Info("Tower", 0x7FFFFFFF, 0x7FFFFFFF), true, 1, 3, "Tower", true, {}},
      {"notify kind 0, entry 0", Notify(0, 0), true, 2, 3, "Tower", true, {}},
      {"notify kind 2", Notify(2, 5), false, 1, 3, "", false, {1347}},
      // The window was deleted (and its name forgotten); a new notice names the dungeon again.
      {"info after the deletion", Info("Tower", 0, 0), false, 2, 3, "Tower", true, {}},
      {"reserved again", Reserved("Cave", 2), false, 0, 2, "Cave", true, {}},
      {"cancel, rank -1",
       PacketBuilder(0x02cc, 4).I16(2, -1).Build(),
       false,
       0,
       -1,
       "",
       false,
       {1345}},
      {"notify kind 7", Notify(7, 0), false, 2, -1, "", false, {}},
      // The times are unsigned: one past 2^31 still runs.
      {"info, a late entry time",
       Info("Keep", 0, int32_t(0x80000000u)),
       false,
       1,
       -1,
       "Keep",
       true,
       {}},
      {"notify, a late entry time",
       Notify(0, int32_t(0x90000000u)),
       false,
       1,
       -1,
       "Keep",
       true,
       {}},
      {"notify kind past 2^31", Notify(int32_t(0x80000002u), 0), false, 2, -1, "", false, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    g_session.m_isPartyLeader = s.leader;
    // The recorder is not cleared between steps, so the lines of this step are those from this
    // index on.
    const size_t before = hud_.lines.size();
    Feed(s.packet);
    EXPECT_EQ(memorial::State(), s.state);
    EXPECT_EQ(memorial::Rank(), s.rank);
    EXPECT_EQ(memorial::Name(), s.name);
    EXPECT_EQ(Dungeon() != nullptr, s.window);
    // Must be an ASSERT: the loop below indexes the recorded lines by the expected count.
    ASSERT_EQ(hud_.lines.size() - before, s.newLines.size());
    for (size_t i = 0; i < s.newLines.size(); ++i) {
      EXPECT_EQ(hud_.lines[before + i].text, GetMsgStr(int32_t(s.newLines[i])));
      EXPECT_EQ(hud_.lines[before + i].colour, 0x64FFFFu);
    }
  }
}

TEST_F(HudPackets, OnlyTheLeaderCancelsAndEnterSendsTheCommand) {
  RequestRecorder requests;
  // A member sees no Cancel and Enter does nothing.
  Feed(Reserved("Tower", 4));
  ASSERT_NE(Dungeon(), nullptr);
  // A hidden button still exists but sits at a negative x, so its position is what tells whether
  // the player sees it.
  EXPECT_LT(Dungeon()->m_cancelButton->m_x, 0);
  Dungeon()->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  ExpectOneRequest(requests, "", "a member's Enter");
  g_session.m_isPartyLeader = 1;
  // The same packet again, now with the leader flag set, makes the window lay out its buttons for
  // the leader.
  Feed(Reserved("Tower", 4));
  UIMemorialDunWnd* w = Dungeon();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_defPushId, ID_CANCEL);
  EXPECT_GE(w->m_cancelButton->m_x, 0);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  // The command is the 2-byte id followed by a 32-bit value: 0 while queued (state 0) and, further
  // down, 1 once admitted (state 1).
  ExpectOneRequest(requests, "CF 02 00 00 00 00", "the leader's Enter in the queue");
  Feed(Info("Tower", 100, 200));  // admitted
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  ExpectOneRequest(requests, "CF 02 01 00 00 00", "the leader's Enter when admitted");
  // The lead passes on: a refresh leaves the button and the Enter default as they were.
  g_session.m_isPartyLeader = 0;
  Feed(PacketBuilder(0x02cc, 4).I16(2, 1).Build());
  EXPECT_EQ(w->m_defPushId, ID_CANCEL);
  EXPECT_GE(w->m_cancelButton->m_x, 0);
  // In progress both buttons go and Enter does nothing.
  Feed(Notify(0, 0));
  EXPECT_EQ(w->m_defPushId, ID_DEFAULT);
  EXPECT_LT(w->m_cancelButton->m_x, 0);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  ExpectOneRequest(requests, "", "Enter during the mission");
}

TEST_F(HudPackets, DungeonErrorEndsTheSessionOnlyWithTheWindowOpen) {
  // Without a dungeon window the notice has no effect: no box waits and no message reaches the
  // mode.
  Feed(PacketBuilder(0x02d5, 2).Build());
  EXPECT_EQ(hud_.boxFrames, 0);
  EXPECT_TRUE(hud_.sent.empty());
  Feed(Reserved("Tower", 1));
  ASSERT_NE(Dungeon(), nullptr);
  Feed(PacketBuilder(0x02d5, 2).Build());
  EXPECT_EQ(Dungeon(), nullptr);
  // At least one, because the number of frames a box runs before it sees its result is not fixed
  // here.
  EXPECT_GE(hud_.boxFrames, 1);
  EXPECT_EQ(hud_.sent, std::vector<int32_t>{MM_RETURN_TO_LOGIN});
  // A box that answers "keep the state" (203) keeps the player where it is.
  hud_.sent.clear();
  hud_.boxAnswer = kMsgBoxKeepState;
  Feed(Reserved("Tower", 1));
  Feed(PacketBuilder(0x02d5, 2).Build());
  EXPECT_EQ(Dungeon(), nullptr);
  EXPECT_TRUE(hud_.sent.empty());
}

TEST_F(HudPackets, ClosingDuringTheMissionKeepsTheWindowAwayOverMapChanges) {
  // The entry time 0 gives state 2, the one in which closing also drops the wanted flag.
  Feed(Info("Tower", 100, 0));  // in progress
  UIMemorialDunWnd* w = Dungeon();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(memorial::Wanted(), 1);
  w->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  // Closing hides the window and does not delete it, so w can still be read here.
  EXPECT_EQ(w->m_show, 0);
  EXPECT_EQ(memorial::Wanted(), 0);
  // Admitted (state 1): closing hides it but it stays wanted.
  Feed(Info("Tower", 100, 50));
  ASSERT_NE(Dungeon(), nullptr);
  Dungeon()->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  EXPECT_EQ(memorial::Wanted(), 1);
}

// Formatting just the year keeps the expected text short. INT64_MAX seconds is about 292 billion
// years, too many for the int that holds the year in struct tm, so the conversion fails and the
// result is empty; a null format is also accepted and gives an empty string.
TEST(DungeonDeadline, UnconvertibleTimesShowNothing) {
  EXPECT_EQ(memorial::FormatDeadline(0, "%Y"), "1970");
  EXPECT_EQ(memorial::FormatDeadline(0x7FFFFFFF, "%Y"), "2038");
  EXPECT_EQ(memorial::FormatDeadline(INT64_MAX, "%Y"), "");
  EXPECT_EQ(memorial::FormatDeadline(0, nullptr), "");
}

TEST_F(HudPackets, OwnDeathOpensTheDeathMenuByTheSpecialItem) {
  for (bool special : {false, true}) {
    SCOPED_TRACE(special);
    // Each pass starts without items, so the one pushed below is the sole difference between the
    // two runs.
    g_session.m_inventory.clear();
    if (special) {
      ItemInfo token;
      token.m_itemIndex = 2;
      // The item number is what the death menu depends on: with 7621 in the inventory
      // WID_ESCAPEWND opens, without it WID_ESCAPEMENU4WND.
      token.SetItemName(7621);
      token.m_num = 1;
      g_session.m_inventory.push_back(token);
    }
    // The ordinary menu is opened beforehand to show that the player's own death closes it.
    GetWindowMgr().MakeWindow(WID_ESCAPEMENUWND);
    Feed(PacketBuilder(0x0080, 7).U32(2, kOwnId).U8(6, 1).Build());
    EXPECT_EQ(GetWindowMgr().WindowOf(WID_ESCAPEMENUWND), nullptr);
    EXPECT_NE(GetWindowMgr().WindowOf(special ? WID_ESCAPEWND : WID_ESCAPEMENU4WND), nullptr);
    EXPECT_EQ(GetWindowMgr().WindowOf(special ? WID_ESCAPEMENU4WND : WID_ESCAPEWND), nullptr);
    // Clears the menu of this pass, or the second pass would find it open and fail its check for
    // null.
    GetWindowMgr().RemoveAllWindows();
  }
}

}  // namespace
}  // namespace qftest
