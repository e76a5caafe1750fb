// libFuzzer target for the quest packets (0x02b1-0x02b5, 0x02b7) and the book packet (0x0294)
// with the quest list, the quest detail and the book reader open: the input is cut into packets
// of those ids fed through the real pump into a game mode, then each filter of the list is drawn,
// every row pressed (the switch requests dropped), every listed quest shown in the
// detail, its targets chosen with input bytes and the reader's pages turned. Hostile values:
// hunt counts outside 0-3, names without an end, duplicate and vanished quest ids, book pages
// of any sign. Nothing may be read past a packet or a list (ASan) and nothing may crash. Build
// and run with fuzz/run.sh quest_windows_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file.h"
#include "datakit/misc_ui_writer.h"
#include "packet_world.h"
#include "platform/fs.h"
#include "platform/testing/fake_clock.h"
#include "game/requests/request_writer.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_book_wnd.h"
#include "windows/misc/ui_quest_wnd.h"

namespace {

const uint16_t kIds[] = {0x02b1, 0x02b2, 0x02b3, 0x02b4, 0x02b5, 0x02b7, 0x0294};

// The data folder: book 7 of 45 lines and the reader's button sprites (so making the reader
// looks up nothing that is missing).
void WriteData(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "data/book");
  std::ofstream book(root / "data/book/7.txt");
  book << "%ff8040\n";
  for (int i = 0; i < 45; ++i) book << "line " << i << "\n";
  for (const datakit::SampleFile& f : datakit::MiscUiWriter::BookSprites()) {
    std::filesystem::create_directories((root / "data" / f.name).parent_path());
    std::ofstream(root / "data" / f.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    fuzzworld::InstallQuietHooks();
    RegisterMiscWindows();
    char pattern[] = "/tmp/qf-quest-fuzz-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    WriteData(root);
    plat::fs::SetRoot(root.c_str());
    g_readFolder = true;
    // The switch requests of the right presses go nowhere.
    RequestWriter::SetSink([](const uint8_t*, size_t) {});
    return true;
  }();
  (void)once;
  if (size < 1) return 0;
  UIWindowMgr& mgr = GetWindowMgr();
  mgr.SetScreenSize(640, 480);
  {
    fuzzworld::PacketWorld w(SERVICE_KOREA);
    auto* list = dynamic_cast<UIQuestWnd*>(mgr.MakeWindow(WID_QUESTWND));
    auto* detail = dynamic_cast<UIQuestDetailWnd*>(mgr.MakeWindow(WID_QUESTDETAILWND));
    if (!list || !detail) std::abort();
    w.Pump(fuzzworld::PacketStream(kIds, data, size, 1));

    // The list under each filter, its rows pressed and scrolled.
    for (int filter = 0; filter < 3; ++filter) {
      list->SendMsg(nullptr, UM_TAB_CHANGED, filter, 0, 0, 0);
      list->SendMsg(nullptr, UM_SCROLL_V, data[0] % 5, 0, 0, 0);
      list->OnDraw();
      for (int row = 0; row <= list->m_visibleRows; ++row) {
        list->OnRBtnDown(120, 30 + 40 * row);
        list->OnLBtnDown(120, 30 + 40 * row);
      }
      list->SendMsg(nullptr, UM_PAGE_DOWN, 0, 0, 0, 0);
      list->OnDraw();
    }
    list->SendMsg(nullptr, UM_PANEL_RESIZE, UIPanel::kBottomRight, 300 + data[0], 100 + data[0], 0);
    list->SendMsg(nullptr, UM_COMMAND, UIQuestWnd::kIdMini, 0, 0, 0);
    list->OnDraw();

    // Every listed quest (and one that is not) in the detail, its targets chosen.
    std::vector<int32_t> ids;
    for (const QuestRecord& q : g_session.m_questList) ids.push_back(q.m_questId);
    ids.push_back(-1);
    size_t at = size / 2;
    for (int32_t id : ids) {
      detail->SendMsg(nullptr, UM_SHOW_DETAIL, id, 0, 0, 0);
      detail->SendMsg(nullptr, UM_COMMAND, UIQuestDetailWnd::kIdTargets, 0, 0, 0);
      const intptr_t choice = at < size ? intptr_t(int8_t(data[at++])) : 0;
      detail->SendMsg(nullptr, UM_COMBOBOX_SELECTED, choice, 0, 0, 0);
      detail->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
      detail->OnDraw();
    }

    // The reader a book packet opened, its pages turned both ways.
    if (auto* book = dynamic_cast<UIBookWnd*>(mgr.WindowOf(WID_BOOKWND))) {
      for (int i = 0; i < 4; ++i) book->SendMsg(nullptr, UM_ARROW_RIGHT, 0, 0, 0, 0);
      for (int i = 0; i < 4; ++i) book->SendMsg(nullptr, UM_ARROW_LEFT, 0, 0, 0, 0);
      book->OnDraw();
    }
    mgr.RemoveAllWindows();
    clock.Advance(1000);
  }
  g_session.m_questList.clear();
  return 0;
}
