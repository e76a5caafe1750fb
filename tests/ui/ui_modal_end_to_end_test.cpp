// End to end on the OpenGL device (SDL offscreen, Mesa's software renderer): a message box whose
// frames run through a mode, answered by an Enter key posted to a real window of the window layer
// and routed by the main window procedure to the hot keys; the frame read back while the box is
// open is compared with a committed image. And a window moved by the mouse comes back at the same
// place after a restart, through a settings file on disk.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites the image (look at it before committing it).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/mode.h"
#include "core/mode_manager.h"
#include "platform/settings.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "support/golden_image.h"
#include "ui/ui_end_to_end_fixture.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"

// The main window procedure (its header repeats window ids that the manager's header holds).
intptr_t MainWndProc(plat::win::Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

namespace {

namespace fs = std::filesystem;
using uitest::kH;
using uitest::kW;
using uitest::UIEndToEnd;

constexpr uint32_t kVkReturn = 13;

// A mode frame as the client runs it: the window messages through the main window procedure,
// then the window manager's input, processing and drawing, read back.
class FrameMode : public Mode {
 public:
  explicit FrameMode(UIEndToEnd* test, std::function<void(int)> script)
      : m_test(test), m_script(std::move(script)) {}
  void OnUpdate() override;
  UIEndToEnd* m_test;
  std::function<void(int)> m_script;
  int m_frames = 0;
};

class ModalEndToEnd : public UIEndToEnd {
 public:
  void SetUp() override {
    UIEndToEnd::SetUp();
    plat::win::WindowDesc desc;
    desc.className = "QuillfenModalTest";
    desc.title = "ModalEndToEnd";
    desc.clientWidth = kW;
    desc.clientHeight = kH;
    desc.proc = MainWndProc;
    keys_ = plat::win::Window::Create(desc);
    ASSERT_NE(keys_, nullptr);
    Drain();
  }
  void TearDown() override {
    g_modeMgr.m_curMode = nullptr;
    if (keys_) keys_->Destroy();
    Drain();
    UIEndToEnd::TearDown();
  }
  void Drain() {
    plat::win::Message m;
    while (plat::win::PeekMessage(m)) {
      plat::win::TranslateMessage(m);
      plat::win::DispatchMessage(m);
    }
  }
  void DrawFrame() { Frame(kW - 1, kH - 1, false); }
  plat::win::Window* keys_ = nullptr;
  friend class FrameMode;
};

void FrameMode::OnUpdate() {
  auto* t = static_cast<ModalEndToEnd*>(m_test);
  t->Drain();
  t->DrawFrame();
  if (m_script) m_script(++m_frames);
}

fs::path MessageBoxGoldenPath() { return fs::path(__FILE__).parent_path() / "data" / "ui_message_box.ppm"; }

TEST_F(ModalEndToEnd, AnErrorBoxIsAnsweredByTheEnterKey) {
  std::vector<uint8_t> shown;
  FrameMode mode(this, [&](int frame) {
    if (frame == 3) {
      shown = rgb_;
      plat::testing::Input::PostKey(keys_, kVkReturn, true);
      plat::testing::Input::PostKey(keys_, kVkReturn, false);
    }
    ASSERT_LT(frame, 20) << "the Enter key never answered the box";
  });
  g_modeMgr.m_curMode = &mode;
  EXPECT_EQ(windowMgr.ErrorMsg("Quillfen test box", 0, 1, 0, 0), ID_OK);
  EXPECT_EQ(windowMgr.GetModalWindow(), nullptr);
  ASSERT_EQ(shown.size(), size_t(kW) * kH * 3);
  // The box at (185, 180) of a 640 x 480 design: (25, 60) on 320 x 240.
  auto at = [&](int x, int y) {
    const uint8_t* p = &shown[(size_t(y) * kW + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(at(5, 5), 0x203040u) << "the background around the box";
  EXPECT_NE(at(30, 70), 0x203040u) << "the box";
  qftest::ExpectMatchesGolden(MessageBoxGoldenPath(), kW, kH, shown);
}

TEST_F(UIEndToEnd, AMovedWindowOpensAtItsPlaceAfterARestart) {
  const fs::path dir = fs::temp_directory_path() / ("qf-layout-e2e-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "settings.reg").string();
  {
    plat::SettingsStore store(file);
    plat::UseSettingsStore(&store);
    windowMgr.LoadUIRectInfo();
    UIWindow* item = windowMgr.MakeWindow(WID_ITEMWND);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->m_x, 0);
    ASSERT_EQ(item->m_y, 120);
    Frame(10, 125, false);
    Frame(10, 125, true);  // press on the window
    Frame(30, 75, true);   // drag by (20, -50)
    Frame(30, 75, false);
    EXPECT_EQ(item->m_x, 20);
    EXPECT_EQ(item->m_y, 70);
    // The exit: windows stored and removed, then the layout saved.
    windowMgr.RemoveAllWindows();
    windowMgr.SaveUIRectInfo();
    plat::UseSettingsStore(nullptr);
  }
  // The next run reads the file anew.
  std::destroy_at(&windowMgr);
  std::construct_at(&windowMgr);
  windowMgr.SetScreenSize(kW, kH);
  plat::SettingsStore store(file);
  plat::UseSettingsStore(&store);
  windowMgr.LoadUIRectInfo();
  UIWindow* item = windowMgr.MakeWindow(WID_ITEMWND);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_x, 20);
  EXPECT_EQ(item->m_y, 70);
  windowMgr.RemoveAllWindows();
  plat::UseSettingsStore(nullptr);
  fs::remove_all(dir);
}

}  // namespace
