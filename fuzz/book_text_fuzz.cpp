// libFuzzer target for the book reader's file text: the input is a book file (header, wrapping,
// zero bytes anywhere). The reader loads it, shows every page and one past each end, then reads
// it aloud to the end on a fake clock. Nothing may be read past the text (ASan) and nothing may
// crash. Build and run with fuzz/run.sh book_text_fuzz.
//
// One reader serves every input: making it looks up its button sprites, which is slow enough to
// bound the executions, and nothing of a former book survives LoadText and the state reset here.
#include <cstddef>
#include <cstdint>

#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_book_wnd.h"

namespace {

UIBookWnd* Reader() {
  static UIBookWnd* book = [] {
    windowMgr.SetScreenSize(640, 480);
    auto* w = new UIBookWnd;
    w->Create(600, 420);
    return w;  // kept unlisted, so clearing the manager's windows (the captions) leaves it
  }();
  return book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::SettingsStore store;
  plat::UseSettingsStore(&store);
  plat::testing::FakeClock clock(10000);
  UIBookWnd* book = Reader();
  book->m_readingAloud = 0;
  book->m_readTime = 0;
  book->m_readLine = -1;
  book->m_captionBox = nullptr;
  book->LoadText(reinterpret_cast<const char*>(data), size);
  for (int32_t page = -1; page <= book->m_pageCount + 1; ++page)
    book->SendMsg(nullptr, UM_SHOW_PAGE, page, 0, 0, 0);
  book->SendMsg(nullptr, UM_ARROW_RIGHT, 0, 0, 0, 0);
  book->SendMsg(nullptr, UM_READ_ALOUD, 1, 0, 0, 0);
  for (int32_t i = 0; i <= book->m_lineCount + 1; ++i) {
    book->OnProcess();
    clock.Advance(UIBookWnd::kReadStepMs);
  }
  windowMgr.RemoveAllWindows();
  plat::UseSettingsStore(nullptr);
  return 0;
}
