// EffectObject: one visual effect started by an effect id (0 to 713) on the object that owns it.
// The world owns it, updates it once per tick and draws it once per frame. Its update runs the
// step of its id (effect_dispatch.cpp) and counts its frames against the id's duration; it draws
// only its .str animation (effect_str.cpp); everything else it shows are primitives it spawns into
// the world, which it can reach and detach but does not own.
#pragma once

#include <cstdint>
#include <list>

#include "actor/game_object.h"
#include "core/math/vector3d.h"

class CStrRes;
class EffectObject;
class EffectPrimitive;
class RenderObject;
struct StrKey;
struct StrLayer;

// Messages an effect answers (besides OM_DETACH_OWNER 24 and OM_SET_DURATION 80).
enum EffectMessage : int {
  OM_DETACH_PRIMITIVE = 25,  // a non-zero: detach every primitive; zero: forget the sender
  OM_SET_LEVEL = 44,         // a: level, or 65535 / 65534 with b a colour preset and c frames
  OM_SET_PARAMS = 46,        // a: const float[4]
};

// The current values of one .str layer; the key records carry the same 29 values in this order.
struct StrLayerState {
  float x = 0, y = 0;
  float u = 0, v = 0, us = 0, vs = 0;
  float altU = 0, altV = 0, altUs = 0, altVs = 0;
  float cornerX[4] = {}, cornerY[4] = {};
  float texIndex = 0;
  int32_t animType = 0;
  float animSpeed = 0;
  float angle = 0;  // 1024 units per turn
  float r = 0, g = 0, b = 0, a = 0;
  int32_t srcBlend = 0, destBlend = 0;
  int32_t stageMode = 0;
};

// A colour preset of message 44 (level 65535 or 65534 with a preset number): the colour written
// into the effect's position triple, which the tinted afterimages read as red, green and blue.
struct TintPreset {
  bool set = false;  // the level and number name a preset
  vector3d colour{0, 0, 0};
  bool setsDuration = false;  // the message's third argument becomes the duration
};
TintPreset DecodeTintPreset(intptr_t level, intptr_t preset);

// Frames (world ticks) of every effect id 0 to 713.
inline constexpr int32_t kEffectIdCount = 714;
extern const int32_t (&g_effectDurationTable)[kEffectIdCount];
// The primitive most recently spawned by a step (its fields are filled through it).
extern EffectPrimitive* g_lastPrimitive;
// 1 while the current map asks for reduced effects (the session's first minimal-effect flag):
// the "_min" animations, and the scripts leave out their particles.
extern int32_t& g_minimalEffects;

// The duration of an id; ids outside the table get 1 (one step, then the end).
int32_t EffectDuration(int32_t effectId);
// Whether the id also steps in frames without a world tick.
bool IsPerFrameEffect(int32_t effectId);
// The .str name Init loads for an id (random names formatted with the game's random source, the
// minimal name while `minimal`); "" for ids without one. `out` holds at least 64 bytes.
const char* EffectStrName(int32_t effectId, bool minimal, char* out, size_t size);
// The same name in UTF-8, a random number left as "%d" (the data kit writes every form).
const char* EffectStrPattern(int32_t effectId, bool minimal);

// A reference to an effect that the effect clears when it is deleted, so whoever holds one never
// reaches a deleted effect.
class EffectHandle {
 public:
  EffectHandle() = default;
  ~EffectHandle() { Reset(); }
  EffectHandle(const EffectHandle&) = delete;
  EffectHandle& operator=(const EffectHandle&) = delete;

  void Set(EffectObject* effect);
  void Reset() { Set(nullptr); }
  EffectObject* Get() const { return m_effect; }

 private:
  friend class EffectObject;
  EffectObject* m_effect = nullptr;
  EffectHandle* m_next = nullptr;  // the effect's other handles
};

class EffectObject : public GameObject {
 public:
  static constexpr int kMaxStrLayers = 128;
  // Message 80's durations are cut to this either way.
  static constexpr intptr_t kDurationLimit = intptr_t(1) << 30;

  EffectObject();
  // Detaches every primitive still listed, tells the owner OM_EFFECT_ENDED (with this as the
  // sender) unless it is gone, and gives back the .str reference.
  ~EffectObject() override;
  EffectObject(const EffectObject&) = delete;
  EffectObject& operator=(const EffectObject&) = delete;

  // Binds the effect to its owner (position and heading taken from it), sets the duration of the
  // id and loads its .str animation. The offset is already turned by the launch angle.
  void Init(RenderObject* owner, int32_t effectId, const vector3d& offset);
  // One update: false ends the effect (owner gone, step finished, duration reached).
  bool Update();
  bool OnProcess() override { return Update(); }
  // 14 OM_PLACE (a: the point, b: the second point, c: the target's game id, exact where the
  // point's float would round it), 24 OM_DETACH_OWNER, 25 OM_DETACH_PRIMITIVE, 44 OM_SET_LEVEL, 46
  // OM_SET_PARAMS, 80 OM_SET_DURATION; every other message is ignored.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  // Draws the visible .str layers 1 and above.
  void Render(const matrix& view) override;

  // The steps of ids 300 to 373 and of 491 and above (effect_dispatch.cpp); the result is unused.
  virtual bool UpdateRange300();
  virtual bool UpdateRange491();

  // A new primitive of the kind bound to this effect at its position plus the offset, listed here
  // and in the world; null when none can be made.
  EffectPrimitive* SpawnPrimitive(int32_t primitiveId, vector3d offset);
  // A primitive that is being deleted (message 25 from it) or was never listed: forgotten.
  void ForgetPrimitive(const WorldObject* primitive);

  // ---- the .str animation (effect_str.cpp) ----
  // Advances the animation one key frame, anchored at the owner's projected point plus (x, y);
  // false without an animation or once every layer to finish has finished.
  bool StepStr(float x, float y, float z);
  // The same step anchored at a given world point in place of the owner's.
  bool StepStrAt(const vector3d& anchor, float x, float y, float z);
  void RewindStr();
  // Loads a .str animation as Init does; false when it cannot be found.
  bool LoadStr(const char* name);
  void DrawStrLayer(const StrLayer& layer, const StrLayerState& state, int slot,
                    const matrix& view);
  // Layers of the clip the effect steps and draws (the clip's count, at most 128).
  int StrLayerCount() const;

  int32_t GetEffectId() const { return m_effectId; }
  RenderObject* GetOwner() const { return m_owner; }

  RenderObject* m_owner = nullptr;
  float m_param[4] = {0, 0, 0, 0};
  float m_pitch = 0;
  float m_strAnchor[2] = {0, 0};
  int32_t m_effectId = 0;
  int32_t m_repeatCount = 1;
  int32_t m_counter = 0;
  // The primitives a script has counted as made (the perimeter attack's flashes).
  int32_t m_madeCount = 0;
  // The owner's colour word before a script or a step row first tinted it, restored at the end
  // by the rows that say so; -1 while untouched.
  int64_t m_ownerColourAtStart = -1;
  int32_t m_level = 0;
  int32_t m_frame = 0;
  int32_t m_duration = 0;
  vector3d m_offset{0, 0, 0};
  vector3d m_targetOffset{0, 0, 0};
  vector3d m_auxVector{0, 0, 0};
  // The game id message 14 gave with its point (0 when none).
  uint32_t m_targetGid = 0;
  // The owner's alpha when a script made it see-through (-1: untouched), restored at the end.
  int32_t m_ownerAlphaAtStart = -1;
  // Held as world objects: the primitives' base is all the effect needs of them.
  std::list<WorldObject*> m_primitives;
  CStrRes* m_strRes = nullptr;
  CStrRes* m_strClip = nullptr;
  StrLayerState m_strLayerState[kMaxStrLayers];
  int32_t m_strLayersDone = 0;
  int32_t m_strLayersToFinish = 0;
  uint8_t m_strLayerVisible[kMaxStrLayers] = {};
  int32_t m_strKeyIndex[kMaxStrLayers] = {};

 private:
  friend class EffectHandle;
  // The handles that refer to this effect.
  EffectHandle* m_handles = nullptr;

  int32_t CountLayersToFinish() const;
  // The step of ids 0 to 299 and 374 to 490; false when it ends the effect.
  bool RunMainStep();
};
