// effect_viewer: plays one effect id headless on a standing dummy owner and writes the frames at
// fixed times. The effect is launched through the owner's LaunchEffect and advanced in whole world
// ticks on a fake clock; at each requested tick the scene is drawn and written as
// <out>/frame_<tick>.ppm. Each wave the effect plays is printed as "wave <tick> <name>", each
// screen shake as "shake <tick> <kind>". Without --data the kit's actor sprites and effect
// animations are written into a temporary game folder first. With --compare each frame is held
// against DIR/frame_<tick>.ppm within the tolerance in DIR/tolerance.txt ("<percent of pixels>
// <channel difference>", default "1 6"). With --primitive K the effect carries one primitive of
// kind K set up as a script would (a demonstration of each first kind: 4 screen ring, 6 coin,
// 9 ice spike, 14 sphere, 16 arrow quad, 73 perimeter band; and of the part kinds: 33 fog layers,
// 42 a boomerang and its trail, 52 fireworks, 57 a teleport band, 112 the magic target, 125 a
// wind blade homing on a second actor, 128 a dust cloud; and 23 a casting ring, 61 the guard
// shield, 76 wings, 78 flipping petals, 101 electric arcs, 35 the super aura), for an effect id
// without a step of its own (its duration is made endless). The ground kinds are seen from above at
// 45 degrees. With --target X,Y,Z the effect is aimed at that point (message 14), as skills aim
// theirs. With --statuses A,B,... the local player's active statuses are those ids (the status
// icons). With --ids FIRST,LAST --table FILE every effect id of the range is played in turn on the
// demo map instead (see map_table.h: the demo folder is written by quillfen-demo-data beside the
// viewer unless --data names one), and FILE gets a line per wave ("<id> <tick> wave <name>"),
// shake ("<id> <tick> shake <kind>") and requested frame ("<id> <tick> frame <16 x 12 average
// colours in hex>"), and "<id> none" for an id that launched no effect; --compare-table holds it
// against a committed table and names every effect id whose lines differ. --frames A,B,... with
// --out writes the whole frames of those ids as DIR/effect_<id>_<tick>.ppm, and --compare holds
// them against the committed images.
//   effect_viewer --id N [--level L] [--params a,b,c,d] [--target x,y,z] --times t0,t1,...
//                 --out DIR [--data FOLDER] [--seed S] [--size W H] [--compare DIR]
//                 [--primitive K] [--statuses a,b,...]
//   effect_viewer --ids FIRST,LAST --times t0,t1,... --table FILE [--compare-table FILE]
//                 [--frames a,b,... --out DIR [--compare DIR]] [--data FOLDER] [--seed S]
//                 [--size W H]
// Exit status: 0 done, 1 no drawing device or the launch gave no effect (the id is named), 2 usage,
// 3 a frame differs from its image (or the table from the committed one); in a table an id that
// launched nothing is a "none" line, not a failure.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/render_object.h"
#include "core/device_settings.h"
#include "core/file.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/effect_kit.h"
#include "datakit/frame_writer.h"
#include "datakit/map_writer.h"
#include "demo_scene.h"
#include "map_table.h"
#include "table.h"
#include "effect/effect_dispatch.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "engine/3d_device.h"
#include "engine/formats/gnd_res.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/testing/fake_clock.h"
#include "platform/window.h"
#include "session/session.h"
#include "world/ground.h"
#include "world/view.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: effect_viewer --id N [--level L] [--params a,b,c,d] [--target x,y,z] "
               "--times t0,t1,... "
               "--out DIR [--data FOLDER] [--seed S] [--size W H] [--compare DIR] "
               "[--primitive K] [--statuses a,b,...]\n"
               "       effect_viewer --ids FIRST,LAST --times t0,t1,... --table FILE "
               "[--compare-table FILE] [--frames a,b,... --out DIR [--compare DIR]] "
               "[--data FOLDER] [--seed S] [--size W H]\n");
  return 2;
}

// Comma-separated numbers; false on anything else.
template <typename T>
bool ParseList(const char* text, std::vector<T>* out) {
  out->clear();
  const char* p = text;
  while (*p) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) return false;
    out->push_back(T(v));
    p = end;
    if (*p == ',')
      ++p;
    else if (*p)
      return false;
  }
  return !out->empty();
}

void WriteKit(const std::filesystem::path& root, const std::vector<datakit::KitFile>& files) {
  for (const datakit::KitFile& f : files) {
    const auto p = root / "data" / f.path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
  }
}

using viewer::DemoScene;
using viewer::kDemoTargetId;
using viewer::kRingTexture;
using viewer::kStarTexture;
using viewer::StandingActor;

// Camera-facing parts, each of radius `size` at `pos`.
void DemoPart(PrimitivePart& part, vector3d pos, float size, int16_t alpha) {
  part.m_active = 1;
  part.m_pos = pos;
  part.m_size = size;
  part.m_alpha = alpha;
}

// One primitive of a first kind on the effect, filled as a script fills it; false for a kind
// without a demonstration.
bool SpawnDemoPrimitive(EffectObject* effect, long kind, int width, int height, DemoScene* scene) {
  EffectPrimitive* p = effect->SpawnPrimitive(int32_t(kind), {0, 0, 0});
  if (!p) return false;
  p->m_duration = 1000;
  switch (kind) {
    case PRIM_SCREEN_RING:
      effect->m_strAnchor[0] = float(width) / 2;
      effect->m_strAnchor[1] = float(height) / 2;
      p->AddTexture(kRingTexture);
      p->m_wedgeAngle = 10;
      p->m_radiusSpeed = 1.2f;
      p->m_innerRadius = 10;
      p->m_alpha = 230;
      p->m_fadeOutFrame = 20;
      p->m_duration = 60;
      break;
    case PRIM_COIN:
      p->m_matrix.MakeYRotation(GetRadian(90));
      p->m_speed = 0.3f;
      p->m_riseSpeed = -2.5f;
      p->m_riseAccel = 0.25f;
      p->m_offset.x = -20;
      p->m_bounceSound = 1;
      p->m_loop = 1;
      p->InitElements();
      break;
    case PRIM_ICE_SPIKE:
      p->AddTexture(kRingTexture);
      p->m_drawMatrix.MakeXRotation(GetRadian(90));
      p->m_size = 4;
      p->m_heightSize = 24;
      p->m_matrix.MakeXRotation(GetRadian(90));
      p->m_speed = -0.4f;
      p->m_flags = 0x1;
      p->m_period = 20;
      break;
    case PRIM_BIG_EXPLOSION:
      p->AddTexture(kStarTexture);
      p->m_radius = 4;
      p->m_radiusSpeed = 0.5f;
      p->m_radiusAccel = -0.01f;
      p->m_angleSpeed = 3;
      p->m_anchorOffset.y = -15;
      p->m_alpha = 200;
      break;
    case PRIM_FLYING_QUAD:
      p->AddTexture(kStarTexture);
      p->m_matrix.MakeXRotation(GetRadian(20));
      p->m_matrix.AppendYRotation(GetRadian(90));
      p->m_offset = {-12, -8, 0};
      p->m_speed = 0.6f;
      p->m_widthSize = 10;
      p->m_heightSize = 2;
      break;
    case PRIM_PERIMETER:
      p->AddTexture(kRingTexture);
      for (int i = 0; i < 2; ++i) {
        PrimitivePart& part = p->m_parts[i];
        part.m_active = 1;
        part.m_spin = int16_t(i == 0 ? 360 : 180);
        part.m_heading = int16_t(i * 90);
        part.m_size = float(6 + 2 * i);
        part.m_height = 10;
        part.m_tilt = 60;
        part.m_age = -18 * i;  // the second flashes up later
      }
      break;
    case PRIM_FOG_LAYER:
      p->AddTexture(kRingTexture);
      for (int i = 0; i < 4; ++i) {
        PrimitivePart& part = p->m_parts[i];
        DemoPart(part, {float(i % 2) * 30 - 15, -10.0f - 6 * float(i / 2), float(i) * 4}, 14, 0);
        part.m_param[7] = 2;  // a wide fog kind: fades in over 80 frames
        part.m_heading = 200;
        part.m_param[0] = float(40 * i);
        part.m_param[1] = 300;
        part.m_param[8] = float(90 * i);
      }
      break;
    case PRIM_BOOMERANG:
      p->AddTexture(kStarTexture);
      p->m_offset = {60, 0, 10};
      DemoPart(p->m_parts[0], {-30, -15, 0}, 5, 220);
      p->m_parts[0].m_param[1] = 1.5f;
      p->m_parts[0].m_height = 45;
      p->m_parts[0].m_colorMode = 7;
      for (int i = 1; i < 4; ++i) p->m_parts[i].m_active = 1;
      break;
    case PRIM_FIREWORKS:
      p->AddTexture(kStarTexture);
      p->AddTexture(kRingTexture);
      p->AddTexture(kRingTexture);
      for (int i = 0; i < 4; ++i) {
        PrimitivePart& part = p->m_parts[i];
        DemoPart(part, {float(i) * 10 - 15, 0, 0}, 0.5f + 0.1f * float(i), 100);
        part.m_texSlot = uint8_t(i);
        part.m_height = 3;
        part.m_spin = int16_t(60 + 20 * i);
        part.m_tilt = int16_t(90 * i);
        part.m_age = 120;  // close to the burst
      }
      break;
    case PRIM_TELEPORT_RING:
      p->AddTexture(kRingTexture);
      p->m_size = 7;  // the green band preset
      for (int i = 0; i < 2; ++i) {
        PrimitivePart& part = p->m_parts[i];
        part.m_active = 1;
        part.m_spin = 360;
        part.m_size = float(10 + 5 * i);
        part.m_tilt = 80;
        part.m_alpha = 200;
        part.m_state = 25;  // the band's full height
      }
      scene->groundView = true;
      break;
    case PRIM_MAGIC_TARGET:
      p->m_parts[0].m_active = 1;
      scene->groundView = true;
      break;
    case PRIM_WIND_BLADE: {
      p->AddTexture(kRingTexture);
      scene->target = std::make_unique<StandingActor>();
      scene->target->m_pos = {35, 0, 25};
      p->m_offset.y = float(kDemoTargetId);
      p->m_actorGid = kDemoTargetId;
      DemoPart(p->m_parts[0], {-30, 0, -10}, 6, 0);
      p->m_parts[0].m_param[1] = 1.2f;
      for (int i = 1; i < 4; ++i) DemoPart(p->m_parts[i], {-30, 0, -10}, 6, 0);
      scene->groundView = true;
      break;
    }
    case PRIM_DUST_CLOUD:
      p->AddTexture(kRingTexture);
      p->AddTexture(kStarTexture);
      DemoPart(p->m_parts[0], {0, 0, 0}, 16, 200);
      p->m_parts[0].m_offset.y = -20;
      p->m_parts[0].m_param[10] = 1;  // a rhombus
      break;
    case PRIM_SPELL_RING:
      p->AddTexture(kRingTexture);
      p->m_size = 1;  // the pink band preset
      for (int i = 0; i < 3; ++i) {
        PrimitivePart& part = p->m_parts[i];
        part.m_active = 1;
        part.m_spin = 360;
        part.m_size = float(8 + 6 * i);
        part.m_height = 6;
        part.m_heading = int16_t(40 * i);
      }
      scene->groundView = true;
      break;
    case PRIM_KYRIE_GUARD:
      p->AddTexture(kStarTexture);
      p->AddTexture(kRingTexture);
      p->m_parts[0].m_active = 1;
      p->m_parts[0].m_height = 8;
      break;
    case PRIM_WING:
      p->AddTexture(kRingTexture);
      for (int i = 0; i < 2; ++i) {
        PrimitivePart& part = p->m_parts[i];
        part.m_active = 1;
        part.m_size = 4;
        part.m_height = 9;
        part.m_alpha = 200;
      }
      p->m_parts[1].m_angle = 60;  // the wings' base near the ground
      break;
    case PRIM_ELECTRIC:
      p->AddTexture(kStarTexture);
      for (int i = 0; i < 2; ++i) {
        PrimitivePart& part = p->m_parts[i];
        part.m_active = 1;
        part.m_pos = {-12, -2, float(10 * i)};
        part.m_pos2 = {0.5f, 21, 0};  // height factor, samples
        part.m_tilt = int16_t(20 * i);
        part.m_height = 1.5f;
        part.m_size = 6;
      }
      break;
    case PRIM_SUPER_AURA:
      for (int i = 0; i < 5; ++i) p->AddTexture(i % 2 ? kRingTexture : kStarTexture);
      p->m_parts[0].m_active = 1;
      p->m_parts[0].m_size = 5;
      break;
    case PRIM_WEDDING:
      p->AddTexture(kRingTexture);
      for (int i = 0; i < 4; ++i) {
        PrimitivePart& part = p->m_parts[i];
        part.m_active = 1;
        part.m_pos = {float(12 * i - 18), float(-25 - 5 * i), float(4 * i)};
        part.m_size = 0.6f;  // fall speed
        part.m_height = 5;   // petal size
        part.m_heading = int16_t(30 * i);
        part.m_param[0] = 255;  // pink
        part.m_param[1] = 170;
        part.m_param[2] = 200;
      }
      break;
    default:
      return viewer::SpawnLightDemo(effect, p, kind, scene);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long id = -1, level = -1, seed = 1, primitive = -1;
  bool haveId = false;
  std::vector<float> params, target;
  std::vector<long> times, statuses;
  std::string out, data, compare, table, compareTable;
  std::vector<long> idRange, frameIds;
  int width = 160, height = 120;
  for (int i = 1; i < argc; ++i) {
    auto arg = [&](int k) { return i + k < argc ? argv[i + k] : nullptr; };
    if (!std::strcmp(argv[i], "--id") && arg(1)) {
      id = std::strtol(argv[++i], nullptr, 10);
      haveId = true;
    } else if (!std::strcmp(argv[i], "--ids") && arg(1)) {
      if (!ParseList(argv[++i], &idRange) || idRange.size() != 2 || idRange[0] < 0 ||
          idRange[1] < idRange[0] || idRange[1] > 100000)
        return Usage();
    } else if (!std::strcmp(argv[i], "--table") && arg(1)) {
      table = argv[++i];
    } else if (!std::strcmp(argv[i], "--compare-table") && arg(1)) {
      compareTable = argv[++i];
    } else if (!std::strcmp(argv[i], "--frames") && arg(1)) {
      if (!ParseList(argv[++i], &frameIds)) return Usage();
    } else if (!std::strcmp(argv[i], "--level") && arg(1)) {
      level = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--params") && arg(1)) {
      if (!ParseList(argv[++i], &params) || params.size() != 4) return Usage();
    } else if (!std::strcmp(argv[i], "--target") && arg(1)) {
      if (!ParseList(argv[++i], &target) || target.size() != 3) return Usage();
    } else if (!std::strcmp(argv[i], "--times") && arg(1)) {
      if (!ParseList(argv[++i], &times)) return Usage();
    } else if (!std::strcmp(argv[i], "--out") && arg(1)) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--data") && arg(1)) {
      data = argv[++i];
    } else if (!std::strcmp(argv[i], "--compare") && arg(1)) {
      compare = argv[++i];
    } else if (!std::strcmp(argv[i], "--statuses") && arg(1)) {
      if (!ParseList(argv[++i], &statuses)) return Usage();
    } else if (!std::strcmp(argv[i], "--primitive") && arg(1)) {
      primitive = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--seed") && arg(1)) {
      seed = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--size") && arg(2)) {
      width = std::atoi(arg(1));
      height = std::atoi(arg(2));
      i += 2;
      if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return Usage();
    } else {
      return Usage();
    }
  }
  const bool tableMode = !table.empty();
  if (tableMode ? idRange.empty() || haveId || primitive >= 0 || (frameIds.empty() != out.empty())
                : !haveId || out.empty() || !compareTable.empty() || !frameIds.empty())
    return Usage();
  if (times.empty()) return Usage();
  for (long t : times)
    if (t < 0 || t > 1000000) return Usage();
  std::sort(times.begin(), times.end());
  if (tableMode) {
    viewer::MapTableRun run;
    run.firstId = idRange[0];
    run.lastId = idRange[1];
    run.times = times;
    run.table = table;
    run.compareTable = compareTable;
    run.frameIds = frameIds;
    run.out = out;
    run.compare = compare;
    run.data = data;
    run.seed = seed;
    run.width = width;
    run.height = height;
    return viewer::RunMapTable(run);
  }
  std::filesystem::create_directories(out);

  std::filesystem::path root;
  bool ownRoot = false;
  if (data.empty()) {
    root =
        std::filesystem::temp_directory_path() / ("qf-effect-viewer-" + std::to_string(getpid()));
    WriteKit(root, datakit::ActorSpriteKit());
    WriteKit(root, datakit::EffectKit());
    ownRoot = true;
  } else {
    root = data;
  }
  plat::fs::SetRoot(root.string());
  g_readFolder = true;
  InitTrigTables();
  g_session.FillClassNames();
  for (long status : statuses) g_session.m_activeStatuses.push_back(int32_t(status));
  SeedGameRand(uint32_t(seed));
  // Missing files are told on stderr; the run goes on.
  plat::SetMessageBoxHandler([](const plat::MessageBoxCall& call) {
    std::fprintf(stderr, "effect_viewer: %s\n", call.text.c_str());
    return plat::kIdOk;
  });
  plat::testing::FakeClock clock(100000);

  plat::win::WindowDesc desc;
  desc.className = "QuillfenEffectViewer";
  desc.title = "effect viewer";
  desc.clientWidth = width;
  desc.clientHeight = height;
  plat::win::Window* window = plat::win::Window::Create(desc);
  DeviceSettings settings;
  settings.width = uint32_t(width);
  settings.height = uint32_t(height);
  settings.bitsPerPixel = 32;
  settings.textureDivisor = 1;
  if (!window || InitDeviceFromSettings(window, settings, 6) != 0) {
    std::fprintf(stderr, "effect_viewer: no drawing device\n");
    if (ownRoot) std::filesystem::remove_all(root);
    return 1;
  }
  g_renderer = g_3dDevice.CreateRenderer();
  g_renderer->m_backgroundColor = 0xFF304030u;

  // A fixed camera: the owner stands 100 units ahead, its feet a little below the centre.
  matrix view = g_identityMatrix;
  view.m43 = 100.0f;
  view.m42 = 20.0f * view.m43 / g_renderer->m_yScale;
  g_spriteSlope = 0;
  g_spriteSlopeFlat = 0;
  std::list<WorldObject*> objects;
  long tick = 0;
  ActorServices& services = GetActorServices();
  services.objectList = [&objects] { return &objects; };
  services.cameraYaw = [](float* yaw) {
    *yaw = 0;
    return true;
  };
  services.cameraDistance = [](float* d) {
    *d = 400;
    return true;
  };
  services.localPlayerPos = [](vector3d* p) {
    *p = {0, 0, 0};
    return true;
  };
  // Flat ground at the owner's feet.
  services.altitudeHeight = [](float, float, float* h) {
    *h = 0;
    return true;
  };
  services.playWave = [&](const char* name, float, float, float, int, int, float) {
    std::printf("wave %ld %s\n", tick, name);
  };
  EffectEnv& env = GetEffectEnv();
  env.viewMatrix = [&view](matrix* m) {
    *m = view;
    return true;
  };
  env.shake = [&](int32_t kind) {
    std::printf("shake %ld %d\n", tick, int(kind));
  };
  env.notice = [](const char* text) { std::printf("notice %s\n", text); };
  env.trace = [](const char* text) { std::fprintf(stderr, "effect_viewer: %s\n", text); };

  // The part kinds' demonstrations: camera-facing quads face this camera (pitch 0), the ground
  // kinds are seen from above; the wind blade finds its target by id, the magic target lies on
  // a small flat ground.
  DemoScene demo;
  std::unique_ptr<Ground> ground;
  CGndRes gnd;
  services.findActor = [&demo](uint32_t gid) -> GameActor* {
    return gid == kDemoTargetId ? demo.target.get() : nullptr;
  };
  services.localPlayer = [&demo] { return demo.player.get(); };
  services.localPlayerId = [] { return uint32_t(1); };
  // Objects made while the scene is drawn join the list after the pass, as in the world.
  bool drawing = false;
  std::vector<WorldObject*> madeWhileDrawing;
  services.addObject = [&](WorldObject* o) {
    if (drawing)
      madeWhileDrawing.push_back(o);
    else
      objects.push_back(o);
  };
  const bool partKind = primitive == PRIM_FOG_LAYER || primitive == PRIM_BOOMERANG ||
                        primitive == PRIM_FIREWORKS || primitive == PRIM_DUST_CLOUD ||
                        primitive == PRIM_SUPER_AURA;
  if (partKind)
    env.viewPitch = [](float* pitch) {
      *pitch = 0;
      return true;
    };

  int status = 0;
  {
    auto* owner = new RenderObject();
    owner->m_hasShadow = 1;
    objects.push_back(owner);
    g_ticksThisFrame = 1;
    EffectObject* effect = owner->LaunchEffect(int32_t(id), {0, 0, 0}, 0);
    if (!effect) {
      std::fprintf(stderr, "effect_viewer: effect %ld was not launched\n", id);
      status = 1;
    } else {
      if (target.size() == 3)
        effect->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(target.data()), 0, 0);
      if (level >= 0) effect->SendMsg(nullptr, OM_SET_LEVEL, level, 0, 0);
      if (params.size() == 4)
        effect->SendMsg(nullptr, OM_SET_PARAMS, reinterpret_cast<intptr_t>(params.data()), 0, 0);
      if (primitive >= 0) {
        effect->SendMsg(nullptr, OM_SET_DURATION, 1 << 30, 0, 0);
        if (!SpawnDemoPrimitive(effect, primitive, width, height, &demo)) {
          std::fprintf(stderr, "effect_viewer: no demonstration of primitive kind %ld\n",
                       primitive);
          status = 1;
        }
      }
    }
    if (demo.viewDistance > 0) {
      view.m43 = demo.viewDistance;
      view.m42 = demo.viewHeight;
    }
    if (demo.groundView) {
      // 45 degrees down onto the ground around the owner.
      view.MakeXRotation(GetRadian(45));
      view.m43 = 120.0f;
      env.viewPitch = [](float* pitch) {
        *pitch = -45;
        return true;
      };
    }
    if (primitive == PRIM_MAGIC_TARGET) {
      // A flat ground of 10 x 10 tiles of 10 units under the owner.
      datakit::GndDesc desc;
      desc.width = desc.height = 10;
      desc.textures = {"ground.bmp"};
      desc.surfaces.resize(100);  // a surface of its own for every tile
      desc.tiles.resize(100);
      for (int i = 0; i < 100; ++i) desc.tiles[size_t(i)].top = i;
      const std::vector<uint8_t> bytes = datakit::MapWriter::Gnd(desc);
      const std::vector<uint8_t> tile =
          datakit::BitmapWriter::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFF283828u));
      std::ofstream(root / "data" / "texture" / "ground.bmp", std::ios::binary)
          .write(reinterpret_cast<const char*>(tile.data()), std::streamsize(tile.size()));
      std::ofstream(root / "data" / "viewer.gnd", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      if (gnd.Load("viewer.gnd")) {
        vector3d dir{0, 1, 0}, diffuse{1, 1, 1}, ambient{0, 0, 0};
        ground = std::make_unique<Ground>();
        ground->Build(gnd, &dir, &diffuse, &ambient);
        // Cells of half a tile, as the map's altitude grid counts them.
        env.worldToCell = [](float x, float z, int32_t* cx, int32_t* cy) {
          *cx = int(std::floor(x / 5)) + 10;
          *cy = int(std::floor(z / 5)) + 10;
          return true;
        };
        env.drawCell = [&ground](const matrix& v, int cx, int cy, uint32_t colour, CTexture* t,
                                 const float(*uv)[2]) {
          float corners[4][2];
          for (int q = 0; q < 4; ++q) corners[q][0] = uv[q][0], corners[q][1] = uv[q][1];
          ground->RenderCellTexture(v, cx, cy, colour, t, corners);
        };
      }
    }
    size_t next = 0;
    for (tick = 0; (status == 0 || status == 3) && next < times.size(); ++tick) {
      // One world tick: every object once, the finished ones deleted.
      for (auto it = objects.begin(); it != objects.end();) {
        WorldObject* o = *it;
        if (o->OnProcess() || o == owner) {
          ++it;
          continue;
        }
        it = objects.erase(it);
        delete o;
      }
      if (demo.afterTick) demo.afterTick(objects);
      clock.Advance(16);
      auto draw = [&] {
        g_renderer->m_frameCount++;
        g_renderer->ClearBackground();
        drawing = true;
        for (WorldObject* o : objects) o->Render(view);
        drawing = false;
        objects.insert(objects.end(), madeWhileDrawing.begin(), madeWhileDrawing.end());
        madeWhileDrawing.clear();
        g_renderer->DrawScene();
      };
      if (demo.drawEveryTick && !(next < times.size() && times[size_t(next)] == tick)) {
        draw();
        g_renderer->ShowFrame(false);
      }
      while (next < times.size() && times[size_t(next)] == tick) {
        draw();
        char name[64];
        std::snprintf(name, sizeof name, "frame_%ld.ppm", tick);
        const std::filesystem::path frame = std::filesystem::path(out) / name;
        datakit::WriteRenderTargetPpm(frame.string(), width, height);
        g_renderer->ShowFrame(false);
        if (!compare.empty()) {
          double percent = 1;
          int channel = 6;
          viewer::ReadTolerance(compare, &percent, &channel);
          if (!viewer::FramesMatch(frame, std::filesystem::path(compare) / name, percent, channel)) {
            std::fprintf(stderr, "effect_viewer: effect %ld: %s differs from %s\n", id,
                         frame.string().c_str(), (std::filesystem::path(compare) / name).c_str());
            status = 3;
          }
        }
        ++next;
      }
    }
    for (WorldObject* o : objects) delete o;
    objects.clear();
    demo.target.reset();
    demo.player.reset();
    ground.reset();
    gnd.Reset();
  }
  GetActorServices() = ActorServices();
  GetEffectEnv() = EffectEnv();
  g_textureCache.DestroyAll();
  GetResourceManager()->UnloadAll();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Release();
  window->Destroy();
  if (ownRoot) std::filesystem::remove_all(root);
  return status;
}
