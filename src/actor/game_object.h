// GameObject: the world object drawn from an action resource and a sprite resource. It keeps the
// position, heading, colour, current action and frame, runs the frame animation from the clock
// (looped, played once, and the three motions the actors set up), plays the frames' sounds and
// draws the frame as depth-sloped screen quads with a ground shadow and the sprite effects.
#pragma once

#include <cstdint>
#include <string>

#include "actor/world_object.h"
#include "core/math/vector3d.h"

class CActRes;
class CSprRes;
struct SprImg;

// One queued sprite layer: screen rectangle (left may exceed right: mirrored), the depths of its
// bottom and top edges (1/w-like, larger is nearer), colour, angle in degrees and image.
struct SpriteQuad {
  float top = 0, left = 0, bottom = 0, right = 0;
  float bottomDepth = 0, topDepth = 0;
  uint32_t color = 0xFFFFFFFF;
  float angle = 0;
  const SprImg* image = nullptr;
};

// A projected screen coordinate as a whole pixel: truncated, saturated at the 32-bit limits (a
// point next to the camera plane projects far off the screen), NaN as 0.
int32_t ScreenCoord(float v);

// The screen rectangle drawn layers unite into (empty: left and top at the screen size), with the
// depth key of the drawing (the projected 1/w: larger is nearer).
struct PickBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  float depth = 0;
};

// Bits of GameObject::m_sprEffects.
enum SpriteEffect : uint32_t {
  SE_ADDITIVE = 0x1,
  SE_BLUE_HALO = 0x2,
  SE_GLOW = 0x8,
  SE_SHRINK = 0x10,
  SE_SQUASH = 0x20,
  SE_SPIN = 0x40,
  SE_HOP = 0x80,
  SE_FLASH = 0x100,
  SE_RINGS = 0x200,
  SE_GROW = 0x400,
  SE_BURST = 0x800,
  SE_ECHO = 0x1000,
  SE_JITTER = 0x2000,
  SE_BLUE_BLINK = 0x4000,
  SE_RED_BLINK = 0x40000,
  SE_GREEN_HALO = 0x80000,
};

// The file name (without extension) of part 1-7 of a mercenary job's drawing (head, weapon,
// weapon glow, headgears 1-4); "" when the job has no such part. Part 0 is the body itself.
std::string MercenaryPartName(int32_t job, int part);

// The heading from (x1, z1) towards (x2, z2) in degrees [0, 360): 0 towards -z, 90 towards +x.
float CalcHeading(float x1, float z1, float x2, float z2);

class GameObject : public WorldObject {
 public:
  static constexpr uint32_t kNoSingleColor = 0xFFFF0000;

  GameObject();
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // A plain game object lives for one tick.
  bool OnProcess() override { return false; }
  int SendMsg(WorldObject*, int, intptr_t, intptr_t, intptr_t) override { return 0; }
  // The shadow, then the sprite, while visible.
  void Render(const matrix& view) override;
  // Called after drawing at least one layer, with the united rectangle (empty unless
  // m_collectPickBox); pickable classes override it.
  virtual void AddPickBox(const PickBox& /*box*/, int /*screenX*/, int /*screenY*/) {}
  // Called when nothing was drawn.
  virtual void SetScreenPos(float x, float y);
  // Starts an action from frame 0 (the second argument is ignored; m_motionStartTime is the
  // caller's).
  virtual void SetAction(int action, int ignored, int playMode);
  // Advances the current action and frame from the clock.
  virtual void ProcessAnimation();

  // Every field to its default, then the default sprite (class-name entry 46 under "NPC\").
  void Init();
  // Replace the sprite or action resource (the old reference released; null when not found).
  void SetSprRes(const char* name);
  void SetActRes(const char* name);
  CSprRes* GetSprRes() const { return m_sprRes; }
  CActRes* GetActRes() const { return m_actRes; }
  const char* GetSprName() const;
  const char* GetActName() const;

  float DistanceTo(float x, float z) const;
  float Distance3dTo(float x, float y, float z) const;
  void FaceTo(float x, float z);
  // The local player's position for its id, another actor's by World::FindActor; otherwise the
  // point mirrored through this object away from the player, and false.
  bool GetActorPosById(uint32_t gid, vector3d* out) const;
  void UpdateScreenPos(const matrix& view);

  int GetViewDirectionRounded(float heading, bool rounded);
  int GetRelativeAngle(float heading) const;

  // Channels given as -1 are kept.
  void SetColor(int alpha, int red, int green, int blue);
  // Adds to each channel, clamped to 0-255; nothing while m_isColorLocked.
  void AddColor(int alpha, int red, int green, int blue);
  // The ground light at the object's cell, or the factors untouched.
  void GetLightColor(float* red, float* green, float* blue) const;

  // Plays the sounds of the frames passed since the last call.
  void PlayFrameSounds();

  // ---- drawing (sprite_drawing.cpp) ----
  void RenderSprite(const matrix& view, bool isMonster);
  // The action drawn for `action` of `act`: the action itself, or, when the resource has no such
  // action (data with fewer motions than a state asks for, e.g. no battle stance), the standing
  // action of the same direction, whose frame 0 is drawn; -1 when neither exists. Without it
  // such an actor vanished until its next state.
  static int DrawnAction(const CActRes* act, int action);
  void RenderShadow(const matrix& view, float zoom);
  void RenderMercenary(const matrix& view, int job);
  static void DrawSpriteQuad(const SpriteQuad& quad, const uint32_t* palette, uint32_t flags);
  void ApplyZoomEffects(float* scale) const;
  void ApplySquashEffects(float* top, float* bottom) const;
  void GetEffectAngle(float* angle) const;
  void GetEffectOffset(int mode, int* x, int* y, int* outX, int* outY) const;
  int GetBobOffset();
  void DrawEffectOverlays(const SpriteQuad& quad, const uint32_t* palette) const;

  vector3d m_pos{0, 0, 0};
  std::string m_palName;
  int32_t m_baseAction = 0;
  int32_t m_curAction = 0;
  int32_t m_curFrame = 0;
  int32_t m_soundAction = 0;
  int32_t m_soundFrame = 0;
  int32_t m_usePalName = 0;
  float m_heading = 0;
  float m_zoom = 1.0f;
  float m_shadowZoom = 1.0f;
  float m_motionSpeed = 0;
  float m_pixelRatio = 1.0f;
  float m_loopLimit = 1.0f;
  float m_speedFactor = 1.0f;
  float m_attackSpeedFactor = 0;
  int32_t m_playMode = 0;  // 0 loop, 1 once (holding the last frame), else frame left alone
  int32_t m_state = 0;
  int32_t m_prevState = 0;
  int32_t m_shiftX = 0;
  int32_t m_angle = 0;
  int32_t m_depthBias = 0;
  uint32_t m_singleColor = kNoSingleColor;
  uint32_t m_createTime = 0;
  uint32_t m_motionStartTime = 0;
  uint8_t m_savedColor[4] = {};
  uint32_t m_tintColor = 0;
  uint32_t m_color = 0xFFFFFFFF;  // bytes blue, green, red, alpha from the lowest
  uint8_t m_isLyingFlat = 0;
  uint8_t m_isMotionFinished = 0;
  uint8_t m_isMotionFrozen = 0;
  uint8_t m_useSingleColor = 0;
  uint8_t m_isVisible = 1;
  uint8_t m_isBodyShown = 1;
  uint8_t m_isOverlay = 0;
  uint8_t m_isColorLocked = 0;
  uint8_t m_hasShadow = 0;
  uint8_t m_collectPickBox = 0;
  int32_t m_playerValue = 0;  // the player character's
  int32_t m_screenX = 0, m_screenY = 0;

  // The motion-sequence block of the sequence, timed and stepped motions.
  uint8_t m_seqAction = 0, m_seqFrame = 0;
  uint8_t m_seqActions[5] = {}, m_seqFrames[5] = {};
  uint8_t m_seqLast = 0;
  uint8_t m_seqTickDiv = 10;
  uint8_t m_seqEndAction = 0, m_seqEndFrame = 0, m_seqStep = 0;
  int32_t m_frameStepMode = 0, m_seqLoop = 0, m_seqRunning = 0, m_seqHold = 0, m_seqMode = 0,
          m_timedFrameMode = 0;
  uint32_t m_seqTick = 0;
  uint32_t m_seqEndTime = 0;

  // Sprite effects and their counters.
  uint32_t m_sprEffects = 0;
  uint8_t m_drawnOnce = 1;
  uint8_t m_playerByte = 0;  // the player character's
  uint8_t m_glowPhase = 0, m_rayPhase = 0, m_shrinkStep = 0, m_growStep = 0, m_haloAlpha = 0;
  int16_t m_effectStep = 0;
  uint8_t m_blinkLevel = 0;
  int16_t m_bobAngle = 0;
  uint8_t m_bobHeight = 0;
  int16_t m_textStyle = 0;
  uint8_t m_motionStyle = 0;  // pass of the timed motion: 2 first, 3 second

  CSprRes* m_sprRes = nullptr;
  CActRes* m_actRes = nullptr;

 protected:
  // The frame's layers drawn as by RenderSprite (shared with the mercenary's parts).
  struct LayerPass;
  // Projection, pixel scale, shift, depth offset and colour factors of this frame's drawing.
  void BeginPass(const matrix& view, LayerPass* pass);
  void DrawFrameLayers(LayerPass& pass);

 private:
  void RunSequenceMotion(float t, int dir, uint32_t now);
  void RunTimedMotion(float t, int dir, uint32_t now);
  void RunSteppedMotion(int dir, uint32_t now);
  void PlayFrameSound(int frame);
};
