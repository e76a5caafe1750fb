// TargetMarkerObject: the ground marker of an area skill's target cells, a rotating, pulsing
// picture over a square of cells until a given time.
#pragma once

#include <cstdint>

#include "actor/render_object.h"

class TargetMarkerObject : public RenderObject {
 public:
  enum Message : int {
    OM_SET_ID = 22,          // a: the caster's game id
    OM_SET_END_TIME = 115,   // a: the millisecond time the marker lives to
    OM_SET_UNIT_DATA = 117,  // a: the skill id (its area size)
  };

  // False once the clock has passed m_endTime.
  bool OnProcess() override { return Update(); }
  bool Update();
  // 14 OM_PLACE (a, b: the centre cell), 22, 115, 117; others go to RenderObject.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  // The picture over the grid's cells; the picture turns on every drawn frame.
  void Render(const matrix& view) override;

  // Cells per side of a skill's area; 0 for skills outside the table.
  static int32_t GetSkillAreaSize(int32_t skillId);

  int32_t m_value = 0;
  int32_t m_cellX = 0, m_cellY = 0;
  int32_t m_endTime = 0;
  int32_t m_gridSize = 1;
  float m_angle = 0;  // radians
  float m_angleSpeed = 0;
};
