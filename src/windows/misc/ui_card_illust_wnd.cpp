// The card illustration window: the picture of the card table's illustration name and the card's
// name in the title bar.
#include "windows/misc/ui_card_illust_wnd.h"

#include <charconv>
#include <cstring>

#include "session/item_info.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_item_collection_wnd.h"

namespace {

constexpr int32_t kCiMsgItemName = 527;

// The decimal card id of an id text; 0 for anything else (0 is no card).
int32_t CiCardId(const char* text) {
  int32_t id = 0;
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, id);
  return ec == std::errc() && ptr == end ? id : 0;
}

}  // namespace

UICardIllustWnd::~UICardIllustWnd() = default;

void UICardIllustWnd::OnCreate(int w, int) {
  m_isIdentified = 0;
  m_cardIdText = GetMsgStr(kCiMsgItemName);
  hud::MakeSysButton(this, kIdClose, "close", w - 14, 3);
}

void UICardIllustWnd::OnDraw() {
  dlg::DrawTitleBar(this, false);
  if (!m_pictureName.empty()) DrawBitmap(0, 17, uictl::SkinBitmap(m_pictureName), false);
  ItemInfo card;
  card.m_itemName = m_cardIdText;
  card.m_isIdentified = m_isIdentified;
  DrawItemText(10, 3, card, 0x000000, true);
}

void UICardIllustWnd::ShowCard(const char* idText, intptr_t identified) {
  m_isIdentified = identified != 0 ? 1 : 0;
  const int32_t id = idText ? CiCardId(idText) : 0;
  if (!idText || !IsCardItem(id) || m_cardIdText == idText) {
    windowMgr.DeleteWindow(WID_CARDILLUSTWND);
    return;
  }
  m_cardIdText = idText;
  // A card without an illustration shows only its title bar: no "cardBmp\.bmp" lookup.
  const char* illust = GetCardIllustName(id);
  m_pictureName = *illust ? hud::UIPath("cardBmp\\") + illust + ".bmp" : std::string();
  Invalidate();
  windowMgr.PutWindowOnTop(this);
}

int UICardIllustWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == kIdClose) windowMgr.DeleteWindow(WID_CARDILLUSTWND);
      return 0;
    case UM_SHOW_CARD:
      ShowCard(reinterpret_cast<const char*>(a1), a2);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
