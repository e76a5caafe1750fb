// The chat room and shop signs over characters.
#include "windows/social/ui_signs.h"

#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_question_wnds.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_room_wnd.h"

namespace {

// Paints the two signs and turns clicks on them into requests to the game mode. Both build on one
// base that owns the title child, paints the frame and sets the cursor; each sign adds its mark,
// its data message and its clicks. Data arrives through SendMsg, which stores the ids and shows
// the title, so a sign needs its room info or owner id before a click can ask for the right thing.
// The base's OnCreate must run first for a title to appear.
constexpr int kTextHeight = 12;
constexpr int kCursorOverSign = 2;
constexpr int32_t kRoomPrivate = 0, kRoomSignOnly = 3;
// The chat command "/shopping" switches the one-click shopping mode.
constexpr size_t kOneClickShoppingCommand = 166;

bool OneClickShopping() { return g_session.m_commandOptions[kOneClickShoppingCommand] != 0; }

const CBitmapRes* Pic(const char* name) { return uictl::SkinBitmap(uictl::UIName(name)); }

// A bar of the left and right corner pictures with the middle one every 12 pixels between.
void DrawEdge(UIWindow* w, int y, const char* left, const char* mid, const char* right) {
  if (const CBitmapRes* b = Pic(left)) w->DrawBitmap(0, y, b, true);
  if (const CBitmapRes* b = Pic(right)) w->DrawBitmap(w->m_w - b->m_width, y, b, true);
  if (const CBitmapRes* b = Pic(mid)) {
    // Rounds up so that the gap between two 12-pixel corners is filled: a width of 140 gives 127 /
    // 12 = 10 pieces, at x 12 to 120.
    const int count = (w->m_w - 24 + 11) / 12;
    for (int i = 0; i < count; ++i) w->DrawBitmap(12 + 12 * i, y, b, true);
  }
}

}  // namespace

int SignFaceKind(int32_t fontValue) {
  switch (fontValue) {
    case 1:
      return 21;
    case 2:
      return 20;
    case 3:
      return 22;
    default:
      // Values 4 to 9 map in a row to faces 23 to 28; zero, negative and larger values fall back
      // to the default face.
      return fontValue >= 4 && fontValue <= 9 ? fontValue + 19 : 0;
  }
}

std::string ChatRoomSignText(const std::string& title, int32_t type, int32_t count, int32_t limit) {
  if (type == kRoomSignOnly) return title;
  return title + " (" + std::to_string(count) + "/" + std::to_string(limit) + ")";
}

// ---- both signs ----

void UISignBase::OnCreate(int w, int) {
  m_titleText = new UIStaticText;
  m_titleText->Create(w - 34, 15);
  m_titleText->Move(31, 8);
  m_titleText->SetText("", 0);
  m_titleText->SetFont(0, kTextHeight);
  AddChild(m_titleText);
}

void UISignBase::OnMouseShape(int x, int y) {
  const bool inside = x >= 0 && x < m_w && y >= 0 && y <= m_h;
  uictl::SetCursorAction(inside ? kCursorOverSign : 0);
}

void UISignBase::DrawSign(const char* mark) {
  ClearDC(uictl::kKeyColor);
  DrawEdge(this, 0, "sysbox_lu.bmp", "sysbox_mu.bmp", "sysbox_ru.bmp");
  const CBitmapRes* low = Pic("sysbox_ld.bmp");
  // The lower edge ends 6 pixels above the bottom, which leaves room for the arrow that is drawn
  // against the bottom.
  const int lowY = m_h - (low ? low->m_height : 0) - 6;
  DrawEdge(this, lowY, "sysbox_ld.bmp", "sysbox_md.bmp", "sysbox_rd.bmp");
  if (const CBitmapRes* b = Pic("sysbox_arr_l.bmp"))
    DrawBitmap(m_w / 2 - b->m_width / 2, m_h - b->m_height, b, true);
  if (const CBitmapRes* b = Pic(mark)) DrawBitmap(3, 3, b, true);
}

void UISignBase::ShowTitle(const std::string& text, int32_t fontValue) {
  // The value is kept even while the text child does not exist yet; the text itself is dropped
  // then.
  m_fontKind = fontValue;
  if (!m_titleText) return;
  m_titleText->SetShortenText(text.c_str());
  m_titleText->SetFont(SignFaceKind(fontValue), kTextHeight);
}

// ---- the chat room sign ----

void UIChatRoomSign::OnDraw() {
  DrawSign(m_type != kRoomPrivate ? "chat_open.bmp" : "chat_close.bmp");
}

void UIChatRoomSign::OnLBtnDblClk(int, int) {
  if (m_type == kRoomSignOnly) return;
  if (m_type == kRoomPrivate) {
    // The entry window asks for the password and sends the join request itself.
    if (UIWindow* entry = windowMgr.MakeWindow(WID_CHATROOMENTERWND))
      entry->SendMsg(this, UM_SET_ROOM_ID, m_roomId, 0, 0, 0);
    return;
  }
  // Reached for kinds other than 0 and 3: these are joined at once, without the entry window.
  social::SendMode(MM_REQ_JOIN_CHATROOM, m_roomId, reinterpret_cast<intptr_t>(""));
}

int UIChatRoomSign::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  if (message == UM_SET_ROOM_INFO) {
    // A null record keeps the earlier room fields, yet the title is still set again with the font
    // value in a2.
    if (const auto* info = reinterpret_cast<const ChatRoomInfo*>(a1)) {
      m_title = info->m_chatRoomTitle;
      m_type = info->m_chatRoomPublic;
      m_count = info->m_chatRoomValue2;
      m_limit = info->m_chatRoomLimit;
      m_roomId = info->m_chatRoomValue4;
    }
    ShowTitle(ChatRoomSignText(m_title, m_type, m_count, m_limit), int32_t(a2));
    Invalidate();
    return 0;
  }
  if (message == UM_COMMAND) return 0;
  return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- the shop sign ----

void UIShopSign::OnDraw() { DrawSign("shop.bmp"); }

void UIShopSign::OnLBtnDown(int, int) {
  // Outside the one-click mode a single press does nothing, and the double click asks instead.
  if (OneClickShopping()) social::SendMode(MM_REQ_VENDING_LIST, m_ownerAid);
}

void UIShopSign::OnLBtnDblClk(int, int) { social::SendMode(MM_REQ_VENDING_LIST, m_ownerAid); }

void UIShopSign::OnRBtnDown(int, int) {
  if (!OneClickShopping()) return;
  // The windows are told to close before the lists are emptied, so the lists are not cleared ahead
  // of the windows that belong to them.
  social::SendMode(MM_CLOSE_SHOP_WINDOWS);
  g_session.ClearVendingLists();
}

int UIShopSign::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  switch (message) {
    case UM_SET_SHOP_TITLE: {
      const char* title = reinterpret_cast<const char*>(a1);
      ShowTitle(title ? title : "", int32_t(a2));
      Invalidate();
      return 0;
    }
    case UM_SETNAID:
      m_ownerAid = int32_t(a1);
      return 0;
    case UM_COMMAND:
      return 0;
    default:
      return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
