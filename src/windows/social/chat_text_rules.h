// The text rules of the chat windows that take names out of other players' bytes: the speaker of
// a chat line or a chat-room line, the 24-byte name cut, and the cleaning of a partner name or a
// room title into one safe file-name component.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/tables/code_page_text.h"

namespace social {

// The longest sender name a log line keeps.
constexpr size_t kChatNameBytes = 24;
// The longest file base name the log saves make.
constexpr size_t kLogBaseNameBytes = 200;

using ::CutOnCharBoundary;

// The sender of a chat-window line: the given name, or for kinds 1, 3 and 4 the bytes before the
// first " :" (when it is neither at the start nor at the end). `tooLong` is set when that name is
// longer than kChatNameBytes; the result is then cut to kChatNameBytes on a character boundary.
std::string ChatLineSpeaker(std::string_view text, int32_t kind, const char* givenName,
                            int32_t codePage, bool* tooLong);

// The speaker of a chat-room line: a join or leave notice "(" name + marker, where the text starts
// with "(" and ends with the marker; else the bytes before the first inner " :"; else empty. Cut
// to kChatNameBytes on a character boundary.
std::string RoomLineSpeaker(std::string_view text, std::string_view joinMarker,
                            std::string_view leaveMarker, int32_t codePage);

// One file-name component made from outside bytes: double-byte characters of `codePage` stay
// whole (a character whose second byte is a path separator becomes '_', since game paths split on
// those bytes); the single bytes \ / : * ? " < > | and control bytes become '_'; a lone lead byte
// becomes '_'; the result is cut to kLogBaseNameBytes on a character boundary; "", "." and ".."
// become "_". The result never holds '\', '/' or a control byte.
std::string CleanLogBaseName(std::string_view name, int32_t codePage);

}  // namespace social
