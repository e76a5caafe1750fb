// The effect table on the demo map. The game mode enters the demo folder's map (written by the
// quillfen-demo-data program beside the viewer, with still water); for every id the world is
// reset (a fresh local player at the same spot, the map's own objects again), the effect is
// launched on the player from the same seed and the world and camera advance one tick at a time
// on a fake clock. Waves and shakes are recorded instead of played, so each id's record depends
// on nothing but the id.
#include "map_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actor/actor_services.h"
#include "actor/local_player.h"
#include "core/device_settings.h"
#include "core/file.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/frame_writer.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "platform/window.h"
#include "session/session.h"
#include "table.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace viewer {
namespace {

namespace fs = std::filesystem;

// The world and camera settle this many ticks before the first effect.
constexpr int kSettleTicks = 40;
constexpr int32_t kStartCell = 50;

// The demo folder written into `root` by the quillfen-demo-data program beside this one.
bool WriteDemoFolder(const fs::path& root) {
  std::error_code ec;
  const fs::path tool = fs::read_symlink("/proc/self/exe", ec).parent_path() / "quillfen-demo-data";
  if (ec || !fs::exists(tool)) {
    std::fprintf(stderr, "effect_viewer: no quillfen-demo-data beside the viewer\n");
    return false;
  }
  const std::string command =
      "'" + tool.string() + "' --no-movie --still-water '" + root.string() + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}

// One world tick: the objects and the camera, the clock a frame on.
void Tick(GameMode& mode, plat::testing::FakeClock& clock) {
  g_ticksThisFrame = 1;
  mode.m_world->Update();
  mode.m_view->Update();
  clock.Advance(16);
}

// The part of the frame the effects on the player fill: 128 pixels across its middle, from the
// top down to a little below the player's feet (the middle of the frame), at most 160 high. Cut
// to it, a change of a small effect is a large share of the pixels held against the tolerance.
struct Cut {
  int x, y, w, h;
};
Cut PlayerCut(int width, int height) {
  const int w = std::min(width, 128), h = std::min(height / 2 + 24, 160);
  return {(width - w) / 2, std::max(0, height / 2 + 24 - h), w, h};
}

void DrawWorld(GameMode& mode) {
  g_renderer->m_frameCount++;
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
}

}  // namespace

int RunMapTable(const MapTableRun& run) {
  fs::path root = run.data;
  const bool ownRoot = run.data.empty();
  if (ownRoot) {
    root = fs::temp_directory_path() / ("qf-effect-table-" + std::to_string(getpid()));
    if (!WriteDemoFolder(root)) {
      fs::remove_all(root);
      return 1;
    }
  }
  if (!run.out.empty()) fs::create_directories(run.out);
  plat::fs::SetRoot(root.string());
  g_readFolder = true;
  long current = -1;
  std::string lines;  // the table's lines of the effect being played
  // What could not be opened is told on stderr with the effect id that asked for it, and kept
  // in the table as a "<id> missing <what>" line: a file the kit stops writing shows as a change.
  auto tell = [&current, &lines](const char* text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::fprintf(stderr, "effect_viewer: effect %ld: %s\n", current, line.c_str());
    for (const char* missing : {"ResourceError", "no effect animation", "no wave"})
      if (current >= 0 && line.rfind(missing, 0) == 0)
        lines += std::to_string(current) + " missing " + line + "\n";
  };
  plat::SetMessageBoxHandler([&tell](const plat::MessageBoxCall& call) {
    tell(call.text.c_str());
    return plat::kIdOk;
  });
  InitTrigTables();
  g_session.FillClassNames();
  g_session.FillJobResourceNames();
  // A swordsman with the second hair style on the demo servers' start cell, the middle of the map.
  g_session.m_accountId = 2000001;
  g_session.m_job = 1;
  g_session.m_sex = 1;
  g_session.m_spriteParts[0] = 2;
  g_session.m_startX = g_session.m_startY = kStartCell;
  plat::SettingsStore settings;
  plat::UseSettingsStore(&settings);
  plat::testing::FakeClock clock(100000);

  plat::win::WindowDesc desc;
  desc.className = "QuillfenEffectTable";
  desc.title = "effect table";
  desc.clientWidth = run.width;
  desc.clientHeight = run.height;
  plat::win::Window* window = plat::win::Window::Create(desc);
  DeviceSettings device;
  device.width = uint32_t(run.width);
  device.height = uint32_t(run.height);
  device.bitsPerPixel = 32;
  device.textureDivisor = 1;
  if (!window || InitDeviceFromSettings(window, device, 6) != 0) {
    std::fprintf(stderr, "effect_viewer: no drawing device\n");
    if (ownRoot) fs::remove_all(root);
    return 1;
  }
  g_renderer = g_3dDevice.CreateRenderer();
  windowMgr.SetScreenSize(run.width, run.height);

  double percent = 1;
  int channel = 6;
  if (!run.compare.empty()) ReadTolerance(run.compare, &percent, &channel);
  int status = 0;
  std::string tableText;
  long tick = 0;
  {
    GameMode mode;
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    mode.OnInit("demo.rsw");
    windowMgr.RemoveAllWindows();
    mode.m_world->WaitModelThread();
    for (int i = 0; i < kSettleTicks; ++i) Tick(mode, clock);
    const vector3d start = mode.m_world->m_player ? mode.m_world->m_player->m_pos : vector3d{};

    GetActorServices().playWave = [&](const char* name, float, float, float, int, int, float) {
      if (!GetResourceManager()->Exists(name)) tell((std::string("no wave ") + name).c_str());
      lines += std::to_string(current) + " " + std::to_string(tick) + " wave " + name + "\n";
    };
    EffectEnv& env = GetEffectEnv();
    env.shake = [&](int32_t kind) {
      lines += std::to_string(current) + " " + std::to_string(tick) + " shake " +
               std::to_string(kind) + "\n";
    };
    env.notice = [&tell](const char* text) { tell((std::string("notice ") + text).c_str()); };
    env.trace = tell;

    lines.clear();
    for (long id = run.firstId; id <= run.lastId; ++id) {
      current = id;
      SeedGameRand(uint32_t(run.seed));
      mode.ResetWorld();
      LocalPlayer* player = mode.m_world->m_player;
      if (!player) {
        std::fprintf(stderr, "effect_viewer: the demo map made no player\n");
        status = 1;
        break;
      }
      player->m_pos = start;
      mode.m_view->m_at = mode.m_view->m_followPos = start;
      g_ticksThisFrame = 1;
      tick = 0;
      const bool launched = player->LaunchEffect(int32_t(id), {0, 0, 0}, 0) != nullptr;
      if (!launched) lines += std::to_string(id) + " none\n";
      const bool framed =
          std::find(run.frameIds.begin(), run.frameIds.end(), id) != run.frameIds.end();
      size_t next = 0;
      for (tick = 0; launched && next < run.times.size(); ++tick) {
        Tick(mode, clock);
        for (; next < run.times.size() && run.times[next] == tick; ++next) {
          DrawWorld(mode);
          lines += std::to_string(id) + " " + std::to_string(tick) + " frame " +
                   Thumbnail(run.width, run.height) + "\n";
          if (framed && !run.out.empty()) {
            const std::string name =
                "effect_" + std::to_string(id) + "_" + std::to_string(tick) + ".ppm";
            const fs::path frame = fs::path(run.out) / name;
            const Cut cut = PlayerCut(run.width, run.height);
            datakit::WritePpm(frame.string(), cut.w, cut.h,
                              datakit::ReadRenderTargetRgb(cut.x, cut.y, cut.w, cut.h));
            if (!run.compare.empty() &&
                !FramesMatch(frame, fs::path(run.compare) / name, percent, channel)) {
              std::fprintf(stderr, "effect_viewer: effect %ld: %s differs from %s\n", id,
                           frame.c_str(), (fs::path(run.compare) / name).c_str());
              status = 3;
            }
          }
          g_renderer->ShowFrame(false);
        }
      }
      tableText += lines;
      lines.clear();
    }
    windowMgr.RemoveAllWindows();
    mode.OnExit();
    g_modeMgr.m_curMode = nullptr;
  }
  std::ofstream(run.table, std::ios::binary) << tableText;
  if (!run.compareTable.empty() && !TablesMatch(tableText, run.compareTable)) status = 3;
  GetActorServices() = ActorServices();
  GetEffectEnv() = EffectEnv();
  plat::UseSettingsStore(nullptr);
  g_textureCache.DestroyAll();
  GetResourceManager()->UnloadAll();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Release();
  window->Destroy();
  if (ownRoot) fs::remove_all(root);
  return status;
}

}  // namespace viewer
