// Decoding of the pump's own packets against the writers of tests/support: the masked entry
// layouts, the packed positions and moves, the three action-notice forms, the item-fall entries
// and the notice text, each also cut one byte short.
#include "net/game_packet_decoding.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/byte_order.h"
#include "support/game_packet_writer.h"

namespace {

using qftest::Bytes;

PacketView ViewOf(const Bytes& b) { return PacketView(b.data(), static_cast<uint32_t>(b.size())); }

TEST(UnpackPositions, PosDirAndMoveData) {
  const uint8_t ones[3] = {0xFF, 0xFF, 0xFF};
  const PosDir p = UnpackPosDir(ones);
  EXPECT_EQ(p.x, 1023);
  EXPECT_EQ(p.y, 1023);
  EXPECT_EQ(p.dir, 15);
  const uint8_t mixed[3] = {0x12, 0x9C, 0x47};  // x 0x48 + 2, y 0x1C * 16 + 4, dir 7
  const PosDir q = UnpackPosDir(mixed);
  EXPECT_EQ(q.x, 74);
  EXPECT_EQ(q.y, 452);
  EXPECT_EQ(q.dir, 7);

  struct Case {
    uint8_t b[6];
    MoveData want;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0x5A}, {0, 0, 0, 0, 5, 10}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {1023, 1023, 1023, 1023, 15, 15}},
      // start (74, 452), destination ((7 * 64) + 0x34, 2 * 256 + 0x61), sub-cells 5 and 10
      {{0x12, 0x9C, 0x47, 0xD2, 0x61, 0x5A}, {74, 452, 500, 609, 5, 10}},
      {{0, 0x40, 0x10, 0x04, 0x01, 0}, {1, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const MoveData m = UnpackMoveData(c.b);
    EXPECT_EQ(m.startX, c.want.startX);
    EXPECT_EQ(m.startY, c.want.startY);
    EXPECT_EQ(m.destX, c.want.destX);
    EXPECT_EQ(m.destY, c.want.destY);
    EXPECT_EQ(m.subX, c.want.subX);
    EXPECT_EQ(m.subY, c.want.subY);
  }
}

// The same entry under two ids, each with the mask made for its id, gives the same actor; with
// the mask made for the other id, or another shared constant, it does not.
TEST(EntryLayouts, StandEntry6MaskDependsOnTheIdAndTheConstant) {
  const StandEntryFields sent = [] {
    StandEntryFields f = qftest::SampleStandEntry(0x01020304);
    f.extra = -7;
    return f;
  }();
  for (uint8_t maskByte : {uint8_t{0}, uint8_t{0xA5}}) {
    SCOPED_TRACE(int{maskByte});
    StandEntryFields a, b;
    ASSERT_TRUE(
        DecodeStandEntry6(ViewOf(qftest::StandEntry6Packet(0x0389, sent, maskByte)), maskByte, &a));
    ASSERT_TRUE(
        DecodeStandEntry6(ViewOf(qftest::StandEntry6Packet(0x03B2, sent, maskByte)), maskByte, &b));
    EXPECT_EQ(a, sent);
    EXPECT_EQ(b, sent);
    // Made for 0x0389, sent as 0x03B2.
    Bytes wrongId = qftest::StandEntry6Packet(0x0389, sent, maskByte);
    wrongId[0] = 0xB2;
    StandEntryFields c;
    ASSERT_TRUE(DecodeStandEntry6(ViewOf(wrongId), maskByte, &c));
    EXPECT_NE(c.actorId, sent.actorId);
    ASSERT_TRUE(DecodeStandEntry6(ViewOf(qftest::StandEntry6Packet(0x0389, sent, maskByte)),
                                  static_cast<uint8_t>(maskByte ^ 1), &c));
    EXPECT_NE(c.actorId, sent.actorId);
  }
}

// Families whose mask does not take in the id decode the same bytes alike under every id.
TEST(EntryLayouts, IdPlaysNoPartInTheOtherFamilies) {
  const StandEntryFields stand = qftest::SampleStandEntry(0xCAFE1234);
  const MoveEntryFields move = [] {
    MoveEntryFields f = qftest::SampleMoveEntry(0x0BADF00D);
    f.font = 0;  // the fifth moving layout has none
    return f;
  }();
  for (uint16_t id : {0x0301, 0x0304, 0x0307}) {
    StandEntryFields s;
    ASSERT_TRUE(DecodeStandEntry5(ViewOf(qftest::StandEntry5Packet(0x0301, stand)), &s));
    Bytes other = qftest::StandEntry5Packet(id, stand);
    StandEntryFields t;
    ASSERT_TRUE(DecodeStandEntry5(ViewOf(other), &t));
    EXPECT_EQ(s, stand);
    EXPECT_EQ(t, stand);
  }
  for (uint16_t id : {0x02FA, 0x02FC, 0x0300}) {
    MoveEntryFields m;
    ASSERT_TRUE(DecodeMoveEntry5(ViewOf(qftest::MoveEntry5Packet(id, move)), &m));
    EXPECT_EQ(m, move);
  }
}

// The sixth moving layout carries exactly what the ordinary moving entry carries.
TEST(EntryLayouts, MoveEntry6EqualsMoveEntry4) {
  const MoveEntryFields sent = qftest::SampleMoveEntry(0x7FFF0102);
  MoveEntryFields ordinary;
  ASSERT_TRUE(ReadMoveEntry(ViewOf(qftest::MoveEntryPacket(sent)), 0, true, &ordinary));
  EXPECT_EQ(ordinary, sent);
  for (uint16_t id : {0x035F, 0x0360, 0x0388}) {
    MoveEntryFields m;
    ASSERT_TRUE(DecodeMoveEntry6(ViewOf(qftest::MoveEntry6Packet(id, sent)), &m));
    EXPECT_EQ(m, ordinary) << std::hex << id;
  }
  StandEntryFields stand;
  const StandEntryFields standSent = qftest::SampleStandEntry(42);
  ASSERT_TRUE(ReadStandEntry(ViewOf(qftest::StandEntryPacket(standSent)), 0, &stand));
  EXPECT_EQ(stand, standSent);
}

TEST(ItemFallEntries, MasksOfBothForms) {
  const ItemFallFields item{0x89ABCDEF, 0x1234, 1, -3, 0x0456, 9, 13, -2};
  for (uint16_t id : {0x02F3, 0x02F9}) {
    ItemFallFields f;
    ASSERT_TRUE(DecodeItemFallEntry2(ViewOf(qftest::ItemFallEntry2Packet(id, item)), &f));
    EXPECT_EQ(f, item);
  }
  for (uint16_t id : {0x03B3, 0x03DC}) {
    ItemFallFields f;
    ASSERT_TRUE(DecodeItemFallEntry3(ViewOf(qftest::ItemFallEntry3Packet(id, item)), &f));
    EXPECT_EQ(f, item);
  }
  // Low bytes of cell y and of the type 0: the second form carries the id unmasked.
  const ItemFallFields plain{0x11223344, 0x0500, 0, 7, 0x0300, 1, 2, 1};
  Bytes two = qftest::ItemFallEntry2Packet(0x02F5, plain);
  EXPECT_EQ(ReadU32(two.data() + 4), plain.itemId);
  // Cell x 0 and sub-cell y 0: the third form masks with the packet id alone.
  const ItemFallFields byId{0x11223344, 0x0501, 0, 0, 0x0301, 1, 0, 1};
  Bytes three = qftest::ItemFallEntry3Packet(0x03C0, byId);
  EXPECT_EQ(ReadU32(three.data() + 4), byId.itemId ^ 0x03C0u);
}

TEST(NotifyAct, SignsAndMasks) {
  // The first form's 16-bit damages widen with their sign.
  for (int32_t damage : {-1, -30000, 32767}) {
    NotifyActFields sent{1, 2, 3, 4, 5, damage, -6, 7, -2};
    NotifyActFields f;
    ASSERT_TRUE(DecodeNotifyAct(ViewOf(qftest::NotifyActPacket(sent)), &f));
    EXPECT_EQ(f, sent);
  }
  // The second form carries 32-bit damages unchanged.
  const NotifyActFields big{10, 20, 30, 40, 50, 100000, 3, 9, 70000};
  NotifyActFields f2;
  ASSERT_TRUE(DecodeNotifyAct2(ViewOf(qftest::NotifyAct2Packet(big)), &f2));
  EXPECT_EQ(f2, big);
  // The masked form decodes alike under its first and last id.
  const NotifyActFields masked{0xAABBCCDD, 0x11223344, 0x0001F00D, -1, 1440, 123456, 2, 8, -5};
  for (uint16_t id : {0x03E2, 0x040B}) {
    NotifyActFields f3;
    ASSERT_TRUE(DecodeNotifyAct3(ViewOf(qftest::NotifyAct3Packet(id, masked)), &f3));
    EXPECT_EQ(f3, masked) << std::hex << id;
  }
  // Tick with low half 0 and damage 0: the source id is masked by the packet id alone.
  const NotifyActFields byId{0x01020304, 5, 0x00070000, 0, 0, 0, 0, 0, 0};
  const Bytes p = qftest::NotifyAct3Packet(0x03F0, byId);
  EXPECT_EQ(ReadU32(p.data() + 4), byId.sourceId ^ 0x03F0u);
}

TEST(NoticeText, TextBoundedByThePacketWithItsZeros) {
  std::string text;
  int32_t height = 0;
  uint32_t colour = 0;
  ASSERT_TRUE(DecodeNoticeText(ViewOf(qftest::NoticeTextPacket(0x040C, "", 14, 0xFF0000)), &text,
                               &height, &colour));
  EXPECT_EQ(text, "");
  const std::string zeros("ab\0cd", 5);
  for (uint16_t id : {0x040C, 0x0435}) {
    ASSERT_TRUE(DecodeNoticeText(ViewOf(qftest::NoticeTextPacket(id, zeros, -12, 0x00AB12CD)),
                                 &text, &height, &colour));
    EXPECT_EQ(text, zeros);
    EXPECT_EQ(height, -12);
    EXPECT_EQ(colour, 0x00AB12CDu);
  }
  // A length below the header, or one beyond the bytes that arrived, carries no text.
  for (uint16_t length : {0, 4, 15, 40}) {
    Bytes p = qftest::NoticeTextPacket(0x0410, "hello", 12, 1);
    WriteU16(p.data() + 2, length);
    EXPECT_FALSE(DecodeNoticeText(ViewOf(p), &text, &height, &colour)) << length;
  }
}

// Every decoder refuses a packet one byte shorter than its layout and reads nothing past it
// (the view is cut, so a read past its end would show under the sanitizer build).
TEST(Decoders, OneByteShortIsRefused) {
  const StandEntryFields stand = qftest::SampleStandEntry(1);
  const MoveEntryFields move = qftest::SampleMoveEntry(2);
  const ItemFallFields item{1, 2, 3, 4, 5, 6, 7, 8};
  const NotifyActFields act{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const uint8_t packedMove[6] = {1, 2, 3, 4, 5, 6};
  StandEntryFields s;
  MoveEntryFields m;
  ItemFallFields i;
  NotifyActFields a;
  ActorMoveRecord r;
  uint32_t actor = 0;
  std::string text;
  int32_t h = 0;
  uint32_t c = 0;
  struct Case {
    const char* name;
    Bytes packet;
    std::function<bool(const PacketView&)> decode;
  };
  const Case cases[] = {
      {"stand5", qftest::StandEntry5Packet(0x0301, stand),
       [&](const PacketView& p) { return DecodeStandEntry5(p, &s); }},
      {"stand6", qftest::StandEntry6Packet(0x0389, stand, 0),
       [&](const PacketView& p) { return DecodeStandEntry6(p, 0, &s); }},
      {"move5", qftest::MoveEntry5Packet(0x02FA, move),
       [&](const PacketView& p) { return DecodeMoveEntry5(p, &m); }},
      {"move6", qftest::MoveEntry6Packet(0x035F, move),
       [&](const PacketView& p) { return DecodeMoveEntry6(p, &m); }},
      {"fall2", qftest::ItemFallEntry2Packet(0x02F3, item),
       [&](const PacketView& p) { return DecodeItemFallEntry2(p, &i); }},
      {"fall3", qftest::ItemFallEntry3Packet(0x03B3, item),
       [&](const PacketView& p) { return DecodeItemFallEntry3(p, &i); }},
      {"act", qftest::NotifyActPacket(act),
       [&](const PacketView& p) { return DecodeNotifyAct(p, &a); }},
      {"act2", qftest::NotifyAct2Packet(act),
       [&](const PacketView& p) { return DecodeNotifyAct2(p, &a); }},
      {"act3", qftest::NotifyAct3Packet(0x03E2, act),
       [&](const PacketView& p) { return DecodeNotifyAct3(p, &a); }},
      {"move", qftest::ActorMovePacket(9, packedMove, 10),
       [&](const PacketView& p) { return DecodeActorMove(p, &actor, &r); }},
      {"notice", qftest::NoticeTextPacket(0x040C, "", 1, 2),
       [&](const PacketView& p) { return DecodeNoticeText(p, &text, &h, &c); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // An exact copy on the heap, so a read past the end would fault under the sanitizer.
    Bytes whole(k.packet.begin(), k.packet.end());
    EXPECT_TRUE(k.decode(ViewOf(whole)));
    Bytes cut(k.packet.begin(), k.packet.end() - 1);
    EXPECT_FALSE(k.decode(ViewOf(cut)));
  }
}

}  // namespace
