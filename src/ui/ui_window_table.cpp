// The window table (what MakeWindow makes for each window id) and the id-based operations
// MakeWindow and DeleteWindow with their per-id steps.
#include <algorithm>

#include "core/client_info.h"
#include "core/device_settings.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_window_mgr.h"

namespace {

using P = WindowPolicy;
using X = PlaceX;
using Y = PlaceY;

// Sizes and places as for a 640 x 480 design; the rows with conditional sizes (1, 31, 51, 53,
// 134, 147) and places (31, 51, 144) are finished in MakeWindow.
const WindowTableRow kWindowTable[] = {
    {0, "UIBasicInfoWnd", P::kOne, 280, 34, X::kAbs, 0, Y::kAbs, 0, 0, WTF_DOCK_LEADER, nullptr},
    {1, "UIChatWnd", P::kOne, 600, 98, X::kNone, 0, Y::kNone, 0, 0, WTF_KEEP_SHOW, nullptr},
    {2, "UISelectServiceWnd", P::kNew, 280, 200, X::kCx, 185, Y::kCy, 300, -80, WTF_KEEP_SHOW,
     nullptr},
    {3, "UILoginWnd", P::kLastOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, WTF_KEEP_SHOW, nullptr},
    {4, "UIMakeCharWnd", P::kNew, 576, 342, X::kCx, 33, Y::kMy, 65, 0, WTF_KEEP_SHOW, nullptr},
    {5, "UISelectCharWnd", P::kLastOne, 576, 342, X::kCx, 33, Y::kMy, 65, 0, WTF_KEEP_SHOW,
     nullptr},
    {6, "UIWaitWnd", P::kNew, 280, 120, X::kCx, 185, Y::kCy, 300, 0, WTF_KEEP_SHOW, nullptr},
    {7, "UILoadingWnd", P::kOne, 240, 15, X::kHalf, -100, Y::kHalf, 160, 0, 0, nullptr},
    {8, "UIItemWnd", P::kOne, 280, 120, X::kAbs, 0, Y::kAbs, 120, 0, WTF_DOCK_MEMBER | WTF_SHOW,
     nullptr},
    {9, "UITwoListWnd", P::kNew, 200, 120, X::kCx, 185, Y::kCy, 300, 0, WTF_KEEP_SHOW, nullptr},
    {10, "UIEquipWnd", P::kOne, 280, 147, X::kCx, 185, Y::kCy, 300, 0, WTF_DOCK_MEMBER | WTF_SHOW,
     nullptr},
    {11, "UIStatusWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, WTF_DOCK_MEMBER | WTF_SHOW,
     nullptr},
    {12, "UIItemCollectionWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, 0, nullptr},
    {13, "UIOptionWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, WTF_DOCK_MEMBER | WTF_SHOW,
     nullptr},
    {14, "UIMinimapZoomWnd", P::kOne, 12, 24, X::kRightMinus, 29, Y::kAbs, 17, 0, 0, nullptr},
    {15, "UIItemDropCntWnd", P::kOne, 182, 46, X::kCx, 200, Y::kCy, 200, 0,
     WTF_UNCHANGED | WTF_KEEP_SHOW, nullptr},
    {16, "UISayDialogWnd", P::kOne, 280, 180, X::kCx, 200, Y::kCy, 100, 0, 0, nullptr},
    {17, "UIChooseWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 300, 0, 0, nullptr},
    {18, "UIPopupMenuWnd", P::kOne, 4, 4, X::kCx, 200, Y::kCy, 300, 0, 0, nullptr},
    {19, "UIEscapeMenu4Wnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, 0, nullptr},
    {20, "UILoginOkCancelWnd", P::kNew, 280, 120, X::kCx, 185, Y::kCy, 300, 0, WTF_KEEP_SHOW,
     nullptr},
    {21, "UILevelUpWnd", P::kOne, 43, 43, X::kRightMinus, 43, Y::kBottomMinus, 43, 0, 0, nullptr},
    {22, "UIItemShopWnd", P::kOne, 280, 120, X::kAbs, 0, Y::kAbs, 200, 0, 0, nullptr},
    {23, "UIItemPurchaseWnd", P::kOne, 280, 120, X::kAbs, 300, Y::kAbs, 200, 0, 0, nullptr},
    {24, "UIItemSellWnd", P::kOne, 280, 120, X::kAbs, 300, Y::kAbs, 200, 0, 0, nullptr},
    {25, "UIChooseSellBuyWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, 0, nullptr},
    {26, "UITextListWnd", P::kOne, 16, 16, X::kCx, 200, Y::kCy, 300, 0, 0, nullptr},
    {27, "UIChatRoomMakeWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, 0, nullptr},
    {28, "UIChatRoomWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 300, 0, 0, nullptr},
    {29, "UIChatRoomEnterWnd", P::kOne, 176, 46, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {30, "UIChatRoomChangeWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, 0, nullptr},
    {31, "UIExchangeWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {32, "UIExchangeAcceptWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {33, "UIItemStoreWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {34, "UIMessengerGroupWnd", P::kOne, 140, 155, X::kCx, 200, Y::kCy, 200, 0, WTF_SHOW, nullptr},
    {35, "UIRequestWnd35", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {36, "UIShortCutWnd", P::kOne, 280, 34, X::kCx, 200, Y::kCy, 200, 0,
     WTF_DOCK_MEMBER | WTF_UNCHANGED | WTF_KEEP_SHOW, nullptr},
    {37, "UISkillListWnd", P::kOne, 560, 400, X::kCx, 50, Y::kCy, 50, 0, WTF_SHOW, nullptr},
    {38, "UITipOfTheDayWnd", P::kOne, 280, 180, X::kCx, 200, Y::kCy, 120, 0, 0, nullptr},
    {39, "UIWarpListWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 300, 0, 0, nullptr},
    {40, "UIMerchantItemWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 120, 0, WTF_SHOW, nullptr},
    {41, "UIMerchantShopMakeWnd", P::kOne, 280, 220, X::kCx, 185, Y::kCy, 200, 0, 0, nullptr},
    {42, "UIMerchantMirrorItemWnd", P::kOne, 280, 120, X::kCx, 0, Y::kCy, 120, 0, 0, nullptr},
    {43, "UIMerchantItemShopWnd", P::kOne, 280, 120, X::kAbs, 0, Y::kAbs, 200, 0, 0, nullptr},
    {44, "UIMerchantItemPurchaseWnd", P::kOne, 280, 120, X::kAbs, 300, Y::kAbs, 200, 0, 0, nullptr},
    {45, "UIMerchantItemMyShopWnd", P::kOne, 280, 120, X::kAbs, 0, Y::kAbs, 200, 0, 0, nullptr},
    {46, "UISkillDescribeWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, -120, 0, nullptr},
    {47, "UICardIllustWnd", P::kOne, 300, 417, X::kCx, 0, Y::kAbs, 0, 0, 0, nullptr},
    {48, "UIEscapeMenuWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, 0, nullptr},
    {49, "UILevelUpWnd2", P::kOne, 43, 43, X::kAbs, 0, Y::kBottomMinus, 43, 0, 0, nullptr},
    {50, "UIItemParamChangeDisplayWnd", P::kOne, 280, 34, X::kCx, 185, Y::kCy, 300, -34, 0,
     nullptr},
    {51, "UINumberedListWnd", P::kOne, 292, 34, X::kRightMinus, 0, Y::kBottomMinus, 0, 0, 0,
     nullptr},
    {52, "UITextPanelWnd", P::kOne, 34, 34, X::kAbs, 0, Y::kAbs, 0, 0, 0, nullptr},
    {53, "UIPartySettingWnd", P::kOne, 280, 180, X::kCx, 200, Y::kCy, 120, 0, 0, nullptr},
    {55, "UINumberInputWnd55", P::kOne, 280, 48, X::kCx, 185, Y::kMy, 180, 0, 0, nullptr},
    {56, "UINumberInputWnd", P::kOne, 176, 46, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {57, "UIDetailLevelWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {58, "UIItemNoticeWnd", P::kOne, 180, 32, X::kCx, 220, Y::kAbs, 51, 0, 0, nullptr},
    {59, nullptr, P::kOne, 0, 0, X::kNone, 0, Y::kNone, 0, 0, 0, nullptr},
    {60, "UIGuildInfoWnd", P::kOne, 400, 317, X::kAbs, 0, Y::kAbs, 147, 0, 0, nullptr},
    {61, "UIGuildMemberWnd", P::kOne, 400, 317, X::kAbs, 0, Y::kAbs, 147, 0, 0, nullptr},
    {62, "UIGuildPositionWnd", P::kOne, 400, 317, X::kAbs, 0, Y::kAbs, 147, 0, 0, nullptr},
    {63, "UIGuildSkillWnd", P::kOne, 400, 317, X::kAbs, 0, Y::kAbs, 147, 0, 0, nullptr},
    {64, "UIGuildBanWnd", P::kOne, 400, 317, X::kAbs, 0, Y::kAbs, 147, 0, 0, nullptr},
    {65, "UIGuildNoticeWnd", P::kOne, 400, 317, X::kAbs, 0, Y::kAbs, 147, 0, 0, nullptr},
    {66, "UIGuildRelationWnd", P::kOne, 400, 317, X::kAbs, 0, Y::kAbs, 147, 0, 0, nullptr},
    {68, "UIFriendOptionWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 120, 0, 0, nullptr},
    {69, nullptr, P::kOne, 0, 0, X::kNone, 0, Y::kNone, 0, 0, 0, nullptr},
    {70, "UIRequestWnd70", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {72, "UIRequestWnd72", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {73, "UIItemIdentifyWnd", P::kOne, 200, 200, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {74, "UIItemCompositionWnd", P::kOne, 200, 200, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {75, "UIConfirmTextWnd", P::kOne, 280, 80, X::kCx, 200, Y::kCy, 120, 0, 0, nullptr},
    {76, "UIConfirmTextWnd2", P::kOne, 280, 80, X::kCx, 200, Y::kCy, 120, 0, 0, nullptr},
    {77, "UIMonsterInfoWnd", P::kNew, 400, 200, X::kAbs, 0, Y::kAbs, 0, 0, WTF_KEEP_SHOW, nullptr},
    {78, "UIIllustWnd", P::kOne, 4, 4, X::kCx, 200, Y::kCy, 120, 0, WTF_AT_BOTTOM, nullptr},
    {79, "UIItemSelectWnd", P::kOne, 280, 150, X::kCx, 185, Y::kCy, 300, -60, 0, nullptr},
    {80, "UIItemSelect3Wnd", P::kOne, 280, 150, X::kCx, 185, Y::kCy, 300, -60, 0, nullptr},
    {81, "UIItemSelectWnd81", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, -60, 0, nullptr},
    {82, "UICombinedCardItemCollectionWnd", P::kOne, 280, 120, X::kCx, 185, Y::kCy, 300, 0, 0,
     nullptr},
    {84, "UIOkCancelWnd84", P::kNew, 280, 120, X::kCx, 185, Y::kCy, 300, -60, WTF_KEEP_SHOW,
     nullptr},
    {85, "UIServiceFrameWnd", P::kOne, 60, 18, X::kCx, 185, Y::kCy, 300, -60, 0, nullptr},
    {86, "UIChatMacroWnd", P::kOne, 375, 280, X::kCx, 185, Y::kCy, 300, -60, 0, nullptr},
    {87, "UIEmotionListWnd", P::kOne, 445, 310, X::kCx, 185, Y::kCy, 400, -60, 0, nullptr},
    {88, "UIPetInfoWnd", P::kOne, 280, 160, X::kCx, 185, Y::kCy, 400, -60, 0, nullptr},
    {90, "UIListSelectWnd90", P::kOne, 200, 200, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {91, "UISlotMachineWnd", P::kOne, 196, 256, X::kHalf, -98, Y::kHalf, -128, 0, 0, nullptr},
    {93, "UINoticeWnd", P::kNew, 600, 400, X::kCx, 33, Y::kMy, 40, 0, WTF_KEEP_SHOW, nullptr},
    {94, "UIListSelectWnd94", P::kOne, 200, 200, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {95, "UICartChangeWnd", P::kOne, 372, 98, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {99, "UIListSelectWnd99", P::kOne, 200, 200, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {100, "UINumberInputWnd100", P::kOne, 346, 46, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {101, "UIFourValueConfirmWnd", P::kNew, 280, 120, X::kCx, 185, Y::kCy, 300, -60, WTF_KEEP_SHOW,
     nullptr},
    {103, "UIPenaltyInfoWnd", P::kOne, 500, 400, X::kCx, 100, Y::kCy, 100, 0, 0, nullptr},
    {104, "UIRequestWnd104", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {105, "UIRequestWnd105", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {106, "UIBookWnd", P::kOne, 600, 420, X::kCx, 0, Y::kAbs, 0, 0, 0, nullptr},
    {107, "UIItemSelectWnd107", P::kOne, 280, 150, X::kCx, 185, Y::kCy, 300, -60, 0, nullptr},
    {109, "UIMsgBoxWnd109", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {110, "UIRequestWnd110", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {111, "UIItemSelectWnd111", P::kOne, 280, 150, X::kCx, 185, Y::kCy, 300, -60, 0, nullptr},
    {112, "UICommandListWnd", P::kOne, 250, 200, X::kCx, 400, Y::kCy, 200, 0, 0, nullptr},
    {113, "UIHomunInfoWnd", P::kOne, 280, 180, X::kCx, 185, Y::kCy, 400, -60, 0, nullptr},
    {114, "UICompanionSkillListWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {116, "UIOkWnd116", P::kOne, 280, 48, X::kCx, 185, Y::kMy, 180, 0, 0, nullptr},
    {117, "UIMailWriteWnd", P::kOne, 300, 400, X::kCx, 100, Y::kCy, 100, 0, 0, nullptr},
    {118, "UIMailReadWnd", P::kOne, 300, 400, X::kCx, 400, Y::kCy, 100, 0, 0, nullptr},
    {119, "UIRequestWnd119", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {120, "UIAuctionWnd", P::kOne, 550, 300, X::kCx, 200, Y::kCy, 100, 0, 0, nullptr},
    {121, "UIAuctionMsgWnd", P::kOne, 236, 161, X::kCx, 300, Y::kCy, 130, 0, 0, nullptr},
    {122, "UIAuctionMenuWnd", P::kOne, 16, 16, X::kCx, 200, Y::kCy, 300, 0, 0, nullptr},
    {132, "UIMercenaryInfoWnd", P::kOne, 280, 180, X::kCx, 185, Y::kCy, 400, -60, 0, nullptr},
    {133, "UICompanionSkillListWnd", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {134, "UISelectCharForIntegrationWnd", P::kLastOne, 540, 400, X::kCentre, 0, Y::kCentre, 0, 0,
     WTF_KEEP_SHOW, nullptr},
    {135, "UIChangeNameWnd", P::kOne, 184, 105, X::kCx, 260, Y::kMy, 180, 0, 0, nullptr},
    {136, "UIEscapeWnd", P::kOne, 280, 143, X::kCx, 185, Y::kCy, 300, 0, 0, nullptr},
    {137, "UISubChatWnd", P::kOne, 300, 95, X::kNone, 0, Y::kNone, 0, 0, WTF_HIDDEN, nullptr},
    {138, "UISubChatWnd", P::kOne, 300, 95, X::kNone, 0, Y::kNone, 0, 0, WTF_HIDDEN, nullptr},
    {139, "UIChatOptionWnd", P::kOne, 280, 200, X::kCx, 400, Y::kCy, 200, 0, 0, nullptr},
    {140, "UISubChatToggleWnd", P::kOne, 5, 5, X::kNone, 0, Y::kNone, 0, 0, 0, nullptr},
    {141, "UIQuestWnd", P::kOne, 280, 220, X::kAbs, 0, Y::kAbs, 120, 0, WTF_DOCK_MEMBER | WTF_SHOW,
     nullptr},
    {142, "UIQuestDetailWnd", P::kOne, 350, 375, X::kCx, 10, Y::kCy, 50, 0, 0, nullptr},
    {144, "UIStatusListWnd", P::kOne, 200, 150, X::kAbs, 0, Y::kAbs, 310, 0, 0, nullptr},
    {145, "UIRequestWnd145", P::kOne, 280, 120, X::kCx, 200, Y::kCy, 200, 0, 0, nullptr},
    {146, "UIEquipWnd", P::kOne, 280, 147, X::kCx, 185, Y::kCy, 300, 0, WTF_DOCK_MEMBER, nullptr},
    {147, "UIWorldMapWnd", P::kOne, 0, 0, X::kAbs, 0, Y::kAbs, 0, 0, 0, nullptr},
    {150, "UIQuestIconWnd", P::kOne, 43, 43, X::kRightMinus, 43, Y::kBottomMinus, 43, 0, 0,
     nullptr},
};

constexpr int kServiceKorea = 0;
// For this service type MakeWindow refuses WID_ITEMPARAMCHANGEDISPLAYWND, including the request
// that follows opening the purchase window.
constexpr int kServiceNoParamDisplay = 15;
constexpr uint32_t kRefusalColor = 0x0000FF;  // red in GDI order

}  // namespace

// Answers null for ids outside the range and for gaps in the table such as 54. MakeWindow and
// DeleteWindow stop at a null row, though DeleteWindow handles its per-id cases first.
const WindowTableRow* FindWindowTableRow(int32_t id) {
  // Built once, on the first call, so lookups cost one array access and the order of the rows in
  // the table does not matter.
  static const auto index = [] {
    std::array<const WindowTableRow*, WID_COUNT> rows{};
    // The id is used as an index without a check: a new row needs an id from 0 to below WID_COUNT,
    // and of two rows with the same id the later one wins.
    for (const WindowTableRow& row : kWindowTable) rows[size_t(row.id)] = &row;
    return rows;
  }();
  return id >= 0 && id < WID_COUNT ? index[size_t(id)] : nullptr;
}

// Compares addresses and not contents: a copy of a layout record does not count as one.
bool UIWindowMgr::IsLayoutRecord(const void* record) {
  // Null has to go first, because LayoutRecordOf answers null for ids without a record and the
  // loop below would take that for a match.
  if (!record) return false;
  // The whisper record belongs to no window id, so the loop would miss it.
  if (record == &WHISPERWNDINFO) return true;
  for (int id = 0; id < WID_COUNT; ++id)
    if (record == LayoutRecordOf(id)) return true;
  return false;
}

// Gives the live record and not a copy. MakeWindow passes it on with UM_SETINFO, so a window that
// writes through the pointer changes the stored layout.
WndInfo* UIWindowMgr::LayoutRecordOf(int id) {
  switch (id) {
    case 0:
      return &BASICINFOWNDINFO;
    case 8:
      return &ITEMWNDINFO;
    case 10:
      return &EQUIPWNDINFO;
    case 11:
      return &STATUSWNDINFO;
    case 12:
      return &ITEMCOLLECTIONWNDINFO;
    case 13:
      return &OPTIONWNDINFO;
    case 16:
      return &SAYDIALOGWNDINFO;
    case 17:
      return &CHOOSEWNDINFO;
    case 22:
      return &ITEMSHOPWNDINFO;
    case 23:
      return &ITEMPURCHASEWNDINFO;
    case 24:
      return &ITEMSELLWNDINFO;
    case 28:
      return &CHATROOMWNDINFO;
    case 32:
      return &EXCHANGEACCEPTWNDINFO;
    case 33:
      return &ITEMSTOREWNDINFO;
    case 34:
      return &MESSENGERGROUPWNDINFO;
    case 36:
      return &SHORTCUTWNDINFO;
    case 37:
      return &SKILLLISTWNDINFO;
    case 40:
      return &MERCHANTITEMWNDINFO;
    case 41:
      return &MERCHANTSHOPMAKEWNDINFO;
    case 42:
      return &MERCHANTMIRRORITEMWNDINFO;
    case 43:
      return &MERCHANTITEMSHOPWNDINFO;
    case 44:
      return &MERCHANTITEMPURCHASEWNDINFO;
    case 45:
      return &MERCHANTITEMMYSHOPWNDINFO;
    case 50:
      return &ITEMPARAMCHANGEDISPLAYWNDINFO;
    case 53:
      return &PARTYSETTINGWNDINFO;
    case 57:
      return &DETAILLEVELWNDINFO;
    // The seven guild windows share one record, so a change of tab keeps place and size. Its
    // curTab tells MakeWindow which of them to open for WID_GUILDWND.
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
      return &m_guildWndInfo;
    case 68:
      return &FRIENDOPTIONWNDINFO;
    case 73:
      return &ITEMIDENTIFYWNDINFO;
    case 74:
      return &ITEMCOMPOSITIONWNDINFO;
    case 82:
      return &COMBINEDCARDITEMCOLLECTIONWNDINFO;
    case 86:
      return &m_chatMacroWndInfo;
    case 87:
      return &m_emotionListWndInfo;
    case 88:
      return &m_petInfoWndInfo;
    case 113:
      return &m_homunInfoWndInfo;
    case 114:
      return &m_homunSkillListWndInfo;
    case 132:
      return &m_mercenaryInfoWndInfo;
    case 133:
      return &m_mercSkillListWndInfo;
    case 137:
      return &SUBCHATWNDST;
    case 138:
      return &SUBCHATWNDBT;
    case 141:
      return &QUESTWNDINFO;
    // Null means the window has no stored layout: MakeWindow then leaves it at the place worked
    // out from the table.
    default:
      return nullptr;
  }
}

// The SHOW value (or the companion records' shown value) MakeWindow sets and DeleteWindow clears.
static int32_t* ShowValueOf(UIWindowMgr& m, int id) {
  // Id 146 has the same class name as id 10 in the table but no case here, so opening or closing
  // it leaves EQUIPWNDINFO.show as it was.
  switch (id) {
    case 8:
      return &m.ITEMWNDINFO.show;
    case 10:
      return &m.EQUIPWNDINFO.show;
    case 11:
      return &m.STATUSWNDINFO.show;
    case 13:
      return &m.OPTIONWNDINFO.show;
    case 34:
      return &m.MESSENGERGROUPWNDINFO.show;
    case 37:
      return &m.SKILLLISTWNDINFO.show;
    case 40:
      return &m.MERCHANTITEMWNDINFO.show;
    case 114:
      return &m.m_homunSkillListWndInfo.show;
    case 133:
      return &m.m_mercSkillListWndInfo.show;
    case 141:
      return &m.QUESTWNDINFO.show;
    // Both callers test for null, so an id without a case simply has no shown state to remember.
    default:
      return nullptr;
  }
}

namespace {

// Factories set at run time by the subsystems whose windows the table does not name itself.
std::array<UIWindow* (*)(int32_t), WID_COUNT>& WindowFactories() {
  // A local static is constructed on first use, so the array is ready even if a subsystem
  // registers its factory during static initialization. Every entry starts as null.
  static std::array<UIWindow* (*)(int32_t), WID_COUNT> factories{};
  return factories;
}

}  // namespace

// An id out of range is ignored. A later call replaces the earlier factory, and null brings back
// the fallback in Construct. Windows that already exist are not affected.
void SetWindowFactory(int32_t id, UIWindow* (*factory)(int32_t id)) {
  if (id >= 0 && id < WID_COUNT) WindowFactories()[size_t(id)] = factory;
}

// Declares a function that takes an id and returns a pointer to a factory; null means that none
// was set or that the id is out of range.
UIWindow* (*GetWindowFactory(int32_t id))(int32_t id) {
  return id >= 0 && id < WID_COUNT ? WindowFactories()[size_t(id)] : nullptr;
}

// A factory set at run time comes before the row's own, and a placeholder is the last resort. The
// result has not been through Create yet; MakeWindow does that after storing the pointer.
UIWindow* UIWindowMgr::Construct(const WindowTableRow& row) {
  if (auto* factory = WindowFactories()[size_t(row.id)]) return factory(row.id);
  if (row.factory) return row.factory(row.id);
  auto* w = new UIPlaceholderWnd(row.id, row.className);
  // The flag tells apart placeholders whose rows share a class name: 1 marks the viewed equipment
  // against the player's own, and 1 or 2 separates the homunculus skill list from the mercenary
  // one.
  if (row.id == WID_VIEWEQUIPWND) w->m_viewFlag = 1;
  if (row.id == WID_HOMUNSKILLLISTWND) w->m_viewFlag = 1;
  if (row.id == WID_MERCENARYSKILLLISTWND) w->m_viewFlag = 2;
  return w;
}

// Runs in stages: refusals and redirections, reuse of an open window, size and place,
// construction, layout record, visibility, follow-up windows. Null does not mean that nothing
// opened: the ids for the guild set and the messenger tab open another window and still answer
// null.
UIWindow* UIWindowMgr::MakeWindow(int id) {
  const WindowTableRow* row = FindWindowTableRow(id);
  if (!row) return nullptr;
  const int W = ScreenWidth(), H = ScreenHeight();

  // Steps that come first.
  switch (id) {
    case WID_MERCHANTITEMWND:
    case WID_MAILWRITEWND:
    case WID_MAILREADWND: {
      // The merchant cart and the mail windows exclude each other.
      const bool refused = id == WID_MERCHANTITEMWND
                               ? m_windows[WID_MAILWRITEWND] || m_windows[WID_MAILREADWND]
                               : m_windows[WID_MERCHANTITEMWND] != nullptr;
      // The cart is refused while either mail window is open, and a mail window while the cart is
      // open. The two mail windows do not exclude each other.
      if (refused) {
        // The chat window is shown first so that the refusal line added next can be seen.
        SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        SendMsg(UIMGR_CHATLINE,
                reinterpret_cast<intptr_t>(GetMsgStr(id == WID_MERCHANTITEMWND ? 1174 : 1173)),
                kRefusalColor, 0, 0);
        return nullptr;
      }
      break;
    }
    case WID_GUILDWND: {
      GuildWndInfo& g = m_guildWndInfo;
      // Checked before curTab is read, because the next line turns curTab into a window id: 0
      // opens the first guild window, 2 the third.
      if (!g.IsUsable(W, H)) g.SetGuildDefault();
      MakeWindow(WID_GUILDINFOWND + g.curTab);
      return nullptr;
    }
    case WID_MESSENGERGROUPTAB:
      // The inner call first stores and queues an open messenger window and then builds a fresh
      // one, which therefore needs the command to get back to its remembered choice: radio 0 sends
      // 1, other values send 2.
      if (UIWindow* w = MakeWindow(WID_MESSENGERGROUPWND))
        w->SendMsg(nullptr, UM_COMMAND, 149, MESSENGERGROUPWNDINFO.radio != 0 ? 2 : 1, 0, 0);
      return nullptr;
    case WID_ITEMPARAMCHANGEDISPLAYWND:
      if (GetServiceType() == kServiceNoParamDisplay) return nullptr;
      break;
    // This check and the similar ones below come before the reuse of an open window, so a -1
    // refuses the request even if the window exists already.
    case WID_PETINFOWND:
      if (g_session.m_petValueA == -1) return nullptr;
      break;
    case WID_HOMUNINFOWND:
      if (g_session.m_homun.status[8] == -1) return nullptr;
      break;
    case WID_MERCENARYINFOWND:
      if (g_session.m_merc.status[10] == -1) return nullptr;
      break;
    case WID_STATUSLISTWND:
      // DeleteWindow empties this text, so once the window was closed it cannot be opened again
      // until new text is set.
      if (g_session.m_memorialText.empty()) return nullptr;
      break;
    case WID_MESSENGERGROUPWND:
      // Stores and queues an existing one; while a modal box is open it stays and is shown.
      DeleteWindow(WID_MESSENGERGROUPTAB);
      break;
    case WID_LISTSELECTWND99:
      // Clearing the slot makes the reuse test below fail, so this id gets a fresh window each
      // time although its row is of the kind one.
      if (m_windows[id]) {
        PostDeleteWindow(m_windows[id]);
        m_windows[id] = nullptr;
      }
      break;
    default:
      break;
  }

  // Null for ids without a remembered shown state, hence the test before each write.
  int32_t* show = ShowValueOf(*this, id);
  // Shared by the reuse path and the creation path, so the companions open or close either way.
  // The ids requested here have no further steps of their own, so the recursion ends after one
  // level.
  auto furtherSteps = [this, id] {
    switch (id) {
      case WID_STATUSWND:
        DeleteWindow(WID_LEVELUPWND);
        break;
      case WID_ITEMPURCHASEWND:
        MakeWindow(WID_ITEMPARAMCHANGEDISPLAYWND);
        break;
      case WID_SKILLLISTWND:
        DeleteWindow(WID_LEVELUPWND2);
        break;
      case WID_MERCHANTSHOPMAKEWND:
        MakeWindow(WID_MERCHANTMIRRORITEMWND);
        break;
      case WID_QUESTWND:
        DeleteWindow(WID_QUESTICONWND);
        break;
      default:
        break;
    }
  };

  // An existing window of the kind one.
  if (row->policy == WindowPolicy::kOne && m_windows[id]) {
    UIWindow* w = m_windows[id];
    // WTF_HIDDEN wins, so asking again for a sub chat window hides it. WTF_KEEP_SHOW is not looked
    // at for an existing window; that is why the chat window, which carries only this flag, is
    // excluded by its id.
    if (row->flags & WTF_HIDDEN)
      w->SetShow(0);
    else if (!(row->flags & WTF_UNCHANGED) && id != WID_CHATWND)
      w->SetShow(1);
    if (show) *show = 1;
    furtherSteps();
    // Asking for the basic-info window again also brings back the windows remembered as shown,
    // just as its first creation does.
    if (id == WID_BASICINFOWND) ReopenBasicInfoSet();
    if (id == WID_CHATWND) w->SendMsg(nullptr, UM_SETINFO, 0, 0, 0, 0);
    if (id == WID_ILLUSTWND) w->SendMsg(nullptr, UM_SETINFO, -1, 0, 0, 0);
    return w;
  }

  // Size and place.
  int width = row->width, height = row->height;
  const bool korea = GetServiceType() == kServiceKorea;
  switch (id) {
    case WID_CHATWND:
      // The stored height replaces the 98 of the table row.
      height = M_CHATWNDHEIGHT;
      break;
    case 31:
      // Belongs together with the special place for id 31 further down, which is tied to the same
      // service type.
      if (korea) width = 560, height = 377;
      break;
    case WID_NUMBEREDLISTWND:
      if (m_languageFlag) width = 120, height = 212;
      break;
    case WID_PARTYSETTINGWND:
      if (g_session.GetPartyMemberCount() != 0) height = 245;
      break;
    case WID_SELECTCHARFORINTEGRATIONWND:
      // The hook is optional; without it the window keeps the table's width of 540.
      if (m_hooks.characterCount && m_hooks.characterCount() > 12) width = 783;
      break;
    case WID_WORLDMAPWND:
      width = W, height = H;
      break;
    default:
      break;
  }
  int x = 0, y = 0;
  switch (row->placeX) {
    case X::kNone:
    case X::kAbs:
      x = row->x;
      break;
    case X::kCx:
      // Keeps the distance from the middle of the 640 design: a row value of 185 becomes 377 on a
      // screen 1024 wide.
      x = row->x + (W - 640) / 2;
      break;
    case X::kRightMinus:
      // The row value counts from the right edge to the window's left edge, so a 43 wide window
      // with x 43 touches the border.
      x = W - row->x;
      break;
    case X::kHalf:
      x = W / 2 + row->x;
      break;
    case X::kCentre:
      x = (W - width) / 2;
      break;
  }
  switch (row->placeY) {
    case Y::kNone:
    case Y::kAbs:
      y = row->y;
      break;
    case Y::kCy:
      // Scales with the height instead of shifting. Multiplying first matters in integer
      // arithmetic: 300 * 768 / 480 is 480, while 768 / 480 alone would round down to 1. The
      // offset is added unscaled, so -60 gives 420.
      y = row->y * H / 480 + row->yOffset;
      break;
    case Y::kMy:
      // Shifts by half the extra height, unlike the scaled case above: 65 becomes 209 on a screen
      // 768 high.
      y = row->y + (H - 480) / 2;
      break;
    case Y::kBottomMinus:
      y = H - row->y;
      break;
    case Y::kHalf:
      y = H / 2 + row->y;
      break;
    case Y::kCentre:
      y = (H - height) / 2;
      break;
  }
  // Replaces the table's place for the larger form of this window: at 1024 x 768 it goes to 292,
  // 160.
  if (id == 31 && korea) x = 100 + (W - 640) / 2, y = 100 * H / 480;
  // The row's zeros would put the window just outside the screen. Using the final size sets it
  // flush in the bottom right corner: 292 x 34 on 640 x 480 lands at 348, 446.
  if (id == WID_NUMBEREDLISTWND) x = W - width, y = H - height;
  // Both stored coordinates must be zero or more; otherwise the place from the table stands.
  if (id == WID_STATUSLISTWND && g_session.m_memorialWndX >= 0 && g_session.m_memorialWndY >= 0)
    x = g_session.m_memorialWndX, y = g_session.m_memorialWndY;

  UIWindow* w = Construct(*row);
  // The slot is filled before Create, so code that looks the id up during setup finds this window.
  // A window of the kind new gets no slot and is reachable here only through the returned pointer;
  // the kind last-one overwrites the slot with the newest window.
  if (row->policy != WindowPolicy::kNew) m_windows[id] = w;
  w->Create(width, height);
  // Both sub chat rows share one class name; this inner id of 0 or 1 tells the two windows apart.
  if (id == WID_SUBCHATWND_ST) w->SetId(0);
  if (id == WID_SUBCHATWND_BT) w->SetId(1);
  // Rows without a place skip the move entirely, so the zeros computed for them are not applied.
  if (row->placeX != X::kNone) w->Move(x, y);

  WndInfo* record = LayoutRecordOf(id);
  // These three receive their record before they join the window list; the flag also keeps the
  // general case below from sending it a second time.
  const bool earlyInfo =
      id == WID_PETINFOWND || id == WID_HOMUNINFOWND || id == WID_MERCENARYINFOWND;
  if (earlyInfo) w->SendMsg(nullptr, UM_SETINFO, reinterpret_cast<intptr_t>(record), 0, 0, 0);
  // The front of the list is the bottom, so this window starts beneath the others instead of going
  // through AddWindow.
  if (row->flags & WTF_AT_BOTTOM)
    m_windowList.insert(m_windowList.begin(), w);
  else
    AddWindow(w);
  // Sent after the move, so a window that applies its stored record overrides the place from the
  // table. The chat window gets a zero instead of a record, and the chat room gets its record
  // through message 53.
  if (id == WID_CHATWND)
    w->SendMsg(nullptr, UM_SETINFO, 0, 0, 0, 0);
  else if (id == WID_CHATROOMWND)
    w->SendMsg(nullptr, 53, reinterpret_cast<intptr_t>(record), 0, 0, 0);
  else if (record && !earlyInfo)
    w->SendMsg(nullptr, UM_SETINFO, reinterpret_cast<intptr_t>(record), 0, 0, 0);
  // The leader is set before ReopenBasicInfoSet runs below, so the member windows it makes join a
  // group that already has one.
  if (row->flags & WTF_DOCK_LEADER) GetDockGroup().SetLeader(w);
  if (row->flags & WTF_DOCK_MEMBER) GetDockGroup().AddMember(w);

  // WTF_KEEP_SHOW leaves the visibility as construction and the messages above set it; without
  // either flag the window is shown.
  if (row->flags & WTF_HIDDEN)
    w->SetShow(0);
  else if (!(row->flags & WTF_KEEP_SHOW))
    w->SetShow(1);
  if (show) *show = 1;
  // Marks the window as wanted; DeleteWindow resets it to 0.
  if (id == WID_STATUSLISTWND) g_session.m_memorialValueA = 1;
  furtherSteps();
  if (id == WID_BASICINFOWND) ReopenBasicInfoSet();
  // Comes last, so that the map, which has the size of the whole screen, lies above whatever the
  // steps before have added.
  if (id == WID_WORLDMAPWND) PutWindowOnTop(w);
  return w;
}

// Restores the windows that go with the basic-info window from their remembered show values.
// MakeWindow calls it for a new and for a reused basic-info window, so each step has to cope with
// windows that are already open.
void UIWindowMgr::ReopenBasicInfoSet() {
  if (ITEMWNDINFO.show) MakeWindow(WID_ITEMWND);
  if (EQUIPWNDINFO.show) MakeWindow(WID_EQUIPWND);
  if (STATUSWNDINFO.show) MakeWindow(WID_STATUSWND);
  if (OPTIONWNDINFO.show) MakeWindow(WID_OPTIONWND);
  if (SKILLLISTWNDINFO.show) MakeWindow(WID_SKILLLISTWND);
  if (QUESTWNDINFO.show) DeleteWindow(WID_QUESTWND);
  // An unset hook counts as not outdoors, and the zoom window is then not made.
  if (m_hooks.isOutdoorMap && m_hooks.isOutdoorMap()) MakeWindow(WID_MINIMAPZOOMWND);
  // Chat and shortcut windows are switched to their stored state, which may also hide them; a chat
  // window closed through DeleteWindow has left a 0 here.
  ShowWindow(WID_CHATWND, M_CHATWNDSHOW);
  ShowWindow(WID_SHORTCUTWND, SHORTCUTWNDINFO.show);
  ShowWindow(WID_ITEMDROPCNTWND, 0);
  // Goes through the tab id and not the window id, because only that path sends the command with
  // the remembered radio value.
  if (MESSENGERGROUPWNDINFO.show) MakeWindow(WID_MESSENGERGROUPTAB);
  const DeviceSettings& device = GetDeviceSettings();
  // The detail window opens by itself only if memory is low, the option is on, and both the sprite
  // and the texture mode are 2.
  if (g_session.m_isLowMemory && g_session.m_bAutoOpenDetailWindowIfLowMemory &&
      device.spriteMode == 2 && device.textureMode == 2)
    MakeWindow(WID_DETAILLEVELWND);
}

// Queues the window of an id for deletion and forgets its slot. True means that something was
// queued; false covers an open modal box, a protected or unknown id and a window that is not open.
bool UIWindowMgr::DeleteWindow(int id) {
  // During a modal box nothing is changed at all, not even a show value, so a caller must not take
  // the window for gone without looking at the result.
  if (m_modalWnd) return false;
  switch (id) {
    // The dependent window is closed before the main one is checked, so it goes even if the main
    // window is not open.
    case WID_CHATWND:
      DeleteWindow(WID_TEXTLISTWND);
      break;
    case WID_SKILLLISTWND:
      DeleteWindow(WID_SKILLDESCRIBEWND);
      break;
    case WID_MERCHANTSHOPMAKEWND:
      DeleteWindow(WID_MERCHANTMIRRORITEMWND);
      break;
    case WID_GUILDWND: {
      bool any = false;
      // The |= calls DeleteWindow on every turn, where a short-circuiting || would stop closing
      // windows after the first success.
      for (int g = WID_GUILDINFOWND; g <= WID_GUILDRELATIONWND; ++g) any |= DeleteWindow(g);
      return any;
    }
    case WID_MESSENGERGROUPTAB:
      // Stored here because the general storing step further down does not include the messenger
      // window.
      if (UIWindow* w = m_windows[WID_MESSENGERGROUPWND]) w->StoreWndInfo();
      return DeleteWindow(WID_MESSENGERGROUPWND);
    default:
      break;
  }
  // Ids of the kind new (and a few others) have no case here.
  const WindowTableRow* row = FindWindowTableRow(id);
  // The range from 2 to 7 is needed besides the policy test, since the rows 3, 5 and 7 are not of
  // the kind new and would otherwise be deletable by id.
  if (!row || row->policy == WindowPolicy::kNew || id == WID_SELECTCHARFORINTEGRATIONWND ||
      (id >= 2 && id <= 7) || id == WID_BASICINFOWND || id == WID_SHORTCUTWND)
    return false;
  UIWindow* w = m_windows[id];
  // Leaves before the show value is touched, so an id without an open window keeps its remembered
  // state.
  if (!w) return false;
  // Must run while the window still has its slot and its final place; the guild windows write to
  // the record they share, so the next tab opens where this one was.
  if ((id >= WID_GUILDINFOWND && id <= WID_GUILDRELATIONWND) || id == WID_SUBCHATWND_ST ||
      id == WID_SUBCHATWND_BT)
    w->StoreWndInfo();
  // The dungeon window: deleting it forgets the reservation's name and that it is wanted.
  if (id == WID_STATUSLISTWND) g_session.m_memorialValueA = 0, g_session.m_memorialText.clear();
  // ReopenBasicInfoSet reads this value, so a closed chat window is not shown again by it.
  if (id == WID_CHATWND) M_CHATWNDSHOW = 0;
  if (int32_t* show = ShowValueOf(*this, id)) *show = 0;
  // The login slots are matched by pointer and not by id, so a slot that holds this same window
  // under another id does not keep a pointer to it after the deletion.
  for (int login : {WID_SELECTCHARWND, WID_SELECTCHARFORINTEGRATIONWND, WID_CHANGENAMEWND})
    if (m_windows[login] == w) m_windows[login] = nullptr;
  // Only queued, so a window can ask for its own deletion from inside a handler and still return
  // through it. With the slot cleared, a MakeWindow before the actual deletion builds a new window
  // instead of reviving this one.
  m_deleteList.push_back(w);
  m_windows[id] = nullptr;
  return true;
}
