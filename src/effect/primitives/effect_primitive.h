// EffectPrimitive: one drawable part of an effect (a ring, a sprite, a spike, a flash over the
// screen), a world object of its own. The effect's step spawns it and fills its fields; from then
// on the world updates it once per tick and draws it once per frame until its update reports the
// end. This header holds the primitive's records, the kinds by PrimitiveId and the table that
// binds each kind to its update and render routines.
//
// One naming serves every primitive routine. Routines written after the older field names map
// them as follows:
//   m_texture -> m_textures, m_face -> m_faces, m_part -> m_parts, m_element -> m_elements,
//   m_frameDelay -> m_frameInterval, m_isLooping -> m_loop, m_fadeOutScale -> m_fadeOutFactor,
//   m_action / m_actionIndex -> GameObject's m_curAction,
//   m_actionFrame / m_animFrame -> GameObject's m_curFrame,
//   EffectTriangle -> EffectFace;
//   AddQuad -> AddElementQuadFlat, AddBandQuad -> AddElementQuad, AddStripQuad keeps its name
//   (the third quad writer, also of PRIM_BAND_93);
//   in PrimitivePart: m_state (1 = in use) -> m_active, m_arc -> m_spin, m_radius -> m_height,
//   m_rotation -> m_heading, m_segLength -> m_param, m_segDone -> m_settled,
//   m_innerRadius -> m_size, m_option -> m_angle, m_corner[0..3] -> m_pos, m_pos2, m_offset,
//   m_goal.
// By name alone m_state and m_radius would land on the wrong fields: PrimitivePart's own m_state
// is a per-type state byte and m_height is the old m_radius.
// The effect's fields the primitives read: its screen point is m_strAnchor, its target point
// m_offset (message 14's first point), its "arrived" mark m_counter, its emitter parameters
// m_param.
#pragma once

#include <cstdint>
#include <vector>

#include "actor/game_object.h"
#include "core/math/matrix.h"
#include "core/math/vector3d.h"
#include "effect/primitives/primitive_part.h"
#include "engine/renderer.h"

class CTexture;
class EffectObject;
class GameActor;

// The kinds of primitive; the ids without a name have no routines.
enum PrimitiveId : int32_t {
  PRIM_SCREEN_QUAD = 0,
  PRIM_SCREEN_DIAMOND = 2,
  PRIM_LIGHT_WEDGE = 3,
  PRIM_SCREEN_RING = 4,
  PRIM_SPRITE = 5,
  PRIM_COIN = 6,
  PRIM_PARTICLE_SPRITE = 7,
  PRIM_ORBIT_SPRITE = 8,
  PRIM_ICE_SPIKE = 9,
  PRIM_RING = 12,
  PRIM_LIGHT_COLUMN = 13,
  PRIM_BIG_EXPLOSION = 14,
  PRIM_FLAT_QUAD = 15,
  PRIM_FLYING_QUAD = 16,
  PRIM_SNOW = 21,
  PRIM_SPELL_RING = 23,
  PRIM_BAND_24 = 24,
  PRIM_SPELL_RING_2 = 25,
  PRIM_MAGIC_CIRCLE = 26,
  PRIM_MAGIC_CIRCLE_2 = 27,
  PRIM_SPARKLE_DISC = 28,
  PRIM_GHOST_LIGHT = 29,
  PRIM_BEGINSPELL_RING = 30,
  PRIM_BAND_31 = 31,
  PRIM_THUNDER_CENTER = 32,
  PRIM_FOG_LAYER = 33,
  PRIM_GRAND_CROSS_RING = 34,
  PRIM_SUPER_AURA = 35,
  PRIM_SPINNING_RING = 36,
  PRIM_GRAND_CROSS_RING_2 = 37,
  PRIM_SOUL_CHANGE_CLOUD = 38,
  PRIM_GROUND_PICTURE = 39,
  PRIM_PETALS = 40,
  PRIM_PROVIDENCE_RING = 41,
  PRIM_BOOMERANG = 42,
  PRIM_HIT_FLASH = 43,
  PRIM_BAND_44 = 44,
  PRIM_BACKSTAB_SPARK = 45,
  PRIM_INNER_FORCE_SPRITE = 46,
  PRIM_FLOATING_ICON = 47,
  PRIM_SAFELINE_GLOW = 48,
  PRIM_SAFELINE = 49,
  PRIM_TWIRL_RING = 50,
  PRIM_STATUS_SPRITE = 51,
  PRIM_FIREWORKS = 52,
  PRIM_THROWN_ITEM = 53,
  PRIM_SHOCKWAVE = 54,
  PRIM_SLASH = 55,
  PRIM_LINE_STREAK = 56,
  PRIM_TELEPORT_RING = 57,
  PRIM_PIKAPIKA_SPARKS = 58,
  PRIM_STAR_BURST = 59,
  PRIM_ABSORB_RING = 60,
  PRIM_KYRIE_GUARD = 61,
  PRIM_WIND_CLOUD = 62,
  PRIM_PORTAL_RING = 63,
  PRIM_GROUND_MARK = 64,
  PRIM_BAND_65 = 65,
  PRIM_CLOUD_PUFFS = 66,
  PRIM_FOOTPRINT = 67,
  PRIM_LETTERS = 68,
  PRIM_ARROW_HIT = 69,
  PRIM_WHITE_FLASH = 70,
  PRIM_BODY_GLOW = 71,
  PRIM_POISON_FOG = 72,
  PRIM_PERIMETER = 73,
  PRIM_GLOW_ORB = 74,
  PRIM_MAGIC_RING = 75,
  PRIM_WING = 76,
  PRIM_IVY = 77,
  PRIM_WEDDING = 78,
  PRIM_WATERFALL = 79,
  PRIM_WATER_SPRAY = 80,
  PRIM_BLUE_SPARKS = 81,
  PRIM_PICTURE_BILLBOARD = 82,
  PRIM_GHOST_SPRITE = 84,
  PRIM_ANGEL = 85,
  PRIM_PURPLE_SLASH = 86,
  PRIM_DROPPING_PICTURE = 87,
  PRIM_IMPACT_DECAL = 88,
  PRIM_RADIAL_BURST = 89,
  PRIM_BAND_90 = 90,
  PRIM_BLESSING_RING = 91,
  PRIM_PURPLE_SLASH_2 = 92,
  PRIM_BAND_93 = 93,
  PRIM_WHITELIGHT = 94,
  PRIM_PICTURE_BILLBOARD_2 = 95,
  PRIM_EVADE_LIGHT = 96,
  PRIM_BLUE_IVY = 97,
  PRIM_EMP_SHOCK = 98,
  PRIM_SUPER_AURA_2 = 99,
  PRIM_WHITE_PULSE = 100,
  PRIM_ELECTRIC = 101,
  PRIM_ELECTRIC_2 = 102,
  PRIM_WHIRLWIND = 103,
  PRIM_BAND_104 = 104,
  PRIM_BAND_105 = 105,
  PRIM_MAGIC_REFLECT = 106,
  PRIM_BAND_107 = 107,
  PRIM_COMFORT_RING = 108,
  PRIM_CASTING_RING = 109,
  PRIM_BAND_110 = 110,
  PRIM_WHITELIGHT_2 = 111,
  PRIM_MAGIC_TARGET = 112,
  PRIM_BAND_113 = 113,
  PRIM_BAND_114 = 114,
  PRIM_FIRE_PILLAR = 115,
  PRIM_SHIELD_BOOMERANG = 116,
  PRIM_STONE_SPIKE = 117,
  PRIM_FIREWALL_RING = 118,
  PRIM_WIND_MAGIC = 119,
  PRIM_ENERGY_RELEASE = 120,
  PRIM_TRAIL_121 = 121,
  PRIM_FLYING_KICK = 122,
  PRIM_ITEM_ICON_SHOWER = 123,
  PRIM_FIRE_ARROW_SPRITE = 124,
  PRIM_WIND_BLADE = 125,
  PRIM_WIND_RELEASE = 126,
  PRIM_THUNDERSTORM_PARTICLE = 127,
  PRIM_DUST_CLOUD = 128,
  PRIM_BAND_129 = 129,
};

inline constexpr int32_t kPrimitiveIdCount = 130;

// One drawn copy of the primitive: a trail position or a particle.
struct PrimitiveElement {
  vector3d pos{0, 0, 0};
  vector3d corners[4] = {};
  float radius = 0;
  float size = 0;
  float angle = 0;
  matrix mat = g_identityMatrix;
  int32_t red = 255, green = 255, blue = 255;
  float alpha = 0;
  uint32_t argb = 0xFFFFFFFFu;
};

// One queued triangle: the renderer keeps a pointer to it until the frame is drawn. Its specular
// colour is opaque black, its blend factors source alpha over inverse source alpha.
struct EffectFace : EffectTriangle {
  EffectFace();
};

class EffectPrimitive;

// The routines of one kind. An update returns false to end the primitive at once (the kinds
// whose steps never end it return true); a render queues the primitive's faces or sprites.
struct PrimitiveType {
  const char* name = "";
  bool (EffectPrimitive::*update)() = nullptr;
  void (EffectPrimitive::*render)(const matrix& view) = nullptr;
};

// The kind of an id: an entry without routines for ids that have none (or none built yet) and
// outside 0-129.
const PrimitiveType& GetPrimitiveType(int32_t primitiveId);
// The PRIM_ name of an id, "" for ids without one.
const char* PrimitiveName(int32_t primitiveId);

// The table as its groups fill it. Each group of kinds has one register function, called once
// when the table is first read; a new group adds its function to the list in
// effect_primitive.cpp.
class PrimitiveTable {
 public:
  void Register(int32_t primitiveId, bool (EffectPrimitive::*update)(),
                void (EffectPrimitive::*render)(const matrix& view));
  const PrimitiveType& Get(int32_t primitiveId) const;

 private:
  PrimitiveType m_types[kPrimitiveIdCount];
};
void RegisterScreenPrimitives(PrimitiveTable& table);    // 0, 2, 3, 4
void RegisterSpritePrimitives(PrimitiveTable& table);    // 5, 6, 7, 8, 21
void RegisterSpikePrimitives(PrimitiveTable& table);     // 9, 117
void RegisterRingPrimitives(PrimitiveTable& table);      // 12, 13, 14
void RegisterFlatQuadPrimitives(PrimitiveTable& table);  // 15, 16
void RegisterPerimeterPrimitive(PrimitiveTable& table);  // 73
void RegisterBandPrimitives(
    PrimitiveTable& table);  // 23, 24, 25, 41, 60, 63, 65, 107, 108, 110, 118
void RegisterFloatingParticlePrimitives(PrimitiveTable& table);  // 33, 45, 47, 49, 58, 59, 123
void RegisterParticleTrailPrimitives(PrimitiveTable& table);     // 42, 53, 87, 97, 116, 127
void RegisterPictureBillboardPrimitives(PrimitiveTable& table);  // 82, 95, 128
void RegisterWaveRingPrimitives(PrimitiveTable& table);          // 30, 31, 36, 50, 57, 113, 121
void RegisterHomingPrimitives(PrimitiveTable& table);            // 86, 92, 119, 120, 122, 125, 126
void RegisterShapePrimitives(PrimitiveTable& table);  // 34, 37, 38, 43, 44, 64, 69, 75, 90, 98
void RegisterRayPrimitives(PrimitiveTable& table);    // 54, 55, 56, 89, 112
void RegisterOrbPrimitives(PrimitiveTable& table);    // 32, 48, 52, 71, 72, 74
void RegisterGroundQuadPrimitives(PrimitiveTable& table);    // 26, 28, 39, 67, 88, 114
void RegisterFloatingLightPrimitives(PrimitiveTable& table);  // 29, 80
void RegisterLightMotePrimitives(PrimitiveTable& table);      // 94, 96, 109, 111, 115
void RegisterColumnPrimitives(PrimitiveTable& table);         // 66, 129
void RegisterWaterfallPrimitives(PrimitiveTable& table);      // 79, 81, 93

void RegisterShieldPrimitives(PrimitiveTable& table);  // 61, 68, 103, 104, 105, 106
void RegisterArcPrimitives(PrimitiveTable& table);   // 34 (render), 62, 70, 76, 77, 78, 91, 100-102
void RegisterAuraPrimitives(PrimitiveTable& table);  // 27, 35, 99
void RegisterDriftingSpritePrimitives(PrimitiveTable& table);  // 40, 46, 51, 84, 85, 124

// A new primitive bound to the effect at its position (the offset applies from the first update),
// not yet listed anywhere; null for an id without routines (told once per id in a trace line).
EffectPrimitive* MakeEffectPrimitive(EffectObject* effect, int32_t primitiveId,
                                     const vector3d& offset);

class EffectPrimitive : public GameObject {
 public:
  static constexpr int kMaxElements = 50;
  static constexpr int kMaxFaces = 512;
  // No writer starts a face once this many are in use.
  static constexpr int kFaceBound = 510;
  // A pending value that holds this has nothing pending.
  static constexpr float kNothingPending = 0.0001f;
  // A first part whose m_active holds this makes kinds 0 and 16 advance in every world update.
  static constexpr uint8_t kEveryUpdateMarker = 99;
  // Screen-space vertices lie in front of the whole scene.
  static constexpr float kScreenDepth = 0.000001f;
  static constexpr float kScreenRhw = 0.999999f;

  EffectPrimitive();
  // Tells the effect (message 25) while it is still bound.
  ~EffectPrimitive() override;

  // Binds the primitive to the effect: the offset is added to m_offset, the effect's position
  // copied into m_basePos and m_pos.
  void Setup(EffectObject* effect, int32_t primitiveId, float x, float y, float z);
  // One world update: false when the primitive is finished.
  bool Update();
  bool OnProcess() override { return Update(); }
  // 24: the effect is gone (m_effect cleared); every other message is ignored.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void Render(const matrix& view) override;

  // ---- steps shared by the kinds ----
  // The alpha step: keys, pulse, the fade with the effect and at m_fadeOutFrame, the clamp and
  // the packed colour.
  void ApplyKeyframes();
  // Moves the trail one element down and puts the current values into element 0.
  void ShiftTrail();
  // Every element in use takes the primitive's current values.
  void InitElements();
  // The animation frame steps; false once a non-looping animation has passed its last frame.
  bool AdvanceSpriteFrame();
  bool AdvanceTextureFrame();
  // The texture frame step written into the textured kinds' updates (wrap, or the end).
  bool StepTextureFrame();

  // ---- faces ----
  // Room for n faces at the running count: the first of them, the count advanced by n; null
  // (nothing written) once kFaceBound faces are in use or n would pass the buffer.
  EffectFace* AppendFaces(int* count, int n);
  // Queues a filled face with the render flags.
  static void QueueFace(EffectFace* face, uint32_t flags);
  // One textured triangle of world points (projected with the view) or of screen points;
  // false when the buffer is full.
  bool AddWorldTriangle(int* count, const matrix& view, const vector3d (&p)[3],
                        const float (&uv)[3][2], uint32_t color, CTexture* texture, uint32_t flags);
  bool AddScreenTriangle(int* count, const float (&xy)[3][2], const float (&uv)[3][2],
                         const uint32_t (&colors)[3], CTexture* texture, uint32_t flags);
  // The quad writers. Each writes two faces, (P0, P1, P2) and (P3, P2, P0), projected with the
  // view, queued with the render flags; 0 (nothing written) once kFaceBound faces are in use,
  // else 1. Alpha and colour channels keep their low byte.
  // The general quad: blend 0 adds to the scene, any other value blends over it; a texture index
  // outside m_textures draws the blank texture; unless absolute, the points are relative to
  // m_pos. Corners P0..P3 take (u0, vTop), (u1, vTop), (u1, vBottom), (u0, vBottom).
  int AddElementQuadFlat(int* count, int alpha, const vector3d& p0, const vector3d& p1,
                         const vector3d& p2, const vector3d& p3, const matrix& view, int blend,
                         int8_t texture, uint8_t absolute, int32_t red, int32_t green, int32_t blue,
                         float vBottom, float vTop, float u0, float u1);
  // The band quad of a ring segment, relative to m_pos: colour, blend and the texture top from
  // the preset of m_size's whole part, u from the segment (s/21 to (s+1)/21; 100, 101 and 102 or
  // more the fixed ranges 0.35, 0.45 and 0.55 wide 0.1). P0, P1 on the texture top, P2, P3 at 0.
  int AddElementQuad(int* count, int segment, int alpha, const vector3d& p0, const vector3d& p1,
                     const vector3d& p2, const vector3d& p3, const matrix& view);
  // The strip quad, relative to m_pos: the texture runs along v by the segment (s/21 to
  // (s+1)/21), u from 1 at P0, P1 to 0 at P2, P3; blend 0 adds, nonzero blends over.
  int AddStripQuad(int* count, int segment, int alpha, const vector3d& p0, const vector3d& p1,
                   const vector3d& p2, const vector3d& p3, const matrix& view, uint8_t blend,
                   int32_t red, int32_t green, int32_t blue);

  // Turns four points in place to face the camera: about the x axis by the pitch, then about the
  // y axis by the yaw (whole degrees, any value).
  static void RotateQuadX(vector3d& p0, vector3d& p1, vector3d& p2, vector3d& p3, int16_t yaw,
                          int16_t pitch);
  // The camera-facing quad of every live part, coloured by part 0's preset.
  void RenderParticleQuads(const matrix& view);
  // Rotates a part's ground-plane corners to face the camera (the billboard angles of parts 0
  // and 1), places them at the part's world position and queues them in the preset's colour,
  // blend and order, over the whole texture of the part's slot; nothing for a hidden preset.
  void AddFacingQuad(int* count, const PrimitivePart& part, vector3d (&corners)[4],
                     const prim::QuadPreset& preset, const matrix& view);
  // The game id of the actor a homing or linked kind looks up, from the float copy the kind
  // keeps: m_actorGid when the float is its rounding (so ids of 2^24 and more stay exact), else
  // the float truncated (0 for none, negative or not a number).
  uint32_t ActorGid(float copy) const;
  // The actor of that id, looked up on every call: the local player for its own id, else the
  // world's actor; null when there is none (or it has gone).
  GameActor* LinkedActor(float copy) const;

  // ---- textures ----
  // The texture of a slot, held within the array (null while it is empty).
  CTexture* TextureAt(int slot) const;
  // Appends a texture of the cache by name and counts it in m_texFrameCount.
  void AddTexture(const char* name);

  // ---- the kinds of this file's groups ----
  bool UpdateType0_2();
  bool UpdateType3();
  bool UpdateType4();
  void RenderRotatingQuad(const matrix& view);
  void RenderType2(const matrix& view);
  void RenderLightWedge(const matrix& view);
  void RenderType4(const matrix& view);

  bool UpdateType5();
  bool UpdateType6();
  bool UpdateType7();
  bool UpdateType8();
  bool UpdateType21();
  void RenderSprite(const matrix& view);

  bool UpdateType9();
  bool UpdateType117();
  void RenderType9_117(const matrix& view);

  bool UpdateType12();
  bool UpdateType13();
  bool UpdateType14();
  void RenderType12(const matrix& view);
  void RenderType13(const matrix& view);
  void RenderType14(const matrix& view);

  bool UpdateType15_16();
  void RenderType15(const matrix& view);
  void RenderType16(const matrix& view);

  bool UpdateType73();
  void RenderType73(const matrix& view);

  // The ring and band kinds: 20-segment bands (RenderBand) and 10-segment bands (RenderBand2).
  bool UpdateType23();
  bool UpdateType24();
  bool UpdateType25();
  bool UpdateType41();
  bool UpdateType60_110();
  bool UpdateType63();
  bool UpdateType65();
  bool UpdateType107();
  bool UpdateType108();
  bool UpdateType118();
  void RenderBand(const matrix& view);
  void RenderBand2(const matrix& view);

  // The floating particle kinds, drawn by RenderParticleQuads.
  bool UpdateType33();
  bool UpdateType45();
  bool UpdateType47();
  bool UpdateType49();
  bool UpdateType58();
  bool UpdateType59();
  bool UpdateType123();

  // The particle trails: a head part and three delayed copies, drawn by RenderParticleQuads.
  bool UpdateType42();
  bool UpdateType53();
  bool UpdateType87();
  bool UpdateType97();
  bool UpdateType116();
  bool UpdateType127();

  // The picture billboards.
  bool UpdateType82();
  bool UpdateType95();
  bool UpdateType128();
  void RenderType82_95_128(const matrix& view);

  // The ring and band kinds that shape their columns (drawn by the band renders).
  bool UpdateType30();
  bool UpdateType31();
  bool UpdateType36();
  bool UpdateType50();
  bool UpdateType57();
  bool UpdateType113();
  bool UpdateType121();

  // The ground-flying and homing marks, drawn as placed squares (flat or upright).
  bool UpdateType86();
  bool UpdateType92();
  bool UpdateType119();
  bool UpdateType120();
  bool UpdateType122();
  bool UpdateType125();
  bool UpdateType126();
  // 122 and 125: part 0 curves onto the actor of m_offset.y (125, the blade, stops steering
  // once it points at it).
  bool UpdateHomingMark(bool blade);
  void RenderType86_92(const matrix& view);
  void RenderType98(const matrix& view);
  void RenderType119_122_125(const matrix& view);
  void RenderType126(const matrix& view);

  // The growing and fading shapes (the shock is drawn as a placed diamond).
  bool UpdateType34();
  bool UpdateType37();
  bool UpdateType38();
  bool UpdateType43();
  bool UpdateType44();
  bool UpdateType64();
  bool UpdateType69();
  bool UpdateType75();
  bool UpdateType90();
  bool UpdateType98();

  // Rays, slashes, streaks and the ground target.
  bool UpdateType54();
  bool UpdateType55();
  bool UpdateType56();
  bool UpdateType89();
  bool UpdateType112();
  void RenderType54(const matrix& view);
  void RenderType55(const matrix& view);
  void RenderType56(const matrix& view);
  void RenderType89(const matrix& view);
  void RenderType112(const matrix& view);

  // Orbs, walls, fireworks, glows and fog tiles.
  bool UpdateType32();
  bool UpdateType48();
  bool UpdateType52();
  bool UpdateType71();
  bool UpdateType72();
  bool UpdateType74();
  void RenderType32(const matrix& view);
  void RenderType48(const matrix& view);
  void RenderType52(const matrix& view);
  void RenderType71(const matrix& view);
  void RenderType72(const matrix& view);
  void RenderType74(const matrix& view);

  // The shield, letter, stack, bubble, wheel and disc kinds.
  bool UpdateType61();
  bool UpdateType68();
  bool UpdateType103();
  bool UpdateType104();
  bool UpdateType105();
  bool UpdateType106();
  void RenderType61(const matrix& view);
  void RenderType68(const matrix& view);
  void RenderType103(const matrix& view);
  void RenderType104(const matrix& view);
  void RenderType105(const matrix& view);
  void RenderType106(const matrix& view);

  // The arc, wing, petal and tube kinds.
  bool UpdateType62();
  bool UpdateType70();
  bool UpdateType76();
  bool UpdateType77();
  bool UpdateType78();
  bool UpdateType91();
  bool UpdateType100();
  bool UpdateType101();
  bool UpdateType102();
  void RenderType34(const matrix& view);
  void RenderType62(const matrix& view);
  void RenderType70(const matrix& view);
  void RenderType76(const matrix& view);
  void RenderType77_91(const matrix& view);
  void RenderType78(const matrix& view);
  void RenderType100(const matrix& view);
  void RenderType101(const matrix& view);
  void RenderType102(const matrix& view);

  // The camera-facing glows and flame auras. The table draws 35 at size factor 1 in (100, 100,
  // 255); a part of colour code 1 draws red whatever the colour.
  bool UpdateType27();
  bool UpdateType35_99();
  void RenderType27(const matrix& view);
  void RenderType35(const matrix& view);
  void RenderType35(const matrix& view, float sizeFactor, int32_t red, int32_t green, int32_t blue);
  void RenderType99(const matrix& view);
  // The four flames of a part, each facing the camera (mirrored on the far side), alpha by its
  // brightness (no more than the part's age when `ageCapsAlpha`).
  void DrawFlames(int* count, PrimitivePart& part, float sizeFactor, const prim::Rgb& rgb,
                  bool ageCapsAlpha, const matrix& view);

  // The drifting sprite kinds, drawn by RenderSprite.
  bool UpdateType40();
  bool UpdateType46();
  bool UpdateType51();
  bool UpdateType84();
  bool UpdateType85();
  bool UpdateType124();
  // The end of their updates: the place (m_pos = m_offset unless told not to), the turn with the
  // camera (flag 0x20), the key frames, the trail and the frame step.
  void FinishDriftingSprite(bool placeAtOffset);
  // Ground quads (magic circles, sparkle discs, ground pictures, footprints, impact decals) and
  // the spinning box.
  bool UpdateType26();
  bool UpdateType28();
  bool UpdateType39();
  bool UpdateType67();
  bool UpdateType88();
  bool UpdateType114();
  void RenderGroundQuad(const matrix& view);
  void RenderType114(const matrix& view);

  // Floating lights and water spray: four camera-facing lights per part.
  bool UpdateType29();
  bool UpdateType80();
  void RenderType29_80(const matrix& view);

  // Camera-facing light motes; the arc light launches a trail light on its actor.
  bool UpdateType94();
  bool UpdateType96();
  bool UpdateType109();
  bool UpdateType111();
  bool UpdateType115();
  void RenderType94(const matrix& view);
  void RenderType96(const matrix& view);
  void RenderType109(const matrix& view);
  void RenderType111_115(const matrix& view);

  // The energy ribbon and the energy emitter (which only launches effects).
  void RenderType120(const matrix& view);
  void RenderType121(const matrix& view);

  // Boxes, ray fans, tubes and columns.
  bool UpdateType66();
  bool UpdateType129();
  void RenderType37(const matrix& view);
  void RenderType66(const matrix& view);
  void RenderType69(const matrix& view);
  void RenderType75(const matrix& view);
  void RenderType129(const matrix& view);

  // Waterfall sheets, the rainbow and spark rays.
  bool UpdateType79();
  bool UpdateType81();
  bool UpdateType93();
  void RenderType79(const matrix& view);
  void RenderType81(const matrix& view);
  void RenderType93(const matrix& view);

  // Marked boxes, running walls, orbiting squares, blades and the beam.
  void RenderType38(const matrix& view);
  void RenderType43(const matrix& view);
  void RenderType44(const matrix& view);
  void RenderType64(const matrix& view);
  void RenderType90(const matrix& view);

  // The world ticks a launching render launches for on this drawn frame: those run since its
  // last launch, at most the ticks of this frame (a frame drawn twice, or after frames it was
  // not drawn in, launches nothing extra), so the launches keep to the tick rate; after a stall
  // only the last second's ticks launch.
  int TicksToLaunch();
  static constexpr int32_t kMaxLaunchTicks = 60;

  // ---- fields ----
  EffectObject* m_effect = nullptr;
  std::vector<CTexture*> m_textures;  // the cache's textures (not owned)
  int32_t m_useSpeedKeys = 0;
  int32_t m_useAlphaKeys = 0;
  int32_t m_useRadiusKeys = 0;
  int32_t m_fadingOut = 0;
  matrix m_matrix = g_identityMatrix;
  matrix m_drawMatrix = g_identityMatrix;
  uint32_t m_argb = 0xFFFFFFFFu;
  int32_t m_renderFlags = RF_TRANSPARENT;
  int32_t m_flipPeriod = 0;
  int32_t m_primitiveId = 0;
  int32_t m_period = 0;
  int32_t m_keyIndex = 0;
  uint32_t m_flags = 0;
  int32_t m_frame = 0;
  int32_t m_duration = 100;
  int32_t m_frameInterval = 4;
  int32_t m_moveStartFrame = -1;
  int32_t m_fadeOutFrame = -1;
  int32_t m_elementCount = 1;
  int32_t m_colorStepCount = 0;
  int32_t m_changeFrame = -1;
  int32_t m_texFrameCount = 1;
  int32_t m_bounceSound = 0;
  int32_t m_colorStepDelay = 0;
  int32_t m_red = 255, m_green = 255, m_blue = 255;
  int32_t m_redStep = 0, m_greenStep = 0, m_blueStep = 0;
  uint8_t m_loop = 1;
  std::vector<float> m_keyFrames;
  std::vector<float> m_keyValues;
  std::vector<float> m_keyLimits;
  float m_wedgeAngle = 36.0f;
  vector3d m_orbitAxis{0, 1, 0};
  float m_pendSpeed = kNothingPending, m_pendAccel = kNothingPending;
  vector3d m_pendVelocity{0, 0, 0};
  vector3d m_pendAcceleration{0, 0, 0};
  float m_speed = 0, m_accel = 0;
  float m_pendWidthAccel = kNothingPending, m_pendWidthSpeed = kNothingPending;
  float m_pendHeightSpeed = kNothingPending, m_pendHeightAccel = kNothingPending;
  float m_alphaMax = 254.0f, m_alphaMin = 0;
  float m_texV0 = 0, m_texV1 = 1.0f;
  float m_riseSpeed = 0, m_riseAccel = 0;
  float m_innerRadius = 0, m_outerRadius = 0;
  float m_innerRadiusSpeed = 0, m_outerRadiusSpeed = 0;
  float m_innerRadiusAccel = 0, m_outerRadiusAccel = 0;
  float m_angle = 0;
  float m_pitch = 0;
  float m_roll = 0;
  float m_size = 1.0f;
  float m_sizeSpeed = 0, m_sizeAccel = 0;
  float m_alpha = 254.0f;
  float m_alphaSpeed = 0;
  float m_fadeOutFactor = 1.0f;
  float m_angleSpeed = 0, m_pitchSpeed = 0, m_rollSpeed = 0;
  float m_angleAccel = 0, m_pitchAccel = 0, m_rollAccel = 0;
  float m_radius = 0, m_radiusSpeed = 0, m_radiusAccel = 0;
  float m_widthSize = 0, m_widthSpeed = 0, m_widthAccel = 0;
  float m_heightSize = 0, m_heightSpeed = 0, m_heightAccel = 0;
  float m_maxHeight = 100.0f;
  vector3d m_velocity{0, 0, 0};
  vector3d m_basePos{0, 0, 0};
  vector3d m_offset{0, 0, 0};
  vector3d m_anchorOffset{0, 0, 0};
  vector3d m_wobble{0, 0, 0};
  vector3d m_acceleration{0, 0, 0};
  vector3d m_corners[4] = {};
  PrimitivePart m_parts[4];
  // The exact id beside the float copy of kinds 38 (part 0's m_param[0]), 109 (part 0's
  // m_param[10]), 122 and 125 (m_offset.y); scripts set both.
  uint32_t m_actorGid = 0;
  // m_frame when a launching render last launched.
  int32_t m_launchFrame = 0;
  PrimitiveElement m_elements[kMaxElements];
  // Up to kMaxFaces faces, made as they are first handed out: the room is reserved once, so a
  // face queued earlier in the frame never moves, and a primitive that draws a few faces never
  // builds all of them.
  std::vector<EffectFace> m_faces;

 private:
  // The elements in use, held to 1-50.
  int ElementsInUse() const;
  // The current position, corners, radius, size, angle, matrix and alpha into an element.
  void CopyCurrentInto(PrimitiveElement& e) const;
  // The two faces of a quad from its world corners, corner texture coordinates, colour,
  // texture and blend (additive: added to the scene, else blended over it).
  int WriteQuad(int* count, const vector3d (&p)[4], const float (&uv)[4][2], uint32_t color,
                CTexture* texture, bool additive, const matrix& view);
  // m_argb from an alpha and the colour channels.
  uint32_t PackColor(float alpha) const;
  void ApplySpriteMotion(bool followEffect);
};
