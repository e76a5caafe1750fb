/*
 * Turns a character's view record into pictures on a window in three steps: load the files, work
 * out a list of blits, draw the list. Placement only computes positions and touches no surface, so
 * its result can be compared or reused. The layers hang together by attach points: the hair is set
 * on the body, and headgears on the hair. A blit holds indices, not pointers, so drawing must get
 * the same SlotSprites that placing got. The order of the list is the drawing order, later blits
 * lying over earlier ones.
 */
#include "login/slot_sprite_drawing.h"

#include <algorithm>
#include <string>

#include "core/resource_manager.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/sprite_texture_cache.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"

namespace {

// Indexed by the special number of a layer draw; entry 0 stands for no special and is not looked
// up.
constexpr const char* kSpecialSuffix[4] = {"", "_요정의귀", "_눈가리개", "_헬름"};

// The cast gives null when the resource is of another type, so callers test one pointer for both a
// missing and a wrong file. Nothing here frees the result.
template <typename T>
const T* LoadRes(const std::string& name) {
  if (name.empty()) return nullptr;
  return dynamic_cast<T*>(GetResourceManager()->GetRes(name.c_str()));
}

// (dx, dy) = a's first attach point minus b's, when both frames have one of the same kind.
bool AttachDelta(const CActFrame& a, const CActFrame& b, int* dx, int* dy) {
  // On failure *dx and *dy are left as they were, so callers set them to 0 first and may ignore
  // the result.
  if (a.m_attach.empty() || b.m_attach.empty()) return false;
  if (a.m_attach[0].attr != b.m_attach[0].attr) return false;
  *dx = a.m_attach[0].x - b.m_attach[0].x;
  *dy = a.m_attach[0].y - b.m_attach[0].y;
  return true;
}

// The frame layer a character layer draws: the body its layer 0, the hair its layer 1 (its only
// layer when it has one), a headgear its layer 0; -1 when the frame has none to draw.
int FrameLayerOf(const CActFrame& frame, int layer) {
  if (frame.m_layers.empty()) return -1;
  // The size test keeps the index valid for hair frames that have a single layer.
  const int index = layer == 1 && frame.m_layers.size() > 1 ? 1 : 0;
  return frame.m_layers[size_t(index)].imageIndex == -1 ? -1 : index;
}

}  // namespace

SlotSprites LoadSlotSprites(const SelectCharSlot& view, int32_t sex, int layers,
                            int32_t upperHeadgear, int32_t middleHeadgear) {
  SlotSprites s;
  // Capped at 5, the size of the arrays, whatever the caller passes. A layer needs both names, or
  // both its pointers stay null and placing skips it.
  for (int L = 0; L < std::min(layers, 5); ++L) {
    if (view.actNames[size_t(L)].empty() || view.sprNames[size_t(L)].empty()) continue;
    s.acts[size_t(L)] = LoadRes<CActRes>(view.actNames[size_t(L)]);
    s.sprs[size_t(L)] = LoadRes<CSprRes>(view.sprNames[size_t(L)]);
  }
  if (view.bodyPalette != 0) s.bodyPalette = LoadRes<CPaletteRes>(view.bodyPaletteName);
  if (view.hairPalette != 0) s.hairPalette = LoadRes<CPaletteRes>(view.hairPaletteName);
  const auto& sexes = g_session.m_sexFolderNames;
  // Special sprites stand in for headgear layers, so a view of body and hair alone is done here.
  // The sex must also index a folder name that is not null, as the path is built from it.
  if (layers <= 2 || sex < 0 || size_t(sex) >= sexes.size() || !sexes[size_t(sex)]) return s;
  const std::string folder = sexes[size_t(sex)];
  // Only the special draws the layer order makes are looked for.
  for (const SlotLayerDraw& d : SlotLayerOrder(upperHeadgear, middleHeadgear)) {
    const int k = d.special;
    // Keeps k inside the arrays of 4 and leaves out layers the caller did not ask for or the view
    // does not name.
    if (k < 1 || k > 3 || d.layer >= layers || view.actNames[size_t(d.layer)].empty()) continue;
    const std::string stem =
        Korean("악세사리\\") + folder + "\\" + folder + Korean(kSpecialSuffix[k]);
    s.specialActs[size_t(k)] = LoadRes<CActRes>(stem + ".act");
    s.specialSprs[size_t(k)] = LoadRes<CSprRes>(stem + ".spr");
  }
  return s;
}

std::vector<SlotBlit> PlaceSlotCharacter(const SelectCharSlot& v, const SlotSprites& s,
                                         int32_t upperHeadgear, int32_t middleHeadgear,
                                         uint32_t elapsedMs) {
  std::vector<SlotBlit> out;
  int headX = 0, headY = 0;  // this character's own, never the previous one's
  const int action = v.action, frame = v.frame;
  // The head offset is set while the hair is placed and read by layers 2 and up, so a headgear
  // that came before the hair would be placed with (0, 0).
  for (const SlotLayerDraw& d : SlotLayerOrder(upperHeadgear, middleHeadgear)) {
    const int L = d.layer;
    if (v.actNames[size_t(L)].empty() || v.sprNames[size_t(L)].empty()) continue;
    const CActRes* act = d.special ? s.specialActs[size_t(d.special)] : s.acts[size_t(L)];
    const CSprRes* spr = d.special ? s.specialSprs[size_t(d.special)] : s.sprs[size_t(L)];
    if (!act || !spr) continue;
    int shown = frame, dx = 0, dy = 0;
    if (L == 1) {
      if (s.acts[0] &&
          AttachDelta(s.acts[0]->GetFrame(action, frame), act->GetFrame(action, frame), &dx, &dy))
        headX = dx, headY = dy;
    } else if (L >= 2) {
      if (const CActRes* hair = s.acts[1]) {
        // A headgear may have another number of frames than the hair, so its frame is chosen from
        // both counts, its delay and the elapsed time. Without hair it keeps the view's frame.
        shown = HeadgearFrame(int(hair->GetAction(action).size()), int(act->GetAction(action).size()),
                              act->GetDelay(action), elapsedMs, frame);
        AttachDelta(hair->GetFrame(action, frame), act->GetFrame(action, shown), &dx, &dy);
      }
      // The two offsets add up to body minus headgear. With attach points body (0, -60), hair (2,
      // -5) and headgear (1, 3), the head offset is (-2, -55) and the headgear's own (1, -8),
      // together (-1, -63).
      dx += headX, dy += headY;
      // These two ids raise the upper headgear by 7 pixels; the other layers stay put.
      if (L == 3 && (upperHeadgear == 181 || upperHeadgear == 197)) dy -= 7;
    }
    const CActFrame& f = act->GetFrame(action, shown);
    const int fl = FrameLayerOf(f, L);
    if (fl < 0) continue;
    const CActLayer& layer = f.m_layers[size_t(fl)];
    // Records the frame really shown, so that drawing finds the same layer again.
    out.push_back({L, d.special, action, shown, fl, v.x + layer.x + dx, v.y + layer.y + dy});
  }
  return out;
}

std::vector<SlotBlit> PlacePreviewCharacter(const SelectCharSlot& v, const SlotSprites& s,
                                            const std::array<std::array<int, 2>, 2>& offsets) {
  std::vector<SlotBlit> out;
  for (int L = 0; L < 2; ++L) {
    const CActRes* act = s.acts[size_t(L)];
    if (!act || !s.sprs[size_t(L)]) continue;
    const CActFrame& f = act->GetFrame(v.action, 0);
    // Frame 0 is used throughout, so the preview stands still. The body's offset does not carry
    // over to the hair, which has its own entry in `offsets`.
    int dx = offsets[size_t(L)][0], dy = offsets[size_t(L)][1];
    int ax = 0, ay = 0;
    if (L == 1 && s.acts[0] && AttachDelta(s.acts[0]->GetFrame(v.action, 0), f, &ax, &ay))
      dx += ax, dy += ay;
    const int fl = FrameLayerOf(f, L);
    if (fl < 0) continue;
    const CActLayer& layer = f.m_layers[size_t(fl)];
    out.push_back({L, 0, v.action, 0, fl, v.x + layer.x + dx, v.y + layer.y + dy});
  }
  return out;
}

void DrawSlotBlits(CDrawSurface* surface, int w, int h, const SelectCharSlot& v,
                   const SlotSprites& s, const std::vector<SlotBlit>& blits) {
  (void)v;
  if (!surface || !g_renderer) return;
  for (const SlotBlit& b : blits) {
    const CActRes* act = b.special ? s.specialActs[size_t(b.special)] : s.acts[size_t(b.layer)];
    const CSprRes* spr = b.special ? s.specialSprs[size_t(b.special)] : s.sprs[size_t(b.layer)];
    if (!act || !spr) continue;
    const CActLayer& layer = act->GetFrame(b.action, b.frame).GetLayer(b.frameLayer);
    const SprImg* image = spr->GetImage(layer.kind, layer.imageIndex);
    if (!image) continue;
    CTexture* texture = nullptr;
    // The full-page rect stays for images that bring their own texture, so their source starts at
    // (0, 0). For palette images the cache fills in where on its page the picture lies.
    SpriteTexRect rect{0, 0, 1, 1};
    if (layer.kind == CSprRes::kPalImage) {
      const uint32_t* palette = spr->m_pal;
      // The body and hair palettes replace the sprite's own only for the plain layers 0 and 1;
      // headgears and special sprites keep theirs.
      if (b.special == 0 && b.layer == 0 && s.bodyPalette) palette = s.bodyPalette->m_pal;
      if (b.special == 0 && b.layer == 1 && s.hairPalette) palette = s.hairPalette->m_pal;
      const SpriteImage view = image->View();
      texture = g_renderer->FindSpriteTexture(view, palette, &rect);
      // Asked for only when the lookup finds no texture; if this gives none either, the blit is
      // skipped.
      if (!texture) texture = g_renderer->GetSpriteTexture(view, palette, &rect);
    } else {
      texture = image->texture;
    }
    if (!texture) continue;
    int x = b.x, y = b.y, iw = image->width, ih = image->height;
    int srcX = int(rect.u0 * SpriteTextureCache::kPageSize);
    int srcY = int(rect.v0 * SpriteTextureCache::kPageSize);
    // Cutting at the left moves the source by the same amount: x = -5 with width 20 becomes source
    // + 5, width 15, x = 0. x is reset last because the other two steps use it.
    if (x < 0) srcX -= x, iw += x, x = 0;
    if (y < 0) srcY -= y, ih += y, y = 0;
    iw = std::min(iw, w - x), ih = std::min(ih, h - y);
    // A picture wholly outside the surface ends with a width or height of 0 or less.
    if (iw <= 0 || ih <= 0) continue;
    surface->DrawSprImage(x, y, texture, srcX, srcY, iw, ih, layer.mirror != 0, 1, 1);
  }
}
