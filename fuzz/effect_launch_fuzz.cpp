// libFuzzer target for the effect object: effects launched by hostile ids (negative, past the
// table, up to 60000) on two owners, given messages with hostile arguments (levels, presets,
// durations, placements, detach requests), updated over a few hundred frames with hostile tick
// counts, with owners and primitives deleted in any order. Two animations of the data kit are
// on disk. Nothing may crash, leak or read outside its memory (ASan, UBSan). Build and run with
// fuzz/run.sh effect_launch_fuzz.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/render_object.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/str_writer.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/weather_manager.h"
#include "game/game_mode.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "session/session.h"

namespace {

// Reads the input as little-endian values; zeros once it is used up.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_pos >= m_size; }
  uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // The low two bits of the first byte choose the form: 0 a sign-extended 16-bit value, 1 an edge
  // value, 2 and 3 a full 32-bit value. The bytes 1, 18 give kEdges[18 % 17], which is -1.
  int32_t I32() {
    const uint8_t kind = U8();
    switch (kind & 3) {
      case 0:
        return int32_t(int16_t(U8() | U8() << 8));
      case 1: {
        static const int32_t kEdges[] = {0,     -1,        1,         19,  243,   145,
                                         185,   621,       713,       714, 60000, 65534,
                                         65535, INT32_MIN, INT32_MAX, 300, 301};
        return kEdges[U8() % (sizeof kEdges / sizeof kEdges[0])];
      }
      default: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
        return int32_t(v);
      }
    }
  }
  // The four bytes are taken as the float's bits, so NaN, infinities and denormals occur too; 00
  // 00 80 3F reads as 1.0.
  float F32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// A stand-in primitive that tells its effect when it goes, as the real ones do.
class Primitive : public WorldObject {
 public:
  explicit Primitive(EffectObject* e) : effect(e) {}
  ~Primitive() override {
    // The effect hears of the deletion while it can still drop its pointer to this primitive.
    if (effect) effect->SendMsg(this, OM_DETACH_PRIMITIVE, 0, 0, 0);
  }
  // With life starting at 5, four calls return true and the fifth returns false, which asks for
  // removal.
  bool OnProcess() override { return --life > 0; }
  int SendMsg(WorldObject*, int message, intptr_t, intptr_t, intptr_t) override {
    // From here on the destructor sends nothing, so a primitive that outlives its effect does not
    // message a deleted object.
    if (message == OM_DETACH_OWNER) effect = nullptr;
    return 0;
  }
  EffectObject* effect;
  int life = 5;
};

// Holds what all inputs share (the data folder and the service hooks) and the objects of the
// current one. The objects list owns every object in it; the owners slots only point into that
// list and must be nulled when their object goes. Some hooks capture this, so the scene has to
// outlive their use.
struct Scene {
  Scene() {
    // Answers each message box at once, so that none can stop the run.
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // literal pointer.
    char pattern[] = "/tmp/qf-effect-fuzz-XXXXXX";
    root = mkdtemp(pattern);
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      const std::filesystem::path path = std::filesystem::path(root) / "data" / name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) write(f.path, f.bytes);
    // A small animation of two equal layers, each with three keys, the last at frame 12; the same
    // bytes are stored under four names.
    datakit::StrDesc d;
    datakit::StrLayerDesc layer;
    layer.textures = {"spark.bmp", "spark.bmp"};
    datakit::StrKeyDesc k0, k1, k2;
    k1.type = 1;
    k1.aniType = 5;
    k1.aniDelta = 0.7f;
    k2.frame = 12;
    layer.keys = {k0, k1, k2};
    d.layers = {layer, layer};
    for (const char* name : {"ShockWave.str", "Impositio.str", "suicide.str", "TwoHand.str"})
      write(std::string("texture/effect/") + name, datakit::StrWriter::Str(d));
    plat::fs::SetRoot(root);
    g_readFolder = true;
    InitTrigTables();
    g_session.FillClassNames();
    ActorServices& s = GetActorServices();
    // Services and scene share one list, so what is added through the services is updated and
    // deleted by the scene.
    s.objectList = [this] { return &objects; };
    s.playWave = [](const char*, float, float, float, int, int, float) {};
    // The first owner stands in for the local player's position, with the origin used while that
    // slot is empty.
    s.localPlayerPos = [this](vector3d* p) {
      *p = owners[0] ? owners[0]->m_pos : vector3d{0, 0, 0};
      return true;
    };
    s.localPlayer = [] { return static_cast<GameActor*>(nullptr); };
    EffectEnv& env = GetEffectEnv();
    env.shake = [](int32_t) {};
    env.notice = [](const char*) {};
    env.trace = [](const char*) {};
    // An identity view moved by 50 along z, so that the origin does not lie in the camera itself.
    env.viewMatrix = [](matrix* m) {
      *m = g_identityMatrix;
      m->m43 = 50;
      return true;
    };
    env.makePrimitive = [](EffectObject* e, int32_t, const vector3d&) {
      return SpawnedPrimitive{new Primitive(e), nullptr};
    };
  }
  ~Scene() { std::filesystem::remove_all(root); }

  void Reset() {
    Clear();
    for (RenderObject*& o : owners) o = NewOwner();
  }
  // Deletes while walking the list, so a destructor must not take its own object out of objects;
  // that would invalidate the iterator.
  void Clear() {
    for (WorldObject* o : objects) delete o;
    objects.clear();
    for (RenderObject*& o : owners) o = nullptr;
  }
  RenderObject* NewOwner() {
    auto* o = new RenderObject();
    objects.push_back(o);
    return o;
  }
  // Built anew for each operation, because an earlier one may have deleted effects.
  std::vector<EffectObject*> Effects() const {
    std::vector<EffectObject*> out;
    for (WorldObject* o : objects)
      if (auto* e = dynamic_cast<EffectObject*>(o)) out.push_back(e);
    return out;
  }
  void Update() {
    // OnProcess may append to the list during the walk, since std::list keeps its iterators valid
    // when items are added.
    for (auto it = objects.begin(); it != objects.end();) {
      WorldObject* o = *it;
      if (o->OnProcess()) {
        ++it;
        continue;
      }
      // The object leaves the list and the owners slots before it is deleted, so neither holds a
      // dangling pointer while its destructor runs.
      it = objects.erase(it);
      for (RenderObject*& owner : owners)
        if (owner == o) owner = nullptr;
      delete o;
    }
  }

  std::string root;
  std::list<WorldObject*> objects;
  RenderObject* owners[2] = {nullptr, nullptr};
  WeatherManager weather;
};

Scene& GetScene() {
  static Scene scene;
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scene& scene = GetScene();
  scene.Reset();
  Reader in(data, size);
  int updates = 0;
  float floats[4] = {};
  // The cap of 400 updates bounds the time one input can take, however long it is.
  while (!in.AtEnd() && updates < 400) {
    const uint8_t op = in.U8();
    std::vector<EffectObject*> effects = scene.Effects();
    // The choosing byte is read only when an effect exists, so the same bytes can mean different
    // operations depending on the scene's state.
    EffectObject* target = effects.empty() ? nullptr : effects[in.U8() % effects.size()];
    switch (op % 8) {
      case 0:
      case 1: {
        // A reference to the slot, so a deleted owner is replaced in place. Operation byte 9 falls
        // in case 1 and uses owner 1.
        RenderObject*& owner = scene.owners[op & 1];
        if (!owner) owner = scene.NewOwner();
        owner->m_pos = {in.F32(), in.F32(), in.F32()};
        // A launch may give no effect, and then the level arguments are not read from the input.
        if (EffectObject* e = owner->LaunchEffect(in.I32(), {in.F32(), 0, in.F32()}, in.F32()))
          e->SendMsg(owner, OM_SET_LEVEL, in.I32(), in.I32(), in.I32());
        break;
      }
      case 2: {
        if (!target) break;
        static const int kMessages[] = {OM_PLACE,
                                        OM_DETACH_OWNER,
                                        OM_DETACH_PRIMITIVE,
                                        OM_SET_LEVEL,
                                        OM_SET_PARAMS,
                                        OM_SET_DURATION,
                                        7,
                                        999};
        const int message = kMessages[in.U8() % 8];
        for (float& f : floats) f = in.F32();
        intptr_t a = in.I32(), b = in.I32(), c = in.I32();
        // These two messages take addresses in their first two arguments, so a raw input value
        // must not get through: each becomes the floats array or null. Operation byte 0x12 sets
        // bit 0x10 but not 0x20, which gives a the array and b null.
        if (message == OM_PLACE || message == OM_SET_PARAMS) {
          a = (op & 0x10) ? reinterpret_cast<intptr_t>(floats) : 0;
          b = (op & 0x20) ? reinterpret_cast<intptr_t>(floats) : 0;
        }
        target->SendMsg(nullptr, message, a, b, c);
        break;
      }
      case 3:
        if (target) target->SpawnPrimitive(in.I32(), {0, 0, 0});
        break;
      case 4: {
        // A byte divisible by 4 lets a hostile tick count through; other bytes give an ordinary
        // count of 0 to 2.
        g_ticksThisFrame = in.U8() % 4 == 0 ? in.I32() : int32_t(in.U8() % 3);
        const int n = 1 + in.U8() % 8;
        // Runs 1 to 8 frames, with the cap checked here as well so that a batch cannot pass it.
        for (int i = 0; i < n && updates < 400; ++i, ++updates) scene.Update();
        break;
      }
      case 5: {
        RenderObject*& owner = scene.owners[in.U8() & 1];
        if (owner) {
          // The owner is unlisted before the delete so that Clear does not delete it again;
          // effects launched on it stay listed and go on being updated.
          scene.objects.remove(owner);
          delete owner;
          owner = nullptr;
        }
        break;
      }
      case 6:
        if (target) {
          // Deletes the effect outside the update walk, whatever state it is in; its owner stays.
          scene.objects.remove(target);
          delete target;
        }
        break;
      case 7:
        GetActorServices().localPlayer = [&scene]() -> GameActor* { return nullptr; };
        scene.weather.EndHeldEffect();
        scene.weather.StartFog(in.U8());
        break;
    }
  }
  // Frees this input's objects now, so that nothing of them is carried into the next input or
  // reported as a leak.
  scene.Clear();
  return 0;
}
