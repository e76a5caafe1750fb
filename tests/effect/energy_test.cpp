// The energy ribbon's arc walk (short arcs draw nothing, a full ring closes, the last edge's
// column repeats) and the energy emitter's launches: once per world tick at any frame rate,
// nothing while hidden, and appended to the world only after the drawing pass.
#include <gtest/gtest.h>

#include <iterator>

#include "actor/actor_services.h"
#include "quad_fixture.h"
#include "world/world.h"

namespace {

// Checks a ribbon and an emitter by setting the fields of part 0 by hand, stepping the primitive
// and then drawing it. Stepping only lets launches fall due; the effects appear when the primitive
// is drawn, so a test must call Faces, or render the world, after Run or Tick before it counts
// them. Launched effects accumulate for the length of a test, which is why some checks compare
// against an earlier count. The last test replaces the object services with a real World to watch
// its list during a drawing pass.
constexpr int32_t kEmitterRing = 552, kEmitterBall = 556, kEmitterTrail = 506;

class EnergyTest : public qftest::QuadFixture {
 protected:
  void SetUp() override {
    QuadFixture::SetUp();
    player = new qftest::StandingActor();
    kit.objects.push_back(player);
    ActorServices& s = GetActorServices();
    s.localPlayer = [this]() -> GameActor* { return player; };
    s.localPlayerId = [] { return uint32_t(77); };
  }
  EffectPrimitive* Emitter(uint8_t what) {
    EffectPrimitive* p = Make(PRIM_ENERGY_RELEASE);
    // This byte selects the launch: 0 gives rings, 1 gives balls, and 2 gives neither.
    p->m_parts[0].m_settled[0] = what;
    p->m_parts[0].m_pos = {4, -6, 8};
    return p;
  }
  GameActor* player = nullptr;
};

TEST_F(EnergyTest, RibbonWalksItsArcInTwentiethsAndSkipsArcsTooShortToStep) {
  // The step is arc / 20 in whole degrees, and the arc divided by that step gives the quads. 19 /
  // 20 is 0, so nothing is drawn; 315 steps by 15 and needs 21 quads, while 360 steps by 18 and
  // needs 20.
  const struct {
    int16_t arc;
    size_t quads;
  } cases[] = {{0, 0}, {19, 0}, {-40, 0}, {20, 20}, {315, 21}, {360, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arc);
    EffectPrimitive* p = Make(PRIM_TRAIL_121);
    p->m_offset = {10, 0, 5};  // the world centre
    PrimitivePart& part = p->m_parts[0];
    part.m_spin = c.arc;
    part.m_heading = 30;
    part.m_size = 20;
    part.m_tilt = 90;  // upright
    // Edge j gets width j + 1, so a corner's height tells which edge it was taken from.
    for (int j = 0; j < 21; ++j) part.m_param[j] = float(j + 1);
    // Drawn even at alpha 0.
    ASSERT_EQ(Faces(p), 2 * c.quads);
    if (!c.quads) continue;
    const int step = c.arc / 20;
    // Ground points lie on a circle of radius 20 about the centre. The wrap brings 30 + 360 back
    // to 30, where a full ring must meet its start.
    auto ground = [&](int a) {
      return vector3d{10 + 20 * GetCos(a % 360), 0, 5 + 20 * GetSin(a % 360)};
    };
    EXPECT_EQ(Rgb(p, 0), 0x5A5AFFu);
    EXPECT_TRUE(Additive(p, 0));
    ExpectAt(p, 0, 0, ground(30));
    ExpectAt(p, 0, 1, ground(30 + step));
    ExpectAt(p, 0, 2, prim::Add(ground(30 + step), {0, -2, 0}), 0.05f);
    ExpectAt(p, 0, 3, prim::Add(ground(30), {0, -1, 0}), 0.05f);
    EXPECT_NEAR(Corner(p, 0, 0).u, 0, 1e-6);
    EXPECT_NEAR(Corner(p, 0, 1).u, 1.0f / 21, 1e-6);
    const int last = int(c.quads) - 1;
    // With 20 quads the far edge is edge 20 by plain counting. With 21 it would be edge 21, so it
    // is held at 20.
    EXPECT_NEAR(Corner(p, last, 1).u, 20.0f / 21, 1e-6);
    if (c.arc == 315) {
      // The last two quads share edge 20: its width and its texture column.
      EXPECT_NEAR(Corner(p, last - 1, 1).u, 20.0f / 21, 1e-6);
      ExpectAt(p, last, 2, prim::Add(ground(30 + 315), {0, -21, 0}), 0.05f);
    }
    if (c.arc == 360) ExpectAt(p, last, 1, ground(30));  // the ring closes
  }
}

TEST_F(EnergyTest, EmitterLaunchesRingsEveryEighthTickOrABallEveryTick) {
  EffectPrimitive* rings = Emitter(0);
  Run(rings, 7);
  EXPECT_EQ(Faces(rings), 0u);  // it draws nothing itself
  EXPECT_TRUE(Launched(kEmitterRing).empty());
  Run(rings, 1);  // age 8
  Faces(rings);
  Run(rings, 8);  // age 16
  Faces(rings);
  const std::vector<EffectObject*> launched = Launched(kEmitterRing);
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_FLOAT_EQ(launched[0]->m_offset.z, 8);
  EXPECT_FLOAT_EQ(launched[0]->m_targetOffset.x, 8);
  // The launch at age 8 carries 1 here and the one at age 16 carries 0, while x carries the age
  // itself.
  EXPECT_FLOAT_EQ(launched[0]->m_targetOffset.y, 1);  // not a multiple of 16
  EXPECT_FLOAT_EQ(launched[1]->m_targetOffset.x, 16);
  EXPECT_FLOAT_EQ(launched[1]->m_targetOffset.y, 0);
  EXPECT_EQ(launched[0]->GetOwner(), player);

  // Sixteen ticks would be enough for two rings, so the unchanged count shows that this kind
  // launches none.
  EffectPrimitive* other = Emitter(2);
  Run(other, 16);
  Faces(other);
  EXPECT_EQ(Launched(kEmitterRing).size(), 2u);
  EXPECT_TRUE(Launched(kEmitterBall).empty());

  // Hidden, it launches nothing.
  EffectPrimitive* balls = Emitter(1);
  balls->m_isVisible = 0;
  Run(balls, 1);
  Faces(balls);
  EXPECT_TRUE(Launched(kEmitterBall).empty());
  balls->m_isVisible = 1;
  Run(balls, 1);
  Faces(balls);
  // One ball, not two: the tick spent hidden is not made up later.
  EXPECT_EQ(Launched(kEmitterBall).size(), 1u);
  EXPECT_FLOAT_EQ(Launched(kEmitterBall)[0]->m_offset.x, 4);
}

TEST_F(EnergyTest, EmitterLaunchCountKeepsToTheTickRate) {
  // A second holds 60 ticks: 60 balls, or 60 / 8 = 7 whole rings.
  for (const auto& [what, id, perSecond] : {std::tuple{0, kEmitterRing, 7u}, {1, kEmitterBall, 60u}}) {
    for (int fps : {30, 60, 144}) {
      SCOPED_TRACE(testing::Message() << "kind " << what << " at " << fps);
      const size_t before = Launched(id).size();
      EffectPrimitive* p = Emitter(uint8_t(what));
      PlaySecond(p, fps);
      EXPECT_EQ(Launched(id).size() - before, perSecond);
      p->m_parts[0].m_active = 0;
    }
  }
}

TEST_F(EnergyTest, EmitterAfterAStallLaunchesForTheLastSecondOnly) {
  EffectPrimitive* p = Emitter(1);
  // The 300 long frames pass without a draw, so their launches all fall due at the single Faces
  // call. At one ball per tick, the count equals the tick cap.
  g_ticksThisFrame = 100000;
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(Tick(p));
  Faces(p);
  g_ticksThisFrame = 1;
  EXPECT_EQ(Launched(kEmitterBall).size(), size_t(EffectPrimitive::kMaxLaunchTicks));
}

// Records the size of the world's object list whenever it is drawn.
class ListWatcher : public WorldObject {
 public:
  explicit ListWatcher(World* w) : world(w) {}
  bool OnProcess() override { return true; }
  void Render(const matrix&) override { seen.push_back(world->m_objectList.size()); }
  World* world;
  std::vector<size_t> seen;
};

TEST_F(EnergyTest, RenderLaunchesJoinTheWorldAfterThePassInOrder) {
  World world;
  ActorServices& s = GetActorServices();
  // These must be set before Make, because the effects that own the primitives enter this world
  // through addObject and account for two of the three objects counted below.
  s.objectList = [&world] { return &world.m_objectList; };
  s.addObject = [&world](WorldObject* o) { world.AddObject(o); };
  s.findActor = [this](uint32_t gid) -> GameActor* { return gid == 5 ? player : nullptr; };
  EffectPrimitive* emitter = Emitter(1);
  EffectPrimitive* arc = Make(PRIM_CASTING_RING);
  arc->m_parts[0].m_param[10] = 5;
  arc->m_actorGid = 5;
  auto* watcher = new ListWatcher(&world);
  world.AddObject(watcher);
  ASSERT_EQ(world.m_objectList.size(), 3u);
  ASSERT_TRUE(Tick(emitter));
  ASSERT_TRUE(Tick(arc));
  world.RenderObjects(view);
  EXPECT_EQ(watcher->seen, std::vector<size_t>{3});
  ASSERT_EQ(world.m_objectList.size(), 5u);
  // The first three entries were there before the pass. The ball precedes the trail, as its
  // emitter was created before the casting ring.
  auto it = std::next(world.m_objectList.begin(), 3);
  EXPECT_EQ(static_cast<EffectObject*>(*it)->GetEffectId(), kEmitterBall);
  EXPECT_EQ(static_cast<EffectObject*>(*std::next(it))->GetEffectId(), kEmitterTrail);
  world.ClearObjects();
}

}  // namespace
