// Icons and buttons drawn from shapes.
#include "datakit/icon_art.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "datakit/actor_sprite_kit.h"
#include "datakit/item_sprite_kit.h"

namespace datakit {

namespace iconart {

// Colours in these drawings are plain 0xRRGGBB. The canvas adds the top byte itself when it stores
// a pixel, so a constant such as this one must not carry it.
constexpr uint32_t kInk = 0x201810;

// The colour scaled by `f` (above 1 lighter), each channel clamped.
uint32_t Scaled(uint32_t rgb, float f) {
  // Only the three colour bytes are rebuilt, so a top byte in the input is lost and the caller has
  // to put it back. The clamp keeps a bright channel from spilling into its neighbour: 0xF0 times
  // 1.22 is about 292 and becomes 255.
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const float c = float((rgb >> shift) & 0xFF) * f;
    out |= uint32_t(std::clamp(c, 0.0f, 255.0f)) << shift;
  }
  return out;
}

// A flame standing on (cx, bottom), `size` high: red outside, orange, then a yellow core.
void Flame(IconCanvas& c, float cx, float bottom, float size) {
  const struct {
    float scale;
    uint32_t rgb;
  } layers[] = {{1.0f, 0xD83010}, {0.68f, 0xF88C18}, {0.38f, 0xFFE868}};
  // The layers go from largest to smallest because each one paints over the last. The disc's
  // bottom is at bottom - 0.04 * size whatever the scale, so the inner flames sit low in the outer
  // one. For size 20 standing on y 22 the outer radius is 6, the disc's centre is at y 15.2 and
  // the tip falls above the canvas, where it is cut off.
  for (const auto& l : layers) {
    const float r = size * 0.3f * l.scale, cy = bottom - r - size * 0.04f;
    c.Ellipse(cx, cy, r, r, l.rgb);
    c.Polygon({{cx - r * 0.98f, cy - r * 0.2f},
               {cx + r * 0.98f, cy - r * 0.2f},
               {cx + r * 0.25f, cy - size * 0.95f * l.scale + r * 0.2f},
               {cx - r * 0.1f, cy - size * 0.75f * l.scale}},
              l.rgb);
  }
}

// A five-pointed star of outer radius `r`.
void Star(IconCanvas& c, float cx, float cy, float r, uint32_t rgb) {
  std::vector<std::pair<float, float>> points;
  // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. The quarter
  // turn taken off puts the first corner straight up, since y grows downwards.
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * 3.14159265f / 5 - 3.14159265f / 2;
    const float d = i % 2 ? r * 0.45f : r;
    points.push_back({cx + d * std::cos(a), cy + d * std::sin(a)});
  }
  c.Polygon(points, rgb);
}

// A straight sword from the hilt's end (x0, y0) to the point (x1, y1).
void Sword(IconCanvas& c, float x0, float y0, float x1, float y1) {
  // The two ends must differ, because the direction is divided by the length. From (4, 20) to (17,
  // 7) the length is about 18.4, and the guard, three tenths of the way along, lands near (7.9,
  // 16.1).
  const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  const float ux = dx / len, uy = dy / len;
  const float gx = x0 + ux * len * 0.3f, gy = y0 + uy * len * 0.3f;  // the guard
  c.Line(gx, gy, x1, y1, 2.6f, 0xD0D8E8);
  c.Line(gx + ux, gy + uy, x1 - ux, y1 - uy, 0.8f, 0xF8FCFF);  // the edge's light
  // The guard runs along the blade's direction turned by a right angle, 3.5 pixels to either side.
  // It is drawn before the grip and the pommel, so the grip's end lies over its middle.
  c.Line(gx - uy * 3.5f, gy + ux * 3.5f, gx + uy * 3.5f, gy - ux * 3.5f, 2.0f, 0xC8A030);
  c.Line(x0, y0, gx, gy, 2.0f, 0x6A3A18);
  c.Ellipse(x0, y0, 1.4f, 1.4f, 0xC8A030);
}

// Finishes an icon: shading, then the dark outline.
IconCanvas Finished(IconCanvas c) {
  // The order matters: shading after the outline would tint the ink too, and the outline is meant
  // to stay one flat colour. The canvas comes in by value, so a caller's named canvas is left as
  // it was.
  c.Shade();
  c.Outline(kInk);
  return c;
}

}  // namespace iconart

using iconart::kInk;

void IconCanvas::Put(int x, int y, uint32_t rgb) {
  // The top byte marks a pixel as painted, which keeps painted black (0xFF000000) apart from an
  // empty pixel (0). Points off the canvas are dropped, so shapes may run over the border.
  if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | rgb;
}

// Gives the stored value with its top byte. A point off the canvas reads as 0, the same as an
// empty pixel.
uint32_t IconCanvas::At(int x, int y) const {
  return x >= 0 && y >= 0 && x < w && y < h ? px[size_t(y) * size_t(w) + size_t(x)] : 0;
}

// Sets the pixels of an ellipse to `value` as it is (0 clears them).
static void SetEllipse(IconCanvas& c, float cx, float cy, float rx, float ry, uint32_t value) {
  // The loops stay within the canvas, so the write needs no bounds check however far the ellipse
  // reaches. A pixel counts when its centre, half a pixel in from its corner, lies in the ellipse.
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float u = (float(x) + 0.5f - cx) / rx, v = (float(y) + 0.5f - cy) / ry;
      if (u * u + v * v <= 1) c.px[size_t(y) * size_t(c.w) + size_t(x)] = value;
    }
}

void IconCanvas::Ellipse(float cx, float cy, float rx, float ry, uint32_t rgb) {
  SetEllipse(*this, cx, cy, rx, ry, 0xFF000000u | rgb);
}

// Writing 0 makes the pixels empty again instead of painting them, so a later Outline also draws
// ink round the inside of the hole.
void IconCanvas::Erase(float cx, float cy, float rx, float ry) {
  SetEllipse(*this, cx, cy, rx, ry, 0);
}

void IconCanvas::Rect(float x0, float y0, float x1, float y1, uint32_t rgb) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      // The left and top edges belong to the rectangle and the right and bottom ones do not, so
      // two rectangles sharing an edge never overlap. From x 10.5 to 13.5 the centres 10.5, 11.5
      // and 12.5 pass, which is columns 10 to 12.
      if (fx >= x0 && fx < x1 && fy >= y0 && fy < y1) Put(x, y, rgb);
    }
}

void IconCanvas::Line(float x0, float y0, float x1, float y1, float width, uint32_t rgb) {
  // The floor on the squared length avoids dividing by zero when both ends are the same point; the
  // line then becomes a round dot.
  const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px0 = float(x) + 0.5f - x0, py0 = float(y) + 0.5f - y0;
      // t is the place on the segment nearest to the pixel's centre, 0 at the start and 1 at the
      // end. Clamping it gives the line round ends. A pixel is painted when that distance is at
      // most half the width: a level line at y 22 of width 1.2 takes rows 21 and 22.
      const float t = std::clamp((px0 * dx + py0 * dy) / len2, 0.0f, 1.0f);
      if (std::hypot(px0 - t * dx, py0 - t * dy) <= width / 2) Put(x, y, rgb);
    }
}

void IconCanvas::Polygon(const std::vector<std::pair<float, float>>& points, uint32_t rgb) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      bool inside = false;
      // Even-odd test: a ray from the pixel's centre flips `inside` at each side it crosses. j
      // trails i and starts at the last corner, which closes the shape without repeating its first
      // point. With no points the loop body never runs, so the wrapped start value of j is not
      // used.
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        // The first half of the test is true only when the side's ends lie on different sides of
        // the row, so yj - yi cannot be zero in the division.
        if ((yi > fy) != (yj > fy) && fx < (xj - xi) * (fy - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) Put(x, y, rgb);
    }
}

void IconCanvas::Outline(uint32_t rgb) {
  // Neighbours are looked up in a copy taken before any ink is laid. Reading the live pixels would
  // let fresh ink count as painted and spread right and down across the canvas as the scan goes
  // on.
  const std::vector<uint32_t> before = px;
  auto painted = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && before[size_t(y) * size_t(w) + size_t(x)] != 0;
  };
  // Ink goes only on empty pixels with a painted one directly left, right, above or below, so the
  // shape keeps its own pixels and grows by one. A shape that touches the canvas border gets no
  // ink on that side.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!painted(x, y) &&
          (painted(x - 1, y) || painted(x + 1, y) || painted(x, y - 1) || painted(x, y + 1)))
        Put(x, y, rgb);
}

void IconCanvas::Shade() {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t& p = px[size_t(y) * size_t(w) + size_t(x)];
      // Empty pixels must stay 0, or the outline and Keyed would take the background for part of
      // the drawing.
      if (p == 0) continue;
      // On a 24 x 24 canvas the factor runs from 1.22 in the top left corner, where t is -1, to
      // about 0.8 in the bottom right, where t is about 0.92. Light colours therefore reach the
      // clamp in Scaled near the top left.
      const float t =
          (float(x) / float(w) + float(y) / float(h)) - 1;  // -1 top left, 1 bottom right
      p = 0xFF000000u | iconart::Scaled(p & 0xFFFFFF, 1 - 0.22f * t);
    }
}

std::vector<uint32_t> IconCanvas::Keyed(uint32_t key) const {
  std::vector<uint32_t> out(px.size());
  // Empty pixels take the key colour and painted ones lose their top byte, giving plain colours
  // for a bitmap. A painted pixel that has exactly the key's colour can't be told from an empty
  // one afterwards.
  for (size_t i = 0; i < px.size(); ++i) out[i] = px[i] == 0 ? key : px[i] & 0xFFFFFF;
  return out;
}

// Later shapes cover earlier ones, so each branch draws from back to front. A name without a
// branch of its own still gets an icon, a star in a colour worked out from the name.
IconCanvas SkillIconPicture(const std::string& name) {
  using namespace iconart;
  IconCanvas c(24, 24);
  if (name == "MG_FIREBOLT") {
    Flame(c, 12, 22, 20);
  } else if (name == "MG_FIREWALL") {
    c.Rect(1, 19, 23, 22, 0x6A4A2A);  // the ground the fire stands on
    Flame(c, 5.5f, 20, 12);
    Flame(c, 18.5f, 20, 12);
    // The tall middle flame comes last so that it stands in front of the two at the sides.
    Flame(c, 12, 20, 17);
  } else if (name == "SM_BASH") {
    Sword(c, 4, 20, 17, 7);
    Star(c, 18, 6, 5.5f, 0xFFE040);  // the blow's flash at the point
  } else if (name == "SM_ENDURE") {
    c.Polygon({{3, 3}, {21, 3}, {21, 12}, {12, 22}, {3, 12}}, 0xC8A030);
    // The same shield again, drawn smaller, leaves the gold one showing as a rim.
    c.Polygon({{5, 5}, {19, 5}, {19, 11.5f}, {12, 19.5f}, {5, 11.5f}}, 0x5870B8);
    c.Rect(10.5f, 5, 13.5f, 18, 0xE8E0C0);  // a pale cross on the field
    c.Rect(5, 8.5f, 19, 11.5f, 0xE8E0C0);
  } else if (name == "SM_PROVOKE") {
    std::vector<std::pair<float, float>> burst;
    // Sixteen corners alternate between radius 11 and 7, which makes a burst with eight spikes.
    for (int i = 0; i < 16; ++i) {
      const float a = float(i) * 3.14159265f / 8, d = i % 2 ? 7.0f : 11.0f;
      burst.push_back({12 + d * std::cos(a), 12 + d * std::sin(a)});
    }
    c.Polygon(burst, 0xE03828);
    c.Rect(10.5f, 6, 13.5f, 14.5f, 0xFFF4D0);  // the shout's "!"
    c.Rect(10.5f, 16, 13.5f, 19, 0xFFF4D0);
  } else if (name == "AL_HEAL") {
    c.Ellipse(12, 12, 10, 10, 0xB8F0B0);
    c.Rect(9, 3.5f, 15, 20.5f, 0x38B848);
    c.Rect(3.5f, 9, 20.5f, 15, 0x38B848);
    // The pale cross is 1.5 pixels smaller than the green one on every side, so the green stays as
    // a border.
    c.Rect(10.5f, 5, 13.5f, 19, 0xF0FFF0);
    c.Rect(5, 10.5f, 19, 13.5f, 0xF0FFF0);
  } else if (name == "MC_VENDING") {
    c.Line(1.5f, 6, 5, 9, 1.6f, 0x6A3A18);  // the handle
    c.Rect(4, 8, 21, 16, 0xA86A30);         // the cart's box with its goods on top
    c.Rect(4, 11.5f, 21, 12.5f, 0x7A4A20);
    c.Ellipse(9, 7.5f, 3, 2.5f, 0xE04030);
    c.Ellipse(15.5f, 7.5f, 3, 2.5f, 0xF0C020);
    for (float x : {8.0f, 17.0f}) {
      c.Ellipse(x, 18.5f, 3.2f, 3.2f, 0x404040);
      c.Ellipse(x, 18.5f, 1.2f, 1.2f, 0xB0B0B0);
    }
  } else if (name == "NV_BASIC") {
    c.Ellipse(12, 21, 9, 3.5f, 0x7A5030);  // the soil
    c.Line(12, 19, 12, 9, 1.8f, 0x3A8A30);
    c.Polygon({{12, 12}, {6, 6}, {3, 9}, {7, 13}}, 0x58C048);
    c.Polygon({{12, 10}, {18, 3}, {21, 6}, {16, 11}}, 0x58C048);
  } else {
    uint32_t hash = 5381;
    // The bytes are read as unsigned, so a name outside ASCII gives the same colour whether or not
    // plain char is signed. The hash may overflow, which for an unsigned type just wraps.
    for (unsigned char ch : name) hash = hash * 33 + ch;
    // Setting the top bit of each channel keeps it between 128 and 255, so the star is never dark.
    // The name "A" hashes to 0x02B5E6 and gives the colour 0x82B5E6. Different names can end up
    // with the same colour.
    Star(c, 12, 12.5f, 10.5f, 0x808080 | (hash & 0x7F7F7F));
  }
  return Finished(c);
}

// Works like SkillIconPicture but is chosen by resource name. An unknown or empty name gets the
// last branch, a parcel tied with a red ribbon.
IconCanvas PostItemIconPicture(const std::string& resource) {
  using namespace iconart;
  IconCanvas c(24, 24);
  if (resource == "lure") {
    // A jar of honey on a string, a drop running down its side.
    c.Line(12, 1, 12, 6, 1.0f, 0xE8E0D0);
    c.Ellipse(12, 15, 8, 7.5f, 0xE0A020);
    c.Rect(6, 5.5f, 18, 9, 0xF0E8D8);  // the cloth over the lid
    c.Ellipse(9, 13, 2, 3, 0xFFE070);  // the shine
    c.Ellipse(17, 11.5f, 1.2f, 2.2f, 0xC07810);
  } else if (resource == "sting") {
    // A hornet's sting: a tapering black spike from a striped base.
    c.Polygon({{3.5f, 16}, {7.5f, 20}, {21.5f, 2.5f}}, 0x282020);
    c.Ellipse(5, 19, 4, 4, 0xF0C020);
    c.Line(2.5f, 17.5f, 6.5f, 21.5f, 1.4f, 0x302010);
  } else if (resource == "vest") {
    // A sleeveless vest of woven reeds, open at the neck.
    c.Polygon({{4, 3}, {9, 3}, {12, 10}, {15, 3}, {20, 3}, {21, 9}, {20, 22}, {4, 22}, {3, 9}},
              0x8AA040);
    for (int y = 6; y < 22; y += 3) c.Line(4, float(y), 20, float(y), 0.7f, 0x6A8030);
    c.Rect(11.5f, 10, 12.5f, 22, 0x4A5A20);  // the front's seam; then the arm holes cut out
    // The holes are ellipses round (2.5, 8) and (21.5, 8), 1.6 times as tall as they are wide. The
    // pixels are set to 0 directly because Put can only paint, and the 24 in the index has to
    // match the canvas width. Cutting before Finished lets the outline follow the holes.
    for (int x : {2, 3, 4, 20, 21, 22})
      for (int y = 5; y < 12; ++y)
        if (std::hypot(float(x) + 0.5f - (x < 12 ? 2.5f : 21.5f), (float(y) + 0.5f - 8) / 1.6f) <
            1.9f)
          c.px[size_t(y) * 24 + size_t(x)] = 0;
  } else if (resource == "card") {
    c.Rect(5, 2, 19, 22, 0xC8A030);
    c.Rect(6, 3, 18, 15, 0x9CC8E8);
    c.Rect(6, 16, 18, 21, 0xF0E8D0);
    // Three overlapping bands, each 2.6 pixels lower and half a pixel narrower in radius than the
    // one before, make a striped body that tapers downwards.
    for (int k = 0; k < 3; ++k)
      c.Ellipse(12, 7 + float(k) * 2.6f, 3.5f - float(k) * 0.5f, 1.4f, k % 2 ? 0x302010 : 0xF0C020);
    c.Ellipse(9, 6.5f, 2, 1.2f, 0xF8F8FF);  // the wings
    c.Ellipse(15, 6.5f, 2, 1.2f, 0xF8F8FF);
    c.Line(8, 18, 16, 18, 0.8f, 0x806040);  // the card's text
    c.Line(8, 19.8f, 14, 19.8f, 0.8f, 0x806040);
  } else {
    c.Rect(4, 6, 20, 20, 0xC8A070);
    c.Rect(11, 6, 13, 20, 0xC03030);
    c.Rect(4, 12, 20, 14, 0xC03030);
  }
  return Finished(c);
}

IconCanvas IconPicture(const std::string& name) {
  // A capital first letter together with an underscore marks a skill identifier: "MG_FIREBOLT"
  // goes to the skill icons and "lure" to the items. An item resource named in the same pattern
  // would get a skill's star, so new resource names should avoid it.
  const bool skill =
      !name.empty() && name[0] >= 'A' && name[0] <= 'Z' && name.find('_') != std::string::npos;
  return skill ? SkillIconPicture(name) : PostItemIconPicture(name);
}

// Any name other than "hunt" gives the signpost. The canvas is 32 x 32, not the 24 x 24 of the
// skill and item icons.
IconCanvas QuestIconPicture(const std::string& name) {
  using namespace iconart;
  IconCanvas c(32, 32);
  if (name == "hunt") {
    const uint32_t rings[] = {0xE03028, 0xF8F0E0, 0xE03028, 0xF8F0E0, 0xE03028};
    // The radii are 13, 10.4, 7.8, 5.2 and 2.6. The discs must go from large to small, as each
    // leaves only a ring of the one below it.
    for (int r = 0; r < 5; ++r)
      c.Ellipse(15, 17, 13 - float(r) * 2.6f, 13 - float(r) * 2.6f, rings[r]);
    c.Line(15, 17, 28, 4, 1.6f, 0x7A4A20);  // the arrow in the target's middle
    c.Polygon({{27, 2}, {31, 3}, {29, 5}, {30, 8}, {26, 6}}, 0xF0F0F0);
  } else {
    c.Rect(14, 6, 18, 31, 0x7A4A20);  // the post
    c.Polygon({{4, 5}, {24, 5}, {29, 9.5f}, {24, 14}, {4, 14}}, 0xD8B070);
    c.Line(7, 9.5f, 21, 9.5f, 1.0f, 0x7A5028);
    c.Polygon({{28, 16}, {8, 16}, {3, 20.5f}, {8, 25}, {28, 25}}, 0xC8A060);
    c.Line(11, 20.5f, 25, 20.5f, 1.0f, 0x7A5028);
  }
  return Finished(c);
}

std::vector<SampleFile> OneImageSprite(const std::string& stem, const IconCanvas& canvas) {
  const SprDesc spr = PaletteSpriteOf({canvas.w, canvas.h, canvas.px});
  ActDesc act;
  // One action with one frame is added first, so that the [0][0] on the next line has something to
  // refer to. The layer and a single delay then complete it.
  act.actions.push_back({ActFrameDesc{}});
  // Half the size is taken off in each direction to centre the picture: an 18 x 14 canvas gives -9
  // and -7. The division drops the fraction, so an odd size would sit half a pixel off.
  act.actions[0][0].layers.push_back(KitLayer(-canvas.w / 2, -canvas.h / 2, canvas.w, canvas.h));
  act.delays.push_back(4.0f);
  // The two files share a stem and differ only in extension; the second describes how the picture
  // in the first is placed.
  return {{stem + ".spr", SpriteWriter::Spr(spr)}, {stem + ".act", SpriteWriter::Act(act)}};
}

// Draws five buttons, each turned into a .spr and .act pair, so the result holds ten files.
std::vector<SampleFile> BookButtonSprites() {
  using namespace iconart;
  std::vector<SampleFile> out;
  auto add = [&out](const char* name, const IconCanvas& c) {
    for (SampleFile& f : OneImageSprite(std::string("sprite/book/") + name, c))
      out.push_back(std::move(f));
  };
  {
    IconCanvas c(18, 14);  // read: an open book, its pages lined
    c.Polygon({{1, 3}, {8.5f, 2}, {9, 13}, {1, 12}}, 0x8A4A20);
    c.Polygon({{17, 3}, {9.5f, 2}, {9, 13}, {17, 12}}, 0x8A4A20);
    // The pages lie one pixel higher than the covers, so the brown shows below them and at the
    // outer sides.
    c.Polygon({{2, 2}, {8.5f, 1}, {8.5f, 11.5f}, {2, 11}}, 0xFAF4E0);
    c.Polygon({{16, 2}, {9.5f, 1}, {9.5f, 11.5f}, {16, 11}}, 0xFAF4E0);
    for (float y : {4.0f, 6.0f, 8.0f}) {
      c.Line(3, y, 7.5f, y - 0.5f, 0.6f, 0x808080);
      c.Line(10.5f, y - 0.5f, 15, y, 0.6f, 0x808080);
    }
    add("책읽기", Finished(c));
  }
  {
    IconCanvas c(12, 18);  // bookmark: a red ribbon with a notched end
    c.Polygon({{2, 1}, {10, 1}, {10, 17}, {6, 13}, {2, 17}}, 0xC82828);
    c.Line(4, 2, 4, 13, 0.8f, 0xE86060);
    add("책갈피", Finished(c));
  }
  for (bool next : {false, true}) {
    IconCanvas c(18, 16);  // previous and next: a shaft and a head pointing the way
    const float s = next ? 1.0f : -1.0f;
    // Mirrors the arrow about x 9, the middle of the 18-pixel canvas, so one set of corners serves
    // both directions. The tip at 7.5 lands on x 16.5 for next and on x 1.5 for previous.
    auto x = [s](float v) { return 9 + s * v; };
    c.Polygon({{x(-7), 5.5f},
               {x(1), 5.5f},
               {x(1), 1.5f},
               {x(7.5f), 8},
               {x(1), 14.5f},
               {x(1), 10.5f},
               {x(-7), 10.5f}},
              0x4870C0);
    c.Line(x(-6), 6.8f, x(0.5f), 6.8f, 0.8f, 0x90B0F0);
    add(next ? "책오른쪽" : "책왼쪽", Finished(c));
  }
  {
    IconCanvas c(16, 16);  // close: a white X on a red disc
    c.Ellipse(8, 8, 7, 7, 0xC03028);
    c.Line(5, 5, 11, 11, 2.2f, 0xFFF8F0);
    c.Line(11, 5, 5, 11, 2.2f, 0xFFF8F0);
    add("책닫기", Finished(c));
  }
  return out;
}

}  // namespace datakit

namespace datakit {

namespace emotionart {

using iconart::kInk;

constexpr uint32_t kSkin = 0xF8D048, kRed = 0xE03028, kWhite = 0xFFFFFF, kBlue = 0x58A8F0;

// The values of these three enums are only matched by name in the switches in Face, so their order
// is free. A new one needs its own case there, or that feature is left out of the picture.
enum Eyes { kDots, kHappy, kCrosses, kWide, kAngry, kClosed, kHeartEyes, kShades, kSpirals };
enum Mouth { kSmile, kFrown, kOpen, kFlat, kTongue, kGrin, kKiss, kWavy };
enum Extra { kNone, kSweat, kTears, kBlush, kVein, kSteam, kStars, kDrool, kQuestion };

// The coordinates are fixed for a 32 x 32 canvas, with the head centred on (16, 17). The head,
// eyes, mouth and extra are painted in that order, so tears and drool run over the face. Shading
// and outline are left to EmotionPicture.
void Face(IconCanvas& c, Eyes eyes, Mouth mouth, Extra extra, uint32_t skin = kSkin) {
  c.Ellipse(16, 17, 12, 12, skin);
  const float ey = 14;
  for (float ex : {11.5f, 20.5f}) {
    switch (eyes) {
      case kDots:
        c.Ellipse(ex, ey, 1.6f, 2.2f, kInk);
        break;
      case kHappy:
        c.Line(ex - 2.5f, ey + 1, ex, ey - 1.5f, 1.2f, kInk);
        c.Line(ex, ey - 1.5f, ex + 2.5f, ey + 1, 1.2f, kInk);
        break;
      case kCrosses:
        c.Line(ex - 2, ey - 2, ex + 2, ey + 2, 1.2f, kInk);
        c.Line(ex + 2, ey - 2, ex - 2, ey + 2, 1.2f, kInk);
        break;
      case kWide:
        c.Ellipse(ex, ey, 2.8f, 3.2f, kWhite);
        c.Ellipse(ex, ey, 1.2f, 1.2f, kInk);
        break;
      case kAngry:
        c.Ellipse(ex, ey + 1, 1.5f, 1.8f, kInk);
        // The brows mirror each other so that both slope down towards the nose: the left one falls
        // from y 11 to 13 and the right one rises from 13 to 11.
        c.Line(ex - 3, ex < 16 ? ey - 3 : ey - 1, ex + 3, ex < 16 ? ey - 1 : ey - 3, 1.2f, kInk);
        break;
      case kClosed:
        c.Line(ex - 2.5f, ey, ex + 2.5f, ey, 1.2f, kInk);
        break;
      case kHeartEyes:
        c.Ellipse(ex - 1.1f, ey - 0.5f, 1.4f, 1.4f, kRed);
        c.Ellipse(ex + 1.1f, ey - 0.5f, 1.4f, 1.4f, kRed);
        c.Polygon({{ex - 2.5f, ey}, {ex + 2.5f, ey}, {ex, ey + 2.8f}}, kRed);
        break;
      case kShades:
        c.Rect(ex - 3.5f, ey - 2, ex + 3.5f, ey + 2, kInk);
        break;
      case kSpirals:
        c.Ellipse(ex, ey, 2.8f, 2.8f, kInk);
        c.Ellipse(ex, ey, 1.8f, 1.8f, kWhite);
        c.Ellipse(ex + 0.5f, ey, 0.8f, 0.8f, kInk);
        break;
    }
  }
  // The bridge is drawn once, after both eyes. The lenses cover x 8 to 15 and 17 to 24, so it
  // fills the gap between them.
  if (eyes == kShades) c.Line(8, 14, 24, 14, 1, kInk);
  switch (mouth) {
    case kSmile:
      // Single pixels along an arc, each placed again mirrored about x 16. As y grows downwards,
      // adding the sine puts the corners on row 21 and the middle on row 23, which reads as a
      // smile.
      for (int i = 0; i < 7; ++i) {
        const float a = 0.35f + float(i) * 0.4f;
        c.Put(int(16 + 5 * std::cos(a)), int(20 + 3.5f * std::sin(a)), kInk);
        c.Put(int(16 - 5 * std::cos(a)), int(20 + 3.5f * std::sin(a)), kInk);
      }
      break;
    case kFrown:
      // The same arc with the sine taken off, so the middle rises to row 22 while the corners stay
      // on row 23.
      for (int i = 0; i < 7; ++i) {
        const float a = 0.35f + float(i) * 0.4f;
        c.Put(int(16 + 5 * std::cos(a)), int(25 - 3 * std::sin(a)), kInk);
        c.Put(int(16 - 5 * std::cos(a)), int(25 - 3 * std::sin(a)), kInk);
      }
      break;
    case kOpen:
      c.Ellipse(16, 22.5f, 3, 3.5f, kInk);
      c.Ellipse(16, 24, 1.8f, 1.4f, 0xC04040);
      break;
    case kFlat:
      c.Line(12, 22, 20, 22, 1.2f, kInk);
      break;
    case kTongue:
      c.Line(11, 21, 21, 21, 1.2f, kInk);
      c.Ellipse(17.5f, 23.5f, 2.2f, 2.5f, 0xF07080);
      break;
    case kGrin:
      c.Polygon({{10, 20}, {22, 20}, {16, 26}}, kInk);
      c.Polygon({{11.5f, 20.8f}, {20.5f, 20.8f}, {16, 24.5f}}, 0xC04040);
      break;
    case kKiss:
      c.Ellipse(17, 22, 2, 1.6f, 0xE04060);
      break;
    case kWavy:
      // One pixel for each column from 11 to 21, its height following a sine about row 22.
      for (int x = 11; x <= 21; ++x) c.Put(x, int(22 + std::sin(float(x) * 1.6f) * 1.2f), kInk);
      break;
  }
  switch (extra) {
    case kNone:
      break;
    case kSweat:
      c.Ellipse(26, 10, 2.2f, 2.8f, kBlue);
      c.Polygon({{24, 9}, {28, 9}, {26, 5}}, kBlue);
      break;
    case kTears:
      // The two streams are centred on x 11.5 and 20.5, the same places as the eyes, and have to
      // move with them.
      c.Rect(10.5f, 16, 12.5f, 28, kBlue);
      c.Rect(19.5f, 16, 21.5f, 28, kBlue);
      break;
    case kBlush:
      c.Ellipse(8.5f, 19, 2.5f, 1.5f, 0xF08080);
      c.Ellipse(23.5f, 19, 2.5f, 1.5f, 0xF08080);
      break;
    case kVein:
      // Four short strokes on the diagonals round (25, 7), each starting 1.2 pixels out so that
      // the middle stays open.
      for (int k = 0; k < 4; ++k) {
        const float a = float(k) * 1.5708f + 0.785f;
        c.Line(25 + 1.2f * std::cos(a), 7 + 1.2f * std::sin(a), 25 + 3.5f * std::cos(a),
               7 + 3.5f * std::sin(a), 1.4f, kRed);
      }
      break;
    case kSteam:
      c.Ellipse(5, 6, 3, 2.5f, 0xE8E8E8);
      c.Ellipse(27, 6, 3, 2.5f, 0xE8E8E8);
      break;
    case kStars:
      iconart::Star(c, 6, 6, 4, 0xFFE040);
      iconart::Star(c, 26, 5, 3.5f, 0xFFE040);
      break;
    case kDrool:
      c.Rect(20, 22, 22, 28, kBlue);
      break;
    case kQuestion:
      c.Line(25, 4, 28, 4, 1.4f, kBlue);
      c.Line(28, 4, 28, 7, 1.4f, kBlue);
      c.Line(28, 7, 26, 8, 1.4f, kBlue);
      c.Rect(25.5f, 10, 27, 11.5f, kBlue);
      break;
  }
}

// A round speech balloon with its tail, for the marks drawn inside it.
void Balloon(IconCanvas& c) {
  c.Ellipse(16, 14, 13, 11, kWhite);
  c.Polygon({{9, 21}, {15, 23}, {7, 30}}, kWhite);
}

void Heart(IconCanvas& c, float cx, float cy, float s, uint32_t rgb) {
  // Two discs make the lobes and a triangle the point. `s` is roughly half the width: with s 8 at
  // y 14 the heart reaches from y 8 down to about y 23.
  c.Ellipse(cx - s * 0.5f, cy - s * 0.2f, s * 0.55f, s * 0.55f, rgb);
  c.Ellipse(cx + s * 0.5f, cy - s * 0.2f, s * 0.55f, s * 0.55f, rgb);
  c.Polygon({{cx - s * 1.02f, cy}, {cx + s * 1.02f, cy}, {cx, cy + s * 1.15f}}, rgb);
}

}  // namespace emotionart

IconCanvas EmotionPicture(int index) {
  using namespace emotionart;
  IconCanvas c(32, 32);
  // Indexes past the last picture start again, so 49 gives the same as 0. A negative remainder,
  // such as the one from -1, matches no case and leaves the canvas empty.
  switch (index % 49) {
    case 0:  // "!"
      Balloon(c);
      c.Rect(14, 5, 18, 16, kRed);
      c.Rect(14, 18, 18, 22, kRed);
      break;
    case 1:  // "?"
      Balloon(c);
      c.Line(11, 8, 14, 5, 2.6f, kBlue);
      c.Line(14, 5, 19, 5, 2.6f, kBlue);
      c.Line(19, 5, 21, 8, 2.6f, kBlue);
      c.Line(21, 8, 16, 13, 2.6f, kBlue);
      c.Line(16, 13, 16, 16, 2.6f, kBlue);
      c.Rect(14.5f, 18.5f, 17.5f, 21.5f, kBlue);
      break;
    case 2:
      Face(c, kHappy, kSmile, kStars);
      break;  // joy
    case 3:
      Heart(c, 16, 14, 8, 0xF04870);
      break;
    case 4:
      Heart(c, 16, 13, 11, 0xE02050);
      // The small pale heart has to follow the large one, which would otherwise cover it.
      Heart(c, 16, 13, 5, 0xF890B0);
      break;
    case 5:
      Face(c, kDots, kFlat, kSweat);
      break;
    case 6:  // aha: a lit bulb
      c.Ellipse(16, 12, 9, 9, 0xFFF070);
      c.Rect(12, 19, 20, 26, 0xA0A0A8);
      c.Line(12, 22, 20, 22, 0.8f, 0x606068);
      c.Rect(14, 26, 18, 28, 0x606068);
      break;
    case 7:
      Face(c, kAngry, kWavy, kVein);
      break;  // annoyed
    case 8:
      Face(c, kAngry, kFrown, kSteam, 0xF07048);
      break;  // angry
    case 9:   // money: a gold coin
      c.Ellipse(16, 16, 12, 12, 0xE8B820);
      c.Ellipse(16, 16, 9, 9, 0xF8D850);
      c.Rect(15, 8, 17, 24, 0xA07010);
      c.Line(12, 12, 20, 12, 2, 0xA07010);
      c.Line(12, 16, 20, 16, 2, 0xA07010);
      c.Line(12, 20, 20, 20, 2, 0xA07010);
      break;
    case 10:  // "..."
      Balloon(c);
      for (float x : {9.0f, 16.0f, 23.0f}) c.Ellipse(x, 14, 2, 2, kInk);
      break;
    case 11:
      Face(c, kHappy, kSmile, kBlush);
      break;  // thanks
    case 12:
      Face(c, kWide, kOpen, kNone);
      break;  // a squawk
    case 13:
      Face(c, kClosed, kFrown, kSweat);
      break;  // sorry
    case 14:
      Face(c, kHappy, kGrin, kNone);
      break;  // laughter
    case 15:
      Face(c, kWide, kFlat, kSweat, 0xF8E070);
      break;
    case 16:
      Face(c, kDots, kWavy, kQuestion);
      break;  // a scratch of the head
    case 17:  // the best: a thumb up
      c.Rect(8, 15, 15, 27, 0xF8D048);
      c.Ellipse(18, 20, 7, 7, 0xF8D048);
      c.Rect(15, 4, 20, 16, 0xF8D048);
      c.Line(17, 20, 24, 20, 0.8f, 0xB08020);
      c.Line(17, 23.5f, 24, 23.5f, 0.8f, 0xB08020);
      break;
    case 18:
      Face(c, kWide, kFlat, kNone);
      break;  // a look round
    case 19:
      Face(c, kWide, kOpen, kSweat);
      break;  // a gasp
    case 20:
      Face(c, kDots, kOpen, kNone);
      break;  // "oh"
    case 21:  // a red X
      c.Line(7, 7, 25, 25, 5, kRed);
      c.Line(25, 7, 7, 25, 5, kRed);
      break;
    case 22:  // help: a ring buoy
      c.Ellipse(16, 16, 13, 13, kRed);
      // The hole is cut before the white bands are laid on the ring. It is truly empty, so
      // Finished draws an inner outline as well.
      c.Erase(16, 16, 6, 6);
      // Each pair is the near edge of one band. The coordinate equal to 16 is spread 3 pixels both
      // ways and the other runs on for 5, so (16, 3) covers x 13 to 19 and y 3 to 8.
      for (auto [x, y] : {std::pair{16, 3}, {16, 24}, {3, 16}, {24, 16}})
        c.Rect(float(x) - (x == 16 ? 3 : 0), float(y) - (y == 16 ? 3 : 0),
               float(x) + (x == 16 ? 3 : 5), float(y) + (y == 16 ? 3 : 5), kWhite);
      break;
    case 23:  // go: an arrow ahead
      c.Polygon({{4, 12}, {18, 12}, {18, 6}, {29, 16}, {18, 26}, {18, 20}, {4, 20}}, 0x48B848);
      break;
    case 24:
      Face(c, kClosed, kFrown, kTears);
      break;  // crying
    case 25:
      Face(c, kHappy, kKiss, kBlush);
      break;  // giggle
    case 26:
      Face(c, kClosed, kKiss, kNone);
      Heart(c, 25, 7, 3, 0xF04870);
      break;  // a kiss
    case 27:
      Face(c, kHeartEyes, kKiss, kNone);
      Heart(c, 6, 6, 3, 0xF04870);
      Heart(c, 26, 6, 3, 0xF04870);
      break;
    case 28:
      Face(c, kClosed, kFlat, kSteam);
      break;  // hmph
    case 29:  // yes: a tick
      c.Line(6, 17, 13, 24, 4, 0x38B848);
      c.Line(13, 24, 26, 8, 4, 0x38B848);
      break;
    case 30:  // a zap
      c.Polygon({{18, 2}, {7, 18}, {15, 18}, {12, 30}, {25, 12}, {17, 12}}, 0xFFE040);
      break;
    case 31:  // food: a bowl of rice
      c.Ellipse(16, 14, 10, 6, kWhite);
      // The bowl starts at y 16 and covers the lower part of the white ellipse, leaving only a
      // heap of rice above the rim.
      c.Polygon({{5, 16}, {27, 16}, {22, 27}, {10, 27}}, 0xC04830);
      c.Line(20, 3, 27, 12, 1.2f, 0x8A5A30);
      c.Line(23, 2, 28, 11, 1.2f, 0x8A5A30);
      break;
    case 32:
      Face(c, kShades, kSmile, kStars);
      break;  // cool
    case 33:
      Face(c, kClosed, kTongue, kNone);
      break;  // tongue out
    case 34:
      Face(c, kClosed, kWavy, kBlush);
      break;  // shy
    case 35:
      Face(c, kHappy, kFlat, kSweat);
      break;
    case 36:
      Face(c, kDots, kSmile, kNone, 0x80C8F8);
      break;
    case 37:
      Face(c, kHeartEyes, kOpen, kDrool);
      break;  // drooling
    case 38:
      Face(c, kAngry, kGrin, kNone);
      break;  // come on
    case 39:
      Face(c, kClosed, kOpen, kTears);
      break;  // a yawn
    case 40:  // congratulations: a burst of confetti
      iconart::Star(c, 16, 16, 12, 0xFFD030);
      for (auto [x, y, col] : {std::tuple{5.0f, 6.0f, kRed},
                               {27.0f, 7.0f, kBlue},
                               {5.0f, 26.0f, 0x48B848u},
                               {27.0f, 26.0f, 0xF04870u}})
        c.Rect(x - 1.5f, y - 1.5f, x + 1.5f, y + 1.5f, col);
      break;
    case 41:
      Face(c, kDots, kSmile, kNone, 0xF8A0C0);
      break;
    case 42:
      iconart::Star(c, 16, 16, 14, 0xFFF8B0);
      iconart::Star(c, 16, 16, 7, kWhite);
      break;
    case 43:
      Face(c, kSpirals, kWavy, kNone);
      break;  // dizzy
    case 44:
      Face(c, kClosed, kFlat, kSteam, 0xE8D8A0);
      break;  // a sigh
    case 45:
      Face(c, kDots, kFlat, kNone, 0xD8D8D8);
      break;  // a blank look
    case 46:  // noise
      Balloon(c);
      for (float x : {8.0f, 14.0f, 20.0f}) c.Line(x, 9, x + 4, 19, 2, kRed);
      break;
    case 47:
      Face(c, kCrosses, kFrown, kTears, 0xB8C0D0);
      break;  // despair
    case 48:  // a die
      c.Rect(5, 5, 27, 27, kWhite);
      for (auto [x, y] : {std::pair{10.0f, 10.0f},
                          {22.0f, 10.0f},
                          {16.0f, 16.0f},
                          {10.0f, 22.0f},
                          {22.0f, 22.0f}})
        c.Ellipse(x, y, 2.2f, 2.2f, x == 16 ? kRed : kInk);
      break;
  }
  // Shading and outline are applied here once for the whole picture, which is why Face, Balloon
  // and Heart leave them out.
  return iconart::Finished(c);
}

}  // namespace datakit

namespace datakit {

// Unlike the icons, this picture is returned without Finished, so its colours stay flat and it has
// no ink outline.
IconCanvas CardIllustrationPicture() {
  using iconart::kInk;
  IconCanvas c(300, 400);
  // This fills the whole canvas, so no pixel is left empty and Keyed would put its key colour
  // nowhere in this picture.
  c.Rect(0, 0, 300, 400, 0x6A4A20);        // the card's dark edge
  c.Rect(8, 8, 292, 392, 0xD8B048);        // the gold frame
  c.Rect(22, 22, 278, 290, 0x9CC8E8);      // the picture's sky
  c.Ellipse(150, 300, 128, 36, 0x7AA850);  // a hill under the hornet, cut by the text box
  c.Rect(22, 300, 278, 378, 0xF4ECD8);     // the text box
  // The last line of the mock text stops at x 190 instead of 256, like the end of a paragraph.
  for (float y : {318.0f, 336.0f, 354.0f}) c.Line(44, y, y == 354 ? 190 : 256, y, 3, 0x8A7050);
  // The hornet: wings behind a striped body, its head and sting.
  c.Ellipse(110, 110, 48, 26, 0xF4FAFF);
  c.Ellipse(190, 110, 48, 26, 0xF4FAFF);
  // The sting is drawn before the body, whose last band reaches down to y 234 and hides the
  // sting's base at y 228.
  c.Polygon({{150, 262}, {140, 228}, {160, 228}}, 0x282020);
  // The bands are 14 apart and 14 in vertical radius, so each covers the lower half of the one
  // before it. Their half-width shrinks from 46 to 26, which tapers the body towards the sting.
  for (int k = 0; k < 6; ++k)
    c.Ellipse(150, 150 + float(k) * 14, 46 - float(k) * 4, 14, k % 2 ? 0x302010 : 0xF0C020);
  // The head comes after the body and covers the top of its first band, which starts at y 136,
  // while the head reaches down to y 144.
  c.Ellipse(150, 118, 30, 26, 0x302010);
  c.Ellipse(138, 112, 8, 9, 0xE04030);  // the eyes
  c.Ellipse(162, 112, 8, 9, 0xE04030);
  c.Line(140, 96, 124, 70, 3, kInk);  // the feelers
  c.Line(160, 96, 176, 70, 3, kInk);
  return c;
}

}  // namespace datakit
