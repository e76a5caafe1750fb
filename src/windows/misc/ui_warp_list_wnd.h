// UIWarpListWnd (window 39): the destinations a warp skill offers. The server's map names become
// rows ("Random" and "cancel" read as their messages, other names as the map's display name); OK
// sends the chosen raw name back with the skill id, Cancel sends "cancel".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIListBox;

// Window messages of the warp list (27 adds an entry, as in the NPC menu).
enum : int32_t { UM_SET_WARP_SKILL = 59 };

class UIWarpListWnd : public UIFrameWnd {
 public:
  ~UIWarpListWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  const std::vector<std::string>& Rows() const;

  UIListBox* m_list = nullptr;
  int32_t m_skillId = 0;
  std::vector<std::string> m_names;

 private:
  void AddDestination(const char* text);
  void Answer(const std::string& name);
};
