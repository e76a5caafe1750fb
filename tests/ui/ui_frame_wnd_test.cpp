// UIFrameWnd: a drag by the title through the manager with the fade to 128 and back, the default
// buttons of Enter and the second default action, and where item counts are drawn.
#include "ui/ui_frame_wnd.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "core/client_info.h"
#include "session/item_info.h"
#include "session/session_tables.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;

// Records the commands the frame sends itself.
class CommandWnd : public UIFrameWnd {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    if (message == UM_COMMAND) commands.push_back({sender, int(a1)});
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  std::vector<std::pair<UIWindow*, int>> commands;
};

TEST_F(ManagerTest, DraggingByTheTitleMovesAndFadesTheWindow) {
  auto* w = new CommandWnd;
  w->Create(100, 60);
  w->Move(100, 100);
  windowMgr.AddWindow(w);
  Frame(110, 105, BTN_PRESSED);
  EXPECT_EQ(windowMgr.GetCapture(), w);
  EXPECT_EQ(w->m_targetAlpha, 128u);
  Frame(150, 125, BTN_HELD);
  EXPECT_EQ(w->m_x, 140);
  EXPECT_EQ(w->m_y, 120);
  Frame(600, 470, BTN_HELD);  // the capture follows the mouse outside the window
  EXPECT_EQ(w->m_x, 590);
  clock.Advance(5000);
  EXPECT_EQ(w->GetColor() >> 24, 128u);
  Frame(600, 470, BTN_RELEASED);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);
  EXPECT_EQ(w->m_targetAlpha, 255u);
  clock.Advance(5000);
  EXPECT_EQ(w->GetColor() >> 24, 255u);
  Frame(50, 50, BTN_HELD);
  EXPECT_EQ(w->m_x, 590) << "no move without the capture";
}

TEST_F(ManagerTest, EnterAndTheSecondDefaultPressTheDefaultButtons) {
  CommandWnd w;
  w.m_defPushId = ID_OK;
  w.m_defCancelPushId = ID_CANCEL;
  w.SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  w.SendMsg(nullptr, UM_DEFAULT2, 0, 0, 0, 0);
  ASSERT_EQ(w.commands.size(), 2u);
  EXPECT_EQ(w.commands[0], (std::pair<UIWindow*, int>{&w, 118}));
  EXPECT_EQ(w.commands[1], (std::pair<UIWindow*, int>{&w, 119}));
  w.m_defPushId = w.m_defCancelPushId = 0;
  w.SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  w.SendMsg(nullptr, UM_DEFAULT2, 0, 0, 0, 0);
  EXPECT_EQ(w.commands.size(), 2u) << "0 disables them";

  // Through the manager: Enter with no other target reaches every frame window.
  auto* listed = new CommandWnd;
  listed->m_defPushId = ID_OK;
  windowMgr.AddWindow(listed);
  windowMgr.OnEnterKey();
  EXPECT_EQ(listed->commands, (std::vector<std::pair<UIWindow*, int>>{{listed, 118}}));
}

TEST_F(ManagerTest, ItemCountsOfAThousandStartAtTheIconsLeftEdge) {
  int leftmost[2] = {-1, -1};
  for (int count : {999, 1000}) {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Can't find file");  // the item has no icon here
    UIFrameWnd w;
    w.Create(80, 40);
    ItemInfo item;
    item.m_num = count;
    w.DrawItemIcon(10, 0, item, 0, 0);
    int first = -1;
    for (int x = 0; x < 80 && first < 0; ++x)
      for (int y = 0; y < 40; ++y)
        if (uitest::PixelAt(&w, x, y) != CDrawSurface::kKeyColor) {
          first = x;
          break;
        }
    ASSERT_GE(first, 0) << count;
    leftmost[count == 1000] = first;
  }
  EXPECT_EQ(leftmost[0] - leftmost[1], 14) << "999 starts 14 pixels right of 1000";
}

}  // namespace

namespace {

// The system box's tiles from the data folder: the top middle tile red, every other tile green,
// and a colour chip whose pixel (2, 2) is blue.
TEST(UIFrameWndSysBox, MiddleTilesStartAboveTwentyEightPixels) {
  qftest::TempDataFolder data;
  auto tile = [](uint32_t argb) { return std::vector<uint32_t>(14 * 14, argb); };
  for (const char* name :
       {"sysbox_lu", "sysbox_ru", "sysbox_lm", "sysbox_rm", "sysbox_md", "sysbox_ld", "sysbox_rd"})
    data.Write(std::string("texture/유저인터페이스/") + name + ".bmp",
               datakit::BitmapWriter::Bmp24(14, 14, tile(0xFF00FF00)));
  data.Write("texture/유저인터페이스/sysbox_mu.bmp",
             datakit::BitmapWriter::Bmp24(14, 14, tile(0xFFFF0000)));
  data.Write("texture/유저인터페이스/colorchip.bmp",
             datakit::BitmapWriter::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFF0000FF)));
  for (auto [width, redColumns] : {std::pair{28, 0}, std::pair{29, 1}, std::pair{42, 14}}) {
    UIFrameWnd w;
    w.Create(60, 60);
    w.DrawSysBox(0, 0, width, 40);
    int red = 0;
    for (int x = 0; x < 60; ++x) red += (uitest::PixelAt(&w, x, 0) & 0xFFFFFF) == 0xFF0000;
    EXPECT_EQ(red, redColumns) << width;
    EXPECT_EQ(uitest::PixelAt(&w, 14, 14) & 0xFFFFFF, width > 28 ? 0x0000FFu : 0x00FF00u)
        << "the inside takes the colour chip";
  }
  GetResourceManager()->UnloadAll();
}

}  // namespace

namespace {

class OneItemTables final : public ItemNameTables {
 public:
  const ItemDbEntry& Item(int32_t id) override { return id == 501 ? potion : none; }
  bool HasCard(int32_t) override { return false; }
  const CardNameEntry& Card(int32_t) override { return card; }
  ItemDbEntry potion, none;
  CardNameEntry card;
};

// A translated interface folder holds an icon of the same name; the item is drawn from the
// interface folder's own, and not at all when only the translated one exists.
TEST(UIFrameWndItemIcon, ComesFromTheInterfaceFolderOnly) {
  qftest::TempDataFolder data;
  OneItemTables tables;
  tables.potion.m_identifiedResName = "potion";
  SetItemNameTables(&tables);
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  data.Write("texture/UI/item/potion.bmp",
             datakit::BitmapWriter::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFF0000FF)));
  ItemInfo item;
  item.m_itemName = "501";
  item.m_isIdentified = 1;
  for (bool own : {false, true}) {
    if (own)
      data.Write("texture/유저인터페이스/item/potion.bmp",
                 datakit::BitmapWriter::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFF00FF00)));
    UIFrameWnd w;
    w.Create(8, 8);
    w.DrawItemIcon(0, 0, item, 0, 0);
    EXPECT_EQ(uitest::PixelAt(&w, 1, 1) & 0xFFFFFF, own ? 0x00FF00u : 0xFF00FFu) << own;
  }
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  SetItemNameTables(nullptr);
  GetResourceManager()->UnloadAll();
}

}  // namespace
