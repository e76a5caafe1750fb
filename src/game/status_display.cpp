// The status display the game mode draws itself each frame: the mini-map with the player's arrow
// and the boss, party, guild and compass marks, the NPC picture window, the PvP rank digits, the
// timers, the dragged item's sprite, the level of the skill waiting for a target, and the queued
// stat raises.
#include "game/status_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/mode.h"
#include "core/resource_manager.h"
#include "engine/formats/act_res.h"
#include "engine/formats/gat_res.h"
#include "engine/formats/spr_res.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_writer.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

// Drawing runs in two passes around the windows: the mini-map and the NPC picture before them; the
// rank, the timer and the dragged sprite after them. For the mini-map, MiniMapLayout picks the
// visible part of the bitmap from the player's cell and the zoom, and the marks then go through
// MiniMapPoint with that same view. Globals remember what was last shown, so that digits and
// pictures are not prepared again each frame. Timers end themselves by clearing m_timerShown in
// the session, which the second pass tests. The skill level and the stat raises have entry points
// of their own.
constexpr float kMiniMapMarkDepth = 0.0999f;
// A reciprocal depth, where larger is nearer, so the marks' slightly larger value puts them in
// front of the map.
constexpr float kMiniMapDepth = 0.0998f;
constexpr uint16_t PACKET_CZ_STATUS_UP = 0x00BB;
constexpr int kPictureFrameMsg = 34;
constexpr int kPictureNameMsg = 78;

// The program-wide values the display keeps between frames.
int32_t g_lastSkillLevelDrawn = -1;
// The digits of g_lastSkillLevelDrawn, units first. Its starting value of -1 is no level that can
// be drawn, so the first draw fills them.
int32_t g_lastSkillLevelDigits[4] = {};
int32_t g_lastSkillLevelCount = 0;
int32_t g_lastNpcImagePos = -1;
std::string g_lastNpcImageName;
// Counts the drawn frames of the first-place animation, three to each sprite frame.
uint32_t g_rankOneFrame = 0;

// The window manager's size stands in while there is no renderer.
int StatusScreenW() { return g_renderer ? g_renderer->m_width : windowMgr.ScreenWidth(); }
int StatusScreenH() { return g_renderer ? g_renderer->m_height : windowMgr.ScreenHeight(); }

// Gives null for a resource that is missing or of another type, so callers test the result before
// they draw.
template <typename T>
T* StatusRes(const std::string& name) {
  return dynamic_cast<T*>(GetResourceManager()->GetRes(name.c_str()));
}

std::string EffectResName(const char* utf8Name) {
  return std::string(Korean("이팩트\\")) + utf8Name;
}

std::string MiniMapBitmap(const char* file) {
  return std::string(Korean("유저인터페이스\\map\\")) + file;
}

CTexture* BlankTexture() { return &g_blankTexture; }

// Stretches the whole texture over the rectangle. The corners lose their fractions in the cast to
// int.
void StatusRect(float l, float t, float r, float b, uint32_t colour, CTexture* tex, int angle = 0,
                float depth = kMiniMapMarkDepth) {
  Mode::DrawTexture(int(l), int(t), int(r), int(b), angle, depth, colour, tex, 0, 0, 1, 1);
}

}  // namespace

// Writes to out only on success, so a caller must not use the view after false. The zoom test is
// written as a negation so that a NaN is refused as well.
bool MiniMapLayout(int32_t w, int32_t h, int32_t cx, int32_t cy, float zoom, int screenW,
                   MiniMapView* out) {
  // A failed map (no grid) or a zoom of 0 or less has nothing to divide by.
  if (w <= 0 || h <= 0 || !(zoom > 0.0f)) return false;
  MiniMapView v;
  v.w = w;
  v.h = h;
  v.screenW = screenW;
  // The longer side fills the 128 pixels and the shorter keeps its proportion: a 200 x 100 grid is
  // drawn 128 x 64.
  const float a = float(std::max(w, h));
  v.dw = float(w) * 128.0f / a;
  v.dh = float(h) * 128.0f / a;
  // Half the visible width in texture coordinates. Zoom 1 gives 0.5, the whole bitmap; zoom 2
  // gives 0.25, half of it.
  const float k = 1.0f / (2.0f * zoom);
  // Cell rows count upwards and bitmap rows downwards, so the vertical centre is turned over.
  const float uc = float(cx) / float(w), vc = float(h - cy) / float(h);
  v.umin = uc - k;
  v.umax = uc + k;
  v.vmin = vc - k;
  v.vmax = vc + k;
  // A view past the edge is moved back and keeps its size. At zoom 2 with the centre at 0.1 the
  // range -0.15 to 0.35 becomes 0 to 0.5. The limit of 1 matters for a zoom below 1, where 2 * k
  // is more than the whole bitmap.
  if (v.umin < 0) {
    v.umin = 0;
    v.umax = std::min(2 * k, 1.0f);
  }
  if (v.vmin < 0) {
    v.vmin = 0;
    v.vmax = std::min(2 * k, 1.0f);
  }
  if (v.umax > 1) {
    v.umax = 1;
    v.umin = std::max(1 - 2 * k, 0.0f);
  }
  if (v.vmax > 1) {
    v.vmax = 1;
    v.vmin = std::max(1 - 2 * k, 0.0f);
  }
  // MiniMapPoint divides by both ranges, so an empty one must not get through.
  if (!(v.umax > v.umin) || !(v.vmax > v.vmin)) return false;
  *out = v;
  return true;
}

// Scales the cell to the 128-pixel frame, adds the margin that centres the shorter side, then
// takes off the hidden part and enlarges the rest. For a 200 x 200 grid at zoom 2 centred on cell
// (100, 100) and a screen 800 wide, x is 656 + (64 - 32) / 0.5 = 720 and y is 80, the middle of
// the frame. Cells outside the view give points outside the frame, so callers clip or clamp.
void MiniMapPoint(const MiniMapView& v, float x, float y, float* sx, float* sy) {
  *sx = float(v.screenW - 144) +
        (x * v.dw / float(v.w) + (128.0f - v.dw) / 2.0f - 128.0f * v.umin) / (v.umax - v.umin);
  *sy = 16.0f + (v.dh - y * v.dh / float(v.h) + (128.0f - v.dh) / 2.0f - 128.0f * v.vmin) /
                    (v.vmax - v.vmin);
}

// The frame's centre is 80 pixels from the right and top edges of the screen: a margin of 16 and
// half of 128. The zoom has no part in this area.
MiniMapArea MiniMapDrawnArea(const MiniMapView& v) {
  const float cx0 = float(v.screenW - 80);
  return {cx0 - v.dw / 2, cx0 + v.dw / 2, 80 - v.dh / 2, 80 + v.dh / 2};
}

// Part seconds are dropped. For example 3725000 ms is 1 hour, 2 minutes and 5 seconds, which gives
// 0 1 colon 0 2 colon 0 5.
std::vector<int32_t> TimerGlyphs(uint32_t shownMs) {
  uint32_t seconds = shownMs / 1000, minutes = 0, hours = 0, days = 0;
  if (seconds >= 60) {
    minutes = seconds / 60;
    seconds %= 60;
  }
  if (minutes >= 60) {
    hours = minutes / 60;
    minutes %= 60;
  }
  if (hours > 23) {
    days = hours / 24;
    hours %= 24;
  }
  const uint32_t units[4] = {days, hours, minutes, seconds};
  // Stays at the seconds when all larger units are 0, so a time of 0 still shows 00.
  int first = 3;
  for (int i = 0; i < 3; ++i) {
    if (units[i] != 0) {
      first = i;
      break;
    }
  }
  std::vector<int32_t> glyphs;
  for (int i = first; i < 4; ++i) {
    if (!glyphs.empty()) glyphs.push_back(kTimerColon);
    // The days never reach 100, since 32 bits of milliseconds hold less than 50 days.
    const uint32_t u = units[i] % 100;
    glyphs.push_back(int32_t(u / 10));
    glyphs.push_back(int32_t(u % 10));
  }
  return glyphs;
}

// Negative values count as one digit and those above 9999 as four. DrawRank caps the total and
// DrawSkillLevel clamps the level before they ask.
int32_t DigitCount(int32_t value) {
  return value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
}

void GameMode::DrawMiniMap() {
  // The mini-map needs its zoom window, a world and the world's grid. Without a player the view is
  // centred on cell (0, 0).
  if (!windowMgr.WindowOf(WID_MINIMAPZOOMWND) || !m_world || !m_world->m_attr) return;
  const C3dAttr* grid = m_world->m_attr;
  int32_t cx = 0, cy = 0;
  if (m_world->m_player)
    WorldToCell(m_world->m_player->m_pos.x, m_world->m_player->m_pos.z, &cx, &cy);
  MiniMapView v;
  const int sw = StatusScreenW();
  if (!MiniMapLayout(grid->m_width, grid->m_height, cx, cy, windowMgr.m_minimapZoomWnd, sw, &v))
    return;
  // The divisor is program-wide. Both early returns come before the change, and the end of the
  // method puts the old value back; a return added in between must do so too.
  const int savedDivisor = g_textureDivisor;
  g_textureDivisor = 1;
  if (CTexture* map = g_textureCache.GetTexture(m_miniMapName, false))
    Mode::DrawTexture(sw - 144, 16, sw - 16, 144, 0, kMiniMapDepth, windowMgr.M_MINIMAPARGB, map,
                      v.umin, v.vmin, v.umax, v.vmax);
  float sx = 0, sy = 0;
  MiniMapPoint(v, float(cx), float(cy), &sx, &sy);
  const int angle = m_world->m_player ? int(180.0f - m_world->m_player->m_heading) : 180;
  if (CTexture* arrow = g_textureCache.GetTexture(MiniMapBitmap("map_arrow.bmp").c_str(), false)) {
    // A larger dark copy goes first and the white arrow over it, which gives the arrow a shadow.
    StatusRect(sx - 7, sy - 7, sx + 7, sy + 9, 0x77333333u, arrow, angle);
    StatusRect(sx - 5, sy - 5, sx + 5, sy + 5, 0xFFFFFFFFu, arrow, angle);
  }
  if (m_isBossDetectorOn) DrawBossMark(v);
  DrawMemberMarks(v);
  DrawMiniMapMarks(v);
  g_textureDivisor = savedDivisor;
}

void GameMode::DrawBossMark(const MiniMapView& v) {
  // A negative coordinate means there is no position to mark.
  if (m_bossX < 0 || m_bossY < 0) return;
  const MiniMapArea area = MiniMapDrawnArea(v);
  float sx = 0, sy = 0;
  MiniMapPoint(v, float(m_bossX), float(m_bossY), &sx, &sy);
  // A boss outside the view is held at the edge instead of being left out, so the mark still shows
  // the direction. With the left edge at 656, a point at 600 moves to 662.
  if (sx - 6 < area.left) sx = area.left + 6;
  if (sx + 6 > area.right) sx = area.right - 6;
  if (sy - 6 < area.top) sy = area.top + 6;
  if (sy + 6 > area.bottom) sy = area.bottom - 6;
  if (CTexture* boss = g_textureCache.GetTexture(MiniMapBitmap("bossmonster.bmp").c_str(), false))
    StatusRect(sx - 6, sy - 6, sx + 6, sy + 6, 0xFFFFFFFFu, boss);
}

void GameMode::DrawMemberMarks(const MiniMapView& v) {
  if (m_partyMemberMarks.empty() && m_guildMemberMarks.empty()) return;
  const MiniMapArea area = MiniMapDrawnArea(v);
  auto inside = [&](float sx, float sy) {
    return sx - 2 >= area.left && sx + 2 <= area.right && sy - 2 >= area.top &&
           sy + 2 <= area.bottom;
  };
  for (const auto& [id, mark] : m_partyMemberMarks) {
    float sx = 0, sy = 0;
    MiniMapPoint(v, float(mark.x), float(mark.y), &sx, &sy);
    if (!inside(sx, sy)) continue;
    // The pale square is one pixel larger on each side, and what the coloured one leaves uncovered
    // forms a rim. The order of the two must stay.
    StatusRect(sx - 3, sy - 3, sx + 3, sy + 3, 0x99FFFFFFu, BlankTexture());
    StatusRect(sx - 2, sy - 2, sx + 2, sy + 2, mark.colour, BlankTexture());
  }
  for (const auto& [id, mark] : m_guildMemberMarks) {
    if (m_partyMemberMarks.count(id)) continue;  // the party square stands for it
    float sx = 0, sy = 0;
    MiniMapPoint(v, float(mark.x), float(mark.y), &sx, &sy);
    if (!inside(sx, sy)) continue;
    DrawMarkTriangle(sx, sy, 3.0f, 0xAAFFFFFFu);
    DrawMarkTriangle(sx, sy, 2.0f, mark.colour);
  }
}

// An equilateral triangle with its point up, centred on (x, y), each corner 2 * s away. For s = 3
// the tip is 6 pixels above the centre and the base 3 below.
void GameMode::DrawMarkTriangle(float x, float y, float s, uint32_t colour) {
  if (!g_renderer) return;
  CRenderFace* face = g_renderer->NewFace();
  if (!face) return;
  const float r3 = std::sqrt(3.0f);
  const float xs[3] = {x, x - s * r3, x + s * r3};
  const float ys[3] = {y - 2 * s, y + s, y + s};
  // The vertex pointer has to be set before the loop writes through it; three corners use the
  // face's own storage.
  face->m_verts = face->m_inlineVerts;
  face->m_numVerts = 3;
  face->m_tex = BlankTexture();
  for (int i = 0; i < 3; ++i) {
    face->SetVertexPos(i, xs[i], ys[i], DepthFromRhw(kMiniMapMarkDepth), kMiniMapMarkDepth);
    face->m_verts[i].diffuse = colour;
    face->m_verts[i].u = face->m_verts[i].v = 0;
  }
  g_renderer->AddFace(face, 0x201);
}

void GameMode::DrawMiniMapMarks(const MiniMapView& v) {
  if (m_miniMapMarks.empty()) return;
  const uint32_t now = plat::TimeMs();
  // Marks of type 0 go after 15 seconds; those of other types are not removed here. erase()
  // returns the next mark, so the loop steps forward only when it keeps one.
  for (auto it = m_miniMapMarks.begin(); it != m_miniMapMarks.end();) {
    if (it->second.type == 0 && now - it->second.time > 15000)
      it = m_miniMapMarks.erase(it);
    else
      ++it;
  }
  const MiniMapArea area = MiniMapDrawnArea(v);
  for (const auto& [id, mark] : m_miniMapMarks) {
    // Each mark blinks by its own time: visible for the first half of each second, hidden for the
    // second half.
    if ((now - mark.time) % 1000 >= 500) continue;
    float sx = 0, sy = 0;
    MiniMapPoint(v, float(mark.x), float(mark.y), &sx, &sy);
    if (sx - 1 < area.left || sx + 1 > area.right || sy - 1 < area.top || sy + 1 > area.bottom)
      continue;
    // Two crossed bars, 8 by 2 and 2 by 8 pixels.
    StatusRect(sx - 4, sy - 1, sx + 4, sy + 1, mark.colour, BlankTexture());
    StatusRect(sx - 1, sy - 4, sx + 1, sy + 4, mark.colour, BlankTexture());
  }
}

// Brings the picture window in line with m_npcImagePos and m_npcImageName. Position -1 closes it,
// and an empty name leaves things as they are.
void GameMode::UpdateNpcImage() {
  UIWindow* w = windowMgr.WindowOf(WID_ILLUSTWND);
  if (m_npcImagePos == -1) {
    if (w) windowMgr.DeleteWindow(WID_ILLUSTWND);
    return;
  }
  if (m_npcImageName.empty()) return;
  if (w) {
    // Nothing changed since the last update, so the window gets no messages this frame.
    if (m_npcImagePos == g_lastNpcImagePos && m_npcImageName == g_lastNpcImageName) return;
    g_lastNpcImagePos = m_npcImagePos;
    g_lastNpcImageName = m_npcImageName;
  } else {
    w = windowMgr.MakeWindow(WID_ILLUSTWND);
    if (!w) return;
  }
  const intptr_t name = reinterpret_cast<intptr_t>(m_npcImageName.c_str());
  w->SendMsg(nullptr, kPictureFrameMsg, -1, 0, 0, 0);
  const int sw = StatusScreenW(), sh = StatusScreenH();
  // The cases read m_w and m_h after calling this, so a size the message sets is already in force
  // when the window is placed.
  auto picture = [&] { w->SendMsg(nullptr, kPictureNameMsg, name, 0, 0, 0); };
  int x = 0, y = 0;
  switch (m_npcImagePos) {
    // Positions 0 to 2 stand on the bottom edge, centred 200 pixels from the left, in the middle
    // and 200 pixels from the right. A window 300 wide at position 0 starts at x = 50.
    case 0:
      picture();
      x = 200 - w->m_w / 2;
      y = sh - w->m_h;
      break;
    case 1:
      picture();
      x = sw / 2 - w->m_w / 2;
      y = sh - w->m_h;
      break;
    case 2:
      picture();
      x = sw - 200 - w->m_w / 2;
      y = sh - w->m_h;
      break;
    case 3:
    // Both are centred on the screen. Position 3 sends one more frame message, which has to come
    // before the picture.
    case 4:
      if (m_npcImagePos == 3) w->SendMsg(nullptr, kPictureFrameMsg, -2, 0, 0, 0);
      picture();
      w->SendMsg(nullptr, kPictureFrameMsg, m_npcImagePos, 0, 0, 0);
      x = sw / 2 - w->m_w / 2;
      y = sh / 2 - w->m_h / 2;
      break;
    default:
      // Another position sends no picture and only moves the window to the top, centred on x =
      // 160.
      x = 160 - w->m_w / 2;
      y = 0;
      break;
  }
  w->Move(x, y);
}

bool GameMode::IsRankDisplayOn() const {
  return MapFlag(World::kMapFlagPvp) || g_session.m_mapFlagRanking;
}

void GameMode::DrawRank() {
  if (!IsRankDisplayOn()) return;
  int32_t total = g_session.m_pvpTotal, rank = g_session.m_pvpRank;
  if (total <= 0 || rank <= 0) return;
  auto* act = StatusRes<CActRes>(EffectResName("RankFont.act"));
  auto* spr = StatusRes<CSprRes>(EffectResName("RankFont.spr"));
  if (!act || !spr) return;
  const int sw = StatusScreenW(), sh = StatusScreenH();
  total = std::min(total, 9999);
  // Draws from the units leftwards, 25 pixels a digit: for 123 the 3 is at unitsX, the 2 at 25
  // less and the 1 at 50 less. Here the digit chooses the sprite's action.
  auto digits = [&](int32_t value, int unitsX, int y) {
    const int n = DigitCount(value);
    for (int i = 0; i < n; ++i) {
      const int digit = (value / int32_t(std::pow(10, i))) % 10;
      Mode::DrawSprite(float(unitsX - 25 * i), float(y), act, spr, digit, 0, 1.0f, 0, 0xFFFFFFFFu);
    }
  };
  // Moving the units right by the number's length keeps the first digit at sw - 55 for any length.
  // The rank below has its units fixed at sw - 105 and grows to the left, so the two never run
  // into the sign between them.
  digits(total, sw - 80 + 25 * DigitCount(total), sh - 30);
  Mode::DrawSprite(float(sw - 80), float(sh - 40), act, spr, 10, 0, 1.0f, 0, 0xFFFFFFFFu);
  digits(rank, sw - 105, sh - 50);
}

void GameMode::DrawRankOne() {
  if (!IsRankDisplayOn() || g_session.m_pvpTotal <= 1 || g_session.m_pvpRank != 1) return;
  // Drawn before the 3-second test, so the time goes on running after the animation has ended.
  DrawTimer(g_session.m_rankOneTime, 1);
  const uint32_t t = g_session.m_rankOneTime;
  if (t == 0 || plat::TimeMs() - t >= 3000) return;
  auto* act = StatusRes<CActRes>(EffectResName("TimeAttack.act"));
  auto* spr = StatusRes<CSprRes>(EffectResName("TimeAttack.spr"));
  if (!act || !spr || act->m_actions.empty()) return;
  const uint32_t frame = g_rankOneFrame / 3;
  // The animation plays once and draws nothing past its last frame.
  if (frame >= act->m_actions[0].size()) return;
  const SprImg* first = spr->GetImage(CSprRes::kPalImage, 0);
  const int half = first ? first->width / 2 : 0;
  Mode::DrawSprite(float(StatusScreenW() / 2 - half), 120, act, spr, 0, int(frame), 1.0f, 0,
                   0xFFFFFFFFu);
  ++g_rankOneFrame;
}

// The kind decides what value means: 0 a length of time in ms, 1 a start time to count up from, 2
// an end time to count down to. Kind 3 ignores it and uses the session's counter. Clearing
// m_timerShown stops later frames; except in kind 2, the current one is still drawn.
void GameMode::DrawTimer(uint32_t value, int32_t kind) {
  const uint32_t now = plat::TimeMs();
  std::vector<int32_t> glyphs;
  switch (kind) {
    case 0:
      // A start of 0 means not yet running. After 5 seconds it returns to 0, so the next timer of
      // this kind gets its full time.
      if (m_timerShowStart == 0) m_timerShowStart = now;
      if (now - m_timerShowStart > 5000) {
        m_timerShowStart = 0;
        g_session.m_timerShown = 0;
      }
      glyphs = TimerGlyphs(value);
      break;
    case 1:
      if (value == 0) g_session.m_timerShown = 0;
      glyphs = TimerGlyphs(now - value);
      break;
    case 2: {
      // The end reached: the timer stops; a time below 0 is never shown.
      const int32_t left = int32_t(value - now);
      if (left <= 0) {
        g_session.m_timerShown = 0;
        return;
      }
      glyphs = TimerGlyphs(uint32_t(left));
      break;
    }
    case 3: {
      // Counts calls, not milliseconds: 30 calls make one step. A counter of 95 shows 03, and
      // below 30 it shows 00 and the timer stops.
      const int32_t shown = std::max(g_session.m_timerValue, 0) / 30;
      --g_session.m_timerValue;
      if (shown == 0) g_session.m_timerShown = 0;
      glyphs = {(shown % 100) / 10, shown % 10};
      break;
    }
    default:
      return;
  }
  m_lastTimerGlyphs = glyphs;
  if (!g_renderer) return;
  auto* act = StatusRes<CActRes>(EffectResName("TimeFont.act"));
  auto* spr = StatusRes<CSprRes>(EffectResName("TimeFont.spr"));
  if (!act || !spr) return;
  const int c = int(glyphs.size());
  // Glyphs stand 40 pixels apart around the middle of the screen. Five of them start at -100, -60,
  // -20, 20 and 60 from it.
  for (int i = 0; i < c; ++i)
    Mode::DrawSprite(float(StatusScreenW() / 2 - 20 * c + 40 * i), 40, act, spr, glyphs[size_t(i)],
                     0, 1.0f, 0, 0xFFFFFFFFu);
}

void GameMode::DrawDragSprite() {
  if (m_dragType == 0) return;
  // While the window that asks for the count is showing, the sprite is hidden but the drag goes
  // on.
  if (UIWindow* count = windowMgr.WindowOf(WID_ITEMDROPCNTWND); count && count->m_show) return;
  // A drag without an icon name has nothing to draw and is ended here.
  if (m_dragInfo.iconName.empty()) {
    ClearDragInfo();
    return;
  }
  // A sprite the data lacks is reported once, not again on every frame of the drag.
  static std::string missing;
  if (m_dragInfo.iconName == missing) return;
  auto* act = StatusRes<CActRes>(m_dragInfo.iconName + ".act");
  auto* spr = StatusRes<CSprRes>(m_dragInfo.iconName + ".spr");
  if (!act || !spr) {
    missing = m_dragInfo.iconName;
    return;
  }
  Mode::DrawSprite(float(g_mouse.GetXPos()), float(g_mouse.GetYPos()), act, spr, 0, 0, 1.0f, 0,
                   0xFAFFFFFFu);
}

void GameMode::DrawSkillLevel() {
  if (m_skillUseMode == 0 || m_skillUseLevel == 0) return;
  const int32_t level = std::clamp(m_skillUseLevel, 0, 9999);
  if (level != g_lastSkillLevelDrawn) {
    g_lastSkillLevelDrawn = level;
    g_lastSkillLevelCount = DigitCount(level);
    // Level 12 is stored as 2, 1, 0, 0, and the count of 2 keeps the zeros from being drawn.
    for (int i = 0, v = level; i < 4; ++i, v /= 10) g_lastSkillLevelDigits[i] = v % 10;
  }
  auto* act = StatusRes<CActRes>(EffectResName("숫자.act"));
  auto* spr = StatusRes<CSprRes>(EffectResName("숫자.spr"));
  if (!act || !spr) return;
  const int n = g_lastSkillLevelCount;
  for (int i = 0; i < n; ++i) {
    // Index 0 is the units and belongs on the right: with two digits it stands 16 pixels after the
    // tens.
    const float x = float(g_mouse.GetXPos()) + m_cursorOffsetX + 24 + float((n - 1 - i) * 16);
    const float y = float(g_mouse.GetYPos()) + m_cursorOffsetY;
    Mode::DrawSprite(x, y, act, spr, 0, g_lastSkillLevelDigits[i], 2.0f, 0, 0xFAFFFFFFu);
  }
}

void GameMode::SendStatusUp() {
  // Listed in the order of m_pendingStatUp, so the two must be changed together.
  static constexpr uint16_t kStatusIds[6] = {13, 14, 18, 16, 15, 17};
  // The raises stay pending while requests are blocked and go out on a later call.
  if (m_blockRequests) return;
  for (int i = 0; i < 6; ++i) {
    if (m_pendingStatUp[i] == 0) continue;
    // One point for each stat and call: three pending raises of one stat take three calls.
    RequestWriter(PACKET_CZ_STATUS_UP).U16(2, kStatusIds[i]).U8(4, 1).Send();
    --m_pendingStatUp[i];
  }
}

// The message carries whole-number words, so the floats travel as their bit patterns and the
// receiver has to turn them back.
void GameMode::ShowMousePointer(float x, float z, int32_t value) {
  SendMsg(MM_SHOW_TARGET_POINTER, FloatBits(x), FloatBits(z), value);
}

void GameMode::DrawStatusBeforeWindows() {
  DrawMiniMap();
  UpdateNpcImage();
}

// The flag is tested after DrawRankOne because that method can clear it through DrawTimer. The
// dragged sprite comes last.
void GameMode::DrawStatusAfterWindows() {
  DrawRank();
  DrawRankOne();
  if (g_session.m_timerShown == 1)
    DrawTimer(uint32_t(g_session.m_timerValue), g_session.m_timerMode);
  DrawDragSprite();
}
