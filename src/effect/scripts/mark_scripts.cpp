// Ground marks, frames and status icons (effects 60, 114, 137, 138, 159, 160, 164): the lock-on
// and party marks lying on the ground under their owner, frames of upright panels and a triple
// ring around it, and the status icons at the right edge of the screen.
#include <algorithm>
#include <set>

#include "actor/actor_services.h"
#include "actor/render_object.h"
#include "effect/primitives/primitive_math.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"
#include "effect/scripts/status_icons.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"

using namespace fx;

namespace {

// The mark lies 2 above the ground under the effect.
void LieOnGround(EffectObject& e) {
  float height = 0;
  if (actor_link::AltitudeHeight(e.m_pos.x, e.m_pos.z, &height)) e.m_pos.y = height - 2;
}

// The marks that last as long as their effect start over before the table's 9999 frames.
void RestartBefore9999(EffectObject& e) {
  if (e.m_frame == 9998) e.m_frame = 0;
}

EffectPrimitive* FlatMark(EffectObject& e, int32_t duration, float size, EffectRes texture) {
  EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
  if (!p) return nullptr;
  p->m_duration = duration;
  p->m_angle = 0;
  p->m_roll = 90;
  p->m_widthSize = size;
  p->m_heightSize = size;
  setTexture(*p, texture);
  return p;
}

// The lock-on colour of a level: 11 green; else red with green and blue (10 - L) x 25, each
// channel held to 0-255 (the levels above 10 would go negative).
void LockOnColour(EffectPrimitive& p, int32_t level) {
  if (level == 11) {
    p.m_red = 0;
    p.m_green = 250;
    p.m_blue = 0;
    return;
  }
  const int64_t gb = std::clamp<int64_t>((10 - int64_t(level)) * 25, 0, 255);
  p.m_red = 250;
  p.m_green = p.m_blue = int32_t(gb);
}

// Four upright panels around the owner, two across its facing and two along it.
struct PanelFrame {
  float offset, width, alpha;
  EffectRes texture;
};
void PanelFrameAround(EffectObject& e, const PanelFrame& frame) {
  if (e.m_frame != 0) return;
  e.m_duration = 9999;
  const int32_t h = facing180(e);
  matrix m;
  m.MakeYRotation(radians(float(h)));
  for (float d : {1.0f, -1.0f}) {
    const vector3d across = prim::Scale(prim::Row2(m), d * frame.offset);
    const vector3d along = prim::Scale(prim::Row0(m), d * frame.offset);
    for (int k = 0; k < 2; ++k) {
      EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
      if (!p) return;
      p->m_anchorOffset = k == 0 ? across : along;
      p->m_angle = float(k == 0 ? h + 90 : h);
      p->m_duration = 9999;
      p->m_flags = 0x28;
      p->m_flipPeriod = 50;
      p->m_widthSize = frame.width;
      p->m_heightSize = 15;
      p->m_heightSpeed = 0.25f;
      p->m_alpha = frame.alpha;
      p->m_alphaSpeed = 30;
      p->m_alphaMax = 180;
      p->m_fadeOutFrame = p->m_duration - 35;
      setTexture(*p, frame.texture);
    }
  }
}

}  // namespace

std::vector<StatusIconPlace> LayoutStatusIcons(
    const std::vector<int32_t>& statuses, int32_t width, int32_t height,
    const std::function<const char*(int32_t, int32_t)>& iconName) {
  std::vector<StatusIconPlace> out;
  // Every placed status is remembered, so that none shows twice however long the list.
  std::set<int32_t> placed;
  int32_t column = 0, row = 0, inColumn = 0;
  for (int32_t pass = 0; pass < 5; ++pass) {
    for (int32_t status : statuses) {
      const int32_t key = status == 42 ? 12 : status;
      const char* name = iconName ? iconName(status, pass) : nullptr;
      if (!name || placed.count(key)) continue;
      if (150 + 35 * int64_t(inColumn) < int64_t(height) - 50) {
        row += 35;
      } else {
        row = 35;
        column -= 35;
        inColumn = 0;
      }
      const int64_t x = int64_t(width) + column - 32;
      // The columns only go further left from here.
      if (x < 0) return out;
      out.push_back({int32_t(x), row + 150, name});
      placed.insert(key);
      ++inColumn;
    }
  }
  return out;
}

void ScriptedEffects::PlayLockon128(EffectObject& e) {
  followOwner(e);
  if (e.m_frame == 0) {
    for (float angle : {0.0f, 45.0f}) {
      EffectPrimitive* p = FlatMark(e, e.m_duration, 30, EffectRes::kLockOn128);
      if (!p) break;
      p->m_flags |= 0x800;
      p->m_angle = angle;
      p->m_angleSpeed = 4.5f;
      p->m_widthSpeed = -1;
      p->m_heightSpeed = -1;
      // Frame 20 stops the shrinking at size 10.
      p->m_changeFrame = 20;
      p->m_pendWidthSpeed = p->m_pendWidthAccel = 0;
      p->m_pendHeightSpeed = p->m_pendHeightAccel = 0;
      p->m_red = 250;
      p->m_green = 150;
      p->m_blue = 150;
      p->m_greenStep = -15;
      p->m_blueStep = -15;
      p->m_colorStepDelay = 20;
    }
  }
  LieOnGround(e);
}

void ScriptedEffects::PlayLockon1282(EffectObject& e) {
  followOwner(e);
  LieOnGround(e);
  RestartBefore9999(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = FlatMark(e, 9999, 4, EffectRes::kLockOn128);
  if (!p) return;
  p->m_angleSpeed = 4.5f;
  LockOnColour(*p, e.m_level);
}

void ScriptedEffects::PlayParty(EffectObject& e) {
  followOwner(e);
  LieOnGround(e);
  RestartBefore9999(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = FlatMark(e, 9999, 4, EffectRes::kParty);
  if (!p) return;
  p->m_red = 50;
  p->m_green = 50;
  p->m_blue = 253;
}

void ScriptedEffects::PlayMagicViolet2(EffectObject& e) {
  PanelFrameAround(e, {5, 5, 0, EffectRes::kMagicViolet});
}

void ScriptedEffects::PlayEffect137(EffectObject& e) {
  PanelFrameAround(e, {2.5f, 2.5f, 180, EffectRes::kMagicGreen});
}

void ScriptedEffects::PlayMagicRed(EffectObject& e) {
  if (e.m_frame != 0) return;
  for (int i = 1; i <= 3; ++i) {
    EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
    if (!p) return;
    const int a = 4 - i;
    p->m_duration = e.m_duration;
    p->m_angleSpeed = -3;
    p->m_outerRadius = float(i) + 3;
    p->m_innerRadius = float(i) + 1.5f;
    p->m_heightSize = float(2 * a * (a + 1)) + 3.5f;
    p->m_rollSpeed = -0.5f;
    p->m_alpha = 240;
    setTexture(*p, EffectRes::kMagicRed);
  }
}

void ScriptedEffects::PlayEffect164(EffectObject& e) {
  RestartBefore9999(e);
  // The status list changed: every icon goes and the column is built again at once.
  if (e.m_level != 0) {
    e.m_level = 0;
    e.m_frame = 0;
    e.SendMsg(&e, OM_DETACH_PRIMITIVE, 1, 0, 0);
  }
  if (e.m_frame != 0) return;
  const int32_t w = windowMgr.ScreenWidth(), h = windowMgr.ScreenHeight();
  const auto icons = LayoutStatusIcons(g_session.m_activeStatuses, w, h, [](int32_t s, int32_t g) {
    return g_session.GetStatusIconName(s, g);
  });
  for (const StatusIconPlace& icon : icons) {
    EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
    if (!p) return;
    p->m_flags = 4;
    p->m_duration = 9999;
    p->m_widthSize = 16;
    p->m_heightSize = 16;
    p->m_anchorOffset.x = float(icon.x);
    p->m_anchorOffset.y = float(icon.y);
    p->m_parts[0].m_active = 0;
    setTextures(*p, {icon.name.c_str()});
  }
}
