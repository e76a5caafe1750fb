// The walk, act, skill, warp, stat, emotion, restart, quit and ranking requests as the game mode
// sends them: one table of messages with the bytes expected (filler masked) or "not sent" with
// the chat line told, each sent request checked against its length rule; then the skill-targeting
// state (arming, the wheel, the balloon over actors) and the timed and pending guards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "datakit/table_writer.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "session/tables/word_filter.h"
#include "support/actor_kit_folder.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_slot_machine_wnd.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

using qftest::ChatLineRecorder;
using qftest::CheckRequestLength;
using qftest::MatchBytes;
using qftest::RequestRecorder;

// The session and world around a row.
enum class Scene {
  kPlain,         // no skills, no world
  kSkills,        // skill 5 at 10, homunculus 8001 at 3, mercenary 8201 at 2, granted 2000 at 4
  kSp39Cart,      // 39 SP with a cart
  kSp40NoCart,    // 40 SP without a cart
  kSitting,       // the local player sits
  kOwnShopOpen,   // the own vending shop window is open
  kChatRoomOpen,  // the chat-room window is open
  kDead,          // requests blocked
  kChina,         // service type 3
  kMalaysia,      // service type 8
};

// Window ids given as numbers. The tests make window 45 themselves, while 91 and 95 are looked up
// to see whether a request opened them.
constexpr int32_t kShopWnd = 45;
constexpr int32_t kSlotMachineWnd = 91;
constexpr int32_t kCartChangeWnd = 95;

// Builds a valid skill entry. The type decides what happens when the skill is used from a list,
// and the range is what arming copies into m_skillUseAux.
SkillInfo Skill(int32_t id, int32_t level, int32_t type = 0, int32_t range = 0) {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = id;
  s.m_level = level;
  s.m_type = type;
  s.m_range = range;
  return s;
}

// Runs the requests through a real GameMode while requests_ records what is sent and chat_ what
// the player is told. The session, the window manager and the client info are global, so both
// SetUp and TearDown put back the values the tests change. The clock starts at 100000 ms, the
// moment the emotion steps count from.
class MovementRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qftest::LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA);
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    ClearSession();
  }
  void TearDown() override {
    qftest::DropNumberedMessages(kit_);
    ClearSession();
    windowMgr.RemoveAllWindows();
    world_.ClearObjects();
    mode_.m_world = nullptr;
    g_clientInfo.m_serviceType = SERVICE_KOREA;
  }
  // Empties the four skill lists and resets the fields that scenes and tests set. Levels are
  // looked up in these lists, so a skill left behind by one row would change the level that
  // another row sends.
  static void ClearSession() {
    g_session.m_skillList.clear();
    g_session.m_homunSkillList.clear();
    g_session.m_mercSkillList.clear();
    g_session.m_grantedSkillList.clear();
    g_session.m_sp = 0;
    g_session.m_optionBits = 0;
    g_session.m_petActorId = 0;
    g_session.m_accountId = 0;
    g_session.m_homun.actorId = g_session.m_merc.actorId = 0;
  }
  // Sets only what the scene needs and resets nothing, so the caller has to clear the session,
  // windows, world and mode first, as the table test does for each row.
  void Build(Scene scene) {
    switch (scene) {
      case Scene::kPlain:
        break;
      case Scene::kSkills:
        g_session.m_skillList.push_back(Skill(5, 10));
        g_session.m_homunSkillList.push_back(Skill(8001, 3));
        g_session.m_mercSkillList.push_back(Skill(8201, 2));
        g_session.AddGrantedSkill(Skill(2000, 4));
        break;
      case Scene::kSp39Cart:
        g_session.m_sp = 39;
        // With the cart present, the refusal can only be about SP, one short of 40. The next scene
        // has exactly 40 and no cart, so it gets past the SP check and fails on the cart.
        g_session.m_optionBits = 0x8;
        break;
      case Scene::kSp40NoCart:
        g_session.m_sp = 40;
        break;
      case Scene::kSitting: {
        // The skills are needed here too: skill 5 is refused because the player sits, while
        // homunculus skill 8001 still goes out at its level 3.
        Build(Scene::kSkills);
        auto* player = new LocalPlayer();
        player->m_state = AS_SIT;
        world_.m_player = player;
        world_.m_objectList.push_back(player);
        mode_.m_world = &world_;
        break;
      }
      case Scene::kOwnShopOpen:
        windowMgr.MakeWindow(kShopWnd);
        break;
      case Scene::kChatRoomOpen:
        windowMgr.MakeWindow(WID_CHATROOMWND);
        break;
      case Scene::kDead:
        mode_.m_blockRequests = 1;
        break;
      case Scene::kChina:
        g_clientInfo.m_serviceType = SERVICE_CHINA;
        break;
      case Scene::kMalaysia:
        g_clientInfo.m_serviceType = SERVICE_MALAYSIA;
        break;
    }
  }

  qftest::ActorKitFolder kit_;  // the sprites every actor starts with
  plat::testing::FakeClock clock_{100000};
  RequestRecorder requests_;
  ChatLineRecorder chat_;
  // Members are destroyed in reverse order, so the mode goes before the world it may point to, and
  // the sprite folder goes last.
  World world_;
  GameMode mode_;
};

// A skill-table entry for the length of a test: its display name and, when asked, a description
// line.
class TableEntry {
 public:
  // Indexing the map creates the entry when the id has none. A described skill also gets its SP
  // flag set to 1, and the old flag is saved for the destructor.
  TableEntry(int32_t id, const char* name, bool described) : id_(id) {
    SkillTableEntry& e = g_skillTables.m_entries[id];
    e.m_displayName = name;
    if (!described) return;
    e.m_description = {"a line"};
    std::vector<int32_t>& flags = g_skillTables.m_spFlags;
    // Without loaded skill tables the flag list can be too short, and writing past its end would
    // be undefined. The id itself must stay below kSpFlagCount.
    if (flags.size() < size_t(SkillTables::kSpFlagCount)) flags.resize(SkillTables::kSpFlagCount);
    saved_ = flags[size_t(id)];
    flags[size_t(id)] = 1;
    described_ = true;
  }
  // The entry is erased and not put back, so this helper suits only ids that have no entry of
  // their own. The flag is restored only if the constructor changed it, and a list that was made
  // longer keeps its new size.
  ~TableEntry() {
    g_skillTables.m_entries.erase(id_);
    if (described_) g_skillTables.m_spFlags[size_t(id_)] = saved_;
  }

 private:
  int32_t id_;
  int32_t saved_ = 0;
  bool described_ = false;
};

// Checks the one request a step sent (or that it sent none) and the chat line it added.
void ExpectSent(const RequestRecorder& requests, const char* bytes, const char* chatText,
                const std::string& label) {
  if (!bytes) {
    EXPECT_TRUE(requests.sent.empty())
        << label << ": sent " << (requests.sent.empty() ? 0 : requests.sent[0].size());
  } else {
    // This ASSERT returns before sent[0] would be read from an empty list. It leaves only this
    // helper, so the caller's loop goes on with its next case, but the chat check of this one is
    // skipped.
    ASSERT_EQ(requests.sent.size(), 1u) << label;
    EXPECT_EQ(MatchBytes(requests.sent[0], bytes), "") << label;
    EXPECT_EQ(CheckRequestLength(requests.sent[0]), "") << label;
  }
  const auto& lines = ChatLineRecorder::Lines();
  if (!chatText) {
    EXPECT_TRUE(lines.empty()) << label << ": " << (lines.empty() ? "" : lines[0].text);
  } else {
    ASSERT_EQ(lines.size(), 1u) << label;
    EXPECT_EQ(lines[0].text, chatText) << label;
  }
}

// a, b and c go to SendMsg as they are, and their meaning depends on the message: a skill request
// takes the skill id, the target and the level, a walk takes x and y.
struct MovementRow {
  const char* label;
  Scene scene;
  int32_t message;
  intptr_t a, b, c;
  const char* bytes;  // null: not sent
  int32_t chatMsg;    // message-table text told (0: none; -1: the family request's own line)
};

// A walk packs x and y into 10 bits each and ends with four zero bits: 100 is 0001100100 and 200
// is 0011001000, which gives 19 0C 80. Skill ids go low byte first, so 8001, or 0x1F41, is 41 1F.
// Level 0 is replaced by the learned level from whichever list holds the skill, 0A 00 for skill 5
// at level 10, and stays 0 for skill 777, which is in no list.
const MovementRow kMovementRows[] = {
    {"walk to 1023,1023", Scene::kPlain, MM_REQ_MOVE, 1023, 1023, 0, "A7 00 ??*3 FF FF F0", 0},
    {"walk to 100,200", Scene::kPlain, MM_REQ_MOVE, 100, 200, 0, "A7 00 ??*3 19 0C 80", 0},
    {"walk to 0,0", Scene::kPlain, MM_REQ_MOVE, 0, 0, 0, "A7 00 ??*3 00 00 00", 0},
    {"walk past x 1023", Scene::kPlain, MM_REQ_MOVE, 1024, 5, 0, nullptr, 0},
    {"walk to negative y", Scene::kPlain, MM_REQ_MOVE, 5, -1, 0, nullptr, 0},
    {"turn", Scene::kPlain, MM_REQ_CHANGE_DIR, 3, 2, 0, "85 00 ??*5 02 00 ?? 03", 0},
    {"sit", Scene::kPlain, MM_REQ_ACTION, 2, 0x01020304, 0, "90 01 ??*3 04 03 02 01 ??*9 02", 0},
    {"pick up", Scene::kPlain, MM_REQ_PICKUP_ITEM, 0x11223344, 0, 0, "F5 00 ??*2 44 33 22 11", 0},
    {"skill with a level", Scene::kPlain, MM_USE_SKILL, 5, 0x0A0B0C0D, 3,
     "72 00 ??*4 03 00 ??*2 05 00 ??*9 0D 0C 0B 0A", 0},
    {"skill at its learned level", Scene::kSkills, MM_USE_SKILL, 5, 9, 0,
     "72 00 ??*4 0A 00 ??*2 05 00 ??*9 09 00 00 00", 0},
    {"homunculus skill at its level", Scene::kSkills, MM_USE_SKILL, 8001, 9, 0,
     "72 00 ??*4 03 00 ??*2 41 1F ??*9 09 00 00 00", 0},
    {"mercenary skill at its level", Scene::kSkills, MM_USE_SKILL, 8201, 9, 0,
     "72 00 ??*4 02 00 ??*2 09 20 ??*9 09 00 00 00", 0},
    {"granted skill at its level", Scene::kSkills, MM_USE_SKILL, 2000, 9, 0,
     "72 00 ??*4 04 00 ??*2 D0 07 ??*9 09 00 00 00", 0},
    {"skill in no list at level 0", Scene::kSkills, MM_USE_SKILL, 777, 9, 0,
     "72 00 ??*4 00 00 ??*2 09 03 ??*9 09 00 00 00", 0},
    {"character skill while sitting", Scene::kSitting, MM_USE_SKILL, 5, 9, 0, nullptr, 0},
    {"homunculus skill while sitting", Scene::kSitting, MM_USE_SKILL, 8001, 9, 0,
     "72 00 ??*4 03 00 ??*2 41 1F ??*9 09 00 00 00", 0},
    {"skill with the own shop open", Scene::kOwnShopOpen, MM_USE_SKILL, 5, 9, 1, nullptr, 0},
    {"skill in a chat room", Scene::kChatRoomOpen, MM_USE_SKILL, 5, 9, 1, nullptr, 0},
    {"cart change with 39 SP", Scene::kSp39Cart, MM_USE_SKILL, 154, 9, 1, nullptr, 202},
    {"cart change without a cart", Scene::kSp40NoCart, MM_USE_SKILL, 154, 9, 1, nullptr, 660},
    {"family request", Scene::kPlain, MM_USE_SKILL, 20000, 7, 0, "E5 01 07 00 00 00", 0},
    {"family request 2", Scene::kPlain, MM_USE_SKILL, 20001, 7, 0, "F9 01 07 00 00 00", -1},
    {"player request", Scene::kPlain, MM_REQ_PLAYER_REQUEST, 7, 0, 0, "F9 01 07 00 00 00", 0},
    {"skill up", Scene::kPlain, MM_REQ_SKILL_UP, 28, 0, 0, "12 01 1C 00", 0},
    {"memo", Scene::kPlain, MM_REQ_MEMO, 0, 0, 0, "1D 01", 0},
    {"stop", Scene::kPlain, MM_REQ_STOP_ACTION, 0, 0, 0, "18 01", 0},
    {"emotion", Scene::kPlain, MM_REQ_EMOTION, 4, 0, 0, nullptr, 0},  // 0 ms after map entry
    {"stat raise", Scene::kPlain, MM_REQ_STATUS_UP, 13, 1, 0, "BB 00 0D 00 01", 0},
    {"stat raise while dead", Scene::kDead, MM_REQ_STATUS_UP, 13, 1, 0, nullptr, 0},
    {"stat raise 2", Scene::kPlain, MM_REQ_STATUS_UP2, 0, 0, 0, "BA 00", 0},
    {"restart", Scene::kPlain, MM_REQ_RESTART, 1, 0, 0, "B2 00 01", 0},
    {"quit", Scene::kPlain, MM_REQ_QUIT, 0, 0, 0, "8A 01 00 00", 0},
    {"quit from the menu", Scene::kPlain, MM_QUIT_REQUEST, 0, 0, 0, "8A 01 00 00", 0},
    {"user count", Scene::kPlain, MM_REQ_USER_COUNT, 0, 0, 0, "C1 00", 0},
    {"user count, service 3", Scene::kChina, MM_REQ_USER_COUNT, 0, 0, 0, nullptr, 0},
    {"user count, service 8", Scene::kMalaysia, MM_REQ_USER_COUNT, 0, 0, 0, nullptr, 0},
    {"blacksmith ranking", Scene::kPlain, MM_REQ_BLACKSMITH_RANK, 0, 0, 0, "17 02", 0},
    {"alchemist ranking", Scene::kPlain, MM_REQ_ALCHEMIST_RANK, 0, 0, 0, "18 02", 0},
    {"taekwon ranking", Scene::kPlain, MM_REQ_TAEKWON_RANK, 0, 0, 0, "25 02", 0},
    {"slayer ranking", Scene::kPlain, MM_REQ_SLAYER_RANK, 0, 0, 0, "37 02", 0},
    {"ranking 4050", Scene::kPlain, MM_REQ_MISC_RANK_4050, 0, 0, 0, "81 02 D2 0F", 0},
    {"ranking 4051", Scene::kPlain, MM_REQ_MISC_RANK_4051, 0, 0, 0, "81 02 D3 0F", 0},
    {"ranking 4052", Scene::kPlain, MM_REQ_MISC_RANK_4052, 0, 0, 0, "81 02 D4 0F", 0},
    {"turn while sitting", Scene::kPlain, MM_REQ_TURN_WHILE_SITTING, 0, 0, 0, "E7 01", 0},
};

TEST_F(MovementRequestsTest, EachMessageSendsItsBytesOrIsRefused) {
  for (const MovementRow& row : kMovementRows) {
    ClearSession();
    windowMgr.RemoveAllWindows();
    ChatLineRecorder chat;
    world_.ClearObjects();
    world_.m_player = nullptr;
    mode_.m_world = nullptr;
    // A pending flag stays set until an answer comes, and none comes in this test. Without the
    // reset, the first stat raise would cause the later "stat raise 2" to be refused.
    mode_.m_blockRequests = mode_.m_isStatusUpPending = mode_.m_isEmotionPending = 0;
    mode_.m_lastEmotionTime = clock_.TimeMs();
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    Build(row.scene);
    // Cleared after Build, so that only what the message itself sends is compared and nothing that
    // setting up the scene may have sent.
    requests_.sent.clear();
    EXPECT_EQ(mode_.SendMsg(row.message, row.a, row.b, row.c), 0) << row.label;
    // A positive number names an entry of the message table, and -1 stands for the fixed text of
    // family request 20001. The text is kept in a variable because ExpectSent receives a pointer
    // into it. A row with 0 passes null instead, since an empty string would demand one empty
    // line.
    const std::string told = row.chatMsg > 0   ? GetMsgStr(row.chatMsg)
                             : row.chatMsg < 0 ? "[ (val1 == 20001) ]"
                                               : "";
    ExpectSent(requests_, row.bytes, row.chatMsg ? told.c_str() : nullptr, row.label);
  }
}

TEST_F(MovementRequestsTest, CartChangeWithACartOpensItsWindowAndSends) {
  // 40 SP is just enough, one more than in the refused row. The cart bit here is 0x80, where the
  // 39 SP scene uses 0x8. The skill is in no list, yet the level 1 given with the message is sent
  // as 01 00.
  g_session.m_sp = 40;
  g_session.m_optionBits = 0x80;
  mode_.SendMsg(MM_USE_SKILL, 154, 9, 1);
  ExpectSent(requests_, "72 00 ??*4 01 00 ??*2 9A 00 ??*9 09 00 00 00", nullptr, "cart change");
  EXPECT_NE(windowMgr.WindowOf(kCartChangeWnd), nullptr);
}

TEST_F(MovementRequestsTest, CaptureStartsTheSlotMachineUnlessOnTheOwnPet) {
  // Target 77 is the player's own pet, so the first request opens nothing. The second differs only
  // in its target, 78.
  g_session.m_petActorId = 77;
  mode_.SendMsg(MM_USE_SKILL, 10000, 77, 1);
  EXPECT_EQ(windowMgr.WindowOf(kSlotMachineWnd), nullptr);
  // The cast below needs the real window class, so its factory is registered here. At the end the
  // window is removed first and then the factory, so that later tests do not get this class for
  // window 91.
  RegisterMiscWindows();
  mode_.SendMsg(MM_USE_SKILL, 10000, 78, 1);
  auto* slot = dynamic_cast<UISlotMachineWnd*>(windowMgr.WindowOf(kSlotMachineWnd));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->m_targetId, 78);      // the target the click asks to capture
  EXPECT_TRUE(requests_.sent.empty());  // the window's result makes the request
  windowMgr.RemoveAllWindows();
  SetWindowFactory(kSlotMachineWnd, nullptr);
}

TEST_F(MovementRequestsTest, EmotionWaits2500MsAndItsAnswer) {
  mode_.m_lastEmotionTime = 100000;
  // The steps test two guards apart: the time since the last emotion and the answer still due. The
  // request at 102600 goes out and starts both again. At 105200 enough time has passed, so the
  // first refusal there can only be for the missing answer, and at the same moment the request
  // succeeds once MM_EMOTION_DONE has come.
  struct Step {
    uint32_t at;
    bool answerFirst;
    bool sent;
  } steps[] = {
      {102400, false, false},  // 2400 ms after the last
      {102600, false, true},   // 2600 ms
      {105200, false, false},  // the answer has not come
      {105200, true, true},    // it has, 2600 ms after the second
  };
  for (const Step& s : steps) {
    clock_.Set(s.at);
    if (s.answerFirst) mode_.SendMsg(MM_EMOTION_DONE, 0, 0, 0);
    requests_.sent.clear();
    mode_.SendMsg(MM_REQ_EMOTION, 7, 0, 0);
    ExpectSent(requests_, s.sent ? "BF 00 07" : nullptr, nullptr, std::to_string(s.at));
  }
}

TEST_F(MovementRequestsTest, OneStatRaiseAtATimeEvenWhenRefused) {
  // The refused raise still marks a raise as pending. Once the block is lifted, that flag alone
  // holds back the other kind of raise, which shows that both messages share it.
  mode_.m_blockRequests = 1;
  mode_.SendMsg(MM_REQ_STATUS_UP, 13, 1, 0);
  mode_.m_blockRequests = 0;
  mode_.SendMsg(MM_REQ_STATUS_UP2, 0, 0, 0);  // still waiting for the answer
  EXPECT_TRUE(requests_.sent.empty());
  mode_.m_isStatusUpPending = 0;  // the answer
  mode_.SendMsg(MM_REQ_STATUS_UP2, 0, 0, 0);
  ExpectSent(requests_, "BA 00", nullptr, "after the answer");
  EXPECT_EQ(mode_.m_isStatusUpPending, 1);
}

TEST_F(MovementRequestsTest, WarpNamesAreCopiedWithinTheirField) {
  // The field has 16 bytes, and a shorter name is filled up with zeros. A name of 16 letters takes
  // the whole field and leaves no terminator, and one of 21 letters is cut to the same bytes.
  struct Case {
    const char* name;
    const char* field;  // the 16 bytes at offset 4
  } cases[] = {
      {"", "00*16"},
      {"prt", "70 72 74 00*13"},
      {"abcdefghijklmnop", "61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70"},
      {"abcdefghijklmnopqrstu", "61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70"},
  };
  for (const Case& c : cases) {
    requests_.sent.clear();
    // The name travels as a pointer inside an integer argument, so it must stay valid during the
    // call, as these literals do. 27 is 0x1B, sent as the 1B 00 after the packet id.
    mode_.SendMsg(MM_SELECT_WARP, reinterpret_cast<intptr_t>(c.name), 27, 0);
    ExpectSent(requests_, ("1B 01 1B 00 " + std::string(c.field)).c_str(), nullptr, c.name);
  }
}

TEST_F(MovementRequestsTest, GroundSkills) {
  g_session.m_skillList.push_back(Skill(12, 5));
  // The record holds the skill, x, y and the level. 300 is 0x012C and 400 is 0x0190, sent low byte
  // first as 2C 01 and 90 01. Level 0 falls back to the learned 5. An x of 1023 still goes out,
  // while an x of 1024 or a negative y sends nothing.
  struct Case {
    GroundSkillRecord r;
    const char* bytes;
  } cases[] = {
      {{12, 300, 400, 2}, "13 01 ??*3 02 00 ??*2 0C 00 ?? 2C 01 00*6 90 01"},
      {{12, 1023, 0, 0}, "13 01 ??*3 05 00 ??*2 0C 00 ?? FF 03 00*6 00 00"},  // learned level
      {{12, 1024, 0, 1}, nullptr},
      {{12, 3, -2, 1}, nullptr},
  };
  for (const Case& c : cases) {
    requests_.sent.clear();
    mode_.SendMsg(MM_USE_SKILL_ON_GROUND, reinterpret_cast<intptr_t>(&c.r), 0, 0);
    ExpectSent(requests_, c.bytes, nullptr, std::to_string(c.r.x));
  }
}

TEST_F(MovementRequestsTest, GroundSkillTextIsCutAndFiltered) {
  // The list holds one word in small letters. "a BadWord here" contains it in a different case and
  // is still refused, with message 50 told in the chat and nothing sent.
  kit_.Write("manner.txt", datakit::CrLfLines({"badword"}));
  // The filter is global, so words loaded earlier are dropped here and this test's word is dropped
  // at the end; otherwise it could refuse texts in later tests.
  g_wordFilter.Clear();
  ASSERT_TRUE(g_wordFilter.Load("manner.txt"));
  // This pattern has no masked bytes: the filler of this request is expected to be zero and is
  // compared like the rest.
  const std::string head = "7E 00 00*3 03 00 00*2 0C 00 00 0A 00 00*6 14 00 ";
  // The text field has 80 bytes, and the last one is kept for the terminator. A text of 80 letters
  // therefore loses one, and one of 5000 is cut to 79 as well.
  const std::string field80(80, 'w'), long5000(5000, 'x');
  struct Case {
    std::string text;
    std::string field;  // null text: not sent
    bool refused;
  } cases[] = {
      {"", "00*80", false},          {"hi", "68 69 00*78", false}, {field80, "77*79 00", false},
      {long5000, "78*79 00", false}, {"a BadWord here", "", true},
  };
  for (const Case& c : cases) {
    ChatLineRecorder::Lines().clear();
    requests_.sent.clear();
    // The record only points at the text, which stays alive in cases for the whole loop.
    GroundSkillTextRecord r{12, 10, 20, 3, c.text.c_str()};
    mode_.SendMsg(MM_USE_SKILL_ON_GROUND_TEXT, reinterpret_cast<intptr_t>(&r), 0, 0);
    const std::string bytes = head + c.field;
    ExpectSent(requests_, c.refused ? nullptr : bytes.c_str(), c.refused ? GetMsgStr(50) : nullptr,
               c.text.substr(0, 20));
  }
  g_wordFilter.Clear();
}

TEST_F(MovementRequestsTest, ArmingAndTheWheelKeepTheLevelWithinTheLearnedOne) {
  // Skill 28 (a support skill with description lines) and skill 5 (none), both learned at 5.
  TableEntry described(28, "Heal", true);
  g_session.m_skillList.push_back(Skill(28, 5, 16, 9));
  g_session.m_skillList.push_back(Skill(5, 5, 1, 1));
  const SkillInfo plain = Skill(5, 5, 1, 1);
  // MM_ARM_SKILL takes the targeting mode, a pointer to the skill and the wanted level, here mode
  // 2 and level 3.
  mode_.SendMsg(MM_ARM_SKILL, 2, reinterpret_cast<intptr_t>(&plain), 3);
  EXPECT_EQ(mode_.m_skillUseLevel, 5);  // without description lines: the learned level
  EXPECT_EQ(g_supportSkillArmed, 0);
  mode_.SendMsg(MM_WHEEL_UP, 1, 0, 0);  // the wheel moves only described skills
  EXPECT_EQ(mode_.m_skillUseLevel, 5);

  const SkillInfo armed = Skill(28, 5, 16, 9);
  // Type 16 marks a support skill and so sets g_supportSkillArmed, and the range 9 ends up in
  // m_skillUseAux. The wanted level 3 is kept because skill 28 has description lines and 3 is
  // within the learned 5.
  mode_.SendMsg(MM_ARM_SKILL, 4, reinterpret_cast<intptr_t>(&armed), 3);
  EXPECT_EQ(mode_.SendMsg(MM_GET_SKILL_USE_MODE, 0, 0, 0), 4);
  EXPECT_EQ(mode_.m_skillUseId, 28);
  EXPECT_EQ(mode_.m_skillUseAux, 9);
  EXPECT_EQ(mode_.m_skillUseLevel, 3);
  EXPECT_EQ(g_supportSkillArmed, 1);
  // Each turn starts from the level the previous one left: 3 + 1 = 4, 4 + 3 stops at 5, 5 - 2 = 3,
  // and 3 - 9 stops at 1. Adding INT32_MAX to level 1 would overflow 32 bits, so the limit must
  // not be checked on such a sum.
  struct Turn {
    int32_t message, step, level;
  } turns[] = {{MM_WHEEL_UP, 1, 4},          {MM_WHEEL_UP, 3, 5},   {MM_WHEEL_DOWN, 2, 3},
               {MM_WHEEL_DOWN, 9, 1},        {MM_WHEEL_DOWN, 1, 1}, {MM_WHEEL_UP, INT32_MAX, 5},
               {MM_WHEEL_DOWN, INT32_MAX, 1}};
  for (const Turn& t : turns) {
    mode_.SendMsg(t.message, t.step, 0, 0);
    EXPECT_EQ(mode_.SendMsg(MM_GET_SKILL_USE_LEVEL, 0, 0, 0), t.level) << t.step;
  }
  mode_.SendMsg(MM_RESET_SKILL_USE, 0, 0, 0);
  EXPECT_EQ(mode_.m_skillUseMode, 0);
  EXPECT_EQ(mode_.m_skillUseLevel, 0);
  EXPECT_EQ(g_supportSkillArmed, 0);
  // Nothing is armed while the own shop is open.
  windowMgr.MakeWindow(kShopWnd);
  // The mode is still 0 from the reset above, so finding 0 afterwards means that the request to
  // arm mode 2 was ignored.
  mode_.SendMsg(MM_ARM_SKILL, 2, reinterpret_cast<intptr_t>(&armed), 3);
  EXPECT_EQ(mode_.m_skillUseMode, 0);
}

TEST_F(MovementRequestsTest, SkillsFromAListArmByKindOrGoAtOnce) {
  g_session.m_accountId = 500;
  g_session.m_homun.actorId = 600;
  // Kinds 1, 2, 8, 16 and 32 arm a targeting mode and send nothing, and 64 does neither. Kind 4
  // goes out at once on the user itself: account id 500, or F4 01, for a character skill, and the
  // homunculus's actor id 600, or 58 02, for skill 8002. The level sent is the 2 given with the
  // message, not the 3 stored in the skill.
  struct Case {
    int32_t id, kind;
    int32_t mode;       // the targeting mode armed (0: none)
    const char* bytes;  // the request sent at once
  } cases[] = {
      {5, 1, 2, nullptr},
      {5, 2, 1, nullptr},
      {5, 16, 4, nullptr},
      {5, 8, 3, nullptr},
      {5, 32, 5, nullptr},
      {5, 64, 0, nullptr},
      {5, 4, 0, "72 00 ??*4 02 00 ??*2 05 00 ??*9 F4 01 00 00"},
      {8002, 4, 0, "72 00 ??*4 02 00 ??*2 42 1F ??*9 58 02 00 00"},
  };
  for (const Case& c : cases) {
    requests_.sent.clear();
    // Without this reset, the mode armed by the previous case would pass for the result of this
    // one.
    mode_.m_skillUseMode = 0;
    const SkillInfo s = Skill(c.id, 3, c.kind);
    mode_.SendMsg(MM_USE_SKILL_FROM_LIST, reinterpret_cast<intptr_t>(&s), 2, 0);
    EXPECT_EQ(mode_.m_skillUseMode, c.mode) << c.kind;
    ExpectSent(requests_, c.bytes, nullptr, std::to_string(c.kind));
  }
}

// An actor that keeps the balloon texts it is given.
class BalloonActor : public LocalPlayer {
 public:
  // Message 7 carries the balloon text as a pointer in a. The text is copied at once, and the
  // message then goes on to LocalPlayer as usual.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == 7) texts.push_back(reinterpret_cast<const char*>(a));
    return LocalPlayer::SendMsg(sender, message, a, b, c);
  }
  std::vector<std::string> texts;
};

TEST_F(MovementRequestsTest, SkillShoutShowsTheNameOverTheActor) {
  BalloonActor actor;
  std::snprintf(mode_.m_partnerName, sizeof mode_.m_partnerName, "Partner");
  // The shouts take names from two places: skill 334 uses the one cached for actor id 42, and
  // skill 336 uses the mode's partner name.
  mode_.m_actorNameCache[42].texts[0] = "Other";
  // Both names last until the end of the test. Neither entry has description lines, so the SP
  // flags are left untouched.
  TableEntry heal(28, "Heal", false), love(336, "Love", false);
  const std::string name28 = "Heal", name336 = "Love";
  // Skill 28 shows its own display name, and 336 adds its name after the partner's. The cases with
  // an empty text cover four skill ids that show nothing, an actor id of -1, a negative skill id
  // and a missing actor.
  struct Case {
    int32_t skill, actorId;
    bool withActor;
    std::string text;  // empty: nothing shown
  } cases[] = {
      {28, 42, true, name28 + " !!"},
      {334, 42, true, std::string("Other !!  ") + GetMsgStr(759)},
      {336, 42, true, "Partner !!  " + name336 + " \xA2\xBD"},
      {389, 42, true, ""},
      {326, 42, true, ""},
      {318, 42, true, ""},
      {492, 42, true, ""},
      {28, -1, true, ""},
      {-3, 42, true, ""},
      {28, 42, false, ""},
  };
  for (const Case& c : cases) {
    actor.texts.clear();
    // Time moves on in each round, so the matching time below proves that this very request stored
    // it, even when no balloon is shown.
    clock_.Advance(10);
    mode_.SendMsg(MM_SKILL_SHOUT, c.skill, c.withActor ? reinterpret_cast<intptr_t>(&actor) : 0,
                  c.actorId);
    EXPECT_EQ(mode_.m_lastSkillShoutTime, clock_.TimeMs()) << c.skill;
    if (c.text.empty()) {
      EXPECT_TRUE(actor.texts.empty()) << c.skill;
    } else {
      ASSERT_EQ(actor.texts.size(), 1u) << c.skill;
      EXPECT_EQ(actor.texts[0], c.text) << c.skill;
    }
  }
}

}  // namespace
