// The steps the part-record kinds share (trig lookups, following the effect, facing the camera,
// headings, angle sweeps, trail shifts), the corner rotation of every camera-facing quad and the
// particle-quad render with its colour presets.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "actor/actor_services.h"
#include "core/math/trig_tables.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace prim {

// Supplies the shared steps of the effect kinds and draws the camera-facing particle quads. Angles
// are whole degrees, wrapped before the table lookup, so negative or large values are valid.
// Updates call the prim helpers to follow the effect, aim, sweep angles and pass a head part's
// state down its trail. FaceCamera leaves the camera angles in parts 0 and 1, and
// RenderParticleQuads later uses them through AddFacingQuad and RotateQuadX. The last methods turn
// an actor id kept as a float back into an actor.
float TableSin(int64_t degrees) { return g_sinTable[Wrap360(degrees)]; }
float TableCos(int64_t degrees) { return g_cosTable[Wrap360(degrees)]; }

// Without an effect the primitive stays at its last position.
void FollowEffect(EffectPrimitive& p) {
  if (p.m_effect) p.m_pos = p.m_effect->m_pos;
}

// The camera's yaw is reversed: 90 becomes 270, and 0 becomes 360, which wraps to 0.
int16_t BillboardYaw(float yaw) { return int16_t(Wrap360(360 - int64_t(Deg(yaw)))); }
// A camera pitch of -45 gives 495, which wraps to 135. At 90 a flat ground-plane quad would stand
// upright.
int16_t BillboardPitch(float pitch) { return int16_t(Wrap360(450 - int64_t(Deg(pitch)))); }

// The angles belong to the whole primitive but live in parts 0 and 1, so no kind that faces the
// camera may use m_angle of these parts for itself. The defaults are set again when a lookup
// fails, in case it wrote to the variable.
void FaceCamera(EffectPrimitive& p) {
  float yaw = 0, pitch = -45;
  if (!actor_link::CameraYaw(&yaw)) yaw = 0;
  if (!effect_link::ViewPitch(&pitch)) pitch = -45;
  p.m_parts[0].m_angle = BillboardYaw(yaw);
  p.m_parts[1].m_angle = BillboardPitch(pitch);
}

// Returns the heading Travel expects, with cosine along x and sine along z. The scan finds the
// first degree whose cosine is not above dx / length, and the sign of dz picks the half circle.
// For (3, -4) the ratio 0.6 stops at 54, giving 360 - 54 = 306.
int16_t HeadingTo(float dx, float dz) {
  const float length = std::sqrt(dx * dx + dz * dz);
  // A zero (or unmeasurable) vector has no direction.
  if (!(length > 0) || !std::isfinite(length)) return 0;
  const float cx = dx / length, cz = dz / length;
  for (int k = 0; k <= 180; ++k)
    if (g_cosTable[k] <= cx) return int16_t(Wrap360(cz >= 0 ? k : 360 - k));
  // Reached only if rounding puts the ratio below the table's cosine of 180.
  return 180;
}

// Moves current towards turn and draws a new turn once it is passed, which makes an irregular
// swing held within 0 to 359. With current 100, turn 102 and up 3 it reaches 103 and draws a new
// turn. Landing exactly on turn while rising draws nothing yet; the next call takes the downward
// branch.
void SweepAngles(float& current, float& turn, float up, float down) {
  if (turn > current) {
    current = std::min(current + up, 359.0f);
    if (current > turn) turn = float(Rand(Deg(current)));
  } else {
    current = std::max(current - down, 0.0f);
    if (current <= turn) turn = float(359 - Rand(Deg(current)));
  }
}

namespace {
// Copies only what the trail shows; the age and heading of the target stay its own. The alpha
// stops at 0.
void CopyTrailFields(PrimitivePart& to, const PrimitivePart& from, int loss) {
  to.m_spin = from.m_spin;
  to.m_size = from.m_size;
  to.m_param[8] = from.m_param[8];
  to.m_pos = from.m_pos;
  to.m_texSlot = from.m_texSlot;
  to.m_alpha = int16_t(std::max(from.m_alpha - loss, 0));
}
}  // namespace

// Works from the tail to the head, so each part gets its predecessor's state from before this
// shift. The age checks keep a part out until there is something to repeat. A steady head alpha of
// 255 with firstLoss 150 settles at 105, 80 and 55.
void ShiftTrailFull(PrimitivePart (&parts)[4], int firstLoss) {
  const int32_t age = parts[0].m_age;
  if (age > 3) CopyTrailFields(parts[3], parts[2], 25);
  if (age > 2) CopyTrailFields(parts[2], parts[1], 25);
  if (age > 1) CopyTrailFields(parts[1], parts[0], firstLoss);
}

// Runs on every third age, again from the tail forward. A steady head alpha of 250 leads to 200,
// 160 and 128 along the trail.
void ShiftTrailPositions(PrimitivePart (&parts)[4]) {
  if (parts[0].m_age % 3 != 0) return;
  for (int k = 3; k >= 1; --k) {
    parts[k].m_pos = parts[k - 1].m_pos;
    parts[k].m_tilt = parts[k - 1].m_tilt;
    parts[k].m_alpha = int16_t(float(parts[k - 1].m_alpha) * 0.8f);
  }
}

// Half a sine wave over columns 0 to 20: nothing at both ends and the full height at column 10.
float ColumnProfile(int j) { return TableSin(9 * j); }

void GrowColumns(PrimitivePart& part) {
  for (int j = 0; j < 21; ++j) {
    if (part.m_settled[j]) continue;
    const float full = part.m_height * ColumnProfile(j);
    float& h = part.m_param[j];
    // Grows along a quarter sine and holds after age 90. With m_height 40 the middle column stands
    // at 20 at age 30 and at 40 at age 90.
    if (part.m_age <= 90) h = TableSin(part.m_age) * full;
    if (h > full) {
      h = full;
      part.m_settled[j] = 1;
    }
    if (h < 0) h = 0;
  }
}

// m_param[1] is the distance for one call; the height is left to the caller.
void Travel(PrimitivePart& part) {
  part.m_pos.x += TableCos(part.m_heading) * part.m_param[1];
  part.m_pos.z += TableSin(part.m_heading) * part.m_param[1];
}

}  // namespace prim

namespace {

using prim::QuadPreset;
constexpr QuadPreset kNotDrawn = prim::kPresetHidden;
// By part 0's colour mode; mode 9 takes its colours from the sub-preset.
constexpr QuadPreset kQuadPresets[] = {
    {true, 255, 255, 255, true, false},   // 0
    {true, 150, 150, 250, false, false},  // 1
    {true, 130, 130, 250, false, true},   // 2
    {true, 200, 200, 100, false, true},   // 3
    {true, 255, 255, 255, true, true},    // 4
    kNotDrawn,                            // 5
    kNotDrawn,                            // 6
    {true, 255, 255, 255, false, true},   // 7
    {true, 135, 255, 135, true, true},    // 8
    kNotDrawn,                            // 9: by sub-preset
    {true, 250, 250, 150, false, true},   // 10
    {true, 220, 250, 220, false, true},   // 11
    {true, 252, 171, 143, true, true},    // 12
    {true, 250, 100, 100, false, true},   // 13
    {true, 94, 0, 0, true, true},         // 14
    {true, 255, 200, 255, true, false},   // 15
    {true, 0, 0, 0, true, true},          // 16
    {true, 255, 180, 180, true, true},    // 17
};
// Indexed by part 0's m_colorSub, and read only while its colour mode is 9.
constexpr QuadPreset kParticleSubPresets[] = {
    kNotDrawn,                           // 0
    {true, 255, 135, 135, true, true},   // 1
    {true, 255, 205, 135, true, true},   // 2
    {true, 255, 255, 135, true, true},   // 3
    {true, 255, 255, 255, true, true},   // 4
    {true, 135, 135, 255, true, true},   // 5
    {true, 255, 255, 255, false, true},  // 6
};
constexpr uint8_t kSubPresetMode = 9;
// A shift flag of exactly this moves every corner 4 along x.
constexpr float kShiftFlag = 10.0f;

// An unknown mode or sub-preset gives the hidden preset instead of reading past a table. The
// reference points to a constant, so it stays valid.
const QuadPreset& PresetOf(uint8_t mode, uint8_t sub) {
  if (mode == kSubPresetMode)
    return sub < std::size(kParticleSubPresets) ? kParticleSubPresets[sub] : kNotDrawn;
  return mode < std::size(kQuadPresets) ? kQuadPresets[mode] : kNotDrawn;
}

}  // namespace

// Pitches the corners about the x axis, then turns them about the y axis, in place and around the
// origin; a position must be added afterwards.
void EffectPrimitive::RotateQuadX(vector3d& p0, vector3d& p1, vector3d& p2, vector3d& p3,
                                  int16_t yaw, int16_t pitch) {
  const float ca = prim::TableCos(pitch), sa = prim::TableSin(pitch);
  const float cb = prim::TableCos(yaw), sb = prim::TableSin(yaw);
  for (vector3d* p : {&p0, &p1, &p2, &p3}) {
    const float y = p->y * ca + p->z * sa;
    const float z = p->z * ca - p->y * sa;
    const float x = p->x * cb - z * sb;
    // z needs the old x, so x may be stored only after this line.
    p->z = z * cb + p->x * sb;
    p->x = x;
    p->y = y;
  }
}

// Part 0's colour preset applies to the whole trail, while size, alpha, spin and texture slot come
// from the part being drawn.
void EffectPrimitive::RenderParticleQuads(const matrix& view) {
  int count = 0;
  const QuadPreset& preset = PresetOf(m_parts[0].m_colorMode, m_parts[0].m_colorSub);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1 || p.m_alpha <= 0) continue;
    float& pulse = p.m_param[8];
    // Written in the negative so that a NaN is reset too; the reset is stored in the part.
    if (!(pulse >= 0 && pulse < 360)) pulse = 0;
    const float r = p.m_size + p.m_size * 0.05f * prim::TableSin(prim::Deg(pulse));
    vector3d c[4];
    for (int k = 0; k < 4; ++k) {
      const int64_t a = int64_t(p.m_spin) + 90 * k;
      c[k] = {r * prim::TableCos(a), 0, r * prim::TableSin(a)};
      // Done before the rotation, so the shift runs along the quad's own x axis and turns with the
      // camera.
      if (p.m_param[9] == kShiftFlag) c[k].x += 4.0f;
    }
    AddFacingQuad(&count, p, c, preset, view);
  }
}

// Rotates and moves the caller's corners even when the preset is hidden, so they hold the placed
// quad after the call. Mirroring swaps corners 0 with 1 and 2 with 3 while the texture range stays
// the same, which flips the picture.
void EffectPrimitive::AddFacingQuad(int* count, const PrimitivePart& part, vector3d (&c)[4],
                                    const prim::QuadPreset& preset, const matrix& view) {
  RotateQuadX(c[0], c[1], c[2], c[3], m_parts[0].m_angle, m_parts[1].m_angle);
  for (vector3d& corner : c) prim::AddTo(corner, part.m_pos);
  if (!preset.drawn) return;
  const bool m = preset.mirrored;
  AddElementQuadFlat(count, part.m_alpha, c[m ? 1 : 0], c[m ? 0 : 1], c[m ? 3 : 2], c[m ? 2 : 3],
                     view, preset.blended ? 1 : 0, int8_t(part.m_texSlot), 1, preset.red,
                     preset.green, preset.blue, 0.0f, 1.0f, 0.0f, 1.0f);
}

// A float holds whole numbers exactly only up to 16777216, so id 16777217 would come back as
// 16777216. When the copy matches the rounded m_actorGid, the exact id is returned instead.
uint32_t EffectPrimitive::ActorGid(float copy) const {
  if (m_actorGid != 0 && float(m_actorGid) == copy) return m_actorGid;
  // Turns away NaN, values below 1 and values too large for 32 bits, whose conversion would be
  // undefined; 0 means no actor.
  if (!(copy >= 1) || copy >= 4294967296.0f) return 0;
  return uint32_t(copy);
}

// Looks the actor up anew on each call, so a caller has no need to keep a pointer between frames
// and must handle null.
GameActor* EffectPrimitive::LinkedActor(float copy) const {
  const uint32_t gid = ActorGid(copy);
  if (gid == 0) return nullptr;
  if (gid == actor_link::LocalPlayerId()) return actor_link::LocalPlayer();
  return actor_link::FindActor(gid);
}
