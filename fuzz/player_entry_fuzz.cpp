// libFuzzer target: player characters dressed from random player entry records and drawn on the
// recording device. Each input is a run of records: a selector byte (which entry message, which
// pose and direction) followed by the record's 32-bit fields as they come; the character of the
// kit's data folder is dressed, moved a few ticks over a kit grid, drawn, copied as an afterimage
// and re-dressed by the reload messages. Values out of every table must give empty layers, never
// a read outside a table or a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/character_afterimage.h"
#include "actor/game_actor.h"
#include "actor/player_character.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/map_writer.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "platform/fs.h"
#include "recording_device.h"
#include "session/session.h"
#include "world/path_finder.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kGridSide = 24;

struct FuzzWorld {
  GameMode mode;
  World world;
  C3dAttr grid;
  bool ready = false;

  FuzzWorld() {
    InitTrigTables();
    const auto root =
        std::filesystem::temp_directory_path() / ("qf-player-fuzz-" + std::to_string(getpid()));
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      const auto p = root / "data" / name;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) put(f.path, f.bytes);
    datakit::GatDesc gat;
    gat.width = gat.height = kGridSide;
    gat.cells.resize(size_t(kGridSide) * kGridSide);
    put("fuzz.gat", datakit::MapWriter::Gat(gat));
    plat::fs::SetRoot(root.string());
    g_readFolder = true;
    g_session.FillClassNames();
    g_session.FillJobResourceNames();
    if (!StartRecordingDevice() || !grid.Load("fuzz.gat")) return;
    world.m_attr = &grid;
    mode.m_world = &world;
    GetPathFinder().SetGrid(&grid);
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    ready = true;
  }
};

// The record's fields, each 32 bits as they come (missing ones 0).
template <typename Record>
Record ReadRecord(const uint8_t* data, size_t size, size_t* at) {
  Record r;
  std::memset(&r, 0, sizeof r);
  const size_t take = std::min(sizeof r, size - *at);
  std::memcpy(&r, data + *at, take);
  *at += take;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzWorld fw;
  if (!fw.ready) return 0;
  static const int kStand[] = {OM_PLACE_AT_CELL, OM_SETUP_AT_CELL, PlayerCharacter::OM_SETUP_AT_CELL2,
                               PlayerCharacter::OM_PLACE_AT_CELL2};
  static const int kMove[] = {OM_PLACE_MOVING, OM_SETUP_MOVING, OM_SETUP_MOVING2, OM_PLACE_MOVING2};
  matrix view = g_identityMatrix;
  view.m43 = g_renderer->m_xScale / 7.0f;
  size_t at = 0;
  for (int n = 0; n < 8 && at < size; ++n) {
    const uint8_t selector = data[at++];
    PlayerCharacter pc;
    if (selector & 0x80) {
      ActorMovingEntry e = ReadRecord<ActorMovingEntry>(data, size, &at);
      pc.SendMsg(nullptr, kMove[selector & 3], reinterpret_cast<intptr_t>(&e), 0, 0);
    } else {
      ActorEntryRecord e = ReadRecord<ActorEntryRecord>(data, size, &at);
      pc.SendMsg(nullptr, kStand[selector & 3], reinterpret_cast<intptr_t>(&e), selector >> 5 & 3, 0);
    }
    // A pose, a direction and a frame from the selector; every state the entry messages reach.
    pc.SetState((selector >> 2) % 10);
    pc.m_curAction = pc.m_baseAction + (selector & 7);
    pc.m_curFrame = (selector >> 3) & 7;
    pc.m_sprEffects = selector & 0x40 ? 0xFFFFFFFFu : 0;
    for (int tick = 0; tick < 3; ++tick) pc.OnProcess();
    g_renderer->ResetLists();
    pc.Render(view);
    CharacterAfterimage copy(pc);
    copy.Render(view);
    pc.SendMsg(nullptr, PlayerCharacter::OM_RELOAD_LOOK, 0, 0, 0);
    pc.RenderLayers(view);
  }
  g_renderer->ResetLists();
  return 0;
}
