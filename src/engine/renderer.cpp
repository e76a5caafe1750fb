// CRenderer: pools, list routing, sorting, the per-frame flush with its render states, the
// projection, fog and pick ray.
#include "engine/renderer.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/3d_device.h"
#include "engine/texture.h"

using namespace plat::gpu;

// Gathers a frame's faces into lists and draws them in one flush. Callers take records and
// vertices from the pools, fill them with projected positions and queue them. DrawScene then sorts
// and draws the lists and rewinds the pools, so whatever was taken from them is good for one
// frame. SetViewport has to run before any projection, because the scales start at 0, and the
// device has to be set before SetFog, which reads its capabilities. Render states and the last
// bound textures carry over from one list to the next, so the order of the steps in the flush
// matters.
CRenderer* g_renderer = nullptr;
float g_screenHeightScale = 1.34f;
float g_spriteScaleBase = 0.16f;
float g_spriteScaleX = 0.16f;
float g_spriteScaleY = 0.16f;

namespace {
// Render states take 32-bit integers, so a float setting is handed over as its raw bit pattern,
// not converted to a number.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// m_verts points into the face itself, so a face must stay at its address. The pool holds it by
// unique_ptr, which lets the pool's vector grow without moving it. Specular alpha 255 means no
// fog.
std::unique_ptr<CRenderFace> FreshFace() {
  auto f = std::make_unique<CRenderFace>();
  f->m_verts = f->m_inlineVerts;
  f->m_numVerts = 4;
  f->m_primType = kPrimTriangleStrip;
  for (TLVertex& v : f->m_inlineVerts) v.specular = 0xFF000000u;
  return f;
}

std::unique_ptr<CRenderFace2> FreshFace2() {
  auto f = std::make_unique<CRenderFace2>();
  f->m_verts = f->m_inlineVerts;
  f->m_numVerts = 4;
  f->m_primType = kPrimTriangleStrip;
  for (TLVertex2& v : f->m_inlineVerts) v.specular = 0xFF000000u;
  return f;
}

// An entry starts without vertices; whoever takes it points m_verts at the shared array or at an
// effect's triangle.
std::unique_ptr<CRenderFace> FreshEntry() {
  auto f = std::make_unique<CRenderFace>();
  f->m_numVerts = 0;
  f->m_primType = kPrimTriangleList;
  return f;
}
}  // namespace

// ---- CRenderFace ----

void CRenderFace::InitTriangleList() {
  FreeVertices();
  m_numVerts = 0;
  m_numIndices = 0;
  m_primType = kPrimTriangleList;
}

// Makes room for n separate triangles, so n = 2 gives 6 vertices. m_numVerts is not touched: the
// caller sets how many are drawn. With n of 0 or less the face is left with no array, which
// DrawFace skips.
void CRenderFace::AllocTriangles(int n) {
  FreeVertices();
  if (n <= 0) return;
  m_verts = m_ownedVerts = new TLVertex[size_t(n) * 3];
  for (int i = 0; i < n * 3; ++i) m_verts[i].specular = 0xFF000000u;
}

// Also drops an m_verts that pointed at memory the face does not own, so after this call the face
// draws nothing until it gets vertices again.
void CRenderFace::FreeVertices() {
  delete[] m_ownedVerts;
  m_ownedVerts = nullptr;
  m_verts = nullptr;
}

void CRenderFace::SetVertexPos(int index, float x, float y, float z, float rhw) {
  TLVertex& v = m_verts[index];
  v.x = x;
  v.y = y;
  v.z = z;
  v.rhw = rhw;
}

// ---- CRenderer ----

CRenderer::CRenderer() {
  for (auto* l : {&m_opaqueList, &m_groundBaseList, &m_lightMapList, &m_customBlendList})
    l->reserve(1000);
  m_lightmappedList.reserve(1000);
  for (auto* l : {&m_transZWriteList, &m_transList, &m_transOverlayList, &m_addZWriteList,
                  &m_addList, &m_addOverlayList})
    l->reserve(1000);
  m_entryPool.reserve(1024);
  for (int i = 0; i < 1024; ++i) m_entryPool.push_back(FreshEntry());
  m_facePool.reserve(512);
  for (int i = 0; i < 512; ++i) m_facePool.push_back(FreshFace());
  m_face2Pool.reserve(4096);
  for (int i = 0; i < 4096; ++i) m_face2Pool.push_back(FreshFace2());
  m_vertRoom = 10240;
  m_vertArray.reset(new TLVertex[size_t(m_vertRoom)]);
  m_spriteCache.FillPool();
}

CRenderer::~CRenderer() {
  if (g_renderer == this) g_renderer = nullptr;
}

void CRenderer::SetViewport(int width, int height) {
  m_width = width;
  m_height = height;
  m_halfWidth = width / 2;
  m_halfHeight = height / 2;
  float h = float(height), w = float(width);
  m_aspect = h / w;
  m_xScale = m_yScale = float((h / 2.0) / std::tan(15.0 / 2.0 * M_PI / 180.0));
  m_screenXFactor = w * 0.0015625f;
  m_screenYFactor = h * 0.0020833334f;
  g_screenHeightScale = h * 0.0017447917f;
  g_spriteScaleX = g_spriteScaleY = g_spriteScaleBase / (h / 480.f);
}

void CRenderer::SetClipExtents(int left, int right, int top, int bottom) {
  m_clipLeft = left;
  m_clipRight = right;
  m_clipTop = top;
  m_clipBottom = bottom;
}

void CRenderer::Clear(bool full) {
  if (full)
    g_3dDevice.Clear(0xFF000000u);
  else
    g_3dDevice.ClearZBuffer();
}

void CRenderer::ClearBackground() { g_3dDevice.Clear(m_backgroundColor); }

bool CRenderer::DrawScene() {
  m_screenWidth = g_3dDevice.GetWidth();
  m_screenHeight = g_3dDevice.GetHeight();
  // The lists are emptied even when the scene cannot begin; otherwise the next frame would add its
  // faces to the undrawn ones and the pools would keep growing.
  if (!m_device || m_device->BeginScene() < 0) {
    ResetLists();
    return false;
  }
  FlushLists();
  ResetLists();
  m_device->EndScene();
  return true;
}

void CRenderer::ShowFrame(bool wait) {
  ++m_frameCount;
  g_3dDevice.ShowFrame(wait);
}

// Rewinding the cursors hands the same faces and vertices out again, so pointers from the New
// functions and AllocVertices must not be used past this point. The lists keep their capacity, and
// the pools keep what they grew to.
void CRenderer::ResetLists() {
  for (auto* l : {&m_opaqueList, &m_groundBaseList, &m_lightMapList, &m_customBlendList})
    l->clear();
  m_lightmappedList.clear();
  for (auto* l : {&m_transZWriteList, &m_transList, &m_transOverlayList, &m_addZWriteList,
                  &m_addList, &m_addOverlayList})
    l->clear();
  m_entryCursor = m_faceCursor = m_face2Cursor = 0;
  m_vertSize = 0;
}

void CRenderer::SaveScreen() { g_3dDevice.SaveBackBuffer(); }
void CRenderer::RestoreScreen() { g_3dDevice.RestoreBackBuffer(); }

void CRenderer::SetLight(const float direction[3], const float diffuse[3], const float ambient[3]) {
  if (!m_device) return;
  Light l;
  for (int i = 0; i < 3; ++i) {
    // The device gets the reverse of the caller's vector, while the colours pass through
    // unchanged.
    l.direction[i] = -direction[i];
    l.diffuse[i] = diffuse[i];
    l.ambient[i] = ambient[i];
  }
  l.diffuse[3] = l.ambient[3] = 255.f;
  m_device->SetLight(0, l);
  m_device->LightEnable(0, true);
}

// A recycled face still holds the fields of its last use, so the caller sets all that matter. When
// the pool is used up it grows by one, and the cursor moves to the new end so that the next call
// grows it again.
CRenderFace* CRenderer::NewFace() {
  if (m_faceCursor < m_facePool.size()) return m_facePool[m_faceCursor++].get();
  m_facePool.push_back(FreshFace());
  m_faceCursor = m_facePool.size();
  return m_facePool.back().get();
}

// Undoes what an earlier user may have changed about the geometry: vertex pointer, counts, indices
// and primitive type. The vertex contents, blend factors and stage mode remain from the last use.
CRenderFace* CRenderer::NewQuadFace(CTexture* texture) {
  CRenderFace* f = NewFace();
  f->m_verts = f->m_inlineVerts;
  f->m_numVerts = 4;
  f->m_numIndices = 0;
  f->m_indices = nullptr;
  f->m_primType = plat::gpu::kPrimTriangleStrip;
  f->m_tex = texture;
  return f;
}

CRenderFace2* CRenderer::NewFace2() {
  if (m_face2Cursor < m_face2Pool.size()) return m_face2Pool[m_face2Cursor++].get();
  m_face2Pool.push_back(FreshFace2());
  m_face2Cursor = m_face2Pool.size();
  return m_face2Pool.back().get();
}

CRenderFace* CRenderer::NewFaceEntry() {
  if (m_entryCursor < m_entryPool.size()) {
    CRenderFace* f = m_entryPool[m_entryCursor++].get();
    // Without this a recycled entry could draw through the index array of its previous use;
    // DrawFace ignores m_indices while the count is 0.
    f->m_numIndices = 0;
    return f;
  }
  m_entryPool.push_back(FreshEntry());
  m_entryCursor = m_entryPool.size();
  return m_entryPool.back().get();
}

// Hands out n consecutive vertices of the shared array, reset to defaults with no fog. Growth
// moves the array: with 10200 of 10240 in use, asking for 100 makes a new one of 20480. Only faces
// from NewFaceEntry are then pointed at the new memory, so store the result in such a face before
// the next call and do not hold on to the raw pointer.
TLVertex* CRenderer::AllocVertices(int n) {
  if (n < 0) return nullptr;
  if (m_vertRoom < m_vertSize + n) {
    int room = std::max(m_vertRoom * 2, m_vertSize + n);
    std::unique_ptr<TLVertex[]> grown(new TLVertex[size_t(room)]);
    TLVertex* old = m_vertArray.get();
    std::copy(old, old + m_vertSize, grown.get());
    // Has to run while the old array is still alive, as each entry's offset is measured from it.
    // Entries whose vertices lie elsewhere, such as an effect's triangle, fail the range check and
    // are left alone.
    for (size_t i = 0; i < m_entryCursor; ++i) {
      CRenderFace* f = m_entryPool[i].get();
      if (f->m_verts >= old && f->m_verts < old + m_vertSize)
        f->m_verts = grown.get() + (f->m_verts - old);
    }
    m_vertArray = std::move(grown);
    m_vertRoom = room;
  }
  TLVertex* p = m_vertArray.get() + m_vertSize;
  for (int i = 0; i < n; ++i) {
    p[i] = TLVertex{};
    p[i].specular = 0xFF000000u;
  }
  m_vertSize += n;
  return p;
}

// Turns 1/w back into view depth, maps 10-1500 to 0-1 and then the fog's start-end range to 0-1.
// The result sits in the top byte, 255 clear and 0 fully fogged: with start 0 and end 1, depth 755
// gives 0.5 and so 127, or 0x7F000000. Equal start and end skip the second mapping, which would
// divide by zero.
uint32_t CRenderer::FogFactorFromRhw(float rhw) const {
  float f = (1.f / rhw - 10.f) / 1490.f;
  if (m_fogEnd != m_fogStart) f = (f - m_fogStart) / (m_fogEnd - m_fogStart);
  if (!(f >= 0.f)) f = 0.f;  // also catches NaN
  if (f > 1.f) f = 1.f;
  return uint32_t((1.f - f) * 255.f) << 24;
}

// Queues the pointer without copying, so the face and its vertices must live until the frame is
// drawn. Without RF_TRANSPARENT the blending flags are ignored; with it, custom blend wins over
// additive, and RF_ZWRITE over RF_OVERLAY. With vertex fog, the specular of every vertex is
// overwritten.
void CRenderer::AddFace(CRenderFace* face, uint32_t flags) {
  if (!face) return;
  if (m_vertexFog && face->m_verts)
    for (int i = 0; i < face->m_numVerts; ++i)
      face->m_verts[i].specular = FogFactorFromRhw(face->m_verts[i].rhw);
  // The sort key is 1/w, which grows towards the viewer, so ascending order is back to front. It
  // is the mean of the first two vertices, 0.01 and 0.02 giving 0.015, but the plain transparent
  // list goes by vertex 0 alone.
  auto key = [&](bool vertex0Only) {
    if (!face->m_verts || face->m_numVerts < 1) return 0.f;
    float r0 = face->m_verts[0].rhw;
    float k = r0;
    if (!vertex0Only && face->m_numVerts >= 2) {
      float r1 = face->m_verts[1].rhw;
      k = r1 + (r0 - r1) * 0.5f;
    }
    // A vertex at w = 0 projects with an infinite rhw, and +inf with -inf gives NaN, which
    // would leave the sort without a strict weak order. Every non-finite key sorts as the
    // farthest (drawn first), after which the keys are all finite.
    return std::isfinite(k) ? k : -FLT_MAX;
  };
  if (!(flags & RF_TRANSPARENT)) {
    if (flags & RF_GROUNDBASE)
      m_groundBaseList.push_back(face);
    else if (flags & RF_LIGHTMAP)
      m_lightMapList.push_back(face);
    else
      m_opaqueList.push_back(face);
  } else if (flags & RF_CUSTOMBLEND) {
    m_customBlendList.push_back(face);
  } else if (flags & RF_ADDITIVE) {
    if (flags & RF_ZWRITE)
      m_addZWriteList.emplace_back(key(false), face);
    else if (flags & RF_OVERLAY)
      m_addOverlayList.emplace_back(key(false), face);
    else
      m_addList.emplace_back(key(false), face);
  } else if (flags & RF_ZWRITE) {
    m_transZWriteList.emplace_back(key(false), face);
  } else if (flags & RF_OVERLAY) {
    m_transOverlayList.emplace_back(key(false), face);
  } else {
    m_transList.emplace_back(key(true), face);
  }
}

// Wraps the triangle without copying its vertices: it must outlive the flush, and vertex fog is
// written into it. The two blend factors take effect only with RF_CUSTOMBLEND; the other lists use
// fixed ones.
void CRenderer::AddEffectFace(EffectTriangle* t, uint32_t flags) {
  if (!t) return;
  CRenderFace* f = NewFaceEntry();
  f->m_verts = t->verts;
  f->m_numVerts = 3;
  f->m_primType = kPrimTriangleList;
  f->m_tex = t->tex;
  f->m_srcBlend = t->srcBlend;
  f->m_destBlend = t->destBlend;
  f->m_stageMode = 0;
  AddFace(f, flags);
}

void CRenderer::AddLightmappedFace(CRenderFace2* face) {
  if (!face) return;
  // The limit of 4 matches the inline vertices of a CRenderFace2.
  if (m_vertexFog && face->m_verts)
    for (int i = 0; i < std::min(face->m_numVerts, 4); ++i)
      face->m_verts[i].specular = FogFactorFromRhw(face->m_verts[i].rhw);
  m_lightmappedList.push_back(face);
}

void CRenderer::ProjectPoint(const float p[3], const float m[12], float* sx, float* sy,
                             float* rhw) const {
  // w is the depth in view space. Nothing is clipped here: a point at w = 0 gives an infinite rhw,
  // and one behind the eye a negative rhw and a mirrored position, so callers must allow for both.
  // At 640 x 480, view x = 10 at depth 100 lands at 0.1 * 1823 + 320, about 502.
  float w = m[2] * p[0] + m[5] * p[1] + m[8] * p[2] + m[11];
  float r = 1.f / w;
  *rhw = r;
  *sx = r * (m[0] * p[0] + m[3] * p[1] + m[6] * p[2] + m[9]) * m_xScale + float(m_halfWidth);
  *sy = r * (m[1] * p[0] + m[4] * p[1] + m[7] * p[2] + m[10]) * m_yScale + float(m_halfHeight);
}

void CRenderer::ProjectVertex(const float p[3], const float m[12], TLVertex* v) const {
  ProjectPoint(p, m, &v->x, &v->y, &v->rhw);
  v->z = DepthFromRhw(v->rhw);
}

// Reverses the projection: a and b are the view-space x and y at depth 1, and the rows of `view`
// serve as the camera's axes in world space. ProjectPoint reads the axes from the columns instead,
// so the two take transposed rotations. The centre pixel gives a = b = 0 and thus the third row.
// The translation is not used; a zero-length result stays zero.
void CRenderer::GetPickRay(float x, float y, const float cam[3], const float view[12],
                           float origin[3], float dir[3]) const {
  float a = (x - float(m_width / 2)) / m_xScale;
  float b = (y - float(m_height / 2)) / m_yScale;
  float d[3];
  for (int i = 0; i < 3; ++i) {
    origin[i] = cam[i];
    d[i] = a * view[i] + b * view[3 + i] + view[6 + i];
  }
  float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int i = 0; i < 3; ++i) dir[i] = len > 0 ? d[i] / len : 0.f;
}

// m_vertexFog follows the device's capability, not `on`, so AddFace writes fog factors even while
// fog is off. Mode and range fog are reset here, so other values must be set after this call. The
// fog settings reach the device at the next flush, and later changes to them wait until
// m_fogChanged is set again.
void CRenderer::SetFog(bool on) {
  m_vertexFog = m_device && (m_device->GetCaps().rasterCaps & kRasterFogVertex);
  m_fogOn = on;
  if (m_device) RS(RenderState::kFogEnable, on ? 1 : 0);
  m_fogChanged = true;
  m_rangeFog = true;
  m_fogMode = kFogLinear;
}

// BindTexture compares addresses only. A new texture made at the address of a deleted one, or one
// with a new surface, would otherwise count as already bound and the device would keep the old
// surface.
void CRenderer::ForgetTexture(const CTexture* texture) {
  for (int i = 0; i < 2; ++i)
    if (m_lastTex[i] == texture) {
      m_lastTex[i] = nullptr;
      if (m_device) m_device->SetTexture(i, nullptr);
    }
}

void CRenderer::ApplyFog() {
  if (!m_fogChanged) return;
  m_fogChanged = false;
  if (m_fogOn) {
    // The cotangent of half the 15 degree field of view. With the depth terms below, this
    // projection repeats the view angle of SetViewport and the 10-1500 depth mapping of
    // DepthFromRhw, so a change to either belongs here too.
    float c = float(std::cos(7.5 * M_PI / 180.0) / std::sin(7.5 * M_PI / 180.0));
    float proj[16] = {};
    proj[0] = m_aspect * c;
    proj[5] = c;
    proj[10] = 1500.f / 1490.f;
    proj[11] = 1.f;
    proj[14] = -(1500.f / 1490.f) * 10.f;
    float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_device->SetTransform(Transform::kWorld, id);
    m_device->SetTransform(Transform::kView, id);
    m_device->SetTransform(Transform::kProjection, proj);
  }
  RS(RenderState::kFogColor, m_fogColor);
  if (m_device->GetCaps().rasterCaps & kRasterFogVertex) {
    // The reverse of the mapping in FogFactorFromRhw: a fraction of 0.5 becomes view depth 755.
    RS(RenderState::kFogStart, FloatBits(m_fogStart * 1490.f + 10.f));
    RS(RenderState::kFogEnd, FloatBits(m_fogEnd * 1490.f + 10.f));
    RS(RenderState::kFogDensity, FloatBits(m_fogDensity));
    RS(RenderState::kFogTableMode, kFogNone);
    RS(RenderState::kFogVertexMode, m_fogMode);
    if (m_rangeFog) RS(RenderState::kRangeFogEnable, 1);
  }
}

void CRenderer::BindTexture(int stage, CTexture* texture) {
  // Skips the device call for a texture that is already bound, which is what makes sorting by
  // texture pay off. It holds only as long as stage textures are changed through here or reported
  // through ForgetTexture.
  if (m_lastTex[stage] == texture) return;
  m_device->SetTexture(stage, texture ? texture->m_surface : nullptr);
  m_lastTex[stage] = texture;
}

void CRenderer::DrawFace(const CRenderFace* f) {
  if (f->m_numVerts == 0 || !f->m_verts) return;
  m_device->Draw(f->m_primType, kFvfTl1, f->m_verts, uint32_t(f->m_numVerts),
                 f->m_numIndices ? f->m_indices : nullptr, uint32_t(f->m_numIndices));
}

void CRenderer::DrawFace2(const CRenderFace2* f) {
  if (f->m_numVerts == 0 || !f->m_verts) return;
  m_device->Draw(f->m_primType, kFvfTl2, f->m_verts, uint32_t(f->m_numVerts),
                 f->m_numIndices ? f->m_indices : nullptr, uint32_t(f->m_numIndices));
}

namespace {

// Calls `draw` on the faces in list order. Sorted, the faces lie all over the pools: each is
// asked for a few ahead of its draw, its vertices once the face itself has arrived.
template <class List, class Face, class Draw>
void DrawPrefetched(const List& list, Face face, Draw draw) {
  // The nearer step reads m_verts out of a face that was requested four draws earlier, so it
  // should be in the cache by then. Faces must not be null, but a null m_verts does no harm, since
  // a prefetch does not fault.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(face(list[i + 8]));
    if (i + 4 < n) __builtin_prefetch(face(list[i + 4])->m_verts);
    draw(face(list[i]));
  }
}

}  // namespace

void CRenderer::DrawSortedByTexture(std::vector<CRenderFace*>& list) {
  // Stable, so faces with the same texture keep the order they were queued in. std::less gives
  // unrelated pointers a well-defined order, which a plain < does not promise.
  std::stable_sort(list.begin(), list.end(), [](const CRenderFace* a, const CRenderFace* b) {
    return std::less<const CTexture*>()(a->m_tex, b->m_tex);
  });
  DrawPrefetched(
      list, [](CRenderFace* f) { return f; },
      [this](CRenderFace* f) {
        BindTexture(0, f->m_tex);
        DrawFace(f);
      });
}

// Back to front by key, equal keys in address order: a total order, so any sort gives the same
// sequence. A large list is sorted by radix on the key's bits above the address's (keys are
// finite, AddFace makes them so): a comparison sort of a frame's thousands of blended faces
// spends most of its time on mispredicted branches.
void CRenderer::SortKeyed(Keyed& list) {
  const size_t n = list.size();
  if (n < 256) {
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return std::less<const CRenderFace*>()(a.second, b.second);
    });
    return;
  }
  m_sortA.resize(n);
  m_sortB.resize(n);
  // 12 byte digits, lowest first: the address's 8, then the key's 4.
  static thread_local uint32_t count[12][256];
  std::memset(count, 0, sizeof count);
  // Digits 0-7 come from the address and 8-11 from the key. The later passes outweigh the earlier
  // ones, so the key decides and the address only breaks ties.
  const auto digit = [](const SortItem& it, int d) {
    return d < 8 ? uint32_t(it.face >> (8 * d)) & 0xFF : (it.key >> (8 * (d - 8))) & 0xFF;
  };
  for (size_t i = 0; i < n; ++i) {
    uint32_t bits = std::bit_cast<uint32_t>(list[i].first);
    if (bits == 0x80000000u) bits = 0;  // -0 ties with +0, as the floats compare
    // Negative floats order by their bits reversed, positive ones above them.
    bits ^= (bits >> 31) ? 0xFFFFFFFFu : 0x80000000u;
    SortItem& it = m_sortA[i];
    it = {reinterpret_cast<uintptr_t>(list[i].second), bits};
    // All twelve histograms can be filled in one sweep, because how often a digit value occurs
    // does not depend on the order of the items.
    for (int d = 0; d < 12; ++d) ++count[d][digit(it, d)];
  }
  SortItem* from = m_sortA.data();
  SortItem* to = m_sortB.data();
  for (int d = 0; d < 12; ++d) {
    uint32_t* c = count[d];
    if (c[digit(from[0], d)] == n) continue;  // one value: the pass would change nothing
    // Turns the counts into start positions: counts 3, 0, 2 become 0, 3, 3.
    uint32_t at = 0;
    for (int v = 0; v < 256; ++v) {
      uint32_t k = c[v];
      c[v] = at;
      at += k;
    }
    // Going forward keeps items with equal digits in their present order, and the next pass relies
    // on that to preserve the work of the earlier ones.
    for (size_t i = 0; i < n; ++i) to[c[digit(from[i], d)]++] = from[i];
    // Swapping only after a pass that ran keeps `from` on the latest result, whichever buffer that
    // is.
    std::swap(from, to);
  }
  for (size_t i = 0; i < n; ++i) {
    uint32_t bits = from[i].key;
    // Undoes the mapping above: a set top bit now marks a positive key. A key of -0 comes back as
    // +0.
    bits ^= (bits >> 31) ? 0x80000000u : 0xFFFFFFFFu;
    list[i] = {std::bit_cast<float>(bits), reinterpret_cast<CRenderFace*>(from[i].face)};
  }
}

// Without `sort` the faces are drawn in the order they were queued, and the keys have no effect.
void CRenderer::DrawKeyed(Keyed& list, bool sort) {
  if (sort) SortKeyed(list);
  DrawPrefetched(
      list, [](const Keyed::value_type& e) { return e.second; },
      [this](CRenderFace* f) {
        BindTexture(0, f->m_tex);
        DrawFace(f);
      });
}

// Sets both texture stages from one row of the table. A mode outside 0-15 changes nothing, so the
// previous face's setup stays in force.
void CRenderer::ApplyStageMode(int mode) {
  if (mode < 0 || mode > 15) return;
  struct Mode {
    uint32_t c0, c0a1, c0a2, a0, a0a1;
    uint32_t c1, c1a1, a1;
  };
  const uint32_t T = kTaTexture, D = kTaDiffuse, C = kTaCurrent, TC = kTaTexture | kTaComplement,
                 TA = kTaTexture | kTaAlphaReplicate, S1 = kTopSelectArg1, S2 = kTopSelectArg2,
                 M = kTopModulate, X = kTopDisable;
  // Columns follow the fields of Mode: colour op with its two arguments, alpha op with one, then
  // colour op, first argument and alpha op for stage 1. Row 3, for example, adds texture and
  // diffuse, takes alpha from diffuse and turns stage 1 off.
  static const Mode kModes[16] = {
      {M, T, D, M, 0, X, 0, X},
      {M, T, D, S1, T, X, 0, X},
      {M, T, D, S1, T, X, 0, X},
      {kTopAdd, T, D, S2, D, X, 0, X},
      {kTopBlendTextureAlpha, T, D, S2, D, X, 0, X},
      {M, T, D, S2, D, M, T, S1},
      {M, TC, D, S2, D, M, TC, S1},
      {S1, T, D, S1, T, M, TA, S1},
      {M, T, D, S1, T, kTopAdd, T, S1},
      {M, T, D, S2, D, kTopBlendTextureAlpha, T, S1},
      {M, T, D, S2, D, kTopBlendDiffuseAlpha, T, S1},
      {M, T, D, S2, D, kTopAdd, T, S1},
      {M, T, D, S2, D, kTopAdd, TC, S1},
      {kTopAdd, T, D, S1, T, M, T, S1},
      {M, T, D, S2, D, kTopModulate2x, T, S1},
      {M, T, D, S2, D, kTopAddSigned, T, S1},
  };
  const Mode& m = kModes[mode];
  TSS(0, StageState::kTexCoordIndex, 0);
  TSS(0, StageState::kColorOp, m.c0);
  TSS(0, StageState::kColorArg1, m.c0a1);
  TSS(0, StageState::kColorArg2, m.c0a2);
  TSS(0, StageState::kAlphaOp, m.a0);
  // Modulate needs both alpha arguments, so the row's a0a1 is ignored there. The select ops read
  // one argument each, and a0a1 goes into the slot that op reads.
  if (m.a0 == M) {
    TSS(0, StageState::kAlphaArg1, T);
    TSS(0, StageState::kAlphaArg2, D);
  } else if (m.a0 == S1) {
    TSS(0, StageState::kAlphaArg1, m.a0a1);
  } else {
    TSS(0, StageState::kAlphaArg2, m.a0a1);
  }
  if (m.c1 == X) {
    TSS(1, StageState::kColorOp, X);
    TSS(1, StageState::kAlphaOp, X);
    return;
  }
  TSS(1, StageState::kTexCoordIndex, 1);
  TSS(1, StageState::kColorOp, m.c1);
  TSS(1, StageState::kColorArg1, m.c1a1);
  TSS(1, StageState::kColorArg2, C);
  TSS(1, StageState::kAlphaOp, m.a1);
  TSS(1, StageState::kAlphaArg1, T);
}

// Needs a device and an open scene. Each step changes only the states that differ from the step
// before, so moving a list or a state change also alters what is drawn after it.
void CRenderer::FlushLists() {
  // 1-4: mip filter, fog, stage setup, base states.
  TSS(0, StageState::kMipFilter, kMipLinear);
  ApplyFog();
  // Only the ops are set. The stage arguments stay as the device holds them, which is another
  // reason for ApplyStageMode(0) after the custom blend list.
  TSS(0, StageState::kColorOp, kTopModulate);
  TSS(0, StageState::kAlphaOp, kTopModulate);
  TSS(1, StageState::kColorOp, kTopDisable);
  TSS(1, StageState::kAlphaOp, kTopDisable);
  RS(RenderState::kFogEnable, m_fogOn ? 1 : 0);
  RS(RenderState::kAlphaRef, 207);
  RS(RenderState::kAlphaTestEnable, 1);
  RS(RenderState::kAlphaBlendEnable, 0);
  RS(RenderState::kZEnable, 1);
  RS(RenderState::kZWriteEnable, 1);
  // 5: opaque.
  DrawSortedByTexture(m_opaqueList);
  // 6-7.
  BindTexture(1, nullptr);
  RS(RenderState::kAmbient, 0xFFFFFFFFu);
  RS(RenderState::kCullMode, kCullCw);
  // 8: ground.
  if (g_isLightMap && g_canMultiTextureLightmap) {
    TSS(1, StageState::kColorOp, kTopModulateAlphaAddColor);
    // Texture first, light map second, so that faces sharing both are neighbours and neither stage
    // is bound again between them.
    std::stable_sort(m_lightmappedList.begin(), m_lightmappedList.end(),
                     [](const CRenderFace2* a, const CRenderFace2* b) {
                       if (a->m_tex != b->m_tex)
                         return std::less<const CTexture*>()(a->m_tex, b->m_tex);
                       return std::less<const CTexture*>()(a->m_lightmap, b->m_lightmap);
                     });
    DrawPrefetched(
        m_lightmappedList, [](CRenderFace2* f) { return f; },
        [this](CRenderFace2* f) {
          BindTexture(0, f->m_tex);
          BindTexture(1, f->m_lightmap);
          DrawFace2(f);
        });
    TSS(1, StageState::kColorOp, kTopDisable);
  } else if (g_isLightMap) {
    DrawSortedByTexture(m_groundBaseList);
    TSS(0, StageState::kColorOp, kTopSelectArg1);
    TSS(0, StageState::kAlphaOp, kTopSelectArg1);
    RS(RenderState::kAlphaBlendEnable, 1);
    RS(RenderState::kAlphaRef, 1);
    // The second pass gives light map colour plus light map alpha times the ground already drawn:
    // 0.2 + 0.5 * 0.6 = 0.5. Selecting the first argument keeps the vertex colour out of it.
    RS(RenderState::kSrcBlend, kBlendOne);
    RS(RenderState::kDestBlend, kBlendSrcAlpha);
    DrawSortedByTexture(m_lightMapList);
    // Puts back the states the light map pass changed, so the steps below start from the same
    // setup on all three paths.
    TSS(0, StageState::kColorOp, kTopModulate);
    TSS(0, StageState::kAlphaOp, kTopModulate);
    RS(RenderState::kAlphaBlendEnable, 0);
    RS(RenderState::kAlphaRef, 207);
  } else {
    DrawSortedByTexture(m_groundBaseList);
  }
  // 9-10.
  RS(RenderState::kAmbient, 0);
  RS(RenderState::kCullMode, kCullNone);
  RS(RenderState::kAlphaRef, 1);
  RS(RenderState::kAlphaBlendEnable, 1);
  RS(RenderState::kSrcBlend, kBlendSrcAlpha);
  RS(RenderState::kDestBlend, kBlendInvSrcAlpha);
  // 11-14: blended lists, back to front.
  DrawKeyed(m_transZWriteList, true);
  RS(RenderState::kSrcBlend, kBlendOne);
  RS(RenderState::kDestBlend, kBlendOne);
  DrawKeyed(m_addZWriteList, true);
  // From here on blended faces are still tested against the depth buffer but no longer write to
  // it, so they cannot hide one another. The two z-writing lists therefore have to come first.
  RS(RenderState::kZWriteEnable, 0);
  RS(RenderState::kSrcBlend, kBlendSrcAlpha);
  RS(RenderState::kDestBlend, kBlendInvSrcAlpha);
  DrawKeyed(m_transList, true);
  // Fog would add its colour once for each additive face and brighten the picture. It stays off
  // for the custom blend and overlay lists too, until the next flush sets it again.
  RS(RenderState::kFogEnable, 0);
  RS(RenderState::kSrcBlend, kBlendOne);
  RS(RenderState::kDestBlend, kBlendOne);
  DrawKeyed(m_addList, true);
  // 15: custom blend, in insertion order. Afterwards the default stage setup (mode 0) is put
  // back: otherwise the overlays and the 2D drawing after the flush would take the stage mode of
  // whichever effect happened to be drawn last, so the interface's look would change with it.
  for (CRenderFace* f : m_customBlendList) {
    BindTexture(0, f->m_tex);
    ApplyStageMode(f->m_stageMode);
    RS(RenderState::kSrcBlend, f->m_srcBlend);
    RS(RenderState::kDestBlend, f->m_destBlend);
    DrawFace(f);
  }
  if (!m_customBlendList.empty()) ApplyStageMode(0);
  // 16-18: overlays without depth test.
  RS(RenderState::kZEnable, 0);
  RS(RenderState::kSrcBlend, kBlendSrcAlpha);
  RS(RenderState::kDestBlend, kBlendInvSrcAlpha);
  // Unsorted: these overlays stack in the order they were queued, the last one on top.
  DrawKeyed(m_transOverlayList, false);
  RS(RenderState::kSrcBlend, kBlendOne);
  RS(RenderState::kDestBlend, kBlendOne);
  DrawKeyed(m_addOverlayList, true);
  // Leaves plain alpha blending for what is drawn after the flush, with depth test, depth writes
  // and fog still off. The start of the next flush sets those three again.
  RS(RenderState::kSrcBlend, kBlendSrcAlpha);
  RS(RenderState::kDestBlend, kBlendInvSrcAlpha);
  TSS(0, StageState::kMipFilter, kMipNone);
}
