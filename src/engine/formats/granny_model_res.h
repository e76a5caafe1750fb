// C3dGrannyModelRes: a skinned 3D model (".gr2" in "model\3dmob\") through the skeletal-model
// layer: its textures turned into CTexture objects, one record per mesh of its first model
// (binding, indices, a rigid vertex copy or a deformer, material textures), and the posing,
// vertex and screen-bounds operations the skeletal actors use. C3dGrannyAnimCache (one global
// instance) keeps the animation files by model slot and motion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/matrix.h"
#include "core/math/vector3d.h"
#include "core/resource.h"
#include "platform/model.h"

class CTexture;
class C3dGrannyAnimCache;

namespace granny = plat::granny;

// One texture of a model file: its name (as the file holds it) and the texture made from it
// (owned by the model; null when the texture could not be converted).
struct GrannyTexEntry {
  std::string fileName;
  CTexture* texture = nullptr;
};

struct GrannyMeshRecord {
  const granny::Mesh* mesh = nullptr;
  granny::MeshBinding* binding = nullptr;
  granny::MeshDeformer* deformer = nullptr;  // null for a rigid mesh
  std::vector<uint16_t> indices;
  std::vector<granny::PNT332Vertex> rigidVertices;  // rigid meshes only
  std::vector<GrannyTexEntry*> materialTextures;    // per material, or null
};

// The instance made from a file's first model, with its world pose and mesh records.
struct GrannyInstanceRecord {
  granny::ModelInstance* instance = nullptr;
  granny::WorldPose* worldPose = nullptr;
  std::vector<GrannyMeshRecord> meshes;
};

// Set by the caller: the number of the hair mesh and its last matrix.
struct GrannyHairPivot {
  int meshIndex = -1;
  matrix lastMatrix = g_identityMatrix;
};

// A projected screen rectangle and the reciprocal depth of its centre.
struct GrannyScreenRect {
  float left, top, right, bottom;
  float oow;
};

class C3dGrannyModelRes : public Resource {
 public:
  static constexpr size_t kVertexSize = sizeof(granny::PNT332Vertex);
  static constexpr int kMaxTriangles = 10000;

  C3dGrannyModelRes() = default;
  struct PrototypeTag {};
  explicit C3dGrannyModelRes(PrototypeTag);
  ~C3dGrannyModelRes() override { Reset(); }

  Resource* Clone() override { return new C3dGrannyModelRes(); }
  // A file the skeletal-model layer cannot read fails quietly (one trace line from OnLoadError,
  // no box); the other failures show their message.
  bool Load(const char* path) override;
  void OnLoadError(const char* name) override;
  void Reset() override;

  granny::Control* PlayAnimation(int motion, granny::ModelInstance* instance,
                                 granny::Control* current, int loopCount);
  void StopAnimation(granny::Control* control);
  granny::WorldPose* UpdatePose(float seconds, granny::ModelInstance* instance);
  // The vertices to draw mesh `n`: the rigid copy (with its bone's matrix), or the deformed
  // vertices in the output buffer (identity matrix); null for a mesh number out of range, a
  // deformable mesh without a deformer, or an output buffer too small for the mesh.
  const granny::PNT332Vertex* GetMeshVertices(int n, CTexture** texture, const uint16_t** indices,
                                              int* triangles, matrix* m,
                                              granny::WorldPose* pose = nullptr);
  const granny::PNT332Vertex* GetRigidVertices(int n) const;
  int GetTriangleCount(int n) const;
  bool FindHairPivot();
  void RebindMeshes(const C3dGrannyModelRes* other);
  bool GetScreenRect(GrannyScreenRect* out, const matrix& a, const matrix& b,
                     const vector3d& eye) const;

  // The caller's buffer for deformed vertices (32 bytes per vertex).
  void SetDeformBuffer(void* buffer, size_t bytes) {
    m_deformBuffer = buffer;
    m_deformBufferSize = bytes;
  }
  void SetHairPivot(GrannyHairPivot* pivot) { m_hairPivot = pivot; }
  int GetMeshCount() const { return m_instance ? int(m_instance->meshes.size()) : 0; }
  // The instance record's model instance, or null (the actors make their own with
  // InstantiateModel of m_firstModel).
  granny::ModelInstance* GetInstance() const { return m_instance ? m_instance->instance : nullptr; }

  granny::File* m_file = nullptr;
  std::vector<GrannyTexEntry> m_textures;
  int m_numModels = 0;
  std::unique_ptr<GrannyInstanceRecord> m_instance;
  int m_maxBoneCount = 0;
  granny::LocalPose* m_localPose = nullptr;
  std::string m_fileName;
  const granny::Model* m_firstModel = nullptr;
  const granny::Skeleton* m_firstSkeleton = nullptr;
  float m_centerOffset[3] = {0, 0, 0};
  float m_radius1 = 10.0f;
  float m_radius2 = 10.0f;
  C3dGrannyAnimCache* m_animCache = nullptr;
  int m_animSlot = 0;

 private:
  void* m_deformBuffer = nullptr;
  size_t m_deformBufferSize = 0;
  GrannyHairPivot* m_hairPivot = nullptr;
  bool m_unsupported = false;  // the last load failed on a file the layer cannot read
};

// The animations of the skeletal models by slot (0 to 9) and motion (`GRANNY_ANIM`).
class C3dGrannyAnimCache {
 public:
  static constexpr int kSlots = 100;
  static constexpr int kMotions = 20;
  static constexpr int kUsedSlots = 10;
  static constexpr int kUsedMotions = 5;

  C3dGrannyAnimCache() = default;
  ~C3dGrannyAnimCache() { Clear(); }
  C3dGrannyAnimCache(const C3dGrannyAnimCache&) = delete;
  C3dGrannyAnimCache& operator=(const C3dGrannyAnimCache&) = delete;

  void Init() {}
  // The table's entry, loading it on first use (slot 1 never loads).
  const granny::Animation* GetAnimation(int slot, int motion);
  bool LoadAnimation(const char* path, int slot, int motion);
  // Frees every file, the instance record and the local pose and empties the table.
  void Clear();

  int m_numTextures = 0;
  int m_numModels = 0;
  int m_maxBoneCount = 0;
  std::string m_name;

 private:
  std::vector<granny::File*> m_files;  // every file an entry points into, kept until Clear
  std::unique_ptr<GrannyInstanceRecord> m_instance;
  granny::LocalPose* m_localPose = nullptr;
  const granny::Animation* m_table[kSlots][kMotions] = {};
};

enum GRANNY_ANIM { GA_STAND = 0, GA_MOVE = 1, GA_ATTACK = 2, GA_DEAD = 3, GA_DAMAGE = 4 };

extern C3dGrannyAnimCache g_grannyAnimCache;
