// UIWindow: the root class of every window and control: a rectangle with its own drawing surface,
// owned children, the 40 virtual operations through which the window manager drives it, and the
// drawing and text operations with which a window paints its surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;
class CDrawSurface;
class ItemInfo;
struct DragInfo;      // the game mode's record of a dragged item
struct ItemNameRuns;  // windows/items/item_name_text.h

// Window messages the framework itself sends or handles.
enum : int32_t {
  UM_ENTER = 0,
  UM_DEFAULT2 = 1,
  UM_COMMAND = 6,
  UM_ARROW_UP = 18,
  UM_ARROW_DOWN = 19,
  UM_ARROW_LEFT = 20,
  UM_ARROW_RIGHT = 21,
  UM_REFRESHITEM = 23,
  UM_SETNAID = 28,  // the NPC, owner or actor id a window asks about
  UM_SETINFO = 34,
  UM_COMBOBOX_SELECTED = 39,
  UM_REFRESH = 60,
  UM_SHOW_DETAIL = 61,  // the skill or quest a description window shows
  UM_SETCANDIDATELIST = 65,
};

// The id of windows and controls without one of their own, and the answer ids of the boxes.
enum : int32_t { ID_DEFAULT = 117, ID_OK = 118, ID_CANCEL = 119 };

// A translucent rectangle drawn on the screen under a window: seven 32-bit values.
struct TransBoxInfo {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t spare1 = 0;
  uint32_t color = 0;  // ARGB
  int32_t spare2 = 0;
};

class UIWindow {
 public:
  UIWindow();
  // The virtual operations, in slot order (later windows name them by slot number).
  virtual ~UIWindow();                                           // 0
  virtual void Invalidate() { m_isDirty = 1; }                   // 1
  virtual void OnRefresh() {}                                    // 2
  virtual void Resize(int w, int h);                             // 3
  virtual bool IsFrameWindow() { return false; }                 // 4
  virtual bool IsStateWindow() { return false; }                 // 5
  virtual void Move(int x, int y);                               // 6
  virtual bool CanGetFocus() { return false; }                   // 7
  virtual bool GetTransBoxInfo(TransBoxInfo*) { return false; }  // 8
  virtual bool IsPassThrough() { return false; }                 // 9
  virtual bool IsHitTarget() { return true; }                    // 10
  virtual void DragAndDrop(int x, int y, const DragInfo* drag);  // 11
  virtual void StoreWndInfo() {}                                 // 12
  virtual void SaveOrgPos() {}                                   // 13
  virtual void MoveDelta(int, int) {}                            // 14
  virtual uint32_t GetColor();                                   // 15
  virtual void SetShow(int flag) { m_show = flag; }              // 16
  virtual void OnCreate(int, int) {}                             // 17
  virtual void OnDestroy() {}                                    // 18
  virtual void OnProcess() {}                                    // 19
  virtual void OnDraw() {}                                       // 20
  virtual void ClearTransArea() {}                               // 21
  virtual void Spare() {}                                        // 22
  virtual void OnSize(int, int) {}                               // 23
  virtual void OnSetFocus() {}                                   // 24
  virtual void OnKillFocus() {}                                  // 25
  virtual void OnLBtnDown(int, int) {}                           // 26
  virtual void OnLBtnDblClk(int, int) {}                         // 27
  virtual void OnMouseMove(int, int) {}                          // 28
  virtual void OnMouseHover(int, int) {}                         // 29
  virtual void OnMouseShape(int x, int y);                       // 30
  virtual void OnLBtnUp(int, int) {}                             // 31
  virtual void OnRBtnDown(int, int) {}                           // 32
  virtual void OnRBtnUp(int, int) {}                             // 33
  virtual void OnRBtnDblClk(int, int) {}                         // 34
  virtual void OnWheel(int) {}                                   // 35
  virtual void OnMove() {}                                       // 36
  virtual int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                      intptr_t a4);                            // 37
  virtual bool HasTransBoxes(TransBoxInfo*) { return false; }  // 38
  virtual void DrawTransBoxes() {}                             // 39

  UIWindow(const UIWindow&) = delete;
  UIWindow& operator=(const UIWindow&) = delete;

  // Makes the surface (w x h, key colour), then OnCreate and OnSize. Every window and control is
  // created this way before it is moved, listed or added as a child.
  void Create(int w, int h);
  // OnDestroy, then the surface and every child are deleted.
  void Destroy();
  void AddChild(UIWindow* child);
  // Unlinks and deletes `child` when it is one of this window's children; anything else is left
  // alone (a window owned elsewhere must not be freed here).
  void DeleteChild(UIWindow* child);
  void ClearChildren();
  void SetId(int id) { m_id = id; }
  UIWindow* GetRoot();
  // True when `window` is this window or one of its descendants.
  bool IsAncestorOf(const UIWindow* window) const;
  // True when `window` is one of this window's ancestors (not the window itself).
  bool IsChildOf(const UIWindow* window) const;
  // Adds the positions of this window and its ancestors: window point -> screen point.
  void GetGlobalCoor(int* x, int* y) const;
  UIWindow* GetNextFocusChild(UIWindow* child);
  UIWindow* GetPrevFocusChild(UIWindow* child);
  void InvalidateTree();
  // Redraws what is dirty and copies redrawn children onto their parents.
  void DoDraw(bool forced);
  // (x, y) relative to the parent (the screen for a top-level window).
  UIWindow* HitTest(int x, int y);

  // ---- drawing into the surface (colours in GDI order 0xTTBBGGRR) ----
  void ClearDC(uint32_t color);
  void ClearDCRect(uint32_t color, int left, int top, int right, int bottom);
  void DrawBox(int x, int y, int w, int h, uint32_t color);
  void DrawBoxFrame(int x, int y, int w, int h, uint32_t color);
  void DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color);
  void DrawBitmap(int x, int y, const CBitmapRes* bitmap, bool keyed);
  // The bitmap with the key colour skipped and every other pixel turned grey: its brightness
  // weighted `shade` / `total` against the flat grey `grey` (the look of an unavailable icon).
  void DrawBitmapGreyed(int x, int y, const CBitmapRes* bitmap, int grey, int shade, int total);

  // ---- text (len 0: the whole zero-terminated text) ----
  void TextOutA(int x, int y, const char* text, int len, int fontKind, int height, uint32_t color);
  void TextOutRight(int x, int y, const char* text, int len, int fontKind, int height,
                    uint32_t color);
  // Text with "^RRGGBB" colour codes; `color` carries the colour in and the last code out.
  void TextOutWithColorCode(int x, int y, const char* text, int len, uint32_t* color, int fontKind,
                            int height);
  void TextOutWithShadow(int x, int y, const char* text, int len, uint32_t color,
                         uint32_t shadowColor, int fontKind, int height);
  void TextOutWithOutline(int x, int y, const char* text, int len, uint32_t color,
                          uint32_t outlineColor, int fontKind, int height, int bold);
  void TextOutVerticalWithOutline(int x, int y, const char* text, int len, uint32_t color,
                                  uint32_t outlineColor, int fontKind, int height, int bold);
  void TextOutDoubleStrike(int x, int y, const char* text, uint32_t color, uint32_t secondColor,
                           int len, int fontKind, int height);
  void DrawVerticalText(int x, int y, const char* text, int len, int fontKind, int height,
                        uint32_t color);

  // ---- measuring, shortening, wrapping ----
  int GetTextWidth(const char* text, int len, int fontKind, int height, int bold);
  int GetTextHeight(const char* text, int len, int fontKind, int height, int bold);
  int GetVerticalTextHeight(const char* text, int len, int fontKind, int height, int bold);
  int GetColorTextWidth(const char* text, int len, int fontKind, int height, int bold);
  // The text cut so that it and "..." fit the width (the whole text when it fits).
  std::string GetShortenText(const char* text, int width, int fontKind, int height, int bold);
  std::string GetShortenTextByBytes(const char* text, int byteCount);
  void WrapText(const char* text, std::vector<std::string>* lines, int width);
  void WrapTextWithBreaks(const char* text, std::vector<std::string>* lines,
                          std::vector<int>* breaks, int width);
  // ---- item names (windows/items/item_name_text.cpp): font kind 0, height 12 ----
  // Composes the decorated name of an item into runs; a maker whose name is not known yet puts
  // this window on the manager's refresh list.
  void BuildItemNameRuns(const ItemInfo& item, bool withSlotCount, ItemNameRuns* runs);
  // The name on one line from (x, y); the width drawn.
  int DrawItemText(int x, int y, const ItemInfo& item, uint32_t color, bool withSlotCount);
  // The name (no slot count) inside `width`, on at most two lines ending in "...".
  void DrawItemTextLine(int x, int y, int width, const ItemInfo& item, uint32_t color,
                        int lineHeight);
  // As DrawItemTextLine, with the count text of message 696 after the name.
  void DrawItemTextFormatted(int x, int y, int width, const ItemInfo& item, uint32_t color,
                             int lineHeight);
  int DrawItemRunsInWidth(int x, int y, int width, const ItemNameRuns& runs, uint32_t color,
                          int lineHeight);

  // After a colour code at the start of `text` (its colour stored), else `text`.
  static const char* ParseColorCode(const char* text, uint32_t* color);
  // The first colour code in [from, end), else end; null for a null start.
  static const char* FindColorCode(const char* from, const char* end);

  UIWindow* m_parent = nullptr;
  std::vector<UIWindow*> m_children;  // drawing order; hit-test order is the reverse
  int32_t m_x = 0, m_y = 0;
  int32_t m_w = 0, m_h = 0;
  int32_t m_isDirty = 1;
  CDrawSurface* m_surface = nullptr;
  int32_t m_id = ID_DEFAULT;
  int32_t m_state = 0;
  int32_t m_reserved = 0;
  int32_t m_show = 1;
  uint32_t m_alpha = 255;
  uint32_t m_targetAlpha = 255;
  uint32_t m_fadeStartTime;
};
