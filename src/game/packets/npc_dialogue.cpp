// The NPC dialogue packets: a page of the NPC's text, the next and close steps, and a menu. They
// open and feed the talk window (16) and the menu window (17) and keep the game mode busy while
// the conversation runs.
#include <string>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "ui/language/language.h"
#include "ui/ui_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_say_dialog_wnd.h"

namespace {

constexpr uint32_t kTextOffset = 8;
// The page and menu texts are kept in buffers of these sizes with their ending zero.
constexpr size_t kTextBuffer = 2048;
constexpr size_t kMenuBuffer = 2056;
constexpr uint32_t kGermanLangId = 31;

// The text after the 8-byte head, bounded by the packet (and by a zero byte inside it) and cut on
// a character boundary so that `room` bytes hold it; false for a packet shorter than the head.
bool ReadDialogueText(PacketView packet, size_t room, uint32_t* npcId, std::string* text) {
  std::string bytes;
  if (!packet.U32(4, *npcId) || !packet.Bytes(kTextOffset, packet.Size() - kTextOffset, bytes))
    return false;
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  const char* cut = begin;
  while (cut < end) {
    const char* next = UICharNext(cut, end);
    if (size_t(next - begin) > room) break;
    cut = next;
  }
  text->assign(begin, cut);
  return true;
}

}  // namespace

void GameMode::OnNpcSay(PacketView packet) {
  uint32_t npcId = 0;
  std::string prefix;
  if (GetServiceType() == SERVICE_GERMANY) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "|%02x", unsigned(GetCharsetFromLangId(kGermanLangId)) & 0xFF);
    prefix = tag;
  }
  std::string text;
  if (!ReadDialogueText(packet, kTextBuffer - 1 - prefix.size(), &npcId, &text)) return;
  text.insert(0, prefix);
  m_isBusy = 1;
  m_npcTalkId = int32_t(npcId);
  if (UIWindow* w = windowMgr.MakeWindow(WID_SAYDIALOGWND))
    w->SendMsg(nullptr, UM_SAY_TEXT, reinterpret_cast<intptr_t>(text.c_str()), int32_t(npcId), 0,
               0);
}

void GameMode::OnNpcWaitNext(PacketView packet) {
  uint32_t npcId = 0;
  if (!packet.U32(2, npcId)) return;
  m_isBusy = 1;
  m_npcTalkId = int32_t(npcId);
  if (UIWindow* w = windowMgr.MakeWindow(WID_SAYDIALOGWND))
    w->SendMsg(nullptr, UM_SHOW_NEXT, 0, 0, 0, 0);
}

void GameMode::OnNpcClose(PacketView packet) {
  uint32_t npcId = 0;
  if (!packet.U32(2, npcId)) return;
  if (UIWindow* talk = windowMgr.WindowOf(WID_SAYDIALOGWND)) {
    talk->SendMsg(nullptr, UM_HIDE_NEXT, 0, 0, 0, 0);
    talk->SendMsg(nullptr, UM_SHOW_CLOSE, 0, 0, 0, 0);
    return;
  }
  m_isBusy = 0;
  m_npcTalkId = int32_t(npcId);
  windowMgr.DeleteWindow(WID_SAYDIALOGWND);
  windowMgr.DeleteWindow(WID_CHOOSEWND);
}

void GameMode::OnNpcMenu(PacketView packet) {
  uint32_t npcId = 0;
  std::string text;
  if (!ReadDialogueText(packet, kMenuBuffer - 1, &npcId, &text)) return;
  m_isBusy = 1;
  // A new menu starts from an empty window.
  windowMgr.DeleteWindow(WID_CHOOSEWND);
  UIWindow* menu = windowMgr.MakeWindow(WID_CHOOSEWND);
  if (!menu) return;
  // Runs of ':' and ':' at either end give no entry.
  size_t start = 0;
  while (start <= text.size()) {
    size_t stop = text.find(':', start);
    if (stop == std::string::npos) stop = text.size();
    if (stop > start) {
      const std::string entry = text.substr(start, stop - start);
      menu->SendMsg(nullptr, UM_ADD_ENTRY, reinterpret_cast<intptr_t>(entry.c_str()), 0, 0, 0);
    }
    start = stop + 1;
  }
  menu->SendMsg(nullptr, UM_SETNAID, int32_t(npcId), 0, 0, 0);
  if (UIWindow* talk = windowMgr.WindowOf(WID_SAYDIALOGWND))
    talk->SendMsg(nullptr, UM_HIDE_NEXT, 0, 0, 0, 0);
}
