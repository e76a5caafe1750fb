// The request writer as the scripted server receives its requests: a fixed request with the table's
// length and little-endian fields, filler and cut texts, a variable one with its whole length at
// offset 2, and one over 2048 bytes not sent.
#include "game/requests/request_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/byte_order.h"
#include "net/server_connection.h"
#include "platform/testing/fake_clock.h"
#include "support/scripted_server.h"

namespace {

using qftest::Bytes;

class RequestWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
    ASSERT_TRUE(server.Accept());
  }
  void TearDown() override {
    GetServerConnection()->Close();
    GetServerConnection()->ResetBuffers();
  }
  Bytes Next(size_t size) {
    EXPECT_TRUE(server.WaitForBytes(server.Received().size() + size));
    const Bytes all = server.Received();
    Bytes last(all.end() - long(size), all.end());
    return last;
  }
  plat::testing::FakeClock clock{0xA000};
  qftest::ScriptedServer server;
};

TEST_F(RequestWriterTest, FixedRequestTakesTheTableLength) {
  // The time request: 8 bytes by the table, filler at 2, the clock at 4.
  RequestWriter w(0x0089);
  EXPECT_FALSE(w.IsVariable());
  w.Padding(2, 2).U32(4, 0x11223344);
  ASSERT_TRUE(w.Send());
  const Bytes b = Next(8);
  EXPECT_EQ(b, (Bytes{0x89, 0x00, '0', 0x00, 0x44, 0x33, 0x22, 0x11}));
}

TEST_F(RequestWriterTest, VariableRequestCarriesItsLengthAndStopsAt2048) {
  // The chat request is variable: id, length, then the text with its zero.
  RequestWriter w(0x00F3);
  ASSERT_TRUE(w.IsVariable());
  const std::string text = "Hero : hello";
  w.Append(text.c_str(), text.size() + 1);
  ASSERT_TRUE(w.Send());
  const Bytes b = Next(4 + text.size() + 1);
  EXPECT_EQ(ReadU16(b.data()), 0x00F3);
  EXPECT_EQ(ReadU16(b.data() + 2), 4 + text.size() + 1);

  RequestWriter exact(0x00F3);
  const std::string fill(RequestWriter::kMaxRequest - 4, 'a');
  exact.Append(fill.data(), fill.size());
  EXPECT_TRUE(exact.Send());
  Next(RequestWriter::kMaxRequest);
  RequestWriter over(0x00F3);
  over.Append(fill.data(), fill.size() + 1);
  EXPECT_FALSE(over.Send());
}

TEST_F(RequestWriterTest, TextsAreCutToTheirFieldAndEnded) {
  RequestWriter w(0x00F3);
  w.Text(4, "abcdefgh", 5).Text(9, "xy", 4);
  const std::vector<uint8_t>& b = w.Bytes();
  ASSERT_EQ(b.size(), 13u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 4), 5), std::string("abcd\0", 5));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 9), 4), std::string("xy\0\0", 4));
  EXPECT_EQ(ReadU16(b.data() + 2), 13);
}

TEST(RequestWriterFields, NullTextsAndPackedCells) {
  // A missing text writes an empty field (the fuzz target's first finding: a null text reached
  // the copy).
  RequestWriter w(0x0113);
  w.U32(2, 0xFFFFFFFF).CText(4, nullptr, 8).Chars(12, nullptr, 6);
  const std::vector<uint8_t>& b = w.Bytes();
  ASSERT_EQ(b.size(), 22u);
  for (size_t i = 4; i < 18; ++i) EXPECT_EQ(b[i], 0) << i;
  struct Cell {
    int32_t x, y, dir;
    uint8_t bytes[3];
  } cells[] = {{1023, 1023, 0, {0xFF, 0xFF, 0xF0}}, {0, 0, 7, {0, 0, 7}},
               {100, 200, 15, {0x19, 0x0C, 0x8F}}, {513, 2, 3, {0x80, 0x40, 0x23}}};
  for (const Cell& c : cells) {
    uint8_t out[3];
    PackCell(out, c.x, c.y, c.dir);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 3), std::vector<uint8_t>(c.bytes, c.bytes + 3)) << c.x;
    int32_t x, y, dir;
    UnpackCell(out, &x, &y, &dir);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(dir, c.dir);
  }
}

}  // namespace
