// UIExchangeWnd (window 31): the trade with another player. The own offer on the left and the
// partner's on the right, up to ten items and an amount of zeny each; each side locks its offer,
// then both commit. A large layout with item names for the Korean service, a small one with icons
// only for the others.
#pragma once

#include <string>
#include <vector>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIEditCtrl;

// The window messages the trade handlers send.
enum : int32_t {
  UM_SETEXCHANGEPARTNER = 50,      // name, number, level
  UM_EXCHANGE_LOCKED = 51,         // the server confirmed the own lock
  UM_EXCHANGE_PARTNERLOCKED = 52,  // the partner locked its offer
};
// The button that offers the typed zeny without locking.
constexpr int32_t ID_RIGHT = 160;

namespace exchangeview {

// The five flags of the trade and what they allow: offer open, OK pressed, own side locked,
// both locked, exchange pressed; cancel any time, once.
struct ExchangeState {
  bool ownLocked = false, partnerLocked = false;
  bool okPressed = false, exchangePressed = false, cancelPressed = false;

  // Each press is taken once; false when it was already taken.
  bool PressOk();
  bool PressExchange();
  bool PressCancel();
  void OwnLocked() { ownLocked = true; }
  void PartnerLocked() { partnerLocked = true; }
  bool OkShown() const { return !ownLocked; }
  bool ExchangeShown() const { return ownLocked && partnerLocked && !exchangePressed; }
  // Drops are taken until the own side is locked.
  bool TakesDrops() const { return !ownLocked; }
};

// The zeny total a press offers: the amount already offered plus the typed one (a negative or
// non-numeric text adds nothing), at most the own zeny.
int64_t ZenyOffer(int64_t offered, const char* typed, int64_t ownZeny);
// The partner's number as capital letters, one per decimal digit from the hundred-millions place
// down, leading zeros dropped.
std::string LetterCode(int32_t number);
// The partner label: the name alone for a number below 1, else with level and letter code (no
// letter code for the Indonesian service).
std::string PartnerLabel(const std::string& name, int32_t number, int32_t level, int32_t service);

struct Hit {
  int side = -1;       // 0 own, 1 partner, -1 none
  int shown = -1;      // the drawn position on that side
  int bx = 0, by = 0;  // the balloon's window point
};
// The side and drawn position under a window point in either layout.
Hit HitAt(bool large, int x, int y, int w, int h);
// The list position of the `shown`-th drawn record (hidden pet eggs skipped), or -1.
int ListPositionOfShown(const std::vector<ItemInfo>& list, int shown);

}  // namespace exchangeview

class UIExchangeWnd : public UIFrameWnd {
 public:
  ~UIExchangeWnd() override = default;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  ItemInfo GetItemAt(int x, int y) const;
  void PlaceButtons();
  bool IsLarge() const { return m_w == 560; }

  UIBitmapButton* m_okButton = nullptr;
  UIBitmapButton* m_exchangeButton = nullptr;
  UIBitmapButton* m_cancelButton = nullptr;
  UIEditCtrl* m_zenyEdit = nullptr;
  exchangeview::ExchangeState m_trade;
  std::vector<ItemInfo> m_ownList;
  std::vector<ItemInfo> m_partnerList;
  std::string m_partnerName;
  int32_t m_partnerNumber = 0;
  int16_t m_partnerLevel = 0;
  int16_t m_rowHeight = 30;

 private:
  void OfferZeny();
  void RemoveZenyEdit();
  int ButtonX(int which) const;
};
