// FadingSpriteObject: the pose, the facing and the fade on the millisecond clock.
#include "effect/fading_sprite_object.h"

#include <algorithm>

#include "engine/formats/act_res.h"
#include "platform/clock.h"

FadingSpriteObject::FadingSpriteObject() {
  m_isVisible = 1;
  m_createTime = plat::TimeMs();
}

bool FadingSpriteObject::Update() {
  const float t = float(plat::TimeMs() - m_createTime) / float(kStepMs);
  // The pose faces the same way in the world whichever way the camera looks.
  m_curAction = m_baseAction + GetViewDirection(m_heading);
  const int frames = m_actRes ? m_actRes->GetFrameCount(m_curAction) : 0;
  m_curFrame = std::max(frames - 1, 0);
  SetColor(std::max(int(kLifeSteps - t), 0), -1, -1, -1);
  return t < kLifeSteps;
}
