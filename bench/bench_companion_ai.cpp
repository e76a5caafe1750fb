// One companion AI frame: the kit's homunculus script in the sandbox (instruction hook and memory
// cap on, native functions reading a world of a dozen actors), against the natural floor, a bare
// lua_pcall of an empty AI in a plain state; the sandbox's empty AI shows what the sandbox adds.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "actor/ai/companion_ai_controller.h"
#include "actor/game_actor.h"
#include "core/mode_manager.h"
#include "datakit/ai_script_kit.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "session/session.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr uint32_t kHomun = 5001, kOwner = 2000001;

class BenchActor : public GameActor {
 public:
  bool OnProcess() override { return true; }
};

// A map of 100 x 100 cells with the owner, its homunculus and ten monsters, the kit script in a
// temporary game folder.
struct AiBenchWorld {
  AiBenchWorld() {
    root = std::filesystem::temp_directory_path() / "qf-bench-companion-ai";
    std::filesystem::create_directories(root / "AI");
    std::ofstream(root / "AI" / "AI.lua") << datakit::KitAiScript();
    std::ofstream(root / "AI" / "empty.lua") << "function AI(id) end";
    plat::fs::SetRoot(root.string());
    grid.m_width = grid.m_height = 100;
    grid.m_cells.resize(100 * 100);
    world.m_attr = &grid;
    mode.m_world = &world;
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    g_session.m_accountId = int32_t(kOwner);
    g_session.m_homun.actorId = int32_t(kHomun);
    player.m_gid = kOwner;
    world.m_player = &player;
    Add(kHomun, 6001, 52, 50);
    for (uint32_t i = 0; i < 10; ++i) Add(110000000 + i, 1002, 40 + int(i) * 2, 60);
  }
  void Add(uint32_t gid, int32_t job, int x, int y) {
    auto a = std::make_unique<BenchActor>();
    a->m_gid = gid;
    a->SetJobId(job);
    mode.CellToWorld(x, y, &a->m_pos.x, &a->m_pos.z);
    world.m_actorList.push_back(a.get());
    actors.push_back(std::move(a));
  }
  std::filesystem::path root;
  C3dAttr grid;
  World world;
  GameMode mode;
  LocalPlayer player;
  std::vector<std::unique_ptr<GameActor>> actors;
};

AiBenchWorld& BenchWorld() {
  static AiBenchWorld w;
  return w;
}

void RunFrames(benchmark::State& state, const char* script) {
  BenchWorld();
  CompanionAiController controller(0);
  if (controller.LoadAiScript(script) != 0) {
    state.SkipWithError("the script did not load");
    return;
  }
  for (auto _ : state) {
    controller.m_lastRun = plat::TimeMs() - CompanionAiController::kRunInterval;
    if (controller.RunAiFrame(kHomun) != 0) {
      state.SkipWithError("the script failed");
      return;
    }
  }
}

void BM_KitScriptFrame(benchmark::State& state) { RunFrames(state, "./AI/AI.lua"); }
void BM_SandboxEmptyAi(benchmark::State& state) { RunFrames(state, "./AI/empty.lua"); }

void BM_BareLuaEmptyAi(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_dostring(L, "function AI(id) end");
  for (auto _ : state) {
    lua_getglobal(L, "AI");
    lua_pushnumber(L, kHomun);
    benchmark::DoNotOptimize(lua_pcall(L, 1, 0, 0));
  }
  lua_close(L);
}

}  // namespace

BENCHMARK(BM_KitScriptFrame);
BENCHMARK(BM_SandboxEmptyAi);
BENCHMARK(BM_BareLuaEmptyAi);
BENCHMARK_MAIN();
