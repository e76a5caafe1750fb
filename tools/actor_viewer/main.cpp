// actor_viewer: shows a data-kit actor (body and head over eight directions, its ground shadow)
// drawn through the sprite drawing on the client's device, animated by the clock. Left and right
// arrow keys turn it by 45 degrees; Escape or closing the window ends it. The kit's sprites are
// written into a temporary game folder first. Each frame prints "frame N direction D action A".
// For scripted runs: --frames N ends after N frames, --shot PREFIX writes each frame as
// PREFIX<n>.ppm, --press-left K posts a left-arrow key (the platform's test input) after frame K.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "actor/actor_services.h"
#include "actor/game_object.h"
#include "core/device_settings.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/frame_writer.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "world/view.h"

namespace {

GameObject* g_actor = nullptr;
bool g_open = true;

intptr_t Proc(plat::win::Window*, uint32_t msg, uintptr_t wParam, intptr_t) {
  if (msg == plat::win::kWmKeyDown && g_actor) {
    // Headings turn against the view direction: left shows the next direction.
    if (wParam == plat::win::kVkLeft) g_actor->m_heading -= 45;
    if (wParam == plat::win::kVkRight) g_actor->m_heading += 45;
    while (g_actor->m_heading < 0) g_actor->m_heading += 360;
    while (g_actor->m_heading >= 360) g_actor->m_heading -= 360;
    if (wParam == plat::win::kVkEscape) g_open = false;
  }
  if (msg == plat::win::kWmClose || msg == plat::win::kWmDestroy) g_open = false;
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: actor_viewer [--frames N] [--shot PREFIX] [--press-left K] [--size W H]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string shot;
  long frames = -1, pressLeft = -1;
  int width = 160, height = 120;
  for (int i = 1; i < argc; ++i) {
    auto arg = [&](int k) { return i + k < argc ? argv[i + k] : nullptr; };
    if (!std::strcmp(argv[i], "--frames") && arg(1)) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--shot") && arg(1)) {
      shot = argv[++i];
    } else if (!std::strcmp(argv[i], "--press-left") && arg(1)) {
      pressLeft = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--size") && arg(2)) {
      width = std::atoi(arg(1));
      height = std::atoi(arg(2));
      i += 2;
      if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return Usage();
    } else {
      return Usage();
    }
  }
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qf-actor-viewer-" + std::to_string(getpid()));
  for (const datakit::KitFile& f : datakit::ActorSpriteKit()) {
    const auto p = root / "data" / f.path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
  }
  plat::fs::SetRoot(root.string());
  g_readFolder = true;
  InitTrigTables();
  g_session.FillClassNames();

  plat::win::WindowDesc desc;
  desc.className = "QuillfenActorViewer";
  desc.title = "actor viewer";
  desc.clientWidth = width;
  desc.clientHeight = height;
  plat::win::Window* window = plat::win::Window::Create(desc);
  DeviceSettings settings;
  settings.width = uint32_t(width);
  settings.height = uint32_t(height);
  settings.bitsPerPixel = 32;
  settings.textureDivisor = 1;
  if (!window || InitDeviceFromSettings(window, settings, 6) != 0) {
    std::fprintf(stderr, "actor_viewer: no drawing device\n");
    std::filesystem::remove_all(root);
    return 1;
  }
  window->SetProc(Proc);
  g_renderer = g_3dDevice.CreateRenderer();
  g_renderer->m_backgroundColor = 0xFF507050u;

  // A fixed camera looking straight at the actor, two screen pixels to an image pixel.
  ActorServices& services = GetActorServices();
  services.cameraYaw = [](float* yaw) {
    *yaw = 0;
    return true;
  };
  services.cameraDistance = [](float* d) {
    *d = 400;
    return true;
  };
  services.playWave = [](const char*, float, float, float, int, int, float) {};
  matrix view = g_identityMatrix;
  view.m43 = g_renderer->m_xScale / 14.0f;
  view.m42 = 30.0f * view.m43 / g_renderer->m_yScale;  // the feet 30 pixels below the centre
  g_spriteSlope = 0;
  g_spriteSlopeFlat = 0;

  int status = 0;
  {
    GameObject actor;
    actor.SetSprRes(Korean("인간족\\몸통\\남\\초보자_남.spr"));
    actor.SetActRes(Korean("인간족\\몸통\\남\\초보자_남.act"));
    if (!actor.GetActRes() || !actor.GetSprRes()) {
      std::fprintf(stderr, "actor_viewer: the kit body did not load\n");
      status = 1;
    }
    actor.m_hasShadow = 1;
    actor.m_motionStartTime = plat::TimeMs();
    actor.SetAction(8, 0, 0);  // the walking group
    g_actor = &actor;
    for (long frame = 1; status == 0 && g_open && frames != 0; ++frame) {
      plat::win::Message m;
      while (plat::win::PeekMessage(m)) {
        if (m.msg == plat::win::kWmQuit) g_open = false;
        plat::win::TranslateMessage(m);
        plat::win::DispatchMessage(m);
      }
      actor.ProcessAnimation();
      std::printf("frame %ld direction %d action %d\n", frame,
                  actor.GetViewDirection(actor.m_heading), actor.m_curAction);
      std::fflush(stdout);
      g_renderer->m_frameCount++;
      g_renderer->ClearBackground();
      actor.Render(view);
      g_renderer->DrawScene();
      if (!shot.empty()) datakit::WriteRenderTargetPpm(shot + std::to_string(frame) + ".ppm", width, height);
      g_renderer->ShowFrame(false);
      if (frame == pressLeft) plat::testing::Input::PostKey(window, plat::win::kVkLeft, true);
      if (frames > 0) --frames;
      if (frames < 0) plat::SleepMs(16);
    }
    g_actor = nullptr;
  }
  GetActorServices() = ActorServices();
  g_textureCache.DestroyAll();
  GetResourceManager()->UnloadAll();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Release();
  window->Destroy();
  std::filesystem::remove_all(root);
  return status;
}
