// The kit's actor sprites, made from code.
#include "datakit/actor_sprite_kit.h"

namespace datakit {

ActLayerDesc KitLayer(int left, int top, int width, int height, int imageIndex, bool mirror,
                      uint8_t alpha) {
  ActLayerDesc l;
  l.x = left + width / 2;
  l.y = top + height / 2;
  l.imageIndex = imageIndex;
  l.mirror = mirror ? 1 : 0;
  l.alpha = alpha;
  l.drawnWidth = width;
  l.drawnHeight = height;
  return l;
}

SprDesc KitSprite(const std::vector<std::pair<int, int>>& sizes) {
  SprDesc d;
  for (size_t k = 0; k < sizes.size(); ++k) {
    const auto [w, h] = sizes[k];
    SprPalImageDesc img;
    img.width = w;
    img.height = h;
    img.indices.assign(size_t(w) * size_t(h), 0);
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x) img.indices[size_t(y) * size_t(w) + size_t(x)] = uint8_t(k + 1);
    d.palImages.push_back(std::move(img));
  }
  for (int i = 0; i < 256; ++i)
    d.palette[size_t(i)] = {uint8_t(i * 97), uint8_t(255 - i * 53), uint8_t(i * 31 + 64)};
  d.palette[1] = {220, 60, 40};
  d.palette[2] = {40, 180, 220};
  d.palette[3] = {240, 220, 60};
  return d;
}

ActDesc KitAct(const KitActShape& s) {
  ActDesc d;
  for (int a = 0; a < s.groups * 8; ++a) {
    std::vector<ActFrameDesc> frames;
    for (int f = 0; f < s.frames; ++f) {
      ActFrameDesc fr;
      fr.layers.push_back(KitLayer(s.left, s.top, s.width, s.height));
      fr.eventIndex = s.events ? f : -1;
      if (s.attach) fr.attach.push_back({s.attachX, s.attachY, 0});
      frames.push_back(std::move(fr));
    }
    d.actions.push_back(std::move(frames));
    d.delays.push_back(s.delay);
  }
  if (s.events)
    for (int f = 0; f < s.frames; ++f) d.events.push_back("frame" + std::to_string(f) + ".wav");
  return d;
}

namespace {

void Add(std::vector<KitFile>& out, const std::string& stem, const SprDesc& spr,
         const ActDesc& act) {
  out.push_back({"sprite/" + stem + ".spr", SpriteWriter::Spr(spr)});
  out.push_back({"sprite/" + stem + ".act", SpriteWriter::Act(act)});
}

}  // namespace

std::vector<KitFile> ActorSpriteKit() {
  std::vector<KitFile> out;
  // The ground shadow: one translucent dark ellipse-sized image.
  {
    SprDesc spr = KitSprite({{24, 12}});
    spr.palette[1] = {0, 0, 0};
    ActDesc act = KitAct({1, 1, -12, -6, 24, 12});
    act.actions.resize(1);
    act.actions[0][0].layers[0].alpha = 128;
    Add(out, "shadow", spr, act);
  }
  // The ground pointer: action 3 of four frames.
  {
    ActDesc act;
    for (int a = 0; a < 4; ++a) {
      std::vector<ActFrameDesc> frames(4);
      for (auto& f : frames) f.layers.push_back(KitLayer(-8, -8, 16, 16));
      act.actions.push_back(frames);
      act.delays.push_back(2.0f);
    }
    Add(out, "cursors", KitSprite({{16, 16}}), act);
  }
  // The default NPC: eight directions of four frames with frame sounds.
  {
    KitActShape shape{1, 4, -10, -30, 20, 30, 3.0f, true};
    Add(out, "NPC/1_ETC_01", KitSprite({{20, 30}}), KitAct(shape));
  }
  // A body and a head: standing and walking groups, the head's attach point meeting the body's.
  {
    KitActShape body{2, 4, -12, -40, 24, 40, 3.0f, true, true, 0, -36};
    Add(out, "인간족/몸통/남/초보자_남", KitSprite({{24, 40}}), KitAct(body));
    KitActShape head{2, 4, -9, -16, 18, 16, 3.0f, false, true, 0, -2};
    Add(out, "인간족/머리통/남/2_남", KitSprite({{18, 16}}), KitAct(head));
  }
  // Mercenary parts: the spear mercenary's head 6 (job 6031), weapon, glow and headgear.
  {
    KitActShape head{2, 4, -9, -16, 18, 16, 3.0f, false, true, 0, -2};
    Add(out, "인간족/머리통/남/6_남", KitSprite({{18, 16}}), KitAct(head));
    KitActShape weapon{2, 4, 4, -30, 8, 30, 3.0f};
    Add(out, "인간족/용병/창용병_창", KitSprite({{8, 30}}), KitAct(weapon));
    Add(out, "인간족/용병/창용병_창_검광", KitSprite({{8, 30}}), KitAct(weapon));
    KitActShape hat{2, 4, -10, -8, 20, 8, 3.0f, false, true, 0, 4};
    Add(out, "악세사리/남/남_귀찮은너구리", KitSprite({{20, 8}}), KitAct(hat));
  }
  return out;
}

}  // namespace datakit
