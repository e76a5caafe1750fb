// TargetMarkerObject: its messages, the skill area sizes, the end time and the turning picture
// drawn cell by cell on the ground.
#include "effect/target_marker_object.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "actor/actor_messages.h"
#include "core/math/matrix.h"
#include "core/mode_manager.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "world/ground.h"
#include "world/world.h"

namespace {
struct AreaSize {
  int32_t size;
  std::initializer_list<int32_t> skills;
};
const AreaSize kAreaSizes[] = {
    {3, {11, 25, 47, 69, 80, 86, 88, 110, 129, 130, 137, 140, 381, 483}},
    {5, {17, 21, 70, 91, 92, 484}},
    {7, {79, 478}},
    {9, {83, 89}},
    {11, {85}},
};
// The grid is never drawn larger than this many cells a side.
constexpr int32_t kMaxGrid = 64;
}  // namespace

int32_t TargetMarkerObject::GetSkillAreaSize(int32_t skillId) {
  for (const AreaSize& a : kAreaSizes)
    if (std::find(a.skills.begin(), a.skills.end(), skillId) != a.skills.end()) return a.size;
  return 0;
}

int TargetMarkerObject::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b,
                                intptr_t c) {
  switch (message) {
    case OM_PLACE:
      m_cellX = int32_t(a);
      m_cellY = int32_t(b);
      return 0;
    case OM_SET_ID:
      m_value = int32_t(a);
      return 0;
    case OM_SET_END_TIME:
      m_endTime = int32_t(a);
      return 0;
    case OM_SET_UNIT_DATA: {
      const int32_t n = GetSkillAreaSize(int32_t(a)) + 2;
      m_gridSize = n;
      m_angleSpeed = 0.5f / float(n);
      return 0;
    }
    default:
      return RenderObject::SendMsg(sender, message, a, b, c);
  }
}

bool TargetMarkerObject::Update() {
  // By the signed difference: the clock wraps.
  return int32_t(uint32_t(m_endTime) - plat::TimeMs()) >= 0;
}

void TargetMarkerObject::Render(const matrix& view) {
  GameMode* mode = g_modeMgr.GetGameMode();
  Ground* ground = mode && mode->m_world ? mode->m_world->m_ground.get() : nullptr;
  const int32_t n = std::clamp(m_gridSize, 1, kMaxGrid);
  const float h = float(n) / 2, s = FloatSin(m_angle), c = FloatCos(m_angle);
  if (ground) {
    // The picture pulses between alphas 88 and 168 as it turns.
    const int32_t k = -ScreenCoord(-40 * s);
    const uint32_t colour = uint32_t(std::clamp(128 + k, 0, 255)) << 24 | 0xFFFFFFu;
    CTexture* texture = g_textureCache.GetTexture("effect\\magic_target.tga", false);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) {
        // One picture over the whole grid, turned about its centre.
        const int corners[4][2] = {{j, i}, {j + 1, i}, {j, i + 1}, {j + 1, i + 1}};
        float uv[4][2];
        for (int q = 0; q < 4; ++q) {
          const float x = float(corners[q][0]), y = float(corners[q][1]);
          uv[q][0] = (h + (y - h) * s + (x - h) * c) / float(n);
          uv[q][1] = (h + (y - h) * c - (x - h) * s) / float(n);
        }
        ground->RenderCellTexture(view, m_cellX + j - n / 2, m_cellY + i - n / 2, colour, texture,
                                  uv);
      }
  }
  m_angle += m_angleSpeed;
}
