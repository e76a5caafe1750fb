// Shared pieces of the window framework tests: a window that records what it is told, a fixture
// that gives every test a fresh window manager on a fake clock, and surface read-back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dib_draw_surface.h"
#include "platform/testing/fake_clock.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

namespace uitest {

// Appends "name:event" for every input event, focus change and message.
class RecordingWnd : public UIFrameWnd {
 public:
  RecordingWnd(std::string name, std::vector<std::string>* log, bool frame = true,
               bool focusable = false)
      : m_name(std::move(name)), m_log(log), m_frame(frame), m_focusable(focusable) {}
  bool IsFrameWindow() override { return m_frame; }
  bool CanGetFocus() override { return m_focusable; }
  bool IsPassThrough() override { return m_passThrough; }
  void OnLBtnDown(int x, int y) override { Log("LDown", x, y); }
  void OnLBtnDblClk(int x, int y) override { Log("LDbl", x, y); }
  void OnLBtnUp(int x, int y) override { Log("LUp", x, y); }
  void OnRBtnDown(int x, int y) override { Log("RDown", x, y); }
  void OnRBtnUp(int x, int y) override { Log("RUp", x, y); }
  void OnRBtnDblClk(int x, int y) override { Log("RDbl", x, y); }
  void OnMouseMove(int x, int y) override { Log("Move", x, y); }
  void OnMouseHover(int x, int y) override { Log("Hover", x, y); }
  void OnMouseShape(int x, int y) override { Log("Shape", x, y); }
  void OnWheel(int d) override { m_log->push_back(m_name + ":Wheel" + std::to_string(d)); }
  void OnSetFocus() override { m_log->push_back(m_name + ":SetFocus"); }
  void OnKillFocus() override { m_log->push_back(m_name + ":KillFocus"); }
  void OnDraw() override {
    ++m_draws;
    ClearDC(m_fill);
  }
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    m_log->push_back(m_name + ":Msg" + std::to_string(message) + "," + std::to_string(a1));
    m_lastSender = sender;
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }

  std::string m_name;
  std::vector<std::string>* m_log;
  bool m_frame, m_focusable;
  bool m_passThrough = false;
  int m_draws = 0;
  uint32_t m_fill = 0x00000000;
  UIWindow* m_lastSender = nullptr;

 private:
  void Log(const char* what, int x, int y) {
    m_log->push_back(m_name + ":" + what + "(" + std::to_string(x) + "," + std::to_string(y) + ")");
  }
};

// A fresh window manager (screen 640 x 480), a fake clock and no mouse input.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    windowMgr.SetScreenSize(640, 480);
    SetUIMouseInput({});
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    ClearUIMouseInput();
  }
  // One input pass with the mouse at (x, y) and the given button states.
  int Frame(int x, int y, int left = BTN_UP, int right = BTN_UP, int wheel = 0) {
    SetUIMouseInput({x, y, wheel, left, right});
    return windowMgr.ProcessInput();
  }
  // A listed recording window at (x, y) of w x h.
  RecordingWnd* Listed(const std::string& name, int x, int y, int w, int h, bool frame = true) {
    auto* wnd = new RecordingWnd(name, &log, frame);
    wnd->Create(w, h);
    wnd->m_x = x;
    wnd->m_y = y;
    windowMgr.AddWindow(wnd);
    return wnd;
  }

  plat::testing::FakeClock clock{1000};
  std::vector<std::string> log;
};

inline uint32_t PixelAt(UIWindow* w, int x, int y) {
  auto* s = static_cast<CDibDrawSurface*>(w->m_surface);
  return s->GetBits()[size_t(y) * s->GetWidth() + x];
}

// The placeholder window behind a window pointer, or null.
inline UIPlaceholderWnd* Placeholder(UIWindow* w) { return dynamic_cast<UIPlaceholderWnd*>(w); }

}  // namespace uitest
