// SoundSourceObject: the record it is placed by, the reach tests and the plays.
#include "effect/sound_source_object.h"

#include <cmath>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "core/file.h"
#include "engine/formats/rsw_res.h"
#include "platform/clock.h"

namespace {
constexpr uint32_t kStartInterval = 4000;

// Milliseconds of an interval in seconds: truncated, NaN and negatives as 0, saturated.
uint32_t IntervalMs(float seconds) {
  const double ms = double(seconds) * 1000.0;
  if (!(ms > 0)) return 0;
  return ms >= 4294967295.0 ? UINT32_MAX : uint32_t(ms);
}
}  // namespace

SoundSourceObject::SoundSourceObject() {
  m_lastPlayTime = plat::TimeMs() - kStartInterval;
  m_interval = kStartInterval;
}

int SoundSourceObject::SendMsg(WorldObject*, int message, intptr_t a, intptr_t, intptr_t) {
  if (message != OM_PLACE || !a) return 0;
  const auto& record = *reinterpret_cast<const WorldSoundInfo*>(a);
  // The name becomes a data path: one that could leave the data folder is dropped (silent).
  m_waveName = IsSafeDataName(record.m_waveName) ? record.m_waveName : std::string();
  m_pos = record.m_pos;
  m_volume = record.m_volume;
  m_areaWidth = record.m_width;
  m_areaHeight = record.m_height;
  m_range = record.m_range;
  m_diagonal = std::sqrt(float(m_areaWidth) * float(m_areaWidth) +
                         float(m_areaHeight) * float(m_areaHeight));
  m_interval = IntervalMs(record.m_cycle);
  // The first chance to play comes at once.
  m_lastPlayTime = plat::TimeMs() - m_interval;
  return 0;
}

bool SoundSourceObject::Update() {
  vector3d player{0, 0, 0};
  if (!actor_link::LocalPlayerPos(&player)) return true;
  // Written as "not within" so that a range or position that is not a number stays silent.
  if (!(DistanceTo(player.x, player.z) - (m_diagonal + m_range) <= kFarDistance)) return true;

  // The border point where the line from the centre to the player leaves the rectangle. A size
  // of 0 or less counts as 1; a player on the centre's x line (or on the centre) leaves through
  // the near or far side, as one a hair beside it does.
  const float width = float(m_areaWidth > 0 ? m_areaWidth : 1);
  const float height = float(m_areaHeight > 0 ? m_areaHeight : 1);
  const float dx = player.x - m_pos.x, dz = player.z - m_pos.z;
  const float sx = dx >= 0 ? 1.0f : -1.0f, sz = dz >= 0 ? 1.0f : -1.0f;
  float ox = 0, oz = 0;
  const int32_t sideRatio = int32_t(height) / int32_t(width);
  if (dx != 0 && std::trunc(std::fabs(dz / dx)) <= float(sideRatio)) {
    const float e = dz / dx;
    ox = sx * width / 2;
    oz = e * sx * width / 2;
  } else {
    const float e = dx != 0 ? dz / dx : INFINITY;
    oz = sz * height / 2;
    ox = oz / e;
  }
  const float bx = m_pos.x + ox, bz = m_pos.z + oz;
  const float ex = player.x - bx, ez = player.z - bz;
  if (!(std::sqrt(ex * ex + ez * ez) - m_range <= kNearDistance) || m_waveName.empty()) return true;

  const uint32_t now = plat::TimeMs();
  if (now - m_lastPlayTime <= m_interval) return true;
  m_lastPlayTime = now;
  actor_link::PlayWave(m_waveName.c_str(), bx - player.x, 0, bz - player.z, ScreenCoord(m_range),
                       ScreenCoord(m_range / 6), m_volume);
  return true;
}
