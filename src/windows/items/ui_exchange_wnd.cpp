// The exchange window.
#include "windows/items/ui_exchange_wnd.h"

#include <algorithm>
#include <cstring>

#include "core/client_info.h"
#include "core/text_util.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

// Runs the trade window: it copies both offers from the session into two item lists, draws them in
// a large or small layout, and turns drops, typed zeny and button presses into game mode requests.
// UM_REFRESHITEM rebuilds the lists, while the two lock messages set the lock flags in m_trade
// that decide which buttons stand in view and whether drops are taken. The exchange button comes
// into view once both sides are locked. HitAt repeats the positions used by OnDraw, so a change to
// either layout has to be made in both.
constexpr int32_t kMsgExchangeTitle = 206;
constexpr int32_t kCountModeExchange = 5;
constexpr int32_t kExchangeId = 164;
constexpr int32_t kServiceIndonesia = 6;
constexpr size_t kPartnerNameField = 24;  // the name's field in the trade answer
// The shift is larger than the 23 pixels between a button's top and the window's bottom edge, so a
// moved button lies wholly below the window.
constexpr int kHidden = 120;              // how far a hidden button moves down
constexpr int kSmallCell = 27;
constexpr int32_t kScrollMsg = 7;
constexpr int32_t kChatTakesFocus = 54;  // the chat window: focus its input line
// The digit letters of the partner's code.
constexpr char kDigitLetters[] = "QWERTYUIOP";

}  // namespace

namespace exchangeview {

// The press flags go back to false only when OnCreate assigns a fresh state, so each request is
// sent at most once per trade.
bool ExchangeState::PressOk() {
  if (okPressed) return false;
  okPressed = true;
  return true;
}

bool ExchangeState::PressExchange() {
  if (exchangePressed) return false;
  exchangePressed = true;
  return true;
}

bool ExchangeState::PressCancel() {
  if (cancelPressed) return false;
  cancelPressed = true;
  return true;
}

// With 1000 offered, "250" typed and 5000 owned, the result is 1250. Text that reads as negative
// adds 0. Raising a negative own amount to 0 keeps the upper bound of std::clamp from falling
// below its lower one, which would be undefined.
int64_t ZenyOffer(int64_t offered, const char* typed, int64_t ownZeny) {
  // Only the typed amount is kept within the own zeny; the sum is 64-bit, so it cannot wrap.
  const int64_t more =
      std::clamp<int64_t>(dropcount::ReadCount(typed), 0, std::max<int64_t>(ownZeny, 0));
  return offered + more;
}

// Each digit is an index into kDigitLetters, so 1205 becomes "WEQY". The number 0 gives an empty
// string.
std::string LetterCode(int32_t number) {
  std::string code;
  // Keeping nine digits bounds the first quotient at 9, inside the letter table. A tenth digit is
  // dropped: 1234567890 is coded as 234567890.
  uint32_t rest = uint32_t(number) % 1000000000u;
  for (uint32_t place = 100000000u; place > 0; place /= 10) {
    const uint32_t digit = rest / place;
    rest %= place;
    // Zeros are skipped only while nothing has been written, so the inner zero of 1205 still gets
    // its Q.
    if (code.empty() && digit == 0) continue;
    code += kDigitLetters[digit];
  }
  return code;
}

// For the name "Abc", number 1205 and level 50 the label is "Abc  Lv50 (WEQY)", or "Abc  Lv50" for
// the Indonesian service.
std::string PartnerLabel(const std::string& name, int32_t number, int32_t level, int32_t service) {
  if (number < 1) return name;
  std::string label = name + "  Lv" + std::to_string(level);
  if (service != kServiceIndonesia) label += " (" + LetterCode(number) + ")";
  return label;
}

Hit HitAt(bool large, int x, int y, int w, int h) {
  Hit hit;
  if (large) {
    if (x < 4 || x > w - 4 || y < 20 || y > h - 41) return hit;
    hit.side = x < 280 ? 0 : 1;
    // The lower bound of 20 on y keeps this from going negative. Row r answers from y = 17 + 30 *
    // r, three pixels above its drawn slot: y = 46 is still row 0 and y = 47 is row 1.
    hit.shown = (y - 17) / 30;
    hit.bx = hit.side == 0 ? 42 : 321;
    hit.by = 4 + 30 * hit.shown;
    return hit;
  }
  // The 54 accepted pixels hold exactly two rows of 27, and the 135 from x = 4 to 138 exactly five
  // columns.
  if (y < 20 || y > 73) return hit;
  int left = 0;
  if (x >= 4 && x <= 138)
    hit.side = 0, left = 4;
  else if (x >= 144 && x <= w - 4)
    hit.side = 1, left = 144;
  else
    return hit;
  // The point (60, 50) gives column 56 / 27 = 2 and row 30 / 27 = 1, hence shown position 7 with
  // the balloon at (58, 31). A position may lie beyond the last record; the list lookup sorts that
  // out.
  const int column = (x - left) / kSmallCell, row = (y - 20) / kSmallCell;
  hit.shown = column + 5 * row;
  hit.bx = left + kSmallCell * column;
  hit.by = 4 + kSmallCell * row;
  return hit;
}

int ListPositionOfShown(const std::vector<ItemInfo>& list, int shown) {
  return itemgrid::ListPositionOfShown(list, 0, 1, shown);
}

}  // namespace exchangeview

// The index is 0 for OK, 1 for exchange and 2 for cancel. OnDraw uses the same values for the
// disabled pictures, which keeps them under their buttons.
int UIExchangeWnd::ButtonX(int which) const {
  static constexpr int kLarge[3] = {3, 260, 510}, kSmall[3] = {3, 119, 235};
  return IsLarge() ? kLarge[which] : kSmall[which];
}

void UIExchangeWnd::OnCreate(int w, int h) {
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  // The state has to be fresh before PlaceButtons reads it. With neither side locked, OK stays in
  // place and the exchange button is moved out of view at once.
  m_trade = {};
  m_okButton = loginui::AddButton(this, ID_OK, "btn_ok", ButtonX(0), h - 23);
  m_exchangeButton = loginui::AddButton(this, kExchangeId, "btn_exchange", ButtonX(1), h - 23);
  m_cancelButton = loginui::AddButton(this, ID_CANCEL, "btn_cancel", ButtonX(2), h - 23);
  PlaceButtons();
  m_zenyEdit = new UIEditCtrl;
  m_zenyEdit->Create(64, 16);
  if (IsLarge())
    m_zenyEdit->Move(160, 330);
  else
    m_zenyEdit->Move(40, 74);
  m_zenyEdit->m_limit = 9;
  m_zenyEdit->SetTextColor(232, 232, 232);
  m_zenyEdit->SetText("0");
  AddChild(m_zenyEdit);
  windowMgr.SetFocus(m_zenyEdit);
  m_zenyEdit->SelectAll();
  (void)w;
}

// Hides a button by moving it, not by deleting it, so the pointers stay usable. It has to run
// after a change to m_trade that affects OkShown or ExchangeShown, because nothing else moves the
// buttons.
void UIExchangeWnd::PlaceButtons() {
  const int y = m_h - 23;
  if (m_okButton) m_okButton->Move(ButtonX(0), m_trade.OkShown() ? y : y + kHidden);
  if (m_exchangeButton)
    m_exchangeButton->Move(ButtonX(1), m_trade.ExchangeShown() ? y : y + kHidden);
  if (m_cancelButton) m_cancelButton->Move(ButtonX(2), y);
  Invalidate();
}

void UIExchangeWnd::OnDraw() {
  const bool large = IsLarge();
  if (const CBitmapRes* bar =
          itemgrid::BasicBitmap(large ? "titlebar_fix2.bmp" : "titlebar_fix.bmp"))
    DrawBitmap(0, 0, bar, false);
  if (const CBitmapRes* bg = itemgrid::BasicBitmap(large ? "exchange_bg2.bmp" : "exchange_bg.bmp"))
    DrawBitmap(0, 17, bg, false);
  const std::string title = std::string(GetMsgStr(kMsgExchangeTitle)) + " : ";
  // The white copy goes first and the black one over it, one pixel up and left, which leaves a
  // light edge. The partner label is drawn the same way in grey.
  TextOutA(13, 4, title.c_str(), 0, 0, 12, 0xFFFFFF);
  TextOutA(12, 3, title.c_str(), 0, 0, 12, 0);
  const std::string partner =
      exchangeview::PartnerLabel(m_partnerName, m_partnerNumber, m_partnerLevel, GetServiceType());
  TextOutA(63, 4, partner.c_str(), 0, 0, 12, 0xB4B4B4);
  TextOutA(62, 3, partner.c_str(), 0, 0, 12, 0);
  const int y = m_h - 23;
  // The disabled pictures are drawn whatever the state, so one is there to see when PlaceButtons
  // has moved its button away.
  if (const CBitmapRes* dis = uictl::SkinBitmap(uictl::UIName("btn_ok_dis.bmp")))
    DrawBitmap(ButtonX(0), y, dis, false);
  if (const CBitmapRes* dis = uictl::SkinBitmap(uictl::UIName("btn_exchange_dis.bmp")))
    DrawBitmap(ButtonX(1), y, dis, false);
  const uint32_t chip = loginui::ChipColor(10, 6);
  // The lock boxes come before the slots and icons; drawn later they would cover the items.
  if (m_trade.ownLocked) large ? DrawBox(4, 21, 272, 310, chip) : DrawBox(4, 17, 134, 54, chip);
  if (m_trade.partnerLocked)
    large ? DrawBox(283, 21, 272, 310, chip) : DrawBox(144, 17, 134, 54, chip);
  // Index 0 is the own side and 1 the partner's, the same numbering as Hit::side.
  const std::vector<ItemInfo>* lists[2] = {&m_ownList, &m_partnerList};
  for (int side = 0; side < 2; ++side) {
    if (large)
      for (int r = 0; r < Session::kSlotCount; ++r) DrawItemSlot(side ? 291 : 12, 20 + 30 * r);
    // Counts drawn records, not list positions. If the first record is hidden, the second one is
    // drawn at position 0, and ListPositionOfShown has to undo this same skipping.
    int r = 0;
    for (const ItemInfo& item : *lists[side]) {
      if (r >= Session::kSlotCount) break;
      if (itemgrid::IsHiddenItem(item)) continue;
      if (large) {
        DrawItemIcon(side ? 295 : 16, 21 + 30 * r, item, 0, 0);
        DrawItemText(side ? 327 : 48, 29 + 30 * r, item, 0, true);
      } else {
        // Position 7 on the own side lands in column 2 of row 1, at (58, 47). HitAt does the
        // reverse calculation.
        DrawItemIcon((side ? 144 : 4) + kSmallCell * (r % 5), 20 + kSmallCell * (r / 5), item, 0,
                     0);
      }
      ++r;
    }
  }
  // Both amounts are the session's, so a typed amount does not show here until the session's offer
  // changes.
  const std::string own = NumberWithCommas(g_session.m_tradeSendZeny);
  const std::string theirs = NumberWithCommas(g_session.m_tradeReceiveZeny);
  if (large) {
    // Two light copies one pixel apart form a wider underlay, and the black copy goes over them
    // one pixel lower.
    for (const auto& [x, text] : {std::pair{220, own}, std::pair{500, theirs}}) {
      TextOutRight(x - 1, 331, text.c_str(), 0, 1, 16, 0xC8C8C8);
      TextOutRight(x, 331, text.c_str(), 0, 1, 16, 0xC8C8C8);
      TextOutRight(x, 332, text.c_str(), 0, 1, 16, 0);
    }
  } else {
    TextOutRight(104, 77, own.c_str(), 0, 1, 14, 0);
    TextOutRight(243, 77, theirs.c_str(), 0, 1, 14, 0);
  }
}

// An empty ItemInfo stands for no item; the callers recognise it by m_itemIndex being 0. The
// result is a copy, so OnMouseHover can change its type without touching the lists.
ItemInfo UIExchangeWnd::GetItemAt(int x, int y) const {
  const exchangeview::Hit hit = exchangeview::HitAt(IsLarge(), x, y, m_w, m_h);
  if (hit.side < 0) return ItemInfo();
  const std::vector<ItemInfo>& list = hit.side == 0 ? m_ownList : m_partnerList;
  const int at = exchangeview::ListPositionOfShown(list, hit.shown);
  return at >= 0 ? list[size_t(at)] : ItemInfo();
}

void UIExchangeWnd::OnMouseHover(int x, int y) {
  ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  const exchangeview::Hit hit = exchangeview::HitAt(IsLarge(), x, y, m_w, m_h);
  const uint32_t color = itemname::WindowColorOfArgb(Session::GetItemTextColor(&item));
  item.m_itemType = 19;  // refine, cards and slots always composed
  char name[ItemInfo::kNameBufferSize];
  uictl::ShowBalloon(this, hit.bx, hit.by, item.GetFullName(name), color);
}

void UIExchangeWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  itemgrid::ShowItemInfo(this, item);
}

void UIExchangeWnd::OnWheel(int delta) { SendMsg(this, kScrollMsg, delta > 0 ? 1 : -1, 0, 0, 0); }

void UIExchangeWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (!m_trade.TakesDrops() || !drag || itemdrag::Kind() != DRAG_INVENTORY) {
    itemdrag::Cancel();
    return;
  }
  // A single item skips the count window. Otherwise count mode 5 asks for the number, and its
  // table row sends the same UM_ITEMCOUNT back to this window.
  if (drag->count == 1)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::AskCount(kCountModeExchange);
}

// Sends the new total, not the increment, under index 0. Once RemoveZenyEdit has cleared the
// pointer it does nothing, so the zeny offer can no longer change from here.
void UIExchangeWnd::OfferZeny() {
  if (!m_zenyEdit) return;
  const int64_t total =
      exchangeview::ZenyOffer(g_session.m_tradeSendZeny, m_zenyEdit->GetText(), g_session.m_zeny);
  itemdrag::Send(MM_EXCHANGE_ADD_ITEM, 0, intptr_t(total));
}

// Several messages may call this; clearing m_zenyEdit makes later calls return at once, so the
// focus passes to the chat only the first time. The control is moved away and stays a child of the
// window.
void UIExchangeWnd::RemoveZenyEdit() {
  if (!m_zenyEdit) return;
  windowMgr.SetFocus(nullptr);
  m_zenyEdit->Move(129, 500);
  m_zenyEdit = nullptr;
  if (UIWindow* chat = windowMgr.WindowOf(WID_CHATWND))
    chat->SendMsg(this, kChatTakesFocus, 0, 0, 0, 0);
  Invalidate();
}

int UIExchangeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // The zeny offer is sent before the OK request, so the typed amount is part of what gets
      // locked. A second OK matches no branch.
      if (a1 == ID_OK && !m_trade.okPressed) {
        OfferZeny();
        if (m_trade.ownLocked) RemoveZenyEdit();
        itemdrag::Send(MM_EXCHANGE_OK);
        m_trade.PressOk();
      } else if (a1 == ID_RIGHT) {
        OfferZeny();
      } else if (a1 == kExchangeId && m_trade.PressExchange()) {
        itemdrag::Send(MM_COMMIT_EXCHANGE);
        PlaceButtons();
      } else if (a1 == ID_CANCEL && m_trade.PressCancel()) {
        // The window goes with the server's cancel or result.
        itemdrag::Send(MM_CANCEL_EXCHANGE);
      }
      return 0;
    case kScrollMsg:
      return 0;
    case UM_REFRESHITEM:
      m_ownList.clear();
      m_partnerList.clear();
      // A slot with count 0 is empty and is left out, so the lists have no gaps and a list
      // position is not a trade slot number.
      for (int slot = 0; slot < Session::kSlotCount; ++slot) {
        const ItemInfo own = g_session.GetTradeSendItem(slot);
        if (own.m_num != 0) m_ownList.push_back(own);
        const ItemInfo theirs = g_session.GetTradeReceiveItem(slot);
        if (theirs.m_num != 0) m_partnerList.push_back(theirs);
      }
      Invalidate();
      return 0;
    case UM_ITEMCOUNT:
      // The count is not in the message. It is read from the shared drag record, where the count
      // window has written it, so the drag may be cancelled only after the request is sent.
      if (const DragInfo* drag = itemdrag::Record())
        itemdrag::Send(MM_EXCHANGE_ADD_ITEM, drag->index, drag->count);
      itemdrag::Cancel();
      return 0;
    case UM_SETEXCHANGEPARTNER: {
      const char* name = reinterpret_cast<const char*>(a1);
      // The field may be filled to its last byte without a terminator, so the length is bounded
      // instead of reading on to a zero byte. A null name becomes an empty one.
      m_partnerName = name ? std::string(name, strnlen(name, kPartnerNameField)) : std::string();
      m_partnerNumber = int32_t(a2);
      m_partnerLevel = int16_t(a3);
      Invalidate();
      return 0;
    }
    // The two lock messages may come in either order; whichever is second makes ExchangeShown
    // true, and PlaceButtons then brings the button up.
    case UM_EXCHANGE_LOCKED:
      m_trade.OwnLocked();
      RemoveZenyEdit();
      Invalidate();
      PlaceButtons();
      return 0;
    case UM_EXCHANGE_PARTNERLOCKED:
      m_trade.PartnerLocked();
      if (m_trade.ownLocked) RemoveZenyEdit();
      PlaceButtons();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
