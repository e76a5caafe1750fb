// libFuzzer target for the auction list: the first 4 bytes are the claimed record count (any
// value, also negative or past the bytes), the rest the packed 83-byte records. Build and run
// with fuzz/run.sh auction_record_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "session/mail_auction_records.h"

// Built alone (fuzz/run.sh): the code page the body cut steps in, which the client defines.
int32_t g_codePage = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t count = 0;
  std::memcpy(&count, data, 4);
  const auto records = DecodeAuctionRecords(data + 4, size - 4, count);
  if (records.size() * kAuctionRecordBytes > size - 4) __builtin_trap();
  for (const AuctionRecord& r : records)
    if (r.seller.size() > 24 || r.bidder.size() > 24) __builtin_trap();
  return 0;
}
