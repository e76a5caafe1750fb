// MissileObject: the projectile sprite by monster class, the two ways it is started and its
// straight flight.
#include "effect/missile_object.h"

#include <cmath>
#include <string>

#include "actor/actor_messages.h"
#include "engine/formats/act_res.h"
#include "platform/clock.h"
#include "session/tables/code_page_text.h"

namespace {
// Flies a sprite from a start point to a target on the millisecond clock. SendMsgEx loads the
// sprite, stores both ends and starts the clock with the object still hidden. The first Update
// past the delay fixes the aim and the velocity, and later ones only place the sprite along that
// line until the flight time is over. Position follows the clock, but the animation counts
// updates.
constexpr int32_t kFramesBeforeAnimation = 8;

struct ProjectileSprite {
  int32_t first, second;  // the classes that use it (second -1: one class)
  const char* name;
};
const ProjectileSprite kProjectiles[] = {
    {1410, 1550, "몬스터\\PEACH_TREE_BULLET"},  {1412, 1531, "몬스터\\GINSENG_BULLET"},
    {1495, -1, "몬스터\\STONE_SHOOTER_BULLET"}, {1498, -1, "몬스터\\WOOTAN_SHOOTER_BULLET"},
    {1500, 1555, "몬스터\\PARASITE_BULLET"},    {1664, -1, "몬스터\\CANON_BULLET"},
    {1665, -1, "몬스터\\CANON_BULLET_1"},       {1666, -1, "몬스터\\CANON_BULLET_2"},
    {1667, -1, "몬스터\\CANON_BULLET_3"},       {1688, -1, "몬스터\\LADY_TANEE_BULLET"},
    {1865, -1, "몬스터\\RAGGED_ZOMBIE_BULLET"},
};

vector3d Raised(const float* p) { return {p[0], p[1] - MissileObject::kRaise, p[2]}; }
}  // namespace

const char* MissileObject::SpriteName(int32_t c) {
  for (const ProjectileSprite& p : kProjectiles)
    if (p.first == c || p.second == c) return Korean(p.name);
  return Korean("몬스터\\skel_archer_arrow");
}

int MissileObject::SendMsgEx(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  const auto* start = reinterpret_cast<const float*>(a);
  if ((message != OM_PLACE && message != kMissileFromPoints) || !start) return 0;
  // Shots between two points carry no class; 0 is not in the table, so they get the default arrow.
  const int32_t monsterClass = message == OM_PLACE ? int32_t(d) : 0;
  const std::string name = SpriteName(monsterClass);
  SetSprRes((name + ".spr").c_str());
  SetActRes((name + ".act").c_str());
  m_speedFactor = 1;
  m_pos = m_startPos = Raised(start);
  m_isVisible = 0;
  if (message == OM_PLACE) {
    m_targetId = int32_t(b);
    // The actor's position now: where the shot goes should the actor vanish.
    GetActorPosById(uint32_t(b), &m_targetPos);
  } else {
    m_targetId = 0;
    if (const auto* target = reinterpret_cast<const float*>(b)) m_targetPos = Raised(target);
  }
  m_motionStartTime = plat::TimeMs();
  if (const auto* delay = reinterpret_cast<const float*>(c)) m_startDelay = *delay;
  return 0;
}

bool MissileObject::Update() {
  const float t = float(plat::TimeMs() - m_motionStartTime) / float(kStepMs);
  if (t < m_startDelay) return true;
  if (m_arrived) return false;
  // Being hidden doubles as the mark that the shot is not aimed yet, so this block runs once. The
  // target is read when the delay ends, and the shot does not follow an actor that moves
  // afterwards.
  if (!m_isVisible) {
    m_isVisible = 1;
    vector3d target = m_targetPos;
    if (m_targetId == 0 || !GetActorPosById(uint32_t(m_targetId), &target)) target = m_targetPos;
    target.y -= kRaise;
    const vector3d diff = target - m_pos;
    const float d = std::sqrt(diff.x * diff.x + diff.y * diff.y + diff.z * diff.z);
    // Stops a zero distance before it is used as a divisor; the negated test also catches NaN.
    if (!(d > 0)) {
      m_arrived = 1;
      return false;
    }
    m_velocity = {diff.x / kFlightSteps, diff.y / kFlightSteps, diff.z / kFlightSteps};
    if (d < kShortShot) {
      // Raises the speed to 5 a step: at d = 20 the factor is 2, so 2.5 a step becomes 5 and the
      // flight lasts 8 / 2 = 4 steps.
      m_speedFactor = kShortShot / d;
      m_velocity = {m_velocity.x * m_speedFactor, m_velocity.y * m_speedFactor,
                    m_velocity.z * m_speedFactor};
    }
    FaceTo(target.x, target.z);
  }
  // The sprite turns with the camera; its frames run from the ninth update on, holding the last.
  m_curAction = m_baseAction + GetViewDirection(m_heading);
  ++m_stepCount;
  if (m_stepCount >= kFramesBeforeAnimation + 1) {
    const int32_t last = (m_actRes ? m_actRes->GetFrameCount(m_curAction) : 1) - 1;
    m_curFrame = m_curFrame < last ? m_curFrame + 1 : last;
  }
  const float flown = t - m_startDelay;
  // Computed from the start point each time rather than added up, so uneven update intervals do
  // not change the path or the speed.
  m_pos = {m_startPos.x + flown * m_velocity.x, m_startPos.y + flown * m_velocity.y,
           m_startPos.z + flown * m_velocity.z};
  return flown <= kFlightSteps / m_speedFactor;
}
