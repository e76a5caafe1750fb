// The command processor on a recording game mode and a recording chat window: option switches
// with their chat lines, volumes, the emotion table, the "on"/"off" command, the balloon cycle,
// the help listing's tips, head and body turns on a fake clock, the chat-log auto-save for
// administrators, and the packets it sends itself, byte for byte.
#include "game/command_processor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actor/actor_services.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/game_random.h"
#include "core/option_services.h"
#include "datakit/table_writer.h"
#include "effect/effect_object.h"
#include "effect/weather_manager.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "net/server_connection.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/actor_kit_folder.h"
#include "support/numbered_msg_table.h"
#include "support/scripted_server.h"
#include "support/temp_game_root.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

using qftest::Bytes;

// Sends numbered commands through the game mode's message 47 and compares what comes out in three
// places: lines at the chat window, messages the mode passes to itself, and packets at a scripted
// server. SetUp puts RecordingChatWnd into the window factory, and RecordingMode notes each
// message before running it, so the real handling still takes place. Both records build up over a
// test, which clears them just before the step it measures. CommandPacketsTest adds a live
// connection on top of the same set-up.
struct Line {
  std::string text;
  uint32_t colour;
  bool operator==(const Line&) const = default;
};
// Global because the window manager creates the window, so the tests read the lines without
// holding a pointer to it.
std::vector<Line> g_lines;

// The chat window: records its lines (window message 37).
class RecordingChatWnd : public UIPlaceholderWnd {
 public:
  RecordingChatWnd() : UIPlaceholderWnd(WID_CHATWND, "UIChatWnd") {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    // The first value is the text and the second its colour. The text is copied, so it stays
    // readable after the sender's buffer is gone.
    if (message == 37) g_lines.push_back({reinterpret_cast<const char*>(a1), uint32_t(a2)});
    return UIPlaceholderWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
};

// Records the messages the processor hands on (and still runs them).
class RecordingMode : public GameMode {
 public:
  // SendMsg is virtual, so what the processor sends through the mode comes back here. Noting the
  // message before the base call puts it ahead of those it causes.
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    // Message 47 is the command that Run itself sends. Leaving it out makes sent[0] the first
    // message the command caused.
    if (message != 47) sent.push_back({message, a});
    return GameMode::SendMsg(message, a, b, c);
  }
  std::vector<std::pair<int32_t, intptr_t>> sent;
};

class CommandProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The numbered table turns message N into the text "mN", so an expected "m95" names the
    // message id directly.
    qftest::LoadNumberedMsgTable(kit);
    g_clientInfo.m_serverType = SERVERTYPE_PRIMARY;
    windowMgr.RemoveAllWindows();
    // The factory has to be in place before MakeWindow. The cast on the next line proves that the
    // window made is the recording one.
    SetWindowFactory(WID_CHATWND, [](int32_t) -> UIWindow* { return new RecordingChatWnd; });
    ASSERT_NE(dynamic_cast<RecordingChatWnd*>(windowMgr.MakeWindow(WID_CHATWND)), nullptr);
    g_lines.clear();
    // The session outlives a test, so switches left on by another one are turned off here.
    g_session.m_commandOptions.fill(0);
    // Both ids reach the wire in CommandPacketsTest: 2000001 is 81 84 1E 00 and 150001 is F1 49 02
    // 00, low byte first.
    g_session.m_accountId = 2000001;
    g_session.m_charId = 150001;
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    SetWindowFactory(WID_CHATWND, nullptr);
    ResetMsgStringTable();
    g_clientInfo.m_serverType = SERVERTYPE_OMBREL;
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    world.ClearObjects();
    mode.m_world = nullptr;
  }
  // The command number travels as the first value and the address of a three-entry argument array
  // as the second. A missing argument is a null pointer. The array lives on this stack frame, so
  // it is valid only during the call.
  void Run(int32_t command, const char* arg = nullptr) {
    const char* args[3] = {arg, nullptr, nullptr};
    mode.SendMsg(47, command, reinterpret_cast<intptr_t>(args), 0);
  }
  // Called just by the tests that need a player or a current world. The player is entered both as
  // m_player and in the object list, and TearDown empties the list before it takes the world away
  // from the mode.
  void WithPlayer() {
    player = new LocalPlayer();
    world.m_player = player;
    world.m_objectList.push_back(player);
    mode.m_world = &world;
  }
  plat::testing::FakeClock clock{50000};
  qftest::ActorKitFolder kit;  // the game root, with the message table
  // Declared before mode, so it is still alive when mode, which may point at it, is destroyed.
  World world;
  LocalPlayer* player = nullptr;
  RecordingMode mode;
};

TEST_F(CommandProcessorTest, OptionSwitchesReportTheNewState) {
  struct Case {
    int32_t command;
    int32_t* word;
    int32_t onMsg, offMsg;
  };
  const Case cases[] = {
      {10, CommandOptionWord(10), 29, 30},
      {53, &g_session.m_bMakeMissEffect, 317, 318},
      {108, &g_session.m_isNoCtrl, 717, 718},
      {113, &g_session.m_actorMsgSwitch, 733, 734},
      {185, &g_session.m_commandOptions[185], 1365, 1366},
  };
  // Each word starts at 0 and the command runs twice, giving 1 and then 0. Commands 53, 108 and
  // 113 keep their state in session fields of their own, which SetUp does not clear. Command 53,
  // for example, must write m317 and then m318.
  for (const Case& c : cases) {
    *c.word = 0;
    g_lines.clear();
    Run(c.command);
    EXPECT_EQ(*c.word, 1) << c.command;
    Run(c.command);
    EXPECT_EQ(*c.word, 0) << c.command;
    const std::vector<Line> expected = {{"m" + std::to_string(c.onMsg), 0x64FFFF},
                                        {"m" + std::to_string(c.offMsg), 0x64FFFF}};
    EXPECT_EQ(g_lines, expected) << c.command;
  }
  // The saved options and the command list read the same words.
  RegisterCommandOptionServices();
  // Set in the field, not in m_commandOptions, so the service returns 1 only if it takes command
  // 108 to the same word as the switch does.
  g_session.m_isNoCtrl = 1;
  EXPECT_EQ(GetOptionServices().getCommandToggle(108), 1);
  // The services are global, so the hook is removed before other tests run.
  GetOptionServices().getCommandToggle = nullptr;
  // Option set 1 runs its four commands in order.
  g_lines.clear();
  Run(114);
  ASSERT_EQ(g_lines.size(), 4u);
  // The starting value of this switch is not set here, so the expected text follows from the state
  // the run left.
  EXPECT_EQ(g_lines[0].text, g_session.m_showSkillFailure ? "m730" : "m731");
}

TEST_F(CommandProcessorTest, TheEffectSwitchStartsAndStopsTheChristmasSnow) {
  WithPlayer();
  // Bound to this fixture's world, so it has to be unbound at the end, before that world is
  // destroyed.
  BindActorServices(&world, nullptr);
  g_weather.ForgetHeldEffect();
  struct Case {
    const char* map;
    bool snows;
  };
  // Names that begin with "xmas" snow, with or without a suffix. The upper-case row shows that
  // case counts.
  for (const Case& c : {Case{"xmas.rsw", true}, Case{"xmas_fild01.rsw", true},
                        Case{"prontera.rsw", false}, Case{"XMAS.rsw", false}}) {
    std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "%s", c.map);
    g_session.isEffectOn = 0;
    Run(8);  // on
    EffectObject* snow = g_weather.m_heldEffect.Get();
    EXPECT_EQ(snow != nullptr, c.snows) << c.map;
    if (snow) {
      EXPECT_EQ(snow->GetEffectId(), 162);
      // A known frame makes the wind-down computable: switching off sets the duration to the
      // current frame plus 300, here 10 + 300 = 310.
      snow->m_frame = 10;
    }
    Run(8);  // off: the snow winds down
    if (snow) EXPECT_EQ(snow->m_duration, 310) << c.map;
    g_weather.ForgetHeldEffect();
  }
  BindActorServices(nullptr, nullptr);
}

TEST_F(CommandProcessorTest, VolumesAreClampedAndReported) {
  struct Case {
    int32_t command;
    const char* arg;
    int32_t volume;
    const char* line;
  };
  // The range is 0 to 127, so "200" becomes 127 and "-5" becomes 0. A missing argument counts as
  // 0. The line shows the volume after clamping.
  const Case cases[] = {{12, "200", 127, "m25 127"},
                        {12, "-5", 0, "m25 0"},
                        {12, "80", 80, "m25 80"},
                        {13, "60", 60, "m26 60"},
                        {13, nullptr, 0, "m26 0"}};
  for (const Case& c : cases) {
    g_lines.clear();
    Run(c.command, c.arg);
    ASSERT_EQ(g_lines.size(), 1u) << c.line;
    EXPECT_EQ(g_lines[0].text, c.line);
    if (c.command == 13) EXPECT_EQ(g_session.m_musicVolume, c.volume);
  }
}

TEST_F(CommandProcessorTest, MessagesHandedOn) {
  struct Case {
    int32_t command;
    const char* arg;
    int32_t message;
    intptr_t a;  // -1: not compared
  };
  // Message 33 takes the emotion number as its first value, so command 85 hands on 33 with 33.
  // "ON" and "off" show that case does not matter to command 44, and command 94 negates its
  // number, turning "12" into -12.
  const Case cases[] = {
      {29, nullptr, 33, 0},    {41, nullptr, 33, 12},   {79, nullptr, 33, 14},
      {66, nullptr, 33, 15},   {85, nullptr, 33, 33},   {122, nullptr, 33, 36},
      {158, nullptr, 33, 57},  {170, nullptr, 33, 65},  {192, nullptr, 33, 80},
      {44, "ON", 98, 1},       {44, "off", 98, 0},      {1, nullptr, 7, 0},
      {103, nullptr, 7, 5},    {4, nullptr, 14, 0},     {6, nullptr, 34, -1},
      {24, nullptr, 53, -1},   {61, nullptr, 155, 0},   {62, nullptr, 155, 1},
      {145, nullptr, 194, -1}, {171, nullptr, 268, -1}, {94, "12", 168, -12},
  };
  for (const Case& c : cases) {
    mode.sent.clear();
    Run(c.command, c.arg);
    ASSERT_FALSE(mode.sent.empty()) << c.command;
    EXPECT_EQ(mode.sent[0].first, c.message) << c.command;
    if (c.a != -1) EXPECT_EQ(mode.sent[0].second, c.a) << c.command;
  }
  // None of these hands on a message: an argument that is neither on nor off, and commands 2 and
  // 193.
  mode.sent.clear();
  Run(44, "maybe");
  Run(2);
  Run(193);
  EXPECT_TRUE(mode.sent.empty());
  // 159: a random emotion 58 to 63.
  for (int i = 0; i < 20; ++i) Run(159);
  for (const auto& [message, a] : mode.sent) {
    EXPECT_EQ(message, 33);
    EXPECT_GE(a, 58);
    EXPECT_LE(a, 63);
  }
  // The user count is a wrong command on service 15.
  g_clientInfo.m_serviceType = SERVICE_VIETNAM;
  mode.sent.clear();
  g_lines.clear();
  Run(6);
  EXPECT_TRUE(mode.sent.empty());
  EXPECT_EQ(g_lines, (std::vector<Line>{{"m95", 0xFFFF}}));
}

// A trade by name asks for the trade with the actor of that name the client knows; a name it
// does not know (no actor of it was named to the client) says there is no such character.
TEST_F(CommandProcessorTest, TradeByNameAsksForTheNamedActorOrSaysThereIsNone) {
  // This test sets no world, so the name is looked up in the mode's name cache. The key of the
  // matching entry, 110001, becomes the first value of the trade request.
  mode.m_actorNameCache[110001].texts[0] = "Rowan";
  mode.sent.clear();
  Run(25, "Rowan");
  ASSERT_FALSE(mode.sent.empty());
  EXPECT_EQ(mode.sent[0], (std::pair<int32_t, intptr_t>{MM_REQ_EXCHANGE, 110001}));
  EXPECT_TRUE(g_lines.empty());
  mode.sent.clear();
  Run(25, "Hero3");
  EXPECT_TRUE(mode.sent.empty());
  EXPECT_EQ(g_lines, (std::vector<Line>{{"m71", 0xFF}}));
}

// The name-font switch sets both name-font flags on the services that draw names in it.
TEST_F(CommandProcessorTest, TheNameFontSwitchSetsTheNameFontStyle) {
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_clientInfo.m_nameFontFlagA = g_clientInfo.m_nameFontFlagB = 0;
  Run(107);
  EXPECT_EQ(g_clientInfo.m_nameFontFlagA, 1);
  EXPECT_EQ(g_clientInfo.m_nameFontFlagB, 1);
  EXPECT_EQ(g_lines, (std::vector<Line>{{"m722", 0x64FFFF}}));
  Run(107);
  EXPECT_EQ(g_clientInfo.m_nameFontFlagA, 0);
  EXPECT_EQ(g_clientInfo.m_nameFontFlagB, 0);
}

TEST_F(CommandProcessorTest, BalloonPositionCycles) {
  mode.m_nameBalloonPos = 0;
  std::vector<int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    Run(89);
    seen.push_back(mode.m_nameBalloonPos);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 0}));
  // Four steps have brought the position back to 0, so command 92 goes from 0 to 1 and back.
  Run(92);
  EXPECT_EQ(mode.m_nameBalloonPos, 1);
  Run(92);
  EXPECT_EQ(mode.m_nameBalloonPos, 0);
}

TEST_F(CommandProcessorTest, HelpListingEndsWithATipByTheRandomNumbers) {
  int withTwoTips = 0;
  // The seeds are fixed, so the count is the same on each run and the bounds below cannot fail by
  // chance.
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SeedGameRand(seed);
    g_lines.clear();
    Run(14);
    ASSERT_GE(g_lines.size(), 69u);
    EXPECT_EQ(g_lines[0], (Line{"m177", 0xFFFF64}));
    EXPECT_EQ(g_lines[68].text, "m925");
    if (g_lines.size() == 71) {
      EXPECT_EQ(g_lines[69].text, "m921");
      ++withTwoTips;
    }
  }
  // Roughly 40 percent.
  EXPECT_GT(withTwoTips, 50);
  EXPECT_LT(withTwoTips, 110);
}

TEST_F(CommandProcessorTest, SixHeadTurnsWhileSittingWithinTheWindowSendTheSpecialRequest) {
  WithPlayer();
  player->m_state = AS_SIT;
  auto turns = [&](uint32_t step) {
    mode.sent.clear();
    // Zero times lie at least 50 seconds behind the clock, so turns from an earlier round cannot
    // count towards this one.
    std::fill(std::begin(mode.m_headTurnTime), std::end(mode.m_headTurnTime), 0u);
    for (int i = 0; i < 6; ++i) {
      // From the first to the sixth turn there are five steps: 400 gives 2000 ms, 150 gives 750 ms
      // and 700 gives 3500 ms.
      clock.Advance(step);
      Run(109);
    }
    int special = 0, turnsSent = 0;
    for (const auto& [message, a] : mode.sent) {
      special += message == 183;
      turnsSent += message == 152;
    }
    // The ordinary turn message goes out for each turn, whether or not the special request joins
    // it.
    EXPECT_EQ(turnsSent, 6);
    return special;
  };
  EXPECT_EQ(turns(400), 1);  // the first two seconds before the sixth
  EXPECT_EQ(turns(150), 0);  // six within one second
  EXPECT_EQ(turns(700), 0);  // more than three seconds
  // Standing: no special request however fast.
  player->m_state = AS_STAND;
  EXPECT_EQ(turns(400), 0);
  // The player's own head turns: 2, then 1, then 2, from whatever it faced; body from the
  // heading.
  player->m_heading = 90;
  player->m_headDir = 0;
  mode.sent.clear();
  Run(109);
  EXPECT_EQ(player->m_headDir, 2);
  Run(109);
  ASSERT_EQ(mode.sent.size(), 2u);
  EXPECT_EQ(player->m_headDir, 1);
  // The body direction comes from the heading in steps of 45 degrees: (90 + 180) / 45 is 6.
  EXPECT_EQ(mode.sent[0].second, (90 + 180) / 45 % 8);
  player->m_headDir = 2;  // as a direction packet may have left it
  Run(109);
  EXPECT_EQ(player->m_headDir, 1);
}

// A turn is 45 degrees and wraps at 360: 340 + 45 = 385 becomes 25, and 10 - 45 = -35 becomes 325.
TEST_F(CommandProcessorTest, BodyTurnsStayWithinAFullCircle) {
  WithPlayer();
  player->m_heading = 340;
  Run(110);
  EXPECT_FLOAT_EQ(player->m_heading, 25);
  player->m_heading = 10;
  Run(111);
  EXPECT_FLOAT_EQ(player->m_heading, 325);
}

TEST_F(CommandProcessorTest, ChatAutoSaveOnlyForAdministrators) {
  g_session.m_chatLogSwitch = 0;
  Run(104);
  // The refusal is the same m95 line that command 6 gives on a service without the user count.
  EXPECT_EQ(g_lines, (std::vector<Line>{{"m95", 0xFFFF}}));
  EXPECT_EQ(g_session.m_chatLogSwitch, 0);
}

class CommandPacketsTest : public CommandProcessorTest {
 protected:
  void SetUp() override {
    CommandProcessorTest::SetUp();
    ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
    ASSERT_TRUE(server.Accept());
  }
  void TearDown() override {
    GetServerConnection()->Close();
    // The connection object is shared between tests, so its buffers are emptied after closing to
    // keep leftover bytes out of the next one.
    GetServerConnection()->ResetBuffers();
    CommandProcessorTest::TearDown();
  }
  qftest::ScriptedServer server;
};

TEST_F(CommandPacketsTest, PacketsByteForByte) {
  g_session.isEffectOn = 1;
  mode.m_world = &world;
  // Command 141 sends its packet only with this flag set. The second run, after the flag is
  // cleared, must add nothing.
  world.m_mapFlags[World::kMapFlagPvp] = 1;
  Run(15);
  Run(16);
  Run(18, "Pest");
  Run(19, "a-name-longer-than-twenty-four");  // not sent
  Run(8);                                     // effects now off: 1
  Run(141);
  Run(182);
  world.m_mapFlags[World::kMapFlagPvp] = 0;
  Run(141);  // not on a PvP map: nothing
  // The packet is a 2-byte id, a name field of 24 bytes padded with zeros, and one last byte, 0
  // for this command.
  Bytes exclude(27, 0);
  WriteU16(exclude.data(), 0x00CF);
  std::memcpy(exclude.data() + 2, "Pest", 4);
  const std::vector<Bytes> expected = {
      {0xD3, 0x00},
      {0xD0, 0x00, 0x00},
      exclude,
      {0x1D, 0x02, 0x01, 0x00, 0x00, 0x00},
      {0x0F, 0x02, 0x81, 0x84, 0x1E, 0x00, 0xF1, 0x49, 0x02, 0x00},
      {0xC8, 0x02, 0x01},
  };
  size_t total = 0;
  for (const Bytes& b : expected) total += b.size();
  // The stream may arrive in pieces, so the test waits for all 51 bytes (2 + 3 + 27 + 6 + 10 + 3)
  // before comparing packets.
  ASSERT_TRUE(server.WaitForBytes(total));
  EXPECT_EQ(server.ReceivedPackets(), expected);
  EXPECT_EQ(mode.m_isWhisperExcludeReqPending, 1);
  // Command 19 stores the name even though its 30 characters keep the packet from being sent.
  EXPECT_EQ(mode.m_whisperExcludeName, "a-name-longer-than-twenty-four");
  EXPECT_EQ(g_session.isEffectOn, 0);
}

}  // namespace
