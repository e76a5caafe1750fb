// The model reader: header and node walk with every count checked against the bytes left, the
// face conversion and filtering, normals, the tree linking and the node matrices.
#include "engine/formats/rsm_res.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"
#include "engine/formats/model_textures.h"
#include "engine/formats/model_tree.h"
#include "session/tables/code_page_text.h"

namespace {

CRsmRes s_rsmPrototype{CRsmRes::PrototypeTag{}};

// The fewest bytes a node takes: names, slot count, mesh matrix, transform, three counts and the
// rotation track's count.
constexpr uint32_t kMinRsmNodeSize = 2 * CRsmRes::kNameField + 4 + 48 + 40 + 3 * 4 + 4;

vector3d Normalised(const vector3d& v) {
  const float length = std::sqrt(DotProduct(v, v));
  if (!(length > 0.0f)) return {0, 0, 0};
  return {v.x / length, v.y / length, v.z / length};
}

void Add(vector3d& a, const vector3d& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.z;
}

}  // namespace

void CRsmMesh::ComputeNormals() {
  const size_t faces = m_face.size();
  m_faceNormal.assign(faces, vector3d{0, 0, 0});
  m_vertNormal.assign(faces, {});
  for (size_t i = 0; i < faces; ++i) {
    const uint16_t* v = m_face[i].vertidx;
    const vector3d& p0 = m_vert[v[0]];
    const vector3d& p1 = m_vert[v[1]];
    const vector3d& p2 = m_vert[v[2]];
    m_faceNormal[i] = Normalised(CrossProduct(p2 - p1, p2 - p0));
  }
  for (auto& group : m_smoothGroup) group.clear();
  for (size_t i = 0; i < faces; ++i) m_smoothGroup[m_face[i].smoothGroup].push_back(int32_t(i));

  // Per group: sum the normals of its faces at each vertex they use (a face that repeats a vertex
  // counts once there), normalise, hand the sums to the corners, then clear what was touched.
  std::vector<vector3d> sums(m_vert.size(), vector3d{0, 0, 0});
  for (const auto& group : m_smoothGroup) {
    for (int32_t i : group) {
      const uint16_t* v = m_face[size_t(i)].vertidx;
      for (int k = 0; k < 3; ++k) {
        if ((k > 0 && v[k] == v[0]) || (k > 1 && v[k] == v[1])) continue;
        Add(sums[v[k]], m_faceNormal[size_t(i)]);
      }
    }
    for (int32_t i : group)
      for (int k = 0; k < 3; ++k)
        m_vertNormal[size_t(i)][k] = Normalised(sums[m_face[size_t(i)].vertidx[k]]);
    for (int32_t i : group)
      for (int k = 0; k < 3; ++k) sums[m_face[size_t(i)].vertidx[k]] = {0, 0, 0};
  }
}

CRsmNode::~CRsmNode() {
  ReleaseTextures();
  m_posKeys.Clear();
  m_rotKeys.Clear();
}

void CRsmNode::ReleaseTextures() {
  for (CTexture* t : m_textures) GiveBackModelTexture(t);
  m_textures.clear();
  delete m_mesh;
  m_mesh = nullptr;
  m_children.clear();
}

void CRsmNode::GetLocalMatrix(int32_t frame, matrix& out) const {
  matrix scale, rotation, translation, scaled;
  scale.MakeScale(m_scale.x, m_scale.y, m_scale.z);
  if (m_rotKeys.m_keys.empty()) {
    const float s = std::sin(m_rotAngle * 0.5f);
    rotation.MakeFromQuatKey(
        RotKey{0, m_rotAxis.x * s, m_rotAxis.y * s, m_rotAxis.z * s, std::cos(m_rotAngle * 0.5f)});
  } else {
    m_rotKeys.GetMatrix(frame, rotation);
  }
  if (m_posKeys.m_keys.empty())
    translation.MakeTranslate(m_pos.x, m_pos.y, m_pos.z);
  else
    m_posKeys.GetMatrix(frame, translation);
  MatrixMultiply(scaled, scale, rotation);
  MatrixMultiply(out, scaled, translation);
}

void CRsmNode::GetWorldMatrix(int32_t frame, matrix& out) const {
  GetLocalMatrix(frame, out);
  // Linking never makes a cycle, so the walk ends at a root.
  for (const CRsmNode* p = m_parent; p; p = p->m_parent) {
    matrix local, product;
    p->GetLocalMatrix(frame, local);
    MatrixMultiply(product, out, local);
    out = product;
  }
}

CRsmRes::CRsmRes(PrototypeTag) { GetResourceManager()->RegisterType("rsm", "model\\", this); }

void CRsmRes::Reset() {
  m_nodes.clear();
  m_mainNodeNames.clear();
  m_meshIndex.clear();
  m_volumeBoxes.clear();
}

CRsmNode* CRsmRes::FindNode(const char* name) const {
  if (!name) return nullptr;
  for (const auto& node : m_nodes)
    if (node->m_name == name) return node.get();
  return nullptr;
}

CRsmMesh* CRsmRes::FindMesh(const std::string& name) const {
  auto it = m_meshIndex.find(name);
  return it == m_meshIndex.end() ? nullptr : it->second;
}

bool CRsmRes::Load(const char* path) {
  Reset();
  File f;
  if (!path || !f.Open(path, File::kModeRead)) return false;
  if (f.GetSize() < 4 || std::memcmp(f.GetBuf(), "BXSM", 4) != 0) {
    ShowErrorMsg(Korean("잘못된 포맷의 모델파일임."));
    return false;
  }
  f.Seek(4, 0);
  if (!asset::ReadU8(f, &m_verMajor) || !asset::ReadU8(f, &m_verMinor)) {
    asset::ReportDamagedFile(path);
    return false;
  }
  if (m_verMajor != 1 || m_verMinor > 5) {
    ShowErrorMsg(Korean("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다"));
    return false;
  }
  if (!ReadBody(f)) {
    asset::ReportDamagedFile(path);
    Reset();
    return false;
  }
  m_fileName.assign(path, std::min(std::strlen(path), kMaxFileName));
  return true;
}

bool CRsmRes::ReadBody(File& f) {
  const int minor = m_verMinor;
  if (!asset::ReadI32(f, &m_animLen) || !asset::ReadI32(f, &m_shadeType)) return false;
  m_alpha = 255;
  if (minor >= 4 && !asset::ReadU8(f, &m_alpha)) return false;
  if (!f.Seek(16, 1)) return false;

  int32_t textures = 0;
  if (!asset::ReadCount(f, kNameField, &textures)) return false;
  std::vector<std::string> texNames(static_cast<size_t>(textures));
  for (std::string& name : texNames) asset::ReadName(f, kNameField, &name);
  std::string mainName;
  if (!asset::ReadName(f, kNameField, &mainName)) return false;

  int32_t nodes = 0;
  if (!asset::ReadCount(f, kMinRsmNodeSize, &nodes)) return false;
  m_nodes.reserve(size_t(nodes));
  for (int32_t i = 0; i < nodes; ++i)
    if (!ReadNode(f, texNames)) return false;

  if (minor < 5) {
    // A main node name that matches nothing still has its track read past.
    CPosKeyList ignored;
    CRsmNode* main = FindNode(mainName.c_str());
    if (!(main ? main->m_posKeys : ignored).Load(f)) return false;
  }
  LinkNodes();
  m_mainNodeNames.push_back(mainName);

  int32_t boxes = 0;
  const uint32_t boxSize = minor >= 3 ? kBoxSize : kOldBoxSize;
  if (!asset::ReadI32(f, &boxes)) return false;
  if (minor < 2) return true;
  if (boxes < 0 || uint64_t(boxes) * boxSize > asset::Remaining(f)) return false;
  m_volumeBoxes.resize(size_t(boxes));
  for (RsmVolumeBox& b : m_volumeBoxes) {
    asset::ReadVector(f, &b.size);
    asset::ReadVector(f, &b.pos);
    asset::ReadVector(f, &b.rot);
    b.flag = 0;
    if (minor >= 3) {
      asset::ReadI32(f, &b.flag);
      if (b.flag == 0) {
        b.size.x += 3.0f;
        b.size.z += 3.0f;
      }
    }
  }
  return true;
}

bool CRsmRes::ReadNode(File& f, const std::vector<std::string>& texNames) {
  const int minor = m_verMinor;
  // Owned by the list at once, so a failure part-way frees what it took.
  m_nodes.push_back(std::make_unique<CRsmNode>(this, m_alpha));
  CRsmNode& node = *m_nodes.back();
  node.m_mesh = new CRsmMesh();
  CRsmMesh& mesh = *node.m_mesh;

  if (asset::Remaining(f) < kMinRsmNodeSize) return false;
  asset::ReadName(f, kNameField, &node.m_name);
  asset::ReadName(f, kNameField, &node.m_parentName);
  int32_t slots = 0;
  if (!asset::ReadCount(f, 4, &slots)) return false;
  node.m_textures.reserve(size_t(slots));
  for (int32_t s = 0; s < slots; ++s) {
    int32_t n = 0;
    asset::ReadI32(f, &n);
    const bool valid = n >= 0 && size_t(n) < texNames.size();
    node.m_textures.push_back(valid ? TakeModelTexture(texNames[size_t(n)].c_str(), true)
                                    : TakeModelTexture(nullptr, true));
  }

  float m[12];
  if (!asset::ReadF32s(f, m, 12) || !asset::ReadVector(f, &node.m_pos) ||
      !asset::ReadF32(f, &node.m_rotAngle) || !asset::ReadVector(f, &node.m_rotAxis) ||
      !asset::ReadVector(f, &node.m_scale))
    return false;

  int32_t count = 0;
  if (!asset::ReadCount(f, 12, &count)) return false;
  mesh.m_vert.resize(size_t(count));
  for (vector3d& v : mesh.m_vert) {
    vector3d p{0, 0, 0};
    asset::ReadVector(f, &p);
    v = {p.x * m[0] + p.y * m[3] + p.z * m[6] + m[9], p.x * m[1] + p.y * m[4] + p.z * m[7] + m[10],
         p.x * m[2] + p.y * m[5] + p.z * m[8] + m[11]};
  }
  mesh.m_numVert = count;

  const bool old = minor == 1;
  if (!asset::ReadCount(f, old ? kOldTexVertexSize : kTexVertexSize, &count)) return false;
  mesh.m_tvert.resize(size_t(count));
  for (RsmTexVertex& t : mesh.m_tvert) {
    int32_t color = -1;
    if (!old) asset::ReadI32(f, &color);
    t.color = uint32_t(color);
    asset::ReadF32(f, &t.u);
    asset::ReadF32(f, &t.v);
  }
  mesh.m_numTVert = count;

  if (!asset::ReadCount(f, old ? kOldFaceSize : kFaceSize, &count)) return false;
  mesh.m_face.reserve(size_t(count));
  const uint8_t* p = f.GetBuf() + f.GetPos();
  for (int32_t i = 0; i < count; ++i, p += old ? kOldFaceSize : kFaceSize) {
    RsmFace face;
    for (int k = 0; k < 3; ++k) {
      face.vertidx[k] = asset::U16(p + 2 * k);
      face.tvertidx[k] = asset::U16(p + 6 + 2 * k);
    }
    face.texid = asset::U16(p + 12);
    face.padding = 0;
    face.twoSide = asset::I32(p + 16);
    face.smoothGroup = old ? 0 : asset::I32(p + 20);
    // Faces that name what the node lacks are left out rather than read out of bounds.
    bool inRange = face.texid < node.m_textures.size() && face.smoothGroup >= 0 &&
                   face.smoothGroup < CRsmMesh::kSmoothGroups;
    for (int k = 0; k < 3; ++k)
      inRange =
          inRange && face.vertidx[k] < mesh.m_vert.size() && face.tvertidx[k] < mesh.m_tvert.size();
    if (inRange) mesh.m_face.push_back(face);
  }
  f.Seek(int32_t(uint64_t(count) * (old ? kOldFaceSize : kFaceSize)), 1);
  std::stable_sort(mesh.m_face.begin(), mesh.m_face.end(),
                   [](const RsmFace& a, const RsmFace& b) { return a.texid < b.texid; });
  mesh.m_numFace = int32_t(mesh.m_face.size());
  mesh.ComputeNormals();

  if (minor >= 5 && !node.m_posKeys.Load(f)) return false;
  if (!node.m_rotKeys.Load(f)) return false;
  m_meshIndex[node.m_name] = node.m_mesh;
  return true;
}

void CRsmRes::LinkNodes() { LinkNodesByParentName(m_nodes); }
