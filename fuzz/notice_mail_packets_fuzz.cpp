// libFuzzer target for the notice, ranking, request, team, quest, map-property, mail, auction and
// cash-shop packets: the first byte picks the service (the billing, premium and book texts differ
// by service), the rest is cut into packets of those ids (the framing's lengths, variable ones
// from the input) fed through the real pump into a game mode on a small world, with hostile
// lengths and values: record counts above the records, mail shorter than its header, map rows
// outside the table, hunt counts outside 0-3, book ids and picture names of every shape, notices
// at and below their header. The notice balloon is then shown with every text that reached it.
// Nothing may be read past a packet (ASan) and nothing may crash. Build and run with fuzz/run.sh
// notice_mail_packets_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/file.h"
#include "login/login_mode.h"
#include "packet_world.h"
#include "platform/fs.h"
#include "platform/testing/fake_clock.h"

namespace {

// 0x018b (the quit answer) is left out: it ends the program.
const uint16_t kIds[] = {
    // rankings, points, angel and sun-moon-star notices
    0x0219, 0x021a, 0x0226, 0x0282, 0x021b, 0x021c, 0x0224, 0x0280, 0x0285, 0x020e,
    // requests, team battles, balloon font and progress
    0x01e2, 0x01f6, 0x0253, 0x02dc, 0x02dd, 0x02de, 0x02df, 0x02e0, 0x02ef, 0x02f0, 0x02f2,
    // notice texts and account notices
    0x040c, 0x040d, 0x0420, 0x0435, 0x01c3, 0x01c1, 0x01c2, 0x01c7, 0x01b1,
    // quests, map properties, MVP, warp list and the other notices
    0x02b1, 0x02b2, 0x02b3, 0x02b4, 0x02b5, 0x02b7, 0x0199, 0x01d6, 0x010a, 0x010b, 0x010c,
    0x010d, 0x011c, 0x011e, 0x0139, 0x013a, 0x0142, 0x01d4, 0x0144, 0x0145, 0x01b3, 0x014a,
    0x014b, 0x0189, 0x018c, 0x0216, 0x01e6, 0x01e4, 0x01f8,
    // points, boss, rental, loot, damage and books
    0x0210, 0x0236, 0x0238, 0x027b, 0x0293, 0x0298, 0x0299, 0x02b8, 0x02bb, 0x0294,
    // mail, auctions and the cash shop
    0x0240, 0x0242, 0x0245, 0x0249, 0x024a, 0x0255, 0x0257, 0x0260, 0x0274, 0x0250, 0x0252,
    0x0256, 0x025d, 0x025f, 0x0287, 0x0289,
    // map properties of the server and the ignored notice
    0x02e7, 0x0283,
};

const int32_t kServices[] = {SERVICE_KOREA + 1, SERVICE_KOREA,   SERVICE_CHINA, SERVICE_INDONESIA,
                             SERVICE_VIETNAM,   SERVICE_BRAZIL, SERVICE_GERMANY};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    fuzzworld::InstallQuietHooks();
    // Book 7 is there, in the data folder and in the language folder.
    char pattern[] = "/tmp/qf-notice-fuzz-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    for (const char* book : {"data/book/7.txt", "data/english/book/7.txt"}) {
      std::filesystem::create_directories((root / book).parent_path());
      std::ofstream(root / book) << "a page";
    }
    plat::fs::SetRoot(root.c_str());
    g_readFolder = true;
    return true;
  }();
  (void)once;
  if (size < 1) return 0;
  g_expectAccountId = 0;
  {
    fuzzworld::PacketWorld w(kServices[data[0] % (sizeof kServices / sizeof kServices[0])]);
    w.AddActor(2000, 1002);
    w.Pump(fuzzworld::PacketStream(kIds, data, size, 1));
    // The balloon itself, with every text the notices gave it.
    for (const NoticeBoxText& box : w.mode.noticeBoxes) w.mode.GameMode::ShowNoticeBox(box);
    if (w.mode.m_noticeBalloon) GetWindowMgr().RemoveWindow(w.mode.m_noticeBalloon);
    w.mode.m_noticeBalloon = nullptr;
    clock.Advance(1000);
  }
  // The session's lists grow with every run otherwise.
  Session& s = g_session;
  s.m_questList.clear();
  s.m_mailList.clear();
  s.m_auctionList.clear();
  s.m_inventory.clear();
  s.ClearShopLists();
  return 0;
}
