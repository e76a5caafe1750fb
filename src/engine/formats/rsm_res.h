// CRsmRes: a 3D model (".rsm" in "model\"): a tree of nodes, each with a mesh (vertices in the
// node's space, texture vertices, faces sorted by texture slot, face and vertex normals), its
// counted textures from the texture cache, a static transform and position and rotation tracks;
// and the model's volume boxes.
//
// File (little-endian): "BXSM", major 1, minor 0 to 5; animation length, shade type (int32);
// alpha (byte, 1.4 and later); 16 reserved bytes; texture count T (int32) and T names of 40 bytes;
// the main node name (40); node count N (int32) and N nodes; before 1.5 one position track for
// the main node; box count B (int32) and B boxes (40 bytes from 1.3, 36 bytes at 1.2, none
// before).
// Node: name, parent name (40 each); slot count S (int32), S texture-name numbers (int32); the
// mesh matrix (12 floats); position (3), rotation angle (1), axis (3), scale (3); V vertices of
// 12 bytes; W texture vertices of 12 bytes (1.1: 8, u and v only); F faces of 24 bytes (1.1: 20,
// no smoothing group); a position track (1.5 and later) and a rotation track (each a count and
// keys).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/matrix.h"
#include "core/math/vector3d.h"
#include "core/resource.h"
#include "engine/formats/key_track.h"

class CTexture;
class CRsmRes;
class File;

struct RsmTexVertex {
  uint32_t color;  // ARGB, read by the world's lighting
  float u;
  float v;
};

struct RsmFace {
  uint16_t vertidx[3];
  uint16_t tvertidx[3];
  uint16_t texid;  // texture slot of the node
  uint16_t padding;
  int32_t twoSide;      // not 0: drawn from both sides
  int32_t smoothGroup;  // 0 to 31
};

static_assert(sizeof(RsmFace) == 24);

struct RsmVolumeBox {
  vector3d size;
  vector3d pos;
  vector3d rot;
  int32_t flag;
};

class CRsmMesh {
 public:
  static constexpr int kSmoothGroups = 32;

  // Face normals, the smoothing groups and the per-corner vertex normals: each corner gets the
  // normalised sum of the normals of its group's faces that use its vertex. A degenerate face
  // keeps a zero normal, and a zero sum stays zero.
  void ComputeNormals();

  int32_t m_numVert = 0;
  int32_t m_numFace = 0;
  int32_t m_numTVert = 0;
  std::vector<vector3d> m_vert;
  std::vector<vector3d> m_faceNormal;
  std::vector<std::array<vector3d, 3>> m_vertNormal;
  std::vector<RsmTexVertex> m_tvert;
  std::vector<RsmFace> m_face;
  std::vector<int32_t> m_smoothGroup[kSmoothGroups];
};

class CRsmNode {
 public:
  CRsmNode(CRsmRes* res, uint8_t alpha) : m_res(res), m_alpha(alpha) {}
  ~CRsmNode();
  CRsmNode(const CRsmNode&) = delete;
  CRsmNode& operator=(const CRsmNode&) = delete;

  // Gives every texture back to the cache, deletes the mesh and forgets the children.
  void ReleaseTextures();

  // The node's matrix at `frame`: scale x rotation x translation (row vectors, scale first). An
  // empty track stands for one key at frame 0 from the static rotation or position.
  void GetLocalMatrix(int32_t frame, matrix& out) const;
  // The local matrix times the parent's world matrix, up to the root.
  void GetWorldMatrix(int32_t frame, matrix& out) const;

  std::string m_name;
  std::string m_parentName;
  CRsmRes* m_res;
  CRsmNode* m_parent = nullptr;
  std::vector<CRsmNode*> m_children;
  CRsmMesh* m_mesh = nullptr;
  std::vector<CTexture*> m_textures;  // one counted reference per slot
  vector3d m_pos{0, 0, 0};
  vector3d m_rotAxis{0, 0, 0};
  float m_rotAngle = 0;
  vector3d m_scale{1, 1, 1};
  uint8_t m_alpha;
  CPosKeyList m_posKeys;
  CRotKeyList m_rotKeys;
};

class CRsmRes : public Resource {
 public:
  static constexpr size_t kNameField = 40;
  static constexpr size_t kMaxFileName = 79;
  static constexpr uint32_t kBoxSize = 40;     // 1.3 and later
  static constexpr uint32_t kOldBoxSize = 36;  // 1.2
  static constexpr uint32_t kFaceSize = 24;
  static constexpr uint32_t kOldFaceSize = 20;  // 1.1
  static constexpr uint32_t kTexVertexSize = 12;
  static constexpr uint32_t kOldTexVertexSize = 8;  // 1.1

  CRsmRes() = default;
  struct PrototypeTag {};
  explicit CRsmRes(PrototypeTag);
  ~CRsmRes() override { Reset(); }

  Resource* Clone() override { return new CRsmRes(); }
  // False without a message for a missing file; the format or version box for a wrong magic or a
  // version outside 1.0 to 1.5; "Damaged file: <path>" for a negative count. A file cut short
  // loads what it holds: counts cut to the records held whole, missing fields as they were.
  bool Load(const char* path) override;
  void Reset() override;
  // The first node in file order whose name is `name` (case-sensitive), or null.
  CRsmNode* FindNode(const char* name) const;
  // The mesh of the last node named `name`, or null.
  CRsmMesh* FindMesh(const std::string& name) const;

  std::string m_fileName;
  int32_t m_shadeType = 0;  // 0 none, 1 flat, 2 smooth
  int32_t m_animLen = 0;
  uint8_t m_alpha = 255;
  uint8_t m_verMajor = 0;
  uint8_t m_verMinor = 0;
  std::vector<std::unique_ptr<CRsmNode>> m_nodes;
  std::vector<std::string> m_mainNodeNames;
  std::unordered_map<std::string, CRsmMesh*> m_meshIndex;
  std::vector<RsmVolumeBox> m_volumeBoxes;

 private:
  bool ReadBody(File& f);
  bool ReadNode(File& f, const std::vector<std::string>& texNames);
  void LinkNodes();
};
