// The party settings window.
#include "windows/social/ui_party_setting_wnd.h"

#include "core/client_info.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_panel.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/misc/dialog_frame.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

// Offers party rules as pairs of radio buttons and holds the choices in m_expRule, m_pickupRule
// and m_shareRule until OK. OnRadio changes a value and its pair together, or answers a member who
// is not the leader with a chat line. OnOk sends the pickup and share rules when the player has no
// party, and a changed experience rule when the player leads one. The height given to OnCreate
// sets how far down the pickup and share pairs stand. UM_REFRESH reads the experience rule again
// from the session.
constexpr int kIdPartySettingClose = 135;
constexpr int kMsgLeaderOnly = 294;
constexpr uint32_t kLeaderOnlyColour = 0xFFFF64;
constexpr int kPartySettingTitleMsg = 291, kExpLabelMsg = 292, kPickupLabelMsg = 293,
              kShareLabelMsg = 738;

bool InParty() { return g_session.GetPartyMemberCount() != 0; }
bool IsLeader() { return g_session.m_isPartyLeader != 0; }

UIRadioButton* AddRadio(UIWindow* parent, int msg, int y, bool enabled) {
  auto* radio = new UIRadioButton;
  radio->Create(160, GetServiceType() == 12 ? 17 : 12);
  radio->Move(20, y);
  radio->SetText(GetMsgStr(msg));
  radio->m_enabled = enabled ? 1 : 0;
  parent->AddChild(radio);
  return radio;
}

// A value other than 0 or 1 clears both buttons. Null entries are skipped because the experience
// pair is not made in every layout.
void Check(UIRadioButton* const (&group)[2], int32_t value) {
  for (int i = 0; i < 2; ++i)
    if (group[i]) group[i]->SendMsg(nullptr, UM_SETSTATE, i == value ? 1 : 0, 0, 0, 0);
}

}  // namespace

UIPartySettingWnd::~UIPartySettingWnd() = default;

void UIPartySettingWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIPartySettingWnd::OnCreate(int w, int h) {
  // Every value but 1 opens as 0, so one button starts checked; UM_REFRESH takes the session's
  // value unchanged.
  m_expRule = g_session.m_partyExpShare == 1 ? 1 : 0;
  m_pickupRule = g_session.m_partyItemShareA;
  m_shareRule = g_session.m_partyItemShareB;
  // Moves the pickup and share pairs down to make room for the experience pair: the first pickup
  // button stands at 107 with the party height, else at 42.
  m_layoutOffset = h == kPartyHeight ? 70 : 5;
  const bool noParty = !InParty();
  if (InPartyLayout()) {
    // The experience rule can be changed by the leader, the pickup and share rules below just
    // while there is no party.
    m_expButtons[0] = AddRadio(this, 287, 42, IsLeader());
    m_expButtons[1] = AddRadio(this, 288, 62, IsLeader());
  }
  m_pickupButtons[0] = AddRadio(this, 289, m_layoutOffset + 37, noParty);
  m_pickupButtons[1] = AddRadio(this, 290, m_layoutOffset + 57, noParty);
  m_shareButtons[0] = AddRadio(this, 739, m_layoutOffset + 102, noParty);
  m_shareButtons[1] = AddRadio(this, 740, m_layoutOffset + 122, noParty);
  CheckAll();
  AddSkinButton(this, "btn_ok", ID_OK, w - 92, h - 24);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, w - 46, h - 24);
  UIBitmapButton* close =
      social::MakeButton(this, kIdPartySettingClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  close->Move(w - 14, 3);
  close->SetToolTip("Alt+P");
}

void UIPartySettingWnd::CheckAll() {
  Check(m_expButtons, m_expRule);
  Check(m_pickupButtons, m_pickupRule);
  Check(m_shareButtons, m_shareRule);
}

void UIPartySettingWnd::OnDraw() {
  dlg::DrawTitleBar(this, false);
  DrawBox(0, 17, m_w, m_h - 17, dlg::Chip(14, 6));
  DrawBox(1, 17, m_w - 2, m_h - 17, dlg::Chip(2, 2));
  dlg::DrawButtonBar(this);
  // The label heights share m_layoutOffset with the buttons made in OnCreate, each 20 pixels above
  // its pair's first button; move both together.
  dlg::DrawTitle(this, GetMsgStr(kPartySettingTitleMsg), 1);
  auto label = [this](int msg, int y) {
    const char* text = GetMsgStr(msg);
    TextOutA(10, y, text, 0, 0, 12, 0);
  };
  if (InPartyLayout()) label(kExpLabelMsg, 22);
  label(kPickupLabelMsg, m_layoutOffset + 17);
  label(kShareLabelMsg, m_layoutOffset + 82);
}

void UIPartySettingWnd::OnLBtnDown(int x, int y) {
  // Only the title bar drags the frame.
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIPartySettingWnd::OnRadio(UIWindow* sender) {
  // Returns before a value is touched, so a refused click cannot reach OnOk. Without a party
  // everyone may choose.
  if (InParty() && !IsLeader()) {
    windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    // The party settings kind: the log that shows settings lines also shows this refusal.
    windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(kMsgLeaderOnly)),
                      kLeaderOnlyColour, CHAT_KIND_PARTY_SETTING, 0);
    return;
  }
  auto pick = [sender](UIRadioButton* const(&group)[2], int32_t* value) {
    // The sender belongs to one pair at most, so the other two calls change nothing. A null sender
    // is no match for a pair that was not made, because the entry is tested first.
    for (int i = 0; i < 2; ++i)
      if (group[i] && group[i] == sender) {
        *value = i;
        Check(group, i);
      }
  };
  pick(m_expButtons, &m_expRule);
  pick(m_pickupButtons, &m_pickupRule);
  pick(m_shareButtons, &m_shareRule);
}

void UIPartySettingWnd::OnOk() {
  const int32_t expRule = m_expRule, pickupRule = m_pickupRule, shareRule = m_shareRule;
  windowMgr.DeleteWindow(WID_PARTYSETTINGWND);  // deletes this window: only locals from here
  // Without a party the pickup and share rules go out together, with 0 in the experience place.
  if (!InParty()) {
    social::SendMode(MM_REQ_PARTY_SETTINGS, 0, pickupRule, shareRule);
    return;
  }
  // An unchanged rule sends nothing: with 0 in the session, choosing 1 sends 1, and choosing 0
  // just closes the window.
  if (expRule != g_session.m_partyExpShare && IsLeader())
    social::SendMode(MM_REQ_PARTY_SETTING, expRule);
}

int UIPartySettingWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  switch (message) {
    case UM_SETINFO:
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      return 0;
    case UM_REFRESH:
      // The layout without the experience pair has nothing to reread, so a refresh closes it. The
      // window is deleted at that point, and the return keeps its members from being used.
      if (!InPartyLayout()) {
        windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
        return 0;
      }
      Invalidate();
      m_expRule = g_session.m_partyExpShare;  // 2, a refused change, checks neither button
      CheckAll();
      return 0;
    case UM_COMMAND:
      switch (a1) {
        case ID_OK:
          OnOk();
          return 0;
        case ID_CANCEL:
        case kIdPartySettingClose:
          windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
          return 0;
        case ID_RADIOBUTTON:
          OnRadio(sender);
          return 0;
        default:
          return 0;
      }
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
