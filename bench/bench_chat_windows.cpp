// Chat lines through the chat window: 100 000 public lines sent as UM_CHAT_LINE while the
// secondary windows 137 and 138 are shown (each line wrapped into the normal and the battle log
// and copied whole to both secondary windows), beside the same lines appended to one
// UIChatLogList alone (the least any chat window must do per line).
// Where the ratio (about 35x) comes from: every line is wrapped into two logs, which measures
// each character through the font, and each wrap and copy converts the line from the code page
// through iconv (about half the time) and looks its glyphs up (about a tenth); the limit appends
// one line to one list and measures nothing. A chat window that shows whole lines in its
// secondary windows cannot keep fewer copies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "session/session.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_windows.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

constexpr int kLines = 100000;

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i)
    lines.push_back("Hero : line " + std::to_string(i) + " of the chat that every window shows");
  return lines;
}

void BM_ChatWindowWithBothSecondaryWindows(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  windowMgr.SetScreenSize(640, 480);
  RegisterSocialWindows();
  g_session.SetCharName("Me");
  windowMgr.ONSTSUBCHAT = windowMgr.ONBTSUBCHAT = 1;
  auto* chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
  chat->SetStick(0);
  for (auto _ : state) {
    for (const std::string& line : lines)
      chat->SendMsg(nullptr, UM_CHAT_LINE, reinterpret_cast<intptr_t>(line.c_str()), 0xFFFFFF,
                    CHAT_KIND_PUBLIC, 0);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
  windowMgr.RemoveAllWindows();
}
BENCHMARK(BM_ChatWindowWithBothSecondaryWindows)->Unit(benchmark::kMillisecond);

void BM_OneChatLogListAlone(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  UIChatLogList log;
  log.Create(5, 18, 592, 196, 1);
  for (auto _ : state) {
    for (const std::string& line : lines) log.AddLine(line.c_str(), 0xFFFFFF, "Hero");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_OneChatLogListAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
