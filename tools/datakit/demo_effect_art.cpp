// The demo's effect pictures and damage digits.
#include "datakit/demo_effect_art.h"

#include <cstdio>
#include <string>

#include "datakit/actor_sprite_kit.h"
#include "datakit/effect_art.h"
#include "datakit/item_sprite_kit.h"
#include "datakit/sprite_writer.h"
#include "effect/scripts/effect_names.h"

namespace datakit {

namespace {

// 3 x 5 glyphs of the digits, a row of three bits per line (the top line first).
constexpr uint16_t kGlyphs[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The digits: each glyph pixel a 2 x 2 block of white, edged by one dark pixel (8 x 12).
void AddDigits(std::vector<SampleFile>& out) {
  // A 3 x 5 glyph doubled is 6 x 10, and one pixel of edge on each side makes 8 x 12.
  constexpr int kW = 8, kH = 12;
  SprDesc spr;
  spr.palette[1] = {255, 255, 255};
  spr.palette[2] = {40, 30, 30};
  for (const auto& glyph : kGlyphs) {
    SprPalImageDesc img{kW, kH, std::vector<uint8_t>(kW * kH, 0)};
    auto on = [&glyph](int x, int y) {
      const int gx = (x - 1) / 2, gy = (y - 1) / 2;
      // Tests x and y themselves because (0 - 1) / 2 rounds to 0 and would light the edge column.
      // The highest of the three bits is the left pixel: a row of 6 (binary 110) lights the left
      // and middle ones.
      return x >= 1 && y >= 1 && gx < 3 && gy < 5 && (glyph[gy] >> (2 - gx) & 1);
    };
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (on(x, y)) {
          img.indices[size_t(y * kW + x)] = 1;
          continue;
        }
        // A pixel that is not lit turns dark if one of its eight neighbours is lit. `on` accepts
        // coordinates outside the picture, so the border needs no special case.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (on(x + dx, y + dy)) img.indices[size_t(y * kW + x)] = 2;
      }
    spr.palImages.push_back(std::move(img));
  }
  ActDesc act;
  std::vector<ActFrameDesc> frames(10);
  // Frame d shows image d, which holds because the images were added in glyph order. The offset
  // puts the middle of the digit's bottom edge at the origin.
  for (int d = 0; d < 10; ++d) frames[size_t(d)].layers.push_back(KitLayer(-kW / 2, -kH, kW, kH, d));
  act.actions.push_back(std::move(frames));
  act.delays.push_back(2.0f);
  out.push_back({"sprite/이팩트/숫자.spr", SpriteWriter::Spr(spr)});
  out.push_back({"sprite/이팩트/숫자.act", SpriteWriter::Act(act)});
}

// The ground shadow: a dark ellipse (24 x 12) drawn half through, in place of the kit's box.
void AddShadow(std::vector<SampleFile>& out) {
  constexpr int kW = 24, kH = 12;
  SprDesc spr;
  spr.palette[1] = {0, 0, 0};
  SprPalImageDesc img{kW, kH, std::vector<uint8_t>(kW * kH, 0)};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Maps pixel centres to the range -1 to 1 on both axes, so the ellipse becomes a unit
      // circle. At x = 0, y = 5, u is about -0.96 and v about -0.08; the squares add up to about
      // 0.93, so the pixel is filled.
      const float u = (float(x) + 0.5f - kW / 2.0f) / (kW / 2.0f);
      const float v = (float(y) + 0.5f - kH / 2.0f) / (kH / 2.0f);
      if (u * u + v * v < 1) img.indices[size_t(y * kW + x)] = 1;
    }
  spr.palImages.push_back(std::move(img));
  ActDesc act;
  act.actions.push_back({ActFrameDesc{}});
  act.actions[0][0].layers.push_back(KitLayer(-kW / 2, -kH / 2, kW, kH));
  act.actions[0][0].layers[0].alpha = 128;
  act.delays.push_back(4.0f);
  out.push_back({"sprite/shadow.spr", SpriteWriter::Spr(spr)});
  out.push_back({"sprite/shadow.act", SpriteWriter::Act(act)});
}

// The resource names may separate folders with backslashes, while the kit's paths use '/'. Works
// on its own copy, so the caller's name is unchanged.
std::string SlashPath(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

}  // namespace

std::vector<SampleFile> DemoEffectArt() {
  std::vector<SampleFile> out;
  size_t count = 0;
  const EffectResRow* rows = EffectResRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const EffectResRow& row = rows[i];
    // The shadow gets its own picture from AddShadow below, and wave rows get no picture.
    if (row.id == EffectRes::kShadow || row.kind == EffectResKind::kWave) continue;
    std::vector<std::string> names;
    // With variants the row's name is a printf format that takes the number, counted from 1.
    // Without them it is used as it stands and not formatted.
    if (row.variants > 0) {
      for (int n = 1; n <= row.variants; ++n) {
        char text[128];
        std::snprintf(text, sizeof text, row.utf8, n);
        names.push_back(text);
      }
    } else {
      names.push_back(row.utf8);
    }
    for (const std::string& name : names) {
      if (row.kind == EffectResKind::kTexture) {
        // Only the path has its slashes changed; the picture is drawn for the name as the table
        // spells it.
        out.push_back({"texture/" + SlashPath(name), NamedEffectPicture(name)});
        continue;
      }
      SprRgbaImageDesc picture{32, 32, NamedEffectPixels(name)};
      const SprDesc spr = PaletteSpriteOf(picture);
      // No palette image means that neither file is written for this name, so a .spr does not
      // appear without its .act.
      if (spr.palImages.empty()) continue;
      ActDesc act;
      // Eight actions of four frames, all showing the same picture centred on the origin.
      for (int dir = 0; dir < 8; ++dir) {
        std::vector<ActFrameDesc> frames(4);
        for (ActFrameDesc& f : frames) f.layers.push_back(KitLayer(-16, -16, 32, 32));
        act.actions.push_back(std::move(frames));
        act.delays.push_back(3.0f);
      }
      const std::string path = "sprite/" + SlashPath(name);
      out.push_back({path + ".spr", SpriteWriter::Spr(spr)});
      out.push_back({path + ".act", SpriteWriter::Act(act)});
    }
  }
  AddDigits(out);
  AddShadow(out);
  return out;
}

}  // namespace datakit
