// End to end: a login-style frame with a focused edit box on the real window layer (SDL
// offscreen, Mesa software OpenGL). Composition events from the input method go through the
// main window procedure into the language object; the box shows the Korean syllable inline and
// marked, then the committed text with its caret; Backspace removes the whole syllable.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "engine/3d_device.h"
#include "engine/formats/bitmap_res.h"
#include "engine/renderer.h"
#include "platform/codepage.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "support/golden_image.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/language/language.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

// The main window procedure (its header's window ids repeat the window manager's).
intptr_t MainWndProc(plat::win::Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

namespace uitest {
namespace {

constexpr int kEditW = 160, kEditH = 64;

std::filesystem::path EditGolden(const char* name) {
  return std::filesystem::path(__FILE__).parent_path() / "data" / name;
}

bool NoModifiers(uint32_t) { return false; }

// The client's services with the movie player out of the way (no movie plays here).
class EditServices : public DefaultAppServices {
 public:
  int VideoOnKey(uint32_t) override { return 1; }
  bool ProcessHotKey(uint32_t, int) override { return false; }
};

// A login-style frame: a plain grey panel holding the box.
class LoginLikeFrame : public UIFrameWnd {
 public:
  void OnDraw() override { ClearDC(0x00A0A0A0); }
};

class EditEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data kit's interface pictures: the selection colour comes from its colour chip.
    static CBitmapRes bmpType;
    GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
    GetResourceManager()->UnloadAll();
    for (const auto& f : datakit::SkinWriter::StandardFiles()) data_.Write(f.name, f.bytes);
    SetUIMouseInput({});
    SetAppServices(&services_);
    plat::win::WindowDesc desc;
    desc.className = "QuillfenEditE2E";
    desc.title = "EditE2E";
    desc.clientWidth = kEditW;
    desc.clientHeight = kEditH;
    desc.proc = MainWndProc;
    window_ = plat::win::Window::Create(desc);
    ASSERT_NE(window_, nullptr);
    SetMainWindow(window_);
    DisplayModeDesc mode{kEditW, kEditH, 32, 60};
    ASSERT_EQ(g_3dDevice.Init(window_->NativeHandle(), nullptr, &IID_IDirect3DHALDevice, &mode,
                              DEVF_BACKBUFFER | 4),
              0);
    g_renderer = g_3dDevice.CreateRenderer();
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    windowMgr.SetScreenSize(kEditW, kEditH);
    savedLanguage_ = g_language;
    lang_.m_isKeyDown = NoModifiers;
    lang_.m_codePage = 949;
    g_language = &lang_;
    Pump();

    auto* frame = new LoginLikeFrame;
    frame->Create(kEditW, kEditH);
    windowMgr.AddWindow(frame);
    box_ = new UIEditCtrl;
    box_->Create(120, 18);
    box_->Move(20, 23);
    frame->AddChild(box_);
    windowMgr.SetFocus(box_);
  }
  void TearDown() override {
    windowMgr.SetFocus(nullptr);
    windowMgr.RemoveAllWindows();
    g_language = savedLanguage_;
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    SetMainWindow(nullptr);
    if (window_) window_->Destroy();
    SetAppServices(nullptr);
    ClearUIMouseInput();
    GetResourceManager()->UnloadAll();
  }
  void Pump() {
    plat::win::Message m;
    while (plat::win::PeekMessage(m)) {
      plat::win::TranslateMessage(m);
      plat::win::DispatchMessage(m);
    }
  }
  void Frame() {
    windowMgr.ProcessInput();  // redraws the focused box
    windowMgr.OnProcess();
    g_3dDevice.Clear(0xFF203040u);
    windowMgr.BeginFrame();
    windowMgr.Render();
    ASSERT_TRUE(g_renderer->DrawScene());
    rgb_ = qftest::ReadBackRgb(kEditW, kEditH);
    g_renderer->ShowFrame(false);
  }
  std::string Cp949(const char* utf8) { return plat::codepage::Utf8ToCp(utf8, 949); }

  qftest::TempDataFolder data_;
  EditServices services_;
  plat::testing::FakeClock clock_{10000};  // an even half-second: caret and mark shown
  plat::win::Window* window_ = nullptr;
  CLanguage lang_;
  CLanguage* savedLanguage_ = nullptr;
  UIEditCtrl* box_ = nullptr;
  std::vector<uint8_t> rgb_;
};

TEST_F(EditEndToEnd, KoreanCompositionIsShownInlineThenCommitted) {
  // Typing ㅎ, ㅏ, ㄴ: the input method composes 한 step by step.
  plat::testing::Input::PostComposition(window_, "ㅎ", 1);
  plat::testing::Input::PostComposition(window_, "하", 1);
  plat::testing::Input::PostComposition(window_, "한", 1);
  Pump();
  EXPECT_EQ(lang_.m_compString, Cp949("한"));
  EXPECT_TRUE(lang_.m_text.empty());
  EXPECT_EQ(std::string(box_->GetText()), Cp949("한"));
  Frame();
  qftest::ExpectMatchesGolden(EditGolden("edit_composition.ppm"), kEditW, kEditH, rgb_);

  // The syllable is committed: it becomes the text, the caret after it.
  plat::testing::Input::PostText(window_, "한");
  Pump();
  EXPECT_EQ(lang_.m_text, Cp949("한"));
  EXPECT_TRUE(lang_.m_compString.empty());
  EXPECT_EQ(lang_.m_caret, 2);
  Frame();
  qftest::ExpectMatchesGolden(EditGolden("edit_committed.ppm"), kEditW, kEditH, rgb_);

  // One Backspace removes both bytes of the syllable.
  plat::testing::Input::PostKey(window_, plat::win::kVkBack, true);
  plat::testing::Input::PostKey(window_, plat::win::kVkBack, false);
  Pump();
  EXPECT_TRUE(lang_.m_text.empty());
  EXPECT_STREQ(box_->GetText(), "");
}

TEST_F(EditEndToEnd, CandidateListOpensAndClosesTheNumberedList) {
  // SDL gives no candidate list; the test backend posts one as an input method would.
  std::vector<std::string> list;
  for (int i = 0; i < 20; ++i) list.push_back("候" + std::to_string(i));
  plat::testing::Input::PostCandidates(window_, list, 9);
  Pump();
  EXPECT_EQ(lang_.m_candidateCount, 20);
  EXPECT_NE(windowMgr.WindowOf(WID_NUMBEREDLISTWND), nullptr);
  plat::testing::Input::PostCandidates(window_, {}, 0);
  Pump();
  EXPECT_EQ(lang_.m_candidateCount, 0);
  Frame();  // the deletion is carried out at the next input pass
  EXPECT_EQ(windowMgr.WindowOf(WID_NUMBEREDLISTWND), nullptr);
}

}  // namespace
}  // namespace uitest
