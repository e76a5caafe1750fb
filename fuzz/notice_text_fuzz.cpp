// libFuzzer target for the notice window's reading of "notice_patch.txt": any bytes are cut into
// lines and at most ten pages whose line ranges lie inside the text, in order, without overlap.
// Build and run with fuzz/run.sh notice_text_fuzz.
#include <cstddef>
#include <cstdint>
#include <string>

#include "login/ui_notice_wnd.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const NoticePages n = SplitNotice(std::string(reinterpret_cast<const char*>(data), size));
  Check(!n.pages.empty() && n.pages.size() <= size_t(NoticePages::kMaxPages));
  int end = 0;
  for (const auto& page : n.pages) {
    Check(page[0] >= end && page[0] <= page[1] && page[1] <= int(n.lines.size()));
    end = page[1];
  }
  Check(n.pages.back()[1] == int(n.lines.size()));
  for (const std::string& line : n.lines) Check(line.find('\n') == std::string::npos);
  return 0;
}
