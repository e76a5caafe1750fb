// libFuzzer target for the skill packets: the input is cut into packets of the skill lists, skill
// acts and failures, casts, skill units, the skill-use notice, the long-damage act and the text
// notices (the framing's lengths, variable ones from two input bytes), each fed through the real
// pump into a game mode on a small world (a 16 x 16 grid, the local player, a monster, a player
// and a skill unit placed by hand, units and markers made by the handlers), with hostile lengths
// and values: unknown ids, cells off the grid, unterminated texts, skill ids 0 and 65535, absurd
// jobs and cast times. Nothing may be read past a packet (ASan) and nothing may crash. Build and
// run with fuzz/run.sh skill_packets_fuzz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actor/skill_unit_actor.h"
#include "packet_world.h"
#include "platform/testing/fake_clock.h"

namespace {

// A marker that only takes its messages.
class QuietMarker : public WorldObject {
 public:
  bool OnProcess() override { return false; }
  int SendMsg(WorldObject*, int, intptr_t, intptr_t, intptr_t) override { return 0; }
};

const uint16_t kIds[] = {
    0x010f, 0x0235, 0x029d, 0x010e, 0x0239, 0x029e, 0x0111, 0x0147, 0x0162, 0x0114,
    0x0115, 0x0117, 0x0110, 0x0215, 0x013e, 0x01b9, 0x011f, 0x01c9, 0x0120, 0x0191,
    0x01ac, 0x0192, 0x011a, 0x01de, 0x02c1, 0x02c2, 0x0291, 0x027a, 0x0205,
};
// The ids the bodies favour (the placed actors and the unit), so that they are found.
const uint32_t kKnownIds[] = {1000, 2000, 3000, 4000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    fuzzworld::InstallQuietHooks();
    return true;
  }();
  (void)once;
  {
    fuzzworld::PacketWorld w(SERVICE_KOREA);
    w.AddActor(2000, 1002);
    w.AddActor(3000, 0);
    auto* unit = new SkillUnitActor();
    unit->m_unitId = 4000;
    w.world.m_objectList.push_back(unit);
    w.world.m_skillList.push_back(unit);
    w.mode.m_objectMakers.targetMarker = [] { return new QuietMarker(); };
    w.mode.m_objectMakers.spriteObject = [](const SpriteObjectSetup&) { return new QuietMarker(); };

    // Each packet: an id choice and a control byte (bit 0: the ids at 2, 4, 6 and 10 become known
    // ones), then for a variable id two length bytes, then the body from the input.
    std::vector<uint8_t> stream;
    size_t at = 0;
    while (at + 4 <= size) {
      const uint16_t id = kIds[data[at] % (sizeof kIds / sizeof kIds[0])];
      const uint8_t control = data[at + 1];
      const size_t lenBytes = size_t(data[at + 2]) | size_t(data[at + 3] & 0x1F) << 8;
      at += 4;
      const size_t start = fuzzworld::AppendPacket(&stream, id, lenBytes, data, size, &at);
      const size_t length = stream.size() - start;
      const bool variable = GetPacketLengthTable().IsVariable(id);
      if (control & 1) {
        for (size_t offset : {2u, 4u, 6u, 10u}) {
          const uint32_t known = kKnownIds[(control >> 1) % 4];
          if (offset + 4 > length || (variable && offset < 4)) continue;
          for (int b = 0; b < 4; ++b)
            stream[start + offset + size_t(b)] = uint8_t(known >> (8 * b));
        }
      }
    }
    w.Pump(stream);
    clock.Advance(1000);
    w.world.Update();
  }
  GetWindowMgr().RemoveAllWindows();
  for (auto* list :
       {&g_session.m_skillList, &g_session.m_homunSkillList, &g_session.m_mercSkillList,
        &g_session.m_guildSkillList, &g_session.m_grantedSkillList})
    list->clear();
  return 0;
}
