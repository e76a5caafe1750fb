// libFuzzer target for the mail list header and the opened-mail record: any bytes, read as one
// record of each kind when long enough. Build and run with fuzz/run.sh mail_header_fuzz.
#include <cstddef>
#include <cstdint>

#include "session/mail_auction_records.h"
#include "session/session.h"

// Built alone (fuzz/run.sh): the code page the body cut steps in, which the client defines.
int32_t g_codePage = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MailListEntry header;
  if (DecodeMailHeader(data, size, &header) && header.title.size() > 40) __builtin_trap();
  if (DecodeMailHeader(data, size, &header) && header.sender.size() > 24) __builtin_trap();
  CurrentMail mail;
  if (DecodeCurrentMail(data, size, &mail) && (mail.title.size() > 40 || mail.sender.size() > 24))
    __builtin_trap();
  return 0;
}
