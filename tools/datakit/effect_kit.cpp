// The effect kit: three textures (a ring, a star, the magic target) and the .str clips built
// from them.
#include "datakit/effect_kit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "datakit/bitmap_writer.h"
#include "datakit/effect_art.h"
#include "datakit/str_writer.h"
#include "datakit/wave_writer.h"
#include "effect/effect_dispatch.h"
#include "effect/effect_object.h"
#include "effect/scripts/effect_names.h"
#include "effect/scripts/str_cue_scripts.h"
#include "platform/codepage.h"
#include "session/session.h"

namespace datakit {
namespace {

// A square picture of `side` pixels: a disc of `rgb` fading to black at its rim.
std::vector<uint32_t> Disc(int side, uint32_t rgb) {
  std::vector<uint32_t> px(size_t(side) * side);
  const float c = (side - 1) / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = (x - c) / c, dy = (y - c) / c;
      const float d = dx * dx + dy * dy;
      const float f = d >= 1 ? 0 : 1 - d;
      uint32_t out = 0xFF000000u;
      for (int shift : {0, 8, 16}) out |= uint32_t(float((rgb >> shift) & 0xFF) * f) << shift;
      px[size_t(y) * side + x] = out;
    }
  }
  return px;
}

// The magic target: a ring with a cross on a clear picture (alpha 0 around it).
std::vector<uint32_t> TargetPicture(int side) {
  std::vector<uint32_t> px(size_t(side) * side, 0);
  const float c = (side - 1) / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = (x - c) / c, dy = (y - c) / c, d = dx * dx + dy * dy;
      const bool ring = d > 0.6f && d < 0.85f;
      const bool cross = d < 0.85f && (std::abs(x - y) < 2 || std::abs(x + y - side + 1) < 2);
      if (ring || cross) px[size_t(y) * side + x] = 0xFFFFFFFFu;
    }
  }
  return px;
}

StrKeyDesc Square(int32_t frame, int32_t type, float half) {
  StrKeyDesc k;
  k.frame = frame;
  k.type = type;
  k.pos[0] = 320;
  k.pos[1] = 240;
  const float x[4] = {-half, half, half, -half}, y[4] = {-half, -half, half, half};
  for (int i = 0; i < 4; ++i) k.x[i] = x[i], k.y[i] = y[i];
  return k;
}

// A growing, fading, turning ring: set at 0, then every frame larger, dimmer and turned, until
// `frames`; a second layer pulses between two textures (it never finishes, so the clip plays on
// until its effect ends; without it the clip ends after `frames`).
std::vector<uint8_t> RingClip(int32_t frames, bool pulse = true) {
  StrDesc d;
  StrLayerDesc timing, ring, star;
  timing.keys = {Square(0, 0, 1), Square(frames, 0, 1)};
  ring.textures = {"kit_ring.bmp"};
  StrKeyDesc grow = Square(0, 1, 0);
  grow.pos[0] = grow.pos[1] = 0;
  for (float& v : grow.uv) v = 0;
  const float gx[4] = {-1.5f, 1.5f, 1.5f, -1.5f}, gy[4] = {-1.5f, -1.5f, 1.5f, 1.5f};
  for (int i = 0; i < 4; ++i) grow.x[i] = gx[i], grow.y[i] = gy[i];
  grow.color[0] = grow.color[1] = grow.color[2] = 0;
  grow.color[3] = -255.0f / float(frames);
  grow.angle = 8;
  ring.keys = {Square(0, 0, 16), grow, Square(frames, 0, 16)};
  star.textures = {"kit_star.bmp", "kit_ring.bmp"};
  StrKeyDesc flip = Square(0, 1, 0);
  flip.pos[0] = flip.pos[1] = 0;
  for (float& v : flip.uv) v = 0;
  for (float& v : flip.x) v = 0;
  for (float& v : flip.y) v = 0;
  for (float& v : flip.color) v = 0;
  flip.aniType = 3;
  flip.aniDelta = 0.25f;
  star.keys = {Square(5, 0, 10), flip, Square(frames, 0, 10)};
  d.layers = {timing, ring};
  if (pulse) d.layers.push_back(star);
  return StrWriter::Str(d);
}

// A texture of the scripts' names: a disc of a colour of its own, in the format its extension
// names.
std::vector<uint8_t> ScriptTexture(const std::string& name, uint32_t rgb) {
  const std::vector<uint32_t> px = Disc(16, rgb);
  const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
  if (ext == ".tga" || ext == ".TGA") return BitmapWriter::Tga(16, 16, px, 32, false);
  return BitmapWriter::Bmp24(16, 16, px);
}

// The folder and '/' form of a resource name of the kind.
std::string KitPath(EffectResKind kind, std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  switch (kind) {
    case EffectResKind::kTexture:
      return "texture/" + name;
    case EffectResKind::kSprite:
      return "sprite/" + name;
    default:
      return "wav/" + name;
  }
}

// Every texture, sprite and wave the effect scripts name (numbered names in all their forms).
void AddScriptFiles(std::vector<KitFile>& files) {
  size_t count = 0;
  const EffectResRow* rows = EffectResRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const EffectResRow& row = rows[i];
    // The shared shadow sprite is the actor kit's.
    if (row.id == EffectRes::kShadow) continue;
    std::vector<std::string> names;
    if (row.variants > 0) {
      for (int n = 1; n <= row.variants; ++n) {
        char text[128];
        std::snprintf(text, sizeof text, row.utf8, n);
        names.push_back(text);
      }
    } else {
      names.push_back(row.utf8);
    }
    for (size_t k = 0; k < names.size(); ++k) {
      const uint32_t seed = uint32_t(i * 7 + k + 1);
      const uint32_t rgb = (seed * 0x9E3779B1u >> 8) | 0x404040u;
      const std::string path = KitPath(row.kind, names[k]);
      switch (row.kind) {
        case EffectResKind::kTexture:
          files.push_back({path, ScriptTexture(names[k], rgb & 0xFFFFFF)});
          break;
        case EffectResKind::kSprite: {
          KitActShape shape;
          shape.frames = 4;
          shape.left = -8;
          shape.top = -8;
          shape.width = shape.height = 16;
          files.push_back({path + ".spr", SpriteWriter::Spr(KitSprite({{16, 16}}))});
          files.push_back({path + ".act", SpriteWriter::Act(KitAct(shape))});
          break;
        }
        case EffectResKind::kWave:
          files.push_back(
              {path, WritePcmWave(22050, 1, 16,
                                  MakeTone(22050, 1, 2205, 200.0 + 20.0 * double(i), 8000))});
          break;
      }
    }
  }
}

// Every form of a name whose "%d" takes 1 to 4.
std::vector<std::string> NumberedForms(const std::string& pattern) {
  const size_t at = pattern.find("%d");
  if (at == std::string::npos) return {pattern};
  std::vector<std::string> out;
  for (int n = 1; n <= 4; ++n)
    out.push_back(pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2));
  return out;
}

// The animations and waves of the cue rows and of the scripts that step an animation, and the
// status icons' pictures (one colour per picture).
void AddCueAndIconFiles(std::vector<KitFile>& files) {
  std::set<std::string> paths;
  for (const KitFile& f : files) paths.insert(f.path);
  auto add = [&](const std::string& path, std::vector<uint8_t> bytes) {
    if (paths.insert(path).second) files.push_back({path, std::move(bytes)});
  };
  std::vector<int32_t> ids = {40, 89, 170, 218, 219, 220};
  for (const StrCueScript& row : StrCueScripts()) ids.push_back(row.id);
  int tone = 0;
  for (int32_t id : ids) {
    for (bool minimal : {false, true})
      for (const std::string& name : NumberedForms(EffectStrPattern(id, minimal)))
        if (!name.empty()) add("texture/effect/" + name, RingClip(60, false));
    if (const StrCueScript* row = FindStrCueScript(id)) {
      for (const StrCue& cue : row->cues) {
        std::string name = plat::codepage::CpToUtf8(cue.wave, 949);
        for (char& c : name)
          if (c == '\\') c = '/';
        add("wav/" + name,
            WritePcmWave(22050, 1, 16, MakeTone(22050, 1, 2205, 300.0 + 15.0 * tone++, 8000)));
      }
    }
  }
  uint32_t seed = 1;
  for (int32_t status = 0; status < 1000; ++status) {
    for (int32_t pass = 0; pass < 5; ++pass) {
      const char* icon = g_session.GetStatusIconName(status, pass);
      if (!icon) continue;
      const std::string name = plat::codepage::CpToUtf8(icon, 949);
      const uint32_t rgb = ((seed++ * 0x9E3779B1u) >> 8) | 0x404040u;
      add(KitPath(EffectResKind::kTexture, name), ScriptTexture(name, rgb & 0xFFFFFF));
    }
  }
}

// Whether a name ends in the extension (of four characters, any case).
bool EndsWith(const std::string& name, const char* ext) {
  if (name.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    char c = name[name.size() - 4 + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != ext[i]) return false;
  }
  return true;
}

// What the effect ids play beyond the rows above: the .str clip of every id (drawn in the colour
// and shape its name suggests), the waves of the steps, the pictures the steps' routines name
// and the hit sounds of the elements; a path already written keeps its file.
void AddStepFiles(std::vector<KitFile>& files) {
  std::set<std::string> paths;
  for (const KitFile& f : files) paths.insert(f.path);
  auto add = [&](const std::string& path, auto make) {
    if (paths.insert(path).second) files.push_back({path, make()});
  };
  for (KitFile& f : EffectShapeTextures()) add(f.path, [&f] { return std::move(f.bytes); });
  for (int32_t id = 0; id < kEffectIdCount; ++id) {
    for (bool minimal : {false, true})
      for (const std::string& name : NumberedForms(EffectStrPattern(id, minimal)))
        if (!name.empty())
          add("texture/effect/" + name, [&name] { return NamedEffectClip(name); });
    for (const effect_dispatch::Action& a : effect_dispatch::StepOf(id).actions) {
      if (!a.text || !a.text[0]) continue;
      const std::string name = plat::codepage::CpToUtf8(a.text, 949);
      if (a.op == effect_dispatch::Op::kWave)
        add(KitPath(EffectResKind::kWave, name), [&name] { return NamedEffectWave(name); });
      else if (a.op == effect_dispatch::Op::kCall && (EndsWith(name, ".bmp") || EndsWith(name, ".tga")))
        add(KitPath(EffectResKind::kTexture, name), [&name] { return NamedEffectPicture(name); });
    }
  }
  for (const char* hit : {"_enemy_hit_fire1.wav", "_enemy_hit_fire2.wav", "_enemy_hit_wind1.wav",
                          "_enemy_hit_wind2.wav"})
    add(KitPath(EffectResKind::kWave, hit), [hit] { return NamedEffectWave(hit); });
}

}  // namespace

std::vector<KitFile> EffectKit() {
  std::vector<KitFile> files;
  files.push_back({"texture/effect/kit_ring.bmp", BitmapWriter::Bmp24(32, 32, Disc(32, 0x40A0FF))});
  files.push_back({"texture/effect/kit_star.bmp", BitmapWriter::Bmp24(32, 32, Disc(32, 0xFFE040))});
  files.push_back(
      {"texture/effect/magic_target.tga", BitmapWriter::Tga(64, 64, TargetPicture(64), 32, false)});
  // The clips of the effects the viewer's tests and the demo use.
  for (const char* name : {"Impositio.str", "LevelUP.str", "JobLvUP.str", "StoneCurse.str"})
    files.push_back({std::string("texture/effect/") + name, RingClip(90)});
  AddScriptFiles(files);
  AddCueAndIconFiles(files);
  AddStepFiles(files);
  // The two files of lines the chat-line effects say (a line after each line end, numbered from
  // 1 as the game mode reads them).
  for (const auto& [name, words, lines] :
       {std::tuple{"DC_scream.txt", "scream", 114}, std::tuple{"BA_frostjoke.txt", "joke", 117}}) {
    std::string text = "lines\r\n";
    for (int i = 1; i <= lines; ++i) text += std::string(words) + " " + std::to_string(i) + "\r\n";
    files.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
  }
  return files;
}

}  // namespace datakit
