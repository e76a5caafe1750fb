// The equipment window's full redraw of one frame (title, background, ten worn items with their
// names, the character preview looked up, placed and drawn) beside the natural limit: the same
// preview layers, placed once beforehand, drawn by bare DrawActFrame calls on the same surface.
// Both draw on the window's own software surface (no GPU work).
// Where the ratio (about 25x) comes from: the redraw asks the resource manager for its skin and
// item pictures on every frame (the largest item: pictures that are not on disk are looked for
// again), and composes and lays out the ten decorated item names (code-page conversion, FreeType);
// the limit only draws the preview layers, placed once.
//   build/bench/bench_equip_window
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <string>
#include <vector>

#include "bench_support/recording_scene.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_windows.h"
#include "windows/items/ui_equip_wnd.h"

namespace {

struct EquipScene {
  qfbench::KitDataFolder folder{"qf-bench-equip"};
  UIEquipWnd* window = nullptr;

  EquipScene() {
    // The three pieces drawn over the head with an upper or middle headgear: the goggles' files.
    const std::string goggles = "sprite/악세사리/남/남_고글";
    for (const datakit::KitFile& f : datakit::ActorSpriteKit())
      if (f.path.compare(0, goggles.size(), goggles) == 0)
        for (const char* piece : {"_헬름", "_요정의귀", "_눈가리개"})
          folder.Write("sprite/악세사리/남/남" + std::string(piece) + f.path.substr(goggles.size()),
                       f.bytes);
    Session& s = g_session;
    s.m_job = 1;
    s.m_sex = s.m_sexCopy = 1;
    s.m_spriteParts = {2, 0, 0, 0, 0, 1, 20, 17};  // goggles, santa hat, ribbon
    const int32_t ids[10] = {2220, 1116, 2101, 2301, 2401, 2501, 2601, 2602, 2221, 2222};
    for (int k = 0; k < 10; ++k) {
      ItemInfo item;
      item.m_itemIndex = 100 + k;
      item.SetItemName(ids[k]);
      item.m_num = 1;
      item.m_itemType = 5;
      item.m_isIdentified = 1;
      item.m_refiningLevel = k % 4;
      s.m_equipSlots[size_t(k)] = item;
    }
    windowMgr.SetScreenSize(1024, 768);
    RegisterItemWindows();
    window = static_cast<UIEquipWnd*>(windowMgr.MakeWindow(WID_EQUIPWND));
    // A client's data folders are older than its run, so the file layer keeps their listings;
    // these count as unchanged two seconds after they were written.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  ~EquipScene() {
    windowMgr.RemoveAllWindows();
    g_session.m_equipSlots.fill(ItemInfo());
  }
};

EquipScene& Scene() {
  static EquipScene scene;
  return scene;
}

void BM_EquipWindowFullRedraw(benchmark::State& state) {
  EquipScene& s = Scene();
  if (!s.window || !s.window->m_surface) return state.SkipWithError("no equipment window");
  for (auto _ : state) {
    s.window->OnDraw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EquipWindowFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_BarePreviewLayers(benchmark::State& state) {
  EquipScene& s = Scene();
  if (!s.window || !s.window->m_surface) return state.SkipWithError("no equipment window");
  SelectCharSlot view;
  SlotSprites sprites;
  const std::vector<SlotBlit> blits = s.window->PreviewBlits(&view, &sprites);
  struct Bare {
    int x, y;
    const CSprRes* spr;
    CActFrame frame;
    const uint32_t* palette;
  };
  std::vector<Bare> bare;
  for (const SlotBlit& b : blits) {
    const CActRes* act =
        b.special ? sprites.specialActs[size_t(b.special)] : sprites.acts[size_t(b.layer)];
    const CSprRes* spr =
        b.special ? sprites.specialSprs[size_t(b.special)] : sprites.sprs[size_t(b.layer)];
    if (!act || !spr) continue;
    const CActLayer& layer = act->GetFrame(b.action, b.frame).GetLayer(b.frameLayer);
    const SprImg* image = spr->GetImage(layer.kind, layer.imageIndex);
    if (!image) continue;
    Bare one{b.x + image->width / 2, b.y + image->height / 2, spr, CActFrame(), spr->m_pal};
    one.frame.m_layers = {layer};
    one.frame.m_numLayers = 1;
    bare.push_back(one);
  }
  CDrawSurface* surface = s.window->m_surface;
  for (auto _ : state) {
    for (const Bare& b : bare) surface->DrawActFrame(b.x, b.y, b.spr, &b.frame, b.palette);
    benchmark::ClobberMemory();
  }
  state.counters["layers"] = double(bare.size());
}
BENCHMARK(BM_BarePreviewLayers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
