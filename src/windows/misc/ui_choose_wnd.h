// UIChooseWnd (window 17): the NPC menu. The server's menu entries become rows of a list; OK
// answers the chosen entry's number + 1, Cancel answers -1 and closes the NPC windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"
#include "windows/misc/ui_question_wnds.h"

class UIListBox;

// Window messages of the menu (UM_SETNAID, 28, a1 = the NPC id).
enum : int32_t { UM_ADD_ENTRY = 27 };  // a1 = entry text

class UIChooseWnd : public UIFrameWnd {
 public:
  // The answer travels as one byte and 255 means cancel: entries numbered past this are not
  // offered.
  static constexpr int32_t kMaxEntries = 253;

  ~UIChooseWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The rows shown, in order.
  const std::vector<std::string>& Rows() const;

  int32_t m_entryCount = -1;
  std::vector<int32_t> m_entryNumbers;
  UIListBox* m_list = nullptr;
  int32_t m_npcId = 0;
  WndInfo* m_wndInfo = nullptr;

 private:
  void AddEntry(const char* text);
  void Ok();
  void Cancel();
};
