// The login flow's records: every field at its own offset, bounded names and texts.
#include <gtest/gtest.h>

#include <cstring>

#include "login/character_info.h"

namespace {

// Checks that the login records decode from raw bytes at fixed offsets and that text fields stay
// within their bounds. Each test builds a wire buffer by hand, reads it into a record and compares
// the fields; the character record is also written back and compared byte for byte. Multi-byte
// numbers are little-endian, while the server address is taken byte by byte in reading order.
TEST(CharacterInfo, RoundTripsADistinctValueAtEveryOffset) {
  uint8_t wire[CharacterInfo::kWireSize];
  // Every byte holds its offset plus one, so a value tells where it was read: the name's first
  // byte, 75, comes from offset 74.
  for (size_t i = 0; i < sizeof wire; ++i) wire[i] = static_cast<uint8_t>(i + 1);
  const CharacterInfo c = CharacterInfo::Read(wire);
  EXPECT_EQ(c.m_charId, 0x04030201u);
  EXPECT_EQ(c.m_exp, 0x08070605u);
  EXPECT_EQ(c.m_effectState, 0x201F1E1Du);
  EXPECT_EQ(c.m_manner, 0x28272625);
  EXPECT_EQ(c.m_statusPoint, 0x2A29);
  EXPECT_EQ(c.m_job, 0x3635);
  EXPECT_EQ(c.m_bodyPalette, 0x4A49);
  EXPECT_EQ(static_cast<uint8_t>(c.m_name[0]), 75);
  EXPECT_EQ(c.m_str, 99);
  EXPECT_EQ(c.m_luk, 104);
  EXPECT_EQ(c.m_charNum, 105);
  EXPECT_EQ(c.m_reserved, 106);
  EXPECT_EQ(c.m_renameFlag, 0x6C6B);
  uint8_t back[CharacterInfo::kWireSize];
  // The filler exposes gaps, since a byte that Write skipped would stay 0xEE and fail the
  // comparison.
  std::memset(back, 0xEE, sizeof back);
  c.Write(back);
  EXPECT_EQ(std::memcmp(wire, back, sizeof wire), 0);
}

TEST(CharacterInfo, NameStopsAtTwentyFourBytes) {
  uint8_t wire[CharacterInfo::kWireSize] = {};
  std::memset(wire + 74, 'n', 24);
  wire[98] = 'X';  // the strength byte right behind the name
  // The name fills its field without a zero, so reading has to stop at the field's size or the 'X'
  // would show.
  const CharacterInfo c = CharacterInfo::Read(wire);
  EXPECT_EQ(c.Name(), std::string(24, 'n'));

  CharacterInfo set;
  set.SetName("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(set.Name(), "abcdefghijklmnopqrstuvw");  // 23 characters and the zero
  set.SetName(nullptr);
  EXPECT_EQ(set.Name(), "");
}

TEST(CharServerEntry, ReadsFieldsAndBoundsTheName) {
  uint8_t wire[CharServerEntry::kWireSize];
  // The fill leaves no zero in the name at bytes 6 to 25, which forces the cut to 19 characters.
  std::memset(wire, 'A', sizeof wire);
  wire[0] = 127; wire[1] = 0; wire[2] = 0; wire[3] = 1;
  wire[4] = 0xF9; wire[5] = 0x1A;  // 6905
  wire[26] = 0xE8; wire[27] = 0x03;
  wire[28] = 3; wire[29] = 0;
  wire[30] = 1; wire[31] = 0;
  const CharServerEntry e = CharServerEntry::Read(wire);
  EXPECT_EQ(e.AddressText(), "127.0.0.1");
  EXPECT_EQ(e.m_port, 6905);
  EXPECT_EQ(std::string(e.m_name), std::string(19, 'A'));  // 20 bytes without a zero: 19 kept
  EXPECT_EQ(e.m_userCount, 1000);
  EXPECT_EQ(e.m_state, 3);
  EXPECT_EQ(e.m_isNew, 1);
}

TEST(BlockedCharEntry, ReadsIdAndBoundedDate) {
  uint8_t wire[BlockedCharEntry::kWireSize];
  // The text behind the id likewise has no terminator.
  std::memset(wire, '9', sizeof wire);
  wire[0] = 0x10; wire[1] = 0x20; wire[2] = 0; wire[3] = 0;
  const BlockedCharEntry e = BlockedCharEntry::Read(wire);
  EXPECT_EQ(e.m_charId, 0x2010u);
  EXPECT_EQ(std::string(e.m_text), std::string(19, '9'));
}

TEST(CopyBoundedText, CutsAndZeroEnds) {
  struct Case {
    const char* field;
    size_t fieldSize;
    size_t outSize;
    const char* expected;
  };
  const Case cases[] = {
      {"abc\0def", 7, 16, "abc"},   // stops at the field's zero
      {"abcdefgh", 8, 4, "abc"},    // cut to the output's size - 1
      {"abcdefgh", 8, 16, "abcdefgh"},  // a full field without zero
      {"ab", 2, 16, "ab"},
  };
  for (const Case& c : cases) {
    char out[16];
    // Without a written terminator the result would run on into the 'Z' filler and the string
    // comparison would fail.
    std::memset(out, 'Z', sizeof out);
    CopyBoundedText(out, c.outSize, reinterpret_cast<const uint8_t*>(c.field), c.fieldSize);
    EXPECT_STREQ(out, c.expected);
  }
}

}  // namespace
