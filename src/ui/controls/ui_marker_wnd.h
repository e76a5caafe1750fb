// Marker windows: 24 x 24 top-level windows that follow an actor on the screen and draw one
// picture above it: the guild emblem (UIBitmapFrameWnd, only on maps with the world's flag A) and
// the battlefield enemy mark (UIEnemyMarkWnd). The game mode makes one per actor and names the
// actor with UM_SETINFO.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_frame_wnd.h"

struct SessionActorFacts;

class UIMarkerWnd : public UIFrameWnd {
 public:
  UIMarkerWnd();
  ~UIMarkerWnd() override = default;
  void OnCreate(int, int) override {}
  // Moves the window above its actor when the actor's screen point changed since the last move.
  void OnProcess() override;

  int32_t m_lastScreenX = 0;
  int32_t m_lastScreenY = 0;
  int32_t m_actorId = 0;

 protected:
  virtual bool FindFollowedActor(SessionActorFacts* facts);
};

class UIBitmapFrameWnd : public UIMarkerWnd {
 public:
  ~UIBitmapFrameWnd() override = default;
  void OnDraw() override;
  // UM_SETINFO: actor id, guild id, emblem version. Other messages are ignored.
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  std::string m_bitmapName;  // the emblem file
};

class UIEnemyMarkWnd : public UIMarkerWnd {
 public:
  ~UIEnemyMarkWnd() override = default;
  void OnDraw() override;
  // UM_SETINFO: actor id. Other messages are ignored.
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

 protected:
  // The local player stands in for the player's own id.
  bool FindFollowedActor(SessionActorFacts* facts) override;
};
