// The standing characters' layer placement (attach points, the head offset per character, the
// headgear animation and overdraws), the delete flow through the window manager's text box, and
// the notice window's pages and remembered reading in a game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/mode.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "login/login_mode.h"
#include "login/login_window_fixture.h"
#include "login/slot_sprite_drawing.h"
#include "login/ui_notice_wnd.h"
#include "login/ui_select_char_wnd.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/message_box_script.h"
#include "support/temp_game_root.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_message_box.h"

namespace {

// An action of `frames` frames, each one layer at (x, y), with one attach point when given.
void SetAction(CActRes& act, int frames, int x, int y, bool attach, int ax = 0, int ay = 0,
               int attr = 0) {
  act.m_actions.assign(1, std::vector<CActFrame>(size_t(frames)));
  for (CActFrame& f : act.m_actions[0]) {
    CActLayer layer;
    layer.x = x, layer.y = y;
    f.m_layers = {layer};
    if (attach) f.m_attach = {{ax, ay, attr}};
  }
  act.m_delays = {4.0f};
}

SelectCharSlot View(int x, int y) {
  SelectCharSlot v;
  v.x = x, v.y = y;
  for (int L = 0; L < 5; ++L) {
    v.actNames[size_t(L)] = "layer" + std::to_string(L) + ".act";
    v.sprNames[size_t(L)] = "layer" + std::to_string(L) + ".spr";
  }
  return v;
}

struct Character {
  CActRes acts[5];
  CActRes specials[4];
  CSprRes spr;
  SlotSprites Sprites() {
    SlotSprites s;
    for (int L = 0; L < 5; ++L) s.acts[size_t(L)] = &acts[L], s.sprs[size_t(L)] = &spr;
    for (int k = 1; k < 4; ++k) s.specialActs[size_t(k)] = &specials[k], s.specialSprs[size_t(k)] = &spr;
    return s;
  }
};

const SlotBlit* Find(const std::vector<SlotBlit>& blits, int layer, int special = 0) {
  for (const SlotBlit& b : blits)
    if (b.layer == layer && b.special == special) return &b;
  return nullptr;
}

TEST(SlotDrawing, EachCharacterPlacesItsHeadgearByItsOwnHair) {
  // The first character's hair meets its body 50 pixels up; the second one's frames have no
  // attach points, so its headgear sits where its own layers put it.
  Character first, second;
  SetAction(first.acts[0], 1, -10, -40, true, 0, -50);
  SetAction(first.acts[1], 1, -8, -10, true, 0, 0);
  for (int L = 2; L < 5; ++L) SetAction(first.acts[L], 1, -6, -4, true, 0, 2);
  for (int L = 0; L < 5; ++L) SetAction(second.acts[L], 1, -5, -5, false);
  const SelectCharSlot a = View(124, 157), b = View(287, 157);
  const auto blitsA = PlaceSlotCharacter(a, first.Sprites(), 0, 0, 0);
  const auto blitsB = PlaceSlotCharacter(b, second.Sprites(), 0, 0, 0);
  ASSERT_EQ(blitsA.size(), 5u);
  ASSERT_EQ(blitsB.size(), 5u);
  // Hair: body attach - hair attach = (0, -50); headgear: hair attach - headgear attach + that.
  EXPECT_EQ(std::make_pair(Find(blitsA, 1)->x, Find(blitsA, 1)->y), std::make_pair(124 - 8, 157 - 60));
  EXPECT_EQ(std::make_pair(Find(blitsA, 3)->x, Find(blitsA, 3)->y),
            std::make_pair(124 - 6, 157 - 4 - 2 - 50));
  for (int L = 0; L < 5; ++L) {
    SCOPED_TRACE(L);
    EXPECT_EQ(std::make_pair(Find(blitsB, L)->x, Find(blitsB, L)->y), std::make_pair(287 - 5, 157 - 5));
  }
}

TEST(SlotDrawing, OnlyTheHeadgearsThatAskForASpecialSpriteLoadIt) {
  g_session.FillJobResourceNames();
  const struct {
    int32_t upper, middle;
    std::vector<std::string> asked;  // the special sprites' suffixes looked for
  } rows[] = {
      {0, 0, {}},
      {181, 5, {}},
      {290, 0, {"_헬름"}},
      {0, 289, {"_요정의귀"}},
      {291, 292, {"_눈가리개", "_헬름"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.upper * 1000 + row.middle);
    // No file exists: every file looked for reports itself in boxes (three at most per file).
    qftest::MessageBoxScript boxes;
    for (int i = 0; i < 3 * (10 + 6); ++i) boxes.Expect("");
    LoadSlotSprites(View(0, 0), 1, 5, row.upper, row.middle);
    std::vector<std::string> asked;
    for (const char* suffix : {"_요정의귀", "_눈가리개", "_헬름"}) {
      const std::string part = Korean(suffix);
      for (const plat::MessageBoxCall& call : boxes.Calls())
        if (call.text.find(part) != std::string::npos) {
          asked.push_back(suffix);
          break;
        }
    }
    EXPECT_EQ(asked, row.asked);
  }
}

TEST(SlotDrawing, AttachKindsOverdrawsAndAnimation) {
  Character c;
  SetAction(c.acts[0], 4, 0, 0, true, 0, -50, 1);
  SetAction(c.acts[1], 4, 0, 0, true, 0, 0, 2);  // another kind: no offset
  SetAction(c.acts[2], 4, 0, 0, false);
  SetAction(c.acts[3], 8, 0, 0, false);  // 8 over 4: two frames in turn
  SetAction(c.acts[4], 6, 0, 0, false);  // 6 over 4: still
  for (int k = 1; k < 4; ++k) SetAction(c.specials[k], 1, 1, 1, false);
  const SelectCharSlot v = View(100, 100);
  struct Row {
    int32_t upper, middle;
    uint32_t elapsed;
    std::vector<std::pair<int, int>> order;  // (layer, special)
    int upperFrame, upperY;
  } rows[] = {
      {0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0, 100},
      {0, 0, 24 * 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1, 100},
      {181, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0, 93},
      {290, 288, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {4, 0}, {4, 1}}, 0, 100},
      {0, 293, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 2}}, 0, 100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.upper << "/" << r.middle << " at " << r.elapsed);
    const auto blits = PlaceSlotCharacter(v, c.Sprites(), r.upper, r.middle, r.elapsed);
    std::vector<std::pair<int, int>> order;
    for (const SlotBlit& b : blits) order.push_back({b.layer, b.special});
    EXPECT_EQ(order, r.order);
    EXPECT_EQ(Find(blits, 1)->y, 100);  // attach kinds differ: the hair stays in place
    EXPECT_EQ(Find(blits, 3)->frame, r.upperFrame);
    EXPECT_EQ(Find(blits, 3)->y, r.upperY);
    EXPECT_EQ(Find(blits, 4)->frame, 0);
  }
}

TEST(SlotDrawing, MissingFilesAndHiddenLayersAreSkipped) {
  Character c;
  for (int L = 0; L < 5; ++L) SetAction(c.acts[L], 1, 0, 0, false);
  c.acts[2].m_actions[0][0].m_layers[0].imageIndex = -1;
  SlotSprites s = c.Sprites();
  s.acts[4] = nullptr;  // its file is missing
  SelectCharSlot v = View(0, 0);
  v.actNames[3].clear();  // no upper headgear
  std::vector<int> layers;
  for (const SlotBlit& b : PlaceSlotCharacter(v, s, 0, 0, 0)) layers.push_back(b.layer);
  EXPECT_EQ(layers, (std::vector<int>{0, 1}));
  // The preview: body and hair only, moved by their image-frame offsets.
  const auto preview = PlacePreviewCharacter(View(95, 213), c.Sprites(), {{{3, 4}, {-2, 1}}});
  ASSERT_EQ(preview.size(), 2u);
  EXPECT_EQ(std::make_pair(preview[0].x, preview[0].y), std::make_pair(98, 217));
  EXPECT_EQ(std::make_pair(preview[1].x, preview[1].y), std::make_pair(93, 214));
}

// ---- the delete flow through the window manager's confirmation text box ----

class TextBoxMode : public Mode {
 public:
  int SendMsg(int32_t message, intptr_t a1, intptr_t a2, intptr_t) override {
    if (message == MM_GET_CHARINFO) {
      if (a2) *reinterpret_cast<CharacterInfo**>(a2) = a1 == record.m_charNum ? &record : nullptr;
      return 1;
    }
    if (message == MM_SET_DELETE_TEXT) deleteText = reinterpret_cast<const char*>(a1);
    if (message == MM_COMMAND) commands.push_back(int32_t(a1));
    return 0;
  }
  // Answers the boxes as the player would: OK on the question, the typed text, the countdown.
  void OnUpdate() override {
    UIWindow* box = windowMgr.GetModalWindow();
    if (auto* text = dynamic_cast<UIDeleteCharInputBox*>(box)) {
      masked = text->m_edit->m_maskChar != 0;
      text->m_edit->SetText(typed.c_str());
      if (textAnswer == ID_OK)
        text->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
      else
        windowMgr.m_modalResult = textAnswer;
    } else if (box) {
      windowMgr.m_modalResult = ID_YES;
    }
  }
  CharacterInfo record;
  std::string typed = "user@example.com", deleteText;
  int textAnswer = ID_OK;
  bool masked = false;
  std::vector<int32_t> commands;
};

class DeleteTextBox : public logintest::LoginWindowFixture<TextBoxMode> {};

TEST_F(DeleteTextBox, TheTypedTextGoesToTheLoginModeOnlyWhenConfirmed) {
  for (const int answer : {int(ID_OK), int(ID_CANCEL)}) {
    SCOPED_TRACE(answer);
    mode.record.m_charNum = 0;
    mode.record.m_charId = 7;
    mode.commands.clear();
    mode.deleteText.clear();
    mode.textAnswer = answer;
    auto* w = dynamic_cast<UISelectCharWnd*>(windowMgr.MakeWindow(WID_SELECTCHARWND));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, UM_COMMAND, 145, 0, 0, 0);
    EXPECT_TRUE(mode.masked);
    if (answer == ID_OK) {
      EXPECT_EQ(mode.deleteText, "user@example.com");
      EXPECT_EQ(mode.commands, std::vector<int32_t>{LC_DELETE_CHAR});
    } else {
      EXPECT_EQ(mode.deleteText, "");
      EXPECT_TRUE(mode.commands.empty());
    }
    windowMgr.RemoveAllWindows();
  }
}

// ---- the notice window ----

class NoticeWindow : public logintest::LoginWindowFixture<TextBoxMode> {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_.Path() / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(root_.Path() / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Opens the window; null when it deleted itself at once.
  UINoticeWnd* Open() {
    auto* w = dynamic_cast<UINoticeWnd*>(windowMgr.MakeWindow(WID_NOTICEWND));
    return w && !w->m_closing ? w : nullptr;
  }
  static std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
  }
  TempGameRoot root_;
};

TEST(NoticeText, PagesAreCutAtCaretLinesAndTheEleventhJoinsTheTenth) {
  const NoticePages two = SplitNotice("a\r\nb\n^\nc\nd\ne");
  EXPECT_EQ(two.lines, (std::vector<std::string>{"a", "b", "^", "c", "d", "e"}));
  EXPECT_EQ(two.pages, (std::vector<std::array<int, 2>>{{0, 2}, {3, 6}}));
  std::string many;
  for (int p = 0; p < 14; ++p) many += "p" + std::to_string(p) + "\n^\n";
  const NoticePages capped = SplitNotice(many);
  ASSERT_EQ(capped.pages.size(), 10u);
  EXPECT_EQ(capped.pages[9][0], 18);
  EXPECT_EQ(capped.pages[9][1], int(capped.lines.size()));
}

TEST_F(NoticeWindow, MissingFilesAreMadeAndAMissingNoticeClosesTheWindow) {
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(Read("notice_patch.txt").empty());
  windowMgr.RemoveAllWindows();
  Write("notice_patch.txt", Lines(0, 5));
  UINoticeWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Read("notice_read.txt"), std::string(1, '\0'));
  EXPECT_EQ(Read("notice_check.txt"), Lines(0, 5));
  EXPECT_STREQ(w->m_lines[0]->m_text.c_str(), "line 0");
  EXPECT_STREQ(w->m_lines[5]->m_text.c_str(), "");
}

TEST_F(NoticeWindow, ReadingIsRememberedUntilTheNoticeChanges) {
  Write("notice_patch.txt", Lines(0, 60));
  UINoticeWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_V, 5, 0, 0, 0), 5);
  EXPECT_EQ(w->SendMsg(nullptr, UM_PAGE_UP, 0, 0, 0, 0), -1);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_V, 100, 0, 0, 0), 60 - 19 - 4);  // stops at the end
  w->SendMsg(nullptr, UM_SCROLL_V, -(60 - 19 - 4), 0, 0, 0);  // back to line 4
  w->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
  EXPECT_EQ(Read("notice_read.txt"), std::string(1, char(4 + 19)));
  windowMgr.RemoveAllWindows();

  // Unchanged: it opens where the player stopped; a position past the text clamps to its end.
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_pos, 23);
  windowMgr.RemoveAllWindows();
  Write("notice_read.txt", std::string(1, char(200)));
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_pos, 60 - 19);
  // The last line in view: read to the end, and the notice is not shown again.
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(Read("notice_read.txt"), std::string(1, char(255)));
  windowMgr.RemoveAllWindows();
  EXPECT_EQ(Open(), nullptr);
  windowMgr.RemoveAllWindows();

  // A changed notice opens at its first line, whatever was read before.
  Write("notice_patch.txt", "news\n" + Lines(0, 60));
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_pos, 0);
  EXPECT_STREQ(w->m_lines[0]->m_text.c_str(), "news");
}

TEST_F(NoticeWindow, NextAndBackTurnThePages) {
  Write("notice_patch.txt", Lines(0, 3) + "^\n" + Lines(3, 30));
  UINoticeWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->m_lines[2]->m_text.c_str(), "line 2");
  EXPECT_STREQ(w->m_lines[3]->m_text.c_str(), "");  // the first page ends before the caret line
  w->SendMsg(nullptr, UM_COMMAND, 152, 0, 0, 0);
  EXPECT_EQ(w->m_page, 1);
  EXPECT_STREQ(w->m_lines[0]->m_text.c_str(), "line 3");
  w->SendMsg(nullptr, UM_COMMAND, 152, 0, 0, 0);
  EXPECT_EQ(w->m_page, 1);
  w->SendMsg(nullptr, UM_COMMAND, 180, 0, 0, 0);
  EXPECT_EQ(w->m_page, 0);
  w->SendMsg(nullptr, UM_COMMAND, 152, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);  // a later page counts as read
  EXPECT_EQ(Read("notice_read.txt"), std::string(1, char(255)));
}

}  // namespace
