/*
 * Drives the tree control through its labels, buttons, scroll bar and edit box and checks the
 * nodes, the window positions and the messages to its owner. Nodes are handed to the tree, which
 * gives them labels and buttons as child windows and places them in rows. Clicks, drops and
 * finished edits are reported to the owner with node pointers or text packed into integer
 * arguments. The owner can also send messages down to the tree, so the sender decides how the same
 * message is handled.
 */
#include "ui/controls/ui_tree_ctrl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/font_cache.h"
#include "platform/testing/recording_fonts.h"
#include "ui/controls/control_fixture.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_scroll_bar.h"

namespace uitest {
namespace {

// The tree's owner: every message with its three arguments.
class TreeOwner : public UIFrameWnd {
 public:
  // Records first and then lets the base class handle the message, so the owner still behaves like
  // an ordinary frame.
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    got.push_back({message, a1, a2, a3});
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  struct Got {
    int message;
    intptr_t a1, a2, a3;
    bool operator==(const Got&) const = default;
  };
  std::vector<Got> got;
};

// Node pointers travel as integers in message arguments, so expected values need the same cast.
intptr_t P(const UITreeNode* node) { return reinterpret_cast<intptr_t>(node); }

class TreeTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Fonts cached by an earlier test must not be used in place of this fixture's. They are
    // cleared again at the end, after the windows are gone but while `fonts` still exists.
    g_fontCache.Clear();
    owner = new TreeOwner;
    owner->Create(400, 300);
    windowMgr.AddWindow(owner);
    tree = new UITreeCtrl;
    tree->Create(200, 100);  // five rows of 20
    tree->Move(0, 0);
    owner->AddChild(tree);
  }
  void TearDown() override {
    ControlTest::TearDown();
    g_fontCache.Clear();
  }
  // Builds a node, hands its ownership to the tree and returns a plain pointer, valid only until
  // the node is removed or the tree reset. The parent is set beforehand because AddNode takes the
  // place in the tree from it.
  UITreeNode* Add(int id, const char* name, UITreeNode* parent, bool container = false,
                  bool draggable = true, int expanded = 1) {
    auto node = std::make_unique<UITreeNode>();
    node->m_id = id;
    node->m_name = name;
    node->m_parent = parent;
    node->m_container = container;
    node->m_draggable = draggable;
    node->m_expanded = expanded;
    return tree->AddNode(std::move(node), false);
  }
  // Press on the dragged node's label, enter the target's label, release on it.
  void DragOnto(UITreeNode* dragged, UITreeNode* onto) {
    // The handlers are called directly, so the target gets its move and release even though the
    // press was on another label.
    dragged->m_label->OnLBtnDown(1, 1);
    onto->m_label->OnMouseMove(1, 1);
    onto->m_label->OnLBtnUp(1, 1);
  }
  plat::testing::RecordingFonts fonts;  // 6 pixels a character
  TreeOwner* owner = nullptr;
  UITreeCtrl* tree = nullptr;
};

TEST_F(TreeTest, RowsAreLaidOutFromTheButtonAndLabelSizes) {
  UITreeNode* a = Add(1, "alpha", nullptr);
  UITreeNode* a1 = Add(11, "one", a);
  UITreeNode* b = Add(2, "beta", nullptr, false, true, 0);
  tree->OnDraw();
  // Buttons of 11 x 11, labels 14 high: rows of 20; the text starts 11 + 5 - 2 past the button.
  EXPECT_EQ(tree->m_rowHeight, 20);
  auto at = [](UIWindow* w) { return std::vector<int>{w->m_x, w->m_y}; };
  EXPECT_EQ(at(a->m_expandedButton), (std::vector<int>{0, 4}));
  // Windows that are not to be seen are parked at (-100, -100) rather than destroyed.
  EXPECT_EQ(at(a->m_collapsedButton), (std::vector<int>{-100, -100}));
  EXPECT_EQ(at(a->m_label), (std::vector<int>{14, 2}));
  // The second row: one row height of 20 below its parent's 2. Only `a` and `b` show a button
  // here, and the leaf's text still starts at the same x.
  EXPECT_EQ(at(a1->m_label), (std::vector<int>{14, 22}));
  EXPECT_EQ(at(b->m_collapsedButton), (std::vector<int>{0, 44}));
  EXPECT_EQ(at(b->m_label), (std::vector<int>{14, 42}));
  // Five characters of 6 pixels plus 2 make 32.
  EXPECT_EQ((std::vector<int>{a->m_label->m_w, a->m_label->m_h}), (std::vector<int>{32, 14}));
  EXPECT_EQ(tree->m_rowCount, 3);
  EXPECT_EQ(tree->m_scrollInUse, 0);
}

TEST_F(TreeTest, ButtonsComeWithTheFirstChildAndGoWithTheLast) {
  UITreeNode* a = Add(1, "alpha", nullptr);
  UITreeNode* a1 = Add(11, "one", a);
  EXPECT_FALSE(a1->HasButtons());
  // Counted before the child is added, so that removing it must lead back to exactly this number.
  const size_t windows = tree->m_children.size();
  Add(111, "deep", a1);
  EXPECT_TRUE(a1->HasButtons());
  EXPECT_EQ(tree->m_children.size(), windows + 3);  // two buttons and a label
  // The same id and kind again: the linked sibling comes back and nothing is added.
  auto again = std::make_unique<UITreeNode>();
  again->m_id = 111;
  again->m_parent = a1;
  EXPECT_EQ(tree->AddNode(std::move(again), false), tree->FindChild(a1, 111, 0));
  EXPECT_EQ(tree->m_children.size(), windows + 3);
  EXPECT_TRUE(tree->RemoveChild(a1, 111, false));
  EXPECT_FALSE(a1->HasButtons());
  // The child's label and both buttons of `a1` go together, since the last child has left.
  EXPECT_EQ(tree->m_children.size(), windows) << "removed windows are destroyed";
  EXPECT_FALSE(tree->RemoveChild(a1, 111, false));
  // A removed subtree takes every label and button with it.
  Add(112, "x", a1);
  EXPECT_TRUE(tree->RemoveNode(a, false));
  EXPECT_EQ(tree->m_children.size(), 2u);  // the scroll bar and the edit box
}

TEST_F(TreeTest, DropsMoveOnlyOutsideTheDraggedSubtree) {
  // Moving a node under its own child would cut the subtree off in a loop, and moving it to its
  // present parent would change nothing. A leaf cannot take children, so its parent receives the
  // node instead.
  struct Case {
    const char* name;
    const char* onto;
    const char* newParent;  // null: nothing moves
  } cases[] = {
      {"own parent", "a", nullptr}, {"own child", "a1a", nullptr},
      {"itself", "a1", nullptr},    {"a leaf: under its parent", "b1", "b"},
      {"a container", "c", "c"},
  };
  for (const Case& c : cases) {
    tree->Reset();
    owner->got.clear();
    std::map<std::string, UITreeNode*> n;
    n["a"] = Add(1, "a", nullptr, true);
    n["a1"] = Add(11, "a1", n["a"], true);
    n["a1a"] = Add(111, "a1a", n["a1"], true);
    n["b"] = Add(2, "b", nullptr, true);
    n["b1"] = Add(21, "b1", n["b"], false);
    // Collapsed and already holding a child, so the case shows that a closed container accepts a
    // drop and appends it last.
    n["c"] = Add(3, "c", nullptr, true, true, 0);
    Add(31, "c1", n["c"]);
    DragOnto(n["a1"], n[c.onto]);
    std::vector<TreeOwner::Got> drops;
    // The owner logs every message, so the drops are picked out before comparing.
    for (const auto& g : owner->got)
      if (g.message == UM_TREE_DROP) drops.push_back(g);
    if (!c.newParent) {
      EXPECT_EQ(n["a1"]->m_parent, n["a"]) << c.name;
      EXPECT_TRUE(drops.empty()) << c.name;
    } else {
      UITreeNode* parent = n[c.newParent];
      EXPECT_EQ(n["a1"]->m_parent, parent) << c.name;
      EXPECT_EQ(parent->m_children.back().get(), n["a1"]) << c.name;
      // The arguments are the moved node, its new parent and its old one.
      EXPECT_EQ(drops,
                (std::vector<TreeOwner::Got>{{UM_TREE_DROP, P(n["a1"]), P(parent), P(n["a"])}}))
          << c.name;
      EXPECT_TRUE(n["a"]->m_children.empty()) << c.name;
    }
    // Holds for refused drops too; a node left here would be moved by the next release.
    EXPECT_EQ(tree->m_dragged, nullptr) << c.name;
  }
}

TEST_F(TreeTest, ADropWithoutADraggedNodeDoesNothing) {
  UITreeNode* a = Add(1, "a", nullptr, true);
  UITreeNode* b = Add(2, "b", a);
  // Naming `b` in the arguments does not help: the tree moves only the node it noted as dragged at
  // the press.
  tree->SendMsg(owner, UM_TREE_DROP, P(b), 0, 0, 0);  // from the owner, nothing dragged
  b->m_label->OnLBtnUp(1, 1);                         // a release without a press on a label
  EXPECT_EQ(b->m_parent, a);
  EXPECT_TRUE(owner->got.empty());
  // From the owner with a dragged node, the drop goes to the root level.
  b->m_label->OnLBtnDown(1, 1);
  tree->SendMsg(owner, UM_TREE_DROP, 0, 0, 0, 0);
  EXPECT_EQ(b->m_parent, nullptr);
  EXPECT_TRUE(b->HasButtons()) << "nodes under the root have their buttons";
  // Its only child has moved away, and its buttons go with it.
  EXPECT_FALSE(a->HasButtons());
}

TEST_F(TreeTest, AClickTellsTheOwnerAndToggles) {
  UITreeNode* a = Add(1, "alpha", nullptr, false, false, 0);
  Add(11, "one", a);
  tree->OnDraw();
  a->m_label->OnLBtnDown(3, 5);
  a->m_label->OnLBtnUp(3, 5);
  ASSERT_EQ(owner->got.size(), 1u);
  // The x is the pressed 3 plus the label's 14. The y does not follow the pressed 5: it is the
  // label's 2 plus 7, half its height of 14.
  EXPECT_EQ(owner->got[0], (TreeOwner::Got{UM_TREE_CLICK, P(a), 3 + 14, 2 + 7}));
  EXPECT_EQ(a->m_expanded, 1);
  EXPECT_EQ(tree->m_current, a);
  // Once the node is open, this is the button on show, and a click on it closes the node again.
  a->m_expandedButton->OnLBtnDown(2, 2);
  a->m_expandedButton->OnLBtnUp(2, 2);
  EXPECT_EQ(a->m_expanded, 0);
}

TEST_F(TreeTest, ScrollRangeIsTheRowsThatDoNotFit) {
  std::vector<UITreeNode*> nodes;
  for (int i = 0; i < 8; ++i) nodes.push_back(Add(i + 1, "n", nullptr));
  tree->OnDraw();
  EXPECT_EQ(tree->m_scrollInUse, 1);
  // Eight rows of which five fit leave 8 - 5 = 3 as the last possible first row.
  EXPECT_EQ(tree->m_scrollBar->m_range, 3);
  // The fifth and last visible row: 4 x 20 + 2 = 82.
  EXPECT_EQ(nodes[4]->m_label->m_y, 82);
  EXPECT_EQ(nodes[5]->m_label->m_y, -100) << "rows past the height are not placed";
  tree->OnWheel(-120);
  tree->OnDraw();
  EXPECT_EQ(tree->m_firstRow, 3);
  EXPECT_EQ(nodes[2]->m_label->m_y, -100);
  // With row 3 at the top, node 7 is the fifth visible row and takes the place node 4 had.
  EXPECT_EQ(nodes[7]->m_label->m_y, 82);
  tree->OnWheel(-120);
  // Already at the end of the range, so another notch changes nothing.
  EXPECT_EQ(tree->m_firstRow, 3);
}

TEST_F(TreeTest, LongNamesAreShortenedAndShownWholeWhenWidened) {
  UITreeNode* a = Add(1, "a name far too long for this narrow tree", nullptr);
  tree->OnDraw();
  const std::string shown = a->m_label->m_shownText;
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // The width of 200 has to hold the label's offset as well as its text.
  EXPECT_LE(a->m_label->m_x + a->m_label->m_w, 200);
  // The 40 characters need 240 pixels, which 400 can hold. The full name must come back, so
  // shortening has to start from the node's name and not from the text last shown.
  tree->Resize(400, 100);
  tree->OnDraw();
  EXPECT_EQ(a->m_label->m_shownText, a->m_name);
}

TEST_F(TreeTest, EditingInPlace) {
  UITreeNode* a = Add(1, "alpha", nullptr);
  // Sent by the owner, this opens the edit box on the node. The limit of 500 asked for ends up as
  // 246.
  tree->SendMsg(owner, UM_TREE_EDIT, P(a), 0, 500, 0);
  EXPECT_STREQ(tree->m_edit->GetText(), "alpha");
  EXPECT_EQ(tree->m_edit->m_limit, 246);
  EXPECT_EQ(windowMgr.GetFocus(), tree->m_edit);
  tree->OnDraw();
  // The edit box takes the label's place and the label is parked, so the two never overlap.
  EXPECT_EQ((std::vector<int>{tree->m_edit->m_x, tree->m_edit->m_y}), (std::vector<int>{14, 2}));
  EXPECT_EQ(a->m_label->m_x, -100);
  tree->m_edit->SetText("gamma");
  // Enter comes from the edit box, and the tree passes the text on to its owner.
  tree->SendMsg(tree->m_edit, UM_ENTER, 0, 0, 0, 0);
  ASSERT_EQ(owner->got.size(), 1u);
  EXPECT_EQ(owner->got[0].message, UM_TREE_EDIT);
  EXPECT_STREQ(reinterpret_cast<const char*>(owner->got[0].a1), "gamma");
  // Five letters and the terminating zero.
  EXPECT_EQ(owner->got[0].a2, 6);
  // The owner's answer closes the edit: the name and label take the new text, the box is parked
  // and the label returns to its place.
  tree->SendMsg(owner, UM_TREE_EDIT, P(a), 2, 1, 0);
  EXPECT_EQ(a->m_name, "gamma");
  EXPECT_EQ(a->m_label->m_fullText, "gamma");
  EXPECT_EQ(tree->m_edit->m_x, -100);
  EXPECT_EQ(a->m_label->m_x, 14);
}

}  // namespace
}  // namespace uitest
