// Item tables: the combined and the separate sources, records, descriptions, numbers, cards,
// books, quests, metal processing, fallbacks and damaged files.
#include "session/tables/item_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_info.h"
#include "support/temp_game_root.h"
#include "datakit/card_book_kit.h"
#include "datakit/demo_goods.h"
#include "datakit/table_writer.h"
#include "session/tables/code_page_text.h"
#include "session/tables/table_scramble.h"
#include "support/message_box_script.h"

namespace {

using datakit::CrLfLines;
using datakit::TextTableText;
using Lines = std::vector<std::string>;

// Description lists hold char pointers, and comparing those would compare addresses. Copying them
// to strings lets the tests compare the text. The tests here write small table files into a
// temporary game folder, call Load, and then read the entries back through the getters.
Lines DescTexts(const std::vector<const char*>& list) { return Lines(list.begin(), list.end()); }

// The service type is global and decides how Load reads some tables, so it is reset on both sides
// of each test. The American service is the default here because its description tables are plain
// text; tests of the Korean forms switch the service before they call Load.
class ItemDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientInfo();
    g_clientInfo.m_serviceType = SERVICE_AMERICA;
  }
  void TearDown() override { ResetClientInfo(); }
  // Files must be written before Load, which is what reads them into the entries.
  void Write(const std::string& name, const std::string& text) {
    root_.Write("data/" + name, text);
  }
  TempGameRoot root_;
  ItemDatabase db_;
};

}  // namespace

TEST_F(ItemDatabaseTest, CombinedRecordsReplaceTheSeparateNameTables) {
  // A record is the id, the identified name, its description up to a '#', then the unidentified
  // name and its description. In 501 the line "idenitfied equal unidentified#" stands in place of
  // the second half and makes both sides share name and text.
  Write("item.txt", CrLfLines({"501#", "Red_Potion#", "A red potion.", "Heals HP.#",
                               "idenitfied equal unidentified#", "", "502#", "Orange#", "#",
                               "Odd_Thing#", "mystery", "#"}));
  Write("Num2ItemDisplayNameTable.txt", TextTableText({{"501", "Never_Read"}}));
  // The combined file replaces the display name table, but resource names still come from their
  // own table.
  Write("Num2ItemResNameTable.txt", TextTableText({{"501", "red_res"}}));
  db_.Load();
  const ItemDbEntry& red = db_.GetItemDbEntry(501);
  EXPECT_STREQ(red.m_identifiedName, "Red Potion");
  EXPECT_STREQ(red.m_unidentifiedName, "Red Potion");
  EXPECT_EQ(DescTexts(red.m_identifiedDesc), (Lines{"A red potion.", "Heals HP."}));
  EXPECT_EQ(DescTexts(red.m_unidentifiedDesc), DescTexts(red.m_identifiedDesc));
  EXPECT_STREQ(red.m_unidentifiedResName, "red_res");
  const ItemDbEntry& odd = db_.GetItemDbEntry(502);
  EXPECT_STREQ(odd.m_unidentifiedName, "Odd Thing");
  // The text before the closing '#' counts as a line even when it is empty. A lone "#" therefore
  // gives one empty line, and "mystery" followed by "#" gives two.
  EXPECT_EQ(DescTexts(odd.m_identifiedDesc), (Lines{""}));
  EXPECT_EQ(DescTexts(odd.m_unidentifiedDesc), (Lines{"mystery", ""}));
}

TEST_F(ItemDatabaseTest, RecordCutShortShowsTheMessageAndStops) {
  // Record 502 ends inside its first description, with no '#' to close it. The complete record 501
  // before it is kept, and so is the name 502 had already received.
  Write("item.txt", CrLfLines({"501#", "Red#", "desc#", "Other#", "x#", "502#", "Cut#", "no end"}));
  qftest::MessageBoxScript boxes;
  // The box appears during Load, so the expected text has to be registered first.
  boxes.Expect("Please check the item.txt script.");
  db_.Load();
  EXPECT_STREQ(db_.GetItemDbEntry(501).m_unidentifiedName, "Other");
  EXPECT_STREQ(db_.GetItemDbEntry(502).m_identifiedName, "Cut");
}

TEST_F(ItemDatabaseTest, SeparateTablesNumbersAndFallback) {
  Write("Num2ItemDisplayNameTable.txt", TextTableText({{"1201", "Unknown_Knife"}, {"7"}}));
  Write("IdNum2ItemDisplayNameTable.txt", TextTableText({{"1201", "Knife"}}));
  // Lines before the first id go to id 0, a line starting with "//" is dropped, and an id too
  // large for 32 bits is held at INT32_MAX (2147483647) instead of wrapping to some other item.
  Write("IdNum2itemDescTable.txt",
        CrLfLines({"orphan line", "1201#", "A knife.", "//hidden", "", "99999999999#", "huge id"}));
  Write("itemSlotTable.txt", TextTableText({{"1201", "2"}}));
  // The number is read up to the first character that is not a digit, so "3x" is 3.
  Write("itemSlotCountTable.txt", TextTableText({{"1201", "3x"}}));
  Write("itemParamTable.txt",
        TextTableText({{"1201", "5", "7"}, {"1201", "8", "9"}, {"1202", "1"}}));
  db_.Load();
  const ItemDbEntry& knife = db_.GetItemDbEntry(1201);
  EXPECT_STREQ(knife.m_identifiedName, "Knife");
  EXPECT_STREQ(knife.m_unidentifiedName, "Unknown Knife");
  EXPECT_EQ(DescTexts(knife.m_identifiedDesc), (Lines{"A knife."}));
  EXPECT_EQ(knife.m_equipLocation, 2);
  EXPECT_EQ(knife.m_slotCount, 3);
  // Repeated rows for an id add to its list: 5, 7 from the first and 8, 9 from the second.
  EXPECT_EQ(knife.m_params, (std::vector<int32_t>{5, 7, 8, 9}));
  EXPECT_TRUE(db_.GetItemDbEntry(1202).m_params.empty());  // the last triple is incomplete
  EXPECT_EQ(DescTexts(db_.m_items.at(0).m_identifiedDesc), (Lines{"orphan line", "Unknown Item"}));
  EXPECT_EQ(DescTexts(db_.GetItemDbEntry(INT32_MAX).m_identifiedDesc), (Lines{"huge id"}));

  // Id 0 exists here, so it carries the fallback names and the fallback is its copy.
  const ItemDbEntry& unknown = db_.GetItemDbEntry(4242);
  EXPECT_STREQ(unknown.m_identifiedName, "Unknown Item");
  EXPECT_STREQ(unknown.m_unidentifiedResName, Korean("사과"));
  // Loading again must start from empty entries. If the second Load added to the old ones, this
  // description would hold the fallback line twice.
  db_.Load();
  EXPECT_EQ(DescTexts(db_.GetItemDbEntry(4242).m_unidentifiedDesc), (Lines{"Unknown Item"}));
}

TEST_F(ItemDatabaseTest, EmptyDataGivesTheFallbackOnly) {
  db_.Load();
  EXPECT_TRUE(db_.m_items.empty());
  EXPECT_STREQ(db_.GetItemDbEntry(501).m_unidentifiedName, "Unknown Item");
  EXPECT_EQ(DescTexts(db_.GetItemDbEntry(501).m_identifiedDesc), (Lines{"Unknown Item"}));
  EXPECT_STREQ(db_.GetCardNameEntry(4001).m_illustName, "sorry");
  EXPECT_FALSE(db_.HasCardPrefixName(4001));
  // A missing quest has a null title, not an empty text, so callers must test the pointer before
  // using it.
  EXPECT_EQ(db_.GetQuestInfo(1).m_title, nullptr);
  EXPECT_TRUE(db_.GetMetalProcessList(1).empty());
}

TEST_F(ItemDatabaseTest, CardsBooksMetalAndQuests) {
  Write("CardItemNameTable.txt", TextTableText({{"4002", "4003"}}));
  Write("Num2CardIllustNameTable.txt", TextTableText({{"4001", "poring_card"}}));
  Write("CardPrefixNameTable.txt", TextTableText({{"4001", "Lucky"}, {"4002", "Sharp"}}));
  // An id listed here moves its card's name behind the item name: "Lucky" from the prefix table
  // ends up in m_postfixName and the prefix is left empty. Card 4002 is not listed and keeps
  // "Sharp" in front.
  Write("CardPostfixNameTable.txt", TextTableText({{"4001"}}));
  Write("BookItemNameTable.txt", TextTableText({{"7001", "7001x"}}));
  // A number opens a list and the lines up to the next number belong to it, so 984 gets two
  // materials and 985 one.
  Write("MetalProcessItemList.txt", CrLfLines({"984", "Oridecon", "Elunium", "985", "Steel"}));
  Write("questID2display.txt", TextTableText({{"1", "Title", "p1", "p2", "t1", "t2"}}));
  db_.Load();
  const CardNameEntry& lucky = db_.GetCardNameEntry(4001);
  EXPECT_STREQ(lucky.m_prefixName, "");
  EXPECT_STREQ(lucky.m_postfixName, "Lucky");
  EXPECT_STREQ(lucky.m_illustName, "poring_card");
  EXPECT_STREQ(db_.GetCardNameEntry(4002).m_prefixName, "Sharp");
  // Card 4003 has no prefix row; its place in the card item table is enough.
  EXPECT_TRUE(db_.HasCardPrefixName(4003));
  EXPECT_TRUE(db_.IsBookItem(7001));
  EXPECT_EQ(db_.m_books.at(7001).size(), 2u);  // "7001x" reads as 7001 too
  EXPECT_EQ(DescTexts(db_.GetMetalProcessList(984)), (Lines{"Oridecon", "Elunium"}));
  EXPECT_EQ(DescTexts(db_.GetMetalProcessList(985)), (Lines{"Steel"}));
  EXPECT_EQ(db_.GetQuestInfo(1).m_title, nullptr);  // not for this service

  // The files are unchanged; only the service differs, and the quest table takes effect with the
  // next Load.
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  db_.Load();
  EXPECT_STREQ(db_.GetQuestInfo(1).m_picture2, "p2");
}

TEST_F(ItemDatabaseTest, KoreanDescriptionsAreStoredScrambled) {
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  // Only the description is scrambled; the id line stays readable. Load has to undo the scrambling
  // to give back the same text, digits and punctuation included.
  Write("Num2itemDescTable.txt", CrLfLines({"501", ScrambleTableText("Heals 45 HP.")}));
  db_.Load();
  EXPECT_EQ(DescTexts(db_.GetItemDbEntry(501).m_unidentifiedDesc), (Lines{"Heals 45 HP."}));
}

// The demo's folder serves an English service, which reads its description tables as they are:
// the data kit's lines must come back word for word.
TEST_F(ItemDatabaseTest, TheDataKitsDescriptionsReadPlainOnTheDemosService) {
  std::string text;
  // Both calls append to the same string, so the two sets of descriptions are read as one table.
  datakit::AddDemoGoodsDescriptions(&text);
  datakit::AddCardBookDescriptions(&text);
  Write("IdNum2itemDescTable.txt", text);
  db_.Load();
  EXPECT_EQ(DescTexts(db_.GetItemDbEntry(502).m_identifiedDesc),
            (Lines{"A bitter red tonic brewed from marsh roots.", "It heals more than a herb."}));
  EXPECT_EQ(DescTexts(db_.GetItemDbEntry(1101).m_identifiedDesc),
            (Lines{"A short blade for a beginner.", "It has two card slots."}));
}
