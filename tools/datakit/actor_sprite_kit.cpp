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
  // The default projectile (arrows, the arrow shower): one small frame.
  {
    KitActShape arrow{1, 1, -6, -2, 12, 4, 3.0f};
    Add(out, "몬스터/skel_archer_arrow", KitSprite({{12, 4}}), KitAct(arrow));
  }
  for (KitFile& f : DressedPlayerKit()) out.push_back(std::move(f));
  return out;
}

ImfDesc KitImf(int frames, bool headFirst) {
  ImfDesc d;
  d.slots.resize(2);
  for (int slot = 0; slot < 2; ++slot) {
    // The slot that draws layer 1 comes first for the body-first order.
    const int32_t layer = (slot == 0) != headFirst ? 1 : 0;
    d.slots[size_t(slot)].assign(104, std::vector<ImfFrameDesc>(size_t(frames), {layer, 0, 0}));
  }
  return d;
}

namespace {

// A one-image sprite of one colour.
SprDesc ColouredSprite(int w, int h, std::array<uint8_t, 3> rgb) {
  SprDesc spr = KitSprite({{w, h}});
  spr.palette[1] = rgb;
  return spr;
}

void AddPart(std::vector<KitFile>& out, const std::string& stem, int w, int h,
             std::array<uint8_t, 3> rgb, KitActShape shape) {
  shape.groups = 13;
  shape.frames = 4;
  shape.width = w;
  shape.height = h;
  Add(out, stem, ColouredSprite(w, h, rgb), KitAct(shape));
}

PaletteDesc ShiftedPalette(uint8_t red) {
  PaletteDesc p = KitSprite({{3, 3}}).palette;
  p[1] = {red, 200, 90};
  return p;
}

}  // namespace

std::vector<KitFile> DressedPlayerKit() {
  std::vector<KitFile> out;
  // Bodies: the anchor at the neck (0, -36).
  const KitActShape body{13, 4, -12, -40, 24, 40, 3.0f, true, true, 0, -36};
  const struct {
    const char* stem;
    const char* imf;
    std::array<uint8_t, 3> rgb;
  } bodies[] = {
      {"인간족/몸통/남/검사_남", "검사_남", {60, 90, 200}},
      {"인간족/몸통/여/검사_여", "검사_여", {200, 80, 160}},
      {"인간족/몸통/남/기사_남", "기사_남", {90, 90, 110}},
      {"인간족/몸통/여/초보자_여", "초보자_여", {150, 120, 60}},
      {"인간족/몸통/남/운영자_남", "", {250, 250, 250}},
  };
  for (const auto& b : bodies) {
    AddPart(out, b.stem, 24, 40, b.rgb, body);
    if (b.imf[0]) out.push_back({std::string("imf/") + b.imf + ".imf", SpriteWriter::Imf(KitImf(4))});
  }
  // Heads of hair style 2 ("1_남", "4_여"): the anchor at the chin.
  const KitActShape head{13, 4, -9, -16, 18, 16, 3.0f, false, true, 0, -2};
  AddPart(out, "인간족/머리통/남/1_남", 18, 16, {240, 200, 150}, head);
  AddPart(out, "인간족/머리통/여/4_여", 18, 16, {250, 210, 170}, head);
  // Headgears: goggles (1), ribbon (17), santa hat (20), anchored like the head.
  const KitActShape hat{13, 4, -10, -8, 20, 8, 3.0f, false, true, 0, 4};
  for (const char* sex : {"남", "여"}) {
    const std::string folder = std::string("악세사리/") + sex + "/" + sex;
    AddPart(out, folder + "_고글", 20, 6, {40, 40, 40}, hat);
    AddPart(out, folder + "_리본", 14, 6, {230, 40, 80}, hat);
    AddPart(out, folder + "_산타모자", 20, 10, {220, 20, 20}, hat);
  }
  // The propeller cap (view 270) turns: eight frames over the head's four in every action (two
  // for each head frame), each drawn two pixels further right, so a frame shows which it is.
  for (const char* sex : {"남", "여"}) {
    ActDesc act;
    for (int a = 0; a < 13 * 8; ++a) {
      std::vector<ActFrameDesc> frames;
      for (int f = 0; f < 8; ++f) {
        ActFrameDesc fr;
        fr.layers.push_back(KitLayer(-10 + 2 * (f % 2), -12, 20, 12));
        fr.attach.push_back({0, 4, 0});
        frames.push_back(fr);
      }
      act.actions.push_back(frames);
      act.delays.push_back(4.0f);
    }
    const std::string stem = std::string("악세사리/") + sex + "/" + sex + "_프로펠라_";
    Add(out, stem, ColouredSprite(20, 12, {250, 200, 40}), act);
  }
  // The sword (kind 2) and its glow, the guard (kind 1), the game master's sword.
  const KitActShape hand{13, 4, 6, -34, 6, 30, 3.0f};
  const KitActShape guard{13, 4, -18, -30, 10, 14, 3.0f};
  for (const char* job : {"검사/검사", "기사/기사"}) {
    const std::string j = job;
    AddPart(out, "인간족/" + j + "_남_검", 6, 30, {200, 200, 220}, hand);
    AddPart(out, "인간족/" + j + "_남_검_검광", 8, 32, {120, 200, 255}, hand);
    AddPart(out, "인간족/" + j + "_여_검", 6, 30, {200, 200, 220}, hand);
    AddPart(out, "방패/" + j + "_남_가드", 10, 14, {160, 110, 40}, guard);
    AddPart(out, "방패/" + j + "_여_가드", 10, 14, {160, 110, 40}, guard);
  }
  AddPart(out, "인간족/운영자/운영자_남_검", 6, 30, {255, 215, 0}, hand);
  // Palettes 1 of the male hair style 2 and of the swordman bodies.
  out.push_back({"palette/머리/머리1_남_1.pal", SpriteWriter::Pal(ShiftedPalette(30))});
  out.push_back({"palette/몸/검사_남_1.pal", SpriteWriter::Pal(ShiftedPalette(90))});
  out.push_back({"palette/몸/검사_여_1.pal", SpriteWriter::Pal(ShiftedPalette(120))});
  return out;
}

}  // namespace datakit
