// libFuzzer target: the saved layout and the shortcut, skill-level and chat-option stores read from
// an arbitrary settings file (the player's file may be damaged or edited by hand), then the checks
// of every record when its window is made, and a save of what was read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::SettingsStore* store = [] {
    auto* s = new plat::SettingsStore;
    plat::UseSettingsStore(s);
    return s;
  }();
  if (!store->Parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  windowMgr.RemoveAllWindows();
  windowMgr.SetScreenSize(640, 480);
  windowMgr.LoadUIRectInfo();
  g_session.m_serverName = "fuzz";
  windowMgr.LoadShortcutItem();
  windowMgr.LoadSkillUseLevelInfo();
  windowMgr.LoadChatOption();
  for (int id : {WID_BASICINFOWND, WID_ITEMWND, WID_EQUIPWND, WID_STATUSWND, WID_OPTIONWND,
                 WID_QUESTWND, WID_SHORTCUTWND, WID_SKILLLISTWND, WID_MESSENGERGROUPWND})
    windowMgr.MakeWindow(id);
  windowMgr.RemoveAllWindows();
  windowMgr.SaveUIRectInfo();
  windowMgr.SaveShortcutItem();
  return 0;
}
