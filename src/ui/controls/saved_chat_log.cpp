/*
 * Builds, writes and reads back saved chat logs. On saving, the lines are joined with CR LF, and
 * the keyed form adds a line made from the MD5 digest of exactly those bytes. On reading, the same
 * digest is taken over everything before the key line and compared. Both directions share DigestOf
 * and KeyOfDigest, so a change to either makes the keys of existing files stop matching.
 */
#include "ui/controls/saved_chat_log.h"

#include <algorithm>

#include "core/crypto/md5_context.h"
#include "platform/file_save.h"

namespace chatlog {
namespace {

constexpr char kBase36Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kGroupDigits = 7;

void DigestOf(std::string_view bytes, uint8_t out[16]) {
  MD5Context md5;
  // Fed in pieces: the context counts in 32-bit signed lengths.
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min<size_t>(bytes.size() - at, size_t(1) << 30);
    md5.Update(bytes.data() + at, int32_t(n));
    at += n;
  }
  md5.Final(out);
}

int Base36Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// A key line "Key value:" + 28 digits, each group no larger than 32 bits.
bool ParseKeyLine(std::string_view line, std::string* digits) {
  if (line.size() != kKeyLabel.size() + kKeyDigits || line.substr(0, kKeyLabel.size()) != kKeyLabel)
    return false;
  const std::string_view key = line.substr(kKeyLabel.size());
  for (size_t g = 0; g < 4; ++g) {
    // Seven base-36 digits reach 36^7 - 1 = 78364164095, well past 32 bits, so the sum needs 64
    // bits and the range test after the loop.
    uint64_t value = 0, scale = 1;
    for (size_t i = 0; i < kGroupDigits; ++i) {
      const int d = Base36Value(key[g * kGroupDigits + i]);
      if (d < 0) return false;
      value += uint64_t(d) * scale;
      scale *= 36;
    }
    if (value > 0xFFFFFFFFull) return false;
  }
  digits->assign(key);
  return true;
}

}  // namespace

std::string Base36Group(uint32_t value) {
  std::string out;
  // The loop runs at least once, so 0 also gets a digit. 37 gives "11", padded to "1100000"; the
  // zeros go at the end because the lowest digit comes first.
  do {
    out += kBase36Digits[value % 36];
    value /= 36;
  } while (value != 0);
  out.resize(kGroupDigits, '0');
  return out;
}

std::string KeyOfDigest(const uint8_t digest[16]) {
  std::string key;
  for (int g = 0; g < 4; ++g) {
    const uint8_t* b = digest + 4 * g;
    key += Base36Group(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                       uint32_t(b[3]) << 24);
  }
  return key;
}

std::string PlainLogBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string KeyedLogBytes(const std::vector<std::string>& lines) {
  std::string out = PlainLogBytes(lines);
  uint8_t digest[16];
  DigestOf(out, digest);
  out += kKeyLabel;
  out += KeyOfDigest(digest);
  return out;
}

std::string CleanSaveName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) c = '_';
  return out;
}

bool WriteSavedLog(std::string_view name, std::string_view bytes) {
  return plat::fs::SaveFileAtomic(CleanSaveName(name), bytes);
}

bool ReadSavedLog(std::string_view bytes, SavedLog* out) {
  *out = SavedLog{};
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    // What is left without a CR LF can only be a key line, and `at` marks where it starts.
    if (end == std::string_view::npos) break;
    out->lines.emplace_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  // Nothing left over means a plain log, and empty input counts as one; hasKey stays false.
  if (at == bytes.size()) return true;
  std::string digits;
  if (!ParseKeyLine(bytes.substr(at), &digits)) return false;
  out->hasKey = true;
  uint8_t digest[16];
  DigestOf(bytes.substr(0, at), digest);
  // A wrong key is still a readable log: the result is true and only keyMatches tells the
  // difference.
  out->keyMatches = KeyOfDigest(digest) == digits;
  return true;
}

}  // namespace chatlog
