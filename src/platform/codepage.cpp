// Code-page conversions through glibc iconv, with one cached conversion descriptor per thread and
// direction.
#include "platform/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace plat::codepage {
namespace {

// Converts text between code pages, UTF-8 and UTF-16 by naming both encodings for iconv and
// running them through Convert. The public calls turn a page number into a name with IconvName,
// and a page without a name makes the conversion fail. Failure yields false and an empty result,
// while the replacing, plain-string and diagnostic forms always give back some text. The default
// and ANSI pages are process-wide atomics; the open descriptors belong to each thread.
std::atomic<uint32_t> g_defaultCodePage{949};
std::atomic<uint32_t> g_ansiCodePage{1252};

uint32_t Resolve(uint32_t codePage) { return codePage == kAnsi ? g_ansiCodePage.load() : codePage; }

// Descriptors are reused: opening one costs far more than converting a file name.
class Converters {
 public:
  ~Converters() {
    for (auto& [key, cd] : open_) iconv_close(cd);
  }
  iconv_t Get(const char* to, const char* from) {
    auto key = std::make_pair(std::string(to), std::string(from));
    auto it = open_.find(key);
    if (it != open_.end()) {
      // An earlier conversion may have failed midway, and its leftover state must not leak into
      // this one.
      iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      return it->second;
    }
    iconv_t cd = iconv_open(to, from);
    // A failed open is not cached, so it is tried again next time.
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    open_.emplace(std::move(key), cd);
    return cd;
  }

 private:
  std::map<std::pair<std::string, std::string>, iconv_t> open_;
};

// A descriptor carries conversion state, so threads must not share one; each thread closes its own
// at exit.
thread_local Converters t_converters;

// Runs one whole conversion; false on an unknown pair or bytes invalid in the source.
bool Convert(const char* to, const char* from, const char* in, size_t inBytes, std::string* out) {
  out->clear();
  if (!to || !from) return false;
  iconv_t cd = t_converters.Get(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // Room for four bytes per input byte, so growing is rare: 10 bytes get 56. The 16 extra keep the
  // size above zero, without which doubling would never help.
  std::string result(inBytes * 4 + 16, '\0');
  char* src = const_cast<char*>(in);
  size_t srcLeft = inBytes;
  size_t used = 0;
  for (;;) {
    char* dst = result.data() + used;
    size_t dstLeft = result.size() - used;
    size_t rc = iconv(cd, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
    // iconv writes what fits and advances src before it reports E2BIG, so this count is right in
    // that case too, and the next turn continues where it stopped.
    used = result.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) {
      if (srcLeft == 0) break;
      continue;
    }
    if (errno == E2BIG) {
      result.resize(result.size() * 2);
      continue;
    }
    return false;  // EILSEQ or EINVAL: invalid or incomplete input
  }
  // Flush any shift state (stateful encodings only).
  for (;;) {
    char* dst = result.data() + used;
    size_t dstLeft = result.size() - used;
    size_t rc = iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    used = result.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno != E2BIG) return false;
    result.resize(result.size() * 2);
  }
  result.resize(used);
  *out = std::move(result);
  return true;
}

}  // namespace

uint32_t DefaultCodePage() { return g_defaultCodePage.load(); }
void SetDefaultCodePage(uint32_t codePage) { g_defaultCodePage = codePage; }
uint32_t AnsiCodePage() { return g_ansiCodePage.load(); }
// Storing kAnsi would make the page stand for itself in Resolve, so it becomes 1252.
void SetAnsiCodePage(uint32_t codePage) { g_ansiCodePage = codePage == kAnsi ? 1252 : codePage; }

const char* IconvName(uint32_t codePage) {
  switch (Resolve(codePage)) {
    case 874:
      return "CP874";
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    case 1145:
      return "IBM1145";
    case 1250:
      return "CP1250";
    case 1251:
      return "CP1251";
    case 1252:
      return "CP1252";
    case 1253:
      return "CP1253";
    case 1254:
      return "CP1254";
    case 1255:
      return "CP1255";
    case 1256:
      return "CP1256";
    case 1257:
      return "CP1257";
    case 1258:
      return "CP1258";
    case 20127:
      return "ASCII";
    case 28591:
      return "ISO-8859-1";
    case kUtf8:
      return "UTF-8";
    default:
      return nullptr;
  }
}

bool IsSupported(uint32_t codePage) {
  const char* name = IconvName(codePage);
  if (!name) return false;
  std::string ignored;
  // Converting nothing still opens the descriptor, which shows whether iconv knows the encoding.
  return Convert("UTF-8", name, "", 0, &ignored);
}

bool ToUtf8(uint32_t codePage, std::string_view in, std::string* out) {
  return Convert("UTF-8", IconvName(codePage), in.data(), in.size(), out);
}

bool FromUtf8(uint32_t codePage, std::string_view in, std::string* out) {
  return Convert(IconvName(codePage), "UTF-8", in.data(), in.size(), out);
}

bool ToUtf16(uint32_t codePage, std::string_view in, std::u16string* out) {
  out->clear();
  std::string bytes;
  // The explicit byte order keeps iconv from writing a byte order mark. Each unit is low byte
  // first: 00 AC gives U+AC00.
  if (!Convert("UTF-16LE", IconvName(codePage), in.data(), in.size(), &bytes)) return false;
  out->resize(bytes.size() / 2);
  for (size_t i = 0; i < out->size(); ++i) {
    (*out)[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
  return true;
}

void ToUtf16Replacing(uint32_t codePage, std::string_view in, std::u16string* out) {
  if (ToUtf16(codePage, in, out)) return;
  // Character by character: one byte, else a double-byte pair, else a replacement.
  out->clear();
  std::u16string one;
  for (size_t i = 0; i < in.size();) {
    size_t n = 0;
    // The shorter length goes first. A lead byte alone is incomplete and fails, so the pair is
    // tried next; a single-byte character never swallows its neighbour.
    for (size_t len = 1; len <= 2 && i + len <= in.size() && !n; ++len)
      if (ToUtf16(codePage, in.substr(i, len), &one) && !one.empty()) n = len;
    if (n) {
      out->append(one);
      i += n;
    } else {
      out->push_back(u'?');
      // Skips just one byte, so the next can still start a character: in page 949, FF 41 gives
      // "?A".
      ++i;
    }
  }
}

bool FromUtf16(uint32_t codePage, std::u16string_view in, std::string* out) {
  std::string bytes(in.size() * 2, '\0');
  for (size_t i = 0; i < in.size(); ++i) {
    bytes[2 * i] = static_cast<char>(in[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(in[i] >> 8);
  }
  return Convert(IconvName(codePage), "UTF-16LE", bytes.data(), bytes.size(), out);
}

std::string Utf8ToCp(std::string_view utf8, uint32_t codePage) {
  std::string out;
  // Text that the page cannot express comes back unchanged as UTF-8, so callers cannot tell a
  // failure from the result.
  if (!FromUtf8(codePage, utf8, &out)) return std::string(utf8);
  return out;
}

std::string CpToUtf8(std::string_view bytes, uint32_t codePage) {
  std::string out;
  if (!ToUtf8(codePage, bytes, &out)) return std::string(bytes);
  return out;
}

std::string DiagnosticToUtf8(std::string_view bytes) {
  std::string out;
  // UTF-8 to UTF-8 changes nothing but rejects invalid bytes. It goes first because text in a
  // double-byte page seldom passes as UTF-8, while the reverse mistake is easier.
  if (Convert("UTF-8", "UTF-8", bytes.data(), bytes.size(), &out)) return out;
  for (uint32_t codePage : {949u, DefaultCodePage()}) {
    if (ToUtf8(codePage, bytes, &out)) return out;
  }
  // Byte by byte: ASCII stays, every other byte is spelled out.
  out.clear();
  // Unsigned, so bytes from 0x80 up compare as such and print as two digits: FF becomes \xFF, four
  // characters and the closing zero.
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  return out;
}

}  // namespace plat::codepage
