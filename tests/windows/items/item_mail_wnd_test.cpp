// The mail windows: the send checks as one table (title, zeny input, bad words in title, body or
// both, a pending send, a receiver too long for its field), setting zeny over the balance and 0,
// a second attachment, paging with the page texts' states, the answer and read clicks; the
// reading window's attachment, take, delete, return and answer paths and its two body forms.
#include <gtest/gtest.h>

#include "datakit/table_writer.h"
#include "session/mail_auction_records.h"
#include "session/tables/code_page_text.h"
#include "session/tables/word_filter.h"
#include "support/fixed_time_zone.h"
#include "support/mail_auction_builder.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_multi_frame_bitmap.h"
#include "ui/controls/ui_multi_line_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_mail_read_wnd.h"
#include "windows/items/ui_mail_write_wnd.h"

namespace {

using itemtest::MakeItem;

// Drives the mail write window, and in the later tests the read window, through window messages
// and mouse presses, then checks what came out: mode messages in mode_.sent, packets in
// requests_.sent, chat lines from TakeChat, and control state read straight from the members. The
// fixture opens the write window as box_ before each test, so an answer given in the read window
// has a form to land in. Mail state lives in the global g_session and the word list in
// g_wordFilter, so both are reset around each test. The recorders pile up, so they are cleared
// just before a step that is checked.
class MailWndTest : public itemtest::ItemWindowTest {
 protected:
  // The filter is global, so it is emptied before the one-word list is loaded and the send checks
  // can trip over badword alone. The session's mail state is cleared before the window is made, so
  // the window starts on an empty list.
  void SetUp() override {
    ItemWindowTest::SetUp();
    g_session.m_mailList.clear();
    g_session.m_mailSent = 0;
    g_session.m_openedMail.fill(0);
    root_.Write("manner.txt", datakit::CrLfLines({"badword"}));
    g_wordFilter.Clear();
    ASSERT_TRUE(g_wordFilter.Load("manner.txt"));
    box_ = static_cast<UIMailWriteWnd*>(windowMgr.MakeWindow(WID_MAILWRITEWND));
    ASSERT_NE(box_, nullptr);
  }
  // These globals outlive the fixture, so a sent flag or an opened mail left behind would reach
  // later tests.
  void TearDown() override {
    g_wordFilter.Clear();
    g_session.m_mailList.clear();
    g_session.m_mailSent = 0;
    g_session.m_openedMail.fill(0);
    ItemWindowTest::TearDown();
  }
  // A press at (10, 100) switches the window to the form; one at (10, 40) goes back to the list.
  void WriteMode() { box_->OnLBtnDown(10, 100); }
  void Command(UIWindow* w, int id) { w->SendMsg(nullptr, UM_COMMAND, id, 0, 0, 0); }
  // The ids of the mode messages sent since the last call.
  std::vector<int32_t> TakeSent() {
    std::vector<int32_t> ids = mode_.Ids();
    mode_.sent.clear();
    return ids;
  }
  // Mail i gets id 100 + i, so the id in a row tells its place in the list. With seven rows to a
  // page, row r of page p holds 100 + 7 * (p - 1) + r. The refresh makes the window take up the
  // new list.
  void SetMails(int n) {
    g_session.m_mailList.clear();
    for (int i = 0; i < n; ++i) {
      MailListEntry m;
      m.mailId = uint32_t(100 + i);
      m.title = "title" + std::to_string(i);
      m.sender = "sender" + std::to_string(i);
      g_session.m_mailList.push_back(m);
    }
    box_->SendMsg(nullptr, UM_REFRESHMAIL, 0, 0, 0, 0);
  }

  UIMailWriteWnd* box_ = nullptr;
};

// In an expected request 00*22 means 22 zero bytes. The plain one has 2 bytes of id, 2 of length,
// 24 of receiver, 40 of title, 1 of body length, then the body and a zero: 4 + 24 + 40 + 1 + 3 =
// 72, written 48 00. A body cut to 198 bytes gives 4 + 24 + 40 + 1 + 199 = 268, written 0C 01. The
// receiver's 24 bytes include a closing zero, so 23 characters fit and 24 are refused.
TEST_F(MailWndTest, SendChecks) {
  const std::string badLine = Korean("불량단어가 검출되어 메일을 보낼수 없습니다.");
  struct Case {
    const char* label;
    std::string receiver, title, body;
    bool zenyOpen, pending;
    std::string chat;     // the chat line expected ("" none)
    std::string request;  // the request expected ("" none)
    bool titleRed, bodyRed;
  } cases[] = {
      {"no title", "Bo", "", "hi", false, false, GetMsgStr(1106), "", false, false},
      {"zeny being typed", "Bo", "T", "hi", true, false, GetMsgStr(1110), "", false, false},
      {"bad title", "Bo", "a BadWord", "hi", false, false, badLine, "", true, false},
      {"bad body", "Bo", "T", "badword!", false, false, badLine, "", false, true},
      {"bad both", "Bo", "badword", "badword", false, false, badLine, "", true, true},
      {"pending send", "Bo", "T", "hi", false, true, "", "", false, false},
      {"receiver of 24 bytes", std::string(24, 'r'), "T", "hi", false, false,
       Korean("받는이의 이름이 너무 깁니다."), "", false, false},
      {"receiver of 23 bytes", std::string(23, 'r'), "T", "hi", false, false, "",
       "48 02 48 00 72*23 00 54 00*39 02 68 69 00", false, false},
      {"plain", "Bo", "T", "hi", false, false, "", "48 02 48 00 42 6F 00*22 54 00*39 02 68 69 00",
       false, false},
      // The body box holds 198 bytes.
      {"a long body", "Bo", "T", std::string(250, 'b'), false, false, "",
       "48 02 0C 01 42 6F 00*22 54 00*39 C6 62*198 00", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteMode();
    box_->m_receiverEdit->SetText(c.receiver.c_str());
    box_->m_titleEdit->SetText(c.title.c_str());
    box_->m_bodyEdit->SetText(c.body.c_str());
    // The zeny edit is opened but not confirmed, so the amount still counts as being typed when
    // send is pressed.
    if (c.zenyOpen) Command(box_, 242);
    g_session.m_mailSent = c.pending ? 1 : 0;
    // Drained after the form is filled, so that only the effect of the send button is compared
    // below.
    TakeChat();
    requests_.sent.clear();
    Command(box_, 239);
    const auto chat = TakeChat();
    if (c.chat.empty()) {
      EXPECT_TRUE(chat.empty());
    } else {
      ASSERT_EQ(chat.size(), 1u);
      EXPECT_EQ(chat[0].first, c.chat);
      EXPECT_EQ(chat[0].second, 0xFFu);
    }
    qftest::ExpectOneRequest(requests_, c.request, c.label);
    // Comparing for equality also catches a clean field that turned red, not just a bad one that
    // stayed plain.
    EXPECT_EQ(box_->m_titleEdit->m_bgR == 255, c.titleRed);
    EXPECT_EQ(box_->m_bodyEdit->m_bgR == 255, c.bodyRed);
    // The button ends up locked both when a request went out and when one was already pending. A
    // form refused for its content leaves it usable, so the player can correct it and press again.
    const bool locked = c.pending || !c.request.empty();
    EXPECT_EQ(box_->m_sendButton->m_disabled != 0, locked);
    EXPECT_EQ(g_session.m_mailSent, locked ? 1 : 0);
    // Back to the list and into a fresh form.
    box_->OnLBtnDown(10, 40);
    // A case that sent leaves the flag at 1; it is dropped here so that the next form is opened
    // with no send pending.
    g_session.m_mailSent = 0;
  }
}

// Command 242 opens the zeny edit and 243 confirms it. With a balance of 1000, 5000 is lowered to
// 1000 and 250 stays. 99999999999 is beyond 32 bits and must still end at 1000, not at a wrapped
// value. An empty edit counts as 0.
TEST_F(MailWndTest, ZenyIsHeldWithinTheBalanceAndZeroAttachesNothing) {
  g_session.m_zeny = 1000;
  WriteMode();
  struct Case {
    const char* typed;
    std::string shown;
    intptr_t attached;  // 0: no attach message
  } cases[] = {{"5000", "1,000", 1000}, {"250", "250", 250}, {"0", "0", 0},
               {"", "0", 0},           {"99999999999", "1,000", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Command(box_, 242);
    EXPECT_EQ(box_->m_zenyInput, 1);
    EXPECT_EQ(box_->m_zenyEdit->m_x, 135) << "the edit is out while the amount is typed";
    box_->m_zenyEdit->SetText(c.typed);
    // Opening the edit sends a reset of its own, so the list is emptied before confirming;
    // otherwise sent[0] would be that reset.
    mode_.sent.clear();
    Command(box_, 243);
    EXPECT_EQ(box_->m_zenyInput, 0);
    EXPECT_EQ(box_->m_zenyText->m_fullText, c.shown);
    EXPECT_EQ(box_->m_zenyText->m_x, 135);
    // The edit and the text share the place at x 135, and the one not in use is parked at a
    // negative x.
    EXPECT_LT(box_->m_zenyEdit->m_x, 0);
    const bool attached = !mode_.sent.empty() && mode_.sent[0].message == MM_REQ_MAIL_ATTACH;
    EXPECT_EQ(attached, c.attached != 0);
    if (attached) EXPECT_EQ(mode_.sent[0].b, c.attached);
  }
  // Opening the zeny edit resets the zeny attachment on the server.
  mode_.sent.clear();
  Command(box_, 242);
  ASSERT_FALSE(mode_.sent.empty());
  EXPECT_EQ(mode_.sent[0].message, MM_REQ_MAIL_RESET_ATTACH);
  // The argument picks what is reset: 2 is the zeny, while 1, used when an item is replaced, is
  // the item.
  EXPECT_EQ(mode_.sent[0].a, 2);
}

TEST_F(MailWndTest, ASecondAttachmentResetsTheFirstAndListModeIgnoresDrops) {
  g_session.AddInventoryItem(MakeItem(5, 1201, 1, 4));
  g_session.AddInventoryItem(MakeItem(6, 1202, 1, 4));
  WriteMode();
  Drag(MM_DRAG_INVENTORY_ITEM, 5, 1);
  // Drag goes through the mode and leaves its own message, which would otherwise come first in the
  // comparison.
  mode_.sent.clear();
  box_->DragAndDrop(100, 100, &mode_.m_dragInfo);
  EXPECT_EQ(TakeSent(), (std::vector<int32_t>{MM_REQ_MAIL_ATTACH, MM_CANCEL_DRAG}));
  EXPECT_EQ(box_->m_attached.m_itemIndex, 5);
  Drag(MM_DRAG_INVENTORY_ITEM, 6, 1);
  mode_.sent.clear();
  box_->DragAndDrop(100, 100, &mode_.m_dragInfo);
  // The old item must be released before the new one is attached, so the order is reset, attach,
  // and then the end of the drag.
  ASSERT_EQ(mode_.sent.size(), 3u);
  EXPECT_EQ(mode_.sent[0].message, MM_REQ_MAIL_RESET_ATTACH);
  EXPECT_EQ(mode_.sent[0].a, 1);
  EXPECT_EQ(mode_.sent[1].message, MM_REQ_MAIL_ATTACH);
  EXPECT_EQ(mode_.sent[1].a, 6);
  EXPECT_EQ(box_->m_attached.m_itemIndex, 6);
  EXPECT_EQ(box_->m_attached.m_itemName, "1202");

  // Clicking the icon drags the attachment out as a mail drag.
  mode_.sent.clear();
  box_->OnLBtnDown(260, 345);
  EXPECT_EQ(TakeSent(), (std::vector<int32_t>{MM_DRAG_MAIL_ITEM}));
  EXPECT_EQ(mode_.m_dragType, DRAG_MAIL);
  mode_.SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  // The server drops it: the item goes, the text stays.
  box_->SendMsg(nullptr, UM_MAIL_REMOVEITEM, 0, 0, 0, 0);
  EXPECT_EQ(box_->m_attached.m_itemIndex, 0);

  // A drop that is not from the inventory, and any drop in list mode, attaches nothing.
  box_->OnLBtnDown(10, 40);
  Drag(MM_DRAG_INVENTORY_ITEM, 5, 1);
  mode_.sent.clear();
  box_->DragAndDrop(100, 100, &mode_.m_dragInfo);
  // The drag is ended even though nothing was attached, so the item does not stay on the cursor.
  EXPECT_EQ(TakeSent(), (std::vector<int32_t>{MM_CANCEL_DRAG}));
  EXPECT_EQ(box_->m_attached.m_itemIndex, 0);
}

// 15 mails at seven to a page make three pages of 7, 7 and 1. Control 251 goes to the next page,
// so the third click finds the window already on page 3. The only row there is list position 14,
// mail 114. Cutting the list to 8 leaves two pages, and page 2 then starts at position 7.
TEST_F(MailWndTest, PagesAndRows) {
  SetMails(0);
  EXPECT_TRUE(box_->m_prevText->m_disabled);
  EXPECT_TRUE(box_->m_nextText->m_disabled) << "no pages";
  SetMails(15);
  EXPECT_EQ(box_->m_pageCount, 3);
  EXPECT_TRUE(box_->m_prevText->m_disabled);
  EXPECT_FALSE(box_->m_nextText->m_disabled);
  // Rows are 50 apart, so the seventh stands at 49 + 6 * 50 = 349.
  EXPECT_EQ(box_->m_titleTexts[6]->m_y, 49 + 300);
  EXPECT_EQ(box_->m_titleTexts[6]->m_value, 106);
  box_->SendMsg(nullptr, UM_BTNEX_CLICK, 251, 0, 0, 0);
  box_->SendMsg(nullptr, UM_BTNEX_CLICK, 251, 0, 0, 0);
  box_->SendMsg(nullptr, UM_BTNEX_CLICK, 251, 0, 0, 0);
  EXPECT_EQ(box_->m_page, 3) << "not past the last page";
  EXPECT_FALSE(box_->m_prevText->m_disabled);
  EXPECT_TRUE(box_->m_nextText->m_disabled);
  EXPECT_EQ(box_->m_titleTexts[0]->m_value, 114);
  EXPECT_EQ(box_->m_titleTexts[0]->m_x, 70);
  EXPECT_LT(box_->m_titleTexts[1]->m_x, 0) << "rows past the list are out of sight";
  SetMails(8);
  EXPECT_EQ(box_->m_page, 2) << "lowered to the last page";

  // A title asks for its mail, a sender answers it.
  mode_.sent.clear();
  // Control 257 carries a mail id, whereas 256 carries a row of the page: row 0 on page 2 is list
  // position 7, hence sender7.
  box_->SendMsg(nullptr, UM_BTNEX_CLICK, 257, 107, 0, 0);
  ASSERT_EQ(mode_.sent.size(), 1u);
  EXPECT_EQ(mode_.sent[0].message, MM_REQ_READ_MAIL);
  EXPECT_EQ(mode_.sent[0].a, 107);
  box_->SendMsg(nullptr, UM_BTNEX_CLICK, 256, 0, 0, 0);
  EXPECT_EQ(box_->m_mode, 1);
  EXPECT_STREQ(box_->m_receiverEdit->GetText(), "sender7");
  box_->SendMsg(nullptr, UM_BTNEX_CLICK, 256, 9, 0, 0);  // no such row: nothing
}

TEST_F(MailWndTest, SendTimeIsDrawnInLocalTime) {
  // In a POSIX zone string the sign is reversed: UTC-9 is nine hours ahead of UTC, so 05:06 is
  // drawn as hour 14.
  qftest::FixedTimeZone zone("UTC-9");
  SetMails(1);
  // Set after the refresh, so the drawing has to pick the time up from the session's list.
  g_session.m_mailList[0].sendTime = 1772600767;  // 2026-03-04 05:06:07 UTC
  fonts_.runs.clear();
  box_->OnDraw();
  bool drawn = false;
  for (const auto& run : fonts_.runs)
    if (run.Utf8() == "03월 04일 14시") drawn = run.x == 200 && run.y == 49 - 14 && run.height == 11;
  EXPECT_TRUE(drawn);
}

// A refusal empties the receiver and the attachment but keeps title and text, so the letter need
// not be typed again.
TEST_F(MailWndTest, SendRefusedClearsTheAttachmentAndUnlocks) {
  g_session.AddInventoryItem(MakeItem(5, 1201, 1, 4));
  WriteMode();
  Drag(MM_DRAG_INVENTORY_ITEM, 5, 1);
  box_->DragAndDrop(100, 100, &mode_.m_dragInfo);
  box_->m_receiverEdit->SetText("Nobody");
  box_->m_titleEdit->SetText("T");
  box_->m_bodyEdit->SetText("text");
  Command(box_, 239);
  ASSERT_TRUE(box_->m_sendButton->m_disabled);
  box_->SendMsg(nullptr, UM_MAIL_SENDREFUSED, 0, 0, 0, 0);
  EXPECT_FALSE(box_->m_sendButton->m_disabled);
  EXPECT_EQ(box_->m_attached.m_itemIndex, 0);
  EXPECT_STREQ(box_->m_receiverEdit->GetText(), "");
  EXPECT_STREQ(box_->m_titleEdit->GetText(), "T");
  EXPECT_STREQ(box_->m_bodyEdit->GetText(), "text");
}

class MailReadTest : public MailWndTest {
 protected:
  // Stores the opened mail as the content handler does and opens the window on the body.
  UIMailReadWnd* Open(const qftest::MailContentFixture& m, const std::string& body) {
    const std::vector<uint8_t> packet = qftest::MailContentPacket(m, body);
    // The first 4 bytes of the packet are skipped; the session keeps the fixed-size part after
    // them, and the body goes to the window separately.
    std::copy(packet.begin() + 4, packet.begin() + 4 + kCurrentMailSize,
              g_session.m_openedMail.begin());
    auto* w = static_cast<UIMailReadWnd*>(windowMgr.MakeWindow(WID_MAILREADWND));
    // The body is passed as length and address. A temporary given to Open dies at the end of the
    // calling statement, so the window may not rely on that address afterwards.
    w->SendMsg(nullptr, UM_REFRESHMAIL, intptr_t(body.size()),
               reinterpret_cast<intptr_t>(body.c_str()), 0, 0);
    return w;
  }
  static std::vector<std::string> Lines(const UIMailReadWnd* w) { return w->m_bodyList->m_items; }
};

// Mail id 77 is 4D 00 00 00 in the packets, low byte first. The return request adds the sender in
// 24 bytes: the 3 of Ann and 21 zeros.
TEST_F(MailReadTest, DeleteWaitsForTheAttachmentsToBeTaken) {
  qftest::MailContentFixture m;
  m.mailId = 77, m.sender = "Ann", m.zeny = 500;
  UIMailReadWnd* w = Open(m, qftest::PlainMailBody("hello"));
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"hello"}));
  EXPECT_EQ(w->m_zeny, 500);
  EXPECT_EQ(w->m_attached.m_itemIndex, 0);
  requests_.sent.clear();
  Command(w, 240);
  EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{GetMsgStr(1105), 0xFF}}));
  qftest::ExpectOneRequest(requests_, "", "delete refused");
  // Zeny alone is taken by a click on the empty item place inside the take area.
  w->OnLBtnDown(260, 345);
  qftest::ExpectOneRequest(requests_, "44 02 4D 00 00 00", "take");
  w->OnLBtnDown(100, 345);  // outside the take area
  qftest::ExpectOneRequest(requests_, "", "outside");
  // This message reports the take as done. It must clear the zeny in the session's stored mail as
  // well as in the window, since both are read below.
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(w->m_zeny, 0);
  CurrentMail mail;
  DecodeCurrentMail(g_session.m_openedMail.data(), kCurrentMailSize, &mail);
  EXPECT_EQ(mail.zeny, 0);
  w->OnLBtnDown(260, 345);
  qftest::ExpectOneRequest(requests_, "", "nothing left to take");
  Command(w, 240);
  qftest::ExpectOneRequest(requests_, "43 02 4D 00 00 00", "delete");
  Command(w, 244);
  qftest::ExpectOneRequest(requests_, "73 02 4D 00 00 00 41 6E 6E 00*21", "return");
}

TEST_F(MailReadTest, AttachedItemAndTheAnswer) {
  qftest::MailContentFixture m;
  m.mailId = 9, m.sender = "Bob", m.itemId = 1201, m.itemCount = 2, m.itemType = 4;
  m.identified = 1, m.refine = 5, m.cards = {4001, 0, 0, 0};
  // Each line follows a byte holding its length, 2 and 3, with 0x23 between them. The escapes end
  // at h and y because those are not hex digits; a line starting with a digit or a to f would be
  // swallowed by the escape.
  UIMailReadWnd* w = Open(m, "\x02hi\x23\x03you");
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"hi", "you"}));
  EXPECT_EQ(w->m_bodyList->m_curItem, 1) << "the list shows the end";
  // In this window m_itemIndex holds the item id, and 0 means that nothing is attached; the write
  // window keeps the inventory index there.
  EXPECT_EQ(w->m_attached.m_itemIndex, 1201);
  EXPECT_EQ(w->m_attached.m_itemName, "1201");
  EXPECT_EQ(w->m_attached.m_num, 2);
  EXPECT_EQ(w->m_attached.m_refiningLevel, 5);
  EXPECT_EQ(w->m_attached.m_cards[0], 4001);
  w->OnMouseHover(200, 340);
  EXPECT_NE(w->m_frameColor, 0xF6FDFFu) << "highlighted over the take area";
  w->OnMouseHover(20, 20);
  EXPECT_EQ(w->m_frameColor, 0xF6FDFFu);
  Command(w, 119);  // the server could not hand the item out
  EXPECT_EQ(w->m_attached.m_itemIndex, 0);
  // Here 239 is the answer button; in the write window the same id sends.
  Command(w, 239);
  EXPECT_EQ(box_->m_mode, 1);
  EXPECT_STREQ(box_->m_receiverEdit->GetText(), "Bob");
}

}  // namespace
