// EffectPrimitive: construction and binding, the update gate and dispatch, the shared alpha,
// trail and frame steps, the bounded face buffer, textures and the table of kinds.
#include "effect/primitives/effect_primitive.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>

#include "actor/actor_messages.h"
#include "core/error_msg.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/primitive_math.h"
#include "engine/formats/act_res.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"

namespace {

// ApplyKeyframes clears this bit whenever a fade starts, so a pulsing primitive stops pulsing once
// it begins to go.
constexpr uint32_t kPrimFlagPulse = 0x80;
// Read by AdvanceSpriteFrame alone, and it matters only with m_loop at 0, because NextFrame tests
// looping first.
constexpr uint32_t kPrimFlagHoldLastFrame = 0x800;

// The PRIM_ names by id.
struct NamedId {
  int32_t id;
  const char* name;
};
// The enumerator supplies both the id and, through #name, its spelling, so the two can't drift
// apart.
#define QF_PRIM_NAME(name) \
  { name, #name }
// Order carries no meaning here, since PrimitiveName searches from the front. A kind that isn't
// listed still registers and runs, with an empty name.
constexpr NamedId kPrimNames[] = {
    QF_PRIM_NAME(PRIM_SCREEN_QUAD),
    QF_PRIM_NAME(PRIM_SCREEN_DIAMOND),
    QF_PRIM_NAME(PRIM_LIGHT_WEDGE),
    QF_PRIM_NAME(PRIM_SCREEN_RING),
    QF_PRIM_NAME(PRIM_SPRITE),
    QF_PRIM_NAME(PRIM_COIN),
    QF_PRIM_NAME(PRIM_PARTICLE_SPRITE),
    QF_PRIM_NAME(PRIM_ORBIT_SPRITE),
    QF_PRIM_NAME(PRIM_ICE_SPIKE),
    QF_PRIM_NAME(PRIM_RING),
    QF_PRIM_NAME(PRIM_LIGHT_COLUMN),
    QF_PRIM_NAME(PRIM_BIG_EXPLOSION),
    QF_PRIM_NAME(PRIM_FLAT_QUAD),
    QF_PRIM_NAME(PRIM_FLYING_QUAD),
    QF_PRIM_NAME(PRIM_SNOW),
    QF_PRIM_NAME(PRIM_SPELL_RING),
    QF_PRIM_NAME(PRIM_BAND_24),
    QF_PRIM_NAME(PRIM_SPELL_RING_2),
    QF_PRIM_NAME(PRIM_PROVIDENCE_RING),
    QF_PRIM_NAME(PRIM_ABSORB_RING),
    QF_PRIM_NAME(PRIM_PORTAL_RING),
    QF_PRIM_NAME(PRIM_BAND_65),
    QF_PRIM_NAME(PRIM_PERIMETER),
    QF_PRIM_NAME(PRIM_BAND_107),
    QF_PRIM_NAME(PRIM_COMFORT_RING),
    QF_PRIM_NAME(PRIM_BAND_110),
    QF_PRIM_NAME(PRIM_STONE_SPIKE),
    QF_PRIM_NAME(PRIM_FIREWALL_RING),
    QF_PRIM_NAME(PRIM_FOG_LAYER),
    QF_PRIM_NAME(PRIM_BACKSTAB_SPARK),
    QF_PRIM_NAME(PRIM_FLOATING_ICON),
    QF_PRIM_NAME(PRIM_SAFELINE),
    QF_PRIM_NAME(PRIM_PIKAPIKA_SPARKS),
    QF_PRIM_NAME(PRIM_STAR_BURST),
    QF_PRIM_NAME(PRIM_ITEM_ICON_SHOWER),
    QF_PRIM_NAME(PRIM_BOOMERANG),
    QF_PRIM_NAME(PRIM_THROWN_ITEM),
    QF_PRIM_NAME(PRIM_DROPPING_PICTURE),
    QF_PRIM_NAME(PRIM_BLUE_IVY),
    QF_PRIM_NAME(PRIM_SHIELD_BOOMERANG),
    QF_PRIM_NAME(PRIM_THUNDERSTORM_PARTICLE),
    QF_PRIM_NAME(PRIM_PICTURE_BILLBOARD),
    QF_PRIM_NAME(PRIM_PICTURE_BILLBOARD_2),
    QF_PRIM_NAME(PRIM_DUST_CLOUD),
    QF_PRIM_NAME(PRIM_BEGINSPELL_RING),
    QF_PRIM_NAME(PRIM_BAND_31),
    QF_PRIM_NAME(PRIM_SPINNING_RING),
    QF_PRIM_NAME(PRIM_TWIRL_RING),
    QF_PRIM_NAME(PRIM_TELEPORT_RING),
    QF_PRIM_NAME(PRIM_BAND_113),
    QF_PRIM_NAME(PRIM_TRAIL_121),
    QF_PRIM_NAME(PRIM_PURPLE_SLASH),
    QF_PRIM_NAME(PRIM_PURPLE_SLASH_2),
    QF_PRIM_NAME(PRIM_WIND_MAGIC),
    QF_PRIM_NAME(PRIM_ENERGY_RELEASE),
    QF_PRIM_NAME(PRIM_FLYING_KICK),
    QF_PRIM_NAME(PRIM_WIND_BLADE),
    QF_PRIM_NAME(PRIM_WIND_RELEASE),
    QF_PRIM_NAME(PRIM_GRAND_CROSS_RING),
    QF_PRIM_NAME(PRIM_GRAND_CROSS_RING_2),
    QF_PRIM_NAME(PRIM_SOUL_CHANGE_CLOUD),
    QF_PRIM_NAME(PRIM_HIT_FLASH),
    QF_PRIM_NAME(PRIM_BAND_44),
    QF_PRIM_NAME(PRIM_GROUND_MARK),
    QF_PRIM_NAME(PRIM_ARROW_HIT),
    QF_PRIM_NAME(PRIM_MAGIC_RING),
    QF_PRIM_NAME(PRIM_BAND_90),
    QF_PRIM_NAME(PRIM_EMP_SHOCK),
    QF_PRIM_NAME(PRIM_SHOCKWAVE),
    QF_PRIM_NAME(PRIM_SLASH),
    QF_PRIM_NAME(PRIM_LINE_STREAK),
    QF_PRIM_NAME(PRIM_RADIAL_BURST),
    QF_PRIM_NAME(PRIM_MAGIC_TARGET),
    QF_PRIM_NAME(PRIM_THUNDER_CENTER),
    QF_PRIM_NAME(PRIM_SAFELINE_GLOW),
    QF_PRIM_NAME(PRIM_FIREWORKS),
    QF_PRIM_NAME(PRIM_BODY_GLOW),
    QF_PRIM_NAME(PRIM_POISON_FOG),
    QF_PRIM_NAME(PRIM_GLOW_ORB),
    QF_PRIM_NAME(PRIM_MAGIC_CIRCLE),
    QF_PRIM_NAME(PRIM_SPARKLE_DISC),
    QF_PRIM_NAME(PRIM_GROUND_PICTURE),
    QF_PRIM_NAME(PRIM_FOOTPRINT),
    QF_PRIM_NAME(PRIM_IMPACT_DECAL),
    QF_PRIM_NAME(PRIM_BAND_114),
    QF_PRIM_NAME(PRIM_GHOST_LIGHT),
    QF_PRIM_NAME(PRIM_WATER_SPRAY),
    QF_PRIM_NAME(PRIM_WHITELIGHT),
    QF_PRIM_NAME(PRIM_EVADE_LIGHT),
    QF_PRIM_NAME(PRIM_CASTING_RING),
    QF_PRIM_NAME(PRIM_WHITELIGHT_2),
    QF_PRIM_NAME(PRIM_FIRE_PILLAR),
    QF_PRIM_NAME(PRIM_CLOUD_PUFFS),
    QF_PRIM_NAME(PRIM_BAND_129),
    QF_PRIM_NAME(PRIM_WATERFALL),
    QF_PRIM_NAME(PRIM_BLUE_SPARKS),
    QF_PRIM_NAME(PRIM_BAND_93),
};
#undef QF_PRIM_NAME

// The kinds that follow the effect: their position is the effect's even in frames without a tick.
constexpr int32_t kPrimFollowers[] = {23, 28,  29,  30,  32,  35,  60, 68,
                                      99, 104, 105, 106, 108, 109, 111};

bool FollowsEffect(int32_t id) {
  return std::find(std::begin(kPrimFollowers), std::end(kPrimFollowers), id) !=
         std::end(kPrimFollowers);
}

// The groups of kinds; a new group appends its register function.
void (*const kPrimGroups[])(PrimitiveTable&) = {
    RegisterScreenPrimitives,        RegisterSpritePrimitives,
    RegisterSpikePrimitives,         RegisterRingPrimitives,
    RegisterFlatQuadPrimitives,      RegisterPerimeterPrimitive,
    RegisterBandPrimitives,          RegisterFloatingParticlePrimitives,
    RegisterParticleTrailPrimitives, RegisterPictureBillboardPrimitives,
    RegisterWaveRingPrimitives,      RegisterHomingPrimitives,
    RegisterShapePrimitives,         RegisterRayPrimitives,
    RegisterOrbPrimitives,           RegisterShieldPrimitives,
    RegisterArcPrimitives,           RegisterAuraPrimitives,
    RegisterDriftingSpritePrimitives, RegisterGroundQuadPrimitives,
    RegisterFloatingLightPrimitives, RegisterLightMotePrimitives,
    RegisterColumnPrimitives,        RegisterWaterfallPrimitives,
};

// Built on the first call, when each group's register function runs once; later calls return the
// same const table, so references into it stay valid.
const PrimitiveTable& Table() {
  static const PrimitiveTable table = [] {
    PrimitiveTable t;
    for (auto group : kPrimGroups) group(t);
    return t;
  }();
  return table;
}

// Taking the array by reference keeps sizeof at 64; a plain pointer would give the pointer's size.
// The longest text, with an 11-character negative id, needs 39 bytes including the terminator.
void IllegalIdText(int32_t id, char (&text)[64]) {
  std::snprintf(text, sizeof text, "Illegal Effect PrimitiveId %d", int(id));
}

// An id without routines refused at the spawn, told once per id and run.
void TraceNoRoutine(int32_t id) {
  // The insert's second member is false when the id is already in the set, which ends repeat
  // reports here.
  if (!GetEffectEnv().reportedPrimitiveIds.insert(id).second) return;
  char text[64];
  IllegalIdText(id, text);
  effect_link::Trace(text);
}

}  // namespace

EffectFace::EffectFace() {
  for (TLVertex& v : verts) v.specular = 0xFF000000u;
  srcBlend = plat::gpu::kBlendSrcAlpha;
  destBlend = plat::gpu::kBlendInvSrcAlpha;
}

// Registering an id again replaces both of its routines, so the order of kPrimGroups decides which
// group wins when two of them claim the same id.
void PrimitiveTable::Register(int32_t id, bool (EffectPrimitive::*update)(),
                              void (EffectPrimitive::*render)(const matrix&)) {
  if (id < 0 || id >= kPrimitiveIdCount) return;
  m_types[id].name = PrimitiveName(id);
  m_types[id].update = update;
  m_types[id].render = render;
}

const PrimitiveType& PrimitiveTable::Get(int32_t id) const {
  // Gives out-of-range ids a lasting object to refer to, so callers test the routine pointers and
  // never the reference. An id in range that no group registered reads the same way: both routines
  // null.
  static const PrimitiveType none;
  return id >= 0 && id < kPrimitiveIdCount ? m_types[id] : none;
}

const PrimitiveType& GetPrimitiveType(int32_t id) { return Table().Get(id); }

const char* PrimitiveName(int32_t id) {
  for (const NamedId& n : kPrimNames)
    if (n.id == id) return n.name;
  return "";
}

EffectPrimitive* MakeEffectPrimitive(EffectObject* effect, int32_t id, const vector3d& offset) {
  // Only the update routine is required: a kind registered without a render is still made, and
  // Render then draws nothing for it.
  if (!effect || !GetPrimitiveType(id).update) {
    TraceNoRoutine(id);
    return nullptr;
  }
  // Nothing here keeps the pointer, so the caller owns the new primitive.
  auto* p = new EffectPrimitive();
  p->Setup(effect, id, offset.x, offset.y, offset.z);
  return p;
}

EffectPrimitive::EffectPrimitive() = default;

EffectPrimitive::~EffectPrimitive() {
  // SendMsg clears m_effect when the effect goes first, so this message is sent only while the
  // effect hasn't announced its end.
  if (m_effect) m_effect->SendMsg(this, OM_DETACH_PRIMITIVE, 0, 0, 0);
}

// The offset is added, not assigned: a second call would add to the first one's, while m_basePos
// and m_pos are simply set again and don't include the offset.
void EffectPrimitive::Setup(EffectObject* effect, int32_t id, float x, float y, float z) {
  m_effect = effect;
  m_offset.x += x;
  m_offset.y += y;
  m_offset.z += z;
  m_primitiveId = id;
  if (effect) m_basePos = m_pos = effect->m_pos;
}

// Gates the kind's routine by world tick, runs it, then counts the frame. The routine therefore
// sees m_frame before the increment, starting at 0, and a frame without a tick neither runs the
// routine nor ages the primitive, except for kinds 0 and 16 under the marker.
bool EffectPrimitive::Update() {
  if (!m_effect) return false;
  const int32_t id = m_primitiveId;
  if (id == PRIM_SCREEN_QUAD || id == PRIM_FLYING_QUAD) {
    if (m_parts[0].m_active != kEveryUpdateMarker && g_ticksThisFrame == 0) return true;
  } else if (FollowsEffect(id)) {
    // Copied before the tick test, so that a follower drawn in a frame without a tick still sits
    // on its effect.
    m_pos = m_effect->m_pos;
    if (g_ticksThisFrame == 0) return true;
  } else if (g_ticksThisFrame == 0) {
    return true;
  }
  const PrimitiveType& type = GetPrimitiveType(id);
  if (type.update) {
    if (!(this->*type.update)()) return false;
  } else {
    // Set by hand after the spawn: the box on every update, counted like the others, so it ends
    // after its duration.
    char text[64];
    IllegalIdText(id, text);
    ShowErrorMsg(text);
  }
  // Incrementing past INT32_MAX would be signed overflow, so even the longest possible duration
  // ends here.
  if (m_frame == INT32_MAX) return false;
  ++m_frame;
  // With m_duration 100 the routine runs for m_frame 0 to 100: the 101st update raises m_frame to
  // 101 and reports the end.
  return m_frame <= m_duration;
}

int EffectPrimitive::SendMsg(WorldObject*, int message, intptr_t, intptr_t, intptr_t) {
  if (message == OM_DETACH_OWNER) m_effect = nullptr;
  return 0;
}

void EffectPrimitive::Render(const matrix& view) {
  if (!m_isVisible) return;
  const PrimitiveType& type = GetPrimitiveType(m_primitiveId);
  if (type.render) (this->*type.render)(view);
}

// ---- shared steps ----

uint32_t EffectPrimitive::PackColor(float alpha) const {
  // Packs alpha, red, green and blue from the high byte down. The channels wrap instead of
  // saturating: a red of 300 becomes 44 and one of -1 becomes 255, so colour steps have to stay
  // within 0-255 themselves.
  return (uint32_t(ScreenCoord(alpha)) & 255u) << 24 | (uint32_t(m_red) & 255u) << 16 |
         (uint32_t(m_green) & 255u) << 8 | (uint32_t(m_blue) & 255u);
}

// Bounds the loops over m_elements, whatever count was set in m_elementCount.
int EffectPrimitive::ElementsInUse() const { return std::clamp(m_elementCount, 1, kMaxElements); }

// Order matters: keys set the alpha or its speed, the pulse follows, a starting fade overrides the
// speed, and only then is the speed added, the result clamped and m_argb packed. ShiftTrail reads
// m_alpha and m_argb, so it belongs after this call.
void EffectPrimitive::ApplyKeyframes() {
  // Keys: the three lists are filled in step; a key flag with no keys means no keys.
  const int keys = int(std::min({m_keyFrames.size(), m_keyValues.size(), m_keyLimits.size()}));
  if (m_useAlphaKeys) {
    if (keys > 0) {
      if (m_keyIndex < 0 || m_keyIndex >= keys) m_keyIndex = 0;
      // A key fires only on its exact frame, and at most one is taken per update. Keys must
      // therefore be whole numbers in strictly rising order: with 10, 10, 20 the second 10 is
      // first compared on frame 11, never matches, and holds back the 20.
      if (float(m_frame) == m_keyFrames[size_t(m_keyIndex)]) {
        m_alpha = m_keyValues[size_t(m_keyIndex)];
        // The limit stays in force as the upper clamp until another key replaces it.
        m_alphaMax = m_keyLimits[size_t(m_keyIndex)];
        ++m_keyIndex;
      }
    }
  } else if (m_useSpeedKeys && m_keyIndex >= 0 && m_keyIndex < keys &&
             float(m_frame) == m_keyFrames[size_t(m_keyIndex)]) {
    m_alphaSpeed = m_keyValues[size_t(m_keyIndex)];
    ++m_keyIndex;
  }

  prim::PulseTest(*this);

  // A fade over no frames at all drops the alpha to 0 at once.
  auto fadeOver = [this](int64_t frames) {
    // The result is a step per update: an alpha of 200 over 50 frames gives -4.
    return frames > 0 ? -(m_alpha / float(frames)) : -m_alpha;
  };
  // m_fadingOut lets this fade start only once, so its speed isn't worked out again from an alpha
  // that is already falling.
  if (!m_fadingOut && m_effect) {
    const int64_t effectLeft = int64_t(m_effect->m_duration) - m_effect->m_frame;
    // True when the primitive would outlast its effect by more than one frame. With 60 frames left
    // to the effect and 170 to the primitive, 170 > 61 starts the fade, and an alpha of 180 falls
    // by 3 per update. The 64-bit sums keep extreme durations from overflowing.
    if (int64_t(m_duration) - m_frame > effectLeft + 1) {
      m_fadingOut = 1;
      m_flags &= ~kPrimFlagPulse;
      m_alphaSpeed = fadeOver(effectLeft);
    }
  }
  // The default of -1 never matches, as m_frame counts up from 0. When it does match, this speed
  // replaces the one set by the effect's fade.
  if (m_frame == m_fadeOutFrame) {
    m_flags &= ~kPrimFlagPulse;
    const int64_t left = int64_t(m_duration) - m_frame;
    // The factor shortens or stretches the fade: an alpha of 240 with 40 frames left falls by 6
    // per update, or with a factor of 2 by 12, reaching 0 after 20.
    m_alphaSpeed = left > 0 ? fadeOver(left) * m_fadeOutFactor : -m_alpha;
  }

  m_alpha += m_alphaSpeed;
  // A minimum above 0 also stops a fade at that value. The maximum is tested last, so it wins if
  // the two limits cross.
  if (m_alpha < m_alphaMin) m_alpha = m_alphaMin;
  if (m_alpha > m_alphaMax) m_alpha = m_alphaMax;
  m_argb = PackColor(m_alpha);
}

void EffectPrimitive::ShiftTrail() {
  const int n = ElementsInUse();
  const float count = float(n);
  // Runs from the tail forward so each element reads its neighbour before that one is overwritten;
  // the other direction would spread element 0 over the whole trail.
  for (int i = n - 1; i >= 1; --i) {
    PrimitiveElement& e = m_elements[i];
    const PrimitiveElement& older = m_elements[i - 1];
    e.pos = older.pos;
    std::copy(std::begin(older.corners), std::end(older.corners), e.corners);
    e.radius = older.radius;
    e.angle = older.angle;
    e.mat = older.mat;
    // Alpha and size are worked out afresh from the current values, not inherited. With 4 elements
    // and an alpha of 200, elements 1 to 3 get 150, 100 and 50; a size of 8 shrinks half as fast,
    // to 7, 6 and 5.
    e.alpha = m_alpha - m_alpha / count * float(i);
    e.argb = PackColor(e.alpha);
    e.size = m_size - m_size / count * float(i) * 0.5f;
  }
  CopyCurrentInto(m_elements[0]);
  // Element 0 takes the colour already packed, so m_argb must be up to date before the trail is
  // shifted.
  m_elements[0].argb = m_argb;
}

// Leaves argb and the colour channels alone; both callers set argb themselves afterwards.
void EffectPrimitive::CopyCurrentInto(PrimitiveElement& e) const {
  e.pos = m_pos;
  std::copy(std::begin(m_corners), std::end(m_corners), e.corners);
  e.radius = m_radius;
  e.size = m_size;
  e.angle = m_angle;
  e.mat = m_matrix;
  e.alpha = m_alpha;
}

// Seeding the whole trail keeps its later elements from sitting at their default position, the
// origin, until ShiftTrail has moved real positions down to them.
void EffectPrimitive::InitElements() {
  const int n = ElementsInUse();
  for (int i = 0; i < n; ++i) {
    PrimitiveElement& e = m_elements[i];
    CopyCurrentInto(e);
    e.red = m_red;
    e.green = m_green;
    e.blue = m_blue;
    e.argb = PackColor(m_alpha);
  }
}

namespace {
// The frame after `frame` within `count` frames: wrapped, held at the last, or -1 for the end.
int32_t NextFrame(int32_t frame, int32_t count, bool loop, bool hold) {
  // Widened first, so that a frame of INT32_MAX can be stepped without overflow.
  const int64_t next = int64_t(frame) + 1;
  // The second modulo brings negative frames into range: frame -3 of 4 gives -2, then 2. The count
  // must be at least 1, which both callers ensure.
  if (loop) return int32_t(((next % count) + count) % count);
  if (next >= count) return hold ? count - 1 : -1;
  return int32_t(next);
}
}  // namespace

bool EffectPrimitive::AdvanceSpriteFrame() {
  // An interval of 0 or less steps on every update.
  const int32_t interval = std::max(m_frameInterval, 1);
  // m_frame is 0 on the first update, so the animation steps at once and then every interval:
  // frames 0, 4, 8 with the default of 4.
  if (m_frame % interval != 0) return true;
  // Without an action resource there is one frame: a looping sprite stays on frame 0, and a
  // non-looping one ends at its first step unless it holds its last frame.
  const int32_t count = m_actRes ? m_actRes->GetFrameCount(m_curAction) : 1;
  const int32_t next = NextFrame(m_curFrame, std::max(count, 1), m_loop != 0,
                                 (m_flags & kPrimFlagHoldLastFrame) != 0);
  if (next < 0) {
    m_curFrame = count;
    return false;
  }
  m_curFrame = next;
  return true;
}

bool EffectPrimitive::AdvanceTextureFrame() {
  const int32_t interval = std::max(m_frameInterval, 1);
  if (m_frame % interval != 0) return true;
  return StepTextureFrame();
}

bool EffectPrimitive::StepTextureFrame() {
  // Texture animations have no hold: without looping, the step past the last texture leaves
  // m_curFrame at the count and returns false.
  const int32_t next = NextFrame(m_curFrame, std::max(m_texFrameCount, 1), m_loop != 0, false);
  if (next < 0) {
    m_curFrame = std::max(m_texFrameCount, 1);
    return false;
  }
  m_curFrame = next;
  return true;
}

// ---- faces ----

EffectFace* EffectPrimitive::AppendFaces(int* count, int n) {
  if (*count < 0) *count = 0;
  // Below the bound a request may still run up to the full buffer: at 509 in use, 3 faces fit
  // exactly into 512 and 4 are refused. From 510 on even a single face is refused.
  if (n <= 0 || *count >= kFaceBound || *count + n > kMaxFaces) return nullptr;
  if (m_faces.capacity() < size_t(kMaxFaces)) m_faces.reserve(kMaxFaces);
  while (m_faces.size() < size_t(*count + n)) m_faces.emplace_back();
  // Faces are reused whenever the caller's count starts again from 0, and they come back as their
  // last user left them, so a writer must set each field it depends on.
  EffectFace* first = &m_faces[*count];
  *count += n;
  return first;
}

void EffectPrimitive::QueueFace(EffectFace* face, uint32_t flags) {
  if (g_renderer) g_renderer->AddEffectFace(face, flags);
}

bool EffectPrimitive::AddWorldTriangle(int* count, const matrix& view, const vector3d (&p)[3],
                                       const float (&uv)[3][2], uint32_t color, CTexture* texture,
                                       uint32_t flags) {
  // Tested before AppendFaces so that the count doesn't advance for a triangle that can't be
  // projected.
  if (!g_renderer) return false;
  EffectFace* f = AppendFaces(count, 1);
  if (!f) return false;
  for (int i = 0; i < 3; ++i) {
    const float point[3] = {p[i].x, p[i].y, p[i].z};
    TLVertex& v = f->verts[i];
    g_renderer->ProjectVertex(point, &view.m11, &v);
    v.diffuse = color;
    v.specular = 0xFF000000u;
    v.u = uv[i][0];
    v.v = uv[i][1];
  }
  f->tex = texture;
  QueueFace(f, flags);
  return true;
}

// The points are already in screen space, so nothing is projected: depth and rhw are fixed, and
// each corner has its own colour.
bool EffectPrimitive::AddScreenTriangle(int* count, const float (&xy)[3][2],
                                        const float (&uv)[3][2], const uint32_t (&colors)[3],
                                        CTexture* texture, uint32_t flags) {
  EffectFace* f = AppendFaces(count, 1);
  if (!f) return false;
  for (int i = 0; i < 3; ++i) {
    TLVertex& v = f->verts[i];
    v.x = xy[i][0];
    v.y = xy[i][1];
    v.z = kScreenDepth;
    v.rhw = kScreenRhw;
    v.diffuse = colors[i];
    v.specular = 0xFF000000u;
    v.u = uv[i][0];
    v.v = uv[i][1];
  }
  f->tex = texture;
  QueueFace(f, flags);
  return true;
}

// ---- textures ----

CTexture* EffectPrimitive::TextureAt(int slot) const {
  // Must come before the clamp, whose upper bound would be -1 for an empty array, below its lower
  // bound.
  if (m_textures.empty()) return nullptr;
  // With 3 textures, slot 7 gives the last one and a negative slot the first.
  return m_textures[size_t(std::clamp(slot, 0, int(m_textures.size()) - 1))];
}

void EffectPrimitive::AddTexture(const char* name) {
  m_textures.push_back(g_textureCache.GetTexture(name, false));
  // Recounted from the array so that StepTextureFrame wraps or ends at the textures actually
  // loaded.
  m_texFrameCount = int32_t(m_textures.size());
}
