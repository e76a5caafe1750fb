// Drawing a monster class's sprite frame into a window.
#include "windows/misc/monster_picture.h"

#include <algorithm>
#include <vector>

#include "core/resource_manager.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/sprite_texture_cache.h"
#include "session/tables/code_page_text.h"
#include "ui/ui_window.h"

namespace {

// Loads a monster's action and sprite files by name and draws the first frame of its first action,
// either the first layer centred on a point or all layers fitted into a box. Both entry points
// load through LoadMonsterSprite and then ask LayerTexture for each layer's texture and the
// image's place in it. The pointers held here are borrowed from the loaded resources and are used
// only during the call. If the files or the needed image cannot be had, nothing is drawn.
struct MonsterSprite {
  const CActFrame* frame = nullptr;
  const CSprRes* spr = nullptr;
};

bool LoadMonsterSprite(const std::string& name, MonsterSprite* out) {
  if (name.empty()) return false;
  const std::string base = std::string(Korean("몬스터\\")) + name;
  const std::string actName = base + ".act", sprName = base + ".spr";
  ResourceManager* rm = GetResourceManager();
  // Both files must exist before either is loaded, as a frame is of no use without its images.
  if (!rm->Exists(actName.c_str()) || !rm->Exists(sprName.c_str())) return false;
  auto* act = dynamic_cast<CActRes*>(rm->GetRes(actName.c_str()));
  auto* spr = dynamic_cast<CSprRes*>(rm->GetRes(sprName.c_str()));
  if (!act || !spr) return false;
  out->frame = &act->GetFrame(0, 0);
  out->spr = spr;
  // A frame without layers counts as a failure, so callers may read m_layers[0] without a test.
  return !out->frame->m_layers.empty();
}

// The layer's image as a texture and its place in it; null when it has none.
CTexture* LayerTexture(const CSprRes* spr, const CActLayer& layer, const SprImg** image, int* srcX,
                       int* srcY) {
  if (layer.imageIndex < 0 || !g_renderer) return nullptr;
  *image = spr->GetImage(layer.kind, layer.imageIndex);
  if (!*image) return nullptr;
  CTexture* texture = nullptr;
  SpriteTexRect rect;
  if (layer.kind == CSprRes::kPalImage) {
    const SpriteImage view = (*image)->View();
    // The cache is searched first and the texture is made only on a miss. Either call fills rect
    // with the image's place as a fraction of the page, turned into pixels below.
    texture = g_renderer->FindSpriteTexture(view, spr->m_pal, &rect);
    if (!texture) texture = g_renderer->GetSpriteTexture(view, spr->m_pal, &rect);
  } else {
    texture = (*image)->texture;
  }
  *srcX = std::max(int(rect.u0 * SpriteTextureCache::kPageSize), 0);
  *srcY = std::max(int(rect.v0 * SpriteTextureCache::kPageSize), 0);
  return texture;
}

// The layer's colour as the 0xAARRGGBB that DrawSprImage multiplies the image by.
uint32_t LayerColor(const CActLayer& layer) {
  return uint32_t(layer.alpha) << 24 | uint32_t(layer.red) << 16 | uint32_t(layer.green) << 8 |
         layer.blue;
}

uint32_t TexelToGdi(uint16_t t, uint32_t color) {
  // Swaps red and blue for DrawBox and drops the alpha: 0x00112233 becomes 0x00332211.
  const uint32_t rgb = TintArgb(Argb1555ToDib(t), color);
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

}  // namespace

void DrawMonsterFirstLayer(UIWindow* window, const std::string& name, int cx, int cy) {
  MonsterSprite sprite;
  if (!window->m_surface || !LoadMonsterSprite(name, &sprite)) return;
  const SprImg* image = nullptr;
  int srcX = 0, srcY = 0;
  const CActLayer& layer = sprite.frame->m_layers[0];
  CTexture* texture = LayerTexture(sprite.spr, layer, &image, &srcX, &srcY);
  if (!texture) return;
  const uint32_t color = LayerColor(layer);
  // An image stored at half size is stretched by 2, and the centring counts the stretched size: 60
  // pixels wide with factor 2 starts at cx - 60.
  const int fx = image->isHalfWidth ? 2 : 1, fy = image->isHalfHeight ? 2 : 1;
  if (image->width < 200 && image->height < 200) {
    window->m_surface->DrawSprImage(cx - image->width * fx / 2, cy - image->height * fy / 2,
                                    texture, srcX, srcY, image->width, image->height, false, fx, fy,
                                    color);
    return;
  }
  // TexelToGdi drops the alpha, so without this test a fully transparent layer would be painted
  // solid.
  if (color >> 24 == 0) return;
  // A large image at half its size: every second texel of every second row.
  std::vector<uint16_t> texels;
  if (!ReadSprTexels(texture, srcX, srcY, image->width, image->height, false, &texels)) return;
  // A quarter of the size is half of the halved picture: 240 pixels wide is drawn 120 wide from cx
  // - 60.
  const int x0 = cx - image->width / 4, y0 = cy - image->height / 4;
  for (int y = 0; y + 1 < image->height; y += 2)
    for (int x = 0; x + 1 < image->width; x += 2) {
      const uint16_t t = texels[size_t(y) * size_t(image->width) + size_t(x)];
      // The top bit of a texel is its alpha; texels without it leave the background visible.
      if (t & 0x8000) window->DrawBox(x0 + x / 2, y0 + y / 2, 1, 1, TexelToGdi(t, color));
    }
}

void DrawMonsterPictureInBox(UIWindow* window, const std::string& name, int bx, int by, int bw,
                             int bh) {
  MonsterSprite sprite;
  if (!window->m_surface || !LoadMonsterSprite(name, &sprite)) return;
  const std::vector<CActLayer>& layers = sprite.frame->m_layers;
  const CSprRes* spr = sprite.spr;
  // The first layer is centred in the box and the others are placed relative to it, so without its
  // image there is nothing to line up with.
  const SprImg* first = spr->GetImage(layers[0].kind, layers[0].imageIndex);
  if (!first) return;
  // Images stored at a reduced size are drawn enlarged by their factor.
  auto xFactor = [](const SprImg* i) { return i->isHalfWidth ? 2 : 1; };
  auto yFactor = [](const SprImg* i) { return i->isHalfHeight ? 2 : 1; };
  const int firstX = bx + (bw - first->width * xFactor(first)) / 2;
  const int firstY = by + (bh - first->height * yFactor(first)) / 2;
  for (const CActLayer& layer : layers) {
    const SprImg* image = nullptr;
    int srcX = 0, srcY = 0;
    CTexture* texture = LayerTexture(spr, layer, &image, &srcX, &srcY);
    if (!texture) continue;
    const int fx = xFactor(image), fy = yFactor(image);
    // A layer that would start left of or above the box is moved to its edge, not cropped there.
    int x = std::max(firstX + (layer.x - layers[0].x), bx);
    int y = std::max(firstY + (layer.y - layers[0].y), by);
    // The size is in source pixels, so the room left is divided by the factor: 50 pixels at factor
    // 2 leave 25 columns. A layer starting beyond the box ends up with no size and is skipped.
    const int w = std::min<int>(image->width, (bx + bw - x) / fx);
    const int h = std::min<int>(image->height, (by + bh - y) / fy);
    if (w <= 0 || h <= 0) continue;
    window->m_surface->DrawSprImage(x, y, texture, srcX, srcY, w, h, false, fx, fy,
                                    LayerColor(layer));
  }
}
