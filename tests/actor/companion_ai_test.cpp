// The companion AI on Lua 5.1 with fixture scripts written into a temporary game folder: the
// sandbox (what a shared script cannot reach, the budget and the cap, 5.0-style loading), the
// controller's call rules (rate, pauses, attacks, errors shown once with a back-off) and the
// native functions (requests on a connection to a scripted server, game-mode messages, values).
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "actor/actor_predicates.h"
#include "actor/ai/ai_lua_sandbox.h"
#include "actor/ai/companion_ai_controller.h"
#include "actor/game_actor.h"
#include "actor_fixture.h"
#include "map_mode_binding.h"
#include "core/byte_order.h"
#include "core/mode_manager.h"
#include "datakit/map_writer.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/message_box_script.h"
#include "support/scripted_server.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- the sandbox alone ----

class AiSandboxTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use box_.State() without
  // checking it.
  void SetUp() override { ASSERT_TRUE(box_.Open(limits_)); }
  // The leading '=' in the chunk name makes Lua print the rest of it verbatim as the source in
  // messages. The caller's error string is overwritten on success too, so one string can serve
  // several runs.
  bool Run(const std::string& chunk, std::string* error = nullptr) {
    std::string e;
    const bool ok = box_.RunChunk(chunk, "=test", &e);
    if (error) *error = e;
    return ok;
  }
  // Numbers come back as text, while nil, booleans and tables all give "<nil>", so scripts wrap
  // such values in tostring before a test reads them. The text is copied before the pop because
  // Lua may free the string once it has left the stack.
  std::string GlobalText(const char* name) {
    lua_getglobal(box_.State(), name);
    const char* t = lua_tostring(box_.State(), -1);
    std::string out = t ? t : "<nil>";
    lua_pop(box_.State(), 1);
    return out;
  }

  TempGameRoot root_;
  // The memory limit is 8 << 20 = 8388608 bytes; the second number is the instruction budget. The
  // runaway cases below are sized against both.
  AiLuaLimits limits_{size_t{8} << 20, 2000000};
  AiLuaSandbox box_;
};

// Checks for every chunk that it fails and that it fails for the expected reason, since a typo in
// a chunk would also make it fail. Afterwards it looks for side effects.
TEST_F(AiSandboxTest, SharedScriptsReachNoShellNativeCodeOrOutsideFile) {
  root_.Write("secret.lua", "leaked = true");
  // Escape, "Lua" and 0x51 are how a precompiled Lua 5.1 chunk begins; the zeros after them are
  // filler. The loader has to refuse the file by this start and not try to run it.
  root_.Write("AI/bytes.lua", std::string("\x1bLua\x51") + std::string(20, '\0'));
  // Links inside the AI folder: one to a file outside the game folder's AI folder, one to a file
  // inside it.
  root_.Write("AI/inside.lua", "inside = 'yes'");
  // The AI folder must exist before links can be made in it, which the writes above see to. This
  // target leads out of the folder; the next one is relative, so it resolves against the link's
  // own folder and stays inside.
  std::filesystem::create_symlink(root_.Path() / "secret.lua", root_.Path() / "AI" / "out.lua");
  std::filesystem::create_symlink("inside.lua", root_.Path() / "AI" / "in.lua");
  struct Case {
    const char* chunk;
    const char* error;  // part of the error text
  };
  // Backslashes pass through two layers of escapes: four in the C++ source are two in the Lua text
  // and one in the path, so the drive case asks for C:\secret.lua.
  const Case cases[] = {
      {"os.execute('touch pwned')", "execute"},
      {"os.remove('AI/x')", "remove"},
      {"os.exit(1)", "exit"},
      {"os.getenv('HOME')", "getenv"},
      {"io.popen('ls')", "popen"},
      {"io.write('x')", "write"},
      {"assert(io.open('../x', 'w'))", "reading only"},
      {"assert(io.open('AI/new.txt', 'w'))", "reading only"},
      {"assert(io.open('../secret.lua'))", "outside the AI folder"},
      {"dofile('secret.lua')", "outside the AI folder"},
      {"dofile('AI/../secret.lua')", "outside the AI folder"},
      {"dofile('/etc/passwd')", "outside the AI folder"},
      {"dofile('C:\\\\secret.lua')", "outside the AI folder"},
      {"assert(loadfile('../secret.lua'))", "outside the AI folder"},
      {"require('socket')", "could not load package"},
      {"package.loadlib('x.so', 'f')", "package"},
      {"loadlib('x.so', 'f')", "loadlib"},
      {"debug.getregistry()", "debug"},
      {"assert(loadstring(string.dump(function() end)))", "precompiled"},
      {"dofile('AI/bytes.lua')", "precompiled"},
      {"load(function() return nil end)", "load"},
      {"newproxy(true)", "newproxy"},
      {"assert(io.open('AI/out.lua')):read('*a')", "cannot read AI/out.lua"},
      {"dofile('AI/out.lua')", "cannot read AI/out.lua"},
      {"require('AI/out')", "could not load package"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    std::string error;
    EXPECT_FALSE(Run(c.chunk, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // An error message does not prove that nothing happened before it, so the files the chunks would
  // have made are looked for, and the global that secret.lua sets must still be nil.
  EXPECT_FALSE(std::filesystem::exists(root_.Path() / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(root_.Path() / "x"));
  EXPECT_FALSE(std::filesystem::exists(root_.Path() / "AI" / "new.txt"));
  EXPECT_EQ(GlobalText("leaked"), "<nil>");
  // The link with an inside target loads, so out.lua was refused for where it leads and not for
  // being a link.
  ASSERT_TRUE(Run("dofile('AI/in.lua')"));
  EXPECT_EQ(GlobalText("inside"), "yes");
}

// All cases share one Lua state. After each failure the same state must still be within its memory
// limit, collect its garbage and run a new chunk, which is what lets a caller carry on after a
// stopped script.
TEST_F(AiSandboxTest, RunawayScriptsAreStoppedAndTheStateGoesOn) {
  struct Case {
    const char* chunk;
    const char* error;
  };
  // In the second case the script's own pcall must not swallow the budget error, or the outer loop
  // would go on for ever. Repeating an empty string uses no memory, so there the count itself has
  // to be checked. The first rep of 1000000 bytes fits in 8 MiB, the second would need 100000000.
  // The plain search could try about 100000 starts with up to 100000 comparisons at each, all
  // inside a single library call.
  const Case cases[] = {
      {"while true do end", "instruction budget"},
      {"while true do pcall(function() while true do end end) end", "instruction budget"},
      {"local t = {} local i = 0 while true do i = i + 1 t[i] = {i} end", "not enough memory"},
      {"local s = 'x' while true do s = s .. s end", "not enough memory"},
      {"string.find(string.rep('a', 4000), string.rep('a*', 8) .. 'b')", "pattern too complex"},
      // Library calls whose work the instruction count cannot see: a repeat count past the
      // budget, a result past the memory, searches of a long literal through a long text.
      {"string.rep('', 2147483647)", "instruction budget"},
      {"local s = ('x'):rep(1000000) s = s:rep(100)", "too large"},
      {"string.find(string.rep('a', 200000), string.rep('a', 100000) .. 'b', 1, true)",
       "pattern too complex"},
      {"string.match(string.rep('a', 40000), string.rep('a', 20000) .. 'b')",
       "pattern too complex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    std::string error;
    EXPECT_FALSE(Run(c.chunk, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_LE(box_.MemoryUsed(), limits_.memoryLimit);
    ASSERT_TRUE(Run("collectgarbage() after = 'ran'", &error)) << error;
    EXPECT_EQ(GlobalText("after"), "ran");
  }
  // Ordinary pattern work on short texts passes the guard.
  ASSERT_TRUE(Run("found = string.find('move 12 34', '(%d+) (%d+)')"));
  EXPECT_EQ(GlobalText("found"), "6");
  // 5000 times 'ab' is 10000 characters, so 'abc' first fits at 9999. Counts of 0 and -1 give
  // empty strings and 2.9 is cut to 2, which makes rep "ababab" followed by "zz".
  ASSERT_TRUE(Run("plain = string.find(string.rep('ab', 5000) .. 'c', 'abc', 1, true)"
                  " rep = ('ab'):rep(3) .. string.rep('x', 0) .. string.rep('y', -1)"
                  "   .. ('z'):rep(2.9)"));
  EXPECT_EQ(GlobalText("plain"), "9999");
  // The usual trim pattern backtracks over its 81 characters, so this also shows that the guard
  // leaves room for moderate backtracking. gsub's second result, the number of replacements, is
  // dropped by the assignment.
  ASSERT_TRUE(Run("trimmed = string.gsub(string.rep(' ', 40) .. 'x' .. string.rep(' ', 40),"
                  " '^%s*(.-)%s*$', '%1')"));
  EXPECT_EQ(GlobalText("trimmed"), "x");
  EXPECT_EQ(GlobalText("rep"), "abababzz");
}

// print writes a burst of 64 KiB at most and then earns 1 KiB a second; what it drops is said
// once.
TEST_F(AiSandboxTest, PrintOutputIsBounded) {
  // The fake clock stands still while the loop prints, so no allowance is earned during the flood
  // and the cut falls at an exact place.
  plat::testing::FakeClock clock(1000);
  testing::internal::CaptureStdout();
  std::string error;
  // Each line is 16383 characters and a newline, 16384 bytes, so four lines fill the 65536 byte
  // burst exactly and the other 96 are dropped. The result is kept in a bool because an ASSERT
  // here would leave the function with stdout still captured.
  const bool flooded =
      Run("local s = string.rep('p', 16383) for i = 1, 100 do print(s) end", &error);
  // Four seconds earn 4 KiB, more than enough for the 12 bytes of the last line.
  clock.Advance(4000);
  const bool after = Run("print('after', 1, nil)", &error);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(flooded && after) << error;
  EXPECT_LE(out.size(), size_t{65536} + 100);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);  // 4 lines, the cut, the last
  EXPECT_EQ(out.substr(out.size() - 12), "after\t1\tnil\n");
}

TEST_F(AiSandboxTest, LoadingKeepsTheScriptsLibraryBehaviour) {
  // Const.lua counts its own loads, which makes caching visible. Util.lua starts with a '#' line
  // that the loader must skip, and data.txt ends without a newline so that its last line tests the
  // end-of-file case.
  root_.Write("AI/USER_AI/Const.lua", "loads = (loads or 0) + 1  HOMUN = 6001");
  root_.Write("AI/lib/m.lua", "return {answer = 42}");
  root_.Write("AI/Util.lua", "#!shebang line\nutil = 'yes'");
  root_.Write("AI/data.txt", "first line\n 17 rest\nlast");
  // The cache key is the name as the script wrote it, so two spellings of one file load it twice
  // and the repeated first spelling adds nothing: loads ends at 2. LUA_PATH puts the module name
  // in place of '?', giving AI/lib/m.lua. Reading "*n" skips the blank before 17 and stops right
  // after it, so the rest begins with a space. A read on the closed file raises an error, which
  // pcall turns into false.
  ASSERT_TRUE(Run(R"(
    require "./AI/USER_AI/Const.lua"
    require "AI\\USER_AI\\const.lua"     -- another name: loaded again, case folded
    require "./AI/USER_AI/Const.lua"     -- cached in _LOADED
    cached = tostring(_LOADED["./AI/USER_AI/Const.lua"])
    LUA_PATH = "AI/lib/?.lua"
    answer = require("m").answer
    dofile("ai/util.lua")
    local f = assert(io.open("AI\\data.txt"))
    line1 = f:read("*l")
    number = f:read("*n")
    rest = f:read("*a")
    f:close()
    count = 0
    for l in io.lines("AI/data.txt") do count = count + 1 end
    closed = tostring(pcall(f.read, f))
    mod = math.mod(7, 3)
    gfind = type(string.gfind)
    tbl = type(table)
  )"));
  EXPECT_EQ(GlobalText("loads"), "2");
  EXPECT_EQ(GlobalText("cached"), "true");
  EXPECT_EQ(GlobalText("answer"), "42");
  EXPECT_EQ(GlobalText("util"), "yes");
  EXPECT_EQ(GlobalText("line1"), "first line");
  EXPECT_EQ(GlobalText("number"), "17");
  EXPECT_EQ(GlobalText("rest"), " rest\nlast");
  EXPECT_EQ(GlobalText("count"), "3");
  EXPECT_EQ(GlobalText("closed"), "false");
  EXPECT_EQ(GlobalText("mod"), "1");
  EXPECT_EQ(GlobalText("gfind"), "function");
  EXPECT_EQ(GlobalText("tbl"), "nil");  // the scripts' set has no table library
}

// No files are written here, so the answers depend on the path text alone. The spelling of the
// case is kept: "ai" stays "ai", and finding the real file is a later step.
TEST(AiScriptPath, ResolvesInsideTheAiFolderOnly) {
  struct Case {
    const char* path;
    const char* game;  // null: refused
  };
  // A ".." may drop a folder below AI, so ai/x/../y.lua becomes ai/y.lua, but it may not climb
  // out, as AI/../x.lua does. The first part has to match as a whole, which refuses AIX, and the
  // folder itself is no script.
  const Case cases[] = {
      {"./AI/AI.lua", "AI/AI.lua"},
      {"AI\\USER_AI\\AI.lua", "AI/USER_AI/AI.lua"},
      {"ai/x/../y.lua", "ai/y.lua"},
      {".\\ai\\.\\USER_AI//Util.lua", "ai/USER_AI/Util.lua"},
      {"AI/../x.lua", nullptr},
      {"../AI/x.lua", nullptr},
      {"/AI/x.lua", nullptr},
      {"\\AI\\x.lua", nullptr},
      {"C:\\AI\\x.lua", nullptr},
      {"AI", nullptr},
      {"AIX/y.lua", nullptr},
      {"x.lua", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto got = AiLuaSandbox::ResolveScriptPath(c.path);
    if (c.game) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.game);
    } else {
      EXPECT_FALSE(got.has_value()) << *got;
    }
  }
  // The explicit length 6 keeps the zero byte and the b after it in the string. Without it the
  // string would end at the zero and read "AI/a", a path without the byte this check is about.
  EXPECT_FALSE(AiLuaSandbox::ResolveScriptPath(std::string("AI/a\0b", 6)).has_value());
}

// A plain C++ cast of NaN or of a value outside the int32 range is undefined, so the conversion
// has to settle these itself: NaN gives 0, values past either end give that end, and fractions are
// cut towards zero, 3.9 to 3 and -3.9 to -3.
TEST(AiNumbers, ConvertBySaturation) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    int32_t out;
  };
  const Case cases[] = {{std::nan(""), 0},     {inf, INT32_MAX},          {-inf, INT32_MIN},
                        {3.9, 3},              {-3.9, -3},                {2147483648.0, INT32_MAX},
                        {-2147483649.0, INT32_MIN}, {2147483646.5, 2147483646}};
  for (const Case& c : cases) EXPECT_EQ(AiNumberToInt32(c.in), c.out) << c.in;
}

// ---- the controller and its functions in a small world ----

class Companion : public GameActor {
 public:
  // Does no work of its own, so the state changes the tests see come from the AI controller or
  // from the test.
  bool OnProcess() override { return true; }
};

// Stands in for the game mode and records messages in the order they arrive, without acting on
// them.
class AiModeLog : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    // For message 77 the first argument is the address of four int32 values. They are copied
    // during the call, because the sender's array need not outlive it. Other messages carry their
    // values in the arguments themselves.
    if (message == 77) {
      const auto* r = reinterpret_cast<const int32_t*>(a);
      sent.push_back({message, r[0], r[1], r[2], r[3]});
    } else {
      sent.push_back({message, int32_t(a), int32_t(b), int32_t(c), 0});
    }
    return 0;
  }
  struct Sent {
    int32_t message, a, b, c, d;
  };
  std::vector<Sent> sent;
};

constexpr uint32_t kHomunId = 5001;
constexpr uint32_t kMercId = 5002;
constexpr uint32_t kOwnId = 2000001;
constexpr uint32_t kMonsterId = 110000001;
// Cells run from 0 to 39 on both axes, so -1 and 40 are the nearest cells outside.
constexpr int kAiMapSide = 40;

class CompanionAiTest : public ::testing::Test {
 protected:
  // The session is global, so everything the controller reads from it is set afresh here. The
  // attack times are also kept outside the controller; left alone, an order from an earlier test
  // could hold back the first attack of the next one.
  void SetUp() override {
    g_session.m_accountId = int32_t(kOwnId);
    g_session.m_homun = CompanionBlock();
    g_session.m_merc = CompanionBlock();
    g_session.m_homun.actorId = int32_t(kHomunId);
    g_session.m_merc.actorId = int32_t(kMercId);
    g_session.onHoUserAI = g_session.onMerUserAI = 0;
    g_session.m_isAiTrace = 0;
    ResetCompanionAiAttackTimes();
    homun_ = Add(kHomunId, 6001, 10, 10);
    merc_ = Add(kMercId, 6017, 12, 10);
    monster_ = Add(kMonsterId, 1002, 14, 14);
    world_.m_player = &player_;
    player_.m_gid = kOwnId;
    player_.m_pos = Centre(9, 9);
  }
  // The connection is shared by all tests, so it is closed and its buffers are emptied, or bytes
  // from one test could turn up in the next.
  void TearDown() override {
    GetServerConnection()->Close();
    GetServerConnection()->ResetBuffers();
    g_session.m_homun = CompanionBlock();
    g_session.m_merc = CompanionBlock();
    g_session.m_accountId = 0;
  }
  // The conversion fills x and z; the height stays 0.
  vector3d Centre(int x, int y) {
    vector3d p{0, 0, 0};
    mode_.CellToWorld(x, y, &p.x, &p.z);
    return p;
  }
  // actors_ owns the actor and the world's list gets the plain pointer. The order of the Add calls
  // is the order in that list.
  Companion* Add(uint32_t gid, int32_t job, int x, int y) {
    auto* a = new Companion();
    a->m_gid = gid;
    a->SetJobId(job);
    a->m_pos = Centre(x, y);
    actors_.emplace_back(a);
    world_.m_actorList.push_back(a);
    return a;
  }
  void Script(const std::string& name, const std::string& text) { kit_.data.TempGameRoot::Write(name, text); }
  // Loads a homunculus script "function AI(id) <body> end" (kind 0) and returns the controller.
  std::unique_ptr<CompanionAiController> Load(const std::string& body, int kind = 0) {
    // The counter is raised before the body runs, so a call that ends in an error is counted too.
    // It starts at 0 when the file is loaded, so every reload begins a new count.
    Script(kind == 0 ? "AI/AI.lua" : "AI/AI_M.lua", "calls = 0\nfunction AI(id) calls = calls + 1\n" + body + "\nend");
    auto c = std::make_unique<CompanionAiController>(kind);
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void.
    EXPECT_EQ(c->LoadAiScript(CompanionAiController::ScriptFile(kind)), 0);
    return c;
  }
  // Anything that is not a number, such as a global the script never set, reads as -999, so it
  // cannot pass for one of the -1 answers the tests expect. A string that Lua can convert counts
  // as a number.
  double Global(CompanionAiController& c, const char* name) {
    lua_State* L = c.Sandbox().State();
    lua_getglobal(L, name);
    const double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -999;
    lua_pop(L, 1);
    return v;
  }
  std::string GlobalText(CompanionAiController& c, const char* name) {
    lua_State* L = c.Sandbox().State();
    lua_getglobal(L, name);
    const char* t = lua_tostring(L, -1);
    std::string out = t ? t : "<nil>";
    lua_pop(L, 1);
    return out;
  }
  // One AI call now (past the rate limit).
  int Frame(CompanionAiController& c, uint32_t gid = kHomunId) {
    kit_.clock.Advance(CompanionAiController::kRunInterval);
    return c.RunAiFrame(gid);
  }
  void Connect() {
    ASSERT_TRUE(GetServerConnection()->Connect(server_.Address()));
    ASSERT_TRUE(server_.Accept());
  }
  // Returns what the client has sent since the last call. The marker goes out last on the same
  // ordered connection, so once it arrives everything sent before it has arrived too. That lets a
  // test prove that nothing was sent without waiting for a timeout.
  std::vector<Bytes> Sent() {
    const Bytes marker = qftest::FixedPacket(0x0187, 6, 0x5A);
    GetServerConnection()->Send(static_cast<int>(marker.size()), marker.data());
    for (;;) {
      std::vector<Bytes> packets = server_.ReceivedPackets();
      if (!packets.empty() && packets.back() == marker) {
        packets.pop_back();
        server_.ClearReceived();
        return packets;
      }
      // Asks for one byte more than is there now, so a marker that has arrived in part leads to
      // another round and not to a wrong result.
      if (!server_.WaitForBytes(server_.Received().size() + 1)) {
        ADD_FAILURE() << "the marker did not arrive";
        return {};
      }
    }
  }

  qftest::ActorFixture kit_;
  AiModeLog mode_;
  // Members are built in the order of declaration: map_ takes kit_ and mode_ and has to follow
  // them, and world_ refers into map_.
  qftest::MapModeBinding map_{kit_, mode_, kAiMapSide, kAiMapSide};
  World& world_ = map_.world;
  LocalPlayer player_;
  std::vector<std::unique_ptr<GameActor>> actors_;
  Companion *homun_ = nullptr, *merc_ = nullptr, *monster_ = nullptr;
  qftest::ScriptedServer server_;
};

// The refused try after 139 ms must not restart the interval: 1 ms later, 140 ms after the last
// real call, the script runs again.
TEST_F(CompanionAiTest, CallsAtMostEvery140Ms) {
  auto c = Load("");
  kit_.clock.Advance(1000);
  EXPECT_EQ(c->RunAiFrame(kHomunId), 0);
  EXPECT_EQ(Global(*c, "calls"), 1);
  kit_.clock.Advance(139);
  c->RunAiFrame(kHomunId);
  EXPECT_EQ(Global(*c, "calls"), 1);
  kit_.clock.Advance(1);
  c->RunAiFrame(kHomunId);
  EXPECT_EQ(Global(*c, "calls"), 2);
  kit_.clock.Advance(140);
  c->RunAiFrame(kHomunId);
  EXPECT_EQ(Global(*c, "calls"), 3);
}

// A script whose calls take long (here each call spends 300 ms of the clock) is called less
// often: it takes at most about a fifth of the time, and is still called.
int SpendClock(lua_State* L) {
  // The pointer given to Register comes back to the function as its first upvalue, so the clock
  // needs no global variable.
  auto* clock = static_cast<plat::testing::FakeClock*>(lua_touserdata(L, lua_upvalueindex(1)));
  clock->Advance(uint32_t(luaL_checknumber(L, 1)));
  return 0;
}

TEST_F(CompanionAiTest, ASlowScriptIsCalledLessOften) {
  auto c = Load("Spend(300)");
  ASSERT_TRUE(c->Sandbox().Register("Spend", SpendClock, &kit_.clock));
  const uint32_t start = kit_.clock.TimeMs();
  // The spent 300 ms also move this clock, so the loop covers 20 seconds including the script's
  // own time.
  while (kit_.clock.TimeMs() - start < 20000) {
    kit_.clock.Advance(10);  // a frame
    EXPECT_EQ(c->RunAiFrame(kHomunId), 0);
  }
  const double calls = Global(*c, "calls");
  // The lower bound catches a script that is shut out for good. The upper one allows a quarter of
  // 20000 ms, 5000 ms, which is 16 calls of 300 ms, a little above the fifth aimed for.
  EXPECT_GE(calls, 5);
  EXPECT_LE(calls * 300, 20000 * 0.25) << calls << " calls";
  // Quick calls keep the interval.
  auto quick = Load("Spend(20)");
  ASSERT_TRUE(quick->Sandbox().Register("Spend", SpendClock, &kit_.clock));
  // A call of 20 ms in a round of 160 ms takes an eighth of the time, below the fifth, so all ten
  // frames reach the script.
  for (int i = 0; i < 10; ++i) Frame(*quick);
  EXPECT_EQ(Global(*quick, "calls"), 10);
}

// The frame after the motion has ended does two things: it puts the companion back to standing and
// calls the script.
TEST_F(CompanionAiTest, NoCallDuringAnAttackMotion) {
  auto c = Load("");
  homun_->m_state = AS_ATTACK;
  homun_->m_isMotionFinished = 0;
  Frame(*c);
  EXPECT_EQ(Global(*c, "calls"), 0);
  homun_->m_isMotionFinished = 1;
  Frame(*c);
  EXPECT_EQ(Global(*c, "calls"), 1);
  EXPECT_EQ(homun_->m_state, AS_STAND);
}

// The first frame with the mark set starts the feeding action and skips the script. The next one
// runs the script with the mark still in place. Once 3000 ms more have passed, the frame clears
// the mark and returns the companion to standing.
TEST_F(CompanionAiTest, FeedingPausesOnlyTheTickItBegins) {
  auto c = Load("");
  g_session.m_homun.feedMark = 29;
  Frame(*c);
  EXPECT_EQ(Global(*c, "calls"), 0);
  EXPECT_EQ(homun_->m_baseAction, 56);
  Frame(*c);
  EXPECT_EQ(Global(*c, "calls"), 1);  // the script runs while the pause lasts
  EXPECT_EQ(g_session.m_homun.feedMark, 29);
  kit_.clock.Advance(3000);
  c->RunAiFrame(kHomunId);
  EXPECT_EQ(g_session.m_homun.feedMark, 0);
  EXPECT_EQ(homun_->m_state, AS_STAND);
  EXPECT_EQ(homun_->m_baseAction, 0);
  // The mercenary never pauses.
  auto m = Load("", 1);
  g_session.m_merc.feedMark = 29;
  Frame(*m, kMercId);
  EXPECT_EQ(Global(*m, "calls"), 1);
}

TEST_F(CompanionAiTest, AMissingUserScriptIsReportedWithoutFallback) {
  // The default script is present and valid, so a quiet fallback to it would load, return 0 and be
  // noticed.
  Script("AI/AI.lua", "function AI(id) end");
  g_session.onHoUserAI = 1;
  qftest::MessageBoxScript boxes;
  boxes.Expect("cannot read ./AI/USER_AI/AI.lua");
  CompanionAiController c(0);
  EXPECT_EQ(c.LoadAiScript(CompanionAiController::ScriptFile(0)), 3);
  EXPECT_FALSE(c.HasState());
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].caption, "AI.lua error");
  EXPECT_EQ(c.LoadAiScript(nullptr), 1);
}

// An error in a call drops the Lua state, so a new load is needed before the script can run again.
// The test follows that cycle: failure, refusal during the back-off, retry, the same failure
// without a box, then a changed file.
TEST_F(CompanionAiTest, ABrokenScriptShowsOneBoxAndWaitsForItsRetry) {
  qftest::MessageBoxScript boxes;
  boxes.Expect("instruction budget");
  auto c = Load("while true do end");
  EXPECT_EQ(Frame(*c), 1);
  EXPECT_FALSE(c->HasState());
  // Within the back-off nothing is loaded; afterwards the same error shows no second box.
  EXPECT_EQ(c->LoadAiScript("./AI/AI.lua"), 3);
  kit_.clock.Advance(CompanionAiController::kFirstBackoff);
  EXPECT_EQ(c->LoadAiScript("./AI/AI.lua"), 0);
  EXPECT_EQ(Frame(*c), 1);
  EXPECT_EQ(boxes.Calls().size(), 1u);
  // A mended file is taken at once, before the back-off has passed.
  Script("AI/AI.lua", "function AI(id) mended = id end");
  // No time has passed since the second failure, so this 0 can come only from the changed file.
  EXPECT_EQ(c->LoadAiScript("./AI/AI.lua"), 0);
  EXPECT_EQ(Frame(*c), 0);
  EXPECT_EQ(Global(*c, "mended"), kHomunId);
}

// Loading runs the top level of the file and does not look for AI; the missing function shows up
// when the first frame calls it.
TEST_F(CompanionAiTest, ScriptWithoutAiLoadsAndFailsOnItsFirstCall) {
  qftest::MessageBoxScript boxes;
  boxes.Expect("attempt to call a nil value");
  Script("AI/AI.lua", "x = 1");
  CompanionAiController c(0);
  EXPECT_EQ(c.LoadAiScript("./AI/AI.lua"), 0);
  EXPECT_EQ(Frame(c), 1);
  EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(CompanionAiTest, WrongArgumentTypesEndTheCall) {
  qftest::MessageBoxScript boxes;
  boxes.Expect("bad argument #1 to 'Move'");
  // Lua would accept a numeric string as a number; 'here' cannot be converted, so the function
  // raises an error and the frame returns 1.
  auto c = Load("Move('here', 1, 2)");
  EXPECT_EQ(Frame(*c), 1);
}

TEST_F(CompanionAiTest, RequestsOnTheConnection) {
  Connect();
  auto c = Load(R"(
    if step == 1 then Move(id, 34, 10) end          -- 24 cells away: sent
    if step == 2 then Move(id, 35, 10) end          -- 25: not sent
    if step == 3 then Move(5002, 11, 10) end        -- the mercenary's id: not this companion
    if step == 4 then Move(id, 10, -1) Move(id, 10, 40) end  -- outside the map
    if step == 5 then MoveToOwner(id) end
    if step == 6 then Attack(id, 110000001) Attack(id, 110000001) end
    if step == 7 then Attack(id, 5002) end          -- the mercenary is no target
  )");
  // Id 5001 is 0x1389, sent low byte first as 89 13 00 00. The cell is packed as ten bits of x,
  // ten of y and four more bits: 34 is 0000100010 and 10 is 0000001010, which together with 0000
  // make 08 80 A0.
  const Bytes move = {0x32, 0x02, 0x89, 0x13, 0x00, 0x00, 0x08, 0x80, 0xA0};
  const Bytes toOwner = {0x34, 0x02, 0x89, 0x13, 0x00, 0x00};
  const Bytes attack = {0x33, 0x02, 0x89, 0x13, 0x00, 0x00, 0x81, 0x77, 0x8E, 0x06, 0x00};
  // The script orders two attacks in one call in step 6; the interval of 500 ms lets the first
  // through and drops the second, so one packet is expected.
  g_session.m_homun.attackInterval = 500;
  const std::vector<std::vector<Bytes>> expected = {{move}, {}, {}, {}, {toOwner}, {attack}, {}};
  for (size_t step = 1; step <= expected.size(); ++step) {
    SCOPED_TRACE(step);
    // The script reads this global, so one loaded controller walks through all the cases and keeps
    // its attack time between them.
    lua_pushnumber(c->Sandbox().State(), double(step));
    lua_setglobal(c->Sandbox().State(), "step");
    EXPECT_EQ(Frame(*c), 0);
    EXPECT_EQ(Sent(), expected[step - 1]);
  }
  // The attack interval past, the next order goes out.
  kit_.clock.Advance(500);
  lua_pushnumber(c->Sandbox().State(), 6);
  lua_setglobal(c->Sandbox().State(), "step");
  Frame(*c);
  EXPECT_EQ(Sent().size(), 1u);
}

// A command comes back as a table of type, level, skill id, x and y, hence "8 3 8013 11 12".
// Reading takes it away, so the second GetMsg gives a lone 0. The reserved command has its own
// slot and is not used up by GetMsg.
TEST_F(CompanionAiTest, CommandsAreReadOnce) {
  AiCommandRecord r;
  r.type = 8, r.x = 11, r.y = 12, r.level = 3, r.skillId = 8013;
  homun_->SetAiMsg(r, 0);
  // The record still holds the skill and the cell of the first command, yet type 3 hands the
  // script just its type and target.
  r.type = 3, r.targetId = int32_t(kMonsterId);
  homun_->SetAiResMsg(r, 0);
  auto c = Load(R"(
    local m = GetMsg(id)
    first = table_text(m)
    second = table_text(GetMsg(id))
    reserved = table_text(GetResMsg(id))
    other = tostring((GetMsg(5002)))
  )");
  // The helper goes in after Load because Load creates the Lua state. The script looks the name up
  // when AI is called, so defining it before the first frame is early enough.
  ASSERT_TRUE(c->Sandbox().RunChunk(
      "function table_text(t) local s = '' for i = 1, 5 do if t[i] then s = s .. t[i] .. ' ' end end return s end",
      "=helpers", nullptr));
  Frame(*c);
  EXPECT_EQ(GlobalText(*c, "first"), "8 3 8013 11 12 ");
  EXPECT_EQ(GlobalText(*c, "second"), "0 ");
  EXPECT_EQ(GlobalText(*c, "reserved"), "3 110000001 ");
  // The extra parentheses in the script turn a missing result into nil; tostring with no argument
  // at all would raise an error.
  EXPECT_EQ(GlobalText(*c, "other"), "nil");
}

// The first argument of GetV picks the value. Invisibility hides the monster's cell, giving -1 for
// both coordinates, and makes IsMonster answer 0. An id that no actor has gives -1.
TEST_F(CompanionAiTest, ValuesByVariant) {
  monster_->m_option = 0x40;  // invisible
  player_.m_option = 0x02;    // hidden, yet its own cell is given
  homun_->m_targetGid = int32_t(kMonsterId);
  g_session.m_homun.aiValue = 7;
  auto h = Load(R"(
    ax, ay = GetV(1, 110000001)
    px, py = GetV(1, 2000001)
    own = GetV(0, id)
    state = GetV(3, id)
    v4 = GetV(4, id)
    target = GetV(5, id)
    range = GetV(6, id, 8001)
    htype = GetV(7, id)
    n12 = select('#', GetV(12, id))
    same = GetV(2, id, 99)
    none = GetV(3, 424242)
    monster = IsMonster(110000001)
    nobody = IsMonster(424242)
  )");
  Frame(*h);
  EXPECT_EQ(Global(*h, "ax"), -1);
  EXPECT_EQ(Global(*h, "ay"), -1);
  EXPECT_EQ(Global(*h, "px"), 9);
  EXPECT_EQ(Global(*h, "py"), 9);
  EXPECT_EQ(Global(*h, "own"), kOwnId);
  EXPECT_EQ(Global(*h, "state"), 0);
  EXPECT_EQ(Global(*h, "v4"), 7);
  EXPECT_EQ(Global(*h, "target"), kMonsterId);
  EXPECT_EQ(Global(*h, "range"), 1);  // not in the skill list
  EXPECT_EQ(Global(*h, "htype"), 1);
  // select('#', ...) counts results, so it tells a call that returns nothing from one that returns
  // nil. Variant 12 returns nothing for the homunculus, variant 7 nothing for the mercenary.
  EXPECT_EQ(Global(*h, "n12"), 0);
  EXPECT_EQ(Global(*h, "same"), 99);
  EXPECT_EQ(Global(*h, "none"), -1);
  EXPECT_EQ(Global(*h, "monster"), 0);  // hidden
  EXPECT_EQ(Global(*h, "nobody"), 0);

  auto m = Load("n7 = select('#', GetV(7, id)) mtype = GetV(12, id) state = GetV(3, 110000001)", 1);
  Frame(*m, kMercId);
  EXPECT_EQ(Global(*m, "n7"), 0);
  EXPECT_EQ(Global(*m, "mtype"), 1);  // job 6017 is below the typed range
  // The monster is still invisible, but its state can be read: 0 and not the -1 of an unknown id.
  EXPECT_EQ(Global(*m, "state"), 0);
}

TEST_F(CompanionAiTest, ActorsAndSkillMessages) {
  auto c = Load(R"(
    local t = GetActors()
    n = 0 for i, v in ipairs(t) do n = n + 1 last = v end
    bad = tostring((SkillObject(id, 1, 8000, 110000001)))
    support = SkillObject(id, 2, 8226, 2000001)
    SkillGround(id, 5, 8013, 11, 12)
    SkillGround(id, 5, 8200, 11, 12)
    SkillGround(id, 5, 8013, 1024, 12)
  )");
  Frame(*c);
  EXPECT_EQ(Global(*c, "n"), 4);  // three actors, then the player's own id
  EXPECT_EQ(Global(*c, "last"), kOwnId);
  EXPECT_EQ(GlobalText(*c, "bad"), "nil");
  EXPECT_EQ(Global(*c, "support"), 1);
  std::vector<std::vector<int32_t>> got;
  for (const auto& s : mode_.sent) got.push_back({s.message, s.a, s.b, s.c, s.d});
  // Both accepted skills send their message followed by message 28. Skill 8000, ground skill 8200
  // and the x of 1024, far outside the 40 cells, leave no trace in the list. The values of message
  // 77 are skill, x, y and level.
  const std::vector<std::vector<int32_t>> want = {
      {76, 8226, int32_t(kOwnId), 2, 0}, {28, 0, 0, 0, 0}, {77, 8013, 11, 12, 5}, {28, 0, 0, 0, 0}};
  EXPECT_EQ(got, want);
  // A busy companion sends no skill, yet a support skill still answers 1.
  mode_.sent.clear();
  homun_->m_state = AS_DEAD;
  Frame(*c);
  EXPECT_EQ(Global(*c, "support"), 1);
  // Two messages still go out, but the first is 28 and no longer 76 with the skill.
  ASSERT_EQ(mode_.sent.size(), 2u);
  EXPECT_EQ(mode_.sent[0].message, 28);
}

TEST_F(CompanionAiTest, TraceAiAppendsChangedLinesWhileSwitchedOn) {
  auto c = Load("TraceAI(text)");
  // The text is passed through a global, so the same loaded script can trace a different line in
  // each frame.
  const auto setText = [&](const char* t) {
    lua_pushstring(c->Sandbox().State(), t);
    lua_setglobal(c->Sandbox().State(), "text");
  };
  setText("off");
  Frame(*c);
  EXPECT_FALSE(std::filesystem::exists(kit_.data.Path() / "TraceAI.txt"));
  g_session.m_isAiTrace = 1;
  // The second "one" repeats the line before it and is not written, so three calls leave two
  // lines.
  for (const char* t : {"one", "one", "two"}) {
    setText(t);
    Frame(*c);
  }
  const Bytes file = kit_.data.TempGameRoot::Read("TraceAI.txt");
  const std::string text(file.begin(), file.end());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_NE(text.find("one\r\n"), std::string::npos);
  EXPECT_NE(text.find("two\r\n"), std::string::npos);
  EXPECT_NE(text.find("\xB3\xE2 "), std::string::npos) << "the year mark in code page 949";
  // Other fixtures share the session and do not run this one's SetUp, so the switch is turned off
  // here.
  g_session.m_isAiTrace = 0;
}

}  // namespace
