// The input-method candidate window.
#include "windows/misc/ui_numbered_list_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/client_info.h"
#include "windows/misc/dialog_frame.h"

namespace {

// Shows the input method's candidates in a layout that depends on the client language.
// UM_SETCANDIDATELIST copies the texts and the page record, then measures the labels and resizes
// the window; OnDraw later draws from those copies. The sizing and the drawing share LabelWidth
// and the same spacing, so a change to one has to be made in the other.
constexpr uint32_t kArrowLit = 0xFF9F70, kArrowGrey = 0xD2D2D2;
constexpr uint32_t kSelectedRed = 0x0000FF;
enum : int32_t { kLangKorean = 0, kLangJapanese = 2, kLangChinese = 3, kLangTaiwanese = 4 };

}  // namespace

// The index must be 0 to 8; the label counts from 1, so i = 0 gives "1 ...". Text beyond 299 bytes
// is cut.
std::string UINumberedListWnd::LabelOf(int i) const {
  char label[300];
  std::snprintf(label, sizeof label, "%d %s", i + 1, m_candidates[size_t(i)].c_str());
  return label;
}

int UINumberedListWnd::LabelWidth(int i) { return GetTextWidth(LabelOf(i).c_str(), 0, 0, 12, 0); }

void UINumberedListWnd::DrawRow(bool markSelection) {
  int x = 14;
  for (int i = 0; i < m_count; ++i) {
    const uint32_t color = markSelection && i == m_selected ? kSelectedRed : 0;
    TextOutA(x, 12, LabelOf(i).c_str(), 0, 0, 12, color);
    // The gap of 8 is the one SendMsg adds per label, so the row ends 2 pixels before the right
    // arrow's base.
    x += LabelWidth(i) + 8;
  }
}

void UINumberedListWnd::DrawColumn() {
  for (int i = 0; i < m_count; ++i) {
    const int y = 12 + 20 * i;
    if (i == m_selected) DrawBox(8, y - 2, LabelWidth(i) + 4, 16, dlg::Chip(6, 2));
    TextOutA(10, y, LabelOf(i).c_str(), 0, 0, 12, 0);
  }
  char counter[32];
  // Counted from 1 in 64 bits: the record's page numbers may be any 32-bit value.
  std::snprintf(counter, sizeof counter, "%lld / %lld", static_cast<long long>(m_page) + 1,
                static_cast<long long>(m_lastPage) + 1);
  TextOutRight(110, 192, counter, 0, 0, 12, 0);
}

void UINumberedListWnd::DrawArrows() {
  // Pages count from 0, so the left arrow is lit from page 1 on and the right one until the last
  // page.
  DrawTriangle(8, 18, 14, 10, 14, 26, m_page > 0 ? kArrowLit : kArrowGrey);
  DrawTriangle(m_w - 8, 18, m_w - 14, 10, m_w - 14, 26,
               m_page < m_lastPage ? kArrowLit : kArrowGrey);
}

void UINumberedListWnd::OnDraw() {
  DrawSysBox(0, 0, m_w, m_h);
  switch (g_languageKind) {
    case kLangKorean:
      DrawRow(false);
      DrawArrows();
      break;
    case kLangChinese:
    case kLangTaiwanese:
      DrawRow(true);
      DrawArrows();
      break;
    case kLangJapanese:
      DrawColumn();
      break;
    default:
      break;
  }
}

int UINumberedListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  if (message != UM_SETCANDIDATELIST) return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  const auto* texts = reinterpret_cast<const char* const*>(a1);
  const auto* record = reinterpret_cast<const int32_t*>(a2);
  // Rewrites all nine slots so that no text of the previous page stays behind. The array must have
  // nine readable entries, though any of them may be null.
  for (size_t i = 0; i < size_t(kMaxCandidates); ++i)
    m_candidates[i] = texts && texts[i] ? texts[i] : "";
  if (record) {
    // Kept unchecked, as it is only compared with row numbers: a value outside the page marks no
    // row.
    m_selected = record[0];
    m_page = record[1];
    m_lastPage = record[2];
    // The count sizes the page: never more than the nine texts there are.
    m_count = std::clamp<int32_t>(record[3], 0, kMaxCandidates);
  }
  // Labels 30, 40 and 50 wide sum to 144 with their gaps, so a row is 166 wide. The Japanese
  // column takes the widest, 58, and becomes 80 wide and 74 high.
  int widest = 0, sum = 0;
  for (int i = 0; i < m_count; ++i) {
    const int w = LabelWidth(i) + 8;
    widest = std::max(widest, w);
    sum += w;
  }
  if (g_languageKind == kLangJapanese)
    Resize(widest + 22, m_count * 20 + 14);
  else
    Resize(sum + 22, m_h);
  Invalidate();
  return 0;
}
