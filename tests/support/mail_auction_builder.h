// Fixture bytes of the mail and auction records: the 73-byte mail header, the mail content packet
// with a body of either form, and the 83-byte auction record with the list packet around it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/mail_auction_records.h"
#include "session/session.h"
#include "support/packet_builder.h"

namespace qftest {

using MailHeaderFixture = MailListEntry;

inline PacketBuilder& PutMailHeader(PacketBuilder& b, size_t at, const MailHeaderFixture& m) {
  return b.U32(at, m.mailId)
      .Text(at + 4, m.title, 40)
      .U8(at + 44, m.isRead)
      .Text(at + 45, m.sender, 24)
      .U32(at + 69, m.sendTime);
}

// The mail list packet (0x0240) of these headers.
inline std::vector<uint8_t> MailListPacket(const std::vector<MailHeaderFixture>& mails) {
  PacketBuilder b = PacketBuilder::Variable(0x0240);
  b.U32(4, uint32_t(mails.size()));
  for (size_t i = 0; i < mails.size(); ++i) PutMailHeader(b, 8 + 73 * i, mails[i]);
  return b.Build();
}

using MailContentFixture = CurrentMail;

// The mail content packet (0x0242) with the body bytes as given.
inline std::vector<uint8_t> MailContentPacket(const MailContentFixture& m, const std::string& body) {
  PacketBuilder b = PacketBuilder::Variable(0x0242);
  b.U32(4, m.mailId).Text(8, m.title, 40).Text(48, m.sender, 24).I32(76, m.zeny);
  b.I32(80, m.itemCount).U16(84, m.itemId).U16(86, m.itemType);
  b.U8(88, m.identified).U8(89, m.damaged).U8(90, m.refine);
  for (size_t i = 0; i < 4; ++i) b.U16(91 + 2 * i, m.cards[i]);
  b.Raw(99, body.data(), body.size());
  return b.Build();
}

// A body of the plain form: its length byte (the text's length) and the text.
inline std::string PlainMailBody(const std::string& text) {
  return std::string(1, char(uint8_t(text.size()))) + text;
}

using AuctionFixture = AuctionRecord;

inline PacketBuilder& PutAuctionRecord(PacketBuilder& b, size_t at, const AuctionFixture& r) {
  b.U32(at, r.auctionId).Text(at + 4, r.seller, 24).U16(at + 28, r.itemId);
  b.U32(at + 30, r.itemType).I16(at + 34, r.count);
  b.U8(at + 36, r.identified).U8(at + 37, r.damaged).U8(at + 38, r.refine);
  for (size_t i = 0; i < 4; ++i) b.U16(at + 39 + 2 * i, r.cards[i]);
  b.U32(at + 47, r.price).U32(at + 51, r.buyNowPrice).Text(at + 55, r.bidder, 24);
  return b.U32(at + 79, r.endTime);
}

// The records alone, packed one after another.
inline std::vector<uint8_t> AuctionRecordBytes(const std::vector<AuctionFixture>& records) {
  PacketBuilder b(0, 2);
  for (size_t i = 0; i < records.size(); ++i) PutAuctionRecord(b, 2 + 83 * i, records[i]);
  std::vector<uint8_t> bytes = b.Build();
  return std::vector<uint8_t>(bytes.begin() + 2, bytes.end());
}

// The auction list packet (0x0252): page count and the records.
inline std::vector<uint8_t> AuctionListPacket(int32_t pages,
                                              const std::vector<AuctionFixture>& records) {
  PacketBuilder b = PacketBuilder::Variable(0x0252);
  b.I32(4, pages).I32(8, int32_t(records.size()));
  for (size_t i = 0; i < records.size(); ++i) PutAuctionRecord(b, 12 + 83 * i, records[i]);
  return b.Build();
}

}  // namespace qftest
