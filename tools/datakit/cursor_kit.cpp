// The cursor pictures, drawn from polygons with a black outline.
#include "datakit/cursor_kit.h"

#include <cmath>
#include <functional>
#include <utility>

#include "datakit/actor_sprite_kit.h"
#include "datakit/sprite_writer.h"

namespace datakit {

namespace {

// Width and height of every cursor picture. PaintCursor draws at this size and the frames in
// CursorSprites use it for their layers.
constexpr int kCursorSide = 32;
// Palette indices.
enum : uint8_t { kCursorNone, kCursorInk, kCursorWhite, kCursorGold, kCursorSteel, kCursorRed, kCursorGreen, kCursorBlue, kCursorBrown, kCursorSkin };

using Shape = std::function<uint8_t(int x, int y)>;  // the fill of a pixel, kCursorNone outside

struct Point {
  float x, y;
};

// Even-odd rule: each edge that crosses the point's row to the right of the point flips the
// result, so an odd number of crossings means inside. Comparing both ends with the same '>' counts
// a shared corner once and skips level edges, which would otherwise divide by zero.
bool InPolygon(const std::vector<Point>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > y) != (p[j].y > y) &&
        x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      in = !in;
  return in;
}

// The returned function owns its points, so it can outlive the caller's list. Pixels are tested at
// their centres: pixel (0, 0) is tested at (0.5, 0.5).
Shape Polygon(std::vector<Point> points, uint8_t fill) {
  return [points = std::move(points), fill](int x, int y) {
    return InPolygon(points, float(x) + 0.5f, float(y) + 0.5f) ? fill : uint8_t(kCursorNone);
  };
}

// Both radii are inclusive, and an inner radius of 0 gives a full disc, as for the sword's pommel.
Shape CursorRing(float cx, float cy, float inner, float outer, uint8_t fill) {
  return [=](int x, int y) {
    const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    return d >= inner && d <= outer ? fill : uint8_t(kCursorNone);
  };
}

// The right and bottom sides are left out: Box(17, 8, 27, 10) fills 10 by 2 pixels.
Shape Box(int left, int top, int right, int bottom, uint8_t fill) {
  return [=](int x, int y) {
    return x >= left && x < right && y >= top && y < bottom ? fill : uint8_t(kCursorNone);
  };
}

// The shapes painted in order (a later one covers an earlier), each outlined in ink where it
// meets the clear background.
SprPalImageDesc PaintCursor(const std::vector<Shape>& shapes) {
  // Holds the colours before outlining. Index 0 is both kCursorNone and the test for "not
  // covered", so a shape that returns it leaves the earlier shapes' pixel alone.
  std::vector<uint8_t> fill(kCursorSide * kCursorSide, kCursorNone);
  for (int y = 0; y < kCursorSide; ++y)
    for (int x = 0; x < kCursorSide; ++x)
      for (const Shape& s : shapes)
        if (const uint8_t c = s(x, y)) fill[size_t(y * kCursorSide + x)] = c;
  SprPalImageDesc img{kCursorSide, kCursorSide, fill};
  for (int y = 0; y < kCursorSide; ++y)
    for (int x = 0; x < kCursorSide; ++x) {
      if (!fill[size_t(y * kCursorSide + x)]) continue;
      // The border tests come first, so the neighbour lookups after them stay inside the picture.
      // Ink replaces the shape's own outermost pixels, so the outline adds nothing to its size,
      // and two shapes that touch get no line between them.
      const bool edge = x == 0 || y == 0 || x == kCursorSide - 1 || y == kCursorSide - 1 ||
                        !fill[size_t(y * kCursorSide + x - 1)] || !fill[size_t(y * kCursorSide + x + 1)] ||
                        !fill[size_t((y - 1) * kCursorSide + x)] || !fill[size_t((y + 1) * kCursorSide + x)];
      if (edge) img.indices[size_t(y * kCursorSide + x)] = kCursorInk;
    }
  return img;
}

// The tip lies at (0, 0), so the arrow needs no offset from the mouse point.
Shape Arrow() {
  return Polygon({{0, 0}, {0, 19}, {4.5f, 15}, {8, 22}, {11, 20.5f}, {7.5f, 13.5f}, {13.5f, 13.5f}},
                 kCursorWhite);
}

// The pointing hand, the finger `reach` pixels long.
std::vector<Shape> Hand(int reach) {
  // `reach` moves only the top of the finger: Hand(10) starts it at row 2 and Hand(5) at row 7,
  // which makes the press. The brown lines come last so that they show on top of the palm.
  return {Box(5, 12 - reach, 10, 14, kCursorSkin), Box(3, 12, 20, 24, kCursorSkin), Box(0, 14, 4, 20, kCursorSkin),
          Box(9, 13, 10, 23, kCursorBrown), Box(14, 13, 15, 23, kCursorBrown)};
}

// `swing` broadens the blade on both sides and leaves tip, guard and grip in place: at 1.5 the
// corner (4, 0) moves to (5.5, 0).
std::vector<Shape> Sword(float swing) {
  // Blade from the tip (0, 0) down to the guard, then the grip and the pommel.
  return {Polygon({{0, 0}, {4 + swing, 0}, {19, 15 - swing}, {15 - swing, 19}, {0, 4 + swing}},
                  kCursorSteel),
          Polygon({{13, 21}, {21, 13}, {23, 15}, {15, 23}}, kCursorGold),
          Polygon({{18, 20}, {20, 18}, {26, 24}, {24, 26}}, kCursorBrown), CursorRing(26, 26, 0, 2.5f, kCursorGold)};
}

// Only the ring grows with `pulse`, from radii 8 and 11 to 9.5 and 12.5 at 1.5. The four bars stay
// where they are.
std::vector<Shape> Aim(uint8_t colour, float pulse) {
  const float c = kCursorSide / 2.0f;
  return {CursorRing(c, c, 8 + pulse, 11 + pulse, colour), Box(15, 2, 17, 10, colour),
          Box(15, 22, 17, 30, colour), Box(2, 15, 10, 17, colour), Box(22, 15, 30, 17, colour)};
}

struct CursorAction {
  std::vector<int> images;  // the image of each frame
  int left, top;            // where the image's top left lies from the mouse point
  float delay;
};

}  // namespace

std::vector<SampleFile> CursorSprites() {
  SprDesc spr;
  // Paints a picture and returns its index in the sprite, the number by which the actions below
  // refer to it.
  const auto add = [&spr](std::vector<Shape> shapes) {
    spr.palImages.push_back(PaintCursor(shapes));
    return int(spr.palImages.size()) - 1;
  };
  const int arrow = add({Arrow()});
  const int talk = add({Arrow(), Polygon({{14, 4}, {30, 4}, {30, 14}, {21, 14}, {17, 18}, {18, 14},
                                          {14, 14}},
                                         kCursorWhite),
                        Box(17, 8, 27, 10, kCursorBlue)});
  const int hand = add(Hand(10)), pressed = add(Hand(5));
  std::vector<int> marker;
  // Each ring is 3 pixels wide and lies 2 further out than the last, from radii 5 and 8 to 11 and
  // 14, which still fits the 16 pixels around the centre.
  for (int k = 0; k < 4; ++k)
    marker.push_back(add({CursorRing(16, 16, 5.0f + float(k) * 2, 8.0f + float(k) * 2, kCursorGreen)}));
  const int turn = add({CursorRing(16, 16, 8, 12, kCursorWhite), Polygon({{24, 4}, {31, 12}, {22, 13}}, kCursorWhite),
                        Polygon({{8, 28}, {1, 20}, {10, 19}}, kCursorWhite)});
  const int sword = add(Sword(0)), swing = add(Sword(1.5f));
  const int portal = add({CursorRing(20, 20, 3, 6, kCursorBlue), CursorRing(20, 20, 8, 11, kCursorBlue), Arrow()});
  const int portal2 = add({CursorRing(20, 20, 5, 8, kCursorBlue), CursorRing(20, 20, 10, 12, kCursorBlue), Arrow()});
  const int grab = add({Box(3, 8, 20, 22, kCursorSkin), Box(0, 11, 4, 18, kCursorSkin), Box(8, 8, 9, 20, kCursorBrown),
                        Box(13, 8, 14, 20, kCursorBrown)});
  const int aim = add(Aim(kCursorRed, 0)), aim2 = add(Aim(kCursorRed, 1.5f));
  const int support = add(Aim(kCursorGreen, 0)), support2 = add(Aim(kCursorGreen, 1.5f));
  const std::pair<uint8_t, uint32_t> colours[] = {
      {kCursorInk, 0x101010},   {kCursorWhite, 0xF8F8F0}, {kCursorGold, 0xE0B030},  {kCursorSteel, 0xB8C8D8}, {kCursorRed, 0xE03028},
      {kCursorGreen, 0x40D060}, {kCursorBlue, 0x4878E0},  {kCursorBrown, 0x704820}, {kCursorSkin, 0xF0C8A0}};
  // Splits 0xRRGGBB into its bytes: 0xE0B030 becomes 224, 176, 48. Index 0 gets no colour here
  // because it marks the clear pixels.
  for (const auto& [i, c] : colours) spr.palette[i] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};

  // The position in this list is the action's number, so entries must not be moved. An offset of
  // -16 puts the picture's centre on the mouse point, and -7 puts the hand's finger there.
  const CursorAction actions[12] = {
      {{arrow}, 0, 0, 4},
      {{talk}, 0, 0, 4},
      {{hand, pressed}, -7, 0, 4},
      {marker, -16, -16, 3},
      {{turn}, -16, -16, 4},
      {{sword, swing}, 0, 0, 6},
      {{arrow}, 0, 0, 4},
      {{portal, portal2}, 0, 0, 6},
      {{arrow}, 0, 0, 4},
      {{hand, grab}, -7, 0, 4},
      {{aim, aim2}, -16, -16, 6},
      {{support, support2}, -16, -16, 6},
  };
  ActDesc act;
  for (const CursorAction& a : actions) {
    std::vector<ActFrameDesc> frames;
    for (const int image : a.images) {
      ActFrameDesc f;
      f.layers.push_back(KitLayer(a.left, a.top, kCursorSide, kCursorSide, image));
      frames.push_back(std::move(f));
    }
    // One delay is added for each action, which keeps the two lists in step.
    act.actions.push_back(std::move(frames));
    act.delays.push_back(a.delay);
  }
  return {{"sprite/cursors.spr", SpriteWriter::Spr(spr)},
          {"sprite/cursors.act", SpriteWriter::Act(act)}};
}

}  // namespace datakit
