// The speaker, name-cut and file-name rules of the chat windows.
#include "windows/social/chat_text_rules.h"

#include "session/tables/code_page_text.h"

namespace social {
namespace {

// Finds the speaker in a chat line and turns a name into one usable for a log file.
// ChatLineSpeaker and RoomLineSpeaker share InnerColon, which finds where the name ends. The
// results are limited in bytes through CutOnCharBoundary, which takes the code page so that a
// two-byte character is not split.
bool IsNameBreakByte(uint8_t c) {
  switch (c) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return c < 0x20 || c == 0x7F;
  }
}

// The first " :" that is neither at the start nor at the end of the text.
size_t InnerColon(std::string_view text) {
  const size_t p = text.find(" :");
  return p != std::string_view::npos && p > 0 && p < text.size() ? p : std::string_view::npos;
}

}  // namespace

std::string ChatLineSpeaker(std::string_view text, int32_t kind, const char* givenName,
                            int32_t codePage, bool* tooLong) {
  std::string_view name = givenName ? std::string_view(givenName) : std::string_view();
  // For these kinds a name found in the text replaces the given one; without an inner colon the
  // given name stands.
  if (kind == 1 || kind == 3 || kind == 4) {
    const size_t p = InnerColon(text);
    if (p != std::string_view::npos) name = text.substr(0, p);
  }
  // Measured before the cut, which would hide the excess.
  if (tooLong) *tooLong = name.size() > kChatNameBytes;
  return CutOnCharBoundary(name, kChatNameBytes, codePage);
}

std::string RoomLineSpeaker(std::string_view text, std::string_view joinMarker,
                            std::string_view leaveMarker, int32_t codePage) {
  for (std::string_view marker : {joinMarker, leaveMarker}) {
    // The size test also keeps the lengths computed below from wrapping under zero.
    if (marker.empty() || text.size() < marker.size() + 1 || text[0] != '(') continue;
    if (text.substr(text.size() - marker.size()) != marker) continue;
    // "(Ann) joined" with the marker ") joined" leaves 12 - 8 - 1 = 3 characters, "Ann".
    return CutOnCharBoundary(text.substr(1, text.size() - marker.size() - 1), kChatNameBytes,
                             codePage);
  }
  const size_t p = InnerColon(text);
  if (p == std::string_view::npos) return {};
  return CutOnCharBoundary(text.substr(0, p), kChatNameBytes, codePage);
}

std::string CleanLogBaseName(std::string_view name, int32_t codePage) {
  std::string out;
  out.reserve(std::min(name.size(), kLogBaseNameBytes));
  for (size_t at = 0; at < name.size();) {
    const size_t n = CharLengthAt(name, at, codePage);
    const uint8_t first = uint8_t(name[at]);
    if (n == 2) {
      const char second = name[at + 1];
      // In code pages such as Shift-JIS a second byte can equal a backslash, so the whole
      // character becomes one underscore.
      if (second == '\\' || second == '/')
        out += '_';
      else
        out.append(name.substr(at, 2));
    } else if (IsNameBreakByte(first) || IsLeadByteInCodePage(first, codePage)) {
      // A lead byte standing alone is replaced too, since it could otherwise pair with the byte
      // after it.
      out += '_';
    } else {
      out += char(first);
    }
    at += n;
  }
  out = CutOnCharBoundary(out, kLogBaseNameBytes, codePage);
  // "." and ".." name folders, and an empty name would leave nothing to build on.
  if (out.empty() || out == "." || out == "..") return "_";
  return out;
}

}  // namespace social
