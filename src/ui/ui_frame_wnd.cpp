// UIFrameWnd: dragging with the fade, snapping and dock moves, default buttons, and the item icon,
// item slot and system-box drawing; UIPlaceholderWnd for window classes not built yet.
#include "ui/ui_frame_wnd.h"

#include <cstdio>

#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "platform/clock.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kDragAlpha = 128;

const CBitmapRes* GetBitmap(const char* name) {
  return dynamic_cast<const CBitmapRes*>(GetResourceManager()->GetRes(name));
}

// An interface picture by its name after the interface folder, through the skin path; null
// without an error box when it is missing (an item without its icon is drawn without it, every
// frame, so a box would come back at once).
const CBitmapRes* GetUIBitmap(const char* name) {
  std::string path = Korean("유저인터페이스\\");
  path += name;
  const char* file = GetUISkinPath(path.c_str());
  if (!GetResourceManager()->Exists(file)) return nullptr;
  return GetBitmap(file);
}

}  // namespace

UIFrameWnd::UIFrameWnd() = default;
UIFrameWnd::~UIFrameWnd() = default;

void UIFrameWnd::Move(int x, int y) {
  m_x = x;
  m_y = y;
  OnMove();
}

void UIFrameWnd::OnMove() {
  int ox = 0, oy = 0;
  UIWindowMgr& mgr = GetWindowMgr();
  mgr.SnapWindow(this, &ox, &oy, 0);
  m_x += ox;
  m_y += oy;
  mgr.UpdateSnapRect(this);
}

void UIFrameWnd::SaveOrgPos() {
  m_orgX = m_x;
  m_orgY = m_y;
}

void UIFrameWnd::MoveDelta(int dx, int dy) {
  m_x = m_orgX + dx;
  m_y = m_orgY + dy;
}

void UIFrameWnd::OnLBtnDown(int x, int y) {
  UIWindowMgr& mgr = GetWindowMgr();
  mgr.SetCapture(this);
  GetGlobalCoor(&x, &y);
  m_dragOffsetX = x;
  m_dragOffsetY = y;
  m_orgX = m_x;
  m_orgY = m_y;
  m_targetAlpha = kDragAlpha;
  m_fadeStartTime = plat::TimeMs();
  GetDockGroup().BeginDrag(this);
}

void UIFrameWnd::OnMouseMove(int x, int y) {
  UIWindowMgr& mgr = GetWindowMgr();
  if (mgr.GetCapture() != this) return;
  GetGlobalCoor(&x, &y);
  const int dx = x - m_dragOffsetX, dy = y - m_dragOffsetY;
  UIDockGroup& dock = GetDockGroup();
  if (!dock.IsMember(this)) {
    Move(m_orgX + dx, m_orgY + dy);
    return;
  }
  MoveDelta(dx, dy);
  int sx = 0, sy = 0, gx = dx, gy = dy;
  mgr.SnapWindow(this, &sx, &sy, 0);
  dock.GetSnapOffset(this, &gx, &gy);
  // Per axis the larger pull wins, the group's on a tie.
  const int ox = std::abs(sx) > std::abs(gx) ? sx : gx;
  const int oy = std::abs(sy) > std::abs(gy) ? sy : gy;
  MoveDelta(dx + ox, dy + oy);
  mgr.UpdateSnapRect(this);
  dock.MoveMembers(this, dx + ox, dy + oy);
}

void UIFrameWnd::OnLBtnUp(int, int) {
  UIWindowMgr& mgr = GetWindowMgr();
  if (mgr.GetCapture() != this) return;
  m_targetAlpha = 255;
  m_fadeStartTime = plat::TimeMs();
  mgr.ReleaseCapture();
  GetDockGroup().EndDrag(this);
}

int UIFrameWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  if (message == UM_ENTER) {
    if (m_defPushId != 0) SendMsg(this, UM_COMMAND, m_defPushId, 0, 0, 0);
    return 0;
  }
  if (message == UM_DEFAULT2) {
    if (m_defCancelPushId != 0) SendMsg(this, UM_COMMAND, m_defCancelPushId, 0, 0, 0);
    return 0;
  }
  UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  return 0;
}

void UIFrameWnd::DrawItemIcon(int x, int y, const ItemInfo& item, int identified, int small) {
  DrawItemBitmap(x, y, item, identified);
  if (item.m_num == 0) return;
  char count[16];
  std::snprintf(count, sizeof count, "%d", item.m_num);
  if (small) {
    TextOutA(x + 16, y + 20, count, 0, 0, 11, 0x000000);
    return;
  }
  const int tx = item.m_num < 1000 ? x + 14 : x;
  TextOutA(tx + 1, y + 15, count, 0, 0, 11, 0xFFFFFF);
  TextOutA(tx - 1, y + 15, count, 0, 0, 11, 0xFFFFFF);
  TextOutA(tx, y + 16, count, 0, 0, 11, 0xFFFFFF);
  TextOutA(tx, y + 14, count, 0, 0, 11, 0xFFFFFF);
  TextOutA(tx, y + 15, count, 0, 0, 11, 0x000000);
}

void UIFrameWnd::DrawItemBitmap(int x, int y, const ItemInfo& item, int identified) {
  DrawItemBitmapByName(x, y, item.m_itemName.c_str(), identified || item.m_isIdentified);
}

void UIFrameWnd::DrawItemBitmapByName(int x, int y, const char* itemName, int identified) {
  ItemInfo item;
  item.m_itemName = itemName ? itemName : "";
  item.m_isIdentified = identified ? 1 : 0;
  // Icons are always the interface folder's own: neither a skin nor a translated folder
  // replaces them.
  const std::string path = Session::GetItemBmpPath(item.GetResName());
  if (!GetResourceManager()->Exists(path.c_str())) return;
  if (const CBitmapRes* bitmap = GetBitmap(path.c_str())) DrawBitmap(x, y, bitmap, true);
}

void UIFrameWnd::DrawItemSlot(int x, int y) {
  if (const CBitmapRes* bitmap = GetUIBitmap("basic_interface\\itemwin_mid.bmp"))
    DrawBitmap(x, y, bitmap, false);
}

void UIFrameWnd::DrawSysBox(int x, int y, int w, int h) {
  if (w == 0) w = m_w;
  if (h == 0) h = m_h;
  auto draw = [this](const char* name, int px, int py, bool alignRight, bool alignBottom, int right,
                     int bottom) {
    const CBitmapRes* b = GetUIBitmap(name);
    if (!b) return;
    DrawBitmap(alignRight ? right - b->m_width : px, alignBottom ? bottom - b->m_height : py, b,
               false);
  };
  // Tiles of 14 pixels; the count rounds (size - 28) / 14 up.
  const int n = w > 28 ? (w - 28 + 13) / 14 : 0;
  const int m = h > 28 ? (h - 28 + 13) / 14 : 0;
  for (int i = 0; i < n; ++i) draw("sysbox_mu.bmp", x + 14 + 14 * i, y, false, false, 0, 0);
  draw("sysbox_lu.bmp", x, y, false, false, 0, 0);
  draw("sysbox_ru.bmp", 0, y, true, false, x + w, 0);
  for (int j = 0; j < m; ++j) {
    draw("sysbox_lm.bmp", x, y + 14 + 14 * j, false, false, 0, 0);
    draw("sysbox_rm.bmp", 0, y + 14 + 14 * j, true, false, x + w, 0);
  }
  for (int i = 0; i < n; ++i) draw("sysbox_md.bmp", x + 14 + 14 * i, 0, false, true, 0, y + h);
  draw("sysbox_ld.bmp", x, 0, false, true, 0, y + h);
  draw("sysbox_rd.bmp", 0, 0, true, true, x + w, y + h);
  // The inside takes the skin's colour chip at (2, 2), turned into GDI order.
  if (const CBitmapRes* chip = GetUIBitmap("colorchip.bmp")) {
    const uint32_t rgb = chip->GetPixel(2, 2);
    const uint32_t gdi = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    DrawBox(x + 14, y + 14, w - 28, h - 28, gdi);
  }
}

void UIFrameWnd::DrawItemWndFrame(const char* title) {
  const int w = m_w, h = m_h;
  auto ceilDiv = [](int a, int b) { return a > 0 ? (a + b - 1) / b : 0; };
  auto floorDiv = [](int a, int b) { return a > 0 ? a / b : 0; };
  const uint32_t chip = g_skinMgr.GetChipColorRef(2, 2);
  // Pieces smaller than the usual skin's leave nothing undrawn.
  ClearDC(chip);
  const CBitmapRes* left = GetUIBitmap("basic_interface\\titlebar_left.bmp");
  const CBitmapRes* right = GetUIBitmap("basic_interface\\titlebar_right.bmp");
  const CBitmapRes* mid = GetUIBitmap("basic_interface\\titlebar_mid.bmp");
  if (left) DrawBitmap(0, 0, left, false);
  if (right) DrawBitmap(w - right->m_width, 0, right, false);
  if (mid)
    for (int i = 0; i < ceilDiv(w - 24, 12); ++i) DrawBitmap(12 + 12 * i, 0, mid, false);
  if (h == 17) return;  // folded to its title bar
  const CBitmapRes* sideL = GetUIBitmap("basic_interface\\itemwin_left.bmp");
  const CBitmapRes* sideR = GetUIBitmap("basic_interface\\itemwin_right.bmp");
  for (int k = 0; k < ceilDiv(h - 38, 8); ++k) {
    if (sideL) DrawBitmap(0, 17 + 8 * k, sideL, false);
    if (sideR) DrawBitmap(w - sideR->m_width, 17 + 8 * k, sideR, false);
  }
  const int rows = floorDiv(h - 38, 32);
  DrawBox(20, 17, (w - 60) % 32, h - 38, chip);
  DrawBox(20, 17 + 32 * rows, w - 24, (h - 38) % 32, chip);
  const CBitmapRes* barL = GetUIBitmap("basic_interface\\btnbar_left2.bmp");
  const CBitmapRes* barR = GetUIBitmap("basic_interface\\btnbar_right2.bmp");
  const CBitmapRes* barM = GetUIBitmap("basic_interface\\btnbar_mid2.bmp");
  if (barL) DrawBitmap(0, h - barL->m_height, barL, false);
  if (barR) DrawBitmap(w - barR->m_width, h - barR->m_height, barR, false);
  if (barM)
    for (int i = 0; i < ceilDiv(w - 42, 21); ++i)
      DrawBitmap(21 + 21 * i, h - barM->m_height, barM, false);
  for (int i = 0; i < rows; ++i) DrawItemSlot(40, 17 + 32 * i);
  DrawBox(72, 17, 32 * floorDiv(w - 40, 32) - 32, 32 * rows, chip);
  if (title) {
    TextOutA(9, 4, title, 0, 0, 12, chip);
    TextOutA(8, 3, title, 0, 0, 12, 0x00000000);
  }
}

UIPlaceholderWnd::UIPlaceholderWnd(int32_t windowId, const char* className)
    : m_windowId(windowId), m_className(className ? className : "") {}

UIPlaceholderWnd::~UIPlaceholderWnd() {
  if (!m_peerName.empty()) GetWindowMgr().RemoveWhisperWindow(m_peerName);
}

int UIPlaceholderWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  ++m_messageCount;
  m_lastMessage = message;
  m_lastArgs[0] = a1;
  m_lastArgs[1] = a2;
  m_lastArgs[2] = a3;
  m_lastArgs[3] = a4;
  // The layout record: checked (its default when it fails) and the window moved to its place.
  // Message 34 means other things to the windows that stand in for (an item record, a room's
  // settings, a list value): only the manager's own records are kept, or the window would later
  // write its place into whatever the sender pointed at.
  if (message == UM_SETINFO && GetWindowMgr().IsLayoutRecord(reinterpret_cast<const void*>(a1))) {
    m_info = reinterpret_cast<WndInfo*>(a1);
    GetWindowMgr().CheckWndInfo(m_info);
    Move(m_info->x, m_info->y);
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

void UIPlaceholderWnd::StoreWndInfo() {
  if (!m_info) return;
  m_info->x = m_x;
  m_info->y = m_y;
  m_info->w = m_w;
  m_info->h = m_h;
}

void UIPlaceholderWnd::OnDraw() {
  // A plain framed panel with the class name, so an unbuilt window is recognisable on screen.
  ClearDC(0x00E0E0E0);
  DrawBoxFrame(0, 0, m_w, m_h, 0x00606060);
  DrawBox(1, 1, m_w - 2, 16 < m_h ? 16 : m_h - 2, 0x00A06030);
  TextOutA(4, 3, m_className.c_str(), 0, 0, 12, 0x00FFFFFF);
}
