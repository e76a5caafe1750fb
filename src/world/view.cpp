// The camera's tick (follow, glide, shake, matrices) and the frame (frustum, bins, models, ground,
// highlighted cells, objects).
#include "world/view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/math/trig_tables.h"
#include "effect/weather_manager.h"
#include "core/option_services.h"
#include "engine/formats/gat_res.h"
#include "engine/renderer.h"
#include "platform/clock.h"
#include "world/model_tree_node.h"
#include "world/world.h"

// Moves the camera each tick and draws the world through it. Update takes the player's position,
// glides the look-at point, angles and distance towards their targets, adds any shake, then builds
// the view matrix and the sprite factors. Render uses that matrix to make the frustum planes, lets
// the culler sort the model tree's leaves into fully and partly inside, and draws models, ground,
// marked cells and objects. Update must run first for the matrix to be current, and Render in turn
// sets the flag that lets a shake take its next step.
float g_spriteSlope = 0.16f;
float g_spriteSlopeFlat = 0.16f;
float g_spriteDepthStep = 0;
float g_spriteDepthBase = 0;

namespace {

constexpr float kGlide = 0.1f;
constexpr float kSpriteSlope = 0.16f;
constexpr float kIndoorMaxDistance = 300.0f;

float Wrap360(float a) {
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  return a;
}

}  // namespace

// ---- frustum ----

void FrustumCuller::Build(const matrix& view, float fx, float fy) {
  // The first two planes keep z above fx times |x|, the next two z above fy times |y|, and the
  // last two keep view depth between 10 and 1500.
  const float local[6][4] = {{-fx, 0, 1, 0}, {fx, 0, 1, 0},  {0, -fy, 1, 0},
                             {0, fy, 1, 0},  {0, 0, 1, -10}, {0, 0, -1, 1500}};
  // A view-space plane n . v + d with v = p V (row vectors): in world space the normal is
  // V's linear part times n, and d gains n . translation.
  const matrix& m = view;
  for (int i = 0; i < 6; ++i) {
    const float a = local[i][0], b = local[i][1], c = local[i][2], d = local[i][3];
    planes[i][0] = m.m11 * a + m.m12 * b + m.m13 * c;
    planes[i][1] = m.m21 * a + m.m22 * b + m.m23 * c;
    planes[i][2] = m.m31 * a + m.m32 * b + m.m33 * c;
    planes[i][3] = m.m41 * a + m.m42 * b + m.m43 * c + d;
  }
}

FrustumCuller::Side FrustumCuller::TestBox(const vector3d& c, const vector3d& h) const {
  Side result = kInside;
  for (const auto& p : planes) {
    const float dist = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
    // r is how far the box reaches along the plane's normal. The normals need not be unit length:
    // dist and r carry the same scale, so comparing them still works.
    const float r = std::fabs(p[0]) * h.x + std::fabs(p[1]) * h.y + std::fabs(p[2]) * h.z;
    if (dist < -r) return kOutside;
    if (dist <= r) result = kPartly;
  }
  return result;
}

FrustumCuller::Side FrustumCuller::TestOrientedBox(const vector3d& c, const vector3d axes[3],
                                                   const vector3d& h) const {
  Side result = kInside;
  const float half[3] = {h.x, h.y, h.z};
  for (const auto& p : planes) {
    const float dist = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
    float r = 0;
    for (int i = 0; i < 3; ++i)
      r += std::fabs(p[0] * axes[i].x + p[1] * axes[i].y + p[2] * axes[i].z) * half[i];
    if (dist < -r) return kOutside;
    if (dist <= r) result = kPartly;
  }
  return result;
}

void FrustumCuller::Collect(const ModelTreeNode* node, int level) {
  const Side side = TestBox(node->m_center, node->m_halfSize);
  if (side == kOutside) return;
  if (node->IsLeaf() || level >= ModelTreeNode::kDeepestLevel) {
    (side == kInside ? inside : partly).push_back(node);
    return;
  }
  if (side == kInside) {
    // Every leaf below, without further tests.
    std::vector<const ModelTreeNode*> stack{node};
    while (!stack.empty()) {
      const ModelTreeNode* n = stack.back();
      stack.pop_back();
      if (n->IsLeaf()) {
        inside.push_back(n);
        continue;
      }
      for (int i = 3; i >= 0; --i) stack.push_back(n->m_children[i].get());
    }
    return;
  }
  for (const auto& c : node->m_children) Collect(c.get(), level + 1);
}

// ---- view ----

View::View() : m_random([] { return std::rand(); }) {}

void View::Reset() {
  m_distance = m_targetDistance = 300;
  m_yaw = m_targetYaw = 0;
  m_pitch = m_targetPitch = -45;
  m_at = m_followPos = {0, 0, 0};
  m_up = {0, 1, 0};
}

void View::SetShake(float side, float distance, float pitch) {
  m_shakeSide = side;
  m_shakeDistance = distance;
  m_shakePitch = pitch;
}

// With on false the shake stops without Update's snap back to the targets; the glide then takes up
// what displacement is left.
void View::StartShake(bool on, int code, float side, float distance, float pitch) {
  m_isShaking = on ? 1 : 0;
  SetShake(side, distance, pitch);
  m_shakeStart = plat::TimeMs();
  m_shakeDuration = code == 0 ? 650 : code == 1 ? 200 : code;
}

void View::GetViewVector(vector3d* out) const {
  const vector3d d{m_at.x - m_eye.x, m_at.y - m_eye.y, m_at.z - m_eye.z};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  *out = len > 0 ? vector3d{d.x / len, d.y / len, d.z / len} : vector3d{0, 0, 1};
}

void View::Update() {
  // 1. Follow; without a player (a load that stopped) the look-at point stays.
  const bool hasPlayer = m_world && m_world->m_player;
  if (hasPlayer) m_followPos = m_world->m_player->m_pos;
  // 2. Glide.
  m_targetYaw = Wrap360(m_targetYaw);
  // Takes the short way round: from yaw 350 to target 10 the difference of -340 becomes 20, and
  // this tick moves yaw to 352.
  float diff = m_targetYaw - m_yaw;
  while (diff >= 180) diff -= 360;
  while (diff < -180) diff += 360;
  m_yaw = Wrap360(m_yaw + diff * kGlide);
  m_pitch += (m_targetPitch - m_pitch) * kGlide;
  m_distance += (m_targetDistance - m_distance) * kGlide;
  if (hasPlayer) {
    if (g_isFixedCamera) {
      m_at = m_followPos;
    } else {
      m_at.x += (m_followPos.x - m_at.x) * kGlide;
      m_at.y += (m_followPos.y - m_at.y) * kGlide;
      m_at.z += (m_followPos.z - m_at.z) * kGlide;
    }
  }
  const int32_t p = int32_t(-m_pitch);
  const float s = GetSin(p), c = GetCos(p);
  const float yFactor = g_renderer && g_renderer->GetScreenYFactor() != 0
                            ? g_renderer->GetScreenYFactor()
                            : 1.0f;
  const float d = m_distance != 0 ? m_distance : 1.0f;
  g_spriteSlope = c != 0 ? kSpriteSlope * s / c / yFactor : g_spriteSlope;
  g_spriteSlopeFlat = s != 0 ? kSpriteSlope * c / s / yFactor : g_spriteSlopeFlat;
  // At 45 degrees and distance 300 the step is 0.000009 and the base 0.000036; at distance 600
  // both are halved.
  g_spriteDepthStep = s / GetSin(45) * (kIndoorMaxDistance / d) * 0.000009f;
  g_spriteDepthBase = (kIndoorMaxDistance / d) * 0.000036f;
  // 3. Shake.
  if (m_isShaking && plat::TimeMs() - m_shakeStart >= uint32_t(m_shakeDuration)) {
    // Time is up: jump straight to the targets, so nothing of the last random displacement is left
    // to glide away.
    m_isShaking = 0;
    m_at = m_followPos;
    m_distance = m_targetDistance;
    m_pitch = m_targetPitch;
  } else if (m_isShaking && m_frameDrawn) {
    // Render sets this flag again, so ticks between two drawn frames add no further shake.
    m_frameDrawn = false;
    const int r1 = m_random(), r2 = m_random(), r3 = m_random(), r4 = m_random();
    const int yaw = int32_t(m_yaw);
    // For a non-negative random number, r1 % 5 - 2 runs from -2 to 2, a jitter of up to 0.2 either
    // way. The move is sideways to the view: at yaw 0 it is all along x.
    m_at.x += GetCos(yaw) * (float(r1 % 5 - 2) * 0.1f + m_shakeSide);
    m_at.z -= GetSin(yaw) * (float(r2 % 5 - 2) * 0.1f + m_shakeSide);
    // The sign flips every step, so the fixed part swings the camera back and forth instead of
    // pushing it steadily one way.
    m_shakeSide = -m_shakeSide;
    m_distance += float(r3 % 5 - 2) * 0.1f + m_shakeDistance;
    m_shakeDistance = -m_shakeDistance;
    m_pitch += float(r4 % 5 - 2) * 0.06666667f + m_shakePitch;
    m_shakePitch = -m_shakePitch;
  }
  // 4. Matrices.
  matrix rot;
  rot.MakeXRotation(m_pitch * 3.141592f / 180.f);
  rot.AppendYRotation(m_yaw * 3.141592f / 180.f);
  // The rotation's third row is the viewing direction, so the eye stands m_distance behind the
  // look-at point.
  m_eye = {m_at.x - m_distance * rot.m31, m_at.y - m_distance * rot.m32,
           m_at.z - m_distance * rot.m33};
  if (m_world && m_world->m_attr) {
    // y grows downwards: a ground height below the eye's y means the eye is under the hill.
    const float ground = m_world->m_attr->GetHeight(m_eye.x, m_eye.z);
    // Only the eye is lifted; the look-at point stays, so the view tilts. The matrices come after
    // this to match the moved eye.
    if (ground < m_eye.y) m_eye.y = ground;
  }
  m_viewMatrix.MakeLookAt(m_eye, m_at, m_up);
  MatrixInverse(m_invViewMatrix, m_viewMatrix);
}

void View::DrawModel(WorldModel* model, bool clip, uint32_t frame) {
  model->Render(m_viewMatrix, clip, m_shading);
  // A model can sit in several bins; this stamp stops a second draw in the same frame.
  model->m_drawnFrame = int32_t(frame);
}

ModelShading View::CurrentShading() const {
  ModelShading s;
  std::copy(g_weather.m_lightColor, g_weather.m_lightColor + 3, s.scene);
  std::copy(g_weather.m_ambient, g_weather.m_ambient + 3, s.base);
  s.groundLight = g_weather.m_modelGroundLight;
  s.playerBlind = m_world && m_world->m_ground && m_world->m_ground->m_playerBlind;
  return s;
}

void View::Render() {
  // Set before the early return, so a shake goes on even when there is nothing to draw.
  m_frameDrawn = true;
  if (!m_world || !g_renderer) return;
  const uint32_t frame = g_renderer->m_frameCount;
  m_shading = CurrentShading();
  if (Ground* g = m_world->m_ground.get()) {
    std::copy(m_shading.scene, m_shading.scene + 3, g->m_sceneColour);
    std::copy(m_shading.base, m_shading.base + 3, g->m_baseColour);
  }
  m_culler.inside.clear();
  m_culler.partly.clear();
  m_culler.Build(m_viewMatrix, g_renderer->GetScreenXFactor(), g_renderer->GetScreenYFactor());
  if (!m_world->m_modelTree.IsLeaf())
    for (const auto& c : m_world->m_modelTree.m_children) m_culler.Collect(c.get(), 1);
  Ground* ground = m_world->m_ground.get();
  // Partly inside bins go first. A model that spans both kinds of bin is then tested and, if
  // needed, clipped here; were the inside bins first, it would be drawn there unclipped and
  // skipped here.
  for (const ModelTreeNode* bin : m_culler.partly) {
    for (WorldModel* m : bin->m_models) {
      if (m->m_drawnFrame == int32_t(frame)) continue;
      const auto side = m_culler.TestOrientedBox(m->m_centre, m->m_axes, m->m_halfSize);
      // Only the models met in a partly-inside bin advance their animation.
      m->Animate();
      if (side == FrustumCuller::kOutside) {
        // Stamped although not drawn, so other bins holding this model neither test nor animate it
        // again this frame.
        m->m_drawnFrame = int32_t(frame);
        continue;
      }
      DrawModel(m, side == FrustumCuller::kPartly, frame);
    }
    if (ground)
      ground->Render(m_viewMatrix,
                     {bin->m_tileRange[0], bin->m_tileRange[1], bin->m_tileRange[2],
                      bin->m_tileRange[3]},
                     true);
  }
  for (const ModelTreeNode* bin : m_culler.inside) {
    for (WorldModel* m : bin->m_models)
      if (m->m_drawnFrame != int32_t(frame)) DrawModel(m, false, frame);
    if (ground)
      ground->Render(m_viewMatrix,
                     {bin->m_tileRange[0], bin->m_tileRange[1], bin->m_tileRange[2],
                      bin->m_tileRange[3]},
                     false);
  }
  if (ground) {
    if (m_showHighlight)
      ground->RenderGrid(m_viewMatrix, m_highlightX, m_highlightY, m_highlightColour);
    if (m_groundTargetOn && m_groundTargetX != 0 && m_groundTargetY != 0)
      ground->RenderGrid(m_viewMatrix, m_groundTargetX, m_groundTargetY, 0xFEFF0000u);
    ground->AfterRender(m_viewMatrix);
  }
  m_world->RenderObjects(m_viewMatrix);
  vector3d dir;
  GetViewVector(&dir);
  g_renderer->SetViewVector(dir.x, dir.y, dir.z);
  // The lists hold bare node pointers; emptying them leaves none behind when the tree is next torn
  // down.
  m_culler.inside.clear();
  m_culler.partly.clear();
}
