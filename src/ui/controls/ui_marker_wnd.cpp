/*
 * Keeps a small window above an actor on the screen and fills it with one picture. UM_SETINFO
 * names the actor and moves nothing itself; OnProcess later looks the actor up through the virtual
 * FindFollowedActor and places the window. Each subclass has its own OnDraw, which starts from the
 * key colour and puts its picture on top.
 */
#include "ui/controls/ui_marker_wnd.h"

#include "engine/formats/ebm_res.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"

namespace {
constexpr int kMarkerSide = 24;
}  // namespace

UIMarkerWnd::UIMarkerWnd() { Create(kMarkerSide, kMarkerSide); }

bool UIMarkerWnd::FindFollowedActor(SessionActorFacts* facts) {
  return session_link::FindActor(m_actorId, facts);
}

void UIMarkerWnd::OnProcess() {
  SessionActorFacts actor;
  // An actor that left the world leaves its mark where it was until the game mode removes it.
  if (!FindFollowedActor(&actor)) return;
  if (actor.screenX == m_lastScreenX && actor.screenY == m_lastScreenY) return;
  m_lastScreenX = actor.screenX;
  m_lastScreenY = actor.screenY;
  // The offsets are given for a 640 x 480 screen and grow with it: at 1024 x 768 dx is 8 and dy is
  // 160, so an actor at (500, 400) with scale 1 puts the window at (492, 240).
  const int dx = windowMgr.ScreenWidth() * 5 / 640;
  const int dy = windowMgr.ScreenHeight() * 100 / 480;
  Move(int(float(actor.screenX) - float(dx) * actor.scale),
       int(float(actor.screenY) - float(dy) * actor.scale));
}

// ---- UIBitmapFrameWnd ----

int UIBitmapFrameWnd::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t) {
  if (message == UM_SETINFO) {
    m_actorId = int32_t(a1);
    g_session.GetEmblemFileName(&m_bitmapName, int32_t(a2), int32_t(a3));
    Invalidate();
  }
  return 0;
}

void UIBitmapFrameWnd::OnDraw() {
  // Cleared first, so that a map without flag A shows nothing of an earlier picture.
  ClearDC(uictl::kKeyColor);
  if (!session_link::MapFlagA()) return;
  const CEmblemRes* emblem = uictl::Emblem(m_bitmapName);
  // Without an emblem, or while it has no pixels, the window stays in the key colour.
  if (emblem && emblem->m_bitmap.GetPixels()) DrawBitmap(0, 0, &emblem->m_bitmap, true);
}

// ---- UIEnemyMarkWnd ----

bool UIEnemyMarkWnd::FindFollowedActor(SessionActorFacts* facts) {
  if (m_actorId == g_session.m_accountId) return session_link::FindLocalPlayer(facts);
  return UIMarkerWnd::FindFollowedActor(facts);
}

int UIEnemyMarkWnd::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t, intptr_t, intptr_t) {
  if (message == UM_SETINFO) m_actorId = int32_t(a1);
  return 0;
}

void UIEnemyMarkWnd::OnDraw() {
  ClearDC(uictl::kKeyColor);
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName(Korean("전장적표시.bmp"))), true);
}
