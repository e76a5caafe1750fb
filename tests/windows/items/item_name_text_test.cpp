// Item name runs: the composition of a decorated name into runs (identified or not, refine,
// cards, slot count, forged and player-made items by service, the maker's name known or not) and
// its drawing on one line or inside a width on two lines, through the recording fonts (six pixels
// a Latin character, twelve a double-byte one).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "engine/font_cache.h"
#include "engine/text_drawer.h"
#include "platform/testing/recording_fonts.h"
#include "session/session_services.h"
#include "session/tables/item_database.h"
#include "support/numbered_msg_table.h"
#include "support/temp_data_folder.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"

namespace {

class NameTables final : public ItemNameTables {
 public:
  const ItemDbEntry& Item(int32_t id) override {
    auto it = items.find(id);
    return it != items.end() ? it->second : fallback;
  }
  bool HasCard(int32_t id) override { return cards.count(id) != 0; }
  const CardNameEntry& Card(int32_t id) override {
    auto it = cards.find(id);
    return it != cards.end() ? it->second : fallbackCard;
  }
  std::map<int32_t, ItemDbEntry> items;
  std::map<int32_t, CardNameEntry> cards;
  ItemDbEntry fallback;
  CardNameEntry fallbackCard;
};

constexpr int32_t kSword = 1101, kLong = 1102, kLeadLast = 1103, kBarLast = 1104, kCoded = 1105,
                  kWide = 1106, kTwelve = 1107, kCardA = 4001, kCardB = 4002;

class Surface : public UIWindow {};

class ItemNameRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fontCache.Clear();  // fonts another test made hold that test's backend
    qftest::LoadNumberedMsgTable(root_, {{581, "Unnamed"}, {696, " x%d"}}, SERVICE_AMERICA);
    longName_ = std::string(300, 'a');
    wideName_.clear();
    for (int i = 0; i < 150; ++i) wideName_ += "\xB0\xA1";
    Add(kSword, "Sword", "Blade", 4);
    Add(kLong, longName_.c_str(), "?", 0);
    Add(kLeadLast, "abc\xB0", "?", 0);
    Add(kBarLast, "abc|", "?", 0);
    Add(kCoded, "ab|41cd", "?", 0);
    Add(kWide, wideName_.c_str(), "?", 0);
    Add(kTwelve, "aaaaaaaaaaaa", "?", 0);
    tables_.cards[kCardA].m_prefixName = "Sharp";
    tables_.cards[kCardB].m_postfixName = "of Might";
    SetItemNameTables(&tables_);
    GetSessionServices().charNameById = [this](uint32_t id) {
      return names_.count(id) ? names_[id] : std::string();
    };
    savedCodePage_ = g_codePage;
    g_codePage = 949;
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    w_.Create(400, 100);
  }
  void TearDown() override {
    SetItemNameTables(nullptr);
    GetSessionServices() = SessionServices();
    g_codePage = savedCodePage_;
    g_useCharsetCodes = 0;
    g_clientInfo.m_serviceType = SERVICE_AMERICA;
    qftest::DropNumberedMessages(root_);
    g_fontCache.Clear();
  }
  void Add(int32_t id, const char* name, const char* unidentified, int32_t slots) {
    ItemDbEntry e;
    e.m_identifiedName = name;
    e.m_unidentifiedName = unidentified;
    e.m_slotCount = slots;
    tables_.items[id] = e;
  }
  static ItemInfo Item(int32_t id, int32_t type, std::array<int32_t, 4> cards = {},
                       int32_t refine = 0) {
    ItemInfo item;
    item.m_itemIndex = 2;
    item.SetItemName(id);
    item.m_itemType = type;
    item.m_isIdentified = 1;
    item.m_num = 1;
    item.m_cards = cards;
    item.m_refiningLevel = refine;
    return item;
  }
  // The non-empty runs, the maker's run marked with a '*'.
  std::vector<std::string> Runs(const ItemInfo& item, bool slots = true) {
    ItemNameRuns runs;
    w_.BuildItemNameRuns(item, slots, &runs);
    std::vector<std::string> out;
    for (size_t k = 0; k < runs.count; ++k) {
      const size_t s = runs.RunStart(k), e = runs.ends[k];
      if (e <= s) continue;
      std::string text(runs.text + s, e - s);
      if (int32_t(s) == runs.markedStart) text = "*" + text;
      out.push_back(text);
    }
    return out;
  }
  // The drawn runs (the text, not its shadow) as "text@x,y".
  std::vector<std::string> Drawn() const {
    std::vector<std::string> out;
    for (size_t i = 1; i < fonts_.runs.size(); i += 2)
      out.push_back(fonts_.runs[i].Utf8() + "@" + std::to_string(fonts_.runs[i].x) + "," +
                    std::to_string(fonts_.runs[i].y));
    return out;
  }

  qftest::TempDataFolder root_;
  plat::testing::RecordingFonts fonts_;
  NameTables tables_;
  std::map<uint32_t, std::string> names_{{7 + 2 * 65536, "Smith"}};
  std::string longName_, wideName_;
  int32_t savedCodePage_ = 0;
  Surface w_;
};

using V = std::vector<std::string>;

TEST_F(ItemNameRunsTest, ComposesTheRunsOfEachKindOfItem) {
  // Forged: element 1 (message 452), rank 10 (message 460), made by character 7 + 2 << 16.
  const std::array<int32_t, 4> forged{255, (10 << 8) | 1, 7, 2};
  ItemInfo unidentified = Item(kSword, 4, {kCardA, 0, 0, 0}, 7);
  unidentified.m_isIdentified = 0;
  struct Case {
    const char* label;
    int32_t service;
    ItemInfo item;
    bool slots;
    V runs;
  } cases[] = {
      {"unidentified, carded and refined", SERVICE_AMERICA, unidentified, true, {"Blade"}},
      {"refined with cards", SERVICE_AMERICA, Item(kSword, 4, {kCardA, kCardB, 0, 0}, 7), true,
       {"+7 ", "Sharp ", "Sword", " of Might", " [4]"}},
      {"the same without the slot count", SERVICE_AMERICA, Item(kSword, 4, {kCardA, 0, 0, 0}), false,
       {"Sharp ", "Sword"}},
      {"plain with slots", SERVICE_AMERICA, Item(kSword, 4), true, {"Sword", " [4]"}},
      {"a usable item takes no card names", SERVICE_AMERICA, Item(kSword, 0, {kCardA, 0, 0, 0}), true,
       {"Sword", " [4]"}},
      {"forged, default order", SERVICE_AMERICA, Item(kSword, 4, forged, 3), true,
       {"+3 ", "m460", "*Smith", "m452", "Sword"}},
      {"forged, Brazil", SERVICE_BRAZIL, Item(kSword, 4, forged), true,
       {"Sword", "m452", "m460", "*Smith"}},
      {"forged, Russia", SERVICE_RUSSIA, Item(kSword, 4, forged), true,
       {"m460", "Sword", "m452", "*Smith"}},
      {"player-made, default", SERVICE_AMERICA, Item(kSword, 0, {254, 0, 7, 2}), true,
       {"*Smith", "m450", "Sword"}},
      {"player-made, Brazil", SERVICE_BRAZIL, Item(kSword, 0, {254, 0, 7, 2}), true,
       {"Sword", "m450", "*Smith"}},
      {"loved", SERVICE_AMERICA, Item(kSword, 4, {0, 0, 0, 1}), true, {"m756", "Sword", " [4]"}},
  };
  for (const Case& c : cases) {
    g_clientInfo.m_serviceType = c.service;
    EXPECT_EQ(Runs(c.item, c.slots), c.runs) << c.label;
  }
}

TEST_F(ItemNameRunsTest, AnUnknownMakerShowsRedUntilNamedAndQueuesTheWindow) {
  ItemInfo item = Item(kSword, 4, {255, (5 << 8) | 0, 9, 0});
  ItemNameRuns runs;
  w_.BuildItemNameRuns(item, false, &runs);
  EXPECT_EQ(runs.markedColor, itemname::kUnnamedColor);
  EXPECT_EQ(Runs(item), (V{"m459", "*Unnamed", "m450", "Sword"}));
  w_.m_isDirty = 0;
  windowMgr.RefreshWindows();
  EXPECT_EQ(w_.m_isDirty, 1);  // the manager's refresh redraws it
  names_[9] = "Anvil";
  w_.BuildItemNameRuns(item, false, &runs);
  EXPECT_EQ(runs.markedColor, itemname::kMakerColor);
  w_.m_isDirty = 0;
  windowMgr.RefreshWindows();
  EXPECT_EQ(w_.m_isDirty, 0);  // named: not queued again
}

TEST_F(ItemNameRunsTest, OneLineColoursAndShadows) {
  ItemInfo item = Item(kSword, 4, {255, (10 << 8) | 1, 7, 2});
  item.m_isDamaged = 1;
  const int width = w_.DrawItemText(10, 20, item, 0x123456, false);
  // Runs "m460" "Smith" "m452" "Sword": 4 + 5 + 4 + 5 characters.
  EXPECT_EQ(width, 18 * 6);
  ASSERT_EQ(fonts_.runs.size(), 8u);
  EXPECT_EQ(Drawn(), (V{"m460@10,20", "Smith@34,20", "m452@64,20", "Sword@88,20"}));
  // Damaged: red shadows, except on the maker's run, drawn in the maker's blue.
  EXPECT_EQ(fonts_.runs[0].colorRef, itemname::kDamagedShadow);
  EXPECT_EQ(fonts_.runs[1].colorRef, 0x123456u);
  EXPECT_EQ(fonts_.runs[2].colorRef, itemname::kShadowColor);
  EXPECT_EQ(fonts_.runs[3].colorRef, itemname::kMakerColor);
  EXPECT_EQ(fonts_.runs[4].colorRef, itemname::kDamagedShadow);
  EXPECT_EQ(itemname::WindowColorOfArgb(0xFFFFFF00), 0x00FFFFu);  // yellow stays yellow
}

TEST_F(ItemNameRunsTest, InsideAWidth) {
  struct Case {
    const char* label;
    int32_t id;
    int width;
    V drawn;  // the first and last drawn texts with their places
  } cases[] = {
      // "Sword" is 30 pixels: one pixel more stays whole on one line, exactly 30 goes character
      // by character from half a line higher.
      {"narrower than the width", kSword, 31, {"Sword@0,50", "Sword@0,50"}},
      {"exactly the width", kSword, 30, {"S@0,44", "d@24,44"}},
      // 300 'a's cut to 255 bytes: line 1 ends after 11 characters (66 > 60), line 2 ends in
      // "..." at 48 + 1 once the rest no longer fits.
      {"a long name", kLong, 60, {"a@0,44", "...@49,56"}},
      {"a lone lead byte last", kLeadLast, 12, {"a@0,44"}},
      // Six on each line: the last one, with nothing after it, is drawn past the width on line
      // 2 rather than turned into "...".
      {"the last character past the width", kTwelve, 30, {"a@0,44", "a@30,57"}},
  };
  for (const Case& c : cases) {
    fonts_.runs.clear();
    ItemNameRuns runs;
    w_.BuildItemNameRuns(Item(c.id, 0), false, &runs);
    EXPECT_LE(runs.length, 255u) << c.label;
    w_.DrawItemRunsInWidth(0, 50, c.width, runs, 0, 12);
    const V drawn = Drawn();
    ASSERT_FALSE(drawn.empty()) << c.label;
    EXPECT_EQ(drawn.front(), c.drawn.front()) << c.label;
    if (c.drawn.size() > 1) EXPECT_EQ(drawn.back(), c.drawn.back()) << c.label;
    // Line 2 at 57 (its shadows one lower): never a third line.
    for (const auto& r : fonts_.runs) EXPECT_LE(r.y, 58) << c.label;
  }
}

TEST_F(ItemNameRunsTest, CharsetCodesAndCutsKeepWholeCharacters) {
  g_useCharsetCodes = 1;
  ItemNameRuns runs;
  w_.BuildItemNameRuns(Item(kCoded, 0), false, &runs);
  w_.DrawItemRunsInWidth(0, 50, 10, runs, 0, 12);
  std::string shown;
  for (const std::string& d : Drawn()) shown += d.substr(0, d.find('@'));
  EXPECT_EQ(shown.substr(0, 2), "ab");
  EXPECT_EQ(shown.find('|'), std::string::npos);  // the code is skipped, not drawn
  fonts_.runs.clear();
  w_.BuildItemNameRuns(Item(kBarLast, 0), false, &runs);
  w_.DrawItemRunsInWidth(0, 50, 24, runs, 0, 12);
  shown.clear();
  for (const std::string& d : Drawn()) shown += d.substr(0, d.find('@'));
  EXPECT_NE(shown.find('|'), std::string::npos);  // a '|' too near the end is no code
  // 150 double-byte characters: cut at 254 bytes, never inside a character.
  w_.BuildItemNameRuns(Item(kWide, 0), false, &runs);
  EXPECT_EQ(runs.length, 254u);
}

TEST_F(ItemNameRunsTest, TheFormattedLineAddsTheCount) {
  ItemInfo item = Item(kSword, 0);
  item.m_num = 3;
  w_.DrawItemTextFormatted(0, 50, 200, item, 0, 12);
  EXPECT_EQ(Drawn(), (V{"Sword@0,50", " x3@30,50"}));
}

}  // namespace
