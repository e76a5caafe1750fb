// The auction window.
#include "windows/items/ui_auction_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/text_util.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_multi_frame_bitmap.h"
#include "ui/controls/ui_panel.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_auction_msg_wnd.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

constexpr int kAuctionOut = -100;  // out of sight
// The four tabs take the ids 245 to 248 in page order, so a tab's id less kIdTabFirst is its
// m_mode.
constexpr int32_t kIdAuctionClose = 135, kIdTabFirst = 245, kIdRowName = 249;
constexpr int32_t kIdPrevPage = 250, kIdNextPage = 251, kIdAdd = 252, kIdFinish = 253;
constexpr int32_t kIdBuy = 254, kIdSearch = 255;
// Search kinds beside the four radio kinds 0 to 3; they are stored in the session's
// m_auctionValueA.
constexpr int32_t kKindNameSearch = 4, kKindNumberSearch = 5;
constexpr uint32_t kHotText = 0x9A9AFF, kPageText = 0xC0C0C0, kWhiteLine = 0xFFFFFF;
constexpr uint32_t kRedLine = 0x0000FF, kSelectedBox = 0xE3DFFE;
constexpr int32_t kMsgAuction = 1055, kMsgPageNames = 1056, kMsgItemHeading = 1060;
constexpr int32_t kMsgAuctionItemCount = 183, kMsgEndFormat = 1066;
constexpr const char* kApplePicture = "item\\사과.bmp";

// Makes a text button out of sight with a token size; PlaceText gives it its text, width and
// position when its page is laid out.
UIBitmapButtonEx* AddTextButton(UIWindow* parent, int id, uint32_t color) {
  auto* b = new UIBitmapButtonEx;
  b->Create(10, 14);
  b->SetText("", color, 0, 12, 0);
  b->m_hoverColor = kHotText;
  b->SetId(id);
  b->Move(kAuctionOut, kAuctionOut);
  parent->AddChild(b);
  return b;
}

// An icon shows the same picture in its three button states. The starting picture gives the size,
// at least 24 x 24; PlaceIcon changes the pictures later.
UIRBitmapButton* AddIcon(UIWindow* parent) {
  auto* icon = new UIRBitmapButton;
  const std::string apple = uictl::UIName(Korean(kApplePicture));
  for (int kind = 0; kind < 3; ++kind) icon->SetBitmapName(apple.c_str(), kind);
  icon->Create(std::max(icon->m_bitmapMaxWidth, 24), std::max(icon->m_bitmapMaxHeight, 24));
  icon->Move(kAuctionOut, kAuctionOut);
  parent->AddChild(icon);
  return icon;
}

UIEditCtrlEx* AddAuctionEdit(UIWindow* parent, int w, int limit, const char* text) {
  auto* edit = new UIEditCtrlEx;
  edit->Create(w, 16);
  edit->Move(kAuctionOut, kAuctionOut);
  edit->m_limit = limit;
  edit->SetTextColor(255, 255, 255);
  edit->SetText(text);
  parent->AddChild(edit);
  return edit;
}

// The chat line message carries the text as a pointer in its first argument and the colour in its
// second.
void ChatLine(int32_t msg, uint32_t color) {
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(msg)), color, 0, 0);
}

// Works on a copy, so the caller's item is left as it was, and the result is turned into a string
// before the local buffer goes away.
std::string FullName(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize];
  ItemInfo copy = item;
  return copy.GetFullName(name);
}

// The text button holds the text cut to `width` with "...", the full text as its tip, centred
// in `width` from `left`.
void PlaceText(UIBitmapButtonEx* b, const std::string& text, int left, int width, int y) {
  // The order matters: the width is fitted to the text just set, and the centring uses the fitted
  // width. With left 63, width 94 and a button 60 wide, x is 63 + 17 = 80.
  b->SetText(text.c_str(), 0, 0, 12, 0);
  b->m_hoverColor = kHotText;
  b->FitWidth(width, 14);
  b->SetToolTip(text.c_str());
  b->Move(left + (width - b->m_w) / 2, y);
}

void PlaceIcon(UIRBitmapButton* icon, const ItemInfo& item, uint32_t auctionId, int x, int y) {
  const std::string path =
      g_session.GetItemBmpPathById(item.m_itemName.c_str(), item.m_isIdentified != 0);
  for (int kind = 0; kind < 3; ++kind) icon->SetBitmapName(path.c_str(), kind);
  // The auction id doubles as the control id, which lets the right-click handler in SendMsg find
  // the record. The registration icon passes 0 because its item is kept in m_regItem.
  icon->SetId(int32_t(auctionId));
  icon->SetToolTip(FormatMsgStr(kMsgAuctionItemCount, {FullName(item).c_str(), item.m_num}).c_str());
  icon->Move(x, y);
}

}  // namespace

namespace auctionview {

// Brings the typed registration into its allowed form and computes the fee. A price field that has
// the focus is left as typed, so that the text does not change under the user's hands. For example
// "5000" and "4000" without focus become "5,000" and "5,001".
Registration RewriteRegistration(const char* price, const char* buyNow, const char* hours,
                                 bool priceFocused, bool buyNowFocused) {
  Registration r{price ? price : "", buyNow ? buyNow : "", hours ? hours : "", 0};
  // Parsed even while the price has the focus, because the buy-now price is held above it.
  const int32_t p = std::min(ParseNumberWithCommas(r.price.c_str()), kMaxPrice);
  if (!priceFocused) r.price = NumberWithCommas(p);
  if (!buyNowFocused) {
    int64_t b = ParseNumberWithCommas(r.buyNow.c_str());
    // The buy-now price must exceed the starting price, except at the upper limit, where both end
    // up as kMaxPrice.
    if (b <= p) b = int64_t(p) + 1;
    r.buyNow = NumberWithCommas(std::min<int64_t>(b, kMaxPrice));
  }
  int32_t h = ParseNumberWithCommas(r.hours.c_str());
  // Hours are limited even while they are being typed, and the assignment also changes h, so the
  // fee below counts the limited value. Text within the range stays as it is.
  if (h > kMaxHours) r.hours = std::to_string(h = kMaxHours);
  if (h < 0) r.hours = std::to_string(h = 0);
  r.fee = int64_t(h) * kFeePerHour;
  return r;
}

// Reads the leading digits and stops at the first other character: "12a3" gives 12, while null,
// empty or "a1" gives 0. The value is capped at each digit, so a long number ends at INT32_MAX
// instead of overflowing.
int32_t ParseAuctionNumber(const char* text) {
  int64_t n = 0;
  for (const char* p = text ? text : ""; *p >= '0' && *p <= '9'; ++p)
    n = std::min<int64_t>(n * 10 + (*p - '0'), INT32_MAX);
  return int32_t(n);
}

// Turns a decoded record into an item the name and picture code can use. An item id of 0 gives an
// empty item, and callers test m_itemIndex for that; here it holds the item id, not a place in the
// inventory.
ItemInfo MakeRecordItem(const AuctionRecord& record) {
  ItemInfo item;
  if (record.itemId == 0) return item;
  item.SetItemName(record.itemId);
  item.m_itemIndex = record.itemId;
  item.m_itemType = int32_t(record.itemType);
  item.m_isIdentified = record.identified;
  item.m_num = record.count;
  for (size_t i = 0; i < 4; ++i) item.m_cards[i] = record.cards[i];
  item.m_refiningLevel = record.refine;
  item.m_isDamaged = record.damaged;
  return item;
}

}  // namespace auctionview

using auctionview::kRowsPerPage;

// Decodes the session's raw list anew on each call and gives one record per raw entry, so
// positions match the list. Nothing is cached, which means that a replaced list is seen at once.
std::vector<AuctionRecord> UIAuctionWnd::Records() const {
  std::vector<AuctionRecord> records;
  for (const auto& raw : g_session.m_auctionList) {
    AuctionRecord r;
    DecodeAuctionRecord(raw.data(), raw.size(), &r);
    records.push_back(r);
  }
  return records;
}

// Besides returning the position in the list, or -1, it moves m_selRow to the row of the record
// found. Lookups that seem to only read, such as SelectedRecord, change that field too; on a miss
// it keeps its value.
int UIAuctionWnd::FindRecord(uint32_t auctionId) {
  const std::vector<AuctionRecord> records = Records();
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].auctionId != auctionId) continue;
    m_selRow = int32_t(i % kRowsPerPage);
    return int(i);
  }
  return -1;
}

ItemInfo UIAuctionWnd::MakeItemById(uint32_t auctionId) {
  const int at = FindRecord(auctionId);
  return at < 0 ? ItemInfo() : auctionview::MakeRecordItem(Records()[size_t(at)]);
}

// The selection is kept as an auction id, not as a row, so it follows its record when the list
// changes. When the record is gone the answer is false and *out is untouched.
bool UIAuctionWnd::SelectedRecord(AuctionRecord* out) {
  if (!m_hasSelection) return false;
  const int at = FindRecord(m_selAuctionId);
  if (at < 0) return false;
  *out = Records()[size_t(at)];
  return true;
}

// An id that is not in the list is stored but leaves m_hasSelection false, and SelectedRecord then
// ignores it.
void UIAuctionWnd::Select(uint32_t auctionId) {
  m_hasSelection = FindRecord(auctionId) >= 0;
  m_selAuctionId = auctionId;
}

// Creates the controls of all four pages once and leaves those of the pages out of sight. Layout
// then moves the ones of the current page into place, so switching pages creates and destroys
// nothing.
void UIAuctionWnd::OnCreate(int w, int) {
  m_closeBtn = itemgrid::AddBasicButton(this, kIdAuctionClose, "close", w - 15, 2);
  m_closeBtn->SetToolTip("Close");
  const char* tabs[4] = {"auction_view", "auction_add", "auction_sell", "auction_buy"};
  const int tabX[4] = {6, 77, 148, 218};
  for (int i = 0; i < 4; ++i)
    m_tabs[size_t(i)] = itemgrid::AddBasicButton(this, kIdTabFirst + i, tabs[i], tabX[i], 264);
  for (int r = 0; r < kRowsPerPage; ++r) {
    m_rowIcon[size_t(r)] = AddIcon(this);
    // Column 0 is the item name, 1 the seller, 2 the bidder. Only the name gets an id that SendMsg
    // acts on, so clicks on the other two columns have no effect.
    for (int c = 0; c < 3; ++c)
      m_rowText[size_t(c)][size_t(r)] = AddTextButton(this, c == 0 ? kIdRowName : ID_DEFAULT, 0);
  }
  m_prevBtn = AddTextButton(this, kIdPrevPage, kPageText);
  m_nextBtn = AddTextButton(this, kIdNextPage, kPageText);
  for (auto [b, msg] : {std::pair{m_prevBtn, 1053}, std::pair{m_nextBtn, 1054}}) {
    b->SetText(GetMsgStr(msg), kPageText, 0, 12, 0);
    b->m_hoverColor = kHotText;
    b->SetToolTip(GetMsgStr(msg));
  }
  const int32_t kinds[4] = {1091, 113, 1092, 1093}, keys[2] = {1061, 1094};
  // The first four buttons choose the item kind and the last two the search key; both groups take
  // their initial check from the member indexes.
  for (size_t i = 0; i < 6; ++i) {
    auto* radio = new UIRadioButton;
    radio->Create(i < 4 ? 60 : 70, 12);
    radio->Move(kAuctionOut, kAuctionOut);
    radio->SetText(GetMsgStr(i < 4 ? kinds[i] : keys[i - 4]));
    radio->m_secondLook = 1;
    const bool checked = i < 4 ? int(i) == m_kindIndex : int(i - 4) == m_byIndex;
    radio->SendMsg(this, UM_SETSTATE, checked ? 1 : 0, 0, 0, 0);
    AddChild(radio);
    if (i < 4)
      m_kindRadio[i] = radio;
    else
      m_byRadio[i - 4] = radio;
  }
  m_searchEdit = AddAuctionEdit(this, 80, 246, "");
  m_searchBtn = itemgrid::AddBasicButton(this, kIdSearch, "search", kAuctionOut, kAuctionOut, true);
  m_searchBtn->SetToolTip(GetMsgStr(1095));
  m_regIcon = AddIcon(this);
  m_regName = AddTextButton(this, ID_DEFAULT, 0);
  m_sellerName = AddTextButton(this, ID_DEFAULT, 0);
  m_sellerName->SetText(g_session.GetCharName(), 0, 0, 12, 0);
  m_sellerName->SetToolTip(g_session.GetCharName());
  // Eleven characters hold nine digits with two commas. The suggested buy-now price is one above
  // the suggested price, the least RewriteRegistration lets stand.
  m_priceEdit = AddAuctionEdit(this, 65, 11, "10,000,000");
  m_buyNowEdit = AddAuctionEdit(this, 65, 11, "10,000,001");
  m_hoursEdit = AddAuctionEdit(this, 28, 2, "");
  m_addBtn = itemgrid::AddBasicButton(this, kIdAdd, "add", kAuctionOut, kAuctionOut);
  m_cancelBtn = itemgrid::AddBasicButton(this, ID_CANCEL, "cancel", kAuctionOut, kAuctionOut);
  m_finishBtn = itemgrid::AddBasicButton(this, kIdFinish, "finish", kAuctionOut, kAuctionOut);
  m_buyBtn = itemgrid::AddBasicButton(this, kIdBuy, "buy", kAuctionOut, kAuctionOut);
}

// Puts the controls of the current page in place and hides the rest. It reads the mode, the page
// numbers, the selection and the session's list, so it has to run again after a change to any of
// them; UM_AUCTION_REFRESH leads here.
void UIAuctionWnd::Layout() {
  // Everything but the close button and the tabs goes out of sight first. Without this, rows of a
  // longer earlier list or controls of another page would stay visible.
  for (UIWindow* child : m_children) {
    if (child == m_closeBtn || std::find(m_tabs.begin(), m_tabs.end(), child) != m_tabs.end())
      continue;
    child->Move(kAuctionOut, kAuctionOut);
  }
  switch (m_mode) {
    case 0: {
      m_prevBtn->Move(325, 240);
      m_nextBtn->Move(400, 240);
      // Both page buttons are enabled first and then switched off at the ends of the page range.
      m_prevBtn->m_disabled = m_nextBtn->m_disabled = 0;
      if (m_page == 1) {
        m_prevBtn->Move(kAuctionOut, kAuctionOut);
        m_prevBtn->m_disabled = 1;
      }
      // A page count of 0 means that none has been received for this search, and there is no next
      // page to offer.
      if (m_page == m_pageCount || m_pageCount == 0) {
        m_nextBtn->Move(kAuctionOut, kAuctionOut);
        m_nextBtn->m_disabled = 1;
      }
      const int kindX[4] = {10, 73, 123, 173};
      for (size_t i = 0; i < 4; ++i) m_kindRadio[i]->Move(kindX[i], 242);
      m_byRadio[0]->Move(292, 272);
      m_byRadio[1]->Move(362, 272);
      m_searchEdit->Move(427, 270);
      m_searchBtn->Move(515, 265);
      break;
    }
    case 1:
      m_priceEdit->Move(162, 80);
      m_buyNowEdit->Move(240, 80);
      m_hoursEdit->Move(420, 80);
      m_addBtn->Move(438, 265);
      m_cancelBtn->Move(496, 265);
      break;
    case 2: {
      AuctionRecord r;
      const bool selected = SelectedRecord(&r);
      // Ending or cancelling an auction needs a selected record, so without one both buttons are
      // disabled and stay hidden.
      m_finishBtn->m_disabled = m_cancelBtn->m_disabled = selected ? 0 : 1;
      if (selected) {
        m_finishBtn->Move(438, 265);
        m_cancelBtn->Move(496, 265);
      }
      break;
    }
    case 3: {
      AuctionRecord r;
      m_buyBtn->Move(465, 265);
      // Unlike the buttons of page 2, this one stays in view and is merely disabled while nothing
      // is selected.
      m_buyBtn->m_disabled = SelectedRecord(&r) ? 0 : 1;
      break;
    }
    default:
      break;
  }
  // Runs after the children were moved away, because it places nothing but the rows that have
  // data.
  PlaceRows();
  Invalidate();
}

// Fills and places the row controls from the list, or the item and seller line on the registration
// page. It relies on Layout having hidden them: a missing item, seller or bidder just leaves its
// control out of sight.
void UIAuctionWnd::PlaceRows() {
  if (m_mode == 1) {
    if (m_regItem.m_itemIndex != 0) {
      PlaceText(m_regName, FullName(m_regItem), 63, 94, 80);
      PlaceIcon(m_regIcon, m_regItem, 0, 20, 74);
    }
    m_sellerName->FitWidth(83, 14);
    m_sellerName->Move(310 + (83 - m_sellerName->m_w) / 2, 80);
    return;
  }
  const bool browse = m_mode == 0;
  const std::vector<AuctionRecord> records = Records();
  for (size_t k = 0; k < records.size() && k < size_t(kRowsPerPage); ++k) {
    const AuctionRecord& r = records[k];
    // Rows start at 70, 104, 138 when browsing and at 72, 110, 148 in the own lists. OnDraw uses
    // the same formula for prices and times, so the two must change together.
    const int y = browse ? 70 + 34 * int(k) : 72 + 38 * int(k);
    const ItemInfo item = auctionview::MakeRecordItem(r);
    if (item.m_itemIndex != 0) {
      UIBitmapButtonEx* name = m_rowText[0][k];
      PlaceText(name, FullName(item), 68, browse ? 86 : 99, y);
      // The click handlers in SendMsg receive the auction id as their second argument and select
      // the record by it.
      name->m_value = int32_t(r.auctionId);
      PlaceIcon(m_rowIcon[k], item, r.auctionId, browse ? 21 : 20, y - 4);
    }
    if (browse) {
      if (!r.seller.empty()) PlaceText(m_rowText[1][k], r.seller, 309, 72, y);
      if (!r.bidder.empty()) PlaceText(m_rowText[2][k], r.bidder, 384, 72, y);
    } else if (m_mode == 2 && !r.bidder.empty()) {
      PlaceText(m_rowText[2][k], r.bidder, 344, 93, y);
    } else if (m_mode == 3 && !r.seller.empty()) {
      PlaceText(m_rowText[1][k], r.seller, 344, 93, y);
    }
  }
}

// Paints the background, the headings and the texts that are not controls. On the registration
// page it also corrects the edit fields, so limits and commas appear with the next paint after
// typing.
void UIAuctionWnd::OnDraw() {
  const char* bg = m_mode == 0 ? "auction_bg_0.bmp" : m_mode == 1 ? "auction_bg_1.bmp"
                                                                  : "auction_bg_2.bmp";
  if (const CBitmapRes* picture = itemgrid::BasicBitmap(bg)) DrawBitmap(0, 0, picture, false);
  // The page names are consecutive messages, so the mode is added to the first: 1056 for browsing
  // up to 1059 for page 3.
  const std::string title =
      std::string(GetMsgStr(kMsgAuction)) + " - " + GetMsgStr(kMsgPageNames + m_mode);
  TextOutA(11, 3, title.c_str(), 0, 0, 12, 0xFFFFFF);
  TextOutA(10, 2, title.c_str(), 0, 0, 12, 0);
  TextOutA(16, 30, GetMsgStr(kMsgItemHeading), 0, 0, 12, 0);
  const auto heading = [this](int32_t msg, int x) { TextOutA(x, 30, GetMsgStr(msg), 0, 0, 12, 0); };
  const auto centred = [this](const std::string& text, int left, int width, int y) {
    TextOutA(left + (width - GetTextWidth(text.c_str(), 0, 0, 12, 0)) / 2, y, text.c_str(), 0, 0,
             12, 0);
  };
  const std::vector<AuctionRecord> records = Records();
  AuctionRecord selected;
  // Called before the rows are drawn because it also brings m_selRow up to date for the test in
  // the loop.
  const bool hasSelected = SelectedRecord(&selected);
  if (m_mode == 1) {
    heading(1061, 88), heading(1062, 180), heading(1063, 334), heading(1067, 406);
    heading(1068, 490);
    for (auto [x, w] : {std::pair{164, 63}, std::pair{242, 63}, std::pair{417, 24}})
      DrawBox(x, 96, w, 1, 0xC2C2C2);
    TextOutA(233, 82, "/", 0, 0, 12, 0);
    const auctionview::Registration r = auctionview::RewriteRegistration(
        m_priceEdit->GetText(), m_buyNowEdit->GetText(), m_hoursEdit->GetText(),
        m_priceEdit->HasFocus(), m_buyNowEdit->HasFocus());
    // A field is written back only when its text changed, so an accepted text is not set again at
    // each paint.
    if (r.price != m_priceEdit->GetText()) m_priceEdit->SetText(r.price.c_str());
    if (r.buyNow != m_buyNowEdit->GetText()) m_buyNowEdit->SetText(r.buyNow.c_str());
    if (r.hours != m_hoursEdit->GetText()) m_hoursEdit->SetText(r.hours.c_str());
    TextOutA(526, 82, "Z", 0, 0, 12, 0);
    TextOutRight(520, 82, NumberWithCommas(r.fee).c_str(), 0, 0, 12, 0);
  } else {
    const bool browse = m_mode == 0;
    if (browse) {
      heading(1061, 88), heading(1062, 177), heading(1063, 327), heading(1064, 401);
      heading(1065, 480);
      DrawBox(428, 286, 78, 1, 0x9994FE);
      // Searching needs some text; the state is refreshed with each paint, so it follows the
      // typing.
      m_searchBtn->m_disabled = m_searchEdit->GetTextLength() == 0;
    } else {
      heading(1061, 97), heading(1062, 206), heading(1065, 471);
      heading(m_mode == 2 ? 1064 : 1063, 375);
    }
    for (size_t k = 0; k < records.size() && k < size_t(kRowsPerPage); ++k) {
      const AuctionRecord& r = records[k];
      const int y = browse ? 70 + 34 * int(k) : 72 + 38 * int(k);
      // The id alone would not do: FindRecord stops at the first match, and the row test keeps the
      // highlight to that one line if an id occurs twice.
      if (hasSelected && r.auctionId == selected.auctionId && int(k) == m_selRow)
        DrawBox(1, y - 8, 548, 31, kSelectedBox);
      const std::string prices = NumberWithCommas(r.price) + " / " + NumberWithCommas(r.buyNowPrice);
      centred(prices, browse ? 156 : 170, browse ? 150 : 171, y + 2);
      char when[64];
      plat::FormatLocalTime(r.endTime, GetMsgStr(kMsgEndFormat), when, sizeof when);
      centred(when, browse ? 459 : 440, browse ? 90 : 109, y + 2);
    }
    if (browse && !records.empty()) {
      char pages[32];
      std::snprintf(pages, sizeof pages, "%d / %d", m_page, m_pageCount);
      TextOutA(362, 242, pages, 0, 0, 12, kPageText);
    } else if (records.empty()) {
      // An empty list has two readings: the search is still running, until UM_AUCTION_REFRESH
      // arrives with a first argument of 1, or it found nothing. The second has its own message
      // for each page.
      if (browse && m_searching)
        TextOutA(250, 100, GetMsgStr(1102), 0, 0, 12, 0);
      else
        TextOutA(200, 100, GetMsgStr(browse ? 1069 : m_mode == 2 ? 1070 : 1071), 0, 0, 12, 0);
    }
  }
  // The message box stays in front of the window.
  if (UIWindow* box = windowMgr.WindowOf(WID_AUCTIONMSGWND)) box->Invalidate();
}

void UIAuctionWnd::OnLBtnDown(int x, int y) {
  // Only a press in the top strip, y up to 16, reaches the frame's own handling.
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

// A click on the window's own surface, beside the controls, closes the pop-up menu and drops the
// selection before the frame handles it.
void UIAuctionWnd::OnLBtnUp(int x, int y) {
  windowMgr.DeleteWindow(WID_AUCTIONMENUWND);
  ClearSelection();
  Refresh();
  UIFrameWnd::OnLBtnUp(x, y);
}

void UIAuctionWnd::OnRBtnUp(int, int) {
  windowMgr.DeleteWindow(WID_AUCTIONMENUWND);
  ClearSelection();
  Refresh();
}

// While the exchange window is open the drop is left to the base class. Otherwise an item from the
// inventory goes on as UM_ITEMCOUNT, and any other drag is cancelled.
void UIAuctionWnd::DragAndDrop(int x, int y, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND)) {
    UIWindow::DragAndDrop(x, y, drag);
    return;
  }
  if (drag && itemdrag::Kind() == DRAG_INVENTORY)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::Cancel();
}

// Repeats the search stored in the session for another page. The second value depends on the kind:
// a pointer to the kept text for a name search, otherwise the stored number, which is 0 for the
// radio kinds.
void UIAuctionWnd::SearchAgain(int32_t page) {
  const Session& s = g_session;
  const intptr_t value = s.m_auctionValueA == kKindNameSearch
                             ? reinterpret_cast<intptr_t>(s.m_auctionSearchText.c_str())
                             : s.m_auctionValueB;
  itemdrag::Send(MM_REQ_AUCTION_SEARCH, s.m_auctionValueA, value, page);
}

// Checks the registration in steps: no request pending, an item placed, all three numbers above
// zero. Each failed step writes a chat line and leaves the fields as they are.
void UIAuctionWnd::Register() {
  Session& s = g_session;
  const bool placed = m_regItem.m_itemIndex != 0;
  // Set to 1 once a request was sent, so a second press cannot register the same item again.
  // Cancelling on the registration page clears it.
  if (s.m_auctionState) {
    ChatLine(placed ? 1074 : 1073, kWhiteLine);
    return;
  }
  if (!placed) {
    ChatLine(1073, kWhiteLine);
    return;
  }
  const int32_t price = ParseNumberWithCommas(m_priceEdit->GetText());
  const int32_t buyNow = ParseNumberWithCommas(m_buyNowEdit->GetText());
  const int32_t hours = ParseNumberWithCommas(m_hoursEdit->GetText());
  if (price > 0 && buyNow > 0 && hours > 0) {
    m_addBtn->m_disabled = 1;
    itemdrag::Send(MM_REQ_AUCTION_CREATE, price, buyNow, hours);
    s.m_auctionState = 1;
    return;
  }
  ChatLine(1072, kWhiteLine);
  // The focus goes to the first field in reading order that is not above zero.
  windowMgr.SetFocus(price <= 0 ? m_priceEdit : buyNow <= 0 ? m_buyNowEdit : m_hoursEdit);
}

// Starts a search from the text field, by number or by name, and stores it in the session for
// SearchAgain.
void UIAuctionWnd::Search() {
  Session& s = g_session;
  // The old list is emptied and m_searching set before the refresh, so that the window shows the
  // waiting text and not the results of the earlier search.
  s.m_auctionList.clear();
  m_searching = 1;
  Refresh();
  const std::string text = m_searchEdit->GetText();
  if (m_byIndex == 1) {
    s.m_auctionValueA = kKindNumberSearch;
    s.m_auctionValueB = auctionview::ParseAuctionNumber(text.c_str());
    s.m_auctionSearchText.clear();
    itemdrag::Send(MM_REQ_AUCTION_SEARCH, kKindNumberSearch, s.m_auctionValueB, 1);
    return;
  }
  if (text.empty()) return;
  // The whole text is kept: the page buttons repeat this very search.
  s.m_auctionValueA = kKindNameSearch;
  s.m_auctionValueB = 0;
  s.m_auctionSearchText = text;
  // The pointer goes to the session's copy, not to the local text, which ends with this call.
  itemdrag::Send(MM_REQ_AUCTION_SEARCH, kKindNameSearch,
                 reinterpret_cast<intptr_t>(s.m_auctionSearchText.c_str()), 1);
}

// Replaces any open box with a new one of the given kind and hands it the selected auction. With
// `buyNowPrice` the box gets the buy-now price, otherwise the current one.
void UIAuctionWnd::OpenMessageBox(int32_t kind, bool buyNowPrice) {
  windowMgr.DeleteWindow(WID_AUCTIONMSGWND);
  UIWindow* box = windowMgr.MakeWindow(WID_AUCTIONMSGWND);
  if (!box) return;
  // The kind is sent before the selection is checked, so without a selected record the box still
  // opens with the right title, but without an item.
  box->SendMsg(this, UM_AUCTIONMSG_SETKIND, kind, 0, 0, 0);
  AuctionRecord r;
  if (!SelectedRecord(&r)) return;
  const ItemInfo item = auctionview::MakeRecordItem(r);
  if (item.m_itemIndex == 0) return;
  // The string lives until the end of this method, which is enough because the box copies the text
  // while it handles the message.
  const std::string name = FullName(item);
  box->SendMsg(this, UM_AUCTIONMSG_SETITEM, intptr_t(r.auctionId),
               reinterpret_cast<intptr_t>(name.c_str()),
               intptr_t(buyNowPrice ? r.buyNowPrice : r.price), 0);
}

// Carries out the buttons of all pages by their id. Where the session's stored search changes, it
// is set before the request is sent, so paging later repeats what was asked for.
void UIAuctionWnd::Command(UIWindow* sender, int32_t id) {
  Session& s = g_session;
  switch (id) {
    case kIdAuctionClose:
      windowMgr.DeleteWindow(WID_AUCTIONWND);
      return;
    case kIdTabFirst:
      m_mode = 0;
      // The old choices are unchecked while the indexes still name them; after the reset to 0 they
      // could no longer be found.
      m_kindRadio[size_t(m_kindIndex)]->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
      m_byRadio[size_t(m_byIndex)]->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
      m_kindIndex = m_byIndex = 0;
      m_kindRadio[0]->SendMsg(this, UM_SETSTATE, 1, 0, 0, 0);
      m_byRadio[0]->SendMsg(this, UM_SETSTATE, 1, 0, 0, 0);
      // Clears the stored search too, so that the page buttons walk through the plain list
      // requested below.
      s.m_auctionValueA = s.m_auctionValueB = 0;
      s.m_auctionSearchText.clear();
      Refresh();
      itemdrag::Send(MM_REQ_AUCTION_SEARCH, 0, 0, 1);
      return;
    case kIdTabFirst + 1:
      m_addBtn->m_disabled = 0;
      m_mode = 1;
      // The page opens with an empty registration: no item, the suggested prices and no hours.
      m_regItem = ItemInfo();
      m_priceEdit->SetText("10,000,000");
      m_buyNowEdit->SetText("10,000,001");
      m_hoursEdit->SetText("");
      itemdrag::Send(MM_REQ_AUCTION_RESET, 0);
      Refresh();
      return;
    case kIdTabFirst + 2:
    case kIdTabFirst + 3:
      // Tabs 2 and 3 differ only in the mode and in the request's argument: 0 for the list of page
      // 2, 1 for that of page 3.
      m_mode = id - kIdTabFirst;
      Refresh();
      itemdrag::Send(MM_REQ_AUCTION_OWN_LIST, m_mode == 2 ? 0 : 1);
      return;
    case kIdAdd:
      Register();
      return;
    case ID_CANCEL: {
      AuctionRecord r;
      // One button with two meanings: on the registration page it gives up the registration and
      // closes the window, on page 2 it cancels the selected auction and asks for the first page
      // again.
      if (m_mode == 1) {
        s.m_auctionState = 0;
        itemdrag::Send(MM_REQ_AUCTION_RESET, 1);
        windowMgr.DeleteWindow(WID_AUCTIONWND);
      } else if (m_mode == 2 && SelectedRecord(&r)) {
        itemdrag::Send(MM_REQ_AUCTION_CANCEL, intptr_t(r.auctionId));
        SearchAgain(1);
      }
      return;
    }
    case kIdFinish:
    case kIdBuy:
      // The box kinds are 2 for ending an auction and 3 for raising a bid; both show the current
      // price.
      OpenMessageBox(id == kIdFinish ? 2 : 3, false);
      Refresh();
      return;
    case ID_RADIOBUTTON: {
      // A choice starts at page 1, and the page count stays 0 until UM_AUCTION_REFRESH brings a
      // new one.
      m_page = 1;
      m_pageCount = 0;
      for (size_t i = 0; i < m_kindRadio.size(); ++i) {
        if (m_kindRadio[i] != sender) continue;
        // Choosing an item kind searches at once: the list is emptied and the waiting text shown,
        // then the loop sends the request for the chosen kind and updates the check marks of all
        // four.
        s.m_auctionList.clear();
        m_searching = 1;
        Refresh();
        for (size_t j = 0; j < m_kindRadio.size(); ++j) {
          if (j == i) {
            s.m_auctionValueA = int32_t(j);
            s.m_auctionValueB = 0;
            s.m_auctionSearchText.clear();
            itemdrag::Send(MM_REQ_AUCTION_SEARCH, intptr_t(j), 0, m_page);
            m_kindIndex = int32_t(j);
          }
          m_kindRadio[j]->SendMsg(this, UM_SETSTATE, j == i ? 1 : 0, 0, 0, 0);
        }
        return;
      }
      for (size_t i = 0; i < m_byRadio.size(); ++i) {
        // Changing the search key sends nothing; it takes effect with the next press of the search
        // button. There are two keys, so 1 - i is the other one.
        if (m_byRadio[i] != sender) continue;
        m_byIndex = int32_t(i);
        m_byRadio[i]->SendMsg(this, UM_SETSTATE, 1, 0, 0, 0);
        m_byRadio[1 - i]->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
      }
      return;
    }
    case kIdSearch:
      Search();
      return;
    default:
      return;
  }
}

// Receives the messages of the controls, the pop-up menu and the session's updates, and passes
// those it does not know to the frame.
int UIAuctionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      Command(sender, int32_t(a1));
      return 0;
    case UM_ITEMCOUNT: {
      const DragInfo* drag = itemdrag::Record();
      if (m_mode == 1 && drag) {
        // The reset for an item already placed goes out before the new item is examined. If the
        // new one is then refused, m_regItem is emptied as well, so the window does not go on
        // showing the old item.
        if (m_regItem.m_itemIndex != 0) itemdrag::Send(MM_REQ_AUCTION_RESET, 1);
        if (!drag->identified) {
          m_regItem = ItemInfo();
          ChatLine(1171, kRedLine);
        } else if (drag->itemType >= 0 && drag->itemType <= 2) {
          m_regItem = ItemInfo();
          ChatLine(1172, kRedLine);
        } else {
          m_regItem = itemdrag::ItemFromDrag(*drag);
          // One piece is offered whatever the size of the dragged stack, and the request below
          // asks for one as well.
          m_regItem.m_num = 1;
          itemdrag::Send(MM_REQ_AUCTION_ADD_ITEM, drag->index, 1);
        }
      }
      Refresh();
      // The drag is ended last, because the record read above belongs to it.
      itemdrag::Cancel();
      return 0;
    }
    case UM_MENU_CHOSEN:
      // The menu's entry number serves as the kind of the box: 0 bids at the current price, 1 buys
      // at the buy-now price.
      OpenMessageBox(int32_t(a1), a1 == 1);
      Refresh();
      return 0;
    case UM_AUCTION_REFRESH:
      if (a1 == 1) m_searching = 0;
      // A count of 0 means no change, so a plain refresh keeps the number of pages.
      if (a2 != 0) m_pageCount = int32_t(a2);
      Layout();
      return 0;
    case UM_BTNEX_CLICK:
      if (a1 == kIdPrevPage || a1 == kIdNextPage) {
        // The page stays within 1 and m_pageCount. A click at either end leaves the number alone
        // but still repeats the search.
        if (a1 == kIdPrevPage && m_page > 1) --m_page;
        if (a1 == kIdNextPage && m_page < m_pageCount) ++m_page;
        SearchAgain(m_page);
        Refresh();
      } else if (a1 == kIdRowName && (m_mode == 2 || m_mode == 3)) {
        Select(uint32_t(a2));
        Refresh();
      }
      return 0;
    case UM_BTNEX_RCLICK:
      // Selects the record under the pointer and opens the bid menu for it, replacing a menu that
      // is still open. Without a match in the list no menu appears.
      if (a1 == kIdRowName && m_mode == 0) {
        Select(uint32_t(a2));
        if (m_hasSelection) {
          windowMgr.DeleteWindow(WID_AUCTIONMENUWND);
          if (UIWindow* menu = windowMgr.MakeWindow(WID_AUCTIONMENUWND)) {
            const std::string base = uictl::UIName("basic_interface\\auction_menu");
            menu->SendMsg(this, UM_SETINFO, 0, 2, reinterpret_cast<intptr_t>(base.c_str()), 0);
            menu->SendMsg(this, UM_MENU_SETID, intptr_t(m_selAuctionId), 0, 0, 0);
            // The size comes before the move, because the menu's Move needs its width and height
            // to keep it on the screen.
            menu->Resize(55, 40);
            menu->SendMsg(this, UM_MENU_SETOWNER, WID_AUCTIONWND, 0, 0, 0);
            // The position starts relative to this window, 40 pixels lower per row, so row 2 gives
            // y = 152; GetGlobalCoor then converts both values in place.
            int x = 140, y = 40 * m_selRow + 72;
            GetGlobalCoor(&x, &y);
            menu->Move(x, y);
          }
        }
        Refresh();
      }
      return 0;
    case UM_RBTN_RCLICK: {
      // The registration page has a single item, so the id is ignored there. An empty item, from
      // an unknown id or an empty slot, opens nothing.
      const ItemInfo item = m_mode == 1 ? m_regItem : MakeItemById(uint32_t(a1));
      if (item.m_itemIndex != 0) itemgrid::ShowItemInfo(this, item);
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
