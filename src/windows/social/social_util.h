// Shared pieces of the social windows: their bitmap names and buttons, chat lines, the mode
// messages they send, and the handling of a typed line (the service's ASCII rule, whispers and
// chat commands).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIChatLogList;
class UIEditCtrl;
class UIPanel;
class UIWindow;

// Window ids of the chat windows that the window manager's id list does not name.
enum : int32_t {
  WID_CHATROOMMAKEWND = 27,
  WID_CHATROOMCHANGEWND = 30,
  WID_FRIENDOPTIONWND = 68,
  WID_CHATMACROWND = 86,
  WID_EMOTIONLISTWND = 87,
  WID_CHATOPTIONWND = 139,
};

namespace social {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

// "유저인터페이스\basic_interface\" + name.
std::string BasicPic(const char* name);
// A bitmap button of the pictures base + normal, base + over and base + pressed in the
// basic_interface folder, created at its bitmap size with the id and added to the parent.
UIBitmapButton* MakeButton(UIWindow* parent, int id, const char* base, const char* normal,
                           const char* over, const char* pressed);
// A chat line of kind 0 through the window manager.
void ChatLine(const char* text, uint32_t color);
// Mode::SendMsg of the current mode (0 without one).
int SendMode(int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
// Closes the chat option window when it is open, else opens it.
void ToggleChatOptionWindow();

// Service type 1 takes ASCII lines only: true (and the refusal shown in red) for any other.
bool RefusedForService(const std::string& line);
// The window manager's chat text becomes the line; the mode gets MM_WHISPER to the partner.
void SendWhisperLine(const std::string& line, const std::string& partner);

struct TypedCommand {
  int32_t id = 0;
  std::array<std::string, 3> args;
};
// The line through the chat-command parser; the chat text becomes the line's argument text when
// it has one.
TypedCommand ParseTypedCommand(const std::string& line);
// MM_PROCESS_COMMAND with the command id and its argument strings.
void SendCommand(const TypedCommand& command);

// A bar of three basic_interface pictures across the window at y: left, the middle one every
// `step` pixels, right (the title and button bars of the social windows).
void DrawPictureBar(UIWindow* w, int y, const char* left, const char* mid, const char* right,
                    int step);
// A colour of the skin's colour chip in the window drawing's order.
uint32_t ChipColor(int column, int row);

// A child edit box of w x h at (x, y) holding at most `limit` bytes in the light text colour
// (grey level `light`), shown as `mask` characters when it is not 0.
UIEditCtrl* MakeEdit(UIWindow* parent, int x, int y, int w, int h, int limit, int light,
                     char mask = 0);
// The corner resize grip (bottom right) of a size x size picture, added to the parent.
UIPanel* MakeCornerGrip(UIWindow* parent, int size);
// A size asked for by a grip: at most `maximum`, then in 32-pixel steps above `minimum`.
int SnapToSteps(int value, int minimum, int maximum);
// Page Up and Page Down keys (the window messages 3 and 4) to a log with a scroll bar.
void PageLog(UIWindow* owner, UIChatLogList* log, int keyMessage);
// The conversation saved under a cleaned name in `folder`; the report under the player's own
// name in "Report" with the key line.
void SaveConversation(UIChatLogList& log, const char* folder, const std::string& name);
void SaveConversationReport(UIChatLogList& log);

// One item of a window's right-click menu.
struct MenuItem {
  std::string text;
  int32_t command = 0;
};
// Opens the popup menu (window 18) with the items at the mouse position + 1, kept on the screen;
// its choice goes to window `targetId` (0: to the game mode). Nothing for no items.
void OpenPopupMenu(const std::vector<MenuItem>& items, int targetId);

// The texts of a line cut for a log of `width` pixels: pieces of width * 80 / 640 bytes.
std::vector<std::string> PiecesForWidth(const char* text, int width);

}  // namespace social
