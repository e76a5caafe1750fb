// libFuzzer target for the game packet handlers: the input is cut into packets of the ids the
// handlers of actors, moves, chat, items and the inventory, shops, trade, storage, cart and
// vending and the item dialogs take (the framing's lengths, variable ones from the input), each
// fed through the real pump into a game mode on a small world (a 16 x 16 grid, a local player,
// actors made by the handlers), with hostile lengths and values: unknown actor ids, cells off the
// grid, negative counts, unterminated names and titles, partial records. Nothing may be read past
// a packet (ASan) and nothing may crash. Build and run with fuzz/run.sh
// game_packet_handlers_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/file.h"
#include "datakit/actor_sprite_kit.h"
#include "login/login_mode.h"
#include "packet_world.h"
#include "platform/fs.h"
#include "platform/testing/fake_clock.h"

namespace {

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
    fuzzworld::InstallQuietHooks();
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
    return true;
  }();
  (void)once;
  g_expectAccountId = 0;
  {
    fuzzworld::PacketWorld w(SERVICE_KOREA + 1);
    w.mode.m_entryActorFactory = [](int32_t, bool) -> GameActor* {
      return new fuzzworld::QuietActor();
    };

    w.Pump(fuzzworld::PacketStream(kIds, data, size, 0));
    clock.Advance(1000);
  }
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
