// The effect kit's drawn shapes, clips, pictures and sounds. Every picture is a function of the
// point (-1..1 across) giving a brightness and a cover; the clips are layers of set and adding
// keys in the 640 x 480 space the animations are placed in.
#include "datakit/effect_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "datakit/bitmap_writer.h"
#include "datakit/str_writer.h"
#include "datakit/wave_writer.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;

struct Rgb {
  float r, g, b;
};

uint32_t NameHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool HasAny(const std::string& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (name.find(w) != std::string::npos) return true;
  return false;
}

// The colour the words of a name suggest; a bright hue of the hash otherwise.
Rgb NameColour(const std::string& utf8Name) {
  const std::string n = Lower(utf8Name);
  struct Word {
    std::initializer_list<const char*> words;
    Rgb rgb;
  };
  const Word kWords[] = {
      {{"fire", "flame", "meteor", "bomb", "explo", "burn", "dragon", "주홍", "불스"}, {255, 130, 40}},
      {{"빨간", "red", "devil", "blood", "fear"}, {255, 60, 50}},
      {{"ice", "icy", "frost", "freez", "storm", "bubble", "water", "파란", "moon"}, {140, 200, 255}},
      {{"poison", "venom", "gas", "toxic", "초록", "leaf", "spring"}, {90, 230, 80}},
      {{"curse", "dark", "soul", "소울", "stone", "silence", "sleep", "melt"}, {180, 110, 255}},
      {{"wind", "thunder", "lightning", "stun", "yunta", "트랙킹"}, {230, 240, 120}},
      {{"earth", "quagmire", "crash", "sand", "pong", "cart"}, {200, 150, 80}},
      {{"노란", "level", "lvup", "job", "success", "coin", "providence", "mapae"}, {255, 220, 80}},
      {{"heal", "holy", "angel", "cure", "resur", "sanct", "gloria", "bene", "magnificat", "lord",
        "recovery", "하얀", "찹쌀", "cross", "spell", "디스펠"},
       {255, 245, 210}},
      {{"food", "fruit", "cook", "pokjuk", "ramadan"}, {255, 180, 120}},
  };
  for (const Word& w : kWords)
    for (const char* word : w.words)
      if (n.find(word) != std::string::npos) return w.rgb;
  // A hue of the hash at full brightness.
  const float hue = float(NameHash(n) % 360) / 60.0f;
  const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  const int sector = int(hue);
  const float c[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  const float* k = c[std::clamp(sector, 0, 5)];
  return {80 + 175 * k[0], 80 + 175 * k[1], 80 + 175 * k[2]};
}

// A picture of `side` pixels from a shader giving brightness (0..1) per colour channel and a
// cover (0..1) at the point (-1..1 across, y down).
using Shader = std::function<void(float x, float y, float rgb[3], float* cover)>;
std::vector<uint32_t> Paint(int side, const Shader& shade) {
  std::vector<uint32_t> px(size_t(side) * size_t(side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float rgb[3] = {0, 0, 0}, cover = 0;
      shade((2.0f * float(x) + 1) / float(side) - 1, (2.0f * float(y) + 1) / float(side) - 1, rgb,
            &cover);
      uint32_t out = uint32_t(std::clamp(cover, 0.0f, 1.0f) * 255) << 24;
      for (int k = 0; k < 3; ++k)
        out |= uint32_t(std::clamp(rgb[k], 0.0f, 1.0f) * 255) << (16 - 8 * k);
      px[size_t(y) * size_t(side) + size_t(x)] = out;
    }
  return px;
}

// A white shader from a brightness.
Shader White(std::function<float(float x, float y)> f) {
  return [f](float x, float y, float rgb[3], float* cover) {
    const float v = std::clamp(f(x, y), 0.0f, 1.0f);
    rgb[0] = rgb[1] = rgb[2] = v;
    *cover = v;
  };
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// A soft line of half width `w` around a distance of 0.
float Line(float distance, float w) { return std::max(0.0f, 1 - distance / w); }

float Ring(float x, float y) { return Line(std::fabs(std::hypot(x, y) - 0.72f), 0.2f); }
float Glow(float x, float y) { return std::max(0.0f, 1 - std::hypot(x, y)) * 1.2f; }
float Spark(float x, float y) {
  const float d = std::hypot(x, y);
  const float arms = std::max(std::max(0.0f, 1 - std::fabs(x)) * Line(std::fabs(y), 0.12f),
                              std::max(0.0f, 1 - std::fabs(y)) * Line(std::fabs(x), 0.12f));
  return std::max(arms, std::max(0.0f, 1 - 3 * d));
}
// A circle around a six-pointed star with a dot between each two points.
float Glyph(float x, float y) {
  float v = Line(std::fabs(std::hypot(x, y) - 0.85f), 0.07f);
  for (int tri = 0; tri < 2; ++tri)
    for (int i = 0; i < 3; ++i) {
      const float a0 = kPi / 2 + float(tri) * kPi / 3 + float(i) * 2 * kPi / 3;
      const float a1 = a0 + 2 * kPi / 3;
      v = std::max(v, Line(SegmentDistance(x, y, 0.8f * std::cos(a0), 0.8f * std::sin(a0),
                                           0.8f * std::cos(a1), 0.8f * std::sin(a1)),
                           0.06f));
    }
  for (int i = 0; i < 6; ++i) {
    const float a = float(i) * kPi / 3;
    v = std::max(v, Line(std::hypot(x - 0.55f * std::cos(a), y - 0.55f * std::sin(a)), 0.09f));
  }
  return v;
}
float Rays(float x, float y) {
  const float d = std::hypot(x, y);
  if (d >= 1) return 0;
  const float a = std::atan2(y, x);
  return std::pow(std::fabs(std::cos(6 * a)), 6.0f) * (1 - d) + std::max(0.0f, 1 - 3 * d);
}

void AddShape(std::vector<KitFile>& files, const char* name, int side,
              float (*shape)(float, float)) {
  files.push_back({std::string("texture/effect/") + name,
                   BitmapWriter::Bmp24(side, side, Paint(side, White(shape)))});
}

// ---- clips ----

// A square of half size `half` at (x, y) of the clip's space, of the colour and alpha.
StrKeyDesc SetKey(int32_t frame, float x, float y, float half, Rgb c, float alpha) {
  StrKeyDesc k;
  k.frame = frame;
  k.pos[0] = 320 + x;
  k.pos[1] = 240 + y;
  const float cx[4] = {-half, half, half, -half}, cy[4] = {-half, -half, half, half};
  for (int i = 0; i < 4; ++i) k.x[i] = cx[i], k.y[i] = cy[i];
  k.color[0] = c.r, k.color[1] = c.g, k.color[2] = c.b, k.color[3] = alpha;
  return k;
}

// Added every frame from `frame` on: a move, a growth of the half size, an alpha change and a
// turn (1/1024 turns).
StrKeyDesc AddKey(int32_t frame, float dx, float dy, float grow, float alpha, float turn) {
  StrKeyDesc k;
  k.frame = frame;
  k.type = 1;
  k.pos[0] = dx;
  k.pos[1] = dy;
  for (float& v : k.uv) v = 0;
  const float cx[4] = {-grow, grow, grow, -grow}, cy[4] = {-grow, -grow, grow, grow};
  for (int i = 0; i < 4; ++i) k.x[i] = cx[i], k.y[i] = cy[i];
  for (float& v : k.color) v = 0;
  k.color[3] = alpha;
  k.angle = turn;
  return k;
}

// One shape from `start`, moving, growing and turning, fading from `alpha` to nothing at `stop`
// and hidden until `end`.
StrLayerDesc Fading(const char* texture, int32_t start, int32_t stop, int32_t end, float x, float y,
                    float half, Rgb c, float alpha, float dx, float dy, float grow, float turn) {
  StrLayerDesc l;
  l.textures = {texture};
  const float fade = -alpha / float(stop - start);
  l.keys = {SetKey(start, x, y, half, c, alpha), AddKey(start, dx, dy, grow, fade, turn),
            SetKey(stop, x, y, half, c, 0)};
  if (end > stop) l.keys.push_back(SetKey(end, x, y, half, c, 0));
  return l;
}

Rgb Lighter(Rgb c) { return {(c.r + 255) / 2, (c.g + 255) / 2, (c.b + 255) / 2}; }

std::vector<StrLayerDesc> RingLayers(Rgb c, int32_t end) {
  return {Fading("kit_annulus.bmp", 0, end, end, 0, 0, 8, c, 255, 0, 0, 1.1f, 6),
          Fading("kit_annulus.bmp", 12, end, end, 0, 0, 4, Lighter(c), 200, 0, 0, 0.9f, -6),
          Fading("kit_glow.bmp", 0, 20, end, 0, 0, 14, c, 220, 0, 0, 0.2f, 0)};
}

std::vector<StrLayerDesc> SparkLayers(Rgb c, int32_t end, uint32_t hash) {
  std::vector<StrLayerDesc> layers;
  const float lift = hash & 1 ? -0.8f : 0;  // some rise as they spread
  for (int i = 0; i < 7; ++i) {
    const float a = float(i) * 2 * kPi / 7 + float(hash % 90) * kPi / 180;
    const float speed = 1.6f + 0.3f * float((hash >> (i + 2)) & 3);
    layers.push_back(Fading("kit_spark.bmp", i * 3, end - 6 + i % 3 * 2, end, 0, 0, 11,
                            i % 2 ? Lighter(c) : c, 255, speed * std::cos(a),
                            speed * std::sin(a) + lift, -0.05f, 24));
  }
  layers.push_back(Fading("kit_glow.bmp", 0, 24, end, 0, 0, 18, c, 200, 0, 0, 0.3f, 0));
  return layers;
}

std::vector<StrLayerDesc> GlyphLayers(Rgb c, int32_t end) {
  // Fades in over 15 frames, holds, fades out over the last 20.
  StrLayerDesc glyph;
  glyph.textures = {"kit_glyph.bmp"};
  glyph.keys = {SetKey(0, 0, 10, 34, c, 0), AddKey(0, 0, 0, 0, 16, 4), AddKey(15, 0, 0, 0, 0, 4),
                AddKey(end - 20, 0, 0, 0, -224.0f / 20, 4), SetKey(end, 0, 10, 34, c, 0)};
  return {glyph, Fading("kit_annulus.bmp", 5, end, end, 0, 10, 12, Lighter(c), 180, 0, 0, 0.8f, -8),
          Fading("kit_spark.bmp", 20, end - 10, end, 0, -20, 10, Lighter(c), 255, 0, -1.2f, 0, 30)};
}

std::vector<StrLayerDesc> BurstLayers(Rgb c, int32_t end) {
  std::vector<StrLayerDesc> layers = {
      Fading("kit_rays.bmp", 0, 24, end, 0, 0, 8, c, 255, 0, 0, 2.4f, 10),
      Fading("kit_glow.bmp", 0, 10, end, 0, 0, 20, Lighter(c), 255, 0, 0, -0.5f, 0)};
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 4 + float(i) * kPi / 2;
    layers.push_back(Fading("kit_spark.bmp", 2, 30, end, 0, 0, 6, Lighter(c), 255,
                            3.5f * std::cos(a), 3.5f * std::sin(a), 0, 40));
  }
  return layers;
}

}  // namespace

std::vector<KitFile> EffectShapeTextures() {
  std::vector<KitFile> files;
  AddShape(files, "kit_annulus.bmp", 32, Ring);
  AddShape(files, "kit_glow.bmp", 32, Glow);
  AddShape(files, "kit_spark.bmp", 32, Spark);
  AddShape(files, "kit_glyph.bmp", 64, Glyph);
  AddShape(files, "kit_rays.bmp", 32, Rays);
  return files;
}

std::vector<uint8_t> NamedEffectClip(const std::string& utf8Name) {
  const std::string n = Lower(utf8Name);
  const uint32_t hash = NameHash(n);
  const Rgb c = NameColour(n);
  int shape = int(hash % 4);
  if (HasAny(n, {"hit", "bomb", "explo", "crash", "pillar", "meteor", "blast", "fail", "shock",
                 "bowling", "pierce", "stab"}))
    shape = 3;
  else if (HasAny(n, {"level", "lvup", "job", "angel", "holy", "lord", "magnus", "spell", "lex",
                      "sanct", "providence", "devil", "loud", "asum"}))
    shape = 2;
  else if (HasAny(n, {"heal", "cure", "포션", "fruit", "food", "recovery", "success", "coin"}))
    shape = 1;
  const int32_t end = shape == 3 ? 40 : 60;
  StrDesc d;
  StrLayerDesc timing;
  timing.keys = {SetKey(0, 0, 0, 1, c, 0), SetKey(end, 0, 0, 1, c, 0)};
  d.layers = {timing};
  std::vector<StrLayerDesc> layers = shape == 0   ? RingLayers(c, end)
                                     : shape == 1 ? SparkLayers(c, end, hash)
                                     : shape == 2 ? GlyphLayers(c, end)
                                                  : BurstLayers(c, end);
  d.layers.insert(d.layers.end(), layers.begin(), layers.end());
  return StrWriter::Str(d);
}

std::vector<uint32_t> NamedEffectPixels(const std::string& utf8Name) {
  const std::string n = Lower(utf8Name);
  const Rgb c = NameColour(n);
  const float r = c.r / 255, g = c.g / 255, b = c.b / 255;
  const uint32_t hash = NameHash(n);
  Shader shade;
  if (HasAny(n, {"tarot", "card"})) {
    // A dark card with a gold border and a glyph of a hue of its own.
    shade = [=](float x, float y, float rgb[3], float* cover) {
      const bool inside = std::fabs(x) < 0.7f && std::fabs(y) < 0.95f;
      const bool border = inside && (std::fabs(x) > 0.6f || std::fabs(y) > 0.85f);
      const float mark = Glyph(x / 0.55f, y / 0.55f);
      rgb[0] = border ? 0.9f : 0.25f + mark * r;
      rgb[1] = border ? 0.75f : 0.1f + mark * g;
      rgb[2] = border ? 0.3f : 0.15f + mark * b;
      *cover = inside ? 1 : 0;
    };
  } else if (HasAny(n, {"foot"})) {
    // A footprint: a sole and three toes, dark on a clear picture.
    const float side = n.find("_r") != std::string::npos ? 1 : -1;
    shade = [=](float x, float y, float rgb[3], float* cover) {
      const float sole = std::hypot((x - 0.05f * side) / 0.35f, (y - 0.2f) / 0.6f);
      float toes = 9;
      for (int i = 0; i < 3; ++i)
        toes = std::min(toes, std::hypot(x - side * (float(i) * 0.2f - 0.2f), y + 0.6f) / 0.12f);
      const bool on = sole < 1 || toes < 1;
      rgb[0] = rgb[1] = rgb[2] = 0.15f;
      *cover = on ? 0.8f : 0;
    };
  } else if (HasAny(n, {"kiss", "heart"})) {
    shade = [](float x, float y, float rgb[3], float* cover) {
      const float yy = -y * 1.2f + 0.25f, xx = std::fabs(x) * 1.2f;
      const float h = xx * xx + yy * yy - 0.5f;
      const bool on = h * h * h - xx * xx * yy * yy * yy < 0;
      rgb[0] = on ? 1 : 0, rgb[1] = on ? 0.3f : 0, rgb[2] = on ? 0.45f : 0;
      *cover = on ? 1 : 0;
    };
  } else if (HasAny(n, {"cross", "fail"})) {
    // A cross: upright for the old cross, slanted for a failure.
    const bool slanted = n.find("fail") != std::string::npos;
    shade = [=](float x, float y, float rgb[3], float* cover) {
      const float u = slanted ? (x + y) * 0.7071f : x, v = slanted ? (y - x) * 0.7071f : y;
      const float on = std::max(Line(std::fabs(u), 0.2f) * (std::fabs(v) < 0.8f),
                                Line(std::fabs(v + (slanted ? 0 : 0.25f)), 0.2f) *
                                    (std::fabs(u) < (slanted ? 0.8f : 0.55f)));
      rgb[0] = on * (slanted ? 1 : r), rgb[1] = on * (slanted ? 0.2f : g);
      rgb[2] = on * (slanted ? 0.15f : b);
      *cover = on;
    };
  } else if (HasAny(n, {"web"})) {
    shade = [](float x, float y, float rgb[3], float* cover) {
      const float d = std::hypot(x, y), a = std::atan2(y, x);
      const float spokes = Line(std::fabs(std::sin(4 * a)) * d, 0.05f);
      const float rings = Line(std::fabs(std::fmod(d, 0.3f) - 0.15f), 0.03f);
      const float v = d < 1 ? std::max(spokes, rings) : 0;
      rgb[0] = rgb[1] = rgb[2] = v * 0.9f;
      *cover = v;
    };
  } else if (HasAny(n, {"clock"})) {
    shade = [=](float x, float y, float rgb[3], float* cover) {
      const float v = std::max({Line(std::fabs(std::hypot(x, y) - 0.8f), 0.1f),
                                Line(SegmentDistance(x, y, 0, 0, 0, -0.6f), 0.08f),
                                Line(SegmentDistance(x, y, 0, 0, 0.4f, 0.1f), 0.08f)});
      rgb[0] = 0.3f + 0.7f * v, rgb[1] = 0.3f + 0.7f * v, rgb[2] = 0.35f + 0.6f * v;
      *cover = std::hypot(x, y) < 0.95f ? 1 : 0;
    };
  } else if (HasAny(n, {"cloud", "fog", "smoke", "mist", "구름", "연기", "안개"})) {
    // A soft grey-white puff of a few lobes: fog and smoke are not coloured glows.
    const float tilt = float(hash % 7) * 0.1f;
    shade = [=](float x, float y, float rgb[3], float* cover) {
      float d = std::hypot(x, y * 1.2f);
      for (int i = 0; i < 3; ++i) {
        const float a = tilt + float(i) * 2.1f;
        d = std::min(d, std::hypot(x - 0.35f * std::cos(a), y - 0.3f * std::sin(a)) * 1.5f);
      }
      const float v = std::max(0.0f, 1 - d);
      rgb[0] = rgb[1] = 0.78f + 0.2f * v, rgb[2] = 0.82f + 0.18f * v;
      *cover = v * v * 0.8f;
    };
  } else if (HasAny(n, {"sakura", "petal", "maple", "꽃잎", "단풍"})) {
    // A falling petal (a maple leaf's colour for maple): a pointed oval with a darker vein.
    const bool maple = HasAny(n, {"maple", "단풍"});
    shade = [maple](float x, float y, float rgb[3], float* cover) {
      const float u = (x + y) * 0.7071f, v = (x - y) * 0.7071f;
      const float w = 0.45f * (1 - u * u);
      const bool leaf = std::fabs(u) < 0.95f && std::fabs(v) < w;
      const float vein = std::fabs(v) < 0.05f ? 0.15f : 0;
      rgb[0] = (maple ? 0.95f : 1.0f) - vein;
      rgb[1] = (maple ? 0.45f : 0.72f) - vein;
      rgb[2] = (maple ? 0.15f : 0.82f) - vein;
      *cover = leaf ? 1 : 0;
    };
  } else if (HasAny(n, {"포션", "potion", "bottle"})) {
    // A bottle of the name's colour with a light neck.
    shade = [=](float x, float y, float rgb[3], float* cover) {
      const bool body = std::hypot(x / 0.6f, (y - 0.25f) / 0.6f) < 1;
      const bool neck = std::fabs(x) < 0.18f && y > -0.75f && y < -0.2f;
      const float shine = body && x < -0.2f && y < 0.2f ? 0.3f : 0;
      rgb[0] = neck ? 0.85f : r * 0.9f + shine;
      rgb[1] = neck ? 0.8f : g * 0.9f + shine;
      rgb[2] = neck ? 0.7f : b * 0.9f + shine;
      *cover = body || neck ? 1 : 0;
    };
  } else if (HasAny(n, {"나이프", "수리검", "쿠나이", "풍마", "knife"})) {
    // A grey blade with a brown grip, laid across.
    shade = [](float x, float y, float rgb[3], float* cover) {
      const float u = (x - y) * 0.7071f, v = (x + y) * 0.7071f;
      const bool blade = u > -0.2f && u < 0.9f && std::fabs(v) < 0.15f * (1 - u * 0.8f) + 0.02f;
      const bool grip = u <= -0.2f && u > -0.8f && std::fabs(v) < 0.1f;
      rgb[0] = blade ? 0.8f : 0.45f, rgb[1] = blade ? 0.82f : 0.28f, rgb[2] = blade ? 0.88f : 0.12f;
      *cover = blade || grip ? 1 : 0;
    };
  } else if (HasAny(n, {"particle"})) {
    // A spark: the scripts draw these sprites blended by the layer's alpha as often as added, so
    // the ball is light to its edge and clear beyond it (a rim weighed toward black shows as a
    // dark disc when blended).
    shade = [=](float x, float y, float rgb[3], float* cover) {
      const float d = std::hypot(x, y);
      const float ray = std::min(std::fabs(x), std::fabs(y)) < 0.07f ? 0.85f : 0.5f;
      const bool on = d < ray;
      const float white = std::max(0.0f, 1 - d / ray) * 0.8f;
      rgb[0] = 0.55f + 0.45f * r * (1 - white) + white * 0.45f;
      rgb[1] = 0.55f + 0.45f * g * (1 - white) + white * 0.45f;
      rgb[2] = 0.55f + 0.45f * b * (1 - white) + white * 0.45f;
      *cover = on ? 1 : 0;
    };
  } else {
    // A glow of the name's colour with a lighter core (spheres, glows and the rest); kept dim,
    // as the map decorations lay several of them over each other, large.
    const float core = 0.2f + float(hash % 5) * 0.08f;
    shade = [=](float x, float y, float rgb[3], float* cover) {
      const float d = std::hypot(x, y), v = std::max(0.0f, 1 - d) * 0.6f;
      const float white = d < core ? (1 - d / core) * 0.3f : 0;
      rgb[0] = v * r + white, rgb[1] = v * g + white, rgb[2] = v * b + white;
      *cover = std::min(1.0f, v * 1.5f);
    };
  }
  return Paint(32, shade);
}

std::vector<uint8_t> NamedEffectPicture(const std::string& utf8Name) {
  const std::string n = Lower(utf8Name);
  const std::vector<uint32_t> px = NamedEffectPixels(n);
  if (n.size() > 4 && n.compare(n.size() - 4, 4, ".tga") == 0)
    return BitmapWriter::Tga(32, 32, px, 32, false);
  // A bitmap has no alpha: what is not covered is magenta, which the textures of bitmaps leave
  // clear, and the colour is weighed by the cover over black (a soft rim where it adds up).
  std::vector<uint32_t> flat(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t a = px[i] >> 24;
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) out |= (((px[i] >> shift) & 0xFF) * a / 255) << shift;
    flat[i] = a < 26 ? 0xFFFF00FFu : out;
  }
  return BitmapWriter::Bmp24(32, 32, flat);
}

std::vector<uint8_t> NamedEffectWave(const std::string& utf8Name) {
  const double hz = 220.0 + double(NameHash(Lower(utf8Name)) % 660);
  return WritePcmWave(22050, 1, 16, MakeTone(22050, 1, 2205, hz, 8000));
}

}  // namespace datakit
