// The game actor tests' fixture: a concrete actor, a game mode that records what the actors
// send it, and a kit altitude grid under a world with the fake clock as the server's clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actor/game_actor.h"
#include "actor_fixture.h"
#include "core/mode_manager.h"
#include "datakit/map_writer.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "net/game_packet_decoding.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace qftest {

class TestActor : public GameActor {
 public:
  using GameActor::ApplyStatus;
  using GameActor::ShowHit;
  bool OnProcess() override {
    ProcessTimedMsgs();
    return ProcessState();
  }
};

// A game mode that records the messages the actors send it.
class ModeLog : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    sent.push_back({message, a, b, c});
    return 0;
  }
  struct Sent {
    int32_t message;
    intptr_t a, b, c;
  };
  int Count(int32_t message) const {
    int n = 0;
    for (const Sent& s : sent) n += s.message == message;
    return n;
  }
  std::vector<Sent> Of(int32_t message) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.message == message) out.push_back(s);
    return out;
  }
  std::vector<Sent> sent;
};

constexpr int kCell = 10;
constexpr int kSide = 20;

// A `side` x `side` open grid of `cellSize`-unit cells.
class GameActorTest : public ::testing::Test {
 protected:
  explicit GameActorTest(int side = kSide, int cellSize = kCell) : side_(side), cellSize_(cellSize) {}
  void SetUp() override {
    datakit::GatDesc gat;
    gat.width = gat.height = side_;
    gat.cells.resize(size_t(side_) * size_t(side_));
    kit_.data.Write("walk.gat", datakit::MapWriter::Gat(gat));
    ASSERT_TRUE(grid_.Load("walk.gat"));
    grid_.m_cellSize = cellSize_;
    world_.m_attr = &grid_;
    mode_.m_world = &world_;
    GetPathFinder().SetGrid(&grid_);
    savedMode_ = g_modeMgr.m_curMode;
    savedType_ = g_modeMgr.m_curModeType;
    g_modeMgr.m_curMode = &mode_;
    g_modeMgr.m_curModeType = MT_GAME;
    // Server time equal to the fake clock.
    g_session.SetServerTime(kit_.clock.TimeMs() + 72);
    ASSERT_EQ(g_session.GetServerTime(), kit_.clock.TimeMs());
  }
  void TearDown() override {
    g_modeMgr.m_curMode = savedMode_;
    g_modeMgr.m_curModeType = savedType_;
    GetPathFinder().SetGrid(nullptr);
    world_.m_attr = nullptr;
    mode_.m_world = nullptr;
  }
  vector3d Centre(int x, int y) {
    vector3d p{0, 0, 0};
    mode_.CellToWorld(x, y, &p.x, &p.z);
    return p;
  }
  // Ticks the actor every `step` ms up to `until` (absolute clock time).
  void TickTo(GameActor& a, uint32_t until, uint32_t step = 5) {
    while (int32_t(until - kit_.clock.TimeMs()) > 0) {
      kit_.clock.Advance(std::min<uint32_t>(step, until - kit_.clock.TimeMs()));
      a.OnProcess();
    }
  }
  void Move(GameActor& a, uint32_t start, int sx, int sy, int dx, int dy) {
    ActorMoveRecord m;
    m.serverTick = int32_t(start);
    m.startX = sx;
    m.startY = sy;
    m.subX = m.subY = 8;
    m.destX = dx;
    m.destY = dy;
    a.SendMsg(nullptr, OM_MOVE, reinterpret_cast<intptr_t>(&m), 0, 0);
  }
  TestActor* Placed(int x, int y, int speed = 150) {
    auto* a = new TestActor();
    a->m_pos = Centre(x, y);
    a->m_cellX = x;
    a->m_cellY = y;
    a->m_moveSpeed = speed;
    actors_.emplace_back(a);
    return a;
  }

  const int side_;
  const int cellSize_;
  qftest::ActorFixture kit_;
  C3dAttr grid_;
  World world_;
  ModeLog mode_;
  Mode* savedMode_ = nullptr;
  ModeType savedType_ = MT_LOGIN;
  std::vector<std::unique_ptr<GameActor>> actors_;
};

}  // namespace qftest
