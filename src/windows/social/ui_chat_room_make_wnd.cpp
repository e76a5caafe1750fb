// The chat room creation, settings and password dialogs.
#include "windows/social/ui_chat_room_make_wnd.h"

#include <algorithm>

#include "core/client_info.h"
#include "core/error_msg.h"
#include "engine/formats/bitmap_res.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/word_filter.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_room_wnd.h"

namespace {

// Runs the dialogs that create a chat room, change its settings or ask for its password. In the
// first two, OnCreate builds the controls and the drop-down lists, SendMsg keeps the choices in
// members, and OK goes to CheckAndSend, which validates, passes a request to the game mode and
// deletes the dialog. The settings dialog differs in its request and in being filled by
// UM_SET_ROOM_INFO, which has to follow OnCreate because it writes to the controls. The password
// dialog stands apart: it stores the room id from UM_SET_ROOM_ID and sends it with the typed text.
constexpr int kIdLimitList = 162, kIdTypeList = 163, kIdMakeClose = 135;
constexpr int kStatusNoChatRoom = 29;
constexpr int kMsgNoChatRoom = 661;
constexpr int kMsgNoTitle = 13, kMsgBadWord = 14, kMakeMsgAsciiOnly = 190;
constexpr int kMsgNoPassword = 15, kMsgShortPassword = 16;
// The last entry has to match the starting m_limit of 20, because OnCreate shows the last text as
// the current choice.
constexpr int kLimits[] = {2, 3, 5, 10, 15, 20};

// Pictures 0, 1 and 2 are base.bmp, base_a.bmp and base_b.bmp. They are set before Create because
// the button takes its size from them; 42 x 20 is used when they give none.
UIBitmapButton* PlainButton(UIWindow* parent, int id, const char* base, int x, int y) {
  auto* b = new UIBitmapButton;
  const std::string names[3] = {std::string(base) + ".bmp", std::string(base) + "_a.bmp",
                                std::string(base) + "_b.bmp"};
  for (int k = 0; k < 3; ++k) b->SetBitmapName(uictl::UIName(names[k].c_str()).c_str(), k);
  b->Create(b->m_bitmapMaxWidth > 0 ? b->m_bitmapMaxWidth : 42,
            b->m_bitmapMaxHeight > 0 ? b->m_bitmapMaxHeight : 20);
  b->SetId(id);
  b->Move(x, y);
  parent->AddChild(b);
  return b;
}

bool HasStatus(int32_t status) {
  const std::vector<int32_t>& list = g_session.m_activeStatuses;
  return std::find(list.begin(), list.end(), status) != list.end();
}

void DrawDialogFrame(UIWindow* w, const std::string& caption) {
  if (const CBitmapRes* b = uictl::SkinBitmap(social::BasicPic("titlebar_fix.bmp")))
    w->DrawBitmap(0, 0, b, false);
  if (const CBitmapRes* b = uictl::SkinBitmap(social::BasicPic("chatwin0_bg.bmp")))
    w->DrawBitmap(0, 17, b, false);
  // White text one pixel right and down, then black text over it, gives the caption a light
  // shadow.
  w->TextOutA(9, 4, caption.c_str(), 0, 0, 12, 0xFFFFFF);
  w->TextOutA(8, 3, caption.c_str(), 0, 0, 12, 0);
}

}  // namespace

// ---- creation ----

UIChatRoomMakeWnd::~UIChatRoomMakeWnd() {
  // The password is kept only as long as the dialog.
  if (m_passwordEdit) m_passwordEdit->WipeText();
}

// While m_closing is set, a request to show becomes a hide, so a caller that shows the window it
// just made cannot bring it up before the queued deletion.
void UIChatRoomMakeWnd::SetShow(int flag) { UIFrameWnd::SetShow(m_closing ? 0 : flag); }

void UIChatRoomMakeWnd::OnCreate(int w, int) {
  m_caption = GetMsgStr(CaptionMsg());
  if (HasStatus(kStatusNoChatRoom)) {
    ShowErrorMsg(GetMsgStr(kMsgNoChatRoom));
    // Only the creation dialog closes itself. The settings dialog (30) shows the same message and
    // then goes on building its controls.
    if (WindowId() == 27) {
      // Queued, never deleted here: MakeWindow still holds the pointer it returns.
      m_closing = true;
      m_show = 0;
      windowMgr.PostDeleteWindow(this);
      // Leaving here keeps the control pointers null, which is why the destructor tests
      // m_passwordEdit.
      return;
    }
  }
  m_limit = 20;
  m_roomType = 0;
  m_limitTexts.clear();
  m_limitValues.clear();
  for (int limit : kLimits) {
    // Texts and values are filled in step, since SendMsg uses one row number to index both.
    m_limitTexts.push_back(std::to_string(limit) + " " + GetMsgStr(131));
    m_limitValues.push_back(limit);
  }
  m_typeTexts = {GetMsgStr(130)};
  m_typeValues = {0};
  m_closeButton =
      social::MakeButton(this, kIdMakeClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  m_closeButton->Move(w - 14, 3);
  m_closeButton->SetToolTip("Alt+C");
  PlainButton(this, ID_OK, "btn_ok", 189, 96);
  PlainButton(this, ID_CANCEL, "btn_cancel", 234, 96);
  social::MakeButton(this, kIdLimitList, "", "txtbox_btn_a.bmp", "txtbox_btn_b.bmp",
                     "txtbox_btn_c.bmp")
      ->Move(119, 46);
  social::MakeButton(this, kIdTypeList, "", "txtbox_btn_a.bmp", "txtbox_btn_b.bmp",
                     "txtbox_btn_c.bmp")
      ->Move(256, 46);
  m_titleEdit = social::MakeEdit(this, 45, 24, 228, 16, 36, 242);
  m_passwordEdit = social::MakeEdit(this, 182, 70, 90, 16, 8, 242, '*');
  // Index 0 is the public button and 1 the private one, the same numbering as m_privacy.
  const int radioX[2] = {44, 84}, radioW[2] = {40, 52}, radioMsg[2] = {201, 200};
  for (int i = 0; i < 2; ++i) {
    m_publicRadio[i] = new UIRadioButton;
    m_publicRadio[i]->Create(radioW[i], 12);
    m_publicRadio[i]->Move(radioX[i], 70);
    m_publicRadio[i]->SetText(GetMsgStr(radioMsg[i]));
    AddChild(m_publicRadio[i]);
  }
  // Must follow the loop, because it sends a message to both radio buttons.
  SetPrivacy(0);
  m_limitLabel = new UIStaticText;
  m_limitLabel->Create(68, 14);
  m_limitLabel->Move(48, 49);
  m_limitLabel->SetTextColor(242, 242, 242);
  m_limitLabel->SetText(m_limitTexts.back().c_str(), 0);
  AddChild(m_limitLabel);
  m_typeLabel = new UIStaticText;
  m_typeLabel->Create(68, 14);
  m_typeLabel->Move(187, 49);
  m_typeLabel->SetTextColor(242, 242, 242);
  m_typeLabel->SetText(m_typeTexts.front().c_str(), 0);
  AddChild(m_typeLabel);
  m_defPushId = ID_OK;
  windowMgr.SetFocus(m_titleEdit);
}

void UIChatRoomMakeWnd::SetPrivacy(int index) {
  // Anything but 1 counts as public, so m_privacy stays 0 or 1 and one of the two buttons is set.
  m_privacy = index == 1 ? 1 : 0;
  for (int i = 0; i < 2; ++i)
    m_publicRadio[i]->SendMsg(this, UM_SETSTATE, i == m_privacy ? 1 : 0, 0, 0, 0);
}

// The first failed check decides the message, and the dialog then stays open with its text. For a
// private room a password of 3 bytes is refused as too short, an empty one gets its own message,
// and 4 bytes pass.
void UIChatRoomMakeWnd::CheckAndSend(int32_t requestId) {
  const std::string title = m_titleEdit->GetText();
  const std::string password = m_passwordEdit->GetText();
  int refusal = 0;
  if (title.empty()) {
    refusal = kMsgNoTitle;
  } else if (g_wordFilter.HasBadWord(title.c_str())) {
    refusal = kMsgBadWord;
  } else if (GetServiceType() == SERVICE_AMERICA &&
             std::any_of(title.begin(), title.end(), [](char c) { return uint8_t(c) > 127; })) {
    // The cast to uint8_t matters where char is signed: a byte such as 0xB0 would be negative
    // there and never exceed 127.
    refusal = kMakeMsgAsciiOnly;
  } else if (m_privacy == 1 && password.size() < 4) {
    refusal = password.empty() ? kMsgNoPassword : kMsgShortPassword;
  }
  if (refusal) {
    windowMgr.ErrorMsg(GetMsgStr(refusal), 0, 1, 0, 0);
    return;
  }
  ChatRoomSettingsRecord request;
  // The local strings outlive the SendMode call below, so the text handed over stays valid while
  // the request is handled.
  request.title = title.c_str();
  request.password = password.c_str();
  request.isPublic = m_privacy == 0 ? 1 : 0;
  request.value2 = 0;
  request.limit = m_limit;
  request.value4 = -1;
  social::SendMode(requestId, reinterpret_cast<intptr_t>(&request));
  // Last step, because no member may be used once the dialog is gone. WindowId makes the settings
  // dialog delete itself and not window 27.
  windowMgr.DeleteWindow(WindowId());
}

// Both drop-downs share one list window, so an open one is deleted first, and m_dropDown remembers
// which list the later UM_COMBOBOX_SELECTED refers to.
void UIChatRoomMakeWnd::OpenDropDown(int which) {
  windowMgr.DeleteWindow(WID_TEXTLISTWND);
  UIWindow* list = windowMgr.MakeWindow(WID_TEXTLISTWND);
  if (!list) return;
  m_dropDown = which;
  const std::vector<std::string>& texts = which == 0 ? m_limitTexts : m_typeTexts;
  for (const std::string& text : texts)
    list->SendMsg(this, UM_LIST_ADDITEM, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
  list->SendMsg(this, UM_LIST_SELECT, 0, 0, 0, 0);
  const int rows = int(texts.size());
  // Rows are 16 pixels high and the list stops growing at three: the six limits get 48 pixels, the
  // single type 16.
  list->Resize(74, rows > 2 ? 48 : 16 * rows);
  list->SendMsg(this, UM_LIST_SETOWNER, WindowId(), 0, 0, 0);
  // The list opens under its own field: 45 pixels in for the limit, 137 + 45 = 182 for the type.
  list->Move(m_x + 137 * m_dropDown + 45, m_y + 64);
}

int UIChatRoomMakeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case ID_OK:
          CheckAndSend(MM_REQ_CREATE_CHATROOM);
          return 0;
        case ID_CANCEL:
        case kIdMakeClose:
          windowMgr.DeleteWindow(WindowId());
          return 0;
        case 149:
          // Both radio buttons use this command, so the sender tells them apart.
          SetPrivacy(sender == m_publicRadio[1] ? 1 : 0);
          return 0;
        case kIdLimitList:
          OpenDropDown(0);
          return 0;
        case kIdTypeList:
          OpenDropDown(1);
          return 0;
        default:
          return 0;
      }
    case UM_COMBOBOX_SELECTED: {
      const int row = int(a1);
      // The row is checked against the list that m_dropDown names; a row outside it changes
      // nothing.
      if (m_dropDown == 0 && row >= 0 && size_t(row) < m_limitValues.size()) {
        m_limitLabel->SetText(m_limitTexts[size_t(row)].c_str(), 0);
        m_limit = m_limitValues[size_t(row)];
      } else if (m_dropDown == 1 && row >= 0 && size_t(row) < m_typeValues.size()) {
        m_typeLabel->SetText(m_typeTexts[size_t(row)].c_str(), 0);
        m_roomType = m_typeValues[size_t(row)];
      }
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIChatRoomMakeWnd::OnDraw() {
  ClearDC(social::ChipColor(2, 2));
  DrawDialogFrame(this, m_caption);
}

// ---- settings ----

UIChatRoomChangeWnd::~UIChatRoomChangeWnd() = default;

int UIChatRoomChangeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                 intptr_t a3, intptr_t a4) {
  // Caught before the base class, which would answer OK with a request for a new room.
  if (message == UM_COMMAND && a1 == ID_OK) {
    CheckAndSend(MM_REQ_CHANGE_CHATROOM);
    return 0;
  }
  if (message == UM_SET_ROOM_INFO && a1) {
    const auto& info = *reinterpret_cast<const ChatRoomInfo*>(a1);
    m_limit = info.m_chatRoomLimit;
    const auto it = std::find(m_limitValues.begin(), m_limitValues.end(), m_limit);
    // A limit that is not in the list selects the last row, which keeps the index into
    // m_limitTexts valid.
    const size_t row =
        it == m_limitValues.end() ? m_limitValues.size() - 1 : size_t(it - m_limitValues.begin());
    m_limitLabel->SetText(m_limitTexts[row].c_str(), 0);
    m_passwordEdit->SetText(info.m_chatRoomPassword.c_str());
    m_titleEdit->SetText(info.m_chatRoomTitle.c_str());
    windowMgr.SetFocus(m_titleEdit);
    m_titleEdit->SelectAll();
    // The radios and the privacy sent with OK agree.
    SetPrivacy(info.m_chatRoomPublic == 0 ? 1 : 0);
    m_closeButton->SetToolTip("");
    Invalidate();
    return 0;
  }
  return UIChatRoomMakeWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- password ----

UIChatRoomEnterWnd::~UIChatRoomEnterWnd() {
  if (m_passwordEdit) m_passwordEdit->WipeText();
}

void UIChatRoomEnterWnd::SetShow(int flag) {
  UIFrameWnd::SetShow(flag);
  // The edit is still null if this runs before OnCreate.
  if (flag && m_passwordEdit) windowMgr.SetFocus(m_passwordEdit);
}

void UIChatRoomEnterWnd::OnCreate(int w, int h) {
  m_passwordEdit = social::MakeEdit(this, 15, 22, 90, 16, 8, 232, '*');
  m_prompt = new UIStaticText;
  m_prompt->Create(w - 30, 15);
  m_prompt->Move(15, 6);
  m_prompt->SetText(GetMsgStr(15), 0);
  AddChild(m_prompt);
  // In a 176 x 46 window the button lands at (121, 14).
  PlainButton(this, ID_OK, "btn_ok", w - 55, h - 32);
  m_defPushId = ID_OK;
  m_defCancelPushId = 0;
  windowMgr.SetFocus(m_passwordEdit);
}

int UIChatRoomEnterWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  if (message == UM_SET_ROOM_ID) {
    m_roomId = int32_t(a1);
    return 0;
  }
  if (message == UM_COMMAND && a1 == ID_OK) {
    const std::string password = m_passwordEdit->GetText();
    // The password pointer belongs to the local string, which lives until after the call. The room
    // id must have been set by UM_SET_ROOM_ID before; otherwise it is 0.
    social::SendMode(MM_REQ_JOIN_CHATROOM, m_roomId, reinterpret_cast<intptr_t>(password.c_str()));
    windowMgr.DeleteWindow(WID_CHATROOMENTERWND);
    return 0;
  }
  if (message == UM_COMMAND) return 0;
  // Goes straight to the frame window and skips the handler of the count window this class derives
  // from.
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

void UIChatRoomEnterWnd::OnDraw() {
  ClearDC(social::ChipColor(2, 2));
  DrawSysBox(0, 0, 0, 0);
}
