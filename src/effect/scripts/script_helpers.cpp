// The shared steps of the effect scripts.
#include "effect/scripts/script_helpers.h"

#include <cmath>

#include "actor/render_object.h"
#include "effect/effect_dispatch.h"
#include "effect/effect_env.h"
#include "effect/primitives/primitive_math.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace fx {

bool minimalEffects() { return g_minimalEffects != 0; }

// The result is stored even when it is null, so after a failed spawn g_lastPrimitive no longer
// points at the previous primitive. Callers must test the result before filling it.
EffectPrimitive* spawn(EffectObject& e, int32_t primitiveId, const vector3d& offset) {
  g_lastPrimitive = e.SpawnPrimitive(primitiveId, offset);
  return g_lastPrimitive;
}

void setTextures(EffectPrimitive& p, std::initializer_list<const char*> names) {
  // The count and the vector are sized together, and the vector is cleared first, so textures set
  // earlier are dropped, not added to.
  p.m_texFrameCount = int32_t(names.size());
  p.m_textures.assign(names.size(), nullptr);
  size_t i = 0;
  for (const char* name : names) p.m_textures[i++] = g_textureCache.GetTexture(name, false);
}

void setTexture(EffectPrimitive& p, EffectRes name) { setTextures(p, {EffectResName(name)}); }

void setTextureList(EffectPrimitive& p, std::initializer_list<EffectRes> names) {
  p.m_texFrameCount = int32_t(names.size());
  p.m_textures.assign(names.size(), nullptr);
  size_t i = 0;
  for (EffectRes name : names)
    p.m_textures[i++] = g_textureCache.GetTexture(EffectResName(name), false);
}

// Variants are numbered from 1 and slots from 0: n = 3 puts variants 1, 2 and 3 into slots 0, 1
// and 2. n must not be negative, as it is converted to an unsigned size.
void setTextureFrames(EffectPrimitive& p, EffectRes pattern, int n) {
  p.m_texFrameCount = n;
  p.m_textures.assign(size_t(n), nullptr);
  for (int i = 0; i < n; ++i)
    p.m_textures[size_t(i)] = g_textureCache.GetTexture(EffectResVariant(pattern, i + 1), false);
}

void setSprite(EffectPrimitive& p, EffectRes sprite) {
  p.SetSprRes(EffectSprName(sprite));
  p.SetActRes(EffectActName(sprite));
}

float radians(float degrees) { return prim::Rad(degrees); }

// Replaces whatever m_matrix held. Rotations do not commute, so this and orientYawPitch give
// different directions for the same two angles.
void orientPitchYaw(EffectPrimitive& p) {
  p.m_matrix.MakeXRotation(radians(p.m_pitch));
  p.m_matrix.AppendYRotation(radians(p.m_angle));
}

void orientYawPitch(EffectPrimitive& p) {
  p.m_matrix.MakeYRotation(radians(p.m_angle));
  p.m_matrix.AppendXRotation(radians(p.m_pitch));
}

// The matrix's translation is part of the result, so a matrix that has been moved shifts the point
// as well.
vector3d alongRow2(const matrix& m, float d) {
  return prim::Add(prim::Scale(prim::Row2(m), d), prim::Translation(m));
}

int32_t wrapDeg(float degrees) {
  // The remainder keeps the sign of the angle: -30.7 is cut to -30 and then becomes 330.
  int32_t a = prim::Deg(degrees) % 360;
  return a < 0 ? a + 360 : a;
}

int32_t facing180(const EffectObject& e) {
  // Without an owner the effect's own heading is used. A heading of 200 gives -20, which wraps to
  // 340.
  const float heading = e.m_owner ? e.m_owner->m_heading : e.m_heading;
  // Kept within a turn, so that the callers' offsets cannot overflow: the same direction.
  const int32_t a = prim::Deg(180.0f - heading) % 360;
  return a < 0 ? a + 360 : a;
}

void playWaveAtEffect(const EffectObject& e, EffectRes wave) {
  effect_dispatch::PlayStepWave(e, EffectResName(wave), 0, false);
}

void playWaveVariant(const EffectObject& e, EffectRes pattern) {
  effect_dispatch::PlayStepWave(e, EffectResVariant(pattern, effectRand() % 3 + 1), 0, false);
}

void followOwner(EffectObject& e) {
  if (e.m_owner) e.m_pos = e.m_owner->m_pos;
}

void refreshScreenPos(EffectObject& e) {
  matrix view;
  // Without a renderer or a view the screen point keeps its previous value.
  if (!g_renderer || !effect_link::ViewMatrix(&view)) return;
  const vector3d& p = e.m_owner ? e.m_owner->m_pos : e.m_pos;
  const float point[3] = {p.x, p.y, p.z};
  float rhw = 0;
  g_renderer->ProjectPoint(point, &view.m11, &e.m_strAnchor[0], &e.m_strAnchor[1], &rhw);
}

// Only measures, ignoring height; the point itself is moved by advanceTravelLine. The reach has to
// suit the step: with a step of 5 and a reach of 2, the point can pass from 2.5 before the target
// to 2.5 beyond it without a hit.
bool travelToward(EffectObject& e, float reach) {
  const vector3d at = prim::Add(e.m_pos, e.m_auxVector);
  const float dx = e.m_offset.x - at.x, dz = e.m_offset.z - at.z;
  return std::sqrt(dx * dx + dz * dz) <= reach;
}

// m_targetOffset is used twice: it first holds the `first` displacement for a single advance, then
// the `step` one that later advances repeat. m_auxVector is not cleared here, so the line starts
// from whatever it already holds.
void startTravelLine(EffectObject& e, float first, float step) {
  e.FaceTo(e.m_offset.x, e.m_offset.z);
  matrix m;
  m.MakeYRotation(radians(-e.m_heading));
  e.m_targetOffset = alongRow2(m, first);
  advanceTravelLine(e);
  e.m_targetOffset = alongRow2(m, step);
}

void advanceTravelLine(EffectObject& e) {
  e.m_auxVector = {e.m_auxVector.x - e.m_targetOffset.x, e.m_auxVector.y - e.m_targetOffset.y,
                   e.m_auxVector.z - e.m_targetOffset.z};
}

void aimAtTarget(EffectPrimitive& p, const EffectObject& e, int32_t frames) {
  const vector3d& target = e.m_offset;
  p.FaceTo(target.x, target.z);
  // The angle must be taken before the heading is flipped. A heading of 200 gives an angle of
  // -200, then a heading of -20, raised to 340.
  p.m_angle = -p.m_heading;
  p.m_heading = 180 - p.m_heading;
  if (p.m_heading < 0) p.m_heading += 360;
  // A ground distance of 60 in 20 frames gives -3. frames must not be 0.
  p.m_speed = -(p.DistanceTo(target.x, target.z) / float(frames));
  p.m_matrix.MakeYRotation(radians(p.m_angle));
}

EffectPrimitive* orbitArc(EffectObject& e, const OrbitArc& arc) {
  EffectPrimitive* p = spawn(e, PRIM_ORBIT_SPRITE);
  if (!p) return nullptr;
  const vector3d& target = e.m_offset;
  p->m_duration = arc.duration;
  p->m_anchorOffset = {0, -10, 0};
  // Must be set before orbitArcMotion, which derives the speed from it.
  p->m_radius = p->DistanceTo(target.x, target.z);
  orbitArcMotion(*p, arc, target);
  return p;
}

// Expects a non-zero duration in the arc, since the speed and both accelerations are divided by
// it.
void orbitArcMotion(EffectPrimitive& prim, const OrbitArc& arc, const vector3d& facing) {
  EffectPrimitive* p = &prim;
  const float d = float(arc.duration);
  p->FaceTo(facing.x, facing.z);
  p->m_angle = -p->m_heading;
  // With a factor of 2, a radius of 30 and 60 frames the speed is 1.
  p->m_speed = arc.speedFactor * p->m_radius / d;
  p->m_riseSpeed = arc.riseSpeed;
  // Turns the rise speed into its opposite over the duration, so the climb and the fall cancel
  // out: 2 over 60 frames changes by about -0.067 a frame and ends at -2. The pitch speed below
  // swings from -2 to 2 in the same way.
  p->m_riseAccel = -2 * p->m_riseSpeed / d;
  p->m_pitchSpeed = -2;
  p->m_pitchAccel = -2 * p->m_pitchSpeed / d;
  p->m_roll = arc.roll;
  p->m_matrix.MakeYRotation(radians(p->m_angle));
  p->m_wobble = alongRow2(p->m_matrix, 1);
  p->m_orbitAxis = p->m_wobble;
  p->m_size = arc.size;
  p->m_red = arc.red;
  p->m_green = arc.green;
  p->m_blue = arc.blue;
  setSprite(*p, arc.sprite);
  p->m_elementCount = arc.elements;
  p->InitElements();
}

EffectPrimitive* placedStreak(EffectObject& e, int placeMod) {
  EffectPrimitive* p = spawn(e, PRIM_FLYING_QUAD);
  if (!p) return nullptr;
  p->m_duration = 50;
  p->m_matrix.MakeYRotation(radians(float(effectRand() % 360)));
  // The distance is 2 to placeMod + 1, and placeMod must not be 0.
  p->m_anchorOffset = alongRow2(p->m_matrix, float(effectRand() % placeMod + 2));
  return p;
}

void sparkPlacement(EffectPrimitive& p, float angle, float pitch) {
  p.m_angle = angle;
  p.m_pitch = pitch;
  orientYawPitch(p);
  p.m_wobble = alongRow2(p.m_matrix, float(effectRand() % 4 + 4));
  p.m_anchorOffset = prim::Add(p.m_wobble, {0, -10, 0});
}

void ringPlacement(EffectPrimitive& p, float r) {
  p.m_matrix.MakeYRotation(radians(p.m_angle));
  p.m_anchorOffset = alongRow2(p.m_matrix, r);
}

namespace {

EffectPrimitive* OrbitSpriteAt(EffectObject& e, float s, float c, const OrbitSprite& o) {
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return nullptr;
  p->m_duration = o.duration;
  // Angle 0 lies at z = -15 and angle 90 at x = 15. A zero riseAccel, a negative frameInterval and
  // a negative fadeFromEnd leave the primitive's own values in place.
  p->m_anchorOffset = {15 * s, o.lift, -15 * c};
  if (o.riseAccel != 0) p->m_acceleration.y = o.riseAccel;
  if (o.frameInterval >= 0) p->m_frameInterval = o.frameInterval;
  p->m_size = o.size;
  p->m_sizeSpeed = o.sizeSpeed;
  p->m_alpha = o.alpha;
  p->m_alphaSpeed = o.alphaSpeed;
  if (o.fadeFromEnd >= 0) p->m_fadeOutFrame = o.duration - o.fadeFromEnd;
  setSprite(*p, o.sprite);
  p->InitElements();
  return p;
}

}  // namespace

EffectPrimitive* orbitPair(EffectObject& e, int32_t a, const OrbitSprite& sprite,
                           const OrbitSprite* shadow) {
  const float s = GetSin(wrapDeg(float(a))), c = GetCos(wrapDeg(float(a)));
  EffectPrimitive* p = OrbitSpriteAt(e, s, c, sprite);
  // The shadow is spawned even if the sprite failed. Only the sprite is returned, while
  // g_lastPrimitive is left holding the shadow's result.
  if (shadow) OrbitSpriteAt(e, s, c, *shadow);
  return p;
}

EffectPrimitive* lightWedge(EffectObject& e, int32_t duration, int wedgeBase, EffectRes texture) {
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_WEDGE);
  if (!p) return nullptr;
  p->m_duration = duration;
  p->m_anchorOffset.y = -40;
  p->m_angle = float(effectRand() % 360);
  // The spin is 1.0 to 6.9. A spin of 6 over 40 updates slows by 0.1 each and ends at 2.
  p->m_angleSpeed = float(effectRand() % 60 + 10) * 0.1f;
  p->m_angleAccel = -(2.0f / 3.0f) * p->m_angleSpeed / float(p->m_duration);
  p->m_wedgeAngle = float(effectRand() % 25 + wedgeBase) * 0.1f;
  setTexture(*p, texture);
  return p;
}

void lightWedgeFan(EffectObject& e, int count, EffectRes texture) {
  for (int i = 0; i < count; ++i) {
    EffectPrimitive* p = lightWedge(e, 40, 5, texture);
    // Stops the whole fan at the first failed spawn, so no random numbers are drawn for the wedges
    // that remain.
    if (!p) return;
    p->m_heightSize = float(effectRand() % 40 + 20);
    p->m_heightSpeed = float(effectRand() % 30 + 20) * 0.1f;
    p->m_alpha = 0;
    p->m_alphaMax = 200;
    p->m_alphaSpeed = p->m_alphaMax * 0.1f;
    // The fade starts at 40 - 13 = 27.
    p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  }
}

EffectPrimitive* spawnRisingSprite(EffectObject& e, const RisingSprite& spec) {
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return nullptr;
  p->m_duration = spec.duration;
  p->m_alpha = spec.alpha;
  // The matrix serves twice: first it holds the random direction for the placement, then it is
  // overwritten with the upward orientation. The anchor must therefore be computed before that.
  if (spec.spread) {
    p->m_matrix.MakeYRotation(radians(float(effectRand() % 360)));
    p->m_anchorOffset = alongRow2(p->m_matrix, float(effectRand() % 6 + 2));
  }
  // Straight up.
  p->m_matrix.MakeXRotation(radians(90));
  p->m_speed = float(effectRand() % spec.speedMod + spec.speedBase) * spec.speedUnit;
  p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
  // The test keeps the remainder from dividing by zero and skips the size draw, so a fixed-size
  // sprite uses one random number fewer.
  p->m_size = spec.sizeMod > 0 ? float(effectRand() % spec.sizeMod + spec.sizeBase) * 0.01f
                               : spec.fixedSize;
  p->m_rollSpeed = 3;
  p->m_alphaSpeed = p->m_alphaMax * 0.1f;
  // 40 frames start fading at 32, 10 frames at 8.
  p->m_fadeOutFrame = fadeAt(p->m_duration, 5);
  setSprite(*p, spec.sprite);
  p->InitElements();
  return p;
}

EffectPrimitive* spawnSpike(EffectObject& e, const SpikeSpec& spec, const vector3d& centre) {
  EffectPrimitive* p = spawn(e, PRIM_ICE_SPIKE);
  if (!p) return nullptr;
  p->m_duration = 40;
  p->m_flags |= 1;
  const int a = effectRand() % 360;
  const float k = float(effectRand() % spec.spreadMod + spec.spreadBase) * 0.1f;
  // The draws for angle and spread come before this line, so their order is fixed. The point lies
  // k out from the centre and 30 is added to its y.
  p->m_anchorOffset = prim::Add({GetSin(a) * k, 30, -GetCos(a) * k}, centre);
  p->m_size = float(effectRand() % spec.sizeMod + spec.sizeBase) * 0.01f;
  p->m_heightSize = float(effectRand() % spec.heightMod + spec.heightBase) * 0.1f;
  p->m_angle = float(effectRand() % 360);
  p->m_pitch = float(effectRand() % spec.pitchMod + spec.pitchBase);
  orientPitchYaw(*p);
  p->m_drawMatrix = p->m_matrix;
  p->m_speed = 3;
  // -0.15 a frame carries the speed from 3 through 0 at frame 20 to -3 at frame 40, so the spike
  // comes out and goes back by the same amount.
  p->m_accel = -2 * p->m_speed / float(p->m_duration);
  p->m_period = 20;
  if (spec.alpha >= 0) p->m_alpha = spec.alpha;
  p->m_fadeOutFrame = p->m_duration - 10;
  setTexture(*p, EffectRes::kIce);
  return p;
}

void restartIfEndless(EffectObject& e) {
  // This is one frame short of the 99999999 that SpawnPetals sets as an endless duration, so the
  // restart comes before that end is reached. The test is for equality, so the effect must be run
  // on that very frame.
  if (e.m_frame == 99999998) e.m_frame = 0;
}

namespace {
constexpr float kEmitterSizeLimit = 1000.0f;
constexpr float kEmitterFramesLimit = 1000.0f;
}  // namespace

void RepairEmitterParams(EffectObject& e) {
  float* p = e.m_param;
  // Runs first, so the range checks below see only finite numbers.
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(p[i])) p[i] = 1;
  // A size out of range falls back to 1, while the frame count is clamped to the nearer bound: a
  // size of 1001 becomes 1, but 5000 frames become 1000.
  if (!(p[0] > 0) || p[0] > kEmitterSizeLimit) p[0] = 1;
  if (!(p[1] >= 1)) p[1] = 1;
  if (p[1] > kEmitterFramesLimit) p[1] = kEmitterFramesLimit;
}

float emitterSize(const EffectObject& e, float fallback) {
  const float size = e.m_param[0];
  // A NaN fails both comparisons and so also gives the fallback.
  return size > 0 && size <= kEmitterSizeLimit ? size : fallback;
}

}  // namespace fx
