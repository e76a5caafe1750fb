// UIItemCollectionWnd (12): one item's picture, name, description, rental end, card slots and the
// pet of an egg; UICombinedCardItemCollectionWnd (82): the same window for a card of a slot, so an
// item and one of its cards can be read side by side.
#pragma once

#include <cstdint>
#include <string>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIMessageTextList;
class UISpriteButton;
struct PetEggInfo;
struct WndInfo;

enum : int32_t {
  UM_SHOW_ITEMINFO = 24,
  UM_SHOW_PET_INFO = 29,
  UM_SHOW_CARD = 62,
  UM_SHOW_ITEM_PARAM = 64,
};

class UIItemCollectionWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280;
  static constexpr int kPlainHeight = 120;
  static constexpr int kSlotHeight = 149;
  static constexpr int kMaxSlots = 4;  // the record holds four card words
  static constexpr int32_t kIdClose = 135, kIdView = 184, kIdRead = 221, kIdReadAloud = 222;
  static constexpr size_t kPetNameBytes = 24;

  UIItemCollectionWnd();
  ~UIItemCollectionWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The slots drawn for the shown item: none for a made item (first card word no card id),
  // otherwise its slot count within 0 .. 4.
  int ShownSlotCount() const;
  // The filled slot under a window point, or -1.
  int SlotAt(int x, int y) const;
  // The book file of an item id text ("book\<id>.txt", under the language folder for service 10);
  // empty unless the text is a plain decimal id.
  static std::string BookFileName(const std::string& idText);

  ItemInfo m_item;
  UIMessageTextList* m_descList = nullptr;
  UIBitmapButton* m_viewButton = nullptr;
  UISpriteButton* m_readButtons[2] = {};
  uint32_t m_readAnimTime = 0;
  std::string m_pictureName;
  int32_t m_ownWndId = 12;
  WndInfo* m_wndInfo = nullptr;
  int16_t m_petLevel = -1;
  int16_t m_petFullness = -1;
  int16_t m_petIntimacy = -1;
  char m_petName[kPetNameBytes + 1] = {};
  int16_t m_petAccessory = -1;
  int32_t m_petRenamed = 0;

 protected:
  // Keeps the layout record and moves to its place (its default place when it fails the check).
  void TakeLayout(WndInfo** slot, intptr_t record, int32_t defaultY);

 private:
  void ShowItem(const ItemInfo& item, intptr_t refresh);
  void ShowPetLines(const PetEggInfo* pet);
  void PlaceButtons();
  void OpenBook(int32_t button);
  // A card record of the slot's card id, as the tool tip and window 82 show it.
  ItemInfo SlotCard(int slot) const;
};

class UICombinedCardItemCollectionWnd : public UIItemCollectionWnd {
 public:
  ~UICombinedCardItemCollectionWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  WndInfo* m_cardWndInfo = nullptr;
};
