// UIMemorialDunWnd (window 144): the state of the party's instance-dungeon reservation (waiting
// with a rank, admitted with an entry deadline, or in progress with a mission deadline), a view of
// the session's dungeon state that the dungeon packets keep. Its Cancel button sends 0x02cf itself.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "session/session.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;

// The session's dungeon state under its names: the dungeon name (empty: no reservation), the state
// (0 waiting, 1 admitted, 2 in progress), the rank in the queue, the two deadlines (seconds since
// 1970) and whether the window is wanted (re-made at map entry).
namespace memorial {
inline std::string& Name() { return g_session.m_memorialText; }
inline int32_t& State() { return g_session.m_memorialValueB; }
inline int32_t& Rank() { return g_session.m_memorialValues[0]; }
inline int32_t& MissionDeadline() { return g_session.m_memorialValues[1]; }
inline int32_t& EnterDeadline() { return g_session.m_memorialValues[2]; }
inline int32_t& Wanted() { return g_session.m_memorialValueA; }
// A deadline in local time through the message-table format; "" when it cannot be converted.
std::string FormatDeadline(int64_t seconds, const char* format);
}  // namespace memorial

class UIMemorialDunWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kUmRefresh = 60;
  static constexpr uint16_t kCommandPacket = 0x02cf;

  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void Move(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  // Forgets the dungeon name (the window cannot be made again until the server sends a new one).
  static void ClearText() { memorial::Name().clear(); }
  // Places OK and Cancel and chooses the Enter default for the current state.
  void PlaceButtons();

  UIBitmapButton* m_okButton = nullptr;
  UIBitmapButton* m_cancelButton = nullptr;
};
