// UIWindowMgr::Render of 30 frame windows (each with 12 controls) with one control invalidated
// per frame, beside the limit: the same 30 window surfaces drawn by bare CDrawSurface::Draw calls
// with one surface changed per frame. Both on the OpenGL device (offscreen; Mesa's software
// renderer without a GPU), each frame ending with the scene drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/3d_device.h"
#include "engine/dib_draw_surface.h"
#include "engine/renderer.h"
#include "platform/gpu.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kWindows = 30, kControls = 12;

// Each redraw takes the next of 64 shades (0x404040 to 0x40407F; the added 0x3F never carries out
// of the low byte), so successive redraws differ in their pixels.
class Control : public UIWindow {
 public:
  void OnDraw() override {
    ClearDC(0x00404040 + uint32_t(m_state++ & 0x3F));
    DrawBoxFrame(0, 0, m_w, m_h, 0x00FFFFFF);
  }
};

class Panel : public UIFrameWnd {
 public:
  void OnDraw() override {
    ClearDC(0x00A06030);
    DrawBoxFrame(0, 0, m_w, m_h, 0x00000000);
  }
};

// Teardown runs in reverse order of set-up: the renderer goes before the device that created it,
// and the window last. Each step is guarded, so a set-up that failed halfway is undone only as far
// as it got.
struct Device {
  Device() {
    window = plat::gpu::OpenOffscreenWindow(800, 600);
    DisplayModeDesc mode{800, 600, 32, 60};
    ok = window &&
         g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4) == 0;
    if (ok) g_renderer = g_3dDevice.CreateRenderer();
  }
  ~Device() {
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    if (ok) g_3dDevice.Release();
    if (window) plat::gpu::CloseOffscreenWindow(window);
  }
  void* window = nullptr;
  bool ok = false;
};

// One device serves both benchmarks and lives until the program exits, so it outlasts the surfaces
// they create.
Device& GetDevice() {
  static Device device;
  return device;
}

void BM_ManagerRender(benchmark::State& state) {
  if (!GetDevice().ok) return state.SkipWithError("no OpenGL device");
  // The library may call this function several times while it settles the iteration count, so each
  // call starts from an empty manager.
  windowMgr.RemoveAllWindows();
  std::vector<UIWindow*> controls;
  for (int i = 0; i < kWindows; ++i) {
    auto* w = new Panel;
    w->Create(280, 120);
    // Six columns, 90 pixels apart, so the 280 x 120 windows overlap. The last one (i = 29) sits
    // at 450, 360 and ends at 730, 480, inside the 800 x 600 window.
    w->Move((i % 6) * 90, (i / 6) * 90);
    for (int c = 0; c < kControls; ++c) {
      auto* ctl = new Control;
      ctl->Create(60, 20);
      // Four columns by three rows; the last control ends at 266, 104, within its panel.
      ctl->Move(8 + (c % 4) * 66, 24 + (c / 4) * 30);
      w->AddChild(ctl);
      controls.push_back(ctl);
    }
    windowMgr.AddWindow(w);
  }
  // The first drawing of all the windows happens here, outside the timing.
  windowMgr.Render();
  g_renderer->DrawScene();
  size_t next = 0;
  for (auto _ : state) {
    // Controls were collected panel by panel, so twelve successive frames touch the same window
    // before the next one's turn.
    controls[next++ % controls.size()]->Invalidate();
    windowMgr.Render();
    g_renderer->DrawScene();
  }
  windowMgr.RemoveAllWindows();
}
BENCHMARK(BM_ManagerRender)->Unit(benchmark::kMicrosecond);

void BM_BareSurfaceDraw(benchmark::State& state) {
  if (!GetDevice().ok) return state.SkipWithError("no OpenGL device");
  std::vector<std::unique_ptr<CDibDrawSurface>> surfaces;
  for (int i = 0; i < kWindows; ++i) {
    surfaces.emplace_back(g_3dDevice.CreateDibSurface(280, 120));
    surfaces.back()->Fill(nullptr, 0x00A06030);
  }
  auto drawAll = [&] {
    // Same grid, size and order as the managed windows, so both benchmarks cover the same screen
    // area.
    for (int i = 0; i < kWindows; ++i)
      surfaces[size_t(i)]->Draw((i % 6) * 90, (i / 6) * 90, 280, 120, 0xFFFFFFFFu);
  };
  drawAll();
  g_renderer->DrawScene();
  const uint32_t pixel = 0xFF112233u;
  size_t next = 0;
  for (auto _ : state) {
    surfaces[next++ % surfaces.size()]->PutPixels(10, 10, 1, 1, &pixel, false);  // one change
    drawAll();
    g_renderer->DrawScene();
  }
}
BENCHMARK(BM_BareSurfaceDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
