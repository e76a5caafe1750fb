// The dungeon status window: button placement by state, the Cancel request and the state texts.
#include "windows/misc/ui_dungeon_wnd.h"

#include <cstdio>
#include <vector>

#include "game/requests/request_writer.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Shows the dungeon reservation held in the session and lets the party leader cancel it. The
// window keeps no copy of the state: PlaceButtons, OnDraw and SendMsg each read it afresh through
// the memorial accessors, so a change in the session shows after a kUmRefresh message, which
// places the buttons again and repaints. Cancel only sends a request and leaves the state as it
// is.
constexpr uint32_t kDunWhite = 0xFFFFFF, kDunBlack = 0x000000, kDunBorder = 0x8E8E8E;
// A button is hidden by moving it to this coordinate, outside the window, so its pointer stays
// valid and it can be brought back with Move.
constexpr int kDunOffWindow = -100;

}  // namespace

std::string memorial::FormatDeadline(int64_t seconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!format || !localtime_r(&t, &local)) return "";
  char text[128];
  // strftime returns 0 when the text does not fit the buffer, whose contents are then undefined;
  // building the string from n gives an empty string in that case.
  const size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

void UIMemorialDunWnd::OnCreate(int w, int h) {
  auto button = [this](int id, const char* base) {
    const std::string b = base;
    return hud::MakeButton(this, id, hud::UIPath((b + ".bmp").c_str()),
                           hud::UIPath((b + "_a.bmp").c_str()), hud::UIPath((b + "_b.bmp").c_str()),
                           kDunOffWindow, kDunOffWindow, nullptr, 42, 20);
  };
  m_okButton = button(ID_OK, "btn_ok");
  m_cancelButton = button(ID_CANCEL, "btn_cancel");
  hud::MakeSysButton(this, 134, "base", 3, 3);
  hud::MakeSysButton(this, 135, "close", w - 15, 3, "Alt+B");
  (void)h;
  // Both buttons start outside the window, so this call gives them their first places; it needs
  // both pointers set.
  PlaceButtons();
}

void UIMemorialDunWnd::PlaceButtons() {
  // OK is parked in every state; only Cancel can get a visible place here.
  m_okButton->Move(kDunOffWindow, kDunOffWindow);
  if (memorial::State() == 2) {
    m_cancelButton->Move(kDunOffWindow, kDunOffWindow);
    m_defPushId = ID_DEFAULT;
  } else if (g_session.m_isPartyLeader) {
    // Waiting or admitted: the leader may cancel; for anybody else the button and the Enter
    // default stay as they were (the server decides on a request).
    m_cancelButton->Move((m_w - m_cancelButton->m_w) / 2, m_h - 30);
    m_defPushId = ID_CANCEL;
  }
  InvalidateTree();
}

void UIMemorialDunWnd::Move(int x, int y) {
  UIFrameWnd::Move(x, y);
  // The position is read back from the members after the base call, so the session keeps where the
  // window really ended up.
  g_session.m_memorialWndX = m_x;
  g_session.m_memorialWndY = m_y;
}

int UIMemorialDunWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  switch (message) {
    case kUmRefresh:
      PlaceButtons();
      return 0;
    case UM_COMMAND:
      switch (a1) {
        case ID_OK:
          windowMgr.DeleteWindow(WID_STATUSLISTWND);
          return 0;
        case ID_CANCEL: {
          const int32_t state = memorial::State();
          // Only a waiting or admitted reservation can be cancelled; the state value itself, 0 or
          // 1, is sent as the command.
          if (state == 0 || state == 1)
            RequestWriter(kCommandPacket).U32(2, uint32_t(state)).Send();
          return 0;
        }
        case 135:
          // The close button hides the window instead of deleting it. Only in progress does it
          // also clear the wanted mark, so a window closed while waiting or admitted is still made
          // again at map entry.
          SetShow(0);
          if (memorial::State() == 2) memorial::Wanted() = 0;
          return 0;
        default:
          return 0;
      }
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIMemorialDunWnd::OnDraw() {
  const int w = m_w, h = m_h;
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\titlebar_left.bmp");
  hud::DrawUIBitmap(this, w - hud::UIBitmapWidth("basic_interface\\titlebar_right.bmp"), 0,
                    "basic_interface\\titlebar_right.bmp");
  // The count is rounded up so that no gap stays before the right end: for w 280 the middle is 256
  // pixels and 267 / 12 gives 22 tiles.
  for (int i = 0; i < (w - 24 + 11) / 12; ++i)
    hud::DrawUIBitmap(this, 12 + 12 * i, 0, "basic_interface\\titlebar_mid.bmp");
  // At 17 pixels or less there is room for the title bar pictures alone, so the text, body and
  // border are left out.
  if (h <= 17) return;
  TextOutA(17, 4, GetMsgStr(1336), 0, 0, 12, kDunWhite);
  TextOutA(16, 3, GetMsgStr(1336), 0, 0, 12, kDunBlack);
  DrawBox(0, 17, w, h - 19, kDunWhite);
  DrawBox(1, h - 2, w - 2, 1, kDunWhite);
  DrawBox(2, h - 1, w - 4, 1, kDunWhite);

  auto centred = [this, w](int y, const std::string& text) {
    uint32_t colour = kDunBlack;
    const int width = GetColorTextWidth(text.c_str(), 0, 0, 12, 0);
    TextOutWithColorCode((w - width) / 2, y, text.c_str(), 0, &colour, 0, 12);
  };
  const int32_t state = memorial::State();
  if (state >= 0 && state <= 2) {
    char name[160];
    std::snprintf(name, sizeof name, "%s[%s]%s", "^4169E1", memorial::Name().c_str(), "^000000");
    char headline[256];
    // The range check above keeps the message number within 1337 to 1339. The message is the
    // format string and takes the coloured name as its one argument.
    std::snprintf(headline, sizeof headline, GetMsgStr(1337 + state), name);
    centred(30, headline);
  }
  char line[512];
  if (state == 0) {
    std::snprintf(line, sizeof line, GetMsgStr(1342), memorial::Rank());
    centred((h - 17) / 2, line);
  } else if (state == 1 && memorial::EnterDeadline() != 0) {
    const std::string when = memorial::FormatDeadline(memorial::EnterDeadline(), GetMsgStr(1260));
    std::snprintf(line, sizeof line, GetMsgStr(1343), when.c_str());
    std::vector<std::string> lines;
    WrapText(line, &lines, w - 20);
    if (lines.size() >= 2) {
      // Each line takes 17 pixels and the block is centred with an offset: h 200 and 3 lines give
      // (200 - 51 - 72) / 2 + 40 = 78. A text that fits one line is centred at y 55 instead.
      const int top = (h - int(lines.size()) * 17 - 72) / 2 + 40;
      uint32_t colour = kDunBlack;
      for (size_t i = 0; i < lines.size(); ++i)
        TextOutWithColorCode(10, top + 17 * int(i), lines[i].c_str(), 0, &colour, 0, 12);
    } else {
      centred(55, line);
    }
  } else if (state == 2 && memorial::MissionDeadline() != 0) {
    TextOutA(10, 55, GetMsgStr(1344), 0, 0, 12, kDunBlack);
    const std::string when =
        memorial::FormatDeadline(memorial::MissionDeadline(), GetMsgStr(1260));
    std::snprintf(line, sizeof line, "^ff0000%s^ffffff", when.c_str());
    centred(75, line);
  }
  // The border comes last because its bottom line covers the white one drawn at h - 1 above.
  DrawBox(2, 0, w - 4, 1, kDunBorder);
  DrawBox(0, 2, 1, h - 4, kDunBorder);
  DrawBox(w - 1, 2, 1, h - 4, kDunBorder);
  DrawBox(2, h - 1, w - 4, 1, kDunBorder);
  // The four single pixels, one step in from each corner, join the shortened border lines into
  // rounded corners.
  for (const auto& [px, py] : {std::pair{1, 1}, {1, h - 2}, {w - 2, 1}, {w - 2, h - 2}})
    DrawBox(px, py, 1, 1, kDunBorder);
}
