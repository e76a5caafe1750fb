// The data kit's marker and item sprites.
#include "datakit/marker_sprite_kit.h"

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

}  // namespace

std::vector<KitFile> MarkerSpriteKit() {
  std::vector<KitFile> out;
  AddMarker(out, "이팩트/숫자", 1, 10, 8, 12);     // one frame per digit
  AddMarker(out, "이팩트/emotion", 11, 16, 24, 24);  // the emotions, 16 frames each
  AddMarker(out, "이팩트/msg", 4, 4, 32, 12);
  AddMarker(out, std::string("아이템/") + kKitItemSprite, 1, 1, 16, 16);
  return out;
}

}  // namespace datakit
