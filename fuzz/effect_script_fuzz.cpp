// libFuzzer target for the effect scripts: an effect of any id on an owner (a player, sometimes the
// local one) with a hostile heading and position, given messages 14, 44, 46 and 80 with hostile
// values (points, levels, presets, emitter parameters, durations), the reduced-effects flag, a local
// player that comes and goes and a hostile ground, then 300 updates of the scripts and their
// real primitives, each drawn on the recording drawing device. The data kit's sprites and the
// effect kit's files are on disk. Nothing may hang, crash, leak or read outside its memory
// (ASan, UBSan). The owner may be a player character (the local player itself), tinted, in any
// state, and the local
// player may carry a long list of statuses. Build and run with fuzz/run.sh effect_script_fuzz.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/player_character.h"
#include "actor/render_object.h"
#include "core/file.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/effect_kit.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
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
const int32_t kIntEdges[] = {0,   -1,       1,        5,     35,    36,        50,
                             100, 99999999, 99999998, 65534, 65535, INT32_MIN, INT32_MAX};
const float kFloatEdges[] = {0.0f,
                             0.5f,
                             1.0f,
                             -1.0f,
                             3.7f,
                             360.0f,
                             1e30f,
                             -1e30f,
                             1e-30f,
                             __builtin_nanf(""),
                             __builtin_inff(),
                             -__builtin_inff()};

struct Scene {
  Scene() {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    char pattern[] = "/tmp/qf-script-fuzz-XXXXXX";
    root = mkdtemp(pattern);
    auto write = [this](const std::vector<datakit::KitFile>& files) {
      for (const datakit::KitFile& f : files) {
        const std::filesystem::path path = std::filesystem::path(root) / "data" / f.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
      }
    };
    write(datakit::ActorSpriteKit());
    write(datakit::EffectKit());
    plat::fs::SetRoot(root);
    g_readFolder = true;
    InitTrigTables();
    g_session.FillClassNames();
    plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 160;
    config.displayHeight = config.clientHeight = 120;
    gpu = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
    DisplayModeDesc mode{160, 120, 32, 60};
    g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4);
    gpu->Device()->recording = false;
    renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    view = g_identityMatrix;
    view.m43 = 100;
    ActorServices& s = GetActorServices();
    s.objectList = [this] { return &objects; };
    s.playWave = [](const char*, float, float, float, int, int, float) {};
    s.localPlayerPos = [this](vector3d* p) {
      *p = player;
      return hasPlayer;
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
    env.notice = [](const char*) {};
    env.shake = [](int32_t) {};
    env.viewMatrix = [this](matrix* m) {
      *m = view;
      return true;
    };
    env.modeMessage = [](int32_t, intptr_t) {};
    s.localPlayer = [this] { return local; };
    env.viewPitch = [](float* pitch) {
      *pitch = -45;
      return true;
    };
  }
  // The cache keeps its textures to the end of the process (their device goes first): they go
  // here, while the device is still there, after the animations that hold them.
  ~Scene() {
    Clear();
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    std::filesystem::remove_all(root);
  }

  void Clear() {
    for (WorldObject* o : objects) delete o;
    objects.clear();
    owner = nullptr;
    local = nullptr;
  }
  void Update() {
    for (auto it = objects.begin(); it != objects.end();) {
      if ((*it)->OnProcess() || *it == owner) {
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
  RenderObject* owner = nullptr;
  GameActor* local = nullptr;
  vector3d player{0, 0, 0};
  bool hasPlayer = true;
  float ground = 0;
};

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
  SeedGameRand(uint32_t(in.I32()));
  g_session.isEffectOn = 1;
  g_minimalEffects = in.U8() & 1;
  g_ticksThisFrame = 1;
  // A player character can leave afterimages; any owner can be tinted.
  const uint8_t kind = in.U8();
  scene.owner = kind & 1 ? new PlayerCharacter() : new RenderObject();
  // Sometimes the local player itself (the chat lines).
  scene.local = kind & 16 ? dynamic_cast<GameActor*>(scene.owner) : nullptr;
  if (kind & 2) scene.owner->SendMsg(nullptr, OM_SET_TINT, in.I32(), in.I32(), in.I32());
  scene.owner->m_state = kind & 4 ? in.I32() : 0;
  // The local player's statuses (the icon column), as many and as odd as the server sends.
  g_session.m_activeStatuses.clear();
  if (kind & 8) {
    const int count = in.U8() * 4;
    for (int i = 0; i < count; ++i) g_session.m_activeStatuses.push_back(in.I32());
  }
  scene.owner->m_pos = {in.F32(), in.F32(), in.F32()};
  scene.owner->m_heading = in.F32();
  scene.objects.push_back(scene.owner);
  const uint8_t pick = in.U8();
  // Every effect id, or any number at all.
  int32_t id = 0;
  if (pick & 0x80) {
    id = in.I32();
  } else {
    const int low = in.U8();
    id = (low | in.U8() << 8) % kEffectIdCount;
  }
  EffectObject* effect = scene.owner->LaunchEffect(id, {0, 0, 0}, 0);
  if (!effect) {
    scene.Clear();
    return 0;
  }
  float first[3], second[3], params[4];
  const uint8_t sends = in.U8();
  if (sends & 1) {
    for (float& f : first) f = in.F32();
    for (float& f : second) f = in.F32();
    effect->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(first),
                    sends & 2 ? reinterpret_cast<intptr_t>(second) : 0, in.I32());
  }
  if (sends & 4) effect->SendMsg(nullptr, OM_SET_LEVEL, in.I32(), in.I32(), in.I32());
  if (sends & 8) {
    for (float& f : params) f = in.F32();
    effect->SendMsg(nullptr, OM_SET_PARAMS, reinterpret_cast<intptr_t>(params), 0, 0);
  }
  if (sends & 16) effect->SendMsg(nullptr, OM_SET_DURATION, in.I32(), 0, 0);
  for (int update = 0; update < 300; ++update) {
    if (!in.AtEnd() && in.U8() % 16 == 0) {
      scene.hasPlayer = in.U8() & 1;
      scene.player = {in.F32(), in.F32(), in.F32()};
      scene.ground = in.F32();
    }
    scene.Update();
    if (update % 10 == 0) scene.Render();
  }
  scene.Clear();
  return 0;
}
