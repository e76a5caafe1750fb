// UIWindowMgr's modal boxes (ErrorMsg, WaitMsg, InputNumberMsg) with the modal run that runs
// whole frames of the current mode until the box answers, the whisper-name selection of the chat
// window and the add-friend request the manager sends itself.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app_globals.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "net/server_connection.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "ui/whisper_name_list.h"

namespace {

constexpr uint16_t kPacketAddFriend = 0x0202;
constexpr size_t kAddFriendNameBytes = 24;

UIWhisperNameList* WhisperList(UIWindow* chat) { return dynamic_cast<UIWhisperNameList*>(chat); }

}  // namespace

void MakeAddFriendPacket(const char* name, uint8_t out[kAddFriendPacketSize]) {
  // The name field is zero-filled first: nothing behind a short name's zero is left over.
  std::memset(out, 0, kAddFriendPacketSize);
  out[0] = uint8_t(kPacketAddFriend & 0xFF);
  out[1] = uint8_t(kPacketAddFriend >> 8);
  if (name) std::memcpy(out + 2, name, std::min(std::strlen(name), kAddFriendNameBytes));
}

void UIWindowMgr::BeginModal(UIWindow* box, bool dropFocus) {
  AddWindow(box);
  ReleaseCapture();
  if (dropFocus && m_focusWnd) {
    UIWindow* focus = m_focusWnd;
    m_focusWnd = nullptr;
    focus->OnKillFocus();
  }
  m_modalWnd = box;
  m_modalResult = 0;
}

int UIWindowMgr::RunModal(UIWindow* box, int answerOnQuit) {
  int result = answerOnQuit;
  while (!g_quitRequested) {
    if (m_modalResult != 0) {
      result = m_modalResult;
      if (m_lastHitWnd == box) m_lastHitWnd = nullptr;
      PostDeleteWindow(box);
      break;
    }
    if (Mode* mode = g_modeMgr.GetCurMode()) {
      mode->OnUpdate();
    } else {
      // No mode runs frames that could answer: the box ends as on a quit.
      PostDeleteWindow(box);
      break;
    }
  }
  m_modalWnd = nullptr;
  FocusFirstEdit();
  return result;
}

int UIWindowMgr::ErrorMsg(const char* text, int kind, int enterFirst, int addToOpen,
                          uint32_t timeoutMs) {
  if (m_modalWnd) {
    if (addToOpen)
      m_modalWnd->SendMsg(nullptr, UM_SET_MSGBOX_TEXT, reinterpret_cast<intptr_t>(text), 0, 0, 0);
    return ID_CANCEL;
  }
  auto* box = new UIOkCancelBox;
  box->Init(text, kind, enterFirst, timeoutMs);
  BeginModal(box, true);
  return RunModal(box, ID_OK);
}

int UIWindowMgr::WaitMsg(const char* text, uint32_t timeoutMs) {
  if (m_modalWnd) return ID_CANCEL;
  auto* box = new UIMessageBox;
  box->Init(text, timeoutMs);
  BeginModal(box, true);
  // A quit is no expiry: the countdown's caller must not go on as if it had run out.
  return RunModal(box, -1);
}

int UIWindowMgr::InputNumberMsg() {
  if (m_modalWnd) return ID_CANCEL;
  auto* box = new UIDeleteCharInputBox;
  box->Create(280, 48);
  box->Move(MessageBoxX(ScreenWidth()), MessageBoxY(ScreenHeight()));
  BeginModal(box, false);
  // A quit is no confirmation: 118 would delete the character.
  const int result = RunModal(box, -1);
  if (box->m_edit) {
    // Wiped while it may still hold the focus, so the language object's copy goes too.
    box->m_edit->WipeText();  // the box is only queued for deletion
    if (m_focusWnd == box->m_edit) SetFocus(nullptr);
  }
  return result;
}

void UIWindowMgr::AddWhisperName(const std::string& name) {
  UIWhisperNameList* list = WhisperList(m_windows[WID_CHATWND]);
  if (!list) return;
  std::vector<std::string>& names = list->WhisperNames();
  auto it = std::find(names.begin(), names.end(), name);
  int index = int(it - names.begin());
  if (it == names.end()) names.push_back(name);
  list->WhisperSelection() = index;
  m_windows[WID_CHATWND]->SendMsg(list->WhisperNameCombo(), UM_COMBOBOX_SELECTED, index, 0, 0, 0);
}

void UIWindowMgr::AddWhisperNameToList(const std::string& name) {
  UIWhisperNameList* list = WhisperList(m_windows[WID_CHATWND]);
  if (!list) return;
  std::vector<std::string>& names = list->WhisperNames();
  if (std::find(names.begin(), names.end(), name) != names.end()) return;
  const int oldLength = int(names.size());
  names.push_back(name);
  if (list->WhisperSelection() >= oldLength) list->WhisperSelection() = int(names.size());
}

void UIWindowMgr::SendPacket0202(const char* name) {
  uint8_t packet[kAddFriendPacketSize];
  MakeAddFriendPacket(name, packet);
  SendFixedRequest(packet, sizeof packet);
}
