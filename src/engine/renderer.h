// The renderer: face records taken from pools, filled with projected vertices and queued by
// render flags into eleven render lists, drawn once per frame in a fixed order with their render
// states; the projection constants, per-vertex fog and the pick ray.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/sprite_texture_cache.h"
#include "platform/gpu.h"

class CTexture;
class CBitmapRes;

// Pre-transformed vertex, layout 0x1C4 (32 bytes).
struct TLVertex {
  float x = 0, y = 0, z = 0, rhw = 0;
  uint32_t diffuse = 0;
  uint32_t specular = 0;  // alpha: fog factor (255 = no fog)
  float u = 0, v = 0;
};
static_assert(sizeof(TLVertex) == 32);

// Pre-transformed vertex with a light-map coordinate pair, layout 0x2C4 (40 bytes).
struct TLVertex2 {
  float x = 0, y = 0, z = 0, rhw = 0;
  uint32_t diffuse = 0;
  uint32_t specular = 0;
  float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
};
static_assert(sizeof(TLVertex2) == 40);

enum : uint32_t {
  RF_TRANSPARENT = 0x1,
  RF_ADDITIVE = 0x2,
  RF_CUSTOMBLEND = 0x4,
  RF_ZWRITE = 0x100,
  RF_OVERLAY = 0x200,
  RF_GROUNDBASE = 0x800,
  RF_LIGHTMAP = 0x1000,
};

struct CRenderFace {
  TLVertex* m_verts = nullptr;
  int m_numVerts = 0;
  CTexture* m_tex = nullptr;
  uint16_t* m_indices = nullptr;
  int m_numIndices = 0;
  uint32_t m_srcBlend = 0;
  uint32_t m_destBlend = 0;
  int m_stageMode = 0;
  uint32_t m_primType = plat::gpu::kPrimTriangleList;
  TLVertex m_inlineVerts[4];
  // The array AllocTriangles made, the only one the face frees: m_verts may point elsewhere (the
  // inline four, the shared vertex array, an effect's triangles) and is never freed as such.
  TLVertex* m_ownedVerts = nullptr;

  // For faces owned by their user with a vertex array of their own. FreeVertices (and the two
  // others, which start with it) frees only an array the face owns.
  void InitTriangleList();
  void AllocTriangles(int n);
  void FreeVertices();
  void SetVertexPos(int index, float x, float y, float z, float rhw);
};

struct CRenderFace2 {
  TLVertex2* m_verts = nullptr;
  int m_numVerts = 0;
  uint16_t* m_indices = nullptr;
  int m_numIndices = 0;
  CTexture* m_tex = nullptr;
  CTexture* m_lightmap = nullptr;
  uint32_t m_primType = plat::gpu::kPrimTriangleStrip;
  TLVertex2 m_inlineVerts[4];
};

// The effect engine's triangle record: three vertices, the texture and the two blend factors.
struct EffectTriangle {
  TLVertex verts[3];
  CTexture* tex = nullptr;
  uint32_t srcBlend = 0;
  uint32_t destBlend = 0;
};

// The depth-buffer value of a vertex from its 1/w: view depth 10 maps to 0 and 1500 to 1.
inline float DepthFromRhw(float rhw) { return rhw * (1.f / rhw - 10.f) * (1500.f / 1490.f); }

// Shared values set by SetViewport.
extern float g_screenHeightScale;
extern float g_spriteScaleX;
extern float g_spriteScaleY;
extern float g_spriteScaleBase;

class CRenderer {
 public:
  CRenderer();
  ~CRenderer();

  // A new device starts with no texture bound.
  void SetDevice(plat::gpu::DeviceCore* device) {
    m_device = device;
    m_lastTex[0] = m_lastTex[1] = nullptr;
  }
  void SetViewport(int width, int height);
  void SetPixelFormat(int kind) { m_pixelKind = kind; }
  int GetPixelFormat() const { return m_pixelKind; }
  void SetClipExtents(int left, int right, int top, int bottom);
  void Clear(bool full);
  void ClearBackground();
  bool DrawScene();
  void ShowFrame(bool wait);
  void ResetLists();
  void SaveScreen();
  void RestoreScreen();
  void SetLight(const float direction[3], const float diffuse[3], const float ambient[3]);

  CRenderFace* NewFace();
  // A face of four inline vertices in triangle-strip order with the texture, to be filled.
  CRenderFace* NewQuadFace(CTexture* texture);
  CRenderFace2* NewFace2();
  CRenderFace* NewFaceEntry();
  TLVertex* AllocVertices(int n);
  void AddFace(CRenderFace* face, uint32_t flags);
  void AddEffectFace(EffectTriangle* triangle, uint32_t flags);
  void AddLightmappedFace(CRenderFace2* face);

  // Projection; `m` is a 4x3 matrix as twelve floats, rows m11-m13, m21-m23, m31-m33, then the
  // translation m41-m43 (row vectors).
  void ProjectPoint(const float point[3], const float m[12], float* sx, float* sy,
                    float* rhw) const;
  void ProjectVertex(const float point[3], const float m[12], TLVertex* vertex) const;
  float GetPixelScale(float length) const { return length * m_xScale / 7.f; }
  float GetScreenXFactor() const { return m_screenXFactor; }
  float GetScreenYFactor() const { return m_screenYFactor; }
  void GetPickRay(float x, float y, const float cameraPos[3], const float view[12], float origin[3],
                  float direction[3]) const;
  uint32_t FogFactorFromRhw(float rhw) const;
  // The camera's unit direction from the eye to the look-at point, handed over by the view
  // once a frame for what is drawn facing the camera.
  void SetViewVector(float x, float y, float z) {
    m_viewVector[0] = x;
    m_viewVector[1] = y;
    m_viewVector[2] = z;
  }
  float m_viewVector[3] = {0, 0, 1};

  void SetFog(bool on);
  // Fog settings filled by the game mode: start and end as fractions of the depth range 10-1500.
  float m_fogStart = 0, m_fogEnd = 1;
  uint32_t m_fogColor = 0;
  float m_fogDensity = 0;
  uint32_t m_fogMode = plat::gpu::kFogLinear;
  bool m_rangeFog = false;

  // Sprite textures: palette images converted into shared pages (see SpriteTextureCache).
  CTexture* FindSpriteTexture(const SpriteImage& image, const uint32_t* palette,
                              SpriteTexRect* rect) {
    return m_spriteCache.Find(image, palette, rect);
  }
  CTexture* GetSpriteTexture(const SpriteImage& image, const uint32_t* palette,
                             SpriteTexRect* rect) {
    return m_spriteCache.Get(image, palette, rect);
  }
  void PurgeSpriteTextures() { m_spriteCache.Purge(); }
  void ReleaseSpriteTextures() { m_spriteCache.Release(); }
  SpriteTextureCache m_spriteCache;

  // ---- text and the finished frame (renderer_screen.cpp) ----
  // A text (code-page bytes) written straight onto the render target: face kind 0, height 12,
  // a GDI colour.
  void DrawScreenText(int x, int y, const char* text, uint32_t colorRef);
  // The render target as a 24-bit BMP (rows padded to 4 bytes) or a JPEG, the watermark stamped
  // into the bottom-right corner (magenta is see-through); `path` is a game path. False when the
  // target cannot be locked or the file cannot be written.
  bool SaveScreenShot(const char* path, const CBitmapRes* watermark);
  bool SaveScreenShotJpeg(const char* path, const CBitmapRes* watermark);
  // The game mode's overlays: the rating mark, the rank display and the screen effects.
  void DrawOverlays();
  // The last lock of the render target.
  uint8_t* m_lockBits = nullptr;
  int m_lockPitch = 0;
  int m_lockBitCount = 0;
  // Rating-mark state: phase 0 idle, 1 fading in, 2 fading out; alpha 0 to 220.
  int m_ratingPhase = 0;
  int m_ratingAlpha = 0;

  // A texture is being deleted or its surface made again: forget it as the last bound one.
  void ForgetTexture(const CTexture* texture);

  // Sizes and counters that drawing code and tests read.
  int m_width = 0, m_height = 0, m_halfWidth = 0, m_halfHeight = 0;
  float m_xScale = 0, m_yScale = 0, m_aspect = 0;
  float m_screenXFactor = 0, m_screenYFactor = 0;
  uint32_t m_frameCount = 0;
  bool m_fogOn = false, m_fogChanged = false, m_vertexFog = false;
  int m_clipLeft = 0, m_clipRight = 0, m_clipTop = 0, m_clipBottom = 0;
  uint32_t m_backgroundColor = 0;
  int m_pixelKind = 0;
  int m_screenWidth = 0, m_screenHeight = 0;

  // Render lists.
  using Keyed = std::vector<std::pair<float, CRenderFace*>>;
  std::vector<CRenderFace*> m_opaqueList, m_groundBaseList, m_lightMapList, m_customBlendList;
  std::vector<CRenderFace2*> m_lightmappedList;
  Keyed m_transZWriteList, m_transList, m_transOverlayList, m_addZWriteList, m_addList,
      m_addOverlayList;

  size_t FacePoolSize() const { return m_facePool.size(); }
  size_t EntryPoolSize() const { return m_entryPool.size(); }
  size_t Face2PoolSize() const { return m_face2Pool.size(); }
  int VertexRoom() const { return m_vertRoom; }

 private:
  void FlushLists();
  void ApplyFog();
  void ApplyStageMode(int mode);
  void BindTexture(int stage, CTexture* texture);
  void DrawFace(const CRenderFace* face);
  void DrawFace2(const CRenderFace2* face);
  void DrawSortedByTexture(std::vector<CRenderFace*>& list);
  void DrawKeyed(Keyed& list, bool sort);
  void SortKeyed(Keyed& list);
  void RS(plat::gpu::RenderState s, uint32_t v) { m_device->SetRenderState(s, v); }
  void TSS(int stage, plat::gpu::StageState s, uint32_t v) {
    m_device->SetTextureStageState(stage, s, v);
  }

  // SortKeyed's buffers, kept from frame to frame.
  struct SortItem {
    uintptr_t face;
    uint32_t key;
  };
  std::vector<SortItem> m_sortA, m_sortB;

  plat::gpu::DeviceCore* m_device = nullptr;
  CTexture* m_lastTex[2] = {};

  std::vector<std::unique_ptr<CRenderFace>> m_entryPool, m_facePool;
  std::vector<std::unique_ptr<CRenderFace2>> m_face2Pool;
  size_t m_entryCursor = 0, m_faceCursor = 0, m_face2Cursor = 0;
  std::unique_ptr<TLVertex[]> m_vertArray;
  int m_vertRoom = 0, m_vertSize = 0;
};

extern CRenderer* g_renderer;

// Overlay state set by the game: the two rank scores (-1: no rank display) and the screen effect
// (frames left, kind 0/1 noise or 2 wave, phase).
extern int32_t g_rankScores[2];
extern int32_t g_screenEffectFrames;
extern int32_t g_screenEffectKind;
extern int16_t g_screenEffectPhase;
// The noise effect's random numbers (std::rand unless replaced; null restores it).
void SetScreenEffectRandom(int (*random)());
