// map_viewer: draws a map through the world scene (ground, light maps, water, placed models) on
// the client's device. Left and right arrow keys turn the camera; Escape or closing the window
// ends it. --generate W H MODELS SEED writes a data-kit map into a temporary game folder first;
// otherwise --root names a game folder and --map its world file. For scripted runs: --frames N
// ends after N frames, --shot PREFIX writes each frame as PREFIX<n>.ppm, --press-left K posts a
// left-arrow key (the platform's test input) after frame K.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/device_settings.h"
#include "core/math/trig_tables.h"
#include "core/mode.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/frame_writer.h"
#include "datakit/map_generator.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "platform/fs.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "session/session.h"
#include "world/view.h"
#include "world/world.h"
#include "world/world_name_mode.h"

namespace {

View* g_view = nullptr;
bool g_open = true;

intptr_t Proc(plat::win::Window*, uint32_t msg, uintptr_t wParam, intptr_t) {
  if (msg == plat::win::kWmKeyDown && g_view) {
    if (wParam == plat::win::kVkLeft) g_view->AddYaw(45);
    if (wParam == plat::win::kVkRight) g_view->AddYaw(-45);
    if (wParam == plat::win::kVkEscape) g_open = false;
  }
  if (msg == plat::win::kWmClose || msg == plat::win::kWmDestroy) g_open = false;
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: map_viewer --generate W H MODELS SEED | --root <game folder> --map <x.rsw>\n"
               "                  [--frames N] [--shot PREFIX] [--press-left K] [--size W H]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, map, shot;
  datakit::MapGeneratorDesc gen;
  bool generate = false;
  long frames = -1, pressLeft = -1;
  int width = 320, height = 240;
  for (int i = 1; i < argc; ++i) {
    auto arg = [&](int k) { return i + k < argc ? argv[i + k] : nullptr; };
    if (!std::strcmp(argv[i], "--generate") && arg(4)) {
      generate = true;
      gen.width = std::atoi(arg(1));
      gen.height = std::atoi(arg(2));
      gen.models = std::atoi(arg(3));
      gen.seed = uint32_t(std::strtoul(arg(4), nullptr, 10));
      i += 4;
    } else if (!std::strcmp(argv[i], "--root") && arg(1)) {
      root = argv[++i];
    } else if (!std::strcmp(argv[i], "--map") && arg(1)) {
      map = argv[++i];
    } else if (!std::strcmp(argv[i], "--frames") && arg(1)) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--shot") && arg(1)) {
      shot = argv[++i];
    } else if (!std::strcmp(argv[i], "--press-left") && arg(1)) {
      pressLeft = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--size") && arg(2)) {
      width = std::atoi(arg(1));
      height = std::atoi(arg(2));
      i += 2;
    } else {
      return Usage();
    }
  }
  if (!generate && (root.empty() || map.empty())) return Usage();
  if (generate) {
    if (gen.width <= 0 || gen.height <= 0 || gen.width > 1000 || gen.height > 1000 ||
        gen.models < 0)
      return Usage();
    root = (std::filesystem::temp_directory_path() / ("qf-map-viewer-" + std::to_string(getpid())))
               .string();
    // The map and the sprites every actor starts with.
    std::vector<datakit::SampleFile> files = datakit::MapGenerator::Files(gen);
    for (datakit::KitFile& f : datakit::ActorSpriteKit())
      files.push_back({std::move(f.path), std::move(f.bytes)});
    if (!datakit::ModelSamples::Write(root + "/data", files)) {
      std::fprintf(stderr, "map_viewer: cannot write the generated map\n");
      return 1;
    }
    map = gen.name + ".rsw";
  }
  plat::fs::SetRoot(root);
  InitTrigTables();
  g_session.FillClassNames();  // the default sprite's class name

  plat::win::WindowDesc desc;
  desc.className = "QuillfenMapViewer";
  desc.title = "map viewer";
  desc.clientWidth = width;
  desc.clientHeight = height;
  plat::win::Window* window = plat::win::Window::Create(desc);
  DeviceSettings settings;
  settings.width = uint32_t(width);
  settings.height = uint32_t(height);
  settings.bitsPerPixel = 32;
  settings.textureDivisor = 1;
  if (!window || InitDeviceFromSettings(window, settings, 6) != 0) {
    std::fprintf(stderr, "map_viewer: no drawing device\n");
    return 1;
  }
  window->SetProc(Proc);
  g_renderer = g_3dDevice.CreateRenderer();
  g_renderer->m_backgroundColor = 0xFF6080A0u;

  WorldNameMode mode;
  mode.name = map;
  World world;
  world.m_mode = &mode;
  world.m_hooks.progress = [](int) {};
  world.m_hooks.makePlayer = [] { return new LocalPlayer(); };
  int status = 0;
  if (!world.Load()) {
    std::fprintf(stderr, "map_viewer: %s did not load\n", map.c_str());
    status = 1;
  } else {
    // Every model in place before the first frame, so scripted frames are the same each run.
    world.WaitModelThread();
    world.m_numNewModels.store(int32_t(world.m_models.size()) - world.BinnedModelCount());
    world.Update();
    View view;
    view.m_world = &world;
    view.Reset();
    view.m_distance = view.m_targetDistance = 180;
    g_view = &view;
    for (long frame = 1; g_open && frames != 0; ++frame) {
      plat::win::Message m;
      while (plat::win::PeekMessage(m)) {
        if (m.msg == plat::win::kWmQuit) g_open = false;
        plat::win::TranslateMessage(m);
        plat::win::DispatchMessage(m);
      }
      // Whole glides per frame: the camera settles on its targets before it is drawn.
      for (int tick = 0; tick < 60; ++tick) {
        world.Update();
        view.Update();
        world.m_ground->AdvanceWater();
      }
      g_renderer->m_frameCount++;
      g_renderer->ClearBackground();
      view.Render();
      g_renderer->DrawScene();
      if (!shot.empty()) datakit::WriteRenderTargetPpm(shot + std::to_string(frame) + ".ppm", width, height);
      g_renderer->ShowFrame(false);
      if (frame == pressLeft) plat::testing::Input::PostKey(window, plat::win::kVkLeft, true);
      if (frames > 0) --frames;
    }
    g_view = nullptr;
  }
  world.Unload();
  // Resources first: they give their textures back to the cache.
  GetResourceManager()->UnloadAll();
  g_textureCache.DestroyAll();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Release();
  window->Destroy();
  if (generate) std::filesystem::remove_all(root);
  return status;
}
