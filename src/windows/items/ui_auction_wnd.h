// UIAuctionWnd (window 120): the auction house. Four pages chosen by tabs: browsing and searching
// the auctions (mode 0), registering an item (1), the own auctions for sale (2) and the auctions
// bid on (3); five records a page from the session's list, every action a mode message.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/item_info.h"
#include "session/mail_auction_records.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIBitmapButtonEx;
class UIEditCtrlEx;
class UIRadioButton;
class UIRBitmapButton;

// The auction window's messages (the clicks of its text and icon buttons come as 98, 99, 101;
// the menu's choice as 48).
enum : int32_t {
  UM_AUCTION_REFRESH = 60,  // results flag (1 clears the searching state), page count
};

namespace auctionview {

constexpr int kRowsPerPage = 5;
constexpr int32_t kMaxPrice = 999999999;
constexpr int32_t kMaxHours = 48;
constexpr int32_t kFeePerHour = 12000;

// The registration boxes as the window rewrites them when it draws: the price at most
// 999,999,999 and the buy-now price raised to the price + 1 when not above it (each only while
// its box lacks the focus), the hours held within 0 and 48, and the fee of those hours.
struct Registration {
  std::string price, buyNow, hours;
  int64_t fee = 0;
};
Registration RewriteRegistration(const char* price, const char* buyNow, const char* hours,
                                 bool priceFocused, bool buyNowFocused);
// A typed auction number: its leading digits, held at the largest 32-bit value.
int32_t ParseAuctionNumber(const char* text);
// The item of a record: empty for item id 0, else identified as the record says, its id text,
// index, type, count, cards, refine level and damaged flag.
ItemInfo MakeRecordItem(const AuctionRecord& record);

}  // namespace auctionview

class UIAuctionWnd : public UIFrameWnd {
 public:
  ~UIAuctionWnd() override = default;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void Layout();
  // The session's records (decoded from the list as received).
  std::vector<AuctionRecord> Records() const;
  // The list position of the first record with the auction id (m_selRow becomes it modulo 5),
  // or -1.
  int FindRecord(uint32_t auctionId);
  // The item of the first record with the auction id; an empty one when none has it.
  ItemInfo MakeItemById(uint32_t auctionId);
  // The selected record (kept by its auction id, so a new list cannot leave it dangling).
  bool SelectedRecord(AuctionRecord* out);

  std::array<UIRBitmapButton*, auctionview::kRowsPerPage> m_rowIcon{};
  std::array<std::array<UIBitmapButtonEx*, auctionview::kRowsPerPage>, 3> m_rowText{};
  UIRBitmapButton* m_regIcon = nullptr;
  UIBitmapButtonEx* m_regName = nullptr;
  UIBitmapButtonEx* m_sellerName = nullptr;
  UIEditCtrlEx* m_priceEdit = nullptr;
  UIEditCtrlEx* m_buyNowEdit = nullptr;
  UIEditCtrlEx* m_hoursEdit = nullptr;
  UIEditCtrlEx* m_searchEdit = nullptr;
  UIBitmapButton* m_addBtn = nullptr;
  UIBitmapButton* m_cancelBtn = nullptr;
  UIBitmapButton* m_finishBtn = nullptr;
  UIBitmapButton* m_buyBtn = nullptr;
  UIBitmapButton* m_searchBtn = nullptr;
  UIBitmapButton* m_closeBtn = nullptr;
  std::array<UIBitmapButton*, 4> m_tabs{};
  UIBitmapButtonEx* m_prevBtn = nullptr;
  UIBitmapButtonEx* m_nextBtn = nullptr;
  std::array<UIRadioButton*, 4> m_kindRadio{};
  std::array<UIRadioButton*, 2> m_byRadio{};
  int32_t m_mode = 0;
  int32_t m_page = 1;
  int32_t m_pageCount = 0;
  uint8_t m_searching = 0;
  int32_t m_selRow = 0;
  uint32_t m_selAuctionId = 0;
  bool m_hasSelection = false;
  int32_t m_kindIndex = 0, m_byIndex = 0;
  ItemInfo m_regItem;

 private:
  void Command(UIWindow* sender, int32_t id);
  void Register();
  void Search();
  void Select(uint32_t auctionId);
  void ClearSelection() { m_hasSelection = false; }
  // The last search again, on `page`.
  void SearchAgain(int32_t page);
  // A new message box of `kind` for the selected record at `price` (0 current, 1 buy-now).
  void OpenMessageBox(int32_t kind, bool buyNowPrice);
  void PlaceRows();
  void Refresh() { SendMsg(this, UM_AUCTION_REFRESH, 0, 0, 0, 0); }
};
