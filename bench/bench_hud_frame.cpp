// A steady game-screen frame of the window manager with the basic information box (full
// layout), the shortcut bar and the skill list open and unchanged, beside the same frame with no
// window open (the natural limit: what the frame costs without them). Both on the OpenGL device
// (offscreen; Mesa's software renderer without a GPU), each frame ending as the client's does:
// the scene drawn and presented, then waited for as a display's swap would (an offscreen swap
// does not wait), so the driver's queue never grows past a frame. The present waits for the
// display's interval as the client's does, so the wall time follows the display rate where the
// driver honours it: the CPU time is the frame's cost.
#include <benchmark/benchmark.h>

#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "platform/gpu.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

struct HudDevice {
  HudDevice() {
    window = plat::gpu::OpenOffscreenWindow(800, 600);
    DisplayModeDesc mode{800, 600, 32, 60};
    ok = window &&
         g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4) == 0;
    if (ok) g_renderer = g_3dDevice.CreateRenderer();
    windowMgr.SetScreenSize(800, 600);
  }
  ~HudDevice() {
    windowMgr.RemoveAllWindows();
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    if (ok) g_3dDevice.Release();
    if (window) plat::gpu::CloseOffscreenWindow(window);
  }
  void* window = nullptr;
  bool ok = false;
};

HudDevice& GetHudDevice() {
  static HudDevice device;
  return device;
}

void Frame() {
  windowMgr.Render();
  if (g_renderer->DrawScene()) g_renderer->ShowFrame(true);
  g_3dDevice.GetDevice()->Finish();
}

void BM_FrameWithHudWindows(benchmark::State& state) {
  if (!GetHudDevice().ok) return state.SkipWithError("no OpenGL device");
  RegisterHudWindows();
  Session& s = g_session;
  s.m_hp = 120, s.m_maxHp = 300, s.m_sp = 40, s.m_maxSp = 90, s.m_baseLevel = 12;
  for (int32_t id = 1; id <= 12; ++id) {
    SkillInfo skill;
    skill.m_isValid = 1, skill.m_skillId = id, skill.m_level = 1, skill.m_maxLevel = 10;
    skill.m_type = 4, skill.m_spCost = 5, skill.m_treePosition = id;
    s.m_skillTreeLists[1].push_back(skill);
  }
  windowMgr.BASICINFOWNDINFO = {0, 0, 280, 120};
  windowMgr.MakeWindow(WID_BASICINFOWND);
  windowMgr.ShowWindow(WID_SHORTCUTWND, 1);
  windowMgr.MakeWindow(WID_SKILLLISTWND);
  Frame();
  for (auto _ : state) Frame();
  windowMgr.RemoveAllWindows();
}
BENCHMARK(BM_FrameWithHudWindows)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutWindows(benchmark::State& state) {
  if (!GetHudDevice().ok) return state.SkipWithError("no OpenGL device");
  windowMgr.RemoveAllWindows();
  Frame();
  for (auto _ : state) Frame();
}
BENCHMARK(BM_FrameWithoutWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
