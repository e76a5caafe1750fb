// The mail and auction records the server sends, read field by field: the mail list header, the
// opened mail, the mail body in its two forms and the auction record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MailListEntry;

// Mail list header, 73 bytes: mail id (u32), title (40 bytes), read flag (u8), sender name
// (24 bytes), send time (u32, seconds since 1970). Texts need no terminator.
constexpr size_t kMailHeaderSize = 73;
// False, `out` unchanged, when fewer than 73 bytes are given.
bool DecodeMailHeader(const uint8_t* p, size_t size, MailListEntry* out);

// The opened mail, 95 bytes: mail id (u32) at 0, title (40) at 4, sender (24) at 44, a kept word
// at 68, zeny (u32) at 72, item count (u32) at 76, item id (u16) at 80 and item type (u16) at 82,
// identified, damaged and refine bytes at 84 to 86, four card words from 87.
struct CurrentMail {
  uint32_t mailId = 0;
  std::string title, sender;
  int32_t zeny = 0;
  int32_t itemCount = 0;
  uint16_t itemId = 0, itemType = 0;
  uint8_t identified = 0, damaged = 0, refine = 0;
  std::array<uint16_t, 4> cards{};
};
constexpr size_t kCurrentMailSize = 95;
constexpr size_t kCurrentMailZenyAt = 72;
bool DecodeCurrentMail(const uint8_t* p, size_t size, CurrentMail* out);

// The mail body as the reading window shows it. `n` is the body length the sender gave, bounded
// by the `given` bytes there are. When the first byte equals n - 1 the body is the n - 1 bytes
// after it; otherwise (first byte not 0) it is read as at most 14 segments, each a length byte L:
// 1 to 34 append the L bytes that follow (as far as the body reaches), 35 a line break (CR LF),
// anything else nothing, and the next segment starts after what was taken.
std::string DecodeMailBody(const uint8_t* body, size_t given, int64_t n);
// The body as a mail is sent: one length byte, the text cut to 255 bytes on a character boundary
// (so the length byte never wraps), and a terminating zero.
std::string PackMailBody(const std::string& text, int32_t codePage);

// Auction record, 83 bytes (offsets): auction id (u32) 0, seller (24) 4, item id (u16) 28, item
// type (u32) 30, count (i16) 34, identified 36, damaged 37, refine 38, four card words 39, current
// price (u32) 47, buy-now price (u32) 51, highest bidder (24) 55, end time (u32) 79.
struct AuctionRecord {
  uint32_t auctionId = 0;
  std::string seller;
  uint16_t itemId = 0;
  uint32_t itemType = 0;
  int16_t count = 0;
  uint8_t identified = 0, damaged = 0, refine = 0;
  std::array<uint16_t, 4> cards{};
  uint32_t price = 0, buyNowPrice = 0;
  std::string bidder;
  uint32_t endTime = 0;
};
constexpr size_t kAuctionRecordBytes = 83;
bool DecodeAuctionRecord(const uint8_t* p, size_t size, AuctionRecord* out);
// The first `count` records of a packed list, no more than the bytes hold (a negative count is 0).
std::vector<AuctionRecord> DecodeAuctionRecords(const uint8_t* p, size_t size, int64_t count);
