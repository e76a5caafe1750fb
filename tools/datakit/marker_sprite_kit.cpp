// The data kit's marker and item sprites.
#include "datakit/marker_sprite_kit.h"

#include <algorithm>

#include "datakit/bitmap_writer.h"
#include "datakit/model_samples.h"
#include "datakit/model_writer.h"
#include "datakit/sprite_writer.h"

namespace datakit {

namespace {

void AddMarker(std::vector<KitFile>& out, const std::string& stem, int actions, int frames,
               int width, int height) {
  ActDesc act;
  for (int a = 0; a < actions; ++a) {
    std::vector<ActFrameDesc> list(static_cast<size_t>(frames));
    for (auto& f : list) f.layers.push_back(KitLayer(-width / 2, -height, width, height));
    act.actions.push_back(list);
    act.delays.push_back(2.0f);
  }
  out.push_back({"sprite/" + stem + ".spr", SpriteWriter::Spr(KitSprite({{width, height}}))});
  out.push_back({"sprite/" + stem + ".act", SpriteWriter::Act(act)});
}

// The emotion list's pictures: the emotion sprite gains one 32 x 32 picture per emotion after the
// marks' own picture (image 0 stays as it was), and "emotion_index3.act" shows picture i + 1 in
// action i, one frame each; "emotion.act" shows the same faces over an actor.
void AddEmotionList(std::vector<KitFile>& out) {
  constexpr int kEmotions = 49;
  std::vector<std::pair<int, int>> sizes{{24, 24}};
  for (int i = 0; i < kEmotions; ++i) sizes.push_back({32, 32});
  SprDesc spr = KitSprite(sizes);
  // A face on each picture: two eyes and a mouth in a darker index, so that cells differ in
  // shape as well as colour.
  for (int i = 1; i <= kEmotions; ++i) {
    SprPalImageDesc& img = spr.palImages[size_t(i)];
    auto dot = [&img](int x, int y) { img.indices[size_t(y) * 32 + size_t(x)] = 200; };
    for (int d = 0; d < 3; ++d) {
      dot(9 + d, 10), dot(20 + d, 10), dot(9 + d, 11), dot(20 + d, 11);
    }
    const int mouth = 8 + (i % 5) * 3;  // the mouth's width tells the cells apart
    for (int x = 16 - mouth / 2; x < 16 + mouth / 2; ++x) dot(x, 21 + (i % 3));
  }
  for (auto& f : out)
    if (f.path == "sprite/이팩트/emotion.spr") f.bytes = SpriteWriter::Spr(spr);
  ActDesc act;
  for (int a = 0; a < kEmotions; ++a) {
    act.actions.push_back({ActFrameDesc{}});
    act.actions.back()[0].layers.push_back(KitLayer(-16, -16, 32, 32, a + 1));
    act.delays.push_back(4.0f);
  }
  out.push_back({"sprite/이팩트/emotion_index3.act", SpriteWriter::Act(act)});
  // The emotions shown over an actor: action a shows face a mod 49 rising for half its frames,
  // then still; the client's emotion numbers reach action 79.
  constexpr int kShownActions = 80, kFrames = 16;
  ActDesc shown;
  for (int a = 0; a < kShownActions; ++a) {
    std::vector<ActFrameDesc> frames(kFrames);
    for (int f = 0; f < kFrames; ++f)
      frames[size_t(f)].layers.push_back(
          KitLayer(-16, -32 - 2 * std::min(f, kFrames / 2), 32, 32, 1 + a % kEmotions));
    shown.actions.push_back(frames);
    shown.delays.push_back(4.0f);
  }
  for (auto& f : out)
    if (f.path == "sprite/이팩트/emotion.act") f.bytes = SpriteWriter::Act(shown);
}

}  // namespace

std::vector<KitFile> MarkerSpriteKit() {
  std::vector<KitFile> out;
  AddMarker(out, "이팩트/숫자", 1, 10, 8, 12);     // one frame per digit
  AddMarker(out, "이팩트/emotion", 11, 16, 24, 24);  // the emotions, 16 frames each
  AddEmotionList(out);
  AddMarker(out, "이팩트/msg", 4, 4, 32, 12);
  AddMarker(out, std::string("아이템/") + kKitItemSprite, 1, 1, 16, 16);
  // The text boards' alphabet: 8 x 8 cells of 32 pixels, cell g a block in its own colour.
  std::vector<uint32_t> pixels(256 * 256, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int g = (y / 32) * 8 + x / 32, cx = x % 32, cy = y % 32;
      if (cx >= 4 && cx < 28 && cy >= 4 && cy < 28)
        pixels[size_t(y) * 256 + size_t(x)] = 0xFF000000u | uint32_t(40 + g * 3) << 16 | 0xC000u | uint32_t(255 - g * 3);
    }
  out.push_back({"texture/effect/alpabet.bmp", BitmapWriter::Bmp24(256, 256, pixels)});
  return out;
}

std::vector<KitFile> TrapModelKit() {
  std::vector<KitFile> out;
  const std::vector<uint8_t> model = ModelWriter::Rsm(ModelSamples::House());
  for (const char* name : {"트랩01", "트랩02", "트랩03", "트랩03_2", "트랩03_3", "트랩03_4",
                           "트랩03_5", "트랩03_6", "트랩04", "트랩05"})
    out.push_back({std::string("model/외부소품/") + name + ".rsm", model});
  for (const SampleFile& f : ModelSamples::Files())
    if (f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".bmp") == 0)
      out.push_back({f.name, f.bytes});
  return out;
}

}  // namespace datakit
