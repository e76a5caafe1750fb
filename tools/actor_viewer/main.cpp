// actor_viewer: shows a data-kit actor (body and head over eight directions, its ground shadow)
// drawn through the sprite drawing on the client's device, animated by the clock. Left and right
// arrow keys turn it by 45 degrees; Escape or closing the window ends it. The kit's sprites are
// written into a temporary game folder first. Each frame prints "frame N direction D action A".
// With --player it shows the kit's dressed local player on an open 24 x 24 cell grid instead:
// a left click walks it to the clicked cell, a right click turns it towards the cell (the viewer's
// click grid: 10 screen pixels a cell around the character); each frame also prints its cell, and
// each request the player makes prints "request ID A B at T" (151 walk, 152 turn). A stand-in
// server answers a walk request 600 ms later with the walk itself.
// For scripted runs: --frames N ends after N frames, --shot PREFIX writes each frame as
// PREFIX<n>.ppm, --press-left K posts a left-arrow key (the platform's test input) after frame K,
// --click K X Y B clicks button B (0 left, 1 right) at (X, Y) after frame K through the platform's
// test mouse, --ms-per-frame N runs on a fake clock advanced N ms a frame.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_object.h"
#include "actor/local_player.h"
#include "core/app_globals.h"
#include "core/device_settings.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/frame_writer.h"
#include "datakit/map_writer.h"
#include "engine/3d_device.h"
#include "engine/formats/gat_res.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "net/game_packet_decoding.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/mouse.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "world/path_finder.h"
#include "world/view.h"
#include "world/world.h"

namespace {

GameObject* g_actor = nullptr;
bool g_open = true;

constexpr int kGridSide = 24;
constexpr int kPixelsPerCell = 10;
constexpr uint32_t kReplyDelayMs = 600;

// The game mode the local player talks to: it prints the requests and answers a walk request
// after kReplyDelayMs with the walk from the player's cell, as a map server would.
class ViewerMode : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == LocalPlayer::MM_REQ_MOVE || message == LocalPlayer::MM_REQ_CHANGE_DIR) {
      std::printf("request %d %d %d at %u\n", message, int(a), int(b), plat::TimeMs());
      if (message == LocalPlayer::MM_REQ_MOVE) {
        m_replyDue = true;
        m_replyTime = plat::TimeMs() + kReplyDelayMs;
        m_replyX = int32_t(a);
        m_replyY = int32_t(b);
      }
    }
    (void)c;
    return 0;
  }
  // The stand-in server's answer, once due.
  void Answer(LocalPlayer* player) {
    if (!m_replyDue || int32_t(plat::TimeMs() - m_replyTime) < 0) return;
    m_replyDue = false;
    ActorMoveRecord move;
    move.serverTick = int32_t(g_session.GetServerTime());
    move.startX = player->m_cellX;
    move.startY = player->m_cellY;
    move.subX = move.subY = 8;
    move.destX = m_replyX;
    move.destY = m_replyY;
    player->SendMsg(nullptr, OM_MOVE, reinterpret_cast<intptr_t>(&move), 0, 0);
  }

 private:
  bool m_replyDue = false;
  uint32_t m_replyTime = 0;
  int32_t m_replyX = 0, m_replyY = 0;
};

struct Click {
  long frame;
  int x, y, button;
};

// The test mouse's states for a click at (x, y): there with the button down, then up.
void InjectClick(const Click& c) {
  plat::input::MouseState down;
  down.dx = c.x - g_mouse.GetXPos();
  down.dy = c.y - g_mouse.GetYPos();
  down.buttons[c.button & 1] = 0x80;
  plat::testing::Input::InjectMouse(down);
  plat::testing::Input::InjectMouse(plat::input::MouseState{});
}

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
               "usage: actor_viewer [--frames N] [--shot PREFIX] [--press-left K] [--size W H]\n"
               "                    [--player] [--click K X Y B]... [--ms-per-frame N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string shot;
  long frames = -1, pressLeft = -1, msPerFrame = 0;
  int width = 160, height = 120;
  bool withPlayer = false;
  std::vector<Click> clicks;
  for (int i = 1; i < argc; ++i) {
    auto arg = [&](int k) { return i + k < argc ? argv[i + k] : nullptr; };
    if (!std::strcmp(argv[i], "--frames") && arg(1)) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--shot") && arg(1)) {
      shot = argv[++i];
    } else if (!std::strcmp(argv[i], "--press-left") && arg(1)) {
      pressLeft = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--player")) {
      withPlayer = true;
    } else if (!std::strcmp(argv[i], "--ms-per-frame") && arg(1)) {
      msPerFrame = std::strtol(argv[++i], nullptr, 10);
      if (msPerFrame <= 0 || msPerFrame > 60000) return Usage();
    } else if (!std::strcmp(argv[i], "--click") && arg(4)) {
      clicks.push_back({std::strtol(arg(1), nullptr, 10), std::atoi(arg(2)), std::atoi(arg(3)),
                        std::atoi(arg(4))});
      i += 4;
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
  g_session.FillJobResourceNames();
  std::unique_ptr<plat::testing::FakeClock> fakeClock;
  if (msPerFrame > 0) fakeClock = std::make_unique<plat::testing::FakeClock>(100000);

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
  SetMainWindow(window);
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
  if (withPlayer) {
    // The open grid, the world and the game mode the player walks in.
    datakit::GatDesc gat;
    gat.width = gat.height = kGridSide;
    gat.cells.resize(size_t(kGridSide) * kGridSide);
    const auto gatPath = root / "data" / "viewer.gat";
    const std::vector<uint8_t> gatBytes = datakit::MapWriter::Gat(gat);
    std::ofstream(gatPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(gatBytes.data()), std::streamsize(gatBytes.size()));
    C3dAttr grid;
    World world;
    ViewerMode mode;
    if (!grid.Load("viewer.gat") || !g_mouse.Init()) {
      std::fprintf(stderr, "actor_viewer: no grid or no mouse\n");
      status = 1;
    } else {
      plat::testing::Input::InjectMouse(plat::input::MouseState{});
      g_mouse.Poll();
      world.m_attr = &grid;
      mode.m_world = &world;
      GetPathFinder().SetGrid(&grid);
      g_modeMgr.m_curMode = &mode;
      g_modeMgr.m_curModeType = MT_GAME;
      BindActorServices(&world, nullptr);
      services.cameraYaw = [](float* yaw) {
        *yaw = 0;
        return true;
      };
      services.cameraDistance = [](float* d) {
        *d = 400;
        return true;
      };
      services.playWave = [](const char*, float, float, float, int, int, float) {};
      // The dressed swordman of the kit at the grid's middle.
      g_session.m_startX = g_session.m_startY = kGridSide / 2;
      g_session.m_startDir = 0;
      g_session.m_walkSpeed = 150;
      g_session.m_job = 1;
      g_session.m_sex = 1;
      g_session.m_spriteParts = {2, 2, 0, 0, 0, 1, 20, 17};
      g_session.SetServerTime(plat::TimeMs());
      auto* player = new LocalPlayer();
      player->m_cellX = player->m_cellY = kGridSide / 2;
      world.m_player = player;
      world.m_objectList.push_back(player);
      for (long frame = 1; status == 0 && g_open && frames != 0; ++frame) {
        plat::win::Message m;
        while (plat::win::PeekMessage(m)) {
          if (m.msg == plat::win::kWmQuit) g_open = false;
          plat::win::TranslateMessage(m);
          plat::win::DispatchMessage(m);
        }
        g_mouse.Poll();
        // A click at a screen point: the cell that many click-grid cells from the player's.
        const int cx = player->m_cellX + (g_mouse.GetXPos() - width / 2) / kPixelsPerCell;
        const int cy = player->m_cellY + (height / 2 - g_mouse.GetYPos()) / kPixelsPerCell;
        if (g_mouse.GetLBtn() == BTN_PRESSED)
          player->SendMsg(nullptr, LocalPlayer::OM_MOVE_TO_CELL, cx, cy, 0);
        if (g_mouse.GetRBtn() == BTN_PRESSED)
          player->SendMsg(nullptr, LocalPlayer::OM_LOOK_AT, cx, cy, 0);
        mode.Answer(player);
        world.Update();
        mode.WorldToCell(player->m_pos.x, player->m_pos.z, &player->m_cellX, &player->m_cellY);
        std::printf("frame %ld direction %d action %d cell %d %d\n", frame,
                    player->GetViewDirection(player->m_heading), player->m_curAction,
                    player->m_cellX, player->m_cellY);
        std::fflush(stdout);
        // The camera follows the player.
        matrix follow = view;
        follow.m41 = -player->m_pos.x;
        follow.m43 = view.m43 - player->m_pos.z;
        g_renderer->m_frameCount++;
        g_renderer->ClearBackground();
        player->Render(follow);
        g_renderer->DrawScene();
        if (!shot.empty())
          datakit::WriteRenderTargetPpm(shot + std::to_string(frame) + ".ppm", width, height);
        g_renderer->ShowFrame(false);
        for (const Click& c : clicks)
          if (c.frame == frame) InjectClick(c);
        if (frames > 0) --frames;
        if (fakeClock)
          fakeClock->Advance(uint32_t(msPerFrame));
        else
          plat::SleepMs(16);
      }
      std::fflush(stdout);
    }
    g_modeMgr.m_curMode = nullptr;
    GetPathFinder().SetGrid(nullptr);
    mode.m_world = nullptr;
    world.m_attr = nullptr;
    world.ClearObjects();
    BindActorServices(nullptr, nullptr);
    g_mouse.Release();
  } else {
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
