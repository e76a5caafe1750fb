// End to end on the OpenGL device (SDL's offscreen video with Mesa's software renderer): two
// frame windows made by id, driven by scripted reads of the game mouse through CMouse and the
// manager's input pass; a drag by the title, then a click on a control that takes the focus and
// raises its window over the other one. The composed frame is compared with a committed image.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites the image (look at it before committing it).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app_globals.h"
#include "engine/3d_device.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "platform/gpu.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/input.h"
#include "support/golden_image.h"
#include "ui/ui_end_to_end_fixture.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

namespace {

using uitest::kH;
using uitest::kW;
using uitest::UIEndToEnd;

std::filesystem::path GoldenPath() {
  return std::filesystem::path(__FILE__).parent_path() / "data" / "ui_frames.ppm";
}

// A control that takes the focus when pressed and shows whether it has it.
class FocusBox : public UIWindow {
 public:
  bool CanGetFocus() override { return true; }
  void OnLBtnDown(int, int) override { GetWindowMgr().SetFocus(this); }
  void OnSetFocus() override { Invalidate(); }
  void OnKillFocus() override { Invalidate(); }
  void OnDraw() override {
    const bool focused = GetWindowMgr().GetFocus() == this;
    ClearDC(focused ? 0x0000C000 : 0x00808080);
    DrawBoxFrame(0, 0, m_w, m_h, 0x00000000);
  }
};

TEST_F(UIEndToEnd, DragByTheTitleThenAClickFocusesAndRaises) {
  // At 320 x 240: window 29 (176 x 46) at (40, 100), window 58 (180 x 32) at (60, 51).
  UIWindow* a = windowMgr.MakeWindow(29);
  UIWindow* b = windowMgr.MakeWindow(58);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->m_x, 40);
  ASSERT_EQ(a->m_y, 100);
  auto* box = new FocusBox;
  box->Create(24, 12);
  box->Move(10, 30);
  a->AddChild(box);

  Frame(50, 105, false);
  Frame(50, 105, true);  // press on the title of a
  EXPECT_EQ(windowMgr.GetCapture(), a);
  EXPECT_EQ(windowMgr.GetWindows().back(), a) << "a press raises the window";
  Frame(70, 60, true);  // drag by (20, -45)
  EXPECT_EQ(a->m_x, 60);
  EXPECT_EQ(a->m_y, 55);
  EXPECT_LT(a->m_alpha, 255u) << "half transparent while dragged";
  Frame(70, 60, false);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);

  windowMgr.PutWindowOnTop(b);  // b covers a's title again
  Frame(75, 90, false);
  Frame(75, 90, true);  // the control of a, below b's bottom edge
  Frame(75, 90, false);
  EXPECT_EQ(windowMgr.GetFocus(), box);
  EXPECT_EQ(windowMgr.GetWindows().back(), a) << "raised over b";
  clock_.Advance(10000);  // the fade back to opaque is done
  Frame(300, 230, false);
  EXPECT_EQ(a->m_alpha, 255u);

  // Spot checks that hold whatever the image file says.
  EXPECT_EQ(At(310, 5), 0x203040u) << "the background";
  EXPECT_EQ(At(75, 90) & 0xF0F0F0u, 0x00C000u) << "the focused control";

  ASSERT_EQ(rgb_.size(), size_t(kW) * kH * 3);
  qftest::ExpectMatchesGolden(GoldenPath(), kW, kH, rgb_);
}

}  // namespace
