// Window layer: the key table, and SDL events turned into Windows-numbered messages.
#include "platform/window.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "platform/mouse.h"
#include "platform/testing/input.h"

namespace {

using namespace plat::win;
using plat::testing::Input;

std::vector<Message> g_seen;

intptr_t Record(Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  g_seen.push_back(Message{w, msg, wp, lp});
  return 0;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    WindowDesc desc;
    desc.className = "QuillfenTest";
    desc.title = "WindowTest";
    desc.x = 10;
    desc.y = 20;
    desc.clientWidth = 320;
    desc.clientHeight = 240;
    desc.proc = Record;
    window_ = Window::Create(desc);
    ASSERT_NE(nullptr, window_);
    Drain();
    g_seen.clear();
  }
  void TearDown() override {
    if (window_) window_->Destroy();
  }
  // Pumps as the client does: translate, then dispatch.
  void Drain() {
    Message m;
    while (PeekMessage(m)) {
      TranslateMessage(m);
      DispatchMessage(m);
    }
  }
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const Message& m : g_seen)
      if (m.msg != kWmPaint && m.msg != kWmMove) ids.push_back(m.msg);
    return ids;
  }
  Window* window_ = nullptr;
};

TEST(KeyTable, VkAndScanCodes) {
  struct Row {
    uint32_t vk, scan;
    bool extended;
  };
  const Row rows[] = {
      {'R', 0x13, false},      {0x67, 0x47, false},       {kVkSnapshot, 0x37, true},
      {kVkOem1, 0x27, false},  {kVkOem2, 0x35, false},    {kVkReturn, 0x1C, false},
      {kVkLeft, 0x4B, true},   {kVkF1 + 11, 0x58, false}, {kVkHangul, 0x72, false},
      {kVkLMenu, 0x38, false}, {kVkRControl, 0x1D, true}, {0x87, 0x76, false},
  };
  for (const Row& r : rows) {
    int sc = ScancodeForVk(r.vk);
    ASSERT_NE(0, sc) << r.vk;
    KeyInfo info = KeyInfoForScancode(sc);
    EXPECT_EQ(r.scan, info.scanCode) << r.vk;
    EXPECT_EQ(r.extended, info.extended) << r.vk;
  }
  EXPECT_EQ(kVkMenu, KeyInfoForScancode(ScancodeForVk(kVkLMenu)).vk);
}

TEST_F(WindowTest, KeyMessagesCarryTheLParamBits) {
  Input::PostKey(window_, 'R', true);
  Input::PostKey(window_, 'R', true, true);
  Input::PostKey(window_, 'R', false);
  Drain();
  ASSERT_EQ(3u, g_seen.size());
  EXPECT_EQ(kWmKeyDown, g_seen[0].msg);
  EXPECT_EQ(uintptr_t('R'), g_seen[0].wParam);
  EXPECT_EQ(MakeKeyLParam(0x13, false, false, false, false), g_seen[0].lParam);
  EXPECT_EQ(1, FirstPressBit(g_seen[0].lParam));
  EXPECT_EQ(0, FirstPressBit(g_seen[1].lParam));
  EXPECT_EQ(kWmKeyUp, g_seen[2].msg);
  EXPECT_EQ(0xC0000000u, static_cast<uint32_t>(g_seen[2].lParam) & 0xC0000000u);

  // Alt held: system keys with bit 29; F10 alone is a system key too.
  g_seen.clear();
  Input::PostKey(window_, kVkLMenu, true);
  Input::PostKey(window_, kVkSpace, true);
  Input::PostKey(window_, kVkSpace, false);
  Input::PostKey(window_, kVkLMenu, false);
  Input::PostKey(window_, kVkF10, true);
  Drain();
  ASSERT_EQ(5u, g_seen.size());
  EXPECT_EQ(kWmSysKeyDown, g_seen[0].msg);
  EXPECT_EQ(uintptr_t(kVkMenu), g_seen[0].wParam);
  EXPECT_EQ(kWmSysKeyDown, g_seen[1].msg);
  EXPECT_NE(0, g_seen[1].lParam & (1 << 29));
  EXPECT_EQ(kWmSysKeyUp, g_seen[2].msg);
  EXPECT_EQ(kWmSysKeyUp, g_seen[3].msg);
  EXPECT_EQ(kWmSysKeyDown, g_seen[4].msg);
  EXPECT_EQ(0, g_seen[4].lParam & (1 << 29));
  Input::PostKey(window_, kVkF10, false);
  Drain();
}

TEST_F(WindowTest, CharactersFromKeysAndText) {
  // Backspace and Ctrl+letter come as WM_CHAR right after their key-down.
  Input::PostKey(window_, kVkBack, true);
  Input::PostKey(window_, kVkLControl, true);
  Input::PostKey(window_, 'C', true);
  Input::PostKey(window_, 'C', false);
  Input::PostKey(window_, kVkLControl, false);
  Input::PostText(window_, "a\xE2\x82\xAC");  // "a€": without a converter only ASCII passes
  Drain();
  std::vector<std::pair<uint32_t, uintptr_t>> got;
  for (const Message& m : g_seen) got.emplace_back(m.msg, m.wParam);
  std::vector<std::pair<uint32_t, uintptr_t>> want = {
      {kWmKeyDown, kVkBack}, {kWmChar, 8},    {kWmKeyDown, kVkControl}, {kWmKeyDown, 'C'},
      {kWmChar, 3},          {kWmKeyUp, 'C'}, {kWmKeyUp, kVkControl},   {kWmChar, 'a'},
  };
  EXPECT_EQ(want, got);

  // A converter gives double-byte characters (lead byte low); Alt held drops text.
  SetTextInputConverter([](std::string_view) { return std::vector<uint16_t>{0xA1B0, 'x'}; });
  g_seen.clear();
  Input::PostText(window_, "\xEA\xB0\x80x");
  Input::PostKey(window_, kVkLMenu, true);
  Input::PostText(window_, "y");
  Input::PostKey(window_, kVkLMenu, false);
  Drain();
  SetTextInputConverter(nullptr);
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(kWmChar, g_seen[0].msg);
  EXPECT_EQ(0xA1B0u, g_seen[0].wParam);
  EXPECT_EQ(uintptr_t('x'), g_seen[1].wParam);
  for (size_t i = 2; i < g_seen.size(); ++i) EXPECT_NE(kWmChar, g_seen[i].msg);
}

TEST_F(WindowTest, WindowEventsAndFindWindow) {
  Input::PostFocus(window_, true);
  Input::PostFocus(window_, false);
  Input::PostMouseMove(window_, 5, 7);
  Input::PostClose(window_);
  Drain();
  std::vector<uint32_t> want = {kWmNcActivate, kWmActivate, kWmImeSetContext, kWmSetFocus,
                                kWmNcActivate, kWmActivate, kWmKillFocus,     kWmSetCursor,
                                kWmMouseMove,  kWmClose};
  EXPECT_EQ(want, Ids());
  EXPECT_EQ(1u, g_seen[0].wParam);
  EXPECT_EQ(0u, g_seen[4].wParam);
  EXPECT_EQ(MakePointLParam(5, 7), g_seen[8].lParam);

  g_seen.clear();
  Input::PostMove(window_, 30, 40);
  Drain();
  ASSERT_EQ(1u, g_seen.size());
  EXPECT_EQ(kWmMove, g_seen[0].msg);
  EXPECT_EQ(MakePointLParam(30, 40), g_seen[0].lParam);

  EXPECT_TRUE(FindWindow("QuillfenTest", "WindowTest"));
  EXPECT_FALSE(FindWindow("QuillfenTest", "Other"));
  plat::win::Rect r = window_->ClientRect();
  EXPECT_EQ(320, r.right);
  EXPECT_EQ(240, r.bottom);
  window_->Destroy();
  window_ = nullptr;
  EXPECT_FALSE(FindWindow("QuillfenTest", "WindowTest"));
}

TEST_F(WindowTest, MouseAccumulatesBetweenReadsWhileAcquired) {
  std::unique_ptr<plat::input::Mouse> mouse;
  ASSERT_EQ(plat::input::MouseOpenResult::kOk, plat::input::Mouse::Open(window_, &mouse));
  plat::input::MouseState s;
  EXPECT_FALSE(mouse->Read(s));           // not acquired yet
  Input::PostMouseMotion(window_, 3, 4);  // before the acquire: dropped
  Drain();
  ASSERT_TRUE(mouse->Acquire());
  Input::PostMouseMotion(window_, 5, -2);
  Input::PostMouseMotion(window_, 1, 1);
  Input::PostMouseWheel(window_, -1);
  Input::PostMouseButton(window_, 1, true);
  Drain();
  ASSERT_TRUE(mouse->Read(s));
  EXPECT_EQ(6, s.dx);
  EXPECT_EQ(-1, s.dy);
  EXPECT_EQ(-120, s.wheel);
  EXPECT_EQ(0, s.buttons[0]);
  EXPECT_NE(0, s.buttons[1]);
  ASSERT_TRUE(mouse->Read(s));  // the movement was consumed, the button is still held
  EXPECT_EQ(0, s.dx);
  EXPECT_EQ(0, s.wheel);
  EXPECT_NE(0, s.buttons[1]);
  // Losing the focus lets the mouse go and releases its buttons.
  Input::PostFocus(window_, false);
  Drain();
  EXPECT_FALSE(mouse->Acquired());
  EXPECT_FALSE(mouse->Read(s));
  ASSERT_TRUE(mouse->Acquire());
  ASSERT_TRUE(mouse->Read(s));
  EXPECT_EQ(0, s.buttons[1]);
  mouse->Unacquire();
}

// Every button change between two reads is kept in its order with its time: a read delivers the
// movement before a change and at most one change per button, so a press and its release that
// both came before a read are seen at two reads.
TEST_F(WindowTest, EveryButtonChangeIsReadOnceInItsOrder) {
  std::unique_ptr<plat::input::Mouse> mouse;
  ASSERT_EQ(plat::input::MouseOpenResult::kOk, plat::input::Mouse::Open(window_, &mouse));
  ASSERT_TRUE(mouse->Acquire());
  Input::PostMouseMotion(window_, 4, 0);
  Input::PostMouseButton(window_, 0, true);
  Input::PostMouseButton(window_, 0, false);
  Input::PostMouseMotion(window_, 0, 3);
  Input::PostMouseButton(window_, 0, true);
  Input::PostMouseButton(window_, 1, true);
  Input::PostMouseButton(window_, 0, false);
  Drain();
  struct Expected {
    int dx, dy;
    int left, right;  // -1 no change, 0 up, 1 down
  };
  const Expected kReads[] = {
      {4, 0, 1, -1},   // the movement before the press, and the press
      {0, 0, 0, -1},   // its release
      {0, 3, 1, 1},    // the movement after it, then both presses
      {0, 0, 0, -1},   // the last release
      {0, 0, -1, -1},  // nothing waits
  };
  uint32_t last = 0;
  for (size_t i = 0; i < std::size(kReads); ++i) {
    SCOPED_TRACE(i);
    plat::input::MouseState s;
    ASSERT_TRUE(mouse->Read(s));
    EXPECT_EQ(kReads[i].dx, s.dx);
    EXPECT_EQ(kReads[i].dy, s.dy);
    const int want[2] = {kReads[i].left, kReads[i].right};
    for (int b = 0; b < 2; ++b) {
      EXPECT_EQ(want[b] >= 0, s.edges[b].happened) << "button " << b;
      if (want[b] < 0) continue;
      EXPECT_EQ(want[b] == 1, s.edges[b].down) << "button " << b;
      EXPECT_EQ(want[b] == 1, s.buttons[b] != 0) << "button " << b;
      EXPECT_GE(int32_t(s.edges[b].time - last), 0) << "button " << b;  // in their order
      last = s.edges[b].time;
    }
  }
  mouse->Unacquire();
}

// Shift held for a click and let go before the read: while that click is handled the key state
// is the one of its moment, until the next message is taken.
TEST_F(WindowTest, AClickIsHandledWithTheKeysOfItsMoment) {
  std::unique_ptr<plat::input::Mouse> mouse;
  ASSERT_EQ(plat::input::MouseOpenResult::kOk, plat::input::Mouse::Open(window_, &mouse));
  ASSERT_TRUE(mouse->Acquire());
  Input::PostKey(window_, kVkShift, true);
  Input::PostMouseButton(window_, 0, true);
  Input::PostKey(window_, kVkShift, false);
  Input::PostMouseButton(window_, 0, false);
  Drain();
  EXPECT_FALSE(IsKeyDown(kVkShift));
  plat::input::MouseState s;
  ASSERT_TRUE(mouse->Read(s));
  ASSERT_TRUE(s.edges[0].happened && s.edges[0].down);
  EXPECT_TRUE(IsKeyDown(kVkShift));
  EXPECT_TRUE(IsKeyDown(kVkLShift));
  ASSERT_TRUE(mouse->Read(s));  // the release: Shift was up by then
  EXPECT_FALSE(IsKeyDown(kVkShift));
  Input::PostMouseButton(window_, 0, true);
  Input::PostKey(window_, kVkShift, true);
  Drain();
  ASSERT_TRUE(mouse->Read(s));
  EXPECT_FALSE(IsKeyDown(kVkShift));  // pressed after the click
  Drain();
  EXPECT_TRUE(IsKeyDown(kVkShift));  // a message taken: the key state of now
  Input::PostKey(window_, kVkShift, false);
  Input::PostMouseButton(window_, 0, false);
  Drain();
  mouse->Unacquire();
}

// Following the pointer (a window): the reads carry its position, and the movement is the way
// from the previous read's position.
TEST_F(WindowTest, AWindowedMouseFollowsThePointer) {
  std::unique_ptr<plat::input::Mouse> mouse;
  ASSERT_EQ(plat::input::MouseOpenResult::kOk, plat::input::Mouse::Open(window_, &mouse));
  mouse->SetFollowsPointer(true);
  Input::PostMouseMove(window_, 30, 40);  // before the acquire: only where the pointer is
  Drain();
  ASSERT_TRUE(mouse->Acquire());
  plat::input::MouseState s;
  ASSERT_TRUE(mouse->Read(s));
  EXPECT_TRUE(s.absolute);
  EXPECT_EQ(30, s.x);
  EXPECT_EQ(40, s.y);
  Input::PostMouseMove(window_, 100, 20);
  Input::PostMouseButton(window_, 0, true);
  Input::PostMouseMove(window_, 120, 25);
  Drain();
  ASSERT_TRUE(mouse->Read(s));
  EXPECT_EQ(100, s.x);  // the press is read where it happened
  EXPECT_EQ(20, s.y);
  EXPECT_EQ(70, s.dx);
  EXPECT_EQ(-20, s.dy);
  EXPECT_TRUE(s.edges[0].happened);
  ASSERT_TRUE(mouse->Read(s));
  EXPECT_EQ(120, s.x);
  EXPECT_EQ(20, s.dx);
  mouse->Unacquire();
}

}  // namespace

#include "platform/ime.h"

namespace {

TEST_F(WindowTest, CompositionEventsBecomeComposeMessages) {
  Input::PostComposition(window_, "\xE3\x85\x8E", 1);  // ㅎ
  Input::PostComposition(window_, "\xED\x95\x98", 1);  // 하
  Drain();
  EXPECT_EQ(Ids(),
            (std::vector<uint32_t>{kWmImeStartComposition, kWmImeComposition, kWmImeComposition}));
  EXPECT_EQ(g_seen[1].lParam, intptr_t(plat::ime::kGcsCompStr | plat::ime::kGcsCursorPos));
  plat::ime::Context* ctx = plat::ime::Get(window_);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->comp, u"\uD558");
  EXPECT_EQ(ctx->cursor, 1);
  // Text while composing is the result; an empty composition ends one without a result.
  g_seen.clear();
  Input::PostText(window_, "\xED\x95\x9C");  // 한
  Input::PostComposition(window_, "a", 0);
  Input::PostCompositionEnd(window_);
  Drain();
  EXPECT_EQ(Ids(),
            (std::vector<uint32_t>{kWmImeComposition, kWmImeEndComposition, kWmImeStartComposition,
                                   kWmImeComposition, kWmImeEndComposition}));
  EXPECT_EQ(g_seen[0].lParam, intptr_t(plat::ime::kGcsResultStr));
  EXPECT_EQ(ctx->result, u"\uD55C");
  EXPECT_FALSE(ctx->composing);
}

TEST_F(WindowTest, KeysTypeCharactersWhileTextInputIsOff) {
  // A masked box turns text input off: printable keys still give their characters.
  plat::ime::SetTextInput(false);
  Input::PostKey(window_, 'A', true);
  Input::PostKey(window_, 'A', false);
  Input::PostKey(window_, kVkLShift, true);
  Input::PostKey(window_, '1', true);
  Input::PostKey(window_, kVkLShift, false);
  Drain();
  plat::ime::SetTextInput(true);
  std::vector<uintptr_t> chars;
  for (const Message& m : g_seen)
    if (m.msg == kWmChar) chars.push_back(m.wParam);
  EXPECT_EQ(chars, (std::vector<uintptr_t>{'a', '!'}));
}

}  // namespace
