// UIChatRoomWnd (window 28): the chat room the player is in: its title and member count, its
// conversation, the member list (owner first in colour, by name), the typed line to the room or as
// a whisper to the selected member, the member menu (expel, hand over, settings, befriend, save)
// and the conversation and report saves.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/game_mode.h"
#include "ui/chat_log_saver.h"
#include "ui/ui_frame_wnd.h"
#include "windows/social/social_util.h"

class UIBitmapButton;
class UIChatLogList2;
class UIChatLogList3;
class UIHistoryEditCtrl;
class UIPanel;
class UIStaticText;
struct WndInfo;

// The chat room windows' messages.
enum : int32_t {
  UM_SET_ROOM_INFO = 34,
  UM_CLEAR_MEMBERS = 43,
  UM_ADD_MEMBER = 44,
  UM_REMOVE_MEMBER = 45,
  UM_SET_MEMBER_ROLE = 46,
  UM_SET_ROOM_ID = 47,
  UM_SET_LAYOUT = 53,
};

class UIChatRoomWnd : public UIFrameWnd, public UIChatLogSaver {
 public:
  ~UIChatRoomWnd() override;
  void Move(int x, int y) override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void SaveChat();
  // UIChatLogSaver
  void SaveLog() override { SaveChat(); }
  void SaveReport() override;

  // The member names in list order.
  std::vector<std::string> MemberRows() const;

  ChatRoomInfo m_roomInfo;
  std::map<std::string, int32_t> m_members;  // name -> role (0 owner, 1 member)
  std::vector<social::MenuItem> m_menuItems;
  UIStaticText* m_titleLabel = nullptr;
  UIChatLogList2* m_log = nullptr;
  UIChatLogList3* m_memberList = nullptr;
  UIHistoryEditCtrl* m_inputEdit = nullptr;
  UIPanel* m_resizeGrip = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  WndInfo* m_wndInfo = nullptr;

 private:
  void Layout(int w, int h);
  void SetTitleText();
  void AddRoomLine(const char* text, uint32_t color);
  void RebuildMembers();
  void AddMemberRow(const std::string& name, int32_t role);
  void SendTypedLine();
  // The selected member's name, empty for none or the player.
  std::string SelectedMember() const;
  void OpenMenu();
  void RunMenuCommand(int item);
};

// The speaker markers of the join and leave lines ("(" name + marker).
const char* ChatRoomJoinMarker();
const char* ChatRoomLeaveMarker();
