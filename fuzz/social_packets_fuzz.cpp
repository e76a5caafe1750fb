// libFuzzer target for the social packets: chat rooms, parties, guilds and friends. The input is
// cut into packets of those ids, each pumped on its own through the real pump into a game mode on
// the small packet world (two actors besides the local player, the social windows registered,
// the messenger window open on the tab the first byte's lowest bit chooses, the emblem folder in a
// private game root). Each packet is led by three bytes: a control byte
// whose low bits set the guild windows' request flags and the social switches the handlers read
// and whose high bits widen the length of a variable packet (so emblems and guild chat can pass
// the caps), the id's index and the low length byte. Every emblem that arrives is read back
// through the emblem reader. Nothing may be read past a packet (ASan) and nothing may crash.
// Build and run with fuzz/run.sh social_packets_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "engine/formats/ebm_res.h"
#include "packet_world.h"
#include "platform/fs.h"
#include "platform/testing/fake_clock.h"
#include "session/guild_info.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_windows.h"

namespace {

const uint16_t kSocialIds[] = {
    // Chat rooms.
    0x00d6, 0x00d7, 0x00d8, 0x00da, 0x00db, 0x00dc, 0x00dd, 0x00df, 0x00e1,
    // Party.
    0x00fa, 0x00fb, 0x00fd, 0x02c5, 0x00fe, 0x02c6, 0x0104, 0x01e9, 0x0105, 0x0106, 0x0107,
    0x0101, 0x0109,
    // Guild state and lists.
    0x0150, 0x01b6, 0x014e, 0x0152, 0x0154, 0x0182, 0x0156, 0x0160, 0x0166, 0x0174, 0x0163,
    0x014c, 0x0185, 0x0184, 0x016c, 0x016d, 0x01f2, 0x01b4, 0x01b8, 0x01eb, 0x01ec,
    // Guild answers, notices and chat.
    0x015a, 0x015c, 0x015e, 0x015f, 0x0167, 0x0169, 0x0173, 0x0181, 0x016a, 0x0171, 0x016f,
    0x017f, 0x0158, 0x0164,
    // Friends, member names and the social switches.
    0x0201, 0x0206, 0x0207, 0x0209, 0x020a, 0x01e0, 0x021f, 0x0220, 0x02c9, 0x02d9, 0x02da,
};

void ApplySwitches(uint8_t control) {
  g_guildInfo.m_memberListRequested = control & 1;
  g_guildInfo.m_positionListRequested = (control >> 1) & 1;
  g_guildInfo.m_infoRequested = (control >> 2) & 1;
  g_session.m_showFriendLogin = (control >> 3) & 1;
  g_session.m_commandOptions[147] = (control >> 4) & 1;  // others' guild chat hidden
  g_session.m_commandOptions[135] = (control >> 5) & 1;  // no trades or friend requests
}

// The stored emblem of the packet at `start` read back as the name balloon would.
void ReadBackEmblem(const std::vector<uint8_t>& stream, size_t start) {
  if (stream.size() < start + 12) return;
  std::string name;
  g_session.GetEmblemFileName(&name, ReadI32(stream.data() + start + 4),
                              ReadI32(stream.data() + start + 8));
  CEmblemRes emblem;
  emblem.Load(("..\\_tmpEmblem\\" + name).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    fuzzworld::InstallQuietHooks();
    char pattern[] = "/tmp/qf-social-fuzz-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root) std::abort();
    plat::fs::SetRoot(root);
    GetWindowMgr().SetScreenSize(640, 480);
    RegisterSocialWindows();
    static char own[64] = "Me";  // the session reads the whole 64-byte field
    g_session.SetCharName(own);
    return true;
  }();
  (void)once;
  {
    fuzzworld::PacketWorld w(SERVICE_KOREA + 1);
    w.AddActor(1, 1);
    w.AddActor(2, 4001);
    w.mode.SetMapName("prt.rsw");
    GetWindowMgr().MESSENGERGROUPWNDINFO.radio = size > 0 ? data[0] & 1 : 1;
    GetWindowMgr().MakeWindow(WID_MESSENGERGROUPTAB);

    size_t at = 0;
    while (at + 3 <= size) {
      const uint8_t control = data[at];
      const uint16_t id = kSocialIds[data[at + 1] % (sizeof kSocialIds / sizeof kSocialIds[0])];
      size_t body = data[at + 2] | size_t(control >> 6) << 8;
      if (control & 0x20) body *= 16;
      at += 3;
      ApplySwitches(control);
      std::vector<uint8_t> stream;
      const size_t start = fuzzworld::AppendPacket(&stream, id, body, data, size, &at);
      w.Pump(stream);
      if (id == 0x0152) ReadBackEmblem(stream, start);
    }
    clock.Advance(1000);
  }
  GetWindowMgr().RemoveAllWindows();
  g_session.ClearPartyMembers();
  g_session.ClearFriends();
  g_session.m_accountNames.clear();
  g_session.m_accountNameRequests.clear();
  g_session.m_guildId = 0;
  g_guildInfo.Reset();
  return 0;
}
