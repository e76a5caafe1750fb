// The mail box window.
#include "windows/items/ui_mail_write_wnd.h"

#include <algorithm>

#include "core/client_info.h"
#include "core/text_util.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "platform/clock.h"
#include "session/mail_auction_records.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/word_filter.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_multi_frame_bitmap.h"
#include "ui/controls/ui_multi_line_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

// Runs the mail box in two modes, the list of received mail and the form for a new one, with one
// set of controls. OnCreate makes the controls out of sight, and PlaceControls moves in those that
// m_mode and m_zenyInput call for. State changes therefore set the members first and then send
// UM_REFRESHMAIL, which does the placing and the repaint. The list is read from
// g_session.m_mailList, while an attached item or amount is kept in the window and also announced
// by MM_REQ_MAIL_ATTACH, so dropping it takes a MM_REQ_MAIL_RESET_ATTACH as well.
constexpr int kMailOut = -1000;  // out of sight
constexpr int32_t kIdPrev = 250, kIdNext = 251, kIdSender = 256, kIdTitle = 257;
constexpr int32_t kIdSend = 239, kIdMailCancel = 241, kIdInputZeny = 242, kIdSetZeny = 243;
constexpr int32_t kIdMailClose = 135;
constexpr int32_t kCountModeMail = 13;
// The argument of MM_REQ_MAIL_RESET_ATTACH: both attachments, the item alone or the zeny alone.
constexpr int32_t kResetAll = 0, kResetItem = 1, kResetZeny = 2;
constexpr int32_t kMsgPrev = 1053, kMsgNext = 1054, kMsgMailListTitle = 1025, kMsgWriteTitle = 1026;
constexpr int32_t kMsgTimeFormat = 1066, kMsgReceiver = 1099, kMsgMailTitleLabel = 1100;
constexpr int32_t kMsgMailNoTitle = 1106, kMsgZenyOpen = 1110, kMsgMailItemCount = 183;
constexpr uint32_t kMailLabel = uictl::Rgb(225, 179, 159), kMailTime = uictl::Rgb(255, 119, 119);
constexpr uint32_t kMailRed = 0xFF;

UIEditCtrlEx* AddMailEdit(UIWindow* parent, int w, int limit) {
  auto* edit = new UIEditCtrlEx;
  edit->Create(w, 16);
  edit->Move(kMailOut, kMailOut);
  edit->m_limit = limit;
  edit->SetTextColor(255, 253, 246);
  edit->SetBackColor(129, 93, 84);
  parent->AddChild(edit);
  return edit;
}

// A text that can be clicked. The click comes back as UM_BTNEX_CLICK with this id in a1 and the
// text's m_value in a2, so rows can share an id and differ by value.
UIBitmapButtonEx* AddClickText(UIWindow* parent, int id) {
  auto* text = new UIBitmapButtonEx;
  text->Create(10, 14);
  text->Move(kMailOut, kMailOut);
  text->SetId(id);
  parent->AddChild(text);
  return text;
}

// Brings up the chat before adding the line to it.
void RedLine(const char* text) {
  windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text), kMailRed, 0, 0);
}

void DrawMailTitle(UIWindow* w, const char* title) {
  w->TextOutA(26, 4, title, 0, 0, 12, 0xFFFFFF);
  w->TextOutA(25, 3, title, 0, 0, 12, 0);
}

}  // namespace

namespace mailbox {

// Rounds up: 0 mails give 0 pages, 7 give (7 + 6) / 7 = 1 and 8 give 14 / 7 = 2.
int PageCount(size_t mails) { return int((mails + kRowsPerPage - 1) / kRowsPerPage); }

// Reads digits until the first other character, so "12a3" gives 12, and null or no digits give 0.
// With a balance of 1000, "5000" gives 1000.
int32_t ZenyAmount(const char* typed, int32_t balance) {
  int64_t amount = 0;
  for (const char* p = typed ? typed : ""; *p >= '0' && *p <= '9'; ++p) {
    amount = amount * 10 + (*p - '0');
    // Stops at the first value past INT32_MAX, which a 64-bit amount holds with ease, so a long
    // row of digits cannot overflow; the clamp then brings it down to the balance.
    if (amount > INT32_MAX) break;
  }
  // A negative balance is raised to 0 first, because std::clamp needs an upper bound that is not
  // below the lower one.
  return int32_t(std::clamp<int64_t>(amount, 0, std::max(balance, 0)));
}

}  // namespace mailbox

// The controls have to exist before the closing UM_REFRESHMAIL, since PlaceControls uses their
// pointers without a check.
void UIMailWriteWnd::OnCreate(int, int) {
  m_mode = 0;
  m_page = 1;
  for (int i = 0; i < mailbox::kRowsPerPage; ++i) {
    m_senderTexts[size_t(i)] = AddClickText(this, kIdSender);
    m_titleTexts[size_t(i)] = AddClickText(this, kIdTitle);
  }
  m_prevText = AddClickText(this, kIdPrev);
  m_nextText = AddClickText(this, kIdNext);
  for (auto [text, msg] : {std::pair{m_prevText, kMsgPrev}, std::pair{m_nextText, kMsgNext}}) {
    text->SetText(GetMsgStr(msg), 0, 0, 12, 0);
    text->SetToolTip(GetMsgStr(msg));
  }
  m_receiverEdit = AddMailEdit(this, 110, 50);
  // The title's field is 40 bytes with its terminator.
  m_titleEdit = AddMailEdit(this, 170, 39);
  m_bodyEdit = new UIMultiLineEditCtrl;
  m_bodyEdit->Create(238, 216);
  m_bodyEdit->Move(kMailOut, kMailOut);
  m_bodyEdit->m_limit = 198;
  m_bodyEdit->SetTextColor(253, 237, 225);
  m_bodyEdit->SetBackColor(129, 93, 84);
  AddChild(m_bodyEdit);
  m_zenyEdit = AddMailEdit(this, 65, 9);
  m_zenyText = new UIStaticText;
  m_zenyText->Create(65, 16);
  m_zenyText->Move(kMailOut, kMailOut);
  m_zenyText->SetTextColor(129, 93, 84);
  AddChild(m_zenyText);
  m_inputZenyButton = itemgrid::AddBasicButton(this, kIdInputZeny, "inputzeny", kMailOut, kMailOut);
  m_setZenyButton = itemgrid::AddBasicButton(this, kIdSetZeny, "setzeny", kMailOut, kMailOut);
  m_sendButton = itemgrid::AddBasicButton(this, kIdSend, "send", kMailOut, kMailOut);
  m_cancelButton = itemgrid::AddBasicButton(this, kIdMailCancel, "cancel2", kMailOut, kMailOut);
  m_closeButton = itemgrid::AddBasicButton(this, kIdMailClose, "close2", kMailOut, kMailOut);
  m_closeButton->SetToolTip("Close");
  // Placed once and for good: PlaceControls leaves this button out when it clears the window, so
  // it shows in both modes.
  m_closeButton->Move(288, 4);
  windowMgr.SetFocus(m_bodyEdit);
  SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
}

// Sends the children out of sight and then brings back those of the current mode, so a control
// from the other mode cannot linger.
void UIMailWriteWnd::PlaceControls() {
  for (UIWindow* child : m_children)
    if (child != m_closeButton) child->Move(kMailOut, kMailOut);
  if (m_mode == 1) {
    m_bodyEdit->Move(41, 100);
    m_receiverEdit->Move(90, 34);
    m_titleEdit->Move(90, 65);
    m_sendButton->Move(183, 374);
    m_cancelButton->Move(231, 374);
    // The zeny line shows one of two pairs: the edit with its set button while an amount is being
    // typed, or the fixed text with the button that opens the edit.
    if (m_zenyInput) {
      m_zenyEdit->Move(135, 341);
      m_setZenyButton->Move(88, 338);
    } else {
      m_zenyText->Move(135, 343);
      m_inputZenyButton->Move(80, 338);
    }
  } else {
    PlaceRows();
  }
  Invalidate();
}

// Fills the rows of the current page from the session's list. It relies on PlaceControls having
// just moved the rows out of sight, since a row without a mail is simply left where it is.
void UIMailWriteWnd::PlaceRows() {
  const std::vector<MailListEntry>& list = g_session.m_mailList;
  m_pageCount = mailbox::PageCount(list.size());
  // The list may have shrunk since the last call: on page 3 with 14 mails left there are 2 pages,
  // so the page becomes 2.
  if (m_pageCount > 0 && m_page > m_pageCount) m_page = m_pageCount;
  m_page = std::max(m_page, 1);
  m_prevText->Move(110, 382);
  m_nextText->Move(189, 382);
  m_prevText->m_disabled = m_page <= 1;
  m_nextText->m_disabled = m_pageCount == 0 || m_page >= m_pageCount;
  // Pages count from 1: page 2 starts at mail 7. The lower bound of 1 above keeps the subtraction
  // from wrapping in size_t.
  const size_t first = size_t(m_page - 1) * mailbox::kRowsPerPage;
  for (size_t k = 0; k < size_t(mailbox::kRowsPerPage); ++k) {
    // Cleared before the range test, so an unused row does not keep the name from an earlier page.
    m_rowSenders[k].clear();
    if (first + k >= list.size()) continue;
    const MailListEntry& mail = list[first + k];
    // Rows are 50 pixels apart: the third one (k = 2) has its title at y 149 and its sender at
    // 132. OnDraw repeats this formula and the two must agree.
    const int y = 49 + 50 * int(k);
    UIBitmapButtonEx* sender = m_senderTexts[k];
    sender->SetText(mail.sender.c_str(), 0, 0, 12, 0);
    sender->FitWidth(120, 14);
    sender->SetToolTip(mail.sender.c_str());
    // The value of a sender text is its row, which leads back to the name in m_rowSenders; the
    // value of a title is the mail's id.
    sender->m_value = int32_t(k);
    sender->Move(70, y - 17);
    m_rowSenders[k] = mail.sender;
    UIBitmapButtonEx* title = m_titleTexts[k];
    title->SetText(mail.title.c_str(), 0, 0, 12, 0);
    title->FitWidth(190, 14);
    title->SetToolTip(mail.title.c_str());
    title->m_value = int32_t(mail.mailId);
    title->Move(70, y);
  }
}

// Draws what is not a control: background, captions, and in the list the unread marks, times and
// page count. Senders and titles are children placed by PlaceRows.
void UIMailWriteWnd::OnDraw() {
  const bool list = m_mode == 0;
  if (const CBitmapRes* bg =
          itemgrid::BasicBitmap(list ? "maillist1_bg.bmp" : "maillist2_bg.bmp"))
    DrawBitmap(0, 0, bg, false);
  DrawMailTitle(this, GetMsgStr(list ? kMsgMailListTitle : kMsgWriteTitle));
  if (list) {
    const std::vector<MailListEntry>& mails = g_session.m_mailList;
    // An empty list also goes without the page count, which would read "1 / 0".
    if (mails.empty()) return;
    const size_t first = size_t(m_page - 1) * mailbox::kRowsPerPage;
    for (size_t k = 0; k < size_t(mailbox::kRowsPerPage) && first + k < mails.size(); ++k) {
      const MailListEntry& mail = mails[first + k];
      const int y = 49 + 50 * int(k);
      if (mail.isRead == 0)
        if (const CBitmapRes* envelope = itemgrid::BasicBitmap("envelop.bmp"))
          DrawBitmap(36, y - 10, envelope, true);
      char when[64];
      plat::FormatLocalTime(mail.sendTime, GetMsgStr(kMsgTimeFormat), when, sizeof when);
      TextOutA(200, y - 14, when, 0, 0, 11, kMailTime);
    }
    char pages[32];
    // Both numbers were settled by the last PlaceRows, so a changed list needs a UM_REFRESHMAIL
    // before it is drawn.
    std::snprintf(pages, sizeof pages, "%d / %d", m_page, m_pageCount);
    TextOutA(148, 383, pages, 0, 0, 12, kMailLabel);
    return;
  }
  for (auto [x, y, msg] : {std::tuple{47, 37, kMsgReceiver}, std::tuple{55, 68, kMsgMailTitleLabel}}) {
    const std::string label = std::string(GetMsgStr(msg)) + ":";
    TextOutA(x, y, label.c_str(), 0, 0, 12, kMailLabel);
  }
  if (m_attached.m_itemIndex != 0) DrawItemIcon(mailbox::kIconX, mailbox::kIconY, m_attached, 0, 0);
}

// The icon can be hit in write mode with an item attached. The square is the 23 x 23 pixels inside
// the icon's corner at 249, 333.
bool UIMailWriteWnd::OverIcon(int x, int y) const {
  return m_mode == 1 && m_attached.m_itemIndex != 0 && x >= 250 && x <= 272 && y >= 334 &&
         y <= 356;
}

// The tabs are two strips of 60 pixels at the left edge: y 17 to 76 for the list and 77 to 136 for
// the form. A click on the tab already open changes nothing.
void UIMailWriteWnd::OnLBtnDown(int x, int y) {
  if (x < 20 && y >= 17 && y <= 76) {
    if (m_mode != 0) {
      // The mode is set before ClearAttachedItem, whose closing refresh places the controls for
      // whichever mode it finds.
      m_mode = 0;
      ClearAttachedItem(true);
      itemdrag::Send(MM_REQ_OPEN_MAILBOX);
    }
  } else if (x < 20 && y >= 77 && y <= 136) {
    if (m_mode != 1) {
      itemdrag::Send(MM_REQ_MAIL_RESET_ATTACH, kResetAll);
      m_mode = 1;
      ClearAttachedItem(true);
    }
  } else if (OverIcon(x, y)) {
    // The item goes into the session first, because the drag message itself carries no argument.
    g_session.m_mailAttachItem = m_attached;
    itemdrag::Send(MM_DRAG_MAIL_ITEM);
  }
  Invalidate();
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIMailWriteWnd::OnMouseHover(int x, int y) {
  if (!OverIcon(x, y)) return;
  ItemInfo item = m_attached;
  char name[ItemInfo::kNameBufferSize];
  const std::string text = FormatMsgStr(kMsgMailItemCount, {item.GetFullName(name), item.m_num});
  uictl::ShowBalloon(this, mailbox::kIconX, mailbox::kIconY, text.c_str(),
                     itemname::WindowColorOfArgb(Session::GetItemTextColor(&item)));
}

void UIMailWriteWnd::OnRBtnDown(int x, int y) {
  if (OverIcon(x, y)) itemgrid::ShowItemInfo(this, m_attached);
}

// With an exchange window open the drop is left to the base class. Otherwise an item from the
// inventory is accepted and other drags are cancelled; a single piece goes straight to
// UM_ITEMCOUNT, which does the attaching, while a stack asks for the count first.
void UIMailWriteWnd::DragAndDrop(int x, int y, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND)) {
    UIWindow::DragAndDrop(x, y, drag);
    return;
  }
  if (!drag || itemdrag::Kind() != DRAG_INVENTORY) {
    itemdrag::Cancel();
    return;
  }
  if (drag->count == 1)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::AskCount(kCountModeMail);
}

// Fixes the typed amount and attaches it. With a balance of 1200, a typed 5000 becomes 1200 and
// both boxes show "1,200".
void UIMailWriteWnd::SetZeny() {
  const int32_t amount = mailbox::ZenyAmount(m_zenyEdit->GetText(), g_session.m_zeny);
  const std::string shown = NumberWithCommas(amount);
  m_zenyText->SetText(shown.c_str(), 0);
  m_zenyEdit->SetText(shown.c_str());
  // Must come before the refresh, which then puts the fixed text where the edit was.
  m_zenyInput = 0;
  // Index 0 marks the attachment as zeny, where an item passes its own index. An amount of 0 is
  // not announced.
  if (amount > 0) itemdrag::Send(MM_REQ_MAIL_ATTACH, 0, amount);
  SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
}

// Checks the form and sends it. The checks run before anything is locked, so a refused mail can be
// corrected and sent again.
void UIMailWriteWnd::Send() {
  const std::string title = m_titleEdit->GetText();
  if (title.empty()) {
    itemdrag::ChatRefusal(kMsgMailNoTitle);
    windowMgr.SetFocus(m_titleEdit);
    return;
  }
  // Counts the boxes with forbidden words instead of leaving at the first, so title and body can
  // both turn red in one attempt. Each box gets its normal colour back before its own check.
  int bad = 0;
  m_titleEdit->SetBackColor(129, 93, 84);
  if (!g_wordFilter.IsClean(title.c_str())) {
    m_titleEdit->SetBackColor(255, 0, 0);
    ++bad;
  }
  // While the edit is open its amount has not been attached, since SetZeny does that; sending now
  // would leave it out.
  if (m_zenyInput) {
    itemdrag::ChatRefusal(kMsgZenyOpen);
    return;
  }
  const std::string body = m_bodyEdit->GetText();
  m_bodyEdit->SetBackColor(129, 93, 84);
  if (!g_wordFilter.IsClean(body.c_str())) {
    m_bodyEdit->SetBackColor(255, 0, 0);
    ++bad;
  }
  Invalidate();
  if (bad) {
    RedLine(ServiceText("불량단어가 검출되어 메일을 보낼수 없습니다.",
                        "A forbidden word was found: the mail cannot be sent."));
    return;
  }
  const std::string receiver = m_receiverEdit->GetText();
  // A name cut to the request's field could name another character.
  if (receiver.size() > mailbox::kMaxReceiverBytes) {
    RedLine(ServiceText("받는이의 이름이 너무 깁니다.", "The receiver's name is too long."));
    windowMgr.SetFocus(m_receiverEdit);
    return;
  }
  const std::string packed = PackMailBody(body, g_codePage);
  // Locks the button until ClearAttachedItem unlocks it.
  m_sendButton->m_disabled = 1;
  m_sendButton->Invalidate();
  // The session's flag outlives this window, so a mail still marked as sent holds back a second
  // request even from a newly opened form.
  if (g_session.m_mailSent) return;
  // The three pointers belong to local strings and are good for the length of this call.
  itemdrag::Send(MM_REQ_SEND_MAIL, reinterpret_cast<intptr_t>(receiver.c_str()),
                 reinterpret_cast<intptr_t>(title.c_str()),
                 reinterpret_cast<intptr_t>(packed.c_str()));
  g_session.m_mailSent = 1;
}

// Empties the window's side and sends no reset request, so callers that need one send it
// themselves. The receiver and the zeny are cleared in both cases.
void UIMailWriteWnd::ClearAttachedItem(bool all) {
  m_sendButton->m_disabled = 0;
  m_sendButton->Invalidate();
  m_attached = ItemInfo();
  m_zenyInput = 0;
  m_receiverEdit->SetText("");
  m_zenyEdit->SetText("");
  m_zenyText->SetText("", 0);
  if (all) {
    m_titleEdit->SetText("");
    m_bodyEdit->SetText("");
    m_page = 1;
  } else {
    windowMgr.SetFocus(m_receiverEdit);
  }
  // Places the controls again, which also puts away a zeny edit that was open.
  SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
}

int UIMailWriteWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case kIdMailClose:
          // The attachments are released before the window goes, and nothing of the window is
          // touched after DeleteWindow.
          itemdrag::Send(MM_REQ_MAIL_RESET_ATTACH, kResetAll);
          windowMgr.DeleteWindow(WID_MAILWRITEWND);
          return 0;
        case kIdSend:
          Send();
          return 0;
        // Goes back to the list without emptying the form; the tab and UM_MAIL_WRITETO both clear
        // it on the way back into write mode.
        case kIdMailCancel:
          itemdrag::Send(MM_REQ_MAIL_RESET_ATTACH, kResetAll);
          m_mode = 0;
          SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
          return 0;
        case kIdInputZeny:
          // Withdraws the amount attached earlier before a new one is typed, so SetZeny attaches
          // afresh.
          itemdrag::Send(MM_REQ_MAIL_RESET_ATTACH, kResetZeny);
          windowMgr.SetFocus(m_zenyEdit);
          m_zenyEdit->SetText(m_zenyText->m_fullText.c_str());
          m_zenyInput = 1;
          SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
          return 0;
        case kIdSetZeny:
          SetZeny();
          return 0;
        default:
          return 0;
      }
    case UM_ITEMCOUNT:
      // Outside write mode the drop is just cancelled, as there is no form to attach to.
      if (const DragInfo* drag = itemdrag::Record(); drag && m_mode == 1) {
        // The form holds one item, so the one already there is withdrawn before the new one is
        // announced.
        if (m_attached.m_itemIndex != 0) itemdrag::Send(MM_REQ_MAIL_RESET_ATTACH, kResetItem);
        m_attached = itemdrag::ItemFromDrag(*drag);
        // The count of the drag record is what is attached: 10 chosen from a stack of 50 shows and
        // sends 10.
        m_attached.m_num = drag->count;
        SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
        itemdrag::Send(MM_REQ_MAIL_ATTACH, drag->index, drag->count);
      }
      itemdrag::Cancel();
      return 0;
    case UM_REFRESHMAIL:
      PlaceControls();
      return 0;
    case UM_BTNEX_CLICK:
      // The bounds are tested here as well, so m_page stays within 1 and m_pageCount whatever the
      // state of the texts.
      if (a1 == kIdPrev && m_page > 1) {
        --m_page;
        SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
      } else if (a1 == kIdNext && m_page < m_pageCount) {
        ++m_page;
        SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
      } else if (a1 == kIdSender && a2 >= 0 && a2 < mailbox::kRowsPerPage) {
        const std::string name = m_rowSenders[size_t(a2)];
        SendMsg(this, UM_MAIL_WRITETO, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
      } else if (a1 == kIdTitle) {
        // Here a2 is the mail's id, put into the title's value by PlaceRows.
        itemdrag::Send(MM_REQ_READ_MAIL, a2);
      }
      return 0;
    case UM_MAIL_WRITETO: {
      // Copied first: ClearAttachedItem empties the boxes the name may come from.
      const char* given = reinterpret_cast<const char*>(a1);
      const std::string name = given ? given : "";
      m_mode = 1;
      ClearAttachedItem(true);
      // A null name leaves the receiver empty. It is set after the clearing, which would otherwise
      // wipe it.
      if (given) m_receiverEdit->SetText(name.c_str());
      itemdrag::Send(MM_REQ_MAIL_RESET_ATTACH, kResetAll);
      SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
      return 0;
    }
    // Without an item no request goes out, so a repeated message does no more than refresh.
    case UM_MAIL_REMOVEITEM:
      if (m_attached.m_itemIndex != 0) {
        itemdrag::Send(MM_REQ_MAIL_RESET_ATTACH, kResetItem);
        m_attached = ItemInfo();
      }
      SendMsg(this, UM_REFRESHMAIL, 0, 0, 0, 0);
      return 0;
    case UM_MAIL_SENDREFUSED:
      ClearAttachedItem(false);
      return 0;
    case UM_MAIL_SHOWITEM:
      if (m_mode == 1 && m_attached.m_itemIndex != 0) itemgrid::ShowItemInfo(this, m_attached);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
