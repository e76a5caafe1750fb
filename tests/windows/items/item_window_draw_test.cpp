// The inventory's frame drawn from the data kit's item-window pictures (each piece a flat colour
// of its own): title bar, slot cells, side frame and button bar where they belong, and a folded
// window that keeps its title bar only.
#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "engine/dib_draw_surface.h"
#include "engine/formats/bitmap_res.h"
#include "ui/ui_skin_mgr.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_wnd.h"

namespace {

class InventoryDrawing : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    static CBitmapRes bmpType;
    GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
    GetResourceManager()->UnloadAll();
    std::vector<datakit::SampleFile> files = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddItemWindowPictures(&files);
    for (const auto& f : files) root_.Write(f.name, f.bytes);
    saved_ = g_skinMgr;
    g_skinMgr = UISkinMgr{};
  }
  void TearDown() override {
    ItemWindowTest::TearDown();
    g_skinMgr = saved_;
    GetResourceManager()->UnloadAll();
  }
  static uint32_t Pixel(UIWindow* w, int x, int y) {
    auto* s = static_cast<CDibDrawSurface*>(w->m_surface);
    return s->GetBits()[size_t(y) * s->GetWidth() + x] & 0xFFFFFF;
  }
  UISkinMgr saved_;
};

TEST_F(InventoryDrawing, FramePiecesWhereTheyBelong) {
  auto* inv = static_cast<UIItemWnd*>(windowMgr.MakeWindow(WID_ITEMWND));
  ASSERT_NE(inv, nullptr);
  inv->OnDraw();
  EXPECT_EQ(Pixel(inv, 30, 10), 0x4A6AA8u);                   // title bar middle
  EXPECT_EQ(Pixel(inv, 2, 10), 0x3C5A96u);                    // title bar left end
  EXPECT_EQ(Pixel(inv, 72 + 32, 17), 0x9AA6BCu);              // a slot's frame
  EXPECT_EQ(Pixel(inv, 72 + 32 + 16, 17 + 16), 0xE8ECF4u);    // inside an empty slot
  EXPECT_EQ(Pixel(inv, inv->m_w - 2, 40), 0xA8B4CCu);         // right side frame
  EXPECT_EQ(Pixel(inv, inv->m_w / 2, inv->m_h - 5), 0xA4B4D4u);  // button bar middle
  inv->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  ASSERT_EQ(inv->m_h, 17);
  inv->OnDraw();
  EXPECT_EQ(Pixel(inv, 30, 10), 0x4A6AA8u);
}

}  // namespace
