// The escape menus: UIEscapeMenuWnd (window 48) of a living character and, for a character that
// died, UIEscapeMenu4Wnd (window 19) and UIEscapeWnd (window 136, with the special item's choice).
// Each is a column of picture buttons; a choice sends the game mode one message and closes.
#pragma once

#include <cstdint>

#include "ui/ui_frame_wnd.h"

class UIEscapeMenuBase : public UIFrameWnd {
 public:
  struct Button {
    const char* name;  // picture base: name + "a" / "b" / "c" + ".bmp"
    int32_t id;
    int32_t y;
  };
  UIEscapeMenuBase(int32_t windowId, const char* background, const Button* buttons, int count,
                   int32_t enterId)
      : m_windowId(windowId),
        m_background(background),
        m_buttons(buttons),
        m_buttonCount(count),
        m_enterId(enterId) {}
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

 protected:
  // The window's answer to a button; false for an id it does not answer.
  virtual bool OnChoice(int32_t id);
  void Close();

  int32_t m_windowId;
  const char* m_background;
  const Button* m_buttons;
  int m_buttonCount;
  int32_t m_enterId;
};

class UIEscapeMenuWnd : public UIEscapeMenuBase {
 public:
  UIEscapeMenuWnd();

 protected:
  bool OnChoice(int32_t id) override;
};

class UIEscapeMenu4Wnd : public UIEscapeMenuBase {
 public:
  UIEscapeMenu4Wnd();
};

class UIEscapeWnd : public UIEscapeMenuBase {
 public:
  UIEscapeWnd();

 protected:
  bool OnChoice(int32_t id) override;
};
