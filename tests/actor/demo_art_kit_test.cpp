// The demo folder's drawn pictures in place of the kit's plain stand-ins: the mouse cursors of
// every cursor action the modes choose, the effect scripts' textures and sprites clear around
// their shapes, fog and cloud puffs without a hue of their own, the damage digits and the ground
// shadow. The stand-ins they replace are filled boxes (a sprite's whole image drawn in one colour,
// a texture a disc on a black square), which the game shows as red squares and dark rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/resource_manager.h"
#include "datakit/cursor_kit.h"
#include "datakit/demo_effect_art.h"
#include "datakit/effect_art.h"
#include "datakit/marker_sprite_kit.h"
#include "datakit/misc_ui_writer.h"
#include "effect/scripts/effect_names.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/formats/zero_runs.h"
#include "game/game_mode.h"
#include "session/tables/code_page_text.h"
#include "support/actor_kit_folder.h"

namespace {

// The palette indices of a palette image, row by row.
std::vector<uint8_t> Indices(const SprImg& img) {
  std::vector<uint8_t> out;
  size_t pos = 0;
  ZeroRun run;
  while (NextZeroRun(img.coded.data(), img.coded.size(), &pos, &run))
    out.insert(out.end(), run.count, run.index);
  out.resize(size_t(img.width) * size_t(img.height), 0);
  return out;
}

struct LoadedSprite {
  CActRes* act = nullptr;
  CSprRes* spr = nullptr;
  // The indices of the first layer's image of the action's first frame (empty when there is none).
  std::vector<uint8_t> FirstImage(int action, int* width = nullptr) const {
    const CActFrame& frame = act->GetFrame(action, 0);
    if (frame.m_layers.empty()) return {};
    const SprImg* img = spr->GetImage(frame.m_layers[0].kind, frame.m_layers[0].imageIndex);
    if (!img) return {};
    if (width) *width = img->width;
    return Indices(*img);
  }
};

// Writes the files over the kit's into the folder and loads the sprite `stem` ("cursors").
LoadedSprite Load(qftest::ActorKitFolder& kit, const std::vector<datakit::SampleFile>& files,
                  const std::string& stem) {
  for (const datakit::SampleFile& f : files) kit.Write(f.name, f.bytes);
  ResourceManager* rm = GetResourceManager();
  // Read again: another test may have loaded the kit's file of the name.
  return {dynamic_cast<CActRes*>(rm->GetRes((stem + ".act").c_str(), true)),
          dynamic_cast<CSprRes*>(rm->GetRes((stem + ".spr").c_str(), true))};
}

double DrawnShare(const std::vector<uint8_t>& indices) {
  if (indices.empty()) return 0;
  return double(std::count_if(indices.begin(), indices.end(), [](uint8_t i) { return i != 0; })) /
         double(indices.size());
}

TEST(DemoArtKitTest, EveryCursorActionIsADrawnPictureNotAFilledBox) {
  qftest::ActorKitFolder kit;
  const LoadedSprite cursors = Load(kit, datakit::CursorSprites(), "cursors");
  ASSERT_TRUE(cursors.act && cursors.spr);
  ASSERT_GE(cursors.act->GetActionCount(), 12u);
  std::set<std::vector<uint8_t>> pictures;
  for (int action = 0; action < 12; ++action) {
    SCOPED_TRACE(action);
    const std::vector<uint8_t> image = cursors.FirstImage(action);
    ASSERT_FALSE(image.empty());
    const double share = DrawnShare(image);
    EXPECT_GT(share, 0.03);
    EXPECT_LT(share, 0.7);
    pictures.insert(image);
  }
  // The arrow, the talking arrow, the hand, the marker, the turn, the sword, the portal's arrow,
  // the grabbing hand and the aim differ (6 and 8 are the plain arrow again; the red and the green
  // aim are one shape in two palette colours).
  EXPECT_GE(pictures.size(), 9u);
  // The marker on the clicked ground pulses through frames.
  EXPECT_GT(cursors.act->GetFrameCount(3), 1);
}

// Every emotion the client shows over an actor (all but 34, which has a marker of its own) is a
// face of the emotion list, not the marks' filled box.
TEST(DemoArtKitTest, EveryEmotionOverAnActorIsAFace) {
  qftest::ActorKitFolder kit;
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) kit.Write(f.path, f.bytes);
  ResourceManager* rm = GetResourceManager();
  const LoadedSprite emotion{
      dynamic_cast<CActRes*>(rm->GetRes(Korean("이팩트\\emotion.act"), true)),
      dynamic_cast<CSprRes*>(rm->GetRes(Korean("이팩트\\emotion.spr"), true))};
  ASSERT_TRUE(emotion.act && emotion.spr);
  for (int e = 0; e <= 80; ++e) {
    if (e == 34) continue;
    SCOPED_TRACE(e);
    const int action = GameMode::EmotionAction(e);
    ASSERT_LT(size_t(action), emotion.act->GetActionCount());
    const std::vector<uint8_t> image = emotion.FirstImage(action);
    EXPECT_GE(std::set<uint8_t>(image.begin(), image.end()).size(), 3u)  // clear, face, features
        << "a filled box";
    EXPECT_GT(emotion.act->GetFrameCount(action), 1);
  }
}

// The book's buttons (read, bookmark, pages, close) carry signs of their own, not the one filled
// box a player cannot tell apart.
TEST(DemoArtKitTest, EveryBookButtonCarriesItsOwnSign) {
  qftest::ActorKitFolder kit;
  std::set<std::vector<uint8_t>> pictures;
  for (const char* name : {"책읽기", "책갈피", "책왼쪽", "책오른쪽", "책닫기"}) {
    SCOPED_TRACE(name);
    const std::string stem = std::string("book\\") + name;
    const LoadedSprite button = Load(kit, datakit::MiscUiWriter::BookSprites(), Korean(stem.c_str()));
    ASSERT_TRUE(button.act && button.spr);
    const std::vector<uint8_t> image = button.FirstImage(0);
    EXPECT_GE(std::set<uint8_t>(image.begin(), image.end()).size(), 2u) << "a filled box";
    pictures.insert(image);
  }
  EXPECT_EQ(pictures.size(), 5u);
}

// The first pixel's colour of a written picture: a 24-bit bitmap's bottom-left (blue, green, red)
// or a 32-bit targa's first (blue, green, red, alpha).
std::vector<uint8_t> FirstPixel(const std::vector<uint8_t>& bytes, bool tga) {
  if (tga) return {bytes.begin() + 18, bytes.begin() + 22};
  const size_t at = size_t(bytes[10]) | size_t(bytes[11]) << 8 | size_t(bytes[12]) << 16;
  return {bytes.begin() + long(at), bytes.begin() + long(at) + 3};
}

TEST(DemoArtKitTest, EveryEffectTextureAndSpriteIsWrittenClearAroundItsShape) {
  const std::vector<datakit::SampleFile> files = datakit::DemoEffectArt();
  std::set<std::string> names;
  for (const datakit::SampleFile& f : files) names.insert(f.name);
  size_t count = 0;
  const EffectResRow* rows = EffectResRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const EffectResRow& row = rows[i];
    if (row.kind == EffectResKind::kWave || row.id == EffectRes::kShadow) continue;
    char text[128];
    std::snprintf(text, sizeof text, row.utf8, row.variants);  // the last numbered form
    std::string name = text;
    std::replace(name.begin(), name.end(), '\\', '/');
    SCOPED_TRACE(name);
    if (row.kind != EffectResKind::kTexture) {
      EXPECT_TRUE(names.count("sprite/" + name + ".spr") && names.count("sprite/" + name + ".act"));
      continue;
    }
    const auto it = std::find_if(files.begin(), files.end(), [&](const datakit::SampleFile& f) {
      return f.name == "texture/" + name;
    });
    ASSERT_NE(it, files.end());
    std::string ext = name.substr(name.size() - std::min<size_t>(4, name.size()));
    for (char& c : ext) c = char(std::tolower(uint8_t(c)));
    const bool tga = ext == ".tga";
    ASSERT_GE(it->bytes.size(), 64u);
    const std::vector<uint8_t> corner = FirstPixel(it->bytes, tga);
    // Clear: no alpha, or the bitmap's magenta.
    if (tga)
      EXPECT_EQ(corner[3], 0);
    else
      EXPECT_EQ(corner, (std::vector<uint8_t>{0xFF, 0x00, 0xFF}));
  }
}

TEST(DemoArtKitTest, FogCloudAndSmokePuffsAreGreyWhiteAndSoft) {
  for (const char* name : {"effect\\fog1.tga", "effect\\cloud4.tga", "effect\\smoke.tga"}) {
    SCOPED_TRACE(name);
    const std::vector<uint32_t> px = datakit::NamedEffectPixels(name);
    int covered = 0;
    for (uint32_t p : px) {
      const int a = int(p >> 24), c0 = int(p & 0xFF), c1 = int(p >> 8 & 0xFF),
                c2 = int(p >> 16 & 0xFF);
      if (a == 0) continue;
      ++covered;
      EXPECT_LT(std::max({std::abs(c0 - c1), std::abs(c1 - c2), std::abs(c0 - c2)}), 30);
      EXPECT_GT(std::min({c0, c1, c2}), 150);
      EXPECT_LT(a, 255);  // no hard edge anywhere
    }
    EXPECT_GT(covered, int(px.size() / 4));
  }
}

TEST(DemoArtKitTest, TheDamageDigitsAreTenDifferentGlyphsAndTheShadowAnEllipse) {
  qftest::ActorKitFolder kit;
  const std::vector<datakit::SampleFile> files = datakit::DemoEffectArt();
  const LoadedSprite digits = Load(kit, files, Korean("이팩트\\숫자"));
  ASSERT_TRUE(digits.act && digits.spr);
  ASSERT_EQ(digits.act->GetFrameCount(0), 10);
  std::set<std::vector<uint8_t>> glyphs;
  for (int d = 0; d < 10; ++d) {
    const CActFrame& frame = digits.act->GetFrame(0, d);
    ASSERT_EQ(frame.m_layers.size(), 1u);
    const SprImg* img = digits.spr->GetImage(frame.m_layers[0].kind, frame.m_layers[0].imageIndex);
    ASSERT_NE(img, nullptr);
    const std::vector<uint8_t> glyph = Indices(*img);
    // White strokes (index 1) inside a dark edge: not a filled box.
    const double white = double(std::count(glyph.begin(), glyph.end(), uint8_t(1))) /
                         double(glyph.size());
    EXPECT_GT(white, 0.1) << d;
    EXPECT_LT(white, 0.6) << d;
    glyphs.insert(glyph);
  }
  EXPECT_EQ(glyphs.size(), 10u);

  const LoadedSprite shadow = Load(kit, files, "shadow");
  ASSERT_TRUE(shadow.act && shadow.spr);
  int width = 0;
  const std::vector<uint8_t> image = shadow.FirstImage(0, &width);
  ASSERT_GT(width, 2);
  const size_t height = image.size() / size_t(width);
  // Drawn at the middle, clear one pixel inside each corner (a box is drawn there).
  EXPECT_NE(image[height / 2 * size_t(width) + size_t(width / 2)], 0);
  for (size_t y : {size_t(1), height - 2})
    for (size_t x : {size_t(1), size_t(width - 2)}) EXPECT_EQ(image[y * size_t(width) + x], 0);
}

}  // namespace
