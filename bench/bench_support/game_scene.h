// Shared by the game-frame benchmarks: their scene, opened once for the whole run, and the walks a
// busy map server sends (two of the players standing on their cells walk three cells along x and
// back, in turn, one frame after another).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/testing/fake_clock.h"
#include "support/packet_builder.h"
#include "testserver/demo_map.h"
#include "ui/ui_window_mgr.h"
#include "world/pick_tree.h"
#include "world/view.h"
#include "world/world.h"

namespace qfbench {

// The scene, opened on first use and kept to the end of the run; null when it could not open.
template <typename Scene>
Scene* OpenedOnce() {
  static Scene* scene = [] {
    auto* s = new Scene;
    if (!s->Open()) {
      delete s;
      return static_cast<Scene*>(nullptr);
    }
    return s;
  }();
  return scene;
}

struct WalkCell {
  int x, y;
  bool back = false;
};

// The next two walks among `cells` (actor i is `firstActor` + i; every fifth, an NPC, stands),
// sent through `server` with the server tick `now`.
template <typename Server>
void SendWalks(Server& server, std::vector<WalkCell>& cells, size_t& next, uint32_t firstActor,
               uint32_t now) {
  for (int k = 0; k < 2; ++k) {
    const int i = int(next++ % cells.size());
    if (i % 5 == 4) continue;
    WalkCell& c = cells[size_t(i)];
    const int x1 = c.back ? c.x : c.x + 3;
    const int x0 = c.back ? c.x + 3 : c.x;
    c.back = !c.back;
    qftest::PacketBuilder move(0x0086, 16);
    move.U32(2, firstActor + uint32_t(i));
    uint8_t bytes[6];
    testserver::PackMove(x0, c.y, x1, c.y, bytes);
    for (int b = 0; b < 6; ++b) move.U8(6 + b, bytes[b]);
    move.U32(12, now);
    server.Send(move.Build());
  }
}

// The drawing of a game-screen frame: the view and the windows into the render lists, then the
// scene; false when the device could not draw it.
inline bool DrawGameScreen(GameMode& mode) {
  g_renderer->ClearBackground();
  g_pickTree.Clear();
  mode.m_view->Render();
  windowMgr.BeginFrame();
  windowMgr.Render();
  return g_renderer->DrawScene();
}

// One game frame of 16.7 ms: the packets, one world tick, the view, the windows, the present,
// and the device waited for.
inline void PlayGameFrame(GameMode& mode, plat::testing::FakeClock& clock) {
  clock.Advance(17);
  mode.PollPackets();
  g_ticksThisFrame = 1;
  mode.m_world->Update();
  mode.m_view->Update();
  if (DrawGameScreen(mode)) g_renderer->ShowFrame(false);
  g_3dDevice.GetDevice()->Finish();
}

}  // namespace qfbench
