// The item information windows: contents from the item tables, card slots with their tool tips,
// the card and book openers, the pet lines of an egg and the saved place.
#include "windows/misc/ui_item_collection_wnd.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "core/file.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_book_wnd.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Shows one item at a time, driven by messages. UM_SHOW_ITEMINFO copies the sender's record into
// m_item, and the height, picture, buttons and text list are derived from that copy; drawing, slot
// hit tests and the buttons' answers read it later. UM_SHOW_PET_INFO has to follow the item
// message, because showing an item drops the former pet's lines. A right click on a filled slot
// sends a card record to the derived window, which reuses this code under its own window id and
// layout record.
constexpr int32_t kIcMsgDatePattern = 1260, kIcMsgExpiry = 1255, kIcMsgRead = 1294,
                  kIcMsgReadAloud = 1295;
constexpr uint32_t kIcNoBookColour = 0x0000FF;
constexpr int kIcHiddenY = -94;   // buttons moved above the window are out of sight
constexpr int kIcSlotPitch = 25;  // card slots are 25 pixels apart from x = 4
constexpr uint32_t kIcAnimStepMs = 100;

// The charset tag of multi-language mode (empty otherwise).
std::string IcCharsetTag() {
  return g_multiLanguage && g_language ? g_language->GetCharsetTag(0) : std::string();
}

// Where this holds, ShowItem passes the text list 24 in place of 32 for the rental line and in
// place of 26 for the description.
bool IcReducedWidths() { return GetServiceType() == SERVICE_INDONESIA && !g_multiLanguage; }

}  // namespace

UIItemCollectionWnd::UIItemCollectionWnd() = default;
UIItemCollectionWnd::~UIItemCollectionWnd() = default;

void UIItemCollectionWnd::OnCreate(int w, int h) {
  m_ownWndId = WID_ITEMCOLLECTIONWND;
  // The list takes its size from the height given here: 182 by 80 for a window of 280 by 120. The
  // card strip that ShowItem may add below does not enlarge it.
  m_descList = dlg::AddTextList(this, 91, 31, w - 98, h - 40, dlg::Chip(2, 2));
  hud::MakeSysButton(this, kIdClose, "close", w - 14, 3, "ESC");
  m_viewButton =
      hud::MakeButton(this, kIdView, hud::UIPath("btn_view.bmp"), hud::UIPath("btn_view_a.bmp"),
                      hud::UIPath("btn_view_b.bmp"), 6, 6, nullptr, 20, 20);
  const std::string base = std::string("book\\") + Korean("책읽기");
  const int32_t tips[2] = {kIcMsgRead, kIcMsgReadAloud};
  for (int i = 0; i < 2; ++i) {
    auto* b = new UISpriteButton;
    b->SetSprName((base + ".spr").c_str());
    b->SetActName((base + ".act").c_str());
    // The sprite and action names must be set first, since the button's size is read from its
    // first frame.
    b->Create(b->GetFrameWidth(0, 0), b->GetFrameHeight(0, 0));
    // Both reading buttons start out of sight; PlaceButtons brings them in once the item is known
    // to be a carried book.
    b->Move(-100, -100);
    b->SetId(i == 0 ? kIdRead : kIdReadAloud);
    b->SetToolTip(GetMsgStr(tips[i]));
    AddChild(b);
    m_readButtons[i] = b;
  }
}

void UIItemCollectionWnd::OnDraw() {
  ClearDC(uictl::kKeyColor);
  DrawBitmap(0, 0, uictl::SkinBitmap(hud::UIPath("basic_interface\\collection_bg.bmp")), true);
  if (!m_pictureName.empty()) DrawBitmap(10, 11, uictl::PlainBitmap(m_pictureName), true);
  DrawItemText(90, 10, m_item, m_item.m_isIdentified ? 0x000000 : 0x808080, true);
  // The plain height has no card strip. ShowItem chose the height from the item, so this test also
  // stands for "the item has slots to draw".
  if (m_h <= kPlainHeight) return;
  DrawSysBox(0, kPlainHeight, m_w, kSlotHeight - kPlainHeight);
  for (int i = 0; i < ShownSlotCount(); ++i) {
    // Slots sit 26 pixels above the lower edge. In the 149-pixel window that is y = 123, and the
    // third slot (i = 2) starts at x = 54. SlotAt and OnMouseHover repeat this geometry, so change
    // them together.
    const int x = 4 + kIcSlotPitch * i, y = m_h - 26;
    const int32_t card = m_item.m_cards[size_t(i)];
    if (card != 0)
      DrawItemBitmapByName(x, y, std::to_string(card).c_str(), 1);
    else
      DrawBitmap(x, y, uictl::SkinBitmap(hud::UIPath("empty_card_slot.bmp")), true);
  }
}

int UIItemCollectionWnd::ShownSlotCount() const {
  // A first word that is not a card id means the four words hold something other than cards, so
  // none of them may be drawn or looked up as one.
  if (m_item.m_cards[0] != 0 && !IsCardItem(m_item.m_cards[0])) return 0;
  // The clamp keeps the callers' indexes within the four card words: a slot count of 6 gives 4, a
  // negative one gives 0.
  return std::clamp(m_item.GetSlotCount(), 0, kMaxSlots);
}

// Uses the same grid as OnDraw. The walk ends at the first zero card word, so empty slots give -1
// and get neither tool tip nor card window.
int UIItemCollectionWnd::SlotAt(int x, int y) const {
  const int rx = x - 3;
  if (y <= m_h - 26 || m_h <= kPlainHeight) return -1;
  for (int i = 0; i < ShownSlotCount() && m_item.m_cards[size_t(i)] != 0; ++i)
    if (kIcSlotPitch * i < rx && rx < kIcSlotPitch * i + kIcSlotPitch) return i;
  return -1;
}

// Builds a temporary record from the card id alone. The slot must come from SlotAt, as the index
// is not checked here.
ItemInfo UIItemCollectionWnd::SlotCard(int slot) const {
  ItemInfo card;
  card.m_itemType = 6;
  card.m_isIdentified = 1;
  card.SetItemName(m_item.m_cards[size_t(slot)]);
  return card;
}

void UIItemCollectionWnd::OnMouseHover(int x, int y) {
  const int slot = SlotAt(x, y);
  if (slot < 0) return;
  char name[ItemInfo::kNameBufferSize] = {};
  SlotCard(slot).GetFullName(name);
  // The integer division snaps the tip to the slot's left edge: x = 40 gives 37 / 25 = 1, so tipX
  // = 29. The tip stands 24 pixels above the slot row.
  const int tipX = (x - 3) / kIcSlotPitch * kIcSlotPitch + 4, tipY = m_h - 50;
  uictl::ShowBalloon(this, tipX, tipY, name, uint32_t(-1));
}

void UIItemCollectionWnd::OnRBtnDown(int x, int y) {
  const int slot = SlotAt(x, y);
  if (slot < 0) return;
  const ItemInfo card = SlotCard(slot);
  // The record is a local passed by address; ShowItem copies it into m_item before SendMsg
  // returns. The refresh argument is 0, so a card window that already holds this same card closes
  // instead.
  if (UIWindow* w = windowMgr.MakeWindow(WID_COMBINEDCARDITEMCOLLECTIONWND))
    w->SendMsg(this, UM_SHOW_ITEMINFO, reinterpret_cast<intptr_t>(&card), 0, 0, 0);
}

void UIItemCollectionWnd::OnLBtnDown(int x, int y) {
  // The frame gets a press only in the top strip right of x = 60. Presses elsewhere on the
  // window's own surface do nothing.
  if (x > 60 && y < 17) UIFrameWnd::OnLBtnDown(x, y);
}

// Redraws the second reading button when more than 100 ms have passed since the last redraw. A
// time of 0 means that the animation is off.
void UIItemCollectionWnd::OnProcess() {
  UIFrameWnd::OnProcess();
  if (m_readAnimTime == 0 || plat::TimeMs() - m_readAnimTime <= kIcAnimStepMs) return;
  if (m_readButtons[1]) m_readButtons[1]->Invalidate();
  m_readAnimTime = plat::TimeMs();
  // A clock reading of exactly 0 would look like "off" and stop the animation for good, so it is
  // stored as 1.
  if (m_readAnimTime == 0) m_readAnimTime = 1;
}

// Reads m_item, so it must run after the new item has been copied in. The view button and the
// first reading button share the place at x = 6, y = 6; whichever does not apply goes to y = -94.
void UIItemCollectionWnd::PlaceButtons() {
  const int32_t id = m_item.GetItemId();
  if (m_viewButton) m_viewButton->Move(6, IsCardItem(id) ? 6 : kIcHiddenY);
  // The reading buttons show only for a book the player carries; any other item moves them out
  // of sight, so a former book's buttons never stay.
  const ItemInfo carried = g_session.GetInventoryItemById(id);
  const bool book = carried.m_itemIndex != 0 && carried.m_num > 0 && IsBookItem(id);
  for (int i = 0; i < 2; ++i)
    if (m_readButtons[i])
      m_readButtons[i]->Move(6 + i * m_readButtons[0]->m_w, book ? 6 : kIcHiddenY);
  if (m_readButtons[1]) m_readButtons[1]->m_animate = book ? 1 : 0;
  m_readAnimTime = book ? plat::TimeMs() : 0;
  if (book && m_readAnimTime == 0) m_readAnimTime = 1;
}

// Shows a new item, or closes the window when the same one is asked for again. The same means
// equal name, refining level and card words, so two alike items count as one. A nonzero refresh
// skips this test and redraws an unchanged item.
void UIItemCollectionWnd::ShowItem(const ItemInfo& item, intptr_t refresh) {
  if (refresh == 0 && item.m_itemName == m_item.m_itemName &&
      item.m_refiningLevel == m_item.m_refiningLevel && item.m_cards == m_item.m_cards) {
    windowMgr.DeleteWindow(m_ownWndId);
    return;
  }
  // -1 marks "no pet". Without the reset, a later ShowPetLines with a null pointer would put the
  // former egg's pet above this item's description.
  m_petLevel = -1;
  m_item.CopyFrom(item);
  // An identified item with slots that is not forged gets 149 pixels, anything else 120. OnDraw
  // and SlotAt take the presence of the card strip from this height.
  const int height = item.m_isIdentified && item.GetSlotCount() > 0 && !item.IsForged()
                         ? kSlotHeight
                         : kPlainHeight;
  if (height != m_h) {
    Resize(m_w, height);
    OnMove();
  }
  m_pictureName = hud::UIPath("collection\\") + m_item.GetResName() + ".bmp";
  PlaceButtons();
  if (m_descList) {
    m_descList->ClearItems();
    const std::string tag = IcCharsetTag();
    // An expiry time of 0 means that the item has no rental end. Otherwise the local date is put
    // into the expiry message, and that line comes before the description.
    if (m_item.m_expireTime != 0) {
      const std::string when = dlg::LocalTimeText(std::time_t(m_item.m_expireTime),
                                                  GetMsgStrUntagged(kIcMsgDatePattern));
      const std::string line = tag + FormatMsgText(GetMsgStrUntagged(kIcMsgExpiry), {when.c_str()});
      m_descList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(line.c_str()),
                          IcReducedWidths() ? 24 : 32, 0, 0);
    }
    for (const char* text : m_item.GetDescription()) {
      const std::string line = tag + (text ? text : "");
      m_descList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(line.c_str()),
                          IcReducedWidths() ? 24 : 26, 0, 0);
    }
  }
  Invalidate();
  windowMgr.PutWindowOnTop(this);
  // On a refresh the item parameter window, if there is one, is told to follow the item shown
  // here.
  if (refresh != 0) {
    if (UIWindow* param = windowMgr.WindowOf(WID_ITEMPARAMCHANGEDISPLAYWND))
      param->SendMsg(this, UM_SHOW_ITEM_PARAM,
                     reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()), m_item.m_isIdentified,
                     0, 0);
  }
}

// Puts the pet's lines above the description. A null pet keeps the values stored before, so the
// text can be rebuilt without sending them again; after ShowItem has reset the level, null gives
// the description alone.
void UIItemCollectionWnd::ShowPetLines(const PetEggInfo* pet) {
  if (pet) {
    m_petLevel = int16_t(pet->level);
    m_petFullness = int16_t(pet->hunger);
    m_petIntimacy = int16_t(pet->intimacy);
    m_petAccessory = int16_t(pet->accessory);
    m_petRenamed = pet->nameChanged;
    std::memset(m_petName, 0, sizeof m_petName);
    // At most 24 bytes are copied into the cleared 25-byte buffer, so a terminator remains even
    // when the name fills its field.
    std::memcpy(m_petName, pet->name.data(), std::min(pet->name.size(), kPetNameBytes));
  }
  std::vector<std::string> lines;
  if (m_petLevel != -1) {
    lines.push_back(m_petName);
    lines.push_back(Korean(m_petRenamed ? "이름 변경됨" : "이름 변경되지않음"));
    lines.push_back(Korean("레벨 : ") + std::to_string(m_petLevel));
    lines.push_back(Korean("만복도 : ") + GetPetHungerText(m_petFullness));
    lines.push_back(Korean("친밀도 : ") + GetPetIntimacyText(m_petIntimacy));
    lines.push_back(Korean(m_petAccessory ? "악세사리 : 장착됨" : "악세사리 : 장착안됨"));
  }
  for (const char* text : m_item.GetDescription()) lines.push_back(text ? text : "");
  // The whole list is rebuilt below, because the pet lines have to stand before description lines
  // that ShowItem has already added.
  PlaceButtons();
  if (m_descList) {
    m_descList->ClearItems();
    for (const std::string& line : lines)
      m_descList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(line.c_str()), 26, 0,
                          0);
  }
  Invalidate();
  windowMgr.PutWindowOnTop(this);
}

// The number is parsed and written out again, so no other character of the text reaches the path.
// "0501" gives "book\501.txt"; "12a", "-5", an empty text and 4294967296, which overflows 32 bits,
// give an empty name.
std::string UIItemCollectionWnd::BookFileName(const std::string& idText) {
  uint32_t id = 0;
  const char* end = idText.data() + idText.size();
  const auto [ptr, ec] = std::from_chars(idText.data(), end, id);
  if (idText.empty() || ec != std::errc() || ptr != end) return "";
  std::string name = "book\\" + std::to_string(id) + ".txt";
  if (GetServiceType() == SERVICE_GERMANY && g_language) name = g_language->m_languageFolder + name;
  return name;
}

// Opens the file only to learn whether it exists, then closes it and hands the item name and the
// pressed button's id to the book window. Without a file the player gets a chat line instead.
void UIItemCollectionWnd::OpenBook(int32_t button) {
  const std::string fileName = BookFileName(m_item.m_itemName);
  File file;
  if (!fileName.empty() && file.Open(fileName.c_str(), File::kModeRead)) {
    file.Close();
    if (UIWindow* book = windowMgr.MakeWindow(WID_BOOKWND))
      book->SendMsg(this, UM_OPEN_BOOK, reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()),
                    button, 0, 0);
    return;
  }
  windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(Korean("책이 없습니다")),
                    kIcNoBookColour, 0, 0);
}

// The slot argument names the member that keeps the record, so both windows share this code yet
// store their places apart. A null record leaves the window where it is.
void UIItemCollectionWnd::TakeLayout(WndInfo** slot, intptr_t record, int32_t defaultY) {
  *slot = reinterpret_cast<WndInfo*>(record);
  if (!*slot) return;
  const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
  // A stored place that passes the check is used as it stands, without scaling. For a default of x
  // = 280, y = 126, a screen 1024 wide gives x = 280 + 192 = 472 and y = 126 * 1024 / 640 = 201.
  if (windowMgr.CheckWndInfo(*slot)) {
    Move((*slot)->x, (*slot)->y);
    return;
  }
  (*slot)->SetDefault(280, defaultY, kWidth, kPlainHeight);
  // The default's y scales with the screen's width, as x is centred by it.
  Move((*slot)->x + (sw - 640) / 2, (*slot)->y * sw / 640);
}

void UIItemCollectionWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

int UIItemCollectionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                 intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case kIdClose:
          windowMgr.DeleteWindow(m_ownWndId);
          return 0;
        case kIdView:
          if (UIWindow* card = windowMgr.MakeWindow(WID_CARDILLUSTWND))
            card->SendMsg(this, UM_SHOW_CARD, reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()),
                          m_item.m_isIdentified, 0, 0);
          return 0;
        case kIdRead:
        case kIdReadAloud:
          OpenBook(int32_t(a1));
          return 0;
        default:
          return 0;
      }
    case UM_SHOW_ITEMINFO:
      // A null record is ignored here, whereas the pet message below gives null a meaning of its
      // own.
      if (a1) ShowItem(*reinterpret_cast<const ItemInfo*>(a1), a2);
      return 0;
    case UM_SHOW_PET_INFO:
      ShowPetLines(reinterpret_cast<const PetEggInfo*>(a1));
      return 0;
    case UM_SETINFO:
      TakeLayout(&m_wndInfo, a1, 126);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

UICombinedCardItemCollectionWnd::~UICombinedCardItemCollectionWnd() = default;

void UICombinedCardItemCollectionWnd::OnCreate(int w, int h) {
  UIItemCollectionWnd::OnCreate(w, h);
  // Must follow the base's OnCreate, which writes the base window's id. With the old order lost,
  // the close button and the repeated request would delete the item window instead of this one.
  m_ownWndId = WID_COMBINEDCARDITEMCOLLECTIONWND;
}

void UICombinedCardItemCollectionWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_cardWndInfo); }

int UICombinedCardItemCollectionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1,
                                             intptr_t a2, intptr_t a3, intptr_t a4) {
  // Caught before the base sees it: the base would keep the record in m_wndInfo, while this
  // class's StoreWndInfo writes to m_cardWndInfo. The larger default y, 278 against 126, opens the
  // card window below the item window.
  if (message == UM_SETINFO) {
    TakeLayout(&m_cardWndInfo, a1, 278);
    return 0;
  }
  return UIItemCollectionWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
