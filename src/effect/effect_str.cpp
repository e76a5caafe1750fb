// EffectObject's .str animation: one key frame per effect frame (set and adding keys, the five
// texture animation modes), the restart, and the drawing of layers 1 and above as screen quads
// above the owner, scaled with the distance to the camera.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actor/render_object.h"
#include "core/math/trig_tables.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "engine/formats/str_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace {

// Plays layered key-frame animations: each step applies the current key of each layer to a running
// StrLayerState, and drawing turns those states into quads. StepStr or StepStrAt has to run before
// Render, because it leaves the visibility flags, the layer states and the screen anchor that
// DrawStrLayer reads. Set keys replace a state, while adding keys change it again on each step
// they stay current, so the picture depends on stepping frame by frame. RewindStr puts the key
// indices, the frame and the finished count back to the start.
constexpr float kStrDepth = 3.10212e-5f;

// A value read from a key: anything not finite counts as 0.
inline float KeyValue(float v) { return std::isfinite(v) ? v : 0.0f; }

// The key's 29 values in the order of StrLayerState.
void SetFromKey(StrLayerState& s, const StrKey& k) {
  s.x = KeyValue(k.pos[0]);
  s.y = KeyValue(k.pos[1]);
  s.u = KeyValue(k.uv[0]);
  s.v = KeyValue(k.uv[1]);
  s.us = KeyValue(k.uv[2]);
  s.vs = KeyValue(k.uv[3]);
  s.altU = KeyValue(k.uv2[0]);
  s.altV = KeyValue(k.uv2[1]);
  s.altUs = KeyValue(k.uv2[2]);
  s.altVs = KeyValue(k.uv2[3]);
  for (int i = 0; i < 4; ++i) {
    s.cornerX[i] = KeyValue(k.x[i]);
    s.cornerY[i] = KeyValue(k.y[i]);
  }
  s.texIndex = KeyValue(k.aniFrame);
  s.animType = k.aniType;
  s.animSpeed = KeyValue(k.aniDelta);
  s.angle = KeyValue(k.angle);
  s.r = KeyValue(k.color[0]);
  s.g = KeyValue(k.color[1]);
  s.b = KeyValue(k.color[2]);
  s.a = KeyValue(k.color[3]);
  s.srcBlend = k.srcBlend;
  s.destBlend = k.destBlend;
  s.stageMode = k.mtPreset;
}

// An adding key moves position, both texture windows, the corners, the colour and the angle.
void AddKey(StrLayerState& s, const StrKey& k) {
  // Runs on each step while the key is current, so the values are amounts per frame: a pos[0] of 2
  // held for 10 steps moves the layer by 20. Blend factors and stage mode stay as the last set key
  // left them.
  s.x += KeyValue(k.pos[0]);
  s.y += KeyValue(k.pos[1]);
  s.u += KeyValue(k.uv[0]);
  s.v += KeyValue(k.uv[1]);
  s.us += KeyValue(k.uv[2]);
  s.vs += KeyValue(k.uv[3]);
  s.altU += KeyValue(k.uv2[0]);
  s.altV += KeyValue(k.uv2[1]);
  s.altUs += KeyValue(k.uv2[2]);
  s.altVs += KeyValue(k.uv2[3]);
  for (int i = 0; i < 4; ++i) {
    s.cornerX[i] += KeyValue(k.x[i]);
    s.cornerY[i] += KeyValue(k.y[i]);
  }
  s.r += KeyValue(k.color[0]);
  s.g += KeyValue(k.color[1]);
  s.b += KeyValue(k.color[2]);
  s.a += KeyValue(k.color[3]);
  s.angle += KeyValue(k.angle);
}

// Moves the texture index by the adding key's own mode and speed over n textures; `d` is the
// frames since the key started. False when the layer cannot be shown (no textures to index).
bool StepTexture(StrLayerState& s, const StrKey& k, int n, int64_t d) {
  const float speed = KeyValue(k.aniDelta);
  const int mode = k.aniType;
  // Modes 2 to 5 clamp to the texture count or wrap by it, so without textures they have no valid
  // index.
  if (mode >= 2 && mode <= 5 && n <= 0) return false;
  const float count = static_cast<float>(n);
  switch (mode) {
    case 1:
      s.texIndex += KeyValue(k.aniFrame);
      break;
    case 2:
      s.texIndex += speed;
      if (s.texIndex >= count) s.texIndex = count - 1;
      break;
    case 3:
      s.texIndex += speed;
      if (s.texIndex >= count) s.texIndex = std::fmod(s.texIndex, count);
      break;
    case 4:
      s.texIndex -= speed;
      if (s.texIndex < 0) {
        // fmod keeps the sign of its first argument, hence the added count: with 4 textures, 0.5 -
        // 1 gives -0.5 and ends as 3.5.
        s.texIndex = std::fmod(s.texIndex, count);
        if (s.texIndex < 0) s.texIndex += count;
      }
      break;
    case 5: {
      // A single texture would make m zero and the division below invalid.
      if (n < 2) {
        s.texIndex = 0;
        break;
      }
      const double raw = double(s.texIndex) + double(d) * double(speed);
      // The clamp comes before the cast because converting a double outside the int64_t range is
      // undefined.
      const int64_t t = std::isfinite(raw) ? int64_t(std::clamp(raw, -1e15, 1e15)) : 0;
      const int64_t m = n - 1, q = t / m;
      // Folds t into a back and forth run, up while q is even and down while it is odd: with 4
      // textures m is 3, and t from 0 to 6 gives 0, 1, 2, 3, 2, 1, 0.
      s.texIndex = static_cast<float>((q & 1) ? (q + 1) * m - t : t - q * m);
      break;
    }
    default:
      break;
  }
  if (!std::isfinite(s.texIndex)) s.texIndex = 0;
  return true;
}

// The low 8 bits of a colour channel.
inline uint32_t ChannelByte(float v) {
  if (!std::isfinite(v)) return 0;
  // Values outside 0-255 wrap instead of saturating: 300 gives 44 and -1 gives 255.
  return static_cast<uint32_t>(static_cast<int64_t>(std::clamp(v, -2.0e9f, 2.0e9f))) & 0xFF;
}

// Whole degrees 0-359 of an angle in 1/1024 turns.
inline int32_t StrDegrees(float angle) {
  const float deg = angle * 360.0f / 1024.0f;
  if (!std::isfinite(deg)) return 0;
  int32_t a = static_cast<int32_t>(std::fmod(deg, 360.0f));
  // A negative angle leaves a negative remainder: -256 gives -90 degrees and becomes 270.
  if (a < 0) a += 360;
  return a;
}

}  // namespace

bool EffectObject::StepStr(float x, float y, float z) {
  return StepStrAt(m_owner ? m_owner->m_pos : m_pos, x, y, z);
}

bool EffectObject::StepStrAt(const vector3d& p, float x, float y, float /*z*/) {
  if (!m_strRes) return false;
  if (m_strLayersDone >= m_strLayersToFinish) return false;
  float sx = 0, sy = 0, rhw = 0;
  matrix view;
  if (g_renderer && effect_link::ViewMatrix(&view)) {
    const float point[3] = {p.x, p.y, p.z};
    g_renderer->ProjectPoint(point, &view.m11, &sx, &sy, &rhw);
  }
  // The offsets are added after the projection, so they are screen units that do not shrink with
  // distance.
  m_strAnchor[0] = sx + x;
  m_strAnchor[1] = sy + y;
  const int layers = StrLayerCount();
  for (int i = 0; i < layers; ++i) {
    // Cleared first, so each continue below leaves the layer hidden for this frame.
    m_strLayerVisible[i] = 0;
    const StrLayer& layer = m_strClip->m_layers[i];
    const int keys = layer.m_keyCnt;
    if (keys <= 0 || !layer.m_keys || m_strKeyIndex[i] == -1) continue;
    int index = std::clamp(m_strKeyIndex[i], 0, keys - 1);
    const StrKey* k = &layer.m_keys[index];
    const int64_t d = int64_t(m_frame) - int64_t(k->frame);
    if (d < 0) continue;
    // The next key is taken only when its frame equals m_frame exactly, so stepping must not jump
    // over a key's frame. Until then the current key stays in force.
    if (d > 0 && index + 1 < keys && layer.m_keys[index + 1].frame == m_frame) {
      ++index;
      k = &layer.m_keys[index];
      if (index >= keys - 1) {
        // -1 retires the layer: its last key is still applied on this step, then later steps skip
        // the layer until RewindStr.
        index = -1;
        ++m_strLayersDone;
      }
    }
    StrLayerState& state = m_strLayerState[i];
    bool shown = true;
    if (k->type == 0) {
      SetFromKey(state, *k);
      // A set key hands over to a key on the same frame: with both at frame 10, frame 10 shows the
      // set values and the second key applies from frame 11.
      if (index != -1 && index + 1 < keys && layer.m_keys[index + 1].frame == k->frame) ++index;
    } else {
      AddKey(state, *k);
      shown = StepTexture(state, *k, layer.m_texCnt, d);
    }
    m_strKeyIndex[i] = index;
    m_strLayerVisible[i] = shown ? 1 : 0;
  }
  return true;
}

// Layer states are not cleared here; they keep their old values until a set key overwrites them.
void EffectObject::RewindStr() {
  m_strLayersDone = 0;
  m_frame = 0;
  m_strLayersToFinish = CountLayersToFinish();
  std::fill(std::begin(m_strKeyIndex), std::end(m_strKeyIndex), 0);
}

void EffectObject::Render(const matrix& view) {
  const int layers = StrLayerCount();
  if (layers <= 1 || !g_renderer) return;
  for (int i = 1; i < layers; ++i)
    if (m_strLayerVisible[i]) DrawStrLayer(m_strClip->m_layers[i], m_strLayerState[i], i, view);
}

void EffectObject::DrawStrLayer(const StrLayer& layer, const StrLayerState& s, int slot,
                                const matrix& view) {
  // A layer without textures has nothing to draw.
  if (layer.m_texCnt <= 0 || !m_strClip) return;
  const float point[3] = {m_pos.x, m_pos.y, m_pos.z};
  float px = 0, py = 0, rhw = 0;
  // Only rhw is used from this projection; the place on screen comes from m_strAnchor.
  g_renderer->ProjectPoint(point, &view.m11, &px, &py, &rhw);
  if (!std::isfinite(rhw)) return;
  const float scale = g_renderer->GetPixelScale(rhw);

  // Corner offsets and texture coordinates of K, L, M, N (the face's vertices 0-3); a layer whose
  // corners are mirrored shows its texture mirrored.
  float cx[4], cy[4], tu[4], tv[4];
  enum { K = 0, L = 1, M = 2, N = 3 };
  const float* c = s.cornerX;
  const float* e = s.cornerY;
  // L gets the smaller x of corners 0 and 1, and the texture edge travels with it: with c[0] = 50
  // and c[1] = -50, L sits at -50 but takes the far edge u + us. That mirrors the image without
  // turning the quad over.
  if (c[0] < c[1]) {
    cx[L] = c[0], tu[L] = s.u;
    cx[N] = c[1], tu[N] = s.u + s.us;
    cx[K] = c[3], tu[K] = s.u;
    cx[M] = c[2], tu[M] = s.u + s.us;
  } else {
    cx[L] = c[1], tu[L] = s.u + s.us;
    cx[N] = c[0], tu[N] = s.u;
    cx[K] = c[2], tu[K] = s.u + s.us;
    cx[M] = c[3], tu[M] = s.u;
  }
  // The same for rows, decided by corners 1 and 2.
  if (e[1] < e[2]) {
    cy[N] = e[1], tv[N] = s.v;
    cy[M] = e[2], tv[M] = s.v + s.vs;
    cy[L] = e[0], tv[L] = s.v;
    cy[K] = e[3], tv[K] = s.v + s.vs;
  } else {
    cy[N] = e[2], tv[N] = s.v + s.vs;
    cy[M] = e[1], tv[M] = s.v;
    cy[L] = e[3], tv[L] = s.v + s.vs;
    cy[K] = e[0], tv[K] = s.v;
  }

  const int count = std::min(layer.m_texCnt, StrLayer::kMaxTextures);
  const float wanted = std::isfinite(s.texIndex) ? s.texIndex : 0.0f;
  // The index is held in range here because modes such as 1 add to it without a limit. The
  // fraction is dropped, so 2.9 shows texture 2.
  const int index = wanted <= 0 ? 0 : wanted >= float(count) ? count - 1 : int(wanted);
  CTexture* tex = m_strClip->GetTexture(slot, index);
  if (tex && tex->m_width > 0 && tex->m_height > 0 && tex->m_usedWidth > 0 &&
      tex->m_usedHeight > 0) {
    // The image may fill only part of its texture: 100 used of 128 scales u = 1 to 0.78125, which
    // keeps the unused margin out of the quad.
    const float fu = float(tex->m_usedWidth) / float(tex->m_width);
    const float fv = float(tex->m_usedHeight) / float(tex->m_height);
    for (int i = 0; i < 4; ++i) tu[i] *= fu, tv[i] *= fv;
  }

  const int32_t deg = StrDegrees(s.angle);
  const float cosA = GetCos(deg), sinA = GetSin(deg);
  const uint32_t colour =
      ChannelByte(s.a) << 24 | ChannelByte(s.r) << 16 | ChannelByte(s.g) << 8 | ChannelByte(s.b);
  CRenderFace* face = g_renderer->NewQuadFace(tex);
  for (int i = 0; i < 4; ++i) {
    TLVertex& v = face->m_verts[i];
    // Each corner is rotated about the layer's own origin, then moved, then scaled around (320,
    // 240), the point that falls on the anchor. At scale 0.5 a layer at x = 420 is centred 50 to
    // the right of it.
    v.x = (cx[i] * cosA - cy[i] * sinA + s.x - 320.0f) * scale + m_strAnchor[0];
    v.y = (cx[i] * sinA + cy[i] * cosA + s.y - 240.0f) * scale + m_strAnchor[1];
    v.z = kStrDepth;
    v.rhw = rhw;
    v.diffuse = colour;
    v.specular = 0xFFFFFFFF;
    v.u = tu[i];
    v.v = tv[i];
  }
  face->m_srcBlend = static_cast<uint32_t>(s.srcBlend);
  face->m_destBlend = static_cast<uint32_t>(s.destBlend);
  face->m_stageMode = s.stageMode;
  g_renderer->AddFace(face, RF_TRANSPARENT | RF_CUSTOMBLEND);
}
