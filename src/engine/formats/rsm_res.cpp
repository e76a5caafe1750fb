// The model reader: header and node walk that keeps what a cut-off file holds, the face
// conversion and filtering, normals, the tree linking and the node matrices.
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

// Registers the "rsm" prototype and builds a node tree from a binary model file. Load checks the
// magic and version, then ReadBody reads the header, the texture names, the nodes and the volume
// boxes in file order, moving one shared file position along. ReadNode fills one node and its
// mesh, drops faces with bad indices and computes the normals. Parents are linked once the node
// list is complete, and the matrix methods then walk those links. The model owns its nodes, and
// each node owns its mesh and its texture references.
CRsmRes s_rsmPrototype{CRsmRes::PrototypeTag{}};

vector3d Normalised(const vector3d& v) {
  const float length = std::sqrt(DotProduct(v, v));
  // Written as a negated test so that a NaN length also gives the zero vector instead of a
  // division by it.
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
    // The indices and the smoothing group are used here without checks, so the caller must have
    // removed faces that are out of range, as ReadNode does.
    const uint16_t* v = m_face[i].vertidx;
    const vector3d& p0 = m_vert[v[0]];
    const vector3d& p1 = m_vert[v[1]];
    const vector3d& p2 = m_vert[v[2]];
    // The operand order fixes the side the normal points to. With the usual cross product, corners
    // (0,0,0), (1,0,0) and (0,1,0) give (-1,1,0) x (0,1,0) = (0,0,-1).
    m_faceNormal[i] = Normalised(CrossProduct(p2 - p1, p2 - p0));
  }
  for (auto& group : m_smoothGroup) group.clear();
  // The lists hold positions in m_face, so reordering the faces afterwards would make both these
  // lists and the normals wrong.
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
    // A separate pass, because a sum is complete only after every face of the group has been
    // added.
    for (int32_t i : group)
      for (int k = 0; k < 3; ++k)
        m_vertNormal[size_t(i)][k] = Normalised(sums[m_face[size_t(i)].vertidx[k]]);
    // Clearing just the entries this group used gives the next group zero sums without wiping the
    // whole vertex array up to 32 times.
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
  // ReadNode takes one reference per slot, so a texture that fills two slots is given back twice.
  for (CTexture* t : m_textures) GiveBackModelTexture(t);
  m_textures.clear();
  delete m_mesh;
  // The destructor runs this method again after an explicit call; the null pointer and the emptied
  // list keep that second pass from freeing anything twice.
  m_mesh = nullptr;
  m_children.clear();
}

void CRsmNode::GetLocalMatrix(int32_t frame, matrix& out) const {
  matrix scale, rotation, translation, scaled;
  scale.MakeScale(m_scale.x, m_scale.y, m_scale.z);
  if (m_rotKeys.m_keys.empty()) {
    // A quaternion holds half the angle: a turn of pi about (0,1,0) gives x, y, z, w of about (0,
    // 1, 0, 0).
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
  // Destroying the nodes also deletes the meshes that m_meshIndex points to, so the index has to
  // be emptied along with them. The file name, version and animation length are not touched.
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
  // Clearing comes before any check, so a failed load leaves no nodes or boxes of an earlier file
  // behind.
  Reset();
  File f;
  if (!path || !f.Open(path, File::kModeRead)) return false;
  // The size is tested first so that the comparison does not read past a buffer of fewer than four
  // bytes.
  if (f.GetSize() < 4 || std::memcmp(f.GetBuf(), "BXSM", 4) != 0) {
    ShowErrorMsg(Korean("잘못된 포맷의 모델파일임."));
    return false;
  }
  f.Seek(4, 0);
  // A version the file is too short to hold is none of the supported ones.
  m_verMajor = m_verMinor = 0;
  asset::ReadU8(f, &m_verMajor) && asset::ReadU8(f, &m_verMinor);
  if (m_verMajor != 1 || m_verMinor > 5) {
    ShowErrorMsg(Korean("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다"));
    return false;
  }
  if (!ReadBody(f)) {
    asset::ReportDamagedFile(path);
    // Damage may be found after some nodes were already read; this drops them and gives back their
    // textures.
    Reset();
    return false;
  }
  m_fileName.assign(path, std::min(std::strlen(path), kMaxFileName));
  return true;
}

// A file cut short loads what it holds: a field it no longer holds whole keeps its value, a count
// is cut to the records held whole, and once the file has ended no further node is made. A
// negative count is damage.
bool CRsmRes::ReadBody(File& f) {
  using asset::Held;
  const int minor = m_verMinor;
  Held(f, asset::ReadI32(f, &m_animLen));
  Held(f, asset::ReadI32(f, &m_shadeType));
  // Set before the nodes are read, because ReadNode passes the model's alpha to each node it
  // creates.
  m_alpha = 255;
  if (minor >= 4) Held(f, asset::ReadU8(f, &m_alpha));
  Held(f, f.Seek(16, 1));

  int32_t textures = 0;
  Held(f, asset::ReadI32(f, &textures));
  if (textures < 0) return false;
  const uint8_t* p = nullptr;
  // The list is sized by what the file holds, not by the stated count: with 100 bytes left, a
  // count of 10 gives two names of 40 bytes.
  std::vector<std::string> texNames(size_t(asset::HeldRecords(f, textures, kNameField, &p)));
  for (std::string& name : texNames) {
    name = asset::FieldText(p, kNameField);
    p += kNameField;
  }
  std::string mainName;
  Held(f, asset::ReadName(f, kNameField, &mainName));

  int32_t nodes = 0;
  Held(f, asset::ReadI32(f, &nodes));
  if (nodes < 0) return false;
  for (int32_t i = 0; i < nodes && asset::Remaining(f) > 0; ++i)
    if (!ReadNode(f, texNames)) return false;

  if (minor < 5) {
    // A main node name that matches nothing still has its track read past.
    CPosKeyList ignored;
    // This track belongs to a node known only by name, so the lookup must wait until the nodes
    // have been read.
    CRsmNode* main = FindNode(mainName.c_str());
    (main ? main->m_posKeys : ignored).Load(f);
  }
  // A parent may be stored after its child, so linking waits for the full list.
  LinkNodes();
  m_mainNodeNames.push_back(mainName);

  int32_t boxes = 0;
  Held(f, asset::ReadI32(f, &boxes));
  // Before 1.2 the count is read but no boxes follow it, so even a negative value is not treated
  // as damage.
  if (minor < 2) return true;
  if (boxes < 0) return false;
  const uint32_t boxSize = minor >= 3 ? kBoxSize : kOldBoxSize;
  m_volumeBoxes.resize(size_t(asset::HeldRecords(f, boxes, boxSize, &p)));
  for (RsmVolumeBox& b : m_volumeBoxes) {
    b.size = asset::Vector(p);
    b.pos = asset::Vector(p + 12);
    b.rot = asset::Vector(p + 24);
    b.flag = minor >= 3 ? asset::I32(p + 36) : 0;
    // Boxes stored with flag 0 are widened in x and z: 10 by 5 by 10 becomes 13 by 5 by 13. Boxes
    // of 1.2 also get flag 0 but keep their size.
    if (minor >= 3 && b.flag == 0) {
      b.size.x += 3.0f;
      b.size.z += 3.0f;
    }
    p += boxSize;
  }
  return true;
}

bool CRsmRes::ReadNode(File& f, const std::vector<std::string>& texNames) {
  using asset::Held;
  const int minor = m_verMinor;
  // Owned by the list at once, so a failure part-way frees what it took.
  m_nodes.push_back(std::make_unique<CRsmNode>(this, m_alpha));
  CRsmNode& node = *m_nodes.back();
  node.m_mesh = new CRsmMesh();
  CRsmMesh& mesh = *node.m_mesh;

  Held(f, asset::ReadName(f, kNameField, &node.m_name));
  Held(f, asset::ReadName(f, kNameField, &node.m_parentName));
  int32_t count = 0;
  Held(f, asset::ReadI32(f, &count));
  if (count < 0) return false;
  const uint8_t* p = nullptr;
  const int32_t slots = asset::HeldRecords(f, count, 4, &p);
  node.m_textures.reserve(size_t(slots));
  for (int32_t s = 0; s < slots; ++s, p += 4) {
    const int32_t n = asset::I32(p);
    // A bad number still fills its slot through a null name. Skipping it would shift the later
    // slots, and face.texid counts slots by position.
    const bool valid = n >= 0 && size_t(n) < texNames.size();
    node.m_textures.push_back(valid ? TakeModelTexture(texNames[size_t(n)].c_str(), true)
                                    : TakeModelTexture(nullptr, true));
  }

  float m[12] = {};
  Held(f, asset::ReadF32s(f, m, 12));
  Held(f, asset::ReadVector(f, &node.m_pos));
  Held(f, asset::ReadF32(f, &node.m_rotAngle));
  Held(f, asset::ReadVector(f, &node.m_rotAxis));
  Held(f, asset::ReadVector(f, &node.m_scale));

  count = 0;
  Held(f, asset::ReadI32(f, &count));
  if (count < 0) return false;
  mesh.m_vert.resize(size_t(asset::HeldRecords(f, count, 12, &p)));
  for (vector3d& v : mesh.m_vert) {
    const vector3d q = asset::Vector(p);
    p += 12;
    // Vertices are stored already multiplied by the mesh matrix, whose last three floats are the
    // offset. With an identity rotation part and m[9] = 5, (1,0,0) becomes (6,0,0).
    v = {q.x * m[0] + q.y * m[3] + q.z * m[6] + m[9], q.x * m[1] + q.y * m[4] + q.z * m[7] + m[10],
         q.x * m[2] + q.y * m[5] + q.z * m[8] + m[11]};
  }
  mesh.m_numVert = int32_t(mesh.m_vert.size());

  const bool old = minor == 1;
  const uint32_t tvertSize = old ? kOldTexVertexSize : kTexVertexSize;
  count = 0;
  Held(f, asset::ReadI32(f, &count));
  if (count < 0) return false;
  mesh.m_tvert.resize(size_t(asset::HeldRecords(f, count, tvertSize, &p)));
  for (RsmTexVertex& t : mesh.m_tvert) {
    t.color = old ? 0xFFFFFFFFu : asset::U32(p);
    // u and v are the last eight bytes in both layouts: offsets 4 and 8 in a 12-byte record, 0 and
    // 4 in an 8-byte one.
    t.u = asset::F32(p + tvertSize - 8);
    t.v = asset::F32(p + tvertSize - 4);
    p += tvertSize;
  }
  mesh.m_numTVert = int32_t(mesh.m_tvert.size());

  const uint32_t faceSize = old ? kOldFaceSize : kFaceSize;
  count = 0;
  Held(f, asset::ReadI32(f, &count));
  if (count < 0) return false;
  const int32_t faces = asset::HeldRecords(f, count, faceSize, &p);
  mesh.m_face.reserve(size_t(faces));
  for (int32_t i = 0; i < faces; ++i, p += faceSize) {
    RsmFace face;
    for (int k = 0; k < 3; ++k) {
      face.vertidx[k] = asset::U16(p + 2 * k);
      face.tvertidx[k] = asset::U16(p + 6 + 2 * k);
    }
    face.texid = asset::U16(p + 12);
    face.padding = 0;
    // Bytes 14 and 15 are padding, so this field starts at 16.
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
  // Sorting must come before ComputeNormals, which stores its results by face position. Faces A,
  // B, C with slots 1, 0, 1 become B, A, C; the stable sort keeps A ahead of C as in the file.
  std::stable_sort(mesh.m_face.begin(), mesh.m_face.end(),
                   [](const RsmFace& a, const RsmFace& b) { return a.texid < b.texid; });
  mesh.m_numFace = int32_t(mesh.m_face.size());
  mesh.ComputeNormals();

  // The position track is stored ahead of the rotation track, so swapping these loads would
  // misread both.
  if (minor >= 5) node.m_posKeys.Load(f);
  node.m_rotKeys.Load(f);
  // A later node of the same name replaces the entry, whereas FindNode returns the first. The
  // index only borrows the mesh; the node deletes it.
  m_meshIndex[node.m_name] = node.m_mesh;
  return true;
}

void CRsmRes::LinkNodes() { LinkNodesByParentName(m_nodes); }
