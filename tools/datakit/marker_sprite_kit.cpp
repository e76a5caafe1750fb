// The data kit's marker and item sprites.
#include "datakit/marker_sprite_kit.h"

#include "datakit/bitmap_writer.h"
#include "datakit/icon_art.h"
#include "datakit/item_sprite_kit.h"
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

// The emotions: one drawn picture per emotion, in the emotion list's order. "emotion.act" shows
// picture i in action i over the actor (16 frames, which the marker shows once, bobbing up and
// down, its foot on the point above the head), for every action an emotion number can choose;
// "emotion_index3.act" shows it still and centred in the list's cell.
void AddEmotions(std::vector<KitFile>& out) {
  constexpr int kPictures = 49, kActions = 80, kSide = 32;
  std::vector<SprRgbaImageDesc> pictures;
  for (int i = 0; i < kPictures; ++i) pictures.push_back({kSide, kSide, EmotionPicture(i).px});
  out.push_back({"sprite/이팩트/emotion.spr", SpriteWriter::Spr(PaletteSpriteOf(pictures))});
  ActDesc marks, list;
  for (int a = 0; a < kActions; ++a) {
    std::vector<ActFrameDesc> frames(16);
    for (int f = 0; f < 16; ++f)
      frames[size_t(f)].layers.push_back(
          KitLayer(-kSide / 2, -kSide - (f / 2 % 2) * 2, kSide, kSide, a % kPictures));
    marks.actions.push_back(std::move(frames));
    marks.delays.push_back(4.0f);
  }
  for (int a = 0; a < kPictures; ++a) {
    list.actions.push_back({ActFrameDesc{}});
    list.actions.back()[0].layers.push_back(KitLayer(-kSide / 2, -kSide / 2, kSide, kSide, a));
    list.delays.push_back(4.0f);
  }
  out.push_back({"sprite/이팩트/emotion.act", SpriteWriter::Act(marks)});
  out.push_back({"sprite/이팩트/emotion_index3.act", SpriteWriter::Act(list)});
}

}  // namespace

std::vector<KitFile> MarkerSpriteKit() {
  std::vector<KitFile> out;
  AddMarker(out, "이팩트/숫자", 1, 10, 8, 12);  // one frame per digit
  AddEmotions(out);
  AddMarker(out, "이팩트/msg", 4, 4, 32, 12);
  AddMarker(out, std::string("아이템/") + kKitItemSprite, 1, 1, 16, 16);
  // The text boards' alphabet: 8 x 8 cells of 32 pixels, cell g a block in its own colour.
  std::vector<uint32_t> pixels(256 * 256, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int g = (y / 32) * 8 + x / 32, cx = x % 32, cy = y % 32;
      if (cx >= 4 && cx < 28 && cy >= 4 && cy < 28)
        pixels[size_t(y) * 256 + size_t(x)] =
            0xFF000000u | uint32_t(40 + g * 3) << 16 | 0xC000u | uint32_t(255 - g * 3);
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
