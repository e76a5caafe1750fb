// View: the game mode's camera. It follows the local player, glides towards the pitch, yaw and
// distance the camera input sets, shakes on request, derives the sprite factors, and draws the
// world: the model bins inside the frustum with their models and ground, the highlighted cells,
// then every world object.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/math/matrix.h"
#include "core/math/vector3d.h"
#include "world/world_model.h"

class ModelTreeNode;
class World;
class WorldModel;

// Sprite factors written by View::Update, read when sprites and their shadows are drawn.
extern float g_spriteSlope;
extern float g_spriteSlopeFlat;
extern float g_spriteDepthStep;
extern float g_spriteDepthBase;

// Six world-space planes (a, b, c, d: inside where a x + b y + c z + d > 0) and the bins found
// fully and partly inside them.
struct FrustumCuller {
  enum Side { kOutside = 0, kPartly = 1, kInside = 2 };
  float planes[6][4] = {};
  std::vector<const ModelTreeNode*> inside, partly;

  void Build(const matrix& view, float fx, float fy);
  Side TestBox(const vector3d& centre, const vector3d& half) const;
  Side TestOrientedBox(const vector3d& centre, const vector3d axes[3], const vector3d& half) const;
  void Collect(const ModelTreeNode* node, int level);
};

class View {
 public:
  View();
  virtual ~View() = default;
  virtual void Reset();
  virtual void Nothing() {}
  virtual void Render();
  // The frame's model colours: the weather's scene and base colours, the model ground-light
  // switch and the local player's blindness (kept by the ground).
  ModelShading CurrentShading() const;
  virtual void Update();

  void AddYaw(float degrees) { m_targetYaw += degrees; }
  void SetShake(float side, float distance, float pitch);
  // Duration code 0: 650 ms, 1: 200 ms, else the code in milliseconds.
  void StartShake(bool on, int durationCode, float side, float distance, float pitch);
  void GetViewVector(vector3d* out) const;

  float m_shakeSide = 0, m_shakeDistance = 0, m_shakePitch = 0;
  int32_t m_isShaking = 0;
  uint32_t m_shakeStart = 0;
  int32_t m_shakeDuration = 0;
  vector3d m_at{0, 0, 0};
  float m_pitch = -45, m_yaw = 0, m_distance = 300;
  vector3d m_followPos{0, 0, 0};
  float m_targetPitch = -45, m_targetYaw = 0, m_targetDistance = 300;
  vector3d m_eye{0, 0, 0};
  vector3d m_up{0, 1, 0};
  matrix m_viewMatrix = g_identityMatrix;
  matrix m_invViewMatrix = g_identityMatrix;
  FrustumCuller m_culler;
  World* m_world = nullptr;

  // The cells the game mode keeps highlighted (Render draws them).
  bool m_showHighlight = false;
  int32_t m_highlightX = 0, m_highlightY = 0;
  uint32_t m_highlightColour = 0xFFFFFFFF;
  bool m_highlightWarning = false;  // the marked cell cannot be walked on
  bool m_groundTargetOn = false;
  int32_t m_groundTargetX = 0, m_groundTargetY = 0;

  // The shake's random numbers (std::rand unless a test sets another).
  std::function<int()> m_random;

 private:
  void DrawModel(WorldModel* model, bool clip, uint32_t frame);
  ModelShading m_shading;
  bool m_frameDrawn = false;
};
