// MapModeBinding: for a test's lifetime, an open altitude grid of W x H cells (written into the
// fixture's data folder) held by a world, and the test's game mode on that world as the current
// mode; the previous mode comes back at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "actor_fixture.h"
#include "core/mode_manager.h"
#include "datakit/map_writer.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "world/world.h"

namespace qftest {

class MapModeBinding {
 public:
  MapModeBinding(ActorFixture& kit, GameMode& mode, int width, int height) : mode_(mode) {
    datakit::GatDesc gat;
    gat.width = width;
    gat.height = height;
    gat.cells.resize(size_t(width) * size_t(height));
    kit.data.Write("binding.gat", datakit::MapWriter::Gat(gat));
    EXPECT_TRUE(grid.Load("binding.gat"));
    world.m_attr = &grid;
    mode_.m_world = &world;
    savedMode_ = g_modeMgr.m_curMode;
    savedType_ = g_modeMgr.m_curModeType;
    g_modeMgr.m_curMode = &mode_;
    g_modeMgr.m_curModeType = MT_GAME;
  }
  ~MapModeBinding() {
    g_modeMgr.m_curMode = savedMode_;
    g_modeMgr.m_curModeType = savedType_;
    world.m_actorList.clear();
    world.m_player = nullptr;
    world.m_attr = nullptr;
    mode_.m_world = nullptr;
  }
  MapModeBinding(const MapModeBinding&) = delete;
  MapModeBinding& operator=(const MapModeBinding&) = delete;

  C3dAttr grid;
  World world;

 private:
  GameMode& mode_;
  Mode* savedMode_ = nullptr;
  ModeType savedType_ = MT_LOGIN;
};

}  // namespace qftest
