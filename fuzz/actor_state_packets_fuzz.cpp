// libFuzzer target for the actor-state, recovery and effect, pet, companion and equipment-list
// packets: the input is cut into packets of their ids (the framing's lengths, variable ones from
// two input bytes), each fed through the real pump into a game mode on the small world with two
// actors placed by hand (a monk and a pet), with hostile lengths and values: unknown ids, status
// types outside the tables, HP sums past the 32-bit range, effect ids past the effect table, wave
// names that are paths or fill their field, hunger and intimacy past their ranges, partial
// records. Nothing may be read past a packet (ASan) and nothing may crash. Build and run with
// fuzz/run.sh actor_state_packets_fuzz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "packet_world.h"
#include "platform/testing/fake_clock.h"

namespace {

// clang-format off
const uint16_t kIds[] = {
    // States, status effects and looks.
    0x0119, 0x0229, 0x028a, 0x0196, 0x01d7, 0x01d0, 0x01e1, 0x01d1, 0x01b0, 0x01ab, 0x0141,
    // Recovery and effect notices.
    0x013d, 0x0148, 0x019b, 0x01f3, 0x0284, 0x01ea, 0x01cf, 0x01d3, 0x019a,
    // Pets, the homunculus and the mercenary.
    0x019e, 0x01a0, 0x01a2, 0x01a4, 0x01a3, 0x022f, 0x01a6, 0x01aa, 0x01d2, 0x022e, 0x0230,
    0x029b, 0x02a2,
    // Equipment lists, pick-up answers and a viewed player's equipment.
    0x0295, 0x02d0, 0x0296, 0x02d1, 0x0297, 0x02d2, 0x029a, 0x02d4, 0x02d7,
};
// clang-format on
// The ids the bodies favour (the local player and the placed actors), so that they are found.
const uint32_t kKnownIds[] = {fuzzworld::kOwnId, 2000, 3000, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    fuzzworld::InstallQuietHooks();
    return true;
  }();
  (void)once;
  g_session.m_mapFlagRanking = 1;
  {
    fuzzworld::PacketWorld w(SERVICE_KOREA);
    w.AddActor(2000, 24);
    w.AddActor(3000, 1002);

    // Each packet: an id choice and a control byte (bit 0: the ids at 2, 3, 4 and 6 become known
    // ones), then two length bytes (used by variable ids), then the body from the input.
    std::vector<uint8_t> stream;
    size_t at = 0;
    while (at + 4 <= size) {
      const uint16_t id = kIds[data[at] % (sizeof kIds / sizeof kIds[0])];
      const uint8_t control = data[at + 1];
      const size_t lenBytes = size_t(data[at + 2]) | size_t(data[at + 3] & 0x0F) << 8;
      at += 4;
      const size_t start = fuzzworld::AppendPacket(&stream, id, lenBytes, data, size, &at);
      const size_t length = stream.size() - start;
      if (control & 1) {
        const size_t offsets[] = {2, 3, 4, 6};
        const size_t offset = offsets[(control >> 1) % 4];
        const uint32_t known = kKnownIds[(control >> 3) % 4];
        if (offset + 4 <= length && !(GetPacketLengthTable().IsVariable(id) && offset < 4))
          for (int b = 0; b < 4; ++b)
            stream[start + offset + size_t(b)] = uint8_t(known >> (8 * b));
      }
    }
    w.Pump(stream);
    clock.Advance(1000);
    w.mode.PlayRepeatSounds();
    w.world.Update();
  }
  GetWindowMgr().RemoveAllWindows();
  g_session.m_activeStatuses.clear();
  g_session.ClearInventory();
  g_session.ClearStorageItems();
  g_session.ClearCartItems();
  g_session.ClearViewEquipSlots();
  g_session.ClearEquipSlots();
  g_session.m_monsterTalkValues.clear();
  g_session.m_bodyState = g_session.m_healthState = g_session.m_optionBits = 0;
  return 0;
}
