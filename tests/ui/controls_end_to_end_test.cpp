// End to end on the OpenGL device: a frame window built from a label, a check box, a bitmap button
// and a scroll bar, drawn with the data kit's standard interface pictures and then with its sample
// .zip skin chosen (unpacked in-process). Scripted mouse reads toggle the check box and drag the
// thumb. Both frames are compared with committed images (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <filesystem>

#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_skinned_end_to_end_fixture.h"

namespace {

namespace fs = std::filesystem;
using datakit::SkinWriter;
using uitest::kH;
using uitest::kW;

fs::path ControlsGolden(const char* name) {
  return fs::path(__FILE__).parent_path() / "data" / name;
}

// The chip-coloured frame, scrolling its bar by messages 7.
class ControlsFrame : public uitest::ChipFrame {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    if (message == UM_SCROLL_V && bar) {
      bar->SetPos(std::clamp(bar->GetPos() + int(a1), 0, bar->m_range));
      bar->Invalidate();
      return 0;
    }
    if (message == UM_COMMAND) commands.push_back(int(a1));
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  UIScrollBar* bar = nullptr;
  std::vector<int> commands;
};

class ControlsEndToEnd : public uitest::UISkinnedEndToEnd {
 protected:
  void SetUp() override {
    UISkinnedEndToEnd::SetUp();
    fs::create_directories(data_.Root() / "skin");
    ASSERT_TRUE(SkinWriter::WriteZip((data_.Root() / "skin/Sample.zip").string(),
                                     SkinWriter::SampleSkinFiles()));
    g_skinMgr.LoadSkinList();
  }
};

TEST_F(ControlsEndToEnd, ControlsDrawnWithTheDefaultAndTheZipSkin) {
  auto* frame = new ControlsFrame;
  frame->Create(220, 150);
  frame->Move(40, 40);
  windowMgr.AddWindow(frame);

  auto* label = new UIStaticText;
  label->Create(120, 15);
  label->Move(10, 10);
  label->SetText("Options", 0);
  frame->AddChild(label);

  auto* check = new UICheckBox;
  check->Create(10, 10);
  check->Move(10, 40);
  check->SetBitmaps(uictl::UIName("checkbox_1.bmp").c_str(),
                    uictl::UIName("checkbox_0.bmp").c_str());
  frame->AddChild(check);

  auto* ok = new UIBitmapButton;
  for (int kind : {0, 1, 2}) {
    static const char* const kNames[3] = {"btn_ok.bmp", "btn_ok_a.bmp", "btn_ok_b.bmp"};
    ASSERT_TRUE(ok->SetBitmapName(uictl::UIName(kNames[kind]).c_str(), kind));
  }
  ok->Create(ok->m_bitmapMaxWidth, ok->m_bitmapMaxHeight);
  ok->Move(10, 110);
  ok->SetId(ID_OK);
  frame->AddChild(ok);

  auto* bar = new UIScrollBar;
  bar->Create(195, 20, 1, 100);
  bar->SetRange(30, 10, 40);
  frame->AddChild(bar);
  frame->bar = bar;

  // The check box (screen 50..59, 80..89) is clicked on.
  Frame(55, 85, false);
  Frame(55, 85, true);
  Frame(55, 85, false);
  EXPECT_EQ(check->GetCheck(), 1);
  // The thumb (screen x 235..247, y 73..90) is dragged down by 26 pixels: 14 positions.
  Frame(240, 80, false);
  Frame(240, 80, true);
  Frame(240, 93, true);
  Frame(240, 106, true);
  Frame(240, 106, false);
  EXPECT_EQ(bar->GetPos(), 14);
  // The button is clicked; the mouse then rests away from everything.
  Frame(60, 160, false);
  Frame(60, 160, true);
  Frame(60, 160, false);
  EXPECT_EQ(frame->commands, (std::vector<int>{ID_CHECKBOX, ID_OK}));
  Frame(150, 120, false);  // onto the frame: the button is told the mouse left it
  EXPECT_EQ(ok->m_state, 0);
  Frame(300, 230, false);
  qftest::ExpectMatchesGolden(ControlsGolden("ui_controls_basic.ppm"), kW, kH, rgb_);

  ASSERT_EQ(g_skinMgr.GetSkinName(0), "Sample");
  g_skinMgr.SetCurSkin(0);
  windowMgr.InvalidateAll();
  frame->InvalidateTree();
  Frame(301, 230, false);
  EXPECT_TRUE(fs::exists(data_.Root() / "_tmpskin_/Sample/colorchip.bmp"));
  const uint32_t inside = At(45, 45);
  EXPECT_EQ(inside, 0x00FF00u) << "the sample skin's green chip colour";
  qftest::ExpectMatchesGolden(ControlsGolden("ui_controls_skin.ppm"), kW, kH, rgb_);
  g_skinMgr.RemoveUnpackedSkins();
}

}  // namespace
