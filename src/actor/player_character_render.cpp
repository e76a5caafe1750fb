// PlayerCharacter drawing: the eight layers in the image-frame order of each direction, each
// layer's frame, anchor offset, palette, colour, flags and depth, the headgear special passes, the
// body-only picture of special accounts and the position trail of two effects.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/player_character.h"
#include "core/client_info.h"
#include "core/frame_clock.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "engine/formats/act_res.h"
#include "engine/formats/imf_res.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "world/view.h"

namespace {

// Layers of one character stand at nearly the same distance, so each takes a depth a step above
// the one before. With no bias, the first quad drawn gets 3 steps (0.000027) and the eighth 10
// steps (0.00009).
constexpr float kLayerDepthStep = 0.000009f;
// BuildLayerQuad divides by the distance of both quad edges; anything nearer than this is dropped
// first, which also keeps the reciprocal at or below 1000.
constexpr float kNearestDivisor = 1e-3f;
constexpr uint32_t kLayerOpaque = RF_TRANSPARENT | RF_ZWRITE;
constexpr uint32_t kLayerTranslucent = RF_TRANSPARENT;
constexpr uint32_t kLayerAdditive = RF_TRANSPARENT | RF_CUSTOMBLEND;
constexpr uint32_t kEffectRise = 0x10000;
constexpr uint32_t kEffectLift = 0x20000;
constexpr uint32_t kEffectWeaponFlash = 0x4;
constexpr uint32_t kEffectTrail2 = 0x8000;

// Converts effect sizes to the camera distance: 1 at 400, 0.5 at 800, 2 at 200. A zero or negative
// distance gives 1 instead of a division by zero.
float PlayerEffectUnit() {
  float distance = 400.0f;
  actor_link::CameraDistance(&distance);
  return distance > 0 ? 400.0f / distance : 1.0f;
}

// The named palette when it exists, else the sprite's own.
const uint32_t* NamedPalette(HeldDrawRes<CPaletteRes>& held, const std::string& name,
                             const CSprRes* spr) {
  // Asking by name on each draw costs no reload, because the holder remembers the last name, even
  // one whose file was missing. The fallback reads spr, so it must not be null.
  if (const CPaletteRes* pal = held.For(name)) return pal->m_pal;
  return spr->m_pal;
}

const ActAttachPoint* FirstAnchor(const CActFrame& f) {
  return f.m_attach.empty() ? nullptr : &f.m_attach.front();
}

// a - b when both frames have an anchor of one attribute.
bool AnchorDelta(const CActFrame& a, const CActFrame& b, float* dx, float* dy) {
  // On false, dx and dy are left untouched, so callers set them to zero beforehand.
  const ActAttachPoint* pa = FirstAnchor(a);
  const ActAttachPoint* pb = FirstAnchor(b);
  if (!pa || !pb || pa->attr != pb->attr) return false;
  *dx = float(pa->x - pb->x);
  *dy = float(pa->y - pb->y);
  return true;
}

// Mirrored quads have left greater than right, hence the min and max across both horizontal edges;
// top and bottom are taken as already ordered.
void Unite(PickBox* box, const SpriteQuad& q) {
  box->left = std::min(box->left, int(std::min(q.left, q.right)));
  box->right = std::max(box->right, int(std::max(q.left, q.right)));
  box->top = std::min(box->top, int(q.top));
  box->bottom = std::max(box->bottom, int(q.bottom));
}

SpriteQuad GrownBy(const SpriteQuad& q, float s) {
  SpriteQuad g = q;
  g.top -= s;
  g.bottom += s;
  // In a mirrored quad, left is the larger edge, so the sign turns and both edges still move
  // outwards.
  const float sign = q.left <= q.right ? 1.0f : -1.0f;
  g.left -= s * sign;
  g.right += s * sign;
  return g;
}

// Edges move in proportion to their distance from the centre: left 100 and right 200 at factor
// 1.02 become 99 and 201. Mirrored quads need no special case.
SpriteQuad ScaledAboutCentre(const SpriteQuad& q, float f) {
  SpriteQuad g = q;
  const float cx = (q.left + q.right) * 0.5f, cy = (q.top + q.bottom) * 0.5f;
  g.left = cx + (q.left - cx) * f;
  g.right = cx + (q.right - cx) * f;
  g.top = cy + (q.top - cy) * f;
  g.bottom = cy + (q.bottom - cy) * f;
  return g;
}

uint32_t WithAlpha(uint32_t rgb, int alpha) {
  // Clamping comes before the shift, so a step count above 255 or a negative fade cannot wrap into
  // a wrong alpha.
  return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFFu);
}

// These are the action groups of eight directions starting at 32, 80 and 88; DrawLayer hides
// weapon, glow and shield in the others.
bool ShowsWeapon(int action) { return (action >= 32 && action <= 39) || (action >= 80 && action <= 95); }

// The head group's stand-in (action G, frame 0) of jobs 4046-4048; false when none applies.
bool TaekwonHeadFrame(int action, int frame, int32_t sex, int* g) {
  // Two neighbouring directions share a row, and the pair of replaced frames starts one later
  // unless sex is 1. Action 92 gives row 2: with sex 1, frame 3 takes action 2 and frame 4 takes
  // action 1; other frames keep their own picture.
  if (action >= 88 && action <= 95) {
    const int row = (action - 88) / 2;
    static const int kFirst[4] = {6, 6, 2, 2}, kSecond[4] = {5, 7, 1, 3};
    const int firstFrame = sex == 1 ? 3 : 4;
    if (frame == firstFrame) *g = kFirst[row];
    else if (frame == firstFrame + 1) *g = kSecond[row];
    else return false;
    return true;
  }
  if (action >= 96 && frame == 1) {
    *g = action <= 97 ? 0 : action <= 99 ? 6 : action <= 101 ? 4 : 2;
    return true;
  }
  return false;
}

}  // namespace

// What one draw of the layers shares.
struct PlayerCharacter::LayerDraw {
  // Screen place (sx, sy), view depth d, small depth bias e, horizontal shift and pixel scale,
  // filled by ProjectCharacter before a layer is built.
  float sx = 0, sy = 0, d = 0, e = 0, shift = 0, scale = 1;
  float A = 255, R = 255, G = 255, B = 255;
  float bob = 0;
  PickBox box;
  // Counts the quads queued so far. Outside overlay mode it is also the depth index of the next
  // layer, so skipped layers leave no gap.
  int drawn = 0;
  // Written when the head is drawn and read by the headgears, so the head has to come before them
  // in the draw order. It stays zero if head and body have no matching anchor.
  float headX = 0, headY = 0;  // this draw's head offset (headgears start from it)
};


void PlayerCharacter::Render(const matrix& view) {
  // The trails are advanced ahead of the visibility tests, so they also run while the character is
  // hidden.
  if (IsOptTrail(m_option)) UpdatePositionTrail(1);
  if (m_sprEffects & kEffectTrail2) UpdatePositionTrail(2);
  // With status 184 active on the user's own character, an otherwise undrawn character is still
  // shown through its layers, unless IsInvisible holds. This path skips the shadow, the
  // special-account picture and the monster view.
  if (OwnStatusActive(184) && !(m_isVisible && m_isBodyShown) && !IsInvisible(m_option)) {
    SetColor(-1, 0, 0, 0);
    RenderLayers(view);
    return;
  }
  // A hidden character still gets its screen position refreshed, although nothing is drawn.
  if (!m_isVisible) {
    UpdateScreenPos(view);
    return;
  }
  // Sitting and dead characters have no shadow, except job 4048 while sitting. The shadow precedes
  // the body test below, so it shows even when only the body is hidden.
  if ((m_state != AS_SIT && m_state != AS_DEAD) || (m_state == AS_SIT && GetJob() == 4048))
    RenderShadow(view, m_zoom);
  if (!m_isBodyShown) {
    UpdateScreenPos(view);
    return;
  }
  if (IsSpecialAccount(m_gid))
    RenderSpecial(view);
  else if (m_monsterView)
    RenderSprite(view, false);
  else
    RenderLayers(view);
}

namespace {

// Projection, pixel scale, shift and colour factors of this frame (as a single sprite's).
void ProjectCharacter(GameObject* o, const matrix& view, PlayerCharacter::LayerDraw* f) {
  const float p[3] = {o->m_pos.x, o->m_pos.y, o->m_pos.z};
  float rhw = 0;
  // Depth along the view axis, from the third column of the view matrix; BuildLayerQuad turns it
  // into reciprocal depths.
  f->d = view.m13 * p[0] + view.m23 * p[1] + view.m33 * p[2] + view.m43;
  g_renderer->ProjectPoint(p, &view.m11, &f->sx, &f->sy, &rhw);
  const float P = g_renderer->GetPixelScale(rhw);
  // Stored on the object itself, and needed before the next two values, which are computed from
  // it.
  o->m_pixelRatio = P / 1.34f;
  f->shift = g_renderer->GetScreenXFactor() * float(o->m_shiftX) * o->m_zoom * o->m_pixelRatio;
  f->e = 0.000036f * o->m_pixelRatio;
  f->scale = P;
  // The box starts inside out, left and top at the screen size and right and bottom at zero, so
  // the first Unite replaces all four sides.
  f->box = PickBox{g_renderer->m_width, g_renderer->m_height, 0, 0, rhw};
  float lr = 1, lg = 1, lb = 1;
  o->GetLightColor(&lr, &lg, &lb);
  // Light scales only red, green and blue; alpha comes from the object's colour alone.
  f->A = float(o->m_color >> 24 & 0xFF);
  f->R = float(o->m_color >> 16 & 0xFF) * lr;
  f->G = float(o->m_color >> 8 & 0xFF) * lg;
  f->B = float(o->m_color & 0xFF) * lb;
}

// The quad of an act layer at the character's place; false when wholly off the screen or at or
// behind the camera.
bool BuildLayerQuad(const GameObject& o, const PlayerCharacter::LayerDraw& f, const CActLayer& layer,
                    const SprImg* img, float dx, float dy, int depthIndex, bool overlay,
                    SpriteQuad* q) {
  const float screenW = float(g_renderer->m_width), screenH = float(g_renderer->m_height);
  // Images flagged as half width or half height are stretched to twice their stored size.
  const float W = float(img->width * (1 + img->isHalfWidth));
  const float H = float(img->height * (1 + img->isHalfHeight));
  const float xs = layer.xScale * o.m_zoom * f.scale, ys = layer.yScale * o.m_zoom * f.scale;
  const float lx = float(layer.x) + dx, ly = float(layer.y) + dy;
  q->image = img;
  q->top = f.sy + ly * ys;
  q->bottom = f.sy + (ly + H) * ys + 1.0f;
  // Mirroring swaps the horizontal edges instead of changing the image. With sx 300, lx -20, W 40
  // and xs 1.5, a plain quad runs from 270 to 331 and a mirrored one from 330 to 271.
  if (!layer.mirror) {
    q->left = f.sx + lx * xs;
    q->right = f.sx + (lx + W) * xs + 1.0f;
  } else {
    q->left = f.sx + (lx + W) * xs;
    q->right = f.sx + lx * xs + 1.0f;
  }
  // Culling uses the edges before squash and shift. When this returns false, q is only partly
  // filled and must not be drawn.
  if (q->top >= screenH || q->bottom <= 0 || std::min(q->left, q->right) >= screenW ||
      std::max(q->left, q->right) <= 0)
    return false;
  // Squash has to precede the depth work below, which reads the final top and bottom.
  o.ApplySquashEffects(&q->top, &q->bottom);
  if (overlay) {
    // Overlay depth ignores the distance to the camera and depends only on the layer index and the
    // object's bias.
    q->topDepth = q->bottomDepth = 0.1f + kLayerDepthStep * float(depthIndex + o.m_depthBias - 20);
  } else {
    // Depth is the reciprocal of distance, so a larger value is nearer, and a higher index puts a
    // layer in front. Top and bottom get separate distances from the slope, as if the flat picture
    // leaned in the world.
    const float k = float(o.m_depthBias + depthIndex + 3) * kLayerDepthStep;
    const float dt = o.m_isLyingFlat ? f.d - (q->top - f.sy) * g_spriteSlopeFlat
                                     : f.d + (q->top - f.sy) * g_spriteSlope;
    const float db = o.m_isLyingFlat ? f.d - (q->bottom - f.sy) * g_spriteSlopeFlat
                                     : f.d + (q->bottom - f.sy) * g_spriteSlope;
    if (dt < kNearestDivisor || db < kNearestDivisor) return false;
    q->topDepth = 1.0f / dt + k + f.e;
    q->bottomDepth = 1.0f / db + k + f.e;
  }
  q->left += f.shift;
  q->right += f.shift;
  return true;
}

uint32_t LayerColour(const GameObject& o, const PlayerCharacter::LayerDraw& f, const CActLayer& layer) {
  // The single colour replaces the whole result, alpha included, for all layers alike.
  if (o.m_useSingleColor && o.m_singleColor != GameObject::kNoSingleColor) return o.m_singleColor;
  // Multiplies two 0-255 values: 200 with 127.5 gives 100. The cap matters when light pushes a
  // factor above 255, which would otherwise spill into the neighbouring channel.
  const auto ch = [](uint8_t v, float c) { return std::min<uint32_t>(255, uint32_t(v * c / 255.0f)); };
  return ch(layer.alpha, f.A) << 24 | ch(layer.red, f.R) << 16 | ch(layer.green, f.G) << 8 |
         ch(layer.blue, f.B);
}

}  // namespace

void PlayerCharacter::RenderLayers(const matrix& view) {
  if (!g_renderer) return;
  // A body without the current action is drawn, every layer with it, in the standing action of
  // its direction (DrawnAction); the action and frame the state runs on are kept.
  struct KeptMotion {
    // DrawLayer reads the action and frame from the members, so a substitute action must be
    // written there for the draw. The destructor puts the real ones back however the function is
    // left.
    PlayerCharacter* pc;
    int action, frame;
    ~KeptMotion() {
      pc->m_curAction = action;
      pc->m_curFrame = frame;
    }
  } kept{this, m_curAction, m_curFrame};
  if (const CActRes* body = m_layerAct[PL_BODY].get()) {
    const int action = DrawnAction(body, m_curAction);
    if (action >= 0 && action != m_curAction) {
      m_curAction = action;
      m_curFrame = 0;
    }
  }
  PlayerCharacter::LayerDraw f;
  ProjectCharacter(this, view, &f);
  const CImfRes* imf = m_drawImf.For(m_imfName);
  // This and the job factors change only the scale of the layers; the pixel ratio, shift and depth
  // bias already computed keep their values.
  ApplyZoomEffects(&f.scale);
  const int32_t job = GetJob();
  if ((job >= 4023 && job <= 4029) || job == 4045) f.scale *= 0.75f;
  else if (job >= 4030 && job <= 4044) f.scale *= 0.82f;
  // Job 4048 passes its bob offset on to the quads, while job 4047 only counts its bob height down
  // by one per draw.
  if (job == 4048) f.bob = float(GetBobOffset());
  else if (job == 4047 && m_bobHeight > 0) --m_bobHeight;

  // Direction 0-7 within the action group. The second modulo keeps it positive: action 35 on base
  // 32 gives 3, and a difference of -2 gives 6.
  const int v = ((m_curAction - m_baseAction) % 8 + 8) % 8;
  // Without an image-frame file the body is drawn before the head.
  const auto lookup = [&](int k) {
    return imf ? imf->GetLayerOrder(k, m_curAction, m_curFrame) : 1 - k;
  };
  bool headReached = false;
  int swap = 0;
  int special = 0;
  // Draws from back to front. In directions 2 to 5 the shield comes first, then body and head,
  // headgears, weapon and glow; in the others body and head come first and the shield last. The
  // image-frame file decides only the order of body and head.
  for (int m = 7; m >= 0; --m) {
    int logical;
    if (v >= 2 && v <= 5)
      logical = m == 7 ? 7 : (m == 6 || m == 5) ? lookup(m - 5) : 6 - m;
    else
      logical = (m == 7 || m == 6) ? lookup(m - 6) : 7 - m;
    // When the head comes before the body, the body's turn goes to logical 2, the middle headgear,
    // and the body takes the later turn of logical 2. The result is head, middle headgear, body,
    // then the other headgears.
    if (logical == 1) {
      headReached = true;
    } else if (headReached && logical == 0 && swap == 0) {
      logical = 2;
      swap = 1;
    } else if (swap == 1 && logical == 2) {
      logical = 0;
      swap = 2;
    }
    // An order value outside the eight layers falls back to the body, which keeps the array index
    // in range.
    if (logical < 0 || logical > 7) logical = 0;
    // Logical 2 and 4 stand for the middle and bottom headgear, the reverse of the layer indices.
    const int layer = logical == 2 ? 4 : logical == 4 ? 2 : logical;
    // Certain headgear ids need a second picture on top. The first pass draws the layer itself,
    // then special is set to 1-3 and the same layer is drawn again from the special files;
    // DrawLayer answers with 100 to end the loop.
    for (;;) {
      const bool drawn = DrawLayer(layer, m, &special, &f);
      if (!drawn) break;
      if (special == 100) {
        special = 0;
        break;
      }
      if (layer == PL_HEADGEAR_MID && (m_accessoryMid == 288 || m_accessoryMid == 289))
        special = 1;
      else if (layer == PL_HEADGEAR_MID && (m_accessoryMid == 292 || m_accessoryMid == 293))
        special = 2;
      else if (layer == PL_HEADGEAR_TOP && (m_accessoryTop == 290 || m_accessoryTop == 291))
        special = 3;
      else
        break;
    }
  }
  // With at least one quad queued, the pick box is registered along with the screen point;
  // otherwise only the screen position is updated.
  if (f.drawn > 0)
    AddPickBox(f.box, ScreenCoord(f.sx), ScreenCoord(f.sy));
  else
    SetScreenPos(f.sx, f.sy);
  m_drawnOnce = 1;
}

bool PlayerCharacter::DrawLayer(int L, int m, int* special, LayerDraw* draw) {
  LayerDraw& f = *draw;
  const CActRes* act = m_layerAct[L].get();
  const CSprRes* spr = m_layerSpr[L].get();
  // Both resources are required; the palette fallback and image lookup below rely on spr being
  // set.
  if (!act || !spr) return false;
  if (L >= PL_WEAPON && !ShowsWeapon(m_curAction)) return false;
  if (*special >= 1 && *special <= 3) {
    static const char* const kSuffix[3] = {"_요정의귀", "_눈가리개", "_헬름"};
    const char* sexFolder = JobResourceNames::At(g_session.m_sexFolderNames, m_sex);
    const std::string stem = std::string(Korean("sprite\\악세사리\\")) + sexFolder + "\\" +
                             sexFolder + Korean(kSuffix[*special - 1]);
    auto* sa = m_drawSpecialAct[*special - 1].For(stem + ".act");
    auto* ss = m_drawSpecialSpr[*special - 1].For(stem + ".spr");
    // The pair is exchanged only when both files loaded, since the act's image numbers refer to
    // its own sprite.
    if (sa && ss) {
      act = sa;
      spr = ss;
    }
    *special = 100;
  }
  if (L == PL_HEAD && IsOrcFace(m_option)) {
    static const std::string kOrcAct = Korean("이팩트\\orcface.act");
    static const std::string kOrcSpr = Korean("이팩트\\orcface.spr");
    auto* oa = m_drawOrcAct.For(kOrcAct);
    auto* os = m_drawOrcSpr.For(kOrcSpr);
    if (oa && os) {
      act = oa;
      spr = os;
    }
  }
  // Checked after the replacements above, because the substituted act may have fewer frames than
  // the layer's own.
  if (m_curFrame >= act->GetFrameCount(m_curAction)) return false;

  const int32_t job = GetJob();
  int action = m_curAction, frame = m_curFrame;
  int g = -1;
  if (job >= 4046 && job <= 4048 && L >= 1 && L <= 4 && TaekwonHeadFrame(m_curAction, m_curFrame, m_sex, &g)) {
    action = g;
    frame = 0;
  }
  const CActRes* headAct = m_layerAct[PL_HEAD].get();
  const int headCount = headAct ? headAct->GetFrameCount(m_curAction) : 0;
  const int count = act->GetFrameCount(m_curAction);
  // A layer with a whole multiple of the head's frame count holds several animation steps per head
  // frame: 12 frames against 3 give 4 steps.
  const bool multiple = L != PL_HEAD && headCount > 0 && count % headCount == 0 && count / headCount > 1;
  if (multiple && g < 0 && L >= PL_HEADGEAR_BOTTOM && L <= PL_HEADGEAR_MID) {
    // Headgears run through these steps by time while the body frame stands. With k 4, frame 2,
    // delay 4 and 250 ms elapsed, 250 / 24 / 4 floors to 2, so frame 4 * 2 + 2 = 10 is shown. A
    // zero delay becomes 4 to avoid dividing by zero.
    const int k = count / headCount;
    float d = act->GetDelay(0);
    if (d == 0) d = 4;
    const uint32_t since = plat::TimeMs() - m_motionStartTime;
    const int s = int(std::floor(float(since) / 24.0f / d)) % k;
    frame = k * frame + s;
  }
  const CActFrame& actFrame = act->GetFrame(action, frame);
  // A head frame with more than one layer keeps its picture in the second; other layers use the
  // first.
  const size_t imageLayer = L == PL_HEAD && actFrame.m_layers.size() > 1 ? 1 : 0;
  if (actFrame.m_layers.size() <= imageLayer) return false;
  const CActLayer& layer = actFrame.m_layers[imageLayer];
  if (layer.imageIndex == -1) return false;
  const SprImg* img = spr->GetImage(layer.kind, layer.imageIndex);
  if (!img) return false;

  // The glow layer's frame event supplies the attack sound. It is only marked as pending here, and
  // before the culling below, so a character outside the screen still leaves its sound.
  if (L == PL_WEAPON_GLOW && actFrame.m_eventIndex >= 0) {
    const char* event = act->GetEventName(actFrame.m_eventIndex);
    if (event && std::strstr(event, ".wav")) {
      m_pendingSoundName = event;
      m_hasPendingSound = 1;
    }
  }

  float dx = 0, dy = 0;
  if (L == PL_HEAD) {
    // Moves the head so that its anchor falls on the body's, and keeps the offset for the
    // headgears.
    if (const CActRes* body = m_layerAct[PL_BODY].get())
      if (AnchorDelta(body->GetFrame(action, frame), actFrame, &dx, &dy)) {
        f.headX = dx;
        f.headY = dy;
      }
  } else if (L >= PL_HEADGEAR_BOTTOM && L <= PL_HEADGEAR_MID) {
    float ax = 0, ay = 0;
    // The headgear's anchor is laid on the head's, then moved along with the head. Head anchor
    // (0,-30), gear anchor (1,-28) and head offset (2,-5) give (1,-7).
    if (headAct && AnchorDelta(headAct->GetFrame(g >= 0 ? g : m_curAction, g >= 0 ? 0 : m_curFrame),
                               actFrame, &ax, &ay)) {
      dx += ax;
      dy += ay;
    }
    dx += f.headX;
    dy += f.headY;
  }
  int ix = int(dx), iy = int(dy);
  GetEffectOffset(L == PL_HEAD ? 1 : 2, &ix, &iy, nullptr, nullptr);

  SpriteQuad q;
  if (!BuildLayerQuad(*this, f, layer, img, float(ix), float(iy), m_isOverlay ? m : f.drawn,
                      m_isOverlay != 0, &q))
    return false;
  // The extra 0.001 equals about 111 layer steps, so it outweighs the ordinary step between
  // layers.
  if (L == PL_WEAPON) {
    q.topDepth += 0.001f;
    q.bottomDepth += 0.001f;
  }
  q.color = LayerColour(*this, f, layer);
  q.angle = float(m_angle + layer.angle);
  GetEffectAngle(&q.angle);
  // Only body and head make up the clickable area, measured before effects and bob change the
  // quad.
  if (m_collectPickBox && L <= PL_HEAD) Unite(&f.box, q);

  const uint32_t* pal = L == PL_BODY && m_usePalName ? NamedPalette(m_drawBodyPal, m_palName, spr)
                        : L == PL_HEAD && m_headPalette
                            ? NamedPalette(m_drawHeadPal, m_headPaletteName, spr)
                            : spr->m_pal;
  uint32_t flags = kLayerOpaque;
  if (L == PL_HEADGEAR_BOTTOM || L == PL_HEADGEAR_TOP) flags = kLayerTranslucent;
  if (L == PL_HEADGEAR_MID) flags = m_accessoryMid == 185 ? 0 : kLayerTranslucent;
  // These overrides run in rising priority: multi-step layers lose all flags, and the additive
  // effects below win over everything.
  if (multiple) flags = 0;
  if (((m_sprEffects & SE_ADDITIVE) && L <= PL_HEADGEAR_MID) ||
      ((m_sprEffects & SE_BLUE_HALO) && L == PL_WEAPON))
    flags = kLayerAdditive;

  // Effect copies are queued before the layer's own quad, and the changes made to q take effect in
  // the draw below. The bob is subtracted afterwards, so it is also passed in for the glow copy to
  // apply.
  DrawLayerEffects(L, flags, pal, f.bob, &q);
  q.top -= f.bob;
  q.bottom -= f.bob;
  DrawSpriteQuad(q, pal, flags);
  DrawEffectOverlays(q, pal);
  ++f.drawn;
  return true;
}

void PlayerCharacter::DrawLayerEffects(int L, uint32_t flags, const uint32_t* pal, float bob,
                                       SpriteQuad* q) {
  const uint32_t fx = m_sprEffects;
  if (!fx) return;
  const float v = PlayerEffectUnit();
  const bool rising = (fx & (kEffectRise | kEffectLift)) != 0;
  const int k = m_effectStep;
  // The toggle flips once for each weapon quad, so the additional additive pass appears on every
  // second one.
  if ((fx & kEffectWeaponFlash) && L == PL_WEAPON && (m_weaponFlash ^= 1))
    DrawSpriteQuad(*q, pal, kLayerAdditive);
  if ((fx & SE_GLOW) && L <= PL_HEADGEAR_MID && !rising) {
    // The phase is shared by the layers and advances for each one drawn, so the pulse moves
    // several steps per frame.
    if (++m_glowPhase > 180) m_glowPhase = 0;
    SpriteQuad c = GrownBy(*q, v * (1.5f * GetSin(m_glowPhase) + 5.0f));
    // A smaller reciprocal depth places the glow behind the quad it surrounds.
    c.topDepth -= 0.00005f;
    c.bottomDepth -= 0.00005f;
    c.top -= bob;
    c.bottom -= bob;
    DrawSpriteQuad(c, pal, kLayerAdditive);
  }
  for (const auto& [bit, rgb] : {std::pair<uint32_t, uint32_t>{SE_BURST, 0x3737FFu},
                                 std::pair<uint32_t, uint32_t>{SE_GREEN_HALO, 0x056405u}}) {
    if (!(fx & bit) || (fx & kEffectLift)) continue;
    // Three slightly larger copies form the halo, with the effect step as their alpha, held at 255
    // once the step passes it.
    for (float s : {1.01f, 1.02f, 1.03f}) {
      SpriteQuad c = ScaledAboutCentre(*q, s);
      c.color = WithAlpha(rgb, k);
      DrawSpriteQuad(c, pal, kLayerAdditive);
    }
  }
  if ((fx & SE_ECHO) && !rising) {
    // Four copies move apart and fade as the step grows. A quad 100 high at step 10 and unit 1
    // sends them 50 pixels out with alpha 100; at step 30 they are fully transparent.
    const float s = v * (q->bottom - q->top) * float(k) * 0.05f;
    const float moves[4][2] = {{s, 0}, {-s, 0}, {0, s}, {0, -s}};
    for (const auto& mv : moves) {
      SpriteQuad c = *q;
      c.left += mv[0];
      c.right += mv[0];
      c.top += mv[1];
      c.bottom += mv[1];
      c.color = WithAlpha(0xFFFFFF, std::max(0, 150 - 5 * k));
      DrawSpriteQuad(c, pal, flags);
    }
  }
  if ((fx & SE_RINGS) && !rising) {
    if (++m_rayPhase > 199) m_rayPhase = 0;
    if (flags != kLayerAdditive) {
      for (int base = 5; base <= 20; base += 5) {
        // Four rings, 5 apart, grow and restart at 20. Phase 100 with base 15 gives 25, wrapped to
        // 5, with alpha 75. The sum stays below 40, so one subtraction is enough.
        float s = float(m_rayPhase) / 10.0f + float(base);
        if (s >= 20.0f) s -= 20.0f;
        SpriteQuad c = GrownBy(*q, v * s);
        c.color = WithAlpha(0xFFFFFF, int(100.0f - 5.0f * s));
        DrawSpriteQuad(c, pal, flags);
      }
      q->color = 0x96FFFFFFu;
    }
  }
  if (fx & SE_JITTER) {
    // Each edge gets its own random offset from -5 to 5 units, so the picture changes size as well
    // as place.
    q->top += float(GameRand() % 11 - 5) * v;
    q->bottom += float(GameRand() % 11 - 5) * v;
    q->left += float(GameRand() % 11 - 5) * v;
    q->right += float(GameRand() % 11 - 5) * v;
  }
  if (fx & kEffectRise) {
    // Climbs 20 units per step while fading: step 5 is 100 up with alpha 155, and from step 13 it
    // is invisible.
    const float lift = v * 20.0f * float(k);
    q->top -= lift;
    q->bottom -= lift;
    q->color = WithAlpha(q->color, std::max(0, 255 - 20 * k));
  }
  if (fx & kEffectLift) {
    // Runs the other way: the picture starts 500 units up and lands at step 25. Alpha is 0 through
    // step 10, then gains 17 per step to 255 at 25. Only the low byte of the step counts, so step
    // 256 acts as 0.
    const int c = uint8_t(k);
    const float lift = v * float(std::max(0, 500 - 20 * c));
    q->top -= lift;
    q->bottom -= lift;
    q->color = WithAlpha(q->color, c < 10 ? 0 : c <= 25 ? 17 * c - 170 : 255);
  }
}

void PlayerCharacter::RenderSpecial(const matrix& view) {
  if (!g_renderer) return;
  PlayerCharacter::LayerDraw f;
  ProjectCharacter(this, view, &f);
  const CActRes* act = m_layerAct[PL_BODY].get();
  const CSprRes* spr = m_layerSpr[PL_BODY].get();
  if (act && spr && m_curFrame < act->GetFrameCount(m_curAction)) {
    const uint32_t* pal = m_usePalName ? NamedPalette(m_drawBodyPal, m_palName, spr) : spr->m_pal;
    const CActFrame& frame = act->GetFrame(m_curAction, m_curFrame);
    // Unlike DrawLayer, this draws all layers of the body frame, without anchors, headgears or
    // sprite effects, and each of them counts towards the pick box.
    for (const CActLayer& layer : frame.m_layers) {
      if (layer.imageIndex == -1) continue;
      const SprImg* img = spr->GetImage(layer.kind, layer.imageIndex);
      if (!img) continue;
      SpriteQuad q;
      if (!BuildLayerQuad(*this, f, layer, img, 0, 0, f.drawn, m_isOverlay != 0, &q)) continue;
      q.color = LayerColour(*this, f, layer);
      q.angle = float(m_angle + layer.angle);
      if (m_collectPickBox) Unite(&f.box, q);
      DrawSpriteQuad(q, pal, kLayerOpaque);
      ++f.drawn;
    }
  }
  if (f.drawn > 0)
    AddPickBox(f.box, ScreenCoord(f.sx), ScreenCoord(f.sy));
  else
    SetScreenPos(f.sx, f.sy);
  m_drawnOnce = 1;
}

void PlayerCharacter::UpdatePositionTrail(int kind) {
  // Without an elapsed frame nothing is counted, so repeated draws do not speed up the trail.
  if (GetElapsedFrames() == 0) return;
  const int p = kind == 1 ? 12 : 7;
  if (!m_trailStarted) {
    m_trailStarted = true;
    m_trailPoint[0] = m_pos.x;
    m_trailPoint[1] = m_pos.y;
    m_trailPoint[2] = m_pos.z;
  }
  // The counter runs from 1 to 2p and drops an effect at p and 2p, the two effects taking turns;
  // kind 1 drops at 12 and 24. Both kinds share the counter and the stored point.
  if (++m_trailCounter > 2 * p) m_trailCounter = 1;
  if (m_trailCounter != p && m_trailCounter != 2 * p) return;
  const float dx = m_pos.x - m_trailPoint[0], dz = m_pos.z - m_trailPoint[2];
  m_trailPoint[0] = m_pos.x;
  m_trailPoint[1] = m_pos.y;
  m_trailPoint[2] = m_pos.z;
  // Standing still drops nothing, and leaving here also prevents a division by a zero length
  // below.
  if (dx == 0 && dz == 0) return;
  const float length = std::sqrt(dx * dx + dz * dz);
  const float c = dx / length;
  int a = 180;
  // Finds the arc cosine by search, rounding up to a whole degree; the small tolerance keeps an
  // exact match from slipping to the next one.
  for (int deg = 0; deg <= 180; ++deg)
    if (std::cos(float(deg) * 3.14159265f / 180.0f) <= c + 1e-6f) {
      a = deg;
      break;
    }
  // The cosine cannot tell the two sides apart, so negative dz selects the other half circle.
  // Moving along -z gives 90, then 270, and with the 135 turn 405, wrapped to 45.
  if (dz / length < 0) a = 360 - a;
  a += 135;
  if (a >= 360) a -= 360;
  GameMode* gm = g_modeMgr.GetGameMode();
  if (!gm) return;
  // The stored point was already moved, so the effect appears at the character's present place.
  const vector3d point{m_trailPoint[0], m_trailPoint[1], m_trailPoint[2]};
  const bool first = m_trailCounter == p;
  if (kind == 1)
    gm->AddDisplayObject(point, first ? 326 : 327, 333, a);
  else if (m_effectStep > 7)
    gm->AddDisplayObject(point, first ? 447 : 448, 333, a);
}
