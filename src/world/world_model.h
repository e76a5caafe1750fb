// WorldModel: one 3D model placed in the map (position, rotation in degrees, scale) with its tree
// of nodes animated by key frames. Lighting is baked once per model from the world's light and the
// ground's light colour under each vertex; each frame the model projects, culls back faces, groups
// faces by texture and queues them with the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/matrix.h"
#include "core/math/ray.h"
#include "core/math/vector3d.h"
#include "engine/formats/key_track.h"
#include "engine/formats/rsm_res.h"

class CTexture;
class Ground;
class WorldModel;

// The baked colours and texture coordinates of one face's three vertices.
struct FaceShade {
  uint32_t colour[3] = {0, 0, 0};
  float uv[3][2] = {};
};

// Colours that change per frame, set by the owner from the weather and the player's state.
struct ModelShading {
  float scene[3] = {1, 1, 1};  // the weather's scene colour
  float base[3] = {1, 1, 1};   // the weather's base colour (the world's diffuse light)
  bool groundLight = true;     // the model ground-light switch (follows the light-map option)
  bool playerBlind = false;
};

class ModelNode {
 public:
  explicit ModelNode(WorldModel* model) : m_model(model) {}
  ModelNode(const ModelNode&) = delete;
  ModelNode& operator=(const ModelNode&) = delete;

  virtual void Init(const CRsmNode& node);
  // Bakes the face colours of this node and its children; `ground` may be null (no ground light:
  // 255, 255, 255 everywhere).
  virtual void CalcLighting(const matrix& parent, const vector3d& lightDir, const vector3d& diffuse,
                            const vector3d& ambient, int shadeType, const Ground* ground);
  virtual void Render(const matrix& parent, bool mirrored, bool clip, const ModelShading& shading);
  virtual ~ModelNode() = default;

  void SetAnimFrame(int32_t frame);
  // Widens the box by every vertex taken through this node's animation matrices up to the root.
  void GatherBounds(const matrix& toRoot, vector3d* lo, vector3d* hi) const;

  WorldModel* m_model;
  const CRsmMesh* m_mesh = nullptr;  // shared with the resource
  std::string m_name;
  int32_t m_numTextures = 0;
  std::vector<CTexture*> m_textures;
  float m_nodeAlpha = 1.0f;
  ModelNode* m_parent = nullptr;
  std::vector<std::unique_ptr<ModelNode>> m_children;
  matrix m_animMatrix = g_identityMatrix;
  CPosKeyList m_posKeys;
  CRotKeyList m_rotKeys;
  CScaleKeyList m_scaleKeys;
  std::vector<FaceShade> m_faceShades;
  std::vector<int32_t> m_groundLight;  // nine per face: r, g, b of each vertex with ground light

 private:
  void CalcGroundLight(const matrix& w, const Ground* ground);
  CTexture* FaceTexture(const RsmFace& face) const;
};

class WorldModel {
 public:
  static constexpr size_t kNameSize = 128;

  WorldModel() = default;
  WorldModel(const WorldModel&) = delete;
  WorldModel& operator=(const WorldModel&) = delete;
  ~WorldModel() { Release(); }

  void Release() { m_root.reset(); }
  // Creates the node tree from the resource's first node, poses it at frame 0 and computes the
  // boxes. A resource without nodes leaves an empty model.
  void Build(const CRsmRes* res);
  void CalcLighting(const vector3d* lightDir, const vector3d* diffuse, const vector3d* ambient,
                    const Ground* ground);
  void SetAnimFrame(int32_t frame);
  void Animate();
  void Render(const matrix& view, bool clip, const ModelShading& shading = ModelShading{});
  void CopyVolumes(const std::vector<RsmVolumeBox>& volumes) { m_volumes = volumes; }
  // The see-through switch is never set by the world, so nothing is marked.
  void TestOcclusion(const ray& r);
  // Rebuilds m_matrix and m_invMatrix when m_matrixDirty is set.
  void UpdateMatrix();
  // The oriented box in the record the ray and frustum tests take.
  obb Box() const;

  std::unique_ptr<ModelNode> m_root;
  std::string m_name;  // at most kNameSize - 1 bytes
  vector3d m_position{0, 0, 0};
  vector3d m_rotation{0, 0, 0};  // degrees about x, y, z
  vector3d m_scale{1, 1, 1};
  int32_t m_shadeType = 0;
  int32_t m_animFrame = 0;
  int32_t m_animType = 2;  // 1 once, 2 loop, else still
  int32_t m_animLength = 0;
  float m_animSpeed = 0;
  matrix m_matrix = g_identityMatrix;
  matrix m_invMatrix = g_identityMatrix;
  vector3d m_offset{0, 0, 0};
  int32_t m_matrixDirty = 1;
  vector3d m_halfSize{0, 0, 0};
  vector3d m_centre{0, 0, 0};
  vector3d m_axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  vector3d m_boxMin{0, 0, 0};
  vector3d m_boxMax{0, 0, 0};
  vector3d m_corners[8] = {};  // the local box's corners in world space
  int32_t m_drawnFrame = 0;
  int32_t m_blockFlag = 0;
  bool m_seeThroughSwitch = false;
  std::vector<RsmVolumeBox> m_volumes;

 private:
  void ComputeBounds();
};
