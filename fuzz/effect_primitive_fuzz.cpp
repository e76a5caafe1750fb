// libFuzzer target for the effect primitives: primitives of any id (the built kinds, ids without
// routines, ids past the table) spawned by an effect, their fields, parts, keys, elements and
// textures set to hostile values, updated with hostile tick counts and drawn through the renderer
// on the recording drawing device, with the effect deleted in between. The data kit's actor
// sprites are on disk for the sprite kinds. Nothing may hang, crash, leak or read outside its
// memory (ASan, UBSan). An input whose first byte is odd keeps every value finite and within
// 10000; then no face a kind queues may hold a point that is not a number. Build and run with
// fuzz/run.sh effect_primitive_fuzz.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect_fuzz_reader.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/testing/recording_gpu.h"
#include "session/session.h"

namespace {

// The edge values of the hostile numbers.
const int32_t kIntEdges[] = {0,  -1, 1,   2,   5,   6,   8,   9,         10,
                             20, 99, 360, 510, 512, 550, 549, INT32_MIN, INT32_MAX};
const float kFloatEdges[] = {0.0f,
                             0.0001f,
                             1.0f,
                             -1.0f,
                             36.0f,
                             0.5f,
                             360.0f,
                             1e30f,
                             -1e30f,
                             1e-30f,
                             __builtin_nanf(""),
                             __builtin_inff()};

// The fields a script fills.
using FloatField = float EffectPrimitive::*;
using IntField = int32_t EffectPrimitive::*;
using VectorField = vector3d EffectPrimitive::*;
const FloatField kFloats[] = {
    &EffectPrimitive::m_wedgeAngle,
    &EffectPrimitive::m_pendSpeed,
    &EffectPrimitive::m_pendAccel,
    &EffectPrimitive::m_speed,
    &EffectPrimitive::m_accel,
    &EffectPrimitive::m_pendWidthSpeed,
    &EffectPrimitive::m_pendHeightSpeed,
    &EffectPrimitive::m_alphaMax,
    &EffectPrimitive::m_alphaMin,
    &EffectPrimitive::m_texV0,
    &EffectPrimitive::m_riseSpeed,
    &EffectPrimitive::m_riseAccel,
    &EffectPrimitive::m_innerRadius,
    &EffectPrimitive::m_outerRadius,
    &EffectPrimitive::m_innerRadiusSpeed,
    &EffectPrimitive::m_outerRadiusSpeed,
    &EffectPrimitive::m_angle,
    &EffectPrimitive::m_pitch,
    &EffectPrimitive::m_roll,
    &EffectPrimitive::m_size,
    &EffectPrimitive::m_sizeSpeed,
    &EffectPrimitive::m_alpha,
    &EffectPrimitive::m_alphaSpeed,
    &EffectPrimitive::m_fadeOutFactor,
    &EffectPrimitive::m_angleSpeed,
    &EffectPrimitive::m_pitchSpeed,
    &EffectPrimitive::m_rollSpeed,
    &EffectPrimitive::m_radius,
    &EffectPrimitive::m_radiusSpeed,
    &EffectPrimitive::m_radiusAccel,
    &EffectPrimitive::m_widthSize,
    &EffectPrimitive::m_widthSpeed,
    &EffectPrimitive::m_heightSize,
    &EffectPrimitive::m_heightSpeed,
    &EffectPrimitive::m_maxHeight,
};
const IntField kInts[] = {
    &EffectPrimitive::m_useSpeedKeys,  &EffectPrimitive::m_useAlphaKeys,
    &EffectPrimitive::m_useRadiusKeys, &EffectPrimitive::m_renderFlags,
    &EffectPrimitive::m_flipPeriod,    &EffectPrimitive::m_primitiveId,
    &EffectPrimitive::m_period,        &EffectPrimitive::m_keyIndex,
    &EffectPrimitive::m_frame,         &EffectPrimitive::m_duration,
    &EffectPrimitive::m_frameInterval, &EffectPrimitive::m_moveStartFrame,
    &EffectPrimitive::m_fadeOutFrame,  &EffectPrimitive::m_elementCount,
    &EffectPrimitive::m_changeFrame,   &EffectPrimitive::m_texFrameCount,
    &EffectPrimitive::m_bounceSound,   &EffectPrimitive::m_colorStepDelay,
    &EffectPrimitive::m_red,           &EffectPrimitive::m_green,
    &EffectPrimitive::m_blue,          &EffectPrimitive::m_redStep,
    &EffectPrimitive::m_greenStep,     &EffectPrimitive::m_colorStepCount,
    &EffectPrimitive::m_curFrame,      &EffectPrimitive::m_curAction,
};
const VectorField kVectors[] = {
    &EffectPrimitive::m_pos,          &EffectPrimitive::m_offset,
    &EffectPrimitive::m_anchorOffset, &EffectPrimitive::m_velocity,
    &EffectPrimitive::m_acceleration, &EffectPrimitive::m_pendVelocity,
    &EffectPrimitive::m_orbitAxis,    &EffectPrimitive::m_wobble,
};
// The built kinds (those with an update), so that most inputs reach a routine.
const std::vector<int32_t>& BuiltKinds() {
  static const std::vector<int32_t> kinds = [] {
    std::vector<int32_t> out;
    for (int32_t id = 0; id < kPrimitiveIdCount; ++id)
      if (GetPrimitiveType(id).update) out.push_back(id);
    return out;
  }();
  return kinds;
}

// An actor the homing and linked kinds find by id, and the local player.
class StandingActor : public GameActor {
 public:
  bool OnProcess() override { return true; }
};

struct Scene {
  Scene() {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    char pattern[] = "/tmp/qf-primitive-fuzz-XXXXXX";
    root = mkdtemp(pattern);
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) {
      const std::filesystem::path path = std::filesystem::path(root) / "data" / f.path;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
    }
    plat::fs::SetRoot(root);
    g_readFolder = true;
    InitTrigTables();
    g_session.FillClassNames();
    plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 320;
    config.displayHeight = config.clientHeight = 240;
    gpu = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
    DisplayModeDesc mode{320, 240, 32, 60};
    g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4);
    gpu->Device()->recording = false;
    renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    view = g_identityMatrix;
    view.m43 = 100;
    ActorServices& s = GetActorServices();
    s.objectList = [this] { return &objects; };
    s.playWave = [](const char*, float, float, float, int, int, float) {};
    s.localPlayerPos = [](vector3d* p) {
      *p = {0, 0, 0};
      return true;
    };
    s.altitudeHeight = [this](float, float, float* h) {
      *h = ground;
      return true;
    };
    s.cameraYaw = [](float* yaw) {
      *yaw = 30;
      return true;
    };
    EffectEnv& env = GetEffectEnv();
    env.trace = [](const char*) {};
    env.viewPitch = [](float* pitch) {
      *pitch = -45;
      return true;
    };
    // Ids 1 and 16777217 are actors (1 also the local player); every other id has gone.
    for (int i = 0; i < 2; ++i) {
      actors[i] = std::make_unique<StandingActor>();
      actors[i]->m_pos = {float(10 * i), 0, 30};
    }
    s.findActor = [this](uint32_t gid) -> GameActor* {
      return gid == 1 ? actors[0].get() : gid == 16777217 ? actors[1].get() : nullptr;
    };
    s.localPlayerId = [] { return uint32_t(1); };
    s.localPlayer = [this]() -> GameActor* { return actors[0].get(); };
    env.worldToCell = [](float x, float z, int32_t* cx, int32_t* cy) {
      *cx = ScreenCoord(x);
      *cy = ScreenCoord(z);
      return true;
    };
    env.drawCell = [this](const matrix&, int, int, uint32_t, CTexture*, const float(*uv)[2]) {
      if (uv[3][1] > 0) ++cellDraws;
    };
    // The cache keeps what it loads for the whole run: the magic target's picture is loaded here,
    // not inside an input.
    g_textureCache.GetTexture("effect\\magic_target.tga", false);
    textures[0] = g_textureCache.GetTexture("effect\\missing.tga", false);
    textures[1] = g_textureCache.GetTexture("effect\\missing2.tga", false);
  }
  ~Scene() {
    g_textureCache.DestroyAll();
    std::filesystem::remove_all(root);
  }

  void Clear() {
    for (WorldObject* o : objects) delete o;
    objects.clear();
    effect = nullptr;
  }
  std::vector<EffectPrimitive*> Primitives() const {
    std::vector<EffectPrimitive*> out;
    for (WorldObject* o : objects)
      if (auto* p = dynamic_cast<EffectPrimitive*>(o)) out.push_back(p);
    return out;
  }
  void Update() {
    for (auto it = objects.begin(); it != objects.end();) {
      if ((*it)->OnProcess() || *it == effect) {
        ++it;
        continue;
      }
      delete *it;
      it = objects.erase(it);
    }
  }
  void Render() {
    renderer->ResetLists();
    for (WorldObject* o : objects) o->Render(view);
  }

  std::string root;
  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu;
  int window = 0;
  CRenderer* renderer = nullptr;
  matrix view{};
  std::list<WorldObject*> objects;
  EffectObject* effect = nullptr;
  float ground = 0;
  CTexture* textures[2] = {};
  std::unique_ptr<StandingActor> actors[2];
  size_t cellDraws = 0;
};

// A value held finite and within 10000 (the finite inputs' values).
float Bounded(float v) {
  if (!std::isfinite(v)) return 0;
  return std::fabs(v) > 10000 ? std::fmod(v, 10000.0f) : v;
}

// Every face a primitive wrote: a corner projected from a point that is not a number is a fault
// (one on the camera's plane has no finite projection and is left out).
void CheckFaces(const std::vector<EffectPrimitive*>& prims) {
  for (const EffectPrimitive* p : prims)
    for (const EffectFace& f : p->m_faces)
      for (const TLVertex& v : f.verts)
        if (std::isnan(v.rhw) || (std::isfinite(v.rhw) && (std::isnan(v.x) || std::isnan(v.y))))
          std::abort();
}

Scene& GetScene() {
  static Scene scene;
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scene& scene = GetScene();
  if (!scene.renderer) return 0;
  scene.Clear();
  EffectFuzzReader in(data, size, kIntEdges, kFloatEdges);
  const bool finite = in.U8() & 1;
  auto F32 = [&in, finite] { return finite ? Bounded(in.F32()) : in.F32(); };
  auto render = [&scene, finite] {
    scene.Render();
    if (finite) CheckFaces(scene.Primitives());
  };
  int steps = 0;
  while (!in.AtEnd() && steps < 300) {
    const uint8_t op = in.U8();
    std::vector<EffectPrimitive*> prims = scene.Primitives();
    EffectPrimitive* p = prims.empty() ? nullptr : prims[in.U8() % prims.size()];
    switch (op % 10) {
      case 0:
        if (!scene.effect) {
          scene.effect = new EffectObject();
          scene.effect->m_duration = in.I32();
          scene.objects.push_back(scene.effect);
        }
        break;
      case 1: {
        if (!scene.effect) break;
        const std::vector<int32_t>& kinds = BuiltKinds();
        const int32_t id = (op & 0x10) ? in.I32() : kinds[in.U8() % kinds.size()];
        g_lastPrimitive = scene.effect->SpawnPrimitive(id, {F32(), F32(), F32()});
        break;
      }
      case 2:
        if (p) p->*kFloats[in.U8() % std::size(kFloats)] = F32();
        break;
      case 3:
        if (p) p->*kInts[in.U8() % std::size(kInts)] = in.I32();
        break;
      case 4:
        if (p) {
          uint32_t flags = 0;
          for (int i = 0; i < 4; ++i) flags |= uint32_t(in.U8()) << (8 * i);
          p->m_flags = flags;
          p->m_loop = in.U8() & 1;
        }
        break;
      case 5:
        if (p) {
          PrimitivePart& part = p->m_parts[in.U8() % 4];
          part.m_active = in.U8() % 3 == 0 ? 99 : in.U8() & 1;
          part.m_alpha = int16_t(in.I32());
          part.m_angle = int16_t(in.I32());
          part.m_spin = int16_t(in.I32());
          part.m_heading = int16_t(in.I32());
          part.m_tilt = int16_t(in.I32());
          part.m_age = in.I32();
          part.m_height = F32();
          part.m_size = F32();
          // The per-kind bytes and values, points and the actor ids.
          if (in.U8() & 1)
            for (uint8_t& b : part.m_settled) b = in.U8() % 4 == 0 ? in.U8() : in.U8() % 24;
          for (int i = 0, n = in.U8() % 22; i < n; ++i) part.m_param[in.U8() % 21] = F32();
          vector3d* points[] = {&part.m_pos, &part.m_pos2, &part.m_offset, &part.m_goal};
          *points[in.U8() % 4] = {F32(), F32(), F32()};
          if (in.U8() & 1) {
            static const uint32_t kIds[] = {0, 1, 2, 16777216, 16777217, 0xFFFFFFFFu};
            p->m_actorGid = kIds[in.U8() % std::size(kIds)];
            const float copy = float(p->m_actorGid);
            // The homing marks' copy, the beam's and the arc light's.
            float* copies[] = {&p->m_offset.y, &part.m_param[0], &part.m_param[10]};
            *copies[in.U8() % std::size(copies)] = copy;
          }
        }
        break;
      case 6:
        if (p) {
          const int n = in.U8() % 4;
          p->m_keyFrames.assign(size_t(n), float(in.I32() % 40));
          p->m_keyValues.assign(size_t(in.U8() % 4), F32());
          p->m_keyLimits.assign(size_t(in.U8() % 4), F32());
          if (in.U8() & 1) p->InitElements();
          p->m_textures.assign(size_t(in.U8() % 4), scene.textures[in.U8() & 1]);
          p->*kVectors[in.U8() % std::size(kVectors)] = {F32(), F32(), F32()};
        }
        break;
      case 7: {
        g_ticksThisFrame = in.U8() % 4 == 0 ? in.I32() : int32_t(in.U8() % 3);
        scene.ground = F32();
        if (scene.effect) {
          scene.effect->m_strAnchor[0] = F32();
          scene.effect->m_strAnchor[1] = F32();
          scene.effect->m_frame = in.I32();
        }
        const int n = 1 + in.U8() % 8;
        for (int i = 0; i < n && steps < 300; ++i, ++steps) {
          scene.Update();
          render();
        }
        break;
      }
      case 8:
        render();
        ++steps;
        break;
      case 9:
        if (!scene.effect) break;
        // The effect goes first: its primitives end at their next update.
        scene.objects.remove(scene.effect);
        delete scene.effect;
        scene.effect = nullptr;
        break;
    }
  }
  scene.Clear();
  return 0;
}
