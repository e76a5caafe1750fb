// The mail reading window.
#include "windows/items/ui_mail_read_wnd.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/text_util.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/mail_auction_records.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"
#include "windows/items/ui_item_list_wnd.h"
#include "windows/items/ui_mail_write_wnd.h"

namespace {

// Shows one opened mail and acts on it: taking the attachment, answering, returning or deleting.
// The header fields live as raw bytes in g_session.m_openedMail and are decoded on demand, while
// the body text arrives as arguments of UM_REFRESHMAIL, so the bytes have to be in the session
// before that message is sent. LoadMail then copies the item and zeny into the window, and the
// drawing, the balloon and the clicks work from those copies. A click on the attachment just sends
// a request; the copies are emptied when UM_REFRESHITEM comes back in.
constexpr int32_t kIdRemail = 239, kIdDelete = 240, kIdReturn = 244, kIdReadClose = 135;
constexpr int32_t kIdDropItem = 119;
constexpr int32_t kMsgReadTitle = 1027, kMsgUntaken = 1105, kMsgReadItemCount = 183;
constexpr uint32_t kFrameNormal = uictl::Rgb(255, 253, 246);
constexpr uint32_t kFrameHot = uictl::Rgb(255, 222, 179);
constexpr uint32_t kBodyText = uictl::Rgb(129, 93, 84);
constexpr int kCursorTake = 2;

// Both edges count as inside, so x runs over 145 to 278 and y over 328 to 362. The frame that
// OnDraw paints starts further left, at x 129, so its first 16 columns do not take a click.
bool InTakeArea(int x, int y) { return x >= 145 && x <= 278 && y >= 328 && y <= 362; }
// The 23 x 23 pixels inside the icon's corner at 249, 333: x 250 to 272 and y 334 to 356. A change
// of mailbox::kIconX or kIconY has to be followed here by hand.
bool OnIcon(int x, int y) { return x >= 250 && x <= 272 && y >= 334 && y <= 356; }

// Decodes the session's bytes anew on each call and returns a copy, so its strings stay valid for
// as long as the caller holds the result.
CurrentMail OpenedMail() {
  CurrentMail mail;
  DecodeCurrentMail(g_session.m_openedMail.data(), g_session.m_openedMail.size(), &mail);
  return mail;
}

}  // namespace

void UIMailReadWnd::OnCreate(int, int) {
  m_frameColor = kFrameNormal;
  m_closeButton = itemgrid::AddBasicButton(this, kIdReadClose, "close2", 288, 4);
  m_closeButton->SetToolTip("Close");
  m_bodyList = new UIMailTextList;
  m_bodyList->m_itemHeight = 18;
  m_bodyList->m_mailBgR = 253, m_bodyList->m_mailBgG = 237, m_bodyList->m_mailBgB = 225;
  // The sizes are written as right minus left and bottom minus top: 237 wide and 116 high, room
  // for six whole lines of 18 pixels.
  m_bodyList->Create(21, 100, 258 - 21, 216 - 100, 0);
  AddChild(m_bodyList);
  m_returnButton = itemgrid::AddBasicButton(this, kIdReturn, "return", 135, 374);
  m_remailButton = itemgrid::AddBasicButton(this, kIdRemail, "remail", 183, 374);
  m_deleteButton = itemgrid::AddBasicButton(this, kIdDelete, "del", 231, 374);
}

// Header and body come from different places: the item and zeny from the session's bytes, the text
// from the arguments. A null body or a length of 0 or less leaves an empty text.
void UIMailReadWnd::LoadMail(const char* body, int64_t n) {
  const CurrentMail mail = OpenedMail();
  // Emptied first, so that a mail without an item does not keep the one of the mail shown before.
  m_attached = ItemInfo();
  if (mail.itemId != 0) {
    m_attached.SetItemName(mail.itemId);
    m_attached.m_itemType = mail.itemType;
    m_attached.m_num = mail.itemCount;
    m_attached.m_isIdentified = mail.identified;
    m_attached.m_isDamaged = mail.damaged;
    m_attached.m_refiningLevel = mail.refine;
    for (size_t i = 0; i < 4; ++i) m_attached.m_cards[i] = mail.cards[i];
    m_attached.m_itemIndex = mail.itemId;  // so that it counts as present
  }
  m_zeny = mail.zeny;
  // The body never reaches past its terminator, whatever length it claims.
  const size_t given = body && n > 0 ? strnlen(body, size_t(n)) : 0;
  // Both lengths are passed on: for the bytes "abc", a zero and two more with n = 6, given is 3
  // while n stays 6.
  const std::string text = DecodeMailBody(reinterpret_cast<const uint8_t*>(body), given, n);
  m_bodyList->ClearItems();
  std::vector<std::string> lines;
  // Wrapped to the list's own width, so the list must already have been created by OnCreate.
  WrapText(text.c_str(), &lines, m_bodyList->m_w);
  for (const std::string& line : lines) m_bodyList->AddColoredLine(line.c_str(), kBodyText);
  // Makes the last line current: five lines give index 4. An empty text is skipped, as it would
  // give -1.
  if (!lines.empty()) m_bodyList->m_curItem = int32_t(lines.size()) - 1;
  Invalidate();
}

void UIMailReadWnd::OnDraw() {
  if (const CBitmapRes* bg = itemgrid::BasicBitmap("maillist3_bg.bmp")) DrawBitmap(0, 0, bg, false);
  const char* title = GetMsgStr(kMsgReadTitle);
  // White one pixel right and down, then black on top, which gives the title a light edge.
  TextOutA(26, 4, title, 0, 0, 12, 0xFFFFFF);
  TextOutA(25, 3, title, 0, 0, 12, 0);
  const CurrentMail mail = OpenedMail();
  // Centred by the measured width: a title of 100 pixels in a window of 300 would start at x 100.
  // The loop below draws it twice, one pixel apart, to thicken it.
  const int x = (m_w - GetTextWidth(mail.title.c_str(), 0, 0, 12, 0)) / 2;
  for (int dx : {0, 1}) TextOutA(x + dx, 40, mail.title.c_str(), 0, 0, 12, uictl::Rgb(175, 135, 118));
  TextOutRight(280, 72, mail.sender.c_str(), 0, 0, 12, uictl::Rgb(225, 179, 159));
  // A 150 x 36 outline of 2-pixel lines.
  DrawBox(129, 327, 150, 2, m_frameColor);
  // The far sides are set back by the line's thickness: 327 + 36 - 2 = 361 here, and 129 + 150 - 2
  // = 277 for the right side.
  DrawBox(129, 361, 150, 2, m_frameColor);
  DrawBox(129, 327, 2, 36, m_frameColor);
  DrawBox(277, 327, 2, 36, m_frameColor);
  // Uses the window's copy and not the decoded mail, so the amount disappears as soon as
  // UM_REFRESHITEM sets the copy to 0.
  if (m_zeny != 0) {
    const std::string zeny = NumberWithCommas(m_zeny);
    TextOutRight(195, 345, zeny.c_str(), 0, 0, 12, kBodyText);
  }
  if (m_attached.m_itemIndex != 0) DrawItemIcon(mailbox::kIconX, mailbox::kIconY, m_attached, 0, 0);
}

void UIMailReadWnd::OnMouseShape(int x, int y) {
  uictl::SetCursorAction(InTakeArea(x, y) ? kCursorTake : 0);
}

void UIMailReadWnd::OnMouseHover(int x, int y) {
  const uint32_t color = InTakeArea(x, y) && HasAttachment() ? kFrameHot : kFrameNormal;
  // Repaints when the colour really changes, not on each mouse move.
  if (color != m_frameColor) {
    m_frameColor = color;
    Invalidate();
  }
  if (m_attached.m_itemIndex == 0 || !OnIcon(x, y)) return;
  ItemInfo item = m_attached;
  char name[ItemInfo::kNameBufferSize];
  const std::string text = FormatMsgStr(kMsgReadItemCount, {item.GetFullName(name), item.m_num});
  uictl::ShowBalloon(this, mailbox::kIconX, mailbox::kIconY, text.c_str(),
                     itemname::WindowColorOfArgb(Session::GetItemTextColor(&item)));
}

// The attachment stays on show after the request; UM_REFRESHITEM is what empties it. The take area
// and the title bar (y up to 16) cannot both match one click.
void UIMailReadWnd::OnLBtnDown(int x, int y) {
  if (InTakeArea(x, y) && HasAttachment())
    itemdrag::Send(MM_REQ_MAIL_GET_ITEM, intptr_t(OpenedMail().mailId));
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIMailReadWnd::OnRBtnDown(int x, int y) {
  if (m_attached.m_itemIndex != 0 && OnIcon(x, y)) itemgrid::ShowItemInfo(this, m_attached);
}

int UIMailReadWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_COMMAND: {
      // One decoded copy serves the whole command, which keeps the sender's name alive while its
      // pointer travels through the calls below.
      const CurrentMail mail = OpenedMail();
      switch (a1) {
        case kIdRemail:
          if (UIWindow* box = windowMgr.MakeWindow(WID_MAILWRITEWND))
            box->SendMsg(this, UM_MAIL_WRITETO, reinterpret_cast<intptr_t>(mail.sender.c_str()),
                         0, 0, 0);
          return 0;
        // A mail that still holds an item or zeny is not deleted; the player gets a chat line
        // instead.
        case kIdDelete:
          if (!HasAttachment())
            itemdrag::Send(MM_REQ_DELETE_MAIL, intptr_t(mail.mailId));
          else
            itemdrag::ChatRefusal(kMsgUntaken);
          return 0;
        case kIdReturn:
          itemdrag::Send(MM_REQ_MAIL_RETURN, intptr_t(mail.mailId),
                         reinterpret_cast<intptr_t>(mail.sender.c_str()));
          return 0;
        case kIdReadClose:
          windowMgr.DeleteWindow(WID_MAILREADWND);
          return 0;
        // Empties the window's item but leaves m_zeny as it is, unlike UM_REFRESHITEM.
        case kIdDropItem:
          m_attached = ItemInfo();
          Invalidate();
          return 0;
        default:
          return 0;
      }
    }
    case UM_REFRESHITEM:
      // The attachments were taken out.
      m_attached = ItemInfo();
      m_zeny = 0;
      // The zeny is cleared in the raw bytes too, or a later LoadMail from the same bytes would
      // bring the amount back.
      WriteU32(&g_session.m_openedMail[kCurrentMailZenyAt], 0);
      Invalidate();
      return 0;
    case UM_REFRESHMAIL:
      // The message carries the length first and the body second, the reverse of LoadMail's
      // parameters.
      LoadMail(reinterpret_cast<const char*>(a2), int64_t(a1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
