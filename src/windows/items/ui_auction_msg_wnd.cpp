// The auction message box and the auction menu.
#include "windows/items/ui_auction_msg_wnd.h"

#include "core/client_info.h"
#include "core/text_util.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_multi_frame_bitmap.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

constexpr int32_t kIdBoxClose = 135;

}  // namespace

namespace auctionmsg {

// A null name becomes an empty string. The cut respects g_codePage, so the last character is not
// left with half its bytes.
std::string KeptName(const char* name) {
  return CutOnCharBoundary(name ? name : "", kMaxNameBytes, g_codePage);
}

}  // namespace auctionmsg

// Builds the controls once. The edit field starts out of sight because only kinds 0 and 3 take an
// amount; OnDraw brings it into view. Its limit of 11 characters fits "999,999,999".
void UIAuctionMsgWnd::OnCreate(int w, int) {
  UIBitmapButton* close = itemgrid::AddBasicButton(this, kIdBoxClose, "close", w - 15, 4);
  close->SetToolTip("Close");
  m_valueEdit = new UIEditCtrlEx;
  m_valueEdit->Create(65, 16);
  m_valueEdit->Move(-100, -100);
  m_valueEdit->m_limit = 11;
  m_valueEdit->SetTextColor(255, 255, 255);
  AddChild(m_valueEdit);
  itemgrid::AddBasicButton(this, ID_OK, "ok", 122, 129);
  itemgrid::AddBasicButton(this, ID_CANCEL, "cancel", 180, 129);
}

// Lays out the box for the current kind on each paint, including the position of the edit field.
void UIAuctionMsgWnd::OnDraw() {
  if (const CBitmapRes* bg = itemgrid::BasicBitmap("auction_msg.bmp")) DrawBitmap(0, 0, bg, false);
  const auto line = [this](int y, const std::string& text) {
    TextOutA(16, y, text.c_str(), 0, 0, 12, 0);
  };
  line(31, std::string(GetMsgStr(1061)) + " : " + m_itemName);
  // Hidden first, so a box whose kind changed does not keep the field of the earlier kind.
  m_valueEdit->Move(-100, -100);
  const std::string value = NumberWithCommas(m_value);
  static constexpr int32_t kTitles[4] = {1084, 1085, 1086, 1087};
  static constexpr int32_t kFirst[4] = {1075, 1077, 1079, 1080};
  // Keeps the index inside the two tables: any other kind is drawn like a bid, while Ok() tests
  // m_kind itself and sends nothing for it.
  const int kind = m_kind >= 0 && m_kind <= 3 ? m_kind : 0;
  line(62, std::string(GetMsgStr(kFirst[kind])) + " : " + value);
  switch (kind) {
    case 0:
    case 3:
      line(91, std::string(GetMsgStr(kind == 0 ? 1076 : 1081)) + " : ");
      m_valueEdit->Move(100, 88);
      break;
    case 1:
      line(91, std::string(GetMsgStr(1078)) + " : " + NumberWithCommas(g_session.m_zeny));
      TextOutA(16, 130, GetMsgStr(1082), 0, 0, 12, 0);
      break;
    default:
      line(91, GetMsgStr(1083));
      break;
  }
  // The white copy one pixel to the right and below goes first, so that the black title lies on
  // top of it.
  TextOutA(11, 4, GetMsgStr(kTitles[kind]), 0, 0, 12, 0xFFFFFF);
  TextOutA(10, 3, GetMsgStr(kTitles[kind]), 0, 0, 12, 0);
}

// Sends the request of the current kind for m_auctionId. Kinds 0 and 3 take the amount from the
// edit field, kind 1 takes the stored price, and kind 2 needs no amount.
void UIAuctionMsgWnd::Ok() {
  switch (m_kind) {
    case 0:
    case 3: {
      // At most 999,999,999, whatever was typed.
      const int32_t amount = ParseNumberWithCommas(m_valueEdit->GetText());
      m_valueEdit->SetText(NumberWithCommas(amount).c_str());
      itemdrag::Send(MM_REQ_AUCTION_BID, m_auctionId, amount);
      break;
    }
    case 1:
      // Buying now is sent as a bid at the buy-now price, which the auction window put into
      // m_value for this kind.
      itemdrag::Send(MM_REQ_AUCTION_BID, m_auctionId, m_value);
      break;
    case 2:
      itemdrag::Send(MM_REQ_AUCTION_CLOSE, m_auctionId);
      break;
    default:
      break;
  }
}

// The opener sends the kind first and the item second; both store their values and repaint.
int UIAuctionMsgWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                             intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // Ok() reads the members and the edit field, so it has to run before the window is deleted.
      if (a1 == ID_OK) Ok();
      if (a1 == ID_OK || a1 == ID_CANCEL || a1 == kIdBoxClose)
        windowMgr.DeleteWindow(WID_AUCTIONMSGWND);
      return 0;
    case UM_AUCTIONMSG_SETKIND:
      m_kind = int32_t(a1);
      Invalidate();
      return 0;
    case UM_AUCTIONMSG_SETITEM:
      m_auctionId = int32_t(a1);
      // The pointer refers to a string local to the sender, so the text is copied here.
      m_itemName = auctionmsg::KeptName(reinterpret_cast<const char*>(a2));
      m_value = int32_t(a3);
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- the menu ----

void UIAuctionMenuWnd::OnCreate(int w, int h) {
  m_menu = new UIMultiFrameBitmap;
  m_menu->Create(w, h);
  m_menu->SetBitmapBase(w, h, 0, 0, uictl::UIName("basic_interface\\auction_menu").c_str());
  m_menu->Move(0, 0);
  AddChild(m_menu);
}

void UIAuctionMenuWnd::Resize(int w, int h) {
  // The menu and its control are both 3 pixels larger than asked: 55 x 40 becomes 58 x 43. The
  // control does not exist before OnCreate, hence the check that follows.
  UIFrameWnd::Resize(w + 3, h + 3);
  if (!m_menu) return;
  m_menu->Resize(w + 3, h + 3);
  m_menu->Invalidate();
}

// Keeps the menu off the right and bottom edges: on a screen 800 wide, a menu 58 wide asked to go
// to 760 lands at 732. Left and top are not limited.
void UIAuctionMenuWnd::Move(int x, int y) {
  const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
  if (x > sw - m_w) x = sw - m_w - 10;
  if (y > sh - m_h) y = sh - m_h - 10;
  UIFrameWnd::Move(x, y);
}

void UIAuctionMenuWnd::OnDraw() { ClearDC(uictl::kKeyColor); }

int UIAuctionMenuWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  // Messages that arrive before OnCreate has made the control are answered with 0.
  return m_menu ? m_menu->SendMsg(sender, message, a1, a2, a3, a4) : 0;
}
