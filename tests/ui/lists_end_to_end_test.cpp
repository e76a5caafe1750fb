// End to end on the OpenGL device: a frame holding a chat log of shadowed colour lines with its
// scroll bar, a list box and the skill list's two-tab strip, drawn with the data kit's standard
// interface pictures. Scripted mouse reads scroll the log with the wheel, select a row and a tab;
// the frame is compared with a committed image (QUILLFEN_UPDATE_GOLDEN=1 rewrites it) and the log
// is saved into the game folder's Chat folder.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_grid_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_skinned_end_to_end_fixture.h"

namespace {

namespace fs = std::filesystem;
using uitest::kH;
using uitest::kW;

// The chip-coloured frame, keeping the tabs its strip reports.
class ListsFrame : public uitest::ChipFrame {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    if (message == UM_GRIDCTRL_SELECT) tabs.push_back(int(a1));
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  std::vector<int> tabs;
};

class ListsEndToEnd : public uitest::UISkinnedEndToEnd {
 protected:
  // One input pass with the mouse at (x, y) and a wheel turn.
  void WheelFrame(int x, int y, int wheel) {
    clock_.Advance(600);
    plat::input::MouseState s;
    s.dx = x - g_mouse.GetXPos();
    s.dy = y - g_mouse.GetYPos();
    s.wheel = wheel;
    plat::testing::Input::InjectMouse(s);
    g_mouse.Poll();
    windowMgr.ProcessInput();
  }
};

TEST_F(ListsEndToEnd, ChatLogListAndTabStripScrolledAndSelected) {
  auto* frame = new ListsFrame;
  frame->Create(300, 200);
  frame->Move(10, 20);
  windowMgr.AddWindow(frame);

  auto* log = new UIChatLogList;
  log->Create(10, 10, 200, 70, 0);
  frame->AddChild(log);
  // Line colours (red in the low byte); the surface key colour 0xFF00FF is left out.
  const uint32_t colors[] = {0x0000FF, 0x00C000, 0xFF0000, 0x00FFFF,
                             0x8000FF, 0xFFFF00, 0xFFFFFF, 0x0080FF};
  for (int i = 0; i < 8; ++i)
    log->AddLine(("chat line " + std::to_string(i)).c_str(), colors[i], nullptr);
  ASSERT_EQ(log->m_vertViewOffset, 3);  // five rows of 14 show the newest

  auto* list = new UIListBox;
  list->Create(10, 100, 120, 64, 0);
  frame->AddChild(list);
  for (int i = 0; i < 6; ++i) list->AddItem(("row " + std::to_string(i)).c_str());

  auto* grid = new UIGridCtrl;
  grid->Create(1, 1);
  grid->Move(220, 10);
  frame->AddChild(grid);
  grid->Setup(1, 90, 17, 0xC3C3C3, 0xC3C3C3, 0xFFFFFF, 0xC3C3C3);
  grid->AddItem("Novice");
  grid->AddItem("Second");

  // Screen points of the controls, wherever the manager placed the frame.
  auto screen = [](UIWindow* w, int x, int y) {
    w->GetGlobalCoor(&x, &y);
    return std::pair<int, int>{x, y};
  };
  auto [logX, logY] = screen(log, 40, 20);
  Frame(logX, logY, false);
  WheelFrame(logX, logY, 120);  // over the log: three rows back
  EXPECT_EQ(log->m_vertViewOffset, 0);
  auto [rowX, rowY] = screen(list, 30, 40);  // the list's row 2
  Frame(rowX, rowY, false);
  Frame(rowX, rowY, true);
  Frame(rowX, rowY, false);
  EXPECT_EQ(list->m_curItem, 2);
  auto [tabX, tabY] = screen(grid, 8, 120);  // the second tab
  Frame(tabX, tabY, false);
  Frame(tabX, tabY, true);
  Frame(tabX, tabY, false);
  EXPECT_EQ(frame->tabs, (std::vector<int>{1}));
  Frame(300, 230, false);
  qftest::ExpectMatchesGolden(fs::path(__FILE__).parent_path() / "data" / "ui_lists.ppm", kW, kH,
                              rgb_);

  ASSERT_EQ(log->SaveText("Chat\\Chat001.txt"), 1);
  std::ifstream in(data_.Root() / "Chat" / "Chat001.txt", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string expected;
  for (int i = 0; i < 8; ++i) expected += "chat line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(bytes.str(), expected);
}

}  // namespace
