// libFuzzer target: the window text operations over arbitrary bytes (texts reach them from the
// server: chat lines, names, notices) in every double-byte code page: colour codes, wrapping,
// shortening, measuring and drawing into a small window surface.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "ui/ui_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const int32_t kCodePages[] = {949, 932, 936, 950, 874, 1252};
  g_codePage = kCodePages[data[0] % 6];
  const int width = data[1];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const char* s = text.c_str();  // stops at the first zero byte, as the client's texts do

  static UIWindow* window = [] {
    auto* w = new UIWindow;
    w->Create(64, 16);
    return w;
  }();
  std::vector<std::string> lines;
  std::vector<int> breaks;
  window->WrapText(s, &lines, width);
  window->WrapTextWithBreaks(s, &lines, &breaks, width);
  window->GetShortenText(s, width, 0, 12, 0);
  window->GetShortenTextByBytes(s, width);
  window->GetColorTextWidth(s, 0, 0, 12, 0);
  uint32_t colour = 0;
  window->TextOutWithColorCode(-3, 2, s, 0, &colour, 0, 12);
  window->DrawVerticalText(1, -4, s, 0, 0, 12, 0xFFFFFF);
  for (const std::string& line : lines) window->TextOutA(0, 0, line.c_str(), 0, 0, 12, 0);
  UIWindow::ParseColorCode(s, &colour);
  return 0;
}
