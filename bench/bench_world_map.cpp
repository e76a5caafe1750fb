// A steady frame of the world map at 1024 x 768 (title bar and map pictures, twelve coloured
// party areas, a hovered map with its preview and the names box), beside the same pictures and
// rectangles drawn by bare renderer calls (the floor: what the overlay costs without the
// window). Both on the OpenGL device (offscreen; Mesa's software renderer without a GPU), each
// frame ending with the scene drawn and issued. The pictures are written to a private game root
// first.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "datakit/bitmap_writer.h"
#include "engine/3d_device.h"
#include "engine/draw_surface.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "platform/fs.h"
#include "platform/gpu.h"
#include "session/session.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_world_map_wnd.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// The skin folder of the pictures, in UTF-8 as the file layer stores names.
const std::string kSkin =
    "data/texture/\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0"
    "\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4/";

void WritePicture(const std::filesystem::path& root, const std::string& name, int w, int h) {
  const std::vector<uint32_t> pixels(size_t(w) * h, 0xFF507090);
  const auto path = root / (kSkin + name);
  std::filesystem::create_directories(path.parent_path());
  const std::vector<uint8_t> bytes = datakit::BitmapWriter::Bmp24(w, h, pixels);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct MapDevice {
  MapDevice() {
    root = std::filesystem::temp_directory_path() /
           ("qf-bench-world-map-" + std::to_string(std::random_device{}()));
    WritePicture(root, "titlebarmap.bmp", kWidth, 17);
    WritePicture(root, "worldmap.bmp", kWidth, kHeight);
    WritePicture(root, "map/hover.bmp", 128, 128);
    plat::fs::SetRoot(root.string());
    GetArchiveSet().Clear();
    window = plat::gpu::OpenOffscreenWindow(kWidth, kHeight);
    DisplayModeDesc mode{kWidth, kHeight, 32, 60};
    ok = window &&
         g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4) == 0;
    if (ok) g_renderer = g_3dDevice.CreateRenderer();
    windowMgr.SetScreenSize(kWidth, kHeight);
  }
  ~MapDevice() {
    windowMgr.RemoveAllWindows();
    g_textureCache.DestroyAll();
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    if (ok) g_3dDevice.Release();
    if (window) plat::gpu::CloseOffscreenWindow(window);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
  void* window = nullptr;
  bool ok = false;
};

MapDevice& GetMapDevice() {
  static MapDevice device;
  return device;
}

// Twelve party members on twelve maps of the position table, and one hoverable map.
void FillSession() {
  Session& s = g_session;
  s.m_mapPosAreas.clear();
  s.m_partyMembers.clear();
  for (int i = 0; i < 12; ++i) {
    const std::string map = "m" + std::to_string(10 + i) + ".rsw";
    const int x = 40 + 100 * (i % 6), y = 100 + 300 * (i / 6);
    s.m_mapPosAreas[map] = {x, y, x + 80, y + 90};
    PartyFriendInfo m;
    m.m_isValid = 1;
    m.m_name = "p" + std::to_string(i);
    m.m_mapName = map;
    s.m_partyMembers.push_back(m);
  }
  s.m_mapPosGroups = {{{"hover.rsw", {500, 300, 560, 360}}}};
  s.m_mapPosGroupBoxes = {{0, {0, 0, kWidth, kHeight}}};
}

// The frame is issued to the device each time (without the swap, the device would keep every
// frame's commands until a later flush).
void Frame() {
  windowMgr.Render();
  g_renderer->DrawScene();
  g_renderer->ShowFrame(false);
}

void BM_WorldMapFrame(benchmark::State& state) {
  if (!GetMapDevice().ok) return state.SkipWithError("no OpenGL device");
  RegisterMiscWindows();
  FillSession();
  // Made once: the benchmark runs this function several times, and the window stays open.
  auto* map = dynamic_cast<UIWorldMapWnd*>(windowMgr.MakeWindow(WID_WORLDMAPWND));
  if (!map || map->m_partyAreas.size() != 12) return state.SkipWithError("no world map");
  map->OnMouseMove(530, 330);
  Frame();
  for (auto _ : state) Frame();
}
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond);

void BM_BareWorldMapDraws(benchmark::State& state) {
  if (!GetMapDevice().ok) return state.SkipWithError("no OpenGL device");
  FillSession();
  // The same names the window asks the cache for.
  auto texture = [](const char* rest) {
    return g_textureCache.GetTexture(uictl::UIName(rest).c_str(), false);
  };
  CTexture* bar = texture("titlebarmap.bmp");
  CTexture* world = texture("worldmap.bmp");
  CTexture* preview = texture("map\\hover.bmp");
  std::vector<MapPosRect> areas;
  for (const auto& [name, rect] : g_session.m_mapPosAreas) {
    MapPosRect r = rect;
    g_session.ScaleRectToScreen(&r);
    areas.push_back(r);
  }
  auto frame = [&] {
    bar->DrawPart(0, 0, kWidth, 17);
    world->DrawPart(0, 17, kWidth, kHeight - 17);
    for (size_t k = 0; k < areas.size(); ++k)
      DrawSolidRect(areas[k].left, areas[k].top, areas[k].right - areas[k].left,
                    areas[k].bottom - areas[k].top, UIWorldMapWnd::kAreaColors[k % 12]);
    DrawSolidRect(360, 300, 130, 130, 0x88000000);
    preview->DrawPart(360, 300, 130, 130);
    DrawSolidRect(500, 300, 60, 60, 0x66000000);
    DrawSolidRect(200, 300, 120, 60, 0x66000000);
    g_renderer->DrawScene();
    g_renderer->ShowFrame(false);
  };
  frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_BareWorldMapDraws)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
