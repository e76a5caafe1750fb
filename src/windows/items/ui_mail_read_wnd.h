// UIMailReadWnd (window 118): one mail of the mail box, its title, sender and body, and the
// attached zeny and item, which one click takes out; it also answers, returns and deletes the mail.
#pragma once

#include <cstdint>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIMailTextList;

class UIMailReadWnd : public UIFrameWnd {
 public:
  ~UIMailReadWnd() override = default;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIMailTextList* m_bodyList = nullptr;
  UIBitmapButton* m_returnButton = nullptr;
  UIBitmapButton* m_remailButton = nullptr;
  UIBitmapButton* m_deleteButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  ItemInfo m_attached;
  int32_t m_zeny = 0;
  uint32_t m_frameColor = 0;

 private:
  // Something to take: an item or zeny.
  bool HasAttachment() const { return m_attached.m_itemIndex != 0 || m_zeny != 0; }
  void LoadMail(const char* body, int64_t n);
};
