// Building, posing, lighting, animating and drawing a placed model.
#include "world/world_model.h"

#include <algorithm>
#include <cmath>

#include "core/device_settings.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "world/colour_math.h"
#include "world/ground.h"

namespace {

using world::Normalised;

// The second factor is 1/180, so a rotation of 90 degrees becomes about 1.5708 radians.
constexpr float kDegToRad = 3.141592f * 0.0055555557f;

// Takes the point as a row vector with w = 1, so the matrix's fourth row is the translation. This
// convention fixes the order of the products in this file: the transform to apply first stands on
// the left.
vector3d Transform(const vector3d& v, const matrix& m) {
  return {v.x * m.m11 + v.y * m.m21 + v.z * m.m31 + m.m41,
          v.x * m.m12 + v.y * m.m22 + v.z * m.m32 + m.m42,
          v.x * m.m13 + v.y * m.m23 + v.z * m.m33 + m.m43};
}

// As Transform but without the translation row, for directions such as normals. Scale still
// changes the length, so the caller normalises the result.
vector3d Turn(const vector3d& v, const matrix& m) {
  return {v.x * m.m11 + v.y * m.m21 + v.z * m.m31, v.x * m.m12 + v.y * m.m22 + v.z * m.m32,
          v.x * m.m13 + v.y * m.m23 + v.z * m.m33};
}

// The box must start inverted, with lo above hi, so that the first point sets both ends.
void Widen(const vector3d& p, vector3d* lo, vector3d* hi) {
  lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
  hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
}

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

}  // namespace

// ---- nodes ----

void ModelNode::Init(const CRsmNode& node) {
  // Maps the alpha byte to 0..1 by a factor of about 1/255.
  m_nodeAlpha = float(node.m_alpha) * 0.003921569f;
  m_name = node.m_name;
  m_textures = node.m_textures;
  m_numTextures = int32_t(m_textures.size());
  // Only the pointer is taken, so the resource's mesh must outlive this node.
  m_mesh = node.m_mesh;
  const size_t faces = m_mesh ? m_mesh->m_face.size() : 0;
  // One record per face, zero until CalcLighting fills it. Render reads these, so the lighting has
  // to be baked before the first draw.
  m_faceShades.assign(faces, FaceShade{});
  m_posKeys = node.m_posKeys;
  m_rotKeys = node.m_rotKeys;
  // A track without keys gets a single key at frame 0 from the node's rest pose, so SetAnimFrame
  // can ask every track for a matrix without a special case.
  if (m_posKeys.m_keys.empty()) m_posKeys.AddKey(0, node.m_pos.x, node.m_pos.y, node.m_pos.z);
  if (m_rotKeys.m_keys.empty())
    m_rotKeys.AddKey(0, node.m_rotAxis.x, node.m_rotAxis.y, node.m_rotAxis.z, node.m_rotAngle);
  m_scaleKeys.Clear();
  m_scaleKeys.AddKey(0, node.m_scale.x, node.m_scale.y, node.m_scale.z, 1, 0, 0, 0);
  for (const CRsmNode* child : node.m_children) {
    auto c = std::make_unique<ModelNode>(m_model);
    c->m_parent = this;
    c->Init(*child);
    m_children.push_back(std::move(c));
  }
  m_groundLight.assign(9 * faces, 0);
}

// Sets the local matrices only: scale first, then rotation, then translation. The parents'
// matrices are multiplied in by the walks that gather bounds, light and draw.
void ModelNode::SetAnimFrame(int32_t frame) {
  matrix s, r, t, sr;
  m_scaleKeys.GetMatrix(frame, s);
  m_rotKeys.GetMatrix(frame, r);
  m_posKeys.GetMatrix(frame, t);
  MatrixMultiply(sr, s, r);
  MatrixMultiply(m_animMatrix, sr, t);
  for (auto& c : m_children) c->SetAnimFrame(frame);
}

// Uses the pose left by the last SetAnimFrame. A node without a mesh adds no points but still
// passes its matrix on to its children.
void ModelNode::GatherBounds(const matrix& toRoot, vector3d* lo, vector3d* hi) const {
  matrix w;
  MatrixMultiply(w, m_animMatrix, toRoot);
  if (m_mesh)
    for (const vector3d& v : m_mesh->m_vert) Widen(Transform(v, w), lo, hi);
  for (const auto& c : m_children) c->GatherBounds(w, lo, hi);
}

// Never returns null, so callers use the result unchecked. The index wraps: texid 5 with 3
// textures picks texture 2.
CTexture* ModelNode::FaceTexture(const RsmFace& face) const {
  if (m_numTextures <= 0) return &g_blankTexture;
  CTexture* t = m_textures[size_t(face.texid % m_numTextures)];
  return t ? t : &g_blankTexture;
}

void ModelNode::CalcLighting(const matrix& parent, const vector3d& dir, const vector3d& dif,
                             const vector3d& amb, int shadeType, const Ground* ground) {
  matrix w;
  MatrixMultiply(w, m_animMatrix, parent);
  if (m_mesh) {
    const uint32_t alpha = uint32_t(m_nodeAlpha * 255.f) << 24;
    for (size_t f = 0; f < m_mesh->m_face.size() && f < m_faceShades.size(); ++f) {
      const RsmFace& face = m_mesh->m_face[f];
      FaceShade& shade = m_faceShades[f];
      CTexture* tex = FaceTexture(face);
      // Scales coordinates to the part of the texture the image fills. An image 100 wide in a
      // texture 128 wide gives 0.78125, so u = 1 ends at the image's edge.
      const float su = tex->m_width > 0 ? float(tex->m_usedWidth) / float(tex->m_width) : 1;
      const float sv = tex->m_height > 0 ? float(tex->m_usedHeight) / float(tex->m_height) : 1;
      for (int j = 0; j < 3; ++j) {
        // The reader keeps only faces whose indices lie in the mesh; check again all the same.
        const bool tvOk = face.tvertidx[j] < m_mesh->m_tvert.size();
        const RsmTexVertex tv = tvOk ? m_mesh->m_tvert[face.tvertidx[j]] : RsmTexVertex{0, 0, 0};
        // Type 1 shades flat with the face normal, type 2 with one normal per corner. Type 2 falls
        // back to the face normal when the mesh has no vertex normals for this face.
        if (shadeType == 1 || shadeType == 2) {
          vector3d n = shadeType == 1 || f >= m_mesh->m_vertNormal.size()
                           ? (f < m_mesh->m_faceNormal.size() ? m_mesh->m_faceNormal[f]
                                                              : vector3d{0, 0, 0})
                           : m_mesh->m_vertNormal[f][size_t(j)];
          n = Normalised(Turn(n, w));
          float d = DotProduct(n, dir);
          // A corner turned away from the light keeps the ambient part alone.
          if (d <= 0) d = 0;
          // A corner whose texture vertex carries a colour is baked at about half brightness.
          const float s = tv.color != 0 ? 128.f : 255.f;
          // Capped at 1 so that no channel spills into the next when packed. With d 0.5, diffuse 1
          // and ambient 0.25 the sum is 0.75, which is stored as 191.
          const float fr = std::min(1.f, d * dif.x + amb.x), fg = std::min(1.f, d * dif.y + amb.y),
                      fb = std::min(1.f, d * dif.z + amb.z);
          shade.colour[j] = alpha | uint32_t(fr * s) << 16 | uint32_t(fg * s) << 8 |
                            uint32_t(fb * s);
        } else {
          shade.colour[j] = alpha | 0x00FFFFFFu;
        }
        shade.uv[j][0] = tv.u * su;
        shade.uv[j][1] = tv.v * sv;
      }
    }
    // Must follow the loop above, because it adds the ground's light to the colours just baked.
    CalcGroundLight(w, ground);
  }
  for (auto& c : m_children) c->CalcLighting(w, dir, dif, amb, shadeType, ground);
}

// Needs a mesh and finished face colours; CalcLighting calls it only when both are there.
void ModelNode::CalcGroundLight(const matrix& w, const Ground* ground) {
  for (size_t f = 0; f < m_mesh->m_face.size() && f < m_faceShades.size(); ++f) {
    const RsmFace& face = m_mesh->m_face[f];
    for (int j = 0; j < 3; ++j) {
      // Starts at full light, so a corner without ground or with a bad index ends up at 255 in
      // each channel.
      int g[3] = {255, 255, 255};
      if (ground && face.vertidx[j] < m_mesh->m_vert.size()) {
        const vector3d p = Transform(m_mesh->m_vert[face.vertidx[j]], w);
        ground->GetCellColour(p.x, p.y, p.z, g);
      }
      const uint32_t c = m_faceShades[f].colour[j];
      // k runs over red, green and blue, with shifts 16, 8 and 0. Ground 100 plus baked 64 gives
      // 164, while 200 plus 100 stops at 255. Face 2, corner 1, blue is stored at 18 + 3 + 2 = 23.
      for (int k = 0; k < 3; ++k)
        m_groundLight[9 * f + 3 * size_t(j) + size_t(k)] =
            std::min(255, g[k] + int(Channel(c, 16 - 8 * k)));
    }
  }
}

void ModelNode::Render(const matrix& parent, bool mirrored, bool clip, const ModelShading& sh) {
  matrix w;
  MatrixMultiply(w, m_animMatrix, parent);
  CRenderer* rd = g_renderer;
  if (m_mesh && rd && !m_mesh->m_face.empty()) {
    // Projected vertices sized to this node, so no node can overrun a shared buffer.
    thread_local std::vector<TLVertex> projected;
    // The buffer is shared by every node drawn on this thread. That works because a node has
    // finished with it before its children are drawn at the end.
    projected.resize(m_mesh->m_vert.size());
    for (size_t i = 0; i < m_mesh->m_vert.size(); ++i) {
      const vector3d& v = m_mesh->m_vert[i];
      const float p[3] = {v.x, v.y, v.z};
      rd->ProjectVertex(p, &w.m11, &projected[i]);
      projected[i].specular = 0xFF000000u;
    }
    const size_t faces = std::min(m_mesh->m_face.size(), m_faceShades.size());
    // Reserves room for every face; culled faces leave the tail unused.
    TLVertex* out = rd->AllocVertices(int(3 * faces));
    const float width = float(rd->m_width), height = float(rd->m_height);
    // Some drivers mis-clip triangles that leave the guard band (the renderer's clip extents):
    // with that setting on, clipped drawing also drops them.
    const bool guardBand = clip && GetDeviceSettings().voodooFlag;
    const float bandLeft = float(rd->m_clipLeft), bandRight = float(rd->m_clipRight);
    const float bandTop = float(rd->m_clipTop), bandBottom = float(rd->m_clipBottom);
    size_t used = 0;
    // Each pass takes one run of neighbouring faces with the same texture id, and the inner loop
    // moves f on by at least one. Faces are not sorted: ids 0, 0, 1, 0 make three runs.
    for (size_t f = 0; f < faces;) {
      const uint16_t texid = m_mesh->m_face[f].texid;
      const size_t runStart = used;
      for (; f < faces && m_mesh->m_face[f].texid == texid; ++f) {
        const RsmFace& face = m_mesh->m_face[f];
        if (face.vertidx[0] >= projected.size() || face.vertidx[1] >= projected.size() ||
            face.vertidx[2] >= projected.size())
          continue;
        const TLVertex& a = projected[face.vertidx[0]];
        const TLVertex& b = projected[face.vertidx[1]];
        const TLVertex& c = projected[face.vertidx[2]];
        if (clip) {
          const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
          const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
          // Drops a triangle only when it lies wholly beyond one screen edge; one that straddles
          // an edge is kept.
          if (minX >= width || maxX < 0 || minY >= height || maxY < 0) continue;
          if (guardBand && !(minX > bandLeft && minY > bandTop && maxX < bandRight &&
                             maxY < bandBottom))
            continue;
        }
        // Tests the winding on screen: a (0,0), b (0,10), c (10,0) gives 100 > 0, a front face.
        const bool front = (b.y - a.y) * (c.x - a.x) > (c.y - a.y) * (b.x - a.x);
        // Mirroring reverses the winding, so the test is reversed with it. Two-sided faces are
        // kept either way.
        if (front == mirrored && !face.twoSide) continue;
        const FaceShade& shade = m_faceShades[f];
        const TLVertex* src[3] = {&a, &b, &c};
        for (int j = 0; j < 3; ++j) {
          TLVertex& v = out[used + size_t(j)];
          v = *src[j];
          v.u = shade.uv[j][0];
          v.v = shade.uv[j][1];
          // Blindness takes precedence over ground light. Each branch sets the vertex alpha to
          // 255.
          if (sh.playerBlind) {
            v.diffuse = world::ScaleRgb(shade.colour[j], sh.base) | 0xFF000000u;
          } else if (sh.groundLight) {
            // Negative scene factors count as 0 before the conversion to unsigned, and the product
            // is capped at 255. A factor of 0.5 on a light of 200 gives 100.
            uint32_t colour = 0xFF000000u;
            for (int k = 0; k < 3; ++k)
              colour |= std::min(255u, uint32_t(std::max(0.f, sh.scene[k]) *
                                                float(m_groundLight[9 * f + 3 * size_t(j) +
                                                                    size_t(k)])))
                        << (16 - 8 * k);
            v.diffuse = colour;
          } else {
            v.diffuse = world::ScaleRgb(shade.colour[j], sh.scene) | 0xFF000000u;
          }
        }
        // Advances only for a kept face, so the vertices of a run stay contiguous.
        used += 3;
      }
      // A run whose faces were all culled queues nothing.
      if (used > runStart) {
        CRenderFace* e = rd->NewFaceEntry();
        e->m_verts = out + runStart;
        e->m_numVerts = int(used - runStart);
        e->m_indices = nullptr;
        e->m_numIndices = 0;
        e->m_primType = plat::gpu::kPrimTriangleList;
        // f already stands past the run, so f - 1 is its last face, which has the run's texture
        // id.
        e->m_tex = FaceTexture(m_mesh->m_face[f - 1]);
        e->m_srcBlend = e->m_destBlend = 0;
        rd->AddFace(e, e->m_tex->m_format == TF_ARGB4444 ? uint32_t{RF_TRANSPARENT} : 0u);
      }
    }
  }
  for (auto& c : m_children) c->Render(w, mirrored, clip, sh);
}

// ---- the model ----

void WorldModel::Build(const CRsmRes* res) {
  // Set position, rotation and scale before calling this, because the boxes are computed here and
  // nowhere else. With no usable resource m_root stays null, which the other methods check for.
  Release();
  if (!res || res->m_nodes.empty()) return;
  const CRsmNode* first = nullptr;
  if (!res->m_mainNodeNames.empty()) first = res->FindNode(res->m_mainNodeNames[0].c_str());
  if (!first) first = res->m_nodes[0].get();
  m_root = std::make_unique<ModelNode>(this);
  m_shadeType = res->m_shadeType;
  m_animLength = res->m_animLen;
  m_root->Init(*first);
  // Must come before ComputeBounds, which reads the nodes' posed matrices.
  m_root->SetAnimFrame(0);
  m_matrixDirty = 1;
  ComputeBounds();
}

// The order matters: centre the model, scale it, turn it about y, x and z, then move it into
// place. Code that changes any of these inputs must set m_matrixDirty, or the old matrix and
// inverse stay in use.
void WorldModel::UpdateMatrix() {
  if (!m_matrixDirty) return;
  m_matrix.MakeTranslate(m_offset.x, m_offset.y, m_offset.z);
  m_matrix.AppendScale(m_scale.x, m_scale.y, m_scale.z);
  m_matrix.AppendYRotation(m_rotation.y * kDegToRad);
  m_matrix.AppendXRotation(m_rotation.x * kDegToRad);
  m_matrix.AppendZRotation(m_rotation.z * kDegToRad);
  m_matrix.AppendTranslate(m_position);
  MatrixInverse(m_invMatrix, m_matrix);
  m_matrixDirty = 0;
}

void WorldModel::ComputeBounds() {
  vector3d lo{100000, 100000, 100000}, hi{-100000, -100000, -100000};
  if (m_root) m_root->GatherBounds(g_identityMatrix, &lo, &hi);
  if (lo.x > hi.x) lo = hi = {0, 0, 0};  // no vertices: a point at the origin
  // Centres the model in x and z and puts its largest y at 0. Bounds of x 0 to 10 and y -30 to -10
  // give an offset of -5 and 10.
  m_offset = {-(lo.x + hi.x) / 2, -hi.y, -(lo.z + hi.z) / 2};
  m_matrixDirty = 1;
  UpdateMatrix();
  // Extents along the model's own axes, before rotation; the absolute value keeps them positive
  // under a negative scale.
  m_halfSize = {std::fabs((hi.x - lo.x) * m_scale.x) / 2, std::fabs((hi.y - lo.y) * m_scale.y) / 2,
                std::fabs((hi.z - lo.z) * m_scale.z) / 2};
  // The matrix keeps midpoints, so the middle of two opposite corners is the box's centre even
  // when it is rotated.
  const vector3d a = Transform(lo, m_matrix), b = Transform(hi, m_matrix);
  m_centre = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  matrix axes;
  // Repeats the scale and rotation order of UpdateMatrix and must stay in step with it, or the box
  // would turn differently from the model.
  axes.MakeScale(m_scale.x, m_scale.y, m_scale.z);
  axes.AppendYRotation(m_rotation.y * kDegToRad);
  axes.AppendXRotation(m_rotation.x * kDegToRad);
  axes.AppendZRotation(m_rotation.z * kDegToRad);
  m_axes[0] = Normalised({axes.m11, axes.m12, axes.m13});
  m_axes[1] = Normalised({axes.m21, axes.m22, axes.m23});
  m_axes[2] = Normalised({axes.m31, axes.m32, axes.m33});
  m_boxMin = {100000, 100000, 100000};
  m_boxMax = {-100000, -100000, -100000};
  // The three bits of i choose the high or low end per axis: i = 5 takes hi.x, lo.y, hi.z.
  for (int i = 0; i < 8; ++i) {
    const vector3d c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    m_corners[i] = Transform(c, m_matrix);
    Widen(m_corners[i], &m_boxMin, &m_boxMax);
  }
  m_matrixDirty = 1;
}

obb WorldModel::Box() const {
  obb box;
  box.m_halfSize[0] = m_halfSize.x;
  box.m_halfSize[1] = m_halfSize.y;
  box.m_halfSize[2] = m_halfSize.z;
  box.m_center = m_centre;
  for (int i = 0; i < 3; ++i) box.m_axis[i] = m_axes[i];
  return box;
}

// Bakes for the current pose; later animation frames keep these colours until this is called
// again.
void WorldModel::CalcLighting(const vector3d* lightDir, const vector3d* diffuse,
                              const vector3d* ambient, const Ground* ground) {
  UpdateMatrix();
  if (m_root) m_root->CalcLighting(m_matrix, *lightDir, *diffuse, *ambient, m_shadeType, ground);
}

void WorldModel::SetAnimFrame(int32_t frame) {
  if (m_root) m_root->SetAnimFrame(frame);
}

// Poses the current frame first, then works out the next one.
void WorldModel::Animate() {
  if (m_animType != 1 && m_animType != 2) return;
  const int32_t f = m_animFrame;
  SetAnimFrame(f);
  m_matrixDirty = 1;
  // Speed 0.25 moves frame 10 to 35.
  const int32_t next = int32_t(m_animSpeed * 100.f + float(f));
  if (m_animType == 1) {
    // Playing once, the frame stops before a step that would reach the length: at 90 of 100, a
    // step of 25 leaves it at 90.
    if (next < m_animLength) m_animFrame = next;
    return;
  }
  // Avoids a remainder by zero below. When looping over 100 frames, 115 wraps to 15.
  if (m_animLength == 0) m_animLength = 1;
  m_animFrame = next >= m_animLength ? next % m_animLength : next;
}

void WorldModel::Render(const matrix& view, bool clip, const ModelShading& shading) {
  // An odd number of negative scales turns the faces inside out; two cancel each other.
  const bool mirrored = ((m_scale.x < 0) + (m_scale.y < 0) + (m_scale.z < 0)) % 2 == 1;
  UpdateMatrix();
  matrix mv;
  MatrixMultiply(mv, m_matrix, view);
  if (m_root) m_root->Render(mv, mirrored, clip, shading);
}

void WorldModel::TestOcclusion(const ray& r) {
  if (!m_seeThroughSwitch) return;
  // Nodes carry no see-through state of their own: nothing the world creates turns this on.
  (void)RayIntersectBox(r, Box());
}
