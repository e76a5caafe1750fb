// World over data-kit maps on the recording device: each failing load step stops with its text and
// leaves nothing behind, the near/far split at 200 units, far models nearest first and binned only
// on the next tick, Unload joining the loader first, and the object lists through Update.
#include "world/world.h"
#include "world/world_name_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <chrono>
#include <thread>
#include <cmath>
#include <mutex>
#include <random>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "core/math/trig_tables.h"
#include "core/mode.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/map_generator.h"
#include "datakit/map_writer.h"
#include "datakit/model_writer.h"
#include "effect/effect_object.h"
#include "effect/effect_source_object.h"
#include "engine/formats/gat_res.h"
#include "engine/formats/rsw_res.h"
#include "engine/texture_cache.h"
#include "support/actor_kit_folder.h"
#include "support/message_box_script.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"
#include "world/path_finder.h"
#include "world/view.h"

namespace {

using datakit::MapWriter;

// A one-triangle model as the data kit writes it.
std::vector<uint8_t> Model() {
  datakit::RsmDesc d;
  d.textures = {"wall.bmp"};
  d.mainNode = "root";
  datakit::RsmNodeDesc n;
  n.name = "root";
  n.textures = {0};
  n.vertices = {{-5, 0, 0}, {5, 0, 0}, {0, -10, 0}};
  n.texVertices = {{0xFFFFFFFF, 0, 0}};
  n.faces = {datakit::RsmFaceDesc{}};
  d.nodes = {n};
  return datakit::ModelWriter::Rsm(d);
}

class Probe : public GameActor {
 public:
  Probe(std::vector<std::string>* log, std::string name, bool finish = false)
      : log_(log), name_(std::move(name)), finish_(finish) {}
  ~Probe() override { log_->push_back("~" + name_); }
  bool OnProcess() override {
    log_->push_back(name_);
    if (onProcess) onProcess();
    return !finish_;
  }
  std::function<void()> onProcess;

 private:
  std::vector<std::string>* log_;
  std::string name_;
  bool finish_;
};

class WorldTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    std::vector<uint32_t> px(4, 0xFF808080);
    data_.Write("texture/wall.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
    data_.Write("texture/ground.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
    data_.Write("model/a.rsm", Model());
    datakit::GndDesc gnd;
    gnd.width = gnd.height = 100;  // x and z -500..499
    gnd.textures = {"ground.bmp"};
    gnd.surfaces.resize(1);
    gnd.tiles.resize(100 * 100);
    for (auto& t : gnd.tiles) t.top = 0;
    data_.Write("test.gnd", MapWriter::Gnd(gnd));
    datakit::GatDesc gat;
    gat.width = gat.height = 200;
    gat.cells.resize(200 * 200);
    data_.Write("test.gat", MapWriter::Gat(gat));
    rsw_.gndFile = "test.gnd";
    rsw_.gatFile = "test.gat";
    rsw_.waterLevel = 100;  // below every tile: no water drawn
    world_.m_mode = &mode_;
    world_.m_hooks.progress = [this](int p) { progress_.push_back(p); };
    world_.m_hooks.trace = [this](const std::string& t) { traces_.push_back(t); };
    world_.m_hooks.makePlayer = [] { return new LocalPlayer(); };
  }
  void TearDown() override {
    world_.Unload();
    // Resources first: they give their textures back to the cache.
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    RecordingDeviceTest::TearDown();
  }
  void AddModel(float x, float z, const char* file = "a.rsm") {
    datakit::RswObjectDesc o;
    o.type = 1;
    o.fileName = file;
    o.nodeName = "root";
    o.pos[0] = x;
    o.pos[2] = z;
    rsw_.objects.push_back(o);
  }
  void WriteWorld() { data_.Write("test.rsw", MapWriter::Rsw(rsw_)); }

 public:  // the step table's lambdas spoil these
  std::vector<float> ModelXs(int32_t count) {
    std::vector<float> xs;
    for (int32_t i = 0; i < count; ++i) xs.push_back(world_.ModelAt(i)->m_position.x);
    return xs;
  }

  qftest::ActorKitFolder data_;  // the sprites every actor starts with
  datakit::RswDesc rsw_;
  WorldNameMode mode_{"test.rsw"};
  World world_;
  std::vector<int> progress_;
  std::vector<std::string> traces_;
};

TEST_F(WorldTest, EachFailingStepStopsWithItsText) {
  struct Case {
    const char* name;
    std::function<void(WorldTest&)> spoil;
    const char* text;
  } cases[] = {
      {"no world file", [](WorldTest& t) { t.mode_.name = "none.rsw"; },
       "world\xbf\xa1 NULL"},
      {"no altitude name", [](WorldTest& t) { t.rsw_.gatFile.clear(); },
       "attr \xc6\xc4\xc0\xcf\xc0\xcc rsw"},
      {"altitude file missing", [](WorldTest& t) { t.rsw_.gatFile = "none.gat"; },
       "attr \xc6\xc4\xc0\xcf \xc0\xd0\xb1\xe2"},
      {"no ground name", [](WorldTest& t) { t.rsw_.gndFile.clear(); },
       "gnd \xc6\xc4\xc0\xcf\xc0\xcc rsw"},
      {"ground file missing", [](WorldTest& t) { t.rsw_.gndFile = "none.gnd"; },
       "ground\xbf\xa1 NULL"},
  };
  for (const Case& c : cases) {
    datakit::RswDesc saved = rsw_;
    mode_.name = "test.rsw";
    AddModel(0, 0);
    c.spoil(*this);
    WriteWorld();
    GetResourceManager()->UnloadAll();
    qftest::MessageBoxScript boxes;
    boxes.Expect(c.text);
    // The resource manager's own boxes for a missing file, where it shows them.
    boxes.Expect("ResourceError").Expect("ResourceError");
    boxes.Expect("Block Attr").Expect("Block Attr");
    EXPECT_FALSE(world_.Load()) << c.name;
    EXPECT_FALSE(boxes.Calls().empty()) << c.name;
    bool shown = false;
    for (const auto& call : boxes.Calls()) shown = shown || call.text.find(c.text) == 0;
    EXPECT_TRUE(shown) << c.name;
    EXPECT_EQ(world_.m_ground, nullptr) << c.name;
    EXPECT_EQ(world_.m_player, nullptr) << c.name;
    EXPECT_TRUE(progress_.empty()) << c.name;
    world_.Unload();
    rsw_ = saved;
  }
}

TEST_F(WorldTest, NearModelsNowFarOnesNearestFirstOnTheNextTick) {
  AddModel(150, 0);   // near
  AddModel(0, 199);   // near
  AddModel(0, 400);   // far, second
  AddModel(250, 0);   // far, first
  AddModel(0, 210, "missing.rsm");  // far, skipped quietly
  AddModel(-900, 0);  // far, last
  WriteWorld();
  world_.m_startCellX = world_.m_startCellY = 100;  // the centre cell of the 200 x 200 grid
  ASSERT_TRUE(world_.Load());
  EXPECT_EQ(world_.BinnedModelCount(), 2);
  EXPECT_EQ(ModelXs(2), (std::vector<float>{150, 0}));
  EXPECT_EQ(progress_, (std::vector<int>{16, 33, 50, 66, 83, 100}));
  ASSERT_NE(world_.m_player, nullptr);
  EXPECT_EQ(world_.m_objectList.back(), world_.m_player);
  world_.WaitModelThread();  // the loader is done; nothing is binned before a tick
  EXPECT_EQ(world_.BinnedModelCount(), 2);
  world_.m_numNewModels.store(3);  // the wait reset the count; publish the three again
  world_.Update();
  EXPECT_EQ(world_.BinnedModelCount(), 5);
  EXPECT_EQ(ModelXs(5), (std::vector<float>{150, 0, 250, 0, -900}));
  EXPECT_EQ(world_.m_numNewModels.load(), 0);
  EXPECT_NE(std::find(traces_.begin(), traces_.end(), "missing.rsm model not found."),
            traces_.end());
  EXPECT_NE(std::find(traces_.begin(), traces_.end(), "Load Model :: Lazy Model Load Complete"),
            traces_.end());
  // The binned far model stands in a leaf of the tree.
  std::function<bool(const ModelTreeNode*, const WorldModel*)> holds =
      [&](const ModelTreeNode* n, const WorldModel* m) {
        if (n->IsLeaf()) return std::count(n->m_models.begin(), n->m_models.end(), m) > 0;
        for (const auto& c : n->m_children)
          if (holds(c.get(), m)) return true;
        return false;
      };
  EXPECT_TRUE(holds(&world_.m_modelTree, world_.ModelAt(2)));
  EXPECT_FALSE(holds(&world_.m_modelTree, world_.ModelAt(4)));  // off the ground: in no bin
}

TEST_F(WorldTest, TheSplitIsMeasuredFromThePlayersStartCell) {
  AddModel(0, 0);    // 202.5 from the start cell's centre: far
  AddModel(250, 0);  // near
  AddModel(400, 0);  // 197.5: near
  WriteWorld();
  world_.m_startCellX = 140;  // centre (202.5, 0, 2.5) on the 200 x 200 grid
  world_.m_startCellY = 100;
  ASSERT_TRUE(world_.Load());
  EXPECT_EQ(world_.BinnedModelCount(), 2);
  EXPECT_EQ(ModelXs(2), (std::vector<float>{250, 400}));
}

// A resource that tells when it is released.
class ExitProbeRes : public Resource {
 public:
  explicit ExitProbeRes(bool loaded = false) : loaded_(loaded) {}
  ~ExitProbeRes() override {
    if (loaded_) std::fputs("a resource was released at exit\n", stderr);
  }
  Resource* Clone() override { return new ExitProbeRes(true); }
  bool Load(const char*) override { return true; }

 private:
  bool loaded_;
};

// The process may end with a map still loaded and no tear-down run (a tool, a benchmark, an exit
// from a handler). Whatever order the globals happen to be made and destroyed in, nothing still
// loaded is released through them then: its models' textures would go back to a texture cache
// and a device that may be gone already.
TEST_F(WorldTest, ProcessEndsCleanlyWithTheMapStillLoaded) {
  AddModel(10, 0);
  AddModel(400, 0);
  WriteWorld();
  data_.Write("exit.prb", std::vector<uint8_t>{1});
  EXPECT_EXIT(
      {
        if (!world_.Load()) std::_Exit(3);
        world_.WaitModelThread();
        if (g_textureCache.GetCount() == 0) std::_Exit(4);  // the models hold their textures
        static ExitProbeRes prototype;
        GetResourceManager()->RegisterType("prb", "", &prototype);
        if (!GetResourceManager()->GetRes("exit.prb", false)) std::_Exit(5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("released at exit")));
}

TEST_F(WorldTest, TicksBinWhatTheLoaderPublished) {
  for (int i = 0; i < 20; ++i) AddModel(300 + float(i), 0);
  WriteWorld();
  ASSERT_TRUE(world_.Load());
  // Tick until every far model is binned; each tick takes only what was published. The loader is
  // a real thread, so poll it (bounded).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (world_.BinnedModelCount() < 20 && std::chrono::steady_clock::now() < deadline) {
    world_.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(world_.BinnedModelCount(), 20);
  for (int i = 1; i < 20; ++i)
    EXPECT_LT(world_.ModelAt(i - 1)->m_position.x, world_.ModelAt(i)->m_position.x);
  world_.Unload();
  EXPECT_EQ(world_.m_ground, nullptr);
  EXPECT_EQ(world_.m_player, nullptr);
}

TEST_F(WorldTest, UnloadWaitsForTheLoader) {
  for (int i = 0; i < 40; ++i) AddModel(300 + float(i), 0);
  WriteWorld();
  ASSERT_TRUE(world_.Load());
  world_.Unload();  // joins first: no model of the loader outlives it
  EXPECT_TRUE(world_.m_models.empty());
  EXPECT_EQ(world_.m_numNewModels.load(), 0);
  EXPECT_NE(std::find(traces_.begin(), traces_.end(), "Load Model :: Lazy Model Load Complete"),
            traces_.end());
}

TEST_F(WorldTest, MapEntryHandsTheGridToThePathFinder) {
  WriteWorld();
  ASSERT_TRUE(world_.Load());
  EXPECT_EQ(world_.m_attr->m_cellSize, 5);
  EXPECT_EQ(world_.m_ground->m_attr, world_.m_attr);
  EXPECT_EQ(world_.m_ground->m_waterLevel, 100);
  world_.Unload();
  EXPECT_EQ(world_.m_attr, nullptr);
}

TEST_F(WorldTest, UpdateDeletesFinishedObjectsFromEveryList) {
  std::vector<std::string> log;
  auto* a = new Probe(&log, "a");
  auto* b = new Probe(&log, "b", true);  // finishes on its first tick
  auto* c = new Probe(&log, "c");
  a->m_gid = 1, b->m_gid = 2, c->m_gid = 3;
  for (Probe* p : {a, b, c}) {
    world_.m_objectList.push_back(p);
    world_.m_actorList.push_back(p);
  }
  world_.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "~b"}));
  EXPECT_EQ(world_.FindActor(2), nullptr);
  EXPECT_EQ(world_.FindActor(3), c);
  EXPECT_EQ(world_.m_objectList.size(), 2u);

  // An object that removes itself, and one that removes the next: both wait for the walk.
  log.clear();
  a->onProcess = [&] { EXPECT_TRUE(world_.RemoveActor(1)); };
  c->onProcess = [&] { world_.RemoveObject(c); };
  world_.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "~a", "~c"}));
  EXPECT_TRUE(world_.m_objectList.empty());
  EXPECT_TRUE(world_.m_actorList.empty());

  // Finished player: m_player goes too.
  log.clear();
  struct FinishingPlayer : LocalPlayer {
    bool OnProcess() override { return false; }
  };
  world_.m_player = new FinishingPlayer();
  world_.m_objectList.push_back(world_.m_player);
  world_.Update();
  EXPECT_EQ(world_.m_player, nullptr);
  EXPECT_TRUE(world_.m_objectList.empty());
}

TEST_F(WorldTest, LookupsAndRemovalsById) {
  std::vector<std::string> log;
  auto* a = new Probe(&log, "a");
  a->m_gid = 7;
  world_.m_objectList.push_back(a);
  world_.m_actorList.push_back(a);
  auto* item = new GroundItem();
  item->m_itemId = 7;
  world_.m_objectList.push_back(item);
  world_.m_itemList.push_back(item);
  EXPECT_EQ(world_.FindActor(7), a);
  EXPECT_EQ(world_.FindGroundItem(7), item);
  EXPECT_EQ(world_.FindSkillUnit(7), nullptr);
  EXPECT_FALSE(world_.RemoveSkillUnit(7));
  EXPECT_FALSE(world_.RemoveActor(8));
  WorldObject stray;
  world_.RemoveObject(&stray);  // not in the list: nothing happens
  EXPECT_EQ(world_.m_objectList.size(), 2u);
  EXPECT_TRUE(world_.RemoveGroundItem(7));
  EXPECT_EQ(world_.FindGroundItem(7), nullptr);
  EXPECT_EQ(world_.FindActor(7), a);
  world_.m_player = new LocalPlayer();
  world_.m_objectList.push_back(world_.m_player);
  EXPECT_EQ(world_.FindActor(0), nullptr);  // never the local player
  world_.ClearObjects();  // while the probe's log is still there
}

// The id index against a walk of the list, through every way an actor enters, leaves or changes
// its id: appended (duplicates included), removed by id, finished in a tick, removed as an
// object, deleted during the tick, re-identified by the entry and vanish messages or a plain
// write, vanished, and the whole list cleared.
TEST_F(WorldTest, FindActorAgreesWithAWalkOfTheListThroughEveryChange) {
  std::vector<std::string> log;
  std::mt19937 rng(82);
  constexpr uint32_t kIds = 12;
  auto walk = [&](uint32_t gid) -> GameActor* {
    for (GameActor* a : world_.m_actorList)
      if (a->m_gid == gid && !a->IsVanished()) return a;
    return nullptr;
  };
  auto pickListed = [&]() -> Probe* {
    if (world_.m_actorList.empty()) return nullptr;
    auto it = world_.m_actorList.begin();
    std::advance(it, rng() % world_.m_actorList.size());
    return static_cast<Probe*>(*it);
  };
  int checks = 0;
  for (int step = 0; step < 3000; ++step) {
    const uint32_t gid = rng() % kIds;
    switch (rng() % 11) {
      case 0:
      case 1:
      case 2: {
        auto* p = new Probe(&log, "p", rng() % 8 == 0);  // some finish on the next tick
        p->m_gid = gid;
        world_.m_objectList.push_back(p);
        world_.m_actorList.push_back(p);
        break;
      }
      case 3:
        EXPECT_EQ(world_.RemoveActor(gid), walk(gid) != nullptr);
        break;
      case 4:
        if (Probe* p = pickListed()) world_.RemoveObject(p);
        break;
      case 5:
        if (Probe* p = pickListed()) {
          // A tick: the finished ones go, and this one asks for an actor of its id to go.
          p->onProcess = [this, p] { p->onProcess = nullptr; world_.RemoveActor(p->m_gid); };
          world_.Update();
        }
        break;
      case 6:
        if (Probe* p = pickListed()) {
          ActorEntryRecord e{};
          e.actorId = int32_t(gid);
          p->SendMsg(nullptr, OM_SETUP_AT_CELL, reinterpret_cast<intptr_t>(&e), 0, 0);
        }
        break;
      case 7:
        if (Probe* p = pickListed()) p->SendMsg(nullptr, OM_VANISH, 0, 0, 0);
        break;
      case 8:
        if (Probe* p = pickListed()) p->m_gid = gid;
        break;
      case 9:
        if (Probe* p = pickListed()) p->m_vanished = uint8_t(rng() % 2);
        break;
      case 10:
        if (rng() % 20 == 0) world_.ClearObjects();
        break;
    }
    for (uint32_t id = 0; id < kIds; ++id, ++checks) ASSERT_EQ(world_.FindActor(id), walk(id)) << step;
    ASSERT_EQ(world_.FindActor(GameActor::kNoGid), walk(GameActor::kNoGid)) << step;
  }
  EXPECT_GT(checks, 0);
  world_.ClearObjects();
}

}  // namespace

namespace {

// A generated map loads whole: every house placed and binned, lit ground with pages, water over
// the hollows, and a frame's faces from the view.
// The loader makes its models' textures while the main thread ticks and draws: every device call
// still comes from the main thread (textures are CPU copies until first drawn). Also the run the
// ThreadSanitizer build checks for races between the loader and load, update and unload.
TEST_F(WorldTest, LoaderLeavesTheGpuToTheMainThread) {
  std::thread([this] { dev_->SetRenderState(plat::gpu::RenderState::kZEnable, 1); }).join();
  ASSERT_EQ(dev_->offThreadCalls.load(), 1);  // the check sees a call from another thread
  dev_->offThreadCalls = 0;

  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 60;  // 600 units a side: most models lie past 200 from the start
  desc.models = 40;
  for (const auto& f : datakit::MapGenerator::Files(desc)) data_.Write(f.name, f.bytes);
  mode_.name = "gen.rsw";
  // The first round unloads after a few ticks, with the loader still at work; the second ticks
  // until every model is binned.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(world_.Load());
    EXPECT_LT(world_.BinnedModelCount(), 40);
    View view;
    view.m_world = &world_;
    view.Reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int tick = 0; world_.BinnedModelCount() < 40 && (round == 1 || tick < 3) &&
                       std::chrono::steady_clock::now() < deadline;
         ++tick) {
      world_.Update();
      view.Update();
      view.m_targetYaw += 7;  // sweep the view over the map as models arrive
      renderer_->m_frameCount++;
      view.Render();
      renderer_->DrawScene();
    }
    if (round == 1) EXPECT_EQ(world_.BinnedModelCount(), 40);
    world_.Unload();
  }
  EXPECT_EQ(dev_->offThreadCalls.load(), 0);
}

TEST_F(WorldTest, GeneratedMapLoadsAndDraws) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 12;
  for (const auto& f : datakit::MapGenerator::Files(desc)) data_.Write(f.name, f.bytes);
  mode_.name = "gen.rsw";
  ASSERT_TRUE(world_.Load());
  world_.WaitModelThread();
  world_.m_numNewModels.store(int32_t(world_.m_models.size()) - world_.BinnedModelCount());
  world_.Update();
  EXPECT_EQ(world_.BinnedModelCount(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_NE(world_.ModelAt(i), nullptr);
  EXPECT_EQ(world_.m_ground->m_lightmaps.m_numPages, 1);
  EXPECT_NE(world_.m_ground->m_cells[size_t(24 * 12)].front, nullptr);  // the cliff's wall
  View view;
  view.m_world = &world_;
  view.Reset();
  view.m_targetDistance = view.m_distance = 150;
  for (int i = 0; i < 3; ++i) view.Update();
  renderer_->m_frameCount++;
  view.Render();
  EXPECT_GT(renderer_->m_lightmappedList.size() + renderer_->m_groundBaseList.size(), 50u);
  EXPECT_FALSE(renderer_->m_opaqueList.empty());  // houses
  // The set as the world-load fuzz target takes it, when asked for (fuzz/seeds).
  if (const char* out = std::getenv("QUILLFEN_WRITE_WORLD_SEED")) {
    std::vector<uint8_t> seed;
    datakit::MapGeneratorDesc small;  // each file within a chunk's 16-bit length
    small.width = small.height = 6;
    small.models = 3;
    auto chunk = [&](const std::string& name) {
      for (const auto& f : datakit::MapGenerator::Files(small))
        if (f.name == name) {
          seed.push_back(255);
          seed.push_back(uint8_t(f.bytes.size()));
          seed.push_back(uint8_t(f.bytes.size() >> 8));
          seed.insert(seed.end(), f.bytes.begin(), f.bytes.end());
        }
    };
    for (const char* name : {"gen.rsw", "gen.gnd", "gen.gat", "model/sample/house.rsm"}) chunk(name);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
  }
}

TEST_F(WorldTest, MapEffectRecordsBecomeEmittersThatLaunchNearThePlayer) {
  datakit::RswObjectDesc record;
  record.type = 4;
  record.name = "smoke";
  record.pos[0] = 10;
  record.pos[2] = 10;
  record.effectId = 7;
  record.period = 5;
  record.params[0] = 1.5f;
  rsw_.objects.push_back(record);
  WriteWorld();
  world_.m_hooks.makeEffectSource = [](const WorldEffectInfo&) -> WorldObject* {
    return new EffectSourceObject();
  };
  ASSERT_TRUE(world_.Load());
  BindActorServices(&world_, nullptr);
  EffectSourceObject* emitter = nullptr;
  for (WorldObject* o : world_.m_objectList)
    if (auto* e = dynamic_cast<EffectSourceObject*>(o)) emitter = e;
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->m_effectId, 7);
  EXPECT_FLOAT_EQ(emitter->m_pos.x, 10);
  EXPECT_EQ(emitter->m_period, 5);
  // The player stands near: the first effect comes within a period.
  for (int i = 0; i < 6 && emitter->m_effects.empty(); ++i) world_.Update();
  ASSERT_EQ(emitter->m_effects.size(), 1u);
  EXPECT_FLOAT_EQ(emitter->m_effects.front()->m_param[0], 1.5f);
  BindActorServices(nullptr, nullptr);
}

}  // namespace
