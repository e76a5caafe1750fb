// CRsxRes: a vertex-animated model (".rsx" in "model\"): a tree of nodes, each with its counted
// textures, one vertex array per frame, texture vertices shared by all frames or one set per
// frame, and faces. Only loading, linking and release are needed: nothing draws these models.
//
// File (little-endian): magic (4, read and not compared), major, minor (bytes); for major 1 at
// minor 2 or 3 a float and three floats, at minor 3 header value 3 (int32); header value 1, frame
// count, header value 2 (int32 each); 16 reserved bytes; texture count T (int32), T names of 40
// bytes; the main node name (40); node count N (int32); N nodes, each between two markers
// 0x12345678.
// Node: name, parent name (40 each); texture count S (int32), S texture numbers (int32); vertex
// count V (int32), frames x V vertices of 12 bytes; texture-vertex count W (int32), shared flag
// (int32), W texture vertices of 12 bytes once when shared, else once per frame; face count F
// (int32), F faces of 24 bytes (the 3D model's face layout).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector3d.h"
#include "core/resource.h"
#include "engine/formats/rsm_res.h"

class CRsxRes;
class CTexture;
class File;

struct RsxNode {
  struct Frame {
    std::vector<vector3d> verts;
    std::vector<RsmTexVertex> tverts;  // only the first frame's when the node shares one set
  };

  RsxNode() = default;
  ~RsxNode();
  RsxNode(const RsxNode&) = delete;
  RsxNode& operator=(const RsxNode&) = delete;
  // Gives the textures back, frees the frames, faces and corner colours, forgets the children.
  void Release();

  std::string m_name;
  std::string m_parentName;
  CRsxRes* m_res = nullptr;
  RsxNode* m_parent = nullptr;
  std::vector<RsxNode*> m_children;
  int32_t m_numVert = 0;
  int32_t m_numTVert = 0;
  int32_t m_numFace = 0;
  int32_t m_numTex = 0;
  std::vector<CTexture*> m_textures;  // counted
  // One per frame; none for a node without vertices and texture vertices, and only the first
  // for a node without vertices whose texture vertices are shared.
  std::vector<Frame> m_frames;
  int32_t m_shared = 0;
  std::vector<RsmFace> m_faces;
  std::vector<uint32_t> m_cornerColors;  // three per face, zero until someone fills them
};

class CRsxRes : public Resource {
 public:
  static constexpr uint32_t kMarker = 0x12345678;
  static constexpr size_t kNameField = 40;
  static constexpr uint32_t kVertexSize = 12;
  static constexpr uint32_t kFaceSize = 24;

  CRsxRes() = default;
  struct PrototypeTag {};
  explicit CRsxRes(PrototypeTag);
  ~CRsxRes() override { Reset(); }

  Resource* Clone() override { return new CRsxRes(); }
  // False without a message for a missing file. A bad marker shows "data corrupt" and fails with
  // the nodes read so far kept; counts that run past the end show "Damaged file: <path>" and
  // fail with nothing kept. No version is refused.
  bool Load(const char* path) override;
  // Deletes every node; the header values and the main-name list stay.
  void Reset() override;

  int32_t m_headerValue1 = 2;
  int32_t m_frameCnt = 0;
  int32_t m_headerValue2 = 0;
  float m_headerFloat = 1.0f;
  vector3d m_headerVector{0, 0, 0};
  int32_t m_headerValue3 = 255;
  std::vector<std::unique_ptr<RsxNode>> m_nodes;
  std::vector<std::string> m_mainNodeNames;

 private:
  enum class NodeResult { kOk, kCorrupt, kDamaged };
  NodeResult ReadNode(File& f, const std::vector<std::string>& texNames);
};
