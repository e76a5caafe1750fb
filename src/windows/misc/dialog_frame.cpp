// The frame pieces of the dialog and information windows.
#include "windows/misc/dialog_frame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/formats/bitmap_res.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace dlg {

namespace {

// Draws skin pictures and chip colours straight into the window passed in, and adds helpers for
// word tables, layout records, date texts, lists and questions. Nothing is remembered between
// calls, so later pieces lie over earlier ones and the order of calls shows on screen. A picture
// that is not found is left out and the other pieces are still drawn. TakeWndInfo and StoreWndRect
// work as a pair on one record: the first places the window from it, the second writes the place
// and size back.
const CBitmapRes* Basic(const char* name, bool flash) {
  std::string rest = std::string("basic_interface\\") + name + (flash ? "2.bmp" : ".bmp");
  return uictl::SkinBitmap(hud::UIPath(rest.c_str()));
}

}  // namespace

uint32_t Chip(int column, int row) { return g_skinMgr.GetChipColorRef(column, row); }

void DrawTitleBar(UIWindow* w, bool midFirst, bool flash) {
  const CBitmapRes* left = Basic("titlebar_left", flash);
  const CBitmapRes* right = Basic("titlebar_right", flash);
  const CBitmapRes* mid = Basic("titlebar_mid", flash);
  auto tiles = [&] {
    if (!mid) return;
    // The count is rounded up, so the last tile can run past the middle: at width 280, 22 tiles
    // are drawn and the last starts at 264, with the middle ending at 268. With midFirst the right
    // end piece covers that overlap; otherwise the tile lies over it.
    for (int i = 0; i < CeilDiv(w->m_w - 24, 12); ++i) w->DrawBitmap(12 + 12 * i, 0, mid, false);
  };
  if (midFirst) tiles();
  if (left) w->DrawBitmap(0, 0, left, false);
  if (right) w->DrawBitmap(w->m_w - right->m_width, 0, right, false);
  if (!midFirst) tiles();
}

void DrawTitle(UIWindow* w, const char* title, int dy) {
  if (!title) return;
  w->TextOutA(17, 3 + dy, title, 0, 0, 12, 0x00FFFFFF);
  w->TextOutA(16, 2 + dy, title, 0, 0, 12, 0x00000000);
}

void DrawSideLines(UIWindow* w) {
  const uint32_t line = Chip(20, 6);
  w->DrawBox(0, 17, 1, w->m_h - 38, line);
  w->DrawBox(w->m_w - 1, 17, 1, w->m_h - 38, line);
}

void DrawBottomCorners(UIWindow* w, const char* left, const char* right) {
  const CBitmapRes* l = uictl::SkinBitmap(hud::UIPath(left));
  const CBitmapRes* r = uictl::SkinBitmap(hud::UIPath(right));
  if (l) w->DrawBitmap(0, w->m_h - l->m_height, l, false);
  if (r) w->DrawBitmap(w->m_w - r->m_width, w->m_h - r->m_height, r, false);
}

void DrawButtonBar(UIWindow* w) {
  const CBitmapRes* left = Basic("btnbar_left2", false);
  const CBitmapRes* right = Basic("btnbar_right2", false);
  const CBitmapRes* mid = Basic("btnbar_mid2", false);
  // The tiles go first so that the corner pieces cover the overshoot of the last one.
  if (mid)
    for (int i = 0; i < CeilDiv(w->m_w - 42, 21); ++i)
      w->DrawBitmap(21 + 21 * i, w->m_h - mid->m_height, mid, false);
  if (left) w->DrawBitmap(0, w->m_h - left->m_height, left, false);
  if (right) w->DrawBitmap(w->m_w - right->m_width, w->m_h - right->m_height, right, false);
}

void DrawPanelFrame(UIWindow* w, const char* title) {
  DrawTitleBar(w, false);
  if (title) w->TextOutA(5, 2, title, 0, 0, 12, 0);
  w->DrawBox(0, 17, w->m_w, w->m_h - 17, Chip(14, 6));
  // Inset by one pixel left and right only, so the first fill stays visible as two side lines.
  w->DrawBox(1, 17, w->m_w - 2, w->m_h - 17, Chip(2, 2));
  DrawBottomCorners(w, "sysboxs_ld.bmp", "sysboxs_rd.bmp");
}

}  // namespace dlg

namespace dlg {

int32_t WordFor(int32_t value, int32_t from, const WordRow* rows, size_t count, int32_t other) {
  // The first row whose upTo reaches the value wins. With from 1 and rows up to 10 and 20, 10
  // takes the first row, 11 the second, and 0 or 21 gives other.
  if (value < from) return other;
  for (size_t i = 0; i < count; ++i)
    if (value <= rows[i].upTo) return rows[i].msg;
  return other;
}

void TakeWndInfo(UIWindow* w, WndInfo** slot, intptr_t record) {
  *slot = reinterpret_cast<WndInfo*>(record);
  // The slot is already set here, so a null record clears it and leaves the window where it is.
  if (!*slot) return;
  windowMgr.CheckWndInfo(*slot);
  w->Move((*slot)->x, (*slot)->y);
}

std::string LocalTimeText(std::time_t when, const char* pattern) {
  std::tm local{};
  if (!pattern || !localtime_r(&when, &local)) return "";
  std::string safe;
  for (const char* p = pattern; *p; ++p) {
    // Both characters are copied together, so the second half of "%%" is not read as a new '%'.
    // The p[1] test matters because strchr also finds the closing zero. "%m %s" becomes "%m %%s"
    // and prints the "%s" literally.
    if (*p == '%' && p[1] && std::strchr("mdHM%", p[1])) {
      safe += *p++;
      safe += *p;
    } else if (*p == '%') {
      safe += "%%";
    } else {
      safe += *p;
    }
  }
  char text[128] = {};
  // A result of 0 means the text did not fit or was empty; the buffer must not be read after an
  // overflow.
  if (std::strftime(text, sizeof text, safe.c_str(), &local) == 0) return "";
  return text;
}

void StoreWndRect(const UIWindow* w, WndInfo* record) {
  if (!record) return;
  record->x = w->m_x;
  record->y = w->m_y;
  record->w = w->m_w;
  record->h = w->m_h;
}

UIMessageTextList* AddTextList(UIWindow* parent, int x, int y, int w, int h, uint32_t bg) {
  auto* list = new UIMessageTextList;
  list->Create(x, y, w, h, 0);
  // Red is the low byte: 0x00F0E0D0 gives red 208, green 224, blue 240.
  list->m_textBgR = int(bg & 0xFF);
  list->m_textBgG = int(bg >> 8 & 0xFF);
  list->m_textBgB = int(bg >> 16 & 0xFF);
  parent->AddChild(list);
  return list;
}

UIListBox* AddChoiceList(UIWindow* w, int width, int height) {
  auto* list = new UIListBox;
  // The lower limits keep a tiny window's list usable: 280 x 120 gives a list of 256 x 65, 40 x 80
  // one of 20 x 30.
  list->Create(12, 26, std::max(width - 24, 20), std::max(height - 55, 30), 0);
  list->m_bgR = list->m_bgG = list->m_bgB = 240;
  list->SetId(ID_OK);
  w->AddChild(list);
  AddSkinButton(w, "btn_ok", ID_OK, width - 92, height - 24);
  AddSkinButton(w, "btn_cancel", ID_CANCEL, width - 46, height - 24);
  return list;
}

bool AskYes(const char* text) { return windowMgr.ErrorMsg(text, 2) == ID_YES; }

}  // namespace dlg
