// Small pictures drawn from shapes for the windows' icons and buttons: the skills' icons, the
// post's items, the book reader's buttons and the item window's large item pictures. Each is a
// shaded shape with a dark outline on a see-through ground, so it reads as a thing, not a tile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/model_samples.h"
#include "datakit/sprite_writer.h"

namespace datakit {

// A w x h picture of 0xAARRGGBB pixels, 0 (clear) where nothing is painted. Coordinates are of
// pixel centres, so shapes may lie between pixels.
struct IconCanvas {
  int w, h;
  std::vector<uint32_t> px;
  IconCanvas(int width, int height) : w(width), h(height), px(size_t(w) * size_t(h), 0) {}
  void Put(int x, int y, uint32_t rgb);
  uint32_t At(int x, int y) const;
  void Ellipse(float cx, float cy, float rx, float ry, uint32_t rgb);
  // Clears an ellipse again (a hole in a shape).
  void Erase(float cx, float cy, float rx, float ry);
  void Rect(float x0, float y0, float x1, float y1, uint32_t rgb);
  // A stroke of `width` from (x0, y0) to (x1, y1), round at its ends.
  void Line(float x0, float y0, float x1, float y1, float width, uint32_t rgb);
  // A filled polygon (even-odd rule).
  void Polygon(const std::vector<std::pair<float, float>>& points, uint32_t rgb);
  // Every clear pixel beside a painted one (four neighbours) becomes `rgb`.
  void Outline(uint32_t rgb);
  // The painted pixels a little lighter toward the top left and darker toward the bottom right.
  void Shade();
  // The pixels with `key` for what is clear (an icon's bitmap).
  std::vector<uint32_t> Keyed(uint32_t key) const;
};

// The icon of a skill ("texture/유저인터페이스/item/<name>.bmp", 24 x 24, magenta see-through): a
// flame for Fire Bolt, a wall of flames for Fire Wall, a sword striking for Bash, a shield for
// Endure, a shout for Provoke, a cross for Heal, a cart for Vending, a sprout for the novice's
// basics; any other name a star in a colour of its own.
IconCanvas SkillIconPicture(const std::string& name);

// The icon of one of the post's items by its resource name (24 x 24): "lure", "sting", "vest",
// "card"; any other name a wrapped parcel.
IconCanvas PostItemIconPicture(const std::string& resource);

// A skill's icon for a skill's name (upper case, as "MG_FIREBOLT"), else a post item's.
IconCanvas IconPicture(const std::string& name);

// A quest's icon (32 x 32): "hunt" a target struck by an arrow, any other a signpost.
IconCanvas QuestIconPicture(const std::string& name);

// The book's five sprite buttons ("sprite/book/<name>.spr" and ".act", one action of one frame,
// index 0 see-through): read (an open book), bookmark (a ribbon), previous and next (arrows) and
// close (an X).
std::vector<SampleFile> BookButtonSprites();

// The picture of emotion `index` (32 x 32), in the emotion list's order: "!", "?", joy, a heart,
// ... a die; faces with their eyes, mouth and marks, or the sign itself.
IconCanvas EmotionPicture(int index);

// A card's large illustration (300 x 400, drawn to its edge): a hornet on a gold-framed card
// above its text box.
IconCanvas CardIllustrationPicture();

// A canvas as a one-image palette sprite centred on its point, in one action of one frame.
std::vector<SampleFile> OneImageSprite(const std::string& stem, const IconCanvas& canvas);

}  // namespace datakit
