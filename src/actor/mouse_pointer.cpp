// MousePointer: show, hide after a number of ticks, and the looped animation.
#include "actor/mouse_pointer.h"

#include <cstring>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "engine/formats/act_res.h"
#include "platform/clock.h"

MousePointer::MousePointer() {
  m_isOverlay = 1;
  m_isVisible = 0;
  m_motionStartTime = plat::TimeMs();
  SetSprRes("cursors.spr");
  SetActRes("cursors.act");
  SetAction(3, 2, 0);
}

bool MousePointer::OnProcess() {
  m_curAction = m_baseAction;
  if (m_actRes) {
    const float t = static_cast<float>(plat::TimeMs() - m_motionStartTime) / 24.0f;
    const int n = m_actRes->GetFrameCount(m_curAction);
    // A speed that is not positive and an action without frames would divide by zero.
    const float speed = m_motionSpeed > 0 ? m_motionSpeed : 1.0f;
    if (n > 0) m_curFrame = static_cast<int>(t / speed) % n;
  }
  if (m_showTicks != 0 && --m_showTicks == 0) m_isVisible = 0;
  return true;
}

int MousePointer::SendMsg(WorldObject* /*sender*/, int message, intptr_t a, intptr_t b,
                          intptr_t /*c*/) {
  if (message == OM_POINTER_SHOW) {
    const auto* xz = reinterpret_cast<const float*>(a);
    if (!xz) return 0;
    float height = 0;
    actor_link::AltitudeHeight(xz[0], xz[1], &height);
    m_pos = {xz[0], height, xz[1]};
    m_isVisible = 1;
    m_showTicks = 0;
    m_color = b ? 0xFFFF0000u : 0xFFFFFFFFu;
  } else if (message == OM_POINTER_HIDE) {
    if (a)
      m_showTicks = static_cast<int32_t>(a);
    else
      m_isVisible = 0;
  }
  return 0;
}
