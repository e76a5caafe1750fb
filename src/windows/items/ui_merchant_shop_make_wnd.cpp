// The vending set-up window.
#include "windows/items/ui_merchant_shop_make_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

// Runs the window where a player prepares a vending shop: a shop name, a list of goods and one
// price edit per list row. Goods arrive by drag from the cart mirror list, and CarryOutDrop moves
// them between the two session lists. UM_REFRESHITEM then copies the session's sale list into
// m_saleList, which drawing, hit tests and scrolling read. Row i of m_saleList belongs to edit i,
// so edits and rows have to scroll together. Open checks all input, stores the prices in the
// session, sends the open request, closes the window and writes a summary to the chat.
constexpr int32_t kMsgTitle = 224;
constexpr int32_t kMsgShopName = 282;
constexpr int32_t kMsgSalePrice = 369;
constexpr int32_t kMsgDigitsOnly = 602;
constexpr int32_t kMsgUnidentified = 603;
constexpr int32_t kMsgZeroPrice = 604;
constexpr int32_t kMsgOverLimit = 920;
constexpr int32_t kMsgNoShopName = 225;
constexpr int32_t kCountModeSale = 9;
constexpr int32_t kChatRoomMakeWnd = 27;
constexpr int32_t kServiceJapan = 2, kServiceGermany = 10, kServiceIndia = 11;
constexpr int32_t kPageUp = 9, kPageDown = 10, kScrollMsg = 7;
// Added to an edit's x to push it beyond the window's right edge while its row is scrolled out.
constexpr int kHiddenShift = 340;
constexpr int kNameLimit = 36;
constexpr int kPriceLimit = 12;

}  // namespace

void UIItemCountEditCtrl::OnWheel(int delta) {
  if (m_parent) m_parent->OnWheel(delta);
}

namespace shopmake {

std::optional<Price> ParsePrice(const char* typed) {
  // A blank is appended before the commas are taken out, as the price check does.
  std::string text = std::string(typed ? typed : "") + " ";
  // The check gets the writable buffer, and the code below reads that same buffer. The digit loop
  // stops at the first character that is not a digit, so a comma left in place would cut "1,250"
  // down to 1.
  if (!Session::IsPriceText(text.data())) return std::nullopt;
  Price p;
  p.empty = text.find_first_of("0123456789") == std::string::npos;
  // Read as an integer: leading blanks are skipped and the first blank after a digit ends the
  // number ("1 000" is 1); past the int range the value saturates, as the C reader does.
  size_t i = text.find_first_not_of(' ');
  // If the text is all blanks, i is npos and the loop is skipped, leaving 0. "1250 " builds up as
  // 1, 12, 125, 1250. The cap is applied after each digit, so the 64-bit value cannot overflow
  // however long the text is.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    p.value = std::min<int64_t>(p.value * 10 + (text[i] - '0'), INT32_MAX);
  return p;
}

std::string SummaryPrice(int64_t typed) {
  // Only a price above kMaxPrice gets the fixed text; 99990000 itself takes the normal path and
  // reads the same.
  return typed > kMaxPrice ? "99,990,000" : NumberWithCommas(typed);
}

std::string SummaryName(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize] = {};
  size_t n = 0;
  // The space left shrinks as n grows, so each part is appended directly behind the one before it
  // and is told how much it may still write. The buffer starts zeroed, so an item that prints
  // nothing gives an empty name.
  const auto room = [&] { return sizeof name - n; };
  if (item.m_refiningLevel != 0) n += item.PrintRefine(name + n, room());
  // Card names are tested first, so an item that also counts as forged is named by its cards. The
  // forged form is the one that leaves out the slot count.
  if (item.HasCardNames()) {
    n += item.PrintCardPrefixes(name + n, room());
    n += item.PrintDisplayName(name + n, room());
    n += item.PrintCardPostfixes(name + n, room());
    n += item.PrintSlotCount(name + n, room());
  } else if (item.IsForged()) {
    n += item.PrintForgeRank(name + n, room());
    n += item.PrintMakerName(name + n, room());
    n += item.PrintElement(name + n, room());
    n += item.PrintDisplayName(name + n, room());
  } else {
    n += item.PrintDisplayName(name + n, room());
    n += item.PrintSlotCount(name + n, room());
  }
  return name;
}

// Gives the item lines plus three: the heading, the current zeny and the closing rule. An empty
// list still gives those three.
std::vector<std::pair<std::string, uint32_t>> SummaryLines(
    const std::vector<std::pair<ItemInfo, int64_t>>& items, int32_t zeny) {
  constexpr uint32_t kFrame = 0x96FFFF, kRow = 0x5AFFFF, kZeny = 0x78FFFF;
  std::vector<std::pair<std::string, uint32_t>> lines;
  lines.push_back({"======================  SALE LIST  ======================", kFrame});
  for (const auto& [item, price] : items)
    lines.push_back({"    " + SummaryName(item) + "  :  " + SummaryPrice(price) + "  Zeny", kRow});
  lines.push_back(
      {"                                          Current Zeny : " + NumberWithCommas(zeny) + " Z",
       kZeny});
  lines.push_back({"============================ ============================", kFrame});
  return lines;
}

int FocusedEdit(int rowCount, int editCount) {
  // Returning early keeps the clamp below valid, since its upper bound would be -1 with no edits.
  // With 5 edits, 3 rows give edit 2 and no rows give edit 0; with 13 edits, 20 rows give edit 12.
  if (editCount <= 0) return -1;
  return std::clamp(rowCount - 1, 0, std::min(editCount, kMaxPriceEdits) - 1);
}

}  // namespace shopmake

void UIMerchantShopMakeWnd::OnCreate(int w, int h) {
  m_shopNameEdit = new UIEditCtrl;
  m_shopNameEdit->Create(w - 66, 16);
  m_shopNameEdit->Move(41, 22);
  m_shopNameEdit->m_limit = kNameLimit;
  m_shopNameEdit->SetTextColor(232, 232, 232);
  m_shopNameEdit->SetText("");
  AddChild(m_shopNameEdit);
  windowMgr.SetFocus(m_shopNameEdit);
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(w - 15, 17, 1, h - 58);
  AddChild(m_scrollBar);
  // One price edit is made for each vending slot, within 0 to 13. CarryOutDrop uses this number as
  // the limit on sale rows, so that each row has an edit.
  m_numEdits = std::clamp(g_session.m_vendingSlotCount, 0, shopmake::kMaxPriceEdits);
  for (int i = 0; i < m_numEdits; ++i) {
    auto* edit = new UIItemCountEditCtrl;
    edit->Create(64, 16);
    edit->m_limit = kPriceLimit;
    edit->SetTextColor(232, 232, 232);
    // Reads as price 0, so a row whose price was left untouched makes Open ask about a zero price.
    edit->SetText("0,000");
    AddChild(edit);
    m_numItemCountEdit.push_back(edit);
  }
  PlaceEdits();
  loginui::AddButton(this, ID_OK, "btn_ok", w - 92, h - 24);
  loginui::AddButton(this, ID_CANCEL, "btn_cancel", w - 46, h - 24);
  m_defPushId = ID_OK;
  // The session list outlives this window, so it is emptied before the refresh copies it.
  // Otherwise goods from an earlier set-up could show up here.
  g_session.ClearShopSaleItems();
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// Lines the edits up with the scrolled rows. With m_firstRow 2 and 4 visible rows, edits 2 to 5
// sit at y 54, 86, 118 and 150. Edit 1 would land at y 22, on the shop name, which is why hidden
// edits are also shifted sideways. They are moved and not destroyed, so Open can still read their
// text.
void UIMerchantShopMakeWnd::PlaceEdits() {
  for (int i = 0; i < int(m_numItemCountEdit.size()); ++i) {
    const bool visible = i >= m_firstRow && i < m_firstRow + m_visibleRows;
    m_numItemCountEdit[size_t(i)]->Move(m_w - 89 + (visible ? 0 : kHiddenShift),
                                        54 + 32 * (i - m_firstRow));
  }
}

void UIMerchantShopMakeWnd::OnDraw() {
  ClearDC(0);
  const CBitmapRes* left = itemgrid::BasicBitmap("titlebar_left.bmp");
  const CBitmapRes* right = itemgrid::BasicBitmap("titlebar_right.bmp");
  const CBitmapRes* mid = itemgrid::BasicBitmap("titlebar_mid.bmp");
  if (mid)
    for (int i = 0, n = itemgrid::CeilDiv(m_w - 24, 12); i < n; ++i)
      DrawBitmap(12 + 12 * i, 0, mid, false);
  // The end pieces are drawn after the middle tiles because the tile count is rounded up and the
  // last tile may run too far right. At width 280 there are 22 tiles, ending at 276 instead of
  // 268. The button bar below is built in the same order.
  if (left) DrawBitmap(0, 0, left, false);
  if (right) DrawBitmap(m_w - right->m_width, 0, right, false);
  if (const CBitmapRes* base = itemgrid::BasicBitmap("sys_base_off.bmp"))
    DrawBitmap(3, 3, base, true);
  DrawBox(0, 17, m_w, m_h - 38, loginui::ChipColor(2, 2));
  const CBitmapRes* barLeft = itemgrid::BasicBitmap("btnbar_left2.bmp");
  const CBitmapRes* barRight = itemgrid::BasicBitmap("btnbar_right2.bmp");
  const CBitmapRes* barMid = itemgrid::BasicBitmap("btnbar_mid2.bmp");
  if (barMid)
    for (int i = 0, n = itemgrid::CeilDiv(m_w - 42, 21); i < n; ++i)
      DrawBitmap(21 * (i + 1), m_h - barMid->m_height, barMid, false);
  if (barLeft) DrawBitmap(0, m_h - barLeft->m_height, barLeft, false);
  if (barRight) DrawBitmap(m_w - barRight->m_width, m_h - barRight->m_height, barRight, false);
  PlaceEdits();
  for (int y : {44, 76, 108, 140}) {
    TextOutA(m_w - 135, y + 13, GetMsgStr(kMsgSalePrice), 0, 0, 12, 0);
    DrawItemSlot(3, y);
  }
  // The white copy, one pixel lower and to the right, has to come first so that the black text
  // lies on top of it.
  TextOutA(17, 4, GetMsgStr(kMsgTitle), 0, 0, 12, 0xFFFFFF);
  TextOutA(16, 3, GetMsgStr(kMsgTitle), 0, 0, 12, 0);
  TextOutA(2, 25, GetMsgStr(kMsgShopName), 0, 0, 12, 0);
  for (int r = 0; r < m_visibleRows; ++r) {
    const int at = itemgrid::ListPositionOfShown(m_saleList, m_firstRow, m_columns, r);
    // A negative position means that the list has ended, so the remaining rows stay empty slots.
    if (at < 0) break;
    DrawItemIcon(7, 48 + 32 * r, m_saleList[size_t(at)], 0, 0);
    DrawItemText(39, 57 + 32 * r, m_saleList[size_t(at)], 0, false);
  }
}

// Returns a copy, or an empty ItemInfo when no item is hit; OnLBtnDown tells the two apart by
// m_itemIndex being 0.
ItemInfo UIMerchantShopMakeWnd::GetItemAt(int x, int y) const {
  if (x < 1 || x > 34 || y < 27 || y > 171) return ItemInfo();
  const int at = itemgrid::ListPositionOfShown(m_saleList, m_firstRow, m_columns, (y - 44) / 32);
  return at >= 0 ? m_saleList[size_t(at)] : ItemInfo();
}

void UIMerchantShopMakeWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) itemdrag::Send(MM_DRAG_SHOP_SALE_ITEM, item.m_itemIndex);
}

void UIMerchantShopMakeWnd::OnWheel(int delta) {
  if (!m_scrollActive) return;
  // Moves one row less than is visible and at most three, so one row stays in view as a guide. A
  // positive delta scrolls towards the top.
  const int rows = std::min(m_visibleRows - 1, 3);
  SendMsg(this, kScrollMsg, delta > 0 ? -rows : rows, 0, 0, 0);
}

void UIMerchantShopMakeWnd::UpdateScrollBar() {
  const int rows =
      int(m_saleList.size()) / m_columns + (int(m_saleList.size()) % m_columns ? 1 : 0);
  m_scrollActive = rows > m_visibleRows ? 1 : 0;
  if (m_scrollActive) {
    // Keeps the last page full: 6 rows with 4 visible allow first rows 0 to 2. It also pulls the
    // view back when the list has become shorter.
    m_firstRow = std::clamp(m_firstRow, 0, rows - m_visibleRows);
    if (m_scrollBar) {
      m_scrollBar->SetRange(rows - m_visibleRows, m_visibleRows, rows);
      m_scrollBar->SetPos(m_firstRow);
    }
  } else {
    m_firstRow = 0;
    if (m_scrollBar) m_scrollBar->SetRange(0, m_visibleRows, rows);
  }
  // m_firstRow may have changed above, and the edits would otherwise stay beside the wrong rows.
  PlaceEdits();
}

int UIMerchantShopMakeWnd::ScrollBy(int delta) {
  const int old = m_firstRow;
  m_firstRow += delta;
  UpdateScrollBar();
  if (m_firstRow != old) Invalidate();
  // Gives the rows really moved, as UpdateScrollBar has clamped the new position. From row 1 with
  // a maximum of 2, a delta of 3 returns 1.
  return m_firstRow - old;
}

// Takes only drags from the mirror list, and none while the exchange window is open. A single item
// goes straight to CarryOutDrop through UM_ITEMCOUNT, while a larger count asks the player first.
void UIMerchantShopMakeWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag || itemdrag::Kind() != DRAG_MIRROR) {
    itemdrag::Cancel();
    return;
  }
  if (drag->count == 1)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::AskCount(kCountModeSale);
}

void UIMerchantShopMakeWnd::CarryOutDrop() {
  const DragInfo* drag = itemdrag::Record();
  if (drag && itemdrag::Kind() == DRAG_MIRROR) {
    const ItemInfo item = itemdrag::ItemFromDrag(*drag);
    const bool room = g_session.GetShopSaleCount() < m_numEdits;
    const bool listed = g_session.GetShopSaleItemNum(item.m_itemIndex) != 0;
    // A new item needs a free row, but one already on sale is accepted even when the rows are
    // full. The item must also still be in the mirror list when the drop is carried out.
    if ((room || listed) && g_session.GetShopMirrorItemNum(item.m_itemIndex) != 0) {
      g_session.AddShopSaleItem(item);  // refreshes this window
      g_session.RemoveShopMirrorItem(item);
    }
    // The count is read after the add, so a new last row gets the focus and its price can be typed
    // at once. An empty edit is given "0" so that there is text to select.
    const int focused =
        shopmake::FocusedEdit(g_session.GetShopSaleCount(), int(m_numItemCountEdit.size()));
    if (focused >= 0) {
      UIItemCountEditCtrl* edit = m_numItemCountEdit[size_t(focused)];
      if (edit->GetText()[0] == '\0') edit->SetText("0");
      windowMgr.SetFocus(edit);
      edit->SelectAll();
    }
  }
  itemdrag::Cancel();
}

void UIMerchantShopMakeWnd::Open() {
  if (windowMgr.WindowOf(WID_CHATROOMWND) || windowMgr.WindowOf(kChatRoomMakeWnd)) {
    windowMgr.ErrorMsg(Korean("상점과 채팅방을 동시에 열수 없습니다."));
    return;
  }
  const int32_t service = GetServiceType();
  const int saleCount = int(m_saleList.size());
  std::vector<shopmake::Price> prices;
  bool zero = false, tooHigh = false;
  for (int i = 0; i < int(m_numItemCountEdit.size()); ++i) {
    const std::optional<shopmake::Price> p =
        shopmake::ParsePrice(m_numItemCountEdit[size_t(i)]->GetText());
    // Each edit has to hold a readable price, even one without an item. The identified, zero and
    // limit checks below apply only to rows that have an item.
    if (!p) {
      windowMgr.ErrorMsg(GetMsgStr(kMsgDigitsOnly));
      return;
    }
    prices.push_back(*p);
    if (i >= saleCount) continue;
    if (!m_saleList[size_t(i)].m_isIdentified) {
      windowMgr.ErrorMsg(GetMsgStr(kMsgUnidentified));
      return;
    }
    if (p->value <= 0) zero = true;
    if (p->value > shopmake::kMaxPrice) tooHigh = true;
  }
  (void)kServiceGermany, (void)kServiceIndia;  // read as real numbers there: the same digits
  // The loop only sets flags, so each question is asked at most once however many rows it
  // concerns. Any answer other than yes leaves the window open for changes.
  if (zero && windowMgr.ErrorMsg(GetMsgStr(kMsgZeroPrice), 2) != kBoxAnswerYes) return;
  if (tooHigh && windowMgr.ErrorMsg(GetMsgStr(kMsgOverLimit), 2) != kBoxAnswerYes) return;
  const std::string name = m_shopNameEdit ? m_shopNameEdit->GetText() : "";
  if (name.empty()) {
    windowMgr.ErrorMsg(GetMsgStr(kMsgNoShopName));
    return;
  }
  for (size_t i = 0; i < prices.size(); ++i) {
    // For this service a blank edit is refused, including one without an item. Elsewhere it simply
    // counts as price 0.
    if (service == kServiceJapan && prices[i].empty) {
      windowMgr.ErrorMsg(GetMsgStr(kMsgDigitsOnly));
      return;
    }
    // Only the edits that have an item set a price.
    if (int(i) < saleCount)
      g_session.SetShopSalePrice(int32_t(i), int32_t(prices[i].value));
  }
  // The summary is copied before DeleteWindow because m_saleList belongs to this window. From
  // there on only locals and globals may be used; name is a local copy for the same reason.
  std::vector<std::pair<ItemInfo, int64_t>> summary;
  for (int i = 0; i < saleCount && i < int(prices.size()); ++i)
    summary.push_back({m_saleList[size_t(i)], prices[size_t(i)].value});
  itemdrag::Send(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>(name.c_str()), 1);
  windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
  for (const auto& [text, colour] : shopmake::SummaryLines(summary, g_session.m_zeny))
    windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
}

void UIMerchantShopMakeWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

int UIMerchantShopMakeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                   intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // Open may delete this window, so nothing after it on this path may touch a member.
      if (a1 == ID_OK) Open();
      if (a1 == ID_CANCEL) {
        const std::string name = m_shopNameEdit ? m_shopNameEdit->GetText() : "";
        // Cancelling sends the same message as opening, with 0 instead of 1 as the last value.
        itemdrag::Send(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>(name.c_str()), 0);
        windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
      }
      return 0;
    case kScrollMsg:
      return ScrollBy(int(a1));
    case kPageUp:
      // A page is one row less than the visible count, so 4 visible rows move by 3 and one row
      // carries over.
      return ScrollBy(1 - m_visibleRows);
    case kPageDown:
      return ScrollBy(m_visibleRows - 1);
    case UM_REFRESHITEM:
      m_saleList.clear();
      for (const ItemInfo& item : g_session.m_shopSaleList)
        if (item.m_itemIndex != 0) m_saleList.push_back(item);
      UpdateScrollBar();
      Invalidate();
      return 0;
    case UM_SETINFO: {
      auto* record = reinterpret_cast<WndInfo*>(a1);
      if (!record) return 0;
      // The pointer is kept and StoreWndInfo writes through it later, so the record must outlive
      // the window. Only the position is applied here, after CheckWndInfo has seen the record.
      m_wndInfo = record;
      windowMgr.CheckWndInfo(record);
      Move(record->x, record->y);
      return 0;
    }
    case UM_ITEMCOUNT:
      CarryOutDrop();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
