// The end-to-end window tests' fixture: the OpenGL device on SDL's offscreen video (Mesa's
// software renderer), a fresh window manager, the game mouse read through CMouse from scripted
// states, and frames read back for comparison with committed images.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app_globals.h"
#include "engine/3d_device.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "platform/gpu.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/input.h"
#include "support/golden_image.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

namespace uitest {

constexpr int kW = 320, kH = 240;

class UIEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = plat::gpu::OpenOffscreenWindow(kW, kH);
    ASSERT_NE(window_, nullptr);
    DisplayModeDesc mode{kW, kH, 32, 60};
    ASSERT_EQ(
        g_3dDevice.Init(window_, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4), 0);
    g_renderer = g_3dDevice.CreateRenderer();
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    windowMgr.SetScreenSize(kW, kH);
    plat::testing::Input::ResetMouse();
    plat::testing::Input::SetMouseOpenResult(plat::input::MouseOpenResult::kOk);
    savedActive_ = g_appActive;
    g_appActive = 1;
    ClearUIMouseInput();
    ASSERT_TRUE(g_mouse.Init());
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    g_mouse.Release();
    plat::testing::Input::ResetMouse();
    g_appActive = savedActive_;
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    if (window_) plat::gpu::CloseOffscreenWindow(window_);
  }

  // One frame of a mode: the mouse read (moving it to (x, y) with the left button as given),
  // the manager's input pass and composition, drawn and read back.
  void Frame(int x, int y, bool left) {
    clock_.Advance(600);  // presses never pair into double clicks
    plat::input::MouseState s;
    s.dx = x - g_mouse.GetXPos();
    s.dy = y - g_mouse.GetYPos();
    s.buttons[0] = left ? 0x80 : 0;
    plat::testing::Input::InjectMouse(s);
    g_mouse.Poll();
    windowMgr.ProcessInput();
    windowMgr.OnProcess();
    g_3dDevice.Clear(0xFF203040u);
    windowMgr.BeginFrame();
    windowMgr.Render();
    ASSERT_TRUE(g_renderer->DrawScene());
    ReadBack();
    g_renderer->ShowFrame(false);
  }

  void ReadBack() { rgb_ = qftest::ReadBackRgb(kW, kH); }

  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb_[(size_t(y) * kW + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }

  plat::testing::FakeClock clock_{10000};
  void* window_ = nullptr;
  int32_t savedActive_ = 0;
  std::vector<uint8_t> rgb_;
};

}  // namespace uitest
