/*
 * Tests text wrapping with item links, the box that sizes itself to its lines, and the balloon
 * help that labels and buttons show through such a box. Hovering creates the balloon and stores it
 * in the mode, and a later UpdateBalloonText removes it once it has gone stale. The fixture's
 * clock is moved by hand, so the timing does not depend on real time.
 */
#include "ui/controls/ui_text_box.h"

#include <map>

#include "session/item_info.h"
#include "session/session_tables.h"
#include "ui/controls/control_fixture.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_static_text.h"

namespace uitest {
namespace {

// Knows item 1201 only and gives an empty entry for other ids. It hands out references to its own
// members, so it has to outlive their use.
class OneItemTables final : public ItemNameTables {
 public:
  const ItemDbEntry& Item(int32_t id) override { return id == 1201 ? knife : none; }
  bool HasCard(int32_t) override { return false; }
  const CardNameEntry& Card(int32_t) override { return card; }
  ItemDbEntry knife, none;
  CardNameEntry card;
};

TEST(ItemLinkWrapTest, ALinkGivesTheItemsNameALineOfItsOwn) {
  OneItemTables tables;
  tables.knife.m_identifiedName = "Knife";
  SetItemNameTables(&tables);
  std::vector<std::string> lines;
  // The limit of 100 is longer than the text, so the breaks come from the link alone.
  WrapTextWithCodes("take ^nItemID^1201 now", &lines, 100, 0);
  // Unhooked before `tables` goes out of scope, or the global pointer would dangle.
  SetItemNameTables(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"take ", "Knife", " now"}));
}

using TextBoxTest = ControlTest;

TEST_F(TextBoxTest, LayoutSizesTheBoxAndTheTranslucentRecordFollows) {
  auto* box = new UIAlignedTextBox;
  box->Create(8, 8);
  windowMgr.AddWindow(box);
  EXPECT_FALSE(box->IsHitTarget());
  box->SetText("first line here second", 10);
  ASSERT_EQ(box->m_lines.size(), 3u);
  // The height starts with 4 pixels and each line adds its own height plus 4; the width is the
  // widest line plus 12.
  int widest = 0, height = 4;
  for (const std::string& line : box->m_lines) {
    widest = std::max(widest, box->GetTextWidth(line.c_str(), 0, 0, 12, 0));
    height += box->GetTextHeight(line.c_str(), 0, 0, 12, 0) + 4;
  }
  EXPECT_EQ(box->m_w, widest + 12);
  EXPECT_EQ(box->m_h, height);
  box->Move(30, 40);
  TransBoxInfo info;
  ASSERT_TRUE(box->GetTransBoxInfo(&info));
  EXPECT_EQ((std::vector<int>{info.x, info.y, info.w, info.h}),
            (std::vector<int>{30, 40, box->m_w, box->m_h}));
  EXPECT_EQ(info.color, 0x66000000u);

  box->SetText("", 10);  // keeps the old lines
  EXPECT_EQ(box->m_lines.size(), 3u);
  box->m_fontStyle = 12;  // no font: nothing drawn, the lines keep their room
  box->OnDraw();
  EXPECT_EQ(PixelAt(box, 8, 6), PixelAt(box, 0, 0));

  // The mouse passes through to what lies below.
  RecordingWnd* below = Listed("below", 0, 0, 200, 200);
  // `below` was listed after the box, so the box is raised to make sure it really lies over the
  // pressed point.
  windowMgr.PutWindowOnTop(box);
  Frame(35, 45, BTN_PRESSED);
  EXPECT_EQ(log.front(), "below:LDown(35,45)");
  (void)below;
}

TEST_F(TextBoxTest, BalloonHelpOfShortenedLabelsAndButtons) {
  RecordingWnd* frame = Parent();
  auto* label = new UIStaticText;
  label->Create(30, 15);
  label->Move(20, 20);
  label->SetShortenText("a text far too long for the label");
  frame->AddChild(label);
  label->OnMouseHover(1, 1);
  auto* balloon = dynamic_cast<UIAlignedTextBox*>(mode.m_balloonTextWnd);
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->m_box.color, 0x88000000u);
  // The balloon shows the label's full text, not the shortened one with dots.
  EXPECT_EQ(balloon->m_lines.front().rfind("a text far", 0), 0u);
  auto& windows = windowMgr.GetWindows();
  EXPECT_NE(std::find(windows.begin(), windows.end(), balloon), windows.end());

  // Not refreshed for 100 ms: gone.
  clock.Advance(150);
  mode.UpdateBalloonText();
  EXPECT_EQ(mode.m_balloonTextWnd, nullptr);

  auto* button = new UIButton;
  button->Create(40, 20);
  button->Move(50, 60);
  button->SetToolTip("Close");
  frame->AddChild(button);
  button->OnMouseHover(2, 2);
  balloon = dynamic_cast<UIAlignedTextBox*>(mode.m_balloonTextWnd);
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->m_lines, std::vector<std::string>{"Close"});

  // A label whose text fits shows none.
  clock.Advance(150);
  // The button's balloon has to go first, otherwise the null check below would say nothing about
  // the label.
  mode.UpdateBalloonText();
  label->SetShortenText("ok");
  label->OnMouseHover(1, 1);
  EXPECT_EQ(mode.m_balloonTextWnd, nullptr);
}

}  // namespace
}  // namespace uitest
