// The character select and make windows: slot navigation, the button set per slot, the
// remembered slot, the headgear frame and the layer order, the play and delete flows, the
// statistic arrows, hair cycles, hexagon and the new name's rules.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "datakit/login_packets.h"
#include "datakit/login_ui_writer.h"
#include "login/character_info.h"
#include "login/login_mode.h"
#include "login/login_window_fixture.h"
#include "login/login_window_util.h"
#include "login/ui_change_name_wnd.h"
#include "login/ui_login_edit.h"
#include "login/ui_make_char_wnd.h"
#include "login/ui_select_char_for_integration_wnd.h"
#include "login/ui_select_char_wnd.h"
#include "net/server_connection.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_message_box.h"

namespace {

// Answers MM_GET_CHARINFO from its list, records the rest, and answers boxes from a queue.
class CharWindowMode : public Mode {
 public:
  // The two queries return before the final push_back, so `sent` holds everything but them. The
  // two set messages update the stored values and are recorded as well, which is why a test clears
  // `sent` before it looks for a later request.
  int SendMsg(int32_t message, intptr_t a1, intptr_t a2, intptr_t a3) override {
    (void)a3;
    if (message == MM_GET_CHARINFO) {
      CharacterInfo* found = nullptr;
      // The loop takes references because the caller gets a pointer into `chars`: a change the
      // window makes through it lands in the list, where a test can read it back. The pointer
      // lasts only until `chars` is reassigned or grows.
      for (CharacterInfo& c : chars)
        if (c.m_charNum == a1) {
          found = &c;
          break;
        }
      // An empty slot writes null to the caller's pointer and returns 0, so a stale pointer from
      // an earlier query cannot pass for a character.
      if (a2) *reinterpret_cast<CharacterInfo**>(a2) = found;
      return found ? 1 : 0;
    }
    if (message == MM_GET_NEWCHAR_PARAMS) {
      // Hands out the array itself, not a copy.
      if (a1) *reinterpret_cast<int32_t**>(a1) = params;
      return 0;
    }
    if (message == MM_SET_NEWCHAR_PARAMS && a1)
      std::memcpy(params, reinterpret_cast<const int32_t*>(a1), sizeof params);
    if (message == MM_SET_NEWCHAR_NAME && a1) newName = reinterpret_cast<const char*>(a1);
    sent.push_back({message, a1});
    return 0;
  }
  // Each call uses up one queued answer while a modal window is open, and an empty queue answers
  // ID_OK. Only UIOkCancelBox windows leave their text in `boxes`, with their lines joined without
  // a separator.
  void OnUpdate() override {
    if (windowMgr.GetModalWindow()) {
      if (auto* box = dynamic_cast<UIOkCancelBox*>(windowMgr.GetModalWindow())) {
        std::string text;
        for (const std::string& line : box->Lines()) text += line;
        boxes.push_back(text);
      }
      windowMgr.m_modalResult = answers.empty() ? ID_OK : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
    }
  }
  std::vector<CharacterInfo> chars;
  std::vector<std::pair<int32_t, intptr_t>> sent;
  std::vector<std::string> boxes;
  std::vector<int> answers;
  // The first six values are the statistics in the order of the make window's m_stats, and index 7
  // is the hair style.
  int32_t params[8] = {5, 5, 5, 5, 5, 5, 0, 1};
  std::string newName;
};

CharacterInfo Char(int slot, uint32_t id, const char* name) {
  CharacterInfo c;
  c.m_charNum = static_cast<uint8_t>(slot);
  c.m_charId = id;
  c.SetName(name);
  c.m_level = 10;
  return c;
}

class CharWindows : public logintest::LoginWindowFixture<CharWindowMode> {
 protected:
  void SetUp() override {
    LoginWindowFixture::SetUp();
    // The blocked list is global and matched by character id. Several tests use id 100, so an
    // entry left behind by one would block the character of another.
    for (BlockedCharEntry& e : g_blockedChars) e = BlockedCharEntry{};
    saved_ = GetSelectCharBoxes();
  }
  void TearDown() override {
    // The delete test swaps in its own box functions; putting the saved ones back keeps them out
    // of later tests.
    GetSelectCharBoxes() = saved_;
    LoginWindowFixture::TearDown();
  }
  UISelectCharWnd* Open() {
    return dynamic_cast<UISelectCharWnd*>(windowMgr.MakeWindow(WID_SELECTCHARWND));
  }
  // Flattens the record for comparison: an MM_COMMAND is shown by its argument, any other message
  // by its own number. Playing a character therefore reads as LC_SELECT_CHAR, MM_APPLY_CHAR,
  // although only the first is a command.
  std::vector<int32_t> Commands() const {
    std::vector<int32_t> out;
    for (const auto& s : mode.sent)
      out.push_back(s.first == MM_COMMAND ? int32_t(s.second) : s.first);
    return out;
  }
  SelectCharBoxes saved_;
};

TEST(SelectCharRules, PagesAndSteps) {
  EXPECT_EQ(SelectCharPageCount(false, SERVICE_BRAZIL), 1);
  EXPECT_EQ(SelectCharPageCount(true, SERVICE_AMERICA), 3);
  EXPECT_EQ(SelectCharPageCount(true, SERVICE_BRAZIL), 4);
  EXPECT_EQ(SelectCharPageCount(true, SERVICE_FRANCE), 2);
  // A slot number is page * 3 + position, with positions 0 to 2. The rows step across a page edge
  // in both directions, except the last one, which moves from position 1 to 2 within page 0.
  struct Row {
    int direction, pages, service, page, position, page2, position2;
  } rows[] = {
      {+1, 3, SERVICE_AMERICA, 2, 2, 0, 0},  // right on the last slot wraps to the first
      {-1, 3, SERVICE_AMERICA, 0, 0, 2, 2},  // left on the first goes to the last
      {+1, 1, SERVICE_AMERICA, 0, 2, 0, 0},
      {-1, 4, SERVICE_BRAZIL, 0, 0, 3, 2},
      {+1, 4, SERVICE_AMERICA, 2, 2, 2, 0},  // page 3 is kept at 2 outside service 12
      {+1, 3, SERVICE_AMERICA, 0, 1, 0, 2},
  };
  for (const Row& r : rows) {
    // Page and position are changed in place, so the row's start values are copied first.
    int page = r.page, position = r.position;
    StepSelectCharSlot(r.direction, r.pages, r.service, page, position);
    EXPECT_EQ(page, r.page2);
    EXPECT_EQ(position, r.position2);
  }
}

TEST(SelectCharRules, HeadgearFramesPalettesAndLayerOrder) {
  EXPECT_EQ(HeadgearFrame(4, 8, 4.0f, 0, 0), 0);
  EXPECT_EQ(HeadgearFrame(4, 8, 4.0f, 96, 0), 1);   // 96 / 24 / 4 = 1
  EXPECT_EQ(HeadgearFrame(4, 8, 4.0f, 192, 0), 0);  // two frames in turn
  EXPECT_EQ(HeadgearFrame(4, 8, 0.5f, 24, 0), 0);   // a delay cut to 0 counts as 4
  EXPECT_EQ(HeadgearFrame(4, 8, 4.0f, 96, 1), 3);
  EXPECT_EQ(HeadgearFrame(4, 6, 4.0f, 96, 0), 0) << "6 over 4 stands still";
  EXPECT_EQ(HeadgearFrame(4, 4, 4.0f, 96, 2), 2);
  // The first argument divides the frame count, so 0 needs an answer of its own, which is frame 0.
  EXPECT_EQ(HeadgearFrame(0, 8, 4.0f, 96, 0), 0);
  // Style 25 passes through, while 40 and -1, both outside the accepted styles, fall back to 13.
  EXPECT_EQ(CorrectedSlotHairStyle(40), 13);
  EXPECT_EQ(CorrectedSlotHairStyle(25), 25);
  EXPECT_EQ(CorrectedSlotHairStyle(-1), 13);
  EXPECT_EQ(SlotBodyPalette(4003, 0), 1);
  EXPECT_EQ(SlotBodyPalette(4008, 2), 2);
  using D = SlotLayerDraw;
  EXPECT_EQ(SlotLayerOrder(0, 0), (std::vector<D>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  // In these rows a nonzero second argument adds one draw behind layer 4 and a nonzero first
  // argument adds one behind layer 3. The second member of that extra draw depends on the number
  // passed, and 0 adds nothing.
  EXPECT_EQ(SlotLayerOrder(0, 288),
            (std::vector<D>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}}));
  EXPECT_EQ(SlotLayerOrder(290, 293),
            (std::vector<D>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {4, 0}, {4, 2}}));
}

TEST_F(CharWindows, CurSlotButtonsAndNavigation) {
  auto key = plat::SettingsKey::Create(kRegistryBaseKey);
  // The value has to be stored before Open, since the window picks its starting slot from it. 5 is
  // page 1, position 2; with a single page the page drops to 0 and the position stays 2.
  key->SetDword("CURSLOT", 5);
  key->Close();
  mode.chars = {Char(0, 100, "Alpha"), Char(2, 102, "Gamma")};
  UISelectCharWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_page, 0) << "one page: CURSLOT 5 opens on page 0";
  EXPECT_EQ(w->m_position, 2);
  EXPECT_EQ(g_charInfo.m_charNum, 2);
  // Buttons 118 and 145 belong to a slot with a character and 137 to an empty one, so exactly one
  // of these two sets is expected after every move.
  EXPECT_TRUE(w->HasButton(118));
  EXPECT_TRUE(w->HasButton(145));
  EXPECT_FALSE(w->HasButton(137));
  EXPECT_TRUE(w->HasButton(119));
  EXPECT_TRUE(w->HasButton(218));
  // Message 20 steps left and 21 steps right. The walk is 2, 1, 0 and back to 1, which passes an
  // empty slot between two filled ones and so changes the button set each time.
  w->SendMsg(nullptr, 20, 0, 0, 0, 0);  // to slot 1: empty
  EXPECT_EQ(w->CurrentSlot(), 1);
  EXPECT_TRUE(w->HasButton(137));
  EXPECT_FALSE(w->HasButton(118));
  EXPECT_FALSE(w->HasButton(145));
  uint32_t stored = 0;
  // The slot is stored at the step itself, not when the window closes.
  EXPECT_TRUE(loginui::ReadDword("CURSLOT", stored));
  EXPECT_EQ(stored, 1u);
  w->SendMsg(nullptr, 20, 0, 0, 0, 0);  // slot 0: a character again
  EXPECT_TRUE(w->HasButton(118) && w->HasButton(145) && !w->HasButton(137));
  // Enter on an empty slot makes a character.
  w->SendMsg(nullptr, 21, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  // Comparing the whole list also shows that the three moves before it sent the mode nothing
  // besides queries.
  EXPECT_EQ(Commands(), std::vector<int32_t>{LC_MAKE_CHAR});
}

TEST_F(CharWindows, SlotNamesAndTheCorrectedHairStyle) {
  CharacterInfo c = Char(1, 101, "Beta");
  c.m_head = 40;
  c.m_job = 4003;
  c.m_bodyPalette = 0;
  c.m_headPalette = 2;
  mode.chars = {c};
  // The slot's file names are checked straight after Open, so the job names have to be in the
  // session by then.
  g_session.FillJobResourceNames();
  UISelectCharWnd* w = Open();
  ASSERT_NE(w, nullptr);
  // The correction is visible here because the mode gives the window a pointer into `chars`.
  EXPECT_EQ(mode.chars[0].m_head, 13) << "hair style 40 draws as 13 and is written back";
  const SelectCharSlot& v = w->m_slots[1];
  EXPECT_EQ(v.x, 163 + 124);
  EXPECT_EQ(v.y, 157);
  EXPECT_FALSE(v.actNames[0].empty());
  EXPECT_FALSE(v.sprNames[1].empty());
  EXPECT_EQ(v.bodyPalette, 1) << "job 4003 always uses body palette 1";
  EXPECT_FALSE(v.bodyPaletteName.empty());
  EXPECT_EQ(v.hairPalette, 2);
  EXPECT_FALSE(v.hairPaletteName.empty());
  EXPECT_TRUE(w->m_slots[0].actNames[0].empty()) << "an empty slot has no layers";
}

TEST_F(CharWindows, FourPagesHaveUnavailableSlots) {
  g_clientInfo.m_serviceType = SERVICE_BRAZIL;
  g_clientInfo.m_extendedSlot = 1;
  auto key = plat::SettingsKey::Create(kRegistryBaseKey);
  // Slot 10 is page 3, position 1 (3 * 3 + 1), on the fourth page, where the slots offer neither
  // play, make nor delete.
  key->SetDword("CURSLOT", 10);
  key->Close();
  UISelectCharWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_pageCount, 4);
  EXPECT_EQ(w->CurrentSlot(), 10);
  EXPECT_FALSE(w->HasButton(118) || w->HasButton(137) || w->HasButton(145));
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  // The command is sent directly although its button is missing, so the refusal must sit in the
  // command's handling and not just in the button set.
  w->SendMsg(nullptr, UM_COMMAND, 137, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty());
}

TEST_F(CharWindows, PlayAndBlockedCharacters) {
  mode.chars = {Char(0, 100, "Alpha")};
  // The match is by character id, not by slot: the entry has index 6 while the character sits in
  // slot 0.
  g_blockedChars[6].m_charId = 100;  // beyond the first page's three entries
  std::strcpy(g_blockedChars[6].m_text, "2027-01-01");
  UISelectCharWnd* w = Open();
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty()) << "a blocked character cannot be played";
  ASSERT_EQ(mode.boxes.size(), 1u);
  w->SendMsg(nullptr, UM_COMMAND, 145, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty()) << "nor deleted";
  // The same window stays open, so this also shows that the blocked list is looked up again at
  // each Enter and not kept from the opening.
  g_blockedChars[6] = BlockedCharEntry{};
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{LC_SELECT_CHAR, MM_APPLY_CHAR}));
  EXPECT_STREQ(g_session.GetCharName(), "Alpha");
}

// Three answers are asked in turn: the confirm box through the mode's queue, the text box and the
// countdown through the replaced functions. Each failing row has one answer that stops the flow
// while the other two would agree, so a skipped question would show up as a sent command.
TEST_F(CharWindows, DeleteFlowSendsOnlyWhenEveryBoxAgrees) {
  struct Row {
    const char* name;
    int confirm;   // answer of message 19
    int text;      // answer of the text box
    int countdown;
    bool sent;
  } rows[] = {{"declined", ID_NO, ID_OK, ID_YES, false},
              {"text cancelled", ID_YES, ID_CANCEL, ID_YES, false},
              {"countdown cancelled", ID_YES, ID_OK, ID_CANCEL, false},
              {"time ran out", ID_YES, ID_OK, ID_YES, true}};
  // Static, because the lambdas capture nothing and can still read static variables; the loop
  // changes the answers between rows.
  static int textAnswer, countdownAnswer;
  GetSelectCharBoxes().askDeleteText = [](int32_t) { return textAnswer; };
  GetSelectCharBoxes().countdown = [](int32_t, uint32_t) { return countdownAnswer; };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    mode.sent.clear();
    mode.chars = {Char(0, 100, "Alpha")};
    mode.answers = {row.confirm};
    textAnswer = row.text;
    countdownAnswer = row.countdown;
    UISelectCharWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 33, 0, 0, 0, 0);
    EXPECT_EQ(Commands(), row.sent ? std::vector<int32_t>{LC_DELETE_CHAR} : std::vector<int32_t>{});
    // The flag has to be back at 0 on the early exits as well as after a delete.
    EXPECT_EQ(w->m_busy, 0);
    // Closes the window so that the next row opens one with the new character list and nothing
    // carried over.
    windowMgr.RemoveAllWindows();
  }
}

// The statistics are ordered str, agi, vit, int, dex, luk, and the pairs are 0 with 3, 1 with 5
// and 2 with 4. An arrow moves one point from the partner to its own statistic, so a pair keeps
// its sum of 10: the int arrow turns 9 and 1 into 8 and 2.
TEST(MakeCharRules, StatArrowsHairAndHexagon) {
  struct Row {
    int command;
    uint8_t before[6], after[6];
  } rows[] = {
      {139, {9, 5, 5, 1, 5, 5}, {9, 5, 5, 1, 5, 5}},  // str arrow with int 1: nothing
      {142, {9, 5, 5, 1, 5, 5}, {8, 5, 5, 2, 5, 5}},  // int arrow
      {139, {7, 5, 5, 7, 5, 5}, {5, 5, 5, 5, 5, 5}},  // a pair of 14 becomes 5 and 5
      {140, {5, 5, 5, 5, 5, 5}, {5, 6, 5, 5, 5, 4}},  // agi against luk
      {143, {5, 5, 5, 5, 5, 5}, {5, 5, 4, 5, 6, 5}},  // dex against vit
  };
  for (const Row& r : rows) {
    uint8_t stats[6];
    std::memcpy(stats, r.before, 6);
    ApplyStatArrow(r.command, stats);
    EXPECT_EQ(std::vector<uint8_t>(stats, stats + 6), std::vector<uint8_t>(r.after, r.after + 6));
  }
  // Styles run from 1 to 23 and colours from 0 to 8, and both wrap around at their ends.
  EXPECT_EQ(NextHairStyle(23, true), 1);
  EXPECT_EQ(NextHairStyle(1, false), 23);
  EXPECT_EQ(NextHairStyle(5, true), 6);
  EXPECT_EQ(NextHairColor(8), 0);
  EXPECT_EQ(NextHairColor(0), 1);
  const uint8_t fives[6] = {5, 5, 5, 5, 5, 5};
  using V = std::array<std::array<int, 2>, 6>;
  EXPECT_EQ(StatHexagonVertices(fives),
            (V{{{288, 122}, {325, 144}, {325, 188}, {288, 209}, {251, 188}, {251, 144}}}));
  const uint8_t strOne[6] = {1, 5, 5, 9, 5, 5};
  // Vertex 0 belongs to str and vertex 3 to int. Lowering str from 5 to 1 pulls the top point down
  // from 122 to 158, and raising int from 5 to 9 pushes the bottom point from 209 to 244; x stays
  // 288.
  EXPECT_EQ(StatHexagonVertices(strOne)[0], (std::array<int, 2>{288, 158}));
  EXPECT_EQ(StatHexagonVertices(strOne)[3], (std::array<int, 2>{288, 244}));
}

// Every hair style the make window steps to, either way, has the data kit's head sprite for both
// sexes: none leaves the preview without a head.
TEST(MakeCharRules, EveryHairStyleHasTheKitsHead) {
  std::set<std::string> names;
  for (const datakit::SampleFile& f : datakit::LoginUiWriter::PreviewSprites()) names.insert(f.name);
  std::set<int32_t> styles;
  for (bool next : {true, false}) {
    // The walk starts at 1 and ends on its return to 1, once for each direction. The limit on the
    // set ends a walk that keeps finding new styles without coming back.
    int32_t style = 1;
    do {
      styles.insert(style);
      style = NextHairStyle(style, next);
    } while (style != 1 && styles.size() < 1000);
  }
  // The set is sorted, so its last element is the highest style reached.
  EXPECT_EQ(*styles.rbegin(), datakit::kHairStyles);
  for (int32_t style : styles)
    for (const char* sex : {"남", "여"})
      for (const char* ext : {".spr", ".act"}) {
        // Each style needs four files, a .spr and an .act for both sexes, so 23 styles make 92
        // lookups.
        const std::string name = std::string("sprite/인간족/머리통/") + sex + "/" +
                                 std::to_string(style) + "_" + sex + ext;
        EXPECT_TRUE(names.count(name)) << name;
      }
}

TEST(MakeCharRules, NewNameChecks) {
  // In the rows with \xb0\xa1 the literal is split before "cd", because c and d are hex digits and
  // would otherwise be read as part of the escape.
  struct Row {
    const char* name;
    int32_t service;
    NewNameVerdict verdict;
    std::vector<int32_t> messages;
  } rows[] = {
      {"abc", SERVICE_AMERICA, NewNameVerdict::kTooShort, {21}},
      {"Abcd", SERVICE_AMERICA, NewNameVerdict::kAccepted, {}},
      {" abcd", SERVICE_AMERICA, NewNameVerdict::kRefused, {199}},
      {"ab\xb0\xa1" "cd", SERVICE_AMERICA, NewNameVerdict::kRefused, {190}},
      {"ab\xb0\xa1" "cd", SERVICE_KOREA, NewNameVerdict::kAccepted, {}},
      {"abcdefghijklmnopqrstuvwx", SERVICE_AMERICA, NewNameVerdict::kTooLong, {531}},
      {"Brannox1", SERVICE_AMERICA, NewNameVerdict::kReserved, {}},
      {"[GM]Bob", SERVICE_AMERICA, NewNameVerdict::kReserved, {}},
      {"x[gmy", SERVICE_AMERICA, NewNameVerdict::kReserved, {}},
      {"ab[gm", SERVICE_AMERICA, NewNameVerdict::kReserved, {}},
      {"abc[gm", SERVICE_AMERICA, NewNameVerdict::kAccepted, {}},
  };
  // The rows mark the edges: 3 letters are too few and 4 enough, while 24 are too many. "[gm" in
  // any case is reserved at index 0, 1 or 2 but accepted at 3. A reserved name gives no message,
  // so only the verdict tells it from an accepted one.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int32_t> messages;
    EXPECT_EQ(CheckNewCharName(r.name, r.service, &messages), r.verdict);
    EXPECT_EQ(messages, r.messages);
  }
}

TEST_F(CharWindows, MakeWindowRemembersAndRequests) {
  // The values must be in place before the window is made, because it starts from them. Str 7 and
  // int 7 add up to 14, so the first arrow resets both to 5 instead of moving a point.
  mode.params[0] = 7, mode.params[3] = 7, mode.params[7] = 13;
  g_session.SetSex(1);
  g_charInfo.m_charNum = 4;
  auto* w = dynamic_cast<UIMakeCharWnd*>(windowMgr.MakeWindow(WID_MAKECHARWND));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_newChar.m_head, 14) << "style 13 shows as 14 for sex 1";
  EXPECT_EQ(w->m_newChar.m_charNum, 4);
  w->SendMsg(nullptr, UM_COMMAND, 139, 0, 0, 0);
  EXPECT_EQ(w->m_stats[0], 5);
  EXPECT_EQ(w->m_stats[3], 5);
  w->m_nameEdit->SetText("abc");
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(mode.boxes.size(), 1u);
  EXPECT_EQ(mode.newName, "abc") << "a refused name still remembers the values";
  // The style as shown is remembered, 14, not the 13 the mode first supplied.
  EXPECT_EQ(mode.params[7], 14);
  // The refused attempt has already recorded messages, and the check below looks at the first
  // entry.
  mode.sent.clear();
  w->m_nameEdit->SetText("Newcomer");
  w->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
  ASSERT_FALSE(mode.sent.empty());
  EXPECT_EQ(mode.sent[0].first, MM_REQ_MAKE_CHAR);
  EXPECT_EQ(g_charInfo.Name(), "Newcomer");
  EXPECT_EQ(g_charInfo.m_charNum, 4);
  EXPECT_EQ(g_charInfo.m_head, 14);
}

TEST_F(CharWindows, NameFieldsAreDrawnOverTheirPicture) {
  const struct {
    int windowId, x, y;
  } rows[] = {{WID_MAKECHARWND, 62, 244}, {WID_CHANGENAMEWND, 60, 44}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.windowId);
    UIWindow* w = windowMgr.MakeWindow(row.windowId);
    ASSERT_NE(w, nullptr);
    UINameEditCtrl* edit = nullptr;
    // The two windows keep their name field in different classes, so it is found by type among the
    // children.
    for (UIWindow* child : w->m_children)
      if (auto* e = dynamic_cast<UINameEditCtrl*>(child)) edit = e;
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_bitmapName, uictl::UIName("login_interface\\name-edit.bmp"));
    EXPECT_EQ(edit->m_x, row.x);
    EXPECT_EQ(edit->m_y, row.y);
    EXPECT_EQ(edit->m_limit, 24);
    EXPECT_EQ(edit->m_id, 118);
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(CharWindows, AReservedNameFillsTheWorkingRecordButSendsAndRemembersNothing) {
  // Starts from a blank record, so the name can only come from the window, and slot 2 shows that
  // filling the record keeps the slot number.
  g_charInfo = CharacterInfo{};
  g_charInfo.m_charNum = 2;
  auto* w = dynamic_cast<UIMakeCharWnd*>(windowMgr.MakeWindow(WID_MAKECHARWND));
  ASSERT_NE(w, nullptr);
  w->m_nameEdit->SetText("Brannox1");
  w->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty());
  EXPECT_TRUE(mode.boxes.empty());
  EXPECT_EQ(g_charInfo.Name(), "Brannox1");
  EXPECT_EQ(g_charInfo.m_hp, 100);
  EXPECT_EQ(g_charInfo.m_charNum, 2);
}

// A slot is row * perRow + column: at 690, 260 with nine a row that is 9 + 8 = 17. Without a check
// on the column, column 6 in a row of six would give 6, the first slot of the next row.
TEST(MergeRules, SlotUnderTheMouse) {
  struct Row {
    int x, y, perRow, count, slot;
  } rows[] = {
      {30, 100, 6, 12, 0},   {110, 100, 6, 12, 1},  {30, 260, 6, 12, 6},
      {520, 100, 6, 12, -1},  // column 6 of a row of 6: another row's slot
      {520, 100, 9, 13, 6},   {30, 260, 9, 13, 9},
      {110, 260, 9, 10, -1},  // slot 10 past the count
      {30, 230, 6, 12, -1},   // between the rows
      {26, 100, 6, 12, -1},   // the left bound is strict
      {700, 300, 9, 18, -1},  // past the window's right bound
      {690, 260, 9, 18, 17},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
    EXPECT_EQ(MergeSlotAt(r.x, r.y, 720, r.perRow, r.count), r.slot);
  }
}

// Connects the global server connection to a scripted server for the object's lifetime, so a test
// can read back what a window really sent.
class SentRequests {
 public:
  SentRequests() {
    // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be used
    // in a constructor.
    EXPECT_TRUE(GetServerConnection()->Connect(server.Address()));
    EXPECT_TRUE(server.Accept());
  }
  ~SentRequests() {
    GetServerConnection()->Close();
    // The connection is global; emptying its buffers keeps leftover bytes out of the next test or
    // row.
    GetServerConnection()->ResetBuffers();
  }
  // The requests that arrived by now (waits for `bytes` in all).
  std::vector<datakit::LoginRequestFields> Take(size_t bytes) {
    server.WaitForBytes(bytes, 1000);
    std::vector<datakit::LoginRequestFields> out;
    for (const qftest::Bytes& p : server.ReceivedPackets()) {
      datakit::LoginRequestFields f;
      // Packets that do not parse as a login request are left out of the result.
      if (datakit::ParseLoginRequest(p.data(), p.size(), f)) out.push_back(f);
    }
    return out;
  }
  qftest::ScriptedServer server;
};

TEST_F(CharWindows, MergeTicksAndTheChoiceSent) {
  // The count is set before the window is made, since the layout depends on it; it is put back to
  // 0 at the end because it is global.
  g_mergeCharCount = 13;
  g_session.m_accountId = 2000001;
  for (int s = 0; s < 13; ++s) mode.chars.push_back(Char(s, 500 + s, "M"));
  auto* w = dynamic_cast<UISelectCharForIntegrationWnd*>(
      windowMgr.MakeWindow(WID_SELECTCHARFORINTEGRATIONWND));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ((std::pair{w->m_w, w->m_h}), (std::pair{783, 400})) << "wide for nine slots a row";
  EXPECT_EQ(w->m_perRow, 9);
  // Slot 10 is column 1 of row 1, which gives x = 81 + 63 = 144 and y = 149 + 77 = 226.
  EXPECT_EQ(w->m_checkBoxes[10]->m_x, (10 % 9) * 81 + 63);
  EXPECT_EQ(w->m_checkBoxes[10]->m_y, 149 + 77);
  // Opened before the first confirmation, so the single request expected at the end also shows
  // that the attempt without ticks sent nothing.
  SentRequests sent;
  mode.answers = {ID_YES, ID_OK};
  w->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
  EXPECT_EQ(mode.boxes.size(), 2u) << "the question, then 1217 with none ticked";
  for (int s = 0; s < 10; ++s) {
    w->m_checkBoxes[size_t(s)]->SetCheck(1);  // the box tells the window
  }
  EXPECT_EQ(w->m_tickCount, 9);
  EXPECT_EQ(mode.boxes.size(), 3u) << "the tenth tick gives 1212";
  EXPECT_EQ(w->m_checkBoxes[9]->GetCheck(), 0);
  // Leaves slots 0 to 2 and 4 to 8 ticked. Ids are 500 + slot, so 503 is the one missing from the
  // request.
  w->m_checkBoxes[3]->SetCheck(0);
  EXPECT_EQ(w->m_tickCount, 8);
  mode.answers = {ID_YES};
  w->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
  const auto requests = sent.Take(46);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].id, 0x028c);
  EXPECT_EQ(requests[0].accountId, 2000001u);
  EXPECT_EQ(requests[0].charIds, (std::vector<uint32_t>{500, 501, 502, 504, 505, 506, 507, 508}));
  g_mergeCharCount = 0;
}

TEST_F(CharWindows, RenameRulesAndTheRequestSent) {
  g_session.m_accountId = 2000001;
  // The window gets this record's address through message 34, so it lives outside the loop and
  // outlasts each window.
  CharacterInfo record = Char(1, 777, "OldName");
  struct Row {
    const char* name;
    size_t boxes;
    bool sent;
  } rows[] = {{"abc", 1, false},      {" abcd", 1, false},   {"[gMx", 0, false},
              {"abcdefghijklmnopqrstuvwxyz", 1, false},     {"Abcd", 0, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    mode.boxes.clear();
    auto* w = dynamic_cast<UIChangeNameWnd*>(windowMgr.MakeWindow(WID_CHANGENAMEWND));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
    EXPECT_STREQ(w->m_nameEdit->GetText(), "OldName");
    w->m_nameEdit->SetText(row.name);
    // Only the accepted row needs a connection; it is closed at the end of that pass, when the
    // pointer is destroyed.
    std::unique_ptr<SentRequests> sent;
    if (row.sent) sent = std::make_unique<SentRequests>();
    w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    // The reserved "[gMx" is refused without a box, unlike the names that are too short, too long
    // or start with a space.
    EXPECT_EQ(mode.boxes.size(), row.boxes);
    if (row.sent) {
      const auto requests = sent->Take(34);
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].id, 0x028d);
      EXPECT_EQ(requests[0].accountId, 2000001u);
      // The id comes from the record passed in, not from a slot number.
      EXPECT_EQ(requests[0].charId, 777u);
      EXPECT_EQ(requests[0].text, "Abcd");
    }
    windowMgr.RemoveAllWindows();
  }
}

}  // namespace
