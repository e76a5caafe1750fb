// Item name runs: the composition of a decorated item name and its drawing on one line or inside
// a width on two lines (UIWindow members, so any window can write an item's name).
#include "windows/items/item_name_text.h"

#include <cstring>
#include <string>

#include "core/client_info.h"
#include "engine/text_drawer.h"
#include "session/item_info.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kNameFontHeight = 12;
constexpr int32_t kMsgUnnamedMaker = 581;
constexpr int32_t kMsgCountGained = 696;

}  // namespace

// With eight runs closed, a ninth ending at length 90 sets ends[7] to 90 and leaves count at 8, so
// its text takes the colour of the eighth run.
void ItemNameRuns::CloseRun() {
  if (count < kMaxRuns)
    ends[count++] = uint16_t(length);
  else
    ends[kMaxRuns - 1] = uint16_t(length);
}

namespace itemname {
// Swaps red and blue and drops alpha: 0xFF112233 becomes 0x00332211.
uint32_t WindowColorOfArgb(uint32_t argb) {
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}
}  // namespace itemname

// Appends the parts of the name to one buffer in reading order and closes a run after each, so the
// drawing methods can colour and measure them apart. The order depends on the card slots, which
// also carry markers (254 and 255 in the first), and on the service type. The runs are reset
// first, so a used object may be passed in.
void UIWindow::BuildItemNameRuns(const ItemInfo& item, bool withSlotCount, ItemNameRuns* r) {
  r->length = 0;
  r->text[0] = '\0';
  r->count = 0;
  r->markedStart = -1;
  r->markedColor = 0;
  constexpr size_t kSize = ItemNameRuns::kBufferSize;
  // Calls one ItemInfo writer at the end of the text with the space that remains. A writer that
  // returns 0 leaves an empty run, which the drawing loops pass over.
  const auto run = [&](size_t (ItemInfo::*writer)(char*, size_t) const) {
    r->length += (item.*writer)(r->text + r->length, kSize - r->length);
    r->CloseRun();
  };
  // Remembers where the maker's run starts; the drawing code recognises the run by that offset and
  // gives it markedColor.
  const auto makerRun = [&] {
    r->markedStart = int32_t(r->length);
    size_t n = item.PrintMakerName(r->text + r->length, kSize - r->length);
    if (n > 0) {
      r->markedColor = itemname::kMakerColor;
    } else {
      // Drawn again at the manager's next refresh, by when the server may have named the maker.
      windowMgr.AddRefreshWindow(this);
      n = PutNameText(r->text + r->length, kSize - r->length, GetMsgStr(kMsgUnnamedMaker));
      r->markedColor = itemname::kUnnamedColor;
    }
    r->length += n;
    r->CloseRun();
  };
  const int32_t service = GetServiceType();
  const bool brazil = service == SERVICE_BRAZIL, russia = service == SERVICE_RUSSIA;
  const auto& cards = item.m_cards;

  if (!item.m_isIdentified) {
    run(&ItemInfo::PrintUnidentifiedName);
    return;
  }
  // This prefix does not end the composition: the rest of the name follows by the rules below.
  if (item.m_itemType == 4 && cards[0] == 0 && cards[1] == 0 && cards[2] == 0 && cards[3] == 1)
    run(&ItemInfo::PrintLovedPrefix);
  // Items marked 254 are finished here and get no slot count, even when the caller asked for one.
  if (cards[0] == 254 && cards[1] == 0) {
    if (item.m_refiningLevel != 0) run(&ItemInfo::PrintRefine);
    if (brazil || russia) {
      run(&ItemInfo::PrintDisplayName);
      run(&ItemInfo::PrintElement);
      makerRun();
    } else {
      makerRun();
      run(&ItemInfo::PrintElement);
      run(&ItemInfo::PrintDisplayName);
    }
    return;
  }
  if (item.IsEquipmentType()) {
    if (item.m_refiningLevel != 0) run(&ItemInfo::PrintRefine);
    // Card names are tested before the 255 marker, so an item with card names never reaches the
    // forged name orders below.
    if (item.HasCardNames()) {
      run(&ItemInfo::PrintCardPrefixes);
      run(&ItemInfo::PrintDisplayName);
      run(&ItemInfo::PrintCardPostfixes);
      if (withSlotCount) run(&ItemInfo::PrintSlotCount);
      return;
    }
    if (cards[0] == 255) {
      if (brazil) {
        run(&ItemInfo::PrintDisplayName);
        run(&ItemInfo::PrintElement);
        run(&ItemInfo::PrintForgeRank);
        makerRun();
      } else if (russia) {
        run(&ItemInfo::PrintForgeRank);
        run(&ItemInfo::PrintDisplayName);
        run(&ItemInfo::PrintElement);
        makerRun();
      } else {
        run(&ItemInfo::PrintForgeRank);
        makerRun();
        run(&ItemInfo::PrintElement);
        run(&ItemInfo::PrintDisplayName);
      }
      return;
    }
  }
  // Reached by items that are not equipment, and by equipment with neither card names nor the 255
  // marker; the latter already has its refine run.
  run(&ItemInfo::PrintDisplayName);
  if (withSlotCount) run(&ItemInfo::PrintSlotCount);
}

// Draws the runs side by side on one line, without a width limit, and returns the total width in
// pixels.
int UIWindow::DrawItemText(int x, int y, const ItemInfo& item, uint32_t color, bool withSlotCount) {
  ItemNameRuns runs;
  BuildItemNameRuns(item, withSlotCount, &runs);
  int pen = 0;
  for (size_t k = 0; k < runs.count; ++k) {
    const size_t start = runs.RunStart(k), end = runs.ends[k];
    if (end <= start) continue;
    // The maker's run keeps its own colour and the plain shadow even on a damaged item; the
    // damaged shadow goes to the other runs.
    const bool marked = int32_t(start) == runs.markedStart;
    const uint32_t shadow =
        !marked && item.m_isDamaged ? itemname::kDamagedShadow : itemname::kShadowColor;
    const char* text = runs.text + start;
    const int n = int(end - start);
    TextOutWithShadow(x + pen, y, text, n, marked ? runs.markedColor : color, shadow, 0,
                      kNameFontHeight);
    pen += GetTextWidth(text, n, 0, kNameFontHeight, 0);
  }
  return pen;
}

void UIWindow::DrawItemTextLine(int x, int y, int width, const ItemInfo& item, uint32_t color,
                                int lineHeight) {
  ItemNameRuns runs;
  BuildItemNameRuns(item, false, &runs);
  DrawItemRunsInWidth(x, y, width, runs, color, lineHeight);
}

// The gained count is appended as one more run of the same buffer, so it is measured and wrapped
// together with the name.
void UIWindow::DrawItemTextFormatted(int x, int y, int width, const ItemInfo& item, uint32_t color,
                                     int lineHeight) {
  ItemNameRuns runs;
  BuildItemNameRuns(item, false, &runs);
  const std::string count = FormatMsgStr(kMsgCountGained, {item.m_num});
  runs.length += PutNameText(runs.text + runs.length, ItemNameRuns::kBufferSize - runs.length,
                             count.c_str());
  runs.CloseRun();
  DrawItemRunsInWidth(x, y, width, runs, color, lineHeight);
}

// Draws the runs on one line when their total width is below `width`, otherwise on two lines
// around y. The returned value is the x passed in, not the end of the text.
int UIWindow::DrawItemRunsInWidth(int x, int y, int width, const ItemNameRuns& runs, uint32_t color,
                                  int lineHeight) {
  const char* text = runs.text;
  const int length = int(runs.length);
  // An empty range is answered here because a length of 0 given to GetTextWidth stands for the
  // whole string, as the auction window uses it.
  const auto widthOf = [this, text](int from, int n) {
    return n > 0 ? GetTextWidth(text + from, n, 0, kNameFontHeight, 0) : 0;
  };
  const auto colorOf = [&runs, color](size_t start) {
    return int32_t(start) == runs.markedStart ? runs.markedColor : color;
  };
  if (widthOf(0, length) < width) {
    int pen = 0;
    for (size_t k = 0; k < runs.count; ++k) {
      const size_t start = runs.RunStart(k), end = runs.ends[k];
      if (end <= start) continue;
      const int n = int(end - start);
      TextOutWithShadow(x + pen, y, text + start, n, colorOf(start), itemname::kShadowColor, 0,
                        kNameFontHeight);
      pen += widthOf(int(start), n);
    }
    return x;
  }
  // Character by character on two lines; the second ends in "..." when the rest does not fit.
  int line = 1, pen = 0;
  // Moves up half a line so that the two lines lie around the given y: with a lineHeight of 14
  // they start at y - 7 and y + 8.
  y -= lineHeight / 2;
  for (size_t k = 0; k < runs.count; ++k) {
    const int start = int(runs.RunStart(k)), end = int(runs.ends[k]);
    const bool marked = start == runs.markedStart;
    const uint32_t runColor = colorOf(size_t(start));
    for (int p = start; p < end;) {
      // A result of 0 marks three bytes that are stepped over without drawing or moving the pen.
      if (FindCharsetCode(text + p, length - p) == 0) {
        p += 3;
        continue;
      }
      // Steps by whole characters of the code page, so a multi-byte character is not split; the
      // clamp keeps the step inside the run and its colour.
      int next = int(CharNextInCodePage(text + p, g_codePage) - text);
      if (next > end) next = end;
      const int n = next - p;
      const int charWidth = widthOf(p, n);
      // On the second line, within the last 15 pixels, a rest that no longer fits ends the name.
      // (The rest is measured only when it can matter.)
      if (line == 2 && pen >= width - 15 && pen + widthOf(next, length - next) > width) {
        TextOutWithShadow(x + pen + n, marked ? y : y - 1, "...", 3, runColor,
                          itemname::kShadowColor, 0, kNameFontHeight);
        return x;
      }
      TextOutWithShadow(x + pen, y, text + p, n, runColor, itemname::kShadowColor, 0,
                        kNameFontHeight);
      pen += charWidth;
      // The break comes after the character that crosses the width. With a width of 100, an
      // 8-pixel character drawn at 96 ends at 104, and the next one starts the second line.
      if (pen > width) {
        pen = 0;
        y += lineHeight + 1;
        line = 2;
      }
      p = next;
    }
  }
  return x;
}
