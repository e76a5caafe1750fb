// The mail and auction record readers: headers and auction records from fixture bytes (texts
// that fill their fields without a terminator, a signed count, short input), the two body forms
// with their bounds, and the packed body that never lets its length byte wrap.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "session/mail_auction_records.h"
#include "session/session.h"
#include "support/mail_auction_builder.h"

namespace {

using qftest::AuctionFixture;
using qftest::PacketBuilder;

// Gives the bare header as the decoder expects it. The builder starts with a 2-byte packet id, so
// the header is written at offset 2 and those two bytes are dropped afterwards. The tests in this
// file build bytes with such fixtures, pass them with their size to a reader, and compare the
// fields; each fixed-size record is also tried one byte short.
std::vector<uint8_t> HeaderBytes(const qftest::MailHeaderFixture& m) {
  PacketBuilder b(0, 2);
  qftest::PutMailHeader(b, 2, m);
  std::vector<uint8_t> bytes = b.Build();
  return std::vector<uint8_t>(bytes.begin() + 2, bytes.end());
}

TEST(MailRecords, HeaderFieldsAndFullWidthTexts) {
  const std::string title(40, 'T'), sender(24, 'S');
  // The four bytes of the id all differ, so reading them in the wrong order would give 0x04030201.
  // The title and the sender fill their fields completely, so the reader has to stop at the field
  // width.
  std::vector<uint8_t> bytes = HeaderBytes({0x01020304, title, 1, sender, 1772600767});
  ASSERT_EQ(bytes.size(), kMailHeaderSize);
  MailListEntry mail;
  ASSERT_TRUE(DecodeMailHeader(bytes.data(), bytes.size(), &mail));
  EXPECT_EQ(mail.mailId, 0x01020304u);
  EXPECT_EQ(mail.title, title) << "a 40-byte title has no terminator";
  EXPECT_EQ(mail.isRead, 1);
  EXPECT_EQ(mail.sender, sender) << "nor a 24-byte sender";
  EXPECT_EQ(mail.sendTime, 1772600767u);

  bytes = HeaderBytes({7, "hi", 0, "Bo", 0});
  ASSERT_TRUE(DecodeMailHeader(bytes.data(), bytes.size(), &mail));
  EXPECT_EQ(mail.title, "hi");
  EXPECT_EQ(mail.sender, "Bo");
  // A fresh entry shows that a refused header leaves the mail id at its initial 0.
  MailListEntry untouched;
  EXPECT_FALSE(DecodeMailHeader(bytes.data(), kMailHeaderSize - 1, &untouched));
  EXPECT_EQ(untouched.mailId, 0u);
}

TEST(MailRecords, CurrentMailFromItsRecord) {
  qftest::MailContentFixture m;
  m.mailId = 42, m.title = "Gift", m.sender = "Ann", m.zeny = 1500, m.itemCount = 3;
  m.itemId = 1201, m.itemType = 4, m.identified = 1, m.damaged = 1, m.refine = 7;
  // 0xFFFF must come back as 65535; a signed 16-bit card would turn it into -1.
  m.cards = {4001, 0, 0xFFFF, 2};
  const std::vector<uint8_t> packet = qftest::MailContentPacket(m, "");
  CurrentMail mail;
  // The record starts 4 bytes into the packet, so the decoder is given the part after them.
  ASSERT_TRUE(DecodeCurrentMail(packet.data() + 4, kCurrentMailSize, &mail));
  EXPECT_EQ(mail.mailId, 42u);
  EXPECT_EQ(mail.title, "Gift");
  EXPECT_EQ(mail.sender, "Ann");
  EXPECT_EQ(mail.zeny, 1500);
  EXPECT_EQ(mail.itemCount, 3);
  EXPECT_EQ(mail.itemId, 1201);
  EXPECT_EQ(mail.itemType, 4);
  // The two flags and the refine level are checked in one sum: 1 + 1 * 2 + 7 * 4 = 31.
  EXPECT_EQ(mail.identified + mail.damaged * 2 + mail.refine * 4, 1 + 2 + 28);
  EXPECT_EQ(mail.cards, (std::array<uint16_t, 4>{4001, 0, 0xFFFF, 2}));
  EXPECT_FALSE(DecodeCurrentMail(packet.data() + 4, kCurrentMailSize - 1, &mail));
}

TEST(MailRecords, BodyForms) {
  // Fifteen segments of length 1 holding the letters a to o. The reader stops after 14, so the o
  // is missing from the expected text.
  const std::string seg15 = [] {
    std::string s;
    for (int i = 0; i < 15; ++i) s += std::string(1, '\x01') + char('a' + i);
    return s;
  }();
  constexpr int64_t kAll = INT64_MIN;  // n is the bytes' size
  // The first byte decides the form. "\x05hello" is 6 bytes and 5 = 6 - 1, so the rest is plain
  // text. In "\x02hi\x23\x03you" the 2 is not 8 - 1, so it is read as segments: 2 bytes, then 35
  // for a line break, then 3 bytes. With n = 500 the size is first cut to the bytes given, so
  // "\x05hello" is still plain.
  struct Case {
    const char* label;
    std::string bytes;
    int64_t n;
    std::string text;
  } cases[] = {
      {"plain: first byte n - 1", "\x05hello", kAll, "hello"},
      {"plain keeps segment-like bytes", std::string("\x03\x23\x01z", 4), kAll, "\x23\x01z"},
      {"segments with 35 between", "\x02hi\x23\x03you", kAll, "hi\r\nyou"},
      {"a length of 36 or more is skipped alone", "\x02hi\x24\x01x", kAll, "hix"},
      {"a length past n is cut", "\x02hi\x05" "ab", kAll, "hiab"},
      {"a 15th segment is ignored", seg15, kAll, "abcdefghijklmn"},
      {"a first byte of 0 gives nothing", std::string("\0ab", 3), kAll, ""},
      {"n of 0", "\x05hello", 0, ""},
      {"negative n", "\x05hello", -3, ""},
      {"n above the bytes given", "\x05hello", 500, "hello"},
      {"n above the bytes given, segmented", "\x09short", 500, "short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(DecodeMailBody(p, c.bytes.size(), c.n == kAll ? int64_t(c.bytes.size()) : c.n), c.text);
  }
  // A null pointer gives an empty text even though both sizes say 10.
  EXPECT_EQ(DecodeMailBody(nullptr, 10, 10), "");
}

TEST(MailRecords, PackedBodyIsCutTo255BytesOnACharacterBoundary) {
  const std::string hangul = "\xB0\xA1";  // one double-byte character of code page 949
  std::string long300;
  for (int i = 0; i < 150; ++i) long300 += hangul;
  const std::string packed = PackMailBody(long300, 949);
  // 127 characters take 254 bytes, and a cut at 255 would leave half of the next one. The whole is
  // 256 bytes: the length byte, the text and the zero.
  ASSERT_EQ(packed.size(), 1 + 254 + 1u) << "127 whole characters; the 128th would pass 255";
  EXPECT_EQ(uint8_t(packed[0]), 254);
  EXPECT_EQ(packed.substr(1, 254), long300.substr(0, 254));
  EXPECT_EQ(packed.back(), '\0');

  EXPECT_EQ(PackMailBody("hi", 949), std::string("\x02hi\0", 4));
  EXPECT_EQ(PackMailBody(std::string(255, 'x'), 949).size(), 257u);
  // The length byte can hold no more than 255. Without the cut, 400 would be stored as 400 - 256 =
  // 144 and no longer match the text.
  EXPECT_EQ(uint8_t(PackMailBody(std::string(400, 'x'), 949)[0]), 255);
  // What the reader makes of a packed body as the mail content hands it on (up to the zero).
  const std::string sent = PackMailBody("hello", 949);
  // The packed text is 7 bytes, or 6 without its zero. Its length byte 5 equals 6 - 1, so the
  // reader takes the plain form.
  EXPECT_EQ(DecodeMailBody(reinterpret_cast<const uint8_t*>(sent.data()), sent.size() - 1,
                           int64_t(sent.size() - 1)),
            "hello");
}

TEST(AuctionRecords, FieldsSignedCountAndUnterminatedNames) {
  AuctionFixture r;
  // The values are chosen to show the field widths: type 0x10004 does not fit in 16 bits, and the
  // price 4000000000 is above the signed 32-bit maximum, so it has to stay unsigned.
  r.auctionId = 900001, r.seller = std::string(24, 's'), r.itemId = 1201, r.itemType = 0x10004;
  r.count = -1, r.identified = 1, r.damaged = 1, r.refine = 10, r.cards = {1, 2, 3, 0xFFFF};
  r.price = 4000000000u, r.buyNowPrice = 12, r.bidder = std::string(24, 'b'), r.endTime = 99;
  const std::vector<uint8_t> bytes = qftest::AuctionRecordBytes({r});
  ASSERT_EQ(bytes.size(), kAuctionRecordBytes);
  AuctionRecord a;
  ASSERT_TRUE(DecodeAuctionRecord(bytes.data(), bytes.size(), &a));
  EXPECT_EQ(a.auctionId, 900001u);
  EXPECT_EQ(a.seller, std::string(24, 's'));
  EXPECT_EQ(a.itemId, 1201);
  EXPECT_EQ(a.itemType, 0x10004u);
  EXPECT_EQ(a.count, -1);
  EXPECT_EQ(a.identified + a.damaged * 2, 3);
  EXPECT_EQ(a.refine, 10);
  EXPECT_EQ(a.cards, (std::array<uint16_t, 4>{1, 2, 3, 0xFFFF}));
  EXPECT_EQ(a.price, 4000000000u);
  EXPECT_EQ(a.buyNowPrice, 12u);
  EXPECT_EQ(a.bidder, std::string(24, 'b'));
  EXPECT_EQ(a.endTime, 99u);
  EXPECT_FALSE(DecodeAuctionRecord(bytes.data(), kAuctionRecordBytes - 1, &a));
}

TEST(AuctionRecords, ListsOfRecords) {
  std::vector<AuctionFixture> five(5);
  for (size_t i = 0; i < five.size(); ++i) five[i].auctionId = uint32_t(10 + i);
  const std::vector<uint8_t> bytes = qftest::AuctionRecordBytes(five);
  // Comparing ids is enough here, since the test above covers the fields.
  const auto ids = [](const std::vector<AuctionRecord>& list) {
    std::vector<uint32_t> out;
    for (const AuctionRecord& r : list) out.push_back(r.auctionId);
    return out;
  };
  // The count is only an upper limit: 1000 gives the five records that the bytes hold, and -1
  // gives none. In the last case 83 * 2 + 82 = 248 bytes contain two whole records, and the third,
  // one byte short, is left out.
  struct Case {
    int64_t count;
    size_t size;
    std::vector<uint32_t> ids;
  } cases[] = {
      {0, bytes.size(), {}},
      {1, bytes.size(), {10}},
      {5, bytes.size(), {10, 11, 12, 13, 14}},
      {-1, bytes.size(), {}},
      {1000, bytes.size(), {10, 11, 12, 13, 14}},
      {5, 83 * 2 + 82, {10, 11}},  // only whole records
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(ids(DecodeAuctionRecords(bytes.data(), c.size, c.count)), c.ids);
  }
}

}  // namespace
