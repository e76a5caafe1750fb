// Shared pieces of the social windows.
#include "windows/social/social_util.h"

#include <algorithm>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "game/chat_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/chat_log_file.h"
#include "windows/social/chat_text_rules.h"

namespace social {
namespace {

// Gives the social windows common helpers for building controls, drawing bars, sending messages
// and saving logs. Controls made here are already added to the given parent when they are
// returned. For a typed line, RefusedForService can stop it first; ParseTypedCommand then leaves
// any argument text in the window manager's chat text, and SendCommand or SendWhisperLine passes
// the rest to the current mode through SendMode. OpenPopupMenu fills, sizes and places a menu, in
// that order.
constexpr int kUtilMsgAsciiOnly = 190;

}  // namespace

std::string BasicPic(const char* name) {
  return uictl::UIName((std::string("basic_interface\\") + name).c_str());
}

UIBitmapButton* MakeButton(UIWindow* parent, int id, const char* base, const char* normal,
                           const char* over, const char* pressed) {
  auto* b = new UIBitmapButton;
  const char* kinds[3] = {normal, over, pressed};
  for (int k = 0; k < 3; ++k)
    b->SetBitmapName(BasicPic((std::string(base) + kinds[k]).c_str()).c_str(), k);
  b->Create(b->m_bitmapMaxWidth > 0 ? b->m_bitmapMaxWidth : 12,
            b->m_bitmapMaxHeight > 0 ? b->m_bitmapMaxHeight : 12);
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

void ChatLine(const char* text, uint32_t color) {
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text), color, 0, 0);
}

int SendMode(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  Mode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a, b, c) : 0;
}

void ToggleChatOptionWindow() {
  if (!windowMgr.DeleteWindow(WID_CHATOPTIONWND)) windowMgr.MakeWindow(WID_CHATOPTIONWND);
}

bool RefusedForService(const std::string& line) {
  if (GetServiceType() != SERVICE_AMERICA) return false;
  // The cast matters where char is signed: a byte such as 0xB0 would otherwise be negative and
  // pass the test.
  for (char c : line)
    if (uint8_t(c) > 127) {
      ChatLine(GetMsgStr(kUtilMsgAsciiOnly), kRed);
      return true;
    }
  return false;
}

void SendWhisperLine(const std::string& line, const std::string& partner) {
  windowMgr.m_chatText = line;
  SendMode(MM_WHISPER, reinterpret_cast<intptr_t>(partner.c_str()));
}

TypedCommand ParseTypedCommand(const std::string& line) {
  TypedCommand command;
  const int32_t rest = g_session.ProcessChatCommand(line.c_str(), &command.id, command.args.data());
  // rest is an offset into the line: 6 in a 10-byte line keeps the last 4 bytes, and 10 gives an
  // empty text. A negative value leaves m_chatText as it was.
  if (rest >= 0 && size_t(rest) <= line.size()) windowMgr.m_chatText = line.substr(size_t(rest));
  return command;
}

void SendCommand(const TypedCommand& command) {
  // These pointers borrow the command's strings and the array lives on this stack frame, so the
  // array holds only until SendMode returns.
  const char* args[3] = {command.args[0].c_str(), command.args[1].c_str(), command.args[2].c_str()};
  SendMode(MM_PROCESS_COMMAND, command.id, reinterpret_cast<intptr_t>(args));
}

void DrawPictureBar(UIWindow* w, int y, const char* left, const char* mid, const char* right,
                    int step) {
  const CBitmapRes* l = uictl::SkinBitmap(BasicPic(left));
  const CBitmapRes* m = uictl::SkinBitmap(BasicPic(mid));
  const CBitmapRes* r = uictl::SkinBitmap(BasicPic(right));
  // A missing picture counts as 0 wide. The last middle tile can run past its stretch, so the
  // right picture is drawn after it to cover the overlap; step must be positive or the loop would
  // not end.
  const int lw = l ? l->m_width : 0, rw = r ? r->m_width : 0;
  if (m)
    for (int x = lw; x < w->m_w - rw; x += step) w->DrawBitmap(x, y, m, false);
  if (l) w->DrawBitmap(0, y, l, false);
  if (r) w->DrawBitmap(w->m_w - rw, y, r, false);
}

uint32_t ChipColor(int column, int row) {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetChipColor(column, row, &r, &g, &b);
  return uictl::Rgb(r, g, b);
}

UIEditCtrl* MakeEdit(UIWindow* parent, int x, int y, int w, int h, int limit, int light,
                     char mask) {
  auto* edit = new UIEditCtrl;
  edit->Create(w, h);
  edit->Move(x, y);
  edit->m_limit = limit;
  edit->m_maskChar = mask;
  edit->SetTextColor(light, light, light);
  parent->AddChild(edit);
  return edit;
}

UIPanel* MakeCornerGrip(UIWindow* parent, int size) {
  auto* grip = new UIPanel;
  grip->Create(size, size);
  grip->SetBitmap(uictl::UIName("btn_resize.bmp").c_str());
  grip->Resize(size, size);
  grip->SetEdge(UIPanel::kBottomRight);
  grip->Move(parent->m_w - 15, parent->m_h - 15);
  parent->AddChild(grip);
  return grip;
}

int SnapToSteps(int value, int minimum, int maximum) {
  value = std::min(value, maximum);
  // The size is rounded down to a whole step: 300 with limits 200 and 400 gives 200 + 32 * 3 =
  // 296. A value below the minimum gives the minimum.
  return minimum + 32 * (std::max(value - minimum, 0) / 32);
}

void PageLog(UIWindow* owner, UIChatLogList* log, int keyMessage) {
  constexpr int kKeyPageUp = 3;
  if (log && log->m_isVertScrEnabled)
    log->SendMsg(owner, keyMessage == kKeyPageUp ? UM_PAGE_UP : UM_PAGE_DOWN, 0, 0, 0, 0);
}

void SaveConversation(UIChatLogList& log, const char* folder, const std::string& name) {
  const std::string base = CleanLogBaseName(name, g_codePage);
  SaveChatLogFile(log, {folder, base, base, ""}, false);
}

void SaveConversationReport(UIChatLogList& log) {
  const std::string base = CleanLogBaseName(g_session.GetCharName(), g_codePage);
  SaveChatLogFile(log, {"Report", base, base, ""}, true);
}

void OpenPopupMenu(const std::vector<MenuItem>& items, int targetId) {
  constexpr int kAddString = 31, kFitSize = 30, kSetTarget = 83;
  if (items.empty()) return;
  UIWindow* menu = windowMgr.MakeWindow(WID_POPUPMENUWND);
  if (!menu) return;
  for (const MenuItem& item : items)
    menu->SendMsg(nullptr, kAddString, reinterpret_cast<intptr_t>(item.text.c_str()), 0, 0, 0);
  if (targetId) menu->SendMsg(nullptr, kSetTarget, targetId, 0, 0, 0);
  menu->SendMsg(nullptr, kFitSize, 0, 0, 0, 0);
  const UIMouseInput mouse = ReadUIMouseInput();
  // The menu must be sized by now, since its width sets the limit: on an 800-pixel screen a
  // 120-wide menu asked for at 751 moves to 680. The inner max keeps the clamp range valid for a
  // menu wider than the screen.
  const int x = std::clamp(mouse.x + 1, 0, std::max(windowMgr.ScreenWidth() - menu->m_w, 0));
  const int y = std::clamp(mouse.y + 1, 0, std::max(windowMgr.ScreenHeight() - menu->m_h, 0));
  menu->Move(x, y);
}

std::vector<std::string> PiecesForWidth(const char* text, int width) {
  std::vector<std::string> pieces;
  // A width of 320 gives 40 bytes a piece; very small widths still give 1, and a null text counts
  // as empty.
  WrapTextByWidth(text ? text : "", &pieces, std::max(width * 80 / 640, 1));
  return pieces;
}

}  // namespace social
