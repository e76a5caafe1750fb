// Item name drawing cost: a full 312 x 312 shop list (8 rows) of refined, carded items whose
// decorated names take two lines of 150 pixels, composed into runs and laid out character by
// character, side by side with the limit: the same composed names drawn by one plain TextOutA
// each. Both with the FreeType backend into the window's surface. Run by hand:
// build/bench/bench_item_names
// Where the ratio (about 8x) comes from: each name is composed into runs and laid out character by
// character, every character measured and converted from the code page through iconv (the
// largest item); the limit draws each composed name with one call and lays nothing out.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/client_info.h"
#include "session/item_info.h"
#include "session/tables/code_page_text.h"
#include "session/tables/item_database.h"
#include "ui/ui_window.h"
#include "windows/items/item_name_text.h"

namespace {

constexpr int kRows = 8, kSize = 312, kNameWidth = 150;

struct BenchTables final : ItemNameTables {
  BenchTables() {
    item.m_identifiedName = Korean("아주 오래된 용사의 양손 검");
    item.m_slotCount = 4;
    card.m_prefixName = Korean("날카로운");
    card.m_postfixName = Korean("of the Northern Wind");
  }
  const ItemDbEntry& Item(int32_t) override { return item; }
  bool HasCard(int32_t) override { return true; }
  const CardNameEntry& Card(int32_t) override { return card; }
  ItemDbEntry item;
  CardNameEntry card;
};

class ListWindow : public UIWindow {};

std::vector<ItemInfo> Rows() {
  std::vector<ItemInfo> rows;
  for (int r = 0; r < kRows; ++r) {
    ItemInfo item;
    item.m_itemIndex = r + 1;
    item.SetItemName(1101 + r);
    item.m_itemType = 4;
    item.m_isIdentified = 1;
    item.m_refiningLevel = r + 1;
    item.m_cards = {4001 + r, 4001 + r, 4100, 0};
    rows.push_back(item);
  }
  return rows;
}

struct Setup {
  Setup() {
    g_codePage = 949;
    SetItemNameTables(&tables);
    window.Create(kSize, kSize);
  }
  BenchTables tables;
  ListWindow window;
  std::vector<ItemInfo> rows = Rows();
};

Setup& Bench() {
  static Setup setup;
  return setup;
}

void BM_ItemNameRunsInWidth(benchmark::State& state) {
  Setup& s = Bench();
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r)
      s.window.DrawItemTextLine(76, 29 + 32 * r, kNameWidth, s.rows[size_t(r)], 0, 12);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainTextOutLimit(benchmark::State& state) {
  Setup& s = Bench();
  std::vector<std::string> names;
  for (const ItemInfo& item : s.rows) {
    ItemNameRuns runs;
    s.window.BuildItemNameRuns(item, false, &runs);
    names.emplace_back(runs.text, runs.length);
  }
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r)
      s.window.TextOutA(76, 29 + 32 * r, names[size_t(r)].c_str(), 0, 0, 12, 0);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ItemNameRunsInWidth);
BENCHMARK(BM_PlainTextOutLimit);

}  // namespace

BENCHMARK_MAIN();
