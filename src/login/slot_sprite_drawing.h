// The standing characters of the login windows (the select window's slots, the make window's
// preview, the merge window's slots): where each layer of body, hair and headgears goes by the
// attach points of their action frames, and the blit of those layers onto a window's surface.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "login/ui_select_char_wnd.h"

class CActRes;
class CDrawSurface;
class CPaletteRes;
class CSprRes;

// One blit: resource layer (0 body, 1 hair, 2-4 lower, upper, middle headgear), the special
// sprite drawn in its place (0 none, 1 fairy ears, 2 blindfold, 3 helm), the action frame and its
// layer, and the window position of that layer's top-left corner.
struct SlotBlit {
  int layer = 0;
  int special = 0;
  int action = 0, frame = 0;
  int frameLayer = 0;
  int x = 0, y = 0;
  bool operator==(const SlotBlit&) const = default;
};

// The loaded files of one standing character (null where a file is missing or unnamed).
struct SlotSprites {
  std::array<const CActRes*, 5> acts{};
  std::array<const CSprRes*, 5> sprs{};
  std::array<const CActRes*, 4> specialActs{};  // [1] to [3]
  std::array<const CSprRes*, 4> specialSprs{};
  const CPaletteRes* bodyPalette = nullptr;
  const CPaletteRes* hairPalette = nullptr;
};

// Loads the view's layers (only the first `layers` of them), its palettes and those special
// sprites of the account's `sex` that the upper and middle headgear ids ask for.
SlotSprites LoadSlotSprites(const SelectCharSlot& view, int32_t sex, int layers = 5,
                            int32_t upperHeadgear = 0, int32_t middleHeadgear = 0);

// The blits of one character by the layer rule. The head offset (body attach point minus hair
// attach point) starts at (0, 0) for each character, so one slot's headgear is never placed by
// another character's hair. Hair frames with a single layer draw it (the hair's own layer 1 when
// the frame has two).
std::vector<SlotBlit> PlaceSlotCharacter(const SelectCharSlot& view, const SlotSprites& sprites,
                                         int32_t upperHeadgear, int32_t middleHeadgear,
                                         uint32_t elapsedMs);

// The make window's preview: body and hair only, each moved by the image-frame offsets
// (`offsets[layer]`), the hair also by the attach points.
std::vector<SlotBlit> PlacePreviewCharacter(const SelectCharSlot& view, const SlotSprites& sprites,
                                            const std::array<std::array<int, 2>, 2>& offsets);

// Draws the blits onto a surface of w x h pixels (clipped to it), each palette image through the
// renderer's sprite-texture cache with the body's or hair's palette where the view names one.
void DrawSlotBlits(CDrawSurface* surface, int w, int h, const SelectCharSlot& view,
                   const SlotSprites& sprites, const std::vector<SlotBlit>& blits);
