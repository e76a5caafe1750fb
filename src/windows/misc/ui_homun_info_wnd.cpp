// The homunculus and mercenary information windows.
#include "windows/misc/ui_homun_info_wnd.h"

#include <cstring>

#include "game/requests/request_messages.h"
#include "session/companion_values.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Shows the homunculus's and the mercenary's values and turns the buttons into requests to the
// game mode. Both windows read the companion blocks in the session each time they draw, and share
// the helpers for text, combat values and the HP and SP gauges. Feeding, renaming, deleting and
// dismissing ask for a yes first; the last two then close the companion's windows, clear its block
// and set its class id to -1, the mark at which OnDraw stops early.
constexpr int32_t kHomunNameTooLong = 938, kHomunRenameAsk = 939, kHomunFeedAsk = 601,
                  kHomunDeleteAsk = 955, kMercDismissAsk = 1370;
constexpr int32_t kHomunTitleMsg = 936, kCompanionNameMsg = 407, kCompanionLevelMsg = 408,
                  kHomunExpMsg = 1019, kHomunAccessoryMsg = 597, kHomunFullnessMsg = 585,
                  kHomunIntimacyMsg = 586, kHomunNotWornMsg = 600;
constexpr int32_t kMercExpiryMsg = 1184, kMercTrustMsg = 1185, kMercCallsMsg = 1186,
                  kMercKillMsg = 1187, kMercDatePattern = 1260;
constexpr int kHomunRenameId = 118, kCompanionCloseId = 135, kHomunSkillId = 223,
              kHomunFeedId = 224, kHomunDeleteId = 225, kMercSkillId = 283, kMercDismissId = 284;
constexpr int32_t kHomunCmdFeed = 1, kHomunCmdDelete = 2, kMercCmdDismiss = 2;
constexpr size_t kCompanionNameBytes = 24;
const dlg::WordRow kHomunIntimacyWords[] = {{3, 1022},  {10, 1021}, {100, 672}, {250, 673},
                                            {750, 669}, {910, 674}, {1000, 675}};

// Returns a reference into the session, so an assignment through it changes the shared block. The
// index is not checked and must stay below the 21 entries of the status array.
int32_t& Homun(int index) { return g_session.m_homun.status[size_t(index)]; }
int32_t& Merc(int index) { return g_session.m_merc.status[size_t(index)]; }

void CompanionText(UIWindow* w, int x, int y, const char* text, uint32_t color = 0) {
  w->TextOutA(x, y, text, 0, 0, 12, color);
}
void CompanionNumberRight(UIWindow* w, int x, int y, int32_t value) {
  w->TextOutRight(x, y, std::to_string(value).c_str(), 0, 1, 14, 0);
}
// The buffer holds the longest pair: two numbers of 11 characters, the 3 between them and the
// terminator make 26 bytes.
std::string PairText(int32_t a, int32_t b) {
  char text[32];
  std::snprintf(text, sizeof text, "%d / %d", a, b);
  return text;
}

// The seven combat values right-aligned at x 79 from y 24 in steps of 18; the eighth, a delay,
// as (2000 - v) / 10 at y 150.
void DrawCombatValues(UIWindow* w, const std::array<int32_t, 21>& status) {
  for (int i = 0; i < 7; ++i) CompanionNumberRight(w, 79, 24 + 18 * i, status[size_t(i)]);
  // The division drops the remainder: 1850 shows 15, 1855 shows 14, and a value above 2000 shows a
  // negative number.
  CompanionNumberRight(w, 79, 150, (2000 - status[7]) / 10);
}

// Both windows use the same places, with SP 15 pixels below HP; only the source value tells the
// gauges whose points to show. The caller's pointers are set here and the parent takes both gauges
// as children.
void PlaceGauges(UIWindow* parent, UIColorGauge** hp, UIColorGauge2** sp, int32_t source) {
  *hp = new UIColorGauge;
  (*hp)->m_source = source;
  (*hp)->Create(85, 9);
  (*hp)->Move(117, 73);
  parent->AddChild(*hp);
  *sp = new UIColorGauge2;
  (*sp)->m_source = source;
  (*sp)->Create(85, 9);
  (*sp)->Move(117, 88);
  parent->AddChild(*sp);
}

}  // namespace

int32_t HomunIntimacyWord(int32_t intimacy) {
  return dlg::WordFor(intimacy, 0, kHomunIntimacyWords, 676);
}

// Three blocks of ten class ids each have their message, and the message numbers do not rise with
// the ids: 6030 gives 1183 and 6040 gives 1182. Any other id, -1 included, gives 1367.
int32_t MercenaryTitle(int32_t classId) {
  if (classId >= 6017 && classId <= 6026) return 1181;
  if (classId >= 6027 && classId <= 6036) return 1183;
  if (classId >= 6037 && classId <= 6046) return 1182;
  return 1367;
}

std::string MercenaryExpiryText(time_t expiry) {
  return dlg::LocalTimeText(expiry, GetMsgStr(kMercDatePattern));
}

// ---- the homunculus ----

UIHomunInfoWnd::~UIHomunInfoWnd() = default;

void UIHomunInfoWnd::OnCreate(int w, int) {
  hud::MakeSysButton(this, kCompanionCloseId, "close", w - 14, 3, "Close");
  CompanionBlock& h = g_session.m_homun;
  // An empty name is replaced by the job name in the session block itself, before the edit field
  // takes its text from there.
  if (h.name[0] == '\0')
    std::strncpy(h.name, g_session.GetJobName(Homun(kHomunClassId)), sizeof h.name - 1);
  m_nameEdit = new UIEditCtrlEx;
  m_nameEdit->Create(80, 16);
  m_nameEdit->m_limit = 50;
  m_nameEdit->SetTextColor(232, 232, 232);
  m_nameEdit->SetText(h.name);
  AddChild(m_nameEdit);
  AddSkinButton(this, "btn_del", kHomunDeleteId, 187, 44);
  AddSkinButton(this, "btn_skill", kHomunSkillId, 232, 44);
  AddSkinButton(this, "btn_feed", kHomunFeedId, 210, 155);
  m_renameButton = AddSkinButton(this, "btn_rewrite", kHomunRenameId, 232, 21);
  PlaceGauges(this, &m_hpGauge, &m_spGauge, kGaugeHomunculus);
  m_expGauge = new UIValueGauge;
  m_expGauge->Create(102, 6);
  m_expGauge->Move(101, 119);
  // The gauge gets the addresses of the session's values, not their numbers, so it can follow
  // later changes. Those addresses must stay valid as long as the gauge holds them.
  m_expGauge->SetValues(&Homun(kHomunExp), &Homun(kHomunMaxExp));
  m_expGauge->m_keepChipColor = 1;
  AddChild(m_expGauge);
  m_fullnessGauge = new UIValueGauge;
  m_fullnessGauge->Create(102, 6);
  m_fullnessGauge->Move(101, 145);
  m_fullnessGauge->SetValues(&Homun(kHomunFullness), &Homun(kHomunMaxFullness));
  AddChild(m_fullnessGauge);
  // This moves the edit field and the rename button, so both must exist by now.
  PlaceNameControls();
  m_defPushId = kCompanionCloseId;
  m_defCancelPushId = ID_DEFAULT;
}

void UIHomunInfoWnd::PlaceNameControls() {
  // Bit 0 of the name flags says that the name has been given. The field and its button are then
  // parked outside the window, and OnDraw writes the name in their place.
  const bool named = (Homun(kHomunNameFlags) & 1) != 0;
  m_nameEdit->Move(named ? -100 : 135, named ? -100 : 22);
  m_renameButton->Move(named ? -100 : 232, named ? -100 : 21);
}

void UIHomunInfoWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIHomunInfoWnd::Rename() {
  const std::string name = m_nameEdit->GetText();
  // The limit counts bytes, not characters: 23 are accepted and 24 refused, which leaves one byte
  // for the terminator.
  if (name.size() >= kCompanionNameBytes) {
    windowMgr.ErrorMsg(GetMsgStr(kHomunNameTooLong));
    return;
  }
  // Only yes renames: the name can be given once.
  if (!dlg::AskYes(FormatMsgStr(kHomunRenameAsk, {name.c_str()}).c_str())) return;
  // The message carries a pointer into the local string, which is valid only until this method
  // returns.
  hud::SendModeMsg(MM_REQ_HOMUN_RENAME, reinterpret_cast<intptr_t>(name.c_str()));
  // The name and flag are set at once, without waiting for an answer. The flag must precede
  // PlaceNameControls, which reads it to hide the field.
  Homun(kHomunNameFlags) |= 1;
  CompanionBlock& h = g_session.m_homun;
  std::memset(h.name, 0, sizeof h.name);
  // At most one byte less than the buffer is copied, so the zeros written before it always leave a
  // terminator.
  std::memcpy(h.name, name.data(), std::min(name.size(), sizeof h.name - 1));
  PlaceNameControls();
  Invalidate();
}

void UIHomunInfoWnd::OnDraw() {
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\homuninfo_bg.bmp");
  CompanionText(this, 5, 2, GetMsgStr(kHomunTitleMsg));
  CompanionText(this, 100, 24, GetMsgStr(kCompanionNameMsg));
  CompanionText(this, 100, 47, GetMsgStr(kCompanionLevelMsg));
  CompanionText(this, 100, 105, GetMsgStr(kHomunExpMsg));
  CompanionText(this, 216, 105, GetMsgStr(kHomunAccessoryMsg));
  CompanionText(this, 100, 131, GetMsgStr(kHomunFullnessMsg));
  CompanionText(this, 100, 159, GetMsgStr(kHomunIntimacyMsg));
  CompanionText(this, 140, 159, ":");
  const auto& s = g_session.m_homun.status;
  DrawCombatValues(this, s);
  // Until the name is given, the edit field stands here and no name is drawn.
  if (Homun(kHomunNameFlags) & 1) {
    CompanionText(this, 135, 24, g_session.m_homun.name, 0x00FF00);
    CompanionText(this, 136, 24, g_session.m_homun.name, 0x1E1E1E);
  }
  CompanionText(this, 135, 47, std::to_string(s[kHomunLevel]).c_str());
  // Without a homunculus only the labels, the combat values and the level are drawn.
  if (s[kHomunClassId] == -1) return;
  TextOutA(218, 70, PairText(s[kHomunHp], s[kHomunMaxHp]).c_str(), 0, 1, 14, 0);
  TextOutA(218, 85, PairText(s[kHomunSp], s[kHomunMaxSp]).c_str(), 0, 1, 14, 0);
  CompanionNumberRight(this, 200, 104, s[kHomunMaxExp]);
  TextOutRight(200, 130, PairText(s[kHomunFullness], 100).c_str(), 0, 1, 14, 0);
  if (s[kHomunAccessory] != 0) {
    // The icon of the accessory's own resource name: the display name is no file name.
    ItemInfo accessory;
    accessory.SetItemName(s[kHomunAccessory]);
    accessory.m_isIdentified = 1;
    DrawItemBitmap(235, 122, accessory, 1);
  } else {
    CompanionText(this, 220, 130, GetMsgStr(kHomunNotWornMsg));
  }
  CompanionText(this, 150, 159, GetMsgStr(HomunIntimacyWord(s[kHomunIntimacy])));
}

int UIHomunInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    // Enter is swallowed here, so it does not rename; that takes the rename button's command.
    case UM_ENTER:
      return 0;
    case UM_SETINFO:
      // Fills m_wndInfo through its address; StoreWndInfo later hands the same pointer on.
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      return 0;
    case UM_COMMAND:
      switch (a1) {
        case kHomunRenameId:
          Rename();
          break;
        case kCompanionCloseId:
          windowMgr.DeleteWindow(WID_HOMUNINFOWND);
          break;
        case kHomunSkillId:
          hud::ToggleWindow(WID_HOMUNSKILLLISTWND);
          break;
        case kHomunFeedId:
          // Only the request goes out; the fullness shown changes when the session's value does.
          if (dlg::AskYes(GetMsgStr(kHomunFeedAsk)))
            hud::SendModeMsg(MM_REQ_HOMUN_COMMAND, kHomunCmdFeed);
          break;
        case kHomunDeleteId:
          if (!dlg::AskYes(GetMsgStr(kHomunDeleteAsk))) break;
          hud::SendModeMsg(MM_REQ_HOMUN_COMMAND, kHomunCmdDelete);
          // The gauges point into the block: they let go before it is cleared.
          m_expGauge->SetValues(nullptr, nullptr);
          m_fullnessGauge->SetValues(nullptr, nullptr);
          windowMgr.DeleteWindow(WID_HOMUNINFOWND);
          windowMgr.DeleteWindow(WID_HOMUNSKILLLISTWND);
          g_session.ClearHomunInfo();
          // The mark is set after the clearing so that the clearing cannot overwrite it.
          Homun(kHomunClassId) = -1;
          break;
        default:
          break;
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- the mercenary ----

UIMercenaryInfoWnd::~UIMercenaryInfoWnd() = default;

void UIMercenaryInfoWnd::OnCreate(int w, int) {
  hud::MakeSysButton(this, kCompanionCloseId, "close", w - 14, 3, "Close");
  AddSkinButton(this, "btn_fired", kMercDismissId, 187, 44);
  AddSkinButton(this, "btn_skill", kMercSkillId, 232, 44);
  // These two gauges are given a source value rather than addresses in the block, so dismissing
  // has no value gauges to detach.
  PlaceGauges(this, &m_hpGauge, &m_spGauge, kGaugeMercenary);
  m_defPushId = kCompanionCloseId;
  m_defCancelPushId = ID_DEFAULT;
}

void UIMercenaryInfoWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIMercenaryInfoWnd::OnDraw() {
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\homuninfo_bg.bmp");
  const auto& s = g_session.m_merc.status;
  CompanionText(this, 5, 2, GetMsgStr(MercenaryTitle(s[kMercClassId])));
  CompanionText(this, 100, 24, GetMsgStr(kCompanionNameMsg));
  CompanionText(this, 100, 47, GetMsgStr(kCompanionLevelMsg));
  CompanionText(this, 100, 111, GetMsgStr(kMercExpiryMsg));
  CompanionText(this, 100, 135, GetMsgStr(kMercTrustMsg));
  CompanionText(this, 100, 159, GetMsgStr(kMercCallsMsg));
  CompanionText(this, 230, 133, GetMsgStr(kMercKillMsg));
  DrawCombatValues(this, s);
  // The grey copy one pixel to the right goes first and the black name is drawn over it.
  CompanionText(this, 136, 24, g_session.m_merc.name, 0x646464);
  CompanionText(this, 135, 24, g_session.m_merc.name, 0);
  CompanionText(this, 135, 47, std::to_string(s[kMercLevel]).c_str());
  // With no mercenary the points, expiry and counters are left out; the title then comes from the
  // fallback message.
  if (s[kMercClassId] == -1) return;
  TextOutA(218, 70, PairText(s[kMercHp], s[kMercMaxHp]).c_str(), 0, 1, 14, 0);
  TextOutA(218, 85, PairText(s[kMercSp], s[kMercMaxSp]).c_str(), 0, 1, 14, 0);
  // The stored value is widened as unsigned, so one with the top bit set becomes a late time and
  // not one before 1970.
  const std::string expiry = MercenaryExpiryText(time_t(uint32_t(s[kMercExpireTime])));
  CompanionText(this, 155, 111, expiry.c_str(), 0x0000FF);
  TextOutA(170, 133, std::to_string(s[kMercCounter16]).c_str(), 0, 1, 14, 0);
  TextOutA(170, 157, std::to_string(s[kMercCounterA]).c_str(), 0, 1, 14, 0);
  TextOutA(245, 157, std::to_string(s[kMercCounterB]).c_str(), 0, 1, 14, 0);
}

int UIMercenaryInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_ENTER:
      return 0;
    case UM_SETINFO:
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      return 0;
    case UM_COMMAND:
      switch (a1) {
        case 118:
          Invalidate();
          break;
        case kCompanionCloseId:
          windowMgr.DeleteWindow(WID_MERCENARYINFOWND);
          break;
        case kMercSkillId:
          // The same button opens and closes the skill window.
          hud::ToggleWindow(WID_MERCENARYSKILLLISTWND);
          break;
        case kMercDismissId:
          // Anything but yes leaves the mercenary, its windows and its block untouched.
          if (!dlg::AskYes(GetMsgStr(kMercDismissAsk))) break;
          hud::SendModeMsg(MM_REQ_MERC_COMMAND, kMercCmdDismiss);
          windowMgr.DeleteWindow(WID_MERCENARYINFOWND);
          windowMgr.DeleteWindow(WID_MERCENARYSKILLLISTWND);
          g_session.ClearMercenaryInfo();
          // As with the homunculus, the mark follows the clearing, and a window made later finds
          // -1 and stops drawing early.
          Merc(kMercClassId) = -1;
          break;
        default:
          break;
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
