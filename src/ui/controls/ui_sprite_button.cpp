/*
 * Draws a button from one frame of an action resource, whose layers refer to images of a sprite
 * resource, and advances the animation by one frame per draw. SetSprName derives both resource
 * names from one, and Resources looks both up at each use, so the button keeps no pointers to
 * them. The size queries look at a frame's first layer alone, and OnDraw centres that layer's
 * image and places the others relative to it. Mouse presses and moves are also handed to the root
 * window.
 */
#include "ui/controls/ui_sprite_button.h"

#include <algorithm>

#include "core/resource_manager.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/sprite_texture_cache.h"
#include "engine/texture.h"
#include "ui/ui_window_mgr.h"

void UISpriteButton::SetSprName(const char* fileName) {
  std::string base = fileName ? fileName : "";
  const size_t n = base.size();
  // Only a dot followed by three characters without a path separator counts as an extension.
  // "btn.spr" is cut to "btn.", "btn" gains a dot, and "x.a\b" is left whole and gains one too.
  const bool hasExtension =
      n >= 4 && base[n - 4] == '.' && base.find_first_of("\\/", n - 3) == std::string::npos;
  if (hasExtension)
    base.resize(n - 3);
  else
    base += '.';
  m_sprName = base + "spr";
  m_actName = base + "act";
}

bool UISpriteButton::Resources(CActRes** act, CSprRes** spr) {
  ResourceManager* rm = GetResourceManager();
  if (m_actName.empty() || m_sprName.empty()) return false;
  *act = dynamic_cast<CActRes*>(rm->GetRes(m_actName.c_str()));
  *spr = dynamic_cast<CSprRes*>(rm->GetRes(m_sprName.c_str()));
  // The casts give null for a missing resource or one of another type. On failure one pointer may
  // still be set, so callers must go by the result.
  return *act && *spr;
}

// Writes the sizes only on success, so the getters answer 0 otherwise. A first layer of any other
// kind than a palette image also fails here, although OnDraw can place a frame by it.
bool UISpriteButton::FirstImageSize(int action, int frame, int* w, int* h) {
  CActRes* act = nullptr;
  CSprRes* spr = nullptr;
  if (!Resources(&act, &spr)) return false;
  const CActFrame& f = act->GetFrame(action, frame);
  if (f.m_layers.empty()) return false;
  const CActLayer& first = f.m_layers[0];
  // Indexes come from the file: a damaged one names no image.
  if (first.kind != CSprRes::kPalImage) return false;
  const SprImg* image = spr->GetImage(CSprRes::kPalImage, first.imageIndex);
  if (!image) return false;
  *w = image->width;
  *h = image->height;
  return true;
}

int UISpriteButton::GetFrameWidth(int action, int frame) {
  int w = 0, h = 0;
  return FirstImageSize(action, frame, &w, &h) ? w : 0;
}

int UISpriteButton::GetFrameHeight(int action, int frame) {
  int w = 0, h = 0;
  return FirstImageSize(action, frame, &w, &h) ? h : 0;
}

void UISpriteButton::OnDraw() {
  CActRes* act = nullptr;
  CSprRes* spr = nullptr;
  if (!Resources(&act, &spr)) return;
  const CActFrame& frame = act->GetFrame(m_actionIndex, m_frameIndex);
  // A first layer of index -1 draws nothing and holds the animation.
  if (!frame.m_layers.empty() && frame.m_layers[0].imageIndex == -1) return;
  // Every layer is placed by the first layer's image, of whichever kind; a frame whose first
  // image is missing draws nothing.
  const SprImg* firstImage =
      frame.m_layers.empty()
          ? nullptr
          : spr->GetImage(frame.m_layers[0].kind, frame.m_layers[0].imageIndex);
  const bool placed = firstImage != nullptr;
  const int w0 = placed ? firstImage->width : 0, h0 = placed ? firstImage->height : 0;
  for (size_t i = 0; placed && i < frame.m_layers.size(); ++i) {
    const CActLayer& layer = frame.m_layers[i];
    // Layers already drawn stay. Leaving the method, not just the loop, skips the frame step at
    // the end, so the next draw shows the same frame.
    if (layer.imageIndex == -1) return;  // stops drawing and the animation
    const SprImg* image = spr->GetImage(layer.kind, layer.imageIndex);
    if (!image || !m_surface) continue;
    CTexture* texture = nullptr;
    SpriteTexRect rect;
    if (layer.kind == CSprRes::kPalImage) {
      if (!g_renderer) continue;
      const SpriteImage view = image->View();
      // A palette image has no texture of its own here: the cache is searched first and asked to
      // supply one only on a miss. Both calls fill rect with the image's place on the texture.
      texture = g_renderer->FindSpriteTexture(view, spr->m_pal, &rect);
      if (!texture) texture = g_renderer->GetSpriteTexture(view, spr->m_pal, &rect);
    } else {
      texture = image->texture;
    }
    if (!texture) continue;
    const CActLayer& first = frame.m_layers[0];
    // In a 40-pixel button with a 24-pixel first image, a layer 5 to the right of the first starts
    // at 20 + 5 - 12 = 13. The layer's own width plays no part.
    int x = m_w / 2 + (layer.x - first.x) - w0 / 2;
    int y = m_h / 2 + (layer.y - first.y) - h0 / 2;
    int w = image->width, h = image->height;
    // The rect holds fractions of a cache page, and DrawSprImage is given pixels.
    int srcX = int(rect.u0 * SpriteTextureCache::kPageSize);
    int srcY = int(rect.v0 * SpriteTextureCache::kPageSize);
    // Clipped to the button: a cut at the left or top moves the texture start along.
    if (x < 0) srcX -= x, w += x, x = 0;
    if (y < 0) srcY -= y, h += y, y = 0;
    // An image wholly outside the button leaves a negative size, which becomes 0 and is skipped.
    w = std::max(0, std::min(w, m_w - x));
    h = std::max(0, std::min(h, m_h - y));
    if (w == 0 || h == 0) continue;
    // The casts come before the shifts because an alpha of 128 or more moved up 24 bits would not
    // fit a signed int.
    const uint32_t color = uint32_t(layer.alpha) << 24 | uint32_t(layer.red) << 16 |
                           uint32_t(layer.green) << 8 | layer.blue;
    m_surface->DrawSprImage(x, y, texture, std::max(srcX, 0), std::max(srcY, 0), w, h, false, 1, 1,
                            color);
  }
  if (!m_animate) return;
  ++m_frameIndex;
  // The action index is checked before GetFrameCount uses it; a bad one restarts at action 0,
  // frame 0. Otherwise the frame wraps: after frame 3 of 4 comes 0.
  if (m_actionIndex < 0 || size_t(m_actionIndex) >= act->GetActionCount()) {
    m_actionIndex = 0;
    m_frameIndex = 0;
  }
  if (m_frameIndex >= act->GetFrameCount(m_actionIndex)) m_frameIndex = 0;
}

void UISpriteButton::OnLBtnDown(int x, int y) {
  if (!m_disabled) {
    windowMgr.SetCapture(this);
    m_state = 2;
    Invalidate();
  }
  UIWindow* root = GetRoot();
  // The root gets the press even when the button is disabled. The comparison stops a button that
  // is its own root from calling itself without end.
  if (root != this) root->OnLBtnDown(x + m_x, y + m_y);
}

void UISpriteButton::OnMouseMove(int x, int y) {
  UIWindow* root = GetRoot();
  if (root != this) root->OnMouseMove(x + m_x, y + m_y);
}
