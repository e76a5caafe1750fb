// The mail and auction record readers.
#include "session/mail_auction_records.h"

#include <algorithm>

#include "core/byte_order.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"

// Turns the bytes of mail and auction records into structs and converts mail bodies in both
// directions. The record readers check the size first and leave the output untouched when they
// return false, then read each field at a fixed byte offset. Mail bodies have a variable length
// and are led by a length byte, which DecodeMailBody interprets and PackMailBody writes.
static_assert(kAuctionRecordBytes == kAuctionRecordSize);
static_assert(kCurrentMailSize == kOpenedMailSize);

namespace {

constexpr size_t kTitleBytes = 40, kNameBytes = 24;
constexpr int kMaxSegments = 14;
// This value in place of a length means a line break, which limits a text segment to 34 bytes.
constexpr uint8_t kSegmentLineBreak = 35;
// The largest length that fits in the single leading byte.
constexpr size_t kMaxPackedBody = 255;

}  // namespace

bool DecodeMailHeader(const uint8_t* p, size_t size, MailListEntry* out) {
  if (!p || size < kMailHeaderSize) return false;
  out->mailId = ReadU32(p);
  out->title = ReadFixedText(p + 4, kTitleBytes);
  out->isRead = p[44];
  out->sender = ReadFixedText(p + 45, kNameBytes);
  out->sendTime = ReadU32(p + 69);
  return true;
}

bool DecodeCurrentMail(const uint8_t* p, size_t size, CurrentMail* out) {
  if (!p || size < kCurrentMailSize) return false;
  out->mailId = ReadU32(p);
  out->title = ReadFixedText(p + 4, kTitleBytes);
  // There is no read flag here, so the sender starts at 44, one byte earlier than in the list
  // header.
  out->sender = ReadFixedText(p + 44, kNameBytes);
  out->zeny = ReadI32(p + kCurrentMailZenyAt);
  out->itemCount = ReadI32(p + 76);
  out->itemId = ReadU16(p + 80);
  out->itemType = ReadU16(p + 82);
  out->identified = p[84];
  out->damaged = p[85];
  out->refine = p[86];
  for (size_t i = 0; i < 4; ++i) out->cards[i] = ReadU16(p + 87 + 2 * i);
  return true;
}

std::string DecodeMailBody(const uint8_t* body, size_t given, int64_t n) {
  if (!body || n <= 0) return {};
  // The announced length is capped by the bytes really given.
  const size_t len = std::min(size_t(n), given);
  if (len == 0) return {};
  // Plain form: the first byte counts all the bytes after it, as with length 6 and first byte 5.
  if (body[0] == len - 1) return std::string(reinterpret_cast<const char*>(body + 1), len - 1);
  if (body[0] == 0) return {};
  std::string text;
  size_t at = 0;
  // Segmented form: the bytes 2, H, i, 35, 1, ! become "Hi", a line break and "!". Every pass
  // consumes at least the length byte.
  for (int segment = 0; segment < kMaxSegments && at < len; ++segment) {
    const uint8_t length = body[at++];
    if (length >= 1 && length < kSegmentLineBreak) {
      // A segment that claims more than is left is cut at the end of the body.
      const size_t take = std::min<size_t>(length, len - at);
      text.append(reinterpret_cast<const char*>(body + at), take);
      at += take;
    } else if (length == kSegmentLineBreak) {
      text += "\r\n";
    }
  }
  return text;
}

std::string PackMailBody(const std::string& text, int32_t codePage) {
  const std::string cut = CutOnCharBoundary(text, kMaxPackedBody, codePage);
  // The length byte counts the text without the closing zero: a 5-byte text packs into 7 bytes.
  std::string packed(1, char(uint8_t(cut.size())));
  packed += cut;
  packed += '\0';
  return packed;
}

bool DecodeAuctionRecord(const uint8_t* p, size_t size, AuctionRecord* out) {
  if (!p || size < kAuctionRecordBytes) return false;
  out->auctionId = ReadU32(p);
  out->seller = ReadFixedText(p + 4, kNameBytes);
  out->itemId = ReadU16(p + 28);
  out->itemType = ReadU32(p + 30);
  out->count = ReadI16(p + 34);
  out->identified = p[36];
  out->damaged = p[37];
  out->refine = p[38];
  // The card words lie at odd offsets, 39 to 45, so they are read bytewise through the helper
  // rather than through a struct.
  for (size_t i = 0; i < 4; ++i) out->cards[i] = ReadU16(p + 39 + 2 * i);
  out->price = ReadU32(p + 47);
  out->buyNowPrice = ReadU32(p + 51);
  out->bidder = ReadFixedText(p + 55, kNameBytes);
  out->endTime = ReadU32(p + 79);
  return true;
}

std::vector<AuctionRecord> DecodeAuctionRecords(const uint8_t* p, size_t size, int64_t count) {
  std::vector<AuctionRecord> records;
  if (!p || count <= 0) return records;
  // A count larger than the data is reduced to the complete records present; a partial one at the
  // end is ignored.
  const size_t n = std::min(size_t(count), size / kAuctionRecordBytes);
  records.resize(n);
  // Each of the n records is complete, so the reader's result needs no check.
  for (size_t i = 0; i < n; ++i)
    DecodeAuctionRecord(p + kAuctionRecordBytes * i, size - kAuctionRecordBytes * i, &records[i]);
  return records;
}
