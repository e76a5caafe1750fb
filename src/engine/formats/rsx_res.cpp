// The vertex-animated model reader: the header by version, the marked nodes with every count
// checked against the bytes left (frames x vertices included), and the tree linking.
#include "engine/formats/rsx_res.h"

#include <algorithm>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"
#include "engine/formats/model_textures.h"
#include "engine/formats/model_tree.h"

namespace {

// Loads a frame-animated model into a list of nodes that are then joined into a tree. Load reads
// the header and the texture names, then calls ReadNode once per node on the same File, so each
// node starts where the previous one ended, and the first result other than kOk stops the loop.
// The frame count has to be known before the nodes, because it sets the size of their vertex
// blocks. Parents are linked by name after the last node, when all names are known.
CRsxRes s_rsxPrototype{CRsxRes::PrototypeTag{}};

// Markers, names and the six counts and flags of a node without any records.
constexpr uint32_t kMinRsxNodeSize = 4 + 2 * CRsxRes::kNameField + 6 * 4 + 4;

// `count` records of `size` bytes, `times` over, fit in the bytes left.
bool Fits(const File& f, int32_t count, uint32_t size, uint64_t times = 1) {
  return count >= 0 && uint64_t(count) * size * times <= asset::Remaining(f);
}

// The caller must have checked `count` against the bytes left: it sizes the vector directly and
// the results of the reads are ignored.
void ReadTexVertices(File& f, std::vector<RsmTexVertex>& out, int32_t count) {
  out.resize(size_t(count));
  for (RsmTexVertex& t : out) {
    int32_t color = 0;
    asset::ReadI32(f, &color);
    t.color = uint32_t(color);
    asset::ReadF32(f, &t.u);
    asset::ReadF32(f, &t.v);
  }
}

}  // namespace

RsxNode::~RsxNode() { Release(); }

void RsxNode::Release() {
  // Textures are counted, so each one is handed back before the list is cleared. The children are
  // plain pointers, and clearing them deletes no node, since the model's m_nodes owns them all.
  for (CTexture* t : m_textures) GiveBackModelTexture(t);
  m_textures.clear();
  m_frames.clear();
  m_faces.clear();
  m_cornerColors.clear();
  m_children.clear();
}

CRsxRes::CRsxRes(PrototypeTag) { GetResourceManager()->RegisterType("rsx", "model\\", this); }

void CRsxRes::Reset() { m_nodes.clear(); }

bool CRsxRes::Load(const char* path) {
  Reset();
  File f;
  if (!path || !f.Open(path, File::kModeRead)) return false;
  uint8_t major = 0, minor = 0;
  bool ok = f.Seek(4, 0) && asset::ReadU8(f, &major) && asset::ReadU8(f, &minor);
  // Version 1.2 has 16 more header bytes here and 1.3 has 20. For other versions these fields keep
  // their earlier values, as Reset does not touch them.
  if (ok && major == 1 && (minor == 2 || minor == 3))
    ok = asset::ReadF32(f, &m_headerFloat) && asset::ReadVector(f, &m_headerVector);
  if (ok && major == 1 && minor == 3) ok = asset::ReadI32(f, &m_headerValue3);
  // A negative frame count is refused here because ReadNode casts it to an unsigned 64-bit value,
  // where -1 would become enormous.
  ok = ok && asset::ReadI32(f, &m_headerValue1) && asset::ReadI32(f, &m_frameCnt) &&
       m_frameCnt >= 0 && asset::ReadI32(f, &m_headerValue2) && f.Seek(16, 1);

  int32_t textures = 0, nodes = 0;
  std::vector<std::string> texNames;
  std::string mainName;
  ok = ok && asset::ReadCount(f, kNameField, &textures);
  if (ok) {
    // Nodes refer to textures by position in this list, so the names stay in file order.
    texNames.resize(size_t(textures));
    for (std::string& name : texNames) {
      asset::ReadName(f, kNameField, &name);
      PreloadModelTexture(name.c_str(), true);
    }
    ok = asset::ReadName(f, kNameField, &mainName) && asset::ReadCount(f, kMinRsxNodeSize, &nodes);
  }
  for (int32_t i = 0; ok && i < nodes; ++i) {
    const NodeResult result = ReadNode(f, texNames);
    // This return skips both Reset and the linking, so the nodes that are kept have no parent or
    // child pointers set.
    if (result == NodeResult::kCorrupt) {
      ShowErrorMsg("data corrupt");
      return false;
    }
    ok = result == NodeResult::kOk;
  }
  if (!ok) {
    asset::ReportDamagedFile(path);
    Reset();
    return false;
  }
  LinkNodesByParentName(m_nodes);
  // The name is appended, and as Reset leaves this list alone, loading twice into one object gives
  // two entries.
  m_mainNodeNames.push_back(mainName);
  return true;
}

CRsxRes::NodeResult CRsxRes::ReadNode(File& f, const std::vector<std::string>& texNames) {
  int32_t marker = 0;
  if (asset::Remaining(f) < kMinRsxNodeSize) return NodeResult::kDamaged;
  asset::ReadI32(f, &marker);
  if (uint32_t(marker) != kMarker) return NodeResult::kCorrupt;

  // The node joins m_nodes before it is filled, so on an early return the textures it has already
  // taken are still given back when the list is cleared.
  m_nodes.push_back(std::make_unique<RsxNode>());
  RsxNode& node = *m_nodes.back();
  node.m_res = this;
  asset::ReadName(f, kNameField, &node.m_name);
  asset::ReadName(f, kNameField, &node.m_parentName);
  if (!asset::ReadCount(f, 4, &node.m_numTex)) return NodeResult::kDamaged;
  node.m_textures.reserve(size_t(node.m_numTex));
  for (int32_t s = 0; s < node.m_numTex; ++s) {
    int32_t n = 0;
    asset::ReadI32(f, &n);
    // A number outside the name list still fills its slot, using a null name, so that the later
    // slots keep the positions that the faces' texid refers to.
    const bool valid = n >= 0 && size_t(n) < texNames.size();
    node.m_textures.push_back(
        TakeModelTexture(valid ? texNames[size_t(n)].c_str() : nullptr, true));
  }

  const uint64_t frames = uint64_t(m_frameCnt);
  // The size needed covers all frames: 100 vertices over 10 frames take 100 x 12 x 10 = 12000
  // bytes.
  if (!asset::ReadCount(f, kVertexSize, &node.m_numVert, frames)) return NodeResult::kDamaged;
  // Frame records are made only for frames that hold data, so a huge frame count over empty
  // nodes cannot allocate what the file does not contain.
  if (node.m_numVert > 0) node.m_frames.resize(size_t(frames));
  for (RsxNode::Frame& frame : node.m_frames) {
    frame.verts.resize(size_t(node.m_numVert));
    for (vector3d& v : frame.verts) asset::ReadVector(f, &v);
  }

  if (!asset::ReadI32(f, &node.m_numTVert) || !asset::ReadI32(f, &node.m_shared))
    return NodeResult::kDamaged;
  // With 8 frames a shared node stores one set and an unshared node eight; with no frames both
  // store none.
  const uint64_t sets = node.m_shared ? std::min<uint64_t>(frames, 1) : frames;
  if (!Fits(f, node.m_numTVert, kVertexSize, sets)) return NodeResult::kDamaged;
  // This grows the list only for a node without vertices, since one with vertices already has a
  // record per frame.
  if (node.m_numTVert > 0 && node.m_frames.size() < sets) node.m_frames.resize(size_t(sets));
  for (uint64_t i = 0; i < sets && node.m_numTVert > 0; ++i)
    ReadTexVertices(f, node.m_frames[i].tverts, node.m_numTVert);

  int32_t faces = 0;
  if (!asset::ReadCount(f, kFaceSize, &faces)) return NodeResult::kDamaged;
  node.m_faces.reserve(size_t(faces));
  // Faces are decoded straight from the buffer, which the count check above allows; the file
  // position does not move meanwhile.
  const uint8_t* p = f.GetBuf() + f.GetPos();
  for (int32_t i = 0; i < faces; ++i, p += kFaceSize) {
    RsmFace face;
    bool inRange = true;
    for (int k = 0; k < 3; ++k) {
      face.vertidx[k] = asset::U16(p + 2 * k);
      face.tvertidx[k] = asset::U16(p + 6 + 2 * k);
      inRange = inRange && face.vertidx[k] < node.m_numVert && face.tvertidx[k] < node.m_numTVert;
    }
    face.texid = asset::U16(p + 12);
    face.padding = asset::U16(p + 14);
    face.twoSide = asset::I32(p + 16);
    face.smoothGroup = asset::I32(p + 20);
    // Faces that name what the node lacks are left out.
    if (inRange && face.texid < node.m_numTex) node.m_faces.push_back(face);
  }
  // The skip uses the stored count, not the kept one: with 10 faces stored and 8 kept it still
  // moves 240 bytes, or the closing marker would be read from inside the face data.
  f.Seek(int32_t(uint64_t(faces) * kFaceSize), 1);
  node.m_numFace = int32_t(node.m_faces.size());
  node.m_cornerColors.assign(node.m_faces.size() * 3, 0);

  if (!asset::ReadI32(f, &marker)) return NodeResult::kDamaged;
  return uint32_t(marker) == kMarker ? NodeResult::kOk : NodeResult::kCorrupt;
}
