#include "ui/controls/ui_text_box.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/mode_hooks.h"
#include "engine/text_drawer.h"
#include "session/item_info.h"
#include "ui/ui_text.h"
#include "ui/ui_window_mgr.h"

namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr char kItemLink[] = "^nItemID^";
constexpr int kItemLinkPrefix = 9;
constexpr int kMaxLinkDigits = 11;

// The charset code of `text` (three bytes) when charset codes are on and it holds one, else "".
std::string CharsetCodeOf(const char* text, int length) {
  if (!g_useCharsetCodes) return {};
  const int at = FindCharsetCode(text, length);
  if (at + 3 > length) return {};
  return std::string(text + at, 3);
}

}  // namespace

bool IsColorCode(const char* pos, const char* end) {
  if (!pos || end - pos < 7 || *pos != '^') return false;
  for (int i = 1; i <= 6; ++i) {
    if (!IsHex(pos[i])) return false;
  }
  return true;
}

bool ParseItemLink(const char* pos, const char* end, int* length, int32_t* itemId) {
  if (!pos || end - pos <= kItemLinkPrefix || std::memcmp(pos, kItemLink, kItemLinkPrefix) != 0)
    return false;
  const char* run = pos + kItemLinkPrefix;
  const char* p = run;
  while (p < end && IsHex(*p)) ++p;
  if (p == run) return false;
  // Decimal digits of the run's first eleven characters, checked against the 32-bit range.
  int64_t value = 0;
  for (const char* d = run; d < p && d < run + kMaxLinkDigits && *d >= '0' && *d <= '9'; ++d)
    value = value * 10 + (*d - '0');
  if (length) *length = int(p - pos);
  if (itemId) *itemId = value > INT32_MAX ? 0 : int32_t(value);
  return true;
}

void WrapTextByWidth(const char* text, std::vector<std::string>* lines, int budget) {
  if (!text || !lines) return;
  const int length = int(std::strlen(text));
  const char* end = text + length;
  const std::string code = CharsetCodeOf(text, length);
  const size_t first = lines->size();
  const char* s = text;
  const char* b = text;
  const char* p = text;
  while (p < end) {
    p = UICharNext(p, end);
    while (p < end && *p == ' ') b = ++p;
    if (p - s < budget) continue;
    const char* cut = b > s ? b : p;
    lines->emplace_back(s, cut);
    s = cut;
  }
  if (s < end) lines->emplace_back(s, end);
  if (!code.empty()) {
    for (size_t i = first + 1; i < lines->size(); ++i) (*lines)[i].insert(0, code);
  }
}

void WrapTextWithCodes(const char* text, std::vector<std::string>* lines, int budget,
                       int breakFlag) {
  if (!text || !lines) return;
  const int length = int(std::strlen(text));
  const char* end = text + length;
  const std::string code = CharsetCodeOf(text, length);
  const size_t first = lines->size();
  const bool breaks = (breakFlag & 0xFF) != 0;
  const char* s = text;
  const char* b = text;
  const char* p = text;
  // The line limit as an offset from the text's start (it may lie past the end).
  int64_t e = budget;
  while (p < end) {
    if (breaks && *p == '\r') {
      lines->emplace_back(s, p);
      ++p;
      while (p < end && *p == '\n') ++p;
      s = p;
      e = (s - text) + int64_t(budget);
      continue;
    }
    int linkLength = 0;
    int32_t itemId = 0;
    if (IsColorCode(p, end)) {
      p += 7;
      e += 7;
    } else if (ParseItemLink(p, end, &linkLength, &itemId)) {
      lines->emplace_back(s, p);
      p += linkLength;
      s = p;
      e += linkLength;
      if (itemId != 0) {
        ItemInfo info;
        info.SetItemName(itemId);
        info.m_isIdentified = 1;
        char name[ItemInfo::kNameBufferSize] = {};
        info.PrintDisplayName(name, sizeof name);
        lines->emplace_back(name);
      }
    } else {
      p = UICharNext(p, end);
    }
    if (p < end && *p == ' ') {
      while (p < end && *p == ' ') ++p;
      b = p;
    }
    if (p - text < e) continue;
    const char* cut = b > s ? b : p;
    lines->emplace_back(s, cut);
    s = cut;
    e = (s - text) + int64_t(budget);
  }
  if (s < p) lines->emplace_back(s, p);
  if (!code.empty()) {
    for (size_t i = first + 1; i < lines->size(); ++i) {
      std::string& line = (*lines)[i];
      const size_t at = IsColorCode(line.data(), line.data() + line.size()) ? 7 : 0;
      line.insert(at, code);
    }
  }
}

// ---- UITextBox ----

int UITextBox::StyleFontKind() const {
  static const int kKinds[10] = {0, 21, 20, 22, 23, 24, 25, 26, 27, 28};
  return m_fontStyle >= 0 && m_fontStyle <= 9 ? kKinds[m_fontStyle] : -1;
}

void UITextBox::OnDraw() {
  ClearDC(0xFFFFFF);
  int y = 4;
  for (const std::string& line : m_lines) {
    TextOutA(6, y, line.c_str(), 0, 0, m_fontHeight, m_textColor);
    y += (line.empty() ? 0 : GetTextHeight(line.c_str(), 0, 0, m_fontHeight, 0)) + 4;
  }
}

void UITextBox::SetText(const char* text, int budget) {
  if (!text || !*text) return;
  m_lines.clear();
  WrapTextByWidth(text, &m_lines, budget);
  if (!m_lines.empty()) Layout();
}

void UITextBox::SetFontHeight(int height) {
  m_fontHeight = height;
  Layout();
}

void UITextBox::Layout() {
  const int kind = StyleFontKind() < 0 ? 0 : StyleFontKind();
  int width = 0;
  int height = 4;
  for (const std::string& line : m_lines) {
    width = std::max(width, GetTextWidth(line.c_str(), 0, kind, m_fontHeight, 0));
    height += (line.empty() ? 0 : GetTextHeight(line.c_str(), 0, 0, m_fontHeight, 0)) + 4;
  }
  Resize(width + 12, height);
  Invalidate();
}

// ---- UIAlignedTextBox ----

void UIAlignedTextBox::Resize(int w, int h) {
  UIWindow::Resize(w, h);
  m_box.w = w;
  m_box.h = h;
}

void UIAlignedTextBox::Move(int x, int y) {
  UIWindow::Move(x, y);
  m_box.x = x;
  m_box.y = y;
}

bool UIAlignedTextBox::GetTransBoxInfo(TransBoxInfo* info) {
  if (info) *info = m_box;
  return true;
}

void UIAlignedTextBox::OnCreate(int, int) {
  m_box = TransBoxInfo{};
  m_box.x = m_x;
  m_box.y = m_y;
  m_box.w = m_w;
  m_box.h = m_h;
  m_box.color = 0x66000000;
  m_fontStyle = 0;
}

void UIAlignedTextBox::OnDraw() {
  ClearDC(0xFFFF00FF);
  const int kind = StyleFontKind();
  const int drawHeight = m_fontStyle == 0 ? m_fontHeight : 12;
  int y = 4;
  for (const std::string& line : m_lines) {
    if (kind >= 0)
      TextOutWithShadow(6, y, line.c_str(), 0, m_textColor, m_shadowColor, kind, drawHeight);
    y += (line.empty() ? 0 : GetTextHeight(line.c_str(), 0, 0, m_fontHeight, 0)) + 4;
  }
}

void UITipTextBox::OnDraw() {
  ClearDC(0xFFFF00FF);
  if (m_lines.empty()) return;
  uint32_t color = 0xFFFFFF;
  TextOutWithColorCode(6, 4, m_lines[0].c_str(), 0, &color, 0, 12);
}

void RegisterBalloonTextHooks() {
  ModeDrawingHooks& h = GetModeDrawingHooks();
  h.createBalloon = []() -> UIWindow* {
    auto* box = new UIAlignedTextBox;
    box->Create(8, 8);
    windowMgr.AddWindow(box);
    return box;
  };
  h.setBalloonText = [](UIWindow* w, const char* text, uint32_t colorRef) {
    auto* box = static_cast<UIAlignedTextBox*>(w);
    box->SetText(text, 35);
    box->m_textColor = colorRef;
    box->m_shadowColor = 0;
    box->SetBoxColor(0x88000000);
  };
}
