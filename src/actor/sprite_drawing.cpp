// Sprite drawing of the game objects: the frame's layers as depth-sloped screen quads around the
// projected foot point, the ground shadow, the sprite effects and their copies, and the quad
// itself queued into the renderer.
#include <algorithm>
#include <cmath>

#include "actor/actor_services.h"
#include "actor/game_object.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "engine/formats/act_res.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "world/view.h"

namespace {

// Depth divisors below this lie at or behind the camera: such a layer is not drawn.
constexpr float kMinDepthDivisor = 1e-3f;
// Depths here are reciprocal distances, so a larger value is nearer. One step per layer index
// keeps later layers of a frame in front of earlier ones.
constexpr float kDepthStep = 0.000009f;
constexpr uint32_t kFlagsOpaque = RF_TRANSPARENT | RF_ZWRITE;         // 257
constexpr uint32_t kFlagsTranslucent = RF_TRANSPARENT;                // 1
constexpr uint32_t kFlagsAdditive = RF_TRANSPARENT | RF_CUSTOMBLEND;  // 5

// The size of one effect unit in pixels: 400 over the camera distance.
float EffectUnit() {
  // The starting 400 yields a unit of 1 if the call writes nothing. At distance 200 a unit is 2
  // pixels; a distance of zero or less falls back to 1.
  float distance = 400.0f;
  actor_link::CameraDistance(&distance);
  return distance > 0 ? 400.0f / distance : 1.0f;
}

// A whole-degree sine of the degree tables.
float SinDeg(int degrees) { return GetSin(degrees); }

// The quad grown by s on every side (a mirrored quad's x ends move the other way).
SpriteQuad Grown(const SpriteQuad& q, float s) {
  // Growing both ends equally keeps the centre, so a rotated copy still turns about the same point
  // as its source. With s = 5, x ends 10 and 30 become 5 and 35, and mirrored ends 30 and 10
  // become 35 and 5.
  SpriteQuad g = q;
  g.top -= s;
  g.bottom += s;
  if (g.left <= g.right) {
    g.left -= s;
    g.right += s;
  } else {
    g.left += s;
    g.right -= s;
  }
  return g;
}

// Moving both ends by the same amount keeps the quad's depth slope. A positive delta brings it
// nearer, a negative one puts it behind.
void AddDepth(SpriteQuad* q, float delta) {
  q->topDepth += delta;
  q->bottomDepth += delta;
}

// The fade formulas can run below 0 or above 255. Clamping before the cast keeps -5 from wrapping
// round to a nearly opaque alpha.
uint32_t WhiteWithAlpha(int alpha) {
  return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu;
}

// A mirrored quad has its left end to the right of its right end, so the x ends are put in order
// before they widen the box.
void UniteBox(PickBox* box, const SpriteQuad& q) {
  const int x0 = static_cast<int>(std::min(q.left, q.right));
  const int x1 = static_cast<int>(std::max(q.left, q.right));
  box->left = std::min(box->left, x0);
  box->right = std::max(box->right, x1);
  box->top = std::min(box->top, static_cast<int>(q.top));
  box->bottom = std::max(box->bottom, static_cast<int>(q.bottom));
}

// The box starts inside out, with left and top at the far screen edges and right and bottom at 0,
// so the first quad united with it sets all four sides.
PickBox EmptyBox() {
  return PickBox{g_renderer->m_width, g_renderer->m_height, 0, 0};
}

// The object's own palette wins when its flag and name are set and the resource loads as a
// palette; any failure falls back to the sprite's. The pointer belongs to the resource, so callers
// don't free it.
const uint32_t* PaletteOf(const GameObject& o, const CSprRes* spr) {
  if (o.m_usePalName && !o.m_palName.empty())
    if (auto* pal = dynamic_cast<CPaletteRes*>(GetResourceManager()->GetRes(o.m_palName.c_str())))
      return pal->m_pal;
  return spr->m_pal;
}

}  // namespace

// What one pass over a frame's layers shares: projection, colour factors, the part's offsets and
// the box so far.
struct GameObject::LayerPass {
  const CActFrame* frame = nullptr;
  const CSprRes* spr = nullptr;
  const uint32_t* palette = nullptr;
  // sx and sy are the projected foot point, d its view depth, e a small depth bonus, shift a
  // sideways move in pixels and scale the pixels per layer pixel. BeginPass fills them all.
  float sx = 0, sy = 0, d = 0, e = 0, shift = 0, scale = 1;
  // Factors on a 0 to 255 scale. Light can push R, G and B above 255, so the layer colours are
  // capped after multiplying.
  float A = 255, R = 255, G = 255, B = 255;
  float offX = 0, offY = 0;     // attach offset of a part, in layer pixels
  float depthRaise = 0;         // headgear parts sit in front
  uint32_t forcedFlags = 0;     // headgear parts: translucent without z-writes
  uint32_t effects = 0;         // the effect bits this pass applies
  bool squashEffects = true;    // hop and squash
  bool overlays = true;         // the flash and blink copies
  PickBox box;
  // Set once a layer has reached the renderer; it decides whether the caller reports a pick box or
  // just a screen position.
  bool drawn = false;
};

void GameObject::Render(const matrix& view) {
  if (!m_isVisible) return;
  RenderShadow(view, m_zoom);
  RenderSprite(view, false);
}

// Needs a pass from BeginPass with frame, spr and palette filled in. For each visible layer the
// order is fixed: place, squash, slope the depth, colour, queue the effect copies, then the main
// quad and its overlays. The glow and ray phases advance here per drawn layer, so a frame with two
// layers runs them twice as fast.
void GameObject::DrawFrameLayers(LayerPass& pass) {
  const float screenW = static_cast<float>(g_renderer->m_width);
  const float screenH = static_cast<float>(g_renderer->m_height);
  const float v = EffectUnit();
  const uint32_t fx = pass.effects;
  const auto& layers = pass.frame->m_layers;
  for (size_t li = 0; li < layers.size(); ++li) {
    const CActLayer& layer = layers[li];
    if (layer.imageIndex == -1) continue;
    const SprImg* img = pass.spr->GetImage(layer.kind, layer.imageIndex);
    if (!img) continue;
    const int i = static_cast<int>(li);
    // An image flagged as half width or half height counts double in that direction, so it covers
    // its full size on screen.
    const float W = static_cast<float>(img->width * (1 + img->isHalfWidth));
    const float H = static_cast<float>(img->height * (1 + img->isHalfHeight));
    const float xs = layer.xScale * m_zoom * pass.scale;
    const float ys = layer.yScale * m_zoom * pass.scale;
    const float lx = static_cast<float>(layer.x) + pass.offX;
    const float ly = static_cast<float>(layer.y) + pass.offY;
    SpriteQuad q;
    q.image = img;
    // Layer offsets are measured from the foot point in unscaled pixels. With sy = 300, ly = -80,
    // H = 80 and ys = 1 the quad runs from 220 to 301, the last pixel coming from the added 1.
    q.top = pass.sy + ly * ys;
    q.bottom = pass.sy + (ly + H) * ys + 1.0f;
    // Mirroring swaps the x ends rather than the texture coordinates, so code further on must not
    // assume left is less than right.
    if (!layer.mirror) {
      q.left = pass.sx + lx * xs;
      q.right = pass.sx + (lx + W) * xs + 1.0f;
    } else {
      q.left = pass.sx + (lx + W) * xs;
      q.right = pass.sx + lx * xs + 1.0f;
    }
    // A layer off screen is dropped before it can advance an effect phase, widen the pick box or
    // mark the pass as drawn. The test uses the unrotated, unshifted quad.
    if (q.top >= screenH || q.bottom <= 0 || std::min(q.left, q.right) >= screenW ||
        std::max(q.left, q.right) <= 0)
      continue;
    // This has to come before the depths, which are worked out from the final top and bottom.
    if (pass.squashEffects) ApplySquashEffects(&q.top, &q.bottom);

    if (m_isOverlay) {
      // Overlay objects ignore camera distance and sit in a narrow band around 0.1. Layer 0 with
      // no bias gets 0.1 - 20 * 0.000009 = 0.09982.
      q.topDepth = q.bottomDepth = 0.1f + static_cast<float>(i - 20 + m_depthBias) * kDepthStep;
    } else {
      const float k = static_cast<float>(m_depthBias + i + 3) * kDepthStep;
      // The depth divisor changes with the height above the foot point. Given positive slopes, the
      // top of an upright sprite leans towards the camera, while a flat one recedes upwards as the
      // ground does.
      const float dt = m_isLyingFlat ? pass.d - (q.top - pass.sy) * g_spriteSlopeFlat
                                     : pass.d + (q.top - pass.sy) * g_spriteSlope;
      const float db = m_isLyingFlat ? pass.d - (q.bottom - pass.sy) * g_spriteSlopeFlat
                                     : pass.d + (q.bottom - pass.sy) * g_spriteSlope;
      // The reciprocal would blow up or change sign here, so the whole layer is skipped instead of
      // being clipped.
      if (dt < kMinDepthDivisor || db < kMinDepthDivisor) continue;
      // At d = 100 the foot has depth 0.01; layer 2 with no bias adds 5 * 0.000009, giving
      // 0.010045 before the pass's own bonus.
      q.topDepth = 1.0f / dt + k + pass.e;
      q.bottomDepth = 1.0f / db + k + pass.e;
    }
    AddDepth(&q, pass.depthRaise);

    // The single colour replaces everything, alpha included, so layer colours, light and the
    // object's colour have no say.
    if (m_useSingleColor && m_singleColor != kNoSingleColor) {
      q.color = m_singleColor;
    } else {
      // A layer red of 200 under a factor of 306 (light 1.2) gives 240, while 255 would give 306.
      // The cap at 255 stops such a value from spilling into the neighbouring channel.
      const auto a = static_cast<uint32_t>(layer.alpha * pass.A / 255.0f);
      const auto r = static_cast<uint32_t>(layer.red * pass.R / 255.0f);
      const auto g = static_cast<uint32_t>(layer.green * pass.G / 255.0f);
      const auto b = static_cast<uint32_t>(layer.blue * pass.B / 255.0f);
      q.color = std::min(a, 255u) << 24 | std::min(r, 255u) << 16 | std::min(g, 255u) << 8 |
                std::min(b, 255u);
    }
    q.angle = static_cast<float>(m_angle + layer.angle);
    // The spin overwrites the angle rather than adding to it, so the object's and the layer's own
    // angles don't count while the effect bit is set.
    if (fx & SE_SPIN) GetEffectAngle(&q.angle);
    // Taken before the shift and the effect copies, so neither enlarges the pick area.
    if (m_collectPickBox) UniteBox(&pass.box, q);

    // Only full alpha writes depth, so see-through layers don't hide what is drawn behind them
    // later. Additive overrides this choice, and the flags forced by a pass override both.
    uint32_t flags = (q.color >> 24) == 255 ? kFlagsOpaque : kFlagsTranslucent;
    if (fx & SE_ADDITIVE) flags = kFlagsAdditive;
    if (pass.forcedFlags) flags = pass.forcedFlags;

    q.left += pass.shift;
    q.right += pass.shift;
    const uint32_t* pal = pass.palette;

    // The phase runs from 0 to 179, where the sine isn't negative, so the copy swells from 5 to
    // 6.5 units beyond the layer and back. The negative depth puts it behind the layer.
    if (fx & SE_GLOW) {
      if (++m_glowPhase >= 180) m_glowPhase = 0;
      SpriteQuad c = Grown(q, (SinDeg(m_glowPhase) * 1.5f + 5.0f) * v);
      AddDepth(&c, -0.00005f);
      DrawSpriteQuad(c, pal, kFlagsAdditive);
    }
    if (fx & SE_BURST) {
      for (int n = 1; n <= 10; ++n) {
        // Farther copies appear later and vanish sooner: copy 1 shows from step 56 to 234, copy 10
        // from 101 to 144. Outside its span the alpha is clamped to 0.
        int alpha = m_effectStep <= 130 ? m_effectStep - (5 * n + 50) : 245 - 10 * n - m_effectStep;
        alpha = std::clamp(alpha, 0, 200);
        const float s = 3.0f * static_cast<float>(n) * v;
        SpriteQuad c = Grown(q, s);
        AddDepth(&c, 0.000005f * s + 0.00001f);
        c.color = WhiteWithAlpha(alpha);
        DrawSpriteQuad(c, pal, kFlagsAdditive);
      }
    }
    if (fx & (SE_GREEN_HALO | SE_BLUE_HALO)) {
      // Blue wins when both halo bits are set.
      const uint32_t rgb = (fx & SE_BLUE_HALO) ? 0x3737FFu : 0x059B05u;
      for (int n = 1; n <= 2; ++n) {
        const float s = static_cast<float>(n) * v;
        SpriteQuad c = Grown(q, s);
        AddDepth(&c, 0.000005f * s + 0.00001f);
        // m_haloAlpha is shifted in without a clamp, so it must stay within 0 to 255.
        c.color = static_cast<uint32_t>(m_haloAlpha) << 24 | rgb;
        DrawSpriteQuad(c, pal, kFlagsAdditive);
      }
    }
    if (fx & SE_ECHO) {
      // Four copies leave the layer sideways, up and down while fading. At step 10 a layer 100
      // pixels tall, with a unit of 1, has them 50 pixels out at alpha 100; from step 30 they are
      // fully transparent.
      const float s = (q.bottom - q.top) * static_cast<float>(m_effectStep) * 0.05f * v;
      const int alpha = std::max(0, (30 - m_effectStep) * 5);
      const float moves[4][2] = {{s, 0}, {-s, 0}, {0, s}, {0, -s}};
      for (const auto& m : moves) {
        SpriteQuad c = q;
        c.left += m[0];
        c.right += m[0];
        c.top += m[1];
        c.bottom += m[1];
        AddDepth(&c, 0.1f);
        c.color = WhiteWithAlpha(alpha);
        DrawSpriteQuad(c, pal, flags);
      }
    }
    if (fx & SE_RINGS) {
      // The phase moves on even when the additive case below skips the rings.
      if (++m_rayPhase > 199) m_rayPhase = 0;
      if (flags != kFlagsAdditive) {
        for (int k = 5; k <= 20; k += 5) {
          // Four rings 5 units apart travel outwards and restart at the centre on reaching 20. At
          // phase 100 their radii are 15, 0, 5 and 10, with alphas 25, 100, 75 and 50, so a ring
          // fades out just as it wraps.
          float r = static_cast<float>(m_rayPhase) * 0.1f + static_cast<float>(k);
          if (r >= 20.0f) r -= 20.0f;
          const float s = r * v;
          SpriteQuad c = Grown(q, s);
          AddDepth(&c, -0.000005f * s - 0.00001f);
          c.color = WhiteWithAlpha(static_cast<int>(100.0f - 5.0f * r));
          DrawSpriteQuad(c, pal, flags);
        }
      }
      q.color = 0x96FFFFFFu;
    }
    if (fx & SE_JITTER) {
      // Each edge gets its own random move of -10 to 10 units, so the quad stretches as well as
      // shakes. The copies queued above stay steady.
      q.top += static_cast<float>(GameRand() % 21 - 10) * v;
      q.bottom += static_cast<float>(GameRand() % 21 - 10) * v;
      q.left += static_cast<float>(GameRand() % 21 - 10) * v;
      q.right += static_cast<float>(GameRand() % 21 - 10) * v;
    }
    // Comes after the rings so that the blue tint replaces their white when both bits are set.
    if (fx & SE_BLUE_HALO) q.color = 0x643737FFu;
    DrawSpriteQuad(q, pal, flags);
    if (pass.overlays) DrawEffectOverlays(q, pal);
    pass.drawn = true;
  }
}

// Projects the foot point and prepares what the layers share. The renderer must exist, so callers
// test it first. It also stores m_pixelRatio on the object.
void GameObject::BeginPass(const matrix& view, LayerPass* pass) {
  const float p[3] = {m_pos.x, m_pos.y, m_pos.z};
  float rhw = 0;
  pass->d = view.m13 * p[0] + view.m23 * p[1] + view.m33 * p[2] + view.m43;
  g_renderer->ProjectPoint(p, &view.m11, &pass->sx, &pass->sy, &rhw);
  const float P = g_renderer->GetPixelScale(rhw);
  m_pixelRatio = P / 1.34f;
  pass->shift = g_renderer->GetScreenXFactor() * static_cast<float>(m_shiftX) * m_zoom * m_pixelRatio;
  pass->e = 0.000036f * m_pixelRatio;
  pass->scale = P;
  pass->box = EmptyBox();
  pass->box.depth = rhw;
  // Light starts at 1, meaning unchanged, and scales only red, green and blue; alpha comes
  // straight from the object's colour.
  float lr = 1, lg = 1, lb = 1;
  GetLightColor(&lr, &lg, &lb);
  pass->A = static_cast<float>(m_color >> 24 & 0xFF);
  pass->R = static_cast<float>(m_color >> 16 & 0xFF) * lr;
  pass->G = static_cast<float>(m_color >> 8 & 0xFF) * lg;
  pass->B = static_cast<float>(m_color & 0xFF) * lb;
}

// When an action has no frames, the one with the same remainder by 8 among the first eight stands
// in: a missing 35 becomes 3. The result is -1 if that is empty too.
int GameObject::DrawnAction(const CActRes* act, int action) {
  if (!act || action < 0) return -1;
  if (!act->GetAction(action).empty()) return action;
  const int stand = action % 8;
  return act->GetAction(stand).empty() ? -1 : stand;
}

void GameObject::RenderSprite(const matrix& view, bool isMonster) {
  if (!g_renderer) return;
  LayerPass pass;
  BeginPass(view, &pass);
  CActRes* act = m_actRes;
  CSprRes* spr = m_sprRes;
  // While the local player has status 260, monsters wear one of three looks by the day of month.
  if (isMonster && g_session.m_bossInfoShown) {
    static constexpr int32_t kLooks[3] = {1312, 1389, 1272};
    // Day 15 picks 1312, day 16 picks 1389 and day 17 picks 1272. The action and frame remain the
    // monster's own, and DrawnAction covers actions the borrowed look lacks.
    const int32_t look = kLooks[plat::GetLocalTime().day % 3];
    const std::string stem = std::string(Korean("몬스터\\")) + g_session.GetJobName(look);
    ResourceManager* rm = GetResourceManager();
    act = rm ? dynamic_cast<CActRes*>(rm->GetRes((stem + ".act").c_str())) : nullptr;
    spr = rm ? dynamic_cast<CSprRes*>(rm->GetRes((stem + ".spr").c_str())) : nullptr;
  }
  if (act && spr) {
    const int action = DrawnAction(act, m_curAction);
    pass.frame = &act->GetFrame(action, action == m_curAction ? m_curFrame : 0);
    pass.spr = spr;
    pass.palette = PaletteOf(*this, spr);
    // The zoom effects must change the scale before the layers are placed, since DrawFrameLayers
    // reads it for every size and offset.
    ApplyZoomEffects(&pass.scale);
    pass.effects = m_sprEffects;
    DrawFrameLayers(pass);
  }
  // Even with nothing drawn the object gets its screen position, so whatever is placed by it can
  // still follow.
  if (pass.drawn)
    AddPickBox(pass.box, ScreenCoord(pass.sx), ScreenCoord(pass.sy));
  else
    SetScreenPos(pass.sx, pass.sy);
  m_drawnOnce = 1;
}

void GameObject::RenderShadow(const matrix& view, float zoom) {
  if (!g_renderer || !m_hasShadow || m_shadowZoom == 0 || zoom == 0) return;
  const float c = zoom * m_shadowZoom;
  // The shadow is projected from the ground height at the object's x and z, not from m_pos.y, so
  // it stays on the ground while the object is raised.
  float groundY = 0;
  actor_link::AltitudeHeight(m_pos.x, m_pos.z, &groundY);
  const float g[3] = {m_pos.x, groundY, m_pos.z};
  float sx = 0, sy = 0, rhw = 0;
  g_renderer->ProjectPoint(g, &view.m11, &sx, &sy, &rhw);
  const float P = g_renderer->GetPixelScale(rhw);
  const float d = view.m13 * g[0] + view.m23 * g[1] + view.m33 * g[2] + view.m43;

  auto* act = dynamic_cast<CActRes*>(GetResourceManager()->GetRes("shadow.act"));
  auto* spr = dynamic_cast<CSprRes*>(GetResourceManager()->GetRes("shadow.spr"));
  if (!act || !spr) return;
  const CActFrame& frame = act->GetFrame(0, 0);
  if (frame.m_layers.empty()) return;
  const CActLayer& layer = frame.m_layers[0];
  const SprImg* img = spr->GetImage(layer.kind, 0);
  if (!img) return;
  const float W = static_cast<float>(img->width * (1 + img->isHalfWidth));
  const float H = static_cast<float>(img->height * (1 + img->isHalfHeight));
  SpriteQuad q;
  q.image = img;
  q.top = sy + c * static_cast<float>(layer.y) * layer.yScale * P;
  q.bottom = sy + P * c * (static_cast<float>(layer.y) + H) * layer.yScale + 1.0f;
  if (q.top >= static_cast<float>(g_renderer->m_height) || q.bottom <= 0) return;
  q.left = sx + P * layer.xScale * static_cast<float>(layer.x) * c;
  if (q.left >= static_cast<float>(g_renderer->m_width)) return;
  q.right = sx + P * c * (static_cast<float>(layer.x) + W) * layer.xScale + 1.0f;
  if (q.right <= 0) return;
  q.left += static_cast<float>(m_shiftX);
  q.right += static_cast<float>(m_shiftX);
  // A shadow uses the flat slope whatever the object's pose, because it lies on the ground.
  const float dt = d - (q.top - sy) * g_spriteSlopeFlat;
  const float db = d - (q.bottom - sy) * g_spriteSlopeFlat;
  if (dt < kMinDepthDivisor || db < kMinDepthDivisor) return;
  // This lift is less than the 0.000027 that a sprite's first layer gets without bias, which keeps
  // the shadow under the feet.
  q.topDepth = 1.0f / dt + 0.00001f;
  q.bottomDepth = 1.0f / db + 0.00001f;
  q.color = static_cast<uint32_t>(layer.alpha) << 24 | static_cast<uint32_t>(layer.red) << 16 |
            static_cast<uint32_t>(layer.green) << 8 | layer.blue;
  q.angle = static_cast<float>(layer.angle);
  DrawSpriteQuad(q, spr->m_pal, kFlagsOpaque);
}

// Turns a quad into a textured face and queues it. The palette matters only for images without a
// texture of their own.
void GameObject::DrawSpriteQuad(const SpriteQuad& quad, const uint32_t* palette, uint32_t flags) {
  if (!g_renderer || !quad.image) return;
  const SprImg* img = quad.image;
  SpriteTexRect rect{0, 0, 1, 1};
  CTexture* texture = nullptr;
  if (img->texture) {
    texture = img->texture;
    if (texture->m_width > 0 && texture->m_height > 0) {
      // A texture may be larger than its picture, so sampling stops at the used part: 100 used of
      // 128 gives u1 = 0.78125.
      rect.u1 = static_cast<float>(texture->m_usedWidth) / static_cast<float>(texture->m_width);
      rect.v1 = static_cast<float>(texture->m_usedHeight) / static_cast<float>(texture->m_height);
    }
  } else {
    const SpriteImage image = img->View();
    texture = g_renderer->FindSpriteTexture(image, palette, &rect);
    // The lookup comes first, and the second call is made only when it finds nothing. Both receive
    // the rectangle to fill in.
    if (!texture) texture = g_renderer->GetSpriteTexture(image, palette, &rect);
  }
  CRenderFace* face = g_renderer->NewQuadFace(texture);
  TLVertex* vx = face->m_inlineVerts;
  // Corners go top left, top right, bottom left, bottom right. All five arrays must keep this
  // order or the picture twists.
  const float xs[4] = {quad.left, quad.right, quad.left, quad.right};
  const float ys[4] = {quad.top, quad.top, quad.bottom, quad.bottom};
  const float rhws[4] = {quad.topDepth, quad.topDepth, quad.bottomDepth, quad.bottomDepth};
  const float us[4] = {rect.u0, rect.u1, rect.u0, rect.u1};
  const float vs[4] = {rect.v0, rect.v0, rect.v1, rect.v1};
  // The tables take whole degrees, so any fraction is dropped. Screen y grows downwards, so a
  // positive angle turns the quad clockwise about its centre. Each corner keeps its depth from
  // before the turn.
  const int a = static_cast<int>(quad.angle);
  const float cx = (quad.left + quad.right) * 0.5f, cy = (quad.top + quad.bottom) * 0.5f;
  const float ca = GetCos(a), sa = GetSin(a);
  for (int k = 0; k < 4; ++k) {
    float x = xs[k], y = ys[k];
    if (a != 0) {
      const float dx = x - cx, dy = y - cy;
      x = cx + dx * ca - dy * sa;
      y = cy + dx * sa + dy * ca;
    }
    vx[k].x = x + 0.5f;
    vx[k].y = y + 0.5f;
    vx[k].rhw = rhws[k];
    vx[k].z = DepthFromRhw(rhws[k]);
    vx[k].diffuse = quad.color;
    vx[k].specular = 0xFF000000u;
    vx[k].u = us[k];
    vx[k].v = vs[k];
  }
  face->m_srcBlend = plat::gpu::kBlendSrcAlpha;
  // Additive quads add their colour to the screen; the others cover it in proportion to their
  // alpha.
  face->m_destBlend = flags == kFlagsAdditive ? plat::gpu::kBlendOne : plat::gpu::kBlendInvSrcAlpha;
  g_renderer->AddFace(face, flags);
}

void GameObject::DrawEffectOverlays(const SpriteQuad& quad, const uint32_t* palette) const {
  if (m_sprEffects & SE_FLASH) {
    // The flash climbs by 50 a step to 250 at step 5, holds 255 for steps 6 to 8, then falls
    // through 175, 95 and 15. From step 12 the alpha stays at -1 and no copy is drawn.
    const int step = m_effectStep;
    int alpha = -1;
    if (step <= 5)
      alpha = std::max(0, 50 * step);
    else if (step <= 8)
      alpha = 255;
    else if (step <= 11)
      alpha = 895 - 80 * step;
    if (alpha >= 0) {
      SpriteQuad c = quad;
      c.color = WhiteWithAlpha(alpha);
      DrawSpriteQuad(c, palette, kFlagsAdditive);
    }
  }
  // The blink climbs to 150 at level 10, holds 160 up to level 20, then sinks from 150 at level 21
  // to 5 at level 50. Higher levels draw nothing.
  const int level = m_blinkLevel;
  int alpha = -1;
  if (level <= 10)
    alpha = 15 * level;
  else if (level <= 20)
    alpha = 160;
  else if (level <= 50)
    alpha = (51 - level) * 5;
  if (alpha < 0) return;
  const uint32_t kinds[2][2] = {{SE_BLUE_BLINK, 0x0505FFu}, {SE_RED_BLINK, 0xFF0505u}};
  for (const auto& kind : kinds) {
    if (!(m_sprEffects & kind[0])) continue;
    SpriteQuad c = quad;
    c.color = static_cast<uint32_t>(alpha) << 24 | kind[1];
    // Queued twice on purpose of strength: two additive passes add the tint double.
    DrawSpriteQuad(c, palette, kFlagsAdditive);
    DrawSpriteQuad(c, palette, kFlagsAdditive);
  }
}

void GameObject::ApplyZoomEffects(float* scale) const {
  if (m_sprEffects & SE_SHRINK) {
    // The sine falls from 1 at step 0 to -1 at step 45, easing the factor from 1.0 to 0.5, where
    // it stays.
    const int a = 90 + 4 * m_shrinkStep;
    *scale *= a < 270 ? (GetSin(a) + 1.0f) * 0.25f + 0.5f : 0.5f;
  }
  if (m_sprEffects & SE_GROW) {
    // The mirror image of the shrink: 1.0 at step 0, 1.5 from step 45 on. With both effects at
    // their end the factors multiply to 0.75.
    const int a = 90 + 4 * m_growStep;
    *scale *= a < 270 ? 1.5f - (GetSin(a) + 1.0f) * 0.25f : 1.5f;
  }
}

// Changes the quad's edges in place, hop first, so the squash works on the lifted edges. It runs
// once per layer, and each layer's lift depends on its own height.
void GameObject::ApplySquashEffects(float* top, float* bottom) const {
  const int step = m_effectStep;
  if (m_sprEffects & SE_HOP) {
    // The lift reaches 0.3 of the layer's height at step 18, holds to step 20 and is back to 0 at
    // step 23. A layer 100 pixels tall rises 30.
    float f = 0;
    if (step <= 18)
      f = 0.3f * GetSin(5 * step);
    else if (step <= 20)
      f = 0.3f;
    else if (step <= 23)
      f = static_cast<float>(23 - step) * 0.1f;
    const float lift = f * (*bottom - *top);
    *top -= lift;
    *bottom -= lift;
  }
  if (m_sprEffects & SE_SQUASH) {
    // The height drops to 0.4 by step 3, then trembles between 0.35 and 0.4 until step 33; later
    // steps show it in full again. Only the top moves, so the bottom stays in place.
    float g = 1.0f;
    if (step <= 3)
      g = static_cast<float>(100 - 20 * step) * 0.01f;
    else if (step <= 33)
      g = 0.4f - static_cast<float>(GameRand() % 6) * 0.01f;
    *top = *top + (*bottom - *top) * (1.0f - g);
  }
}

namespace {
// The spin angle of a step: 180 - 180 cos(5 step) in [0, 360); 0 past step 36.
float SpinAngle(int step) {
  // Step 18 gives 180 degrees, and step 36 gives 360, which wraps to 0. The cosine makes the turn
  // start and end slowly.
  if (step > 36) return 0;
  float a = 180.0f - 180.0f * GetCos(5 * step);
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

void GameObject::GetEffectAngle(float* angle) const {
  if (m_sprEffects & SE_SPIN) *angle = SpinAngle(m_effectStep);
}

// Moves the point in x and y along a circle in time with the spin, radius 40 in mode 1 and 10 in
// higher modes. At 0 degrees it adds nothing; at 180 in mode 1 it adds 80 to y. outX and outY are
// written only in mode 1 during a spin, so callers must set them beforehand.
void GameObject::GetEffectOffset(int mode, int* x, int* y, int* outX, int* outY) const {
  if (mode <= 0 || !(m_sprEffects & SE_SPIN)) return;
  const int a = static_cast<int>(SpinAngle(m_effectStep));
  const float r = mode == 1 ? 40.0f : 10.0f;
  *x += static_cast<int>(GetSin(a) * r);
  *y -= static_cast<int>(GetCos(a) * r - r);
  if (mode == 1) {
    if (outX) *outX = *x;
    if (outY) *outY = *y;
  }
}

// Each call advances the bob, so the speed depends on how often it is called. m_bobAngle must stay
// even: an odd angle would never meet a multiple of 30, and the height would stop moving towards
// its target.
int GameObject::GetBobOffset() {
  m_bobAngle = static_cast<int16_t>((m_bobAngle + 2) % 360);
  // True on one call in 15, so rising from 0 to 20 takes about 300 calls, while the fall in other
  // states loses 1 on every call.
  const bool onStep = m_bobAngle % 30 == 0;
  auto toward = [&](int target) {
    if (!onStep) return;
    if (m_bobHeight < target) ++m_bobHeight;
    else if (m_bobHeight > target) --m_bobHeight;
  };
  if (m_state == 0 || m_state == 1 || (m_sprEffects & SE_RED_BLINK))
    toward(20);
  else if (m_state == 6)
    toward(100);
  else if (m_bobHeight > 0)
    --m_bobHeight;
  // At height 20 the value swings between 16 and 24 before scaling. Near height 0 the sine can
  // take it below zero, which the last line cuts off.
  const int raw = static_cast<int>(GetSin(m_bobAngle) * 4.0f + static_cast<float>(m_bobHeight));
  return std::max(0, static_cast<int>(static_cast<float>(raw) * EffectUnit()));
}

// ---- mercenaries ----

namespace {

// Headgear 1 of jobs 6017-6046, and headgears 2-4 of the three crowned jobs.
const char* const kMercHeadgears[30] = {
    "여\\여_털모자",         "여\\여_골든헤드기어",   "여\\여_대형금방울",     "여\\여_엘리스모자",
    "여\\여_가부키가면",     "여\\여_여왕의투구",     "여\\여_지르타스가면",   "여\\여_실버티아라",
    "여\\여_고양이모자",     "여\\여_예쁜리본",       "남\\남_간호모",         "남\\남_검은눈가리개",
    "남\\남_고블린가면4호",  "남\\남_양모자",         "남\\남_귀찮은너구리",   "남\\남_돈잃은자의마음",
    "남\\남_마리오넷모자",   "남\\남_라이온마스크",   "남\\남_클로스헬멧",     "남\\남_로드카호의뿔",
    "남\\남_반창고",         "남\\남_분노입",         "남\\남_코끼리모자",     "남\\남_야구모자",
    "남\\남_장례건",         "남\\남_부용",           "남\\남_타이거마스크",   "남\\남_초승달투구",
    "남\\남_엔젤링모자",     "남\\남_태양신의모자"};
// Rows follow the group number in MercenaryPartName, columns its parts 5 to 7.
const char* const kMercCrowns[3][3] = {
    {"여\\여_꽃잎", "여\\여_요정의귀", "여\\여_미스틱로즈"},
    {"남\\남_토스트", "남\\남_요정의귀", "남\\남_타키우스눈가리개"},
    {"남\\남_담배", "남\\남_요정의귀", "남\\남_사이클롭스아이"}};

}  // namespace

// Returns a resource name without its extension, or an empty string when the job has no such part.
// Part 0, the body, is not named here because RenderMercenary takes it from the object's own
// resources.
std::string MercenaryPartName(int32_t job, int part) {
  if (job < 6017 || job > 6046 || part < 1 || part > 7) return "";
  // Ten jobs make a group: 6026 gives 9 / 10 = 0, 6036 gives 1 and 6046 gives 2, so each crowned
  // job is the last of its group.
  const int group = (job - 6017) / 10;  // 0 archers, 1 lancers, 2 swordsmen
  switch (part) {
    case 1:
      return Korean(group == 0 ? "인간족\\머리통\\여\\" : "인간족\\머리통\\남\\") +
             std::to_string(job % 23 + 1) + Korean(group == 0 ? "_여" : "_남");
    case 2:
      return Korean(group == 0   ? "인간족\\용병\\활용병_활"
                    : group == 1 ? "인간족\\용병\\창용병_창"
                                 : "인간족\\용병\\검용병_검");
    case 3:
      if (group == 0) return "";
      return Korean(group == 1 ? "인간족\\용병\\창용병_창_검광" : "인간족\\용병\\검용병_검_검광");
    case 4:
      return std::string(Korean("악세사리\\")) + Korean(kMercHeadgears[job - 6017]);
    default:
      if (job != 6026 && job != 6036 && job != 6046) return "";
      return std::string(Korean("악세사리\\")) + Korean(kMercCrowns[group][part - 5]);
  }
}

namespace {
// The first attach point of a frame, when it has one.
const ActAttachPoint* FirstAttach(const CActFrame& f) {
  return f.m_attach.empty() ? nullptr : &f.m_attach.front();
}
// a - b when both frames have an attach point of the same kind.
bool AttachOffset(const CActFrame& a, const CActFrame& b, float* dx, float* dy) {
  const ActAttachPoint* pa = FirstAttach(a);
  const ActAttachPoint* pb = FirstAttach(b);
  // On failure dx and dy are left untouched. RenderMercenary relies on this to keep an earlier
  // offset.
  if (!pa || !pb || pa->attr != pb->attr) return false;
  *dx = static_cast<float>(pa->x - pb->x);
  *dy = static_cast<float>(pa->y - pb->y);
  return true;
}
}  // namespace

// Draws the parts in order: body, head, weapon, weapon glow, headgears. The order matters, as the
// head is placed from the body's frame and headgears from the head's. The shrink and grow effects
// are not applied here.
void GameObject::RenderMercenary(const matrix& view, int job) {
  if (!g_renderer) return;
  LayerPass base;
  BeginPass(view, &base);
  base.squashEffects = false;
  base.overlays = false;
  PickBox box = base.box;
  bool anyDrawn = false;
  const CActFrame* bodyFrame = nullptr;
  const CActFrame* headFrame = nullptr;
  float headX = 0, headY = 0, prevGearX = 0, prevGearY = 0;
  const int parts = (job == 6026 || job == 6036 || job == 6046) ? 8 : 5;
  for (int L = 0; L < parts; ++L) {
    const CActRes* act = m_actRes;
    const CSprRes* spr = m_sprRes;
    if (L > 0) {
      const std::string name = MercenaryPartName(job, L);
      if (name.empty()) continue;
      act = dynamic_cast<CActRes*>(GetResourceManager()->GetRes((name + ".act").c_str()));
      spr = dynamic_cast<CSprRes*>(GetResourceManager()->GetRes((name + ".spr").c_str()));
    }
    if (!act || !spr) continue;
    // In the first eight actions body, head and headgears hold frame 0, while parts 2 and 3 keep
    // running through their frames.
    const bool standsStill = (L <= 1 || L >= 4) && m_curAction < 8;
    const CActFrame& frame = act->GetFrame(m_curAction, standsStill ? 0 : m_curFrame);
    // Starting from a fresh copy keeps one part's offsets and forced flags from leaking into the
    // next; just the box is carried along.
    LayerPass pass = base;
    pass.frame = &frame;
    pass.spr = spr;
    pass.palette = PaletteOf(*this, spr);
    pass.box = box;
    pass.effects = m_sprEffects & (L <= 1 ? (SE_GLOW | SE_SPIN) : SE_SPIN);
    if (L == 0) bodyFrame = &frame;
    if (L == 1) {
      headFrame = &frame;
      // The head shifts so that both attach points meet: body (0, -60) and head (2, 5) give (-2,
      // -65).
      if (bodyFrame) AttachOffset(*bodyFrame, frame, &headX, &headY);
      pass.offX = headX;
      pass.offY = headY;
    } else if (L >= 4) {
      // If this headgear's attach point doesn't match the head's, it reuses the offset of the last
      // one that did, or 0 if there was none.
      float gx = prevGearX, gy = prevGearY;
      if (headFrame && AttachOffset(*headFrame, frame, &gx, &gy)) {
        prevGearX = gx;
        prevGearY = gy;
      }
      pass.offX = gx + headX;
      pass.offY = gy + headY;
      // Headgears stack in part order, from 0.0001 for part 4 to 0.00022 for part 7.
      pass.depthRaise = static_cast<float>(L - 4) * 0.00004f + 0.0001f;
      pass.forcedFlags = kFlagsTranslucent;
    }
    DrawFrameLayers(pass);
    box = pass.box;
    anyDrawn = anyDrawn || pass.drawn;
    // Reported after every part with the box grown so far, so the last call covers the whole
    // figure.
    if (anyDrawn)
      AddPickBox(box, ScreenCoord(base.sx), ScreenCoord(base.sy));
    else
      SetScreenPos(base.sx, base.sy);
  }
  m_drawnOnce = 1;
}
