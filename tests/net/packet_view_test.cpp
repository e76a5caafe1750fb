// PacketView: every field read succeeds exactly when the field lies wholly inside the packet.
#include "net/packet_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

const uint8_t kPacket[] = {0x8A, 0x00, 0xFE, 0xFF, 0x01, 0x80, 'a', 0, 'b'};

// Fields that end exactly at the packet's end are read; one byte further on fails and leaves the
// output untouched. Offsets near the top of the range must not wrap round into the packet.
TEST(PacketView, FieldsReadOnlyInsideThePacket) {
  const PacketView p(kPacket, 6);
  struct Case {
    uint32_t offset;
    uint32_t width;
    bool inside;
  };
  const uint32_t top = std::numeric_limits<uint32_t>::max();
  const Case cases[] = {{0, 4, true},    {2, 4, true},        {3, 4, false},      {5, 1, true},
                        {5, 2, false},   {6, 1, false},       {4, 2, true},       {7, 1, false},
                        {top, 1, false}, {top - 1, 2, false}, {top - 3, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " width " << c.width);
    EXPECT_EQ(p.Has(c.offset, c.width), c.inside);
    uint8_t u8 = 0x5A;
    uint16_t u16 = 0x5A5A;
    int16_t i16 = 0x5A5A;
    uint32_t u32 = 0x5A5A5A5A;
    int32_t i32 = 0x5A5A5A5A;
    std::string text = "untouched";
    bool ok = false;
    switch (c.width) {
      case 1:
        ok = p.U8(c.offset, u8);
        if (!ok) {
          EXPECT_EQ(u8, 0x5A);
        }
        break;
      case 2:
        ok = p.U16(c.offset, u16);
        EXPECT_EQ(p.I16(c.offset, i16), ok);
        if (!ok) {
          EXPECT_EQ(u16, 0x5A5A);
        }
        break;
      case 4:
        ok = p.U32(c.offset, u32);
        EXPECT_EQ(p.I32(c.offset, i32), ok);
        if (!ok) {
          EXPECT_EQ(u32, 0x5A5A5A5Au);
        }
        break;
    }
    EXPECT_EQ(ok, c.inside);
    EXPECT_EQ(p.Text(c.offset, c.width, text), c.inside);
    if (!c.inside) {
      EXPECT_EQ(text, "untouched");
    }
  }
}

TEST(PacketView, ValuesAreLittleEndianWithTheirSign) {
  const PacketView p(kPacket, sizeof kPacket);
  uint16_t u16 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  EXPECT_EQ(p.Id(), 0x008A);
  ASSERT_TRUE(p.U16(2, u16) && p.I16(2, i16) && p.U32(2, u32) && p.I32(2, i32));
  EXPECT_EQ(u16, 0xFFFE);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 0x8001FFFEu);
  EXPECT_EQ(i32, static_cast<int32_t>(0x8001FFFEu));
}

// A text field ends at its first zero byte; the raw form keeps every byte.
TEST(PacketView, TextStopsAtZeroAndBytesKeepIt) {
  const PacketView p(kPacket, sizeof kPacket);
  std::string text, bytes;
  ASSERT_TRUE(p.Text(6, 3, text));
  EXPECT_EQ(text, "a");
  ASSERT_TRUE(p.Bytes(6, 3, bytes));
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  ASSERT_TRUE(p.Bytes(9, 0, bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(p.Bytes(8, 2, bytes));
}

TEST(PacketView, EmptyViewReadsNothing) {
  const PacketView p;
  uint8_t b = 0;
  EXPECT_EQ(p.Size(), 0u);
  EXPECT_EQ(p.Id(), 0);
  EXPECT_FALSE(p.U8(0, b));
  EXPECT_TRUE(p.Has(0, 0));
}

}  // namespace
