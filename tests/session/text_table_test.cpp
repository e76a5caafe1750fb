// LoadTextTable: the three modes, "//" comments, CR/LF handling, missing and empty files.
#include "session/tables/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_game_root.h"

namespace {

// Items as texts; an end mark reads as "<end>".
std::vector<std::string> Load(const TempGameRoot& root, const std::string& bytes, int mode) {
  root.Write("data/t.txt", bytes);
  // The items are bare pointers, so their texts are copied into strings before the buffers go out
  // of scope on return.
  TextBufferList buffers;
  std::vector<char*> items;
  EXPECT_TRUE(LoadTextTable(buffers, items, "t.txt", mode));
  std::vector<std::string> out;
  for (const char* item : items) out.push_back(item ? item : "<end>");
  return out;
}

using Items = std::vector<std::string>;

}  // namespace

TEST(TextTableTest, ModesCommentsAndLineEnds) {
  TempGameRoot root;
  struct Case {
    const char* bytes;
    // Indexed by the mode number. With "abx#def", mode 0 drops "def" because no '#' closes it,
    // mode 1 keeps it, and mode 2 also puts an end mark after "abx" but none after the unclosed
    // "def".
    Items modes[3];
  } cases[] = {
      {"501#Red#\r\n", {{"501", "Red"}, {"501", "Red"}, {"501", "<end>", "Red", "<end>"}}},
      {"abx#def\r\n", {{"abx"}, {"abx", "def"}, {"abx", "<end>", "def"}}},
      {"//a#b#\r\nz#\r\n", {{"z"}, {"z"}, {"z", "<end>"}}},
      {"a#//b#z#\r\n", {{"a"}, {"a"}, {"a", "<end>"}}},
      {"#\r\n", {{""}, {""}, {"", "<end>"}}},
      {"x#\r\ny\r\n#\r\n", {{"x", ""}, {"x", "y", ""}, {"x", "<end>", "y", "", "<end>"}}},
      {"abx\ndef#\n", {{"def"}, {"def"}, {"def", "<end>"}}},
      {"a#\r\nlast", {{"a"}, {"a"}, {"a", "<end>"}}},
      {" a #\t#\r\n", {{" a ", "\t"}, {" a ", "\t"}, {" a ", "<end>", "\t", "<end>"}}},
      {"\r\n", {{}, {}, {}}},
  };
  for (const Case& c : cases) {
    for (int mode = 0; mode < 3; ++mode) {
      // Each round writes the same file again, so the modes are compared on identical bytes.
      EXPECT_EQ(Load(root, c.bytes, mode), c.modes[mode]) << c.bytes << " mode " << mode;
    }
  }
}

TEST(TextTableTest, BuffersStayWithTheListAndMissingFilesLeaveItAlone) {
  TempGameRoot root;
  root.Write("data/a.txt", "one#\r\n");
  TextBufferList buffers;
  std::vector<char*> items;
  ASSERT_TRUE(LoadTextTable(buffers, items, "a.txt", TEXTTABLE_FIELDS));
  // Loading the same file again adds a second buffer; the first one is neither reused nor freed.
  ASSERT_TRUE(LoadTextTable(buffers, items, "a.txt", TEXTTABLE_FIELDS));
  EXPECT_EQ(buffers.Count(), 2u);
  // A failed load empties the items but keeps both earlier buffers, so pointers taken from them
  // before stay valid until FreeAll.
  EXPECT_FALSE(LoadTextTable(buffers, items, "missing.txt", TEXTTABLE_FIELDS));
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(buffers.Count(), 2u);
  buffers.FreeAll();
  EXPECT_EQ(buffers.Count(), 0u);
}
