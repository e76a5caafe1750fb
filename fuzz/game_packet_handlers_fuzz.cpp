// libFuzzer target for the game packet handlers: the input is cut into packets of the ids the
// handlers of actors, moves, chat, items and the inventory, shops, trade, storage, cart and
// vending and the item dialogs take (the framing's lengths, variable ones from the input), each
// fed through the real pump into a game mode on a small world (a 16 x 16 grid, a local player,
// actors made by the handlers), with hostile lengths and values: unknown actor ids, cells off the
// grid, negative counts, unterminated names and titles, partial records. Nothing may be read past
// a packet (ASan) and nothing may crash. Build and run with fuzz/run.sh
// game_packet_handlers_fuzz.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <vector>

#include "actor/actor_services.h"
#include "actor/world_object.h"
#include "core/client_info.h"
#include "core/file.h"
#include "datakit/actor_sprite_kit.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "login/login_mode.h"
#include "net/packet_length_table.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/recording_game_mode.h"
#include "ui/ui_window_mgr.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace {

class QuietActor : public LocalPlayer {};

// The ids of the handlers under test (the map-server move is left out: it opens sockets).
const uint16_t kIds[] = {
    0x0073, 0x02eb, 0x007f, 0x0086, 0x0087, 0x0088, 0x009c, 0x01ff, 0x00b3, 0x0091,
    0x0078, 0x0079, 0x007b, 0x007c, 0x01d8, 0x01d9, 0x01da, 0x022a, 0x022b, 0x022c,
    0x02ee, 0x02ed, 0x02ec, 0x0080, 0x00c3, 0x008d, 0x008e, 0x0097, 0x0098, 0x009a,
    0x00c0, 0x00c2, 0x00cd, 0x00d1, 0x00d2, 0x00d4, 0x0095, 0x0194, 0x0195, 0x009d,
    0x009e, 0x00a1, 0x00a0, 0x00a3, 0x01ee, 0x02e8, 0x00a4, 0x00a8, 0x00aa, 0x00ac,
    0x00af, 0x02d3, 0x008a, 0x02e1, 0x008b, 0x00b0, 0x00b1, 0x00bc, 0x00bd, 0x00be, 0x0214,
    // NPC shops, trade, storage, cart and vending, item dialogs and their results.
    0x00c4, 0x00c6, 0x00c7, 0x00ca, 0x00cb, 0x00e5, 0x01f4, 0x00e7, 0x01f5, 0x00e9,
    0x00ea, 0x00ec, 0x00ee, 0x00f0, 0x00f1, 0x00a5, 0x01f0, 0x02ea, 0x00a6, 0x00f4,
    0x00f6, 0x00f8, 0x00f2, 0x01c4, 0x0123, 0x01ef, 0x02e9, 0x0122, 0x0124, 0x01c5,
    0x0125, 0x0121, 0x012b, 0x012c, 0x012d, 0x0131, 0x0132, 0x0133, 0x0136, 0x0135,
    0x0137, 0x0177, 0x017b, 0x018d, 0x01fc, 0x0221, 0x01ad, 0x025a, 0x01cd, 0x0179,
    0x017d, 0x0188, 0x0223, 0x018f, 0x01fe, 0x01c8, 0x013c, 0x013b,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    GetWindowMgr().m_hooks.playWave = [](const char*, float, float, float, int, int, float) {};
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kMbOk; });
    // The sprites every actor starts with, in a private data folder.
    char pattern[] = "/tmp/qf-handlers-fuzz-XXXXXX";
    const char* root = mkdtemp(pattern);
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) {
      const std::filesystem::path path = std::filesystem::path(root) / "data" / f.path;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
    }
    plat::fs::SetRoot(root);
    g_readFolder = true;
    g_session.FillClassNames();
    return true;
  }();
  (void)once;
  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
  g_expectAccountId = 0;
  g_session.m_accountId = 1000;
  g_session.isEffectOn = 1;

  C3dAttr attr;
  attr.m_width = attr.m_height = 16;
  attr.m_cellSize = 10;
  attr.m_cells.assign(16 * 16, AttrCell{});
  World world;
  world.m_attr = &attr;
  GetPathFinder().SetGrid(&attr);
  world.m_player = new QuietActor();
  world.m_player->m_gid = 1000;
  world.m_objectList.push_back(world.m_player);
  world.m_hooks.makePlayer = [] { return new QuietActor(); };

  qftest::FedConnection connection;
  qftest::RecordingGameMode mode;
  mode.m_world = &world;
  mode.SetConnection(&connection);
  mode.m_entryActorFactory = [](int32_t, bool) -> GameActor* { return new QuietActor(); };
  g_modeMgr.m_curMode = nullptr;  // message boxes answer at once
  BindActorServices(&world, nullptr);

  // Each packet: an id choice, then for a variable id a length byte, then the body from the input.
  std::vector<uint8_t> stream;
  size_t at = 0;
  while (at + 2 <= size) {
    const uint16_t id = kIds[data[at] % (sizeof kIds / sizeof kIds[0])];
    const uint8_t lenByte = data[at + 1];
    at += 2;
    const bool variable = GetPacketLengthTable().IsVariable(id);
    const size_t length = variable ? 4 + lenByte : size_t(GetPacketLength(id));
    std::vector<uint8_t> packet(length, 0);
    packet[0] = uint8_t(id);
    packet[1] = uint8_t(id >> 8);
    if (variable) {
      packet[2] = uint8_t(length);
      packet[3] = uint8_t(length >> 8);
    }
    for (size_t i = variable ? 4 : 2; i < length && at < size; ++i) packet[i] = data[at++];
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  connection.Feed(stream);
  mode.PollPackets();
  clock.Advance(1000);

  BindActorServices(nullptr, nullptr);
  GetPathFinder().SetGrid(nullptr);
  world.m_attr = nullptr;
  world.ClearObjects();
  mode.m_world = nullptr;
  g_session.ClearInventory();
  // The other item lists grow with every run otherwise.
  g_session.ClearShopLists();
  g_session.ClearStorageItems();
  g_session.ClearCartItems();
  g_session.ClearShopSaleItems();
  g_session.ClearVendingLists();
  g_session.ClearMyShopItems();
  g_session.ClearTradeSendSlots();
  g_session.ClearTradeReceiveSlots();
  StopMusicFades();  // a move within the map fades out
  return 0;
}
